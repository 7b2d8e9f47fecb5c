// Windows only; compiled into the editor program itself, never into a
// library, so that its definitions are on the link line before user32's
// import library is searched.
//
// Qt's Windows platform plugin, linked into the one-file editor, imports
// six functions of user32 that came with Windows 8: pen and touch frames and
// the display's rotation. The portable editor is packed with UPX, whose
// loader looks each import up itself and ends the program
// (STATUS_PROCEDURE_NOT_FOUND) before its first line when one is missing,
// where the system's own loader would have started it. Wine, which runs our
// tests and some users' copies, has none of the six. Here their import slots
// are defined by the program: each call goes to user32's function where
// user32 has it, and where not it fails as a system without pen and touch
// input does (FALSE, ERROR_CALL_NOT_IMPLEMENTED). Qt calls them only on pen
// and touch input and when a window asks for a fixed orientation.
#include <windows.h>

namespace {

template <typename Function>
Function FromUser32(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
}

template <typename Function>
struct LateBound;

// Name is the function's name in user32; the lookup is made once, at the
// first call.
template <typename... Args>
struct LateBound<WINBOOL(WINAPI*)(Args...)> {
  template <const char* Name>
  static WINBOOL WINAPI Call(Args... args) {
    static const auto function = FromUser32<WINBOOL(WINAPI*)(Args...)>(Name);
    if (function == nullptr) {
      SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
      return FALSE;
    }
    return function(args...);
  }
};

constexpr char kGetPointerFrameTouchInfo[] = "GetPointerFrameTouchInfo";
constexpr char kGetPointerFrameTouchInfoHistory[] = "GetPointerFrameTouchInfoHistory";
constexpr char kGetPointerPenInfo[] = "GetPointerPenInfo";
constexpr char kGetPointerPenInfoHistory[] = "GetPointerPenInfoHistory";
constexpr char kSetDisplayAutoRotationPreferences[] = "SetDisplayAutoRotationPreferences";
constexpr char kSkipPointerFrameMessages[] = "SkipPointerFrameMessages";

}  // namespace

// The import slots: a program compiled against <windows.h> calls a user32
// function through the pointer named __imp_ and the function's name.
extern "C" {
decltype(&::GetPointerFrameTouchInfo) __imp_GetPointerFrameTouchInfo =
    &LateBound<decltype(&::GetPointerFrameTouchInfo)>::Call<kGetPointerFrameTouchInfo>;
decltype(&::GetPointerFrameTouchInfoHistory) __imp_GetPointerFrameTouchInfoHistory = &LateBound<
    decltype(&::GetPointerFrameTouchInfoHistory)>::Call<kGetPointerFrameTouchInfoHistory>;
decltype(&::GetPointerPenInfo) __imp_GetPointerPenInfo =
    &LateBound<decltype(&::GetPointerPenInfo)>::Call<kGetPointerPenInfo>;
decltype(&::GetPointerPenInfoHistory) __imp_GetPointerPenInfoHistory =
    &LateBound<decltype(&::GetPointerPenInfoHistory)>::Call<kGetPointerPenInfoHistory>;
decltype(&::SetDisplayAutoRotationPreferences) __imp_SetDisplayAutoRotationPreferences = &LateBound<
    decltype(&::SetDisplayAutoRotationPreferences)>::Call<kSetDisplayAutoRotationPreferences>;
decltype(&::SkipPointerFrameMessages) __imp_SkipPointerFrameMessages =
    &LateBound<decltype(&::SkipPointerFrameMessages)>::Call<kSkipPointerFrameMessages>;
}

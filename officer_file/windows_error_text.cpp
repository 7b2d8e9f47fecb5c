#include "officer_file/windows_error_text.h"

#include <windows.h>

#include "text_codec/wide_text.h"

namespace s13pk {
namespace {

std::string Text(DWORD code, DWORD language) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer, length);
  ::LocalFree(buffer);
  // Windows ends its sentences with a full stop (。 in Chinese) and CR LF;
  // our messages put the reason after a colon and end the line themselves.
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                           text.back() == L'.' || text.back() == L'\x3002')) {
    text.pop_back();
  }
  return Utf8FromWide(text);
}

}  // namespace

std::string WindowsErrorText(uint32_t code, bool english) {
  if (english) {
    std::string text = Text(code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (!text.empty()) return text;
  }
  // Language 0: the thread's, the user's, the system's, then English.
  return Text(code, 0);
}

}  // namespace s13pk

#include "main_window/window_font.h"

namespace s13pk {

QStringList WindowFontFamilies() {
#ifdef _WIN32
  // Windows' own Chinese interface fonts (Vista and later), traditional
  // first as the captions are; then the older faces every Chinese Windows
  // has.
  return {QStringLiteral("Tahoma"), QStringLiteral("Microsoft JhengHei UI"),
          QStringLiteral("Microsoft YaHei UI"), QStringLiteral("PMingLiU"),
          QStringLiteral("SimSun")};
#else
  // The fonts the package asks for (one of them), then Noto CJK.
  return {QStringLiteral("Tahoma"), QStringLiteral("WenQuanYi Micro Hei"),
          QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Sans CJK SC"),
          QStringLiteral("AR PL UKai TW")};
#endif
}

}  // namespace s13pk

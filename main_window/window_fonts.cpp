#include "main_window/window_fonts.h"

#include <QStringList>

namespace s13pk {
namespace {

// After Tahoma, the platform's Chinese interface fonts by name, so that
// Chinese is drawn in a face made for screens whatever the user's regional
// format: left to Qt's fallback, Windows picks by it (the dated serif
// PMingLiU or SimSun for zh-TW and zh-CN, a Japanese font first for a
// Chinese reader with another format).
constexpr const char* kChineseFamilies[] = {
#ifdef _WIN32
    // Windows' own (Vista and later), traditional first as the captions are;
    // then the older faces every Chinese Windows has.
    "Microsoft JhengHei UI",
    "Microsoft YaHei UI",
    "PMingLiU",
    "SimSun",
#else
    // The fonts the Debian package depends on (one of them), then Noto CJK.
    "WenQuanYi Micro Hei",
    "AR PL UKai TW",
    "Noto Sans CJK TC",
    "Noto Sans CJK SC",
#endif
};

QStringList WindowFontFamilies() {
  QStringList families = {QStringLiteral("Tahoma")};
  for (const char* family : kChineseFamilies) families << QString::fromLatin1(family);
  return families;
}

}  // namespace

QFont WindowFont(double points, bool bold) {
  QFont font;
  font.setFamilies(WindowFontFamilies());
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace s13pk

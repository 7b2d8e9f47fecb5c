// The window's font families: Tahoma, as the window was drawn with, then
// the platform's Chinese interface fonts by name, so that Chinese is drawn
// in a font made for screens whatever the user's regional format (Qt's own
// fallback picks by it: dated serif faces for zh-TW and zh-CN, a Japanese
// font first for others).
#pragma once

#include <QStringList>

namespace s13pk {

QStringList WindowFontFamilies();

}  // namespace s13pk

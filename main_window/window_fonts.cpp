/*
 * The size is in points, so its height in pixels follows the screen's resolution.
 */
#include "main_window/window_fonts.h"

namespace s13pk {

QFont WindowFont(double points, bool bold) {
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace s13pk

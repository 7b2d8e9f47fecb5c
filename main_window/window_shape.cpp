#include "main_window/window_shape.h"

#include <QBitmap>
#include <QPainter>

#include <cmath>

#include "main_window/forms_runtime.h"

namespace s13pk {

void MakeTranslucent(QWidget& window) {
  window.setWindowOpacity(kWindowOpacity / 255.0);
}

QRegion RoundCornerRegion(int width, int height) {
  QBitmap shape(width, height);
  shape.fill(Qt::color0);
  QPainter painter(&shape);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::color1);
  painter.drawRoundedRect(QRectF(0, 0, width, height), kCornerEllipse / 2.0, kCornerEllipse / 2.0);
  painter.end();
  return QRegion(shape);
}

void MakeRoundCorners(QWidget& window) {
  // Through twips, as the layout is, so the shape matches the laid out size.
  const double width_twips = window.width() * TwipsPerPixelX();
  const double height_twips = window.height() * TwipsPerPixelY();
  const int width = static_cast<int>(std::lround(width_twips / TwipsPerPixelX()));
  const int height = static_cast<int>(std::lround(height_twips / TwipsPerPixelY()));
  window.setMask(RoundCornerRegion(width, height));
}

}  // namespace s13pk

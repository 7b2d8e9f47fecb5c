#include "main_window/window_shape.h"

#include <QBitmap>
#include <QPainter>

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
  window.setMask(RoundCornerRegion(window.width(), window.height()));
}

}  // namespace s13pk

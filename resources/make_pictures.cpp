// Draws the editor's pictures: the idle status picture (a white stylised 7
// on black, 100 x 100, 256 colours), the saved picture (a green check mark
// on black, 64 x 64, 24-bit) and the 32 x 32, 16-colour application icon.
//   s13pk-make-pictures OUTPUT_FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage Canvas(int size) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

// A seven with a slanted stem and a short cross bar, filled white.
QImage Idle() {
  QImage image = Canvas(100);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath seven;
  seven.moveTo(20, 16);
  seven.lineTo(82, 16);
  seven.lineTo(82, 28);
  seven.lineTo(50, 86);
  seven.lineTo(34, 86);
  seven.lineTo(64, 30);
  seven.lineTo(20, 30);
  seven.closeSubpath();
  painter.fillPath(seven, Qt::white);
  painter.fillRect(QRectF(38, 50, 34, 9), Qt::white);
  painter.end();
  return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

QImage Saved() {
  QImage image = Canvas(64);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(0, 200, 60), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.drawPolyline(QPolygonF({QPointF(12, 34), QPointF(26, 48), QPointF(52, 16)}));
  painter.end();
  return image.convertToFormat(QImage::Format_RGB888);
}

// The 7 of the idle picture in green on black, in 16 colours.
QImage Icon() {
  QImage image = Idle()
                     .convertToFormat(QImage::Format_RGB32)
                     .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int level = qGray(image.pixel(x, y));
      image.setPixel(x, y, qRgb(0, level, level / 4));
    }
  }
  QList<QRgb> palette;
  for (int i = 0; i < 16; ++i) palette << qRgb(0, i * 17, i * 17 / 4);
  return image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) return 1;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const bool ok = Idle().save(folder + "/bitmaps/101.bmp", "BMP") &&
                  Saved().save(folder + "/bitmaps/102.bmp", "BMP") &&
                  Icon().save(folder + "/icons/s13pk-editor.png", "PNG");
  return ok ? 0 : 1;
}

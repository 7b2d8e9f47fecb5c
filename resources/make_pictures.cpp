// Draws the editor's pictures: the idle status picture (a white stylised 7
// on black, 100 x 100, 256 colours), the saved picture (a green check mark
// on black, 64 x 64, 24-bit) and the 32 x 32, 16-colour application icon;
// and the icons a desktop shows, at 48 x 48 and 256 x 256 in full colour:
// the program's (the green 7 on a rounded black tile) and the officer
// file's (a sheet with a folded corner, bearing the tile).
//   s13pk-make-pictures OUTPUT_FOLDER
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <initializer_list>

namespace {

// A square image of the format, filled with the colour.
QImage Square(int size, QImage::Format format, Qt::GlobalColor colour) {
  QImage image(size, size, format);
  image.fill(colour);
  return image;
}

QImage Canvas(int size) {
  return Square(size, QImage::Format_RGB32, Qt::black);
}

// The image with what paint draws on it, smoothly.
QImage Painted(QImage image, const std::function<void(QPainter&)>& paint) {
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter);
  painter.end();
  return image;
}

// The closed outline through the corners in order.
QPainterPath Polygon(std::initializer_list<QPointF> corners) {
  QPainterPath path;
  path.moveTo(*corners.begin());
  for (auto corner = corners.begin() + 1; corner != corners.end(); ++corner) path.lineTo(*corner);
  path.closeSubpath();
  return path;
}

// A seven with a slanted stem and a short cross bar, on a 100 x 100 grid.
QPainterPath Seven() {
  QPainterPath seven =
      Polygon({{20, 16}, {82, 16}, {82, 28}, {50, 86}, {34, 86}, {64, 30}, {20, 30}});
  seven.addRect(QRectF(38, 50, 34, 9));
  seven.setFillRule(Qt::WindingFill);
  return seven;
}

// The seven filled white.
QImage Idle() {
  return Painted(Canvas(100), [](QPainter& painter) { painter.fillPath(Seven(), Qt::white); })
      .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

QImage Saved() {
  return Painted(Canvas(64),
                 [](QPainter& painter) {
                   painter.setPen(
                       QPen(QColor(0, 200, 60), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                   painter.drawPolyline(QPolygonF({{12, 34}, {26, 48}, {52, 16}}));
                 })
      .convertToFormat(QImage::Format_RGB888);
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

const QColor kIconGreen(0, 220, 90);

// The program's tile: the green seven on a black rounded square filling the
// rect, which is size units on a side.
void PaintTile(QPainter& painter, const QRectF& rect) {
  const qreal radius = rect.width() * 0.18;
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(16, 16, 16));
  painter.drawRoundedRect(rect, radius, radius);
  painter.save();
  painter.translate(rect.topLeft());
  painter.scale(rect.width() / 100.0, rect.height() / 100.0);
  painter.fillPath(Seven(), kIconGreen);
  painter.restore();
}

QImage Transparent(int size) {
  return Square(size, QImage::Format_ARGB32, Qt::transparent);
}

QImage ProgramIcon(int size) {
  return Painted(Transparent(size), [size](QPainter& painter) {
    const qreal margin = size / 16.0;
    PaintTile(painter, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
  });
}

// A white sheet with its top right corner folded, and the tile on it.
QImage FileTypeIcon(int size) {
  return Painted(Transparent(size), [size](QPainter& painter) {
    painter.scale(size / 100.0, size / 100.0);
    painter.setPen(QPen(QColor(120, 120, 120), 2));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawPath(Polygon({{16, 4}, {64, 4}, {84, 24}, {84, 96}, {16, 96}}));
    painter.setBrush(QColor(205, 205, 205));
    painter.drawPath(Polygon({{64, 4}, {64, 24}, {84, 24}}));
    PaintTile(painter, QRectF(26, 36, 48, 48));
  });
}

// The desktop icons, in the hicolor theme's folder layout.
bool SaveDesktopIcons(const QString& folder) {
  for (const int size : {48, 256}) {
    const QString theme = QString("%1/icons/hicolor/%2x%2/").arg(folder).arg(size);
    if (!QDir().mkpath(theme + "apps") || !QDir().mkpath(theme + "mimetypes") ||
        !ProgramIcon(size).save(theme + "apps/s13pk-editor.png", "PNG") ||
        !FileTypeIcon(size).save(theme + "mimetypes/application-x-s13pk-officer.png", "PNG")) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) return 1;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const bool ok = Idle().save(folder + "/bitmaps/101.bmp", "BMP") &&
                  Saved().save(folder + "/bitmaps/102.bmp", "BMP") &&
                  Icon().save(folder + "/icons/s13pk-editor.png", "PNG") &&
                  SaveDesktopIcons(folder);
  return ok ? 0 : 1;
}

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

namespace {

QImage Canvas(int size) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

// A seven with a slanted stem and a short cross bar, on a 100 x 100 grid.
QPainterPath Seven() {
  QPainterPath seven;
  seven.moveTo(20, 16);
  seven.lineTo(82, 16);
  seven.lineTo(82, 28);
  seven.lineTo(50, 86);
  seven.lineTo(34, 86);
  seven.lineTo(64, 30);
  seven.lineTo(20, 30);
  seven.closeSubpath();
  seven.addRect(QRectF(38, 50, 34, 9));
  seven.setFillRule(Qt::WindingFill);
  return seven;
}

// The seven filled white.
QImage Idle() {
  QImage image = Canvas(100);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(Seven(), Qt::white);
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
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

QImage ProgramIcon(int size) {
  QImage image = Transparent(size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal margin = size / 16.0;
  PaintTile(painter, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
  painter.end();
  return image;
}

// A white sheet with its top right corner folded, and the tile on it.
QImage FileTypeIcon(int size) {
  QImage image = Transparent(size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 100.0, size / 100.0);
  QPainterPath sheet;
  sheet.moveTo(16, 4);
  sheet.lineTo(64, 4);
  sheet.lineTo(84, 24);
  sheet.lineTo(84, 96);
  sheet.lineTo(16, 96);
  sheet.closeSubpath();
  painter.setPen(QPen(QColor(120, 120, 120), 2));
  painter.setBrush(QColor(250, 250, 250));
  painter.drawPath(sheet);
  QPainterPath fold;
  fold.moveTo(64, 4);
  fold.lineTo(64, 24);
  fold.lineTo(84, 24);
  fold.closeSubpath();
  painter.setBrush(QColor(205, 205, 205));
  painter.drawPath(fold);
  PaintTile(painter, QRectF(26, 36, 48, 48));
  painter.end();
  return image;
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

// The window's text boxes drawn at the scales Windows offers (100 % to
// 200 %): each box's edge whole on all four sides, one line as wide on each
// side, with nothing drawn beside it.
#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>
#include <utility>

#include "main_window/form1.h"

using namespace s13pk;

namespace {

// The window as a screen of the ratio shows it: painted into an image of
// that many device pixels a pixel of the window.
QImage Drawn(QWidget& window, double ratio) {
  QImage image(QSize(static_cast<int>(std::ceil(window.width() * ratio)),
                     static_cast<int>(std::ceil(window.height() * ratio))),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::black);
  window.render(&image);
  return image;
}

// How many pixels of color lie in a row from `from` one step at a time.
int RunOf(const QImage& image, QPoint from, QPoint step, QRgb color) {
  int run = 0;
  for (QPoint at = from; image.rect().contains(at) && image.pixel(at) == color; at += step) ++run;
  return run;
}

}  // namespace

class EdgedBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  void edgesAreWholeAtEveryScale_data();
  void edgesAreWholeAtEveryScale();
};

void EdgedBoxesTest::edgesAreWholeAtEveryScale_data() {
  QTest::addColumn<double>("ratio");
  for (const double ratio : {1.0, 1.25, 1.5, 1.75, 2.0}) {
    QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(ratio * 100))) << ratio;
  }
}

void EdgedBoxesTest::edgesAreWholeAtEveryScale() {
  QFETCH(double, ratio);
  Form1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  const QImage image = Drawn(form, ratio);
  const std::pair<const char*, QWidget*> boxes[] = {
      {"Text1", form.Text1}, {"Text2", form.Text2}, {"Text3", form.Text3}, {"Text4", form.Text4}};
  for (const auto& [name, box] : boxes) {
    // The device pixels lying wholly inside the box.
    const QRectF area(QPointF(box->geometry().topLeft()) * ratio,
                      QSizeF(box->geometry().size()) * ratio);
    const int left = static_cast<int>(std::ceil(area.left() - 1e-9));
    const int top = static_cast<int>(std::ceil(area.top() - 1e-9));
    const int right = static_cast<int>(std::floor(area.right() + 1e-9)) - 1;
    const int bottom = static_cast<int>(std::floor(area.bottom() + 1e-9)) - 1;
    const QRgb edge = image.pixel(left, top);
    const QRgb inside = box->palette().color(QPalette::Base).rgb();
    QVERIFY2(edge != inside, name);
    // Each side: its outermost whole pixels are the edge along all its
    // length, the edge is as wide as on the top side, and the pixel
    // beyond the box is not the edge's.
    const int width = RunOf(image, QPoint(left, (top + bottom) / 2 + 1), QPoint(1, 0), edge);
    QVERIFY2(width >= 1 && width <= std::ceil(ratio), name);
    struct Side {
      const char* name;
      QPoint start, along, inward;
      int length;
    };
    const Side sides[] = {
        {"top", {left, top}, {1, 0}, {0, 1}, right - left + 1},
        {"bottom", {left, bottom}, {1, 0}, {0, -1}, right - left + 1},
        {"left", {left, top}, {0, 1}, {1, 0}, bottom - top + 1},
        {"right", {right, top}, {0, 1}, {-1, 0}, bottom - top + 1},
    };
    for (const Side& side : sides) {
      const QString where =
          QStringLiteral("%1, %2 side").arg(QLatin1String(name), QLatin1String(side.name));
      QVERIFY2(RunOf(image, side.start, side.along, edge) == side.length, qPrintable(where));
      const QPoint middle = side.start + side.along * (side.length / 2);
      QVERIFY2(RunOf(image, middle, side.inward, edge) == width, qPrintable(where));
      const QPoint beyond = middle - side.inward;
      QVERIFY2(!image.rect().contains(beyond) || image.pixel(beyond) != edge, qPrintable(where));
    }
  }
}

QTEST_MAIN(EdgedBoxesTest)
#include "edged_boxes_test.moc"

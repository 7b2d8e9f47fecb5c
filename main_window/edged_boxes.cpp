#include "main_window/edged_boxes.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "main_window/window_buttons.h"

namespace s13pk {
namespace {

constexpr QRgb kEdgeColor = 0xFF505050;
constexpr int kEdgeWidth = 1;

// A box's edge in whole device pixels. At a fractional scale (150 % puts a
// box at x = 51 on device pixel 76.5) a one-pixel line drawn in the box's
// own units straddles pixels: the raster engine then drops the line on one
// side and doubles it on another. The edge is the outermost row and column
// of pixels lying wholly inside the box, as wide as the scale allows
// without a fraction (one pixel up to 199 %, two from 200 %).
void PaintEdge(QWidget& box) {
  QPainter painter(&box);
  const QTransform to_device = painter.deviceTransform();
  const QRectF area = to_device.mapRect(QRectF(box.rect()));
  // Device coordinates come out of floating point: 77 may arrive as
  // 76.99999999.
  constexpr double kSlack = 1e-6;
  const int left = static_cast<int>(std::ceil(area.left() - kSlack));
  const int top = static_cast<int>(std::ceil(area.top() - kSlack));
  const int right = static_cast<int>(std::floor(area.right() + kSlack));
  const int bottom = static_cast<int>(std::floor(area.bottom() + kSlack));
  const int width =
      std::max(1, static_cast<int>(std::floor(to_device.m11() * kEdgeWidth + kSlack)));
  if (right - left < 2 * width || bottom - top < 2 * width) return;
  painter.setWorldTransform(to_device.inverted());  // drawing in device pixels
  // The edge of the box that has focus takes the focus mark's colour: the
  // text cursor alone is hard to find on the dark window.
  const QColor color = box.hasFocus() ? FocusMarkColor() : QColor::fromRgb(kEdgeColor);
  painter.fillRect(QRect(left, top, right - left, width), color);
  painter.fillRect(QRect(left, bottom - width, right - left, width), color);
  painter.fillRect(QRect(left, top + width, width, bottom - top - 2 * width), color);
  painter.fillRect(QRect(right - width, top + width, width, bottom - top - 2 * width), color);
}

}  // namespace

// The style draws no frame; the text keeps clear of the edge as it would of
// a frame of the edge's width.
EdgedLineEdit::EdgedLineEdit(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  setTextMargins(kEdgeWidth, kEdgeWidth, kEdgeWidth, kEdgeWidth);
}

void EdgedLineEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  PaintEdge(*this);
}

// The text and the scroll bar lie inside a plain frame of the edge's width,
// whatever the style's frames are; the edge is then painted over it. The
// scroll bars keep the desktop's colours, not the box's: the window's white
// on black would hide their arrows.
EdgedPlainTextEdit::EdgedPlainTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(kEdgeWidth);
  HideFrameLine();
  QPalette desktop = QApplication::palette();
  desktop.setResolveMask(~QPalette::ResolveMask(0));  // every role set, none inherited
  verticalScrollBar()->setPalette(desktop);
  horizontalScrollBar()->setPalette(desktop);
}

// The edge is the box's own: its viewport and scroll bar paint inside it.
// A change of focus repaints the viewport alone, so the edge asks for it.
bool EdgedPlainTextEdit::event(QEvent* event) {
  const bool handled = QPlainTextEdit::event(event);
  if (event->type() == QEvent::Paint) PaintEdge(*this);
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
  if (event->type() == QEvent::PaletteChange) HideFrameLine();
  return handled;
}

// The frame only keeps the text and the scroll bar clear of the edge; its
// own line, in the window text colour, is drawn in the box's colour. At a
// fractional scale it covers a pixel and a half where the edge covers
// whole pixels, and would show beside it as a second edge.
void EdgedPlainTextEdit::HideFrameLine() {
  const QColor base = palette().color(QPalette::Base);
  if (palette().color(QPalette::WindowText) == base) return;
  QPalette colors = palette();
  colors.setColor(QPalette::WindowText, base);
  setPalette(colors);  // a second PaletteChange, which finds the line hidden
}

}  // namespace s13pk

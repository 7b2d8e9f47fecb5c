#include "main_window/edged_boxes.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include "main_window/window_buttons.h"

namespace s13pk {
namespace {

constexpr QRgb kEdgeColor = 0xFF505050;
constexpr int kEdgeWidth = 1;

// The edge of the box that has focus takes the focus mark's colour: the
// text cursor alone is hard to find on the dark window.
void PaintEdge(QWidget& box) {
  QPainter painter(&box);
  painter.setPen(box.hasFocus() ? FocusMarkColor() : QColor::fromRgb(kEdgeColor));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box.rect().adjusted(0, 0, -kEdgeWidth, -kEdgeWidth));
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
  return handled;
}

}  // namespace s13pk

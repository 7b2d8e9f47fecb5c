#include "main_window/window_buttons.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace s13pk {
namespace {

constexpr int kFocusMarkWidth = 2;

bool IsEnterKey(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool IsPressKey(const QKeyEvent& event) {
  return (IsEnterKey(event) || event.key() == Qt::Key_Space) &&
         (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Presses the control for a key that presses it, once however long the key
// is held; true when it did, false for a key the control passes on.
bool PressOnce(const QKeyEvent& event, bool presses, const std::function<void()>& press) {
  if (!presses || event.isAutoRepeat()) return false;
  press();
  return true;
}

// A frame just inside the control's edge.
void PaintFocusMark(QWidget& control) {
  QPainter painter(&control);
  QPen pen(FocusMarkColor(), kFocusMarkWidth);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const int inset = kFocusMarkWidth / 2;
  painter.drawRect(QRectF(control.rect()).adjusted(inset, inset, -inset, -inset));
}

}  // namespace

QColor FocusMarkColor() {
  return QColor(0xFF, 0xC0, 0x00);  // amber: apart from the window's greens, cyans and reds
}

FocusButton::FocusButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void FocusButton::keyPressEvent(QKeyEvent* event) {
  if (!PressOnce(*event, IsEnterKey(*event), [this] { animateClick(); })) {
    QPushButton::keyPressEvent(event);
  }
}

void FocusButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  if (hasFocus()) PaintFocusMark(*this);
}

CaptionButton::CaptionButton(QWidget* parent, std::function<void()> action)
    : CaptionLabel(QString(), parent), action_(std::move(action)) {
  setCursor(Qt::CrossCursor);
  SetTabStop(true);
}

void CaptionButton::SetTabStop(bool tab_stop) {
  // Never focused by a click: a click acts, and the field being typed in
  // keeps its focus.
  setFocusPolicy(tab_stop ? Qt::TabFocus : Qt::NoFocus);
}

// The press is the caption's, so that its release comes here too.
void CaptionButton::mousePressEvent(QMouseEvent* event) {
  event->setAccepted(event->button() == Qt::LeftButton);
}

// A left button released over the caption it was pressed on.
void CaptionButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    action_();
    return;
  }
  CaptionLabel::mouseReleaseEvent(event);
}

// Underlined rather than framed: the caption fits its text closely, and a
// frame would cross its characters.
void CaptionButton::paintEvent(QPaintEvent* event) {
  CaptionLabel::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  painter.fillRect(QRect(0, height() - kFocusMarkWidth, width(), kFocusMarkWidth),
                   FocusMarkColor());
}

void CaptionButton::keyPressEvent(QKeyEvent* event) {
  if (!PressOnce(*event, IsPressKey(*event), action_)) CaptionLabel::keyPressEvent(event);
}

}  // namespace s13pk

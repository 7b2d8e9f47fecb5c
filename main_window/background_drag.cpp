/*
 * Filters mouse events so that a press starts a drag, moves reposition the window and a release
 * ends it; these three are consumed, and other events pass on.
 */
#include "main_window/background_drag.h"

#include <QMouseEvent>
#include <QWindow>

namespace s13pk {

bool BackgroundDrag::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease) {
    return QObject::eventFilter(watched, event);
  }
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress) {
    QWindow* handle = window_->windowHandle();
    if (mouse->button() == Qt::LeftButton && handle && handle->startSystemMove()) return true;
    dragging_ = true;
    // A press at (110, 70) on a frame at (100, 50) stores (10, 20), so a pointer at (210, 170)
    // puts the frame at (200, 150).
    offset_ = mouse->globalPosition().toPoint() - window_->frameGeometry().topLeft();
  } else if (type == QEvent::MouseMove) {
    if (dragging_) window_->move(mouse->globalPosition().toPoint() - offset_);
  } else if (mouse->buttons() == Qt::NoButton) {
    // With two buttons held, letting go of one leaves the drag on.
    dragging_ = false;
  }
  return true;
}

}  // namespace s13pk

#include "main_window/background_drag.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>

namespace s13pk {

bool BackgroundDrag::StartSystemMove() {
  QWindow* handle = window_->windowHandle();
  return handle && handle->startSystemMove();
}

bool BackgroundDrag::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease) {
    return QObject::eventFilter(watched, event);
  }
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->globalPosition().toPoint();
  if (type == QEvent::MouseButtonPress) {
    if (state_ == State::kIdle) {
      state_ = State::kPressed;
      button_ = mouse->button();
      press_ = at;
      offset_ = at - window_->frameGeometry().topLeft();
    }
  } else if (type == QEvent::MouseMove) {
    // The move starts only once the mouse has moved with the button held:
    // Windows takes the move in a loop of its own, which it enters a moment
    // after it is asked; entered after a quick click (a touchpad's tap) had
    // already ended, that loop would leave the window following the pointer.
    if (state_ == State::kPressed &&
        (at - press_).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance()) {
      // Caught up first, so that the window keeps the point that was
      // pressed under the pointer when the system takes over.
      window_->move(at - offset_);
      const bool system_moves =
          button_ == Qt::LeftButton && (mouse->buttons() & Qt::LeftButton) && StartSystemMove();
      state_ = system_moves ? State::kIdle : State::kDragging;
    } else if (state_ == State::kDragging) {
      window_->move(at - offset_);
    }
  } else if (mouse->buttons() == Qt::NoButton) {
    state_ = State::kIdle;
  }
  return true;
}

}  // namespace s13pk

// Moving a window that has no title bar by dragging its background.
#pragma once

#include <QObject>
#include <QPoint>
#include <QWidget>

namespace s13pk {

// Install on the control that lies beneath all others: pressing any button
// on it and moving the mouse past the system's drag distance moves window
// with the mouse until the button is released; a click moves nothing. The
// left button hands the move to the window system where it can; the
// others, and the left where it cannot, move the window here, which works
// for every button.
class BackgroundDrag : public QObject {
 public:
  explicit BackgroundDrag(QWidget* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Hands the move to the window system, with the left button held; false
  // where it cannot take it.
  virtual bool StartSystemMove();

 private:
  enum class State { kIdle, kPressed, kDragging };

  QWidget* window_;
  State state_ = State::kIdle;
  Qt::MouseButton button_ = Qt::NoButton;
  QPoint press_;   // where the button went down, on the screen
  QPoint offset_;  // of that point from the window's corner
};

}  // namespace s13pk

// Moving a window that has no title bar by dragging its background.
#pragma once

#include <QObject>
#include <QPoint>
#include <QWidget>

namespace s13pk {

// Install on the control that lies beneath all others: a press of any
// button on it moves window with the mouse until released. The left button
// hands the move to the window system where it can; the others, and the
// left where it cannot, move the window here, which works for every button.
class BackgroundDrag : public QObject {
 public:
  explicit BackgroundDrag(QWidget* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  QPoint offset_;
  bool dragging_ = false;
};

}  // namespace s13pk

// The window's controls that act when pressed, for the mouse and the
// keyboard alike, each with a focus mark that is plainly seen on the dark
// window.
#pragma once

#include <QPushButton>

#include <functional>

#include "main_window/forms_runtime.h"

namespace s13pk {

// The colour of every focus mark.
QColor FocusMarkColor();

// A push button that Enter presses as well as Space (in a window that is no
// dialog, Qt's own takes Space alone), marked by a frame while focused.
class FocusButton : public QPushButton {
 public:
  FocusButton(const QString& caption, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

// A caption that acts when clicked with the left button (EXIT, 繁體, the
// arrows), reached by Tab where it takes focus and then pressed by Enter or
// Space, and underlined while focused.
class CaptionButton : public CaptionLabel {
 public:
  CaptionButton(QWidget* parent, std::function<void()> action);

  // In the Tab order or not: the arrows have their keys instead.
  void SetTabStop(bool tab_stop);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> action_;
};

}  // namespace s13pk

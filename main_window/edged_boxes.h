// The window's text boxes: black, with a one-pixel grey edge that shows a
// black box on the black window as a field. Drawn here, with the colours in
// the palette, because a style sheet for so little costs its style machinery
// (a parser and a style per box) before the first frame. The edge looks the
// same whatever the desktop's style draws as a frame.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

namespace s13pk {

class EdgedLineEdit : public QLineEdit {
 public:
  explicit EdgedLineEdit(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class EdgedPlainTextEdit : public QPlainTextEdit {
 public:
  explicit EdgedPlainTextEdit(QWidget* parent = nullptr);

 private:
  bool event(QEvent* event) override;
  void HideFrameLine();
};

}  // namespace s13pk

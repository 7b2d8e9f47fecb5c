// The baseline for the editor's start-up: a plain Qt window of the editor's
// size that shows itself and ends after its first frame.
//   --with-text  also shows one line of Chinese, so the baseline pays for
//                finding and loading fonts as every window with text does
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "main_window/first_frame.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(342, 313);
  if (QApplication::arguments().contains(QStringLiteral("--with-text"))) {
    auto* label = new QLabel(QStringLiteral("三國志13PK 新武將文件編輯器"), &window);
    label->move(10, 10);
  }
  QuitAfterFirstFrame quit;
  window.installEventFilter(&quit);
  window.show();
  return QApplication::exec();
}

// The baseline for the editor's start-up: a plain Qt window of the editor's
// size that shows itself and ends after its first frame.
#include <QApplication>
#include <QWidget>

#include "main_window/first_frame.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(342, 313);
  QuitAfterFirstFrame quit;
  window.installEventFilter(&quit);
  window.show();
  return QApplication::exec();
}

// Ends the program once a window has painted its first frame, so that a
// script can time start-up from process start to the first frame shown.
// The frame is also said on standard output the moment it is done: under
// wine a process takes a second or two to end after that, which a script
// timing the whole process would count as start-up.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>

class QuitAfterFirstFrame : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !quitting_) {
      quitting_ = true;
      // After the paint has finished: the frame is then complete.
      QTimer::singleShot(0, [] {
        std::fputs("first frame\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool quitting_ = false;
};

#include "main_window/busy_wait.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <limits>
#include <thread>

namespace s13pk {
namespace {

// A save or read takes a millisecond or so: a cursor that flickers for it
// would say nothing.
constexpr auto kUnnoticedWait = std::chrono::milliseconds(50);
constexpr int kPollMilliseconds = 10;
// What the wait's own loop ends with; any other code is the program's exit.
constexpr int kWorkDone = std::numeric_limits<int>::min();

}  // namespace

void WaitWithBusyCursor(const std::function<bool()>& done) {
  const auto quiet_until = std::chrono::steady_clock::now() + kUnnoticedWait;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= quiet_until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (done()) return;
  QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.exit(kWorkDone);
  });
  poll.start(kPollMilliseconds);
  // Input is left queued, not dropped: it is handled once the loop ends.
  const int ended = loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (ended != kWorkDone) {
    // The program was told to end (a timer, a signal): that ends every loop
    // running, and would be lost on the main one if it has yet to start.
    // The work finishes first, then the request is made again.
    while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
    QTimer::singleShot(0, [ended] { QCoreApplication::exit(ended); });
  }
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace s13pk

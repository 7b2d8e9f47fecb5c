#include "main_window/busy_wait.h"

#include <QEventLoop>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include <thread>

namespace s13pk {
namespace {

// A save or read takes a millisecond or so: a cursor that flickers for it
// would say nothing.
constexpr auto kUnnoticedWait = std::chrono::milliseconds(50);
constexpr int kPollMilliseconds = 10;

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
    if (done()) loop.quit();
  });
  poll.start(kPollMilliseconds);
  // Input is left queued, not dropped: it is handled once the loop ends.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace s13pk

#include "main_window/busy_wait.h"

#include <QCursor>
#include <QEventLoop>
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
  // Events are handled here rather than in an event loop of its own: a
  // request to end the program made meanwhile then ends the loops that run,
  // as it would without the wait. The timer wakes the wait to look again.
  QTimer wake;
  wake.start(kPollMilliseconds);
  while (!done()) {
    // Input is left queued, not dropped: it is handled once the wait is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  }
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace s13pk

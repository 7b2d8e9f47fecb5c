#include "main_window/busy_wait.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

namespace s13pk {
namespace {

// A save or read takes a millisecond or so: a cursor that flickers for it
// would say nothing.
constexpr auto kUnnoticedWait = std::chrono::milliseconds(50);
constexpr int kPollMilliseconds = 10;

}  // namespace

void WaitWithBusyCursor(const WaitForWork& wait_for) {
  // Blocking, not polling: a read at start-up is on the way to the first
  // frame, and a poll's period would be added to it.
  if (wait_for(kUnnoticedWait)) return;
  const auto done = [&wait_for] { return wait_for(std::chrono::milliseconds(0)); };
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

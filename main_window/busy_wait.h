// Work that can wait on another program (a file lock held by another
// editor, a slow disk) runs off the window's thread, so the window keeps
// painting meanwhile.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <utility>

namespace s13pk {

// Returns once done() is true. Until then the window's events are handled
// (it repaints, its timers run), the mouse pointer shows a busy cursor once
// the wait is long enough to be seen, and what the user types or clicks
// waits in the queue and is handled after the work: nothing typed is lost,
// and nothing acts on the fields while the work uses them.
void WaitWithBusyCursor(const std::function<bool()>& done);

// Runs work on another thread and waits for it as WaitWithBusyCursor does.
// work must not touch widgets.
template <typename Work>
auto RunWhileBusy(Work work) -> decltype(work()) {
  std::future<decltype(work())> result = std::async(std::launch::async, std::move(work));
  WaitWithBusyCursor(
      [&result] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  return result.get();
}

}  // namespace s13pk

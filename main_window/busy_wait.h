// Work that can wait on another program (a file lock held by another
// editor, a slow disk) runs off the window's thread, so the window keeps
// painting meanwhile.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <utility>

namespace s13pk {

// Waits up to the time given for the work; true once it is done.
using WaitForWork = std::function<bool(std::chrono::milliseconds)>;

// Returns once the work is done. A short wait simply blocks: it returns the
// moment the work ends, and the window does not notice it. Past that, the
// window's events are handled (it repaints, its timers run), the mouse
// pointer shows a busy cursor, and what the user types or clicks waits in
// the queue and is handled after the work: nothing typed is lost, and
// nothing acts on the fields while the work uses them.
void WaitWithBusyCursor(const WaitForWork& wait_for);

// Runs work on another thread and waits for it as WaitWithBusyCursor does.
// work must not touch widgets.
template <typename Work>
auto RunWhileBusy(Work work) -> decltype(work()) {
  std::future<decltype(work())> result = std::async(std::launch::async, std::move(work));
  WaitWithBusyCursor([&result](std::chrono::milliseconds time) {
    return result.wait_for(time) == std::future_status::ready;
  });
  return result.get();
}

}  // namespace s13pk

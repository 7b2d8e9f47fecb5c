// Runs the same work over many items on a few threads and hands the
// results over in the items' order: a command over ten thousand files uses
// every core for the conversions, and still prints as if it went one file
// after the other.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace s13pk {

// How many threads a batch of count items is worth: one per core, at most
// 8, and no more than there are items.
inline unsigned WorkerCount(size_t count) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<size_t>({count, cores, 8}));
}

// Calls work(i) for each i in [0, count) on up to `workers` threads, and
// emit(i, result) on the calling thread, in order of i, as soon as item i
// and all before it are done. When emit returns false no more work starts,
// and the call returns once the work already started is done.
//
// A thread takes `chunk` items at a time, so the threads meet once per
// chunk rather than once per item; work runs at most `window` items ahead
// of what was emitted, so memory stays bounded however many items there
// are.
//
// after(i), when given, names an earlier item that must be done before
// work(i) starts (or i itself for none): two items on one file then keep
// their order.
template <typename Result>
void RunInOrder(size_t count, unsigned workers, const std::function<Result(size_t)>& work,
                const std::function<bool(size_t, Result&&)>& emit,
                const std::function<size_t(size_t)>& after = nullptr, size_t chunk = 16,
                size_t window = 512) {
  if (workers <= 1) {
    for (size_t i = 0; i < count; ++i) {
      if (!emit(i, work(i))) return;
    }
    return;
  }
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<Result>> results(count);
  std::vector<char> done(count, 0);
  size_t next_to_start = 0;
  size_t next_to_emit = 0;
  bool stopped = false;

  const auto worker = [&] {
    std::vector<Result> finished;
    std::unique_lock lock(mutex);
    while (true) {
      changed.wait(lock, [&] {
        return stopped || next_to_start >= count || next_to_start < next_to_emit + window;
      });
      if (stopped || next_to_start >= count) return;
      const size_t first = next_to_start;
      const size_t last = std::min(count, first + chunk);
      next_to_start = last;
      lock.unlock();
      finished.clear();
      for (size_t i = first; i < last; ++i) {
        const size_t before = after ? after(i) : i;
        // An item waited for in an earlier chunk has started already (chunks
        // start in order) and never waits for this one; one in this chunk
        // is done already.
        if (before < first) {
          lock.lock();
          changed.wait(lock, [&] { return done[before] != 0; });
          lock.unlock();
        }
        finished.push_back(work(i));
      }
      lock.lock();
      for (size_t i = first; i < last; ++i) {
        results[i].emplace(std::move(finished[i - first]));
        done[i] = 1;
      }
      changed.notify_all();
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < workers; ++t) threads.emplace_back(worker);

  std::unique_lock lock(mutex);
  while (next_to_emit < count && !stopped) {
    changed.wait(lock, [&] { return done[next_to_emit] != 0; });
    // Everything done from here on goes out in one go, without the lock.
    size_t end = next_to_emit;
    while (end < count && done[end] != 0) ++end;
    std::vector<Result> ready;
    for (size_t i = next_to_emit; i < end; ++i) {
      ready.push_back(std::move(*results[i]));
      results[i].reset();
    }
    const size_t first = next_to_emit;
    lock.unlock();
    size_t emitted = 0;
    bool go_on = true;
    while (go_on && emitted < ready.size()) {
      go_on = emit(first + emitted, std::move(ready[emitted]));
      ++emitted;
    }
    lock.lock();
    next_to_emit = first + ready.size();
    if (!go_on) stopped = true;
    changed.notify_all();
  }
  lock.unlock();
  for (std::thread& thread : threads) thread.join();
}

}  // namespace s13pk

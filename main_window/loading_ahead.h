// Start-up work done on a second thread while the toolkit starts: first the
// font configuration that the window's first text needs, then what reading
// a file named on the command line needs. The main thread would otherwise
// do both in turn before the first frame; the file is still read, and
// shown, before the first frame.
#pragma once

#include <future>
#include <optional>
#include <thread>

#include "officer_file/officer_file.h"

namespace s13pk {

class LoadingAhead {
 public:
  // read_view: the view a file named at start will be read in; none when no
  // file is named.
  explicit LoadingAhead(std::optional<TextView> read_view);
  // The thread holds on to this object.
  LoadingAhead(const LoadingAhead&) = delete;
  LoadingAhead& operator=(const LoadingAhead&) = delete;

  // Returns once the font configuration is loaded. To be called before the
  // first text is laid out: the toolkit, finding it still loading, would
  // load it again itself rather than wait.
  void WaitForFonts();

 private:
  std::promise<void> fonts_;
  std::future<void> fonts_loaded_ = fonts_.get_future();
  std::jthread thread_;  // last: it starts once the members it uses exist
};

}  // namespace s13pk

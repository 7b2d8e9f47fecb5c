// Reads lines from a descriptor with bounded memory: a line longer than the
// cap is reported and skipped, not held.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace s13pk {

class LineReader {
 public:
  // Reads from descriptor, which stays open; lines of up to cap bytes.
  LineReader(int descriptor, size_t cap);

  enum class Next { kLine, kTooLong, kEnd, kReadError };
  // The next line, without its line end: a line feed, a carriage return
  // and line feed (Windows), or a carriage return alone (old Mac programs).
  // kTooLong skips the rest of that line.
  // kReadError leaves the system's errno in error().
  Next Read(std::string* line);
  int error() const { return error_; }

 private:
  bool Fill();  // false at the end of the input or on an error

  int descriptor_;
  size_t cap_;
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  bool at_end_ = false;
  int error_ = 0;
};

}  // namespace s13pk

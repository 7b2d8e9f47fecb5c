#include "cli/edits/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace s13pk {

LineReader::LineReader(int descriptor, size_t cap)
    : descriptor_(descriptor), cap_(cap), buffer_(64 * 1024) {}

bool LineReader::Fill() {
  if (at_end_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  while (true) {
    const ssize_t count = read(descriptor_, buffer_.data() + end_, buffer_.size() - end_);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) error_ = errno;
    if (count <= 0) {
      at_end_ = true;
      return false;
    }
    end_ += static_cast<size_t>(count);
    return true;
  }
}

LineReader::Next LineReader::Read(std::string* line) {
  const auto is_line_end = [](char c) { return c == '\n' || c == '\r'; };
  bool too_long = false;
  while (true) {
    const char* first = buffer_.data() + begin_;
    const char* last = buffer_.data() + end_;
    const char* end = std::find_if(first, last, is_line_end);
    // A carriage return last in what has arrived may be the first half of a
    // carriage return and line feed: the next read tells.
    const bool ended = end != last && (*end == '\n' || end + 1 != last || at_end_);
    if (ended || (at_end_ && first != last)) {
      const size_t length = static_cast<size_t>(end - first);
      size_t line_end = 0;
      if (end != last) line_end = *end == '\r' && end + 1 != last && end[1] == '\n' ? 2 : 1;
      begin_ += length + line_end;
      if (too_long || length > cap_) return Next::kTooLong;
      line->assign(first, length);
      return Next::kLine;
    }
    // No line end yet: past the cap, drop what is held and keep looking
    // for the end of the line.
    if (end_ - begin_ > cap_) {
      too_long = true;
      begin_ = end_ = 0;
    }
    if (!Fill()) {
      if (error_ != 0) return Next::kReadError;
      if (too_long) return Next::kTooLong;
      if (begin_ == end_) return Next::kEnd;
    }
  }
}

}  // namespace s13pk

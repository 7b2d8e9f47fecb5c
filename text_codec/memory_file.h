// Bytes in memory read as a FILE*, for libraries that take nothing else
// (OpenCC's dictionaries): no file is written anywhere.
#pragma once

#include <cstdio>
#include <string_view>
#include <thread>

namespace s13pk {

class MemoryFile {
 public:
  // bytes must outlive the object. get() is nullptr when the system
  // refused (no memory, no pipe).
  explicit MemoryFile(std::string_view bytes);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  FILE* get() const { return file_; }

 private:
  FILE* file_ = nullptr;
  // Windows has no fmemopen: a pipe, filled by this thread while the
  // reader reads.
  std::thread writer_;
};

}  // namespace s13pk

// An officer file that came on standard input, served to the core's reader
// from memory: the reader takes a path and a file system, and a pipe has no
// path it could open or read at an offset.
#pragma once

#include <string>

#include "officer_file/file_access.h"

namespace s13pk {

class InputFileSystem : public FileSystem {
 public:
  explicit InputFileSystem(std::string bytes) : bytes_(std::move(bytes)) {}

  // Opens the bytes, whatever the path; read-only.
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<OpenFile>* file) override;

 private:
  std::string bytes_;
};

}  // namespace s13pk

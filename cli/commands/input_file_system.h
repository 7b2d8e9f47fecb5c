// An officer file that came on standard input, served to the core's reader
// from memory: the reader takes a path and a file system, and a pipe has no
// path it could open or read at an offset.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// The officer file on standard input, for a command whose files may name
// "-": read once, before the work starts, however often "-" is named (a
// pipe can be read once), and only its first 64 KiB, which hold any
// officer file's fields.
struct StandardInput {
  std::optional<InputFileSystem> file_system;  // the bytes, when they were read
  int status = 0;                              // else the failure's exit status
  std::string message;                         // and its message line
};

// Reads standard input when files name "-"; else leaves it alone.
StandardInput ReadStandardInput(const std::vector<std::string>& files);

}  // namespace s13pk

// Files held in memory, for fuzzing. Behaves as the system's layer does for regular
// files: no file is created, reads stop at the end, writes past the end
// lengthen the file (so a test can tell if one ever did).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "officer_file/file_access.h"

namespace s13pk::testing {

class MemoryFileSystem final : public FileSystem {
 public:
  std::map<std::string, std::vector<uint8_t>> files;
  size_t bytes_read = 0;
  size_t bytes_written = 0;

  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<OpenFile>* file) override;
};

}  // namespace s13pk::testing

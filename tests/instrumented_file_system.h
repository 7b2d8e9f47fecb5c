// The system's files behind a layer that counts what reaches them and can
// be told to fail one step, the way a full or failing disk does.
#pragma once

#include <memory>
#include <string>

#include "officer_file/file_access.h"

namespace s13pk::testing {

class InstrumentedFileSystem final : public FileSystem {
 public:
  // kReplacedWhileWriting, kTruncatedWhileWriting and kRewrittenWhileWriting:
  // before the first write, another program that ignores the lock renames a
  // copy of the file over its path, cuts the file to nothing, or changes its
  // first byte, which no save writes.
  // kLockHeld: another program keeps the file locked past the lock's wait.
  enum class Fault {
    kNone,
    kOpenForWriting,
    kLockHeld,
    kSecondWrite,
    kSync,
    kClose,
    kReplacedWhileWriting,
    kTruncatedWhileWriting,
    kRewrittenWhileWriting
  };

  explicit InstrumentedFileSystem(Fault fault = Fault::kNone) : fault_(fault) {}

  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<OpenFile>* file) override;

  size_t bytes_read = 0;
  size_t bytes_written = 0;
  int writes = 0;

 private:
  Fault fault_;
};

}  // namespace s13pk::testing

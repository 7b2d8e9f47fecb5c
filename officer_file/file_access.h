// The file layer the officer file code reads and writes through. The real
// one talks to the operating system; tests put in one that fails on demand,
// the way a full or failing disk would.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/status.h"

namespace s13pk {

enum class LockKind { kShared, kExclusive };

class OpenFile {
 public:
  virtual ~OpenFile() = default;
  // Reads up to buffer.size() bytes at the 0-based offset; *count is how many
  // arrived (fewer only at the end of the file).
  virtual Status ReadAt(uint64_t offset, std::span<uint8_t> buffer, size_t* count) = 0;
  // Writes all of bytes at the 0-based offset, or fails.
  virtual Status WriteAt(uint64_t offset, std::span<const uint8_t> bytes) = 0;
  // Takes an advisory lock on the bytes that hold the fields, held until
  // Close: shared for reading, exclusive for saving. Two saves of one file
  // by s13pk never interleave. Waits a few seconds at most for another
  // holder (an s13pk save takes milliseconds), then fails with EWOULDBLOCK,
  // so a program that keeps the file locked cannot hang the caller. On a
  // file system without locks it succeeds without one.
  virtual Status Lock(LockKind kind) = 0;
  // Pushes written bytes to the disk.
  virtual Status Sync() = 0;
  // Closes the file; a failure here can mean written bytes were lost.
  virtual Status Close() = 0;
};

enum class OpenMode { kReadOnly, kReadWrite };

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing regular file. Never creates one, never blocks on a
  // FIFO or device, and refuses anything that is not a regular file.
  virtual Status Open(const std::string& path, OpenMode mode, std::unique_ptr<OpenFile>* file) = 0;
};

// The operating system's files.
FileSystem& SystemFileSystem();

}  // namespace s13pk

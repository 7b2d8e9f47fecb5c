// The file layer the officer file code reads and writes through. The real
// one talks to the operating system; tests put in one that fails on demand,
// the way a full or failing disk would.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/status.h"

namespace s13pk {

enum class LockKind { kShared, kExclusive };

enum class BackupPlacement { kReplace, kNewName };

class OpenFile {
 public:
  virtual ~OpenFile() = default;
  // Reads up to buffer.size() bytes at the 0-based offset; *count is how many
  // arrived (fewer only at the end of the file).
  virtual Status ReadAt(uint64_t offset, std::span<uint8_t> buffer, size_t* count) = 0;
  // Writes all of bytes at the 0-based offset, or fails.
  virtual Status WriteAt(uint64_t offset, std::span<const uint8_t> bytes) = 0;
  // Takes advisory locks, held until Close: shared for reading, exclusive
  // for saving. Two saves of one file by s13pk never interleave, and a
  // program that locks the file with flock (as flock(1) does) is waited for
  // and waits in turn. Waits a few seconds at most for another holder (an
  // s13pk save takes milliseconds), then fails with EWOULDBLOCK, so a
  // program that keeps the file locked cannot hang the caller. On a file
  // system without locks it succeeds without one.
  virtual Status Lock(LockKind kind) = 0;
  // After a save's writes: fails (kFileAccess, its disturbance saying what
  // happened: kRemoved, kReplaced, or kResized with both sizes) when
  // the path it was opened by no longer names this file, or its size is no
  // longer what it was when locked. Only a program that ignores the lock
  // can do either; then the saved texts did not go where the user meant.
  virtual Status CheckInPlace() { return Status::Ok(); }
  // Copies the whole file to backup_path, with the file's permissions,
  // never leaving a half copy under that name: written under a temporary
  // name of its own in that folder (shorter than any backup name, so a
  // name that fits its folder is never refused for its temporary one), then
  // put there. kReplace puts it over what is there; kNewName only where
  // nothing is, else fails with system_error EEXIST. Call it under the lock,
  // so the copy is what the save starts from.
  virtual Status CopyTo(const std::string& backup_path, BackupPlacement placement) {
    (void)placement;
    return Status::Failure("cannot make a backup at " + backup_path + ": not a file on disk");
  }
  // Pushes written bytes to the disk.
  virtual Status Sync() = 0;
  // Closes the file; a failure here can mean written bytes were lost.
  virtual Status Close() = 0;
};

// A file's reads and writes in pieces, as a system call may move fewer
// bytes than asked. The call moves some of the piece at the offset and
// says how many (0: no more can move).
using ReadCall = std::function<Result<size_t>(uint64_t offset, std::span<uint8_t> piece)>;
using WriteCall = std::function<Result<size_t>(uint64_t offset, std::span<const uint8_t> piece)>;
// Fills buffer from offset until it is full or the file ends; *count is
// how many bytes arrived.
Status ReadInPieces(uint64_t offset, std::span<uint8_t> buffer, size_t* count,
                    const ReadCall& read);
// Writes all of bytes at offset, or fails.
Status WriteInPieces(uint64_t offset, std::span<const uint8_t> bytes, const WriteCall& write);

// Copies the whole file, from its start, through write (as WriteInPieces
// calls it, the offsets counted from the copy's start); stops at the first
// failure of either. Backups are made so.
Status CopyWhole(OpenFile& file, const WriteCall& write);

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

// Which file a path names, as the system tells files apart: device and
// inode on POSIX, volume serial number and file ID on Windows. Every name
// of one file (a hard or symbolic link, another spelling of the path) has
// the same identity.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t file = 0;
  friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file at path; nothing when it cannot be found out
// (no such file, no permission to look).
std::optional<FileIdentity> IdentifyFile(const std::string& path);

}  // namespace s13pk

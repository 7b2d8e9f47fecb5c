/*
 * Opens files through the real file system and wraps each in an object that forwards calls to it,
 * unless the chosen fault makes a step fail or disturbs the file on disk first. The wrappers
 * update counters in the file system that opened them, so it must outlive them.
 */
#include "tests/instrumented_file_system.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace s13pk::testing {
namespace {

using Fault = InstrumentedFileSystem::Fault;

class InstrumentedFile final : public OpenFile {
 public:
  InstrumentedFile(std::unique_ptr<OpenFile> real, InstrumentedFileSystem& owner, Fault fault,
                   std::string path)
      : real_(std::move(real)), owner_(owner), fault_(fault), path_(std::move(path)) {}

  Status ReadAt(uint64_t offset, std::span<uint8_t> buffer, size_t* count) override {
    Status status = real_->ReadAt(offset, buffer, count);
    owner_.bytes_read += *count;
    return status;
  }
  Status WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override {
    // The increment comes first in the condition, so every call counts whatever the fault. The
    // count spans all files opened through the owner. The failed second write is in writes but not
    // in bytes_written.
    if (++owner_.writes == 2 && fault_ == Fault::kSecondWrite) {
      return Status::SystemFailure("write failed", ENOSPC);
    }
    if (owner_.writes == 1 && fault_ == Fault::kReplacedWhileWriting) {
      std::filesystem::copy_file(path_, path_ + ".new");
      // On POSIX the open handle stays with the old file while the path now names the copy, so the
      // write below does not reach what the path shows.
      std::filesystem::rename(path_ + ".new", path_);
    }
    if (owner_.writes == 1 && fault_ == Fault::kTruncatedWhileWriting) {
      std::filesystem::resize_file(path_, 0);
    }
    if (owner_.writes == 1 && fault_ == Fault::kRewrittenWhileWriting) {
      // Opening for both in and out does not truncate: only the byte at offset 0 changes and the
      // length stays.
      std::fstream(path_, std::ios::in | std::ios::out | std::ios::binary).put('s');
    }
    owner_.bytes_written += bytes.size();
    return real_->WriteAt(offset, bytes);
  }
  Status Lock(LockKind kind) override {
    if (fault_ == Fault::kLockHeld) {
      return Status::SystemFailure("cannot lock: another program keeps the file locked",
                                   EWOULDBLOCK);
    }
    return real_->Lock(kind);
  }
  Status CheckInPlace() override { return real_->CheckInPlace(); }
  Status CopyTo(const std::string& backup_path, BackupPlacement placement) override {
    return real_->CopyTo(backup_path, placement);
  }
  Status Sync() override {
    if (fault_ == Fault::kSync) return Status::SystemFailure("sync to disk failed", EIO);
    return real_->Sync();
  }
  Status Close() override {
    // The real file is closed first, so its handle is released even when a failure is reported.
    Status status = real_->Close();
    if (fault_ == Fault::kClose) return Status::SystemFailure("close failed", EIO);
    return status;
  }

 private:
  std::unique_ptr<OpenFile> real_;
  InstrumentedFileSystem& owner_;
  Fault fault_;
  std::string path_;
};

}  // namespace

Status InstrumentedFileSystem::Open(const std::string& path, OpenMode mode,
                                    std::unique_ptr<OpenFile>* file) {
  if (mode == OpenMode::kReadWrite && fault_ == Fault::kOpenForWriting) {
    return Status::SystemFailure("cannot open", EACCES);
  }
  std::unique_ptr<OpenFile> real;
  Status status = SystemFileSystem().Open(path, mode, &real);
  if (status.ok()) *file = std::make_unique<InstrumentedFile>(std::move(real), *this, fault_, path);
  return status;
}

}  // namespace s13pk::testing

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "officer_file/field_layout.h"
#include "officer_file/file_access.h"

namespace s13pk {
namespace {

Status SystemFailure(const char* what, int error) {
  return Status::SystemFailure(what, error);
}

// Waits for an open file description lock on the field bytes: it belongs to
// this open file, not to the process, so it holds between two threads too,
// and closing any other descriptor of the file does not drop it.
int LockFieldBytes(int descriptor, LockKind kind) {
  struct flock range {};
  range.l_type = kind == LockKind::kShared ? F_RDLCK : F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = static_cast<off_t>(kMinimumFileSize);
  int result;
  do {
    result = ::fcntl(descriptor, F_OFD_SETLKW, &range);
  } while (result != 0 && errno == EINTR);
  return result;
}

// A file system without byte-range locks may still have whole-file ones.
int LockWholeFile(int descriptor, LockKind kind) {
  int result;
  do {
    result = ::flock(descriptor, kind == LockKind::kShared ? LOCK_SH : LOCK_EX);
  } while (result != 0 && errno == EINTR);
  return result;
}

class PosixOpenFile final : public OpenFile {
 public:
  explicit PosixOpenFile(int descriptor) : descriptor_(descriptor) {}
  ~PosixOpenFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  Status ReadAt(uint64_t offset, std::span<uint8_t> buffer, size_t* count) override {
    *count = 0;
    while (*count < buffer.size()) {
      const ssize_t got = ::pread(descriptor_, buffer.data() + *count, buffer.size() - *count,
                                  static_cast<off_t>(offset + *count));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return SystemFailure("read failed", errno);
      if (got == 0) break;
      *count += static_cast<size_t>(got);
    }
    return Status::Ok();
  }

  Status WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t put = ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return SystemFailure("write failed", errno);
      if (put == 0) return Status::Failure("write failed: the disk took no bytes");
      done += static_cast<size_t>(put);
    }
    return Status::Ok();
  }

  Status Lock(LockKind kind) override {
    if (LockFieldBytes(descriptor_, kind) == 0) return Status::Ok();
    if (errno != EINVAL && errno != ENOLCK && errno != EOPNOTSUPP) {
      return SystemFailure("cannot lock", errno);
    }
    if (LockWholeFile(descriptor_, kind) != 0) return SystemFailure("cannot lock", errno);
    return Status::Ok();
  }

  Status Sync() override {
    if (::fsync(descriptor_) != 0) return SystemFailure("sync to disk failed", errno);
    return Status::Ok();
  }

  Status Close() override {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    // Linux releases the descriptor even when close reports an error, so it
    // must not be retried.
    if (::close(descriptor) != 0 && errno != EINTR) return SystemFailure("close failed", errno);
    return Status::Ok();
  }

 private:
  int descriptor_;
};

class PosixFileSystem final : public FileSystem {
 public:
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<OpenFile>* file) override {
    // O_NONBLOCK keeps a FIFO from stalling the open; it is cleared again
    // once the file is known to be a regular one.
    const int access = mode == OpenMode::kReadOnly ? O_RDONLY : O_RDWR;
    const int descriptor = ::open(path.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) return SystemFailure("cannot open", errno);
    auto opened = std::make_unique<PosixOpenFile>(descriptor);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) return SystemFailure("cannot inspect", errno);
    if (S_ISDIR(info.st_mode)) return SystemFailure("cannot open", EISDIR);
    if (!S_ISREG(info.st_mode)) return Status::Failure("cannot open: not a regular file");
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      return SystemFailure("cannot open", errno);
    }
    *file = std::move(opened);
    return Status::Ok();
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static PosixFileSystem file_system;
  return file_system;
}

}  // namespace s13pk

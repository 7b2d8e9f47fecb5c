#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "officer_file/backup.h"
#include "officer_file/field_layout.h"
#include "officer_file/file_access.h"

namespace s13pk {
namespace {

Status SystemFailure(const std::string& what, int error) {
  return Status::SystemFailure(what, error);
}

// The system call, made again while a signal interrupts it.
template <typename Call>
ssize_t Retried(const Call& call) {
  ssize_t result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

// What a read or write call returned: how many bytes it moved, or the
// failure its errno tells.
Result<size_t> Moved(const char* what, ssize_t result) {
  if (result < 0) return SystemFailure(what, errno).error();
  return static_cast<size_t>(result);
}

// How long a save or read waits for another holder of the file's lock.
constexpr auto kLockWait = std::chrono::seconds(5);
constexpr auto kLockRetry = std::chrono::milliseconds(10);

// An open file description lock on the field bytes: it belongs to this open
// file, not to the process, so it holds between two threads too, and
// closing any other descriptor of the file does not drop it. Returns 0, or
// -1 with errno (EAGAIN or EACCES while another holds it).
int TryLockFieldBytes(int descriptor, LockKind kind) {
  struct flock range {};
  range.l_type = kind == LockKind::kShared ? F_RDLCK : F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = static_cast<off_t>(kMinimumFileSize);
  return ::fcntl(descriptor, F_OFD_SETLK, &range);
}

// The whole-file lock of flock(2). Returns 0, or -1 with errno.
int TryLockWholeFile(int descriptor, LockKind kind) {
  return ::flock(descriptor, (kind == LockKind::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB);
}

bool LocksUnsupported(int error) {
  return error == EINVAL || error == ENOLCK || error == EOPNOTSUPP;
}

bool HeldByAnother(int error) {
  return error == EAGAIN || error == EACCES || error == EWOULDBLOCK || error == EINTR;
}

// Tries to lock until it succeeds, fails for another reason, or the wait
// is over. Returns 0 or the errno.
template <typename TryLock>
int LockWithin(TryLock try_lock) {
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  while (true) {
    if (try_lock() == 0) return 0;
    const int error = errno;
    if (!HeldByAnother(error)) return error;
    if (std::chrono::steady_clock::now() >= deadline) return EWOULDBLOCK;
    std::this_thread::sleep_for(kLockRetry);
  }
}

// Moves the file at temporary to the name backup_path, only where no file
// has that name: a hard link fails with EEXIST there; where the file
// system has no hard links, the name is first taken with an empty file
// that only this call can have made, then replaced. Returns 0 or the errno
// (temporary is then still there).
int PutAsNewName(const std::string& temporary, const std::string& backup_path) {
  if (::link(temporary.c_str(), backup_path.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return 0;
  }
  const int error = errno;
  if (error != EPERM && error != EOPNOTSUPP && error != EMLINK && error != ENOSYS) return error;
  const int taken = ::open(backup_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (taken < 0) return errno;
  ::close(taken);
  if (::rename(temporary.c_str(), backup_path.c_str()) == 0) return 0;
  const int renamed = errno;
  ::unlink(backup_path.c_str());
  return renamed;
}

class PosixOpenFile final : public OpenFile {
 public:
  PosixOpenFile(int descriptor, std::string path)
      : descriptor_(descriptor), path_(std::move(path)) {}
  ~PosixOpenFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  Status ReadAt(uint64_t offset, std::span<uint8_t> buffer, size_t* count) override {
    return ReadInPieces(offset, buffer, count, [this](uint64_t at, std::span<uint8_t> piece) {
      return Moved("read failed", Retried([&] {
                     return ::pread(descriptor_, piece.data(), piece.size(),
                                    static_cast<off_t>(at));
                   }));
    });
  }

  Status WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override {
    return WriteInPieces(offset, bytes, [this](uint64_t at, std::span<const uint8_t> piece) {
      return Moved("write failed", Retried([&] {
                     return ::pwrite(descriptor_, piece.data(), piece.size(),
                                     static_cast<off_t>(at));
                   }));
    });
  }

  // Linux has two kinds of advisory lock that do not see each other: the
  // byte-range lock s13pk has always taken, and the whole-file flock that
  // flock(1) and many scripts take. Both are taken, the whole-file one
  // first (as every s13pk does, so two never wait on each other crosswise).
  Status Lock(LockKind kind) override {
    for (const auto try_lock : {&TryLockWholeFile, &TryLockFieldBytes}) {
      const int error = LockWithin([&] { return try_lock(descriptor_, kind); });
      // A file system with no locks of a kind (some network shares have
      // none at all) still takes saves: refusing them would lose the
      // user's work to guard against a second writer that is rarely there.
      if (error == 0 || LocksUnsupported(error)) continue;
      if (error == EWOULDBLOCK) {
        return SystemFailure("cannot lock: another program keeps the file locked", error);
      }
      return SystemFailure("cannot lock", error);
    }
    if (::fstat(descriptor_, &locked_) != 0) return SystemFailure("cannot inspect", errno);
    return Status::Ok();
  }

  Status CheckInPlace() override {
    struct stat now {};
    if (::fstat(descriptor_, &now) != 0) return SystemFailure("cannot inspect", errno);
    struct stat named {};
    if (::stat(path_.c_str(), &named) != 0) {
      if (errno != ENOENT) return SystemFailure("cannot inspect", errno);
      return Status::Disturbed(
          Disturbance::kRemoved,
          "another program removed or renamed the file while it was being saved: the texts "
          "went into a file no longer at that name");
    }
    if (named.st_dev != locked_.st_dev || named.st_ino != locked_.st_ino) {
      return Status::Disturbed(
          Disturbance::kReplaced,
          "another program replaced the file while it was being saved: the texts went into "
          "the file it replaced, not into the one now at that name");
    }
    if (now.st_size != locked_.st_size) {
      return Status::Disturbed(
          Disturbance::kResized,
          "another program changed the file's size while it was being saved (" +
              std::to_string(locked_.st_size) + " bytes, then " + std::to_string(now.st_size) +
              "): it does not hold the saved texts",
          static_cast<uint64_t>(locked_.st_size), static_cast<uint64_t>(now.st_size));
    }
    return Status::Ok();
  }

  Status CopyTo(const std::string& backup_path, BackupPlacement placement) override {
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) return SystemFailure("cannot inspect", errno);
    const std::string failed = "cannot make the backup " + backup_path;
    const size_t slash = backup_path.rfind('/');
    std::string temporary =
        (slash == std::string::npos ? "" : backup_path.substr(0, slash + 1)) + ".s13pk-XXXXXX";
    const int copy = ::mkstemp(temporary.data());
    if (copy < 0) return SystemFailure(failed, errno);
    Status status = CopyWhole(*this, [copy](uint64_t, std::span<const uint8_t> piece) {
      return Moved("backup write failed",
                   Retried([&] { return ::write(copy, piece.data(), piece.size()); }));
    });
    if (status.ok() && ::fchmod(copy, info.st_mode & 07777) != 0) {
      status = SystemFailure("cannot set the backup's permissions", errno);
    }
    if (status.ok() && ::fsync(copy) != 0) status = SystemFailure("backup sync failed", errno);
    if (::close(copy) != 0 && status.ok()) status = SystemFailure("backup close failed", errno);
    if (status.ok()) {
      const int error = placement == BackupPlacement::kReplace
                            ? (::rename(temporary.c_str(), backup_path.c_str()) == 0 ? 0 : errno)
                            : PutAsNewName(temporary, backup_path);
      if (error != 0) status = SystemFailure(failed, error);
    }
    if (!status.ok()) ::unlink(temporary.c_str());
    return status;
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
  std::string path_;
  struct stat locked_ {};  // the file as the lock found it
};

class PosixFileSystem final : public FileSystem {
 public:
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<OpenFile>* file) override {
    // O_NONBLOCK keeps a FIFO from stalling the open; it is cleared again
    // once the file is known to be a regular one.
    const int access = mode == OpenMode::kReadOnly ? O_RDONLY : O_RDWR;
    const int descriptor = ::open(path.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) return SystemFailure("cannot open", errno);
    auto opened = std::make_unique<PosixOpenFile>(descriptor, path);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) return SystemFailure("cannot inspect", errno);
    if (S_ISDIR(info.st_mode)) return SystemFailure("cannot open", EISDIR);
    if (!S_ISREG(info.st_mode))
      return Status::Failure(Error{NotRegularFileError{}, "cannot open: not a regular file"});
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

Status CheckBackupPossible(const std::string& backup_path) {
  const std::string failed = "cannot make the backup " + backup_path;
  struct stat info {};
  if (::stat(backup_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return SystemFailure(failed, EISDIR);
  }
  // The backup is written beside its name and put there: its folder must
  // take a new file, and a name that long.
  const size_t slash = backup_path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : backup_path.substr(0, slash + 1);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return SystemFailure(failed, errno);
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const size_t name_length = backup_path.size() - (slash == std::string::npos ? 0 : slash + 1);
  if (longest > 0 && name_length > static_cast<size_t>(longest)) {
    return SystemFailure(failed, ENAMETOOLONG);
  }
  return Status::Ok();
}

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace s13pk

// The operating system's files on Windows. Failures carry the errno that
// matches the Windows error, so every caller words them as it does on
// Linux (the window in Chinese, the command line in English).
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "officer_file/backup.h"
#include "officer_file/field_layout.h"
#include "officer_file/file_access.h"
#include "officer_file/windows_error_text.h"
#include "text_codec/wide_text.h"

namespace s13pk {
namespace {

// How long a save or read waits for another holder of the file's lock, as
// on Linux.
constexpr auto kLockWait = std::chrono::seconds(5);
constexpr auto kLockRetry = std::chrono::milliseconds(10);

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EWOULDBLOCK;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    default:
      return EIO;
  }
}

// The reason in English: the C runtime's, as on Linux, except where its
// text says nothing (a lock held elsewhere: "Unknown error") or the errno
// is only the catch-all for a code of Windows' own: then Windows' wording.
// The code goes with it, for a message in the user's language.
Status WindowsFailure(const std::string& what, DWORD error) {
  const int system_error = ErrnoOf(error);
  Error failure = Status::SystemFailure(what, system_error).error();
  if (system_error == EWOULDBLOCK || system_error == EIO) {
    const std::string text = WindowsErrorText(error, true);
    if (!text.empty()) failure.reason = what + ": " + text;
  }
  failure.Get<FileAccessError>().windows_error = error;
  return Status::Failure(std::move(failure));
}

bool LocksUnsupported(DWORD error) {
  return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}

OVERLAPPED At(uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

// The folder part of path, with its final separator ("" for a bare name).
std::wstring FolderPart(const std::wstring& path) {
  const size_t separator = path.find_last_of(L"\\/:");
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// A new file of a short name of its own in path's folder, opened for
// writing; *made is its name. INVALID_HANDLE_VALUE on failure, with
// GetLastError's code.
HANDLE MakeTemporaryBeside(const std::wstring& path, std::wstring* made) {
  static std::atomic<unsigned> counter{0};
  for (int tries = 0;; ++tries) {
    *made = FolderPart(path) + L".s13pk-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(counter++);
    const HANDLE file = ::CreateFileW(made->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS || tries == 100) {
      return file;
    }
  }
}

class WindowsOpenFile final : public OpenFile {
 public:
  explicit WindowsOpenFile(HANDLE handle) : handle_(handle) {}
  ~WindowsOpenFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  Status ReadAt(uint64_t offset, std::span<uint8_t> buffer, size_t* count) override {
    return ReadInPieces(
        offset, buffer, count,
        [this](uint64_t position, std::span<uint8_t> piece) -> Result<size_t> {
          OVERLAPPED at = At(position);
          DWORD got = 0;
          if (::ReadFile(handle_, piece.data(), static_cast<DWORD>(piece.size()), &got, &at)) {
            return size_t{got};
          }
          const DWORD error = ::GetLastError();
          if (error == ERROR_HANDLE_EOF) return size_t{0};
          return WindowsFailure("read failed", error).error();
        });
  }

  Status WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override {
    return WriteInPieces(
        offset, bytes, [this](uint64_t position, std::span<const uint8_t> piece) -> Result<size_t> {
          OVERLAPPED at = At(position);
          DWORD put = 0;
          if (!::WriteFile(handle_, piece.data(), static_cast<DWORD>(piece.size()), &put, &at)) {
            return WindowsFailure("write failed", ::GetLastError()).error();
          }
          return size_t{put};
        });
  }

  // Windows byte-range locks are mandatory: while a save holds the field
  // bytes, another program's reads of them fail instead of seeing half a
  // save, and an s13pk reader waits here for its shared lock.
  Status Lock(LockKind kind) override {
    const DWORD flags =
        LOCKFILE_FAIL_IMMEDIATELY | (kind == LockKind::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (true) {
      OVERLAPPED range = At(0);
      if (::LockFileEx(handle_, flags, 0, static_cast<DWORD>(kMinimumFileSize), 0, &range)) {
        locked_ = true;
        return Status::Ok();
      }
      const DWORD error = ::GetLastError();
      // As on Linux, a file system without locks still takes saves.
      if (LocksUnsupported(error)) return Status::Ok();
      if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
        return WindowsFailure("cannot lock", error);
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        return WindowsFailure("cannot lock: another program keeps the file locked",
                              ERROR_LOCK_VIOLATION);
      }
      std::this_thread::sleep_for(kLockRetry);
    }
  }

  // The copy is written under a short name of its own beside the backup,
  // then moved to its name: an interrupted copy never stands as the backup.
  Status CopyTo(const std::string& backup_path, BackupPlacement placement) override {
    std::wstring backup;
    if (!WideFromUtf8(backup_path, &backup)) {
      return Status::SystemFailure("cannot make the backup " + backup_path, ENOENT);
    }
    std::wstring temporary;
    const HANDLE copy = MakeTemporaryBeside(backup, &temporary);
    if (copy == INVALID_HANDLE_VALUE) {
      return WindowsFailure("cannot make the backup " + backup_path, ::GetLastError());
    }
    Status status =
        CopyWhole(*this, [copy](uint64_t, std::span<const uint8_t> piece) -> Result<size_t> {
          DWORD put = 0;
          if (!::WriteFile(copy, piece.data(), static_cast<DWORD>(piece.size()), &put, nullptr)) {
            return WindowsFailure("backup write failed", ::GetLastError()).error();
          }
          return size_t{put};
        });
    if (status.ok() && !::FlushFileBuffers(copy)) {
      status = WindowsFailure("backup sync failed", ::GetLastError());
    }
    if (!::CloseHandle(copy) && status.ok()) {
      status = WindowsFailure("backup close failed", ::GetLastError());
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails where a file has the
    // name: a numbered backup never replaces another.
    const DWORD move = MOVEFILE_WRITE_THROUGH |
                       (placement == BackupPlacement::kReplace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (status.ok() && !::MoveFileExW(temporary.c_str(), backup.c_str(), move)) {
      status = WindowsFailure("cannot make the backup " + backup_path, ::GetLastError());
    }
    if (!status.ok()) ::DeleteFileW(temporary.c_str());
    return status;
  }

  Status Sync() override {
    if (!::FlushFileBuffers(handle_)) {
      return WindowsFailure("sync to disk failed", ::GetLastError());
    }
    return Status::Ok();
  }

  Status Close() override {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    // Windows drops the lock with the handle too, but only "eventually":
    // unlocking first lets the next holder in at once.
    if (locked_) {
      OVERLAPPED range = At(0);
      ::UnlockFileEx(handle, 0, static_cast<DWORD>(kMinimumFileSize), 0, &range);
    }
    if (!::CloseHandle(handle)) return WindowsFailure("close failed", ::GetLastError());
    return Status::Ok();
  }

 private:
  HANDLE handle_;
  bool locked_ = false;
};

bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

class WindowsFileSystem final : public FileSystem {
 public:
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<OpenFile>* file) override {
    std::wstring wide_path;
    if (!WideFromUtf8(path, &wide_path)) return Status::SystemFailure("cannot open", ENOENT);
    const DWORD access = GENERIC_READ | (mode == OpenMode::kReadWrite ? GENERIC_WRITE : 0);
    // Others may read and write the file while it is open here (the game,
    // another s13pk); the lock on the field bytes keeps saves apart.
    // A program that holds the file without sharing it (the game while it
    // saves, a virus scanner) is waited for as a lock is.
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_SUCCESS;
    while (true) {
      handle = ::CreateFileW(wide_path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      error = handle == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
      if (error != ERROR_SHARING_VIOLATION || std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(kLockRetry);
    }
    if (handle == INVALID_HANDLE_VALUE) {
      // Windows refuses to open a folder as a file with "access denied".
      if (error == ERROR_ACCESS_DENIED && IsDirectory(wide_path)) {
        return Status::SystemFailure("cannot open", EISDIR);
      }
      return WindowsFailure("cannot open", error);
    }
    auto opened = std::make_unique<WindowsOpenFile>(handle);
    // A console, a pipe or a device (CON, NUL, COM1) opens too.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
      return Status::Failure(Error{NotRegularFileError{}, "cannot open: not a regular file"});
    }
    *file = std::move(opened);
    return Status::Ok();
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static WindowsFileSystem file_system;
  return file_system;
}

// Windows has no access() for folders that tells the truth (a folder's
// read-only flag means nothing to it): a file is made in the folder and
// removed again, as the backup's copy would be.
Status CheckBackupPossible(const std::string& backup_path) {
  const std::string failed = "cannot make the backup " + backup_path;
  std::wstring backup;
  if (!WideFromUtf8(backup_path, &backup)) return Status::SystemFailure(failed, ENOENT);
  if (IsDirectory(backup)) return Status::SystemFailure(failed, EISDIR);
  // NTFS and FAT take names of at most 255 UTF-16 units.
  if (backup.size() - FolderPart(backup).size() > 255) {
    return Status::SystemFailure(failed, ENAMETOOLONG);
  }
  std::wstring probe;
  const HANDLE made = MakeTemporaryBeside(backup, &probe);
  if (made == INVALID_HANDLE_VALUE) return WindowsFailure(failed, ::GetLastError());
  ::CloseHandle(made);
  ::DeleteFileW(probe.c_str());
  return Status::Ok();
}

// stat's st_ino is always 0 on Windows: the file ID comes from the open
// file itself. No access is asked for (so a file being written by another
// program still answers), and a folder opens too.
std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  std::wstring wide_path;
  if (!WideFromUtf8(path, &wide_path)) return std::nullopt;
  const HANDLE handle =
      ::CreateFileW(wide_path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info);
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

}  // namespace s13pk

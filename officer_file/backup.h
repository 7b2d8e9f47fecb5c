// Backups as GNU tools make them (cp, mv and install with --backup): the
// file as it was before a change, under a name beside it, so that a batch
// mistake can be undone.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "officer_file/file_access.h"

namespace s13pk {

enum class BackupControl {
  kNone,      // no backup (none, off)
  kNumbered,  // FILE.~1~, FILE.~2~, ... (numbered, t)
  kExisting,  // numbered if FILE has numbered backups already, else simple (existing, nil)
  kSimple,    // FILE and the suffix, replacing an older one (simple, never)
};

// The control a word names, as coreutils reads --backup=CONTROL and
// VERSION_CONTROL: one of the words above or an abbreviation that names
// only one control ("num", "ex"). Nothing for any other word.
std::optional<BackupControl> ParseBackupControl(std::string_view word);

// The control of a bare --backup: VERSION_CONTROL's, "existing" when it is
// unset or empty. Nothing when it holds a word that names no control.
std::optional<BackupControl> DefaultBackupControl();

// The suffix of a simple backup, as coreutils takes it: given (--suffix)
// when there is one, else SIMPLE_BACKUP_SUFFIX's; "~" in place of an empty
// one, which would name the file itself, and of one with a folder
// separator, which would put the backup in another folder.
std::string BackupSuffix(const std::optional<std::string>& given);

// What --backup and --suffix ask for.
struct BackupRequest {
  BackupControl control = BackupControl::kNone;
  std::string suffix = "~";
};

// The numbered backups a run has found, by folder: each folder is listed
// once, however many of its files are backed up (a batch over thousands of
// files in one folder would otherwise list it once per file). A number
// known may be stale, as another program may have made a backup since:
// that is safe, as a numbered backup is only ever made under a name that
// does not exist yet (see MakeBackup). Safe to share between threads.
class BackupNumbers {
 public:
  // The highest N of the backups path.~N~ beside path, 0 when there is
  // none; a number too large to count is the largest there is.
  uint64_t Highest(const std::string& path);
  // Notes that path.~number~ exists now.
  void Taken(const std::string& path, uint64_t number);

 private:
  using Highests = std::map<std::string, uint64_t>;  // by file name
  std::mutex mutex_;
  std::map<std::string, Highests> folders_;  // by folder
};

// The name the backup of path gets now: empty for kNone; path and suffix
// for a simple one; path.~N~ for a numbered one, N one more than the
// highest number among the backups beside it. Errors (kFileAccess at
// FileStep::kBackup, system_error EOVERFLOW): the highest number is the
// largest there is, so the next would wrap to 0 and replace a backup.
Result<std::string> BackupPathFor(const std::string& path, const BackupRequest& request,
                                  BackupNumbers& numbers);

// Makes the backup of file (opened as path) that request asks for: names it
// now and copies the file to it. Call it under the file's exclusive lock,
// so that a backup made by a save that held the lock before is counted and
// the copy is what this save starts from. A simple backup replaces an older
// one; a numbered one is only made as a new name, never over another, and
// when another program took the number first, the next is tried. *made is
// the name made ("" for kNone). Errors as CopyTo's and BackupPathFor's.
Status MakeBackup(OpenFile& file, const std::string& path, const BackupRequest& request,
                  BackupNumbers& numbers, std::string* made);

// Whether a backup could be made at backup_path, checked before a batch
// writes its first file: refuses (kFileAccess, with the system's errno) a
// name that is a folder, a name longer than its folder allows and a folder
// that takes no new file. What cannot be foreseen (a disk that fills up
// meanwhile) is still reported when the backup is made.
Status CheckBackupPossible(const std::string& backup_path);

}  // namespace s13pk

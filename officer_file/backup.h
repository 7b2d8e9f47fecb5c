// Backups as GNU tools make them (cp, mv and install with --backup): the
// file as it was before a change, under a name beside it, so that a batch
// mistake can be undone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"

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

// The name the backup of path gets now: nothing for kNone; path and suffix
// for a simple one; path.~N~ for a numbered one, N one more than the
// highest number among the backups beside it.
std::optional<std::string> BackupPathFor(const std::string& path, BackupControl control,
                                         const std::string& suffix);

// Whether a backup could be made at backup_path, checked before a batch
// writes its first file: refuses (kFileAccess, with the system's errno) a
// name that is a folder and a folder that takes no new file. What cannot be
// foreseen (a disk that fills up meanwhile) is still reported when the
// backup is made.
Status CheckBackupPossible(const std::string& backup_path);

}  // namespace s13pk

// --backup[=CONTROL] and --suffix=SUFFIX of set and apply, read as GNU
// tools read them.
#pragma once

#include <optional>
#include <string>

#include "base/status.h"
#include "officer_file/backup.h"

namespace s13pk {

// word: what --backup was given ("" when not given, "true" when given
// bare, which takes VERSION_CONTROL's control); suffix: --suffix, which
// asks for backups too. Errors: kUsage for a word that names no control.
Result<BackupRequest> ChooseBackup(const std::string& word,
                                   const std::optional<std::string>& suffix);

}  // namespace s13pk

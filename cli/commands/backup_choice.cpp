#include "cli/commands/backup_choice.h"

#include <cstdlib>

#include "wording/messages.h"

namespace s13pk {

Result<BackupRequest> ChooseBackup(const std::string& word,
                                   const std::optional<std::string>& suffix) {
  BackupRequest choice;
  choice.suffix = BackupSuffix(suffix);
  if (word.empty() && !suffix) return choice;
  const bool bare = word.empty() || word == "true";
  const std::optional<BackupControl> control =
      bare ? DefaultBackupControl() : ParseBackupControl(word);
  if (!control) {
    const char* environment = std::getenv("VERSION_CONTROL");
    return Error{UsageError{},
                 Fill(Tr("invalid backup type {1}; the types are none, off, numbered, t, "
                         "existing, nil, simple, never"),
                      {"'" + (bare && environment ? std::string(environment) : word) + "'"})};
  }
  choice.control = *control;
  return choice;
}

}  // namespace s13pk

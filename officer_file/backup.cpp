#include "officer_file/backup.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace s13pk {
namespace {

constexpr std::array<std::pair<std::string_view, BackupControl>, 8> kControlWords = {{
    {"none", BackupControl::kNone},
    {"off", BackupControl::kNone},
    {"numbered", BackupControl::kNumbered},
    {"t", BackupControl::kNumbered},
    {"existing", BackupControl::kExisting},
    {"nil", BackupControl::kExisting},
    {"simple", BackupControl::kSimple},
    {"never", BackupControl::kSimple},
}};

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The highest N of the backups path.~N~ beside path, 0 when there is none.
unsigned long HighestBackupNumber(const std::string& path) {
  const std::filesystem::path file = PathOf(path);
  const std::string prefix = Utf8Of(file.filename()) + ".~";
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  unsigned long highest = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = Utf8Of(entry->path().filename());
    if (!name.starts_with(prefix) || !name.ends_with('~') || name.size() < prefix.size() + 2) {
      continue;
    }
    const std::string_view digits =
        std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - 1);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
    highest = std::max(highest, std::strtoul(std::string(digits).c_str(), nullptr, 10));
  }
  // A folder that may be entered but not listed hides its backups: the
  // numbers are then tried one by one, so that no earlier generation is
  // taken for free and replaced.
  if (error) {
    for (std::error_code probe;
         std::filesystem::exists(PathOf(path + ".~" + std::to_string(highest + 1) + "~"), probe);) {
      ++highest;
    }
  }
  return highest;
}

}  // namespace

std::optional<BackupControl> ParseBackupControl(std::string_view word) {
  if (word.empty()) return std::nullopt;
  std::optional<BackupControl> found;
  for (const auto& [name, control] : kControlWords) {
    if (name == word) return control;
    if (!name.starts_with(word)) continue;
    if (found && *found != control) return std::nullopt;  // ambiguous
    found = control;
  }
  return found;
}

std::optional<BackupControl> DefaultBackupControl() {
  const char* word = std::getenv("VERSION_CONTROL");
  if (!word || !*word) return BackupControl::kExisting;
  return ParseBackupControl(word);
}

std::string BackupSuffix(const std::optional<std::string>& given) {
  const char* environment = std::getenv("SIMPLE_BACKUP_SUFFIX");
  const std::string suffix = given ? *given : environment ? environment : "";
#ifdef _WIN32
  const bool names_a_folder = suffix.find_first_of("/\\") != std::string::npos;
#else
  const bool names_a_folder = suffix.find('/') != std::string::npos;
#endif
  return suffix.empty() || names_a_folder ? "~" : suffix;
}

std::optional<std::string> BackupPathFor(const std::string& path, BackupControl control,
                                         const std::string& suffix) {
  if (control == BackupControl::kNone) return std::nullopt;
  if (control == BackupControl::kSimple) return path + suffix;
  const unsigned long highest = HighestBackupNumber(path);
  if (control == BackupControl::kExisting && highest == 0) return path + suffix;
  return path + ".~" + std::to_string(highest + 1) + "~";
}

}  // namespace s13pk

/*
 * Chooses the name of a file's backup, simple or numbered, and copies the file to it.
 * BackupPathFor and MakeBackup both get the name from NameBackup, which asks BackupNumbers for the
 * highest number beside the file. MakeBackup then does the copy and notes in BackupNumbers each
 * number it makes or finds taken, so that the next name moves on. The map of listed folders is the
 * state kept between calls, under a mutex. Control words and suffixes are read by separate
 * functions that touch no files.
 */
#include "officer_file/backup.h"

#include <algorithm>
#include <array>
#include <cerrno>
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

// Goes through u8string because a path built from a plain std::string is read in the system's
// narrow encoding, which on Windows need not be UTF-8.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The number of a numbered backup's name for a file named file_name, or
// nothing when name is not one; digits beyond what fits count as the
// largest number.
std::optional<uint64_t> BackupNumberOf(std::string_view name, std::string_view file_name) {
  // The 4 is ".~", one digit and the closing "~", so "a.~~" is refused and the length taken below
  // is at least 1.
  if (!name.starts_with(file_name) || !name.substr(file_name.size()).starts_with(".~") ||
      !name.ends_with('~') || name.size() < file_name.size() + 4) {
    return std::nullopt;
  }
  // For "a.~12~" and "a" this starts at 3 and takes 6 - 1 - 3 = 2 characters: "12".
  const std::string_view digits =
      name.substr(file_name.size() + 2, name.size() - file_name.size() - 3);
  uint64_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, as the product could wrap. Once the number is UINT64_MAX the test
    // holds for every further digit, so it stays there.
    number = number > (UINT64_MAX - digit) / 10 ? UINT64_MAX : number * 10 + digit;
  }
  return number;
}

// The file name a numbered backup's name is for, or nothing when it is not
// one: "a.s13pk" of "a.s13pk.~12~".
std::optional<std::string_view> BackedUpName(std::string_view name) {
  if (name.size() < 4 || !name.ends_with('~')) return std::nullopt;
  // The search starts before the closing "~" and takes the last mark, so "a.~1~.~2~" is backup 2
  // of "a.~1~", not a backup of "a".
  const size_t mark = name.rfind(".~", name.size() - 2);
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  const std::string_view file_name = name.substr(0, mark);
  if (!BackupNumberOf(name, file_name)) return std::nullopt;
  return file_name;
}

// A bare file name has no parent path; "." gives the listing a folder to open and the map a key.
// Highest and Taken must both use this key, or a number noted would not be found again.
std::string FolderOf(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  return folder.empty() ? std::string(".") : Utf8Of(folder);
}

Error Exhausted(const std::string& path) {
  const std::string highest = path + ".~" + std::to_string(UINT64_MAX) + "~";
  FileAccessError exhausted;
  exhausted.system_error = EOVERFLOW;
  exhausted.step = FileStep::kBackup;
  exhausted.other_path = highest;
  return Error{std::move(exhausted), "cannot make the backup " + path +
                                         ".~N~: the numbered backups have reached the highest "
                                         "number there can be (" +
                                         highest + "); move them away or make a simple backup"};
}

// The number also tells which kind was chosen: kExisting can end as either, so callers test it and
// not the request's control. Numbered backups start at 1, which leaves 0 free for the others.
struct BackupName {
  std::string path;     // empty: no backup
  uint64_t number = 0;  // of a numbered one, else 0
};

Result<BackupName> NameBackup(const std::string& path, const BackupRequest& request,
                              BackupNumbers& numbers) {
  // These two controls return before the numbers are asked for, so they cost no folder listing.
  if (request.control == BackupControl::kNone) return BackupName{};
  if (request.control == BackupControl::kSimple) return BackupName{path + request.suffix, 0};
  const uint64_t highest = numbers.Highest(path);
  if (request.control == BackupControl::kExisting && highest == 0) {
    return BackupName{path + request.suffix, 0};
  }
  // Checked before the addition below, which would wrap to 0.
  if (highest == UINT64_MAX) return Exhausted(path);
  return BackupName{path + ".~" + std::to_string(highest + 1) + "~", highest + 1};
}

}  // namespace

uint64_t BackupNumbers::Highest(const std::string& path) {
  const std::filesystem::path file = PathOf(path);
  const std::string name = Utf8Of(file.filename());
  const std::string folder = FolderOf(file);
  // Held through the listing too, so that threads asking for the same folder wait for one listing
  // and do not each make their own.
  const std::lock_guard lock(mutex_);
  auto listed = folders_.find(folder);
  if (listed == folders_.end()) {
    Highests highests;
    std::error_code error;
    // The error_code forms report a failure in error and do not throw; the loop then ends, and
    // what was gathered so far is dropped below, since a partial map would give numbers that are
    // too low.
    for (std::filesystem::directory_iterator entry(PathOf(folder), error), end;
         !error && entry != end; entry.increment(error)) {
      const std::string entry_name = Utf8Of(entry->path().filename());
      if (const std::optional<std::string_view> of = BackedUpName(entry_name)) {
        uint64_t& highest = highests[std::string(*of)];
        // The second parse cannot be empty, as BackedUpName has already made it with the same two
        // names.
        highest = std::max(highest, *BackupNumberOf(entry_name, *of));
      }
    }
    // A folder that may be entered but not listed hides its backups: the
    // numbers are then tried one by one, each time, so that no earlier
    // generation is taken for free.
    if (error) {
      uint64_t highest = 0;
      for (std::error_code probe;
           highest < UINT64_MAX &&
           std::filesystem::exists(PathOf(path + ".~" + std::to_string(highest + 1) + "~"),
                                   probe);) {
        ++highest;
      }
      // Nothing is stored in folders_ here, so Taken has no entry to update and the next call
      // tries the listing again.
      return highest;
    }
    listed = folders_.emplace(folder, std::move(highests)).first;
  }
  const auto found = listed->second.find(name);
  return found == listed->second.end() ? 0 : found->second;
}

void BackupNumbers::Taken(const std::string& path, uint64_t number) {
  const std::filesystem::path file = PathOf(path);
  const std::lock_guard lock(mutex_);
  const auto listed = folders_.find(FolderOf(file));
  if (listed == folders_.end()) return;  // listed afresh when next asked
  uint64_t& highest = listed->second[Utf8Of(file.filename())];
  // The larger number is kept because threads may report theirs out of order.
  highest = std::max(highest, number);
}

std::optional<BackupControl> ParseBackupControl(std::string_view word) {
  if (word.empty()) return std::nullopt;
  std::optional<BackupControl> found;
  for (const auto& [name, control] : kControlWords) {
    if (name == word) return control;
    if (!name.starts_with(word)) continue;
    // "n" begins "none" and then "numbered", which differ, so it names nothing; "ni" begins only
    // "nil" and gives kExisting.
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
  // A given suffix wins even when it is empty: it then becomes "~" below, and the environment is
  // not consulted.
  const std::string suffix = given ? *given : environment ? environment : "";
#ifdef _WIN32
  const bool names_a_folder = suffix.find_first_of("/\\") != std::string::npos;
#else
  const bool names_a_folder = suffix.find('/') != std::string::npos;
#endif
  return suffix.empty() || names_a_folder ? "~" : suffix;
}

// Reserves nothing: if the number is taken before MakeBackup runs, the backup made has a later
// name than the one returned here.
Result<std::string> BackupPathFor(const std::string& path, const BackupRequest& request,
                                  BackupNumbers& numbers) {
  Result<BackupName> name = NameBackup(path, request, numbers);
  if (!name.ok()) return name.error();
  return std::move(name.value().path);
}

Status MakeBackup(OpenFile& file, const std::string& path, const BackupRequest& request,
                  BackupNumbers& numbers, std::string* made) {
  // Cleared first, so that a failure or kNone leaves no name from an earlier call.
  made->clear();
  // Each try that finds its number taken notes it, so the next takes the
  // one after; bounded, so that a folder filling with backups as fast as
  // they are tried cannot hold the save forever.
  constexpr int kTries = 1000;
  for (int tries = 0; tries < kTries; ++tries) {
    // Named anew on each try: with 3 the highest known and .~4~ made meanwhile by another program,
    // the copy fails with EEXIST, 4 is noted, and this gives .~5~.
    const Result<BackupName> name = NameBackup(path, request, numbers);
    if (!name.ok()) return Status::Failure(name.error());
    const BackupName& backup = name.value();
    if (backup.path.empty()) return Status::Ok();
    const bool numbered = backup.number != 0;
    const Status copied =
        file.CopyTo(backup.path, numbered ? BackupPlacement::kNewName : BackupPlacement::kReplace);
    if (copied.ok()) {
      if (numbered) numbers.Taken(path, backup.number);
      *made = backup.path;
      return copied;
    }
    const FileAccessError* access = copied.error().GetIf<FileAccessError>();
    // Only a numbered name that already exists is worth another try; any other failure would meet
    // the next number as well.
    if (!numbered || !access || access->system_error != EEXIST) {
      Error error = copied.error();
      if (FileAccessError* at_backup = error.GetIf<FileAccessError>()) {
        // The copy's error is marked as the backup's, so that the caller can tell which step
        // failed and which path it concerned.
        at_backup->step = FileStep::kBackup;
        at_backup->other_path = backup.path;
      }
      return Status::Failure(std::move(error));
    }
    numbers.Taken(path, backup.number);
  }
  // Reached when every try found its number taken. No single name is to blame, so the error
  // carries the pattern with a literal N.
  Error error = Status::SystemFailure("cannot make the backup " + path + ".~N~", EEXIST).error();
  FileAccessError& at_backup = error.Get<FileAccessError>();
  at_backup.step = FileStep::kBackup;
  at_backup.other_path = path + ".~N~";
  return Status::Failure(std::move(error));
}

}  // namespace s13pk

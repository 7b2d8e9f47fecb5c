// The failures of the core (codec and officer file) and of the command
// line, one type per kind, each carrying the facts a caller needs to word it
// in its own language. Every Error carries an English reason too, for
// messages and logs, never to be parsed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/field_id.h"

namespace s13pk {

struct Error;

// What another program that ignores the lock did to the file while a save
// wrote it: the saved texts then did not reach the file the user meant.
enum class Disturbance {
  kNone,
  kRemoved,    // the path names no file any more (removed or renamed away)
  kReplaced,   // the path names another file now
  kResized,    // the file's size changed
  kRewritten,  // the file no longer holds what was written, or was cut short
};

// The step of a file's use that failed: what a message says could not be
// done.
enum class FileStep {
  kUnknown,  // not said: a failure outside the officer file's own steps
  kOpen,
  kLock,
  kRead,
  kBackup,  // copying the file to the backup's path
  kWrite,
  kSync,    // pushing the written bytes to the disk
  kVerify,  // checking, after the writes, that the file holds them
  kClose,
};

// Why a file is not an officer file.
enum class NotOfficerCause {
  kNoSignature,  // its first ten bytes are not "SAN13ENTRY"
  kTooShort,     // it ends before the last of the fields
  kEmpty,        // it has no bytes at all (a download or copy that failed)
};

// Positions first..last (1-based, inclusive) of the file.
struct PositionRange {
  size_t first = 0;
  size_t last = 0;
  friend bool operator==(const PositionRange&, const PositionRange&) = default;
};

// A character a text holds that Big5 cannot store, as a refusal names it.
struct UnstorableCharacter {
  std::string character;  // as given
  char32_t code_point = 0;
  // A character Big5 stores that could be typed in its place (阪 for 坂, 俊
  // for 儁), or empty when there is none: offered to the user, never put in
  // on their behalf.
  std::string stand_in;
  friend bool operator==(const UnstorableCharacter&, const UnstorableCharacter&) = default;
};

// Cannot open, lock, read, write, sync or close the file, or another
// program disturbed it during a save.
struct FileAccessError {
  // The errno behind the failure when the system gave one, else 0: lets a
  // window word the reason in the user's language.
  int system_error = 0;
  // The Windows error code (GetLastError's) on Windows, else 0: Windows
  // words it in the user's language, where the C runtime has no text for
  // some of the errno values it stands for.
  uint32_t windows_error = 0;
  // The step that failed, where the officer file code knows it.
  FileStep step = FileStep::kUnknown;
  // The file the failure concerns when it is not the one the caller named:
  // the backup's path at FileStep::kBackup. Else empty.
  std::string other_path;
  // The system said a write was done but took no byte of it, and gave no
  // error code to say why.
  bool write_took_nothing = false;

  // What a failed save did to the file. While it wrote: the positions
  // already written, in the order written (empty: no byte of the file was
  // changed).
  std::optional<std::vector<PositionRange>> written_before_failure;
  // After every byte was written (syncing, checking the file, closing): the
  // file was changed all the same.
  bool all_written = false;
  // Syncing or closing after every byte was written: the saved texts may
  // not all have reached the disk.
  bool maybe_not_on_disk = false;
  // After the save made the file's backup: the backup's name, which holds
  // the file as it was.
  std::string backup_made;

  // After a save's writes: what another program did to the file meanwhile;
  // for kResized, its size when locked and after the writes.
  Disturbance disturbance = Disturbance::kNone;
  uint64_t size_when_locked = 0;
  uint64_t size_after_writes = 0;
};

// The path names a device, a pipe or a socket, not a file.
struct NotRegularFileError {};

// No "SAN13ENTRY" signature, or too short to hold the fields.
struct NotOfficerFileError {
  NotOfficerCause cause = NotOfficerCause::kNoSignature;
};

// What every refusal of a text carries.
struct TextRefusal {
  // The refused field; none for a text that is no field's (a line of the
  // command line's input).
  std::optional<FieldId> field;
  // A save's refusal of one field's text: the refusals of the fields after
  // it, in field order, so that every refused text is reported at once.
  std::vector<Error> further_refusals;
};

// A text's Big5 form is longer than its field holds.
struct TextTooLongError : TextRefusal {
  // The text's Big5 bytes, or 0 when it was refused as soon as it had more
  // characters than the field holds bytes.
  size_t byte_count = 0;
};

// A text holds characters with no complete Big5 code.
struct UnencodableError : TextRefusal {
  // As given, each once, in order.
  std::vector<UnstorableCharacter> characters;
};

// A text is not valid UTF-8, or holds a NUL.
struct InvalidTextError : TextRefusal {
  // The byte offset of the first bad byte in the given text.
  size_t byte_offset = 0;
};

// Fields the user changed were also changed on disk since the read.
struct ConflictError {
  // The changed fields whose bytes on disk differ from the read.
  std::vector<FieldId> fields;
};

// The simplified/traditional dictionaries cannot be loaded.
struct NoMappingError {};

// The command line: a request or an edit line that is not well formed.
struct UsageError {};

// The kinds, in the order of ErrorFacts' alternatives: for a switch over
// every kind.
enum class ErrorKind {
  kFileAccess,
  kNotRegularFile,
  kNotOfficerFile,
  kTextTooLong,
  kUnencodable,
  kInvalidText,
  kConflict,
  kNoMapping,
  kUsage,
};

using ErrorFacts =
    std::variant<FileAccessError, NotRegularFileError, NotOfficerFileError, TextTooLongError,
                 UnencodableError, InvalidTextError, ConflictError, NoMappingError, UsageError>;

struct Error {
  Error(ErrorFacts error_facts, std::string why)
      : facts(std::move(error_facts)), reason(std::move(why)) {}

  ErrorKind kind() const { return static_cast<ErrorKind>(facts.index()); }
  // The facts of kind Facts. Get requires that the error is of that kind;
  // GetIf is null when it is not.
  template <typename Facts>
  const Facts& Get() const {
    return std::get<Facts>(facts);
  }
  template <typename Facts>
  Facts& Get() {
    return std::get<Facts>(facts);
  }
  template <typename Facts>
  const Facts* GetIf() const {
    return std::get_if<Facts>(&facts);
  }
  template <typename Facts>
  Facts* GetIf() {
    return std::get_if<Facts>(&facts);
  }
  // What a refusal of a text carries; null for the other kinds.
  const TextRefusal* Refusal() const {
    return std::visit(
        [](const auto& of_kind) -> const TextRefusal* {
          if constexpr (std::is_base_of_v<TextRefusal, std::decay_t<decltype(of_kind)>>) {
            return &of_kind;
          } else {
            return nullptr;
          }
        },
        facts);
  }
  TextRefusal* Refusal() { return const_cast<TextRefusal*>(std::as_const(*this).Refusal()); }

  ErrorFacts facts;
  // What failed and why, in English, fit for a message or a log line.
  std::string reason;
};

namespace error_detail {
template <ErrorKind kind, typename Facts>
constexpr bool kKindNames =
    std::is_same_v<std::variant_alternative_t<static_cast<size_t>(kind), ErrorFacts>, Facts>;
}  // namespace error_detail

static_assert(error_detail::kKindNames<ErrorKind::kFileAccess, FileAccessError> &&
              error_detail::kKindNames<ErrorKind::kNotRegularFile, NotRegularFileError> &&
              error_detail::kKindNames<ErrorKind::kNotOfficerFile, NotOfficerFileError> &&
              error_detail::kKindNames<ErrorKind::kTextTooLong, TextTooLongError> &&
              error_detail::kKindNames<ErrorKind::kUnencodable, UnencodableError> &&
              error_detail::kKindNames<ErrorKind::kInvalidText, InvalidTextError> &&
              error_detail::kKindNames<ErrorKind::kConflict, ConflictError> &&
              error_detail::kKindNames<ErrorKind::kNoMapping, NoMappingError> &&
              error_detail::kKindNames<ErrorKind::kUsage, UsageError> &&
              std::variant_size_v<ErrorFacts> == 9);

}  // namespace s13pk

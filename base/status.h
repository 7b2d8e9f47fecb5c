// The one error shape of the core (codec and officer file) and of the
// command line: every step that can fail returns a Status (success or an
// Error) or a Result<T> (a value or an Error), and nothing throws across the
// core's boundary. An Error carries what a caller needs to word it in its own
// language; its reason is English for messages and logs, never to be parsed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/field_id.h"

namespace s13pk {

enum class ErrorKind {
  kFileAccess,      // cannot open, lock, read, write, sync or close the file
  kNotRegularFile,  // the path names a device, a pipe or a socket, not a file
  kNotOfficerFile,  // no "SAN13ENTRY" signature, or too short to hold the fields
  kTextTooLong,     // a text's Big5 form is longer than its field holds
  kUnencodable,     // a text holds characters with no complete Big5 code
  kInvalidText,     // a text is not valid UTF-8, or holds a NUL
  kConflict,        // a field the user changed was also changed on disk since the read
  kNoMapping,       // the simplified/traditional dictionaries cannot be loaded
  kUsage,           // the command line: a request or an edit line that is not well formed
};

// What a program that ignores the lock did to the file while a save wrote
// it: the saved texts then did not reach the file the user meant.
enum class Disturbance {
  kNone,
  kRemoved,    // the path names no file any more (removed or renamed away)
  kReplaced,   // the path names another file now
  kResized,    // the file's size changed
  kRewritten,  // the file no longer holds what was written, or was cut short
};

// The step of a file's use that failed, for a kFileAccess: what a message
// says could not be done.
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

struct Error {
  Error() = default;
  explicit Error(ErrorKind error_kind, std::string why = {})
      : kind(error_kind), reason(std::move(why)) {}

  ErrorKind kind = ErrorKind::kFileAccess;
  // What failed and why, in English, fit for a message or a log line.
  std::string reason;
  // The errno behind a kFileAccess when the system gave one, else 0: lets a
  // window word the reason in the user's language.
  int system_error = 0;
  // The Windows error code (GetLastError's) behind a kFileAccess on
  // Windows, else 0: Windows words it in the user's language, where the C
  // runtime has no text for some of the errno values it stands for.
  uint32_t windows_error = 0;
  // The refused field of kTextTooLong, kUnencodable and kInvalidText.
  std::optional<FieldId> field;
  // kUnencodable: the characters, as given, each once, in order.
  std::vector<UnstorableCharacter> characters;
  // kInvalidText: the byte offset of the first bad byte in the given text.
  size_t byte_offset = 0;
  // kFileAccess: the step that failed, where the officer file code knows it.
  FileStep step = FileStep::kUnknown;
  // kFileAccess: the file the failure concerns when it is not the one the
  // caller named: the backup's path at FileStep::kBackup. Else empty.
  std::string other_path;
  // kNotOfficerFile: why not.
  NotOfficerCause not_officer = NotOfficerCause::kNoSignature;
  // kTextTooLong: the text's Big5 bytes, or 0 when it was refused as soon as
  // it had more characters than the field holds bytes.
  size_t byte_count = 0;
  // kConflict: the changed fields whose bytes on disk differ from the read.
  std::vector<FieldId> conflicts;
  // A save's refusal of one field's text: the refusals of the fields after
  // it, in field order, so that every refused text is reported at once.
  std::vector<Error> further_refusals;
  // A kFileAccess while a save wrote: the positions already written, in the
  // order written (empty: no byte of the file was changed).
  std::optional<std::vector<PositionRange>> written_before_failure;
  // A kFileAccess syncing or closing after every byte was written: the saved
  // texts may not all have reached the disk.
  bool maybe_not_on_disk = false;
  // A kFileAccess after every byte of a save was written (syncing, checking
  // the file, closing): the file was changed all the same.
  bool all_written = false;
  // A save's failure after it made the file's backup: the backup's name,
  // which holds the file as it was.
  std::string backup_made;
  // A kFileAccess writing: the system said the write was done but took no
  // byte of it, and gave no error code to say why.
  bool write_took_nothing = false;
  // A kFileAccess after a save's writes: what another program did to the
  // file meanwhile.
  Disturbance disturbance = Disturbance::kNone;
  // Disturbance::kResized: the file's size when locked, and after the writes.
  uint64_t size_when_locked = 0;
  uint64_t size_after_writes = 0;
};

class [[nodiscard]] Status {
 public:
  static Status Ok() { return Status(); }
  static Status Failure(Error error) { return Status(std::move(error)); }
  // A kFileAccess failure: "what: <system reason>".
  static Status SystemFailure(const std::string& what, int system_error) {
    Error error{ErrorKind::kFileAccess, what + ": " + std::strerror(system_error)};
    error.system_error = system_error;
    return Failure(std::move(error));
  }
  // A kFileAccess failure after a save's writes: what another program did
  // to the file meanwhile (for kResized, its sizes before and after).
  static Status Disturbed(Disturbance disturbance, std::string reason,
                          uint64_t size_when_locked = 0, uint64_t size_after_writes = 0) {
    Error error{ErrorKind::kFileAccess, std::move(reason)};
    error.disturbance = disturbance;
    error.size_when_locked = size_when_locked;
    error.size_after_writes = size_after_writes;
    return Failure(std::move(error));
  }
  // A kFileAccess failure with a reason of our own.
  static Status Failure(std::string reason) {
    return Failure(Error{ErrorKind::kFileAccess, std::move(reason)});
  }

  bool ok() const { return !error_; }
  // Requires !ok().
  const Error& error() const { return *error_; }
  // Empty when ok().
  const std::string& reason() const {
    static const std::string none;
    return error_ ? error_->reason : none;
  }

 private:
  Status() = default;
  explicit Status(Error error) : error_(std::move(error)) {}

  std::optional<Error> error_;
};

// A value, or the Error that kept it from being made.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : outcome_(std::move(value)) {}             // NOLINT: implicit by design
  Result(Error error) : outcome_(std::move(error)) {}         // NOLINT
  Result(const Status& failed) : outcome_(failed.error()) {}  // NOLINT: requires !failed.ok()

  bool ok() const { return std::holds_alternative<T>(outcome_); }
  // Require ok().
  const T& value() const& { return std::get<T>(outcome_); }
  T& value() & { return std::get<T>(outcome_); }
  T&& value() && { return std::get<T>(std::move(outcome_)); }
  // Require !ok().
  const Error& error() const { return std::get<Error>(outcome_); }

 private:
  std::variant<T, Error> outcome_;
};

}  // namespace s13pk

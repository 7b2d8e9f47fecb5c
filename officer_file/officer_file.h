// Reading the four texts of an officer file and writing them back in place.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "officer_file/field_layout.h"
#include "officer_file/file_access.h"

namespace s13pk {

// The four texts, as display text (UTF-8, simplified characters; biography
// line breaks as carriage return and line feed).
struct OfficerTexts {
  std::string surname;
  std::string given_name;
  std::string courtesy_name;
  std::string biography;

  const std::string& Text(FieldId field) const;
  std::string& Text(FieldId field);
  friend bool operator==(const OfficerTexts&, const OfficerTexts&) = default;
};

// The file is readable but is not an officer file: its first ten bytes are
// not "SAN13ENTRY", or it is too short to hold the fields.
struct Rejected {
  std::string reason;
};

// The file could not be opened or read; reason is the system's.
struct ReadFailure {
  std::string reason;
};

using ReadOutcome = std::variant<Rejected, OfficerTexts, ReadFailure>;

// Reads the officer file at path. Fills fields.SignatureBytes always, and
// NameBytes and BiographyBytes only when the outcome is OfficerTexts.
// Opens read-only and never creates, waits on or changes anything.
// Requires InitFieldPositions(fields).
ReadOutcome ReadOfficerFile(OfficerFields& fields, const std::string& path,
                            FileSystem& file_system = SystemFileSystem());

struct WriteOptions {
  // Sync the written bytes to the disk before reporting success.
  bool sync = true;
};

enum class WriteError {
  kNone,
  kFileAccess,      // cannot open, read, write, sync or close; reason says which
  kNotOfficerFile,  // the file is no longer an officer file of full length
  kTextTooLong,     // a text's Big5 form is longer than its field allows
  kUnencodable,     // a text holds characters with no Big5 form
  kNoMapping,       // the simplified/traditional dictionaries cannot be loaded
};

struct WriteResult {
  WriteError error = WriteError::kNone;
  std::string reason;
  FieldId field = FieldId::kSurname;    // the refused field, for the two text errors
  std::vector<std::string> characters;  // the characters Big5 lacks, for kUnencodable

  bool ok() const { return error == WriteError::kNone; }
};

// Writes the four texts into the officer file at path, in place: the 15 name
// bytes and 501 biography bytes, nothing else. Characters left as the last
// read showed them keep their bytes. Refuses, writing nothing, a file that is
// not (or no longer) an officer file of at least 576 bytes, a text that does
// not fit its field and a text with characters Big5 lacks. Never creates or
// lengthens a file. Success is reported only once the bytes are written (and
// synced, unless options say otherwise). Requires InitFieldPositions(fields).
WriteResult WriteOfficerFile(const OfficerFields& fields, const std::string& path,
                             const OfficerTexts& texts, const WriteOptions& options = {},
                             FileSystem& file_system = SystemFileSystem());

}  // namespace s13pk

// Reading the four texts of an officer file and saving edits back in place.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "base/status.h"
#include "officer_file/field_layout.h"
#include "officer_file/file_access.h"

namespace s13pk {

// How texts are shown and typed: mapped to simplified characters (the
// default), or in the file's own traditional characters, unmapped.
enum class TextView { kSimplified, kTraditional };

// The four texts as display text (UTF-8; biography line breaks as carriage
// return and line feed).
struct OfficerTexts {
  std::string surname;
  std::string given_name;
  std::string courtesy_name;
  std::string biography;

  const std::string& Text(FieldId field) const;
  std::string& Text(FieldId field);
  friend bool operator==(const OfficerTexts&, const OfficerTexts&) = default;
};

// Reads the officer file at path and returns its four texts in view.
// Fills fields.SignatureBytes always, and NameBytes and BiographyBytes only
// on success: they are then the bytes of this read, which a later save
// compares the file with. Opens read-only and takes a shared lock, so it
// waits (five seconds at most) while a save holds the file; never creates or
// changes anything. Errors: kFileAccess, kNotRegularFile, kNotOfficerFile
// (also for a file shorter than the 576 bytes that hold the fields),
// kNoMapping.
// Requires InitFieldPositions(fields).
Result<OfficerTexts> ReadOfficerFile(OfficerFields& fields, const std::string& path,
                                     TextView view = TextView::kSimplified,
                                     FileSystem& file_system = SystemFileSystem());

// The text of one field as the read buffers show it in view.
std::string RecordedText(const OfficerFields& fields, FieldId field, TextView view);

// The texts a save writes, indexed by FieldId; a field without a text is not
// written at all.
using FieldEdits = PerField<std::optional<std::string>>;

// The fields whose text differs from what the read buffers show in view (a
// biography's carriage returns aside: no save stores them).
FieldEdits EditedFields(const OfficerFields& fields, const OfficerTexts& texts, TextView view);

struct SaveOptions {
  TextView view = TextView::kSimplified;
  // Sync the written bytes to the disk before reporting success.
  bool sync = true;
  // Do everything but write: lock, check and encode.
  bool dry_run = false;
  // Per field: write it even if its bytes on disk changed since the read.
  PerField<bool> overwrite_changes_on_disk{};
};

struct SaveSummary {
  // Per field: whether its bytes were (or, in a dry run, would be) written.
  PerField<bool> written{};
};

// Saves edits into the officer file at path, in place.
//
// The file is opened once and locked exclusively for the whole save
// (another s13pk save of the same file waits, a few seconds at most); the
// fields are read, encoded and written on that one descriptor, synced, and
// the lock released.
//
// An edit is encoded against a base: the read buffers of fields when fields
// is given (the read the user edited), else the bytes read under the lock. A field
// whose text equals what its base shows (a biography's carriage returns
// aside) is not written: none of its bytes change. A written field gets its Big5 bytes, the
// terminator and zeros to the field's end. Each character the edit kept keeps its bytes unless the
// edit changes how its neighbours convert it (see EncodeFieldText).
//
// With fields, a written field whose bytes on disk are no longer those its
// read buffer holds is a kConflict (listing every such field) and nothing is
// written, unless options allow overwriting that field. On success the
// read buffers of the written fields hold the bytes written.
//
// Refuses, writing nothing: a file that is not (or no longer) an officer
// file of at least 576 bytes (kNotOfficerFile), a text that is not UTF-8 or
// holds a NUL (kInvalidText), a character without a complete Big5 code
// (kUnencodable), a text longer than its field (kTextTooLong). Never creates
// or lengthens a file. A failure while writing gives the positions already
// written (written_before_failure), one while syncing or closing says the
// bytes may not have reached the disk (maybe_not_on_disk). Success is reported only once the bytes
// are written and synced. Requires InitFieldPositions on fields, if given.
Result<SaveSummary> SaveOfficerFile(const std::string& path, const FieldEdits& edits,
                                    OfficerFields* fields, const SaveOptions& options = {},
                                    FileSystem& file_system = SystemFileSystem());

}  // namespace s13pk

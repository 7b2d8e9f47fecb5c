// Reading the four texts of an officer file and saving edits back in place.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "officer_file/backup.h"
#include "officer_file/field_layout.h"
#include "officer_file/file_access.h"

namespace s13pk {

// How texts are shown and typed: mapped to simplified characters (the
// default), or in the file's own traditional characters, unmapped.
enum class TextView { kSimplified, kTraditional };

// The texts of a file as display text (UTF-8; biography line breaks as
// carriage return and line feed), one per row of kFieldTable.
struct OfficerTexts {
  PerField<std::string> texts;  // indexed by FieldIndex

  const std::string& Text(FieldId field) const { return texts[FieldIndex(field)]; }
  std::string& Text(FieldId field) { return texts[FieldIndex(field)]; }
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
  // Per field: the view its edit was typed in, where that is not view (a
  // window that keeps each text as it was typed, across switches of view).
  PerField<std::optional<TextView>> typed_in{};
  // Sync the written bytes to the disk before reporting success.
  bool sync = true;
  // Do everything but write: lock, check and encode.
  bool dry_run = false;
  // Per field: write it even if its bytes on disk changed since the read.
  PerField<bool> overwrite_changes_on_disk{};
  // An empty text clears a field even where its bytes show as nothing
  // (bytes Big5 cannot decode), for a command line, where an empty text is
  // given on purpose; a window saving the texts it read leaves such bytes.
  bool empty_text_clears = false;
  // When the save writes: first, under the lock, the whole file is copied
  // to the backup this asks for, named then (see MakeBackup).
  BackupRequest backup{};
  // The numbered backups found so far, shared by the saves of a batch so
  // that a folder is listed once; a save without them lists the folder.
  BackupNumbers* backup_numbers = nullptr;
};

struct SaveSummary {
  // Per field: whether its bytes were (or, in a dry run, would be) written.
  PerField<bool> written{};
  // The backup made before writing, or empty.
  std::string backup_made;
};

// What a save writes: for each field it changes, all of the field's bytes
// (text, terminator, zeros to the field's end); nothing for the others.
using PlannedBytes = PerField<std::optional<std::vector<uint8_t>>>;

// Encodes edits against the read buffers of fields as SaveOfficerFile does,
// touching no file, so that a batch can check edit after edit on one file,
// each against the result of the one before. A field whose text equals what
// its buffer shows (a biography's carriage returns aside), or that would
// get the bytes it has, is left out (but see empty_text_clears). Every
// field is checked: the first refusal is the error,
// the others are in its further_refusals. Errors: kNoMapping, kInvalidText,
// kUnencodable, kTextTooLong.
Result<PlannedBytes> PlanSave(const OfficerFields& fields, const FieldEdits& edits,
                              const SaveOptions& options = {});

// Makes the read buffers hold what the file holds once planned is written.
void TakePlannedBytes(OfficerFields& fields, const PlannedBytes& planned);

// Saves edits into the officer file at path, in place.
//
// The file is opened once and locked exclusively for the whole save
// (another s13pk save of the same file waits, a few seconds at most); the
// fields are read, encoded and written on that one descriptor, synced, and
// the lock released. Where the file may not be opened for writing, it is
// read under a shared lock instead, and a save that has nothing to write
// succeeds; one that has fails as the open for writing failed.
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
// written, unless options allow overwriting that field. On success (a dry
// run aside) the read buffers follow the file: the written fields' hold the
// bytes written, the other fields' the bytes read under the lock.
//
// After writing, a save checks that the path still names the
// file it wrote and that the file holds what was written, so that another
// program that ignored the lock and replaced or cut the file is reported
// (kFileAccess) rather than a success.
//
// Refuses, writing nothing: a file that is not (or no longer) an officer
// file of at least 576 bytes (kNotOfficerFile), a text that is not UTF-8 or
// holds a NUL (kInvalidText), a character without a complete Big5 code
// (kUnencodable), a text longer than its field (kTextTooLong); every refused
// field is reported, as PlanSave reports them. Never creates
// or lengthens a file. A failure while writing gives the positions already
// written (written_before_failure), one after every byte was written
// (syncing, checking, closing) says so (all_written), and one after the
// backup was made names it (backup_made). Success is reported only once the bytes
// are written and synced. Requires InitFieldPositions on fields, if given.
Result<SaveSummary> SaveOfficerFile(const std::string& path, const FieldEdits& edits,
                                    OfficerFields* fields, const SaveOptions& options = {},
                                    FileSystem& file_system = SystemFileSystem());

}  // namespace s13pk

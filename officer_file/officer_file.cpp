#include "officer_file/officer_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "officer_file/field_text.h"
#include "text_codec/asc2hex.h"
#include "text_codec/chinese_mapping.h"

namespace s13pk {
namespace {

// The first 576 bytes hold every field; one read of them is all a read or a
// save needs, however large the file is.
struct Head {
  std::array<uint8_t, kMinimumFileSize> bytes{};
  size_t length = 0;

  uint8_t At(int16_t position) const { return bytes[static_cast<size_t>(position - 1)]; }
};

// The status, a failure to use the file marked with the step it failed at,
// so that a message can say what could not be done in any language.
Status AtStep(FileStep step, Status status, const std::string& other_path = {}) {
  const FileAccessError* access = status.ok() ? nullptr : status.error().GetIf<FileAccessError>();
  if (!access || access->step != FileStep::kUnknown) return status;
  Error error = status.error();
  FileAccessError& at_step = error.Get<FileAccessError>();
  at_step.step = step;
  at_step.other_path = other_path;
  return Status::Failure(std::move(error));
}

Status ReadHead(OpenFile& file, Head* head) {
  return AtStep(FileStep::kRead, file.ReadAt(0, head->bytes, &head->length));
}

// Fills SignatureBytes (zero where the file ends early, so no earlier read's
// bytes can count) and compares them, through the hex text, with the
// signature. The signature is ASCII, which no character mapping changes, so
// it is decoded without one: a read need not load a dictionary for it.
bool CheckSignature(std::array<uint8_t, kSignatureLength>& signature_bytes,
                    const OfficerFields& fields, const Head& head) {
  for (size_t k = 0; k < kSignatureLength; ++k) {
    const int16_t position = fields.SignaturePositions[k];
    signature_bytes[k] = static_cast<size_t>(position) <= head.length ? head.At(position) : 0;
  }
  return HexToTraditional(BytesToHex(signature_bytes)) == kSignature;
}

Status CheckOfficerFile(std::array<uint8_t, kSignatureLength>& signature_bytes,
                        const OfficerFields& fields, const Head& head) {
  if (head.length == 0) {
    // Said as such: "not SAN13ENTRY" would send the user looking for bytes
    // that are not there.
    return Status::Failure(
        Error{NotOfficerFileError{NotOfficerCause::kEmpty}, "the file is empty"});
  }
  if (!CheckSignature(signature_bytes, fields, head)) {
    return Status::Failure(Error{NotOfficerFileError{NotOfficerCause::kNoSignature},
                                 "its first ten bytes are not SAN13ENTRY"});
  }
  if (head.length < kMinimumFileSize) {
    return Status::Failure(
        Error{NotOfficerFileError{NotOfficerCause::kTooShort},
              "it is shorter than " + std::to_string(kMinimumFileSize) + " bytes"});
  }
  return Status::Ok();
}

// The field's bytes in the file head, at the positions the tables give.
std::vector<uint8_t> HeadFieldBytes(const OfficerFields& fields, const Head& head, FieldId field) {
  std::vector<uint8_t> bytes;
  for (const int16_t position : FieldPositions(fields, field)) bytes.push_back(head.At(position));
  return bytes;
}

void FillReadBuffers(OfficerFields& fields, const Head& head) {
  for (size_t k = 0; k < fields.NameBytes.size(); ++k) {
    fields.NameBytes[k] = head.At(fields.NamePositions[k]);
  }
  // The biography is read up to and including its terminator only.
  for (size_t k = 0; k < fields.BiographyBytes.size(); ++k) {
    fields.BiographyBytes[k] = head.At(fields.BiographyPositions[k]);
    if (fields.BiographyBytes[k] == 0) break;
  }
}

// The mappings a view needs to show and to encode texts.
Status LoadMappings(TextView view, bool for_saving) {
  if (view == TextView::kTraditional) return Status::Ok();
  std::vector<Mapping> needed = {Mapping::kToSimplified};
  if (for_saving) {
    needed.push_back(Mapping::kToTraditional);
    needed.push_back(Mapping::kToTraditionalSurname);
  }
  for (const Mapping mapping : needed) {
    if (Status loaded = LoadMapping(mapping); !loaded.ok()) return loaded;
  }
  return Status::Ok();
}

// The field's full bytes, as the hex text of the save path puts them into a
// zero-filled buffer of the field's size: text, terminator, zeros.
std::vector<uint8_t> FieldBuffer(FieldId field, const std::vector<uint8_t>& text_bytes) {
  std::string hex;
  for (const uint8_t byte : text_bytes) hex += "&H" + BytesToHex({&byte, 1});
  std::vector<uint8_t> buffer(Field(field).size, 0);
  HexToBytes(hex, buffer);
  return buffer;
}

struct Run {
  uint64_t offset;
  std::vector<uint8_t> bytes;
};

struct PlannedField {
  FieldId field;
  std::vector<uint8_t> buffer;  // all of the field's bytes
};

// Groups the planned bytes by file position into runs of adjacent
// positions, so each run takes one write.
std::vector<Run> ContiguousRuns(const OfficerFields& fields,
                                const std::vector<PlannedField>& planned) {
  std::vector<std::pair<int16_t, uint8_t>> by_position;
  for (const PlannedField& plan : planned) {
    const std::span<const int16_t> positions = FieldPositions(fields, plan.field);
    for (size_t i = 0; i < positions.size(); ++i)
      by_position.emplace_back(positions[i], plan.buffer[i]);
  }
  std::sort(by_position.begin(), by_position.end());
  std::vector<Run> runs;
  int16_t previous = -1;
  for (const auto& [position, byte] : by_position) {
    if (runs.empty() || position != previous + 1) {
      runs.push_back({static_cast<uint64_t>(position - 1), {}});
    }
    runs.back().bytes.push_back(byte);
    previous = position;
  }
  return runs;
}

// A write of runs[completed] failed: the error says which runs had been
// written before it.
Error WriteFailed(Error error, const std::vector<Run>& runs, size_t completed) {
  std::vector<PositionRange> written;
  std::string which;
  for (size_t i = 0; i < completed; ++i) {
    written.push_back({runs[i].offset + 1, runs[i].offset + runs[i].bytes.size()});
    which += (i ? ", " : "") + std::to_string(written.back().first) + "-" +
             std::to_string(written.back().last);
  }
  error.reason += completed == 0 ? "; no byte of the file was changed"
                                 : "; positions " + which + " had already been written";
  error.Get<FileAccessError>().written_before_failure = std::move(written);
  return error;
}

Error WithReason(Error error, std::string reason) {
  error.reason = std::move(reason);
  return error;
}

// The fields planned, in field order, each with all of its bytes.
std::vector<PlannedField> PlannedFields(const PlannedBytes& planned) {
  std::vector<PlannedField> fields;
  for (const FieldId field : kAllFields) {
    if (const auto& buffer = planned[FieldIndex(field)]) fields.push_back({field, *buffer});
  }
  return fields;
}

// The planned fields whose bytes on disk are no longer those the caller
// read, and that options do not allow to overwrite.
Status CheckConflicts(const OfficerFields& fields, const Head& head, const PlannedBytes& planned,
                      const SaveOptions& options) {
  std::vector<FieldId> conflicts;
  for (const FieldId field : kAllFields) {
    if (!planned[FieldIndex(field)] || options.overwrite_changes_on_disk[FieldIndex(field)]) {
      continue;
    }
    const std::vector<uint8_t> on_disk = HeadFieldBytes(fields, head, field);
    const std::span<const uint8_t> disk_text = FieldTextBytes(field, on_disk);
    const std::span<const uint8_t> read = ReadTextBytes(fields, field);
    if (!std::equal(read.begin(), read.end(), disk_text.begin(), disk_text.end())) {
      conflicts.push_back(field);
    }
  }
  if (conflicts.empty()) return Status::Ok();
  std::string reason = "changed in the file since it was read: " + FieldNames(conflicts);
  return Status::Failure(Error{ConflictError{std::move(conflicts)}, std::move(reason)});
}

// The head as it must read after the runs are written into it.
Head Written(Head head, const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    std::copy(run.bytes.begin(), run.bytes.end(),
              head.bytes.begin() + static_cast<long>(run.offset));
  }
  return head;
}

// Whether the file still is the one locked, and holds what was written
// around the writes too: a program that ignores the lock may have replaced
// or cut the file meanwhile, and a write past the end of a cut file would
// quietly grow it back with zeros.
Status CheckWritten(OpenFile& file, const Head& expected) {
  if (Status in_place = file.CheckInPlace(); !in_place.ok()) {
    return AtStep(FileStep::kVerify, in_place);
  }
  Head now;
  if (Status read = ReadHead(file, &now); !read.ok()) return AtStep(FileStep::kVerify, read);
  if (now.length != expected.length || now.bytes != expected.bytes) {
    return Status::Disturbed(Disturbance::kRewritten,
                             "another program changed the file while it was being saved: it "
                             "does not hold the saved texts");
  }
  return Status::Ok();
}

// Every failure after the writes says that they happened (all_written),
// so that a caller counts the file as changed.
Status WriteRuns(OpenFile& file, const Head& head, const std::vector<Run>& runs, bool sync) {
  for (size_t i = 0; i < runs.size(); ++i) {
    if (Status written = AtStep(FileStep::kWrite, file.WriteAt(runs[i].offset, runs[i].bytes));
        !written.ok()) {
      return Status::Failure(WriteFailed(written.error(), runs, i));
    }
  }
  Status status = sync ? AtStep(FileStep::kSync, file.Sync()) : Status::Ok();
  if (status.ok()) {
    if (Status checked = CheckWritten(file, Written(head, runs)); !checked.ok()) {
      Error error = checked.error();
      error.Get<FileAccessError>().all_written = true;
      return Status::Failure(std::move(error));
    }
    status = AtStep(FileStep::kClose, file.Close());
  }
  if (!status.ok()) {
    Error error = WithReason(
        status.error(), status.reason() + "; the saved texts may not all have reached the disk");
    FileAccessError& access = error.Get<FileAccessError>();
    access.maybe_not_on_disk = true;
    access.all_written = true;
    return Status::Failure(std::move(error));
  }
  return Status::Ok();
}

// Opens the file for a save: for reading and writing, or, where that is
// refused (a file this user may only read, a read-only mount), for reading
// alone, which serves a save that turns out to write nothing. *refused is
// then the failure to open for writing, for a save that has something to
// write.
Status OpenForSaving(FileSystem& file_system, const std::string& path,
                     std::unique_ptr<OpenFile>* file, Status* refused) {
  Status opened = AtStep(FileStep::kOpen, file_system.Open(path, OpenMode::kReadWrite, file));
  if (opened.ok()) return Status::Ok();
  if (!file_system.Open(path, OpenMode::kReadOnly, file).ok()) return opened;
  *refused = std::move(opened);
  return Status::Ok();
}

}  // namespace

Result<OfficerTexts> ReadOfficerFile(OfficerFields& fields, const std::string& path, TextView view,
                                     FileSystem& file_system) {
  if (Status loaded = LoadMappings(view, false); !loaded.ok()) return loaded.error();
  std::unique_ptr<OpenFile> file;
  Status status = AtStep(FileStep::kOpen, file_system.Open(path, OpenMode::kReadOnly, &file));
  // A shared lock: a save in progress finishes before its bytes are read.
  if (status.ok()) status = AtStep(FileStep::kLock, file->Lock(LockKind::kShared));
  Head head;
  if (status.ok()) status = ReadHead(*file, &head);
  if (!status.ok()) return status.error();
  (void)file->Close();  // nothing was written, so a failing close loses nothing

  if (Status officer = CheckOfficerFile(fields.SignatureBytes, fields, head); !officer.ok()) {
    return officer.error();
  }
  FillReadBuffers(fields, head);
  OfficerTexts texts;
  for (const FieldId field : kAllFields) texts.Text(field) = RecordedText(fields, field, view);
  return texts;
}

std::string RecordedText(const OfficerFields& fields, FieldId field, TextView view) {
  return FieldBytesToDisplay(field, ReadTextBytes(fields, field), view);
}

FieldEdits EditedFields(const OfficerFields& fields, const OfficerTexts& texts, TextView view) {
  FieldEdits edits;
  for (const FieldId field : kAllFields) {
    if (!SameFieldText(field, texts.Text(field), RecordedText(fields, field, view))) {
      edits[FieldIndex(field)] = texts.Text(field);
    }
  }
  return edits;
}

Result<SaveSummary> SaveOfficerFile(const std::string& path, const FieldEdits& edits,
                                    OfficerFields* fields, const SaveOptions& options,
                                    FileSystem& file_system) {
  // Without the dictionaries a text would be written in the wrong characters.
  for (const FieldId field : kAllFields) {
    const TextView view = options.typed_in[FieldIndex(field)].value_or(options.view);
    if (Status loaded = LoadMappings(view, true); !loaded.ok()) return loaded.error();
  }
  std::unique_ptr<OpenFile> file;
  Status refused_writing = Status::Ok();
  Status status = OpenForSaving(file_system, path, &file, &refused_writing);
  const bool read_only = !refused_writing.ok();
  // Held until the file is closed: another save waits, and the bytes the
  // edits are checked and encoded against stay the bytes on disk.
  if (status.ok()) {
    status =
        AtStep(FileStep::kLock, file->Lock(read_only ? LockKind::kShared : LockKind::kExclusive));
  }
  Head head;
  if (status.ok()) status = ReadHead(*file, &head);
  if (!status.ok()) return status.error();

  // Without the caller's read, the edits are encoded against the bytes on
  // disk, which then are the read.
  OfficerFields base = fields ? *fields : PositionedFields();
  if (Status officer = CheckOfficerFile(base.SignatureBytes, base, head); !officer.ok()) {
    return WithReason(officer.error(), "not an officer file: " + officer.reason());
  }
  if (!fields) FillReadBuffers(base, head);
  const Result<PlannedBytes> planned = PlanSave(base, edits, options);
  if (!planned.ok()) return planned.error();
  if (Status conflicts = CheckConflicts(base, head, planned.value(), options); !conflicts.ok()) {
    return conflicts.error();
  }
  const std::vector<PlannedField> writes = PlannedFields(planned.value());
  if (read_only && !writes.empty()) return refused_writing.error();
  SaveSummary summary;
  for (const PlannedField& plan : writes) summary.written[FieldIndex(plan.field)] = true;
  if (options.dry_run) return summary;

  if (!writes.empty()) {
    BackupNumbers own_numbers;
    if (Status backed_up = MakeBackup(
            *file, path, options.backup,
            options.backup_numbers ? *options.backup_numbers : own_numbers, &summary.backup_made);
        !backed_up.ok()) {
      return backed_up.error();
    }
    if (Status written = WriteRuns(*file, head, ContiguousRuns(base, writes), options.sync);
        !written.ok()) {
      Error error = written.error();
      error.Get<FileAccessError>().backup_made = summary.backup_made;
      return error;
    }
  }
  // The read buffers now hold what the file holds: the written fields' new
  // bytes, and the other fields' bytes as read under the save's lock.
  if (fields) {
    FillReadBuffers(*fields, head);
    TakePlannedBytes(*fields, planned.value());
  }
  return summary;
}

Result<PlannedBytes> PlanSave(const OfficerFields& fields, const FieldEdits& edits,
                              const SaveOptions& options) {
  PlannedBytes planned;
  std::vector<Error> refusals;
  for (const FieldId field : kAllFields) {
    const std::optional<std::string>& edit = edits[FieldIndex(field)];
    if (!edit) continue;
    const TextView view = options.typed_in[FieldIndex(field)].value_or(options.view);
    if (Status loaded = LoadMappings(view, true); !loaded.ok()) return loaded.error();
    const std::span<const uint8_t> base = ReadTextBytes(fields, field);
    // A biography converts with the officer's names: the old text with the
    // names the file holds, the edit with the names the save stores (the
    // name fields come first in the field order, so theirs are planned).
    PerField<std::span<const uint8_t>> names_read;
    PerField<std::span<const uint8_t>> names_saved;
    if (field == FieldId::kBiography) {
      names_read = ReadNameBytes(fields);
      names_saved = names_read;
      for (const FieldId name : kNameFields) {
        if (const auto& name_planned = planned[FieldIndex(name)]) {
          names_saved[FieldIndex(name)] = FieldTextBytes(name, *name_planned);
        }
      }
    }
    const FieldEncoder encoder(field, base, view, OfficerNamesOf(names_read));
    // Unchanged: not one byte is written. Bytes that decode to nothing show
    // as an empty text, and an empty edit of them is a change: it clears them.
    if (options.empty_text_clears && edit->empty() && !base.empty()) {
      planned[FieldIndex(field)] = FieldBuffer(field, {});
      continue;
    }
    if (SameFieldText(field, *edit, encoder.old_display())) continue;
    Result<std::vector<uint8_t>> encoded = encoder.Encode(*edit, OfficerNamesOf(names_saved));
    if (!encoded.ok()) {
      refusals.push_back(encoded.error());
      continue;
    }
    // Another spelling of the same bytes (a line break typed as a lone
    // carriage return) changes nothing either.
    const std::vector<uint8_t>& bytes = encoded.value();
    if (std::equal(bytes.begin(), bytes.end(), base.begin(), base.end())) continue;
    planned[FieldIndex(field)] = FieldBuffer(field, bytes);
  }
  if (refusals.empty()) return planned;
  Error first = std::move(refusals.front());
  first.Refusal()->further_refusals.assign(std::make_move_iterator(refusals.begin() + 1),
                                           std::make_move_iterator(refusals.end()));
  return first;
}

void TakePlannedBytes(OfficerFields& fields, const PlannedBytes& planned) {
  for (const FieldId field : kAllFields) {
    const auto& bytes = planned[FieldIndex(field)];
    if (!bytes) continue;
    if (field == FieldId::kBiography) {
      std::copy(bytes->begin(), bytes->end(), fields.BiographyBytes.begin());
    } else {
      std::copy(bytes->begin(), bytes->end(),
                fields.NameBytes.begin() + static_cast<long>(FieldIndex(field) * kNameFieldSize));
    }
  }
}

}  // namespace s13pk

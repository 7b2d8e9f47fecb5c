#include "officer_file/officer_file.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "officer_file/field_text.h"
#include "text_codec/asc2hex.h"
#include "text_codec/chinese_mapping.h"

namespace s13pk {
namespace {

constexpr std::array<FieldId, 4> kAllFields = {FieldId::kSurname, FieldId::kGivenName,
                                               FieldId::kCourtesyName, FieldId::kBiography};

// The first 576 bytes hold every field; one read of them is all a read or a
// save needs, however large the file is.
struct Head {
  std::array<uint8_t, kMinimumFileSize> bytes{};
  size_t length = 0;

  uint8_t At(int16_t position) const { return bytes[static_cast<size_t>(position - 1)]; }
};

Status ReadHead(OpenFile& file, Head* head) {
  return file.ReadAt(0, head->bytes, &head->length);
}

// Fills SignatureBytes (zero where the file ends early, so no earlier read's
// bytes can count) and compares them, through the hex text, with the
// signature.
bool CheckSignature(OfficerFields& fields, const Head& head) {
  for (size_t k = 0; k < kSignatureLength; ++k) {
    const int16_t position = fields.SignaturePositions[k];
    fields.SignatureBytes[k] = static_cast<size_t>(position) <= head.length ? head.At(position) : 0;
  }
  return HexToDisplay(BytesToHex(fields.SignatureBytes)) == kSignature;
}

std::string RejectionReason(OfficerFields& fields, const Head& head) {
  if (!CheckSignature(fields, head)) return "its first ten bytes are not SAN13ENTRY";
  if (head.length < kMinimumFileSize) {
    return "it is shorter than " + std::to_string(kMinimumFileSize) + " bytes";
  }
  return {};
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

std::string CharacterList(const std::vector<std::string>& characters) {
  std::string list;
  for (const std::string& character : characters) list += (list.empty() ? "" : " ") + character;
  return list;
}

WriteResult Failure(WriteError error, std::string reason) {
  WriteResult result;
  result.error = error;
  result.reason = std::move(reason);
  return result;
}

// The field's full bytes, as the hex text of the save path would put them
// into a zero-filled buffer of the field's size.
std::vector<uint8_t> FieldBuffer(FieldId field, const std::vector<uint8_t>& text_bytes) {
  std::string hex;
  for (const uint8_t byte : text_bytes) hex += "&H" + BytesToHex({&byte, 1});
  std::vector<uint8_t> buffer(field == FieldId::kBiography ? kBiographyFieldSize : kNameFieldSize,
                              0);
  HexToBytes(hex, buffer);
  return buffer;
}

struct Run {
  uint64_t offset;
  std::vector<uint8_t> bytes;
};

// Groups the bytes by file position into runs of adjacent positions, so each
// run takes one write.
std::vector<Run> ContiguousRuns(const std::map<int16_t, uint8_t>& by_position) {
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

// Encodes all four texts against the fields' current bytes. Fills runs, or
// returns the refusal.
WriteResult EncodeAll(const OfficerFields& fields, const Head& head, const OfficerTexts& texts,
                      std::vector<Run>* runs) {
  std::map<int16_t, uint8_t> by_position;
  for (const FieldId field : kAllFields) {
    const std::span<const int16_t> positions = FieldPositions(fields, field);
    std::vector<uint8_t> current;
    for (const int16_t position : positions) current.push_back(head.At(position));
    const EncodedField encoded =
        EncodeFieldText(field, FieldTextBytes(field, current), texts.Text(field));
    const std::string name(FieldName(field));
    if (!encoded.unencodable.empty()) {
      WriteResult refused = Failure(WriteError::kUnencodable,
                                    "the " + name + " holds characters that Big5 cannot store: " +
                                        CharacterList(encoded.unencodable));
      refused.field = field;
      refused.characters = encoded.unencodable;
      return refused;
    }
    if (encoded.text_bytes.size() > FieldTextLimit(field)) {
      WriteResult refused =
          Failure(WriteError::kTextTooLong,
                  "the " + name + " takes " + std::to_string(encoded.text_bytes.size()) +
                      " bytes in Big5; the field holds " + std::to_string(FieldTextLimit(field)));
      refused.field = field;
      return refused;
    }
    const std::vector<uint8_t> buffer = FieldBuffer(field, encoded.text_bytes);
    for (size_t i = 0; i < positions.size(); ++i) by_position[positions[i]] = buffer[i];
  }
  *runs = ContiguousRuns(by_position);
  return {};
}

std::string WrittenSoFar(const std::vector<Run>& runs, size_t completed) {
  if (completed == 0) return "; no byte of the file was changed";
  std::string which;
  for (size_t i = 0; i < completed; ++i) {
    which += (i ? ", " : "") + std::to_string(runs[i].offset + 1) + "-" +
             std::to_string(runs[i].offset + runs[i].bytes.size());
  }
  return "; positions " + which + " had already been written";
}

}  // namespace

const std::string& OfficerTexts::Text(FieldId field) const {
  switch (field) {
    case FieldId::kSurname:
      return surname;
    case FieldId::kGivenName:
      return given_name;
    case FieldId::kCourtesyName:
      return courtesy_name;
    case FieldId::kBiography:
      break;
  }
  return biography;
}

std::string& OfficerTexts::Text(FieldId field) {
  return const_cast<std::string&>(std::as_const(*this).Text(field));
}

ReadOutcome ReadOfficerFile(OfficerFields& fields, const std::string& path,
                            FileSystem& file_system) {
  if (std::string error = MappingLoadError(Mapping::kToSimplified); !error.empty()) {
    return ReadFailure{std::move(error)};
  }
  std::unique_ptr<OpenFile> file;
  Status status = file_system.Open(path, OpenMode::kReadOnly, &file);
  Head head;
  if (status.ok()) status = ReadHead(*file, &head);
  if (!status.ok()) return ReadFailure{status.reason()};
  file->Close();  // nothing was written, so a failing close loses nothing

  if (std::string reason = RejectionReason(fields, head); !reason.empty()) {
    return Rejected{std::move(reason)};
  }
  FillReadBuffers(fields, head);
  OfficerTexts texts;
  for (const FieldId field : kAllFields) {
    texts.Text(field) =
        FieldBytesToDisplay(field, FieldTextBytes(field, FieldReadBytes(fields, field)));
  }
  return texts;
}

WriteResult WriteOfficerFile(const OfficerFields& fields, const std::string& path,
                             const OfficerTexts& texts, const WriteOptions& options,
                             FileSystem& file_system) {
  // Without the dictionaries a text would be written in the wrong characters.
  for (const Mapping mapping : {Mapping::kToTraditional, Mapping::kToTraditionalSurname}) {
    if (std::string error = MappingLoadError(mapping); !error.empty()) {
      return Failure(WriteError::kNoMapping, std::move(error));
    }
  }
  std::unique_ptr<OpenFile> file;
  Status status = file_system.Open(path, OpenMode::kReadWrite, &file);
  Head head;
  if (status.ok()) status = ReadHead(*file, &head);
  if (!status.ok()) return Failure(WriteError::kFileAccess, status.reason());

  // The file may have changed since it was read: check it again, on a copy of
  // the tables so the caller's buffers keep what the last read put there.
  OfficerFields check = fields;
  if (std::string reason = RejectionReason(check, head); !reason.empty()) {
    return Failure(WriteError::kNotOfficerFile, "not an officer file: " + reason);
  }

  std::vector<Run> runs;
  if (WriteResult refused = EncodeAll(fields, head, texts, &runs); !refused.ok()) return refused;

  for (size_t i = 0; i < runs.size(); ++i) {
    status = file->WriteAt(runs[i].offset, runs[i].bytes);
    if (!status.ok()) {
      return Failure(WriteError::kFileAccess, status.reason() + WrittenSoFar(runs, i));
    }
  }
  if (options.sync) status = file->Sync();
  if (status.ok()) status = file->Close();
  if (!status.ok()) {
    return Failure(WriteError::kFileAccess,
                   status.reason() + "; the saved texts may not all have reached the disk");
  }
  return {};
}

}  // namespace s13pk

/*
 * Turns the rows of kFieldTable into the position tables, the views of one field's entries, and
 * the lists of names used in messages and column headings. InitFieldPositions and FieldPart both
 * walk kNameFields in the same order and by the same sizes; that agreement is what makes a field's
 * view match its positions.
 */
#include "officer_file/field_layout.h"

#include <vector>

namespace s13pk {

void InitFieldPositions(OfficerFields& fields) {
  for (size_t i = 0; i < fields.SignaturePositions.size(); ++i) {
    fields.SignaturePositions[i] = static_cast<int16_t>(i + 1);
  }
  size_t name_entry = 0;
  for (const FieldId field : kNameFields) {
    for (size_t i = 0; i < Field(field).size; ++i) {
      // name_entry runs on across fields while positions jump: entries 5..9 are positions 28..32,
      // and entries 10..14 are 58..62.
      fields.NamePositions[name_entry++] = static_cast<int16_t>(Field(field).first_position + i);
    }
  }
  const FieldRow& biography = Field(FieldId::kBiography);
  for (size_t i = 0; i < fields.BiographyPositions.size(); ++i) {
    fields.BiographyPositions[i] = static_cast<int16_t>(biography.first_position + i);
  }
}

OfficerFields PositionedFields() {
  OfficerFields fields;
  InitFieldPositions(fields);
  return fields;
}

namespace {

// The names share one table, their entries one after another in the order
// of kNameFields; the biography has its own.
template <typename T, size_t kNames, size_t kBiography>
std::span<const T> FieldPart(const std::array<T, kNames>& names,
                             const std::array<T, kBiography>& biography, FieldId field) {
  // Must come first: the biography is not in kNameFields, so the loop would add up all the names
  // and leave first past the last name.
  if (field == FieldId::kBiography) return biography;
  size_t first = 0;
  for (const FieldId name : kNameFields) {
    // For the courtesy name, the two fields before it give first = 5 + 5 = 10.
    if (name == field) break;
    first += Field(name).size;
  }
  return std::span<const T>(names).subspan(first, Field(field).size);
}

}  // namespace

// The span points into fields, so it must not outlive that object.
std::span<const int16_t> FieldPositions(const OfficerFields& fields, FieldId field) {
  return FieldPart(fields.NamePositions, fields.BiographyPositions, field);
}

std::span<const uint8_t> FieldReadBytes(const OfficerFields& fields, FieldId field) {
  return FieldPart(fields.NameBytes, fields.BiographyBytes, field);
}

size_t FieldTextLimit(FieldId field) {
  return Field(field).text_limit;
}

std::string_view FieldName(FieldId field) {
  return Field(field).name;
}

std::string ColumnNames(std::string_view separator) {
  std::string names = "file";
  // "file" is already there, so each key can take its separator in front with no test for the
  // first.
  for (const FieldRow& row : kFieldTable) (names += separator) += row.key;
  return names;
}

std::string FieldNames(std::span<const FieldId> fields) {
  std::string names;
  for (const FieldId field : fields)
    names += (names.empty() ? "" : ", ") + std::string(FieldName(field));
  return names;
}

std::string FieldNames(const PerField<bool>& marked) {
  std::vector<FieldId> fields;
  for (const FieldId field : kAllFields) {
    if (marked[FieldIndex(field)]) fields.push_back(field);
  }
  return FieldNames(fields);
}

}  // namespace s13pk

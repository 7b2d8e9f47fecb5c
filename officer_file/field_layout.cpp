/*
 * Fills the tables that map buffer entries to file positions, and hands out each field's part of
 * those tables and of the read buffers. The parts are views into the caller's OfficerFields, so
 * that object must outlive them. Name fields are cut from a shared table by the numeric value of
 * FieldId, which ties the enum's order to the layout.
 */
#include "officer_file/field_layout.h"

#include <vector>

namespace s13pk {

void InitFieldPositions(OfficerFields& fields) {
  for (size_t i = 0; i < fields.SignaturePositions.size(); ++i) {
    fields.SignaturePositions[i] = static_cast<int16_t>(i + 1);
  }
  for (size_t i = 0; i < fields.NamePositions.size(); ++i) {
    // The names lie in two runs: entries 0 to 9 give 23 to 32, and entries 10 to 14 give 58 to 62.
    fields.NamePositions[i] = static_cast<int16_t>(i < 10 ? i + 23 : i + 48);
  }
  for (size_t i = 0; i < fields.BiographyPositions.size(); ++i) {
    // Entry 0 gives 76 and entry 500 gives 576, the last position, well within int16_t.
    fields.BiographyPositions[i] = static_cast<int16_t>(i + 76);
  }
}

OfficerFields PositionedFields() {
  OfficerFields fields;
  InitFieldPositions(fields);
  return fields;
}

namespace {

// The names share one table (surname, given name, courtesy name, five
// entries each); the biography has its own.
template <typename T, size_t kNames, size_t kBiography>
std::span<const T> FieldPart(const std::array<T, kNames>& names,
                             const std::array<T, kBiography>& biography, FieldId field) {
  if (field == FieldId::kBiography) return biography;
  // The given name, at index 1, gets entries 5 to 9, its terminator's entry included.
  return std::span<const T>(names).subspan(static_cast<size_t>(field) * kNameFieldSize,
                                           kNameFieldSize);
}

}  // namespace

std::span<const int16_t> FieldPositions(const OfficerFields& fields, FieldId field) {
  return FieldPart(fields.NamePositions, fields.BiographyPositions, field);
}

std::span<const uint8_t> FieldReadBytes(const OfficerFields& fields, FieldId field) {
  return FieldPart(fields.NameBytes, fields.BiographyBytes, field);
}

size_t FieldTextLimit(FieldId field) {
  return field == FieldId::kBiography ? kBiographyTextLimit : kNameTextLimit;
}

std::string_view FieldName(FieldId field) {
  // Listed in FieldId order, since the lookup is by index.
  static constexpr PerField<std::string_view> kNames = {"surname", "given name", "courtesy name",
                                                        "biography"};
  return kNames[FieldIndex(field)];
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

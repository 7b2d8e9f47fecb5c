// Where the officer file keeps the texts this tool edits. Positions are
// 1-based byte positions (position 1 is the first byte of the file).
//
//   signature      1..10    "SAN13ENTRY"
//   surname       23..27    at most 4 Big5 bytes, then 0x00 to the end
//   given name    28..32    as surname
//   courtesy name 58..62    as surname
//   biography     76..576   at most 500 Big5 bytes, then 0x00 to the end
//
// Every other byte belongs to the game and is never written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/field_id.h"

namespace s13pk {

inline constexpr std::string_view kSignature = "SAN13ENTRY";
inline constexpr size_t kSignatureLength = 10;
inline constexpr size_t kNameFieldSize = 5;
inline constexpr size_t kNameTextLimit = 4;
inline constexpr size_t kBiographyFieldSize = 501;
inline constexpr size_t kBiographyTextLimit = 500;
// The last field byte sits at position 576: a shorter file cannot hold them.
inline constexpr size_t kMinimumFileSize = 576;

inline constexpr size_t kFieldCount = 4;

// Every field, in the order of FieldId (and of the file).
inline constexpr std::array<FieldId, kFieldCount> kAllFields = {
    FieldId::kSurname, FieldId::kGivenName, FieldId::kCourtesyName, FieldId::kBiography};

// A value per field, indexed by FieldIndex.
template <typename T>
using PerField = std::array<T, kFieldCount>;

constexpr size_t FieldIndex(FieldId field) {
  return static_cast<size_t>(field);
}

// The position tables and the buffers the last read filled. One object lives
// as long as the window (or the command) that reads and saves with it.
struct OfficerFields {
  std::array<int16_t, kSignatureLength> SignaturePositions{};
  // Entries 0..4 surname, 5..9 given name, 10..14 courtesy name; entries 4, 9
  // and 14 are the terminators.
  std::array<int16_t, 3 * kNameFieldSize> NamePositions{};
  std::array<int16_t, kBiographyFieldSize> BiographyPositions{};

  std::array<uint8_t, kSignatureLength> SignatureBytes{};
  std::array<uint8_t, 3 * kNameFieldSize> NameBytes{};
  // Filled up to and including the biography's terminator; what lies beyond
  // may be left from an earlier file and is never used.
  std::array<uint8_t, kBiographyFieldSize> BiographyBytes{};
};

// Fills the three position tables. Run once before any read or write.
void InitFieldPositions(OfficerFields& fields);

// An OfficerFields with its position tables filled and empty buffers.
OfficerFields PositionedFields();

// The field's entries of the position tables and of the read buffers.
std::span<const int16_t> FieldPositions(const OfficerFields& fields, FieldId field);
std::span<const uint8_t> FieldReadBytes(const OfficerFields& fields, FieldId field);

// The most text bytes the field holds, its terminator left out.
size_t FieldTextLimit(FieldId field);

// The field's name for messages ("surname", "given name", ...).
std::string_view FieldName(FieldId field);

// The names of the given fields, joined by ", " in the order given.
std::string FieldNames(std::span<const FieldId> fields);
// The names of the fields marked true, in FieldId order.
std::string FieldNames(const PerField<bool>& marked);

}  // namespace s13pk

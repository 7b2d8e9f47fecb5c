// Where the officer file keeps the texts this tool edits. Positions are
// 1-based byte positions (position 1 is the first byte of the file): the
// signature "SAN13ENTRY" at 1..10, the texts where kFieldTable says, each
// its text bytes in Big5, then 0x00 to the field's end. Every other byte
// belongs to the game and is never written.
#pragma once

#include <algorithm>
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

// A rectangle of the window in twips: left, top, width, height.
using TwipsRect = std::array<int, 4>;

// Everything the programs know of one text field. Every list of fields (the
// position tables, the CSV columns and JSON keys, the options of set, the
// captions of messages and of the window) is made from this table, so that
// a field is added by a row here, its catalogue entries and its widget.
struct FieldRow {
  FieldId id;
  int16_t first_position;  // 1-based position of the field's first byte
  size_t size;             // bytes the file holds, the terminator included
  size_t text_limit;       // text bytes at most, the terminator left out
  // The field as English messages name it ("given name"): the message id
  // the catalogues translate.
  const char* name;
  const char* heading;  // list's column heading: "Given name"
  const char* key;      // the CSV column and the JSON key: "given_name"
  const char* option;   // set's option: "--given-name"
  const char* option_help;
  const char* caption;  // the window's caption, in simplified characters: "名"
  TwipsRect caption_place;
  TwipsRect box_place;  // for the biography the box of several lines
};

// In the order of FieldId (and of the file). The names share the
// NamePositions table in this order; the biography has its own.
inline constexpr FieldRow kFieldTable[] = {
    {.id = FieldId::kSurname,
     .first_position = 23,
     .size = kNameFieldSize,
     .text_limit = kNameTextLimit,
     .name = "surname",
     .heading = "Surname",
     .key = "surname",
     .option = "--surname",
     .option_help = "the surname (at most 4 Big5 bytes)",
     .caption = "姓",
     .caption_place = {480, 840, 180, 210},
     .box_place = {765, 810, 1065, 315}},
    {.id = FieldId::kGivenName,
     .first_position = 28,
     .size = kNameFieldSize,
     .text_limit = kNameTextLimit,
     .name = "given name",
     .heading = "Given name",
     .key = "given_name",
     .option = "--given-name",
     .option_help = "the given name (at most 4 Big5 bytes)",
     .caption = "名",
     .caption_place = {480, 1305, 180, 210},
     .box_place = {765, 1290, 1065, 315}},
    {.id = FieldId::kCourtesyName,
     .first_position = 58,
     .size = kNameFieldSize,
     .text_limit = kNameTextLimit,
     .name = "courtesy name",
     .heading = "Courtesy name",
     .key = "courtesy_name",
     .option = "--courtesy-name",
     .option_help = "the courtesy name (at most 4 Big5 bytes)",
     .caption = "字",
     .caption_place = {720, 1815, 180, 210},
     .box_place = {990, 1785, 780, 315}},
    {.id = FieldId::kBiography,
     .first_position = 76,
     .size = kBiographyFieldSize,
     .text_limit = kBiographyTextLimit,
     .name = "biography",
     .heading = "Biography",
     .key = "biography",
     .option = "--biography",
     .option_help = "the biography (at most 500 Big5 bytes)",
     .caption = "传",
     .caption_place = {210, 2010, 180, 210},
     .box_place = {105, 2325, 4890, 1770}},
};

inline constexpr size_t kFieldCount = std::size(kFieldTable);

constexpr size_t FieldIndex(FieldId field) {
  return static_cast<size_t>(field);
}

constexpr const FieldRow& Field(FieldId field) {
  return kFieldTable[FieldIndex(field)];
}

// Every field, in the order of FieldId (and of the file).
inline constexpr std::array<FieldId, kFieldCount> kAllFields = [] {
  std::array<FieldId, kFieldCount> fields{};
  for (size_t i = 0; i < kFieldCount; ++i) fields[i] = kFieldTable[i].id;
  return fields;
}();

// The fields kept in NamePositions: all but the biography, in table order.
inline constexpr size_t kNameFieldCount = kFieldCount - 1;
inline constexpr std::array<FieldId, kNameFieldCount> kNameFields = [] {
  std::array<FieldId, kNameFieldCount> names{};
  size_t n = 0;
  for (const FieldRow& row : kFieldTable) {
    if (row.id != FieldId::kBiography) names[n++] = row.id;
  }
  return names;
}();

// The entries of NamePositions: the names' sizes, added up.
inline constexpr size_t kNamePositionCount = [] {
  size_t count = 0;
  for (const FieldId field : kNameFields) count += kFieldTable[static_cast<size_t>(field)].size;
  return count;
}();

// The last field byte sits at the end of the field furthest in: a shorter
// file cannot hold them.
inline constexpr size_t kMinimumFileSize = [] {
  size_t end = 0;
  for (const FieldRow& row : kFieldTable) {
    end = std::max(end, static_cast<size_t>(row.first_position) + row.size - 1);
  }
  return end;
}();

namespace field_table_checks {
constexpr bool RowsInFieldIdOrder() {
  for (size_t i = 0; i < kFieldCount; ++i) {
    if (FieldIndex(kFieldTable[i].id) != i) return false;
  }
  return true;
}
static_assert(RowsInFieldIdOrder(), "kFieldTable's rows stand in FieldId order");
static_assert(kFieldCount == kFieldIdCount, "a row for every FieldId");
static_assert(Field(FieldId::kBiography).size == kBiographyFieldSize);
static_assert(kMinimumFileSize == 576);
}  // namespace field_table_checks

// A value per field, indexed by FieldIndex.
template <typename T>
using PerField = std::array<T, kFieldCount>;

// The position tables and the buffers the last read filled. One object lives
// as long as the window (or the command) that reads and saves with it.
struct OfficerFields {
  std::array<int16_t, kSignatureLength> SignaturePositions{};
  // Entries 0..4 surname, 5..9 given name, 10..14 courtesy name; entries 4, 9
  // and 14 are the terminators.
  std::array<int16_t, kNamePositionCount> NamePositions{};
  std::array<int16_t, kBiographyFieldSize> BiographyPositions{};

  std::array<uint8_t, kSignatureLength> SignatureBytes{};
  std::array<uint8_t, kNamePositionCount> NameBytes{};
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

// The field's name for English messages ("surname", "given name", ...).
std::string_view FieldName(FieldId field);

// The fields' CSV columns and JSON keys, "file" first, joined by separator:
// "file, surname, ...".
std::string ColumnNames(std::string_view separator = ", ");

// The names of the given fields, joined by ", " in the order given.
std::string FieldNames(std::span<const FieldId> fields);
// The names of the fields marked true, in FieldId order.
std::string FieldNames(const PerField<bool>& marked);

}  // namespace s13pk

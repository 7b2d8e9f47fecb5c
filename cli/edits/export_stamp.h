// The "exported" column of show --csv and key of show --json: what each
// field held when it was exported, so that apply writes only the fields the
// user changed since, and never puts back a text that was changed in the
// file after the export (by set, the window, another batch).
//
// The stamp is "s13pk2:", eight hex digits for the file's name as
// exported, and, per field in FieldId order, "." and sixteen hex digits:
// eight for the field's stored bytes, eight for its exported text, each a
// 32-bit digest. A letter first and dots between keep every spreadsheet
// from reading it as a number or a date, so it comes back as it went out.
// Stamps of the first version ("s13pk1:", the per-field digits only) are
// still read: they name no file, and their texts' line breaks are compared
// as line breaks of any kind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "officer_file/field_layout.h"
#include "officer_file/officer_file.h"

namespace s13pk {

struct ExportStamp {
  std::optional<uint32_t> file;   // digest of the file's name as exported; none in a first version
  PerField<uint32_t> stored{};    // digest of each field's text bytes
  PerField<uint32_t> exported{};  // digest of each field's exported text
  bool exact = true;              // the exported digests are ExportDigest's (not TextDigest's)
};

// The name of the column and of the JSON key.
inline constexpr std::string_view kExportedKey = "exported";

// The digest of a field's text bytes (terminator and what follows left out).
uint32_t StoredDigest(std::span<const uint8_t> text_bytes);

// The digest of a file's name, as show exports it.
uint32_t FileDigest(std::string_view exported_name);

// The digest of a field's text as exported or as given back: each line
// break (LF, CR LF, a lone CR) counts as one LF, so that a table whose line
// ends a program changed still matches its export.
uint32_t TextDigest(std::string_view text);

// The digest a stamp holds for an exported text: TextDigest's for a text
// without a carriage return, whose line breaks may come back in any form;
// for one with a carriage return (a 0x0D the file stores), a digest that
// tells it apart from the text without that 0x0D, so that removing it is a
// change, while a program that makes every line feed a CR LF changes
// nothing.
uint32_t ExportDigest(std::string_view text);

// Whether text is what the field's text was when stamped.
bool SameAsExported(const ExportStamp& stamp, FieldId field, std::string_view text);

// The stamp of what a read left in fields, whose texts were exported as
// exported (indexed by FieldId), from the file exported under file_name.
std::string MakeExportStamp(const OfficerFields& fields, const PerField<std::string>& exported,
                            std::string_view file_name);

// The stamp in text, or nothing when it is not one (damaged, cut short).
std::optional<ExportStamp> ParseExportStamp(std::string_view text);

}  // namespace s13pk

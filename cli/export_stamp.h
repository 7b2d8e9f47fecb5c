// The "exported" column of show --csv and key of show --json: what each
// field held when it was exported, so that apply writes only the fields the
// user changed since, and never puts back a text that was changed in the
// file after the export (by set, the window, another batch).
//
// The stamp is "s13pk1:" and, per field in FieldId order, sixteen hex
// digits joined by ".": eight for the field's stored bytes, eight for its
// exported text, each a 32-bit digest. A letter first and dots between keep
// every spreadsheet from reading it as a number or a date, so it comes back
// as it went out.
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
  PerField<uint32_t> stored{};    // digest of each field's text bytes
  PerField<uint32_t> exported{};  // digest of each field's exported text
};

// The name of the column and of the JSON key.
inline constexpr std::string_view kExportedKey = "exported";

// The digest of a field's text bytes (terminator and what follows left out).
uint32_t StoredDigest(std::span<const uint8_t> text_bytes);

// The digest of a field's text as exported or as given back: each line
// break (LF, CR LF, a lone CR) counts as one LF, so that a table whose line
// ends a program changed still matches its export.
uint32_t TextDigest(std::string_view text);

// The stamp of what a read left in fields, whose texts were exported as
// exported (indexed by FieldId).
std::string MakeExportStamp(const OfficerFields& fields, const PerField<std::string>& exported);

// The stamp in text, or nothing when it is not one (damaged, cut short).
std::optional<ExportStamp> ParseExportStamp(std::string_view text);

}  // namespace s13pk

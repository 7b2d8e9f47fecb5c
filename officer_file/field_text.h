// Turning one field's bytes into display text and display text back into
// field bytes, both through hex text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "officer_file/field_layout.h"

namespace s13pk {

// The text bytes of a field: the bytes before its first 0x00, at most the
// field's text limit for a name (its fifth byte is never shown) and all 501
// for a biography that has no terminator.
std::span<const uint8_t> FieldTextBytes(FieldId field, std::span<const uint8_t> field_bytes);

// Display text of a field's text bytes, in simplified characters. Each line
// feed of a biography becomes a carriage return and line feed, the line
// break a multi-line text box shows.
std::string FieldBytesToDisplay(FieldId field, std::span<const uint8_t> text_bytes);

// As FieldBytesToDisplay, but in the file's own traditional characters.
std::string FieldBytesToTraditional(FieldId field, std::span<const uint8_t> text_bytes);

struct EncodedField {
  // The Big5 bytes a save writes, terminator left out. Longer than
  // FieldTextLimit(field) means the text does not fit.
  std::vector<uint8_t> text_bytes;
  // Characters, as typed, that Big5 cannot store. A save must refuse them
  // rather than write "?".
  std::vector<std::string> unencodable;
};

// Encodes display text for the field. Characters the user left as they were
// keep the bytes they have in old_text_bytes (traditional to simplified and
// back is not lossless: 皇后 shows as 皇后 and would come back 皇後); only the
// runs that differ are converted, each run whole. A biography's carriage
// returns are dropped, so each line break is stored as the single byte 0x0A.
EncodedField EncodeFieldText(FieldId field, std::span<const uint8_t> old_text_bytes,
                             std::string_view display);

}  // namespace s13pk

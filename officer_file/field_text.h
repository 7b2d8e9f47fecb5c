// Turning one field's bytes into display text and display text back into
// field bytes, both through hex text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/status.h"
#include "officer_file/field_layout.h"
#include "officer_file/officer_file.h"
#include "text_codec/chinese_mapping.h"

namespace s13pk {

// The text bytes of a field: the bytes before its first 0x00, at most the
// field's text limit for a name (its fifth byte is never shown) and all 501
// for a biography that has no terminator.
std::span<const uint8_t> FieldTextBytes(FieldId field, std::span<const uint8_t> field_bytes);

// The text bytes of the field as the read buffers of fields hold them.
std::span<const uint8_t> ReadTextBytes(const OfficerFields& fields, FieldId field);

// Display text of a field's text bytes in view. Each line feed of a
// biography becomes a carriage return and line feed, the line break a
// multi-line text box shows. Each byte that is part of no character (not
// valid Big5) shows as a placeholder naming it, "⟦FF⟧", which a save turns
// back into that byte.
std::string FieldBytesToDisplay(FieldId field, std::span<const uint8_t> text_bytes,
                                TextView view = TextView::kSimplified);

// A biography's display text with each line break (carriage return and
// line feed) as the one line feed it is stored as; a lone carriage return
// stays. Other fields' text as it is. Counts made on this text count bytes
// as the field stores them.
std::string StoredLineBreaks(FieldId field, std::string_view display);

// StoredLineBreaks with each placeholder as one ASCII character: a count of
// this text's bytes counts a placeholder as the one byte it stores.
std::string CountedText(FieldId field, std::string_view display);

// True when two display texts of the field store the same: in a biography
// a line break is stored alike whether shown as a carriage return and line
// feed or a line feed alone.
bool SameFieldText(FieldId field, std::string_view a, std::string_view b);

// The text bytes of the name fields as the read buffers of fields hold them
// (the biography's entry is left empty): the names the biography read was
// stored beside.
PerField<std::span<const uint8_t>> ReadNameBytes(const OfficerFields& fields);

// The officer's own names as the text bytes of the name fields store them
// (the biography's entry is not read): what a biography is converted with.
std::vector<OfficerName> OfficerNamesOf(const PerField<std::span<const uint8_t>>& text_bytes);

// Ok when the text can be stored whole: else an InvalidTextError naming the
// first NUL or ill-formed UTF-8 byte by its byte_offset (and no field).
Status CheckTextInput(std::string_view text);

// Encodes display text for one field against the field's old text bytes,
// the way a save writes it. Made once per read or save (it decodes and
// converts the old bytes once); Encode then runs on every keystroke.
//
// The new text converts as a whole, so each character has the phrase
// context of both its neighbours. A character the edit kept (aligned with
// the old text by longest common subsequence, on the text as shown) keeps
// its old bytes, unless its conversion in the new text differs from its
// conversion in the old one: 頭髮 edited to 发现 stores 發現, while 皇后
// stored as written stays 皇后 when text is added elsewhere. In the
// traditional view nothing is mapped: new characters are stored as typed.
// In a biography each line break is stored as the single byte 0x0A: a
// carriage return and line feed, a line feed, or a lone carriage return
// typed or pasted. A 0x0D the field stores shows as a lone carriage return
// and keeps its byte while the edit keeps it. A biography converts with
// the officer's own names (see MapChinese): the old text with the names it
// was stored beside, each new text with the names given with it, so that a
// kept character whose form a changed name changes is stored anew. Not for
// use by two threads at once.
class FieldEncoder {
 public:
  FieldEncoder(FieldId field, std::span<const uint8_t> old_text_bytes, TextView view,
               std::vector<OfficerName> old_officer_names = {});

  // The old bytes as the view shows them.
  const std::string& old_display() const { return old_display_; }

  // The Big5 text bytes, terminator left out. Errors: kInvalidText,
  // kUnencodable (all such characters named), kTextTooLong (found as soon
  // as the text cannot fit, so a pasted book costs no more than a field).
  Result<std::vector<uint8_t>> Encode(std::string_view display,
                                      std::span<const OfficerName> officer_names = {}) const;

 private:
  struct OldCharacter {
    std::string shown;      // as the view shows it
    std::string converted;  // its traditional form in the context of the old text
    size_t begin = 0;       // its bytes in old_bytes_
    size_t end = 0;
  };

  // The last text encoded, as character codes, and the traditional form of
  // each of its characters in context.
  struct LastKeystroke {
    std::vector<uint64_t> codes;
    std::vector<std::string> converted;
    std::vector<OfficerName> officer_names;
  };

  // The traditional form of each new character in the context of the new
  // text. Only the characters near the edit are converted anew: the rest
  // convert as in the text converted last (the previous keystroke's, or the
  // old text), whichever shares more with this one.
  std::vector<std::string> ConvertedInContext(const std::vector<std::string>& characters,
                                              const std::vector<uint64_t>& codes,
                                              std::span<const OfficerName> officer_names) const;

  const std::vector<uint8_t>& CodeOf(const std::string& traditional) const;

  void ConvertOldCharacters() const;

  FieldId field_;
  TextView view_;
  std::vector<uint8_t> old_bytes_;
  std::vector<OfficerName> old_officer_names_;
  std::string old_display_;
  // Empty when the old bytes cannot be split into the characters shown (a
  // broken code): then nothing is kept and the whole text is converted.
  // Their converted forms are filled at the first edit.
  mutable std::vector<OldCharacter> old_characters_;
  mutable std::vector<uint64_t> old_codes_;  // old_characters_ as character codes
  mutable bool old_converted_ = false;
  // Kept from keystroke to keystroke, so each redoes only what the edit
  // changed: the last text converted, the Big5 codes met so far, and the
  // alignment's table.
  mutable std::optional<LastKeystroke> last_;
  mutable std::unordered_map<std::string, std::vector<uint8_t>> codes_;
  mutable std::vector<uint64_t> table_;
};

}  // namespace s13pk

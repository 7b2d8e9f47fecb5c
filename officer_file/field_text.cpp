#include "officer_file/field_text.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <unordered_map>

#include "text_codec/asc2hex.h"
#include "text_codec/code_page.h"
#include "text_codec/utf8.h"

namespace s13pk {
namespace {

constexpr uint8_t kLineFeed = 0x0A;

// A byte that is part of no character shows as a placeholder naming it,
// "⟦FF⟧": the brackets have no Big5 code, so no text a field can store
// reads as one, and they are not the biography's stored carriage return.
constexpr std::string_view kPlaceholderOpen = "\u27E6";
constexpr std::string_view kPlaceholderClose = "\u27E7";
constexpr size_t kPlaceholderSize = 8;  // both brackets and two digits

std::string Placeholder(uint8_t byte) {
  return std::string(kPlaceholderOpen) + BytesToHex({&byte, 1}).substr(0, 2) +
         std::string(kPlaceholderClose);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte a placeholder at text[at] names, or -1 where none starts there.
int PlaceholderAt(std::string_view text, size_t at) {
  if (text.size() - at < kPlaceholderSize || text.substr(at, 3) != kPlaceholderOpen ||
      text.substr(at + 5, 3) != kPlaceholderClose) {
    return -1;
  }
  const int high = HexDigit(text[at + 3]);
  const int low = HexDigit(text[at + 4]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The text's characters, each placeholder one of them.
std::vector<std::string> SplitShown(std::string_view text) {
  std::vector<std::string> characters;
  for (size_t at = 0; at < text.size();) {
    const size_t end =
        PlaceholderAt(text, at) >= 0 ? at + kPlaceholderSize : NextCharacterEnd(text, at);
    characters.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return characters;
}
// The hex of a carriage return and line feed, and the extra space the
// reader puts after it; spaces are ignored when the hex text is read.
constexpr std::string_view kWidenedLineFeedHex = "0D 0A  ";

TextRole RoleOf(FieldId field) {
  return field == FieldId::kSurname ? TextRole::kSurname : TextRole::kGeneral;
}

// The hex text the reader decodes: each biography line feed is widened to
// the hex of a carriage return and line feed.
std::string FieldHex(FieldId field, std::span<const uint8_t> text_bytes) {
  if (field != FieldId::kBiography) return BytesToHex(text_bytes);
  std::string hex;
  hex.reserve(text_bytes.size() * 3);
  for (const uint8_t byte : text_bytes) {
    if (byte == kLineFeed) {
      hex += kWidenedLineFeedHex;
    } else {
      hex += BytesToHex({&byte, 1});
    }
  }
  return hex;
}

// The reader's own hex walk over the field's bytes, each character's token
// range mapped back to field bytes (first..end-1): the carriage return the
// reader adds before a biography's line feed belongs to that line feed's byte.
std::vector<HexCharacter> ReaderUnits(FieldId field, std::span<const uint8_t> text_bytes) {
  std::vector<size_t> source;  // per byte token of the reader's hex, its field index
  for (size_t i = 0; i < text_bytes.size(); ++i) {
    if (field == FieldId::kBiography && text_bytes[i] == kLineFeed) source.push_back(i);
    source.push_back(i);
  }
  std::vector<HexCharacter> units = HexCharacters(FieldHex(field, text_bytes));
  for (HexCharacter& unit : units) {
    unit.end = source[unit.end - 1] + 1;
    unit.first = source[unit.first];
  }
  return units;
}

// True when the text starts with a character of the Private Use Area
// (U+E000..U+F8FF), where the converter puts Big5's user-defined codes: no
// font shows them as anything.
bool IsPrivateUse(std::string_view utf8) {
  if (utf8.size() < 2) return false;
  const auto lead = static_cast<uint8_t>(utf8[0]);
  return lead == 0xEE || (lead == 0xEF && static_cast<uint8_t>(utf8[1]) <= 0xA3);
}

// The reader's units that are characters of Big5: a pair the reader's walk
// takes whole may have no Big5 character and decode to nothing, to the
// converter's substitution, or to a user-defined code (C8 A1, FE FE).
std::vector<HexCharacter> CharacterUnits(FieldId field, std::span<const uint8_t> text_bytes) {
  std::vector<HexCharacter> units = ReaderUnits(field, text_bytes);
  std::erase_if(units, [](const HexCharacter& unit) {
    const std::string decoded = DecodeCodePage(CodePage::k950, unit.carrier);
    return decoded.empty() || decoded.find("\uFFFD") != std::string::npos ||
           decoded.find('\x1A') != std::string::npos || IsPrivateUse(decoded);
  });
  return units;
}

// The reader's display of text bytes that are all characters.
std::string ReaderDisplay(FieldId field, std::span<const uint8_t> text_bytes, TextView view) {
  const std::string hex = FieldHex(field, text_bytes);
  return view == TextView::kSimplified ? HexToDisplay(hex) : HexToTraditional(hex);
}

// Big5 bytes of one traditional character through hex text, as the save
// path has always made them; empty when the character has no complete Big5
// code that the reader gives back as the same character.
std::vector<uint8_t> Big5CodeOf(const std::string& traditional) {
  const std::string hex = TextToHex(EncodeCodePage(CodePage::k950, traditional));
  std::string tokens;
  size_t count = 0;
  for (size_t start = 0; start < hex.size();) {
    const size_t space = hex.find(' ', start);
    const std::string_view token = std::string_view(hex).substr(start, space - start);
    if (token.empty()) break;
    tokens += "&H" + std::string(token) + " ";
    ++count;
    start = space + 1;
  }
  std::vector<uint8_t> bytes(count, 0);
  HexToBytes(tokens, bytes);
  // "?" for a missing character, a lone byte above 0x7F cut by its empty
  // token, a NUL: none reads back as what was typed.
  // Read back as a name, whose line feeds are not widened.
  const bool reads_back =
      !bytes.empty() && bytes.size() <= 2 &&
      std::find(bytes.begin(), bytes.end(), 0) == bytes.end() &&
      FieldBytesToDisplay(FieldId::kSurname, bytes, TextView::kTraditional) == traditional;
  return reads_back ? bytes : std::vector<uint8_t>();
}

// A character as one number, so that aligning texts compares numbers, not
// strings: its UTF-8 bytes packed, for a character of one code point. A
// longer "character" (an old code decoding to more than one) gets a number
// no code point packs to, distinct for each index, so it matches nothing.
uint64_t CharacterCode(const std::string& character, size_t index) {
  if (const int byte = PlaceholderAt(character, 0); byte >= 0) {
    return (uint64_t{2} << 40) | static_cast<uint64_t>(byte);
  }
  if (character.size() > 4) return (uint64_t{1} << 40) | index;
  uint64_t code = 0;
  for (const char byte : character) code = (code << 8) | static_cast<uint8_t>(byte);
  return code;
}

std::vector<uint64_t> CharacterCodes(const std::vector<std::string>& characters) {
  std::vector<uint64_t> codes(characters.size());
  for (size_t j = 0; j < characters.size(); ++j) codes[j] = CharacterCode(characters[j], j);
  return codes;
}

// The lengths of the longest common subsequences of the suffixes of a and
// b, computed bit-parallel (Allison and Dix; Hyyrö): a keystroke in an
// edited biography aligns hundreds of characters against hundreds. Row r
// holds, for the last r elements of a, one bit per element of b counted
// from b's end; the zero bits among the lowest c count the subsequence's
// length against b's last c elements.
class SuffixLcsTable {
 public:
  SuffixLcsTable(std::span<const uint64_t> a, std::span<const uint64_t> b,
                 std::vector<uint64_t>& rows)
      : n_(a.size()), m_(b.size()), words_((b.size() + 63) / 64), rows_(rows) {
    std::unordered_map<uint64_t, size_t> mask_of;
    std::vector<uint64_t> masks;
    for (size_t k = 0; k < m_; ++k) {
      const auto [found, added] = mask_of.emplace(b[m_ - 1 - k], masks.size() / words_);
      if (added) masks.resize(masks.size() + words_, 0);
      masks[found->second * words_ + k / 64] |= uint64_t{1} << (k % 64);
    }
    rows_.assign((n_ + 1) * words_, ~uint64_t{0});
    for (size_t r = 1; r <= n_; ++r) {
      const uint64_t* previous = &rows_[(r - 1) * words_];
      uint64_t* row = &rows_[r * words_];
      const auto found = mask_of.find(a[n_ - r]);
      if (found == mask_of.end()) {
        std::copy(previous, previous + words_, row);
        continue;
      }
      const uint64_t* mask = &masks[found->second * words_];
      unsigned carry = 0;
      for (size_t w = 0; w < words_; ++w) {
        const uint64_t v = previous[w];
        const uint64_t u = v & mask[w];
        const uint64_t sum = v + u + carry;
        carry = (sum < v || (carry && sum == v)) ? 1 : 0;
        row[w] = sum | (v & ~u);
      }
    }
  }

  // The length of a longest common subsequence of a[i:] and b[j:].
  size_t At(size_t i, size_t j) const {
    const uint64_t* row = &rows_[(n_ - i) * words_];
    const size_t columns = m_ - j;
    size_t ones = 0;
    for (size_t w = 0; w < columns / 64; ++w) ones += std::popcount(row[w]);
    if (columns % 64 != 0) {
      ones += std::popcount(row[columns / 64] & ((uint64_t{1} << (columns % 64)) - 1));
    }
    return columns - ones;
  }

 private:
  size_t n_;
  size_t m_;
  size_t words_;
  std::vector<uint64_t>& rows_;
};

// A longest common subsequence of a and b: for each element of b, the index
// of the element of a it is matched with, or -1. Of several, the one that
// matches each element as early as it can. rows is scratch space.
std::vector<int> LongestCommonSubsequence(std::span<const uint64_t> a, std::span<const uint64_t> b,
                                          std::vector<uint64_t>& rows) {
  const size_t n = a.size();
  const size_t m = b.size();
  std::vector<int> kept(m, -1);
  if (n == 0 || m == 0) return kept;
  const SuffixLcsTable table(a, b, rows);
  for (size_t i = 0, j = 0; i < n && j < m;) {
    if (a[i] == b[j]) {
      kept[j++] = static_cast<int>(i++);
    } else if (table.At(i + 1, j) >= table.At(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
  return kept;
}

// How many characters the two texts share at their start and, after that,
// at their end.
std::pair<size_t, size_t> CommonEnds(std::span<const uint64_t> a, std::span<const uint64_t> b) {
  const size_t n = a.size();
  const size_t m = b.size();
  size_t head = 0;
  while (head < n && head < m && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < n - head && tail < m - head && a[n - 1 - tail] == b[m - 1 - tail]) ++tail;
  return {head, tail};
}

// For each new character, the index of the old character it keeps, or -1:
// a longest common subsequence of the two texts as shown. The common head
// and tail are matched first, so a keystroke aligns in linear time.
std::vector<int> AlignWithOld(std::span<const uint64_t> old_codes,
                              std::span<const uint64_t> new_codes, size_t head, size_t tail,
                              std::vector<uint64_t>& table) {
  const size_t n = old_codes.size();
  const size_t m = new_codes.size();
  const std::vector<int> middle = LongestCommonSubsequence(
      old_codes.subspan(head, n - head - tail), new_codes.subspan(head, m - head - tail), table);
  std::vector<int> kept(m, -1);
  for (size_t j = 0; j < head; ++j) kept[j] = static_cast<int>(j);
  for (size_t k = 0; k < tail; ++k) kept[m - 1 - k] = static_cast<int>(n - 1 - k);
  for (size_t j = 0; j < middle.size(); ++j) {
    if (middle[j] >= 0) kept[head + j] = static_cast<int>(head) + middle[j];
  }
  return kept;
}

// The traditional form of each character of text, in the context of the
// whole text. Mapping keeps one character for one.
std::vector<std::string> ConvertedCharacters(FieldId field, TextView view,
                                             const std::vector<std::string>& characters,
                                             const std::string& text,
                                             std::span<const OfficerName> officer_names) {
  if (view == TextView::kTraditional) return characters;
  std::vector<std::string> converted =
      SplitShown(ToTraditional(text, RoleOf(field), officer_names));
  return converted.size() == characters.size() ? converted : characters;
}

bool IsLineBreakCarriageReturn(std::string_view text, size_t at) {
  return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
}

// Counts characters as stored: in a biography a carriage return and line
// feed is one line break, and a placeholder its one byte.
bool HasMoreCharactersThan(std::string_view text, size_t limit, bool biography) {
  size_t count = 0;
  for (size_t at = 0; at < text.size();) {
    const bool placeholder = PlaceholderAt(text, at) >= 0;
    const size_t next = placeholder ? at + kPlaceholderSize : NextCharacterEnd(text, at);
    const bool line_break = biography && IsLineBreakCarriageReturn(text, at);
    at = next;
    if (line_break) continue;
    if (++count > limit) return true;
  }
  return false;
}

// The refusal of the field's text: "the <field> <what>".
template <typename Refusal>
Error FieldError(FieldId field, Refusal refusal, const std::string& what) {
  refusal.field = field;
  return Error{std::move(refusal), "the " + std::string(FieldName(field)) + " " + what};
}

// "坂 (U+5742, try 阪), 😀 (U+1F600)".
std::string CharacterList(const std::vector<UnstorableCharacter>& characters) {
  std::string list;
  for (const UnstorableCharacter& c : characters) {
    char code_point[16];
    std::snprintf(code_point, sizeof code_point, "U+%04X", static_cast<unsigned>(c.code_point));
    list += (list.empty() ? "" : ", ") + c.character + " (" + code_point +
            (c.stand_in.empty() ? "" : ", try " + c.stand_in) + ")";
  }
  return list;
}

}  // namespace

std::span<const uint8_t> FieldTextBytes(FieldId field, std::span<const uint8_t> field_bytes) {
  const size_t limit = field == FieldId::kBiography ? kBiographyFieldSize : kNameTextLimit;
  const auto bytes = field_bytes.first(std::min(limit, field_bytes.size()));
  const auto terminator = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  return bytes.first(static_cast<size_t>(terminator - bytes.begin()));
}

std::span<const uint8_t> ReadTextBytes(const OfficerFields& fields, FieldId field) {
  return FieldTextBytes(field, FieldReadBytes(fields, field));
}

std::string FieldBytesToDisplay(FieldId field, std::span<const uint8_t> text_bytes, TextView view) {
  // Each run of bytes that are characters is read as the reader reads it,
  // and each byte between runs, which the reader would drop, is shown.
  std::string display;
  size_t run_begin = 0;
  size_t at = 0;  // the end of the bytes the units so far cover
  auto add_run = [&](size_t end) {
    if (end > run_begin)
      display += ReaderDisplay(field, text_bytes.subspan(run_begin, end - run_begin), view);
  };
  for (const HexCharacter& unit : CharacterUnits(field, text_bytes)) {
    if (unit.first > at) {
      add_run(at);
      for (size_t b = at; b < unit.first; ++b) display += Placeholder(text_bytes[b]);
      run_begin = unit.first;
    }
    at = std::max(at, unit.end);
  }
  add_run(at);
  for (size_t b = at; b < text_bytes.size(); ++b) display += Placeholder(text_bytes[b]);
  return display;
}

std::string CountedText(FieldId field, std::string_view display) {
  const std::string stored = StoredLineBreaks(field, display);
  std::string text;
  text.reserve(stored.size());
  for (size_t at = 0; at < stored.size();) {
    if (PlaceholderAt(stored, at) >= 0) {
      text += '?';
      at += kPlaceholderSize;
    } else {
      text += stored[at++];
    }
  }
  return text;
}

std::string StoredLineBreaks(FieldId field, std::string_view display) {
  if (field != FieldId::kBiography) return std::string(display);
  std::string text;
  text.reserve(display.size());
  for (size_t at = 0; at < display.size(); ++at) {
    if (!IsLineBreakCarriageReturn(display, at)) text += display[at];
  }
  return text;
}

bool SameFieldText(FieldId field, std::string_view a, std::string_view b) {
  if (a == b) return true;
  if (field != FieldId::kBiography) return false;
  // Compared in place, as StoredLineBreaks would give them: a pasted book
  // is told apart at its first difference, without a copy.
  size_t i = 0, j = 0;
  while (true) {
    if (i < a.size() && IsLineBreakCarriageReturn(a, i)) ++i;
    if (j < b.size() && IsLineBreakCarriageReturn(b, j)) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (a[i++] != b[j++]) return false;
  }
}

PerField<std::span<const uint8_t>> ReadNameBytes(const OfficerFields& fields) {
  PerField<std::span<const uint8_t>> bytes;
  for (const FieldId name : kNameFields) {
    bytes[FieldIndex(name)] = ReadTextBytes(fields, name);
  }
  return bytes;
}

std::vector<OfficerName> OfficerNamesOf(const PerField<std::span<const uint8_t>>& text_bytes) {
  std::vector<OfficerName> names;
  for (const FieldId field : kNameFields) {
    const std::span<const uint8_t> bytes = text_bytes[FieldIndex(field)];
    if (bytes.empty()) continue;
    names.push_back({FieldBytesToDisplay(field, bytes, TextView::kSimplified),
                     FieldBytesToDisplay(field, bytes, TextView::kTraditional)});
  }
  return names;
}

Status CheckTextInput(std::string_view text) {
  const size_t nul = text.find('\0');
  const size_t ill_formed = FirstIllFormedByte(text.substr(0, nul));
  if (ill_formed == std::string_view::npos && nul == std::string_view::npos) return Status::Ok();
  InvalidTextError invalid;
  std::string reason;
  if (ill_formed != std::string_view::npos) {
    invalid.byte_offset = ill_formed;
    reason = "not UTF-8 text (byte offset " + std::to_string(ill_formed) + ")";
  } else {
    invalid.byte_offset = nul;
    reason = "a NUL character (byte offset " + std::to_string(nul) + ")";
  }
  return Status::Failure(Error{std::move(invalid), std::move(reason)});
}

FieldEncoder::FieldEncoder(FieldId field, std::span<const uint8_t> old_text_bytes, TextView view,
                           std::vector<OfficerName> old_officer_names)
    : field_(field),
      view_(view),
      old_bytes_(old_text_bytes.begin(), old_text_bytes.end()),
      old_officer_names_(std::move(old_officer_names)) {
  // The reader's units, and between them each byte that is no character as
  // a unit of its own, shown as its placeholder.
  struct Unit {
    std::string decoded;
    size_t length = 0;  // characters shown
    size_t first = 0;
    size_t end = 0;
  };
  std::vector<Unit> units;
  size_t at = 0;
  auto add_placeholders = [&](size_t end) {
    for (; at < end; ++at) units.push_back({Placeholder(old_bytes_[at]), 1, at, at + 1});
  };
  for (const HexCharacter& unit : CharacterUnits(field, old_bytes_)) {
    add_placeholders(unit.first);
    std::string decoded = DecodeCodePage(CodePage::k950, unit.carrier);
    const size_t length = CountCharacters(decoded);
    units.push_back({std::move(decoded), length, unit.first, unit.end});
    at = std::max(at, unit.end);
  }
  add_placeholders(old_bytes_.size());
  std::string traditional;
  bool any_placeholder = false;
  for (const Unit& unit : units) {
    traditional += unit.decoded;
    any_placeholder = any_placeholder || PlaceholderAt(unit.decoded, 0) >= 0;
  }
  // The units are the reader's own walk; decoded one by one they give what
  // the reader decodes whole, for a code page without state. Should the two
  // ever differ, nothing is kept, and the display is the reader's.
  if (traditional != FieldBytesToDisplay(field, old_bytes_, TextView::kTraditional)) {
    old_display_ = FieldBytesToDisplay(field, old_bytes_, view);
    return;
  }
  // With placeholders the display is made run by run, as every reader shows it.
  old_display_ = view == TextView::kTraditional ? traditional
                 : any_placeholder              ? FieldBytesToDisplay(field, old_bytes_, view)
                                                : ToSimplified(traditional);
  const std::vector<std::string> shown = SplitShown(old_display_);
  size_t next = 0;
  for (const Unit& unit : units) {
    std::string character;
    for (size_t k = 0; k < unit.length && next < shown.size(); ++k) character += shown[next++];
    // The carriage return the reader adds before a line feed is no stored
    // byte; a 0x0D the field stores is a character like any other.
    const bool added = character == "\r" && old_bytes_[unit.first] == kLineFeed;
    if (!added) old_characters_.push_back({character, {}, unit.first, unit.end});
  }
  // Mapping keeps one character for one, so this holds but for a mapping
  // that could not be loaded; then nothing is kept.
  if (next != shown.size()) old_characters_.clear();
}

// How each old character converts in the context of the old text, to tell
// whether an edit changed its context. Made at the first edit, not when the
// encoder is: a read that shows the text unedited loads no mapping to
// traditional characters.
void FieldEncoder::ConvertOldCharacters() const {
  if (old_converted_) return;
  old_converted_ = true;
  std::vector<std::string> characters;
  std::string text;
  for (const OldCharacter& old : old_characters_) {
    characters.push_back(old.shown);
    text += old.shown;
  }
  const std::vector<std::string> converted =
      ConvertedCharacters(field_, view_, characters, text, old_officer_names_);
  for (size_t i = 0; i < old_characters_.size(); ++i) old_characters_[i].converted = converted[i];
  old_codes_ = CharacterCodes(characters);
}

// A phrase reaches this many characters at most, in OpenCC's dictionaries
// and well beyond, as does a name of the era's tables with a word running
// past its end: an edit changes how text converts no further away.
constexpr size_t kPhraseReach = 16;

std::vector<std::string> FieldEncoder::ConvertedInContext(
    const std::vector<std::string>& characters, const std::vector<uint64_t>& codes,
    std::span<const OfficerName> officer_names) const {
  const size_t m = characters.size();
  if (view_ == TextView::kTraditional) return characters;
  auto same_names = [&](const std::vector<OfficerName>& names) {
    return std::equal(names.begin(), names.end(), officer_names.begin(), officer_names.end());
  };
  // The text converted last, the previous keystroke's or the old text,
  // whichever shares more with this one at its ends: those shared
  // characters convert as they did there, but for a phrase's reach beside
  // the edited middle. A text converted with other names shares nothing:
  // a name changes characters anywhere in the text.
  const std::pair<size_t, size_t> old_ends = same_names(old_officer_names_)
                                                 ? CommonEnds(old_codes_, codes)
                                                 : std::pair<size_t, size_t>{0, 0};
  const bool from_last = last_ && same_names(last_->officer_names) && [&] {
    const auto [head, tail] = CommonEnds(last_->codes, codes);
    return head + tail > old_ends.first + old_ends.second;
  }();
  const auto [head, tail] = from_last ? CommonEnds(last_->codes, codes) : old_ends;
  const size_t reference_size = from_last ? last_->codes.size() : old_characters_.size();
  auto reference_converted = [&](size_t index) -> const std::string& {
    return from_last ? last_->converted[index] : old_characters_[index].converted;
  };
  // Only the edited middle and a phrase's reach on each side can convert
  // differently from before. The window converted has a second reach of
  // context on each side, so every character trusted from it saw its whole
  // phrase.
  const size_t trusted_begin = head > kPhraseReach ? head - kPhraseReach : 0;
  const size_t trusted_end = std::min(m, m - tail + kPhraseReach);
  const size_t window_begin = trusted_begin > kPhraseReach ? trusted_begin - kPhraseReach : 0;
  const size_t window_end = std::min(m, trusted_end + kPhraseReach);
  const std::vector<std::string> window(characters.begin() + static_cast<long>(window_begin),
                                        characters.begin() + static_cast<long>(window_end));
  std::string window_text;
  for (const std::string& character : window) window_text += character;
  const std::vector<std::string> window_converted =
      ConvertedCharacters(field_, view_, window, window_text, officer_names);

  std::vector<std::string> converted(m);
  for (size_t j = 0; j < m; ++j) {
    if (j >= trusted_begin && j < trusted_end) {
      converted[j] = window_converted[j - window_begin];
    } else if (j < trusted_begin) {
      converted[j] = reference_converted(j);  // in the common head
    } else {
      converted[j] = reference_converted(reference_size - (m - j));  // in the common tail
    }
  }
  return converted;
}

// The Big5 code of a character in its traditional form, looked up once per
// encoder: a keystroke meets the same few hundred characters again.
const std::vector<uint8_t>& FieldEncoder::CodeOf(const std::string& traditional) const {
  auto found = codes_.find(traditional);
  if (found == codes_.end()) found = codes_.emplace(traditional, Big5CodeOf(traditional)).first;
  return found->second;
}

Result<std::vector<uint8_t>> FieldEncoder::Encode(
    std::string_view display, std::span<const OfficerName> officer_names) const {
  const size_t limit = FieldTextLimit(field_);
  if (SameFieldText(field_, display, old_display_) && old_bytes_.size() <= limit) {
    return old_bytes_;
  }
  // Every character takes at least one byte (a biography's carriage returns
  // none): a text with more characters than the field holds bytes cannot
  // fit, whatever it is. Checked first, so a pasted book costs no more than
  // a field's worth of text.
  if (HasMoreCharactersThan(display, limit, field_ == FieldId::kBiography)) {
    return FieldError(field_, TextTooLongError{},
                      "takes more than " + std::to_string(limit) + " bytes in Big5");
  }
  if (Status input = CheckTextInput(display); !input.ok()) {
    Error error = input.error();
    error.Get<InvalidTextError>().field = field_;
    error.reason = "the " + std::string(FieldName(field_)) + ": " + error.reason;
    return error;
  }
  const std::string text = StoredLineBreaks(field_, display);
  const std::vector<std::string> characters = SplitShown(text);
  ConvertOldCharacters();
  const std::vector<uint64_t> codes = CharacterCodes(characters);
  const auto [head, tail] = CommonEnds(old_codes_, codes);
  const std::vector<int> kept = AlignWithOld(old_codes_, codes, head, tail, table_);
  const std::vector<std::string> converted = ConvertedInContext(characters, codes, officer_names);
  last_ = LastKeystroke{codes, converted, {officer_names.begin(), officer_names.end()}};
  std::vector<uint8_t> bytes;
  std::vector<std::string> unencodable;
  for (size_t j = 0; j < characters.size(); ++j) {
    if (kept[j] >= 0) {
      const OldCharacter& old = old_characters_[static_cast<size_t>(kept[j])];
      if (old.converted == converted[j]) {
        bytes.insert(bytes.end(), old_bytes_.begin() + static_cast<long>(old.begin),
                     old_bytes_.begin() + static_cast<long>(old.end));
        continue;
      }
    }
    // A placeholder names the byte it stands for, kept or pasted.
    if (const int byte = PlaceholderAt(characters[j], 0); byte >= 0) {
      bytes.push_back(static_cast<uint8_t>(byte));
      continue;
    }
    // A carriage return that keeps no stored 0x0D was typed or pasted: a
    // line break, stored as every line break is.
    if (field_ == FieldId::kBiography && characters[j] == "\r") {
      bytes.push_back(kLineFeed);
      continue;
    }
    const std::vector<uint8_t>& code = CodeOf(converted[j]);
    if (code.empty()) {
      if (std::find(unencodable.begin(), unencodable.end(), characters[j]) == unencodable.end()) {
        unencodable.push_back(characters[j]);
      }
      continue;
    }
    bytes.insert(bytes.end(), code.begin(), code.end());
  }
  if (!unencodable.empty()) {
    std::vector<UnstorableCharacter> described;
    for (const std::string& character : unencodable) {
      described.push_back(DescribeUnstorable(character, RoleOf(field_)));
    }
    const std::string what = "holds characters that Big5 cannot store: " + CharacterList(described);
    UnencodableError unencodable;
    unencodable.characters = std::move(described);
    return FieldError(field_, std::move(unencodable), what);
  }
  if (bytes.size() > limit) {
    TextTooLongError too_long;
    too_long.byte_count = bytes.size();
    return FieldError(field_, too_long,
                      "takes " + std::to_string(bytes.size()) + " bytes in Big5; the field holds " +
                          std::to_string(limit));
  }
  return bytes;
}

}  // namespace s13pk

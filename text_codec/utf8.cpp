/*
 * Walks UTF-8 text one character at a time with ICU's macros, and turns single code points into
 * UTF-8 and back. Splitting, counting and validating share one decoding step, so they agree on
 * where each character ends, even in ill-formed text. Callers that loop pass each returned end
 * back in as the next start.
 */
#include "text_codec/utf8.h"

#include <unicode/utf8.h>

namespace s13pk {

namespace {

// One character's decoding, the one walk every function here takes: where
// the character that starts at byte offset at ends (an ill-formed sequence
// counts as one), and whether it is well formed.
struct DecodedCharacter {
  size_t end;
  bool well_formed;
};

DecodedCharacter DecodeAt(std::string_view utf8, size_t at) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  int32_t i = static_cast<int32_t>(at);
  UChar32 c = 0;
  // U8_NEXT moves i past what it read and sets c negative for an ill-formed sequence, so the walk
  // advances even over bad bytes.
  U8_NEXT(bytes, i, static_cast<int32_t>(utf8.size()), c);
  return {static_cast<size_t>(i), c >= 0};
}

}  // namespace

std::vector<std::string> SplitCharacters(std::string_view utf8) {
  std::vector<std::string> characters;
  for (size_t at = 0; at < utf8.size();) {
    const DecodedCharacter character = DecodeAt(utf8, at);
    if (character.well_formed) {
      characters.emplace_back(utf8.substr(at, character.end - at));
    } else {
      // These bytes are U+FFFD; a cut sequence such as E2 82 before "A" gives one of them, then
      // "A".
      characters.emplace_back("\xEF\xBF\xBD");
    }
    at = character.end;
  }
  return characters;
}

size_t CountCharacters(std::string_view utf8) {
  size_t count = 0;
  for (size_t at = 0; at < utf8.size(); at = DecodeAt(utf8, at).end) ++count;
  return count;
}

size_t NextCharacterEnd(std::string_view utf8, size_t start) {
  return DecodeAt(utf8, start).end;
}

size_t WellFormedLength(std::string_view utf8, size_t at) {
  const DecodedCharacter character = DecodeAt(utf8, at);
  return character.well_formed ? character.end - at : 0;
}

size_t FirstIllFormedByte(std::string_view utf8) {
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = WellFormedLength(utf8, at);
    // Zero must be caught before the addition, or the loop would stay at this offset for good.
    if (length == 0) return at;
    at += length;
  }
  return std::string_view::npos;
}

char32_t FirstCodePoint(std::string_view utf8) {
  if (utf8.empty()) return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  int32_t at = 0;
  UChar32 c = 0;
  U8_NEXT(bytes, at, static_cast<int32_t>(utf8.size()), c);
  return c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
}

std::string Utf8Of(char32_t code_point) {
  // The append macro below checks nothing, so surrogates and values past U+10FFFF are replaced
  // first: 0xD800 comes out as EF BF BD.
  const bool valid = code_point <= 0x10FFFF && (code_point < 0xD800 || code_point > 0xDFFF);
  const auto c = static_cast<UChar32>(valid ? code_point : U'\uFFFD');
  uint8_t bytes[U8_MAX_LENGTH];
  int32_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, c);
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

std::string_view UpToNul(std::string_view text) {
  // Without a NUL, find gives npos and substr keeps the whole text.
  return text.substr(0, text.find('\0'));
}

}  // namespace s13pk

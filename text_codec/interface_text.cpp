/*
 * Decodes UTF-8 text one code point at a time, looks each up by binary search in a constant table
 * compiled into the program, and encodes the result again. No state is kept between calls.
 */
#include "text_codec/interface_text.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <iterator>

#include "text_codec/utf8.h"

namespace s13pk {
namespace {

struct CharacterPair {
  UChar32 simplified;
  UChar32 traditional;
};

constexpr CharacterPair kInterfaceCharacters[] = {
#include "interface_characters.inc"
};

constexpr bool BySimplified(const CharacterPair& a, const CharacterPair& b) {
  return a.simplified < b.simplified;
}
static_assert(std::is_sorted(std::begin(kInterfaceCharacters), std::end(kInterfaceCharacters),
                             BySimplified),
              "the binary search below needs the table in code point order");

// lower_bound may land on a larger neighbour or on the end, so both are ruled out first; a
// character without an entry comes back unchanged.
UChar32 Traditional(UChar32 c) {
  const CharacterPair key{c, c};
  const auto* found = std::lower_bound(std::begin(kInterfaceCharacters),
                                       std::end(kInterfaceCharacters), key, BySimplified);
  return found != std::end(kInterfaceCharacters) && found->simplified == c ? found->traditional : c;
}

}  // namespace

std::string InterfaceToTraditional(std::string_view text) {
  text = UpToNul(text);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  std::string mapped;
  mapped.reserve(text.size());
  for (int32_t at = 0; at < length;) {
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(bytes, at, length, c);
    // U8_APPEND_UNSAFE checks neither room nor value: U8_MAX_LENGTH bytes hold one code point, and
    // the decoder never leaves c negative.
    uint8_t encoded[U8_MAX_LENGTH];
    int32_t size = 0;
    U8_APPEND_UNSAFE(encoded, size, Traditional(c));
    mapped.append(reinterpret_cast<const char*>(encoded), size);
  }
  return mapped;
}

}  // namespace s13pk

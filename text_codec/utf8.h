// Small UTF-8 helpers shared by the codec and the officer file code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace s13pk {

// Splits UTF-8 text into its characters, one string per code point. An
// ill-formed sequence becomes U+FFFD, so the result is always valid UTF-8.
std::vector<std::string> SplitCharacters(std::string_view utf8);

// Number of code points in UTF-8 text (ill-formed bytes count one each).
size_t CountCharacters(std::string_view utf8);

// The end of the character that starts at byte offset start (an
// ill-formed sequence counts as one character). Requires start < size.
size_t NextCharacterEnd(std::string_view utf8, size_t start);

// The length of the well-formed UTF-8 sequence that starts at byte offset
// at, or 0 when the bytes there are not one (a stray continuation byte, an
// overlong form, a surrogate, a code point past U+10FFFF, a cut sequence).
// Requires at < size.
size_t WellFormedLength(std::string_view utf8, size_t at);

// The byte offset of the first ill-formed UTF-8 sequence, or npos.
size_t FirstIllFormedByte(std::string_view utf8);

// The code point of the character that starts the text: U+FFFD for an
// ill-formed sequence, 0 for an empty text.
char32_t FirstCodePoint(std::string_view utf8);

// The UTF-8 form of a code point (U+FFFD for one that is not a character's).
std::string Utf8Of(char32_t code_point);

// The text up to, not including, its first NUL character.
std::string_view UpToNul(std::string_view text);

}  // namespace s13pk

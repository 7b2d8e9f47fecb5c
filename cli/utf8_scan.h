// Checking UTF-8 byte by byte, for text that comes from outside: arguments,
// files, file names.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace s13pk {

// The length of the well-formed UTF-8 sequence that starts at text[at], or 0
// when the bytes there are not one (a stray continuation byte, an overlong
// form, a surrogate, a code point past U+10FFFF or a cut sequence).
// Requires at < text.size().
size_t WellFormedLength(std::string_view text, size_t at);

// The offset of the first byte that keeps text from being stored whole: a
// NUL or the start of an ill-formed sequence. Empty when there is none.
std::optional<size_t> FirstInvalidTextByte(std::string_view text);

}  // namespace s13pk

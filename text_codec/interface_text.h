// The tool's own captions and messages in traditional characters, mapped
// character by character through a table made at build time from OpenCC's
// dictionaries: no dictionary is loaded, so a window can show its captions
// at once and whether or not the dictionaries can be read.
#pragma once

#include <string>
#include <string_view>

namespace s13pk {

// The text up to its first NUL, each simplified character replaced by its
// Taiwan traditional form, as OpenCC's character-by-character mapping
// (opencc/to_traditional_characters.json) gives it; one character for one.
// An ill-formed UTF-8 sequence becomes U+FFFD.
std::string InterfaceToTraditional(std::string_view text);

}  // namespace s13pk

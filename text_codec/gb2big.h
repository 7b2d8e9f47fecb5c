// GB2BIG: simplified/traditional mapping and the hops between the display
// text and the "carrier text" of Big5 bytes.
//
// A carrier text is the std::string of its code page 936 bytes; those bytes
// are the Big5 bytes of a field. Display text is UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "text_codec/chinese_mapping.h"

namespace s13pk {

enum class TextRole {
  kGeneral,
  kSurname,    // surnames keep their surname forms (于 stays 于, not 於)
  kInterface,  // the tool's own captions and messages: mapped character by character
};

// The text up to its first NUL, simplified characters mapped to the
// traditional forms Big5 has; one character for one. Where the mapped form
// of a character has no Big5 code, the next form that has one is taken (the
// character table's other forms, then the character as typed). A general
// text that speaks of an officer takes the forms of the officer's own names
// (see MapChinese).
std::string ToTraditional(std::string_view text, TextRole role = TextRole::kGeneral,
                          std::span<const OfficerName> officer_names = {});

// The text up to its first NUL, traditional characters mapped to simplified;
// one character for one.
std::string ToSimplified(std::string_view text);

// Big5 bytes (as a carrier text) to UTF-8, without any character mapping.
std::string Big5TextToTraditional(std::string_view carrier);

// Big5 bytes (as a carrier text) to display text in simplified characters.
std::string Big5TextToSimplified(std::string_view carrier);

// Display text to the carrier text of the Big5 bytes of its traditional
// form. Characters Big5 lacks become "?"; callers that must not lose a
// character check first with CharactersWithoutBig5.
std::string SimplifiedToBig5Text(std::string_view display, TextRole role = TextRole::kGeneral);

// The characters of the display text whose traditional form Big5 cannot
// store, each once, as the user typed them.
std::vector<std::string> CharactersWithoutBig5(std::string_view display,
                                               TextRole role = TextRole::kGeneral);

// What a refusal says of a character of the display text that Big5 cannot
// store: the character as typed, its code point, and a character Big5
// stores that could be typed in its place, where there is one: its
// simplified form (儁 -> 俊, 幷 -> 并), else a variant Unicode's Unihan data
// gives of it or of its traditional form (坂 -> 阪). A stand-in is stored
// both as typed and through the mapping to traditional characters.
UnstorableCharacter DescribeUnstorable(const std::string& character,
                                       TextRole role = TextRole::kGeneral);

}  // namespace s13pk

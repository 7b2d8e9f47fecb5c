// Asc2Hex: bytes and text meet through "hex text", a run of upper-case
// hexadecimal byte tokens each followed by one space ("SAN" is "53 41 4E ").
// The officer file code never turns bytes into characters directly: it goes
// bytes -> hex text -> characters on reading, and back the same way on saving.
//
// None of these report errors: a step that fails (bad digits, a code that
// makes no character, a token that does not parse, an index past the end of
// the buffer) is skipped and the walk goes on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text_codec/gb2big.h"

namespace s13pk {

// The hex text of bytes: two upper-case digits and a space per byte.
std::string BytesToHex(std::span<const uint8_t> bytes);

// Hex text to a carrier text. Spaces are ignored, so every byte must be two
// digits. A value above 0x7F starts a two-byte code of code page 936 that
// takes the next two digits too; a code that is no character adds nothing,
// and neither does a lead byte with nothing after it.
std::string HexToText(std::string_view hex);

// One character of the carrier text HexToText makes, with the bytes of the
// hex text it came from: byte tokens first..end-1, counted from 0 with the
// spaces ignored (two digits a byte).
struct HexCharacter {
  std::string carrier;
  size_t first = 0;
  size_t end = 0;
};

// The walk of HexToText, character by character: HexToText is these
// carriers joined. Bytes that make no character are in no range.
std::vector<HexCharacter> HexCharacters(std::string_view hex);

// A carrier text to hex text, one token per byte of each code page 936
// character: control characters 1..31 as "0" and their digits ("0A ", "01B "),
// printable ASCII and DEL as two digits, a two-byte character as its lead and
// trail tokens ("D6 D0 "). A lone byte above 0x7F, or NUL, gives its token and
// an empty one ("80  "), which ends the text on the save path.
std::string TextToHex(std::string_view carrier);

// Parses each space-separated token ("&H" and hex digits, as a signed 16-bit
// number) into the byte at its index. The buffer's size is fixed: tokens past
// its end, tokens that do not parse and values outside 0..255 leave their
// element unchanged. Returns the number of tokens, the empty one after a
// final space included.
int HexToBytes(std::string_view hex, std::span<uint8_t> buffer);

// s without any occurrence of c.
std::string RemoveChar(std::string_view s, std::string_view c);

// Hex text of Big5 bytes to display text (simplified characters).
std::string HexToDisplay(std::string_view hex);

// Hex text of Big5 bytes to UTF-8 in the file's own traditional characters.
std::string HexToTraditional(std::string_view hex);

// Display text to the hex text of the Big5 bytes of its traditional form.
std::string DisplayToHex(std::string_view display, TextRole role = TextRole::kGeneral);

}  // namespace s13pk

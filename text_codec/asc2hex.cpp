/*
 * Converts between bytes, hex text and carrier text, a string that holds Big5 bytes as code page
 * 936 characters. Reading runs BytesToHex, then HexCharacters by way of HexToText, then the Big5
 * conversions; saving runs DisplayToHex through TextToHex. HexToBytes fills the final buffer but
 * accepts only tokens that start with "&H", which TextToHex does not write, so the prefix has to
 * be added in between. The functions share no state.
 */
#include "text_codec/asc2hex.h"

#include <charconv>
#include <optional>

#include "text_codec/code_page.h"

namespace s13pk {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Upper-case hexadecimal without leading zeros ("A" for 10, "0" for 0).
std::string Hex(unsigned value) {
  // Digits come out lowest first and are put in front: 31 gives F, then 1, so "1F". The test at
  // the end of the loop lets 0 still produce one digit.
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  return digits;
}

// The whole string must be digits: from_chars stops quietly at the first bad character, hence the
// check of end. Empty input and values too large for unsigned give nullopt too.
std::optional<unsigned> ParseHex(std::string_view digits) {
  unsigned value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// One "&H" token as a signed 16-bit number: at most four digits, and values
// from 0x8000 up wrap to negatives, as the 16-bit parse they stand for does.
std::optional<int> ParseAmpersandHToken(std::string_view token) {
  if (token.size() < 3 || token[0] != '&' || (token[1] != 'H' && token[1] != 'h')) {
    return std::nullopt;
  }
  // Leading zeros do not count towards the four digits, so "&H01B" is 27, and one digit is kept so
  // that "&H00000" is still 0.
  std::string_view digits = token.substr(2);
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (digits.size() > 4) return std::nullopt;
  const std::optional<unsigned> value = ParseHex(digits);
  if (!value) return std::nullopt;
  // "&H7FFF" stays 32767, while "&HFFFF" becomes -1, which HexToBytes then rejects as out of
  // range.
  return static_cast<int>(static_cast<int16_t>(static_cast<uint16_t>(*value)));
}

}  // namespace

std::string BytesToHex(std::span<const uint8_t> bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 3);
  for (const uint8_t byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
    hex += ' ';
  }
  return hex;
}

std::vector<HexCharacter> HexCharacters(std::string_view hex) {
  const std::string digits = RemoveChar(hex, " ");
  std::vector<HexCharacter> characters;
  size_t at = 0;
  while (at < digits.size()) {
    // Two digits make one byte token. In "53 D6 D0" the S covers tokens 0 to 1, and the pair
    // starts at digit 2 and covers tokens 1 to 3.
    const size_t token = at / 2;
    const std::optional<unsigned> value = ParseHex(std::string_view(digits).substr(at, 2));
    if (!value || *value <= 0x7F) {
      if (value)
        characters.push_back({std::string(1, static_cast<char>(*value)), token, token + 1});
      at += 2;
      continue;
    }
    const std::optional<unsigned> code = ParseHex(std::string_view(digits).substr(at, 4));
    // Near the end substr returns fewer than four digits, which still parse as a smaller number,
    // so the length is tested as well.
    if (code && digits.size() - at >= 4 && IsCodePage936Pair(*code >> 8, *code & 0xFF)) {
      characters.push_back(
          {std::string{static_cast<char>(*code >> 8), static_cast<char>(*code & 0xFF)}, token,
           token + 2});
    }
    // Both bytes are consumed even when they make no character, so a trail byte is not read again
    // as ASCII.
    at += 4;
  }
  return characters;
}

std::string HexToText(std::string_view hex) {
  std::string carrier;
  for (const HexCharacter& character : HexCharacters(hex)) carrier += character.carrier;
  return carrier;
}

std::string TextToHex(std::string_view carrier) {
  std::string hex;
  size_t at = 0;
  while (at < carrier.size()) {
    const auto byte = static_cast<uint8_t>(carrier[at]);
    // Only the lead's range and the presence of a next byte are tested, not the trail's value.
    // 0x80, 0xFF and a lead at the very end fall through to the single-byte cases.
    const bool pair = byte >= 0x81 && byte != 0xFF && at + 1 < carrier.size();
    if (pair) {
      const auto trail = static_cast<uint8_t>(carrier[at + 1]);
      hex += std::string{kDigits[byte >> 4], kDigits[byte & 0xF], ' '};
      hex += std::string{kDigits[trail >> 4], kDigits[trail & 0xF], ' '};
      at += 2;
      continue;
    }
    if (byte > 0 && byte < 0x20) {
      hex += "0" + Hex(byte) + " ";
    } else if (byte >= 0x20 && byte <= 0x7F) {
      // DEL is written as the plain byte it is; it must not end the text.
      hex += Hex(byte) + " ";
    } else {
      hex += Hex(byte) + "  ";
    }
    ++at;
  }
  return hex;
}

int HexToBytes(std::string_view hex, std::span<uint8_t> buffer) {
  // Without this the loop would count one empty token.
  if (hex.empty()) return 0;
  int count = 0;
  size_t start = 0;
  while (true) {
    const size_t space = hex.find(' ', start);
    const std::string_view token =
        hex.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
    const std::optional<int> value = ParseAmpersandHToken(token);
    const auto index = static_cast<size_t>(count);
    if (value && *value >= 0 && *value <= 0xFF && index < buffer.size()) {
      buffer[index] = static_cast<uint8_t>(*value);
    }
    // Unusable tokens count too, so later ones keep their index: "&H41 zz &H42 " sets elements 0
    // and 2, leaves 1 alone and returns 4.
    ++count;
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  return count;
}

std::string RemoveChar(std::string_view s, std::string_view c) {
  // An empty c is found at every position without moving start, so the loop below would never end.
  if (c.empty()) return std::string(s);
  std::string result;
  size_t start = 0;
  for (size_t found = s.find(c); found != std::string_view::npos; found = s.find(c, start)) {
    result += s.substr(start, found - start);
    // The search resumes after the match, so an occurrence formed by the joining stays: removing
    // "ab" from "aabb" leaves "ab".
    start = found + c.size();
  }
  result += s.substr(start);
  return result;
}

std::string HexToDisplay(std::string_view hex) {
  return Big5TextToSimplified(HexToText(hex));
}

std::string HexToTraditional(std::string_view hex) {
  return Big5TextToTraditional(HexToText(hex));
}

// The reverse of HexToDisplay; role is passed on to the choice of traditional characters.
std::string DisplayToHex(std::string_view display, TextRole role) {
  return TextToHex(SimplifiedToBig5Text(display, role));
}

}  // namespace s13pk

#include "text_codec/utf8.h"

#include <unicode/utf8.h>

namespace s13pk {

std::vector<std::string> SplitCharacters(std::string_view utf8) {
  std::vector<std::string> characters;
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const int32_t length = static_cast<int32_t>(utf8.size());
  int32_t i = 0;
  while (i < length) {
    const int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
      characters.emplace_back("\xEF\xBF\xBD");
    } else {
      characters.emplace_back(utf8.substr(start, i - start));
    }
  }
  return characters;
}

size_t CountCharacters(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const int32_t length = static_cast<int32_t>(utf8.size());
  size_t count = 0;
  int32_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    ++count;
  }
  return count;
}

size_t NextCharacterEnd(std::string_view utf8, size_t start) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  int32_t i = static_cast<int32_t>(start);
  UChar32 c = 0;
  U8_NEXT(bytes, i, static_cast<int32_t>(utf8.size()), c);
  return static_cast<size_t>(i);
}

size_t WellFormedLength(std::string_view utf8, size_t at) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  int32_t i = static_cast<int32_t>(at);
  UChar32 c = 0;
  U8_NEXT(bytes, i, static_cast<int32_t>(utf8.size()), c);
  return c < 0 ? 0 : static_cast<size_t>(i) - at;
}

size_t FirstIllFormedByte(std::string_view utf8) {
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = WellFormedLength(utf8, at);
    if (length == 0) return at;
    at += length;
  }
  return std::string_view::npos;
}

std::string_view UpToNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace s13pk

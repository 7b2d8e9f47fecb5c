#include "text_codec/gb2big.h"

#include <algorithm>

#include "text_codec/chinese_mapping.h"
#include "text_codec/code_page.h"
#include "text_codec/interface_text.h"
#include "text_codec/utf8.h"

namespace s13pk {

std::string ToTraditional(std::string_view text, TextRole role) {
  switch (role) {
    case TextRole::kSurname:
      return MapChinese(Mapping::kToTraditionalSurname, UpToNul(text));
    case TextRole::kInterface:
      return InterfaceToTraditional(text);
    case TextRole::kGeneral:
      break;
  }
  return MapChinese(Mapping::kToTraditional, UpToNul(text));
}

std::string ToSimplified(std::string_view text) {
  return MapChinese(Mapping::kToSimplified, UpToNul(text));
}

// The carrier's code page 936 encoding is its own bytes, so re-reading it as
// Big5 is a plain decode of those bytes.
std::string Big5TextToTraditional(std::string_view carrier) {
  return DecodeCodePage(CodePage::k950, carrier);
}

std::string Big5TextToSimplified(std::string_view carrier) {
  return ToSimplified(Big5TextToTraditional(carrier));
}

// Every Big5 byte pair is also a well-formed code page 936 pair, so the
// carrier is the Big5 bytes themselves.
std::string SimplifiedToBig5Text(std::string_view display, TextRole role) {
  return EncodeCodePage(CodePage::k950, ToTraditional(display, role));
}

std::vector<std::string> CharactersWithoutBig5(std::string_view display, TextRole role) {
  // Mapping keeps one character for one, so position i of both lists is the
  // same character; report it as typed, since the user never sees the other.
  const std::vector<std::string> typed = SplitCharacters(UpToNul(display));
  const std::vector<std::string> traditional = SplitCharacters(ToTraditional(display, role));
  std::vector<std::string> missing;
  for (size_t i = 0; i < traditional.size() && i < typed.size(); ++i) {
    if (CharactersMissingFrom(CodePage::k950, traditional[i]).empty()) continue;
    if (std::find(missing.begin(), missing.end(), typed[i]) == missing.end()) {
      missing.push_back(typed[i]);
    }
  }
  return missing;
}

}  // namespace s13pk

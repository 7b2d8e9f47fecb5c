#include "text_codec/gb2big.h"

#include <algorithm>
#include <iterator>

#include "text_codec/chinese_mapping.h"
#include "text_codec/code_page.h"
#include "text_codec/interface_text.h"
#include "text_codec/utf8.h"

namespace s13pk {
namespace {

// A character Big5 lacks and a variant of it that Big5 stores, from
// Unicode's Unihan data, made at build time; sorted by character.
struct StandIn {
  char32_t character;
  char32_t stand_in;
};
constexpr StandIn kStandIns[] = {
#include "stand_ins.inc"
};

std::string UnihanStandIn(char32_t character) {
  const auto found = std::lower_bound(
      std::begin(kStandIns), std::end(kStandIns), character,
      [](const StandIn& entry, char32_t wanted) { return entry.character < wanted; });
  if (found == std::end(kStandIns) || found->character != character) return {};
  return Utf8Of(found->stand_in);
}

bool HasBig5Code(const std::string& character) {
  return CharactersMissingFrom(CodePage::k950, character).empty();
}

// The mapped text with each character that Big5 cannot store replaced by
// the next form of the typed character that it can: the character table's
// other traditional forms in their order, then the typed character itself
// (兼收并蓄 maps to 兼收幷蓄, which Big5 lacks; 兼收並蓄 is stored). A
// character with no such form keeps its mapped form, for the checks to
// refuse it.
std::string WithBig5Forms(std::string_view typed, std::string mapped) {
  if (CharactersMissingFrom(CodePage::k950, mapped).empty()) return mapped;
  const std::vector<std::string> typed_characters = SplitCharacters(typed);
  std::vector<std::string> mapped_characters = SplitCharacters(mapped);
  if (typed_characters.size() != mapped_characters.size()) return mapped;
  std::string result;
  for (size_t i = 0; i < mapped_characters.size(); ++i) {
    std::string& character = mapped_characters[i];
    if (!HasBig5Code(character)) {
      std::vector<std::string> forms = TraditionalFormsOf(typed_characters[i]);
      forms.push_back(typed_characters[i]);
      const auto storable = std::find_if(forms.begin(), forms.end(), HasBig5Code);
      if (storable != forms.end()) character = *storable;
    }
    result += character;
  }
  return result;
}

}  // namespace

std::string ToTraditional(std::string_view text, TextRole role,
                          std::span<const OfficerName> officer_names) {
  const std::string_view typed = UpToNul(text);
  switch (role) {
    case TextRole::kSurname:
      return WithBig5Forms(typed, MapChinese(Mapping::kToTraditionalSurname, typed));
    case TextRole::kInterface:
      return InterfaceToTraditional(typed);
    case TextRole::kGeneral:
      break;
  }
  return WithBig5Forms(typed, MapChinese(Mapping::kToTraditional, typed, officer_names));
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

UnstorableCharacter DescribeUnstorable(const std::string& character, TextRole role) {
  const char32_t code_point = FirstCodePoint(character);
  // Each form, and first its simplified form, which is what the user types.
  for (const std::string& form : {character, UnihanStandIn(code_point),
                                  UnihanStandIn(FirstCodePoint(ToTraditional(character, role)))}) {
    if (form.empty()) continue;
    for (const std::string& candidate : {ToSimplified(form), form}) {
      if (candidate == character || CountCharacters(candidate) != 1) continue;
      if (HasBig5Code(candidate) && CharactersWithoutBig5(candidate, role).empty()) {
        return {character, code_point, candidate};
      }
    }
  }
  return {character, code_point, {}};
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

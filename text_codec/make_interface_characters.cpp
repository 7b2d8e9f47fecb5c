// Builds the table of the tool's own captions and messages in traditional
// characters: each character that the character-by-character mapping
// (CONFIG, simplified to Taiwan traditional forms) changes, beside what it
// becomes. Made at build time through OpenCC's own API, so the window shows
// its captions with a lookup and loads no dictionary to do it.
//
//   make_interface_characters CONFIG OPENCC_DICTIONARIES OUTPUT.inc
//
// The table maps one code point to one, which holds because every key of the
// two dictionaries is one character: the mapping then cannot depend on the
// characters around one. A dictionary with a longer key stops the build.
#include <unicode/utf8.h>
#include <opencc/Converter.hpp>
#include <opencc/Lexicon.hpp>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/build_tool.h"
#include "text_codec/opencc_config.h"

namespace {

// The code point of a text of exactly one character.
UChar32 OnlyCodePoint(const std::string& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t at = 0;
  UChar32 c = -1;
  if (length > 0) U8_NEXT(bytes, at, length, c);
  if (c < 0 || at != length) throw std::runtime_error("not one character: \"" + text + "\"");
  return c;
}

void MakeTable(const std::vector<std::string>& arguments) {
  const std::string& dictionaries = arguments[1];
  const opencc::ConverterPtr mapping = s13pk::LoadBuildConfig(arguments[0], dictionaries);
  std::map<UChar32, UChar32> table;  // sorted by code point, for a binary search
  // Each key of the two dictionaries that the mapping changes.
  s13pk::ForEachKey(dictionaries, {"STCharacters", "TWVariants"}, [&](const std::string& key) {
    const UChar32 from = OnlyCodePoint(key);
    const UChar32 to = OnlyCodePoint(mapping->Convert(key));
    if (to != from) table[from] = to;
  });
  std::string output = "// Made at build time by make_interface_characters; do not edit.\n";
  char line[40];
  for (const auto& [from, to] : table) {
    std::snprintf(line, sizeof line, "{0x%04X, 0x%04X},\n", static_cast<unsigned>(from),
                  static_cast<unsigned>(to));
    output += line;
  }
  s13pk::WriteBuildOutput(arguments[2], output);
}

}  // namespace

int main(int argc, char** argv) {
  return s13pk::RunBuildTool(argc, argv, "make_interface_characters",
                             {"CONFIG", "OPENCC_DICTIONARIES", "OUTPUT"}, MakeTable);
}

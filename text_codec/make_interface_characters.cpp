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
#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MarisaDict.hpp>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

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

// Adds each key of the dictionary that the mapping changes.
void AddChangedKeys(const std::string& dictionary, const opencc::Converter& mapping,
                    std::map<UChar32, UChar32>& table) {
  FILE* file = std::fopen(dictionary.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot open " + dictionary);
  const opencc::MarisaDictPtr dict = opencc::MarisaDict::NewFromFile(file);
  std::fclose(file);
  for (const auto& entry : *dict->GetLexicon()) {
    const UChar32 from = OnlyCodePoint(entry->Key());
    const UChar32 to = OnlyCodePoint(mapping.Convert(entry->Key()));
    if (to != from) table[from] = to;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_interface_characters CONFIG OPENCC_DICTIONARIES OUTPUT\n";
    return 2;
  }
  const std::string dictionaries = argv[2];
  try {
    opencc::Config loader;
    const opencc::ConverterPtr mapping =
        s13pk::LoadOpenccConfig(loader, argv[1], dictionaries, dictionaries);

    std::map<UChar32, UChar32> table;  // sorted by code point, for a binary search
    for (const char* name : {"STCharacters", "TWVariants"}) {
      AddChangedKeys(dictionaries + "/" + name + ".ocd2", *mapping, table);
    }
    std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
    output << "// Made at build time by make_interface_characters; do not edit.\n";
    char line[40];
    for (const auto& [from, to] : table) {
      std::snprintf(line, sizeof line, "{0x%04X, 0x%04X},\n", static_cast<unsigned>(from),
                    static_cast<unsigned>(to));
      output << line;
    }
    output.close();
    if (!output) throw std::runtime_error(std::string("cannot write ") + argv[3]);
  } catch (const std::exception& error) {
    std::cerr << "make_interface_characters: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

// Builds the phrase dictionary of the one-step mapping to simplified
// characters: every key of OpenCC's traditional-to-simplified phrases and of
// its Taiwan-variant dictionaries, mapped through the two-step reference
// mapping (Taiwan variants back to OpenCC's traditional forms, then to
// simplified). With it one conversion step does what the two did, so the
// read looks each character up in half the tables.
//
//   make_simplified_phrases REFERENCE_CONFIG OPENCC_DICTIONARIES OUTPUT.ocd2
#include <opencc/Lexicon.hpp>
#include <opencc/MarisaDict.hpp>
#include <opencc/TextDict.hpp>

#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "text_codec/opencc_config.h"

namespace {

// Adds every key of the dictionary, mapped by the reference converter.
void AddKeys(const std::string& dictionary, const opencc::Converter& reference,
             std::map<std::string, std::string>& entries) {
  FILE* file = std::fopen(dictionary.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot open " + dictionary);
  const opencc::MarisaDictPtr dict = opencc::MarisaDict::NewFromFile(file);
  std::fclose(file);
  for (const auto& entry : *dict->GetLexicon()) {
    entries[entry->Key()] = reference.Convert(entry->Key());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_simplified_phrases REFERENCE_CONFIG OPENCC_DICTIONARIES OUTPUT\n";
    return 2;
  }
  const std::string dictionaries = argv[2];
  try {
    opencc::Config loader;
    const opencc::ConverterPtr reference =
        s13pk::LoadOpenccConfig(loader, argv[1], dictionaries, dictionaries);

    std::map<std::string, std::string> entries;  // sorted, as a lexicon must be
    for (const char* name : {"TSPhrases", "TWVariantsRevPhrases", "TWVariantsRev"}) {
      AddKeys(dictionaries + "/" + name + ".ocd2", *reference, entries);
    }
    opencc::LexiconPtr lexicon(new opencc::Lexicon);
    for (const auto& [key, value] : entries) {
      lexicon->Add(opencc::DictEntryFactory::New(key, value));
    }
    const opencc::TextDict text(lexicon);
    FILE* output = std::fopen(argv[3], "wb");
    if (!output) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    opencc::MarisaDict::NewFromDict(text)->SerializeToFile(output);
    if (std::fclose(output) != 0) throw std::runtime_error(std::string("cannot write ") + argv[3]);
  } catch (const std::exception& error) {
    std::cerr << "make_simplified_phrases: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

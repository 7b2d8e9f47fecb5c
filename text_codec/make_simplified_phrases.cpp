// Builds the phrase dictionary of the one-step mapping to simplified
// characters: every key of OpenCC's traditional-to-simplified phrases and of
// its Taiwan-variant dictionaries, mapped through the two-step reference
// mapping (Taiwan variants back to OpenCC's traditional forms, then to
// simplified). With it one conversion step does what the two did, so the
// read looks each character up in half the tables.
//
// The era's words, places and names of two or more characters (the tables
// the mapping to traditional characters takes first) are added the other
// way round, traditional to simplified, in place of any key they share: a
// text stored from the simplified form then shows that form again.
//
// So is a character default of the era's words whose traditional form the
// reference shows as another character (鉅 as 巨, where 钜 was typed): the
// stored form then shows as the character typed. OpenCC's phrases that
// write that traditional form for another character (巨款 as 鉅款) and
// showed as typed before are added the other way round too, so that they
// still do.
//
//   make_simplified_phrases REFERENCE_CONFIG OPENCC_DICTIONARIES OUTPUT.ocd2 WORDS PLACES NAMES
#include <opencc/Lexicon.hpp>
#include <opencc/MarisaDict.hpp>
#include <opencc/TextDict.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/build_tool.h"
#include "text_codec/era_table.h"
#include "text_codec/opencc_config.h"

namespace {

void MakeDictionary(const std::vector<std::string>& arguments) {
  const std::string& dictionaries = arguments[1];
  const opencc::ConverterPtr reference = s13pk::LoadBuildConfig(arguments[0], dictionaries);
  std::map<std::string, std::string> entries;  // sorted, as a lexicon must be
  // Every key, mapped by the reference converter.
  s13pk::ForEachKey(dictionaries, {"TSPhrases", "TWVariantsRevPhrases", "TWVariantsRev"},
                    [&](const std::string& key) { entries[key] = reference->Convert(key); });
  std::map<std::string, std::string> era;  // traditional form -> simplified form
  std::set<std::string> shown_otherwise;   // traditional characters of such defaults
  for (size_t table = 3; table < 6; ++table) {
    for (const s13pk::EraEntry& entry : s13pk::ReadEraTable(arguments[table])) {
      if (s13pk::IsOneCharacter(entry.simplified) &&
          reference->Convert(entry.traditional) != entry.simplified) {
        shown_otherwise.insert(entry.traditional);
      }
      const auto [kept, added] = era.emplace(entry.traditional, entry.simplified);
      if (!added && kept->second != entry.simplified) {
        throw std::runtime_error(arguments[table] + ": " + entry.traditional + " is both " +
                                 kept->second + " and " + entry.simplified);
      }
    }
  }
  if (!shown_otherwise.empty()) {
    const opencc::LexiconPtr phrases =
        s13pk::LoadDictionary(dictionaries + "/STPhrases.ocd2")->GetLexicon();
    for (const auto& phrase : *phrases) {
      const std::string& traditional = phrase->GetDefault();
      const bool writes_one = std::any_of(shown_otherwise.begin(), shown_otherwise.end(),
                                          [&](const std::string& character) {
                                            return traditional.find(character) != std::string::npos;
                                          });
      if (writes_one && reference->Convert(traditional) == phrase->Key()) {
        entries[traditional] = phrase->Key();
      }
    }
  }
  for (const auto& [traditional, simplified] : era) entries[traditional] = simplified;
  s13pk::DictionaryEntries dictionary;
  for (auto& [key, value] : entries) dictionary[key] = {std::move(value)};
  s13pk::WriteDictionary(dictionary, arguments[2]);
}

}  // namespace

int main(int argc, char** argv) {
  return s13pk::RunBuildTool(
      argc, argv, "make_simplified_phrases",
      {"REFERENCE_CONFIG", "OPENCC_DICTIONARIES", "OUTPUT", "WORDS", "PLACES", "NAMES"},
      MakeDictionary);
}

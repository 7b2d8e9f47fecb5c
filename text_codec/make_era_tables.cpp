// Builds the mapping to traditional characters' own tables from the era's
// tables (see era_table.h), at build time:
//   PHRASES.ocd2     OpenCC's phrases with the era's words of two or more
//                    characters in place of any phrase of the same key: one
//                    dictionary, so that the longest word at a place wins
//                    whichever table it came from (in a group of
//                    dictionaries the first to match would win instead);
//   CHARACTERS.ocd2  the era's defaults of single characters, consulted
//                    after the phrases and before OpenCC's characters;
//   NAMES.inc        the personal names and the places, sorted, as C++
//                    initialisers of {simplified, traditional}, for the
//                    codec to find them before any word;
//   WORDS.inc        the common words (in the word list WORD_FREQUENCIES, a
//                    segmenter's dictionary of "word frequency tag" lines)
//                    that start inside a name and run past its end, as C++
//                    string initialisers: a name gives way to them (关于吉祥
//                    is 关于 and 吉祥, not 于吉).
//   MODERN_WORDS.inc the words of the list inside OpenCC's phrases that hold
//                    a character of more than one form, sorted, as C++
//                    string initialisers; COMMON_MODERN_WORDS.inc those of
//                    them the list counts kCommonModernWord times or more.
// A form Big5 cannot store stops the build, as does a name in both tables.
//
//   make_era_tables WORDS PLACES NAMES OPENCC_DICTIONARIES WORD_FREQUENCIES
//                   PHRASES.ocd2 CHARACTERS.ocd2 NAMES.inc WORDS.inc
//                   ERA_WORDS.inc MODERN_WORDS.inc COMMON_MODERN_WORDS.inc
#include <unicode/unistr.h>
#include <opencc/Lexicon.hpp>
#include <opencc/MarisaDict.hpp>
#include <opencc/TextDict.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/build_tool.h"
#include "text_codec/era_table.h"
#include "text_codec/opencc_config.h"
#include "text_codec/utf8.h"
#include "text_codec/word_list.h"

namespace {

using s13pk::EraEntry;
using s13pk::ForEachListedWord;
using s13pk::IsOneCharacter;
using s13pk::kCommonModernWord;

// The longest name and the longest word running past a name, in
// characters: together within the reach the field encoder gives an edit
// (16 characters), as whether a name is taken depends on both.
constexpr int32_t kLongestName = 8;
constexpr size_t kLongestWord = 8;

// A word this frequent in the word list is a common one: 吉祥 (926), 禁止
// (2582), 会议; rarer entries are mostly names and terms of art.
constexpr long kCommonWord = 100;

using Entries = s13pk::DictionaryEntries;

std::vector<EraEntry> ReadStorable(const std::string& path) {
  std::vector<EraEntry> entries = s13pk::ReadEraTable(path);
  for (const EraEntry& entry : entries) {
    if (!s13pk::Big5Stores(entry.traditional)) {
      throw std::runtime_error(path + ": Big5 cannot store " + entry.traditional);
    }
  }
  return entries;
}

// The common words of the list that begin with the end of a name (all of
// it but its first character or more) and go on past it.
std::set<std::string> WordsRunningPastNames(const std::map<std::string, std::string>& names,
                                            const std::string& word_list) {
  std::set<std::string> name_ends;
  for (const auto& [name, traditional] : names) {
    const std::vector<std::string> characters = s13pk::SplitCharacters(name);
    std::string end;
    for (size_t i = characters.size(); i-- > 1;) name_ends.insert(end = characters[i] + end);
  }
  std::set<std::string> words;
  ForEachListedWord(word_list, [&](const std::string& word, long frequency) {
    if (frequency < kCommonWord) return;
    const std::vector<std::string> characters = s13pk::SplitCharacters(word);
    if (characters.size() > kLongestWord) return;
    std::string start;
    for (size_t i = 0; i + 1 < characters.size(); ++i) {
      if (name_ends.contains(start += characters[i])) {
        words.insert(word);
        return;
      }
    }
  });
  return words;
}

void MakeTables(const std::vector<std::string>& arguments) {
  const std::vector<EraEntry> words = ReadStorable(arguments[0]);
  Entries phrases;
  const opencc::LexiconPtr opencc_phrases =
      s13pk::LoadDictionary(arguments[3] + "/STPhrases.ocd2")->GetLexicon();
  for (const auto& entry : *opencc_phrases) phrases[entry->Key()] = entry->Values();
  Entries characters;
  for (const EraEntry& word : words) {
    (IsOneCharacter(word.simplified) ? characters : phrases)[word.simplified] = {word.traditional};
  }
  s13pk::WriteDictionary(phrases, arguments[5]);
  s13pk::WriteDictionary(characters, arguments[6]);
  std::string era_words = "// Made at build time by make_era_tables; do not edit.\n";
  for (const EraEntry& word : words) {
    if (!IsOneCharacter(word.simplified)) era_words += "\"" + word.simplified + "\",\n";
  }
  s13pk::WriteBuildOutput(arguments[9], era_words);
  std::string modern_words = "// Made at build time by make_era_tables; do not edit.\n";
  std::string common_modern_words = modern_words;
  const opencc::LexiconPtr opencc_characters =
      s13pk::LoadDictionary(arguments[3] + "/STCharacters.ocd2")->GetLexicon();
  for (const auto& [word, frequency] :
       s13pk::ModernWordsInPhrases(*opencc_phrases, *opencc_characters, arguments[4])) {
    modern_words += "\"" + word + "\",\n";
    if (frequency >= kCommonModernWord) common_modern_words += "\"" + word + "\",\n";
  }
  s13pk::WriteBuildOutput(arguments[10], modern_words);
  s13pk::WriteBuildOutput(arguments[11], common_modern_words);

  std::map<std::string, std::string> names;
  for (const std::string& path : {arguments[1], arguments[2]}) {
    for (const EraEntry& name : ReadStorable(path)) {
      if (IsOneCharacter(name.simplified)) {
        throw std::runtime_error(path + ": " + name.simplified +
                                 " is one character; a name found before words has two or more");
      }
      if (icu::UnicodeString::fromUTF8(name.simplified).countChar32() > kLongestName) {
        throw std::runtime_error(path + ": " + name.simplified + " is longer than " +
                                 std::to_string(kLongestName) + " characters");
      }
      if (!names.emplace(name.simplified, name.traditional).second) {
        throw std::runtime_error(path + ": " + name.simplified + " is in another table already");
      }
    }
  }
  std::string output = "// Made at build time by make_era_tables; do not edit.\n";
  for (const auto& [simplified, traditional] : names) {
    output += "{\"" + simplified + "\", \"" + traditional + "\"},\n";
  }
  s13pk::WriteBuildOutput(arguments[7], output);

  output = "// Made at build time by make_era_tables; do not edit.\n";
  for (const std::string& word : WordsRunningPastNames(names, arguments[4])) {
    output += "\"" + word + "\",\n";
  }
  s13pk::WriteBuildOutput(arguments[8], output);
}

}  // namespace

int main(int argc, char** argv) {
  return s13pk::RunBuildTool(argc, argv, "make_era_tables",
                             {"WORDS", "PLACES", "NAMES", "OPENCC_DICTIONARIES", "WORD_FREQUENCIES",
                              "PHRASES.ocd2", "CHARACTERS.ocd2", "NAMES.inc", "WORDS.inc",
                              "ERA_WORDS.inc", "MODERN_WORDS.inc", "COMMON_MODERN_WORDS.inc"},
                             MakeTables);
}

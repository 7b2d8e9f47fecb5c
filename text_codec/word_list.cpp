/*
 * Picks from a segmenter's word list the words that occur inside OpenCC phrases and hold a
 * character with several conversions. Two lookup sets are built from the dictionaries first, then
 * the list is streamed once through a callback that tests words against both. No state outlives a
 * call.
 */
#include "text_codec/word_list.h"

#include <opencc/Lexicon.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "text_codec/utf8.h"

namespace s13pk {

void ForEachListedWord(const std::string& word_list,
                       const std::function<void(const std::string&, long)>& take) {
  std::ifstream input(word_list, std::ios::binary);
  if (!input) throw std::runtime_error("cannot read " + word_list);
  std::string line;
  while (std::getline(input, line)) {
    std::istringstream fields(line);
    std::string word;
    long frequency = 0;
    // A line without a word and then a number, such as a blank one, is skipped.
    if (fields >> word >> frequency) take(word, frequency);
  }
}

std::map<std::string, long> ModernWordsInPhrases(const opencc::Lexicon& phrases,
                                                 const opencc::Lexicon& characters,
                                                 const std::string& word_list) {
  std::set<std::string> one_to_many;
  for (const auto& entry : characters) {
    if (entry->NumValues() > 1) one_to_many.insert(entry->Key());
  }
  std::set<std::string> inside_phrases;
  for (const auto& entry : phrases) {
    const std::vector<std::string> characters_of = SplitCharacters(entry->Key());
    for (size_t begin = 0; begin < characters_of.size(); ++begin) {
      std::string word = characters_of[begin];
      for (size_t end = begin + 1; end < characters_of.size(); ++end) {
        // The run grows by one character per turn and a copy is stored: a phrase ABC gives AB, ABC
        // and BC, never a single character.
        inside_phrases.insert(word += characters_of[end]);
      }
    }
  }
  std::map<std::string, long> words;  // and their frequencies
  ForEachListedWord(word_list, [&](const std::string& word, long frequency) {
    if (!inside_phrases.contains(word)) return;
    const std::vector<std::string> characters_of = SplitCharacters(word);
    if (std::any_of(characters_of.begin(), characters_of.end(), [&](const std::string& character) {
          return one_to_many.contains(character);
        })) {
      // A new entry starts at 0, and a repeated word keeps its highest frequency: 5 then 3 stays
      // 5.
      words[word] = std::max(words[word], frequency);
    }
  });
  return words;
}

}  // namespace s13pk

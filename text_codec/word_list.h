// Reading a segmenter's word list (jieba's dict.txt: "word frequency tag"
// lines), for the programs that build the codec's tables and its context
// model: which of its words are the plain modern words inside OpenCC's
// phrases that the books may write otherwise.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace opencc {
class Lexicon;
}

namespace s13pk {

// A modern word this frequent in the word list is one of plain modern text's
// everyday words (宣布 7604, 头发 3096, 制作 4804): the context model needs
// the weight of many neighbours to take OpenCC's form from it. Below, the
// list's frequencies alone tell everyday words (周末 654, 柜台 373) too
// poorly from terms the books write otherwise (并为 3, 奸臣 285, 念经 193) to
// trust. Chosen by measurement on the era's books and the modern sentences.
constexpr long kCommonModernWord = 3000;

// Calls take with each word of the word list and its frequency. Throws
// std::runtime_error when the list cannot be read.
void ForEachListedWord(const std::string& word_list,
                       const std::function<void(const std::string&, long)>& take);

// The words of the list (of any frequency) of two or more characters that
// stand inside one of OpenCC's phrases and hold a character of more than
// one form in its character table, with their frequencies in the list.
std::map<std::string, long> ModernWordsInPhrases(const opencc::Lexicon& phrases,
                                                 const opencc::Lexicon& characters,
                                                 const std::string& word_list);

}  // namespace s13pk

// Learns the context model of the one-to-many simplified characters from
// the era's books (a folder of books in traditional characters, read as
// era_corpus.h says), at the developer's hand, not at build time: the model
// is committed, so the build needs no corpus.
//
// Each sentence of a book, but for the held-out paragraphs, is turned into
// simplified characters as OpenCC's t2s does; every character there that
// OpenCC's character table gives more than one traditional form, where the
// book writes one of those forms, is an example of that form in its
// context. The book's form is taken in its Taiwan variant (t2tw: 爲 as 為),
// the form the codec stores, and the preposition 于, which some editions
// write, as 於, the form the rest write and the codec stores.
//
// MODEL.txt, a comment header and then one rule a line, sorted by bytes:
//   CHARACTER TAB BEFORE TAB AFTER TAB FORM TAB WEIGHT
// BEFORE and AFTER are the simplified characters beside it (a pattern of
// context_patterns.h; both empty for the character's default), FORM the
// form the books write there most, WEIGHT 100 times the natural log of
// (examples of that form + 1/4) / (examples of the other forms + 1/4),
// rounded. A rule is kept only when it outweighs the character's default
// and no rule of fewer neighbours gives its form with as much weight, as one
// that does either can never decide. (Measured on the held-out sentences,
// rules seen once help: their weight is low, 161, but more than many
// characters' defaults.)
//
// BOOKS_WORDS.txt, a comment header and then one word a line, sorted: the
// rarer modern words inside OpenCC's phrases (in WORD_LIST, jieba's dict.txt,
// under kCommonModernWord) that the books write in a form of their own,
// other than OpenCC's, and far more often than plain modern text uses them:
//   WORD TAB FORM TAB IN_BOOKS TAB IN_LIST
// Where the codec meets such a word, the model's form backed by the books'
// form of the word outweighs OpenCC's phrase.
//
//   make_context_model CORPUS_FOLDER OPENCC_DICTIONARIES WORD_LIST MODEL.txt BOOKS_WORDS.txt
#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MarisaDict.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/build_tool.h"
#include "text_codec/context_patterns.h"
#include "text_codec/era_corpus.h"
#include "text_codec/era_table.h"
#include "text_codec/opencc_config.h"
#include "text_codec/utf8.h"
#include "text_codec/word_list.h"

namespace {

using s13pk::ContextPattern;
using s13pk::kContextPatterns;

constexpr size_t kMostForms = 8;

using Counts = std::array<uint32_t, kMostForms>;

int Weight(uint32_t most, uint32_t rest) {
  return static_cast<int>(std::lround(100.0 * std::log((most + 0.25) / (rest + 0.25))));
}

// The longest modern word looked for in the books, in characters.
constexpr size_t kLongestModernWord = 8;

// A rarer modern word of OpenCC's phrases is one of the books' own where
// they write it in one form at least this many times as often as in all
// others together (plus kLeastLead times), and at least kBooksShare times as
// often as the word list counts it: a term the books use far more than plain
// modern text does (奸臣, 元凶, 休戚: 姦臣, 元凶, 休戚 in the books, OpenCC
// 奸臣, 元兇, 休慼), not an everyday word they happen to hold in another
// sense (周末, 手表, 欲望). A word only one book writes so needs twice the
// share: one book's usage may be its own time's (戒烟 of 官場現形記 is 戒煙,
// of opium, and 戒菸 today). Chosen by measurement on the held-out sentences
// and the modern ones.
constexpr uint32_t kFormLead = 3;
constexpr uint32_t kLeastLead = 2;
constexpr double kBooksShare = 0.1;
constexpr double kOneBookShare = 0.2;

class Learner {
 public:
  Learner(const std::string& dictionaries, const std::string& word_list)
      : forms_(s13pk::OneToManyCharacters(dictionaries)) {
    to_simplified_ = config_.NewFromFile(dictionaries + "/t2s.json");
    to_taiwan_ = config_.NewFromFile(dictionaries + "/t2tw.json");
    s2tw_ = config_.NewFromFile(dictionaries + "/s2tw.json");
    const opencc::LexiconPtr phrases =
        s13pk::LoadDictionary(dictionaries + "/STPhrases.ocd2")->GetLexicon();
    const opencc::LexiconPtr characters =
        s13pk::LoadDictionary(dictionaries + "/STCharacters.ocd2")->GetLexicon();
    for (const auto& [word, frequency] :
         s13pk::ModernWordsInPhrases(*phrases, *characters, word_list)) {
      if (frequency < s13pk::kCommonModernWord) rare_modern_words_.emplace(word, frequency);
    }
  }

  void Learn(const std::string& book_name, std::string_view sentence) {
    const std::vector<std::string> book = s13pk::SplitCharacters(sentence);
    const std::vector<std::string> typed =
        s13pk::SplitCharacters(to_simplified_->Convert(std::string(sentence)));
    const std::vector<std::string> stored =
        s13pk::SplitCharacters(to_taiwan_->Convert(std::string(sentence)));
    if (typed.size() != book.size() || stored.size() != book.size()) return;
    std::vector<std::string> labelled = stored;  // the forms learnt, 于 as 於
    for (size_t i = 0; i < typed.size(); ++i) {
      const auto forms = forms_.find(typed[i]);
      if (forms == forms_.end()) continue;
      if (std::find(forms->second.begin(), forms->second.end(), book[i]) == forms->second.end()) {
        continue;
      }
      // A form Big5 lacks could never be stored: no example of it.
      if (!Storable(stored[i])) continue;
      // The preposition is 於, whichever the edition wrote.
      const bool preposition = book[i] == "于" && !s13pk::IsYuOfAName(book, i);
      if (preposition) labelled[i] = "於";
      const size_t label = LabelOf(typed[i], labelled[i]);
      for (const ContextPattern& pattern : kContextPatterns) {
        if (s13pk::PatternFits(pattern, i, typed.size())) {
          ++counts_[s13pk::ContextKey(typed, i, pattern)][label];
        }
      }
    }
    CountModernWords(book_name, typed, labelled);
  }

  // The rarer modern words the books write in a form of their own, sorted,
  // one a line: WORD TAB FORM TAB IN_BOOKS TAB IN_LIST.
  std::string BooksWords() const {
    std::string lines;
    for (const auto& [word, forms] : word_forms_) {
      uint32_t total = 0;
      const std::pair<const std::string, WordForm>* best = nullptr;
      for (const auto& form : forms) {
        total += form.second.count;
        if (!best || form.second.count > best->second.count) best = &form;
      }
      const uint32_t count = best->second.count;
      const long in_list = rare_modern_words_.at(word);
      const double share = best->second.books.size() > 1 ? kBooksShare : kOneBookShare;
      if (count < kFormLead * (total - count) + kLeastLead ||
          count < share * static_cast<double>(in_list) ||
          best->first == to_taiwan_->Convert(s2tw_->Convert(word))) {
        continue;
      }
      lines += word + "\t" + best->first + "\t" + std::to_string(count) + "\t" +
               std::to_string(in_list) + "\n";
    }
    return lines;
  }

  // The rules, sorted, one a line.
  std::string Rules() const {
    std::map<std::string, int> defaults;  // a character's default weight
    for (const auto& [key, counts] : counts_) {
      if (key.ends_with("\t\t\t")) defaults[key.substr(0, key.size() - 3)] = Best(counts).second;
    }
    std::vector<std::string> lines;
    for (const auto& [key, counts] : counts_) {
      const std::string character = key.substr(0, key.find('\t'));
      const auto [label, weight] = Best(counts);
      const bool is_default = key.ends_with("\t\t\t");
      if (!is_default && (weight <= defaults.at(character) ||
                          HasParentAsStrong(key, labels_.at(character)[label], weight))) {
        continue;
      }
      lines.push_back(key + labels_.at(character)[label] + "\t" + std::to_string(weight) + "\n");
    }
    std::sort(lines.begin(), lines.end());
    std::string rules;
    for (const std::string& line : lines) rules += line;
    return rules;
  }

 private:
  struct WordForm {
    uint32_t count = 0;
    std::set<std::string> books;  // that write it so
  };

  // Counts the forms the book writes each rarer modern word of typed in.
  void CountModernWords(const std::string& book, const std::vector<std::string>& typed,
                        const std::vector<std::string>& labelled) {
    for (size_t begin = 0; begin < typed.size(); ++begin) {
      std::string word = typed[begin];
      std::string form = labelled[begin];
      for (size_t end = begin + 1; end < typed.size() && end - begin < kLongestModernWord; ++end) {
        word += typed[end];
        form += labelled[end];
        if (!rare_modern_words_.contains(word) || !Storable(form)) continue;
        WordForm& counted = word_forms_[word][form];
        ++counted.count;
        counted.books.insert(book);
      }
    }
  }

  bool Storable(const std::string& form) {
    const auto known = storable_.find(form);
    if (known != storable_.end()) return known->second;
    return storable_[form] = s13pk::Big5Stores(form);
  }

  // Whether a rule of fewer neighbours, which applies wherever the rule of
  // key does, gives the same form with at least its weight: the rule of key
  // could then never change a choice.
  bool HasParentAsStrong(const std::string& key, const std::string& form, int weight) const {
    const size_t first_tab = key.find('\t');
    const size_t second_tab = key.find('\t', first_tab + 1);
    const std::string character = key.substr(0, first_tab);
    const std::vector<std::string> before = s13pk::SplitCharacters(
        std::string_view(key).substr(first_tab + 1, second_tab - first_tab - 1));
    const std::vector<std::string> after = s13pk::SplitCharacters(
        std::string_view(key).substr(second_tab + 1, key.size() - second_tab - 2));
    for (const ContextPattern& pattern : kContextPatterns) {
      if (pattern.before > before.size() || pattern.after > after.size() ||
          (pattern.before == before.size() && pattern.after == after.size())) {
        continue;
      }
      // The parent's key, of the rule's characters in the order typed.
      std::vector<std::string> around(before.end() - static_cast<long>(pattern.before),
                                      before.end());
      around.push_back(character);
      around.insert(around.end(), after.begin(), after.begin() + static_cast<long>(pattern.after));
      const std::string parent = s13pk::ContextKey(around, pattern.before, pattern);
      const auto [label, parent_weight] = Best(counts_.at(parent));
      if (labels_.at(character)[label] == form && parent_weight >= weight) return true;
    }
    return false;
  }

  size_t LabelOf(const std::string& character, const std::string& form) {
    std::vector<std::string>& labels = labels_[character];
    const auto found = std::find(labels.begin(), labels.end(), form);
    if (found != labels.end()) return static_cast<size_t>(found - labels.begin());
    if (labels.size() == kMostForms) throw std::runtime_error("too many forms of " + character);
    labels.push_back(form);
    return labels.size() - 1;
  }

  // The form seen most (the first in the order seen, on a tie) and its weight.
  static std::pair<size_t, int> Best(const Counts& counts) {
    size_t best = 0;
    uint32_t total = 0;
    for (size_t label = 0; label < kMostForms; ++label) {
      total += counts[label];
      if (counts[label] > counts[best]) best = label;
    }
    return {best, Weight(counts[best], total - counts[best])};
  }

  opencc::Config config_;
  opencc::ConverterPtr to_simplified_;
  opencc::ConverterPtr to_taiwan_;
  opencc::ConverterPtr s2tw_;
  std::map<std::string, std::vector<std::string>> forms_;
  std::unordered_map<std::string, long> rare_modern_words_;  // and their frequencies
  std::map<std::string, std::map<std::string, WordForm>> word_forms_;
  std::map<std::string, std::vector<std::string>> labels_;
  std::unordered_map<std::string, Counts> counts_;
  std::unordered_map<std::string, bool> storable_;
};

constexpr const char* kHeader =
    "# The context model of the one-to-many simplified characters, made by\n"
    "# make_context_model from the era's books (see README.md beside it).\n"
    "# Each line: CHARACTER, BEFORE, AFTER, FORM, WEIGHT, parted by tabs:\n"
    "# where CHARACTER is typed with BEFORE just before it and AFTER just\n"
    "# after, the books write FORM, with the evidence WEIGHT (100 ln of the\n"
    "# odds, from the counts plus one quarter). Empty BEFORE and AFTER: the\n"
    "# character's default. The rule of most weight that applies decides.\n";

constexpr const char* kWordsHeader =
    "# The rarer modern words of OpenCC's phrases that the era's books write\n"
    "# in a form of their own, made by make_context_model (see README.md).\n"
    "# Each line: WORD, FORM, IN_BOOKS, IN_LIST, parted by tabs: the books\n"
    "# write WORD as FORM IN_BOOKS times, far more often than otherwise, and\n"
    "# the word list counts WORD IN_LIST times.\n";

void MakeModel(const std::vector<std::string>& arguments) {
  Learner learner(arguments[1], arguments[2]);
  s13pk::ForEachCorpusSentence(
      arguments[0], [&](const std::string& book, std::string_view sentence, bool held_out) {
        if (!held_out) learner.Learn(book, sentence);
      });
  s13pk::WriteBuildOutput(arguments[3], std::string(kHeader) + learner.Rules());
  s13pk::WriteBuildOutput(arguments[4], std::string(kWordsHeader) + learner.BooksWords());
}

}  // namespace

int main(int argc, char** argv) {
  return s13pk::RunBuildTool(
      argc, argv, "make_context_model",
      {"CORPUS_FOLDER", "OPENCC_DICTIONARIES", "WORD_LIST", "MODEL.txt", "BOOKS_WORDS.txt"},
      MakeModel,
      "Learns the context model of the one-to-many simplified characters "
      "from a folder of the era's books.");
}

// The measure of the stored forms on text the context model did not learn
// from. Each sentence is typed as OpenCC's t2s gives it, stored as
// `s13pk set --biography` stores it (the field encoder), read back as
// `s13pk show --traditional` shows it, and compared with the original at
// every character that OpenCC's character table gives more than one
// traditional form where the original writes one of them (a decision). A
// stored form other than the original's there is an error in meaning, but
// for two forms of one word: Taiwan variants of each other (爲/為), 脩/修,
// 羣/群, 游/遊, 歎/嘆, 謚/諡, 鑒/鑑, 閑/閒, 儁/俊 (which Big5 lacks), and
// 於/于 but where the original's 于 is a name's (單于, 淳于, 鮮于, 于闐, and
// any 于 of a book that writes the preposition 於 nearly always; a surname
// 于 elsewhere is not told apart). OpenCC's s2t and s2tw are measured beside it on the same text.
//
//   era_text_measure books CORPUS_FOLDER OPENCC_DICTIONARIES [ERRORS]
//     the held-out sentences of each book of the corpus (era_corpus.h);
//   era_text_measure modern SENTENCES OPENCC_DICTIONARIES [ERRORS]
//     a file of "simplified TAB reference" lines, the reference taken as
//     the original.
// Prints a table, one row a book (or the modern text) and one for all:
// sentences measured, then for each of this build, s2t and s2tw the
// sentences without an error in meaning and the errors in meaning. ERRORS,
// when given, receives this build's errors, one a line.
#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MarisaDict.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "officer_file/field_text.h"
#include "text_codec/era_corpus.h"
#include "text_codec/gb2big.h"
#include "text_codec/opencc_config.h"
#include "text_codec/utf8.h"

namespace s13pk {
namespace {

// The longest sentence a biography (500 bytes) surely holds.
constexpr size_t kLongestSentence = 240;

struct Sentence {
  std::string original;
  std::string typed;
};

struct Tally {
  size_t sentences = 0;
  std::array<size_t, 3> right_sentences{};
  std::array<size_t, 3> errors{};
  size_t decisions = 0;
};

constexpr const char* kSystems[] = {"this build", "s2t", "s2tw"};

class Measure {
 public:
  explicit Measure(const std::string& dictionaries) : forms_(OneToManyCharacters(dictionaries)) {
    to_simplified_ = config_.NewFromFile(dictionaries + "/t2s.json");
    to_taiwan_ = config_.NewFromFile(dictionaries + "/t2tw.json");
    s2t_ = config_.NewFromFile(dictionaries + "/s2t.json");
    s2tw_ = config_.NewFromFile(dictionaries + "/s2tw.json");
  }

  std::string Typed(const std::string& original) const { return to_simplified_->Convert(original); }

  // Measures the sentences of one book; errors of this build go to errors.
  Tally Run(const std::string& book, const std::vector<Sentence>& sentences,
            std::ostream* errors) const {
    size_t yu = 0;
    size_t yu_preposition = 0;
    for (const Sentence& sentence : sentences) {
      for (const std::string& character : SplitCharacters(sentence.original)) {
        yu += character == "于";
        yu_preposition += character == "於";
      }
    }
    const bool yu_is_a_name = yu_preposition > 20 * yu;
    Tally tally;
    for (const Sentence& sentence : sentences) {
      const std::vector<std::string> original = SplitCharacters(sentence.original);
      const std::vector<std::string> typed = SplitCharacters(sentence.typed);
      if (typed.size() != original.size() || typed.size() > kLongestSentence) continue;
      const FieldEncoder encoder(FieldId::kBiography, {}, TextView::kSimplified);
      const auto stored = encoder.Encode(sentence.typed);
      if (!stored.ok()) continue;
      const std::array<std::vector<std::string>, 3> outputs = {
          SplitCharacters(
              Big5TextToTraditional(std::string(stored.value().begin(), stored.value().end()))),
          SplitCharacters(s2t_->Convert(sentence.typed)),
          SplitCharacters(s2tw_->Convert(sentence.typed))};
      if (outputs[0].size() != typed.size() || outputs[1].size() != typed.size() ||
          outputs[2].size() != typed.size()) {
        continue;
      }
      ++tally.sentences;
      std::array<size_t, 3> sentence_errors{};
      for (size_t i = 0; i < typed.size(); ++i) {
        if (!IsOneOfForms(typed[i], original[i])) continue;
        ++tally.decisions;
        const bool in_name = original[i] == "于" && (yu_is_a_name || IsYuOfAName(original, i));
        for (size_t system = 0; system < 3; ++system) {
          if (SameWord(outputs[system][i], original[i], in_name)) continue;
          ++sentence_errors[system];
          if (system == 0 && errors) {
            *errors << book << '\t' << typed[i] << '\t' << original[i] << '\t' << outputs[0][i]
                    << '\t' << sentence.original << '\n';
          }
        }
      }
      for (size_t system = 0; system < 3; ++system) {
        tally.errors[system] += sentence_errors[system];
        tally.right_sentences[system] += sentence_errors[system] == 0;
      }
    }
    return tally;
  }

 private:
  // Whether original is one of the traditional forms of the typed
  // character, or a Taiwan variant of one (裡 of 裏): the references of
  // modern text are written in Taiwan's forms, and so are some books.
  bool IsOneOfForms(const std::string& typed, const std::string& original) const {
    const auto forms = forms_.find(typed);
    if (forms == forms_.end()) return false;
    if (std::ranges::find(forms->second, original) != forms->second.end()) return true;
    const std::string taiwan = Taiwan(original);
    return std::ranges::any_of(forms->second,
                               [&](const std::string& form) { return Taiwan(form) == taiwan; });
  }

  // The Taiwan variant of a character, as t2tw gives it.
  const std::string& Taiwan(const std::string& character) const {
    const auto known = taiwan_.find(character);
    if (known != taiwan_.end()) return known->second;
    return taiwan_[character] = to_taiwan_->Convert(character);
  }

  bool SameWord(const std::string& stored, const std::string& original, bool yu_in_name) const {
    if (stored == original) return true;
    if (Taiwan(stored) == Taiwan(original)) return true;
    static const std::set<std::pair<std::string, std::string>> kVariants = [] {
      std::set<std::pair<std::string, std::string>> pairs;
      for (const auto& [a, b] :
           std::initializer_list<std::pair<std::string, std::string>>{{"脩", "修"},
                                                                      {"羣", "群"},
                                                                      {"游", "遊"},
                                                                      {"歎", "嘆"},
                                                                      {"謚", "諡"},
                                                                      {"鑒", "鑑"},
                                                                      {"閑", "閒"},
                                                                      {"儁", "俊"},
                                                                      {"於", "于"}}) {
        pairs.insert(std::minmax(a, b));
      }
      return pairs;
    }();
    const auto pair = std::minmax(stored, original);
    if (!kVariants.contains({pair.first, pair.second})) return false;
    return !(original == "于" && yu_in_name);
  }

  opencc::Config config_;
  opencc::ConverterPtr to_simplified_;
  opencc::ConverterPtr to_taiwan_;
  opencc::ConverterPtr s2t_;
  opencc::ConverterPtr s2tw_;
  DictionaryEntries forms_;
  mutable std::map<std::string, std::string> taiwan_;
};

void PrintRow(const std::string& name, const Tally& tally) {
  std::cout << "| " << name << " | " << tally.sentences << " | " << tally.decisions;
  for (size_t system = 0; system < 3; ++system) {
    std::cout << " | " << tally.right_sentences[system] << " | " << tally.errors[system];
  }
  std::cout << " |\n";
}

void Add(Tally& total, const Tally& tally) {
  total.sentences += tally.sentences;
  total.decisions += tally.decisions;
  for (size_t system = 0; system < 3; ++system) {
    total.right_sentences[system] += tally.right_sentences[system];
    total.errors[system] += tally.errors[system];
  }
}

int Run(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::cerr << "usage: era_text_measure books CORPUS_FOLDER OPENCC_DICTIONARIES [ERRORS]\n"
                 "       era_text_measure modern SENTENCES OPENCC_DICTIONARIES [ERRORS]\n";
    return 2;
  }
  const std::string mode = argv[1];
  const Measure measure(argv[3]);
  std::ofstream errors_file;
  if (argc == 5) errors_file.open(argv[4]);
  std::ostream* errors = argc == 5 ? &errors_file : nullptr;
  std::map<std::string, std::vector<Sentence>> books;
  std::vector<std::string> order;
  if (mode == "books") {
    ForEachCorpusSentence(
        argv[2], [&](const std::string& book, std::string_view sentence, bool held_out) {
          if (!held_out) return;
          if (!books.contains(book)) order.push_back(book);
          books[book].push_back({std::string(sentence), measure.Typed(std::string(sentence))});
        });
  } else if (mode == "modern") {
    std::ifstream input(argv[2]);
    std::string line;
    order.push_back("modern");
    while (std::getline(input, line)) {
      const size_t tab = line.find('\t');
      if (line.empty() || line.front() == '#' || tab == std::string::npos) continue;
      books["modern"].push_back({line.substr(tab + 1), line.substr(0, tab)});
    }
  } else {
    std::cerr << "era_text_measure: unknown mode " << mode << '\n';
    return 2;
  }
  std::cout << "| book | sentences | decisions";
  for (const char* system : kSystems) {
    std::cout << " | " << system << ": all right | " << system << ": errors";
  }
  std::cout << " |\n|---|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  Tally total;
  for (const std::string& book : order) {
    const Tally tally = measure.Run(book, books[book], errors);
    PrintRow(book, tally);
    Add(total, tally);
  }
  if (order.size() > 1) PrintRow("all", total);
  return 0;
}

}  // namespace
}  // namespace s13pk

int main(int argc, char** argv) {
  try {
    return s13pk::Run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "era_text_measure: " << error.what() << '\n';
    return 1;
  }
}

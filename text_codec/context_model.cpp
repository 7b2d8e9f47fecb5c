#include "text_codec/context_model.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "base/embedded_files.h"
#include "text_codec/context_patterns.h"

namespace s13pk {

// Defined by the build (cmake/embed_files.cmake): model.txt and
// books_words.txt.
std::span<const EmbeddedFile> ContextModelFiles();

namespace {

// The rules of each character: its block of lines in the model's text,
// which is sorted, so that a rule is found by binary search where it lies.
// Nothing is copied: the text serves as it is carried.
class RuleTable {
 public:
  RuleTable() {
    std::string_view text = ContextModelText();
    std::string_view character;
    const char* block_begin = nullptr;
    while (!text.empty()) {
      const size_t end = std::min(text.find('\n'), text.size());
      const std::string_view line = text.substr(0, end);
      if (!line.empty() && line.front() != '#') {
        const std::string_view line_character = line.substr(0, line.find('\t'));
        if (line_character != character) {
          if (block_begin) blocks_.emplace(character, std::string_view(block_begin, line.data()));
          character = line_character;
          block_begin = line.data();
        }
      }
      text.remove_prefix(std::min(end + 1, text.size()));
    }
    if (block_begin) blocks_.emplace(character, std::string_view(block_begin, text.data()));
  }

  // The lines of the character's rules, each ended by a line feed; empty
  // when the model does not know the character.
  std::string_view Of(std::string_view character) const {
    const auto found = blocks_.find(character);
    return found == blocks_.end() ? std::string_view() : found->second;
  }

 private:
  std::unordered_map<std::string_view, std::string_view> blocks_;
};

const RuleTable& Rules() {
  static const RuleTable& table = *new RuleTable;  // serves until the program ends
  return table;
}

struct Rule {
  std::string_view form;
  int weight = 0;
};

// The rest of the line that starts with key, among sorted lines (each
// ended by a line feed but perhaps the last); nothing when none does. As
// each key ends with a tab, which no field holds, comparing a line's first
// bytes with a key orders them as the lines are.
std::optional<std::string_view> FindLine(std::string_view lines, std::string_view key) {
  size_t low = 0;
  size_t high = lines.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const size_t previous_end =
        middle == 0 ? std::string_view::npos : lines.rfind('\n', middle - 1);
    const size_t begin = previous_end == std::string_view::npos ? 0 : previous_end + 1;
    const size_t end = std::min(lines.find('\n', begin), lines.size());
    const std::string_view line = lines.substr(begin, end - begin);
    const int order = line.substr(0, key.size()).compare(key);
    if (order < 0) {
      low = end + 1;
    } else if (order > 0) {
      high = begin;
    } else {
      return line.substr(key.size());
    }
  }
  return std::nullopt;
}

// The rule of the key (CHARACTER TAB BEFORE TAB AFTER TAB) among the
// sorted lines of block.
std::optional<Rule> Find(std::string_view block, std::string_view key) {
  const std::optional<std::string_view> rest = FindLine(block, key);
  if (!rest) return std::nullopt;
  const size_t tab = rest->find('\t');
  if (tab == std::string_view::npos) return std::nullopt;
  Rule rule{rest->substr(0, tab)};
  const std::string_view weight = rest->substr(tab + 1);
  if (std::from_chars(weight.data(), weight.data() + weight.size(), rule.weight).ec !=
      std::errc()) {
    return std::nullopt;
  }
  return rule;
}

// A rule that reads more neighbours is surer than its counts alone say (a
// context seen a few times in the books, as 熙兄弟并, is seldom a chance):
// each neighbour it reads, but a punctuation mark, adds this to its weight,
// in choosing between rules and against the tables' forms. Chosen by
// measurement on the held-out sentences and the modern ones.
constexpr int kWeightPerNeighbour = 40;

// The marks between words in the books and in what users type: a
// neighbour that is one of them tells where the character stands in its
// sentence, not what it means (里。 ends 行三百里。 in the books, and 在宫殿里。
// in plain text), and adds no trust to a rule.
bool IsPunctuation(std::string_view character) {
  static constexpr std::string_view kMarks[] = {"。", "，", "、", "；", "：", "？", "！", "「",
                                                "」", "『", "』", "（", "）", "《", "》", "〈",
                                                "〉", "—",  "…",  "·",  "﹑", "　"};
  return std::ranges::find(kMarks, character) != std::end(kMarks);
}

}  // namespace

std::string_view BooksFormOfWord(std::string_view word) {
  if (word.empty()) return {};
  // The comment lines ("#") sort before every word.
  const std::optional<std::string_view> rest = FindLine(BooksWordsText(), std::string(word) + '\t');
  return rest ? rest->substr(0, rest->find('\t')) : std::string_view();
}

std::string_view BooksWordsText() {
  const EmbeddedFile* file = FindEmbeddedFile(ContextModelFiles(), "books_words.txt");
  return file ? file->bytes : std::string_view();
}

std::string_view ContextModelText() {
  const EmbeddedFile* model = FindEmbeddedFile(ContextModelFiles(), "model.txt");
  return model ? model->bytes : std::string_view();
}

std::optional<ContextChoice> ChooseInContext(std::span<const std::string> characters, size_t at) {
  const std::string_view rules = Rules().Of(characters[at]);
  if (rules.empty()) return std::nullopt;
  std::optional<ContextChoice> best;
  for (const ContextPattern& pattern : kContextPatterns) {
    if (!PatternFits(pattern, at, characters.size())) continue;
    const std::optional<Rule> rule = Find(rules, ContextKey(characters, at, pattern));
    if (!rule) continue;
    const size_t neighbours = pattern.before + pattern.after;
    size_t words = 0;  // the neighbours that are no punctuation marks
    for (size_t k = at - pattern.before; k <= at + pattern.after; ++k) {
      words += k != at && !IsPunctuation(characters[k]);
    }
    const int weight = rule->weight + kWeightPerNeighbour * static_cast<int>(words);
    if (!best || weight > best->weight) {
      best = ContextChoice{.form = rule->form,
                           .weight = weight,
                           .odds = rule->weight,
                           .by_neighbours = neighbours > 0,
                           .before = pattern.before,
                           .after = pattern.after};
    }
  }
  return best;
}

}  // namespace s13pk

#include "text_codec/context_model.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <vector>

#include "base/embedded_files.h"
#include "text_codec/context_patterns.h"

namespace s13pk {

// Defined by the build (cmake/embed_files.cmake): model.txt.
std::span<const EmbeddedFile> ContextModelFiles();

namespace {

// A rule's line without its end: CHARACTER, BEFORE, AFTER, FORM, WEIGHT.
struct Rule {
  std::string_view key;  // CHARACTER TAB BEFORE TAB AFTER TAB
  std::string_view form;
  int weight = 0;
};

// The rules by character, each character's sorted by key as the file is.
class RuleTable {
 public:
  RuleTable() {
    std::string_view text = ContextModelText();
    while (!text.empty()) {
      const size_t end = std::min(text.find('\n'), text.size());
      const std::string_view line = text.substr(0, end);
      text.remove_prefix(std::min(end + 1, text.size()));
      if (line.empty() || line.front() == '#') continue;
      if (const std::optional<Rule> rule = Parsed(line)) rules_.push_back(*rule);
    }
    for (size_t i = 0; i < rules_.size();) {
      const std::string_view character = CharacterOf(rules_[i]);
      size_t end = i;
      while (end < rules_.size() && CharacterOf(rules_[end]) == character) ++end;
      by_character_.emplace(character, std::span<const Rule>(rules_).subspan(i, end - i));
      i = end;
    }
  }

  // The rules of the character, or an empty span.
  std::span<const Rule> Of(std::string_view character) const {
    const auto found = by_character_.find(character);
    return found == by_character_.end() ? std::span<const Rule>() : found->second;
  }

 private:
  static std::string_view CharacterOf(const Rule& rule) {
    return rule.key.substr(0, rule.key.find('\t'));
  }

  static std::optional<Rule> Parsed(std::string_view line) {
    size_t tab = 0;
    for (int field = 0; field < 3; ++field) {
      tab = line.find('\t', tab);
      if (tab == std::string_view::npos) return std::nullopt;
      ++tab;
    }
    const size_t form_end = line.find('\t', tab);
    if (form_end == std::string_view::npos) return std::nullopt;
    Rule rule{line.substr(0, tab), line.substr(tab, form_end - tab)};
    const std::string_view weight = line.substr(form_end + 1);
    if (std::from_chars(weight.data(), weight.data() + weight.size(), rule.weight).ec !=
        std::errc()) {
      return std::nullopt;
    }
    return rule;
  }

  std::vector<Rule> rules_;
  std::unordered_map<std::string_view, std::span<const Rule>> by_character_;
};

const RuleTable& Rules() {
  static const RuleTable& table = *new RuleTable;  // serves until the program ends
  return table;
}

const Rule* Find(std::span<const Rule> rules, const std::string& key) {
  const auto found = std::lower_bound(
      rules.begin(), rules.end(), key,
      [](const Rule& rule, const std::string& wanted) { return rule.key < wanted; });
  return found != rules.end() && found->key == key ? &*found : nullptr;
}

}  // namespace

std::string_view ContextModelText() {
  const EmbeddedFile* model = FindEmbeddedFile(ContextModelFiles(), "model.txt");
  return model ? model->bytes : std::string_view();
}

std::optional<ContextChoice> ChooseInContext(std::span<const std::string> characters, size_t at) {
  const std::span<const Rule> rules = Rules().Of(characters[at]);
  if (rules.empty()) return std::nullopt;
  std::optional<ContextChoice> best;
  for (const ContextPattern& pattern : kContextPatterns) {
    if (!PatternFits(pattern, at, characters.size())) continue;
    const Rule* rule = Find(rules, ContextKey(characters, at, pattern));
    if (rule && (!best || rule->weight > best->weight)) {
      best = ContextChoice{rule->form, rule->weight, pattern.before + pattern.after > 0};
    }
  }
  return best;
}

}  // namespace s13pk

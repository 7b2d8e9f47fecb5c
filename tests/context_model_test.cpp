// The context model as the codec carries it: rules the codec can search,
// each giving a form Big5 stores, and the rule of most weight deciding.
#include "text_codec/context_model.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "text_codec/chinese_mapping.h"
#include "text_codec/code_page.h"
#include "text_codec/gb2big.h"
#include "text_codec/utf8.h"

namespace s13pk {
namespace {

struct RuleLine {
  std::string key;  // CHARACTER TAB BEFORE TAB AFTER TAB
  std::vector<std::string> fields;
};

std::vector<RuleLine> RuleLines() {
  std::vector<RuleLine> rules;
  std::string_view text = ContextModelText();
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string line(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') continue;
    RuleLine rule;
    size_t begin = 0;
    for (size_t tab; (tab = line.find('\t', begin)) != std::string::npos; begin = tab + 1) {
      rule.fields.push_back(line.substr(begin, tab - begin));
    }
    rule.fields.push_back(line.substr(begin));
    if (rule.fields.size() == 5) {
      rule.key = rule.fields[0] + "\t" + rule.fields[1] + "\t" + rule.fields[2] + "\t";
    }
    rules.push_back(rule);
  }
  return rules;
}

// The codec searches the rules of a character by binary search: each line
// has its five fields, the keys are sorted and unique, each form is one
// character Big5 stores and shows as the character typed, and every
// character has its default.
TEST(ContextModel, CarriesSortedRulesOfStorableForms) {
  const std::vector<RuleLine> rules = RuleLines();
  ASSERT_GT(rules.size(), 10000u);
  std::set<std::string> characters;
  std::set<std::string> defaults;
  for (size_t i = 0; i < rules.size(); ++i) {
    const RuleLine& rule = rules[i];
    ASSERT_EQ(rule.fields.size(), 5u) << i;
    if (i > 0) {
      ASSERT_LT(rules[i - 1].key, rule.key) << rule.key;
    }
    const std::string& character = rule.fields[0];
    ASSERT_EQ(CountCharacters(character), 1u) << rule.key;
    ASSERT_LE(CountCharacters(rule.fields[1]), 2u) << rule.key;
    ASSERT_LE(CountCharacters(rule.fields[2]), 2u) << rule.key;
    const std::string& form = rule.fields[3];
    ASSERT_EQ(CountCharacters(form), 1u) << rule.key;
    if (characters.insert(character).second) {
      // Once a character: its forms are OpenCC's for it.
      EXPECT_GE(TraditionalFormsOf(character).size(), 2u) << character;
    }
    EXPECT_TRUE(CharactersMissingFrom(CodePage::k950, form).empty()) << rule.key;
    if (rule.fields[1].empty() && rule.fields[2].empty()) defaults.insert(character);
  }
  EXPECT_EQ(defaults, characters);
}

std::vector<std::string> Typed(const char* text) {
  return SplitCharacters(text);
}

// The rule of most weight decides, whichever side its neighbours stand on;
// the character's default where no neighbour is known; nothing for a
// character of one form.
TEST(ContextModel, ChoosesByTheRuleOfMostWeight) {
  struct Case {
    const char* text;
    size_t at;
    const char* form;
    bool by_neighbours;
  };
  const std::vector<Case> cases = {
      {"众咸服", 1, "咸", true},  // the books' 咸 "all"
      {"咸", 0, "咸", false},     // the default alone
      {"时钟繇", 1, "鍾", true},  // the surname
      {"诏征为", 1, "徵", true},  // summoned
      {"南征刘", 1, "征", true},  // a campaign
      {"皇太后", 2, "后", true},  // the empress
      {"其后", 1, "後", true},    // after
  };
  for (const Case& c : cases) {
    const std::vector<std::string> typed = Typed(c.text);
    const std::optional<ContextChoice> choice = ChooseInContext(typed, c.at);
    ASSERT_TRUE(choice.has_value()) << c.text;
    EXPECT_EQ(choice->form, c.form) << c.text;
    EXPECT_EQ(choice->by_neighbours, c.by_neighbours) << c.text;
  }
  EXPECT_FALSE(ChooseInContext(Typed("天下"), 0).has_value());
}

// The model decides the stored form only where the tables are not sure,
// and never for a name field's text; plain modern words keep OpenCC's forms.
TEST(ContextModel, LeavesNamesFieldsAndModernWordsToTheTables) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"云", "雲"},  // a given name: the tables' form
      {"子云", "子雲"},
      {"赵云传云", "趙雲傳云"},                                          // a name and an era's word
      {"拒袁绍，云遂随从，为先主主骑", "拒袁紹，雲遂隨從，為先主主騎"},  // 趙雲 by his name
      {"她的头发很长", "她的頭髮很長"},  // modern words inside OpenCC's phrases
      {"这家面馆的牛肉面很有名", "這家麵館的牛肉麵很有名"},
      {"产品是在中国制造的", "產品是在中國製造的"},
      {"我们后来才知道", "我們後來才知道"},
  };
  for (const auto& [typed, stored] : cases) {
    EXPECT_EQ(ToTraditional(typed), stored) << typed;
    EXPECT_EQ(ToSimplified(stored), typed) << stored;
  }
}

// A rarer word of modern text inside OpenCC's phrases gives way to the books
// where neighbours inside the word speak for them, or their default is
// overwhelming; not to neighbours beside it alone, nor to evidence that
// only the era's names lend it (时钟: 時鍾繇).
TEST(ContextModel, WeighsRarerModernWordsByTheirOwnCharacters) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"诸子，并为庶人。", "諸子，並為庶人。"},          // 并为: OpenCC 併為
      {"便命车夫赶车出城。", "便命車夫趕車出城。"},      // 车夫: OpenCC 車伕
      {"王后和国王一起出席。", "王后和國王一起出席。"},  // 后和 alone speaks of 後
      {"时钟响了", "時鐘響了"},
  };
  for (const auto& [typed, stored] : cases) {
    EXPECT_EQ(ToTraditional(typed), stored) << typed;
    EXPECT_EQ(ToSimplified(stored), typed) << stored;
  }
}

// The books' words as the codec searches them: sorted unique words of two
// or more characters, each with a form of as many characters that Big5
// stores and that shows as the word typed.
TEST(ContextModel, CarriesTheBooksWordsSortedAndStorable) {
  std::string_view text = BooksWordsText();
  std::string previous;
  size_t words = 0;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string line(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') continue;
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string word = line.substr(0, tab);
    const std::string form = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
    ASSERT_LT(previous, word);
    previous = word;
    EXPECT_GE(CountCharacters(word), 2u) << line;
    EXPECT_EQ(CountCharacters(form), CountCharacters(word)) << line;
    EXPECT_TRUE(CharactersMissingFrom(CodePage::k950, form).empty()) << line;
    EXPECT_EQ(ToSimplified(form), word) << line;
    EXPECT_EQ(BooksFormOfWord(word), form) << line;
    ++words;
  }
  EXPECT_GT(words, 100u);
  EXPECT_TRUE(BooksFormOfWord("周末").empty());
}

// A rarer modern word the books write far more often than modern text uses
// it, and in a form of their own, is theirs wherever the model agrees; an
// everyday word they hold in another sense keeps OpenCC's form.
TEST(ContextModel, GivesTheBooksTheirOwnWords) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"奸臣之行。", "姦臣之行。"},                      // OpenCC 奸臣
      {"元凶弑立。", "元凶弒立。"},                      // OpenCC 元兇
      {"休戚共之。", "休戚共之。"},                      // OpenCC 休慼
      {"这个周末我们去公园。", "這個週末我們去公園。"},  // 周末, the end of Zhou in the books
      {"手表坏了。", "手錶壞了。"},
  };
  for (const auto& [typed, stored] : cases) {
    EXPECT_EQ(ToTraditional(typed), stored) << typed;
    EXPECT_EQ(ToSimplified(stored), typed) << stored;
  }
}

}  // namespace
}  // namespace s13pk

#include "text_codec/gb2big.h"

#include <gtest/gtest.h>

#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MarisaDict.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "text_codec/chinese_mapping.h"
#include "text_codec/code_page.h"
#include "text_codec/era_table.h"
#include "text_codec/opencc_config.h"
#include "text_codec/utf8.h"

namespace s13pk {
namespace {

TEST(ChineseMapping, LoadsFromTheDataFolderBesideTheProgram) {
  for (const Mapping mapping :
       {Mapping::kToSimplified, Mapping::kToTraditional, Mapping::kToTraditionalSurname}) {
    EXPECT_TRUE(LoadMapping(mapping).ok()) << LoadMapping(mapping).reason();
  }
}

// An OpenCC configuration of ours that names the dictionaries through the
// placeholder, loaded the way the codec loads it.
opencc::ConverterPtr OpenccMapping(const char* path) {
  static opencc::Config loader;
  return LoadOpenccConfig(loader, path, S13PK_OPENCC_DICTIONARIES, S13PK_OPENCC_DICTIONARIES);
}

// Every character the code page has as a pair of bytes, in code order.
std::vector<std::string> DoubleByteCharacters(CodePage page) {
  std::vector<std::string> characters;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F || (page == CodePage::k950 && trail > 0x7E && trail < 0xA1)) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::string decoded = DecodeCodePage(page, std::string_view(pair, 2));
      if (CountCharacters(decoded) == 1 && decoded != "\xEF\xBF\xBD") characters.push_back(decoded);
    }
  }
  return characters;
}

// The era's character defaults, by traditional form: the character each
// shows as, in place of the reference's.
std::map<std::string, std::string> EraCharacterDefaults() {
  std::map<std::string, std::string> defaults;
  for (const EraEntry& entry : ReadEraTable(S13PK_ERA_TABLES "/era_words.txt")) {
    if (IsOneCharacter(entry.simplified)) defaults[entry.traditional] = entry.simplified;
  }
  return defaults;
}

TEST(ToSimplified, MapsInOneStepAsTheTwoStepsDo) {
  const opencc::ConverterPtr reference = OpenccMapping(S13PK_SIMPLIFIED_REFERENCE);
  const std::vector<std::string> characters = DoubleByteCharacters(CodePage::k950);
  ASSERT_GT(characters.size(), 13000u);
  const std::map<std::string, std::string> era_defaults = EraCharacterDefaults();
  ASSERT_FALSE(era_defaults.empty());
  std::string all;
  for (const std::string& character : characters) {
    const auto era_default = era_defaults.find(character);
    if (era_default != era_defaults.end()) {
      ASSERT_EQ(ToSimplified(character), era_default->second) << character;
      continue;
    }
    ASSERT_EQ(ToSimplified(character), reference->Convert(character)) << character;
    all += character;
  }
  EXPECT_EQ(ToSimplified(all), reference->Convert(all));
  // Phrases of the Taiwan-variant step and of the simplified step, in text;
  // a character of the era's defaults shows as they give it.
  for (const std::string text :
       {"常山真定人。身長八尺，姿顏雄偉。長阪之戰，懷抱後主，保護甘夫人，皆得免難。",
        "顯著的名著著作，口吃的鄧艾吃飯，吉凶未卜，為了才抬頭", "理髮店裡的頭髮，麵條與麪包"}) {
    const std::vector<std::string> typed = SplitCharacters(text);
    std::vector<std::string> expected = SplitCharacters(reference->Convert(text));
    ASSERT_EQ(expected.size(), typed.size()) << text;
    for (size_t i = 0; i < typed.size(); ++i) {
      const auto era_default = era_defaults.find(typed[i]);
      if (era_default != era_defaults.end()) expected[i] = era_default->second;
    }
    std::string joined;
    for (const std::string& character : expected) joined += character;
    EXPECT_EQ(ToSimplified(text), joined) << text;
  }
}

// A text and what the mapping to traditional characters (no role) gives.
struct TraditionalCase {
  const char* simplified;
  const char* traditional;
};

void ExpectToTraditional(const std::vector<TraditionalCase>& cases) {
  for (const TraditionalCase& c : cases) {
    EXPECT_EQ(ToTraditional(c.simplified), c.traditional) << c.simplified;
  }
}

TEST(ToTraditional, MapsToFormsBig5Has) {
  // Plain s2t would give 爲 啓 羣, which Big5 lacks.
  const std::vector<TraditionalCase> cases = {
      {"", ""}, {"赵云", "趙雲"}, {"为", "為"}, {"启", "啟"}, {"群", "群"}, {"ABC 123", "ABC 123"},
  };
  ExpectToTraditional(cases);
}

TEST(ToTraditional, TakesTheNextFormBig5HasWhereTheMappedOneHasNone) {
  // The phrase table gives 朱儁 兼收幷蓄 兼容幷包 滙豐 叶韻, each with a
  // character Big5 lacks.
  const std::vector<TraditionalCase> cases = {
      {"朱俊", "朱俊"}, {"兼收并蓄", "兼收並蓄"}, {"兼容并包", "兼容並包"},
      {"汇丰", "匯豐"}, {"叶韵", "葉韻"},
  };
  ExpectToTraditional(cases);
  for (const TraditionalCase& c : cases) {
    EXPECT_TRUE(CharactersWithoutBig5(c.simplified).empty()) << c.simplified;
  }
  EXPECT_EQ(ToTraditional("并", TextRole::kSurname), "並");
  // Only a character with no form Big5 has is refused, named as typed.
  EXPECT_EQ(CharactersWithoutBig5("兼收并蓄😀"), (std::vector<std::string>{"😀"}));
}

bool HasBig5Form(const std::string& character) {
  std::vector<std::string> forms = TraditionalFormsOf(character);
  forms.push_back(character);
  return std::any_of(forms.begin(), forms.end(), [](const std::string& form) {
    return CharactersMissingFrom(CodePage::k950, form).empty();
  });
}

TEST(ToTraditional, StoresEveryPhraseWhoseCharactersAllHaveABig5Form) {
  FILE* file = std::fopen(S13PK_OPENCC_DICTIONARIES "/STPhrases.ocd2", "rb");
  ASSERT_NE(file, nullptr);
  const opencc::MarisaDictPtr phrases = opencc::MarisaDict::NewFromFile(file);
  std::fclose(file);
  size_t checked = 0;
  for (const auto& entry : *phrases->GetLexicon()) {
    const std::string phrase = entry->Key();
    const std::vector<std::string> characters = SplitCharacters(phrase);
    if (!std::all_of(characters.begin(), characters.end(), HasBig5Form)) continue;
    ++checked;
    EXPECT_TRUE(CharactersWithoutBig5(phrase).empty()) << phrase << " -> " << ToTraditional(phrase);
  }
  EXPECT_GT(checked, 10000u);
}

// Names of the era inside any text convert as names; the ordinary words
// around them, and the same characters in ordinary words, do not change.
TEST(ToTraditional, ConvertsTheErasNamesAsNamesInEveryField) {
  const std::vector<TraditionalCase> cases = {
      {"与于诠同行", "與于詮同行"},
      {"为范疆、张达所害", "為范疆、張達所害"},
      {"凌统之父凌操", "凌統之父凌操"},
      {"干宝著搜神记", "干寶著搜神記"},
      {"颜良文丑", "顏良文醜"},
      {"钟会伐蜀", "鍾會伐蜀"},
      {"吕范、朱然", "呂範、朱然"},
      {"曹冲称象", "曹沖稱象"},
      {"于是于禁降", "於是于禁降"},
      {"范围干燥丑陋", "範圍乾燥醜陋"},
      {"凌晨", "凌晨"},
  };
  ExpectToTraditional(cases);
  EXPECT_EQ(ToTraditional("于诠", TextRole::kSurname), "于詮");
}

// Our tables of names and places: each maps one character for one to forms
// Big5 stores, and wins over OpenCC's phrases wherever it stands.
TEST(ToTraditional, TakesEveryNameOfTheTablesAsTheTablesGiveIt) {
  size_t names = 0;
  for (const std::string path :
       {S13PK_ERA_TABLES "/era_places.txt", S13PK_ERA_TABLES "/names.txt"}) {
    for (const EraEntry& name : ReadEraTable(path)) {
      ++names;
      EXPECT_TRUE(CharactersMissingFrom(CodePage::k950, name.traditional).empty()) << path;
      EXPECT_EQ(ToTraditional("，" + name.simplified + "。"), "，" + name.traditional + "。");
    }
  }
  EXPECT_GT(names, 400u);
}

TEST(ToTraditional, MapsTheToolsOwnTextsCharacterByCharacter) {
  EXPECT_EQ(ToTraditional("读取文件", TextRole::kInterface), "讀取文件");
  EXPECT_EQ(ToTraditional("超过规定字符，请检查红色部分", TextRole::kInterface),
            "超過規定字符，請檢查紅色部分");
}

// The table made at build time maps as OpenCC's character-by-character
// mapping does: every character of both code pages alone, and as one text.
TEST(ToTraditional, MapsTheToolsOwnTextsAsOpenccDoes) {
  const opencc::ConverterPtr reference = OpenccMapping(S13PK_INTERFACE_MAPPING);
  for (const CodePage page : {CodePage::k936, CodePage::k950}) {
    const std::vector<std::string> characters = DoubleByteCharacters(page);
    ASSERT_GT(characters.size(), 13000u);
    std::string all;
    for (const std::string& character : characters) {
      ASSERT_EQ(ToTraditional(character, TextRole::kInterface), reference->Convert(character))
          << character;
      all += character;
    }
    EXPECT_EQ(ToTraditional(all, TextRole::kInterface), reference->Convert(all));
  }
  // As the other mappings do: up to a NUL, and U+FFFD for ill-formed bytes.
  EXPECT_EQ(ToTraditional(std::string("读\0取", 7), TextRole::kInterface), "讀");
  EXPECT_EQ(ToTraditional("\xFF为\xE8\xAF", TextRole::kInterface), "\uFFFD為\uFFFD");
}

TEST(ToSimplified, MapsTraditionalAndStopsAtNul) {
  EXPECT_EQ(ToSimplified(""), "");
  EXPECT_EQ(ToSimplified("趙雲"), "赵云");
  EXPECT_EQ(ToSimplified(std::string("子龍\0趙", 9)), "子龙");
  EXPECT_EQ(ToTraditional(std::string("子龙\0赵", 9)), "子龍");
}

TEST(Mapping, TakesIllFormedUtf8AsReplacementCharacters) {
  EXPECT_EQ(ToTraditional("\xFF赵"), "\uFFFD趙");
  EXPECT_EQ(ToSimplified("\xA6\x5A\x0A"), "\uFFFDZ\n");
  EXPECT_EQ(CharactersWithoutBig5("\xFF赵"), (std::vector<std::string>{"\uFFFD"}));
}

TEST(ToTraditional, KeepsSurnameForms) {
  // Each case: a character, its form as a surname, and its form elsewhere.
  const std::vector<std::array<const char*, 3>> cases = {
      {"于", "于", "於"}, {"范", "范", "範"}, {"干", "干", "幹"}, {"余", "余", "餘"},
      {"后", "后", "後"}, {"党", "党", "黨"}, {"郁", "郁", "鬱"}, {"冲", "沖", "衝"},
  };
  for (const auto& [simplified, as_surname, in_general] : cases) {
    EXPECT_EQ(ToTraditional(simplified, TextRole::kSurname), as_surname) << simplified;
    EXPECT_EQ(ToTraditional(simplified), in_general) << simplified;
  }
  // Whole names, compound surnames among them.
  EXPECT_EQ(ToTraditional("于禁", TextRole::kSurname), "于禁");
  EXPECT_EQ(ToTraditional("范疆", TextRole::kSurname), "范疆");
  EXPECT_EQ(ToTraditional("干宝", TextRole::kSurname), "干寶");
  EXPECT_EQ(ToTraditional("钟会", TextRole::kSurname), "鍾會");
  EXPECT_EQ(ToTraditional("淳于琼", TextRole::kSurname), "淳于瓊");
}

TEST(Mapping, KeepsOneCharacterForOne) {
  // Phrase tables map some phrases to a different number of characters;
  // whatever the text, the count must not change.
  const std::vector<std::string> texts = {"皇后", "乾隆皇帝", "一只猫", "这里头发很多", "于禁投降"};
  for (const std::string& text : texts) {
    EXPECT_EQ(CountCharacters(ToTraditional(text)), CountCharacters(text)) << text;
    EXPECT_EQ(CountCharacters(ToSimplified(ToTraditional(text))), CountCharacters(text)) << text;
  }
}

TEST(SimplifiedToBig5Text, GivesTheBig5BytesOfTheTraditionalForm) {
  EXPECT_EQ(SimplifiedToBig5Text("中A"),
            "\xA4\xA4"
            "A");
  EXPECT_EQ(SimplifiedToBig5Text("于", TextRole::kSurname), "\xA4\x5F");
  EXPECT_EQ(SimplifiedToBig5Text("于"), "\xA9\xF3");
  EXPECT_EQ(SimplifiedToBig5Text("€"), "\xA3\xE1");
  EXPECT_EQ(SimplifiedToBig5Text("😀"), "?");
  EXPECT_EQ(Big5TextToSimplified("\xBB\xAF\xB6\xB3"), "赵云");
}

TEST(CharactersWithoutBig5, ListsEachMissingCharacterOnceAsTyped) {
  EXPECT_TRUE(CharactersWithoutBig5("赵云 子龙 €?").empty());
  EXPECT_EQ(CharactersWithoutBig5("长坂坡😀坂"), (std::vector<std::string>{"坂", "😀"}));
}

}  // namespace
}  // namespace s13pk

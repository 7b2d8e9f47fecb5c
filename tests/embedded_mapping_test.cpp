/*
 * Checks that Chinese text conversion works from files held in memory just as it does from
 * OpenCC's files on disk. The fixture loads the binary dictionaries, turns them into text tables
 * and gathers them with the configurations into one list, from which converters are built and
 * compared with those of OpenCC's own loader. The remaining tests take the text tables alone: a
 * round trip of a real dictionary, small tables with unusual line endings, and malformed lines
 * that must be refused with a message saying where.
 */
#include "text_codec/embedded_mapping.h"

#include <gtest/gtest.h>

#include <opencc/Config.hpp>
#include <opencc/Lexicon.hpp>

#include <fstream>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "text_codec/chinese_mapping.h"
#include "text_codec/opencc_config.h"

namespace s13pk {
namespace {

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string, which Add then reports by name.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The mappings' files in memory as the one-file program carries them: the
// configurations and the surname table as they are, each dictionary in the
// text form the build writes for it.
class EmbeddedMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string data = MappingDataDirectory();
    ASSERT_FALSE(data.empty());
    for (const char* name : {"to_simplified.json", "to_traditional.json",
                             "to_traditional_surname.json", "surnames.txt"}) {
      Add(name, ReadWhole(data + "/" + name));
    }
    for (const char* name :
         {"simplified_phrases.ocd2", "era_phrases.ocd2", "era_characters.ocd2"}) {
      // The binary dictionary is stored under the name CarriedDictionaryName gives it, while the
      // configurations are added unchanged and still use the .ocd2 names. Loading therefore has to
      // map one to the other.
      Add(CarriedDictionaryName(name), DictionaryText(*LoadDictionary(data + "/" + name)));
    }
    for (const char* name : {"STCharacters.ocd2", "TSCharacters.ocd2", "TWVariants.ocd2"}) {
      Add(CarriedDictionaryName(name),
          DictionaryText(*LoadDictionary(std::string(S13PK_OPENCC_DICTIONARIES) + "/" + name)));
    }
    // The list is built only after every file has been added. A std::list never moves its elements
    // as it grows, and contents_ is declared before files_, so it is also destroyed after it.
    for (const auto& [name, bytes] : contents_) files_.push_back({name, bytes});
  }

  // A failed assertion here leaves only Add, not SetUp. GoogleTest still skips the test body after
  // a fatal failure in SetUp, so no test runs on an incomplete set.
  void Add(const std::string& name, std::string bytes) {
    ASSERT_FALSE(bytes.empty()) << name;
    contents_.emplace_back(name, std::move(bytes));
  }

  std::list<std::pair<std::string, std::string>> contents_;
  std::vector<EmbeddedFile> files_;
};

TEST_F(EmbeddedMappingTest, ConvertsAsOpenccsOwnConfigurationLoader) {
  const std::string data = MappingDataDirectory();
  const std::vector<std::string> texts = {"赵云",
                                          "诸葛亮",
                                          "子龙",
                                          "云长",
                                          "常山真定人。本属公孙瓒，后随刘备。",
                                          "头发干了，后来面条",
                                          "趙雲",
                                          "諸葛亮",
                                          "後來頭髮乾了",
                                          "臺灣的裡面",
                                          "abc 123"};
  opencc::Config loader;
  // Every text goes through every configuration, so traditional input also meets the mappings to
  // traditional, and plain ASCII has to come out the same from both converters.
  for (const char* config :
       {"to_simplified.json", "to_traditional.json", "to_traditional_surname.json"}) {
    const opencc::ConverterPtr embedded = LoadEmbeddedConfig(files_, config);
    const opencc::ConverterPtr reference =
        LoadOpenccConfig(loader, data + "/" + config, S13PK_OPENCC_DICTIONARIES, data);
    for (const std::string& text : texts) {
      EXPECT_EQ(embedded->Convert(text), reference->Convert(text)) << config << ": " << text;
    }
  }
}

TEST_F(EmbeddedMappingTest, NamesWhatIsMissingOrMalformed) {
  EXPECT_THROW(LoadEmbeddedConfig(files_, "to_hong_kong.json"), std::runtime_error);
  // This is well-formed JSON whose dictionary is not among the files, so the failure must come
  // from resolving the name and not from parsing. The next configuration breaks off in the middle
  // and fails as JSON.
  const std::string bad_config =
      R"({"segmentation": {"type": "mmseg", "dict": {"type": "ocd2", "file": "x/none.ocd2"}},
          "conversion_chain": []})";
  std::vector<EmbeddedFile> files = files_;
  files.push_back({"bad.json", bad_config});
  EXPECT_THROW(LoadEmbeddedConfig(files, "bad.json"), std::runtime_error);
  files.push_back({"broken.json", "{\"segmentation\": "});
  EXPECT_THROW(LoadEmbeddedConfig(files, "broken.json"), std::runtime_error);
}

// Every entry of OpenCC's own dictionary, looked up in the text form read
// back from memory, has the values OpenCC gives.
TEST(TextDictionaryTest, ReadsBackWhatTheTextFormHolds) {
  const opencc::MarisaDictPtr original =
      LoadDictionary(std::string(S13PK_OPENCC_DICTIONARIES) + "/TWVariants.ocd2");
  const opencc::DictPtr read =
      TextDictionaryFromMemory(DictionaryText(*original), "TWVariants.txt");
  // An empty lexicon would let the loop below pass without checking anything.
  ASSERT_GT(original->GetLexicon()->Length(), 0u);
  EXPECT_EQ(read->GetLexicon()->Length(), original->GetLexicon()->Length());
  // The longest key length bounds how far a prefix match looks, so a wrong value could make long
  // phrases go unmatched even though each lookup by key succeeds.
  EXPECT_EQ(read->KeyMaxLength(), original->KeyMaxLength());
  for (const auto& entry : *original->GetLexicon()) {
    const auto found = read->Match(entry->Key());
    ASSERT_FALSE(found.IsNull()) << entry->Key();
    EXPECT_EQ(found.Get()->Values(), entry->Values()) << entry->Key();
  }
}

// Each line is a key, a tab and its values separated by single spaces, so the line for 甲 in the
// first table gives two values.
TEST(TextDictionaryTest, ReadsTablesWrittenByHand) {
  struct Case {
    const char* text;
    const char* key;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {"乙\t乙\n甲\t甲 钾\n", "甲", {"甲", "钾"}},  // not in order
      {"甲\t甲\r\n\r\n乙\t乙\r\n", "乙", {"乙"}},   // CRLF, a blank line
      {"甲\t甲\n乙\t乙", "乙", {"乙"}},             // no line break at the end
  };
  for (const Case& c : cases) {
    const opencc::DictPtr read = TextDictionaryFromMemory(c.text, "table.txt");
    const auto found = read->Match(c.key);
    ASSERT_FALSE(found.IsNull()) << c.text;
    EXPECT_EQ(found.Get()->Values(), c.values) << c.text;
  }
}

TEST(TextDictionaryTest, RefusesMalformedLinesNamingThem) {
  struct Case {
    const char* text;
    const char* said;
  };
  const Case cases[] = {
      {"甲\t甲\n乙\n", "table.txt line 2"},  // no tab
      {"\t甲\n", "table.txt line 1"},        // no key
      {"甲\t\n", "table.txt line 1"},        // no value
      {"甲\t甲  钾\n", "table.txt line 1"},  // an empty value between two
      {"甲\t甲\n乙\t乙\n甲\t钾\n", "甲"},    // a key twice
  };
  for (const Case& c : cases) {
    try {
      TextDictionaryFromMemory(c.text, "table.txt");
      // Reached only if the malformed table was accepted. Without it, a reader that throws nothing
      // would pass the test.
      ADD_FAILURE() << "read: " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos)
          << c.text << " said: " << error.what();
    }
  }
}

}  // namespace
}  // namespace s13pk

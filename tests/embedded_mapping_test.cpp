#include "text_codec/embedded_mapping.h"

#include <gtest/gtest.h>

#include <opencc/Config.hpp>

#include <fstream>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "text_codec/chinese_mapping.h"
#include "text_codec/memory_file.h"
#include "text_codec/opencc_config.h"

namespace s13pk {
namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The mappings' files, read into memory as the one-file program carries them.
class EmbeddedMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string data = MappingDataDirectory();
    ASSERT_FALSE(data.empty());
    for (const char* name :
         {"to_simplified.json", "to_traditional.json", "to_traditional_surname.json",
          "surnames.txt", "simplified_phrases.ocd2", "era_phrases.ocd2", "era_characters.ocd2"}) {
      Add(name, data + "/" + name);
    }
    for (const char* name : {"STCharacters.ocd2", "TSCharacters.ocd2", "TWVariants.ocd2"}) {
      Add(name, std::string(S13PK_OPENCC_DICTIONARIES) + "/" + name);
    }
    for (const auto& [name, bytes] : contents_) files_.push_back({name, bytes});
  }

  void Add(const std::string& name, const std::string& path) {
    contents_.emplace_back(name, ReadWhole(path));
    ASSERT_FALSE(contents_.back().second.empty()) << path;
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
  const std::string bad_config =
      R"({"segmentation": {"type": "mmseg", "dict": {"type": "ocd2", "file": "x/none.ocd2"}},
          "conversion_chain": []})";
  std::vector<EmbeddedFile> files = files_;
  files.push_back({"bad.json", bad_config});
  EXPECT_THROW(LoadEmbeddedConfig(files, "bad.json"), std::runtime_error);
  files.push_back({"broken.json", "{\"segmentation\": "});
  EXPECT_THROW(LoadEmbeddedConfig(files, "broken.json"), std::runtime_error);
}

TEST(MemoryFileTest, ReadsTheBytesAndEndsEvenWhenTheReaderStopsEarly) {
  const std::string bytes(300000, 'x');  // more than a pipe holds at once
  {
    const MemoryFile whole(bytes);
    ASSERT_NE(whole.get(), nullptr);
    std::string read(bytes.size() + 1, '\0');
    EXPECT_EQ(std::fread(read.data(), 1, read.size(), whole.get()), bytes.size());
  }
  const MemoryFile partly(bytes);
  ASSERT_NE(partly.get(), nullptr);
  char first[10];
  EXPECT_EQ(std::fread(first, 1, sizeof first, partly.get()), sizeof first);
  // Destroyed here with most of the bytes unread: must not hang.
}

}  // namespace
}  // namespace s13pk

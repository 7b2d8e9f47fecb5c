// The command line in the user's language: under zh_CN and zh_TW every
// failure keeps its facts (the step, what reached the file, the lock, the
// file concerned, why a file is not an officer file), and no English is
// left in what a user reads.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "cli/cli.h"
#include "wording/error_text.h"
#include "tests/chinese_locales.h"
#include "tests/instrumented_file_system.h"
#include "tests/run_s13pk.h"
#include "tests/test_files.h"

namespace s13pk::testing {
namespace {

using Fault = InstrumentedFileSystem::Fault;

// A failure as the core reports it, made to happen in a folder of its own.
struct FailureCase {
  const char* name;
  std::function<Error(const TempDir&)> fail;
  // What the message must say, in each language.
  std::vector<std::string> simplified;
  std::vector<std::string> traditional;
};

void PrintTo(const FailureCase& given, std::ostream* out) {
  *out << given.name;
}

FieldEdits SurnameAndBiography() {
  FieldEdits edits;
  edits[FieldIndex(FieldId::kSurname)] = "张";
  edits[FieldIndex(FieldId::kBiography)] = "常山真定人";
  return edits;
}

Error SaveFailure(const std::string& path, Fault fault, const SaveOptions& options = {}) {
  InstrumentedFileSystem file_system(fault);
  const auto saved = SaveOfficerFile(path, SurnameAndBiography(), nullptr, options, file_system);
  return saved.ok() ? Error{UsageError{}, "the save succeeded"} : saved.error();
}

Error ReadFailure(const std::string& path) {
  OfficerFields fields = PositionedFields();
  const auto read = ReadOfficerFile(fields, path, TextView::kSimplified);
  return read.ok() ? Error{UsageError{}, "the read succeeded"} : read.error();
}

std::string Sample(const TempDir& dir) {
  return dir.Write("a.s13pk", ReadBytes(S13PK_SAMPLE_FILE));
}

std::vector<FailureCase> FailureCases() {
  return {
      {"LockHeld",
       [](const TempDir& dir) { return SaveFailure(Sample(dir), Fault::kLockHeld); },
       {"无法锁定文件", "另一个程序锁着该文件"},
       {"無法鎖定檔案", "另一個程式鎖住了這個檔案"}},
      {"DiskFullHalfway",
       [](const TempDir& dir) { return SaveFailure(Sample(dir), Fault::kSecondWrite); },
       {"无法写入文件", "磁盘已满", "字节已经写入"},
       {"無法寫入檔案", "磁碟已滿", "位元組已經寫入"}},
      {"FlushFails",
       [](const TempDir& dir) { return SaveFailure(Sample(dir), Fault::kSync); },
       {"同步到磁盘", "磁盘读写出错", "可能没有全部写进磁盘"},
       {"同步到磁碟", "磁碟讀寫出錯", "可能沒有全部寫進磁碟"}},
      {"BackupPathInTheWay",
       [](const TempDir& dir) {
         const std::string file = Sample(dir);
         std::filesystem::create_directory(file + "~");
         return SaveFailure(file, Fault::kNone, {.backup = {BackupControl::kSimple, "~"}});
       },
       {"无法建立备份", "a.s13pk~", "这是文件夹"},
       {"無法建立備份", "a.s13pk~", "這是資料夾"}},
      {"Missing",
       [](const TempDir& dir) { return ReadFailure(dir.Path("none.s13pk")); },
       {"无法打开文件", "不存在"},
       {"無法開啟檔案", "不存在"}},
      {"TooShort",
       [](const TempDir& dir) { return ReadFailure(dir.Write("short.s13pk", OfficerBytes(300))); },
       {"不是武将文件", "短于 576 字节"},
       {"不是武將檔案", "短於 576 位元組"}},
      {"WrongSignature",
       [](const TempDir& dir) { return ReadFailure(dir.Write("b.s13pk", NotOfficerBytes())); },
       {"不是武将文件", "SAN13ENTRY"},
       {"不是武將檔案", "SAN13ENTRY"}},
  };
}

class FailureWordingTest : public ::testing::TestWithParam<FailureCase> {
 protected:
  static void SetUpTestSuite() { MakeTestLocales(); }
};

// Each failure of the core, worded in both Chinese languages: its facts
// are all there, and nothing of it is left in English.
TEST_P(FailureWordingTest, KeepsTheFactsInChinese) {
  const TempDir dir;
  const Error error = GetParam().fail(dir);
  ASSERT_NE(error.kind(), ErrorKind::kUsage) << error.reason;
  for (const auto& [locale, facts] : {std::pair{"zh_CN.UTF-8", GetParam().simplified},
                                      std::pair{"zh_TW.UTF-8", GetParam().traditional}}) {
    std::string text = WordedIn(locale, [&error] { return ErrorText(error); });
    for (const std::string& fact : facts) {
      EXPECT_NE(text.find(fact), std::string::npos) << locale << ": " << text;
    }
    if (const auto* access = error.GetIf<FileAccessError>()) {
      // The positions written, as the error carries them.
      for (const PositionRange& run :
           access->written_before_failure.value_or(std::vector<PositionRange>{})) {
        const std::string positions = std::to_string(run.first) + "-" + std::to_string(run.last);
        EXPECT_NE(text.find(positions), std::string::npos) << locale << ": " << text;
      }
      // Paths are no English.
      if (!access->other_path.empty()) {
        text.erase(text.find(access->other_path), access->other_path.size());
      }
    }
    // Nor is the signature.
    text = std::regex_replace(text, std::regex("SAN13ENTRY"), "");
    EXPECT_FALSE(std::regex_search(text, std::regex("[A-Za-z]{2,}"))) << locale << ": " << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailureWordingTest, ::testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class ChineseProgramTest : public SampleCopiesTest {
 protected:
  static void SetUpTestSuite() { MakeTestLocales(); }
};

// Messages in Chinese under an ASCII character set (LANG=C): the system's
// reasons come in UTF-8 as the program's own words do, never as question
// marks.
TEST_F(ChineseProgramTest, SaysTheSystemsReasonInUtf8WhateverTheCharacterSet) {
  // A name too long for the file system: a reason the C library words.
  const std::string too_long = dir_.Path(std::string(300, 'x') + ".s13pk");
  const ProgramRun run =
      RunS13pkWithLocale({"LANG=C", "LC_MESSAGES=zh_TW.UTF-8"}, {"show", too_long});
  EXPECT_EQ(run.status, kExitFileAccess) << run.err;
  EXPECT_NE(run.err.find("無法開啟檔案："), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('?'), std::string::npos) << run.err;
  if (std::filesystem::exists("/usr/share/locale/zh_TW/LC_MESSAGES/libc.mo")) {
    EXPECT_FALSE(std::regex_search(run.err, std::regex("[A-Za-z]{2,} [A-Za-z]{2,}"))) << run.err;
  }
}

// Dictionaries that cannot be loaded: said in Chinese, with OpenCC's own
// reason, which names the file.
TEST_F(ChineseProgramTest, SaysTheDictionariesAreMissingInChinese) {
  const Error missing{NoMappingError{}, "cannot load to_simplified.json: phrases.ocd2"};
  const std::string text = WordedIn("zh_TW.UTF-8", [&missing] { return ErrorText(missing); });
  EXPECT_TRUE(text.starts_with("無法載入簡繁轉換詞典")) << text;
  EXPECT_NE(text.find("phrases.ocd2"), std::string::npos) << text;
}

// What a Chinese user reads, every help, show's labels, list's headings and
// --version, has no English left: once the words every language shares are
// taken out (commands, options, keys, format and encoding names, file names
// of the examples), no Latin word remains.
TEST_F(ChineseProgramTest, LeavesNoEnglishInHelpsLabelsOrVersion) {
  static const std::regex kShared(
      R"(https://\S+|--?[a-z][a-z-]*|[\w./~-]*\.(s13pk|csv|jsonl|txt)\b|)"
      R"(\b(s13pk|show|list|set|apply|Big5|UTF-8|JSON|CSV|RFC|NUL|KiB|LF|CR|U\+FFFD|MIT|PK|)"
      R"(file|surname|given_name|courtesy_name|biography|biography_bytes|biography_limit|null|)"
      R"(zh_CN|zh_TW|exported|utf-8|gbk|gb18030|big5|GBK|GB18030|Windows|)"
      R"(GNU|CONTROL|VERSION_CONTROL|SIMPLE_BACKUP_SUFFIX|none|off|numbered|existing|nil|simple|)"
      R"(never)\b)");
  const std::string file = Sample("a.s13pk");
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"},
                                                    {"show", "--help"},
                                                    {"list", "--help"},
                                                    {"set", "--help"},
                                                    {"apply", "--help"},
                                                    {"--version"},
                                                    {"show", file},
                                                    {"list", file}}) {
    for (const std::string locale : {"zh_CN.UTF-8", "zh_TW.UTF-8"}) {
      const ProgramRun run = RunS13pkIn(locale, arguments);
      EXPECT_EQ(run.status, kExitDone) << run.err;
      std::string text = run.out;
      if (const size_t at = text.find(file); at != std::string::npos) text.erase(at, file.size());
      text = std::regex_replace(text, kShared, "");
      std::smatch english;
      EXPECT_FALSE(std::regex_search(text, english, std::regex("[A-Za-z]{2,}")))
          << locale << " " << arguments[0] << ": " << english.str(0) << "\n"
          << run.out;
    }
  }
  // The courtesy name is 表字: 字 alone reads as "character".
  EXPECT_NE(RunS13pkIn("zh_TW.UTF-8", {"show", file}).out.find("  表字："), std::string::npos);
}

}  // namespace
}  // namespace s13pk::testing
#endif  // _WIN32

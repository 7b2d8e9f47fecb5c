#include "cli/windows/windows_command_line.h"

#include <gtest/gtest.h>

namespace s13pk {
namespace {

struct SplitCase {
  std::wstring line;
  std::vector<CommandLineWord> words;
};

class SplitWindowsCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitWindowsCommandLineTest, SplitsAsTheCRuntime) {
  EXPECT_EQ(SplitWindowsCommandLine(GetParam().line), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitWindowsCommandLineTest,
    ::testing::Values(
        SplitCase{L"s13pk.exe", {{L"s13pk.exe", false}}},
        // The program's name keeps its backslashes and may hold blanks.
        SplitCase{L"\"C:\\Program Files\\s13pk.exe\"  show\t*.s13pk ",
                  {{L"C:\\Program Files\\s13pk.exe", true}, {L"show"}, {L"*.s13pk"}}},
        // A quoted part anywhere marks the whole word.
        SplitCase{L"a \"*.s13pk\" x\"?\"y", {{L"a"}, {L"*.s13pk", true}, {L"x?y", true}}},
        SplitCase{L"a \"\"", {{L"a"}, {L"", true}}},
        // Backslashes count only before a quote.
        SplitCase{L"a C:\\dir\\ b\\\\\"c d\" e\\\"f \\\\\\\"g\"",
                  {{L"a"}, {L"C:\\dir\\"}, {L"b\\c d", true}, {L"e\"f"}, {L"\\\"g", true}}},
        SplitCase{L"a \"x\"\"y\" 趙雲.s13pk", {{L"a"}, {L"x\"y", true}, {L"趙雲.s13pk"}}}));

TEST(WildcardPatternTest, WordsWhoseLastPartHoldsAWildcard) {
  EXPECT_TRUE(IsWildcardPattern({L"*.s13pk"}));
  EXPECT_TRUE(IsWildcardPattern({L"dir\\a?.s13pk"}));
  // Quoted, as cmd needs a folder with a blank.
  EXPECT_TRUE(IsWildcardPattern({L"*.s13pk", true}));
  EXPECT_TRUE(IsWildcardPattern({L"C:\\三国志 工具\\*.s13pk", true}));
  EXPECT_TRUE(IsWildcardPattern({L"C:*.s13pk"}));
  EXPECT_FALSE(IsWildcardPattern({L"a.s13pk"}));
  EXPECT_FALSE(IsWildcardPattern({L"C:\\三国志 工具\\a.s13pk", true}));
  // A wildcard in a folder is not expanded, by Windows nor here.
  EXPECT_FALSE(IsWildcardPattern({L"存*\\a.s13pk"}));
  EXPECT_FALSE(IsWildcardPattern({L"a*/b.s13pk", true}));
}

// The texts an option takes are stored as typed: a "?" surname or a "*"
// biography never becomes the names of files that match it.
TEST(WildcardPatternTest, OnlyOperandsAreFilePatterns) {
  const std::vector<CommandLineWord> words = SplitWindowsCommandLine(
      LR"(s13pk set "C:\三国志 工具\*.s13pk" --surname "?" --biography * --suffix=.* --traditional )"
      LR"(a?.s13pk --given-name=? -- --*.s13pk)");
  ASSERT_EQ(words.size(), 13u);
  const std::vector<bool> expected = {false, false, true, false, false, false, false,
                                      false, false, true, false, false, true};
  EXPECT_EQ(FilePatterns(words), expected);
}

}  // namespace
}  // namespace s13pk

/*
 * Drives the whole command line inside the test process: arguments go to RunCommandLine, and what
 * comes back is judged by status, output, error text and the bytes left in the file. Tests that
 * touch files work on a copy of the sample in a temporary folder, so an edit in one cannot reach
 * another. The help tests read the printed help back into a map to compare its sections, and a
 * table of cases checks how WrapText breaks lines.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <sstream>

#include "cli/help/help_text.h"
#include "tests/test_files.h"

namespace s13pk {
namespace {

using testing::Bytes;

struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

// The arguments go without a program name. Output and errors have a stream each, so a test can
// tell which of the two a message went to.
CommandRun S13pk(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int status = RunCommandLine(arguments, out, err);
  return {status, out.str(), err.str()};
}

class CliTest : public ::testing::Test {
 protected:
  std::string Sample(const std::string& name = "sample.s13pk") {
    return dir_.Write(name, testing::ReadBytes(S13PK_SAMPLE_FILE));
  }
  // GoogleTest builds a new fixture for each test, so each starts with its own folder.
  testing::TempDir dir_;
};

TEST_F(CliTest, ShowPrintsTheTextsLabelled) {
  const CommandRun run = S13pk({"show", Sample()});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_NE(run.out.find("surname:       赵\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("courtesy name: 子龙\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("    常山真定人。"), std::string::npos) << run.out;
  // Whatever line breaks the biography has in the file, none may reach the reader with a carriage
  // return.
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

TEST_F(CliTest, ShowPrintsJsonOrTheStoredTraditionalForms) {
  const std::string file = Sample();
  const CommandRun json = S13pk({"show", "--json", file});
  EXPECT_EQ(json.status, kExitDone);
  // Matching from the first byte also fixes the order of the keys. The path is compared as it
  // stands, so it must hold nothing that JSON escapes.
  EXPECT_TRUE(json.out.starts_with("{\"file\":\"" + file +
                                   "\",\"surname\":\"赵\",\"given_name\":\"云\","
                                   "\"courtesy_name\":\"子龙\",\"biography\":\"常山"))
      << json.out;
  // Breaks inside the biography are escaped, so the one real newline is the one that ends the
  // record: one file, one line.
  EXPECT_NE(json.out.find("\\n"), std::string::npos);
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 1);

  const CommandRun traditional = S13pk({"show", "--traditional", "--json", file});
  EXPECT_NE(
      traditional.out.find("\"surname\":\"趙\",\"given_name\":\"雲\",\"courtesy_name\":\"子龍\""),
      std::string::npos)
      << traditional.out;
}

TEST_F(CliTest, ShowGoesOnPastBadFilesAndReportsTheFirst) {
  dir_.Write("bad.s13pk", testing::NotOfficerBytes());
  const CommandRun run =
      S13pk({"show", "--json", dir_.Path("bad.s13pk"), dir_.Path("missing.s13pk"), Sample()});
  // Both bad.s13pk and missing.s13pk fail, for different reasons; the status is that of bad.s13pk
  // because it was named first. The check at the end shows that the missing file alone gives
  // another status.
  EXPECT_EQ(run.status, kExitNotOfficerFile);
  EXPECT_NE(run.err.find(dir_.Path("bad.s13pk") + ": not an officer file"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(dir_.Path("missing.s13pk") + ": cannot open"), std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("\"surname\":\"赵\""), std::string::npos);

  EXPECT_EQ(S13pk({"show", dir_.Path("missing.s13pk")}).status, kExitFileAccess);
}

TEST_F(CliTest, SetChangesOnlyTheFieldsGiven) {
  const std::string file = Sample();
  const Bytes before = testing::ReadBytes(file);
  const CommandRun run =
      S13pk({"set", file, "--given-name", "禁", "--biography", "第一行\n第二行\r\n第三行"});
  ASSERT_EQ(run.status, kExitDone) << run.err;
  const Bytes after = testing::ReadBytes(file);
  for (size_t position = 1; position <= after.size(); ++position) {
    // Positions count from 1. Only 28 to 32, the given name, and 76 to 576, the biography, may
    // differ; the names around them and whatever follows 576 must stay byte for byte.
    if (position < 28 || (position > 32 && position < 76) || position > 576) {
      ASSERT_EQ(after[position - 1], before[position - 1]) << position;
    }
  }
  const CommandRun shown = S13pk({"show", "--json", file});
  EXPECT_NE(shown.out.find("\"surname\":\"赵\",\"given_name\":\"禁\",\"courtesy_name\":\"子龙\","
                           "\"biography\":\"第一行\\n第二行\\n第三行\""),
            std::string::npos)
      << shown.out;
  // Each line break is one 0x0A byte: 3 characters of 2 bytes, a break, ...
  EXPECT_EQ(after[76 - 1 + 6], 0x0A);
  // The second line takes offsets 7 to 12, so its break is at 13. It was typed as \r\n; had the
  // carriage return been kept, it would stand here instead.
  EXPECT_EQ(after[76 - 1 + 13], 0x0A);
}

// The biography is stored with the officer's names: the file's, or those
// the same command sets.
TEST_F(CliTest, SetStoresTheBiographyWithTheOfficersNames) {
  const std::string file = Sample();  // 趙雲, courtesy name 子龍
  // Reads from position 76 only as many bytes as the expected text has, so what follows it in the
  // field is not compared.
  auto stored_biography = [&] {
    const Bytes after = testing::ReadBytes(file);
    const Bytes typed = testing::Big5Bytes("，雲身抱弱子");
    return Bytes(after.begin() + 75, after.begin() + 75 + static_cast<long>(typed.size()));
  };
  ASSERT_EQ(S13pk({"set", file, "--biography", "，云身抱弱子"}).status, kExitDone);
  EXPECT_EQ(stored_biography(), testing::Big5Bytes("，雲身抱弱子"));
  // With 龙 set as the given name in the same command, 云 is no longer part of the officer's name
  // and must not become 雲. The added 。 lies past the bytes compared, so the difference has to come
  // from the characters before it.
  ASSERT_EQ(S13pk({"set", file, "--given-name", "龙", "--biography", "，云身抱弱子。"}).status,
            kExitDone);
  EXPECT_NE(stored_biography(), testing::Big5Bytes("，雲身抱弱子"));
}

TEST_F(CliTest, SetTakesTheBiographyFromAFile) {
  const std::string file = Sample();
  testing::WriteBytes(dir_.Path("bio.txt"), testing::BytesOf("一\n二\n"));
  ASSERT_EQ(S13pk({"set", file, "--biography-file", dir_.Path("bio.txt")}).status, kExitDone);
  // The quote right after 二 shows that the newline ending the text file is not taken into the
  // biography.
  EXPECT_NE(S13pk({"show", "--json", file}).out.find("\"biography\":\"一\\n二\","),
            std::string::npos);
  EXPECT_EQ(S13pk({"set", file, "--biography-file", dir_.Path("none.txt")}).status,
            kExitFileAccess);
}

TEST_F(CliTest, SetRefusesWhatDoesNotFitAndLeavesTheFileAlone) {
  const std::string file = Sample();
  const Bytes before = testing::ReadBytes(file);
  // The surname would fit by itself; only the courtesy name is refused. The byte comparison at the
  // end proves that neither was written.
  const CommandRun too_long = S13pk({"set", file, "--surname", "赵", "--courtesy-name", "子龙子"});
  EXPECT_EQ(too_long.status, kExitTextRefused);
  EXPECT_NE(too_long.err.find("courtesy name"), std::string::npos) << too_long.err;
  const CommandRun unencodable = S13pk({"set", file, "--biography", "长坂坡"});
  EXPECT_EQ(unencodable.status, kExitTextRefused);
  EXPECT_NE(unencodable.err.find("坂"), std::string::npos) << unencodable.err;
  EXPECT_EQ(testing::ReadBytes(file), before);
}

TEST_F(CliTest, UsageErrors) {
  const std::string file = Sample();
  // The conventions' table has the rest.
  const std::vector<std::vector<std::string>> bad = {
      {"show"},
      {"set", "--surname", "赵"},
      {"set", file, "--nickname", "x"},
  };
  for (const auto& arguments : bad) {
    const CommandRun run = S13pk(arguments);
    EXPECT_EQ(run.status, kExitUsage) << (arguments.empty() ? "" : arguments[0]);
    EXPECT_FALSE(run.err.empty());
  }
  const CommandRun help = S13pk({"--help"});
  EXPECT_EQ(help.status, kExitDone);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
}

// The options listed under one heading of a help ("Set options:"), each
// name (short names joined to long ones, "-h,--help") with its description,
// its wrapped lines joined.
std::map<std::string, std::string> ListedOptions(const std::string& help,
                                                 const std::string& heading) {
  std::map<std::string, std::string> listed;
  // The newlines on both sides make the heading match only as a whole line.
  const size_t start = help.find("\n" + heading + "\n");
  if (start == std::string::npos) return listed;
  std::istringstream lines(help.substr(start + heading.size() + 2));
  // An option line is indented by two to six spaces and its description stands at least two spaces
  // after the name. Value placeholders and "Excludes:" notes are matched but left out of the
  // result. Any other line continues the option before it.
  static const std::regex kEntry(
      R"(^ {2,6}(-\w,? ?)?(--[\w-]+)(\[=[A-Z]+\])?( [A-Z]+)?( Excludes: \S+)?(  +(.*))?$)");
  std::string line, name;
  while (std::getline(lines, line) && !line.empty()) {
    std::smatch entry;
    std::string words = line;
    if (std::regex_match(line, entry, kEntry)) {
      // "-h, --help", "-h,--help" and "-h --help" all become "-h,--help", so spacing cannot make
      // two helps differ.
      std::string short_name = entry[1].str();
      short_name.erase(std::remove(short_name.begin(), short_name.end(), ' '), short_name.end());
      if (!short_name.empty() && short_name.back() != ',') short_name += ',';
      name = short_name + entry[2].str();
      words = entry[7].str();
    }
    // Rejoining the words with single spaces makes descriptions equal even where two helps wrap
    // them differently. An option without any description gets no entry.
    std::istringstream split(words);
    for (std::string word; split >> word;) {
      std::string& description = listed[name];
      description += (description.empty() ? "" : " ") + word;
    }
  }
  return listed;
}

// The top-level help (and so the manual page) lists every option that a
// command takes, with the words of the command's own help.
TEST(CliHelpTest, TopLevelHelpListsEachCommandsOptionsInItsWords) {
  const CommandRun help = S13pk({"--help"});
  ASSERT_EQ(help.status, kExitDone);
  const std::map<std::string, std::string> program = ListedOptions(help.out, "Options:");
  for (const std::string command : {"show", "set", "apply"}) {
    const CommandRun own = S13pk({command, "--help"});
    ASSERT_EQ(own.status, kExitDone) << command;
    std::map<std::string, std::string> taken = ListedOptions(own.out, "Options:");
    // Two empty maps would compare equal, so this makes sure that options were really read.
    ASSERT_GE(taken.size(), 3u) << own.out;
    EXPECT_EQ(taken["-h,--help"], program.at("-h,--help"));
    // The program's help lists this option under its general heading, not again for each command.
    taken.erase("-h,--help");
    std::string heading = command + " options:";
    heading[0] = static_cast<char>(std::toupper(heading[0]));
    EXPECT_EQ(ListedOptions(help.out, heading), taken) << help.out << own.out;
  }
}

// The help's lines are broken as a terminal shows them: a Chinese character
// takes two columns, a line may break between two of them but never before
// closing punctuation, and a no-break space holds a number to its unit.
struct WrapCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  const char* text;
  size_t first;  // the column the first line starts at
  std::vector<std::string> lines;
};

class WrapTextTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTextTest, BreaksWhereATerminalReaderExpects) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(WrapText(c.text, c.first, 10), c.lines);
}

// The number taken from kHelpWidth is the room on the first line. Seven columns just hold "aaa
// bbb", and four hold two Chinese characters. "一二" would fit in four as well, but the comma would
// then open the next line, so 二 moves down with it. "最多 64" would fit in eight, yet 64 stays with
// its unit. In the last case twelve columns have room for "即 show --", but an option is not split
// at its hyphens.
INSTANTIATE_TEST_SUITE_P(
    Help, WrapTextTest,
    ::testing::Values(
        WrapCase{"WordsUpToTheWidth", "aaa bbb ccc", kHelpWidth - 7, {"aaa bbb", "ccc"}},
        WrapCase{"ChineseTakesTwoColumns", "一二三", kHelpWidth - 4, {"一二", "三"}},
        WrapCase{"NotBeforeClosingPunctuation", "一二，三", kHelpWidth - 4, {"一", "二，三"}},
        WrapCase{"NotAfterOpeningPunctuation", "一（二", kHelpWidth - 4, {"一", "（二"}},
        WrapCase{"NoBreakSpaceHolds", "最多 64\u00A0KiB", kHelpWidth - 8, {"最多", "64\u00A0KiB"}},
        WrapCase{"OptionsAndPathsWhole",
                 "即 show --json a/b",
                 kHelpWidth - 12,
                 {"即 show", "--json a/b"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace s13pk

#include "cli/cli.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/test_files.h"

namespace s13pk {
namespace {

using testing::Bytes;

struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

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
  testing::TempDir dir_;
};

TEST_F(CliTest, ShowPrintsTheTextsLabelled) {
  const CommandRun run = S13pk({"show", Sample()});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_NE(run.out.find("surname:       赵\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("courtesy name: 子龙\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("    常山真定人。"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

TEST_F(CliTest, ShowPrintsJsonOrTheStoredTraditionalForms) {
  const std::string file = Sample();
  const CommandRun json = S13pk({"show", "--json", file});
  EXPECT_EQ(json.status, kExitDone);
  EXPECT_TRUE(json.out.starts_with("{\"file\":\"" + file +
                                   "\",\"surname\":\"赵\",\"given_name\":\"云\","
                                   "\"courtesy_name\":\"子龙\",\"biography\":\"常山"))
      << json.out;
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
  EXPECT_EQ(after[76 - 1 + 13], 0x0A);
}

TEST_F(CliTest, SetTakesTheBiographyFromAFile) {
  const std::string file = Sample();
  testing::WriteBytes(dir_.Path("bio.txt"), testing::BytesOf("一\n二\n"));
  ASSERT_EQ(S13pk({"set", file, "--biography-file", dir_.Path("bio.txt")}).status, kExitDone);
  EXPECT_NE(S13pk({"show", "--json", file}).out.find("\"biography\":\"一\\n二\"}"),
            std::string::npos);
  EXPECT_EQ(S13pk({"set", file, "--biography-file", dir_.Path("none.txt")}).status,
            kExitFileAccess);
}

TEST_F(CliTest, SetRefusesWhatDoesNotFitAndLeavesTheFileAlone) {
  const std::string file = Sample();
  const Bytes before = testing::ReadBytes(file);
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

}  // namespace
}  // namespace s13pk

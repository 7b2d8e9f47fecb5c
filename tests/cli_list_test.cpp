// list: the overview of many officer files, as a terminal table, JSON lines
// and a CSV table, from files and folders.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "cli/cli.h"
#include "cli/edits/csv.h"
#include "cli/help/help_text.h"
#include "tests/run_s13pk.h"
#include "tests/test_files.h"

namespace s13pk::testing {
namespace {

// The text with Windows' folder separators as the tests' paths have them.
std::string ForwardSlashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The biography's stored bytes, up to its terminator, from the file itself.
size_t BiographyBytes(const Bytes& file) {
  const auto start = file.begin() + static_cast<long>(FieldStart(FieldId::kBiography) - 1);
  const auto end = start + static_cast<long>(FieldSize(FieldId::kBiography));
  return static_cast<size_t>(std::find(start, end, 0) - start);
}

class ListTest : public SampleCopiesTest {
 protected:
  // A folder of officer files: one beside backups of it and a file of
  // another kind, one in a subfolder with a Chinese name, and one with
  // ASCII names and a short biography.
  void SetUp() override {
    std::filesystem::create_directories(std::filesystem::u8path(dir_.Path("officers/蜀")));
    zhao_ = dir_.Write("officers/zhao.s13pk", sample_);
    dir_.Write("officers/zhao.s13pk~", sample_);
    dir_.Write("officers/zhao.s13pk.~1~", sample_);
    dir_.Write("officers/notes.txt", BytesOf("notes"));
    zhuge_ = dir_.Write("officers/蜀/zhuge.s13pk", sample_);
    ASSERT_EQ(
        S13pk({"set", zhuge_, "--surname", "诸葛", "--given-name", "亮", "--courtesy-name", "孔明"})
            .status,
        kExitDone);
    ascii_ = dir_.Write("officers/ab.s13pk", sample_);
    ASSERT_EQ(S13pk({"set", ascii_, "--surname", "AB", "--given-name", "CD", "--courtesy-name",
                     "EFGH", "--biography", "short"})
                  .status,
              kExitDone);
  }

  std::string zhao_, zhuge_, ascii_;
};

TEST_F(ListTest, FindsOfficerFilesInFoldersAndSubfoldersButNoBackups) {
  const ProgramRun run = S13pk({"list", "--json", dir_.Path("officers")});
  ASSERT_EQ(run.status, kExitDone) << run.err;
  std::vector<std::string> files;
  for (const std::string& line : Lines(run.out)) {
    files.push_back(ForwardSlashes(nlohmann::json::parse(line).at("file").get<std::string>()));
  }
  std::vector<std::string> expected = {ascii_, zhao_, zhuge_};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected) << run.out;
}

// Each form gives the same facts: the names as show has them, and the
// biography's bytes as the file stores them, out of its limit.
TEST_F(ListTest, JsonAndCsvParseBackToTheFilesNamesAndBiographySize) {
  const std::vector<std::string> files = {zhao_, zhuge_, ascii_};
  std::vector<std::string> arguments = {"list", "--json"};
  arguments.insert(arguments.end(), files.begin(), files.end());
  const ProgramRun json = S13pk(arguments);
  ASSERT_EQ(json.status, kExitDone) << json.err;
  arguments[1] = "--csv";
  const ProgramRun csv = S13pk(arguments);
  ASSERT_EQ(csv.status, kExitDone) << csv.err;
  const std::vector<std::string> lines = Lines(json.out);
  const std::vector<CsvRecord> records = ParseCsv(csv.out);
  ASSERT_EQ(lines.size(), files.size()) << json.out;
  ASSERT_EQ(records.size(), files.size() + 1) << csv.out;
  EXPECT_EQ(records[0].cells,
            (std::vector<std::string>{"file", "surname", "given_name", "courtesy_name",
                                      "biography_bytes", "biography_limit"}));
  for (size_t i = 0; i < files.size(); ++i) {
    const auto shown = nlohmann::json::parse(S13pk({"show", "--json", files[i]}).out);
    const auto listed = nlohmann::json::parse(lines[i]);
    const std::vector<std::string>& row = records[i + 1].cells;
    ASSERT_EQ(row.size(), 6u) << csv.out;
    EXPECT_EQ(listed.at("file"), files[i]);
    EXPECT_EQ(row[0], files[i]);
    const char* keys[] = {"surname", "given_name", "courtesy_name"};
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(listed.at(keys[k]), shown.at(keys[k])) << files[i];
      EXPECT_EQ(row[k + 1], shown.at(keys[k]).get<std::string>()) << files[i];
    }
    const size_t bytes = BiographyBytes(ReadBytes(files[i]));
    EXPECT_EQ(listed.at("biography_bytes"), bytes) << files[i];
    EXPECT_EQ(listed.at("biography_limit"), FieldSize(FieldId::kBiography) - 1);
    EXPECT_EQ(row[4], std::to_string(bytes)) << files[i];
  }
}

// In a terminal, each column starts at one column on every line, counting
// a Chinese character two columns wide, and the biography's figures end
// together.
TEST_F(ListTest, TheTableLinesUpChineseAndAsciiNames) {
  const std::vector<std::string> files = {zhuge_, ascii_, zhao_};
  const ProgramRun run = S13pk({"list", files[0], files[1], files[2]});
  ASSERT_EQ(run.status, kExitDone) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  // Each data line's given name, courtesy name and biography figures.
  const std::vector<std::vector<std::string>> cells = {
      {"亮", "孔明", "/500"}, {"CD", "EFGH", "/500"}, {"云", "子龙", "/500"}};
  for (size_t column = 0; column < 3; ++column) {
    std::vector<size_t> starts;
    for (size_t row = 0; row < cells.size(); ++row) {
      const std::string& line = lines[row + 1];
      ASSERT_TRUE(line.starts_with(files[row])) << run.out;
      const size_t at = line.find(cells[row][column], files[row].size());
      ASSERT_NE(at, std::string::npos) << cells[row][column] << " in\n" << run.out;
      starts.push_back(DisplayWidth(line.substr(0, at)));
    }
    EXPECT_EQ(std::count(starts.begin(), starts.end(), starts[0]), 3) << column << "\n" << run.out;
  }
  EXPECT_EQ(DisplayWidth(lines[1]), DisplayWidth(lines[2])) << run.out;
  EXPECT_EQ(DisplayWidth(lines[2]), DisplayWidth(lines[3])) << run.out;
}

// A file that cannot be listed is named on standard error; the others are
// still listed, and the status is the first failure's, as show's.
TEST_F(ListTest, ABrokenFileAmongGoodOnesIsReportedAndTheRestListed) {
  const std::string broken = dir_.Write("officers/broken.s13pk", NotOfficerBytes());
  const std::string empty = dir_.Write("officers/empty.s13pk", Bytes());
  const std::string missing = dir_.Path("none.s13pk");
  for (const char* format : {"--json", "--csv", "--traditional"}) {
    const ProgramRun run = S13pk({"list", format, dir_.Path("officers"), missing});
    EXPECT_EQ(run.status, S13pk({"show", broken, missing}).status) << format;
    const std::string err = ForwardSlashes(run.err);
    EXPECT_NE(err.find(broken), std::string::npos) << format << ": " << run.err;
    EXPECT_NE(err.find(missing), std::string::npos) << format << ": " << run.err;
    EXPECT_NE(err.find(empty + ": not an officer file: the file is empty"), std::string::npos)
        << format << ": " << run.err;
    for (const std::string& file : {zhao_, zhuge_, ascii_}) {
      const std::string name = std::filesystem::u8path(file).filename().string();
      EXPECT_NE(run.out.find(name), std::string::npos) << format << ": " << name << run.out;
    }
  }
}

#ifndef _WIN32
// A subfolder the search may not enter is named with the system's reason;
// the files beside it and in the other subfolders are still listed, and
// the status says that the listing is short. Root may enter any folder, so
// as root the program runs as nobody (setpriv), where it can.
TEST_F(ListTest, AFolderThatCannotBeSearchedIsNamedAndTheRestListed) {
  const std::string locked = dir_.Path("officers/locked");
  std::filesystem::create_directory(std::filesystem::u8path(locked));
  dir_.Write("officers/locked/hidden.s13pk", sample_);
  const std::vector<std::string> arguments = {"list", "--json", dir_.Path("officers")};
  ProgramRun run;
  if (::geteuid() == 0) {
    const std::vector<std::string> as_nobody = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                                S13PK_PROGRAM};
    std::filesystem::permissions(
        std::filesystem::u8path(dir_.Path("")),
        std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
            std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
            std::filesystem::perms::others_exec);
    // Listing reads the program's dictionaries, which a build in a folder
    // only its owner may enter keeps from nobody.
    std::vector<std::string> probe = as_nobody;
    probe.insert(probe.end(), {"show", "--json", ascii_});
    if (RunProgram("/usr/bin/setpriv", probe).status != kExitDone) {
      GTEST_SKIP() << "running as root, and the program cannot show a file as nobody here";
    }
    std::filesystem::permissions(std::filesystem::u8path(locked), std::filesystem::perms::none);
    auto command = as_nobody;
    command.insert(command.end(), arguments.begin(), arguments.end());
    run = RunProgram("/usr/bin/setpriv", command);
  } else {
    std::filesystem::permissions(std::filesystem::u8path(locked), std::filesystem::perms::none);
    run = S13pk(arguments);
  }
  std::filesystem::permissions(std::filesystem::u8path(locked), std::filesystem::perms::owner_all);

  EXPECT_NE(run.status, kExitDone) << run.err;
  EXPECT_NE(run.err.find(locked + ": cannot search the folder: Permission denied"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("hidden"), std::string::npos) << run.err;
  std::vector<std::string> files;
  for (const std::string& line : Lines(run.out)) {
    files.push_back(nlohmann::json::parse(line).at("file").get<std::string>());
  }
  std::vector<std::string> expected = {ascii_, zhao_, zhuge_};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected) << run.out;
}
#endif

// Files in the editor's order (numbers by value, letters without regard to
// case), each once however often it is reached.
TEST_F(ListTest, ListsFilesInNaturalOrderEachOnce) {
  const std::vector<std::string> names = {"1.s13pk", "2.s13pk", "10.s13pk", "a.s13pk", "B.s13pk"};
  std::filesystem::create_directory(std::filesystem::u8path(dir_.Path("ordered")));
  std::vector<std::string> expected;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    expected.insert(expected.begin(), dir_.Write("ordered/" + *name, sample_));
  }
  const ProgramRun run = S13pk({"list", "--json", dir_.Path("ordered"), expected[1],
                                dir_.Path("ordered/../ordered"), expected[1]});
  ASSERT_EQ(run.status, kExitDone) << run.err;
  std::vector<std::string> files;
  for (const std::string& line : Lines(run.out)) {
    files.push_back(ForwardSlashes(nlohmann::json::parse(line).at("file").get<std::string>()));
  }
  EXPECT_EQ(files, expected) << run.out;
}

// A folder without officer files lists nothing, successfully, and says so.
TEST_F(ListTest, AFolderWithoutOfficerFilesIsWarnedAbout) {
  const std::string empty = dir_.Path("backups only");
  std::filesystem::create_directory(std::filesystem::u8path(empty));
  dir_.Write("backups only/zhao.s13pk~", sample_);
  const ProgramRun run = S13pk({"list", empty, zhao_});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_NE(run.err.find("warning: " + empty + ": "), std::string::npos) << run.err;
  EXPECT_EQ(Lines(run.out).size(), 2u) << run.out;
}

TEST_F(ListTest, WithoutAPathListsTheCurrentFolder) {
  ProgramInput input;
  input.working_directory = dir_.Path("officers");
  const ProgramRun run = RunProgram(S13PK_PROGRAM, {"list", "--csv"}, input);
  ASSERT_EQ(run.status, kExitDone) << run.err;
  std::vector<std::string> files;
  for (const CsvRecord& record : ParseCsv(run.out)) {
    files.push_back(ForwardSlashes(record.cells.at(0)));
  }
  EXPECT_EQ(files, (std::vector<std::string>{"file", "ab.s13pk", "zhao.s13pk", "蜀/zhuge.s13pk"}));
}

}  // namespace
}  // namespace s13pk::testing

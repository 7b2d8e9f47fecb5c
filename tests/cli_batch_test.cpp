// The modder's batch workflow and the command line's unsafe edges, on the
// real program where only a process shows it: CSV in and out, backups,
// refused file names, a whole-file lock, a missing dictionary, and the
// messages in Chinese.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include "cli/cli.h"
#include "cli/edits/csv_edits.h"
#include "tests/chinese_locales.h"
#include "tests/run_program.h"
#include "tests/run_s13pk.h"
#include "tests/test_files.h"
#include "wording/error_text.h"
#include "wording/messages.h"

namespace s13pk::testing {
namespace {

struct CsvCase {
  const char* name;
  std::string table;
  // Per row: the file, then each field's text or "-" for a field left alone.
  std::vector<std::vector<std::string>> rows;
  std::string problem;  // a part of the first refusal, header's or row's
};

std::vector<CsvCase> CsvCases() {
  return {
      {"ByteOrderMarkAndCarriageReturns",
       "\xEF\xBB\xBF"
       "file,surname,given_name,courtesy_name,biography\r\na,赵,云,子龙,x\r\n",
       {{"a", "赵", "云", "子龙", "x"}},
       ""},
      {"QuotedLineBreaksCommasAndQuotes",
       "file,biography\n\"a,b\",\"一\n二 \"\"三\"\"\"\n",
       {{"a,b", "-", "-", "-", "一\n二 \"三\""}},
       ""},
      {"ColumnsInAnyOrderOthersIgnored",
       "notes,biography,file\nmine,传,a\n",
       {{"a", "-", "-", "-", "传"}},
       ""},
      {"EmptyCellEmptiesItsField",
       "file,surname,given_name\na,,云\n\n",
       {{"a", "", "云", "-", "-"}},
       ""},
      {"CarriageReturnsAloneEndRows",
       "file,surname\ra,赵\rb,\"x\ry\"\r",
       {{"a", "赵", "-", "-", "-"}, {"b", "x\ry", "-", "-", "-"}},
       ""},
      {"RowsOfEmptyCellsSkipped",
       "file,surname,biography\r\na,赵,x\r\n,,\r\n\"\",,\r\n",
       {{"a", "赵", "-", "-", "x"}},
       ""},
      {"ExcelSeparatorLine",
       "sep=;\r\nfile;surname;biography\r\na;赵;\"x;y\"\r\n",
       {{"a", "赵", "-", "-", "x;y"}},
       ""},
      {"SemicolonsWhereTheCommaIsTheDecimalMark",
       "file;given_name\na,b;云\n",
       {{"a,b", "-", "云", "-", "-"}},
       ""},
      {"ApostropheBeforeAValueTakenOff",
       "file,surname,given_name,courtesy_name,biography\na,'007,'1e5,''=1,'12345678901234567890\n",
       {{"a", "007", "1e5", "'=1", "12345678901234567890"}},
       ""},
      {"NoFileColumn", "surname\n赵\n", {}, "no file column"},
      {"NoFieldColumn", "file,notes\na,x\n", {}, "no field column"},
      {"RowOfAnotherWidth", "file,surname\na,赵,extra\n", {}, "has 3 cells"},
      {"QuoteLeftOpen", "file,surname\na,\"赵\n", {}, "not closed"},
      {"NulInFileName", std::string("file,surname\na\0b,x\n", 19), {}, "NUL"},
  };
}

using CsvEditsTest = ::testing::TestWithParam<CsvCase>;

TEST_P(CsvEditsTest, ReadsTheTableAsASpreadsheetWritesIt) {
  const CsvCase& given = GetParam();
  const CsvEdits edits = ParseCsvEdits(given.table);
  std::string problem = edits.header_problem ? edits.header_problem->reason : "";
  std::vector<std::vector<std::string>> rows;
  for (const NumberedEdit& row : edits.rows) {
    if (!row.parsed.ok()) {
      if (problem.empty()) problem = row.parsed.error().reason;
      continue;
    }
    std::vector<std::string> cells = {row.parsed.value().file};
    for (const auto& text : row.parsed.value().texts) cells.push_back(text ? *text : "-");
    rows.push_back(cells);
  }
  EXPECT_EQ(rows, given.rows);
  if (given.problem.empty()) {
    EXPECT_EQ(problem, "");
  } else {
    EXPECT_NE(problem.find(given.problem), std::string::npos) << problem;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvEditsTest, ::testing::ValuesIn(CsvCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using BatchTest = SampleCopiesTest;

TEST_F(BatchTest, ShowCsvThenApplyItUnchangedOrEditedInASpreadsheet) {
  const std::string a = Sample("a.s13pk"), b = Sample("b.s13pk");
  const ProgramRun shown = S13pk({"show", "--csv", a, b});
  ASSERT_EQ(shown.status, kExitDone) << shown.err;
  EXPECT_TRUE(
      shown.out.starts_with("\xEF\xBB\xBF"
                            "file,surname,given_name,courtesy_name,biography,exported\r\n" +
                            a + ",赵,云,子龙,\""))
      << shown.out;
  WriteBytes(dir_.Path("officers.csv"), BytesOf(shown.out));
  const ProgramRun same = S13pk({"apply", dir_.Path("officers.csv")});
  EXPECT_EQ(same.status, kExitDone) << same.err;
  EXPECT_EQ(ReadBytes(a), sample_);

  // A spreadsheet's save: columns moved, a notes column, CRLF between rows and a
  // line feed inside a cell (a carriage return there is a byte of the text).
  const ProgramRun edited = S13pk({"apply", "--csv", "-"},
                                  "notes,given_name,file,biography\r\n"
                                  "ok,龙,\"" +
                                      b + "\",\"一\n二\"\r\n");
  EXPECT_EQ(edited.status, kExitDone) << edited.err;
  EXPECT_NE(edited.err.find("\"notes\""), std::string::npos) << edited.err;
  EXPECT_NE(S13pk({"show", "--json", b})
                .out.find("\"given_name\":\"龙\",\"courtesy_name\":\"子龙\","
                          "\"biography\":\"一\\n二\""),
            std::string::npos);
}

// Plain "CSV" saved on a Western Windows (code page 1252): every Chinese
// character became "?", and the table is pure ASCII, so it reads as UTF-8.
// Refused, with nothing written, however the edits were read.
TEST_F(BatchTest, ATableThatLostItsChineseToQuestionMarksIsRefused) {
  const std::string a = Sample("a.s13pk"), b = Sample("b.s13pk");
  const std::string shown = S13pk({"show", "--csv", a, b}).out;
  std::string western;
  for (size_t i = 3; i < shown.size(); ++i) {  // the byte order mark dropped
    const auto byte = static_cast<unsigned char>(shown[i]);
    if (byte < 0x80) {
      western += shown[i];
    } else if (byte >= 0xC0) {
      western += '?';  // one a character, as the code page writes it
    }
  }
  for (const std::vector<std::string>& apply :
       {std::vector<std::string>{"apply", "--csv", "-"},
        std::vector<std::string>{"apply", "--csv", "--encoding", "utf-8", "-"}}) {
    const ProgramRun run = S13pk(apply, western);
    EXPECT_EQ(run.status, kExitTextRefused) << run.err;
    EXPECT_NE(run.err.find("CSV UTF-8"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("none written"), std::string::npos) << run.err;
  }
  EXPECT_EQ(ReadBytes(a), sample_);
  EXPECT_EQ(ReadBytes(b), sample_);
}

// An officer whose texts a spreadsheet would store as values.
Bytes ValueLookingOfficer() {
  Bytes bytes = OfficerBytes(600);
  PutField(bytes, FieldId::kSurname, BytesOf("TRUE"));
  PutField(bytes, FieldId::kGivenName, BytesOf("007"));
  PutField(bytes, FieldId::kCourtesyName, BytesOf("1e5"));
  PutField(bytes, FieldId::kBiography, BytesOf("12345678901234567890"));
  return bytes;
}

// Texts a spreadsheet would store as numbers: exported with the apostrophe
// that keeps them text, and taken back exactly.
TEST_F(BatchTest, TextsThatLookLikeValuesAreExportedAsText) {
  const Bytes bytes = ValueLookingOfficer();
  const std::string a = dir_.Write("a.s13pk", bytes);
  const ProgramRun shown = S13pk({"show", "--csv", a});
  EXPECT_NE(shown.out.find(",'TRUE,'007,'1e5,'12345678901234567890,"), std::string::npos)
      << shown.out;
  EXPECT_EQ(S13pk({"apply", dir_.Write("officers.csv", BytesOf(shown.out))}).status, kExitDone);
  EXPECT_EQ(ReadBytes(a), bytes);
}

// The same table as LibreOffice Calc opens and saves it again.
TEST_F(BatchTest, TextsThatLookLikeValuesSurviveASpreadsheetsSave) {
  std::string soffice;
  for (const char* folder : {"/usr/bin/", "/usr/local/bin/"}) {
    if (std::filesystem::exists(std::string(folder) + "soffice"))
      soffice = std::string(folder) + "soffice";
  }
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const Bytes bytes = ValueLookingOfficer();
  const std::string a = dir_.Write("a.s13pk", bytes);
  const std::string table = dir_.Write("officers.csv", BytesOf(S13pk({"show", "--csv", a}).out));
  const std::string saved = dir_.Path("saved");
  ProgramInput input;
  input.working_directory = dir_.Path(".");
  const ProgramRun calc =
      RunProgram(soffice,
                 {"-env:UserInstallation=file://" + dir_.Path("profile"), "--headless",
                  "--infilter=CSV:44,34,76,1", "--convert-to",
                  "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", saved, table},
                 input);
  ASSERT_EQ(calc.status, 0) << calc.err;
  const ProgramRun run = S13pk({"apply", saved + "/officers.csv"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(ReadBytes(a), bytes) << "the spreadsheet's conversions were written";
}

// Millions of tiny rows take far more memory than their bytes: a table (or
// JSON input) of more lines than a run takes is refused before its rows
// are made, in each kind of line end.
TEST_F(BatchTest, MoreLinesThanARunTakesAreRefusedAtOnce) {
  for (const char* line_end : {"\n", "\r"}) {
    std::string table = std::string("file,surname") + line_end;
    for (int i = 0; i < 200001; ++i) table += std::string("x,a") + line_end;
    const ProgramRun run = S13pk({"apply", "--csv", "-"}, table);
    EXPECT_EQ(run.status, kExitTextRefused) << run.err;
    EXPECT_NE(run.err.find("more than 200000 lines"), std::string::npos) << run.err;
  }
  std::string lines;
  for (int i = 0; i < 200001; ++i) lines += "{\"file\":\"x\"}\n";
  const ProgramRun json = S13pk({"apply", "-"}, lines);
  EXPECT_EQ(json.status, kExitTextRefused) << json.err;
}

TEST_F(BatchTest, BackupKeepsTheFileAsItWasBeforeTheRunsFirstChange) {
  const std::string a = Sample("a.s13pk");
  ASSERT_EQ(S13pk({"set", "--backup", a, "--surname", "赵"}).status, kExitDone);
  EXPECT_FALSE(std::filesystem::exists(a + "~")) << "nothing changed, so nothing to back up";

  const std::string lines = "{\"file\":\"" + a + "\",\"surname\":\"张\"}\n{\"file\":\"" + a +
                            "\",\"given_name\":\"飞\"}\n";
  const ProgramRun run = S13pk({"apply", "--backup", "-"}, lines);
  ASSERT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(ReadBytes(a + "~"), sample_) << "the second line must not back up the first's";
  EXPECT_NE(ReadBytes(a), sample_);

  const Bytes changed = ReadBytes(a);
  ASSERT_EQ(S13pk({"set", "--backup", a, "--courtesy-name", "翼德"}).status, kExitDone);
  EXPECT_EQ(ReadBytes(a + "~"), changed);
}

// The rest needs POSIX: file names that are not UTF-8, flock, the program
// copied without its libraries, and locales built with localedef. The
// Windows build has no GNU gettext and speaks English.
#ifndef _WIN32
// Each input that once saved another file or lost a save: refused, with
// the file unchanged.
TEST_F(BatchTest, RefusesFileNamesThatCouldNameAnotherFile) {
  const std::string a = Sample("a.s13pk");
  const ProgramRun nul =
      S13pk({"apply", "-"}, "{\"file\":\"" + a + "\\u0000x\",\"surname\":\"张\"}\n");
  EXPECT_EQ(nul.status, kExitUsage) << nul.err;
  EXPECT_NE(nul.err.find("NUL"), std::string::npos) << nul.err;

  // show --json prints a name that is not UTF-8 with U+FFFD in it.
  const std::string odd = Sample("o\xFF.s13pk");
  const ProgramRun shown = S13pk({"show", "--json", odd});
  EXPECT_NE(shown.err.find("U+FFFD"), std::string::npos) << shown.err;
  std::string line = shown.out;
  const std::string stored = "\"surname\":\"赵\"";
  line.replace(line.find(stored), stored.size(), "\"surname\":\"张\"");
  const ProgramRun missing = S13pk({"apply", "-"}, line);
  EXPECT_EQ(missing.status, kExitUsage) << missing.err;
  const std::string look_alike = Sample("o\xEF\xBF\xBD.s13pk");
  const ProgramRun named = S13pk({"apply", "-"}, line);
  EXPECT_EQ(named.status, kExitDone) << named.err;
  EXPECT_NE(named.err.find("warning"), std::string::npos) << named.err;
  EXPECT_EQ(ReadBytes(a), sample_);
  EXPECT_EQ(ReadBytes(odd), sample_);
}

TEST_F(BatchTest, WaitsForAWholeFileLockAsFlockTakesIt) {
  const std::string a = Sample("a.s13pk");
  // Close-on-exec: the program run must not inherit the lock's descriptor.
  const int holder = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  std::thread release([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::close(holder);
  });
  const auto start = std::chrono::steady_clock::now();
  const ProgramRun run = S13pk({"set", a, "--surname", "张"});
  const auto waited = std::chrono::steady_clock::now() - start;
  release.join();
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_GE(waited, std::chrono::milliseconds(400)) << "saved while the file was locked";
}

TEST_F(BatchTest, AMissingDictionaryIsAFileAccessFailureNamingTheFile) {
  // The program beside a copy of its dictionaries, one of them missing.
  const std::filesystem::path program(S13PK_PROGRAM);
  const std::filesystem::path copy = dir_.Path("bin");
  std::filesystem::create_directories(copy);
  std::filesystem::copy(program, copy / "s13pk");
  std::filesystem::copy(program.parent_path() / "opencc", copy / "opencc");
  std::filesystem::remove(copy / "opencc" / "simplified_phrases.ocd2");
  const std::string a = Sample("a.s13pk");
  const ProgramRun run = RunProgram((copy / "s13pk").string(), {"show", a});
  EXPECT_EQ(run.status, kExitFileAccess) << run.err;
  EXPECT_NE(run.err.find("simplified_phrases.ocd2"), std::string::npos) << run.err;
}

class ChineseMessagesTest : public BatchTest {
 protected:
  static void SetUpTestSuite() { MakeTestLocales(); }
  ProgramRun In(const std::string& locale, const std::vector<std::string>& arguments,
                const std::string& input = "") {
    return RunS13pkIn(locale, arguments, input);
  }
};

TEST_F(ChineseMessagesTest, SaysWhatIsWrongInTheUsersCharacters) {
  const std::string a = Sample("a.s13pk");
  const ProgramRun simplified =
      In("zh_CN.UTF-8", {"set", a, "--surname", "诸葛亮", "--courtesy-name", "孔明孔明孔"});
  EXPECT_EQ(simplified.status, kExitTextRefused);
  EXPECT_NE(simplified.err.find("姓的 Big5 编码占 6 字节，而该栏只能容纳 4 字节"),
            std::string::npos)
      << simplified.err;
  EXPECT_NE(simplified.err.find("字的 Big5 编码"), std::string::npos)
      << "every field that does not fit, not only the first\n"
      << simplified.err;
  EXPECT_EQ(ReadBytes(a), sample_);

  const ProgramRun traditional = In("zh_TW.UTF-8", {"show", dir_.Path("none.s13pk")});
  EXPECT_EQ(traditional.status, kExitFileAccess);
  EXPECT_NE(traditional.err.find("無法開啟檔案：檔案或資料夾不存在"), std::string::npos)
      << traditional.err;

  const ProgramRun english = In("C.UTF-8", {"set", a, "--surname", "诸葛亮"});
  EXPECT_NE(english.err.find("the surname takes 6 bytes in Big5; the field holds 4"),
            std::string::npos)
      << english.err;
  // The catalogues hold the help as it is now: a changed help without a
  // new translation would fall back to English.
  EXPECT_TRUE(In("zh_CN.UTF-8", {"--help"}).out.starts_with("用法：s13pk show"));
  EXPECT_TRUE(In("zh_TW.UTF-8", {"--help"}).out.starts_with("用法：s13pk show [選項]"));

  // Every option's description, and each command's own words, are in the
  // catalogues: no line of English prose is left in a Chinese help.
  static const std::regex kProse(R"([a-z]{2,} [a-z]{2,})");
  for (const std::vector<std::string>& help : {std::vector<std::string>{"--help"},
                                               {"show", "--help"},
                                               {"set", "--help"},
                                               {"apply", "--help"}}) {
    const std::string english = In("C.UTF-8", help).out;
    for (const std::string locale : {"zh_CN.UTF-8", "zh_TW.UTF-8"}) {
      const std::string chinese = In(locale, help).out;
      std::istringstream lines(english);
      for (std::string line; std::getline(lines, line);) {
        // The examples' command lines are the same in every language.
        if (line.find("s13pk") != std::string::npos || !std::regex_search(line, kProse)) continue;
        EXPECT_EQ(chinese.find(line), std::string::npos) << locale << ": " << line;
      }
    }
  }

  const ProgramRun invisible = In("C.UTF-8", {"set", a, "--given-name", "\u00A0\u202E"});
  EXPECT_NE(invisible.err.find("U+00A0 U+202E"), std::string::npos) << invisible.err;

  // A character Big5 lacks, named with its code point and the form to type
  // instead; nothing is put in on the user's behalf.
  for (const auto& [locale, said] : {std::pair{"C.UTF-8", "坂 (U+5742, try 阪)"},
                                     std::pair{"zh_CN.UTF-8", "坂（U+5742，可改用 阪）"},
                                     std::pair{"zh_TW.UTF-8", "坂（U+5742，可改用 阪）"}}) {
    const ProgramRun slope = In(locale, {"set", a, "--biography", "战于长坂坡。"});
    EXPECT_EQ(slope.status, kExitTextRefused) << locale;
    EXPECT_NE(slope.err.find(said), std::string::npos) << slope.err;
  }
  EXPECT_EQ(ReadBytes(a), sample_);
}

struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;  // "{file}" stands for a copy of the sample
  std::string said;
};

// The case's name in a failure's report, not its bytes.
void PrintTo(const UsageCase& given, std::ostream* out) {
  *out << given.name;
}

class ChineseUsageErrorTest : public ChineseMessagesTest,
                              public ::testing::WithParamInterface<UsageCase> {};

// CLI11's usage errors, worded again in Chinese from what the parse found.
TEST_P(ChineseUsageErrorTest, SaysWhatIsWrongWithTheCommandLineInChinese) {
  std::vector<std::string> arguments = GetParam().arguments;
  for (std::string& argument : arguments) {
    if (argument == "{file}") argument = Sample("a.s13pk");
  }
  const ProgramRun run = In("zh_CN.UTF-8", arguments);
  EXPECT_EQ(run.status, kExitUsage) << run.err;
  const std::string first_line = run.err.substr(0, run.err.find('\n'));
  EXPECT_NE(first_line.find(GetParam().said), std::string::npos) << run.err;
  EXPECT_FALSE(std::regex_search(first_line, std::regex("[A-Za-z]{2,} [A-Za-z]{2,}"))) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChineseUsageErrorTest,
    ::testing::Values(
        UsageCase{"UnknownOption", {"show", "--bogus", "{file}"}, "未知的选项 --bogus"},
        UsageCase{"ExtraArgument", {"apply", "a", "b"}, "多余的参数 b"},
        UsageCase{"NoCommand", {}, "需要指定命令：show、list、set 或 apply"},
        UsageCase{"MissingOperand", {"show", "--json"}, "缺少 文件"},
        UsageCase{"MissingValue", {"set", "{file}", "--surname"}, "--surname 后面缺少它的值"},
        UsageCase{"EmptyEncoding",
                  {"set", "{file}", "--biography-file", "-", "--encoding="},
                  "--encoding 给出的名称为空"},
        UsageCase{"JsonWithCsv", {"show", "--json", "--csv", "{file}"}, "不能同时使用"},
        UsageCase{"BiographyWithItsFile",
                  {"set", "{file}", "--biography", "x", "--biography-file", "y"},
                  "不能同时使用"},
        UsageCase{"TextGivenTwice",
                  {"set", "{file}", "--surname", "a", "--surname", "b"},
                  "--surname 只能给出一次"},
        UsageCase{"FlagGivenTwice", {"show", "--csv", "--csv", "{file}"}, "--csv 只能给出一次"},
        UsageCase{"FlagWithAValueItCannotTake",
                  {"show", "--traditional=maybe", "{file}"},
                  "--traditional 的值 maybe 无效"}),
    [](const auto& info) { return std::string(info.param.name); });

struct InputCase {
  const char* name;
  bool csv;
  std::string input;
  std::string said;  // the message after "s13pk: 标准输入:LINE: "
};

void PrintTo(const InputCase& given, std::ostream* out) {
  *out << given.name;
}

class ChineseInputErrorTest : public ChineseMessagesTest,
                              public ::testing::WithParamInterface<InputCase> {};

// apply's input that cannot be read, worded in Chinese with its data: the
// line, the key or column, the counts and offsets. The language changes no
// status.
TEST_P(ChineseInputErrorTest, SaysWhatIsWrongWithTheInputInChinese) {
  const InputCase& given = GetParam();
  std::vector<std::string> arguments = {"apply", "-"};
  if (given.csv) arguments.insert(arguments.begin() + 1, "--csv");
  const ProgramRun chinese = In("zh_CN.UTF-8", arguments, given.input);
  const ProgramRun english = In("C.UTF-8", arguments, given.input);
  EXPECT_NE(english.status, kExitDone) << english.err;
  EXPECT_EQ(chinese.status, english.status) << chinese.err;
  const std::string first_line = chinese.err.substr(0, chinese.err.find('\n'));
  EXPECT_NE(first_line.find("s13pk: 标准输入:" + given.said), std::string::npos) << chinese.err;
  EXPECT_FALSE(std::regex_search(first_line, std::regex("[A-Za-z]{2,} [A-Za-z]{2,}")))
      << chinese.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChineseInputErrorTest,
    ::testing::Values(
        InputCase{"NumberForAText", false, "\n{\"file\":\"a\",\"surname\":1}\n",
                  "2: \"surname\" 的值是数字，应当是字符串"},
        InputCase{"CutShort", false, "{\"file\":", "1: 不是有效的 JSON：第 9 个字节附近有误"},
        InputCase{"UnknownKey", false, "{\"file\":\"a\",\"x\":\"b\"}", "1: 未知的键 \"x\"；"},
        InputCase{"NoFile", false, "{\"surname\":\"a\"}", "1: 没有给出 \"file\""},
        InputCase{"NulInFileName", false, "{\"file\":\"ab\\u0000\"}",
                  "1: \"file\" 在字节偏移 2 处含有 NUL"},
        // Said once for all the lines, naming the line.
        InputCase{"NotUtf8", false, "{\"file\":\"\xFF\"}",
                  " 不是 UTF-8 文本（第 1 行，字节偏移 9）"},
        InputCase{"RowOfAnotherWidth", true, "file,surname\na,b,c\n",
                  "2: 这一行有 3 个单元格，而标题行有 2 个"},
        InputCase{"QuoteLeftOpen", true, "file,surname\na,\"b\n", "2: 带引号的单元格没有结束引号"},
        InputCase{"NoFileColumn", true, "surname\n赵\n", "1: 标题行中没有 file 列"},
        // Said once for the whole table, naming the way out.
        InputCase{"CellNotUtf8", true, "file,given_name\na,\xFF\n",
                  " 不是 UTF-8 文本（字节偏移 18）"}),
    [](const auto& info) { return std::string(info.param.name); });

// The failures the core words only in English, in the user's language from
// the Error's data: here in this process, as a save rarely meets them.
TEST_F(ChineseMessagesTest, WordsADisturbedSaveAndOtherFailuresFromTheirData) {
  std::vector<std::pair<Error, std::string>> cases;
  for (const auto& [disturbance, said] :
       {std::pair{Disturbance::kRemoved, "删除或改名"},
        std::pair{Disturbance::kReplaced, "替换了该文件"},
        std::pair{Disturbance::kResized, "原为 576 字节，后为 0 字节"},
        std::pair{Disturbance::kRewritten, "改动了该文件"}}) {
    FileAccessError disturbed;
    disturbed.disturbance = disturbance;
    disturbed.size_when_locked = 576;
    cases.emplace_back(Error{disturbed, "another program did something"}, said);
  }
  cases.emplace_back(Error{NotRegularFileError{}, "not a regular file"}, "不是普通文件");
  FileAccessError took_nothing;
  took_nothing.step = FileStep::kWrite;
  took_nothing.write_took_nothing = true;
  took_nothing.written_before_failure = {{23, 24}};
  cases.emplace_back(Error{took_nothing,
                           "write failed: the disk took no bytes; positions 23-24 had already "
                           "been written"},
                     "磁盘没有写入任何字节");
  cases.emplace_back(Error{ConflictError{{FieldId::kSurname, FieldId::kBiography}},
                           "changed in the file since it was read: surname"},
                     "姓，列传");
  const std::vector<std::string> texts = WordedIn("zh_CN.UTF-8", [&cases] {
    std::vector<std::string> worded;
    for (const auto& [error, said] : cases) worded.push_back(ErrorText(error));
    return worded;
  });

  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_NE(texts[i].find(cases[i].second), std::string::npos) << texts[i];
    EXPECT_FALSE(std::regex_search(texts[i], std::regex("[A-Za-z]"))) << texts[i];
  }
}

#endif  // _WIN32
}  // namespace
}  // namespace s13pk::testing

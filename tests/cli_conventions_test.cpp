// The command-line conventions a script relies on, checked on the real
// program: exit statuses, "--" and "-", --version, repeated and unknown
// options, output that cannot be written, and output that stays safe to
// parse and to print whatever a shared file or a file name holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "tests/run_program.h"
#include "tests/test_files.h"

namespace s13pk {
namespace {

using testing::Bytes;

struct ConventionCase {
  std::string name;
  // "{F}" stands for the officer file the case works on, "{D}" for its folder.
  std::vector<std::string> arguments;
  int status;
  std::string out_has;                    // standard output holds this ("" checks nothing)
  std::string err_has;                    // so does standard error
  std::string standard_input = "";        // kSampleMark: the sample officer file
  std::string standard_output_path = "";  // "" captures it
  // After the run, "show --json --traditional {F}" holds this.
  std::string json_after_has = "";
  std::string out_lacks = "";
};

// A file name that is not UTF-8: 趙 in GBK, as an archive made on a Chinese
// Windows names it.
// A file name with the terminal's one-byte control sequence introducer,
// U+009B, valid UTF-8.
const std::string kC1Name =
    "c1\xC2\x9B"
    "2J.s13pk";

const std::string kSampleMark = "{SAMPLE}";

const std::string kGbkName = "\xDA\xD4.s13pk";

void PrintTo(const ConventionCase& c, std::ostream* out) {
  *out << c.name;
}

class ConventionTest : public ::testing::TestWithParam<ConventionCase> {
 protected:
  void SetUp() override {
    const Bytes sample = testing::ReadBytes(S13PK_SAMPLE_FILE);
    testing::WriteBytes(dir_.Path("officer.s13pk"), sample);
    testing::WriteBytes(dir_.Path("-j"), sample);
#ifndef _WIN32  // Windows file names are UTF-16: none holds bytes that are not UTF-8
    testing::WriteBytes(dir_.Path(kGbkName), sample);
#endif
    testing::WriteBytes(dir_.Path(kC1Name), sample);
    // A shared file whose texts hold escape sequences.
    Bytes hostile = testing::OfficerBytes(1200);
    testing::PutField(hostile, FieldId::kSurname, testing::BytesOf("\x1B[2J"));
    testing::PutField(hostile, FieldId::kBiography, testing::BytesOf("a\x1B]0;pwned\x07z"));
    testing::WriteBytes(dir_.Path("hostile.s13pk"), hostile);
    testing::WriteBytes(dir_.Path("with_nul.txt"), testing::BytesOf(std::string_view("ab\0cd", 5)));
    testing::WriteBytes(dir_.Path("gbk.txt"), testing::BytesOf("\xB3\xA3\xC9\xBD"));       // 常山
    testing::WriteBytes(dir_.Path("big5.txt"), testing::BytesOf("\xBB\xAF\xB6\xB3\r\n"));  // 趙雲
    testing::WriteBytes(dir_.Path("utf8.txt"), testing::BytesOf("关羽"));
    testing::WriteBytes(dir_.Path("bom.txt"), testing::BytesOf("\xEF\xBB\xBF关羽\r\n"));
    std::filesystem::create_directory(dir_.Path("folder"));
    dir_.Write("not_officer.s13pk", testing::NotOfficerBytes());
  }

  std::string Expand(std::string text) const {
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"{F}", dir_.Path("officer.s13pk")},
          {"{D}", dir_.Path("")}}) {
      for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        text.replace(at, mark.size(), value);
        at += value.size();
      }
    }
    return text;
  }

  testing::TempDir dir_;
};

TEST_P(ConventionTest, Holds) {
  const ConventionCase& c = GetParam();
  std::vector<std::string> arguments;
  for (const std::string& argument : c.arguments) arguments.push_back(Expand(argument));
  const Bytes before = testing::ReadBytes(dir_.Path("officer.s13pk"));

  const testing::ProgramRun run = testing::RunProgram(
      S13PK_PROGRAM, arguments,
      {.working_directory = dir_.Path(""),
       .standard_input = c.standard_input == kSampleMark ? std::string(before.begin(), before.end())
                                                         : c.standard_input,
       .standard_output_path = c.standard_output_path});

  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_NE(run.out.find(c.out_has), std::string::npos) << run.out;
  EXPECT_NE(run.err.find(Expand(c.err_has)), std::string::npos) << run.err;
  if (!c.out_lacks.empty()) {
    EXPECT_EQ(run.out.find(c.out_lacks), std::string::npos) << run.out;
  }
  if (c.status != kExitDone) {
    EXPECT_EQ(testing::ReadBytes(dir_.Path("officer.s13pk")), before) << "a failed run wrote";
  }
  if (!c.json_after_has.empty()) {
    const testing::ProgramRun shown = testing::RunProgram(
        S13PK_PROGRAM, {"show", "--json", "--traditional", dir_.Path("officer.s13pk")});
    EXPECT_NE(shown.out.find(c.json_after_has), std::string::npos) << shown.out;
  }
}

// The kinds of case, each giving what it checks.
// The run fails with status, saying err_has on standard error.
ConventionCase Refused(std::string name, std::vector<std::string> arguments, int status,
                       std::string err_has, std::string standard_input = "") {
  return {name, arguments, status, "", err_has, standard_input};
}

// The run succeeds, printing out_has and never out_lacks.
ConventionCase Prints(std::string name, std::vector<std::string> arguments, std::string out_has,
                      std::string out_lacks = "", std::string standard_input = "") {
  return {name, arguments, kExitDone, out_has, "", standard_input, "", "", out_lacks};
}

// The run succeeds, and the officer file then holds json_after_has.
ConventionCase Stores(std::string name, std::vector<std::string> arguments,
                      std::string json_after_has, std::string standard_input = "") {
  return {name, arguments, kExitDone, "", "", standard_input, "", json_after_has};
}

// set reading the biography from file, which it refuses.
ConventionCase BiographyFileRefused(std::string name, std::string file, int status,
                                    std::string err_has, std::string standard_input = "") {
  return Refused(name, {"set", "{F}", "--biography-file", file}, status, err_has, standard_input);
}

// Standard output goes to a full disk: the run fails, saying err_has.
ConventionCase OnFullDisk(std::string name, std::vector<std::string> arguments,
                          std::string err_has) {
  return {name, arguments, kExitFileAccess, "", err_has, "", "/dev/full"};
}

const ConventionCase kConventions[] = {
    // Help and version, which help2man reads to make the manual page.
    Prints("Version", {"--version"}, "s13pk " S13PK_VERSION "\nCopyright"),
    Prints("Help", {"--help"}, "Usage: s13pk show"),
    Prints("CommandHelp", {"set", "--help"}, "--biography-file"),
    // Usage errors: exit 1, the file untouched.
    Refused("NoCommand", {}, kExitUsage, "s13pk: "),
    Refused("UnknownCommand", {"frobnicate"}, kExitUsage, "unknown command frobnicate"),
    Refused("UnknownShortOption", {"show", "-j", "{F}"}, kExitUsage, "-j"),
    Refused("UnknownLongOption", {"show", "--xml", "{F}"}, kExitUsage, "--xml"),
    Refused("RepeatedTextOption", {"set", "{F}", "--surname", "张", "--surname", "李"}, kExitUsage,
            "--surname"),
    Refused("RepeatedFlag", {"show", "--json", "--json", "{F}"}, kExitUsage, "--json"),
    Refused("MissingValue", {"set", "{F}", "--surname"}, kExitUsage, "--surname"),
    Refused("NothingToSet", {"set", "{F}"}, kExitUsage, "nothing to set"),
    Refused("BiographyTwice", {"set", "{F}", "--biography", "x", "--biography-file", "{D}bom.txt"},
            kExitUsage, "--biography"),
    Refused("SetStandardInput", {"set", "-", "--surname", "张"}, kExitUsage, "standard input"),
    // "--" ends the options; a text option takes whatever follows it.
    Prints("DoubleDash", {"show", "--", "-j"}, "-j\n  surname:       赵"),
    Stores("ValueLooksLikeHelp", {"set", "{F}", "--biography", "-h"}, "\"biography\":\"-h\""),
    Stores("ValueAfterEquals", {"set", "{F}", "--given-name=-j"}, "\"given_name\":\"-j\""),
    // Nothing after "=" is an empty text, never the next argument.
    Stores("EmptyValueAfterEquals", {"set", "{F}", "--biography=", "--backup"},
           "\"biography\":\"\","),
    Stores("EmptyValueAfterEqualsBeforeAnOption",
           {"set", "{F}", "--courtesy-name=", "--surname", "李"},
           "\"surname\":\"李\",\"given_name\":\"雲\",\"courtesy_name\":\"\","),
    Refused("EmptyBiographyFileAfterEquals", {"set", "{F}", "--biography-file=", "--surname", "李"},
            kExitUsage, "--biography-file was given an empty path"),
    Refused("EmptyEncodingAfterEquals",
            {"set", "{F}", "--encoding=", "--biography-file", "{D}gbk.txt"}, kExitUsage,
            "--encoding was given an empty name"),
    // "-" is standard input wherever a file or a text is read.
    Prints("ShowStandardInput", {"show", "--json", "-"}, "{\"file\":\"-\",\"surname\":\"赵\"", "",
           kSampleMark),
    Stores("BiographyFromStandardInput", {"set", "{F}", "--biography-file", "-"},
           "\"biography\":\"關羽\",", "关羽\n"),
    Stores("BiographyFileWithByteOrderMark", {"set", "{F}", "--biography-file", "{D}bom.txt"},
           "\"biography\":\"關羽\","),
    // Output that cannot be written is a failure.
    OnFullDisk("FullDiskJson", {"show", "--json", "{F}"}, "standard output"),
    OnFullDisk("FullDiskLabelled", {"show", "{F}"}, "No space left"),
    OnFullDisk("FullDiskVersion", {"--version"}, "standard output"),
// Output stays valid JSON, and plain output cannot drive the terminal.
#ifndef _WIN32  // nor do its command lines
    {"FileNameNotUtf8",
     {"show", "--json", kGbkName},
     kExitDone,
     "{\"file\":\"\xEF\xBF\xBD\xEF\xBF\xBD.s13pk\",\"surname\":\"赵\"",
     "not UTF-8"},
    Prints("FileNameNotUtf8Labelled", {"show", kGbkName}, "\\xda\\xd4.s13pk\n"),
#endif
    Prints("ControlCharactersEscaped", {"show", "hostile.s13pk"}, "surname:       \\x1b[2J\n",
           "\x1B"),
    Prints("OscSequenceEscaped", {"show", "hostile.s13pk"}, "    a\\x1b]0;pwned\\x07z\n", "\x07"),
    Prints("C1ControlEscaped", {"show", kC1Name}, "c1\\u009b2J.s13pk\n", "\xC2\x9B"),
    Prints("ControlCharactersInJson", {"show", "--json", "hostile.s13pk"},
           "\"surname\":\"\\u001b[2J\"", "\x1B"),
    // What --biography-file refuses, and texts that are not UTF-8.
    BiographyFileRefused("BiographyFileDevice", "/dev/zero", kExitFileAccess,
                         "/dev/zero: not a regular file or a pipe"),
    BiographyFileRefused("BiographyFileFolder", "{D}folder", kExitFileAccess, "Is a directory"),
    BiographyFileRefused("BiographyFileMissing", "{D}none.txt", kExitFileAccess,
                         "{D}none.txt: No such file or directory"),
    BiographyFileRefused("BiographyFileNul", "{D}with_nul.txt", kExitTextRefused,
                         "{D}with_nul.txt: not text: a NUL byte at byte offset 2"),
#ifndef _WIN32
    // A Chinese Windows reads it in its code page.
    BiographyFileRefused("BiographyFileNotUtf8", "{D}gbk.txt", kExitTextRefused,
                         "{D}gbk.txt: not UTF-8 text (byte offset 0)"),
#endif
    // --encoding reads the biography file in a legacy code page, as apply
    // reads its edits.
    Stores("BiographyFileInGbk",
           {"set", "{F}", "--biography-file", "{D}gbk.txt", "--encoding", "gbk"},
           "\"biography\":\"常山\","),
    Stores("BiographyFileInBig5",
           {"set", "{F}", "--encoding=big5", "--biography-file", "{D}big5.txt"},
           "\"biography\":\"趙雲\","),
    Refused("BiographyFileInTheOtherEncoding",
            {"set", "{F}", "--biography-file", "{D}utf8.txt", "--encoding", "big5"},
            kExitTextRefused, "the file is UTF-8 text, not Big5"),
    Refused("EncodingUnknown",
            {"set", "{F}", "--biography-file", "{D}gbk.txt", "--encoding", "latin1"}, kExitUsage,
            "unknown encoding latin1"),
    Refused("EncodingWithoutBiographyFile", {"set", "{F}", "--surname", "张", "--encoding", "gbk"},
            kExitUsage, "--encoding names the encoding of --biography-file"),
    BiographyFileRefused("BiographyInputOverCap", "-", kExitTextRefused,
                         "standard input: longer than the 64 KiB", std::string(64 * 1024 + 1, 'a')),
#ifndef _WIN32
    Refused("TextArgumentNotUtf8", {"set", "{F}", "--surname", "\xDA\xD4"}, kExitTextRefused,
            "the surname: not UTF-8 text (byte offset 0)"),
#endif
    BiographyFileRefused("TextArgumentWithNul", "-", kExitTextRefused,
                         "standard input: not text: a NUL byte at byte offset 1",
                         std::string("a\0b", 3)),
    // set's statuses, and --traditional, which stores texts unmapped.
    Refused("SetTextTooLong", {"set", "{F}", "--courtesy-name", "子龙子龙子"}, kExitTextRefused,
            "the courtesy name"),
    Refused("SetNotOfficerFile", {"set", "{D}not_officer.s13pk", "--surname", "张"},
            kExitNotOfficerFile, "not an officer file"),
    Refused("SetMissingFile", {"set", "{D}none.s13pk", "--surname", "张"}, kExitFileAccess,
            "{D}none.s13pk: cannot open: No such file or directory"),
    Stores("SetTraditionalStoresAsGiven", {"set", "{F}", "--traditional", "--biography", "后來"},
           "\"biography\":\"后來\","),
    Stores("SetMapsToTraditional", {"set", "{F}", "--biography", "后来"},
           "\"biography\":\"後來\","),
    Refused("SetTraditionalDoesNotMap", {"set", "{F}", "--traditional", "--surname", "张"},
            kExitTextRefused, "张"),
};

INSTANTIATE_TEST_SUITE_P(Cli, ConventionTest, ::testing::ValuesIn(kConventions),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace s13pk

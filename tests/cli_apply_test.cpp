// apply and set as scripts use them, on the real program: apply of show's
// output changes no byte, failing lines are reported and passed, lines on
// one file keep their order, and saves of one file by two processes at once
// keep both changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli.h"
#include "tests/run_program.h"
#include "tests/run_s13pk.h"
#include "tests/test_files.h"

namespace s13pk::testing {
namespace {

std::string ShowJson(const std::string& file) {
  return S13pk({"show", "--json", "--traditional", file}).out;
}

class ApplyTest : public SampleCopiesTest {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) { return dir_.Write(name, bytes); }
};

// Files whose texts a careless export or import would change: line breaks
// stored as carriage return and line feed, a lone carriage return, control
// bytes, a Big5 code whose second byte is a backslash (許), quotes; full
// fields (a name's fifth byte set, a biography without terminator), bytes
// after a terminator, broken Big5 codes, 皇后 stored as written (not 皇後)
// and the second Big5 code of 十.
std::vector<Bytes> HardToRoundTrip() {
  std::vector<Bytes> files;
  Bytes breaks = OfficerBytes(1200, 2);
  PutField(breaks, FieldId::kSurname, {0xB3, 0x5C, 0x00, 0x41, 0x42});
  PutField(breaks, FieldId::kGivenName, {'\n', '"', '\r', '\b'});
  PutField(breaks, FieldId::kCourtesyName, {'\\', '\t', 0x1B, '\f'});
  PutField(breaks, FieldId::kBiography,
           BytesOf("\xA4\x40\r\n\xA4\x40\n\r\xB3\x5C\xBB\x75\r\r\n\x7F\"\\u0041 end"));
  files.push_back(breaks);

  Bytes full = OfficerBytes(700, 3);
  PutField(full, FieldId::kSurname, {0xBB, 0xAF, 0xB6, 0xB3, 0x41});
  PutField(full, FieldId::kCourtesyName, {0xA4, 0x6C, 0xC0, 0x73, 0x00});
  Bytes long_biography;
  for (int i = 0; i < 250; ++i) long_biography.insert(long_biography.end(), {0xC0, 0x59});
  long_biography.push_back('x');
  PutField(full, FieldId::kBiography, long_biography);
  files.push_back(full);

  Bytes odd = OfficerBytes(576, 4);
  PutField(odd, FieldId::kSurname, {0x81, 0x20, 0xFF});
  PutField(odd, FieldId::kGivenName, {0xA2, 0xCC, 0x00, 0x99, 0x98});
  PutField(odd, FieldId::kBiography,
           BytesOf("\xC3\x68\xA9\xEA\xAC\xD3\xA6\x5A\xA2\xCC\xC0\x59\xBE\x76\xA4"));
  files.push_back(odd);

  // Texts a spreadsheet would run as formulas.
  Bytes formulas = OfficerBytes(600, 5);
  PutField(formulas, FieldId::kSurname, BytesOf("=1"));
  PutField(formulas, FieldId::kGivenName, BytesOf("'-2"));
  PutField(formulas, FieldId::kCourtesyName, BytesOf("@A"));
  PutField(formulas, FieldId::kBiography, BytesOf("+1\n=cmd|' /C calc'!A0"));
  files.push_back(formulas);
  return files;
}

TEST_F(ApplyTest, ShowJsonOrCsvThenApplyLeavesEveryFileByteIdentical) {
  std::vector<std::string> files = {Sample("sample.s13pk")};
  for (const Bytes& bytes : HardToRoundTrip()) {
    files.push_back(Write("crafted" + std::to_string(files.size()) + ".s13pk", bytes));
  }
  std::vector<Bytes> before;
  for (const std::string& file : files) before.push_back(ReadBytes(file));

  struct Export {
    const char* format;
    bool traditional;
    bool crlf;  // every line feed made a CR LF, as unix2dos or a Windows editor does
  };
  for (const auto& [format, traditional, crlf] :
       {Export{"--json", false, false}, Export{"--json", true, false},
        Export{"--csv", false, false}, Export{"--csv", true, false}, Export{"--csv", false, true},
        Export{"--json", false, true}}) {
    std::vector<std::string> show = {"show", format};
    std::vector<std::string> apply = {"apply"};
    if (std::string(format) == "--csv") apply.push_back("--csv");
    if (traditional) {
      show.push_back("--traditional");
      apply.push_back("--traditional");
    }
    show.insert(show.end(), files.begin(), files.end());
    const ProgramRun shown = S13pk(show);
    ASSERT_EQ(shown.status, kExitDone) << shown.err;
    apply.push_back("-");
    std::string exported;
    for (size_t i = 0; i < shown.out.size(); ++i) {
      if (crlf && shown.out[i] == '\n' && (i == 0 || shown.out[i - 1] != '\r')) exported += '\r';
      exported += shown.out[i];
    }
    const ProgramRun applied = S13pk(apply, exported);
    EXPECT_EQ(applied.status, kExitDone) << applied.err;
    for (size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(ReadBytes(files[i]), before[i])
          << files[i] << " " << format << (traditional ? " (traditional)" : "")
          << (crlf ? " (CR LF)" : "");
    }
  }
}

// All or nothing: a batch with refused lines among good ones writes no file,
// lists every refusal with its line and file, and once the refused lines
// are fixed (here: dropped) the good ones are written.
TEST_F(ApplyTest, RefusesTheWholeBatchWhenAnyLineIsRefusedAndListsEachRefusal) {
  const std::string a = Sample("a.s13pk"), b = Sample("b.s13pk"), c = Sample("c.s13pk");
  const std::string d = Write("d.s13pk", NotOfficerBytes());
  const std::string good_a = "{\"file\":\"" + a + "\",\"surname\":\"张\"}\n";
  const std::string good_c = "{\"file\":\"" + c + "\",\"biography\":\"一\\n二\"}\n";
  const std::string lines = good_a + "{\"file\":\"" + b + "\",\"courtesy_name\":\"子龙子龙子\"}\n" +
                            "\n" +  // blank lines are passed over
                            "{\"file\":\"" + b + "\",\"surname\":1}\n" + "{\"file\":\"" +
                            dir_.Path("none.s13pk") + "\",\"surname\":\"张\"}\n" + "{\"file\":\"" +
                            d + "\",\"surname\":\"张\"}\n" + good_c;
  const std::string edits = dir_.Path("edits.jsonl");
  WriteBytes(edits, BytesOf(lines));
  const ProgramRun run = S13pk({"apply", edits});

  EXPECT_EQ(run.status, kExitTextRefused) << "the status of the first refused line";
  for (const std::string& expected :
       {edits + ":2: " + b + ": the courtesy name", edits + ":4: \"surname\" is a number",
        edits + ":5: " + dir_.Path("none.s13pk") + ": cannot open",
        edits + ":6: " + d + ": not an officer file", std::string("4 lines refused")}) {
    EXPECT_NE(run.err.find(expected), std::string::npos) << expected << "\n" << run.err;
  }
  for (const std::string& file : {a, b, c}) EXPECT_EQ(ReadBytes(file), sample_) << file;

  const ProgramRun good = S13pk({"apply", "-"}, good_a + good_c);
  EXPECT_EQ(good.status, kExitDone) << good.err;
  EXPECT_NE(good.err.find("2 files written, 0 unchanged, 0 lines refused"), std::string::npos)
      << good.err;
  EXPECT_NE(ShowJson(a).find("\"surname\":\"張\""), std::string::npos);
  EXPECT_NE(ShowJson(c).find("\"biography\":\"一\\n二\""), std::string::npos);
}

TEST_F(ApplyTest, DryRunShowsEachChangeBeforeAndAfterAndWritesNothing) {
  const std::string a = Sample("a.s13pk"), b = Sample("b.s13pk");
  const std::string a_line =
      "{\"file\":\"" + a +
      "\",\"surname\":\"张\",\"given_name\":\"云\",\"biography\":\"一\\n二\"}\n";
  const std::string b_line = "{\"file\":\"" + b + "\",\"given_name\":\"云\"}\n";
  const ProgramRun run = S13pk({"apply", "--dry-run", "-"}, a_line + b_line);
  EXPECT_EQ(run.status, kExitDone) << run.err;
  ASSERT_TRUE(run.out.starts_with(a + ": would write surname, biography\n  surname: 赵 -> 张\n"
                                      "  biography:\n    - 常山真定人。"))
      << run.out;
  EXPECT_TRUE(run.out.ends_with("\n    + 一\n    + 二\n")) << run.out;
  EXPECT_NE(run.err.find("1 file would be written, 1 unchanged"), std::string::npos) << run.err;
  // An emptied text is said, not left as nothing after the arrow.
  const ProgramRun emptied =
      S13pk({"apply", "--dry-run", "-"},
            "{\"file\":\"" + b + "\",\"courtesy_name\":\"\",\"biography\":\"\"}\n");
  EXPECT_NE(emptied.out.find("  courtesy name: 子龙 -> (empty)\n"), std::string::npos)
      << emptied.out;
  EXPECT_TRUE(emptied.out.ends_with("\n    + (empty)\n")) << emptied.out;

  const ProgramRun refused = S13pk({"apply", "--dry-run", "-"},
                                   a_line + "{\"file\":\"" + b + "\",\"surname\":\"赵赵赵\"}\n");
  EXPECT_EQ(refused.status, kExitTextRefused) << refused.err;
  EXPECT_NE(refused.err.find("standard input:2: " + b + ": the surname"), std::string::npos)
      << refused.err;
  for (const std::string& file : {a, b}) EXPECT_EQ(ReadBytes(file), sample_) << file;
}

TEST_F(ApplyTest, TraditionalTextsAreStoredAsGiven) {
  const std::string a = Sample("a.s13pk");
  // 后 is Big5 too: mapped, 后 would become 後 here; given as traditional it
  // is stored as typed.
  EXPECT_EQ(
      S13pk({"apply", "--traditional", "-"}, "{\"file\":\"" + a + "\",\"biography\":\"皇后\"}")
          .status,
      kExitDone);
  EXPECT_NE(ShowJson(a).find("\"biography\":\"皇后\""), std::string::npos) << ShowJson(a);
  EXPECT_EQ(S13pk({"apply", "-"}, "{\"file\":\"" + a + "\",\"biography\":\"后来\"}").status,
            kExitDone);
  EXPECT_NE(ShowJson(a).find("\"biography\":\"後來\""), std::string::npos) << ShowJson(a);
}

// Lines run on several threads; lines on one file, by the same name or by
// another name of it, must still be saved in their order. Each file here
// gets two lines sixteen apart, so that the two fall to different threads
// at about the same moment.
TEST_F(ApplyTest, LinesOnOneFileKeepTheirOrder) {
  constexpr int kFilesPerBlock = 16, kBlocks = 8;
  std::vector<std::string> files;
  std::string lines;
  for (int block = 0; block < kBlocks; ++block) {
    for (const std::string surname : {"张", "李"}) {
      for (int k = 0; k < kFilesPerBlock; ++k) {
        const std::string name = "f" + std::to_string(block * kFilesPerBlock + k) + ".s13pk";
        if (surname == "张") files.push_back(Sample(name));
        // The second line names the file another way.
        const std::string file = surname == "张" ? dir_.Path(name) : dir_.Path(".") + "/" + name;
        lines += "{\"file\":\"" + file + "\",\"surname\":\"" + surname + "\"}\n";
      }
    }
  }
  ASSERT_EQ(S13pk({"apply", "-"}, lines).status, kExitDone);
  std::vector<std::string> show = {"show", "--json"};
  show.insert(show.end(), files.begin(), files.end());
  const std::string shown = S13pk(show).out;
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), static_cast<long>(files.size()));
  EXPECT_EQ(shown.find("\"surname\":\"张\""), std::string::npos) << "a first line saved last";
}

// Two processes saving different fields of one file, again and again: each
// save locks the file and writes only its own field, so neither change is
// ever lost, even for a moment.
TEST_F(ApplyTest, TwoProcessesSavingDifferentFieldsKeepBothChanges) {
  const std::string file = Sample("shared.s13pk");
  constexpr int kRounds = 25;
  const auto saver = [&](const std::string& option, const std::string& key,
                         const std::vector<std::string>& values, std::vector<std::string>* lost) {
    for (int round = 0; round < kRounds; ++round) {
      const std::string& value = values[round % values.size()];
      if (S13pk({"set", file, option, value}).status != kExitDone) {
        lost->push_back("round " + std::to_string(round) + ": set failed");
        continue;
      }
      // Only this process writes this field: it must hold what was saved.
      const std::string shown = S13pk({"show", "--json", file}).out;
      if (shown.find("\"" + key + "\":\"" + value + "\"") == std::string::npos) {
        lost->push_back("round " + std::to_string(round) + ": " + shown);
      }
    }
  };
  const std::vector<std::string> surnames = {"张", "李", "王"};
  const std::vector<std::string> biographies = {"甲", "乙丙", "丁戊己"};
  std::vector<std::string> lost_surnames, lost_biographies;
  std::thread surname_saver(saver, "--surname", "surname", surnames, &lost_surnames);
  std::thread biography_saver(saver, "--biography", "biography", biographies, &lost_biographies);
  surname_saver.join();
  biography_saver.join();
  EXPECT_TRUE(lost_surnames.empty()) << lost_surnames.front();
  EXPECT_TRUE(lost_biographies.empty()) << lost_biographies.front();
  const std::string last = S13pk({"show", "--json", file}).out;
  EXPECT_NE(last.find("\"surname\":\"" + surnames[(kRounds - 1) % 3] + "\""), std::string::npos)
      << last;
  EXPECT_NE(last.find("\"biography\":\"" + biographies[(kRounds - 1) % 3] + "\""),
            std::string::npos)
      << last;
}

}  // namespace
}  // namespace s13pk::testing

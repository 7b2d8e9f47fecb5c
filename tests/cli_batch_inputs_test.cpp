// Batches from the files that Windows programs and spreadsheets really
// make: every style of line end in every input, lines on one file in their
// order, and exports that are applied after the file changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/edits/csv_edits.h"
#include "cli/edits/input_encoding.h"
#include "tests/run_s13pk.h"
#include "tests/test_files.h"

namespace s13pk::testing {
namespace {

// The field's bytes, terminator and zeros included, as the file holds them.
Bytes FieldOf(const Bytes& file, FieldId field) {
  const auto start = file.begin() + static_cast<long>(FieldStart(field) - 1);
  return Bytes(start, start + static_cast<long>(FieldSize(field)));
}

Bytes Biography(const Bytes& text) {
  Bytes field(FieldSize(FieldId::kBiography), 0);
  std::copy(text.begin(), text.end(), field.begin());
  return field;
}

// The text with every line feed replaced by line_end.
std::string WithLineEnds(const std::string& text, const std::string& line_end) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += line_end;
    } else {
      out += c;
    }
  }
  return out;
}

class BatchInputTest : public SampleCopiesTest {
 protected:
  std::string ShowCsv(const std::vector<std::string>& files) {
    std::vector<std::string> arguments = {"show", "--csv"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const ProgramRun shown = S13pk(arguments);
    EXPECT_EQ(shown.status, kExitDone) << shown.err;
    return shown.out;
  }

  // Applies table as a CSV file of its own; returns the run.
  ProgramRun ApplyCsv(const std::string& table, std::vector<std::string> options = {}) {
    const std::string path = dir_.Write("edits.csv", BytesOf(table));
    options.insert(options.begin(), "apply");
    options.push_back(path);
    return S13pk(options);
  }
};

// A CR LF, a lone CR and an LF are each one line break, stored as one 0x0A,
// whichever way the text arrives.
TEST_F(BatchInputTest, EveryLineEndIsOneLineBreakInEveryInput) {
  const Bytes expected = Biography(BytesOf("\xA4\x40\n\xA4\x47"));  // 一, a line break, 二
  const std::vector<std::pair<const char*, std::string>> line_ends = {
      {"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};
  for (const auto& [end_name, end] : line_ends) {
    const std::string text = "一" + end + "二";
    const std::string json_end = end == "\n" ? "\\n" : end == "\r" ? "\\r" : "\\r\\n";
    const std::string a = Sample("a.s13pk");
    const std::vector<std::pair<const char*, std::vector<std::string>>> runs = {
        {"set --biography", {"set", a, "--biography", text}},
        {"set --biography-file",
         {"set", a, "--biography-file", dir_.Write("biography.txt", BytesOf(text + end))}},
        {"apply JSON",
         {"apply", dir_.Write("edits.jsonl", BytesOf("{\"file\":\"" + a + "\",\"biography\":\"一" +
                                                     json_end + "二\"}" + end))}},
        // The table's rows end as its cells' lines do, as a converted file has them.
        {"apply CSV",
         {"apply", dir_.Write("edits.csv",
                              BytesOf("file,biography" + end + a + ",\"" + text + "\"" + end))}},
    };
    for (const auto& [input, arguments] : runs) {
      WriteBytes(a, sample_);
      const ProgramRun run = S13pk(arguments);
      EXPECT_EQ(run.status, kExitDone) << input << " with " << end_name << ": " << run.err;
      EXPECT_EQ(FieldOf(ReadBytes(a), FieldId::kBiography), expected)
          << input << " with " << end_name;
    }
  }
}

// A line break counts the one byte it is stored as: a biography of exactly
// 500 bytes with a CR LF fits through set and apply alike.
TEST_F(BatchInputTest, AFullBiographyWithACrLfFitsThroughSetAndApply) {
  std::string text;
  for (int i = 0; i < 249; ++i) text += "一";
  text += "\r\nA";
  const std::string a = Sample("a.s13pk"), b = Sample("b.s13pk");
  const ProgramRun set = S13pk({"set", a, "--biography", text});
  EXPECT_EQ(set.status, kExitDone) << set.err;
  const ProgramRun applied = ApplyCsv("file,biography\r\n" + b + ",\"" + text + "\"\r\n");
  EXPECT_EQ(applied.status, kExitDone) << applied.err;
  EXPECT_EQ(ReadBytes(b), ReadBytes(a));
}

TEST_F(BatchInputTest, LinesOnOneFileApplyEachAgainstTheResultOfTheOneBefore) {
  const std::string a = Sample("a.s13pk");
  const std::string lines =
      "{\"file\":\"" + a + "\",\"surname\":\"张\"}\n{\"file\":\"" + a + "\",\"surname\":\"赵\"}\n";
  const ProgramRun dry = S13pk({"apply", "--dry-run", "-"}, lines);
  EXPECT_EQ(dry.status, kExitDone) << dry.err;
  EXPECT_NE(dry.out.find("surname: 张 -> 赵"), std::string::npos) << dry.out;
  const ProgramRun run = S13pk({"apply", "-"}, lines);
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(ReadBytes(a), sample_) << "the second line put the surname back";
}

// Bytes that Big5 cannot decode show as nothing; emptying the field is
// still a change, and clears them.
// Bytes that are not Big5 show as placeholders naming them in every form
// show prints; a row that keeps the placeholders keeps the bytes, and one
// that clears them says what it clears.
TEST_F(BatchInputTest, BytesThatAreNotBig5AreShownAndKept) {
  Bytes bytes = OfficerBytes(600);
  PutField(bytes, FieldId::kSurname, {0xFF, 0xFF});
  PutField(bytes, FieldId::kGivenName, {0xFF, 0xA4, 0x40});
  const std::string a = dir_.Write("a.s13pk", bytes), b = dir_.Write("b.s13pk", bytes);
  const std::string shown = S13pk({"show", a}).out;
  EXPECT_NE(shown.find("⟦FF⟧⟦FF⟧"), std::string::npos) << shown;
  EXPECT_NE(shown.find("⟦FF⟧⟦A4⟧@"), std::string::npos) << shown;
  const std::string json = S13pk({"show", "--json", a}).out;
  EXPECT_NE(json.find("\"surname\":\"⟦FF⟧⟦FF⟧\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"given_name\":\"⟦FF⟧⟦A4⟧@\""), std::string::npos) << json;
  EXPECT_NE(S13pk({"show", "--csv", a}).out.find("⟦FF⟧⟦A4⟧@"), std::string::npos);

  // Without a stamp: the given name edited after its placeholders, the
  // surname given as shown.
  const std::string kept =
      "{\"file\":\"" + a + "\",\"surname\":\"⟦FF⟧⟦FF⟧\",\"given_name\":\"⟦FF⟧⟦A4⟧@x\"}";
  const ProgramRun run = S13pk({"apply", "-"}, kept);
  EXPECT_EQ(run.status, kExitDone) << run.err;
  const Bytes after = ReadBytes(a);
  EXPECT_EQ(FieldOf(after, FieldId::kSurname), (Bytes{0xFF, 0xFF, 0, 0, 0}));
  EXPECT_EQ(FieldOf(after, FieldId::kGivenName), (Bytes{0xFF, 0xA4, 0x40, 0x78, 0}));

  const ProgramRun dry =
      S13pk({"apply", "--dry-run", "-"}, "{\"file\":\"" + b + "\",\"surname\":\"\"}");
  EXPECT_NE(dry.out.find("surname: ⟦FF⟧⟦FF⟧ -> (empty)"), std::string::npos) << dry.out;
}

// The stale export: a text changed after the export (here by set) is not
// put back by applying the export with another field edited.
TEST_F(BatchInputTest, AnExportWritesOnlyWhatTheUserChangedSince) {
  const std::string a = Sample("a.s13pk");
  std::string table = ShowCsv({a});
  ASSERT_EQ(S13pk({"set", a, "--biography", "新传"}).status, kExitDone);
  table.replace(table.find(",赵,"), 5, ",张,");
  for (const char* line_end : {"\n", "\r\n"}) {
    const ProgramRun run = ApplyCsv(WithLineEnds(table, line_end));
    EXPECT_EQ(run.status, kExitDone) << run.err;
    const std::string shown = S13pk({"show", "--json", a}).out;
    EXPECT_NE(shown.find("\"surname\":\"张\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"biography\":\"新传\""), std::string::npos) << shown;
  }
}

TEST_F(BatchInputTest, AFieldChangedInTheFileAndInTheRowIsAConflict) {
  const std::string a = Sample("a.s13pk");
  std::string line = S13pk({"show", "--json", a}).out;
  ASSERT_EQ(S13pk({"set", a, "--surname", "李"}).status, kExitDone);
  const Bytes before = ReadBytes(a);
  const std::string stored = "\"surname\":\"赵\"";
  line.replace(line.find(stored), stored.size(), "\"surname\":\"张\"");

  const ProgramRun refused = S13pk({"apply", "-"}, line);
  EXPECT_EQ(refused.status, kExitFileAccess) << refused.err;
  EXPECT_NE(refused.err.find("\"李\", the row \"张\""), std::string::npos) << refused.err;
  EXPECT_EQ(ReadBytes(a), before);

  const ProgramRun forced = S13pk({"apply", "--force", "-"}, line);
  EXPECT_EQ(forced.status, kExitDone) << forced.err;
  EXPECT_NE(S13pk({"show", "--json", a}).out.find("\"surname\":\"张\""), std::string::npos);
  // The file already holds the row's text: nothing to refuse or write.
  const ProgramRun again = S13pk({"apply", "-"}, line);
  EXPECT_EQ(again.status, kExitDone) << again.err;

  std::string damaged = line;
  damaged.replace(damaged.find("s13pk2:"), 7, "s13pk2:x");
  EXPECT_EQ(S13pk({"apply", "-"}, damaged).status, kExitUsage);
}

// The stamp holds the stored bytes exactly: a 0x0D the file stores before a
// line feed, removed in the row, is a change and is written; the same
// export with every line feed made a CR LF (unix2dos) changes nothing.
TEST_F(BatchInputTest, RemovingAStoredCarriageReturnIsWritten) {
  Bytes bytes = OfficerBytes(600);
  PutField(bytes, FieldId::kBiography, BytesOf("A\r\nB\nC"));
  const std::string a = dir_.Write("a.s13pk", bytes);
  const std::string line = S13pk({"show", "--json", a}).out;
  const std::string exported = "A\\r\\nB\\nC";
  ASSERT_NE(line.find("\"biography\":\"" + exported + "\""), std::string::npos) << line;
  const auto with_biography = [&](const std::string& text) {
    std::string edited = line;
    return edited.replace(edited.find(exported), exported.size(), text);
  };
  EXPECT_EQ(S13pk({"apply", "-"}, with_biography("A\\r\\nB\\r\\nC")).status, kExitDone);
  EXPECT_EQ(ReadBytes(a), bytes) << "a CR LF conversion of the export is no change";

  const ProgramRun run = S13pk({"apply", "-"}, with_biography("A\\nB\\nC"));
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(FieldOf(ReadBytes(a), FieldId::kBiography), Biography(BytesOf("A\nB\nC")));
}

// A row copied into another file's name: the stamp is of the file it was
// exported from, so it says nothing about this one; every text of the row
// is written, with a warning saying why.
TEST_F(BatchInputTest, ARowCopiedToAnotherFileWritesEveryText) {
  const std::string a = Sample("a.s13pk");
  Bytes other = OfficerBytes(600);
  PutField(other, FieldId::kSurname, BytesOf("X"));
  const std::string b = dir_.Write("b.s13pk", other);
  std::string line = S13pk({"show", "--json", a}).out;
  line.replace(line.find(a), a.size(), b);
  const ProgramRun run = S13pk({"apply", "-"}, line);
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_NE(run.err.find("of another file"), std::string::npos) << run.err;
  const Bytes copied = ReadBytes(b);
  for (const FieldId field : kAllFields) {
    EXPECT_EQ(FieldOf(copied, field), FieldOf(sample_, field)) << FieldName(field);
  }
}

// Numbered backups keep every generation; a simple one takes the suffix.
TEST_F(BatchInputTest, BackupsAreNamedAsGnuToolsNameThem) {
  const std::string a = Sample("a.s13pk"), b = Sample("b.s13pk");
  std::vector<Bytes> generations = {sample_};
  for (const std::string surname : {"张", "李"}) {
    const std::string lines = "{\"file\":\"" + a + "\",\"surname\":\"" + surname +
                              "\"}\n{\"file\":\"" + b + "\",\"surname\":\"" + surname + "\"}\n";
    const ProgramRun run = S13pk({"apply", "--backup=numbered", "-"}, lines);
    ASSERT_EQ(run.status, kExitDone) << run.err;
    generations.push_back(ReadBytes(a));
  }
  for (const std::string& file : {a, b}) {
    EXPECT_EQ(ReadBytes(file + ".~1~"), generations[0]) << file;
    EXPECT_EQ(ReadBytes(file + ".~2~"), generations[1]) << file;
  }
  // "existing": numbered, as numbered backups are there.
  ASSERT_EQ(S13pk({"set", "--backup", a, "--surname", "王"}).status, kExitDone);
  EXPECT_EQ(ReadBytes(a + ".~3~"), generations[2]);
  ASSERT_EQ(S13pk({"set", "--backup=simple", "--suffix=.bak", a, "--surname", "赵"}).status,
            kExitDone);
  EXPECT_NE(ReadBytes(a + ".bak"), sample_);
  EXPECT_EQ(S13pk({"set", "--backup=sometimes", a, "--surname", "张"}).status, kExitUsage);
}

// A suffix that would name the file itself (empty) or a file in another
// folder is "~", as coreutils has it, and "--suffix=" takes no argument
// after it for its value.
TEST_F(BatchInputTest, AnEmptySuffixOrOneWithAFolderIsTheTilde) {
  const std::vector<std::vector<std::string>> suffixes = {
      {"--suffix="}, {"--suffix", ""}, {"--suffix=/x"}, {"--suffix=../x"}};
  for (const std::vector<std::string>& suffix : suffixes) {
    const std::string a = Sample("a.s13pk");
    std::filesystem::remove(std::filesystem::u8path(a + "~"));
    std::vector<std::string> arguments = {"set", a};
    arguments.insert(arguments.end(), suffix.begin(), suffix.end());
    arguments.insert(arguments.end(), {"--surname", "张"});
    const ProgramRun run = S13pk(arguments);
    ASSERT_EQ(run.status, kExitDone) << suffix.back() << ": " << run.err;
    EXPECT_EQ(ReadBytes(a + "~"), sample_) << suffix.back();
    EXPECT_NE(ReadBytes(a), sample_) << suffix.back();
  }
}

// All or nothing includes the backups: one that cannot be made is found
// before the first file is written, by the dry run too.
TEST_F(BatchInputTest, ABackupThatCannotBeMadeIsRefusedBeforeAnyWrite) {
  const std::string a = Sample("a.s13pk"), c = Sample("c.s13pk");
  std::filesystem::create_directory(dir_.Path("c.s13pk~"));
  const std::string lines =
      "{\"file\":\"" + a + "\",\"surname\":\"张\"}\n{\"file\":\"" + c + "\",\"surname\":\"张\"}\n";
  for (const bool dry_run : {true, false}) {
    std::vector<std::string> arguments = {"apply", "--backup=simple", "-"};
    if (dry_run) arguments.insert(arguments.begin() + 1, "--dry-run");
    const ProgramRun run = S13pk(arguments, lines);
    EXPECT_EQ(run.status, kExitFileAccess) << dry_run << ": " << run.err;
    EXPECT_NE(run.err.find(":2: " + c + ": cannot make the backup"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(a), sample_);
    EXPECT_FALSE(std::filesystem::exists(a + "~"));
  }
}

TEST_F(BatchInputTest, FormulaLikeTextsAreExportedAsTextAndComeBackTheSame) {
  const std::string a = Sample("a.s13pk");
  ASSERT_EQ(S13pk({"set", a, "--surname", "=1", "--given-name", "'-2"}).status, kExitDone);
  const std::string table = ShowCsv({a});
  EXPECT_NE(table.find(",'=1,''-2,"), std::string::npos) << table;
  const Bytes before = ReadBytes(a);
  // Without the stamp, as a hand-made table would come: the texts, not the
  // apostrophes, are stored.
  ASSERT_EQ(ApplyCsv("file,surname,given_name\n" + a + ",'=1,''-2\n").status, kExitDone);
  EXPECT_EQ(ReadBytes(a), before);
  ASSERT_EQ(ApplyCsv("file,surname\n" + a + ",'+3\n").status, kExitDone);
  EXPECT_NE(S13pk({"show", "--json", a}).out.find("\"surname\":\"+3\""), std::string::npos);
}

// A table is known by its extension in any case; a table given as JSON
// lines is refused once, naming --csv, not once a line.
TEST_F(BatchInputTest, ATableIsKnownByItsExtensionOrItsHeader) {
  const std::string a = Sample("a.s13pk");
  const std::string table = "file,surname\r\n" + a + ",张\r\n" + a + ",李\r\n";
  const ProgramRun upper = S13pk({"apply", dir_.Write("EDITS.CSV", BytesOf(table))});
  EXPECT_EQ(upper.status, kExitDone) << upper.err;
  EXPECT_NE(S13pk({"show", "--json", a}).out.find("\"surname\":\"李\""), std::string::npos);
  const Bytes written = ReadBytes(a);
  const ProgramRun json = S13pk({"apply", dir_.Write("edits.jsonl", BytesOf(table))});
  EXPECT_EQ(json.status, kExitUsage);
  EXPECT_NE(json.err.find("--csv"), std::string::npos) << json.err;
  EXPECT_EQ(std::count(json.err.begin(), json.err.end(), '\n'), 1) << json.err;
  EXPECT_EQ(ReadBytes(a), written);
}

// A table a spreadsheet saved in GBK is refused once, not once a row.
TEST_F(BatchInputTest, ATableThatIsNotUtf8IsRefusedOnce) {
  if (SystemAnsiCodePage()) GTEST_SKIP() << "a Chinese Windows reads it in its code page";
  const std::string a = Sample("a.s13pk"), b = Sample("b.s13pk");
  const std::string gbk_zhang = "\xD5\xC5";  // 张
  const ProgramRun run =
      ApplyCsv("file,surname\r\n" + a + "," + gbk_zhang + "\r\n" + b + "," + gbk_zhang + "\r\n");
  EXPECT_EQ(run.status, kExitTextRefused);
  EXPECT_NE(run.err.find("CSV UTF-8"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(ReadBytes(a), sample_);
}

TEST(CsvRowsTest, RowsAreNumberedAsASpreadsheetNumbersThem) {
  const CsvEdits edits =
      ParseCsvEdits("file,biography\r\na,\"1\r\n2\r\n3\"\r\n\r\nb,x\r\nc,\"4\n5\"\rd,y");
  std::vector<size_t> rows;
  for (const NumberedEdit& row : edits.rows) rows.push_back(row.line);
  EXPECT_EQ(rows, (std::vector<size_t>{2, 4, 5, 6}));
}

}  // namespace
}  // namespace s13pk::testing

// What `apply` reads: its lines, and each line as an edit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "cli/cli.h"
#include "cli/edits/csv_edits.h"
#include "cli/edits/edit_line.h"
#include "cli/edits/field_texts.h"
#include "cli/edits/line_reader.h"

namespace s13pk {
namespace {

// One line given to ParseEditLine and what must come of it. The status decides how expected is
// read: five entries compared whole for a line that parses, one fragment of the reason for a line
// that is refused.
struct EditLineCase {
  std::string name;
  std::string line;
  int status;  // kExitDone: parses
  // For a line that parses: the file and the four texts ("<none>": left
  // alone); else a part of the reason.
  std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and names the case in its output; without it
// the struct would be printed as raw bytes.
void PrintTo(const EditLineCase& c, std::ostream* out) {
  *out << c.name;
}

class EditLineTest : public ::testing::TestWithParam<EditLineCase> {};

TEST_P(EditLineTest, Parses) {
  const EditLineCase& c = GetParam();
  const auto parsed = ParseEditLine(c.line);
  // A refused line is judged by its exit status and a fragment of its reason, so rewording the
  // rest of a message breaks no case. The return keeps value() from being asked of a failed parse.
  if (c.status != kExitDone) {
    ASSERT_FALSE(parsed.ok());
    const Error& problem = parsed.error();
    EXPECT_EQ(ExitStatusOf(problem), c.status) << problem.reason;
    EXPECT_NE(problem.reason.find(c.expected.at(0)), std::string::npos) << problem.reason;
    return;
  }
  ASSERT_TRUE(parsed.ok()) << parsed.error().reason;
  const EditLine& edit = parsed.value();
  std::vector<std::string> got = {edit.file};
  for (const auto& text : edit.texts) got.push_back(text ? *text : "<none>");
  EXPECT_EQ(got, c.expected);
}

// Accepted cases list the file and then the texts in field order. The explicit length 3 in Escapes
// keeps the NUL that a plain literal would end at. In NotUtf8 the offset counts bytes from 0: the
// opening quote of the surname's value is byte 22, so \xDA is byte 23.
const EditLineCase kEditLines[] = {
    {"AsShowPrintsIt",
     R"({"file":"a.s13pk","surname":"赵","given_name":"云","courtesy_name":"子龙","biography":"一\n二"})",
     kExitDone,
     {"a.s13pk", "赵", "云", "子龙", "一\n二"}},
    {"KeysLeftOutOrNull",
     R"({"biography":null,"file":"b","given_name":""})",
     kExitDone,
     {"b", "<none>", "", "<none>", "<none>"}},
    {"Escapes",
     R"({"file":"c\"d","surname":"\u8d75","biography":"\\\t\u0000"})",
     kExitDone,
     {"c\"d", "赵", "<none>", "<none>", std::string("\\\t\0", 3)}},
    {"SpacesAround",
     " { \"file\" : \"e\" } ",
     kExitDone,
     {"e", "<none>", "<none>", "<none>", "<none>"}},
    {"NotJson", R"({"file":"a","surname":})", kExitUsage, {"not valid JSON"}},
    {"TwoObjects", R"({"file":"a"} {"file":"b"})", kExitUsage, {"not valid JSON"}},
    {"NotAnObject", R"(["a.s13pk"])", kExitUsage, {"not a JSON object"}},
    {"NoFile", R"({"surname":"赵"})", kExitUsage, {"no \"file\""}},
    {"EmptyFile", R"({"file":""})", kExitUsage, {"\"file\" is empty"}},
    {"NullFile", R"({"file":null})", kExitUsage, {"\"file\" is null"}},
    {"UnknownKey", R"({"file":"a","nickname":"x"})", kExitUsage, {"unknown key \"nickname\""}},
    {"RepeatedKey",
     R"({"file":"a","surname":"赵","surname":"钱"})",
     kExitUsage,
     {"\"surname\" is given twice"}},
    {"NumberValue", R"({"file":"a","surname":1})", kExitUsage, {"\"surname\" is a number"}},
    {"NestedValue",
     R"({"file":"a","surname":{"x":"y"}})",
     kExitUsage,
     {"\"surname\" is an object"}},
    {"NotUtf8",
     "{\"file\":\"a\",\"surname\":\"\xDA\xD4\"}",
     kExitTextRefused,
     {"not UTF-8 text at byte offset 23"}},
    {"LoneSurrogate", R"({"file":"a","surname":"\ud800"})", kExitUsage, {"not valid JSON"}},
};

// The case name becomes part of the test name, so each must be unique and hold only ASCII letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Apply, EditLineTest, ::testing::ValuesIn(kEditLines),
                         [](const auto& info) { return info.param.name; });

// Each field's key is taken into that field, and no other, by a JSON line
// and by a CSV table alike; a key not taken is refused naming them all.
TEST(FieldKeysTest, EachKeyEditsItsOwnField) {
  for (const FieldRow& row : kFieldTable) {
    SCOPED_TRACE(row.key);
    // For the key surname this builds {"file":"a","surname":"x"}, and the table below has the
    // header file,surname over the row a,x.
    const auto line = ParseEditLine(std::string(R"({"file":"a",")") + row.key + R"(":"x"})");
    const CsvEdits table = ParseCsvEdits(std::string("file,") + row.key + "\na,x\n");
    ASSERT_TRUE(line.ok()) << line.error().reason;
    ASSERT_FALSE(table.header_problem) << table.header_problem->reason;
    ASSERT_EQ(table.rows.size(), 1u);
    ASSERT_TRUE(table.rows[0].parsed.ok());
    for (const EditLine& edit : {line.value(), table.rows[0].parsed.value()}) {
      for (const FieldId field : kAllFields) {
        // Compares presence with identity for every field, so a key that fills a second field
        // fails just as one that misses its own.
        EXPECT_EQ(edit.texts[FieldIndex(field)].has_value(), field == row.id) << FieldName(field);
      }
    }
  }
  const auto unknown = ParseEditLine(R"({"file":"a","nickname":"x"})");
  ASSERT_FALSE(unknown.ok());
  // The key list is matched in this exact order, here and for the CSV header below; a field added
  // to it changes both expectations.
  EXPECT_NE(unknown.error().reason.find("file, surname, given_name, courtesy_name, biography"),
            std::string::npos)
      << unknown.error().reason;
  const CsvEdits no_field = ParseCsvEdits("file,notes\na,x\n");
  ASSERT_TRUE(no_field.header_problem);
  EXPECT_NE(
      no_field.header_problem->reason.find("file, surname, given_name, courtesy_name, biography"),
      std::string::npos);
}

// The lines a LineReader gives for input in a file.
std::vector<std::string> ReadLines(const std::string& input, size_t cap) {
  std::FILE* file = std::tmpfile();
  EXPECT_EQ(std::fwrite(input.data(), 1, input.size(), file), input.size());
  // The reader works on the descriptor, beneath stdio's buffer: unflushed bytes would be missed,
  // and without the seek reading would start at the end of what was written.
  std::fflush(file);
  const int descriptor = fileno(file);
  lseek(descriptor, 0, SEEK_SET);
  LineReader reader(descriptor, cap);
  std::vector<std::string> lines;
  std::string line;
  for (LineReader::Next next; (next = reader.Read(&line)) != LineReader::Next::kEnd;) {
    EXPECT_NE(next, LineReader::Next::kReadError);
    // An overlong line leaves a marker in its place, so the tests see where it stood among the
    // others.
    lines.push_back(next == LineReader::Next::kTooLong ? "<too long>" : line);
  }
  // This closes the descriptor too, so it must follow the last Read.
  std::fclose(file);
  return lines;
}

TEST(LineReaderTest, SplitsLinesAndSkipsTheOnesOverTheCap) {
  // The carriage return before a line feed is dropped, an empty line is kept, and the last line
  // counts without a line feed.
  EXPECT_EQ(ReadLines("a\r\nbb\n\nc", 8), (std::vector<std::string>{"a", "bb", "", "c"}));
  // The cap is inclusive: 8 bytes pass, 9 do not, even at the end of input with no line feed.
  EXPECT_EQ(ReadLines("12345678\n123456789\nok\n123456789", 8),
            (std::vector<std::string>{"12345678", "<too long>", "ok", "<too long>"}));
  // A line far longer than the reader's own buffer is dropped as it
  // streams past, and the lines after it still come.
  const std::string huge(300 * 1024, 'x');
  EXPECT_EQ(ReadLines("first\n" + huge + "\nlast\n", 1024),
            (std::vector<std::string>{"first", "<too long>", "last"}));
  // Empty input gives no line at all, not one empty line.
  EXPECT_EQ(ReadLines("", 8), std::vector<std::string>{});
}

}  // namespace
}  // namespace s13pk

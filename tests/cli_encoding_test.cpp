// Edits in the encodings a Chinese Windows saves text in: read when named
// with --encoding, refused once otherwise, naming the encoding they look
// like.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/edits/input_encoding.h"
#include "tests/run_s13pk.h"
#include "tests/test_files.h"
#include "text_codec/code_page.h"

namespace s13pk::testing {
namespace {

// The texts a case stores; Big5 input is written in traditional characters,
// as a traditional system's spreadsheet holds them.
constexpr const char* kSimplified[] = {"诸葛", "常山真定人也。身长八尺，姿颜雄伟"};
constexpr const char* kTraditional[] = {"諸葛", "常山真定人也。身長八尺，姿顏雄偉"};

// kBig5Lossy: the simplified texts saved as Big5, "?" for each character
// Big5 lacks, as a spreadsheet saves a simplified export.
enum class Saved { kUtf8, kUtf8WithMark, kGbk, kBig5, kUtf16, kBig5Lossy };

struct EncodingCase {
  const char* name;
  Saved saved;
  bool csv;
  std::vector<std::string> options;  // before the edits' path
  int status;
  // Standard error holds each of these; on refusal, in one line.
  std::vector<std::string> err_has;
  // ... and none of these.
  std::vector<std::string> err_lacks = {};
  bool per_row = false;  // refused row by row, not once for the input
};

void PrintTo(const EncodingCase& given, std::ostream* out) {
  *out << given.name;
}

std::vector<EncodingCase> EncodingCases() {
  const std::vector<std::string> gbk_refusal = {"--encoding=gbk", "936"};
  const std::vector<std::string> big5_refusal = {"--encoding=big5", "950"};
  return {
      {"Utf8Json", Saved::kUtf8, false, {}, kExitDone, {}},
      {"Utf8Csv", Saved::kUtf8, true, {}, kExitDone, {}},
      {"Utf8WithMarkJson", Saved::kUtf8WithMark, false, {}, kExitDone, {}},
      {"Utf8WithMarkCsv", Saved::kUtf8WithMark, true, {}, kExitDone, {}},
      {"Utf8WithMarkNamedGbk", Saved::kUtf8WithMark, true, {"--encoding=gbk"}, kExitDone, {}},
      {"Utf8Named", Saved::kUtf8, true, {"--encoding", "UTF-8"}, kExitDone, {}},
      {"GbkCsvNamed", Saved::kGbk, true, {"--encoding=gbk"}, kExitDone, {}},
      {"GbkJsonNamedGb18030", Saved::kGbk, false, {"--encoding", "gb18030"}, kExitDone, {}},
      {"Big5CsvNamed", Saved::kBig5, true, {"--encoding=big5"}, kExitDone, {}},
      {"Big5JsonNamed", Saved::kBig5, false, {"--encoding=BIG5"}, kExitDone, {}},
      {"GbkCsvRefused", Saved::kGbk, true, {}, kExitTextRefused, gbk_refusal},
      {"GbkJsonRefused", Saved::kGbk, false, {}, kExitTextRefused, gbk_refusal},
      {"Big5CsvRefused", Saved::kBig5, true, {}, kExitTextRefused, big5_refusal},
      {"Big5JsonRefused", Saved::kBig5, false, {}, kExitTextRefused, big5_refusal},
      {"GbkNamedUtf8", Saved::kGbk, true, {"--encoding=utf-8"}, kExitTextRefused, {"UTF-8"}},
      {"UnknownName", Saved::kUtf8, true, {"--encoding=latin1"}, kExitUsage, {"latin1"}},
      {"EmptyName", Saved::kUtf8, true, {"--encoding", ""}, kExitUsage, {"empty name"}},
      {"NamedTwice",
       Saved::kUtf8,
       true,
       {"--encoding=gbk", "--encoding=big5"},
       kExitUsage,
       {"--encoding is given more than once"}},
      // A legacy name for UTF-8 text, or for the other legacy encoding: GB18030
      // would read Big5 as nonsense without a fault.
      {"Utf8NamedGbk",
       Saved::kUtf8,
       true,
       {"--encoding=gbk"},
       kExitTextRefused,
       {"UTF-8", "--encoding=utf-8"}},
      {"Utf8JsonNamedBig5",
       Saved::kUtf8,
       false,
       {"--encoding=big5"},
       kExitTextRefused,
       {"UTF-8", "--encoding=utf-8"}},
      {"Big5NamedGbk",
       Saved::kBig5,
       true,
       {"--encoding=gbk"},
       kExitTextRefused,
       {"--encoding=big5", "950"}},
      {"GbkNamedBig5",
       Saved::kGbk,
       false,
       {"--encoding=big5"},
       kExitTextRefused,
       {"--encoding=gbk", "936"}},
      // "?" for characters the code page lacks is refused, not stored.
      {"Big5LossyRefused",
       Saved::kBig5Lossy,
       true,
       {"--encoding=big5"},
       kExitTextRefused,
       {"surname, biography", "--traditional --csv", "CSV UTF-8"},
       {},
       true},
      {"Big5LossyForced", Saved::kBig5Lossy, true, {"--encoding=big5", "--force"}, kExitDone, {}},
      // No encoding reads UTF-16: never advised.
      {"Utf16Csv",
       Saved::kUtf16,
       true,
       {},
       kExitTextRefused,
       {"UTF-16", "CSV UTF-8"},
       {"--encoding"}},
      {"Utf16JsonNamedGbk",
       Saved::kUtf16,
       false,
       {"--encoding=gbk"},
       kExitTextRefused,
       {"UTF-16", "PowerShell"},
       {"--encoding"}},
  };
}

// UTF-16 with its byte order mark, as Windows saves "Unicode text"; the
// texts here are all in the Basic Multilingual Plane.
std::string Utf16Le(const std::string& utf8) {
  std::string utf16 = "\xFF\xFE";
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    unsigned code = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
    for (size_t k = 1; k < length; ++k) code = code << 6 | (utf8[i + k] & 0x3F);
    utf16 += static_cast<char>(code & 0xFF);
    utf16 += static_cast<char>(code >> 8);
    i += length;
  }
  return utf16;
}

class EncodingTest : public SampleCopiesTest, public ::testing::WithParamInterface<EncodingCase> {
 protected:
  // The edits: the surname and biography of each file, in the case's
  // encoding and format.
  std::string Edits(const EncodingCase& given, const std::vector<std::string>& files) {
    const bool big5 = given.saved == Saved::kBig5 || given.saved == Saved::kBig5Lossy;
    const auto& texts = given.saved == Saved::kBig5 ? kTraditional : kSimplified;
    std::string edits;
    if (given.csv) edits = "file,surname,biography\r\n";
    for (const std::string& file : files) {
      std::string surname = texts[0];
      std::string biography = texts[1];
      if (given.saved == Saved::kGbk || big5) {  // "?" for what the page lacks
        const CodePage page = big5 ? CodePage::k950 : CodePage::k936;
        surname = EncodeCodePage(page, surname);
        biography = EncodeCodePage(page, biography);
      }
      edits += given.csv ? file + "," + surname + "," + biography + "\r\n"
                         : "{\"file\":\"" + file + "\",\"surname\":\"" + surname +
                               "\",\"biography\":\"" + biography + "\"}\n";
    }
    if (given.saved == Saved::kUtf8WithMark) edits = "\xEF\xBB\xBF" + edits;
    if (given.saved == Saved::kUtf16) edits = Utf16Le(edits);
    return edits;
  }
};

TEST_P(EncodingTest, ReadsTheNamedEncodingOrRefusesOnceNamingTheLikelyOne) {
  const EncodingCase& given = GetParam();
  if (SystemAnsiCodePage() && given.options.empty() &&
      (given.saved == Saved::kGbk || given.saved == Saved::kBig5 ||
       given.saved == Saved::kBig5Lossy)) {
    GTEST_SKIP() << "read in the system's code page (ReadsTheSystemsCodePageOnWindows)";
  }
  const std::vector<std::string> files = {Sample("a.s13pk"), Sample("b.s13pk")};
  const std::string path =
      dir_.Write(given.csv ? "edits.csv" : "edits.jsonl", BytesOf(Edits(given, files)));
  std::vector<std::string> arguments = {"apply"};
  arguments.insert(arguments.end(), given.options.begin(), given.options.end());
  arguments.push_back(path);
  const ProgramRun run = S13pk(arguments);
  EXPECT_EQ(run.status, given.status) << run.err;
  for (const std::string& part : given.err_has) {
    EXPECT_NE(run.err.find(part), std::string::npos) << part << "\n" << run.err;
  }
  for (const std::string& part : given.err_lacks) {
    EXPECT_EQ(run.err.find(part), std::string::npos) << part << "\n" << run.err;
  }
  if (given.status == kExitTextRefused && !given.per_row) {
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // What set stores for the same texts typed, or the sample untouched.
  const bool big5 = given.saved == Saved::kBig5;
  const std::string reference = Sample("reference.s13pk");
  if (given.status == kExitDone) {
    std::string texts[] = {big5 ? kTraditional[0] : kSimplified[0],
                           big5 ? kTraditional[1] : kSimplified[1]};
    if (given.saved == Saved::kBig5Lossy) {
      for (std::string& text : texts) {
        text = DecodeStrictly(InputEncoding::kBig5, EncodeCodePage(CodePage::k950, text)).utf8;
      }
    }
    std::vector<std::string> set = {"set",    reference,     "--surname",
                                    texts[0], "--biography", texts[1]};
    ASSERT_EQ(S13pk(set).status, kExitDone);
  }
  for (const std::string& file : files) EXPECT_EQ(ReadBytes(file), ReadBytes(reference)) << file;
}

INSTANTIATE_TEST_SUITE_P(Cases, EncodingTest, ::testing::ValuesIn(EncodingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Text of either encoding is taken for what it is: names, and sentences of
// a biography. (Two characters can tie, 趙雲 among them: a tie reads as
// GBK, and a table's biographies decide.)
TEST(GuessChineseEncodingTest, TellsGbkFromBig5) {
  const std::vector<std::pair<const char*, const char*>> texts = {
      {"张", "張"},
      {"诸葛亮", "諸葛亮"},
      {"孔明", "孔明"},
      {"夏侯惇", "夏侯惇"},
      {"常山真定人也。身长八尺，姿颜雄伟", "常山真定人也。身長八尺，姿顏雄偉"},
      {"先主为曹公所追于当阳长阪", "先主為曹公所追於當陽長阪"},
      {"琅邪阳都人也，汉司隶校尉诸葛丰后也", "琅邪陽都人也，漢司隸校尉諸葛豐後也"},
  };
  for (const auto& [simplified, traditional] : texts) {
    EXPECT_EQ(GuessChineseEncoding(EncodeCodePage(CodePage::k936, simplified)),
              InputEncoding::kGb18030)
        << simplified;
    EXPECT_EQ(GuessChineseEncoding(EncodeCodePage(CodePage::k950, traditional)),
              InputEncoding::kBig5)
        << traditional;
  }
  // A sentence decides; two characters that decode in both do not, and the
  // message then words the guess as one.
  for (const auto& [text, decisive] : {std::pair{texts[4].first, true},
                                       std::pair{texts[5].first, true}, std::pair{"赵云", false}}) {
    EXPECT_EQ(WeighChineseEncodings(EncodeCodePage(CodePage::k936, text)).decisive, decisive)
        << text;
  }
  for (const auto& [text, decisive] :
       {std::pair{texts[4].second, true}, std::pair{texts[6].second, true},
        std::pair{"趙雲", false}}) {
    EXPECT_EQ(WeighChineseEncodings(EncodeCodePage(CodePage::k950, text)).decisive, decisive)
        << text;
  }
  // A lead byte Big5 has no characters under, and then a character cut
  // short, which no encoding takes.
  EXPECT_EQ(GuessChineseEncoding("\x81\x40"), InputEncoding::kGb18030);
  EXPECT_EQ(GuessChineseEncoding("\xA4\x40\x81"), std::nullopt);
}

TEST(DecodeEditsTest, NamesWhereTheBytesStopBeingTextOfTheEncoding) {
  const auto place = [](size_t offset) { return "at " + std::to_string(offset); };
  // A character cut short at the end, which no encoding takes.
  const std::string gbk = "ab" + EncodeCodePage(CodePage::k936, "张") + "\x81";
  const Result<DecodedEdits> named = DecodeEdits(gbk, InputEncoding::kGb18030, false, place);
  ASSERT_FALSE(named.ok());
  EXPECT_NE(named.error().reason.find("at 4"), std::string::npos) << named.error().reason;
  if (!SystemAnsiCodePage()) {
    const Result<DecodedEdits> unnamed = DecodeEdits(gbk, std::nullopt, false, place);
    ASSERT_FALSE(unnamed.ok());
    EXPECT_NE(unnamed.error().reason.find("at 2"), std::string::npos) << unnamed.error().reason;
  }
}

#ifdef _WIN32
// Windows programs read a file without a mark in the system's code page;
// so does apply, where that page is one of the Chinese ones. A file
// clearly in the other Chinese code page, which would mostly read without a
// fault into other characters, is refused, naming the one it looks like.
TEST(DecodeEditsTest, ReadsTheSystemsCodePageOnWindows) {
  const unsigned code_page = SystemAnsiCodePage().value_or(0);
  if (code_page != 936 && code_page != 950) GTEST_SKIP() << "code page " << code_page;
  const bool simplified = code_page == 936;
  const CodePage page = simplified ? CodePage::k936 : CodePage::k950;
  const std::string text = simplified ? "赵云" : "趙雲";
  const auto nowhere = [](size_t) { return ""; };
  const Result<DecodedEdits> decoded =
      DecodeEdits(EncodeCodePage(page, text), std::nullopt, true, nowhere);
  ASSERT_TRUE(decoded.ok()) << decoded.error().reason;
  EXPECT_EQ(decoded.value().text, text);

  const CodePage other = simplified ? CodePage::k950 : CodePage::k936;
  const std::string biography = simplified ? "常山真定人也，本屬公孫瓚，後為先主主騎。"
                                           : "常山真定人也，本属公孙瓒，后为先主主骑。";
  const Result<DecodedEdits> refused =
      DecodeEdits(EncodeCodePage(other, biography), std::nullopt, true, nowhere);
  ASSERT_FALSE(refused.ok()) << refused.value().text;
  EXPECT_NE(refused.error().reason.find(simplified ? "--encoding=big5" : "--encoding=gbk"),
            std::string::npos)
      << refused.error().reason;
}
#endif

}  // namespace
}  // namespace s13pk::testing

// Read, save and the per-keystroke field count, each beside a direct
// baseline that does the same work with one pread/pwrite and ICU and OpenCC
// called straight, without the hex text. The ratio is the hex text's cost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "officer_file/field_text.h"
#include "officer_file/officer_file.h"
#include "text_codec/asc2hex.h"
#include "text_codec/chinese_mapping.h"
#include "text_codec/code_page.h"
#include "text_codec/utf8.h"

namespace s13pk {
namespace {

std::string BenchFile() {
  static const std::string path = [] {
    const auto file = std::filesystem::temp_directory_path() / "s13pk-bench.s13pk";
    std::filesystem::copy_file(S13PK_SAMPLE_FILE, file,
                               std::filesystem::copy_options::overwrite_existing);
    return file.string();
  }();
  return path;
}

OfficerFields& Fields() {
  static OfficerFields fields = PositionedFields();
  return fields;
}

OfficerTexts SampleTexts() {
  return ReadOfficerFile(Fields(), BenchFile()).value();
}

// A 500-byte biography: the phrase repeated to 250 Chinese characters.
std::string BiographyOf(const std::string& phrase) {
  std::string text;
  while (CountCharacters(text) < 250) text += phrase;
  return text;
}

std::string LongBiography() {
  return BiographyOf("常山真定人身长八尺姿颜雄伟");
}

// LongBiography as the file stores it.
std::vector<uint8_t> StoredBiography() {
  const std::string big5 = SimplifiedToBig5Text(LongBiography());
  return std::vector<uint8_t>(big5.begin(), big5.end());
}

void BM_ReadOfficerFile(benchmark::State& state) {
  const std::string path = BenchFile();
  for (auto _ : state) benchmark::DoNotOptimize(ReadOfficerFile(Fields(), path));
}
BENCHMARK(BM_ReadOfficerFile);

std::string DirectText(const uint8_t* bytes, size_t limit) {
  size_t length = 0;
  while (length < limit && bytes[length] != 0) ++length;
  return MapChinese(Mapping::kToSimplified,
                    DecodeCodePage(CodePage::k950, {reinterpret_cast<const char*>(bytes), length}));
}

void BM_ReadDirectBaseline(benchmark::State& state) {
  const std::string path = BenchFile();
  for (auto _ : state) {
    std::array<uint8_t, 576> head{};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    ::close(fd);
    benchmark::DoNotOptimize(got);
    std::array<std::string, 4> texts = {DirectText(&head[22], 4), DirectText(&head[27], 4),
                                        DirectText(&head[57], 4), DirectText(&head[75], 501)};
    benchmark::DoNotOptimize(texts);
  }
}
BENCHMARK(BM_ReadDirectBaseline);

void BM_SaveOfficerFile(benchmark::State& state) {
  const std::string path = BenchFile();
  const OfficerTexts texts = SampleTexts();
  SaveOptions options;
  options.sync = state.range(0) != 0;
  int edit = 0;
  for (auto _ : state) {
    FieldEdits edits;
    edits[1] = (++edit % 2) ? "禁" : "云";  // an edited field, converted afresh
    const Result<SaveSummary> saved = SaveOfficerFile(path, edits, &Fields(), options);
    if (!saved.ok()) state.SkipWithError(saved.error().reason.c_str());
  }
}
BENCHMARK(BM_SaveOfficerFile)->Arg(0)->Arg(1)->ArgName("sync");

void BM_WriteDirectBaseline(benchmark::State& state) {
  const std::string path = BenchFile();
  const OfficerTexts texts = SampleTexts();
  const bool sync = state.range(0) != 0;
  for (auto _ : state) {
    std::array<uint8_t, 576> head{};
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    benchmark::DoNotOptimize(::pread(fd, head.data(), head.size(), 0));
    for (const FieldRow& field : kFieldTable) {
      const size_t offset = static_cast<size_t>(field.first_position) - 1;
      const std::string big5 =
          EncodeCodePage(CodePage::k950, MapChinese(Mapping::kToTraditional, texts.Text(field.id)));
      std::copy(big5.begin(), big5.end(), head.begin() + static_cast<long>(offset));
    }
    benchmark::DoNotOptimize(::pwrite(fd, &head[22], 10, 22));
    benchmark::DoNotOptimize(::pwrite(fd, &head[57], 5, 57));
    benchmark::DoNotOptimize(::pwrite(fd, &head[75], 501, 75));
    if (sync) ::fsync(fd);
    ::close(fd);
  }
}
BENCHMARK(BM_WriteDirectBaseline)->Arg(0)->Arg(1)->ArgName("sync");

// The officer's names as their fields store them (趙雲, courtesy name 子龍),
// which the window reads from the name fields before each check of the
// biography.
struct NameFields {
  PerField<std::vector<uint8_t>> bytes;
  NameFields() {
    const std::array<std::pair<FieldId, const char*>, 3> names = {
        {{FieldId::kSurname, "趙"}, {FieldId::kGivenName, "雲"}, {FieldId::kCourtesyName, "子龍"}}};
    for (const auto& [field, name] : names) {
      const std::string carrier = EncodeCodePage(CodePage::k950, name);
      bytes[FieldIndex(field)].assign(carrier.begin(), carrier.end());
    }
  }
  std::vector<OfficerName> Names() const {
    PerField<std::span<const uint8_t>> spans;
    for (size_t i = 0; i < spans.size(); ++i) spans[i] = bytes[i];
    return OfficerNamesOf(spans);
  }
};

// What the window computes on every keystroke in the biography: the count
// of display bytes and the Big5 bytes the save would write, against an
// encoder made once at the read. Arg 0: a 500-byte biography with one
// character typed at its end; arg 1: a 1 MB text pasted over it.
void BM_BiographyKeystrokeCheck(benchmark::State& state) {
  const std::string biography = LongBiography();
  const NameFields name_fields;
  const FieldEncoder encoder(FieldId::kBiography, StoredBiography(), TextView::kSimplified,
                             name_fields.Names());
  std::string edited = biography.substr(0, biography.size() - 3) + "字";
  if (state.range(0) == 1) {
    while (edited.size() < (1 << 20)) edited += biography;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(CountCodePageBytes(CodePage::k936, edited, kBiographyTextLimit));
    benchmark::DoNotOptimize(encoder.Encode(edited, name_fields.Names()).ok());
  }
}
BENCHMARK(BM_BiographyKeystrokeCheck)->Arg(0)->Arg(1)->ArgName("pasted_1MB");

// A biography of the same length that differs from LongBiography
// throughout: what the window holds once a biography is pasted over or
// rewritten, so that every keystroke's edit spans the whole text.
std::string EditedBiography() {
  return BiographyOf("先主败走当阳子龙抱弱子保护甘夫人皆得免难迁牙门将军");
}

// The window's check after each keystroke in an edited biography: the
// count, the encoding against the file's biography, and the tooltip's text
// of the bytes a save would write. The keystrokes type a word into the
// middle of the text and take it out again, one character at a time, so
// the text stays within the field.
void BM_EditedBiographyKeystrokeCheck(benchmark::State& state) {
  const NameFields name_fields;
  const FieldEncoder encoder(FieldId::kBiography, StoredBiography(), TextView::kSimplified,
                             name_fields.Names());
  const std::vector<std::string> characters = SplitCharacters(EditedBiography());
  const std::vector<std::string> typed = SplitCharacters("建安中从先主征讨所向有功身长八尺");
  std::vector<std::string> texts;  // one a keystroke, each one character from the last
  for (size_t count = 0; count <= typed.size(); ++count) {
    std::string text;
    for (size_t i = 0; i < 230; ++i) {
      if (i == 115) {
        for (size_t k = 0; k < count; ++k) text += typed[k];
      }
      text += characters[i];
    }
    texts.push_back(text);
  }
  for (size_t count = typed.size(); count-- > 1;) texts.push_back(texts[count]);
  size_t next = 0;
  for (auto _ : state) {
    const std::string& text = texts[next];
    next = (next + 1) % texts.size();
    benchmark::DoNotOptimize(CountCodePageBytes(CodePage::k936, text, kBiographyTextLimit));
    const Result<std::vector<uint8_t>> encoded = encoder.Encode(text, name_fields.Names());
    if (!encoded.ok()) {
      state.SkipWithError(encoded.error().reason.c_str());
      break;
    }
    benchmark::DoNotOptimize(
        FieldBytesToDisplay(FieldId::kBiography, encoded.value(), TextView::kTraditional));
  }
}
BENCHMARK(BM_EditedBiographyKeystrokeCheck);

void BM_BiographyByteCountDirectBaseline(benchmark::State& state) {
  const std::string edited = LongBiography() + "字";
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        EncodeCodePage(CodePage::k950, MapChinese(Mapping::kToTraditional, edited)).size());
  }
}
BENCHMARK(BM_BiographyByteCountDirectBaseline);

// What a read or a save does once per field: decode the old bytes and
// convert them in context, so each keystroke need not.
void BM_BiographyEncoderSetup(benchmark::State& state) {
  const std::vector<uint8_t> old_bytes = StoredBiography();
  for (auto _ : state) {
    benchmark::DoNotOptimize(FieldEncoder(FieldId::kBiography, old_bytes, TextView::kSimplified));
  }
}
BENCHMARK(BM_BiographyEncoderSetup);

// The per-keystroke check of a name field: the same work on two characters.
void BM_NameKeystrokeCheck(benchmark::State& state) {
  const std::vector<uint8_t> old_bytes = {0xBB, 0xAF, 0xB6, 0xB3};  // 趙雲
  const FieldEncoder encoder(FieldId::kGivenName, old_bytes, TextView::kSimplified);
  for (auto _ : state) {
    benchmark::DoNotOptimize(CountCodePageBytes(CodePage::k936, "赵子", kNameTextLimit));
    benchmark::DoNotOptimize(encoder.Encode("赵子").ok());
  }
}
BENCHMARK(BM_NameKeystrokeCheck);

// One conversion of the whole biography, timed: given makes its input once.
void BM_BiographyConversion(benchmark::State& state, std::string (*given)(),
                            std::string (*convert)(const std::string&)) {
  const std::string input = given();
  for (auto _ : state) benchmark::DoNotOptimize(convert(input));
}
BENCHMARK_CAPTURE(BM_BiographyConversion, ToTraditional, LongBiography,
                  [](const std::string& text) { return ToTraditional(text); });
BENCHMARK_CAPTURE(
    BM_BiographyConversion, ToSimplified, [] { return ToTraditional(LongBiography()); },
    [](const std::string& text) { return ToSimplified(text); });
BENCHMARK_CAPTURE(
    BM_BiographyConversion, HexToDisplay, [] { return BytesToHex(StoredBiography()); },
    [](const std::string& hex) { return HexToDisplay(hex); });

}  // namespace
}  // namespace s13pk

BENCHMARK_MAIN();

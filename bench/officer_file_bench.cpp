// Read, save and the per-keystroke field count, each beside a direct
// baseline that does the same work with one pread/pwrite and ICU and OpenCC
// called straight, without the hex text. The ratio is the hex text's cost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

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
  static OfficerFields fields = [] {
    OfficerFields f;
    InitFieldPositions(f);
    return f;
  }();
  return fields;
}

OfficerTexts SampleTexts() {
  return std::get<OfficerTexts>(ReadOfficerFile(Fields(), BenchFile()));
}

// A 500-byte biography: 250 Chinese characters.
std::string LongBiography() {
  std::string text;
  const std::string phrase = "常山真定人身长八尺姿颜雄伟";
  while (CountCharacters(text) < 250) text += phrase;
  return text;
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

void BM_WriteOfficerFile(benchmark::State& state) {
  const std::string path = BenchFile();
  OfficerTexts texts = SampleTexts();
  const WriteOptions options{.sync = state.range(0) != 0};
  int edit = 0;
  for (auto _ : state) {
    texts.given_name = (++edit % 2) ? "禁" : "云";  // an edited field, converted afresh
    const WriteResult result = WriteOfficerFile(Fields(), path, texts, options);
    if (!result.ok()) state.SkipWithError(result.reason.c_str());
  }
}
BENCHMARK(BM_WriteOfficerFile)->Arg(0)->Arg(1)->ArgName("sync");

void BM_WriteDirectBaseline(benchmark::State& state) {
  const std::string path = BenchFile();
  const OfficerTexts texts = SampleTexts();
  const bool sync = state.range(0) != 0;
  for (auto _ : state) {
    std::array<uint8_t, 576> head{};
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    benchmark::DoNotOptimize(::pread(fd, head.data(), head.size(), 0));
    const std::array<std::pair<size_t, const std::string*>, 4> fields = {
        {{22, &texts.surname},
         {27, &texts.given_name},
         {57, &texts.courtesy_name},
         {75, &texts.biography}}};
    for (const auto& [offset, text] : fields) {
      const std::string big5 =
          EncodeCodePage(CodePage::k950, MapChinese(Mapping::kToTraditional, *text));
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

// What the window computes on every keystroke in the biography: the Big5
// bytes the save would write, against the bytes the file has.
void BM_BiographyFieldByteCount(benchmark::State& state) {
  const std::string biography = LongBiography();
  const std::string old_big5 =
      EncodeCodePage(CodePage::k950, MapChinese(Mapping::kToTraditional, biography));
  const std::vector<uint8_t> old_bytes(old_big5.begin(), old_big5.end());
  const std::string edited = biography + "字";
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        EncodeFieldText(FieldId::kBiography, old_bytes, edited).text_bytes.size());
  }
}
BENCHMARK(BM_BiographyFieldByteCount);

void BM_BiographyByteCountDirectBaseline(benchmark::State& state) {
  const std::string edited = LongBiography() + "字";
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        EncodeCodePage(CodePage::k950, MapChinese(Mapping::kToTraditional, edited)).size());
  }
}
BENCHMARK(BM_BiographyByteCountDirectBaseline);

// The per-keystroke check of a name field: the same work on two characters.
void BM_NameFieldByteCount(benchmark::State& state) {
  const std::vector<uint8_t> old_bytes = {0xBB, 0xAF, 0xB6, 0xB3};  // 趙雲
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        EncodeFieldText(FieldId::kGivenName, old_bytes, "赵子").text_bytes.size());
  }
}
BENCHMARK(BM_NameFieldByteCount);

void BM_ToTraditionalBiography(benchmark::State& state) {
  const std::string biography = LongBiography();
  for (auto _ : state) benchmark::DoNotOptimize(ToTraditional(biography));
}
BENCHMARK(BM_ToTraditionalBiography);

void BM_ToSimplifiedBiography(benchmark::State& state) {
  const std::string traditional = ToTraditional(LongBiography());
  for (auto _ : state) benchmark::DoNotOptimize(ToSimplified(traditional));
}
BENCHMARK(BM_ToSimplifiedBiography);

void BM_HexToDisplayBiography(benchmark::State& state) {
  const std::string big5 = SimplifiedToBig5Text(LongBiography());
  const std::string hex = BytesToHex({reinterpret_cast<const uint8_t*>(big5.data()), big5.size()});
  for (auto _ : state) benchmark::DoNotOptimize(HexToDisplay(hex));
}
BENCHMARK(BM_HexToDisplayBiography);

}  // namespace
}  // namespace s13pk

BENCHMARK_MAIN();

// Makes the sample officer file the demo and the tests use: game bytes all
// around the fields (deterministic, non-zero), the signature, and Chinese
// texts in all four fields with a biography of several lines.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/build_tool.h"
#include "officer_file/officer_file.h"

namespace {

// Builds the file in two stages: an image of filler, signature and blanked fields is put together
// in memory and written out whole, then SaveOfficerFile edits the texts into that same path. The
// second stage needs the first, as it works on the file already on disk. A failed save becomes an
// exception with the path and the reason.
constexpr size_t kSampleSize = 1200;

std::vector<uint8_t> GameBytes() {
  std::vector<uint8_t> bytes(kSampleSize);
  uint32_t state = 0x13A5EEDu;
  for (uint8_t& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    // The top byte of the state is taken and its lowest bit set, so no byte is zero: 0x00 becomes
    // 0x01, 0x42 becomes 0x43.
    byte = static_cast<uint8_t>((state >> 24) | 1);
  }
  return bytes;
}

void MakeSample(const std::vector<std::string>& arguments) {
  const std::string& path = arguments[0];
  const s13pk::OfficerFields fields = s13pk::PositionedFields();
  std::vector<uint8_t> bytes = GameBytes();
  std::copy(s13pk::kSignature.begin(), s13pk::kSignature.end(), bytes.begin());
  for (const int16_t position : fields.NamePositions) bytes[position - 1] = 0;
  for (const int16_t position : fields.BiographyPositions) bytes[position - 1] = 0;
  s13pk::WriteBuildOutput(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  using s13pk::FieldId;
  s13pk::FieldEdits edits;
  // By field, not by place: a field added to the table leaves these alone.
  edits[s13pk::FieldIndex(FieldId::kSurname)] = "赵";
  edits[s13pk::FieldIndex(FieldId::kGivenName)] = "云";
  edits[s13pk::FieldIndex(FieldId::kCourtesyName)] = "子龙";
  edits[s13pk::FieldIndex(FieldId::kBiography)] =
      "常山真定人。身长八尺，姿颜雄伟。\r\n"
      "初从公孙瓒，后归刘备，为主骑。\r\n"
      "长阪之战，怀抱后主，保护甘夫人，皆得免难。\r\n"
      "汉水之役，大开营门，偃旗息鼓，曹军疑有伏兵而退。";
  const auto saved = s13pk::SaveOfficerFile(path, edits, nullptr);
  if (!saved.ok()) throw std::runtime_error(path + ": " + saved.error().reason);
}

}  // namespace

int main(int argc, char** argv) {
  return s13pk::RunBuildTool(argc, argv, "s13pk-make-sample", {"OUTPUT"}, MakeSample,
                             "Writes a sample officer file (赵云) to OUTPUT, replacing what is "
                             "there.");
}

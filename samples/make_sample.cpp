// Makes the sample officer file the demo and the tests use: game bytes all
// around the fields (deterministic, non-zero), the signature, and Chinese
// texts in all four fields with a biography of several lines.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

#include "officer_file/officer_file.h"

namespace {

constexpr size_t kSampleSize = 1200;

std::vector<uint8_t> GameBytes() {
  std::vector<uint8_t> bytes(kSampleSize);
  uint32_t state = 0x13A5EEDu;
  for (uint8_t& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>((state >> 24) | 1);
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: s13pk-make-sample OUTPUT\n";
    return 1;
  }
  const s13pk::OfficerFields fields = s13pk::PositionedFields();
  std::vector<uint8_t> bytes = GameBytes();
  std::copy(s13pk::kSignature.begin(), s13pk::kSignature.end(), bytes.begin());
  for (const int16_t position : fields.NamePositions) bytes[position - 1] = 0;
  for (const int16_t position : fields.BiographyPositions) bytes[position - 1] = 0;
  {
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "cannot write " << argv[1] << "\n";
      return 1;
    }
  }
  const s13pk::OfficerTexts texts{"赵", "云", "子龙",
                                  "常山真定人。身长八尺，姿颜雄伟。\r\n"
                                  "初从公孙瓒，后归刘备，为主骑。\r\n"
                                  "长阪之战，怀抱后主，保护甘夫人，皆得免难。\r\n"
                                  "汉水之役，大开营门，偃旗息鼓，曹军疑有伏兵而退。"};
  s13pk::FieldEdits edits;
  for (const auto field : {s13pk::FieldId::kSurname, s13pk::FieldId::kGivenName,
                           s13pk::FieldId::kCourtesyName, s13pk::FieldId::kBiography}) {
    edits[s13pk::FieldIndex(field)] = texts.Text(field);
  }
  const auto saved = s13pk::SaveOfficerFile(argv[1], edits, nullptr);
  if (!saved.ok()) {
    std::cerr << argv[1] << ": " << saved.error().reason << "\n";
    return 1;
  }
  return 0;
}

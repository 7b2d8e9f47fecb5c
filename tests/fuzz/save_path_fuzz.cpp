// Arbitrary text (and arbitrary old field bytes) through the save path: no
// crash, no 0x00 inside the text bytes (it would cut the field short), and
// a text left as it was read gives back the bytes it was read from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "officer_file/field_text.h"
#include "tests/fuzz/fuzz_check.h"
#include "text_codec/asc2hex.h"

using namespace s13pk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 2048) return 0;
  const auto field = static_cast<FieldId>(data[0] % 4);
  // The old field bytes run up to the first 0x00 after the selector byte;
  // the rest is the display text.
  const uint8_t* split = std::find(data + 1, data + size, uint8_t{0});
  const size_t limit = field == FieldId::kBiography ? kBiographyFieldSize : kNameTextLimit;
  const std::vector<uint8_t> old_bytes(data + 1,
                                       data + 1 + std::min<size_t>(split - (data + 1), limit));
  const std::string display =
      split == data + size
          ? std::string()
          : std::string(reinterpret_cast<const char*>(split + 1), data + size - split - 1);

  DisplayToHex(display);
  const EncodedField encoded = EncodeFieldText(field, old_bytes, display);
  FUZZ_REQUIRE(std::find(encoded.text_bytes.begin(), encoded.text_bytes.end(), 0) ==
               encoded.text_bytes.end());

  const std::string old_display = FieldBytesToDisplay(field, old_bytes);
  const EncodedField unedited = EncodeFieldText(field, old_bytes, old_display);
  FUZZ_REQUIRE(unedited.text_bytes == old_bytes);
  FUZZ_REQUIRE(unedited.unencodable.empty());
  return 0;
}

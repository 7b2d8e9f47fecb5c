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
  for (const TextView view : {TextView::kSimplified, TextView::kTraditional}) {
    const FieldEncoder encoder(field, old_bytes, view);
    const Result<std::vector<uint8_t>> encoded = encoder.Encode(display);
    if (encoded.ok()) {
      const std::vector<uint8_t>& bytes = encoded.value();
      FUZZ_REQUIRE(std::find(bytes.begin(), bytes.end(), 0) == bytes.end());
      FUZZ_REQUIRE(bytes.size() <= FieldTextLimit(field));
      // Unmapped, a name is stored whole: it reads back as it was typed.
      if (view == TextView::kTraditional && field != FieldId::kBiography &&
          display != encoder.old_display()) {
        FUZZ_REQUIRE(FieldBytesToDisplay(field, bytes, view) == display);
      }
    } else {
      FUZZ_REQUIRE(encoded.error().Refusal()->field == field);
    }
    const Result<std::vector<uint8_t>> unedited = encoder.Encode(encoder.old_display());
    if (old_bytes.size() <= FieldTextLimit(field)) {
      FUZZ_REQUIRE(unedited.ok() && unedited.value() == old_bytes);
    }
  }
  return 0;
}

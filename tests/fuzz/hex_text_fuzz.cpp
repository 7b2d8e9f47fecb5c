// Arbitrary strings through the hex text routines: no crash, no write past
// a buffer, and the shapes the save path relies on.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "text_codec/asc2hex.h"

using namespace s13pk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxFuzzText) return 0;
  const std::string input(FuzzText(data, size));

  const std::string carrier = HexToText(input);
  FUZZ_REQUIRE(carrier.size() <= RemoveChar(input, " ").size() / 2 + 1);

  // Every token of TextToHex is at most three digits, and each ends in a space.
  const std::string hex = TextToHex(input);
  FUZZ_REQUIRE(hex.empty() || hex.back() == ' ');
  size_t digits = 0;
  for (const char c : hex) {
    digits = c == ' ' ? 0 : digits + 1;
    FUZZ_REQUIRE(digits <= 3);
  }

  // A fixed buffer never grows and nothing lands past its end.
  std::array<uint8_t, 7> guarded{};
  const std::span<uint8_t> buffer(guarded.data() + 1, 5);
  HexToBytes(input, buffer);
  FUZZ_REQUIRE(guarded.front() == 0 && guarded.back() == 0);

  // Bytes read back from their own hex text lose nothing but what makes no
  // character.
  const std::string bytes_hex = BytesToHex({data, size});
  FUZZ_REQUIRE(HexToText(bytes_hex).size() <= size);
  HexToDisplay(bytes_hex);
  return 0;
}

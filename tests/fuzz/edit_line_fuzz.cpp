// Any bytes as a line of apply's edits: no crash, and a line that parses
// gives a file name and texts that are UTF-8, the way apply reports lines
// that are not.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "cli/edits/edit_line.h"
#include "cli/edits/field_texts.h"
#include "tests/fuzz/fuzz_check.h"
#include "text_codec/utf8.h"

using namespace s13pk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxFuzzText) return 0;
  const auto parsed = ParseEditLine(FuzzText(data, size));
  if (!parsed.ok()) {
    FUZZ_REQUIRE(ExitStatusOf(parsed.error()) != 0);
    FUZZ_REQUIRE(!parsed.error().reason.empty());
    return 0;
  }
  const EditLine& edit = parsed.value();
  FUZZ_REQUIRE(!edit.file.empty());
  for (const auto& text : edit.texts) {
    if (text) FUZZ_REQUIRE(FirstIllFormedByte(*text) == std::string_view::npos);
  }
  return 0;
}

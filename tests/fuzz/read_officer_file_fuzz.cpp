// Any file contents through a read and a save of what was read, then a save
// of an edit: nothing crashes, no byte outside the fields changes, the file
// never changes size, every field keeps its terminator, and a file that is
// refused is not written at all.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "officer_file/field_text.h"
#include "officer_file/officer_file.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/memory_file_system.h"
#include "tests/test_files.h"

using namespace s13pk;

namespace {

constexpr size_t kMaxInput = 4096;

void RequireOnlyFieldsChanged(const std::vector<uint8_t>& before,
                              const std::vector<uint8_t>& after) {
  FUZZ_REQUIRE(before.size() == after.size());
  for (size_t position = 1; position <= after.size(); ++position) {
    if (!testing::IsFieldPosition(position))
      FUZZ_REQUIRE(before[position - 1] == after[position - 1]);
  }
  // A field that was written ends in its terminator.
  for (const FieldId field : kAllFields) {
    const size_t first = testing::FieldStart(field);
    const size_t field_size = testing::FieldSize(field);
    const auto begin = static_cast<long>(first - 1);
    const auto end = static_cast<long>(first - 1 + field_size);
    if (!std::equal(before.begin() + begin, before.begin() + end, after.begin() + begin)) {
      FUZZ_REQUIRE(after[first - 1 + field_size - 1] == 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  // One set of tables for every input, as the window keeps one for all its
  // reads: what an earlier input left in the buffers must never matter.
  static OfficerFields fields = PositionedFields();
  testing::MemoryFileSystem files;
  const std::vector<uint8_t> original(data, data + size);
  files.files["officer"] = original;

  Result<OfficerTexts> outcome = ReadOfficerFile(fields, "officer", TextView::kSimplified, files);
  FUZZ_REQUIRE(files.bytes_read <= kMinimumFileSize);
  FUZZ_REQUIRE(!testing::FailedWith(ErrorKind::kFileAccess, outcome));
  if (!(outcome).ok()) {
    const auto refused = testing::SaveAll("officer", {"赵", "", "", ""}, {}, files);
    FUZZ_REQUIRE(refused.error().kind() == ErrorKind::kNotOfficerFile);
    FUZZ_REQUIRE(files.files["officer"] == original);
    return 0;
  }
  OfficerTexts texts = testing::ValueOf(outcome);

  const auto unedited = testing::SaveAll("officer", texts, {}, files);
  const std::vector<uint8_t>& saved = files.files["officer"];
  if (!unedited.ok()) {
    // Only a biography of 501 bytes without a terminator may be refused.
    FUZZ_REQUIRE(unedited.error().kind() == ErrorKind::kTextTooLong);
    FUZZ_REQUIRE(unedited.error().Refusal()->field == FieldId::kBiography);
    texts.Text(FieldId::kBiography).clear();
  }
  // Saving what was read writes no byte at all, clean field or not.
  FUZZ_REQUIRE(saved == original);

  texts.Text(FieldId::kGivenName) = "云";
  texts.Text(FieldId::kBiography) += "\r\n长";
  const auto edited = testing::SaveAll("officer", texts, {}, files);
  if (edited.ok()) RequireOnlyFieldsChanged(original, files.files["officer"]);
  return 0;
}

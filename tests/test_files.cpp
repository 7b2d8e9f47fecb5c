/*
 * Makes the folders and byte images the tests work on, and writes and reads them as binary files.
 * OfficerBytes fills an image from a seeded generator, lays the signature over it and then clears
 * the field positions. Positions are 1-based, so code that indexes bytes subtracts one.
 */
#include "tests/test_files.h"

#include "text_codec/code_page.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace s13pk::testing {

TempDir::TempDir() {
  std::random_device random;
  root_ = std::filesystem::temp_directory_path() /
          ("s13pk-test-" + std::to_string(random()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(root_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Gives the owner's rights back first, as a folder without write permission would keep its
  // entries. With the error code, a filesystem error here does not throw from the destructor.
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

Bytes OfficerBytes(size_t size, uint32_t seed) {
  Bytes bytes(size);
  uint32_t state = seed * 2654435761u + 12345u;
  for (uint8_t& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    // The low bit keeps filler from being 0x00: a top byte of 0x00 becomes 0x01.
    byte = static_cast<uint8_t>((state >> 24) | 0x01);
  }
  for (size_t i = 0; i < kSignature.size() && i < size; ++i) bytes[i] = kSignature[i];
  for (size_t position = 1; position <= size; ++position) {
    if (IsFieldPosition(position)) bytes[position - 1] = 0;
  }
  return bytes;
}

Bytes NotOfficerBytes() {
  Bytes bytes = OfficerBytes(700);
  bytes[0] = 's';
  return bytes;
}

size_t FieldStart(FieldId field) {
  // In FieldIndex order. The last field starts at 76 and takes 501 bytes, so it ends at 576, as in
  // IsFieldPosition.
  static constexpr size_t kFirstPosition[] = {23, 28, 58, 76};
  return kFirstPosition[FieldIndex(field)];
}

size_t FieldSize(FieldId field) {
  return field == FieldId::kBiography ? 501 : 5;
}

void PutField(Bytes& file, FieldId field, const Bytes& text) {
  const size_t first = FieldStart(field);
  // The caller keeps text within the field: at() throws only past the end of the file. Bytes after
  // a shorter text stay as they were.
  for (size_t i = 0; i < text.size(); ++i) file.at(first - 1 + i) = text[i];
}

bool IsFieldPosition(size_t position) {
  return (position >= 23 && position <= 32) || (position >= 58 && position <= 62) ||
         (position >= 76 && position <= 576);
}

std::string TempDir::Write(const std::string& name, const Bytes& bytes) const {
  WriteBytes(Path(name), bytes);
  return Path(name);
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Catches a failed open too, as writing to an unopened stream leaves it failed.
  if (!out) throw std::runtime_error("cannot write test file " + path);
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  // A file that cannot be opened gives an empty vector, not an error.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes BytesOf(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

Result<SaveSummary> SaveAll(const std::string& path, const OfficerTexts& texts,
                            const SaveOptions& options, FileSystem& file_system) {
  return SaveOfficerFile(path, AllFields(texts), nullptr, options, file_system);
}

Bytes Big5Bytes(std::string_view traditional) {
  return BytesOf(EncodeCodePage(CodePage::k950, traditional));
}

FieldEdits AllFields(const OfficerTexts& texts) {
  FieldEdits edits;
  for (size_t i = 0; i < edits.size(); ++i) edits[i] = texts.Text(static_cast<FieldId>(i));
  return edits;
}

}  // namespace s13pk::testing

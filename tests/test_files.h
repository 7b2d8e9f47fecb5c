// Crafted officer files in a temporary folder, for the tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "officer_file/field_layout.h"
#include "officer_file/officer_file.h"

namespace s13pk::testing {

using Bytes = std::vector<uint8_t>;

// A folder of its own for one test, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // name and the path are UTF-8, on Windows too, where the path has
  // forward slashes so that tests can put it into JSON as it is.
  std::string Path(const std::string& name) const {
    const std::u8string path = (root_ / std::filesystem::u8path(name)).generic_u8string();
    return std::string(path.begin(), path.end());
  }
  // Writes a file of these bytes in the folder and returns its path.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;

 private:
  std::filesystem::path root_;
};

// size bytes of game data: deterministic, never 0x00, seeded so that files
// of different sizes differ. Starts with "SAN13ENTRY" when size allows, and
// every field is zero.
Bytes OfficerBytes(size_t size, uint32_t seed = 1);

// An officer file's bytes but for the signature's first letter, in lower
// case: no read or save may take it for an officer file.
Bytes NotOfficerBytes();

// The 1-based position of the field's first byte, and its size with the
// terminator, as the file's format fixes them (not taken from the code under
// test).
size_t FieldStart(FieldId field);
size_t FieldSize(FieldId field);

// Puts text bytes (no terminator) into a field of an image of the file.
void PutField(Bytes& file, FieldId field, const Bytes& text);

// True for the 1-based positions of the 516 field bytes.
bool IsFieldPosition(size_t position);

// Throws std::runtime_error when the file cannot be written.
void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);

Bytes BytesOf(std::string_view text);

// The Big5 bytes of traditional text, straight from ICU's table, for the
// expected contents of a field.
Bytes Big5Bytes(std::string_view traditional);

// Edits that give every field its text from texts.
FieldEdits AllFields(const OfficerTexts& texts);

// Saves every field of texts, against the bytes on disk.
Result<SaveSummary> SaveAll(const std::string& path, const OfficerTexts& texts,
                            const SaveOptions& options = {},
                            FileSystem& file_system = SystemFileSystem());

template <typename T>
bool FailedWith(ErrorKind kind, const Result<T>& result) {
  return !result.ok() && result.error().kind() == kind;
}

template <typename T>
const T& ValueOf(const Result<T>& result) {
  return result.value();
}

}  // namespace s13pk::testing

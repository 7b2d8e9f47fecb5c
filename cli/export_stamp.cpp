/*
 * Makes and reads the stamp that ties an exported row to what its file held. For each field it
 * joins two digests, one of the bytes stored in the file and one of the text as exported.
 * MakeExportStamp writes them as fixed-width hex, so ParseExportStamp can find each by position
 * alone and gives nothing for text of another shape.
 */
#include "cli/export_stamp.h"

#include <cstdio>

#include "officer_file/field_text.h"

namespace s13pk {
namespace {

constexpr std::string_view kStampPrefix = "s13pk1:";
// Two digests of eight hex digits: the stored one, then the exported one.
constexpr size_t kDigitsPerField = 16;

// FNV-1a, folded to 32 bits: the same on every system and compiler, which
// std::hash is not, and an export made on Windows is applied on Linux.
class Digest {
 public:
  void Add(uint8_t byte) {
    hash_ ^= byte;
    // The product is meant to wrap at 64 bits, which unsigned arithmetic guarantees.
    hash_ *= 0x100000001B3u;
  }
  uint32_t Value() const { return static_cast<uint32_t>(hash_ ^ (hash_ >> 32)); }

 private:
  uint64_t hash_ = 0xCBF29CE484222325u;
};

std::string Hex8(uint32_t value) {
  // Eight digits and the closing NUL.
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", value);
  return digits;
}

// Does not check the length: past eight digits the first ones would be shifted out, so callers
// pass exactly eight.
std::optional<uint32_t> ParseHex8(std::string_view digits) {
  uint32_t value = 0;
  for (const char c : digits) {
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value << 4 | digit;
  }
  return value;
}

}  // namespace

uint32_t StoredDigest(std::span<const uint8_t> text_bytes) {
  Digest digest;
  for (const uint8_t byte : text_bytes) digest.Add(byte);
  return digest.Value();
}

// Counts every kind of line break as a line feed, so a text whose breaks a spreadsheet rewrote
// keeps its digest: a\r\nb, a\rb and a\nb all agree. StoredDigest takes its bytes as they are.
uint32_t TextDigest(std::string_view text) {
  Digest digest;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      digest.Add('\n');
      continue;
    }
    digest.Add(static_cast<uint8_t>(text[i]));
  }
  return digest.Value();
}

std::string MakeExportStamp(const OfficerFields& fields, const PerField<std::string>& exported) {
  std::string stamp(kStampPrefix);
  for (const FieldId field : kAllFields) {
    if (field != kAllFields.front()) stamp += '.';
    stamp += Hex8(StoredDigest(FieldTextBytes(field, FieldReadBytes(fields, field))));
    stamp += Hex8(TextDigest(exported[FieldIndex(field)]));
  }
  return stamp;
}

std::optional<ExportStamp> ParseExportStamp(std::string_view text) {
  if (!text.starts_with(kStampPrefix)) return std::nullopt;
  text.remove_prefix(kStampPrefix.size());
  // Each field takes 16 digits and a dot, except that the last has no dot: four fields make 4 * 17
  // - 1 = 67. The substr calls below rely on this length.
  if (text.size() != kFieldCount * (kDigitsPerField + 1) - 1) return std::nullopt;
  ExportStamp stamp;
  for (const FieldId field : kAllFields) {
    // Field 1 starts at 17 with its dot at 16. This holds only while kAllFields, the order of
    // writing, follows FieldIndex.
    const size_t at = FieldIndex(field) * (kDigitsPerField + 1);
    if (at > 0 && text[at - 1] != '.') return std::nullopt;
    const std::optional<uint32_t> stored = ParseHex8(text.substr(at, 8));
    const std::optional<uint32_t> exported = ParseHex8(text.substr(at + 8, 8));
    if (!stored || !exported) return std::nullopt;
    stamp.stored[FieldIndex(field)] = *stored;
    stamp.exported[FieldIndex(field)] = *exported;
  }
  return stamp;
}

}  // namespace s13pk

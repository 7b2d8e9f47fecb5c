#include "cli/edits/export_stamp.h"

#include <algorithm>
#include <cstdio>

#include "officer_file/field_text.h"

namespace s13pk {
namespace {

constexpr std::string_view kStampPrefix = "s13pk2:";
constexpr std::string_view kFirstStampPrefix = "s13pk1:";
// Set apart the exact digest of a text with a carriage return from
// TextDigest's of another text.
constexpr uint32_t kExactMark = 0x5A5A0D0Du;
constexpr size_t kDigitsPerField = 16;

// FNV-1a, folded to 32 bits: the same on every system and compiler, which
// std::hash is not, and an export made on Windows is applied on Linux.
class Digest {
 public:
  void Add(uint8_t byte) {
    hash_ ^= byte;
    hash_ *= 0x100000001B3u;
  }
  uint32_t Value() const { return static_cast<uint32_t>(hash_ ^ (hash_ >> 32)); }

 private:
  uint64_t hash_ = 0xCBF29CE484222325u;
};

std::string Hex8(uint32_t value) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", value);
  return digits;
}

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

uint32_t FileDigest(std::string_view exported_name) {
  Digest digest;
  for (const char c : exported_name) digest.Add(static_cast<uint8_t>(c));
  return digest.Value();
}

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

namespace {

// For a text with a carriage return: the low bits count its carriage
// returns, the high ones digest it as it reads once every line feed has
// one before it. A program that turns line feeds into CR LF (unix2dos, a
// Windows editor) only adds carriage returns, and the text still matches;
// a user who removes one leaves fewer, and it does not.
constexpr int kCountBits = 9;  // a biography's 500 bytes hold at most 500
constexpr uint32_t kCountMask = (1u << kCountBits) - 1;

uint32_t CrLfDigest(std::string_view text, uint32_t* carriage_returns) {
  Digest digest;
  *carriage_returns = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') ++*carriage_returns;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) digest.Add('\r');
    digest.Add(static_cast<uint8_t>(text[i]));
  }
  return ((digest.Value() ^ kExactMark) & ~kCountMask);
}

}  // namespace

uint32_t ExportDigest(std::string_view text) {
  if (text.find('\r') == std::string_view::npos) return TextDigest(text);
  uint32_t carriage_returns = 0;
  const uint32_t digest = CrLfDigest(text, &carriage_returns);
  return digest | std::min(carriage_returns, kCountMask);
}

bool SameAsExported(const ExportStamp& stamp, FieldId field, std::string_view text) {
  const uint32_t exported = stamp.exported[FieldIndex(field)];
  // A text exported without a carriage return matches in any line breaks.
  if (TextDigest(text) == exported) return true;
  if (!stamp.exact) return false;
  uint32_t carriage_returns = 0;
  const uint32_t digest = CrLfDigest(text, &carriage_returns);
  return digest == (exported & ~kCountMask) &&
         std::min(carriage_returns, kCountMask) >= (exported & kCountMask);
}

std::string MakeExportStamp(const OfficerFields& fields, const PerField<std::string>& exported,
                            std::string_view file_name) {
  std::string stamp(kStampPrefix);
  stamp += Hex8(FileDigest(file_name));
  for (const FieldId field : kAllFields) {
    stamp += '.';
    stamp += Hex8(StoredDigest(ReadTextBytes(fields, field)));
    stamp += Hex8(ExportDigest(exported[FieldIndex(field)]));
  }
  return stamp;
}

std::optional<ExportStamp> ParseExportStamp(std::string_view text) {
  ExportStamp stamp;
  if (text.starts_with(kStampPrefix)) {
    text.remove_prefix(kStampPrefix.size());
    if (text.size() < 9 || text[8] != '.') return std::nullopt;
    stamp.file = ParseHex8(text.substr(0, 8));
    if (!stamp.file) return std::nullopt;
    text.remove_prefix(9);
  } else if (text.starts_with(kFirstStampPrefix)) {
    text.remove_prefix(kFirstStampPrefix.size());
    stamp.exact = false;
  } else {
    return std::nullopt;
  }
  if (text.size() != kFieldCount * (kDigitsPerField + 1) - 1) return std::nullopt;
  for (const FieldId field : kAllFields) {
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

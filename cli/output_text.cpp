#include "cli/output_text.h"

#include <cstdint>
#include <cstdio>

#include "cli/edits/json_output.h"
#include "text_codec/utf8.h"

namespace s13pk {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

std::string Escape(const char* format, unsigned value) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, format, value);
  return escaped;
}

// A C1 control character (U+0080 to U+009F) is the two bytes C2 80 to C2 9F.
bool IsC1Control(std::string_view text, size_t at, size_t length) {
  return length == 2 && static_cast<uint8_t>(text[at]) == 0xC2 &&
         static_cast<uint8_t>(text[at + 1]) <= 0x9F;
}

// Appends the character at text[at], or U+FFFD for a byte there that is not
// UTF-8 (setting *replaced when given); returns where the next one starts.
size_t AppendUtf8Character(std::string& out, std::string_view text, size_t at, bool* replaced) {
  const size_t length = static_cast<uint8_t>(text[at]) < 0x80 ? 1 : WellFormedLength(text, at);
  if (length > 0) {
    out.append(text, at, length);
    return at + length;
  }
  out += kReplacementCharacter;
  if (replaced) *replaced = true;
  return at + 1;
}

}  // namespace

std::string Utf8Text(std::string_view text, bool* replaced) {
  std::string utf8;
  utf8.reserve(text.size());
  if (replaced) *replaced = false;
  for (size_t i = 0; i < text.size();) i = AppendUtf8Character(utf8, text, i, replaced);
  return utf8;
}

std::string JsonString(std::string_view text, bool* replaced) {
  const std::string line = JsonLine(Utf8Text(text, replaced));
  return line.substr(0, line.size() - 1);
}

std::string TerminalText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<uint8_t>(text[i]);
    const size_t length = WellFormedLength(text, i);
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
      shown += Escape("\\x%02x", byte);
      ++i;
    } else if (IsC1Control(text, i, length)) {
      shown += Escape("\\u%04x", static_cast<uint8_t>(text[i + 1]));
      i += 2;
    } else {
      shown.append(text, i, length);
      i += length;
    }
  }
  return shown;
}

}  // namespace s13pk

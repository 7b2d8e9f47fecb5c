/*
 * Builds the literal byte by byte, passing the bytes of multi-byte UTF-8 characters through
 * unchanged.
 */
#include "cli/json_text.h"

#include <cstdio>

namespace s13pk {

std::string JsonString(std::string_view utf8) {
  std::string json = "\"";
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    switch (c) {
      case '"':
        json += "\\\"";
        break;
      case '\\':
        json += "\\\\";
        break;
      case '\n':
        json += "\\n";
        break;
      case '\r':
        // Only a carriage return right before a line feed is dropped: "a\r\nb" gives a\nb, while
        // "a\rb" keeps its \r.
        if (i + 1 < utf8.size() && utf8[i + 1] == '\n') break;  // the \n that follows says it
        json += "\\r";
        break;
      case '\t':
        json += "\\t";
        break;
      default:
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would pass
        // for control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
          json += escaped;
        } else {
          json += c;
        }
    }
  }
  return json + "\"";
}

}  // namespace s13pk

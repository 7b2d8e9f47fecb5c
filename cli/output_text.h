// Text made safe for where s13pk prints it: JSON lines that always parse, and
// plain lines that cannot drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace s13pk {

// The text with U+FFFD in place of each byte that is not UTF-8; *replaced,
// when given, is set to whether that happened.
std::string Utf8Text(std::string_view text, bool* replaced = nullptr);

// A JSON string literal, quotes included, as JsonLine writes strings:
// quotes, backslashes and control characters escaped. Bytes that are not UTF-8 (a file name from
// another system's code page) become U+FFFD each, so the line stays valid JSON; *replaced, when
// given, is set to whether that happened.
std::string JsonString(std::string_view text, bool* replaced = nullptr);

// The text with every control character (C0, DEL and C1, line breaks and
// tabs too) and every byte that is not UTF-8 shown as an escape: \xHH for a
// byte, \uHHHH for a C1 character. What a shared file holds can then never
// reach the terminal as an escape sequence.
std::string TerminalText(std::string_view text);

}  // namespace s13pk

// UTF-8 and the UTF-16 of the Windows API, on Windows only: the core speaks
// UTF-8 and asks Windows through its wide functions, which take any name a
// folder may have, whatever the code page.
#pragma once

#include <string>
#include <string_view>

namespace s13pk {

// False for text that is not UTF-8 (no wide text can stand for it).
bool WideFromUtf8(std::string_view utf8, std::wstring* wide);
// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace s13pk

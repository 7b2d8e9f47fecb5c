// The wording Windows itself gives an error code, on Windows only.
#pragma once

#include <cstdint>
#include <string>

namespace s13pk {

// Windows' text for the error code (GetLastError's), as UTF-8 without the
// closing full stop and line end, in the user's language when english is
// false, else in English where Windows has it (falling back to the user's
// language). Empty when Windows has no text for the code.
std::string WindowsErrorText(uint32_t code, bool english);

}  // namespace s13pk

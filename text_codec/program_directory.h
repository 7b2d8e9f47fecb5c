// The folder of the running program, where the data that travels with it
// lies in the build tree and in a portable folder.
#pragma once

#include <filesystem>
#include <string>

namespace s13pk {

// Empty when the system cannot say.
std::filesystem::path ProgramDirectory();

// The path as UTF-8, the text the core speaks (on Windows the wide name
// taken to UTF-8, never through the ANSI code page).
std::string PathText(const std::filesystem::path& path);

}  // namespace s13pk

/*
 * Asks the operating system for the running executable's own path and drops the file name, with
 * one implementation for Windows and one that reads the /proc link.
 */
#include "text_codec/program_directory.h"

#ifdef _WIN32
#include <windows.h>

#include "text_codec/wide_text.h"
#endif

namespace s13pk {

#ifdef _WIN32
std::filesystem::path ProgramDirectory() {
  std::wstring program(MAX_PATH, L'\0');
  while (true) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) return {};
    // A truncated result fills the buffer, so only a shorter length proves the path whole: 300
    // characters fail at 260 and fit after doubling to 520.
    if (length < program.size()) {
      program.resize(length);
      return std::filesystem::path(program).parent_path();
    }
    program.resize(program.size() * 2);
  }
}

std::string PathText(const std::filesystem::path& path) {
  return Utf8FromWide(path.native());
}
#else
std::filesystem::path ProgramDirectory() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

std::string PathText(const std::filesystem::path& path) {
  return path.string();
}
#endif

}  // namespace s13pk

#include "cli/windows_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "cli/windows_command_line.h"
#include "text_codec/wide_text.h"

namespace s13pk {
namespace {

// The files the pattern's last part matches in the folder it names, as
// Windows' own programs expand it; folders are left out, as an officer
// file is never one.
std::vector<std::wstring> Matches(const std::wstring& pattern) {
  const size_t separator = pattern.find_last_of(L"\\/:");
  const std::wstring folder =
      separator == std::wstring::npos ? std::wstring() : pattern.substr(0, separator + 1);
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  // In name order whatever the file system lists first, case aside.
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
  });
  for (std::wstring& name : names) name = folder + name;
  return names;
}

}  // namespace

std::vector<std::string> WindowsProgramArguments() {
  const std::vector<CommandLineWord> words = SplitWindowsCommandLine(::GetCommandLineW());
  std::vector<std::string> arguments;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::vector<std::wstring> matches =
        IsWildcardPattern(words[i]) ? Matches(words[i].text) : std::vector<std::wstring>();
    if (matches.empty()) {
      arguments.push_back(Utf8FromWide(words[i].text));
    } else {
      for (const std::wstring& match : matches) arguments.push_back(Utf8FromWide(match));
    }
  }
  return arguments;
}

ConsoleForUtf8::ConsoleForUtf8() {
  // Bytes in and out as they are (JSON lines, files read through "-").
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  if (::GetFileType(::GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR ||
      ::GetFileType(::GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_CHAR) {
    const UINT current = ::GetConsoleOutputCP();
    if (current != 0 && current != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
      previous_code_page_ = current;
    }
  }
}

ConsoleForUtf8::~ConsoleForUtf8() {
  if (previous_code_page_ == 0) return;
  // The console reads the bytes by the code page set when they arrive:
  // everything written goes out before the user's code page returns.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  ::SetConsoleOutputCP(previous_code_page_);
}

}  // namespace s13pk

#include <iostream>

#include "cli/cli.h"
#include "cli/messages.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "text_codec/wide_text.h"

namespace {

// The arguments as Windows holds them, in UTF-16, taken to UTF-8: argv
// would come through the ANSI code page, which turns Chinese into '?'
// wherever the manifest's UTF-8 code page is not honoured.
std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide && i < count; ++i) arguments.push_back(s13pk::Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

// Bytes in and out as they are (JSON lines, files read through "-"), and
// UTF-8 text shown as such in a console.
void PrepareStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  if (::GetFileType(::GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR ||
      ::GetFileType(::GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_CHAR) {
    ::SetConsoleOutputCP(CP_UTF8);
  }
}

}  // namespace
#else
namespace {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareStandardStreams() {}

}  // namespace
#endif

int main(int argc, char** argv) {
  PrepareStandardStreams();
  std::ios::sync_with_stdio(false);
  s13pk::InitMessages();
  return s13pk::RunCommandLine(ProgramArguments(argc, argv), std::cout, std::cerr);
}

#include <iostream>

#include "cli/cli.h"
#include "wording/messages.h"

#ifdef _WIN32
#include "cli/windows/windows_console.h"
#endif

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
  // First: it gives the standard streams new buffers, which would take the
  // place of the console's (windows_console.h).
  std::ios::sync_with_stdio(false);
#ifdef _WIN32
  const s13pk::ConsoleForUtf8 console;
  const std::vector<std::string> arguments = s13pk::WindowsProgramArguments();
#else
  const std::vector<std::string> arguments(argv + 1, argv + argc);
#endif
  s13pk::InitMessages();
  return s13pk::RunCommandLine(arguments, std::cout, std::cerr);
}

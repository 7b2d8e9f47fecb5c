// The s13pk command line: show and set the four texts of officer files.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace s13pk {

// Exit statuses of s13pk.
enum ExitStatus : int {
  kExitDone = 0,
  kExitUsage = 1,
  kExitNotOfficerFile = 2,
  kExitFileAccess = 3,
  kExitTextRefused = 4,
};

// Runs s13pk with its arguments (the program name left out), printing
// results to out and messages to err. Returns the exit status.
int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace s13pk

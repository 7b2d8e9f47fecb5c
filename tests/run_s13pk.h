#pragma once
// The s13pk program run as a script would run it, for the command-line
// tests (the build names the program in S13PK_PROGRAM).

#include <string>
#include <vector>

#include "tests/run_program.h"

namespace s13pk::testing {

inline ProgramRun S13pk(const std::vector<std::string>& arguments, const std::string& input = "") {
  ProgramInput given;
  given.standard_input = input;
  return RunProgram(S13PK_PROGRAM, arguments, given);
}

}  // namespace s13pk::testing

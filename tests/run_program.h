// Runs a program as a separate process, the way a shell or a script runs
// s13pk, for tests of what only a real process shows: exit statuses,
// standard input and output, locking between processes.
#pragma once

#include <string>
#include <vector>

namespace s13pk::testing {

struct ProgramRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

struct ProgramInput {
  std::string working_directory = ".";
  std::string standard_input;  // given through a pipe
  // Where standard output goes; empty: captured into ProgramRun::out.
  std::string standard_output_path;
};

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProgramInput& input = {});

}  // namespace s13pk::testing

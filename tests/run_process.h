// The one part of RunProgram that each system does its own way: starting
// the process with its standard streams in place and waiting for its end.
#pragma once

#include <string>
#include <vector>

#include "tests/run_program.h"

namespace s13pk::testing {

// Runs program with arguments in input.working_directory, its standard
// input fed from input.standard_input, its standard output written to the
// file at input.standard_output_path (never empty here) and its standard
// error to the file at err_path. Returns the exit status, or 128 + the
// signal that ended it. Throws std::runtime_error when the process cannot
// be started.
int RunProcess(const std::string& program, const std::vector<std::string>& arguments,
               const ProgramInput& input, const std::string& err_path);

}  // namespace s13pk::testing

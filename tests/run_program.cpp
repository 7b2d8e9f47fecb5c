/*
 * Runs one program to its end through RunProcess and reads back what it wrote from files in a
 * scratch folder, which is removed on return.
 */
#include "tests/run_program.h"

#include "tests/run_process.h"
#include "tests/test_files.h"

namespace s13pk::testing {
namespace {

std::string ReadText(const std::string& path) {
  const Bytes bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProgramInput& input) {
  const TempDir scratch;
  ProgramInput given = input;
  const bool capture_out = given.standard_output_path.empty();
  // RunProcess needs a real path here. When the caller names one, run.out stays empty.
  if (capture_out) given.standard_output_path = scratch.Path("out");
  const std::string err_path = scratch.Path("err");
  ProgramRun run;
  run.status = RunProcess(program, arguments, given, err_path);
  if (capture_out) run.out = ReadText(given.standard_output_path);
  run.err = ReadText(err_path);
  return run;
}

}  // namespace s13pk::testing

#pragma once
// The s13pk program run as a script would run it, for the command-line
// tests (the build names the program in S13PK_PROGRAM), and the copies of
// the sample officer file those tests run it on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/run_program.h"
#include "tests/test_files.h"

namespace s13pk::testing {

inline ProgramRun S13pk(const std::vector<std::string>& arguments, const std::string& input = "") {
  ProgramInput given;
  given.standard_input = input;
  return RunProgram(S13PK_PROGRAM, arguments, given);
}

// A folder of the test's own for copies of the sample officer file.
class SampleCopiesTest : public ::testing::Test {
 protected:
  // Writes a copy of the sample under name in the folder; returns its path.
  std::string Sample(const std::string& name) { return dir_.Write(name, sample_); }

  // The sample's bytes, as every copy starts.
  const Bytes sample_ = ReadBytes(S13PK_SAMPLE_FILE);
  TempDir dir_;
};

}  // namespace s13pk::testing

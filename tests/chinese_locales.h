// The zh_CN.UTF-8 and zh_TW.UTF-8 locales built for the tests (by
// tests/make_test_locales, found through LOCPATH): s13pk run in them, and
// messages worded in them in this process. No machine needs them installed.
// POSIX only (localedef, setenv): the Windows build picks its language
// another way.
#pragma once
#ifndef _WIN32

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "wording/messages.h"
#include "tests/run_program.h"

namespace s13pk::testing {

// Builds the locales, once per test program.
inline void MakeTestLocales() {
  const std::string command = std::string(S13PK_MAKE_TEST_LOCALES) + " " + S13PK_TEST_LOCALES;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// s13pk run with these locale variables ("LANG=zh_CN.UTF-8", ...) and no
// others.
inline ProgramRun RunS13pkWithLocale(const std::vector<std::string>& variables,
                                     const std::vector<std::string>& arguments,
                                     const std::string& input = "") {
  std::vector<std::string> command = {
      "LOCPATH=" S13PK_TEST_LOCALES, "LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LC_CTYPE=", "LANG="};
  command.insert(command.end(), variables.begin(), variables.end());
  command.push_back(S13PK_PROGRAM);
  command.insert(command.end(), arguments.begin(), arguments.end());
  ProgramInput given;
  given.standard_input = input;
  return RunProgram("/usr/bin/env", command, given);
}

// s13pk run with LANG=locale.
inline ProgramRun RunS13pkIn(const std::string& locale, const std::vector<std::string>& arguments,
                             const std::string& input = "") {
  return RunS13pkWithLocale({"LANG=" + locale}, arguments, input);
}

// What word() returns with this process's messages in locale; the C
// locale is back afterwards.
template <typename Word>
auto WordedIn(const std::string& locale, Word word) {
  ::setenv("LOCPATH", S13PK_TEST_LOCALES, 1);
  ::setenv("LC_ALL", locale.c_str(), 1);
  ::unsetenv("LANGUAGE");
  InitMessages();
  auto worded = word();
  ::unsetenv("LC_ALL");
  ::unsetenv("LOCPATH");
  std::setlocale(LC_ALL, "C");
  return worded;
}

}  // namespace s13pk::testing
#endif  // _WIN32

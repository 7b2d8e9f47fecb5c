// What a Windows console program does for itself that a POSIX shell and
// terminal do for the program: its arguments, wildcards and code page.
#pragma once

#include <string>
#include <vector>

namespace s13pk {

// The arguments after the program's name, as UTF-8, from the wide command
// line (argv would come through the ANSI code page, which turns Chinese
// into '?'). Each unquoted word with `*` or `?` becomes the names of the
// files it matches, in name order, with the folder it gave; a pattern that
// matches no file stays as it is, so it is reported as a file that cannot
// be opened.
std::vector<std::string> WindowsProgramArguments();

// Binary standard streams, and UTF-8 output on a console, for as long as
// the object lives: the console's code page is the user's again after it.
class ConsoleForUtf8 {
 public:
  ConsoleForUtf8();
  ~ConsoleForUtf8();
  ConsoleForUtf8(const ConsoleForUtf8&) = delete;
  ConsoleForUtf8& operator=(const ConsoleForUtf8&) = delete;

 private:
  unsigned previous_code_page_ = 0;  // 0: left as it was
};

}  // namespace s13pk

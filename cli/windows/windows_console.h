// What a Windows console program does for itself that a POSIX shell and
// terminal do for the program: its arguments, wildcards and its text on a
// console; and opening a file by its name whatever the code page.
#pragma once

#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace s13pk {

// The arguments after the program's name, as UTF-8, from the wide command
// line (argv would come through the ANSI code page, which turns Chinese
// into '?'). Each file pattern (FilePatterns: a word whose last part holds
// `*` or `?`, quoted or not, as no file name holds either and cmd users
// quote a folder with a space in it; never an option's text) becomes the names of the files it
// matches, in name order, with the folder it gave; a pattern that matches no file stays as it is,
// so it is reported as a file that cannot be opened.
std::vector<std::string> WindowsProgramArguments();

// A stream buffer that takes UTF-8 and writes it to a console as
// characters (WriteConsoleW): a console reads bytes by its own code page,
// which is rarely UTF-8, while characters need no code page. A character
// split between two writes is held until its last byte comes; the text
// goes out at each line's end, when flushed, and at 4 KB.
class ConsoleStreamBuffer : public std::streambuf {
 public:
  explicit ConsoleStreamBuffer(void* console);
  ~ConsoleStreamBuffer() override;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  // Writes the complete characters held; false if the console refused.
  bool WriteHeld();

  void* console_;
  std::string held_;
};

// Opens the file at path (UTF-8) for reading, as open() does elsewhere:
// through the wide call, so that any name arrives whatever the code page;
// in binary mode, which Windows does not take by default. Windows refuses
// to open a folder as "access denied": it is said what it is instead.
// Returns the descriptor, or -1 with errno set.
int OpenWideForReading(const std::string& path);

// Whether the handle is a console (not a file, pipe or NUL).
bool IsConsole(void* handle);

// Binary standard streams; on a console std::cout and std::cerr write
// characters through ConsoleStreamBuffer, for as long as the object lives.
class ConsoleForUtf8 {
 public:
  ConsoleForUtf8();
  ~ConsoleForUtf8();
  ConsoleForUtf8(const ConsoleForUtf8&) = delete;
  ConsoleForUtf8& operator=(const ConsoleForUtf8&) = delete;

 private:
  std::unique_ptr<ConsoleStreamBuffer> output_, error_;
  std::streambuf* previous_output_ = nullptr;
  std::streambuf* previous_error_ = nullptr;
};

}  // namespace s13pk

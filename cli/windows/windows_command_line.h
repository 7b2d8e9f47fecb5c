// A Windows program receives its command line as one string and splits and
// expands it itself: neither cmd nor PowerShell expands wildcards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace s13pk {

struct CommandLineWord {
  std::wstring text;
  // Whether any part of the word stood in double quotes.
  bool quoted = false;
  friend bool operator==(const CommandLineWord&, const CommandLineWord&) = default;
};

// The words of a command line, the program's name first, split by the rules
// of the Microsoft C runtime: blanks separate words outside double quotes;
// 2n backslashes before a quote stand for n and the quote opens or closes
// a quoted part, 2n+1 stand for n and a literal quote; "" inside quotes is
// a literal quote; backslashes elsewhere are themselves. The program's name
// ends at the first blank outside quotes and keeps its backslashes.
std::vector<CommandLineWord> SplitWindowsCommandLine(std::wstring_view line);

// Whether the word is a pattern to expand: its last part (after the last
// `\`, `/` or `:`) holds `*` or `?`, quoted or not. cmd passes quotes on
// and expands nothing, and a folder with a blank must be quoted, so
// `"C:\三国志 工具\*.s13pk"` is a pattern; no file name can hold either
// character, so a quoted one never stood for itself. Windows expands
// wildcards in the last part only.
bool IsWildcardPattern(const CommandLineWord& word);

// Which of the words after the program's name (words[1] on) are file
// patterns to expand: those IsWildcardPattern takes, but for an option (a
// word starting with `-`) and the word after an option that takes the
// next argument as its value: `--surname "?"` and `--biography "*"` are
// texts, stored as typed, never the names of files that happen to match.
// One flag a word, words[0] (the program) false.
std::vector<bool> FilePatterns(const std::vector<CommandLineWord>& words);

}  // namespace s13pk

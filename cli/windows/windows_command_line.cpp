/*
 * Turns one raw command line into words, then marks the ones that are file patterns. Splitting
 * comes first because it removes the quotes and escapes, leaving the later checks plain text.
 * Marking goes through the words in order, since an earlier option or "--" decides how a later
 * word is read.
 */
#include "cli/windows/windows_command_line.h"

#include <algorithm>
#include <string>

#include "cli/options.h"

namespace s13pk {
namespace {

bool IsBlank(wchar_t c) {
  return c == L' ' || c == L'\t';
}

}  // namespace

std::vector<CommandLineWord> SplitWindowsCommandLine(std::wstring_view line) {
  std::vector<CommandLineWord> words;
  size_t at = 0;

  // The program's name: quotes group, backslashes are path separators.
  CommandLineWord program;
  bool in_quotes = false;
  for (; at < line.size() && (in_quotes || !IsBlank(line[at])); ++at) {
    if (line[at] == L'"') {
      in_quotes = !in_quotes;
      program.quoted = true;
    } else {
      program.text += line[at];
    }
  }
  // Pushed even for an empty line, so the result holds at least one word and the arguments start
  // at index 1.
  words.push_back(std::move(program));

  while (true) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size()) break;
    CommandLineWord word;
    in_quotes = false;
    while (at < line.size() && (in_quotes || !IsBlank(line[at]))) {
      // A run of backslashes is counted before any is stored, as its meaning depends on what
      // follows: `\\\"` gives one backslash and a literal quote, `\\a` keeps both.
      size_t backslashes = 0;
      while (at < line.size() && line[at] == L'\\') {
        ++backslashes;
        ++at;
      }
      if (at < line.size() && line[at] == L'"') {
        word.text.append(backslashes / 2, L'\\');
        if (backslashes % 2 == 1) {
          word.text += L'"';
        } else if (in_quotes && at + 1 < line.size() && line[at + 1] == L'"') {
          word.text += L'"';
          ++at;
        } else {
          in_quotes = !in_quotes;
          word.quoted = true;
        }
        ++at;
      } else {
        word.text.append(backslashes, L'\\');
        // After backslashes the next character is left to the loop's condition, because it may be
        // a blank that ends the word.
        if (backslashes == 0 && at < line.size()) word.text += line[at++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

bool IsWildcardPattern(const CommandLineWord& word) {
  const size_t last_part = word.text.find_last_of(L"\\/:");
  const size_t wildcard =
      word.text.find_first_of(L"*?", last_part == std::wstring::npos ? 0 : last_part + 1);
  return wildcard != std::wstring::npos;
}

std::vector<bool> FilePatterns(const std::vector<CommandLineWord>& words) {
  std::vector<bool> patterns(words.size(), false);
  bool value_next = false;
  bool options_ended = false;  // after "--", every word is an operand
  for (size_t i = 1; i < words.size(); ++i) {
    const std::wstring& text = words[i].text;
    // An option's value is never an option itself, so a "--" taken as a value does not end the
    // options.
    const bool option = !options_ended && !value_next && !text.empty() && text.front() == L'-';
    patterns[i] = !value_next && !option && IsWildcardPattern(words[i]);
    options_ended = options_ended || (option && text == L"--");
    // Option names are ASCII: a word that is not names no option.
    value_next = option &&
                 std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; }) &&
                 TakesNextArgument(std::string(text.begin(), text.end()));
  }
  return patterns;
}

}  // namespace s13pk

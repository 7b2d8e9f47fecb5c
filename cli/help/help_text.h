// Each option of s13pk is described once, by an OptionHelp: CLI11 shows the
// description in the command's own help (s13pk set --help), and the
// top-level help, which help2man turns into the manual page, lists it under
// the command's heading. Both show it in the user's language.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace s13pk {

struct OptionHelp {
  const char* names;  // as CLI11 takes them: "--surname", "-h,--help"
  // The value's name ("TEXT"); empty for a flag, or "[=CONTROL]" for a
  // flag that may take a value after "=", shown as is.
  const char* type_name;
  const char* description;  // English, one paragraph: the catalogues translate it
};

// One "Xxx options:" section of the top-level help.
struct HelpSection {
  const char* heading;                         // "Set options:"
  std::span<const OptionHelp* const> options;  // in the order listed
  size_t column;                               // where the descriptions start
};

// The widest line of the help, in terminal columns.
constexpr size_t kHelpWidth = 78;

// The columns a terminal gives the text: two for each East Asian wide or
// fullwidth character, none for a combining mark.
size_t DisplayWidth(std::string_view text);

// The text wrapped greedily into lines that fit kHelpWidth when the first
// starts at column first and the others at column rest, at the line break
// opportunities of Unicode's rules: at spaces (dropped where a line breaks),
// and between Chinese characters where neither punctuation forbids it.
std::vector<std::string> WrapText(std::string_view text, size_t first, size_t rest);

// The section as the top-level help prints it: its heading, then a line
// (or more) for each option, the description at the section's column.
std::string HelpSectionText(const HelpSection& section);

}  // namespace s13pk

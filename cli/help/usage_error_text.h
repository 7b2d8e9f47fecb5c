// CLI11's usage errors in the user's language. CLI11 words them in English
// only; they are worded again here from the exception's type and from what
// the parse left in the commands (which options were given, how often, what
// was left over), never from CLI11's text.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace s13pk {

// The error in our own words, in the user's language, or "" for an error
// of a rarer kind: CLI11's own message then stands. command is the command chosen, or null;
// arguments are the command line's, in order.
std::string UsageErrorText(const CLI::ParseError& error, const CLI::App& app,
                           const CLI::App* command, const std::vector<std::string>& arguments);

}  // namespace s13pk

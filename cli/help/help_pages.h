// The help s13pk prints, in the user's language. The top-level help (s13pk
// --help) says what s13pk does, each command's options, the exit statuses
// and examples; help2man turns it into the manual page. Each command's own
// help (s13pk set --help) is laid out by CLI11 through the formatter here:
// its headings, labels and value names translated, and its columns padded
// and descriptions wrapped as a terminal shows them (a Chinese character
// takes two columns), where CLI11 counts bytes.
#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace s13pk {

std::string TopLevelHelp();

// The formatter for every command: give it to the program's CLI::App before
// adding the commands, which take it from there.
std::shared_ptr<CLI::Formatter> CommandHelpFormatter();

}  // namespace s13pk

// Each command's own help (s13pk set --help) as CLI11 lays it out, in the
// user's language: its headings, labels and value names translated, and its
// columns padded and descriptions wrapped as a terminal shows them (a
// Chinese character takes two columns), where CLI11 counts bytes.
#pragma once

#include <CLI/CLI.hpp>

#include <memory>

namespace s13pk {

// The formatter for every command: give it to the program's CLI::App before
// adding the commands, which take it from there.
std::shared_ptr<CLI::Formatter> CommandHelpFormatter();

}  // namespace s13pk

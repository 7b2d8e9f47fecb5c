// The help of s13pk --help, in the user's language: what s13pk does, each
// command's options, the exit statuses and examples. help2man turns it
// into the manual page.
#pragma once

#include <string>

namespace s13pk {

std::string TopLevelHelp();

}  // namespace s13pk

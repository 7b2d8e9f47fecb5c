// The operating system's own wording of a failure, in the user's language.
#pragma once

#include <string>

#include "base/status.h"

namespace s13pk {

// Windows' text for error.windows_error where there is one, else the C
// library's for error.system_error (which follows LC_MESSAGES on Linux).
std::string SystemReason(const Error& error);

}  // namespace s13pk

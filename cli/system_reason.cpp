/*
 * Words a failure from its Windows code first, falling back to strerror when that code is zero or
 * yields no text.
 */
#include "cli/system_reason.h"

#include <cstring>

#ifdef _WIN32
#include "officer_file/windows_error_text.h"
#endif

namespace s13pk {

std::string SystemReason(const Error& error) {
#ifdef _WIN32
  if (error.windows_error != 0) {
    std::string text = WindowsErrorText(error.windows_error, false);
    if (!text.empty()) return text;
  }
#endif
  return std::strerror(error.system_error);
}

}  // namespace s13pk

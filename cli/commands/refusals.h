// A save refuses every field whose text it cannot store, not only the
// first: someone fixing a file or a batch wants every refused text at once.
#pragma once

#include <string>

#include "base/status.h"

namespace s13pk {

// Message lines, at where, for each refusal a save gave after its first
// (the error's further_refusals); "" when there is none.
std::string OtherRefusals(const std::string& where, const Error& first);

}  // namespace s13pk

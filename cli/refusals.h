// A save stops at the first text it refuses; someone fixing a file or a
// batch wants every refused text at once, so the command line asks again
// for each other field.
#pragma once

#include <string>

#include "officer_file/officer_file.h"

namespace s13pk {

// Message lines, at where, for each field of edits after first.field whose
// text the save of file would refuse too; "" when first names no field.
std::string OtherRefusals(const std::string& where, const std::string& file,
                          const FieldEdits& edits, const Error& first, TextView view);

}  // namespace s13pk

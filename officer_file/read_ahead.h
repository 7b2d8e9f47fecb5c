// Loading ahead of a read what the read needs, for a program that knows it
// will read a file to load it on another thread meanwhile.
#pragma once

#include "officer_file/officer_file.h"

namespace s13pk {

// Loads what reading a file in view and checking its texts needs: the code
// page tables, and in the simplified view the dictionaries of the mapping
// to simplified characters. Safe on another thread while a read starts:
// the read uses what is loaded and waits for dictionaries still loading.
// It only loads; a failure is the read's to report.
void LoadAheadOfReading(TextView view);

}  // namespace s13pk

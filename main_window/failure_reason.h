// The reason a read or a save failed, as the window shows it under the
// file's path: worded by the same catalogues as the command line's.
#pragma once

#include <QString>

#include "base/status.h"

namespace s13pk {

// The cause of a file's failure in the window's language (traditional
// Chinese), and what a failed save did to the file; any other failure as the
// command line words it.
QString FailureReasonText(const Error& error);

}  // namespace s13pk

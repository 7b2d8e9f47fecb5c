// The reason a read or a save failed, in traditional Chinese, as the window
// shows it under the file's path.
#pragma once

#include <QString>

#include "base/status.h"

namespace s13pk {

// Words the common causes of a kFileAccess or kNotRegularFile in Chinese
// (missing, no permission, read-only file system, a directory, not a regular
// file, disk full, I/O error, a lock held, another program that removed,
// replaced, resized or rewrote the file during a save), from the error's
// errno, kind and disturbance, and adds what a failed save did to the file: the positions already
// written, or that syncing them to the disk failed. Any other
// cause is shown in the core's words, which is better than no reason at all.
QString FailureReasonText(const Error& error);

}  // namespace s13pk

// The reason a read or a save failed, in traditional Chinese, as the window
// shows it under the file's path.
#pragma once

#include <QString>

#include <string_view>

namespace s13pk {

// system_error is the errno behind the failure, 0 when the core gave none;
// reason is the core's English reason. The common causes (missing, no
// permission, read-only file system, a directory, not a regular file, disk
// full, I/O error) are worded in Chinese, and so is what a failed save says
// of the bytes that had already reached the file. Any other cause is shown
// in the core's words, which is better than no reason at all.
QString FailureReasonText(int system_error, std::string_view reason);

}  // namespace s13pk

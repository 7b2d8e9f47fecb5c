// The system's own Open and Save dialog, one side for each platform:
// file_dialog_windows.cpp (the common dialog, through its wide-character
// API) and file_dialog_posix.cpp (the toolkit's dialog).
#pragma once

#include <QString>

#include "main_window/file_dialog.h"

namespace s13pk {

// Shows the dialog the request describes and waits for it; on kChosen
// *path is the chosen file's full path, with '/' separators.
FileDialogOutcome RunSystemFileDialog(const FileDialogRequest& request, QString* path);

}  // namespace s13pk

// Choosing a file: one routine over the toolkit's Open and Save dialogs that
// gives the chosen full path or "".
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace s13pk {

inline constexpr int kMaxPathCharacters = 260;

// What one showing of the dialog is asked to do.
struct FileDialogRequest {
  QWidget* owner = nullptr;
  bool save_mode = false;
  QString title;
  QStringList name_filters;  // in the toolkit's form: "Description (*.ext)"
  QString initial_file;
  QString default_suffix;
  QString initial_dir;
};

enum class FileDialogOutcome { kChosen, kCancelled, kFailed };

// Shows the dialog once and waits for it. Tests replace the real one with
// SetFileDialogRunner.
using FileDialogRunner = std::function<FileDialogOutcome(const FileDialogRequest&, QString* path)>;
void SetFileDialogRunner(FileDialogRunner runner);

// The dialog's title: the request's, or for none the one Windows gives its
// own dialogs in traditional Chinese (an empty title bar otherwise).
QString DialogTitle(const FileDialogRequest& request);

// The folder a dialog for another file starts in: the given file's, while
// that folder exists; none for no file (the dialog then picks its own).
std::optional<QString> FolderOfFile(const QString& path);

// The name filters of a "description|pattern|description|pattern" filter.
QStringList NameFiltersFromPairs(const QString& filter);

// Shows the Open (save_mode false) or Save dialog and returns the chosen
// full path, or "" on cancel or failure. An initial file name longer than
// 260 characters is refused with a warning box and gives "". A dialog that
// fails, or closes within 20 ms without a choice (it could not use the
// initial name), is shown once more with no initial name.
QString ShowFileDialog(QWidget* owner, bool save_mode, const QString& title, const QString& filter,
                       const std::optional<QString>& initial_file = std::nullopt,
                       const std::optional<QString>& default_ext = std::nullopt,
                       const std::optional<QString>& initial_dir = std::nullopt);

}  // namespace s13pk

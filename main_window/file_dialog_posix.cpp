#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>

#include "main_window/file_dialog_system.h"

namespace s13pk {
namespace {

// Qt's dialog records its folders, history and view in the user's settings
// (QtProject.conf in the configuration folder) each time one is destroyed,
// and cannot be told not to. The editor keeps no settings: Qt's own are
// kept in a folder of the program's that lasts for the run alone, so the
// dialog still remembers its folders from one showing to the next. (Where
// no such folder can be made, Qt keeps them where it always does.)
void KeepToolkitSettingsForTheRun() {
  static const QTemporaryDir folder;
  if (folder.isValid()) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
  }
}

}  // namespace

FileDialogOutcome RunSystemFileDialog(const FileDialogRequest& request, QString* path) {
  KeepToolkitSettingsForTheRun();
  QFileDialog dialog(request.owner, DialogTitle(request), request.initial_dir);
  dialog.setAcceptMode(request.save_mode ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Reading never creates a file, so the Open dialog offers existing ones.
  dialog.setFileMode(request.save_mode ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(request.name_filters);
  if (!request.default_suffix.isEmpty()) dialog.setDefaultSuffix(request.default_suffix);
  if (!request.initial_file.isEmpty()) dialog.selectFile(request.initial_file);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return FileDialogOutcome::kCancelled;
  }
  *path = dialog.selectedFiles().constFirst();
  return FileDialogOutcome::kChosen;
}

}  // namespace s13pk

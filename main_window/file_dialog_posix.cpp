#include <QFileDialog>

#include "main_window/file_dialog_system.h"

namespace s13pk {

FileDialogOutcome RunSystemFileDialog(const FileDialogRequest& request, QString* path) {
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

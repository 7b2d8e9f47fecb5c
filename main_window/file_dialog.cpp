/*
 * Turns a caller's choice-of-file question into one request, shows it through a replaceable runner
 * or else Qt's own dialog, and reduces the outcome to a path or an empty string. The installed
 * runner is shared by the whole process, so it must be set before the call it is to serve. The
 * same request serves both the first showing and a possible second one.
 */
#include "main_window/file_dialog.h"

#include <QElapsedTimer>
#include <QFileDialog>

#include "main_window/forms_runtime.h"

namespace s13pk {
namespace {

// Starts out empty, which is what makes Run fall back to the Qt dialog; setting an empty runner
// restores that.
FileDialogRunner& Runner() {
  static FileDialogRunner runner;
  return runner;
}

// Writes *path only when it returns kChosen. It never reports kFailed, so for this dialog only the
// elapsed time can lead to a second showing.
FileDialogOutcome RunQtDialog(const FileDialogRequest& request, QString* path) {
  QFileDialog dialog(request.owner, request.title, request.initial_dir);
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

FileDialogOutcome Run(const FileDialogRequest& request, QString* path) {
  return Runner() ? Runner()(request, path) : RunQtDialog(request, path);
}

}  // namespace

void SetFileDialogRunner(FileDialogRunner runner) {
  Runner() = std::move(runner);
}

QStringList NameFiltersFromPairs(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Steps by pairs and drops a last part without a partner: "A|*.x;*.y|B" gives just "A (*.x
  // *.y)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    // The toolkit reads the patterns from the last parentheses; a description
    // that already ends with them is taken as it is.
    filters << (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')'))
                    ? description
                    : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return filters;
}

QString ShowFileDialog(QWidget* owner, bool save_mode, const QString& title, const QString& filter,
                       const std::optional<QString>& initial_file,
                       const std::optional<QString>& default_ext,
                       const std::optional<QString>& initial_dir) {
  // Counts UTF-16 units, so exactly 260 still passes.
  if (initial_file && initial_file->size() > kMaxPathCharacters) {
    ShowMessageBox(owner, QStringLiteral("文件名太長：最多 %1 個字元。").arg(kMaxPathCharacters),
                   kStyleExclamation, ApplicationTitle());
    return {};
  }
  FileDialogRequest request{owner,
                            save_mode,
                            title,
                            NameFiltersFromPairs(filter),
                            initial_file.value_or(QString()),
                            default_ext.value_or(QString()),
                            initial_dir.value_or(QString())};
  QString path;
  QElapsedTimer timer;
  timer.start();
  FileDialogOutcome outcome = Run(request, &path);
  // A cancel after 20 ms or more counts as the user's own. A replacement runner that cancels at
  // once is therefore called twice.
  const bool closed_at_once = timer.elapsed() < 20 && outcome != FileDialogOutcome::kChosen;
  if (outcome == FileDialogOutcome::kFailed || closed_at_once) {
    request.initial_file.clear();
    // The first showing may have left something in path. The second outcome is final, whatever it
    // is.
    path.clear();
    outcome = Run(request, &path);
  }
  return outcome == FileDialogOutcome::kChosen ? path : QString();
}

}  // namespace s13pk

/*
 * Packs the caller's loose arguments into one request, runs it through a replaceable runner or
 * else the system dialog, and reduces the outcome to a path or an empty string. The runner is
 * shared by the whole process and looked up at each showing, so one set between two dialogs takes
 * effect at the second.
 */
#include "main_window/file_dialog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "main_window/file_dialog_system.h"
#include "main_window/forms_runtime.h"

namespace s13pk {
namespace {

// Built on first use, so it can be set however early; while it is empty, Run falls back to the
// system dialog.
FileDialogRunner& Runner() {
  static FileDialogRunner runner;
  return runner;
}

FileDialogOutcome Run(const FileDialogRequest& request, QString* path) {
  return Runner() ? Runner()(request, path) : RunSystemFileDialog(request, path);
}

}  // namespace

void SetFileDialogRunner(FileDialogRunner runner) {
  Runner() = std::move(runner);
}

QString DialogTitle(const FileDialogRequest& request) {
  if (!request.title.isEmpty()) return request.title;
  return request.save_mode ? QStringLiteral("另存新檔") : QStringLiteral("開啟");
}

std::optional<QString> FolderOfFile(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  const QFileInfo file(path);
  // The file itself need not exist, just its folder.
  if (!file.dir().exists()) return std::nullopt;
  return QDir::toNativeSeparators(file.absolutePath());
}

QStringList NameFiltersFromPairs(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Steps by pairs: "Text|*.txt;*.log" gives "Text (*.txt *.log)", and a last description without
  // a pattern is dropped.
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
  // Counted in UTF-16 units: 260 pass, 261 are refused before a dialog opens.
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
  // A cancel after 19 ms counts as closed at once, one after 20 ms as the user's own.
  const bool closed_at_once = timer.elapsed() < 20 && outcome != FileDialogOutcome::kChosen;
  if (outcome == FileDialogOutcome::kFailed || closed_at_once) {
    // The filters, suffix and folder stay for the second showing, whose outcome is final.
    request.initial_file.clear();
    path.clear();
    outcome = Run(request, &path);
  }
  return outcome == FileDialogOutcome::kChosen ? path : QString();
}

}  // namespace s13pk

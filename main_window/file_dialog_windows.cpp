// The common Open and Save dialog through its wide-character API: every
// text goes in and out as UTF-16, so the dialog shows Chinese whatever
// the process's ANSI code page is (the programs' manifest makes it UTF-8,
// which the ANSI dialog and the toolkit's own dialog cannot be trusted
// with). It also keeps the program free of settings: the toolkit's dialog
// records its folder and history in the user's registry each time it
// closes.
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <QDir>

#include <string>
#include <vector>

#include "main_window/file_dialog_system.h"

namespace s13pk {
namespace {

// Long paths ("\\?\" and folders past 260 characters) fit; the dialog
// fails with FNERR_BUFFERTOOSMALL beyond.
constexpr DWORD kFileBufferCharacters = 32768;

std::wstring Wide(const QString& text) {
  return text.toStdWString();
}

// "Description (*.a *.b)" gives "Description (*.a *.b)\0*.a;*.b\0"; the
// list ends with a second NUL.
std::wstring FilterList(const QStringList& name_filters) {
  std::wstring list;
  for (const QString& filter : name_filters) {
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open) continue;
    const QString patterns = filter.mid(open + 1, close - open - 1)
                                 .trimmed()
                                 .replace(QLatin1Char(' '), QLatin1Char(';'));
    list += Wide(filter);
    list += L'\0';
    list += Wide(patterns);
    list += L'\0';
  }
  list += L'\0';
  return list;
}

HWND OwnerWindow(QWidget* owner) {
  if (owner == nullptr || owner->window()->windowHandle() == nullptr) return nullptr;
  return reinterpret_cast<HWND>(owner->window()->winId());
}

}  // namespace

FileDialogOutcome RunSystemFileDialog(const FileDialogRequest& request, QString* path) {
  std::vector<wchar_t> file(kFileBufferCharacters, L'\0');
  const std::wstring initial_file = Wide(QDir::toNativeSeparators(request.initial_file));
  initial_file.copy(file.data(), file.size() - 1);
  const std::wstring filters = FilterList(request.name_filters);
  const std::wstring title = Wide(DialogTitle(request));
  const std::wstring initial_dir = Wide(QDir::toNativeSeparators(request.initial_dir));
  const std::wstring default_suffix = Wide(request.default_suffix);

  OPENFILENAMEW record{};
  record.lStructSize = sizeof(record);
  record.hwndOwner = OwnerWindow(request.owner);
  record.lpstrFilter = filters.c_str();
  record.lpstrFile = file.data();
  record.nMaxFile = kFileBufferCharacters;
  record.lpstrInitialDir = initial_dir.empty() ? nullptr : initial_dir.c_str();
  record.lpstrTitle = title.c_str();
  record.lpstrDefExt = default_suffix.empty() ? nullptr : default_suffix.c_str();
  // The process's working folder stays where it was, and no entry goes
  // into the user's recent documents.
  record.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_DONTADDTORECENT |
                 OFN_ENABLESIZING | OFN_PATHMUSTEXIST;
  // Reading never creates a file, so the Open dialog takes existing ones.
  record.Flags |= request.save_mode ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;

  const BOOL chosen = request.save_mode ? ::GetSaveFileNameW(&record) : ::GetOpenFileNameW(&record);
  if (!chosen) {
    return ::CommDlgExtendedError() == 0 ? FileDialogOutcome::kCancelled
                                         : FileDialogOutcome::kFailed;
  }
  *path = QDir::fromNativeSeparators(QString::fromWCharArray(file.data()));
  return FileDialogOutcome::kChosen;
}

}  // namespace s13pk

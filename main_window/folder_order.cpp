#include "main_window/folder_order.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "officer_file/field_layout.h"

namespace s13pk {
namespace {

// The run of digits, or of other characters, that starts at from.
QStringView RunAt(QStringView text, qsizetype from) {
  const bool digits = text[from].isDigit();
  qsizetype end = from;
  while (end < text.size() && text[end].isDigit() == digits) ++end;
  return text.sliced(from, end - from);
}

// Two runs of digits by their value.
int CompareNumbers(QStringView a, QStringView b) {
  while (a.size() > 1 && a.front() == u'0') a = a.sliced(1);
  while (b.size() > 1 && b.front() == u'0') b = b.sliced(1);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

// Natural order, as file managers sort: runs of digits compare by value (2
// before 10), the text between them as the user's language sorts it,
// without regard to case. (The collator's own numeric mode is missing where
// no language is set.) Names equal to it (a and A) keep a fixed order
// between them.
class NaturalOrder {
 public:
  NaturalOrder() { collator_.setCaseSensitivity(Qt::CaseInsensitive); }

  bool operator()(const QString& a, const QString& b) const {
    const int order = Compare(a, b);
    return order != 0 ? order < 0 : a < b;
  }

 private:
  int Compare(QStringView a, QStringView b) const {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
      const QStringView run_a = RunAt(a, i);
      const QStringView run_b = RunAt(b, j);
      const bool numbers = run_a.front().isDigit() && run_b.front().isDigit();
      const int order = numbers ? CompareNumbers(run_a, run_b) : collator_.compare(run_a, run_b);
      if (order != 0) return order;
      i += run_a.size();
      j += run_b.size();
    }
    return (i < a.size()) - (j < b.size());
  }

  QCollator collator_;
};

}  // namespace

bool LooksLikeOfficerFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() < static_cast<qint64>(kMinimumFileSize)) {
    return false;
  }
  const QByteArray start = file.read(static_cast<qint64>(kSignatureLength));
  return start == QByteArray(kSignature.data(), static_cast<qsizetype>(kSignature.size()));
}

QStringList OfficerFilesInFolder(const QString& folder) {
  const QDir dir(folder);
  QStringList names;
  for (const QString& name :
       dir.entryList({QStringLiteral("*.s13pk")}, QDir::Files | QDir::NoDotAndDotDot)) {
    if (LooksLikeOfficerFile(dir.filePath(name))) names << name;
  }
  std::sort(names.begin(), names.end(), NaturalOrder());
  return names;
}

std::optional<FolderPlace> PlaceInFolder(const QString& path) {
  const QFileInfo file(path);
  const QStringList names = OfficerFilesInFolder(file.absolutePath());
  const qsizetype index = names.indexOf(file.fileName());
  if (index < 0) return std::nullopt;
  return FolderPlace{static_cast<int>(index), static_cast<int>(names.size())};
}

QString FileBeside(const QString& path, int step) {
  const QFileInfo file(path);
  const QStringList names = OfficerFilesInFolder(file.absolutePath());
  const qsizetype found = names.indexOf(file.fileName());
  qsizetype index;
  if (found >= 0) {
    index = found + step;
  } else {
    // Where the name would be inserted: the first name after it.
    const qsizetype after =
        std::upper_bound(names.begin(), names.end(), file.fileName(), NaturalOrder()) -
        names.begin();
    index = step > 0 ? after + step - 1 : after + step;
  }
  if (step == 0 || index < 0 || index >= names.size()) return QString();
  return QDir(file.absolutePath()).filePath(names[index]);
}

}  // namespace s13pk

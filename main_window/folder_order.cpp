/*
 * Lists a folder's officer files and finds a path's position or neighbour in that list. Each call
 * reads the folder and opens its candidates again, so the answer follows the disk and nothing is
 * cached. The place and the neighbour come from the same sorted list, which keeps the two in
 * agreement.
 */
#include "main_window/folder_order.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "officer_file/field_layout.h"
#include "text_codec/natural_order.h"

namespace s13pk {
namespace {

// The core's natural order, which s13pk list follows too.
void SortNaturally(QStringList& names) {
  // Each name is converted once here, not twice in every comparison.
  std::vector<std::pair<std::string, QString>> keyed;
  keyed.reserve(static_cast<size_t>(names.size()));
  for (const QString& name : names) keyed.emplace_back(name.toStdString(), name);
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return NaturallyBefore(a.first, b.first); });
  names.clear();
  for (auto& [key, name] : keyed) names << std::move(name);
}

// Must order names exactly as SortNaturally does, since the binary search in FileBeside needs a
// list sorted by its own comparison.
bool NaturallyBeforeName(const QString& a, const QString& b) {
  return NaturallyBefore(a.toStdString(), b.toStdString());
}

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
  SortNaturally(names);
  return names;
}

std::optional<FolderPlace> PlaceInFolder(const QString& path) {
  const QFileInfo file(path);
  const QStringList names = OfficerFilesInFolder(file.absolutePath());
  // The match is exact, case included.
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
        std::upper_bound(names.begin(), names.end(), file.fileName(), NaturallyBeforeName) -
        names.begin();
    // The name at after is already one step forward, so a forward step counts one less. With files
    // 1 and 3 and path 2, after is 1: step 1 gives index 1, file 3, and step -1 gives index 0,
    // file 1.
    index = step > 0 ? after + step - 1 : after + step;
  }
  if (step == 0 || index < 0 || index >= names.size()) return QString();
  return QDir(file.absolutePath()).filePath(names[index]);
}

}  // namespace s13pk

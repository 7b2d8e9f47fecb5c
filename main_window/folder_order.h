// The officer files of a folder in the order a file manager shows them, so
// that the window can step from one to the next.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace s13pk {

// A file's place among the officer files of its folder: index from 0.
struct FolderPlace {
  int index = 0;
  int count = 0;
  bool operator==(const FolderPlace&) const = default;
};

// True when the file at path is an officer file by its start: long enough
// for the fields, and signed. A file that cannot be read is none.
bool LooksLikeOfficerFile(const QString& path);

// The names of the folder's officer files: its *.s13pk files (the extension
// in any case) that look like officer files, in natural order
// (text_codec/natural_order.h), as s13pk list shows them.
QStringList OfficerFilesInFolder(const QString& folder);

// Where the file at path lies among the officer files of its folder; none
// when it is not among them.
std::optional<FolderPlace> PlaceInFolder(const QString& path);

// The path of the officer file step places after (negative: before) path in
// its folder, where path would lie if it is not an officer file itself;
// empty when there is none.
QString FileBeside(const QString& path, int step);

}  // namespace s13pk

// What the window does with drags from other programs, as event filters on
// the window and its text boxes: a local file dropped anywhere is opened,
// and text dragged into a box is taken as a copy.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace s13pk {

// Install on the window and on each text box (a biography's viewport too):
// a drag of files over any of them is the window's, and a box sees none of
// it (a box that saw the move but not the drop would keep scrolling and
// selecting as if its own drag of text were under way). The drop is taken
// as a copy, or failing that a link: the file is only read; taken as a
// move, the program it came from would delete it.
class FileDrops : public QObject {
 public:
  // dropped gets the local path of the first file dropped.
  FileDrops(QObject* parent, std::function<void(const QString& path)> dropped);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const QString&)> dropped_;
  // The drag of files that entered over a box, whose leaving is the window's too.
  QObject* entered_box_ = nullptr;
};

// Install on a text box (a biography's viewport too): a drag of text from
// anywhere but that box itself is offered to the box as a copy alone, and
// taken as one. A box takes what the drag proposes, and a drag taken as a
// move deletes the text where it came from: another program's document, or
// another field. Drags of files are left to FileDrops.
class TextDropAsCopy : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace s13pk

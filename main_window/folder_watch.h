// Keeps the open file's place among the files of its folder true while the
// window is open: files added, removed or broken there are counted again.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include "main_window/edit_session.h"

namespace s13pk {

// Watches the folder of the session's open file (but on Windows, see
// Watch) and tells the session to look at it again once a burst of changes
// is over, and whenever window is activated again: the user may come back
// from a file manager that changed the folder in ways no watch tells (a
// file rewritten in place). While the session is busy, the look waits
// until its work is over.
class FolderWatch : public QObject {
 public:
  FolderWatch(QWidget* window, EditSession& session);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Watch();
  void Refresh();

  QWidget* window_;
  EditSession& session_;
  QFileSystemWatcher watcher_;
  QTimer settled_;
  // True while a look waits for the session's work to end.
  bool waiting_ = false;
};

}  // namespace s13pk

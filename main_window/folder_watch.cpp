#include "main_window/folder_watch.h"

#include <QEvent>
#include <QFileInfo>
#include <QWidget>

namespace s13pk {
namespace {

// How long a folder stays unchanged before its files are counted again: a
// file being copied in is counted once it is whole.
constexpr int kFolderSettleMs = 200;

}  // namespace

FolderWatch::FolderWatch(QWidget* window, EditSession& session)
    : QObject(window), window_(window), session_(session) {
  settled_.setSingleShot(true);
  settled_.setInterval(kFolderSettleMs);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settled_, qOverload<>(&QTimer::start));
  connect(&settled_, &QTimer::timeout, this, [this] { Refresh(); });
  connect(&session_, &EditSession::fileChanged, this, [this] { Watch(); });
  window_->installEventFilter(this);
}

// Not on Windows: a watch holds the folder open, and Windows then refuses
// to rename the folders it lies in (a user tidying the game's folders
// would be told one is in use). There the place follows the folder when
// the window is activated again, and at each step.
void FolderWatch::Watch() {
#ifndef Q_OS_WIN
  const QString folder = QFileInfo(session_.CurrentFilePath()).absolutePath();
  const QStringList watched = watcher_.directories();
  if (watched == QStringList{folder}) return;
  if (!watched.isEmpty()) watcher_.removePaths(watched);
  watcher_.addPath(folder);
#endif
}

void FolderWatch::Refresh() {
  if (!session_.busy()) {
    session_.RefreshPlace();
    return;
  }
  if (waiting_) return;
  waiting_ = true;
  // Once the session tells that its work is over (queued: the command that
  // ran it is still returning, and may read another file).
  connect(
      &session_, &EditSession::busyChanged, this,
      [this] {
        waiting_ = false;
        Refresh();
      },
      Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

bool FolderWatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::ActivationChange &&
      window_->isActiveWindow() && session_.HasFile()) {
    Refresh();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace s13pk

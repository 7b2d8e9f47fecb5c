// Form1's part in drag and drop: a local file dropped anywhere on the window
// is read as if chosen with the Read command; text dragged into a box is
// taken as a copy.
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

#include <memory>

#include "main_window/form1.h"

namespace s13pk {

// A drag of files over a text box is the window's: the box must see none of
// it. A box that saw the move but not the drop would keep scrolling and
// selecting as if its own drag of text were under way.
bool Form1::IsFileDrag(const QEvent* event) const {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return static_cast<const QDropEvent*>(event)->mimeData()->hasUrls();
    case QEvent::DragLeave:
      return file_drag_over_box_;
    default:
      return false;
  }
}

void Form1::HandleFileDrag(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
      file_drag_over_box_ = true;
      dragEnterEvent(static_cast<QDragEnterEvent*>(event));
      return;
    case QEvent::DragMove:
      dragMoveEvent(static_cast<QDragMoveEvent*>(event));
      return;
    case QEvent::Drop:
      file_drag_over_box_ = false;
      dropEvent(static_cast<QDropEvent*>(event));
      return;
    default:
      file_drag_over_box_ = false;
      return;
  }
}

// Takes a drag of a local file as a copy, or failing that a link: the file
// is only read. Taken as a move, the program it came from would delete it.
bool Form1::AcceptFileDrop(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  const Qt::DropActions possible = event->possibleActions();
  if (urls.isEmpty() || !urls.first().isLocalFile() ||
      !(possible & (Qt::CopyAction | Qt::LinkAction))) {
    event->ignore();
    return false;
  }
  event->setDropAction(possible & Qt::CopyAction ? Qt::CopyAction : Qt::LinkAction);
  event->accept();
  return true;
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
  AcceptFileDrop(event);
}

void Form1::dragMoveEvent(QDragMoveEvent* event) {
  AcceptFileDrop(event);
}

void Form1::dropEvent(QDropEvent* event) {
  if (!AcceptFileDrop(event)) return;
  const QString path = event->mimeData()->urls().first().toLocalFile();
  if (!session_.busy() && !session_.HasUnsavedEdits()) {
    OpenFile(path);
    return;
  }
  // The question waits until the drop is over, so the program the file came
  // from is not held waiting for the answer; and until a read or save under
  // way is over, so that it asks about the edits as they then stand.
  OpenDroppedFileLater(path);
}

void Form1::OpenDroppedFileLater(const QString& path, int delay_ms) {
  QTimer::singleShot(delay_ms, this, [this, path] {
    if (session_.busy()) {
      OpenDroppedFileLater(path, 50);  // looked at again, without spinning
    } else if (AllowDiscardingEdits()) {
      OpenFile(path);
    }
  });
}

// A drag of text into a box from anywhere but that box itself. A box takes
// what the drag proposes, and a drag taken as a move deletes the text where
// it came from: another program's document, or another field.
bool Form1::IsForeignTextDrag(const QObject* watched, const QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  const auto* drop = static_cast<const QDropEvent*>(event);
  const QObject* source = drop->source();
  const bool from_itself = source && (source == watched || source == watched->parent());
  return !from_itself && drop->possibleActions() != Qt::CopyAction;
}

// The box gets the drag offered as a copy alone, and its answer goes back
// to the drag as a copy.
void Form1::TakeTextDragAsCopy(QObject* box, QEvent* event) {
  auto* drag = static_cast<QDropEvent*>(event);
  if (!(drag->possibleActions() & Qt::CopyAction)) {
    drag->ignore();
    return;
  }
  const Qt::DropActions copy_only = Qt::CopyAction;
  const QPoint at = drag->position().toPoint();
  std::unique_ptr<QDropEvent> offered;
  if (event->type() == QEvent::DragEnter) {
    offered = std::make_unique<QDragEnterEvent>(at, copy_only, drag->mimeData(), drag->buttons(),
                                                drag->modifiers());
  } else if (event->type() == QEvent::DragMove) {
    offered = std::make_unique<QDragMoveEvent>(at, copy_only, drag->mimeData(), drag->buttons(),
                                               drag->modifiers());
  } else {
    offered = std::make_unique<QDropEvent>(drag->position(), copy_only, drag->mimeData(),
                                           drag->buttons(), drag->modifiers());
  }
  offered->setAccepted(false);
  QCoreApplication::sendEvent(box, offered.get());
  drag->setDropAction(Qt::CopyAction);
  drag->setAccepted(offered->isAccepted());
}

}  // namespace s13pk

// Form1's part in drag and drop: a local file dropped anywhere on the window
// is read as if chosen with the Read command.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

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
  if (AcceptFileDrop(event)) OpenFile(event->mimeData()->urls().first().toLocalFile());
}

}  // namespace s13pk

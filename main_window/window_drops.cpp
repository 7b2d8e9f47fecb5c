/*
 * Two event filters split drags by their data: FileDrops takes those that carry URLs, and
 * TextDropAsCopy passes these by and handles the rest. FileDrops remembers the object last
 * entered, since a leave event carries no data to tell files from text. TextDropAsCopy sends the
 * watched object a substitute event that offers copying alone, then carries the answer back to the
 * real drag.
 */
#include "main_window/window_drops.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <memory>
#include <utility>

namespace s13pk {
namespace {

bool IsDragEvent(const QEvent* event) {
  const QEvent::Type type = event->type();
  return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

// Takes a drag of a local file as a copy, or failing that a link.
bool AcceptFileDrop(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  const Qt::DropActions possible = event->possibleActions();
  if (urls.isEmpty() || !urls.first().isLocalFile() ||
      !(possible & (Qt::CopyAction | Qt::LinkAction))) {
    event->ignore();
    return false;
  }
  // Copy wins when both are offered; a drag offering move and link becomes a link, and one
  // offering only move was refused above.
  event->setDropAction(possible & Qt::CopyAction ? Qt::CopyAction : Qt::LinkAction);
  event->accept();
  return true;
}

// The drag of event, as a copy alone.
std::unique_ptr<QDropEvent> AsCopyOnly(const QDropEvent& drag, QEvent::Type type) {
  const Qt::DropActions copy_only = Qt::CopyAction;
  const QPoint at = drag.position().toPoint();
  if (type == QEvent::DragEnter) {
    return std::make_unique<QDragEnterEvent>(at, copy_only, drag.mimeData(), drag.buttons(),
                                             drag.modifiers());
  }
  if (type == QEvent::DragMove) {
    return std::make_unique<QDragMoveEvent>(at, copy_only, drag.mimeData(), drag.buttons(),
                                            drag.modifiers());
  }
  return std::make_unique<QDropEvent>(drag.position(), copy_only, drag.mimeData(), drag.buttons(),
                                      drag.modifiers());
}

}  // namespace

FileDrops::FileDrops(QObject* parent, std::function<void(const QString& path)> dropped)
    : QObject(parent), dropped_(std::move(dropped)) {}

bool FileDrops::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragLeave) {
    // Only the leaving of a drag that entered here with URLs is swallowed; a text drag's leave
    // must still reach the box.
    const bool was_ours = watched == entered_box_;
    if (was_ours) entered_box_ = nullptr;
    return was_ours;
  }
  if (!IsDragEvent(event)) return false;
  auto* drag = static_cast<QDropEvent*>(event);
  if (!drag->mimeData()->hasUrls()) return false;
  // Set before the drag is judged, so that a refused drag's leave is kept from the box too.
  if (event->type() == QEvent::DragEnter) entered_box_ = watched;
  const bool taken = AcceptFileDrop(drag);
  if (event->type() == QEvent::Drop) {
    entered_box_ = nullptr;
    if (taken) dropped_(drag->mimeData()->urls().first().toLocalFile());
  }
  return true;
}

bool TextDropAsCopy::eventFilter(QObject* watched, QEvent* event) {
  if (!IsDragEvent(event)) return false;
  auto* drag = static_cast<QDropEvent*>(event);
  if (drag->mimeData()->hasUrls()) return false;
  const QObject* source = drag->source();
  const bool from_itself = source && (source == watched || source == watched->parent());
  // The substitute sent below passes through this filter again; offering copy alone, it stops here
  // and reaches the box instead of recursing.
  if (from_itself || drag->possibleActions() == Qt::CopyAction) return false;
  if (!(drag->possibleActions() & Qt::CopyAction)) {
    drag->ignore();
    return true;
  }
  // The box answers the copy; its answer goes back to the drag as a copy.
  const std::unique_ptr<QDropEvent> offered = AsCopyOnly(*drag, event->type());
  // Cleared first, so that acceptance afterwards can only come from the box's own handling.
  offered->setAccepted(false);
  QCoreApplication::sendEvent(watched, offered.get());
  drag->setDropAction(Qt::CopyAction);
  drag->setAccepted(offered->isAccepted());
  return true;
}

}  // namespace s13pk

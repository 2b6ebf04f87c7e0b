/*
 * Judges dragged data for three drop targets and acts on the drop. The trash label and button look
 * for the program's own data::MimeData and, on a drop, have the list it came from delete its items
 * through sendToTrash(). The keyboard label instead reduces the data to one path with the accepted
 * suffix and emits a signal chosen by its role. It can also start a drag itself, with a payload
 * the trash targets refuse.
 */
#include "lb/source/gui/droptargets.h"

#include "lb/source/data/mimedata.h"
#include "lb/source/gui/basetreeview.h"
#include "lb/source/gui/lbguiresources.h"
#include "lb/source/gui/smallcontrols.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QUrl>

namespace kiv {
namespace lorb {
namespace gui {

namespace {

// The list a payload came from, when it came from one.
BaseTreeView *sourceView(const QMimeData *data) {
  // Both casts give null on a mismatch, so data from outside the program, or from a source that is
  // not a list, leads to no deletion.
  const auto *payload = qobject_cast<const data::MimeData *>(data);
  return payload ? qobject_cast<BaseTreeView *>(payload->source.data()) : nullptr;
}

void sendSourceToTrash(const QMimeData *data) {
  if (BaseTreeView *view = sourceView(data))
    view->sendToTrash();
}

} // namespace

// ----- TrashLabel

TrashLabel::TrashLabel(QWidget *parent) : QLabel(parent) {
  // Comes before the pixmaps are loaded, since a resource path that is not registered yet gives a
  // null pixmap.
  ensureLbguiResources();
  trashPixmap = QPixmap(QStringLiteral(":/images/trash.png"));
  trashHoverPixmap = QPixmap(QStringLiteral(":/images/trash2.png"));
  setPixmap(trashPixmap);
}

void TrashLabel::showHover(bool hovered) {
  m_hovered = hovered;
  setPixmap(hovered ? trashHoverPixmap : trashPixmap);
}

void TrashLabel::dragEnterEvent(QDragEnterEvent *event) {
  const auto *payload = qobject_cast<const data::MimeData *>(event->mimeData());
  if (!payload)
    return; // files from outside the program: not ours to delete
  if (payload->deletable) {
    event->accept();
    showHover(true);
  } else {
    event->ignore();
  }
}

void TrashLabel::dragLeaveEvent(QDragLeaveEvent *event) {
  event->accept();
  showHover(false);
}

void TrashLabel::dropEvent(QDropEvent *event) {
  event->accept();
  // Qt sends no leave event after a drop, so the normal picture has to be restored here as well.
  showHover(false);
  sendSourceToTrash(event->mimeData());
}

// ----- TrashButton

TrashButton::TrashButton(QWidget *parent) : QPushButton(parent) {}

void TrashButton::showButtonMessage() {
  QMessageBox::about(this, QString(), tr("If you drop item to this button, delete items."));
}

void TrashButton::dragEnterEvent(QDragEnterEvent *event) {
  // Like the trash label, a payload whose items may not be deleted is refused.
  const auto *payload = qobject_cast<const data::MimeData *>(event->mimeData());
  if (payload && !payload->deletable) {
    event->ignore();
    return;
  }
  event->accept();
  // setChecked() has no effect on a button that is not checkable. Being checkable only during a
  // drag keeps ordinary clicks from toggling the button.
  setCheckable(true);
  setChecked(true);
}

void TrashButton::dragLeaveEvent(QDragLeaveEvent *event) {
  event->accept();
  setChecked(false);
  setCheckable(false);
}

void TrashButton::dropEvent(QDropEvent *event) {
  event->accept();
  setChecked(false);
  setCheckable(false);
  sendSourceToTrash(event->mimeData());
}

// ----- KeyboardEntiretyLabel

KeyboardEntiretyLabel::KeyboardEntiretyLabel(QWidget *parent) : QLabel(parent) {}

QString KeyboardEntiretyLabel::acceptablePath(const QMimeData *data) const {
  if (!data || m_acceptedSuffix.isEmpty())
    return QString();
  QString path;
  if (const auto *payload = qobject_cast<const data::MimeData *>(data)) {
    // The program's own payload is judged by filePaths alone, without falling back to its URLs.
    // Either way, exactly one path is required.
    if (payload->filePaths.size() != 1)
      return QString();
    path = payload->filePaths.first();
  } else {
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1)
      return QString();
    path = urls.first().toLocalFile();
  }
  // The setter stored the accepted suffix in upper case, so letter case does not matter: "a.b.qpk"
  // yields ".QPK". A URL that is not a local file gives an empty path, whose bare "." does not
  // match ".QPK".
  if (QLatin1Char('.') + QFileInfo(path).suffix().toUpper() != m_acceptedSuffix)
    return QString();
  return path;
}

// Accepts whatever enters, because Qt sends move events only to a widget that took the enter
// event; dragMoveEvent() then decides by path.
void KeyboardEntiretyLabel::dragEnterEvent(QDragEnterEvent *event) { event->accept(); }

void KeyboardEntiretyLabel::dragMoveEvent(QDragMoveEvent *event) {
  if (acceptablePath(event->mimeData()).isEmpty())
    event->ignore();
  else
    event->accept();
}

void KeyboardEntiretyLabel::dragLeaveEvent(QDragLeaveEvent *event) { event->accept(); }

void KeyboardEntiretyLabel::dropEvent(QDropEvent *event) {
  event->accept();
  const QString path = acceptablePath(event->mimeData());
  if (path.isEmpty())
    return;
  // Even when another suffix is accepted for dragging, only a QPK file leads to a signal.
  if (QFileInfo(path).suffix().compare(QStringLiteral("QPK"), Qt::CaseInsensitive) != 0)
    return;
  if (m_dropRole == DropRole::Backup)
    emit backupFileDropped(path);
  else
    emit packageFileDropped(path);
}

void KeyboardEntiretyLabel::mousePressEvent(QMouseEvent *event) {
  QLabel::mousePressEvent(event);
  if (m_draggable && (event->buttons() & Qt::LeftButton))
    m_dragStartPosition = event->pos();
}

void KeyboardEntiretyLabel::mouseMoveEvent(QMouseEvent *event) {
  QLabel::mouseMoveEvent(event);
  if (!m_draggable || !(event->buttons() & Qt::LeftButton))
    return;
  // With a start distance of 10, a move by (6, 4) counts as 10 and is still a click, while (6, 5)
  // counts as 11 and starts the drag.
  if ((event->pos() - m_dragStartPosition).manhattanLength() <= QApplication::startDragDistance())
    return;
  startDrag();
}

void KeyboardEntiretyLabel::startDrag() {
  auto *payload = new data::MimeData(this);
  payload->deletable = false; // the keyboard cannot be thrown away
  auto *drag = new QDrag(this);
  // The drag now owns the payload, so releasing the drag after exec() returns frees both.
  drag->setMimeData(payload);
  drag->setPixmap(scaledPixmap(QPixmap(QStringLiteral(":/images/kbdbig.png")), 0.25));
  drag->exec(Qt::CopyAction);
  drag->deleteLater();
}

} // namespace gui
} // namespace lorb
} // namespace kiv

#pragma once
// Drop targets of the data pages: the trash label and trash button, on which
// items dragged out of a transfer list are deleted, and the picture of the
// whole keyboard, which takes a dropped package file and can itself be
// dragged onto the PC backup list.

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QString>

class QMimeData;

namespace kiv {
namespace lorb {
namespace gui {

class TrashLabel : public QLabel {
  Q_OBJECT
public:
  explicit TrashLabel(QWidget *parent = nullptr);

  // Whether the open-trash picture is shown (an acceptable drag is over it).
  bool isHovered() const { return m_hovered; }

protected:
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragLeaveEvent(QDragLeaveEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private:
  void showHover(bool hovered);

  QPixmap trashPixmap;
  QPixmap trashHoverPixmap;
  bool m_hovered = false;
};

class TrashButton : public QPushButton {
  Q_OBJECT
public:
  explicit TrashButton(QWidget *parent = nullptr);

public slots:
  void showButtonMessage();

protected:
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragLeaveEvent(QDragLeaveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
};

class KeyboardEntiretyLabel : public QLabel {
  Q_OBJECT
public:
  // What a dropped package stands for: a package to send (the start) or,
  // on the backup page, a backup to restore.
  enum class DropRole { Package, Backup };

  explicit KeyboardEntiretyLabel(QWidget *parent = nullptr);

  // packageFileDropped is emitted for a dropped package in the package
  // role, backupFileDropped in the backup role.
  void setDropRole(DropRole role) { m_dropRole = role; }
  DropRole dropRole() const { return m_dropRole; }

  // Whether the picture can be dragged (false at construction).
  void setDraggable(bool draggable) { m_draggable = draggable; }
  bool isDraggable() const { return m_draggable; }
  // The one file extension, with its dot, that a drop may carry (for
  // example ".QPK"); empty (the start) accepts no drop.
  void setAcceptedSuffix(const QString &suffix) { m_acceptedSuffix = suffix.toUpper(); }
  QString acceptedSuffix() const { return m_acceptedSuffix; }

  // The single dragged path of data when it has the accepted suffix, else
  // an empty text.
  QString acceptablePath(const QMimeData *data) const;

signals:
  void backupFileDropped(const QString &path);
  void packageFileDropped(const QString &path);

protected:
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dragLeaveEvent(QDragLeaveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  // Drags the picture (blocks until the drag ends).
  virtual void startDrag();

private:
  QPoint m_dragStartPosition;
  bool m_draggable = false;
  QString m_acceptedSuffix;
  DropRole m_dropRole = DropRole::Package;
};

} // namespace gui
} // namespace lorb
} // namespace kiv

#pragma once
// Shared pieces of the PC folder list tests: files, a drag run the way a
// user runs it (press, move, the drop delivered to the target), and a list
// of keyboard areas standing for the keyboard's side.

#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTest>

#include "lb/source/data/datacategory.h"
#include "lb/source/data/mimedata.h"
#include "lb/source/gui/basetreeview.h"

namespace transfertest {

inline bool writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QStringList names(const QStringList &paths) {
  QStringList out;
  for (const QString &p : paths)
    out << QFileInfo(p).fileName();
  return out;
}

// Sends enter, move and drop of data to the receiver at pos; whether the
// drop was accepted (false when the enter or move was refused).
inline bool dropAt(QWidget *receiver, const QPoint &pos, const QMimeData *data) {
  QDragEnterEvent enter(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  enter.setAccepted(false);
  QCoreApplication::sendEvent(receiver, &enter);
  if (!enter.isAccepted())
    return false;
  // As in a real drag, the move after an accepted enter starts accepted: a
  // target without its own move handling keeps the enter's answer.
  QDragMoveEvent move(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  move.setAccepted(true);
  QCoreApplication::sendEvent(receiver, &move);
  if (!move.isAccepted()) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(receiver, &leave);
    return false;
  }
  QDropEvent drop(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(receiver, &drop);
  return drop.isAccepted();
}

// The same, in the middle of the target's viewport.
inline bool dropOn(QAbstractScrollArea *target, const QMimeData *data) {
  QWidget *viewport = target->viewport();
  return dropAt(viewport, QPoint(viewport->width() / 2, viewport->height() / 2), data);
}

// Makes every drag of a transfer list end on target.
inline void dragOnto(QAbstractScrollArea *target) {
  kiv::lorb::gui::BaseTreeView::setDragRunner([target](QDrag *drag, Qt::DropAction action) {
    return dropOn(target, drag->mimeData()) ? action : Qt::IgnoreAction;
  });
}

// Makes every drag of a transfer list end on the receiver at pos (for
// example a row's rectangle in a list's viewport, or a label); accepted
// tells whether the last drop was taken.
inline void dragOntoAt(QWidget *receiver, const QPoint &pos, bool *accepted = nullptr) {
  kiv::lorb::gui::BaseTreeView::setDragRunner(
      [receiver, pos, accepted](QDrag *drag, Qt::DropAction action) {
        const bool taken = dropAt(receiver, pos, drag->mimeData());
        if (accepted)
          *accepted = taken;
        return taken ? action : Qt::IgnoreAction;
      });
}

// Presses the left button on the first row of the view's selection and
// moves the mouse far enough to start a drag.
inline void dragSelection(kiv::lorb::gui::BaseTreeView *view, int row) {
  const QPoint from = view->visualRect(view->model()->index(row, 0)).center();
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, from + QPoint(0, 40), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(view->viewport(), &move);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 40));
}

// One keyboard area as the area list shows it.
struct Area {
  int number;
  QString name;
  int size;
};

// Keyboard areas of one category, dragged as the keyboard's list drags
// them: their numbers, each area's row, the category.
class AreaList : public kiv::lorb::gui::RemoteTreeView {
public:
  AreaList(const kiv::lorb::data::DataCategory *shown, const QList<Area> &areas)
      : m_areas(areas) {
    category = shown;
    for (const Area &a : areas)
      itemModel()->appendRow({new QStandardItem(a.name), new QStandardItem(QString::number(a.size))});
    applyColumnSelectability(itemModel());
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    resize(300, 400);
  }
  kiv::lorb::data::MimeData *createMimeData(const QModelIndexList &indexes) override {
    auto *payload = new kiv::lorb::data::MimeData(this);
    for (int row : selectedRows(indexes)) {
      const Area &a = m_areas.at(row);
      payload->itemNumbers << a.number;
      kiv::lorb::data::AreaItem item;
      item.hasData = true;
      item.name = a.name;
      item.size = a.size;
      payload->areaItems.insert(a.number, item);
    }
    payload->category = category;
    return payload;
  }
  void handleDrop(const QModelIndex &, const QMimeData *) override {}
  void handleInternalDrop(const QModelIndex &, const QMimeData *) override {}
  void sendToTrash() override {}

private:
  QList<Area> m_areas;
};

} // namespace transfertest

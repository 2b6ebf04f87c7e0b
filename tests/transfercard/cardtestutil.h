#pragma once
// A memory card in a temporary folder for the card audio tests: the audio
// folder "MUSICDAT" with its control file and one file per entry, and the
// volume's free and total bytes as the card lists see them.

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include "lb/source/etc/fileprotection.h"
#include "lb/source/file/cardaudiocontrolfile.h"
#include "lb/source/gui/transfer/cardaudiotreeview.h"
#include "tests/audio/wavtestutil.h"

namespace cardtest {

using kiv::lorb::file::CardAudioControlFile;
using kiv::lorb::file::CardAudioEntry;
using kiv::lorb::file::CardAudioTrailer;

inline CardAudioEntry entry(const QString &name, int rateCode, qint32 size, const QString &title,
                            const QString &extension = QStringLiteral("WAV")) {
  CardAudioEntry e;
  e.name = name;
  e.extension = extension;
  e.rateCode = rateCode;
  e.dataLength = size;
  e.duration = 1;
  e.title = title;
  return e;
}

// A card root with the audio folder, the control file of the entries and,
// for each entry with withFiles, a file of a few bytes under its name.
class Card {
public:
  Card() { QDir(root.path()).mkdir(QStringLiteral("MUSICDAT")); }

  QDir rootDir() const { return QDir(root.path()); }
  QDir audio() const { return QDir(root.filePath(QStringLiteral("MUSICDAT"))); }
  QString controlPath() const { return audio().absoluteFilePath(QStringLiteral("ORNAKWAV.DIR")); }
  QString filePath(const CardAudioEntry &e) const { return audio().absoluteFilePath(e.fileName()); }

  bool write(const QList<CardAudioEntry> &entries, bool withFiles = true) {
    CardAudioControlFile file(CardAudioTrailer::init(0, 3));
    for (const CardAudioEntry &e : entries) {
      file.appendEntry(e);
      if (withFiles && !wavtest::writeFile(filePath(e), "audio of " + e.name.toLatin1()))
        return false;
    }
    return file.saveToFolder(controlPath()) == 0;
  }

  CardAudioControlFile read() const {
    CardAudioControlFile file;
    file.loadFromFolder(controlPath());
    return file;
  }

  QTemporaryDir root;
};

// Sets the volume figures the card lists read; restores the real ones when
// it goes out of scope.
class DiskSpace {
public:
  DiskSpace(quint64 freeBytes, quint64 totalBytes) { set(freeBytes, totalBytes); }
  ~DiskSpace() { kiv::lorb::gui::CardAudioTreeView::setDiskSpaceQuery(nullptr); }
  void set(quint64 freeBytes, quint64 totalBytes) {
    kiv::lorb::gui::CardAudioTreeView::setDiskSpaceQuery(
        [freeBytes, totalBytes](const QDir &) { return qMakePair(freeBytes, totalBytes); });
  }
};

} // namespace cardtest

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QTreeView>

namespace cardtest {

// Drops data on the widget (a list's viewport or a label) as a drag from
// another widget would: enter, move, drop.  Whether the drop was accepted.
inline bool dropOn(QWidget *target, const QMimeData *data, QPoint pos = QPoint(-1, -1)) {
  if (pos == QPoint(-1, -1))
    pos = target->rect().center();
  QDragEnterEvent enter(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted())
    return false;
  // As during a real drag, a move starts with the answer the enter gave.
  QDragMoveEvent move(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  move.setAccepted(true);
  QApplication::sendEvent(target, &move);
  if (!move.isAccepted())
    return false;
  QDropEvent drop(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// The texts of the first column, top to bottom.
inline QStringList listedNames(const QTreeView *view) {
  QStringList names;
  for (int r = 0; r < view->model()->rowCount(); ++r)
    names << view->model()->index(r, 0).data().toString();
  return names;
}

// Selects the rows as the user would with the control key held.
inline void selectRows(QTreeView *view, const QList<int> &rows) {
  view->selectionModel()->clearSelection();
  for (int r : rows)
    view->selectionModel()->select(view->model()->index(r, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Presses the left button on the row's first cell and pulls it away, as a
// user starts dragging the selected rows.
inline void pullRow(QTreeView *view, int row) {
  QWidget *port = view->viewport();
  const QPoint start = view->visualRect(view->model()->index(row, 0)).center();
  QMouseEvent press(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(port, &press);
  const QPoint end = start + QPoint(QApplication::startDragDistance() + 10, 0);
  QMouseEvent move(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(port, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(port, &release);
}

} // namespace cardtest

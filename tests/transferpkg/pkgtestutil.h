#pragma once
// Helpers of the package-edit tests: data files of a category written into a
// temporary folder, and the model the packages are made for.

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "tests/packages/ziptestutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QRandomGenerator>
#include <QSharedPointer>
#include <QString>

#include "lb/source/file/vdfile.h"

namespace vqxfer {

using kiv::lorb::data::DataCategory;
using kiv::lorb::data::KeyboardInfo;

inline const KeyboardInfo *useModel() {
  KeyboardInfo::current = KeyboardInfo::find(QStringLiteral("RT-9K"), 35520);
  return KeyboardInfo::current.load();
}

// The image of a data file of the category for the current model, with a
// body of bodySize pseudo-random bytes per block.
inline QByteArray dataFileImage(const DataCategory *category, int bodySize, quint32 seed) {
  QSharedPointer<kiv::lorb::file::VdFile> f = category->newFile();
  f->adoptModelVersion();
  QRandomGenerator rng(seed);
  kiv::lorb::file::BlockList blocks;
  for (int cat : category->psCategories()) {
    QByteArray body(bodySize, '\0');
    for (char &c : body)
      c = char(rng.bounded(256));
    blocks << kiv::lorb::file::Block(cat, body);
  }
  f->setBlocks(blocks);
  QByteArray out;
  f->build(out);
  return out;
}

// Writes the data file "<name><extension>" into the folder; its absolute path.
inline QString writeDataFile(const QDir &folder, const QString &name, const DataCategory *category, int bodySize,
                             quint32 seed = 1) {
  const QString path = folder.absoluteFilePath(name + category->extension());
  return vqpkg::writeFile(path, dataFileImage(category, bodySize, seed)) ? path : QString();
}

// A drag that enters the widget at pos, moves there and is dropped, as the
// pointer does it; whether the drop was taken.
inline bool dropOn(QWidget *target, const QPoint &pos, const QMimeData *data) {
  QDragEnterEvent enter(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDragMoveEvent move(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &move);
  QDropEvent drop(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// A payload of file URLs, as a file manager gives it.
inline QMimeData *fileUrls(const QStringList &paths) {
  auto *mime = new QMimeData;
  QList<QUrl> urls;
  for (const QString &p : paths)
    urls << QUrl::fromLocalFile(p);
  mime->setUrls(urls);
  return mime;
}

} // namespace vqxfer

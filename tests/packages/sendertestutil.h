#pragma once
// Valid data files and whole packages for the send tests.

#include <QByteArray>
#include <QMap>
#include <QRandomGenerator>
#include <QSharedPointer>
#include <QString>

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/file/packagefile.h"
#include "lb/source/file/vdfile.h"
#include "tests/emu/emufixture.h"
#include "tests/packages/ziptestutil.h"

namespace vqpkg {

inline QByteArray randomBytes(int size, quint32 seed) {
  QRandomGenerator rng(seed);
  QByteArray out(size, '\0');
  for (int i = 0; i < size; ++i)
    out[i] = char(rng.bounded(256));
  return out;
}

// A data file of the category for the current model; another data version
// when asked.
inline QByteArray dataFile(const kiv::lorb::data::DataCategory *category, int bodySize, quint32 seed,
                           int version = -1) {
  QSharedPointer<kiv::lorb::file::VdFile> f = category->newFile();
  f->adoptModelVersion();
  if (version >= 0)
    f->setVersion(unsigned(version));
  kiv::lorb::file::BlockList blocks;
  for (int cat : category->psCategories())
    blocks << kiv::lorb::file::Block(cat, randomBytes(bodySize, seed + quint32(cat)));
  f->setBlocks(blocks);
  QByteArray out;
  f->build(out);
  return out;
}

// The bulk blocks a data file becomes in an area.
inline QList<kiv::lorb::comm::BulkBlock> blocksOf(const kiv::lorb::data::DataCategory *category,
                                                 const QByteArray &file, int area) {
  QSharedPointer<kiv::lorb::file::VdFile> f = category->newFile();
  f->parse(file);
  return category->sendBlocks(*f, area);
}

// Writes a package: files[(key, slot)] = bytes, PC files named "<key><slot><ext>".
inline bool writePackage(const QString &path, const QString &folder, const QString &model,
                         const QMap<QPair<const kiv::lorb::data::DataCategory *, int>, QByteArray> &files) {
  kiv::lorb::file::PackageFile p({}, model);
  for (auto it = files.cbegin(); it != files.cend(); ++it) {
    const auto *c = it.key().first;
    const QString file = QDir(folder).filePath(
        QStringLiteral("%1%2%3").arg(c->categoryKey()).arg(it.key().second).arg(c->extension()));
    if (!writeFile(file, it.value()))
      return false;
    p.addItem(c->categoryKey(), it.key().second, file);
  }
  return p.save(path);
}

// The emulated keyboard with its bulk sessions, short time-outs and a
// communicator of its own; the current model is the one it reports.
inline bool connectBulkKeyboard(kiv::emu::EmuFixture &fx) {
  kiv::emu::EmuFixture::Options options;
  options.replyTimeoutMs = 300;
  options.handshakeTimeoutMs = 400;
  options.bulkSessions = true;
  fx.install(options);
  kiv::lorb::data::KeyboardInfo::current = kiv::lorb::data::KeyboardInfo::find("RT-9K", 35520);
  return fx.createCommunicator() && kiv::lorb::data::KeyboardInfo::current.load();
}

} // namespace vqpkg

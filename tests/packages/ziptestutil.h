#pragma once
// Helpers of the package tests: fixture paths and small archives written
// with minizip in the test itself.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include "lb/source/etc/zipdeviceio.h"
#include "lb/source/file/packagefile.h"

namespace vqpkg {

inline QString fixture(const QString &name) {
  return QDir(QString::fromLocal8Bit(qgetenv("VQ_FIXTURES"))).filePath(QStringLiteral("packages/") + name);
}

inline QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An archive of the given (name, bytes) members, in order.
inline bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &members) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return false;
  zipFile z = kiv::lorb::etc::zipCreateOnDevice(&f);
  bool ok = z != nullptr;
  for (const auto &m : members)
    ok = ok && kiv::lorb::file::PackageFile::addMember(z, m.first, m.second);
  return z && zipClose(z, nullptr) == ZIP_OK && ok;
}

// An archive whose only member "package.dat" holds `head`, then `unit`
// `count` times, then `tail`, written piece by piece: a declared index of
// millions of slots costs the test no memory.
inline bool writeRepeatedIndex(const QString &path, const QByteArray &head, const QByteArray &unit,
                               qint64 count, const QByteArray &tail) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return false;
  zipFile z = kiv::lorb::etc::zipCreateOnDevice(&f);
  if (!z)
    return false;
  zip_fileinfo info{};
  bool ok = zipOpenNewFileInZip(z, "package.dat", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION) == ZIP_OK;
  const auto write = [&](const QByteArray &bytes) {
    ok = ok && zipWriteInFileInZip(z, bytes.constData(), unsigned(bytes.size())) == ZIP_OK;
  };
  write(head);
  const qint64 perPiece = qMax<qint64>(1, (64 * 1024) / qMax(1, unit.size()));
  const QByteArray piece = unit.repeated(int(perPiece));
  for (qint64 done = 0; ok && done < count; done += perPiece)
    write(done + perPiece <= count ? piece : unit.repeated(int(count - done)));
  write(tail);
  ok = zipCloseFileInZip(z) == ZIP_OK && ok;
  return zipClose(z, nullptr) == ZIP_OK && ok;
}

// Every file below a folder, relative, sorted.
inline QStringList filesBelow(const QString &folder) {
  QStringList out;
  QDir dir(folder);
  for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
    if (info.isDir()) {
      for (const QString &inner : filesBelow(info.absoluteFilePath()))
        out << info.fileName() + QLatin1Char('/') + inner;
    } else {
      out << info.fileName();
    }
  }
  out.sort();
  return out;
}

} // namespace vqpkg

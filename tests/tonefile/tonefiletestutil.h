#pragma once
// Helpers shared by the tone-file tests: sample files, parameter sets and a
// plain walk over a written tone file that does not use the reader.

#include "lb/source/file/wavefileheader.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/tonefile/userwavetonegenerator.h"

#include <QFile>
#include <QSharedPointer>
#include <QtEndian>

namespace tftest {

namespace PS = kiv::lorb::sysex::PS;
using kiv::ted::data::PsDataContainer;
using kiv::ted::data::UserWaveToneGenerator;
using SetPtr = QSharedPointer<PsDataContainer>;

inline QString fixture(const QString &name) {
  return qEnvironmentVariable("VQ_FIXTURES") + QStringLiteral("/tonefile/") + name;
}

inline QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Deterministic 16-bit PCM of `bytes` bytes, differing by seed.
inline QByteArray pcm(int bytes, int seed) {
  QByteArray b(bytes, '\0');
  quint32 x = quint32(seed) * 2654435761u + 1u;
  for (int n = 0; n < bytes; ++n) {
    x = x * 1103515245u + 12345u;
    b[n] = char(x >> 16);
  }
  return b;
}

// A PCM WAV file holding exactly `data` as its sample bytes.
inline bool makeWav(const QString &path, const QByteArray &data, int channels = 1,
                    quint32 rate = 44100) {
  return writeAll(path, kiv::lorb::file::wavFileHeaderBytes(quint32(data.size()), rate, 16,
                                                            quint16(channels)) +
                            data);
}

// Interleaves two channels of 16-bit samples.
inline QByteArray interleave(const QByteArray &left, const QByteArray &right) {
  QByteArray out;
  for (int n = 0; n + 1 < left.size() && n + 1 < right.size(); n += 2)
    out.append(left.mid(n, 2)).append(right.mid(n, 2));
  return out;
}

inline SetPtr makeSet(int category, int dataNumber = 0) {
  SetPtr s(new PsDataContainer(category));
  s->unlock();
  s->dataNumber = dataNumber;
  return s;
}

inline quint32 u32(const QByteArray &b, qint64 at) {
  return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData()) + at);
}

// The parts of a tone file, found by its own header fields.
struct Layout {
  quint32 count = 0;
  QList<QPair<quint32, quint32>> entries; // category, size
  qint64 bodyOffset = 0;
  qint64 bodySize = 0;
  QList<qint64> blockOffsets; // file offsets of every entry's block
};

inline Layout layoutOf(const QByteArray &file) {
  Layout l;
  l.count = u32(file, 20);
  l.bodyOffset = 24 + 8 * qint64(l.count);
  qint64 at = l.bodyOffset;
  for (quint32 i = 0; i < l.count; ++i) {
    const quint32 cat = u32(file, 24 + 8 * i), size = u32(file, 28 + 8 * i);
    l.entries << qMakePair(cat, size);
    l.blockOffsets << at;
    at += size;
    l.bodySize += size;
  }
  return l;
}

} // namespace tftest

#pragma once
// Helpers of the delegate tests: sample files and a recording keyboard link.

#include "lb/source/file/wavefileheader.h"
#include "ted/data/container/pskeyboardlink.h"
#include "ted/data/tonefile/wavefileinfo.h"
#include "ted/data/tonefile/wavesource.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QtEndian>

#include <functional>

namespace delegatetest {

// A 16-bit PCM WAV file; sample i of channel c is (i + 1) * (c ? -3 : 7).
inline QByteArray writeWav(const QString &path, int channels, int frames, quint32 rate = 44100,
                           const QList<kiv::lorb::file::WaveLoop> &loops = {}) {
  QByteArray data;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) {
      // The cast wraps for long files: frame 49999 of channel 0 would be 350000 and is stored as
      // 22320. Tests of such files can rely on the size but not on a rising ramp.
      const qint16 v = qint16((i + 1) * (c ? -3 : 7));
      char b[2];
      qToLittleEndian<qint16>(v, reinterpret_cast<uchar *>(b));
      data.append(b, 2);
    }
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return QByteArray();
  f.write(kiv::lorb::file::wavFileHeaderWithLoops(quint32(data.size()), rate, 16,
                                                  quint16(channels), loops));
  f.write(data);
  return data;
}

// Records every write; answers reads from a function (default: no answer).
class RecordingLink : public kiv::ted::data::PsKeyboardLink {
public:
  struct Write {
    int category;
    int id;
    int value;
    int index;
    int number;
    kiv::lorb::sysex::BlockNumber blocks;
    int memoryType;
  };
  using Reader = std::function<bool(int category, int id, int index, int number,
                                    const kiv::lorb::sysex::BlockNumber &blocks, int memoryType,
                                    int *value)>;

  RecordingLink() { kiv::ted::data::setKeyboardLink(this); }
  ~RecordingLink() override { kiv::ted::data::setKeyboardLink(nullptr); }

  void writeParameters(kiv::lorb::sysex::PS::Category category, quint16 id, int value,
                       quint16 index, quint16 dataNumber,
                       const kiv::lorb::sysex::BlockNumber &blocks,
                       kiv::lorb::sysex::PS::MemType memoryType) override {
    writes.append(Write{category, id, value, index, dataNumber, blocks, memoryType});
  }
  int readParameter(kiv::lorb::sysex::PS::Category category, quint16 id, quint16 index,
                    quint16 dataNumber, const kiv::lorb::sysex::BlockNumber &blocks,
                    kiv::lorb::sysex::PS::MemType memoryType, bool *ok) override {
    ++reads;
    int value = 0;
    // Without a reader the call still counts as a read, reports failure through ok and returns 0.
    const bool answered =
        reader && reader(category, id, index, dataNumber, blocks, memoryType, &value);
    if (ok)
      *ok = answered;
    return answered ? value : 0;
  }
  // Bulk sends report 1 and leave no trace in writes, so a test cannot count them there.
  int sendPsDataSync(const QList<Record> &, const Options &) override { return 1; }
  int sendPsData(kiv::lorb::sysex::PS::Category, const QByteArray &, int,
                 kiv::lorb::sysex::PS::MemType, const Options &) override {
    return 1;
  }

  QList<Write> writesOf(int category, int id) const {
    QList<Write> out;
    for (const Write &w : writes)
      if (w.category == category && w.id == id)
        out << w;
    return out;
  }

  QList<Write> writes;
  int reads = 0;
  Reader reader;
};

// The row becomes splitSet and the column waveSplit; indices are narrowed to eight bits, so 256
// would become 0.
inline kiv::ted::data::WaveSource source(const QString &path, int waveIndex, int row = 0,
                                         int column = 0) {
  kiv::ted::data::WaveSource s;
  s.setPath(path, 0);
  s.sampleRate = kiv::ted::data::WaveFileInfo(path).sampleRate();
  s.waveIndex = quint8(waveIndex);
  s.splitSet = quint8(row);
  s.waveSplit = quint8(column);
  return s;
}

} // namespace delegatetest

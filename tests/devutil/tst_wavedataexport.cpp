// The wave-data kinds, the 64 MiB block arithmetic and the wave-data binary
// export.

#include "devutiltestutil.h"

#include "ted/data/container/heavyprocessmessenger.h"
#include "ted/data/tonefile/wavedataexport.h"
#include "ted/data/tonefile/wavedatainfo.h"
#include "tests/support/testmain.h"

#include <QBuffer>
#include <QSignalSpy>

using namespace kiv::ted::data;
namespace PS = kiv::lorb::sysex::PS;

namespace {

struct Wave {
  QString name;
  QString format;
  QByteArray data;
};

// Writes the sets and their wave-data files, runs the export and returns
// the binary; the log lines and C source are left in `log` and `source`.
struct Export {
  devtest::Settings settings;
  QString params, waves, out;
  QStringList files;
  QList<double> progress;
  Export() {
    params = settings.folder("params");
    waves = settings.folder("waves");
    out = settings.folder("out");
  }
  void add(const Wave &w) {
    QVERIFY(devtest::writeWaveParam(params, w.name, w.format));
    files << QDir(params).filePath(w.name + ".waveparam");
    if (!w.data.isNull())
      QVERIFY(devtest::writeFile(QDir(waves).filePath(WaveDataInfo::fileName(w.name, w.format)), w.data));
  }
  QByteArray run() {
    HeavyProcessMessenger messenger;
    QObject::connect(&messenger, &HeavyProcessMessenger::progressSignal,
                     [this](double f) { progress << f; });
    outputWaveData(files, waves, out, sourcePath(), logPath(), &messenger);
    return devtest::readFile(QDir(out).filePath("wavedata.bin"));
  }
  QString sourcePath() const { return settings.dir.filePath("wavedata.c"); }
  QString logPath() const { return settings.dir.filePath("wavedata.log"); }
  QString source() const { return QString::fromUtf8(devtest::readFile(sourcePath())); }
  QStringList log() const {
    return QString::fromLocal8Bit(devtest::readFile(logPath())).split('\n', Qt::SkipEmptyParts);
  }
  // (address, size) of every WAVEDATA set, from the C source's initialisers.
  QList<QPair<qint64, qint64>> sets() const {
    QList<QPair<qint64, qint64>> result;
    const QStringList lines = source().split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].contains("// info_address"))
        result.append({lines[i].trimmed().section(',', 0, 0).toLongLong(),
                       lines[i + 1].trimmed().section(',', 0, 0).toLongLong()});
    return result;
  }
};

QByteArray swapped(const QByteArray &in) {
  QByteArray out;
  for (int i = 0; i + 1 < in.size(); i += 2)
    out.append(in[i + 1]).append(in[i]);
  return out;
}

QByteArray bitsExchanged(const QByteArray &in) {
  QByteArray out;
  for (int i = 0; i + 1 < in.size(); i += 2) {
    const uchar a = uchar(in[i]), b = uchar(in[i + 1]);
    out.append(char((a & 0xFE) | (b & 1))).append(char((b & 0xFE) | (a & 1)));
  }
  return out;
}

} // namespace

class TestWaveDataExport : public QObject {
  Q_OBJECT

private slots:
  void losslessPad_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("fill");
    QTest::newRow("1000") << 1000 << 24;
    QTest::newRow("1024") << 1024 << 0;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("513") << 513 << 511;
  }
  void losslessPad() {
    QFETCH(int, position);
    QFETCH(int, fill);
    for (const char *format : {"Lossless", "EDPCM", "Store"}) {
      QBuffer buffer;
      buffer.open(QIODevice::WriteOnly);
      buffer.write(QByteArray(position, 'x'));
      const int expected = QString(format) == "Lossless" ? fill : 0;
      QCOMPARE(WaveDataInfo::forFormat(format).pad(&buffer), qint64(expected));
      QCOMPARE(buffer.data().size(), position + expected);
      QCOMPARE(buffer.data().mid(position), QByteArray(expected, char(0xFF)));
    }
  }

  // The kind (suffix) and the transform are chosen separately, both by
  // case-sensitive tests, "EDPCM" first; a trailing odd byte is dropped.
  void kindsAndTransforms_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("transform");
    QTest::newRow("EDPCM") << "EDPCM" << "_e" << "bits";
    QTest::newRow("PCM") << "PCM" << "" << "swap";
    QTest::newRow("Store") << "Store" << "" << "none";
    QTest::newRow("edpcm") << "edpcm" << "" << "none";
    QTest::newRow("Lossless") << "Lossless" << "_l" << "none";
    QTest::newRow("Lossless PCM") << "Lossless PCM" << "_l" << "swap";
  }
  void kindsAndTransforms() {
    QFETCH(QString, format);
    QFETCH(QString, suffix);
    QFETCH(QString, transform);
    QCOMPARE(WaveDataInfo::forFormat(format).suffix(), suffix);
    QCOMPARE(WaveDataInfo::fileName("Piano_C4", format), "Piano_C4" + suffix + ".wavedata");
    const QByteArray data = devtest::bytes(101, 3); // odd length
    const QByteArray even = data.left(100);
    const QByteArray expected = transform == "bits" ? bitsExchanged(even)
                                : transform == "swap" ? swapped(even)
                                                      : data;
    QCOMPARE(convertWaveBytes(data, format, OddByte::Drop), expected);
  }

  void blockArithmetic() {
    devtest::Settings s;
    s.set("WaveDataOffsetAdr", "3FFFC00"); // 1 KiB below the first boundary
    QCOMPARE(waveDataOffset(), 0x3FFFC00u);
    QCOMPARE(waveDataOffsetBlock(), 0u);
    QCOMPARE(waveBlockOf(WaveBlockSize * 3 + 5), 3);
    QVERIFY(isInSameWaveBlock(0, 1023));
    QVERIFY(!isInSameWaveBlock(0, 1024));
    QCOMPARE(nextWaveBlockPosition(0), qint64(1024));
    QCOMPARE(nextWaveBlockPosition(1024), qint64(1024) + WaveBlockSize);
    s.set("WaveDataOffsetAdr", "not hex");
    QCOMPARE(waveDataOffset(), 0u);
  }

  // A wave that would end exactly on a block boundary moves into the next
  // block, 8 bytes past its start (512 for lossless data, whose own
  // alignment is then already met); one byte less stays.
  void blockBoundary_data() {
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("address");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("ends on the boundary") << "3FFFC18" << "Store" << 1000 << 1008
                                          << QStringList{"W\tbyBank\t1008"};
    QTest::newRow("ends one before") << "3FFFC18" << "Store" << 999 << 0 << QStringList();
    QTest::newRow("lossless") << "3FFFC00" << "Lossless" << 1024 << 1536
                              << QStringList{"W\tbyBank\t1536"};
  }
  void blockBoundary() {
    QFETCH(QString, offset);
    QFETCH(QString, format);
    QFETCH(int, size);
    QFETCH(int, address);
    QFETCH(QStringList, log);
    Export e;
    e.settings.set("WaveDataOffsetAdr", offset);
    const QByteArray data = devtest::bytes(size, 1);
    e.add({"W", format, data});
    const QByteArray bin = e.run();
    QCOMPARE(bin.size(), address + size);
    QCOMPARE(bin.left(address), QByteArray(address, char(0xFF)));
    QCOMPARE(bin.mid(address), data);
    QCOMPARE(e.sets(), (QList<QPair<qint64, qint64>>{{address, size}}));
    QCOMPARE(e.log(), log);
  }

  // The block check covers the alignment fill: a lossless wave that fits
  // before the boundary only without its fill moves into the next block.
  // Placed at 0x3FFFCE0, a 24-byte wave leaves the next at 0x3FFFCF8; its
  // 488-byte fill would start a 600-byte wave at 0x3FFFEE0, ending past
  // 0x4000000.  A set named NA gets no fill and stays.
  void paddedWaveStaysInItsBlock_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("address");
    QTest::addColumn<QStringList>("log");
    // Block fill to 0x4000000 + 512 (file position 1312), then the lossless
    // alignment to position 1536 (address 0x40002E0).
    QTest::newRow("lossless") << "L" << qint64(1536) << QStringList{"L\tbyBank\t1288", "L\tbyLossless\t224"};
    QTest::newRow("NA") << "NA" << qint64(24) << QStringList();
  }
  void paddedWaveStaysInItsBlock() {
    QFETCH(QString, name);
    QFETCH(qint64, address);
    QFETCH(QStringList, log);
    Export e;
    e.settings.set("WaveDataOffsetAdr", "3FFFCE0");
    const QByteArray store = devtest::bytes(24, 1), lossless = devtest::bytes(600, 2);
    e.add({"S", "Store", store});
    e.add({name, "Lossless", lossless});
    const QByteArray bin = e.run();
    QCOMPARE(e.sets(), (QList<QPair<qint64, qint64>>{{0, 24}, {address, 600}}));
    QCOMPARE(e.log(), log);
    QCOMPARE(bin.size(), address + 600);
    QCOMPARE(bin.mid(int(address)), lossless);
    const qint64 start = 0x3FFFCE0 + address;
    QCOMPARE(waveBlockOf(start), waveBlockOf(start + 600 - 1));
  }

  // Waves back to back, lossless ones aligned to 512 bytes (not a set named
  // NA), each transformed, the WAVEDATA sets recording where they begin.
  void layoutOfSeveralWaves() {
    Export e;
    const QByteArray a = devtest::bytes(1000, 1), b = devtest::bytes(300, 2), c = devtest::bytes(10, 3),
                     d = devtest::bytes(6, 4);
    e.add({"A", "PCM", a});
    e.add({"B", "Lossless", b});
    e.add({"NA", "Lossless", c});
    e.add({"D", "EDPCM", d});
    e.add({"Gone", "Store", QByteArray()}); // no wave-data file: size 0
    const QByteArray bin = e.run();
    QByteArray expected = swapped(a) + QByteArray(24, char(0xFF)) + b + c + bitsExchanged(d);
    QCOMPARE(bin, expected);
    QCOMPARE(e.sets(), (QList<QPair<qint64, qint64>>{{0, 1000}, {1024, 300}, {1324, 10}, {1334, 6}, {1340, 0}}));
    QCOMPARE(e.log(), QStringList{"B\tbyLossless\t24"});
    QCOMPARE(e.progress, (QList<double>{0.0, 0.2, 0.4, 0.6, 0.8, 1.0}));
  }

  void emptyList() {
    Export e;
    QVERIFY(e.run().isEmpty());
    QVERIFY(QFile::exists(QDir(e.out).filePath("wavedata.bin")));
    QVERIFY(e.log().isEmpty());
    QVERIFY(QFile::exists(e.logPath()));
    QVERIFY(e.sets().isEmpty());
    QVERIFY(e.source().contains("WaveData"));
    QCOMPARE(e.progress, QList<double>{1.0});
  }

  void failures() {
    Export e;
    e.add({"A", "Store", devtest::bytes(8, 1)});
    bool thrown = false;
    try {
      outputWaveData(e.files, e.waves, e.settings.dir.filePath("no/such/folder"), e.sourcePath(),
                     e.logPath(), nullptr);
    } catch (int code) {
      thrown = code == WaveDataBinUnwritable;
    }
    QVERIFY(thrown);
    thrown = false;
    try {
      outputWaveData(e.files, e.waves, e.out, e.sourcePath(), e.settings.dir.filePath("no/such/log"), nullptr);
    } catch (int code) {
      thrown = code == WaveDataLogUnwritable;
    }
    QVERIFY(thrown);
    QVERIFY(!QFile::exists(e.sourcePath()));
  }
};

VQ_TEST_MAIN_CORE(TestWaveDataExport)
#include "tst_wavedataexport.moc"

// The timbre delegates' side of tone files: which path a write goes to,
// what the written TONE set names, the memory a placement needs, and the
// wave export of a tone file being read.

#include "tests/support/processumask.h"
#include "tests/support/testmain.h"

#include "delegatetestutil.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/delegates/drumeditdelegate.h"
#include "ted/data/delegates/melodyeditdelegate.h"
#include "ted/data/delegates/stereomelodyeditdelegate.h"
#include "ted/data/delegates/tessellayereditdelegate.h"
#include "ted/data/delegates/toneeditdelegate.h"
#include "ted/data/tonefile/userwavetonewriters.h"
#include "ted/data/tonefile/wavecipher.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

using namespace kiv::ted::data;
namespace PS = kiv::lorb::sysex::PS;
using BN = kiv::lorb::sysex::BlockNumber;

namespace {

std::unique_ptr<TimbreEditDelegate> delegateOf(int kind) {
  switch (kind) {
  case 0:
    return std::make_unique<MelodyEditDelegate>(std::make_shared<UserWaveQtnGenerator>());
  case 1:
    return std::make_unique<DrumEditDelegate>(std::make_shared<UserWaveQdrGenerator>());
  case 2:
    return std::make_unique<TesselLayerEditDelegate>(std::make_shared<UserWaveQltGenerator>());
  default:
    return std::make_unique<StereoMelodyEditDelegate>(
        std::make_shared<UserWaveStereoQtnGenerator>());
  }
}

QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint32 u32(const QByteArray &b, int at) {
  return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData()) + at);
}

// A melody delegate whose wave export fails after writing its files, as a
// full disk would make it.
class FailingExportDelegate : public MelodyEditDelegate {
public:
  FailingExportDelegate() : MelodyEditDelegate(std::make_shared<UserWaveQtnGenerator>()) {}
  bool fail = false;
  void exportWaves(const FileEntryList &entries) override {
    MelodyEditDelegate::exportWaves(entries);
    if (fail)
      throw WaveExportFailed(QStringLiteral("full"));
  }
};

} // namespace

class TestDelegateToneFiles : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  QString m_mono;   // 100 frames, one channel: 200 PCM bytes
  QString m_stereo; // 50 frames, two channels: 100 PCM bytes per channel

private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    WaveCipherKey::setCurrent(WaveCipherKey::builtIn());
    m_mono = m_dir.filePath("Mono_001.wav");
    m_stereo = m_dir.filePath("Stereo.wav");
    QVERIFY(!delegatetest::writeWav(m_mono, 1, 100).isEmpty());
    QVERIFY(!delegatetest::writeWav(m_stereo, 2, 50).isEmpty());
  }

  // The page learns the path a write really goes to before writing, asks
  // the replace question about it, and writes exactly there.
  void toneFilePathIsKnownBeforeWriting_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("melody, dotted name") << 0 << "My.Tone.qtn" << "My.qtn";
    QTest::newRow("melody, other suffix") << 0 << "My Tone.wav" << "My Tone.qtn";
    QTest::newRow("melody, no suffix") << 0 << "Plain" << "Plain.qtn";
    QTest::newRow("drum") << 1 << "Bright.Lead.aif" << "Bright.qdr";
    QTest::newRow("tessel layer") << 2 << "Pad.qlt" << "Pad.qlt";
  }
  void toneFilePathIsKnownBeforeWriting() {
    QFETCH(int, kind);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QDir dir(m_dir.filePath(QStringLiteral("paths%1").arg(QTest::currentDataTag())));
    QVERIFY(dir.mkpath("."));
    // An unrelated file of the name the write goes to: the page must be able
    // to ask about it before it is replaced.
    QFile other(dir.filePath(written));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("someone else's tone");
    other.close();

    ToneEditDelegate ted;
    ted.setTimbreKind(kind);
    const QString target = ted.toneFilePathFor(dir.filePath(chosen));
    QCOMPARE(target, dir.filePath(written));
    QVERIFY(QFileInfo::exists(target)); // the page asks before replacing it
    QCOMPARE(ted.toneFilePathFor(target), target); // given back, unchanged
    ted.setWaveSources({delegatetest::source(m_mono, 0)});
    QCOMPARE(ted.writeToneFile(target), 0);
    QCOMPARE(ted.writtenToneFilePath(), target);
    QVERIFY(readAll(target) != "someone else's tone");
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files, QStringList{written});
    QCOMPARE(ToneEditDelegate().toneFilePathFor(target), QString()); // no timbre delegate yet
  }

  // The written TONE set names the tone's own timbre for key-on and key-off
  // alike; drum and Tessel Layer files named a set they do not have.
  void keyOffTimbreIsTheTonesOwn_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("timbreCategory");
    QTest::newRow("drum") << 1 << int(PS::DRUM);
    QTest::newRow("tessel layer") << 2 << int(PS::LAYERTONE);
  }
  void keyOffTimbreIsTheTonesOwn() {
    QFETCH(int, kind);
    QFETCH(int, timbreCategory);
    auto d = delegateOf(kind);
    d->setWaveSources({delegatetest::source(m_mono, 0)});
    const QString path = m_dir.filePath(QStringLiteral("KeyOff%1").arg(kind));
    QCOMPARE(d->writeToneFile(path), 0);
    const QByteArray file = readAll(d->writtenToneFilePath());
    const int entries = int(u32(file, 20));
    QCOMPARE(u32(file, 24), quint32(PS::TONE)); // the TONE image comes first
    PsDataContainer tone(PS::TONE);
    tone.unlock();
    replaceFromImage(&tone, file.mid(24 + 8 * entries, psStructSize(PS::TONE)));
    const int own = TimbreEditDelegate::firstUserNumber(timbreCategory);
    QCOMPARE(tone.intValue(psid::ToneKeyOnTimbreNum, BN(), 0), own);
    QCOMPARE(tone.intValue(psid::ToneKeyOffTimbreNum, BN(), 0), own);
  }

  // A stereo melody needs a left and a right row per displayed row, and
  // both channels of a two-channel file: the estimate counts the sets and
  // waves the delegate really builds from the same placement.
  void stereoMemoryCountsBothHalves_data() {
    QTest::addColumn<QStringList>("files"); // one displayed sample per row
    QTest::addColumn<int>("waveBytes");
    QTest::newRow("one two-channel file") << QStringList{m_stereo} << 2 * 100;
    QTest::newRow("one one-channel file") << QStringList{m_mono} << 200;
    QTest::newRow("both, in two rows") << QStringList{m_stereo, m_mono} << 2 * 100 + 200;
  }
  void stereoMemoryCountsBothHalves() {
    QFETCH(QStringList, files);
    QFETCH(int, waveBytes);
    StereoMelodyEditDelegate d(std::make_shared<UserWaveStereoQtnGenerator>());
    std::vector<WaveSource> placed;
    for (int row = 0; row < files.size(); ++row)
      placed.push_back(delegatetest::source(files.at(row), row, row));
    const int estimate = d.requiredMemorySize(placed);
    d.setWaveSources(placed);
    const int splits = d.sets(PS::SPLIT).size();
    const int waves = d.sets(PS::WAVEPARAM).size();
    QCOMPARE(splits, 2 * files.size());
    QCOMPARE(estimate, 416 + 70 + 546 * splits + (180 + 8) * waves + waveBytes);
  }

  // Exported wave names are cut by their encoded length: a long name of
  // multi-byte characters still gives a file that opens, and every source
  // points at a file that exists.
  void longMultiByteNameExports() {
    const QString name = QString(84, QChar(0x20AC)); // 84 x "€", 252 bytes in UTF-8
    MelodyEditDelegate writer(std::make_shared<UserWaveQtnGenerator>());
    WaveSource s = delegatetest::source(m_mono, 0);
    s.displayName = name;
    writer.setWaveSources({s});
    QCOMPARE(writer.writeToneFile(m_dir.filePath("Euro")), 0);

    MelodyEditDelegate reader(std::make_shared<UserWaveQtnGenerator>());
    QCOMPARE(reader.loadToneFile(writer.writtenToneFilePath()), 0);
    QCOMPARE(int(reader.storedSources().size()), 1);
    const WaveSource &loaded = reader.storedSources().front();
    QCOMPARE(loaded.name(), name);
    QVERIFY2(QFileInfo(loaded.path()).isFile(), qPrintable(loaded.path()));
    QVERIFY(QFile::encodeName(QFileInfo(loaded.path()).fileName()).size() <= 255);
    QCOMPARE(WaveFileInfo(loaded.path()).readPcm(2), WaveFileInfo(m_mono).readPcm(2));
    reader.removeWorkFolder();
  }

  void safeFileStemCutsByBytes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stem");
    QTest::newRow("ascii within") << QString(200, 'a') << QString(200, 'a');
    QTest::newRow("ascii over") << QString(250, 'a') << QString(200, 'a');
    QTest::newRow("three-byte characters") << QString(84, QChar(0x20AC)) << QString(66, QChar(0x20AC));
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // four bytes, two UTF-16 units
    QTest::newRow("never inside a surrogate pair") << clef.repeated(60) << clef.repeated(50);
  }
  void safeFileStemCutsByBytes() {
    QFETCH(QString, name);
    QFETCH(QString, stem);
    QCOMPARE(TimbreEditDelegate::safeFileStem(name), stem);
  }

  // A wave that cannot be exported fails the load (code 2) and leaves the
  // old tone, its sources and their exported files as they were.
  void failedExportKeepsTheTone() {
    MelodyEditDelegate writer(std::make_shared<UserWaveQtnGenerator>());
    writer.setWaveSources({delegatetest::source(m_mono, 0)});
    QCOMPARE(writer.writeToneFile(m_dir.filePath("First")), 0);
    const QString first = writer.writtenToneFilePath();
    writer.setWaveSources({delegatetest::source(m_stereo, 0), delegatetest::source(m_mono, 1, 1)});
    QCOMPARE(writer.writeToneFile(m_dir.filePath("Second")), 0);
    const QString second = writer.writtenToneFilePath();

    FailingExportDelegate d;
    QCOMPARE(d.loadToneFile(first), 0);
    const std::vector<WaveSource> before = d.storedSources();
    const QStringList exported = d.exportedWaveFiles();
    const int splits = d.sets(PS::SPLIT).size();
    QCOMPARE(int(before.size()), 1);
    const QByteArray samples = readAll(before.front().path());
    QVERIFY(!samples.isEmpty());

    d.fail = true;
    QCOMPARE(d.loadToneFile(second), 2);
    QCOMPARE(int(d.storedSources().size()), 1);
    QVERIFY(d.storedSources().front() == before.front());
    QCOMPARE(d.storedSources().front().path(), before.front().path());
    QCOMPARE(readAll(before.front().path()), samples);
    QCOMPARE(d.exportedWaveFiles(), exported);
    QCOMPARE(d.sets(PS::SPLIT).size(), splits);
    QCOMPARE(QDir(QFileInfo(before.front().path()).path()).entryList(QDir::Files).size(), 1);

    // writeWaveFile itself reports a file it cannot write.
    auto nowhere = QSharedPointer<QFile>::create(m_dir.filePath("no/such/folder/x.wav"));
    QVERIFY_EXCEPTION_THROWN(d.writeWaveFile("pcm", before.front(), nowhere), WaveExportFailed);
    d.removeWorkFolder();
  }

  // The waves a tone file's reading exports into the work folder are no
  // more open than the tone file (the usual mode of a new file less every
  // bit the tone lacks), and the folder is the user's alone, also where an
  // earlier version left it open to others: every kind's export.
  void exportedWavesAreNoMoreOpenThanTheTone_data() {
    QTest::addColumn<int>("kind"); // 0 melody, 1 drum, 2 Tessel Layer, 3 stereo melody
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("mask");
    const char *const kinds[] = {"melody", "drum", "tessel layer", "stereo melody"};
    for (int kind = 0; kind < 4; ++kind)
      for (const int mask : {022, 077})
        for (const int mode : {0600, 0640, 0644, 0664, 0755})
          QTest::addRow("%s, %s, umask %s", kinds[kind], qPrintable(vqtest::octal(mode)),
                        qPrintable(vqtest::octal(mask)))
              << kind << mode << mask;
  }
  void exportedWavesAreNoMoreOpenThanTheTone() {
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(int, mask);
    auto writer = delegateOf(kind);
    writer->setWaveSources({delegatetest::source(kind == 3 ? m_stereo : m_mono, 0)});
    QCOMPARE(writer->writeToneFile(m_dir.filePath(QStringLiteral("Private %1").arg(kind))), 0);
    const QString tone = writer->writtenToneFilePath();
    QVERIFY(vqtest::setPermissionBits(tone, mode));
    const QString work = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                             .filePath(TimbreEditDelegate::workFolderName());
    QVERIFY(QDir().mkpath(work));
    QVERIFY(vqtest::setPermissionBits(work, 0755));

    auto reader = delegateOf(kind);
    {
      const vqtest::ProcessUmask masked{mode_t(mask)};
      QCOMPARE(reader->loadToneFile(tone), 0);
    }
    QCOMPARE(vqtest::octal(vqtest::permissionBits(work)), vqtest::octal(0700));
    const QStringList exported = reader->exportedWaveFiles();
    QVERIFY(!exported.isEmpty());
    for (const QString &wave : exported) {
      QCOMPARE(QFileInfo(wave).absolutePath(), work);
      QCOMPARE(vqtest::octal(vqtest::permissionBits(wave)), vqtest::octal(0666 & ~mask & mode));
    }
    QCOMPARE(vqtest::permissionBits(tone), mode);
    reader->removeWorkFolder();
  }

  // A wave whose WAVEPARAM set holds a rate of 0 cannot be exported as a
  // WAV file any reader takes: the load fails and the tone stays.
  void rateZeroFailsTheLoad() {
    MelodyEditDelegate writer(std::make_shared<UserWaveQtnGenerator>());
    writer.setWaveSources({delegatetest::source(m_mono, 0)});
    writer.sets(PS::WAVEPARAM).first()->setIntValue(0, psid::WaveParamSamplingRate, BN(), 0, false);
    QCOMPARE(writer.writeToneFile(m_dir.filePath("NoRate")), 0);

    MelodyEditDelegate d(std::make_shared<UserWaveQtnGenerator>());
    d.setWaveSources({delegatetest::source(m_stereo, 0, 2, 5)});
    const std::vector<WaveSource> before = d.storedSources();
    QCOMPARE(d.loadToneFile(writer.writtenToneFilePath()), 2);
    QCOMPARE(int(d.storedSources().size()), int(before.size()));
    QVERIFY(d.storedSources().front() == before.front());
    QCOMPARE(d.storedSources().front().path(), m_stereo);
  }
};

VQ_TEST_MAIN_CORE(TestDelegateToneFiles)
#include "tst_delegatetonefiles.moc"

// Every road that writes a file made from other files makes it no more open
// than the files it came from: what the usual mode of a new file lets group
// and others do, less what a source does not let them do; the owner always
// reads and writes it.  A private MIDI file gives a private phrase, a
// private archive private members, private samples a private conversion or
// tone; a read-only source gives a file that can be made again.  (Copies take the source's bits less the umask's: see
// tst_checkedwriter; the folder lists, the package view and the card have
// their own road tables: tst_copypermissions, tst_cardaudiocopy.)

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "lb/source/audio/samplingformatconverter.h"
#include "lb/source/comm/filecopycommand.h"
#include "lb/source/comm/phraseconvertcommand.h"
#include "lb/source/etc/phraseconverter.h"
#include "lb/source/etc/zipdeviceio.h"
#include "lb/source/etc/ziphandler.h"
#include "lb/source/file/packagefile.h"
#include "lb/source/file/fileutilities.h"
#include "ted/data/delegates/timbreeditdelegate.h"
#include "ted/data/delegates/toneeditdelegate.h"
#include "ted/data/tonefile/wavecipher.h"
#include "tests/delegates/delegatetestutil.h"
#include "tests/support/processumask.h"
#include "tests/support/testmain.h"

#include <functional>

namespace {

bool writePlain(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

QByteArray le16(int v) { return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF); }
QByteArray le32(quint32 v) { return le16(int(v & 0xFFFF)) + le16(int(v >> 16)); }
QByteArray be16(int v) { return QByteArray(1, char((v >> 8) & 0xFF)) + char(v & 0xFF); }
QByteArray be32(quint32 v) { return be16(int(v >> 16)) + be16(int(v & 0xFFFF)); }

// A 16-bit stereo WAV file of `frames` frames of a ramp.
QByteArray stereoWav(quint32 rate, int frames) {
  QByteArray data;
  for (int i = 0; i < 2 * frames; ++i)
    data += le16((i * 97) % 20000 - 10000);
  return "RIFF" + le32(quint32(36 + data.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(2) +
         le32(rate) + le32(rate * 4) + le16(4) + le16(16) + "data" + le32(quint32(data.size())) + data;
}

// A format-0 Standard MIDI File of `notes` quarter notes on channel 1.
QByteArray song(int notes) {
  QByteArray track;
  for (int i = 0; i < notes; ++i) {
    track += QByteArray::fromHex("00903C64");
    track += QByteArray::fromHex("8360803C40");
  }
  track += QByteArray::fromHex("00FF2F00");
  return "MThd" + be32(6) + be16(0) + be16(1) + be16(480) + "MTrk" + be32(quint32(track.size())) + track;
}

// Gives the exported-wave writer of the tone delegates to the test.
struct WaveExport : kiv::ted::data::TimbreEditDelegate {
  using kiv::ted::data::TimbreEditDelegate::writeExportedWave;
};

QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bits a file made from sources of these bits gets under this umask:
// the owner reads and writes it; group and others keep what the umask
// leaves of 0666 and the sources allow them.
int madeBits(int sources, int mask) { return 0600 | (0666 & ~mask & sources & 0077); }

} // namespace

class TestMadeFrom : public QObject {
  Q_OBJECT

  QTemporaryDir m_fixtures;
  QString m_song;    // a MIDI file
  QByteArray m_wav;  // a WAV file's bytes
  QString m_archive; // an archive holding "m.bin"

private slots:
  void initTestCase() {
    QVERIFY(m_fixtures.isValid());
    kiv::ted::data::WaveCipherKey::setCurrent(kiv::ted::data::WaveCipherKey::builtIn());
    m_song = m_fixtures.filePath("song.mid");
    QVERIFY(writePlain(m_song, song(8)));
    m_wav = stereoWav(22050, 500);
    m_archive = m_fixtures.filePath("a.zip");
    QFile f(m_archive);
    QVERIFY(f.open(QIODevice::WriteOnly));
    zipFile z = kiv::lorb::etc::zipCreateOnDevice(&f);
    QVERIFY(z);
    QVERIFY(kiv::lorb::file::PackageFile::addMember(z, "m.bin", QByteArray(600, 'm')));
    QCOMPARE(zipClose(z, nullptr), ZIP_OK);
  }

  // Every road that makes a file from other files: the made file's group
  // and others may do no more than every source lets them, and its owner
  // reads and writes it, also where the sources are read-only (a disc, a
  // read-only share, an archive that kept the bits).  Made again over
  // itself (the same road run twice), it is written and keeps its bits.
  void madeFileNoMoreOpenThanItsSource_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("mask");
    const QStringList roads{
        "package archive holding a file",  // PackageFile::save
        "archive member",                  // ZipHandler::extractEntry
        "every archive member",            // ZipHandler::extractAll
        "phrase converter",                // PhraseConverter::convert
        "phrase conversion command",       // PhraseConvertCommand: the stored phrase
        "sample-rate conversion",          // SamplingFormatConverter::convert
        "file copy step",                  // FileCopyCommand::copyFile, not a copy of the user's file
        "wave exported from a tone",       // TimbreEditDelegate::writeExportedWave
        "tone made of four samples",       // ToneEditDelegate::writeToneFile: Convert and Save
        "work folder copy",                // copyToWorkFolder
    };
    for (const QString &road : roads)
      for (const int mask : {022, 077})
        for (const int mode : {0600, 0640, 0644, 0755, 0444, 0440, 0400, 0555})
          QTest::addRow("%s, %s, umask %s", qPrintable(road), qPrintable(vqtest::octal(mode)),
                        qPrintable(vqtest::octal(mask)))
              << road << mode << mask;
  }
  void madeFileNoMoreOpenThanItsSource() {
    QFETCH(QString, road);
    QFETCH(int, mode);
    QFETCH(int, mask);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto path = [&](const char *name) { return dir.filePath(QLatin1String(name)); };
    QStringList sources; // the files the road makes its file from
    QString made;        // the file it makes
    QString again;       // the file the road makes when run once more
    std::function<bool()> write;
    // The same sources and parameters, a second time.
    const auto copySource = [&](const QString &from, const char *name) {
      sources << path(name);
      return QFile::copy(from, sources.last());
    };

    if (road == "package archive holding a file") {
      sources << path("Drums.QDR");
      made = path("p.QPK");
      QVERIFY(writePlain(sources.first(), QByteArray(600, 'd')));
      write = [&] {
        kiv::lorb::file::PackageFile p({{"DRUM", 3}}, "RT-9K");
        p.addItem("DRUM", 0, sources.first());
        return p.save(made);
      };
    } else if (road.endsWith("archive member")) {
      QVERIFY(copySource(m_archive, "a.zip"));
      if (road == "archive member") {
        made = path("member.bin");
        write = [&] { return kiv::lorb::etc::ZipHandler::extractEntry(sources.first(), "m.bin", made) == 0; };
      } else {
        QVERIFY(QDir(dir.path()).mkdir("out"));
        made = path("out/m.bin");
        write = [&] { return kiv::lorb::etc::ZipHandler::extractAll(sources.first(), path("out")) == 0; };
      }
    } else if (road.startsWith("phrase")) {
      QVERIFY(copySource(m_song, "in.mid"));
      kiv::lorb::etc::PhraseConvertSettings s;
      s.channel = 0;
      if (road == "phrase converter") {
        made = path("out.phrase");
        write = [&, s] { return kiv::lorb::etc::PhraseConverter().convert(s, sources.first(), made) == 0; };
      } else {
        // The command never replaces a phrase: the second one is stored
        // under the next free name.
        made = path("Song.QPH");
        again = path("Song(2).QPH");
        write = [&, s] {
          kiv::lorb::comm::PhraseConvertCommand c;
          c.setMidiFilePath(sources.first());
          c.setDestinationPath(made);
          c.setSettings(s);
          c.execute();
          return !c.storedPath().isEmpty() && c.errorCode() == 0;
        };
      }
    } else if (road == "sample-rate conversion") {
      sources << path("in.wav");
      made = path("out.wav");
      QVERIFY(writePlain(sources.first(), m_wav));
      write = [&] {
        return kiv::lorb::audio::SamplingFormatConverter().convert(sources.first(), made, 8, 44100) == 0;
      };
    } else if (road == "file copy step") {
      sources << path("step.bin");
      made = path("copy.bin");
      QVERIFY(writePlain(sources.first(), QByteArray(600, 's')));
      write = [&] {
        kiv::lorb::comm::FileCopyCommand copy(sources.first(), "copy", ".bin", QDir(dir.path()),
                                              kiv::lorb::comm::FileCopyCommand::WholeFile);
        return copy.copyFile(sources.first(), made, kiv::lorb::comm::FileCopyCommand::WholeFile) == 0;
      };
    } else if (road == "wave exported from a tone") {
      sources << path("Tone.qtn");
      made = path("Tone_001.wav");
      QVERIFY(writePlain(sources.first(), QByteArray(600, 't')));
      write = [&] {
        QFile file(made);
        try {
          WaveExport::writeExportedWave(file, QByteArray(44, 'h'), QByteArray(400, 'w'), sources.first());
        } catch (const kiv::ted::data::WaveExportFailed &) {
          return false;
        }
        return true;
      };
    } else if (road == "tone made of four samples") {
      for (int i = 0; i < 4; ++i) {
        sources << dir.filePath(QStringLiteral("Sample%1.wav").arg(i));
        QVERIFY(!delegatetest::writeWav(sources.last(), 1, 100 + i).isEmpty());
      }
      made = path("Tone.qtn");
      write = [&] {
        std::vector<kiv::ted::data::WaveSource> placed;
        for (int i = 0; i < sources.size(); ++i)
          placed.push_back(delegatetest::source(sources.at(i), i, 0, i));
        kiv::ted::data::ToneEditDelegate ted;
        ted.setTimbreKind(0);
        ted.setWaveSources(placed);
        return ted.writeToneFile(path("Tone")) == 0 && ted.writtenToneFilePath() == made;
      };
    } else if (road == "work folder copy") {
      // The copy never replaces a file of its name in the work folder.
      kiv::lorb::file::removeWorkFolder();
      sources << path("in.wav");
      QVERIFY(writePlain(sources.first(), m_wav));
      made = kiv::lorb::file::workFolderPath().absoluteFilePath("in.wav");
      write = [&] { return kiv::lorb::file::copyToWorkFolder(QDir(dir.path()), "in.wav") == made; };
    } else {
      QFAIL("unknown road");
    }
    const auto cleanUp = qScopeGuard([&] {
      if (road == "work folder copy")
        kiv::lorb::file::removeWorkFolder();
    });

    for (const QString &source : sources)
      QVERIFY(vqtest::setPermissionBits(source, mode));
    const QString expected = vqtest::octal(madeBits(mode, mask));
    {
      const vqtest::ProcessUmask masked{mode_t(mask)};
      QVERIFY(write());
    }
    QVERIFY2(QFileInfo(made).isFile(), qPrintable(made));
    QCOMPARE(vqtest::octal(vqtest::permissionBits(made)), expected);
    const QByteArray first = readAll(made);

    // The same road once more, over its own result.
    {
      const vqtest::ProcessUmask masked{mode_t(mask)};
      if (road == "work folder copy")
        QVERIFY(!write());
      else
        QVERIFY(write());
    }
    QCOMPARE(vqtest::octal(vqtest::permissionBits(made)), expected);
    QCOMPARE(readAll(made), first);
    if (!again.isEmpty())
      QCOMPARE(vqtest::octal(vqtest::permissionBits(again)), expected);
    for (const QString &source : sources)
      QCOMPARE(vqtest::permissionBits(source), mode);
  }

  // A tone made of samples of different bits: group and others may do what
  // every one of the samples lets them, no more.
  void toneNoMoreOpenThanEverySample_data() {
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<int>("expected");
    QTest::newRow("one private among open ones") << QList<int>{0644, 0644, 0600, 0644} << 0600;
    QTest::newRow("one for the group") << QList<int>{0644, 0640, 0644, 0664} << 0640;
    QTest::newRow("group and others apart") << QList<int>{0604, 0640, 0644, 0644} << 0600;
    QTest::newRow("read-only ones") << QList<int>{0444, 0555, 0440, 0640} << 0640;
    QTest::newRow("all open") << QList<int>{0644, 0664, 0755, 0666} << 0644;
  }
  void toneNoMoreOpenThanEverySample() {
    QFETCH(QList<int>, modes);
    QFETCH(int, expected);
    QTemporaryDir dir;
    std::vector<kiv::ted::data::WaveSource> placed;
    for (int i = 0; i < modes.size(); ++i) {
      const QString sample = dir.filePath(QStringLiteral("Sample%1.wav").arg(i));
      QVERIFY(!delegatetest::writeWav(sample, 1, 100 + i).isEmpty());
      QVERIFY(vqtest::setPermissionBits(sample, modes.at(i)));
      placed.push_back(delegatetest::source(sample, i, 0, i));
    }
    kiv::ted::data::ToneEditDelegate ted;
    ted.setTimbreKind(1);
    ted.setWaveSources(placed);
    {
      const vqtest::ProcessUmask masked{mode_t(022)};
      QCOMPARE(ted.writeToneFile(dir.filePath("Kit")), 0);
    }
    QCOMPARE(vqtest::octal(vqtest::permissionBits(ted.writtenToneFilePath())), vqtest::octal(expected));
  }
};

VQ_TEST_MAIN(TestMadeFrom)
#include "tst_madefrom.moc"

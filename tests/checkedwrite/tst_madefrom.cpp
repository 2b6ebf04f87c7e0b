// Every road that writes a file made from another file makes it no more open
// than the file it came from: the usual mode of a new file less every
// permission bit the source lacks.  A private MIDI file gives a private
// phrase, a private archive private members, a private sample a private
// conversion.  (Copies take the source's bits less the umask's: see
// tst_checkedwriter; the folder lists, the package view and the card have
// their own road tables: tst_copypermissions, tst_cardaudiocopy.)

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "lb/source/audio/samplingformatconverter.h"
#include "lb/source/comm/filecopycommand.h"
#include "lb/source/comm/phraseconvertcommand.h"
#include "lb/source/etc/phraseconverter.h"
#include "lb/source/etc/zipdeviceio.h"
#include "lb/source/etc/ziphandler.h"
#include "lb/source/file/packagefile.h"
#include "ted/data/delegates/timbreeditdelegate.h"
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

} // namespace

class TestMadeFrom : public QObject {
  Q_OBJECT

private slots:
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
    };
    for (const QString &road : roads)
      for (const int mask : {022, 077})
        for (const int mode : {0600, 0640, 0644, 0755})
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
    QString source;     // the file the road makes its file from
    QString made;       // the file it makes
    std::function<bool()> write;

    if (road == "package archive holding a file") {
      source = path("Drums.QDR");
      made = path("p.QPK");
      QVERIFY(writePlain(source, QByteArray(600, 'd')));
      write = [&] {
        kiv::lorb::file::PackageFile p({{"DRUM", 3}}, "RT-9K");
        p.addItem("DRUM", 0, source);
        return p.save(made);
      };
    } else if (road.endsWith("archive member")) {
      source = path("a.zip");
      {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        zipFile z = kiv::lorb::etc::zipCreateOnDevice(&f);
        QVERIFY(z);
        QVERIFY(kiv::lorb::file::PackageFile::addMember(z, "m.bin", QByteArray(600, 'm')));
        QCOMPARE(zipClose(z, nullptr), ZIP_OK);
      }
      if (road == "archive member") {
        made = path("member.bin");
        write = [&] { return kiv::lorb::etc::ZipHandler::extractEntry(source, "m.bin", made) == 0; };
      } else {
        QVERIFY(QDir(dir.path()).mkdir("out"));
        made = path("out/m.bin");
        write = [&] { return kiv::lorb::etc::ZipHandler::extractAll(source, path("out")) == 0; };
      }
    } else if (road.startsWith("phrase")) {
      source = path("in.mid");
      QVERIFY(writePlain(source, song(8)));
      kiv::lorb::etc::PhraseConvertSettings s;
      s.channel = 0;
      if (road == "phrase converter") {
        made = path("out.phrase");
        write = [&, s] { return kiv::lorb::etc::PhraseConverter().convert(s, source, made) == 0; };
      } else {
        made = path("Song.QPH");
        write = [&, s] {
          kiv::lorb::comm::PhraseConvertCommand c;
          c.setMidiFilePath(source);
          c.setDestinationPath(made);
          c.setSettings(s);
          c.execute();
          return c.storedPath() == made;
        };
      }
    } else if (road == "sample-rate conversion") {
      source = path("in.wav");
      made = path("out.wav");
      QVERIFY(writePlain(source, stereoWav(22050, 500)));
      write = [&] { return kiv::lorb::audio::SamplingFormatConverter().convert(source, made, 8, 44100) == 0; };
    } else if (road == "file copy step") {
      source = path("step.bin");
      made = path("copy.bin");
      QVERIFY(writePlain(source, QByteArray(600, 's')));
      write = [&] {
        kiv::lorb::comm::FileCopyCommand copy(source, "copy", ".bin", QDir(dir.path()),
                                              kiv::lorb::comm::FileCopyCommand::WholeFile);
        return copy.copyFile(source, made, kiv::lorb::comm::FileCopyCommand::WholeFile) == 0;
      };
    } else if (road == "wave exported from a tone") {
      source = path("Tone.qtn");
      made = path("Tone_001.wav");
      QVERIFY(writePlain(source, QByteArray(600, 't')));
      write = [&] {
        QFile file(made);
        try {
          WaveExport::writeExportedWave(file, QByteArray(44, 'h'), QByteArray(400, 'w'), source);
        } catch (const kiv::ted::data::WaveExportFailed &) {
          return false;
        }
        return true;
      };
    } else {
      QFAIL("unknown road");
    }

    QVERIFY(vqtest::setPermissionBits(source, mode));
    {
      const vqtest::ProcessUmask masked{mode_t(mask)};
      QVERIFY(write());
    }
    QVERIFY2(QFileInfo(made).isFile(), qPrintable(made));
    QCOMPARE(vqtest::octal(vqtest::permissionBits(made)), vqtest::octal(0666 & ~mask & mode));
    QCOMPARE(vqtest::permissionBits(source), mode);
  }
};

VQ_TEST_MAIN(TestMadeFrom)
#include "tst_madefrom.moc"

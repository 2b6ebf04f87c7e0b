// Copying WAV files onto the memory card's audio folder and exporting card
// recordings: the conversion chain, the control file entries and titles,
// replacing an entry, every failure leaving the card as it was, cancel at
// the stages, progress, and both factories through a communicator.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "lb/source/comm/wavefilecopytosdcommand.h"
#include "lb/source/file/cardaudiocontrolfile.h"
#include "tests/audio/wavtestutil.h"
#include "tests/emu/emufixture.h"
#include "tests/support/processumask.h"
#include "tests/support/testmain.h"

using kiv::lorb::comm::FileCopyCommandResult;
using kiv::lorb::comm::RecordedAudioExportCommand;
using kiv::lorb::comm::WaveFileCopyToSdCommand;
using kiv::lorb::file::AbstractFile;
using kiv::lorb::file::CardAudioControlFile;
using kiv::lorb::file::CardAudioEntry;
using kiv::lorb::file::CardAudioTrailer;
using namespace wavtest;

namespace {

// All bits set, the largest quint64. It is the last argument of both commands, and no test file
// comes near it.
constexpr quint64 WholeFile = ~quint64(0);

// Every file of a folder with its bytes, hidden ones too.
QMap<QString, QByteArray> snapshot(const QDir &folder) {
  QMap<QString, QByteArray> files;
  // Hidden and system files are included so that a leftover working file shows up as a difference.
  // Subfolders are not looked into.
  for (const QFileInfo &info :
       folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
    files.insert(info.fileName(), readFile(info.absoluteFilePath()));
  return files;
}

// The load result is dropped on purpose of brevity: callers check the entries, and a file that
// does not load gives them a wrong count.
CardAudioControlFile loadControl(const QDir &card) {
  CardAudioControlFile file;
  file.loadFromFolder(card.absoluteFilePath(QStringLiteral("ORNAKWAV.DIR")));
  return file;
}

// Runs the command in the calling thread, so it has ended when result() is read. The tests of the
// factories go through the communication thread instead.
FileCopyCommandResult run(WaveFileCopyToSdCommand &command) {
  command.execute();
  return command.result().value<FileCopyCommandResult>();
}

// Stands in for the user interface as the sender of cancel requests. The factories also take a
// suspend signal, which no test emits.
class Canceler : public QObject {
  Q_OBJECT
signals:
  void cancelNow();
  void suspendNow(bool on);
};

// Collects what a queued command reports. The count goes up after the result is stored, so a test
// that waits for the count can then read the result.
class Receiver : public QObject {
  Q_OBJECT
public:
  QVariant startInfo;
  QVariant result;
  QList<int> progress;
  int finishedCount = 0;
public slots:
  void onStarted(QVariant info) { startInfo = info; }
  // Keeps only values on the scale of 100, so the last one recorded can be compared with 100.
  void onProgress(int done, int total) {
    if (total == 100)
      progress << done;
  }
  void onFinished(QVariant value) {
    result = value;
    ++finishedCount;
  }
};

} // namespace

// Opens the stage for the progress table test.
template <typename Command>
class StagedCommand : public Command {
public:
  using Command::Command;
  // The base class depends on the template parameter, so the inherited member is found only
  // through this->.
  void setPhase(int phase) { this->m_phase = phase; }
};

class TestCardAudioCopy : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_dir;
  QDir m_card;

  // Sources lie beside the card folder, not in it, and so do not appear in a snapshot of the card.
  QString path(const QString &name) const { return m_dir->filePath(name); }
  QString controlPath() const { return m_card.absoluteFilePath(QStringLiteral("ORNAKWAV.DIR")); }

  // A control file with the given used entries, each with its file.
  void prepareCard(const QStringList &usedTitles = QStringList()) {
    // State 0 and number 3 differ from the 255 and 255 of a new control file, so copies() can tell
    // that the trailer outlives an added entry.
    CardAudioControlFile file(CardAudioTrailer::init(0, 3));
    int i = 0;
    for (const QString &title : usedTitles) {
      CardAudioEntry e;
      // Four digits after "_OLD" fill the 8 characters of a name: _OLD0000, _OLD0001 and so on, in
      // the order of the titles.
      e.name = QStringLiteral("_OLD%1").arg(i++, 4, 10, QLatin1Char('0'));
      e.extension = QStringLiteral("WV7");
      e.rateCode = 2;
      e.dataLength = 4;
      e.title = title;
      file.appendEntry(e);
      QVERIFY(writeFile(m_card.absoluteFilePath(e.fileName()), "old audio"));
    }
    // Saving also write-protects the control file. Tests that damage or delete it afterwards have
    // to give back the write permission first.
    QCOMPARE(file.saveToFolder(controlPath()), 0);
  }

  // Already in the card's format, so no conversion is needed. Left and right differ in height and
  // frequency, which keeps the channels distinct.
  QString stereo44100(const QString &name, int frames) {
    QVector<qint64> samples;
    for (int i = 0; i < frames; ++i)
      samples << qint64(9000 * std::sin(i * 0.05)) << qint64(-5000 * std::sin(i * 0.03));
    const QString p = path(name);
    writeFile(p, wavFile(44100, 2, 16, encode(samples, 16)));
    return p;
  }

  // 100,000 frames of 16-bit audio at 42,819 Hz (400 KB of stereo samples).
  QString longSource(int channels) {
    // One channel gives 200,000 bytes of samples, which the channel step doubles. The rate of
    // 42,819 Hz makes the rate conversion necessary in either case.
    QVector<qint64> samples(channels * 100000);
    for (int i = 0; i < samples.size(); ++i)
      samples[i] = qint64(12000 * std::sin(i * 0.013));
    const QString p = path(QStringLiteral("Song.wav"));
    writeFile(p, wavFile(42819, channels, 16, encode(samples, 16)));
    return p;
  }

  QDir makeExportFolder() {
    QDir(m_dir->path()).mkdir(QStringLiteral("export"));
    return QDir(path(QStringLiteral("export")));
  }

  // Lets one test body serve both commands through their common base. The card copy ignores
  // exportFolder, and its index of -1 adds an entry instead of replacing one.
  std::unique_ptr<WaveFileCopyToSdCommand> makeCommand(bool exportCommand, const QString &source,
                                                       const QDir &exportFolder) {
    if (exportCommand)
      return std::make_unique<RecordedAudioExportCommand>(source, QStringLiteral("Take"),
                                                          exportFolder, WholeFile);
    return std::make_unique<WaveFileCopyToSdCommand>(source, m_card, -1, WholeFile);
  }

private slots:
  // Qt Test calls this before each test and each data row. Assigning the new folder deletes the
  // previous one with its contents, so no row sees another's files.
  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("MUSICDAT")));
    m_card = QDir(m_dir->filePath(QStringLiteral("MUSICDAT")));
  }

  // ----- the card copy --------------------------------------------------------

  // Each source reaches the card as 16-bit stereo at 44,100 Hz, only its
  // samples behind a canonical header, recorded with a padded title.
  void copies_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<bool>("unchangedSamples");
    QTest::newRow("already card format") << "ready" << qint64(3000) << true;
    QTest::newRow("chunks around the data") << "chunks" << qint64(3000) << true;
    // -1: as many frames as the rate conversion makes of the source.
    QTest::newRow("8-bit mono 22,050 Hz") << fixture("sine_22050_mono_8.wav") << qint64(-1)
                                          << false;
    QTest::newRow("24-bit stereo 42,819 Hz") << fixture("sine_42819_stereo_24.wav")
                                             << qint64(-1) << false;
    QTest::newRow("16-bit mono 44,100 Hz") << fixture("sine_44100_mono_16.wav") << qint64(-1)
                                           << false;
  }
  void copies() {
    QFETCH(QString, source);
    QFETCH(qint64, frames);
    QFETCH(bool, unchangedSamples);
    prepareCard();
    QByteArray samples;
    if (source == "ready" || source == "chunks") {
      QVector<qint64> values;
      // The values run through -10,000 to 9,999 in steps of 37, so a lost, swapped or rescaled
      // sample changes the bytes: sample 0 is -10000, sample 1 is -9963.
      for (int i = 0; i < 2 * frames; ++i)
        values << (i * 37) % 20000 - 10000;
      samples = encode(values, 16);
      // With "chunks" there is a chunk on either side of the samples. Neither may reach the card,
      // since the result is compared with a file built without them.
      const QByteArray before = source == "chunks" ? chunk("LIST", "INFOxxxx") : QByteArray();
      const QByteArray after = source == "chunks" ? chunk("cue ", QByteArray(12, 'c')) : QByteArray();
      source = path(QStringLiteral("My Song.wav"));
      QVERIFY(writeFile(source, wavFile(44100, 2, 16, samples, before, after)));
    } else {
      const Wav in = readWav(source);
      // Rounds up to whole frames: 1000 frames at 42,819 Hz are 1029.9 at 44,100 Hz and give 1030.
      // A source already at 44,100 Hz keeps its count.
      frames = (in.frames() * 44100 + in.rate - 1) / in.rate;
    }
    WaveFileCopyToSdCommand command(source, m_card, -1, WholeFile);
    // The spy has to exist before the command runs, as the signals are emitted during execute().
    QSignalSpy progress(&command, &WaveFileCopyToSdCommand::progress2);
    const FileCopyCommandResult result = run(command);
    QCOMPARE(result.errorCode, 0);

    const QString name = command.cardFileName();
    // The underscore and seven hex digits fill the 8-character name of a control file entry, and
    // WV7 its extension.
    QVERIFY(QRegularExpression("^_[0-9A-F]{7}\\.WV7$").match(name).hasMatch());
    QCOMPARE(result.destinationPath, m_card.absoluteFilePath(name));
    const Wav card = readWav(result.destinationPath);
    QVERIFY(card.ok);
    QCOMPARE(card.rate, 44100u);
    QCOMPARE(card.channels, 2);
    QCOMPARE(card.bits, 16);
    QCOMPARE(card.dataOffset, 44u);
    QCOMPARE(card.frames(), frames);
    // A header of 44 bytes and 4 bytes per frame (two channels of 16 bits): 3000 frames make
    // 12,044 bytes. Any further chunk would make the file longer.
    QCOMPARE(QFileInfo(result.destinationPath).size(), 44 + 4 * frames);
    if (unchangedSamples)
      QCOMPARE(readFile(result.destinationPath), wavFile(44100, 2, 16, samples));
    // The card file ends up without write permission, like the control file.
    QCOMPARE(QFileInfo(result.destinationPath).permissions() & QFile::WriteOwner,
             QFile::Permissions());

    const CardAudioControlFile control = loadControl(m_card);
    QCOMPARE(control.entries().size(), 1);
    const CardAudioEntry e = control.entries().at(0);
    QCOMPARE(e.fileName(), name);
    QCOMPARE(e.rateCode, 2);
    // The recorded length covers the samples without the header, so it is 44 less than the file
    // size.
    QCOMPARE(e.dataLength, qint32(4 * frames));
    QCOMPARE(e.duration, 0);
    // The title is the source's base name, padded or cut to 12: "My Song" gets five spaces,
    // "sine_22050_mono_8" becomes "sine_22050_m".
    QCOMPARE(e.title, QFileInfo(source).baseName().leftJustified(12, ' ', true));
    // The trailer set by prepareCard() has to survive: the command adds to the loaded control file
    // and does not start a new one.
    QCOMPARE(control.trailerState(), 0);
    QCOMPARE(control.trailerNumber(), 3);

    // Progress only moves forward and ends at 100.
    QVERIFY(!progress.isEmpty());
    int last = -1;
    for (const auto &args : progress) {
      QVERIFY(args.at(0).toInt() >= last);
      QCOMPARE(args.at(1).toInt(), 100);
      last = args.at(0).toInt();
    }
    QCOMPARE(last, 100);
  }

  // The longest chain gives the card the rate step's file and drops the
  // canonical copy and the channel step's file on the way.
  void chainDropsIntermediateFiles() {
    prepareCard();
    // 8-bit mono at 22,050 Hz differs from the card format in channels, bit depth and rate, so
    // every conversion has work to do.
    WaveFileCopyToSdCommand command(fixture("sine_22050_mono_8.wav"), m_card, -1, WholeFile);
    QCOMPARE(run(command).errorCode, 0);
    // The result names the file the card copy was made from. This is the working file with index
    // 3, written by the rate step.
    QCOMPARE(command.result().value<FileCopyCommandResult>().sourcePath,
             command.temporaryFileName(3));
    QVERIFY(!QFile::exists(command.temporaryFileName(0)));
    QVERIFY(!QFile::exists(command.temporaryFileName(1)));
    // Checked while the command still exists: it is the last file of the chain, and the copy reads
    // from it.
    QVERIFY(QFile::exists(command.temporaryFileName(3)));
  }

  void sameNameGetsUniqueTitle() {
    prepareCard();
    const QString first = stereo44100(QStringLiteral("Song.wav"), 100);
    QDir(m_dir->path()).mkdir(QStringLiteral("other"));
    // The folder differs but the base name is the same, and the title is made from the base name
    // alone.
    const QString second = path(QStringLiteral("other/Song.wav"));
    QVERIFY(QFile::copy(first, second));
    WaveFileCopyToSdCommand a(first, m_card, -1, WholeFile);
    QCOMPARE(run(a).errorCode, 0);
    WaveFileCopyToSdCommand b(second, m_card, -1, WholeFile);
    QCOMPARE(run(b).errorCode, 0);
    const CardAudioControlFile control = loadControl(m_card);
    QCOMPARE(control.entries().size(), 2);
    QCOMPARE(control.entries().at(0).title, QStringLiteral("Song        "));
    // The number is added to the bare title and the result is padded afterwards, so "Song(2)" is
    // followed by five spaces.
    QCOMPARE(control.entries().at(1).title, QStringLiteral("Song(2)     "));
  }

  // Replacing an entry: the control file names the new file, then the old
  // file goes.
  void replacesUsedEntry() {
    prepareCard({QStringLiteral("first"), QStringLiteral("second")});
    const QString oldFile = m_card.absoluteFilePath(QStringLiteral("_OLD0001.WV7"));
    QVERIFY(QFile::exists(oldFile));
    // Index 1 counts used entries, so the second one, _OLD0001, is replaced. Its neighbour has to
    // keep both its entry and its file.
    WaveFileCopyToSdCommand command(stereo44100(QStringLiteral("New.wav"), 500), m_card, 1,
                                    WholeFile);
    QCOMPARE(run(command).errorCode, 0);
    const CardAudioControlFile control = loadControl(m_card);
    QCOMPARE(control.entries().size(), 2);
    QCOMPARE(control.entries().at(0).name, QStringLiteral("_OLD0000"));
    QCOMPARE(control.entries().at(1).fileName(), command.cardFileName());
    QCOMPARE(control.entries().at(1).title, QStringLiteral("New         "));
    QVERIFY(!QFile::exists(oldFile));
    QVERIFY(QFile::exists(m_card.absoluteFilePath(QStringLiteral("_OLD0000.WV7"))));
  }

  // A control file that cannot be saved leaves the card as it was: the old
  // file of the replaced entry is still there and still named, the new card
  // file is gone again.
  void failedSaveKeepsReplacedFile() {
    prepareCard({QStringLiteral("first")});
    const QMap<QString, QByteArray> before = snapshot(m_card);
    // Only the query behind saving a control file is replaced; the command has one of its own. The
    // save needs 64 bytes for an entry and the trailer but is told of 8.
    AbstractFile::setDiskSpaceQuery([](const QDir &) { return qMakePair(quint64(8), quint64(8)); });
    WaveFileCopyToSdCommand command(stereo44100(QStringLiteral("New.wav"), 500), m_card, 0,
                                    WholeFile);
    const int code = run(command).errorCode;
    // Put back before the first check: a failing QCOMPARE returns at once, and the static query
    // would then stay in force for the tests that follow.
    AbstractFile::setDiskSpaceQuery({});
    QCOMPARE(code, 7);
    QCOMPARE(snapshot(m_card), before);
  }

  // Every failure before or after the final copy leaves the card folder
  // and its control file exactly as they were.
  void failures_data() {
    // The codes group the causes: 3 for contents that cannot be used, 6 for a source or control
    // file that cannot be found, 7 for a card without the room or folder to take the result.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("code");
    QTest::newRow("AIFF") << "aiff" << 3;
    QTest::newRow("longer than 5,999 s") << "long" << 3;
    QTest::newRow("not a WAV") << "garbage" << 3;
    QTest::newRow("missing source") << "missing" << 6;
    QTest::newRow("no control file") << "no control" << 6;
    QTest::newRow("broken control file") << "broken control" << 3;
    QTest::newRow("999 entries") << "full" << 7;
    QTest::newRow("card folder gone") << "no folder" << 7;
    QTest::newRow("a format the converter refuses") << "12 bits" << 3;
    QTest::newRow("a rate the rate converter refuses") << "100 Hz" << 3;
    // Files the conversions refuse: what they would write does not read back.
    for (const QString &kind : unconvertibleWavKinds())
      QTest::newRow(qPrintable(kind)) << kind << 3;
  }
  void failures() {
    QFETCH(QString, situation);
    QFETCH(int, code);
    prepareCard({QStringLiteral("kept")});
    // A valid source is the starting point, so the situations that concern the card cannot fail
    // because of the audio.
    QString source = stereo44100(QStringLiteral("in.wav"), 100);
    QDir card = m_card;
    if (situation == "aiff") {
      source = qEnvironmentVariable("VQ_FIXTURES") + "/datamodel/sox_stereo_44100.aiff";
    } else if (situation == "long") {
      // 6,000 one-byte frames at 1 Hz.
      QVERIFY(writeFile(source, wavFile(1, 1, 8, QByteArray(6000, '\x80'))));
    } else if (situation == "garbage") {
      QVERIFY(writeFile(source, QByteArray(100, 'g')));
    } else if (situation == "missing") {
      source = path("nothing.wav");
    } else if (situation == "no control") {
      // The saved control file is write-protected, which prevents deleting it on some platforms
      // and opening it for writing in the next branch.
      QFile::setPermissions(controlPath(), QFile::ReadOwner | QFile::WriteOwner);
      QVERIFY(QFile::remove(controlPath()));
    } else if (situation == "broken control") {
      QFile::setPermissions(controlPath(), QFile::ReadOwner | QFile::WriteOwner);
      // 33 bytes is no multiple of the 32-byte record, so parsing the control file gives 3, and
      // the command passes that code on.
      QVERIFY(writeFile(controlPath(), QByteArray(33, '\0')));
    } else if (situation == "full") {
      // Replaces the control file of prepareCard() with one at the limit. roomForTheLastEntry()
      // covers the other side, where 998 entries still accept one more.
      CardAudioControlFile full;
      for (int i = 0; i < 999; ++i) {
        CardAudioEntry e;
        e.title = QString::number(i);
        full.appendEntry(e);
      }
      QCOMPARE(full.saveToFolder(controlPath()), 0);
    } else if (situation == "no folder") {
      card = QDir(path("no-such-card"));
    } else if (situation == "12 bits") {
      QVERIFY(writeFile(source, wavFile(44100, 1, 12, QByteArray(200, '\0'))));
    } else if (situation == "100 Hz") {
      // A small file whose header claims a rate that would multiply it.
      QVERIFY(writeFile(source, wavFile(100, 2, 16, QByteArray(4000, '\1'))));
    } else if (unconvertibleWavKinds().contains(situation)) {
      QVERIFY(writeFile(source, unconvertibleWav(situation)));
    }
    // Taken after the situation is set up, so a damaged or deleted control file is part of the
    // state that has to be preserved.
    const QMap<QString, QByteArray> before = snapshot(m_card);
    WaveFileCopyToSdCommand command(source, card, -1, WholeFile);
    QCOMPARE(run(command).errorCode, code);
    QCOMPARE(snapshot(m_card), before);
  }

  // A temporary folder that runs full during the conversions (here: files
  // may not grow past a limit, as on a full volume) ends the command with
  // the write error; the card folder and the export folder stay as they
  // were, and no working file is left behind.
  void temporaryFolderRunsFull_data() {
    // Each limit lets the earlier steps through and stops the one named in the row. The canonical
    // copy of the stereo source takes 400,044 bytes, so 600,000 admits it but not an array of 824
    // KB.
    QTest::addColumn<bool>("exportCommand");
    QTest::addColumn<int>("channels");
    QTest::addColumn<quint64>("limit");
    // The rate conversion of longSource(2) works on real-valued arrays of
    // 824 KB each.
    QTest::newRow("card: the rate conversion's arrays") << false << 2 << quint64(600000);
    // Just above the 400,044 bytes of the canonical copy. The 102,992 frames at 44,100 Hz need
    // 411,968 bytes as raw samples and do not fit.
    QTest::newRow("card: the rate conversion's raw samples") << false << 2 << quint64(405000);
    QTest::newRow("card: the canonical copy") << false << 2 << quint64(200000);
    // The mono source's canonical copy has 200,044 bytes and fits. The channel step doubles the
    // samples to 400,000 bytes, which is over the limit.
    QTest::newRow("card: the channel step") << false << 1 << quint64(300000);
    QTest::newRow("export: the rate conversion's arrays") << true << 2 << quint64(600000);
  }
  void temporaryFolderRunsFull() {
    QFETCH(bool, exportCommand);
    QFETCH(int, channels);
    QFETCH(quint64, limit);
    prepareCard({QStringLiteral("kept")});
    const QDir exportFolder = makeExportFolder();
    // Written before the limit is set, since the stereo source is itself larger than some of the
    // limits.
    const QString source = longSource(channels);
    const QByteArray sourceBytes = readFile(source);
    const QMap<QString, QByteArray> before = snapshot(m_card);
    // Other programs or earlier runs may have left such files, so the list is compared with its
    // earlier state and not with an empty one.
    const QStringList pagedBefore = pagedTemporaryFiles();

    const auto command = makeCommand(exportCommand, source, exportFolder);
    int code = -1;
    {
      // The limit applies to this block alone and is lifted at its end, before the checks read and
      // report. isActive() makes sure that it took effect, as otherwise the test would prove
      // nothing.
      FileSizeLimit full(limit);
      QVERIFY(full.isActive());
      code = run(*command).errorCode;
    }
    // The command reports a full temporary folder with the same 7 as a card without room.
    QCOMPARE(code, 7);
    QCOMPARE(snapshot(m_card), before);
    QCOMPARE(exportFolder.entryList(QDir::Files), QStringList());
    QCOMPARE(readFile(source), sourceBytes);
    QCOMPARE(pagedTemporaryFiles(), pagedBefore);
  }

  // The room the conversions need in the temporary folder is checked
  // before the first of their files is written.
  void temporarySpaceCheckedFirst_data() {
    QTest::addColumn<bool>("exportCommand");
    QTest::addColumn<quint64>("free");
    QTest::addColumn<int>("code");
    // Less than the conversion of longSource(2) needs, although the 400 KB source itself would
    // fit. The other rows offer 2 to the power of 40 bytes.
    QTest::newRow("card, 1 MB free") << false << quint64(1000000) << 7;
    QTest::newRow("card, plenty free") << false << (quint64(1) << 40) << 0;
    QTest::newRow("export, 1 MB free") << true << quint64(1000000) << 7;
    QTest::newRow("export, plenty free") << true << (quint64(1) << 40) << 0;
  }
  void temporarySpaceCheckedFirst() {
    QFETCH(bool, exportCommand);
    QFETCH(quint64, free);
    QFETCH(int, code);
    prepareCard({QStringLiteral("kept")});
    const QDir exportFolder = makeExportFolder();
    // The rate conversion alone works on several megabytes.
    const QString source = longSource(2);
    const QMap<QString, QByteArray> before = snapshot(m_card);

    const QString temporaryFolder = QDir::temp().absolutePath();
    // Only the temporary folder reports the row's value and every other folder has plenty, so a 7
    // can come from nothing but the temporary space.
    WaveFileCopyToSdCommand::setDiskSpaceQuery([=](const QDir &folder) {
      const quint64 bytes = folder.absolutePath() == temporaryFolder ? free : quint64(1) << 40;
      return qMakePair(bytes, bytes);
    });
    const auto command = makeCommand(exportCommand, source, exportFolder);
    const int result = run(*command).errorCode;
    // Restored before the comparison, which returns from the test when it fails.
    WaveFileCopyToSdCommand::setDiskSpaceQuery({});
    QCOMPARE(result, code);
    if (code == 0)
      return;
    // Nothing was converted: no temporary file was ever opened.
    for (int i = 0; i < WaveFileCopyToSdCommand::TemporaryFileCount; ++i)
      QVERIFY(command->temporaryFileName(i).isEmpty());
    QCOMPARE(snapshot(m_card), before);
    QCOMPARE(exportFolder.entryList(QDir::Files), QStringList());
  }

  // 998 entries leave room for one more.
  void roomForTheLastEntry() {
    CardAudioControlFile file;
    // The title is the running number, so the entries are distinct; the one added later is called
    // "in".
    for (int i = 0; i < 998; ++i) {
      CardAudioEntry e;
      e.title = QString::number(i);
      file.appendEntry(e);
    }
    QCOMPARE(file.saveToFolder(controlPath()), 0);
    WaveFileCopyToSdCommand command(stereo44100(QStringLiteral("in.wav"), 10), m_card, -1,
                                    WholeFile);
    QCOMPARE(run(command).errorCode, 0);
    QCOMPARE(loadControl(m_card).entries().size(), 999);
  }

  // A cancel during the rate conversion stops it at its next report point;
  // one after the last block of the final copy is not looked at any more.
  void cancel_data() {
    // The first column is the progress value at which the cancel is sent: 1 falls in the first
    // copy, 36 in the rate conversion, and 100 is reached when the copy is complete.
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("code");
    QTest::newRow("first copy") << 1 << 5;
    QTest::newRow("rate conversion") << 36 << 5;
    QTest::newRow("after the final copy") << 100 << 0;
  }
  void cancel() {
    QFETCH(int, at);
    QFETCH(int, code);
    prepareCard({QStringLiteral("kept")});
    const QMap<QString, QByteArray> before = snapshot(m_card);
    // 300,000 stereo frames, 1.2 MB, give the stages enough work to report progress several times.
    // At 42,819 Hz the rate conversion is among them.
    QVector<qint64> samples(2 * 300000);
    for (int i = 0; i < samples.size(); ++i)
      samples[i] = qint64(8000 * std::sin(i * 0.01));
    QVERIFY(writeFile(path("long.wav"), wavFile(42819, 2, 16, encode(samples, 16))));

    WaveFileCopyToSdCommand command(path("long.wav"), m_card, -1, WholeFile);
    Canceler canceler;
    // A direct call runs inside the emit, while execute() is still at work. A queued one would
    // wait for the event loop, which does not run until execute() has returned.
    connect(&canceler, SIGNAL(cancelNow()), &command, SLOT(cancel()), Qt::DirectConnection);
    // The converter listens to the same signal itself, so a running conversion learns of the
    // cancel as well as the command.
    command.converter().setCancelSource(&canceler, SIGNAL(cancelNow()));
    int last = -1;
    bool sent = false;
    connect(&command, &WaveFileCopyToSdCommand::progress2, &command,
            [&](int done, int) {
              last = done;
              // Sends the cancel once, at the first report at or past the threshold. The value of
              // last goes on being updated, which shows how far the command got afterwards.
              if (!sent && done >= at) {
                sent = true;
                emit canceler.cancelNow();
              }
            },
            Qt::DirectConnection);
    QCOMPARE(run(command).errorCode, code);
    // The cancel came too late to matter: the kept entry and the new one are both in the control
    // file.
    if (code == 0) {
      QCOMPARE(loadControl(m_card).entries().size(), 2);
      return;
    }
    // Progress may run on by less than 10 after the cancel; with 36 the last value has to stay
    // below 46. This shows that the conversion was broken off and not finished first.
    QVERIFY2(last < at + 10, qPrintable(QString::number(last)));
    QCOMPARE(snapshot(m_card), before);
  }

  // The combined progress of each stage: base + fraction x span, nothing
  // in a stage without a range.
  void stageProgressTable_data() {
    // The stages do not run in the order of their numbers: for the card, channels (3) end at 20,
    // while bit depth (2) is at 27 halfway. The same stage has other ranges in the export, as the
    // gain step needs room there.
    QTest::addColumn<bool>("exportCommand");
    QTest::addColumn<int>("phase");
    QTest::addColumn<double>("current");
    QTest::addColumn<int>("value"); // -1: nothing emitted
    QTest::newRow("card first copy") << false << 0 << 0.5 << 5;
    QTest::newRow("card channels") << false << 3 << 1.0 << 20;
    QTest::newRow("card bit depth") << false << 2 << 0.5 << 27;
    QTest::newRow("card rate") << false << 4 << 0.5 << 60;
    QTest::newRow("card final copy") << false << 7 << 1.0 << 100;
    QTest::newRow("card export gain") << false << 5 << 0.5 << -1;
    QTest::newRow("card conversions done") << false << 6 << 0.5 << -1;
    QTest::newRow("export first copy") << true << 0 << 1.0 << 5;
    QTest::newRow("export rate") << true << 4 << 0.5 << 40;
    QTest::newRow("export gain") << true << 5 << 0.5 << 85;
    QTest::newRow("export final copy") << true << 7 << 0.5 << 97;
    QTest::newRow("export checking") << true << 1 << 0.5 << -1;
    QTest::newRow("export bit depth") << true << 2 << 0.5 << -1;
  }
  void stageProgressTable() {
    QFETCH(bool, exportCommand);
    QFETCH(int, phase);
    QFETCH(double, current);
    QFETCH(int, value);
    std::unique_ptr<WaveFileCopyToSdCommand> command;
    if (exportCommand) {
      // Source and folders may be empty because the command is never executed. The phase is set
      // through the derived pointer, since setPhase() is not part of the base that command points
      // to.
      auto *c = new StagedCommand<RecordedAudioExportCommand>(QString(), QString(), QDir(), 0);
      c->setPhase(phase);
      command.reset(c);
    } else {
      auto *c = new StagedCommand<WaveFileCopyToSdCommand>(QString(), QDir(), -1, 0);
      c->setPhase(phase);
      command.reset(c);
    }
    QSignalSpy spy(command.get(), &WaveFileCopyToSdCommand::progress2);
    // Stages without a range write a debug message instead of emitting. ignoreMessage() also fails
    // the test if the message does not come, so both halves of that behaviour are checked.
    if (value < 0)
      QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^ineffective phase: "));
    command->relayConvertProgressInfo(current);
    QCOMPARE(spy.count(), value < 0 ? 0 : 1);
    if (value >= 0)
      QCOMPARE(spy.at(0).at(0).toInt(), value);
  }

  // ----- the export -----------------------------------------------------------

  void exports() {
    QDir(m_dir->path()).mkdir(QStringLiteral("export"));
    const QDir exportFolder(path(QStringLiteral("export")));
    // A 42,819 Hz recording with a chunk after its samples.
    const Wav recorded = readWav(fixture("sine_42819_stereo_16.wav"));
    QVERIFY(writeFile(path("rec.wav"),
                      wavFile(42819, 2, 16, encode(recorded.samples, 16), QByteArray(),
                              chunk("junk", QByteArray(64, 'j')))));
    // The same export runs twice. Spaces around the name are cut off, and ":" and "?" each become
    // "_", so " Take:1? " gives "Take_1_". The second run finds that name taken and appends "(2)".
    for (const QString &expected : {QStringLiteral("Take_1_.WAV"), QStringLiteral("Take_1_(2).WAV")}) {
      RecordedAudioExportCommand command(path("rec.wav"), QStringLiteral(" Take:1? "),
                                         exportFolder, WholeFile);
      QSignalSpy progress(&command, &WaveFileCopyToSdCommand::progress2);
      const FileCopyCommandResult result = run(command);
      QCOMPARE(result.errorCode, 0);
      QCOMPARE(result.destinationPath, exportFolder.absoluteFilePath(expected));
      const Wav out = readWav(result.destinationPath);
      QCOMPARE(out.rate, 44100u);
      QCOMPARE(out.channels, 2);
      // The same rounding up as for the card copy, with 42818 as the rate less one.
      QCOMPARE(out.frames(), (recorded.frames() * 44100 + 42818) / 42819);
      // Levelled: the -6 dB sine now peaks near full scale.
      qint64 peak = 0;
      // The largest absolute value of either channel. The upper bound of 32767 below also excludes
      // a sample of -32768.
      for (qint64 v : out.samples)
        peak = qMax(peak, qAbs(v));
      QVERIFY2(peak > 32000 && peak <= 32767, qPrintable(QString::number(peak)));
      int lastValue = -1;
      for (const auto &args : progress) {
        QVERIFY(args.at(0).toInt() >= lastValue);
        lastValue = args.at(0).toInt();
      }
      QCOMPARE(lastValue, 100);
    }
    // Both exports and nothing else: working files may not remain in the target folder, and the
    // second run may not replace the first file.
    QCOMPARE(exportFolder.entryList(QDir::Files).size(), 2);
  }

  // The codes agree with those of the card copy: 3 for unusable audio, 6 for a missing source, 7
  // for a missing target folder.
  void exportFailures_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("code");
    QTest::newRow("not a WAV") << "garbage" << 3;
    QTest::newRow("missing recording") << "missing" << 6;
    QTest::newRow("folder gone") << "no folder" << 7;
    QTest::newRow("a rate the rate converter refuses") << "100 Hz" << 3;
    for (const QString &kind : unconvertibleWavKinds())
      QTest::newRow(qPrintable(kind)) << kind << 3;
  }
  void exportFailures() {
    QFETCH(QString, situation);
    QFETCH(int, code);
    QDir(m_dir->path()).mkdir(QStringLiteral("export"));
    QDir exportFolder(path(QStringLiteral("export")));
    QString source = fixture("sine_42819_stereo_16.wav");
    if (situation == "garbage") {
      source = path("garbage.wav");
      QVERIFY(writeFile(source, QByteArray(64, 'g')));
    }
    else if (situation == "missing")
      source = path("none.wav");
    else if (situation == "100 Hz") {
      source = path("slow.wav");
      QVERIFY(writeFile(source, wavFile(100, 2, 16, QByteArray(4000, '\1'))));
    }
    else if (unconvertibleWavKinds().contains(situation)) {
      source = path("odd.wav");
      QVERIFY(writeFile(source, unconvertibleWav(situation)));
    }
    else
      exportFolder = QDir(path("gone"));
    RecordedAudioExportCommand command(source, QStringLiteral("Take"), exportFolder, WholeFile);
    QCOMPARE(run(command).errorCode, code);
    // Looks at the folder created above even when the command was given another one, so no
    // situation may leave a partial file there.
    QCOMPARE(QDir(path(QStringLiteral("export"))).entryList(QDir::Files), QStringList());
  }

  // A card file and an exported recording are made from the user's file:
  // no more open than it, whichever conversions they passed through.
  void madeFilesNoMoreOpenThanTheirSource_data() {
    QTest::addColumn<bool>("exportCommand");
    QTest::addColumn<int>("mode");
    // Two commands and four modes make eight rows, each named after its command and the mode in
    // octal.
    for (const bool exportCommand : {false, true})
      for (const int mode : {0600, 0640, 0644, 0755})
        QTest::addRow("%s, %s", exportCommand ? "export" : "card copy",
                      qPrintable(vqtest::octal(mode)))
            << exportCommand << mode;
  }
  void madeFilesNoMoreOpenThanTheirSource() {
    QFETCH(bool, exportCommand);
    QFETCH(int, mode);
    // A fixed umask makes the expected bits independent of the environment: 022 takes the write
    // permission from group and others, which turns 0666 into 0644.
    const vqtest::ProcessUmask masked{022};
    prepareCard();
    const QDir exportFolder = makeExportFolder();
    // At 42,819 Hz, so the rate conversion makes the file that is copied.
    const QString source = path(QStringLiteral("Private.wav"));
    QVERIFY(QFile::copy(fixture("sine_42819_stereo_16.wav"), source));
    // Set after the copy, because QFile::copy() carries over the permissions of the fixture.
    QVERIFY(vqtest::setPermissionBits(source, mode));
    std::unique_ptr<WaveFileCopyToSdCommand> command = makeCommand(exportCommand, source, exportFolder);
    const FileCopyCommandResult result = run(*command);
    QCOMPARE(result.errorCode, 0);
    const QString made = exportCommand ? result.destinationPath
                                       : m_card.absoluteFilePath(command->cardFileName());
    QVERIFY2(QFileInfo(made).isFile(), qPrintable(made));
    // The card's files are made read-only besides.
    const int expected = 0644 & mode & (exportCommand ? 0777 : 0555);
    // For mode 0640 the export gets 0640 and the card file 0440; for 0755 they get 0644 and 0444,
    // as execute bits are not passed on. Comparing octal text keeps a failure readable.
    QCOMPARE(vqtest::octal(vqtest::permissionBits(made) & 0777), vqtest::octal(expected));
  }

  // ----- the factories --------------------------------------------------------

  void factories() {
    kiv::emu::EmuFixture fx;
    fx.install(kiv::emu::EmuFixture::Options());
    QVERIFY(fx.createCommunicator());
    prepareCard();
    QDir(m_dir->path()).mkdir(QStringLiteral("export"));

    Receiver r;
    Canceler c;
    // Each enqueue call has to announce its command once. The count is read right after the call,
    // so the signal must come from the call itself and not from the later run.
    QSignalSpy heavy(fx.comm.get(), &kiv::lorb::comm::BaseKeyboardCommunicator::newHeavyCommandRegistered);
    // The signal and slot texts are matched by name when the command is connected, so they have to
    // agree with the declarations in Receiver and Canceler.
    fx.comm->enqueueWaveFileCopyToSd(fixture("sine_22050_mono_8.wav"), m_card, -1, -1,
                                     QStringLiteral("Importing \"x\""), &r,
                                     SLOT(onStarted(QVariant)), SLOT(onFinished(QVariant)),
                                     SLOT(onProgress(int, int)), &c, SIGNAL(cancelNow()), &c,
                                     SIGNAL(suspendNow(bool)));
    QCOMPARE(heavy.count(), 1);
    // The command runs in the communication thread and its signals arrive through this thread's
    // event loop, which QTRY_COMPARE keeps turning while it waits.
    QTRY_COMPARE(r.finishedCount, 1);
    QCOMPARE(r.startInfo.toString(), QStringLiteral("Importing \"x\""));
    QCOMPARE(r.result.value<FileCopyCommandResult>().errorCode, 0);
    QCOMPARE(r.progress.last(), 100);
    QCOMPARE(loadControl(m_card).entries().size(), 1);

    Receiver e;
    fx.comm->enqueueRecordedAudioExport(fixture("sine_42819_stereo_16.wav"), QStringLiteral("Rec"),
                                        QDir(path("export")), -1, QStringLiteral("Exporting"),
                                        &e, SLOT(onStarted(QVariant)), SLOT(onFinished(QVariant)),
                                        SLOT(onProgress(int, int)), &c, SIGNAL(cancelNow()), &c,
                                        SIGNAL(suspendNow(bool)));
    QCOMPARE(heavy.count(), 2);
    QTRY_COMPARE(e.finishedCount, 1);
    QCOMPARE(e.result.value<FileCopyCommandResult>().errorCode, 0);
    // "Rec" needs no replacement characters and is not taken yet, so the file name is the title
    // with .WAV.
    QVERIFY(QFile::exists(path("export/Rec.WAV")));

    // Canceled through the canceler's signal right after queueing: the
    // command ends with 5 and the card is untouched.
    const QMap<QString, QByteArray> before = snapshot(m_card);
    // A receiver of its own starts at a count of 0, so the end of this command cannot be confused
    // with that of an earlier one.
    Receiver canceled;
    fx.comm->enqueueWaveFileCopyToSd(fixture("sine_44100_stereo_24.wav"), m_card, -1, -1,
                                     QStringLiteral("Importing"), &canceled,
                                     SLOT(onStarted(QVariant)), SLOT(onFinished(QVariant)),
                                     SLOT(onProgress(int, int)), &c, SIGNAL(cancelNow()), &c,
                                     SIGNAL(suspendNow(bool)));
    emit c.cancelNow();
    QTRY_COMPARE(canceled.finishedCount, 1);
    // The communication thread starts a queued command at once, so on a
    // small file the copy can be past its last cancel point before the
    // signal arrives; then it completes as any finished copy does.
    const int code = canceled.result.value<FileCopyCommandResult>().errorCode;
    QVERIFY2(code == 5 || code == 0, qPrintable(QString::number(code)));
    // The card is compared only after a cancel that took effect; a completed copy has rightly
    // added a file and an entry.
    if (code == 5)
      QCOMPARE(snapshot(m_card), before);
    fx.uninstall();
  }
};

VQ_TEST_MAIN(TestCardAudioCopy)
#include "tst_cardaudiocopy.moc"

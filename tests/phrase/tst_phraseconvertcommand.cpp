// The phrase-convert command: the converted phrase stored as a phrase data
// file under a free name, the failures with their codes and file names, and
// the converter's progress passed on.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include "lb/source/comm/phraseconvertcommand.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/etc/phraseconverter.h"
#include "lb/source/file/abstractfile.h"
#include "lb/source/file/vdfile.h"
#include "tests/phrase/phrasetestutil.h"
#include "tests/support/testmain.h"

using kiv::lorb::comm::PhraseConvertCommand;
using kiv::lorb::comm::PhraseConvertCommandResult;
using kiv::lorb::etc::PhraseConvertSettings;

using phrasetest::fixture;

namespace {

// Channels count from 0 here, so channel(0) picks what the messages to the user call channel 1.
// The other settings keep the struct's defaults.
PhraseConvertSettings channel(int ch) {
  PhraseConvertSettings s;
  s.channel = ch;
  return s;
}

// The result is read straight after execute(), so this relies on execute() returning with the
// conversion over. A QVariant of another type would come back as a default-made result, not as an
// error.
PhraseConvertCommandResult run(PhraseConvertCommand &command) {
  command.execute();
  return command.result().value<PhraseConvertCommandResult>();
}

} // namespace

class TestPhraseConvertCommand : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_dir;
  QDir m_data;

  std::unique_ptr<PhraseConvertCommand> command(const QString &midi, const QString &dest,
                                                const PhraseConvertSettings &s = channel(0)) {
    auto c = std::make_unique<PhraseConvertCommand>();
    c->setMidiFilePath(midi);
    c->setDestinationPath(dest);
    c->setSettings(s);
    return c;
  }

private slots:
  // Runs before each test function and each data row, so every row starts in an empty folder; the
  // checks for an empty listing count on that.
  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_data = QDir(m_dir->path());
  }

  // The stored body is the converter's phrase data unchanged, under the
  // proposed name or, when that is taken, the next numbered one; a file
  // already there is kept as it was.
  void storesUnderAFreeName() {
    const QString midi = fixture(QStringLiteral("multitrack.mid"));
    const QString direct = m_data.filePath(QStringLiteral("direct.bin"));
    // The expected bytes come from the bare converter with the same file and settings; the .bin
    // name keeps this copy apart from the QPH names.
    QCOMPARE(kiv::lorb::etc::PhraseConverter().convert(channel(0), midi, direct), 0);
    const QByteArray phrase = phrasetest::readFile(direct);
    QVERIFY(phrase.startsWith("PDRQ"));
    QVERIFY(phrasetest::writeFile(m_data.filePath(QStringLiteral("song.QPH")), "old"));

    const QString dest = m_data.filePath(QStringLiteral("song.QPH"));
    QStringList stored;
    for (int i = 0; i < 2; ++i) {
      auto c = command(midi, dest);
      QSignalSpy progress(c.get(), &PhraseConvertCommand::progress);
      QSignalSpy cancelRequested(c.get(), &PhraseConvertCommand::cancelRequested);
      const PhraseConvertCommandResult r = run(*c);
      QCOMPARE(r.errorCode, 0);
      QCOMPARE(r.fileName, QString());
      QCOMPARE(cancelRequested.count(), 0);
      QVERIFY(progress.count() >= 5);
      QCOMPARE(progress.first().at(0).toInt(), 0);
      QCOMPARE(progress.last().at(0).toInt(), 100);
      stored << QFileInfo(c->storedPath()).fileName();

      // Loading through the phrase category's own file type takes the header off again, so data()
      // can be compared with the converter's bare bytes.
      QSharedPointer<kiv::lorb::file::VdFile> file =
          kiv::lorb::data::PhraseDataCategory::instance()->newFile();
      QCOMPARE(file->load(c->storedPath()), 0);
      QCOMPARE(file->data(), phrase);
    }
    // song.QPH is taken from the start, so pass 0 gets number 2; pass 1 then finds song(2).QPH
    // taken as well and gets number 3.
    QCOMPARE(stored, (QStringList{"song(2).QPH", "song(3).QPH"}));
    QCOMPARE(phrasetest::readFile(dest), QByteArray("old"));
  }

  // The codes are the command's, not the converter's return values: a file without "MThd" gives 3
  // here, while the converter itself returns 4 for it. The name is that of the file at fault, so
  // the last row names the phrase file and the others the MIDI file.
  void failures_data() {
    QTest::addColumn<QString>("midi");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("missing MIDI file") << "none.mid" << 0 << true << 6 << "none.mid";
    QTest::newRow("not a MIDI file") << "text.mid" << 0 << true << 3 << "text.mid";
    QTest::newRow("nothing on the channel") << "multitrack.mid" << 5 << true << 9
                                            << "multitrack.mid";
    QTest::newRow("too many records") << "dense.mid" << 0 << true << 10 << "dense.mid";
    QTest::newRow("folder missing") << "multitrack.mid" << 0 << false << 7 << "out.QPH";
  }
  void failures() {
    QFETCH(QString, midi);
    QFETCH(int, channel);
    QFETCH(bool, folderExists);
    QFETCH(int, code);
    QFETCH(QString, fileName);
    QString midiPath = fixture(midi);
    if (midi == QLatin1String("text.mid") || midi == QLatin1String("none.mid")) {
      midiPath = m_data.filePath(midi);
      if (midi == QLatin1String("text.mid"))
        QVERIFY(phrasetest::writeFile(midiPath, "this is not a MIDI file"));
    } else if (midi == QLatin1String("dense.mid")) {
      // 2000 controller events need more room than a phrase has. The mask keeps each value a legal
      // data byte: 127 is followed by 0, as 128 & 0x7F is 0.
      phrasetest::Track t;
      for (int i = 0; i < 2000; ++i)
        t.cc(1, 7, i & 0x7F);
      t.end(0);
      midiPath = m_data.filePath(midi);
      QVERIFY(phrasetest::writeFile(midiPath, phrasetest::smf(0, 480, {t})));
    }
    // The folder "gone" is never made, so the MIDI file is in order and storing the phrase is what
    // fails.
    const QString folder = folderExists ? m_data.path() : m_data.filePath(QStringLiteral("gone"));
    // The fetched int named channel hides the helper of the same name; the leading :: reaches the
    // function.
    auto c = command(midiPath, folder + QStringLiteral("/out.QPH"), ::channel(channel));
    QSignalSpy cancelRequested(c.get(), &PhraseConvertCommand::cancelRequested);
    const PhraseConvertCommandResult r = run(*c);
    QCOMPARE(r.errorCode, code);
    QCOMPARE(r.fileName, fileName);
    QCOMPARE(int(c->errorCode()), code);
    QCOMPARE(cancelRequested.count(), 1);
    QCOMPARE(m_data.entryList({QStringLiteral("*.QPH")}, QDir::Files), QStringList());
  }

  // A conversion canceled before it runs converts nothing and says so: the
  // canceled code with the MIDI file's name, never a success.
  void aCanceledConversionSaysSo() {
    auto c = command(fixture(QStringLiteral("multitrack.mid")),
                     m_data.filePath(QStringLiteral("song.QPH")));
    c->cancel();
    const PhraseConvertCommandResult r = run(*c);
    QCOMPARE(r.errorCode, int(kiv::lorb::comm::CommandErrorCode::Canceled));
    QCOMPARE(r.fileName, QStringLiteral("multitrack.mid"));
    QCOMPARE(c->storedPath(), QString());
    // The source is a fixture outside this folder, so no name filter is needed here.
    QCOMPARE(m_data.entryList(QDir::Files), QStringList());
  }

  // A folder without room for the phrase file: code 7 with the file's name,
  // and the file's path with the reason for the user; nothing is left.
  void aFullFolderGivesTheFileAndTheReason() {
    // The query is static and so serves every AbstractFile in the process; it reports 10 free
    // bytes, fewer than the phrase file needs.
    kiv::lorb::file::AbstractFile::setDiskSpaceQuery(
        [](const QDir &) { return qMakePair(quint64(10), quint64(1) << 30); });
    auto c = command(fixture(QStringLiteral("multitrack.mid")), m_data.filePath("out.QPH"));
    const PhraseConvertCommandResult r = run(*c);
    // Put back before the first check, because a failing QCOMPARE leaves the function at once and
    // later tests would keep the false figures.
    kiv::lorb::file::AbstractFile::setDiskSpaceQuery({});
    QCOMPARE(r.errorCode, 7);
    QCOMPARE(r.fileName, QStringLiteral("out.QPH"));
    const QString expected = m_data.absoluteFilePath("out.QPH") + QStringLiteral(" could not be written: ") +
                             QString::fromLocal8Bit(std::strerror(ENOSPC)) +
                             QStringLiteral(" (10 bytes free, ");
    QVERIFY2(r.writeError.startsWith(expected), qPrintable(r.writeError));
    QVERIFY(r.writeError.endsWith(QStringLiteral(" needed)")));
    QCOMPARE(m_data.entryList({QStringLiteral("*.QPH")}, QDir::Files), QStringList());
  }
};

VQ_TEST_MAIN(TestPhraseConvertCommand)
#include "tst_phraseconvertcommand.moc"

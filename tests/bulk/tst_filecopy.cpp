// The file copy command: names, limits, progress, failures, cancel and
// pause, and that a failed copy leaves no partial file and never harms a
// file already at the destination.

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>

#include "lb/source/comm/filecopycommand.h"
#include "tests/support/processumask.h"
#include "tests/support/testmain.h"

using kiv::lorb::comm::FileCopyCommand;
using kiv::lorb::comm::FileCopyCommandResult;

namespace {

// Each byte depends on its position: i * 7 alone would repeat every 256 bytes, and i / 251 shifts
// it, so byte 0 is 0 but byte 256 is (1792 + 1) & 0xFF = 1. Neighbouring blocks of 102400 bytes
// therefore differ, and a chunk that is repeated or dropped shows up in the comparison. The size
// must fit an int.
QByteArray pattern(qint64 size) {
  QByteArray out(int(size), '\0');
  for (int i = 0; i < out.size(); ++i)
    out[i] = char((i * 7 + i / 251) & 0xFF);
  return out;
}

// Truncates whatever is at the path. The destructor closes the file on return, so the bytes are
// out of Qt's buffer before a copy reads them.
bool writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, the same as a file with no bytes.
QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tests call this only after execute() has returned, in one case on a worker thread that has
// been joined.
FileCopyCommandResult resultOf(FileCopyCommand &command) {
  return command.result().value<FileCopyCommandResult>();
}

} // namespace

class TestFileCopy : public QObject {
  Q_OBJECT

private:
  // Owns the whole tree on disk. Assigning a new folder in init() deletes the previous one, so
  // nothing carries over from row to row.
  std::unique_ptr<QTemporaryDir> m_dir;
  // Only a path: init() does not create the file, and the tests of a missing source rely on that.
  QString m_source;
  // A subfolder of its own, so the source never appears in its listings.
  QDir m_dest;

private slots:
  // Qt Test runs this before every test function and again before each data row.
  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_source = m_dir->filePath(QStringLiteral("source.bin"));
    QDir(m_dir->path()).mkdir(QStringLiteral("dest"));
    m_dest = QDir(m_dir->filePath(QStringLiteral("dest")));
  }

  void copies_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<int>("progressCount");
    // copies() casts this to quint64, which gives 18446744073709551615, a limit no source here
    // reaches.
    const qint64 whole = -1;
    QTest::newRow("empty source") << qint64(0) << whole << "a" << QStringList() << "a.wav" << 1;
    QTest::newRow("limit 0") << qint64(1000) << qint64(0) << "a" << QStringList() << "a.wav" << 1;
    QTest::newRow("one chunk") << qint64(102400) << whole << "a" << QStringList() << "a.wav" << 2;
    QTest::newRow("limit inside") << qint64(5000) << qint64(1234) << "a" << QStringList()
                                  << "a.wav" << 2;
    // 17 * 102400 + 1 is 1740801 bytes, so the last chunk holds a single byte. Three reports are
    // expected, not one for each chunk.
    QTest::newRow("18 chunks") << qint64(17 * 102400 + 1) << whole << "a" << QStringList()
                               << "a.wav" << 3;
    // Outer spaces go, and the colon and question mark each become an underscore.
    QTest::newRow("name cleaned") << qint64(10) << whole << "  a:b?  " << QStringList()
                                  << "a_b_.wav" << 2;
    // The first free number is used, starting at 2.
    QTest::newRow("taken once") << qint64(10) << whole << "a" << QStringList{"a.wav"}
                                << "a(2).wav" << 2;
    QTest::newRow("taken twice") << qint64(10) << whole << "a"
                                 << QStringList{"a.wav", "a(2).wav"} << "a(3).wav" << 2;
  }
  void copies() {
    QFETCH(qint64, size);
    QFETCH(qint64, maxBytes);
    QFETCH(QString, baseName);
    QFETCH(QStringList, existing);
    QFETCH(QString, expectedName);
    QFETCH(int, progressCount);
    const QByteArray content = pattern(size);
    QVERIFY(writeFile(m_source, content));
    // Each older file holds its own name, so overwriting one or mixing them up is noticed.
    for (const QString &name : existing)
      QVERIFY(writeFile(m_dest.filePath(name), "old " + name.toUtf8()));

    FileCopyCommand command(m_source, baseName, QStringLiteral(".wav"), m_dest,
                            quint64(maxBytes));
    // Both spies must be attached before execute(), which emits while it runs.
    QSignalSpy progress(&command, &FileCopyCommand::progress);
    QSignalSpy fraction(&command, &FileCopyCommand::progressByDouble);
    command.execute();

    const FileCopyCommandResult r = resultOf(command);
    QCOMPARE(r.errorCode, 0);
    QCOMPARE(r.sourcePath, m_source);
    QCOMPARE(r.destinationPath, m_dest.absoluteFilePath(expectedName));
    // With 5000 bytes and a limit of 1234 this is 1234; with -1 it is the full size.
    const qint64 expectedSize = maxBytes < 0 ? size : qMin(size, maxBytes);
    QCOMPARE(readFile(r.destinationPath), content.left(int(expectedSize)));
    for (const QString &name : existing)
      QCOMPARE(readFile(m_dest.filePath(name)), "old " + name.toUtf8());
    QCOMPARE(progress.count(), progressCount);
    QCOMPARE(progress.last().at(0).toInt(), int(expectedSize));
    // The reported total is what will be copied, not the source's size: 1234 of 1234 for the
    // 5000-byte source.
    QCOMPARE(progress.last().at(1).toInt(), int(expectedSize));
    QCOMPARE(fraction.count(), progressCount);
    // Must reach 1.0 also when no bytes are copied, where dividing done by total would be 0 / 0.
    QCOMPARE(fraction.last().at(0).toDouble(), 1.0);
  }

  void failuresLeaveNothing_data() {
    QTest::addColumn<bool>("sourceExists");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<int>("code");
    // Code 6 stands for a source that is not there, code 7 for a missing destination folder.
    QTest::newRow("missing source") << false << true << 6;
    QTest::newRow("missing folder") << true << false << 7;
  }
  void failuresLeaveNothing() {
    QFETCH(bool, sourceExists);
    QFETCH(bool, folderExists);
    QFETCH(int, code);
    if (sourceExists)
      QVERIFY(writeFile(m_source, pattern(100)));
    const QDir folder = folderExists ? m_dest : QDir(m_dir->filePath(QStringLiteral("nowhere")));
    FileCopyCommand command(m_source, QStringLiteral("x"), QStringLiteral(".wav"), folder,
                            FileCopyCommand::WholeFile);
    QSignalSpy cancelRequested(&command, &FileCopyCommand::cancelRequested);
    command.execute();
    QCOMPARE(resultOf(command).errorCode, code);
    // Nobody calls cancel() here: a failing copy emits this signal itself, exactly once.
    QCOMPARE(cancelRequested.count(), 1);
    // Hidden is included so that a scratch file with a leading dot would be found too.
    QVERIFY(m_dest.entryList(QDir::Files | QDir::Hidden).isEmpty());
  }

  // Cancel after the first chunk, and after the only (last) chunk.
  void cancelLeavesNothing_data() {
    QTest::addColumn<qint64>("size");
    QTest::newRow("first of many") << qint64(40 * 102400);
    // 50000 bytes fit in one chunk, so the cancel comes when all are copied and must still win.
    QTest::newRow("last chunk") << qint64(50000);
  }
  void cancelLeavesNothing() {
    QFETCH(qint64, size);
    QVERIFY(writeFile(m_source, pattern(size)));
    FileCopyCommand command(m_source, QStringLiteral("x"), QStringLiteral(".wav"), m_dest,
                            FileCopyCommand::WholeFile);
    // The direct connection runs cancel() inside the progress emit, before the copy goes on, which
    // fixes the moment of the cancel.
    connect(&command, &FileCopyCommand::progress, &command, &FileCopyCommand::cancel,
            Qt::DirectConnection);
    command.execute();
    const FileCopyCommandResult r = resultOf(command);
    QCOMPARE(r.errorCode, 5);
    QVERIFY(!QFile::exists(r.destinationPath));
    QVERIFY(m_dest.entryList(QDir::Files | QDir::Hidden).isEmpty());
  }

  // A cancel made early must not be reset by execute(): started is still emitted, but the result
  // has code 5 and names no destination.
  void canceledBeforeItRuns() {
    QVERIFY(writeFile(m_source, pattern(10)));
    FileCopyCommand command(m_source, QStringLiteral("x"), QStringLiteral(".wav"), m_dest,
                            FileCopyCommand::WholeFile);
    command.cancel();
    QSignalSpy started(&command, &FileCopyCommand::started);
    command.execute();
    QCOMPARE(started.count(), 1);
    QCOMPARE(resultOf(command).errorCode, 5);
    QVERIFY(resultOf(command).destinationPath.isEmpty());
    QVERIFY(m_dest.entryList(QDir::Files).isEmpty());
  }

  // A paused copy canceled meanwhile ends with code 5 only once resumed.
  void suspendedThenCanceled() {
    QVERIFY(writeFile(m_source, pattern(3 * 102400)));
    FileCopyCommand command(m_source, QStringLiteral("x"), QStringLiteral(".wav"), m_dest,
                            FileCopyCommand::WholeFile);
    // Set before the thread starts, so the copy cannot run ahead of the pause.
    command.setSuspended(true);
    std::thread worker([&] { command.execute(); });
    QTest::qWait(350);
    command.cancel();
    // Time in which a copy that ended on cancel alone would finish and fail the next check.
    QTest::qWait(250);
    QVERIFY(!command.isFinished());
    command.setSuspended(false);
    // The worker uses command by reference, so it must end before the result is read and command
    // is destroyed.
    worker.join();
    QCOMPARE(resultOf(command).errorCode, 5);
    QVERIFY(m_dest.entryList(QDir::Files).isEmpty());
  }

  // A card file copied into the data folder has the source's permission
  // bits less the umask's, also when only its start is copied: a private
  // file stays private, an executable stays executable.
  void copyTakesSourcePermissions_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("mask");
    QTest::addColumn<qint64>("maxBytes");
    for (const int mask : {022, 027})
      for (const int mode : {0600, 0640, 0644, 0755, 0700, 0666})
        QTest::addRow("%s, umask %s", qPrintable(vqtest::octal(mode)), qPrintable(vqtest::octal(mask)))
            << mode << mask << qint64(-1);
    QTest::newRow("0600, umask 022, the start only") << 0600 << 022 << qint64(100);
  }
  void copyTakesSourcePermissions() {
    QFETCH(int, mode);
    QFETCH(int, mask);
    QFETCH(qint64, maxBytes);
    const QByteArray content = pattern(3 * 102400);
    QVERIFY(writeFile(m_source, content));
    QVERIFY(vqtest::setPermissionBits(m_source, mode));
    FileCopyCommand command(m_source, QStringLiteral("a"), QStringLiteral(".wav"), m_dest,
                            quint64(maxBytes));
    {
      // The umask belongs to the whole process, so it is changed only around the copy, after the
      // source has been written and given its bits.
      const vqtest::ProcessUmask masked{mode_t(mask)};
      command.execute();
    }
    const FileCopyCommandResult r = resultOf(command);
    QCOMPARE(r.errorCode, 0);
    QCOMPARE(readFile(r.destinationPath), maxBytes < 0 ? content : content.left(int(maxBytes)));
    // Mode 0666 with umask 027 must give 0640, and 0755 must give 0750. Comparing octal text makes
    // a mismatch readable.
    QCOMPARE(vqtest::octal(vqtest::permissionBits(r.destinationPath)), vqtest::octal(mode & ~mask));
    QCOMPARE(m_dest.entryList(QDir::Files | QDir::Hidden), QStringList{"a.wav"});
  }

  // The shared copy routine never harms a file already at the destination
  // when it fails.
  void existingDestinationSurvivesFailure() {
    const QString target = m_dest.filePath(QStringLiteral("keep.wav"));
    QVERIFY(writeFile(target, "precious"));
    FileCopyCommand command(m_source, QStringLiteral("x"), QStringLiteral(".wav"), m_dest,
                            FileCopyCommand::WholeFile);
    // Calling copyFile() directly with a full target path bypasses the search for a free name, so
    // the copy really aims at the existing file.
    QCOMPARE(command.copyFile(m_dir->filePath(QStringLiteral("missing")), target,
                              FileCopyCommand::WholeFile),
             6);
    QCOMPARE(readFile(target), QByteArray("precious"));

    QVERIFY(writeFile(m_source, pattern(2 * 102400)));
    // The source exists by now, so only the cancel can stop this second copy, and the code changes
    // from 6 to 5.
    command.cancel();
    QCOMPARE(command.copyFile(m_source, target, FileCopyCommand::WholeFile), 5);
    QCOMPARE(readFile(target), QByteArray("precious"));
    QCOMPARE(m_dest.entryList(QDir::Files | QDir::Hidden), QStringList{"keep.wav"});
  }
};

VQ_TEST_MAIN_CORE(TestFileCopy)
#include "tst_filecopy.moc"

// The one checked writer: a write that fails anywhere, also in the buffered
// tail that only reaches the disk at the end, reports failure and leaves the
// older file byte for byte as it was; a good write replaces it whole.

#include <QDir>
#include <QFile>
#include <QPointF>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lb/source/etc/checkedfilewriter.h"
#include "tests/support/childrun.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/processumask.h"
#include "tests/support/settingsfile.h"
#include "tests/support/testmain.h"
#include "tests/support/unwritablefolder.h"

using kiv::lorb::etc::CheckedFileWriter;
using kiv::lorb::etc::copyFileChecked;
using kiv::lorb::etc::writeFileChecked;
using kiv::lorb::etc::writeSettingsChecked;

namespace {

QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Everything in dir but the given file: a failed write leaves no scratch file.
QStringList others(const QTemporaryDir &dir, const QString &keep) {
  QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
  names.removeAll(keep);
  return names;
}

// While it lives, the umask is learnt as on a system whose status file of
// the process does not tell it (when hidden).
struct UmaskNotInStatusFile {
  explicit UmaskNotInStatusFile(bool hidden) : hidden(hidden) {
    if (hidden)
      kiv::lorb::etc::setUmaskReadFromStatusFile(false);
  }
  ~UmaskNotInStatusFile() {
    if (hidden)
      kiv::lorb::etc::setUmaskReadFromStatusFile(true);
  }
  const bool hidden;
};

} // namespace

class TestCheckedWriter : public QObject {
  Q_OBJECT

private slots:
  void failedWriteKeepsOlderFile_data() {
    QTest::addColumn<quint64>("limit");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pieces"); // the bytes go in this many writes
    // Small writes sit in the write buffer until the end: the case a plain
    // QSaveFile commit reports as success with a truncated file.
    QTest::newRow("buffered, limit 0") << quint64(0) << 434 << 1;
    QTest::newRow("buffered, limit 200") << quint64(200) << 434 << 1;
    QTest::newRow("larger than the buffer, limit 200") << quint64(200) << 40 * 1024 << 1;
    // Many small writes: the buffer's flush stops part-way inside a write.
    QTest::newRow("many small writes, limit 200") << quint64(200) << 100 * 434 << 100;
    QTest::newRow("many small writes, limit 20000") << quint64(20000) << 100 * 434 << 100;
  }
  void failedWriteKeepsOlderFile() {
    QFETCH(quint64, limit);
    QFETCH(int, size);
    QFETCH(int, pieces);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.txt"));
    const QByteArray older(150, 'o');
    QVERIFY(writeFileChecked(path, older));

    const QByteArray bytes(size, 'n');
    const int piece = size / pieces;
    QString error;
    bool written = true;
    {
      vqtest::FileSizeLimit full(limit);
      QVERIFY(full.isActive());
      CheckedFileWriter writer(path);
      written = writer.open();
      for (int i = 0; written && i < pieces; ++i)
        written = writer.write(bytes.mid(i * piece, i == pieces - 1 ? -1 : piece));
      written = written && writer.commit();
      error = writer.errorString();
    }
    QVERIFY(!written);
    QVERIFY2(error.contains(path), qPrintable(error));
    // The system's reason, also where the write stopped part-way.
    QVERIFY2(error.endsWith(QStringLiteral(": ") + QString::fromLocal8Bit(strerror(EFBIG))), qPrintable(error));
    QCOMPARE(readAll(path), older);
    QCOMPARE(others(dir, QStringLiteral("set.txt")), QStringList());
  }

  void streamedWriteFailsAtCommit() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    QVERIFY(writeFileChecked(path, "older\n"));
    vqtest::FileSizeLimit full(0);
    CheckedFileWriter writer(path);
    QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream(writer.device()) << "a,b,c\n1,2,3\n";
    QVERIFY(!writer.commit());
    QVERIFY(!writer.errorString().isEmpty());
    QCOMPARE(readAll(path), QByteArray("older\n"));
  }

  void goodWriteReplacesWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    QVERIFY(writeFileChecked(path, QByteArray(5000, 'x')));
    const QByteArray next(70000, 'y');
    CheckedFileWriter writer(path);
    QVERIFY(writer.open());
    QVERIFY(writer.write(next.left(100)));
    QVERIFY(writer.write(next.mid(100)));
    QVERIFY(writer.commit());
    QCOMPARE(readAll(path), next);
    QCOMPARE(others(dir, QStringLiteral("a.bin")), QStringList());
  }

  void droppedWriterKeepsOlderFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    QVERIFY(writeFileChecked(path, "older"));
    {
      CheckedFileWriter writer(path);
      QVERIFY(writer.open());
      QVERIFY(writer.write("half"));
    }
    QCOMPARE(readAll(path), QByteArray("older"));
    QCOMPARE(others(dir, QStringLiteral("a.bin")), QStringList());
  }

  void settingsKeepOlderFileOnFailure_data() {
    QTest::addColumn<quint64>("limit");
    QTest::addColumn<int>("entries");
    QTest::newRow("limit 0") << quint64(0) << 40;
    QTest::newRow("limit 200") << quint64(200) << 40;
    // Enough for the settings writer's own buffer to fill up.
    QTest::newRow("limit 20000, large") << quint64(20000) << 2000;
  }
  void settingsKeepOlderFileOnFailure() {
    QFETCH(quint64, limit);
    QFETCH(int, entries);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    QVERIFY(writeSettingsChecked(path, [](QSettings &s) {
      s.setValue(QStringLiteral("Midi/In"), QStringLiteral("Port A"));
      s.setValue(QStringLiteral("Midi/OutWaitTime"), 10);
    }));
    const QByteArray older = readAll(path);
    QVERIFY(older.contains("Port A"));

    QString error;
    bool written = true;
    {
      vqtest::FileSizeLimit full(limit);
      written = writeSettingsChecked(path, [entries](QSettings &s) {
        for (int i = 0; i < entries; ++i)
          s.setValue(QStringLiteral("List/Entry%1").arg(i), QStringLiteral("value %1").arg(i));
      }, &error);
    }
    QVERIFY(!written);
    // The settings file by its own name, not a scratch file, and the reason.
    QCOMPARE(error, path + QStringLiteral(" could not be written: ") +
                        QString::fromLocal8Bit(strerror(EFBIG)));
    QCOMPARE(readAll(path), older);
    QCOMPARE(others(dir, QStringLiteral("app.ini")), QStringList());
  }

  // A file the settings parser reports damaged keeps every key it could
  // still read; only what cannot be read (binary junk: all of it) is lost.
  // A write that fails on it keeps it as it was.
  void damagedSettingsKeepReadableKeys_data() {
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<QStringList>("kept"); // keys read from the damaged file
    const QStringList both{"DataDirectory", "Midi/In"};
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF[General]\nDataDirectory=/d\n[Midi]\nIn=Port A\n") << both;
    QTest::newRow("comment line")
        << QByteArray("DataDirectory=/d\n# a comment\n[Midi]\nIn=Port A\n") << both;
    QTest::newRow("line without =")
        << QByteArray("DataDirectory=/d\nnothing here\n[Midi]\nIn=Port A\n") << both;
    QTest::newRow("last line cut inside its key")
        << QByteArray("DataDirectory=/d\n[Midi]\nIn=Port A\nOutWaitTi") << both;
    QTest::newRow("section header cut short")
        << QByteArray("DataDirectory=/d\n[Midi]\nIn=Port A\n[Mid") << both;
    QTest::newRow("binary junk") << vqtest::noise(300) << QStringList();
  }
  void damagedSettingsKeepReadableKeys() {
    QFETCH(QByteArray, damaged);
    QFETCH(QStringList, kept);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(damaged) == damaged.size());
    }
    const vqtest::SettingsFile before = vqtest::readSettingsFile(path);
    QCOMPARE(before.status, QSettings::FormatError);
    QCOMPARE(before.values.keys(), kept);
    const auto fill = [](QSettings &s) {
      s.setValue(QStringLiteral("Midi/Out"), QStringLiteral("Port B"));
      s.setValue(QStringLiteral("Midi/OutWaitTime"), 10);
    };

    QString error;
    bool written = true;
    {
      vqtest::FileSizeLimit full(0);
      written = writeSettingsChecked(path, fill, &error);
    }
    QVERIFY(!written);
    QCOMPARE(readAll(path), damaged);

    QVERIFY(writeSettingsChecked(path, fill, &error));
    const vqtest::SettingsFile file = vqtest::readSettingsFile(path);
    QCOMPARE(file.status, QSettings::NoError);
    QMap<QString, QVariant> expected = before.values;
    expected.insert(QStringLiteral("Midi/Out"), QStringLiteral("Port B"));
    expected.insert(QStringLiteral("Midi/OutWaitTime"), QStringLiteral("10"));
    QCOMPARE(file.values, expected);
    QCOMPARE(others(dir, QStringLiteral("app.ini")), QStringList());
  }

  // A typed value Qt's parser does not survive, or a line Qt's writer could
  // not write back as it was read, is left out of the write; every other
  // key is kept, and the next write goes as well.
  void damagedTypedValuesAreLeftOut_data() {
    QTest::addColumn<QByteArray>("line");
    for (const vqtest::DamagedLine &d : vqtest::damagedLines())
      QTest::addRow("%s", d.name.constData()) << d.line;
  }
  void damagedTypedValuesAreLeftOut() {
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    {
      QFile f(path);
      const QByteArray text = "[General]\nDataDirectory=/d\n" + line + "\n[Midi]\nIn=Port A\n";
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
    }
    for (int round = 0; round < 2; ++round) {
      QString error;
      QVERIFY2(writeSettingsChecked(
                   path,
                   [round](QSettings &s) { s.setValue(QStringLiteral("Midi/OutWaitTime"), round); },
                   &error),
               qPrintable(error));
      const vqtest::SettingsFile file = vqtest::readSettingsFile(path);
      QCOMPARE(file.status, QSettings::NoError);
      const QMap<QString, QVariant> expected{{"DataDirectory", "/d"},
                                             {"Midi/In", "Port A"},
                                             {"Midi/OutWaitTime", QString::number(round)}};
      QCOMPARE(file.values, expected);
    }
    QCOMPARE(others(dir, QStringLiteral("app.ini")), QStringList());
  }

  // Where the system's zone is unknown, Qt's writer may end the process on
  // a date and time it cannot write: every row runs in a child started
  // with such a zone.
  void damagedTypedValuesAreLeftOutInAnUnknownZone() {
    VQ_RUN_IN_CHILD_IN_AN_UNKNOWN_ZONE("damagedTypedValuesAreLeftOut");
  }

  // A value holding a float that is not a number equals nothing, itself
  // included, but Qt's writer writes it back bit for bit: from the file and
  // set by the caller, it is written and kept, each time.
  void notANumberIsWrittenBack_data() {
    QTest::addColumn<QByteArray>("line");  // in the file; empty: none
    QTest::addColumn<QVariant>("value");   // set by the caller; invalid: none
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("in the file, as Qt writes a float that is not a number")
        << QByteArray("@Variant(\\0\\0\\0\\x87\\x7f\\xc0\\0\\0)") << QVariant();
    QTest::newRow("in the file, in a list with a number")
        << QByteArray("@Variant(\\0\\0\\0\\t\\0\\0\\0\\x2\\0\\0\\0\\x87\\x7f\\xc0\\0\\0"
                      "\\0\\0\\0\\x2\\0\\0\\0\\x1)")
        << QVariant();
    QTest::newRow("set, a float") << QByteArray() << QVariant(nan);
    QTest::newRow("set, a point") << QByteArray() << QVariant(QPointF(double(nan), 1));
    QTest::newRow("set, a list with a number") << QByteArray() << QVariant(QVariantList{nan, 1});
    QTest::newRow("set, a map") << QByteArray() << QVariant(QVariantMap{{"a", nan}, {"b", 2}});
  }
  void notANumberIsWrittenBack() {
    QFETCH(QByteArray, line);
    QFETCH(QVariant, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    {
      QFile f(path);
      const QByteArray text = "[General]\nDataDirectory=/d\n" +
                              (line.isEmpty() ? QByteArray() : "[Extra]\nvalue=" + line + '\n');
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
    }
    // What Qt's own writer and parser make of the value (a list of numbers
    // reads back as a list of texts).
    const QString own = dir.filePath(QStringLiteral("own.ini"));
    {
      QSettings s(own, QSettings::IniFormat);
      s.setValue(QStringLiteral("Extra/value"),
                 value.isValid() ? value
                                 : vqtest::readSettingsFile(path).values.value("Extra/value"));
    }
    const QVariant expected = vqtest::readSettingsFile(own).values.value("Extra/value");
    QFile::remove(own);
    QVERIFY(expected.isValid());
    for (int round = 0; round < 2; ++round) {
      QString error;
      QVERIFY2(writeSettingsChecked(
                   path,
                   [&value, round](QSettings &s) {
                     s.setValue(QStringLiteral("Midi/OutWaitTime"), round);
                     if (value.isValid())
                       s.setValue(QStringLiteral("Extra/value"), value);
                   },
                   &error),
               qPrintable(error));
      const vqtest::SettingsFile file = vqtest::readSettingsFile(path);
      QCOMPARE(file.status, QSettings::NoError);
      QCOMPARE(file.values.keys(),
               (QStringList{"DataDirectory", "Extra/value", "Midi/OutWaitTime"}));
      QCOMPARE(vqtest::serialised(file.values.value("Extra/value")), vqtest::serialised(expected));
    }
    QCOMPARE(others(dir, QStringLiteral("app.ini")), QStringList());
  }

  // A write that is refused although the disk took it says why: a value
  // that does not read back as it was set is named.
  void refusalSaysItsReason_data() {
    QTest::addColumn<QVariant>("value");
    // Qt's writer writes an empty list as no value at all.
    QTest::newRow("an empty text list") << QVariant(QStringList());
    QTest::newRow("an empty list") << QVariant(QVariantList());
  }
  void refusalSaysItsReason() {
    QFETCH(QVariant, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    const QByteArray older("[General]\nDataDirectory=/d\n");
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write(older) == older.size());
    }
    QString error;
    QVERIFY(!writeSettingsChecked(
        path, [&value](QSettings &s) { s.setValue(QStringLiteral("Midi/Rate"), value); }, &error));
    QCOMPARE(error, path + QStringLiteral(" could not be written: the value of \"Midi/Rate\" "
                                          "does not read back as it was set"));
    QCOMPARE(readAll(path), older);
    QCOMPARE(others(dir, QStringLiteral("app.ini")), QStringList());
  }

  // A copy has the source's permission bits less the umask's, whether it
  // makes a new file or replaces one (whose own bits do not count): a
  // private file stays private, an executable stays executable.
  // So also where the process's status file does not tell the umask.
  void copyTakesSourcePermissions_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<bool>("statusFile"); // the umask is read from it
    for (const bool statusFile : {true, false})
      for (const int mask : {022, 027, 077})
        for (const int mode : {0600, 0640, 0644, 0755, 0700, 0444, 0666})
          for (const bool replacing : {false, true})
            QTest::addRow("%s, umask %s%s%s", qPrintable(vqtest::octal(mode)),
                          qPrintable(vqtest::octal(mask)), replacing ? ", replacing" : "",
                          statusFile ? "" : ", umask not in the status file")
                << mode << mask << replacing << statusFile;
  }
  void copyTakesSourcePermissions() {
    QFETCH(int, mode);
    QFETCH(int, mask);
    QFETCH(bool, replacing);
    QFETCH(bool, statusFile);
    const UmaskNotInStatusFile hidden(!statusFile);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.QPH"));
    const QString target = dir.filePath(QStringLiteral("target.QPH"));
    QVERIFY(writeFileChecked(source, "copied bytes"));
    QVERIFY(vqtest::setPermissionBits(source, mode));
    if (replacing) {
      QVERIFY(writeFileChecked(target, "older"));
      QVERIFY(vqtest::setPermissionBits(target, 0604));
    }
    QString error;
    {
      const vqtest::ProcessUmask masked{mode_t(mask)};
      QVERIFY2(copyFileChecked(source, target, &error), qPrintable(error));
    }
    QCOMPARE(readAll(target), QByteArray("copied bytes"));
    QCOMPARE(vqtest::octal(vqtest::permissionBits(target)), vqtest::octal(mode & ~mask));
    QCOMPARE(vqtest::permissionBits(source), mode);
    QCOMPARE(others(dir, QStringLiteral("target.QPH")), QStringList{"source.QPH"});
  }

  // The umask is one for the whole process.  A copy learns it without
  // setting it, also where the process's status file does not tell it: the
  // files another thread makes meanwhile all get the umask's bits.
  void copyLeavesTheUmaskToOtherThreads() {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.QPH"));
    const QString copy = dir.filePath(QStringLiteral("copy.QPH"));
    const QString theirs = dir.filePath(QStringLiteral("theirs"));
    QVERIFY(QDir().mkpath(theirs));
    QVERIFY(writeFileChecked(source, "copied bytes"));
    QVERIFY(vqtest::setPermissionBits(source, 0640));
    const UmaskNotInStatusFile hidden(true);
    const vqtest::ProcessUmask masked{077};
    std::atomic<bool> copying{true};
    std::atomic<int> made{0};
    std::atomic<int> open{0};
    std::thread other([&] {
      const QByteArray path = QFile::encodeName(theirs + QStringLiteral("/file"));
      while (copying.load()) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
          continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0)
          ++open;
        ::close(fd);
        ::unlink(path.constData());
        ++made;
      }
    });
    bool copied = true;
    QString error;
    for (int i = 0; i < 2000 && copied; ++i)
      copied = copyFileChecked(source, copy, &error);
    copying = false;
    other.join();
    QVERIFY2(copied, qPrintable(error));
    QCOMPARE(vqtest::octal(vqtest::permissionBits(copy)), vqtest::octal(0600));
    QVERIFY(made.load() > 0);
    QVERIFY2(open.load() == 0, qPrintable(QStringLiteral("%1 of the other thread's %2 files were "
                                                         "open to the group or others")
                                              .arg(open.load())
                                              .arg(made.load())));
    QCOMPARE(others(dir, QStringLiteral("copy.QPH")), (QStringList{"source.QPH"}));
  }

  // A file made from another's contents is no more open than that file:
  // group and others keep what the usual mode of a new file (or the bits of
  // the file it replaces) and the other allow them.  The owner always reads
  // and writes it, so a read-only source gives a file that can be written
  // again, and one made over such a file before is made so again.
  void writtenFileNoMoreOpenThanItsSource_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("older"); // bits of the file replaced; -1: none
    QTest::addColumn<int>("expected");
    QTest::newRow("0600 source, umask 022") << 0600 << 022 << -1 << 0600;
    QTest::newRow("0640 source, umask 022") << 0640 << 022 << -1 << 0640;
    QTest::newRow("0644 source, umask 022") << 0644 << 022 << -1 << 0644;
    QTest::newRow("0755 source, umask 022") << 0755 << 022 << -1 << 0644;
    QTest::newRow("0644 source, umask 077") << 0644 << 077 << -1 << 0600;
    QTest::newRow("0444 source, umask 022") << 0444 << 022 << -1 << 0644;
    QTest::newRow("0440 source, umask 022") << 0440 << 022 << -1 << 0640;
    QTest::newRow("0400 source, umask 022") << 0400 << 022 << -1 << 0600;
    QTest::newRow("0555 source, umask 022") << 0555 << 022 << -1 << 0644;
    QTest::newRow("0555 source, umask 077") << 0555 << 077 << -1 << 0600;
    QTest::newRow("0444 source, replacing 0644") << 0444 << 022 << 0644 << 0644;
    QTest::newRow("0400 source, replacing 0640") << 0400 << 022 << 0640 << 0600;
    QTest::newRow("0444 source, replacing 0744") << 0444 << 022 << 0744 << 0744;
    QTest::newRow("0600 source, replacing 0664") << 0600 << 022 << 0664 << 0600;
    QTest::newRow("0644 source, replacing 0640") << 0644 << 022 << 0640 << 0640;
  }
  void writtenFileNoMoreOpenThanItsSource() {
    QFETCH(int, source);
    QFETCH(int, mask);
    QFETCH(int, older);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("tone.qtn"));
    const QString path = dir.filePath(QStringLiteral("wave.wav"));
    QVERIFY(writeFileChecked(from, "tone"));
    QVERIFY(vqtest::setPermissionBits(from, source));
    if (older >= 0) {
      QVERIFY(writeFileChecked(path, "older"));
      QVERIFY(vqtest::setPermissionBits(path, older));
    }
    {
      const vqtest::ProcessUmask masked{mode_t(mask)};
      CheckedFileWriter writer(path);
      writer.setNoMoreOpenThan(from);
      QVERIFY(writer.open() && writer.write("samples") && writer.commit());
    }
    QCOMPARE(readAll(path), QByteArray("samples"));
    QCOMPARE(vqtest::octal(vqtest::permissionBits(path)), vqtest::octal(expected));
    QCOMPARE(vqtest::permissionBits(from), source);
  }

  // A file that is no copy keeps the usual mode: a new one has what the
  // umask leaves of 0666, a replaced one the bits it had.
  void writtenFileKeepsTheUsualMode_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("older"); // bits of the file replaced; -1: none
    QTest::addColumn<int>("expected");
    QTest::newRow("new, umask 022") << 022 << -1 << 0644;
    QTest::newRow("new, umask 077") << 077 << -1 << 0600;
    QTest::newRow("replacing 0600, umask 022") << 022 << 0600 << 0600;
    QTest::newRow("replacing 0755, umask 077") << 077 << 0755 << 0755;
  }
  void writtenFileKeepsTheUsualMode() {
    QFETCH(int, mask);
    QFETCH(int, older);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.txt"));
    if (older >= 0) {
      QVERIFY(writeFileChecked(path, "older"));
      QVERIFY(vqtest::setPermissionBits(path, older));
    }
    {
      const vqtest::ProcessUmask masked{mode_t(mask)};
      QVERIFY(writeFileChecked(path, "newer"));
    }
    QCOMPARE(vqtest::octal(vqtest::permissionBits(path)), vqtest::octal(expected));
  }

  // A file is only ever replaced through a new file beside it: in a folder
  // that takes no new file the folder is the cause, whether the file itself
  // may be written or not, and the write and the copy both say so.  The
  // older file keeps its bytes.
  void unwritableFolderIsTheCause_data() {
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("fileMode");
    QTest::newRow("write, writable file") << false << 0644;
    QTest::newRow("write, read-only file") << false << 0444;
    QTest::newRow("copy, writable file") << true << 0644;
    QTest::newRow("copy, read-only file") << true << 0444;
  }
  void unwritableFolderIsTheCause() {
    QFETCH(bool, copy);
    QFETCH(int, fileMode);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/Tone.qtn");
    const QString source = dir.filePath(QStringLiteral("source.qtn"));
    QVERIFY(writeFileChecked(target, "older"));
    QVERIFY(writeFileChecked(source, "newer"));
    QVERIFY(vqtest::setPermissionBits(target, fileMode));
    QVERIFY(vqtest::setPermissionBits(folder, 0555));
    bool written = true;
    QString error;
    vqtest::runWithoutPermissionOverride([&] {
      if (copy) {
        written = copyFileChecked(source, target, &error);
        return;
      }
      CheckedFileWriter writer(target);
      written = writer.open() && writer.write("newer") && writer.commit();
      error = writer.fileName() + QStringLiteral(" could not be written: ") + writer.reason();
    });
    QVERIFY(vqtest::setPermissionBits(folder, 0755));
    QVERIFY(!written);
    QCOMPARE(error, target + QStringLiteral(" could not be written: the folder ") + folder +
                        QStringLiteral(" is not writable: ") + QString::fromLocal8Bit(strerror(EACCES)));
    QCOMPARE(readAll(target), QByteArray("older"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Tone.qtn"});
  }

  void settingsKeepOtherKeys() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.ini"));
    QVERIFY(writeSettingsChecked(path, [](QSettings &s) { s.setValue(QStringLiteral("a"), 1); }));
    QVERIFY(writeSettingsChecked(path, [](QSettings &s) {
      s.beginGroup(QStringLiteral("g"));
      s.setValue(QStringLiteral("b"), QStringLiteral("two"));
      s.endGroup();
    }));
    QSettings read(path, QSettings::IniFormat);
    QCOMPARE(read.value(QStringLiteral("a")).toInt(), 1);
    QCOMPARE(read.value(QStringLiteral("g/b")).toString(), QStringLiteral("two"));
    QCOMPARE(others(dir, QStringLiteral("app.ini")), QStringList());
  }
};

VQ_TEST_MAIN_CORE(TestCheckedWriter)
#include "tst_checkedwriter.moc"

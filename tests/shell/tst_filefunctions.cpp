#include "tests/support/testmain.h"

#include "lb/source/etc/filefunctions.h"
#include "lb/source/file/filenamerules.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace etc = kiv::lorb::etc;

class TestFileFunctions : public QObject {
  Q_OBJECT
  QTemporaryDir dir;

  QString makeFile(const QString &relative, const QByteArray &content = "data") {
    const QString path = dir.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
      return QString();
    f.write(content);
    return path;
  }

  static QByteArray read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

private slots:
  void initTestCase() {
    QVERIFY(dir.isValid());
    QVERIFY(QStandardPaths::isTestModeEnabled()); // the trash below is the test one
  }
  void cleanupTestCase() {
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Trash"))
        .removeRecursively();
  }

  void removableMountPoints_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("removable");
    QTest::newRow("media") << "/media/user/SDCARD" << true;
    QTest::newRow("run-media") << "/run/media/user/CARD" << true;
    QTest::newRow("mnt") << "/mnt/card" << true;
    QTest::newRow("system root") << "/" << false;
    QTest::newRow("media folder itself") << "/media/" << false;
    QTest::newRow("home") << "/home/user/media/x" << false;
    QTest::newRow("lookalike") << "/mediafake/x" << false;
  }
  void removableMountPoints() {
    QFETCH(QString, root);
    QFETCH(bool, removable);
    QCOMPARE(etc::isRemovableMountPoint(root), removable);
  }

  void drivesAndSpace() {
    // Only removable-media mounts count as drives, and each is a mounted volume.
    const QFileInfoList drives = etc::drives();
    for (const QFileInfo &drive : drives) {
      QVERIFY2(etc::isRemovableMountPoint(drive.absoluteFilePath()), qPrintable(drive.absoluteFilePath()));
      QVERIFY(QStorageInfo(drive.absoluteFilePath()).isValid());
    }
    const QPair<quint64, quint64> space = etc::diskSpace(QDir(dir.path()));
    QVERIFY(space.second > 0);
    QVERIFY(space.first <= space.second);
    const QPair<quint64, quint64> none = etc::diskSpace(QDir(QStringLiteral("/no/such/volume/x")));
    // A path that does not exist cannot be queried.
    QCOMPARE(none.first, quint64(0));
    QCOMPARE(none.second, quint64(0));
  }

  void volumeLabels() {
    QCOMPARE(etc::volumeLabel(QString()), QString());
    QCOMPARE(etc::volumeLabel(QStringLiteral("/no/such/volume/x")), QString());
    // Whatever the volume of the temporary folder is called, it is its label.
    QCOMPARE(etc::volumeLabel(dir.path()), QStorageInfo(dir.path()).name());
  }

  void documentsFolder() {
    QCOMPARE(etc::documentsFolderPath(),
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QVERIFY(!etc::documentsFolderPath().isEmpty());
  }

  void refusedRenameNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("one dot") << "." << true;
    QTest::newRow("two dots") << ".." << true;
    QTest::newRow("dot and letter") << ".a" << true;
    QTest::newRow("one letter") << "a" << true;
    QTest::newRow("dots and one") << "...x" << true;
    QTest::newRow("two letters") << "ab" << false;
    QTest::newRow("dot two letters") << ".ab" << false;
    QTest::newRow("normal") << "Tone 1.QTN" << false;
  }

  void refusedRenameNames() {
    QFETCH(QString, name);
    QFETCH(bool, refused);
    QCOMPARE(etc::isRefusedRenameName(name), refused);
  }

  void validFileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "Piano 1.QTN" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("reserved nul") << "nul" << false;
    QTest::newRow("reserved NUL") << "NUL" << false;
    QTest::newRow("reserved lpt3") << "Lpt3" << false;
    QTest::newRow("com10 not reserved") << "com10" << true;
    QTest::newRow("con.txt not reserved") << "con.txt" << true;
    QTest::newRow("leading dot") << ".hidden" << false;
    QTest::newRow("trailing dot kept") << "name." << true;
    for (const char c : QByteArray("<>:\"/\\|?*"))
      QTest::newRow(qPrintable(QStringLiteral("char %1").arg(QLatin1Char(c))))
          << QStringLiteral("a%1b").arg(QLatin1Char(c)) << false;
    QTest::newRow("non-ASCII kept") << QStringLiteral("Caf\u00e9") << true;
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) << false;
    QTest::newRow("dot name") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
  }

  void validFileNames() {
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(etc::isValidFileName(name), valid);
    // The same verdict as the file-name rules of the data files.
    QCOMPARE(kiv::lorb::file::validFileName(name) == name, valid);
  }

  void rename_data() {
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("ordinary") << "renamed.QTN" << true;
    QTest::newRow("single dot") << "." << false;
    QTest::newRow("two dots") << ".." << false;
    QTest::newRow("one letter") << "x" << false;
    QTest::newRow("needs replacing") << "a?b.QTN" << false;
    QTest::newRow("reserved") << "aux" << false;
    QTest::newRow("leading dot") << ".QTN" << false;
  }

  void rename() {
    QFETCH(QString, newName);
    QFETCH(bool, renamed);
    const QString old = makeFile(QStringLiteral("ren/old.QTN"), "tone");
    const QString target = dir.filePath(QStringLiteral("ren/") + newName);
    QCOMPARE(etc::renameFile(old, target), renamed);
    QCOMPARE(QFile::exists(old), !renamed);
    if (renamed) {
      QCOMPARE(read(target), QByteArray("tone"));
      QFile::remove(target);
    }
    QFile::remove(old);
  }

  void renameNeverReplaces() {
    const QString a = makeFile(QStringLiteral("keep/a.QTN"), "A");
    const QString b = makeFile(QStringLiteral("keep/b.QTN"), "B");
    QVERIFY(!etc::renameFile(a, b));
    QCOMPARE(read(a), QByteArray("A"));
    QCOMPARE(read(b), QByteArray("B"));
    QVERIFY(!etc::renameFile(dir.filePath(QStringLiteral("keep/missing")),
                             dir.filePath(QStringLiteral("keep/c.QTN"))));
  }

  void renameFolder() {
    makeFile(QStringLiteral("folders/old/inner.txt"), "in");
    QVERIFY(etc::renameFile(dir.filePath(QStringLiteral("folders/old")),
                            dir.filePath(QStringLiteral("folders/new"))));
    QCOMPARE(read(dir.filePath(QStringLiteral("folders/new/inner.txt"))), QByteArray("in"));
  }

  void copyFiles() {
    const QString one = makeFile(QStringLiteral("src/one.QTN"), "1");
    const QString two = makeFile(QStringLiteral("src/two.QDR"), "2");
    makeFile(QStringLiteral("src/sub/deep.txt"), "deep");
    QDir dest(dir.filePath(QStringLiteral("dest")));
    QVERIFY(QDir().mkpath(dest.path()));

    QVERIFY(!etc::copyFilesToDirectory({}, dest)); // empty list
    QVERIFY(etc::copyFilesToDirectory({QFileInfo(one)}, dest));
    QCOMPARE(read(dest.filePath(QStringLiteral("one.QTN"))), QByteArray("1"));
    QVERIFY(etc::copyFilesToDirectory(
        {QFileInfo(two), QFileInfo(dir.filePath(QStringLiteral("src/sub")))}, dest));
    QCOMPARE(read(dest.filePath(QStringLiteral("two.QDR"))), QByteArray("2"));
    QCOMPARE(read(dest.filePath(QStringLiteral("sub/deep.txt"))), QByteArray("deep"));
    // Sources stay where they are.
    QVERIFY(QFile::exists(one));
  }

  void copyNeverOverwrites() {
    const QString src = makeFile(QStringLiteral("src2/same.QTN"), "new");
    const QString existing = makeFile(QStringLiteral("dest2/same.QTN"), "old");
    const QString other = makeFile(QStringLiteral("src2/other.QTN"), "other");
    QDir dest(dir.filePath(QStringLiteral("dest2")));
    QVERIFY(!etc::copyFilesToDirectory({QFileInfo(src), QFileInfo(other)}, dest));
    QCOMPARE(read(existing), QByteArray("old"));
    QCOMPARE(read(dest.filePath(QStringLiteral("other.QTN"))), QByteArray("other"));
    // Missing destination and missing source fail.
    QVERIFY(!etc::copyFilesToDirectory({QFileInfo(src)}, QDir(dir.filePath(QStringLiteral("none")))));
    QVERIFY(!etc::copyFilesToDirectory({QFileInfo(dir.filePath(QStringLiteral("nothing")))}, dest));
    // A folder is not copied into itself.
    QVERIFY(!etc::copyFilesToDirectory({QFileInfo(dir.filePath(QStringLiteral("src2")))},
                                       QDir(dir.filePath(QStringLiteral("src2")))));
  }

  void recycleBin() {
    const QString file = makeFile(QStringLiteral("trash/gone.QTN"), "x");
    QString backslashed = file;
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QVERIFY(etc::moveToRecycleBin(backslashed));
    QVERIFY(!QFile::exists(file));
    // It went to the trash of the data folder, nowhere near the working directory.
    QVERIFY(!QFileInfo::exists(QStringLiteral("files/gone.QTN")));
    QVERIFY(!etc::moveToRecycleBin(file)); // nothing left to move
    QVERIFY(!etc::moveToRecycleBin(QString()));
  }

  // The trash entry names the original path percent-encoded, as desktop
  // file managers read it back to restore the file under its own name.
  void trashEntryIsPercentEncoded_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("encodedName");
    QTest::newRow("plain") << QStringLiteral("plain.QTN") << QByteArray("plain.QTN");
    QTest::newRow("percent and blank") << QStringLiteral("100% sure.QTN") << QByteArray("100%25%20sure.QTN");
    QTest::newRow("non-ASCII") << QStringLiteral("Gr\u00fc\u00dfe.QPH") << QByteArray("Gr%C3%BC%C3%9Fe.QPH");
    QTest::newRow("hash and question mark") << QStringLiteral("a#b?.QDR") << QByteArray("a%23b%3F.QDR");
  }
  void trashEntryIsPercentEncoded() {
    QFETCH(QString, name);
    QFETCH(QByteArray, encodedName);
    const QString file = makeFile(QStringLiteral("enc/") + name, "payload");
    QVERIFY(etc::moveToRecycleBin(file));
    QVERIFY(!QFile::exists(file));
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    QCOMPARE(read(trash + QStringLiteral("/files/") + name), QByteArray("payload"));
    const QByteArray entry = read(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
    const QList<QByteArray> lines = entry.split('\n');
    QCOMPARE(lines.value(0), QByteArray("[Trash Info]"));
    QByteArray recorded;
    for (const QByteArray &line : lines)
      if (line.startsWith("Path="))
        recorded = line.mid(5);
    QVERIFY2(recorded.endsWith("/enc/" + encodedName), recorded.constData());
    QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(recorded)), QFileInfo(file).absoluteFilePath());
    QVERIFY(QRegularExpression(QStringLiteral("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n"))
                .match(QString::fromLatin1(entry))
                .hasMatch());
    QFile::remove(trash + QStringLiteral("/files/") + name);
    QFile::remove(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
  }

  // Two items of one name both stay in the trash, each with its own entry.
  void trashKeepsItemsOfTheSameName() {
    QTemporaryDir home;
    const QString trash = home.filePath(QStringLiteral("Trash"));
    const QString first = makeFile(QStringLiteral("same1/song.QPH"), "first");
    const QString second = makeFile(QStringLiteral("same2/song.QPH"), "second");
    QVERIFY(etc::moveToTrash(first, trash));
    QVERIFY(etc::moveToTrash(second, trash));
    QCOMPARE(read(trash + QStringLiteral("/files/song.QPH")), QByteArray("first"));
    QCOMPARE(read(trash + QStringLiteral("/files/song.2.QPH")), QByteArray("second"));
    QVERIFY(read(trash + QStringLiteral("/info/song.2.QPH.trashinfo")).contains("/same2/song.QPH\n"));
    QCOMPARE(QFileInfo(trash + QStringLiteral("/files")).permissions() & QFile::ReadOther, QFile::Permissions());
  }

  // A file on another file system goes to that file system's own trash
  // (here the memory file system, when it is one of its own), with its
  // path recorded relative to the top of that file system.
  void fileOnAnotherDiskGoesToItsOwnTrash() {
    const QString shm = QStringLiteral("/dev/shm");
    if (!QFileInfo(shm).isDir() || !QFileInfo(shm).isWritable() ||
        QStorageInfo(shm).rootPath() != shm || QStorageInfo(shm).device() == QStorageInfo(dir.path()).device())
      QSKIP("no second writable file system");
    QTemporaryDir home;
    QTemporaryDir other(shm + QStringLiteral("/vqtrash-XXXXXX"));
    QVERIFY(other.isValid());
    const QString file = other.filePath(QStringLiteral("50% off.QTN"));
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("elsewhere");
    }
    const QString ownTrash = shm + QStringLiteral("/.Trash-") + QString::number(::getuid());
    const bool hadTrash = QFileInfo::exists(ownTrash);
    QVERIFY(etc::moveToTrash(file, home.filePath(QStringLiteral("Trash"))));
    QVERIFY(!QFile::exists(file));
    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("Trash/files/50% off.QTN"))));
    // The shared ".Trash" is used instead when the administrator made one.
    const QString trash = QFileInfo(shm + QStringLiteral("/.Trash")).isDir()
                              ? shm + QStringLiteral("/.Trash/") + QString::number(::getuid())
                              : ownTrash;
    const QString moved = trash + QStringLiteral("/files/50% off.QTN");
    const QString entry = trash + QStringLiteral("/info/50% off.QTN.trashinfo");
    QCOMPARE(read(moved), QByteArray("elsewhere"));
    const QByteArray relative = QFileInfo(other.path()).fileName().toUtf8() + "/50%25%20off.QTN";
    QVERIFY2(read(entry).contains("\nPath=" + relative + "\n"), read(entry).constData());
    QFile::remove(moved);
    QFile::remove(entry);
    if (!hadTrash)
      QDir(ownTrash).removeRecursively();
  }
};

VQ_TEST_MAIN_CORE(TestFileFunctions)
#include "tst_filefunctions.moc"

// The zip reading layer against archives written by Python's zipfile
// (tools/make_package_fixtures.py) and by minizip: member reads, case-blind
// look-up, damaged and lying archives, and extraction that never writes
// outside its destination folder.

#include <QTemporaryDir>
#include <QtTest>

#include "lb/source/etc/ziphandler.h"
#include "tests/packages/ziptestutil.h"
#include "tests/support/testmain.h"

using kiv::lorb::etc::ZipHandler;
using namespace vqpkg;

class TestZipHandler : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { ZipHandler::setMaxEntrySize(0); }

  // Reads that fail give 2 and leave the caller's bytes as they were.
  void readEntryResults_data() {
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray keep("unchanged");
    QTest::newRow("missing archive") << fixture("nothere.zip") << "package.dat" << 2 << keep;
    QTest::newRow("not a zip") << fixture("../../../tools/setup.sh") << "package.dat" << 2 << keep;
    QTest::newRow("missing member") << fixture("pyzip.QPK") << "9.QTN" << 2 << keep;
    QTest::newRow("stored in capitals, asked in lower case")
        << fixture("pyzip.QPK") << "package.dat" << 0
        << QByteArray("ORNAK KIV LORBHANDLER PACKAGE FILE\r\n");
    QTest::newRow("stored member") << fixture("pyzip.QPK") << "1.qtn" << 0 << QByteArray("melody one");
    QTest::newRow("empty member") << fixture("empty_member.zip") << "empty.bin" << 0 << QByteArray();
    QTest::newRow("wrong CRC") << fixture("bad_crc.zip") << "package.dat" << 2 << keep;
    QTest::newRow("declares 4 GiB") << fixture("declared_huge.zip") << "package.dat" << 2 << keep;
    QTest::newRow("declares fewer bytes than it holds")
        << fixture("declared_short.zip") << "data.bin" << 2 << keep;
    QTest::newRow("cut short") << fixture("truncated.QPK") << "0.QTN" << 2 << keep;
    QTest::newRow("name of 256 bytes") << fixture("pyzip.QPK") << QString(256, QLatin1Char('a')) << 2
                                       << keep;
  }
  void readEntryResults() {
    QFETCH(QString, archive);
    QFETCH(QString, member);
    QFETCH(int, code);
    QFETCH(QByteArray, bytes);
    QByteArray out("unchanged");
    QCOMPARE(ZipHandler::readEntry(archive, member, &out), code);
    if (code == 0 && out.startsWith("ORNAK"))
      out.truncate(bytes.size());
    QCOMPARE(out, bytes);
  }

  // A real bomb (4 MiB of zeros in 4 KiB) is refused by the size cap before
  // its bytes are held; under a larger cap it reads whole.
  void sizeCap() {
    QByteArray out;
    ZipHandler::setMaxEntrySize(1024 * 1024);
    QCOMPARE(ZipHandler::readEntry(fixture("zeros_4mib.zip"), "zeros.bin", &out), 2);
    QVERIFY(out.isEmpty());
    ZipHandler::setMaxEntrySize(0);
    QCOMPARE(ZipHandler::maxEntrySize(), ZipHandler::DefaultMaxEntrySize);
    QCOMPARE(ZipHandler::readEntry(fixture("zeros_4mib.zip"), "zeros.bin", &out), 0);
    QCOMPARE(out, QByteArray(4 * 1024 * 1024, '\0'));
  }

  void extractEntry() {
    QTemporaryDir dir;
    // A longer file is replaced by exactly the member's bytes.
    const QString target = dir.filePath("out.bin");
    QVERIFY(writeFile(target, QByteArray(500, 'z')));
    QCOMPARE(ZipHandler::extractEntry(fixture("pyzip.QPK"), "1.QTN", target), 0);
    QCOMPARE(readAll(target), QByteArray("melody one"));
    // A folder that does not exist: 3; a missing member: 2 and no file.
    QCOMPARE(ZipHandler::extractEntry(fixture("pyzip.QPK"), "1.QTN", dir.filePath("no/out.bin")), 3);
    QCOMPARE(ZipHandler::extractEntry(fixture("pyzip.QPK"), "7.QTN", dir.filePath("none.bin")), 2);
    QVERIFY(!QFile::exists(dir.filePath("none.bin")));
    // A damaged member creates no file either.
    QCOMPARE(ZipHandler::extractEntry(fixture("bad_crc.zip"), "package.dat", dir.filePath("crc.bin")), 2);
    QVERIFY(!QFile::exists(dir.filePath("crc.bin")));
  }

  // Hostile member names: the harmless member before is extracted, the
  // hostile one refused with 2, and nothing appears outside the folder.
  void extractAllStaysInside_data() {
    QTest::addColumn<QString>("archive");
    for (const char *tag : {"parent", "nested_parent", "backslash_parent", "absolute", "drive"})
      QTest::newRow(tag) << fixture(QStringLiteral("slip_%1.zip").arg(QLatin1String(tag)));
  }
  void extractAllStaysInside() {
    QFETCH(QString, archive);
    QTemporaryDir outer;
    const QString dest = outer.filePath("a/b");
    QVERIFY(QDir().mkpath(dest));
    QVERIFY(!QFile::exists("/tmp/vq_evil_absolute.txt"));
    QCOMPARE(ZipHandler::extractAll(archive, dest), 2);
    QCOMPARE(filesBelow(outer.path()), QStringList{"a/b/first.txt"});
    QCOMPARE(readAll(dest + "/first.txt"), QByteArray("first"));
    QVERIFY(!QFile::exists("/tmp/vq_evil_absolute.txt"));
  }

  void safeNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "0.QTN" << true;
    QTest::newRow("sub-folder") << "sub/0.QTN" << true;
    QTest::newRow("dots in a name") << "a..b/..c" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("parent") << "../x" << false;
    QTest::newRow("parent at the end") << "a/.." << false;
    QTest::newRow("backslash parent") << "a\\..\\..\\x" << false;
    QTest::newRow("absolute") << "/etc/x" << false;
    QTest::newRow("absolute backslash") << "\\x" << false;
    QTest::newRow("drive") << "c:x" << false;
    QTest::newRow("control character") << "a\nb" << false;
  }
  void safeNames() {
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(ZipHandler::isSafeMemberName(name), safe);
  }

  // extractAll writes members in order and stops at the first that cannot
  // be written (3); the members before it stay.
  void extractAllStopsAtWriteFailure() {
    QTemporaryDir dir;
    const QString zip = dir.filePath("three.zip");
    QVERIFY(writeZip(zip, {{"a.txt", "A"}, {"missing/b.txt", "B"}, {"c.txt", "C"}}));
    const QString dest = dir.filePath("dest");
    QVERIFY(QDir().mkpath(dest));
    QCOMPARE(ZipHandler::extractAll(zip, dest), 3);
    QCOMPARE(filesBelow(dest), QStringList{"a.txt"});
    QVERIFY(QDir().mkpath(dest + "/missing"));
    QCOMPARE(ZipHandler::extractAll(zip, dest), 0);
    QCOMPARE(filesBelow(dest), (QStringList{"a.txt", "c.txt", "missing/b.txt"}));
    QCOMPARE(readAll(dest + "/missing/b.txt"), QByteArray("B"));

    QCOMPARE(ZipHandler::extractAll(fixture("truncated.QPK"), dest), 2);
  }
};

VQ_TEST_MAIN_CORE(TestZipHandler)
#include "tst_ziphandler.moc"

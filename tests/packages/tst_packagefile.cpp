// The data package archive: the index byte for byte, what the reader
// accepts, slots, a round trip with one item per category, the archive as
// other tools see it (unzip -l and Python's zipfile), packages written by
// Python, hostile archives, indexes declaring more slots than any model
// has, items without a name, member names shared by two keys, and saves
// that fail without losing the old file.

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/resource.h>

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/ziphandler.h"
#include "lb/source/file/packagefile.h"
#include "tests/packages/ziptestutil.h"
#include "tests/support/testmain.h"
#include "tests/support/unwritablefolder.h"

using kiv::lorb::file::PackageFile;
using namespace vqpkg;

namespace {

const QByteArray Header = "ORNAK KIV LORBHANDLER PACKAGE FILE\n";

PackageFile::Item archiveItem(const QString &member, const QString &name) {
  PackageFile::Item item;
  item.memberName = member;
  item.name = name;
  return item;
}

QByteArray bytesFor(const QString &key, int size) {
  QByteArray b(size, Qt::Uninitialized);
  for (int i = 0; i < size; ++i)
    b[i] = char(qHash(key) + i * 31);
  return b;
}

// The process's peak resident memory so far, in bytes.
qint64 peakMemory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return qint64(usage.ru_maxrss) * 1024;
}

// Runs a tool; its standard output, or a failed test when it cannot run.
QString run(const QString &program, const QStringList &args, bool *ok) {
  QProcess p;
  p.start(program, args);
  *ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (!*ok)
    qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
  return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestPackageFile : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  // The package of the round trip: one PC file per category key of the
  // model, in slot (index of the key) of that key.
  PackageFile onePerCategory(QMap<QString, QByteArray> *contents) {
    const auto *model = kiv::lorb::data::Ld520Info::instance();
    PackageFile p(model->areaCountsByKey(), model->modelName().trimmed());
    int slot = 0;
    for (const kiv::lorb::data::AreaTableRow &row : model->areaTable()) {
      if (row.areaCount <= 0)
        continue;
      const QString key = row.category->categoryKey();
      const QString path = m_dir.filePath(QStringLiteral("Item %1%2").arg(key, row.category->extension()));
      const QByteArray bytes = bytesFor(key, 100 + 37 * slot);
      writeFile(path, bytes);
      const int s = slot % row.areaCount;
      p.addItem(key, s, path);
      contents->insert(QStringLiteral("%1/%2").arg(key).arg(s), bytes);
      ++slot;
    }
    return p;
  }

private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    kiv::lorb::data::KeyboardInfo::current = kiv::lorb::data::Ld520Info::instance();
  }

  // The index of the example: every byte, LF only.
  void indexBytes() {
    PackageFile p({{"MELODY", 3}}, "RT-9K");
    p.items("MELODY")->setItem(0, archiveItem("0.QTN", "abc"));
    QCOMPARE(p.packageDatText(),
             Header + "VERSION:1\nMODELNAME:RT-9K\nMELODY:0.QTN:616263::::\n");
    // Keys in order; an entry without slots is the key alone; non-ASCII
    // names are their UTF-8 bytes.
    PackageFile q({{"SONG", 1}, {"ARPEGGIO", 1}, {"DRUM", 2}}, "RT-9K");
    q.items("DRUM")->setItem(1, archiveItem("1.QDR", QString::fromUtf8("\xc3\xa9")));
    q.items("SONG")->items.clear();
    QCOMPARE(q.packageDatText(), Header + "VERSION:1\nMODELNAME:RT-9K\nARPEGGIO::\nDRUM:::1.QDR:c3a9\nSONG\n");
  }

  void headerChecks_data() {
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<bool>("accepted");
    const QByteArray body = "MELODY:0.QTN:61\n";
    QTest::newRow("version 1") << Header + "VERSION:1\nMODELNAME:RT-9K\n" + body << true;
    QTest::newRow("CR LF") << QByteArray(Header).replace("\n", "\r\n") + "VERSION:1\r\nMODELNAME:RT-9K\r\n" << true;
    QTest::newRow("version 2") << Header + "VERSION:2\nMODELNAME:RT-9K\n" + body << false;
    QTest::newRow("version 1.0") << Header + "VERSION:1.0\nMODELNAME:RT-9K\n" << false;
    QTest::newRow("empty model name") << Header + "VERSION:1\nMODELNAME:\n" << false;
    QTest::newRow("two colons") << Header + "VERSION:1\nMODELNAME:RT:9K\n" << false;
    QTest::newRow("header in lower case") << QByteArray(Header).toLower() + "VERSION:1\nMODELNAME:RT-9K\n" << false;
    QTest::newRow("header with a blank") << QByteArray(Header).replace("\n", " \n") + "VERSION:1\nMODELNAME:RT-9K\n" << false;
    QTest::newRow("two lines") << Header + "VERSION:1\n" << false;
    QTest::newRow("empty line before the model") << Header + "VERSION:1\n\nMODELNAME:RT-9K\n" << false;
  }
  void headerChecks() {
    QFETCH(QByteArray, index);
    QFETCH(bool, accepted);
    PackageFile p({{"DRUM", 2}}, "OLD");
    QCOMPARE(p.parseIndex(index), accepted);
    if (accepted) {
      QCOMPARE(p.modelName(), QStringLiteral("RT-9K"));
      QVERIFY(!p.items("DRUM"));
    } else { // nothing changes
      QCOMPARE(p.modelName(), QStringLiteral("OLD"));
      QVERIFY(p.items("DRUM"));
    }
  }

  void entryLines() {
    PackageFile p;
    QVERIFY(p.parseIndex(Header + "VERSION:1\nMODELNAME:RT-9K\n"
                                  "MELODY:0.QTN\n"                 // two fields: skipped
                                  "SONG\n"                         // key alone: no slots
                                  "PHRASE:0.QPH:6a6b:1.QPH:6A6B\n" // either case
                                  "ARPEGGIO:0.QAR:610062:1.QAR:6x62:2.QAR:616\n"
                                  "DRUM:0.QDR:61\n"
                                  "DRUM:::3.QDR:62\n"              // the later one holds
                                  "\n"
                                  "PATCH:0.QPF:61\n"));            // after the empty line
    QCOMPARE(p.entries().keys(), (QStringList{"ARPEGGIO", "DRUM", "PHRASE", "SONG"}));
    QCOMPARE(p.items("SONG")->items.size(), 0);
    QCOMPARE(p.itemAt("PHRASE", 0).name, QStringLiteral("jk"));
    QCOMPARE(p.itemAt("PHRASE", 1).name, QStringLiteral("jk"));
    QCOMPARE(p.itemAt("PHRASE", 1).memberName, QStringLiteral("1.QPH"));
    // A zero byte ends a name; malformed hexadecimal ends it at the bad pair.
    QCOMPARE(p.itemAt("ARPEGGIO", 0).name, QStringLiteral("a"));
    QCOMPARE(p.itemAt("ARPEGGIO", 1).name, QString());
    QCOMPARE(p.itemAt("ARPEGGIO", 2).name, QStringLiteral("a"));
    QCOMPARE(p.items("DRUM")->items.size(), 2);
    QCOMPARE(p.itemAt("DRUM", 1).memberName, QStringLiteral("3.QDR"));
    QVERIFY(p.itemAt("DRUM", 0).memberName.isEmpty());
    // Every archive item starts without a size.
    QCOMPARE(p.itemAt("PHRASE", 0).size, -1);
    QVERIFY(p.itemAt("PHRASE", 0).inArchive);
    QVERIFY(p.isEmpty());
  }

  void slotContents() {
    const QString file = m_dir.filePath("Bass.QDR");
    const QString bare = m_dir.filePath("noext");
    QVERIFY(writeFile(file, "12345"));
    QVERIFY(writeFile(bare, "xy"));
    PackageFile p({{"DRUM", 3}}, "RT-9K");
    p.addItem("DRUM", 5, file);
    QCOMPARE(p.items("DRUM")->items.size(), 6);
    QVERIFY(!p.itemAt("DRUM", 3).isUsed());
    QVERIFY(!p.itemAt("DRUM", 4).isUsed());
    QCOMPARE(p.itemAt("DRUM", 5).size, 5);
    QCOMPARE(p.itemAt("DRUM", 5).name, QStringLiteral("Bass.QDR"));
    QCOMPARE(p.itemSourceName("DRUM", 5), file);
    QCOMPARE(PackageFile::memberName(*p.items("DRUM"), 5), QStringLiteral("5.QDR"));
    p.addItem("DRUM", 0, file);
    QCOMPARE(PackageFile::memberName(*p.items("DRUM"), 0), QStringLiteral("0.QDR"));
    p.addItem("DRUM", 2, bare);
    QCOMPARE(PackageFile::memberName(*p.items("DRUM"), 2), QStringLiteral("2."));
    QVERIFY(PackageFile::memberName(*p.items("DRUM"), 1).isEmpty());
    QVERIFY(PackageFile::memberName(*p.items("DRUM"), 9).isEmpty());
    QVERIFY(!p.isEmpty());

    // A file that does not exist: no entry for an absent key; an existing
    // slot is emptied.
    p.addItem("SONG", 0, m_dir.filePath("absent.QSQ"));
    QVERIFY(!p.items("SONG"));
    p.addItem("DRUM", 0, QString());
    QVERIFY(!p.itemAt("DRUM", 0).isUsed());
    // An existing file under a new key creates the key.
    p.addItem("SONG", 1, file);
    QCOMPARE(p.items("SONG")->items.size(), 2);

    // Empty slot, slot beyond the list, absent key: 1 and the bytes stay.
    QByteArray out("keep");
    QCOMPARE(p.readItemBytes("DRUM", 0, &out), 1);
    QCOMPARE(p.readItemBytes("DRUM", 40, &out), 1);
    QCOMPARE(p.readItemBytes("LAYERTONE", 0, &out), 1);
    QCOMPARE(out, QByteArray("keep"));
    QCOMPARE(p.readItemBytes("DRUM", 5, &out), 0);
    QCOMPARE(out, QByteArray("12345"));

    // Vanished PC files are dropped.
    QVERIFY(QFile::remove(bare));
    p.dropMissingFiles();
    QVERIFY(!p.itemAt("DRUM", 2).isUsed());
    QVERIFY(p.itemAt("DRUM", 5).isUsed());
  }

  void isForModel() {
    PackageFile p({}, "RT-9K");
    QVERIFY(p.isForModel("RT-9K   "));
    QVERIFY(p.isForModel(" RT-9K"));
    QVERIFY(!p.isForModel("RT-770G"));
  }

  // One item per category: saved, listed by two other tools, opened again,
  // sized, read back, and saved over itself without losing a byte.
  void roundTrip() {
    QMap<QString, QByteArray> contents;
    PackageFile p = onePerCategory(&contents);
    const QString path = m_dir.filePath("all.QPK");
    QVERIFY(p.save(path));
    QCOMPARE(p.filePath(), QString()); // a save changes nothing in the package

    PackageFile q;
    QVERIFY(q.open(path));
    QCOMPARE(q.filePath(), path);
    QCOMPARE(q.modelName(), QStringLiteral("RT-9K"));
    QVERIFY(q.isEmpty());
    QVERIFY(!q.refreshSizes()); // the empty slots are never found
    QVERIFY(!q.isEmpty());
    QCOMPARE(q.entries().keys(), p.entries().keys());
    for (auto it = contents.cbegin(); it != contents.cend(); ++it) {
      const QString key = it.key().section('/', 0, 0);
      const int slot = it.key().section('/', 1).toInt();
      QByteArray got;
      QCOMPARE(q.readItemBytes(key, slot, &got), 0);
      QCOMPARE(got, it.value());
      QCOMPARE(q.itemAt(key, slot).size, qint64(it.value().size()));
      QCOMPARE(q.itemSourceName(key, slot), p.itemAt(key, slot).name);
      QCOMPARE(q.items(key)->items.size(), p.items(key)->items.size());
    }

    // Saved over the file it was opened from: every member's bytes stay.
    const QByteArray index = q.packageDatText();
    QVERIFY(q.save(path));
    PackageFile r;
    QVERIFY(r.open(path));
    QCOMPARE(r.packageDatText(), index);
    for (auto it = contents.cbegin(); it != contents.cend(); ++it) {
      QByteArray got;
      QCOMPARE(r.readItemBytes(it.key().section('/', 0, 0), it.key().section('/', 1).toInt(), &got), 0);
      QCOMPARE(got, it.value());
    }
  }

  // The archive as minizip lays it out: the index first, then the members
  // in key and slot order, deflated, DOS time 0 and date 0x0020, no
  // attributes, no comment.
  void archiveLayout() {
    QMap<QString, QByteArray> contents;
    const QString path = m_dir.filePath("layout.QPK");
    QVERIFY(onePerCategory(&contents).save(path));
    unzFile z = kiv::lorb::etc::ZipHandler::openArchive(path);
    QVERIFY(z);
    unz_global_info64 global{};
    QCOMPARE(unzGetGlobalInfo64(z, &global), UNZ_OK);
    QCOMPARE(global.size_comment, uLong(0));
    QStringList names;
    for (int r = unzGoToFirstFile(z); r == UNZ_OK; r = unzGoToNextFile(z)) {
      unz_file_info64 info{};
      QString name;
      QVERIFY(kiv::lorb::etc::ZipHandler::currentEntryName(z, &info, &name));
      names << name;
      QCOMPARE(info.compression_method, uLong(8));
      QCOMPARE(info.dosDate, uLong(0x00200000)); // date 0x0020, time 0
      // Zero but for the text flag that deflate itself sets on text data.
      QCOMPARE(info.internal_fa & ~uLong(1), uLong(0));
      QCOMPARE(info.external_fa, uLong(0));
      QCOMPARE(info.size_file_extra, uLong(0));
      QCOMPARE(info.size_file_comment, uLong(0));
    }
    unzClose(z);
    // Keys in order; the slot of each follows the model's area table.
    QCOMPARE(names, (QStringList{"package.dat", "4.QAR", "3.QDR", "2.QLT", "1.QTN", "0.QPF", "5.QPH",
                                 "6.QSQ"}));
  }

  void otherToolsListThePackage() {
    QMap<QString, QByteArray> contents;
    const QString path = m_dir.filePath("tools.QPK");
    QVERIFY(onePerCategory(&contents).save(path));
    bool ok = false;
    const QString listing = run("unzip", {"-l", path}, &ok);
    QVERIFY(ok);
    for (const char *member : {"package.dat", "1.QTN", "3.QDR", "6.QSQ"})
      QVERIFY2(listing.contains(QLatin1String(member)), qPrintable(listing));
    // Python checks every CRC and reports what it read.
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "for i in z.infolist():\n"
        "    assert i.compress_type == zipfile.ZIP_DEFLATED, i\n"
        "    print(i.filename, i.file_size, i.date_time)\n"
        "sys.stdout.write(z.read('package.dat').decode('ascii'))\n");
    const QString out = run("python3", {"-c", script, path}, &ok);
    QVERIFY(ok);
    QVERIFY2(out.contains("1.QTN " + QString::number(contents.value("MELODY/1").size()) +
                          " (1980, 1, 0, 0, 0, 0)"),
             qPrintable(out));
    QVERIFY2(out.contains("MODELNAME:RT-9K\nARPEGGIO::"), qPrintable(out));
  }

  // A package written by Python (CR LF, capitals, a stored member).
  void packageFromPython() {
    PackageFile p;
    QVERIFY(p.open(fixture("pyzip.QPK")));
    QCOMPARE(p.entries().keys(), (QStringList{"MELODY", "PHRASE"}));
    QCOMPARE(p.itemAt("MELODY", 0).name, QStringLiteral("ABC"));
    QCOMPARE(p.itemAt("MELODY", 2).name, QStringLiteral("jk"));
    p.refreshSizes();
    QCOMPARE(p.itemAt("MELODY", 2).size, 10);
    QCOMPARE(p.itemAt("PHRASE", 0).size, 0); // an empty member is a used slot
    QByteArray out;
    QCOMPARE(p.readItemBytes("MELODY", 2, &out), 0);
    QCOMPARE(out, QByteArray("melody one"));
    // Saved anew, the member takes its slot's name.
    const QString path = m_dir.filePath("fromPython.QPK");
    QVERIFY(p.save(path));
    QCOMPARE(PackageFile::readIndexBytes(path),
             Header + "VERSION:1\nMODELNAME:RT-9K\nMELODY:0.QTN:414243:::2.QTN:6a6b\nPHRASE:0.QPH:70\n");
    QByteArray again;
    QCOMPARE(kiv::lorb::etc::ZipHandler::readEntry(path, "2.QTN", &again), 0);
    QCOMPARE(again, QByteArray("melody one"));
  }

  // Hostile and broken archives are refused without touching the package.
  void hostileArchives_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("cut short") << fixture("truncated.QPK");
    QTest::newRow("index declares 4 GiB") << fixture("declared_huge.zip");
    QTest::newRow("index with a wrong CRC") << fixture("bad_crc.zip");
    QTest::newRow("no index") << fixture("empty_member.zip");
    QTest::newRow("no archive") << fixture("absent.QPK");
  }
  void hostileArchives() {
    QFETCH(QString, path);
    PackageFile p({{"MELODY", 2}}, "RT-9K");
    QVERIFY(!p.open(path));
    QCOMPARE(p.filePath(), QString());
    QCOMPARE(p.items("MELODY")->items.size(), 2);
  }

  // An index that declares more slots than any keyboard model has user
  // areas is refused before a slot is built: a few kilobytes of archive
  // that expand to millions of slots cost neither the memory nor the time
  // of building them.  The package stays as it was.
  void slotBombsAreRefused_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("accepted");
    const QByteArray header = Header + "VERSION:1\nMODELNAME:RT-9K\n";
    const qint64 perKey = PackageFile::maxSlotsPerKey();
    const qint64 total = PackageFile::maxSlots();
    QTest::newRow("40 million slots in one line") << header + "MELODY" << QByteArray("::")
                                                  << qint64(40000000) << false;
    QTest::newRow("1.5 million slots, a small index") << header + "MELODY" << QByteArray("::")
                                                      << qint64(1500000) << false;
    QTest::newRow("one slot more than a category holds")
        << header + "MELODY" << QByteArray(":0.QTN:61") << perKey + 1 << false;
    QTest::newRow("keys within bounds, too many slots together")
        << header << QByteArray("K").repeated(3) + QByteArray("::").repeated(int(perKey)) + "\n"
        << total / perKey + 1 << false;
    QTest::newRow("more entry lines than a model has areas")
        << header << QByteArray("KEY\n") << total + 1 << false;
    QTest::newRow("as many slots as a category holds")
        << header + "MELODY" << QByteArray("::") << perKey << true;
  }
  void slotBombsAreRefused() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, unit);
    QFETCH(qint64, count);
    QFETCH(bool, accepted);
    QVERIFY(PackageFile::maxSlotsPerKey() >= 180);
    QVERIFY(PackageFile::maxSlots() >= PackageFile::maxSlotsPerKey());
    const QString path = m_dir.filePath("bomb.QPK");
    QVERIFY(writeRepeatedIndex(path, head, unit, count, "\n"));
    QVERIFY(QFileInfo(path).size() < 1024 * 1024);

    const qint64 before = peakMemory();
    PackageFile p({{"DRUM", 2}}, "OLD");
    QCOMPARE(p.open(path), accepted);
    const qint64 grown = peakMemory() - before;
    QVERIFY2(grown < 48 * 1024 * 1024, qPrintable(QString("%1 MB more").arg(grown >> 20)));
    if (accepted) {
      QCOMPARE(p.items("MELODY")->items.size(), int(count));
    } else {
      QCOMPARE(p.modelName(), QStringLiteral("OLD"));
      QCOMPARE(p.items("DRUM")->items.size(), 2);
      QVERIFY(!p.items("MELODY"));
    }
  }

  // An item whose name is empty or undecodable in the index keeps its data
  // when the package is saved again, to another file and over itself.
  void namelessItemsKeepTheirData_data() {
    QTest::addColumn<QByteArray>("hexName");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty name") << QByteArray() << QString();
    QTest::newRow("not hexadecimal") << QByteArray("zz") << QString();
    QTest::newRow("zero byte first") << QByteArray("0061") << QString();
    QTest::newRow("cut at a bad pair") << QByteArray("61x2") << QStringLiteral("a");
  }
  void namelessItemsKeepTheirData() {
    QFETCH(QByteArray, hexName);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString source = dir.filePath("source.QPK");
    const QByteArray tone = bytesFor("nameless", 300);
    QVERIFY(writeZip(source, {{"package.dat", Header + "VERSION:1\nMODELNAME:RT-9K\nMELODY:0.QTN:" +
                                                  hexName + ":1.QTN:62\n"},
                              {"0.QTN", tone},
                              {"1.QTN", "named"}}));
    PackageFile p;
    QVERIFY(p.open(source));
    QCOMPARE(p.itemAt("MELODY", 0).name, name);
    for (const QString &target : {dir.filePath("copy.QPK"), source}) {
      QVERIFY(p.save(target));
      PackageFile q;
      QVERIFY(q.open(target));
      q.refreshSizes();
      QByteArray got;
      QCOMPARE(q.readItemBytes("MELODY", 0, &got), 0);
      QCOMPARE(got, tone);
      QCOMPARE(q.itemAt("MELODY", 0).size, qint64(tone.size()));
      QCOMPARE(q.itemAt("MELODY", 0).name, name);
      QCOMPARE(q.readItemBytes("MELODY", 1, &got), 0);
      QCOMPARE(got, QByteArray("named"));
    }
  }

  // Slot 0 of every category holds a file with the same suffix (or none, or
  // one differing in letter case only): every member name is unique, and
  // each slot reads back its own bytes, also after a save over itself.
  void sharedSuffixesStayApart_data() {
    QTest::addColumn<QStringList>("suffixes");
    QTest::newRow("the same suffix") << QStringList{".QTN"};
    QTest::newRow("no suffix") << QStringList{""};
    QTest::newRow("letter case only") << QStringList{".QTN", ".qtn", ".Qtn"};
    QTest::newRow("a suffix like a generated name") << QStringList{".QTN", "-2.QTN", ".qtn"};
  }
  void sharedSuffixesStayApart() {
    QFETCH(QStringList, suffixes);
    QTemporaryDir dir;
    const auto *model = kiv::lorb::data::Ld520Info::instance();
    PackageFile p(model->areaCountsByKey(), model->modelName().trimmed());
    QMap<QString, QByteArray> contents;
    int n = 0;
    for (const auto &row : model->areaCountsByKey()) {
      const QString path = dir.filePath(QStringLiteral("Item %1%2").arg(row.first, suffixes.at(n % suffixes.size())));
      const QByteArray bytes = bytesFor(row.first, 50 + n);
      QVERIFY(writeFile(path, bytes));
      p.addItem(row.first, 0, path);
      contents.insert(row.first, bytes);
      ++n;
    }
    const QString target = dir.filePath("shared.QPK");
    QVERIFY(p.save(target));

    // The archive as minizip lists it: no name twice, letter case ignored.
    QStringList names;
    unzFile z = kiv::lorb::etc::ZipHandler::openArchive(target);
    QVERIFY(z);
    for (int r = unzGoToFirstFile(z); r == UNZ_OK; r = unzGoToNextFile(z)) {
      QString name;
      QVERIFY(kiv::lorb::etc::ZipHandler::currentEntryName(z, nullptr, &name));
      QVERIFY2(!names.contains(name, Qt::CaseInsensitive), qPrintable(name));
      names << name;
    }
    unzClose(z);
    QCOMPARE(names.size(), contents.size() + 1);

    for (int round = 0; round < 2; ++round) {
      PackageFile q;
      QVERIFY(q.open(target));
      for (auto it = contents.cbegin(); it != contents.cend(); ++it) {
        QByteArray got;
        QCOMPARE(q.readItemBytes(it.key(), 0, &got), 0);
        QVERIFY2(got == it.value(), qPrintable(it.key()));
      }
      QVERIFY(q.save(target)); // over itself: the members come from the archive
    }
  }

  // A save that cannot read one of its members fails as a whole and keeps
  // the old package; no temporary file is left beside it.
  void failedSaveKeepsOldPackage() {
    QTemporaryDir dir;
    const QString target = dir.filePath("keep.QPK");
    const QByteArray old = "the old package";
    QVERIFY(writeFile(target, old));

    // A PC file that vanished after it was put into its slot.
    const QString gone = dir.filePath("gone.QTN");
    QVERIFY(writeFile(gone, "data"));
    PackageFile p({{"MELODY", 2}}, "RT-9K");
    p.addItem("MELODY", 1, gone);
    QVERIFY(QFile::remove(gone));
    QVERIFY(!p.save(target));
    QCOMPARE(readAll(target), old);

    // An archive item whose member is missing from the archive.
    const QString broken = dir.filePath("broken.zip");
    QVERIFY(writeZip(broken, {{"package.dat", Header + "VERSION:1\nMODELNAME:RT-9K\nDRUM:0.QDR:61\n"}}));
    PackageFile q;
    QVERIFY(q.open(broken));
    QVERIFY(!q.save(target));
    QCOMPARE(readAll(target), old);

    // The previous archive is gone.
    QVERIFY(QFile::remove(broken));
    QVERIFY(!q.save(target));
    // A destination folder that does not exist.
    QVERIFY(!PackageFile({{"MELODY", 1}}, "RT-9K").save(dir.filePath("no/such.QPK")));

    QCOMPARE(filesBelow(dir.path()), QStringList{"keep.QPK"});
  }

  // A package saved over an older file that is read-only.  A package is
  // only ever written beside it and renamed over it, so when the folder
  // takes no new file the folder is the cause and is named; in a folder
  // that does, the read-only file is.  The older file keeps its bytes.
  void saveOverReadOnlyFileNamesTheCause_data() {
    QTest::addColumn<bool>("folderLocked");
    QTest::addColumn<QString>("reason"); // <folder> and <file> stand for the paths
    QTest::newRow("read-only folder")
        << true << QStringLiteral("the folder <folder> is not writable: ") + QString::fromLocal8Bit(strerror(EACCES));
    QTest::newRow("writable folder") << false << QStringLiteral("Existing file <file> is not writable");
  }
  void saveOverReadOnlyFileNamesTheCause() {
    QFETCH(bool, folderLocked);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = dir.filePath("archive");
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath("Live 2.0.QPK");
    QVERIFY(writeFile(target, "older"));
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(target, readOnly));
    const QFile::Permissions folderBefore = QFile::permissions(folder);
    if (folderLocked)
      QVERIFY(QFile::setPermissions(folder, readOnly | QFile::ExeOwner | QFile::ExeUser));
    bool saved = true;
    QString error;
    vqtest::runWithoutPermissionOverride(
        [&] { saved = PackageFile({{"MELODY", 1}}, "RT-9K").save(target, &error); });
    QFile::setPermissions(folder, folderBefore);
    QVERIFY(!saved);
    reason.replace(QStringLiteral("<folder>"), folder).replace(QStringLiteral("<file>"), target);
    QCOMPARE(error, target + QStringLiteral(" could not be written: ") + reason);
    QCOMPARE(readAll(target), QByteArray("older"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Live 2.0.QPK"});
  }

  void indexFile() {
    const QString path = m_dir.filePath("package.dat");
    QVERIFY(writeFile(path, Header + "VERSION:1\nMODELNAME:RT-9K\nSONG:0.QSQ:61\n"));
    PackageFile p;
    QVERIFY(p.openIndexFile(path));
    QCOMPARE(p.filePath(), QString());
    QCOMPARE(p.itemAt("SONG", 0).memberName, QStringLiteral("0.QSQ"));
    QVERIFY(!p.openIndexFile(m_dir.filePath("absent.dat")));
  }

  void metaType() {
    PackageFile p({{"DRUM", 1}}, "RT-9K");
    const QVariant v = QVariant::fromValue(p);
    QCOMPARE(QMetaType::typeName(v.userType()), "kiv::lorb::file::PackageFile");
    QCOMPARE(v.value<PackageFile>().modelName(), QStringLiteral("RT-9K"));
  }
};

VQ_TEST_MAIN(TestPackageFile)
#include "tst_packagefile.moc"

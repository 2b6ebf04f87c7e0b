// The data package list (".cpk") and the common format file layout.

#include <QTemporaryDir>
#include <QtTest>

#include "lb/source/data/datacategory.h"
#include "lb/source/data/datapackage.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/file/commonformatfile.h"
#include "tests/packages/ziptestutil.h"
#include "tests/support/testmain.h"

using namespace kiv::lorb::data;
using kiv::lorb::file::CommonFormatFile;
using namespace vqpkg;

namespace {

// A kind of the common layout, for the tests.
class TestKindFile : public CommonFormatFile {
public:
  // The four characters that open the built file. After adoptModelVersion() they come back from
  // typeText(), and typeMatches() accepts them in a parsed file.
  QString expectedTypeText() const override { return QStringLiteral("TKND"); }
  const DataCategory *dataCategory() const override { return PhraseDataCategory::instance(); }
};

// Gives the same bytes on hosts of either byte order: le32(4) is 04 00 00 00.
QByteArray le32(qint32 v) {
  char c[4];
  qToLittleEndian(v, c);
  return QByteArray(c, 4);
}

} // namespace

// The slots share one temporary folder and the current keyboard model, which initTestCase() sets
// before the others run. Each slot builds its own packages, so none relies on the list another one
// left behind.
class TestDataPackage : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  // Elements are compared by category pointer, so these must be the same instances that the parser
  // hands out.
  const DataCategory *melody = MelodyDataCategory::instance();
  const DataCategory *drum = DrumDataCategory::instance();

  // Each call writes to the same list.cpk, so only the content of the latest call can be loaded.
  QString listFile(const QByteArray &lines) {
    const QString path = m_dir.filePath("list.cpk");
    writeFile(path, lines);
    return path;
  }

private slots:
  // Must come first: the KEYBOARD line of a saved list and the model name of a common format file
  // both come from the current model.
  void initTestCase() { KeyboardInfo::current = Ld520Info::instance(); }

  void saveWritesTheLines() {
    DataPackage p;
    p.append(DataPackageElement(melody, 3, "abc.QTN"));
    // An element without a category is saved as an empty line and its path is lost, hence three
    // elements here but two after loading.
    p.append(DataPackageElement(nullptr, 0, "lost.QTN"));
    p.append(DataPackageElement(drum, 0, "sub/d.QDR"));
    const QString path = m_dir.filePath("saved.cpk");
    QVERIFY(p.save(path));
    QCOMPARE(readAll(path), QByteArray("ORNAK MUSIC DATA PACKAGE 2010\nKEYBOARD:RT-9K\nMELODY:3:abc.QTN\n\n"
                                       "DRUM:0:sub/d.QDR\n"));
    // Read back: the empty line is skipped.
    DataPackage q;
    QVERIFY(q.load(path));
    QCOMPARE(q.keyboardName(), QStringLiteral("RT-9K"));
    QCOMPARE(q.elements().size(), 2);
    QCOMPARE(q.elements().at(1).path, QStringLiteral("sub/d.QDR"));
    QVERIFY(q.elements().at(1).category == drum);
    QVERIFY(!p.save(m_dir.filePath("no/such/folder.cpk")));
  }

  void headerChecks_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("plain") << QByteArray("ORNAK MUSIC DATA PACKAGE 2010\nKEYBOARD:X\n") << true;
    QTest::newRow("CR LF") << QByteArray("ORNAK MUSIC DATA PACKAGE 2010\r\nKEYBOARD:X\r\n") << true;
    // The header is compared without trimming: a carriage return before the line feed is
    // tolerated, a trailing blank is not.
    QTest::newRow("header with a blank") << QByteArray("ORNAK MUSIC DATA PACKAGE 2010 \nKEYBOARD:X\n")
                                         << false;
    QTest::newRow("keyboard in lower case")
        << QByteArray("ORNAK MUSIC DATA PACKAGE 2010\nkeyboard:X\n") << false;
  }
  void headerChecks() {
    QFETCH(QByteArray, content);
    QFETCH(bool, loaded);
    DataPackage p;
    // Shows what load() does to an existing list. Success replaces it and failure leaves it alone,
    // so there is one element either way and only its path tells the two apart.
    p.append(DataPackageElement(melody, 1, "keep.QTN"));
    QCOMPARE(p.load(listFile(content + "MELODY:2:new.QTN\n")), loaded);
    QCOMPARE(p.elements().size(), 1);
    QCOMPARE(p.elements().at(0).path, QLatin1String(loaded ? "new.QTN" : "keep.QTN"));
    QVERIFY(!p.load(m_dir.filePath("absent.cpk")));
  }

  // Lines that name no known category, an area outside the model, no path,
  // or a path leaving the data folder are dropped.
  void elementLines_data() {
    // Areas count from 0, so areaCount - 1 is the last one accepted and areaCount itself the first
    // one refused.
    const int melodyAreas = Ld520Info::instance()->areaCount(MelodyDataCategory::instance());
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("last area") << QStringLiteral("MELODY:%1:abc.QTN").arg(melodyAreas - 1) << true;
    QTest::newRow("one beyond") << QStringLiteral("MELODY:%1:abc.QTN").arg(melodyAreas) << false;
    QTest::newRow("negative area") << "MELODY:-1:abc.QTN" << false;
    QTest::newRow("area not a number") << "MELODY:x:abc.QTN" << false;
    QTest::newRow("lower-case key") << "melody:3:abc.QTN" << false;
    QTest::newRow("unknown key") << "FOO:3:abc.QTN" << false;
    // The colon of a drive letter splits the line into a fourth field, so such a path can't be
    // expressed.
    QTest::newRow("four fields") << "MELODY:3:C:/abc.QTN" << false;
    QTest::newRow("no path") << "MELODY:3:" << false;
    QTest::newRow("sub-folder") << "MELODY:3:mine/abc.QTN" << true;
    QTest::newRow("absolute") << "MELODY:3:/etc/passwd" << false;
    QTest::newRow("parent") << "MELODY:3:../abc.QTN" << false;
    // The first ".." only cancels "a"; the second one climbs out of the data folder.
    QTest::newRow("nested parent") << "MELODY:3:a/../../abc.QTN" << false;
    // The path holds a single backslash, which has to count as a separator on every platform for
    // the ".." to be noticed.
    QTest::newRow("backslash parent") << "MELODY:3:..\\abc.QTN" << false;
  }
  void elementLines() {
    QFETCH(QString, line);
    QFETCH(bool, accepted);
    // Starts with values that no line in the table yields, so a refused line that still wrote to
    // the element would show.
    DataPackageElement e(drum, 7, "before");
    QCOMPARE(DataPackage::parseElementLine(line, &e), accepted);
    if (accepted) {
      QVERIFY(e.category == melody);
      QCOMPARE(DataPackage::elementLine(e), line);
    } else {
      QVERIFY(e.category == drum); // untouched
      QCOMPARE(e.path, QStringLiteral("before"));
    }
  }

  void listOperations() {
    DataPackage p;
    p.append(DataPackageElement(melody, 2, "a.QTN"));
    p.append(DataPackageElement(drum, 2, "b.QDR"));
    p.append(DataPackageElement(melody, 0, "c.QTN"));
    p.append(DataPackageElement(melody, 2, "d.QTN")); // replaces, keeps its place
    QCOMPARE(p.elements().size(), 3);
    QCOMPARE(p.elements().at(0).path, QStringLiteral("d.QTN"));
    // The replacement kept position 0 and the drum element is at 1, which leaves melody area 0 at
    // 2.
    QCOMPARE(p.indexOf(melody, 0), 2);
    QVERIFY(!p.contains(drum, 0));
    p.remove(drum, 0); // not there: nothing happens
    QCOMPARE(p.elements().size(), 3);
    QCOMPARE(p.elementsOf(melody).size(), 2);

    DataPackageElement found;
    QVERIFY(DataPackage::find(p.elements(), drum, 2, &found));
    QCOMPARE(found.path, QStringLiteral("b.QDR"));
    QVERIFY(!DataPackage::find(p.elements(), drum, 3, &found));

    // The result has one entry per area of the model, indexed by area and not by list order. Area
    // 0 was appended after area 2 yet comes first, and areas without an element hold an empty
    // string.
    const QStringList paths = DataPackage::pathsByArea(p.elementsOf(melody), melody, Ld520Info::instance());
    QCOMPARE(paths.size(), Ld520Info::instance()->areaCount(melody));
    QCOMPARE(paths.at(0), QStringLiteral("c.QTN"));
    QCOMPARE(paths.at(2), QStringLiteral("d.QTN"));
    QVERIFY(paths.at(1).isEmpty());

    DataPackage copy;
    copy.copyFrom(&p);
    QCOMPARE(copy.elements().size(), 3);
    p.remove(drum, 2);
    QCOMPARE(p.elements().size(), 2);
    p.clear();
    QVERIFY(p.elements().isEmpty());
  }

  // ----- common format file

  void commonFormatLayout() {
    TestKindFile f;
    f.adoptModelVersion();
    QCOMPARE(f.typeText(), QStringLiteral("TKND"));
    // The name is padded with blanks to eight characters, the width of its field in the file.
    QCOMPARE(f.modelName(), QStringLiteral("RT-9K   "));
    QCOMPARE(f.reserved().size(), 64);
    QVERIFY(f.versionMatchesModel());
    f.setVersion(4);
    f.setData("body");
    QByteArray out;
    QCOMPARE(f.build(out), 0);
    // The header takes 276 bytes: 4 for the type, 8 for the model name, 4 for the body length, 4
    // for the version and 256 reserved. The other 4 are the body.
    QCOMPARE(out.size(), 276 + 4);
    QCOMPARE(out.left(12), QByteArray("TKNDRT-9K   "));
    // The length counts the body alone, without the header, and is little-endian unlike the
    // version after it.
    QCOMPARE(out.mid(12, 4), le32(4));
    QCOMPARE(out.mid(16, 4), QByteArray("\0\0\0\4", 4)); // the version is big-endian
    QCOMPARE(out.mid(20, 256), QByteArray(256, '\0'));

    TestKindFile g;
    QCOMPARE(g.parse(out), 0);
    QCOMPARE(g.version(), 4);
    QCOMPARE(g.data(), QByteArray("body"));
    QVERIFY(g.typeMatches());
  }

  void commonFormatRefusals() {
    TestKindFile f;
    // 276 bytes with a length of 0: no body, refused.
    QCOMPARE(f.parse(QByteArray(276, '\0')), 3);
    // The header is complete at 12 + 4 + 4 + 256 = 276 bytes, so only the body length can cause
    // the refusal.
    QByteArray image = QByteArray("TKNDRT-9K   ") + le32(5) + QByteArray(4 + 256, '\0') + "abc";
    QCOMPARE(f.parse(image), 3); // length says 5, the body has 3
    // A seven-character model name does not match and builds one byte short.
    f.setModelName("RT-770G");
    QVERIFY(!f.versionMatchesModel());
    // A shorter list is filled up to 64 values, so the reserved part keeps its size in the file.
    f.setReserved({1, 2});
    QCOMPARE(f.reserved().size(), 64);
    QByteArray out;
    f.build(out);
    // The name is written unpadded: 4 + 7 + 4 + 4 + 256 = 275.
    QCOMPARE(out.size(), 275 + f.data().size());
  }
};

VQ_TEST_MAIN_CORE(TestDataPackage)
#include "tst_datapackage.moc"

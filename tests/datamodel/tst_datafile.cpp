/*
 * Checks the VdFile classes in both directions against file images put together by hand: build()
 * must give the same bytes, and parse() must take good images and refuse damaged ones. The helpers
 * kind0() and kind1() write the two layouts, a single body or a table of blocks, without the
 * classes under test, so a mistake there cannot cancel itself out. Later slots save and load real
 * files in a temporary folder, make saves fail, and pass images through the load-and-check
 * functions for a named model. The current model and the disk space query are global, and init()
 * resets both.
 */
#include "tests/support/testmain.h"

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/file/datafilecheck.h"
#include "lb/source/file/vdfile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

using namespace kiv::lorb::file;
using namespace kiv::lorb::data;


namespace {

QByteArray le32(quint32 v) {
  char c[4];
  qToLittleEndian(v, c);
  return QByteArray(c, 4);
}

quint32 crc(const QByteArray &b) { return quint32(crc32(0, reinterpret_cast<const Bytef *>(b.constData()), uInt(b.size()))); }

// Image with one body. By offset: 0 a zero byte, 1 the three letters and F, 5 three zeros, 8 the
// kind, 12 the CRC, 16 the version, 20 the category, 24 the length, 28 the body. The CRC covers
// the body alone, so rows can alter header fields without computing it again.
QByteArray kind0(const char *letters, quint32 version, quint32 category, const QByteArray &body) {
  return QByteArray(1, '\0') + letters + "F" + QByteArray(3, '\0') + le32(0) + le32(crc(body)) + le32(version) +
         le32(category) + le32(quint32(body.size())) + body;
}

// Image with a block table. It matches kind0() up to the version; the count follows at 20 and the
// table at 24, with 8 bytes per entry for category and length. Two entries put the bodies at 24 +
// 16 = 40. A count that is not negative is written as given, true or not: 0x20000002 entries of 8
// bytes come to 16 in 32-bit arithmetic, just the size of a table with two entries.
QByteArray kind1(const char *letters, quint32 version, const QList<QPair<quint32, QByteArray>> &entries,
                 qint64 count = -1) {
  QByteArray payload;
  for (const auto &e : entries)
    payload += e.second;
  QByteArray out = QByteArray(1, '\0') + letters + "F" + QByteArray(3, '\0') + le32(1) + le32(crc(payload)) +
                   le32(version) + le32(quint32(count < 0 ? entries.size() : count));
  for (const auto &e : entries)
    out += le32(e.first) + le32(quint32(e.second.size()));
  return out + payload;
}

// Repeatable filler. With a step of 7 neighbouring bytes differ and the pattern comes round only
// after 256 bytes, so shifted or cut data shows up.
QByteArray bytes(int n, char seed) {
  QByteArray b(n, Qt::Uninitialized);
  for (int i = 0; i < n; ++i)
    b[i] = char(seed + i * 7);
  return b;
}

const DataCategory *C(const DataCategory *c) { return c; }

} // namespace

// m_dir is one temporary folder for the whole run, deleted along with this object. The slots share
// it, so their file names must not collide, and the names absent and nothing.QSQ must stay unused.
class TestDataFile : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  // Replaces existing content, which lets data rows reuse a name, and closes the file on return.
  // QVERIFY would not compile here, as it returns without a value, so a failure ends the whole
  // run.
  QString write(const QString &name, const QByteArray &content) {
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
      qFatal("cannot write");
    return path;
  }

private slots:
  void initTestCase() { QVERIFY(m_dir.isValid()); }
  void init() {
    KeyboardInfo::current = Ld520Info::instance();
    // An empty function takes away the query left by saveAsTooLittleSpace(). That one reports no
    // free space and would make later saves fail.
    AbstractFile::setDiskSpaceQuery({});
  }

  // The 28-byte header of kind 0, byte for byte.
  void kind0Header() {
    VdPhraseDataFile f;
    f.adoptModelVersion();
    f.setData("ABCDE");
    QByteArray out;
    QCOMPARE(f.build(out), FileOk);
    // Spelled out instead of calling kind0(), so that the comparison with kind0() further down
    // also proves the helper other slots rely on.
    const QByteArray expected = QByteArray::fromHex("005150484600000000000000") + le32(crc("ABCDE")) +
                                QByteArray::fromHex("03000000" "23000000" "05000000") + "ABCDE";
    QCOMPARE(out, expected);
    QCOMPARE(out.size(), 28 + 5);
    QCOMPARE(out, kind0("QPH", 3, 35, "ABCDE"));
    QCOMPARE(f.headerSize(), 28);
    QCOMPARE(f.kind(), 0);
    QCOMPARE(f.blocks(), (BlockList{{35, QByteArray("ABCDE")}}));
    // An empty body: CRC-32 of no bytes is 0.
    VdSongDataFile empty;
    // build() writes the version that was set, 4, although the current model wants 3. It also
    // replaces what out still holds from the first image.
    empty.setVersion(4);
    QCOMPARE(empty.build(out), FileOk);
    QCOMPARE(out, QByteArray(1, '\0') + "QSQF" + QByteArray(3, '\0') + le32(0) + le32(0) + le32(4) + le32(36) + le32(0));
  }

  // The multi-block header with its table, byte for byte.
  void kind1Header() {
    VdDrumDataFile f;
    f.adoptModelVersion();
    // setBlocks() puts the blocks in the order of the class, TONE before DRUM, and drops a
    // category the class does not have, here 9.
    f.setBlocks({{6, "DRUM!"}, {3, "TONE"}, {9, "dropped"}});
    QCOMPARE(f.blocks(), (BlockList{{3, QByteArray("TONE")}, {6, QByteArray("DRUM!")}}));
    QByteArray out;
    QCOMPARE(f.build(out), FileOk);
    const QByteArray expected = QByteArray(1, '\0') + "QDRF" + QByteArray(3, '\0') + le32(1) + le32(crc("TONEDRUM!")) +
                                le32(3) + le32(2) + le32(3) + le32(4) + le32(6) + le32(5) + "TONEDRUM!";
    QCOMPARE(out, expected);
    // The bodies start at 24 + 2 * 8 = 40 and hold 4 + 5 bytes. headerSize() gives 48, so it does
    // not tell where the first body begins.
    QCOMPARE(out.size(), 40 + 9);
    QCOMPARE(f.headerSize(), 48);
    QCOMPARE(f.kind(), 1);
    QCOMPARE(f.mainCategory(), 6);
    VdLayerToneDataFile layer;
    QCOMPARE(layer.headerSize(), 48);
    QCOMPARE(layer.mainCategory(), 9);
  }

  // main is the category number stored in the file, so melody has 3 here although its psCategory()
  // is 5. Dsp has no row because it shares the file class of spec.
  void classConstants_data() {
    QTest::addColumn<const DataCategory *>("c");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<int>("main");
    QTest::newRow("melody") << C(MelodyDataCategory::instance()) << "QTN" << "Melody tone File" << 3;
    QTest::newRow("drum") << C(DrumDataCategory::instance()) << "QDR" << "Drum Tone File" << 6;
    QTest::newRow("layer") << C(LayerToneDataCategory::instance()) << "QLT" << "Tessel Layer Tone File" << 9;
    QTest::newRow("patch") << C(PatchDataCategory::instance()) << "QPF" << "Stage Setting File" << 2;
    QTest::newRow("phrase") << C(PhraseDataCategory::instance()) << "QPH" << "Phrase File" << 35;
    QTest::newRow("song") << C(SongDataCategory::instance()) << "QSQ" << "Song Sequencer File" << 36;
    QTest::newRow("arpeggio") << C(ArpeggioDataCategory::instance()) << "QAR" << "Arpeggio File" << 34;
    QTest::newRow("spec") << C(SpecDataCategory::instance()) << "QST" << "Setting File" << 42;
  }
  void classConstants() {
    QFETCH(const DataCategory *, c);
    QFETCH(QString, letters);
    QFETCH(QString, typeName);
    QFETCH(int, main);
    const QSharedPointer<VdFile> f = c->newFile();
    QCOMPARE(f->typeLetters(), letters);
    QCOMPARE(QLatin1Char('.') + letters, c->extension());
    QCOMPARE(f->typeName(), typeName);
    QCOMPARE(f->mainCategory(), main);
  }

  void kind0Parse_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("result");
    const QByteArray body = bytes(40, 'a');
    const QByteArray good = kind0("QSQ", 3, 36, body);
    QTest::newRow("good") << good << 0;
    QByteArray shortLength = good;
    // Offset 24 is the length. Claiming 39 for a body of 40 leaves one byte over, which a
    // single-body file may not have; the multi-block reader does accept trailing bytes.
    shortLength.replace(24, 4, le32(39));
    QTest::newRow("length one less") << shortLength << 3;
    QTest::newRow("category 35") << kind0("QSQ", 3, 35, body) << 3;
    QTest::newRow("other letters") << kind0("QPH", 3, 36, body) << 3;
    QByteArray lead = good;
    lead[0] = 1;
    QTest::newRow("lead byte 1") << lead << 3;
    QByteArray kind = good;
    kind[8] = 1;
    QTest::newRow("kind 1") << kind << 3;
    QByteArray badCrc = good;
    // Flips one bit in the third body byte, at 28 + 2, while the stored CRC stays as it was.
    badCrc[30] = char(badCrc[30] ^ 1);
    QTest::newRow("body changed") << badCrc << 3;
    QTest::newRow("version 4 on a version-3 model") << kind0("QSQ", 4, 36, body) << 3;
    QTest::newRow("version 2") << kind0("QSQ", 2, 36, body) << 3;
    QTest::newRow("empty") << QByteArray() << 3;
    QTest::newRow("header only, cut") << good.left(27) << 3;
    QTest::newRow("empty body") << kind0("QSQ", 3, 36, QByteArray()) << 0;
    QByteArray huge = good;
    // Adding this length up in 32 bits would be wrong: 28 + 0xFFFFFFFF wraps to 27, which looks
    // like a position inside the image.
    huge.replace(24, 4, le32(0xFFFFFFFFu));
    QTest::newRow("length 0xFFFFFFFF") << huge << 3;
  }
  void kind0Parse() {
    QFETCH(QByteArray, image);
    QFETCH(int, result);
    VdSongDataFile f;
    f.adoptModelVersion();
    QCOMPARE(f.parse(image), result);
    if (result == 0)
      QCOMPARE(f.data(), image.mid(28));
  }

  void kind1Parse_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("order");
    const QByteArray tone = bytes(12, 't'), drum = bytes(30, 'd');
    QTest::newRow("tone, drum") << kind1("QDR", 3, {{3, tone}, {6, drum}}) << 0 << QList<int>{3, 6};
    QTest::newRow("drum, tone") << kind1("QDR", 3, {{6, drum}, {3, tone}}) << 0 << QList<int>{6, 3};
    // The table has to name both categories of the class exactly once. A repeated, missing or
    // extra entry is refused even though the CRC is right.
    QTest::newRow("two TONE") << kind1("QDR", 3, {{3, tone}, {3, drum}}) << 3 << QList<int>{};
    QTest::newRow("one entry") << kind1("QDR", 3, {{6, drum}}) << 3 << QList<int>{};
    QTest::newRow("three entries") << kind1("QDR", 3, {{3, tone}, {6, drum}, {9, tone}}) << 3 << QList<int>{};
    QTest::newRow("layer letters") << kind1("QLT", 3, {{3, tone}, {6, drum}}) << 3 << QList<int>{};
    QTest::newRow("version 4 on a version-3 model") << kind1("QDR", 4, {{3, tone}, {6, drum}}) << 3 << QList<int>{};
    // Bytes behind the last entry are covered by the CRC and else ignored.
    QByteArray trailing = kind1("QDR", 3, {{3, tone}, {6, drum}});
    trailing += "tail";
    // Offset 12 is the CRC. It is computed again over bodies and tail, or the row would be refused
    // for its CRC and say nothing about the tail.
    trailing.replace(12, 4, le32(crc(tone + drum + "tail")));
    QTest::newRow("trailing bytes") << trailing << 0 << QList<int>{3, 6};
    // An entry longer than the body.
    QByteArray longEntry = kind1("QDR", 3, {{3, tone}, {6, drum}});
    // Offset 36 = 24 + 8 + 4 is the length in the second entry. Its body starts at 40 + 12 = 52,
    // and 52 + 0xFFFFFFF0 wraps to 36 in 32 bits, which would seem to fit.
    longEntry.replace(36, 4, le32(0xFFFFFFF0u));
    QTest::newRow("entry past the end") << longEntry << 3 << QList<int>{};
    // A count that would make a 32-bit table size wrap.
    QTest::newRow("huge count") << kind1("QDR", 3, {{3, tone}, {6, drum}}, 0x20000002LL) << 3 << QList<int>{};
    QTest::newRow("table cut") << kind1("QDR", 3, {{3, tone}, {6, drum}}).left(36) << 3 << QList<int>{};
  }
  void kind1Parse() {
    QFETCH(QByteArray, image);
    QFETCH(int, result);
    QFETCH(QList<int>, order);
    VdDrumDataFile f;
    f.adoptModelVersion();
    QCOMPARE(f.parse(image), result);
    if (result == 0) {
      QList<int> cats;
      for (const Block &b : f.blocks())
        cats.append(b.first);
      QCOMPARE(cats, order);
      // data() belongs to single-body files. A multi-block file leaves it empty and hands its
      // content out through blocks().
      QVERIFY(f.data().isEmpty());
    }
  }

  // A parsed file with DRUM first keeps that order; after setBlocks a new
  // build writes TONE first.
  void kind1Reorder() {
    const QByteArray tone = bytes(12, 't'), drum = bytes(30, 'd');
    VdDrumDataFile f;
    f.adoptModelVersion();
    QCOMPARE(f.parse(kind1("QDR", 3, {{6, drum}, {3, tone}})), FileOk);
    f.setBlocks(f.blocks());
    QByteArray out;
    QCOMPARE(f.build(out), FileOk);
    QCOMPARE(out, kind1("QDR", 3, {{3, tone}, {6, drum}}));
  }

  // The version upgrade: a version-3 file read while the model wants 4 is
  // taken as version 4 and so written again.
  void versionUpgrade_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("multi");
    QTest::newRow("song") << kind0("QSQ", 3, 36, "song") << false;
    QTest::newRow("drum") << kind1("QDR", 3, {{3, "t"}, {6, "d"}}) << true;
  }
  void versionUpgrade() {
    QFETCH(QByteArray, image);
    QFETCH(bool, multi);
    KeyboardInfo::current = Ld520v0110Info::instance();
    QSharedPointer<VdFile> f;
    if (multi)
      f.reset(new VdDrumDataFile);
    else
      f.reset(new VdSongDataFile);
    f->adoptModelVersion();
    QCOMPARE(f->versionValue().toUInt(), 4u);
    QCOMPARE(f->parse(image), FileOk);
    QCOMPARE(f->versionValue().toUInt(), 4u);
    QVERIFY(f->versionMatchesModel());
    QByteArray out;
    QCOMPARE(f->build(out), FileOk);
    QCOMPARE(qFromLittleEndian<quint32>(out.constData() + 16), 4u);
    // Compares what follows the header and, for drum, the table: from 24 + 16 = 40 for two
    // entries, from 28 for one body. The upgrade changes the version number and leaves the content
    // alone.
    QCOMPARE(out.mid(multi ? 24 + 16 : 28), image.mid(multi ? 24 + 16 : 28));
    // The other way round is refused.
    KeyboardInfo::current = Ld520Info::instance();
    // Object and image both have version 4 and parse() still refuses: the current model decides,
    // not the version held by the object.
    QCOMPARE(f->parse(out), FileFormatError);
  }

  void settingVersion() {
    // No area-table row: made with version 0, only 0 is accepted.
    VdSettingDataFile f;
    f.setVersion(9);
    f.adoptModelVersion();
    QCOMPARE(f.versionValue().toUInt(), 0u);
    QCOMPARE(f.parse(kind0("QST", 0, 42, "spec")), FileOk);
    QCOMPARE(f.parse(kind0("QST", 3, 42, "spec")), FileFormatError);
    KeyboardInfo::current = Ld520v0110Info::instance();
    QCOMPARE(f.parse(kind0("QST", 0, 42, "spec")), FileOk);
  }

  void kind0SetBlocks() {
    VdPerformanceDataFile f;
    f.setData("keep");
    f.setBlocks({});
    QCOMPARE(f.data(), QByteArray("keep"));
    // A single-body file takes the first body in the list whatever its category, so 9 wins
    // although 2 is the file's own. An empty list changes nothing.
    f.setBlocks({{9, "first"}, {2, "second"}});
    QCOMPARE(f.data(), QByteArray("first"));
  }

  void loadMissing() {
    VdSongDataFile f;
    f.setData("untouched");
    QCOMPARE(f.load(m_dir.filePath("nothing.QSQ")), FileReadError);
    QCOMPARE(f.load(QString()), FileReadError);
    QCOMPARE(f.load(m_dir.path()), FileReadError); // a folder
    QCOMPARE(f.data(), QByteArray("untouched"));
    QBuffer closed;
    QCOMPARE(f.read(&closed), FileFormatError); // an empty device is no file
  }

  void saveAndLoad() {
    VdArpeggioDataFile f;
    f.adoptModelVersion();
    f.setData(bytes(200, 'q'));
    const QString path = m_dir.filePath("a.QAR");
    QCOMPARE(f.saveAs(path), FileOk);
    VdArpeggioDataFile back;
    back.adoptModelVersion();
    QCOMPARE(back.load(path), FileOk);
    QCOMPARE(back.data(), f.data());
    QBuffer buffer;
    // The buffer has not been opened, so write() has to do that itself. The 228 bytes are 28 of
    // header and 200 of body.
    QCOMPARE(f.write(&buffer), FileOk);
    QCOMPARE(buffer.data().size(), 228);
  }

  void saveAsTooLittleSpace() {
    const QString path = write("full.QPH", "old content");
    VdPhraseDataFile f;
    f.adoptModelVersion();
    f.setData(bytes(100, 'p'));
    // The first number is the free space. The image takes 28 + 100 = 128 bytes, so 127 is refused
    // and 128 is enough. The bytes of the old file about to be replaced are not counted as free.
    AbstractFile::setDiskSpaceQuery([](const QDir &) { return qMakePair(quint64(127), quint64(1000)); });
    QCOMPARE(f.saveAs(path), FileWriteError);
    QCOMPARE(f.saveAs(m_dir.filePath("new.QPH")), FileWriteError);
    QVERIFY(!QFile::exists(m_dir.filePath("new.QPH")));
    AbstractFile::setDiskSpaceQuery([](const QDir &) { return qMakePair(quint64(128), quint64(1000)); });
    QCOMPARE(f.saveAs(m_dir.filePath("new.QPH")), FileOk);
    // A failed query counts as no space at all.
    AbstractFile::setDiskSpaceQuery([](const QDir &) { return qMakePair(quint64(0), quint64(0)); });
    QCOMPARE(f.saveAs(path), FileWriteError);
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old content"));
  }

  void saveAsFailureKeepsOldFile() {
    // The folder cannot take the temporary file: the old file stays.
    const QString folder = m_dir.filePath("locked");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/x.QSQ");
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("old");
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    VdSongDataFile f;
    f.adoptModelVersion();
    f.setData("new");
    const bool root = QFileInfo(folder).isWritable(); // root ignores permissions
    if (!root)
      QCOMPARE(f.saveAs(path), FileWriteError);
    // Write permission comes back before the next checks, because the file in this folder could
    // not be deleted without it when m_dir is cleaned up.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!root) {
      QFile old(path);
      QVERIFY(old.open(QIODevice::ReadOnly));
      QCOMPARE(old.readAll(), QByteArray("old"));
    }
    // A path into a folder that does not exist.
    QCOMPARE(f.saveAs(m_dir.filePath("no/such/folder/x.QSQ")), FileWriteError);
    // A folder in the file's place is left alone.
    QVERIFY(QDir().mkpath(m_dir.filePath("taken.QSQ/inside")));
    // The folder has something in it, so a save that cleared the way before writing would be
    // noticed by the next check.
    QCOMPARE(f.saveAs(m_dir.filePath("taken.QSQ")), FileWriteError);
    QVERIFY(QFileInfo(m_dir.filePath("taken.QSQ/inside")).isDir());
  }

  // A multi-block object whose blocks do not match its categories would make
  // a file its own reader refuses: it is not written.
  void saveAsRefusesIncompleteItem() {
    const QString path = write("partial.QDR", "old");
    VdDrumDataFile f;
    f.adoptModelVersion();
    f.setBlocks({{6, "only drum"}});
    QByteArray out;
    QCOMPARE(f.build(out), FileFormatError);
    // The refusal carries the code of build(), not a write error, and the old file keeps its
    // content.
    QCOMPARE(f.saveAs(path), FileFormatError);
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    f.setBlocks({{6, "drum"}, {3, "tone"}});
    QCOMPARE(f.saveAs(path), FileOk);
    VdDrumDataFile back;
    back.adoptModelVersion();
    QCOMPARE(back.load(path), FileOk);
  }

  void tooLargeFile() {
    const QString path = m_dir.filePath("huge.QPH");
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QVERIFY(f.resize(AbstractFile::kMaxFileSize + 1)); // sparse
    }
    VdPhraseDataFile f;
    QCOMPARE(f.load(path), FileFormatError);
    // Removed at once, because a file system without sparse files would hold it at full size until
    // the end of the run.
    QFile::remove(path);
  }

  // Each result code of the load-and-check operations.
  void loadResultCodes_data() {
    QTest::addColumn<const DataCategory *>("c");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("error");
    // The name is padded with spaces and must be accepted like the plain RT-9K in
    // checkUsesCurrentModelVersion().
    const QString m = QStringLiteral("RT-9K   ");
    QTest::newRow("ok") << C(PhraseDataCategory::instance()) << m << kind0("QPH", 3, 35, bytes(100, 'x')) << true << 0;
    QTest::newRow("missing") << C(PhraseDataCategory::instance()) << m << QByteArray() << false << 1;
    QTest::newRow("other letters") << C(PhraseDataCategory::instance()) << m << kind0("QSQ", 3, 36, "x") << true << 3;
    QTest::newRow("tone file") << C(MelodyDataCategory::instance()) << m
                               << QByteArray("\x01QTNFK7A") + QByteArray(40, 0) << true << 3;
    // 8226 bytes is the largest phrase body that passes; one more gives code 5. The far larger
    // drum and song bodies below pass, as phrase alone has an item size limit.
    QTest::newRow("phrase 8226") << C(PhraseDataCategory::instance()) << m << kind0("QPH", 3, 35, bytes(8226, 'x'))
                                 << true << 0;
    QTest::newRow("phrase 8227") << C(PhraseDataCategory::instance()) << m << kind0("QPH", 3, 35, bytes(8227, 'x'))
                                 << true << 5;
    QTest::newRow("770G phrase 8227") << C(PhraseDataCategory::instance()) << "RT-770G"
                                      << kind0("QPH", 3, 35, bytes(8227, 'x')) << true << 5;
    QTest::newRow("big drum") << C(DrumDataCategory::instance()) << m
                              << kind1("QDR", 3, {{3, bytes(412, 't')}, {6, bytes(21272, 'd')}}) << true << 0;
    QTest::newRow("big song") << C(SongDataCategory::instance()) << m << kind0("QSQ", 3, 36, bytes(40000, 's'))
                              << true << 0;
    QTest::newRow("unknown model") << C(PhraseDataCategory::instance()) << "XY-1" << kind0("QPH", 3, 35, "x") << true
                                   << 4;
  }
  void loadResultCodes() {
    QFETCH(const DataCategory *, c);
    QFETCH(QString, model);
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(int, error);
    const QString path = exists ? write(QStringLiteral("load") + c->extension(), content) : m_dir.filePath("absent");
    // None of the expected codes is -1, so a function that left e unset, even on success, would be
    // caught.
    FileError e = -1;
    QSharedPointer<AbstractFile> f = kiv::lorb::gui::loadDataFileForModel(c, model, path, &e);
    QCOMPARE(e, error);
    QCOMPARE(f.isNull(), error != 0);
    // The same bytes without a file must give the same code. The missing row is skipped, having no
    // content to parse.
    if (exists) {
      e = -1;
      f = kiv::lorb::gui::parseDataFileForModel(c, model, content, &e);
      QCOMPARE(e, error);
      QCOMPARE(f.isNull(), error != 0);
    }
  }

  void checkUsesCurrentModelVersion() {
    // A file made before the model changed no longer matches it.
    const QSharedPointer<VdFile> f = SongDataCategory::instance()->newFile();
    FileError e = -1;
    QVERIFY(kiv::lorb::gui::checkDataFileForModel(SongDataCategory::instance(), 0, f, "RT-9K", &e));
    QCOMPARE(e, 0);
    // The object keeps version 3 from when it was made, while this model wants 4. parse() would
    // raise 3 to 4, but the check does not and refuses with code 3.
    KeyboardInfo::current = Ld520v0110Info::instance();
    QVERIFY(!kiv::lorb::gui::checkDataFileForModel(SongDataCategory::instance(), 0, f, "RT-9K", &e));
    QCOMPARE(e, 3);
    // A previous failure is handed on.
    QVERIFY(!kiv::lorb::gui::checkDataFileForModel(SongDataCategory::instance(), 2, f, "RT-9K", &e));
    // The version is still wrong, which by itself would give 3, so the earlier failure takes
    // precedence over the check's own findings.
    QCOMPARE(e, 2);
  }
};

VQ_TEST_MAIN_CORE(TestDataFile)
#include "tst_datafile.moc"

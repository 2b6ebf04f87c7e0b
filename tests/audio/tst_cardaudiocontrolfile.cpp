// The card's audio control file: the entry and trailer layout, parsing and
// building, names that would leave the card folder, unique titles, the
// entry list and the files of the card folder.

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "lb/source/file/cardaudiocontrolfile.h"
#include "tests/support/testmain.h"

using kiv::lorb::file::AbstractFile;
using kiv::lorb::file::CardAudioControlFile;
using kiv::lorb::file::CardAudioEntry;
using kiv::lorb::file::CardAudioTrailer;

// Lets whole entries serve as a test data column: buildLeavesOutInvalidEntries hands
// CardAudioEntry values through addColumn and QFETCH, and both need the type's metatype.
Q_DECLARE_METATYPE(kiv::lorb::file::CardAudioEntry)

namespace {

// Fills an entry as it is held in memory, with the title unpadded. The length of 176,400 bytes is
// one second of 16-bit stereo at 44,100 Hz (44,100 x 2 x 2), so it agrees with the duration of 1.
CardAudioEntry entry(const QString &name, int rate, const QString &title,
                     const QString &extension = QStringLiteral("WV7")) {
  CardAudioEntry e;
  e.name = name;
  e.extension = extension;
  e.rateCode = rate;
  e.dataLength = 176400;
  e.duration = 1;
  e.title = title;
  return e;
}

// A raw 32-byte entry record.
QByteArray record(const QByteArray &name, const QByteArray &ext, quint8 rate,
                  const QByteArray &title = "Title       ") {
  // Starting from zero bytes pads a short name or extension with NULs. The fields lie at 0 (name,
  // 8 bytes), 8 (extension, 3), 11 (rate), 12 (length, 4), 16 (duration, 4) and 20 (title, 12).
  QByteArray r(32, '\0');
  // As many bytes are taken out as are put in, so the record stays 32 bytes long and the later
  // offsets hold; "_AAAAAAA" swaps 8 for 8, an empty name 0 for 0.
  r.replace(0, qMin(8, name.size()), name.left(8));
  r.replace(8, qMin(3, ext.size()), ext.left(3));
  r[11] = char(rate);
  qToLittleEndian<quint32>(1000, r.data() + 12);
  qToLittleEndian<quint32>(2, r.data() + 16);
  r.replace(20, qMin(12, title.size()), title.left(12));
  return r;
}

// Bytes 0 to 11 and 22 to 31 stay 0xFF, and 12 to 19 are zero. The 0xFF at offset 11, where an
// entry has its rate code, keeps a trailer from passing as an entry.
QByteArray trailer(quint8 state, quint8 number) {
  QByteArray r(32, char(0xFF));
  r.replace(12, 8, QByteArray(8, '\0'));
  r[20] = char(state);
  r[21] = char(number);
  return r;
}

bool touch(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write("audio") == 5;
}

} // namespace

class TestCardAudioControlFile : public QObject {
  Q_OBJECT

private slots:
  // A nonzero flag overrides the number, so 1 and 5 give 255 and 255. With flag 0 the number is
  // stored, but capped: 150 becomes 99.
  void trailerInit_data() {
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("storedNumber");
    QTest::newRow("flag set") << 255 << 255 << 255 << 255;
    QTest::newRow("any nonzero flag") << 1 << 5 << 255 << 255;
    QTest::newRow("state 0") << 0 << 5 << 0 << 5;
    QTest::newRow("number at most 99") << 0 << 150 << 0 << 99;
  }
  void trailerInit() {
    QFETCH(int, flag);
    QFETCH(int, number);
    QFETCH(int, state);
    QFETCH(int, storedNumber);
    const CardAudioTrailer t = CardAudioTrailer::init(flag, number);
    QCOMPARE(t.state, state);
    QCOMPARE(t.number, storedNumber);
  }

  // The entry record byte by byte, and the two trailer forms.
  void layout() {
    // The length and duration set below differ in each significant byte, so a wrong byte order or
    // a shifted field shows up in the comparison.
    CardAudioEntry e = entry(QStringLiteral("_1A2B3C4"), 2, QStringLiteral("Piano"));
    e.dataLength = 0x01020304;
    e.duration = 0x0A0B;
    QByteArray expected("_1A2B3C4WV7\x02", 12);
    expected.append("\x04\x03\x02\x01", 4);
    // The explicit length is needed because the value ends in zero bytes, which would otherwise
    // end the literal after two characters.
    expected.append("\x0B\x0A\x00\x00", 4);
    expected.append("Piano       ");
    QCOMPARE(e.toBytes(), expected);
    // Read back, the title keeps its padding.
    CardAudioEntry back = e;
    back.title = QStringLiteral("Piano       ");
    QCOMPARE(CardAudioEntry::fromBytes(expected.constData()), back);

    // A new control file starts with the FF FF trailer, and build() appends it after the entries.
    // initTrailer() then changes the trailer alone, which is why the second check skips the first
    // 32 bytes.
    CardAudioControlFile file;
    file.appendEntry(e);
    QByteArray built;
    QCOMPARE(file.build(built), 0);
    QCOMPARE(built, expected + trailer(0xFF, 0xFF));
    file.initTrailer(0, 42);
    QCOMPARE(file.build(built), 0);
    QCOMPARE(built.mid(32), trailer(0x00, 42));
  }

  // Result 3 stands for bytes that do not form a control file. Entries read before the bad record
  // are kept, while the trailer values stay at the 255 and 255 of a new file.
  void parse_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("number");
    const QByteArray a = record("_AAAAAAA", "WV7", 2);
    const QByteArray b = record("_BBBBBBB", "WV7", 1);
    // Length and duration are still 1000 and 2 here, so it is the rate code of 0 that makes the
    // entry free. Free entries count in the expected number of entries.
    const QByteArray free = record("", "", 0, "");
    QTest::newRow("empty") << QByteArray() << 0 << 0 << 255 << 255;
    // The size is no multiple of 32, and the whole input is refused: even the complete first
    // record yields no entry.
    QTest::newRow("33 bytes") << a + "x" << 3 << 0 << 255 << 255;
    QTest::newRow("no trailer") << a + b << 0 << 2 << 255 << 255;
    // The number read from a trailer is capped at 99 even in state 255, so FF FF reads as 255 and
    // 99. Without a trailer the number is 255.
    QTest::newRow("trailer FF FF") << a + free + trailer(0xFF, 0xFF) << 0 << 2 << 255 << 99;
    QTest::newRow("trailer 00 63") << a + trailer(0x00, 0x63) << 0 << 1 << 0 << 99;
    QTest::newRow("after the trailer is ignored") << a + trailer(0x00, 7) + QByteArray(32, 'z')
                                                  << 0 << 1 << 0 << 7;
    // 0x64 is 100, one above the highest number a trailer may hold. The record is then tried as an
    // entry and fails on its rate byte of 0xFF.
    QTest::newRow("00 64 is no trailer") << a + trailer(0x00, 0x64) << 3 << 1 << 255 << 255;
    // Parsing stops at the bad record: the valid entry behind it is not taken, so one entry
    // remains instead of two.
    QTest::newRow("rate byte 3") << a + record("_CCCCCCC", "WV7", 3) + b << 3 << 1 << 255 << 255;
    // Names that would leave the card folder or hide in a path.
    QTest::newRow("name with slash") << record("../evil", "WV7", 2) << 3 << 0 << 255 << 255;
    QTest::newRow("name dot dot") << record("..", "WV7", 2) << 3 << 0 << 255 << 255;
    QTest::newRow("name with backslash") << record("a\\b", "WV7", 2) << 3 << 0 << 255 << 255;
    QTest::newRow("extension dot dot") << record("_AAAAAAB", "..", 2) << 3 << 0 << 255 << 255;
    QTest::newRow("extension with slash") << record("_AAAAAAB", "a/b", 2) << 3 << 0 << 255
                                          << 255;
    // The literal is split because a hex escape takes in every hex digit that follows, and the A
    // after \x01 is one.
    QTest::newRow("control character") << record("_AA\x01" "AAAA", "WV7", 2) << 3 << 0 << 255
                                       << 255;
    QTest::newRow("DEL in extension") << record("_AAAAAAB", "W\x7F", 2) << 3 << 0 << 255 << 255;
  }
  void parse() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(int, entries);
    QFETCH(int, state);
    QFETCH(int, number);
    CardAudioControlFile file;
    QCOMPARE(file.parse(bytes), result);
    QCOMPARE(file.entries().size(), entries);
    QCOMPARE(file.trailerState(), state);
    QCOMPARE(file.trailerNumber(), number);
  }

  // What was read is written back unchanged; a missing trailer is added.
  void roundTrip() {
    // The free record in the middle has to keep its place as well as its length and duration,
    // since the output is compared byte for byte.
    const QByteArray body = record("_AAAAAAA", "WV7", 2) + record("", "", 0, "            ") +
                            record("_BBBBBBB", "WV7", 1, "Song        ");
    CardAudioControlFile file;
    QCOMPARE(file.parse(body + trailer(0x00, 0x63)), 0);
    QByteArray out;
    QCOMPARE(file.build(out), 0);
    QCOMPARE(out, body + trailer(0x00, 0x63));
    CardAudioControlFile noTrailer;
    QCOMPARE(noTrailer.parse(body), 0);
    QCOMPARE(noTrailer.build(out), 0);
    QCOMPARE(out, body + trailer(0xFF, 0xFF));
  }

  // Each row breaks one rule and keeps the others, so a row that fails names the check concerned.
  void buildLeavesOutInvalidEntries_data() {
    QTest::addColumn<CardAudioEntry>("bad");
    QTest::newRow("title of 13") << entry("_BAD0001", 2, "ABCDEFGHIJKLM");
    QTest::newRow("rate -1") << entry("_BAD0002", -1, "x");
    QTest::newRow("rate 3") << entry("_BAD0003", 3, "x");
    QTest::newRow("name of 9") << entry("_BAD00004", 2, "x");
    QTest::newRow("extension of 4") << entry("_BAD0005", 2, "x", "WAVE");
    QTest::newRow("name with separator") << entry("../x", 2, "x");
    // Joined from parts because a plain literal would end at the NUL and leave the valid name "a".
    QTest::newRow("name with NUL") << entry(QString("a") + QChar(0) + "b", 2, "x");
  }
  void buildLeavesOutInvalidEntries() {
    QFETCH(CardAudioEntry, bad);
    QVERIFY(!bad.isValid());
    CardAudioControlFile file;
    file.appendEntry(entry("_GOOD001", 2, "Hello"));
    file.appendEntry(bad);
    QVERIFY(!file.versionMatchesModel());
    QByteArray out;
    QCOMPARE(file.build(out), 0);
    // One entry and the trailer make 2 x 32 bytes. The bad entry is skipped while build() still
    // reports 0, so a caller learns of it through isValid(), not through the result.
    QCOMPARE(out.size(), 64);
    QCOMPARE(out.mid(20, 12), QByteArray("Hello       "));
  }

  // Spaces at the end are ignored on both sides, spaces at the start are not. The counter starts
  // at 2, and the title is shortened until both fit in 12 characters: 9 + "(2)", but 8 + "(10)".
  void uniqueTitle_data() {
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("unique");
    QTest::newRow("free") << QStringList{"Other"} << "Song" << "Song";
    QTest::newRow("taken") << QStringList{"Song"} << "Song" << "Song(2)";
    QTest::newRow("taken twice") << QStringList{"Song", "Song(2)"} << "Song" << "Song(3)";
    QTest::newRow("stored with spaces") << QStringList{"Song        "} << "Song" << "Song(2)";
    QTest::newRow("padded request") << QStringList{"Song"} << "Song        " << "Song(2)";
    QTest::newRow("twelve characters") << QStringList{"ABCDEFGHIJKL"} << "ABCDEFGHIJKL"
                                       << "ABCDEFGHI(2)";
    QTest::newRow("leading space counts") << QStringList{"Song"} << " Song" << " Song";
    QTest::newRow("ten taken") << QStringList{"ABCDEFGHIJKL", "ABCDEFGHI(2)", "ABCDEFGHI(3)",
                                              "ABCDEFGHI(4)", "ABCDEFGHI(5)", "ABCDEFGHI(6)",
                                              "ABCDEFGHI(7)", "ABCDEFGHI(8)", "ABCDEFGHI(9)"}
                               << "ABCDEFGHIJKL" << "ABCDEFGH(10)";
  }
  void uniqueTitle() {
    QFETCH(QStringList, titles);
    QFETCH(QString, wanted);
    QFETCH(QString, unique);
    CardAudioControlFile file;
    // The rate code alternates between 0 and 1, so the first title belongs to a free entry. It is
    // still taken: in the row "taken" that entry is the only one. The names are "_T" and six
    // digits, which fills the 8 characters.
    for (int i = 0; i < titles.size(); ++i)
      file.appendEntry(entry(QStringLiteral("_T%1").arg(i, 6, 10, QLatin1Char('0')), i % 2,
                             titles.at(i)));
    const QString got = file.uniqueTitle(wanted);
    QCOMPARE(got, unique);
    QVERIFY(got.size() <= 12);
  }

  // Used and free entries are counted separately. With used, free, used in the list, used entry 1
  // is list index 2 and free entry 0 is list index 1.
  void usedAndFreeEntries() {
    CardAudioControlFile file;
    file.appendEntry(entry("_USED001", 2, "one"));
    file.appendEntry(entry("", 0, ""));
    file.appendEntry(entry("_USED002", 1, "two"));
    QCOMPARE(file.usedEntryAt(1)->name, QStringLiteral("_USED002"));
    QCOMPARE(file.indexOfUsedEntry(1), 2);
    // Addresses are compared, so the result has to be the element in the list and not a copy. The
    // cast only makes the two pointer types equal.
    QCOMPARE(file.freeEntryAt(0), &const_cast<CardAudioEntry &>(file.entries().at(1)));
    QVERIFY(!file.usedEntryAt(2));
    QVERIFY(!file.freeEntryAt(1));
    QVERIFY(!file.usedEntryAt(-1));

    // The index counts used entries here too, so 1 replaces list index 2 and leaves the free entry
    // between them alone.
    file.replaceEntry(1, entry("_NEW0001", 2, "new"));
    QCOMPARE(file.entries().at(2).name, QStringLiteral("_NEW0001"));
    file.replaceEntry(5, entry("_NONE001", 2, "none")); // no such entry: nothing
    QCOMPARE(file.entries().size(), 3);
    // The entry leaves the list instead of turning into a free one, so the free entry moves up to
    // index 0.
    file.removeUsedEntry(0);
    QCOMPARE(file.entries().size(), 2);
    QCOMPARE(file.entries().at(0).rateCode, 0);
    file.adoptModelVersion();
    QVERIFY(file.entries().isEmpty());
    QCOMPARE(file.trailerState(), 255);
  }

  // ----- the card folder ------------------------------------------------------

  void dropMissingEntries() {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    CardAudioControlFile file;
    file.appendEntry(entry("_FILE001", 2, "first"));
    file.appendEntry(entry("", 0, ""));
    file.appendEntry(entry("_FILE002", 2, "second"));
    file.appendEntry(entry("_FILE003", 1, "third"));
    // The title marks this free entry, so the check below can tell that it kept its place behind
    // _FILE002.
    file.appendEntry(entry("", 0, "free"));
    QVERIFY(touch(folder.filePath("_FILE002.WV7")));
    // A used entry without a file is dropped, here _FILE001 and _FILE003. Free entries name no
    // file and stay, and so does the order.
    file.dropMissingEntries(folder);
    QCOMPARE(file.entries().size(), 3);
    QCOMPARE(file.entries().at(0).rateCode, 0);
    QCOMPARE(file.entries().at(1).name, QStringLiteral("_FILE002"));
    QCOMPARE(file.entries().at(2).title, QStringLiteral("free"));
  }

  void removeUsedEntryFile() {
    QTemporaryDir dir;
    // The card folder is a subfolder of the temporary one, so that "../x" further down leads to a
    // real place outside it.
    const QDir card(dir.filePath("MUSICDAT"));
    QVERIFY(QDir(dir.path()).mkdir("MUSICDAT"));
    CardAudioControlFile file;
    file.appendEntry(entry("", 0, ""));
    file.appendEntry(entry("_FILE001", 2, "first"));
    const QString path = card.filePath("_FILE001.WV7");
    QVERIFY(touch(path));
    // Read-only, as the copy command leaves its card files; the removal has to succeed regardless.
    QFile::setPermissions(path, QFile::ReadOwner);
    QVERIFY(file.removeUsedEntryFile(card, 0));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(file.entries().size(), 2);         // the entry stays
    QVERIFY(!file.removeUsedEntryFile(card, 0)); // no file any more
    QVERIFY(!file.removeUsedEntryFile(card, 1)); // no such entry

    // An entry that names a file outside the card folder deletes nothing.
    const QString outside = dir.filePath("x.WV7");
    // The file outside has to exist: otherwise the false below could simply mean that nothing was
    // found to delete.
    QVERIFY(touch(outside));
    file.replaceEntry(0, entry("../x", 2, "escape"));
    QVERIFY(!file.removeUsedEntryFile(card, 0));
    QVERIFY(QFile::exists(outside));
  }

  void saveAndLoad() {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("ORNAKWAV.DIR");
    CardAudioControlFile file(CardAudioTrailer::init(0, 12));
    file.appendEntry(entry("_FILE001", 2, "first"));
    QCOMPARE(file.saveToFolder(path), 0);
    QCOMPARE(QFileInfo(path).permissions() & QFile::WriteOwner, QFile::Permissions());

    // Saving again over the protected file works and protects it again.
    file.appendEntry(entry("_FILE002", 1, "second"));
    QCOMPARE(file.saveToFolder(path), 0);
    QCOMPARE(QFileInfo(path).permissions() & QFile::WriteOwner, QFile::Permissions());

    CardAudioControlFile loaded;
    QCOMPARE(loaded.loadFromFolder(path), 0);
    QCOMPARE(loaded.entries().size(), 2);
    QCOMPARE(loaded.entries().at(1).name, QStringLiteral("_FILE002"));
    // The file holds titles padded to 12 characters and loading keeps the spaces, while
    // titleExists() finds the title without them.
    QCOMPARE(loaded.entries().at(1).title, QStringLiteral("second      "));
    QVERIFY(loaded.titleExists(QStringLiteral("second")));
    QCOMPARE(loaded.trailerState(), 0);
    QCOMPARE(loaded.trailerNumber(), 12);
    QVERIFY(loaded.entryForPath(QDir(dir.path()), QDir(dir.path()).filePath("_FILE002.WV7")));

    // Too little room: 2, the old file intact and protected.
    AbstractFile::setDiskSpaceQuery([](const QDir &) { return qMakePair(quint64(10), quint64(10)); });
    // This third entry exists in memory only. The file on disk keeps two entries and the trailer,
    // the 3 x 32 bytes checked below.
    file.appendEntry(entry("_FILE003", 1, "third"));
    QCOMPARE(file.saveToFolder(path), 2);
    AbstractFile::setDiskSpaceQuery({});
    QCOMPARE(QFileInfo(path).size(), qint64(3 * 32));
    QCOMPARE(QFileInfo(path).permissions() & QFile::WriteOwner, QFile::Permissions());

    // Result 1 stands for a file that cannot be opened, as opposed to 3 for one with unusable
    // contents.
    CardAudioControlFile missing;
    QCOMPARE(missing.loadFromFolder(QDir(dir.path()).filePath("NOPE.DIR")), 1);
  }
};

VQ_TEST_MAIN_CORE(TestCardAudioControlFile)
#include "tst_cardaudiocontrolfile.moc"

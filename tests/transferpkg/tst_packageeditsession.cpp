// The package being edited, without its widgets: building a package slot by
// slot, the phrase memory rule, saving and reading back, and names that
// come from package files.

#include "tests/support/testmain.h"
#include "tests/transferpkg/pkgtestutil.h"

#include "lb/source/gui/transfer/packageeditsession.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace kiv::lorb;
using gui::PackageEditSession;
using vqxfer::writeDataFile;

// Drives PackageEditSession directly, with files written to temporary folders and no window. Tests
// start a session with initialize or readFile, fill slots through placeFiles, and check the
// package, the changed flag and the proposed save path; saved files are read back into a second
// session to compare names and bytes. The keyboard model and three categories are shared by the
// tests and set once in initTestCase. The last tests feed package files with awkward model and
// member names through the same read and save path.
class TestPackageEditSession : public QObject {
  Q_OBJECT

  const data::KeyboardInfo *model = nullptr;
  // Set in initTestCase, which Qt Test runs before the tests, so the tests use these pointers
  // without checking them.
  const data::DataCategory *melody = nullptr;
  const data::DataCategory *phrase = nullptr;
  const data::DataCategory *song = nullptr;

  // Gives -1 when the package has no list for the category, so that case can't be taken for a list
  // with no slots. The tests pass the result to placeFiles as the bound where placing ends.
  int slotCount(const PackageEditSession &s, const data::DataCategory *c) {
    const auto *items = s.package().items(c->categoryKey());
    return items ? items->items.size() : -1;
  }

private slots:
  // A failure here makes Qt Test skip the test functions, so none of them runs with a null model.
  void initTestCase() {
    model = vqxfer::useModel();
    QVERIFY(model);
    melody = data::MelodyDataCategory::instance();
    phrase = data::PhraseDataCategory::instance();
    song = data::SongDataCategory::instance();
  }

  void newPackageHasOneEmptySlotPerUserArea() {
    PackageEditSession s;
    s.initialize(model);
    QCOMPARE(s.package().modelName(), model->modelName().trimmed());
    QVERIFY(s.package().isEmpty());
    QVERIFY(!s.isChanged());
    QVERIFY(s.packageFilePath().isEmpty());
    // Each row pairs a category key with its number of areas. Rows with a count of zero are passed
    // over, so nothing is claimed here about a list for such a category.
    for (const auto &row : model->areaCountsByKey())
      if (row.second > 0)
        QCOMPARE(s.package().items(row.first)->items.size(), row.second);
  }

  // Where dropped files land, and where the loop stops.
  void placeFiles_data() {
    // Counting from the end keeps the rows independent of how many melody areas the model has: 2
    // means slots count - 2 and count - 1 are left.
    QTest::addColumn<int>("firstFromEnd");   // first slot, counted from the last slot
    QTest::addColumn<QStringList>("files");  // "M" melody, "S" song, "X" missing file
    QTest::addColumn<int>("placed");
    QTest::addColumn<int>("error");
    // Two slots are left for three files: two are placed and the third is dropped without an
    // error, because running out of slots is no failure.
    QTest::newRow("three on the second-to-last slot") << 2 << QStringList{"M", "M", "M"} << 2 << 0;
    // The song ends the drop with error 3 after one placed melody, so the valid third file is not
    // placed either.
    QTest::newRow("another category stops the drop") << 5 << QStringList{"M", "S", "M"} << 1 << 3;
    QTest::newRow("a missing file stops the drop") << 5 << QStringList{"X", "M"} << 0 << 1;
    // The same two slots as in the first row, but the file left over is a song. Error 3 shows that
    // files beyond the last slot are still checked, while the two melodies already placed stay.
    QTest::newRow("an invalid third file past the end still fails") << 2 << QStringList{"M", "M", "S"} << 2 << 3;
  }
  void placeFiles() {
    QFETCH(int, firstFromEnd);
    QFETCH(QStringList, files);
    QFETCH(int, placed);
    QFETCH(int, error);
    QTemporaryDir dir;
    PackageEditSession s;
    s.initialize(model);
    QStringList paths;
    // The index goes into both the name and the last argument, so files of one row differ. For "X"
    // only a path is listed and no file is made.
    for (int i = 0; i < files.size(); ++i) {
      const QString &kind = files.at(i);
      if (kind == "X")
        paths << QDir(dir.path()).absoluteFilePath("gone.QTN");
      else
        paths << writeDataFile(QDir(dir.path()), QString("f%1").arg(i), kind == "M" ? melody : song, 64, quint32(i));
    }
    const int count = slotCount(s, melody);
    const int first = count - firstFromEnd;
    const auto result = s.placeFiles(melody, first, paths, count);
    QCOMPARE(result.placed, placed);
    QCOMPARE(int(result.error), error);
    if (error)
      QVERIFY(!result.failedPath.isEmpty());
    // A drop that places nothing, as in the row with the missing file, must leave the session
    // unchanged.
    QCOMPARE(s.isChanged(), placed > 0);
    for (int i = 0; i < placed; ++i)
      QCOMPARE(s.package().itemAt(melody->categoryKey(), first + i).filePath, paths.at(i));
    // The slot after the last placed file must stay unused. The left side is evaluated first, so
    // in the rows with 2 from the end and 2 placed, itemAt is asked for slot count, one past the
    // last, and has to cope with that.
    QVERIFY(!s.package().itemAt(melody->categoryKey(), first + placed).isUsed() || first + placed >= count);
  }

  // The second drop on slot 3 counts as placed and takes over the slot instead of moving on to the
  // next free one.
  void dropOnFilledSlotReplacesAndClearingMarksChanged() {
    QTemporaryDir dir;
    PackageEditSession s;
    s.initialize(model);
    const QString a = writeDataFile(QDir(dir.path()), "a", melody, 32, 1);
    const QString b = writeDataFile(QDir(dir.path()), "b", melody, 48, 2);
    QCOMPARE(s.placeFiles(melody, 3, {a}, slotCount(s, melody)).placed, 1);
    QCOMPARE(s.placeFiles(melody, 3, {b}, slotCount(s, melody)).placed, 1);
    QCOMPARE(s.package().itemAt(melody->categoryKey(), 3).name, QFileInfo(b).fileName());

    // Clearing a slot that was already empty still sets the changed flag, while isEmpty stays
    // true. The two are separate facts, and a caller deciding whether to ask about saving needs
    // both.
    PackageEditSession empty;
    empty.initialize(model);
    empty.clearSlots(melody, {0});
    QVERIFY(empty.isChanged());
    QVERIFY(empty.package().isEmpty());
  }

  // The memory bar of the phrase category counts each slot as at least the
  // empty phrase's bytes; an empty package shows 0 %, one small phrase 1 %.
  void phraseMemoryPercent() {
    QTemporaryDir dir;
    PackageEditSession s;
    s.initialize(model);
    QCOMPARE(s.memoryPercent(phrase), 0);
    // -1 means the category has no memory figure, which keeps it apart from 0 % used.
    QCOMPARE(s.memoryPercent(melody), -1);
    // Widened to qint64 before the multiplication, so the product is not computed as an int.
    const qint64 emptyUse = qint64(model->areaCount(phrase)) * phrase->memoryCategoryNumber();
    QCOMPARE(s.usedMemory(phrase), emptyUse);
    const QString small = writeDataFile(QDir(dir.path()), "small", phrase, 200);
    QCOMPARE(s.placeFiles(phrase, 0, {small}, slotCount(s, phrase)).placed, 1);
    // The placed phrase takes the place of one empty phrase in the sum, it is not added on top.
    // With an empty phrase of 50 bytes, for example, the use would rise by 150, not 200.
    QCOMPARE(s.usedMemory(phrase), emptyUse - phrase->memoryCategoryNumber() + 200);
    QCOMPARE(s.memoryPercent(phrase), 1);
  }

  // Filling the phrase memory: the drop stops at the first phrase that would
  // not fit, the ones before it stay.
  void phraseMemoryFullStopsTheDrop() {
    QTemporaryDir dir;
    PackageEditSession s;
    s.initialize(model);
    const int limit = model->maxItemSize(phrase);
    QVERIFY(limit > 100);
    // What is left once each phrase area is counted with its empty phrase, which is the state of a
    // new package.
    const qint64 room = model->memoryCapacity(phrase) - qint64(model->areaCount(phrase)) * phrase->memoryCategoryNumber();
    const int each = limit;
    // Each big phrase costs only its size less the empty phrase it replaces, and the division
    // rounds down. For example, room for 1100 with phrases of 300 and empty ones of 50 gives 1100
    // / 250 = 4, with 100 left over.
    const int fit = int(room / (each - phrase->memoryCategoryNumber()));
    // Without this the drop could end at the last slot before the memory is full, and the checks
    // below would test the wrong limit.
    QVERIFY2(fit + 2 < model->areaCount(phrase), "the memory fills before the areas do");
    QStringList paths;
    // One file on disk is enough: the same path is listed fit + 2 times, and each mention takes a
    // slot and counts towards the memory.
    const QString one = writeDataFile(QDir(dir.path()), "big", phrase, each);
    for (int i = 0; i < fit + 2; ++i)
      paths << one;
    const auto result = s.placeFiles(phrase, 0, paths, slotCount(s, phrase));
    QVERIFY(result.memoryFull);
    QCOMPARE(result.placed, fit);
    // Full memory is reported through its own flag; error stays 0 because nothing is wrong with
    // the file itself.
    QCOMPARE(result.error, 0);
    QVERIFY(s.usedMemory(phrase) <= model->memoryCapacity(phrase));
    // 100 is kept for use that equals the capacity exactly; a few bytes less must still show 99.
    QCOMPARE(s.memoryPercent(phrase), 99 + (s.usedMemory(phrase) == model->memoryCapacity(phrase) ? 1 : 0));
  }

  // Save, read back: the slots become archive members with their names and
  // sizes; a PC file deleted before the save is left out.
  void saveAndReadBack() {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    PackageEditSession s;
    s.initialize(model);
    const QString m0 = writeDataFile(folder, "Lead", melody, 100, 7);
    const QString m2 = writeDataFile(folder, "Pad", melody, 120, 8);
    const QString p5 = writeDataFile(folder, "Groove", phrase, 300, 9);
    const QString gone = writeDataFile(folder, "Gone", melody, 10, 10);
    QCOMPARE(s.placeFiles(melody, 0, {m0}, slotCount(s, melody)).placed, 1);
    // The file "Gone" has to exist at this point, as a missing file would stop the drop. It lands
    // in slot 3, after "Pad" in slot 2, and is deleted only afterwards.
    QCOMPARE(s.placeFiles(melody, 2, {m2, gone}, slotCount(s, melody)).placed, 2);
    QCOMPARE(s.placeFiles(phrase, 5, {p5}, slotCount(s, phrase)).placed, 1);
    QVERIFY(QFile::remove(gone));

    // A fixed date makes the name predictable: model name, underscore, then year, month and day
    // with two digits each, so 14 December 2026 gives 261214.
    const QString target = s.proposedSavePath(folder, QDate(2026, 12, 14));
    QCOMPARE(target, folder.absoluteFilePath("RT-9K_261214.QPK"));
    // The save succeeds although the file of slot 3 is gone; that slot reads back as unused below.
    QVERIFY(s.saveTo(target));
    QVERIFY(QFile::exists(target));

    PackageEditSession back;
    QCOMPARE(back.readFile(target, model), PackageEditSession::ReadResult::Ok);
    QCOMPARE(back.packageFilePath(), target);
    QCOMPARE(back.package().modelName(), QString("RT-9K"));
    const auto item = [&](const data::DataCategory *c, int slot) { return back.package().itemAt(c->categoryKey(), slot); };
    QCOMPARE(item(melody, 0).name, QString("Lead.QTN"));
    QVERIFY(item(melody, 0).inArchive);
    QCOMPARE(item(melody, 0).size, QFileInfo(m0).size());
    QCOMPARE(item(melody, 2).name, QString("Pad.QTN"));
    QVERIFY(!item(melody, 3).isUsed());
    QCOMPARE(item(phrase, 5).name, QString("Groove.QPH"));
    QByteArray bytes;
    // readItemBytes returns 0 on success and fills the buffer with the whole data file, so it can
    // be compared with the file on disk.
    QCOMPARE(back.package().readItemBytes(phrase->categoryKey(), 5, &bytes), 0);
    QCOMPARE(bytes, vqpkg::readAll(p5));
    QCOMPARE(back.itemSize(phrase, 5), 300);
    // The proposal after a read is the file itself.
    QCOMPARE(back.proposedSavePath(folder, QDate(2026, 12, 14)), target);

    // Saving over the file that is open works from the working copy.
    const QString m7 = writeDataFile(folder, "Bass", melody, 90, 11);
    QCOMPARE(back.placeFiles(melody, 7, {m7}, slotCount(back, melody)).placed, 1);
    QVERIFY(back.saveTo(target));
    PackageEditSession again;
    QCOMPARE(again.readFile(target, model), PackageEditSession::ReadResult::Ok);
    QCOMPARE(again.package().itemAt(melody->categoryKey(), 0).name, QString("Lead.QTN"));
    QCOMPARE(again.package().itemAt(melody->categoryKey(), 7).name, QString("Bass.QTN"));
    // "Lead" came from the very archive that was overwritten, so its bytes show that the old
    // content was carried over, not just its name. The buffer still holds the phrase from before,
    // which is why the read must succeed before the comparison counts.
    QVERIFY(again.package().readItemBytes(melody->categoryKey(), 0, &bytes) == 0 && bytes == vqpkg::readAll(m0));
  }

  // The session has no file path, so each proposal is made from model name and date and then
  // checked against the folder. Numbering starts at (2), goes before the extension and moves on
  // past names already taken.
  void proposedNamesAreNumbered() {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    PackageEditSession s;
    s.initialize(model);
    const QDate day(2027, 1, 5);
    QCOMPARE(s.proposedSavePath(folder, day), folder.absoluteFilePath("RT-9K_270105.QPK"));
    vqpkg::writeFile(folder.absoluteFilePath("RT-9K_270105.QPK"), "x");
    QCOMPARE(s.proposedSavePath(folder, day), folder.absoluteFilePath("RT-9K_270105(2).QPK"));
    vqpkg::writeFile(folder.absoluteFilePath("RT-9K_270105(2).QPK"), "x");
    QCOMPARE(s.proposedSavePath(folder, day), folder.absoluteFilePath("RT-9K_270105(3).QPK"));
  }

  void readFailures() {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    PackageEditSession s;
    s.initialize(model);
    const QString m0 = writeDataFile(folder, "Lead", melody, 100, 7);
    s.placeFiles(melody, 0, {m0}, slotCount(s, melody));

    // A file that cannot be read changes nothing.
    QCOMPARE(s.readFile(folder.absoluteFilePath("missing.QPK"), model), PackageEditSession::ReadResult::ReadError);
    QCOMPARE(s.package().itemAt(melody->categoryKey(), 0).filePath, m0);
    QVERIFY(s.packageFilePath().isEmpty());

    // A file that is no package leaves a new empty package, yet the next
    // save proposes that file.
    const QString notPackage = folder.absoluteFilePath("notes.QPK");
    vqpkg::writeFile(notPackage, "just some text");
    QCOMPARE(s.readFile(notPackage, model), PackageEditSession::ReadResult::FormatError);
    QVERIFY(s.package().isEmpty());
    QCOMPARE(s.package().modelName(), QString("RT-9K"));
    // The test sets the path itself. Once a path is set it is proposed as it stands, without date
    // or number, even though the file exists.
    s.setPackageFilePath(notPackage);
    QCOMPARE(s.proposedSavePath(folder, QDate(2026, 1, 1)), notPackage);

    // A package cut short.
    QCOMPARE(s.readFile(vqpkg::fixture("truncated.QPK"), model), PackageEditSession::ReadResult::FormatError);
  }

  // Names inside a package file are outside input: a model name that holds
  // path separators must not lead the proposed file out of the data folder.
  void hostileModelNameStaysInTheDataFolder_data() {
    QTest::addColumn<QString>("modelName");
    QTest::newRow("parent folders") << "../../evil";
    QTest::newRow("absolute") << "/tmp/evil";
    QTest::newRow("backslashes") << "..\\..\\evil";
    QTest::newRow("reserved characters") << "a<b>c|d?e*\"f";
  }
  void hostileModelNameStaysInTheDataFolder() {
    QFETCH(QString, modelName);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // After the header lines, a category line lists its slots in order, each as a member name and
    // the coded item name. The member name must match an entry of the zip written below.
    const QString index = QString("ORNAK KIV LORBHANDLER PACKAGE FILE\nVERSION:1\nMODELNAME:%1\nMELODY:0.QTN:616263\n").arg(modelName);
    const QString path = folder.absoluteFilePath("hostile.zip");
    QVERIFY(vqpkg::writeZip(path, {{"package.dat", index.toLocal8Bit()}, {"0.QTN", "abc"}}));
    PackageEditSession s;
    QCOMPARE(s.readFile(path, model), PackageEditSession::ReadResult::Ok);
    // The model name is kept exactly as read; it is made fit for a file name only when a path is
    // proposed. As no model has that name, model() is null although one was passed to readFile.
    QCOMPARE(s.package().modelName(), modelName);
    QVERIFY(!s.model());
    // After a read the proposal would be the opened file itself; clearing the path forces a name
    // built from the model name.
    s.setPackageFilePath(QString());
    const QString proposal = s.proposedSavePath(folder, QDate(2026, 12, 14));
    QCOMPARE(QFileInfo(proposal).absolutePath(), folder.absolutePath());
    QVERIFY(QFileInfo(proposal).fileName().endsWith("_261214.QPK"));
    // Without a known model nothing is placed.
    const QString m0 = writeDataFile(folder, "Lead", melody, 100, 7);
    // The bound of 10 leaves plenty of room, so the missing model is the reason that nothing is
    // placed.
    QCOMPARE(s.placeFiles(melody, 0, {m0}, 10).placed, 0);
  }

  // Member names of a package made elsewhere are kept only for their
  // suffix; a suffix with separators does not survive into the archive we
  // write, and the items keep their bytes and names.
  void hostileMemberNamesAreNotWrittenBack() {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QByteArray index = "ORNAK KIV LORBHANDLER PACKAGE FILE\nVERSION:1\nMODELNAME:RT-9K\n"
                             "MELODY:0.QTN\\..\\..\\evil:2e2e2f2e2e2f6576696c:sub/../1.QTN:6f6b\n";
    const QString path = folder.absoluteFilePath("elsewhere.QPK");
    QVERIFY(vqpkg::writeZip(path, {{"package.dat", index}, {"0.QTN\\..\\..\\evil", "zero"}, {"sub/../1.QTN", "one"}}));
    PackageEditSession s;
    QCOMPARE(s.readFile(path, model), PackageEditSession::ReadResult::Ok);
    // The item name is kept as text, separators included; only the member name is made anew when
    // the package is saved.
    QCOMPARE(s.package().itemAt(melody->categoryKey(), 0).name, QString("../../evil"));
    const QString copy = folder.absoluteFilePath("copy.QPK");
    QVERIFY(s.saveTo(copy));
    PackageEditSession back;
    QCOMPARE(back.readFile(copy, model), PackageEditSession::ReadResult::Ok);
    // Digits, one dot, then letters, digits or underscores up to the end: "0.QTN" matches, while a
    // second dot or a separator does not. The suffix may be empty.
    const QRegularExpression plain("^[0-9]+\\.[A-Za-z0-9_]*$");
    for (int slot : {0, 1}) {
      const auto item = back.package().itemAt(melody->categoryKey(), slot);
      QVERIFY2(plain.match(item.memberName).hasMatch(), qPrintable(item.memberName));
    }
    // New member names must not break the link from slot to content: slots 0 and 1 still give
    // their own bytes.
    QByteArray bytes;
    QCOMPARE(back.package().readItemBytes(melody->categoryKey(), 0, &bytes), 0);
    QCOMPARE(bytes, QByteArray("zero"));
    QCOMPARE(back.package().readItemBytes(melody->categoryKey(), 1, &bytes), 0);
    QCOMPARE(bytes, QByteArray("one"));
    QCOMPARE(back.package().itemAt(melody->categoryKey(), 0).name, QString("../../evil"));
  }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included after the class, or the
// test does not link.
VQ_TEST_MAIN(TestPackageEditSession)
#include "tst_packageeditsession.moc"

// The wave map view: drops of real WAV/AIFF files on each map kind with the
// three file messages, keys (move, resize, delete of a multi-selection with
// its signals), drum copy and paste through the context menu, the shaded key
// columns, locking, and the deferred destruction of removed areas.

#include "tests/support/malformedsamples.h"
#include "tests/support/testmain.h"
#include "tests/wavemap/wavemaptestutil.h"
#include "widgets/wavemap/wavearea.h"
#include "widgets/wavemap/wavelayout.h"

#include <QAbstractButton>
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

using namespace wavemaptest;

namespace {

// An area that counts its destruction.
int g_destroyed = 0;
// Tests reset the shared counter to 0 before they place such areas, because it is a global that
// carries its value from one test function to the next.
class CountedArea : public WaveArea {
public:
  ~CountedArea() override { ++g_destroyed; }
};

// Puts the area straight onto the scene instead of going through addWave, so no file is read and
// no range is checked. The position takes the top left corner and the rectangle starts at (0, 0),
// so the area covers exactly r in scene coordinates. It has no URL yet; the callers that need one
// set it afterwards.
WaveArea *placeCounted(WaveLayout &map, const QRectF &r) {
  auto *area = new CountedArea;
  map.scene()->addItem(area);
  area->setPos(r.topLeft());
  area->setRect(QRectF(0, 0, r.width(), r.height()));
  return area;
}

// A sox-made WAV whose data chunk is stretched to dataBytes (zero-padded).
bool writeStretchedWav(const QString &source, const QString &target, quint32 dataBytes) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly))
    return false;
  QByteArray f = in.readAll();
  // The first chunk follows the 12 bytes of "RIFF", the file size and "WAVE". From there the loop
  // hops from chunk to chunk, 8 header bytes plus the stored size, until it stands on "data".
  int at = 12;
  while (at + 8 <= f.size() && f.mid(at, 4) != "data")
    at += 8 + int(qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(f.constData()) + at + 4));
  // The loop also ends when the chunks run out. Without a complete data header there is nothing to
  // stretch.
  if (at + 8 > f.size())
    return false;
  // Cuts directly behind the data header, which drops the old samples and whatever chunks came
  // after them, so the zeros appended next are the whole payload.
  f.resize(at + 8);
  f.append(QByteArray(int(dataBytes), '\0'));
  // Both stored lengths must match the new contents, or the file would count as damaged rather
  // than too large. With a 16-byte "fmt " chunk as the only one before it, "data" starts at 36;
  // 786434 data bytes then give a file of 786478 bytes and a RIFF size of 786470.
  qToLittleEndian<quint32>(dataBytes, reinterpret_cast<uchar *>(f.data()) + at + 4);
  qToLittleEndian<quint32>(quint32(f.size() - 8), reinterpret_cast<uchar *>(f.data()) + 4);
  QFile out(target);
  return out.open(QIODevice::WriteOnly) && out.write(f) == f.size();
}

// The message boxes are children of the map, which is how they are found without any accessor. A
// box that has been closed stays in this list until its deferred deletion has run.
QList<QMessageBox *> boxes(WaveLayout &map) { return map.findChildren<QMessageBox *>(); }

QStringList boxTexts(WaveLayout &map) {
  QStringList texts;
  for (QMessageBox *b : boxes(map))
    texts << b->text();
  return texts;
}

// Closing only schedules the deletion of a box, so the check runs the event loop until none is
// left. On a timeout the macro returns from this helper, not from the test that called it.
void closeBoxes(WaveLayout &map) {
  for (QMessageBox *b : boxes(map))
    b->close();
  QTRY_VERIFY(boxes(map).isEmpty());
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, initTestCase runs once before the first test, and init
// runs before each test and before each row of a table.
class TestWaveLayout : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void construction();
  void dropOnEachMapKind_data();
  void dropOnEachMapKind();
  void dropMessages_data();
  void dropMessages();
  void sampleRateWarningOncePerRun();
  void dropsThatDoNothing();
  void reversedOrOffMapRangesAreNotPlaced_data();
  void reversedOrOffMapRangesAreNotPlaced();
  void dropOnOccupiedCellOrStripIsRejectedSilently();
  void rubberBandSelectsTouchedAreas();
  void arrowsMoveTheGroupOrNothing();
  void ctrlArrowsResizeByMode_data();
  void ctrlArrowsResizeByMode();
  void deleteMultiSelection();
  void lockedAreasIgnoreKeysAndMouse();
  void drumCopyAndPaste();
  void noMenuOutsideDrumMaps();
  void copyDisarmedOnEveryRemoval_data();
  void copyDisarmedOnEveryRemoval();
  void removedAreasOutliveTheirSignals();
  void keptWaveWithAnUnusableFileIsMarked();
  void flaggedKeysAreShaded();
  void render();

private:
  // Holds the generated files and removes them with the test object. Names are shared between
  // tests and rows, so a row may overwrite what an earlier one wrote.
  QTemporaryDir m_tmp;
  QString m_tooLarge;
  QString m_tooLargeAndInvalid;
};

// The oversized files are built once here and then only read. A failed check in this function
// stops the whole run, so later tests can rely on both paths.
void TestWaveLayout::initTestCase() {
  QVERIFY(m_tmp.isValid());
  m_tooLarge = m_tmp.filePath("too_large.wav");
  m_tooLargeAndInvalid = m_tmp.filePath("too_large_8bit.wav");
  // One sample more than 786,432 bytes for one channel.
  QVERIFY(writeStretchedWav(fixture("tonefile/mono16_44k.wav"), m_tooLarge, 786434));
  // 786500 bytes is also above the limit of 786432, so this file breaks two rules at once. The row
  // "too large and 8-bit" uses it to show which of the two reasons is told.
  QVERIFY(writeStretchedWav(fixture("tonefile/mono8_44k.wav"), m_tooLargeAndInvalid, 786500));
}

// The "already warned" state is static and outlives each map. Without the reset, only the first
// row with an unusual sampling rate would get its box, and the later rows that expect one would
// fail.
void TestWaveLayout::init() { WaveLayout::resetSampleRateWarning(); }

void TestWaveLayout::construction() {
  WaveLayout map(nullptr);
  // The width of 512 is 128 keys at 4 units each; the same step of 4 is used for one velocity row.
  QCOMPARE(map.scene()->sceneRect(), QRectF(0, 0, 512, 556));
  QCOMPARE(map.scene()->items().size(), 1); // the keyboard strip
  QCOMPARE(map.scene()->items().first()->pos(), QPointF(0, 0));
  QVERIFY(map.acceptDrops());
  map.setAcceptDrops(false); // the editor's switch after Convert reaches the viewport
  QVERIFY(!map.viewport()->acceptDrops());
  map.setAcceptDrops(true);
  QVERIFY(map.viewport()->acceptDrops());
  QCOMPARE(map.dragMode(), QGraphicsView::RubberBandDrag);
  QCOMPARE(map.rubberBandSelectionMode(), Qt::IntersectsItemBoundingRect);
  QCOMPARE(map.viewportUpdateMode(), QGraphicsView::FullViewportUpdate);
  QCOMPARE(map.melodyFormat(), 0);
  QVERIFY(!map.isCopyArmed());
  for (int k = 0; k < 128; ++k)
    QVERIFY(!map.keyFlag(k));
  QStringList actions;
  // Both menu actions exist as children of the map from the start, not just while a menu is open.
  // The comparison depends on the order and on the map having no other action among its children.
  for (QAction *a : map.findChildren<QAction *>())
    actions << a->text();
  QCOMPARE(actions, (QStringList{"Copy", "Paste"}));
}

// A key's column starts at key * 4, and the rows start at y 48, below the keyboard strip. The
// expected rectangles follow from that: a melody drop on an empty map fills everything, a drum
// drop takes one key column, and a tessel layer drop takes all keys in a band 48 high.
void TestWaveLayout::dropOnEachMapKind_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QPointF>("at");
  QTest::addColumn<QRectF>("area");
  QTest::newRow("melody, WAV") << 0 << "tonefile/mono16_44k.wav" << QPointF(300.5, 401.7)
                               << QRectF(0, 48, 512, 512);
  // The point lies close to the bottom edge, at y 558 of rows that reach down to 560, and still
  // belongs to the last row.
  QTest::newRow("melody, stereo AIFF") << 0 << "tonefile/stereo16_44k.aif" << QPointF(2, 558)
                                       << QRectF(0, 48, 512, 512);
  // 243 / 4 is 60.75, so the drop belongs to key 60, whose column runs from 240 to 244.
  QTest::newRow("drum, WAV") << 1 << "tonefile/stereo16_44k.wav" << QPointF(243, 70)
                             << QRectF(240, 48, 4, 48);
  // The last column: 511 / 4 is 127.75, so key 127 starts at 508.
  QTest::newRow("drum, AIFF") << 1 << "tonefile/mono16_44k.aif" << QPointF(511, 95)
                              << QRectF(508, 48, 4, 48);
  // Neither coordinate is a multiple of 4. 41.5 / 4 is 10.375, which must round down to key 10 at
  // x 40.
  QTest::newRow("drum, bottom row off the grid") << 1 << "tonefile/mono16_44k.wav"
                                                << QPointF(41.5, 94.5) << QRectF(40, 48, 4, 48);
  QTest::newRow("tessel layer, bottom row") << 2 << "tonefile/mono16_44k.wav" << QPointF(7, 93)
                                            << QRectF(0, 48, 512, 48);
  QTest::newRow("tessel layer, AIFF") << 2 << "datamodel/sox_stereo_44100.aiff" << QPointF(100, 60)
                                      << QRectF(0, 48, 512, 48);
}

void TestWaveLayout::dropOnEachMapKind() {
  QFETCH(int, mode);
  QFETCH(QString, file);
  QFETCH(QPointF, at);
  QFETCH(QRectF, area);
  QList<LayoutReport> reports;
  auto map = makeMap(mode);
  recordLayoutChanges(*map, reports);
  map->show();
  QVERIFY(QTest::qWaitForWindowExposed(map.get()));
  dropUrls(*map, {fixtureUrl(file)}, at);
  const QList<WaveArea *> areas = map->waveAreas();
  QCOMPARE(areas.size(), 1);
  QCOMPARE(sceneRectOf(areas.first()), area);
  QCOMPARE(areas.first()->url(), fixtureUrl(file));
  // A dropped area becomes the only selected one, unlike an area placed by addWave, which stays
  // unselected.
  QVERIFY(areas.first()->isSelected());
  QCOMPARE(map->scene()->selectedItems().size(), 1);
  QVERIFY(boxes(*map).isEmpty());
  // One drop gives exactly one layout report, and that report already contains the new area.
  QCOMPARE(reports.size(), 1);
  QVERIFY(reports.first().assignable);
  QCOMPARE(reports.first().rows.size(), 1);
  QCOMPARE(reports.first().rows.first().areas, areas);
}

// The message and the added flag are independent. A refusal has a text and adds nothing, the
// sampling rate warning has a text and still adds the area, and an accepted file has no text at
// all.
void TestWaveLayout::dropMessages_data() {
  QTest::addColumn<int>("mode");
  // The words "tooLarge" and "tooLargeAndInvalid" are needed because the temporary paths are
  // members; dropMessages replaces them. A third form, "aiffRate:" followed by 20 hex digits,
  // makes it build an AIFF with that rate.
  QTest::addColumn<QString>("file"); // fixture, or "tooLarge" / "tooLargeAndInvalid"
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("added");
  // A refused file is named.
  const auto damaged = [](const QString &name) { return malformedsamples::damagedRefusal(name); };
  const QString large = malformedsamples::tooLargeRefusal("too_large.wav");
  const QString rate = "Warning:\nUnsupported Sampling Rate";
  // The index is the mode number, so the order must stay melody 0, drum 1, tessel layer 2.
  const char *kinds[] = {"melody", "drum", "tessel layer"};
  for (int mode = 0; mode < 3; ++mode) {
    const QByteArray kind = kinds[mode];
    QTest::newRow(kind + ", 8-bit WAV") << mode << "tonefile/mono8_44k.wav"
                                        << malformedsamples::bitsRefusal("mono8_44k.wav", 8)
                                        << false;
    QTest::newRow(kind + ", too large") << mode << "tooLarge" << large << false;
    // The file is placed although a box appears: an unusual rate is a warning, not a refusal.
    QTest::newRow(kind + ", 22,050 Hz AIFF") << mode << "tonefile/stereo16_22k.aif" << rate << true;
    // Malformed headers: the check every reader of sample files applies.
    for (const QString &file : malformedsamples::files())
      QTest::newRow(qPrintable(kind + ", " + file)) << mode << "malformed/" + file
                                                    << malformedsamples::damagedRefusal(file) << false;
  }
  // What the tone cannot hold is said.
  QTest::newRow("three channels") << 0 << "tonefile/three16_44k.wav"
                                  << malformedsamples::channelsRefusal("three16_44k.wav", 3) << false;
  QTest::newRow("24-bit") << 1 << "tonefile/mono24_44k.wav"
                          << malformedsamples::bitsRefusal("mono24_44k.wav", 24) << false;
  QTest::newRow("24-bit AIFF") << 2 << "tonefile/mono24_44k.aif"
                               << malformedsamples::bitsRefusal("mono24_44k.aif", 24) << false;
  QTest::newRow("8-bit AIFF") << 0 << "tonefile/mono8_44k.aif"
                              << malformedsamples::bitsRefusal("mono8_44k.aif", 8) << false;
  QTest::newRow("32-bit WAV") << 1 << "tonefile/mono32_44k.wav"
                              << malformedsamples::bitsRefusal("mono32_44k.wav", 32) << false;
  // Formats read in other layouts: what the tone cannot hold is said; a
  // 16-bit stereo file in the extensible layout (sub-format PCM) is placed.
  QTest::newRow("32-bit float") << 0 << "tonefile/mono32f_44k.wav"
                                << malformedsamples::floatRefusal("mono32f_44k.wav", 32) << false;
  QTest::newRow("64-bit float") << 1 << "tonefile/mono64f_44k.wav"
                                << malformedsamples::floatRefusal("mono64f_44k.wav", 64) << false;
  QTest::newRow("extensible float") << 2 << "tonefile/stereo32fx_44k.wav"
                                    << malformedsamples::floatRefusal("stereo32fx_44k.wav", 32) << false;
  // 0007 is the WAV format tag of mu-law. The refusal names the tag instead of the 8 bits of the
  // samples.
  QTest::newRow("mu-law") << 0 << "tonefile/mono8u_44k.wav"
                          << malformedsamples::layoutRefusal("mono8u_44k.wav", "0007") << false;
  QTest::newRow("extensible 24-bit") << 1 << "tonefile/mono24x_44k.wav"
                                     << malformedsamples::bitsRefusal("mono24x_44k.wav", 24) << false;
  QTest::newRow("extensible 4 channels") << 2 << "tonefile/four16x_44k.wav"
                                         << malformedsamples::channelsRefusal("four16x_44k.wav", 4) << false;
  // RIFF pads a chunk of odd length to an even one, so the chunk after the data begins one byte
  // later than the stored size suggests. A reader that misses the pad byte would call the file
  // damaged instead of naming its 8 bits.
  QTest::newRow("8-bit WAV, chunk after odd data") << 0 << "tonefile/mono8list_44k.wav"
                                                  << malformedsamples::bitsRefusal("mono8list_44k.wav", 8)
                                                  << false;
  // The empty message stands for "no box", and dropMessages ends early for these rows.
  for (int mode = 0; mode < 3; ++mode)
    QTest::newRow(QByteArray(kinds[mode]) + ", extensible 16-bit stereo")
        << mode << "tonefile/stereo16x_44k.wav" << QString() << true;
  QTest::newRow("not a sample") << 2 << "tonefile/mono16_44k.wav.raw"
                                << malformedsamples::notSampleRefusal("mono16_44k.wav.raw") << false;
  QTest::newRow("text named .wav") << 0 << "tonefile/notasample.wav"
                                   << malformedsamples::notSampleRefusal("notasample.wav") << false;
  QTest::newRow("16-bit AIFF-C") << 1 << "tonefile/mono16_44k.aifc"
                                 << malformedsamples::aiffCRefusal("mono16_44k.aifc") << false;
  QTest::newRow("file gone") << 0 << "tonefile/no such file.wav"
                             << malformedsamples::missing("no such file.wav") << false;
  // Only the format is told, although the size is over the limit too; a single drop never stacks
  // two boxes in these rows.
  QTest::newRow("too large and 8-bit: format only")
      << 0 << "tooLargeAndInvalid" << malformedsamples::bitsRefusal("too_large_8bit.wav", 8)
      << false;
  QTest::newRow("48 kHz WAV") << 0 << "tonefile/mono16_48k.wav" << rate << true;
  // An AIFF whose 80-bit rate is no sample rate, or one the tone cannot hold.
  QTest::newRow("infinite rate AIFF") << 0 << "aiffRate:7FFF8000000000000000" << damaged("rate.aif")
                                      << false;
  QTest::newRow("NaN rate AIFF") << 1 << "aiffRate:7FFFC000000000000001" << damaged("rate.aif")
                                 << false;
  // 2^32 is one more than a 32-bit unsigned number can hold, so a plain conversion to that type
  // cannot represent the rate. It has to be caught while it is still a floating point value.
  QTest::newRow("2^32 Hz AIFF") << 2 << "aiffRate:401F8000000000000000" << damaged("rate.aif")
                                << false;
  // A rate above what the tone holds is refused with that reason.
  QTest::newRow("96 kHz AIFF") << 0 << "aiffRate:400FBB80000000000000"
                               << malformedsamples::rateRefusal("rate.aif", 96000) << false;
  // Unlike 48 kHz, which is placed with the warning, 96 kHz is refused, and the same way on each
  // map kind.
  for (int mode = 0; mode < 3; ++mode)
    QTest::newRow(QByteArray(kinds[mode]) + ", 96 kHz 16-bit mono WAV")
        << mode << "tonefile/mono16_96k.wav" << malformedsamples::rateRefusal("mono16_96k.wav", 96000)
        << false;
  // A rate with a fraction is no damage. The file is placed with the ordinary warning.
  QTest::newRow("22254.5454... Hz AIFF") << 0 << "aiffRate:400DADDD1745D1745D17" << rate << true;
}

void TestWaveLayout::dropMessages() {
  QFETCH(int, mode);
  QFETCH(QString, file);
  QFETCH(QString, message);
  QFETCH(bool, added);
  // For an "aiffRate:" row this first yields a path that does not exist; the block below replaces
  // it with the generated file.
  QString path = file == "tooLarge"             ? m_tooLarge
                 : file == "tooLargeAndInvalid" ? m_tooLargeAndInvalid
                                                : fixture(file);
  if (file.startsWith("aiffRate:")) {
    // A sox-made AIFF with the 10 bytes of its "COMM" rate replaced.
    QFile in(fixture("tonefile/mono16_44k.aif"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    const int comm = bytes.indexOf("COMM");
    // An AIFF begins with "FORM", so a hit at 0 would be as wrong as the -1 for no hit.
    QVERIFY(comm > 0);
    // The rate starts 16 bytes after the start of "COMM": 4 for the name, 4 for the chunk size, 2
    // for the channels, 4 for the frame count and 2 for the sample size. Ten bytes replace ten, so
    // no stored length has to change. The mid(9) skips the prefix "aiffRate:".
    bytes.replace(comm + 16, 10, QByteArray::fromHex(file.mid(9).toLatin1()));
    path = m_tmp.filePath("rate.aif");
    // The file object lives only in this block. Leaving the block flushes and closes the file
    // before the map reads it.
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
  }
  QList<LayoutReport> reports;
  auto map = makeMap(mode);
  recordLayoutChanges(*map, reports);
  map->show();
  QVERIFY(QTest::qWaitForWindowExposed(map.get()));
  // The point (200, 60) is below the strip and inside the first 48 units of the rows, so it is a
  // valid drop on all three map kinds.
  dropUrls(*map, {QUrl::fromLocalFile(path)}, QPointF(200, 60));
  QCOMPARE(map->waveAreas().size(), added ? 1 : 0);
  // A refused file sends no layout report either, so a listener hears only of real changes.
  QCOMPARE(reports.size(), added ? 1 : 0);
  const QList<QMessageBox *> shown = boxes(*map);
  QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
  if (message.isEmpty())
    return;
  QMessageBox *box = shown.first();
  QCOMPARE(box->text(), message);
  QCOMPARE(box->windowTitle(), QString());
  QCOMPARE(box->icon(), QMessageBox::Critical);
  QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
  QVERIFY(box->windowFlags().testFlag(Qt::Dialog));
  // Shown without waiting for the user; it deletes itself when closed.
  QVERIFY(box->isVisible());
  // A box run with its own event loop would have held up dropUrls until someone closed it. Being
  // visible and not modal at this point shows that the drop returned at once.
  QVERIFY(!box->isModal());
  // The guarded pointer turns null when the box is destroyed, which shows that closing frees it
  // and not merely hides it.
  QPointer<QMessageBox> watch(box);
  QTest::mouseClick(static_cast<QWidget *>(box->button(QMessageBox::Ok)), Qt::LeftButton);
  QTRY_VERIFY(watch.isNull());
}

void TestWaveLayout::sampleRateWarningOncePerRun() {
  auto melody = makeMap(WaveLayout::MelodyMode);
  auto drum = makeMap(WaveLayout::DrumMode);
  // This holds only because init has cleared the static flag.
  QVERIFY(!WaveLayout::sampleRateWarningShown());
  QVERIFY(melody->addWave(WaveRange{0, 10, 0, 10}, fixtureUrl("tonefile/stereo16_22k.aif")));
  QCOMPARE(boxTexts(*melody), QStringList{"Warning:\nUnsupported Sampling Rate"});
  QVERIFY(WaveLayout::sampleRateWarningShown());
  // Later files of another rate, on any map, are added silently.
  QVERIFY(melody->addWave(WaveRange{20, 30, 0, 10}, fixtureUrl("tonefile/mono16_48k.wav")));
  // A second map and a third file: the flag belongs to the class, so the drum map stays silent
  // too.
  QVERIFY(drum->addWave(WaveRange{5, 5, 116, 127}, fixtureUrl("datamodel/sox_stereo_48000.aiff")));
  QCOMPARE(boxes(*melody).size(), 1);
  QVERIFY(boxes(*drum).isEmpty());
  // addWave neither selects nor reports.
  QVERIFY(melody->scene()->selectedItems().isEmpty());
  closeBoxes(*melody);
}

// A wave the tone holds is placed again whatever became of its file: a
// missing or unusable one is placed all the same, marked, and told once
// while its box shows; a new sample of that file is still refused.
void TestWaveLayout::keptWaveWithAnUnusableFileIsMarked() {
  auto map = makeMap(WaveLayout::TesselLayerMode);
  const QString path = m_tmp.filePath("kept.wav");
  QVERIFY(QFile::copy(fixture("tonefile/mono16_44k.wav"), path));
  const QUrl url = QUrl::fromLocalFile(path);
  // KeepUnusable makes no difference as long as the file is good: the area is placed, unmarked,
  // and no box appears.
  WaveArea *first = map->addWave(WaveRange{0, 9, 116, 127}, url, WaveLayout::KeepUnusable);
  QVERIFY(first && !first->isFileUnusable());
  QVERIFY(boxes(*map).isEmpty());
  // Returns true when no area on the map has an unusable file, and false as soon as one has.
  QVERIFY(map->markUnusableWaves());

  QVERIFY(QFile::remove(path));
  // The map looks at the files again on each call. The file vanished after the area was placed,
  // and the mark on the existing area follows.
  QVERIFY(!map->markUnusableWaves());
  QVERIFY(first->isFileUnusable());
  WaveArea *second = map->addWave(WaveRange{20, 29, 116, 127}, url, WaveLayout::KeepUnusable);
  QVERIFY(second && second->isFileUnusable());
  QVERIFY(map->addWave(WaveRange{40, 49, 116, 127}, url, WaveLayout::KeepUnusable));
  // One check and two placements have met the missing file by now, yet there is a single box,
  // because the first one is still open.
  QCOMPARE(boxTexts(*map), QStringList{malformedsamples::missing("kept.wav")});
  // Without the flag the same URL is treated as a new sample and refused. The range stays free,
  // which the placement of the same keys further down depends on.
  QVERIFY(!map->addWave(WaveRange{60, 69, 116, 127}, url));
  QCOMPARE(map->waveAreas().size(), 3);
  closeBoxes(*map);

  // QFile::copy does not overwrite, so the old file must be gone before another takes its name.
  // The path stays the same while its contents change from missing to 24-bit.
  QVERIFY(QFile::copy(fixture("tonefile/mono24_44k.wav"), path));
  QVERIFY(!map->markUnusableWaves());
  QVERIFY(map->addWave(WaveRange{60, 69, 116, 127}, url, WaveLayout::KeepUnusable));
  // With the earlier box closed, a new one may appear, and it gives the reason that holds now.
  QCOMPARE(boxTexts(*map), QStringList{malformedsamples::bitsRefusal("kept.wav", 24)});
  closeBoxes(*map);

  QVERIFY(QFile::remove(path));
  QVERIFY(QFile::copy(fixture("tonefile/mono16_44k.wav"), path));
  // Once the good file is back, the check removes the marks from all areas, including those that
  // were placed while the file was unusable.
  QVERIFY(map->markUnusableWaves());
  for (WaveArea *area : map->waveAreas())
    QVERIFY(!area->isFileUnusable());
}

void TestWaveLayout::dropsThatDoNothing() {
  QList<LayoutReport> reports;
  auto map = makeMap(WaveLayout::MelodyMode);
  recordLayoutChanges(*map, reports);
  // Two files in one drop are ignored as a whole; not even the first is placed.
  dropUrls(*map, {fixtureUrl("tonefile/mono16_44k.wav"), fixtureUrl("tonefile/stereo16_44k.wav")},
           QPointF(100, 100));
  // The next two URLs do not name local files. They are passed over without a message, unlike a
  // local file that cannot be used.
  dropUrls(*map, {QUrl("http://example.invalid/mono16_44k.wav")}, QPointF(100, 100));
  dropUrls(*map, {QUrl("qrc:/images/center_key_mark.png")}, QPointF(100, 100));
  dropUrls(*map, {}, QPointF(100, 100));
  QVERIFY(map->waveAreas().isEmpty());
  QVERIFY(reports.isEmpty());
  QVERIFY(boxes(*map).isEmpty());
}

// The four numbers are lowest key, highest key, lowest velocity and highest velocity, with both
// ends included.
void TestWaveLayout::reversedOrOffMapRangesAreNotPlaced_data() {
  QTest::addColumn<WaveRange>("range");
  QTest::addColumn<bool>("placed");
  QTest::newRow("in order") << WaveRange{10, 20, 30, 90} << true;
  QTest::newRow("one cell") << WaveRange{127, 127, 0, 0} << true;
  QTest::newRow("reversed keys") << WaveRange{200, -4, 0, 127} << false;
  // The borderline case: counted with both ends, 21 to 20 is 20 - 21 + 1 = 0 keys, an area of no
  // width rather than a negative one.
  QTest::newRow("keys one apart reversed") << WaveRange{21, 20, 0, 127} << false;
  QTest::newRow("reversed velocities") << WaveRange{10, 20, 90, 30} << false;
  // Keys end at 127. A range that starts on the map but runs past its edge is refused and not cut
  // off.
  QTest::newRow("beyond the last key") << WaveRange{120, 128, 0, 127} << false;
  QTest::newRow("below velocity 0") << WaveRange{0, 10, -1, 10} << false;
}

void TestWaveLayout::reversedOrOffMapRangesAreNotPlaced() {
  // The map places only an area of positive size inside it; anything else
  // is refused without a message.
  QFETCH(WaveRange, range);
  QFETCH(bool, placed);
  auto map = makeMap(WaveLayout::MelodyMode);
  WaveArea *area = map->addWave(range, fixtureUrl("tonefile/mono16_44k.wav"));
  QCOMPARE(area != nullptr, placed);
  QCOMPARE(map->waveAreas().size(), placed ? 1 : 0);
  // addWave returns null for a refused range, so the area may be read only in the placed rows.
  if (area)
    QCOMPARE(area->range(), range);
  QVERIFY(boxes(*map).isEmpty());
  // The same range put in order and on the map is placed.
  WaveRange fitted = range;
  // fitRangeToMap changes the range in place and reports whether it succeeded. Rows that were
  // placed at once are left out, because their cells are now occupied and a second area would be
  // refused for that reason.
  if (fitRangeToMap(fitted) && !placed) {
    QVERIFY(fitted.keyLow <= fitted.keyHigh && fitted.velocityLow <= fitted.velocityHigh);
    QVERIFY(map->addWave(fitted, fixtureUrl("tonefile/mono16_44k.wav")));
  }
}

void TestWaveLayout::dropOnOccupiedCellOrStripIsRejectedSilently() {
  QList<LayoutReport> reports;
  auto map = makeMap(WaveLayout::MelodyMode);
  recordLayoutChanges(*map, reports);
  WaveArea *tall = place(*map, QRectF(200, 48, 40, 512));
  dropUrls(*map, {fixtureUrl("tonefile/mono16_44k.wav")}, QPointF(222, 50)); // inside it
  dropUrls(*map, {fixtureUrl("tonefile/mono16_44k.wav")}, QPointF(300, 20)); // onto the strip
  QCOMPARE(map->waveAreas(), QList<WaveArea *>{tall});
  QVERIFY(reports.isEmpty());
  QVERIFY(boxes(*map).isEmpty());
  // Next to it, the cell grows into the free space up to its edge.
  dropUrls(*map, {fixtureUrl("tonefile/mono16_44k.wav")}, QPointF(300, 300));
  QCOMPARE(map->waveAreas().size(), 2);
  // The area at 200 to 240 blocks the growth to the left, so the new one runs from 240 to the
  // map's edge at 512, which is 272 wide. Vertically nothing is in the way and it takes the full
  // 512.
  QCOMPARE(sceneRectOf(map->waveAreas().last()), QRectF(240, 48, 272, 512));
}

// The press must land on free ground, since a press on an area goes to that area and starts no
// band.
void TestWaveLayout::rubberBandSelectsTouchedAreas() {
  auto map = makeMap(WaveLayout::MelodyMode);
  map->show();
  QVERIFY(QTest::qWaitForWindowExposed(map.get()));
  WaveArea *a = place(*map, QRectF(100, 100, 40, 40));
  WaveArea *b = place(*map, QRectF(200, 100, 40, 40));
  WaveArea *c = place(*map, QRectF(300, 300, 40, 40));
  // From free ground, a band that only grazes b's corner.
  drag(*map, {QPointF(90, 90), QPointF(150, 150), QPointF(202, 102)});
  // The band ends up covering x 90 to 202 and y 90 to 102, so it overlaps each of the first two
  // areas by just 2 units of height. Touching the bounding rectangle is enough; an area need not
  // lie inside the band.
  QVERIFY(a->isSelected());
  QVERIFY(b->isSelected());
  QVERIFY(!c->isSelected());
}

// One arrow key moves the whole selection by one cell, 4 units. The move is checked for the group
// as a whole, so one blocked area holds back the others.
void TestWaveLayout::arrowsMoveTheGroupOrNothing() {
  QList<LayoutReport> reports;
  auto map = makeMap(WaveLayout::MelodyMode);
  recordLayoutChanges(*map, reports);
  WaveArea *a = place(*map, QRectF(100, 100, 20, 20));
  WaveArea *b = place(*map, QRectF(200, 100, 20, 20));
  WaveArea *wall = place(*map, QRectF(224, 100, 20, 20));
  a->setSelected(true);
  b->setSelected(true);
  QTest::keyClick(map.get(), Qt::Key_Left);
  QCOMPARE(a->pos(), QPointF(96, 100));
  QCOMPARE(b->pos(), QPointF(196, 100));
  // Arrow keys on the number pad carry the keypad modifier. A check for "no modifier at all" would
  // ignore them.
  QTest::keyClick(map.get(), Qt::Key_Up, Qt::KeypadModifier);
  QCOMPARE(a->pos(), QPointF(96, 96));
  // Two steps right bring b against the wall (touching is fine); a third
  // would overlap it, so neither area moves.
  QTest::keyClick(map.get(), Qt::Key_Right);
  QTest::keyClick(map.get(), Qt::Key_Right);
  QCOMPARE(a->pos(), QPointF(104, 96));
  QCOMPARE(b->pos(), QPointF(204, 96));
  // The second area now covers x 204 to 224 and the wall begins at 224. Another step would reach
  // 228. The first area has free space ahead of it but must stay as well, or the distance between
  // the two would change.
  QTest::keyClick(map.get(), Qt::Key_Right);
  QCOMPARE(a->pos(), QPointF(104, 96));
  QCOMPARE(b->pos(), QPointF(204, 96));
  QCOMPARE(wall->pos(), QPointF(224, 100));
  // At the map's edge an area stays inside, and the step counts as valid.
  b->setSelected(false);
  // The top left corner of the rows; y 48 is the lower edge of the keyboard strip, which areas may
  // not enter.
  a->setPos(0, 48);
  QTest::keyClick(map.get(), Qt::Key_Up);
  QTest::keyClick(map.get(), Qt::Key_Left);
  QCOMPARE(a->pos(), QPointF(0, 48));
  QTest::keyClick(map.get(), Qt::Key_Down);
  QCOMPARE(a->pos(), QPointF(0, 52));
  // Every key press reports the layout once, even without effect.
  reports.clear();
  // A key without any meaning and an arrow without a selection: two presses, two reports.
  // Listeners must therefore not take a report as proof that something has moved.
  QTest::keyClick(map.get(), Qt::Key_A);
  map->scene()->clearSelection();
  QTest::keyClick(map.get(), Qt::Key_Down);
  QCOMPARE(reports.size(), 2);
  QCOMPARE(a->pos(), QPointF(0, 52));
}

// Melody areas resize in both directions, tessel layer areas only in width, and drum areas not at
// all.
void TestWaveLayout::ctrlArrowsResizeByMode_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("presses");
  QTest::addColumn<QSizeF>("size"); // from 12 x 12 at (100, 60)
  // Five presses go 12, 8, 4 and then stay at 4, because an area never gets smaller than one cell.
  QTest::newRow("melody ctrl+up shrinks to one row") << 0 << int(Qt::Key_Up) << 5 << QSizeF(12, 4);
  QTest::newRow("melody ctrl+down") << 0 << int(Qt::Key_Down) << 1 << QSizeF(12, 16);
  QTest::newRow("melody ctrl+left") << 0 << int(Qt::Key_Left) << 1 << QSizeF(8, 12);
  QTest::newRow("melody ctrl+right") << 0 << int(Qt::Key_Right) << 2 << QSizeF(20, 12);
  QTest::newRow("tessel ctrl+up: nothing") << 2 << int(Qt::Key_Up) << 1 << QSizeF(12, 12);
  QTest::newRow("tessel ctrl+down: nothing") << 2 << int(Qt::Key_Down) << 1 << QSizeF(12, 12);
  QTest::newRow("tessel ctrl+right") << 2 << int(Qt::Key_Right) << 1 << QSizeF(16, 12);
  QTest::newRow("drum ctrl+left: nothing") << 1 << int(Qt::Key_Left) << 1 << QSizeF(12, 12);
  QTest::newRow("drum ctrl+up: nothing") << 1 << int(Qt::Key_Up) << 1 << QSizeF(12, 12);
}

void TestWaveLayout::ctrlArrowsResizeByMode() {
  QFETCH(int, mode);
  QFETCH(int, key);
  QFETCH(int, presses);
  QFETCH(QSizeF, size);
  auto map = makeMap(mode);
  WaveArea *a = place(*map, QRectF(100, 60, 12, 12));
  a->setSelected(true);
  for (int i = 0; i < presses; ++i)
    QTest::keyClick(map.get(), Qt::Key(key), Qt::ControlModifier);
  QCOMPARE(a->pos(), QPointF(100, 60)); // the left and top edges stay
  QCOMPARE(a->rect().size(), size);
}

void TestWaveLayout::deleteMultiSelection() {
  QList<LayoutReport> reports;
  auto map = makeMap(WaveLayout::MelodyMode);
  recordLayoutChanges(*map, reports);
  // The counter may still hold areas destroyed by an earlier test.
  g_destroyed = 0;
  QList<WaveArea *> areas;
  for (int i = 0; i < 3; ++i) {
    areas << placeCounted(*map, QRectF(100 * i, 100, 40, 40));
    areas.last()->setUrl(fixtureUrl(QString("tonefile/wave%1.wav").arg(i)));
    areas.last()->setSelected(true);
  }
  WaveArea *kept = place(*map, QRectF(400, 300, 40, 40));
  // Taken before the key press, since the areas leave the scene and its selection with the
  // deletion. The signals are expected in this same order.
  const QList<QGraphicsItem *> order = map->scene()->selectedItems();
  // The receiver reads each area it is told about, as the editor does.
  QList<QPair<QString, bool>> deleted;
  const QMetaObject::Connection reader = connect(
      map.get(), &WaveLayout::waveAreaDeleted, map.get(), [&](WaveArea *area, bool last) {
            // By the time the signal arrives the area is already off the scene, but its own data,
            // such as the URL, can still be read.
            QVERIFY(!area->scene());
            deleted << qMakePair(area->url().fileName(), last);
            QVERIFY(reports.isEmpty()); // the layout report comes after them
          });
  QSignalSpy spy(map.get(), &WaveLayout::waveAreaDeleted);
  QTest::keyClick(map.get(), Qt::Key_Delete);
  QCOMPARE(spy.count(), 3);
  QCOMPARE(deleted.size(), 3);
  for (int i = 0; i < 3; ++i) {
    QCOMPARE(spy.at(i).at(0).value<WaveArea *>(), dynamic_cast<WaveArea *>(order.at(i)));
    // The second argument is true only for the final area of one deletion, so a receiver can put
    // off its own update until then.
    QCOMPARE(deleted.at(i).second, i == 2);
  }
  QCOMPARE(reports.size(), 1);
  QCOMPARE(map->waveAreas(), QList<WaveArea *>{kept});
  // Destroyed only once the event loop runs again.
  QCOMPARE(g_destroyed, 0);
  // Here the event loop runs and the waiting areas are destroyed.
  QTRY_COMPARE(g_destroyed, 3);
  // Backspace works the same.
  disconnect(reader);
  // The reader had to be disconnected first: it insists that no layout report has arrived yet, and
  // the first deletion has left one in the list.
  kept->setSelected(true);
  QTest::keyClick(map.get(), Qt::Key_Backspace);
  QVERIFY(map->waveAreas().isEmpty());
  QCOMPARE(spy.count(), 4);
  // A single deleted area is at the same time the last one.
  QCOMPARE(spy.last().at(1).toBool(), true);
}

void TestWaveLayout::lockedAreasIgnoreKeysAndMouse() {
  QList<LayoutReport> reports;
  auto map = makeMap(WaveLayout::MelodyMode);
  recordLayoutChanges(*map, reports);
  map->show();
  QVERIFY(QTest::qWaitForWindowExposed(map.get()));
  WaveArea *a = place(*map, QRectF(100, 100, 20, 20));
  WaveArea *b = place(*map, QRectF(200, 100, 20, 20));
  map->setAreasLocked(true);
  QVERIFY(a->isLocked() && b->isLocked());
  a->setSelected(true);
  QSignalSpy spy(map.get(), &WaveLayout::waveAreaDeleted);
  // The selected area is still the target of the three keys. Locking turns the move, the deletion
  // and the resize into nothing, but does not clear the selection.
  QTest::keyClick(map.get(), Qt::Key_Right);
  QTest::keyClick(map.get(), Qt::Key_Delete);
  QTest::keyClick(map.get(), Qt::Key_Down, Qt::ControlModifier);
  QCOMPARE(sceneRectOf(a), QRectF(100, 100, 20, 20));
  QCOMPARE(map->waveAreas().size(), 2);
  QCOMPARE(spy.count(), 0);
  // Right, Delete, Control and Down make four presses.
  QCOMPARE(reports.size(), 4); // the Control key's own press counts too
  // The drag starts inside the second area, which covers 200 to 220. On an unlocked map it would
  // be a move; here the press only selects.
  drag(*map, {QPointF(210, 110), QPointF(300, 300)});
  QVERIFY(b->isSelected()); // still selectable
  QCOMPARE(sceneRectOf(b), QRectF(200, 100, 20, 20));
  map->setAreasLocked(false);
  // After unlocking, the arrow acts on the area selected by the mouse during the lock, so that
  // selection was a real one.
  QTest::keyClick(map.get(), Qt::Key_Right);
  QCOMPARE(sceneRectOf(b), QRectF(204, 100, 20, 20));
}

void TestWaveLayout::drumCopyAndPaste() {
  QList<LayoutReport> reports;
  auto map = makeMap(WaveLayout::DrumMode);
  recordLayoutChanges(*map, reports);
  map->show();
  QVERIFY(QTest::qWaitForWindowExposed(map.get()));
  QSignalSpy copied(map.get(), &WaveLayout::instWaveCopied);
  const QUrl url = fixtureUrl("tonefile/mono16_44k.wav");
  // The velocities 120 to 125 differ from the band of 116 to 127 that a drop would take, so the
  // paste can show that it keeps those of the source.
  WaveArea *source = map->addWave(WaveRange{10, 10, 120, 125}, url);
  QVERIFY(source);
  WaveArea *other = map->addWave(WaveRange{50, 50, 116, 127}, url);
  QVERIFY(other);

  // Nothing copied yet: no menu on free ground, none over an area that is
  // one of two selected.
  QCOMPARE(rightClick(*map, QPointF(100, 60)), QStringList());
  source->setSelected(true);
  other->setSelected(true);
  QCOMPARE(rightClick(*map, QPointF(42, 70)), QStringList());

  // The single selected area offers "Copy".
  source->selectExclusively();
  // The list returned is what the menu offered; the third argument names the entry to choose.
  QCOMPARE(rightClick(*map, QPointF(42, 70), "Copy"), QStringList{"Copy"});
  QVERIFY(map->isCopyArmed());
  QCOMPARE(map->copiedArea(), source);

  // Over free ground below the strip: "Paste" at that key, the copied
  // velocities kept.
  reports.clear();
  // 121.5 / 4 is 30.375, so the paste goes to key 30. Only the key comes from the mouse; the
  // height of the click does not matter for the velocities.
  QCOMPARE(rightClick(*map, QPointF(121.5, 90), "Paste"), QStringList{"Paste"});
  QCOMPARE(map->pasteKey(), 30);
  QCOMPARE(map->waveAreas().size(), 3);
  WaveArea *pasted = map->waveAreas().last();
  QCOMPARE(pasted->range(), (WaveRange{30, 30, 120, 125}));
  QCOMPARE(pasted->url(), url);
  QVERIFY(pasted->isSelected());
  QCOMPARE(map->scene()->selectedItems().size(), 1);
  QCOMPARE(copied.count(), 1);
  // The signal carries the source key first and the target key second.
  QCOMPARE(copied.first(), (QList<QVariant>{10, 30}));
  QCOMPARE(reports.size(), 1);
  // Still armed: paste again elsewhere.
  QCOMPARE(rightClick(*map, QPointF(401, 90), "Paste"), QStringList{"Paste"});
  // 401 / 4 is 100.25, hence key 100. The source key is still 10, so the copied area stays the
  // first one and does not become the one just pasted.
  QCOMPARE(copied.last(), (QList<QVariant>{10, 100}));
  // Over the strip or over an area, nothing is offered to paste.
  map->scene()->clearSelection();
  QCOMPARE(rightClick(*map, QPointF(300, 20)), QStringList());
  // This is over the area on key 50, which covers x 200 to 204. It is not selected, so there is no
  // "Copy" either.
  QCOMPARE(rightClick(*map, QPointF(202, 70)), QStringList());
}

void TestWaveLayout::noMenuOutsideDrumMaps() {
  for (int mode : {int(WaveLayout::MelodyMode), int(WaveLayout::TesselLayerMode)}) {
    auto map = makeMap(mode);
    WaveArea *a = place(*map, QRectF(40, 48, 4, 48));
    // On a drum map a single selected area would offer "Copy" at this point.
    a->setSelected(true);
    QCOMPARE(rightClick(*map, QPointF(42, 70)), QStringList());
    // Calls the copy directly, without the menu. Even then no "Paste" is offered on these map
    // kinds.
    map->copyWave(false);
    QCOMPARE(rightClick(*map, QPointF(300, 70)), QStringList());
  }
}

void TestWaveLayout::copyDisarmedOnEveryRemoval_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("Delete") << "delete";
  QTest::newRow("removeWave") << "remove";
  QTest::newRow("removeAllWaves") << "removeAll";
}

void TestWaveLayout::copyDisarmedOnEveryRemoval() {
  QFETCH(QString, how);
  auto map = makeMap(WaveLayout::DrumMode);
  map->show();
  QVERIFY(QTest::qWaitForWindowExposed(map.get()));
  WaveArea *a = place(*map, QRectF(40, 48, 4, 48));
  WaveArea *b = place(*map, QRectF(80, 48, 4, 48));
  a->selectExclusively();
  QCOMPARE(rightClick(*map, QPointF(42, 70), "Copy"), QStringList{"Copy"});
  QVERIFY(map->isCopyArmed());
  // Removing another area keeps the copy.
  map->removeWave(b);
  // Disarming depends on which area was removed, not on the fact that one was.
  QVERIFY(map->isCopyArmed());
  if (how == "delete")
    QTest::keyClick(map.get(), Qt::Key_Delete);
  else if (how == "remove")
    map->removeWave(a);
  else
    map->removeAllWaves();
  QVERIFY(map->waveAreas().isEmpty());
  // The map holds a pointer to the copied area, which is about to be destroyed. Each way of
  // removal has to drop that pointer, or a later paste would read freed memory.
  QVERIFY(!map->isCopyArmed());
  QCOMPARE(map->copiedArea(), nullptr);
  QCOMPARE(rightClick(*map, QPointF(200, 70)), QStringList());
  map->pasteWave(false); // a stray paste does nothing
  QVERIFY(map->waveAreas().isEmpty());
  // Taken off the scene behind the map's back, the copied area is not
  // offered for pasting either.
  WaveArea *c = place(*map, QRectF(120, 48, 4, 48));
  c->selectExclusively();
  QCOMPARE(rightClick(*map, QPointF(122, 70), "Copy"), QStringList{"Copy"});
  // removeItem hands the ownership back to the caller and tells the map nothing, so the map has to
  // find out for itself that the area is no longer on its scene. It is also why the test deletes
  // the area itself.
  map->scene()->removeItem(c);
  QCOMPARE(rightClick(*map, QPointF(200, 70)), QStringList());
  map->pasteWave(false);
  QVERIFY(map->waveAreas().isEmpty());
  delete c;
  // Removing an area that is not on the map (again) does nothing.
  map->removeWave(a);
  // Gives the event loop a turn while the map still exists, so pending destructions happen inside
  // this test.
  QTest::qWait(0);
}

void TestWaveLayout::removedAreasOutliveTheirSignals() {
  // A queued receiver still finds the area: it is destroyed after it.
  auto map = makeMap(WaveLayout::MelodyMode);
  g_destroyed = 0;
  WaveArea *a = placeCounted(*map, QRectF(100, 100, 40, 40));
  a->setUrl(fixtureUrl("tonefile/mono16_44k.wav"));
  a->setSelected(true);
  QString seen;
  // The value -1 tells "the receiver never ran" apart from "it ran before any destruction", which
  // is 0.
  int destroyedWhenSeen = -1;
  QObject receiver;
  // A queued connection delivers the pointer only when the event loop runs again, after the key
  // press has returned. The area has to survive until then, so its destruction must come later in
  // the queue than the signal.
  connect(map.get(), &WaveLayout::waveAreaDeleted, &receiver,
          [&](WaveArea *area, bool) {
            destroyedWhenSeen = g_destroyed;
            seen = area->url().fileName();
          },
          Qt::QueuedConnection);
  QTest::keyClick(map.get(), Qt::Key_Delete);
  QTRY_COMPARE(g_destroyed, 1);
  // Seen while the count was still 0, which proves the order and not just that both things
  // happened.
  QCOMPARE(destroyedWhenSeen, 0);
  QCOMPARE(seen, QString("mono16_44k.wav"));
  // Areas still waiting are destroyed with the map.
  WaveArea *b = placeCounted(*map, QRectF(300, 100, 40, 40));
  map->removeWave(b);
  // No event loop runs between the removal and this line, so the area is still waiting. The map
  // has to destroy it, or it would leak; the count of 2 includes the area from the first half.
  map.reset();
  QCOMPARE(g_destroyed, 2);
}

void TestWaveLayout::flaggedKeysAreShaded() {
  auto map = makeMap(WaveLayout::DrumMode);
  map->setKeyFlag(10, true);
  map->setKeyFlag(127, true);
  // Only keys 0 to 127 have a flag. Both calls outside that range must leave the flags alone.
  map->setKeyFlag(128, true); // outside: ignored
  map->setKeyFlag(-1, true);
  QVERIFY(map->keyFlag(10) && map->keyFlag(127) && !map->keyFlag(11));
  map->show();
  QVERIFY(QTest::qWaitForWindowExposed(map.get()));
  map->viewport()->update();
  const QImage img = map->grab().toImage();
  // The grabbed picture shows the whole widget with its frame, while the scene is drawn in the
  // viewport. Scene (0, 0) is therefore mapped through the viewport to a pixel of the widget, and
  // the other points are offsets from it.
  const QPoint origin = map->viewport()->mapTo(map.get(), map->mapFromScene(QPointF(0, 0)));
  auto at = [&](int x, int y) { return QColor(img.pixel(origin + QPoint(x, y))); };
  const QColor grey(127, 127, 127);
  // x 60 belongs to key 15, which has no flag, and y 70 is below the strip. The background is
  // measured here instead of being written down as a colour.
  const QColor ground = at(60, 70); // an unflagged column
  // The outline: both side lines of the column, from y 48 down.
  for (int y = 49; y < 96; ++y) {
    // Key 10 has its column at x 40 to 44, so these are its left and right lines.
    QCOMPARE(at(40, y), grey);
    QCOMPARE(at(44, y), grey);
  }
  // Inside, horizontal hatching: some rows grey, some the ground.
  int hatched = 0, clear = 0;
  for (int y = 49; y < 95; ++y) {
    const QColor c = at(42, y);
    hatched += c == grey;
    clear += c == ground;
  }
  QVERIFY(hatched >= 4);
  QVERIFY(clear >= 20);
  // Rows 49 to 94 are 46 pixels. Each must be exactly the grey or exactly the ground, so blended
  // colours from smoothed lines would fail.
  QVERIFY(hatched + clear == 46);
  for (int y = 49; y < 95; ++y)
    QCOMPARE(at(50, y), ground);
  map->clearKeyFlags();
  QVERIFY(!map->keyFlag(10));
  map->viewport()->update();
  const QImage cleared = map->grab().toImage();
  // This pixel lay on the left line of the column before the flags were cleared.
  QCOMPARE(QColor(cleared.pixel(origin + QPoint(40, 60))), ground);
}

// Writes pictures for looking at and compares nothing. It is skipped unless the environment
// variable names a directory, which must already exist for the files to be saved.
void TestWaveLayout::render() {
  const QString dir = qEnvironmentVariable("VQ_SHOTS");
  if (dir.isEmpty())
    QSKIP("set VQ_SHOTS to write the pictures");
  const QUrl wav = fixtureUrl("tonefile/mono16_44k.wav");
  const QUrl aif = fixtureUrl("tonefile/stereo16_44k.aif");
  {
    auto map = makeMap(WaveLayout::MelodyMode);
    // Neighbouring ranges must not share a key or velocity, because both ends count: 0 to 47 is
    // followed by 48 to 90, and 64 to 127 lies next to 0 to 63.
    map->addWave(WaveRange{0, 47, 64, 127}, wav);
    map->addWave(WaveRange{48, 90, 64, 127}, aif);
    map->addWave(WaveRange{0, 90, 0, 63}, wav);
    WaveArea *sel = map->addWave(WaveRange{100, 127, 30, 110}, aif);
    sel->setSelected(true);
    map->show();
    QVERIFY(QTest::qWaitForWindowExposed(map.get()));
    QVERIFY(map->grab().save(dir + "/wavemap_melody.png"));
  }
  for (int mode : {int(WaveLayout::DrumMode), int(WaveLayout::TesselLayerMode)}) {
    auto map = makeMap(mode);
    if (mode == WaveLayout::DrumMode) {
      for (int key : {36, 38, 42, 46, 49, 60})
        map->addWave(WaveRange{key, key, 116, 127}, wav);
      map->addWave(WaveRange{70, 70, 120, 127}, aif)->setSelected(true);
      // Keys 36 and 38 carry an area as well as a flag and key 80 only a flag, so the picture
      // shows the shading with and without an area on it.
      map->setKeyFlag(36, true);
      map->setKeyFlag(38, true);
      map->setKeyFlag(80, true);
    } else {
      map->addWave(WaveRange{0, 40, 116, 127}, wav);
      map->addWave(WaveRange{41, 90, 116, 127}, aif)->setSelected(true);
      map->addWave(WaveRange{100, 127, 116, 127}, wav);
    }
    map->show();
    QVERIFY(QTest::qWaitForWindowExposed(map.get()));
    QVERIFY(map->grab().save(dir + (mode == WaveLayout::DrumMode ? "/wavemap_drum.png"
                                                                 : "/wavemap_tessel.png")));
  }
}

// The generated moc code is included below because the class with Q_OBJECT is defined in this
// source file and not in a header.
VQ_TEST_MAIN(TestWaveLayout)
#include "tst_wavelayout.moc"

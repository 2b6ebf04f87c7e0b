// The keyboard strip of the wave map: the grabbed picture pixel by pixel
// (keys, outlines, the bottom line, the centre-key mark, the guide lines),
// the key names under the pointer, and the names shared with the editor.

#include "tests/support/testmain.h"
#include "tests/wavemap/wavemaptestutil.h"
#include "widgets/wavemap/wavekeynames.h"
#include "widgets/wavemap/wavelayout.h"
#include "widgets/wavemap/wavelayoutkeyboard.h"

#include <QGraphicsSceneHoverEvent>
#include <QToolTip>

using namespace wavemaptest;

namespace {

const QRgb Clear = qRgba(0, 0, 0, 0);
QRgb grey(int v) { return qRgba(v, v, v, 255); }

// The centre-key mark, 3 x 12, row by row from the top.
QImage expectedMark() {
  const QRgb b = grey(0);
  const QList<QList<QRgb>> rows{
      {Clear, Clear, Clear},             // 0
      {grey(207), grey(66), grey(207)},  // 1
      {grey(66), grey(107), grey(66)},   // 2
      {b, Clear, b},                     // 3
      {b, Clear, b},                     // 4
      {b, Clear, Clear},                 // 5
      {b, Clear, Clear},                 // 6
      {b, Clear, b},                     // 7
      {b, Clear, b},                     // 8
      {grey(66), grey(107), grey(66)},   // 9
      {grey(207), grey(66), grey(207)},  // 10
      {Clear, Clear, Clear},             // 11
  };
  QImage img(3, 12, QImage::Format_ARGB32);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 3; ++x)
      img.setPixel(x, y, rows[y][x]);
  return img;
}

bool isBlack(int key) {
  const int n = key % 12;
  return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}

// The strip as it must look on a 512 px map: rows 0..47.
QImage expectedStrip() {
  QImage img(512, 48, QImage::Format_RGB32);
  const QRgb light = QColor(Qt::lightGray).rgb();
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 512; ++x) {
      QRgb c = isBlack(x / 4) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
      if (x % 4 == 0)
        c = light; // each key's outline starts on its left column
      if (y == 47)
        c = qRgb(0, 0, 0);
      img.setPixel(x, y, c);
    }
  // The mark over the white key 60, its top-left at (241, 34).
  const QImage mark = expectedMark();
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 3; ++x)
      if (qAlpha(mark.pixel(x, y)) == 255)
        img.setPixel(241 + x, 34 + y, mark.pixel(x, y) | 0xff000000);
  return img;
}

// The grabbed map and a reader of its pixels in scene coordinates.
struct Picture {
  QImage image;
  QPoint origin;
  QRgb at(int x, int y) const { return image.pixel(origin + QPoint(x, y)) | 0xff000000; }
};

Picture grabMap(WaveLayout &map) {
  map.show();
  if (!QTest::qWaitForWindowExposed(&map))
    return {};
  map.viewport()->update();
  Picture p;
  p.image = map.grab().toImage().convertToFormat(QImage::Format_RGB32);
  p.origin = map.viewport()->mapTo(&map, map.mapFromScene(QPointF(0, 0)));
  return p;
}

QString hex(QRgb c) { return QString::number(c, 16); }

} // namespace

class TestWaveLayoutKeyboard : public QObject {
  Q_OBJECT
private slots:
  void markResourceMatchesTheTable();
  void stripPixels();
  void guideLinesRunDownTheWholeMap_data();
  void guideLinesRunDownTheWholeMap();
  void widerSceneSpreadsTheKeys();
  void keyNames_data();
  void keyNames();
  void hoverShowsTheKeyAndKeepsTheCursor();
  void keyFromNameAndOctave_data();
  void keyFromNameAndOctave();
};

void TestWaveLayoutKeyboard::markResourceMatchesTheTable() {
  const QImage mark = WaveLayoutKeyboard::centreKeyImage().convertToFormat(QImage::Format_ARGB32);
  QCOMPARE(mark.size(), QSize(3, 12));
  QVERIFY(mark.hasAlphaChannel());
  const QImage expected = expectedMark();
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 3; ++x) {
      const QRgb got = mark.pixel(x, y);
      const QRgb want = expected.pixel(x, y);
      if (qAlpha(want) == 0)
        QVERIFY2(qAlpha(got) == 0, qPrintable(QString("(%1, %2)").arg(x).arg(y)));
      else
        QVERIFY2(got == want, qPrintable(QString("(%1, %2): %3").arg(x).arg(y).arg(hex(got))));
    }
}

void TestWaveLayoutKeyboard::stripPixels() {
  auto map = makeMap(WaveLayout::MelodyMode);
  const Picture p = grabMap(*map);
  QVERIFY(!p.image.isNull());
  const QImage expected = expectedStrip();
  const QRgb light = QColor(Qt::lightGray).rgb();
  int mismatches = 0;
  QString first;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 512; ++x) {
      QRgb want = expected.pixel(x, y);
      // The dotted guide lines at the left edges of keys 36 and 97 lie on
      // the key outlines, which are light grey already.
      if ((x == 144 || x == 388) && y < 47)
        want = light;
      if (p.at(x, y) != want) {
        if (mismatches++ == 0)
          first = QString("(%1, %2): %3 instead of %4").arg(x).arg(y).arg(hex(p.at(x, y))).arg(hex(want));
      }
    }
  QVERIFY2(mismatches == 0, qPrintable(QString("%1 pixels differ, first %2").arg(mismatches).arg(first)));
  // Spot checks that say what the table says.
  QCOMPARE(p.at(242, 35), grey(66));   // the mark's top middle
  QCOMPARE(p.at(241, 40), grey(0));    // its left stroke
  QCOMPARE(p.at(243, 40), qRgb(255, 255, 255)); // the open side of the C
  QCOMPARE(p.at(290, 40), qRgb(255, 255, 255)); // no mark on key 72
  QCOMPARE(p.at(4 * 121 + 2, 20), qRgb(0, 0, 0)); // key 121 is the last black one
  QCOMPARE(p.at(4 * 127 + 2, 20), qRgb(255, 255, 255));
}

void TestWaveLayoutKeyboard::guideLinesRunDownTheWholeMap_data() {
  QTest::addColumn<int>("mode");
  QTest::newRow("melody, 560 high") << 0;
  QTest::newRow("drum, 96 high") << 1;
}

void TestWaveLayoutKeyboard::guideLinesRunDownTheWholeMap() {
  QFETCH(int, mode);
  auto map = makeMap(mode);
  const Picture p = grabMap(*map);
  const int h = sceneHeightFor(mode);
  const QRgb light = QColor(Qt::lightGray).rgb();
  const QRgb ground = p.at(200, 60);
  for (int x : {144, 388}) {
    int dots = 0, gaps = 0;
    for (int y = 48; y < h; ++y) {
      dots += p.at(x, y) == light;
      gaps += p.at(x, y) == ground;
    }
    QCOMPARE(dots + gaps, h - 48);
    QVERIFY2(dots >= (h - 48) / 4 && gaps >= (h - 48) / 4, qPrintable(QString::number(dots)));
    QVERIFY(p.at(x, h - 1) == light || p.at(x, h - 2) == light || p.at(x, h - 3) == light); // down to the bottom
    for (int y = 48; y < h; ++y) {
      QCOMPARE(p.at(x - 1, y), ground);
      QCOMPARE(p.at(x + 1, y), ground);
    }
  }
}

void TestWaveLayoutKeyboard::widerSceneSpreadsTheKeys() {
  auto map = std::make_unique<WaveLayout>(nullptr);
  map->scene()->setSceneRect(0, 0, 1024, 96);
  map->setSceneRect(0, 0, 1024, 96);
  map->setFixedSize(1026, 98);
  const Picture p = grabMap(*map);
  const QRgb light = QColor(Qt::lightGray).rgb();
  // 8 px per key: key 1 (black) covers 9..15, its outline on 8.
  QCOMPARE(p.at(8, 20), light);
  for (int x = 9; x < 16; ++x)
    QCOMPARE(p.at(x, 20), qRgb(0, 0, 0));
  QCOMPARE(p.at(20, 20), qRgb(255, 255, 255));
  QCOMPARE(p.at(1000, 47), qRgb(0, 0, 0)); // the bottom line spans the scene
  QCOMPARE(p.at(481, 40), grey(0));         // the mark on key 60 at 480 + 1
  // The item keeps its 512 x 48 rectangle, and names still count 4 px a key.
  const QList<QGraphicsItem *> items = map->scene()->items();
  QCOMPARE(items.size(), 1);
  QCOMPARE(items.first()->boundingRect(), QRectF(0, 0, 512, 48));
  QCOMPARE(WaveLayoutKeyboard::keyTextAt(480), QString("C9"));
}

void TestWaveLayoutKeyboard::keyNames_data() {
  QTest::addColumn<double>("x");
  QTest::addColumn<QString>("name");
  QTest::newRow("0") << 0.0 << "C-1";
  QTest::newRow("3.9") << 3.9 << "C-1";
  QTest::newRow("4") << 4.0 << "C#-1";
  QTest::newRow("240") << 240.0 << "C4";
  QTest::newRow("243.99") << 243.99 << "C4";
  QTest::newRow("244") << 244.0 << "C#4";
  QTest::newRow("508") << 508.0 << "G9";
  QTest::newRow("511.9") << 511.9 << "G9";
  QTest::newRow("512, the right edge: key 128") << 512.0 << "G#9";
}

void TestWaveLayoutKeyboard::keyNames() {
  QFETCH(double, x);
  QFETCH(QString, name);
  QCOMPARE(WaveLayoutKeyboard::keyTextAt(x), name);
}

void TestWaveLayoutKeyboard::hoverShowsTheKeyAndKeepsTheCursor() {
  auto map = makeMap(WaveLayout::MelodyMode);
  map->show();
  QVERIFY(QTest::qWaitForWindowExposed(map.get()));
  QGraphicsItem *strip = map->scene()->items().first();
  QVERIFY(strip->acceptHoverEvents());
  QCOMPARE(int(strip->flags()), 0);
  const Qt::CursorShape before = map->viewport()->cursor().shape();
  hover(*map, QPointF(300, 200)); // outside the strip first
  hover(*map, QPointF(241, 20));
  QTRY_COMPARE(QToolTip::text(), QString("C4"));
  hover(*map, QPointF(246, 21));
  QTRY_COMPARE(QToolTip::text(), QString("C#4"));
  hover(*map, QPointF(300, 200));
  QVERIFY(!strip->hasCursor());
  QCOMPARE(map->viewport()->cursor().shape(), before);
  QToolTip::hideText();
}

void TestWaveLayoutKeyboard::keyFromNameAndOctave_data() {
  QTest::addColumn<int>("name");
  QTest::addColumn<int>("octave");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("keyName");
  QTest::newRow("C-1") << 0 << 0 << 0 << "C-1";
  QTest::newRow("C4") << 0 << 5 << 60 << "C4";
  QTest::newRow("G9") << 7 << 10 << 127 << "G9";
  QTest::newRow("G#9 is clamped") << 8 << 10 << 127 << "G9";
  QTest::newRow("A9 is clamped") << 9 << 10 << 127 << "G9";
  QTest::newRow("B9 is clamped") << 11 << 10 << 127 << "G9";
}

void TestWaveLayoutKeyboard::keyFromNameAndOctave() {
  QFETCH(int, name);
  QFETCH(int, octave);
  QFETCH(int, key);
  QFETCH(QString, keyName);
  QCOMPARE(kiv::wavemap::keyFromNameAndOctave(name, octave), key);
  QCOMPARE(kiv::wavemap::keyName(key), keyName);
  QCOMPARE(kiv::wavemap::noteNames().size(), 12);
  QCOMPARE(kiv::wavemap::octaveNames().size(), 11);
  QCOMPARE(kiv::wavemap::keyName(-1), QString());
  QCOMPARE(kiv::wavemap::keyName(132), QString());
}

VQ_TEST_MAIN(TestWaveLayoutKeyboard)
#include "tst_wavelayoutkeyboard.moc"

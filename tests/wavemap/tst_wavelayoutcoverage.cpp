// The layout analysis of the wave map: the row sweep and the gap closing run
// on tables of rectangles without a scene; the view's coverage check, the
// analysis and the relocation for Convert run on areas placed on a map.

#include "tests/support/testmain.h"
#include "tests/wavemap/wavemaptestutil.h"
#include "widgets/wavemap/wavelayout.h"

#include <QRandomGenerator>
#include <memory>
#include <vector>

using namespace wavemaptest;

namespace {

// Gives layouts to WaveLayout and compares the rows and rectangles that come back with expected
// ones written out by hand. The tests up to the random one work on a Layout table, so sweepRows,
// closeGaps and the point probes can be called directly; the tests after it place areas on a map
// from makeMap and go through buildMelodyInfo, checkCoverage and relocateForConvert. Swept rows
// hold area pointers, which rowsOf turns into indexes so that they can be compared and printed. A
// key is 4 px wide and a velocity 4 px high, with velocity 127 at y = 48 and velocity 0 ending at
// y = 560.
const QRectF MelodyScene(0, 0, 512, 560);

// A table of rectangles; the areas are only tokens (never on a scene).
class Layout {
public:
  // Entry i of the table and area i both come from rects[i]. The tests address areas by that
  // index, so the two lists have to be filled in step.
  explicit Layout(const QList<QRectF> &rects) {
    for (const QRectF &r : rects) {
      m_areas.push_back(std::make_unique<WaveArea>());
      table.append(WaveLayout::AreaRect{m_areas.back().get(), r});
    }
  }
  WaveArea *area(int i) const { return m_areas.at(size_t(i)).get(); }
  // An unknown pointer gives -1, so a wrong area in a swept row shows up in the failure text as
  // index -1.
  int indexOf(const WaveArea *a) const {
    for (size_t i = 0; i < m_areas.size(); ++i)
      if (m_areas[i].get() == a)
        return int(i);
    return -1;
  }
  // Read from the table, not from the constructor's argument: after closeGaps this is the grown
  // rectangle.
  QRectF rect(int i) const { return table.at(i).rect; }

  WaveLayout::AreaRectTable table;

private:
  // Held by pointer so that the areas keep their addresses while the vector grows; the raw
  // pointers in the table depend on that.
  std::vector<std::unique_ptr<WaveArea>> m_areas;
};

// A row written as the indexes of its areas and its bounds.
struct Row {
  // In the order of the sweep, left to right. The order counts in the comparison: {0, 1} and {1,
  // 0} are different rows.
  QList<int> areas;
  int keyLow, keyHigh, velocityLow, velocityHigh;
  bool operator==(const Row &o) const {
    return areas == o.areas && keyLow == o.keyLow && keyHigh == o.keyHigh &&
           velocityLow == o.velocityLow && velocityHigh == o.velocityHigh;
  }
};

// QCOMPARE finds this overload through the namespace of Row, so both have to stay in the same one.
// The returned string is allocated with new[] and is freed by Qt Test.
char *toString(const Row &r) {
  QStringList a;
  for (int i : r.areas)
    a << QString::number(i);
  return QTest::toString(QString("{[%1] keys %2..%3 velocities %4..%5}")
                             .arg(a.join(","))
                             .arg(r.keyLow)
                             .arg(r.keyHigh)
                             .arg(r.velocityLow)
                             .arg(r.velocityHigh));
}

QList<Row> rowsOf(const WaveLayout::MelodyInfo &info, const std::function<int(WaveArea *)> &index) {
  QList<Row> rows;
  for (const WaveLayout::VelocityRow &v : info) {
    // Filled by position: the values must follow the order in which Row declares its fields.
    Row r{{}, v.keyLow, v.keyHigh, v.velocityLow, v.velocityHigh};
    for (WaveArea *a : v.areas)
      r.areas.append(index(a));
    rows.append(r);
  }
  return rows;
}

// Equal bands over all keys: band i takes heights[i] velocities, top first.
QList<QRectF> bands(const QList<int> &heights) {
  // The heights must add up to 128 for the last band to end at velocity 0. Four times 32 gives
  // 96..127, 64..95, 32..63 and 0..31.
  QList<QRectF> rects;
  int top = 127;
  for (int h : heights) {
    // Both bounds are inclusive, hence the + 1: a height of 16 from 127 gives 112..127, and the
    // next band starts at 111.
    rects.append(cells(0, 127, top - h + 1, top));
    top -= h;
  }
  return rects;
}

// Full-height areas side by side: column i takes widths[i] keys.
QList<QRectF> columns(const QList<int> &widths) {
  QList<QRectF> rects;
  int left = 0;
  for (int w : widths) {
    // Inclusive bounds again: widths 7 and 7 give keys 0..6 and 7..13.
    rects.append(cells(left, left + w - 1, 0, 127));
    left += w;
  }
  return rects;
}

QList<int> repeated(int n, int value) {
  QList<int> list;
  for (int i = 0; i < n; ++i)
    list.append(value);
  return list;
}

} // namespace

// Lets the expected rows travel through the QVariant columns of the test data. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Row>)

class TestWaveLayoutCoverage : public QObject {
  Q_OBJECT
private slots:
  // Qt Test pairs a slot with the one of the same name ending in _data, and runs the test once for
  // each row that one adds.
  void sweepRows_data();
  void sweepRows();
  void sweepFindsGapsAndKeepsPartialRows();
  void probesOnTheTable();
  void closeGaps_data();
  void closeGaps();
  void closeGapsOnlyGrowsAndNeverOverlaps();
  void mapWithoutAreas();
  void analysisAfterDropStyleLayouts();
  void checkCoveragePositionsInRows();
  void relocateForConvertAppliesTheGapClosing();
  void drumAndLayerMapsAreAnalysedToo();
};

// The rows expected here run from the top velocity down. A row ends where the first of its areas
// ends, so a taller area turns up again in the row below.
void TestWaveLayoutCoverage::sweepRows_data() {
  QTest::addColumn<QList<QRectF>>("rects");
  QTest::addColumn<int>("format");
  QTest::addColumn<bool>("result");
  QTest::addColumn<QList<Row>>("rows");
  QTest::newRow("one area") << QList<QRectF>{cells(0, 127, 0, 127)} << 0 << true
                            << QList<Row>{{{0}, 0, 127, 0, 127}};
  QTest::newRow("two side by side") << columns({64, 64}) << 0 << true
                                    << QList<Row>{{{0, 1}, 0, 127, 0, 127}};
  // The right half ends at velocity 64 while area 0 goes on, which is why area 0 stands in both
  // rows.
  QTest::newRow("left full, right split")
      << QList<QRectF>{cells(0, 63, 0, 127), cells(64, 127, 64, 127), cells(64, 127, 0, 63)}
      << 0 << true << QList<Row>{{{0, 1}, 0, 127, 64, 127}, {{0, 2}, 0, 127, 0, 63}};
  // Below the top band, area 1 spans 0..99 but area 2 stops at 50. The row is cut there, and area
  // 1 comes back beside area 3.
  QTest::newRow("three bands") << QList<QRectF>{cells(0, 127, 100, 127), cells(0, 63, 0, 99),
                                                cells(64, 127, 50, 99), cells(64, 127, 0, 49)}
                               << 0 << true
                               << QList<Row>{{{0}, 0, 127, 100, 127},
                                             {{1, 2}, 0, 127, 50, 99},
                                             {{1, 3}, 0, 127, 0, 49}};
  {
    // Sixteen columns of 7 keys take keys 0..111 and the last one takes 112..127. The 17th area
    // opens a second row over the same velocities, so two rows may differ in their keys alone.
    QList<int> widths = repeated(16, 7);
    widths << 16;
    QList<int> first;
    for (int i = 0; i < 16; ++i)
      first << i;
    QTest::newRow("17 areas in a band: 16 per row")
        << columns(widths) << 0 << true
        << QList<Row>{{first, 0, 111, 0, 127}, {{16}, 112, 127, 0, 127}};
  }
  {
    QList<Row> eight;
    for (int i = 0; i < 8; ++i)
      eight << Row{{i}, 0, 127, 127 - 16 * i - 15, 127 - 16 * i};
    QTest::newRow("mono, 8 bands") << bands(repeated(8, 16)) << 1 << true << eight;
    // 8 * 14 + 16 = 128, so the bands leave no gap and the failure comes from the row limit of 8.
    // The expected list stops at band 7 (16..29); the ninth band, 0..15, is missing from it.
    QList<int> nine = repeated(8, 14);
    nine << 16;
    QList<Row> partial;
    for (int i = 0; i < 8; ++i)
      partial << Row{{i}, 0, 127, 127 - 14 * i - 13, 127 - 14 * i};
    QTest::newRow("mono, 9 bands") << bands(nine) << 1 << false << partial;
  }
  {
    QList<Row> four;
    for (int i = 0; i < 4; ++i)
      four << Row{{i}, 0, 127, 127 - 32 * i - 31, 127 - 32 * i};
    QTest::newRow("stereo, 4 bands") << bands(repeated(4, 32)) << 0 << true << four;
    QTest::newRow("stereo (format 2), 4 bands") << bands(repeated(4, 32)) << 2 << true << four;
    // 4 * 25 + 28 = 128: again a map without gaps, refused because a fifth row would be needed.
    // The rows end at velocity 28, and the band 0..27 is left out.
    QList<int> five = repeated(4, 25);
    five << 28;
    QTest::newRow("stereo, 5 bands") << bands(five) << 0 << false
                                     << QList<Row>{{{0}, 0, 127, 103, 127},
                                                   {{1}, 0, 127, 78, 102},
                                                   {{2}, 0, 127, 53, 77},
                                                   {{3}, 0, 127, 28, 52}};
  }
}

void TestWaveLayoutCoverage::sweepRows() {
  QFETCH(QList<QRectF>, rects);
  QFETCH(int, format);
  QFETCH(bool, result);
  QFETCH(QList<Row>, rows);
  Layout layout(rects);
  auto index = [&](WaveArea *a) { return layout.indexOf(a); };
  // Both ways of finding a cell's area agree on grid-aligned layouts.
  for (WaveLayout::CellRule rule : {WaveLayout::SceneCells, WaveLayout::TableCells}) {
    // A new list for each rule, so that the second comparison cannot be met by rows left over from
    // the first.
    WaveLayout::MelodyInfo out;
    QCOMPARE(WaveLayout::sweepRows(layout.table, MelodyScene, WaveLayout::maxRowsFor(format), rule,
                                   out),
             result);
    QCOMPARE(rowsOf(out, index), rows);
  }
}

void TestWaveLayoutCoverage::sweepFindsGapsAndKeepsPartialRows() {
  // The top band is whole; the band below misses key 127.
  Layout layout({cells(0, 127, 64, 127), cells(0, 126, 0, 63)});
  WaveLayout::MelodyInfo out;
  // With a limit of 4 and just two bands, the false result comes from the gap and not from the row
  // count. The broken band adds no row, although area 1 covers 127 of its 128 keys.
  QVERIFY(!WaveLayout::sweepRows(layout.table, MelodyScene, 4, WaveLayout::SceneCells, out));
  QCOMPARE(rowsOf(out, [&](WaveArea *a) { return layout.indexOf(a); }),
           (QList<Row>{{{0}, 0, 127, 64, 127}}));
  // Nothing at all: the first probe fails.
  Layout empty({});
  // Drops the row of the first sweep, so that the check for an empty list speaks for the second
  // sweep alone.
  out.clear();
  QVERIFY(!WaveLayout::sweepRows(empty.table, MelodyScene, 4, WaveLayout::TableCells, out));
  QVERIFY(out.isEmpty());
}

void TestWaveLayoutCoverage::probesOnTheTable() {
  Layout layout({QRectF(0, 48, 40, 40)});
  // The probe point is 0.1 px inside the cell whose top-left corner is given.
  QCOMPARE(WaveLayout::itemAtPoint(layout.table, 0, 48), layout.area(0));
  // The rectangle spans x 0..40 and y 48..88, so this is its last cell; the probe falls on (36.1,
  // 84.1). One cell further right or down is already outside, as the next two checks show.
  QCOMPARE(WaveLayout::itemAtPoint(layout.table, 36, 84), layout.area(0));
  QCOMPARE(WaveLayout::itemAtPoint(layout.table, 40, 48), nullptr);
  QCOMPARE(WaveLayout::itemAtPoint(layout.table, 0, 88), nullptr);
  QVERIFY(WaveLayout::rectAtContains(layout.table, 39.85, 87.85)); // edges included
  QVERIFY(!WaveLayout::rectAtContains(layout.table, -4, 48));

  WaveLayout::MelodyInfo rows;
  WaveLayout::VelocityRow row;
  row.keyLow = 10;
  row.keyHigh = 20;
  row.velocityLow = 30;
  row.velocityHigh = 40;
  rows << row;
  // A point is turned into key x / 4 and velocity 127 - (y - 48) / 4. Here that is key 10 and
  // velocity 40, the top-left corner of the row, so both bounds belong to it.
  QVERIFY(WaveLayout::isInRows(rows, 40, 48 + 4 * (127 - 40)));
  QVERIFY(WaveLayout::isInRows(rows, 83, 48 + 4 * (127 - 40) + 3)); // key 20.75, velocity 39.25
  // Fractions are not rounded up to the row: y = 439 gives 29.25, which is below 30 and therefore
  // out, while key 20.75 above still counts as key 20.
  QVERIFY(!WaveLayout::isInRows(rows, 40, 48 + 4 * (127 - 30) + 3)); // velocity 29.25
  // Key 21 at velocity 35, a velocity well inside the row, so the key alone decides. The next
  // check does the same for the velocity, with 41 at key 10.
  QVERIFY(!WaveLayout::isInRows(rows, 84, 48 + 4 * (127 - 35)));
  QVERIFY(!WaveLayout::isInRows(rows, 40, 48 + 4 * (127 - 41)));
}

void TestWaveLayoutCoverage::closeGaps_data() {
  QTest::addColumn<QList<QRectF>>("rects");
  QTest::addColumn<QList<QRectF>>("closed");
  QTest::addColumn<bool>("covered");
  QTest::newRow("one small area fills the map")
      << QList<QRectF>{cells(40, 50, 20, 30)} << QList<QRectF>{cells(0, 127, 0, 127)} << true;
  // The free key 63 goes to the right area, which grows to the left; the left area stays as it is.
  QTest::newRow("one free key between two areas")
      << QList<QRectF>{cells(0, 62, 0, 127), cells(64, 127, 0, 127)}
      << QList<QRectF>{cells(0, 62, 0, 127), cells(63, 127, 0, 127)} << true;
  // The gap 81..89 goes to the lower area, which grows upwards. The upper one takes 121..127, and
  // the lower one also takes 0..9.
  QTest::newRow("free rows above, below and between")
      << QList<QRectF>{cells(0, 127, 90, 120), cells(0, 127, 10, 80)}
      << QList<QRectF>{cells(0, 127, 90, 127), cells(0, 127, 0, 89)} << true;
  QTest::newRow("ragged right edge")
      << QList<QRectF>{cells(0, 99, 64, 127), cells(0, 119, 0, 63)}
      << QList<QRectF>{cells(0, 127, 64, 127), cells(0, 127, 0, 63)} << true;
  // The sweeps stop at the lines where the other area ends; the growth then
  // stretches the first area met down, and the second up beside it.
  QTest::newRow("diagonal quadrants")
      << QList<QRectF>{cells(0, 63, 64, 127), cells(64, 127, 0, 63)}
      << QList<QRectF>{cells(0, 63, 0, 127), cells(64, 127, 0, 127)} << true;
  QTest::newRow("diagonal quadrants, the other way")
      << QList<QRectF>{cells(64, 127, 64, 127), cells(0, 63, 0, 63)}
      << QList<QRectF>{cells(64, 127, 0, 127), cells(0, 63, 0, 127)} << true;
  // Four areas around an empty middle, each blocking the others' growth.
  const QList<QRectF> pinwheel{QRectF(0, 48, 300, 200), QRectF(300, 48, 212, 300),
                               QRectF(212, 348, 300, 212), QRectF(0, 248, 212, 312)};
  // The hole spans x 212..300 and y 248..348. Growing into it, each area would run into a
  // neighbour: the first one, going down, meets the fourth at y = 248. So nothing moves and the
  // sweep still finds a gap.
  QTest::newRow("pinwheel") << pinwheel << pinwheel << false;
}

void TestWaveLayoutCoverage::closeGaps() {
  QFETCH(QList<QRectF>, rects);
  QFETCH(QList<QRectF>, closed);
  QFETCH(bool, covered);
  Layout layout(rects);
  // Works on the table in place, so the rectangles below are the grown ones, still under their old
  // indexes.
  WaveLayout::closeGaps(layout.table, MelodyScene);
  for (int i = 0; i < closed.size(); ++i)
    QCOMPARE(layout.rect(i), closed.at(i));
  WaveLayout::MelodyInfo out;
  // The limit of 8 is more than these layouts need, so a false result means a gap that is left.
  QCOMPARE(WaveLayout::sweepRows(layout.table, MelodyScene, 8, WaveLayout::TableCells, out),
           covered);
}

void TestWaveLayoutCoverage::closeGapsOnlyGrowsAndNeverOverlaps() {
  // Random grid layouts without overlaps: after the gap closing every
  // rectangle still holds its old one, none reaches out of the map, and no
  // two overlap.
  QRandomGenerator rng(20261214);
  for (int round = 0; round < 150; ++round) {
    QList<QRectF> rects;
    // Between 1 and 12 areas. On a crowded map the 200 tries may end with fewer, but the first
    // candidate always fits, so the layout is never empty.
    const int wanted = 1 + rng.bounded(12);
    for (int tries = 0; tries < 200 && rects.size() < wanted; ++tries) {
      const int k = rng.bounded(128), v = rng.bounded(128);
      const int kw = 1 + rng.bounded(40), vh = 1 + rng.bounded(40);
      // k is the left key and v the top velocity; the far sides are cut at the map's border. With
      // k = 120 and kw = 20 the area takes keys 120..127.
      const QRectF r = cells(k, qMin(127, k + kw - 1), qMax(0, v - vh + 1), v);
      // QRectF::intersects is false for rectangles that merely share an edge, so direct neighbours
      // are let in, here and in the check after the closing.
      bool free = true;
      for (const QRectF &o : rects)
        free = free && !r.intersects(o);
      if (free)
        rects << r;
    }
    Layout layout(rects);
    WaveLayout::closeGaps(layout.table, MelodyScene);
    for (int i = 0; i < rects.size(); ++i) {
      const QRectF now = layout.rect(i);
      // Full coverage is not asked for, since a random layout may enclose a hole that no rectangle
      // can grow into. The seed is fixed, so the round number is enough to find a failing layout
      // again.
      QVERIFY2(now.contains(rects.at(i)), qPrintable(QString("round %1").arg(round)));
      // The map proper starts at y = 48; the top 48 px of the scene must stay free of areas.
      QVERIFY(QRectF(0, 48, 512, 512).contains(now));
      for (int j = i + 1; j < rects.size(); ++j)
        QVERIFY2(!now.intersects(layout.rect(j)), qPrintable(QString("round %1").arg(round)));
    }
  }
}

void TestWaveLayoutCoverage::mapWithoutAreas() {
  auto map = makeMap(WaveLayout::MelodyMode);
  WaveLayout::MelodyInfo info;
  // An empty map counts as a success with no rows here, while checkCoverage reports false for it.
  // A true result therefore does not promise a first row.
  QVERIFY(map->buildMelodyInfo(info));
  QVERIFY(info.isEmpty());
  QVERIFY(!map->checkCoverage());
  QVERIFY(map->velocityRows().isEmpty());
}

void TestWaveLayoutCoverage::analysisAfterDropStyleLayouts() {
  // One small area anywhere: the analysis closes the gaps on a copy and
  // finds one row over the whole map; the scene itself is unchanged.
  auto map = makeMap(WaveLayout::MelodyMode);
  WaveArea *a = place(*map, cells(40, 50, 20, 30));
  WaveLayout::MelodyInfo info;
  QVERIFY(map->buildMelodyInfo(info));
  QCOMPARE(info.size(), 1);
  QCOMPARE(info.first().areas, QList<WaveArea *>{a});
  QCOMPARE(info.first().keyLow, 0);
  QCOMPARE(info.first().keyHigh, 127);
  QCOMPARE(info.first().velocityLow, 0);
  QCOMPARE(info.first().velocityHigh, 127);
  QCOMPARE(sceneRectOf(a), cells(40, 50, 20, 30));
  QVERIFY(!map->checkCoverage()); // the areas as they stand leave gaps
}

void TestWaveLayoutCoverage::checkCoveragePositionsInRows() {
  auto map = makeMap(WaveLayout::MelodyMode);
  WaveArea *left = place(*map, cells(0, 63, 0, 127));
  WaveArea *upper = place(*map, cells(64, 127, 64, 127));
  WaveArea *lower = place(*map, cells(64, 127, 0, 63));
  QVERIFY(map->checkCoverage());
  const WaveLayout::MelodyInfo rows = map->velocityRows();
  QCOMPARE(rows.size(), 2);
  QCOMPARE(rows.at(0).areas, (QList<WaveArea *>{left, upper}));
  QCOMPARE(rows.at(1).areas, (QList<WaveArea *>{left, lower}));
  // Pairs of row and place within the row: left comes first in both rows. An area that spans
  // several rows has one pair for each of them.
  QCOMPARE(map->positionsInRows(left), (QList<QPair<int, int>>{{0, 0}, {1, 0}}));
  QCOMPARE(map->positionsInRows(upper), (QList<QPair<int, int>>{{0, 1}}));
  QCOMPARE(map->positionsInRows(lower), (QList<QPair<int, int>>{{1, 1}}));
  QCOMPARE(map->positionsInRows(nullptr), (QList<QPair<int, int>>{}));
  QVERIFY(map->isInCollectedRow(0, 48));
  // The rows are kept as found until the next check.
  lower->setPos(lower->pos() + QPointF(0, 4));
  QCOMPARE(map->velocityRows().size(), 2);
  // The move by 4 px is one velocity: lower now starts at 62, which frees velocity 63 on keys
  // 64..127. The row above it is still whole and is the one that remains.
  QVERIFY(!map->checkCoverage());
  QCOMPARE(map->velocityRows().size(), 1); // the partial list of the failed check
}

void TestWaveLayoutCoverage::relocateForConvertAppliesTheGapClosing() {
  auto map = makeMap(WaveLayout::MelodyMode);
  WaveArea *left = place(*map, cells(0, 62, 0, 127));
  WaveArea *right = place(*map, cells(64, 127, 0, 127));
  QList<LayoutReport> reports;
  // Has to be connected before emitLayoutChanged, or the report would be missed.
  recordLayoutChanges(*map, reports);
  map->emitLayoutChanged();
  QCOMPARE(reports.size(), 1);
  // Assignable although key 63 is free on the scene: the report rests on the analysis with closed
  // gaps, and the areas themselves have not moved yet.
  QVERIFY(reports.first().assignable);
  QCOMPARE(reports.first().rows.size(), 1);
  QCOMPARE(reports.first().rows.first().areas, (QList<WaveArea *>{left, right}));
  // This is the step that changes the scene: right grows from key 64 to key 63, after which the
  // plain coverage check passes too.
  map->relocateForConvert();
  QCOMPARE(sceneRectOf(left), cells(0, 62, 0, 127));
  QCOMPARE(sceneRectOf(right), cells(63, 127, 0, 127));
  QVERIFY(map->checkCoverage());

  auto single = makeMap(WaveLayout::MelodyMode);
  // Two keys by two velocities, 8 x 8 px, grow to the whole 512 x 512 map.
  WaveArea *lone = place(*single, cells(100, 101, 5, 6));
  single->relocateForConvert();
  QCOMPARE(sceneRectOf(lone), QRectF(0, 48, 512, 512));
}

void TestWaveLayoutCoverage::drumAndLayerMapsAreAnalysedToo() {
  // The view analyses every mode; on the 12-row maps a single area is
  // closed over the whole strip of velocities 116..127.
  auto map = makeMap(WaveLayout::TesselLayerMode);
  WaveArea *a = place(*map, cells(10, 20, 116, 127));
  WaveLayout::MelodyInfo info;
  QVERIFY(map->buildMelodyInfo(info));
  QCOMPARE(info.size(), 1);
  // The strip is 12 velocities of 4 px, 48 px in all, so the row ends at 116 and not at 0. The
  // bounds follow the height of the scene.
  QCOMPARE(info.first().velocityLow, 116);
  QCOMPARE(info.first().velocityHigh, 127);
  map->relocateForConvert();
  QCOMPARE(sceneRectOf(a), QRectF(0, 48, 512, 48));
}

VQ_TEST_MAIN(TestWaveLayoutCoverage)
#include "tst_wavelayoutcoverage.moc"

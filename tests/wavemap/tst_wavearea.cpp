// Wave areas on the map: key/velocity <-> pixel geometry, Qt's treatment of
// touching rectangles, edge drags with the mouse, push-back and its ties,
// growth into free space, the edge hit test and cursors per mode, locking,
// holds whose release goes elsewhere and the information text.

#include "tests/support/testmain.h"
#include "tests/wavemap/wavemaptestutil.h"
#include "widgets/wavemap/wavearea.h"
#include "widgets/wavemap/wavelayout.h"

#include <QGraphicsRectItem>

using namespace wavemaptest;

// Each test puts areas on a freshly built map, acts on them by direct calls or by synthetic mouse
// events, and compares the resulting scene rectangles, edge flags, cursors and reports. Scene
// units are pixels: one key or velocity step is 4 px, and the playable map spans x 0 to 512 and y
// 48 to 560, under a 48 px strip. The mouse tests depend on order: a click selects, a hover then
// sets the edge flags, and the press reads those flags to choose between moving and resizing.
// While held, an area may lie over a neighbour; collisions are settled when the hold ends.
Q_DECLARE_METATYPE(QList<bool>)

class TestWaveArea : public QObject {
  Q_OBJECT
private slots:
  // QtTest calls this before each test function and again before each data row, so no row sees the
  // areas or flags of the row before it.
  void init();
  void rangeAndGeometry_data();
  void rangeAndGeometry();
  void qtTouchingRectangles();
  void resizeLeftAndTop_data();
  void resizeLeftAndTop();
  void mouseEdgeDragsStopAtTheMap_data();
  void mouseEdgeDragsStopAtTheMap();
  void moveOntoNeighbourIsUndone();
  void resizeIntoNeighbourIsPushedBackOrUndone();
  void pushBackFollowsCentres();
  void resolveCollisions_data();
  void resolveCollisions();
  void pushDirectionTies_data();
  void pushDirectionTies();
  void setRangePushesNewAreaOffOccupiedCell();
  void growthFillsFreeSpaceAndStopsAtNeighbours();
  void clampsKeepAreasInsideTheMap();
  void hitEdges_data();
  void hitEdges();
  void hoverOnlyOnSelectedAreas();
  void drumAreasOnlyMove();
  void lockedAreaSelectableButFixed();
  void otherButtonsNeitherMoveNorResize();
  void doubleClickThenDragMoves();
  void holdEndsWhenTheReleaseGoesElsewhere_data();
  void holdEndsWhenTheReleaseGoesElsewhere();
  void infoText_data();
  void infoText();

private:
  // Replaced in init, which destroys the previous map; area pointers must not be kept from one run
  // to the next.
  std::unique_ptr<WaveLayout> m_map;
};

// If a check fails in here, QtTest skips the test function that would have followed. The wait
// matters because the tests send pointer events to this window and need it on screen first.
void TestWaveArea::init() {
  m_map = makeMap(WaveLayout::MelodyMode);
  m_map->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
}

// A range maps to x = 4 * low key, y = 48 + 4 * (127 - high velocity), and 4 px for each key or
// velocity included. High velocities therefore lie at the top. The band 10 to 20, 30 to 40 gives x
// 40, y 48 + 4 * 87 = 396, and 11 steps or 44 px each way.
void TestWaveArea::rangeAndGeometry_data() {
  QTest::addColumn<WaveRange>("range");
  QTest::addColumn<QRectF>("rect");
  QTest::newRow("one cell top left") << WaveRange{0, 0, 127, 127} << QRectF(0, 48, 4, 4);
  QTest::newRow("C4 octave, all velocities") << WaveRange{60, 71, 0, 127} << QRectF(240, 48, 48, 512);
  QTest::newRow("one cell bottom right") << WaveRange{127, 127, 0, 0} << QRectF(508, 556, 4, 4);
  QTest::newRow("band") << WaveRange{10, 20, 30, 40} << QRectF(40, 396, 44, 44);
}

// Goes both ways: setRange has to produce the rectangle, and range has to read the same keys and
// velocities back from it.
void TestWaveArea::rangeAndGeometry() {
  QFETCH(WaveRange, range);
  QFETCH(QRectF, rect);
  WaveArea *area = place(*m_map, QRectF(0, 48, 4, 4));
  area->setRange(range);
  QCOMPARE(sceneRectOf(area), rect);
  QCOMPARE(area->range(), range);
  // Geometry a hair off the grid still reads as the same keys.
  area->setPos(rect.x() + 0.3, rect.y() - 0.4);
  // For the band row y is now 395.6, and (395.6 - 48) / 4 is 86.9. Cutting that down to 86 would
  // read a high velocity of 41 instead of 40, so the reading has to round to the nearest step.
  QCOMPARE(area->range(), range);
}

void TestWaveArea::qtTouchingRectangles() {
  // The placement rules rely on Qt's shape test finding overlaps of
  // positive area only, and on itemAt leaving out right and bottom edges.
  WaveArea *a = place(*m_map, QRectF(0, 48, 40, 40));
  WaveArea *right = place(*m_map, QRectF(40, 48, 40, 40));
  WaveArea *below = place(*m_map, QRectF(0, 88, 40, 40));
  WaveArea *corner = place(*m_map, QRectF(40, 88, 40, 40));
  QVERIFY(!a->collides()); // shares edges with three and the strip's bottom
  QVERIFY(!right->collides());
  QVERIFY(!below->collides());
  QVERIFY(!corner->collides());
  below->setPos(0, 87); // one pixel into a
  QVERIFY(below->collides());
  QVERIFY(a->collides());
  // Restores the gapless 2 x 2 tiling, since the probes below ask who owns the shared lines.
  below->setPos(0, 88);
  // itemAt wants the view's transform, which matters for items that ignore transformations; the
  // identity fits plain scene coordinates.
  const QTransform t;
  // A shared line belongs to the rectangle that starts on it: x 40 hits the right one while x 39.9
  // still hits a, and y 88 hits the lower one.
  QCOMPARE(m_map->scene()->itemAt(QPointF(40, 60), t), static_cast<QGraphicsItem *>(right));
  QCOMPARE(m_map->scene()->itemAt(QPointF(39.9, 60), t), static_cast<QGraphicsItem *>(a));
  QCOMPARE(m_map->scene()->itemAt(QPointF(20, 88), t), static_cast<QGraphicsItem *>(below));
  QCOMPARE(m_map->scene()->itemAt(QPointF(0, 48), t), static_cast<QGraphicsItem *>(a));
  QCOMPARE(m_map->scene()->itemAt(QPointF(100, 128), t), static_cast<QGraphicsItem *>(nullptr));
}

// A positive d moves the edge outwards, a negative one inwards. Left 5 out asks for x 95, which
// snaps to 96, so the width is 120 - 96 = 24. Left 30 in asks for x 130, beyond the right edge at
// 120, so the edge stops at 116 and one 4 px cell remains.
void TestWaveArea::resizeLeftAndTop_data() {
  QTest::addColumn<bool>("left");
  QTest::addColumn<double>("d");
  QTest::addColumn<double>("pos");
  QTest::addColumn<double>("size");
  // An area at x 100 (y 100) of width (height) 20.
  QTest::newRow("left 5 out") << true << 5.0 << 96.0 << 24.0;
  QTest::newRow("left 30 in: 4 px kept at the right") << true << -30.0 << 116.0 << 4.0;
  QTest::newRow("left 2 in") << true << -2.0 << 104.0 << 16.0;
  QTest::newRow("top 5 out") << false << 5.0 << 96.0 << 24.0;
  QTest::newRow("top 30 in: 4 px kept at the bottom") << false << -30.0 << 116.0 << 4.0;
}

// Calls the resize methods directly, without selection, hover or press, so only their snapping and
// minimum size are under test.
void TestWaveArea::resizeLeftAndTop() {
  QFETCH(bool, left);
  QFETCH(double, d);
  QFETCH(double, pos);
  QFETCH(double, size);
  WaveArea *area = place(*m_map, QRectF(100, 100, 20, 20));
  if (left)
    area->resizeLeft(d, true);
  else
    area->resizeTop(d, true);
  const QRectF r = sceneRectOf(area);
  QCOMPARE(left ? r.x() : r.y(), pos);
  QCOMPARE(left ? r.width() : r.height(), size);
  QCOMPARE(left ? r.right() : r.bottom(), 120.0); // the far edge stays
}

// The pointer's travel is added to the grabbed edge, then limited and snapped. The bottom row
// travels 462 px, which would put the edge at 702; it stops at 560, leaving a height of 360. The
// top row would reach y 8 and stops at the strip's lower edge, 48.
void TestWaveArea::mouseEdgeDragsStopAtTheMap_data() {
  QTest::addColumn<QRectF>("start");
  QTest::addColumn<QPointF>("grab");  // where the pointer takes the area
  QTest::addColumn<QPointF>("to");    // where it lets go
  QTest::addColumn<QRectF>("end");
  const QRectF start(100, 200, 40, 40);
  QTest::newRow("bottom past the map's bottom") << start << QPointF(120, 238) << QPointF(120, 700)
                                                << QRectF(100, 200, 40, 360);
  QTest::newRow("top into the strip") << start << QPointF(120, 202) << QPointF(120, 10)
                                      << QRectF(100, 48, 40, 192);
  QTest::newRow("left past the map's left") << start << QPointF(102, 220) << QPointF(-50, 220)
                                            << QRectF(0, 200, 140, 40);
  // The right edge would be at 149 and snaps to 148, so the width is 48.
  QTest::newRow("right by 9 px snaps down") << start << QPointF(138, 220) << QPointF(147, 220)
                                            << QRectF(100, 200, 48, 40);
  QTest::newRow("left by 5 px out") << start << QPointF(101, 220) << QPointF(96, 220)
                                    << QRectF(96, 200, 44, 40);
  QTest::newRow("bottom-right corner") << start << QPointF(138, 238) << QPointF(150, 250)
                                       << QRectF(100, 200, 52, 52);
  // A move does not go to the nearest grid point: 11 px and 7 px of travel would give (111, 207),
  // and the area lands on (108, 204), the grid point before it.
  QTest::newRow("middle moves on the grid") << start << QPointF(120, 220) << QPointF(131, 227)
                                            << QRectF(108, 204, 40, 40);
  // The travel of 480 px would give x 580; the last position that still fits a 40 px wide area is
  // 512 - 40 = 472.
  QTest::newRow("move clamped at the map's edge") << start << QPointF(120, 220) << QPointF(600, 220)
                                                  << QRectF(472, 200, 40, 40);
}

void TestWaveArea::mouseEdgeDragsStopAtTheMap() {
  QFETCH(QRectF, start);
  QFETCH(QPointF, grab);
  QFETCH(QPointF, to);
  QFETCH(QRectF, end);
  QList<LayoutReport> reports;
  WaveArea *area = place(*m_map, start);
  recordLayoutChanges(*m_map, reports);
  // Select it first, then hover to the edge so the area knows which edge
  // the pointer is on.
  click(*m_map, start.center());
  QVERIFY(area->isSelected());
  // Drops whatever the selecting click reported, so that the count below covers the drag alone.
  reports.clear();
  hover(*m_map, grab);
  // The midpoint gives the area a move event on the way, so the result also shows that several
  // moves in one hold do not add up wrongly.
  drag(*m_map, {grab, (grab + to) / 2, to});
  QCOMPARE(sceneRectOf(area), end);
  // An area is raised to z 1 while it is held; back at 0 means that the hold has ended.
  QCOMPARE(area->zValue(), 0.0);
  QCOMPARE(reports.size(), 1); // the release reports the layout
}

// A move that ends on a neighbour is not trimmed or pushed aside, unlike a resize; the area
// returns to where the press found it.
void TestWaveArea::moveOntoNeighbourIsUndone() {
  WaveArea *a = place(*m_map, QRectF(100, 200, 40, 40));
  WaveArea *b = place(*m_map, QRectF(200, 200, 40, 40));
  click(*m_map, QPointF(120, 220));
  // The pointer is in the middle, so no edge flag is set and the press that follows starts a move.
  hover(*m_map, QPointF(120, 220));
  // 64 px of travel puts a at x 164, so it reaches to 204 while b begins at 200.
  drag(*m_map, {QPointF(120, 220), QPointF(150, 220), QPointF(184, 220)}); // 4 px over b
  QCOMPARE(sceneRectOf(a), QRectF(100, 200, 40, 40));
  // The same grab point works again because a is back at its start. Now it covers 160 to 200, and
  // sharing an edge with b is allowed.
  drag(*m_map, {QPointF(120, 220), QPointF(150, 220), QPointF(180, 220)}); // touching b
  QCOMPARE(sceneRectOf(a), QRectF(160, 200, 40, 40));
  QCOMPARE(sceneRectOf(b), QRectF(200, 200, 40, 40));
}

void TestWaveArea::resizeIntoNeighbourIsPushedBackOrUndone() {
  // The right edge dragged 12 px into a neighbour: pushed back to touch it.
  WaveArea *a = place(*m_map, QRectF(100, 200, 40, 40));
  place(*m_map, QRectF(160, 200, 40, 40));
  click(*m_map, QPointF(120, 220));
  hover(*m_map, QPointF(138, 220));
  QVERIFY(a->edgeRight());
  // The edge would go to 140 + 32 = 172. The neighbour starts at 160, so the width ends at 60.
  drag(*m_map, {QPointF(138, 220), QPointF(170, 220)});
  QCOMPARE(sceneRectOf(a), QRectF(100, 200, 60, 40));

  // A bottom edge dragged into a wide bar below: the centres say "give way
  // to the left", which would leave the map, so the resize is undone.
  WaveArea *c = place(*m_map, QRectF(0, 300, 40, 20));
  place(*m_map, QRectF(0, 330, 100, 8));
  click(*m_map, QPointF(20, 310));
  hover(*m_map, QPointF(20, 318));
  QVERIFY(c->edgeBottom());
  // At the release c is 40 x 40 with its centre at (20, 320), and the bar's centre is (50, 334).
  // The horizontal distance of 30 exceeds the vertical 14, hence left. With the bar starting at x
  // 0, even the smallest width of 4 px would need x -4.
  drag(*m_map, {QPointF(20, 318), QPointF(20, 338)});
  QCOMPARE(sceneRectOf(c), QRectF(0, 300, 40, 20));
}

void TestWaveArea::pushBackFollowsCentres() {
  // Widening a full-height area into a small one at the top of the map
  // moves the wide area's top edge down, keeping its new width.
  WaveArea *wide = place(*m_map, QRectF(0, 48, 40, 512));
  place(*m_map, QRectF(60, 48, 40, 12));
  click(*m_map, QPointF(20, 300));
  hover(*m_map, QPointF(38, 300));
  QVERIFY(wide->edgeRight());
  // The widened area has its centre at (40, 304), the small one at (80, 54). The vertical distance
  // of 250 outweighs the horizontal 40, so the top edge gives way to y 60 and the height shrinks
  // from 512 to 500.
  drag(*m_map, {QPointF(38, 300), QPointF(78, 300)});
  QCOMPARE(sceneRectOf(wide), QRectF(0, 60, 80, 500));
}

// The side that gives way is trimmed to the neighbour's edge while the opposite side stays. Only
// when less than 4 px would be left does the area keep 4 px and shift: 98 to 104 cut at 100 leaves
// 2 px, so it becomes 96 to 100.
void TestWaveArea::resolveCollisions_data() {
  // Against a 40 x 40 area at (100, 100).
  QTest::addColumn<QRectF>("mine");
  QTest::addColumn<QRectF>("after");
  QTest::newRow("right of it") << QRectF(130, 110, 40, 20) << QRectF(140, 110, 30, 20);
  QTest::newRow("right, 4 px kept") << QRectF(136, 100, 6, 40) << QRectF(140, 100, 4, 40);
  QTest::newRow("left of it") << QRectF(80, 110, 30, 20) << QRectF(80, 110, 20, 20);
  QTest::newRow("left, 4 px kept: moved left") << QRectF(98, 110, 6, 20) << QRectF(96, 110, 4, 20);
  QTest::newRow("below it") << QRectF(110, 130, 20, 40) << QRectF(110, 140, 20, 30);
  QTest::newRow("above it") << QRectF(110, 80, 20, 30) << QRectF(110, 80, 20, 20);
  QTest::newRow("touching: nothing to do") << QRectF(140, 100, 20, 20) << QRectF(140, 100, 20, 20);
}

// The neighbour is placed first and stays put; only the area whose resolveCollisions is called
// changes.
void TestWaveArea::resolveCollisions() {
  QFETCH(QRectF, mine);
  QFETCH(QRectF, after);
  place(*m_map, QRectF(100, 100, 40, 40));
  WaveArea *a = place(*m_map, mine);
  a->resolveCollisions();
  QCOMPARE(sceneRectOf(a), after);
  QVERIFY(!a->collides());
}

// The direction codes are 1 right, 2 left, 3 down and 4 up, seen from the area that gives way. The
// centres decide: the larger distance picks the axis, and a tie goes to the vertical one. With
// centres (120, 120) against (110, 110) both distances are 10, so the push is down; with no
// distance at all it is up.
void TestWaveArea::pushDirectionTies_data() {
  QTest::addColumn<QRectF>("mine");
  QTest::addColumn<QRectF>("other");
  QTest::addColumn<int>("direction");
  QTest::newRow("equal offsets push vertically (down)") << QRectF(110, 110, 20, 20)
                                                        << QRectF(100, 100, 20, 20) << 3;
  QTest::newRow("equal offsets push vertically (up)") << QRectF(90, 90, 20, 20)
                                                      << QRectF(100, 100, 20, 20) << 4;
  QTest::newRow("equal centres push up") << QRectF(100, 100, 20, 20) << QRectF(96, 96, 28, 28) << 4;
  QTest::newRow("level and to the right pushes right") << QRectF(110, 100, 20, 20)
                                                       << QRectF(100, 100, 20, 20) << 1;
  QTest::newRow("level and to the left pushes left") << QRectF(90, 100, 20, 20)
                                                     << QRectF(100, 100, 20, 20) << 2;
}

void TestWaveArea::pushDirectionTies() {
  QFETCH(QRectF, mine);
  QFETCH(QRectF, other);
  QFETCH(int, direction);
  WaveArea *a = place(*m_map, mine);
  WaveArea *b = place(*m_map, other);
  QCOMPARE(a->pushDirectionFrom(b), direction);
  // Any item counts by its bounding rectangle, not only areas.
  QGraphicsRectItem plain(QRectF(0, 0, other.width(), other.height()));
  // An outline would widen the item's bounding rectangle by half the pen width on each side;
  // without a pen it equals the given rectangle.
  plain.setPen(Qt::NoPen);
  plain.setPos(other.topLeft());
  QCOMPARE(a->pushDirectionFrom(&plain), direction);
}

void TestWaveArea::setRangePushesNewAreaOffOccupiedCell() {
  // A new 4 x 4 area put onto the left half of a low, wide area gives way
  // to the left and keeps the range's size; put into the middle of a tall
  // area it gives way upwards into the strip and is invalid.
  place(*m_map, QRectF(40, 300, 40, 8));
  // Its centre is at y 304, far below a cell at the top of the map, which is why the second new
  // area is pushed up and not sideways.
  place(*m_map, QRectF(200, 48, 40, 512));
  auto *area = new WaveArea;
  // From here on the scene owns the area. It is added before setRange, because giving way depends
  // on the other items in that scene.
  m_map->scene()->addItem(area);
  area->setRange(WaveRange{11, 11, 64, 64}); // the cell (44, 300)
  // The cell's centre (46, 302) lies 14 px left of the bar's centre and 2 px above it, so the cell
  // goes left until it touches x 40.
  QCOMPARE(sceneRectOf(area), QRectF(36, 300, 4, 4));
  QVERIFY(!area->isInvalidPlacement());
  // The range follows the new position, so keys 11 become 9. The extra parentheses keep the commas
  // of the braces from splitting the macro's arguments.
  QCOMPARE(area->range(), (WaveRange{9, 9, 64, 64}));

  auto *inner = new WaveArea;
  m_map->scene()->addItem(inner);
  inner->setRange(WaveRange{55, 55, 127, 127}); // the cell (220, 48)
  // Pushed up, its lower edge touches the tall area's top at 48, which puts the whole cell inside
  // the strip.
  QCOMPARE(inner->pos(), QPointF(220, 44));
  QVERIFY(inner->isOutsideScene());
  QVERIFY(inner->isInvalidPlacement());
}

void TestWaveArea::growthFillsFreeSpaceAndStopsAtNeighbours() {
  WaveArea *lone = place(*m_map, QRectF(200, 300, 4, 4));
  lone->fillFreeSpace();
  QCOMPARE(sceneRectOf(lone), QRectF(0, 48, 512, 512));
  // Deleting the item also takes it out of the scene; it covers the whole map and would block the
  // areas placed next.
  delete lone;

  place(*m_map, QRectF(0, 48, 100, 100));   // top left block
  place(*m_map, QRectF(300, 300, 40, 40));  // an island to the right
  WaveArea *grown = place(*m_map, QRectF(200, 120, 4, 4));
  // The order of growth shows in the result. Sideways first, at y 120 to 124, the area would miss
  // the island and reach x 512, and the island would then stop it from growing below y 300.
  grown->fillFreeSpace();
  // Vertically first (strip to bottom), then sideways over that whole
  // height, where the block's right edge and the island's left edge stop it.
  QCOMPARE(sceneRectOf(grown), QRectF(100, 48, 200, 512));
  QVERIFY(!grown->collides());

  // Drum growth: only up and down.
  WaveArea *column = place(*m_map, QRectF(400, 200, 4, 4));
  // This column lies right of both the island and the grown area, so nothing stops it between the
  // strip and the bottom.
  column->growVertically();
  QCOMPARE(sceneRectOf(column), QRectF(400, 48, 4, 512));
}

// moveClamped changes only the position, clampSizeToScene trims the size. For a 40 x 40 area the
// allowed positions are x 0 to 472 and y 48 to 520.
void TestWaveArea::clampsKeepAreasInsideTheMap() {
  WaveArea *a = place(*m_map, QRectF(0, 48, 40, 40));
  a->moveClamped(-13, 700);
  QCOMPARE(a->pos(), QPointF(0, 520));
  a->moveClamped(490, 10);
  QCOMPARE(a->pos(), QPointF(472, 48));
  // Larger than the map: the far limit wins.
  a->setRect(QRectF(0, 0, 600, 40));
  a->moveClamped(5, 100);
  // The far limit is 512 - 600 = -88 and lies below the near limit of 0. Applying it last lines
  // the right edge up with the map's and lets the left side stick out.
  QCOMPARE(a->pos().x(), -88.0);
  // Trimming keeps the far edges.
  a->setPos(-20, 30);
  a->setRect(QRectF(0, 0, 100, 100));
  a->clampSizeToScene();
  // The area reached from (-20, 30) to (80, 130). The near edges move to 0 and 48, which leaves 80
  // x 82.
  QCOMPARE(sceneRectOf(a), QRectF(0, 48, 80, 82));
  // Still 80 x 82, it now sticks out on the far sides, up to (560, 582). This time the position
  // stays and the size is cut to 512 - 480 = 32 and 560 - 500 = 60.
  a->setPos(480, 500);
  a->clampSizeToScene();
  QCOMPARE(sceneRectOf(a), QRectF(480, 500, 32, 60));
}

// Points are in the area's own coordinates. On a 40 px side, 4 still counts as the near edge and
// 36 already as the far one. Where both would match, as at 4 on an 8 px side, the far edge wins.
// Mode 2 knows only left and right, so its corners give a horizontal cursor and its bottom none.
void TestWaveArea::hitEdges_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QSizeF>("size");
  QTest::addColumn<QPointF>("at");
  QTest::addColumn<QList<bool>>("edges"); // left, top, right, bottom
  QTest::addColumn<int>("cursor");
  const QSizeF big(40, 40);
  using L = QList<bool>;
  QTest::newRow("melody top-left") << 0 << big << QPointF(2, 2) << L{true, true, false, false}
                                   << int(Qt::SizeFDiagCursor);
  QTest::newRow("melody bottom-left") << 0 << big << QPointF(2, 38) << L{true, false, false, true}
                                      << int(Qt::SizeBDiagCursor);
  QTest::newRow("melody left") << 0 << big << QPointF(4, 20) << L{true, false, false, false}
                               << int(Qt::SizeHorCursor);
  QTest::newRow("melody bottom-right") << 0 << big << QPointF(36, 40) << L{false, false, true, true}
                                       << int(Qt::SizeFDiagCursor);
  QTest::newRow("melody top-right") << 0 << big << QPointF(38, 0) << L{false, true, true, false}
                                    << int(Qt::SizeBDiagCursor);
  QTest::newRow("melody right") << 0 << big << QPointF(37, 20) << L{false, false, true, false}
                                << int(Qt::SizeHorCursor);
  QTest::newRow("melody top") << 0 << big << QPointF(20, 3) << L{false, true, false, false}
                              << int(Qt::SizeVerCursor);
  QTest::newRow("melody bottom") << 0 << big << QPointF(20, 36) << L{false, false, false, true}
                                 << int(Qt::SizeVerCursor);
  QTest::newRow("melody inside") << 0 << big << QPointF(20, 20) << L{false, false, false, false}
                                 << int(Qt::OpenHandCursor);
  QTest::newRow("8 px wide: x 4 is the right edge") << 0 << QSizeF(8, 40) << QPointF(4, 20)
                                                    << L{false, false, true, false}
                                                    << int(Qt::SizeHorCursor);
  QTest::newRow("8 px high: y 4 is the bottom edge") << 0 << QSizeF(40, 8) << QPointF(20, 4)
                                                     << L{false, false, false, true}
                                                     << int(Qt::SizeVerCursor);
  QTest::newRow("tessel top-left: left only") << 2 << big << QPointF(2, 2)
                                              << L{true, false, false, false}
                                              << int(Qt::SizeHorCursor);
  QTest::newRow("tessel bottom-right: right only") << 2 << big << QPointF(38, 38)
                                                   << L{false, false, true, false}
                                                   << int(Qt::SizeHorCursor);
  QTest::newRow("tessel bottom") << 2 << big << QPointF(20, 38) << L{false, false, false, false}
                                 << int(Qt::OpenHandCursor);
}

// hitEdges only stores the flags and updateCursor turns them into a shape, so both are called by
// hand. The area sits at (100, 100) while the point stays local: (2, 2) means (102, 102) in the
// scene.
void TestWaveArea::hitEdges() {
  QFETCH(int, mode);
  QFETCH(QSizeF, size);
  QFETCH(QPointF, at);
  QFETCH(QList<bool>, edges);
  QFETCH(int, cursor);
  m_map->setMode(mode);
  WaveArea *a = place(*m_map, QRectF(QPointF(100, 100), size));
  a->hitEdges(at);
  QCOMPARE((QList<bool>{a->edgeLeft(), a->edgeTop(), a->edgeRight(), a->edgeBottom()}), edges);
  a->updateCursor();
  QCOMPARE(int(a->cursor().shape()), cursor);
}

// Flags are refreshed by hovering over a selected area and otherwise keep their last values.
// Leaving the area or deselecting it does not clear them.
void TestWaveArea::hoverOnlyOnSelectedAreas() {
  WaveArea *a = place(*m_map, QRectF(100, 100, 40, 40));
  a->setSelected(true);
  hover(*m_map, QPointF(139, 120)); // right edge of a selected area
  QVERIFY(a->edgeRight());
  QCOMPARE(a->cursor().shape(), Qt::SizeHorCursor);
  hover(*m_map, QPointF(300, 300)); // leaving keeps the flags
  QVERIFY(a->edgeRight());
  QCOMPARE(a->cursor().shape(), Qt::ArrowCursor);

  // From now on hover events no longer update the flags, so the right edge found above stays set.
  a->setSelected(false);
  hover(*m_map, QPointF(101, 120)); // left edge, but not selected: nothing changes
  QVERIFY(a->edgeRight());
  QVERIFY(!a->edgeLeft());
  QCOMPARE(a->cursor().shape(), Qt::ArrowCursor);
  // A press then uses the flags as they stand: this drag resizes the right
  // edge although the pointer is on the left one.
  drag(*m_map, {QPointF(101, 120), QPointF(109, 120)});
  // The pointer travels 8 px to the right, so the right edge goes from 140 to 148 and the left
  // edge stays at 100.
  QCOMPARE(sceneRectOf(a), QRectF(100, 100, 48, 40));
}

// Needs a map of its own, since the one from init is in melody mode. The area is one key or 4 px
// wide, so any point on it would count as a side edge if drum mode looked for edges.
void TestWaveArea::drumAreasOnlyMove() {
  auto map = makeMap(WaveLayout::DrumMode);
  map->show();
  QVERIFY(QTest::qWaitForWindowExposed(map.get()));
  WaveArea *a = place(*map, QRectF(100, 48, 4, 48));
  click(*map, QPointF(102, 70));
  QVERIFY(a->isSelected());
  hover(*map, QPointF(103, 94));
  QCOMPARE(a->cursor().shape(), Qt::OpenHandCursor);
  QVERIFY(!a->edgeRight() && !a->edgeBottom() && !a->edgeLeft() && !a->edgeTop());
  // The grab point is close to the right and bottom edges, yet the 100 px of travel move the whole
  // area.
  drag(*map, {QPointF(103, 94), QPointF(203, 94)});
  QCOMPARE(sceneRectOf(a), QRectF(200, 48, 4, 48));
  QCOMPARE(a->cursor().shape(), Qt::OpenHandCursor);
}

// The edge flag is set before locking, so that the first drag would resize if the lock did not
// hold. Pressing a locked area must still select it.
void TestWaveArea::lockedAreaSelectableButFixed() {
  WaveArea *a = place(*m_map, QRectF(100, 100, 40, 40));
  a->setSelected(true);
  hover(*m_map, QPointF(139, 120));
  QVERIFY(a->edgeRight());
  a->setLocked(true);
  QVERIFY(a->isLocked());
  a->setSelected(false);
  drag(*m_map, {QPointF(139, 120), QPointF(200, 120)});
  QVERIFY(a->isSelected());
  QCOMPARE(sceneRectOf(a), QRectF(100, 100, 40, 40));
  // The same from the middle, where an unlocked area would follow the pointer.
  drag(*m_map, {QPointF(120, 120), QPointF(220, 220)});
  QCOMPARE(sceneRectOf(a), QRectF(100, 100, 40, 40));
  a->setLocked(false);
  // Refreshes the flags before the last drag; a right edge still set from earlier would turn the
  // move into a resize.
  hover(*m_map, QPointF(120, 120)); // the middle: no edge
  drag(*m_map, {QPointF(120, 120), QPointF(220, 220)});
  QCOMPARE(sceneRectOf(a), QRectF(200, 200, 40, 40));
}

// Moving, resizing, raising and reporting belong to the left button. Each other button is tried
// from the middle and from an edge, as these would start different actions.
void TestWaveArea::otherButtonsNeitherMoveNorResize() {
  QList<LayoutReport> reports;
  recordLayoutChanges(*m_map, reports);
  WaveArea *a = place(*m_map, QRectF(100, 100, 40, 40));
  a->setSelected(true);
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    for (const QPointF &from : {QPointF(120, 120), QPointF(139, 120)}) { // middle, right edge
      hover(*m_map, from);
      sendMouse(*m_map, QEvent::MouseButtonPress, from, button, button);
      // As usual in Qt, a move event names no button of its own; the held one appears only in the
      // button state.
      sendMouse(*m_map, QEvent::MouseMove, from + QPointF(60, 60), Qt::NoButton, button);
      sendMouse(*m_map, QEvent::MouseButtonRelease, from + QPointF(60, 60), button, Qt::NoButton);
      QCOMPARE(sceneRectOf(a), QRectF(100, 100, 40, 40));
      QCOMPARE(a->zValue(), 0.0);
    }
  }
  QVERIFY(reports.isEmpty());
}

void TestWaveArea::doubleClickThenDragMoves() {
  // The second press of a double click clears the edge flags, so the drag
  // that follows moves the area even from its edge; nothing grows.
  WaveArea *a = place(*m_map, QRectF(100, 100, 40, 40));
  click(*m_map, QPointF(120, 120));
  hover(*m_map, QPointF(139, 120));
  QVERIFY(a->edgeRight());
  const QPointF at(139, 120);
  // Qt sends a double click as press, release, double click, release: the third event stands in
  // for the second press, so the area must start a hold from it.
  sendMouse(*m_map, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  sendMouse(*m_map, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  sendMouse(*m_map, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
  QVERIFY(!a->edgeRight());
  // Raised as after a normal press: the area is held and will follow the pointer.
  QCOMPARE(a->zValue(), 1.0);
  QCOMPARE(a->cursor().shape(), Qt::ClosedHandCursor);
  QCOMPARE(sceneRectOf(a), QRectF(100, 100, 40, 40));
  sendMouse(*m_map, QEvent::MouseMove, at + QPointF(40, 0), Qt::NoButton, Qt::LeftButton);
  sendMouse(*m_map, QEvent::MouseButtonRelease, at + QPointF(40, 0), Qt::LeftButton, Qt::NoButton);
  QCOMPARE(sceneRectOf(a), QRectF(140, 100, 40, 40));
  QCOMPARE(a->zValue(), 0.0);
}

// A press starts a hold, and then something other than the normal release ends it. The outcome
// must match a release at that point: a move of 30 px overlaps the neighbour and goes back, while
// a right edge taken to 172 is pushed back to 160, giving a width of 60. An undone move still
// reports once.
void TestWaveArea::holdEndsWhenTheReleaseGoesElsewhere_data() {
  // The area starts at (100, 200, 40 x 40), its neighbour at (160, 200).
  QTest::addColumn<QString>("ending");
  QTest::addColumn<QPointF>("from");
  QTest::addColumn<QPointF>("to");
  QTest::addColumn<QRectF>("settled");
  QTest::addColumn<int>("reports");
  const QPointF middle(120, 220);
  const QPointF rightEdge(138, 220);
  const QRectF start(100, 200, 40, 40);
  const QRectF pushedBack(100, 200, 60, 40);
  QTest::newRow("window deactivated, move onto neighbour")
      << "deactivate" << middle << QPointF(150, 220) << start << 1;
  QTest::newRow("window deactivated, resize into neighbour")
      << "deactivate" << rightEdge << QPointF(170, 220) << pushedBack << 1;
  QTest::newRow("view hidden, move onto neighbour")
      << "hide" << middle << QPointF(150, 220) << start << 1;
  QTest::newRow("view hidden, resize into neighbour")
      << "hide" << rightEdge << QPointF(170, 220) << pushedBack << 1;
  QTest::newRow("right press and menu, move onto neighbour")
      << "menu" << middle << QPointF(150, 220) << start << 1;
  QTest::newRow("right press and menu, free move")
      << "menu" << middle << QPointF(120, 300) << QRectF(100, 280, 40, 40) << 1;
  QTest::newRow("pointer moves with no button, resize into neighbour")
      << "buttonless move" << rightEdge << QPointF(170, 220) << pushedBack << 1;
  // Without a left press there is no hold to end, so nothing may be reported.
  QTest::newRow("right double click, no drag")
      << "right double click" << middle << middle << start << 0;
}

void TestWaveArea::holdEndsWhenTheReleaseGoesElsewhere() {
  QFETCH(QString, ending);
  QFETCH(QPointF, from);
  QFETCH(QPointF, to);
  QFETCH(QRectF, settled);
  QFETCH(int, reports);
  QList<LayoutReport> reported;
  recordLayoutChanges(*m_map, reported);
  // Only an active window can be deactivated later, so the test makes sure of that first.
  m_map->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_map.get()));
  WaveArea *a = place(*m_map, QRectF(100, 200, 40, 40));
  WaveArea *b = place(*m_map, QRectF(160, 200, 40, 40));
  click(*m_map, QPointF(120, 220));
  hover(*m_map, from);
  // The selecting click may have reported already; the expected counts start here.
  reported.clear();

  const Qt::MouseButtons both = Qt::LeftButton | Qt::RightButton;
  // Lives to the end of the function; if it were destroyed inside its branch, activation could
  // return to the map too early.
  QWidget other;
  if (ending == "right double click") {
    sendMouse(*m_map, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    sendMouse(*m_map, QEvent::MouseButtonRelease, from, Qt::RightButton, Qt::NoButton);
    sendMouse(*m_map, QEvent::MouseButtonDblClick, from, Qt::RightButton, Qt::RightButton);
    sendMouse(*m_map, QEvent::MouseButtonRelease, from, Qt::RightButton, Qt::NoButton);
  } else {
    sendMouse(*m_map, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(*m_map, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(*m_map, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    // Still held: the area is raised and displaced, even over its neighbour, and nothing is
    // reported until the hold ends.
    QCOMPARE(a->zValue(), 1.0);
    QVERIFY(sceneRectOf(a) != QRectF(100, 200, 40, 40));
    QVERIFY(reported.isEmpty());
    if (ending == "deactivate") {
      other.resize(100, 100);
      other.show();
      other.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&other));
      // The change of activation arrives through the event loop, so the check has to be repeated
      // until it holds.
      QTRY_VERIFY(!m_map->isActiveWindow());
    } else if (ending == "hide") {
      m_map->hide();
    } else if (ending == "menu") {
      // The right button goes down during the drag; its menu takes both
      // releases.
      sendMouse(*m_map, QEvent::MouseButtonPress, to, Qt::RightButton, both);
      rightClick(*m_map, to);
    } else {
      // A move without any button tells the area that the release has been missed. The extra 4 px
      // must not count towards the result.
      hover(*m_map, to + QPointF(4, 4));
    }
  }
  // No left release has been sent to the map by the test itself, so the ending alone must have
  // lowered, settled and reported the area.
  QCOMPARE(a->zValue(), 0.0);
  QCOMPARE(sceneRectOf(a), settled);
  QCOMPARE(sceneRectOf(b), QRectF(160, 200, 40, 40));
  QCOMPARE(reported.size(), reports);
  // If the scene still had the area as its mouse grabber, later mouse events would go on reaching
  // it.
  if (ending == "deactivate" || ending == "hide")
    QVERIFY(m_map->scene()->mouseGrabberItem() != a);

  // Back on the map, a late move with the left button down and its release
  // neither move the area again nor report again.
  if (ending == "deactivate") {
    m_map->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_map.get()));
  } else if (ending == "hide") {
    m_map->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_map.get()));
  }
  // The button state claims a left drag, but no press came before it, so the move must not start
  // the hold again.
  sendMouse(*m_map, QEvent::MouseMove, QPointF(300, 400), Qt::NoButton, Qt::LeftButton);
  sendMouse(*m_map, QEvent::MouseButtonRelease, QPointF(300, 400), Qt::LeftButton, Qt::NoButton);
  QCOMPARE(sceneRectOf(a), settled);
  QCOMPARE(a->zValue(), 0.0);
  QCOMPARE(reported.size(), reports);
}

// The mode selects the lines: 0 shows key and velocity limits, 1 a single key, 2 only the key
// limits, and an unknown mode nothing. Key names follow key % 12 with octave key / 12 - 1, so 60
// is C4, 0 is C-1, and 127 = 10 * 12 + 7 is G9.
void TestWaveArea::infoText_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("file");
  QTest::addColumn<WaveRange>("range");
  QTest::addColumn<QString>("text");
  QTest::newRow("melody") << 0 << "tonefile/mono16_44k.wav" << WaveRange{0, 127, 0, 127}
                          << "mono16_44k.wav\nFs: 44100 Hz\nKey Low: C-1\nKey High: G9\n"
                             "Velocity Low: 0\nVelocity High: 127";
  QTest::newRow("drum") << 1 << "tonefile/stereo16_22k.aif" << WaveRange{60, 60, 116, 127}
                        << "stereo16_22k.aif\nFs: 22050 Hz\nKey: C4";
  QTest::newRow("tessel layer") << 2 << "datamodel/sox_mono_48000.wav"
                                << WaveRange{61, 70, 116, 127}
                                << "sox_mono_48000.wav\nFs: 48000 Hz\nKey Low: C#4\nKey High: A#4";
  // The text must not depend on the file being there: the name comes from the path, and the rate
  // line shows 44100 Hz.
  QTest::newRow("file gone") << 0 << "tonefile/no such file.wav" << WaveRange{0, 0, 127, 127}
                             << "no such file.wav\nFs: 44100 Hz\nKey Low: C-1\nKey High: C-1\n"
                                "Velocity Low: 127\nVelocity High: 127";
  QTest::newRow("unknown mode") << 7 << "tonefile/mono16_44k.wav" << WaveRange{0, 0, 127, 127}
                                << QString();
}

void TestWaveArea::infoText() {
  QFETCH(int, mode);
  QFETCH(QString, file);
  QFETCH(WaveRange, range);
  QFETCH(QString, text);
  // The map is built in mode 0 for the unknown mode 7, which only setMode then receives.
  auto map = makeMap(mode == 0 || mode == 7 ? 0 : mode);
  map->setMode(mode);
  WaveArea *a = place(*map, QRectF(0, 48, 4, 4));
  a->setRange(range);
  a->setUrl(fixtureUrl(file));
  QCOMPARE(a->infoText(), text);
  a->toolTipText(QPointF(10.4, 20.6)); // shows without trouble offscreen
}

// The test class is defined in a .cpp file, so its moc code has to be included here, after the
// class definition.
VQ_TEST_MAIN(TestWaveArea)
#include "tst_wavearea.moc"

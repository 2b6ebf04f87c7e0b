// The graphical envelope adjuster: the editor's nine corner tables give the
// documented scene sizes, view sizes and starting points; time changes carry
// the later corners along and report through cornerPosChanged; locked
// corners ignore setters and drags but are carried.

#include "tests/support/testmain.h"
#include "widgets/wavemap/graphicalenvelopeadjuster.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <memory>

namespace {

using Specs = QList<GraphicalEnvelopeCornerSpec>;

// Takes the time limits before the level limits. The initial time is not set here, so a test that
// needs one assigns it to the returned spec, as addCornerReportsInitialTimeWithLevelZero does.
GraphicalEnvelopeCornerSpec corner(int tMin, int tMax, int lMin, int lMax, bool locked = false,
                                   int levelBase = 0, int initialLevel = 0) {
  GraphicalEnvelopeCornerSpec s;
  s.timeMin = tMin;
  s.timeMax = tMax;
  s.levelMin = lMin;
  s.levelMax = lMax;
  s.locked = locked;
  s.levelBase = levelBase;
  s.initialLevel = initialLevel;
  return s;
}

// The corners the user tone editor gives its nine adjusters.
Specs editorCorners(const QString &name) {
  // Equal limits fix a corner in that direction: the first shape moves only in level, the third
  // only in time. The locked tail cannot be moved by the user, but its 64 time steps still count
  // towards the scene width: instPitch is 0 + 127 + 64 + 64 = 255 wide.
  const GraphicalEnvelopeCornerSpec initial = corner(0, 0, -64, 63);
  const GraphicalEnvelopeCornerSpec full = corner(-64, 63, -64, 63);
  const GraphicalEnvelopeCornerSpec timeOnly = corner(-64, 63, 0, 0);
  const GraphicalEnvelopeCornerSpec lockedTail = corner(-64, 0, 0, 0, true);
  if (name == "melodyPitch")
    return {initial, timeOnly, lockedTail, full};
  if (name == "melodyFilter")
    return {initial, full, full, full};
  // The release corner has equal level limits of -64, so it moves only in time. Its base and
  // initial level are both -64, which puts it at y 127 instead of the 63 its neighbours get.
  if (name == "melodyAmp")
    return {initial, full, full, corner(-64, 63, -64, -64, false, -64, -64)};
  if (name == "instPitch")
    return {initial, timeOnly, lockedTail, lockedTail};
  if (name == "instFilter")
    return {initial, full, full, lockedTail};
  if (name == "instAmp")
    return {initial, full, full, corner(-64, 0, 0, 0, true, -64, -64)};
  // With a time minimum of 0 a corner needs no room to the left of its origin, so all the layer
  // corners start on top of each other at x 0. The other tables space theirs 64 apart.
  if (name == "layerPitch")
    return {corner(0, 0, -256, 255), corner(0, 127, -256, 255), corner(0, 127, -256, 255),
            corner(0, 127, -256, 255)};
  const GraphicalEnvelopeCornerSpec layer = corner(0, 127, 0, 127);
  if (name == "layerFilter")
    return {corner(0, 0, 0, 127), layer, layer, layer, layer, layer, layer};
  if (name == "layerAmp")
    return {corner(0, 0, 0, 127), layer, layer, layer, layer, layer, corner(0, 127, 0, 0)};
  // An unknown name gives an empty list, so makeAdjuster would return an adjuster without corners.
  // A new row in editorTables_data therefore needs its table here too.
  return {};
}

// The caller owns the result, as the adjuster is created without a parent. Corners are added in
// table order, which fixes both their index and which of them are carried by an earlier one.
std::unique_ptr<GraphicalEnvelopeAdjuster> makeAdjuster(const QString &name) {
  auto a = std::make_unique<GraphicalEnvelopeAdjuster>(nullptr);
  a->setObjectName(name + "GraphicalEnvelopeAdjuster");
  for (const GraphicalEnvelopeCornerSpec &s : editorCorners(name))
    a->addCorner(s);
  return a;
}

// Returns a copy of the positions in scene coordinates, in index order, so a list taken before a
// change can be compared with one taken after it. A reference point lies 4 px right of and below
// the corner item's pos().
QList<QPointF> referencePoints(const GraphicalEnvelopeAdjuster &a) {
  QList<QPointF> points;
  for (int i = 0; i < a.cornerCount(); ++i)
    points.append(a.corner(i)->referencePoint());
  return points;
}

// One cornerPosChanged emission. The equality operator lets QCOMPARE check whole lists, so a
// missing, extra or reordered report fails as well as a wrong value.
struct Report {
  int index, time, level;
  bool operator==(const Report &o) const {
    return index == o.index && time == o.time && level == o.level;
  }
};

// Relies on the signal's argument order of index, time, level. The spy is read without being
// cleared, so a second call in the same test returns the earlier reports again.
QList<Report> reports(const QSignalSpy &spy) {
  QList<Report> out;
  for (const QList<QVariant> &args : spy)
    out.append(Report{args.at(0).toInt(), args.at(1).toInt(), args.at(2).toInt()});
  return out;
}

// QCOMPARE finds this overload through the type's namespace and prints a differing report as, say,
// "(1, 10, 58)". The returned buffer is heap allocated and Qt Test frees it.
char *toString(const Report &r) {
  return QTest::toString(QString("(%1, %2, %3)").arg(r.index).arg(r.time).arg(r.level));
}

QList<QPointF> repeated(int n, const QPointF &p) {
  QList<QPointF> list;
  for (int i = 0; i < n; ++i)
    list.append(p);
  return list;
}

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name without the suffix,
// which runs once per row. Every test builds its own adjuster, so none depends on what another one
// left behind.
class TestGraphicalEnvelopeAdjuster : public QObject {
  Q_OBJECT
private slots:
  void editorTables_data();
  void editorTables();
  void addCornerReportsInitialTimeWithLevelZero();
  void setCornerTimeClampsReportsAndCarries_data();
  void setCornerTimeClampsReportsAndCarries();
  void setCornerLevelNeverReports();
  void lockedCornersIgnoreSettersButAreCarried();
  void carriedCornerClampsAtSceneEdgeButOriginMoves();
  void melodyAmpReleaseSitsOnBottomAndReportsLevelZero();
  void dragIsRelativeAndStopsAtTheTop();
  void dragOfLockedCornerChangesNothing();
  void onlyTheLeftButtonHoldsACorner_data();
  void onlyTheLeftButtonHoldsACorner();
  void cursorsFollowTheRanges();
  void fillOutlinesCornersDownToTheBottom();
  void wholeSceneVisibleWithoutScrollBars();
  void render();
};

// The scene width is the sum of the corners' time ranges and the height is the widest level range.
// For melodyPitch that is 0 + 127 + 64 + 127 = 318 by 63 - (-64) = 127. The view is 2 px larger
// each way, for a frame of 1 px on every side.
void TestGraphicalEnvelopeAdjuster::editorTables_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QSizeF>("scene");
  QTest::addColumn<QSize>("view");
  QTest::addColumn<QList<QPointF>>("points");
  // Each later corner can go back 64 steps, so its origin lies 64 px right of the one before.
  // Level grows upwards while y grows downwards: y 63 is level 0, with 63 levels above it and 64
  // below.
  const QList<QPointF> spread{{0, 63}, {64, 63}, {128, 63}, {192, 63}};
  QTest::newRow("melodyPitch") << "melodyPitch" << QSizeF(318, 127) << QSize(320, 129) << spread;
  QTest::newRow("melodyFilter") << "melodyFilter" << QSizeF(381, 127) << QSize(383, 129) << spread;
  QTest::newRow("melodyAmp") << "melodyAmp" << QSizeF(381, 127) << QSize(383, 129)
                             << QList<QPointF>{{0, 63}, {64, 63}, {128, 63}, {192, 127}};
  QTest::newRow("instPitch") << "instPitch" << QSizeF(255, 127) << QSize(257, 129) << spread;
  QTest::newRow("instFilter") << "instFilter" << QSizeF(318, 127) << QSize(320, 129) << spread;
  QTest::newRow("instAmp") << "instAmp" << QSizeF(318, 127) << QSize(320, 129)
                           << QList<QPointF>{{0, 63}, {64, 63}, {128, 63}, {192, 128}};
  // Three corners with a range of 127 give a width of 381, and levels from -256 to 255 give a
  // height of 511. Level 0 is then at y 255, the distance from the top level.
  QTest::newRow("layerPitch") << "layerPitch" << QSizeF(381, 511) << QSize(383, 513)
                              << repeated(4, QPointF(0, 255));
  QTest::newRow("layerFilter") << "layerFilter" << QSizeF(762, 127) << QSize(764, 129)
                               << repeated(7, QPointF(0, 127));
  QTest::newRow("layerAmp") << "layerAmp" << QSizeF(762, 127) << QSize(764, 129)
                            << repeated(7, QPointF(0, 127));
}

void TestGraphicalEnvelopeAdjuster::editorTables() {
  QFETCH(QString, name);
  QFETCH(QSizeF, scene);
  QFETCH(QSize, view);
  QFETCH(QList<QPointF>, points);
  // The parent must be declared before the adjuster. Locals are destroyed in reverse order, so the
  // adjuster goes first and detaches itself; the other way round the parent would delete it and
  // the unique_ptr would delete it again.
  QWidget parent;
  auto a = makeAdjuster(name);
  // Setting a parent moves a widget to (0, 0), so the move has to come after this call.
  a->setParent(&parent);
  a->move(7, 11); // the adjuster keeps its position while it grows
  QCOMPARE(a->totalTimeRange(), scene.width());
  QCOMPARE(a->levelRange(), scene.height());
  QCOMPARE(a->scene()->sceneRect(), QRectF(QPointF(0, 0), scene));
  QCOMPARE(a->size(), view);
  QCOMPARE(a->minimumSize(), view);
  QCOMPARE(a->pos(), QPoint(7, 11));
  QCOMPARE(referencePoints(*a), points);
  // Every corner starts at time 0 on its own origin.
  for (int i = 0; i < a->cornerCount(); ++i) {
    QCOMPARE(a->corner(i)->currentTime(), 0);
    QCOMPARE(a->corner(i)->pos(), points.at(i) - QPointF(4, 4));
  }
}

void TestGraphicalEnvelopeAdjuster::addCornerReportsInitialTimeWithLevelZero() {
  GraphicalEnvelopeAdjuster a(nullptr);
  // The spy is connected before the first corner is added, because the reports under test are sent
  // from within addCorner.
  QSignalSpy spy(&a, &GraphicalEnvelopeAdjuster::cornerPosChanged);
  GraphicalEnvelopeCornerSpec first = corner(0, 0, -64, 63);
  first.initialLevel = 20;
  a.addCorner(first);
  GraphicalEnvelopeCornerSpec second = corner(-64, 63, -64, 63);
  second.initialTime = 10;
  second.initialLevel = 30;
  a.addCorner(second);
  a.addCorner(corner(-64, 0, 0, 0, true)); // locked: no report
  // The report comes before the level is placed.
  QCOMPARE(reports(spy), (QList<Report>{{0, 0, 0}, {1, 10, 0}}));
  QCOMPARE(a.corner(0)->currentLevel(), 20);
  QCOMPARE(a.corner(1)->currentLevel(), 30);
  QCOMPARE(a.corner(1)->currentTime(), 10);
}

// The rows cover both clamps and a value equal to the current one. That last row expects a report
// of (1, 0, 0): setting a time reports even when nothing moves.
void TestGraphicalEnvelopeAdjuster::setCornerTimeClampsReportsAndCarries_data() {
  QTest::addColumn<int>("time");
  QTest::addColumn<int>("reported");
  QTest::newRow("to the top of the range") << 63 << 63;
  QTest::newRow("above the range") << 500 << 63;
  QTest::newRow("below the range") << -500 << -64;
  QTest::newRow("unchanged") << 0 << 0;
}

void TestGraphicalEnvelopeAdjuster::setCornerTimeClampsReportsAndCarries() {
  QFETCH(int, time);
  QFETCH(int, reported);
  auto a = makeAdjuster("melodyPitch");
  const QList<QPointF> before = referencePoints(*a);
  QSignalSpy spy(a.get(), &GraphicalEnvelopeAdjuster::cornerPosChanged);
  // For the row "below the range", -500 becomes -64: corner 1 goes from x 64 to 0, and corners 2
  // and 3 go from 128 and 192 to 64 and 128. The carried corners send no reports of their own, so
  // the list has a single entry.
  a->setCornerTime(1, time);
  QCOMPARE(reports(spy), (QList<Report>{{1, reported, 0}}));
  const QList<QPointF> after = referencePoints(*a);
  QCOMPARE(after.at(0), before.at(0));
  QCOMPARE(after.at(1), before.at(1) + QPointF(reported, 0));
  // Later corners (the locked one too) move by the same distance and keep
  // their time values.
  QCOMPARE(after.at(2), before.at(2) + QPointF(reported, 0));
  QCOMPARE(after.at(3), before.at(3) + QPointF(reported, 0));
  QCOMPARE(a->corner(3)->currentTime(), 0);
}

void TestGraphicalEnvelopeAdjuster::setCornerLevelNeverReports() {
  auto a = makeAdjuster("melodyFilter");
  QSignalSpy spy(a.get(), &GraphicalEnvelopeAdjuster::cornerPosChanged);
  // Corner 2 has its origin at y 63, so level 40 puts it at 63 - 40 = 23. Its x stays at 128,
  // since a level change carries no other corner and moves nothing in time.
  a->setCornerLevel(2, 40);
  QCOMPARE(a->corner(2)->currentLevel(), 40);
  QCOMPARE(a->corner(2)->referencePoint(), QPointF(128, 23));
  a->setCornerLevel(0, 1000); // clamped to 63: the top edge
  QCOMPARE(a->corner(0)->currentLevel(), 63);
  QCOMPARE(a->corner(0)->referencePoint().y(), 0.0);
  a->setCornerLevel(3, -1000);
  QCOMPARE(a->corner(3)->currentLevel(), -64);
  QCOMPARE(spy.count(), 0);
  // A later time change reports the level in place.
  a->setCornerTime(2, 5);
  QCOMPARE(reports(spy), (QList<Report>{{2, 5, 40}}));
}

void TestGraphicalEnvelopeAdjuster::lockedCornersIgnoreSettersButAreCarried() {
  auto a = makeAdjuster("instPitch");
  QSignalSpy spy(a.get(), &GraphicalEnvelopeAdjuster::cornerPosChanged);
  // Corner 2 is locked but its range of -64 to 0 includes -30, and corner 3 is locked with its
  // level fixed at 0. Neither call may move a corner or send a report.
  a->setCornerTime(2, -30);
  a->setCornerLevel(3, 5);
  QCOMPARE(spy.count(), 0);
  QCOMPARE(referencePoints(*a), (QList<QPointF>{{0, 63}, {64, 63}, {128, 63}, {192, 63}}));
  // Corner 1 is not locked, so it moves from x 64 to 44 and takes both locked corners with it: 128
  // becomes 108 and 192 becomes 172.
  a->setCornerTime(1, -20);
  QCOMPARE(reports(spy), (QList<Report>{{1, -20, 0}}));
  QCOMPARE(referencePoints(*a), (QList<QPointF>{{0, 63}, {44, 63}, {108, 63}, {172, 63}}));
  // A bad index is ignored.
  a->setCornerTime(9, 1);
  a->setCornerLevel(-1, 1);
  QCOMPARE(spy.count(), 1);
}

void TestGraphicalEnvelopeAdjuster::carriedCornerClampsAtSceneEdgeButOriginMoves() {
  // Layer corners start on top of each other at x 0; a carried corner is
  // clamped at the scene's right edge while its origin moves the full way.
  GraphicalEnvelopeAdjuster a(nullptr);
  a.addCorner(corner(0, 0, 0, 10));
  a.addCorner(corner(0, 100, 0, 10));
  a.addCorner(corner(0, 50, 0, 10)); // T = 150
  a.setCornerTime(2, 50);
  QCOMPARE(a.corner(2)->referencePoint().x(), 50.0);
  a.setCornerTime(1, 100); // corner 2 would go to 150: exactly the edge
  QCOMPARE(a.corner(2)->referencePoint().x(), 150.0);
  QCOMPARE(a.corner(2)->currentTime(), 50);
  // Setting the same times again must change nothing. Later corners are carried by the difference
  // between the new and the old time, here 100 - 100 = 0, so the origin of corner 2 stays at 100
  // and does not go on to 200.
  a.setCornerTime(2, 50);
  a.setCornerTime(1, 100);
  QCOMPARE(a.corner(2)->origin().x(), 100.0);
  // Shift the origin of corner 2 past the edge by hand: clamped there, and
  // its time value shrinks, yet the origin moves the full way.
  a.corner(2)->shiftOrigin(30);
  QCOMPARE(a.corner(2)->origin().x(), 130.0);
  QCOMPARE(a.corner(2)->referencePoint().x(), 150.0);
  QCOMPARE(a.corner(2)->currentTime(), 20);
}

void TestGraphicalEnvelopeAdjuster::melodyAmpReleaseSitsOnBottomAndReportsLevelZero() {
  auto a = makeAdjuster("melodyAmp");
  GraphicalEnvelopeCorner *release = a->corner(3);
  QCOMPARE(release->origin().y(), 127.0); // level -64 would be y 191
  QCOMPARE(release->referencePoint(), QPointF(192, 127));
  QSignalSpy spy(a.get(), &GraphicalEnvelopeAdjuster::cornerPosChanged);
  a->setCornerTime(3, 10);
  // The reported level is measured from the corner's own origin. Origin and reference point are
  // both at y 127, so the report says 0 although the spec's levels are -64.
  QCOMPARE(reports(spy), (QList<Report>{{3, 10, 0}}));
}

namespace {

// Sends a left-button drag over the view's viewport, in scene coordinates.
void drag(QGraphicsView &view, const QList<QPointF> &scenePoints) {
  // Mouse events for a graphics view go to its viewport, not to the view itself. Sending them
  // directly also allows points outside the visible area, such as y -200, and delivers each one
  // before the next is sent.
  QWidget *vp = view.viewport();
  auto send = [&](QEvent::Type type, const QPointF &sp, Qt::MouseButtons buttons) {
    const QPoint p = view.mapFromScene(sp);
    QMouseEvent e(type, p, vp->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  };
  send(QEvent::MouseButtonPress, scenePoints.first(), Qt::LeftButton);
  for (int i = 1; i < scenePoints.size(); ++i)
    send(QEvent::MouseMove, scenePoints.at(i), Qt::LeftButton);
  // The release reuses the last point, so it adds no movement. It passes no held buttons, because
  // a release event lists only the buttons that are still down.
  send(QEvent::MouseButtonRelease, scenePoints.last(), Qt::NoButton);
}

} // namespace

void TestGraphicalEnvelopeAdjuster::dragIsRelativeAndStopsAtTheTop() {
  auto a = makeAdjuster("melodyFilter");
  a->show();
  QVERIFY(QTest::qWaitForWindowExposed(a.get()));
  QSignalSpy spy(a.get(), &GraphicalEnvelopeAdjuster::cornerPosChanged);
  // Corner 1 at (64, 63): drag 10 right and 20 up, then far above the top,
  // then 5 down again.
  drag(*a, {{64, 63}, {74, 43}, {74, -200}, {74, -195}});
  GraphicalEnvelopeCorner *c = a->corner(1);
  // The corner stopped at the top edge (level 63) and moved down at once by
  // the pointer's 5 px when the pointer turned back.
  QCOMPARE(c->currentTime(), 10);
  QCOMPARE(c->currentLevel(), 58);
  QCOMPARE(c->referencePoint(), QPointF(74, 5));
  QVERIFY(spy.count() >= 3);
  QCOMPARE(reports(spy).last(), (Report{1, 10, 58}));
  // The later corners moved with it in time.
  QCOMPARE(a->corner(2)->referencePoint().x(), 138.0);
  QCOMPARE(a->corner(3)->referencePoint().x(), 202.0);
}

void TestGraphicalEnvelopeAdjuster::dragOfLockedCornerChangesNothing() {
  auto a = makeAdjuster("instFilter");
  a->show();
  QVERIFY(QTest::qWaitForWindowExposed(a.get()));
  QSignalSpy spy(a.get(), &GraphicalEnvelopeAdjuster::cornerPosChanged);
  const QList<QPointF> before = referencePoints(*a);
  // The press lands on corner 3, the locked tail at x 192. The targets lie to the left and
  // upwards, within the tail's time range, so it is the lock and not the time clamp that keeps it
  // in place.
  drag(*a, {{192, 63}, {170, 40}, {150, 20}});
  QCOMPARE(referencePoints(*a), before);
  QCOMPARE(spy.count(), 0);
}

// A right-button drag over a corner (the page's drag) moves nothing, and a
// left drag whose release never reaches the view (the page's drag or a
// popup kept it) lets the corner go: the moves that follow, without the
// left button, leave it where it was last shown.
void TestGraphicalEnvelopeAdjuster::onlyTheLeftButtonHoldsACorner_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<QPointF>("heldAt"); // corner 1's reference point after the gesture
  QTest::newRow("right drag") << int(Qt::RightButton) << QPointF(64, 63);
  QTest::newRow("middle drag") << int(Qt::MiddleButton) << QPointF(64, 63);
  QTest::newRow("left drag, then the right button drags on") << int(Qt::LeftButton) << QPointF(74, 43);
}

void TestGraphicalEnvelopeAdjuster::onlyTheLeftButtonHoldsACorner() {
  QFETCH(int, button);
  QFETCH(QPointF, heldAt);
  auto a = makeAdjuster("melodyFilter");
  a->show();
  QVERIFY(QTest::qWaitForWindowExposed(a.get()));
  QWidget *vp = a->viewport();
  // Unlike drag(), this takes the button that changed and the buttons held as separate arguments,
  // so a test can send a move in which the left button is no longer down although no release was
  // seen.
  auto send = [&](QEvent::Type type, const QPointF &sp, Qt::MouseButton b, Qt::MouseButtons bs) {
    const QPoint p = a->mapFromScene(sp);
    QMouseEvent e(type, p, vp->mapToGlobal(p), b, bs, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  };
  const auto b = Qt::MouseButton(button);
  send(QEvent::MouseButtonPress, {64, 63}, b, b);
  send(QEvent::MouseMove, {74, 43}, Qt::NoButton, b);
  if (b == Qt::LeftButton) {
    // The right button joins, the page's drag keeps the left release, and
    // the right button drags on.
    send(QEvent::MouseButtonPress, {74, 43}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    send(QEvent::MouseMove, {80, 40}, Qt::NoButton, Qt::RightButton);
  } else {
    send(QEvent::MouseButtonRelease, {74, 43}, b, Qt::NoButton);
  }
  // The spy starts only now, so the reports of the real left drag to (74, 43) are not counted.
  // From here on no event has the left button down, and none may move the corner or send a report.
  QSignalSpy spy(a.get(), &GraphicalEnvelopeAdjuster::cornerPosChanged);
  send(QEvent::MouseMove, {120, 10}, Qt::NoButton, Qt::RightButton);
  send(QEvent::MouseButtonRelease, {120, 10}, Qt::RightButton, Qt::NoButton);
  send(QEvent::MouseMove, {100, 20}, Qt::NoButton, Qt::NoButton);
  QCOMPARE(a->corner(1)->referencePoint(), heldAt);
  QCOMPARE(spy.count(), 0);
  // A corner that kept the scene's mouse grab would go on receiving later mouse events, so the
  // grab must be gone too, not just the movement.
  QVERIFY(!a->scene()->mouseGrabberItem());
}

void TestGraphicalEnvelopeAdjuster::cursorsFollowTheRanges() {
  auto a = makeAdjuster("melodyPitch");
  QList<Qt::CursorShape> shapes;
  for (int i = 0; i < a->cornerCount(); ++i) {
    // The cursor follows from the corner's limits: level only gives the vertical arrows, time only
    // the horizontal ones, both the four-way cursor, and a locked corner the forbidden sign.
    a->corner(i)->updateCursor();
    shapes.append(a->corner(i)->cursor().shape());
  }
  QCOMPARE(shapes, (QList<Qt::CursorShape>{Qt::SizeVerCursor, Qt::SizeHorCursor,
                                           Qt::ForbiddenCursor, Qt::SizeAllCursor}));
}

void TestGraphicalEnvelopeAdjuster::fillOutlinesCornersDownToTheBottom() {
  auto a = makeAdjuster("melodyPitch");
  // Raising corner 0 to level 30 puts it at y 63 - 30 = 33, which shows that the outline is
  // updated by a level change. The last two expected points drop from the last corner to the
  // bottom edge and run back to x 0.
  a->setCornerLevel(0, 30);
  const QPainterPath path = a->fill().path();
  QCOMPARE(path.elementCount(), 7); // six points and the closing line
  const QList<QPointF> expected{{0, 33}, {64, 63}, {128, 63}, {192, 63}, {192, 127}, {0, 127}};
  for (int i = 0; i < expected.size(); ++i)
    QCOMPARE(QPointF(path.elementAt(i)), expected.at(i));
  QCOMPARE(a->fill().opacity(), 0.5);
  QCOMPARE(a->fill().brush().color(), QColor(0, 40, 230));
  QCOMPARE(a->fill().pen().color(), QColor(0, 0, 127));
}

void TestGraphicalEnvelopeAdjuster::wholeSceneVisibleWithoutScrollBars() {
  auto a = makeAdjuster("melodyFilter");
  a->show();
  QVERIFY(QTest::qWaitForWindowExposed(a.get()));
  // The view is 383 by 129, and the 1 px frame on each side leaves exactly the scene's 381 by 127.
  // A visible scroll bar would take space from that and hide part of the scene.
  QCOMPARE(a->viewport()->size(), QSize(381, 127));
  QVERIFY(!a->horizontalScrollBar()->isVisible());
  QVERIFY(!a->verticalScrollBar()->isVisible());
  QCOMPARE(a->mapFromScene(QPointF(0, 0)), QPoint(0, 0));
}

void TestGraphicalEnvelopeAdjuster::render() {
  // The pictures are for viewing and are compared with nothing. The directory must already exist,
  // since saving does not create it and a failed save fails the test.
  const QString dir = qEnvironmentVariable("VQ_SHOTS");
  if (dir.isEmpty())
    QSKIP("set VQ_SHOTS to write the pictures");
  for (const QString &name : QStringList{"melodyAmp", "instAmp", "layerFilter"}) {
    auto a = makeAdjuster(name);
    if (name == "melodyAmp") {
      a->setCornerLevel(0, 0);
      a->setCornerTime(1, -40);
      a->setCornerLevel(1, 63);
      a->setCornerTime(2, 20);
      a->setCornerLevel(2, 20);
      a->setCornerTime(3, 30);
    } else if (name == "layerFilter") {
      for (int i = 1; i < 7; ++i) {
        // Each time also carries the corners after it, so the positions add up: times 30, 40, 50,
        // 60, 70 and 80 put corners 1 to 6 at x 30, 70, 120, 180, 250 and 330. Levels fall from
        // 112 to 37.
        a->setCornerTime(i, 20 + 10 * i);
        a->setCornerLevel(i, 127 - 15 * i);
      }
    }
    a->show();
    QVERIFY(QTest::qWaitForWindowExposed(a.get()));
    QVERIFY(a->grab().save(dir + "/envelope_" + name + ".png"));
  }
}

// The test class is declared in this source file, so the generated moc code has to be included at
// the end for its Q_OBJECT parts to be defined.
VQ_TEST_MAIN(TestGraphicalEnvelopeAdjuster)
#include "tst_graphicalenvelopeadjuster.moc"

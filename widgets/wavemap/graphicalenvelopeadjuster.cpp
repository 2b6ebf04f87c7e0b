/*
 * Shows an envelope as a chain of draggable squares over a filled outline and keeps the two in
 * step while corners move. A drag or a setter call clamps the value to the corner's spec, places
 * the corner inside the scene rectangle and then turns to the adjuster. A time change emits a
 * signal, shifts the later corners and rebuilds the fill; a level change only rebuilds the fill.
 * Corners find the adjuster through their scene's first view and are clamped to the scene
 * rectangle, so both must be in place before a corner is positioned.
 */
#include "widgets/wavemap/graphicalenvelopeadjuster.h"

#include <QBrush>
#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPen>
#include <QtGlobal>
#include <algorithm>
#include <limits>

namespace {

// The corners and the fill use two separate, identical brush-and-pen pairs.
struct Style {
  QBrush brush{QColor(0, 40, 230), Qt::SolidPattern};
  // Width 0 makes a cosmetic pen, whose line stays one pixel wide at any view scale.
  QPen pen{QBrush(QColor(0, 0, 127)), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin};
};

const Style &cornerStyle() {
  static const Style style;
  return style;
}

const Style &fillStyle() {
  static const Style style;
  return style;
}

constexpr double ReferenceOffset = 4.0; // the reference point inside the 9 x 9 square

} // namespace

// ---------------------------------------------------------------------------
// GraphicalEnvelopeCorner

GraphicalEnvelopeCorner::GraphicalEnvelopeCorner(const GraphicalEnvelopeCornerSpec &spec,
                                                 QGraphicsItem *parent)
    : QGraphicsItem(parent), m_rect(0, 0, 9, 9), m_spec(spec) {
  setAcceptHoverEvents(true);
  // Qt's default press handler ignores a press on an item that is neither movable nor selectable,
  // so without this flag the corner would never grab the mouse. The moving itself is done in
  // mouseMoveEvent, which bypasses Qt's own dragging to keep the corner in its ranges.
  setFlag(QGraphicsItem::ItemIsMovable, true);
  setFlag(QGraphicsItem::ItemIsFocusable, true);
  setOpacity(0.5);
}

GraphicalEnvelopeCorner::~GraphicalEnvelopeCorner() = default;

QRectF GraphicalEnvelopeCorner::boundingRect() const { return m_rect; }

void GraphicalEnvelopeCorner::paint(QPainter *painter, const QStyleOptionGraphicsItem *,
                                    QWidget *) {
  painter->setBrush(cornerStyle().brush);
  painter->setPen(cornerStyle().pen);
  painter->drawRect(QRect(0, 0, 9, 9));
}

GraphicalEnvelopeCornerSpec GraphicalEnvelopeCorner::spec() const { return m_spec; }

void GraphicalEnvelopeCorner::setOrigin(const QPointF &origin) {
  m_originX = origin.x();
  m_originY = origin.y();
  setPos(origin.x() - ReferenceOffset, origin.y() - ReferenceOffset);
  // The first placeAtTime after this therefore measures its shift from the origin.
  m_currentX = origin.x();
}

// With origin x 10, time 20 puts the reference point at x 30 and the item at x 26. Without a scene
// the width counts as 0, so the corner lands at x 0.
void GraphicalEnvelopeCorner::placeAtTime(int t) {
  double v = m_originX + t;
  const double width = scene() ? scene()->sceneRect().width() : 0.0;
  if (v < 0)
    v = 0;
  if (v > width)
    v = width;
  setX(v - ReferenceOffset);
  // Recorded after the clamping, so lastShift gives the distance really moved: from x 90 in a
  // scene 100 wide, a request for x 120 yields 10, not 30.
  m_previousX = m_currentX;
  m_currentX = v;
}

void GraphicalEnvelopeCorner::placeAtLevel(int l) {
  // Scene y grows downward, so a higher level means a smaller y: origin y 127 and level 100 give y
  // 27.
  double v = m_originY - l;
  const double height = scene() ? scene()->sceneRect().height() : 0.0;
  if (v < 0)
    v = 0;
  if (v > height)
    v = height;
  setY(v - ReferenceOffset);
}

void GraphicalEnvelopeCorner::shiftOrigin(double dx) {
  // The time must be read before the origin moves. Read afterwards it would be smaller by dx, and
  // the corner would stay where it was.
  const int t = currentTime();
  m_originX += dx;
  placeAtTime(t);
}

double GraphicalEnvelopeCorner::lastShift() const { return m_currentX - m_previousX; }

QPointF GraphicalEnvelopeCorner::referencePoint() const {
  return pos() + QPointF(ReferenceOffset, ReferenceOffset);
}

int GraphicalEnvelopeCorner::currentTime() const {
  return static_cast<int>(referencePoint().x() - m_originX);
}

int GraphicalEnvelopeCorner::currentLevel() const {
  return static_cast<int>(m_originY - referencePoint().y());
}

void GraphicalEnvelopeCorner::setTime(int t) {
  t = std::max(t, m_spec.timeMin);
  t = std::min(t, m_spec.timeMax);
  placeAtTime(t);
  if (GraphicalEnvelopeAdjuster *a = adjuster()) {
    // The adjuster reads lastShift, so the corner must already be placed; the fill comes last
    // because this call also moves the later corners.
    a->itemPosUpdated(this);
    a->updateFill();
  }
}

void GraphicalEnvelopeCorner::setTimeIfUnlocked(int t) {
  if (!m_spec.locked)
    setTime(t);
}

void GraphicalEnvelopeCorner::setLevel(int l) {
  l = std::max(l, m_spec.levelMin);
  l = std::min(l, m_spec.levelMax);
  placeAtLevel(l);
  if (GraphicalEnvelopeAdjuster *a = adjuster())
    a->updateFill();
}

void GraphicalEnvelopeCorner::setLevelIfUnlocked(int l) {
  if (!m_spec.locked)
    setLevel(l);
}

// A range of one value fixes that axis, so the cursor shows the direction still free. If both
// ranges are single values, the time test wins.
void GraphicalEnvelopeCorner::updateCursor() {
  if (m_spec.locked)
    setCursor(Qt::ForbiddenCursor);
  else if (m_spec.timeMin == m_spec.timeMax)
    setCursor(Qt::SizeVerCursor);
  else if (m_spec.levelMin == m_spec.levelMax)
    setCursor(Qt::SizeHorCursor);
  else
    setCursor(Qt::SizeAllCursor);
}

void GraphicalEnvelopeCorner::hoverEnterEvent(QGraphicsSceneHoverEvent *event) {
  updateCursor();
  QGraphicsItem::hoverEnterEvent(event);
}

void GraphicalEnvelopeCorner::hoverMoveEvent(QGraphicsSceneHoverEvent *event) {
  QGraphicsItem::hoverMoveEvent(event);
}

void GraphicalEnvelopeCorner::hoverLeaveEvent(QGraphicsSceneHoverEvent *event) {
  setCursor(Qt::ArrowCursor);
  QGraphicsItem::hoverLeaveEvent(event);
}

void GraphicalEnvelopeCorner::keyPressEvent(QKeyEvent *event) {
  QGraphicsItem::keyPressEvent(event);
}

// Only the left button grabs a corner: a press of another button is left
// to the view (the right one drags the page), so the corner does not
// become the scene's mouse grabber and follow that drag.
void GraphicalEnvelopeCorner::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  QGraphicsItem::mousePressEvent(event);
}

void GraphicalEnvelopeCorner::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
  // Moving without the left button: the release went elsewhere (the page's
  // drag kept it, or a popup took it).  The corner stays where it is and
  // lets the mouse go, so later moves over the view no longer drag it.
  if (!(event->buttons() & Qt::LeftButton)) {
    // Qt warns when an item that is not the grabber ungrabs the mouse.
    if (scene() && scene()->mouseGrabberItem() == this)
      ungrabMouse();
    return;
  }
  // The drag is relative: each event moves the corner by the pointer's
  // displacement since the previous event, within the corner's ranges.
  if (m_spec.locked)
    return;
  const QPointF ref = referencePoint();
  const double dy = event->scenePos().y() - event->lastScenePos().y();
  // With origin y 127, reference y 87 and dy -5 this is -(82 - 127) = 45, up from 40. The level
  // goes before the time because setTime emits the signal, which then carries both new values,
  // even for a purely vertical drag.
  setLevel(-static_cast<int>(ref.y() + dy - m_originY));
  const double dx = event->scenePos().x() - event->lastScenePos().x();
  setTime(static_cast<int>(ref.x() + dx - m_originX));
}

void GraphicalEnvelopeCorner::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  QGraphicsItem::mouseReleaseEvent(event);
}

// Null while the corner has no scene or the scene no view of this type; the setters then place the
// corner without reporting or refilling.
GraphicalEnvelopeAdjuster *GraphicalEnvelopeCorner::adjuster() const {
  if (!scene() || scene()->views().isEmpty())
    return nullptr;
  return qobject_cast<GraphicalEnvelopeAdjuster *>(scene()->views().first());
}

// ---------------------------------------------------------------------------
// GraphicalEnvelopeFill

GraphicalEnvelopeFill::GraphicalEnvelopeFill(QGraphicsItem *parent) : QGraphicsPathItem(parent) {
  setOpacity(0.5);
}

GraphicalEnvelopeFill::~GraphicalEnvelopeFill() = default;

void GraphicalEnvelopeFill::setPoints(const QList<QPointF> &points) {
  QPainterPath path;
  // An empty list leaves the path empty, which clears the outline.
  if (!points.isEmpty()) {
    path.moveTo(points.first());
    for (int i = 1; i < points.size(); ++i)
      path.lineTo(points.at(i));
    path.closeSubpath();
  }
  setPen(fillStyle().pen);
  setBrush(fillStyle().brush);
  setPath(path);
}

// ---------------------------------------------------------------------------
// GraphicalEnvelopeAdjuster

GraphicalEnvelopeAdjuster::GraphicalEnvelopeAdjuster(QWidget *parent) : QGraphicsView(parent) {
  m_scene.setBackgroundBrush(QPalette().brush(QPalette::Current, QPalette::Window));
  // The view is exactly 2 px larger than its scene: a plain 1 px frame and no
  // scroll bars keep the whole scene visible under every style.
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setScene(&m_scene);
  // Added before any corner, so at equal z-values the corners are painted on top of it.
  m_scene.addItem(&m_fill);
}

// The scene owns the corners and deletes them. The fill is a member declared after the scene, so
// it is destroyed first and removes itself; in the reverse order the scene would try to delete it.
GraphicalEnvelopeAdjuster::~GraphicalEnvelopeAdjuster() = default;

void GraphicalEnvelopeAdjuster::addCorner(const GraphicalEnvelopeCornerSpec &spec) {
  auto *corner = new GraphicalEnvelopeCorner(spec);
  m_scene.addItem(corner);
  m_corners.append(corner);

  // The new corner is already in the list, so both ranges include it. The scene rectangle must be
  // set before the corner is placed, since placement clamps to it.
  const double t = totalTimeRange();
  const double l = levelRange();
  const int w = static_cast<int>(t) + 2;
  const int h = static_cast<int>(l) + 2;
  resize(w, h);
  setMinimumSize(w, h);
  m_scene.setSceneRect(0, 0, t, l);

  // A locked corner stays at this origin, with time and level 0, until an earlier corner shifts
  // it.
  corner->setOrigin(cornerOrigin());
  if (!spec.locked) {
    corner->setTime(spec.initialTime);
    corner->setLevel(spec.initialLevel);
  }
  updateFill();
}

void GraphicalEnvelopeAdjuster::setCornerTime(int index, int time) {
  if (GraphicalEnvelopeCorner *c = corner(index))
    c->setTimeIfUnlocked(time);
}

void GraphicalEnvelopeAdjuster::setCornerLevel(int index, int level) {
  if (GraphicalEnvelopeCorner *c = corner(index))
    c->setLevelIfUnlocked(level);
}

// The first corner counts from its timeBase, later ones from their timeMin: 0 to 100 with base 0,
// then 10 to 60, gives 100 + 50 = 150. Converting to double first avoids 32-bit overflow.
double GraphicalEnvelopeAdjuster::totalTimeRange() const {
  if (m_corners.isEmpty())
    return 0;
  const GraphicalEnvelopeCornerSpec first = m_corners.first()->spec();
  double t = double(first.timeMax) - first.timeBase;
  for (int i = 1; i < m_corners.size(); ++i) {
    const GraphicalEnvelopeCornerSpec s = m_corners.at(i)->spec();
    t += double(s.timeMax) - s.timeMin;
  }
  return t;
}

double GraphicalEnvelopeAdjuster::levelRange() const {
  if (m_corners.isEmpty())
    return std::numeric_limits<qint32>::min();
  // Starting at -1 means a levelMax below that does not lower the top of the range.
  qint32 highest = -1;
  qint32 lowest = std::numeric_limits<qint32>::max();
  for (const GraphicalEnvelopeCorner *c : m_corners) {
    highest = std::max(highest, c->spec().levelMax);
    lowest = std::min(lowest, c->spec().levelMin);
  }
  return double(highest) - double(lowest);
}

// With bases of 0 and timeMin values 0 and 10, the second origin is x -10, so its shortest time,
// 10, lands at x 0. With a highest levelMax of 127, y is 127 and level 127 lies at y 0.
QPointF GraphicalEnvelopeAdjuster::cornerOrigin() const {
  if (m_corners.isEmpty())
    return QPointF();
  double x = 0;
  double m = -1;
  for (const GraphicalEnvelopeCorner *c : m_corners) {
    const GraphicalEnvelopeCornerSpec s = c->spec();
    x += double(s.timeBase) - s.timeMin;
    m = std::max(m, double(s.levelMax) - s.levelBase);
  }
  return QPointF(x, m - m_corners.last()->spec().levelBase);
}

void GraphicalEnvelopeAdjuster::updateFill() {
  QList<QPointF> points;
  for (const GraphicalEnvelopeCorner *c : m_corners)
    points.append(c->referencePoint());
  if (!m_corners.isEmpty()) {
    const QRectF r = m_scene.sceneRect();
    const double bottom = r.y() + r.height();
    // Two points on the scene's bottom edge, under the last corner and then the first, let the
    // closing line run back up to the first corner.
    points.append(QPointF(m_corners.last()->referencePoint().x(), bottom));
    points.append(QPointF(m_corners.first()->referencePoint().x(), bottom));
  }
  m_fill.setPoints(points);
}

GraphicalEnvelopeCorner *GraphicalEnvelopeAdjuster::corner(int index) const {
  if (index < 0 || index >= m_corners.size())
    return nullptr;
  return m_corners.at(index);
}

void GraphicalEnvelopeAdjuster::itemPosUpdated(GraphicalEnvelopeCorner *graphical_envelope_corner) {
  const int j = m_corners.indexOf(graphical_envelope_corner);
  // A corner outside the chain has no index to report.
  if (j < 0)
    return;
  emit cornerPosChanged(j, graphical_envelope_corner->currentTime(),
                        graphical_envelope_corner->currentLevel());
  // Later corners, locked ones too, move by the same distance and keep their
  // time values; they report nothing and carry nothing further.
  const double dx = graphical_envelope_corner->lastShift();
  // shiftOrigin uses placeAtTime rather than setTime, so this slot is not entered again for the
  // corners it moves.
  for (int k = j + 1; k < m_corners.size(); ++k)
    m_corners.at(k)->shiftOrigin(dx);
}

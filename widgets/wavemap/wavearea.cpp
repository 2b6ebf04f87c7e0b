#include "widgets/wavemap/wavearea.h"

#include "ted/data/tonefile/wavefileinfo.h"
#include "widgets/wavemap/wavekeynames.h"
#include "widgets/wavemap/wavelayout.h"

#include <QBrush>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct AreaStyle {
  QBrush selectedBrush{QColor(0, 40, 230), Qt::SolidPattern};
  QBrush brush{QColor(127, 127, 127), Qt::SolidPattern};
  QPen selectedPen{QBrush(QColor(0, 0, 127)), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin};
  QPen pen{QBrush(QColor(63, 63, 63)), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin};
  // Over an area whose file is missing or unusable.
  QBrush unusableBrush{QColor(230, 0, 0), Qt::DiagCrossPattern};
  QPen unusablePen{QBrush(QColor(230, 0, 0)), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin};
};

const AreaStyle &areaStyle() {
  static const AreaStyle style;
  return style;
}

constexpr double Step = WaveArea::GridStep;
constexpr double Top = WaveArea::KeyboardHeight;

} // namespace

WaveArea::WaveArea(QGraphicsItem *parent) : QGraphicsItem(parent), m_rect(0, 0, 4, 4) {
  setLocked(false);
  setFlag(QGraphicsItem::ItemIsSelectable, true);
  setOpacity(0.5);
}

WaveArea::~WaveArea() = default;

QRectF WaveArea::boundingRect() const { return m_rect; }

void WaveArea::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  const AreaStyle &s = areaStyle();
  painter->setBrush(isSelected() ? s.selectedBrush : s.brush);
  painter->setPen(isSelected() ? s.selectedPen : s.pen);
  const QRect r(int(m_rect.x()), int(m_rect.y()), int(m_rect.width()), int(m_rect.height()));
  painter->drawRects(&r, 1);
  if (m_fileUnusable) {
    painter->setBrush(s.unusableBrush);
    painter->setPen(s.unusablePen);
    painter->drawRects(&r, 1);
  }
}

void WaveArea::setUrl(const QUrl &url) { m_url = url; }

void WaveArea::setFileUnusable(bool unusable) {
  if (unusable == m_fileUnusable)
    return;
  m_fileUnusable = unusable;
  update();
}

QUrl WaveArea::url() const { return m_url; }

void WaveArea::setRect(const QRectF &r) { setSize(r.width(), r.height()); }

void WaveArea::setSize(double w, double h) {
  prepareGeometryChange();
  m_rect.setWidth(w);
  m_rect.setHeight(h);
}

WaveRange WaveArea::range() const {
  const double px = qRound(pos().x());
  const double py = qRound(pos().y());
  const double w = qRound(m_rect.width());
  const double h = qRound(m_rect.height());
  WaveRange r;
  r.keyLow = int(px / Step);
  r.keyHigh = int((px + w) / Step - 1);
  r.velocityLow = int(127 - ((py - Top + h) / Step - 1));
  r.velocityHigh = int(127 - (py - Top) / Step);
  return r;
}

bool fitRangeToMap(WaveRange &range) {
  WaveRange r = range;
  for (auto pair : {std::make_pair(&r.keyLow, &r.keyHigh),
                    std::make_pair(&r.velocityLow, &r.velocityHigh)}) {
    if (*pair.first > *pair.second)
      std::swap(*pair.first, *pair.second);
    if (*pair.second < 0 || *pair.first > 127)
      return false;
    *pair.first = std::max(*pair.first, 0);
    *pair.second = std::min(*pair.second, 127);
  }
  range = r;
  return true;
}

void WaveArea::setRange(const WaveRange &range) {
  const double x = range.keyLow * Step;
  const double y = (127 - range.velocityHigh) * Step + Top;
  moveSnapped(x, y);
  setSize((range.keyHigh + 1) * Step - x, (127 - range.velocityLow + 1) * Step - y + Top);
}

void WaveArea::setLocked(bool locked) {
  setAcceptHoverEvents(!locked);
  setFlag(QGraphicsItem::ItemIsMovable, !locked);
  setFlag(QGraphicsItem::ItemIsFocusable, !locked);
}

bool WaveArea::isLocked() const { return !isMovable(); }

bool WaveArea::isMovable() const { return flags() & QGraphicsItem::ItemIsMovable; }

void WaveArea::selectExclusively() {
  if (scene())
    scene()->clearSelection();
  setFocus(Qt::OtherFocusReason);
  setSelected(true);
}

void WaveArea::saveGeometry() {
  m_savedRect = m_rect;
  m_savedScenePos = scenePos();
}

void WaveArea::restoreSavedGeometry() {
  setX(m_savedScenePos.x());
  setY(m_savedScenePos.y());
  setSize(m_savedRect.width(), m_savedRect.height());
}

void WaveArea::moveSnapped(double x, double y) {
  setPos(int(x - std::fmod(x, Step)), int(y - std::fmod(y, Step)));
  resolveCollisions();
}

void WaveArea::moveClamped(double x, double y) {
  setPos(x, y);
  clampToScene();
}

double WaveArea::sceneWidth() const { return scene() ? scene()->sceneRect().width() : 0.0; }

double WaveArea::sceneHeight() const { return scene() ? scene()->sceneRect().height() : 0.0; }

void WaveArea::clampToScene() {
  double x = pos().x();
  double y = pos().y();
  x = std::max(x, 0.0);
  x = std::min(x, sceneWidth() - m_rect.width());
  y = std::max(y, Top);
  y = std::min(y, sceneHeight() - m_rect.height());
  setPos(x, y);
}

void WaveArea::clampSizeToScene() {
  double x = pos().x();
  double y = pos().y();
  double w = m_rect.width();
  double h = m_rect.height();
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < Top) {
    h -= Top - y;
    y = Top;
  }
  if (w > sceneWidth() - x)
    w = sceneWidth() - x;
  if (h > sceneHeight() - y)
    h = sceneHeight() - y;
  setPos(x, y);
  setSize(w, h);
}

bool WaveArea::isOutsideScene() const {
  const double x = pos().x();
  const double y = pos().y();
  // A reversed range gives an empty or negative size: no place on the map.
  return y < Top || x < 0 || x > sceneWidth() - m_rect.width() ||
         y > sceneHeight() - m_rect.height() || m_rect.width() <= 0 || m_rect.height() <= 0;
}

bool WaveArea::collides() const {
  // Qt's shape test finds an overlap of positive area only: rectangles that
  // share an edge (or the strip's bottom edge at y 48) do not intersect.
  return !collidingItems(Qt::IntersectsItemShape).isEmpty();
}

bool WaveArea::isInvalidPlacement() const { return collides() || isOutsideScene(); }

namespace {

QSizeF sizeOf(const QGraphicsItem *item) {
  if (const auto *area = dynamic_cast<const WaveArea *>(item))
    return area->rect().size();
  return item->boundingRect().size();
}

// One axis of a placement: a position and a size.
struct Span {
  double pos;
  double size;
};

// Gives way to another item along one axis: after it (right of or below
// it) the near edge goes to the other's far edge; before it the far edge
// goes to the other's near edge.  Never below 4 px; false when there is no
// overlap on this axis.
bool pushBack(Span &mine, const Span &other, bool after) {
  if (after) {
    const double otherEnd = other.pos + other.size;
    if (otherEnd <= mine.pos)
      return false;
    mine.size = std::max(mine.size - (otherEnd - mine.pos), Step);
    mine.pos = otherEnd;
  } else {
    if (mine.pos + mine.size <= other.pos)
      return false;
    const double size = mine.size - (mine.pos + mine.size - other.pos);
    if (size < Step) {
      mine.pos -= Step - size;
      mine.size = Step;
    } else {
      mine.size = size;
    }
  }
  return true;
}

// The near edge (left or top) moved d outward from the saved span, at least
// 4 px kept; the edge lands on the grid counted from the map's far edge, so
// it meets a key or velocity boundary whatever the pointer's offset.
Span nearEdgeMoved(const Span &saved, double d, double mapExtent) {
  Span s{saved.pos - d, saved.size + d};
  if (s.size < Step)
    s = Span{saved.pos + saved.size - Step, Step};
  if (s.pos > 0)
    s.pos = mapExtent - ((mapExtent - s.pos) - std::fmod(mapExtent - s.pos, Step));
  else
    s.pos = s.pos - std::fmod(s.pos, Step);
  s.size = s.size - std::fmod(s.size, Step);
  return s;
}

// The size after the far edge (right or bottom) moved d outward.
double farEdgeMoved(double savedSize, double d) {
  const double size = std::max(savedSize + d, Step);
  return size - std::fmod(size, Step);
}

} // namespace

int WaveArea::pushDirectionFrom(const QGraphicsItem *other) const {
  const QPointF p = scenePos();
  const QPointF o = other->scenePos();
  const QSizeF os = sizeOf(other);
  const double dx = (p.x() + m_rect.width() / 2) - (o.x() + os.width() / 2);
  const double dy = (p.y() + m_rect.height() / 2) - (o.y() + os.height() / 2);
  const int horizontal = dx > 0 ? 1 : 2;
  const int vertical = dy > 0 ? 3 : 4;
  return std::abs(dx) <= std::abs(dy) ? vertical : horizontal;
}

void WaveArea::resolveCollisions() {
  // The list is taken once; each item is handled with the geometry the
  // previous ones left.
  const QList<QGraphicsItem *> others = collidingItems(Qt::IntersectsItemShape);
  for (const QGraphicsItem *other : others) {
    const int direction = pushDirectionFrom(other);
    const QPointF o = other->scenePos();
    const QSizeF os = sizeOf(other);
    if (direction == 1 || direction == 2) {
      Span mine{pos().x(), m_rect.width()};
      if (pushBack(mine, Span{o.x(), os.width()}, direction == 1)) {
        setX(mine.pos);
        setSize(mine.size, m_rect.height());
      }
    } else {
      Span mine{pos().y(), m_rect.height()};
      if (pushBack(mine, Span{o.y(), os.height()}, direction == 3)) {
        setY(mine.pos);
        setSize(m_rect.width(), mine.size);
      }
    }
  }
}

void WaveArea::resizeLeft(double d, bool save) {
  if (save)
    saveGeometry();
  const Span s = nearEdgeMoved(Span{m_savedScenePos.x(), m_savedRect.width()}, d, sceneWidth());
  setX(s.pos);
  setSize(s.size, m_rect.height());
}

void WaveArea::resizeTop(double d, bool save) {
  if (save)
    saveGeometry();
  const Span s = nearEdgeMoved(Span{m_savedScenePos.y(), m_savedRect.height()}, d, sceneHeight());
  setY(s.pos);
  setSize(m_rect.width(), s.size);
}

void WaveArea::resizeRight(double d, bool save) {
  if (save)
    saveGeometry();
  setSize(farEdgeMoved(m_savedRect.width(), d), m_rect.height());
}

void WaveArea::resizeBottom(double d, bool save) {
  if (save)
    saveGeometry();
  setSize(m_rect.width(), farEdgeMoved(m_savedRect.height(), d));
}

void WaveArea::growWhileValid(void (WaveArea::*resize)(double, bool)) {
  // Each step moves the edge 4 px outward; the strip, the map's edges or a
  // neighbour end the loop, and the last step is undone.
  for (;;) {
    (this->*resize)(Step, true);
    if (isInvalidPlacement()) {
      restoreSavedGeometry();
      return;
    }
  }
}

void WaveArea::growVertically() {
  growWhileValid(&WaveArea::resizeTop);
  growWhileValid(&WaveArea::resizeBottom);
}

void WaveArea::growHorizontally() {
  growWhileValid(&WaveArea::resizeLeft);
  growWhileValid(&WaveArea::resizeRight);
}

void WaveArea::fillFreeSpace() {
  growVertically();
  growHorizontally();
}

void WaveArea::hitEdges(const QPointF &p) {
  m_edgeLeft = m_edgeTop = m_edgeRight = m_edgeBottom = false;
  const bool tesselLayer = viewMode() == WaveLayout::TesselLayerMode;
  const double w = m_rect.width();
  const double h = m_rect.height();
  const bool inLeft = 0 <= p.x() && p.x() <= Step;
  const bool inTop = 0 <= p.y() && p.y() <= Step;
  const bool inBottom = h - Step <= p.y() && p.y() <= h;
  if (w - Step <= p.x() && p.x() <= w) {
    m_edgeRight = true;
    if (tesselLayer)
      return;
    if (inBottom)
      m_edgeBottom = true;
    else if (inTop)
      m_edgeTop = true;
    return;
  }
  if (tesselLayer) {
    m_edgeLeft = inLeft;
    return;
  }
  if (inBottom) {
    m_edgeBottom = true;
    m_edgeLeft = inLeft;
    return;
  }
  m_edgeLeft = inLeft;
  m_edgeTop = inTop;
}

void WaveArea::updateCursor() {
  if (m_edgeLeft && m_edgeTop)
    setCursor(Qt::SizeFDiagCursor);
  else if (m_edgeLeft && m_edgeBottom)
    setCursor(Qt::SizeBDiagCursor);
  else if (m_edgeLeft)
    setCursor(Qt::SizeHorCursor);
  else if (m_edgeRight && m_edgeBottom)
    setCursor(Qt::SizeFDiagCursor);
  else if (m_edgeRight && m_edgeTop)
    setCursor(Qt::SizeBDiagCursor);
  else if (m_edgeRight)
    setCursor(Qt::SizeHorCursor);
  else if (m_edgeTop || m_edgeBottom)
    setCursor(Qt::SizeVerCursor);
  else
    setCursor(Qt::OpenHandCursor);
}

QString WaveArea::infoText() const {
  const int mode = viewMode();
  if (mode != WaveLayout::MelodyMode && mode != WaveLayout::DrumMode &&
      mode != WaveLayout::TesselLayerMode)
    return QString();
  const WaveRange r = range();
  // The header is read again for every text, so a file that has gone shows
  // the rate WaveFileInfo reports for it.
  const kiv::ted::data::WaveFileInfo info(m_url.toLocalFile());
  QStringList rows;
  rows << m_url.fileName(QUrl::FullyDecoded);
  rows << QStringLiteral("Fs: ") + QString::number(quint32(info.sampleRate())) +
              QStringLiteral(" Hz");
  if (mode == WaveLayout::DrumMode) {
    rows << QStringLiteral("Key: ") + kiv::wavemap::keyName(r.keyLow);
  } else {
    rows << QStringLiteral("Key Low: ") + kiv::wavemap::keyName(r.keyLow);
    rows << QStringLiteral("Key High: ") + kiv::wavemap::keyName(r.keyHigh);
  }
  if (mode == WaveLayout::MelodyMode) {
    rows << QStringLiteral("Velocity Low: ") + QString::number(r.velocityLow);
    rows << QStringLiteral("Velocity High: ") + QString::number(r.velocityHigh);
  }
  return rows.join(QLatin1Char('\n'));
}

void WaveArea::toolTipText(const QPointF &p) {
  const QPoint at(qRound(p.x()), qRound(p.y()));
  QToolTip::showText(at, infoText(), layoutView(), QRect(at, at));
}

WaveLayout *WaveArea::layoutView() const {
  if (!scene() || scene()->views().isEmpty())
    return nullptr;
  return qobject_cast<WaveLayout *>(scene()->views().first());
}

int WaveArea::viewMode() const {
  const WaveLayout *view = layoutView();
  return view ? view->mode() : -1;
}

// ---------------------------------------------------------------------------
// Pointer

void WaveArea::hoverEnterEvent(QGraphicsSceneHoverEvent *event) {
  if (!isSelected())
    return;
  if (viewMode() == WaveLayout::DrumMode) {
    setCursor(Qt::OpenHandCursor);
  } else {
    hitEdges(event->pos());
    updateCursor();
  }
  QGraphicsItem::hoverEnterEvent(event);
}

void WaveArea::hoverMoveEvent(QGraphicsSceneHoverEvent *event) {
  if (!isSelected())
    return;
  if (viewMode() != WaveLayout::DrumMode) {
    hitEdges(event->pos());
    updateCursor();
  }
  QGraphicsItem::hoverMoveEvent(event);
}

void WaveArea::hoverLeaveEvent(QGraphicsSceneHoverEvent *event) {
  if (!isSelected())
    return;
  setCursor(Qt::ArrowCursor);
  QGraphicsItem::hoverLeaveEvent(event);
}

// Moving and resizing follow the left button only; other buttons keep Qt's
// base handling (a right click on a drum map opens the view's menu).
void WaveArea::mousePressEvent(QGraphicsSceneMouseEvent *event) {
  // A press while the area is still held: the release of the earlier left
  // press went elsewhere (a right press opening a menu comes here too).
  finishHold(nullptr);
  QGraphicsItem::mousePressEvent(event);
  if (!isMovable() || event->button() != Qt::LeftButton)
    return;
  if (!m_edgeLeft && !m_edgeTop && !m_edgeRight && !m_edgeBottom)
    setCursor(Qt::ClosedHandCursor);
  saveGeometry();
  setZValue(1);
  m_held = true;
}

void WaveArea::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
  // The left button is up (another one may be down): its release never
  // reached the area.
  if (!(event->buttons() & Qt::LeftButton)) {
    finishHold(nullptr);
    return;
  }
  if (!m_held || !isMovable())
    return;
  // Every step starts again from the geometry saved at the press, so a drag
  // gathers no snapping error.
  const QPointF b = event->buttonDownPos(Qt::LeftButton);
  const QPointF s = event->scenePos();
  const QPointF q = event->pos();
  if (m_edgeLeft)
    resizeLeft(m_savedScenePos.x() + b.x() - s.x(), false);
  if (m_edgeRight)
    resizeRight(q.x() - b.x(), false);
  if (m_edgeTop)
    resizeTop(m_savedScenePos.y() + b.y() - s.y(), false);
  if (m_edgeBottom)
    resizeBottom(q.y() - b.y(), false);
  if (m_edgeLeft || m_edgeRight || m_edgeTop || m_edgeBottom) {
    clampSizeToScene();
  } else {
    const double x = s.x() - b.x();
    const double y = s.y() - b.y();
    setPos(x - std::fmod(x, Step), y - std::fmod(y, Step));
    clampToScene();
  }
  toolTipText(event->screenPos());
}

void WaveArea::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
  QGraphicsItem::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton)
    finishHold(event);
}

void WaveArea::finishHold(const QGraphicsSceneMouseEvent *release) {
  if (!m_held)
    return;
  m_held = false;
  if (m_edgeLeft || m_edgeRight || m_edgeTop || m_edgeBottom)
    resolveCollisions();
  // A move onto another area, or a resize still invalid after the push-back,
  // is undone as a whole.
  if (isInvalidPlacement())
    restoreSavedGeometry();
  setZValue(0);
  // Without a release the pointer's place is not known: no tooltip, and the
  // edge flags stay those the press was made on.
  if (release)
    toolTipText(release->screenPos());
  if (viewMode() == WaveLayout::DrumMode) {
    setCursor(Qt::OpenHandCursor);
  } else {
    if (release)
      hitEdges(release->pos());
    updateCursor();
  }
  if (WaveLayout *view = layoutView())
    view->emitLayoutChanged();
}

void WaveArea::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) {
  // Qt's base handling passes the click on to mousePressEvent.
  QGraphicsItem::mouseDoubleClickEvent(event);
  if (!isMovable() || event->button() != Qt::LeftButton)
    return;
  m_edgeLeft = m_edgeTop = m_edgeRight = m_edgeBottom = false;
  setCursor(Qt::ClosedHandCursor);
  saveGeometry();
  setZValue(1);
  m_held = true;
}

bool WaveArea::sceneEvent(QEvent *event) {
  switch (event->type()) {
  // The scene let the area go before the left button's release came: a
  // move with no button down ends the grab this way and never reaches
  // mouseMoveEvent.
  case QEvent::UngrabMouse:
    finishHold(nullptr);
    break;
  // Another window took the pointer, or the view was hidden (the scene
  // passes both on as this).  The grab would outlast the hold and send the
  // next press to this area wherever it lands, so it goes too.
  case QEvent::WindowDeactivate:
    if (m_held) {
      finishHold(nullptr);
      if (scene() && scene()->mouseGrabberItem() == this)
        ungrabMouse();
    }
    break;
  default:
    break;
  }
  return QGraphicsItem::sceneEvent(event);
}

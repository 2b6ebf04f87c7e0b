/*
 * Paints a 128-key strip across the top of a graphics scene and names the key under the pointer in
 * a tooltip. Painting reads the scene rectangle afresh each time, while the hover path turns the
 * pointer's scene x into a key index and then into text. The two paths share no state.
 */
#include "widgets/wavemap/wavelayoutkeyboard.h"

#include "widgets/wavemap/wavekeynames.h"
#include "widgets/wavemap/wavemapresources.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPen>
#include <QToolTip>

namespace {

constexpr int KeyCount = 128;
constexpr int StripHeight = 48;
constexpr int CentreKey = 60;
constexpr int FirstGuideKey = 36;
constexpr int SecondGuideKey = 97;

// Works from the position within the octave: key 60 gives 0 and is white, key 61 gives 1 and is
// black.
bool isBlackKey(int key) {
  switch (key % 12) {
  case 1: case 3: case 6: case 8: case 10:
    return true;
  default:
    return false;
  }
}

// A cosmetic pen keeps its one-pixel width however far the view is zoomed.
QPen cosmeticPen(const QColor &colour, Qt::PenStyle style) {
  QPen pen(colour, 1, style);
  pen.setCosmetic(true);
  return pen;
}

} // namespace

WaveLayoutKeyboard::WaveLayoutKeyboard(QGraphicsItem *parent)
    : QGraphicsItem(parent), m_rect(0, 0, KeyCount * 4, StripHeight) {
  // Graphics items get no hover events by default, so hoverMoveEvent depends on this call.
  setAcceptHoverEvents(true);
}

WaveLayoutKeyboard::~WaveLayoutKeyboard() = default;

QRectF WaveLayoutKeyboard::boundingRect() const { return m_rect; }

const QImage &WaveLayoutKeyboard::centreKeyImage() {
  static const QImage image = [] {
    // Must come before the load: the static keeps its first result, so a failed load would leave a
    // null image for the rest of the run.
    kiv::wavemap::ensureWavemapResources();
    return QImage(QStringLiteral(":/images/center_key_mark.png"));
  }();
  return image;
}

void WaveLayoutKeyboard::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
  if (!scene())
    return;
  // Geometry follows the scene rectangle, so the keys spread over whatever
  // width the map has; the guide lines run down the whole map.
  const QRectF r = scene()->sceneRect();
  const double kw = r.width() / KeyCount;
  double x = r.x();
  const QPen outlinePen = cosmeticPen(Qt::lightGray, Qt::SolidLine);
  const QPen guidePen = cosmeticPen(Qt::lightGray, Qt::DotLine);
  for (int i = 0; i < KeyCount; ++i) {
    const QColor fill = isBlackKey(i) ? QColor(Qt::black) : QColor(Qt::white);
    painter->fillRect(QRect(int(x), int(r.y()), int(kw), StripHeight), fill);
    painter->setPen(outlinePen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(int(x), int(r.y() - 1), int(kw), StripHeight));
    if (i == FirstGuideKey || i == SecondGuideKey) {
      painter->setPen(guidePen);
      painter->drawLine(QPointF(x, 0), QPointF(x, r.height()));
    }
    if (i == CentreKey)
      painter->drawImage(QPoint(int(x + 1), int(r.y() + StripHeight - 14)), centreKeyImage());
    // x stays fractional, so truncation doesn't build up: at width 600, kw is 4.6875 and key 60 is
    // drawn at 281, not 240.
    x += kw;
  }
  painter->setPen(cosmeticPen(Qt::black, Qt::SolidLine));
  painter->drawLine(QPointF(r.x(), StripHeight - 1), QPointF(r.x() + r.width(), StripHeight - 1));
}

// Scene x from 240 up to but not including 244 gives key 60.
QString WaveLayoutKeyboard::keyTextAt(double sceneX) {
  return kiv::wavemap::keyName(int(sceneX / 4.0));
}

void WaveLayoutKeyboard::hoverEnterEvent(QGraphicsSceneHoverEvent *) {}

void WaveLayoutKeyboard::hoverMoveEvent(QGraphicsSceneHoverEvent *event) {
  QWidget *view = (scene() && !scene()->views().isEmpty()) ? scene()->views().first() : nullptr;
  const QPoint p = event->screenPos();
  QToolTip::showText(p, keyTextAt(event->scenePos().x()), view, QRect(p, p));
}

void WaveLayoutKeyboard::hoverLeaveEvent(QGraphicsSceneHoverEvent *) {}

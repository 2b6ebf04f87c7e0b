/*
 * Turns level and rate steps into a polyline and paints it. Both graph widgets share envelopeCurve
 * for the geometry and paintEnvelopeCurve for the drawing, and differ in step width, level scale
 * and hold step. The full graph only stores what it is fed; its curve area asks it for the curve
 * while painting, and the horizontal ruler reads its time scale and offset. Since the curve is
 * computed again for the current size, a resize needs no more than a repaint.
 */
#include "ted/gui/envelope/tvaenvelopegraph.h"

#include "ui_tvaenvelopegraph.h"

#include <QGridLayout>
#include <QPainter>
#include <QPen>
#include <QShowEvent>

namespace kiv {
namespace ted {
namespace gui {

namespace {
const QColor &backgroundColour() {
  static const QColor c(32, 32, 48);
  return c;
}
const QColor &curveColour() {
  static const QColor c(128, 128, 255);
  return c;
}
const QColor &centreLineColour() {
  static const QColor c(96, 96, 208);
  return c;
}
} // namespace

// With 4 points, step 3 stays 3, while 0 and 5 both become 255.
int effectiveSustainStep(int sustainStep, int pointCount) {
  if (sustainStep >= 1 && sustainStep <= pointCount)
    return sustainStep;
  return 255;
}

// Example with step width 100, height 128, maximum 128 and hold step 2: the steps (128, 1023),
// (64, 0), (0, 0) give the points (0, 0), (100, 64), (200, 64), (300, 128), the third being the
// inserted hold point.
EnvelopeCurve envelopeCurve(const EnvelopePoints &points, double stepWidth, double height,
                            int levelMaximum, int sustainStep) {
  EnvelopeCurve curve;
  const int n = points.size();
  curve.points.reserve(n + 1);
  for (const EnvelopePoint &p : points) {
    // A rate above 1023 would make the width negative and send the curve backwards.
    const double rate = qMin<uint>(p.second, 1023);
    // At this stage x is the width of the step's own segment, not yet a position.
    const double x = (1023.0 - rate) * stepWidth / 1023.0;
    // A maximum of 0 (or unset) would divide by zero: every level then lies
    // on the bottom edge.
    const double y = levelMaximum > 0
                         ? height * (double(levelMaximum) - double(p.first)) / double(levelMaximum)
                         : height;
    curve.points.append(QPointF(x, y));
  }
  const int t = effectiveSustainStep(sustainStep, n);
  if (n > 0 && t != 255) {
    // Steps count from 1, so index t lies just after step t. The copy keeps that step's level,
    // which makes the hold horizontal.
    curve.points.insert(t, curve.points.at(t - 1));
    curve.holdIndex = t;
  }
  // Sums the widths into positions. It must run upwards, because each point builds on the finished
  // x of the one before it; the hold takes a full step width whatever the rates are.
  for (int i = 1; i < curve.points.size(); ++i) {
    const double before = curve.points.at(i - 1).x();
    if (i == curve.holdIndex)
      curve.points[i].setX(before + stepWidth);
    else
      curve.points[i].setX(before + curve.points.at(i).x());
  }
  return curve;
}

void paintEnvelopeCurve(QPainter &painter, const EnvelopeCurve &curve, int width, int height,
                        bool centreLine) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(QRect(0, 0, width, height), backgroundColour());
  if (centreLine) {
    painter.setPen(QPen(centreLineColour(), 1));
    painter.drawLine(QPointF(0, height / 2), QPointF(width, height / 2));
  }
  QPen solid(curveColour(), 4);
  QPen dotted(curveColour(), 4, Qt::DotLine);
  for (int i = 1; i < curve.points.size(); ++i) {
    // Segment i ends at point i. A holdIndex of -1 never matches, so a curve without a hold is
    // solid throughout.
    painter.setPen(i == curve.holdIndex ? dotted : solid);
    painter.drawLine(curve.points.at(i - 1), curve.points.at(i));
  }
  // Nodes are drawn after the lines so that they cover the joints, with a thin pen that hardly
  // widens them.
  painter.setPen(QPen(curveColour(), 1));
  painter.setBrush(curveColour());
  for (const QPointF &p : curve.points)
    painter.drawEllipse(QRectF(p.x() - 6, p.y() - 6, 12, 12));
}

QList<QPair<int, QString>> timeRulerTicks(int width, int timeScale, int timeOffset) {
  QList<QPair<int, QString>> ticks;
  const double scale = timeScale != 0 ? double(timeScale) : 1.0;
  qint64 c = 0;
  // Widened before the negation, as the lowest int has no positive counterpart.
  qint64 x = -qint64(timeOffset);
  // Jumps over ticks far to the left in one step, rounding up to land at -100 or later. Offset 230
  // starts at x = -230, skips 3 ticks and begins at x = -80 with c = 150, labelled 0.015 at scale
  // 10000. Ticks slightly left of the edge stay, since their labels can reach into view.
  if (x < -100) {
    const qint64 skip = (-100 - x + 49) / 50;
    c += 50 * skip;
    x += 50 * skip;
  }
  for (; x <= width; x += 50, c += 50)
    ticks.append(qMakePair(int(x), QString::number(double(c) / scale, 'f', 3)));
  return ticks;
}

// ----------------------------------------------------------------- graph

TvaEnvelopeGraph::TvaEnvelopeGraph(QWidget *parent)
    : TvaEnvelopeGraphBase(parent), ui(new Ui::TvaEnvelopeGraph) {
  ui->setupUi(this);
  gridLayout = ui->gridLayout;
  main = ui->main;
  setMinimumSize(100, 100);
}

TvaEnvelopeGraph::~TvaEnvelopeGraph() { delete ui; }

void TvaEnvelopeGraph::setPoints(const EnvelopePoints &list) {
  // Lists that share their data are equal, so the assignment can be skipped.
  if (!points.isSharedWith(list))
    points = list;
}

EnvelopeCurve TvaEnvelopeGraph::curve() const {
  const int n = points.size();
  const double w = main->width();
  // Measured on the curve area, not on this widget, because the points are in that area's
  // coordinates. Four points on 400 pixels get 100 each; an empty list must not reach the
  // division.
  return envelopeCurve(points, n > 0 ? w / n : 0.0, main->height(), levelMaximum, sustainStep);
}

void TvaEnvelopeGraph::paintEvent(QPaintEvent *event) { QWidget::paintEvent(event); }

void TvaEnvelopeGraph::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  update();
}

void TvaEnvelopeGraph::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  update();
}

// The parent must be the graph itself. With any other parent the cast gives null, and only the
// plain background is painted.
TvaEnvelopeGraphMain::TvaEnvelopeGraphMain(QWidget *parent)
    : QWidget(parent), graph(qobject_cast<TvaEnvelopeGraph *>(parent)) {}

void TvaEnvelopeGraphMain::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  const EnvelopeCurve c = graph ? graph->curve() : EnvelopeCurve();
  paintEnvelopeCurve(painter, c, width(), height(), graph && graph->bipolar);
}

TvaEnvelopeGraphHRuler::TvaEnvelopeGraphHRuler(QWidget *parent)
    : QWidget(parent), graph(qobject_cast<TvaEnvelopeGraph *>(parent)) {}

void TvaEnvelopeGraphHRuler::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(rect(), Qt::darkGray);
  painter.setPen(QPen(Qt::white, 2));
  const int scale = graph ? graph->timeScale : 10000;
  const int offset = graph ? graph->timeOffset : 0;
  for (const auto &tick : timeRulerTicks(width(), scale, offset)) {
    painter.drawLine(tick.first, 0, tick.first, 5);
    painter.drawText(QRect(tick.first + 4, 0, width(), height()), tick.second);
  }
}

TvaEnvelopeGraphVRuler::TvaEnvelopeGraphVRuler(QWidget *parent)
    : QWidget(parent), graph(qobject_cast<TvaEnvelopeGraph *>(parent)) {}

void TvaEnvelopeGraphVRuler::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  painter.fillRect(rect(), Qt::darkGray);
  painter.setPen(QPen(Qt::white, 2));
  const int w = width(), h = height();
  for (int i = 0; i < 10; ++i) {
    // Multiplying before dividing spreads the rounding: at height 105, mark 5 falls on 52, not 50.
    const int y = i * h / 10;
    painter.drawLine(w, y, w - 5, y);
  }
}

// ---------------------------------------------------------- simple graph

TvaEnvelopeSimpleGraph::TvaEnvelopeSimpleGraph(QWidget *parent) : TvaEnvelopeGraphBase(parent) {}

void TvaEnvelopeSimpleGraph::setPoints(const EnvelopePoints &list) {
  if (!points.isSharedWith(list))
    points = list;
  // Unlike the full graph, this one schedules its own repaint, so a feeder need not call update()
  // after new points.
  update();
}

EnvelopeCurve TvaEnvelopeSimpleGraph::curve() const {
  if (points.size() < MinimumPoints)
    return EnvelopeCurve();
  // The step width stays a fifth of the width even with more than five points. The minimum checked
  // above means that hold step 3 always exists.
  return envelopeCurve(points, width() / 5.0, height(), LevelScale, 3);
}

void TvaEnvelopeSimpleGraph::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  // With too few points not even the background is filled.
  if (points.size() < MinimumPoints)
    return;
  QPainter painter(this);
  paintEnvelopeCurve(painter, curve(), width(), height(), bipolar);
}

void TvaEnvelopeSimpleGraph::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  update();
}

void TvaEnvelopeSimpleGraph::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  update();
}

} // namespace gui
} // namespace ted
} // namespace kiv

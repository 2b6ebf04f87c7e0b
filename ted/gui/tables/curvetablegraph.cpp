#include "ted/gui/tables/curvetablegraph.h"

#include "ted/gui/framework/editorpartsslider.h"
#include "ted/gui/tables/curvetableeditors.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kiv {
namespace ted {
namespace gui {

namespace {

const QColor kBackground(48, 48, 64);
const QColor kNode(128, 128, 255);
const QColor kCurvePoint(255, 255, 0);

// Binomial coefficients C(n, k) for n = 0..MaxCurveDegree.
double binomial(int n, int k) {
  static const auto table = [] {
    std::array<std::array<double, MaxCurveDegree + 1>, MaxCurveDegree + 1> t{};
    for (int row = 0; row <= MaxCurveDegree; ++row) {
      t[row][0] = 1;
      for (int col = 1; col <= row; ++col)
        t[row][col] = t[row - 1][col - 1] + (col < row ? t[row - 1][col] : 0);
    }
    return t;
  }();
  return table[n][k];
}

QPoint roundedPosition(const QMouseEvent *event) {
  const QPointF p = event->localPos();
  return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5)));
}

} // namespace

QPoint boundedNode(const QPoint &p) {
  return QPoint(qBound(-NodeCoordinateLimit, p.x(), NodeCoordinateLimit),
                qBound(-NodeCoordinateLimit, p.y(), NodeCoordinateLimit));
}

QList<QPoint> bezierTablePoints(QList<QPoint> nodes, int height, int degree, int xRange) {
  QList<QPoint> points;
  if (degree < 1 || degree > MaxCurveDegree || nodes.size() < degree + 1 || xRange < 128)
    return points;
  std::stable_sort(nodes.begin(), nodes.end(), [](const QPoint &a, const QPoint &b) {
    return a.x() != b.x() ? a.x() < b.x() : a.y() > b.y();
  });
  const int step = xRange / 128;
  int i = 0;
  int j = 1;
  double px = 0.0;
  double pv = 0.0;
  while (j <= xRange && i <= 100) {
    const double target = double(step) * j;
    const double t = i / 100.0;
    double x = 0.0;
    double v = 0.0;
    for (int k = 0; k <= degree; ++k) {
      const double w = binomial(degree, k) * std::pow(1.0 - t, degree - k) * std::pow(t, k);
      x += w * nodes.at(k).x();
      v += w * (double(height) - nodes.at(k).y());
    }
    if (x >= target) {
      // x >= target > px here, so the interpolation never divides by zero.
      const double value = pv + (target - px) * (v - pv) / (x - px);
      const double y = qBound(double(std::numeric_limits<int>::min()), height - value,
                              double(std::numeric_limits<int>::max()));
      points.append(QPoint(step * j, int(y)));
      ++j;
    } else {
      px = x;
      pv = v;
      ++i;
    }
  }
  return points;
}

// ---------------------------------------------------------------- the base

CurveGraphBase::CurveGraphBase(QWidget *parent) : QWidget(parent) {
  setMinimumSize(100, 100);
}

void CurveGraphBase::clear() {
  m_nodes.clear();
  m_curve.clear();
  update();
  m_curveValid = false;
}

void CurveGraphBase::setNode(const QPoint &p, int index) {
  if (index >= 0 && index < m_nodes.size())
    m_nodes[index] = boundedNode(p);
}

QPoint CurveGraphBase::nodeAt(int index) const {
  if (index >= 0 && index < m_nodes.size() - 1)
    return m_nodes.at(index);
  return QPoint(-1, -1);
}

QList<QPoint> CurveGraphBase::computeCurve(const QList<QPoint> &nodes) {
  const int n = degree();
  // A degree out of range, or fewer nodes than it needs (the element count
  // was raised after the curve was drawn), gives no curve and leaves the
  // table as it is.
  if (n < 1 || n > MaxCurveDegree || nodes.size() < n + 1)
    return {};
  const QList<QPoint> curve = bezierTablePoints(nodes, height(), n, xRange());
  if (m_owner) {
    m_owner->curveComputed(curve, nodes);
    m_owner->updateNodeEdit();
  }
  m_curveValid = true;
  return curve;
}

void CurveGraphBase::showCurve(const QList<QPoint> &points) {
  m_curve = points;
  update();
}

void CurveGraphBase::refreshCurve() {
  if (m_nodes.isEmpty() || m_curve.isEmpty())
    return;
  m_curveValid = false;
  m_curve.clear();
  m_curve = computeCurve(m_nodes);
  update();
}

void CurveGraphBase::execute() {
  const int n = degree();
  if (m_nodes.size() == n)
    m_nodes.append(QPoint(width(), executeLastNodeY()));
  else if (m_nodes.size() != n + 1)
    return;
  m_curve = computeCurve(m_nodes);
  update();
}

void CurveGraphBase::straightLine() {
  const int n = degree();
  // A single node spans no line (and a degree of 0 would divide by zero).
  if (n < 1 || n > MaxCurveDegree)
    return;
  int y0 = 0;
  int y1 = 0;
  straightLineEnds(&y0, &y1);
  for (int i = 0; i <= n; ++i)
    m_nodes.append(QPoint(width() * i / n, y0 + (y1 - y0) * i / n));
  m_curve = computeCurve(m_nodes);
  update();
}

// Only the left button places or drags a node: the right one belongs to
// the page's drag and to menus, which may keep its release from the graph.
void CurveGraphBase::mousePressEvent(QMouseEvent *event) {
  // A drag still held at a left press lost its release: it ends where the
  // node is shown.  (Another button's press has ended it already, in event.)
  if (m_dragIndex >= 0 && event->button() == Qt::LeftButton)
    dropNode();
  if (event->button() != Qt::LeftButton)
    return;
  const QPoint p = roundedPosition(event);
  if (m_nodes.size() >= degree()) {
    // Pick the node within reach; the last one in list order wins.
    for (const QPoint &node : qAsConst(m_nodes)) {
      if (std::abs(p.x() - node.x()) + std::abs(p.y() - node.y()) <= 9)
        m_dragIndex = m_nodes.indexOf(node);
    }
    return;
  }
  if (m_nodes.isEmpty())
    m_nodes.append(QPoint(0, clickFirstNodeY()));
  m_nodes.append(p);
  update();
}

void CurveGraphBase::mouseMoveEvent(QMouseEvent *event) {
  // (A move with the left button up has let the node go already, in event,
  // where it was last shown.)
  if (m_dragIndex < 0 || m_dragIndex >= m_nodes.size())
    return;
  const QPoint p = roundedPosition(event);
  if (p.x() < 0 || p.x() > width() || p.y() < 0 || p.y() > height())
    return;
  m_nodes[m_dragIndex] = p;
  setCursor(Qt::ClosedHandCursor);
  update();
}

void CurveGraphBase::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton)
    return; // another button's release leaves the left button's drag held
  if (m_dragIndex < 0 || m_dragIndex >= m_nodes.size()) {
    m_dragIndex = -1;
    return;
  }
  QPoint p = roundedPosition(event);
  p.setX(qBound(0, p.x(), width()));
  p.setY(qBound(0, p.y(), height()));
  m_nodes[m_dragIndex] = p;
  dropNode();
}

void CurveGraphBase::dropNode() {
  const bool held = m_dragIndex >= 0 && m_dragIndex < m_nodes.size();
  m_dragIndex = -1;
  if (!held)
    return;
  setCursor(Qt::ArrowCursor);
  if (m_curveValid)
    m_curve = computeCurve(m_nodes);
  update();
}

// Hidden, its window deactivated, another button pressed or the pointer
// moved with the left button up: no release comes, and a dragged node ends
// where it is shown, as at a release there.
bool CurveGraphBase::event(QEvent *event) {
  if (takesHeldControlAway(event) && m_dragIndex >= 0)
    dropNode();
  return QWidget::event(event);
}

void CurveGraphBase::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(QRect(0, 0, width(), height()), kBackground);
  for (int i = 0; i < 8; ++i) {
    const int x = 64 * i;
    int top = 496;
    int penWidth = 2;
    if (i % 4 == 0) {
      top = 490;
      penWidth = 4;
    } else if (i % 2 == 1) {
      top = 500;
      penWidth = 1;
    }
    painter.setPen(QPen(Qt::darkYellow, penWidth));
    painter.drawLine(x, top, x, 512);
  }
  const int n = degree();
  if (n >= 0 && m_nodes.size() > n) {
    painter.setPen(QPen(Qt::darkYellow, 1));
    painter.drawLine(m_nodes.at(0), m_nodes.at(n));
  }
  painter.setPen(QPen(kNode, 1, Qt::SolidLine));
  painter.setBrush(QBrush(kNode, Qt::SolidPattern));
  for (const QPoint &node : qAsConst(m_nodes))
    painter.drawEllipse(QRect(node.x() - 6, node.y() - 6, 12, 12));
  painter.setBrush(QBrush(kCurvePoint, Qt::SolidPattern));
  for (const QPoint &point : qAsConst(m_curve))
    painter.drawEllipse(QRect(point.x() - 2, point.y() - 2, 4, 4));
}

// ---------------------------------------------------------------- TABLE

int TableGraph::s_degree = 2;

void TableGraph::computeFromNodes() {
  if (m_nodes.isEmpty())
    return;
  s_degree = m_nodes.size() - 1;
  m_curve = computeCurve(m_nodes);
}

int TableGraph::clickFirstNodeY() const { return TableEditorWidget::firstNodeY(); }

int TableGraph::executeLastNodeY() const { return qBound(0, TableEditorWidget::lastNodeY(), 512); }

void TableGraph::straightLineEnds(int *y0, int *y1) const {
  *y0 = TableEditorWidget::firstNodeY();
  *y1 = TableEditorWidget::lastNodeY();
}

// ---------------------------------------------------------------- EXTTBL

int ExtTblGraph::s_degree = 3;

int ExtTblGraph::clickFirstNodeY() const {
  return height() + 1 - ((ExtTblEditorWidget::extTblFirstValue() - 1) >> 7);
}

int ExtTblGraph::executeLastNodeY() const {
  return height() - ((ExtTblEditorWidget::extTblLastValue() + 1) >> 7);
}

void ExtTblGraph::straightLineEnds(int *y0, int *y1) const {
  int first = height() + 1 - ((ExtTblEditorWidget::extTblFirstValue() - 1) >> 7);
  if (first > 512)
    first = 512;
  else if (first <= 2)
    first = 0;
  *y0 = first;
  *y1 = qBound(0, height() - ((ExtTblEditorWidget::extTblLastValue() + 1) >> 7), 512);
}

} // namespace gui
} // namespace ted
} // namespace kiv

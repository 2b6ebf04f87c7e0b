// The half of WaveLayout that relates the free placement on the map to the
// velocity rows and key splits of a melody tone: gap closing, the row sweep,
// the coverage check and the relocation for Convert.  The sweeps work on a
// table of rectangles, so they can be run (and tested) without a scene.

#include "widgets/wavemap/wavelayout.h"

#include <QGraphicsScene>
#include <algorithm>
#include <cmath>

namespace {

constexpr double Step = WaveArea::GridStep;
constexpr double Top = WaveArea::KeyboardHeight;
constexpr double ProbeOffset = 0.1;
constexpr double OverlapMargin = 0.1;
constexpr double NoNextLine = 1000000;

// Rectangles without their right and bottom edges, as the scene's itemAt.
bool containsHalfOpen(const QRectF &r, double x, double y) {
  return r.left() <= x && x < r.left() + r.width() && r.top() <= y && y < r.top() + r.height();
}

// Rectangles with their edges.
bool containsClosed(const QRectF &r, double x, double y) {
  return r.left() <= x && x <= r.left() + r.width() && r.top() <= y && y <= r.top() + r.height();
}

// The topmost entry whose rectangle contains the point (the table is in
// ascending stacking order); -1 when none does.
int indexAt(const WaveLayout::AreaRectTable &table, double x, double y, bool closed) {
  for (int i = table.size() - 1; i >= 0; --i) {
    const QRectF &r = table.at(i).rect;
    if (closed ? containsClosed(r, x, y) : containsHalfOpen(r, x, y))
      return i;
  }
  return -1;
}

int indexOf(const WaveLayout::AreaRectTable &table, const WaveArea *area) {
  for (int i = 0; i < table.size(); ++i)
    if (table.at(i).area == area)
      return i;
  return -1;
}

// The areas in the order in which a raster scan of the grid, row by row from
// the top, first meets them.
QList<WaveArea *> rasterOrder(const WaveLayout::AreaRectTable &table, double w, double h) {
  QList<WaveArea *> order;
  for (double y = Top; y < h; y += Step) {
    for (double x = 0; x < w; x += Step) {
      const int i = indexAt(table, x, y, false);
      if (i >= 0 && !order.contains(table.at(i).area))
        order.append(table.at(i).area);
    }
  }
  return order;
}

// Keys and velocities of a rectangle: rounded to whole pixels first for the
// areas as they stand (as WaveArea::range), plainly truncated for the table.
struct Span {
  int keyLow;
  int keyHigh;
  int velocityLow;
};

Span spanOf(const QRectF &r, bool rounded) {
  double x = r.x(), y = r.y(), w = r.width(), h = r.height();
  if (rounded) {
    x = qRound(x);
    y = qRound(y);
    w = qRound(w);
    h = qRound(h);
  }
  return Span{int(x / Step), int((x + w) / Step - 1), int(127 - ((y - Top + h) / Step - 1))};
}

} // namespace

int WaveLayout::maxRowsFor(int melodyFormat) {
  return melodyFormat == 1 ? MonoMaxRows : StereoMaxRows;
}

WaveLayout::AreaRectTable WaveLayout::areaRectTable(const QList<WaveArea *> &areas) {
  AreaRectTable table;
  table.reserve(areas.size());
  for (WaveArea *area : areas)
    table.append(AreaRect{area, area->sceneBoundingRect()});
  return table;
}

bool WaveLayout::rectAtContains(const AreaRectTable &table, double x, double y) {
  return indexAt(table, x + ProbeOffset, y + ProbeOffset, true) >= 0;
}

WaveArea *WaveLayout::itemAtPoint(const AreaRectTable &table, double x, double y) {
  const int i = indexAt(table, x + ProbeOffset, y + ProbeOffset, true);
  return i >= 0 ? table.at(i).area : nullptr;
}

bool WaveLayout::isInRows(const MelodyInfo &rows, int x, int y) {
  const int key = int(x / Step);
  const int velocity = int(127 - (y - Top) / Step);
  for (const VelocityRow &row : rows)
    if (row.keyLow <= key && key <= row.keyHigh && row.velocityLow <= velocity &&
        velocity <= row.velocityHigh)
      return true;
  return false;
}

bool WaveLayout::isInCollectedRow(int x, int y) const { return isInRows(m_rows, x, y); }

bool WaveLayout::sweepRows(const AreaRectTable &table, const QRectF &sceneRect, int maxRows,
                           CellRule rule, MelodyInfo &out) {
  const double w = sceneRect.width();
  const double h = sceneRect.height();
  const bool sceneCells = rule == SceneCells;
  VelocityRow cur;
  double y = Top;
  while (y < h) {
    double x = 0;
    double nextY = NoNextLine;
    while (x < w) {
      const int i = sceneCells ? indexAt(table, x, y, false)
                               : indexAt(table, x + ProbeOffset, y + ProbeOffset, true);
      if (i < 0)
        return false; // a gap
      WaveArea *area = table.at(i).area;
      const QRectF &r = table.at(i).rect;
      if (!isInRows(out, int(x), int(y))) {
        if (out.size() >= maxRows)
          return false;
        const Span span = spanOf(r, sceneCells);
        cur.areas.append(area);
        cur.keyLow = std::min(cur.keyLow, span.keyLow);
        cur.keyHigh = std::max(cur.keyHigh, span.keyHigh);
        cur.velocityLow = std::max(cur.velocityLow, span.velocityLow);
        cur.velocityHigh = int(127 - (y - Top) / Step);
        if (cur.areas.size() == MaxAreasPerRow) {
          out.append(cur);
          cur = VelocityRow();
        }
      }
      nextY = std::min(nextY, r.y() + r.height());
      x += r.width();
    }
    if (!cur.areas.isEmpty()) {
      out.append(cur);
      cur = VelocityRow();
    }
    y = nextY;
  }
  return true;
}

namespace {

// One axis of the map as the gap-closing sweeps see it: lines one grid step
// apart run across the map (rows for the vertical edges' sweeps over y,
// columns for the horizontal ones over x), and the probes walk along each
// line.  For rows the "position" of a rectangle is its y and its "extent" its
// height, the walk goes over x; for columns the other way round.
struct SweepAxis {
  bool columns;
  double lineStart, lineEnd;   // first line and the end of the map across
  double alongStart, alongEnd; // where the walk along a line starts and ends

  double position(const QRectF &r) const { return columns ? r.x() : r.y(); }
  double extent(const QRectF &r) const { return columns ? r.width() : r.height(); }
  double step(const QRectF &r) const { return columns ? r.height() : r.width(); }
  void set(QRectF &r, double position, double extent) const {
    r = columns ? QRectF(position, r.y(), extent, r.height())
                : QRectF(r.x(), position, r.width(), extent);
  }
};

// Calls visit(rect) for every area met along the line, in order, and returns
// whether any visit asked to note the line (visit returns true).
template <typename Visit>
bool walkLine(WaveLayout::AreaRectTable &table, const SweepAxis &axis, double line, Visit visit) {
  bool flag = false;
  double along = axis.alongStart;
  while (along < axis.alongEnd) {
    const double x = axis.columns ? line : along;
    const double y = axis.columns ? along : line;
    const int i = indexAt(table, x + ProbeOffset, y + ProbeOffset, true);
    if (i < 0) {
      along += Step;
      continue;
    }
    QRectF &r = table[i].rect;
    flag = visit(r) || flag;
    along += axis.step(r);
  }
  return flag;
}

// Near edges (tops or left edges) toward the start: an edge lying beyond the
// last line on which some area ended is brought back to that line.
void closeNearEdges(WaveLayout::AreaRectTable &table, const SweepAxis &axis) {
  double limit = axis.lineStart;
  for (double line = axis.lineStart; line < axis.lineEnd; line += Step) {
    double next = 0;
    const bool flag = walkLine(table, axis, line, [&](QRectF &r) {
      while (axis.position(r) > limit)
        axis.set(r, axis.position(r) - Step, axis.extent(r) + Step);
      if (line != axis.position(r) + axis.extent(r) - Step)
        return false; // not the area's last line
      next = axis.position(r) + axis.extent(r);
      return true;
    });
    if (flag)
      limit = next;
  }
}

// Far edges (bottoms or right edges) toward the end, the mirror image.
void closeFarEdges(WaveLayout::AreaRectTable &table, const SweepAxis &axis) {
  double limit = axis.lineEnd;
  for (double line = axis.lineEnd; line > axis.lineStart; line -= Step) {
    double next = 0;
    const bool flag = walkLine(table, axis, line, [&](QRectF &r) {
      while (limit > axis.position(r) + axis.extent(r))
        axis.set(r, axis.position(r), axis.extent(r) + Step);
      if (line != axis.position(r))
        return false; // not the area's first line
      next = axis.position(r);
      return true;
    });
    if (flag)
      limit = next;
  }
}

} // namespace

void WaveLayout::closeGaps(AreaRectTable &table, const QRectF &sceneRect) {
  const double w = sceneRect.width();
  const double h = sceneRect.height();
  // The growth at the end takes the areas in the order of the map as it was.
  const QList<WaveArea *> order = rasterOrder(table, w, h);
  const SweepAxis rows{false, Top, h, 0, w};
  const SweepAxis columns{true, 0, w, Top, h};
  closeNearEdges(table, rows);    // tops up
  closeFarEdges(table, rows);     // bottoms down
  closeNearEdges(table, columns); // left edges left
  closeFarEdges(table, columns);  // right edges right
  growIntoFreeSpace(table, sceneRect, order);
}

void WaveLayout::growIntoFreeSpace(AreaRectTable &table, const QRectF &sceneRect,
                                   const QList<WaveArea *> &order) {
  // A candidate may grow only into space no other listed area occupies;
  // rectangles that only touch do not count as overlapping.
  QVector<int> listed; // the table entries of the listed areas
  listed.reserve(order.size());
  for (const WaveArea *area : order) {
    const int j = indexOf(table, area);
    if (j >= 0)
      listed.append(j);
  }
  auto isFree = [&](int self, const QRectF &candidate) {
    const QRectF inner =
        candidate.adjusted(OverlapMargin, OverlapMargin, -OverlapMargin, -OverlapMargin);
    for (int j : qAsConst(listed))
      if (j != self && inner.intersects(table.at(j).rect))
        return false;
    return true;
  };

  // Up, down, left, right: the candidate one step further, and whether it
  // still lies inside the map on the side that moved.
  const double top = sceneRect.top() + Top;
  const double bottom = sceneRect.top() + sceneRect.height();
  const double left = sceneRect.left();
  const double right = sceneRect.left() + sceneRect.width();
  struct Direction {
    double dx, dy, dw, dh;
  };
  const Direction directions[] = {{0, -Step, 0, Step}, {0, 0, 0, Step}, {-Step, 0, Step, 0},
                                  {0, 0, Step, 0}};
  auto inside = [&](const QRectF &c, int d) {
    switch (d) {
    case 0: return c.top() >= top;
    case 1: return c.top() + c.height() <= bottom;
    case 2: return c.left() >= left;
    default: return c.left() + c.width() <= right;
    }
  };

  for (WaveArea *area : order) {
    const int i = indexOf(table, area);
    QRectF r = i >= 0 ? table.at(i).rect : QRectF();
    for (int d = 0; d < 4; ++d) {
      const Direction &g = directions[d];
      for (;;) {
        const QRectF c(r.x() + g.dx, r.y() + g.dy, r.width() + g.dw, r.height() + g.dh);
        if (!inside(c, d) || !isFree(i, c))
          break;
        r = c;
      }
    }
    if (i >= 0)
      table[i].rect = r;
  }
}

bool WaveLayout::checkCoverage() {
  m_rows.clear();
  return sweepRows(areaRectTable(waveAreas()), m_scene.sceneRect(), maxRowsFor(m_melodyFormat),
                   SceneCells, m_rows);
}

WaveLayout::MelodyInfo WaveLayout::velocityRows() const { return m_rows; }

QList<QPair<int, int>> WaveLayout::positionsInRows(WaveArea *area) const {
  QList<QPair<int, int>> positions;
  for (int i = 0; i < m_rows.size(); ++i) {
    const QList<WaveArea *> &areas = m_rows.at(i).areas;
    for (int j = 0; j < areas.size(); ++j)
      if (areas.at(j) == area)
        positions.append(qMakePair(i, j));
  }
  return positions;
}

bool WaveLayout::buildMelodyInfo(MelodyInfo &info) {
  const QList<WaveArea *> areas = waveAreas();
  if (areas.isEmpty())
    return true;
  AreaRectTable table = areaRectTable(areas);
  closeGaps(table, sceneRect());
  info.clear();
  return sweepRows(table, m_scene.sceneRect(), maxRowsFor(m_melodyFormat), TableCells, info);
}

void WaveLayout::relocateForConvert() {
  AreaRectTable table = areaRectTable(waveAreas());
  closeGaps(table, sceneRect());
  for (const AreaRect &entry : table) {
    entry.area->setRect(entry.rect);
    entry.area->moveSnapped(entry.rect.x(), entry.rect.y());
  }
}

#pragma once
// The curve graphs of the lookup-table screens.  The user places a few
// nodes; they are the control points of one Bezier curve whose degree is the
// node count - 1.  The graph samples the curve at evenly spaced x positions
// and hands the samples and the nodes to its owner, which turns them into
// table values.  TableGraph serves the 128-value TABLE screen, ExtTblGraph
// the 256-value EXTTBL screen; both keep their degree class-wide.

#include <QList>
#include <QPoint>
#include <QWidget>

namespace kiv {
namespace ted {
namespace gui {

// What a curve graph reports to the screen that owns it.
class CurveGraphOwner {
public:
  virtual ~CurveGraphOwner() = default;
  // A curve was computed from the nodes (in insertion order).
  virtual void curveComputed(const QList<QPoint> &curve, const QList<QPoint> &nodes) = 0;
  // The node fields should show the graph's nodes again.
  virtual void updateNodeEdit() = 0;
};

// The highest curve degree the graphs support (12 nodes).
constexpr int MaxCurveDegree = 11;

// How far from the graph's corner a node may lie, in pixels, either way.  The
// screens place nodes within one graph height of the graph; a node farther
// out only drives every table value to its end, and the bound keeps every
// sum the graphs and their screens form from node coordinates well inside
// an int.
constexpr int NodeCoordinateLimit = 1 << 16;

// The point with each coordinate held to +-NodeCoordinateLimit.
QPoint boundedNode(const QPoint &p);

// Samples the Bezier curve of nodes[0..degree] (sorted by x, equal x by
// descending y) at x = step, 2 step, ... (step = xRange / 128) up to the
// largest node x, in pixel coordinates of a graph `height` pixels high.  A
// degree below 1 or above MaxCurveDegree, or fewer than degree + 1 nodes,
// gives no points.  The sums are formed in double precision, and a sample
// beyond the range of an int is held at its end.
QList<QPoint> bezierTablePoints(QList<QPoint> nodes, int height, int degree, int xRange);

class CurveGraphBase : public QWidget {
  Q_OBJECT
public:
  explicit CurveGraphBase(QWidget *parent = nullptr);

  void setOwner(CurveGraphOwner *owner) { m_owner = owner; }

  void clear();
  // Nodes enter the graph held to NodeCoordinateLimit (a stored layout or a
  // typed position can name any int).
  void appendNode(const QPoint &p) { m_nodes.append(boundedNode(p)); }
  void appendCurvePoint(const QPoint &p) { m_curve.append(p); }
  void setNode(const QPoint &p, int index);
  QPoint nodeAt(int index) const;
  void setCurveValid(bool valid) { m_curveValid = valid; }
  bool isCurveValid() const { return m_curveValid; }
  QList<QPoint> nodes() const { return m_nodes; }
  QList<QPoint> curve() const { return m_curve; }
  int dragIndex() const { return m_dragIndex; }

  void refreshCurve();
  void execute();
  void straightLine();
  // Curve := the points given (the screen shows the table values its set
  // holds), without telling the owner.
  void showCurve(const QList<QPoint> &points);

  virtual int degree() const = 0;
  virtual int xRange() const = 0;

protected:
  // The first node's y when a click starts a curve.
  virtual int clickFirstNodeY() const = 0;
  // The last node's y appended by execute.
  virtual int executeLastNodeY() const = 0;
  // The two ends of straightLine.
  virtual void straightLineEnds(int *y0, int *y1) const = 0;

  QList<QPoint> computeCurve(const QList<QPoint> &nodes);

  bool event(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  // Lets go of the dragged node where it is shown and computes the curve
  // from it, as the release does.
  void dropNode();

  CurveGraphOwner *m_owner = nullptr;
  QList<QPoint> m_nodes;
  QList<QPoint> m_curve;
  int m_dragIndex = -1;
  bool m_curveValid = false;
};

class TableGraph : public CurveGraphBase {
  Q_OBJECT
public:
  explicit TableGraph(QWidget *parent = nullptr) : CurveGraphBase(parent) {}
  static void setCurveDegree(int degree) { s_degree = degree; }
  static int curveDegree() { return s_degree; }
  // Degree := node count - 1, then the curve of all nodes (a restored layout).
  void computeFromNodes();

  int degree() const override { return s_degree; }
  int xRange() const override { return 512; }

protected:
  int clickFirstNodeY() const override;
  int executeLastNodeY() const override;
  void straightLineEnds(int *y0, int *y1) const override;

private:
  static int s_degree;
};

class ExtTblGraph : public CurveGraphBase {
  Q_OBJECT
public:
  explicit ExtTblGraph(QWidget *parent = nullptr) : CurveGraphBase(parent) {}
  static void setCurveDegree(int degree) { s_degree = degree; }
  static int curveDegree() { return s_degree; }

  int degree() const override { return s_degree; }
  int xRange() const override { return 256; }

protected:
  int clickFirstNodeY() const override;
  int executeLastNodeY() const override;
  void straightLineEnds(int *y0, int *y1) const override;

private:
  static int s_degree;
};

} // namespace gui
} // namespace ted
} // namespace kiv

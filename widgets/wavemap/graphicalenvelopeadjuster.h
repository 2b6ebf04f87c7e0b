#pragma once
// An envelope shown as a chain of draggable corner squares over a filled
// outline.  A corner's time is its distance right of its own origin, its
// level its height above it; moving a corner in time carries every later
// corner along, so a corner's x is the sum of the time segments before it.

#include <QGraphicsItem>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QList>
#include <QPointF>
#include <QRectF>

// The description of one corner, copied whole into the corner.
struct GraphicalEnvelopeCornerSpec {
  qint32 timeMin = 0;
  qint32 timeMax = 0;
  qint32 timeBase = 0;
  qint32 initialTime = 0;
  qint32 levelMin = 0;
  qint32 levelMax = 0;
  qint32 levelBase = 0;
  qint32 initialLevel = 0;
  bool locked = false; // not draggable; ignores setCornerTime and setCornerLevel
};

class GraphicalEnvelopeAdjuster;

// One 9 x 9 px corner square.  Its reference point, the point (4, 4) inside
// the square, is where the envelope's line passes.
class GraphicalEnvelopeCorner : public QGraphicsItem {
public:
  explicit GraphicalEnvelopeCorner(const GraphicalEnvelopeCornerSpec &spec,
                                   QGraphicsItem *parent = nullptr);
  ~GraphicalEnvelopeCorner() override;

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

  GraphicalEnvelopeCornerSpec spec() const;

  // Placement primitives: positions are reference points in scene coordinates.
  void setOrigin(const QPointF &origin);
  QPointF origin() const { return QPointF(m_originX, m_originY); }
  void placeAtTime(int t);
  void placeAtLevel(int l);
  void shiftOrigin(double dx);
  double lastShift() const;
  QPointF referencePoint() const;
  int currentTime() const;
  int currentLevel() const;

  // Clamped to the corner's ranges; setTime reports to the adjuster.
  void setTime(int t);
  void setTimeIfUnlocked(int t);
  void setLevel(int l);
  void setLevelIfUnlocked(int l);

  void updateCursor();

protected:
  void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
  GraphicalEnvelopeAdjuster *adjuster() const;

  QRectF m_rect;
  GraphicalEnvelopeCornerSpec m_spec;
  double m_originX = 0;
  double m_originY = 0;
  double m_currentX = 0;
  double m_previousX = 0;
};

// The closed outline under the corners.
class GraphicalEnvelopeFill : public QGraphicsPathItem {
public:
  explicit GraphicalEnvelopeFill(QGraphicsItem *parent = nullptr);
  ~GraphicalEnvelopeFill() override;
  void setPoints(const QList<QPointF> &points);
};

class GraphicalEnvelopeAdjuster : public QGraphicsView {
  Q_OBJECT
public:
  explicit GraphicalEnvelopeAdjuster(QWidget *parent = nullptr);
  ~GraphicalEnvelopeAdjuster() override;

  // Adds a corner at the end of the chain and resizes the view to the scene.
  void addCorner(const GraphicalEnvelopeCornerSpec &spec);
  // Moves an unlocked corner in time (reports it, carries the later corners).
  void setCornerTime(int index, int time);
  // Moves an unlocked corner in level; never reports.
  void setCornerLevel(int index, int level);

  double totalTimeRange() const;
  double levelRange() const;
  // The origin for the corner added last.
  QPointF cornerOrigin() const;
  void updateFill();

  int cornerCount() const { return m_corners.size(); }
  GraphicalEnvelopeCorner *corner(int index) const;
  const GraphicalEnvelopeFill &fill() const { return m_fill; }

signals:
  void cornerPosChanged(int index, int time, int level);

public slots:
  void itemPosUpdated(GraphicalEnvelopeCorner *graphical_envelope_corner);

private:
  QGraphicsScene m_scene;
  QList<GraphicalEnvelopeCorner *> m_corners;
  GraphicalEnvelopeFill m_fill;
};

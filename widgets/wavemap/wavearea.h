#pragma once
// One sample placed on the wave map: a rectangle over a range of keys
// (4 px per key, left to right) and velocities (4 px per velocity, 127 at the
// top, just below the 48 px keyboard strip).

#include <QGraphicsItem>
#include <QMetaType>
#include <QRectF>
#include <QUrl>

class WaveLayout;

// Inclusive bounds of the keys and velocities one wave area covers.
struct WaveRange {
  qint32 keyLow = 0;
  qint32 keyHigh = 0;
  qint32 velocityLow = 0;  // bottom edge
  qint32 velocityHigh = 0; // top edge

  bool operator==(const WaveRange &o) const {
    return keyLow == o.keyLow && keyHigh == o.keyHigh && velocityLow == o.velocityLow &&
           velocityHigh == o.velocityHigh;
  }
  bool operator!=(const WaveRange &o) const { return !(*this == o); }
};

// A range read from outside (a file): each pair is put in order and each
// bound limited to the map's keys and velocities 0..127.  False, and the
// range unchanged, when a pair lies wholly off the map: such an area leaves
// the map and is dropped.
bool fitRangeToMap(WaveRange &range);

class WaveArea : public QGraphicsItem {
public:
  // Map geometry shared with the view.
  static constexpr int GridStep = 4;      // px per key and per velocity
  static constexpr int KeyboardHeight = 48; // the strip above the areas

  explicit WaveArea(QGraphicsItem *parent = nullptr);
  ~WaveArea() override;

  QRectF boundingRect() const override;
  void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

  void setUrl(const QUrl &url);
  QUrl url() const;

  // The sample behind the area is missing, or no longer one a tone can
  // hold: the area stays on the map (the tone still takes the wave) and is
  // drawn hatched in red until its file is found usable again.
  void setFileUnusable(bool unusable);
  bool isFileUnusable() const { return m_fileUnusable; }

  // Takes the width and height of r; the position stays.
  void setRect(const QRectF &r);
  QRectF rect() const { return m_rect; }

  WaveRange range() const;
  // Moves the area (with push-back) to the range's top-left cell, then gives
  // it the range's size.
  void setRange(const WaveRange &range);

  void setLocked(bool locked);
  bool isLocked() const;
  void selectExclusively();

  void saveGeometry();
  void restoreSavedGeometry();
  QRectF savedRect() const { return m_savedRect; }
  QPointF savedScenePos() const { return m_savedScenePos; }

  // Position on the 4 px grid (toward zero), then push-back; no scene clamp.
  void moveSnapped(double x, double y);
  // Position as given, then clamped into the map; no snapping, no push-back.
  void moveClamped(double x, double y);
  void clampToScene();
  void clampSizeToScene();

  bool isOutsideScene() const;
  // An overlap of positive area with another item: areas that only share an
  // edge do not collide.
  bool collides() const;
  bool isInvalidPlacement() const;

  // How this area gives way to other: 1 right, 2 left, 3 down, 4 up.
  int pushDirectionFrom(const QGraphicsItem *other) const;
  void resolveCollisions();

  // Move one edge d px outward from the saved geometry (inward for d < 0),
  // keeping the 4 px minimum and the grid; save first when save is true.
  void resizeLeft(double d, bool save);
  void resizeTop(double d, bool save);
  void resizeRight(double d, bool save);
  void resizeBottom(double d, bool save);

  void growVertically();
  void growHorizontally();
  void fillFreeSpace();

  // Edge flags for a pointer at p (local coordinates), after the view's mode.
  void hitEdges(const QPointF &p);
  void updateCursor();
  bool edgeLeft() const { return m_edgeLeft; }
  bool edgeTop() const { return m_edgeTop; }
  bool edgeRight() const { return m_edgeRight; }
  bool edgeBottom() const { return m_edgeBottom; }

  // The information text for the view's mode (file, rate, keys, velocities).
  QString infoText() const;
  // Shows infoText() as a tooltip at p (screen coordinates).
  void toolTipText(const QPointF &p);

protected:
  void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
  bool sceneEvent(QEvent *event) override;

private:
  WaveLayout *layoutView() const;
  int viewMode() const;
  double sceneWidth() const;
  double sceneHeight() const;
  bool isMovable() const;
  void setSize(double w, double h);
  void growWhileValid(void (WaveArea::*resize)(double, bool));
  // Ends a left-button move or resize: the placement is settled, the area
  // drops back to z 0 and the view reports the layout.  release is the
  // left button's release, or null when the release went elsewhere.
  void finishHold(const QGraphicsSceneMouseEvent *release);

  bool m_edgeLeft = false;
  bool m_edgeTop = false;
  bool m_edgeRight = false;
  bool m_edgeBottom = false;
  bool m_held = false; // a left press is moving or resizing the area
  QRectF m_rect;
  QRectF m_savedRect;
  QPointF m_savedScenePos;
  QUrl m_url;
  bool m_fileUnusable = false;
};

Q_DECLARE_METATYPE(WaveArea *)
Q_DECLARE_METATYPE(WaveRange)

#pragma once
// The multi-step envelope graph: a level-over-time polyline with a node on
// every step and an optional level hold segment, fed by the envelope editors.

#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QVector>
#include <QWidget>

class QGridLayout;
class QPainter;

namespace Ui {
class TvaEnvelopeGraph;
}

namespace kiv {
namespace ted {
namespace gui {

// One envelope step as the graphs take it: first the level (0 up to the
// level maximum), second the rate (0 to 1023; a larger rate is a shorter
// segment).
using EnvelopePoint = QPair<uint, uint>;
using EnvelopePoints = QList<EnvelopePoint>;

// The polyline of an envelope in widget coordinates.  `holdIndex` is the
// position of the inserted hold point (the segment holdIndex - 1 -> holdIndex
// is the dotted hold), -1 when there is none.
struct EnvelopeCurve {
  QVector<QPointF> points;
  int holdIndex = -1;
};

// The hold step `sustainStep` as the graphs use it: 255 (no hold) or 1..n;
// any other value counts as 255.
int effectiveSustainStep(int sustainStep, int pointCount);

// Lays the steps out: every step gets `stepWidth` pixels, a rate r takes
// (1023 - r) / 1023 of it; level `levelMaximum` is the top edge, 0 the
// bottom edge (a maximum of 0 or below puts every level on the bottom edge).
EnvelopeCurve envelopeCurve(const EnvelopePoints &points, double stepWidth, double height,
                            int levelMaximum, int sustainStep);

// Paints the background, the centre line when `centreLine` is set, the curve
// (the hold segment dotted) and a 12-pixel node on every point.
void paintEnvelopeCurve(QPainter &painter, const EnvelopeCurve &curve, int width, int height,
                        bool centreLine);

// The time ruler's ticks: x position and label ("0.005" for 50 pixels at
// scale 10000).
QList<QPair<int, QString>> timeRulerTicks(int width, int timeScale, int timeOffset);

class TvaEnvelopeGraphBase : public QWidget {
  Q_OBJECT
public:
  explicit TvaEnvelopeGraphBase(QWidget *parent = nullptr) : QWidget(parent) {}

  // Draw a horizontal centre line (a bipolar envelope).  Feeders set it and
  // call update().
  bool bipolar = false;

  virtual void setPoints(const EnvelopePoints &points) = 0;
  virtual void setTimeScale(int scale) = 0;
  virtual void setTimeOffset(int offset) = 0;
  virtual void setLevelMaximum(int maximum) = 0;
  virtual void setSustainStep(int step) = 0;
};

class TvaEnvelopeGraphMain;

// The full graph.  Feed it on every reload with setSustainStep,
// setLevelMaximum, setPoints, then update(); none of the setters repaints.
class TvaEnvelopeGraph : public TvaEnvelopeGraphBase {
  Q_OBJECT
public:
  explicit TvaEnvelopeGraph(QWidget *parent = nullptr);
  ~TvaEnvelopeGraph() override;

  void setPoints(const EnvelopePoints &points) override;
  void setTimeScale(int scale) override { timeScale = scale; }
  void setTimeOffset(int offset) override { timeOffset = offset; }
  void setLevelMaximum(int maximum) override { levelMaximum = maximum; }
  void setSustainStep(int step) override { sustainStep = step; }

  TvaEnvelopeGraphMain *curveArea() const { return main; }
  // The curve as the curve area draws it at its current size.
  EnvelopeCurve curve() const;

  // The form's layout and curve area.
  QGridLayout *gridLayout = nullptr;
  TvaEnvelopeGraphMain *main = nullptr;
  EnvelopePoints points;
  int timeScale = 10000;
  int timeOffset = 0;
  int levelMaximum = 0;
  int sustainStep = 5;

protected:
  void paintEvent(QPaintEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  Ui::TvaEnvelopeGraph *ui;
};

class TvaEnvelopeGraphMain : public QWidget {
  Q_OBJECT
public:
  explicit TvaEnvelopeGraphMain(QWidget *parent);
  TvaEnvelopeGraph *graph = nullptr;

protected:
  void paintEvent(QPaintEvent *event) override;
};

class TvaEnvelopeGraphHRuler : public QWidget {
  Q_OBJECT
public:
  explicit TvaEnvelopeGraphHRuler(QWidget *parent);
  TvaEnvelopeGraph *graph = nullptr;

protected:
  void paintEvent(QPaintEvent *event) override;
};

class TvaEnvelopeGraphVRuler : public QWidget {
  Q_OBJECT
public:
  explicit TvaEnvelopeGraphVRuler(QWidget *parent);
  TvaEnvelopeGraph *graph = nullptr;

protected:
  void paintEvent(QPaintEvent *event) override;
};

// A lighter graph of a five-step level/time envelope: fixed level scale
// 0..12287, one fifth of the width per step, hold after the third point,
// no rulers.  Time scale, offset and level maximum are ignored.  It leaves
// setSustainStep to a derived class.
class TvaEnvelopeSimpleGraph : public TvaEnvelopeGraphBase {
  Q_OBJECT
public:
  static constexpr int LevelScale = 12287;
  static constexpr int MinimumPoints = 5;

  explicit TvaEnvelopeSimpleGraph(QWidget *parent = nullptr);

  void setPoints(const EnvelopePoints &points) override;
  void setTimeScale(int) override {}
  void setTimeOffset(int) override {}
  void setLevelMaximum(int) override {}

  EnvelopePoints storedPoints() const { return points; }
  // The curve as painted at the current size; empty below five points.
  EnvelopeCurve curve() const;

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  EnvelopePoints points;
};

} // namespace gui
} // namespace ted
} // namespace kiv

#pragma once
// A QDial whose value follows vertical mouse drags and wheel notches instead
// of the pointer's angle: dragging up raises the value by `sensitivity`
// units per pixel, each wheel notch moves it by `wheelStep`.

#include <QDial>

namespace kiv {

class UpDownDial : public QDial {
  Q_OBJECT
public:
  explicit UpDownDial(QWidget *parent = nullptr);

  double sensitivity() const { return m_sensitivity; }
  void setSensitivity(double unitsPerPixel) { m_sensitivity = unitsPerPixel; }
  int wheelStep() const { return m_wheelStep; }
  void setWheelStep(int step) { m_wheelStep = step; }
  // Starts a drag at widget y with the current value.
  void setDragOrigin(int y);

protected:
  bool event(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

private:
  // Ends a drag whose release will not come, as that release would.
  void releaseHeldDrag();

  int m_wheelStep = 1;
  double m_sensitivity = 1.0;
  int m_originY = 0;
  int m_originValue = 0;
};

} // namespace kiv

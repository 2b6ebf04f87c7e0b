#pragma once
// A list that can also be scrolled by dragging its contents with the right
// mouse button, as the transfer lists are.

#include <QCursor>
#include <QListWidget>
#include <QPoint>

namespace kiv {
namespace lorb {
namespace gui {

class GrabbableListWidget : public QListWidget {
  Q_OBJECT
public:
  explicit GrabbableListWidget(QWidget *parent = nullptr);

  bool isGrabbing() const { return m_grabbing; }

protected:
  bool event(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  // Ends the right-button grab as its release does.
  void endGrab();

  bool m_grabbing = false;
  QPoint m_grabPosition;
  int m_grabHorizontal = 0;
  int m_grabVertical = 0;
  QCursor m_cursor;
};

} // namespace gui
} // namespace lorb
} // namespace kiv

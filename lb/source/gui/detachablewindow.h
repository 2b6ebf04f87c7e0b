#pragma once

#include <QWidget>

class QLayout;

namespace kiv {
namespace lorb {
namespace gui {

// The top-level window that shows the page of a detached tab.  Closing it
// hands the page layout back (closing signal).
class DetachableWindow : public QWidget {
  Q_OBJECT
public:
  explicit DetachableWindow(QWidget *parent = nullptr);
  ~DetachableWindow() override;

  // Takes layout (with all its widgets) from its widget and shows it here,
  // in the Fusion style with the style sheets the widget and the widgets
  // above it gave the page in its place.
  void setContentLayout(QLayout *layout, int tabIndex);

  QLayout *contentLayout() const { return m_layout; }
  int tabIndex() const { return m_tabIndex; }

signals:
  void closing(QLayout *layout, int tabIndex);

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  QLayout *m_layout = nullptr;
  int m_tabIndex = -1;
};

} // namespace gui
} // namespace lorb
} // namespace kiv

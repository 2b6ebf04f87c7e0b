#pragma once

#include <QDialog>
#include <functional>

namespace Ui {
class WaitingNotifierWindow;
}

namespace kiv {
namespace lorb {
namespace gui {

// A scoped "Please Wait ..." window around long work on the GUI thread:
// create it as a local object, call showNow(), do the work; it disappears
// when the object is destroyed.  Nested windows show only the outermost one.
class WaitingNotifierWindow : public QDialog {
  Q_OBJECT
public:
  explicit WaitingNotifierWindow(QWidget *parent = nullptr);
  ~WaitingNotifierWindow() override;

  // Puts the window on screen and paints it (outermost instance only).
  void showNow();

  // While suppressed, new windows stay hidden (they are still counted).
  static void setSuppressed(bool suppressed);
  // True while a please-wait window is on screen.
  static bool isShowing();
  // Number of please-wait objects alive.
  static int nestingCount();

  // Sets the main window's busy flag: called with true when the window shows
  // and with false when the last please-wait object ends.  The main window
  // installs it; without a handler nothing is called.
  static void setBusyHandler(std::function<void(bool)> handler);

  // Whether this object is the one that displays the window.
  bool isShownInstance() const { return m_shownInstance; }

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  Ui::WaitingNotifierWindow *ui;
  bool m_shownInstance = false;
};

} // namespace gui
} // namespace lorb
} // namespace kiv

#pragma once

#include <QHash>
#include <QList>
#include <QTabWidget>

class QLabel;
class QLayout;

namespace kiv {
namespace lorb {
namespace gui {

class DetachableWindow;

// A tab widget whose pages the user can pull out into windows of their own
// (context menu "Detach" on the tab bar); closing such a window puts the page
// back.  The page stays in the tab widget and shows "Detached." meanwhile,
// so tab indices never change.  The owner names the widget by the dynamic
// property "ID"; the main window stores every tab's state under
// "<ID>-<tab text>".
class DetachableTabWidget : public QTabWidget {
  Q_OBJECT
public:
  explicit DetachableTabWidget(QWidget *parent = nullptr);
  ~DetachableTabWidget() override;

  // Every living instance, in order of construction.
  static QList<DetachableTabWidget *> instances();

  // Moves the page of tab index into a new window (shown when show is true).
  void detachTab(int index, bool show);
  bool isTabDetached(int index) const { return detachedWindows.contains(index); }
  // Closes every detached window, which puts its page back.
  void closeDetachedWindows();
  // The detached window of tab index, else the tab's page (null out of range).
  QWidget *pageWidget(int index) const;
  // Title of the window the page gets when it is detached.
  void setTabTitle(QWidget *page, const QString &title);
  // The settings key of tab index: the "ID" property, "-", the tab text.
  QString tabKey(int index) const;

signals:
  // The page of tab index moved into `window`, a new window of its own
  // (sent before the window is shown).
  void tabDetached(int index, QWidget *window);

public slots:
  void restoreTab(QLayout *layout, int index);
  void onPopupMenuRequested(const QPoint &pos);
  void setDetachedWindowVisibles(bool visible);

private:
  QHash<QWidget *, QString> tabTitles;
  QHash<int, DetachableWindow *> detachedWindows;
  QHash<DetachableWindow *, QLabel *> placeholderLabels;
};

} // namespace gui
} // namespace lorb
} // namespace kiv

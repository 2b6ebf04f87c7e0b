#pragma once
// A key that asks for a context menu (the Menu key, Shift+F10) as the
// window system delivers it, and a spy on the keyboard context menu events
// that reach a widget.
//
// Qt 5 leaves the keyboard's context menu to the platform: the window
// system sends the window a context menu event at the pointer, and Qt
// hands it on, as one of reason Keyboard, to the focus widget (else the
// window's own widget).  A key typed alone (QTest::keyClick) brings none.

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace vqtest {

// The key pressed in `window` with the pointer at `pointer` (in the
// window): the window's context menu event, then the key itself.  A menu
// that opens is closed with Esc once `whileOpen` has looked at the screen.
// True when a menu opened.
inline bool pressContextMenuKey(QWindow *window, const QPoint &pointer, Qt::Key key,
                                Qt::KeyboardModifiers modifiers, const std::function<void()> &whileOpen) {
  bool opened = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&opened, &whileOpen] {
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup)
      return;
    opened = true;
    if (whileOpen)
      whileOpen();
    QTest::keyClick(popup, Qt::Key_Escape);
    if (QApplication::activePopupWidget() == popup)
      popup->close();
  });
  closer.start(0);
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, pointer, window->mapToGlobal(pointer), modifiers);
  QCoreApplication::sendEvent(window, &menu);
  QTest::keyClick(window, key, modifiers);
  return opened;
}

// Counts the context menu events of reason Keyboard that reach a widget.
class KeyboardMenuSpy : public QObject {
public:
  explicit KeyboardMenuSpy(QWidget *w) : m_widget(w) { w->installEventFilter(this); }
  int count = 0;

protected:
  bool eventFilter(QObject *object, QEvent *event) override {
    if (object == m_widget && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard)
      ++count;
    return false;
  }

private:
  QWidget *m_widget;
};

} // namespace vqtest

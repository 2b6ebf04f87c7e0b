// Pulling a scroll area with the right mouse button.

#include "ted/gui/framework/grabbablescrollarea.h"
#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"
#include "tests/support/windowgesture.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>

using kiv::ted::gui::GrabbableScrollArea;
using namespace fwtest;

namespace {
// A control that takes its mouse events (they do not travel up) and its
// context-menu requests.
class Control : public QWidget {
public:
  using QWidget::QWidget;
protected:
  void mousePressEvent(QMouseEvent *e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent *e) override { e->accept(); }
  void contextMenuEvent(QContextMenuEvent *e) override { e->accept(); }
};

// A control that counts what reaches it: releases, and menus with where
// they were asked for.
class CountingControl : public Control {
public:
  using Control::Control;
  int releases = 0;
  QList<QPoint> menus;
protected:
  void mouseReleaseEvent(QMouseEvent *e) override {
    ++releases;
    e->accept();
  }
  void contextMenuEvent(QContextMenuEvent *e) override {
    menus << e->pos();
    e->accept();
  }
};

// The page under the controls: its menu is the one a text or an empty
// place shows (a label passes the request on to it).
class Sheet : public QWidget {
public:
  using QWidget::QWidget;
  QList<QPoint> menus;
protected:
  void contextMenuEvent(QContextMenuEvent *e) override {
    menus << e->pos();
    e->accept();
  }
};

// The pointer moved to `global`, reported to `w` as a move event (the
// offscreen platform makes no move events of its own).
void movePointer(QWidget *w, const QPoint &global, Qt::MouseButtons buttons) {
  QCursor::setPos(global);
  QMouseEvent move(QEvent::MouseMove, w->mapFromGlobal(global), global, Qt::NoButton,
                   buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &move);
}

// Counts the events a control receives.
class EventCounter : public QObject {
public:
  int releases = 0;
  int contextMenus = 0;
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::MouseButtonRelease)
      ++releases;
    if (e->type() == QEvent::ContextMenu)
      ++contextMenus;
    return false;
  }
};
} // namespace

class TestGrabbableScrollArea : public QObject {
  Q_OBJECT

  struct Fixture {
    GrabbableScrollArea area;
    QWidget *content = nullptr;
    QWidget *control = nullptr;
    Fixture() {
      area.resize(200, 150);
      content = new QWidget;
      content->resize(1000, 800);
      control = new Control(content);
      control->setGeometry(10, 10, 100, 30);
      area.setWidget(content);
      area.show();
      area.refreshContents();
      area.horizontalScrollBar()->setValue(100);
      area.verticalScrollBar()->setValue(50);
    }
  };

  // An area in a window of its own, scrolled so that a control, a text
  // and an empty place of the page are in view.
  struct WindowFixture {
    GrabbableScrollArea area;
    Sheet *sheet = nullptr;
    CountingControl *control = nullptr;
    QLabel *text = nullptr;
    WindowFixture() {
      area.resize(220, 170);
      sheet = new Sheet;
      sheet->resize(1000, 800);
      control = new CountingControl(sheet);
      control->setGeometry(150, 100, 60, 20);
      text = new QLabel(QStringLiteral("Develop Parameter"), sheet);
      text->setGeometry(150, 140, 110, 20);
      area.setWidget(sheet);
      area.show();
      area.refreshContents();
      area.horizontalScrollBar()->setValue(100);
      area.verticalScrollBar()->setValue(50);
    }
    QWidget *target(const QString &name) {
      if (name == QLatin1String("control"))
        return control;
      if (name == QLatin1String("text"))
        return text;
      if (name == QLatin1String("viewport"))
        return area.viewport();
      return sheet;
    }
  };

private slots:
  void dragMovesTheBarsAgainstThePointer_data() {
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    QTest::newRow("right 30") << QPoint(30, 0) << 70 << 50;
    QTest::newRow("up 20") << QPoint(0, -20) << 100 << 70;
    QTest::newRow("clamped at the start") << QPoint(400, 400) << 0 << 0;
    QTest::newRow("clamped at the end") << QPoint(-5000, -5000)
                                        << -1 << -1; // -1: the bar's maximum
  }

  void dragMovesTheBarsAgainstThePointer() {
    QFETCH(QPoint, move);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    Fixture f;
    QCursor::setPos(500, 500);
    f.area.startGrab();
    QCursor::setPos(QPoint(500, 500) + move);
    f.area.continueGrab();
    QCOMPARE(f.area.horizontalScrollBar()->value(),
             horizontal < 0 ? f.area.horizontalScrollBar()->maximum() : horizontal);
    QCOMPARE(f.area.verticalScrollBar()->value(),
             vertical < 0 ? f.area.verticalScrollBar()->maximum() : vertical);
    QCOMPARE(f.area.cursor().shape(), Qt::OpenHandCursor);
    f.area.onMouseRelease();
    QCOMPARE(f.area.cursor().shape(), Qt::ArrowCursor);
  }

  void rightDragOverAControlIsConsumedAndARightClickIsNot() {
    Fixture f;
    EventCounter counter;
    // The area, hooked again after the counter, filters first: the counter
    // sees only what the area passes on.  Hooking twice keeps one filter.
    f.control->installEventFilter(&counter);
    f.area.refreshContents();
    QSignalSpy released(&f.area, &GrabbableScrollArea::afterMouseRelease);

    // A right click without moving: the control gets its release and menu.
    QTest::mousePress(f.control, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(f.control, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QContextMenuEvent menu1(QContextMenuEvent::Mouse, QPoint(5, 5));
    QCoreApplication::sendEvent(f.control, &menu1);
    QCOMPARE(counter.releases, 1);
    QCOMPARE(counter.contextMenus, 1);
    QCOMPARE(released.count(), 1);

    // A right-button drag: neither the release nor the menu reach it.
    QCursor::setPos(300, 300);
    QTest::mousePress(f.control, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    movePointer(f.control, QPoint(320, 300), Qt::RightButton);
    QVERIFY(f.area.isDragged());
    QCOMPARE(f.area.horizontalScrollBar()->value(), 80);
    QTest::mouseRelease(f.control, Qt::RightButton, Qt::NoModifier, QPoint(25, 5));
    QContextMenuEvent menu2(QContextMenuEvent::Mouse, QPoint(25, 5));
    QCoreApplication::sendEvent(f.control, &menu2);
    QCOMPARE(counter.releases, 1);
    QCOMPARE(counter.contextMenus, 1);
    // The queued end of the drag clears the flag.
    QTRY_VERIFY(!f.area.isDragged());

    // Moving without a grab afterwards scrolls nothing.
    movePointer(f.control, QPoint(400, 300), Qt::NoButton);
    QCOMPARE(f.area.horizontalScrollBar()->value(), 80);
  }

  void leftButtonNeverGrabs() {
    Fixture f;
    QCursor::setPos(300, 300);
    QTest::mousePress(f.control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    movePointer(f.control, QPoint(350, 350), Qt::LeftButton);
    QVERIFY(!f.area.isGrabbing());
    QCOMPARE(f.area.horizontalScrollBar()->value(), 100);
    QTest::mouseRelease(f.control, Qt::LeftButton, Qt::NoModifier, QPoint(55, 55));
  }

  // A right press on a control whose menu (or another window) takes the
  // release: the grab ends once the pointer moves with the right button up,
  // or when the window loses the pointer; nothing scrolls afterwards and
  // the next left click reaches the control.
  void grabEndsWithoutItsRelease_data() {
    QTest::addColumn<bool>("deactivated");
    QTest::newRow("a menu took the release") << false;
    QTest::newRow("another window took the pointer") << true;
  }

  void grabEndsWithoutItsRelease() {
    QFETCH(bool, deactivated);
    Fixture f;
    EventCounter counter;
    f.control->installEventFilter(&counter);
    f.area.refreshContents();
    QCursor::setPos(300, 300);
    QTest::mousePress(f.control, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(f.area.isGrabbing());
    if (deactivated) {
      QEvent away(QEvent::WindowDeactivate);
      QCoreApplication::sendEvent(f.control, &away);
      QVERIFY(!f.area.isGrabbing());
    }
    movePointer(f.control, QPoint(340, 300), Qt::NoButton);
    movePointer(f.control, QPoint(380, 300), Qt::LeftButton);
    QVERIFY(!f.area.isGrabbing());
    QCOMPARE(f.area.horizontalScrollBar()->value(), 100);
    QTRY_VERIFY(!f.area.isDragged());
    QTest::mouseClick(f.control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(counter.releases, 1);
  }

  // The right button as the window system brings it: the menu event comes
  // with the press.  A click (the pointer staying within the drag distance)
  // shows the menu of what is under the pointer, at the press's place, after
  // the release; a pull scrolls the page, shows no menu and gives the
  // control no release.
  void menuOnlyForAClick_data() {
    QTest::addColumn<QString>("on");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("controlMenus");
    QTest::addColumn<int>("controlReleases");
    QTest::addColumn<int>("sheetMenus");
    QTest::addColumn<QPoint>("scrolled"); // how far the bars moved
    const int d = QApplication::startDragDistance();
    QTest::newRow("click on a control") << "control" << QPoint(5, 5) << QPoint(5, 5) << 1 << 1 << 0 << QPoint();
    QTest::newRow("shaky click on a control")
        << "control" << QPoint(5, 5) << QPoint(5 + d / 2, 5) << 1 << 1 << 0 << QPoint();
    QTest::newRow("pull down over a control")
        << "control" << QPoint(5, 5) << QPoint(5, 5 + 20) << 0 << 0 << 0 << QPoint(0, -20);
    QTest::newRow("pull up and left over a control")
        << "control" << QPoint(30, 15) << QPoint(10, -25) << 0 << 0 << 0 << QPoint(20, 40);
    QTest::newRow("pull just past the drag distance")
        << "control" << QPoint(5, 5) << QPoint(5, 5 + d + 1) << 0 << 0 << 0 << QPoint(0, -d - 1);
    QTest::newRow("click on a text") << "text" << QPoint(10, 5) << QPoint(10, 5) << 0 << 0 << 1 << QPoint();
    QTest::newRow("pull down over a text") << "text" << QPoint(10, 5) << QPoint(10, 40) << 0 << 0 << 0
                                           << QPoint(0, -35);
    QTest::newRow("pull over an empty place") << "sheet" << QPoint(130, 170) << QPoint(160, 190) << 0 << 0 << 0
                                              << QPoint(-30, -20);
    QTest::newRow("click on an empty place") << "sheet" << QPoint(130, 170) << QPoint(130, 170) << 0 << 0 << 1
                                             << QPoint();
  }

  void menuOnlyForAClick() {
    QFETCH(QString, on);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, controlMenus);
    QFETCH(int, controlReleases);
    QFETCH(int, sheetMenus);
    QFETCH(QPoint, scrolled);
    WindowFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    QWidget *w = f.target(on);
    QVERIFY(w->isVisible() && w->visibleRegion().contains(from));
    const QPoint bars(f.area.horizontalScrollBar()->value(), f.area.verticalScrollBar()->value());
    gesture::rightPull(w, from, to);
    QCOMPARE(f.control->menus.size(), controlMenus);
    if (controlMenus)
      QCOMPARE(f.control->menus.first(), from); // where the press was
    QCOMPARE(f.control->releases, controlReleases);
    QCOMPARE(f.sheet->menus.size(), sheetMenus);
    if (sheetMenus)
      QCOMPARE(f.sheet->menus.first(), w->mapTo(f.sheet, from));
    QCOMPARE(QPoint(f.area.horizontalScrollBar()->value(), f.area.verticalScrollBar()->value()) - bars, scrolled);
    QVERIFY(!f.area.isGrabbing());
    QVERIFY(!f.area.hasHeldBackMenu());
    QTRY_VERIFY(!f.area.isDragged());
    // The control takes the next left click whole.
    gesture::toWindow(f.control, QTest::MouseClick, Qt::LeftButton, QPoint(5, 5));
    QCOMPARE(f.control->releases, controlReleases + 1);
  }

  // A pull whose release a popup takes (one that opened while the page was
  // pulled): the grab ends with that release, and the next left click on a
  // control reaches it whole.
  void grabEndsWithItsReleaseAtAPopup() {
    WindowFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    QMenu popup;
    popup.addAction(QStringLiteral("Elsewhere"));
    gesture::RightGesture g;
    g.widget = f.text;
    g.from = QPoint(10, 5);
    g.path = gesture::pathTo(g.from, QPoint(10, 30));
    g.midway = [&] {
      QVERIFY(f.area.isDragged());
      popup.popup(QCursor::pos() + QPoint(40, 40));
    };
    g.run();
    QVERIFY(!popup.isVisible());
    QVERIFY(!f.area.isGrabbing());
    gesture::toWindow(f.control, QTest::MouseClick, Qt::LeftButton, QPoint(5, 5));
    QCOMPARE(f.control->releases, 1);
    QVERIFY(f.control->menus.isEmpty());
    // Moving on scrolls nothing.
    const int bar = f.area.verticalScrollBar()->value();
    gesture::toWindow(f.text, QTest::MouseMove, Qt::NoButton, QPoint(10, 0));
    QCOMPARE(f.area.verticalScrollBar()->value(), bar);
  }

  // The menu key asks for the menu at once, also while the page is pulled.
  void menuKeyOpensTheMenuAtOnce() {
    WindowFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), f.control->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(f.control, &key);
    QCOMPARE(f.control->menus.size(), 1);
    gesture::RightGesture g;
    g.widget = f.text;
    g.from = QPoint(10, 5);
    g.path = gesture::pathTo(g.from, QPoint(10, 30));
    g.midway = [&] {
      QCoreApplication::sendEvent(f.control, &key);
      QCOMPARE(f.control->menus.size(), 2);
    };
    g.run();
    QCOMPARE(f.control->menus.size(), 2);
    QVERIFY(f.sheet->menus.isEmpty());
  }

  void boundControlContextMenuRequestEndsAGrab() {
    Fixture f;
    auto *part = new TestNumberPart(f.content);
    part->setContextMenuPolicy(Qt::CustomContextMenu);
    f.area.refreshContents();
    f.area.refreshContents(); // connected once
    QSignalSpy released(&f.area, &GrabbableScrollArea::afterMouseRelease);
    f.area.startGrab();
    emit part->customContextMenuRequested(QPoint(1, 1));
    QVERIFY(!f.area.isGrabbing());
    QCOMPARE(released.count(), 1);
  }
};

VQ_TEST_MAIN(TestGrabbableScrollArea)
#include "tst_grabbablescrollarea.moc"

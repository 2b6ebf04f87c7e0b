// Pulling a scroll area with the right mouse button.

#include "ted/gui/framework/grabbablescrollarea.h"
#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"

#include <QContextMenuEvent>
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

/*
 * Drives the shell's windows: the please-wait window with its nesting count and busy handler, the
 * splash window, tabs that move into windows of their own and back, and the main tab widget. Tests
 * build a widget, call it and look at its children, flags, geometry and recorded calls. The
 * please-wait state, the icon path provider and the list of tab widgets outlive a single test, so
 * tests set them back or compare with a count taken beforehand. Queued calls and zero timers play
 * pending events and the user, and are posted before the call that processes them.
 */
#include "tests/support/testmain.h"

#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/detachabletabwidget.h"
#include "lb/source/gui/detachablewindow.h"
#include "lb/source/gui/maintabwidget.h"
#include "lb/source/gui/modelappearance.h"
#include "lb/source/gui/splashwindow.h"
#include "lb/source/gui/waitingnotifierwindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

using kiv::lorb::gui::DetachableTabWidget;
using kiv::lorb::gui::DetachableWindow;
using kiv::lorb::gui::MainTabWidget;
using kiv::lorb::gui::ModelAppearance;
using kiv::lorb::gui::SplashWindow;
using kiv::lorb::gui::WaitingNotifierWindow;

namespace {

// Whole-number halves must round as they do in the windows. In an area of 800 x 800 at the origin,
// center() is (399, 399), so a 334 x 85 window goes to (399 - 167, 399 - 42) = (232, 357).
QPoint centredOnPrimary(const QSize &size) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  return QPoint(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2);
}

// A tab widget as an editor form builds it: pages with a layout, widgets
// and a group box.
std::unique_ptr<DetachableTabWidget> makeTabs(const QString &id) {
  auto tabs = std::make_unique<DetachableTabWidget>();
  // The ID is the first half of a tab's key: with the ID ToneEdit, the tab Two has the key
  // ToneEdit-Two.
  tabs->setProperty("ID", id);
  for (const char *name : {"One", "Two", "Three"}) {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // The label goes into the layout first and has a fixed object name, so a test can find it
    // after a move and check that it returns to index 0.
    auto *label = new QLabel(QStringLiteral("content %1").arg(QLatin1String(name)), page);
    label->setObjectName(QStringLiteral("content"));
    layout->addWidget(label);
    layout->addWidget(new QGroupBox(QStringLiteral("Group"), page));
    // addTab() takes over the page, so the tab widget deletes it along with the layout and the
    // widgets in it.
    tabs->addTab(page, QLatin1String(name));
  }
  return tabs;
}

} // namespace

// The busy handler appends to a list in this object, which init() empties before each test. A test
// can therefore compare the whole sequence of calls, not just the last state.
class TestShellWindows : public QObject {
  Q_OBJECT
  QList<bool> busyCalls;

private slots:
  void initTestCase() {
    WaitingNotifierWindow::setBusyHandler([this](bool busy) { busyCalls << busy; });
  }
  void init() { busyCalls.clear(); }

  // --- please-wait window -------------------------------------------------

  void pleaseWaitOne() {
    {
      // Construction already counts the window and makes it the shown instance, but it stays
      // invisible until showNow().
      WaitingNotifierWindow w(nullptr);
      QVERIFY(w.isShownInstance());
      QVERIFY(!w.isVisible());
      QCOMPARE(WaitingNotifierWindow::nestingCount(), 1);
      w.showNow();
      QVERIFY(w.isVisible());
      QVERIFY(WaitingNotifierWindow::isShowing());
      QCOMPARE(busyCalls, QList<bool>{true});
      QCOMPARE(w.size(), QSize(334, 85));
      QCOMPARE(w.pos(), centredOnPrimary(QSize(334, 85)));
      QVERIFY(qAbs(w.windowOpacity() - 0.9) < 0.01); // kept in 8 bits
      QCOMPARE(w.windowModality(), Qt::ApplicationModal);
      QVERIFY(w.windowFlags().testFlag(Qt::Tool));
      QVERIFY(w.windowFlags().testFlag(Qt::FramelessWindowHint));
      QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
      auto *label = w.findChild<QLabel *>(QStringLiteral("label"));
      QVERIFY(label);
      QVERIFY(label->text().contains(QLatin1String("Please Wait ...")));
      QCOMPARE(label->font().pointSize(), 20);
      QCOMPARE(label->alignment(), Qt::AlignCenter);
      QCOMPARE(w.palette().color(QPalette::Active, QPalette::Window), QColor(53, 53, 53));
      QCOMPARE(w.palette().color(QPalette::Disabled, QPalette::Text), QColor(26, 26, 26));
    }
    // The block's end destroyed the window, which gives back its count and reports busy == false
    // once.
    QVERIFY(!WaitingNotifierWindow::isShowing());
    QCOMPARE(WaitingNotifierWindow::nestingCount(), 0);
    QCOMPARE(busyCalls, (QList<bool>{true, false}));
  }

  void pleaseWaitNested() {
    auto outer = std::make_unique<WaitingNotifierWindow>(nullptr);
    outer->showNow();
    {
      WaitingNotifierWindow inner(nullptr);
      // The outer window already holds the place on screen, so the inner one is counted but its
      // showNow() has no visible effect.
      QVERIFY(!inner.isShownInstance());
      inner.showNow();
      QVERIFY(!inner.isVisible());
      QCOMPARE(WaitingNotifierWindow::nestingCount(), 2);
    }
    QVERIFY(outer->isVisible());
    QCOMPARE(busyCalls, QList<bool>{true}); // not cleared by the inner one
    QVERIFY(!WaitingNotifierWindow::isShowing()); // the inner close clears the flag
    // The busy state ends with the last counted window, so the single false is reported here and
    // not when the inner one closed.
    outer.reset();
    QCOMPARE(busyCalls, (QList<bool>{true, false}));
  }

  void pleaseWaitSuppressed() {
    WaitingNotifierWindow::setSuppressed(true);
    {
      // A window made during suppression does not become the shown instance, and its showNow()
      // reports no busy state. It must be destroyed before suppression is lifted, so that the
      // whole life of the window is covered.
      WaitingNotifierWindow w(nullptr);
      QVERIFY(!w.isShownInstance());
      w.showNow();
      QVERIFY(!w.isVisible());
      QVERIFY(busyCalls.isEmpty());
    }
    WaitingNotifierWindow::setSuppressed(false);
    // The last counted window still clears the busy flag.
    QCOMPARE(busyCalls, QList<bool>{false});
  }

  void pleaseWaitReentrantFromEventProcessing() {
    bool innerRan = false;
    auto w = std::make_unique<WaitingNotifierWindow>(nullptr);
    w->showNow();
    // The queued call cannot run yet: it waits until something processes events, which here is the
    // destruction of the window.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
          WaitingNotifierWindow again(nullptr); // must not block on the nesting lock
          again.showNow();
          innerRan = again.isShownInstance();
        },
        Qt::QueuedConnection);
    // The nested window must also be the shown instance, so the closing window has to give up its
    // place before it lets events through. With the count still held, the flag would stay false,
    // as for the inner window in pleaseWaitNested().
    w.reset(); // processes the queued call
    QVERIFY(innerRan);
    QCOMPARE(WaitingNotifierWindow::nestingCount(), 0);
  }

  // --- splash window ------------------------------------------------------

  void splash() {
    QTemporaryDir dir;
    const QString icon = dir.filePath(QStringLiteral("icon.png"));
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    QVERIFY(image.save(icon));
    // The splash window takes its icon while it is built, so the provider must be set before that.
    // It is removed right after, ahead of the checks, because a failed check returns from the test
    // and would leave the path of a deleted folder behind.
    ModelAppearance::setWindowIconPathProvider([icon] { return icon; });

    QWidget owner;
    SplashWindow s(&owner);
    ModelAppearance::setWindowIconPathProvider(nullptr);
    QCOMPARE(s.progressValue(), 0);
    QVERIFY(s.isWindow());
    QVERIFY(s.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(s.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(s.pos(), centredOnPrimary(QSize(276, 338)));
    QCOMPARE(s.findChild<QLabel *>(QStringLiteral("name"))->text(),
             QStringLiteral("ORNAK Velmora for QP-N"));
    QCOMPARE(s.findChild<QLabel *>(QStringLiteral("version"))->text(),
             QStringLiteral("Version 1.1.0"));
    QVERIFY(!s.findChild<QLabel *>(QStringLiteral("icon"))->pixmap(Qt::ReturnByValue).isNull());

    // The fraction is scaled to 1000 and cut off, not rounded: 0.9999 gives 999.9 and so 999. The
    // full 1000 is reached at 1.0.
    const QList<QPair<double, int>> steps{{0.1, 100}, {0.55, 550}, {0.9999, 999}, {1.0, 1000}};
    for (const auto &step : steps) {
      s.setProgress(step.first);
      QCOMPARE(s.progressValue(), step.second);
    }

    // Each step lets pending events through, so the window repaints while
    // the caller keeps the GUI thread busy.
    bool delivered = false;
    // Nothing between this call and the check runs an event loop except setProgress(), so the flag
    // proves that it processes events.
    QMetaObject::invokeMethod(qApp, [&] { delivered = true; }, Qt::QueuedConnection);
    s.setProgress(0.5);
    QVERIFY(delivered);
  }

  void splashShowsFirstKnownModelIcon() {
    QWidget owner;
    // No icon path provider is set here, so the picture has to come from the window's own choice
    // of model.
    SplashWindow s(&owner);
    QVERIFY(!s.findChild<QLabel *>(QStringLiteral("icon"))->pixmap(Qt::ReturnByValue).isNull());
  }

  // --- detachable tabs ----------------------------------------------------

  // A detached page looks as it did in its tab: its window takes the style
  // sheets of the widgets above the page (outermost first), so a screen
  // hosted with the model's group-box look keeps it and a developer form
  // without one does not gain it.
  void detachedWindowKeepsTheLookOfItsPlace_data() {
    const QString model =
        kiv::lorb::data::KeyboardInfo::currentOrDefault()->styleSheet(QStringLiteral("QGroupBox"));
    // Guards the rows below: with an empty model sheet they would pass without testing that a look
    // is carried over.
    QVERIFY(model.contains(QLatin1String("QGroupBox")));
    const QString tabRule = QStringLiteral("QTabBar::tab { padding: 2px; }");
    QTest::addColumn<QString>("hostSheet");
    QTest::addColumn<QString>("pageSheet");
    QTest::addColumn<QString>("expected");
    QTest::newRow("form without a sheet") << QString() << QString() << QString();
    QTest::newRow("screen with the model's look") << model << QString() << model;
    // The host stands above the page, so its sheet comes first and the page's own follows after a
    // line break. Rules of equal weight further down win in a style sheet, which makes the order
    // matter.
    QTest::newRow("host and page sheets") << tabRule << model << tabRule + QLatin1Char('\n') + model;
  }
  void detachedWindowKeepsTheLookOfItsPlace() {
    QFETCH(QString, hostSheet);
    QFETCH(QString, pageSheet);
    QFETCH(QString, expected);
    QWidget host;
    host.setStyleSheet(hostSheet);
    auto tabs = makeTabs(QStringLiteral("LayerToneEdit"));
    // The host has to be the parent before the detach, since the sheets are collected from the
    // widgets above the page at that moment.
    tabs->setParent(&host);
    tabs->widget(0)->setStyleSheet(pageSheet);
    tabs->detachTab(0, false);
    QCOMPARE(tabs->pageWidget(0)->styleSheet(), expected);
    tabs->closeDetachedWindows();
    // The unique_ptr owns the tab widget; taking it out of the host leaves it as the one owner.
    tabs->setParent(nullptr);
  }

  void instancesList() {
    // Compared as a difference, so tab widgets that exist outside this test do not matter.
    const int before = DetachableTabWidget::instances().size();
    DetachableTabWidget *raw = nullptr;
    {
      auto tabs = makeTabs(QStringLiteral("A"));
      raw = tabs.get();
      QCOMPARE(DetachableTabWidget::instances().size(), before + 1);
      QCOMPARE(DetachableTabWidget::instances().last(), raw);
    }
    // The pointer no longer refers to a live object and serves as an address to look up, nothing
    // more.
    QVERIFY(!DetachableTabWidget::instances().contains(raw));
    QCOMPARE(DetachableTabWidget::instances().size(), before);
  }

  void detachAndRestore() {
    auto tabs = makeTabs(QStringLiteral("ToneEdit"));
    tabs->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    tabs->show();
    // The current tab is not the one being detached, so the later check shows that detaching does
    // not switch tabs.
    tabs->setCurrentIndex(2);
    QWidget *page = tabs->widget(1);
    QLabel *content = page->findChild<QLabel *>(QStringLiteral("content"));
    QCOMPARE(tabs->tabKey(1), QStringLiteral("ToneEdit-Two"));

    tabs->detachTab(1, true);
    QVERIFY(tabs->isTabDetached(1));
    auto *window = qobject_cast<DetachableWindow *>(tabs->pageWidget(1));
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowTitle(), QStringLiteral("Two"));
    QCOMPARE(window->styleSheet(), QStringLiteral("QGroupBox { font-weight: bold; }"));
    // The window's minimum follows the tab widget's own hint, with 70 pixels added in each
    // direction.
    QCOMPARE(window->minimumSize(), tabs->minimumSizeHint() + QSize(70, 70));
    QCOMPARE(content->parentWidget(), window); // the widgets moved with the layout
    QCOMPARE(tabs->widget(1), page);           // the page stays
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentIndex(), 2);
    QLabel *placeholder = nullptr;
    for (QLabel *l : page->findChildren<QLabel *>())
      if (l->text() == QLatin1String("Detached."))
        placeholder = l;
    QVERIFY(placeholder);

    tabs->detachTab(1, true); // already detached: nothing changes
    QCOMPARE(tabs->pageWidget(1), window);
    // Indexes outside the three tabs are ignored, and isTabDetached() answers false for them.
    tabs->detachTab(-1, true);
    tabs->detachTab(7, true);
    QVERIFY(!tabs->isTabDetached(-1) && !tabs->isTabDetached(7));

    // Hiding is not closing: the widgets stay in the window and the tab still counts as detached.
    tabs->setDetachedWindowVisibles(false);
    QVERIFY(!window->isVisible());
    QVERIFY(tabs->isTabDetached(1));
    tabs->setDetachedWindowVisibles(true);
    QVERIFY(window->isVisible());

    // close() puts the widgets back at once, but the window object goes away later through the
    // event loop. The guarded pointer turns null then, which QTRY_VERIFY waits for.
    QPointer<DetachableWindow> closed(window);
    window->close();
    QVERIFY(!tabs->isTabDetached(1));
    QCOMPARE(tabs->pageWidget(1), page);
    QCOMPARE(content->parentWidget(), page);
    QCOMPARE(page->layout()->indexOf(content), 0);
    QVERIFY(page->findChildren<QLabel *>().size() == 1); // "Detached." is gone
    QTRY_VERIFY(!closed);                                 // the window is released

    tabs->setTabTitle(page, QStringLiteral("Wave Parameters"));
    tabs->detachTab(1, false);
    auto *second = qobject_cast<DetachableWindow *>(tabs->pageWidget(1));
    QVERIFY(second && second != window);
    QVERIFY(!second->isVisible());
    QCOMPARE(second->windowTitle(), QStringLiteral("Wave Parameters"));

    tabs->detachTab(0, true);
    // One window is visible and the other was never shown; both have to be closed and their tabs
    // restored.
    tabs->closeDetachedWindows();
    QVERIFY(!tabs->isTabDetached(0) && !tabs->isTabDetached(1));
  }

  void contextMenu() {
    auto tabs = makeTabs(QStringLiteral("DrumEdit"));
    tabs->show();
    QVERIFY(QTest::qWaitForWindowExposed(tabs.get()));
    const QPoint onFirst = tabs->tabBar()->tabRect(0).center();

    // Choose "Detach" on the first tab.
    QString entry;
    // The request below does not return while the menu is open, so the click is posted first and
    // runs inside the menu's own event loop. Without a menu the entry text stays empty and the
    // comparison fails.
    QTimer::singleShot(0, [&] {
      if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        QAction *detach = menu->actions().first();
        entry = detach->text();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(detach).center());
      }
    });
    tabs->onPopupMenuRequested(onFirst);
    QCOMPARE(entry, QStringLiteral("Detach"));
    QVERIFY(tabs->isTabDetached(0));

    // On a detached tab the entry is disabled.
    bool enabled = true;
    // Starting from true, the flag turns false just when the menu was found and its entry is
    // disabled. The menu must be closed by hand, as a disabled entry cannot end it.
    QTimer::singleShot(0, [&] {
      if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        enabled = menu->actions().first()->isEnabled();
        menu->close();
      }
    });
    tabs->onPopupMenuRequested(onFirst);
    QVERIFY(!enabled);

    // Beside every tab: nothing is detached.
    QTimer::singleShot(0, [&] {
      if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        QAction *detach = menu->actions().first();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(detach).center());
      }
    });
    // 40 pixels right of the last tab's corner lies past the tabs; the check that tabAt() gives -1
    // makes sure of it.
    const QPoint beside = tabs->tabBar()->tabRect(2).topRight() + QPoint(40, 0);
    QCOMPARE(tabs->tabBar()->tabAt(beside), -1);
    tabs->onPopupMenuRequested(beside);
    QVERIFY(!tabs->isTabDetached(1) && !tabs->isTabDetached(2));
    tabs->closeDetachedWindows();
  }

  // --- main tab widget ----------------------------------------------------

  void mainTabWidget() {
    MainTabWidget tabs;
    for (int i = 0; i < 3; ++i)
      tabs.addTab(new QWidget, QStringLiteral("T%1").arg(i));
    tabs.setCurrentIndex(1);
    tabs.disableTabWithoutCurrent();
    QVERIFY(!tabs.isTabEnabled(0));
    QVERIFY(tabs.isTabEnabled(1));
    QVERIFY(!tabs.isTabEnabled(2));
    tabs.enableAllTab();
    for (int i = 0; i < 3; ++i)
      QVERIFY(tabs.isTabEnabled(i));

    MainTabWidget single;
    single.addTab(new QWidget, QStringLiteral("only"));
    // The sole tab is also the current one, so it must stay usable.
    single.disableTabWithoutCurrent();
    QVERIFY(single.isTabEnabled(0));

    // Switched on first, so that the later check proves that applyFusionStyle() switches it off.
    tabs.setDocumentMode(true);
    tabs.applyFusionStyle();
    QVERIFY(!tabs.documentMode());
    QCOMPARE(tabs.style()->objectName().toLower(), QStringLiteral("fusion"));
  }
};

VQ_TEST_MAIN(TestShellWindows)
#include "tst_shellwindows.moc"

// The general controls of namespace kiv: picture switch, two-button switch,
// up-down dial and radio group.

#include "tests/support/testmain.h"
#include "widgets/radiogroup.h"
#include "widgets/switchbuttons.h"
#include "widgets/updowndial.h"

#include <QRadioButton>
#include <QSignalSpy>

namespace {
// A move with the left button held (QTest::mouseMove moves the cursor, which
// reaches no widget offscreen).
void dragTo(QWidget *w, QPoint pos) {
  QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

void wheel(QWidget *w, int delta) {
  QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, delta),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &e);
}
} // namespace

class TestKivControls : public QObject {
  Q_OBJECT
private slots:
  void switchButtonHalves_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("state");
    QTest::newRow("horizontal, middle is side 1") << int(Qt::Horizontal) << QPoint(20, 5) << 0;
    QTest::newRow("horizontal, one right of it") << int(Qt::Horizontal) << QPoint(21, 5) << 1;
    QTest::newRow("vertical, upper half") << int(Qt::Vertical) << QPoint(5, 10) << 1;
    QTest::newRow("vertical, lower half") << int(Qt::Vertical) << QPoint(5, 11) << 0;
  }
  void switchButtonHalves() {
    QFETCH(int, orientation);
    QFETCH(QPoint, press);
    QFETCH(int, state);
    kiv::SwitchButton b;
    b.resize(40, 20);
    b.setOrientation(orientation);
    b.setState(1 - state);
    QSignalSpy changed(&b, &kiv::SwitchButton::stateChanged);
    QSignalSpy side1(&b, &kiv::SwitchButton::side1Pushed);
    QSignalSpy side2(&b, &kiv::SwitchButton::side2Pushed);
    QTest::mousePress(&b, Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(b.state(), state);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(side1.count(), state == 0 ? 1 : 0);
    QCOMPARE(side2.count(), state == 1 ? 1 : 0);
    // The same side again announces nothing.
    QTest::mousePress(&b, Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(changed.count(), 1);
  }

  void standardSwitch() {
    kiv::StandardGuiSwitchButton b;
    QCOMPARE(b.objectName(), QStringLiteral("StandardGuiSwitchButton"));
    QCOMPARE(b.size(), QSize(64, 62));
    QVERIFY(b.upperButton()->isChecked());
    QVERIFY(b.rightButton()->isHidden());
    QSignalSpy changed(&b, &kiv::StandardGuiSwitchButton::stateChanged);
    b.underButton()->click();
    QCOMPARE(b.state(), 1);
    QCOMPARE(changed.count(), 1);
    // Turning horizontal moves the check from `under` to `right`.
    b.setOrientation(Qt::Horizontal);
    QVERIFY(b.rightButton()->isChecked());
    QVERIFY(!b.rightButton()->isHidden());
    QVERIFY(b.underButton()->isHidden());
    QCOMPARE(b.state(), 1);
    // setState clicks: announced every time, changed or not.
    b.setState(1);
    QCOMPARE(changed.count(), 2);
    b.setState(0);
    QCOMPARE(b.state(), 0);
    QVERIFY(b.upperButton()->isChecked());
    b.setState(7);
    QCOMPARE(changed.count(), 3);
    b.setTexts("Off", "On");
    QCOMPARE(b.rightButton()->text(), QStringLiteral("On"));
    QCOMPARE(b.underButton()->text(), QStringLiteral("On"));
  }

  void upDownDialDrag_data() {
    QTest::addColumn<double>("sensitivity");
    QTest::addColumn<QList<int>>("moves"); // y offsets from the press
    QTest::addColumn<int>("expected");
    QTest::newRow("half sensitivity, 9 up") << 0.5 << QList<int>{-9} << 54;
    QTest::newRow("down lowers") << 1.0 << QList<int>{10} << 40;
    QTest::newRow("overshoot then back 3") << 1.0 << QList<int>{-80, -77} << 97;
    QTest::newRow("under the minimum then back 2") << 1.0 << QList<int>{70, 68} << 2;
  }
  void upDownDialDrag() {
    QFETCH(double, sensitivity);
    QFETCH(QList<int>, moves);
    QFETCH(int, expected);
    kiv::UpDownDial d;
    d.resize(40, 200);
    d.setRange(0, 100);
    d.setValue(50);
    d.setSensitivity(sensitivity);
    QSignalSpy pressed(&d, &QDial::sliderPressed);
    QSignalSpy released(&d, &QDial::sliderReleased);
    QTest::mousePress(&d, Qt::LeftButton, Qt::NoModifier, QPoint(20, 100));
    QCOMPARE(pressed.count(), 1);
    for (int dy : moves)
      dragTo(&d, QPoint(20, 100 + dy));
    QCOMPARE(d.value(), expected);
    QTest::mouseRelease(&d, Qt::LeftButton, Qt::NoModifier, QPoint(20, 100 + moves.last()));
    QCOMPARE(released.count(), 1);
    QVERIFY(!d.isSliderDown());
  }

  void upDownDialWheelAndOtherButtons() {
    kiv::UpDownDial d;
    d.setRange(0, 100);
    d.setValue(50);
    d.setWheelStep(3);
    wheel(&d, 15); // a high-resolution notch is one step all the same
    QCOMPARE(d.value(), 53);
    wheel(&d, -240);
    QCOMPARE(d.value(), 50);
    QTest::mousePress(&d, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!d.isSliderDown());
  }

  // A drag whose left release never reaches the dial (the page's right-
  // button drag kept it, a popup took it, the window went away) ends at the
  // next sign of it with the value it had: a move with only the right
  // button, a right press without the left one, the dial hidden or its
  // window deactivated.  What follows moves the value no more.
  void upDownDialDragEndsWithoutItsRelease_data() {
    QTest::addColumn<int>("ending");
    QTest::newRow("move with the right button only") << 0;
    QTest::newRow("right press without the left") << 1;
    QTest::newRow("hidden") << 2;
    QTest::newRow("window deactivated") << 3;
  }
  void upDownDialDragEndsWithoutItsRelease() {
    QFETCH(int, ending);
    kiv::UpDownDial d;
    d.resize(40, 200);
    d.setRange(0, 100);
    d.setValue(50);
    QSignalSpy released(&d, &QDial::sliderReleased);
    QTest::mousePress(&d, Qt::LeftButton, Qt::NoModifier, QPoint(20, 100));
    dragTo(&d, QPoint(20, 90));
    QCOMPARE(d.value(), 60);
    auto rightMove = [&](QPoint pos) {
      QMouseEvent e(QEvent::MouseMove, pos, d.mapToGlobal(pos), Qt::NoButton, Qt::RightButton,
                    Qt::NoModifier);
      QCoreApplication::sendEvent(&d, &e);
    };
    switch (ending) {
    case 0:
      rightMove(QPoint(20, 40));
      break;
    case 1: {
      QMouseEvent e(QEvent::MouseButtonPress, QPoint(20, 40), d.mapToGlobal(QPoint(20, 40)),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&d, &e);
      break;
    }
    case 2:
    case 3: {
      QEvent away(ending == 2 ? QEvent::Hide : QEvent::WindowDeactivate);
      QCoreApplication::sendEvent(&d, &away);
      break;
    }
    }
    QVERIFY(!d.isSliderDown());
    QCOMPARE(released.count(), 1);
    QCOMPARE(d.value(), 60);
    rightMove(QPoint(20, 10));
    QCOMPARE(d.value(), 60);
    QCOMPARE(released.count(), 1);
  }

  void radioGroup() {
    kiv::RadioGroup g;
    g.addButtons({"Low", "Mid", "High"});
    QCOMPARE(g.currentIndex(), -1);
    QCOMPARE(g.currentText(), QString(""));
    QSignalSpy byIndex(&g, qOverload<int>(&kiv::RadioGroup::currentChanged));
    QSignalSpy byText(&g, qOverload<const QString &>(&kiv::RadioGroup::currentChanged));
    QTest::mouseClick(g.button(1), Qt::LeftButton);
    QCOMPARE(byIndex.count(), 1);
    QCOMPARE(byIndex.last().at(0).toInt(), 1);
    QCOMPARE(byText.count(), 1);
    QCOMPARE(byText.last().at(0).toString(), QStringLiteral("Mid"));
    // Wheel: up to the previous, down to the next, held at the end.
    wheel(&g, 120);
    QCOMPARE(g.currentText(), QStringLiteral("Low"));
    wheel(&g, -120);
    wheel(&g, -120);
    QCOMPARE(g.currentText(), QStringLiteral("High"));
    wheel(&g, -120);
    QCOMPARE(g.currentText(), QStringLiteral("High"));
    // Qt keeps the checked button of an exclusive set checked.
    g.uncheckAll();
    g.setCurrentIndex(-1);
    g.selectText("Top");
    QCOMPARE(g.currentText(), QStringLiteral("High"));
    g.setCurrentIndex(3); // out of range: nothing
    QCOMPARE(g.currentIndex(), 2);
    // Removing the checked button announces "no button".
    byIndex.clear();
    g.removeButton("High");
    QCOMPARE(g.count(), 2);
    QCOMPARE(byIndex.count(), 1);
    QCOMPARE(byIndex.last().at(0).toInt(), -1);
    QCOMPARE(g.buttonText(5), QString());
  }
};

VQ_TEST_MAIN(TestKivControls)
#include "tst_kivcontrols.moc"

// The general switch controls of namespace kiv.

#include "tests/support/testmain.h"
#include "widgets/switchbuttons.h"

#include <QSignalSpy>

using kiv::IlluminatedSwitchButton;

// Checks how the illuminated button looks and what it reports. The look is read from the palette
// when style sheets are off and from the sheet when they are on; the reports are counted on both
// overloads of stateChanged.
class TestSwitchButtons : public QObject {
  Q_OBJECT
private slots:
  void illuminatedLooks_data() {
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<bool>("state");
    QTest::addColumn<bool>("lit");
    QTest::newRow("on") << false << true << true;
    QTest::newRow("off") << false << false << false;
    // Inverting swaps the looks: the button is lit exactly when state and inverted differ.
    QTest::newRow("inverted on") << true << true << false;
    QTest::newRow("inverted off") << true << false << true;
  }
  void illuminatedLooks() {
    QFETCH(bool, inverted);
    QFETCH(bool, state);
    QFETCH(bool, lit);
    IlluminatedSwitchButton b;
    b.setUseStyleSheet(false);
    QVERIFY(b.styleSheet().isEmpty());
    b.setLitColor(QColor(10, 200, 30));
    b.setUnlitColor(QColor(90, 40, 40));
    b.setInverted(inverted);
    b.setState(state);
    QCOMPARE(b.palette().color(QPalette::Button), lit ? QColor(10, 200, 30) : QColor(90, 40, 40));

    // Style-sheet mode: the unlit look is the fixed sheet, the lit look
    // leaves the sheet as it was.
    IlluminatedSwitchButton s;
    s.setInverted(inverted);
    // Cleared first, so that a sheet found after setState can only be the unlit look.
    s.setStyleSheet(QString());
    s.setState(state);
    QCOMPARE(s.styleSheet().isEmpty(), lit);
    s.setLitColor(QColor(1, 2, 3));
    QCOMPARE(s.litColorText(), QStringLiteral("1, 2, 3"));
  }

  void pressTogglesAndEverySetReports() {
    IlluminatedSwitchButton b;
    QVERIFY(b.isOff());
    // The signal is overloaded, so each spy must name the signature it listens to.
    QSignalSpy changed(&b, qOverload<bool>(&IlluminatedSwitchButton::stateChanged));
    QSignalSpy withWidget(&b, qOverload<QWidget *, bool>(&IlluminatedSwitchButton::stateChanged));
    QTest::mousePress(&b, Qt::LeftButton);
    QVERIFY(b.state()); // on the press, not the release
    QTest::mouseRelease(&b, Qt::LeftButton);
    QVERIFY(b.state());
    b.setState(true); // unchanged, still reported
    // One report from the press and one from setState; the release adds none.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(withWidget.count(), 2);
    QCOMPARE(withWidget.last().at(0).value<QWidget *>(), &b);
    QCOMPARE(withWidget.last().at(1).toBool(), true); // the previous state
  }
};

VQ_TEST_MAIN(TestSwitchButtons)
#include "tst_switchbuttons.moc"

#include "tests/support/testmain.h"

#include <QStandardPaths>
#include <QTimer>

// Checks that the common test start-up does what every other test relies on.
class TestHarness : public QObject {
  Q_OBJECT
private slots:
  void runsOffscreenInTestMode() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(QStandardPaths::isTestModeEnabled());
  }
  void connectWarningIsCounted() {
    const int before = vqtest::connectWarningCount();
    QTimer t;
    // A bad signature: expect the failure the handler raises, so it is
    // recorded as expected instead of failing this test.
    QEXPECT_FAIL("", "a bad connect must fail the running test", Continue);
    QObject::connect(&t, SIGNAL(noSuchSignal()), &t, SLOT(start()));
    QCOMPARE(vqtest::connectWarningCount(), before + 1);
  }
};

VQ_TEST_MAIN(TestHarness)
#include "tst_harness.moc"

/*
 * Checks a command progress panel through its real widgets: the texts and values of its two bars,
 * its signals, its delayed hiding and its cancel question. Qt Test runs init() before and
 * cleanup() after each test, so the tests share no counts, pending hides or recorded messages. A
 * test drives the panel as a command queue would, by registering, starting and finishing commands,
 * then reads the child widgets directly. Hiding is timer driven, so tests of it must run the event
 * loop, while the cancel question is answered at once by a recording presenter.
 */
#include "tests/support/testmain.h"

#include "lb/source/gui/commandprogressindicator.h"
#include "lb/source/gui/messagedialog.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using kiv::lorb::gui::CommandProgressIndicator;
using kiv::lorb::gui::MessageBoxSpec;
using kiv::lorb::gui::MessageDialog;
using kiv::lorb::gui::RecordingMessagePresenter;

class TestCommandProgressIndicator : public QObject {
  Q_OBJECT
  static constexpr int kDelay = 60; // hide delay used by the tests (500 in the program)
  std::unique_ptr<QWidget> window;
  // Owned by window as its Qt parent, so it is never deleted here and dangles once window is
  // reset.
  CommandProgressIndicator *panel = nullptr;
  std::shared_ptr<RecordingMessagePresenter> rec;

private slots:
  void initTestCase() { MessageDialog::createInstance(); }

  void init() {
    window = std::make_unique<QWidget>();
    panel = new CommandProgressIndicator(window.get());
    panel->setHideDelay(kDelay);
    // A child widget counts as visible only while its parent is shown. Showing the window also
    // shows the panel, hence the explicit hide after it, which lets tests see start() bring the
    // panel up.
    window->show();
    panel->hide();
    panel->resetCommandCount(); // restarts the delay at the test value, on the hidden panel
    rec = std::make_shared<RecordingMessagePresenter>();
    MessageDialog::setPresenter(rec);
    MessageDialog::setEnabled(true);
  }

  void cleanup() {
    window.reset();
    MessageDialog::setPresenter(nullptr);
  }

  void constructedState() {
    // Built without init(), so it shows the program's own default delay and not kDelay.
    CommandProgressIndicator p(nullptr);
    QCOMPARE(p.hideDelay(), 500);
    QCOMPARE(p.commandCountMax, 0);
    QCOMPARE(p.commandCountCurrent, 0);
    QCOMPARE(p.progressBarTotal->format(), QStringLiteral("0/0"));
    QCOMPARE(p.progressBarTotal->width(), 100);
    QCOMPARE(p.cancelPushButton->text(), QStringLiteral("Cancel"));
    QCOMPARE(p.progressBarCurrent->maximum(), 100);
  }

  void startShowsTitleAtZero() {
    QSignalSpy showed(panel, &CommandProgressIndicator::showed);
    // A value other than 0, so that the 0 checked below proves that start() resets the bar.
    panel->setProgressValue(50);
    panel->start(QVariant(QStringLiteral("Sending \"Piano\" to User 1")));
    QVERIFY(panel->isVisible());
    QCOMPARE(showed.size(), 1);
    // format() returns the raw pattern; QProgressBar replaces %p with the percentage only when it
    // makes the displayed text.
    QCOMPARE(panel->progressBarCurrent->format(),
             QStringLiteral("Sending \"Piano\" to User 1    (%p%)"));
    QCOMPARE(panel->progressBarCurrent->value(), 0);
    QVERIFY(panel->progressBarTotal->isVisible());
  }

  void countsAndHidesAfterDelay() {
    QSignalSpy hided(panel, &CommandProgressIndicator::hided);
    // -1 is no possible count, so a 0 at the end also proves that the slot ran.
    int maxAtHide = -1;
    connect(panel, &CommandProgressIndicator::hided, this,
            [&] { maxAtHide = panel->commandCountMax; });
    panel->incrementCommandCountMax();
    panel->incrementCommandCountMax();
    QCOMPARE(panel->progressBarTotal->format(), QStringLiteral("0/2"));
    QVERIFY(!panel->isVisible()); // registered, not started
    panel->start(QStringLiteral("one"));
    // One of three is 100 / 3 = 33.3, cut to 33.
    panel->setProgressValue(1, 3);
    QCOMPARE(panel->progressBarCurrent->value(), 33);
    panel->incrementCommandCountCurrent();
    QCOMPARE(panel->progressBarTotal->format(), QStringLiteral("1/2"));
    QCOMPARE(panel->progressBarTotal->value(), 1);
    QCOMPARE(panel->progressBarTotal->maximum(), 2);
    QVERIFY(!panel->isHidePending());
    panel->start(QStringLiteral("two"));
    QCOMPARE(panel->progressBarCurrent->value(), 0);
    panel->incrementCommandCountCurrent();
    QCOMPARE(panel->progressBarTotal->format(), QStringLiteral("2/2"));
    QVERIFY(panel->isHidePending());

    QElapsedTimer t;
    // The delay already began in the last increment, so this clock starts slightly late. The 10 ms
    // allowance covers that and timer coarseness: with a delay of 60, at least 50 must pass.
    t.start();
    QVERIFY(hided.wait(2000));
    QVERIFY(t.elapsed() >= kDelay - 10);
    QVERIFY(!panel->isVisible());
    QCOMPARE(hided.size(), 1);
    // The panel's own reset runs before the slots connected later.
    QCOMPARE(maxAtHide, 0);
    QCOMPARE(panel->commandCountCurrent, 0);
    QCOMPARE(panel->progressBarTotal->format(), QStringLiteral("0/0"));
  }

  void startCancelsPendingHide() {
    QSignalSpy hided(panel, &CommandProgressIndicator::hided);
    panel->start(QStringLiteral("a"));
    panel->setCommandCount(0, 0); // on a visible panel: hides after the delay ...
    QVERIFY(panel->isHidePending());
    panel->start(QStringLiteral("b")); // ... unless a start comes first
    QVERIFY(!panel->isHidePending());
    // Twice the delay, so a hide that was still pending would have fired by now.
    QTest::qWait(kDelay * 2);
    QVERIFY(panel->isVisible());
    QCOMPARE(hided.size(), 0);
    // Shows that a cancelled hide does not keep a later one from running.
    panel->setCommandCount(0, 0);
    QVERIFY(hided.wait(2000));
  }

  void registrationDuringDelayKeepsPanel() {
    QSignalSpy hided(panel, &CommandProgressIndicator::hided);
    panel->incrementCommandCountMax();
    panel->start(QStringLiteral("first"));
    panel->incrementCommandCountCurrent(); // 1/1: the delay starts
    QVERIFY(panel->isHidePending());
    // Registering is enough to stop the pending hide; the new command need not have started.
    panel->incrementCommandCountMax(); // a command queued meanwhile: 1/2
    QVERIFY(!panel->isHidePending());
    QTest::qWait(kDelay * 2);
    QCOMPARE(hided.size(), 0); // no "all done" while a command is queued
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->progressBarTotal->format(), QStringLiteral("1/2"));
    panel->start(QStringLiteral("second"));
    panel->incrementCommandCountCurrent();
    QCOMPARE(panel->progressBarTotal->format(), QStringLiteral("2/2"));
    QVERIFY(hided.wait(2000));
    QCOMPARE(hided.size(), 1);
  }

  void moreFinishedThanRegistered() {
    panel->start(QStringLiteral("x"));
    // The text keeps the true counts while the bar stands at its maximum. QProgressBar ignores a
    // value beyond its range, so a plain setValue(5) against a maximum of 3 would leave the old
    // value.
    panel->setCommandCount(5, 3);
    QCOMPARE(panel->progressBarTotal->format(), QStringLiteral("5/3"));
    QCOMPARE(panel->progressBarTotal->value(), panel->progressBarTotal->maximum());
    QVERIFY(panel->isHidePending());
  }

  void progressValue_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    // A maximum of 0 must give 0 and not a division by zero.
    QTest::newRow("5 of 0") << 5 << 0 << 0;
    QTest::newRow("-1 of 10") << -1 << 10 << 0;
    QTest::newRow("10 of 10") << 10 << 10 << 100;
    QTest::newRow("12 of 10") << 12 << 10 << 100;
    // 200 / 3 is 66.7, which is cut and not rounded to 67.
    QTest::newRow("2 of 3") << 2 << 3 << 66;
    QTest::newRow("1 of 3") << 1 << 3 << 33;
    QTest::newRow("0 of 5") << 0 << 5 << 0;
    // 2000000000 * 100 does not fit in 32 bits, so the percentage needs wider arithmetic; the
    // exact result is 95.2.
    QTest::newRow("large") << 2000000000 << 2100000000 << 95;
  }

  void progressValue() {
    QFETCH(int, current);
    QFETCH(int, max);
    QFETCH(int, value);
    // No row expects 50, so a call that left the bar untouched would fail in every row.
    panel->setProgressValue(50);
    panel->setProgressValue(current, max);
    QCOMPARE(panel->progressBarCurrent->value(), value);
  }

  void progressValueClamped() {
    panel->setProgressValue(150);
    QCOMPARE(panel->progressBarCurrent->value(), 100);
    panel->setProgressValue(-5);
    QCOMPARE(panel->progressBarCurrent->value(), 0);
  }

  void cancelButtonAndTotalBar() {
    // start() enables the button again, whereas startWithoutTotalProgress() below leaves it
    // disabled.
    panel->disableCancel();
    panel->start(QStringLiteral("a"));
    QVERIFY(panel->cancelPushButton->isEnabled());
    panel->disableCancel();
    panel->startWithoutTotalProgress(QVariant(QStringLiteral("b")));
    QVERIFY(!panel->cancelPushButton->isEnabled());
    QVERIFY(!panel->progressBarTotal->isVisible());
    QCOMPARE(panel->progressBarCurrent->format(), QStringLiteral("b    (%p%)"));
    panel->showTotalProgress();
    QVERIFY(panel->progressBarTotal->isVisible());
  }

  void hideWithDelayRestartsWithLastInterval() {
    QSignalSpy hided(panel, &CommandProgressIndicator::hided);
    panel->setHideDelay(kDelay);
    panel->start(QStringLiteral("a"));
    // Called by name, so both forms, with and without the argument, must be known to the
    // meta-object; invokeMethod returns false otherwise. The hide can arrive within 3000 ms only
    // if the second call replaces the 5000 ms wait.
    QVERIFY(QMetaObject::invokeMethod(panel, "hideWithDelay", Q_ARG(int, 5000)));
    QVERIFY(QMetaObject::invokeMethod(panel, "hideWithDelay"));
    QElapsedTimer t;
    t.start();
    QVERIFY(hided.wait(3000));
    QVERIFY(t.elapsed() < 3000);
  }

  void cancel_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("yes") << QMessageBox::Yes
                         << QStringList{"suspend 1", "cancel", "suspend 0"};
    // Refusing still ends the suspension, so each "suspend 1" is paired with a "suspend 0".
    QTest::newRow("no") << QMessageBox::No << QStringList{"suspend 1", "suspend 0"};
  }

  void cancel() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QStringList, events);
    QStringList seen;
    connect(panel, &CommandProgressIndicator::suspendChangeRequested, this,
            [&](bool on) { seen << QStringLiteral("suspend %1").arg(on); });
    connect(panel, &CommandProgressIndicator::cancelRequested, this,
            [&] { seen << QStringLiteral("cancel"); });
    panel->start(QStringLiteral("a"));
    // The answer must be set before the click, because the question is asked and answered inside
    // click().
    rec->answers = {answer};
    panel->cancelPushButton->click();
    QCOMPARE(seen, events);
    QCOMPARE(rec->shown.size(), 1);
    QCOMPARE(rec->shown.first().text, QStringLiteral("Cancel?"));
    QCOMPARE(rec->shown.first().defaultButton, QMessageBox::No);
  }

  void cancelQuestionClosedWhenPanelHides() {
    QStringList seen;
    connect(panel, &CommandProgressIndicator::suspendChangeRequested, this,
            [&](bool on) { seen << QStringLiteral("suspend %1").arg(on); });
    connect(panel, &CommandProgressIndicator::cancelRequested, this,
            [&] { seen << QStringLiteral("cancel"); });
    panel->start(QStringLiteral("a"));
    // Runs while the question is open. Although it returns Yes, no cancel may follow once the
    // panel is hidden, but the suspension must still be lifted.
    rec->handler = [&](const MessageBoxSpec &) {
      panel->hide(); // the last command ended while the question is open
      return QMessageBox::Yes;
    };
    panel->requestCancel();
    // The outer parentheses keep the macro from splitting the list at its comma.
    QCOMPARE(seen, (QStringList{"suspend 1", "suspend 0"}));
  }

  void cancelWhileMessagesOff() {
    QSignalSpy cancel(panel, &CommandProgressIndicator::cancelRequested);
    // With messages off the question is not shown and counts as not confirmed, even with a Yes
    // waiting. Only the call without confirmation cancels. The next init() turns messages on
    // again.
    MessageDialog::setEnabled(false);
    rec->answers = {QMessageBox::Yes};
    panel->requestCancel();
    QCOMPARE(cancel.size(), 0);
    QCOMPARE(rec->shown.size(), 0);
    panel->requestCancelWithoutConfirm();
    QCOMPARE(cancel.size(), 1);
  }

  void languageChangeReappliesTexts() {
    panel->setCommandCount(1, 4);
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers before it returns, so the event can live on the stack. The fixed texts
    // then replace the live "1/4" set above.
    QCoreApplication::sendEvent(panel, &change);
    QCOMPARE(panel->progressBarTotal->format(), QStringLiteral("2/10"));
    QCOMPARE(panel->cancelPushButton->text(), QStringLiteral("Cancel"));
    QCOMPARE(panel->windowTitle(), QStringLiteral("Form"));
  }
};

// The moc output is included after this line because the Q_OBJECT class is defined in a source
// file and not in a header.
VQ_TEST_MAIN(TestCommandProgressIndicator)
#include "tst_commandprogressindicator.moc"

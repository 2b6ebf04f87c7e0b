// The replace confirmation checker: asked on a worker thread, answered on
// the GUI thread through the message service's scripted presenter, with
// keep-alives while it waits and memory of "to all" answers.

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

#include "lb/source/comm/bulksendcommandresult.h"
#include "lb/source/comm/datareplaceuserconfirmchecker.h"
#include "lb/source/comm/genericchecker.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "tests/support/testmain.h"

using namespace kiv::lorb;
using Answer = QMessageBox::StandardButton;

namespace {

QVariant target(int category, int number) {
  comm::BulkSendCommandResult r;
  r.category = category;
  r.memType = 1;
  r.number = number;
  return QVariant::fromValue(r);
}

} // namespace

class TestReplaceChecker : public QObject {
  Q_OBJECT

private:
  std::shared_ptr<gui::RecordingMessagePresenter> m_presenter;
  QList<Answer> m_script;
  int m_holdMs = 0;

  // Runs check() on another thread, as the communication thread does, while
  // this thread serves the question.
  bool runCheck(gui::DataReplaceUserConfirmChecker &checker, const QVariant &value) {
    std::atomic<bool> done{false};
    bool result = false;
    std::thread worker([&] {
      result = checker.check(value);
      done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    QCoreApplication::processEvents();
    return result;
  }

private slots:
  void initTestCase() {
    gui::MessageDialog::createInstance();
    gui::MessageDialog::setEnabled(true);
    gui::MessageDialog::setReplacePollInterval(10);
    m_presenter = std::make_shared<gui::RecordingMessagePresenter>();
    m_presenter->handler = [this](const gui::MessageBoxSpec &) {
      if (m_holdMs > 0)
        QTest::qWait(m_holdMs);
      return m_script.isEmpty() ? QMessageBox::No : m_script.takeFirst();
    };
    gui::MessageDialog::setPresenter(m_presenter);
  }

  void cleanupTestCase() { gui::MessageDialog::setPresenter(nullptr); }

  void init() {
    m_presenter->shown.clear();
    m_script.clear();
    m_holdMs = 0;
  }

  // Yes and No decide one target each; the next target asks again.
  void yesAndNoAskEveryTime() {
    gui::DataReplaceUserConfirmChecker checker;
    m_script = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes};
    QVERIFY(runCheck(checker, target(35, 1)));
    QVERIFY(!runCheck(checker, target(35, 2)));
    QVERIFY(runCheck(checker, target(35, 3)));
    QCOMPARE(m_presenter->shown.size(), 3);
    QCOMPARE(checker.lastSelected(), int(QMessageBox::Yes));
  }

  // "To all" answers decide later targets without a question until cleared.
  void toAllIsRemembered_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("expected");
    QTest::newRow("Yes to All") << int(QMessageBox::YesToAll) << true;
    QTest::newRow("No to All") << int(QMessageBox::NoToAll) << false;
  }
  void toAllIsRemembered() {
    QFETCH(int, answer);
    QFETCH(bool, expected);
    gui::DataReplaceUserConfirmChecker checker;
    m_script = {Answer(answer)};
    QCOMPARE(runCheck(checker, target(35, 1)), expected);
    QCOMPARE(runCheck(checker, target(35, 2)), expected);
    QCOMPARE(runCheck(checker, target(36, 0)), expected);
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(checker.lastSelected(), answer);

    // The progress panel hides after the batch: the next batch asks again.
    checker.clearLastSelected();
    QCOMPARE(checker.lastSelected(), 0);
    m_script = {QMessageBox::No};
    QVERIFY(!runCheck(checker, target(35, 1)));
    QCOMPARE(m_presenter->shown.size(), 2);
  }

  void otherValueRefusesSilently() {
    gui::DataReplaceUserConfirmChecker checker;
    m_script = {QMessageBox::Yes};
    QVERIFY(runCheck(checker, target(35, 1)));
    QVERIFY(!runCheck(checker, QVariant(42)));
    QVERIFY(!runCheck(checker, QVariant()));
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(checker.lastSelected(), int(QMessageBox::Yes));
  }

  // The question as the user sees it, and keep-alives while it is open.
  void questionAndKeepAlives() {
    gui::DataReplaceUserConfirmChecker checker;
    QSignalSpy keepAlive(&checker, &etc::GenericChecker::waitRequired);
    m_holdMs = 120;
    m_script = {QMessageBox::Yes};
    QVERIFY(runCheck(checker, target(35, 4)));
    QCOMPARE(m_presenter->shown.size(), 1);
    const gui::MessageBoxSpec spec = m_presenter->shown.first();
    comm::BulkSendCommandResult r;
    r.category = 35;
    r.number = 4;
    const QString name = gui::DataReplaceUserConfirmChecker::targetName(r);
    QVERIFY(name.startsWith(data::PhraseDataCategory::instance()->displayName() + " Area "));
    QCOMPARE(spec.text, "Replace " + name + ",\nSure?");
    QCOMPARE(spec.title, QStringLiteral("Confirmation"));
    QCOMPARE(spec.buttons, QList<Answer>({QMessageBox::Yes, QMessageBox::YesToAll,
                                          QMessageBox::No, QMessageBox::NoToAll}));
    QCOMPARE(spec.defaultButton, QMessageBox::No);
    QVERIFY2(keepAlive.count() >= 3, qPrintable(QString::number(keepAlive.count())));

    // No relay is left once the question is over.
    const int before = keepAlive.count();
    emit gui::MessageDialog::instance()->waitRequired();
    QCoreApplication::processEvents();
    QCOMPARE(keepAlive.count(), before);
  }

  void alwaysYes() {
    etc::AlwaysYesChecker checker;
    QSignalSpy keepAlive(&checker, &etc::GenericChecker::waitRequired);
    QVERIFY(checker.check(target(35, 1)));
    QVERIFY(checker.check(QVariant()));
    QCOMPARE(keepAlive.count(), 0);
    QCOMPARE(m_presenter->shown.size(), 0);
  }
};

VQ_TEST_MAIN(TestReplaceChecker)
#include "tst_replacechecker.moc"

// The progress window with its messenger, and the editor error log.

#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "ted/data/container/heavyprocessmessenger.h"
#include "ted/gui/framework/editorerrorlog.h"
#include "ted/gui/framework/progressbarform.h"
#include "tests/support/testmain.h"

#include "ui_errorlogform.h"
#include "ui_progressbarform.h"

#include <QClipboard>
#include <QPointer>
#include <QSignalSpy>

using kiv::lorb::gui::MessageDialog;
using kiv::lorb::gui::RecordingMessagePresenter;
using kiv::ted::data::HeavyProcessMessenger;
using kiv::ted::gui::ErrorLogForm;
using kiv::ted::gui::ProgressBarForm;

// Drives the progress form, its messenger and the editor error log through their signals and
// buttons, and reads the results back from the widgets. A recording presenter takes the place of
// the real message dialogs for the length of each test, so a question is answered from a prepared
// list and can be examined afterwards. The form and the messenger meet in connectMessenger:
// progress goes from the messenger to the form, a confirmed cancel from the form to the messenger.
class TestProgressForm : public QObject {
  Q_OBJECT
  std::shared_ptr<RecordingMessagePresenter> m_presenter;
  // Held from init to cleanup, which hands it back so that no test leaves its recorder installed.
  std::shared_ptr<kiv::lorb::gui::MessagePresenter> m_previous;

private slots:
  void init() {
    m_presenter = std::make_shared<RecordingMessagePresenter>();
    m_previous = MessageDialog::setPresenter(m_presenter);
  }
  void cleanup() { MessageDialog::setPresenter(m_previous); }

  void formAndFirstValue() {
    ProgressBarForm form;
    QCOMPARE(form.objectName(), QStringLiteral("ProgressBarForm"));
    QCOMPARE(form.size(), QSize(400, 85));
    // A new form starts at 24, not 0, so the "0" row of the fractions test passes only if the
    // signal really reached the form.
    QCOMPARE(form.progress(), 24);
    QCOMPARE(form.subject(), QStringLiteral("Progress"));
    QCOMPARE(form.form()->cancel->text(), QStringLiteral("Cancel"));
  }

  void fractionsAreTruncated_data() {
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("shown");
    // Tells truncation from rounding: 0.999 is 99.9 percent, shown as 99, where rounding would
    // give 100.
    QTest::newRow("0.999") << 0.999 << 99;
    QTest::newRow("0.5") << 0.5 << 50;
    QTest::newRow("1.0") << 1.0 << 100;
    QTest::newRow("0") << 0.0 << 0;
  }
  void fractionsAreTruncated() {
    QFETCH(double, fraction);
    QFETCH(int, shown);
    ProgressBarForm form;
    HeavyProcessMessenger messenger;
    form.connectMessenger(&messenger);
    emit messenger.progressSignal(fraction);
    QCOMPARE(form.progress(), shown);
  }

  void cancelAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("cancels");
    QTest::newRow("no") << int(QMessageBox::No) << 0;
    QTest::newRow("yes") << int(QMessageBox::Yes) << 1;
  }
  void cancelAsksFirst() {
    QFETCH(int, answer);
    QFETCH(int, cancels);
    ProgressBarForm form;
    HeavyProcessMessenger messenger;
    form.connectMessenger(&messenger);
    form.show();
    QSignalSpy relayed(&messenger, &HeavyProcessMessenger::cancelSignal);
    // Queued before the click, because the question is asked and answered while the click is
    // handled.
    m_presenter->answers << QMessageBox::StandardButton(answer);
    QTest::mouseClick(form.form()->cancel, Qt::LeftButton);
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown.first().text, QStringLiteral("Cancel ?"));
    QCOMPARE(m_presenter->shown.first().title, QStringLiteral("Question"));
    QCOMPARE(m_presenter->shown.first().defaultButton, QMessageBox::No);
    // "No" relays nothing and leaves the form open; "Yes" relays one cancelSignal and hides it.
    QCOMPARE(relayed.count(), cancels);
    QCOMPARE(form.isVisible(), cancels == 0);
    QVERIFY(!messenger.cancelled); // the relay does not set the flag
    messenger.cancel();
    QVERIFY(messenger.cancelled);
  }

  void deleteOnClose() {
    // A QPointer turns null once its object is deleted, which is how both halves tell a closed
    // form from a deleted one.
    QPointer<ProgressBarForm> kept = new ProgressBarForm;
    kept->show();
    kept->close();
    // Carries out any pending deleteLater now; without it the form could still be alive merely
    // because its deletion was waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(kept);
    QVERIFY(!kept->isVisible());
    QPointer<ProgressBarForm> gone = new ProgressBarForm;
    gone->setAutoDeleteOnClose(true);
    gone->show();
    gone->close();
    QTRY_VERIFY(!gone);
    // Closing did not delete this one, so the test has to.
    delete kept;
  }

  void errorRecordsGoToTheDebugOutput_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("line");
    QTest::newRow("empty subject") << "" << "Bulk Receive Error"
                                   << "(QPair(\"\",\"Bulk Receive Error\"))";
    // The expected line is escaped as QDebug prints strings: the quote appears as \" and the line
    // break as a backslash and an n, keeping the record on one line.
    QTest::newRow("quote and line break")
        << "Tone 1|X|0" << "Failed to Set Value: a\"b\nc"
        << "(QPair(\"Tone 1|X|0\",\"Failed to Set Value: a\\\"b\\nc\"))";
  }
  void errorRecordsGoToTheDebugOutput() {
    QFETCH(QString, subject);
    QFETCH(QString, detail);
    QFETCH(QString, line);
    // Must come before the logging call; the test fails if this exact message never arrives.
    QTest::ignoreMessage(QtDebugMsg, line.toUtf8().constData());
    kiv::ted::gui::logEditorError(subject, detail);
    kiv::ted::gui::editorErrorHook();
    QVERIFY(m_presenter->shown.isEmpty());
  }

  void errorLogWindow() {
    ErrorLogForm *log = ErrorLogForm::instance();
    QVERIFY(log);
    QCOMPARE(ErrorLogForm::instance(), log);
    QCOMPARE(log->windowTitle(), QStringLiteral("Error Log"));
    QTreeWidget *list = log->form()->log;
    QTest::mouseClick(log->form()->clearButton, Qt::LeftButton); // empty: nothing
    for (const char *row : {"a", "b", "c"})
      list->addTopLevelItem(new QTreeWidgetItem({QString(row), QString(row).toUpper()}));
    // Rows exist but none is selected, so the copy leaves the clipboard text empty.
    QTest::mouseClick(log->form()->copyButton, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QString());
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    QTest::mouseClick(log->form()->copyButton, Qt::LeftButton);
    // Selected rows only, so "b" is left out; columns are joined by a tab and every row, the last
    // too, ends in a line break.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a\tA\nc\tC\n"));
    QTest::mouseClick(log->form()->clearButton, Qt::LeftButton);
    QCOMPARE(list->topLevelItemCount(), 0);
  }
};

VQ_TEST_MAIN(TestProgressForm)
#include "tst_progressform.moc"

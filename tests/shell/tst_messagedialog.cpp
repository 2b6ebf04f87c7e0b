/*
 * Checks which box a message code, error code or question leads to, and which answer comes back,
 * mostly against a presenter that records box specs instead of opening windows. Message requests
 * are queued, so a test asks first, lets the event loop run through deliver() or waitFor(), and
 * then reads what was recorded. Replace questions are also asked from a second thread, which
 * blocks until the GUI thread has answered. The on/off switch and the presenter are state shared
 * by the whole program, so they are set again around each test. Two tests open real Qt boxes,
 * which timers set beforehand close.
 */
#include "tests/support/testmain.h"

#include "lb/source/gui/messagedialog.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QElapsedTimer>
#include <QRect>
#include <QThread>
#include <atomic>
#include <memory>

using kiv::lorb::gui::MessageBoxSpec;
using kiv::lorb::gui::MessageDialog;
using kiv::lorb::gui::QtMessagePresenter;
using kiv::lorb::gui::RecordingMessagePresenter;
using Button = QMessageBox::StandardButton;
using ButtonList = QList<QMessageBox::StandardButton>;

Q_DECLARE_METATYPE(ButtonList)

namespace {

// Stands in for a receiver or a closing signal's sender.
class Relay : public QObject {
  Q_OBJECT
signals:
  // Has the same signature as the dialog's own signal, so relayWaitRequired() can connect signal
  // to signal and this one is emitted in turn.
  void waitRequired();
  // Handed over as the string SIGNAL(closeIt()), so a changed name or signature shows up only at
  // run time, not when compiling.
  void closeIt();
};

// Runs a replace question on a thread of its own.
class ReplaceAsker : public QThread {
public:
  explicit ReplaceAsker(QString name) : m_name(std::move(name)) {}
  // Written on the asking thread and read on the GUI thread. The start value -1 is no button, so a
  // question that never returned cannot pass for an answer.
  std::atomic<int> answer{-1};

protected:
  // Blocks until the question is answered, so once isFinished() is true the answer has been
  // stored.
  void run() override { answer = int(MessageDialog::confirmReplace(m_name)); }

private:
  QString m_name;
};

// Handles the events pending on the GUI thread. Queued requests open no box until this or another
// event loop runs.
void deliver() { QCoreApplication::processEvents(); }

// What a box's own event loop does while it is open: it delivers the
// requests queued meanwhile.  (A real box posts events of its own as it
// shows, which wakes the dispatcher for the events already queued; the
// event posted to `poster` does the same here.)
void runOpenBoxLoop(QObject *poster) {
  // The event queue takes ownership of a posted event and deletes it, so it has to come from the
  // heap.
  QCoreApplication::postEvent(poster, new QEvent(QEvent::User));
  QEventLoop loop;
  // Ends the nested loop after 20 ms; requests queued before that are delivered while the outer
  // box still counts as open.
  QTimer::singleShot(20, &loop, &QEventLoop::quit);
  loop.exec();
}

// Polls until the condition holds or more than `ms` milliseconds have passed. The condition is
// tested before the first wait, so one that already holds returns true at once.
bool waitFor(const std::function<bool()> &condition, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > ms)
      return false;
    // Unlike a sleep, qWait() handles events, so a question from another thread can be delivered
    // and answered while the GUI thread waits here.
    QTest::qWait(5);
  }
  return true;
}

} // namespace

// The presenter in `rec` is shared with MessageDialog: the dialog records into it, and the test
// scripts its replies through `answers` or `handler` and reads `shown` and `maxOpen` afterwards.
class TestMessageDialog : public QObject {
  Q_OBJECT
  std::shared_ptr<RecordingMessagePresenter> rec;

  // A failing QCOMPARE returns only from this helper. The failure is recorded, but the calling
  // test runs on, so callers make sure first that a box exists.
  void verifyErrorBox(const MessageBoxSpec &s, const QString &text) {
    QCOMPARE(s.title, QStringLiteral("Error"));
    QCOMPARE(s.icon, QMessageBox::Warning);
    QCOMPARE(s.text, text);
    QCOMPARE(s.buttons, ButtonList{QMessageBox::Ok});
    QCOMPARE(s.questionSound, false);
  }

private slots:
  // Runs once, before the first init(). The checks need that order, because init() switches
  // messages on and the initial off state could no longer be seen.
  void initTestCase() {
    // Nothing can be shown before the entry point switches messages on.
    QVERIFY(!MessageDialog::isEnabled());
    MessageDialog::createInstance();
    QVERIFY(!MessageDialog::isEnabled());
    // Some tests wait for two or three waitRequired emissions in a row; a short interval keeps
    // them quick.
    MessageDialog::setReplacePollInterval(10);
  }

  // Qt Test runs this before each test function and each data row, so a test may leave messages
  // switched off or a handler set without affecting the next one.
  void init() {
    rec = std::make_shared<RecordingMessagePresenter>();
    MessageDialog::setPresenter(rec);
    MessageDialog::setEnabled(true);
  }

  void cleanup() {
    // Leftover requests have to go to this test's recorder. Delivered after the next line, they
    // would open a real box.
    deliver();
    MessageDialog::setPresenter(nullptr);
  }

  // Codes 2, 3, 4, 7, 8 and 10 put the detail on a second line; 1, 5, 6, 9 and 11 ignore it. A
  // null `text` in a row without a box is not compared.
  void message_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QVariant>("detail");
    QTest::addColumn<bool>("boxShown");
    QTest::addColumn<QString>("text");

    const QVariant d(QStringLiteral("a/b.QTN"));
    QTest::newRow("0 nothing") << 0 << d << false << QString();
    QTest::newRow("1 ignores detail") << 1 << d << true << "Communication Error";
    QTest::newRow("2 with detail") << 2 << d << true << "File Read Error\na/b.QTN";
    // An empty or missing detail also leaves out the line break, so the text does not end in an
    // empty line.
    QTest::newRow("2 empty detail") << 2 << QVariant(QString()) << true << "File Read Error";
    QTest::newRow("2 no detail") << 2 << QVariant() << true << "File Read Error";
    QTest::newRow("3 with detail") << 3 << d << true << "File Write Error\na/b.QTN";
    QTest::newRow("4 integer detail") << 4 << QVariant(42) << true << "File Format Error\n42";
    // A QRect has no conversion to a string, so the box looks the same as without a detail.
    QTest::newRow("4 inconvertible detail") << 4 << QVariant(QRect(1, 2, 3, 4)) << true
                                            << "File Format Error";
    QTest::newRow("5 ignores detail") << 5 << d << true << "Already Running";
    QTest::newRow("6 ignores detail") << 6 << d << true << "Memory Full";
    QTest::newRow("7 with detail") << 7 << d << true << "Model Name Mismatch\na/b.QTN";
    QTest::newRow("8 with detail") << 8 << d << true << "File Too Large\na/b.QTN";
    QTest::newRow("9 ignores detail") << 9 << d << true << "Piano Data is Different";
    QTest::newRow("10 with detail") << 10 << d << true << "Phrase Convert Error\na/b.QTN";
    QTest::newRow("11 ignores detail") << 11 << d << true << "Bulk Dump is Disabled";
    // Codes without a text, here 12 and -1, still open a box, an empty one. Only code 0 means that
    // there is nothing to show.
    QTest::newRow("12 empty box") << 12 << d << true << QString();
    QTest::newRow("-1 empty box") << -1 << d << true << QString();
    QTest::newRow("markup kept as text") << 2 << QVariant(QStringLiteral("<b>Tone</b>")) << true
                                         << "File Read Error\n<b>Tone</b>";
  }

  // Sends the same code along both paths: request(), which only queues, and show(), which opens
  // the box before it returns.
  void message() {
    QFETCH(int, code);
    QFETCH(QVariant, detail);
    QFETCH(bool, boxShown);
    QFETCH(QString, text);

    MessageDialog::request(code, detail);
    QVERIFY(rec->shown.isEmpty()); // shown later, by the event loop
    deliver();
    QCOMPARE(rec->shown.size(), boxShown ? 1 : 0);
    if (boxShown)
      verifyErrorBox(rec->shown.first(), text);

    // A direct call of the slot shows at once.
    rec->shown.clear();
    MessageDialog::instance()->show(code, detail);
    QCOMPARE(rec->shown.size(), boxShown ? 1 : 0);
  }

  void requestFromOtherThread() {
    // The request must return without waiting for the box, since the GUI thread sits in wait()
    // below and handles no events until the thread has ended.
    QThread *t = QThread::create([] { MessageDialog::request(3, QStringLiteral("x.QDR")); });
    t->start();
    QVERIFY(t->wait(2000));
    delete t;
    deliver();
    QCOMPARE(rec->shown.size(), 1);
    QCOMPARE(rec->shown.first().text, QStringLiteral("File Write Error\nx.QDR"));
  }

  // Command errors have a numbering of their own, apart from the message codes: memory full is 2
  // here but 6 as a message code.
  void commandError_data() {
    QTest::addColumn<int>("commandError");
    QTest::addColumn<QString>("text"); // null: nothing shown

    QTest::newRow("0 none") << 0 << QString();
    QTest::newRow("1 communication") << 1 << "Communication Error";
    QTest::newRow("2 memory full") << 2 << "Memory Full";
    QTest::newRow("3 format, detail") << 3 << "File Format Error\nDETAIL";
    QTest::newRow("4 block rejected") << 4 << "Communication Error";
    QTest::newRow("5 canceled") << 5 << QString();
    QTest::newRow("6 read, detail") << 6 << "File Read Error\nDETAIL";
    // DETAIL is passed for every row, yet a write error drops it, while the read error in the row
    // above keeps it.
    QTest::newRow("7 write, text alone") << 7 << "File Write Error";
    QTest::newRow("8 bulk parameters") << 8 << "Piano Data is Different";
    QTest::newRow("9 phrase, detail") << 9 << "Phrase Convert Error\nDETAIL";
    QTest::newRow("10 phrase too large, detail") << 10 << "File Too Large\nDETAIL";
    // Command error 11 is what commandErrorForFileError() gives for file errors 4, 5 and unknown
    // ones. It shows no box of its own.
    QTest::newRow("11 file copy") << 11 << QString();
    QTest::newRow("12 bulk disabled") << 12 << "Bulk Dump is Disabled";
    QTest::newRow("13 unknown") << 13 << QString();
    QTest::newRow("-1 unknown") << -1 << QString();
  }

  void commandError() {
    QFETCH(int, commandError);
    QFETCH(QString, text);
    MessageDialog::showCommandError(commandError, QVariant(QStringLiteral("DETAIL")));
    deliver();
    // The test is for null, not empty: a null text stands for no box at all, while the literals in
    // the table give non-null strings.
    if (text.isNull()) {
      QCOMPARE(rec->shown.size(), 0);
    } else {
      QCOMPARE(rec->shown.size(), 1);
      verifyErrorBox(rec->shown.first(), text);
    }
  }

  // Ties three numberings together. File error 1, for example, is message code 2 and command error
  // 6, and both of those lead to "File Read Error".
  void fileError_data() {
    QTest::addColumn<int>("fileError");
    QTest::addColumn<int>("messageCode");
    QTest::addColumn<int>("commandError");
    QTest::addColumn<QString>("text");

    QTest::newRow("0 ok") << 0 << 0 << 0 << QString();
    QTest::newRow("1 read") << 1 << 2 << 6 << "File Read Error\nf.QPK";
    QTest::newRow("2 write") << 2 << 3 << 7 << "File Write Error\nf.QPK";
    QTest::newRow("3 format") << 3 << 4 << 3 << "File Format Error\nf.QPK";
    // File errors 4 and 5 have a message of their own but no command error of their own, so both
    // share the command error 11.
    QTest::newRow("4 model") << 4 << 7 << 11 << "Model Name Mismatch\nf.QPK";
    QTest::newRow("5 too large") << 5 << 8 << 11 << "File Too Large\nf.QPK";
    // An unknown file error maps to message code 0, so no box opens, yet it still counts as a
    // command error and not as 0.
    QTest::newRow("6 unknown") << 6 << 0 << 11 << QString();
    QTest::newRow("-1 unknown") << -1 << 0 << 11 << QString();
  }

  void fileError() {
    QFETCH(int, fileError);
    QFETCH(int, messageCode);
    QFETCH(int, commandError);
    QFETCH(QString, text);
    QCOMPARE(kiv::lorb::gui::messageCodeForFileError(fileError), messageCode);
    QCOMPARE(kiv::lorb::gui::commandErrorForFileError(fileError), commandError);
    MessageDialog::showFileError(fileError, QVariant(QStringLiteral("f.QPK")));
    deliver();
    if (text.isNull()) {
      QCOMPARE(rec->shown.size(), 0);
    } else {
      QCOMPARE(rec->shown.size(), 1);
      verifyErrorBox(rec->shown.first(), text);
    }
  }

  void offSwitchCountsAtDelivery() {
    MessageDialog::request(2, QStringLiteral("a"));
    MessageDialog::setEnabled(false);
    deliver();
    QCOMPARE(rec->shown.size(), 0); // dropped, not kept

    // The reverse case: asked while off but delivered while on, so the box opens. The count of 1
    // also shows that request "a" did not come back.
    MessageDialog::request(3, QStringLiteral("b"));
    MessageDialog::setEnabled(true);
    deliver();
    QCOMPARE(rec->shown.size(), 1);
    QCOMPARE(rec->shown.first().text, QStringLiteral("File Write Error\nb"));

    MessageDialog::setEnabled(false);
    MessageDialog::showCommunicationError();
    // A direct call does not pass through the event queue, so show() has to respect the switch by
    // itself.
    MessageDialog::instance()->show(5);
    QCOMPARE(rec->shown.size(), 1);
  }

  // The first request opens a box whose handler runs a nested loop. In it the second request for
  // code 1 opens nothing, while code 2 opens on top, which makes two boxes in all, both open at
  // once.
  void oneCommunicationErrorAtATime() {
    int commBoxes = 0;
    rec->handler = [&](const MessageBoxSpec &s) {
      // The text is compared first, so only communication boxes are counted, and only the first of
      // them runs the nested loop.
      if (s.text == QLatin1String("Communication Error") && ++commBoxes == 1)
        runOpenBoxLoop(this);
      return QMessageBox::Ok;
    };
    MessageDialog::request(1);
    MessageDialog::request(1);
    MessageDialog::request(2, QStringLiteral("on top"));
    deliver();
    QCOMPARE(rec->shown.size(), 2);
    QCOMPARE(rec->shown.at(0).text, QStringLiteral("Communication Error"));
    QCOMPARE(rec->shown.at(1).text, QStringLiteral("File Read Error\non top"));
    QCOMPARE(rec->maxOpen, 2); // the second box opened on top of the first

    // The block lasts only as long as the box is open; after it has closed, a new communication
    // error is shown again.
    MessageDialog::showCommunicationErrorMessage();
    deliver();
    QCOMPARE(rec->shown.size(), 3);
    QCOMPARE(rec->shown.at(2).text, QStringLiteral("Communication Error"));
  }

  // Keyboard transfers told lost are named in the "Communication Error"
  // box, one a line: all told before it opens in one box (also when it was
  // asked for without them), those told while it is open in a box of their
  // own after it (never on top of it), none twice and none in a later box.  Switched off at delivery, they go with
  // the message.
  void lostTransfersAreNamedInTheBox() {
    // No request(1) is needed: telling lost transfers asks for the box itself. Two calls before
    // delivery share one box, with the lines in the order of the calls.
    MessageDialog::tellLostTransfers({QStringLiteral("Sending \"Song1.QPH\" to Phrase 001")});
    MessageDialog::tellLostTransfers({QStringLiteral("Receiving from Phrase Area 003")});
    deliver();
    QCOMPARE(rec->shown.size(), 1);
    verifyErrorBox(rec->shown.at(0), QStringLiteral("Communication Error\n"
                                                    "Sending \"Song1.QPH\" to Phrase 001\n"
                                                    "Receiving from Phrase Area 003"));
    // The names were used up by the box before, so this one carries the bare text.
    MessageDialog::request(1);
    deliver();
    QCOMPARE(rec->shown.size(), 2);
    QCOMPARE(rec->shown.at(1).text, QStringLiteral("Communication Error"));

    // A box asked for plainly that opens first names them; none follows.
    rec->shown.clear();
    // The plain request is first in the queue, but the text is put together when the box opens, so
    // it picks up a transfer told after it was asked for.
    MessageDialog::request(1);
    MessageDialog::tellLostTransfers({QStringLiteral("Deleting Phrase Area 005")});
    deliver();
    QCOMPARE(rec->shown.size(), 1);
    QCOMPARE(rec->shown.at(0).text, QStringLiteral("Communication Error\nDeleting Phrase Area 005"));

    rec->shown.clear();
    rec->handler = [&](const MessageBoxSpec &) {
      // True only for the first box, so the second one does not tell a transfer again and start
      // another round.
      if (rec->shown.size() == 1) {
        MessageDialog::tellLostTransfers({QStringLiteral("Sending \"B.QPH\" to Phrase 002")});
        MessageDialog::request(1);
        // Both the told transfer and the plain request come due in here while the first box is
        // open. Neither may open on top, and together they lead to one box afterwards, hence two
        // boxes but a maxOpen of 1.
        runOpenBoxLoop(this);
      }
      return QMessageBox::Ok;
    };
    MessageDialog::request(1);
    deliver();
    QCOMPARE(rec->shown.size(), 2);
    QCOMPARE(rec->shown.at(0).text, QStringLiteral("Communication Error"));
    QCOMPARE(rec->shown.at(1).text,
             QStringLiteral("Communication Error\nSending \"B.QPH\" to Phrase 002"));
    QCOMPARE(rec->maxOpen, 1);
    // Otherwise the next box would again find one entry in `shown` and tell B.QPH once more.
    rec->handler = {};

    rec->shown.clear();
    MessageDialog::tellLostTransfers({QStringLiteral("Sending \"C.QPH\" to Phrase 004")});
    MessageDialog::setEnabled(false);
    // The message is dropped here together with its transfer, so the plain box asked for below
    // must not name C.QPH.
    deliver();
    MessageDialog::setEnabled(true);
    MessageDialog::request(1);
    deliver();
    QCOMPARE(rec->shown.size(), 1);
    QCOMPARE(rec->shown.at(0).text, QStringLiteral("Communication Error"));
  }

  // `op` is a key that question() turns into the matching call, so a new row also needs a branch
  // there.
  void question_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("saveChanges"); // Yes/No/Cancel, else Yes/No

    QTest::newRow("confirm") << "confirm" << "Delete it?" << false;
    // The angle brackets in the name must arrive unchanged in the text, neither escaped nor
    // stripped.
    QTest::newRow("sendPackage") << "sendPackage" << "Send Package \"My <Pack>\",\nSure?" << false;
    QTest::newRow("restore") << "restore" << "Restore from \"My <Pack>\",\nSure?" << false;
    QTest::newRow("calibrate") << "calibrate" << "Calibrate MIDI OUT Interval,\nSure?" << false;
    QTest::newRow("reset") << "reset" << "Reset Current Data,\nSure?" << false;
    QTest::newRow("exit") << "exit" << "Exit?" << false;
    QTest::newRow("cancel") << "cancel" << "Cancel?" << false;
    QTest::newRow("askSave") << "askSave" << "Keep?" << true;
    QTest::newRow("askSavePackage") << "askSavePackage"
                                    << "Package Data has Changed.\nSave Changes?" << true;
    QTest::newRow("askSaveUserWave") << "askSaveUserWave"
                                     << "User Wave Tone Data has Changed.\nSave Changes?" << true;
  }

  // Each row asks its question once for each possible answer, then once more with messages
  // switched off.
  void question() {
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(bool, saveChanges);
    Relay sender;

    // Runs the question; the answer as a button (true/false as Yes/No).
    auto ask = [&]() -> Button {
      const QString name = QStringLiteral("My <Pack>");
      if (op == QLatin1String("confirm"))
        return MessageDialog::confirm(QStringLiteral("Delete it?")) ? QMessageBox::Yes : QMessageBox::No;
      if (op == QLatin1String("sendPackage"))
        return MessageDialog::confirmSendPackage(name) ? QMessageBox::Yes : QMessageBox::No;
      if (op == QLatin1String("restore"))
        return MessageDialog::confirmRestore(name) ? QMessageBox::Yes : QMessageBox::No;
      if (op == QLatin1String("calibrate"))
        return MessageDialog::confirmCalibrateMidiOutInterval() ? QMessageBox::Yes : QMessageBox::No;
      if (op == QLatin1String("reset"))
        return MessageDialog::confirmResetCurrentData() ? QMessageBox::Yes : QMessageBox::No;
      if (op == QLatin1String("exit"))
        return MessageDialog::confirmExit() ? QMessageBox::Yes : QMessageBox::No;
      if (op == QLatin1String("cancel"))
        return MessageDialog::confirmCancel(&sender, SIGNAL(closeIt())) ? QMessageBox::Yes
                                                                       : QMessageBox::No;
      if (op == QLatin1String("askSave"))
        return MessageDialog::askSaveChanges(QStringLiteral("Keep?"));
      if (op == QLatin1String("askSavePackage"))
        return MessageDialog::askSavePackageChanges();
      // Reached for each `op` not matched above; in the table that is only askSaveUserWave.
      return MessageDialog::askSaveUserWaveToneChanges();
    };

    // NoButton stands for a box that was closed without a button being pressed.
    const ButtonList answers = saveChanges
        ? ButtonList{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::NoButton}
        : ButtonList{QMessageBox::Yes, QMessageBox::No, QMessageBox::NoButton};
    for (Button a : answers) {
      rec->shown.clear();
      rec->answers = {a};
      const Button got = ask();
      Button expected = a;
      // A box closed without a button must not count as consent: it gives Cancel where that is
      // offered, otherwise No.
      if (a == QMessageBox::NoButton)
        expected = saveChanges ? QMessageBox::Cancel : QMessageBox::No;
      QCOMPARE(got, expected);
      QCOMPARE(rec->shown.size(), 1);
      const MessageBoxSpec &s = rec->shown.first();
      QCOMPARE(s.title, QStringLiteral("Confirmation"));
      QCOMPARE(s.icon, QMessageBox::Question);
      QCOMPARE(s.text, text);
      QVERIFY(s.questionSound);
      if (saveChanges) {
        QCOMPARE(s.buttons, (ButtonList{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}));
        QCOMPARE(s.defaultButton, QMessageBox::Cancel);
      } else {
        QCOMPARE(s.buttons, (ButtonList{QMessageBox::Yes, QMessageBox::No}));
        QCOMPARE(s.defaultButton, QMessageBox::No);
      }
      // Only the cancel question can be closed from outside, so only its spec may carry a sender.
      QCOMPARE(s.closeSender != nullptr, op == QLatin1String("cancel"));
    }

    // Switched off: the off answer at once, no box.
    rec->shown.clear();
    MessageDialog::setEnabled(false);
    // The scripted Yes differs from the expected answer, so an answer taken from the presenter by
    // mistake would be noticed.
    rec->answers = {QMessageBox::Yes};
    QCOMPARE(ask(), saveChanges ? QMessageBox::Cancel : QMessageBox::No);
    QCOMPARE(rec->shown.size(), 0);
  }

  void cancelQuestionClosedBySignal() {
    Relay sender;
    rec->handler = [&](const MessageBoxSpec &) {
      // The signal arrives while the question is open and outweighs the Yes returned below, so
      // confirmCancel() gives false.
      emit sender.closeIt(); // e.g. the progress panel hides while the box is open
      return QMessageBox::Yes;
    };
    QVERIFY(!MessageDialog::confirmCancel(&sender, SIGNAL(closeIt())));
    // The closing connection is gone afterwards.
    rec->handler = nullptr;
    // With the same sender but no signal this time, Yes counts again; the earlier closing must not
    // carry over to a later question.
    rec->answers = {QMessageBox::Yes};
    QVERIFY(MessageDialog::confirmCancel(&sender, SIGNAL(closeIt())));
  }

  void replaceFromThread_data() {
    QTest::addColumn<QMessageBox::StandardButton>("pressed");
    QTest::newRow("Yes") << QMessageBox::Yes;
    QTest::newRow("Yes to All") << QMessageBox::YesToAll;
    QTest::newRow("No") << QMessageBox::No;
    QTest::newRow("No to All") << QMessageBox::NoToAll;
  }

  void replaceFromThread() {
    QFETCH(QMessageBox::StandardButton, pressed);
    std::atomic<int> waits{0};
    // With a direct connection the counter runs on the emitting thread at each emission, without
    // waiting for the GUI thread's event loop. That is why `waits` is atomic.
    const QMetaObject::Connection counter =
        connect(MessageDialog::instance(), &MessageDialog::waitRequired, this,
                [&] { ++waits; }, Qt::DirectConnection);
    Qt::HANDLE boxThread = nullptr;
    int waitsWhenShown = -1;
    rec->handler = [&](const MessageBoxSpec &) {
      boxThread = QThread::currentThreadId();
      // The asking thread keeps polling while the box is open.
      waitFor([&] { return waits >= 3; });
      // Taken before the answer goes back, so emissions made after it cannot count towards the
      // three.
      waitsWhenShown = waits;
      return pressed;
    };
    ReplaceAsker asker(QStringLiteral("U:001 \"Piano\""));
    asker.start();
    // The GUI thread has to keep handling events here. A plain asker.wait() would block the thread
    // that must show the box, and neither side would go on.
    QVERIFY(waitFor([&] { return asker.isFinished(); }));
    disconnect(counter);

    QCOMPARE(asker.answer.load(), int(pressed));
    QCOMPARE(boxThread, QThread::currentThreadId());
    QVERIFY(waitsWhenShown >= 3);
    QCOMPARE(rec->shown.size(), 1);
    const MessageBoxSpec &s = rec->shown.first();
    QCOMPARE(s.title, QStringLiteral("Confirmation"));
    QCOMPARE(s.icon, QMessageBox::Question);
    QCOMPARE(s.text, QStringLiteral("Replace U:001 \"Piano\",\nSure?"));
    QCOMPARE(s.buttons, (ButtonList{QMessageBox::Yes, QMessageBox::YesToAll, QMessageBox::No,
                                    QMessageBox::NoToAll}));
    QCOMPARE(s.defaultButton, QMessageBox::No);
    QCOMPARE(s.escapeButton, QMessageBox::No);
    QVERIFY(s.questionSound);

    // No connection of the question is left behind.
    emit MessageDialog::instance()->requestedConfirmReplace(QStringLiteral("stray"));
    deliver();
    QCOMPARE(rec->shown.size(), 1);
  }

  // On the GUI thread the question is shown directly. Waiting there for an answer that the same
  // thread has to give would never end, so waitRequired must not be emitted.
  void replaceOnGuiThreadDoesNotWait() {
    std::atomic<int> waits{0};
    const QMetaObject::Connection counter = connect(
        MessageDialog::instance(), &MessageDialog::waitRequired, this, [&] { ++waits; });
    rec->answers = {QMessageBox::YesToAll};
    QCOMPARE(MessageDialog::confirmReplace(QStringLiteral("A")), QMessageBox::YesToAll);
    disconnect(counter);
    QCOMPARE(waits.load(), 0);
    QCOMPARE(rec->shown.size(), 1);
  }

  // Escape answers the replace question as No, although the box offers
  // both "No" and "No to All": the real box, closed by the key alone.
  void replaceQuestionEscapeAnswersNo() {
    MessageDialog::setPresenter(nullptr); // the real box
    bool offered = false, closedByEscape = false;
    // Set up before the question because confirmReplace() blocks; the timer fires inside the box's
    // own event loop. If no box is active, both flags stay false and the checks below fail.
    QTimer::singleShot(0, [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (!box)
        return;
      offered = box->standardButtons() == (QMessageBox::Yes | QMessageBox::YesToAll |
                                           QMessageBox::No | QMessageBox::NoToAll);
      QTest::keyClick(box, Qt::Key_Escape);
      // keyClick() handles the key before it returns, so the box is already hidden here if Escape
      // was accepted.
      closedByEscape = !box->isVisible();
      if (box->isVisible())
        box->done(0); // never left open
    });
    QCOMPARE(MessageDialog::confirmReplace(QStringLiteral("Phrase Area 003")), QMessageBox::No);
    QVERIFY(offered);
    QVERIFY2(closedByEscape, "Escape left the replace question open");
  }

  void replaceWhileSwitchedOffAnswersNo() {
    MessageDialog::setEnabled(false);
    ReplaceAsker asker(QStringLiteral("A"));
    asker.start();
    QVERIFY(asker.wait(2000)); // no event loop needed: the answer comes at once
    QCOMPARE(asker.answer.load(), int(QMessageBox::No));
    QCOMPARE(rec->shown.size(), 0);
  }

  void replaceSwitchedOffBeforeDeliveryAnswersNo() {
    std::atomic<int> waits{0};
    const QMetaObject::Connection counter =
        connect(MessageDialog::instance(), &MessageDialog::waitRequired, this,
                [&] { ++waits; }, Qt::DirectConnection);
    ReplaceAsker asker(QStringLiteral("A"));
    asker.start();
    // The question is asked but not yet delivered to the GUI thread.
    QElapsedTimer t;
    t.start();
    // Sleeps instead of using waitFor(), which would handle events and so deliver the question
    // while messages are still on. The first emission shows that the asking thread is already
    // waiting.
    while (waits < 1 && t.elapsed() < 2000)
      QThread::msleep(2);
    MessageDialog::setEnabled(false);
    // Only now is the question delivered, with messages off. The asking thread must still get an
    // answer, or it would wait for ever.
    QVERIFY(waitFor([&] { return asker.isFinished(); }));
    disconnect(counter);
    QCOMPARE(asker.answer.load(), int(QMessageBox::No));
    QCOMPARE(rec->shown.size(), 0);
  }

  void replaceBoxClosedWithoutButtonAnswersNo() {
    rec->answers = {QMessageBox::NoButton};
    ReplaceAsker asker(QStringLiteral("A"));
    asker.start();
    QVERIFY(waitFor([&] { return asker.isFinished(); }));
    QCOMPARE(asker.answer.load(), int(QMessageBox::No));
  }

  void relayWaitRequired() {
    Relay relay;
    std::atomic<int> relayed{0};
    // Counts directly on whichever thread emits the relayed signal, hence the atomic counter.
    connect(&relay, &Relay::waitRequired, this, [&] { ++relayed; }, Qt::DirectConnection);
    QVERIFY(MessageDialog::relayWaitRequired(true, SIGNAL(waitRequired()), &relay,
                                             SIGNAL(waitRequired())));
    rec->handler = [&](const MessageBoxSpec &) {
      // Handles events while it waits, so emissions queued for the GUI thread also arrive while
      // the box is open.
      waitFor([&] { return relayed >= 2; });
      return QMessageBox::Yes;
    };
    {
      ReplaceAsker asker(QStringLiteral("A"));
      asker.start();
      QVERIFY(waitFor([&] { return asker.isFinished(); }));
    }
    QVERIFY(relayed >= 2);
    QVERIFY(MessageDialog::relayWaitRequired(false, SIGNAL(waitRequired()), &relay,
                                             SIGNAL(waitRequired())));
    // Relay off: while the next question is pending nothing more arrives
    // (after a moment for emissions of the first question still queued).
    int relayedWhilePending = -1;
    rec->handler = [&](const MessageBoxSpec &) {
      QTest::qWait(30);
      // Counts only what arrives from here on. Within the 80 ms that follow, the short poll
      // interval would bring several emissions if the relay were still connected.
      const int start = relayed;
      QTest::qWait(80);
      relayedWhilePending = relayed - start;
      return QMessageBox::No;
    };
    ReplaceAsker asker(QStringLiteral("B"));
    asker.start();
    QVERIFY(waitFor([&] { return asker.isFinished(); }));
    // The start value -1 also makes this fail if the handler never ran.
    QCOMPARE(relayedWhilePending, 0);
  }

  // The real presenter: how the box is built, and that it can be closed by
  // a button or by the closing signal.  Never left open: a timer answers.
  void realBoxIsPlainTextWithButtonsAndDefault() {
    MessageBoxSpec spec;
    spec.icon = QMessageBox::Question;
    spec.title = QStringLiteral("Confirmation");
    spec.text = QStringLiteral("Replace <b>x</b>,\nSure?");
    spec.buttons = {QMessageBox::Yes, QMessageBox::YesToAll, QMessageBox::No, QMessageBox::NoToAll};
    spec.defaultButton = QMessageBox::No;
    // createBox() only builds the box and does not open it, so its properties can be read without
    // an event loop.
    std::unique_ptr<QMessageBox> box = QtMessagePresenter::createBox(spec);
    // With plain text the <b> in the name is shown as typed; automatic detection could take it for
    // markup.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->text(), spec.text);
    QCOMPARE(box->windowTitle(), spec.title);
    QCOMPARE(box->icon(), QMessageBox::Question);
    QCOMPARE(box->parentWidget(), nullptr);
    QCOMPARE(box->standardButton(box->defaultButton()), QMessageBox::No);
    QCOMPARE(box->buttons().size(), 4);
    QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No |
                                         QMessageBox::NoToAll);
    // No escape answer named: the box names none of its own.
    QCOMPARE(box->escapeButton(), nullptr);
    // Qt picks an escape button by itself only if one candidate stands out. No and No to All share
    // the same role, so the spec has to name one.
    spec.escapeButton = QMessageBox::No;
    box = QtMessagePresenter::createBox(spec);
    QCOMPARE(box->standardButton(box->escapeButton()), QMessageBox::No);
  }

  void realBoxAnswersAndClosesOnSignal() {
    QtMessagePresenter presenter;
    MessageBoxSpec spec;
    spec.icon = QMessageBox::Question;
    spec.title = QStringLiteral("Confirmation");
    spec.text = QStringLiteral("Cancel?");
    spec.buttons = {QMessageBox::Yes, QMessageBox::No};
    spec.defaultButton = QMessageBox::No;

    auto safety = [] {
      // Never let a test hang on a real box.
      QTimer::singleShot(3000, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
          box->done(0);
      });
    };
    safety();
    // Fires once present() runs the box's event loop and clicks the default button, which is No in
    // this spec.
    QTimer::singleShot(0, [] {
      if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
        box->defaultButton()->click();
    });
    QCOMPARE(presenter.present(spec), QMessageBox::No);

    Relay sender;
    // The same spec is used again, now with a closing signal. The sender has to stay alive until
    // present() returns.
    spec.closeSender = &sender;
    spec.closeSignal = SIGNAL(closeIt());
    QTimer::singleShot(0, &sender, [&sender] { emit sender.closeIt(); });
    // Closed by the signal, the box reports NoButton and not its default No, so a caller can tell
    // the two apart.
    QCOMPARE(presenter.present(spec), QMessageBox::NoButton);
  }
};

// The moc output is included below because the classes with Q_OBJECT are declared in a .cpp file,
// not in a header.
VQ_TEST_MAIN(TestMessageDialog)
#include "tst_messagedialog.moc"

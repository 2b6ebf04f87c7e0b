// The package send button: selection, the way a user starts a send (a
// click), the confirmation, the messages for every result of the package
// check, the relayed command signals, and what happens when commands fail,
// against the emulated keyboard.  Also renders the button in its states.

#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "lb/source/comm/bulksendcommandresult.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/waitingnotifierwindow.h"
#include "tests/emu/emufixture.h"
#include "tests/packages/sendertestutil.h"
#include "tests/support/testmain.h"
#include "widgets/commandbutton/packagedatasendbutton.h"

using namespace kiv::lorb;
using gui::MessageDialog;
using gui::PackageDataSendButton;
using gui::RecordingMessagePresenter;
using namespace vqpkg;
using Files = QMap<QPair<const data::DataCategory *, int>, QByteArray>;

namespace {

constexpr int WaitMs = 30000;

// A drawn right arrow in place of the page's icon.
QIcon arrowIcon() {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(40, 110, 200));
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygon({QPoint(4, 8), QPoint(13, 8), QPoint(13, 3), QPoint(21, 12), QPoint(13, 21),
                          QPoint(13, 16), QPoint(4, 16)}));
  return QIcon(pm);
}

} // namespace

class TestPackageSendButton : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture m_fx;
  QTemporaryDir m_dir;
  std::shared_ptr<RecordingMessagePresenter> m_rec;
  std::unique_ptr<PackageDataSendButton> m_button;

  const data::DataCategory *melody() const { return data::MelodyDataCategory::instance(); }

  QString package(const QString &name, const Files &files, const QString &model = "RT-9K") {
    const QString path = m_dir.filePath(name);
    if (!writePackage(path, m_dir.path(), model, files))
      qWarning("package not written");
    return path;
  }

  // The texts of the boxes shown so far, the questions included.
  QStringList texts() const {
    QStringList out;
    for (const auto &spec : m_rec->shown)
      out << spec.text;
    return out;
  }

  // Lets queued message requests arrive.
  void settle() {
    QTest::qWait(50);
    QCoreApplication::processEvents();
  }

private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    MessageDialog::createInstance();
    gui::WaitingNotifierWindow::setSuppressed(true);
    QVERIFY(connectBulkKeyboard(m_fx));
  }
  void cleanupTestCase() {
    m_button.reset();
    MessageDialog::setPresenter(nullptr);
    m_fx.uninstall();
  }
  void init() {
    m_rec = std::make_shared<RecordingMessagePresenter>();
    m_rec->defaultAnswer = QMessageBox::Yes;
    MessageDialog::setPresenter(m_rec);
    MessageDialog::setEnabled(true);
    m_fx.sys->setBulkSessionEnabled(1);
    m_fx.kbd->setFaults(kiv::emu::EmulatedKeyboard::Faults());
    m_button = std::make_unique<PackageDataSendButton>();
    m_button->setEnabled(false);
    m_button->communicator = m_fx.comm.get();
  }

  void selection() {
    const QString a = package("a.QPK", {});
    QCOMPARE(m_button->isEnabled(), false);
    m_button->fileSelected({a});
    QVERIFY(m_button->isEnabled());
    QCOMPARE(m_button->filePath(), a);
    m_button->fileSelected({a, a});
    QVERIFY(!m_button->isEnabled());
    QVERIFY(m_button->filePath().isEmpty());
    QDir::setCurrent(m_dir.path());
    m_button->fileSelected({"a.QPK"}); // made absolute
    QCOMPARE(m_button->filePath(), a);
    m_button->fileSelected({});
    QVERIFY(!m_button->isEnabled());
  }

  // A click on a file that has gone: "File Read Error" without detail.
  void clickOnVanishedFile() {
    const QString gone = package("gone.QPK", {});
    m_button->fileSelected({gone});
    QVERIFY(QFile::remove(gone));
    QTest::mouseClick(m_button.get(), Qt::LeftButton);
    settle();
    QCOMPARE(texts(), QStringList{"File Read Error"});
  }

  // Without a communicator the button does nothing, and does not crash.
  void noCommunicator() {
    m_button->communicator = nullptr;
    m_button->fileSelected({package("one.QPK", {{{melody(), 0}, dataFile(melody(), 20, 1)}})});
    m_fx.kbd->clearReceivedMessages();
    QTest::mouseClick(m_button.get(), Qt::LeftButton);
    settle();
    QVERIFY(texts().isEmpty());
    QVERIFY(m_fx.kbd->receivedMessages().isEmpty());
  }

  // The bulk check fails: its error, no question, nothing queued.
  void bulkDisabled_data() {
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("text");
    QTest::newRow("switched off") << false << "Bulk Dump is Disabled";
    QTest::newRow("no answer") << true << "Communication Error";
  }
  void bulkDisabled() {
    QFETCH(bool, silent);
    QFETCH(QString, text);
    if (silent) {
      kiv::emu::EmulatedKeyboard::Faults f;
      f.silent = true;
      m_fx.kbd->setFaults(f);
    } else {
      m_fx.sys->setBulkSessionEnabled(0);
    }
    QSignalSpy registered(m_button.get(), SIGNAL(newCommandRegistered()));
    m_button->beginSend(package("one.QPK", {{{melody(), 0}, dataFile(melody(), 20, 1)}}));
    settle();
    QCOMPARE(texts(), QStringList{text});
    QCOMPARE(registered.count(), 0);
  }

  void declined() {
    m_rec->answers = {QMessageBox::No};
    QSignalSpy registered(m_button.get(), SIGNAL(newCommandRegistered()));
    const int sessions = m_fx.bulk->sessionCount();
    m_button->beginSend(package("decline.QPK", {{{melody(), 0}, dataFile(melody(), 20, 1)}}));
    settle();
    QCOMPARE(texts(), QStringList{"Send Package \"decline.QPK\",\nSure?"});
    QCOMPARE(registered.count(), 0);
    QCOMPARE(m_fx.bulk->sessionCount(), sessions);
  }

  // The result codes of the check as messages.
  void checkResults_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("another model") << "model" << QStringList{"Model Name Mismatch"};
    QTest::newRow("not a package") << "text" << QStringList{"File Format Error\nbad.QPK"};
    QTest::newRow("no file") << "missing" << QStringList{"File Read Error\nabsent.QPK"};
  }
  void checkResults() {
    QFETCH(QString, what);
    QFETCH(QStringList, messages);
    QString path;
    if (what == "model")
      path = package("other.QPK", {{{melody(), 0}, dataFile(melody(), 20, 1)}}, "RT-770G");
    if (what == "text") {
      path = m_dir.filePath("bad.QPK");
      QVERIFY(writeFile(path, "text"));
    }
    if (what == "missing")
      path = m_dir.filePath("absent.QPK");
    QSignalSpy registered(m_button.get(), SIGNAL(newCommandRegistered()));
    m_button->beginSend(path);
    settle();
    QCOMPARE(texts().mid(1), messages); // after the question
    QCOMPARE(registered.count(), 0);
  }

  // A package sent: the items arrive, the commands' start and end are
  // relayed, and the unreadable and invalid items are reported one by one.
  void sends() {
    const QString path = m_dir.filePath("send.QPK");
    const QByteArray index = "ORNAK KIV LORBHANDLER PACKAGE FILE\nVERSION:1\nMODELNAME:RT-9K\n"
                             "MELODY:0.QTN:6f6e65:1.QTN:6d697373696e67:2.QTN:6f6c64:3.QTN:74776f\n";
    const QByteArray one = dataFile(melody(), 20, 1);
    const QByteArray two = dataFile(melody(), 30, 2);
    QVERIFY(writeZip(path, {{"package.dat", index}, {"0.QTN", one}, {"2.QTN", dataFile(melody(), 20, 3, 1)},
                            {"3.QTN", two}}));
    QSignalSpy registered(m_button.get(), SIGNAL(newCommandRegistered()));
    QSignalSpy started(m_button.get(), SIGNAL(commandStarted(QVariant)));
    QSignalSpy finished(m_button.get(), SIGNAL(commandFinished(QVariant)));
    m_button->fileSelected({path});
    QTest::mouseClick(m_button.get(), Qt::LeftButton);
    QCOMPARE(registered.count(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, WaitMs);
    settle();
    QCOMPARE(texts(), (QStringList{"Send Package \"send.QPK\",\nSure?", "File Read Error\nmissing",
                                   "File Format Error\nold"}));
    QCOMPARE(started.count(), 2);
    QVERIFY(started.at(0).at(0).toString().startsWith("Sending \"one\" to "));
    const auto *model = data::KeyboardInfo::current.load();
    for (const auto &b : blocksOf(melody(), one, model->firstAreaNumber(melody()) + 0))
      QCOMPARE(m_fx.bulk->areaData(b.category, b.memType, b.number), b.data);
    for (const auto &b : blocksOf(melody(), two, model->firstAreaNumber(melody()) + 3))
      QCOMPARE(m_fx.bulk->areaData(b.category, b.memType, b.number), b.data);
    QVERIFY(!m_button->errorShown());
  }

  // Finished commands: a cancel queues a reject quietly; a failure queues a
  // reject, shows its error once and asks to cancel the rest; later
  // failures of the same send pass silently.
  void commandFailures() {
    QSignalSpy cancel(m_button.get(), SIGNAL(cancelRequested()));
    QSignalSpy finished(m_button.get(), SIGNAL(commandFinished(QVariant)));
    const int rejects = m_fx.bulk->rejectCount();
    comm::BulkSendCommandResult r;
    r.category = 5;
    r.number = 3;
    r.code = comm::CommandErrorCode::T(5);
    m_button->onCommandFinish(QVariant::fromValue(r));
    QTRY_COMPARE(m_fx.bulk->rejectCount(), rejects + 1);
    settle();
    QVERIFY(texts().isEmpty());
    QCOMPARE(cancel.count(), 0);

    r.code = comm::CommandErrorCode::T(2);
    m_button->onCommandFinish(QVariant::fromValue(r));
    m_button->onCommandFinish(QVariant::fromValue(r));
    m_button->onCommandFinish(QVariant(QStringLiteral("not a result")));
    settle();
    QCOMPARE(texts(), QStringList{"Memory Full"});
    QCOMPARE(cancel.count(), 1);
    QCOMPARE(finished.count(), 4);
    QVERIFY(m_button->errorShown());
    QTRY_COMPARE(m_fx.bulk->rejectCount(), rejects + 2);

    // A value that holds no result counts as failed (status 13) when it is
    // the first failure.
    PackageDataSendButton fresh;
    fresh.communicator = m_fx.comm.get();
    QSignalSpy freshCancel(&fresh, SIGNAL(cancelRequested()));
    fresh.onCommandFinish(QVariant(QStringLiteral("not a result")));
    QCOMPARE(freshCancel.count(), 1);
    // The next send starts without the old error.
    m_rec->answers = {QMessageBox::No};
    m_button->beginSend(package("next.QPK", {}));
    QVERIFY(!m_button->errorShown());
  }

  // Once every command of a send is over, the button says so once: after
  // the finish of the last command (which queued the end of the series or
  // the reject), whether the items went through or the keyboard refused
  // one.  A declined send wrote nothing and says nothing.
  void areasWrittenOnceTheSendIsOver_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("refuseFirst");
    QTest::addColumn<int>("told");
    QTest::newRow("sent") << true << false << 1;
    QTest::newRow("first item refused") << true << true << 1;
    QTest::newRow("declined") << false << false << 0;
  }
  void areasWrittenOnceTheSendIsOver() {
    QFETCH(bool, confirmed);
    QFETCH(bool, refuseFirst);
    QFETCH(int, told);
    m_fx.bulk->clearFaults();
    if (refuseFirst) {
      kiv::emu::EmuBulkFault fault;
      fault.kind = kiv::emu::EmuBulkFault::Reject;
      fault.at = kiv::emu::EmuBulkFault::AtSbs;
      m_fx.bulk->addFault(fault);
    }
    const QString path = package("areas.QPK", {{{melody(), 1}, dataFile(melody(), 20, 4)},
                                               {{melody(), 2}, dataFile(melody(), 30, 5)}});
    QSignalSpy registered(m_button.get(), SIGNAL(newCommandRegistered()));
    QSignalSpy finished(m_button.get(), SIGNAL(commandFinished(QVariant)));
    QList<int> finishedWhenTold;
    connect(m_button.get(), &PackageDataSendButton::areasWritten, this,
            [&] { finishedWhenTold << finished.count(); });
    m_rec->answers = {confirmed ? QMessageBox::Yes : QMessageBox::No};
    m_button->beginSend(path);
    QCOMPARE(registered.count(), confirmed ? 2 : 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), registered.count(), WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.comm->heavyCommandCount(), 0, WaitMs);
    settle();
    QList<int> expected;
    for (int i = 0; i < told; ++i)
      expected << registered.count();
    QCOMPARE(finishedWhenTold, expected);
    m_fx.bulk->clearFaults();
  }

  void commandStartRelaysTheTitle() {
    QSignalSpy started(m_button.get(), SIGNAL(commandStarted(QVariant)));
    comm::BulkSendCommandInfo info;
    info.title = "Sending \"x\"";
    m_button->onCommandStart(QVariant::fromValue(info));
    m_button->onCommandStart(QVariant(42));
    QCOMPARE(started.count(), 2);
    QCOMPARE(started.at(0).at(0), QVariant(QStringLiteral("Sending \"x\"")));
    QCOMPARE(started.at(1).at(0).toString(), QString());
  }

  // The button as the page's form makes it, disabled and enabled.
  void render() {
    const QString shots = QStringLiteral("/tmp/shots/packages");
    QDir().mkpath(shots);
    QWidget page;
    page.setFixedSize(60, 50);
    auto *button = new PackageDataSendButton(&page);
    button->setObjectName("sendPackageButton");
    button->setFixedSize(34, 34);
    button->setIcon(arrowIcon());
    button->setIconSize(QSize(24, 24));
    button->setToolTip("Send Package Data");
    button->move(13, 8);
    button->setEnabled(false);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QList<QPixmap> states{page.grab()};
    button->fileSelected({package("shot.QPK", {})});
    QVERIFY(button->isEnabled());
    states << page.grab();
    button->setDown(true);
    states << page.grab();
    QVERIFY(states.at(0).save(shots + "/sendbutton_disabled.png"));
    QVERIFY(states.at(1).save(shots + "/sendbutton_enabled.png"));
    QVERIFY(states.at(2).save(shots + "/sendbutton_pressed.png"));
    // The three side by side, four times larger, for a closer look.
    QPixmap strip(page.width() * 3, page.height());
    QPainter p(&strip);
    for (int i = 0; i < states.size(); ++i)
      p.drawPixmap(i * page.width(), 0, states.at(i));
    p.end();
    QVERIFY(strip.scaled(strip.size() * 4).save(shots + "/sendbutton_states_x4.png"));
  }
};

VQ_TEST_MAIN(TestPackageSendButton)
#include "tst_packagesendbutton.moc"

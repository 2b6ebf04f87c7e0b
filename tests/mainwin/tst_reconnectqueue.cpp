// A keyboard that goes and comes back while work waits in the command queue:
// the reconnection drops what was queued for the old connection and keeps
// the user's long transfers that need no keyboard.  The window, the phrase
// page and the user tone page are the program's own, over the emulated
// keyboard and a hand-driven USB notice source.
#include "tests/support/testmain.h"

#include "app/shell/mainwindow.h"
#include "lb/source/comm/bulksendcommandresult.h"
#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/filecopycommand.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/phraseconvertcommand.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/phrase/phraseconverterwidget.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/gui/commandprogressindicator.h"
#include "lb/source/gui/phrase/phrasefileviews.h"
#include "lb/source/gui/transfer/keyboardtreeview.h"
#include "lb/source/gui/transfer/localtreeview.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/indevice.h"
#include "lb/source/midi/outdevice.h"
#include "lb/source/midi/ps/ps.h"
#include "platform/usbnoticesource.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "tests/emu/emubulk.h"
#include "tests/emu/emufixture.h"
#include "tests/emu/threadhold.h"
#include "tests/phrase/phrasetestutil.h"
#include "tests/transferpc/transfertestutil.h"
#include "tests/packages/sendertestutil.h"
#include "tests/usertone/usertonetestutil.h"
#include "ui_toneeditorwidgetforpublish.h"

#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using namespace kiv::lorb;
using gui::MainWindow;

namespace {
// The work ahead of the conversion: timed waits that together hold the line
// far longer than the reconnection takes after the arrival notice, even on
// a loaded machine (two seconds were once not enough there).  The
// reconnection drops those still queued, so a test waits for one of them at
// most.
constexpr int HoldWaits = 40;
constexpr int HoldWaitMs = 250;
const QString keyboardNotice = QStringLiteral("usb:vid_0b5e&pid_2a71:/devices/pci0000:00/usb1/1-2");
}

class TestReconnectQueue : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture emu;
  std::shared_ptr<gui::RecordingMessagePresenter> presenter;
  QPointer<kiv::platform::FakeUsbNoticeSource> usb;

  etc::Settings *settings() { return etc::Settings::instance(); }

  // A fresh keyboard on the port pair; the previous one's ports go away.
  void replugKeyboard() {
    if (emu.kbd)
      emu.kbd->unplug();
    emu.plugKeyboard();
  }

  kiv::ted::gui::ToneEditorWidgetForPublish *convertTone(MainWindow &w, const QString &name) {
    auto *page = w.findChild<kiv::ted::gui::ToneEditorWidgetForPublish *>();
    if (!page)
      return nullptr;
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    if (!page->isTimbreEditorShown()) {
      ui->melodyRadioButton->setChecked(true);
      ui->timberSelectOKPushButton->click();
    }
    const QString fixtures = qEnvironmentVariable("VQ_FIXTURES");
    if (!page->waveLayout()->addWave(
            WaveRange{0, 127, 0, 127},
            QUrl::fromLocalFile(fixtures + QStringLiteral("/tonefile/mono16_44k.wav"))))
      return nullptr;
    page->waveLayout()->emitLayoutChanged();
    ui->toneFileNameLineEdit->setText(name);
    ui->outputEditTargetToneFileButton->click();
    auto *comm = comm::KeyboardCommunicator::instance();
    const bool waits = QTest::qWaitFor([comm] {
      return qobject_cast<comm::WaitLoadCompletedCommand *>(
                 comm->communicationThread()->currentCommand().data()) != nullptr;
    });
    return page->isConverted() && waits ? page : nullptr;
  }


  // A window connected to the keyboard, on the transfer page with the
  // phrase areas listed and the first four read, over a data folder of its
  // own that holds the phrase file Song1.QPH.  The keyboard answers bulk
  // transfers through `bulk` (made on the keyboard plugged in here); its
  // area 001 holds the phrase "Song1" when `filled`.
  struct PhraseTransfer {
    QTemporaryDir data;
    std::unique_ptr<kiv::emu::EmuBulk> bulk;
    std::unique_ptr<MainWindow> window;
    QString song;
  };
  bool setUpPhraseTransfer(PhraseTransfer &setup, bool filled) {
    usertonetest::clearEditState();
    settings()->autoSearch = true;
    settings()->midiIn.clear();
    settings()->midiOut.clear();
    settings()->dataDirectory = setup.data.path();
    settings()->save();
    replugKeyboard();
    setup.bulk = std::make_unique<kiv::emu::EmuBulk>(*emu.kbd, *emu.sys);
    emu.sys->setCategoryMemory(35, 200000);
    const data::DataCategory *phrase = data::PhraseDataCategory::instance();
    if (filled)
      setup.bulk->setArea(35, sysex::PS::USER, 1, vqpkg::randomBytes(150, 5), QStringLiteral("Song1"));
    setup.song = setup.data.filePath(QStringLiteral("Song1.QPH"));
    if (!phrasetest::writeFile(setup.song, vqpkg::dataFile(phrase, 150, 77)))
      return false;
    gui::MessageDialog::setEnabled(false);
    setup.window = std::make_unique<MainWindow>();
    MainWindow *w = setup.window.get();
    w->show();
    gui::MessageDialog::setEnabled(true);
    if (!w->isKeyboardConnected())
      return false;
    w->stackedWidget->setCurrentWidget(w->pageTransfer);
    w->comboBoxNormal->setCurrentIndex(w->comboBoxNormal->findText(phrase->displayName()));
    gui::KeyboardTreeView *view = w->keyboardTreeView;
    for (int row = 0; row < 4; ++row) {
      const QModelIndex index = view->model()->index(row, 1);
      if (!QTest::qWaitFor(
              [&] { return index.data().toString() != gui::KeyboardTreeView::loadingText(); }))
        return false;
    }
    return true;
  }

  // Drops the file on the keyboard list's row.
  static bool dropOnRow(gui::KeyboardTreeView *view, const QString &path, int row) {
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(path)});
    return transfertest::dropAt(view->viewport(),
                                view->visualRect(view->model()->index(row, 1)).center(), &dropped);
  }

  // The texts of the boxes shown.
  QStringList shownTexts() const {
    QStringList texts;
    for (const auto &box : presenter->shown)
      texts << box.text;
    return texts;
  }

  // One "Communication Error" box names the transfers, one a line; any
  // other box shown is the plain message, of a failure reported after it
  // (a real box, still open, takes that in) or of other keyboard work.
  void verifyNamed(const QStringList &transfers) {
    const QString plain = QStringLiteral("Communication Error");
    const auto naming = [this, &plain] {
      QStringList texts = shownTexts();
      texts.removeAll(plain);
      return texts;
    };
    QTRY_COMPARE(naming(), QStringList{(QStringList{plain} + transfers).join(QLatin1Char('\n'))});
  }

private slots:
  void initTestCase() {
    kiv::emu::EmuFixture::Options options;
    // Every search here finds the keyboard, which answers at once: a long
    // window costs nothing, and a busy machine's late answer still counts.
    options.searchReplyTimeoutMs = 2000;
    emu.install(options);
    presenter = std::make_shared<gui::RecordingMessagePresenter>();
    gui::MessageDialog::createInstance();
    gui::MessageDialog::setPresenter(presenter);
    kiv::platform::setUsbNoticeSourceFactory([this](QObject *parent) {
      auto *source = new kiv::platform::FakeUsbNoticeSource(parent);
      usb = source;
      return source;
    });
    kiv::ted::data::ToneEditorSettings::install(new kiv::ted::data::ToneEditorSettings(QString(), false));
    MainWindow::ConnectionTiming timing;
    timing.arrivalDelay = 30;
    timing.retryInterval = 50;
    timing.firstAnswerTimeout = 5000;
    MainWindow::setConnectionTiming(timing);
  }

  // A phrase conversion waits behind a converted tone's load wait and other
  // keyboard work.  The keyboard is unplugged: the removal check ends the
  // load wait, finds no keyboard and disconnects, while the work ahead of
  // the conversion still holds the line.  The keyboard is plugged in again
  // meanwhile, and the reconnection runs before the conversion's turn.  The reconnection drops the old
  // keyboard's reads but the conversion, which needs no keyboard, keeps its
  // place: queued behind the connection check, it runs after it (its end
  // comes after the window is connected again), writes its phrase file,
  // tells nothing, and its end releases the page's settings and the mode
  // bar.  Searching every pair and opening the stored names reconnect alike.
  // What a reconnection drops from the queue: every command queued for the
  // keyboard of the old connection, of every priority, and the timed waits
  // between its messages; the long transfers that need no keyboard (a
  // phrase conversion, a file copy) keep their places and their order.
  // Searching every pair and opening the stored names drop alike.
  void reconnectionKeepsOnlyWorkThatNeedsNoKeyboard_data() {
    QTest::addColumn<bool>("autoSearch");
    QTest::newRow("search") << true;
    QTest::newRow("stored names") << false;
  }
  void reconnectionKeepsOnlyWorkThatNeedsNoKeyboard() {
    QFETCH(bool, autoSearch);
    replugKeyboard();
    auto *comm = comm::KeyboardCommunicator::instance();
    QVERIFY(comm->reconnect());
    const QString in = comm->deviceHandler()->inDevice()->info().name();
    const QString out = comm->deviceHandler()->outDevice()->info().name();
    // The line is busy while the queue is looked at; nothing here waits for
    // the communication thread until the hold is released.
    kiv::emu::ThreadHold hold(*comm);
    QVERIFY(hold.waitHolding());
    QTemporaryDir folder;
    comm::CommandPtr conversion(new comm::PhraseConvertCommand());
    comm::CommandPtr copy(new comm::FileCopyCommand(
        folder.filePath(QStringLiteral("none.wav")), QStringLiteral("none"),
        QStringLiteral(".WAV"), QDir(folder.path()), 0));
    QList<QWeakPointer<comm::AbstractCommand>> dropped;
    dropped << comm->enqueueAreaDataRead(sysex::PS::PATCH, 0, sysex::PS::USER, nullptr, nullptr,
                                         comm::BaseKeyboardCommunicator::HeavyCommandPriority,
                                         Qt::QueuedConnection)
                   .toWeakRef();
    QVERIFY(comm->enqueue(conversion, comm::BaseKeyboardCommunicator::HeavyCommandPriority));
    dropped << comm->enqueueAreaDataRead(sysex::PS::PATCH, 1, sysex::PS::USER, nullptr, nullptr, 3,
                                         Qt::QueuedConnection)
                   .toWeakRef();
    QVERIFY(comm->enqueue(copy, comm::BaseKeyboardCommunicator::HeavyCommandPriority));
    comm->enqueueWait(0, 3);
    comm->enqueueModelNameRead(nullptr, nullptr, Qt::QueuedConnection);
    QCOMPARE(comm->queue().totalCount(), 6);
    const QWeakPointer<comm::AbstractCommand> keptConversion = conversion.toWeakRef();
    const QWeakPointer<comm::AbstractCommand> keptCopy = copy.toWeakRef();
    QList<QString> ran;
    for (const comm::CommandPtr &kept : {conversion, copy})
      connect(kept.data(), &comm::AbstractCommand::started, this,
              [&ran, kept = kept.data()] { ran << kept->metaObject()->className(); },
              Qt::DirectConnection);
    // The queue alone holds them from here.
    conversion.reset();
    copy.reset();

    QVERIFY(autoSearch ? comm->reconnect() : comm->reconnectByNames(in, out));
    for (const auto &command : qAsConst(dropped))
      QVERIFY(command.isNull());
    QCOMPARE(comm->queue().totalCount(), 2);
    QCOMPARE(comm->queue().count(comm::BaseKeyboardCommunicator::HeavyCommandPriority), 2);
    QVERIFY(!keptConversion.isNull() && !keptCopy.isNull());
    QCOMPARE(comm->heavyCommandCount(), 2);
    hold.release();
    QTRY_COMPARE(comm->heavyCommandCount(), 0);
    QCOMPARE(ran, (QList<QString>{QStringLiteral("kiv::lorb::comm::PhraseConvertCommand"),
                                  QStringLiteral("kiv::lorb::comm::FileCopyCommand")}));
  }

  // A converted tone waits for the keyboard's load; on the transfer page
  // phrase files are dropped on keyboard areas, or an area is dragged to
  // the computer's list: they wait behind the load wait.  The keyboard is
  // unplugged and comes back.  The removal check ends the wait and finds
  // no keyboard; the transfers then fail against the gone keyboard, and
  // the "Communication Error" box names each (file and area, as the
  // progress panel showed them).  The reconnection comes once they have
  // ended.
  void transfersTheUnplugEndsAreNamed_data() {
    QTest::addColumn<QList<int>>("sendRows");
    QTest::addColumn<bool>("receive");
    QTest::addColumn<QStringList>("named");
    QTest::newRow("one send") << QList<int>{1} << false
                              << QStringList{QStringLiteral("Sending \"Song1.QPH\" to Phrase 001")};
    QTest::newRow("two sends") << QList<int>{1, 3} << false
                               << QStringList{QStringLiteral("Sending \"Song1.QPH\" to Phrase 001"),
                                              QStringLiteral("Sending \"Song1.QPH\" to Phrase 003")};
    QTest::newRow("receive") << QList<int>() << true
                             << QStringList{QStringLiteral("Receiving from Phrase Area 001")};
  }
  void transfersTheUnplugEndsAreNamed() {
    QFETCH(QList<int>, sendRows);
    QFETCH(bool, receive);
    QFETCH(QStringList, named);
    PhraseTransfer setup;
    QVERIFY(setUpPhraseTransfer(setup, receive));
    MainWindow *w = setup.window.get();
    gui::KeyboardTreeView *view = w->keyboardTreeView;
    QVERIFY(convertTone(*w, QStringLiteral("Held")));
    int ended = 0;
    connect(view, &gui::KeyboardTreeView::commandFinished, this, [&ended] { ++ended; });
    connect(w->pcTreeView, &gui::LocalTreeView::commandFinished, this, [&ended] { ++ended; });
    for (int row : qAsConst(sendRows))
      QVERIFY(dropOnRow(view, setup.song, row));
    if (receive) {
      QVERIFY(view->model()->index(1, 1).data().toString().contains(QStringLiteral("Song1")));
      view->selectionModel()->select(view->model()->index(1, 0), QItemSelectionModel::Select);
      transfertest::dragOnto(w->pcTreeView);
      const auto undrag = qScopeGuard([] { gui::BaseTreeView::setDragRunner({}); });
      transfertest::dragSelection(view, 1);
    }
    auto *comm = comm::KeyboardCommunicator::instance();
    const int transfers = sendRows.size() + (receive ? 1 : 0);
    QCOMPARE(comm->heavyCommandCount(), transfers);
    QTRY_VERIFY(w->commandProgressIndicator->isShowingWaitNotice());
    QSignalSpy connectedAgain(w, &MainWindow::midiDeviceConnectionSucceeded);
    presenter->shown.clear();

    emu.kbd->unplug();
    usb->emitRemoval(keyboardNotice);
    QVERIFY(!w->isKeyboardConnected());
    setup.bulk.reset();
    replugKeyboard();
    usb->emitArrival(keyboardNotice);
    QTRY_COMPARE_WITH_TIMEOUT(ended, transfers, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(connectedAgain.count(), 1, 20000);
    QCOMPARE(comm->heavyCommandCount(), 0);
    QTRY_VERIFY(w->commandProgressIndicator->isHidden());
    verifyNamed(named);
    vqtest::shoot(*w, QStringLiteral("reconnect_transfers_named"));
  }

  // Two phrase files wait for the line, and a reconnection comes while
  // they wait (the program's own attempts wait for the progress panel; the
  // communicator's reconnection is the road every attempt takes).  Either
  // the first has run against a keyboard that is gone and failed, and the
  // second still waits; or neither has run.  The box names both, once; the
  // reconnection drops what it dropped before and runs nothing again.
  void aTransferTheReconnectionDropsIsNamed_data() {
    QTest::addColumn<bool>("firstRuns");
    QTest::newRow("one failing, one dropped") << true;
    QTest::newRow("both dropped") << false;
  }
  void aTransferTheReconnectionDropsIsNamed() {
    QFETCH(bool, firstRuns);
    const int handshake = comm::CommTiming::handshakeTimeoutMs();
    comm::CommTiming::setHandshakeTimeoutMs(300);
    const auto restore = qScopeGuard([handshake] { comm::CommTiming::setHandshakeTimeoutMs(handshake); });
    PhraseTransfer setup;
    QVERIFY(setUpPhraseTransfer(setup, false));
    gui::KeyboardTreeView *view = setup.window->keyboardTreeView;
    QList<int> codes;
    connect(view, &gui::KeyboardTreeView::commandFinished, this,
            [&codes](const QVariant &r) { codes << r.value<comm::BulkSendCommandResult>().code; });
    auto *comm = comm::KeyboardCommunicator::instance();
    // The line is held until the first send is to run, and again after it:
    // the second send still waits when the reconnection comes.
    kiv::emu::ThreadHold line(*comm);
    QVERIFY(line.waitHolding());
    QVERIFY(dropOnRow(view, setup.song, 1));
    kiv::emu::ThreadHold between(*comm, comm::BaseKeyboardCommunicator::HeavyCommandPriority);
    QVERIFY(dropOnRow(view, setup.song, 3));
    QCOMPARE(comm->heavyCommandCount(), 2);
    presenter->shown.clear();

    emu.kbd->unplug();
    if (firstRuns) {
      line.release();
      QVERIFY(between.waitHolding());
      QTRY_COMPARE_WITH_TIMEOUT(codes.size(), 1, 20000);
      QVERIFY2(comm::AbstractCommand::isConnectionFailure(codes.first()),
               qPrintable(QString::number(codes.first())));
      QCOMPARE(comm->heavyCommandCount(), 1);
    }
    setup.bulk.reset();
    replugKeyboard();
    QVERIFY(comm->reconnect());
    QCOMPARE(comm->heavyCommandCount(), 0);
    line.release();
    between.release();
    verifyNamed({QStringLiteral("Sending \"Song1.QPH\" to Phrase 001"),
                 QStringLiteral("Sending \"Song1.QPH\" to Phrase 003")});
    QTRY_VERIFY(between.ended());
    QCOMPARE(codes.size(), firstRuns ? 1 : 0); // a dropped send never runs
  }

  void conversionQueuedAcrossAReconnectionRuns_data() {
    QTest::addColumn<bool>("autoSearch");
    QTest::newRow("search") << true;
    QTest::newRow("stored names") << false;
  }
  void conversionQueuedAcrossAReconnectionRuns() {
    QFETCH(bool, autoSearch);
    usertonetest::clearEditState();
    QTemporaryDir data;
    QVERIFY(data.isValid());
    settings()->autoSearch = true;
    settings()->midiIn.clear();
    settings()->midiOut.clear();
    settings()->dataDirectory = data.path();
    settings()->phraseConvert = etc::PhraseConvertSettings();
    settings()->phraseConvert.from = 0;
    settings()->phraseConvert.to = 0;
    settings()->save();
    replugKeyboard();
    gui::MessageDialog::setEnabled(false);
    auto w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(w->isKeyboardConnected());
    gui::MessageDialog::setEnabled(true);
    // The search stored the pair's names; the second row opens them.
    settings()->autoSearch = autoSearch;
    QVERIFY(convertTone(*w, QStringLiteral("Held")));
    w->stackedWidget->setCurrentWidget(w->pagePhraseConvert);
    QVERIFY(QFile::copy(phrasetest::fixture(QStringLiteral("multitrack.mid")),
                        data.filePath(QStringLiteral("waltz.mid"))));
    gui::PhraseFileTreeView *phrase = w->pagePhraseConvert->phraseView();
    QWidget *phraseSettings = w->pagePhraseConvert->findChild<QWidget *>(QStringLiteral("settings"));
    QVERIFY(phraseSettings);
    // The reconnection drops the queued work first, then looks for the
    // keyboard, and queues its connection check once it has found it: while
    // it looks (longer on a busy machine, and once more when a first search
    // misses the answer), the line is free.  The hold waits ahead of the
    // conversion until the keyboard has been found; the reconnection keeps
    // it, as it needs no keyboard.
    auto *comm = comm::KeyboardCommunicator::instance();
    kiv::emu::ThreadHold conversionHeld(*comm, comm::BaseKeyboardCommunicator::HeavyCommandPriority);
    QSignalSpy connectedAgain(w.get(), &MainWindow::midiDeviceConnectionSucceeded);
    // Whether the window was connected again when the conversion ended.
    QList<int> reconnectionsAtEnd;
    QList<QVariant> results;
    connect(phrase, &gui::PhraseFileTreeView::commandFinished, this, [&](const QVariant &result) {
      reconnectionsAtEnd << connectedAgain.count();
      results << result;
    });
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(data.filePath(QStringLiteral("waltz.mid")))});
    QVERIFY(transfertest::dropAt(phrase->viewport(), phrase->viewport()->rect().center(), &dropped));
    QTRY_VERIFY(w->commandProgressIndicator->isShowingWaitNotice());
    QVERIFY(!phraseSettings->isEnabled());
    // Work queued behind the load wait, ahead of the conversion, holds the
    // line once the wait has ended: in the program a read of the gone
    // keyboard until its reply time-out.  Here timed waits of the keyboard's
    // MIDI messages (as an area switch queues them) hold it for a set time
    // whatever the state of the ports, so the reconnection comes while they
    // hold it, whether the first of them runs before or after the removal
    // check's model-name read.  Ahead of the conversion's hold, they also
    // keep that hold from taking the line before the removal check, which
    // the window waits for.
    for (int i = 0; i < HoldWaits; ++i)
      comm->enqueueWait(HoldWaitMs, 3);
    QCOMPARE(comm->heavyCommandCount(), 1);
    QCOMPARE(comm->queue().count(comm::BaseKeyboardCommunicator::HeavyCommandPriority), 2);
    presenter->shown.clear();

    emu.kbd->unplug();
    usb->emitRemoval(keyboardNotice);
    QVERIFY(!w->isKeyboardConnected());
    QVERIFY(!comm->isConnected());
    replugKeyboard();
    usb->emitArrival(keyboardNotice);
    // The search has found the keyboard, and the connection check is queued.
    QTRY_VERIFY(comm->isConnected());
    QVERIFY(!conversionHeld.ended());
    conversionHeld.release();
    QTRY_COMPARE(connectedAgain.count(), 1);
    QVERIFY(w->isKeyboardConnected());
    QTRY_COMPARE(results.size(), 1);
    QCOMPARE(reconnectionsAtEnd, QList<int>{1});
    QCOMPARE(results.first().value<comm::PhraseConvertCommandResult>().errorCode, 0);
    QVERIFY(QFile::exists(data.filePath(QStringLiteral("waltz.QPH"))));
    QTRY_VERIFY(phraseSettings->isEnabled());
    QVERIFY(w->frameModeChanger->isEnabled());
    QVERIFY(w->commandProgressIndicator->isHidden());
    QCOMPARE(comm->heavyCommandCount(), 0);
    QVERIFY2(presenter->shown.isEmpty(), qPrintable(presenter->shown.value(0).text));
    vqtest::shoot(*w, QStringLiteral("reconnect_conversion_done"));
  }
};

VQ_TEST_MAIN(TestReconnectQueue)
#include "tst_reconnectqueue.moc"

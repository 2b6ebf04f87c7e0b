#include "tests/support/testmain.h"

#include "app/shell/mainwindow.h"
#include "app/shell/preferencewidget.h"
#include "app/shell/startup.h"
#include "lb/source/comm/commtiming.h"
#include "lb/source/etc/multiplerundetector.h"
#include "lb/source/comm/datareplaceuserconfirmchecker.h"
#include "lb/source/gui/transfer/keyboardtreeview.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/devicenotifyregister.h"
#include "lb/source/etc/productinfo.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/guihooks.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/splashwindow.h"
#include "lb/source/gui/transfer/cardaudiowidget.h"
#include "lb/source/gui/waitingnotifierwindow.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/sysex/encoder.h"
#include "platform/usbnoticesource.h"
#include "lb/source/gui/phrase/phraseconverterwidget.h"
#include "lb/source/gui/phrase/phrasefileviews.h"
#include "tests/emu/emubulk.h"
#include "tests/emu/emufixture.h"
#include "tests/packages/sendertestutil.h"
#include "tests/phrase/phrasetestutil.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "tests/emu/emuloadhandshake.h"
#include "tests/emu/emutoneload.h"
#include "tests/emu/loadwaitlistens.h"
#include "tests/emu/threadhold.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "ui_toneeditorwidgetforpublish.h"
#include "tests/usertone/usertonetestutil.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/unwritablefolder.h"
#include "lb/source/gui/phrase/phraseconvertersettingpanel.h"

#include "ui_preferencewidget.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QPointer>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstring>

using namespace kiv::lorb;
using gui::MainWindow;

namespace {
const QString keyboardNotice = QStringLiteral("usb:vid_0b5e&pid_2a71:/devices/pci0000:00/usb1/1-2");
const QString otherNotice = QStringLiteral("usb:vid_046d&pid_c52b:/devices/pci0000:00/usb1/1-3");

using kiv::emu::ThreadHold;
} // namespace

class TestMainWindow : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture emu;
  std::shared_ptr<gui::RecordingMessagePresenter> presenter;
  QPointer<kiv::platform::FakeUsbNoticeSource> usb;

  etc::Settings *settings() { return etc::Settings::instance(); }

  // Builds the window the way the program does: messages off while it is
  // built, then shown.
  std::unique_ptr<MainWindow> makeWindow() {
    gui::MessageDialog::setEnabled(false);
    auto window = std::make_unique<MainWindow>();
    window->show();
    return window;
  }

  // A fresh keyboard on the port pair; the previous one's ports go away.
  void replugKeyboard() {
    if (emu.kbd)
      emu.kbd->unplug();
    emu.plugKeyboard();
  }

  static int queued() { return comm::KeyboardCommunicator::instance()->queue().totalCount(); }

  // The file of the tone page's edit state.
  static QString editStateFile(MainWindow &w) {
    auto *page = w.findChild<kiv::ted::gui::ToneEditorWidgetForPublish *>();
    return page ? page->editState().fileName() : QString();
  }

  // Drags files from outside the program over a list's point and drops
  // them there, as a user does.  Whether the list took the drop.
  static bool dropFiles(QAbstractItemView *list, const QList<QUrl> &files, const QPoint &at) {
    QMimeData dropped;
    dropped.setUrls(files);
    QWidget *target = list->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted())
      return false;
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return true;
  }

  // Keeps the communication thread busy with one running command until the
  // hold is released (or goes).
  // The caller checks holding() (the thread has started the hold).
  static std::unique_ptr<ThreadHold> occupyCommunicationThread() {
    auto hold = std::make_unique<ThreadHold>(*comm::KeyboardCommunicator::instance());
    const bool held = hold->waitHolding();
    Q_UNUSED(held)
    return hold;
  }

  // A read that queues behind everything queued before it: true once the
  // keyboard answered it.
  static bool barrier() {
    bool ok = false;
    comm::KeyboardCommunicator::instance()->readParameter(sysex::PS::SYSTEM, 0, 0, 0, {},
                                                          sysex::PS::WORK, &ok);
    return ok;
  }

  // Data folder `path`, and conversion settings that take the whole song.
  void usePhraseDataFolder(const QString &path) {
    settings()->dataDirectory = path;
    settings()->phraseConvert = etc::PhraseConvertSettings();
    settings()->phraseConvert.from = 0;
    settings()->phraseConvert.to = 0;
    settings()->save();
  }

  // The user loads the tone file on the keyboard once the keyboard has taken
  // the page's request to expect it and the page's load wait listens; the
  // page then edits live.
  void loadOnTheKeyboard(kiv::ted::gui::ToneEditorWidgetForPublish *page,
                         kiv::emu::EmuLoadHandshake &handshake, const QString &file) {
    QVERIFY(kiv::emu::readyForLoad(handshake, *comm::KeyboardCommunicator::instance()));
    QCOMPARE(kiv::emu::emuLoadToneFile(*emu.kbd, handshake, file).result, 0);
    QTRY_VERIFY(page->delegate().isLiveEditing());
  }

  // The reverb send of the tone's set in the keyboard's memory.
  static kiv::emu::ParameterKey reverbKey(int memType) {
    return kiv::emu::ParameterKey(sysex::PS::TONE, memType, 0, 50, 0);
  }

  // A window over the emulated keyboard with Out Wait Time `outWaitTime`
  // whose user tone page edits live: a melody tone "Turn" converted with
  // reverb 40 into a data folder of its own and loaded by the keyboard.
  // The reverb reads 40 in the tone's USER and WORK sets.  `page` stays null
  // (and the test failed) when it did not get there.
  struct LiveTone {
    std::unique_ptr<kiv::emu::EmuLoadHandshake> handshake;
    QTemporaryDir data;
    std::unique_ptr<MainWindow> window;
    kiv::ted::gui::ToneEditorWidgetForPublish *page = nullptr;
  };

  void setUpLiveTone(LiveTone &tone, int outWaitTime) {
    settings()->outWaitTime = quint32(outWaitTime);
    settings()->save();
    usertonetest::clearEditState();
    tone.handshake = std::make_unique<kiv::emu::EmuLoadHandshake>(*emu.kbd, *emu.sys);
    settings()->dataDirectory = tone.data.path();
    tone.window = makeWindow();
    QVERIFY(tone.window->isKeyboardConnected());
    QCOMPARE(comm::KeyboardCommunicator::instance()->deviceHandler()->sendInterval(), outWaitTime);
    auto *page = tone.window->findChild<kiv::ted::gui::ToneEditorWidgetForPublish *>();
    QVERIFY(page);
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    QVERIFY(!page->isTimbreEditorShown());
    ui->melodyRadioButton->setChecked(true);
    ui->timberSelectOKPushButton->click();
    QCOMPARE(page->waveLayout()->mode(), 0);
    const QString fixtures = qEnvironmentVariable("VQ_FIXTURES");
    QVERIFY(page->waveLayout()->addWave(
        WaveRange{0, 127, 0, 127},
        QUrl::fromLocalFile(fixtures + QStringLiteral("/tonefile/mono16_44k.wav"))));
    page->waveLayout()->emitLayoutChanged();
    ui->melodyReverbSendSpinBox->setValue(40);
    ui->toneFileNameLineEdit->setText(QStringLiteral("Turn"));
    ui->outputEditTargetToneFileButton->click();
    QVERIFY(page->isConverted());
    loadOnTheKeyboard(page, *tone.handshake, tone.data.filePath(QStringLiteral("Turn.qtn")));
    if (QTest::currentTestFailed())
      return;
    emu.kbd->setValue(reverbKey(sysex::PS::WORK), 40);
    QCOMPARE(emu.kbd->value(reverbKey(sysex::PS::USER)), 40u);
    tone.page = page;
  }

private slots:
  void initTestCase() {
    kiv::emu::EmuFixture::Options options;
    options.searchReplyTimeoutMs = 200;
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

  void init() {
    etc::Settings *s = settings();
    s->autoSearch = true;
    s->lastConnectedModel.clear();
    s->lastConnectedRevision = 0;
    s->midiIn.clear();
    s->midiOut.clear();
    s->outWaitTime = 0;
    s->windowGeometry = QRect(40, 40, 702, 504);
    s->save();
    presenter->shown.clear();
    presenter->answers.clear();
    replugKeyboard();
  }

  void cleanupTestCase() { kiv::platform::setUsbNoticeSourceFactory({}); }

  // ----- start-up

  void startupWithKeyboardConnected() {
    auto w = makeWindow();
    QCOMPARE(w->windowTitle(), etc::productTitle());
    QVERIFY(w->isKeyboardConnected());
    // The model and the pair that answered are stored, the name trimmed.
    QCOMPARE(settings()->lastConnectedModel, QStringLiteral("RT-9K"));
    QCOMPARE(settings()->lastConnectedRevision, 35520u);
    QCOMPARE(settings()->midiIn, kiv::emu::EmuFixture::portName());
    QCOMPARE(settings()->midiOut, kiv::emu::EmuFixture::portName());
    const data::KeyboardInfo *current = data::KeyboardInfo::current;
    QVERIFY(current);
    QCOMPARE(current->modelName().trimmed(), QStringLiteral("RT-9K"));
    QCOMPARE(w->labelKeyboardName->text(), QStringLiteral("RT-9K"));
    QCOMPARE(w->labelPackageKeyboardName->text(), QStringLiteral("RT-9K"));
    QVERIFY(w->widgetTransferKeyboard->isEnabled());
    // The preference page heard the outcome of the start-up connection.
    QCOMPARE(w->pagePreference->form()->midiDeviceStateLabel->text(), QStringLiteral("Connection OK"));
    // The start page is current, the splash is gone at its end, the
    // package-edit button hidden, and messages and please-wait windows are back.
    QCOMPARE(w->stackedWidget->currentWidget(), w->pageParameterEditor);
    QVERIFY(w->toolButtonParameterEdit->isChecked());
    QVERIFY(w->toolButtonPackageEdit->isHidden());
    QVERIFY(!w->splashWindow()->isVisible());
    QCOMPARE(w->splashWindow()->progressValue(), w->splashWindow()->findChild<QProgressBar *>()->maximum());
    QVERIFY(w->commandProgressIndicator->isHidden());
    QVERIFY(gui::MessageDialog::isEnabled());
    QVERIFY(w->comboBoxNormal->count() > 0);
    QVERIFY(presenter->shown.isEmpty());
  }

  void startupWithoutKeyboard() {
    settings()->lastConnectedModel = QStringLiteral("RT-9K");
    settings()->lastConnectedRevision = 100;
    settings()->save();
    emu.kbd->unplug();
    auto w = makeWindow();
    QCOMPARE(w->windowTitle(), etc::productTitle() + QStringLiteral(" <Disconnected>"));
    QVERIFY(!w->isKeyboardConnected());
    for (QLabel *label : {w->labelKeyboardName, w->labelBackupKeyboardName, w->labelPackageKeyboardName})
      QCOMPARE(label->text(), QStringLiteral("<Disconnected>"));
    QVERIFY(!w->widgetTransferKeyboard->isEnabled());
    QVERIFY(!w->widgetPackageTransferSend->isEnabled());
    QVERIFY(w->pagePreference->form()->midiDeviceStateLabel->text().contains(QStringLiteral("Communication Error")));
    // The stored model becomes current; nothing is written on failure.
    QCOMPARE(settings()->lastConnectedRevision, 100u);
    QCOMPARE(data::KeyboardInfo::find(QStringLiteral("RT-9K"), 100), data::KeyboardInfo::current.load());
    QVERIFY(presenter->shown.isEmpty());
  }

  // A package dropped on the package-transfer keyboard picture goes to the
  // send button, which talks to the program's communicator: the user is
  // asked whether to send it (answered No here, so nothing is sent).
  void packageDropReachesTheSendButton() {
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    QCOMPARE(w->sendPackageButton->communicator, comm::KeyboardCommunicator::instance());
    QCOMPARE(w->sendPackageButton->cancelSource, static_cast<QObject *>(w->commandProgressIndicator));
    presenter->shown.clear();
    emit w->packageDataKeyboardLabel->packageFileDropped(QStringLiteral("/tmp/songs.QPK"));
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.first().title, QStringLiteral("Confirmation"));
    QVERIFY(presenter->shown.first().text.contains(QStringLiteral("songs.QPK")));
  }

  // The transfer page's keyboard list talks to the program's communicator,
  // asks the window's replace question, shows the category chosen in the
  // category box, and drives the memory bar.
  void keyboardListIsWiredIntoTheTransferPage() {
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    gui::KeyboardTreeView *view = w->keyboardTreeView;
    QCOMPARE(view->communicator, comm::KeyboardCommunicator::instance());
    QCOMPARE(view->replaceChecker, static_cast<etc::GenericChecker *>(w->dataReplaceChecker()));
    QCOMPARE(view->cancelSignalSource().sender.data(), static_cast<QObject *>(w->commandProgressIndicator));
    QCOMPARE(view->suspendSignalSource().sender.data(), static_cast<QObject *>(w->commandProgressIndicator));
    const data::DataCategory *shown = w->comboBoxNormal->currentCategory();
    QVERIFY(shown);
    QCOMPARE(view->model()->rowCount(), data::KeyboardInfo::current.load()->areaCount(shown));
    const int phraseIndex = w->comboBoxNormal->findText(data::PhraseDataCategory::instance()->displayName());
    QVERIFY(phraseIndex >= 0);
    w->comboBoxNormal->setCurrentIndex(phraseIndex);
    QCOMPARE(view->model()->rowCount(), 1000);
    QVERIFY(!w->keyboardProgressBar->isHidden());
    emit view->notifyCategoryMemoryError();
    QCOMPARE(w->keyboardProgressBar->format(), QStringLiteral("<Error>"));
    emit view->notifyCategoryMemoryOk();
    QCOMPARE(w->keyboardProgressBar->format(), QStringLiteral("%p% used"));
    emit view->notifyMemoryDisplayRequired(false);
    QVERIFY(w->keyboardProgressBar->isHidden());
    emit view->notifyError(comm::CommandErrorCode::PhraseTooLarge, QStringLiteral("Send to Phrase area 3"));
    QTRY_COMPARE(presenter->shown.size(), 1);
    QVERIFY(presenter->shown.first().text.contains(QStringLiteral("Send to Phrase area 3")));
  }

  // The keyboard unplugged in the middle of a series of phrase sends: the
  // rows not read end as "<Error>", "Communication Error" shows once, and
  // the memory bar ends as "<Error>" with the range 0..1 instead of an
  // endless busy bar, also when the list is reloaded.
  void memoryBarShowsTheErrorAfterAnUnplug() {
    const int handshake = comm::CommTiming::handshakeTimeoutMs();
    comm::CommTiming::setHandshakeTimeoutMs(400);
    const auto restore = qScopeGuard([handshake] { comm::CommTiming::setHandshakeTimeoutMs(handshake); });
    kiv::emu::EmuBulk bulk(*emu.kbd, *emu.sys);
    emu.sys->setCategoryMemory(35, 200000);
    settings()->outWaitTime = 20;
    settings()->save();
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    w->stackedWidget->setCurrentWidget(w->pageTransfer);
    gui::KeyboardTreeView *view = w->keyboardTreeView;
    const data::DataCategory *phrase = data::PhraseDataCategory::instance();
    w->comboBoxNormal->setCurrentIndex(w->comboBoxNormal->findText(phrase->displayName()));
    QCOMPARE(view->model()->rowCount(), 1000);
    QProgressBar *bar = w->keyboardProgressBar;
    QTRY_COMPARE_WITH_TIMEOUT(bar->maximum(), 100, 5000);
    QCOMPARE(bar->format(), QStringLiteral("%p% used"));
    // Rows still loading refuse drops: the list is scrolled over rows 10 to
    // 29 so that all of them are read.
    for (int row = 10; row < 30; ++row) {
      const QModelIndex index = view->model()->index(row, 1);
      view->scrollTo(index);
      QTRY_VERIFY_WITH_TIMEOUT(index.data().toString() != gui::KeyboardTreeView::loadingText(), 5000);
    }
    const QModelIndex target = view->model()->index(10, 1);
    view->scrollTo(target, QAbstractItemView::PositionAtTop);

    QTemporaryDir files;
    QList<QUrl> urls;
    for (int i = 0; i < 20; ++i) {
      const QString path = files.filePath(QStringLiteral("phrase%1.QPH").arg(i, 2, 10, QLatin1Char('0')));
      QVERIFY(phrasetest::writeFile(path, vqpkg::dataFile(phrase, 150, quint32(100 + i))));
      urls << QUrl::fromLocalFile(path);
    }
    int done = 0;
    connect(view, &gui::KeyboardTreeView::commandFinished, this, [&done, this] {
      if (++done == 6)
        emu.kbd->unplug();
    });
    presenter->shown.clear();
    QVERIFY(dropFiles(view, urls, view->visualRect(target).center()));
    QTRY_COMPARE_WITH_TIMEOUT(done, 20, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(queued(), 0, 20000);
    const auto errorRows = [view] {
      int n = 0;
      for (int row = 0; row < view->model()->rowCount(); ++row)
        n += view->model()->index(row, 1).data().toString() == gui::KeyboardTreeView::errorText();
      return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(errorRows() > 0, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(bar->format(), QStringLiteral("<Error>"), 20000);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 1);
    QStringList texts;
    for (const auto &box : presenter->shown)
      texts << box.text;
    QVERIFY(!texts.filter(QStringLiteral("Communication Error")).isEmpty());
    QTest::qWait(300); // nothing later turns it back into a busy bar
    QCOMPARE(bar->maximum(), 1);
    vqtest::shoot(*w, QStringLiteral("memorybar_after_unplug"));

    // Reloading the list reads the bar again, which fails the same way.
    presenter->shown.clear();
    view->reload();
    QTRY_COMPARE_WITH_TIMEOUT(bar->format(), QStringLiteral("<Error>"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(bar->maximum(), 1, 20000);
    QCOMPARE(bar->minimum(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(view->model()->index(10, 1).data().toString() ==
                                 gui::KeyboardTreeView::errorText(),
                             20000);
    vqtest::shoot(*w, QStringLiteral("memorybar_after_reload"));
  }

  // The stack's audio page is the card audio page, built at start-up like
  // the others but reached by no mode button.
  void audioPageIsTheCardAudioPage() {
    auto w = makeWindow();
    QCOMPARE(w->stackedWidget->indexOf(w->pageAudio), 5);
    QCOMPARE(w->stackedWidget->widget(5)->metaObject()->className(), "kiv::lorb::gui::CardAudioWidget");
    QCOMPARE(w->pageAudio->objectName(), QStringLiteral("pageAudio"));
    QVERIFY(w->pageAudio->findChild<QWidget *>(QStringLiteral("cardAudioPlayOnlyTreeView")));
  }

  // Start-up does not wait forever for the model-name answer: with the
  // line held by a running command it goes on disconnected after the
  // time-out; the keyboard is taken at its next arrival.
  void startupGivesUpWaitingForTheFirstAnswer() {
    MainWindow::ConnectionTiming timing = MainWindow::connectionTiming();
    MainWindow::ConnectionTiming shortWait = timing;
    shortWait.firstAnswerTimeout = 150;
    MainWindow::setConnectionTiming(shortWait);
    // The line is held until start-up has gone on: however long building
    // the window takes, start-up went on while the line was still held.
    auto hold = occupyCommunicationThread();
    QVERIFY(hold->holding());
    auto w = makeWindow();
    MainWindow::setConnectionTiming(timing);
    QVERIFY(hold->holding());
    QVERIFY(w->windowTitle().endsWith(QStringLiteral("<Disconnected>")));
    QVERIFY(!w->isKeyboardConnected());
    // The held line frees; the late answer finds no device open.
    hold->release();
    QTRY_VERIFY_WITH_TIMEOUT(hold->ended(), 20000);
    ThreadHold last(*comm::KeyboardCommunicator::instance(), comm::CommandQueue::PriorityCount - 1);
    last.release();
    QTRY_VERIFY_WITH_TIMEOUT(last.ended(), 20000);
    QCoreApplication::processEvents();
    QVERIFY(!w->isKeyboardConnected());
    usb->emitArrival(keyboardNotice);
    QTRY_VERIFY(w->isKeyboardConnected());
    QCOMPARE(w->windowTitle(), etc::productTitle());
  }

  // ----- USB notices

  void noticeMatching_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("udev name") << keyboardNotice << true;
    QTest::newRow("capitals inside a longer path")
        << QStringLiteral("\\\\?\\USB#VID_0B5E&PID_2A71#5&2C1A&0&1#{a5dcbf10}") << true;
    QTest::newRow("another device") << otherNotice << false;
    QTest::newRow("vendor only") << QStringLiteral("usb:vid_0b5e&pid_2a70:") << false;
    QTest::newRow("empty") << QString() << false;
  }
  void noticeMatching() {
    QFETCH(QString, name);
    QFETCH(bool, keyboard);
    QCOMPARE(etc::isKeyboardDeviceNotice(name), keyboard);
    QCOMPARE(kiv::platform::UsbNoticeSource::deviceName(0x0b5e, 0x2a71, QStringLiteral("/x")),
             QStringLiteral("usb:vid_0b5e&pid_2a71:/x"));
  }

  void arrivalConnectsOnceAfterTheDelay() {
    emu.kbd->unplug();
    auto w = makeWindow();
    QVERIFY(!w->isKeyboardConnected());
    QVERIFY(usb);
    QSignalSpy succeeded(w.get(), &MainWindow::midiDeviceConnectionSucceeded);
    QSignalSpy timeouts(w->reconnectTimerObject(), &QTimer::timeout);

    usb->emitArrival(otherNotice); // not the keyboard: ignored
    QVERIFY(!w->reconnectTimerObject()->isActive());

    replugKeyboard();
    // A device with several interfaces announces itself several times.
    for (int i = 0; i < 3; ++i)
      usb->emitArrival(keyboardNotice);
    QVERIFY(w->reconnectTimerObject()->isActive());
    QCOMPARE(w->reconnectTimerObject()->interval(), MainWindow::connectionTiming().arrivalDelay);
    QTRY_VERIFY(w->isKeyboardConnected());
    QCOMPARE(timeouts.count(), 1);
    QCOMPARE(succeeded.count(), 1);
    QCOMPARE(w->windowTitle(), etc::productTitle());

    // An arrival while connected resets the retry count and nothing else.
    usb->emitArrival(keyboardNotice);
    QVERIFY(!w->reconnectTimerObject()->isActive());
    QCOMPARE(w->retries(), 0);
  }

  void failedSearchRetriesAtMostFourTimes() {
    emu.kbd->unplug();
    auto w = makeWindow();
    QSignalSpy timeouts(w->reconnectTimerObject(), &QTimer::timeout);
    QSignalSpy failed(w.get(), &MainWindow::midiDeviceConnectionFailed);
    usb->emitArrival(keyboardNotice);
    // One attempt after the arrival and four retries, the last one failing
    // into the disconnected state at once.
    QTRY_COMPARE(w->retries(), 4);
    QTRY_VERIFY(failed.count() > 0);
    QCOMPARE(w->reconnectTimerObject()->interval(), MainWindow::connectionTiming().retryInterval);
    QTest::qWait(4 * MainWindow::connectionTiming().retryInterval);
    QCOMPARE(timeouts.count(), 5);
    QVERIFY(!w->reconnectTimerObject()->isActive());
    QVERIFY(!w->isKeyboardConnected());

    // A keyboard that starts answering during the retries is taken.
    replugKeyboard();
    usb->emitArrival(keyboardNotice);
    QTRY_VERIFY(w->isKeyboardConnected());
  }

  void removalChecksWhetherTheKeyboardStillAnswers() {
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    QSignalSpy failed(w.get(), &MainWindow::midiDeviceConnectionFailed);

    // Another interface went away: the keyboard still answers.
    usb->emitRemoval(keyboardNotice);
    QVERIFY(w->isKeyboardConnected());
    usb->emitRemoval(otherNotice);
    QVERIFY(w->isKeyboardConnected());

    emu.kbd->unplug();
    usb->emitRemoval(keyboardNotice);
    QVERIFY(!w->isKeyboardConnected());
    QVERIFY(w->windowTitle().endsWith(QStringLiteral(" <Disconnected>")));
    QVERIFY(failed.count() >= 1);
    // A removal while disconnected changes nothing.
    const int before = failed.count();
    usb->emitRemoval(keyboardNotice);
    QCOMPARE(failed.count(), before);
  }

  // The disconnected state reloads the keyboard list: the greyed list keeps
  // neither the old keyboard's names nor rows still waiting for a read.
  void disconnectionReloadsTheKeyboardList() {
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    gui::KeyboardTreeView *view = w->keyboardTreeView;
    const data::DataCategory *shown = w->comboBoxNormal->currentCategory();
    QVERIFY(shown);
    QCOMPARE(view->model()->rowCount(), data::KeyboardInfo::current.load()->areaCount(shown));
    QVERIFY(view->model()->rowCount() > 1);
    emu.kbd->unplug();
    usb->emitRemoval(keyboardNotice);
    QVERIFY(!w->isKeyboardConnected());
    QCOMPARE(view->model()->rowCount(), 1);
    for (int column = 0; column < view->model()->columnCount(); ++column)
      QVERIFY(view->model()->index(0, column).data().toString().isEmpty());
    w->stackedWidget->setCurrentWidget(w->pageTransfer);
    vqtest::shoot(*w, QStringLiteral("transfer_disconnected"));
  }

  void removalWhileTheKeyboardAnswersKeepsTheToneLoadWait() {
    // A converted tone waits for the keyboard's load when another device of
    // the keyboard's kind is unplugged: the removal check cancels the wait,
    // finds the keyboard still answering, and the wait is armed again, so
    // loading the file on the keyboard still makes the tone live.
    kiv::emu::EmuLoadHandshake handshake(*emu.kbd, *emu.sys);
    QTemporaryDir data;
    settings()->dataDirectory = data.path();
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    auto *page = w->findChild<kiv::ted::gui::ToneEditorWidgetForPublish *>();
    QVERIFY(page);
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    if (!page->isTimbreEditorShown()) {
      ui->drumRadioButton->setChecked(true);
      ui->timberSelectOKPushButton->click();
    }
    QCOMPARE(page->waveLayout()->mode(), 1);
    const QString fixtures = qEnvironmentVariable("VQ_FIXTURES");
    QVERIFY(page->waveLayout()->addWave(
        WaveRange{36, 36, 116, 127},
        QUrl::fromLocalFile(fixtures + QStringLiteral("/tonefile/mono16_44k.wav"))));
    page->waveLayout()->emitLayoutChanged();
    ui->toneFileNameLineEdit->setText(QStringLiteral("Unplug"));
    ui->outputEditTargetToneFileButton->click();
    QVERIFY(page->isConverted());
    auto *comm = comm::KeyboardCommunicator::instance();
    const auto waitRuns = [comm] {
      return qobject_cast<comm::WaitLoadCompletedCommand *>(
                 comm->communicationThread()->currentCommand().data()) != nullptr;
    };
    QTRY_VERIFY(waitRuns());

    usb->emitRemoval(keyboardNotice);
    QVERIFY(w->isKeyboardConnected());
    QVERIFY(page->isConverted());
    QTRY_VERIFY(waitRuns() && page->delegate().isWaiting());
    loadOnTheKeyboard(page, handshake, QDir(data.path()).filePath(QStringLiteral("Unplug.qdr")));
    if (QTest::currentTestFailed())
      return;
    QVERIFY(ui->outputEditedToneFileButton->isEnabled());
    ui->releaseWavePushButton->click();
  }

  void removalWhileCommandsRunWaitsForTheProgressPanel() {
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    w->commandProgressIndicator->show();
    emu.kbd->unplug();
    usb->emitRemoval(keyboardNotice);
    QVERIFY(w->isKeyboardConnected()); // deferred
    w->commandProgressIndicator->hide(); // the panel hides: a full attempt runs
    QTRY_VERIFY(!w->isKeyboardConnected());
    // The attempt's own model-name read has answered, and its answer has
    // reached the window, however long that takes on a busy machine.
    QTRY_VERIFY(queued() == 0 && !comm::KeyboardCommunicator::instance()->communicationThread()->currentCommand());
    QCoreApplication::processEvents();
    // The deferral was used up: a second hide runs no attempt.
    QSignalSpy failed(w.get(), &MainWindow::midiDeviceConnectionFailed);
    w->commandProgressIndicator->show();
    w->commandProgressIndicator->hide();
    QTest::qWait(50);
    QCOMPARE(failed.count(), 0);
  }

  // ----- transfers while the keyboard is held

  // A converted tone whose file the keyboard has not loaded yet: the user
  // tone page's load wait runs on the communication thread.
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
    const int top = page->waveLayout()->mode() == 1 ? 36 : 0;
    if (!page->waveLayout()->addWave(
            WaveRange{top, top == 0 ? 127 : 36, top == 0 ? 0 : 116, 127},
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

  // While a converted tone waits for the keyboard's load, that wait holds
  // every command (the keyboard list stays "<Loading>" until Relocate); a
  // task that does not end holds them the same way.  Sending a package,
  // restoring a backup or receiving one then says what holds the keyboard,
  // never "Communication Error": the keyboard answers.  The tone's wait is
  // left as it was, nothing is queued, and once the hold ends the send goes
  // on to its question.
  void transfersTellWhatHoldsTheKeyboard_data() {
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("action");
    for (const char *holder : {"load wait", "busy"})
      for (const char *action : {"send package", "restore backup", "receive backup"})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(holder), QLatin1String(action))))
            << QString::fromLatin1(holder) << QString::fromLatin1(action);
  }
  void transfersTellWhatHoldsTheKeyboard() {
    QFETCH(QString, holder);
    QFETCH(QString, action);
    // A read that cannot start gives up soon here (5 s in the program).
    comm::CommTiming::setSyncStartTimeoutMs(400);
    auto timing = qScopeGuard(
        [] { comm::CommTiming::setSyncStartTimeoutMs(comm::CommTiming::DefaultSyncStartTimeoutMs); });
    usertonetest::clearEditState();
    QTemporaryDir data;
    settings()->dataDirectory = data.path();
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    kiv::ted::gui::ToneEditorWidgetForPublish *page = nullptr;
    std::unique_ptr<ThreadHold> hold;
    if (holder == QLatin1String("load wait")) {
      page = convertTone(*w, QStringLiteral("Held"));
      QVERIFY(page);
    } else {
      hold = occupyCommunicationThread();
      QVERIFY(hold->holding());
    }
    const QString package = QDir(data.path()).filePath(QStringLiteral("songs.QPK"));
    const auto start = [&] {
      if (action == QLatin1String("send package"))
        emit w->packageDataKeyboardLabel->packageFileDropped(package);
      else if (action == QLatin1String("restore backup"))
        w->loadBackupPushButton->beginSend(package);
      else
        w->saveBackupPushButton->receiveAll();
    };
    QVERIFY(w->saveBackupPushButton->isEnabled());
    presenter->shown.clear();
    QSignalSpy registered(comm::KeyboardCommunicator::instance(),
                          &comm::BaseKeyboardCommunicator::newHeavyCommandRegistered);
    start();
    QTRY_VERIFY(!presenter->shown.isEmpty());
    QTest::qWait(50);
    QStringList texts;
    for (const auto &box : presenter->shown)
      texts << box.title + QStringLiteral(": ") + box.text;
    const QString told =
        holder == QLatin1String("load wait")
            ? QStringLiteral("QPN is waiting for the converted Tone file to be loaded.\n"
                             "Load the file into QPN, or press Relocate on the Wave Convert page, then try again.")
            : QStringLiteral("QPN is busy with another task and did not take the request.\n"
                             "Try again when that task has ended.");
    QCOMPARE(texts, QStringList{QStringLiteral("Error: ") + told});
    if (action == QLatin1String("send package")) {
      const auto box = gui::QtMessagePresenter::createBox(presenter->shown.first());
      box->show(); // lays the text out as the user sees it
      vqtest::shoot(*box, QStringLiteral("package-send-held-by-") + QString(holder).replace(' ', '-'));
    }
    QCOMPARE(registered.count(), 0);
    QVERIFY(!w->saveBackupPushButton->isRunning());

    // The hold ends: Relocate gives the tone back (its wait is cancelled),
    // or the task ends.  The keyboard answers the send's check at once.
    if (page) {
      QVERIFY(page->delegate().isWaiting());
      page->form()->releaseWavePushButton->click();
    } else {
      hold.reset();
    }
    if (action == QLatin1String("receive backup"))
      return;
    presenter->shown.clear();
    start();
    QTRY_COMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.first().text, QStringLiteral("Send Package \"songs.QPK\",\nSure?"));
  }

  // ----- pages

  void pageChangesDropQueuedCommands() {
    auto w = makeWindow();
    QSignalSpy preference(w.get(), &MainWindow::preferenceModeTransitioned);
    QSignalSpy parameterEdit(w.get(), &MainWindow::parameterEditModeTransitioned);
    auto hold = occupyCommunicationThread();
    QVERIFY(hold->holding());
    auto *communicator = comm::KeyboardCommunicator::instance();
    communicator->enqueueWait(10, 3);
    communicator->enqueueWait(10, 4);
    communicator->enqueueWait(10, 1);
    QCOMPARE(queued(), 3);
    QTest::mouseClick(w->toolButtonPreference, Qt::LeftButton);
    QCOMPARE(w->stackedWidget->currentWidget(), w->pagePreference);
    QCOMPARE(preference.count(), 1);
    // A long transfer (priority 4) is the user's: it stays queued.
    QCOMPARE(queued(), 1);
    QCOMPARE(communicator->queue().count(comm::BaseKeyboardCommunicator::HeavyCommandPriority), 1);
    // The page's button again: no page change, no signal.
    communicator->enqueueWait(10, 3);
    QTest::mouseClick(w->toolButtonPreference, Qt::LeftButton);
    QCOMPARE(preference.count(), 1);
    QCOMPARE(queued(), 2);
    // A change made by program code drops the queue too.
    w->stackedWidget->setCurrentWidget(w->pageTransfer);
    QCOMPARE(queued(), 1);
    QTest::mouseClick(w->toolButtonParameterEdit, Qt::LeftButton);
    QCOMPARE(parameterEdit.count(), 1);
  }

  // What the tone page shows reaches the keyboard whatever page is shown
  // next: live writes still queued behind a slow line (Out Wait Time) or a
  // busy one are not dropped by the page change.
  void liveEditsSurviveAPageChange_data() {
    QTest::addColumn<int>("outWaitTime");
    QTest::addColumn<bool>("lineBusy");
    QTest::newRow("out wait 10 ms") << 10 << false;
    QTest::newRow("no wait, line busy") << 0 << true;
  }

  void liveEditsSurviveAPageChange() {
    QFETCH(int, outWaitTime);
    QFETCH(bool, lineBusy);
    // A melody tone, converted with reverb 40 and loaded: live.
    LiveTone tone;
    setUpLiveTone(tone, outWaitTime);
    if (!tone.page)
      return;
    MainWindow *w = tone.window.get();
    Ui::ToneEditorWidgetForPublish *ui = tone.page->form();
    const kiv::emu::ParameterKey user = reverbKey(sysex::PS::USER);
    const kiv::emu::ParameterKey work = reverbKey(sysex::PS::WORK);

    std::unique_ptr<ThreadHold> hold;
    if (lineBusy) {
      hold = occupyCommunicationThread();
      QVERIFY(hold->holding());
    }
    // The dial turned quickly from 50 to 70, then the Preference button.
    for (int v = 50; v <= 70; ++v)
      ui->melodyReverbSendDial->setValue(v);
    QVERIFY(queued() > 0);
    QTest::mouseClick(w->toolButtonPreference, Qt::LeftButton);
    QCOMPARE(w->stackedWidget->currentWidget(), w->pagePreference);
    if (hold)
      hold->release();
    QVERIFY(barrier());
    QCOMPARE(ui->melodyReverbSendSpinBox->value(), 70);
    QCOMPARE(emu.kbd->value(user), 70u);
    QCOMPARE(emu.kbd->value(work), 70u);

    // And after going back.
    QTest::mouseClick(w->toolButtonParameterEdit, Qt::LeftButton);
    QVERIFY(barrier());
    QCOMPARE(emu.kbd->value(user), 70u);
    QCOMPARE(emu.kbd->value(work), 70u);
    QCOMPARE(ui->melodyReverbSendDial->value(), 70);
    ui->releaseWavePushButton->click();
  }

  // An action the user started on the tone page and was told of is not cut
  // by a page change right after it: the keyboard gets all of it, in its
  // order, however slow the line.
  void userActionsSurviveAPageChange_data() {
    QTest::addColumn<int>("outWaitTime");
    QTest::addColumn<QString>("action");
    for (const int wait : {10, 0})
      for (const char *action : {"save", "relocate", "relocate, convert"})
        QTest::addRow("%s, out wait %d ms", action, wait) << wait << QString::fromLatin1(action);
  }

  void userActionsSurviveAPageChange() {
    QFETCH(int, outWaitTime);
    QFETCH(QString, action);
    LiveTone tone;
    setUpLiveTone(tone, outWaitTime);
    if (!tone.page)
      return;
    MainWindow *w = tone.window.get();
    kiv::ted::gui::ToneEditorWidgetForPublish *page = tone.page;
    kiv::emu::EmuLoadHandshake &handshake = *tone.handshake;
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    const kiv::emu::ParameterKey user = reverbKey(sysex::PS::USER);
    const kiv::emu::ParameterKey work = reverbKey(sysex::PS::WORK);
    QCOMPARE(handshake.reloadRequests(), QList<int>());
    QCOMPARE(handshake.releaseCount(), 0);
    // The set-up's load was reported once the keyboard had taken the request
    // to expect it: the keyboard expects nothing now, so expecting a load
    // below can only come from the row's own request.
    QVERIFY(!handshake.expectingLoad());
    for (QMessageBox *box : page->findChildren<QMessageBox *>())
      box->close();
    QTRY_VERIFY(!page->delegate().isReadingFreeWaveMemory()); // the one of going live

    // The reverb dial turned 40 -> 60, the page's poll of the free memory,
    // the action, then Preference at once.  Behind the slow line the
    // communication thread is held until the page has changed, so all of it
    // is still queued then whatever the machine's speed.
    std::unique_ptr<ThreadHold> hold;
    if (outWaitTime > 0) {
      hold = occupyCommunicationThread();
      QVERIFY(hold->holding());
    }
    for (int v = 41; v <= 60; ++v)
      ui->melodyReverbSendDial->setValue(v);
    bool polled = false;
    QVERIFY(page->delegate().readFreeWaveMemory(
        [&polled](const kiv::ted::data::ToneEditDelegate::SystemAnswer &) { polled = true; }));
    if (action == QLatin1String("save")) {
      ui->outputEditedToneFileButton->click();
    } else {
      ui->releaseWavePushButton->click();
      QVERIFY(!page->isConverted());
      if (action == QLatin1String("relocate, convert")) {
        ui->toneFileNameLineEdit->setText(QStringLiteral("Turn2"));
        ui->outputEditTargetToneFileButton->click();
        QVERIFY(page->isConverted());
      }
    }
    QStringList notes;
    for (QMessageBox *box : page->findChildren<QMessageBox *>())
      if (box->isVisible())
        notes << box->text();
    QTest::mouseClick(w->toolButtonPreference, Qt::LeftButton);
    QCOMPARE(w->stackedWidget->currentWidget(), w->pagePreference);
    if (hold) {
      // What the page asked for itself went with the page change.
      QVERIFY(!page->delegate().isReadingFreeWaveMemory());
      QVERIFY(queued() > 0);
      hold->release();
    }

    if (action == QLatin1String("save")) {
      QCOMPARE(notes, QStringList{QStringLiteral("The procedure completed successfully.")});
      QVERIFY(barrier());
      QCOMPARE(emu.kbd->value(work), 60u);
      QCOMPARE(emu.kbd->value(user), 60u);
      // The reload request of the tone just written: EDITOR_DATA {0, 1170},
      // then EDITOR_COMMAND 1.
      QCOMPARE(handshake.reloadRequests(), QList<int>{1170});
      QVERIFY(page->delegate().isLiveEditing());
    } else if (action == QLatin1String("relocate")) {
      QVERIFY(barrier());
      QCOMPARE(emu.kbd->value(work), 60u);
      QCOMPARE(emu.kbd->value(user), 60u);
      // EDITOR_DATA 1, then EDITOR_COMMAND 0: the editor let go.
      QCOMPARE(handshake.releaseCount(), 1);
      QVERIFY(!handshake.expectingLoad());
    } else {
      QCOMPARE(notes, QStringList{QStringLiteral("The procedure completed successfully.\nLoad the "
                                                 "file into QPN by using USB Flash drive.")});
      // Released, then told to expect a melody tone; the load wait runs.
      QTRY_VERIFY(handshake.expectingLoad());
      QCOMPARE(handshake.releaseCount(), 1);
      QCOMPARE(handshake.expectedKind(), 0);
      QCOMPARE(emu.kbd->value(work), 60u);
      QVERIFY(!page->delegate().isLiveEditing());
      QVERIFY(!ui->outputEditedToneFileButton->isEnabled());
      loadOnTheKeyboard(page, handshake, tone.data.filePath(QStringLiteral("Turn2.qtn")));
      QVERIFY(ui->outputEditedToneFileButton->isEnabled());
      QTest::mouseClick(w->toolButtonParameterEdit, Qt::LeftButton);
      ui->melodyReverbSendSpinBox->setValue(100);
      QVERIFY(barrier());
      QCOMPARE(emu.kbd->value(work), 100u);
    }
    if (outWaitTime > 0)
      QVERIFY(!polled);
    ui->releaseWavePushButton->click();
    QVERIFY(barrier());
  }

  void longTransferLocksTheModeBarUntilThePanelHides() {
    auto w = makeWindow();
    emit comm::KeyboardCommunicator::instance()->newHeavyCommandRegistered();
    QVERIFY(!w->frameModeChanger->isEnabled());
    QVERIFY(!w->pageBackup->isEnabled());
    QVERIFY(!w->pagePackageTransfer->isEnabled());
    emit comm::KeyboardCommunicator::instance()->newHeavyCommandRegistered();
    w->commandProgressIndicator->show();
    w->commandProgressIndicator->hide();
    QVERIFY(w->frameModeChanger->isEnabled());
    QVERIFY(w->pageBackup->isEnabled());
    QVERIFY(w->pagePackageTransfer->isEnabled());
  }

  // A phrase conversion locks the mode bar and the phrase settings like any
  // long transfer, but no progress panel shows for it: its end releases them.
  void phraseConversionReleasesTheModeBar() {
    QTemporaryDir data;
    QVERIFY(data.isValid());
    usePhraseDataFolder(data.path());
    auto w = makeWindow();
    w->stackedWidget->setCurrentWidget(w->pagePhraseConvert);
    QVERIFY(QFile::copy(phrasetest::fixture(QStringLiteral("multitrack.mid")), data.filePath(QStringLiteral("waltz.mid"))));
    gui::PhraseFileTreeView *phrase = w->pagePhraseConvert->phraseView();
    QWidget *phraseSettings = w->pagePhraseConvert->findChild<QWidget *>(QStringLiteral("settings"));
    QVERIFY(phraseSettings);
    QSignalSpy finished(phrase, &gui::PhraseFileTreeView::commandFinished);
    // The conversion waits behind a held line while the locks are checked:
    // a small file is otherwise converted, and the locks released, before
    // the drop returns.
    auto hold = occupyCommunicationThread();
    QVERIFY(hold->holding());
    QVERIFY(dropFiles(phrase, {QUrl::fromLocalFile(data.filePath(QStringLiteral("waltz.mid")))},
                      phrase->viewport()->rect().center()));
    QVERIFY(!w->frameModeChanger->isEnabled());
    QVERIFY(!phraseSettings->isEnabled());
    hold->release();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QTRY_VERIFY(w->frameModeChanger->isEnabled());
    QVERIFY(phraseSettings->isEnabled());
    QVERIFY(w->pageBackup->isEnabled());
    QVERIFY(w->pagePackageTransfer->isEnabled());
    QVERIFY(w->commandProgressIndicator->isHidden());
    QVERIFY(QFile::exists(data.filePath(QStringLiteral("waltz.QPH"))));
  }

  // A converted tone whose file the keyboard has not loaded yet: its load
  // wait holds a phrase conversion dropped after it (the queue keeps its
  // order).  The progress panel says what is waited for.  Every end of the
  // wait runs it: the panel's Cancel (the tone page relocates and waits no
  // more), the keyboard's load, Relocate, New or Open on the tone page
  // (shown by then: a page change keeps the user's long transfers), or the
  // keyboard unplugged.  The conversion runs then, and the mode bar and the
  // phrase settings are free again.
  void phraseConversionBehindALoadWait_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("wait cancelled") << QStringLiteral("cancel");
    QTest::newRow("file loaded") << QStringLiteral("load");
    QTest::newRow("Relocate") << QStringLiteral("relocate");
    QTest::newRow("Relocate on the tone page") << QStringLiteral("relocate on page");
    QTest::newRow("New") << QStringLiteral("new");
    QTest::newRow("Open") << QStringLiteral("open");
    QTest::newRow("keyboard unplugged") << QStringLiteral("unplug");
  }
  void phraseConversionBehindALoadWait() {
    QFETCH(QString, end);
    usertonetest::clearEditState();
    kiv::emu::EmuLoadHandshake handshake(*emu.kbd, *emu.sys);
    QTemporaryDir data;
    QVERIFY(data.isValid());
    usePhraseDataFolder(data.path());
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    kiv::ted::gui::ToneEditorWidgetForPublish *page = convertTone(*w, QStringLiteral("Held"));
    QVERIFY(page);
    w->stackedWidget->setCurrentWidget(w->pagePhraseConvert);
    QVERIFY(QFile::copy(phrasetest::fixture(QStringLiteral("multitrack.mid")),
                        data.filePath(QStringLiteral("waltz.mid"))));
    gui::PhraseFileTreeView *phrase = w->pagePhraseConvert->phraseView();
    QWidget *phraseSettings = w->pagePhraseConvert->findChild<QWidget *>(QStringLiteral("settings"));
    QVERIFY(phraseSettings);
    QSignalSpy finished(phrase, &gui::PhraseFileTreeView::commandFinished);
    presenter->shown.clear();
    QVERIFY(dropFiles(phrase, {QUrl::fromLocalFile(data.filePath(QStringLiteral("waltz.mid")))},
                      phrase->viewport()->rect().center()));
    gui::CommandProgressIndicator *panel = w->commandProgressIndicator;
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(panel->progressBarCurrent->format(),
             QStringLiteral("Waiting for QPN to load the converted Tone file"));
    QVERIFY(panel->cancelPushButton->isEnabled());
    QVERIFY(!w->frameModeChanger->isEnabled());
    QVERIFY(!phraseSettings->isEnabled());
    QTest::qWait(100);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!QFile::exists(data.filePath(QStringLiteral("waltz.QPH"))));
    vqtest::shoot(*w, QStringLiteral("phrase_conversion_behind_load_wait"));

    Ui::ToneEditorWidgetForPublish *ui = page->form();
    if (end == QLatin1String("cancel")) {
      presenter->answers << QMessageBox::Yes;
      QTest::mouseClick(panel->cancelPushButton, Qt::LeftButton);
      QCOMPARE(presenter->shown.size(), 1);
      QCOMPARE(presenter->shown.first().text, QStringLiteral("Cancel?"));
      QVERIFY(!page->isConverted());
      QVERIFY(!page->delegate().isWaiting());
    } else if (end == QLatin1String("relocate")) {
      ui->releaseWavePushButton->click();
      QVERIFY(!page->isConverted());
    } else if (end == QLatin1String("relocate on page") || end == QLatin1String("new") ||
               end == QLatin1String("open")) {
      w->stackedWidget->setCurrentWidget(w->pageParameterEditor);
      if (end == QLatin1String("relocate on page")) {
        QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
      } else if (end == QLatin1String("new")) {
        presenter->answers << QMessageBox::Yes;
        QTest::mouseClick(ui->createNewToneButton, Qt::LeftButton);
      } else {
        const QString tone = QDir(data.path()).filePath(QStringLiteral("Held.qtn"));
        kiv::ted::gui::ToneEditorWidgetForPublish::setOpenChooser(
            [tone](QWidget *, const QString &) { return tone; });
        const auto restoreChooser = qScopeGuard(
            [] { kiv::ted::gui::ToneEditorWidgetForPublish::setOpenChooser({}); });
        QTest::mouseClick(ui->loadToneFileButton, Qt::LeftButton);
      }
      QVERIFY(!page->isConverted());
      QVERIFY(!page->delegate().isWaiting());
    } else if (end == QLatin1String("unplug")) {
      emu.kbd->unplug();
      usb->emitRemoval(keyboardNotice);
      QTRY_VERIFY_WITH_TIMEOUT(!w->isKeyboardConnected(), 20000);
      QVERIFY(!page->isConverted());
    } else {
      loadOnTheKeyboard(page, handshake, QDir(data.path()).filePath(QStringLiteral("Held.qtn")));
      if (QTest::currentTestFailed())
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QVERIFY(QFile::exists(data.filePath(QStringLiteral("waltz.QPH"))));
    QTRY_VERIFY(w->frameModeChanger->isEnabled());
    QVERIFY(phraseSettings->isEnabled());
    QVERIFY(w->pageBackup->isEnabled());
    QVERIFY(panel->isHidden());
    QVERIFY(!panel->isShowingWaitNotice());
    if (page->isConverted())
      page->form()->releaseWavePushButton->click();
    if (end != QLatin1String("unplug"))
      QVERIFY(barrier());
  }

  // Closing while a phrase conversion waits behind a tone's load wait asks
  // "Exit?" as any queued long transfer does: No keeps the window, the wait
  // and the conversion (which runs once the wait is cancelled); Yes closes.
  void closeWithAConversionBehindALoadWaitAsksExit_data() {
    QTest::addColumn<bool>("exit");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
  }
  void closeWithAConversionBehindALoadWaitAsksExit() {
    QFETCH(bool, exit);
    usertonetest::clearEditState();
    QTemporaryDir data;
    QVERIFY(data.isValid());
    usePhraseDataFolder(data.path());
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    kiv::ted::gui::ToneEditorWidgetForPublish *page = convertTone(*w, QStringLiteral("Held"));
    QVERIFY(page);
    w->stackedWidget->setCurrentWidget(w->pagePhraseConvert);
    QVERIFY(QFile::copy(phrasetest::fixture(QStringLiteral("multitrack.mid")),
                        data.filePath(QStringLiteral("waltz.mid"))));
    gui::PhraseFileTreeView *phrase = w->pagePhraseConvert->phraseView();
    QVERIFY(dropFiles(phrase, {QUrl::fromLocalFile(data.filePath(QStringLiteral("waltz.mid")))},
                      phrase->viewport()->rect().center()));
    gui::CommandProgressIndicator *panel = w->commandProgressIndicator;
    QTRY_VERIFY(panel->isShowingWaitNotice());
    presenter->shown.clear();
    presenter->answers << (exit ? QMessageBox::Yes : QMessageBox::No);
    QCOMPARE(w->close(), exit);
    QStringList texts;
    for (const auto &box : presenter->shown)
      texts << box.text;
    QCOMPARE(texts, QStringList{QStringLiteral("Exit?")});
    if (exit)
      return;
    QVERIFY(panel->isShowingWaitNotice());
    QVERIFY(page->isConverted());
    QSignalSpy finished(phrase, &gui::PhraseFileTreeView::commandFinished);
    page->form()->releaseWavePushButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QVERIFY(QFile::exists(data.filePath(QStringLiteral("waltz.QPH"))));
    QTRY_VERIFY(panel->isHidden());
    QVERIFY(barrier());
  }

  // A converted tone waits for the keyboard's load, and the transfer page
  // is opened: its phrase rows and memory bar cannot be read behind the
  // wait.  The progress panel says what is waited for, with Cancel (the
  // tone page relocates), or the keyboard loads the file, or the user
  // leaves the page (its reads go, and so does the notice; the tone still
  // waits).  Then the rows and the bar are read and a file dropped on a row
  // is taken.
  void keyboardListBehindALoadWait_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("wait cancelled") << QStringLiteral("cancel");
    QTest::newRow("file loaded") << QStringLiteral("load");
    QTest::newRow("page left") << QStringLiteral("leave");
  }
  void keyboardListBehindALoadWait() {
    QFETCH(QString, end);
    usertonetest::clearEditState();
    kiv::emu::EmuLoadHandshake handshake(*emu.kbd, *emu.sys);
    kiv::emu::EmuBulk bulk(*emu.kbd, *emu.sys);
    emu.sys->setCategoryMemory(35, 200000);
    QTemporaryDir data;
    QVERIFY(data.isValid());
    settings()->dataDirectory = data.path();
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    kiv::ted::gui::ToneEditorWidgetForPublish *page = convertTone(*w, QStringLiteral("Held"));
    QVERIFY(page);
    w->stackedWidget->setCurrentWidget(w->pageTransfer);
    const data::DataCategory *phrase = data::PhraseDataCategory::instance();
    w->comboBoxNormal->setCurrentIndex(w->comboBoxNormal->findText(phrase->displayName()));
    gui::KeyboardTreeView *view = w->keyboardTreeView;
    QCOMPARE(view->model()->rowCount(), 1000);
    gui::CommandProgressIndicator *panel = w->commandProgressIndicator;
    QTRY_VERIFY(panel->isVisible());
    QCOMPARE(panel->progressBarCurrent->format(),
             QStringLiteral("Waiting for QPN to load the converted Tone file"));
    QVERIFY(panel->cancelPushButton->isEnabled());
    QTest::qWait(200);
    const QModelIndex first = view->model()->index(0, 1);
    QCOMPARE(first.data().toString(), gui::KeyboardTreeView::loadingText());
    QCOMPARE(w->keyboardProgressBar->maximum(), 0); // busy
    vqtest::shoot(*w, QStringLiteral("keyboard_list_behind_load_wait"));

    presenter->shown.clear();
    if (end == QLatin1String("cancel")) {
      presenter->answers << QMessageBox::Yes;
      QTest::mouseClick(panel->cancelPushButton, Qt::LeftButton);
      QCOMPARE(presenter->shown.size(), 1);
      QCOMPARE(presenter->shown.first().text, QStringLiteral("Cancel?"));
      QVERIFY(!page->isConverted());
    } else if (end == QLatin1String("load")) {
      loadOnTheKeyboard(page, handshake, QDir(data.path()).filePath(QStringLiteral("Held.qtn")));
      if (QTest::currentTestFailed())
        return;
    } else {
      QTest::mouseClick(w->toolButtonPreference, Qt::LeftButton);
      QCOMPARE(w->stackedWidget->currentWidget(), w->pagePreference);
      QTRY_VERIFY(panel->isHidden());
      QVERIFY(!panel->isShowingWaitNotice());
      QVERIFY(page->isConverted());
      QVERIFY(page->delegate().isWaiting());
      QVERIFY(w->frameModeChanger->isEnabled());
      page->form()->releaseWavePushButton->click();
      w->stackedWidget->setCurrentWidget(w->pageTransfer);
    }
    QTRY_VERIFY_WITH_TIMEOUT(first.data().toString() != gui::KeyboardTreeView::loadingText(),
                             10000);
    QTRY_COMPARE_WITH_TIMEOUT(w->keyboardProgressBar->maximum(), 100, 10000);
    QTRY_VERIFY(panel->isHidden());
    QVERIFY(!panel->isShowingWaitNotice());
    QVERIFY(w->frameModeChanger->isEnabled());
    // A phrase file dropped on row 0 is taken.
    const QString path = data.filePath(QStringLiteral("drop.QPH"));
    QVERIFY(phrasetest::writeFile(path, vqpkg::dataFile(phrase, 150, 77)));
    QSignalSpy finished(view, &gui::KeyboardTreeView::commandFinished);
    QVERIFY(dropFiles(view, {QUrl::fromLocalFile(path)}, view->visualRect(first).center()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QVERIFY(bulk.hasArea(35, 1, 0));
    if (page->isConverted())
      page->form()->releaseWavePushButton->click();
    QVERIFY(barrier());
  }

  // A MIDI file dropped on the phrase list that cannot be converted shows
  // its error with the file's name and, on a line of its own, why it was
  // refused; no phrase file is written.
  void unconvertibleMidiFileIsShown_data() {
    using phrasetest::be16;
    using phrasetest::be32;
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason");
    QByteArray noise(2000, '\0');
    QRandomGenerator rng(7);
    for (char &byte : noise)
      byte = char(rng.bounded(256));
    const QByteArray song = phrasetest::smf(
        0, 96, {phrasetest::Track().on(0, 60, 100).off(96, 60).end(0)});
    phrasetest::Track many;
    for (int i = 0; i < 1700; ++i)
      many.on(10, 60, 100).off(10, 60);
    QTest::newRow("2000 random bytes")
        << noise << QStringLiteral("File Format Error")
        << QStringLiteral("The file is not a Standard MIDI File: it does not begin with \"MThd\".");
    QTest::newRow("cut in its header") << song.left(11) << QStringLiteral("File Format Error")
                                       << QStringLiteral("The file ends inside its header.");
    // The track claims 4 GiB and the file ends inside it.
    QTest::newRow("track length 0xFFFFFFFF")
        << QByteArray("MThd" + be32(6) + be16(0) + be16(1) + be16(96) + "MTrk" +
                      be32(0xFFFFFFFFu) + phrasetest::Track().on(0, 60, 100).off(96, 60).body)
        << QStringLiteral("Phrase Convert Error")
        << QStringLiteral("The file ends inside track 1, before its End of Track.");
    QTest::newRow("no events") << phrasetest::smf(0, 96, {phrasetest::Track().end(0)})
                               << QStringLiteral("Phrase Convert Error") << QStringLiteral("The file holds no notes.");
    QTest::newRow("notes on channel 2, channel 1 chosen")
        << phrasetest::readFile(phrasetest::fixture(QStringLiteral("ch2.mid")))
        << QStringLiteral("Phrase Convert Error")
        << QStringLiteral("Channel 1 holds no notes; the file's notes are on channel 2.");
    QTest::newRow("too many records") << phrasetest::smf(0, 96, {many.end(0)}) << QStringLiteral("File Too Large")
                                      << QStringLiteral("The phrase would outgrow the keyboard's 8,191 bytes of "
                                                        "phrase records: convert a shorter range or block some events.");
  }
  void unconvertibleMidiFileIsShown() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    QVERIFY(!content.isEmpty());
    QTemporaryDir data;
    QVERIFY(data.isValid());
    settings()->dataDirectory = data.path();
    settings()->phraseConvert = etc::PhraseConvertSettings();
    settings()->save();
    const QString midi = data.filePath(QStringLiteral("broken song.mid"));
    QVERIFY(phrasetest::writeFile(midi, content));
    auto w = makeWindow();
    w->stackedWidget->setCurrentWidget(w->pagePhraseConvert);
    gui::PhraseFileTreeView *phrase = w->pagePhraseConvert->phraseView();
    QSignalSpy finished(phrase, &gui::PhraseFileTreeView::commandFinished);
    presenter->shown.clear();
    QVERIFY(dropFiles(phrase, {QUrl::fromLocalFile(midi)}, phrase->viewport()->rect().center()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QTRY_COMPARE(presenter->shown.size(), 1);
    QTest::qWait(50);
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.first().title, QStringLiteral("Error"));
    QCOMPARE(presenter->shown.first().text, message + QStringLiteral("\nbroken song.mid\n") + reason);
    QCOMPARE(QDir(data.path()).entryList({QStringLiteral("*.QPH")}, QDir::Files), QStringList());
  }

  // Several MIDI files dropped on the phrase list together: the one the
  // converter refuses is shown in a box of its own with its name and why,
  // and every other file of the drop is converted, those after it too.
  void aRefusedMidiFileLeavesTheRestOfTheDropConverted() {
    QTemporaryDir data;
    QVERIFY(data.isValid());
    settings()->dataDirectory = data.path();
    settings()->phraseConvert = etc::PhraseConvertSettings();
    settings()->save();
    QList<QUrl> dropped;
    for (const char *name : {"multitrack.mid", "ch2.mid", "longnote.mid"}) {
      QVERIFY(QFile::copy(phrasetest::fixture(QLatin1String(name)), data.filePath(QLatin1String(name))));
      dropped << QUrl::fromLocalFile(data.filePath(QLatin1String(name)));
    }
    auto w = makeWindow();
    w->stackedWidget->setCurrentWidget(w->pagePhraseConvert);
    gui::PhraseFileTreeView *phrase = w->pagePhraseConvert->phraseView();
    QSignalSpy finished(phrase, &gui::PhraseFileTreeView::commandFinished);
    presenter->shown.clear();
    QVERIFY(dropFiles(phrase, dropped, phrase->viewport()->rect().center()));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 20000);
    QTRY_COMPARE(presenter->shown.size(), 1);
    QTest::qWait(50);
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.first().text,
             QStringLiteral("Phrase Convert Error\nch2.mid\n"
                            "Channel 1 holds no notes; the file's notes are on channel 2."));
    QCOMPARE(QDir(data.path()).entryList({QStringLiteral("*.QPH")}, QDir::Files),
             (QStringList{"longnote.QPH", "multitrack.QPH"}));
    QTRY_VERIFY(w->frameModeChanger->isEnabled());
  }

  // The locks go with the last long transfer, not the first, and commands
  // dropped from the queue end as well.
  void heavyCommandsEndWithTheLastOne() {
    auto w = makeWindow();
    auto *communicator = comm::KeyboardCommunicator::instance();
    QSignalSpy ended(communicator, &comm::BaseKeyboardCommunicator::heavyCommandsEnded);
    auto hold = occupyCommunicationThread();
    QVERIFY(hold->holding());
    QTemporaryDir data;
    const QString missing = data.filePath(QStringLiteral("missing.mid"));
    communicator->enqueuePhraseConvert(missing, data.filePath(QStringLiteral("a.QPH")), {}, {});
    communicator->enqueuePhraseConvert(missing, data.filePath(QStringLiteral("b.QPH")), {}, {});
    QCOMPARE(communicator->heavyCommandCount(), 2);
    QVERIFY(!w->frameModeChanger->isEnabled());
    bool first = true;
    QCOMPARE(communicator->queue().removeIf(comm::BaseKeyboardCommunicator::HeavyCommandPriority,
                                            [&first](const comm::CommandPtr &) {
                                              const bool drop = first;
                                              first = false;
                                              return drop;
                                            }),
             1);
    QCoreApplication::processEvents();
    QCOMPARE(communicator->heavyCommandCount(), 1);
    QCOMPARE(ended.count(), 0);
    QVERIFY(!w->frameModeChanger->isEnabled());
    communicator->queue().clearAll();
    QTRY_COMPARE(ended.count(), 1);
    QTRY_VERIFY(w->frameModeChanger->isEnabled());
    QCOMPARE(communicator->heavyCommandCount(), 0);
  }

  // ----- closing

  void closeIsRefusedWhilePleaseWaitShows() {
    auto w = makeWindow();
    {
      gui::WaitingNotifierWindow wait;
      wait.showNow();
      QVERIFY(w->isBusy());
      QVERIFY(!w->close());
      QVERIFY(w->isVisible());
    }
    QVERIFY(!w->isBusy());
    QVERIFY(presenter->shown.isEmpty());
    QVERIFY(w->close());
  }

  void closeWhileCommandsRunAsksExit() {
    auto w = makeWindow();
    QSignalSpy cancel(w->commandProgressIndicator, &gui::CommandProgressIndicator::cancelRequested);
    w->commandProgressIndicator->show();
    presenter->answers << QMessageBox::No;
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.first().text, QStringLiteral("Exit?"));
    QCOMPARE(cancel.count(), 0);

    presenter->answers << QMessageBox::Yes;
    QVERIFY(w->close());
    QCOMPARE(presenter->shown.size(), 2); // no second question for the cancel
    QCOMPARE(cancel.count(), 1);
  }

  // Sends a drop has just queued are transfers before the progress panel
  // shows their first start: closing at once asks "Exit?".  No keeps the
  // window, and the sends reach the keyboard; Yes cancels them and closes.
  void closeRightAfterADropAsksExit_data() {
    QTest::addColumn<bool>("exit");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
  }
  void closeRightAfterADropAsksExit() {
    QFETCH(bool, exit);
    kiv::emu::EmuBulk bulk(*emu.kbd, *emu.sys);
    emu.sys->setCategoryMemory(35, 200000);
    settings()->outWaitTime = 20;
    settings()->save();
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    w->stackedWidget->setCurrentWidget(w->pageTransfer);
    gui::KeyboardTreeView *view = w->keyboardTreeView;
    const data::DataCategory *phrase = data::PhraseDataCategory::instance();
    w->comboBoxNormal->setCurrentIndex(w->comboBoxNormal->findText(phrase->displayName()));
    QCOMPARE(view->model()->rowCount(), 1000);
    // Phrase area 12 and the two after it are read (rows still loading
    // refuse drops).
    const QModelIndex target = view->model()->index(12, 1);
    QCOMPARE(view->model()->index(12, 0).data().toString(), QStringLiteral("012"));
    view->scrollTo(target, QAbstractItemView::PositionAtTop);
    for (int row = 12; row < 15; ++row)
      QTRY_VERIFY_WITH_TIMEOUT(view->model()->index(row, 1).data().toString() !=
                                   gui::KeyboardTreeView::loadingText(),
                               5000);
    auto *communicator = comm::KeyboardCommunicator::instance();
    QTRY_COMPARE_WITH_TIMEOUT(queued(), 0, 5000);

    QTemporaryDir files;
    QList<QUrl> urls;
    QList<QByteArray> bodies;
    for (int i = 0; i < 3; ++i) {
      const QString path = files.filePath(QStringLiteral("drop%1.QPH").arg(i + 1));
      QVERIFY(phrasetest::writeFile(path, vqpkg::dataFile(phrase, 150, quint32(300 + i))));
      urls << QUrl::fromLocalFile(path);
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadOnly));
      bodies << vqpkg::blocksOf(phrase, f.readAll(), 0).last().data;
    }
    QSignalSpy cancel(w->commandProgressIndicator, &gui::CommandProgressIndicator::cancelRequested);
    presenter->shown.clear();
    presenter->answers << (exit ? QMessageBox::Yes : QMessageBox::No);
    QVERIFY(dropFiles(view, urls, view->visualRect(target).center()));
    // Nothing has started yet: the panel is still hidden.
    QVERIFY(!w->commandProgressIndicator->isVisible());
    QCOMPARE(communicator->heavyCommandCount(), 3);
    QCOMPARE(w->close(), exit);
    QStringList texts;
    for (const auto &box : presenter->shown)
      texts << box.text;
    QCOMPARE(texts, QStringList{QStringLiteral("Exit?")});
    QCOMPARE(cancel.count(), exit ? 1 : 0);
    QCOMPARE(w->isVisible(), !exit);
    QTRY_COMPARE_WITH_TIMEOUT(communicator->heavyCommandCount(), 0, 20000);
    if (!exit) {
      for (int i = 0; i < 3; ++i)
        QCOMPARE(bulk.areaData(35, 1, 12 + i), bodies.at(i));
    } else {
      // The last send was still waiting behind the others: it never ran.
      QVERIFY(!bulk.hasArea(35, 1, 14));
    }
  }

  // Out Wait 20 ms, and a phrase file dropped on phrase row 003, which holds
  // data: the real replace question stays open for many keep-alive
  // intervals, then the user presses Escape, which reaches the box through
  // the window's event queue like any key.  The keep-alives go out one at a
  // time from the communication thread; the window's thread sends none, so
  // nothing is queued ahead of the key: the box closes on it, Escape answers
  // No, the window hands the answer over before its thread goes back to its
  // event loop, the waiting thread stops asking as soon as it has the
  // answer, and the area keeps its data.
  void replaceQuestionLeavesTheWindowFree() {
    constexpr int KeepAlivesWhileOpen = 40;
    kiv::emu::EmuBulk bulk(*emu.kbd, *emu.sys);
    emu.sys->setCategoryMemory(35, 200000);
    const QByteArray old(120, 'o');
    bulk.setArea(35, 1, 3, old, QStringLiteral("Old"));
    settings()->outWaitTime = 20;
    settings()->save();
    auto w = makeWindow();
    QVERIFY(w->isKeyboardConnected());
    w->stackedWidget->setCurrentWidget(w->pageTransfer);
    gui::KeyboardTreeView *view = w->keyboardTreeView;
    const data::DataCategory *phrase = data::PhraseDataCategory::instance();
    w->comboBoxNormal->setCurrentIndex(w->comboBoxNormal->findText(phrase->displayName()));
    const QModelIndex target = view->model()->index(3, 1);
    QCOMPARE(view->model()->index(3, 0).data().toString(), QStringLiteral("003"));
    view->scrollTo(target, QAbstractItemView::PositionAtTop);
    QTRY_VERIFY_WITH_TIMEOUT(target.data().toString() != gui::KeyboardTreeView::loadingText(), 5000);
    auto *communicator = comm::KeyboardCommunicator::instance();
    QTRY_COMPARE_WITH_TIMEOUT(queued(), 0, 5000);

    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("drop.QPH"));
    QVERIFY(phrasetest::writeFile(path, vqpkg::dataFile(phrase, 150, 700u)));

    // Keep-alives asked for (the question's polls) and sent, and those sent
    // by the window's thread.
    std::atomic<int> asked{0}, sent{0}, sentByWindow{0};
    const QByteArray exi = sysex::EXIEncoder().encoded();
    QThread *window = QThread::currentThread();
    midi::DeviceHandler *handler = communicator->deviceHandler();
    const QMetaObject::Connection polls =
        connect(gui::MessageDialog::instance(), &gui::MessageDialog::waitRequired, this,
                [&] { ++asked; }, Qt::DirectConnection);
    const QMetaObject::Connection sends = connect(
        handler, &midi::DeviceHandler::sent, this,
        [&](const QByteArray &bytes) {
          if (bytes != exi)
            return;
          ++sent;
          if (QThread::currentThread() == window)
            ++sentByWindow;
        },
        Qt::DirectConnection);

    // Once the box has been open for the keep-alives, Escape is posted to
    // it, and right behind the key a look whether the box has closed (it is
    // closed there in any case, so that nothing is left open).  Only this
    // box is a real one.
    QPointer<QMessageBox> box;
    QString boxText;
    int askedAtPress = -1, sentAtPress = -1, windowSentAtPress = -1;
    int windowSentAtClose = -1;
    int askedAtAnswer = -1;
    bool closedByEscape = false;
    bool backInLoop = false, answeredBeforeLoop = false;
    QMetaObject::Connection answered;
    QTimer watch;
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, this, [&] {
      auto *open = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (!open || sent < KeepAlivesWhileOpen)
        return;
      watch.stop();
      // The waiting thread polls for the answer every 10 ms and asks for a
      // keep-alive after each pause.  Connected after the question's own
      // connection (made before the box opened), this runs right after the
      // answer has been handed to the waiting thread: from there it asks at
      // most once more (a pause that had begun before the answer), however
      // long the window's thread takes to get from the closed box to the
      // answer on a busy machine.
      answered = connect(gui::MessageDialog::instance(), &gui::MessageDialog::confirmReplaceFinished,
                         this, [&] { askedAtAnswer = asked; }, Qt::DirectConnection);
      box = open;
      boxText = open->text();
      askedAtPress = asked;
      sentAtPress = sent;
      windowSentAtPress = sentByWindow;
      QCoreApplication::postEvent(open, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      QMetaObject::invokeMethod(
          this,
          [&] {
            windowSentAtClose = sentByWindow;
            closedByEscape = box && !box->isVisible();
            if (box && box->isVisible())
              box->done(0);
            // Any later box is recorded, never left open.
            gui::MessageDialog::setPresenter(presenter);
            // The box's event loop ends after the pass that runs this, and
            // what is posted during a pass waits for the next one: posted
            // now, this runs once the window's thread is back in its own
            // event loop.  The answer is handed over by then, whatever the
            // machine's load, unless the window hands it over later.
            QMetaObject::invokeMethod(
                &watch,
                [&] {
                  backInLoop = true;
                  answeredBeforeLoop = askedAtAnswer >= 0;
                },
                Qt::QueuedConnection);
          },
          Qt::QueuedConnection);
    });
    gui::MessageDialog::setPresenter(nullptr); // the real box
    const auto restore = qScopeGuard([&] {
      gui::MessageDialog::setPresenter(presenter);
      disconnect(polls);
      disconnect(sends);
      disconnect(answered);
    });
    presenter->shown.clear();
    watch.start();
    QVERIFY(dropFiles(view, {QUrl::fromLocalFile(path)}, view->visualRect(target).center()));
    QTRY_COMPARE_WITH_TIMEOUT(communicator->heavyCommandCount(), 0, 60000);

    QCOMPARE(boxText, QStringLiteral("Replace Phrase Area 003,\nSure?"));
    QVERIFY(sentAtPress >= KeepAlivesWhileOpen);
    QVERIFY2(askedAtPress - sentAtPress <= 1,
             qPrintable(QStringLiteral("%1 keep-alives asked for, %2 sent when the user pressed Escape")
                            .arg(askedAtPress)
                            .arg(sentAtPress)));
    QVERIFY2(windowSentAtClose == windowSentAtPress,
             qPrintable(QStringLiteral("%1 keep-alives sent by the window's thread between the key and its answer")
                            .arg(windowSentAtClose - windowSentAtPress)));
    QVERIFY2(sentByWindow == 0,
             qPrintable(QStringLiteral("%1 of %2 keep-alives sent by the window's thread")
                            .arg(sentByWindow.load())
                            .arg(sent.load())));
    QVERIFY2(closedByEscape, "Escape left the replace question open");
    QTRY_VERIFY(backInLoop);
    QVERIFY2(answeredBeforeLoop,
             "the answer was handed over only after the window's thread went back to its event loop");
    // The answer is taken at once: at most one more poll after it.
    QVERIFY(askedAtAnswer >= 0);
    QVERIFY2(asked - askedAtAnswer <= 1,
             qPrintable(QStringLiteral("%1 keep-alives asked for after the answer")
                            .arg(asked - askedAtAnswer)));
    // Escape answered No: nothing was sent, and the refusal shows nothing.
    QCOMPARE(bulk.areaData(35, 1, 3), old);
    QCOMPARE(bulk.trace().count(QStringLiteral("SBS 3")), 0);
    QVERIFY(presenter->shown.isEmpty());
  }

  // Closing ends the program promptly: once the window is gone the
  // single-instance lock is free for the next start, and the teardown waits
  // on no time-out (each is set far longer than the teardown may take here),
  // even with the keyboard connected and a load wait running.
  void closingReleasesTheLockPromptly() {
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const int reply = comm::CommTiming::replyTimeoutMs();
    const int handshake = comm::CommTiming::handshakeTimeoutMs();
    const int longWait = 20000;
    comm::CommTiming::setReplyTimeoutMs(longWait);
    comm::CommTiming::setHandshakeTimeoutMs(longWait);
    bool lockHeldWhileShown = false;
    bool connectedWhileShown = false;
    QElapsedTimer sinceClose;
    gui::StartupHooks hooks;
    hooks.beforeShow = [&](MainWindow &w) {
      QTimer::singleShot(0, &w, [&] {
        connectedWhileShown = w.isKeyboardConnected();
        lockHeldWhileShown = etc::MultipleRunDetector().multipleRun;
        comm::KeyboardCommunicator::instance()->enqueueWaitLoadCompleted();
        sinceClose.start();
        w.close();
      });
    };
    const int result = gui::runProgram(*qApp, hooks);
    const qint64 teardown = sinceClose.elapsed();
    const bool lockFree = !etc::MultipleRunDetector().multipleRun;
    // The communicator outlives the window here (the application object
    // would end it): the wait ends for the tests that follow.
    comm::KeyboardCommunicator::instance()->cancelWaitLoadCompleted();
    comm::CommTiming::setReplyTimeoutMs(reply);
    comm::CommTiming::setHandshakeTimeoutMs(handshake);
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    QCOMPARE(result, 0);
    QVERIFY(connectedWhileShown);
    QVERIFY(lockHeldWhileShown);
    QVERIFY(lockFree);
    QVERIFY2(teardown < longWait / 2, qPrintable(QString::number(teardown)));
  }

  void geometryIsSavedAndRestored() {
    QRect stored;
    {
      auto w = makeWindow();
      w->setGeometry(60, 70, 650, 490);
      QTRY_COMPARE(w->geometry(), QRect(60, 70, 650, 490));
      QVERIFY(w->close());
      stored = settings()->windowGeometry;
      QCOMPARE(stored, QRect(60, 70, 650, 490));
    }
    settings()->load();
    QCOMPARE(settings()->windowGeometry, stored);
    auto again = makeWindow();
    QCOMPARE(again->geometry(), stored);
    // A maximised window leaves the stored geometry alone.
    again->showMaximized();
    QTRY_VERIFY(again->isMaximized());
    QVERIFY(again->close());
    QCOMPARE(settings()->windowGeometry, stored);
  }

  // Every write of the settings file that fails is told: the file and the
  // system's reason, once, and the window goes on (or closes) as it would.
  void failedSettingsWritesAreTold_data() {
    QTest::addColumn<QString>("writer");
    QTest::newRow("window closing") << "close";
    QTest::newRow("keyboard connecting") << "connect";
    QTest::newRow("phrase converter panel") << "phrase";
    QTest::newRow("card audio page") << "card";
  }
  void failedSettingsWritesAreTold() {
    QFETCH(QString, writer);
    auto w = makeWindow();
    QTRY_VERIFY(w->isKeyboardConnected());
    const QString file = settings()->store()->fileName();
    presenter->shown.clear();
    {
      vqtest::FileSizeLimit full(0);
      QVERIFY(full.isActive());
      if (writer == QLatin1String("close")) {
        QVERIFY(w->close());
      } else if (writer == QLatin1String("connect")) {
        QSignalSpy connected(w.get(), &MainWindow::midiDeviceConnectionSucceeded);
        w->reconnect();
        QTRY_COMPARE(connected.count(), 1);
      } else if (writer == QLatin1String("phrase")) {
        auto *panel = w->findChild<gui::PhraseConverterSettingPanel *>();
        QVERIFY(panel);
        auto *channel = panel->findChild<QComboBox *>(QStringLiteral("channel"));
        QVERIFY(channel);
        channel->setCurrentIndex((channel->currentIndex() + 1) % channel->count());
      } else {
        auto *card = w->findChild<gui::CardAudioWidget *>();
        QVERIFY(card);
        card->sdCardDirectoryChanged(QDir(QDir::tempPath()));
      }
      QTest::qWait(50);
      QCoreApplication::processEvents();
    }
    QStringList texts;
    for (const auto &box : presenter->shown)
      texts << box.text;
    QString expected = QStringLiteral("File Write Error\n") + file +
                       QStringLiteral(" could not be written: ") +
                       QString::fromLocal8Bit(std::strerror(EFBIG));
    // Closing also writes the tone page's edit state, which fails the same
    // way and is told in the same box.
    if (writer == QLatin1String("close"))
      expected += QStringLiteral("\n\n") + editStateFile(*w) +
                  QStringLiteral(" could not be written: ") +
                  QString::fromLocal8Bit(std::strerror(EFBIG));
    QCOMPARE(texts, QStringList{expected});
    if (writer == QLatin1String("close")) {
      const auto box = gui::QtMessagePresenter::createBox(presenter->shown.first());
      box->show(); // lays the text out as the user sees it
      vqtest::shoot(*box, QStringLiteral("settings-write-failed-box"));
    }
  }

  // The settings folder cannot be written and the keyboard is there at
  // start: the start-up connection's write of the settings fails while
  // messages are still off.  The failure is shown, once, as soon as they
  // are on, with the file and the system's reason, as on a reconnect.
  void startupSettingsWriteFailureIsShown() {
    const QString file = settings()->store()->fileName();
    std::unique_ptr<MainWindow> w;
    {
      vqtest::UnwritableFolder locked(QFileInfo(file).absolutePath());
      QVERIFY(locked.isActive());
      w = makeWindow();
      QVERIFY(w->isKeyboardConnected());
      QVERIFY(gui::MessageDialog::isEnabled());
      QTRY_VERIFY(!presenter->shown.isEmpty());
      QTest::qWait(50);
    }
    QStringList texts;
    for (const auto &box : presenter->shown)
      texts << box.title + QStringLiteral(": ") + box.text;
    QCOMPARE(texts, QStringList{QStringLiteral("Error: File Write Error\n") + file +
                                QStringLiteral(" could not be written: ") +
                                QString::fromLocal8Bit(std::strerror(EACCES))});
    const auto box = gui::QtMessagePresenter::createBox(presenter->shown.first());
    box->show();
    vqtest::shoot(*box, QStringLiteral("startup-settings-write-failed-box"));
    // The model that answered is still current.
    QCOMPARE(w->labelKeyboardName->text(), QStringLiteral("RT-9K"));
  }

  // The tone page was worked on and its edit state cannot be written when
  // the window closes: that is told as the settings file's failure is, in
  // the one box of closing, with the file and the system's reason; the
  // older file is kept.
  void failedEditStateWriteIsToldOnClose_data() {
    QTest::addColumn<QString>("blocked");
    QTest::newRow("settings folder not writable") << "folder";
    QTest::newRow("edit state file alone") << "edit state";
  }
  void failedEditStateWriteIsToldOnClose() {
    QFETCH(QString, blocked);
    usertonetest::clearEditState();
    auto w = makeWindow();
    QTRY_VERIFY(w->isKeyboardConnected());
    auto *page = w->findChild<kiv::ted::gui::ToneEditorWidgetForPublish *>();
    QVERIFY(page);
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    ui->melodyRadioButton->setChecked(true);
    ui->timberSelectOKPushButton->click();
    ui->toneFileNameLineEdit->setText(QStringLiteral("Kept"));
    page->saveEditState();
    const QString settingsFile = settings()->store()->fileName();
    const QString stateFile = editStateFile(*w);
    QCOMPARE(QFileInfo(stateFile).absolutePath(), QFileInfo(settingsFile).absolutePath());
    const auto onDisk = [&stateFile] {
      QFile f(stateFile);
      return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    QVERIFY(onDisk().contains(QStringLiteral("toneFileName=Kept")));
    ui->toneFileNameLineEdit->setText(QStringLiteral("Lost"));
    ui->melodyReverbSendSpinBox->setValue(77);
    presenter->shown.clear();
    QStringList expected;
    if (blocked == QLatin1String("folder")) {
      vqtest::UnwritableFolder locked(QFileInfo(settingsFile).absolutePath());
      QVERIFY(locked.isActive());
      QVERIFY(w->close());
      QTest::qWait(50);
      QCoreApplication::processEvents();
      const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
      expected << QStringLiteral("Error: File Write Error\n") + settingsFile +
                      QStringLiteral(" could not be written: ") + denied + QStringLiteral("\n\n") +
                      stateFile + QStringLiteral(" could not be written: ") + denied;
      QVERIFY(onDisk().contains(QStringLiteral("toneFileName=Kept")));
    } else {
      // A folder stands where the file goes: the settings file is written,
      // the edit state's writer cannot take the place (it reads what stands
      // there first, and says so).
      const QString aside = stateFile + QStringLiteral(".aside");
      QVERIFY(QDir().rename(stateFile, aside));
      QVERIFY(QDir().mkdir(stateFile));
      const auto restore = qScopeGuard([&] {
        QDir().rmdir(stateFile);
        QDir().rename(aside, stateFile);
      });
      QVERIFY(w->close());
      QTest::qWait(50);
      QCoreApplication::processEvents();
      expected << QStringLiteral("Error: File Write Error\n") + stateFile +
                      QStringLiteral(" cannot be read: file to open is a directory");
    }
    QStringList texts;
    for (const auto &box : presenter->shown)
      texts << box.title + QStringLiteral(": ") + box.text;
    QCOMPARE(texts, expected);
    if (blocked == QLatin1String("folder")) {
      const auto box = gui::QtMessagePresenter::createBox(presenter->shown.first());
      box->show();
      vqtest::shoot(*box, QStringLiteral("close-write-failures-box"));
    }
  }

  void fitIntoDesktop_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("expected"); // relative to the available area's top left
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("inside") << QRect(a.left() + 10, a.top() + 20, 100, 80) << QPoint(10, 20);
    QTest::newRow("beyond right and bottom")
        << QRect(a.right() - 50, a.bottom() - 30, 100, 80) << QPoint(a.width() - 100, a.height() - 80);
    QTest::newRow("beyond left and top") << QRect(a.left() - 40, a.top() - 9, 100, 80) << QPoint(0, 0);
    QTest::newRow("larger than the area")
        << QRect(a.left() + 5, a.top() + 5, a.width() + 50, a.height() + 50) << QPoint(0, 0);
  }
  void fitIntoDesktop() {
    QFETCH(QRect, frame);
    QFETCH(QPoint, expected);
    QWidget widget; // not shown: its frame is its geometry
    widget.setGeometry(frame);
    MainWindow::fitIntoDesktop(&widget);
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(widget.frameGeometry().topLeft() - a.topLeft(), expected);
    QCOMPARE(widget.size(), frame.size());
  }

  // Fresh settings: the window opens at the first-run size, on the user
  // tone page.  There the page's main actions, Convert and Relocate, lie
  // wholly inside the part of the Wave tab that can be seen, for every
  // timbre kind (at 800 x 600 they lay right of the viewport's edge, and a
  // click on their sliver landed on the scroll bar).
  void firstRunSizeShowsTheToneActions_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("melody") << 0;
    QTest::newRow("drum") << 1;
    QTest::newRow("tessel layer") << 2;
  }
  void firstRunSizeShowsTheToneActions() {
    QFETCH(int, kind);
    // The first-run rectangle of a 1366 x 768 screen with a 40-pixel panel.
    QTemporaryDir fresh;
    etc::Settings::setScreenAreaProvider([] { return QRect(0, 0, 1366, 728); });
    const etc::Settings firstRun(fresh.filePath(QStringLiteral("settings.ini")));
    gui::installGuiHooks();
    settings()->windowGeometry = firstRun.windowGeometry;
    usertonetest::clearEditState();
    auto w = makeWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->size(), firstRun.windowGeometry.size());
    auto *page = w->findChild<kiv::ted::gui::ToneEditorWidgetForPublish *>();
    QVERIFY(page);
    QVERIFY(page->isVisible());
    usertonetest::chooseKind(*page, kind);
    for (int i = 0; i < 10; ++i)
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QString dir = qEnvironmentVariable("VQ_SHOTS");
    if (!dir.isEmpty())
      QVERIFY(w->grab().save(QStringLiteral("%1/mainwindow_firstrun_%2.png").arg(dir).arg(kind)));
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    QWidget *viewport = ui->scrollArea->viewport();
    // What of the viewport its parents and the window let be seen.
    QRect shown = viewport->rect();
    for (QWidget *p = viewport->parentWidget(); p; p = p->parentWidget())
      shown &= QRect(viewport->mapFrom(p, QPoint(0, 0)), p->size());
    for (QWidget *button : {static_cast<QWidget *>(ui->outputEditTargetToneFileButton),
                            static_cast<QWidget *>(ui->releaseWavePushButton)}) {
      QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
      const QRect r(button->mapTo(viewport, QPoint(0, 0)), button->size());
      QVERIFY2(shown.contains(r), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5; seen %6,%7 %8x%9")
                                                 .arg(button->objectName())
                                                 .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                                 .arg(shown.x()).arg(shown.y())
                                                 .arg(shown.width()).arg(shown.height())));
    }
    // The tab's whole width is in view.
    QCOMPARE(ui->scrollArea->horizontalScrollBar()->maximum(), 0);
  }

  // ----- the pages as they look (written when VQ_SHOTS names a folder)

  void renderPages() {
    const QString dir = qEnvironmentVariable("VQ_SHOTS");
    if (dir.isEmpty())
      QSKIP("VQ_SHOTS not set");
    emu.kbd->unplug();
    auto w = makeWindow();
    QTRY_VERIFY(w->isActiveWindow() || w->isVisible());
    for (int i = 0; i < w->stackedWidget->count(); ++i) {
      w->stackedWidget->setCurrentIndex(i);
      QVERIFY(w->grab().save(QStringLiteral("%1/mainwindow_%2_%3.png")
                                 .arg(dir)
                                 .arg(i, 2, 10, QLatin1Char('0'))
                                 .arg(w->stackedWidget->widget(i)->objectName())));
    }
    gui::SplashWindow splash;
    splash.setProgress(0.4);
    QVERIFY(splash.grab().save(dir + QStringLiteral("/splash.png")));
  }
};

VQ_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

#include "app/shell/mainwindow.h"

#include "app/shell/shellresources.h"

#include "lb/source/comm/datareplaceuserconfirmchecker.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/devicenotifyregister.h"
#include "lb/source/etc/productinfo.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/desktopfit.h"
#include "lb/source/gui/detachabletabwidget.h"
#include "lb/source/gui/fusionstyle.h"
#include "lb/source/gui/lbguiresources.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/smallcontrols.h"
#include "lb/source/gui/splashwindow.h"
#include "lb/source/gui/transfer/keyboardtreeview.h"
#include "lb/source/gui/waitingnotifierwindow.h"
#include "lb/source/gui/writefailure.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/deviceinfo.h"
#include "lb/source/midi/indevice.h"
#include "lb/source/midi/outdevice.h"
#include "widgets/commandbutton/keyboardhold.h"
#include "ted/comm/ipsexecutecommand.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStyle>
#include <QToolButton>

namespace kiv {
namespace lorb {
namespace gui {

MainWindow *g_mainWindow = nullptr;

namespace {

MainWindow::ConnectionTiming &timing() {
  static MainWindow::ConnectionTiming t;
  return t;
}

etc::Settings *settings() { return etc::Settings::instance(); }

// A command button runs its commands on the communicator; the progress
// panel's cancel and pause reach them.
void giveCommandSources(AbstractCommandButton *button, comm::KeyboardCommunicator *communicator,
                        CommandProgressIndicator *panel) {
  button->communicator = communicator;
  button->cancelSource = panel;
  button->cancelSignal = SIGNAL(cancelRequested());
  button->suspendSource = panel;
  button->suspendSignal = SIGNAL(suspendChangeRequested(bool));
}

} // namespace

void MainWindow::setConnectionTiming(const ConnectionTiming &t) { timing() = t; }
MainWindow::ConnectionTiming MainWindow::connectionTiming() { return timing(); }
QString MainWindow::disconnectedText() { return QStringLiteral("<Disconnected>"); }

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
  g_mainWindow = this;
  WaitingNotifierWindow::setBusyHandler([](bool b) {
    if (g_mainWindow)
      g_mainWindow->setBusy(b);
  });
  ensureShellResources();

  // USB arrival and removal of the keyboard.
  auto *notices = new etc::DeviceNotifyRegister(this);
  connect(notices, &etc::DeviceNotifyRegister::deviceArrived, this, &MainWindow::handleDeviceArrival);
  connect(notices, &etc::DeviceNotifyRegister::deviceRemoved, this, &MainWindow::handleDeviceRemoval);

  WaitingNotifierWindow::setSuppressed(true);

  setupUi(this);
  toolButtonPackageEdit->hide();
  for (QToolButton *button : {static_cast<QToolButton *>(transferReloadButton),
                              static_cast<QToolButton *>(backupReloadButton), packageNewButton,
                              packageOpenButton, packageSaveButton, packageEditReloadButton,
                              static_cast<QToolButton *>(packageTransferReloadButton)})
    button->setStyleSheet(toolButtonStyleSheet());
  setWindowTitle(etc::productTitle());

  splash = new SplashWindow(this);
  splash->show();
  setSplashProgress(0, 0.0);

  // Transfer page.
  connect(transferReloadButton, &ReloadButton::requested, comboBoxNormal,
          QOverload<>::of(&DataCategoryComboBox::reload));
  connect(this, &MainWindow::constructed, comboBoxNormal,
          QOverload<>::of(&DataCategoryComboBox::emitCurrentCategoryChangedSignal));
  // Package-edit page.
  connect(this, &MainWindow::constructed, comboBoxPackage,
          QOverload<>::of(&DataCategoryComboBox::emitCurrentCategoryChangedSignal));
  connect(packageEditReloadButton, &QToolButton::clicked, comboBoxPackage,
          QOverload<>::of(&DataCategoryComboBoxForPackage::reload));
  // The package being edited: its buttons, its model's categories, the
  // tree of everything it holds, its memory bar and file name.
  connect(packageNewButton, &QToolButton::clicked, treeViewPackageContents,
          &DataPackageContentsTreeView::initializeWithConfirm);
  connect(packageOpenButton, &QToolButton::clicked, treeViewPackageContents,
          &DataPackageContentsTreeView::openFileWithConfirm);
  connect(packageSaveButton, &QToolButton::clicked, treeViewPackageContents, &DataPackageContentsTreeView::save);
  // New and Open replace the whole package: its model's categories are
  // listed and the chosen one shown at once, as the reload button would.
  connect(treeViewPackageContents, &BaseTreeView::allReloadRequired, comboBoxPackage,
          QOverload<>::of(&DataCategoryComboBoxForPackage::reload));
  comboBoxPackage->setPackageModelSource(
      [view = treeViewPackageContents] { return view->package().modelName(); });
  connect(comboBoxPackage, &DataCategoryComboBox::currentCategoryChanged, treeViewPackageContents,
          QOverload<data::const_DataCategory *>::of(&DataPackageContentsTreeView::reload));
  connect(treeViewPackageContents, &DataPackageContentsTreeView::reloaded, treeViewPackageAllContents,
          &DataPackageAllContentsTreeView::reload);
  connect(treeViewPackageContents, &DataPackageContentsTreeView::notifyCategoryCurrentMemory, packageProgressBar,
          &QProgressBar::setValue);
  connect(treeViewPackageContents, &DataPackageContentsTreeView::notifyCategoryTotalMemory, packageProgressBar,
          &QProgressBar::setMaximum);
  connect(treeViewPackageContents, &DataPackageContentsTreeView::notifyMemoryDisplayRequired, packageProgressBar,
          &QProgressBar::setVisible);
  connect(treeViewPackageContents, &DataPackageContentsTreeView::notifyPackageFileName, label_5, &QLabel::setText);
  // No package exists until New or Open: the form's sample figure on the
  // memory bar would read as a real one, so the bar waits for a package.
  packageProgressBar->hide();
  packageProgressBar->reset();
  // The keyboard pictures of the backup and package-transfer pages: the
  // package page takes a dropped package file, the backup picture is
  // dragged onto the PC backup list.
  backupDataKeyboardLabel->setPixmap(QPixmap(QStringLiteral(":/images/kbdbig_520.png")));
  packageDataKeyboardLabel->setPixmap(QPixmap(QStringLiteral(":/images/kbdbig_520.png")));
  backupDataKeyboardLabel->setDraggable(true);
  packageDataKeyboardLabel->setAcceptedSuffix(QStringLiteral(".QPK"));
  // Parameter-edit page and start-up.
  connect(pageParameterEditor, &ped::gui::ParameterEditorRootWidget::signalInitializeProgress, this,
          &MainWindow::slotParameterEditorInitializeProgress);
  connect(this, &MainWindow::appInitializeFinished, pageParameterEditor,
          &ped::gui::ParameterEditorRootWidget::onAppInitializeFinished);
  connect(this, &MainWindow::midiDeviceConnectionSucceeded, pageParameterEditor,
          &ped::gui::ParameterEditorRootWidget::onSuccessMidiDeviceConnection);
  connect(this, &MainWindow::midiDeviceConnectionFailed, pageParameterEditor,
          &ped::gui::ParameterEditorRootWidget::onFailMidiDeviceConnection);
  // Preference page.
  connect(pagePreference, &PreferenceWidget::midiDeviceConnectionRequired, this,
          &MainWindow::challengeReconnect);
  connect(this, &MainWindow::midiDeviceConnectionSucceeded, pagePreference,
          &PreferenceWidget::onSuccessMidiDeviceConnection);
  connect(this, &MainWindow::midiDeviceConnectionFailed, pagePreference,
          &PreferenceWidget::onFailMidiDeviceConnection);

  replaceChecker = new DataReplaceUserConfirmChecker(this);
  communicator = comm::KeyboardCommunicator::instance();

  tabWidgetPackage->setCurrentWidget(tabPackageCurrent);
  connect(commandProgressIndicator, &CommandProgressIndicator::hided, replaceChecker,
          &DataReplaceUserConfirmChecker::clearLastSelected);
  pagePreference->setCommunicator(communicator);

  // The PC folder lists.  Only the transfer page's list receives from the
  // keyboard; its commands report to the progress panel, whose cancel and
  // pause reach them.
  pcTreeView->setCommunicator(communicator);
  pcTreeView->setCancelSource(commandProgressIndicator, SIGNAL(cancelRequested()));
  pcTreeView->setSuspendSource(commandProgressIndicator, SIGNAL(suspendChangeRequested(bool)));
  connectCommandProgress(pcTreeView, SLOT(start(QVariant)));
  connect(comboBoxNormal, &DataCategoryComboBox::currentCategoryChanged, pcTreeView,
          qOverload<data::const_DataCategory *>(&PcTreeView::reload));
  connect(comboBoxPackage, &DataCategoryComboBox::currentCategoryChanged, treeViewPackageEditPcFile,
          qOverload<data::const_DataCategory *>(&PcTreeView::reload));
  connect(backupReloadButton, &ReloadButton::requested, pcBackupFileTreeView,
          qOverload<>(&BackupFileTreeView::reload));
  connect(packageTransferReloadButton, &ReloadButton::requested, dataPackageFileTreeView,
          qOverload<>(&DataPackageFileTreeView::reload));
  connect(dataPackageFileTreeView, &PcTreeView::selected, sendPackageButton,
          &PackageDataSendButton::fileSelected);

  // The package send button: a package dropped on the keyboard picture is
  // sent; its commands report to the progress panel, whose cancel and
  // pause reach the running send.
  giveCommandSources(sendPackageButton, communicator, commandProgressIndicator);
  connect(packageDataKeyboardLabel, &KeyboardEntiretyLabel::packageFileDropped, sendPackageButton,
          qOverload<const QString &>(&PackageDataSendButton::beginSend));
  connectCommandProgress(sendPackageButton, SLOT(start(QVariant)));
  connectCommandProgress(treeViewPackageContents, SLOT(start(QVariant)));

  // The backup page.  The keyboard picture dropped on the backup list (or
  // the receive button) backs the whole keyboard up into a new file of the
  // backup folder, which the list then shows; a backup selected in the list
  // or dropped on the picture is sent back by the restore button.  The
  // reading of the keyboard's areas is a long transfer like the receives
  // that follow it: it locks the pages until the progress panel hides.
  giveCommandSources(saveBackupPushButton, communicator, commandProgressIndicator);
  saveBackupPushButton->setFolderSource([view = pcBackupFileTreeView] { return view->folder(); });
  connect(pcBackupFileTreeView, &BackupFileTreeView::entiretyKeyboardDropped, saveBackupPushButton,
          &BackupDataReceiveButton::receiveAll);
  connect(saveBackupPushButton, &BackupDataReceiveButton::backupStarted, communicator,
          &comm::BaseKeyboardCommunicator::newHeavyCommandRegistered);
  connect(saveBackupPushButton, &BackupDataReceiveButton::backupWritten, pcBackupFileTreeView,
          qOverload<>(&BackupFileTreeView::reload));
  connectCommandProgress(saveBackupPushButton, SLOT(start(QVariant)));
  giveCommandSources(loadBackupPushButton, communicator, commandProgressIndicator);
  connect(pcBackupFileTreeView, &BackupFileTreeView::selected, loadBackupPushButton,
          &PackageDataSendButton::fileSelected);
  backupDataKeyboardLabel->setAcceptedSuffix(QStringLiteral(".QPK"));
  backupDataKeyboardLabel->setDropRole(KeyboardEntiretyLabel::DropRole::Backup);
  connect(backupDataKeyboardLabel, &KeyboardEntiretyLabel::backupFileDropped, loadBackupPushButton,
          qOverload<const QString &>(&PackageDataSendButton::beginSend));
  connectCommandProgress(loadBackupPushButton, SLOT(start(QVariant)));
  connect(this, &MainWindow::backupModeTransitioned, pcBackupFileTreeView,
          qOverload<>(&BackupFileTreeView::reload));
  pcBackupFileTreeView->reload();

  // The keyboard area list of the transfer page: its reads and sends, its
  // memory bar and its messages.
  keyboardTreeView->communicator = communicator;
  keyboardTreeView->replaceChecker = replaceChecker;
  keyboardTreeView->setCancelSource(commandProgressIndicator, SIGNAL(cancelRequested()));
  keyboardTreeView->setSuspendSource(commandProgressIndicator, SIGNAL(suspendChangeRequested(bool)));
  connect(comboBoxNormal, &DataCategoryComboBox::currentCategoryChanged, keyboardTreeView,
          qOverload<const data::DataCategory *>(&KeyboardTreeView::reload));
  connect(keyboardTreeView, &KeyboardTreeView::notifyMemoryDisplayRequired, keyboardProgressBar,
          &QWidget::setVisible);
  connect(keyboardTreeView, &KeyboardTreeView::notifyCategoryCurrentMemory, keyboardProgressBar,
          &QProgressBar::setValue);
  connect(keyboardTreeView, &KeyboardTreeView::notifyCategoryTotalMemory, keyboardProgressBar,
          &QProgressBar::setMaximum);
  connect(keyboardTreeView, &KeyboardTreeView::requireCategoryMemoryReset, keyboardProgressBar,
          &QProgressBar::reset);
  connect(keyboardTreeView, &KeyboardTreeView::notifyCategoryMemoryOk, this,
          &MainWindow::setNormalTextToKeyboardProgressBar);
  connect(keyboardTreeView, &KeyboardTreeView::notifyCategoryMemoryError, this,
          &MainWindow::setErrorTextToKeyoardProgressBar);
  connect(keyboardTreeView, &KeyboardTreeView::notifyError, this, &MainWindow::showError);
  connectCommandProgress(keyboardTreeView, SLOT(start(QVariant)));
  connect(keyboardTreeView, &KeyboardTreeView::areaDeleteFinished, commandProgressIndicator,
          &CommandProgressIndicator::incrementCommandCountCurrent);
  connect(commandProgressIndicator, &CommandProgressIndicator::hided, keyboardTreeView,
          &KeyboardTreeView::clearIgnoreRow);
  // A series of receives into the PC list ends with one end-of-series
  // command; the keyboard list then reads the rows it had set aside.
  connect(pcTreeView, &PcTreeView::multipleBulkSendEndCommandStarted, keyboardTreeView,
          &KeyboardTreeView::procForBulkSessionIsEndWithNoError);
  // A package sent or a backup restored writes areas behind the list's
  // back: it reads them again once those transfers are over.
  for (PackageDataSendButton *button : {sendPackageButton, loadBackupPushButton})
    connect(button, &PackageDataSendButton::areasWritten, keyboardTreeView,
            qOverload<>(&KeyboardTreeView::reload));

  // The current keyboard model: the one stored, else the first known.
  etc::Settings *s = settings();
  const data::KeyboardInfo *model = data::KeyboardInfo::find(s->lastConnectedModel, s->lastConnectedRevision);
  if (!model)
    model = data::KeyboardInfo::knownModels().first();
  data::KeyboardInfo::current = model;

  communicator->deviceHandler()->setSendInterval(int(s->outWaitTime));
  setGeometry(s->windowGeometry);
  fitIntoDesktop(this);
  comboBoxNormal->reload();

  const data::KeyboardInfo *first = data::KeyboardInfo::knownModels().first();
  // The small picture sits in the 24-pixel header row of the keyboard list.
  transferKeyboardIcon->setPixmap(
      QPixmap(first->keyboardImagePath()).scaledToHeight(24, Qt::SmoothTransformation));
  QApplication::setWindowIcon(QIcon(first->windowIconPath()));

  // First connection attempt.
  reconnectDone = false;
  reconnect(true);
  waitForFirstAnswer();

  commandProgressIndicator->hide();
  if (QStyle *fusion = sharedFusionStyle()) {
    keyboardProgressBar->setStyle(fusion);
    packageProgressBar->setStyle(fusion);
  }

  // A long transfer locks the mode bar and the transfer pages until the
  // progress panel hides.
  connect(commandProgressIndicator, &CommandProgressIndicator::hided, this, &MainWindow::enableModeChange);
  connect(commandProgressIndicator, &CommandProgressIndicator::hided, this, &MainWindow::enableBackupMode);
  connect(commandProgressIndicator, &CommandProgressIndicator::hided, this,
          &MainWindow::enablePackageTransferMode);
  connect(communicator, &comm::BaseKeyboardCommunicator::newHeavyCommandRegistered, this,
          &MainWindow::disableModeChange);
  connect(communicator, &comm::BaseKeyboardCommunicator::newHeavyCommandRegistered, this,
          &MainWindow::disableBackupMode);
  connect(communicator, &comm::BaseKeyboardCommunicator::newHeavyCommandRegistered, this,
          &MainWindow::disablePackageTransferMode);
  connect(this, &MainWindow::preferenceModeTransitioned, pagePreference, &PreferenceWidget::reload);
  // The phrase converter's settings stay as they are while conversions and
  // other heavy commands are queued or running.
  connect(communicator, &comm::BaseKeyboardCommunicator::newHeavyCommandRegistered,
          pagePhraseConvert, &PhraseConverterWidget::disableSettingPanel);
  connect(commandProgressIndicator, &CommandProgressIndicator::hided, pagePhraseConvert,
          &PhraseConverterWidget::enableSettingPanel);
  // A MIDI file that cannot be converted is reported as the transfer
  // views' command errors are, with the file's name.
  connect(pagePhraseConvert, &PhraseConverterWidget::notifyError, this, &MainWindow::showError);
  // Some long transfers (phrase conversions) never show the progress
  // panel: their end releases the locks all the same.
  connect(communicator, &comm::BaseKeyboardCommunicator::heavyCommandsEnded, this,
          &MainWindow::releaseHeavyCommandLocks);
  // A converted tone's load wait holds the long transfers queued after it.
  connect(communicator, &comm::BaseKeyboardCommunicator::newHeavyCommandRegistered, this,
          &MainWindow::updateLoadWaitNotice);
  connect(communicator, &comm::BaseKeyboardCommunicator::heavyCommandsEnded, this,
          &MainWindow::updateLoadWaitNotice);
  connect(communicator, &comm::KeyboardCommunicator::loadWaitsChanged, this,
          &MainWindow::updateLoadWaitNotice);
  connect(keyboardTreeView, &KeyboardTreeView::keyboardReadQueued, this,
          &MainWindow::updateLoadWaitNotice);
  connect(commandProgressIndicator, &CommandProgressIndicator::waitCancelRequested, communicator,
          &comm::KeyboardCommunicator::giveUpLoadWaits);

  setSplashProgress(0, 1.0);
  // The developer configuration stays off in the main window: it reads and
  // writes no file, every lookup is empty and the built-in lists serve.
  // Only the developer editor (`--editor`) works with an enabled one.
  ted::data::ToneEditorSettings::install(new ted::data::ToneEditorSettings(QString(), false));

  pageParameterEditor->initializeEditors();
  connect(this, &MainWindow::midiDeviceConnectionSucceeded, pageParameterEditor,
          &ped::gui::ParameterEditorRootWidget::midiDeviceConnectionSucceeded);

  restoreDetachedTabs();
  setSplashProgress(2, 0.0);

  for (QObject *child : frameModeChanger->children())
    if (auto *button = qobject_cast<QToolButton *>(child))
      connect(button, &QToolButton::clicked, this, &MainWindow::onClickModeButton);

  emit constructed();
  toolButtonParameterEdit->click();
  splash->close();
  emit appInitializeFinished();
  WaitingNotifierWindow::setSuppressed(false);
  MessageDialog::setEnabled(true);
  // A settings file that could not be written while the window was built
  // (the start-up connection stores the keyboard) is told now.
  tellHeldWriteFailures();
}

MainWindow::~MainWindow() {
  reconnectTimer.stop();
  if (g_mainWindow == this) {
    WaitingNotifierWindow::setBusyHandler({});
  }
}

void MainWindow::waitForFirstAnswer() {
  bool timedOut = false;
  QTimer guard;
  guard.setSingleShot(true);
  connect(&guard, &QTimer::timeout, this, [&timedOut] { timedOut = true; });
  guard.start(timing().firstAnswerTimeout);
  while (!reconnectDone && !timedOut)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  if (!reconnectDone) {
    // The keyboard never answered (a command ahead of the model-name read
    // kept the line busy): start disconnected instead of waiting forever.
    // A late answer is still judged when it comes.
    enterDisconnectedState();
    reconnectDone = true;
  }
}

// ----- page switching

void MainWindow::onClickModeButton() {
  QObject *button = sender();
  QWidget *page = nullptr;
  if (button == toolButtonParameterEdit)
    page = pageParameterEditor;
  else if (button == toolButtonPackageEdit)
    page = pagePackageEdit;
  else if (button == toolButtonPreference)
    page = pagePreference;
  if (page)
    stackedWidget->setCurrentWidget(page);
}

void MainWindow::on_stackedWidget_currentChanged(int index) {
  QWidget *page = stackedWidget->widget(index);
  emitModeTransitionedSignal(page);
  // Detached editor windows show only while the parameter-edit page does.
  pageParameterEditor->setDetachedWindowVisibles(page == pageParameterEditor);
}

void MainWindow::emitModeTransitionedSignal(QWidget *page) {
  // What the pages still had to ask of the keyboard for themselves (polls,
  // previews) is dropped, but not the parameter-set writes nor the commands
  // of an action the user started: a live edit, a Save's reload request, a
  // Relocate's release or a Convert's load request and load wait queued
  // behind a slow line (Out Wait Time) must reach the keyboard whatever page
  // is shown next, or the keyboard plays and expects other things than the
  // user was told.
  kiv::ted::comm::dropQueuedPageCommands(communicator->queue());
  // The keyboard list's reads went with the page it showed on.
  updateLoadWaitNotice();
  stackedWidget->setFocus(Qt::OtherFocusReason);
  if (page == pageTransfer)
    emit transferModeTransitioned();
  else if (page == pageBackup)
    emit backupModeTransitioned();
  else if (page == pagePackageEdit)
    emit packageEditModeTransitioned();
  else if (page == pagePackageTransfer)
    emit packageTransferModeTransitioned();
  else if (page == pageUserWave)
    emit userWaveConvertModeTransitioned();
  else if (page == pageAudio)
    emit audioModeTransitioned();
  else if (page == pagePhraseConvert)
    emit phraseConvertModeTransitioned();
  else if (page == pageParameterEditor)
    emit parameterEditModeTransitioned();
  else if (page == pagePreference)
    emit preferenceModeTransitioned();
}

// ----- small slots

void MainWindow::showError(comm::CommandErrorCode::T code, const QString &detail) {
  MessageDialog::showCommandError(int(code), QVariant(detail));
}

void MainWindow::on_aboutQtButton_clicked() { QApplication::aboutQt(); }

void MainWindow::enableBackupMode() { pageBackup->setEnabled(true); }
void MainWindow::disableBackupMode() { pageBackup->setEnabled(false); }
void MainWindow::enablePackageTransferMode() { pagePackageTransfer->setEnabled(true); }
void MainWindow::disablePackageTransferMode() { pagePackageTransfer->setEnabled(false); }
void MainWindow::enableModeChange() { frameModeChanger->setEnabled(true); }
void MainWindow::disableModeChange() { frameModeChanger->setEnabled(false); }

void MainWindow::releaseHeavyCommandLocks() {
  if (commandProgressIndicator->isVisible() || communicator->heavyCommandCount() > 0)
    return;
  enableModeChange();
  enableBackupMode();
  enablePackageTransferMode();
  pagePhraseConvert->enableSettingPanel();
}

void MainWindow::updateLoadWaitNotice() {
  // What the user waits for behind the load wait: long transfers, or the
  // rows and memory bar of the keyboard list on screen.
  const bool held = communicator->heavyCommandCount() > 0 ||
                    (keyboardTreeView->isVisible() && keyboardTreeView->hasQueuedReads());
  if (communicator->loadWaitPending() && held) {
    if (!commandProgressIndicator->isShowingWaitNotice())
      commandProgressIndicator->showWaitNotice(queuedBehindLoadWaitText());
    return;
  }
  if (!commandProgressIndicator->isShowingWaitNotice())
    return;
  // The panel's hiding released the locks: transfers still queued keep
  // them until the last one ends.
  commandProgressIndicator->endWaitNotice();
  if (communicator->heavyCommandCount() > 0) {
    disableModeChange();
    disableBackupMode();
    disablePackageTransferMode();
    pagePhraseConvert->disableSettingPanel();
  } else {
    releaseHeavyCommandLocks();
  }
}

void MainWindow::setNormalTextToKeyboardProgressBar() {
  keyboardProgressBar->setFormat(QStringLiteral("%p% used"));
}

void MainWindow::setErrorTextToKeyoardProgressBar() {
  keyboardProgressBar->reset();
  keyboardProgressBar->setFormat(QStringLiteral("<Error>"));
  keyboardProgressBar->setMaximum(1);
  keyboardProgressBar->setMinimum(0);
  keyboardProgressBar->setValue(0);
}

void MainWindow::slotParameterEditorInitializeProgress(double fraction) { setSplashProgress(1, fraction); }

void MainWindow::setSplashProgress(int stage, double fraction) {
  if (!splash)
    return;
  switch (stage) {
  case 0:
    splash->setProgress(0.1 * fraction);
    break;
  case 1:
    splash->setProgress(0.1 + 0.9 * fraction);
    break;
  case 2:
    splash->setProgress(1.0);
    break;
  default:
    break;
  }
}

void MainWindow::setKeyboardWidgetsEnabled(bool enabled) {
  for (QWidget *w : {widgetTransferKeyboard, widgetBackupKeyboard, widgetBackupSendReceive,
                     widgetPackageTransferKeyboard, widgetPackageTransferSend})
    w->setEnabled(enabled);
}

void MainWindow::connectCommandProgress(QObject *sender, const char *startSlot) {
  connect(sender, SIGNAL(commandStarted(QVariant)), commandProgressIndicator, startSlot);
  connect(sender, SIGNAL(commandProgress(int, int)), commandProgressIndicator,
          SLOT(setProgressValue(int, int)));
  connect(sender, SIGNAL(commandFinished(QVariant)), commandProgressIndicator,
          SLOT(incrementCommandCountCurrent()));
  connect(sender, SIGNAL(newCommandRegistered()), commandProgressIndicator,
          SLOT(incrementCommandCountMax()));
}

// ----- geometry and closing

void MainWindow::fitIntoDesktop(QWidget *widget) { gui::fitIntoDesktop(widget); }

void MainWindow::closeEvent(QCloseEvent *event) {
  QMainWindow::closeEvent(event);
  if (busy) {
    event->ignore();
    return;
  }
  // A changed package is saved or given up before anything else.
  if (!treeViewPackageContents->confirmSaveIfChanged()) {
    event->ignore();
    return;
  }
  // A transfer counts from its queueing: the sends a drop has just queued
  // run before the progress panel shows their first start.
  if (commandProgressIndicator->isVisible() || communicator->heavyCommandCount() > 0) {
    if (!MessageDialog::confirmExit()) {
      event->ignore();
      return;
    }
    commandProgressIndicator->requestCancelWithoutConfirm();
  }
  event->accept();
  // The geometry and every detached tab reach the file in one write, so
  // closing does not rewrite the settings file once per tab.
  etc::Settings *s = settings();
  if (!isMaximized())
    s->windowGeometry = geometry();
  QStringList failures;
  if (!s->saveAll(detachedTabRecords()))
    failures << s->writeError();
  // The tone page's edit state is written now, not only when the page goes
  // after the event loop, so that a failure reaches the user with the
  // settings file's, in one box (a blank line between the two, whose long
  // paths wrap).
  for (auto *page : findChildren<kiv::ted::gui::ToneEditorWidgetForPublish *>()) {
    QString error;
    if (!page->saveShutdownState(&error))
      failures << error;
  }
  if (!failures.isEmpty())
    tellWriteFailure(failures.join(QStringLiteral("\n\n")));
  QApplication::closeAllWindows();
}

QList<etc::DetachableTabSettings> MainWindow::detachedTabRecords() const {
  QList<etc::DetachableTabSettings> records;
  for (DetachableTabWidget *tabs : DetachableTabWidget::instances()) {
    for (int i = 0; i < tabs->count(); ++i) {
      etc::DetachableTabSettings record;
      record.name = tabs->tabKey(i);
      record.detached = tabs->isTabDetached(i);
      QWidget *window = tabs->pageWidget(i);
      record.geometry = window ? window->geometry() : QRect();
      record.maximized = window && window->isMaximized();
      records << record;
    }
  }
  return records;
}

void MainWindow::restoreDetachedTabs() {
  etc::Settings *s = settings();
  for (DetachableTabWidget *tabs : DetachableTabWidget::instances()) {
    for (int i = 0; i < tabs->count(); ++i) {
      etc::DetachableTabSettings record;
      record.load(s->store(), tabs->tabKey(i));
      if (!record.detached)
        continue;
      tabs->detachTab(i, false);
      if (QWidget *window = tabs->pageWidget(i))
        window->setGeometry(record.geometry);
    }
  }
}

void MainWindow::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::LanguageChange)
    retranslateUi(this);
}

// ----- keyboard connection

void MainWindow::handleDeviceArrival(const QString &deviceName) {
  if (etc::isKeyboardDeviceNotice(deviceName))
    devicePluggedEvent();
}

void MainWindow::handleDeviceRemoval(const QString &deviceName) {
  if (etc::isKeyboardDeviceNotice(deviceName))
    deviceUnpluggedEvent();
}

void MainWindow::devicePluggedEvent() {
  retryCount = 0;
  if (!connected)
    startReconnectTimer(timing().arrivalDelay);
}

void MainWindow::startReconnectTimer(int ms) {
  reconnectTimer.stop();
  connect(&reconnectTimer, &QTimer::timeout, this, &MainWindow::challengeReconnect, Qt::UniqueConnection);
  reconnectTimer.setSingleShot(true);
  reconnectTimer.start(ms);
}

void MainWindow::deferToProgressPanel() {
  connect(commandProgressIndicator, &CommandProgressIndicator::hided, this, &MainWindow::challengeReconnect);
}

void MainWindow::challengeReconnect() {
  const bool timerFired = sender() == &reconnectTimer;
  disconnect(commandProgressIndicator, &CommandProgressIndicator::hided, this, &MainWindow::challengeReconnect);
  m_timerFiredAttempt = timerFired;
  reconnect(false);
  m_timerFiredAttempt = false;
}

void MainWindow::reconnect() { reconnect(true); }

void MainWindow::reconnect(bool) {
  if (commandProgressIndicator->isVisible()) {
    deferToProgressPanel();
    return;
  }
  etc::Settings *s = settings();
  m_connectWriteErrorTold.clear();
  if (s->autoSearch) {
    if (communicator->reconnect()) {
      midi::DeviceHandler *handler = communicator->deviceHandler();
      if (handler->inDevice())
        s->midiIn = handler->inDevice()->info().name();
      if (handler->outDevice())
        s->midiOut = handler->outDevice()->info().name();
      if (handler->inDevice() || handler->outDevice())
        saveConnectionSettings();
    } else if (m_timerFiredAttempt && retryCount <= MaxRetryCount) {
      ++retryCount;
      if (!connected)
        startReconnectTimer(timing().retryInterval);
    } else {
      reconnectResult(QString());
    }
  } else {
    communicator->reconnectByNames(s->midiIn, s->midiOut);
  }
  communicator->enqueueModelNameRead(this, SLOT(reconnectResult(QString)), Qt::AutoConnection);
}

bool MainWindow::reconnectResult(const QString &rawName) {
  const QString name = rawName.trimmed();
  unsigned revision = 0;
  const data::KeyboardInfo *model = communicator->modelOfAnswer(name, &revision);
  if (!model) {
    enterDisconnectedState();
    reconnectDone = true;
    return false;
  }
  data::KeyboardInfo::current = model;
  labelKeyboardName->setText(name);
  labelBackupKeyboardName->setText(name);
  labelPackageKeyboardName->setText(name);
  setKeyboardWidgetsEnabled(true);
  etc::Settings *s = settings();
  s->lastConnectedModel = name;
  s->lastConnectedRevision = revision;
  saveConnectionSettings();
  setWindowTitle(etc::productTitle());
  comboBoxNormal->reload();
  connected = true;
  emit midiDeviceConnectionSucceeded();
  reconnectDone = true;
  return true;
}

void MainWindow::saveConnectionSettings() {
  etc::Settings *s = settings();
  if (s->save() || s->writeError() == m_connectWriteErrorTold)
    return;
  m_connectWriteErrorTold = s->writeError();
  tellWriteFailure(m_connectWriteErrorTold);
}

void MainWindow::enterDisconnectedState() {
  connected = false;
  communicator->disconnectDevice();
  setWindowTitle(etc::productTitle() + QLatin1Char(' ') + disconnectedText());
  labelKeyboardName->setText(disconnectedText());
  labelBackupKeyboardName->setText(disconnectedText());
  labelPackageKeyboardName->setText(disconnectedText());
  setKeyboardWidgetsEnabled(false);
  // The greyed list must not keep the old keyboard's names or rows still
  // waiting for a read: it shows the disconnected list.
  keyboardTreeView->reload();
  emit midiDeviceConnectionFailed();
}

bool MainWindow::keyboardStillAnswers(const QString &name) {
  return communicator->modelOfAnswer(name) != nullptr;
}

void MainWindow::deviceUnpluggedEvent() {
  if (!connected)
    return;
  // A running transfer meets the removal itself and its end is waited for.
  // The load wait's notice shows no transfer: the removal ends the wait,
  // which an unplugged keyboard will not end, and what waits behind it runs.
  if (commandProgressIndicator->isVisible() && !commandProgressIndicator->isShowingWaitNotice()) {
    deferToProgressPanel();
    return;
  }
  communicator->cancelWaitLoadCompleted();
  if (!keyboardStillAnswers(communicator->readModelNameSync()))
    enterDisconnectedState();
}

void MainWindow::reconnectByReloadButton() {
  if (connected)
    deviceUnpluggedEvent();
  else
    challengeReconnect();
}

} // namespace gui
} // namespace lorb
} // namespace kiv

#pragma once

#include "ui_mainwindow.h"

#include "lb/source/comm/commanderrorcode.h"
#include "lb/source/etc/settings.h"

#include <QMainWindow>
#include <QTimer>

namespace kiv {
namespace lorb {
namespace comm {
class KeyboardCommunicator;
} // namespace comm
namespace gui {

class DataReplaceUserConfirmChecker;
class SplashWindow;

// The program's one main window: the mode bar, the stack of pages and the
// progress panel.  It drives start-up (splash, first connection attempt,
// start page), keeps the keyboard connection across USB arrival and
// removal, locks mode changes during long transfers, keeps its geometry and
// the detached tabs across runs, and guards closing.
class MainWindow : public QMainWindow, public Ui::MainWindow {
  Q_OBJECT
public:
  // Timing of the connection logic, in milliseconds.
  struct ConnectionTiming {
    int arrivalDelay = 1000;  // from a USB arrival to the attempt
    int retryInterval = 3000; // from a failed timer-fired search to the next
    // How long start-up waits for the first model-name answer before it
    // goes on disconnected.
    int firstAnswerTimeout = 30000;
  };
  static void setConnectionTiming(const ConnectionTiming &timing);
  static ConnectionTiming connectionTiming();
  // Retries after one arrival: attempts with retryCount 0..3 schedule one more.
  static constexpr int MaxRetryCount = 3;

  explicit MainWindow(QWidget *parent = nullptr);
  ~MainWindow() override;

  // "<Disconnected>", the suffix of the title and the keyboard-name labels.
  static QString disconnectedText();

  static void fitIntoDesktop(QWidget *widget);

  void setBusy(bool busy) { this->busy = busy; }
  bool isBusy() const { return busy; }
  bool isKeyboardConnected() const { return connected; }
  int retries() const { return retryCount; }
  QTimer *reconnectTimerObject() { return &reconnectTimer; }
  SplashWindow *splashWindow() const { return splash; }
  DataReplaceUserConfirmChecker *dataReplaceChecker() const { return replaceChecker; }
  void setKeyboardWidgetsEnabled(bool enabled);
  void connectCommandProgress(QObject *sender, const char *startSlot);
  void setSplashProgress(int stage, double fraction);

signals:
  void constructed();
  void transferModeTransitioned();
  void backupModeTransitioned();
  void packageEditModeTransitioned();
  void packageTransferModeTransitioned();
  void phraseConvertModeTransitioned();
  void userWaveConvertModeTransitioned();
  void audioModeTransitioned();
  void parameterEditModeTransitioned();
  void preferenceModeTransitioned();
  void appInitializeFinished();
  void midiDeviceConnectionSucceeded();
  void midiDeviceConnectionFailed();

public slots:
  void showError(kiv::lorb::comm::CommandErrorCode::T code, const QString &detail);
  void reconnect(bool flag);
  void reconnect();
  bool reconnectResult(const QString &name);
  void on_aboutQtButton_clicked();
  void on_stackedWidget_currentChanged(int index);
  void emitModeTransitionedSignal(QWidget *page);
  void reconnectByReloadButton();
  void challengeReconnect();
  void devicePluggedEvent();
  void deviceUnpluggedEvent();
  void enableBackupMode();
  void disableBackupMode();
  void enablePackageTransferMode();
  void disablePackageTransferMode();
  void enableModeChange();
  void disableModeChange();
  void setNormalTextToKeyboardProgressBar();
  void setErrorTextToKeyoardProgressBar();
  void onClickModeButton();
  void slotParameterEditorInitializeProgress(double fraction);

protected:
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;

private slots:
  // The last long transfer is gone: releases what it locked unless the
  // progress panel still shows (its hiding releases them then).
  void releaseHeavyCommandLocks();
  // Long transfers, and the reads of the keyboard list on screen, queued
  // behind a wait for the keyboard's load of a converted tone file do not
  // start until it ends: the progress panel says so while it lasts, and its
  // Cancel ends the wait.
  void updateLoadWaitNotice();
  void handleDeviceArrival(const QString &deviceName);
  void handleDeviceRemoval(const QString &deviceName);

private:
  void startReconnectTimer(int ms);
  void enterDisconnectedState();
  bool keyboardStillAnswers(const QString &name);
  void deferToProgressPanel();
  void waitForFirstAnswer();
  // What the detachable tabs show now, written with the settings on closing.
  QList<kiv::lorb::etc::DetachableTabSettings> detachedTabRecords() const;
  void restoreDetachedTabs();
  // Writes the settings of a connection attempt (the port pair, the model);
  // a file that cannot be written is told once per attempt.
  void saveConnectionSettings();

  bool connected = false;
  QTimer reconnectTimer;
  int retryCount = 0;
  SplashWindow *splash = nullptr;
  bool reconnectDone = false;
  bool m_timerFiredAttempt = false; // the running attempt came from reconnectTimer
  bool busy = false;
  QString m_connectWriteErrorTold; // told during the running connection attempt
  comm::KeyboardCommunicator *communicator = nullptr;
  DataReplaceUserConfirmChecker *replaceChecker = nullptr;
};

// The one main window; set first thing in its constructor.
extern MainWindow *g_mainWindow;

} // namespace gui
} // namespace lorb
} // namespace kiv

#pragma once

#include "ui_commandprogressindicator.h"

#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace kiv {
namespace lorb {
namespace gui {

// The main window's strip for keyboard commands queued by the transfer
// views: finished/registered count, title and percentage of the running
// command, and Cancel.  It hides itself a short delay (500 ms) after the two
// counts meet and announces that with hided(), the system's notice that all
// queued transfer commands have ended.
class CommandProgressIndicator : public QWidget, public Ui::CommandProgressIndicator {
  Q_OBJECT
public:
  explicit CommandProgressIndicator(QWidget *parent = nullptr);
  ~CommandProgressIndicator() override;

  int commandCountMax = 0;     // commands registered since the last reset
  int commandCountCurrent = 0; // commands finished since the last reset

  // Delay between the counts meeting and the hide, in milliseconds (500).
  void setHideDelay(int ms) { m_hideDelay = ms; }
  int hideDelay() const { return m_hideDelay; }
  bool isHidePending() const { return hideTimer.isActive(); }
  // Shown while the keyboard waits for something that holds the commands
  // queued after it (the load of a converted tone file): the panel tells
  // `text` instead of a command's progress, and its Cancel asks to end that
  // wait (waitCancelRequested()) rather than the queued commands.  The next
  // start() or endWaitNotice() ends the notice.
  void showWaitNotice(const QString &text);
  void endWaitNotice();
  bool isShowingWaitNotice() const { return m_waitNotice; }

signals:
  void cancelRequested();
  void waitCancelRequested();
  void suspendChangeRequested(bool suspended);
  void showed();
  void hided();

public slots:
  void start(const QString &title);
  void start(const QVariant &title);
  void startWithoutTotalProgress(const QString &title);
  void startWithoutTotalProgress(const QVariant &title);
  void setCommandCount(int c, int m);
  void resetCommandCount();
  void incrementCommandCountMax();
  void incrementCommandCountCurrent();
  void setProgressValue(int n);
  void setProgressValue(int current, int max);
  void hideTotalProgress();
  void showTotalProgress();
  void requestCancel();
  void requestCancelWithoutConfirm();
  void disableCancel();

private slots:
  void hideWithDelay(int delayTime);
  void hideWithDelay();

protected:
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  void commonStart(const QString &title);

  QTimer hideTimer;
  int m_hideDelay = 500;
  bool m_waitNotice = false;
};

} // namespace gui
} // namespace lorb
} // namespace kiv

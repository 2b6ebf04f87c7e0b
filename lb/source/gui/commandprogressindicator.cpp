/*
 * Shows the progress of the current command and of the whole queue, and hides itself shortly after
 * the finished count reaches the registered one. Commands are counted through the two increment
 * methods, and each start method opens the panel for a title. Hiding emits hided(), which sets
 * both counts back to zero. A wait notice borrows the same panel and suspends the automatic hiding
 * until a start or endWaitNotice() ends it.
 */
#include "lb/source/gui/commandprogressindicator.h"

#include "lb/source/gui/fusionstyle.h"
#include "lb/source/gui/messagedialog.h"

#include <QEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QStyle>

namespace kiv {
namespace lorb {
namespace gui {

CommandProgressIndicator::CommandProgressIndicator(QWidget *parent) : QWidget(parent) {
  hideTimer.setSingleShot(true);
  setupUi(this);
  setCommandCount(0, 0);
  // The bars keep their default style if there is no shared one. setStyle() takes no ownership.
  if (QStyle *fusion = sharedFusionStyle()) {
    progressBarTotal->setStyle(fusion);
    progressBarCurrent->setStyle(fusion);
  }
  connect(&hideTimer, &QTimer::timeout, this, &QWidget::hide);
  connect(this, &CommandProgressIndicator::hided, this,
          &CommandProgressIndicator::resetCommandCount);
  connect(cancelPushButton, &QPushButton::clicked, this, &CommandProgressIndicator::requestCancel);
  commandCountMax = 0;
  commandCountCurrent = 0;
  setCommandCount(0, 0);
}

CommandProgressIndicator::~CommandProgressIndicator() = default;

void CommandProgressIndicator::commonStart(const QString &title) {
  m_waitNotice = false;
  // A hide timer left over from the previous batch would otherwise close the panel just after it
  // opened.
  hideTimer.stop();
  progressBarCurrent->setFormat(title + QStringLiteral("    (%p%)"));
  setProgressValue(0);
  show();
}

void CommandProgressIndicator::start(const QString &title) {
  cancelPushButton->setEnabled(true);
  showTotalProgress();
  commonStart(title);
}

void CommandProgressIndicator::start(const QVariant &title) { start(title.toString()); }

void CommandProgressIndicator::startWithoutTotalProgress(const QString &title) {
  // The cancel button is left as it was, unlike in start(), which enables it again.
  hideTotalProgress();
  commonStart(title);
}

void CommandProgressIndicator::startWithoutTotalProgress(const QVariant &title) {
  startWithoutTotalProgress(title.toString());
}

void CommandProgressIndicator::showWaitNotice(const QString &text) {
  startWithoutTotalProgress(text);
  // This replaces the format with percentage that commonStart() has just set. The flag has to come
  // last, because commonStart() clears it.
  progressBarCurrent->setFormat(text);
  cancelPushButton->setEnabled(true);
  m_waitNotice = true;
}

void CommandProgressIndicator::endWaitNotice() {
  // A command that started in the meantime has already ended the notice and owns the panel now.
  if (!m_waitNotice)
    return;
  m_waitNotice = false;
  showTotalProgress();
  progressBarCurrent->setFormat(QStringLiteral("%p%"));
  // Nothing of the queued commands has shown here yet: the panel goes, as
  // it does when every command it counted has ended.
  if (commandCountCurrent >= commandCountMax)
    hide();
}

void CommandProgressIndicator::setCommandCount(int c, int m) {
  if (m_waitNotice)
    hideTimer.stop(); // the notice stays while the wait holds the commands
  else if (c >= m)
    hideWithDelay(m_hideDelay);
  else
    hideTimer.stop(); // a command is still to come: no "all done" yet
  // The maximum goes first, because setValue() is checked against the range in force. With 3
  // finished of 2 registered the bar stands at 2 while the text reads "3/2".
  progressBarTotal->setMaximum(m);
  // More finished than registered shows a full bar (the bar ignores values
  // outside its range).
  progressBarTotal->setValue(qBound(0, c, qMax(m, 0)));
  progressBarTotal->setFormat(QStringLiteral("%1/%2").arg(c).arg(m));
}

void CommandProgressIndicator::resetCommandCount() {
  commandCountMax = 0;
  commandCountCurrent = 0;
  setCommandCount(0, 0);
}

void CommandProgressIndicator::incrementCommandCountMax() {
  // Registering a third command at 2/2 gives 2/3 and stops the hide timer that was already
  // running.
  ++commandCountMax;
  setCommandCount(commandCountCurrent, commandCountMax);
}

void CommandProgressIndicator::incrementCommandCountCurrent() {
  ++commandCountCurrent;
  setCommandCount(commandCountCurrent, commandCountMax);
}

void CommandProgressIndicator::setProgressValue(int n) {
  progressBarCurrent->setValue(
      qBound(progressBarCurrent->minimum(), n, progressBarCurrent->maximum()));
}

void CommandProgressIndicator::setProgressValue(int current, int max) {
  int value = 0;
  if (current < 0 || max <= 0)
    value = 0;
  else if (current < max)
    value = static_cast<int>(static_cast<long double>(progressBarCurrent->maximum()) * current /
                             max);
  else
    value = progressBarCurrent->maximum();
  setProgressValue(value);
}

void CommandProgressIndicator::hideTotalProgress() {
  progressBarTotal->hide();
  // A changed spacer takes effect only once its layout is invalidated; the gap closes together
  // with the hidden bar.
  horizontalSpacer->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
  horizontalLayout->invalidate();
}

void CommandProgressIndicator::showTotalProgress() {
  progressBarTotal->show();
  horizontalSpacer->changeSize(10, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
  horizontalLayout->invalidate();
}

void CommandProgressIndicator::requestCancel() {
  // During a wait notice only the wait itself is cancelled, with no suspend request around the
  // question.
  if (m_waitNotice) {
    if (MessageDialog::confirmCancel(this, SIGNAL(hided())))
      emit waitCancelRequested();
    return;
  }
  // Work is asked to pause while the question is open. A cancel goes out before the pause is
  // lifted, so receivers learn of it while still suspended, and the pause is lifted whichever
  // answer is given.
  emit suspendChangeRequested(true);
  const bool yes = MessageDialog::confirmCancel(this, SIGNAL(hided()));
  if (yes)
    emit cancelRequested();
  emit suspendChangeRequested(false);
}

void CommandProgressIndicator::requestCancelWithoutConfirm() { emit cancelRequested(); }

// The button stays off until start() or showWaitNotice() enables it.
void CommandProgressIndicator::disableCancel() { cancelPushButton->setEnabled(false); }

void CommandProgressIndicator::hideWithDelay(int delayTime) {
  hideTimer.setInterval(delayTime);
  // Starting a running timer restarts it, so each call puts the hiding off by the full delay.
  hideTimer.start();
}

void CommandProgressIndicator::hideWithDelay() { hideWithDelay(m_hideDelay); }

void CommandProgressIndicator::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (event->isAccepted())
    emit showed();
}

void CommandProgressIndicator::hideEvent(QHideEvent *event) {
  QWidget::hideEvent(event);
  // A spontaneous hide comes from the window system, for example on minimising. It must not emit
  // hided(), which would reset the counts of commands still running.
  if (event->isAccepted() && !event->spontaneous())
    emit hided();
}

void CommandProgressIndicator::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange)
    retranslateUi(this);
}

} // namespace gui
} // namespace lorb
} // namespace kiv

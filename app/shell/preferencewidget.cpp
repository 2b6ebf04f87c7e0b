/*
 * Runs the preference page: it shows the stored choices, writes each change to the settings and
 * asks for a new keyboard connection after MIDI changes. An edit passes through a setter,
 * saveSettings and the restarted searchTimer to midiDeviceConnectionRequired; the outcome comes
 * back through the success or failure slot, which refills the device lists. The flags reloading
 * and listsReady mark changes made by the code itself, so that filling a widget neither stores
 * anything nor starts a search. Calibration runs on the calling thread and needs a communicator
 * whose input and output devices are both open.
 */
#include "app/shell/preferencewidget.h"

#include "ui_preferencewidget.h"

#include "app/shell/shellresources.h"

#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/etc/productinfo.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/waitingnotifierwindow.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/systemparameter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace kiv {
namespace lorb {
namespace gui {

namespace {

// One instance for all pages, built with the default values on first use. A calibration works on
// its own copy, so replacing the timing affects only later runs.
PreferenceWidget::CalibrationTiming &timing() {
  static PreferenceWidget::CalibrationTiming t;
  return t;
}

etc::Settings *settings() { return etc::Settings::instance(); }

midi::DeviceHandler *handlerOf(comm::KeyboardCommunicator *communicator) {
  return communicator ? communicator->deviceHandler() : nullptr;
}

// Selects the first entry whose text equals name; no change when none does.
void selectText(QComboBox *box, const QString &name) {
  // findText gives -1 when nothing matches; passing that on would clear the selection, hence the
  // check.
  const int index = box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0)
    box->setCurrentIndex(index);
}

} // namespace

QString midiOutIntervalText(unsigned ms) {
  return QStringLiteral("Interval : ") +
         (ms == 0 ? QStringLiteral("No Wait") : QStringLiteral("%1 msec").arg(ms));
}

// The text is escaped first, so a "<" or "&" in it shows as a character instead of being read as
// markup.
QString whiteOnRedText(const QString &text) {
  return QStringLiteral("<span style=\"background-color:#FF0000\"><font color=\"#FFFFFF\">%1</font></span>")
      .arg(text.toHtmlEscaped());
}

void PreferenceWidget::setCalibrationTiming(const CalibrationTiming &t) { timing() = t; }
PreferenceWidget::CalibrationTiming PreferenceWidget::calibrationTiming() { return timing(); }

PreferenceWidget::PreferenceWidget(QWidget *parent) : QWidget(parent), ui(new Ui::PreferenceWidget) {
  // The resources must be registered before setupUi loads the form's pictures and before the
  // revision text is opened below. setupUi also connects the on_..._clicked slots by their names,
  // so renaming one of them or its button breaks that link silently.
  ensureShellResources();
  ui->setupUi(this);

  connect(ui->toolButtonBrowsePcDirectory, &DirectoryDialogToolButton::gotDirectoryPath,
          ui->lineEditPcDirectory, &PathLineEdit::setPathText);
  connect(ui->lineEditPcDirectory, &PathLineEdit::textChangedOriginal, this,
          &PreferenceWidget::setMainDataDirectory);
  connect(ui->lineEditPcDirectory, &PathLineEdit::textChangedOriginal,
          ui->toolButtonBrowsePcDirectory, &DirectoryDialogToolButton::setDefaultPath);
  connect(ui->midiDeviceAutoSearch, &QCheckBox::toggled, this, &PreferenceWidget::setMidiDeviceAutoSearch);
  // A change of entry reports the entry's text (empty for no entry).
  connect(ui->midiInDevice, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this](int index) { setMidiInDeviceName(ui->midiInDevice->itemText(index)); });
  connect(ui->midiOutDevice, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this](int index) { setMidiOutDeviceName(ui->midiOutDevice->itemText(index)); });
  connect(&searchTimer, &QTimer::timeout, this, &PreferenceWidget::startMidiDeviceSearch);
  // Starting a running timer restarts it, so several quick changes end in one search, counted from
  // the last of them.
  searchTimer.setSingleShot(true);
  searchTimer.setInterval(800);

  QString revision;
  QFile file(QStringLiteral(":/revision.txt"));
  // Without the resource the revision stays empty and only the label's prefix shows.
  if (file.open(QIODevice::ReadOnly))
    revision = QString::fromUtf8(file.readLine()).trimmed();
  ui->revisionLabel->setText(QStringLiteral("Revision : ") + revision);
  ui->version->setText(QStringLiteral("Version : ") + etc::productVersion());
  ui->copyright->setText(tr("Copyright (C) ORNAK. All rights reserved."));

  ui->calibrateMidiOutIntervalButton->setEnabled(false);
  ui->calibrateMidiOutIntervalButton->hide();
  ui->midiOutInterval->hide();
}

PreferenceWidget::~PreferenceWidget() { delete ui; }

void PreferenceWidget::reloadMidiDeviceList() {
  // Clearing and filling the boxes changes their current entry and so calls the name setters. With
  // listsReady false these return early; otherwise the refill would overwrite the stored names and
  // start a search.
  listsReady = false;
  const QString storedIn = settings()->midiIn;
  const QString storedOut = settings()->midiOut;
  ui->midiInDevice->clear();
  ui->midiOutDevice->clear();
  midi::InDeviceInfoList ins;
  midi::OutDeviceInfoList outs;
  if (midi::DeviceHandler *handler = handlerOf(communicator)) {
    handler->refreshDeviceLists();
    ins = handler->inDeviceInfoList();
    outs = handler->outDeviceInfoList();
  }
  ui->midiInDevice->setCurrentIndex(-1);
  ui->midiOutDevice->setCurrentIndex(-1);
  // The match is remembered and selected after the loop, because a combo box selects the first
  // item added to it when empty. Of several devices with the same name the first one wins; -1
  // leaves the box without a selection.
  int inMatch = -1;
  for (const midi::InDeviceInfo &in : ins) {
    ui->midiInDevice->addItem(in.name());
    if (inMatch < 0 && in.name() == storedIn)
      inMatch = ui->midiInDevice->count() - 1;
  }
  int outMatch = -1;
  for (const midi::OutDeviceInfo &out : outs) {
    ui->midiOutDevice->addItem(out.name());
    if (outMatch < 0 && out.name() == storedOut)
      outMatch = ui->midiOutDevice->count() - 1;
  }
  // No matching entry: the box shows no device.
  ui->midiInDevice->setCurrentIndex(inMatch);
  ui->midiOutDevice->setCurrentIndex(outMatch);
  listsReady = true;
}

void PreferenceWidget::selectStoredDevices() {
  selectText(ui->midiInDevice, settings()->midiIn);
  selectText(ui->midiOutDevice, settings()->midiOut);
}

void PreferenceWidget::showStoredInterval() {
  ui->midiOutInterval->setText(midiOutIntervalText(settings()->outWaitTime));
}

void PreferenceWidget::reload() {
  reloading = true;
  reloadMidiDeviceList();
  etc::makePathIfMissing(settings()->dataDirectory);
  showStoredChoices();
  reloading = false;
}

void PreferenceWidget::showStoredChoices() {
  // reload() calls this with the flag already set, so the former value is put back instead of
  // false.
  const bool wasReloading = reloading;
  reloading = true;
  etc::Settings *s = settings();
  ui->lineEditPcDirectory->setPathText(QDir(s->dataDirectory).absolutePath());
  ui->midiDeviceAutoSearch->setChecked(s->autoSearch);
  // A box that keeps its state emits nothing: the combo boxes follow it here.
  setMidiDeviceAutoSearch(ui->midiDeviceAutoSearch->isChecked());
  // A stored name that is not in the list shows no device.
  for (const auto &box : {std::make_pair(ui->midiInDevice, s->midiIn),
                          std::make_pair(ui->midiOutDevice, s->midiOut)})
    box.first->setCurrentIndex(box.first->findText(box.second, Qt::MatchExactly | Qt::MatchCaseSensitive));
  showStoredInterval();
  reloading = wasReloading;
}

bool PreferenceWidget::saveSettings() {
  etc::Settings *s = settings();
  if (s->save())
    return true;
  // The file keeps what it held: the members and the page go back to it,
  // so the page shows no choice the next start would not find, and the
  // user learns which file could not be written and why.
  const QString error = s->writeError();
  // The members must hold the file's values again before the page shows them. showStoredChoices
  // sets reloading, so the setters it triggers do not save again and cannot lead back here.
  s->load();
  showStoredChoices();
  MessageDialog::request(MessageDialog::FileWriteError, error);
  return false;
}

void PreferenceWidget::setMainDataDirectory(const QString &dir) {
  if (reloading)
    return;
  etc::Settings *s = settings();
  etc::makePathIfMissing(s->dataDirectory);
  if (dir == s->dataDirectory)
    return;
  s->dataDirectory = dir;
  saveSettings();
}

void PreferenceWidget::setMidiDeviceAutoSearch(bool b) {
  // Done ahead of the guard because showStoredChoices calls this slot with reloading set just to
  // bring the boxes in line with the check box.
  ui->midiInDevice->setEnabled(!b);
  ui->midiOutDevice->setEnabled(!b);
  if (reloading || !listsReady)
    return;
  etc::Settings *s = settings();
  if (b != s->autoSearch) {
    // After a failed save the old choice is back in force, so no search is started for the
    // rejected one.
    s->autoSearch = b;
    if (!saveSettings())
      return;
  }
  searchTimer.start();
}

void PreferenceWidget::setMidiInDeviceName(const QString &name) {
  if (reloading || !listsReady)
    return;
  etc::Settings *s = settings();
  // An empty name, sent when no entry is selected, never replaces the stored one, though the
  // search still starts.
  if (!name.isEmpty() && name != s->midiIn) {
    s->midiIn = name;
    if (!saveSettings())
      return;
  }
  searchTimer.start();
}

void PreferenceWidget::setMidiOutDeviceName(const QString &name) {
  if (reloading || !listsReady)
    return;
  etc::Settings *s = settings();
  if (!name.isEmpty() && name != s->midiOut) {
    s->midiOut = name;
    if (!saveSettings())
      return;
  }
  searchTimer.start();
}

void PreferenceWidget::on_midiDeviceReload_clicked() {
  reloadMidiDeviceList();
  searchTimer.start();
}

void PreferenceWidget::startMidiDeviceSearch() {
  // Calibration needs a working connection, so the button stays disabled until a success is
  // reported.
  ui->calibrateMidiOutIntervalButton->setEnabled(false);
  ui->midiDeviceStateLabel->setText(tr("Connecting..."));
  emit midiDeviceConnectionRequired();
}

void PreferenceWidget::onSuccessMidiDeviceConnection() {
  reloadMidiDeviceList();
  ui->midiDeviceStateLabel->setText(tr("Connection OK"));
  // reloadMidiDeviceList has just set the flag to true. It is lowered again because a selection
  // changed here would otherwise start another search, whose success would come back to this slot.
  listsReady = false;
  selectStoredDevices();
  listsReady = true;
  ui->calibrateMidiOutIntervalButton->setEnabled(true);
}

void PreferenceWidget::onFailMidiDeviceConnection() {
  reloadMidiDeviceList();
  ui->midiDeviceStateLabel->setText(whiteOnRedText(tr("Communication Error")));
}

void PreferenceWidget::on_calibrateMidiOutIntervalButton_clicked() {
  midi::DeviceHandler *handler = handlerOf(communicator);
  if (!handler || !handler->inDevice() || !handler->outDevice()) {
    ui->calibrateMidiOutIntervalButton->setEnabled(false);
    return;
  }
  if (!MessageDialog::confirmCalibrateMidiOutInterval())
    return;
  WaitingNotifierWindow wait;
  wait.showNow();
  ui->midiOutInterval->setText(tr("Calibrating..."));
  // Lets the waiting window and the label paint before the calibration blocks this thread, while
  // clicks and keys are held back.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  int found = 0;
  if (runCalibration(&found)) {
    settings()->outWaitTime = unsigned(found);
    saveSettings();
    showStoredInterval();
  } else {
    // The keyboard keeps working at the interval that was stored before,
    // not at the last candidate tried.
    handler->setSendInterval(int(settings()->outWaitTime));
    ui->midiOutInterval->setText(whiteOnRedText(tr("Calibration Failed")));
  }
}

// Tries the candidates in order and reports the first at which the keyboard returns everything
// written, so with the ascending default list the shortest workable interval wins. found is
// written only on success. The caller must have checked the communicator and its devices, as
// neither is tested here.
bool PreferenceWidget::runCalibration(int *found) {
  namespace PS = sysex::PS;
  namespace SP = sysex::PS::SystemParameter;
  midi::DeviceHandler *handler = handlerOf(communicator);
  const CalibrationTiming t = timing();
  const sysex::BlockNumber none;
  QElapsedTimer stopwatch;
  stopwatch.start();
  int pause = t.firstPause;
  int round = 0;
  for (const int candidate : t.candidates) {
    handler->clearReceiveQueue();
    handler->setSendInterval(candidate);
    communicator->writeParameters(PS::SYSTEM, SP::ClearIpsTestBuffer, 0, 0, 0, none, PS::WORK);
    // Each candidate writes its own number, 1 for the first, 2 for the second, so values left by
    // an earlier candidate cannot pass as an echo of this one.
    ++round;
    // Sends 3 × 256 = 768 messages at the candidate's interval. The last write to an index carries
    // the round number, so a cell left at 0 shows that this message was lost.
    for (int index = 0; index < 256; ++index) {
      communicator->writeParameters(PS::SYSTEM, SP::IpsTestBuffer, 0, index, 0, none, PS::WORK);
      communicator->writeParameters(PS::SYSTEM, SP::IpsTestBuffer, 0, index, 0, none, PS::WORK);
      communicator->writeParameters(PS::SYSTEM, SP::IpsTestBuffer, round, index, 0, none, PS::WORK);
    }
    bool echoed = true;
    // Reads back 32 blocks of 8, starting at 0, 8, up to 248. A short or empty answer, or one
    // wrong value, ends the candidate.
    for (int start = 0; start < 256 && echoed; start += 8) {
      // The limit is checked only between reads and after a full pass; writing and pausing are not
      // cut short. A candidate that passes too late counts as a failure.
      if (stopwatch.elapsed() > t.limit)
        return false;
      const QVector<int> values =
          communicator->readParameterValues(PS::SYSTEM, SP::IpsTestBuffer, start, 7, 0, none, PS::WORK);
      echoed = values.size() >= 8;
      for (int i = 0; echoed && i < 8; ++i)
        echoed = values.at(i) == round;
    }
    if (echoed) {
      if (stopwatch.elapsed() > t.limit)
        return false;
      *found = candidate;
      return true;
    }
    // The pause grows with each failure: by default 5000, 5500, up to 8000 ms, 45.5 s in all if
    // the seven candidates fail, as the last one is followed by a pause too. qMax keeps a negative
    // setting from turning into a huge unsigned wait.
    QThread::msleep(ulong(qMax(0, pause)));
    pause += t.pauseStep;
  }
  return false;
}

} // namespace gui
} // namespace lorb
} // namespace kiv

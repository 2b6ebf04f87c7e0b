/*
 * Lets the user choose the MIDI devices and two switches, starting from the stored settings. The
 * constructor fills both device boxes first and then selects the stored names in them. On OK,
 * onAccept() stores the four values and then applies devices and thru to the device handler,
 * whether or not the write succeeded.
 */
#include "ted/gui/dialogs/preferencedialog.h"

#include "lb/source/gui/writefailure.h"
#include "lb/source/midi/devicehandler.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ui_preferencedialog.h"

namespace kiv {
namespace ted {
namespace gui {

namespace {
const QString kMidiIn = QStringLiteral("MidiInDevice");
const QString kMidiOut = QStringLiteral("MidiOutDevice");
const QString kMidiThru = QStringLiteral("MidiThru");
const QString kLogSent = QStringLiteral("LogSentMidiMessages");

kiv::lorb::midi::DeviceHandler *deviceHandler() {
  return kiv::ted::comm::KeyboardCommunicatorTed::instance()->deviceHandler();
}

QString settingText(const QString &key) {
  auto *settings = kiv::ted::data::ToneEditorSettings::instance();
  // Without a settings object the text is empty, which the two check boxes read as off.
  return settings ? settings->value(key).toString() : QString();
}

// The first item whose text equals the name exactly, else the first item.
void selectByName(QComboBox *box, const QString &name) {
  const int index = box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // Index -1 leaves an empty box without a selection; onAccept() relies on this to skip opening
  // devices.
  box->setCurrentIndex(index >= 0 ? index : (box->count() > 0 ? 0 : -1));
}
} // namespace

PreferenceDialog::PreferenceDialog(QWidget *parent) : QDialog(parent), ui(new Ui::PreferenceDialog) {
  ui->setupUi(this);
  connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &PreferenceDialog::onAccept);

  kiv::lorb::midi::DeviceHandler *handler = deviceHandler();
  handler->refreshDeviceLists();
  ui->midiInDevice->clear();
  ui->midiOutDevice->clear();
  for (const auto &in : handler->inDeviceInfoList())
    ui->midiInDevice->addItem(in.name());
  for (const auto &out : handler->outDeviceInfoList())
    ui->midiOutDevice->addItem(out.name());

  // Has to run before the settingText() calls below, which read what is loaded here.
  if (auto *settings = kiv::ted::data::ToneEditorSettings::instance())
    settings->readFiles();
  // A stored name that is not in the list selects the first device instead, and OK then stores
  // that device's name.
  selectByName(ui->midiInDevice, settingText(kMidiIn));
  selectByName(ui->midiOutDevice, settingText(kMidiOut));
  ui->midiThru->setChecked(settingText(kMidiThru) == QLatin1String("1"));
  ui->logSentMidiMessage->setChecked(settingText(kLogSent) == QLatin1String("1"));
}

PreferenceDialog::~PreferenceDialog() { delete ui; }

void PreferenceDialog::onAccept() {
  const QString inName = ui->midiInDevice->currentText();
  const QString outName = ui->midiOutDevice->currentText();
  if (auto *settings = kiv::ted::data::ToneEditorSettings::instance()) {
    settings->setValue(kMidiIn, inName);
    settings->setValue(kMidiOut, outName);
    // The switches are stored as the texts "1" and "0"; the constructor ticks a box only for
    // exactly "1".
    settings->setValue(kMidiThru, ui->midiThru->isChecked() ? "1" : "0");
    settings->setValue(kLogSent, ui->logSentMidiMessage->isChecked() ? "1" : "0");
    QString why;
    // A failed write is reported, but the choices still take effect below.
    if (!settings->writeFiles(&why))
      kiv::lorb::gui::tellWriteFailure(why);
  }
  kiv::lorb::midi::DeviceHandler *handler = deviceHandler();
  // The devices are picked by the names shown, not by their positions, as
  // the lists may have been enumerated again since the dialog was made.  A
  // list without devices opens nothing and keeps the open pair.
  if (ui->midiInDevice->currentIndex() >= 0 && ui->midiOutDevice->currentIndex() >= 0)
    handler->openByNames(inName, outName);
  // Applied even when no device pair was opened.
  handler->setMidiThru(ui->midiThru->isChecked());
}

} // namespace gui
} // namespace ted
} // namespace kiv

/*
 * Edits the system settings, most of them through a table that binds one control to one item. Two
 * items are bit fields instead, where several switches share an item id and a list records which
 * switch holds which bit. An edit enters setPsDataValue, which either rebuilds a whole bit field
 * with writeBits or lets the base class store the value and then runs the side effects of some
 * controls. reloadPart is the way back and gives a bit switch only its own bit. attachPatchEditor
 * takes in two dials of another editor.
 */
#include "ted/gui/spec/speceditorwidget.h"

#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/messagedialog.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/keyboardtonequery.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorpartsradiogroup.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/spec/specpatcheditorwidget.h"

#include "ui_speceditorwidget.h"

#include <QLayout>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {

// The ids of the two bit fields. setPsDataValue and reloadPart compare a control's PSID property
// with them to tell a bit switch from an ordinary control.
constexpr uint PatchFilterId = 1;
constexpr uint MidiRxFlagId = 72;
// The work tones whose controllers are reset when Local Control goes off.
constexpr int SweptTones = 48;

// The order of the rows matters, because setupParts binds them in consecutive slices whose lengths
// are given by the constants below the table.
const BindingRow specRows[] = {
    // control               item name                                  id
    {"transpose",          "SPEC_TRANSPOSE",                          9, {}},
    {"octaveShift",        "SPEC_OCTAVE_SHIFT",                       10, {}},
    {"localControl",       "SPEC_LOCAL_CONTROL",                      13, {}},
    {"highResoOut",        "SPEC_TOUCH_HIGH_RESO_VELOCITY_ENABLE",    66, {}},
    {"deviceId",           "SPEC_DEVICE_ID",                          52, {}},
    {"basicChannel",       "SPEC_BASIC_CH",                           53, {}},
    {"syncMode",           "SPEC_SYNC_MODE",                          47, {}},
    {"stageSettingChange", "SPEC_PATCH_PC_ENABLE",                    48, {}},
    {"masterFine",         "SPEC_SETTING_TUNE",                       3, {}},
    {"externalVolume",     "SPEC_EXTERNAL_VOLUME",                    11, {}},
    {"temperamentType",    "SPEC_TEMPER_TEMPER_TYPE",                 67, {}},
    {"temperamentRoot",    "SPEC_TEMPER_BASE_NOTE",                   68, {}},
    {"guideBeat",          "SPEC_PHRASE_GUIDE",                       69, {}},
    {"precount",           "SPEC_PHRASE_PRECOUNT",                    70, {}},
    {"highResoRec",        "SPEC_PHRASE_HIGH_RESO_REC",               71, {}},
    // general
    {"lcdContrast",        "SPEC_LCD_CONTRAST",                       16, {}},
    {"autoResume",         "SPEC_AUTO_RESUME",                        19, {}},
    {"autoPowerOff",       "SPEC_APO_MODE",                           18, {}},
    {"touch",              "SPEC_TOUCH_CURVE",                        64, {}},
    {"touchOffVelocity",   "SPEC_TOUCH_OFF_VELOCITY",                 65, {}},
    // stage-setting filter of the pedals
    {"ssfilterPedal1",     "SPEC_PEDAL1_FILTER",                      56, {}},
    {"ssfilterPedal2",     "SPEC_PEDAL2_FILTER",                      57, {}},
    // models with an audio input
    {"audioVolume",        "SPEC_ADDITIONAL_AUDIO_VOLUME",            73, {}},
};
// The slices must add up to the table: 15 + 5 + 2 + 1 = 23 rows. A row added to a section needs
// its count raised too, or every later slice starts one row early.
constexpr int MidiAndSoundRows = 15, GeneralRows = 5, PedalRows = 2, AudioRows = 1;

// Text that is not an unsigned decimal number, such as an empty string, "off" or "-1", counts as
// 0.
uint unsignedOrZero(const QString &text) {
  bool ok = false;
  const uint v = text.toUInt(&ok);
  return ok ? v : 0;
}

} // namespace

SpecEditorWidget::SpecEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::SpecEditorWidget) {
  ui->setupUi(this);
  // The radio groups lay their buttons out without margins.
  for (QWidget *group : {static_cast<QWidget *>(ui->precount), static_cast<QWidget *>(ui->touch),
                         static_cast<QWidget *>(ui->ssfilterPedal1),
                         static_cast<QWidget *>(ui->ssfilterPedal2)})
    if (group->layout())
      group->layout()->setContentsMargins(0, 0, 0, 0);
  // These two switches are not part of the form. They stand for bits 7 and 8 of the stage-setting
  // filter, which writeBits could not set without a switch for each, and setupParts hides them.
  pedal1FilterSwitch = new EditorPartsIlluminatedSwitchButton(this);
  pedal1FilterSwitch->setObjectName(QStringLiteral("pedal1FilterSwitch"));
  pedal2FilterSwitch = new EditorPartsIlluminatedSwitchButton(this);
  pedal2FilterSwitch->setObjectName(QStringLiteral("pedal2FilterSwitch"));
}

SpecEditorWidget::~SpecEditorWidget() { delete ui; }

EditorWidgetBase::Category SpecEditorWidget::psCategory() const { return PS::SPEC; }

const BindingRow *SpecEditorWidget::bindingTable(int *count) {
  *count = int(sizeof specRows / sizeof specRows[0]);
  return specRows;
}

void SpecEditorWidget::setupParts() {
  // Walks through the table one section at a time; each bindRows call is followed by a step of the
  // same length.
  const BindingRow *row = specRows;
  bindRows(this, row, MidiAndSoundRows);
  row += MidiAndSoundRows;
  ui->precount->setGroupTitle(tr("Precount"));

  bindRows(this, row, GeneralRows);
  row += GeneralRows;
  ui->touch->setGroupTitle(tr("Touch"));

  // "SPEC_PATCH_FILTER" in bit order (not the order of the rows on screen).
  const QList<EditorPartsMixin *> filterSwitches = {
      ui->ssfilterTempo,      ui->ssfilterArpeggio,   ui->ssfilterReverb,
      ui->ssfilterChorus,     ui->ssfilterDelay,      ui->ssfilterCompressor,
      ui->ssfilterEqualizer,  pedal1FilterSwitch,     pedal2FilterSwitch,
      ui->ssfilterPhrase,     ui->ssfilterHammerResponse};
  // The place in the list is the bit number, so ssfilterTempo is bit 0 and ssfilterHammerResponse
  // bit 10. Reordering the list changes the meaning of the stored value.
  for (int bit = 0; bit < filterSwitches.size(); ++bit)
    registerPatchFilterBit(filterSwitches[bit], bit);

  bindRows(this, row, PedalRows);
  row += PedalRows;
  ui->ssfilterPedal1->setGroupTitle(tr("Pedal 1"));
  ui->ssfilterPedal2->setGroupTitle(tr("Pedal 2"));
  // The user works the pedal radio groups instead; setPsDataValue passes their state on to these
  // switches.
  pedal1FilterSwitch->hide();
  pedal2FilterSwitch->hide();

  bindRows(this, row, AudioRows);
  const kiv::lorb::data::KeyboardInfo *model = kiv::lorb::data::KeyboardInfo::currentOrDefault();
  // The control is bound whether or not the model has the item; only its box disappears. With no
  // model at all the box stays visible.
  if (model && !model->hasAudioVolume())
    ui->audioVolumeWidget->hide();

  const QList<EditorPartsMixin *> rxSwitches = {ui->rxFilterControlChange,
                                                ui->rxFilterProgramChange,
                                                ui->rxFilterChannelPressure,
                                                ui->rxFilterPitchBend};
  for (int bit = 0; bit < rxSwitches.size(); ++bit)
    registerMidiRxFlagBit(rxSwitches[bit], bit);
  if (model && !model->hasMidiRxFilter())
    ui->midiRxFilterWidget->hide();

  // The bit switches are bound apart from the rows: show their bits now
  // (registering gave each the item's default as a whole).
  for (const QList<BitBinding> *bits : {&patchFilterBits, &midiRxFlagBits})
    for (const BitBinding &b : *bits)
      reloadWidget(b.first);
}

// All switches of the field are registered for the same item, so the list entry is what tells them
// apart. Register bits in ascending order from 0 without gaps: writeBits goes by the position in
// the list, reloadBits by the stored bit number, and the two have to agree.
void SpecEditorWidget::registerPatchFilterBit(EditorPartsMixin *part, int bit) {
  registerParts(part, PatchFilterId, BlockNumber(), 0);
  patchFilterBits.append(BitBinding(part, bit));
}

void SpecEditorWidget::registerMidiRxFlagBit(EditorPartsMixin *part, int bit) {
  registerParts(part, MidiRxFlagId, BlockNumber(), 0);
  midiRxFlagBits.append(BitBinding(part, bit));
}

void SpecEditorWidget::writeBits(const QList<BitBinding> &bits, EditorPartsMixin *carrier) {
  // The whole value is rebuilt from the switches: bits without a switch are
  // written as 0 whatever the container held.
  uint value = 0;
  // Each switch should yield 0 or 1, since a larger number would spill into the bits above. With
  // the switches at positions 0 and 2 on, the result is 1 | 4 = 5.
  for (int i = 0; i < bits.size(); ++i)
    value |= unsignedOrZero(bits[i].first->valueString()) << i;
  // The carrier only lends its binding to the item; the number written is that of the whole field,
  // not the carrier's own state.
  carrier->setValueToPsData(container, QString::number(value));
}

// Reads the whole field through the part's binding and shows the one bit recorded for it. The
// masked bit is not shifted down: with a field of 5 the switch of bit 2 receives "4" and that of
// bit 1 receives "0".
void SpecEditorWidget::reloadBits(const QList<BitBinding> &bits, EditorPartsMixin *part) {
  const uint value = unsignedOrZero(part->valueFromPsData(container));
  for (const BitBinding &b : bits)
    if (b.first == part)
      part->setValueFromString(QString::number(value & (1u << b.second)));
}

void SpecEditorWidget::setPsDataValue(QWidget *partWidget, const QString &value) {
  // A null widget leaves the id invalid, which skips both bit fields and goes to the base class.
  const QVariant id = partWidget ? partWidget->property("PSID") : QVariant();
  // The passed value is ignored here, because it describes one switch and not the field. writeBits
  // reads the switches themselves, so the clicked one must already hold its new state.
  if (id.isValid() && id.toUInt() == PatchFilterId) {
    writeBits(patchFilterBits, ui->ssfilterTempo);
    return;
  }
  if (id.isValid() && id.toUInt() == MidiRxFlagId) {
    writeBits(midiRxFlagBits, ui->rxFilterControlChange);
    return;
  }

  // Stored before the side effects below, which act on a setting that has already been handed on.
  EditorWidgetBase::setPsDataValue(partWidget, value);

  if (partWidget == ui->localControl) {
    if (ui->localControl->isOff())
      switchAllSoundOffSweep();
  } else if (partWidget == ui->ssfilterPedal1 || partWidget == ui->ssfilterPedal2) {
    // The pedal's bit of the stage-setting filter follows its radio group:
    // set unless the pedal filter is off.  Setting the switch requests its
    // change as a click would, so the filter value is written again.
    auto *group = partWidget == ui->ssfilterPedal1 ? ui->ssfilterPedal1 : ui->ssfilterPedal2;
    // Picks the hidden switch that belongs to the edited radio group: pedal 1 drives bit 7 and
    // pedal 2 bit 8.
    auto *hidden = partWidget == ui->ssfilterPedal1 ? pedal1FilterSwitch : pedal2FilterSwitch;
    hidden->setState(group->valueString().toLower() != QLatin1String("off"));
  } else if (partWidget == ui->transpose) {
    // The keyboard expects the temperament again after a transposition.
    const QString key = container->makeKey(
        ui->temperamentType->property("PSID").toInt(), partBlocks(ui->temperamentType),
        ui->temperamentType->property("PSINDEX").toUInt());
    container->sendKey(key);
  }
}

void SpecEditorWidget::switchAllSoundOffSweep() {
  // Every part's sound is stopped and its controllers are reset.  A tone
  // whose read gets no answer is skipped (no reset, nothing written back);
  // the failure is reported once after the sweep.
  auto *communicator = kiv::ted::comm::KeyboardCommunicatorTed::instance();
  bool failed = false;
  for (int n = 0; n < SweptTones; ++n) {
    // Sent before the query, so a tone is told to stop even if its query then fails. A failure
    // does not end the loop, and the remaining tones still get their turn.
    communicator->sendAllSoundOff(n);
    if (!kiv::ted::data::keyboardToneQuerySelect(n))
      failed = true;
  }
  if (failed)
    kiv::lorb::gui::MessageDialog::showCommunicationErrorMessage();
}

void SpecEditorWidget::reloadPart(EditorPartsMixin *part) {
  // A widget without the property yields 0, which is neither bit field, and so takes the ordinary
  // path.
  const uint id = part->widget()->property("PSID").toUInt();
  if (id == PatchFilterId)
    reloadBits(patchFilterBits, part);
  else if (id == MidiRxFlagId)
    reloadBits(midiRxFlagBits, part);
  else
    EditorWidgetBase::reloadPart(part);
}

// Adding a dial to a layout of this form also makes it a child of this form. That is why the dials
// stay visible when patchEditor is hidden at the end, and why they live only as long as this form
// does.
void SpecEditorWidget::attachPatchEditor(SpecPatchEditorWidget *patchEditor) {
  // Gives the two dials the size of the external volume dial beside which they are used.
  const QSize size = ui->externalVolume->minimumSize();
  ui->masterVolumeBase->layout()->addWidget(patchEditor->masterVolumeDial);
  ui->masterPanBase->layout()->addWidget(patchEditor->masterPanDial);
  patchEditor->masterVolumeDial->setFixedSize(size);
  patchEditor->masterPanDial->setFixedSize(size);
  patchEditor->hide();
}

} // namespace gui
} // namespace ted
} // namespace kiv

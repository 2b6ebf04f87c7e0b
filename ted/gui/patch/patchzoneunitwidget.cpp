#include "ted/gui/patch/patchzoneunitwidget.h"

#include "lb/source/midi/ps/psnames.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/messagedialog.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/areaswitch/areaswitchinfo.h"
#include "ted/data/container/devutilities.h"
#include "ted/data/container/keyboardtonequery.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editdataselector.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/patch/patchassigntargets.h"
#include "ted/gui/patch/patchzonewidget.h"
#include "ui_patchzoneunitwidget.h"

#include <QDial>
#include <QHBoxLayout>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

using kiv::lorb::sysex::BlockNumber;
using kiv::ted::data::PsDataContainer;

namespace {

constexpr int WorkMemory = 3;

const BindingRow kRows[] = {
    // control             item                                        id   blocks
    {"zoneEnable",         "PATCH_ETC_ZONE_ZONE_ENABLE",               285, {Unit0}},
    {"toneNum",            "PATCH_PART_TONE_NUM",                      228, {Unit0}},
    {"mixerVol",           "PATCH_PART_VOLUME",                        234, {Unit0}},
    {"mixerKeyRangeLow",   "PATCH_ETC_ZONE_KEYRANGE_LOW",              286, {Unit0}},
    {"mixerKeyRangeHi",    "PATCH_ETC_ZONE_KEYRANGE_HI",               287, {Unit0}},
    {"mixerPan",           "PATCH_PART_PAN",                           236, {Unit0}},
    {"mixerCoarseTune",    "PATCH_PART_COARSE_TUNE",                   230, {Unit0}},
    {"mixerRevSend",       "PATCH_PART_REV_SEND",                      238, {Unit0}},
    {"mixerChoSend",       "PATCH_PART_CHO_SEND",                      237, {Unit0}},
    {"mixerDelSend",       "PATCH_PART_DEL_SEND",                      239, {Unit0}},
    {"mixerVeloRangeLow",  "PATCH_ETC_ZONE_VELRANGE_LOW",              288, {Unit0}},
    {"mixerVeloRangeHi",   "PATCH_ETC_ZONE_VELRANGE_HI",               289, {Unit0}},
    {"mixerBendRangeDown", "PATCH_ETC_ZONE_BENDRANGE_LOW",             290, {Unit0}},
    {"mixerBendRangeUp",   "PATCH_ETC_ZONE_BENDRANGE_HI",              291, {Unit0}},
    {"mixerResoEnable",    "PATCH_PART_RESONANCE_ENABLE",              232, {Unit0}},
    {"mixerResoRetLev",    "PATCH_PART_RESONANCE_RETURN_LEVEL",        233, {Unit0}},
    {"knob1Enable",        "PATCH_ETC_ZONE_KNOB1_ENABLE",              294, {Unit0}},
    {"knob2Enable",        "PATCH_ETC_ZONE_KNOB2_ENABLE",              295, {Unit0}},
    {"knob3Enable",        "PATCH_ETC_ZONE_KNOB3_ENABLE",              296, {Unit0}},
    {"knob4Enable",        "PATCH_ETC_ZONE_KNOB4_ENABLE",              297, {Unit0}},
    {"sli1Enable",         "PATCH_ETC_ZONE_SLIDER1_ENABLE",            298, {Unit0}},
    {"sli2Enable",         "PATCH_ETC_ZONE_SLIDER2_ENABLE",            299, {Unit0}},
    {"sli3Enable",         "PATCH_ETC_ZONE_SLIDER3_ENABLE",            300, {Unit0}},
    {"sli4Enable",         "PATCH_ETC_ZONE_SLIDER4_ENABLE",            301, {Unit0}},
    {"sli5Enable",         "PATCH_ETC_ZONE_SLIDER5_ENABLE",            302, {Unit0}},
    {"sli6Enable",         "PATCH_ETC_ZONE_SLIDER6_ENABLE",            303, {Unit0}},
    {"wheelEnable",        "PATCH_ETC_ZONE_WHEEL_ENABLE",              307, {Unit0}},
    {"benderEnable",       "PATCH_ETC_ZONE_BENDER_ENABLE",             306, {Unit0}},
    {"pedal1Enable",       "PATCH_ETC_ZONE_PEDAL1_ENABLE",             304, {Unit0}},
    {"pedal2Enable",       "PATCH_ETC_ZONE_PEDAL2_ENABLE",             305, {Unit0}},
    {"arpEnable",          "PATCH_ETC_ZONE_ARPEGGIO_ENABLE",           308, {Unit0}},
    {"target",             "PATCH_ETC_ZONE_ARPEGGIO_TARGET",           314, {Unit0}},
    {"arpNumCombo",        "PATCH_ETC_ZONE_ARPEGGIO_ARP_NUMBER",       316, {Unit0}},
    {"phraseNumCombo",     "PATCH_ETC_ZONE_ARPEGGIO_PHRASE_NUMBER",    317, {Unit0}},
    {"orgKey",             "PATCH_ETC_ZONE_ARPEGGIO_ORIGINAL_KEY",     315, {Unit0}},
    {"midiTranspose",      "PATCH_ETC_ZONE_TRANSPOSE",                 293, {Unit0}},
    {"midiOctShift",       "PATCH_ETC_ZONE_OCTAVESHIFT",               292, {Unit0}},
    {"midiOutCh",          "PATCH_ETC_MIDI_OUTCH",                     605, {Unit0}},
    {"midiGenOut",         "PATCH_ETC_MIDI_GENOUT",                    607, {Unit0}},
    {"midiMidiOut",        "PATCH_ETC_MIDI_MIDIOUT",                   608, {Unit0}},
    {"midiUSBOut",         "PATCH_ETC_MIDI_USBOUT",                    609, {Unit0}},
    {"BankMSB",            "PATCH_ETC_ZONE_PROGBANK_BANK_MSB",         311, {Unit0}},
    {"BankLSB",            "PATCH_ETC_ZONE_PROGBANK_BANK_LSB",         312, {Unit0}},
    {"progBankOut",        "PATCH_ETC_ZONE_PROGBANK_MIDI_OUT",         310, {Unit0}},
    // The fine tune shows -99..+99 around the stored 512.
    {"mixerFineTune",      "PATCH_PART_FINE_TUNE",                     229, {Unit0}, 0,
     conv::fineTune(), ControlRange(-99, 99, 0, 0)},
    // The program change shows the stored 0..127 as 1..128.
    {"ProgChange",         "PATCH_ETC_ZONE_PROGBANK_PROGRAM_CHANGE",   313, {Unit0}, 0,
     conv::offset(-1), ControlRange(1, 128, 0, 1)},
};

constexpr int KnobAssignItem = 255;     // PATCH_ETC_KNOB_ASSIGNABLE_PARAM
constexpr int SliderAssignItem = 264;   // PATCH_ETC_SLIDER_ASSIGNABLE_PARAM
constexpr int PedalAssignItem = 614;    // PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_PARAM
constexpr int WheelAssignItem = 273;    // PATCH_ETC_MODULATION_ASSIGNABLE_PARAM
constexpr int ReturnLevelItem = 233;    // PATCH_PART_RESONANCE_RETURN_LEVEL
constexpr int ToneNumberItem = 228;     // PATCH_PART_TONE_NUM
constexpr int ToneDataSavedItem = 319;  // PATCH_ETC_ZONE_TONEDATA_SAVED
constexpr int ArpDataSavedItem = 320;   // PATCH_ETC_ZONE_ARPDATA_SAVED

int presetCountOf(int psCategory) {
  const auto *model = kiv::lorb::data::KeyboardInfo::currentOrDefault();
  const auto *category = kiv::lorb::data::DataCategory::categoryFromPsCategory(psCategory, 0);
  return model && category ? model->presetNames(category).size() : 0;
}

// A hidden combo's index as a selection: the model's presets of the
// category first, then its user items.
std::function<void(int, int *, int *, int *)> presetsFirst(int psCategory) {
  return [psCategory](int index, int *memType, int *category, int *number) {
    const int presets = presetCountOf(psCategory);
    *category = psCategory;
    *memType = index < presets ? 0 : 1;
    *number = index < presets ? index : index - presets;
  };
}

// The height a tool button needs to show `lines` lines of text in its own
// font and style.
int toolButtonHeightForLines(QToolButton *button, int lines) {
  QStyleOptionToolButton option;
  option.initFrom(button);
  option.toolButtonStyle = Qt::ToolButtonTextOnly;
  QString probe = QStringLiteral("0");
  for (int i = 1; i < lines; ++i)
    probe += QStringLiteral("\n0");
  const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, probe);
  option.rect.setSize(text);
  return button->style()->sizeFromContents(QStyle::CT_ToolButton, &option, text, button).height();
}

void tagControlBlocks(QSet<QWidget *> &set, const QList<QWidget *> &switches) {
  for (int i = 0; i < switches.size(); ++i) {
    switches.at(i)->setProperty("CTRL_BLOCK", i);
    set.insert(switches.at(i));
  }
}

} // namespace

QPair<QString, QString> toneNumberDisplayText(int toneNumber, int workNumber) {
  int category = 0;
  bool preset = false;
  int index = 0;
  kiv::lorb::data::splitToneNumberForEditor(unsigned(toneNumber), &category, &preset, &index);
  return kiv::ped::gui::EditDataSelector::workItemLabelAndName(category, uint(workNumber),
                                                               !preset, index);
}

const BindingRow *PatchZoneUnitWidget::bindingRows(int *count) {
  if (count)
    *count = int(sizeof(kRows) / sizeof(kRows[0]));
  return kRows;
}

PatchZoneUnitWidget::PatchZoneUnitWidget(int zoneIndex, PatchZoneWidget *page)
    : EditorWidgetBase(page), ui(new Ui::PatchZoneUnitWidget), m_zoneWidget(page),
      m_zoneIndex(zoneIndex) {
  ui->setupUi(this);
  connect(ui->target, &EditorPartsRadioGroup::psDataChangeRequired, this,
          &PatchZoneUnitWidget::arpggioTargetSelect);
  ui->toneNum->hide();
  ui->arpNumCombo->hide();
  ui->phraseNumCombo->hide();
  QFont font(QStringLiteral("MS Gothic"));
  font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
  ui->arpNumButton->setFont(font);
  ui->phraseNumButton->setFont(font);
  ui->toneNumButton->setFont(font);
  ui->mixerKeyRangeLow->setControlFont(font);
  ui->mixerKeyRangeHi->setControlFont(font);
  ui->orgKey->setControlFont(font);
}

PatchZoneUnitWidget::~PatchZoneUnitWidget() { delete ui; }

void PatchZoneUnitWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  bindRows(this, rows, count, BindContext{{quint16(m_zoneIndex)}});
  // Set up by its row: the return level stays disabled until the zone's
  // tone is known to use resonance.
  ui->mixerResoRetLev->setEnabled(false);

  ui->zoneGroupBox->setTitle(tr("Zone %1").arg(m_zoneIndex + 1));

  m_syncButton = addUnitSyncButton(m_zoneWidget ? m_zoneWidget->partsSynchronizer() : nullptr,
                                   QString::number(m_zoneIndex), this, ui->syncButtonBase,
                                   PartsSynchronizer::Replace);

  sharedAction(tr("Copy %1").arg(ui->zoneGroupBox->title()), SLOT(copyCurrentPart()));
  sharedAction(tr("Paste %1").arg(ui->zoneGroupBox->title()), SLOT(pasteCurrentPart()));

  connect(ui->toneNumButton, &QToolButton::clicked, this, &PatchZoneUnitWidget::onToneSelectClick);
  connect(ui->toneNum, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int index) { onToneComboBoxIndexChanged(ui->toneNum->itemText(index)); });
  if (psDataContainer())
    connect(psDataContainer(),
            qOverload<kiv::lorb::sysex::PS::Category, uint, BlockNumber, uint>(
                &PsDataContainer::changed),
            this, &PatchZoneUnitWidget::onChangedPsData);

  tagControlBlocks(m_knobEnables, {ui->knob1Enable, ui->knob2Enable, ui->knob3Enable,
                                   ui->knob4Enable});
  tagControlBlocks(m_sliderEnables, {ui->sli1Enable, ui->sli2Enable, ui->sli3Enable,
                                     ui->sli4Enable, ui->sli5Enable, ui->sli6Enable});
  tagControlBlocks(m_pedalEnables, {ui->pedal1Enable, ui->pedal2Enable});

  const QString style = buttonStyleSheet(QStringLiteral("QToolButton"));
  ui->toneNumButton->setStyleSheet(style);
  // The page is laid out at its minimum height inside its scroll area, so
  // the tone button gets its minimum height. The form's 30 pixels hold the
  // two lines (tone label over tone name) only in a small font: keep room for
  // two lines of the font in use.
  ui->toneNumButton->setMinimumHeight(
      qMax(ui->toneNumButton->minimumHeight(), toolButtonHeightForLines(ui->toneNumButton, 2)));

  // The arpeggio number: presets first, then the user items from 100; the
  // phrase number: the user items.
  ItemSelector::Options arp;
  arp.category = 34;
  arp.fromIndex = presetsFirst(34);
  arp.toIndex = [](int memType, int, int number) { return memType == 0 ? number : number + 100; };
  ItemSelector::link(ui->arpNumCombo, ui->arpNumButton, arp);
  ItemSelector::Options phrase;
  phrase.category = 35;
  phrase.hideSpecialType = true;
  phrase.fromIndex = presetsFirst(35);
  phrase.toIndex = [](int, int, int number) { return number; };
  ItemSelector::link(ui->phraseNumCombo, ui->phraseNumButton, phrase);

  ui->toneNum->targetCategory = 3;
  ui->toneNum->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int, QString)));

  ui->mixerResoRetLev->setEnabled(false);

  // The button follows the tone box's index changes from now on; the tone
  // the box already shows (tone 0 of a new set is no change) is shown now.
  onToneComboBoxIndexChanged(ui->toneNum->currentText());
}

bool PatchZoneUnitWidget::isZoneEnabled() const { return ui->zoneEnable->state(); }

void PatchZoneUnitWidget::keyRange(int *low, int *high) const {
  if (low)
    *low = ui->mixerKeyRangeLow->currentIndex();
  if (high)
    *high = ui->mixerKeyRangeHi->currentIndex();
}

void PatchZoneUnitWidget::setKeyRange(int low, int high) {
  ui->mixerKeyRangeLow->setCurrentIndex(low);
  ui->mixerKeyRangeHi->setCurrentIndex(high);
}

bool PatchZoneUnitWidget::isReturnLevelEnabled() const { return ui->mixerResoRetLev->isEnabled(); }

void PatchZoneUnitWidget::setSyncButtonState(bool on) {
  if (m_syncButton)
    m_syncButton->setState(on);
}

// ----------------------------------------------------------------- reload

void PatchZoneUnitWidget::reloadWidget(EditorPartsMixin *part) {
  QWidget *w = part ? part->widget() : nullptr;
  if (w != ui->mixerFineTune && w != ui->ProgChange && m_zoneWidget)
    m_zoneWidget->refreshKeyboard();
  EditorWidgetBase::reloadWidget(part);
}

// The keyboard marks a zone's tone (and, on most models, its arpeggio)
// data as not yet saved; the editor's copy of a set the user changed says
// it is, in the change's own step (showing a set writes nothing).
void PatchZoneUnitWidget::writeChangedMarks(PsDataContainer *container) {
  if (!container)
    return;
  const BlockNumber blocks{quint16(m_zoneIndex)};
  container->setIntValue(1, ToneDataSavedItem, blocks, 0, false);
  const auto *model = kiv::lorb::data::KeyboardInfo::currentOrDefault();
  if (!model || !model->keepsZoneArpDataSaved())
    container->setIntValue(0, ArpDataSavedItem, blocks, 0, false);
}

// ---------------------------------------------------------------- changes

void PatchZoneUnitWidget::setPsDataValue(QWidget *partWidget, const QString &value) {
  // A range end moved past the other end is stepped back before anything is
  // written: the keyboard gets only the stepped value, and the step belongs
  // to this change's undo step (else the first undo would write the end
  // that passed the other while the control still shows the stepped one).
  if (stepRangeEnd(partWidget))
    return;
  EditorWidgetBase::setPsDataValue(partWidget, value);
  auto *comm = kiv::ted::comm::KeyboardCommunicatorTed::instance();
  PsDataContainer *container = psDataContainer();
  auto *part = dynamic_cast<EditorPartsMixin *>(partWidget);
  const bool switchedOff = part && container &&
                           container->intValueForKey(partKey(partWidget)) == 0;
  if (partWidget == ui->midiGenOut) {
    if (switchedOff) {
      comm->sendAllSoundOff(m_zoneIndex);
      kiv::ted::data::keyboardToneQuerySelect(m_zoneIndex);
    }
  } else if (m_knobEnables.contains(partWidget)) {
    if (switchedOff)
      resetAssignedControllers(partWidget, KnobAssignItem, 2);
  } else if (m_sliderEnables.contains(partWidget)) {
    if (switchedOff)
      resetAssignedControllers(partWidget, SliderAssignItem, 2);
  } else if (m_pedalEnables.contains(partWidget)) {
    if (switchedOff)
      resetAssignedControllers(partWidget, PedalAssignItem, 1);
  } else if (partWidget == ui->wheelEnable) {
    if (switchedOff)
      resetAssignedControllers(partWidget, WheelAssignItem, 2);
  } else if (partWidget == ui->benderEnable) {
    if (switchedOff) {
      const BlockNumber blocks = part->psBlocks();
      comm->sendPitchBend(blocks.isEmpty() ? m_zoneIndex : int(blocks.first()), -1, -1);
    }
  }
}

void PatchZoneUnitWidget::resetAssignedControllers(QWidget *enableSwitch, int item, int count) {
  BlockNumber prefix;
  const QVariant block = enableSwitch->property("CTRL_BLOCK");
  if (block.isValid())
    prefix << quint16(block.toInt());
  auto *comm = kiv::ted::comm::KeyboardCommunicatorTed::instance();
  for (int i = 0; i < count; ++i) {
    BlockNumber blocks = prefix;
    blocks << quint16(i);
    bool ok = false;
    const int value = comm->readParameter(PS::PATCH, item, 0, 0, blocks, WorkMemory, &ok);
    if (!ok)
      break;
    comm->resetController(m_zoneIndex, value - 1);
  }
}

QList<EditorPartsMixin *> PatchZoneUnitWidget::relatedParts(EditorPartsMixin *part) {
  QList<EditorPartsMixin *> related = EditorWidgetBase::relatedParts(part);
  if (part && part->widget() == ui->toneNum)
    related << ui->mixerRevSend << ui->mixerChoSend << ui->mixerDelSend << ui->mixerResoRetLev;
  return related;
}

// ------------------------------------------------------------- range rules

int PatchZoneUnitWidget::keyRangeRuleIndex(const QWidget *changed) const {
  const int low = ui->mixerKeyRangeLow->currentIndex();
  const int high = ui->mixerKeyRangeHi->currentIndex();
  if (changed == ui->mixerKeyRangeLow)
    return high != -1 && (high < low || low == -1) ? high : low;
  return high < low || high == -1 ? low : high;
}

int PatchZoneUnitWidget::velocityRangeRuleValue(const QWidget *changed) const {
  const int low = ui->mixerVeloRangeLow->value();
  const int high = ui->mixerVeloRangeHi->value();
  if (changed == ui->mixerVeloRangeHi)
    return low >= high ? low + 1 : high;
  return low >= high ? high - 1 : low;
}

// An end stepped back to the value the set holds was refused: the control
// shows that value again and nothing is written (a key the set does not
// hold stays so).  Otherwise the stepped value is the change.
void PatchZoneUnitWidget::showSteppedEnd(QWidget *changed, int value, const std::function<void()> &show) {
  PsDataContainer *c = psDataContainer();
  const bool refused = c && c->intValueForKey(partKey(changed)) == value;
  if (refused)
    c->lock();
  show();
  if (refused)
    c->unlock();
}

bool PatchZoneUnitWidget::stepRangeEnd(QWidget *changed) {
  if (changed == ui->mixerKeyRangeLow || changed == ui->mixerKeyRangeHi) {
    auto *box = static_cast<QComboBox *>(changed);
    const int index = keyRangeRuleIndex(changed);
    if (index == box->currentIndex())
      return false;
    suspendUndoBuffer();
    showSteppedEnd(changed, index, [&] { box->setCurrentIndex(index); });
    resumeUndoBuffer();
    return true;
  }
  if (changed == ui->mixerVeloRangeLow || changed == ui->mixerVeloRangeHi) {
    auto *dial = static_cast<QDial *>(changed);
    const int value = qBound(dial->minimum(), velocityRangeRuleValue(changed), dial->maximum());
    if (value == dial->value())
      return false;
    suspendUndoBuffer();
    showSteppedEnd(changed, value, [&] { dial->setValue(value); });
    resumeUndoBuffer();
    return true;
  }
  return false;
}

// The range rules hold for the user's changes.  A set being shown (its
// container locked) is shown as it is: its ends arrive one after the other,
// and a rule would hold one end against the other end of the set shown
// before.
bool PatchZoneUnitWidget::showingSet() const {
  return psDataContainer() && psDataContainer()->isLocked();
}

void PatchZoneUnitWidget::on_mixerKeyRangeLow_currentIndexChanged(int) {
  if (!showingSet())
    ui->mixerKeyRangeLow->setCurrentIndex(keyRangeRuleIndex(ui->mixerKeyRangeLow));
  if (m_zoneWidget)
    m_zoneWidget->refreshKeyboard();
}

void PatchZoneUnitWidget::on_mixerKeyRangeHi_currentIndexChanged(int) {
  if (!showingSet())
    ui->mixerKeyRangeHi->setCurrentIndex(keyRangeRuleIndex(ui->mixerKeyRangeHi));
  if (m_zoneWidget)
    m_zoneWidget->refreshKeyboard();
}

void PatchZoneUnitWidget::on_zoneEnable_clicked() {
  if (m_zoneWidget)
    m_zoneWidget->refreshKeyboard();
}

void PatchZoneUnitWidget::on_mixerVeloRangeHi_valueChanged(int) {
  if (!showingSet())
    ui->mixerVeloRangeHi->setValue(velocityRangeRuleValue(ui->mixerVeloRangeHi));
}

void PatchZoneUnitWidget::on_mixerVeloRangeLow_valueChanged(int) {
  if (!showingSet())
    ui->mixerVeloRangeLow->setValue(velocityRangeRuleValue(ui->mixerVeloRangeLow));
}

void PatchZoneUnitWidget::arpggioTargetSelect(const QString &text) {
  if (text == QLatin1String("Arpeggio")) {
    ui->groupPhraseNum->hide();
    ui->groupOrgKey->hide();
    ui->groupArpggio->show();
  } else if (text == QLatin1String("Phrase Seq")) {
    ui->groupArpggio->hide();
    ui->groupPhraseNum->show();
    ui->groupOrgKey->show();
  }
}

// ------------------------------------------------------------------ tones

void PatchZoneUnitWidget::onToneSelectClick() {
  PsDataContainer *container = psDataContainer();
  if (!container)
    return;
  const int tone =
      container->toIntValueForKey(ui->toneNum->currentText(), partKey(ui->toneNum));
  kiv::ped::gui::EditDataSelection chosen;
  if (chooseTone(this, tone, m_zoneIndex, &chosen))
    onSelectTone(chosen.memType == 0, chosen.category, chosen.number, chosen.name);
}

bool chooseTone(EditorWidgetBase *editor, int toneNumber, int mode,
                kiv::ped::gui::EditDataSelection *chosen) {
  int category = 0;
  bool preset = false;
  int index = 0;
  kiv::lorb::data::splitToneNumberForEditor(unsigned(toneNumber), &category, &preset, &index);
  QWidget host;
  kiv::ped::gui::EditDataSelector dialog(&host);
  dialog.enableCategoryButtons(mode);
  kiv::ped::gui::EditDataSelection current;
  current.memType = preset ? 0 : 1;
  current.category = category;
  current.number = index;
  dialog.showSelection(&current);
  if (dialog.exec() != QDialog::Accepted || !editor->checkBulkDumpEnabled())
    return false;
  if (chosen)
    *chosen = dialog.selection();
  return true;
}

int toneNumberOfSelection(bool preset, int category, int number) {
  if (number < 0)
    return -1;
  const auto *model = kiv::lorb::data::KeyboardInfo::currentOrDefault();
  const auto *dataCategory = kiv::lorb::data::DataCategory::categoryFromPsCategory(category, 0);
  if (!model || !dataCategory)
    return -1;
  if (!preset)
    number += model->presetNames(dataCategory).size();
  return model->toneNumberFor(dataCategory, number, 3);
}

void PatchZoneUnitWidget::onSelectTone(bool preset, int category, int number, const QString &) {
  const int tone = toneNumberOfSelection(preset, category, number);
  // A number outside the tone list would leave the combo box without an
  // item and store an empty text as the tone number.
  if (tone < 0 || tone >= ui->toneNum->count())
    return;
  ui->toneNum->setCurrentIndex(tone);
}

void PatchZoneUnitWidget::onToneComboBoxIndexChanged(const QString &text) {
  PsDataContainer *container = psDataContainer();
  if (!container)
    return;
  const int tone = container->toIntValueForKey(text, partKey(ui->toneNum));
  const QPair<QString, QString> label = toneNumberDisplayText(tone, m_zoneIndex);
  ui->toneNumButton->setText(label.first + QLatin1Char('\n') + label.second);
}

void PatchZoneUnitWidget::setToneNameText(const QString &name) {
  const QStringList lines = ui->toneNumButton->text().split(QLatin1Char('\n'));
  ui->toneNumButton->setText(lines.value(0) + QLatin1Char('\n') + name);
}

bool PatchZoneUnitWidget::toneUsesResonance() {
  auto *comm = kiv::ted::comm::KeyboardCommunicatorTed::instance();
  bool stringOk = false;
  bool damperOk = false;
  const int string = comm->readParameter(3, 89, 0, m_zoneIndex, {}, WorkMemory, &stringOk);
  const int damper = comm->readParameter(3, 88, 0, m_zoneIndex, {}, WorkMemory, &damperOk);
  if (stringOk && damperOk)
    return string != 0 || damper != 0;
  kiv::lorb::gui::MessageDialog::request(kiv::lorb::gui::MessageDialog::CommunicationError);
  return false;
}

// The part's bend range follows the zone's bend dials in the set itself
// (PsDataContainer), whatever road changed them.
void PatchZoneUnitWidget::onChangedPsData(kiv::lorb::sysex::PS::Category category, uint id,
                                          const BlockNumber &, uint) {
  if (int(category) != PS::PATCH)
    return;
  if (id == uint(ToneNumberItem))
    ui->mixerResoRetLev->setEnabled(toneUsesResonance());
}

// ------------------------------------------------- changes of other screens

void PatchZoneUnitWidget::onPsDataChangeNotified(PsDataContainer *container, const QString &key) {
  PsDataContainer *own = psDataContainer();
  // Only an item's own instances are mirrored (a key kept beside them would
  // be taken for another instance).
  if (!container || !own || container == own || !kiv::ted::data::isInstanceKey(container, key))
    return;
  PsDataContainer::ItemAddress address;
  container->parseKeyRecord(key, &address);
  const BlockNumber blocks{quint16(m_zoneIndex)};
  if (int(container->category) == 3) {
    if (container->dataNumber != m_zoneIndex)
      return;
    int mirrored = 0;
    switch (address.id) {
    case 49: mirrored = 237; break; // chorus send
    case 50: mirrored = 238; break; // reverb send
    case 51: mirrored = 239; break; // delay send
    case 0: {
      QString name;
      for (uint i = 0; i < 12; ++i)
        name += QChar(container->intValue(0, address.blocks, i));
      setToneNameText(name.trimmed());
      return;
    }
    default: return;
    }
    const QString ownKey = PsDataContainer::makeCategoryKey(psCategory(), mirrored, blocks, 0);
    own->setIntValueForKey(container->intValueForKey(key), ownKey);
    EditorWidgetBase::reloadFromPsData(ownKey);
    return;
  }
  if (int(container->category) != PS::PATCH || address.blocks.isEmpty() ||
      int(address.blocks.first()) != m_zoneIndex)
    return;
  const int value = container->intValueForKey(key);
  if (mixerPartItemIds().contains(address.id) || address.id == 290 || address.id == 291) {
    const QString ownKey = PsDataContainer::makeCategoryKey(psCategory(), address.id, blocks, 0);
    own->setIntValueForKey(value, ownKey);
    EditorWidgetBase::reloadFromPsData(ownKey);
  } else if (address.id == ToneNumberItem) {
    // A number outside the tone list would leave the combo box without an
    // item and store an empty text as the zone's tone number.
    if (value < 0 || value >= ui->toneNum->count())
      return;
    ++own->signalSuppression;
    // The change was made on another screen: it is not one of this
    // editor's undo steps (as the mirrored mixer items above are not).
    suspendUndoBuffer();
    ui->toneNum->setCurrentIndex(value);
    // A failed read (the keyboard not answering) leaves the zone's return
    // level as it is instead of storing and sending the 0 it returns.
    bool ok = false;
    const int level = kiv::ted::comm::KeyboardCommunicatorTed::instance()->readParameter(
        PS::PATCH, ReturnLevelItem, 0, 0, blocks, WorkMemory, &ok);
    if (ok)
      ui->mixerResoRetLev->setValue(level);
    resumeUndoBuffer();
    --own->signalSuppression;
    ui->mixerResoRetLev->setEnabled(toneUsesResonance());
  }
}

// ----------------------------------------------------------- copy, paste

void PatchZoneUnitWidget::copyCurrentPart() {
  copyMatchingItems(BlockNumber{quint16(m_zoneIndex)}, QStringLiteral("PATCH_PART_"),
                    QStringLiteral("Part"));
}

void PatchZoneUnitWidget::pasteCurrentPart() {
  {
    PasteUndoStep step(this);
    pasteCopiedItems(BlockNumber{quint16(m_zoneIndex)}, QStringLiteral("Part"));
  }
  EditorWidgetBase::reloadFromPsData();
}

} // namespace gui
} // namespace ted
} // namespace kiv

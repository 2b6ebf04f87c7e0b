/*
 * Runs the mixer strip of one part: it binds the controls to the part's PATCH items and keeps them
 * in step with changes made elsewhere. Edits in the strip go through setPsDataValue into its
 * container, while changes in other containers arrive in onPsDataChangeNotified, which copies the
 * value or, for a new tone, reads dependent settings back from the keyboard. The hidden tone combo
 * box holds the tone number; the visible button shows its text and opens the dialog that leads to
 * selectTone. Whether the return level is enabled follows the part's work tone.
 */
#include "ted/gui/mixer/mixerpartunitwidget.h"

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/waitingnotifierwindow.h"
#include "ted/data/areaswitch/areaswitchinfo.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/pskeyboardlink.h"
#include "ted/gui/framework/editdataselector.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/patch/patchassigntargets.h"
#include "ted/gui/patch/patchzoneunitwidget.h"

#include "ui_mixerpartunitwidget.h"

#include <QLayout>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::ted::data::PsDataContainer;

namespace {

// PATCH item ids. Those of the strip's own controls must match the numbers in partRows; the two
// zone ids have no control here and are written along with the bend range.
enum : uint {
  PartEnable = 224,
  ToneNumber = 228,
  FineTune = 229,
  CoarseTune = 230,
  ResonanceEnable = 232,
  ResonanceReturnLevel = 233,
  Volume = 234,
  Pan = 236,
  ChorusSend = 237,
  ReverbSend = 238,
  DelaySend = 239,
  BendRange = 240,
  ZoneBendRangeLow = 290,
  ZoneBendRangeHigh = 291,
};

// TONE items of the part's work tone that the strip mirrors.
enum : uint { ToneName = 0, ToneChorusSend = 49, ToneReverbSend = 50, ToneDelaySend = 51 };
constexpr uint StringResonanceEnable = 89, DamperResonanceEnable = 88;
// The name is stored as twelve TONE items, one character code each, at index 0 to 11.
constexpr int ToneNameLength = 12;
// Parts 1 to 4 have the resonance group and always need the bulk-dump check.
constexpr int ResonanceParts = 4;

// Unit0 is filled with the part index when the rows are bound, so the strip with index 4 ties
// volume to item 234 in block 4. The fine tune row alone has a conversion and a range of its own,
// -99 to 99.
const BindingRow *partRows(int *count) {
  static const BindingRow rows[] = {
      // control               item name                             id   blocks
      {"partOnOff",            "PATCH_PART_PART_ENABLE",             224, {Unit0}},
      {"volume",               "PATCH_PART_VOLUME",                  234, {Unit0}},
      {"tone",                 "PATCH_PART_TONE_NUM",                228, {Unit0}},
      {"coarseTune",           "PATCH_PART_COARSE_TUNE",             230, {Unit0}},
      {"bendRange",            "PATCH_PART_BEND_RANGE",              240, {Unit0}},
      {"pan",                  "PATCH_PART_PAN",                     236, {Unit0}},
      {"reverbSend",           "PATCH_PART_REV_SEND",                238, {Unit0}},
      {"chorusSend",           "PATCH_PART_CHO_SEND",                237, {Unit0}},
      {"delaySend",            "PATCH_PART_DEL_SEND",                239, {Unit0}},
      {"resonanceSend",        "PATCH_PART_RESONANCE_ENABLE",        232, {Unit0}},
      {"resonanceReturnLevel", "PATCH_PART_RESONANCE_RETURN_LEVEL",  233, {Unit0}},
      {"fineTune",             "PATCH_PART_FINE_TUNE",               229, {Unit0}, 0,
       conv::fineTune(), ControlRange(-99, 99, 0, 0)},
  };
  *count = int(sizeof rows / sizeof rows[0]);
  return rows;
}

// The PATCH part items mirrored from other containers that edit the same
// part (the zone page and others).
bool isMirroredPartItem(uint id) {
  return id == BendRange || mixerPartItemIds().contains(int(id));
}

// Asks the keyboard, not a container, for the value in the work area. The result means something
// only when *ok is true, so callers test that first.
int readPatchPartItem(uint id, int partIndex, bool *ok) {
  return kiv::ted::data::keyboardLink()->readParameter(
      PS::PATCH, quint16(id), 0, 0, kiv::lorb::sysex::BlockNumber{quint16(partIndex)}, PS::WORK,
      ok);
}

} // namespace

MixerPartUnitWidget::MixerPartUnitWidget(int partIndex, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::MixerPartUnitWidget), m_partIndex(partIndex),
      m_parentEditor(parent) {
  ui->setupUi(this);
  QFont font(QStringLiteral("MS Gothic"));
  // The style hint makes Qt look for a typewriter face where the named font is not installed.
  font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
  ui->toneSelect->setFont(font);
}

MixerPartUnitWidget::~MixerPartUnitWidget() { delete ui; }

EditorWidgetBase::Category MixerPartUnitWidget::psCategory() const { return PS::PATCH; }

const BindingRow *MixerPartUnitWidget::bindingTable(int *count) { return partRows(count); }

void MixerPartUnitWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = partRows(&count);
  bindRows(this, rows, count, BindContext{{quint16(m_partIndex)}});

  connect(ui->toneSelect, &QToolButton::clicked, this, &MixerPartUnitWidget::onToneSelectClicked);
  // Connected after bindRows, so a selection made during binding does not arrive here; the last
  // statement of this method sets the button text for that case.
  connect(ui->tone, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int index) { setToneNameTextFromToneComboBoxText(ui->tone->itemText(index)); });
  // Hidden but still in use: it is the bound control of the tone number, and setting its index is
  // how a tone is chosen.
  ui->tone->hide();
  ui->partGroupBox->setTitle(tr("Part %1").arg(m_partIndex + 1));

  // The group is named by the part index as text, the same name selectTone uses to ask for the
  // group's state. The result can be null, so each use tests it.
  m_syncButton = addUnitSyncButton(partsSynchronizer(), QString::number(m_partIndex), this,
                                   ui->syncButtonBase, PartsSynchronizer::Replace);
  if (m_syncButton)
    m_syncButton->setState(false);
  // This is the strip's own container; changes in other containers come in through
  // onPsDataChangeNotified. qOverload names the parameter list because the signal is overloaded.
  if (container)
    connect(container,
            qOverload<PS::Category, uint, kiv::lorb::sysex::BlockNumber, uint>(
                &PsDataContainer::changed),
            this, &MixerPartUnitWidget::onChangedPsData);
  if (m_partIndex >= ResonanceParts)
    ui->resonanceGroupBox->hide();
  // Starts disabled without asking the keyboard. It is set again when the part's tone number
  // changes, in onChangedPsData or toneChangedElsewhere.
  ui->resonanceReturnLevel->setEnabled(false);
  ui->toneSelect->setStyleSheet(buttonStyleSheet(QStringLiteral("QToolButton")));
  // The button shows the tone the selector was given while it was bound.
  setToneNameTextFromToneComboBoxText(ui->tone->currentText());
}

// Rebuilds the data key from the id, blocks and index the control carries, so the control must
// have been bound and a container must be set.
QString MixerPartUnitWidget::controlKey(QWidget *control) const {
  return container->makeKey(control->property("PSID").toInt(), partBlocks(control),
                            control->property("PSINDEX").toUInt());
}

void MixerPartUnitWidget::setPsDataValue(QWidget *partWidget, const QString &value) {
  if (partWidget == ui->bendRange) {
    // The zones' bend range follows the part's, without a send.  Only the
    // parts that are also zones have those items.  They are written first:
    // a zone's part bend range is what its bend range makes it (the set
    // keeps it so), so the part's own write then stores and sends the value.
    const kiv::lorb::sysex::BlockNumber blocks{quint16(m_partIndex)};
    // The rows have no control name, as the strip does not show these items. For part index 2, the
    // value goes to items 291 and 290 in block 2, and then the base class writes item 240.
    for (const BindingRow &zoneRow :
         {BindingRow{nullptr, "PATCH_ETC_ZONE_BENDRANGE_HI", ZoneBendRangeHigh, {Unit0}},
          BindingRow{nullptr, "PATCH_ETC_ZONE_BENDRANGE_LOW", ZoneBendRangeLow, {Unit0}}}) {
      // A non-empty result means the item does not exist for this part, so nothing is stored for
      // it.
      if (!checkRows(PS::PATCH, &zoneRow, 1, BindContext{blocks}).isEmpty())
        continue;
      container->setValue(value, int(zoneRow.id), blocks, 0, false);
    }
  }
  EditorWidgetBase::setPsDataValue(partWidget, value);
}

QList<EditorPartsMixin *> MixerPartUnitWidget::relatedParts(EditorPartsMixin *part) {
  QList<EditorPartsMixin *> list = EditorWidgetBase::relatedParts(part);
  // A new tone brings its own effect sends and return level, so these controls are listed together
  // with the tone selector.
  if (part == ui->tone)
    list << ui->reverbSend << ui->chorusSend << ui->delaySend << ui->resonanceReturnLevel;
  return list;
}

bool MixerPartUnitWidget::isReturnLevelEnabled() const {
  // The enabled state of the control is the only record of this answer; the synchroniser reads it
  // through the screen to decide whether a return level may be copied here.
  return ui->resonanceReturnLevel->isEnabled();
}

bool MixerPartUnitWidget::toneUsesResonance() {
  // Parts from index 4 up have no resonance group, so they are answered without any traffic to the
  // keyboard.
  if (m_partIndex >= ResonanceParts)
    return false;
  auto *link = kiv::ted::data::keyboardLink();
  bool okString = false, okDamper = false;
  const int string = link->readParameter(PS::TONE, StringResonanceEnable, 0, quint16(m_partIndex),
                                         kiv::lorb::sysex::BlockNumber(), PS::WORK, &okString);
  // Skipped when the first read has failed, so a broken connection costs one failed request and
  // leads to one message.
  const int damper = okString ? link->readParameter(PS::TONE, DamperResonanceEnable, 0,
                                                    quint16(m_partIndex),
                                                    kiv::lorb::sysex::BlockNumber(), PS::WORK,
                                                    &okDamper)
                              : 0;
  // A failed read counts as no resonance, and callers then disable the return level.
  if (!okString || !okDamper) {
    kiv::lorb::gui::MessageDialog::showCommunicationErrorMessage();
    return false;
  }
  // One of the two is enough: string 0 with damper 1 gives true.
  return string != 0 || damper != 0;
}

void MixerPartUnitWidget::setToneNameText(const QString &name) {
  // The button text has two lines. The first is kept and the second is replaced, so a renamed tone
  // changes only its name.
  const QStringList lines = ui->toneSelect->text().split(QLatin1Char('\n'));
  ui->toneSelect->setText(lines.value(0) + QLatin1Char('\n') + name);
}

void MixerPartUnitWidget::setToneNameTextFromToneComboBoxText(QString text) {
  if (!container)
    return;
  // Turns the combo box text back into the tone number through the item's key, then into the
  // button's two lines for this part.
  const int toneNumber = container->toIntValueForKey(text, controlKey(ui->tone));
  const QPair<QString, QString> shown = toneNumberDisplayText(toneNumber, m_partIndex);
  ui->toneSelect->setText(shown.first + QLatin1Char('\n') + shown.second);
}

void MixerPartUnitWidget::setSyncButtonState(bool on) {
  if (m_syncButton)
    m_syncButton->setState(on);
}

void MixerPartUnitWidget::setPart1ToneAreaWithoutSend(int index) {
  if (m_partIndex != 0 || !container)
    return;
  // sendEnable is a counter, lowered for the change and raised afterwards so that nested uses add
  // up. Any return placed between the two lines would leave it lowered.
  --container->sendEnable;
  ui->tone->setCurrentIndex(index);
  ++container->sendEnable;
}

void MixerPartUnitWidget::setPart1DspLineWithoutSend(bool) {}

void MixerPartUnitWidget::setPart1234DataWithoutSend(uint part, uint item, QString value) {
  // The screen's signal reaches the first four strips, so each one picks out the changes for its
  // own part.
  if (int(part) != m_partIndex || !container)
    return;
  // Other items, such as coarse tune, bend range and the part switch, are ignored when they come
  // from the host.
  switch (item) {
  case ToneNumber: case FineTune: case ResonanceEnable: case ResonanceReturnLevel: case Volume:
  case Pan: case ChorusSend: case ReverbSend: case DelaySend:
    break;
  default:
    return;
  }
  const kiv::lorb::sysex::BlockNumber blocks{quint16(m_partIndex)};
  // The last argument stores the value without sending it; the control is then reloaded from what
  // was stored.
  container->setValue(value, int(item), blocks, 0, false);
  reloadFromPsData(container->makeKey(int(item), blocks, 0));
}

void MixerPartUnitWidget::onChangedPsData(PS::Category category, uint item,
                                          kiv::lorb::sysex::BlockNumber blocks, uint) {
  // The test for empty blocks must stand before first(), which needs at least one element.
  if (category == PS::PATCH && item == ToneNumber && !blocks.isEmpty() &&
      blocks.first() == m_partIndex)
    ui->resonanceReturnLevel->setEnabled(toneUsesResonance());
}

void MixerPartUnitWidget::onPsDataChangeNotified(PsDataContainer *source, const QString &key) {
  // Only an item's own instances are mirrored (a key kept beside them would
  // be taken for another instance).
  if (!source || !container || source == container || !kiv::ted::data::isInstanceKey(source, key))
    return;
  int id = 0;
  uint index = 0;
  kiv::lorb::sysex::BlockNumber blocks;
  source->parseKey(key, &id, &blocks, &index);
  const kiv::lorb::sysex::BlockNumber own{quint16(m_partIndex)};

  // A tone container belongs to this part when its data number equals the part index, since tone
  // keys do not carry the part.
  if (source->category == PS::TONE && source->dataNumber == m_partIndex) {
    uint patchItem = 0;
    // The tone's effect sends are mapped to the part items that show them: on the strip with index
    // 2, a change of tone item 50 ends up in PATCH item 238, block 2.
    switch (uint(id)) {
    case ToneChorusSend: patchItem = ChorusSend; break;
    case ToneReverbSend: patchItem = ReverbSend; break;
    case ToneDelaySend: patchItem = DelaySend; break;
    case ToneName: {
      QString name;
      // A change to any one character rebuilds the whole name from the source. The low byte of
      // each value is the character, and padding spaces are trimmed afterwards.
      for (int i = 0; i < ToneNameLength; ++i)
        name += QChar(source->intValue(ToneName, blocks, uint(i)) & 0xFF);
      setToneNameText(name.trimmed());
      return;
    }
    default:
      return;
    }
    const QString patchKey = PsDataContainer::makeCategoryKey(psCategory(), int(patchItem), own, 0);
    // The value is stored in the strip's own container first, because the reload takes it from
    // there.
    container->setIntValueForKey(source->intValueForKey(key), patchKey);
    reloadFromPsData(patchKey);
    return;
  }

  if (source->category != PS::PATCH || blocks.isEmpty() || blocks.first() != m_partIndex)
    return;
  // Mirrored items are copied as plain values. A tone number not taken by this branch needs more,
  // as other settings of the part change with it.
  if (isMirroredPartItem(uint(id))) {
    const QString patchKey = PsDataContainer::makeCategoryKey(PS::PATCH, id, own, 0);
    container->setIntValueForKey(source->intValueForKey(key), patchKey);
    reloadFromPsData(patchKey);
  } else if (uint(id) == ToneNumber) {
    toneChangedElsewhere(source, key);
  }
}

void MixerPartUnitWidget::toneChangedElsewhere(PsDataContainer *source, const QString &key) {
  // The tone was changed elsewhere: the keyboard has set the part's return
  // level (and, for parts 5 to 48, its effect sends) from the new tone, so
  // they are read back.
  ++container->signalSuppression;
  // The combo box index is the tone number itself, so the source's value can be used directly.
  ui->tone->setCurrentIndex(source->intValueForKey(key));
  bool ok = false;
  const int returnLevel = readPatchPartItem(ResonanceReturnLevel, m_partIndex, &ok);
  if (!ok) {
    // The suppression is always lifted, also when the read failed.
    --container->signalSuppression;
    kiv::lorb::gui::MessageDialog::showCommunicationErrorMessage();
    return;
  }
  ui->resonanceReturnLevel->setValue(returnLevel);
  // Lifted before toneUsesResonance runs, which may put up an error message, just as the failure
  // path above lifts it before its own message.
  --container->signalSuppression;
  ui->resonanceReturnLevel->setEnabled(toneUsesResonance());
  if (m_partIndex < ResonanceParts)
    return;
  const QList<QPair<uint, QDial *>> sends = {
      {ChorusSend, ui->chorusSend}, {DelaySend, ui->delaySend}, {ReverbSend, ui->reverbSend}};
  // A failed read ends the loop and keeps what was already set: if the delay send fails, the
  // chorus send is new while delay and reverb still show their old values.
  for (const auto &send : sends) {
    const int value = readPatchPartItem(send.first, m_partIndex, &ok);
    if (!ok) {
      kiv::lorb::gui::MessageDialog::showCommunicationErrorMessage();
      return;
    }
    send.second->setValue(value);
  }
}

void MixerPartUnitWidget::onToneSelectClicked() {
  // The dialog is a child of this local widget and is deleted with it on every way out of the
  // method.
  QWidget holder;
  auto *dialog = new kiv::ped::gui::EditDataSelector(&holder);
  const int toneNumber = container->toIntValueForKey(ui->tone->currentText(), controlKey(ui->tone));
  int category = 0, index = 0;
  bool preset = true;
  // Splits the current tone number into category, preset flag and index, so that the dialog opens
  // on the tone in use.
  kiv::lorb::data::splitToneNumberForEditor(unsigned(toneNumber), &category, &preset, &index);
  kiv::ped::gui::EditDataSelection selection;
  // 0 stands for preset and 1 for the other memory; selectTone tests the same value.
  selection.memType = preset ? 0 : 1;
  selection.category = category;
  selection.number = index;
  dialog->enableCategoryButtons(m_partIndex);
  dialog->showSelection(&selection);
  if (dialog->exec() != QDialog::Accepted)
    return;
  // When the check fails, the part keeps its tone.
  if (m_partIndex < ResonanceParts && !checkBulkDumpEnabled())
    return;
  const kiv::ped::gui::EditDataSelection chosen = dialog->selection();
  selectTone(chosen.memType, chosen.category, chosen.number);
}

void MixerPartUnitWidget::selectTone(int memoryType, int category, int number) {
  // A negative number means there is no tone to select.
  if (number < 0)
    return;
  if (memoryType != 0) {
    const kiv::lorb::data::KeyboardInfo *model = kiv::lorb::data::KeyboardInfo::currentOrDefault();
    const kiv::lorb::data::DataCategory *dataCategory =
        kiv::lorb::data::DataCategory::categoryFromPsCategory(category, 0);
    // Non-preset tones are numbered after the presets of their category: with 100 preset names,
    // number 3 becomes 103. Without a model or category the number is left as it is.
    if (model && dataCategory)
      number += model->presetNames(dataCategory).size();
  }
  kiv::lorb::data::ToneAreaSwitchInfo area;
  area.category = category;
  area.part = m_partIndex;
  // Converts the number within the category into the tone number for this part, which is also the
  // combo box index.
  const int toneNumber = area.valueForArea(number);

  bool needsCheck = m_partIndex < ResonanceParts;
  // A part from index 4 up needs the check only when its change could spread to the first four.
  // With groups "9" and "2" both on, choosing a tone on index 9 would also reach index 2.
  if (!needsCheck) {
    if (PartsSynchronizer *sync = partsSynchronizer()) {
      bool firstFourOn = false;
      for (int i = 0; i < ResonanceParts; ++i)
        firstFourOn = firstFourOn || sync->groupState(QString::number(i));
      needsCheck = sync->groupState(QString::number(m_partIndex)) && firstFourOn;
    }
  }
  // Declared outside the branch so that the window lives until the tone change below has returned.
  // It is shown only after the check has passed.
  kiv::lorb::gui::WaitingNotifierWindow waiting;
  if (needsCheck) {
    if (!checkBulkDumpEnabled())
      return;
    waiting.showNow();
  }
  // This is what carries out the change: the combo box is the bound control, and the button text
  // follows from its signal. Selecting the index already set emits no currentIndexChanged.
  ui->tone->setCurrentIndex(toneNumber);
}

} // namespace gui
} // namespace ted
} // namespace kiv

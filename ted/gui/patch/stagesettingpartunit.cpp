#include "ted/gui/patch/stagesettingpartunit.h"

#include "ted/data/areaswitch/areaswitchinfo.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editdataselector.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/patch/patchzoneunitwidget.h"
#include "ted/gui/patch/stagesettingeditor.h"
#include "ui_patchpartunitwidget.h"

#include <QFontMetrics>
#include <QLayout>
#include <QVector>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

using kiv::lorb::sysex::BlockNumber;
using kiv::ted::data::PsDataContainer;

namespace {

constexpr int ToneNumberItem = 228; // PATCH_PART_TONE_NUM
constexpr int ZoneCount = 4;        // zones of a stage setting

const BindingRow kRows[] = {
    // control          item                             id   blocks   index
    // The fine tune shows -99..+99 around the stored 512.
    {"fineTune",        "PATCH_PART_FINE_TUNE",          229, {Unit0}, 0,
     conv::fineTune(), ControlRange(-99, 99, 0, 0)},
    {"zoneEnable",      "PATCH_ETC_ZONE_ZONE_ENABLE",    285, {Unit0}},
    {"tone",            "PATCH_PART_TONE_NUM",           228, {Unit0}},
    {"chorusSend",      "PATCH_PART_CHO_SEND",           237, {Unit0}},
    {"reverbSend",      "PATCH_PART_REV_SEND",           238, {Unit0}},
    {"pan",             "PATCH_PART_PAN",                236, {Unit0}},
    {"keyRangeLow",     "PATCH_ETC_ZONE_KEYRANGE_LOW",   286, {Unit0}},
    {"keyRangeHigh",    "PATCH_ETC_ZONE_KEYRANGE_HI",    287, {Unit0}},
    {"bendRangeLow",    "PATCH_ETC_ZONE_BENDRANGE_LOW",  290, {Unit0}},
    {"bendRangeHigh",   "PATCH_ETC_ZONE_BENDRANGE_HI",   291, {Unit0}},
    {"octaveShift",     "PATCH_ETC_ZONE_OCTAVESHIFT",    292, {Unit0}},
    {"transpose",       "PATCH_ETC_ZONE_TRANSPOSE",      293, {Unit0}},
    {"knob1Enable",     "PATCH_ETC_ZONE_KNOB1_ENABLE",   294, {Unit0}},
    {"knob2Enable",     "PATCH_ETC_ZONE_KNOB2_ENABLE",   295, {Unit0}},
    {"knob3Enable",     "PATCH_ETC_ZONE_KNOB3_ENABLE",   296, {Unit0}},
    {"knob4Enable",     "PATCH_ETC_ZONE_KNOB4_ENABLE",   297, {Unit0}},
    {"phraseEnable",    "PATCH_ETC_ZONE_PHRASE_ENABLE",  309, {Unit0}},
    {"wheelEnable",     "PATCH_ETC_ZONE_WHEEL_ENABLE",   307, {Unit0}},
    {"bendEnable",      "PATCH_ETC_ZONE_BENDER_ENABLE",  306, {Unit0}},
    {"arpeggioEnable",  "PATCH_ETC_ZONE_ARPEGGIO_ENABLE", 308, {Unit0}},
    {"volume",          "PATCH_PART_VOLUME",             234, {Unit0}},
};

QFont gothicFont() {
  QFont font(QStringLiteral("MS Gothic"));
  font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
  return font;
}

bool isPartBlock(const BlockNumber &blocks, int part) {
  return !blocks.isEmpty() && int(blocks.first()) == part;
}

} // namespace

// --------------------------------------------------------------- part unit

const BindingRow *PatchPartUnitWidget::bindingRows(int *count) {
  if (count)
    *count = int(sizeof(kRows) / sizeof(kRows[0]));
  return kRows;
}

PatchPartUnitWidget::PatchPartUnitWidget(int partIndex, QWidget *owner)
    : EditorWidgetBase(owner), ui(new Ui::PatchPartUnitWidget), m_ownerEditor(owner),
      m_partIndex(partIndex) {
  ui->setupUi(this);
  ui->toneSelect->hide();
  ui->keyRangeLow->setControlFont(gothicFont());
  ui->keyRangeHigh->setControlFont(gothicFont());
}

PatchPartUnitWidget::~PatchPartUnitWidget() { delete ui; }

void PatchPartUnitWidget::setupParts() {
  // A stage setting has four zones but more parts: the unit of a part
  // beyond the zones binds only its part's items and leaves the zone
  // controls unbound and disabled.
  int count = 0;
  const BindingRow *all = bindingRows(&count);
  QVector<BindingRow> rows;
  for (int i = 0; i < count; ++i) {
    const bool zoneItem = QByteArray(all[i].item).startsWith("PATCH_ETC_ZONE_");
    if (zoneItem && m_partIndex >= ZoneCount) {
      if (QWidget *control = findChild<QWidget *>(QLatin1String(all[i].control)))
        control->setEnabled(false);
      continue;
    }
    rows << all[i];
  }
  bindRows(this, rows.constData(), rows.size(), BindContext{{quint16(m_partIndex)}});

  ui->tone->targetCategory = 3;
  ui->tone->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int, QString)));

  ui->partGroupBox->setTitle(tr("Zone %1").arg(m_partIndex + 1));

  // An owner without a synchroniser gets a unit without a sync button.
  auto *owner = qobject_cast<EditorWidgetBase *>(m_ownerEditor);
  m_syncButton = addUnitSyncButton(owner ? owner->partsSynchronizer() : nullptr,
                                   QString::number(m_partIndex), this, ui->syncButtonBase,
                                   PartsSynchronizer::Extend);

  sharedAction(tr("Copy %1").arg(ui->partGroupBox->title()), SLOT(copyCurrentPart()));
  sharedAction(tr("Paste %1").arg(ui->partGroupBox->title()), SLOT(pasteCurrentPart()));
}

void PatchPartUnitWidget::setPsDataValue(QWidget *partWidget, const QString &value) {
  // The low key stays strictly below the high key: a box moved past the
  // other is stepped back, and that step is what gets written.
  if (partWidget == ui->keyRangeLow || partWidget == ui->keyRangeHigh) {
    auto *changed = static_cast<EditorPartsComboBox *>(partWidget);
    // With the other end at the end of the list (a high key of C -1, a low
    // key of G 9) no note lies strictly beyond it: the box returns to its
    // stored note and nothing is written.
    const bool noRoom = changed == ui->keyRangeLow
                            ? ui->keyRangeHigh->currentIndex() <= 0
                            : ui->keyRangeLow->currentIndex() >= ui->keyRangeLow->count() - 1;
    if (noRoom) {
      reloadPartIfRegistered(dynamic_cast<EditorPartsMixin *>(partWidget));
      return;
    }
    // The step is part of this change's undo step, not one of its own.
    suspendUndoBuffer();
    const bool stepped =
        EditorPartsComboBox::stepIndexWithin(changed, ui->keyRangeLow, ui->keyRangeHigh, false);
    resumeUndoBuffer();
    if (stepped)
      return;
  }
  EditorWidgetBase::setPsDataValue(partWidget, value);
}

void PatchPartUnitWidget::setSyncButtonState(bool on) {
  if (m_syncButton)
    m_syncButton->setState(on);
}

void PatchPartUnitWidget::setPart1DspLineWithoutSend(bool on) {
  if (m_partIndex != 0)
    return;
  PsDataContainer *c = psDataContainer();
  if (c)
    --c->sendEnable;
  ui->dsp->setState(on);
  if (c)
    ++c->sendEnable;
}

void PatchPartUnitWidget::setPart1234DataWithoutSend(uint part, uint psId, QString value) {
  if (int(part) != m_partIndex)
    return;
  // The items of the tone, fineTune, volume, pan, chorusSend and
  // reverbSend controls.
  switch (psId) {
  case 228: // PATCH_PART_TONE_NUM
  case 229: // PATCH_PART_FINE_TUNE
  case 234: // PATCH_PART_VOLUME
  case 236: // PATCH_PART_PAN
  case 237: // PATCH_PART_CHO_SEND
  case 238: // PATCH_PART_REV_SEND
    break;
  default: return;
  }
  PsDataContainer *c = psDataContainer();
  if (!c)
    return;
  const BlockNumber blocks{quint16(m_partIndex)};
  c->setValue(value, psId, blocks, 0, false);
  // Shown under the container's lock: the control's own change report
  // must not write (and send) the value again.
  EditorWidgetBase::reloadFromPsData(c->makeKey(int(psId), blocks, 0));
}

void PatchPartUnitWidget::copyCurrentPart() {
  copyMatchingItems(BlockNumber{quint16(m_partIndex)}, QStringLiteral("PATCH_PART_"),
                    QStringLiteral("Part"));
}

void PatchPartUnitWidget::pasteCurrentPart() {
  {
    PasteUndoStep step(this);
    pasteCopiedItems(BlockNumber{quint16(m_partIndex)}, QStringLiteral("Part"));
  }
  EditorWidgetBase::reloadFromPsData();
}

// ------------------------------------------------------- publish part unit

PatchPartUnitWidgetForPublish::PatchPartUnitWidgetForPublish(int partIndex, QWidget *owner)
    : PatchPartUnitWidget(partIndex, owner) {}

void PatchPartUnitWidgetForPublish::setupParts() {
  const QFont font = gothicFont();
  ui->toneSelect->setFont(font);
  const QFontMetrics metrics(font);
  ui->toneSelect->setFixedWidth(metrics.horizontalAdvance(QLatin1Char('M')) * 12 + 10);
  // Room for the two lines of area label and name.
  ui->toneSelect->setMinimumHeight(metrics.lineSpacing() * 2 + 8);
  PatchPartUnitWidget::setupParts();
  if (!qobject_cast<PatchEditorWidgetForPublish *>(parentWidget()))
    return;
  m_publishForm = true;
  ui->tone->hide();
  ui->toneSelect->show();
  // The combo box stays bound (hidden): it holds and writes the tone.
  connect(ui->toneSelect, &QToolButton::clicked, this,
          &PatchPartUnitWidgetForPublish::onToneSelectClick);
  connect(ui->tone, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int index) { onToneComboBoxIndexChanged(ui->tone->itemText(index)); });
  if (PsDataContainer *c = psDataContainer()) {
    using kiv::lorb::sysex::PS::Category;
    connect(c, qOverload<Category, uint, BlockNumber, uint>(&PsDataContainer::sent), this,
            &PatchPartUnitWidgetForPublish::onSentPsData);
    connect(c, qOverload<Category, uint, BlockNumber, uint>(&PsDataContainer::changed), this,
            &PatchPartUnitWidgetForPublish::onChangedPsData);
  }
  // The tone shown before the button was connected.
  onToneComboBoxIndexChanged(ui->tone->currentText());
}

void PatchPartUnitWidgetForPublish::onToneComboBoxIndexChanged(const QString &text) {
  PsDataContainer *c = psDataContainer();
  if (!c)
    return;
  const int tone = c->toIntValueForKey(text, partKey(ui->tone));
  int category = 0;
  bool preset = false;
  int index = 0;
  kiv::lorb::data::splitToneNumberForEditor(unsigned(tone), &category, &preset, &index);
  const QPair<QString, QString> label =
      kiv::ped::gui::EditDataSelector::makeSelection(category, preset ? 0 : 1, index);
  ui->toneSelect->setText(label.first + QLatin1Char('\n') + label.second);
}

void PatchPartUnitWidgetForPublish::onToneSelectClick() {
  PsDataContainer *c = psDataContainer();
  if (!c)
    return;
  const int tone = c->toIntValueForKey(ui->tone->currentText(), partKey(ui->tone));
  kiv::ped::gui::EditDataSelection chosen;
  if (chooseTone(this, tone, m_partIndex, &chosen))
    onSelectTone(chosen.memType == 0, chosen.category, chosen.number, chosen.name);
}

void PatchPartUnitWidgetForPublish::onSelectTone(bool isPreset, int category, int number,
                                                 const QString &) {
  const int tone = toneNumberOfSelection(isPreset, category, number);
  // A number outside the tone list selects nothing (no empty tone text).
  if (tone < 0 || tone >= ui->tone->count())
    return;
  ui->tone->setCurrentIndex(tone);
}

void PatchPartUnitWidgetForPublish::setPart1ToneAreaWithoutSend(int tone) {
  // A tone the list does not hold would leave the box without an entry and
  // store an empty text as the tone number.
  if (m_partIndex != 0 || tone < 0 || tone >= ui->tone->count())
    return;
  PsDataContainer *c = psDataContainer();
  if (c)
    --c->sendEnable;
  ui->tone->setCurrentIndex(tone);
  if (c)
    ++c->sendEnable;
}

void PatchPartUnitWidgetForPublish::onSentPsData(kiv::lorb::sysex::PS::Category category,
                                                 uint psId, const BlockNumber &blocks, uint) {
  if (int(category) == PS::PATCH && psId == uint(ToneNumberItem) && m_partIndex == 0 &&
      isPartBlock(blocks, 0))
    emit part1ToneSent();
}

void PatchPartUnitWidgetForPublish::onChangedPsData(kiv::lorb::sysex::PS::Category category,
                                                    uint psId, const BlockNumber &blocks,
                                                    uint index) {
  if (int(category) != PS::PATCH || m_partIndex > 3 || !isPartBlock(blocks, m_partIndex))
    return;
  if (PsDataContainer *c = psDataContainer())
    emit part1234Changed(uint(m_partIndex), psId, c->value(psId, blocks, index));
}

} // namespace gui
} // namespace ted
} // namespace kiv

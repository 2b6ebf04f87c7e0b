/*
 * Edits a resonator's settings by binding form controls to container items through three row
 * tables. setupParts binds the tables, and the key selector later re-targets the key rows to
 * another key by way of changeResonatorBlock. An edit arrives in setPsDataValue, a reset in
 * setPartToDefault; both offer the value to spreadChange first and fall back to the base class
 * when it declines. The two sync flags mirror the check boxes and decide whether spreadChange
 * copies a value to the other noise sets or keys.
 */
#include "ted/gui/resonator/resonatoreditorwidget.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/stretchtune/stretchtuneeditors.h"
#include "ui_resonatoreditorwidget.h"

#include <QCheckBox>
#include <QComboBox>

using kiv::lorb::sysex::BlockNumber;
using kiv::ted::gui::SimpleFader;

namespace kiv {
namespace ted {
namespace gui {

namespace {

// Each row gives the control, the item name, the item id and the block numbers. These items have
// no blocks, hence the empty last column.
const BindingRow kCommonRows[] = {
    {"Enable", "RESONATOR_ENABLE", 0, {}},
    {"DamperAtkRate", "RESONATOR_DAMPER_ENV_ATK_RATE", 2, {}},
    {"Volume", "RESONATOR_TOTAL_VOLUME", 1, {}},
    {"ResoAtkRate", "RESONATOR_RESO_ENV_ATK_RATE", 3, {}},
    {"ResoToneNum", "RESONATOR_RESO_TONE_NUMBER", 4, {}},
    {"TouchTbl", "RESONATOR_DAMPER_NOISE_TOUCH_TBL", 5, {}},
    {"KeyscalingTbl", "RESONATOR_DAMPER_NOISE_KEYSCALING_TBL", 6, {}},
};

// Set n + 1 of the damper noise is block n; the faders' names end in n.
const BindingRow kNoiseRows[] = {
    {"DN_HPFCutoff0", "RESONATOR_DAMPERNOISE_HPF_CUTOFF", 7, {0}},
    {"DN_DE_LevelOffset0", "RESONATOR_DAMPERNOISE_DAMPERENV_LEVEL_OFFSET", 8, {0}},
    {"DN_DE_DecayRate0", "RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE", 9, {0}},
    {"DN_DE_ReleaseRate0", "RESONATOR_DAMPERNOISE_DAMPERENV_RELEASE_RATE", 10, {0}},
    {"DN_HPFCutoff1", "RESONATOR_DAMPERNOISE_HPF_CUTOFF", 7, {1}},
    {"DN_DE_LevelOffset1", "RESONATOR_DAMPERNOISE_DAMPERENV_LEVEL_OFFSET", 8, {1}},
    {"DN_DE_DecayRate1", "RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE", 9, {1}},
    {"DN_DE_ReleaseRate1", "RESONATOR_DAMPERNOISE_DAMPERENV_RELEASE_RATE", 10, {1}},
    {"DN_HPFCutoff2", "RESONATOR_DAMPERNOISE_HPF_CUTOFF", 7, {2}},
    {"DN_DE_LevelOffset2", "RESONATOR_DAMPERNOISE_DAMPERENV_LEVEL_OFFSET", 8, {2}},
    {"DN_DE_DecayRate2", "RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE", 9, {2}},
    {"DN_DE_ReleaseRate2", "RESONATOR_DAMPERNOISE_DAMPERENV_RELEASE_RATE", 10, {2}},
    {"DN_HPFCutoff3", "RESONATOR_DAMPERNOISE_HPF_CUTOFF", 7, {3}},
    {"DN_DE_LevelOffset3", "RESONATOR_DAMPERNOISE_DAMPERENV_LEVEL_OFFSET", 8, {3}},
    {"DN_DE_DecayRate3", "RESONATOR_DAMPERNOISE_DAMPERENV_DECAY_RATE", 9, {3}},
    {"DN_DE_ReleaseRate3", "RESONATOR_DAMPERNOISE_DAMPERENV_RELEASE_RATE", 10, {3}},
};

// The damper resonance of the shown key (Unit0 = key 0 .. 87).
const BindingRow kKeyRows[] = {
    {"DR_HPFCutoff", "RESONATOR_DAMPERRESO_HPF_CUTOFF", 11, {Unit0}},
    {"DR_CF_Read", "RESONATOR_DAMPERRESO_COMBFILTER_READ", 12, {Unit0}},
    {"DR_CF_Write", "RESONATOR_DAMPERRESO_COMBFILTER_WRITE", 13, {Unit0}},
    {"DR_CF_Feedback", "RESONATOR_DAMPERRESO_COMBFILTER_FEEDBACK", 14, {Unit0}},
    {"DR_DE_LevelOffset", "RESONATOR_DAMPERRESO_DAMPERENV_LEVEL_OFFSET", 15, {Unit0}},
    {"DR_DE_DecayRate", "RESONATOR_DAMPERRESO_DAMPERENV_DECAY_RATE", 16, {Unit0}},
    {"DR_DE_ReleaseRate", "RESONATOR_DAMPERRESO_DAMPERENV_RELEASE_RATE", 17, {Unit0}},
    {"DR_RE_LevelOffset", "RESONATOR_DAMPERRESO_RESOENV_LEVEL_OFFSET", 18, {Unit0}},
    {"DR_RE_DecayRate", "RESONATOR_DAMPERRESO_RESOENV_DECAY_RATE", 19, {Unit0}},
    {"DR_RE_ReleaseRate", "RESONATOR_DAMPERRESO_RESOENV_RELEASE_RATE", 20, {Unit0}},
};

// Bounds both the selector index accepted by changeResonatorBlock and the key loop in
// spreadChange, so blocks 0 to 87 are reachable.
constexpr int kPianoKeys = 88;
// Width of a fader row in spreadChange, used for the search as well as for the writes, so it has
// to equal the number of sets on the form.
constexpr int kNoiseSets = 4;

} // namespace

const BindingRow *ResonatorEditorWidget::commonRows(int *count) {
  *count = int(sizeof kCommonRows / sizeof kCommonRows[0]);
  return kCommonRows;
}
// Returns the rows of all four sets together. The set is already written in each row's block
// column, which is why setupParts binds them without a BindContext, unlike the key rows.
const BindingRow *ResonatorEditorWidget::noiseSetRows(int *count) {
  *count = int(sizeof kNoiseRows / sizeof kNoiseRows[0]);
  return kNoiseRows;
}
const BindingRow *ResonatorEditorWidget::keyRows(int *count) {
  *count = int(sizeof kKeyRows / sizeof kKeyRows[0]);
  return kKeyRows;
}

ResonatorEditorWidget::ResonatorEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::ResonatorEditorWidget) {
  ui->setupUi(this);
  // Connected before setupParts fills the selector, so that the index change caused by the first
  // items reaches changeResonatorBlock.
  connect(ui->DR_AssignKeySelect, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ResonatorEditorWidget::changeResonatorBlock);
  connect(ui->DamperNoiseSync, &QCheckBox::stateChanged, this,
          &ResonatorEditorWidget::ChangeSyncNoise);
  // A connection does not replay the present state, so a box that the form already checks has to
  // be read once by hand.
  ChangeSyncNoise(ui->DamperNoiseSync->checkState());
  connect(ui->DamperResoSync, &QCheckBox::stateChanged, this,
          &ResonatorEditorWidget::ChangeSyncReso);
  ChangeSyncReso(ui->DamperResoSync->checkState());
}

// Frees only the struct of pointers; the widgets themselves belong to their Qt parents.
ResonatorEditorWidget::~ResonatorEditorWidget() { delete ui; }

void ResonatorEditorWidget::setupParts() {
  bindRows(this, kCommonRows);
  // The context supplies the number that stands in for Unit0, so the key faders start on block 0,
  // the first key.
  bindRows(this, kKeyRows, BindContext{{0}});
  bindRows(this, kNoiseRows);
  // Filling the empty selector makes key 0 current, which re-targets the
  // key faders to key 0 (where they already stand).
  if (ui->DR_AssignKeySelect->count() == 0)
    ui->DR_AssignKeySelect->addItems(pianoKeyNames());
}

void ResonatorEditorWidget::changeResonatorBlock(int index) {
  // Qt reports -1 when a combo box has no current item; the faders then stay on the key they show.
  if (index < 0 || index >= kPianoKeys)
    return;
  // spreadChange checks this flag. Without it, a fader taking on another key's value while the
  // resonance sync is on could copy that value to all 88 keys.
  m_blockChanging = true;
  // Under the container's lock: showing another key's values writes
  // nothing back.
  if (container)
    rebindRows(this, kKeyRows, BindContext{{quint16(index)}});
  m_blockChanging = false;
}

// A partially checked state matches neither branch and leaves the flag as it was.
void ResonatorEditorWidget::ChangeSyncNoise(int state) {
  if (state == Qt::Unchecked)
    m_syncNoise = false;
  else if (state == Qt::Checked)
    m_syncNoise = true;
}

void ResonatorEditorWidget::ChangeSyncReso(int state) {
  if (state == Qt::Unchecked)
    m_syncReso = false;
  else if (state == Qt::Checked)
    m_syncReso = true;
}

void ResonatorEditorWidget::reloadPart(EditorPartsMixin *part) {
  EditorWidgetBase::reloadPart(part);
}

void ResonatorEditorWidget::setPsDataValue(QWidget *partWidget, const QString &value) {
  // The container is tested first because spreadChange uses it unchecked. The ordinary write runs
  // only when nothing was spread, so an item is not written twice.
  if (!container || !spreadChange(partWidget, value))
    EditorWidgetBase::setPsDataValue(partWidget, value);
}

void ResonatorEditorWidget::setPartToDefault(EditorPartsMixin *part) {
  // The copies in the other sets or keys belong to the same undo step as
  // the control's own item.
  UndoStep step(this, part);
  // The order of the tests matters: part is dereferenced for the third one, and a null part goes
  // on to the base class.
  if (!part || !container || !spreadChange(part->widget(), partDefaultValue(part))) {
    EditorWidgetBase::setPartToDefault(part);
    return;
  }
  // A key fader's spread reloads nothing: show the default here.
  reloadPartIfRegistered(part);
}

// A widget outside the synced groups, a null one included, falls through to the final false, and
// the caller then makes the ordinary write.
bool ResonatorEditorWidget::spreadChange(QWidget *partWidget, const QString &value) {
  // Damper noise: one row of four faders, one per set, in set order.
  SimpleFader *const noiseRows[][kNoiseSets] = {
      {ui->DN_HPFCutoff0, ui->DN_HPFCutoff1, ui->DN_HPFCutoff2, ui->DN_HPFCutoff3},
      {ui->DN_DE_LevelOffset0, ui->DN_DE_LevelOffset1, ui->DN_DE_LevelOffset2,
       ui->DN_DE_LevelOffset3},
      {ui->DN_DE_DecayRate0, ui->DN_DE_DecayRate1, ui->DN_DE_DecayRate2, ui->DN_DE_DecayRate3},
      {ui->DN_DE_ReleaseRate0, ui->DN_DE_ReleaseRate1, ui->DN_DE_ReleaseRate2,
       ui->DN_DE_ReleaseRate3}};
  if (m_syncNoise) {
    for (SimpleFader *const *row : noiseRows) {
      // Looks for the edited fader in this row. DN_DE_DecayRate2, for example, is found in the
      // third row, so the value goes to DN_DE_DecayRate0 to DN_DE_DecayRate3.
      if (!std::count(row, row + kNoiseSets, partWidget))
        continue;
      for (int n = 0; n < kNoiseSets; ++n) {
        // The key comes from each fader's own binding, so the set number need not be worked out
        // here.
        container->setValueForKey(value, partKey(row[n]));
        // All four sets are on screen together, so the other faders have to follow the new value.
        reload();
      }
      return true;
    }
  }
  // Damper resonance: the cutoff and both envelopes, not the comb filter.
  const QWidget *keySynced[] = {ui->DR_HPFCutoff,      ui->DR_DE_LevelOffset, ui->DR_DE_DecayRate,
                                ui->DR_DE_ReleaseRate, ui->DR_RE_LevelOffset, ui->DR_RE_DecayRate,
                                ui->DR_RE_ReleaseRate};
  if (m_syncReso && !m_blockChanging &&
      std::count(std::begin(keySynced), std::end(keySynced), partWidget)) {
    // A cast across from the widget side to the mixin side of the same object, which knows the
    // item id and index.
    auto *part = dynamic_cast<EditorPartsMixin *>(partWidget);
    // Only one key has faders, so the other keys cannot be reached through partKey. The id and
    // index stay the same and only the block runs from 0 to 87, the shown key included.
    for (int key = 0; key < kPianoKeys; ++key)
      container->setValue(value, int(part->psId()), BlockNumber{quint16(key)}, part->psIndex(),
                          true);
    return true;
  }
  return false;
}

} // namespace gui
} // namespace ted
} // namespace kiv

/*
 * Binds the set-wide controls of an LM piano set from one static table and stacks two channel
 * units in the layer panel. The channel units bind their own items with their channel number as
 * block number, which is why the table here needs no blocks. The lists registered here serve this
 * screen's items and also items that belong to the channels and their splits.
 */
#include "ted/gui/lm/lmpianoeditorwidget.h"

#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/lm/lmpianolayerwidget.h"
#include "ted/gui/tone/lfowaveselectwidget.h"

#include "ui_lmpianoeditorwidget.h"

#include <QVBoxLayout>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::ted::data::PsItemStringTable;

namespace {

// Item 5 (the channel's damper disable) has no control: the screen never
// writes it.
const BindingRow ScreenRows[] = {
    {"tuneTable1", "LMPIANO_TUNE_TBL1", 0, {}},
    {"tuneTable2", "LMPIANO_TUNE_TBL2", 1, {}},
    {"semitone", "LMPIANO_PITCH_KEYCENT_PITCH_KEY", 2, {}},
    {"cent", "LMPIANO_PITCH_KEYCENT_PITCH_CENT", 3, {}},
    {"lfoVibRate", "LMPIANO_LFO_VIB_RATE", 16, {}},
    {"lfoVibAutoDelay", "LMPIANO_LFO_VIB_AUTO_DELAY", 17, {}},
    {"lfoVibAutoRise", "LMPIANO_LFO_VIB_AUTO_RISE", 18, {}},
    {"lfoVibAutoDepth", "LMPIANO_LFO_VIB_AUTO_DEPTH", 19, {}},
    {"lfoVibModDepth", "LMPIANO_LFO_VIB_MOD_DEPTH", 20, {}},
    {"lfoVibAfterDepth", "LMPIANO_LFO_VIB_AFTER_DEPTH", 21, {}},
    {"lfoAmpRate", "LMPIANO_LFO_LFO_RATE", 23, {}},
    {"lfoFilterAutoDelay", "LMPIANO_LFO_LFO_FIL_AUTO_DELAY", 24, {}},
    {"lfoFilterAutoRise", "LMPIANO_LFO_LFO_FIL_AUTO_RISE", 25, {}},
    {"lfoFilterAutoDepth", "LMPIANO_LFO_LFO_FIL_AUTO_DEPTH", 26, {}},
    {"lfoFilterModDepth", "LMPIANO_LFO_LFO_FIL_MOD_DEPTH", 27, {}},
    {"lfoFilterAfterDepth", "LMPIANO_LFO_LFO_FIL_AFTER_DEPTH", 28, {}},
    {"lfoAmpAutoDelay", "LMPIANO_LFO_LFO_AMP_AUTO_DELAY", 29, {}},
    {"lfoAmpAutoRise", "LMPIANO_LFO_LFO_AMP_AUTO_RISE", 30, {}},
    {"lfoAmpAutoDepth", "LMPIANO_LFO_LFO_AMP_AUTO_DEPTH", 31, {}},
    {"lfoAmpModDepth", "LMPIANO_LFO_LFO_AMP_MOD_DEPTH", 32, {}},
    {"lfoAmpAfterDepth", "LMPIANO_LFO_LFO_AMP_AFTER_DEPTH", 33, {}},
};

} // namespace

LMPianoEditorWidget::LMPianoEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::LMPianoEditorWidget) {
  ui->setupUi(this);
}

LMPianoEditorWidget::~LMPianoEditorWidget() { delete ui; }

// Unlike the melody editors' bindingRows, count is written without a check and must not be null.
// The result points to static storage, so the caller must not free it.
const BindingRow *LMPianoEditorWidget::rows(int *count) {
  *count = int(sizeof ScreenRows / sizeof ScreenRows[0]);
  return ScreenRows;
}

void LMPianoEditorWidget::reloadSpecialListItems() {
  PsItemStringTable::registerLfoWaveList(PS::LMPIANO, "LMPIANO_LFO_VIB_WAVE");
  PsItemStringTable::registerLfoWaveList(PS::LMPIANO, "LMPIANO_LFO_LFO_WAVE");
  // A channel item: LMPianoLayerWidget registers the same list under the same name.
  PsItemStringTable::registerTableList(PS::LMPIANO, "LMPIANO_PIANO_CHANNEL_PAN_KEYSCALING_TBL");
  // A split number names a SPLIT set.
  PsItemStringTable::registerPsList(
      PS::LMPIANO, "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER", PS::SPLIT);
  // The two tuning tables are separate items, so each needs its own registration, from the stretch
  // tunes rather than the general table list.
  PsItemStringTable::registerStretchTuneList(PS::LMPIANO, "LMPIANO_TUNE_TBL1");
  PsItemStringTable::registerStretchTuneList(PS::LMPIANO, "LMPIANO_TUNE_TBL2");
}

void LMPianoEditorWidget::setupParts() {
  // The array is passed itself, not as a pointer, so no count is needed; with empty block lists
  // there is no context to give either.
  bindRows(this, ScreenRows);

  // Channel 0 above channel 1.
  auto *channels = new QVBoxLayout;
  // The loop index is both the block number and the number in the unit's title. Each unit adds
  // eight split widgets of its own, 16 on the whole screen.
  for (int channel = 0; channel < 2; ++channel) {
    auto *unit = new LMPianoLayerWidget(channel, this);
    addChildEditor(unit);
    channels->addWidget(unit);
  }
  ui->layerPanel->setLayout(channels);

  // Items 15 and 22 are left out of ScreenRows because these selectors take their place, each
  // right before its LFO's rate, 16 and 23.
  placeLfoWaveSelector(this, ui->lfoVibWave, 15);
  placeLfoWaveSelector(this, ui->lfoAmpWave, 22);

  // The area hooks its drag-to-scroll filter on the new units and controls.
  ui->scrollArea->refreshContents();
}

} // namespace gui
} // namespace ted
} // namespace kiv

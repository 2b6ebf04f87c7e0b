/*
 * Binds the compressor and EQ controls to their items through one table, then widens the four
 * frequency boxes to fit their entries. The constructor builds the form only, so no control is
 * bound until setupParts runs.
 */
#include "ted/gui/patch/patchmastereffectwidget.h"

#include "ui_patchmastereffectwidget.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {

// No row needs a block, as each item occurs once per stage setting. The EQ bands pair frequency
// with gain, from 160 and 161 for low up to 166 and 167 for high.
const BindingRow kRows[] = {
    // control          item                        id
    {"comAttack",       "PATCH_MAS_LIM_ATTACK",     195, {}},
    {"comLevel",        "PATCH_MAS_LIM_LEVEL",      194, {}},
    {"comRatio",        "PATCH_MAS_LIM_RATIO",      193, {}},
    {"comThreshold",    "PATCH_MAS_LIM_THRESHOLD",  192, {}},
    {"comRelease",      "PATCH_MAS_LIM_RELEASE",    196, {}},
    {"comPosition",     "PATCH_COMP_POSITION",      11,  {}},
    {"EQLowGain",       "PATCH_MAS_EQ_LOW_GAIN",    161, {}},
    {"EQMid1Gain",      "PATCH_MAS_EQ_MID1_GAIN",   163, {}},
    {"EQMid2Gain",      "PATCH_MAS_EQ_MID2_GAIN",   165, {}},
    {"EQHighGain",      "PATCH_MAS_EQ_HIGH_GAIN",   167, {}},
    {"EQInputLevel",    "PATCH_MAS_EQ_INPUT",       168, {}},
    {"EQOutputLevel",   "PATCH_MAS_EQ_OUTPUT",      169, {}},
    {"EQLowFrequency",  "PATCH_MAS_EQ_LOW_FREQ",    160, {}},
    {"EQMid1Frequency", "PATCH_MAS_EQ_MID1_FREQ",   162, {}},
    {"EQMid2Frequency", "PATCH_MAS_EQ_MID2_FREQ",   164, {}},
    {"EQHighFrequency", "PATCH_MAS_EQ_HIGH_FREQ",   166, {}},
};

} // namespace

const BindingRow *PatchMasterEffectWidget::bindingRows(int *count) {
  // The count is computed from the table, so it follows added or removed rows; a null count is
  // allowed.
  if (count)
    *count = int(sizeof(kRows) / sizeof(kRows[0]));
  return kRows;
}

PatchMasterEffectWidget::PatchMasterEffectWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchMasterEffectWidget) {
  ui->setupUi(this);
}

PatchMasterEffectWidget::~PatchMasterEffectWidget() { delete ui; }

void PatchMasterEffectWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  // Has to precede the width loop, since sizeHint measures the entries a box holds at that moment.
  // With a minimum of 80, a hint of 92 raises it to 92, while a hint of 70 leaves it at 80.
  bindRows(this, rows, count);
  // A frequency box is at least 80 pixels wide and, now that it holds its
  // names, wide enough to show the longest of them whole ("10.0kHz" does
  // not fit 80 pixels in every font).
  for (QComboBox *box : {static_cast<QComboBox *>(ui->EQLowFrequency),
                         static_cast<QComboBox *>(ui->EQMid1Frequency),
                         static_cast<QComboBox *>(ui->EQMid2Frequency),
                         static_cast<QComboBox *>(ui->EQHighFrequency)})
    box->setMinimumWidth(qMax(box->minimumWidth(), box->sizeHint().width()));
}

} // namespace gui
} // namespace ted
} // namespace kiv

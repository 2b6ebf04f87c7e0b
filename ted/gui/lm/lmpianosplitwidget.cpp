#include "ted/gui/lm/lmpianosplitwidget.h"

#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorpartsmixin.h"

#include "ui_lmpianosplitwidget.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;

namespace {

// In the order the controls are bound and re-targeted.
const BindingRow SplitRows[] = {
    {"splitNumber", "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER", 11, {Unit0, Unit1, Unit2}},
    {"splitLevel", "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_MAX_LEVEL", 12, {Unit0, Unit1, Unit2}},
    {"velocityLow", "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_VELOCITY_RANGE_LOW", 9,
     {Unit0, Unit1, Unit2}},
    {"velocityHigh", "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_VELOCITY_RANGE_HIGH", 10,
     {Unit0, Unit1, Unit2}},
    {"levelCurve", "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_LEVEL_CURVE_TBL", 14,
     {Unit0, Unit1, Unit2}},
    {"depth", "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_LEVEL_DEPTH", 13, {Unit0, Unit1, Unit2}},
};

} // namespace

LMPianoSplitWidget::LMPianoSplitWidget(int channel, int key, int split, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::LMPianoSplitWidget), m_channel(channel), m_key(key),
      m_splitIndex(split) {
  ui->setupUi(this);
}

LMPianoSplitWidget::~LMPianoSplitWidget() { delete ui; }

const BindingRow *LMPianoSplitWidget::rows(int *count) {
  *count = int(sizeof SplitRows / sizeof SplitRows[0]);
  return SplitRows;
}

void LMPianoSplitWidget::reloadSpecialListItems() {
  kiv::ted::data::PsItemStringTable::registerTableList(
      PS::LMPIANO, "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_LEVEL_CURVE_TBL");
}

void LMPianoSplitWidget::setupParts() {
  // addChildEditor has given the unit its parent's container.
  ui->groupBox->setTitle(QStringLiteral("Split %1").arg(m_splitIndex + 1));
  bindRows(this, SplitRows,
           BindContext{{quint16(m_channel), quint16(m_key), quint16(m_splitIndex)}});
}

// Unlike every other re-targeting in the editor, which reloads under the
// container's lock (rebindRows), this one deliberately leaves the container
// unlocked: each control gets the new key in its blocks and is reloaded, and
// a fader reports every value it shows as a change.  So the values shown --
// the items' defaults on a key the set holds nothing for -- are stored
// under the newly selected key and sent to the keyboard, and every key the
// user has looked at carries a complete split on the keyboard and in the
// saved set.  The two combo boxes write only when their shown entry changes.
void LMPianoSplitWidget::setKey(int key) {
  for (const BindingRow &row : SplitRows) {
    auto *part = rowControl(this, row);
    if (!part)
      continue;
    BlockNumber blocks = partBlocks(part->widget());
    if (blocks.size() < 2)
      continue;
    blocks[1] = quint16(key);
    part->setPsBlocks(blocks);
    reloadWidget(part);
  }
}

} // namespace gui
} // namespace ted
} // namespace kiv

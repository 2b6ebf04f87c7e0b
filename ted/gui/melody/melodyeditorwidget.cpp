/*
 * Builds the screen of a melody tone by binding form controls to MELODY items through static row
 * tables. The screen binds the items that exist once per tone, then stacks eight split units that
 * bind their own rows with the split index as the block and share the screen's data container.
 * Copy and paste work on groups of items picked by a pattern on their keys, while a split unit
 * copies and pastes the items of its own block and then reloads itself.
 */
#include "ted/gui/melody/melodyeditorwidget.h"
#include "ted/gui/tone/lfowaveselectwidget.h"

#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/lookupcombobox.h"

#include "ui_melodyeditorwidget.h"
#include "ui_melodysplitunitwidget.h"

#include <QVBoxLayout>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

// ------------------------------------------------------------------ screen

const BindingRow *MelodyEditorWidget::bindingRows(int *count) {
  // The block lists are empty because these items exist once per tone. Ids 4 to 8 are in the split
  // units' table, and 9 and 16 are in neither table, since setupParts places the two LFO wave
  // selectors with those numbers.
  static const BindingRow rows[] = {
      {"redamper", "MELODY_REDAMPER_ENABLE", 2, {}},
      {"dcoNumber", "MELODY_DCO_NUMBER", 1, {}},
      {"panKsTable", "MELODY_PAN_KEYSCALING_TBL", 3, {}},
      {"volume", "MELODY_VOLUME", 0, {}},
      {"lfoVibRate", "MELODY_LFO_VIB_RATE", 10, {}},
      {"lfoVibAutoDelay", "MELODY_LFO_VIB_AUTO_DELAY", 11, {}},
      {"lfoVibAutoRise", "MELODY_LFO_VIB_AUTO_RISE", 12, {}},
      {"lfoVibAutoDepth", "MELODY_LFO_VIB_AUTO_DEPTH", 13, {}},
      {"lfoVibModDepth", "MELODY_LFO_VIB_MOD_DEPTH", 14, {}},
      {"lfoVibAfterDepth", "MELODY_LFO_VIB_AFTER_DEPTH", 15, {}},
      {"lfoAmpRate", "MELODY_LFO_LFO_RATE", 17, {}},
      {"lfoFilterAutoDelay", "MELODY_LFO_LFO_FIL_AUTO_DELAY", 18, {}},
      {"lfoFilterAutoRise", "MELODY_LFO_LFO_FIL_AUTO_RISE", 19, {}},
      {"lfoFilterAutoDepth", "MELODY_LFO_LFO_FIL_AUTO_DEPTH", 20, {}},
      {"lfoFilterModDepth", "MELODY_LFO_LFO_FIL_MOD_DEPTH", 21, {}},
      {"lfoFilterAfterDepth", "MELODY_LFO_LFO_FIL_AFTER_DEPTH", 22, {}},
      {"lfoAmpAutoDelay", "MELODY_LFO_LFO_AMP_AUTO_DELAY", 23, {}},
      {"lfoAmpAutoRise", "MELODY_LFO_LFO_AMP_AUTO_RISE", 24, {}},
      {"lfoAmpAutoDepth", "MELODY_LFO_LFO_AMP_AUTO_DEPTH", 25, {}},
      {"lfoAmpModDepth", "MELODY_LFO_LFO_AMP_MOD_DEPTH", 26, {}},
      {"lfoAmpAfterDepth", "MELODY_LFO_LFO_AMP_AFTER_DEPTH", 27, {}},
  };
  // A null count is accepted for callers that want the rows alone. The table is static, so the
  // returned pointer stays valid after the call.
  if (count)
    *count = int(sizeof(rows) / sizeof(rows[0]));
  return rows;
}

MelodyEditorWidget::MelodyEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::MelodyEditorWidget) {
  ui->setupUi(this);
}

MelodyEditorWidget::~MelodyEditorWidget() { delete ui; }

void MelodyEditorWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  bindRows(this, rows, count);

  // The eight splits, split 0 at the top.
  auto *splitLayout = new QVBoxLayout(ui->splitGroupBox);
  splitLayout->setContentsMargins(0, 0, 0, 0);
  // Units are appended in index order, so m_splits[i] is the unit that edits block i. Each one
  // gets this screen as its parent editor and takes over its container while it is constructed.
  for (int split = 0; split < 8; ++split) {
    auto *unit = new MelodySplitUnitWidget(split, this);
    addChildEditor(unit);
    splitLayout->addWidget(unit);
    m_splits << unit;
  }

  // The vibrato and amp LFO wave selectors in their places of the form.
  placeLfoWaveSelector(this, ui->lfoVibWave, 9);
  placeLfoWaveSelector(this, ui->lfoAmpWave, 16);

  addCopyPasteActions(this, QStringLiteral("All Melody"), QStringLiteral(".+"));
  // The lookahead refuses names that go on with LFO: |MELODY_VOLUME matches, |MELODY_LFO_VIB_RATE
  // does not. The anchor wants the bar as the first character, so keys with a block number before
  // the bar, as the splits have, stay out as well.
  addCopyPasteActions(ui->basicGroupBox, QStringLiteral("Basic"),
                      QStringLiteral("^\\|MELODY_(?!LFO).+"));
  // Covers both LFOs, because their names share the MELODY_LFO_ prefix; the two narrower patterns
  // below divide them into VIB and LFO items.
  addCopyPasteActions(ui->lfoGroupBox, QStringLiteral("LFO"), QStringLiteral("^\\|MELODY_LFO_"));
  addCopyPasteActions(ui->lfoVibGroupBox, QStringLiteral("Vib"),
                      QStringLiteral("^\\|MELODY_LFO_VIB_"));
  addCopyPasteActions(ui->lfoAmpGroupBox, QStringLiteral("Amp"),
                      QStringLiteral("^\\|MELODY_LFO_LFO_"));
  // This pattern has no anchor, since a split's key carries its block number before the bar. With
  // one, it would match none of the eight splits.
  addCopyPasteActions(ui->splitGroupBox, QStringLiteral("All Split"),
                      QStringLiteral("\\|MELODY_MELODY_SPLITS_"));
}

// Registers the lists of choices under the item names. The split number's list is registered here
// once for all eight units, which have no override of their own.
void MelodyEditorWidget::reloadSpecialListItems() {
  using kiv::ted::data::PsItemStringTable;
  PsItemStringTable::registerPsList(PS::MELODY, "MELODY_MELODY_SPLITS_NUMBER",
                                    PS::SPLIT); // the preset split sets
  PsItemStringTable::registerTableList(PS::MELODY, "MELODY_PAN_KEYSCALING_TBL");
  PsItemStringTable::registerLfoWaveList(PS::MELODY, "MELODY_LFO_VIB_WAVE");
  PsItemStringTable::registerLfoWaveList(PS::MELODY, "MELODY_LFO_LFO_WAVE");
}

// -------------------------------------------------------------- split unit

const BindingRow *MelodySplitUnitWidget::bindingRows(int *count) {
  // The ranges take the item's own 7-bit record (low ends 0, high ends 127).
  static const BindingRow rows[] = {
      {"splitNumber", "MELODY_MELODY_SPLITS_NUMBER", 4, {Unit0}},
      {"keyRangeLow", "MELODY_MELODY_SPLITS_KEY_RANGE_LOW", 7, {Unit0}, 0, {},
       ControlRange(0, 127, 0, 0)},
      {"keyRangeHigh", "MELODY_MELODY_SPLITS_KEY_RANGE_HIGH", 8, {Unit0}, 0, {},
       ControlRange(0, 127, 0, 127)},
      {"velocityRangeLow", "MELODY_MELODY_SPLITS_VELOCITY_RANGE_LOW", 5, {Unit0}, 0, {},
       ControlRange(0, 127, 0, 0)},
      {"velocityRangeHigh", "MELODY_MELODY_SPLITS_VELOCITY_RANGE_HIGH", 6, {Unit0}, 0, {},
       ControlRange(0, 127, 0, 127)},
  };
  if (count)
    *count = int(sizeof(rows) / sizeof(rows[0]));
  return rows;
}

MelodySplitUnitWidget::MelodySplitUnitWidget(int splitIndex, EditorWidgetBase *parentEditor)
    : EditorWidgetBase(parentEditor), ui(new Ui::MelodySplitUnitWidget),
      m_splitIndex(splitIndex) {
  ui->setupUi(this);
  ui->rootGroupBox->setTitle(QString::number(splitIndex));
  // The unit works on the same container as its parent editor, so both see the same tone. With a
  // null parent this step is skipped and no container is set here.
  if (parentEditor)
    EditorWidgetBase::setPsDataContainer(parentEditor->psDataContainer());
}

MelodySplitUnitWidget::~MelodySplitUnitWidget() { delete ui; }

void MelodySplitUnitWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  // Unit0 in the rows is filled from the first entry of this context, so unit 3 binds splitNumber
  // to item 4 in block 3.
  bindRows(this, rows, count, BindContext{{quint16(m_splitIndex)}});
  // "Open Editor" on the split asks for the split set's editor.
  ui->splitNumber->targetCategory = 12;
  // The signal is given as text and looked up at run time, so a change to its signature does not
  // show up when compiling. The same goes for the two slots below.
  ui->splitNumber->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int, QString)));
  sharedAction(QStringLiteral("Copy This Split"), SLOT(copyCurrentSplit()), this);
  sharedAction(QStringLiteral("Paste to This Split"), SLOT(pasteCurrentSplit()), this);
}

void MelodySplitUnitWidget::copyCurrentSplit() {
  // The item name prefix selects what is copied and the block says from which split. The paste
  // uses the same "Split" label but passes its own block, so a split copied in unit 2 can go to
  // unit 5.
  copyKeyedItems(BlockNumber{quint16(m_splitIndex)}, QStringLiteral("MELODY_MELODY_SPLITS_"),
                 QStringLiteral("Split"));
}

// A split paste is stored and sent, one undo step.
void MelodySplitUnitWidget::pasteCurrentSplit() {
  {
    // The inner scope destroys the step before reload runs, so refreshing the controls falls
    // outside the undo step.
    PasteUndoStep step(this);
    pasteKeyedItems(BlockNumber{quint16(m_splitIndex)}, QStringLiteral("Split"));
  }
  reload();
}

} // namespace gui
} // namespace ted
} // namespace kiv

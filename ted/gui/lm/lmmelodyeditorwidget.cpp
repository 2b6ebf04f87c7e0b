/*
 * Binds the controls of an LM melody set from static row tables and nests the editors that show
 * it: the screen holds eight split units, and each of those holds four velocity split units. The
 * constructors only build the forms; binding and the creation of children happen in the setupParts
 * methods. A child is told its split and velocity split numbers when it is made, and passes them
 * to bindRows as block numbers, so one table serves all units of a kind. Between them, the three
 * tables and the two wave selectors cover items 0 to 32 once each.
 */
#include "ted/gui/lm/lmmelodyeditorwidget.h"
#include "ted/gui/tone/lfowaveselectwidget.h"

#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/grabbablescrollarea.h"
#include "ted/gui/framework/lookupcombobox.h"

#include "ui_lmmelodyeditorwidget.h"
#include "ui_lmmelodysplitunitwidget.h"
#include "ui_lmmelodyvelocitysplitunitwidget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

using kiv::ted::data::PsItemStringTable;

// ------------------------------------------------------------------ screen

const BindingRow *LMMelodyEditorWidget::bindingRows(int *count) {
  // Each row gives the control's name in the form, the item's name, its item number and its block
  // numbers, empty here because these items exist once per set. Rows need not follow item order.
  // Items 14 and 21 are absent because setupParts places wave selectors for them.
  static const BindingRow rows[] = {
      {"redamper", "LMMELODY_REDAMPER_ENABLE", 2, {}},
      {"dcoNumber", "LMMELODY_DCO_NUMBER", 1, {}},
      {"panKsTable", "LMMELODY_PAN_KEYSCALING_TBL", 3, {}},
      {"volume", "LMMELODY_VOLUME", 0, {}},
      {"lfoVibRate", "LMMELODY_LFO_VIB_RATE", 15, {}},
      {"lfoVibAutoDelay", "LMMELODY_LFO_VIB_AUTO_DELAY", 16, {}},
      {"lfoVibAutoRise", "LMMELODY_LFO_VIB_AUTO_RISE", 17, {}},
      {"lfoVibAutoDepth", "LMMELODY_LFO_VIB_AUTO_DEPTH", 18, {}},
      {"lfoVibModDepth", "LMMELODY_LFO_VIB_MOD_DEPTH", 19, {}},
      {"lfoVibAfterDepth", "LMMELODY_LFO_VIB_AFTER_DEPTH", 20, {}},
      // The second LFO: its rate, then the filter rows, then the amp rows.
      {"lfoAmpRate", "LMMELODY_LFO_LFO_RATE", 22, {}},
      {"lfoFilterAutoDelay", "LMMELODY_LFO_LFO_FIL_AUTO_DELAY", 23, {}},
      {"lfoFilterAutoRise", "LMMELODY_LFO_LFO_FIL_AUTO_RISE", 24, {}},
      {"lfoFilterAutoDepth", "LMMELODY_LFO_LFO_FIL_AUTO_DEPTH", 25, {}},
      {"lfoFilterModDepth", "LMMELODY_LFO_LFO_FIL_MOD_DEPTH", 26, {}},
      {"lfoFilterAfterDepth", "LMMELODY_LFO_LFO_FIL_AFTER_DEPTH", 27, {}},
      {"lfoAmpAutoDelay", "LMMELODY_LFO_LFO_AMP_AUTO_DELAY", 28, {}},
      {"lfoAmpAutoRise", "LMMELODY_LFO_LFO_AMP_AUTO_RISE", 29, {}},
      {"lfoAmpAutoDepth", "LMMELODY_LFO_LFO_AMP_AUTO_DEPTH", 30, {}},
      {"lfoAmpModDepth", "LMMELODY_LFO_LFO_AMP_MOD_DEPTH", 31, {}},
      {"lfoAmpAfterDepth", "LMMELODY_LFO_LFO_AMP_AFTER_DEPTH", 32, {}},
  };
  // A null count is allowed. The size comes from the array, 21 rows now, so adding a row needs no
  // second edit.
  if (count)
    *count = int(sizeof(rows) / sizeof(rows[0]));
  return rows;
}

LMMelodyEditorWidget::LMMelodyEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::LMMelodyEditorWidget) {
  ui->setupUi(this);
}

// Frees only the struct of pointers that the constructor allocated; the widgets themselves belong
// to their Qt parents.
LMMelodyEditorWidget::~LMMelodyEditorWidget() { delete ui; }

// Meant to run once per screen: a second run would create eight more units, and setLayout does not
// replace a layout that is already installed.
void LMMelodyEditorWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  bindRows(this, rows, count);

  // The eight splits inside the scroll area, split 0 at the top.
  auto *splitLayout = new QVBoxLayout;
  for (int split = 0; split < 8; ++split) {
    auto *unit = new LMMelodySplitUnitWidget(split, this);
    addChildEditor(unit);
    splitLayout->addWidget(unit);
  }
  // Installing the layout also makes splitWidget the Qt parent of the units, so afterwards their
  // parentWidget() is no longer this screen.
  ui->splitWidget->setLayout(splitLayout);
  ui->splitWidget->setContentsMargins(0, 0, 0, 0);

  // The vibrato and second LFO wave selectors in their places of the form.
  placeLfoWaveSelector(this, ui->lfoVibWave, 14);
  // Item 21 comes right before the second LFO's rate, 22, just as 14 comes before the vibrato
  // rate, 15.
  placeLfoWaveSelector(this, ui->lfoAmpWave, 21);
  ui->lfoVibWave->setContentsMargins(0, 0, 0, 0);
  ui->lfoAmpWave->setContentsMargins(0, 0, 0, 0);

  // Matches every non-empty key, splits included.
  addCopyPasteActions(this, QStringLiteral("All LMMelody"), QStringLiteral(".+"));
  // The lookahead rejects names that go on with LFO: |LMMELODY_VOLUME matches,
  // |LMMELODY_LFO_VIB_RATE does not.
  addCopyPasteActions(ui->basicGroupBox, QStringLiteral("Basic"),
                      QStringLiteral("^\\|LMMELODY_(?!LFO).+"));
  // Covers both LFOs, so it takes in everything the two narrower patterns below match.
  addCopyPasteActions(ui->lfoGroupBox, QStringLiteral("LFO"),
                      QStringLiteral("^\\|LMMELODY_LFO_"));
  addCopyPasteActions(ui->lfoVibGroupBox, QStringLiteral("Vib"),
                      QStringLiteral("^\\|LMMELODY_LFO_VIB_"));
  // The doubled LFO is part of the item names. Despite the label, this takes the filter rows as
  // well as the amp rows, plus the rate and wave they share.
  addCopyPasteActions(ui->lfoAmpGroupBox, QStringLiteral("Amp"),
                      QStringLiteral("^\\|LMMELODY_LFO_LFO_"));
  // No start anchor: every split and velocity split key.
  addCopyPasteActions(ui->splitGroupBox, QStringLiteral("All Split"),
                      QStringLiteral("\\|LMMELODY_MELODY_SPLITS_"));

  // The split units and their controls scroll by dragging too.
  ui->scrollArea->refreshContents();
}

// Lists are registered by item name, so these strings must stay equal to the names of the items
// they serve. The velocity split units register their own lists.
void LMMelodyEditorWidget::reloadSpecialListItems() {
  PsItemStringTable::registerTableList(PS::LMMELODY, "LMMELODY_PAN_KEYSCALING_TBL");
  PsItemStringTable::registerLfoWaveList(PS::LMMELODY, "LMMELODY_LFO_VIB_WAVE");
  PsItemStringTable::registerLfoWaveList(PS::LMMELODY, "LMMELODY_LFO_LFO_WAVE");
}

// -------------------------------------------------------------- split unit

const BindingRow *LMMelodySplitUnitWidget::bindingRows(int *count) {
  // Unit0 stands for the first number of the bind context: in the unit of split 3, both rows
  // address block 3.
  static const BindingRow rows[] = {
      {"keyRangeLow", "LMMELODY_MELODY_SPLITS_KEY_RANGE_LOW", 12, {Unit0}},
      {"keyRangeHigh", "LMMELODY_MELODY_SPLITS_KEY_RANGE_HIGH", 13, {Unit0}},
  };
  if (count)
    *count = int(sizeof(rows) / sizeof(rows[0]));
  return rows;
}

LMMelodySplitUnitWidget::LMMelodySplitUnitWidget(int split, EditorWidgetBase *parent)
    : EditorWidgetBase(parent), ui(new Ui::LMMelodySplitUnitWidget), m_split(split) {
  ui->setupUi(this);
  ui->rootGroupBox->setTitle(QString::number(split));
  // The parent is typed as an editor so that its container can be taken over already during
  // construction. Without a parent the unit starts with no container from here.
  if (parent)
    EditorWidgetBase::setPsDataContainer(parent->psDataContainer());
}

LMMelodySplitUnitWidget::~LMMelodySplitUnitWidget() { delete ui; }

void LMMelodySplitUnitWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  bindRows(this, rows, count, BindContext{{quint16(m_split)}});
  // SLOT() turns the slot name into a string, so renaming a slot still compiles and the mismatch
  // shows only at run time.
  sharedAction(QStringLiteral("Copy This Split"), SLOT(copyCurrentSplit()), this);
  sharedAction(QStringLiteral("Paste to This Split"), SLOT(pasteCurrentSplit()), this);

  // The four velocity splits, velocity split 0 at the left.
  auto *veloLayout = new QHBoxLayout;
  for (int veloSplit = 0; veloSplit < 4; ++veloSplit) {
    // The split number goes along because a velocity split is addressed by both numbers.
    auto *unit = new LMMelodyVelocitySplitUnitWidget(m_split, veloSplit, this);
    addChildEditor(unit);
    veloLayout->addWidget(unit);
  }
  ui->velocitySplitSetWidget->setLayout(veloLayout);
}

// Copies the split's own keys (the key range; the velocity split keys carry
// two block numbers and do not match).  Only stored values are copied.
void LMMelodySplitUnitWidget::copyCurrentSplit() {
  // The copy name holds no split number, so a range copied from split 2 can be pasted into split
  // 5; the block number given at paste time picks the target.
  copyMatchingItems(BlockNumber{quint16(m_split)}, QStringLiteral("LMMELODY_MELODY_SPLITS_"),
                    QStringLiteral("Split"));
}

// A split paste is stored and sent, one undo step.
void LMMelodySplitUnitWidget::pasteCurrentSplit() {
  {
    // The inner braces end the step's lifetime before reload() runs, which keeps the refresh
    // outside the paste's undo step.
    PasteUndoStep step(this);
    pasteCopiedItems(BlockNumber{quint16(m_split)}, QStringLiteral("Split"));
  }
  reload();
}

// ----------------------------------------------------- velocity split unit

const BindingRow *LMMelodyVelocitySplitUnitWidget::bindingRows(int *count) {
  // Unit0 is the split and Unit1 the velocity split. With the context {{2, 3}}, maxLevel is item 7
  // of velocity split 3 in split 2.
  static const BindingRow rows[] = {
      {"splitNumber", "LMMELODY_MELODY_SPLITS_VELO_SPLITS_NUMBER", 4, {Unit0, Unit1}},
      {"velocityHigh", "LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELOCITY_RANGE_HIGH", 6,
       {Unit0, Unit1}},
      {"velocityLow", "LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELOCITY_RANGE_LOW", 5,
       {Unit0, Unit1}},
      {"maxLevel", "LMMELODY_MELODY_SPLITS_VELO_SPLITS_MAX_LEVEL", 7, {Unit0, Unit1}},
      {"veloLevelDepth", "LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELO_LEVEL_DEPTH", 8,
       {Unit0, Unit1}},
      {"veloLevelCurve", "LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELO_LEVEL_CURVE_TBL", 9,
       {Unit0, Unit1}},
      {"contLevelDepth", "LMMELODY_MELODY_SPLITS_VELO_SPLITS_CONT_LEVEL_DEPTH", 10,
       {Unit0, Unit1}},
      {"contLevelCurve", "LMMELODY_MELODY_SPLITS_VELO_SPLITS_CONT_LEVEL_CURVE_TBL", 11,
       {Unit0, Unit1}},
  };
  if (count)
    *count = int(sizeof(rows) / sizeof(rows[0]));
  return rows;
}

LMMelodyVelocitySplitUnitWidget::LMMelodyVelocitySplitUnitWidget(int split, int veloSplit,
                                                                 QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::LMMelodyVelocitySplitUnitWidget), m_split(split),
      m_veloSplit(veloSplit) {
  ui->setupUi(this);
  ui->groupBox->setTitle(QStringLiteral("Velo Split %1").arg(veloSplit));
}

LMMelodyVelocitySplitUnitWidget::~LMMelodyVelocitySplitUnitWidget() { delete ui; }

void LMMelodyVelocitySplitUnitWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  // The order matters: swapped, velocity split 2 of split 5 would address split 2 and velocity
  // split 5, outside the range 0 to 3.
  bindRows(this, rows, count, BindContext{{quint16(m_split), quint16(m_veloSplit)}});
  // "Open Editor" on the split number asks for the split set's editor; the
  // request climbs through the split unit and the screen to the window.
  ui->splitNumber->targetCategory = 12;
  // The receiver is itself a signal, so the request is passed on from this unit without a slot in
  // between.
  ui->splitNumber->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int, QString)));
}

// The names carry no block numbers, so all 32 units register the same three lists.
void LMMelodyVelocitySplitUnitWidget::reloadSpecialListItems() {
  PsItemStringTable::registerPsList(PS::LMMELODY, "LMMELODY_MELODY_SPLITS_VELO_SPLITS_NUMBER",
                                    PS::SPLIT); // the preset split sets
  PsItemStringTable::registerTableList(PS::LMMELODY,
                                       "LMMELODY_MELODY_SPLITS_VELO_SPLITS_VELO_LEVEL_CURVE_TBL");
  PsItemStringTable::registerTableList(PS::LMMELODY,
                                       "LMMELODY_MELODY_SPLITS_VELO_SPLITS_CONT_LEVEL_CURVE_TBL");
}

} // namespace gui
} // namespace ted
} // namespace kiv

/*
 * Binds the controls of one wave-parameter set through a single static table of rows, grouped as
 * common, start block and loop block. The two Type boxes are not rows of that table: their indexes
 * form the context {start, loop}, from which the start rows take Unit0 and the loop rows Unit1.
 * setupParts binds the whole table, and after that a change of a Type box rebinds just its own
 * group. Copying and pasting a block read the same indexes, so they act on the block chosen at
 * that moment.
 */
#include "ted/gui/wave/waveparameditorwidget.h"

#include "ted/gui/framework/simplefader.h"

#include "ui_waveparameditorwidget.h"

namespace kiv {
namespace ted {
namespace gui {

namespace {

// The counts double as offsets into the table: the start rows begin at index 6, the loop rows at 6
// + 7 = 13, and the table holds 24 rows. A row added to a group needs its count raised here.
constexpr int kCommonRows = 6;
constexpr int kStartRows = 7;
constexpr int kLoopRows = 11;

// The table is built on the first call and lives until the program ends, so pointers into it stay
// valid for the callers.
const BindingRow *allRows() {
  // The packed key centre on a coarse and a fine fader; each 32-bit header
  // on a fader of its upper 24 bits (up to FFFFFF) and one of its low byte.
  static const auto pitch = conv::coarseFineShift(9);
  // With the split at 8 bits, a header of 0x12345678 stands as 0x123456 on the fader bound with
  // first and as 0x78 on the one bound with second. Both rows name the same parameter and id, so
  // the two faders show parts of one value.
  static const auto startHeader = conv::highLowBits(8);
  static const auto loopHeader = conv::highLowBits(8);
  static const BindingRow rows[] = {
      // common: no blocks
      {"samplingRateWidget", "WAVEPARAM_SAMPLING_RATE", 0, {}},
      {"waveFormatWidget", "WAVEPARAM_WAVE_FORMAT", 4, {}},
      {"normalizationWidget", "WAVEPARAM_NORMALIZATION_VALUE", 5, {}},
      {"coarseWidget", "WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT", 1, {}, 0, pitch.first,
       ControlRange(0, 127, 64, 64)},
      {"fineWidget", "WAVEPARAM_PITCH_KEYCENT_PITCH_KEY_CENT", 1, {}, 0, pitch.second,
       ControlRange(0, 1023, 512, 512)},
      {"originalKeyWidget", "WAVEPARAM_ORIGINAL_KEY", 6, {}},
      // the start block
      {"startAddressWidget", "WAVEPARAM_START_POINTS_POINT", 7, {Unit0}},
      {"startInitBaseAmpWidget", "WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_BASE_AMP", 9, {Unit0}},
      {"startInitHeaderDecWidget", "WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_HEADER", 12,
       {Unit0}, 0, startHeader.second, ControlRange(0, 0xFF)},
      {"startInitHeaderWidget", "WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_HEADER", 12, {Unit0},
       0, startHeader.first, ControlRange(0, 0xFFFFFF)},
      {"startInitNextAmpWidget", "WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_NEXT_AMP", 10, {Unit0}},
      {"startInitNexttoNextAmpWidget",
       "WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_NEXT_TO_NEXT_AMP", 11, {Unit0}},
      {"startInitPreAmpWidget", "WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_PRE_AMP", 8, {Unit0}},
      // the loop block
      {"loopTuneCoarseFineWidget", "WAVEPARAM_LOOP_TUNE_LEVEL", 2, {Unit1}},
      {"loopTuneRateWidget", "WAVEPARAM_LOOP_TUNE_RATE", 3, {Unit1}},
      {"loopTopWidget", "WAVEPARAM_LOOP_POINTS_TOP", 13, {Unit1}},
      {"loopPointWidget", "WAVEPARAM_LOOP_POINTS_POINT", 14, {Unit1}},
      {"loopEndWidget", "WAVEPARAM_LOOP_POINTS_END", 15, {Unit1}},
      {"loopInitBaseAmpWidget", "WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_BASE_AMP", 17, {Unit1}},
      {"loopInitHeaderDecWidget", "WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_HEADER", 20, {Unit1},
       0, loopHeader.second, ControlRange(0, 0xFF)},
      {"loopInitHeaderWidget", "WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_HEADER", 20, {Unit1}, 0,
       loopHeader.first, ControlRange(0, 0xFFFFFF)},
      {"loopInitNextAmpWidget", "WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_NEXT_AMP", 18, {Unit1}},
      {"loopInitNexttoNextAmpWidget", "WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_NEXT_TO_NEXT_AMP",
       19, {Unit1}},
      {"loopInitPreAmpWidget", "WAVEPARAM_LOOP_POINTS_WAVE_DATA_INIT_VALUE_PRE_AMP", 16, {Unit1}},
  };
  // This compares the sum alone: a row moved to another group still compiles with the old counts,
  // but shifts where startRows and loopRows begin or end. Keep each group contiguous and the
  // groups in this order.
  static_assert(sizeof(rows) / sizeof(rows[0]) == kCommonRows + kStartRows + kLoopRows,
                "row groups");
  return rows;
}

// The faders shown in hexadecimal.
const char *const kHexFaders[] = {
    "startAddressWidget",     "loopTopWidget",          "loopPointWidget",
    "loopEndWidget",          "startInitPreAmpWidget",  "startInitBaseAmpWidget",
    "startInitNextAmpWidget", "startInitNexttoNextAmpWidget", "startInitHeaderWidget",
    "startInitHeaderDecWidget", "loopInitPreAmpWidget", "loopInitBaseAmpWidget",
    "loopInitNextAmpWidget",  "loopInitNexttoNextAmpWidget", "loopInitHeaderWidget",
    "loopInitHeaderDecWidget"};

} // namespace

// count may be null when the caller wants the pointer alone.
const BindingRow *WaveParamEditorWidget::bindingRows(int *count) {
  if (count)
    *count = kCommonRows + kStartRows + kLoopRows;
  return allRows();
}

const BindingRow *WaveParamEditorWidget::startRows(int *count) {
  if (count)
    *count = kStartRows;
  return allRows() + kCommonRows;
}

const BindingRow *WaveParamEditorWidget::loopRows(int *count) {
  if (count)
    *count = kLoopRows;
  return allRows() + kCommonRows + kStartRows;
}

WaveParamEditorWidget::WaveParamEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::WaveParamEditorWidget) {
  ui->setupUi(this);
  // The boxes are filled before their signals are connected, so the index change that filling
  // causes does not call the rebinding slots before setupParts has bound the rows.
  ui->startTypeWidget->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                 QStringLiteral("3")});
  ui->loopTypeWidget->addItems({QStringLiteral("0"), QStringLiteral("1")});
  connect(ui->startTypeWidget, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &WaveParamEditorWidget::changeStartBlock);
  connect(ui->loopTypeWidget, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &WaveParamEditorWidget::changeLoopBlock);
}

WaveParamEditorWidget::~WaveParamEditorWidget() { delete ui; }

// An empty box has index -1, which counts as block 0 here; cast to quint16 it would become block
// 65535.
int WaveParamEditorWidget::startBlock() const { return qMax(0, ui->startTypeWidget->currentIndex()); }

int WaveParamEditorWidget::loopBlock() const { return qMax(0, ui->loopTypeWidget->currentIndex()); }

// The order matters: the start block must come first for Unit0 and the loop block second for
// Unit1.
BindContext WaveParamEditorWidget::blockContext() const {
  return BindContext{{quint16(startBlock()), quint16(loopBlock())}};
}

void WaveParamEditorWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  bindRows(this, rows, count, blockContext());
  for (const char *name : kHexFaders)
    if (auto *fader = findChild<SimpleFader *>(QLatin1String(name))) {
      fader->setDisplayBase(1);
      fader->update();
    }
  // Shown once more so the hexadecimal faders show their values in their
  // new base.
  changeStartBlock(startBlock());
  changeLoopBlock(loopBlock());

  // The common pattern is anchored, so it takes texts that begin with the bar, with no block
  // number before it. The start and loop patterns are not anchored, and the loop one stops at
  // LOOP_ to cover both the LOOP_TUNE and the LOOP_POINTS items.
  addCopyPasteActions(this, QStringLiteral("All WaveParam"), QStringLiteral(".+"));
  addCopyPasteActions(ui->commonGroupBox, QStringLiteral("Common Group"),
                      QStringLiteral("^\\|[A-Z]"));
  addCopyPasteActions(ui->startGroupBox, QStringLiteral("All Start Block"),
                      QStringLiteral("\\|WAVEPARAM_START_POINTS_"));
  addCopyPasteActions(ui->loopGroupBox, QStringLiteral("All Loop Block"),
                      QStringLiteral("\\|WAVEPARAM_LOOP_"));
  // SLOT() turns the name into text, so renaming one of these four slots without changing it here
  // is not caught by the compiler.
  sharedAction(QStringLiteral("Copy Current Start Block"), SLOT(copyCurrentStartBlock()),
               ui->startGroupBox);
  sharedAction(QStringLiteral("Paste Current Start Block"), SLOT(pasteCurrentStartBlock()),
               ui->startGroupBox);
  sharedAction(QStringLiteral("Copy Current Loop Block"), SLOT(copyCurrentLoopBlock()),
               ui->loopGroupBox);
  sharedAction(QStringLiteral("Paste Current Loop Block"), SLOT(pasteCurrentLoopBlock()),
               ui->loopGroupBox);
}

// A new block re-targets the block's controls under the container's lock:
// they show the chosen block, and nothing is written or recorded.
void WaveParamEditorWidget::changeStartBlock(int index) {
  if (index < 0)
    return; // the Type box was emptied: keep the block shown
  int count = 0;
  const BindingRow *rows = startRows(&count);
  // The new index comes from the signal's argument and the loop block from its own box, though the
  // start rows use Unit0 alone.
  rebindRows(this, rows, count, BindContext{{quint16(index), quint16(loopBlock())}});
}

void WaveParamEditorWidget::changeLoopBlock(int index) {
  if (index < 0)
    return;
  int count = 0;
  const BindingRow *rows = loopRows(&count);
  rebindRows(this, rows, count, BindContext{{quint16(startBlock()), quint16(index)}});
}

void WaveParamEditorWidget::copyCurrentStartBlock() {
  copyKeyedItems(BlockNumber{quint16(startBlock())}, QStringLiteral("WAVEPARAM_START_"),
                 QStringLiteral("Start"));
}

void WaveParamEditorWidget::pasteCurrentStartBlock() {
  {
    // The inner braces end the undo step before reload() runs, so the step spans the paste and
    // nothing of the refresh.
    PasteUndoStep step(this);
    // The target is the block chosen now, which may differ from the one copied. The word "Start"
    // is the same one the copy passes, as "Loop" is for the loop pair.
    pasteKeyedItems(BlockNumber{quint16(startBlock())}, QStringLiteral("Start"));
  }
  reload();
}

void WaveParamEditorWidget::copyCurrentLoopBlock() {
  copyKeyedItems(BlockNumber{quint16(loopBlock())}, QStringLiteral("WAVEPARAM_LOOP_"),
                 QStringLiteral("Loop"));
}

void WaveParamEditorWidget::pasteCurrentLoopBlock() {
  {
    PasteUndoStep step(this);
    pasteKeyedItems(BlockNumber{quint16(loopBlock())}, QStringLiteral("Loop"));
  }
  reload();
}

// Goes by the text shown in the format box, compared exactly and with case, so these two names
// must match the box's entries. An empty box gives false.
bool WaveParamEditorWidget::isPcmWaveFormat() const {
  static const QStringList pcm{QStringLiteral("PCM"), QStringLiteral("PCM Reverse")};
  return pcm.contains(ui->waveFormatWidget->currentText());
}

} // namespace gui
} // namespace ted
} // namespace kiv

/*
 * Binds the controls of four units to four of the sixteen wave splits; a page change moves the
 * units to other block numbers. When the container reports a changed low or high key,
 * updateKeySplit() queues one normalising pass. The pass reads the sixteen high keys, puts them in
 * order, writes low and high keys back, then refreshes the units and the keyboard view. A
 * process-wide mutex marks a running pass, so the signals of its own writes queue no other.
 */
#include "ted/gui/split/wavespliteditorwidget.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/split/keysplitview.h"

#include "ui_wavespliteditorwidget.h"
#include "ui_wavesplitunitwidget.h"

#include <QHBoxLayout>
#include <QMutex>
#include <QTimer>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;
using kiv::ted::data::PsDataContainer;

namespace {

// reloadKeyRange() picks the key-high row by its position, UnitRows[4], so inserting a row above
// it or reordering the table must change that index too.
const BindingRow UnitRows[] = {
    {"waveNumber", "SPLIT_WAVE_SPLITS_WAVE_NUMBER", 31, {Unit0}},
    {"freqOffset", "SPLIT_WAVE_SPLITS_GAIN_OFFSET", 32, {Unit0}, 0, {}, ControlRange(0, 255, 128, 128)},
    {"cutoff", "SPLIT_WAVE_SPLITS_CUTOFF_OFFSET", 33, {Unit0}, 0, {}, ControlRange(0, 127, 64, 64)},
    {"tvaOffset", "SPLIT_WAVE_SPLITS_AMP_OFFSET", 34, {Unit0}, 0, {}, ControlRange(0, 255, 128, 128)},
    {"keyRangeHigh", "SPLIT_WAVE_SPLITS_KEY_HIGH", 30, {Unit0}},
    {"waveStartType", "SPLIT_WAVE_SPLITS_WAVE_START_TYPE", 38, {Unit0}},
    {"waveLoopType", "SPLIT_WAVE_SPLITS_WAVE_LOOP_TYPE", 39, {Unit0}},
    {"kffEnvType", "SPLIT_WAVE_SPLITS_KFF_ENV_NUMBER", 35, {Unit0}},
    {"tvfEnvType", "SPLIT_WAVE_SPLITS_TVF_ENV_NUMBER", 36, {Unit0}},
    {"tvaEnvType", "SPLIT_WAVE_SPLITS_TVA_ENV_NUMBER", 37, {Unit0}},
};

// The mutex is not recursive: tryLock() also fails on the thread that already holds it, which is
// how a pass's own writes are recognised.
QMutex &normalizeMutex() {
  static QMutex mutex;
  return mutex;
}

} // namespace

// ----------------------------------------------------------------- unit

WaveSplitUnitWidget::WaveSplitUnitWidget(int index, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::WaveSplitUnitWidget), m_splitNumber(index) {
  ui->setupUi(this);
}

WaveSplitUnitWidget::~WaveSplitUnitWidget() { delete ui; }

const BindingRow *WaveSplitUnitWidget::rows(int *count) {
  *count = int(sizeof UnitRows / sizeof UnitRows[0]);
  return UnitRows;
}

void WaveSplitUnitWidget::setupParts() {
  bindRows(this, UnitRows, BindContext{{quint16(m_splitNumber)}});
  ui->waveNumber->targetCategory = PS::WAVEPARAM;
  ui->waveNumber->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int, QString)));
  const QString name = QStringLiteral("WaveSplit %1").arg(m_splitNumber + 1);
  // Both slots read m_splitNumber when triggered, so after a page change they work on the split
  // the unit then shows.
  sharedAction(QStringLiteral("Copy %1 (except KeyRange)").arg(name), SLOT(copyWaveSplitBlock()), this);
  sharedAction(QStringLiteral("Paste %1 (except KeyRange)").arg(name), SLOT(pasteWaveSplitBlock()), this);
}

void WaveSplitUnitWidget::setSplitNumber(int n) {
  ui->rootGroupBox->setTitle(QStringLiteral("Split %1").arg(n + 1));
  m_splitNumber = n;
  rebindRows(this, UnitRows, BindContext{{quint16(n)}});
  ui->keyRangeHigh->setEnabled(n != WaveSplitCount - 1);
}

void WaveSplitUnitWidget::reloadKeyRange() {
  if (auto *part = rowControl(this, UnitRows[4]))
    reloadPart(part);
}

void WaveSplitUnitWidget::copyWaveSplitBlock() {
  // The lookahead (?!KEY_) leaves out items such as SPLIT_WAVE_SPLITS_KEY_HIGH, so a later paste
  // has no key range to write over the target's own.
  copyKeyedItems(BlockNumber{quint16(m_splitNumber)}, QStringLiteral("SPLIT_WAVE_SPLITS_(?!KEY_)"),
                 QStringLiteral("WaveSplitBlock"));
}

void WaveSplitUnitWidget::pasteWaveSplitBlock() {
  {
    PasteUndoStep step(this);
    pasteKeyedItems(BlockNumber{quint16(m_splitNumber)}, QStringLiteral("WaveSplitBlock"));
  }
  EditorWidgetBase::reloadFromPsData();
}

// --------------------------------------------------------------- editor

WaveSplitEditorWidget::WaveSplitEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::WaveSplitEditorWidget) {
  ui->setupUi(this);
  setWindowTitle(QStringLiteral("WaveSplitEditor"));
}

WaveSplitEditorWidget::~WaveSplitEditorWidget() { delete ui; }

KeySplitView *WaveSplitEditorWidget::keySplitView() const { return ui->keySplitView; }

void WaveSplitEditorWidget::setupParts() {
  kiv::ted::data::PsItemStringTable::registerPsList(PS::SPLIT, "SPLIT_WAVE_SPLITS_WAVE_NUMBER",
                                                    PS::WAVEPARAM);
  if (PsDataContainer *c = psDataContainer())
    connect(c, QOverload<PS::Category, uint, BlockNumber, uint>::of(&PsDataContainer::changed), this,
            &WaveSplitEditorWidget::updateKeySplit);
  connect(ui->blockSelectComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &WaveSplitEditorWidget::changeSplitNumbers);
  auto *layout = new QHBoxLayout;
  m_units.clear();
  for (int i = 0; i < 4; ++i) {
    auto *unit = new WaveSplitUnitWidget(i, this);
    addChildEditor(unit);
    layout->addWidget(unit);
    m_units.append(unit);
  }
  ui->unitFrame->setLayout(layout);
  if (PsDataContainer *c = psDataContainer())
    ui->psNameLabel->setText(c->name);
  // The signal reports only later page changes, so the first page is applied by hand; this also
  // sets the titles and the key-high fader's enabled state.
  changeSplitNumbers(ui->blockSelectComboBox->currentIndex());
}

void WaveSplitEditorWidget::reloadFromPsData() {
  // Reloading can therefore also write: ranges that overlap or run backwards are put in order in
  // the container, not just on screen.
  EditorWidgetBase::reloadFromPsData();
  normalizeKeySplits();
}

void WaveSplitEditorWidget::updateKeySplit(PS::Category, uint id, BlockNumber, uint) {
  if (id != WaveSplitKeyLow && id != WaveSplitKeyHigh)
    return;
  // The writes of a running pass start no other pass.
  QMutex &mutex = normalizeMutex();
  if (!mutex.tryLock())
    return;
  mutex.unlock();
  // One pass once the change at hand is complete: a paste writes many key
  // ranges one after the other, and a pass over a half-written arrangement
  // would raise high keys that are about to be written lower.  The pass is
  // part of the user's action (its undo step).  An undo or redo gives back
  // key ranges a pass already left in order: no pass.
  if (m_passPending || UndoBuffer::isApplyingItem())
    return;
  m_passPending = true;
  const auto pass = [this] {
    m_passPending = false;
    normalizeKeySplits();
  };
  // When runAtStepEnd() declines, the pass runs from the event loop. With this as the context
  // object, Qt drops the call if the editor is gone by then.
  if (!runAtStepEnd(pass))
    QTimer::singleShot(0, this, pass);
}

void WaveSplitEditorWidget::changeSplitNumbers(int page) {
  // Page 2, for example, gives the units splits 8 to 11.
  for (int i = 0; i < m_units.size(); ++i)
    m_units.at(i)->setSplitNumber(4 * page + i);
}

void WaveSplitEditorWidget::normalizeKeySplits() {
  QMutex &mutex = normalizeMutex();
  if (!mutex.tryLock())
    return;
  PsDataContainer *c = psDataContainer();
  // The lock is released by hand on this path as well; left held, it would make each later pass
  // return at once.
  if (!c) {
    mutex.unlock();
    return;
  }
  const int top = 127; // the key items' maximum
  QList<int> high;
  for (int j = 0; j < WaveSplitCount; ++j)
    high.append(int(c->uintValue(WaveSplitKeyHigh, BlockNumber{quint16(j)}, 0)));
  // Runs upwards because each raised key is the measure for the next: 10, 10, 5 becomes 10, 11,
  // 12. Values may pass 127 here and are cut to it when written.
  for (int i = 0; i + 1 < WaveSplitCount; ++i)
    if (high[i + 1] <= high[i])
      high[i + 1] = high[i] + 1;
  high[WaveSplitCount - 1] = top;
  for (int j = 0; j < WaveSplitCount; ++j) {
    // High keys 40 and 60 for the first two splits make the second cover 41 to 60. Once a split
    // reaches 127, the low key after it is held at 127 too.
    const int low = j == 0 ? 0 : qMin(top, high[j - 1] + 1);
    c->setIntValue(low, WaveSplitKeyLow, BlockNumber{quint16(j)}, 0, true);
    c->setIntValue(qMin(top, high[j]), WaveSplitKeyHigh, BlockNumber{quint16(j)}, 0, true);
  }
  for (WaveSplitUnitWidget *unit : m_units)
    unit->reloadKeyRange();
  ui->keySplitView->upperKeys = high;
  ui->keySplitView->repaint();
  mutex.unlock();
}

} // namespace gui
} // namespace ted
} // namespace kiv

/*
 * Builds the nested editors of a PIANO set: in setupParts() the screen creates two layer units,
 * and each of those creates four split units. The row tables tie form controls to data items, and
 * each unit supplies its own block numbers when it binds them. In a layer unit the fader and the
 * key list show the same selected key, and both lead to selectKey(), which passes the key on to
 * the split units. Copy and paste move the four splits of a key under shared entry names, and the
 * source label's hidden state records whether this layer unit has copied yet.
 */
#include "ted/gui/piano/pianoeditorwidget.h"
#include "ted/gui/tone/lfowaveselectwidget.h"

#include "ted/data/container/devutilities.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/grabbablescrollarea.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui_pianoeditorwidget.h"
#include "ui_pianolayerwidget.h"
#include "ui_pianosplitwidget.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;
using kiv::ted::data::PsItemStringTable;

namespace {

// Unit0, Unit1 and Unit2 stand for the layer, key and split of the bind context, in that order.
// For layer 1, key 60, split 2 the blocks are {1, 60, 2}.
const BindingRow SplitRows[] = {
    {"splitNumber", "PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_NUMBER", 9, {Unit0, Unit1, Unit2}},
    {"damperDisable", "PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_DAMPER_DISABLE", 8, {Unit0, Unit1, Unit2}},
    {"velocityRangeTop", "PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_RANGE_TOP", 7, {Unit0, Unit1, Unit2}},
    {"splitLevel", "PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_LEVEL", 10, {Unit0, Unit1, Unit2}},
};

const BindingRow LayerRows[] = {
    {"layerEnable", "PIANO_PIANO_LAYER_ENABLE", 0, {Unit0}},
    {"tuneTable", "PIANO_PIANO_LAYER_TUNE_TBL", 1, {Unit0}},
    {"semitone", "PIANO_PIANO_LAYER_PITCH_KEYCENT_PITCH_KEY", 2, {Unit0}},
    {"cent", "PIANO_PIANO_LAYER_PITCH_KEYCENT_PITCH_CENT", 3, {Unit0}},
    {"layerVolume", "PIANO_PIANO_LAYER_VOLUME", 4, {Unit0}},
    {"pan", "PIANO_PIANO_LAYER_PAN", 5, {Unit0}},
    {"panKeyScaling", "PIANO_PIANO_LAYER_PAN_KEYSCALING_TBL", 6, {Unit0}},
};

// These items belong to the whole set, so they have no blocks. The second LFO has one rate, bound
// to lfoAmpRate, while delay, rise and depths exist separately for filter and amplitude. Ids 11
// and 18 are left out because setupParts() gives them to the wave selectors.
const BindingRow ScreenRows[] = {
    {"lfoVibRate", "PIANO_LFO_VIB_RATE", 12, {}},
    {"lfoVibAutoDelay", "PIANO_LFO_VIB_AUTO_DELAY", 13, {}},
    {"lfoVibAutoRise", "PIANO_LFO_VIB_AUTO_RISE", 14, {}},
    {"lfoVibAutoDepth", "PIANO_LFO_VIB_AUTO_DEPTH", 15, {}},
    {"lfoVibModDepth", "PIANO_LFO_VIB_MOD_DEPTH", 16, {}},
    {"lfoVibAfterDepth", "PIANO_LFO_VIB_AFTER_DEPTH", 17, {}},
    {"lfoAmpRate", "PIANO_LFO_LFO_RATE", 19, {}},
    {"lfoFilterAutoDelay", "PIANO_LFO_LFO_FIL_AUTO_DELAY", 20, {}},
    {"lfoFilterAutoRise", "PIANO_LFO_LFO_FIL_AUTO_RISE", 21, {}},
    {"lfoFilterAutoDepth", "PIANO_LFO_LFO_FIL_AUTO_DEPTH", 22, {}},
    {"lfoFilterModDepth", "PIANO_LFO_LFO_FIL_MOD_DEPTH", 23, {}},
    {"lfoFilterAfterDepth", "PIANO_LFO_LFO_FIL_AFTER_DEPTH", 24, {}},
    {"lfoAmpAutoDelay", "PIANO_LFO_LFO_AMP_AUTO_DELAY", 25, {}},
    {"lfoAmpAutoRise", "PIANO_LFO_LFO_AMP_AUTO_RISE", 26, {}},
    {"lfoAmpAutoDepth", "PIANO_LFO_LFO_AMP_AUTO_DEPTH", 27, {}},
    {"lfoAmpModDepth", "PIANO_LFO_LFO_AMP_MOD_DEPTH", 28, {}},
    {"lfoAmpAfterDepth", "PIANO_LFO_LFO_AMP_AFTER_DEPTH", 29, {}},
};

// Copy and paste must both build the name here, so that split 2 is stored as "Split2" and comes
// back as split 2.
QString copyEntry(int split) { return QStringLiteral("Split%1").arg(split); }

} // namespace

// ----------------------------------------------------------- split unit

PianoSplitWidget::PianoSplitWidget(int layer, int key, int split, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PianoSplitWidget), m_layer(layer), m_split(split),
      m_key(key), m_currentKey(key) {
  ui->setupUi(this);
  // The form titles every unit "Split 0"; each shows its own number.
  ui->groupBox->setTitle(QStringLiteral("Split %1").arg(split));
}

// Defined here because the header only forward-declares the form class, and delete needs the
// complete type.
PianoSplitWidget::~PianoSplitWidget() { delete ui; }

// The count is written without a check, so the pointer must not be null.
const BindingRow *PianoSplitWidget::rows(int *count) {
  *count = int(sizeof SplitRows / sizeof SplitRows[0]);
  return SplitRows;
}

void PianoSplitWidget::setupParts() {
  // A unit without a container takes its parent editor's before the rows are bound.
  if (auto *parent = qobject_cast<EditorWidgetBase *>(parentEditorWidget()))
    if (!psDataContainer())
      setPsDataContainer(parent->psDataContainer());
  bindRows(this, SplitRows,
           BindContext{{quint16(m_layer), quint16(m_key), quint16(m_split)}});
}

// Layer and split stay fixed for the unit's lifetime; only the middle block number changes.
void PianoSplitWidget::setKey(int key) {
  m_currentKey = key;
  rebindRows(this, SplitRows, BindContext{{quint16(m_layer), quint16(key), quint16(m_split)}});
}

// ----------------------------------------------------------- layer unit

PianoLayerWidget::PianoLayerWidget(int layer, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PianoLayerWidget), m_layer(layer) {
  ui->setupUi(this); // connects the copy and paste buttons by name
  m_layerBox = ui->layerGroupBox;
  m_splitPanel = ui->splitPanel;
  m_keyFader = ui->keySelectFader;
  m_keyCombo = ui->keySelectComboBox;
  m_regionLow = ui->regionLowKeySelectComboBox;
  m_regionHigh = ui->regionHighKeySelectComboBox;
  m_preSource = ui->cpPreResourceLabel;
  m_source = ui->cpResourceLabel;
  m_preDest = ui->cpPreDestLabel;
  m_dest = ui->cpDestLabel;
  m_error = ui->errMsgLabel;
  m_layerBox->setTitle(QStringLiteral("Layer %1").arg(layer));

  connect(ui->layerEnable, &QCheckBox::stateChanged, this, &PianoLayerWidget::syncGroupBoxEnabled);
  connect(m_keyCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &PianoLayerWidget::setCurrentKeySelectComboBox);
  connect(m_keyFader, SIGNAL(valueChanged(QString)), this, SLOT(setCurrentKeySelectFader(QString)));
  connect(m_regionHigh, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &PianoLayerWidget::setCopyRegionHighKey);
  connect(m_regionLow, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &PianoLayerWidget::setCopyRegionLowKey);
  syncGroupBoxEnabled(ui->layerEnable->checkState());
  // Filling the empty key list selects key 0 through the connection above.
  const QStringList names = kiv::ted::data::midiNoteNames();
  // The range must be set before the lists are filled, because the selection that filling causes
  // writes the fader.
  m_keyFader->setRange(0, quint64(names.size() - 1));
  for (QComboBox *combo : {m_keyCombo, m_regionHigh, m_regionLow})
    combo->addItems(names);
}

PianoLayerWidget::~PianoLayerWidget() { delete ui; }

const BindingRow *PianoLayerWidget::rows(int *count) {
  *count = int(sizeof LayerRows / sizeof LayerRows[0]);
  return LayerRows;
}

void PianoLayerWidget::reloadSpecialListItems() {
  PsItemStringTable::registerTableList(PS::PIANO, "PIANO_PIANO_LAYER_PAN_KEYSCALING_TBL");
  PsItemStringTable::registerStretchTuneList(PS::PIANO, "PIANO_PIANO_LAYER_TUNE_TBL");
}

// The split units start on m_currentKey, so a key selected before set-up is kept.
void PianoLayerWidget::setupParts() {
  if (auto *parent = parentEditorWidget())
    if (!psDataContainer())
      setPsDataContainer(parent->psDataContainer());
  bindRows(this, LayerRows, BindContext{{quint16(m_layer)}});
  auto *layout = new QHBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  m_splits.clear();
  for (int s = 0; s < 4; ++s) {
    auto *unit = new PianoSplitWidget(m_layer, m_currentKey, s, this);
    addChildEditor(unit);
    layout->addWidget(unit);
    m_splits.append(unit);
  }
  m_splitPanel->setLayout(layout);
  // Hiding the source label also resets the "nothing copied yet" state that both paste slots test.
  for (QLabel *l : {m_preDest, m_dest, m_preSource, m_source, m_error})
    l->hide();
}

// A partially checked state leaves the box as it is.
void PianoLayerWidget::syncGroupBoxEnabled(int state) {
  if (state == Qt::Unchecked)
    m_layerBox->setEnabled(false);
  else if (state == Qt::Checked)
    m_layerBox->setEnabled(true);
}

// Text that is not a number gives key 0, and "200" is limited to 127. If the key differs from the
// list's, setCurrentIndex() runs the list's handler, which sets the fader and selects the key. The
// chain ends there, since the list reports no change when set to the same index again.
void PianoLayerWidget::setCurrentKeySelectFader(const QString &text) {
  const int key = qBound(0, text.toInt(), 127);
  m_keyCombo->setCurrentIndex(key);
  selectKey(key);
}

// An index of -1, meaning no entry is selected, counts as key 0.
void PianoLayerWidget::setCurrentKeySelectComboBox(int index) {
  m_keyFader->setValue(quint64(qMax(0, index)));
  selectKey(qMax(0, index));
}

void PianoLayerWidget::selectKey(int key) {
  m_currentKey = key;
  for (PianoSplitWidget *unit : m_splits)
    unit->setKey(key);
}

// Keeps the region's ends in order. With low at 60, moving high to 48 sets it back to 60; the
// handler then runs again, finds 60 not above 60 and stops.
void PianoLayerWidget::setCopyRegionHighKey(int high) {
  if (m_regionLow->currentIndex() > high)
    m_regionHigh->setCurrentIndex(m_regionLow->currentIndex());
}

// The mirror case: with high at 60, moving low to 72 sets it back to 60.
void PianoLayerWidget::setCopyRegionLowKey(int low) {
  if (m_regionHigh->currentIndex() < low)
    m_regionLow->setCurrentIndex(m_regionHigh->currentIndex());
}

void PianoLayerWidget::on_copyButton_clicked() {
  m_preSource->show();
  m_source->show();
  m_error->hide();
  m_source->setText(m_keyCombo->currentText());
  const int key = m_keyCombo->currentIndex();
  for (int s = 0; s < 4; ++s)
    copyKeyedItems(BlockNumber{quint16(m_layer), quint16(key), quint16(s)},
                   QStringLiteral("PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_"), copyEntry(s));
}

// Opens no undo step and reloads no controls; the calling slots do both around it.
void PianoLayerWidget::pasteSplits(int key) {
  m_preDest->show();
  m_dest->show();
  for (int s = 0; s < 4; ++s)
    pasteKeyedItems(BlockNumber{quint16(m_layer), quint16(key), quint16(s)}, copyEntry(s));
}

void PianoLayerWidget::on_pasteButton_clicked() {
  // isHidden() reports the label's own hide state, so the test does not depend on whether the
  // screen is currently visible.
  if (m_source->isHidden()) {
    m_error->show();
    return;
  }
  m_dest->setText(m_keyCombo->currentText());
  {
    // The inner block ends the undo step before the controls are reloaded.
    PasteUndoStep step(this);
    pasteSplits(m_keyCombo->currentIndex());
  }
  EditorWidgetBase::reloadFromPsData();
}

void PianoLayerWidget::on_pasteRegionButton_clicked() {
  if (m_source->isHidden()) {
    m_error->show();
    return;
  }
  const int low = m_regionLow->currentIndex(), high = m_regionHigh->currentIndex();
  m_dest->setText(m_regionLow->currentText() + QStringLiteral(" - ") + m_regionHigh->currentText());
  {
    PasteUndoStep step(this); // the whole region is one step
    // Both ends are included: low 60 and high 62 paste keys 60, 61 and 62, twelve splits in all.
    // Equal ends paste one key.
    for (int key = low; key <= high; ++key)
      pasteSplits(key);
  }
  EditorWidgetBase::reloadFromPsData();
}

// --------------------------------------------------------------- screen

PianoEditorWidget::PianoEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PianoEditorWidget) {
  ui->setupUi(this);
}

PianoEditorWidget::~PianoEditorWidget() { delete ui; }

const BindingRow *PianoEditorWidget::rows(int *count) {
  *count = int(sizeof ScreenRows / sizeof ScreenRows[0]);
  return ScreenRows;
}

void PianoEditorWidget::reloadSpecialListItems() {
  PsItemStringTable::registerLfoWaveList(PS::PIANO, "PIANO_LFO_VIB_WAVE");
  PsItemStringTable::registerLfoWaveList(PS::PIANO, "PIANO_LFO_LFO_WAVE");
  PsItemStringTable::registerTableList(PS::PIANO, "PIANO_PIANO_LAYER_TUNE_TBL");
  PsItemStringTable::registerTableList(PS::PIANO, "PIANO_PIANO_LAYER_PAN_KEYSCALING_TBL");
  // The split number's list is registered against the SPLIT category, not against a fixed table.
  PsItemStringTable::registerPsList(PS::PIANO, "PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_NUMBER",
                                    PS::SPLIT);
}

void PianoEditorWidget::setupParts() {
  bindRows(this, ScreenRows);
  auto *layout = new QVBoxLayout;
  m_layers.clear();
  for (int layer = 0; layer < 2; ++layer) {
    auto *unit = new PianoLayerWidget(layer, ui->layerPanel);
    addChildEditor(unit);
    layout->addWidget(unit);
    m_layers.append(unit);
  }
  ui->layerPanel->setLayout(layout);
  // The vibrato and amp LFO wave selectors in their places of the form.
  placeLfoWaveSelector(this, ui->lfoVibWave, 11);
  placeLfoWaveSelector(this, ui->lfoAmpWave, 18);
  // Comes last, when the layer units and wave selectors are already in the form.
  ui->scrollArea->refreshContents();
}

} // namespace gui
} // namespace ted
} // namespace kiv

#include "ted/gui/piano/pianoeditorwidget.h"
#include "ted/gui/tone/lfowaveselectwidget.h"

#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/dsp/formbuilding.h"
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

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;
using kiv::ted::data::PsItemStringTable;

using formbuild::named;

namespace {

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

QComboBox *keyCombo(QWidget *parent, const char *name) {
  auto *combo = named<QComboBox>(parent, name);
  for (int k = 0; k < 128; ++k)
    combo->addItem(pianoKeyName(k));
  return combo;
}

QString copyEntry(int split) { return QStringLiteral("Split%1").arg(split); }

} // namespace

QString pianoKeyName(int key) {
  static const char *const names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  if (key < 0 || key > 127)
    return QString();
  return QStringLiteral("%1%2").arg(QLatin1String(names[key % 12]), -2).arg(key / 12 - 1, 2);
}

// ----------------------------------------------------------- split unit

PianoSplitWidget::PianoSplitWidget(int layer, int key, int split, QWidget *parent)
    : EditorWidgetBase(parent), m_layer(layer), m_split(split), m_key(key), m_currentKey(key) {
  auto *outer = new QHBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *box = new QGroupBox(QStringLiteral("Split %1").arg(split), this);
  outer->addWidget(box);
  auto *grid = new QGridLayout(box);
  grid->addWidget(named<LookupComboBox>(box, "splitNumber"), 0, 0, 1, 3);
  auto *damper = named<EditorPartsCheckBox>(box, "damperDisable");
  damper->setText(QStringLiteral("Damper Disable"));
  grid->addWidget(damper, 1, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Velocity\nRange Top"), box), 2, 0);
  grid->addWidget(new QLabel(QStringLiteral("Split Level"), box), 2, 2);
  grid->addWidget(named<SimpleFader>(box, "velocityRangeTop"), 3, 0, 1, 2);
  grid->addWidget(named<SimpleFader>(box, "splitLevel"), 3, 2);
}

PianoSplitWidget::~PianoSplitWidget() = default;

const BindingRow *PianoSplitWidget::rows(int *count) {
  *count = int(sizeof SplitRows / sizeof SplitRows[0]);
  return SplitRows;
}

void PianoSplitWidget::setupParts() {
  if (auto *parent = qobject_cast<EditorWidgetBase *>(parentEditorWidget()))
    if (!psDataContainer())
      setPsDataContainer(parent->psDataContainer());
  bindRows(this, SplitRows,
           BindContext{{quint16(m_layer), quint16(m_key), quint16(m_split)}});
}

void PianoSplitWidget::setKey(int key) {
  m_currentKey = key;
  rebindRows(this, SplitRows, BindContext{{quint16(m_layer), quint16(key), quint16(m_split)}});
}

// ----------------------------------------------------------- layer unit

PianoLayerWidget::PianoLayerWidget(int layer, QWidget *parent)
    : EditorWidgetBase(parent), m_layer(layer) {
  auto *outer = new QGridLayout(this);
  auto *enable = named<EditorPartsCheckBox>(this, "layerEnable");
  enable->setText(QStringLiteral("Layer Enable"));
  outer->addWidget(enable, 0, 0);
  m_layerBox = named<QGroupBox>(this, "layerGroupBox");
  m_layerBox->setTitle(QStringLiteral("Layer %1").arg(layer));
  outer->addWidget(m_layerBox, 1, 0);
  auto *boxLayout = new QVBoxLayout(m_layerBox);

  auto *params = new QGridLayout;
  auto *heading = new QLabel(QStringLiteral("-----Pitch Key Cent-----"), m_layerBox);
  heading->setAlignment(Qt::AlignCenter);
  params->addWidget(heading, 0, 1, 1, 2);
  struct Param { const char *caption, *name; bool combo; };
  const Param paramList[] = {{"Tune Table", "tuneTable", true},     {"Semitone", "semitone", false},
                             {"Cent", "cent", false},               {"Layer Volume", "layerVolume", false},
                             {"Pan", "pan", false},                 {"Pan Key Scaling", "panKeyScaling", true}};
  int column = 0;
  for (const Param &p : paramList) {
    params->addWidget(new QLabel(QLatin1String(p.caption), m_layerBox), 1, column);
    QWidget *w = p.combo ? static_cast<QWidget *>(new EditorPartsComboBox(m_layerBox))
                         : static_cast<QWidget *>(new SimpleFader(m_layerBox));
    w->setObjectName(QLatin1String(p.name));
    w->setMinimumWidth(p.combo ? 120 : 70);
    params->addWidget(w, 2, column++);
  }
  boxLayout->addLayout(params);

  auto *keyBox = new QGroupBox(QStringLiteral("Key"), m_layerBox);
  auto *keyGrid = new QGridLayout(keyBox);
  m_keyFader = named<SimpleFader>(keyBox, "keySelectFader");
  m_keyFader->setRange(0, 127);
  m_keyFader->setMinimumWidth(70);
  keyGrid->addWidget(m_keyFader, 0, 0);
  m_keyCombo = keyCombo(keyBox, "keySelectComboBox");
  keyGrid->addWidget(m_keyCombo, 0, 1);
  auto *function = new QGroupBox(QStringLiteral("Function"), keyBox);
  auto *fGrid = new QGridLayout(function);
  auto button = [&](const char *name, const char *text) {
    auto *b = named<QPushButton>(function, name);
    b->setText(QLatin1String(text));
    return b;
  };
  fGrid->addWidget(button("copyButton", "Copy"), 0, 0, 1, 3);
  fGrid->addWidget(button("pasteButton", "Paste"), 0, 3);
  fGrid->addWidget(button("pasteRegionButton", "Paste Region"), 0, 4);
  m_regionLow = keyCombo(function, "regionLowKeySelectComboBox");
  fGrid->addWidget(m_regionLow, 0, 5);
  fGrid->addWidget(new QLabel(QStringLiteral("To"), function), 0, 6);
  m_regionHigh = keyCombo(function, "regionHighKeySelectComboBox");
  fGrid->addWidget(m_regionHigh, 0, 7);
  m_preSource = named<QLabel>(function, "cpPreResourceLabel");
  m_preSource->setText(QStringLiteral("Copied"));
  m_source = named<QLabel>(function, "cpResourceLabel");
  m_preDest = named<QLabel>(function, "cpPreDestLabel");
  m_preDest->setText(QStringLiteral("to"));
  m_dest = named<QLabel>(function, "cpDestLabel");
  m_error = named<QLabel>(function, "errMsgLabel");
  m_error->setTextFormat(Qt::PlainText);
  m_error->setText(QStringLiteral("ERROR"));
  fGrid->addWidget(m_preSource, 1, 0);
  fGrid->addWidget(m_source, 1, 1);
  fGrid->addWidget(m_preDest, 1, 2);
  fGrid->addWidget(m_dest, 1, 3);
  fGrid->addWidget(m_error, 1, 7);
  keyGrid->addWidget(function, 0, 2);
  m_splitPanel = named<QWidget>(keyBox, "splitPanel");
  keyGrid->addWidget(m_splitPanel, 1, 0, 1, 3);
  boxLayout->addWidget(keyBox);
  m_layerBox->setEnabled(false);

  connect(enable, &QCheckBox::stateChanged, this, &PianoLayerWidget::syncGroupBoxEnabled);
  connect(m_keyCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &PianoLayerWidget::setCurrentKeySelectComboBox);
  connect(m_keyFader, SIGNAL(valueChanged(QString)), this, SLOT(setCurrentKeySelectFader(QString)));
  connect(m_regionHigh, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &PianoLayerWidget::setCopyRegionHighKey);
  connect(m_regionLow, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &PianoLayerWidget::setCopyRegionLowKey);
  QMetaObject::connectSlotsByName(this);
}

PianoLayerWidget::~PianoLayerWidget() = default;

const BindingRow *PianoLayerWidget::rows(int *count) {
  *count = int(sizeof LayerRows / sizeof LayerRows[0]);
  return LayerRows;
}

void PianoLayerWidget::reloadSpecialListItems() {
  PsItemStringTable::registerTableList(PS::PIANO, 6);
  PsItemStringTable::registerStretchTuneList(PS::PIANO, 1);
}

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
  for (QLabel *l : {m_preDest, m_dest, m_preSource, m_source, m_error})
    l->hide();
}

void PianoLayerWidget::syncGroupBoxEnabled(int state) {
  if (state == Qt::Unchecked)
    m_layerBox->setEnabled(false);
  else if (state == Qt::Checked)
    m_layerBox->setEnabled(true);
}

void PianoLayerWidget::setCurrentKeySelectFader(const QString &text) {
  const int key = qBound(0, text.toInt(), 127);
  m_keyCombo->setCurrentIndex(key);
  selectKey(key);
}

void PianoLayerWidget::setCurrentKeySelectComboBox(int index) {
  m_keyFader->setValue(quint64(qMax(0, index)));
  selectKey(qMax(0, index));
}

void PianoLayerWidget::selectKey(int key) {
  m_currentKey = key;
  for (PianoSplitWidget *unit : m_splits)
    unit->setKey(key);
}

void PianoLayerWidget::setCopyRegionHighKey(int high) {
  if (m_regionLow->currentIndex() > high)
    m_regionHigh->setCurrentIndex(m_regionLow->currentIndex());
}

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

void PianoLayerWidget::pasteSplits(int key) {
  m_preDest->show();
  m_dest->show();
  for (int s = 0; s < 4; ++s)
    pasteKeyedItems(BlockNumber{quint16(m_layer), quint16(key), quint16(s)}, copyEntry(s));
}

void PianoLayerWidget::on_pasteButton_clicked() {
  if (m_source->isHidden()) {
    m_error->show();
    return;
  }
  m_dest->setText(m_keyCombo->currentText());
  pasteSplits(m_keyCombo->currentIndex());
  EditorWidgetBase::reloadFromPsData();
}

void PianoLayerWidget::on_pasteRegionButton_clicked() {
  if (m_source->isHidden()) {
    m_error->show();
    return;
  }
  const int low = m_regionLow->currentIndex(), high = m_regionHigh->currentIndex();
  m_dest->setText(m_regionLow->currentText() + QStringLiteral(" - ") + m_regionHigh->currentText());
  for (int key = low; key <= high; ++key)
    pasteSplits(key);
  EditorWidgetBase::reloadFromPsData();
}

// --------------------------------------------------------------- screen

PianoEditorWidget::PianoEditorWidget(QWidget *parent) : EditorWidgetBase(parent) {
  resize(642, 482);
  auto *grid = new QGridLayout(this);
  auto *layerGroup = named<QGroupBox>(this, "oscillatorsGroupBox");
  layerGroup->setTitle(QStringLiteral("Layer"));
  layerGroup->setFlat(true);
  auto *layerGroupLayout = new QVBoxLayout(layerGroup);
  auto *scroll = named<GrabbableScrollArea>(layerGroup, "scrollArea");
  scroll->setMinimumSize(500, 400);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto *content = named<QWidget>(scroll, "oscillators");
  auto *contentLayout = new QVBoxLayout(content);
  m_layerPanel = named<QWidget>(content, "layerPanel");
  contentLayout->addWidget(m_layerPanel);
  scroll->setWidget(content);
  layerGroupLayout->addWidget(scroll);
  grid->addWidget(layerGroup, 0, 0);

  auto *lfo = named<QGroupBox>(this, "groupBox");
  lfo->setTitle(QStringLiteral("LFO"));
  auto *lfoLayout = new QVBoxLayout(lfo);
  struct Row { const char *caption, *name; };
  auto build = [&](const char *boxName, const char *title, std::initializer_list<Row> rows) {
    auto *box = named<QGroupBox>(lfo, boxName);
    box->setTitle(QLatin1String(title));
    auto *g = new QGridLayout(box);
    int r = 0;
    for (const Row &row : rows) {
      if (!row.name) {
        g->addWidget(new QLabel(QLatin1String(row.caption), box), r++, 0, 1, 2);
        continue;
      }
      // A wave row is the empty place of an LFO wave selector (set-up
      // fills it).
      if (QByteArray(row.name).endsWith("Wave")) {
        g->addWidget(named<QWidget>(box, row.name), r++, 0, 1, 2);
        continue;
      }
      auto *fader = named<SimpleFader>(box, row.name);
      fader->setMinimumWidth(70);
      g->addWidget(new QLabel(QLatin1String(row.caption), box), r, 0);
      g->addWidget(fader, r++, 1);
    }
    g->setRowStretch(r, 1);
    lfoLayout->addWidget(box);
  };
  build("groupBox_2", "Vibrato",
        {{"", "lfoVibWave"}, {"Rate", "lfoVibRate"}, {"Auto Delay", "lfoVibAutoDelay"},
         {"Auto Rise", "lfoVibAutoRise"}, {"Auto Depth", "lfoVibAutoDepth"},
         {"Mod Depth", "lfoVibModDepth"}, {"After Depth", "lfoVibAfterDepth"}});
  build("lfoAmpGroupBox", "Amp",
        {{"", "lfoAmpWave"}, {"Rate", "lfoAmpRate"}, {"[Filter]", nullptr},
         {"Auto Delay", "lfoFilterAutoDelay"}, {"Auto Rise", "lfoFilterAutoRise"},
         {"Auto Depth", "lfoFilterAutoDepth"}, {"Mod Depth", "lfoFilterModDepth"},
         {"After Depth", "lfoFilterAfterDepth"}, {"[Amp]", nullptr},
         {"Auto Delay", "lfoAmpAutoDelay"}, {"Auto Rise", "lfoAmpAutoRise"},
         {"Auto Depth", "lfoAmpAutoDepth"}, {"Mod Depth", "lfoAmpModDepth"},
         {"After Depth", "lfoAmpAfterDepth"}});
  lfo->setMaximumWidth(300);
  grid->addWidget(lfo, 0, 1);
  grid->setColumnStretch(0, 1);
}

PianoEditorWidget::~PianoEditorWidget() = default;

const BindingRow *PianoEditorWidget::rows(int *count) {
  *count = int(sizeof ScreenRows / sizeof ScreenRows[0]);
  return ScreenRows;
}

void PianoEditorWidget::reloadSpecialListItems() {
  PsItemStringTable::registerLfoWaveList(PS::PIANO, 11);
  PsItemStringTable::registerLfoWaveList(PS::PIANO, 18);
  PsItemStringTable::registerTableList(PS::PIANO, 1);
  PsItemStringTable::registerTableList(PS::PIANO, 6);
  PsItemStringTable::registerPsList(PS::PIANO, 9, PS::SPLIT);
}

void PianoEditorWidget::setupParts() {
  bindRows(this, ScreenRows);
  auto *layout = new QVBoxLayout;
  m_layers.clear();
  for (int layer = 0; layer < 2; ++layer) {
    auto *unit = new PianoLayerWidget(layer, m_layerPanel);
    addChildEditor(unit);
    layout->addWidget(unit);
    m_layers.append(unit);
  }
  m_layerPanel->setLayout(layout);
  // The vibrato and amp LFO wave selectors in their places of the form.
  placeLfoWaveSelector(this, findChild<QWidget *>(QStringLiteral("lfoVibWave")), 11);
  placeLfoWaveSelector(this, findChild<QWidget *>(QStringLiteral("lfoAmpWave")), 18);
  findChild<GrabbableScrollArea *>(QStringLiteral("scrollArea"))->refreshContents();
}

} // namespace gui
} // namespace ted
} // namespace kiv

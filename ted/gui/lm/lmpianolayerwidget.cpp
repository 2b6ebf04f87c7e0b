#include "ted/gui/lm/lmpianolayerwidget.h"

#include "ted/data/container/devutilities.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/lm/lmpianosplitwidget.h"

#include "ui_lmpianolayerwidget.h"

#include <QGridLayout>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;

namespace {

const BindingRow LayerRows[] = {
    {"layerEnable", "LMPIANO_PIANO_CHANNEL_ENABLE", 4, {Unit0}},
    {"layerVolume", "LMPIANO_PIANO_CHANNEL_VOLUME", 6, {Unit0}},
    {"pan", "LMPIANO_PIANO_CHANNEL_PAN", 7, {Unit0}},
    {"panKeyScaling", "LMPIANO_PIANO_CHANNEL_PAN_KEYSCALING_TBL", 8, {Unit0}},
};

constexpr int SplitCount = 8;
const char SplitItemPrefix[] = "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_";

// The copy-store entry of split `split`, shared by both channel units.
QString copyName(int split) { return QStringLiteral("Split%1").arg(split); }

} // namespace

LMPianoLayerWidget::LMPianoLayerWidget(int channel, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::LMPianoLayerWidget), m_channel(channel) {
  ui->setupUi(this);
  ui->layerGroupBox->setTitle(QStringLiteral("Channel %1").arg(channel));
  connect(ui->layerEnable, &QCheckBox::stateChanged, this,
          &LMPianoLayerWidget::syncGroupBoxEnabled);
  connect(ui->keySelectComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &LMPianoLayerWidget::setCurrentKeySelectComboBox);
  connect(ui->keySelectFader, SIGNAL(valueChanged(QString)), this,
          SLOT(setCurrentKeySelectFader(QString)));
  connect(ui->regionHighKeySelectComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
          this, &LMPianoLayerWidget::setCopyRegionHighKey);
  connect(ui->regionLowKeySelectComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
          this, &LMPianoLayerWidget::setCopyRegionLowKey);
  // Unchecked here: the channel's controls start disabled.
  syncGroupBoxEnabled(ui->layerEnable->checkState());

  // Filling the key list makes its first name current, which selects key 0.
  const QStringList names = kiv::ted::data::midiNoteNames();
  ui->keySelectFader->setRange(0, quint64(names.size() - 1));
  ui->keySelectComboBox->addItems(names);
  ui->regionHighKeySelectComboBox->addItems(names);
  ui->regionLowKeySelectComboBox->addItems(names);
}

LMPianoLayerWidget::~LMPianoLayerWidget() { delete ui; }

const BindingRow *LMPianoLayerWidget::rows(int *count) {
  *count = int(sizeof LayerRows / sizeof LayerRows[0]);
  return LayerRows;
}

void LMPianoLayerWidget::reloadSpecialListItems() {
  kiv::ted::data::PsItemStringTable::registerTableList(PS::LMPIANO,
                                                       "LMPIANO_PIANO_CHANNEL_PAN_KEYSCALING_TBL");
}

void LMPianoLayerWidget::setupParts() {
  // addChildEditor has given the unit its parent's container.
  bindRows(this, LayerRows, BindContext{{quint16(m_channel)}});

  // Splits 1 to 4 in the upper row, 5 to 8 in the lower.
  auto *grid = new QGridLayout;
  m_splitWidgets.clear();
  for (int split = 0; split < SplitCount; ++split) {
    auto *unit = new LMPianoSplitWidget(m_channel, m_currentKey, split, this);
    addChildEditor(unit);
    grid->addWidget(unit, split / 4, split % 4);
    m_splitWidgets.append(unit);
  }
  ui->splitPanel->setLayout(grid);

  for (QWidget *label : {ui->cpPreDestLabel, ui->cpDestLabel, ui->cpPreResourceLabel,
                         ui->cpResourceLabel, ui->errMsgLabel})
    label->hide();
}

void LMPianoLayerWidget::syncGroupBoxEnabled(int state) {
  if (state == Qt::Unchecked)
    ui->layerGroupBox->setEnabled(false);
  else if (state == Qt::Checked)
    ui->layerGroupBox->setEnabled(true);
}

// The fader and the list select the same key.  Setting the one runs the
// other's slot as well, so a change re-targets the splits more than once,
// always with the same key.
void LMPianoLayerWidget::setCurrentKeySelectFader(const QString &text) {
  const int key = text.toInt();
  ui->keySelectComboBox->setCurrentIndex(key);
  setCurrentKey(key);
}

void LMPianoLayerWidget::setCurrentKeySelectComboBox(int index) {
  if (index < 0)
    return;
  ui->keySelectFader->setValue(quint64(index));
  setCurrentKey(index);
}

void LMPianoLayerWidget::setCurrentKey(int key) {
  m_currentKey = key;
  // Showing a key writes what its controls show (the defaults where the set
  // holds nothing): part of showing it, no change of the user's to undo.
  suspendUndoBuffer();
  for (LMPianoSplitWidget *unit : m_splitWidgets)
    unit->setKey(key);
  resumeUndoBuffer();
}

// The region never ends with its low key above its high key.
void LMPianoLayerWidget::setCopyRegionHighKey(int high) {
  const int low = ui->regionLowKeySelectComboBox->currentIndex();
  if (high < low)
    ui->regionHighKeySelectComboBox->setCurrentIndex(low);
}

void LMPianoLayerWidget::setCopyRegionLowKey(int low) {
  const int high = ui->regionHighKeySelectComboBox->currentIndex();
  if (high < low)
    ui->regionLowKeySelectComboBox->setCurrentIndex(high);
}

// Copies the stored split items of the selected key, split by split, into
// the root's copy store (nothing written, no undo step).
void LMPianoLayerWidget::on_copyButton_clicked() {
  ui->cpPreResourceLabel->show();
  ui->cpResourceLabel->show();
  ui->errMsgLabel->hide();
  ui->cpResourceLabel->setText(ui->keySelectComboBox->currentText());
  const quint16 key = quint16(ui->keySelectComboBox->currentIndex());
  for (int split = 0; split < SplitCount; ++split)
    copyMatchingItems(BlockNumber{quint16(m_channel), key, quint16(split)},
                      QLatin1String(SplitItemPrefix), copyName(split));
}

// Stored and sent; the paste slots make each paste one undo step.
void LMPianoLayerWidget::pasteSplits(BlockNumber blocks) {
  ui->cpDestLabel->show();
  ui->cpPreDestLabel->show();
  blocks.resize(2);
  blocks.append(0);
  for (int split = 0; split < SplitCount; ++split) {
    blocks[2] = quint16(split);
    pasteCopiedItems(blocks, copyName(split));
  }
}

void LMPianoLayerWidget::on_pasteButton_clicked() {
  // Paste needs a copy made in this unit first.
  if (ui->cpResourceLabel->isHidden()) {
    ui->errMsgLabel->show();
    return;
  }
  ui->cpDestLabel->setText(ui->keySelectComboBox->currentText());
  {
    PasteUndoStep step(this);
    pasteSplits(BlockNumber{quint16(m_channel), quint16(ui->keySelectComboBox->currentIndex())});
  }
  reload();
}

void LMPianoLayerWidget::on_pasteRegionButton_clicked() {
  if (ui->cpResourceLabel->isHidden()) {
    ui->errMsgLabel->show();
    return;
  }
  const int low = ui->regionLowKeySelectComboBox->currentIndex();
  const int high = ui->regionHighKeySelectComboBox->currentIndex();
  ui->cpDestLabel->setText(ui->regionLowKeySelectComboBox->currentText() + QStringLiteral(" - ") +
                           ui->regionHighKeySelectComboBox->currentText());
  {
    PasteUndoStep step(this); // the whole region is one step
    for (int key = low; key <= high; ++key)
      pasteSplits(BlockNumber{quint16(m_channel), quint16(key)});
  }
  reload();
}

} // namespace gui
} // namespace ted
} // namespace kiv

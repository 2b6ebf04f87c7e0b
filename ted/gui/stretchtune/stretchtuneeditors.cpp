/*
 * Edits and paints tuning curves over 88 keys. The editor widget holds the selected key, layer and
 * split; selecting another re-addresses the one Tuning fader and repaints. Fader edits reach the
 * container through setPsDataValue(), and the graph reads the container again for each key when it
 * paints, so it keeps no copy of the curve. A click on the on-screen keyboard passes through the
 * key unit to setStretchTuneKeyNum(), the slot the key list also uses. The fader must be bound
 * before the key list is filled, because filling it selects a key.
 */
#include "ted/gui/stretchtune/stretchtuneeditors.h"

#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/framework/undobuffer.h"
#include "lb/source/midi/ps/psattrib.h"

#include "ui_abstractstretchtuneeditorwidget.h"
#include "ui_stretchtunekeyunitwidget.h"
#include "ui_stretchtunelayersplitwidget.h"

#include <QButtonGroup>
#include <QPainter>
#include <QVBoxLayout>

#include <limits>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;

namespace {

constexpr int kKeyCount = 88;
constexpr int kStretchTuningMode = 76; // SYSTEM_STRETCH_TUNING_MODE

// The layout takes the child over into area. Qt does not install a second layout on a widget, so
// this works once per area.
void placeInto(QWidget *area, QWidget *child) {
  auto *layout = new QVBoxLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
}

} // namespace

// The list is built on the first call and shared afterwards.
QStringList pianoKeyNames() {
  static const QStringList names = [] {
    static const char *const pitch[12] = {"C", "C#", "D", "Eb", "E", "F",
                                          "F#", "G", "Ab", "A", "Bb", "B"};
    QStringList list;
    for (int i = 0; i < kKeyCount; ++i) {
      // The offset 9 starts the count at A: key 0 gives pitch 9 and octave 0, key 87 gives 96,
      // which is pitch 0 and octave 8, or "C  8". The padding brings each note name to three
      // characters, so the octave digits line up.
      const QString note = QLatin1String(pitch[(i + 9) % 12]);
      list << note + QString(3 - note.size(), QLatin1Char(' ')) + QString::number((i + 9) / 12);
    }
    return list;
  }();
  return names;
}

// ================================================================ the base

AbstractStretchTuneEditorWidget::AbstractStretchTuneEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::AbstractStretchTuneEditorWidget) {
  ui->setupUi(this);
  // Connected before setupParts() fills the list, so that the selection made by filling it already
  // reaches the slot.
  connect(ui->keyNumber, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &AbstractStretchTuneEditorWidget::setStretchTuneKeyNum);
}

AbstractStretchTuneEditorWidget::~AbstractStretchTuneEditorWidget() { delete ui; }

SimpleFader *AbstractStretchTuneEditorWidget::tuning() const { return ui->Tuning; }

void AbstractStretchTuneEditorWidget::setupParts() {
  // Filling the empty list selects key 0 (and so addresses the fader).
  ui->keyNumber->addItems(pianoKeyNames());
  ui->rangeMode->addItems({QStringLiteral("full mode"), QStringLiteral("50% mode"),
                           QStringLiteral("25% mode")});
  m_range = 1024;
}

// An index outside 0 to 87, such as the -1 of a list without a selection, leaves the current key
// as it is.
void AbstractStretchTuneEditorWidget::setStretchTuneKeyNum(int key) {
  if (key < 0 || key >= kKeyCount)
    return;
  m_keyNum = key;
  // When the call comes from the on-screen keyboard, this changes the list and enters the slot a
  // second time with the same key. The index is then already right, no further signal follows, and
  // the recursion ends.
  ui->keyNumber->setCurrentIndex(key);
  applyTuningAddress();
  repaintKeyUnit();
}

void AbstractStretchTuneEditorWidget::reload() {
  EditorWidgetBase::reload();
  repaintKeyUnit();
}

void AbstractStretchTuneEditorWidget::reloadPart(EditorPartsMixin *part) {
  EditorWidgetBase::reloadPart(part);
  repaintKeyUnit();
}

void AbstractStretchTuneEditorWidget::addKeyUnit() {
  m_keyUnit = new StretchTuneKeyUnitWidget(this);
  addChildEditor(m_keyUnit);
  placeInto(ui->keyUnitWidget, m_keyUnit);
}

// Updating the surrounding area also repaints the graph inside it. update() only schedules the
// paint, so several calls during one action can end in a single repaint.
void AbstractStretchTuneEditorWidget::repaintKeyUnit() { ui->keyUnitWidget->update(); }

int AbstractStretchTuneEditorWidget::storedTuning(const BlockNumber &blocks, int key) const {
  // With no container the curve is drawn from zeros.
  if (!container)
    return 0;
  // A set can hold any number here; the curve draws what the Tuning control
  // can show.  Both stretch-tune items share this range.
  const auto &attrib = PsGetParameterAttrib(PS::STRETCHTUNE, 0);
  const qint64 value = container->value(0, blocks, uint(key)).toLongLong();
  return int(qBound<qint64>(attrib.minimum, value, attrib.maximum));
}

// Found by its name when setupUi() connects the slots, like on_rangeMode_currentIndexChanged().
// Renaming the slot or the control breaks the link without a compile error.
void AbstractStretchTuneEditorWidget::on_enableEditMode_toggled(bool checked) {
  // Straight to the keyboard: the edit mode is no part of the set.
  kiv::ted::data::PsDataContainer::communicator()->writeParameters(
      PS::SYSTEM, kStretchTuningMode, checked ? 1 : 0, 0, 0, BlockNumber(), PS::WORK);
}

void AbstractStretchTuneEditorWidget::on_rangeMode_currentIndexChanged(int index) {
  // The range is the number of tuning values the graph's height covers around 512: 256, for
  // instance, shows 384 to 640. Any index other than 1 or 2 gives the full 1024.
  m_range = index == 1 ? 512 : index == 2 ? 256 : 1024;
  repaintKeyUnit();
}

// ================================================================ STRETCHTUNE

StretchTuneEditorWidget::StretchTuneEditorWidget(QWidget *parent)
    : AbstractStretchTuneEditorWidget(parent) {}

void StretchTuneEditorWidget::setupParts() {
  static const BindingRow rows[] = {
      {"Tuning", "STRETCHTUNE_LAYER_SPLIT_KEYTUNE", 0, {0, 0}, 0},
  };
  // Binding comes first: the base setupParts() at the end fills the key list, which calls
  // applyTuningAddress() and re-targets this fader.
  bindRows(this, rows);
  auto *selector = new StretchTuneLayerSplitWidget(this);
  addChildEditor(selector);
  placeInto(ui->layoutLayerSplit, selector);
  addKeyUnit();
  AbstractStretchTuneEditorWidget::setupParts();
}

void StretchTuneEditorWidget::applyTuningAddress() {
  // Re-targeted under the container's lock: the fader's shown value is
  // never written back to the newly addressed key.
  m_mirrorAllowed = false;
  // The address is taken from the members, so callers store the new layer, split or key before
  // they call. While m_mirrorAllowed is off, a value arriving in setPsDataValue() takes the
  // single-block branch and is not spread to both layers.
  rebindPart(ui->Tuning, BlockNumber{quint16(m_layerNum), quint16(m_splitNum)}, m_keyNum);
  m_mirrorAllowed = true;
}

// Under the container's lock, like every re-targeting: the fader's shown
// value is not written back.
void StretchTuneEditorWidget::reloadTuning() { applyTuningAddress(); }

// Handles the Tuning fader alone; a value from another control, or one arriving without a
// container, is dropped.
void StretchTuneEditorWidget::setPsDataValue(QWidget *partWidget, const QString &value) {
  if (partWidget != ui->Tuning || !container)
    return;
  const BlockNumber shown{quint16(m_layerNum), quint16(m_splitNum)};
  if (m_layer1and2 && m_mirrorAllowed) {
    // With both layers edited together, a change of key 40 in split 2 is written at index 40 of
    // blocks {0, 2} and {1, 2}. The fader is addressed to each layer before that layer's write.
    for (int layer = 0; layer < 2; ++layer) {
      const BlockNumber blocks{quint16(layer), quint16(m_splitNum)};
      ui->Tuning->setPsBlocks(blocks);
      container->setValue(value, 0, blocks, uint(m_keyNum), true);
    }
  } else {
    ui->Tuning->setPsBlocks(shown);
    container->setValue(value, 0, shown, uint(m_keyNum), true);
  }
  // The fader stays on the shown layer.
  ui->Tuning->setPsBlocks(shown);
  repaintKeyUnit();
}

// Both layers are read whichever is being edited; the returned layer tells the graph which of the
// two values belongs to the highlighted curve.
int StretchTuneEditorWidget::keyTuneValues(int key, int *values) {
  values[0] = storedTuning(BlockNumber{0, quint16(m_splitNum)}, key);
  values[1] = storedTuning(BlockNumber{1, quint16(m_splitNum)}, key);
  return m_layerNum;
}

// ================================================================ TONESTRETCHTUNE

ToneStretchTuneEditorWidget::ToneStretchTuneEditorWidget(QWidget *parent)
    : AbstractStretchTuneEditorWidget(parent) {}

void ToneStretchTuneEditorWidget::setupParts() {
  static const BindingRow rows[] = {
      {"Tuning", "TONESTRETCHTUNE_KEYTUNE", 0, {}, 0},
  };
  bindRows(this, rows);
  addKeyUnit();
  AbstractStretchTuneEditorWidget::setupParts();
}

// This curve has no layers or splits, so the block number is empty and the key index alone selects
// the value.
void ToneStretchTuneEditorWidget::applyTuningAddress() {
  rebindPart(ui->Tuning, BlockNumber(), m_keyNum);
}

void ToneStretchTuneEditorWidget::setPsDataValue(QWidget *partWidget, const QString &value) {
  EditorWidgetBase::setPsDataValue(partWidget, value);
  // The base class handles the value; the repaint makes the curve follow the fader.
  repaintKeyUnit();
}

// The -1 makes the graph use values[0] and leave out the second curve, so values[1] is not filled.
int ToneStretchTuneEditorWidget::keyTuneValues(int key, int *values) {
  values[0] = storedTuning(BlockNumber(), key);
  return -1;
}

// ================================================================ selector

StretchTuneLayerSplitWidget::StretchTuneLayerSplitWidget(StretchTuneEditorWidget *editor)
    : EditorWidgetBase(editor), ui(new Ui::StretchTuneLayerSplitWidget), m_editor(editor),
      m_groupLayer(new QButtonGroup(this)), m_groupSplit(new QButtonGroup(this)) {
  ui->setupUi(this);
  m_groupLayer->setObjectName(QStringLiteral("GroupLayer"));
  m_groupSplit->setObjectName(QStringLiteral("GroupSplit"));
  connect(m_groupLayer, &QButtonGroup::idClicked, this,
          &StretchTuneLayerSplitWidget::setStretchTuneLayerNum);
  connect(m_groupSplit, &QButtonGroup::idClicked, this,
          &StretchTuneLayerSplitWidget::setStretchTuneSplitNum);
  connect(ui->layer1and2, &QCheckBox::stateChanged, this,
          &StretchTuneLayerSplitWidget::setStretchTuneLayer1and2);
  // stateChanged reports later changes only, so the check box's initial state is applied once by
  // hand.
  setStretchTuneLayer1and2(ui->layer1and2->checkState());
  connect(ui->copybutton1, &QPushButton::clicked, this,
          &StretchTuneLayerSplitWidget::copyStretchTunetoAll);
  connect(ui->copybutton2, &QPushButton::clicked, this,
          &StretchTuneLayerSplitWidget::copyStretchTunetoLayerSplit);
}

StretchTuneLayerSplitWidget::~StretchTuneLayerSplitWidget() { delete ui; }

void StretchTuneLayerSplitWidget::setupParts() {
  // The button ids serve directly as layer and split block numbers, so they count from 0 while the
  // controls count from 1.
  m_groupLayer->addButton(ui->layer1, 0);
  m_groupLayer->addButton(ui->layer2, 1);
  m_groupSplit->addButton(ui->split1, 0);
  m_groupSplit->addButton(ui->split2, 1);
  m_groupSplit->addButton(ui->split3, 2);
  m_groupSplit->addButton(ui->split4, 3);
  // setChecked() does not emit idClicked, so the editor's layer and split are set separately to
  // match the checked buttons.
  ui->layer1->setChecked(true);
  m_editor->setLayerNum(0);
  ui->split1->setChecked(true);
  m_editor->setSplitNum(0);
  // The copy slots use the row index, not the text, as the block number: the entry "2" means layer
  // 1.
  for (QComboBox *box : {ui->copyLayer1, ui->copyLayer2, ui->copyLayer3})
    box->addItems({QStringLiteral("1"), QStringLiteral("2")});
  for (QComboBox *box : {ui->copySplit1, ui->copySplit2, ui->copySplit3})
    box->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
}

// The order matters: the number is stored, the fader is addressed from it, and only then does the
// reload show the value of the new block.
void StretchTuneLayerSplitWidget::setStretchTuneLayerNum(int id) {
  m_editor->setLayerNum(id);
  m_editor->applyTuningAddress();
  m_editor->reload();
}

void StretchTuneLayerSplitWidget::setStretchTuneSplitNum(int id) {
  m_editor->setSplitNum(id);
  m_editor->applyTuningAddress();
  m_editor->reload();
}

void StretchTuneLayerSplitWidget::setStretchTuneLayer1and2(int state) {
  // Checking the box writes nothing. Layers that differ stay different until the fader is moved,
  // and then only the selected key becomes equal in both. The shown layer is kept while its
  // buttons are hidden.
  m_editor->setLayer1and2(state == Qt::Checked);
  const bool single = state == Qt::Unchecked;
  ui->layer1->setVisible(single);
  ui->layer2->setVisible(single);
  ui->copy_to_one_widget->setVisible(single);
}

// The copy writes (and sends) the curve key by key; undoing it puts every
// value back at once.
void StretchTuneLayerSplitWidget::copyBlocks(const BlockNumber &from, const QList<BlockNumber> &to) {
  if (!container)
    return;
  {
    // The step's scope ends before the refresh below, so it covers just the writes to the
    // container.
    UndoStep step(m_editor);
    for (const BlockNumber &target : to) {
      // copyStretchTunetoAll() lists the source among its targets; it is passed over here, which
      // leaves at most 7 blocks of 88 keys, or 616 writes.
      if (target == from)
        continue;
      for (int key = 0; key < kKeyCount; ++key)
        container->setValue(container->value(0, from, uint(key)), 0, target, uint(key), true);
    }
  }
  // The copy may have overwritten the block on screen, so the fader is addressed again before the
  // editor reloads and repaints.
  m_editor->reloadTuning();
  m_editor->reload();
}

void StretchTuneLayerSplitWidget::copyStretchTunetoAll() {
  const BlockNumber source{quint16(ui->copyLayer1->currentIndex()),
                           quint16(ui->copySplit1->currentIndex())};
  QList<BlockNumber> targets;
  for (int layer = 0; layer < 2; ++layer)
    for (int split = 0; split < 4; ++split)
      targets.append(BlockNumber{quint16(layer), quint16(split)});
  copyBlocks(source, targets);
}

void StretchTuneLayerSplitWidget::copyStretchTunetoLayerSplit() {
  // The second pair of boxes names the source and the third pair the target; choosing the same
  // block in both copies nothing.
  const BlockNumber source{quint16(ui->copyLayer2->currentIndex()),
                           quint16(ui->copySplit2->currentIndex())};
  const BlockNumber target{quint16(ui->copyLayer3->currentIndex()),
                           quint16(ui->copySplit3->currentIndex())};
  copyBlocks(source, {target});
}

// ================================================================ key unit

StretchTuneKeyUnitWidget::StretchTuneKeyUnitWidget(AbstractStretchTuneEditorWidget *editor)
    : EditorWidgetBase(editor), ui(new Ui::StretchTuneKeyUnitWidget), m_editor(editor) {
  ui->setupUi(this);
}

StretchTuneKeyUnitWidget::~StretchTuneKeyUnitWidget() { delete ui; }

void StretchTuneKeyUnitWidget::setupParts() {
  // The keyboard is created before the graph, which keeps a pointer to it and takes its key sizes
  // from it.
  m_keyboard = new StretchTuneKeyWidget(this, 16, 60, 10, 40, KeyboadWidget::Layout88);
  addChildEditor(m_keyboard);
  placeInto(ui->keyWidget, m_keyboard);
  m_graph = new StretchTuneGraphWidget(this, m_keyboard);
  addChildEditor(m_graph);
  placeInto(ui->graphWidget, m_graph);
}

StretchTuneKeyWidget::StretchTuneKeyWidget(StretchTuneKeyUnitWidget *unit, int whiteKeyWidth,
                                           int whiteKeyHeight, int blackKeyWidth,
                                           int blackKeyHeight, int layout)
    : KeyboadWidget(unit, whiteKeyWidth, whiteKeyHeight, blackKeyWidth, blackKeyHeight, layout),
      m_unit(unit) {
  // The width is that of the 52 white keys of an 88-key piano at 16 pixels each, 832 in all. The
  // graph uses the same width, so its points stand over their keys; a new key width means changing
  // both.
  resize(832, 60);
  setMinimumSize(832, 60);
}

void StretchTuneKeyWidget::selectKey(int key) {
  // Goes to the editor first, so the list, fader and curve have moved to the key before the
  // keyboard marks it.
  m_unit->selectKey(key);
  KeyboadWidget::selectKey(key);
  update();
}

void StretchTuneKeyWidget::keyGeometry(int *whiteKeyWidth, int *whiteKeyHeight,
                                       int *blackKeyWidth, int *blackKeyHeight) const {
  *whiteKeyWidth = m_whiteKeyWidth;
  *whiteKeyHeight = m_whiteKeyHeight;
  *blackKeyWidth = m_blackKeyWidth;
  *blackKeyHeight = m_blackKeyHeight;
}

// ================================================================ curve

StretchTuneGraphWidget::StretchTuneGraphWidget(StretchTuneKeyUnitWidget *unit,
                                               StretchTuneKeyWidget *keyboard)
    : EditorWidgetBase(unit), m_unit(unit), m_keyboard(keyboard) {
  setObjectName(QStringLiteral("StretchTuneGraphWidget"));
  resize(832, 120);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  setMinimumSize(832, 120);
}

void StretchTuneGraphWidget::setupParts() {
  int blackWidth = 0;
  int blackHeight = 0;
  // The sizes come from the keyboard to keep both on one scale. Keys 16 wide and 60 high give a
  // drawing area of 832 by 120.
  m_keyboard->keyGeometry(&m_whiteKeyWidth, &m_whiteKeyHeight, &blackWidth, &blackHeight);
  m_height = 2 * m_whiteKeyHeight;
  m_width = 52 * m_whiteKeyWidth;
}

int StretchTuneGraphWidget::keyX(int key, int whiteKeyWidth) {
  // Position in an octave counted from A, mapped to the white key it belongs to; a black key takes
  // the white key on its left.
  static const int column[12] = {0, 0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};
  const int t = key % 12;
  const int u = column[t] + 7 * (key / 12);
  const bool black = t == 1 || t == 4 || t == 6 || t == 9 || t == 11;
  // With 16-pixel keys, key 0 (A) lies at 8, key 1 (Bb) at 16 on the border between A and B, and
  // key 87 at 51 * 16 + 8 = 824.
  return black ? (u + 1) * whiteKeyWidth : u * whiteKeyWidth + whiteKeyWidth / 2;
}

int StretchTuneGraphWidget::valueY(int value, int range, int height) {
  // Keeps the division below from dividing by zero.
  if (range <= 0)
    return height / 2;
  // 512 falls on the middle and larger values lie higher. At height 120 and range 256, 640 gives
  // 0, 512 gives 60 and 384 gives 120. Values outside the window give a y beyond the widget, where
  // the painter cuts the line off.
  const qint64 y = (qint64(range / 2) - value + 512) * height / range;
  return int(qBound<qint64>(std::numeric_limits<int>::min(), y, std::numeric_limits<int>::max()));
}

void StretchTuneGraphWidget::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
  painter.fillRect(QRect(0, 0, m_width, m_height), Qt::white);
  const int w = m_whiteKeyWidth;
  painter.setPen(QPen(Qt::gray, 2, Qt::DotLine));
  // One dotted line through the middle of each of the 52 white keys, where keyX() puts their
  // points.
  for (int k = 0; w / 2 + k * w < 52 * w; ++k)
    painter.drawLine(w / 2 + k * w, 0, w / 2 + k * w, m_height);
  for (int k = 1; k <= 51; ++k) {
    // Borders between white keys get a line only where a black key sits. Counted from A, the
    // borders B/C (k = 2, 9, ...) and E/F (k = 5, 12, ...) have none, which leaves 36 lines for
    // the 36 black keys.
    if (k % 7 != 2 && k % 7 != 5)
      painter.drawLine(k * w, 0, k * w, m_height);
  }
  const int range = m_unit->range();
  const int selected = m_unit->keyNum();
  const QPen otherPen(Qt::gray, 2, Qt::SolidLine);
  const QPen currentPen(Qt::green, 2, Qt::SolidLine);
  const QPen dotPen(Qt::red, 8, Qt::SolidLine, Qt::RoundCap);
  QPoint previousCurrent;
  QPoint previousOther;
  for (int i = 0; i < kKeyCount; ++i) {
    int values[2] = {0, 0};
    const int layer = m_unit->keyTuneValues(i, values);
    const int x = keyX(i, w);
    // While layer 1 is edited, current takes values[1] and other takes values[0]. With a single
    // curve both take values[0], and the grey line is not drawn.
    const QPoint current(x, valueY(values[layer < 0 ? 0 : layer], range, m_height));
    const QPoint other(x, valueY(values[layer < 0 ? 0 : 1 - layer], range, m_height));
    // Each segment joins a key to the one before it, so the first key only supplies the starting
    // points.
    if (i > 0) {
      if (layer >= 0) {
        // Grey goes down before green, so the edited layer stays visible where the two curves
        // coincide.
        painter.setPen(otherPen);
        painter.drawLine(previousOther, other);
      }
      painter.setPen(currentPen);
      painter.drawLine(previousCurrent, current);
    }
    previousCurrent = current;
    previousOther = other;
    // The red dot marks the selected key on the edited curve; a point drawn with a round pen 8
    // wide appears as a disc.
    if (i == selected) {
      painter.setPen(dotPen);
      painter.drawPoint(current);
    }
  }
}

} // namespace gui
} // namespace ted
} // namespace kiv

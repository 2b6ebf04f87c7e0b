/*
 * Edits the level and rate of each step of an envelope and draws the result as a graph. One table
 * row per envelope class gives the parameters, shifts, step count and options, so a single editor
 * and a single step unit serve them all. The editor creates one unit per step; a unit binds its
 * two faders to the parameters, with block numbers made from the envelope or drum instrument and
 * the step. Choosing another envelope rebinds the units and reloads them, and a change reported by
 * the container redraws the graph from the stored values.
 */
#include "ted/gui/envelope/envelopeeditorwidget.h"

#include "ted/data/container/psdatacontainer.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/gui/envelope/steplevel.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/simplefader.h"
#include "ui_envelopeeditorwidget.h"
#include "ui_envelopestepunitwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QToolButton>
#include <QWheelEvent>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

// ------------------------------------------------------------- constants

namespace {
// clang-format off
const EnvelopeEditorConstants envelopeTable[] = {
  // category  title  level name  id  shift  rate name  id  rate max  loop name  id  envelopes  steps  bipolar  three names  hold
  {PS::INST, "InstKffEnvelopeEditor", "INST_KFF_ENV_STEP_RATE_GAIN_LEVEL", 25, 6, "INST_KFF_ENV_STEP_RATE_GAIN_RATE", 26, 1023, "INST_LOOP_ENV_CONTROL_KFF_STEP_NUMBER", 22, 1, 7, false, false, 5},
  {PS::INST, "InstTvaEnvelopeEditor", "INST_TVA_ENV_STEP_RATE_LEVEL_LEVEL", 29, 7, "INST_TVA_ENV_STEP_RATE_LEVEL_RATE", 30, 1023, "INST_LOOP_ENV_CONTROL_TVA_STEP_NUMBER", 24, 1, 7, false, false, 5},
  {PS::INST, "InstTvfEnvelopeEditor", "INST_TVF_ENV_STEP_RATE_LEVEL_LEVEL", 27, 7, "INST_TVF_ENV_STEP_RATE_LEVEL_RATE", 28, 1023, "INST_LOOP_ENV_CONTROL_TVF_STEP_NUMBER", 23, 1, 7, false, false, 5},
  {PS::SPLIT, "SplitKffEnvelopeEditor", "SPLIT_KFF_ENV_STEP_RATE_GAIN_LEVEL", 43, 6, "SPLIT_KFF_ENV_STEP_RATE_GAIN_RATE", 44, 1023, "SPLIT_LOOP_ENV_CONTROL_KFF_STEP_NUMBER", 40, 4, 7, false, false, 5},
  {PS::SPLIT, "SplitTvaEnvelopeEditor", "SPLIT_TVA_ENV_STEP_RATE_LEVEL_LEVEL", 47, 7, "SPLIT_TVA_ENV_STEP_RATE_LEVEL_RATE", 48, 1023, "SPLIT_LOOP_ENV_CONTROL_TVA_STEP_NUMBER", 42, 4, 7, false, false, 5},
  {PS::SPLIT, "SplitTvfEnvelopeEditor", "SPLIT_TVF_ENV_STEP_RATE_LEVEL_LEVEL", 45, 7, "SPLIT_TVF_ENV_STEP_RATE_LEVEL_RATE", 46, 1023, "SPLIT_LOOP_ENV_CONTROL_TVF_STEP_NUMBER", 41, 4, 7, false, false, 5},
  {PS::TONE, "ToneKffEnvelopeEditor", "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL", 10, 0, "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_RATE", 11, 0, nullptr, 255, 1, 7, true, false, 5},
  {PS::TONE, "ToneTvaEnvelopeEditor", "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL", 17, 0, "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_RATE", 18, 0, nullptr, 255, 1, 7, true, false, 5},
  {PS::TONE, "ToneTvfEnvelopeEditor", "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL", 15, 0, "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_RATE", 16, 0, nullptr, 255, 1, 7, true, false, 5},
  {PS::TONE, "ToneKeyOffKffEnvelopeEditor", "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL", 28, 0, "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_RATE", 29, 0, nullptr, 255, 1, 7, true, false, 5},
  {PS::TONE, "ToneKeyOffTvaEnvelopeEditor", "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL", 35, 0, "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVA_ENV_RATE", 36, 0, nullptr, 255, 1, 7, true, false, 5},
  {PS::TONE, "ToneKeyOffTvfEnvelopeEditor", "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL", 33, 0, "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_TVF_ENV_RATE", 34, 0, nullptr, 255, 1, 7, true, false, 5},
  {PS::DRUM, "DrumPitchEnvelopeEditor", "DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL", 16, 0, "DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE", 17, 0, nullptr, 255, 1, 3, true, true, 255},
  {PS::TONE, "TonePitchEnvelopeEditor", "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL", 6, 0, "TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE", 7, 0, nullptr, 255, 1, 3, true, true, 255},
  {PS::TONE, "ToneKeyOffPitchEnvelopeEditor", "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL", 24, 0, "TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE", 25, 0, nullptr, 255, 1, 3, true, true, 255},
};
// clang-format on
static_assert(sizeof(envelopeTable) / sizeof(envelopeTable[0]) == int(EnvelopeClass::Count),
              "one row per envelope editor class");

// Gives the constructors of the different template classes one common function type, so that they
// can stand in the factory array.
template <EnvelopeClass W> EnvelopeEditorWidget *make(QWidget *parent) {
  return new ConstantEnvelopeEditorWidget<W>(parent);
}

quint32 attribMaximum(PS::Category category, uint id) {
  return PsGetParameterAttrib(category, id).maximum;
}

// A step fader's range: 0 up to `maximum`, shown around the item's centre
// (a tone offset envelope's 128 shows as 0) with the item's default, both
// shifted like the values.
ControlRange stepRange(PS::Category category, uint id, qint64 maximum, int shift) {
  const PsParameterAttrib &a = PsGetParameterAttrib(category, id);
  // A negative shift counts as none, as in shiftConversion(); shifting by a negative number of
  // bits is undefined in C++.
  const int s = qMax(0, shift);
  return ControlRange(0, maximum, qint64(a.center >> s), qint64(a.defaultValue >> s));
}

// The fader maximum of a stored maximum m shown shifted right by s bits.
qint64 shiftedMaximum(quint32 m, int s) { return qint64((quint64(m) + 1) >> s) - 1; }

// The first function turns a stored value into a fader value, the second turns it back. The low
// bits don't survive the way back: with shift 6 a stored 1000 shows as 15, and setting 15 stores
// 960.
ValueConversion shiftConversion(const char *name, int shift) {
  if (shift <= 0)
    return conv::identity();
  return conv::custom(QLatin1String(name), [shift](qint64 v) { return qint64(quint64(v) >> shift); },
                      [shift](qint64 f) { return qint64(quint64(f) << shift); });
}
} // namespace

// An index outside the table is clamped to the first or last row, so the reference returned is
// valid for whatever value comes in; createEnvelopeEditor() answers such a value with null
// instead.
const EnvelopeEditorConstants &envelopeEditorConstants(EnvelopeClass which) {
  const int i = qBound(0, int(which), int(EnvelopeClass::Count) - 1);
  return envelopeTable[i];
}

EnvelopeEditorWidget *createEnvelopeEditor(EnvelopeClass which, QWidget *parent) {
  using F = EnvelopeEditorWidget *(*)(QWidget *);
  // Indexed by the value of EnvelopeClass, so the entries must stand in the order of the
  // enumeration, just like the rows of envelopeTable. The static_assert on that table compares the
  // number of rows, not their order.
  static const F factories[] = {
      make<EnvelopeClass::InstKff>,       make<EnvelopeClass::InstTva>,
      make<EnvelopeClass::InstTvf>,       make<EnvelopeClass::SplitKff>,
      make<EnvelopeClass::SplitTva>,      make<EnvelopeClass::SplitTvf>,
      make<EnvelopeClass::ToneKff>,       make<EnvelopeClass::ToneTva>,
      make<EnvelopeClass::ToneTvf>,       make<EnvelopeClass::ToneKeyOffKff>,
      make<EnvelopeClass::ToneKeyOffTva>, make<EnvelopeClass::ToneKeyOffTvf>,
      make<EnvelopeClass::DrumPitch>,     make<EnvelopeClass::TonePitch>,
      make<EnvelopeClass::ToneKeyOffPitch>};
  // A value that names no class yields null, which the caller has to expect. Otherwise the new
  // editor belongs to `parent`, or to the caller when there is none.
  const int i = int(which);
  if (i < 0 || i >= int(EnvelopeClass::Count))
    return nullptr;
  return factories[i](parent);
}

// ------------------------------------------------------------- step unit

EnvelopeStepUnitWidget::EnvelopeStepUnitWidget(int stepIndex, EnvelopeEditorWidget *owner)
    : EditorWidgetBase(owner), ui(new Ui::EnvelopeStepUnitWidget), editor(owner),
      m_stepIndex(stepIndex) {
  ui->setupUi(this);
  // The container is taken over once, here, so the owner must have its own before it creates its
  // units.
  setPsDataContainer(owner->psDataContainer());
}

EnvelopeStepUnitWidget::~EnvelopeStepUnitWidget() { delete ui; }

SimpleFader *EnvelopeStepUnitWidget::levelFader() const { return ui->level; }
SimpleFader *EnvelopeStepUnitWidget::rateFader() const { return ui->rate; }

EnvelopeStepUnitWidget::Category EnvelopeStepUnitWidget::psCategory() const {
  return editor->psCategory();
}

// The step is the last block number, and what precedes it depends on the category. Step 3 of
// envelope 2 gives {2, 3} for an INST or SPLIT editor; a DRUM editor puts its instrument block
// first and ignores the envelope; a TONE editor gives {3} alone.
EnvelopeStepUnitWidget::BlockNumber EnvelopeStepUnitWidget::blocksFor(int envelope) const {
  BlockNumber blocks;
  const Category c = psCategory();
  if (c == PS::INST || c == PS::SPLIT)
    blocks.append(quint16(envelope));
  else if (c == PS::DRUM)
    blocks.append(quint16(editor->instrumentBlock));
  blocks.append(quint16(m_stepIndex));
  return blocks;
}

void EnvelopeStepUnitWidget::setupParts() {
  const QStringList names = editor->stepNames();
  ui->label->setText(names.value(m_stepIndex));
  // The units stand side by side, so only the first one carries the captions for level and rate.
  // That first step shows no rate fader, though its rate is still bound below.
  if (m_stepIndex != 0) {
    ui->levelLabel->hide();
    ui->rateLabel->hide();
  } else {
    ui->rate->hide();
  }
  const QVector<BindingRow> rows = bindingRows();
  bindRows(this, rows.constData(), rows.size(), bindingContext());
}

QVector<BindingRow> EnvelopeStepUnitWidget::bindingRows() const {
  const Category c = psCategory();
  const int levelShift = editor->levelShift(), rateShift = editor->rateShift();
  // The fader works in shifted units, so its maximum is shifted too: a stored maximum of 16383
  // with shift 7 would give (16384 >> 7) - 1 = 127.
  const qint64 levelMax = shiftedMaximum(attribMaximum(c, editor->levelParameterId()), levelShift);
  // A rate maximum of 0 in the constants means that the limit comes from the parameter's own
  // attributes; any other value, such as 1023, is used as it is.
  const qint64 rateMax = editor->rateMaximum() != 0
                             ? editor->rateMaximum()
                             : shiftedMaximum(attribMaximum(c, editor->rateParameterId()), rateShift);
  // The envelope passed here doesn't matter, only how many block numbers the category needs: two
  // for INST, SPLIT and DRUM, one for TONE.
  const RowBlocks rowBlocks = blocksFor(0).size() == 2 ? RowBlocks{Unit0, Unit1} : RowBlocks{Unit0};
  // The rows returned carry pointers to the characters of these names. They are kept in members
  // because local byte arrays would be gone when the function returns; a further call replaces
  // them, so rows from an earlier call should not be used after it.
  auto *self = const_cast<EnvelopeStepUnitWidget *>(this);
  self->m_levelName = PS::parameterName(c, int(editor->levelParameterId())).toLatin1();
  self->m_rateName = PS::parameterName(c, int(editor->rateParameterId())).toLatin1();
  return {
      {"level", m_levelName.constData(), editor->levelParameterId(), rowBlocks, 0,
       shiftConversion("level shift", levelShift),
       stepRange(c, editor->levelParameterId(), levelMax, levelShift)},
      {"rate", m_rateName.constData(), editor->rateParameterId(), rowBlocks, 0,
       shiftConversion("rate shift", rateShift),
       stepRange(c, editor->rateParameterId(), rateMax, rateShift)},
  };
}

// Only moves the faders to the other blocks. The editor reloads the values afterwards, once all
// its units have been moved.
void EnvelopeStepUnitWidget::switchEnvelopeNumber(int envelope) {
  rebindParts(parts(), blocksFor(envelope));
}

void EnvelopeStepUnitWidget::reloadWidget(EditorPartsMixin *part) {
  // A drum unit always follows the instrument chosen on its editor.
  if (psCategory() == PS::DRUM && part) {
    // Only the first block number, the instrument, is replaced; the step behind it stays. This
    // must happen before the base class reloads the part, or the part would still refer to the
    // previous instrument.
    BlockNumber blocks = part->psBlocks();
    if (!blocks.isEmpty() && blocks.first() != quint16(editor->instrumentBlock)) {
      blocks[0] = quint16(editor->instrumentBlock);
      part->setPsBlocks(blocks);
    }
  }
  EditorWidgetBase::reloadWidget(part);
}

void EnvelopeStepUnitWidget::increaseLevel() { stepLevel(ui->level, 1); }

void EnvelopeStepUnitWidget::decreaseLevel() { stepLevel(ui->level, -1); }

// ---------------------------------------------------------------- editor

QStringList EnvelopeEditorWidget::sevenStepNames() {
  // The position in the list is the step index, by which a unit looks up its label.
  static const QStringList names = {
      QStringLiteral("Initial"), QStringLiteral("Attack"),    QStringLiteral("Decay 1"),
      QStringLiteral("Decay 2"), QStringLiteral("Decay 3"),   QStringLiteral("Release 1"),
      QStringLiteral("Release 2")};
  return names;
}

QStringList EnvelopeEditorWidget::threeStepNames() {
  static const QStringList names = {QStringLiteral("Initial"), QStringLiteral("Attack"),
                                    QStringLiteral("Release")};
  return names;
}

EnvelopeEditorWidget::EnvelopeEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::EnvelopeEditorWidget) {
  ui->setupUi(this);
}

EnvelopeEditorWidget::~EnvelopeEditorWidget() { delete ui; }

TvaEnvelopeGraph *EnvelopeEditorWidget::graph() const { return ui->graphWidget; }
QComboBox *EnvelopeEditorWidget::envelopeNumberBox() const { return ui->envelopeNumber; }
QWidget *EnvelopeEditorWidget::loopControl() const { return ui->loopEnvelopeControl; }
QToolButton *EnvelopeEditorWidget::allLevelUpButton() const { return ui->allLevelUp; }
QToolButton *EnvelopeEditorWidget::allLevelDownButton() const { return ui->allLevelDown; }
// A combo box without a selection reports -1, which counts as envelope 0 here.
int EnvelopeEditorWidget::currentEnvelope() const { return qMax(0, ui->envelopeNumber->currentIndex()); }

void EnvelopeEditorWidget::setupParts() {
  setWindowTitle(editorTitle());
  ui->graphWidget->bipolar = isBipolar();
  ui->graphWidget->update();
  // The box is filled before its signal is connected, so on the first setup adding the items
  // doesn't switch envelopes while there are no units yet. The call at the end of this method does
  // the first switch.
  ui->envelopeNumber->clear();
  for (int i = 0; i < envelopeCount(); ++i)
    ui->envelopeNumber->addItem(QString::number(i));
  connect(ui->envelopeNumber, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &EnvelopeEditorWidget::switchEnvelopeNumber, Qt::UniqueConnection);
  // The slot takes only the category and the id of the four arguments, so a change in any block
  // gets through; reloadGraph() then drops the ids it doesn't draw. Without a container the graph
  // has nothing to follow.
  if (container)
    connect(container,
            qOverload<PS::Category, uint, kiv::lorb::sysex::BlockNumber, uint>(
                &kiv::ted::data::PsDataContainer::changed),
            this, qOverload<PS::Category, uint>(&EnvelopeEditorWidget::reloadGraph),
            Qt::UniqueConnection);
  // Set before the units are created, because a drum unit builds its block numbers from it.
  instrumentBlock = 0;
  // 255 in the constants stands for an envelope without a loop parameter, as in the TONE and DRUM
  // rows, whose loop name is null. The control is then disabled and hidden, and nothing is bound
  // to it.
  if (loopParameterId() == 255) {
    ui->loopEnvelopeControl->setEnabled(false);
    ui->loopEnvelopeControl->hide();
    ui->loopEnvelopeControlLabel->hide();
  } else {
    ui->loopEnvelopeControl->setEnabled(true);
    const QByteArray loopName = PS::parameterName(psCategory(), int(loopParameterId())).toLatin1();
    const BindingRow rows[] = {{"loopEnvelopeControl", loopName.constData(), loopParameterId(), {Unit0}}};
    // Bound to envelope 0 for the moment; the switch at the end of this method moves it to the
    // envelope selected in the box.
    bindRows(this, rows, BindContext{{0}, 0});
  }
  // With a single envelope there is nothing to choose. The hidden box still holds its one item, so
  // currentEnvelope() keeps working.
  if (envelopeCount() < 2) {
    ui->envelopeNumber->hide();
    ui->envelopeNumberLabel->hide();
  }
  // Units are appended in step order, so a unit's place in the list and in the layout equals its
  // step index. Each has this editor as its Qt parent.
  for (int i = 0; i < stepCount(); ++i) {
    auto *unit = new EnvelopeStepUnitWidget(i, this);
    addChildEditor(unit);
    ui->horizontalLayout_2->addWidget(unit);
    units.append(unit);
  }
  switchEnvelopeNumber(currentEnvelope());
}

void EnvelopeEditorWidget::switchEnvelopeNumber(int envelope) {
  // The combo box sends -1 when it loses its selection, for instance when it is cleared; block
  // numbers are unsigned, so that must not reach them.
  if (envelope < 0)
    return;
  // The loop control is the one part this class binds on the editor itself. It has one value per
  // envelope, hence a single block number without a step; editors without a loop parameter have no
  // such part to move.
  if (!parts().isEmpty())
    rebindParts(parts(), BlockNumber{quint16(envelope)});
  for (EnvelopeStepUnitWidget *unit : units)
    unit->switchEnvelopeNumber(envelope);
  // Comes last, so that the values and the graph are taken from the new blocks and not from those
  // of the previous envelope.
  reloadFromPsData();
}

void EnvelopeEditorWidget::reload() { EditorWidgetBase::reload(); }

void EnvelopeEditorWidget::reloadFromPsData() {
  EditorWidgetBase::reloadFromPsData();
  // The graph is not a bound part, so it has to be redrawn separately.
  reloadGraph();
}

void EnvelopeEditorWidget::reloadGraph() { reloadGraph(psCategory(), levelParameterId()); }

// A change of either the level or the rate redraws all the points, whichever step or envelope it
// belongs to; other parameters and categories are ignored. The overload without arguments passes
// the level's id to get past this check.
void EnvelopeEditorWidget::reloadGraph(PS::Category category, uint id) {
  if (category != psCategory() || (id != levelParameterId() && id != rateParameterId()))
    return;
  if (!container)
    return;
  EnvelopePoints points;
  const int envelope = currentEnvelope();
  for (int i = 0; i < stepCount(); ++i) {
    // The same rule as EnvelopeStepUnitWidget::blocksFor(); the two must agree, or the graph would
    // show other values than the faders.
    BlockNumber blocks;
    if (category == PS::INST || category == PS::SPLIT)
      blocks.append(quint16(envelope));
    else if (category == PS::DRUM)
      blocks.append(quint16(instrumentBlock));
    blocks.append(quint16(i));
    // These are stored values, not shifted as they are for the faders, which is why the graph's
    // level maximum below is the unshifted one.
    points.append(qMakePair(container->uintValue(int(levelParameterId()), blocks, 0),
                            container->uintValue(int(rateParameterId()), blocks, 0)));
  }
  ui->graphWidget->setSustainStep(sustainStep());
  // Capped before the conversion to int, since a maximum above 0x7fffffff would not fit and could
  // turn negative.
  ui->graphWidget->setLevelMaximum(int(qMin<quint32>(attribMaximum(category, levelParameterId()), 0x7fffffff)));
  ui->graphWidget->setPoints(points);
  ui->graphWidget->update();
}

// Raising or lowering every level is one change of the user's: one step.
void EnvelopeEditorWidget::on_allLevelUp_clicked() {
  // A named local that lasts until the slot returns, so the changes of all the units fall within
  // it.
  UndoStep step(this);
  for (EnvelopeStepUnitWidget *unit : units)
    unit->increaseLevel();
}

void EnvelopeEditorWidget::on_allLevelDown_clicked() {
  UndoStep step(this);
  for (EnvelopeStepUnitWidget *unit : units)
    unit->decreaseLevel();
}

// Turning the wheel over one of the two level buttons works like clicking it, and the direction
// decides which one is clicked, not the button under the pointer.
void EnvelopeEditorWidget::wheelEvent(QWheelEvent *event) {
  // childAt() takes coordinates of this widget, widgetAt() those of the screen, hence the mapping
  // for the second attempt.
  QWidget *under = childAt(event->position().toPoint());
  if (!under)
    under = QApplication::widgetAt(mapToGlobal(event->position().toPoint()));
  if (under == ui->allLevelUp || under == ui->allLevelDown) {
    const QPoint d = event->angleDelta();
    // The horizontal angle counts only when there is no vertical one. Only the sign matters: 120
    // and 240 both give one click, which runs the button's slot and so makes one undo step.
    const int delta = d.y() != 0 ? d.y() : d.x();
    (delta < 0 ? ui->allLevelDown : ui->allLevelUp)->click();
  }
  // Accepted wherever the pointer is, so the wheel doesn't go on to scroll a surrounding widget.
  event->accept();
}

} // namespace gui
} // namespace ted
} // namespace kiv

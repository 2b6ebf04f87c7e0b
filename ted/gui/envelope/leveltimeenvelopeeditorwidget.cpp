/*
 * Builds one column of level and time faders per envelope step and draws the same stored values as
 * a curve. The editor's setupParts creates the units, and each unit binds its two faders to the
 * block pair of oscillator and step. The graph does not read the faders: updateGraph fetches
 * levels and times from the container and runs again whenever the container reports a change to
 * either parameter. The container must therefore be set before setupParts, or the change signal is
 * not connected.
 */
#include "ted/gui/envelope/leveltimeenvelopeeditorwidget.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/envelope/envelopeeditorwidget.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/gui/envelope/steplevel.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/simplefader.h"
#include "ui_leveltimeenvelopeeditorwidget.h"
#include "ui_leveltimeenvelopestepunitwidget.h"

#include <QHBoxLayout>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

// ------------------------------------------------------------- step unit

LevelTimeEnvelopeStepUnitWidget::LevelTimeEnvelopeStepUnitWidget(
    quint16 oscillator, int stepIndex, LevelTimeEnvelopeEditorWidget *owner)
    : EditorWidgetBase(owner), ui(new Ui::LevelTimeEnvelopeStepUnitWidget), editor(owner),
      oscillatorNumber(oscillator), step(stepIndex) {
  ui->setupUi(this);
  switchEnvelopeNumber();
  // Takes whatever container the owner holds at this moment, which is why the units are created in
  // the editor's setupParts and not in its constructor.
  setPsDataContainer(owner->psDataContainer());
}

LevelTimeEnvelopeStepUnitWidget::~LevelTimeEnvelopeStepUnitWidget() { delete ui; }

SimpleFader *LevelTimeEnvelopeStepUnitWidget::levelFader() const { return ui->level; }
SimpleFader *LevelTimeEnvelopeStepUnitWidget::timeFader() const { return ui->time; }

LevelTimeEnvelopeStepUnitWidget::Category LevelTimeEnvelopeStepUnitWidget::psCategory() const {
  return editor->psCategory();
}

void LevelTimeEnvelopeStepUnitWidget::setupParts() {
  // value() yields an empty label when the step lies beyond the list of names, where at() would
  // assert.
  ui->label->setText(editor->stepNames().value(step));
  // Step 0 hides its time fader and, as the leftmost column, is the one that keeps the captions.
  // The hidden fader is still bound below, and updateGraph still reads the time stored for step 0.
  if (step == 0) {
    ui->time->hide();
  } else {
    ui->levelLabel->hide();
    ui->timeLabel->hide();
  }
  const Category c = psCategory();
  // The rows hold bare pointers into these two byte arrays, so the arrays have to stay alive until
  // bindRows has returned.
  const QByteArray levelName = PS::parameterName(c, int(editor->levelItemId())).toLatin1();
  const QByteArray timeName = PS::parameterName(c, int(editor->timeItemId())).toLatin1();
  const BindingRow rows[] = {
      {"level", levelName.constData(), editor->levelItemId(), {Unit0, Unit1}},
      {"time", timeName.constData(), editor->timeItemId(), {Unit0, Unit1}},
  };
  bindRows(this, rows, BindContext{{oscillatorNumber, quint16(step)}, 0});
}

void LevelTimeEnvelopeStepUnitWidget::switchEnvelopeNumber() {
  // The order of the block numbers matters: oscillator first, then step. updateGraph builds its
  // addresses the same way.
  const BlockNumber blocks{oscillatorNumber, quint16(step)};
  for (EditorPartsMixin *part : parts())
    part->setPsBlocks(blocks);
}

void LevelTimeEnvelopeStepUnitWidget::increaseLevel() { stepLevel(ui->level, 1); }

void LevelTimeEnvelopeStepUnitWidget::decreaseLevel() { stepLevel(ui->level, -1); }

// ---------------------------------------------------------------- editor

namespace {
QStringList pitchNames() {
  static const QStringList names = {QStringLiteral("Initial"), QStringLiteral("Attack"),
                                    QStringLiteral("Decay"), QStringLiteral("Release")};
  return names;
}
} // namespace

QStringList LayerToneAmpEnvelopeEditorWidget::stepNames() const {
  return EnvelopeEditorWidget::sevenStepNames();
}
QStringList LayerToneFilterEnvelopeEditorWidget::stepNames() const {
  return EnvelopeEditorWidget::sevenStepNames();
}
QStringList LayerTonePitchEnvelopeEditorWidget::stepNames() const { return pitchNames(); }

LevelTimeEnvelopeEditorWidget::LevelTimeEnvelopeEditorWidget(int oscillatorNumber, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::LevelTimeEnvelopeEditorWidget) {
  // Only work that needs no answer from the concrete editor happens here, since its virtual
  // methods cannot be reached from a base constructor. Title, centre line and step units wait for
  // setupParts.
  ui->setupUi(this);
  if (oscillatorNumber >= 0)
    blocks.append(quint16(oscillatorNumber));
  else
    qWarning("Level/time envelope editor: oscillator number %d refused", oscillatorNumber);
  graph = new TvaEnvelopeGraph(this);
  auto *box = new QHBoxLayout;
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(graph);
  ui->graphBase->setLayout(box);
}

LevelTimeEnvelopeEditorWidget::~LevelTimeEnvelopeEditorWidget() { delete ui; }

QWidget *LevelTimeEnvelopeEditorWidget::graphBase() const { return ui->graphBase; }

void LevelTimeEnvelopeEditorWidget::setupParts() {
  // Without an oscillator there is nothing to bind: the editor stays empty.
  if (!hasOscillator())
    return;
  // Oscillators count from 0 in the data and from 1 on screen, so number 0 gives "OSC1 Amp
  // Envelope".
  setWindowTitle(envelopeTitle().arg(blocks.first() + 1));
  graph->bipolar = showsCentreLine();
  graph->update();
  // The slot takes just the category and id of the signal, so a change to another oscillator's
  // envelope refreshes this graph too. The unique connection keeps a second call from doubling the
  // updates.
  if (container)
    connect(container,
            qOverload<PS::Category, uint, kiv::lorb::sysex::BlockNumber, uint>(
                &kiv::ted::data::PsDataContainer::changed),
            this, qOverload<PS::Category, uint>(&LevelTimeEnvelopeEditorWidget::updateGraph),
            Qt::UniqueConnection);
  for (int i = 0; i < stepCount(); ++i) {
    auto *unit = new LevelTimeEnvelopeStepUnitWidget(blocks.first(), i, this);
    addChildEditor(unit);
    ui->horizontalLayout_17->addWidget(unit);
    stepUnits.append(unit);
    // The faders are collected in the order level, time for each step; parts() returns this list.
    // The cast goes sideways from the fader class to its mixin, hence dynamic_cast.
    stepParts.append(dynamic_cast<EditorPartsMixin *>(unit->levelFader()));
    stepParts.append(dynamic_cast<EditorPartsMixin *>(unit->timeFader()));
  }
  updateGraph();
}

// Passing the level id gets the call through the filter of the overload below; the time id would
// do equally well.
void LevelTimeEnvelopeEditorWidget::updateGraph() { updateGraph(psCategory(), levelItemId()); }

void LevelTimeEnvelopeEditorWidget::updateGraph(PS::Category category, uint id) {
  if (category != psCategory() || (id != levelItemId() && id != timeItemId()))
    return;
  if (!container || !hasOscillator())
    return;
  const quint32 maxTime = PsGetParameterAttrib(category, timeItemId()).maximum;
  const quint32 maxLevel = PsGetParameterAttrib(category, levelItemId()).maximum;
  EnvelopePoints points;
  for (int i = 0; i < stepCount(); ++i) {
    // The copy is extended by the step number so that the member keeps the oscillator alone for
    // the next step.
    BlockNumber b = blocks;
    b.append(quint16(i));
    const uint level = container->uintValue(int(levelItemId()), b, 0);
    // A stored time above the maximum (a set from elsewhere) shows as the
    // maximum; a maximum of 0 never divides.
    const quint32 time = qMin<quint32>(container->uintValue(int(timeItemId()), b, 0), maxTime);
    // The scale is inverted: the longest time gives 0 and time 0 gives 1023. With a maximum of
    // 127, a time of 32 gives 95 * 1023 / 127, cut to 765.
    const uint y = maxTime > 0 ? uint(double(maxTime - time) * 1023.0 / double(maxTime)) : 1023;
    points.append(qMakePair(level, y));
  }
  graph->setSustainStep(sustainIndex());
  // The attribute is unsigned; without the cap a maximum above 0x7fffffff would turn negative as
  // an int.
  graph->setLevelMaximum(int(qMin<quint32>(maxLevel, 0x7fffffff)));
  graph->setPoints(points);
  graph->update();
}

void LevelTimeEnvelopeEditorWidget::reload() {
  EditorWidgetBase::reload();
  updateGraph();
}

void LevelTimeEnvelopeEditorWidget::adaptToParameterEditor() {
  // The graph is hidden and not deleted, because updateGraph goes on writing to it with each
  // matching change.
  graph->hide();
  layout()->setContentsMargins(0, 0, 0, 0);
  EditorWidgetBase::adaptToParameterEditor();
}

} // namespace gui
} // namespace ted
} // namespace kiv

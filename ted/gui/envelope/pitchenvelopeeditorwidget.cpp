/*
 * Edits a short pitch envelope in which each step has a coarse, a fine and a rate fader, and
 * paints the result as a coloured line. Control runs from the container's change signal, or from
 * reloadFromPsData, into reloadGraph, which collects one (level, rate) pair per step unit and
 * stores the list in the graph widget. The graph turns pairs into pixels only when it paints,
 * using the parameter maxima it gets through its editor pointer. setupParts has to run first,
 * because reloadGraph does nothing until the units exist.
 */
#include "ted/gui/envelope/pitchenvelopeeditorwidget.h"

#include "ted/data/container/psdatacontainer.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/simplefader.h"
#include "ui_pitchenvelopeeditorwidget.h"
#include "ui_pitchenvelopestepunitwidget.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

// ----------------------------------------------------------------- graph

PitchEnvelopeGraph::PitchEnvelopeGraph(QWidget *parent)
    : QWidget(parent), editor(qobject_cast<PitchEnvelopeEditorWidget *>(parent)) {
  setMinimumSize(100, 100);
}

QColor PitchEnvelopeGraph::segmentColour(int segment) {
  static const QList<QColor> colours = {QColor(Qt::black), QColor(Qt::red), QColor(Qt::black)};
  // Repeats after three segments. The index must not be negative, as at() does not accept a
  // negative position.
  return colours.at(segment % 3);
}

QVector<QPointF> PitchEnvelopeGraph::screenPoints() const {
  QVector<QPointF> result;
  if (pitchPoints.isEmpty())
    return result;
  // The maxima stay 0 when the parent was not a pitch envelope editor. All points then fall on the
  // bottom left corner instead of causing a division by zero.
  double levelMax = 0, rateMax = 0;
  if (editor) {
    levelMax = PsGetParameterAttrib(editor->psCategory(), editor->levelParameterId()).maximum;
    rateMax = PsGetParameterAttrib(editor->psCategory(), editor->rateParameterId()).maximum;
  }
  const int n = pitchPoints.size();
  const double w = width(), h = height();
  double a = 0;
  // Each step after the first can use at most an equal part of the width, and a higher rate uses
  // less of it. With four points in a widget 300 pixels wide, rate 0 advances 100 pixels, half the
  // maximum rate 50, and the full rate none. The rate of the first point is not used.
  for (int i = 0; i < n; ++i) {
    const auto &p = pitchPoints.at(i);
    if (i > 0) {
      // A rate maximum of 0 would divide by zero: every step then has no width.
      const double share = rateMax > 0 ? 1.0 - p.second / rateMax : 0.0;
      a += share / (n - 1);
    }
    // Widget coordinates grow downwards, so the maximum level maps to 0 and level 0 to the full
    // height.
    const double y = levelMax > 0 ? (1.0 - p.first / levelMax) * h : h;
    result.append(QPointF(w * a, y));
  }
  return result;
}

void PitchEnvelopeGraph::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  if (pitchPoints.isEmpty())
    return;
  const QVector<QPointF> points = screenPoints();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(rect(), Qt::white);
  // Draws one line fewer than there are points; a single point leaves just the white background.
  for (int i = 0; i + 1 < points.size(); ++i) {
    painter.setPen(QPen(segmentColour(i), 4));
    painter.drawLine(points.at(i), points.at(i + 1));
  }
}

// ------------------------------------------------------------- step unit

namespace {
QStringList pitchStepNames() {
  static const QStringList names = {QStringLiteral("Initial"), QStringLiteral("Attack"),
                                    QStringLiteral("Release")};
  return names;
}
} // namespace

PitchEnvelopeStepUnitWidget::PitchEnvelopeStepUnitWidget(int stepIndex,
                                                         PitchEnvelopeEditorWidget *owner)
    : EditorWidgetBase(owner), ui(new Ui::PitchEnvelopeStepUnitWidget), editor(owner),
      m_stepIndex(stepIndex) {
  ui->setupUi(this);
  setPsDataContainer(owner->psDataContainer());
}

PitchEnvelopeStepUnitWidget::~PitchEnvelopeStepUnitWidget() { delete ui; }

SimpleFader *PitchEnvelopeStepUnitWidget::coarseFader() const { return ui->coarse; }
SimpleFader *PitchEnvelopeStepUnitWidget::fineFader() const { return ui->fine; }
SimpleFader *PitchEnvelopeStepUnitWidget::rateFader() const { return ui->rate; }

PitchEnvelopeStepUnitWidget::Category PitchEnvelopeStepUnitWidget::psCategory() const {
  return editor->psCategory();
}

void PitchEnvelopeStepUnitWidget::setupParts() {
  ui->label->setText(pitchStepNames().value(m_stepIndex));
  // The captions appear only in the first column. That column hides its rate fader, matching the
  // graph, which ignores the first rate, yet the fader is bound like the others.
  if (m_stepIndex != 0) {
    ui->coarseLabel->hide();
    ui->fineLabel->hide();
    ui->rateLabel->hide();
  } else {
    ui->rate->hide();
  }
  const Category c = psCategory();
  // The binding rows below keep raw pointers into these arrays, so they must live until bindRows
  // is done.
  const QByteArray levelName = PS::parameterName(c, int(editor->levelParameterId())).toLatin1();
  const QByteArray rateName = PS::parameterName(c, int(editor->rateParameterId())).toLatin1();
  // Coarse and fine are two views of one stored level centred on 8192.
  const auto coarseFine = conv::coarseFineStep();
  // The offsets equal the middle values in the ranges below, 64 for coarse and 128 for fine.
  ui->coarse->setDisplayOffset(64);
  ui->fine->setDisplayOffset(128);
  const BindingRow rows[] = {
      {"coarse", levelName.constData(), editor->levelParameterId(), {Unit0}, 0, coarseFine.first,
       ControlRange(1, 127, 64, 64)},
      {"fine", levelName.constData(), editor->levelParameterId(), {Unit0}, 0, coarseFine.second,
       ControlRange(0, 255, 128, 128)},
      {"rate", rateName.constData(), editor->rateParameterId(), {Unit0}},
  };
  // The step index is the only block number here; these envelopes have no oscillator or envelope
  // number in front of it.
  bindRows(this, rows, BindContext{{quint16(m_stepIndex)}, 0});
}

// ---------------------------------------------------------------- editor

PitchEnvelopeEditorWidget::PitchEnvelopeEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PitchEnvelopeEditorWidget) {
  ui->setupUi(this);
}

PitchEnvelopeEditorWidget::~PitchEnvelopeEditorWidget() { delete ui; }

PitchEnvelopeGraph *PitchEnvelopeEditorWidget::graph() const { return ui->graphWidget; }

void PitchEnvelopeEditorWidget::setupParts() {
  setWindowTitle(editorTitle());
  // Without a container there is no signal to follow, and the graph then changes only through
  // explicit reloads. The unique connection prevents double updates if setup runs again.
  if (container)
    connect(container,
            qOverload<PS::Category, uint, kiv::lorb::sysex::BlockNumber, uint>(
                &kiv::ted::data::PsDataContainer::changed),
            this, qOverload<PS::Category, uint>(&PitchEnvelopeEditorWidget::reloadGraph),
            Qt::UniqueConnection);
  // A widget can have only one layout, so one is created just when the form did not bring its own.
  if (!ui->stepBase->layout())
    new QHBoxLayout(ui->stepBase);
  for (int i = 0; i < stepCount(); ++i) {
    auto *unit = new PitchEnvelopeStepUnitWidget(i, this);
    addChildEditor(unit);
    ui->stepBase->layout()->addWidget(unit);
    units.append(unit);
  }
  // Set last, so that a change arriving while units are still being added cannot draw an
  // incomplete envelope.
  ready = true;
}

void PitchEnvelopeEditorWidget::reload() { EditorWidgetBase::reload(); }

void PitchEnvelopeEditorWidget::reloadFromPsData() {
  // The base reload comes first so that the graph is built from the units after they have been
  // refreshed.
  EditorWidgetBase::reloadFromPsData();
  reloadGraph();
}

// Supplies a category and id that pass the filter of the overload below, which forces a rebuild.
void PitchEnvelopeEditorWidget::reloadGraph() { reloadGraph(psCategory(), levelParameterId()); }

void PitchEnvelopeEditorWidget::reloadGraph(PS::Category category, uint id) {
  if (!ready || category != psCategory() ||
      (id != levelParameterId() && id != rateParameterId()))
    return;
  // Three steps become four points: Initial, Attack, the hold and Release. The hold repeats the
  // Attack level with rate 0, which screenPoints turns into the widest possible step, a flat
  // stretch.
  QList<QPair<double, double>> points;
  for (PitchEnvelopeStepUnitWidget *unit : units) {
    auto *coarse = dynamic_cast<EditorPartsMixin *>(unit->coarseFader());
    auto *rate = dynamic_cast<EditorPartsMixin *>(unit->rateFader());
    points.append(qMakePair(double(unit->partValueOrFallback(coarse).toUInt()),
                            double(unit->partValueOrFallback(rate).toUInt())));
  }
  // The hold after the "Attack" step.
  if (points.size() >= 2)
    points.insert(2, qMakePair(points.at(1).first, 0.0));
  // The signal also fires for changes that leave these points as they are, so an equal list skips
  // the repaint.
  if (points != ui->graphWidget->pitchPoints) {
    ui->graphWidget->pitchPoints = points;
    ui->graphWidget->update();
  }
}

} // namespace gui
} // namespace ted
} // namespace kiv

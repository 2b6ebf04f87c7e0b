/*
 * Feeds a small envelope graph with values pulled from an owner editor. Fixed properties such as
 * point count and hold step come from a table row chosen by enum value. Once setupParts has
 * connected the container, a change there leads to updateGraph, which rebuilds the whole point
 * list, so no step value needs to be kept in step here.
 */
#include "ted/gui/envelope/toneenvgraphwidgetsub.h"

#include "ted/data/container/psdatacontainer.h"
#include "ui_toneenvgraphwidgetsub.h"

#include <QHBoxLayout>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {
// clang-format off
const EnvGraphSubConstants subTable[] = {
  // category       points bipolar hold kind maximum
  {PS::TONE,      3, true,  2,   0, 128},
  {PS::TONE,      4, true,  3,   1, 128},
  {PS::TONE,      4, true,  3,   2, 128},
  {PS::DRUM,      2, true,  255, 0, 128},
  {PS::DRUM,      4, true,  255, 1, 128},
  {PS::DRUM,      4, true,  255, 2, 128},
  {PS::LAYERTONE, 4, true,  3,   0, 128},
  {PS::LAYERTONE, 7, false, 5,   1, 128},
  {PS::LAYERTONE, 7, false, 5,   2, 128},
};
// clang-format on
static_assert(sizeof(subTable) / sizeof(subTable[0]) == int(EnvGraphSubClass::Count),
              "one row per graph class");
} // namespace

// Rows are found by position, so their order must match the enum; the assertion checks only their
// number. An index outside the enum is clamped: Count itself gives the last row.
const EnvGraphSubConstants &envGraphSubConstants(EnvGraphSubClass which) {
  return subTable[qBound(0, int(which), int(EnvGraphSubClass::Count) - 1)];
}

ToneEnvGraphWidgetSub::ToneEnvGraphWidgetSub(EditorWidgetBase *ownerEditor)
    : EditorWidgetBase(ownerEditor), ui(new Ui::ToneEnvGraphWidgetSub), owner(ownerEditor) {
  ui->setupUi(this);
  envelopeGraph = new TvaEnvelopeGraph(this);
  envelopeGraph->setContentsMargins(0, 0, 0, 0);
  // Adding the graph to this layout makes it a child of ui->graph, so Qt destroys it and the
  // destructor deletes only the form object.
  auto *box = new QHBoxLayout(ui->graph);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(envelopeGraph);
}

ToneEnvGraphWidgetSub::~ToneEnvGraphWidgetSub() { delete ui; }

void ToneEnvGraphWidgetSub::hideGraph() {
  envelopeGraph->hide();
  ui->gridLayout->setContentsMargins(0, 0, 0, 0);
  EditorWidgetBase::adaptToParameterEditor();
}

int ToneEnvGraphWidgetSub::rateFromTime(int time) const {
  const int maximum = valueMaximum();
  // With maximum 128, time 0 gives 1023, 64 gives 511 (511.5 truncated) and 128 gives 0.
  if (maximum <= 0)
    return 1023;
  // Times above the maximum (from a set loaded from elsewhere) count as the
  // maximum, so a rate never leaves 0..1023.
  const int t = qBound(0, time, maximum);
  return int(double(maximum - t) * 1023.0 / double(maximum));
}

void ToneEnvGraphWidgetSub::setupParts() {
  // The virtual getters are asked here because the derived class's answers are not available in
  // the base constructor.
  envelopeGraph->bipolar = isBipolar();
  envelopeGraph->update();
  if (container)
    connect(container,
            qOverload<PS::Category, uint, kiv::lorb::sysex::BlockNumber, uint>(
                &kiv::ted::data::PsDataContainer::changed),
            this, &ToneEnvGraphWidgetSub::updateGraph, Qt::UniqueConnection);
  updateGraph();
}

void ToneEnvGraphWidgetSub::reloadFromPsData() {
  EditorWidgetBase::reloadFromPsData();
  updateGraph();
}

void ToneEnvGraphWidgetSub::updateGraph() {
  EnvelopePoints points;
  for (int i = 0; i < pointCount(); ++i) {
    const int level = owner ? owner->envelopeStepValue(i, envelopeKind(), true) : 0;
    const int time = owner ? owner->envelopeStepValue(i, envelopeKind(), false) : 0;
    // Points are unsigned, so a negative level is raised to 0 first instead of wrapping to a huge
    // value.
    points.append(qMakePair(uint(qMax(0, level)), uint(rateFromTime(time))));
  }
  envelopeGraph->setSustainStep(sustainStep());
  envelopeGraph->setLevelMaximum(valueMaximum());
  envelopeGraph->setPoints(points);
  envelopeGraph->update();
}

} // namespace gui
} // namespace ted
} // namespace kiv

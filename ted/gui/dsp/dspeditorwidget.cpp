#include "ted/gui/dsp/dspeditorwidget.h"

#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/dsp/dspparameterdelegate.h"
#include "ted/gui/dsp/dspparameterunitwidget.h"
#include "ted/gui/dsp/formbuilding.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/lookupcombobox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace kiv {
namespace ted {
namespace gui {

namespace {

constexpr int kToneDynamicPanning = 75; // TONE_TONE_DYNAMIC_PANNING
constexpr int kToneTimbreType = 1;      // TONE_TONE_KEYON_TIMBRE_TYPE
const char kThrough[] = "Through";
const char kClipboardName[] = "Dsp";

const BindingRow kDspRows[] = {
    {"dspAlgorithm", "DSP_DSP_ALGORITHM", 2, {}},
};
const BindingRow kToneRows[] = {
    {"dspAlgorithm", "TONE_TONE_DSP_ALGORITHM", 78, {}},
};

// The screen's layouts all have margins and spacing 3.
QGridLayout *grid(QWidget *on, const char *name) { return formbuild::grid(on, name, 3, 3); }

} // namespace

DspEditorWidget::DspEditorWidget(QWidget *parent) : EditorWidgetBase(parent) {
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("DspEditorWidget"));
  setWindowTitle(QStringLiteral("DSP Editor Wdiget"));
  resize(292, 110);
  setBaseSize(200, 200);

  auto *outer = grid(this, "gridLayout_5");
  auto *widget2 = new QWidget(this);
  widget2->setObjectName(QStringLiteral("widget_2"));
  outer->addWidget(widget2, 0, 0);
  outer->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
  outer->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);

  auto *main = grid(widget2, "gridLayout");
  auto *top = new QWidget(widget2);
  top->setObjectName(QStringLiteral("widget"));
  main->addWidget(top, 0, 0, 1, 2);
  auto *row = new QHBoxLayout(top);
  row->setObjectName(QStringLiteral("horizontalLayout"));
  row->setContentsMargins(3, 3, 3, 3);
  row->setSpacing(3);

  auto *widget3 = new QWidget(top);
  widget3->setObjectName(QStringLiteral("widget_3"));
  auto *algorithmGrid = grid(widget3, "gridLayout_4");
  auto *label = new QLabel(QStringLiteral("Algorithm"), widget3);
  label->setObjectName(QStringLiteral("AlgorithmLabel"));
  algorithmGrid->addWidget(label, 0, 0);
  m_dspAlgorithm = new LookupComboBox(widget3);
  m_dspAlgorithm->setObjectName(QStringLiteral("dspAlgorithm"));
  m_dspAlgorithm->setMinimumWidth(140);
  algorithmGrid->addWidget(m_dspAlgorithm, 1, 0);
  algorithmGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);
  row->addWidget(widget3);

  m_enableButton = new QPushButton(QStringLiteral("Enable"), top);
  m_enableButton->setObjectName(QStringLiteral("enableButton"));
  m_enableButton->setCheckable(true);
  row->addWidget(m_enableButton);

  auto *group7 = new QGroupBox(QStringLiteral("7bit Parameter"), widget2);
  group7->setObjectName(QStringLiteral("groupBox7bit"));
  m_parameter7Base = new QWidget(group7);
  m_parameter7Base->setObjectName(QStringLiteral("parameter7Base"));
  grid(group7, "gridLayout_2")->addWidget(m_parameter7Base, 0, 0, Qt::AlignTop);
  main->addWidget(group7, 1, 0, Qt::AlignTop);

  auto *group16 = new QGroupBox(QStringLiteral("16bit Parameter"), widget2);
  group16->setObjectName(QStringLiteral("groupBox16bit"));
  m_parameter16Base = new QWidget(group16);
  m_parameter16Base->setObjectName(QStringLiteral("parameter16Base"));
  grid(group16, "gridLayout_3")->addWidget(m_parameter16Base, 0, 0, Qt::AlignTop);
  main->addWidget(group16, 1, 1, Qt::AlignTop);

  QMetaObject::connectSlotsByName(this);
}

DspEditorWidget::~DspEditorWidget() = default;

EditorWidgetBase::Category DspEditorWidget::psCategory() const {
  return kiv::lorb::sysex::PS::DSP;
}

DspParameterDelegate *DspEditorWidget::createParameterDelegate() const {
  return new DspParameterDelegate;
}

void DspEditorWidget::setupParts() {
  if (uint(algorithmItemId()) == kToneRows[0].id)
    bindRows(this, kToneRows);
  else
    bindRows(this, kDspRows);

  parameter7Units.clear();
  for (int i = 0; i < parameter7Count(); ++i) {
    auto *unit = new DspParameter7UnitWidget(i, this);
    addChildEditor(unit);
    parameter7Units.append(unit);
  }
  layoutParameterUnits(m_parameter7Base, parameter7Units);

  parameter16Units.clear();
  for (int i = 0; i < parameter16Count(); ++i) {
    auto *unit = new DspParameter16UnitWidget(i, this);
    addChildEditor(unit);
    parameter16Units.append(unit);
  }
  layoutParameterUnits(m_parameter16Base, parameter16Units);

  if (container)
    connect(container,
            QOverload<kiv::lorb::sysex::PS::Category, uint, kiv::lorb::sysex::BlockNumber,
                      uint>::of(&kiv::ted::data::PsDataContainer::changed),
            this, &DspEditorWidget::onPsDataChanged, Qt::UniqueConnection);
}

void DspEditorWidget::reloadSpecialListItems() {
  using kiv::ted::data::PsItemStringTable;
  algorithms.fill();
  QStringList names;
  QList<int> ids;
  for (const kiv::ted::data::DspAlgorithm &a : algorithms) {
    names << a.displayName;
    ids << a.id;
  }
  // The algorithm item is stored as the display name and sent as the id.
  PsItemStringTable::registerList(psCategory(), algorithmItemId(), names, ids);
  DspParameterDelegate *delegate = createParameterDelegate();
  delegate->fill(algorithms);
  PsItemStringTable::insert(psCategory(), parameter7ItemId(), delegate);
}

const kiv::ted::data::DspAlgorithm *DspEditorWidget::currentAlgorithm() const {
  if (!container)
    return nullptr;
  return algorithms.findByDisplayName(
      container->value(algorithmItemId(), kiv::lorb::sysex::BlockNumber(), 0));
}

QList<EditorPartsMixin *> DspEditorWidget::relatedParts(EditorPartsMixin *part) {
  QList<EditorPartsMixin *> result = EditorWidgetBase::relatedParts(part);
  if (part != static_cast<EditorPartsMixin *>(m_dspAlgorithm))
    return result;
  // Undoing a change of algorithm also brings back the 7-bit values its
  // defaults replaced.
  for (AbstractDspParameterUnitWidget *unit : parameter7Units)
    result << unit->fader() << unit->comboBox();
  for (AbstractDspParameterUnitWidget *unit : parameter16Units)
    result << unit->fader() << unit->comboBox();
  return result;
}

void DspEditorWidget::reloadFromPsData() {
  for (auto *unit : parameter7Units)
    unit->suspendReload();
  for (auto *unit : parameter16Units)
    unit->suspendReload();
  EditorWidgetBase::reloadFromPsData();
  for (auto *unit : parameter7Units)
    unit->resumeReload();
  for (auto *unit : parameter16Units)
    unit->resumeReload();
  if (!container)
    return;
  // The units learn their parameters before they read their values, and
  // no default is written during a reload.
  container->lock();
  if (!parameter7Units.isEmpty())
    applyAlgorithm(false);
  container->unlock();
  for (auto *unit : parameter7Units)
    unit->reloadFromPsData();
  for (auto *unit : parameter16Units)
    unit->reloadFromPsData();
}

void DspEditorWidget::applyAlgorithm(bool applyDefaults) {
  const kiv::ted::data::DspAlgorithm *algorithm = currentAlgorithm();
  if (!algorithm)
    return;
  for (int j = 0; j < parameter7Units.size(); ++j)
    parameter7Units[j]->setParameter(
        j < algorithm->parameters7.size() ? &algorithm->parameters7.at(j) : nullptr,
        applyDefaults);
  for (int j = 0; j < parameter16Units.size(); ++j)
    parameter16Units[j]->setParameter(
        j < algorithm->parameters16.size() ? &algorithm->parameters16.at(j) : nullptr,
        applyDefaults);
  layoutParameterUnits(m_parameter7Base, parameter7Units);
  layoutParameterUnits(m_parameter16Base, parameter16Units);
}

template <class Unit>
void DspEditorWidget::layoutParameterUnits(QWidget *base, const QList<Unit *> &units) {
  delete base->layout();
  auto *layout = new QGridLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setHorizontalSpacing(3);
  layout->setVerticalSpacing(10);
  for (int i = 0; i < units.size(); ++i)
    layout->addWidget(units.at(i), i / 4, i % 4);
  base->setLayout(layout);
}

void DspEditorWidget::onPsDataChanged(kiv::lorb::sysex::PS::Category category, uint id,
                                      kiv::lorb::sysex::BlockNumber, uint) {
  if (category != psCategory() || int(id) != algorithmItemId())
    return;
  updateDynamicPanning();
  algorithmChanged();
}

void DspEditorWidget::algorithmChanged() {
  suspendUndoBuffer();
  if (!parameter7Units.isEmpty())
    applyAlgorithm(true);
  resumeUndoBuffer();
}

void DspEditorWidget::on_enableButton_clicked() {
  const kiv::lorb::sysex::BlockNumber none;
  if (m_enableButton->isChecked()) {
    // Save the whole block, then run it "Through".
    copyItemsToClipboard(none, blockItemPrefix(), QLatin1String(kClipboardName));
    m_dspAlgorithm->setValueFromString(QLatin1String(kThrough));
    m_dspAlgorithm->setEnabled(false);
  } else {
    m_dspAlgorithm->setEnabled(true);
    // The algorithm key sorts before the parameter keys: its change writes
    // the defaults, which the saved values then overwrite.
    pasteItemsFromClipboard(none, QLatin1String(kClipboardName));
    reloadFromPsData();
  }
}

void DspEditorWidget::reloadAlgorithmList(uint timbre) {
  Q_UNUSED(timbre) // every timbre type offers the same algorithms
  m_dspAlgorithm->setValueTextList(
      kiv::ted::data::PsItemStringTable::names(psCategory(), algorithmItemId()));
  if (m_dspAlgorithm->currentIndex() < 0)
    m_dspAlgorithm->setCurrentIndex(0);
}

void DspEditorWidget::reloadAlgorithmList() {
  bool ok = false;
  const int timbre = kiv::ted::comm::KeyboardCommunicatorTed::instance()->readParameter(
      kiv::lorb::sysex::PS::TONE, kToneTimbreType, 0, 0, kiv::lorb::sysex::BlockNumber(), 3, &ok);
  if (ok)
    reloadAlgorithmList(uint(timbre));
}

ToneDspEditorWidget::ToneDspEditorWidget(QWidget *parent) : DspEditorWidget(parent) {}

EditorWidgetBase::Category ToneDspEditorWidget::psCategory() const {
  return kiv::lorb::sysex::PS::TONE;
}

DspParameterDelegate *ToneDspEditorWidget::createParameterDelegate() const {
  return new ToneDspParameterDelegate;
}

void ToneDspEditorWidget::updateDynamicPanning() {
  if (!container)
    return;
  const kiv::lorb::sysex::BlockNumber none;
  const bool through = container->value(algorithmItemId(), none, 0) == QLatin1String(kThrough);
  container->setIntValue(through ? 0 : 1, kToneDynamicPanning, none, 0, true);
}

} // namespace gui
} // namespace ted
} // namespace kiv

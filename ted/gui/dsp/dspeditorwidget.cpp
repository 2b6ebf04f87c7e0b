#include "ted/gui/dsp/dspeditorwidget.h"

#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/dsp/dsplongparameterfader.h"
#include "ted/gui/dsp/dspparameterdelegate.h"
#include "ted/gui/dsp/dspparameterunitwidget.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ui_dspeditorwidget.h"

#include <QGridLayout>
#include <QPushButton>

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

} // namespace

DspEditorWidget::DspEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::DspEditorWidget) {
  ui->setupUi(this);
}

DspEditorWidget::~DspEditorWidget() { delete ui; }

LookupComboBox *DspEditorWidget::algorithmCombo() const { return ui->dspAlgorithm; }
QPushButton *DspEditorWidget::enableButton() const { return ui->enableButton; }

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
  layoutParameterUnits(ui->parameter7Base, parameter7Units);

  parameter16Units.clear();
  for (int i = 0; i < parameter16Count(); ++i) {
    auto *unit = new DspParameter16UnitWidget(i, this);
    addChildEditor(unit);
    parameter16Units.append(unit);
  }
  layoutParameterUnits(ui->parameter16Base, parameter16Units);

  if (container) {
    connect(container,
            QOverload<kiv::lorb::sysex::PS::Category, uint, kiv::lorb::sysex::BlockNumber,
                      uint>::of(&kiv::ted::data::PsDataContainer::changed),
            this, &DspEditorWidget::onPsDataChanged, Qt::UniqueConnection);
    // A write that goes to the keyboard is announced just before its
    // change: remember which algorithm was sent, so that the change can be
    // told apart from one that only mirrors the keyboard (a receive).
    connect(container, &kiv::ted::data::PsDataContainer::sent, this,
            [this](kiv::lorb::sysex::PS::Category category, uint id,
                   const kiv::lorb::sysex::BlockNumber &, uint) {
              if (category != psCategory() || int(id) != algorithmItemId() || !container)
                return;
              sentAlgorithm = container->value(algorithmItemId(), kiv::lorb::sysex::BlockNumber(), 0);
              algorithmWasSent = true;
            });
  }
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
  if (part != static_cast<EditorPartsMixin *>(ui->dspAlgorithm))
    return result;
  // Undoing a change of algorithm also brings back the values its defaults
  // replaced: the 7-bit ones, and the long ones of the long units (the only
  // faders bound to every entry of the long array).  The algorithm's own
  // record comes first, so that the defaults its undo writes are then
  // overwritten by the values held before.
  for (AbstractDspParameterUnitWidget *unit : parameter7Units)
    result << unit->fader() << unit->comboBox();
  for (AbstractDspParameterUnitWidget *unit : parameter16Units)
    result << unit->fader() << unit->comboBox();
  for (AbstractDspParameterUnitWidget *unit : parameter16Units)
    result << static_cast<EditorPartsMixin *>(unit->simpleFader());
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
  // The switch and the box show the state of the set shown, whichever set
  // that is now.
  showSwitchState(shownSwitchState());
  showStoredParameters();
}

void DspEditorWidget::showStoredParameters() {
  if (!container)
    return;
  // The units learn their parameters before they read their values, and
  // no default is written.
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
  unitsAlgorithm = algorithm->displayName;
  for (int j = 0; j < parameter7Units.size(); ++j)
    parameter7Units[j]->setParameter(
        j < algorithm->parameters7.size() ? &algorithm->parameters7.at(j) : nullptr,
        applyDefaults);
  for (int j = 0; j < parameter16Units.size(); ++j)
    parameter16Units[j]->setParameter(
        j < algorithm->parameters16.size() ? &algorithm->parameters16.at(j) : nullptr,
        applyDefaults);
  layoutParameterUnits(ui->parameter7Base, parameter7Units);
  layoutParameterUnits(ui->parameter16Base, parameter16Units);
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
  if (category != psCategory())
    return;
  // Whoever changed the block, the switch and the box show what the set
  // runs now.
  const int item = int(id);
  if (item == algorithmItemId() || item == parameter7ItemId() || item == parameter16ItemId())
    showSwitchState(shownSwitchState());
  if (item != algorithmItemId())
    return;
  const bool edited = algorithmWasSent && container &&
                      sentAlgorithm == container->value(algorithmItemId(),
                                                        kiv::lorb::sysex::BlockNumber(), 0);
  algorithmWasSent = false;
  if (!edited) {
    // The algorithm was not sent: it came from the keyboard (a receive)
    // together with its parameter values, which defaults must not replace
    // nor be sent over.  The units only follow it.
    showStoredParameters();
    return;
  }
  updateDynamicPanning();
  if (const kiv::ted::data::DspAlgorithm *previous = algorithms.findByDisplayName(unitsAlgorithm)) {
    const kiv::ted::data::DspAlgorithm *now = currentAlgorithm();
    writeNamesAsNumbers(*previous, now ? now->parameters7.size() : 0);
  }
  algorithmChanged();
}

void DspEditorWidget::writeNamesAsNumbers(const kiv::ted::data::DspAlgorithm &previous, int first) {
  if (!container)
    return;
  const kiv::lorb::sysex::BlockNumber none;
  for (int j = first; j < previous.parameters7.size() && j < parameter7Count(); ++j) {
    const QString key = container->makeKey(parameter7ItemId(), none, uint(j));
    if (!container->contains(key))
      continue;
    int value = 0;
    if (previous.parameters7.at(j).valueOfName(container->valueForKey(key), &value))
      container->setValueForKey(QString::number(value), key);
  }
}

void DspEditorWidget::algorithmChanged() {
  suspendUndoBuffer();
  if (!parameter7Units.isEmpty())
    applyAlgorithm(true);
  resumeUndoBuffer();
}

void DspEditorWidget::on_enableButton_clicked() {
  if (!container)
    return;
  // Switching the effect off or on again is one step of the shown set's
  // history, whatever it writes, and the step keeps what the switch keeps
  // for that set: undo and redo show the switch and the box as they were,
  // and the next press saves or gives back what it did before.
  UndoStep step(this);
  const QString setName = shownSetName();
  // Undo gives back the state as it was kept, also one whose block was
  // replaced since: undoing that replacement too shows it off again.
  const SwitchState before = switchStateOf(setName);
  const SwitchState shown = shownSwitchState();
  const kiv::lorb::sysex::BlockNumber none;
  if (ui->enableButton->isChecked()) {
    // Save the whole block for this set, then run it "Through".
    copyItemsToClipboard(none, blockItemPrefix(), QLatin1String(kClipboardName));
    SwitchState off;
    off.off = true;
    off.savedBlock = copyBufferEntry(QLatin1String(kClipboardName));
    ui->dspAlgorithm->setValueFromString(QLatin1String(kThrough));
    off.ranWhenOff = runningBlock();
    setSwitchState(setName, off);
  } else {
    setSwitchState(setName, SwitchState());
    // The block saved from this set goes back into this set alone, never
    // into another set selected with it, and only while the set still runs
    // what the switch left.  The algorithm key sorts before the parameter
    // keys: its change writes the defaults, which the saved values then
    // overwrite.  Nothing saved: the box is only freed.
    if (shown.off && !shown.savedBlock.isEmpty()) {
      setCopyBufferEntry(QLatin1String(kClipboardName), shown.savedBlock);
      pasteItemsFromClipboard(none, QLatin1String(kClipboardName), false);
    }
    reloadFromPsData();
  }
  const SwitchState after = switchStateOf(setName);
  const QPointer<DspEditorWidget> self(this);
  keepScreenStateInStep([self, setName, before, after](bool redo) {
    if (self)
      self->setSwitchState(setName, redo ? after : before);
  });
}

QString DspEditorWidget::shownSetName() const { return container ? container->name : QString(); }

DspEditorWidget::SwitchState DspEditorWidget::switchStateOf(const QString &setName) const {
  return switchStates.value(setName);
}

DspEditorWidget::SwitchState DspEditorWidget::shownSwitchState() const {
  const SwitchState state = switchStateOf(shownSetName());
  if (state.off && runningBlock() != state.ranWhenOff)
    return SwitchState();
  return state;
}

QMap<QString, QString> DspEditorWidget::runningBlock() const {
  QMap<QString, QString> block;
  if (!container)
    return block;
  const kiv::lorb::sysex::BlockNumber none;
  const PsDataContainer::ValueMap &values = container->values;
  for (int id : {algorithmItemId(), parameter7ItemId(), parameter16ItemId()}) {
    // Every entry of the item: its keys differ only after the last "|".
    const QString key = container->makeKey(id, none, 0);
    const QString item = key.left(key.lastIndexOf(QLatin1Char('|')) + 1);
    for (auto it = values.lowerBound(item); it != values.constEnd() && it.key().startsWith(item); ++it)
      block.insert(it.key(), it.value());
  }
  return block;
}

void DspEditorWidget::setSwitchState(const QString &setName, const SwitchState &state) {
  if (state.off) {
    switchStates.insert(setName, state);
    // The state belongs to the set's history: when the history is emptied
    // (the set reset to its file, or replaced by the keyboard's), the
    // switch is on again for it.
    if (!historyWatches.contains(setName))
      historyWatches.insert(setName, connect(undoBufferOf(setName), &UndoBuffer::cleared, this, [this, setName] {
                              setSwitchState(setName, SwitchState());
                            }));
  } else {
    switchStates.remove(setName);
    disconnect(historyWatches.take(setName));
  }
  if (setName == shownSetName())
    showSwitchState(shownSwitchState());
}

void DspEditorWidget::showSwitchState(const SwitchState &state) {
  ui->enableButton->setChecked(state.off);
  ui->dspAlgorithm->setEnabled(!state.off);
}

void DspEditorWidget::reloadAlgorithmList(uint timbre) {
  Q_UNUSED(timbre) // every timbre type offers the same algorithms
  ui->dspAlgorithm->setValueTextList(
      kiv::ted::data::PsItemStringTable::names(psCategory(), algorithmItemId()));
  if (ui->dspAlgorithm->currentIndex() < 0)
    ui->dspAlgorithm->setCurrentIndex(0);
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

/*
 * Edits the settings of one drum key and can move to another key without being rebuilt.
 * setupParts() binds the controls from one static table under the unit's key, and setInstNumber()
 * later swaps the key in each binding and reloads. The envelope graphs get their points from
 * envelopeStepValue(), which scales stored values to the range the dials use. A click on an
 * envelope button goes to the owning editor if there is one, otherwise the unit opens its own
 * area. On some models a new instrument is stored only after the keyboard has been prepared for
 * it.
 */
#include "ted/gui/drum/drumeditorunitwidgetforpublish.h"

#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/keyboarduimode.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "ted/data/container/devutilities.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/drum/drumeditorwidgetforpublish.h"
#include "ted/gui/drum/drumsubeditorconversions.h"
#include "ted/gui/envelope/toneenvgraphwidgetsub.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/partssynchronizer.h"

#include "ui_drumeditorunitwidgetforpublish.h"

#include <QFile>
#include <QHBoxLayout>
#include <QMutex>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {
constexpr int kDrum = PS::DRUM;
// The item id of the instselect row in unitRows(); the instrument names are registered under it.
constexpr uint kInstSelect = 15;

// An 8-bit item (0..255, centre 128) on a 0..127 dial.
ControlRange halvedRange() { return ControlRange(0, 127, 64, 64); }
// Goes with halvedRange(). halvedValue() brings stored values to the same scale for the graphs:
// 255 becomes 127 and the centre 128 becomes 64.
ValueConversion halved() { return conv::halfResolution(127, 255); }
} // namespace

// One table serves every unit, because Unit0 is filled in from the BindContext when the rows are
// bound. Rows with a second block number, such as {Unit0, 1}, keep that number when the unit
// changes its key.
const BindingRow *DrumEditorUnitWidgetForPublish::unitRows(int *count) {
  // A pair of conversions for one stored item: the first serves the coarse dial, the second the
  // fine dial. It must be initialised before the rows that copy from it.
  static const auto pitch = drumsub::pitchKeyCent();
  static const BindingRow rows[] = {
      {"instselect", "DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER", 15, {Unit0}},
      {"rxNoteOff", "DRUM_DRUM_INSTRUMENTS_RX_NOTEOFF", 2, {Unit0}},
      {"volume", "DRUM_DRUM_INSTRUMENTS_VOLUME", 9, {Unit0}, 0, conv::halfResolution(63, 127),
       ControlRange(0, 63, 0, 63)},
      {"reverbSend", "DRUM_DRUM_INSTRUMENTS_REVERB_SEND", 12, {Unit0}},
      {"assignGroup", "DRUM_DRUM_INSTRUMENTS_ASSIGN_GROUP", 0, {Unit0}},
      {"pan", "DRUM_DRUM_INSTRUMENTS_PAN", 10, {Unit0}},
      {"chorusSend", "DRUM_DRUM_INSTRUMENTS_CHORUS_SEND", 11, {Unit0}},
      {"delaySend", "DRUM_DRUM_INSTRUMENTS_DELAY_SEND", 13, {Unit0}},
      {"dspButton", "DRUM_DRUM_INSTRUMENTS_DSP", 14, {Unit0}},
      {"pitchInitLevel", "DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL", 16, {Unit0, 0}, 0, halved(),
       halvedRange()},
      {"pitchAttackTime", "DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE", 17, {Unit0, 1}, 0,
       drumsub::pitchRateDial(), ControlRange(-64, 63, 0, 0)},
      {"tvfCutOff", "DRUM_DRUM_INSTRUMENTS_TVF_CUTOFF", 6, {Unit0}, 0, halved(), halvedRange()},
      {"tvfResonance", "DRUM_DRUM_INSTRUMENTS_TVF_RESONANCE", 7, {Unit0}, 0, halved(), halvedRange()},
      {"tvfEnvelopeDepth", "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DEPTH", 8, {Unit0}},
      {"tvfInitLevel", "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_INIT_LEVEL", 18, {Unit0}, 0, halved(),
       halvedRange()},
      {"tvfAttackTime", "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_TIME", 19, {Unit0}, 0, halved(),
       halvedRange()},
      {"tvfAttackLevel", "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_LEVEL", 20, {Unit0}, 0, halved(),
       halvedRange()},
      {"tvfDecayTime", "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_TIME", 21, {Unit0}, 0, halved(),
       halvedRange()},
      {"tvfDecayLevel", "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_LEVEL", 22, {Unit0}, 0, halved(),
       halvedRange()},
      {"tvaInitLevel", "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_INIT_LEVEL", 23, {Unit0}, 0, halved(),
       halvedRange()},
      {"tvaAttackTime", "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_TIME", 24, {Unit0}, 0, halved(),
       halvedRange()},
      {"tvaAttackLevel", "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_LEVEL", 25, {Unit0}, 0, halved(),
       halvedRange()},
      {"tvaDecayTime", "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_TIME", 26, {Unit0}, 0, halved(),
       halvedRange()},
      {"tvaDecayLevel", "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_LEVEL", 27, {Unit0}, 0, halved(),
       halvedRange()},
      {"dcoCoarse", "DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT", 5, {Unit0}, 0, pitch.first,
       ControlRange(-24, 24, 0, 0)},
      {"dcoFine", "DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT", 5, {Unit0}, 0, pitch.second,
       ControlRange(256, 767, 512, 512)},
  };
  // The count is optional; callers that need only the rows may pass null.
  if (count)
    *count = int(sizeof(rows) / sizeof(rows[0]));
  return rows;
}

DrumEditorUnitWidgetForPublish::DrumEditorUnitWidgetForPublish(int index, QWidget *parent)
    : EditorWidgetBase(parent), m_owner(qobject_cast<DrumEditorWidgetForPublish *>(parent)),
      ui(new Ui::DrumEditorUnitWidgetForPublish), m_instNumber(index) {
  ui->setupUi(this);
}

DrumEditorUnitWidgetForPublish::~DrumEditorUnitWidgetForPublish() { delete ui; }

BindContext DrumEditorUnitWidgetForPublish::bindingContext() const {
  return BindContext{{quint16(m_instNumber)}};
}

void DrumEditorUnitWidgetForPublish::setupParts() {
  int count = 0;
  const BindingRow *rows = unitRows(&count);
  // The rows are bound first, because the sync group below is built from the parts registered by
  // then.
  bindRows(this, rows, count, bindingContext());
  // The two tune dials share one item; the drum synchroniser tells them
  // apart by these properties.
  ui->dcoCoarse->setProperty("COARSE_TUNE", true);
  ui->dcoFine->setProperty("FINE_TUNE", true);

  // Kept for setInstNumber(), which takes later titles from the same list. value() gives an empty
  // title for a number outside the list.
  m_noteNames = kiv::ted::data::midiNoteNames();
  ui->instGroupBox->setTitle(m_noteNames.value(m_instNumber));

  const QList<QPair<EditorWidgetBase *, QWidget *>> graphs = {
      {new DrumPitchEnvGraphWidgetSub(this), ui->pitchEnvelopeGraph},
      {new DrumFilterEnvGraphWidgetSub(this), ui->filterEnvelopeGraph},
      {new DrumAmpEnvGraphWidgetSub(this), ui->ampEnvelopeGraph}};
  // Each graph is registered as a child editor and fills its placeholder widget through a layout
  // without margins.
  for (const auto &g : graphs) {
    addChildEditor(g.first);
    auto *box = new QHBoxLayout(g.second);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(g.first);
  }

  // The areas start closed. A minimum height of 0 is also the state that toggleArea() reads as
  // closed, so no separate flag exists.
  for (QWidget *area : {ui->pitchEnvelopeWidget, ui->filterEnvelopeWidget, ui->ampEnvelopeWidget}) {
    area->setMinimumHeight(0);
    area->setMaximumHeight(0);
  }

  // Without a synchroniser the unit has no sync button, and syncButton() returns null.
  if (PartsSynchronizer *sync = partsSynchronizer()) {
    // The group keeps the construction index as its name.
    const QString group = QString::number(m_instNumber);
    // The button and the group of parts must be given the same name, since that name links the
    // two.
    m_syncButton = new PartsSyncButton(sync, group, this);
    ui->syncButtonBase->layout()->addWidget(m_syncButton);
    sync->addController(m_syncButton);
    sync->addSyncGroup(parts(), group, PartsSynchronizer::Extend);
    m_syncButton->setState(false);
  }
}

void DrumEditorUnitWidgetForPublish::setInstNumber(int key) {
  // A key out of range leaves the unit as it is.
  if (key < 0 || key > 127)
    return;
  const QList<EditorPartsMixin *> all = parts();
  for (EditorPartsMixin *part : all) {
    BlockNumber blocks = part->psBlocks();
    // Parts without block numbers do not belong to a key, and blocks[0] would not exist for them.
    if (blocks.isEmpty())
      continue;
    // Only the first number is the key; a second one stays. Moving from key 36 to 40 turns {36, 1}
    // into {40, 1}.
    blocks[0] = quint16(key);
    rebindPart(part, blocks);
  }
  // Set before reload(), because envelopeStepValue() uses this number to look up the envelope
  // values.
  m_instNumber = key;
  reload();
  ui->instGroupBox->setTitle(m_noteNames.value(key));
}

int DrumEditorUnitWidgetForPublish::halvedValue(uint id, const BlockNumber &blocks) const {
  if (!psDataContainer())
    return 0;
  // Integer division drops the odd step, so 128 and 129 both give 64.
  return psDataContainer()->value(id, blocks, 0).toInt() / 2;
}

// Gives one coordinate of a graph point: its level when `level` is true, otherwise its time. Kind
// 0 is the pitch envelope, 1 the filter and 2 the amp. Unknown kinds give 0.
int DrumEditorUnitWidgetForPublish::envelopeStepValue(int point, int kind, bool level) const {
  const BlockNumber k{quint16(m_instNumber)};
  if (kind == 0) {
    // The pitch envelope starts at its stored level under {key, 0}; the start has no time of its
    // own.
    if (point == 0)
      return level ? halvedValue(16, BlockNumber{quint16(m_instNumber), 0}) : 0;
    // The rate dial runs from -64 to 63, so adding 64 moves it to the 0..127 scale of the other
    // values: -64 becomes 0 and 63 becomes 127.
    if (point == 1 && !level && psDataContainer())
      return drumsub::dialValueFromPitchRate(
                 psDataContainer()->value(17, BlockNumber{quint16(m_instNumber), 1}, 0).toInt()) +
             64;
    // The remaining pitch points rest at the centre level 64. A missing container also ends here
    // for the time of point 1, giving 0.
    return level ? 64 : 0;
  }
  if (kind != 1 && kind != 2)
    return 0;
  // Filter and amp: init, attack, decay, then the fixed end point.
  const uint init = kind == 1 ? 18 : 23;
  // From the init id onwards the ids run init level, attack time, attack level, decay time, decay
  // level. For the amp, point 1 therefore takes its level from 23 + 2 = 25 and its time from 24.
  // Renumbering these items in unitRows() must keep that order.
  switch (point) {
  case 0:
    return level ? halvedValue(init, k) : 0;
  case 1:
    return halvedValue(level ? init + 2 : init + 1, k);
  case 2:
    return halvedValue(level ? init + 4 : init + 3, k);
  case 3:
    return 64;
  default:
    return 0;
  }
}

void DrumEditorUnitWidgetForPublish::setPsDataValue(QWidget *partWidget, const QString &value) {
  // An instrument choice is passed on only once the keyboard is prepared; on failure it is dropped
  // before the base class sees it. The other controls go straight through.
  if (partWidget == ui->instselect && !prepareInstrumentSelection(m_instNumber))
    return;
  EditorWidgetBase::setPsDataValue(partWidget, value);
}

bool DrumEditorUnitWidgetForPublish::prepareInstrumentSelection(int key) {
  using kiv::lorb::data::KeyboardInfo;
  const KeyboardInfo *model = KeyboardInfo::current;
  // Without a current model, or with one that uses no memory patch, there is nothing to prepare
  // and the choice may proceed.
  if (!model || !model->usesMemoryPatch())
    return true;
  auto *comm = qobject_cast<kiv::lorb::comm::KeyboardCommunicator *>(PsDataContainer::communicator());
  // Without a communicator this stays null. As `model` is not null here, the comparison below then
  // fails, so `comm` can be used without a further check after it.
  const KeyboardInfo *answered =
      comm ? KeyboardInfo::find(comm->readModelNameSync(), comm->readFirmwareVersion()) : nullptr;
  // The mode change is tried only after the answering keyboard has proved to be the model in use.
  if (answered != model || !kiv::lorb::gui::returnKeyboardToUimMode2()) {
    kiv::lorb::gui::MessageDialog::showCommunicationErrorMessage();
    return false;
  }
  namespace SP = kiv::lorb::sysex::PS::SystemParameter;
  // The patch address goes out first and the key follows as the data word; keep the two writes in
  // this order.
  comm->writeParameters(0, SP::MemAddress, model->memoryPatchAddressA(), 0, 0, BlockNumber(),
                        kiv::lorb::sysex::PS::WORK);
  comm->writeParameters(0, SP::MemWordData, key, 0, 0, BlockNumber(), kiv::lorb::sysex::PS::WORK);
  return true;
}

void DrumEditorUnitWidgetForPublish::reloadSpecialListItems() {
  registerInstrumentNames();
}

QStringList DrumEditorUnitWidgetForPublish::instrumentNames() {
  static QMutex mutex;
  static bool loaded = false;
  static QStringList names;
  // Guards both the flag and the list, so simultaneous first calls read the file once. The
  // returned copy is made while the lock is still held.
  QMutexLocker lock(&mutex);
  if (!loaded) {
    const kiv::lorb::data::KeyboardInfo *model = kiv::lorb::data::KeyboardInfo::currentOrDefault();
    const QString dir = model ? model->resourceDir() : QStringLiteral("520");
    QFile f(QStringLiteral(":/") + dir + QStringLiteral("/DrumInsts.txt"));
    if (f.open(QIODevice::ReadOnly))
      names = drumsub::instrumentNamesFrom(f.readAll());
    // Set even when the file could not be opened: the empty list then stays for the rest of the
    // process, and the file is not tried again.
    loaded = true;
  }
  return names;
}

void DrumEditorUnitWidgetForPublish::registerInstrumentNames() {
  kiv::ted::data::PsItemStringTable::registerList(kDrum, kInstSelect, instrumentNames());
}

void DrumEditorUnitWidgetForPublish::toggleArea(QWidget *area, QWidget *button, int openHeight,
                                                QWidget *group, QWidget *section) {
  // Read before the heights change, since the same value decides the new heights and the button's
  // state.
  const bool closed = area->minimumHeight() == 0;
  area->setMinimumHeight(closed ? openHeight : 0);
  area->setMaximumHeight(closed ? openHeight : 0);
  // Set explicitly because the toggle can come from a click on another unit, whose button is not
  // this one.
  if (auto *b = qobject_cast<QAbstractButton *>(button))
    b->setChecked(closed);
  // The heights are fitted from the envelope's group outwards, ending with the unit itself, so
  // each outer widget is fitted after the inner ones have changed.
  for (QWidget *w : {group, section, static_cast<QWidget *>(ui->root),
                     static_cast<QWidget *>(ui->instGroupBox), static_cast<QWidget *>(this)})
    fitMinimumHeight(w);
}

void DrumEditorUnitWidgetForPublish::togglePitchEnvelopeArea() {
  toggleArea(ui->pitchEnvelopeWidget, ui->pitchEnvelopeButton, PitchEnvelopeHeight,
             ui->pitchEnvelopeGroupBox, ui->pitchGroupBox);
}

void DrumEditorUnitWidgetForPublish::toggleFilterEnvelopeArea() {
  toggleArea(ui->filterEnvelopeWidget, ui->filterEnvelopeButton, FilterEnvelopeHeight,
             ui->filterEnvelopeGroupBox, ui->filterGroupBox);
}

void DrumEditorUnitWidgetForPublish::toggleAmpEnvelopeArea() {
  toggleArea(ui->ampEnvelopeWidget, ui->ampEnvelopeButton, AmpEnvelopeHeight,
             ui->ampEnvelopeGroupBox, ui->ampGroupBox);
}

void DrumEditorUnitWidgetForPublish::on_pitchEnvelopeButton_clicked() {
  // The owner opens or closes the area on its units together; a unit without an owner toggles only
  // its own.
  if (m_owner)
    m_owner->togglePitchEnvelopeAreas();
  else
    togglePitchEnvelopeArea();
}

void DrumEditorUnitWidgetForPublish::on_filterEnvelopeButton_clicked() {
  if (m_owner)
    m_owner->toggleFilterEnvelopeAreas();
  else
    toggleFilterEnvelopeArea();
}

void DrumEditorUnitWidgetForPublish::on_ampEnvelopeButton_clicked() {
  if (m_owner)
    m_owner->toggleAmpEnvelopeAreas();
  else
    toggleAmpEnvelopeArea();
}

} // namespace gui
} // namespace ted
} // namespace kiv

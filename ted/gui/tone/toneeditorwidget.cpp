#include "ted/gui/tone/toneeditorwidget.h"

#include "lb/source/gui/writefailure.h"
#include "ted/data/container/pskeyboardlink.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/pslist.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/envelope/envelopeeditorwidget.h"
#include "ted/gui/framework/editorpartslineedit.h"
#include "ted/gui/framework/grabbablescrollarea.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/undobuffer.h"
#include "ted/gui/tone/toneeditorwidgetsub.h"
#include "ted/gui/tone/toneparameternamedelegate.h"

#include "ui_toneeditorwidget.h"

#include <QVBoxLayout>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::ted::data::PsItemStringTable;
using kiv::ted::data::ToneEditorSettings;

namespace {

constexpr uint KeyOnTimbreType = 1;
constexpr uint KeyOnTimbreNumber = 2;
constexpr uint KeyOffTimbreType = 19;
constexpr uint KeyOffTimbreNumber = 20;
constexpr uint LineSelect = 40;
constexpr uint ToneChanged = 74;
constexpr uint PatchPartToneNumber = 228;

const char SyncPartKey[] = "ToneSyncPart";

} // namespace

const BindingRow *ToneEditorWidget::bindingRows(int *count) {
  static const BindingRow rows[] = {
      {"name", "TONE_TONE_NAME", 0, {}},
      {"sysFxOverride", "TONE_TONE_SYS_FX_SEND_OVERRIDE", 48, {}},
      {"keyOnTimbreType", "TONE_TONE_KEYON_TIMBRE_TYPE", 1, {}},
      {"keyOnTimbreNumber", "TONE_TONE_KEYON_TIMBRE_NUM", 2, {}},
      {"keyOffTimbreType", "TONE_TONE_KEYOFF_TIMBRE_TYPE", 19, {}},
      {"keyOffTimbreNumber", "TONE_TONE_KEYOFF_TIMBRE_NUM", 20, {}},
      {"pronounceKeyOff", "TONE_TONE_TRIGGER_PRONOUNCE", 37, {}},
      {"keyOffVelocitySelector", "TONE_TONE_KEYOFF_VELOCITY_SELECTOR", 38, {}},
      {"hammerResponseEnable", "TONE_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_ENABLE", 81, {}},
      {"hammerResponseTable", "TONE_TONE_ACOUSTIC_SIM_HAMMER_RESPONSE_TABLE", 82, {}},
      {"hammerResponseTouchTable", "TONE_TONE_ACOUSTIC_SIM_HAMMER_TOUCH_TABLE", 83, {}},
      {"lidSimulatorEnable", "TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_ENABLE", 84, {}},
      {"lidSimulatorTable", "TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_TABLE", 85, {}},
      {"lidSimulatorDepth", "TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_DEPTH", 86, {}},
      {"damperResonanceEnable", "TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_ENABLE", 88, {}},
      {"damperResonanceDepth", "TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_DEPTH", 90, {}},
      {"damperResonanceNoiseEnable", "TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_NOISE_ENABLE", 92, {}},
      {"stringResonanceEnable", "TONE_TONE_ACOUSTIC_SIM_STRING_RESO_ENABLE", 89, {}},
      {"stringResonanceDepth", "TONE_TONE_ACOUSTIC_SIM_STRING_RESO_DEPTH", 91, {}},
      {"ResonatorNumber", "TONE_TONE_ACOUSTIC_SIM_RESONATOR_NUMBER", 87, {}},
      {"exttblNum", "TONE_TONE_EXTTBL_NUM", 71, {}},
      {"exttblType", "TONE_TONE_EXTTBL_TYPE", 72, {}},
  };
  if (count)
    *count = int(sizeof(rows) / sizeof(rows[0]));
  return rows;
}

ToneEditorWidget::ToneEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::ToneEditorWidget) {
  m_envelopes << new ToneKffEnvelopeEditorWidget(this) << new ToneTvaEnvelopeEditorWidget(this)
              << new ToneTvfEnvelopeEditorWidget(this) << new TonePitchEnvelopeEditorWidget(this)
              << new ToneKeyOffKffEnvelopeEditorWidget(this)
              << new ToneKeyOffTvaEnvelopeEditorWidget(this)
              << new ToneKeyOffTvfEnvelopeEditorWidget(this)
              << new ToneKeyOffPitchEnvelopeEditorWidget(this);
  for (EnvelopeEditorWidget *envelope : m_envelopes)
    envelope->hide();
  ui->setupUi(this);

  for (int part = 1; part <= 48; ++part)
    ui->syncPartCombobox->addItem(QString::number(part));
  connect(ui->syncPartCombobox, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &ToneEditorWidget::saveSyncPart);
}

ToneEditorWidget::~ToneEditorWidget() { delete ui; }

void ToneEditorWidget::refreshDisplay() { EditorWidgetBase::refreshDisplay(); }

void ToneEditorWidget::adaptToParameterEditor() { EditorWidgetBase::adaptToParameterEditor(); }

QLineEdit *ToneEditorWidget::nameEdit() const { return ui->name; }

void ToneEditorWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  bindRows(this, rows, count);

  // Envelope windows in the order KFF, TVF, TVA, pitch, then key-off.
  const struct {
    EnvelopeEditorWidget *editor;
    QAbstractButton *opener;
  } openers[] = {
      {m_envelopes[0], ui->kffEnvButton},         {m_envelopes[2], ui->tvfEnvButton},
      {m_envelopes[1], ui->tvaEnvButton},         {m_envelopes[3], ui->pitchEnvButton},
      {m_envelopes[4], ui->keyOffKffEnvButton},   {m_envelopes[6], ui->keyOffTvfEnvButton},
      {m_envelopes[5], ui->keyOffTvaEnvButton},   {m_envelopes[7], ui->keyOffPitchEnvButton},
  };
  for (const auto &o : openers)
    addDetachedEditorWithOpener(this, o.editor, o.opener);

  // The tone sub-panel fills the "Publish Parameter" place.
  m_subPanel = new ToneEditorWidgetSub(this);
  addChildEditor(m_subPanel);
  auto *publishLayout = new QVBoxLayout;
  publishLayout->setContentsMargins(0, 0, 0, 0);
  publishLayout->addWidget(m_subPanel);
  ui->publishWidget->setLayout(publishLayout);
  ui->publishWidget->setContentsMargins(0, 0, 0, 0);

  // "Open Editor" of the key-on timbre asks for the timbre's set.
  ui->keyOnTimbreNumber->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int, QString)));

  // Connected after the boxes' own change requests: a chosen type is
  // stored before the number box follows it.
  connect(ui->keyOnTimbreType, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int index) { reloadKeyOnTimbreNumberWidget(ui->keyOnTimbreType->itemText(index)); });
  connect(ui->keyOffTimbreType, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int index) {
            reloadKeyOffTimbreNumberWidget(ui->keyOffTimbreType->itemText(index));
          });
  reloadKeyOnTimbreNumberWidget(ui->keyOnTimbreType->currentText());
  reloadKeyOffTimbreNumberWidget(ui->keyOffTimbreType->currentText());

  // Selecting a part other than the first stores it again.
  ui->syncPartCombobox->setCurrentIndex(loadSyncPart());

  addCopyPasteActions(this, QStringLiteral("All Tone"), QStringLiteral(".+"));

  if (PsDataContainer *c = psDataContainer()) {
    connect(c,
            qOverload<PS::Category, uint, kiv::lorb::sysex::BlockNumber, uint>(
                &PsDataContainer::changed),
            this, &ToneEditorWidget::onPsDataChanged);
    connect(c, &PsDataContainer::sent, this, &ToneEditorWidget::syncDataToWork);
  }

  ui->scrollArea->refreshContents();
}

void ToneEditorWidget::reloadSpecialListItems() {
  // The timbre type lists are the value-name table's own; the number lists
  // follow the developer's lists of each type.
  auto *keyOff = new KeyOffToneParameterNameDelegate;
  keyOff->loadNameLists();
  PsItemStringTable::insert(PS::TONE, int(KeyOffTimbreNumber), keyOff);
  reloadKeyOffTimbreNumberWidget(ui->keyOffTimbreType->currentText());

  auto *keyOn = new KeyOnToneParameterNameDelegate;
  keyOn->loadNameLists();
  PsItemStringTable::insert(PS::TONE, int(KeyOnTimbreNumber), keyOn);
  reloadKeyOnTimbreNumberWidget(ui->keyOnTimbreType->currentText());
}

// The two timbres of the set: type item, number item and their boxes.
QList<ToneEditorWidget::Timbre> ToneEditorWidget::timbres() const {
  return {{KeyOnTimbreType, KeyOnTimbreNumber, ui->keyOnTimbreType, ui->keyOnTimbreNumber},
          {KeyOffTimbreType, KeyOffTimbreNumber, ui->keyOffTimbreType, ui->keyOffTimbreNumber}};
}

// A timbre number is held as a name of its type's list, so a change of the
// type changes what the number stands for.  Whatever road changes a type
// (its box, "Default", a paste), the number follows once the action is
// complete, in its step (settleTimbreNumbers).  An undo or a redo gives back
// the states its step recorded, the number's with them; the number goes
// out with its type all the same, so that a number the restored type names
// reaches the keyboard and one it does not name is told.
void ToneEditorWidget::timbreTypeChanged(uint typeItem) {
  PsDataContainer *c = psDataContainer();
  if (!c)
    return;
  if (m_settleQueued)
    return;
  if (runAtStepEnd([this] {
        m_settleQueued = false;
        settleTimbreNumbers();
      })) {
    m_settleQueued = true;
    return;
  }
  if (!UndoBuffer::isApplyingItem())
    return; // not the user's action (a value received from the keyboard)
  for (const Timbre &t : timbres()) {
    const QString numberKey = c->makeKey(int(t.numberItem), BlockNumber(), 0);
    if (t.typeItem == typeItem && c->contains(numberKey))
      c->sendKey(numberKey);
  }
}

// The number a timbre-number text stands for under the timbre type `typeText`.
bool ToneEditorWidget::timbreNumberUnder(uint typeItem, const QString &typeText, uint numberItem,
                                         const QString &numberText, int *number) const {
  const BlockNumber none;
  PsDataContainer types(PS::TONE);
  types.values.insert(types.makeKey(int(typeItem), none, 0), typeText);
  const bool named = types.numberOfText(numberText, int(numberItem), none, 0, number);
  // The number's names follow the set's own type again.
  PsItemStringTable::update(PS::TONE, int(numberItem), psDataContainer(), none, 0);
  return named;
}

// For every timbre whose type the action at hand changed: a number the new
// type's list does not name is written as the number it stood for under
// the type before (the same number named in the new list, or plainly), so
// the set never holds a name that stands for no number while the keyboard
// holds that number; a number that stood for none under the type before
// and names one now is sent, as the keyboard holds nothing of it yet.
void ToneEditorWidget::settleTimbreNumbers() {
  PsDataContainer *c = psDataContainer();
  if (!c || c->journals.isEmpty())
    return;
  // The first journal open on the set is the one of the step at hand.
  const kiv::ted::data::ChangeJournal *journal = c->journals.first();
  const BlockNumber none;
  for (const Timbre &t : timbres()) {
    const QString typeKey = c->makeKey(int(t.typeItem), none, 0);
    QString typeBefore = c->valueForKey(typeKey);
    for (const kiv::ted::data::ChangeJournal::Entry &e : journal->entries())
      if (e.key == typeKey)
        typeBefore = e.before.held ? e.before.text : c->defaultValue(typeKey);
    if (typeBefore == c->valueForKey(typeKey))
      continue;
    const QString numberKey = c->makeKey(int(t.numberItem), none, 0);
    // A number the set does not hold reads as the default under every type.
    if (!c->contains(numberKey))
      continue;
    const QString numberText = c->valueForKey(numberKey);
    int now = 0;
    int before = 0;
    const bool namedNow = c->numberOfText(numberText, int(t.numberItem), none, 0, &now);
    const bool namedBefore =
        timbreNumberUnder(t.typeItem, typeBefore, t.numberItem, numberText, &before);
    if (!namedNow && namedBefore)
      c->setIntValue(before, int(t.numberItem), none, 0, true);
    else if (namedNow && !namedBefore)
      c->sendKey(numberKey);
    else
      continue;
    reloadTimbreNumberWidget(t.numberItem, t.numberBox, t.typeBox->currentText());
  }
}

void ToneEditorWidget::reloadKeyOnTimbreNumberWidget(const QString &typeText) {
  reloadTimbreNumberWidget(KeyOnTimbreNumber, ui->keyOnTimbreNumber, typeText);
}

void ToneEditorWidget::reloadKeyOffTimbreNumberWidget(const QString &typeText) {
  reloadTimbreNumberWidget(KeyOffTimbreNumber, ui->keyOffTimbreNumber, typeText);
}

// The number box takes the names of the timbre type stored in the set.  The
// refill runs under the container's lock and the box then shows the stored
// number again: emptying and refilling the box is no edit of the number.
void ToneEditorWidget::reloadTimbreNumberWidget(uint numberItem, EditorPartsMixin *numberBox,
                                                const QString &typeText) {
  PsDataContainer *c = psDataContainer();
  if (c)
    c->lock();
  PsItemStringTable::update(3, int(numberItem), c, {}, 0);
  numberBox->setValueTextList(PsItemStringTable::names(3, int(numberItem)));
  for (const TimbreTypeEntry &type : timbreTypeList()) {
    if (type.typeName == typeText) {
      static_cast<PsLookupComboBox *>(numberBox->widget())->targetCategory = type.category;
      break;
    }
  }
  if (c && parts().contains(numberBox))
    reloadWidget(numberBox);
  if (c)
    c->unlock();
}

void ToneEditorWidget::reloadFromPsData() {
  EditorWidgetBase::reloadFromPsData();
  PsDataContainer *c = psDataContainer();
  if (!c)
    return;
  if (!c->isLocked()) {
    // The sync part of the work patch plays the tone being edited.
    const quint16 part = quint16(qMax(0, ui->syncPartCombobox->currentIndex()));
    kiv::ted::data::keyboardLink()->writeParameters(
        PS::PATCH, PatchPartToneNumber, toneNumberOfSet(c->memoryType, c->dataNumber), 0, 0,
        BlockNumber{part}, PS::WORK);
  }
}

// A tone the user changed is marked so, unsent, in the change's own step.
void ToneEditorWidget::writeChangedMarks(PsDataContainer *set) {
  if (PsDataContainer *c = set)
    c->setValue(QStringLiteral("1"), int(ToneChanged), {}, 0, false);
}

// A part's tone number counts the sets of every TONE area before the set's
// own: a USER set follows the presets, so its own data number would select
// a preset instead.
int ToneEditorWidget::toneNumberOfSet(int memoryType, int number) {
  if (memoryType < PS::PRESET || memoryType > PS::WORK)
    return number;
  return kiv::ted::data::PsList::firstNumber(PS::TONE, memoryType) + number;
}

void ToneEditorWidget::setPsDataContainer(PsDataContainer *container) {
  // The envelope windows in the order they are attached.
  for (int i : {0, 2, 1, 3, 4, 6, 5, 7})
    m_envelopes[i]->assignPsDataContainer(container);
  EditorWidgetBase::setPsDataContainer(container);
}

void ToneEditorWidget::saveSyncPart(int index) {
  ToneEditorSettings *settings = ToneEditorSettings::instance();
  if (!settings)
    return;
  settings->setValue(QLatin1String(SyncPartKey), index);
  QString why;
  if (!settings->writeFiles(&why))
    kiv::lorb::gui::tellWriteFailure(why);
}

int ToneEditorWidget::loadSyncPart() {
  const int index = ToneEditorSettings::setting(QLatin1String(SyncPartKey)).toInt();
  return index >= 0 && index < 48 ? index : 0;
}

void ToneEditorWidget::onPsDataChanged(PS::Category category, uint psId, BlockNumber block,
                                       uint index) {
  PsDataContainer *c = psDataContainer();
  if (category != PS::TONE || !c)
    return;
  if (psId == KeyOnTimbreType || psId == KeyOffTimbreType)
    timbreTypeChanged(psId);
  if (psId == LineSelect)
    emit dspLineSelectChanged(c->intValue(int(psId), block, index) != 0);
  else
    emit parameterChanged(psId, c->value(int(psId), block, index));
}

void ToneEditorWidget::syncDataToWork(PS::Category category, uint psId, BlockNumber block,
                                      uint index) {
  PsDataContainer *c = psDataContainer();
  if (!c || c->memoryType == PS::USER || category != PS::TONE || !ui->sendDataToWork->isChecked())
    return;
  kiv::ted::data::keyboardLink()->writeParameters(PS::TONE, quint16(psId),
                                                  c->intValue(int(psId), block, index),
                                                  quint16(index), 0, block, PS::WORK);
}

} // namespace gui
} // namespace ted
} // namespace kiv

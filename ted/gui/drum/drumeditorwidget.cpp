/*
 * Edits a drum set: LFO settings that belong to the whole set, and the instrument settings of one
 * note at a time. setupParts() binds everything for note 0, and a choice in the note box then runs
 * changeInstBlock(), which moves the instrument controls, the "Inst Select" combos and the pitch
 * envelope window to that note. Copy and paste of the current block use the note selected in the
 * same box.
 */
#include "ted/gui/drum/drumeditorwidget.h"
#include "ted/gui/tone/lfowaveselectwidget.h"

#include "ted/data/container/devutilities.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/envelope/envelopeeditorwidget.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/lookupcombobox.h"

#include "ui_drumeditorwidget.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {
constexpr int kSplitUiNumber = 15; // DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER
constexpr int kNotes = 128;
constexpr int kInstSelects = 4; // the "Inst Select" combos
} // namespace

// These rows have no block numbers, so a change of note leaves them alone. The two wave items, 36
// and 43, are not listed here because setupParts() places their selectors separately.
const BindingRow *DrumEditorWidget::lfoRows(int *count) {
  static const BindingRow rows[] = {
      {"lfoVibRate", "DRUM_DRUM_LFO_VIB_RATE", 37, {}},
      {"lfoVibAutoDelay", "DRUM_DRUM_LFO_VIB_AUTO_DELAY", 38, {}},
      {"lfoVibAutoRise", "DRUM_DRUM_LFO_VIB_AUTO_RISE", 39, {}},
      {"lfoVibAutoDepth", "DRUM_DRUM_LFO_VIB_AUTO_DEPTH", 40, {}},
      {"lfoVibModDepth", "DRUM_DRUM_LFO_VIB_MOD_DEPTH", 41, {}},
      {"lfoVibAfterDepth", "DRUM_DRUM_LFO_VIB_AFTER_DEPTH", 42, {}},
      {"lfoAmpRate", "DRUM_DRUM_LFO_LFO_RATE", 44, {}},
      {"lfoAmpAutoDelay", "DRUM_DRUM_LFO_LFO_AMP_AUTO_DELAY", 50, {}},
      {"lfoAmpAutoRise", "DRUM_DRUM_LFO_LFO_AMP_AUTO_RISE", 51, {}},
      {"lfoAmpAutoDepth", "DRUM_DRUM_LFO_LFO_AMP_AUTO_DEPTH", 52, {}},
      {"lfoAmpModDepth", "DRUM_DRUM_LFO_LFO_AMP_MOD_DEPTH", 53, {}},
      {"lfoAmpAfterDepth", "DRUM_DRUM_LFO_LFO_AMP_AFTER_DEPTH", 54, {}},
      {"lfoFilterAutoDelay", "DRUM_DRUM_LFO_LFO_FIL_AUTO_DELAY", 45, {}},
      {"lfoFilterAutoRise", "DRUM_DRUM_LFO_LFO_FIL_AUTO_RISE", 46, {}},
      {"lfoFilterAutoDepth", "DRUM_DRUM_LFO_LFO_FIL_AUTO_DEPTH", 47, {}},
      {"lfoFilterModDepth", "DRUM_DRUM_LFO_LFO_FIL_MOD_DEPTH", 48, {}},
      {"lfoFilterAfterDepth", "DRUM_DRUM_LFO_LFO_FIL_AFTER_DEPTH", 49, {}},
  };
  if (count)
    *count = int(sizeof(rows) / sizeof(rows[0]));
  return rows;
}

// The same rows are bound once in setupParts() and bound again for each chosen note; only the
// number that stands for Unit0 differs.
const BindingRow *DrumEditorWidget::instrumentRows(int *count) {
  // The coarse and fine dials edit the same item, 5, each through its own half of this pair. It
  // must be initialised before the rows that copy from it.
  static const auto pitch = conv::coarseFineShift(9);
  static const BindingRow rows[] = {
      {"lineSelect", "DRUM_DRUM_INSTRUMENTS_LINE_SELECT", 1, {Unit0}},
      {"rxNoteOff", "DRUM_DRUM_INSTRUMENTS_RX_NOTEOFF", 2, {Unit0}},
      {"volume", "DRUM_DRUM_INSTRUMENTS_VOLUME", 9, {Unit0}},
      {"reverbSend", "DRUM_DRUM_INSTRUMENTS_REVERB_SEND", 12, {Unit0}},
      {"assignGroup", "DRUM_DRUM_INSTRUMENTS_ASSIGN_GROUP", 0, {Unit0}},
      {"pan", "DRUM_DRUM_INSTRUMENTS_PAN", 10, {Unit0}},
      {"chorusSend", "DRUM_DRUM_INSTRUMENTS_CHORUS_SEND", 11, {Unit0}},
      {"delaySend", "DRUM_DRUM_INSTRUMENTS_DELAY_SEND", 13, {Unit0}},
      {"dspButton", "DRUM_DRUM_INSTRUMENTS_DSP", 14, {Unit0}},
      {"dcoCoarse", "DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT", 5, {Unit0}, 0, pitch.first,
       ControlRange(0, 127, 64, 64)},
      {"dcoFine", "DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT", 5, {Unit0}, 0, pitch.second,
       ControlRange(0, 1023, 512, 512)},
      {"tvfCutOff", "DRUM_DRUM_INSTRUMENTS_TVF_CUTOFF", 6, {Unit0}},
      {"tvfInitLevel", "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_INIT_LEVEL", 18, {Unit0}},
      {"tvfAttackTime", "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_TIME", 19, {Unit0}},
      {"tvfAttackLevel", "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_ATTACK_LEVEL", 20, {Unit0}},
      {"tvfDecayTime", "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_TIME", 21, {Unit0}},
      {"tvfDecayLevel", "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DECAY_LEVEL", 22, {Unit0}},
      {"tvfEnvelopeDepth", "DRUM_DRUM_INSTRUMENTS_TVF_ENVELOPE_DEPTH", 8, {Unit0}},
      {"tvfResonance", "DRUM_DRUM_INSTRUMENTS_TVF_RESONANCE", 7, {Unit0}},
      {"tvaInitLevel", "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_INIT_LEVEL", 23, {Unit0}},
      {"tvaAttackTime", "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_TIME", 24, {Unit0}},
      {"tvaAttackLevel", "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_ATTACK_LEVEL", 25, {Unit0}},
      {"tvaDecayTime", "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_TIME", 26, {Unit0}},
      {"tvaDecayLevel", "DRUM_DRUM_INSTRUMENTS_TVA_ENVELOPE_DECAY_LEVEL", 27, {Unit0}},
  };
  if (count)
    *count = int(sizeof(rows) / sizeof(rows[0]));
  return rows;
}

DrumEditorWidget::DrumEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::DrumEditorWidget),
      m_pitchEnvelope(new DrumPitchEnvelopeEditorWidget(this)) {
  // The envelope editor is a child of this widget, so it is hidden here and appears only through
  // on_pitchEnvButton_clicked().
  m_pitchEnvelope->hide();
  ui->setupUi(this);
  // Done before the connect below, so that it cannot run changeInstBlock() while no control is
  // bound.
  ui->assignKeySelect->setCurrentIndex(-1);
  connect(ui->assignKeySelect, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DrumEditorWidget::changeInstBlock);
  // The signal's argument becomes the button's enabled state; this is how the button comes back
  // after on_pitchEnvButton_clicked() has disabled it.
  connect(m_pitchEnvelope, &EditorWidgetBase::closed, ui->pitchEnvButton,
          &QWidget::setEnabled);
}

DrumEditorWidget::~DrumEditorWidget() { delete ui; }

QList<EditorPartsMixin *> DrumEditorWidget::splitUiParts() const {
  // The position in this list becomes the second block number of the combo, so the order must not
  // change: splitUiNumber2 edits {note, 2}.
  return {ui->splitUiNumber0, ui->splitUiNumber1, ui->splitUiNumber2, ui->splitUiNumber3};
}

// With nothing selected the index is -1, which counts as note 0.
int DrumEditorWidget::editNote() const { return qMax(0, ui->assignKeySelect->currentIndex()); }

void DrumEditorWidget::setupParts() {
  // The controls must be bound before the note list is filled at the end, because filling it runs
  // changeInstBlock(0), which binds them again.
  int count = 0;
  const BindingRow *lfo = lfoRows(&count);
  bindRows(this, lfo, count);
  const BindingRow *inst = instrumentRows(&count);
  bindRows(this, inst, count, BindContext{{0}});

  addDetachedChildEditor(m_pitchEnvelope);
  // The vibrato and amp LFO wave selectors in their places of the form.
  placeLfoWaveSelector(this, ui->lfoVibWave, 36);
  placeLfoWaveSelector(this, ui->lfoAmpWave, 43);

  // The four "Inst Select" combos under [note, n] (the stored file keeps
  // them there; the schema has one such field per instrument).
  const QList<EditorPartsMixin *> splits = splitUiParts();
  for (int n = 0; n < splits.size(); ++n) {
    // Registered under note 0, like the instrument rows above; changeInstBlock() replaces the
    // first number later.
    registerParts(splits[n], 15, BlockNumber{0, quint16(n)}, 0);
    auto *combo = static_cast<PsLookupComboBox *>(splits[n]->widget());
    combo->targetCategory = 12;
    combo->connectPsFileSpecified(this, SIGNAL(otherEditorRequired(int, QString)));
  }

  // The last argument is a pattern for the item names an action covers. ".+" fits every name, and
  // "DRUM_DRUM_LFO_" fits the vibrato items as well as the others of the LFO part.
  addCopyPasteActions(this, QStringLiteral("All Drum"), QStringLiteral(".+"));
  addCopyPasteActions(ui->lfoWidget, QStringLiteral("LFO"), QStringLiteral("DRUM_DRUM_LFO_"));
  addCopyPasteActions(ui->lfoVibratoGroupBox, QStringLiteral("LFO Vibrato"),
                      QStringLiteral("DRUM_DRUM_LFO_VIB_"));
  // This pattern also fits the filter items, such as DRUM_DRUM_LFO_LFO_FIL_AUTO_DELAY, not just
  // the amp ones.
  addCopyPasteActions(ui->lfoAmpGroupBox, QStringLiteral("LFO Amp"),
                      QStringLiteral("DRUM_DRUM_LFO_LFO_"));
  addCopyPasteActions(ui->instGroupBox, QStringLiteral("All Inst Block"),
                      QStringLiteral("DRUM_DRUM_INSTRUMENTS_"));
  // The slots are named as text, so renaming either method without changing the text here is not
  // noticed by the compiler.
  sharedAction(QStringLiteral("Copy Current Inst Block"), SLOT(copyCurrentInstBlock()),
               ui->instGroupBox);
  sharedAction(QStringLiteral("Paste Current Inst Block"), SLOT(pasteCurrentInstBlock()),
               ui->instGroupBox);

  // Filling the empty note list selects note 0.
  ui->assignKeySelect->addItems(kiv::ted::data::midiNoteNames());
}

// The instrument controls, the "Inst Select" combos and the pitch envelope
// window move to the note's instrument under the container's lock: they
// show its values and nothing is written.
void DrumEditorWidget::changeInstBlock(int note) {
  // The box signals -1 when its selection is cleared; the controls then stay on the last note.
  if (note < 0)
    return;
  int count = 0;
  const BindingRow *inst = instrumentRows(&count);
  rebindRows(this, inst, count, BindContext{{quint16(note)}});
  const QList<EditorPartsMixin *> splits = splitUiParts();
  // The combos are bound one by one because each has its own second number: for note 36 the third
  // combo gets {36, 2}.
  for (int n = 0; n < splits.size(); ++n)
    rebindParts({splits[n]}, BlockNumber{quint16(note), quint16(n)});
  // The note must be set before the reload, or the envelope window would show the previous note's
  // values.
  m_pitchEnvelope->instrumentBlock = note;
  m_pitchEnvelope->reload();
}

bool DrumEditorWidget::keepsBesideInstances(const QString &key) const {
  // A key can only be taken apart by a container, so without one no key is kept.
  if (!container)
    return false;
  // Starts at an id that matches no item, so a key that parseKey() leaves unread is refused.
  int id = -1;
  BlockNumber blocks;
  uint index = 0;
  // The key is parsed, checked and then rebuilt from its parts; comparing the rebuilt text refuses
  // other spellings of the same numbers. Notes 0..127 and combos 0..3 pass, so 127:3 is kept while
  // 128:0 and 5:4 are not. The size test comes before the numbers are read, as a shorter list
  // would have no second one.
  container->parseKey(key, &id, &blocks, &index);
  // Written as the combos write it: "note:n|DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER|0".
  return id == kSplitUiNumber && blocks.size() == 2 && blocks.at(0) < kNotes &&
         blocks.at(1) < kInstSelects && index == 0 && container->makeKey(id, blocks, index) == key;
}

void DrumEditorWidget::setPsDataContainer(PsDataContainer *container) {
  // The detached envelope window is handed the same container, so that it and the main form work
  // on the same data.
  m_pitchEnvelope->assignPsDataContainer(container);
  EditorWidgetBase::setPsDataContainer(container);
}

void DrumEditorWidget::adaptToParameterEditor() {
  // The two controls and their labels are only hidden here; their bindings are left in place.
  ui->chorusSend->hide();
  ui->chorusSendLabel->hide();
  ui->lineSelect->hide();
  ui->lineSelectLabel->hide();
  EditorWidgetBase::adaptToParameterEditor();
}

void DrumEditorWidget::registerInstList() {
  kiv::ted::data::PsItemStringTable::registerPsList(PS::DRUM, "DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER",
                                                    PS::INST);
}

void DrumEditorWidget::reloadSpecialListItems() {
  using kiv::ted::data::PsItemStringTable;
  registerInstList();
  PsItemStringTable::registerLfoWaveList(PS::DRUM, "DRUM_DRUM_LFO_VIB_WAVE");
  PsItemStringTable::registerLfoWaveList(PS::DRUM, "DRUM_DRUM_LFO_LFO_WAVE");
}

void DrumEditorWidget::on_pitchEnvButton_clicked() {
  m_pitchEnvelope->show();
  // Stays disabled while the window is open and is enabled again by the window's closed signal.
  ui->pitchEnvButton->setEnabled(false);
}

void DrumEditorWidget::copyCurrentInstBlock() {
  const quint16 note = quint16(editNote());
  // The (?!SPLITS) part leaves out the split items, which lie under a second block number and are
  // copied by the loop below. The labels given here and in the loop must match those in
  // pasteCurrentInstBlock().
  copyKeyedItems(BlockNumber{note}, QStringLiteral("DRUM_DRUM_INSTRUMENTS_(?!SPLITS)"),
                 QStringLiteral("InstrumentsCommon"));
  // Covers 16 splits, more than the four that have a combo in the form.
  for (quint16 s = 0; s < 16; ++s)
    copyKeyedItems(BlockNumber{note, s}, QStringLiteral("DRUM_DRUM_INSTRUMENTS_SPLITS_"),
                   QStringLiteral("Split%1").arg(s));
}

// Stored and sent one by one, and one undo step: undo gives the note back
// every value the paste overwrote, its "Inst Select" values included.
void DrumEditorWidget::pasteCurrentInstBlock() {
  const quint16 note = quint16(editNote());
  {
    // The inner braces end the undo step as soon as the last split is pasted, so reload() runs
    // outside it.
    PasteUndoStep step(this);
    pasteKeyedItems(BlockNumber{note}, QStringLiteral("InstrumentsCommon"));
    for (quint16 s = 0; s < 16; ++s)
      pasteKeyedItems(BlockNumber{note, s}, QStringLiteral("Split%1").arg(s));
  }
  // Brings the controls in line with the pasted values.
  reload();
}

} // namespace gui
} // namespace ted
} // namespace kiv

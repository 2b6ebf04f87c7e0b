/*
 * Edits one oscillator of a layer tone. A shared table of rows with a placeholder for the
 * oscillator is bound to the form's controls, and bindingContext fills in this unit's number.
 * Changes go through setPsDataValue, which keeps low and high partners in order before the base
 * class writes them; the drop-down lists grey out the same choices. Beyond single edits, the unit
 * copies and pastes the whole oscillator, and initFromSplit converts a SPLIT set into oscillator
 * values. Envelope panels start closed and toggle through the owning editor when there is one, so
 * that the units stay level.
 */
#include "ted/gui/layertone/layertoneoscunitwidget.h"

#include "lb/source/data/keyboardinfo.h"
#include "ted/data/container/devutilities.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/envelope/toneenvgraphwidgetsub.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsradiogroup.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/layertone/layertoneconversions.h"
#include "ted/gui/layertone/layertoneeditorwidget.h"
#include "widgets/switchbuttons.h"

#include "ui_layertoneoscunitwidget.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include <mutex>

// Q_INIT_RESOURCE must be used at global namespace.  The static library's
// icons (the envelope panels' plus and minus) are registered on first use.
static void initLayerToneResources() { Q_INIT_RESOURCE(vq_tedgui_layertone); }

// Resources in a static library need an explicit registration, since the linker may otherwise drop
// them. call_once keeps it to a single run even if units are created from several threads.
static void ensureLayerToneResources() {
  static std::once_flag once;
  std::call_once(once, initLayerToneResources);
}

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {
// Envelope dials in step order: step 0 has only a level; every further
// step a time and a level (the amp envelope's last step only a time).
const char *const kPitchEnv[][2] = {{nullptr, "pitchInitLevel"},
                                    {"pitchAttackTime", "pitchAttackLevel"},
                                    {"pitchDecayTime", "pitchDecayLevel"},
                                    {"pitchReleaseTime", "pitchReleaseLevel"}};
// The row index is the step number used as the second block number, so rows must not be reordered.
// A null name means that the step has no such control.
const char *const kFilterEnv[][2] = {{nullptr, "filterInitLevel"},
                                     {"filterAttackTime", "filterAttackLevel"},
                                     {"filterDecay1Time", "filterDecay1Level"},
                                     {"filterDecay2Time", "filterDecay2Level"},
                                     {"filterDecay3Time", "filterDecay3Level"},
                                     {"filterRelease1Time", "filterRelease1Level"},
                                     {"filterRelease2Time", "filterRelease2Level"}};
// The last step's level has no dial, so nothing binds it here, but initFromSplit still writes a
// value for it.
const char *const kAmpEnv[][2] = {{nullptr, "ampInitLevel"},
                                  {"ampAttackTime", "ampAttackLevel"},
                                  {"ampDecay1Time", "ampDecay1Level"},
                                  {"ampDecay2Time", "ampDecay2Level"},
                                  {"ampDecay3Time", "ampDecay3Level"},
                                  {"ampRelease1Time", "ampRelease1Level"},
                                  {"ampRelease2Time", nullptr}};
// Controls whose choices the unit gives itself (the items carry no names).
const QStringList kListedControls = {
    QStringLiteral("keyRangeLow"),         QStringLiteral("keyRangeHigh"),
    QStringLiteral("pitchKeyFollowBase"),  QStringLiteral("filterKeyFollowBase"),
    QStringLiteral("filterHighKeyFollowBase"), QStringLiteral("ampKeyFollowBase"),
    QStringLiteral("ampHighKeyFollowBase"), QStringLiteral("pronounciationKeyOff")};

// The layer tone editor the unit stands in (the unit sits in its row of
// units), or null for a unit on its own.
LayerToneEditorWidget *owningEditor(QWidget *unit) {
  // Starts at the parent and climbs through any number of containers, so it does not matter how
  // deep in the form the unit is placed.
  for (QWidget *w = unit->parentWidget(); w; w = w->parentWidget())
    if (auto *e = qobject_cast<LayerToneEditorWidget *>(w))
      return e;
  return nullptr;
}

// Heights in pixels of the opened panels; a closed panel has height 0, which togglePanel uses as
// its test.
constexpr int kPitchPanelHeight = 420;
constexpr int kFilterPanelHeight = 620;
constexpr int kAmpPanelHeight = 570;

// The style hint asks Qt for a typewriter font where the named font is not installed.
QFont gothicFont() {
  QFont f(QStringLiteral("MS Gothic"));
  f.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
  return f;
}
} // namespace

LayerToneOscUnitWidget::LayerToneOscUnitWidget(int oscillator, QWidget *parent)
    : EditorWidgetBase(parent), ui(new ::Ui::LayerToneOscUnitWidget), m_oscillator(oscillator) {
  // Has to run before setupUi, which is where the form's widgets and their icons are created.
  ensureLayerToneResources();
  ui->setupUi(this);
  for (const char *name : {"pitchKeyFollowBase", "ampKeyFollowBase", "ampHighKeyFollowBase",
                           "filterKeyFollowBase", "filterHighKeyFollowBase"})
    if (auto *box = findChild<LookupComboBox *>(QLatin1String(name)))
      box->setControlFont(gothicFont());
  // In a layer tone editor a panel opens or closes on all six units.
  connect(ui->pitchEnvelopeButton, &QAbstractButton::clicked, this, [this] {
    // Looked up at each click, so the answer follows the unit's present parent. The editor's
    // toggle includes this unit, which is why the two calls are alternatives.
    if (auto *e = owningEditor())
      e->togglePitchEnvelopes();
    else
      togglePitchEnvelopePanel();
  });
  connect(ui->filterEnvelopeButton, &QAbstractButton::clicked, this, [this] {
    if (auto *e = owningEditor())
      e->toggleFilterEnvelopes();
    else
      toggleFilterEnvelopePanel();
  });
  connect(ui->ampEnvelopeButton, &QAbstractButton::clicked, this, [this] {
    if (auto *e = owningEditor())
      e->toggleAmpEnvelopes();
    else
      toggleAmpEnvelopePanel();
  });
}

LayerToneOscUnitWidget::~LayerToneOscUnitWidget() { delete ui; }

// Built once and shared by the units. Unit0 stands in the block lists where the oscillator number
// belongs, so the rows must hold nothing that is specific to one oscillator.
QVector<BindingRow> LayerToneOscUnitWidget::oscRows() {
  // Registration order: the order of the unit's parts list.
  static const QVector<BindingRow> rows = [] {
    // Some controls do not show the stored number. The fine tune dial at 256 stores 0, and at 250
    // it stores -6 as the unsigned 16-bit number 65530. An LFO depth dial at 100 writes 200, but
    // its maximum 127 writes 255 and not 254, so that the item's full range can be reached.
    QVector<BindingRow> r = {
        // Two octaves either side of the centre key, shown as semitones
        // from it (the item's centre and default, 64, stay).
        {"pitchKey", "LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_KEY", 15, {Unit0}, 0, {},
         ControlRange(40, 88, 64, 64)},
        {"pitchCent", "LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_KEYCENT_PITCH_CENT", 16, {Unit0}, 0,
         layertone::fineTuneDial(), ControlRange(0, 511, 256, 256)},
        {"pitchLFODepth", "LAYERTONE_LAYERTONE_OSC_PITCH_LFO_LAYER_DEPTH", 12, {Unit0}, 0,
         layertone::lfoDepthDial(), ControlRange(0, 127)},
        {"filterLFODepth", "LAYERTONE_LAYERTONE_OSC_FILTER_LFO_LAYER_DEPTH", 13, {Unit0}, 0,
         layertone::lfoDepthDial(), ControlRange(0, 127)},
        {"ampLFODepth", "LAYERTONE_LAYERTONE_OSC_AMP_LFO_LAYER_DEPTH", 14, {Unit0}, 0,
         layertone::lfoDepthDial(), ControlRange(0, 127)},
        {"onoff", "LAYERTONE_LAYERTONE_OSC_ONOFF", 0, {Unit0}},
        {"splitUiNumber", "LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER", 2, {Unit0}},
        {"pan", "LAYERTONE_LAYERTONE_OSC_AMP_PAN", 33, {Unit0}},
        {"volume", "LAYERTONE_LAYERTONE_OSC_AMP_VOLUME", 32, {Unit0}},
        {"reverbSend", "LAYERTONE_LAYERTONE_OSC_REVERB_SEND", 9, {Unit0}},
        {"chorusSend", "LAYERTONE_LAYERTONE_OSC_CHORUS_SEND", 10, {Unit0}},
        {"delaySend", "LAYERTONE_LAYERTONE_OSC_DELAY_SEND", 11, {Unit0}},
        {"keyRangeLow", "LAYERTONE_LAYERTONE_OSC_KEY_RANGE_LOW", 4, {Unit0}},
        {"keyRangeHigh", "LAYERTONE_LAYERTONE_OSC_KEY_RANGE_HIGH", 5, {Unit0}},
        {"velocityRangeLow", "LAYERTONE_LAYERTONE_OSC_VELOCITY_RANGE_LOW", 6, {Unit0}},
        {"velocityRangeHigh", "LAYERTONE_LAYERTONE_OSC_VELOCITY_RANGE_HIGH", 7, {Unit0}},
        {"pronounciationKeyOff", "LAYERTONE_LAYERTONE_OSC_PRONOUNCIATION_KEYOFF", 3, {Unit0}},
        {"pitchOctaveShift", "LAYERTONE_LAYERTONE_OSC_PITCH_OCTAVE_SHIFT", 17, {Unit0}},
        {"pitchSplitShift", "LAYERTONE_LAYERTONE_OSC_PITCH_SPLIT_SHIFT", 22, {Unit0}},
        {"pitchKeyFollowBase", "LAYERTONE_LAYERTONE_OSC_PITCH_KEY_FOLLOW_BASE", 19, {Unit0}},
        {"pitchKeyFollow", "LAYERTONE_LAYERTONE_OSC_PITCH_KEY_FOLLOW", 18, {Unit0}},
        {"filterType", "LAYERTONE_LAYERTONE_OSC_FILTER_TYPE", 23, {Unit0}},
        {"filterCutoff", "LAYERTONE_LAYERTONE_OSC_FILTER_CUTOFF", 24, {Unit0}},
        {"filterResonance", "LAYERTONE_LAYERTONE_OSC_FILTER_RESONANCE", 25, {Unit0}},
        {"filterTouchSense", "LAYERTONE_LAYERTONE_OSC_FILTER_TOUCH_SENSITIVITY", 26, {Unit0}},
        {"filterEnvelopeDepth", "LAYERTONE_LAYERTONE_OSC_FILTER_ENVELOPE_DEPTH", 29, {Unit0}},
        {"filterKeyFollowBase", "LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW_BASE", 28, {Unit0}},
        {"filterKeyFollow", "LAYERTONE_LAYERTONE_OSC_FILTER_KEY_FOLLOW", 27, {Unit0}},
        {"ampTouchSense", "LAYERTONE_LAYERTONE_OSC_AMP_TOUCH_SENSITIVITY", 34, {Unit0}},
        {"ampKeyFollowBase", "LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW_BASE", 36, {Unit0}},
        {"ampKeyFollow", "LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW", 35, {Unit0}},
        {"dspButton", "LAYERTONE_LAYERTONE_OSC_DSP", 8, {Unit0}},
    };
    // Appends one envelope's rows, time before level, and passes the step as second block number.
    // For step 1 of the pitch envelope this gives pitchAttackTime on item 21 and then
    // pitchAttackLevel on item 20, both with the blocks {Unit0, 1}. The count has to equal the
    // length of the name table.
    auto envelope = [&r](const char *const (*steps)[2], int count, const char *level,
                         uint levelId, const char *time, uint timeId) {
      for (int s = 0; s < count; ++s) {
        if (steps[s][0])
          r.append({steps[s][0], time, timeId, {Unit0, s}});
        if (steps[s][1])
          r.append({steps[s][1], level, levelId, {Unit0, s}});
      }
    };
    envelope(kPitchEnv, 4, "LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL", 20,
             "LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_TIME", 21);
    // Added between the envelopes rather than in the first block, because the row order becomes
    // the order of the parts list.
    r += QVector<BindingRow>{
        {"filterHighKeyFollowBase", "LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW_BASE",
         40, {Unit0}},
        {"filterHighKeyFollow", "LAYERTONE_LAYERTONE_OSC_ADDITIONAL_FILTER_HIGH_KEY_FOLLOW", 39,
         {Unit0}},
        {"ampHighKeyFollowBase", "LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW_BASE", 42,
         {Unit0}},
        {"ampHighKeyFollow", "LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_HIGH_KEY_FOLLOW", 41, {Unit0}},
    };
    envelope(kFilterEnv, 7, "LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_LEVEL", 30,
             "LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_TIME", 31);
    envelope(kAmpEnv, 7, "LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL", 37,
             "LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_TIME", 38);
    return r;
  }();
  return rows;
}

// The one number here takes the place of Unit0 in the rows, so the unit reads and writes only the
// items of its own oscillator through them.
BindContext LayerToneOscUnitWidget::bindingContext() const {
  return BindContext{{quint16(m_oscillator)}};
}

// The order of the steps matters. Binding fills parts(), which the reload loop and the sync group
// then use, and the note lists have to be in place before the listed controls are reloaded.
void LayerToneOscUnitWidget::setupParts() {
  ui->oscBase->setTitle(QStringLiteral("Osc %1").arg(m_oscillator + 1));
  ui->splitNumber_longStyle->hide();
  ui->pronounciationKeyOff->setTitle(QStringLiteral("Start Trigger"));
  // Whole-set sends and image replacements put the oscillators' split
  // numbers first: the keyboard resets an oscillator's other values when
  // its split changes.
  kiv::ted::data::addFirstSendItem(qMakePair(int(kiv::lorb::sysex::PS::LAYERTONE), 1));
  const QVector<BindingRow> rows = oscRows();
  bindRows(this, rows.constData(), rows.size(), bindingContext());
  // Binding gave the note boxes the item's (empty) name list: give them the
  // note names and show their values again.
  reloadSpecialListItems();
  for (EditorPartsMixin *p : parts())
    if (kListedControls.contains(p->widget()->objectName()))
      reloadWidget(p);

  auto *pitchGraph = new LayerTonePitchEnvGraphWidgetSub(this);
  auto *filterGraph = new LayerToneFilterEnvGraphWidgetSub(this);
  auto *ampGraph = new LayerToneAmpEnvGraphWidgetSub(this);
  const QPair<EditorWidgetBase *, QWidget *> graphs[] = {{pitchGraph, ui->pitchEnvelopeGraph},
                                                         {filterGraph, ui->filterEnvelopeGraph},
                                                         {ampGraph, ui->ampEnvelopeGraph}};
  // Each graph is registered as a child editor and also laid out without margins, so that it fills
  // the placeholder widget the form reserves for it.
  for (const auto &g : graphs) {
    addChildEditor(g.first);
    auto *l = new QHBoxLayout(g.second);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(g.first);
  }
  for (const char *name : {"keyRangeLow", "keyRangeHigh"})
    if (auto *box = findChild<LookupComboBox *>(QLatin1String(name)))
      box->setControlFont(gothicFont());
  showPairRulesInCandidates();

  const QString osc = QStringLiteral("Osc %1").arg(m_oscillator + 1);
  // The slots are named by strings, so a renamed slot is noticed only at run time, when the action
  // does nothing.
  sharedAction(QStringLiteral("Copy %1").arg(osc), SLOT(copyOscBlock()), this);
  sharedAction(QStringLiteral("Paste %1").arg(osc), SLOT(pasteOscBlock()), this);
  // Without a container there is nothing to follow. qOverload is needed because changed has more
  // than one signature; this one reports category, item, blocks and index.
  if (psDataContainer())
    connect(psDataContainer(),
            qOverload<kiv::lorb::sysex::PS::Category, uint, kiv::lorb::sysex::BlockNumber, uint>(
                &PsDataContainer::changed),
            this,
            &LayerToneOscUnitWidget::onChangedPsData);

  // The sync button: the unit's parts as one group named by the bare
  // oscillator number.
  if (PartsSynchronizer *sync = partsSynchronizer()) {
    // The zero-based number is the group's name, so Osc 1 is group "0". The button and the group
    // must be given the same name, as that is what ties them together. Synchronising starts
    // switched off.
    const QString group = QString::number(m_oscillator);
    m_syncButton = new PartsSyncButton(sync, group, this);
    ui->syncButtonBase->layout()->addWidget(m_syncButton);
    sync->addController(m_syncButton);
    sync->addSyncGroup(parts(), group, PartsSynchronizer::Extend);
    m_syncButton->setState(false);
  }

  // A closed panel is also hidden: its graph, dials and captions would
  // otherwise stand out of the zero-height panel over the controls below.
  for (QWidget *panel : {ui->pitchEnvelopeWidget, ui->filterEnvelopeWidget, ui->ampEnvelopeWidget}) {
    // The zero minimum height is more than looks: togglePanel reads it as the closed state, so the
    // first toggle opens the panel.
    panel->setMinimumHeight(0);
    panel->setMaximumHeight(0);
    panel->hide();
  }

  // Models without the high key follow: the high controls stay bound but
  // hidden, and the low ones are labelled as the only key follow.
  const auto *info = kiv::lorb::data::KeyboardInfo::currentOrDefault();
  // With no model information the form keeps both sets of controls and its own labels.
  if (info && !info->hasHighKeyFollow()) {
    for (const char *name : {"filterHighKeyFollowWidget", "filterHighKeyFollowBaseWidget",
                             "ampHighKeyFollowWidget", "ampHighKeyFollowBaseWidget"})
      if (auto *w = findChild<QWidget *>(QLatin1String(name)))
        w->hide();
    for (const char *name : {"filterKeyFollowLabel", "ampKeyFollowLabel"})
      if (auto *l = findChild<QLabel *>(QLatin1String(name)))
        l->setText(QStringLiteral("Key Follow"));
    for (const char *name : {"filterKeyFollowBaseLabel", "ampKeyFollowBaseLabel"})
      if (auto *l = findChild<QLabel *>(QLatin1String(name)))
        l->setText(QStringLiteral("KeyFollow\nBase"));
  }
}

// Receives the changed control before its value is stored. Each pair check either ends the call,
// because the order was broken, or falls through to the base class, which does the write. A
// control that belongs to no pair goes straight there.
void LayerToneOscUnitWidget::setPsDataValue(QWidget *partWidget, const QString &value) {
  // Range pairs stay ordered (equal allowed): a low end chosen above the
  // high end, or a high end below the low end, writes nothing; the changed
  // control moves to the other end, and that move writes the value, unless
  // the set already holds it there (a refused step, which changes nothing).
  auto pair = [this, partWidget](const char *low, const char *high) -> QPair<QWidget *, QWidget *> {
    QWidget *l = findChild<QWidget *>(QLatin1String(low));
    QWidget *h = findChild<QWidget *>(QLatin1String(high));
    // Returns the two partners only if the changed control is one of them, else two nulls. The
    // checks below therefore need to test just the first pointer, and may take partWidget to be
    // the low or the high end.
    return (partWidget == l || partWidget == h) ? qMakePair(l, h) : qMakePair<QWidget *, QWidget *>(nullptr, nullptr);
  };
  const auto keys = pair("keyRangeLow", "keyRangeHigh");
  if (keys.first) {
    auto *l = static_cast<QComboBox *>(keys.first);
    auto *h = static_cast<QComboBox *>(keys.second);
    // Indexes can be compared because both boxes hold the same note list in the same order.
    // Example: the high end is at index 72 and the low end is moved from 60 to 80. The low box is
    // then set to 72, that change comes back through this method, 72 < 72 is false, and 72 is
    // written.
    if (h->currentIndex() < l->currentIndex()) {
      QComboBox *moved = partWidget == l ? l : h;
      const int index = partWidget == l ? h->currentIndex() : l->currentIndex();
      if (!refuseMoveBack(moved, moved->itemText(index)))
        moved->setCurrentIndex(index);
      // The out-of-order value must not reach the base class; the write, if one is due, has
      // already happened through the move above.
      return;
    }
  }
  const auto velocity = pair("velocityRangeLow", "velocityRangeHigh");
  if (velocity.first) {
    auto *l = static_cast<EditorPartsDial2 *>(velocity.first);
    auto *h = static_cast<EditorPartsDial2 *>(velocity.second);
    // The dials hold plain numbers, so values are compared here instead of list indexes. With low
    // at 50, turning high down to 40 sets high back to 50; low is not touched.
    if (h->value() < l->value()) {
      EditorPartsDial2 *moved = partWidget == l ? l : h;
      const int to = partWidget == l ? h->value() : l->value();
      if (!refuseMoveBack(moved, QString::number(to)))
        moved->setValue(to);
      return;
    }
  }
  const auto *info = kiv::lorb::data::KeyboardInfo::currentOrDefault();
  if (info && info->hasHighKeyFollow()) {
    for (const auto &bases : {pair("filterKeyFollowBase", "filterHighKeyFollowBase"),
                              pair("ampKeyFollowBase", "ampHighKeyFollowBase")}) {
      if (!bases.first)
        continue;
      auto *low = static_cast<EditorPartsComboBox *>(bases.first);
      auto *high = static_cast<EditorPartsComboBox *>(bases.second);
      if (low->currentIndex() > high->currentIndex()) {
        // The cast relies on the check above: a pair was returned, so partWidget is one of these
        // two boxes.
        auto *changed = static_cast<EditorPartsComboBox *>(partWidget);
        const int index = changed == low ? high->currentIndex() : low->currentIndex();
        if (refuseMoveBack(changed, changed->itemText(index)))
          return;
      }
      // A true result ends the call here, before the base class would write the value passed in.
      if (EditorPartsComboBox::stepIndexWithin(static_cast<EditorPartsComboBox *>(partWidget), low, high, true))
        return;
    }
  }
  EditorWidgetBase::setPsDataValue(partWidget, value);
}

// Installs the same ordering as a rule on the drop-down entries. The velocity range is absent
// because its controls are dials, which have no list of candidates.
void LayerToneOscUnitWidget::showPairRulesInCandidates() {
  // The pairs setPsDataValue keeps ordered (equal allowed): a low end's
  // candidates above the high end, and a high end's below the low end,
  // are shown greyed.  The key follow bases are a pair only on models with
  // the high key follow, asked when the list is shown, as the rule asks.
  const struct {
    const char *low, *high;
    bool keyFollow;
  } pairs[] = {{"keyRangeLow", "keyRangeHigh", false},
               {"filterKeyFollowBase", "filterHighKeyFollowBase", true},
               {"ampKeyFollowBase", "ampHighKeyFollowBase", true}};
  for (const auto &p : pairs) {
    auto *low = findChild<LookupComboBox *>(QLatin1String(p.low));
    auto *high = findChild<LookupComboBox *>(QLatin1String(p.high));
    if (!low || !high)
      continue;
    // Copied into a local because the rules run long after this loop has ended; the lambdas must
    // not refer to p or to the pairs array.
    const bool keyFollow = p.keyFollow;
    const auto paired = [keyFollow] {
      const auto *info = kiv::lorb::data::KeyboardInfo::currentOrDefault();
      return !keyFollow || (info && info->hasHighKeyFollow());
    };
    // An index below 0 means that the partner has no choice yet, so it sets no limit. With the
    // high end at 72, entries 0 to 72 stay selectable and 73 upwards are greyed.
    low->setEntryRule([paired, high](int entry) {
      return !paired() || high->currentIndex() < 0 || entry <= high->currentIndex();
    });
    high->setEntryRule([paired, low](int entry) {
      return !paired() || low->currentIndex() < 0 || entry >= low->currentIndex();
    });
  }
}

// Handles the case where moving the control to its partner's value would change nothing in the
// set. Example: low and high both store 72 and low is stepped to 73. The target 72 is what low
// already holds, so the control is reloaded to show 72 and the result is true, telling the caller
// not to move it. A false result means that nothing was done and the caller has to make the move.
bool LayerToneOscUnitWidget::refuseMoveBack(QWidget *changed, const QString &shownAfter) {
  auto *part = dynamic_cast<EditorPartsMixin *>(changed);
  if (!container || !part)
    return false;
  const QString key = partKey(changed);
  // Compared as stored numbers, not as shown text: storedValue first converts the text back, so a
  // control with a conversion is judged by what it would write.
  if (container->toIntValueForKey(storedValue(part, shownAfter), key) != container->intValueForKey(key))
    return false;
  // Shown under the lock: what the control reports while it is set is
  // dropped.
  container->lock();
  reloadWidget(part);
  // Keeps lastValue in step with the text now shown instead of the refused one.
  part->lastValue = part->valueString();
  container->unlock();
  return true;
}

void LayerToneOscUnitWidget::reloadSpecialListItems() {
  // The key ranges and key follow bases choose a MIDI note.
  // The start trigger chooses 0 (key off) or 1 (key on).  Both lists are
  // the value-name table's own, which a list reload refills every control
  // from after this.
  const QStringList notes = kiv::ted::data::midiNoteNames();
  // Controls are found by object name, and a name that is missing or belongs to no editor part is
  // skipped. The start trigger is the one control in the list that does not choose a note.
  for (const QString &name : kListedControls)
    if (auto *p = dynamic_cast<EditorPartsMixin *>(findChild<QWidget *>(name)))
      p->setValueTextList(name == QLatin1String("pronounciationKeyOff")
                              ? QStringList{QStringLiteral("0"), QStringLiteral("1")}
                              : notes);
}

// Extends the base list for one control only, the split choice; a null part or another control
// gets the base list unchanged.
QList<EditorPartsMixin *> LayerToneOscUnitWidget::relatedParts(EditorPartsMixin *part) {
  QList<EditorPartsMixin *> list = EditorWidgetBase::relatedParts(part);
  if (!part || part != dynamic_cast<EditorPartsMixin *>(ui->splitUiNumber))
    return list;
  // A split choice rewrites the split's tone items: record them all so
  // that one undo restores them.
  QStringList names = {"filterCutoff", "filterResonance", "filterType", "pitchKey", "pitchCent"};
  // The pointers to the first rows tell the tables apart, since the pitch envelope has 4 steps and
  // the other two have 7. With every control present, the five fixed names and the 7 + 13 + 12
  // envelope dials add 37 parts.
  for (const auto *steps : {&kPitchEnv[0], &kFilterEnv[0], &kAmpEnv[0]}) {
    const int count = steps == &kPitchEnv[0] ? 4 : 7;
    for (int s = 0; s < count; ++s) {
      // step 0: level (no time); further steps: time before level
      if (steps[s][0])
        names << QLatin1String(steps[s][0]);
      if (steps[s][1])
        names << QLatin1String(steps[s][1]);
    }
  }
  for (const QString &n : names)
    if (auto *p = dynamic_cast<EditorPartsMixin *>(findChild<QWidget *>(n)))
      list.append(p);
  return list;
}

// Reads one envelope value from the data container instead of from a dial. kind is 0 for pitch, 1
// for filter and 2 for amp; another kind, a step out of range or a step without that value, such
// as the time of step 0, gets a fixed fallback.
int LayerToneOscUnitWidget::envelopeStepValue(int step, int kind, bool level) const {
  const char *const (*steps)[2] = nullptr;
  int count = 0;
  uint levelId = 0, timeId = 0;
  switch (kind) {
  case 0: steps = kPitchEnv; count = 4; levelId = 20; timeId = 21; break;
  case 1: steps = kFilterEnv; count = 7; levelId = 30; timeId = 31; break;
  case 2: steps = kAmpEnv; count = 7; levelId = 37; timeId = 38; break;
  default: break;
  }
  const bool pitchLevel = kind == 0 && level;
  if (!steps || step < 0 || step >= count || !steps[step][level ? 1 : 0] || !psDataContainer())
    return pitchLevel ? 256 : 0;
  const PsDataContainer *c = psDataContainer();
  const QString key = c->makeKey(level ? levelId : timeId,
                                 kiv::lorb::sysex::BlockNumber{quint16(m_oscillator), quint16(step)}, 0);
  // An item that has no value yet is read as its default. Text that is not a number becomes 0.
  QString text = c->valueForKey(key);
  if (text.isEmpty())
    text = c->defaultValue(key);
  const uint v = text.toUInt();
  // Pitch levels are brought from 0..511 to 0..127 by a division that rounds down: 511 / 4 = 127.
  // The other values are returned as stored.
  return int(pitchLevel ? v / 4 : v);
}

// The namespace is spelled out because the member hides the free function of the same name. The
// const_cast only allows the walk up the parents, which changes nothing in the unit.
LayerToneEditorWidget *LayerToneOscUnitWidget::owningEditor() const {
  return kiv::ted::gui::owningEditor(const_cast<LayerToneOscUnitWidget *>(this));
}

void LayerToneOscUnitWidget::setSyncButtonState(bool on) {
  // There is no button when the unit was set up without a synchroniser.
  if (m_syncButton)
    m_syncButton->setState(on);
}

// Example: 10000 lies 1808 above the centre 8192, 1808 / 16 = 113, and 113 + 256 = 369. Results
// outside 0..511 are cut off, so 16383 gives 511.
int LayerToneOscUnitWidget::TransLayerTonePitchPsLevel(int value) {
  return layertone::pitchPsLevel(value);
}

// The list that copy and paste both walk, so a block is pasted under the name it was copied with.
// Step -1 means the oscillator's items without a step. Envelope values have a second block number
// and need an entry for each step: 1 + 4 + 7 + 7 = 19 entries.
QVector<LayerToneOscUnitWidget::CopyEntry> LayerToneOscUnitWidget::copyEntries() {
  QVector<CopyEntry> entries = {{QStringLiteral("Osc"), -1, QStringLiteral(".+")}};
  for (int step = 0; step < 7; ++step) {
    if (step < 4)
      entries.append({QStringLiteral("Osc_PitchEnv%1").arg(step), step,
                      QStringLiteral("LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_")});
    entries.append({QStringLiteral("Osc_FilterEnv%1").arg(step), step,
                    QStringLiteral("LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_")});
    entries.append({QStringLiteral("Osc_AmpEnv%1").arg(step), step,
                    QStringLiteral("LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_")});
  }
  return entries;
}

void LayerToneOscUnitWidget::copyOscBlock() {
  for (const CopyEntry &e : copyEntries()) {
    // The blocks are {oscillator} or {oscillator, step}. The entry names carry no oscillator
    // number, so what one unit copied can be pasted into another.
    BlockNumber blocks{quint16(m_oscillator)};
    if (e.step >= 0)
      blocks.append(quint16(e.step));
    copyMatchingItems(blocks, e.pattern, e.name);
  }
}

void LayerToneOscUnitWidget::pasteOscBlock() {
  // The split numbers are pasted too: keep the editor's "Init By Wave"
  // switch off meanwhile so the new split does not refill the oscillator.
  LayerToneEditorWidget *editor = owningEditor();
  if (editor) {
    // The state is kept so that the switch ends as it began, whether it was on or off.
    m_savedInitByWave = editor->isInitByWave();
    if (m_savedInitByWave)
      editor->setInitByWave(false);
  }
  {
    // The step object gathers the pastes of the loop into one undo; the inner braces end it before
    // the controls are reloaded.
    PasteUndoStep step(this);
    for (const CopyEntry &e : copyEntries()) {
      BlockNumber blocks{quint16(m_oscillator)};
      if (e.step >= 0)
        blocks.append(quint16(e.step));
      pasteCopiedItems(blocks, e.name);
    }
  }
  reloadFromPsData();
  // Restored only after the pastes and the reload, so the switch stays off for as long as split
  // numbers are being changed.
  if (editor)
    editor->setInitByWave(m_savedInitByWave);
}

void LayerToneOscUnitWidget::onChangedPsData(kiv::lorb::sysex::PS::Category category, uint psId,
                                             kiv::lorb::sysex::BlockNumber blocks, uint index) {
  // The container reports changes for the whole set to each unit, so a unit has to pick out item
  // 1, the split number, for its own oscillator. The empty check must come before at(0).
  if (category != kiv::lorb::sysex::PS::LAYERTONE || psId != 1 || blocks.isEmpty() ||
      blocks.at(0) != m_oscillator || !psDataContainer())
    return;
  m_splitNumber = psDataContainer()->intValue(int(psId), blocks, index);
}

// Fetches the current split number without waiting for a change signal, by passing the handler the
// arguments of this oscillator's own item.
void LayerToneOscUnitWidget::renewChangedPsData() {
  onChangedPsData(psCategory(), 1, BlockNumber{quint16(m_oscillator)}, 0);
}

// Converts a split's values to the layer tone's ranges and writes them to this oscillator. Nothing
// happens if either container is missing. The writes pass true as last argument, where fillSplit
// passes false in order to send nothing.
void LayerToneOscUnitWidget::initFromSplit(const PsDataContainer *split) {
  PsDataContainer *c = psDataContainer();
  if (!c || !split)
    return;
  const quint16 o = quint16(m_oscillator);
  auto read = [split](int id, const BlockNumber &blocks) {
    return split->value(id, blocks, 0).trimmed().toInt();
  };
  auto write = [c](int value, int id, const BlockNumber &blocks) {
    c->setIntValue(value, id, blocks, 0, true);
  };
  enum SplitItem { Key = 0, Cent = 1, PitchLevel = 3, PitchRate = 4, Type = 13, Resonance = 14,
                   Cutoff = 15, TvfLevel = 45, TvfRate = 46, TvaLevel = 47, TvaRate = 48 };
  write(read(Cutoff, {}), 24, {o});
  // Drops the low seven bits to get a 0..127 value: 8192 >> 7 = 64. The cutoff above is taken over
  // unscaled.
  write(read(Resonance, {}) >> 7, 25, {o});
  c->setValue(split->value(Type, {}, 0), 23, {o}, 0, true);
  write(read(Key, {}), 15, {o});
  write(read(Cent, {}), 16, {o});
  // Items 33 and 32, pan and volume, are not taken from the split; they go back to their defaults.
  write(c->defaultIntValue(c->makeKey(33, {o}, 0)), 33, {o});
  write(c->defaultIntValue(c->makeKey(32, {o}, 0)), 32, {o});
  // The split has three pitch steps and the layer tone four. Split steps 0, 1 and 2 become the
  // initial, attack and release steps 0, 1 and 3, which leaves the decay step 2 to be filled after
  // the loop.
  const quint16 layerStep[3] = {0, 1, 3};
  for (int s = 0; s < 3; ++s) {
    // Rates and times run in opposite directions: rate 100 gives 132 - 100 / 4 = 107, and the
    // faster rate 500 gives 46 - 500 / 16 = 15.
    write(layertone::rateToTime(read(PitchRate, {quint16(s)})), 21, {o, layerStep[s]});
    write(layertone::pitchPsLevel(read(PitchLevel, {quint16(s)})), 20, {o, layerStep[s]});
  }
  // Step 2 repeats step 1 when the split holds its level there.
  const bool holds = read(PitchLevel, {2}) == read(PitchLevel, {1});
  // Reads step 1 back from the layer tone, so it must follow the loop that wrote it. If both split
  // levels are 10000, steps 1 and 2 both hold 369. Otherwise step 2 goes to the centre level 256
  // in time 0.
  write(holds ? c->intValue(20, {o, 1}, 0) : 256, 20, {o, 2});
  write(holds ? c->intValue(21, {o, 1}, 0) : 0, 21, {o, 2});
  // Filter and amp envelopes have seven steps on both sides, so step i maps to step i. Levels lose
  // their low seven bits, like the resonance.
  for (quint16 i = 0; i < 7; ++i) {
    write(layertone::rateToTime(read(TvfRate, {0, i})), 31, {o, i});
    write(read(TvfLevel, {0, i}) >> 7, 30, {o, i});
    write(layertone::rateToTime(read(TvaRate, {0, i})), 38, {o, i});
    write(read(TvaLevel, {0, i}) >> 7, 37, {o, i});
  }
  // The values went straight into the container, so the controls are refreshed once at the end.
  reloadFromPsData();
}

void LayerToneOscUnitWidget::togglePanel(QWidget *panel, QAbstractButton *button, int height,
                                         QWidget *group, QWidget *section) {
  // The minimum height is the only record of whether the panel is open. Visibility would not do,
  // because isVisible() is also false while the whole screen is hidden.
  const bool closed = panel->minimumHeight() == 0;
  panel->setMinimumHeight(closed ? height : 0);
  panel->setMaximumHeight(closed ? height : 0);
  panel->setVisible(closed);
  // Set explicitly because in an editor only one unit's button was clicked, while the panels of
  // the others change too.
  button->setChecked(closed);
  // Goes from the innermost box outwards, since each container's needed height depends on the one
  // inside it. The editor refits the row of units after this.
  for (QWidget *w : {group, section, static_cast<QWidget *>(ui->oscBase),
                     static_cast<QWidget *>(this)})
    fitMinimumHeight(w);
}

// The three toggles share one signature without arguments, which lets the editor's toggleAll take
// any of them as a member pointer.
void LayerToneOscUnitWidget::togglePitchEnvelopePanel() {
  togglePanel(ui->pitchEnvelopeWidget, ui->pitchEnvelopeButton, kPitchPanelHeight,
              ui->pitchEnvelopeGroupBox, ui->pitchGroupBox);
}
void LayerToneOscUnitWidget::toggleFilterEnvelopePanel() {
  togglePanel(ui->filterEnvelopeWidget, ui->filterEnvelopeButton, kFilterPanelHeight,
              ui->filterEnvelopeGroupBox, ui->filterGroupBox);
}
void LayerToneOscUnitWidget::toggleAmpEnvelopePanel() {
  togglePanel(ui->ampEnvelopeWidget, ui->ampEnvelopeButton, kAmpPanelHeight,
              ui->ampEnvelopeGroupBox, ui->ampGroupBox);
}

} // namespace gui
} // namespace ted
} // namespace kiv

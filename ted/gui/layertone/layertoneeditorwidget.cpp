/*
 * Runs the screen of one layer tone, with its tone-wide controls and a row of six oscillator
 * units. setupParts installs the synchroniser, binds the tone's rows, then creates the units and
 * adds them as child editors. Envelope panels open and close together: a click in one unit comes
 * back to this editor, which toggles each unit and then refits the row. The split list is loaded
 * once per process and supplies the names of the split choices. The Init By Wave switch holds its
 * own state and is reported to the keyboard on a click.
 */
#include "ted/gui/layertone/layertoneeditorwidget.h"

#include "lb/source/gui/detachabletabwidget.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/devutilities.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/grabbablescrollarea.h"
#include "ted/gui/framework/listfilelines.h"
#include "ted/gui/layertone/layertoneoscunitwidgetforpublish.h"
#include "ted/gui/tone/lfowaveselectwidget.h"
#include "widgets/switchbuttons.h"

#include "ui_layertoneeditorwidget.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kiv {
namespace ted {
namespace gui {

namespace {
constexpr int kLayerTone = kiv::lorb::sysex::PS::LAYERTONE;
constexpr int kVibWave = 49; // LAYERTONE_LAYERTONE_LFO_VIB_WAVE
constexpr int kLfoWave = 56; // LAYERTONE_LAYERTONE_LFO_LFO_WAVE

} // namespace

// Gives the key under which parts of a synchronised group are matched. For envelope levels and
// times just the text up to the first colon is cut. Both word tests are needed:
// LAYERTONE_LAYERTONE_OSC_FILTER_ENVELOPE_DEPTH contains ENVELOPE but is neither a level nor a
// time, so it follows the base rule, as does a key without a colon.
QString LayerTonePartsSynchronizer::keyWithoutBlocks(const QString &key) const {
  if (key.contains(QLatin1String("ENVELOPE")) &&
      (key.contains(QLatin1String("LEVEL")) || key.contains(QLatin1String("TIME")))) {
    const int colon = key.indexOf(QLatin1Char(':'));
    if (colon >= 0)
      return key.mid(colon + 1);
  }
  return PartsSynchronizer::keyWithoutBlocks(key);
}

LayerToneSplitList LayerToneSplitList::parse(const QByteArray &text) {
  LayerToneSplitList list;
  // A line without its three fields (an empty line among them) names no
  // split.
  for (const QList<QByteArray> &fields : listFileTabFields(text, 3)) {
    const uint ui = fields.at(0).trimmed().toUInt();
    // names and uiNumbers grow together, so entry i of one belongs to entry i of the other. For a
    // repeated UI number both lists keep each entry, while the hash keeps the later split number.
    list.uiNumbers.append(ui);
    list.names.append(QString::fromLocal8Bit(fields.at(1)));
    list.splitNumberOfUiNumber.insert(ui, fields.at(2).trimmed().toUInt());
  }
  return list;
}

const LayerToneSplitList &LayerToneEditorWidget::splitList() {
  static QMutex mutex;
  static bool loaded = false;
  static LayerToneSplitList list;
  QMutexLocker lock(&mutex);
  if (!loaded) {
    QFile f(QStringLiteral(":/520/LayerToneSplits.txt"));
    if (f.open(QIODevice::ReadOnly))
      list = LayerToneSplitList::parse(f.readAll());
    // Set even when the file did not open, so a failed load leaves an empty list and is not
    // repeated. Nothing here changes the list afterwards, so callers can read the reference
    // without the mutex.
    loaded = true;
  }
  return list;
}

LayerToneEditorWidget::LayerToneEditorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::LayerToneEditorWidget) {
  // The form connects on_overrideFromSplit_clicked by name.
  ui->setupUi(this);
  m_tabs = ui->tabWidget;
  m_unitRow = ui->testWidget;
  m_initByWave = ui->overrideFromSplit;
  m_tabs->setCurrentIndex(0);
}

LayerToneEditorWidget::~LayerToneEditorWidget() { delete ui; }

QVector<BindingRow> LayerToneEditorWidget::toneRows() {
  // The block lists are empty because these items belong to the tone, not to an oscillator. The
  // three lock switches share item 47 and differ in their last number, the index 0, 1 or 2 of the
  // oscillator pair.
  static const QVector<BindingRow> rows = {
      {"volume", "LAYERTONE_LAYERTONE_VOLUME", 45, {}},
      {"lfoVibRate", "LAYERTONE_LAYERTONE_LFO_VIB_RATE", 50, {}},
      {"lfoVibAutoDelay", "LAYERTONE_LAYERTONE_LFO_VIB_AUTO_DELAY", 51, {}},
      {"lfoVibAutoRise", "LAYERTONE_LAYERTONE_LFO_VIB_AUTO_RISE", 52, {}},
      {"lfoVibAutoDepth", "LAYERTONE_LAYERTONE_LFO_VIB_AUTO_DEPTH", 53, {}},
      {"lfoVibModDepth", "LAYERTONE_LAYERTONE_LFO_VIB_MOD_DEPTH", 54, {}},
      {"lfoVibAfterDepth", "LAYERTONE_LAYERTONE_LFO_VIB_AFTER_DEPTH", 55, {}},
      {"lfoAmpRate", "LAYERTONE_LAYERTONE_LFO_LFO_RATE", 57, {}},
      {"lfoAmpAutoDelay", "LAYERTONE_LAYERTONE_LFO_LFO_AMP_AUTO_DELAY", 63, {}},
      {"lfoAmpAutoRise", "LAYERTONE_LAYERTONE_LFO_LFO_AMP_AUTO_RISE", 64, {}},
      {"lfoAmpAutoDepth", "LAYERTONE_LAYERTONE_LFO_LFO_AMP_AUTO_DEPTH", 65, {}},
      {"lfoAmpModDepth", "LAYERTONE_LAYERTONE_LFO_LFO_AMP_MOD_DEPTH", 66, {}},
      {"lfoAmpAfterDepth", "LAYERTONE_LAYERTONE_LFO_LFO_AMP_AFTER_DEPTH", 67, {}},
      {"lfoFilterAutoDelay", "LAYERTONE_LAYERTONE_LFO_LFO_FIL_AUTO_DELAY", 58, {}},
      {"lfoFilterAutoRise", "LAYERTONE_LAYERTONE_LFO_LFO_FIL_AUTO_RISE", 59, {}},
      {"lfoFilterAutoDepth", "LAYERTONE_LAYERTONE_LFO_LFO_FIL_AUTO_DEPTH", 60, {}},
      {"lfoFilterModDepth", "LAYERTONE_LAYERTONE_LFO_LFO_FIL_MOD_DEPTH", 61, {}},
      {"lfoFilterAfterDepth", "LAYERTONE_LAYERTONE_LFO_LFO_FIL_AFTER_DEPTH", 62, {}},
      {"pitch1and2Lock", "LAYERTONE_LAYERTONE_PITCH_LOCK", 47, {}, 0},
      {"pitch3and4Lock", "LAYERTONE_LAYERTONE_PITCH_LOCK", 47, {}, 1},
      {"pitch5and6Lock", "LAYERTONE_LAYERTONE_PITCH_LOCK", 47, {}, 2},
      {"detuneNumber", "LAYERTONE_LAYERTONE_DETUNE_NUMBER", 46, {}},
  };
  return rows;
}

void LayerToneEditorWidget::setupParts() {
  // Comes before the units are added: a unit's setupParts asks for a synchroniser and makes its
  // sync button only when it gets one.
  setPartsSynchronizer(new LayerTonePartsSynchronizer(psDataContainer(), this));
  const QVector<BindingRow> rows = toneRows();
  bindRows(this, rows.constData(), rows.size());
  // The six oscillators in one row, Osc 1 on the left, edge to edge; the
  // scroll area scrolls over the row.  Both layer tone screens use the unit
  // with the split read-back; the row is built here, not through the
  // createOscUnit / createOscUnitLayout / addOscUnitToLayout operations.
  auto *row = new QHBoxLayout(m_unitRow);
  row->setContentsMargins(0, 0, 0, 0);
  m_unitRow->setContentsMargins(0, 0, 0, 0);
  // i is the zero-based oscillator number; a unit uses it as the first block number of its items
  // and shows i + 1 in its title.
  for (int i = 0; i < 6; ++i) {
    auto *unit = new LayerToneOscUnitWidgetForPublish(i, this);
    m_units.append(unit);
    addChildEditor(unit);
    row->addWidget(unit, 0);
  }
  // The pitch and filter/amp LFO wave selectors in their places.
  placeLfoWaveSelector(this, ui->lfoVibWave, kVibWave);
  placeLfoWaveSelector(this, ui->lfoAmpWave, kLfoWave);
  addCopyPasteActions(this, QStringLiteral("All Layertone"), QStringLiteral(".+"));
  if (auto *scroll = findChild<GrabbableScrollArea *>(QStringLiteral("scrollArea")))
    scroll->refreshContents();
}

QList<EditorWidgetBase *> LayerToneEditorWidget::editorUnits() const { return m_units; }

LayerToneOscUnitWidget *LayerToneEditorWidget::createOscUnit(int oscillator) {
  return new LayerToneOscUnitWidget(oscillator, this);
}

QLayout *LayerToneEditorWidget::createOscUnitLayout(QWidget *parent) {
  return new QHBoxLayout(parent);
}

// A null layout fails both tests, so the unit is then added nowhere. The stretch counts only for a
// box layout.
void LayerToneEditorWidget::addOscUnitToLayout(QLayout *layout, QWidget *unit, int stretch) {
  // The layout is taken as the horizontal row createOscUnitLayout makes;
  // any other layout gets the plain add.
  if (auto *box = qobject_cast<QBoxLayout *>(layout))
    box->addWidget(unit, stretch);
  else if (layout)
    layout->addWidget(unit);
}

void LayerToneEditorWidget::registerSplitLists() {
  const LayerToneSplitList &splits = splitList();
  QList<int> values;
  for (uint v : splits.uiNumbers)
    values.append(int(v));
  // Position i pairs a name with its value, so the UI number behind a name need not equal its
  // place in the list.
  data::PsItemStringTable::registerList(kLayerTone, "LAYERTONE_LAYERTONE_OSC_SPLIT_UI_NUMBER",
                                        splits.names, values);
  // The oscillator's split number names a preset SPLIT set.
  data::PsItemStringTable::registerPsList(kLayerTone, "LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER",
                                          kiv::lorb::sysex::PS::SPLIT);
}

void LayerToneEditorWidget::reloadSpecialListItems() {
  registerSplitLists();
  data::PsItemStringTable::registerLfoWaveList(kLayerTone, kVibWave);
  data::PsItemStringTable::registerLfoWaveList(kLayerTone, kLfoWave);
}

bool LayerToneEditorWidget::isInitByWave() const { return m_initByWave->state(); }

void LayerToneEditorWidget::setInitByWave(bool on) { m_initByWave->setState(on); }

// Each unit flips its own panel, so the units stay alike only if they start alike and are toggled
// together. Children of another class are passed over. The row is refitted last, because its
// height depends on the units' new heights.
template <class F> void LayerToneEditorWidget::toggleAll(F f) {
  for (EditorWidgetBase *u : m_units)
    if (auto *unit = qobject_cast<LayerToneOscUnitWidget *>(u))
      (unit->*f)();
  fitMinimumHeight(m_unitRow);
}

// The unit whose button was clicked is among the units toggled here, so its click handler must not
// toggle the panel as well.
void LayerToneEditorWidget::togglePitchEnvelopes() {
  toggleAll(&LayerToneOscUnitWidget::togglePitchEnvelopePanel);
}
void LayerToneEditorWidget::toggleFilterEnvelopes() {
  toggleAll(&LayerToneOscUnitWidget::toggleFilterEnvelopePanel);
}
void LayerToneEditorWidget::toggleAmpEnvelopes() {
  toggleAll(&LayerToneOscUnitWidget::toggleAmpEnvelopePanel);
}

void LayerToneEditorWidget::on_overrideFromSplit_clicked() { writeInitByWave(isInitByWave()); }

void LayerToneEditorWidget::writeInitByWave(bool on) {
  // isVisible() is also false while a parent widget is hidden, so a screen that is not shown sends
  // nothing.
  if (!m_initByWave->isVisible())
    return;
  namespace PS = kiv::lorb::sysex::PS;
  constexpr quint16 kSpecInitByWave = 58;
  if (auto *comm = data::PsDataContainer::communicator())
    comm->writeParameters(PS::SPEC, kSpecInitByWave, on ? 1 : 0, 0, 0,
                          kiv::lorb::sysex::BlockNumber(), PS::WORK);
}

void LayerToneEditorWidget::resetWidgetTabPosition() { m_tabs->setCurrentIndex(0); }

} // namespace gui
} // namespace ted
} // namespace kiv

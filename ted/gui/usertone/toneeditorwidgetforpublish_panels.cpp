// The parameter panels of the user tone page.  Each panel's controls are
// described by one table (tonepaneltables.cpp); the code here connects the
// controls of a table to one writer, fills them from the tone data through
// the same table and keeps the envelope adjusters and their spin boxes in
// step.

#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "ted/gui/usertone/tonepanelio.h"
#include "ted/gui/usertone/tonepaneltables.h"

#include "ui_toneeditorwidgetforpublish.h"

#include "widgets/wavemap/graphicalenvelopeadjuster.h"
#include "widgets/wavemap/wavearea.h"

#include <QComboBox>
#include <QDial>
#include <QHash>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <memory>

namespace kiv {
namespace ted {
namespace gui {

using Delegate = kiv::ted::data::ToneEditDelegate;

namespace {

template <typename T> T *child(QWidget *page, const char *name) {
  return panelChild<T>(page, name);
}

// The blocks of an indexed row: the layer or key, then the stage written
// (the envelope corner of a layer, the stage of a drum pitch envelope).
Delegate::BlockNumber indexedBlocks(const PanelRow &row, int index, quint16 stage) {
  Delegate::BlockNumber blocks{quint16(index)};
  if (!row.stages.empty())
    blocks.append(stage);
  return blocks;
}

bool readStored(Delegate &delegate, const PanelRow &row, int &d, int index) {
  const auto category = Delegate::Category(row.category);
  if (row.isIndexed())
    return index >= 0 && delegate.getParameter(d, category, 0, row.item,
                                               indexedBlocks(row, index, row.loadStage()), false);
  if (row.element >= 0)
    return delegate.getParameterValueAt(d, category, 0, row.item, quint8(row.element), false);
  if (row.stages.empty())
    return delegate.getParameterValue(d, category, 0, row.item, false);
  return delegate.getParameter(d, category, 0, row.item, Delegate::BlockNumber{row.loadStage()},
                               false);
}

// The stored value of a row as its control shows it; outside tells that the
// control cannot show the stored value (a key above 127, a value without an
// item in its combo box).
bool readShown(Delegate &delegate, const PanelRow &row, int &v, int index, bool &outside) {
  int d = 0;
  if (!readStored(delegate, row, d, index))
    return false;
  outside = false;
  if (row.isKey()) {
    outside = d < 0 || d > 127;
    v = std::clamp(d, 0, 127);
  } else if (row.isCombo() && row.kind == toneconv::Kind::AsIs) {
    outside = d < 0 || d >= row.comboCount;
    v = outside ? 0 : d; // a value outside the items shows the first
  } else {
    v = toneconv::fromData(row.kind, row.offset, d);
  }
  return true;
}

// What a row's controls show: the key of its name and octave, the combo
// index, the spin box value.
int shownValue(QWidget *page, const PanelRow &row) {
  if (row.isKey())
    return child<QComboBox>(page, row.control)->currentIndex() +
           12 * child<QComboBox>(page, row.octave)->currentIndex();
  if (row.isCombo())
    return child<QComboBox>(page, row.control)->currentIndex();
  return child<QSpinBox>(page, row.control)->value();
}

bool isPitchHalf(const PanelRow &row) {
  return row.kind == toneconv::Kind::PitchCoarse || row.kind == toneconv::Kind::PitchFine;
}

// The value slot of LFO control i: mirrored always; written as a Tone item
// for a melody tone, as a Tessel Layer item for a Tessel Layer tone, not at
// all for a drum set (the wave map's mode at the moment of the edit).
void applyLfoRow(QWidget *page, Delegate &delegate, int mode, size_t i, int v) {
  mirrorRow(page, lfoMelodyRows()[i], v);
  if (mode == 0)
    writeRow(delegate, lfoMelodyRows()[i], v);
  else if (mode == 2)
    writeRow(delegate, lfoTesselRows()[i], v);
}

// The per-wave values of a loaded source, kept inside the page's ranges
// (a damaged file can hold a key above 127 or a level above 128): volume,
// original key as name and octave, fine tune in cents; channel 0.
WaveAreaRecord recordOfSource(const kiv::ted::data::WaveSource &s) {
  WaveAreaRecord rec;
  rec.volume = qint16(std::min<int>(s.ampOffset, 128));
  const int key = std::min<int>(s.originalKey, 127);
  rec.keyName = quint8(key % 12);
  rec.octave = quint8(key / 12);
  rec.cent = qint16(std::clamp(toneconv::centFromFineTune(s.cent), -100, 100));
  return rec;
}

// The rows of an envelope's spin boxes.
const std::vector<PanelRow> &envelopeRows(int envelope) {
  return envelope < 3 ? melodyPanelRows() : envelope < 6 ? tesselEnvelopeRows() : instPanelRows();
}

} // namespace

GraphicalEnvelopeAdjuster *envelopeAdjuster(QWidget *page, int envelope) {
  return child<GraphicalEnvelopeAdjuster>(page, envelopeAdjusterNames[envelope]);
}

void writeRow(Delegate &delegate, const PanelRow &row, int v, int index) {
  if (row.isCombo() && (v < 0 || v >= row.comboCount))
    return;
  if (row.isIndexed() && index < 0)
    return;
  int stored = 0;
  if (isPitchHalf(row) && !readStored(delegate, row, stored, index))
    return; // the other half is not known
  const int d = toneconv::toDataOver(row.kind, row.offset, v, stored);
  const auto category = Delegate::Category(row.category);
  if (row.element >= 0) {
    delegate.setParameterValueAt(d, category, 0, row.item, quint8(row.element));
    return;
  }
  if (row.isIndexed()) {
    delegate.setParameter(d, category, 0, row.item,
                          indexedBlocks(row, index, row.stages.empty() ? 0 : row.stages.front()));
    return;
  }
  if (row.stages.empty()) {
    delegate.setParameterValue(d, category, 0, row.item);
    return;
  }
  for (quint16 stage : row.stages)
    delegate.setParameter(d, category, 0, row.item, Delegate::BlockNumber{stage});
}

bool readRow(Delegate &delegate, const PanelRow &row, int &v, int index) {
  bool outside = false;
  return readShown(delegate, row, v, index, outside);
}

void mirrorRow(QWidget *page, const PanelRow &row, int v) {
  if (row.isKey()) {
    auto *name = child<QComboBox>(page, row.control);
    auto *octave = child<QComboBox>(page, row.octave);
    const QSignalBlocker bn(name);
    const QSignalBlocker bo(octave);
    name->setCurrentIndex(v % 12);
    octave->setCurrentIndex(v / 12);
    return;
  }
  if (row.isCombo())
    return;
  if (auto *box = child<QSpinBox>(page, row.control)) {
    const QSignalBlocker b(box);
    box->setValue(v);
  }
  if (auto *dial = child<QDial>(page, row.dial)) {
    const QSignalBlocker b(dial);
    dial->setValue(v);
  }
}

void loadRow(QWidget *page, Delegate &delegate, const PanelRow &row, int index) {
  loadRow(page, delegate, row, index, index);
}

void loadRow(QWidget *page, Delegate &delegate, const PanelRow &row, int index, int writeIndex) {
  int v = 0;
  bool outside = false;
  if (!readShown(delegate, row, v, index, outside))
    return;
  const int before = shownValue(page, row);
  if (row.isKey()) {
    child<QComboBox>(page, row.control)->setCurrentIndex(v % 12);
    child<QComboBox>(page, row.octave)->setCurrentIndex(v / 12);
  } else if (row.isCombo()) {
    child<QComboBox>(page, row.control)->setCurrentIndex(v);
  } else {
    child<QSpinBox>(page, row.control)->setValue(v);
  }
  // A control that did not change ran no slot: a value it cannot show is
  // written back as shown.
  const int shown = shownValue(page, row);
  if (shown == before && (outside || shown != v))
    writeRow(delegate, row, shown, writeIndex);
}

void applyRow(QWidget *page, Delegate &delegate, const PanelRow &row, int v, int index) {
  if (row.isKey())
    v = std::min(v, 127);
  int other = 0;
  if (row.isOrdered() && row.isIndexed() && index >= 0 &&
      delegate.getParameter(other, Delegate::Category(row.category), 0, quint16(row.partnerItem),
                            Delegate::BlockNumber{quint16(index)}, false))
    v = row.lowEnd ? std::min(v, other) : std::max(v, other);
  mirrorRow(page, row, v);
  if (row.isEnvelope()) {
    GraphicalEnvelopeAdjuster *adj = envelopeAdjuster(page, row.envelope);
    if (row.time)
      adj->setCornerTime(row.corner, v); // reports the corner: see envelopeCornerMoved
    else
      adj->setCornerLevel(row.corner, v);
  }
  writeRow(delegate, row, v, index);
}

void connectPanelRow(QWidget *page, Delegate &delegate, const PanelRow &row,
                     std::function<int()> index) {
  const PanelRow *r = &row;
  Delegate *d = &delegate;
  if (row.isKey()) {
    // Name or octave changed: the key is the new index with the other part
    // of the stored key (of the shown combo box while nothing is stored).
    for (bool octave : {false, true}) {
      QObject::connect(child<QComboBox>(page, octave ? row.octave : row.control),
                       QOverload<int>::of(&QComboBox::currentIndexChanged), page,
                       [page, r, d, index, octave](int i) {
                         if (i < 0)
                           return; // no selection: nothing to write
                         int stored = 0;
                         if (!readStored(*d, *r, stored, index()))
                           stored = shownValue(page, *r);
                         const int key = octave ? stored % 12 + 12 * i : i + 12 * (stored / 12);
                         applyRow(page, *d, *r, key, index());
                       });
    }
    return;
  }
  auto slot = [page, r, d, index](int v) { applyRow(page, *d, *r, v, index()); };
  if (row.isCombo()) {
    QObject::connect(child<QComboBox>(page, row.control),
                     QOverload<int>::of(&QComboBox::currentIndexChanged), page, slot);
    return;
  }
  QObject::connect(child<QSpinBox>(page, row.control), QOverload<int>::of(&QSpinBox::valueChanged),
                   page, slot);
  if (QDial *dial = child<QDial>(page, row.dial))
    QObject::connect(dial, &QDial::valueChanged, page, slot);
}

void envelopeCornerMoved(QWidget *page, Delegate &delegate, int envelope, int corner, int time,
                         int level, int index) {
  std::vector<const PanelRow *> rows;
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  for (const PanelRow &row : envelopeRows(envelope))
    if (row.envelope == envelope) {
      blockers.push_back(std::make_unique<QSignalBlocker>(child<QSpinBox>(page, row.control)));
      if (row.corner == corner)
        rows.push_back(&row);
    }
  for (bool timeFirst : {true, false})
    for (const PanelRow *row : rows)
      if (row->time == timeFirst)
        child<QSpinBox>(page, row->control)->setValue(row->time ? time : level);
  for (bool timeFirst : {true, false})
    for (const PanelRow *row : rows)
      if (row->time == timeFirst)
        writeRow(delegate, *row, row->time ? time : level, index);
  // A corner held at level 0 shows no level, but its level is written with
  // its time all the same.
  if (const PanelRow *held = heldLevelRow(envelope, corner))
    writeRow(delegate, *held, 0, index);
}

GraphicalEnvelopeCornerSpec cornerSpec(int tMin, int tMax, int lMin, int lMax, bool locked,
                                       int levelBase) {
  GraphicalEnvelopeCornerSpec s;
  s.timeMin = tMin;
  s.timeMax = tMax;
  s.levelMin = lMin;
  s.levelMax = lMax;
  s.levelBase = levelBase;
  s.initialLevel = levelBase;
  s.locked = locked;
  return s;
}

bool storedRowValue(Delegate &delegate, const PanelRow &row, int &v, int layer) {
  return readRow(delegate, row, v, layer);
}

void ToneEditorWidgetForPublish::setupMelodyEnvelopes() {
  Delegate &d = toneEditDelegate;
  for (const PanelRow &row : melodyPanelRows())
    connectPanelRow(this, d, row, [] { return 0; });
  // The LFO panel serves melody and Tessel Layer tones alike.
  for (size_t i = 0; i < lfoMelodyRows().size(); ++i) {
    const PanelRow &row = lfoMelodyRows()[i];
    auto slot = [this, i, &d](int v) { applyLfoRow(this, d, ui->waveLayout->mode(), i, v); };
    if (row.isCombo()) {
      connect(child<QComboBox>(this, row.control),
              QOverload<int>::of(&QComboBox::currentIndexChanged), this, slot);
      continue;
    }
    connect(child<QSpinBox>(this, row.control), QOverload<int>::of(&QSpinBox::valueChanged),
            this, slot);
    connect(child<QDial>(this, row.dial), &QDial::valueChanged, this, slot);
  }
  for (int e = 0; e < 3; ++e)
    connect(envelopeAdjuster(this, e), &GraphicalEnvelopeAdjuster::cornerPosChanged, this,
            [this, e, &d](int i, int t, int l) { envelopeCornerMoved(this, d, e, i, t, l); });

  // Corner 0 is the initial level, 1 attack, 2 decay (locked in the pitch
  // envelope), 3 release; the amp release ends at level -64.
  GraphicalEnvelopeAdjuster *pitch = envelopeAdjuster(this, 0);
  pitch->addCorner(cornerSpec(0, 0, -64, 63, false));
  pitch->addCorner(cornerSpec(-64, 63, 0, 0, false));
  pitch->addCorner(cornerSpec(-64, 0, 0, 0, true));
  pitch->addCorner(cornerSpec(-64, 63, -64, 63, false));
  GraphicalEnvelopeAdjuster *filter = envelopeAdjuster(this, 1);
  filter->addCorner(cornerSpec(0, 0, -64, 63, false));
  for (int i = 1; i <= 3; ++i)
    filter->addCorner(cornerSpec(-64, 63, -64, 63, false));
  GraphicalEnvelopeAdjuster *amp = envelopeAdjuster(this, 2);
  amp->addCorner(cornerSpec(0, 0, -64, 63, false));
  amp->addCorner(cornerSpec(-64, 63, -64, 63, false));
  amp->addCorner(cornerSpec(-64, 63, -64, 63, false));
  amp->addCorner(cornerSpec(-64, 63, -64, -64, false, -64));

  ui->melodyWaveGroup->setEnabled(false);
}

void ToneEditorWidgetForPublish::setupLayerEnvelopes() {
  Delegate &d = toneEditDelegate;
  for (const PanelRow &row : tesselCommonRows())
    connectPanelRow(this, d, row, [] { return 0; });
  // The per-layer values and envelopes write the shown layer.
  for (const auto *table : {&tesselLayerRows(), &tesselEnvelopeRows()})
    for (const PanelRow &row : *table)
      connectPanelRow(this, d, row, [this] { return currentLayer; });
  for (int e = 3; e < 6; ++e)
    connect(envelopeAdjuster(this, e), &GraphicalEnvelopeAdjuster::cornerPosChanged, this,
            [this, e, &d](int i, int t, int l) {
              envelopeCornerMoved(this, d, e, i, t, l, currentLayer);
            });
  // Corner 0 only moves in level; the amp's Release2 stays at level 0.
  GraphicalEnvelopeAdjuster *pitch = envelopeAdjuster(this, 3);
  pitch->addCorner(cornerSpec(0, 0, -256, 255, false));
  for (int i = 1; i <= 3; ++i)
    pitch->addCorner(cornerSpec(0, 127, -256, 255, false));
  GraphicalEnvelopeAdjuster *filter = envelopeAdjuster(this, 4);
  filter->addCorner(cornerSpec(0, 0, 0, 127, false));
  for (int i = 1; i <= 6; ++i)
    filter->addCorner(cornerSpec(0, 127, 0, 127, false));
  GraphicalEnvelopeAdjuster *amp = envelopeAdjuster(this, 5);
  amp->addCorner(cornerSpec(0, 0, 0, 127, false));
  for (int i = 1; i <= 5; ++i)
    amp->addCorner(cornerSpec(0, 127, 0, 127, false));
  amp->addCorner(cornerSpec(0, 127, 0, 0, false));
}

void ToneEditorWidgetForPublish::reapplyMelodySettings() {
  // The Mono/Stereo switch made new tone data: write the values the edit
  // state holds (0 for a missing key) into it again, in the table's order,
  // the DSP block too, as a restore at start-up writes it: new tone data
  // holds its template's algorithm and parameters, not those shown.
  const QVariantMap state = editStateValues();
  for (const PanelRow &row : melodyPanelRows()) {
    const int v = state.value(QLatin1String(row.stateKey), 0).toInt();
    applyRow(this, toneEditDelegate, row, v);
  }
  for (size_t i = 0; i < lfoMelodyRows().size(); ++i) {
    const int v = state.value(QLatin1String(lfoMelodyRows()[i].stateKey), 0).toInt();
    applyLfoRow(this, toneEditDelegate, ui->waveLayout->mode(), i, v);
  }
  restoreDspState(true);
}

void ToneEditorWidgetForPublish::loadToneIntoEditor() {
  // The DSP panel is filled last, whichever kind was loaded.
  const auto dspLast = qScopeGuard([this] { loadDspPanel(); });
  switch (toneEditDelegate.timbreKind()) {
  case Delegate::Drum:
    loadDrumTone();
    break;
  case Delegate::TesselLayer:
    loadTesselLayerTone();
    break;
  default:
    loadMelodyTone();
    break;
  }
}

void ToneEditorWidgetForPublish::loadTesselLayerTone() {
  // The layers' wave lists from the tone's sources.  Values a damaged file
  // can hold outside the page's ranges are kept out: a source of a layer
  // other than the six is skipped, keys are limited to 127.
  for (const auto &s : toneEditDelegate.waveSources()) {
    if (s.splitSet >= LayerCount)
      continue;
    const WaveAreaRecord rec = recordOfSource(s);
    LayerWave w;
    w.volume = rec.volume;
    w.keyName = rec.keyName;
    w.octave = rec.octave;
    w.cent = rec.cent;
    w.importChannel = quint8(std::clamp(s.channelSelector, 0, 2));
    w.url = QUrl::fromLocalFile(s.path());
    w.keyLow = std::min<int>(s.keyLow, 127);
    w.keyHigh = std::min<int>(s.keyHigh, 127);
    w.velocityLow = 116; // the full height of the Tessel Layer wave layout
    w.velocityHigh = 127;
    layerWaves[s.splitSet].append(w);
  }
  showLayerWaves(currentLayer);
  for (const PanelRow &row : tesselCommonRows())
    loadRow(this, toneEditDelegate, row);
  for (const PanelRow &row : lfoTesselRows())
    loadRow(this, toneEditDelegate, row);
  loadLayerParameters(currentLayer);
}

void ToneEditorWidgetForPublish::loadMelodyTone() {
  // The radio buttons and the wave map take the loaded tone's format with
  // the buttons' signals blocked: clicking them would run the format switch,
  // which writes the controls' old values over the loaded tone.
  const int format = toneEditDelegate.storedMelodyFormat();
  {
    const QSignalBlocker bm(ui->monauralRadioButton);
    const QSignalBlocker bs(ui->stereoRadioButton);
    ui->monauralRadioButton->setChecked(format == 1);
    ui->stereoRadioButton->setChecked(format != 1);
  }
  ui->waveLayout->setMelodyFormat(format == 1 ? 1 : 0);

  // One area per wave: the first source of a wave places it, later ones
  // widen it.  The two channels of a stereo file are one wave.  A source
  // the map refuses is skipped and its wave stays free.
  QHash<int, WaveArea *> areaOfWave;
  for (const auto &s : toneEditDelegate.waveSources()) {
    const int wave = format != 1 && s.channels == 2 && s.pairIndex < s.waveIndex ? s.pairIndex
                                                                                : s.waveIndex;
    const WaveRange range{std::min<int>(s.keyLow, 127), std::min<int>(s.keyHigh, 127),
                          std::min<int>(s.setVelocityLow, 127),
                          std::min<int>(s.setVelocityHigh, 127)};
    if (WaveArea *area = areaOfWave.value(wave)) {
      const WaveRange r = area->range();
      area->setRange(WaveRange{std::min(r.keyLow, range.keyLow), std::max(r.keyHigh, range.keyHigh),
                               std::min(r.velocityLow, range.velocityLow),
                               std::max(r.velocityHigh, range.velocityHigh)});
      continue;
    }
    WaveArea *area = ui->waveLayout->addWave(range, QUrl::fromLocalFile(s.path()));
    if (!area)
      continue;
    areaOfWave.insert(wave, area);
    waveAreaRecords.insert(area, recordOfSource(s));
  }

  // Controls from the tone data with their signals live: a control whose
  // shown value changes writes it back through its conversion.
  for (const PanelRow &row : melodyPanelRows())
    loadRow(this, toneEditDelegate, row);
  for (const PanelRow &row : lfoMelodyRows())
    loadRow(this, toneEditDelegate, row);
}

void ToneEditorWidgetForPublish::loadLayerParameters(int layer) {
  // A layer outside the tone's six writes and shows nothing.
  if (layer < 0 || layer >= LayerCount)
    return;
  for (const PanelRow &row : tesselLayerRows())
    loadRow(this, toneEditDelegate, row, layer);
  for (const PanelRow &row : tesselEnvelopeRows())
    loadRow(this, toneEditDelegate, row, layer);
}

void ToneEditorWidgetForPublish::setLayerOn(int layer, int on) {
  // LAYERTONE_LAYERTONE_OSC_ONOFF of the layer.
  toneEditDelegate.setParameter(on, kiv::lorb::sysex::PS::LAYERTONE, 0, 0,
                                BlockNumber{quint16(layer)});
}

void ToneEditorWidgetForPublish::switchShownLayerOn() {
  // The layer panel's handler of layerOnComboBox writes the value; until it
  // exists the page writes it itself.
  ui->layerOnComboBox->setCurrentIndex(1);
  setLayerOn(currentLayer, 1);
}

} // namespace gui
} // namespace ted
} // namespace kiv

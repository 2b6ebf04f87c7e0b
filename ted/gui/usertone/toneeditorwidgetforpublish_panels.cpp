// The parameter panels of the user tone page.  Each panel's controls are
// described by one table (tonepaneltables.cpp); the code here connects the
// controls of a table to one writer, fills them from the tone data through
// the same table and keeps the envelope adjusters and their spin boxes in
// step.

#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "ted/gui/usertone/tonepaneltables.h"

#include "ui_toneeditorwidgetforpublish.h"

#include "widgets/wavemap/graphicalenvelopeadjuster.h"

#include <QComboBox>
#include <QDial>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <memory>

namespace kiv {
namespace ted {
namespace gui {

namespace {

using Delegate = kiv::ted::data::ToneEditDelegate;

template <typename T> T *child(QWidget *page, const char *name) {
  return name ? page->findChild<T *>(QLatin1String(name)) : nullptr;
}

GraphicalEnvelopeAdjuster *envelopeAdjuster(QWidget *page, int envelope) {
  return child<GraphicalEnvelopeAdjuster>(page, envelopeAdjusterNames[envelope]);
}

// Writes control value v of a row into the tone data: every stage of an
// envelope item, or the scalar item.  A combo index outside the box's items
// (-1 from a box without a selection) writes nothing.
void writeRow(Delegate &delegate, const PanelRow &row, int v, int layer = 0) {
  if (row.isCombo() && (v < 0 || v >= row.comboCount))
    return;
  const int d = toneconv::toData(row.kind, row.offset, v);
  if (row.element >= 0) {
    delegate.setParameterValueAt(d, Delegate::Category(row.category), 0, row.item,
                                 quint8(row.element));
    return;
  }
  if (row.perLayer) {
    Delegate::BlockNumber blocks{quint16(layer)};
    if (!row.stages.empty())
      blocks.append(row.stages.front()); // the envelope corner
    delegate.setParameter(d, Delegate::Category(row.category), 0, row.item, blocks);
    return;
  }
  if (row.stages.empty()) {
    delegate.setParameterValue(d, Delegate::Category(row.category), 0, row.item);
    return;
  }
  for (quint16 stage : row.stages)
    delegate.setParameter(d, Delegate::Category(row.category), 0, row.item,
                          Delegate::BlockNumber{stage});
}

// The stored value a row loads from, as a control value.  False when the
// tone data has no such item.
bool readRow(Delegate &delegate, const PanelRow &row, int &v, int layer = 0) {
  int d = 0;
  const bool ok =
      row.perLayer
          ? delegate.getParameter(d, Delegate::Category(row.category), 0, row.item,
                                  row.stages.empty()
                                      ? Delegate::BlockNumber{quint16(layer)}
                                      : Delegate::BlockNumber{quint16(layer), row.loadStage()},
                                  false)
      : row.element >= 0
          ? delegate.getParameterValueAt(d, Delegate::Category(row.category), 0, row.item,
                                         quint8(row.element), false)
      : row.stages.empty()
          ? delegate.getParameterValue(d, Delegate::Category(row.category), 0, row.item, false)
          : delegate.getParameter(d, Delegate::Category(row.category), 0, row.item,
                                  Delegate::BlockNumber{row.loadStage()}, false);
  if (!ok)
    return false;
  if (row.isCombo() && row.kind == toneconv::Kind::AsIs)
    v = d >= 0 && d < row.comboCount ? d : 0; // a value outside the items shows the first
  else
    v = toneconv::fromData(row.kind, row.offset, d);
  return true;
}

// Shows v in a row's spin box and its dial without running their slots.
void mirrorRow(QWidget *page, const PanelRow &row, int v) {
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

// Sets a row's control from the tone data with its signals live, so that
// its slot runs when the shown value changes.  A failed read changes nothing.
void loadRow(QWidget *page, Delegate &delegate, const PanelRow &row, int layer = 0) {
  int v = 0;
  if (!readRow(delegate, row, v, layer))
    return;
  if (row.isCombo())
    child<QComboBox>(page, row.control)->setCurrentIndex(v);
  else
    child<QSpinBox>(page, row.control)->setValue(v);
}

// The value slot of a row: mirrors the value into the spin box and its dial
// without running this slot again, moves the envelope corner and writes.
void applyRow(QWidget *page, Delegate &delegate, const PanelRow &row, int v,
                    int layer = 0) {
  mirrorRow(page, row, v);
  if (row.isEnvelope()) {
    GraphicalEnvelopeAdjuster *adj = envelopeAdjuster(page, row.envelope);
    if (row.time)
      adj->setCornerTime(row.corner, v); // reports the corner: see envelopeCornerMoved
    else
      adj->setCornerLevel(row.corner, v);
  }
  writeRow(delegate, row, v, layer);
}

// A corner of an envelope moved (dragged, or its time set): its spin
// boxes show the new time and level and both are written, the time first.
void envelopeCornerMoved(QWidget *page, Delegate &delegate, int envelope, int index, int time,
                       int level, int layer = 0) {
  std::vector<const PanelRow *> rows;
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  for (const PanelRow &row : envelope < 3 ? melodyPanelRows() : tesselEnvelopeRows())
    if (row.envelope == envelope) {
      blockers.push_back(std::make_unique<QSignalBlocker>(child<QSpinBox>(page, row.control)));
      if (row.corner == index)
        rows.push_back(&row);
    }
  for (bool timeFirst : {true, false})
    for (const PanelRow *row : rows)
      if (row->time == timeFirst)
        child<QSpinBox>(page, row->control)->setValue(row->time ? time : level);
  for (bool timeFirst : {true, false})
    for (const PanelRow *row : rows)
      if (row->time == timeFirst)
        writeRow(delegate, *row, row->time ? time : level, layer);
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

GraphicalEnvelopeCornerSpec cornerSpec(int tMin, int tMax, int lMin, int lMax, bool locked,
                                       int levelBase = 0) {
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

} // namespace

bool storedRowValue(Delegate &delegate, const PanelRow &row, int &v, int layer) {
  return readRow(delegate, row, v, layer);
}

void ToneEditorWidgetForPublish::setupMelodyEnvelopes() {
  Delegate &d = toneEditDelegate;
  for (const PanelRow &row : melodyPanelRows()) {
    const PanelRow *r = &row;
    if (row.isCombo()) {
      connect(child<QComboBox>(this, row.control),
              QOverload<int>::of(&QComboBox::currentIndexChanged), this,
              [this, r, &d](int v) { applyRow(this, d, *r, v); });
      continue;
    }
    connect(child<QSpinBox>(this, row.control), QOverload<int>::of(&QSpinBox::valueChanged),
            this, [this, r, &d](int v) { applyRow(this, d, *r, v); });
    if (QDial *dial = child<QDial>(this, row.dial))
      connect(dial, &QDial::valueChanged, this,
              [this, r, &d](int v) { applyRow(this, d, *r, v); });
  }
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

void ToneEditorWidgetForPublish::setupInstEnvelopes() {}
void ToneEditorWidgetForPublish::setupLayerEnvelopes() {
  Delegate &d = toneEditDelegate;
  for (const PanelRow &row : tesselCommonRows()) {
    const PanelRow *r = &row;
    auto slot = [this, r, &d](int v) { applyRow(this, d, *r, v); };
    if (row.isCombo()) {
      connect(child<QComboBox>(this, row.control),
              QOverload<int>::of(&QComboBox::currentIndexChanged), this, slot);
      continue;
    }
    connect(child<QSpinBox>(this, row.control), QOverload<int>::of(&QSpinBox::valueChanged),
            this, slot);
    connect(child<QDial>(this, row.dial), &QDial::valueChanged, this, slot);
  }
  // The per-layer values and envelopes write the shown layer.
  for (const auto *table : {&tesselLayerRows(), &tesselEnvelopeRows()})
  for (const PanelRow &row : *table) {
    const PanelRow *r = &row;
    auto slot = [this, r, &d](int v) { applyRow(this, d, *r, v, currentLayer); };
    if (row.isCombo()) {
      connect(child<QComboBox>(this, row.control),
              QOverload<int>::of(&QComboBox::currentIndexChanged), this, slot);
      continue;
    }
    connect(child<QSpinBox>(this, row.control), QOverload<int>::of(&QSpinBox::valueChanged),
            this, slot);
    if (QDial *dial = child<QDial>(this, row.dial))
      connect(dial, &QDial::valueChanged, this, slot);
  }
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
  // state holds (0 for a missing key) into it again, in the table's order.
  for (const PanelRow &row : melodyPanelRows()) {
    const int v = editStateSettings.value(QLatin1String(row.stateKey), 0).toInt();
    applyRow(this, toneEditDelegate, row, v);
  }
  for (size_t i = 0; i < lfoMelodyRows().size(); ++i) {
    const int v = editStateSettings.value(QLatin1String(lfoMelodyRows()[i].stateKey), 0).toInt();
    applyLfoRow(this, toneEditDelegate, ui->waveLayout->mode(), i, v);
  }
}

void ToneEditorWidgetForPublish::loadToneIntoEditor() {
  // The DSP panel is filled last, whichever kind was loaded.
  const auto dspLast = qScopeGuard([this] { loadDspPanel(); });
  if (toneEditDelegate.timbreKind() == Delegate::TesselLayer) {
    // The layers' wave lists from the tone's sources.  Values a damaged file
    // can hold outside the page's ranges are kept out: a source of a layer
    // other than the six is skipped, keys are limited to 127.
    for (const auto &s : toneEditDelegate.waveSources()) {
      if (s.splitSet >= LayerCount)
        continue;
      LayerWave w;
      w.volume = qint16(s.ampOffset);
      const int key = std::min<int>(s.originalKey, 127);
      w.keyName = quint8(key % 12);
      w.octave = quint8(key / 12);
      w.cent = qint16(toneconv::centFromFineTune(s.cent));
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
    return;
  }
  if (toneEditDelegate.timbreKind() != Delegate::Melody)
    return;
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

  // Controls from the tone data with their signals live: a control whose
  // shown value changes writes it back through its conversion.
  for (const PanelRow &row : melodyPanelRows())
    loadRow(this, toneEditDelegate, row);
  for (const PanelRow &row : lfoMelodyRows())
    loadRow(this, toneEditDelegate, row);
}

void ToneEditorWidgetForPublish::loadInstParameters(int) {}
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

// The drum panels of the user tone page: the drum tone's common values and
// the inst panel, which edits the values of the one selected drum key.  The
// inst values are written only while exactly one drum wave is selected;
// otherwise the controls move freely and nothing is written.

#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "ted/gui/usertone/tonepanelio.h"
#include "ted/gui/usertone/tonepaneltables.h"

#include "ui_toneeditorwidgetforpublish.h"

namespace kiv {
namespace ted {
namespace gui {

using Delegate = kiv::ted::data::ToneEditDelegate;

namespace {
constexpr int InstPitch = 6;
constexpr int InstFilter = 7;
constexpr int InstAmp = 8;
} // namespace

void ToneEditorWidgetForPublish::setupInstEnvelopes() {
  Delegate &d = toneEditDelegate;
  for (const PanelRow &row : drumCommonRows())
    connectPanelRow(this, d, row, [] { return 0; });
  // The inst key written: the selected drum wave's, or none (-1).
  const auto instKey = [this] { return drumWaveSelected ? currentDrumKey : -1; };
  for (const PanelRow &row : instPanelRows())
    connectPanelRow(this, d, row, instKey);
  for (int e : {InstPitch, InstFilter, InstAmp})
    connect(envelopeAdjuster(this, e), &GraphicalEnvelopeAdjuster::cornerPosChanged, this,
            [this, e, &d, instKey](int i, int t, int l) {
              envelopeCornerMoved(this, d, e, i, t, l, instKey());
            });

  // Corner 0 is the initial level, 1 the attack, 2 the decay (locked in the
  // pitch envelope), 3 a locked end point.
  GraphicalEnvelopeAdjuster *pitch = envelopeAdjuster(this, InstPitch);
  pitch->addCorner(cornerSpec(0, 0, -64, 63, false));
  pitch->addCorner(cornerSpec(-64, 63, 0, 0, false));
  pitch->addCorner(cornerSpec(-64, 0, 0, 0, true));
  pitch->addCorner(cornerSpec(-64, 0, 0, 0, true));
  GraphicalEnvelopeAdjuster *filter = envelopeAdjuster(this, InstFilter);
  filter->addCorner(cornerSpec(0, 0, -64, 63, false));
  filter->addCorner(cornerSpec(-64, 63, -64, 63, false));
  filter->addCorner(cornerSpec(-64, 63, -64, 63, false));
  filter->addCorner(cornerSpec(-64, 0, 0, 0, true));
  GraphicalEnvelopeAdjuster *amp = envelopeAdjuster(this, InstAmp);
  amp->addCorner(cornerSpec(0, 0, -64, 63, false));
  amp->addCorner(cornerSpec(-64, 63, -64, 63, false));
  amp->addCorner(cornerSpec(-64, 63, -64, 63, false));
  amp->addCorner(cornerSpec(-64, 0, 0, 0, true, -64));

  connect(ui->waveLayout, &WaveLayout::instWaveCopied, this,
          &ToneEditorWidgetForPublish::copyInstParameter);
  ui->instGroupBox->setEnabled(false);
}

void ToneEditorWidgetForPublish::loadInstParameters(int key) {
  // Signals live: a changed control writes its value back to the selected
  // key (nothing while no drum wave is selected).
  if (key < 0 || key > 127)
    return;
  const int written = drumWaveSelected ? currentDrumKey : -1;
  for (const PanelRow &row : instPanelRows())
    loadRow(this, toneEditDelegate, row, key, written);
}

void ToneEditorWidgetForPublish::copyInstParameter(int sourceKey, int destinationKey) {
  toneEditDelegate.copyDrumKey(quint8(sourceKey), quint8(destinationKey), 1);
  loadInstParameters(destinationKey);
}

void ToneEditorWidgetForPublish::loadDrumTone() {
  // One area per source on its drum key, over the map's full height; a
  // source the map refuses is skipped.
  for (const auto &s : toneEditDelegate.waveSources()) {
    const int key = std::min<int>(s.drumKey, 127);
    if (WaveArea *area = ui->waveLayout->addWave(WaveRange{key, key, 116, 127},
                                                 QUrl::fromLocalFile(s.path())))
      drumKeyByArea.insert(area, key);
  }
  for (const PanelRow &row : drumCommonRows())
    loadRow(this, toneEditDelegate, row);
  loadInstParameters(0);
}

} // namespace gui
} // namespace ted
} // namespace kiv

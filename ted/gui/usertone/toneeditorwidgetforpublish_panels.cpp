// The places where the parameter panels of the user tone page plug in: the
// melody, drum and inst, DSP and LFO and Tessel Layer panels fill these
// bodies (and add their value slots to the class).  Until they do, the page
// runs with the panels' controls as the form sets them up.

#include "ted/gui/usertone/toneeditorwidgetforpublish.h"

#include "ui_toneeditorwidgetforpublish.h"

namespace kiv {
namespace ted {
namespace gui {

void ToneEditorWidgetForPublish::setupMelodyEnvelopes() {}
void ToneEditorWidgetForPublish::setupInstEnvelopes() {}
void ToneEditorWidgetForPublish::setupLayerEnvelopes() {}
void ToneEditorWidgetForPublish::reapplyMelodySettings() {}
void ToneEditorWidgetForPublish::loadToneIntoEditor() {}
void ToneEditorWidgetForPublish::restorePanels(bool) {}
void ToneEditorWidgetForPublish::savePanels(QSettings &) {}
void ToneEditorWidgetForPublish::loadInstParameters(int) {}
void ToneEditorWidgetForPublish::loadLayerParameters(int) {}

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

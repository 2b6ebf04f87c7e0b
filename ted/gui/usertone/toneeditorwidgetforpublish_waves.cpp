// Wave records, the selected wave's values, the Tessel Layer layer lists and
// what the page does after every change of the wave map.

#include "ted/gui/usertone/toneeditorwidgetforpublish.h"

#include "ui_toneeditorwidgetforpublish.h"

#include "ted/data/tonefile/wavefileinfo.h"
#include "widgets/wavemap/wavekeynames.h"

#include <QFileInfo>
#include <QGraphicsScene>
#include <QPalette>
#include <QSet>

#include <map>

namespace kiv {
namespace ted {
namespace gui {

using kiv::ted::data::ToneEditDelegate;
using kiv::ted::data::WaveSource;

namespace {
constexpr int SplitCategory = 12;     // SPLIT
constexpr int WaveParamCategory = 14; // WAVEPARAM
// Both split and wave items are written into toneEditDelegate, but with different addresses: a
// split item takes a layer or velocity row plus a position inside it, a wave item takes one number
// that counts through the whole tone.
constexpr quint16 SplitAmpOffset = 34;
constexpr quint16 WaveOriginalKey = 6;
constexpr quint16 WaveFineTune = 1;

// The label's own palette is copied and changed, so its other colours stay. QPalette::All sets the
// active, inactive and disabled groups together, so the colour does not depend on the window's
// focus.
void setTextColour(QLabel *label, const QColor &colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::All, QPalette::WindowText, colour);
  label->setPalette(p);
}

// Sets a value without running the widget's valueChanged slots. The earlier blocking state is put
// back instead of plain false, so a caller that had already blocked the widget still finds it
// blocked.
template <typename W, typename V> void setBlocked(W *w, V value) {
  const bool blocked = w->blockSignals(true);
  w->setValue(value);
  w->blockSignals(blocked);
}
} // namespace

// Gives the area only when exactly one scene item is selected; for none, for several, or for a
// single item that is not a WaveArea the result is null. The optional count lets a caller tell
// these cases apart.
WaveArea *ToneEditorWidgetForPublish::singleSelectedArea(int *selectedCount) const {
  const QList<QGraphicsItem *> selected = ui->waveLayout->scene()->selectedItems();
  if (selectedCount)
    *selectedCount = selected.size();
  if (selected.size() != 1)
    return nullptr;
  return dynamic_cast<WaveArea *>(selected.first());
}

// ---------------------------------------------------------------- selection

void ToneEditorWidgetForPublish::enableWaveGroupsForSelection() {
  // The per-wave panels edit one placed sample: usable only while exactly
  // one is selected (a new kind, a loaded tone, an emptied map select none).
  int count = 0;
  // Only the count is needed here; the returned area is ignored on purpose.
  singleSelectedArea(&count);
  ui->melodyWaveGroup->setEnabled(count == 1);
  ui->instGroupBox->setEnabled(count == 1);
  ui->layerWaveGroupBox->setEnabled(count == 1);
}

// Signals stay live, so a control that changes runs its slot, which stores the same value in the
// selected area's record. The key slots take the part that did not change from the record and not
// from the other combo box. With a record of name 7 and octave 3, setting the name gives 7 + 12 *
// 3 = 43 even while the octave box still shows the previous wave's octave.
void ToneEditorWidgetForPublish::applyMelodyRecordToControls(const WaveAreaRecord &r) {
  ui->waveVolumeSpinBox->setValue(r.volume);
  ui->waveOriginalKeyNameComboBox->setCurrentIndex(r.keyName);
  ui->waveOriginalKeyOctaveComboBox->setCurrentIndex(r.octave);
  ui->waveFineTuneSpinBox->setValue(r.cent);
}

// Works like applyMelodyRecordToControls, with live signals, and adds the import channel, which
// the melody panel does not have.
void ToneEditorWidgetForPublish::applyLayerRecordToControls(const WaveAreaRecord &r) {
  ui->layerWaveVolumeSpinBox->setValue(r.volume);
  ui->layerWaveOriginalKeyNameComboBox->setCurrentIndex(r.keyName);
  ui->layerWaveOriginalKeyOctaveComboBox->setCurrentIndex(r.octave);
  ui->layerWaveFineTuneSpinBox->setValue(r.cent);
  ui->layerWaveImportChannelComboBox->setCurrentIndex(r.importChannel);
}

// Fills the panel of the current mode from the selected sample. With none or several selected, the
// melody and layer panels go back to neutral values; their slots still run then, but
// changeSelectedRecord and changeOriginalKey find no single area and leave the records and the
// tone data alone.
void ToneEditorWidgetForPublish::on_waveLayout_selectionChanged() {
  if (!ui)
    return;
  mediaPlayer->stop();
  int count = 0;
  WaveArea *area = singleSelectedArea(&count);
  const QString none = count == 0 ? tr_("Not Selected") : tr_("Multiple Selected");
  WaveAreaRecord rest;
  rest.volume = 128;
  rest.octave = 5;
  rest.importChannel = 2;
  const auto fileName = [](WaveArea *a) { return QFileInfo(a->url().toLocalFile()).fileName(); };
  // A newly placed area has no record until it is first selected, and then gets defaults derived
  // from its key range. An existing record is kept, so edited values survive deselecting and
  // selecting again. The record is returned as a copy, so slots that insert into waveAreaRecords
  // while the controls are filled cannot disturb it.
  const auto ensureRecord = [this](WaveArea *a) {
    if (!waveAreaRecords.contains(a)) {
      const WaveRange r = a->range();
      waveAreaRecords.insert(a, WaveAreaRecord::defaultsFor(r.keyLow, r.keyHigh));
    }
    return waveAreaRecords.value(a);
  };

  switch (ui->waveLayout->mode()) {
  case ToneEditDelegate::Drum:
    ui->instGroupBox->setEnabled(count == 1);
    drumWaveSelected = count == 1;
    if (count == 1) {
      if (area) {
        ui->instWaveFileNameLabel->setText(fileName(area));
        currentDrumKey = area->range().keyLow;
        // The key noted here is the old key that waveLayoutChanged compares with the area's
        // position to detect a move.
        drumKeyByArea.insert(area, currentDrumKey);
        loadInstParameters(currentDrumKey);
      }
    } else {
      ui->instWaveFileNameLabel->setText(none);
      loadInstParameters(0);
    }
    break;
  case ToneEditDelegate::TesselLayer:
    ui->layerWaveGroupBox->setEnabled(count == 1);
    if (count == 1) {
      if (area) {
        ui->layerWaveFileNameLabel->setText(fileName(area));
        applyLayerRecordToControls(ensureRecord(area));
        // The record exists by now, so a newly placed wave enters the layer's list with its
        // values. While showLayerWaves is still adding areas the map is incomplete, and storing it
        // would cut the list short.
        if (!layerSwapInProgress)
          storeLayerWaves(currentLayer);
      }
    } else {
      ui->layerWaveFileNameLabel->setText(none);
      applyLayerRecordToControls(rest);
    }
    break;
  default:
    ui->melodyWaveGroup->setEnabled(count == 1);
    if (count == 1) {
      if (area) {
        ui->melodyWaveFileNameLabel->setText(fileName(area));
        applyMelodyRecordToControls(ensureRecord(area));
      }
    } else {
      ui->melodyWaveFileNameLabel->setText(none);
      applyMelodyRecordToControls(rest);
    }
    break;
  }
}

// ---------------------------------------------------------------- per-wave values

WaveArea *ToneEditorWidgetForPublish::changeSelectedRecord(
    const std::function<void(WaveAreaRecord &)> &change) {
  // The record is copied, changed and inserted again under the same area. A null result means that
  // no single area was selected and nothing changed; changeVolume and changeFineTune use it to
  // decide whether there is anything to send.
  WaveArea *area = singleSelectedArea();
  if (!area)
    return nullptr;
  WaveAreaRecord r = recordOf(area);
  change(r);
  waveAreaRecords.insert(area, r);
  return area;
}

void ToneEditorWidgetForPublish::on_waveVolumeSpinBox_valueChanged(int value) {
  // Both the spin box and the slider are set, so they agree whichever of them the value came from.
  // Blocking keeps either from starting this handler a second time.
  setBlocked(ui->waveVolumeSpinBox, value);
  setBlocked(ui->waveVolumeVerticalSlider, value);
  changeVolume(false, value);
}

void ToneEditorWidgetForPublish::on_layerWaveVolumeSpinBox_valueChanged(int value) {
  setBlocked(ui->layerWaveVolumeSpinBox, value);
  setBlocked(ui->layerWaveVolumeVerticalSlider, value);
  changeVolume(true, value);
}

// The selected wave's volume, kept in its record and sent as the amp offset
// of its split: every row the melody wave covers, or its place in the shown
// layer.  Once converted the tone data holds the waves' places, and a
// per-wave value (volume, original key, fine tune) goes there too, also
// while the page waits for the keyboard's load: the delegate sends it at
// once in live editing, and sends what changed since the file was written
// when the page goes live.  Before Convert only the record holds it;
// Convert copies it into the wave sources.
void ToneEditorWidgetForPublish::changeVolume(bool layer, int value) {
  WaveArea *area = changeSelectedRecord([value](WaveAreaRecord &r) { r.volume = qint16(value); });
  if (!area || !isConverted())
    return;
  const auto split = kiv::lorb::sysex::PS::Category(SplitCategory);
  if (layer) {
    // The split is addressed by the wave's position within its layer, not by its tone-wide number.
    // The position is looked up by the area's lowest key in the table that waveLayoutChanged
    // builds.
    const int position = layerWaveIndexByKey[size_t(currentLayer)].value(area->range().keyLow, 0);
    toneEditDelegate.setParameter(value, split, quint16(currentLayer), SplitAmpOffset,
                                  BlockNumber{quint16(position)});
    return;
  }
  // A melody area that spans several velocity rows has one split in each of them, and all must get
  // the same volume. Each pair holds the row first, then the position in that row.
  for (const auto &pos : ui->waveLayout->positionsInRows(area))
    toneEditDelegate.setParameter(value, split, quint16(pos.first), SplitAmpOffset,
                                  BlockNumber{quint16(pos.second)});
}

// Changes one part of the original key and takes the other from the record. A negative index
// leaves its part as it was, which is how the name and octave slots pass the part they do not
// know; a combo box without a selection has the same effect.
void ToneEditorWidgetForPublish::changeOriginalKey(bool layer, int nameIndex, int octaveIndex) {
  WaveArea *area = singleSelectedArea();
  if (!area)
    return;
  WaveAreaRecord r = recordOf(area);
  if (nameIndex >= 0)
    r.keyName = quint8(nameIndex);
  if (octaveIndex >= 0)
    r.octave = quint8(octaveIndex);
  int key = r.keyName + 12 * r.octave;
  // Octave 10 is not complete: name 9 with octave 10 gives 129, above the top key 127. The clamped
  // key is split again into name 127 % 12 = 7 and octave 127 / 12 = 10, so the record, the combo
  // boxes and the value sent agree.
  if (key > 127) {
    // The highest key is G9: the combos follow the clamped key.
    key = kiv::wavemap::keyFromNameAndOctave(r.keyName, r.octave);
    r.keyName = quint8(key % 12);
    r.octave = quint8(key / 12);
    QComboBox *name = layer ? ui->layerWaveOriginalKeyNameComboBox : ui->waveOriginalKeyNameComboBox;
    QComboBox *octave =
        layer ? ui->layerWaveOriginalKeyOctaveComboBox : ui->waveOriginalKeyOctaveComboBox;
    // The new record is not stored yet at this point. An unblocked setCurrentIndex would enter
    // this method again and work from the old name and octave.
    const bool b1 = name->blockSignals(true);
    const bool b2 = octave->blockSignals(true);
    name->setCurrentIndex(r.keyName);
    octave->setCurrentIndex(r.octave);
    name->blockSignals(b1);
    octave->blockSignals(b2);
  }
  waveAreaRecords.insert(area, r);
  sendOriginalKey(area, key, layer);
}

// The wave's number within the whole tone, as assigned by the last complete run of
// waveLayoutChanged. If layer 0 holds two waves, the first wave of layer 1 has position 0 in its
// layer but number 2 here.
int ToneEditorWidgetForPublish::waveBlockOf(WaveArea *area, bool layer) const {
  if (layer)
    return layerWaveNumberByKey[size_t(currentLayer)].value(area->range().keyLow, 0);
  return melodyWaveNumbers.value(area, 0);
}

// Before conversion nothing is sent; the caller has already put the new key into the record.
void ToneEditorWidgetForPublish::sendOriginalKey(WaveArea *area, int key, bool layer) {
  if (!isConverted())
    return;
  toneEditDelegate.setParameterValue(key, kiv::lorb::sysex::PS::Category(WaveParamCategory),
                                     quint16(waveBlockOf(area, layer)), WaveOriginalKey);
}

void ToneEditorWidgetForPublish::sendFineTune(WaveArea *area, int cent, bool layer) {
  if (!isConverted())
    return;
  // The record keeps cents, while the tone data takes the steps that fineTuneSteps makes of them,
  // so the conversion belongs here and not in the record.
  toneEditDelegate.setParameterValue(fineTuneSteps(cent),
                                     kiv::lorb::sysex::PS::Category(WaveParamCategory),
                                     quint16(waveBlockOf(area, layer)), WaveFineTune);
}

void ToneEditorWidgetForPublish::on_waveOriginalKeyNameComboBox_currentIndexChanged(int index) {
  changeOriginalKey(false, index, -1);
}
void ToneEditorWidgetForPublish::on_waveOriginalKeyOctaveComboBox_currentIndexChanged(int index) {
  changeOriginalKey(false, -1, index);
}
void ToneEditorWidgetForPublish::on_layerWaveOriginalKeyNameComboBox_currentIndexChanged(
    int index) {
  changeOriginalKey(true, index, -1);
}
void ToneEditorWidgetForPublish::on_layerWaveOriginalKeyOctaveComboBox_currentIndexChanged(
    int index) {
  changeOriginalKey(true, -1, index);
}

void ToneEditorWidgetForPublish::on_waveFineTuneSpinBox_valueChanged(int value) {
  setBlocked(ui->waveFineTuneSpinBox, value);
  setBlocked(ui->waveFineTuneDial, value);
  changeFineTune(false, value);
}

void ToneEditorWidgetForPublish::on_layerWaveFineTuneSpinBox_valueChanged(int value) {
  setBlocked(ui->layerWaveFineTuneSpinBox, value);
  setBlocked(ui->layerWaveFineTuneDial, value);
  changeFineTune(true, value);
}

// The selected wave's cent, kept in its record and sent as its fine tune.
void ToneEditorWidgetForPublish::changeFineTune(bool layer, int value) {
  if (WaveArea *area =
          changeSelectedRecord([value](WaveAreaRecord &r) { r.cent = qint16(value); }))
    sendFineTune(area, value, layer);
}

void ToneEditorWidgetForPublish::on_layerWaveImportChannelComboBox_currentIndexChanged(int index) {
  // The import channel is kept in the record alone; nothing is sent to the tone data, converted or
  // not. storeLayerWaves carries it into the layer's list.
  changeSelectedRecord([index](WaveAreaRecord &r) { r.importChannel = quint8(index); });
}

void ToneEditorWidgetForPublish::on_loadPresetPushButton_clicked() {
  if (ui->waveLayout->mode() != ToneEditDelegate::Drum)
    return;
  // The old flags are cleared first, then all 128 keys are marked by whether the delegate reports
  // them in use. The map is repainted once, after the loop.
  ui->waveLayout->clearKeyFlags();
  for (int key = 0; key < 128; ++key)
    ui->waveLayout->setKeyFlag(key, toneEditDelegate.drumKeyInUse(quint8(key)));
  ui->waveLayout->viewport()->update();
}

// ---------------------------------------------------------------- layers

void ToneEditorWidgetForPublish::storeLayerWaves(int layer) {
  // The list is rebuilt from the areas now on the map, so the layer passed must be the one shown.
  // Any other number would overwrite that layer with the shown layer's waves.
  QList<LayerWave> &list = layerWaves[size_t(layer)];
  list.clear();
  // Bottom first: showing the list again adds the areas in this order, so
  // the stored order (and the wave numbers of the tone) stays the same
  // through layer switches and restarts.
  for (WaveArea *area : ui->waveLayout->waveAreas()) {
    const WaveAreaRecord r = recordOf(area);
    const WaveRange range = area->range();
    LayerWave w;
    w.volume = r.volume;
    w.keyName = r.keyName;
    w.octave = r.octave;
    w.cent = r.cent;
    w.importChannel = r.importChannel;
    w.url = area->url();
    w.keyLow = range.keyLow;
    w.keyHigh = range.keyHigh;
    w.velocityLow = range.velocityLow;
    w.velocityHigh = range.velocityHigh;
    list.append(w);
  }
}

void ToneEditorWidgetForPublish::showLayerWaves(int layer) {
  // Until this flag is cleared, selection changes and deletions reported by the map do not call
  // storeLayerWaves. Otherwise emptying the map could store an empty list over the current layer.
  layerSwapInProgress = true;
  ui->waveLayout->setAreasLocked(false);
  ui->waveLayout->removeAllWaves();
  // The records are keyed by area pointer, so they must go together with the removed areas. The
  // values are not lost: each LayerWave carries them and record() gives them back for the new
  // area.
  waveAreaRecords.clear();
  // A copy of the list, so the loop does not depend on layerWaves staying unchanged while areas
  // are added.
  const QList<LayerWave> list = layerWaves[size_t(layer)];
  for (const LayerWave &w : list) {
    WaveRange range;
    range.keyLow = w.keyLow;
    range.keyHigh = w.keyHigh;
    range.velocityLow = w.velocityLow;
    range.velocityHigh = w.velocityHigh;
    // The tone holds the wave whatever became of its file: it stays in the
    // layer, marked, and the map tells what is wrong with the file.
    if (WaveArea *area = ui->waveLayout->addWave(range, w.url, WaveLayout::KeepUnusable))
      waveAreaRecords.insert(area, w.record());
  }
  // The lock was lifted above so that the areas could be exchanged. It is set again when the map
  // takes no drops, so a layer switch does not make a locked map editable.
  if (!ui->waveLayout->acceptDrops())
    ui->waveLayout->setAreasLocked(true);
  layerSwapInProgress = false;
}

void ToneEditorWidgetForPublish::selectLayer(int layer) {
  // The order matters. The old layer is stored while the map still shows it, and currentLayer
  // changes before the parameters are loaded, because the slots of the layer controls write to the
  // layer that currentLayer names at that moment.
  storeLayerWaves(currentLayer);
  currentLayer = layer;
  showLayerWaves(currentLayer);
  loadLayerParameters(currentLayer);
  // Showing the layer read its files again: the size follows what it found.
  refreshWaveLayoutInfo();
}

void ToneEditorWidgetForPublish::on_layer1SelectRadioButton_clicked() { selectLayer(0); }
void ToneEditorWidgetForPublish::on_layer2SelectRadioButton_clicked() { selectLayer(1); }
void ToneEditorWidgetForPublish::on_layer3SelectRadioButton_clicked() { selectLayer(2); }
void ToneEditorWidgetForPublish::on_layer4SelectRadioButton_clicked() { selectLayer(3); }
void ToneEditorWidgetForPublish::on_layer5SelectRadioButton_clicked() { selectLayer(4); }
void ToneEditorWidgetForPublish::on_layer6SelectRadioButton_clicked() { selectLayer(5); }

// ---------------------------------------------------------------- deletions and layout

void ToneEditorWidgetForPublish::onWaveAreaDeleted(WaveArea *area, bool last) {
  switch (ui->waveLayout->mode()) {
  case ToneEditDelegate::Drum: {
    drumKeyByArea.remove(area);
    const int key = area->range().keyLow;
    // Deleting several samples asks once: the first deletion puts the question and the answer
    // holds for the rest. Any answer other than No resets the parameters.
    if (!resetQuestionAsked) {
      resetInstParameters = ask(tr_("Do you want to reset inst parameters?")) != QMessageBox::No;
      resetQuestionAsked = true;
    }
    if (resetInstParameters)
      toneEditDelegate.resetDrumSet(quint8(key));
    // The last deletion of the group clears the answer, so the next group asks again.
    if (last) {
      resetQuestionAsked = false;
      resetInstParameters = true;
    }
    break;
  }
  case ToneEditDelegate::TesselLayer:
    waveAreaRecords.remove(area);
    if (!layerSwapInProgress)
      storeLayerWaves(currentLayer);
    break;
  default:
    waveAreaRecords.remove(area);
    break;
  }
  enableWaveGroupsForSelection();
}

void ToneEditorWidgetForPublish::setConvertEnabledUnlessConverted(bool enabled) {
  // After conversion the button's state is left alone, whatever size or file check led here.
  if (!isConverted())
    ui->outputEditTargetToneFileButton->setEnabled(enabled);
}

void ToneEditorWidgetForPublish::setSizeLabels(int size) {
  ui->dataSizeLabel->setText(QStringLiteral("%1 Byte").arg(size));
  // A limit of 0 switches the check off. A size equal to the limit still fits: with a limit of
  // 1000, a size of 1000 passes and 1001 is too large.
  const bool tooLarge = keyboardMemoryLimit != 0 && keyboardMemoryLimit < size;
  setTextColour(ui->dataSizeLabel, QColor(tooLarge ? "#FF0000" : "#000000"));
  ui->wavesNotAssignableLabel->setText(tooLarge ? tr_("Not Available.") : QString());
  setConvertEnabledUnlessConverted(!tooLarge);
}

void ToneEditorWidgetForPublish::setNotAvailable() {
  ui->dataSizeLabel->setText(QStringLiteral("- Byte"));
  setTextColour(ui->dataSizeLabel, QColor("#000000"));
  // The scene always holds the keyboard strip.
  ui->wavesNotAssignableLabel->setText(tr_("Not Available."));
  setConvertEnabledUnlessConverted(false);
}

void ToneEditorWidgetForPublish::waveLayoutChanged(bool valid, WaveLayout::MelodyInfo &info) {
  // The list serves to check the files and compute the size, so each source gets just its place
  // and its path. On the way the tables that the per-wave senders use for addressing are rebuilt.
  ToneEditDelegate::SourceList sources;
  WaveLayout *map = ui->waveLayout;
  switch (map->mode()) {
  case ToneEditDelegate::TesselLayer: {
    // The tables are not touched before this return, so they keep the numbering of the last
    // accepted layout.
    if (map->waveAreas().size() > MaxLayerWaves) {
      setNotAvailable();
      return;
    }
    // The number g runs on through all layers, while j starts at 0 in each. Sources come from the
    // stored lists and not from the map, because the map holds the shown layer alone.
    int g = 0;
    for (int L = 0; L < LayerCount; ++L) {
      layerWaveIndexByKey[size_t(L)].clear();
      layerWaveNumberByKey[size_t(L)].clear();
      const QList<LayerWave> &list = layerWaves[size_t(L)];
      for (int j = 0; j < list.size(); ++j) {
        layerWaveIndexByKey[size_t(L)].insert(list.at(j).keyLow, j);
        layerWaveNumberByKey[size_t(L)].insert(list.at(j).keyLow, g);
        WaveSource s;
        s.waveIndex = quint8(g);
        s.splitSet = quint8(L);
        s.waveSplit = quint8(j);
        s.setPath(list.at(j).url.toLocalFile(), 0);
        sources.push_back(s);
        ++g;
      }
    }
    break;
  }
  case ToneEditDelegate::Drum: {
    const QList<WaveArea *> areas = map->waveAreas();
    std::map<int, int> moves; // old key -> new key
    int highestOld = -1;
    int highestNew = -1;
    for (WaveArea *area : areas) {
      const int now = area->range().keyLow;
      const int before = drumKeyByArea.value(area, 0);
      if (now != before) {
        moves[before] = now;
        highestOld = std::max(highestOld, before);
        highestNew = std::max(highestNew, now);
      }
    }
    if (!moves.empty() &&
        ask(tr_("Do you want to shift with inst parameters?")) == QMessageBox::Yes &&
        highestOld != highestNew) {
      // Copying must not overwrite a key that has still to be moved. When keys 60 and 61 move to
      // 61 and 62, the highest key rises, so the loop runs downwards: 61 goes to 62 and is reset,
      // then 60 goes to 61. For a move to lower keys the loop runs upwards for the same reason.
      const bool up = highestOld > highestNew;
      for (int i = 0; i < 128; ++i) {
        const int key = up ? i : 127 - i;
        const auto it = moves.find(key);
        if (it == moves.end())
          continue;
        toneEditDelegate.copyDrumKey(quint8(it->first), quint8(it->second), 1);
        toneEditDelegate.resetDrumSet(quint8(it->first));
      }
    }
    // The inst panel is loaded again after the shift, since the selected sample may now lie on
    // another key and that key's values may just have been copied.
    if (WaveArea *selected = singleSelectedArea()) {
      currentDrumKey = selected->range().keyLow;
      loadInstParameters(currentDrumKey);
    }
    // The present keys become the old keys of the next run, so a move is noticed once, and entries
    // of areas no longer on the map disappear.
    drumKeyByArea.clear();
    for (WaveArea *area : areas) {
      drumKeyByArea.insert(area, area->range().keyLow);
      WaveSource s;
      s.drumKey = quint8(area->range().keyLow);
      s.setPath(area->url().toLocalFile(), 0);
      sources.push_back(s);
    }
    break;
  }
  default: {
    if (!valid) {
      setNotAvailable();
      return;
    }
    // An area that covers several rows is one wave but gives a source in each row. With A and B in
    // row 0 and A and C in row 1, the numbers are A 0, B 1 and C 2, and there are four sources.
    QHash<WaveArea *, int> numbers;
    int next = 0;
    for (int r = 0; r < info.size(); ++r) {
      const WaveLayout::VelocityRow &row = info.at(r);
      for (int k = 0; k < row.areas.size(); ++k) {
        WaveArea *area = row.areas.at(k);
        if (!numbers.contains(area)) {
          if (next > 127)
            return; // more than 128 waves: labels and Convert stay as they are
          numbers.insert(area, next++);
        }
        WaveSource s;
        s.waveIndex = quint8(numbers.value(area));
        s.splitSet = quint8(r);
        s.waveSplit = quint8(k);
        s.setPath(area->url().toLocalFile(), 0);
        sources.push_back(s);
      }
    }
    // The numbers are taken over only after the whole walk, so an early return leaves the previous
    // numbering for waveBlockOf.
    melodyWaveNumbers = numbers;
    break;
  }
  }
  // A wave whose file is missing or no longer usable has no size the tone
  // could be given, and the tone cannot be written: the map marks it, the
  // size is not available and Convert stays off until the file is back.
  bool usable = map->markUnusableWaves();
  QSet<QString> checked;
  // The map can mark just the areas it holds; this loop also covers the waves of the layers not
  // shown. The set keeps a file used by several sources from being read more than once.
  for (const WaveSource &s : sources) {
    if (!usable)
      break;
    if (!checked.contains(s.path())) {
      checked.insert(s.path());
      usable = kiv::ted::data::WaveFileInfo(s.path()).isUsable();
    }
  }
  // Remembers the result for recheckMarkedWaves, which could not find an unusable file of a hidden
  // layer by looking at the areas on the map.
  unusableWavesFound = !usable;
  if (!usable) {
    setNotAvailable();
    return;
  }
  setSizeLabels(toneEditDelegate.requiredMemorySize(sources));
}

void ToneEditorWidgetForPublish::recheckMarkedWaves() {
  // Nothing marked, nothing to read again: a file is read only while one
  // of the tone's waves waits for its file.
  bool marked = unusableWavesFound;
  for (WaveArea *area : ui->waveLayout->waveAreas())
    marked = marked || area->isFileUnusable();
  if (marked)
    refreshWaveLayoutInfo();
}

void ToneEditorWidgetForPublish::refreshWaveLayoutInfo() {
  WaveLayout::MelodyInfo info;
  bool valid = true;
  // Velocity rows are built for melody tones alone. The other modes pass an empty info and valid
  // as true, as waveLayoutChanged reads neither for them.
  if (ui->waveLayout->mode() == ToneEditDelegate::Melody)
    valid = ui->waveLayout->buildMelodyInfo(info);
  waveLayoutChanged(valid, info);
}

} // namespace gui
} // namespace ted
} // namespace kiv

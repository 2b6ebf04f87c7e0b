// The page's edit state: the file "last_edit_status" is cleared and written
// whole when the page is about to lose or rebuild its state (shutdown, Open,
// a Mono/Stereo switch), and read back at start-up and after a failed Open.
// The values travel through the controls, so each control's own change
// handler carries a restored value into the tone data; the drum instruments
// and the Tessel Layer layers, which the controls show one at a time, are
// written into the tone data directly.  The placed samples come back in a
// second step, once the application has started (onAppInitializeFinished).
// What a save set is what the page reads back, even when the file could not
// take it: the page never goes back to an older state than it showed.

#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "ted/gui/usertone/tonepanelio.h"
#include "ted/gui/usertone/tonepaneltables.h"
#include "ted/gui/usertone/usertoneeditstate.h"

#include "ui_toneeditorwidgetforpublish.h"

#include "ted/data/tonefile/wavesource.h"
#include "widgets/wavemap/wavekeynames.h"

#include <QComboBox>
#include <QDir>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace kiv {
namespace ted {
namespace gui {

namespace {

using Delegate = kiv::ted::data::ToneEditDelegate;
namespace PS = kiv::lorb::sysex::PS;
using editstate::Conv;
using editstate::intValue;
using editstate::Values;

constexpr quint16 ToneDspAlgorithm = 78;

QString key(const char *name) { return QLatin1String(name); }

template <typename T> T *child(QWidget *page, const char *name) {
  return page->findChild<T *>(QLatin1String(name));
}

// The drum tone's common values, kept in the Tone parameter set.
const std::vector<PanelRow> &drumStateRows() {
  auto spin = [](const char *c, quint16 item) {
    return PanelRow{c, nullptr, PS::TONE, item, {}, toneconv::Kind::AsIs, 0, 0, "", -1, -1, false};
  };
  auto combo = [](const char *c, quint16 item) {
    return PanelRow{c, nullptr, PS::TONE, item, {}, toneconv::Kind::AsIs, 0, 2, "", -1, -1, false};
  };
  static const std::vector<PanelRow> rows = {
      spin("drumReverbSendSpinBox", 50), spin("drumChorusSendSpinBox", 49),
      spin("drumDelaySendSpinBox", 51),  combo("drumPanPositionComboBox", 76),
      combo("drumDynamicPanningComboBox", 75)};
  return rows;
}

QString keyOf(const PanelRow &row) {
  return row.stateKey && *row.stateKey ? QString::fromLatin1(row.stateKey)
                                       : editstate::keyOfControl(row.control);
}

int controlValue(QWidget *page, const PanelRow &row) {
  return row.isCombo() ? child<QComboBox>(page, row.control)->currentIndex()
                       : child<QSpinBox>(page, row.control)->value();
}

// Sets a control with its signals on, so its change handler writes the
// value when the shown value changes.  A combo index without an item (from a
// file edited by hand) is skipped; a spin box limits the value to its range.
void setControl(QWidget *page, const PanelRow &row, int v) {
  if (row.isCombo()) {
    QComboBox *box = child<QComboBox>(page, row.control);
    if (v >= 0 && v < box->count())
      box->setCurrentIndex(v);
    return;
  }
  child<QSpinBox>(page, row.control)->setValue(v);
}

void saveRows(QWidget *page, Values &state, const std::vector<PanelRow> &rows) {
  for (const PanelRow &row : rows)
    state.insert(keyOf(row), controlValue(page, row));
}

// Each control takes the tone data's value, or with fromSettings the file's
// value where the file holds the key.  The tone data is fresh at a restore:
// a control that already showed the value ran no handler, so its value is
// written here, and the tone data holds what every control shows.
void restoreRows(QWidget *page, Delegate &delegate, const Values &state,
                 const std::vector<PanelRow> &rows, bool fromSettings) {
  for (const PanelRow &row : rows) {
    const int before = controlValue(page, row);
    int v = before;
    storedRowValue(delegate, row, v);
    if (fromSettings)
      v = intValue(state, keyOf(row), v);
    setControl(page, row, v);
    const int shown = controlValue(page, row);
    if (shown == before)
      writeRow(delegate, row, shown);
  }
}

Delegate::BlockNumber blocksOf(int block, int point) {
  return point < 0 ? Delegate::BlockNumber{quint16(block)}
                   : Delegate::BlockNumber{quint16(block), quint16(point)};
}

QString dspKey(const char *kind, int position) {
  return QStringLiteral("dspParameter%1%2").arg(QLatin1String(kind)).arg(position);
}

// The per-wave values of a placed sample as read back from the file, each
// kept inside the range of its control.
WaveAreaRecord recordFrom(const Values &state, const QString &prefix, bool channel) {
  WaveAreaRecord r;
  r.volume = qint16(std::clamp(intValue(state, prefix + key("Volume")), 0, 128));
  const int name = std::clamp(intValue(state, prefix + key("OriginalKeyName")), 0, 11);
  const int octave = std::clamp(intValue(state, prefix + key("OriginalKeyOctave")), 0, 10);
  const int original = kiv::wavemap::keyFromNameAndOctave(name, octave);
  r.keyName = quint8(original % 12);
  r.octave = quint8(original / 12);
  r.cent = qint16(std::clamp(intValue(state, prefix + key("Cent")), -99, 99));
  r.importChannel = channel ? quint8(std::clamp(intValue(state, prefix + key("ImportChannel")), 0, 2))
                            : quint8(0);
  return r;
}

void writeRecord(Values &state, const QString &prefix, const WaveAreaRecord &r) {
  state.insert(prefix + key("Volume"), int(r.volume));
  state.insert(prefix + key("OriginalKeyName"), int(r.keyName));
  state.insert(prefix + key("OriginalKeyOctave"), int(r.octave));
  state.insert(prefix + key("Cent"), int(r.cent));
}

} // namespace

Values ToneEditorWidgetForPublish::editStateValues() const {
  return unwrittenEditState ? *unwrittenEditState : editstate::valuesOf(editStateSettings);
}

int ToneEditorWidgetForPublish::storedTimbreType() const {
  // A kind the page does not know is a melody tone.
  const int kind = intValue(editStateValues(), key("timbreType"), 0);
  return kind == 1 || kind == 2 ? kind : 0;
}

// ---------------------------------------------------------------- the drivers

void ToneEditorWidgetForPublish::readEditStateAtStartup() {
  // A damaged file is not used at all, as if there were none: nothing of it
  // is restored, so nothing half-read is saved back.  The user is told at
  // the end of the start-up.
  editStateDamage = editstate::damage(editStateSettings);
  const bool damaged = !editStateDamage.isEmpty();
  const QString version =
      damaged ? QString() : editStateSettings.value(key("version")).toString();
  const int kind = damaged ? 0 : storedTimbreType();
  ui->waveLayout->setMode(kind);
  if (version != QLatin1String(editstate::Version)) {
    // No file, a damaged one or another version: nothing is migrated; the
    // next save replaces the file.
    resetTimbreType();
    ui->toneFileNameLineEdit->setText(QStringLiteral("NEW_TONE"));
    return;
  }
  // The line edit keeps at most its 12 characters.
  ui->toneFileNameLineEdit->setText(
      editStateSettings.value(key("toneFileName"), QStringLiteral("NEW_TONE")).toString());
  if (!editStateSettings.contains(key("timbreType"))) {
    resetTimbreType();
    return;
  }
  setTimbreType(kind);
  restoreEditState(true);
  if (kind == Delegate::Drum)
    for (int k = 0; k < editstate::DrumKeys; ++k)
      ui->waveLayout->setKeyFlag(k, toneEditDelegate.drumKeyInUse(quint8(k)));
}

bool ToneEditorWidgetForPublish::saveShutdownState(QString *error) {
  on_releaseWavePushButton_clicked();
  return saveEditState(error);
}

bool ToneEditorWidgetForPublish::saveEditState(QString *error) {
  Values state;
  state.insert(key("version"), QString::fromLatin1(editstate::Version));
  state.insert(key("toneFileName"), ui->toneFileNameLineEdit->text());
  if (timbreEditorShown) {
    const int kind = ui->waveLayout->mode();
    state.insert(key("timbreType"), kind);
    if (kind == Delegate::Drum)
      saveDrumState(state);
    else if (kind == Delegate::TesselLayer)
      saveTesselLayerState(state);
    else
      saveMelodyState(state);
    saveDspState(state);
  }
  // The state replaces the whole file, which the checked writer puts in
  // place in one piece; the page's own settings object then reads back the
  // file.  A state the file could not take is kept here instead, and read
  // back in its place until a save goes through.
  const bool written = editstate::commit(editStateSettings, [&state](QSettings &file) {
    file.clear();
    for (auto it = state.cbegin(); it != state.cend(); ++it)
      file.setValue(it.key(), it.value());
  }, error);
  if (written)
    unwrittenEditState.reset();
  else
    unwrittenEditState = state;
  return written;
}

QMessageBox *ToneEditorWidgetForPublish::saveEditStateTelling() {
  QString error;
  if (saveEditState(&error))
    return nullptr;
  // Told once: a box that still shows the same failure stands for this one.
  const QString text = tr_("File Write Error") + QLatin1Char('\n') + error;
  if (QMessageBox *shown = shownNote(text))
    return shown;
  return showNote(QMessageBox::Critical, text);
}

void ToneEditorWidgetForPublish::restoreEditState(bool fromSettings) {
  const int kind = ui->waveLayout->mode();
  toneEditDelegate.setTimbreKind(kind == 1 || kind == 2 ? kind : 0);
  if (kind == Delegate::Drum)
    restoreDrumState(fromSettings);
  else if (kind == Delegate::TesselLayer)
    restoreTesselLayerState(fromSettings);
  else
    restoreMelodyState(fromSettings);
  restoreDspState(fromSettings);
}

// ---------------------------------------------------------------- DSP

void ToneEditorWidgetForPublish::saveDspState(Values &state) {
  const int index = ui->dspAlgorithmComboBox->currentIndex();
  const auto &algorithms = editstate::dspAlgorithms();
  if (index < 0 || index >= algorithms.size())
    return; // the box lists no algorithm: nothing to keep
  state.insert(key("dspAlgorithm"), index);
  const auto &parameters = algorithms.at(index).parameters7;
  for (int i = 1; i <= std::min<int>(parameters.size(), editstate::DspPositions); ++i) {
    const auto *type = parameters.at(i - 1).type;
    if (type && type->hasValueNames())
      state.insert(dspKey("ComboBox", i),
                   findChild<QComboBox *>(dspKey("", i) + key("ComboBox"))->currentIndex());
    else
      state.insert(dspKey("SpinBox", i),
                   findChild<QSpinBox *>(dspKey("", i) + key("SpinBox"))->value());
  }
}

void ToneEditorWidgetForPublish::restoreDspState(bool fromSettings) {
  const auto &algorithms = editstate::dspAlgorithms();
  const Values state = fromSettings ? editStateValues() : Values();
  int a = 0;
  toneEditDelegate.getParameterValue(a, PS::TONE, 0, ToneDspAlgorithm, false);
  if (fromSettings)
    a = intValue(state, key("dspAlgorithm"), a);
  if (a < 0 || a >= algorithms.size())
    a = 0; // "Through"
  QComboBox *box = ui->dspAlgorithmComboBox;
  if (a < box->count()) {
    // The tone data is fresh: a box that already showed the algorithm ran no
    // slot, so the algorithm is written and its rows rebuilt here.
    if (box->currentIndex() == a)
      on_dspAlgorithmComboBox_currentIndexChanged(a);
    else
      box->setCurrentIndex(a);
  }
  if (!fromSettings)
    return;
  // Only the positions of the algorithm shown, each through the control its
  // parameter has: a key of a hidden position, or of the other control of a
  // position, can only come from a file edited by hand and is skipped.
  const auto &parameters = algorithms.at(box->currentIndex() >= 0 ? box->currentIndex() : a)
                               .parameters7;
  for (int i = 1; i <= std::min<int>(parameters.size(), editstate::DspPositions); ++i) {
    const auto *type = parameters.at(i - 1).type;
    const bool named = type && type->hasValueNames();
    const QString spinKey = dspKey("SpinBox", i);
    if (!named && state.contains(spinKey)) {
      QSpinBox *spin = findChild<QSpinBox *>(dspKey("", i) + key("SpinBox"));
      const int before = spin->value();
      spin->setValue(intValue(state, spinKey));
      if (spin->value() == before)
        onDspParameterChanged(i - 1, before); // no slot ran: written here
    }
    const QString comboKey = dspKey("ComboBox", i);
    if (named && state.contains(comboKey)) {
      QComboBox *combo = findChild<QComboBox *>(dspKey("", i) + key("ComboBox"));
      const int index = intValue(state, comboKey);
      if (index >= 0 && index < combo->count()) {
        const int before = combo->currentIndex();
        combo->setCurrentIndex(index);
        if (index == before)
          onDspParameterChanged(i - 1, index);
      }
    }
  }
}

// ---------------------------------------------------------------- melody

void ToneEditorWidgetForPublish::saveMelodyState(Values &state) {
  state.insert(key("melodyFormat"), ui->monauralRadioButton->isChecked()
                                        ? QStringLiteral("Mono")
                                        : QStringLiteral("Stereo"));
  // In stacking order from the bottom, which for areas at rest is the order
  // in which they were placed; the restart places them in the same order.
  int n = 0;
  for (WaveArea *area : ui->waveLayout->waveAreas()) {
    const QString prefix = QStringLiteral("wave%1").arg(++n);
    const WaveRange r = area->range();
    state.insert(prefix + key("DataPath"), area->url());
    state.insert(prefix + key("KeyLow"), r.keyLow);
    state.insert(prefix + key("KeyHigh"), r.keyHigh);
    state.insert(prefix + key("VelocityLow"), r.velocityLow);
    state.insert(prefix + key("VelocityHigh"), r.velocityHigh);
    writeRecord(state, prefix, waveAreaRecords.value(area));
  }
  saveRows(this, state, melodyPanelRows());
  saveRows(this, state, lfoMelodyRows());
}

void ToneEditorWidgetForPublish::restoreMelodyState(bool fromSettings) {
  // The format, with the buttons' signals off: their slots would save the
  // edit state over the file being read.
  const Values state = fromSettings ? editStateValues() : Values();
  const bool mono = state.value(key("melodyFormat")).toString() == QLatin1String("Mono");
  {
    const QSignalBlocker bm(ui->monauralRadioButton);
    const QSignalBlocker bs(ui->stereoRadioButton);
    (mono ? ui->monauralRadioButton : ui->stereoRadioButton)->setChecked(true);
  }
  toneEditDelegate.setMelodyFormat(mono ? 1 : 2);
  ui->waveLayout->setMelodyFormat(mono ? 1 : 0);

  // The wave controls show a new wave's values.
  const kiv::ted::data::WaveSource fresh;
  ui->waveVolumeSpinBox->setValue(fresh.ampOffset);
  ui->waveOriginalKeyNameComboBox->setCurrentIndex(fresh.originalKey % 12);
  ui->waveOriginalKeyOctaveComboBox->setCurrentIndex(fresh.originalKey / 12);
  ui->waveFineTuneSpinBox->setValue(toneconv::centFromFineTune(fresh.cent));

  restoreRows(this, toneEditDelegate, state, melodyPanelRows(), fromSettings);
  restoreRows(this, toneEditDelegate, state, lfoMelodyRows(), fromSettings);
}

// ---------------------------------------------------------------- drum

void ToneEditorWidgetForPublish::saveDrumState(Values &state) {
  int n = 0;
  for (WaveArea *area : ui->waveLayout->waveAreas()) {
    const QString prefix = QStringLiteral("wave%1").arg(++n);
    state.insert(prefix + key("DataPath"), area->url());
    state.insert(prefix + key("Key"), area->range().keyLow);
  }
  saveRows(this, state, drumStateRows());
  for (int k = 0; k < editstate::DrumKeys; ++k) {
    const QString prefix = QStringLiteral("inst%1").arg(k + 1);
    for (const editstate::InstKey &inst : editstate::drumInstKeys()) {
      int s = 0;
      toneEditDelegate.getParameter(s, PS::DRUM, 0, inst.item, blocksOf(k, inst.point), false);
      state.insert(prefix + key(inst.name), editstate::toFile(inst.conv, 64, s));
    }
  }
}

void ToneEditorWidgetForPublish::restoreDrumState(bool fromSettings) {
  const Values state = fromSettings ? editStateValues() : Values();
  restoreRows(this, toneEditDelegate, state, drumStateRows(), fromSettings);
  if (fromSettings) {
    for (int k = 0; k < editstate::DrumKeys; ++k) {
      const QString prefix = QStringLiteral("inst%1").arg(k + 1);
      for (const editstate::InstKey &inst : editstate::drumInstKeys()) {
        const QString name = prefix + key(inst.name);
        if (!state.contains(name))
          continue;
        int v = intValue(state, name);
        if (inst.conv == Conv::Choice && (v < inst.min || v > inst.max))
          continue; // not one of the control's items
        v = std::clamp(v, inst.min, inst.max);
        const auto blocks = blocksOf(k, inst.point);
        int stored = editstate::toStored(inst.conv, 64, v);
        if (inst.conv == Conv::Coarse || inst.conv == Conv::Fine) {
          // One item holds both: replace the part the key names.
          int old = 0, semitone = 0, fine = 0;
          toneEditDelegate.getParameter(old, PS::DRUM, 0, inst.item, blocks, false);
          toneconv::unpackPitch(old, semitone, fine);
          (inst.conv == Conv::Coarse ? semitone : fine) = v;
          stored = toneconv::packPitch(semitone, fine) & 0xFFFF;
        }
        toneEditDelegate.setParameter(stored, PS::DRUM, 0, inst.item, blocks);
      }
    }
  }
  loadInstParameters(0);
}

// ---------------------------------------------------------------- Tessel Layer

void ToneEditorWidgetForPublish::saveTesselLayerState(Values &state) {
  storeLayerWaves(currentLayer); // the file holds what the map shows
  for (int l = 0; l < LayerCount; ++l) {
    int n = 0;
    for (const LayerWave &w : layerWaves[size_t(l)]) {
      const QString prefix = QStringLiteral("layer%1wave%2").arg(l + 1).arg(++n);
      state.insert(prefix + key("DataPath"), w.url);
      state.insert(prefix + key("KeyLow"), w.keyLow);
      state.insert(prefix + key("KeyHigh"), w.keyHigh);
      writeRecord(state, prefix, w.record());
      state.insert(prefix + key("ImportChannel"), int(w.importChannel));
    }
  }
  saveRows(this, state, tesselCommonRows());
  for (int l = 0; l < LayerCount; ++l) {
    const QString prefix = QStringLiteral("layer%1").arg(l + 1);
    for (const editstate::LayerKey &k : editstate::tesselLayerKeys()) {
      int p = 0;
      toneEditDelegate.getParameter(p, PS::LAYERTONE, 0, k.item, blocksOf(l, k.point), false);
      state.insert(prefix + key(k.suffix), editstate::toFile(k.conv, k.offset, p));
    }
  }
  saveRows(this, state, lfoTesselRows());
}

void ToneEditorWidgetForPublish::restoreTesselLayerState(bool fromSettings) {
  // The layer wave controls show a new wave's values.
  const kiv::ted::data::WaveSource fresh;
  ui->layerWaveVolumeSpinBox->setValue(fresh.ampOffset);
  ui->layerWaveOriginalKeyNameComboBox->setCurrentIndex(fresh.originalKey % 12);
  ui->layerWaveOriginalKeyOctaveComboBox->setCurrentIndex(fresh.originalKey / 12);
  ui->layerWaveFineTuneSpinBox->setValue(toneconv::centFromFineTune(fresh.cent));
  ui->layerWaveImportChannelComboBox->setCurrentIndex(fresh.channelSelector);

  const Values state = fromSettings ? editStateValues() : Values();
  restoreRows(this, toneEditDelegate, state, tesselCommonRows(), fromSettings);
  if (fromSettings) {
    const auto &keys = editstate::tesselLayerKeys();
    for (int l = 0; l < LayerCount; ++l) {
      const QString prefix = QStringLiteral("layer%1").arg(l + 1);
      for (size_t i = 0; i < keys.size(); ++i) {
        const editstate::LayerKey &k = keys[i];
        const QString name = prefix + key(k.suffix);
        if (k.conv == Conv::KeyOctave || !state.contains(name))
          continue; // an octave goes with its name
        int v = intValue(state, name);
        int stored = 0;
        if (k.conv == Conv::KeyName) {
          const int octave = intValue(state, prefix + key(keys[i + 1].suffix), 0);
          if (v < 0 || v > 11 || octave < 0 || octave > 10)
            continue;
          stored = kiv::wavemap::keyFromNameAndOctave(v, octave);
        } else {
          const bool choice = k.conv == Conv::Choice || k.conv == Conv::FilterType;
          if (choice && (v < k.min || v > k.max))
            continue; // not one of the control's items
          stored = editstate::toStored(k.conv, k.offset, std::clamp(v, k.min, k.max));
        }
        toneEditDelegate.setParameter(stored, PS::LAYERTONE, 0, k.item, blocksOf(l, k.point));
      }
    }
  }
  restoreRows(this, toneEditDelegate, state, lfoTesselRows(), fromSettings);
  loadLayerParameters(0);
}

// ---------------------------------------------------------------- placed samples

void ToneEditorWidgetForPublish::restoreWavesFromEditState() {
  // Each kind's list ends at the first number without a "DataPath".  The
  // tone holds every wave listed, whatever became of its file since: a
  // wave whose sample is missing or unusable is placed all the same,
  // marked, and the map says which file and why.  It stays in the edit
  // state, and is usable again once its file is back; until then nothing
  // is written without it.
  const Values state = editStateValues();
  WaveLayout *map = ui->waveLayout;
  const auto readWaves = [&state](const QString &base,
                                  const std::function<void(const QString &, const QUrl &)> &add) {
    for (int n = 1;; ++n) {
      const QString prefix = base + QString::number(n);
      const QVariant path = state.value(prefix + key("DataPath"));
      if (!path.isValid())
        return;
      add(prefix, path.toUrl());
    }
  };
  const auto number = [&state](const QString &name) { return intValue(state, name); };
  // A range edited by hand or damaged is put in order and kept on the map;
  // one wholly off the map is dropped, as the map drops an area that leaves
  // it.
  // A wave of a tone opened in an earlier run is read from the page's
  // folder of opened waves only while that folder is still the user's
  // alone: one that became a link, another user's or open to others may
  // hold files someone else put there.  Such waves are left out and told.
  QStringList refusedFolders;
  const auto place = [map, &refusedFolders](WaveRange range, const QUrl &url) -> WaveArea * {
    const QString refusal = Delegate::openedWaveRefusal(url.toLocalFile());
    if (!refusal.isEmpty()) {
      if (!refusedFolders.contains(refusal))
        refusedFolders << refusal;
      return nullptr;
    }
    return fitRangeToMap(range) ? map->addWave(range, url, WaveLayout::KeepUnusable) : nullptr;
  };

  switch (map->mode()) {
  case Delegate::Drum:
    readWaves(QStringLiteral("wave"), [&](const QString &prefix, const QUrl &url) {
      const int k = number(prefix + key("Key"));
      if (WaveArea *area = place({k, k, 116, 127}, url))
        drumKeyByArea.insert(area, k);
    });
    break;
  case Delegate::TesselLayer:
    for (int l = 0; l < LayerCount; ++l) {
      showLayerWaves(l);
      readWaves(QStringLiteral("layer%1wave").arg(l + 1),
                [&](const QString &prefix, const QUrl &url) {
                  const WaveRange range{number(prefix + key("KeyLow")),
                                        number(prefix + key("KeyHigh")), 116, 127};
                  if (WaveArea *area = place(range, url))
                    waveAreaRecords.insert(area, recordFrom(state, prefix, true));
                });
      storeLayerWaves(l);
    }
    showLayerWaves(0);
    break;
  default:
    readWaves(QStringLiteral("wave"), [&](const QString &prefix, const QUrl &url) {
      const WaveRange range{number(prefix + key("KeyLow")), number(prefix + key("KeyHigh")),
                            number(prefix + key("VelocityLow")),
                            number(prefix + key("VelocityHigh"))};
      if (WaveArea *area = place(range, url))
        waveAreaRecords.insert(area, recordFrom(state, prefix, false));
    });
    break;
  }
  if (!refusedFolders.isEmpty())
    showNote(QMessageBox::Critical,
             tr_("The folder of opened waves is not yours alone; its waves are left out:") +
                 QLatin1Char('\n') + refusedFolders.join(QLatin1Char('\n')));
}

void ToneEditorWidgetForPublish::onAppInitializeFinished() {
  if (!editStateDamage.isEmpty()) {
    showNote(QMessageBox::Warning,
             tr_("The last edit state was not restored:\n%1\n%2")
                 .arg(QDir::toNativeSeparators(editStateSettings.fileName()), editStateDamage));
    editStateDamage.clear();
  }
  if (timbreEditorShown)
    restoreWavesFromEditState();
  startFreeMemoryPoll();
}

void ToneEditorWidgetForPublish::startFreeMemoryPoll() {
  updateFreeSpaceLabel();
  cacheKeyboardMemory();
  // One poll is enough: a failed Open runs this again and must not add a
  // second timer beside the running one.
  if (!pollTimer) {
    pollTimer = new QTimer(this);
    connect(pollTimer, &QTimer::timeout, this, &ToneEditorWidgetForPublish::onTimeout);
    pollTimer->start(PollIntervalMs);
  }
  refreshWaveLayoutInfo();
}

} // namespace gui
} // namespace ted
} // namespace kiv

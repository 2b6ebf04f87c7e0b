#pragma once
// The wave-convert page: the user picks a timbre kind, places samples on the
// wave map, sets the tone's parameters, converts the result into a user tone
// file in the data folder and edits it live once the keyboard has loaded
// that file.  All tone data and keyboard traffic go through the page's tone
// edit delegate; the page holds the flow and the wave bookkeeping.
//
// States of the conversion: Editing (the map accepts drops), Converted (the
// file is written, the map locked, the delegate waits for the keyboard's
// load report) and Live (the keyboard loaded the written file; every change
// is sent).  Convert, loadCompleted() and Relocate move between them.
//
// The parameter panels (melody, drum and inst, DSP and LFO, Tessel Layer)
// plug in through the panel hooks below; their bodies live in the
// toneeditorwidgetforpublish_*.cpp files of this folder.

#include "ted/data/delegates/toneeditdelegate.h"
#include "ted/data/dsp/dspalgorithmlist.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/usertone/previewplayer.h"
#include "widgets/wavemap/wavelayout.h"

#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QPointF>
#include <QRectF>
#include <QSettings>
#include <QUrl>
#include <QVariantMap>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDial;
class QLabel;
class QSpinBox;
class QTimer;

namespace Ui {
class ToneEditorWidgetForPublish;
}

namespace kiv {
namespace ted {
namespace gui {

class DataNameLineEdit;
class HeldStyleSheets;

// The values of one placed sample that belong to it alone.
struct WaveAreaRecord {
  qint16 volume = 0;        // 0..128
  quint8 keyName = 0;       // 0 C .. 11 B
  quint8 octave = 0;        // 0 is octave -1, 10 is octave 9
  qint16 cent = 0;          // -100..100
  quint8 importChannel = 0; // 0 left, 1 right, 2 mean of both (Tessel Layer)

  // The record a selected area gets first: volume 128, the C nearest the
  // middle of its keys, no fine tune, both channels mixed.
  static WaveAreaRecord defaultsFor(int keyLow, int keyHigh);
  int originalKey() const { return keyName + 12 * octave; }
};

// One stored wave of a Tessel Layer layer.
struct LayerWave {
  qint16 volume = 0;
  quint8 keyName = 0;
  quint8 octave = 0;
  qint16 cent = 0;
  quint8 importChannel = 0;
  QUrl url;
  int keyLow = 0;
  int keyHigh = 0;
  int velocityLow = 0;
  int velocityHigh = 0;

  WaveAreaRecord record() const { return {volume, keyName, octave, cent, importChannel}; }
};

class ToneEditorWidgetForPublish : public EditorWidgetBase {
  Q_OBJECT
public:
  static constexpr int LayerCount = 6;
  static constexpr int MaxLayerWaves = 16;
  static constexpr int PollIntervalMs = 4000;

  // The question boxes of the page (New, the drum questions): Yes or No.
  // Replaceable so tests answer without a modal box; the default asks the
  // message service's presenter.
  using Asker = std::function<QMessageBox::StandardButton(QWidget *parent, const QString &text)>;
  static void setAsker(Asker asker);
  // The Open dialog: the chosen file, or empty when cancelled.  Replaceable
  // for tests; the default is a modal QFileDialog.
  using OpenChooser = std::function<QString(QWidget *parent, const QString &folder)>;
  static void setOpenChooser(OpenChooser chooser);

  explicit ToneEditorWidgetForPublish(QWidget *parent = nullptr);
  ~ToneEditorWidgetForPublish() override;

  Ui::ToneEditorWidgetForPublish *form() const { return ui; }
  WaveLayout *waveLayout() const;
  kiv::ted::data::ToneEditDelegate &delegate() { return toneEditDelegate; }
  PreviewPlayer *previewPlayer() const { return mediaPlayer.get(); }

  // --- EditorWidgetBase
  Category psCategory() const override;
  int envelopeStepValue(int point, int envelope, bool flag) const override;
  void setupParts() override;
  void writeChangedMarks(kiv::ted::data::PsDataContainer *set) override;
  void reloadSpecialListItems() override;
  void onPsDataChangeNotified(PsDataContainer *source, const QString &key) override;
  QWidget *sharedMemberWidget() const override;
  void setHostStyleSheet(const QString &sheet) override;

  // --- kinds, New, Open
  void setTimbreType(int kind);
  void resetTimbreType();
  void clearEditState(bool resetName);
  bool isTimbreEditorShown() const { return timbreEditorShown; }

  // --- edit state (the file "last_edit_status"): the whole file is
  // cleared and written by saveEditState; restoreEditState sets the controls
  // of the current kind and of the DSP panel from the file (fromSettings) or
  // from the tone data alone; the kind's own keys are written and read by
  // the save/restore pair of the kind.
  // A failed write keeps the older file and gives false; `error` (when
  // given) then names the file and the system's reason.  The page then reads
  // back the state that save set, not the older file, until a save goes
  // through: it never goes back to a state older than it showed.
  void restoreEditState(bool fromSettings);
  bool saveEditState(QString *error = nullptr);
  // The save of a shutdown: a Convert's compaction of the wave map is undone
  // first, so the file keeps the placement the user made, then the state is
  // written.  The main window calls it when it closes, so that a failure is
  // told with the other writes of closing; the destructor calls it again.
  bool saveShutdownState(QString *error = nullptr);
  void saveMelodyState(QVariantMap &state);
  void restoreMelodyState(bool fromSettings);
  void saveDrumState(QVariantMap &state);
  void restoreDrumState(bool fromSettings);
  void saveTesselLayerState(QVariantMap &state);
  void restoreTesselLayerState(bool fromSettings);
  QSettings &editState() { return editStateSettings; }

  // --- memory readings
  // Asks the keyboard for its free wave memory and returns at once; the
  // label shows the reading, or "- Byte", when the answers are in.
  void updateFreeSpaceLabel();
  // The wave-memory capacity for the data-size check (a waiting read).
  void cacheKeyboardMemory();
  int keyboardMemory() const { return keyboardMemoryLimit; }
  int pollTimerCount() const;

  // --- zoom
  void zoomInWaveLayout();
  void zoomOutWaveLayout();
  int zoomStep() const { return keyScaleStep; }

  // --- conversion state
  bool isConverted() const;
  // The file Convert and Save write: the data folder, "/", the tone name
  // ("NO_NAME" when empty) with reserved characters made "_", and the kind's
  // suffix.  Empty when the name is "." or ".." or the path would leave the
  // data folder.
  QString toneFilePathWithoutSuffix() const;
  bool checkToneFileWriteResult(int result);
  // The error box of a failed tone-file write, naming the file and the
  // system's reason; null (no box) for a write that succeeded.
  QMessageBox *showToneFileWriteError(int result);
  // Whether the tone may go to `path` (the file the writer will really
  // write): a new file, the page's own file (the one it last wrote or
  // opened), or another file the user agrees to replace.
  bool mayWriteToneFile(const QString &path);
  // Whether every sample file the tone takes is there and one a tone can
  // hold.  When one is not, every such file is told by name with the
  // reason the sample reader gives, the map marks its waves, the size is
  // not available, and the answer is false.  Convert and Save write
  // nothing, and send nothing, unless it is true.
  bool samplesUsable(const QStringList &paths);
  // Reads the files of marked waves again (when a wave was found missing or
  // unusable since the last layout check): a wave whose file is back is
  // unmarked, and the size and Convert follow, without a click on the map.
  // Run when a window of the program becomes active, and by samplesUsable
  // (Convert and Save).
  void recheckMarkedWaves();
  QString ownToneFilePath() const { return ownToneFile; }
  // Called by the delegate's loadCompleted(): live editing begins.
  void on_syncPushButton_clicked();

  // --- wave records and layers
  const QHash<WaveArea *, WaveAreaRecord> &records() const { return waveAreaRecords; }
  const QList<LayerWave> &layerWaveList(int layer) const { return layerWaves[size_t(layer)]; }
  int shownLayer() const { return currentLayer; }
  int melodyWaveNumber(WaveArea *area) const { return melodyWaveNumbers.value(area, -1); }
  void storeLayerWaves(int layer);
  // Shows the layer's stored waves on the map; a wave whose file is missing
  // or no longer usable is shown all the same, marked, and told.
  void showLayerWaves(int layer);
  void refreshWaveLayoutInfo();
  void listenSelectedWave();
  // Scene selection changed (connected by the constructor).
  void on_waveLayout_selectionChanged();
  void on_mediaPlayer_stateChanged(QMediaPlayer::State state);

  // Cent value to fine-tune steps of 1/512 semitone: sign(c) x min(511, n),
  // n the smallest whole number with n x 100/512 >= |c|.
  static int fineTuneSteps(int cent);

  // --- what the page gives a sub-editor that attaches to it
  // (TimbreEditorWidgetForPublishMixin::attachToHostEditor): its widget for
  // the sub-editor's tone place and for its portamento place (none on this
  // page), and the renaming of its own tab widget to "Dummy".
  QWidget *nullWidget() const { return nullptr; }
  QWidget *zeroValue() const { return nullptr; }
  void setDummyTabId();

public slots:
  void setDetachedWindowVisibles(bool visible);
  void resetWidgetTabPosition();
  void onSuccessMidiDeviceConnection();
  void onFailMidiDeviceConnection();
  void onTimeout();
  void onAppInitializeFinished();
  void onLoadInvalid();
  void onLoadedFileUnmatched();
  // A keyboard read waited in vain behind a command that does not end.
  void onKeyboardWaitGaveUp();

  void on_createNewToneButton_clicked();
  void on_loadPresetPushButton_clicked();
  void on_outputEditTargetToneFileButton_clicked();
  void on_melodyListenButton_clicked();
  void on_instListenButton_clicked();
  void on_layerListenButton_clicked();
  void on_keyScaleMinusPushButton_clicked();
  void on_keyScalePlusPushButton_clicked();
  void on_waveVolumeSpinBox_valueChanged(int value);
  void on_waveOriginalKeyNameComboBox_currentIndexChanged(int index);
  void on_waveOriginalKeyOctaveComboBox_currentIndexChanged(int index);
  void on_waveFineTuneSpinBox_valueChanged(int value);
  void on_releaseWavePushButton_clicked();
  void on_outputEditedToneFileButton_clicked();
  void onWaveAreaDeleted(WaveArea *area, bool last);
  void waveLayoutChanged(bool valid, WaveLayout::MelodyInfo &info);
  void on_loadToneFileButton_clicked();
  void on_monauralRadioButton_clicked();
  void on_stereoRadioButton_clicked();
  void on_timberSelectOKPushButton_clicked();
  void on_layer1SelectRadioButton_clicked();
  void on_layer2SelectRadioButton_clicked();
  void on_layer3SelectRadioButton_clicked();
  void on_layer4SelectRadioButton_clicked();
  void on_layer5SelectRadioButton_clicked();
  void on_layer6SelectRadioButton_clicked();
  void on_layerWaveVolumeSpinBox_valueChanged(int value);
  void on_layerWaveOriginalKeyNameComboBox_currentIndexChanged(int index);
  void on_layerWaveOriginalKeyOctaveComboBox_currentIndexChanged(int index);
  void on_layerWaveFineTuneSpinBox_valueChanged(int value);
  void on_layerWaveImportChannelComboBox_currentIndexChanged(int index);
  // A drum wave was pasted from one key onto another: the destination key
  // takes every inst value of the source and the inst panel shows them.
  void copyInstParameter(int sourceKey, int destinationKey);
  // DSP panel: a new algorithm is written and the rows are rebuilt for it.
  void on_dspAlgorithmComboBox_currentIndexChanged(int index);

public:
  // --- DSP panel (rows counted from 0)
  // A row's spin box, dial or combo box changed: mirrors spin box and dial
  // and writes the row's element of the parameter item.
  void onDspParameterChanged(int row, int value);
  // Shown value of a row to the stored value, and back, for the parameter
  // of the algorithm the tone data holds.
  int dspParameterToData(int row, int value);
  int dspParameterFromData(int row, int data);
  const kiv::ted::data::DspAlgorithmList &dspAlgorithmList() const { return dspAlgorithms; }

protected:
  // --- panel hooks, filled by the parameter panels
  // Corners of the melody, inst and layer envelope adjusters.
  void setupMelodyEnvelopes();
  void setupInstEnvelopes();
  void setupLayerEnvelopes();
  // The melody controls and the DSP block written again after a Mono/Stereo
  // switch.
  void reapplyMelodySettings();
  // Every control of the current kind from the tone data (after Open).
  void loadToneIntoEditor();
  // The DSP panel's rows and algorithm box (called by the constructor).
  void setupDspPanel();
  // The DSP panel from the tone data (the last step of loadToneIntoEditor).
  void loadDspPanel();
  // The inst controls of one drum key.
  void loadInstParameters(int key);
  // The layer controls of one Tessel Layer layer.
  void loadLayerParameters(int layer);
  // The kinds' shares of loadToneIntoEditor: each places the tone's waves on
  // the map and fills its panels from the tone data.
  void loadMelodyTone();
  void loadDrumTone();
  void loadTesselLayerTone();
  // Switches a layer other than the shown one on (on = 1) or off.
  void setLayerOn(int layer, int on);
  // Switches the shown layer on through its combo box.
  void switchShownLayerOn();

  // Shows a non-modal box with an empty title and OK, parented to the page.
  // Shows a box without waiting; the box is returned (it deletes itself
  // when closed).
  QMessageBox *showNote(QMessageBox::Icon icon, const QString &text);
  // The same, once `first` (when given) is closed: opened at once, the box
  // would stand on the same spot and hide the first one.
  void showNoteAfter(QMessageBox *first, QMessageBox::Icon icon, const QString &text);
  // The page's box on show with this text, or null.
  QMessageBox *shownNote(const QString &text) const;
  QMessageBox::StandardButton ask(const QString &text);

private:
  struct Conversion;
  // The page's own texts, translated in the page's context.
  static QString tr_(const char *text);
  // The edit state read by the constructor, the kind it names (melody for
  // an unknown kind), the DSP panel's keys and the placed samples.
  void readEditStateAtStartup();
  int storedTimbreType() const;
  // The edit state as the page reads it back: what the last save set when
  // the file could not take it, else what the file holds.
  QVariantMap editStateValues() const;
  // The save before the page rebuilds its state from the edit state (a
  // Mono/Stereo switch, Open).  A failure is told in a box of the page with
  // the file and the system's reason, the box returned; null when the save
  // went through.
  QMessageBox *saveEditStateTelling();
  void saveDspState(QVariantMap &state);
  void restoreDspState(bool fromSettings);
  void restoreWavesFromEditState();
  // The free-memory readings and their 4000 ms poll (started once), then
  // the layout analysis: the end of the start-up and of a failed Open.
  void startFreeMemoryPoll();
  void selectLayer(int layer);
  WaveArea *singleSelectedArea(int *selectedCount = nullptr) const;
  void enableWaveGroupsForSelection();
  WaveAreaRecord recordOf(WaveArea *area) const { return waveAreaRecords.value(area); }
  void applyMelodyRecordToControls(const WaveAreaRecord &r);
  void applyLayerRecordToControls(const WaveAreaRecord &r);
  int waveBlockOf(WaveArea *area, bool layer) const;
  void sendOriginalKey(WaveArea *area, int key, bool layer);
  void sendFineTune(WaveArea *area, int cent, bool layer);
  void changeOriginalKey(bool layer, int nameIndex, int octaveIndex);
  void changeFineTune(bool layer, int value);
  void changeVolume(bool layer, int value);
  // Changes the single selected wave's record; the area changed, or null
  // when not exactly one wave is selected.
  WaveArea *changeSelectedRecord(const std::function<void(WaveAreaRecord &)> &change);
  void restoreMelodyArrangement();
  void enterConverted();
  void leaveConverted();
  bool buildMelodySources(kiv::ted::data::ToneEditDelegate::SourceList &sources);
  bool buildLayerSources(kiv::ted::data::ToneEditDelegate::SourceList &sources);
  void setSizeLabels(int size);
  void showFreeSpace(const kiv::ted::data::ToneEditDelegate::SystemAnswer &free);
  // Makes the wheel over the page's value controls follow the framework's
  // rule for bound controls.
  void applyWheelRuleToControls();
  void setNotAvailable();
  void setConvertEnabledUnlessConverted(bool enabled);
  void formatSwitched(int format);

  Ui::ToneEditorWidgetForPublish *ui = nullptr;
  HeldStyleSheets *heldSheets = nullptr;
  DataNameLineEdit *dataNameEdit = nullptr;
  std::unique_ptr<PreviewPlayer> mediaPlayer;
  kiv::ted::data::ToneEditDelegate toneEditDelegate;
  int keyScaleStep = 0;
  QHash<WaveArea *, WaveAreaRecord> waveAreaRecords;
  std::array<QList<LayerWave>, LayerCount> layerWaves;
  QHash<WaveArea *, int> melodyWaveNumbers;
  std::array<QHash<int, int>, LayerCount> layerWaveIndexByKey;
  std::array<QHash<int, int>, LayerCount> layerWaveNumberByKey;
  QHash<WaveArea *, QPointF> convertPositions;
  QHash<WaveArea *, QRectF> convertRects;
  int keyboardMemoryLimit = 0;
  QString ownToneFile; // absolute; empty until the page writes or opens one
  QSettings editStateSettings;
  // The state of the last save while the file could not take it.
  std::optional<QVariantMap> unwrittenEditState;
  // Why the edit state found at the start was not restored; told to the
  // user once, at the end of the start-up.
  QString editStateDamage;
  QWidget *toneTabPage = nullptr;
  QWidget *lfoTabPage = nullptr;
  bool timbreEditorShown = false;
  bool drumWaveSelected = false;
  int currentDrumKey = 0;
  QHash<WaveArea *, int> drumKeyByArea;
  bool resetQuestionAsked = false;
  bool resetInstParameters = true;
  int currentLayer = 0;
  bool layerSwapInProgress = false;
  QTimer *pollTimer = nullptr;
  // The last layout check found a wave whose file is missing or unusable.
  bool unusableWavesFound = false;
  kiv::ted::data::DspAlgorithmList dspAlgorithms;
  QList<QLabel *> dspParameterLabels;
  QList<QSpinBox *> dspParameterSpinBoxes;
  QList<QDial *> dspParameterDials;
  QList<QComboBox *> dspParameterComboBoxes;
};

} // namespace gui
} // namespace ted
} // namespace kiv

// Convert, Save, Relocate and the keyboard's answers of the user tone page.

#include "ted/gui/usertone/toneeditorwidgetforpublish.h"

#include "ui_toneeditorwidgetforpublish.h"

#include "lb/source/etc/filenamerules.h"
#include "lb/source/etc/settings.h"
#include "ted/data/tonefile/wavefileinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QSet>

namespace kiv {
namespace ted {
namespace gui {

using kiv::ted::data::ToneEditDelegate;
using kiv::ted::data::WaveSource;

namespace {
const char *const NoTesselLayer = "The connected QPN does not support Tessel Layer tone.";
} // namespace

bool ToneEditorWidgetForPublish::isConverted() const { return !ui->waveLayout->acceptDrops(); }

QString ToneEditorWidgetForPublish::toneFilePathWithoutSuffix() const {
  QString name = ui->toneFileNameLineEdit->text();
  if (name.isEmpty())
    name = QStringLiteral("NO_NAME");
  // A typed name is a file name, never a path: "." and ".." are refused and
  // every separator or reserved character becomes "_".
  if (name == QLatin1String(".") || name == QLatin1String(".."))
    return QString();
  name = kiv::lorb::etc::safeFileName(name);
  const QString folder = kiv::lorb::etc::Settings::instance()->dataDirectory;
  const QDir dir(folder);
  const QString path = dir.filePath(name);
  if (QFileInfo(path).absoluteDir().absolutePath() != dir.absolutePath())
    return QString();
  return path;
}

bool ToneEditorWidgetForPublish::checkToneFileWriteResult(int result) {
  return !showToneFileWriteError(result);
}

QMessageBox *ToneEditorWidgetForPublish::showToneFileWriteError(int result) {
  // The last line names the file and the system's reason.
  const QString detail = QLatin1Char('\n') + toneEditDelegate.toneFileWriteError();
  switch (result) {
  case 1:
    // The file could not be opened.  The folder is said to be missing only
    // when it is; a folder that is there (read-only, or holding a read-only
    // file) leaves the writer's reason to say why.
    if (!QFileInfo(kiv::lorb::etc::Settings::instance()->dataDirectory).isDir())
      return showNote(QMessageBox::Critical,
                      tr_("File Write Error:\nData File Folder Path does not exist.") + detail);
    return showNote(QMessageBox::Critical, tr_("File Write Error") + detail);
  case 2:
  case 3:
    return showNote(QMessageBox::Critical, tr_("File Write Error") + detail);
  default:
    return nullptr;
  }
}

bool ToneEditorWidgetForPublish::samplesUsable(const QStringList &paths) {
  // The check every reader of sample files applies; each file refused is
  // told as a drop of it would be, with its name ("Waveform files does not
  // exist." and the name for a file that is gone).
  QStringList refusals;
  QSet<QString> checked;
  for (const QString &path : paths) {
    if (checked.contains(path))
      continue;
    checked.insert(path);
    const kiv::ted::data::WaveFileInfo info(path);
    if (!info.isUsable())
      refusals << info.refusalText();
  }
  if (refusals.isEmpty()) {
    // Waves marked before whose files are back are usable again.
    recheckMarkedWaves();
    return true;
  }
  // The map marks the waves whose files it finds unusable, and the size
  // the tone would take is not available until they are back.
  refreshWaveLayoutInfo();
  showNote(QMessageBox::Critical, refusals.join(QStringLiteral("\n\n")));
  return false;
}

bool ToneEditorWidgetForPublish::mayWriteToneFile(const QString &path) {
  const QFileInfo target(path);
  if (!target.exists() || target.absoluteFilePath() == ownToneFile)
    return true;
  return ask(tr_("%1 already exists.\nDo you want to replace it?").arg(target.fileName())) ==
         QMessageBox::Yes;
}

void ToneEditorWidgetForPublish::restoreMelodyArrangement() {
  // The saved arrangement was valid as a whole: every area goes straight
  // back, since moving them one by one through the collision handling
  // would push an area off its place while the others still stand where
  // Convert put them.
  for (WaveArea *area : ui->waveLayout->waveAreas()) {
    area->setPos(convertPositions.value(area));
    area->setRect(convertRects.value(area));
  }
}

bool ToneEditorWidgetForPublish::buildMelodySources(ToneEditDelegate::SourceList &sources) {
  WaveLayout *map = ui->waveLayout;
  const QList<WaveArea *> areas = map->waveAreas();
  if (areas.isEmpty())
    return false;
  convertPositions.clear();
  convertRects.clear();
  for (WaveArea *area : areas) {
    convertPositions.insert(area, area->pos());
    convertRects.insert(area, area->rect());
  }
  map->relocateForConvert();
  if (!map->checkCoverage()) {
    restoreMelodyArrangement();
    showNote(QMessageBox::Critical,
             tr_("Convert Error:\nThe waves do not cover every key and velocity."));
    return false;
  }
  melodyWaveNumbers.clear();
  const WaveLayout::MelodyInfo rows = map->velocityRows();
  int next = 0;
  for (int r = 0; r < rows.size(); ++r) {
    const WaveLayout::VelocityRow &row = rows.at(r);
    for (int k = 0; k < row.areas.size(); ++k) {
      WaveArea *area = row.areas.at(k);
      if (!melodyWaveNumbers.contains(area)) {
        if (next > 127) {
          restoreMelodyArrangement();
          showNote(QMessageBox::Critical, tr_("Convert Error:\nMore than 128 waves."));
          return false;
        }
        melodyWaveNumbers.insert(area, next++);
      }
      const WaveAreaRecord rec = recordOf(area);
      const WaveRange range = area->range();
      WaveSource s;
      s.waveIndex = quint8(melodyWaveNumbers.value(area));
      s.splitSet = quint8(r);
      s.setKeyLow = quint8(row.keyLow);
      s.setKeyHigh = quint8(row.keyHigh);
      s.setVelocityLow = quint8(row.velocityLow);
      s.setVelocityHigh = quint8(row.velocityHigh);
      s.waveSplit = quint8(k);
      s.keyLow = quint8(range.keyLow);
      s.keyHigh = quint8(range.keyHigh);
      s.originalKey = quint8(rec.originalKey());
      s.ampOffset = quint8(rec.volume);
      s.cent = quint16(qint16(fineTuneSteps(rec.cent)));
      s.setPath(area->url().toLocalFile(), 0);
      sources.push_back(s);
    }
  }
  return true;
}

bool ToneEditorWidgetForPublish::buildLayerSources(ToneEditDelegate::SourceList &sources) {
  storeLayerWaves(currentLayer);
  bool any = false;
  for (const auto &list : layerWaves) {
    if (list.size() > MaxLayerWaves) {
      showNote(QMessageBox::Critical, tr_("Convert Error:\nA layer holds more than 16 waves."));
      return false;
    }
    any = any || !list.isEmpty();
  }
  if (!any)
    return false;
  int g = 0;
  for (int L = 0; L < LayerCount; ++L) {
    showLayerWaves(L);
    ui->waveLayout->relocateForConvert();
    storeLayerWaves(L);
    layerWaveIndexByKey[size_t(L)].clear();
    layerWaveNumberByKey[size_t(L)].clear();
    const QList<LayerWave> &list = layerWaves[size_t(L)];
    if (!list.isEmpty()) {
      if (L == currentLayer)
        switchShownLayerOn();
      else
        setLayerOn(L, 1);
    }
    for (int j = 0; j < list.size(); ++j) {
      const LayerWave &w = list.at(j);
      layerWaveIndexByKey[size_t(L)].insert(w.keyLow, j);
      layerWaveNumberByKey[size_t(L)].insert(w.keyLow, g);
      WaveSource s;
      s.waveIndex = quint8(g);
      s.splitSet = quint8(L);
      s.waveSplit = quint8(j);
      s.keyLow = quint8(w.keyLow);
      s.keyHigh = quint8(w.keyHigh);
      s.originalKey = quint8(w.record().originalKey());
      s.ampOffset = quint8(w.volume);
      s.cent = quint16(qint16(fineTuneSteps(w.cent)));
      s.channelSelector = w.importChannel;
      s.setPath(w.url.toLocalFile(), 0);
      sources.push_back(s);
      ++g;
    }
  }
  showLayerWaves(currentLayer);
  return true;
}

void ToneEditorWidgetForPublish::on_outputEditTargetToneFileButton_clicked() {
  WaveLayout *map = ui->waveLayout;
  const int mode = map->mode();
  if (mode == ToneEditDelegate::TesselLayer && !toneEditDelegate.prepareKeyboard()) {
    showNote(QMessageBox::Critical, tr_(NoTesselLayer));
    return;
  }
  // Every sample the tone takes, those of the layers not shown too: a file
  // gone or changed since it was placed stops Convert before anything is
  // rearranged or written.
  QList<QUrl> samples;
  if (mode == ToneEditDelegate::TesselLayer) {
    storeLayerWaves(currentLayer);
    for (const auto &list : layerWaves)
      for (const LayerWave &w : list)
        samples << w.url;
  } else {
    for (WaveArea *area : map->waveAreas())
      samples << area->url();
  }
  QStringList paths;
  for (const QUrl &url : samples)
    paths << url.toLocalFile();
  if (!samplesUsable(paths))
    return;

  // What Convert rearranges, so a failed write gives the user's map back.
  const auto layersBefore = layerWaves;
  ToneEditDelegate::SourceList sources;
  switch (mode) {
  case ToneEditDelegate::Drum:
    if (map->waveAreas().isEmpty())
      return;
    for (WaveArea *area : map->waveAreas()) {
      WaveSource s;
      s.drumKey = quint8(area->range().keyLow);
      s.setPath(area->url().toLocalFile(), 0);
      sources.push_back(s);
    }
    break;
  case ToneEditDelegate::TesselLayer:
    if (!buildLayerSources(sources))
      return;
    break;
  default:
    if (!buildMelodySources(sources))
      return;
    break;
  }
  const auto giveArrangementBack = [&] {
    if (mode == ToneEditDelegate::Melody) {
      restoreMelodyArrangement();
    } else if (mode == ToneEditDelegate::TesselLayer) {
      layerWaves = layersBefore;
      showLayerWaves(currentLayer);
    }
  };

  toneEditDelegate.setWaveSources(sources);
  const QString typed = ui->toneFileNameLineEdit->text();
  toneEditDelegate.setToneName(typed.isEmpty() ? QStringLiteral("NO_NAME") : typed);
  const QString folder = kiv::lorb::etc::Settings::instance()->dataDirectory;
  kiv::lorb::etc::makePathIfMissing(folder);
  const QString path = toneFilePathWithoutSuffix();
  if (path.isEmpty()) {
    giveArrangementBack();
    showNote(QMessageBox::Critical, tr_("File Write Error:\nThe tone name is not a file name."));
    return;
  }
  // The writer puts the kind's suffix in place of everything from the
  // name's first ".": the question is about the file really written.
  if (!mayWriteToneFile(toneEditDelegate.toneFilePathFor(path))) {
    giveArrangementBack();
    return;
  }
  if (!checkToneFileWriteResult(toneEditDelegate.writeToneFile(path))) {
    giveArrangementBack();
    return;
  }
  ownToneFile = QFileInfo(toneEditDelegate.writtenToneFilePath()).absoluteFilePath();
  enterConverted();
  showNote(QMessageBox::Information,
           tr_("The procedure completed successfully.\nLoad the file into QPN by using USB Flash "
               "drive."));
}

void ToneEditorWidgetForPublish::enterConverted() {
  ui->waveLayout->setAcceptDrops(false);
  ui->waveLayout->setAreasLocked(true);
  ui->outputEditTargetToneFileButton->setEnabled(false);
  ui->formatGroup->setEnabled(false);
  ui->layerWaveConvertSettingGroupBox->setEnabled(false);
  ui->releaseWavePushButton->setEnabled(true);
  toneEditDelegate.requestLoad();
}

void ToneEditorWidgetForPublish::on_outputEditedToneFileButton_clicked() {
  // The file takes the samples of the last Convert again: one gone or
  // changed since would leave its wave out, or the write would fail after
  // the keyboard was told to load.  Nothing is written or sent.
  QStringList paths;
  for (const WaveSource &s : toneEditDelegate.waveSources())
    paths << s.path();
  if (!samplesUsable(paths))
    return;
  // A file that holds other samples than at Convert would put them in the
  // file while the keyboard plays those of Convert: each is named, and
  // taking them is left to a new Convert.
  const QStringList changed = toneEditDelegate.sourcesChangedSinceConvert();
  if (!changed.isEmpty()) {
    QStringList names;
    for (const QString &file : changed)
      names << QFileInfo(file).fileName();
    showNote(QMessageBox::Critical,
             tr_("Waveform files changed since Convert:") + QLatin1Char('\n') +
                 names.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                 tr_("Relocate and Convert to take the new samples."));
    return;
  }
  const QString folder = kiv::lorb::etc::Settings::instance()->dataDirectory;
  kiv::lorb::etc::makePathIfMissing(folder);
  const QString path = toneFilePathWithoutSuffix();
  // A name typed since Convert may point at another tone's file: Save asks
  // as Convert does, and changes, writes and sends nothing when it may not
  // replace it.
  if (!path.isEmpty() && !mayWriteToneFile(toneEditDelegate.toneFilePathFor(path)))
    return;
  const QString typed = ui->toneFileNameLineEdit->text();
  toneEditDelegate.setToneName(typed.isEmpty() ? QStringLiteral("NO_NAME") : typed);
  int result = 1;
  QMessageBox *error = nullptr;
  if (path.isEmpty())
    error = showNote(QMessageBox::Critical, tr_("File Write Error:\nThe tone name is not a file name."));
  else if (!(error = showToneFileWriteError(result = toneEditDelegate.writeToneFile(path))))
    ownToneFile = QFileInfo(toneEditDelegate.writtenToneFilePath()).absoluteFilePath();
  toneEditDelegate.loadWrittenTone();
  const QString outcome = result != 0 ? tr_("The current tone data in QPN has been overwritten.")
                                      : tr_("The procedure completed successfully.");
  // After the error's box, when there is one.
  showNoteAfter(error, QMessageBox::Information, outcome);
}

void ToneEditorWidgetForPublish::on_syncPushButton_clicked() {
  updateFreeSpaceLabel();
  toneEditDelegate.setConnectionMode(ToneEditDelegate::Live);
  ui->outputEditedToneFileButton->setEnabled(true);
}

void ToneEditorWidgetForPublish::onLoadInvalid() {
  showNote(QMessageBox::Critical, tr_("Load the correct target Tone file to QPN."));
}

void ToneEditorWidgetForPublish::onLoadedFileUnmatched() {
  showNote(QMessageBox::Critical, tr_("Wrong file is loaded in the keyboard."));
}

void ToneEditorWidgetForPublish::on_releaseWavePushButton_clicked() {
  if (!ui || !isConverted())
    return;
  if (ui->waveLayout->mode() == ToneEditDelegate::Melody)
    restoreMelodyArrangement();
  leaveConverted();
}

void ToneEditorWidgetForPublish::leaveConverted() {
  ui->outputEditTargetToneFileButton->setEnabled(true);
  ui->formatGroup->setEnabled(true);
  ui->layerWaveConvertSettingGroupBox->setEnabled(true);
  ui->releaseWavePushButton->setEnabled(false);
  ui->outputEditedToneFileButton->setEnabled(false);
  toneEditDelegate.setConnectionMode(ToneEditDelegate::Offline);
  toneEditDelegate.cancelLoadWait();
  ui->waveLayout->setAreasLocked(false);
  ui->waveLayout->setAcceptDrops(true);
}

void ToneEditorWidgetForPublish::onSuccessMidiDeviceConnection() {
  updateFreeSpaceLabel();
  cacheKeyboardMemory();
  if (!isConverted())
    return;
  if (ui->waveLayout->mode() == ToneEditDelegate::TesselLayer &&
      !toneEditDelegate.prepareKeyboard()) {
    showNote(QMessageBox::Critical, tr_(NoTesselLayer));
    on_releaseWavePushButton_clicked();
    return;
  }
  toneEditDelegate.requestLoad();
}

void ToneEditorWidgetForPublish::onFailMidiDeviceConnection() {
  on_releaseWavePushButton_clicked();
  updateFreeSpaceLabel();
}

} // namespace gui
} // namespace ted
} // namespace kiv

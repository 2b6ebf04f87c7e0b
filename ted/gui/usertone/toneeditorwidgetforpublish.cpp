#include "ted/gui/usertone/toneeditorwidgetforpublish.h"

#include "ui_toneeditorwidgetforpublish.h"

#include "lb/source/midi/ps/psnames.h"
#include "lb/source/etc/filenamerules.h"
#include "lb/source/file/fileerror.h"
#include "lb/source/etc/settings.h"
#include "lb/source/etc/settingsfiletext.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/comm/communicationthread.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorpartslineedit.h"
#include "ted/gui/usertone/tonepaneltables.h"
#include "ted/gui/usertone/usertoneresources.h"
#include "widgets/wavemap/wavekeynames.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QWindow>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsScene>
#include <QScrollBar>
#include <QSpinBox>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::ted::data::ToneEditDelegate;
using kiv::ted::data::WaveSource;

namespace {

const char *const TrContext = "ToneEditorWidgetForPublish";

ToneEditorWidgetForPublish::Asker &askerSlot() {
  static ToneEditorWidgetForPublish::Asker asker;
  return asker;
}

ToneEditorWidgetForPublish::OpenChooser &chooserSlot() {
  static ToneEditorWidgetForPublish::OpenChooser chooser;
  return chooser;
}

QString dataFolder() { return kiv::lorb::etc::Settings::instance()->dataDirectory; }


} // namespace

QString ToneEditorWidgetForPublish::tr_(const char *text) {
  return QCoreApplication::translate(TrContext, text);
}

WaveAreaRecord WaveAreaRecord::defaultsFor(int keyLow, int keyHigh) {
  int c = (keyLow + (keyHigh - keyLow) / 2 + 6) / 12 * 12;
  c = std::min(std::max(c, keyLow), keyHigh);
  WaveAreaRecord r;
  r.volume = 128;
  r.keyName = quint8(c % 12);
  r.octave = quint8(c / 12);
  r.cent = 0;
  r.importChannel = 2;
  return r;
}

void ToneEditorWidgetForPublish::setAsker(Asker asker) { askerSlot() = std::move(asker); }
void ToneEditorWidgetForPublish::setOpenChooser(OpenChooser chooser) {
  chooserSlot() = std::move(chooser);
}

int ToneEditorWidgetForPublish::fineTuneSteps(int cent) {
  if (cent == 0)
    return 0;
  const double target = std::abs(cent);
  int n = 0;
  double sum = 0.0;
  while (sum < target) {
    sum += 0.1953125;
    ++n;
  }
  n = std::min(511, n);
  return cent < 0 ? -n : n;
}

// ---------------------------------------------------------------- building

ToneEditorWidgetForPublish::ToneEditorWidgetForPublish(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::ToneEditorWidgetForPublish),
      mediaPlayer(PreviewPlayer::create()),
      editStateSettings(kiv::lorb::etc::readableIniFormat(), QSettings::UserScope,
                        kiv::lorb::etc::Settings::organizationName(),
                        QStringLiteral("last_edit_status")) {
  ensureUserToneResources();
  ui->setupUi(this);
  // The tab widget follows no style sheet until it is first shown: hidden
  // while the kind is chosen, it is built, given its fonts and filled under
  // the plain style.  Then it takes the host's sheet with its own, each tab
  // page the form's sheets of its widgets when first shown.
  heldSheets = new HeldStyleSheets(ui->tabWidget,
                                   {ui->tabWave, ui->tabTone, ui->tabDSP, ui->tabLFO});
  applyFormStyleSheets(this, {}, {ui->tabWidget});
  applyToneFormFont(this);
  useReadableComboLists(this);
  // The wave page's form layout stands on a fixed 4071-pixel widget; without
  // an expanding row at its end it would share the unused height out between
  // the rows of the kind shown, pushing the map down the page.
  ui->formLayout->setItem(ui->formLayout->rowCount(), QFormLayout::SpanningRole,
                          new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
  // That widget stands 10 pixels above the page's top: its rows begin where
  // the page begins, so the "Key Scale" caption of the first row is seen
  // whole, not its lowest pixels only.
  ui->formLayout->setContentsMargins(0, qMax(0, -ui->widget_3->y()), 0, 0);

  connect(mediaPlayer.get(), &PreviewPlayer::stateChanged, this,
          &ToneEditorWidgetForPublish::on_mediaPlayer_stateChanged);
  connect(&toneEditDelegate, &ToneEditDelegate::loadCompleted, this,
          &ToneEditorWidgetForPublish::on_syncPushButton_clicked);
  connect(&toneEditDelegate, &ToneEditDelegate::loadInvalid, this,
          &ToneEditorWidgetForPublish::onLoadInvalid);
  connect(&toneEditDelegate, &ToneEditDelegate::loadedFileUnmatched, this,
          &ToneEditorWidgetForPublish::onLoadedFileUnmatched);
  connect(&toneEditDelegate, &ToneEditDelegate::keyboardWaitGaveUp, this,
          &ToneEditorWidgetForPublish::onKeyboardWaitGaveUp);
  // The user gave up waiting for the keyboard's load: Relocate, as the
  // page's own button does, so the wait is not armed again.
  connect(&toneEditDelegate, &ToneEditDelegate::loadWaitGivenUp, this,
          &ToneEditorWidgetForPublish::on_releaseWavePushButton_clicked);
  toneEditDelegate.setConnectionMode(ToneEditDelegate::Offline);
  // A sample put back while another program had the focus: the program's
  // window (or one of its detached tabs) becomes active again.
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
    if (window && ui)
      recheckMarkedWaves();
  });

  WaveLayout *map = ui->waveLayout;
  connect(map->scene(), &QGraphicsScene::selectionChanged, this,
          &ToneEditorWidgetForPublish::on_waveLayout_selectionChanged);
  connect(map, &WaveLayout::waveAreaDeleted, this, &ToneEditorWidgetForPublish::onWaveAreaDeleted);
  connect(map, &WaveLayout::waveLayoutChanged, this,
          &ToneEditorWidgetForPublish::waveLayoutChanged);
  map->setFixedHeight(int(map->scene()->sceneRect().height() + 2));

  // The twins of the per-wave spin boxes share their slots.
  connect(ui->waveVolumeVerticalSlider, &QSlider::valueChanged, this,
          &ToneEditorWidgetForPublish::on_waveVolumeSpinBox_valueChanged);
  connect(ui->waveFineTuneDial, &QDial::valueChanged, this,
          &ToneEditorWidgetForPublish::on_waveFineTuneSpinBox_valueChanged);
  connect(ui->layerWaveVolumeVerticalSlider, &QSlider::valueChanged, this,
          &ToneEditorWidgetForPublish::on_layerWaveVolumeSpinBox_valueChanged);
  connect(ui->layerWaveFineTuneDial, &QDial::valueChanged, this,
          &ToneEditorWidgetForPublish::on_layerWaveFineTuneSpinBox_valueChanged);

  // The panels' tables are checked against the schema and the form first:
  // a wrong row is reported naming itself (as a wrong binding row is).
  checkPanelTables(this);
  setupMelodyEnvelopes();
  setupInstEnvelopes();
  setupLayerEnvelopes();
  setupDspPanel();
  applyWheelRuleToControls();

  toneTabPage = ui->tabWidget->widget(1);
  lfoTabPage = ui->tabWidget->widget(3);
  ui->createNewToneButton->setEnabled(false);
  ui->keyScaleMinusPushButton->setEnabled(false);

  readEditStateAtStartup();
}

void ToneEditorWidgetForPublish::setHostStyleSheet(const QString &sheet) {
  // The host's rules select group frames and tab widgets, all of them in
  // the tab widget or the tab widget itself.
  heldSheets->setPartSheet(sheet);
}

void ToneEditorWidgetForPublish::applyWheelRuleToControls() {
  // The pages are long and scrolled with the wheel: a dial, spin box or
  // combo box passing under a still pointer must not take the turn (and
  // send it to the keyboard).
  for (QWidget *w : findChildren<QWidget *>()) {
    if (qobject_cast<QScrollBar *>(w))
      continue;
    if (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractSlider *>(w) ||
        qobject_cast<QComboBox *>(w))
      followWheelRule(w);
  }
}

ToneEditorWidgetForPublish::~ToneEditorWidgetForPublish() {
  saveShutdownState();
  // The map's areas go with the form; forget them first so no slot of this
  // page runs on a half-destroyed object.
  disconnect(ui->waveLayout, nullptr, this, nullptr);
  disconnect(ui->waveLayout->scene(), nullptr, this, nullptr);
  delete ui;
  ui = nullptr;
}

WaveLayout *ToneEditorWidgetForPublish::waveLayout() const { return ui->waveLayout; }

EditorWidgetBase::Category ToneEditorWidgetForPublish::psCategory() const { return PS::TONE; }

int ToneEditorWidgetForPublish::envelopeStepValue(int point, int envelope, bool flag) const {
  const int lastPoint = envelope == 0 ? 2 : (envelope == 1 || envelope == 2) ? 3 : -1;
  if (lastPoint < 0)
    return 0;
  if (point < 0 || point > lastPoint)
    return -1;
  return (point == 0 && !flag) ? 0 : 64;
}

void ToneEditorWidgetForPublish::setupParts() {
  dataNameEdit = new DataNameLineEdit(this);
  registerParts(dataNameEdit, 0, BlockNumber(), 0);
  dataNameEdit->hide();
  PsDataContainer *c = psDataContainer();
  const int number = c ? c->dataNumber : 0;
  ui->tabWidget->setProperty("ID", QStringLiteral("ToneEdit%1").arg(number));
  for (int i = 0; i < ui->tabWidget->count(); ++i) {
    const QString title = QStringLiteral("Tone Q%1%2Tab")
                              .arg(number + 1)
                              .arg(i == 0 ? QStringLiteral(" ") : ui->tabWidget->tabText(i));
    ui->tabWidget->setTabTitle(ui->tabWidget->pageWidget(i), title);
  }
}

// A tone the user changed is marked so, unsent, in the change's own step.
void ToneEditorWidgetForPublish::writeChangedMarks(PsDataContainer *set) {
  if (PsDataContainer *c = set)
    c->setValue(QStringLiteral("1"), PS::namedId(PS::TONE, "TONE_TONE_CHANGED"), BlockNumber(), 0,
                false);
}

void ToneEditorWidgetForPublish::reloadSpecialListItems() {
  kiv::ted::data::PsItemStringTable::registerLfoWaveList(PS::TONE, "TONE_TONE_LFO_VIB_WAVE");
  kiv::ted::data::PsItemStringTable::registerLfoWaveList(PS::TONE, "TONE_TONE_LFO_LFO_WAVE");
}

void ToneEditorWidgetForPublish::onPsDataChangeNotified(PsDataContainer *source, const QString &key) {
  PsDataContainer *own = psDataContainer();
  // Only an item's own instances are mirrored (a key kept beside them would
  // be taken for another instance).
  if (!source || !own || source->category != PS::PATCH || !kiv::ted::data::isInstanceKey(source, key))
    return;
  int id = -1;
  BlockNumber blocks;
  uint index = 0;
  source->parseKey(key, &id, &blocks, &index);
  if (blocks.isEmpty() || int(blocks.first()) != own->dataNumber)
    return;
  int target = -1;
  switch (id) {
  case 237: target = 49; break; // chorus send
  case 238: target = 50; break; // reverb send
  case 239: target = 51; break; // delay send
  default: return;
  }
  const QString targetKey = PsDataContainer::makeCategoryKey(PS::TONE, uint(target), {}, 0);
  own->setIntValueForKey(source->intValueForKey(key), targetKey);
  EditorWidgetBase::reloadFromPsData(targetKey);
}

QWidget *ToneEditorWidgetForPublish::sharedMemberWidget() const { return dataNameEdit; }

void ToneEditorWidgetForPublish::setDetachedWindowVisibles(bool visible) {
  ui->tabWidget->setDetachedWindowVisibles(visible);
}

void ToneEditorWidgetForPublish::resetWidgetTabPosition() { ui->tabWidget->setCurrentIndex(0); }

// ---------------------------------------------------------------- boxes

QMessageBox *ToneEditorWidgetForPublish::showNote(QMessageBox::Icon icon, const QString &text) {
  auto *box = new QMessageBox(icon, QString(), text, QMessageBox::Ok, this,
                              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
  return box;
}

void ToneEditorWidgetForPublish::showNoteAfter(QMessageBox *first, QMessageBox::Icon icon,
                                               const QString &text) {
  if (!first) {
    showNote(icon, text);
    return;
  }
  connect(first, &QDialog::finished, this, [this, icon, text] { showNote(icon, text); });
}

QMessageBox *ToneEditorWidgetForPublish::shownNote(const QString &text) const {
  for (QMessageBox *box : findChildren<QMessageBox *>())
    if (box->isVisible() && box->text() == text)
      return box;
  return nullptr;
}

QMessageBox::StandardButton ToneEditorWidgetForPublish::ask(const QString &text) {
  if (const Asker &asker = askerSlot())
    return asker(this, text);
  kiv::lorb::gui::MessageBoxSpec spec;
  spec.icon = QMessageBox::Question;
  spec.text = text;
  spec.buttons = {QMessageBox::Yes, QMessageBox::No};
  spec.defaultButton = QMessageBox::No;
  return kiv::lorb::gui::MessageDialog::presenter()->present(spec);
}

// ---------------------------------------------------------------- kinds

void ToneEditorWidgetForPublish::on_timberSelectOKPushButton_clicked() {
  const int kind = ui->melodyRadioButton->isChecked()  ? 0
                   : ui->drumRadioButton->isChecked() ? 1
                                                      : 2;
  ui->waveLayout->setMode(kind);
  setTimbreType(ui->waveLayout->mode());
  restoreEditState(false);
}

void ToneEditorWidgetForPublish::setTimbreType(int kind) {
  ui->toneTimbreSelectWidget->hide();
  ui->toneEditWidget->show();
  timbreEditorShown = true;
  ui->createNewToneButton->setEnabled(true);

  const bool drum = kind == 1;
  const bool layer = kind == 2;
  const bool melody = !drum && !layer;
  QTabWidget *tabs = ui->tabWidget;
  QRectF rect(0, 0, 512, 560);
  if (melody) {
    ui->melodyRadioButton->click();
    tabs->setTabText(0, tr_("Wave"));
  } else {
    (drum ? ui->drumRadioButton : ui->tesselLayerRadioButton)->click();
    tabs->setTabText(0, tr_("Tone"));
    tabs->removeTab(1);
    if (drum)
      tabs->removeTab(2);
    rect = QRectF(0, 0, 512, 96);
  }
  ui->waveLayout->scene()->setSceneRect(rect);
  ui->waveLayout->setSceneRect(rect);
  ui->formatGroup->setVisible(melody);
  ui->melodyWaveGroup->setVisible(melody);
  ui->instGroupBox->setVisible(drum);
  ui->instGeneralGroupBox->setVisible(drum);
  ui->layerGroupBox->setVisible(layer);
  ui->layerGeneralGroupBox->setVisible(layer);
  ui->loadPresetPushButton->setVisible(false);
  ui->layerSelectWidget->setVisible(layer);
  ui->waveLayout->clearKeyFlags();
  if (layer) {
    const bool blocked = ui->layer1SelectRadioButton->blockSignals(true);
    ui->layer1SelectRadioButton->click();
    ui->layer1SelectRadioButton->blockSignals(blocked);
    currentLayer = 0;
  }

  struct LfoPair {
    QSpinBox *spin;
    QDial *dial;
    int kind; // 0 rate-like, 1 depth
  };
  const LfoPair lfos[] = {
      {ui->lfoPitchRateSpinBox, ui->lfoPitchRateDial, 0},
      {ui->lfoPitchDepthSpinBox, ui->lfoPitchDepthDial, 1},
      {ui->lfoPitchDelaySpinBox, ui->lfoPitchDelayDial, 0},
      {ui->lfoPitchRiseSpinBox, ui->lfoPitchRiseDial, 0},
      {ui->lfoPitchModDepthSpinBox, ui->lfoPitchModDepthDial, 0},
      {ui->lfoFilterAmpRateSpinBox, ui->lfoFilterAmpRateDial, 0},
      {ui->lfoFilterDepthSpinBox, ui->lfoFilterDepthDial, 1},
      {ui->lfoFilterDelaySpinBox, ui->lfoFilterDelayDial, 0},
      {ui->lfoFilterRiseSpinBox, ui->lfoFilterRiseDial, 0},
      {ui->lfoFilterModDepthSpinBox, ui->lfoFilterModDepthDial, 0},
      {ui->lfoAmpDepthSpinBox, ui->lfoAmpDepthDial, 1},
      {ui->lfoAmpDelaySpinBox, ui->lfoAmpDelayDial, 0},
      {ui->lfoAmpRiseSpinBox, ui->lfoAmpRiseDial, 0},
      {ui->lfoAmpModDepthSpinBox, ui->lfoAmpModDepthDial, 0},
  };
  if (melody || layer)
    for (const LfoPair &p : lfos) {
      const int lo = melody ? -64 : (p.kind == 1 ? -128 : 0);
      const int hi = melody ? 63 : (p.kind == 1 ? 127 : 127);
      // A value the new range limits must not be written: Open sets the
      // kind after the file's data is loaded, and would overwrite it.
      const QSignalBlocker bs(p.spin);
      const QSignalBlocker bd(p.dial);
      p.spin->setMinimum(lo);
      p.spin->setMaximum(hi);
      p.dial->setMinimum(lo);
      p.dial->setMaximum(hi);
    }
  ui->widget->setMinimumSize(melody ? QSize(773, 700) : drum ? QSize(923, 1180) : QSize(923, 2840));

  int height = int(ui->waveLayout->scene()->sceneRect().height() + 2);
  if (keyScaleStep != 0)
    height += ui->waveLayout->horizontalScrollBar()->height();
  ui->waveLayout->setFixedHeight(height);
  enableWaveGroupsForSelection();
}

void ToneEditorWidgetForPublish::resetTimbreType() {
  ui->tabWidget->closeDetachedWindows();
  ui->toneTimbreSelectWidget->show();
  ui->toneEditWidget->hide();
  if (timbreEditorShown) {
    const int mode = ui->waveLayout->mode();
    if (mode == 1) {
      ui->tabWidget->insertTab(1, toneTabPage, tr_("Tone"));
      ui->tabWidget->insertTab(3, lfoTabPage, tr_("LFO"));
    } else if (mode == 2) {
      ui->tabWidget->insertTab(1, toneTabPage, tr_("Tone"));
    }
    ui->tabWidget->setCurrentIndex(0);
  }
  timbreEditorShown = false;
  ui->createNewToneButton->setEnabled(false);
}

void ToneEditorWidgetForPublish::clearEditState(bool resetName) {
  leaveConverted();
  if (resetName) {
    ui->toneFileNameLineEdit->setText(QStringLiteral("NEW_TONE"));
    restoreEditState(false);
  }
  waveAreaRecords.clear();
  drumKeyByArea.clear();
  for (auto &list : layerWaves)
    list.clear();
  ui->waveLayout->removeAllWaves();
  enableWaveGroupsForSelection();
}

void ToneEditorWidgetForPublish::on_createNewToneButton_clicked() {
  if (ask(tr_("Do you want to discard the applied changes?")) != QMessageBox::Yes)
    return;
  // A new tone: the file of the old one is no longer this page's to replace.
  ownToneFile.clear();
  toneEditDelegate.clearWorkFolder();
  clearEditState(true);
  refreshWaveLayoutInfo();
  resetTimbreType();
}

void ToneEditorWidgetForPublish::on_loadToneFileButton_clicked() {
  const QString folder = dataFolder();
  kiv::lorb::etc::makePathIfMissing(folder);
  QString path;
  if (const OpenChooser &chooser = chooserSlot()) {
    path = chooser(this, folder);
  } else {
    QFileDialog dialog(this, QString(), folder, QString());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({tr_("Tone files (*.qtn *.qdr *.qlt)")});
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedUrls().isEmpty())
      path = dialog.selectedUrls().first().toLocalFile();
  }
  if (path.isEmpty())
    return;
  const QString suffix = QFileInfo(path).suffix().toLower();
  int kind = -1;
  if (suffix == QLatin1String("qtn"))
    kind = 0;
  else if (suffix == QLatin1String("qdr"))
    kind = 1;
  else if (suffix == QLatin1String("qlt"))
    kind = 2;
  if (kind < 0)
    return;

  QMessageBox *writeError = saveEditStateTelling();
  // The file is read whole before anything of the page changes: a file
  // that cannot be opened leaves the tone in use, its waves, the live or
  // converted state and the keyboard's load wait as they were.
  const int format = kind == 0 ? toneEditDelegate.melodyFormatOfFile(path) : 0;
  const ToneEditDelegate::ReadTone read =
      toneEditDelegate.readToneFile(kind, format == 1 || format == 2 ? format : 1, path);
  if (read.result != 0) {
    // The refusal names the file, as a refused sample file's does; a file
    // that could not be read or a wave that could not be written is told
    // with the system's reason, not as a fault of the file's format.
    QString text = tr_("File Format Error") + QLatin1Char('\n') + QFileInfo(path).fileName();
    if (read.failure == kiv::lorb::file::FileReadError)
      text = tr_("File Read Error") + QLatin1Char('\n') + read.error;
    else if (read.failure == kiv::lorb::file::FileWriteError)
      text = tr_("File Write Error") + QLatin1Char('\n') + QFileInfo(path).fileName() +
             QLatin1Char('\n') + read.error;
    showNoteAfter(writeError, QMessageBox::Critical, text);
    startFreeMemoryPoll();
    return;
  }
  clearEditState(false);
  resetTimbreType();
  toneEditDelegate.useReadTone(read);
  ownToneFile = QFileInfo(path).absoluteFilePath();
  ui->waveLayout->setMode(kind);
  setTimbreType(kind);
  ui->toneFileNameLineEdit->setText(QFileInfo(path).completeBaseName());
  loadToneIntoEditor();
  if (kind == 1)
    for (int key = 0; key < 128; ++key)
      ui->waveLayout->setKeyFlag(key, toneEditDelegate.drumKeyInUse(quint8(key)));
  refreshWaveLayoutInfo();
  enableWaveGroupsForSelection();
}

void ToneEditorWidgetForPublish::formatSwitched(int format) {
  saveEditStateTelling();
  if (toneEditDelegate.timbreKind() == ToneEditDelegate::Melody &&
      toneEditDelegate.storedMelodyFormat() != format) {
    toneEditDelegate.setMelodyFormat(format);
    toneEditDelegate.setTimbreKind(ToneEditDelegate::Melody);
  }
  reapplyMelodySettings();
  ui->waveLayout->setMelodyFormat(format == 1 ? 1 : 0);
  WaveLayout::MelodyInfo info;
  const bool valid = ui->waveLayout->buildMelodyInfo(info);
  waveLayoutChanged(valid, info);
}

void ToneEditorWidgetForPublish::on_monauralRadioButton_clicked() { formatSwitched(1); }
void ToneEditorWidgetForPublish::on_stereoRadioButton_clicked() { formatSwitched(2); }

int ToneEditorWidgetForPublish::pollTimerCount() const {
  int n = 0;
  for (QTimer *t : findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
    if (t->isActive() && t->interval() == PollIntervalMs)
      ++n;
  return n;
}

// ---------------------------------------------------------------- memory

namespace {
// Without a keyboard no reading is asked for: its answers cannot come.
bool keyboardConnected() {
  return kiv::ted::comm::KeyboardCommunicatorTed::instance()->isConnected();
}

// Connected, and no command runs or waits in the queue.
bool keyboardIdle() {
  auto *comm = kiv::ted::comm::KeyboardCommunicatorTed::instance();
  if (!comm->isConnected() || comm->queue().totalCount() != 0)
    return false;
  const auto *thread = comm->communicationThread();
  return !thread || !thread->currentCommand();
}
} // namespace

void ToneEditorWidgetForPublish::updateFreeSpaceLabel() {
  if (toneEditDelegate.isWaiting())
    return;
  if (!keyboardConnected()) {
    showFreeSpace(ToneEditDelegate::SystemAnswer());
    return;
  }
  // The answer comes later; a reading still under way answers for this one.
  toneEditDelegate.readFreeWaveMemory(
      [this](const ToneEditDelegate::SystemAnswer &free) { showFreeSpace(free); });
}

void ToneEditorWidgetForPublish::showFreeSpace(const ToneEditDelegate::SystemAnswer &free) {
  if (!ui)
    return;
  ui->freeSpaceLabel->setText(free.ok ? QStringLiteral("%1 Byte").arg(uint(free.value))
                                      : QStringLiteral("- Byte"));
}

void ToneEditorWidgetForPublish::onTimeout() {
  // The poll never competes for the keyboard: a hidden page reads nothing,
  // and a poll that cannot have the keyboard at once (a transfer runs, a
  // question of one waits, a load is awaited) is skipped.
  if (!isVisible() || !keyboardIdle())
    return;
  updateFreeSpaceLabel();
}

void ToneEditorWidgetForPublish::onKeyboardWaitGaveUp() {
  // One box is enough: the poll may give up again while it is open.
  const QString text = tr_("The keyboard did not answer in time.\n"
                           "Reading from the keyboard was given up.");
  if (!shownNote(text))
    showNote(QMessageBox::Critical, text);
}

void ToneEditorWidgetForPublish::cacheKeyboardMemory() {
  if (toneEditDelegate.isWaiting())
    return;
  const auto limit = keyboardConnected() ? toneEditDelegate.waveMemoryValue6()
                                         : ToneEditDelegate::SystemAnswer();
  keyboardMemoryLimit = limit.ok ? limit.value : 0;
}

// ---------------------------------------------------------------- zoom

void ToneEditorWidgetForPublish::on_keyScalePlusPushButton_clicked() {
  if (keyScaleStep != 3)
    zoomInWaveLayout();
}

void ToneEditorWidgetForPublish::on_keyScaleMinusPushButton_clicked() {
  if (keyScaleStep != 0)
    zoomOutWaveLayout();
}

void ToneEditorWidgetForPublish::zoomInWaveLayout() {
  WaveLayout *map = ui->waveLayout;
  map->scale(2.0, 1.0);
  if (keyScaleStep++ == 0)
    map->setFixedHeight(map->height() + map->horizontalScrollBar()->height());
  ui->keyScalePlusPushButton->setEnabled(keyScaleStep != 3);
  ui->keyScaleMinusPushButton->setEnabled(true);
}

void ToneEditorWidgetForPublish::zoomOutWaveLayout() {
  WaveLayout *map = ui->waveLayout;
  map->scale(0.5, 1.0);
  if (--keyScaleStep == 0) {
    map->setFixedHeight(map->height() - map->horizontalScrollBar()->height());
    ui->keyScaleMinusPushButton->setEnabled(false);
  } else {
    ui->keyScaleMinusPushButton->setEnabled(true);
  }
  ui->keyScalePlusPushButton->setEnabled(true);
}

// ---------------------------------------------------------------- preview

void ToneEditorWidgetForPublish::on_mediaPlayer_stateChanged(QMediaPlayer::State state) {
  const QString text = state == QMediaPlayer::PlayingState ? tr_("Stop") : tr_("Listen");
  if (state != QMediaPlayer::PlayingState)
    mediaPlayer->clearMedia();
  ui->melodyListenButton->setText(text);
  ui->instListenButton->setText(text);
  ui->layerListenButton->setText(text);
}

void ToneEditorWidgetForPublish::listenSelectedWave() {
  if (mediaPlayer->state() == QMediaPlayer::PlayingState) {
    mediaPlayer->stop();
    mediaPlayer->clearMedia();
    return;
  }
  WaveArea *area = singleSelectedArea();
  if (!area)
    return;
  if (!mediaPlayer->isAvailable()) {
    showNote(QMessageBox::Information, tr_("Listen is not available:\nno audio output."));
    return;
  }
  mediaPlayer->play(area->url());
}

void ToneEditorWidgetForPublish::on_melodyListenButton_clicked() { listenSelectedWave(); }
void ToneEditorWidgetForPublish::on_instListenButton_clicked() { listenSelectedWave(); }
void ToneEditorWidgetForPublish::on_layerListenButton_clicked() { listenSelectedWave(); }

} // namespace gui
} // namespace ted
} // namespace kiv

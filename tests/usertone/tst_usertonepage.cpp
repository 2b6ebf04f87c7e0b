// The user tone page driven as a user drives it, against the emulated
// keyboard: kind selection, drops of real sample files, Convert into a
// temporary data folder, the keyboard's load, live editing, Save, Relocate,
// the keyboard's wrong answers and a lost connection.

#include "tests/support/testmain.h"

#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/etc/settings.h"
#include "lb/source/file/wavefileheader.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/ps.h"
#include "ped/gui/parametereditorrootwidget.h"
#include "ped/gui/parametereditorwidget.h"
#include "platform/virtualmidibackend.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/delegates/timbreeditdelegate.h"
#include "ted/data/tonefile/usertonefilereader.h"
#include "ted/data/tonefile/wavefileinfo.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "ted/gui/usertone/usertoneeditstate.h"
#include "tests/emu/emuloadhandshake.h"
#include "tests/emu/emusystem.h"
#include "tests/emu/emutoneload.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/wavemap/wavemaptestutil.h"
#include "ui_toneeditorwidgetforpublish.h"
#include "tests/usertone/pagekeyboard.h"
#include "tests/usertone/usertonetestutil.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/malformedsamples.h"
#include "tests/support/unreadablefile.h"
#include "tests/support/unwritablefolder.h"

#include <QComboBox>
#include <QDial>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>
#include <QtTest>

#include <memory>

using usertonetest::boxTexts;
using usertonetest::chooseKind;
using usertonetest::closeBoxes;
using usertonetest::makePage;
using kiv::emu::EmuLoadHandshake;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::EmuSystem;
using kiv::emu::ParameterKey;
using kiv::ted::comm::KeyboardCommunicatorTed;
using kiv::ted::data::ToneEditDelegate;
using kiv::ted::gui::PreviewPlayer;
using kiv::ted::gui::ToneEditorWidgetForPublish;
namespace PS = kiv::lorb::sysex::PS;
using namespace wavemaptest;

namespace {

constexpr int WaitMs = 5000;

// A preview player without sound: it records what it was asked to play.
class FakePlayer : public PreviewPlayer {
public:
  static inline bool available = true;
  static inline QList<QUrl> played;
  bool isAvailable() const override { return available; }
  QMediaPlayer::State state() const override { return m_state; }
  void play(const QUrl &url) override {
    played << url;
    m_state = QMediaPlayer::PlayingState;
    emit stateChanged(m_state);
  }
  void stop() override {
    if (m_state == QMediaPlayer::StoppedState)
      return;
    m_state = QMediaPlayer::StoppedState;
    emit stateChanged(m_state);
  }
  void clearMedia() override {}

private:
  QMediaPlayer::State m_state = QMediaPlayer::StoppedState;
};

// The parameter reads (IPR) the keyboard received.
int readRequestsReceived(EmulatedKeyboard &keyboard) {
  int n = 0;
  for (const QByteArray &m : keyboard.receivedMessages())
    if (m.size() > 6 && quint8(m[5]) == 0)
      ++n;
  return n;
}

// The waves of a Tessel Layer tone file as the tone-file reader finds them;
// -1 when the file is missing or does not read.
int layerToneWaveCount(const QString &file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly))
    return -1;
  kiv::lorb::file::QpnLayerToneFile reader;
  if (reader.parse(f.readAll()) != kiv::lorb::file::FileOk)
    return -1;
  int waves = 0;
  for (const auto &block : reader.blocks())
    if (block.first == PS::WAVEDATA)
      ++waves;
  return waves;
}

QByteArray fileBytes(const QString &file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString suffixOf(int kind) {
  return kind == 1 ? QStringLiteral(".qdr") : kind == 2 ? QStringLiteral(".qlt")
                                                         : QStringLiteral(".qtn");
}

} // namespace

class TestUserTonePage : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();
  void cleanup();

  void kindSelectionLaysOutThePage_data();
  void kindSelectionLaysOutThePage();
  void textsFitOnEveryTab_data();
  void textsFitOnEveryTab();
  void convertLoadLiveAndSave_data();
  void convertLoadLiveAndSave();
  void wrongFileAndWrongTarget();
  void relocateGivesTheMapBack();
  void disconnectDuringTheWait();
  void editsWhileWaitingReachTheKeyboardWhenLive_data();
  void editsWhileWaitingReachTheKeyboardWhenLive();
  void toneNameStaysInTheDataFolder_data();
  void toneNameStaysInTheDataFolder();
  void failedConvertRestoresTheArrangement_data();
  void failedConvertRestoresTheArrangement();
  void malformedSampleIsRefusedByDropAndConvert_data();
  void malformedSampleIsRefusedByDropAndConvert();
  void onePollTimer();
  void layerWaveWithAnUnusableFileIsKept_data();
  void layerWaveWithAnUnusableFileIsKept();
  void saveRefusesWhileASampleIsMissing();
  void waveWithAnUnusableFileIsKeptAtStartUp_data();
  void waveWithAnUnusableFileIsKeptAtStartUp();
  void sampleGoneWhileOpenIsNamedAndMarked_data();
  void sampleGoneWhileOpenIsNamedAndMarked();
  void convertedToneIsTheSameAfterARestart_data();
  void convertedToneIsTheSameAfterARestart();
  void samplesTheToneCannotHoldAreToldWhy_data();
  void samplesTheToneCannotHoldAreToldWhy();
  void layersKeepTheirWaves();
  void seventeenthLayerWaveIsNotAvailable();
  void perWaveValues();
  void listenWithAndWithoutAudio();
  void rootBuildsThePageAndRelays();
  void waveGroupsNeedOneSelectedWave_data();
  void waveGroupsNeedOneSelectedWave();
  void openBringsBackAConvertedTone_data();
  void openBringsBackAConvertedTone();
  void openCancelledOtherSuffixOrDamagedFile();
  void openToldOnceWhenTheEditStateCannotBeWritten();
  void readAfterACancelledWaitOnASilentKeyboard();
  void readBehindAWaitThatNeverEndsGivesUp();
  void loadWaitOutlivesACancelFromOutside();
  void readOnlyToneFileIsKept_data();
  void readOnlyToneFileIsKept();
  void folderWriteFailureSaysTheRealReason_data();
  void folderWriteFailureSaysTheRealReason();
  void convertAsksBeforeReplacingAnotherFile_data();
  void convertAsksBeforeReplacingAnotherFile();
  void pollReadsOnlyShownIdleAndNeverWaits();
  void wheelScrollsThePageUntilThePointerEnters_data();
  void wheelScrollsThePageUntilThePointerEnters();

private:
  void dropFixture(ToneEditorWidgetForPublish &page, const QString &name, const QPointF &at);
  QStringList placeMelodyOrDrumTone(ToneEditorWidgetForPublish &page, int kind,
                                    const QString &folder);
  bool waitArmed();
  bool waitIdle();
  void barrier();
  void takeRefusalPage(int kind, ToneEditorWidgetForPublish *&page);

  std::shared_ptr<kiv::platform::VirtualMidiBackend> m_backend;
  std::unique_ptr<EmulatedKeyboard> m_kbd;
  std::unique_ptr<EmuSystem> m_sys;
  std::unique_ptr<EmuLoadHandshake> m_hs;
  std::unique_ptr<QTemporaryDir> m_data;
  QList<QMessageBox::StandardButton> m_answers;
  QStringList m_questions;
  // The pages the rows of a refusal table share, one per kind: building
  // and laying out a page of a kind is most of a row's time.  They live
  // while the rows of one test function run.
  std::unique_ptr<ToneEditorWidgetForPublish> m_refusalPages[3];
  QByteArray m_refusalPagesFunction;
};

void TestUserTonePage::initTestCase() {
  vqInitSchemaResources();
  kiv::lorb::comm::CommTiming::setSyncPollMs(1);
  kiv::lorb::comm::CommTiming::setIdlePollMs(1);
  kiv::lorb::comm::CommTiming::setReplyTimeoutMs(500);
  PreviewPlayer::setFactory([] { return std::make_unique<FakePlayer>(); });
  ToneEditorWidgetForPublish::setAsker([this](QWidget *, const QString &text) {
    m_questions << text;
    return m_answers.isEmpty() ? QMessageBox::No : m_answers.takeFirst();
  });
  m_backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
  kiv::platform::setMidiBackend(m_backend);
  m_kbd.reset(new EmulatedKeyboard(m_backend, QStringLiteral("QP-N")));
  m_sys.reset(new EmuSystem(*m_kbd));
  m_hs.reset(new EmuLoadHandshake(*m_kbd, *m_sys));
  QVERIFY(KeyboardCommunicatorTed::instance()->isConnected());
}

void TestUserTonePage::cleanupTestCase() {
  for (auto &page : m_refusalPages)
    page.reset();
  PreviewPlayer::setFactory({});
  ToneEditorWidgetForPublish::setAsker({});
  delete kiv::lorb::comm::KeyboardCommunicator::instance();
  m_hs.reset();
  m_sys.reset();
  m_kbd.reset();
  kiv::platform::setMidiBackend(nullptr);
  kiv::lorb::comm::CommTiming::resetDefaults();
}

void TestUserTonePage::init() {
  // The shared refusal pages live only while the rows of one function run.
  if (m_refusalPagesFunction != QTest::currentTestFunction()) {
    for (auto &page : m_refusalPages)
      page.reset();
    m_refusalPagesFunction = QTest::currentTestFunction();
  }
  // A fresh data folder (not yet created) and no edit state for every case.
  m_data = std::make_unique<QTemporaryDir>();
  kiv::lorb::etc::Settings::instance()->dataDirectory = m_data->filePath(QStringLiteral("data"));
  usertonetest::clearEditState();
  m_answers.clear();
  m_questions.clear();
  FakePlayer::available = true;
  FakePlayer::played.clear();
}

void TestUserTonePage::cleanup() {
  EmulatedKeyboard::Faults none;
  m_kbd->setFaults(none);
}

void TestUserTonePage::dropFixture(ToneEditorWidgetForPublish &page, const QString &name,
                                   const QPointF &at) {
  dropUrls(*page.waveLayout(), {fixtureUrl(name)}, at);
}

bool TestUserTonePage::waitArmed() { return usertonetest::waitArmed(*m_hs, WaitMs); }

// Nothing queued or running: the page's poll may have the keyboard.
bool TestUserTonePage::waitIdle() {
  auto *comm = KeyboardCommunicatorTed::instance();
  return QTest::qWaitFor(
      [comm] {
        return comm->queue().totalCount() == 0 && !comm->communicationThread()->currentCommand();
      },
      WaitMs);
}

// A refusal table's page of `kind`, as a new tone of that kind: built on
// the kind's first row, on the later rows brought back by New (answered Yes),
// which drops every wave, the converted state and the old tone's files, and
// the kind chosen again.  Checked to be a new tone, so that nothing an
// earlier row left (a box, a wave, the converted state, the other layer)
// can stand for the row's refusal or outcome.
void TestUserTonePage::takeRefusalPage(int kind, ToneEditorWidgetForPublish *&page) {
  std::unique_ptr<ToneEditorWidgetForPublish> &shared = m_refusalPages[kind];
  page = nullptr;
  if (!shared) {
    shared = makePage();
  } else {
    closeBoxes(shared.get());
    m_answers = {QMessageBox::Yes};
    QTest::mouseClick(shared->form()->createNewToneButton, Qt::LeftButton);
    QCOMPARE(m_questions, QStringList{"Do you want to discard the applied changes?"});
    QVERIFY(shared->form()->toneTimbreSelectWidget->isVisible());
    m_answers.clear();
    m_questions.clear();
  }
  chooseKind(*shared, kind);
  Ui::ToneEditorWidgetForPublish *ui = shared->form();
  QCOMPARE(shared->waveLayout()->mode(), kind);
  QVERIFY(boxTexts(shared.get()).isEmpty());
  QVERIFY(shared->waveLayout()->waveAreas().isEmpty());
  QVERIFY(!shared->isConverted());
  QVERIFY(!shared->delegate().isWaiting());
  QCOMPARE(ui->toneFileNameLineEdit->text(), QStringLiteral("NEW_TONE"));
  if (kind == 2)
    QVERIFY(ui->layer1SelectRadioButton->isChecked());
  page = shared.get();
}

void TestUserTonePage::barrier() {
  bool ok = false;
  KeyboardCommunicatorTed::instance()->readParameter(PS::SYSTEM, 0, 0, 0, {}, PS::WORK, &ok);
  QVERIFY(ok);
}

// ---------------------------------------------------------------- kind selection

// Every caption the page shows on each tab of each kind has the room its
// text needs at the page's size: the part of the laid-out label its parents
// let be seen is as high as a line of its font (the Wave tab's "Key Scale"
// above the zoom buttons showed its lowest 3 pixels only) and as wide as its
// longest line, or wraps within its height.
void TestUserTonePage::textsFitOnEveryTab_data() {
  QTest::addColumn<int>("kind");
  QTest::newRow("melody") << 0;
  QTest::newRow("drum") << 1;
  QTest::newRow("tessel layer") << 2;
}

void TestUserTonePage::textsFitOnEveryTab() {
  QFETCH(int, kind);
  auto page = makePage();
  chooseKind(*page, kind);
  page->resize(1100, 1000);
  page->show();
  QVERIFY(QTest::qWaitForWindowExposed(page.get()));
  QTabWidget *tabs = page->form()->tabWidget;
  QStringList cut;
  for (int t = 0; t < tabs->count(); ++t) {
    tabs->setCurrentIndex(t);
    for (int i = 0; i < 10; ++i)
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QLabel *l : tabs->widget(t)->findChildren<QLabel *>()) {
      if (!l->isVisibleTo(page.get()) || l->text().isEmpty() || l->textFormat() == Qt::RichText ||
          !l->pixmap(Qt::ReturnByValue).isNull())
        continue;
      // The part of the label its parents let be seen (up to the scrolled
      // content, which the user scrolls).
      QRect room = l->contentsRect();
      for (QWidget *w = l->parentWidget(); w && w != tabs->widget(t); w = w->parentWidget()) {
        if (w->objectName() == QLatin1String("qt_scrollarea_viewport"))
          break;
        room = room.intersected(w->rect().translated(l->mapFrom(w, QPoint())));
      }
      const QFontMetrics fm(l->font());
      const QRect need = l->wordWrap()
                             ? fm.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, l->text())
                             : QRect(QPoint(), fm.size(0, l->text()));
      if (need.width() > room.width() || need.height() > room.height())
        cut << QStringLiteral("%1 \"%2\" on \"%3\" needs %4x%5, has %6x%7")
                   .arg(l->objectName(), l->text(), tabs->tabText(t))
                   .arg(need.width()).arg(need.height()).arg(room.width()).arg(room.height());
    }
    if (t == 0)
      vqtest::shoot(*tabs->widget(t), QStringLiteral("usertone_texts_kind%1_tab%2").arg(kind).arg(t));
  }
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
}

void TestUserTonePage::kindSelectionLaysOutThePage_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QStringList>("tabs");
  QTest::addColumn<int>("mapHeight");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<QStringList>("hidden");
  QTest::newRow("melody") << 0 << QStringList{"Wave", " Tone ", " DSP ", " LFO "} << 562
                          << QStringList{"formatGroup", "melodyWaveGroup"}
                          << QStringList{"instGroupBox", "layerGroupBox", "layerSelectWidget"};
  QTest::newRow("drum") << 1 << QStringList{"Tone", " DSP "} << 98
                        << QStringList{"instGroupBox", "instGeneralGroupBox"}
                        << QStringList{"formatGroup", "melodyWaveGroup", "layerGroupBox"};
  QTest::newRow("tessel layer") << 2 << QStringList{"Tone", " DSP ", " LFO "} << 98
                                << QStringList{"layerGroupBox", "layerSelectWidget"}
                                << QStringList{"formatGroup", "instGroupBox"};
}

void TestUserTonePage::kindSelectionLaysOutThePage() {
  QFETCH(int, kind);
  QFETCH(QStringList, tabs);
  QFETCH(int, mapHeight);
  QFETCH(QStringList, shown);
  QFETCH(QStringList, hidden);
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  // A first start: the kind selection, the default name, New and "-" off.
  QVERIFY(ui->toneTimbreSelectWidget->isVisible());
  QVERIFY(!ui->toneEditWidget->isVisible());
  QCOMPARE(ui->toneFileNameLineEdit->text(), QStringLiteral("NEW_TONE"));
  QVERIFY(!ui->createNewToneButton->isEnabled());
  QVERIFY(!ui->keyScaleMinusPushButton->isEnabled());

  chooseKind(*page, kind);
  QVERIFY(!ui->toneTimbreSelectWidget->isVisible());
  QVERIFY(ui->toneEditWidget->isVisible());
  QCOMPARE(page->waveLayout()->mode(), kind);
  QCOMPARE(page->delegate().timbreKind(), kind);
  QVERIFY(page->delegate().timbreDelegate());
  QStringList texts;
  for (int i = 0; i < ui->tabWidget->count(); ++i)
    texts << ui->tabWidget->tabText(i);
  QCOMPARE(texts, tabs);
  QCOMPARE(page->waveLayout()->height(), mapHeight);
  for (const QString &name : shown)
    QVERIFY2(page->findChild<QWidget *>(name)->isVisible(), qPrintable(name));
  for (const QString &name : hidden)
    QVERIFY2(!page->findChild<QWidget *>(name)->isVisible(), qPrintable(name));
  QVERIFY(ui->createNewToneButton->isEnabled());

  // A picture of the page for this kind, for a person to look at; written
  // only when VQ_SHOTS names a folder.
  const QString shots = qEnvironmentVariable("VQ_SHOTS");
  if (!shots.isEmpty()) {
    QDir().mkpath(shots);
    page->resize(1100, 1000);
    page->show();
    QCoreApplication::processEvents();
    QVERIFY(page->grab(QRect(0, 0, 1100, 1000))
                .save(shots + QStringLiteral("/usertone_kind%1.png").arg(kind)));
  }

  // Zoom: three steps in disable "+", back to 0 disables "-" and gives the
  // scroll bar's height back.
  for (int i = 0; i < 4; ++i)
    QTest::mouseClick(ui->keyScalePlusPushButton, Qt::LeftButton);
  QCOMPARE(page->zoomStep(), 3);
  QVERIFY(!ui->keyScalePlusPushButton->isEnabled());
  QCOMPARE(page->waveLayout()->transform().m11(), 8.0);
  for (int i = 0; i < 3; ++i)
    QTest::mouseClick(ui->keyScaleMinusPushButton, Qt::LeftButton);
  QCOMPARE(page->zoomStep(), 0);
  QVERIFY(!ui->keyScaleMinusPushButton->isEnabled());
  QCOMPARE(page->waveLayout()->height(), mapHeight);

  // New, answered Yes: back to the selection with every tab in place.
  m_answers << QMessageBox::Yes;
  QTest::mouseClick(ui->createNewToneButton, Qt::LeftButton);
  QCOMPARE(m_questions, QStringList{"Do you want to discard the applied changes?"});
  QVERIFY(ui->toneTimbreSelectWidget->isVisible());
  QCOMPARE(ui->tabWidget->count(), 4);
}

// ---------------------------------------------------------------- the road of a tone

void TestUserTonePage::convertLoadLiveAndSave_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("stereo");
  QTest::addColumn<QString>("sample");
  QTest::newRow("mono melody, WAV") << 0 << false << "tonefile/mono16_44k.wav";
  QTest::newRow("stereo melody, AIFF") << 0 << true << "tonefile/stereo16_44k.aif";
  QTest::newRow("drum, AIFF") << 1 << false << "tonefile/mono16_44k.aif";
  QTest::newRow("tessel layer, WAV") << 2 << false << "tonefile/stereo16_44k.wav";
}

void TestUserTonePage::convertLoadLiveAndSave() {
  QFETCH(int, kind);
  QFETCH(bool, stereo);
  QFETCH(QString, sample);
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, kind);
  if (kind == 0)
    QTest::mouseClick(stereo ? ui->stereoRadioButton : ui->monauralRadioButton, Qt::LeftButton);
  ui->toneFileNameLineEdit->setText(QStringLiteral("MyTone"));
  dropFixture(*page, sample, QPointF(200, kind == 0 ? 300 : 70));
  QCOMPARE(page->waveLayout()->waveAreas().size(), 1);
  QVERIFY(boxTexts(page.get()).isEmpty());
  QVERIFY(ui->dataSizeLabel->text().endsWith(" Byte"));
  QVERIFY(ui->dataSizeLabel->text() != "- Byte");
  QVERIFY(ui->outputEditTargetToneFileButton->isEnabled());

  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  QCOMPARE(boxTexts(page.get()),
           QStringList{"The procedure completed successfully.\nLoad the file into QPN by using "
                       "USB Flash drive."});
  closeBoxes(page.get());
  const QString file = m_data->filePath("data/MyTone" + suffixOf(kind));
  QVERIFY2(QFile::exists(file), qPrintable(file));
  // Converted: the map is locked, Relocate on, Convert and Save off.
  QVERIFY(page->isConverted());
  QVERIFY(!ui->outputEditTargetToneFileButton->isEnabled());
  QVERIFY(ui->releaseWavePushButton->isEnabled());
  QVERIFY(!ui->outputEditedToneFileButton->isEnabled());
  QVERIFY(!ui->formatGroup->isEnabled());
  QVERIFY(waitArmed());
  QCOMPARE(m_hs->expectedKind(), kind);

  // The user loads the file on the keyboard: live editing begins.
  const kiv::emu::EmuToneLoad load = kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, file);
  QCOMPARE(load.result, 0);
  QTRY_VERIFY_WITH_TIMEOUT(ui->outputEditedToneFileButton->isEnabled(), WaitMs);
  QVERIFY(page->delegate().isLiveEditing());
  QVERIFY(boxTexts(page.get()).isEmpty());

  // A change now travels as one single-parameter write.
  barrier();
  m_kbd->clearReceivedMessages();
  const ParameterKey reverb(PS::TONE, PS::USER, 0, 50, 0);
  page->delegate().setParameterValue(77, PS::TONE, 0, 50);
  barrier();
  QCOMPARE(m_kbd->value(reverb), 77u);
  int ipsWrites = 0;
  for (const QByteArray &m : m_kbd->receivedMessages())
    if (m.size() > 6 && quint8(m[5]) == 1) // IPS
      ++ipsWrites;
  QVERIFY2(ipsWrites >= 1 && ipsWrites <= 2, qPrintable(QString::number(ipsWrites)));
  if (kind != 1) {
    // The selected wave's volume goes to its SPLIT set.
    WaveArea *area = page->waveLayout()->waveAreas().first();
    area->selectExclusively();
    QSpinBox *volume = kind == 2 ? ui->layerWaveVolumeSpinBox : ui->waveVolumeSpinBox;
    volume->setValue(90);
    barrier();
    QCOMPARE(m_kbd->value(ParameterKey(12, PS::USER, 0, 34, 0, {0})), 90u);
  }

  // Save writes the file again and tells the keyboard to load it.
  const QDateTime before = QFileInfo(file).lastModified();
  QTest::qWait(10);
  QTest::mouseClick(ui->outputEditedToneFileButton, Qt::LeftButton);
  QCOMPARE(boxTexts(page.get()), QStringList{"The procedure completed successfully."});
  QVERIFY(QFileInfo(file).lastModified() >= before);
  barrier();
  QVERIFY(!m_hs->reloadRequests().isEmpty());
  closeBoxes(page.get());

  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
  QVERIFY(!page->isConverted());
  QCOMPARE(page->delegate().connectionMode(), int(ToneEditDelegate::Offline));
}

void TestUserTonePage::wrongFileAndWrongTarget() {
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 0);
  QTest::mouseClick(ui->monauralRadioButton, Qt::LeftButton);
  dropFixture(*page, "tonefile/mono16_44k.wav", QPointF(100, 200));
  ui->toneFileNameLineEdit->setText(QStringLiteral("First"));
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  closeBoxes(page.get());
  const QString first = m_data->filePath("data/First.qtn");
  QVERIFY(waitArmed());

  // Another tone file is loaded on the keyboard.
  m_hs->reportLoad(0x12345678u);
  QTRY_COMPARE_WITH_TIMEOUT(boxTexts(page.get()),
                            QStringList{"Wrong file is loaded in the keyboard."}, WaitMs);
  QVERIFY(page->isConverted());
  QVERIFY(!ui->outputEditedToneFileButton->isEnabled());
  closeBoxes(page.get());

  // The right file, but the keyboard's melody names a SPLIT set the tone
  // does not have: the load report does not fit the target.
  QVERIFY(waitArmed());
  QCOMPARE(kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, first).result, 0);
  m_kbd->setValue(ParameterKey(PS::MELODY, PS::USER, 0,
                               kiv::ted::data::psid::MelodySplitsNumber, 0, {1}),
                  quint32(kiv::ted::data::TimbreEditDelegate::firstUserNumber(PS::SPLIT) + 1));
  QTRY_COMPARE_WITH_TIMEOUT(boxTexts(page.get()),
                            QStringList{"Load the correct target Tone file to QPN."}, WaitMs);
  QVERIFY(page->isConverted());
  QVERIFY(!page->delegate().isLiveEditing());
  closeBoxes(page.get());
  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
}

void TestUserTonePage::relocateGivesTheMapBack() {
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 0);
  WaveLayout *map = page->waveLayout();
  // Two samples side by side over part of the keys and velocities.
  QVERIFY(map->addWave(WaveRange{10, 40, 20, 60}, fixtureUrl("tonefile/mono16_44k.wav")));
  QVERIFY(map->addWave(WaveRange{60, 90, 20, 60}, fixtureUrl("tonefile/mono16_44k.aif")));
  map->emitLayoutChanged();
  QCOMPARE(map->waveAreas().size(), 2);
  QList<QRectF> before;
  for (WaveArea *a : map->waveAreas())
    before << a->sceneBoundingRect();

  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  QVERIFY(page->isConverted());
  QList<QRectF> converted;
  for (WaveArea *a : map->waveAreas())
    converted << a->sceneBoundingRect();
  QVERIFY(converted != before); // Convert spread the areas over the map
  for (WaveArea *a : map->waveAreas())
    QVERIFY(a->isLocked());
  QVERIFY(waitArmed());

  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
  QList<QRectF> after;
  for (WaveArea *a : map->waveAreas())
    after << a->sceneBoundingRect();
  QCOMPARE(after, before);
  QVERIFY(map->acceptDrops());
  QVERIFY(ui->outputEditTargetToneFileButton->isEnabled());
  QVERIFY(!ui->releaseWavePushButton->isEnabled());
  QVERIFY(!map->waveAreas().first()->isLocked());
  // The wait was cancelled: a later load report changes nothing.
  QVERIFY(!page->delegate().isWaiting());
  m_hs->reportLoad(0);
  QTest::qWait(50);
  QVERIFY(!ui->outputEditedToneFileButton->isEnabled());
  QCOMPARE(page->delegate().connectionMode(), int(ToneEditDelegate::Offline));
  // Relocate while editing does nothing.
  page->on_releaseWavePushButton_clicked();
  QVERIFY(map->acceptDrops());
}

void TestUserTonePage::disconnectDuringTheWait() {
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 1);
  dropFixture(*page, "tonefile/mono16_44k.wav", QPointF(150, 70));
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  closeBoxes(page.get());
  QVERIFY(page->isConverted());
  QVERIFY(waitArmed());

  // The shell reports the connection lost while the page waits for the
  // keyboard's load report.
  page->onFailMidiDeviceConnection();
  QVERIFY(!page->isConverted());
  QVERIFY(!page->delegate().isWaiting());
  QVERIFY(ui->outputEditTargetToneFileButton->isEnabled());
  QVERIFY(ui->freeSpaceLabel->text().endsWith(" Byte"));

}

// Edits made while the page waits for the keyboard's load (the file holds
// the values from before them) reach the keyboard when the page goes live:
// in the live state the keyboard has what the page shows.  Also when the
// wait comes again after a reconnection in the live state.
void TestUserTonePage::editsWhileWaitingReachTheKeyboardWhenLive_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("written");  // the control's value when the file is written
  QTest::addColumn<int>("edited");   // its value set while the page waits
  QTest::addColumn<int>("category");
  QTest::addColumn<int>("id");
  QTest::addColumn<QList<quint16>>("blocks");
  QTest::addColumn<int>("stored");   // what the keyboard holds afterwards
  QTest::addColumn<bool>("work");    // the edit also reaches the WORK set
  QTest::addColumn<bool>("reconnect");
  const QList<quint16> none;
  QTest::newRow("reverb") << "melodyReverbSendSpinBox" << 20 << 110 << int(PS::TONE) << 50
                          << none << 110 << true << false;
  QTest::newRow("cutoff, a level") << "melodyCutoffSpinBox" << 0 << 10 << int(PS::TONE) << 12
                                   << none << 148 << true << false;
  QTest::newRow("wave volume, the SPLIT set") << "waveVolumeSpinBox" << 100 << 90 << 12 << 34
                                              << QList<quint16>{0} << 90 << false << false;
  QTest::newRow("reverb, after a reconnection") << "melodyReverbSendSpinBox" << 20 << 110
                                                << int(PS::TONE) << 50 << none << 110 << true
                                                << true;
}

void TestUserTonePage::editsWhileWaitingReachTheKeyboardWhenLive() {
  QFETCH(QString, control);
  QFETCH(int, written);
  QFETCH(int, edited);
  QFETCH(int, category);
  QFETCH(int, id);
  QFETCH(QList<quint16>, blocks);
  QFETCH(int, stored);
  QFETCH(bool, work);
  QFETCH(bool, reconnect);
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 0);
  QTest::mouseClick(ui->monauralRadioButton, Qt::LeftButton);
  dropFixture(*page, "tonefile/mono16_44k.wav", QPointF(200, 300));
  page->waveLayout()->waveAreas().first()->selectExclusively();
  auto *spin = page->findChild<QSpinBox *>(control);
  QVERIFY(spin);
  QVERIFY(spin->isEnabled());
  spin->setValue(written);
  ui->toneFileNameLineEdit->setText(QStringLiteral("Walk"));
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  closeBoxes(page.get());
  QVERIFY(page->isConverted());
  const QString file = m_data->filePath("data/Walk.qtn");
  QVERIFY(waitArmed());
  const ParameterKey user(category, PS::USER, 0, id, 0, blocks);
  const ParameterKey workKey(category, PS::WORK, 0, id, 0, blocks);
  if (reconnect) {
    // Live first; then the connection comes back and the page waits again.
    QCOMPARE(kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, file).result, 0);
    QTRY_VERIFY_WITH_TIMEOUT(page->delegate().isLiveEditing(), WaitMs);
    page->onSuccessMidiDeviceConnection();
    QVERIFY(page->delegate().isWaiting());
    QVERIFY(waitArmed());
  }
  m_kbd->setValue(workKey, 40);

  // The user changes the control on the way to the keyboard: stored only
  // (the load wait holds the line; nothing queues up behind it).
  spin->setValue(edited);
  QCOMPARE(KeyboardCommunicatorTed::instance()->queue().totalCount(), 0);
  QCOMPARE(m_kbd->value(workKey), 40u);
  QVERIFY(m_kbd->value(user) != quint32(stored));

  // The keyboard loads the file (which holds the value from before) and the
  // page goes live showing the edit: the keyboard gets it too.
  const kiv::emu::EmuToneLoad load = kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, file);
  QCOMPARE(load.result, 0);
  QVERIFY(m_kbd->value(user) != quint32(stored));
  QTRY_VERIFY_WITH_TIMEOUT(page->delegate().isLiveEditing(), WaitMs);
  QVERIFY(ui->outputEditedToneFileButton->isEnabled());
  QCOMPARE(spin->value(), edited);
  barrier();
  QCOMPARE(m_kbd->value(user), quint32(stored));
  QCOMPARE(m_kbd->value(workKey), work ? quint32(stored) : 40u);
  QVERIFY(boxTexts(page.get()).isEmpty());
  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
}

// ---------------------------------------------------------------- mends

void TestUserTonePage::toneNameStaysInTheDataFolder_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("written"); // empty: refused
  QTest::newRow("plain") << "Piano" << "Piano.qdr";
  QTest::newRow("empty") << "" << "NO_NAME.qdr";
  // The writer takes what follows the last "." as a suffix and replaces it.
  QTest::newRow("up and out") << "../../x" << "_.qdr";
  QTest::newRow("backslash") << "..\\evil" << "_.qdr";
  QTest::newRow("reserved") << "a:b*c?" << "a_b_c_.qdr";
  QTest::newRow("dot") << "." << "";
  QTest::newRow("dot dot") << ".." << "";
}

void TestUserTonePage::toneNameStaysInTheDataFolder() {
  QFETCH(QString, typed);
  QFETCH(QString, written);
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 1);
  dropFixture(*page, "tonefile/mono16_44k.wav", QPointF(150, 70));
  ui->toneFileNameLineEdit->setText(typed);
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  const QDir data(m_data->filePath("data"));
  // Nothing appears outside the data folder.
  QCOMPARE(QDir(m_data->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
           QStringList{"data"});
  if (written.isEmpty()) {
    QCOMPARE(boxTexts(page.get()),
             QStringList{"File Write Error:\nThe tone name is not a file name."});
    QVERIFY(!page->isConverted());
    QVERIFY(data.entryList(QDir::Files).isEmpty());
    return;
  }
  QCOMPARE(data.entryList(QDir::Files), QStringList{written.replace('\\', '_')});
  QVERIFY(page->isConverted());
  closeBoxes(page.get());
  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
}

void TestUserTonePage::failedConvertRestoresTheArrangement_data() {
  QTest::addColumn<QString>("failure");
  QTest::addColumn<QString>("message");
  QTest::newRow("coverage") << "coverage"
                            << "Convert Error:\nThe waves do not cover every key and velocity.";
  // The last line names the file and the reason.
  QTest::newRow("write error") << "write"
                               << "File Write Error:\nData File Folder Path does not exist.\n%1"
                                  " could not be written: the folder does not exist";
}

void TestUserTonePage::failedConvertRestoresTheArrangement() {
  QFETCH(QString, failure);
  QFETCH(QString, message);
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 0);
  WaveLayout *map = page->waveLayout();
  if (failure == "coverage") {
    // Five velocity rows: a stereo tone holds at most four.
    for (int i = 0; i < 5; ++i)
      QVERIFY(map->addWave(WaveRange{0, 127, i * 25, i * 25 + 20},
                           fixtureUrl("tonefile/mono16_44k.wav")));
  } else {
    QVERIFY(map->addWave(WaveRange{10, 40, 20, 60}, fixtureUrl("tonefile/mono16_44k.wav")));
    QVERIFY(map->addWave(WaveRange{60, 90, 20, 60}, fixtureUrl("tonefile/mono16_44k.aif")));
    // The data folder is a file: nothing can be written into it.
    QFile blocker(m_data->filePath("data"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
  }
  QList<QRectF> before;
  for (WaveArea *a : map->waveAreas())
    before << a->sceneBoundingRect();
  ui->outputEditTargetToneFileButton->setEnabled(true);
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  if (failure == "write")
    message = message.arg(QDir::toNativeSeparators(
        m_data->filePath("data/" + ui->toneFileNameLineEdit->text() + ".qtn")));
  QCOMPARE(boxTexts(page.get()), QStringList{message});
  QList<QRectF> after;
  for (WaveArea *a : map->waveAreas())
    after << a->sceneBoundingRect();
  QCOMPARE(after, before);
  QVERIFY(!page->isConverted());
  QVERIFY(!page->delegate().isWaiting());
}

// A malformed sample file (block6.wav: 2 channels of 16 bits in 6-byte
// blocks, whose 4,410 frames the page read as 6,615 samples; the other
// files of the table) is refused on every road of the page with the check
// every reader of sample files applies, naming the file: dropped on the
// map it is not placed; a placed file changed into it afterwards stops
// Convert before anything is written, on a layer not shown too.
void TestUserTonePage::malformedSampleIsRefusedByDropAndConvert_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("refusal");
  const char *kinds[] = {"melody", "drum", "tessel layer"};
  for (int kind = 0; kind < 3; ++kind) {
    for (const QString &file : malformedsamples::files())
      QTest::newRow(qPrintable(QString(kinds[kind]) + ", " + file))
          << kind << file << malformedsamples::path(file) << malformedsamples::damagedRefusal(file);
    // A rate above what a tone holds: the refusal says so.
    QTest::newRow(qPrintable(QString(kinds[kind]) + ", 96 kHz 16-bit mono"))
        << kind << "s96k16.wav" << fixture("tonefile/mono16_96k.wav")
        << malformedsamples::rateRefusal("s96k16.wav", 96000);
  }
}

void TestUserTonePage::malformedSampleIsRefusedByDropAndConvert() {
  QFETCH(int, kind);
  QFETCH(QString, file);
  QFETCH(QString, source);
  QFETCH(QString, refusal);
  // Dropped under the name the row gives it.
  const QString dropped = m_data->filePath("dropped/" + file);
  QVERIFY(QDir().mkpath(QFileInfo(dropped).path()));
  QFile::remove(dropped);
  QVERIFY(QFile::copy(source, dropped));
  ToneEditorWidgetForPublish *page = nullptr;
  takeRefusalPage(kind, page);
  if (!page)
    return;
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  WaveLayout *map = page->waveLayout();
  const QPointF at(100, kind == 0 ? 200 : 70);

  dropUrls(*map, {QUrl::fromLocalFile(dropped)}, at);
  QCOMPARE(boxTexts(page), QStringList{refusal});
  QVERIFY(map->waveAreas().isEmpty());
  closeBoxes(page);

  // A good file of that name, placed, then changed into the malformed one.
  const QString placed = m_data->filePath(file);
  QVERIFY(QFile::copy(fixture("tonefile/mono16_44k.wav"), placed));
  dropUrls(*map, {QUrl::fromLocalFile(placed)}, at);
  QCOMPARE(map->waveAreas().size(), 1);
  QVERIFY(boxTexts(page).isEmpty());
  if (kind == 2) {
    QTest::mouseClick(ui->layer2SelectRadioButton, Qt::LeftButton);
    QVERIFY(map->waveAreas().isEmpty());
  }
  QVERIFY(QFile::remove(placed));
  QVERIFY(QFile::copy(source, placed));
  QVERIFY(ui->outputEditTargetToneFileButton->isEnabled());
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  QCOMPARE(boxTexts(page), QStringList{refusal});
  QVERIFY(!page->isConverted());
  QVERIFY(!page->delegate().isWaiting());
  QCOMPARE(QDir(m_data->filePath("data")).entryList(QDir::Files), QStringList());
  closeBoxes(page);
}

// ---------------------------------------------------------------- waves whose file went

// A Tessel Layer tone with A.wav on layer 1 and B.wav on layer 2, converted
// into T2.qlt; then B's file goes (moved away, or the page's own copy of it
// after Open removed) or is changed into a sample no tone can hold.  Every
// road that reads the layers keeps B: showing its layer (marked, and told
// what is wrong with the file), storing the layers, the data size, the edit
// state saved and read back; Convert refuses and T2.qlt stays as written.
// Once the file is back, Convert writes both waves.
void TestUserTonePage::layerWaveWithAnUnusableFileIsKept_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("shown");   // the box of showing layer 2
  QTest::addColumn<QString>("convert"); // the box of Convert
  const QString missing = "Waveform files does not exist.";
  QTest::newRow("moved away") << "move" << missing + "\nB.wav" << missing + "\nB.wav";
  QTest::newRow("own copy after Open removed") << "copy" << "" << "";
  const QString changed = malformedsamples::bitsRefusal("B.wav", 24);
  QTest::newRow("changed into 24 bits") << "change" << changed << changed;
}

void TestUserTonePage::layerWaveWithAnUnusableFileIsKept() {
  QFETCH(QString, how);
  QFETCH(QString, shown);
  QFETCH(QString, convert);
  const QString folder = m_data->filePath("samples");
  QVERIFY(QDir().mkpath(folder));
  const QString a = folder + "/A.wav";
  QString b = folder + "/B.wav";
  QVERIFY(QFile::copy(fixture("tonefile/mono16_44k.wav"), a));
  QVERIFY(QFile::copy(fixture("tonefile/stereo16_44k.wav"), b));
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  WaveLayout *map = page->waveLayout();
  chooseKind(*page, 2);
  ui->toneFileNameLineEdit->setText(QStringLiteral("T2"));
  dropUrls(*map, {QUrl::fromLocalFile(a)}, QPointF(100, 70));
  QTest::mouseClick(ui->layer2SelectRadioButton, Qt::LeftButton);
  dropUrls(*map, {QUrl::fromLocalFile(b)}, QPointF(100, 70));
  QTest::mouseClick(ui->layer1SelectRadioButton, Qt::LeftButton);
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  closeBoxes(page.get());
  const QString file = m_data->filePath("data/T2.qlt");
  QCOMPARE(layerToneWaveCount(file), 2);
  QVERIFY(waitArmed());
  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
  if (how == "copy") {
    // Open the tone: its layers take the page's own copies of the waves.
    m_answers << QMessageBox::Yes;
    QTest::mouseClick(ui->createNewToneButton, Qt::LeftButton);
    chooseKind(*page, 0);
    ToneEditorWidgetForPublish::setOpenChooser([&](QWidget *, const QString &) { return file; });
    QTest::mouseClick(ui->loadToneFileButton, Qt::LeftButton);
    ToneEditorWidgetForPublish::setOpenChooser({});
    QCOMPARE(page->layerWaveList(1).size(), 1);
    b = page->layerWaveList(1).first().url.toLocalFile();
    QVERIFY(b != folder + "/B.wav");
    shown = "Waveform files does not exist.\n" + QFileInfo(b).fileName();
    convert = shown;
  }
  QVERIFY(boxTexts(page.get()).isEmpty());
  const QString sizeBefore = ui->dataSizeLabel->text();
  QVERIFY(sizeBefore != "- Byte");
  const QByteArray written = fileBytes(file);

  const QString away = m_data->filePath("B moved away.wav");
  if (how == "change") {
    QVERIFY(QFile::remove(b));
    QVERIFY(QFile::copy(fixture("tonefile/mono24_44k.wav"), b));
  } else {
    QVERIFY(QFile::rename(b, away));
  }
  const auto convertRefuses = [&] {
    QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
    QCOMPARE(boxTexts(page.get()), QStringList{convert});
    closeBoxes(page.get());
    QVERIFY(!page->isConverted());
    QCOMPARE(fileBytes(file), written);
    QCOMPARE(layerToneWaveCount(file), 2);
  };
  convertRefuses();

  // Showing layer 2 keeps B, marked, and says what is wrong with its file.
  QTest::mouseClick(ui->layer2SelectRadioButton, Qt::LeftButton);
  QCOMPARE(boxTexts(page.get()), QStringList{shown});
  closeBoxes(page.get());
  QCOMPARE(map->waveAreas().size(), 1);
  QCOMPARE(map->waveAreas().first()->url().toLocalFile(), b);
  QVERIFY(map->waveAreas().first()->isFileUnusable());
  // Selecting it stores the layer: B stays in it.
  map->waveAreas().first()->selectExclusively();
  QCOMPARE(page->layerWaveList(1).size(), 1);
  // The tone's size cannot be known without B's samples.
  QCOMPARE(ui->dataSizeLabel->text(), QStringLiteral("- Byte"));
  QCOMPARE(ui->wavesNotAssignableLabel->text(), QStringLiteral("Not Available."));
  vqtest::shoot(*map, QStringLiteral("usertone_unusable_layer_wave_%1").arg(how));

  QTest::mouseClick(ui->layer1SelectRadioButton, Qt::LeftButton);
  QVERIFY(boxTexts(page.get()).isEmpty());
  QCOMPARE(page->layerWaveList(1).size(), 1);
  QCOMPARE(ui->dataSizeLabel->text(), QStringLiteral("- Byte"));
  QVERIFY(!ui->outputEditTargetToneFileButton->isEnabled());
  // Convert itself refuses too, whatever its button shows.
  ui->outputEditTargetToneFileButton->setEnabled(true);
  convertRefuses();

  // The edit state keeps B, and a page that reads it back has B on layer 2.
  QVERIFY(page->saveEditState());
  QCOMPARE(usertonetest::editStateFile()->value("layer2wave1DataPath").toUrl().toLocalFile(), b);
  {
    auto again = makePage();
    again->onAppInitializeFinished();
    QCOMPARE(again->layerWaveList(1).size(), 1);
    QCOMPARE(again->layerWaveList(1).first().url.toLocalFile(), b);
    QCOMPARE(again->form()->dataSizeLabel->text(), QStringLiteral("- Byte"));
    closeBoxes(again.get());
  }

  // The file back: B is shown unmarked, and Convert writes both waves.
  QVERIFY(how == "change" ? QFile::remove(b) && QFile::copy(fixture("tonefile/stereo16_44k.wav"), b)
                          : QFile::rename(away, b));
  QTest::mouseClick(ui->layer2SelectRadioButton, Qt::LeftButton);
  QVERIFY(boxTexts(page.get()).isEmpty());
  QVERIFY(!map->waveAreas().first()->isFileUnusable());
  QCOMPARE(ui->dataSizeLabel->text(), sizeBefore);
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  QCOMPARE(boxTexts(page.get()),
           QStringList{"The procedure completed successfully.\nLoad the file into QPN by using "
                       "USB Flash drive."});
  closeBoxes(page.get());
  QCOMPARE(layerToneWaveCount(file), 2);
  QVERIFY(waitArmed());
  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
}

// Live editing of a converted Tessel Layer tone, then a sample of it goes:
// Save writes nothing, asks the keyboard for nothing and says why.
void TestUserTonePage::saveRefusesWhileASampleIsMissing() {
  const QString b = m_data->filePath("B.wav");
  QVERIFY(QFile::copy(fixture("tonefile/stereo16_44k.wav"), b));
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 2);
  ui->toneFileNameLineEdit->setText(QStringLiteral("T2"));
  dropFixture(*page, "tonefile/mono16_44k.wav", QPointF(100, 70));
  QTest::mouseClick(ui->layer2SelectRadioButton, Qt::LeftButton);
  dropUrls(*page->waveLayout(), {QUrl::fromLocalFile(b)}, QPointF(100, 70));
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  closeBoxes(page.get());
  const QString file = m_data->filePath("data/T2.qlt");
  QVERIFY(waitArmed());
  QCOMPARE(kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, file).result, 0);
  QTRY_VERIFY_WITH_TIMEOUT(ui->outputEditedToneFileButton->isEnabled(), WaitMs);
  const QByteArray written = fileBytes(file);
  const int reloads = m_hs->reloadRequests().size();

  QVERIFY(QFile::remove(b));
  QTest::mouseClick(ui->outputEditedToneFileButton, Qt::LeftButton);
  QCOMPARE(boxTexts(page.get()), QStringList{"Waveform files does not exist.\nB.wav"});
  closeBoxes(page.get());
  QCOMPARE(fileBytes(file), written);
  QCOMPARE(layerToneWaveCount(file), 2);
  barrier();
  QCOMPARE(m_hs->reloadRequests().size(), reloads);
  QVERIFY(page->delegate().isLiveEditing());
  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
}

// A melody tone of A.wav on keys 0..63 and C.wav on 64..127 (a Tessel
// Layer tone: the same on layer 1), or a drum tone of A.wav on key 36,
// C.wav on 38 and B.wav on 40, placed on the page from copies in `folder`;
// the sample paths in the order placed.
QStringList TestUserTonePage::placeMelodyOrDrumTone(ToneEditorWidgetForPublish &page, int kind,
                                                    const QString &folder) {
  const QStringList names = kind == 1 ? QStringList{"A.wav", "C.wav", "B.wav"}
                                      : QStringList{"A.wav", "C.wav"};
  QStringList paths;
  for (const QString &name : names) {
    paths << QDir(folder).filePath(name);
    if (!QFile::exists(paths.last()) &&
        !QFile::copy(fixture("tonefile/mono16_44k.wav"), paths.last()))
      return {};
  }
  chooseKind(page, kind);
  WaveLayout *map = page.waveLayout();
  if (kind == 1) {
    const int keys[] = {36, 38, 40};
    for (int i = 0; i < paths.size(); ++i)
      dropUrls(*map, {QUrl::fromLocalFile(paths.at(i))}, QPointF(4 * keys[i] + 2, 70));
  } else {
    const int velocityLow = kind == 2 ? 116 : 0;
    map->addWave(WaveRange{0, 63, velocityLow, 127}, QUrl::fromLocalFile(paths.at(0)));
    map->addWave(WaveRange{64, 127, velocityLow, 127}, QUrl::fromLocalFile(paths.at(1)));
    // A layer keeps what the map shows once a wave is selected.
    if (kind == 2)
      map->waveAreas().first()->selectExclusively();
    page.refreshWaveLayoutInfo();
  }
  return map->waveAreas().size() == paths.size() ? paths : QStringList();
}

// The areas of the map whose files are marked as unusable, by file name.
static QStringList markedFiles(WaveLayout &map) {
  QStringList out;
  for (WaveArea *area : map.waveAreas())
    if (area->isFileUnusable())
      out << QFileInfo(area->url().toLocalFile()).fileName();
  return out;
}

// A melody, drum or Tessel Layer tone saved in the edit state, then C.wav
// goes, is no longer a sample, holds more samples than a tone takes, or
// cannot be read (mode 000; root reads it all the same, so that row runs
// as another user).  At start-up the page keeps C's
// wave where it was, marked, and says which file and why; the size is not
// available, and Convert writes nothing.  The edit state written at the
// end still holds C, and once the file is usable again C's wave is back
// unmarked with the tone's full size.
void TestUserTonePage::waveWithAnUnusableFileIsKeptAtStartUp_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("how");
  const char *kinds[] = {"melody", "drum", "tessel layer"};
  for (int kind : {0, 1, 2})
    for (const char *how : {"missing", "not a sample", "too large", "unreadable"})
      QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(kinds[kind], how)))
          << kind << QString::fromLatin1(how);
}

void TestUserTonePage::waveWithAnUnusableFileIsKeptAtStartUp() {
  QFETCH(int, kind);
  QFETCH(QString, how);
  const QString folder = m_data->filePath("samples");
  QVERIFY(QDir().mkpath(folder));
  QString sizeWithC;
  QStringList paths;
  {
    auto page = makePage();
    paths = placeMelodyOrDrumTone(*page, kind, folder);
    QVERIFY(!paths.isEmpty());
    sizeWithC = page->form()->dataSizeLabel->text();
    QVERIFY(sizeWithC != "- Byte");
    QVERIFY(page->saveEditState());
  }
  const QString c = paths.at(1);
  const QString away = m_data->filePath("C moved away.wav");
  if (how == "missing") {
    QVERIFY(QFile::rename(c, away));
  } else if (how == "not a sample") {
    QVERIFY(QFile::rename(c, away));
    QFile junk(c);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a sample at all");
  } else if (how == "too large") {
    // Ten seconds of mono samples in C's place.
    QVERIFY(QFile::rename(c, away));
    QFile big(c);
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(kiv::lorb::file::wavFileHeaderBytes(882000, 44100, 16, 1) + QByteArray(882000, '\0'));
  } else {
    QVERIFY(QFile::setPermissions(c, QFileDevice::Permissions()));
    QFile probe(c);
    if (probe.open(QIODevice::ReadOnly)) {
      QFile::setPermissions(c, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      QSKIP("This user reads a file of mode 000 (root): run the test as another user.");
    }
  }
  // What the sample reader says of the file, naming it.
  const QString told = kiv::ted::data::WaveFileInfo(c).refusalText();
  if (how == "missing")
    QCOMPARE(told, malformedsamples::missing("C.wav"));
  else if (how == "not a sample")
    QCOMPARE(told, malformedsamples::notSampleRefusal("C.wav"));
  else if (how == "too large")
    QCOMPARE(told, malformedsamples::tooLargeRefusal("C.wav"));
  QVERIFY(told.contains("C.wav"));

  {
    auto page = makePage();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    WaveLayout *map = page->waveLayout();
    page->onAppInitializeFinished();
    QCOMPARE(boxTexts(page.get()), QStringList{told});
    closeBoxes(page.get());
    QCOMPARE(map->waveAreas().size(), paths.size());
    QCOMPARE(markedFiles(*map), QStringList{"C.wav"});
    QCOMPARE(ui->dataSizeLabel->text(), QStringLiteral("- Byte"));
    QCOMPARE(ui->wavesNotAssignableLabel->text(), QStringLiteral("Not Available."));
    QVERIFY(!ui->outputEditTargetToneFileButton->isEnabled());
    vqtest::shoot(*map, QStringLiteral("usertone_unusable_%1_wave_%2")
                            .arg(kind == 1 ? "drum" : kind == 2 ? "layer" : "melody",
                                 QString(how).replace(' ', '_')));
    // Convert itself refuses too, whatever its button shows.
    ui->outputEditTargetToneFileButton->setEnabled(true);
    QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
    QCOMPARE(boxTexts(page.get()), QStringList{told});
    closeBoxes(page.get());
    QVERIFY(!page->isConverted());
    QVERIFY(QDir(m_data->filePath("data")).entryList(QDir::Files).isEmpty());
  }
  // The page's end wrote the edit state: C is still in it.
  const QUrl second =
      usertonetest::editStateFile()->value(kind == 2 ? "layer1wave2DataPath" : "wave2DataPath").toUrl();
  QCOMPARE(second.toLocalFile(), c);

  // The file usable again: C's wave comes back unmarked.
  if (how == "unreadable") {
    QVERIFY(QFile::setPermissions(c, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  } else {
    QFile::remove(c);
    QVERIFY(QFile::rename(away, c));
  }
  auto page = makePage();
  page->onAppInitializeFinished();
  QVERIFY(boxTexts(page.get()).isEmpty());
  QCOMPARE(page->waveLayout()->waveAreas().size(), paths.size());
  QVERIFY(markedFiles(*page->waveLayout()).isEmpty());
  QCOMPARE(page->form()->dataSizeLabel->text(), sizeWithC);
  QVERIFY(page->form()->outputEditTargetToneFileButton->isEnabled());
}

// A melody, drum or Tessel Layer tone whose C.wav goes while the page is
// open: Convert (before converting) or Save (editing live) names the file,
// the map marks its wave, the size is not available, and nothing is written
// or sent.  Once C.wav is back its wave is usable without a click on the
// map: when the program's window becomes active again, or at the next
// Convert or Save, the map unmarks it, the size is the tone's again and the
// tone is written with C.
void TestUserTonePage::sampleGoneWhileOpenIsNamedAndMarked_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("road");
  QTest::addColumn<QString>("back"); // what runs once C is back
  const char *kinds[] = {"melody", "drum", "tessel layer"};
  for (int kind : {0, 1, 2})
    for (const char *road : {"convert", "save"})
      for (const char *back : {"window active", "same button"})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2, back: %3").arg(kinds[kind], road, back)))
            << kind << QString::fromLatin1(road) << QString::fromLatin1(back);
}

void TestUserTonePage::sampleGoneWhileOpenIsNamedAndMarked() {
  QFETCH(int, kind);
  QFETCH(QString, road);
  QFETCH(QString, back);
  const QString folder = m_data->filePath("samples");
  QVERIFY(QDir().mkpath(folder));
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  WaveLayout *map = page->waveLayout();
  const QStringList paths = placeMelodyOrDrumTone(*page, kind, folder);
  QVERIFY(!paths.isEmpty());
  const QString size = ui->dataSizeLabel->text();
  QVERIFY(size != "- Byte");
  ui->toneFileNameLineEdit->setText(QStringLiteral("DR"));
  const QString file = m_data->filePath("data/DR" + suffixOf(kind));
  QPushButton *button = ui->outputEditTargetToneFileButton;
  int reloads = 0;
  if (road == "save") {
    QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
    closeBoxes(page.get());
    QVERIFY(waitArmed());
    QCOMPARE(kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, file).result, 0);
    QTRY_VERIFY_WITH_TIMEOUT(ui->outputEditedToneFileButton->isEnabled(), WaitMs);
    button = ui->outputEditedToneFileButton;
    reloads = m_hs->reloadRequests().size();
  }
  const QByteArray written = fileBytes(file);
  const QString c = paths.at(1);
  const QString away = m_data->filePath("C moved away.wav");
  QVERIFY(QFile::rename(c, away));

  QTest::mouseClick(button, Qt::LeftButton);
  QCOMPARE(boxTexts(page.get()), QStringList{malformedsamples::missing("C.wav")});
  closeBoxes(page.get());
  QCOMPARE(markedFiles(*map), QStringList{"C.wav"});
  QCOMPARE(ui->dataSizeLabel->text(), QStringLiteral("- Byte"));
  QCOMPARE(ui->wavesNotAssignableLabel->text(), QStringLiteral("Not Available."));
  QCOMPARE(fileBytes(file), written);
  if (road == "save") {
    barrier();
    QCOMPARE(m_hs->reloadRequests().size(), reloads);
    QVERIFY(page->delegate().isLiveEditing());
  } else {
    QVERIFY(!page->isConverted());
    QVERIFY(!button->isEnabled());
  }

  // The user puts C back with another program, then comes back.
  QWidget other;
  other.resize(100, 100);
  other.show();
  other.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&other));
  QVERIFY(QFile::rename(away, c));
  QCOMPARE(markedFiles(*map), QStringList{"C.wav"});
  if (back == "window active") {
    page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    QVERIFY(boxTexts(page.get()).isEmpty());
    QVERIFY(markedFiles(*map).isEmpty());
    QCOMPARE(ui->dataSizeLabel->text(), size);
    QCOMPARE(ui->wavesNotAssignableLabel->text(), QString());
    QCOMPARE(ui->outputEditTargetToneFileButton->isEnabled(), road == "convert");
    vqtest::shoot(*map, QStringLiteral("usertone_sample_back_%1_%2").arg(kind).arg(road));
  } else {
    // Convert (whatever its button shows) or Save: the tone is written
    // with C, and the map no longer marks it.
    button->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(boxTexts(page.get()),
             QStringList{road == "save" ? "The procedure completed successfully."
                                        : "The procedure completed successfully.\nLoad the file "
                                          "into QPN by using USB Flash drive."});
    closeBoxes(page.get());
    QVERIFY(markedFiles(*map).isEmpty());
    QCOMPARE(ui->dataSizeLabel->text(), size);
    QVERIFY(QFile::exists(file));
    if (road == "convert")
      QVERIFY(waitArmed());
  }
  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
}

// The edit state gives back every value the tone holds: a tone converted,
// the page closed (which saves the edit state) and started again, converted
// again, is the same file byte for byte; so is the tone converted after an
// Open that failed (which reads the edit state back).  For each kind, with
// "Through" and with an algorithm that has parameters (one of them
// changed), and for a melody tone also after Mono/Stereo switches made
// after the DSP choice (each makes new tone data and reads the edit state
// back into it).
void TestUserTonePage::convertedToneIsTheSameAfterARestart_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("format"); // melody: "mono", "stereo", or switches "mono to stereo"
  QTest::addColumn<int>("algorithm");
  QTest::addColumn<QString>("road"); // "restart" or "failed open"
  const auto &list = kiv::ted::gui::editstate::dspAlgorithms();
  int withParameters = 1;
  while (withParameters < list.size() && list.at(withParameters).parameters7.size() < 4)
    ++withParameters;
  const char *kinds[] = {"melody", "drum", "tessel layer"};
  for (const char *road : {"restart", "failed open"})
    for (int algorithm : {0, withParameters})
      for (int kind : {0, 1, 2})
        for (const char *format : {"mono", "stereo", "stereo to mono", "mono to stereo"}) {
          if (kind != 0 && QByteArray(format) != "stereo")
            continue;
          const QString name = kind == 0 ? QStringLiteral("%1 %2").arg(kinds[kind], format)
                                         : QString::fromLatin1(kinds[kind]);
          QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                       .arg(name, list.at(algorithm).displayName, road)))
              << kind << QString::fromLatin1(format) << algorithm << QString::fromLatin1(road);
        }
}

void TestUserTonePage::convertedToneIsTheSameAfterARestart() {
  QFETCH(int, kind);
  QFETCH(QString, format);
  QFETCH(int, algorithm);
  QFETCH(QString, road);
  const QString folder = m_data->filePath("samples");
  QVERIFY(QDir().mkpath(folder));
  const QString file = m_data->filePath("data/RS" + suffixOf(kind));
  const auto convert = [&](ToneEditorWidgetForPublish &page) {
    QFile::remove(file);
    QTest::mouseClick(page.form()->outputEditTargetToneFileButton, Qt::LeftButton);
    closeBoxes(&page);
    QVERIFY(page.isConverted());
    QVERIFY(waitArmed());
    QTest::mouseClick(page.form()->releaseWavePushButton, Qt::LeftButton);
  };
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  QVERIFY(!placeMelodyOrDrumTone(*page, kind, folder).isEmpty());
  ui->toneFileNameLineEdit->setText(QStringLiteral("RS"));
  // The DSP first, one of its values changed; then the format.
  ui->dspAlgorithmComboBox->setCurrentIndex(algorithm);
  if (ui->dspParameter1SpinBox->isVisibleTo(page.get()))
    ui->dspParameter1SpinBox->setValue(ui->dspParameter1SpinBox->minimum() + 1);
  if (kind == 0)
    for (const QString &step : format.split(" to "))
      QTest::mouseClick(step == "mono" ? ui->monauralRadioButton : ui->stereoRadioButton,
                        Qt::LeftButton);
  convert(*page);
  const QByteArray before = fileBytes(file);
  QVERIFY(!before.isEmpty());
  if (road == "restart") {
    page.reset(); // closed: the edit state is saved
    page = makePage();
    page->onAppInitializeFinished();
  } else {
    const QString damaged = m_data->filePath("Damaged" + suffixOf(kind));
    QFile f(damaged);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(300, '\x5a'));
    f.close();
    ToneEditorWidgetForPublish::setOpenChooser([&](QWidget *, const QString &) { return damaged; });
    QTest::mouseClick(ui->loadToneFileButton, Qt::LeftButton);
    ToneEditorWidgetForPublish::setOpenChooser({});
    QCOMPARE(boxTexts(page.get()), QStringList{"File Format Error\n" + QFileInfo(damaged).fileName()});
    closeBoxes(page.get());
  }
  QCOMPARE(page->form()->dspAlgorithmComboBox->currentIndex(), algorithm);
  convert(*page);
  const QByteArray after = fileBytes(file);
  QCOMPARE(after.size(), before.size());
  QStringList differences;
  for (int i = 0; i < before.size() && differences.size() < 8; ++i)
    if (before.at(i) != after.at(i))
      differences << QStringLiteral("byte %1: %2 then %3").arg(i).arg(quint8(before.at(i))).arg(quint8(after.at(i)));
  QVERIFY2(differences.isEmpty(), qPrintable(differences.join(", ")));
}

// A sample whose sample size or channel count no tone holds is refused with
// "File Format Error", its name and what the tone cannot hold, on every road
// that adds a sample: a drop on each kind's map, and a layer's wave shown
// again after its file was changed into it (kept there, marked).
// A sample no tone holds is refused with "File Format Error", its name and
// what the tone cannot hold (sample size, channels, floating-point samples,
// a layout that is not read; a rate above what the tone holds only when the
// header was read whole, otherwise the file is damaged or cut short), and a
// sample that cannot be read with "File Read Error", its name and the
// system's reason; on every road that adds or reads a sample again: a drop
// on each kind's map, a drum paste, a layer's wave shown again and Convert,
// each after the placed file was changed into the sample.
void TestUserTonePage::samplesTheToneCannotHoldAreToldWhy_data() {
  QTest::addColumn<QString>("road");
  QTest::addColumn<QString>("sample"); // a fixture, "unreadable" or "too large"
  QTest::addColumn<QString>("refusal");
  using namespace malformedsamples;
  const QList<std::pair<QString, QString>> samples = {
      {"tonefile/mono24_44k.wav", bitsRefusal("%1", 24)},
      {"tonefile/mono24_44k.aif", bitsRefusal("%1", 24)},
      {"tonefile/mono8_44k.wav", bitsRefusal("%1", 8)},
      {"tonefile/mono8_44k.aif", bitsRefusal("%1", 8)}, // odd frames, a pad byte
      {"tonefile/mono8list_44k.wav", bitsRefusal("%1", 8)},
      {"tonefile/mono32_44k.wav", bitsRefusal("%1", 32)},
      {"tonefile/mono32f_44k.wav", floatRefusal("%1", 32)},
      {"tonefile/mono64f_44k.wav", floatRefusal("%1", 64)},
      {"tonefile/stereo32fx_44k.wav", floatRefusal("%1", 32)},
      {"tonefile/mono8u_44k.wav", layoutRefusal("%1", "0007")},
      {"tonefile/mono24x_44k.wav", bitsRefusal("%1", 24)},
      {"tonefile/four16x_44k.wav", channelsRefusal("%1", 4)},
      {"tonefile/three16_44k.wav", channelsRefusal("%1", 3)},
      {"tonefile/mono16_96k.wav", rateRefusal("%1", 96000)},
      {"malformed/cut96k.wav", damagedRefusal("%1")},
      {"tonefile/mono16_44k.aifc", aiffCRefusal("%1")},
      {"tonefile/notasample.wav", notSampleRefusal("%1")},
      {"too large", tooLargeRefusal("%1")},
      {"unreadable", readRefusal("%1", "Permission denied")}};
  for (const QString road : {"melody drop", "drum drop", "tessel layer drop", "drum paste",
                             "layer shown again", "convert"})
    for (const auto &s : samples) {
      const bool made = s.first == "unreadable" || s.first == "too large";
      const QString name = QFileInfo(s.first).fileName() + (made ? ".wav" : "");
      QTest::newRow(qPrintable(road + ", " + name)) << road << s.first << QString(s.second).arg(name);
    }
}

void TestUserTonePage::samplesTheToneCannotHoldAreToldWhy() {
  QFETCH(QString, road);
  QFETCH(QString, sample);
  QFETCH(QString, refusal);
  const int kind = road.startsWith("melody") || road == "convert" ? 0 : road.startsWith("drum") ? 1 : 2;
  ToneEditorWidgetForPublish *page = nullptr;
  takeRefusalPage(kind, page);
  if (!page)
    return;
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  WaveLayout *map = page->waveLayout();
  const QPointF at(100, kind == 0 ? 200 : 70);
  const bool unreadable = sample == "unreadable";
  const bool tooLarge = sample == "too large";
  const QString placed =
      m_data->filePath(QFileInfo(sample).fileName() + (unreadable || tooLarge ? ".wav" : ""));
  // The placed file becomes the sample: a copy of it, a good sample the
  // user may not read, or ten seconds of mono samples (882,000 bytes).
  std::unique_ptr<vqtest::UnreadableFile> lock;
  const auto becomeTheSample = [&] {
    QFile::remove(placed);
    if (tooLarge) {
      QFile f(placed);
      QVERIFY(f.open(QIODevice::WriteOnly));
      const QByteArray wav = kiv::lorb::file::wavFileHeaderBytes(882000, 44100, 16, 1) +
                             QByteArray(882000, '\0');
      QCOMPARE(f.write(wav), qint64(wav.size()));
      return;
    }
    QVERIFY(QFile::copy(fixture(unreadable ? "tonefile/mono16_44k.wav" : sample), placed));
    if (unreadable) {
      lock = std::make_unique<vqtest::UnreadableFile>(placed);
      if (!lock->isActive())
        QSKIP("the file stays readable here");
    }
  };
  // The box as the user sees it.
  const auto shootBox = [&] {
    for (QMessageBox *shown : page->findChildren<QMessageBox *>())
      if (shown->isVisible()) {
        vqtest::shoot(*shown, QStringLiteral("usertone_refusal_%1_%2")
                                        .arg(road, QFileInfo(placed).completeBaseName())
                                        .replace(QLatin1Char(' '), QLatin1Char('_')));
        break;
      }
  };
  if (road.endsWith("drop")) {
    becomeTheSample();
    dropUrls(*map, {QUrl::fromLocalFile(placed)}, at);
    QCOMPARE(boxTexts(page), QStringList{refusal});
    shootBox();
    QVERIFY(map->waveAreas().isEmpty());
    return;
  }
  QVERIFY(QFile::copy(fixture("tonefile/mono16_44k.wav"), placed));
  dropUrls(*map, {QUrl::fromLocalFile(placed)}, at);
  QCOMPARE(map->waveAreas().size(), 1);
  QVERIFY(boxTexts(page).isEmpty());
  if (road == "drum paste") {
    map->waveAreas().first()->selectExclusively();
    QCOMPARE(rightClick(*map, map->waveAreas().first()->sceneBoundingRect().center(), "Copy"),
             QStringList{"Copy"});
    becomeTheSample();
    QCOMPARE(rightClick(*map, QPointF(301, 70), "Paste"), QStringList{"Paste"});
    QCOMPARE(boxTexts(page), QStringList{refusal});
    QCOMPARE(map->waveAreas().size(), 1);
  } else if (road == "convert") {
    becomeTheSample();
    QVERIFY(ui->outputEditTargetToneFileButton->isEnabled());
    QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
    QCOMPARE(boxTexts(page), QStringList{refusal});
    shootBox();
    QVERIFY(!page->isConverted());
    QCOMPARE(QDir(m_data->filePath("data")).entryList(QDir::Files), QStringList());
  } else {
    QTest::mouseClick(ui->layer2SelectRadioButton, Qt::LeftButton);
    becomeTheSample();
    QTest::mouseClick(ui->layer1SelectRadioButton, Qt::LeftButton);
    QCOMPARE(boxTexts(page), QStringList{refusal});
    QCOMPARE(map->waveAreas().size(), 1);
    QVERIFY(map->waveAreas().first()->isFileUnusable());
  }
  lock.reset();
  closeBoxes(page);
}

void TestUserTonePage::onePollTimer() {
  auto page = makePage();
  page->onAppInitializeFinished();
  page->onAppInitializeFinished(); // as a restore after a failed Open does
  QCOMPARE(page->pollTimerCount(), 1);
  // The keyboard's reading, not the form's text.
  QTRY_COMPARE_WITH_TIMEOUT(page->form()->freeSpaceLabel->text(),
                            QStringLiteral("268435456 Byte"), WaitMs);
}

// ---------------------------------------------------------------- waves and layers

void TestUserTonePage::layersKeepTheirWaves() {
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 2);
  WaveLayout *map = page->waveLayout();
  dropFixture(*page, "tonefile/stereo16_44k.wav", QPointF(100, 70));
  WaveArea *area = map->waveAreas().first();
  area->selectExclusively();
  ui->layerWaveVolumeSpinBox->setValue(77);
  ui->layerWaveImportChannelComboBox->setCurrentIndex(1);
  ui->layerWaveFineTuneSpinBox->setValue(-30);
  QTest::mouseClick(ui->layer2SelectRadioButton, Qt::LeftButton);
  QCOMPARE(page->shownLayer(), 1);
  QVERIFY(map->waveAreas().isEmpty());
  dropFixture(*page, "tonefile/mono16_44k.wav", QPointF(300, 70));
  QCOMPARE(map->waveAreas().size(), 1);
  QTest::mouseClick(ui->layer1SelectRadioButton, Qt::LeftButton);
  QCOMPARE(map->waveAreas().size(), 1);
  map->waveAreas().first()->selectExclusively();
  QCOMPARE(ui->layerWaveVolumeSpinBox->value(), 77);
  QCOMPARE(ui->layerWaveImportChannelComboBox->currentIndex(), 1);
  QCOMPARE(ui->layerWaveFineTuneSpinBox->value(), -30);
  QCOMPARE(page->layerWaveList(1).size(), 1);

  // Convert numbers the waves over the layers and switches both layers on.
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  QVERIFY(page->isConverted());
  const auto sources = page->delegate().waveSources();
  QCOMPARE(int(sources.size()), 2);
  QCOMPARE(int(sources[0].splitSet), 0);
  QCOMPARE(int(sources[1].splitSet), 1);
  QCOMPARE(int(sources[1].waveIndex), 1);
  QCOMPARE(sources[0].channelSelector, 1);
  QCOMPARE(int(qint16(sources[0].cent)), -154);
  QCOMPARE(page->shownLayer(), 0);
  QVERIFY(map->waveAreas().first()->isLocked());
  closeBoxes(page.get());
  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
}

void TestUserTonePage::seventeenthLayerWaveIsNotAvailable() {
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 2);
  WaveLayout *map = page->waveLayout();
  for (int i = 0; i < 17; ++i)
    QVERIFY(map->addWave(WaveRange{i * 7, i * 7 + 5, 116, 127}, fixtureUrl("tonefile/mono16_44k.wav")));
  map->emitLayoutChanged();
  QCOMPARE(ui->dataSizeLabel->text(), QStringLiteral("- Byte"));
  QCOMPARE(ui->wavesNotAssignableLabel->text(), QStringLiteral("Not Available."));
  QVERIFY(!ui->outputEditTargetToneFileButton->isEnabled());
  map->removeWave(map->waveAreas().last());
  map->emitLayoutChanged();
  QCOMPARE(ui->wavesNotAssignableLabel->text(), QString());
  QVERIFY(ui->dataSizeLabel->text() != QStringLiteral("- Byte"));
  QVERIFY(ui->outputEditTargetToneFileButton->isEnabled());
}

void TestUserTonePage::perWaveValues() {
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 0);
  WaveLayout *map = page->waveLayout();
  WaveArea *a = map->addWave(WaveRange{50, 55, 0, 20}, fixtureUrl("tonefile/mono16_44k.wav"));
  QVERIFY(a);
  a->selectExclusively();
  QCOMPARE(ui->melodyWaveFileNameLabel->text(), QStringLiteral("mono16_44k.wav"));
  QCOMPARE(ui->waveVolumeSpinBox->value(), 128);
  QCOMPARE(ui->waveOriginalKeyNameComboBox->currentText(), QStringLiteral("D"));
  QCOMPARE(ui->waveOriginalKeyOctaveComboBox->currentText(), QStringLiteral("3"));
  // A key above G9 is clamped, the combos follow.
  ui->waveOriginalKeyNameComboBox->setCurrentIndex(9);
  ui->waveOriginalKeyOctaveComboBox->setCurrentIndex(10);
  QCOMPARE(ui->waveOriginalKeyNameComboBox->currentText(), QStringLiteral("G"));
  QCOMPARE(ui->waveOriginalKeyOctaveComboBox->currentText(), QStringLiteral("9"));
  QCOMPARE(page->records().value(a).originalKey(), 127);
  // The dial's 100 shows 99 in the box and stores 100 cents.
  ui->waveFineTuneDial->setValue(100);
  QCOMPARE(ui->waveFineTuneSpinBox->value(), 99);
  QCOMPARE(int(page->records().value(a).cent), 100);
  map->scene()->clearSelection();
  QCOMPARE(ui->melodyWaveFileNameLabel->text(), QStringLiteral("Not Selected"));
  QVERIFY(!ui->melodyWaveGroup->isEnabled());

  // Fine-tune steps of 1/512 semitone.
  QCOMPARE(ToneEditorWidgetForPublish::fineTuneSteps(100), 511);
  QCOMPARE(ToneEditorWidgetForPublish::fineTuneSteps(-1), -6);
  QCOMPARE(ToneEditorWidgetForPublish::fineTuneSteps(0), 0);
  QCOMPARE(kiv::ted::gui::WaveAreaRecord::defaultsFor(0, 127).originalKey(), 60);
  QCOMPARE(kiv::ted::gui::WaveAreaRecord::defaultsFor(48, 59).originalKey(), 48);
}

void TestUserTonePage::listenWithAndWithoutAudio() {
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 0);
  WaveArea *a = page->waveLayout()->addWave(WaveRange{0, 20, 0, 20},
                                            fixtureUrl("tonefile/mono16_44k.wav"));
  QTest::mouseClick(ui->melodyListenButton, Qt::LeftButton); // nothing selected
  QVERIFY(FakePlayer::played.isEmpty());
  a->selectExclusively();
  QTest::mouseClick(ui->melodyListenButton, Qt::LeftButton);
  QCOMPARE(FakePlayer::played, QList<QUrl>{a->url()});
  QCOMPARE(ui->melodyListenButton->text(), QStringLiteral("Stop"));
  QCOMPARE(ui->layerListenButton->text(), QStringLiteral("Stop"));
  QTest::mouseClick(ui->melodyListenButton, Qt::LeftButton);
  QCOMPARE(ui->melodyListenButton->text(), QStringLiteral("Listen"));

  // Without an audio output the preview says so; nothing else changes.
  FakePlayer::available = false;
  QTest::mouseClick(ui->melodyListenButton, Qt::LeftButton);
  QCOMPARE(FakePlayer::played.size(), 1);
  QCOMPARE(boxTexts(page.get()), QStringList{"Listen is not available:\nno audio output."});
  QCOMPARE(ui->melodyListenButton->text(), QStringLiteral("Listen"));
}

void TestUserTonePage::rootBuildsThePageAndRelays() {
  kiv::ped::gui::ParameterEditorRootWidget::setEditorFactory({});
  kiv::ped::gui::ParameterEditorRootWidget root;
  root.initializeEditors();
  auto *page = root.findChild<ToneEditorWidgetForPublish *>();
  QVERIFY(page);
  QVERIFY(page->sharedMemberWidget());
  QVERIFY(!page->sharedMemberWidget()->isVisible());
  QCOMPARE(page->form()->tabWidget->property("ID").toString(), QStringLiteral("ToneEdit0"));
  root.onAppInitializeFinished();
  QCOMPARE(page->pollTimerCount(), 1);
  QVERIFY(page->form()->freeSpaceLabel->text().endsWith(" Byte"));
  // A lost connection reaches the page.
  page->form()->freeSpaceLabel->clear();
  root.onFailMidiDeviceConnection();
  QTRY_VERIFY_WITH_TIMEOUT(page->form()->freeSpaceLabel->text().endsWith(" Byte"), WaitMs);
}


// ---------------------------------------------------------------- selection and Open

void TestUserTonePage::waveGroupsNeedOneSelectedWave_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("group");
  QTest::newRow("melody") << 0 << "melodyWaveGroup";
  QTest::newRow("drum") << 1 << "instGroupBox";
  QTest::newRow("tessel layer") << 2 << "layerWaveGroupBox";
}

void TestUserTonePage::waveGroupsNeedOneSelectedWave() {
  QFETCH(int, kind);
  QFETCH(QString, group);
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  WaveLayout *map = page->waveLayout();
  auto *panel = page->findChild<QWidget *>(group);
  QVERIFY(panel);
  // A panel left enabled by an earlier kind must not carry over.
  panel->setEnabled(true);
  chooseKind(*page, kind);
  QVERIFY(panel->isVisible());
  QVERIFY(!panel->isEnabled());

  const int top = kind == 0 ? 60 : 116; // drum and Tessel Layer maps are one row high
  WaveArea *a = map->addWave(WaveRange{10, kind == 1 ? 10 : 20, top, 127}, fixtureUrl("tonefile/mono16_44k.wav"));
  WaveArea *b = map->addWave(WaveRange{60, kind == 1 ? 60 : 70, top, 127}, fixtureUrl("tonefile/mono16_44k.aif"));
  QVERIFY(a && b);
  map->scene()->clearSelection();
  QVERIFY(!panel->isEnabled());
  const QPointF onA = a->sceneBoundingRect().center();
  const QPointF onB = b->sceneBoundingRect().center();
  const QPointF empty(40 * 4 + 2, onA.y()); // key 40: no wave there

  click(*map, onA);
  QCOMPARE(map->scene()->selectedItems().size(), 1);
  QVERIFY(panel->isEnabled());
  click(*map, empty);
  QVERIFY(map->scene()->selectedItems().isEmpty());
  QVERIFY(!panel->isEnabled());
  click(*map, onB);
  QVERIFY(panel->isEnabled());
  // Both selected (Ctrl adds the other): not one wave.
  sendMouse(*map, QEvent::MouseButtonPress, onA, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
  sendMouse(*map, QEvent::MouseButtonRelease, onA, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
  QCOMPARE(map->scene()->selectedItems().size(), 2);
  QVERIFY(!panel->isEnabled());
  // Deleting the selected waves empties the map: nothing is selected.
  map->setFocus();
  QTest::keyClick(map, Qt::Key_Delete);
  QTRY_VERIFY_WITH_TIMEOUT(map->waveAreas().isEmpty(), WaitMs);
  QVERIFY(!panel->isEnabled());

  // One wave selected, then New and the same kind again: disabled.
  WaveArea *c = map->addWave(WaveRange{30, kind == 1 ? 30 : 40, top, 127}, fixtureUrl("tonefile/mono16_44k.wav"));
  QVERIFY(c);
  click(*map, c->sceneBoundingRect().center());
  QVERIFY(panel->isEnabled());
  m_answers << QMessageBox::Yes;
  QTest::mouseClick(ui->createNewToneButton, Qt::LeftButton);
  QVERIFY(ui->toneTimbreSelectWidget->isVisible());
  chooseKind(*page, kind);
  QVERIFY(map->waveAreas().isEmpty());
  QVERIFY(!panel->isEnabled());
}

void TestUserTonePage::openBringsBackAConvertedTone_data() {
  QTest::addColumn<int>("kind");
  QTest::newRow("melody") << 0;
  QTest::newRow("drum") << 1;
  QTest::newRow("tessel layer") << 2;
}

void TestUserTonePage::openBringsBackAConvertedTone() {
  // A tone converted into the data folder, a New, and Open of that file
  // through the file chooser: the page comes back in the file's kind with
  // its name and its values, the edit state was saved first.
  QFETCH(int, kind);
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, kind);
  if (kind == 0)
    QTest::mouseClick(ui->monauralRadioButton, Qt::LeftButton);
  ui->toneFileNameLineEdit->setText(QStringLiteral("Opened"));
  dropFixture(*page, "tonefile/mono16_44k.wav", QPointF(200, kind == 0 ? 300 : 70));
  QCOMPARE(page->waveLayout()->waveAreas().size(), 1);
  // Values of the DSP panel (every kind) and the LFO panel (not drum).
  ui->dspAlgorithmComboBox->setCurrentIndex(19); // Delay
  ui->dspParameter1SpinBox->setValue(ui->dspParameter1SpinBox->value() - 5);
  const int delayTime = ui->dspParameter1SpinBox->value();
  if (kind != 1)
    ui->lfoPitchRateDial->setValue(kind == 0 ? -20 : 20);
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  closeBoxes(page.get());
  const QString file = m_data->filePath("data/Opened" + suffixOf(kind));
  QVERIFY2(QFile::exists(file), qPrintable(file));
  QVERIFY(waitArmed());

  // New: back to the kind selection with fresh values.
  m_answers << QMessageBox::Yes;
  QTest::mouseClick(ui->createNewToneButton, Qt::LeftButton);
  QVERIFY(ui->toneTimbreSelectWidget->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(!m_hs->expectingLoad(), WaitMs);
  chooseKind(*page, kind == 0 ? 2 : 0); // another kind is on show
  ui->toneFileNameLineEdit->setText(QStringLiteral("Before"));

  QStringList folders;
  ToneEditorWidgetForPublish::setOpenChooser([&](QWidget *parent, const QString &folder) {
    folders << folder;
    return parent == page.get() ? file : QString();
  });
  QTest::mouseClick(ui->loadToneFileButton, Qt::LeftButton);
  ToneEditorWidgetForPublish::setOpenChooser({});
  QCOMPARE(folders, QStringList{m_data->filePath("data")});
  QVERIFY(boxTexts(page.get()).isEmpty());
  QCOMPARE(page->waveLayout()->mode(), kind);
  QCOMPARE(page->delegate().timbreKind(), kind);
  QVERIFY(page->isTimbreEditorShown());
  QCOMPARE(ui->toneFileNameLineEdit->text(), QStringLiteral("Opened"));
  QVERIFY(!page->isConverted());
  QCOMPARE(page->delegate().connectionMode(), int(ToneEditDelegate::Offline));
  // The state shown before Open was saved first.
  const std::unique_ptr<QSettings> state = usertonetest::editStateFile();
  QCOMPARE(state->value("toneFileName").toString(), QStringLiteral("Before"));
  QCOMPARE(state->value("timbreType").toInt(), kind == 0 ? 2 : 0);

  // The file's values are on the panels and in the tone data.
  QCOMPARE(ui->dspAlgorithmComboBox->currentText(), QStringLiteral("Delay"));
  QCOMPARE(ui->dspParameter1SpinBox->value(), delayTime);
  int stored = -1;
  page->delegate().getParameterValue(stored, PS::TONE, 0, 78, false);
  QCOMPARE(stored, 19);
  if (kind != 1)
    QCOMPARE(ui->lfoPitchRateSpinBox->value(), kind == 0 ? -20 : 20);
  if (kind == 2)
    QCOMPARE(page->layerWaveList(0).size(), 1);
  // Nothing is selected after loading: the per-wave panel is off.
  for (const char *name : {"melodyWaveGroup", "instGroupBox", "layerWaveGroupBox"})
    QVERIFY2(!page->findChild<QWidget *>(name)->isEnabled(), name);
}

void TestUserTonePage::openCancelledOtherSuffixOrDamagedFile() {
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 2);
  ui->toneFileNameLineEdit->setText(QStringLiteral("Kept"));
  QString answer;
  ToneEditorWidgetForPublish::setOpenChooser([&](QWidget *, const QString &) { return answer; });

  // Cancelled, and a file of another kind of data: nothing changes.
  QDir().mkpath(m_data->filePath("data"));
  const QString other = m_data->filePath("data/notes.txt");
  QFile(other).open(QIODevice::WriteOnly);
  for (const QString &choice : {QString(), other}) {
    answer = choice;
    QTest::mouseClick(ui->loadToneFileButton, Qt::LeftButton);
    QVERIFY(boxTexts(page.get()).isEmpty());
    QCOMPARE(page->waveLayout()->mode(), 2);
    QCOMPARE(ui->toneFileNameLineEdit->text(), QStringLiteral("Kept"));
    QVERIFY(page->isTimbreEditorShown());
  }

  // A damaged melody file: "File Format Error" naming it, and the page is back in
  // the state saved just before.
  const QString damaged = m_data->filePath("data/Damaged.qtn");
  QFile f(damaged);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(300, '\x5a'));
  f.close();
  answer = damaged;
  QTest::mouseClick(ui->loadToneFileButton, Qt::LeftButton);
  ToneEditorWidgetForPublish::setOpenChooser({});
  QCOMPARE(boxTexts(page.get()), QStringList{"File Format Error\nDamaged.qtn"});
  closeBoxes(page.get());
  QCOMPARE(page->waveLayout()->mode(), 2);
  QCOMPARE(page->delegate().timbreKind(), 2);
  QVERIFY(page->isTimbreEditorShown());
  QCOMPARE(ui->tabWidget->count(), 3);
  QCOMPARE(page->pollTimerCount(), 1);
}

void TestUserTonePage::openToldOnceWhenTheEditStateCannotBeWritten() {
  // Open saves the edit state first.  When the settings folder takes no
  // file that is told once, naming the file and the system's reason, and
  // the tone opens all the same.
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 0);
  ui->toneFileNameLineEdit->setText(QStringLiteral("Opened"));
  dropFixture(*page, "tonefile/mono16_44k.wav", QPointF(200, 300));
  ui->melodyReverbSendSpinBox->setValue(99);
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  closeBoxes(page.get());
  const QString file = m_data->filePath("data/Opened.qtn");
  QVERIFY2(QFile::exists(file), qPrintable(file));
  QVERIFY(waitArmed());
  m_answers << QMessageBox::Yes;
  QTest::mouseClick(ui->createNewToneButton, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!m_hs->expectingLoad(), WaitMs);
  chooseKind(*page, 0);
  ui->melodyReverbSendSpinBox->setValue(77);
  QVERIFY(page->saveEditState());
  ui->melodyReverbSendSpinBox->setValue(55);

  const QString state = page->editState().fileName();
  QStringList shown;
  {
    vqtest::UnwritableFolder locked(QFileInfo(state).absolutePath());
    QVERIFY(locked.isActive());
    ToneEditorWidgetForPublish::setOpenChooser([&](QWidget *, const QString &) { return file; });
    QTest::mouseClick(ui->loadToneFileButton, Qt::LeftButton);
    ToneEditorWidgetForPublish::setOpenChooser({});
    shown = boxTexts(page.get());
  }
  QCOMPARE(shown, QStringList{"File Write Error\n" + QDir::toNativeSeparators(state) +
                              " could not be written: " +
                              QString::fromLocal8Bit(std::strerror(EACCES))});
  for (QMessageBox *box : page->findChildren<QMessageBox *>())
    if (box->isVisible())
      vqtest::shoot(*box, QStringLiteral("usertone_editstate_write_failed"));
  QCOMPARE(ui->toneFileNameLineEdit->text(), QStringLiteral("Opened"));
  QCOMPARE(ui->melodyReverbSendSpinBox->value(), 99);
  QCOMPARE(page->waveLayout()->waveAreas().size(), 1);
  closeBoxes(page.get());
  QVERIFY(boxTexts(page.get()).isEmpty());
}

// ---------------------------------------------------------------- waits that do not end

void TestUserTonePage::readAfterACancelledWaitOnASilentKeyboard() {
  // Relocate cancels the load wait and Convert at once queues a new one,
  // before the cancelled wait's answer has come back to the page.  That
  // late answer must not end the new wait or cut it off from its cancel:
  // otherwise the new wait holds the queue for ever and the next keyboard
  // read of the page never returns.
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 1);
  dropFixture(*page, "tonefile/mono16_44k.wav", QPointF(150, 70));
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  closeBoxes(page.get());
  QVERIFY(waitArmed());

  EmulatedKeyboard::Faults silent;
  silent.silent = true;
  m_kbd->setFaults(silent);
  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  QVERIFY(page->isConverted());
  QVERIFY(page->delegate().isWaiting());
  QTest::qWait(100); // the cancelled wait's answer arrives now
  closeBoxes(page.get());
  QVERIFY(page->delegate().isWaiting());

  // Relocate again: this cancel reaches the wait now running.
  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
  QVERIFY(!page->delegate().isWaiting());
  auto *comm = KeyboardCommunicatorTed::instance();
  QTRY_VERIFY_WITH_TIMEOUT(!qobject_cast<kiv::lorb::comm::WaitLoadCompletedCommand *>(
                               comm->communicationThread()->currentCommand().data()),
                           WaitMs);
  // A read of the silent keyboard ends by its reply time-out.
  QVERIFY(waitIdle());
  QElapsedTimer timer;
  timer.start();
  page->onTimeout();
  QTRY_COMPARE_WITH_TIMEOUT(ui->freeSpaceLabel->text(), QStringLiteral("- Byte"), 3000);
  QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
  QVERIFY(boxTexts(page.get()).isEmpty()); // no answer is not a stuck queue
  m_kbd->setFaults(EmulatedKeyboard::Faults());
}

void TestUserTonePage::readBehindAWaitThatNeverEndsGivesUp() {
  // Whatever keeps the queue busy for ever, a keyboard read of the page
  // waits a bounded time for its turn, then gives up and says so.
  kiv::lorb::comm::CommTiming::setSyncStartTimeoutMs(300);
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 0);
  EmulatedKeyboard::Faults silent;
  silent.silent = true;
  m_kbd->setFaults(silent);
  auto *comm = KeyboardCommunicatorTed::instance();
  comm->enqueueWaitLoadCompleted(); // never answered, never cancelled (yet)
  QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<kiv::lorb::comm::WaitLoadCompletedCommand *>(
                               comm->communicationThread()->currentCommand().data()),
                           WaitMs);
  const int gaveUp = comm->synchronousWaitsGivenUp();
  QElapsedTimer timer;
  timer.start();
  page->cacheKeyboardMemory();
  QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
  QCOMPARE(comm->synchronousWaitsGivenUp(), gaveUp + 1);
  QCOMPARE(page->keyboardMemory(), 0);
  const QString text = "The keyboard did not answer in time.\nReading from the keyboard was given up.";
  QCOMPARE(boxTexts(page.get()), QStringList{text});
  page->cacheKeyboardMemory(); // gives up again: still one box
  QCOMPARE(boxTexts(page.get()), QStringList{text});
  closeBoxes(page.get());

  // Once the wait is cancelled the given-up read never reaches the
  // keyboard, and reads work again.
  comm->cancelWaitLoadCompleted();
  m_kbd->setFaults(EmulatedKeyboard::Faults());
  QTRY_VERIFY_WITH_TIMEOUT(!comm->communicationThread()->currentCommand(), WaitMs);
  m_kbd->clearReceivedMessages();
  barrier();
  QCOMPARE(readRequestsReceived(*m_kbd), 1);
  QVERIFY(waitIdle());
  page->onTimeout();
  QTRY_COMPARE_WITH_TIMEOUT(ui->freeSpaceLabel->text(), QStringLiteral("268435456 Byte"), WaitMs);
  kiv::lorb::comm::CommTiming::setSyncStartTimeoutMs(
      kiv::lorb::comm::CommTiming::DefaultSyncStartTimeoutMs);
}

// ---------------------------------------------------------------- keyboard and files

void TestUserTonePage::loadWaitOutlivesACancelFromOutside() {
  // The main window's removal check cancels the keyboard's load wait and
  // then finds that the keyboard still answers (another device of its kind
  // went away).  The page stays converted, so the wait is armed again and
  // the keyboard's load still makes the tone live.
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 1);
  ui->toneFileNameLineEdit->setText(QStringLiteral("Kept"));
  dropFixture(*page, "tonefile/mono16_44k.wav", QPointF(150, 70));
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  closeBoxes(page.get());
  QVERIFY(waitArmed());

  auto *comm = kiv::lorb::comm::KeyboardCommunicator::instance();
  comm->cancelWaitLoadCompleted();
  QVERIFY(!comm->readModelNameSync().trimmed().isEmpty());
  QVERIFY(page->isConverted());
  QVERIFY(waitArmed());
  QVERIFY(page->delegate().isWaiting());
  const QString file = m_data->filePath("data/Kept.qdr");
  QCOMPARE(kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, file).result, 0);
  QTRY_VERIFY_WITH_TIMEOUT(ui->outputEditedToneFileButton->isEnabled(), WaitMs);
  QVERIFY(page->delegate().isLiveEditing());
  QVERIFY(boxTexts(page.get()).isEmpty());

  // The page's own cancel (Relocate) is not undone.
  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
  QTest::qWait(50);
  QVERIFY(!page->delegate().isWaiting());
  QVERIFY(!page->isConverted());
}

namespace {
const QFileDevice::Permissions writeBits =
    QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup |
    QFileDevice::WriteOther;

QByteArray contentsOf(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

void TestUserTonePage::readOnlyToneFileIsKept_data() {
  QTest::addColumn<bool>("save");
  QTest::addColumn<bool>("full"); // a full disk instead of a read-only file
  QTest::newRow("convert onto another read-only file") << false << false;
  QTest::newRow("save onto the page's own file made read-only") << true << false;
  QTest::newRow("convert onto a full disk") << false << true;
  QTest::newRow("save onto a full disk") << true << true;
}

void TestUserTonePage::readOnlyToneFileIsKept() {
  // A tone file that cannot be written is the writer's "cannot be opened":
  // result 1, told with the writer's reason alone (its folder is there),
  // the file and its read-only state kept.  A
  // full disk is a failed write (result 2).  Either box names the file and
  // the system's reason, and no later box hides it.
  QFETCH(bool, save);
  QFETCH(bool, full);
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 1);
  ui->toneFileNameLineEdit->setText(QStringLiteral("Locked"));
  dropFixture(*page, "tonefile/mono16_44k.wav", QPointF(150, 70));
  const QString file = m_data->filePath("data/Locked.qdr");
  const QString failure =
      full ? "File Write Error\n" + QDir::toNativeSeparators(file) + " could not be written: " +
                 QString::fromLocal8Bit(strerror(EFBIG))
           : "File Write Error\n" + QDir::toNativeSeparators(file) +
                 " could not be written: the file is read-only";
  if (!save) {
    QVERIFY(QDir().mkpath(m_data->filePath("data")));
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the user's own tone");
    old.close();
  } else {
    QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
    closeBoxes(page.get());
    QVERIFY(waitArmed());
    QCOMPARE(kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, file).result, 0);
    QTRY_VERIFY_WITH_TIMEOUT(ui->outputEditedToneFileButton->isEnabled(), WaitMs);
  }
  if (!full)
    QVERIFY(QFile::setPermissions(file, QFile::permissions(file) & ~writeBits));
  const QByteArray before = contentsOf(file);
  const QFileDevice::Permissions permissions = QFile::permissions(file);

  m_answers << QMessageBox::Yes; // replace it, if asked
  {
    // No file may grow past 200 bytes: the tone's waves are larger.
    std::unique_ptr<vqtest::FileSizeLimit> limit;
    if (full)
      limit = std::make_unique<vqtest::FileSizeLimit>(200);
    QTest::mouseClick(save ? ui->outputEditedToneFileButton : ui->outputEditTargetToneFileButton,
                      Qt::LeftButton);
  }
  // The error alone: the box that follows it waits until it is closed.
  QCOMPARE(boxTexts(page.get()), QStringList{failure});
  if (save) {
    QVERIFY(m_questions.isEmpty()); // its own file: no question
  } else {
    QCOMPARE(m_questions.size(), 1);
    QVERIFY(!page->isConverted());
  }
  for (QMessageBox *box : page->findChildren<QMessageBox *>())
    if (box->isVisible() && box->text() == failure)
      vqtest::shoot(*box, QStringLiteral("usertone_%1_%2")
                              .arg(full ? "full" : "readonly", save ? "save" : "convert"));
  QCOMPARE(contentsOf(file), before);
  QCOMPARE(QFile::permissions(file), permissions);
  QCOMPARE(QDir(m_data->filePath("data")).entryList(QDir::Files | QDir::Hidden),
           QStringList{"Locked.qdr"}); // no part file left behind
  closeBoxes(page.get());
  if (save) {
    // Save goes on: the keyboard's tone was written.
    QCOMPARE(boxTexts(page.get()), QStringList{"The current tone data in QPN has been overwritten."});
    closeBoxes(page.get());
  }
  QVERIFY(boxTexts(page.get()).isEmpty());
  QFile::setPermissions(file, permissions | QFileDevice::WriteOwner);
  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
}

void TestUserTonePage::folderWriteFailureSaysTheRealReason_data() {
  QTest::addColumn<bool>("save");
  QTest::addColumn<bool>("missing"); // the data folder cannot even be made
  QTest::newRow("convert into a folder that cannot be written") << false << false;
  QTest::newRow("save into a folder that cannot be written") << true << false;
  QTest::newRow("convert into a folder that cannot be made") << false << true;
  QTest::newRow("save into a folder that cannot be made") << true << true;
}

void TestUserTonePage::folderWriteFailureSaysTheRealReason() {
  // A data folder that exists but takes no new file is told with the
  // writer's reason alone; only a folder that is really not there is said
  // not to exist.  Nothing is left behind either way.
  QFETCH(bool, save);
  QFETCH(bool, missing);
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 1);
  ui->toneFileNameLineEdit->setText(QStringLiteral("Locked"));
  dropFixture(*page, "tonefile/mono16_44k.wav", QPointF(150, 70));
  QString folder = m_data->filePath("data");
  if (save) {
    QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
    closeBoxes(page.get());
    QVERIFY(waitArmed());
    QCOMPARE(kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, folder + "/Locked.qdr").result, 0);
    QTRY_VERIFY_WITH_TIMEOUT(ui->outputEditedToneFileButton->isEnabled(), WaitMs);
  } else {
    QVERIFY(QDir().mkpath(folder));
  }
  // The folder that cannot be written: the data folder itself, or the one
  // that should hold a data folder not yet made.
  QString locked = folder;
  if (missing) {
    locked = m_data->filePath("locked");
    QVERIFY(QDir().mkpath(locked));
    folder = locked + "/data";
    kiv::lorb::etc::Settings::instance()->dataDirectory = folder;
  }
  const QString file = QDir::toNativeSeparators(folder + "/Locked.qdr");
  const QStringList before = QDir(locked).entryList(QDir::Files | QDir::Hidden | QDir::Dirs |
                                                    QDir::NoDotAndDotDot);
  QStringList shown;
  {
    vqtest::UnwritableFolder unwritable(locked);
    QVERIFY(unwritable.isActive());
    QTest::mouseClick(save ? ui->outputEditedToneFileButton : ui->outputEditTargetToneFileButton,
                      Qt::LeftButton);
    shown = boxTexts(page.get());
  }
  for (QMessageBox *box : page->findChildren<QMessageBox *>())
    if (box->isVisible())
      vqtest::shoot(*box, QStringLiteral("usertone_folder_%1_%2")
                              .arg(missing ? "missing" : "unwritable", save ? "save" : "convert"));
  QCOMPARE(shown.size(), 1);
  const QString lead = missing ? "File Write Error:\nData File Folder Path does not exist.\n"
                               : "File Write Error\n";
  QVERIFY2(shown.first().startsWith(lead + file + " could not be written: "),
           qPrintable(shown.first()));
  if (!missing)
    QVERIFY2(!shown.first().contains("does not exist"), qPrintable(shown.first()));
  QCOMPARE(QDir(locked).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
           before);
  QCOMPARE(page->isConverted(), save);
  closeBoxes(page.get());
  if (save) {
    QCOMPARE(boxTexts(page.get()), QStringList{"The current tone data in QPN has been overwritten."});
    closeBoxes(page.get());
    QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
  }
}

void TestUserTonePage::convertAsksBeforeReplacingAnotherFile_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("existing"); // empty: none
  QTest::addColumn<bool>("replace");     // the answer, when asked
  QTest::addColumn<QString>("written");  // the file Convert writes
  QTest::newRow("same name, kept") << "Kick" << "Kick.qdr" << false << "Kick.qdr";
  QTest::newRow("same name, replaced") << "Kick" << "Kick.qdr" << true << "Kick.qdr";
  // The writer puts its suffix in place of everything from the first ".".
  QTest::newRow("dotted name, kept") << "Kick.v2" << "Kick.qdr" << false << "Kick.qdr";
  QTest::newRow("dotted name, replaced") << "Piano.old" << "Piano.qdr" << true << "Piano.qdr";
  QTest::newRow("dotted name, new file") << "Snare.v3" << "" << false << "Snare.qdr";
  QTest::newRow("the name's own file") << "Kick.v2" << "Kick.v2" << false << "Kick.qdr";
}

void TestUserTonePage::convertAsksBeforeReplacingAnotherFile() {
  QFETCH(QString, typed);
  QFETCH(QString, existing);
  QFETCH(bool, replace);
  QFETCH(QString, written);
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 1);
  ui->toneFileNameLineEdit->setText(typed);
  dropFixture(*page, "tonefile/mono16_44k.wav", QPointF(150, 70));
  const QDir data(m_data->filePath("data"));
  QVERIFY(QDir().mkpath(data.path()));
  const QByteArray old = "another tone";
  if (!existing.isEmpty()) {
    QFile f(data.filePath(existing));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(old);
  }
  const bool asked = QFile::exists(data.filePath(written));

  m_answers << (replace ? QMessageBox::Yes : QMessageBox::No);
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  if (asked) {
    QCOMPARE(m_questions,
             QStringList{written + " already exists.\nDo you want to replace it?"});
    // The question as the message service's presenter shows it.
    kiv::lorb::gui::MessageBoxSpec spec;
    spec.icon = QMessageBox::Question;
    spec.text = m_questions.first();
    spec.buttons = {QMessageBox::Yes, QMessageBox::No};
    spec.defaultButton = QMessageBox::No;
    const auto box = kiv::lorb::gui::QtMessagePresenter::createBox(spec);
    box->show();
    vqtest::shoot(*box, QStringLiteral("usertone_replace_question_%1").arg(QTest::currentDataTag())
                            .replace(' ', '_').remove(','));
  } else
    QVERIFY(m_questions.isEmpty());
  const bool wrote = !asked || replace;
  QCOMPARE(contentsOf(data.filePath(written)) == old, !wrote);
  QCOMPARE(page->isConverted(), wrote);
  if (!wrote) {
    QVERIFY(boxTexts(page.get()).isEmpty());
    QVERIFY(ui->outputEditTargetToneFileButton->isEnabled());
    return;
  }
  if (existing == "Kick.v2")
    QCOMPARE(contentsOf(data.filePath(existing)), old); // a file of its own name is untouched
  closeBoxes(page.get());

  // The page's own file is replaced without a word.
  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
  m_questions.clear();
  QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
  QVERIFY(m_questions.isEmpty());
  QVERIFY(page->isConverted());
  closeBoxes(page.get());
  QVERIFY(waitArmed());
  QCOMPARE(kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, data.filePath(written)).result, 0);
  QTRY_VERIFY_WITH_TIMEOUT(ui->outputEditedToneFileButton->isEnabled(), WaitMs);

  // Save with a name typed since, that names another tone's file: asked,
  // and No changes, writes and sends nothing.
  QFile other(data.filePath("Other.qdr"));
  QVERIFY(other.open(QIODevice::WriteOnly));
  other.write(old);
  other.close();
  ui->toneFileNameLineEdit->setText(QStringLiteral("Other"));
  barrier();
  const int reloads = m_hs->reloadRequests().size();
  m_answers << QMessageBox::No;
  QTest::mouseClick(ui->outputEditedToneFileButton, Qt::LeftButton);
  QCOMPARE(m_questions, QStringList{"Other.qdr already exists.\nDo you want to replace it?"});
  QCOMPARE(contentsOf(other.fileName()), old);
  QVERIFY(boxTexts(page.get()).isEmpty());
  barrier();
  QCOMPARE(m_hs->reloadRequests().size(), reloads);
  QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
}

void TestUserTonePage::pollReadsOnlyShownIdleAndNeverWaits() {
  kiv::lorb::comm::CommTiming::setSyncStartTimeoutMs(300);
  auto page = makePage();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 0);
  auto *comm = KeyboardCommunicatorTed::instance();
  QVERIFY(waitIdle());
  ui->freeSpaceLabel->setText(QStringLiteral("unread"));

  // Another page of the window is shown: the poll reads nothing.
  page->hide();
  m_kbd->clearReceivedMessages();
  page->onTimeout();
  barrier();
  QCOMPARE(readRequestsReceived(*m_kbd), 1); // the barrier's own
  QCOMPARE(ui->freeSpaceLabel->text(), QStringLiteral("unread"));
  page->show();

  // The keyboard is held by a command that does not end soon (a transfer
  // whose replace question waits): the poll is skipped at once, queues
  // nothing and says nothing.
  comm->enqueueWaitLoadCompleted();
  QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<kiv::lorb::comm::WaitLoadCompletedCommand *>(
                               comm->communicationThread()->currentCommand().data()),
                           WaitMs);
  const int gaveUp = comm->synchronousWaitsGivenUp();
  page->onTimeout();
  QCOMPARE(comm->queue().totalCount(), 0);
  QCOMPARE(comm->synchronousWaitsGivenUp(), gaveUp);
  QTest::qWait(50);
  QVERIFY(boxTexts(page.get()).isEmpty());
  QCOMPARE(ui->freeSpaceLabel->text(), QStringLiteral("unread"));
  comm->cancelWaitLoadCompleted();
  QVERIFY(waitIdle());

  // Shown and idle, the keyboard silent: the poll asks and returns before
  // any answer; the failed reading shows "- Byte" and reports nothing.
  EmulatedKeyboard::Faults silent;
  silent.silent = true;
  m_kbd->setFaults(silent);
  page->onTimeout();
  QCOMPARE(ui->freeSpaceLabel->text(), QStringLiteral("unread"));
  QVERIFY(page->delegate().isReadingFreeWaveMemory());
  // A reading under way answers for a second request.
  QVERIFY(!page->delegate().readFreeWaveMemory([](const ToneEditDelegate::SystemAnswer &) {
    QFAIL("a second reading ran");
  }));
  QTRY_COMPARE_WITH_TIMEOUT(ui->freeSpaceLabel->text(), QStringLiteral("- Byte"), WaitMs);
  QVERIFY(!page->delegate().isReadingFreeWaveMemory());
  QVERIFY(boxTexts(page.get()).isEmpty());
  QCOMPARE(comm->synchronousWaitsGivenUp(), gaveUp);
  m_kbd->setFaults(EmulatedKeyboard::Faults());
  QVERIFY(waitIdle());
  page->onTimeout();
  QTRY_COMPARE_WITH_TIMEOUT(ui->freeSpaceLabel->text(), QStringLiteral("268435456 Byte"), WaitMs);
  kiv::lorb::comm::CommTiming::setSyncStartTimeoutMs(
      kiv::lorb::comm::CommTiming::DefaultSyncStartTimeoutMs);
}

// ---------------------------------------------------------------- wheel

void TestUserTonePage::wheelScrollsThePageUntilThePointerEnters_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("item"); // the TONE item it writes
  QTest::newRow("dial") << "melodyReverbSendDial" << 50;
  QTest::newRow("spin box") << "melodyReverbSendSpinBox" << 50;
  QTest::newRow("combo box") << "dspAlgorithmComboBox" << 78;
}

void TestUserTonePage::wheelScrollsThePageUntilThePointerEnters() {
  QFETCH(QString, control);
  QFETCH(int, item);
  auto page = makePage();
  page->resize(900, 420);
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  chooseKind(*page, 0);
  auto *w = page->findChild<QWidget *>(control);
  QVERIFY(w);
  QWidget *tab = w;
  while (tab && ui->tabWidget->indexOf(tab) < 0)
    tab = tab->parentWidget();
  QVERIFY(tab);
  ui->tabWidget->setCurrentWidget(tab);
  QScrollArea *area = nullptr;
  for (QWidget *up = w->parentWidget(); up && !area; up = up->parentWidget())
    area = qobject_cast<QScrollArea *>(up);
  QVERIFY(area);
  QCoreApplication::processEvents();
  QScrollBar *bar = area->verticalScrollBar();
  QVERIFY(bar->maximum() > 0);
  bar->setValue(0);

  const auto shown = [w] {
    if (auto *combo = qobject_cast<QComboBox *>(w))
      return combo->currentIndex();
    return w->property("value").toInt();
  };
  const auto stored = [&page, item] {
    int value = -1;
    page->delegate().getParameterValue(value, PS::TONE, 0, quint16(item), false);
    return value;
  };
  // One notch down over the control's middle.
  const auto wheel = [w] {
    const QPoint at = w->rect().center();
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
  };
  const int value = shown();
  const int data = stored();
  vqtest::shoot(*page, QStringLiteral("usertone_wheel_%1_before").arg(control));
  wheel();
  QCOMPARE(shown(), value);
  QCOMPARE(stored(), data);
  QVERIFY(bar->value() > 0); // the page scrolled instead
  vqtest::shoot(*page, QStringLiteral("usertone_wheel_%1_after").arg(control));

  // Once the pointer is over the control, the wheel turns it.
  const int scrolled = bar->value();
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(w, &enter);
  wheel();
  QVERIFY(shown() != value);
  QVERIFY(stored() != data);
  QCOMPARE(bar->value(), scrolled);
}

VQ_TEST_MAIN(TestUserTonePage)
#include "tst_usertonepage.moc"

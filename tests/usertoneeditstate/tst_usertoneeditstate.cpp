// The user tone page's edit state "last_edit_status": for every timbre kind
// a state built as a user builds it (kind, dropped WAV/AIFF samples, panel
// values, layers) is saved, read back by a fresh page at its start and
// saved again, and both files must hold the same keys with the same values;
// the keys are checked against the list the file format names.  Also: other
// versions are not read, missing samples (kept, marked) and gaps in the numbering, values
// edited by hand, and a file that cannot be written.

#include "tests/support/testmain.h"

#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/etc/settings.h"
#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/ps.h"
#include "platform/virtualmidibackend.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/gui/usertone/tonedsppanel.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "ted/gui/usertone/tonepaneltables.h"
#include "ted/gui/usertone/toneparameterconversions.h"
#include "ted/gui/usertone/usertoneeditstate.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/usertonepanels/panelrowtestutil.h"
#include "tests/wavemap/wavemaptestutil.h"
#include "ui_toneeditorwidgetforpublish.h"
#include "tests/usertone/usertonetestutil.h"
#include "tests/support/settingsfile.h"
#include "tests/support/unwritablefolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

using usertonetest::boxTexts;
using usertonetest::chooseKind;
using usertonetest::closeBoxes;
using usertonetest::makePage;
using kiv::emu::EmulatedKeyboard;
using kiv::ted::comm::KeyboardCommunicatorTed;
using kiv::ted::data::ToneEditDelegate;
using kiv::ted::gui::ToneEditorWidgetForPublish;
namespace PS = kiv::lorb::sysex::PS;
namespace conv = kiv::ted::gui::toneconv;
using namespace wavemaptest;

namespace {

using KeyMap = QMap<QString, QVariant>;

// ------------------------------------------------ the keys the format names

const QStringList melodyToneKeys = {
    "melodyReverbSend", "melodyChorusSend", "melodyDelaySend", "melodyPanPosition",
    "melodyDynamicPanning", "melodyPortamentoMode", "melodyPortamentoTime",
    "melodyPitchBendMode", "melodyOctaveShift", "melodyStretchTune",
    "melodyPitchEnvInitialLevel", "melodyPitchEnvAttackTime", "melodyPitchEnvReleaseLevel",
    "melodyPitchEnvReleaseTime", "melodyCutoff", "melodyResonance", "melodyFilterVelocitySence",
    "melodyFilterEnvDepth", "melodyFilterEnvInitialLevel", "melodyFilterEnvAttackLevel",
    "melodyFilterEnvAttackTime", "melodyFilterEnvDecayLevel", "melodyFilterEnvDecayTime",
    "melodyFilterEnvReleaseLevel", "melodyFilterEnvReleaseTime", "melodyAmpVolume",
    "melodyAmpVelocitySence", "melodyAmpEnvInitialLevel", "melodyAmpEnvAttackLevel",
    "melodyAmpEnvAttackTime", "melodyAmpEnvDecayLevel", "melodyAmpEnvDecayTime",
    "melodyAmpEnvReleaseTime"};
const QStringList lfoKeys = {
    "lfoPitchForm",     "lfoPitchRate",     "lfoPitchDepth",   "lfoPitchDelay",
    "lfoPitchRise",     "lfoPitchModDepth", "lfoFilterAmpForm", "lfoFilterAmpRate",
    "lfoFilterDepth",   "lfoFilterDelay",   "lfoFilterRise",   "lfoFilterModDepth",
    "lfoAmpDepth",      "lfoAmpDelay",      "lfoAmpRise",      "lfoAmpModDepth"};
const QStringList drumCommonKeys = {"drumReverbSend", "drumChorusSend", "drumDelaySend",
                                    "drumPanPosition", "drumDynamicPanning"};
const QStringList instNames = {
    "NoteOffMode", "AssignGroup", "DSP", "ReverbSend", "ChorusSend", "DelaySend", "CoarseTune",
    "FineTune", "PitchEnvInitialLevel", "PitchEnvAttackTime", "Cutoff", "Resonance",
    "FilterEnvDepth", "FilterEnvInitialLevel", "FilterEnvAttackLevel", "FilterEnvAttackTime",
    "FilterEnvDecayLevel", "FilterEnvDecayTime", "AmpVolume", "AmpPan", "AmpEnvInitialLevel",
    "AmpEnvAttackLevel", "AmpEnvAttackTime", "AmpEnvDecayLevel", "AmpEnvDecayTime"};
const QStringList tesselCommonKeys = {
    "tesselMode", "tesselVolume", "tesselKeyOffVelocityMode", "tesselLegato",
    "tesselPitchBendMode", "tesselReverbSend", "tesselChorusSend", "tesselDelaySend",
    "tesselDetune", "tesselPitchLockLayer12", "tesselPitchLockLayer34", "tesselPitchLockLayer56",
    "tesselStretchTune", "tesselPortamentoMode", "tesselPortamentoTime", "tesselChromatic",
    "tesselPanPosition", "tesselDynamicPanning"};
const QStringList layerSuffixes = {
    "On", "KeyRangeLowName", "KeyRangeLowOctave", "KeyRangeHighName", "KeyRangeHighOctave",
    "VelocityRangeLow", "VelocityRangeHigh", "StartTrigger", "DSP", "ReverbSend", "ChorusSend",
    "DelaySend", "OctaveShift", "CoarseTune", "FineTune", "PitchKeyFollow",
    "PitchKeyFollowBaseName", "PitchKeyFollowBaseOctave", "PitchSplitShift",
    "PitchLFOLayerDepth", "PitchEnvInitialLevel", "PitchEnvAttackLevel", "PitchEnvAttackTime",
    "PitchEnvDecayLevel", "PitchEnvDecayTime", "PitchEnvReleaseLevel", "PitchEnvReleaseTime",
    "FilterType", "Cutoff", "Resonance", "FilterVelocitySence", "FilterEnvDepth",
    "FilterDecayTimeKeyFollow", "FilterLowKeyFollow", "FilterLowKeyFollowBaseName",
    "FilterLowKeyFollowBaseOctave", "FilterHighKeyFollow", "FilterHighKeyFollowBaseName",
    "FilterHighKeyFollowBaseOctave", "FilterLFOLayerDepth", "FilterEnvInitialLevel",
    "FilterEnvAttackLevel", "FilterEnvAttackTime", "FilterEnvDecay1Level",
    "FilterEnvDecay1Time", "FilterEnvDecay2Level", "FilterEnvDecay2Time",
    "FilterEnvDecay3Level", "FilterEnvDecay3Time", "FilterEnvRelease1Level",
    "FilterEnvRelease1Time", "FilterEnvRelease2Level", "FilterEnvRelease2Time", "AmpVolume",
    "AmpPan", "AmpVelocitySence", "AmpDecayTimeKeyFollow", "AmpLowKeyFollow",
    "AmpLowKeyFollowBaseName", "AmpLowKeyFollowBaseOctave", "AmpHighKeyFollow",
    "AmpHighKeyFollowBaseName", "AmpHighKeyFollowBaseOctave", "AmpLFOLayerDepth",
    "AmpEnvInitialLevel", "AmpEnvAttackLevel", "AmpEnvAttackTime", "AmpEnvDecay1Level",
    "AmpEnvDecay1Time", "AmpEnvDecay2Level", "AmpEnvDecay2Time", "AmpEnvDecay3Level",
    "AmpEnvDecay3Time", "AmpEnvRelease1Level", "AmpEnvRelease1Time", "AmpEnvRelease2Time"};
const QStringList melodyWaveSuffixes = {"DataPath", "KeyLow", "KeyHigh", "VelocityLow",
                                        "VelocityHigh", "Volume", "OriginalKeyName",
                                        "OriginalKeyOctave", "Cent"};
const QStringList layerWaveSuffixes = {"DataPath", "KeyLow", "KeyHigh", "Volume",
                                       "OriginalKeyName", "OriginalKeyOctave", "Cent",
                                       "ImportChannel"};

QString stateFileName() { return usertonetest::editStateFile()->fileName(); }

KeyMap readState() {
  const std::unique_ptr<QSettings> s = usertonetest::editStateFile();
  KeyMap out;
  for (const QString &k : s->allKeys())
    out.insert(k, s->value(k));
  return out;
}

void writeState(const KeyMap &keys) {
  const std::unique_ptr<QSettings> s = usertonetest::editStateFile();
  s->clear();
  for (auto it = keys.begin(); it != keys.end(); ++it)
    s->setValue(it.key(), it.value());
  s->sync();
}

// A whole wave record of a kind under its prefix ("wave<N>" or
// "layer<L>wave<N>"): the sample, its range (a drum wave: its key alone;
// a Tessel Layer wave: its keys) and a new wave's values with the volume.
void insertWave(KeyMap &keys, int kind, const QString &prefix, const QUrl &url,
                const QList<int> &range, int volume = 128) {
  keys.insert(prefix + "DataPath", url);
  if (kind == 1) {
    keys.insert(prefix + "Key", range.at(0));
    return;
  }
  keys.insert(prefix + "KeyLow", range.at(0));
  keys.insert(prefix + "KeyHigh", range.at(1));
  if (kind == 0) {
    keys.insert(prefix + "VelocityLow", range.at(2));
    keys.insert(prefix + "VelocityHigh", range.at(3));
  }
  keys.insert(prefix + "Volume", volume);
  keys.insert(prefix + "OriginalKeyName", 0);
  keys.insert(prefix + "OriginalKeyOctave", 5);
  keys.insert(prefix + "Cent", 0);
  if (kind == 2)
    keys.insert(prefix + "ImportChannel", 0);
}

// The DSP keys of an algorithm: one per 7-bit parameter.
QStringList dspKeysOf(int algorithm) {
  QStringList keys{"dspAlgorithm"};
  const auto &params = kiv::ted::gui::editstate::dspAlgorithms().at(algorithm).parameters7;
  for (int i = 0; i < params.size(); ++i)
    keys << QStringLiteral("dspParameter%1%2")
                .arg(params.at(i).type->hasValueNames() ? "ComboBox" : "SpinBox")
                .arg(i + 1);
  return keys;
}

// The first algorithm with both kinds of parameter.
int mixedAlgorithm() {
  const auto &list = kiv::ted::gui::editstate::dspAlgorithms();
  for (int a = 0; a < list.size(); ++a) {
    bool named = false, numeric = false;
    for (const auto &p : list.at(a).parameters7)
      (p.type->hasValueNames() ? named : numeric) = true;
    if (named && numeric)
      return a;
  }
  return 1;
}

QSpinBox *spin(QWidget *page, const QString &name) {
  auto *w = page->findChild<QSpinBox *>(name);
  if (!w)
    qWarning("no spin box %s", qPrintable(name));
  return w;
}
QComboBox *combo(QWidget *page, const QString &name) {
  auto *w = page->findChild<QComboBox *>(name);
  if (!w)
    qWarning("no combo box %s", qPrintable(name));
  return w;
}

// The shown value of the control a key belongs to.
int controlOf(QWidget *page, const QString &key) {
  if (auto *s = page->findChild<QSpinBox *>(key + "SpinBox"))
    return s->value();
  if (auto *c = page->findChild<QComboBox *>(key + "ComboBox"))
    return c->currentIndex();
  return INT_MIN;
}

using kiv::ted::gui::PanelRow;

// The tables of the panels a kind shows, each with the layer or drum key
// its controls show (the inst panel shows key 0 while no wave is selected).
struct ShownTable {
  const std::vector<PanelRow> *rows;
  bool layer;
};

std::vector<ShownTable> shownTables(int kind) {
  namespace g = kiv::ted::gui;
  if (kind == 1)
    return {{&g::drumCommonRows(), false}, {&g::instPanelRows(), false}};
  if (kind == 2)
    return {{&g::tesselCommonRows(), false}, {&g::lfoTesselRows(), false},
            {&g::tesselLayerRows(), true}, {&g::tesselEnvelopeRows(), true}};
  return {{&g::melodyPanelRows(), false}, {&g::lfoMelodyRows(), false}};
}

// The stored values of a row's item: every stage a scalar row writes; the
// first stage of a row of a layer or a drum key.
QList<int> storedOf(ToneEditDelegate &d, const PanelRow &row, int index) {
  const auto category = ToneEditDelegate::Category(row.category);
  QList<int> out;
  const auto get = [&](const ToneEditDelegate::BlockNumber &blocks) {
    int v = INT_MIN;
    d.getParameter(v, category, 0, row.item, blocks, false);
    out << v;
  };
  if (row.element >= 0) {
    int v = INT_MIN;
    d.getParameterValueAt(v, category, 0, row.item, quint8(row.element), false);
    out << v;
  } else if (row.isIndexed()) {
    ToneEditDelegate::BlockNumber blocks{quint16(index)};
    if (!row.stages.empty())
      blocks.append(row.stages.front());
    get(blocks);
  } else if (row.stages.empty()) {
    int v = INT_MIN;
    d.getParameterValue(v, category, 0, row.item, false);
    out << v;
  } else {
    for (quint16 stage : row.stages)
      get({stage});
  }
  return out;
}

// Every bound control of the kind's panels and of the DSP panel against the
// tone data: the stored value must be what the control's own slot writes
// for the value it shows (so Convert writes, and the keyboard plays, what
// the page shows).  The differences, one line each.
QStringList shownAgainstStored(ToneEditorWidgetForPublish &page, int kind) {
  ToneEditDelegate &d = page.delegate();
  QStringList out;
  for (const ShownTable &table : shownTables(kind))
    for (const PanelRow &row : *table.rows) {
      const int shown = paneltest::controlValue(&page, row);
      for (int stored : storedOf(d, row, table.layer ? page.shownLayer() : 0)) {
        const int written = conv::toDataOver(row.kind, row.offset, shown, stored);
        if (written != stored)
          out << QStringLiteral("%1 shows %2 (writes %3), stored %4")
                     .arg(row.control)
                     .arg(shown)
                     .arg(written)
                     .arg(stored);
      }
    }
  Ui::ToneEditorWidgetForPublish *ui = page.form();
  int algorithm = -1;
  d.getParameterValue(algorithm, PS::TONE, 0, 78, false);
  if (algorithm != ui->dspAlgorithmComboBox->currentIndex())
    out << QStringLiteral("dspAlgorithmComboBox shows %1, stored %2")
               .arg(ui->dspAlgorithmComboBox->currentIndex())
               .arg(algorithm);
  const auto &algorithms = kiv::ted::gui::editstate::dspAlgorithms();
  const int shownAlgorithm = ui->dspAlgorithmComboBox->currentIndex();
  if (shownAlgorithm < 0 || shownAlgorithm >= algorithms.size())
    return out;
  const auto &params = algorithms.at(shownAlgorithm).parameters7;
  for (int i = 0; i < params.size() && i < kiv::ted::gui::DspRowCount; ++i) {
    const auto &p = params.at(i);
    const QString stem = QStringLiteral("dspParameter%1").arg(i + 1);
    const bool named = kiv::ted::gui::dspconv::isNamed(p);
    const int shown = named ? combo(&page, stem + "ComboBox")->currentIndex()
                            : spin(&page, stem + "SpinBox")->value();
    int stored = INT_MIN;
    d.getParameterValueAt(stored, PS::TONE, 0, 79,
                          quint8(kiv::ted::gui::dspPanelRows()[size_t(i)].element), false);
    if (kiv::ted::gui::dspconv::toData(p, shown) != stored)
      out << QStringLiteral("%1 shows %2, stored %3").arg(stem).arg(shown).arg(stored);
  }
  return out;
}

} // namespace

class TestUserToneEditState : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();

  void roundTripThroughThePage_data();
  void roundTripThroughThePage();
  void selectionOnlyKeepsNameAndVersion();
  void otherVersionsAreNotRead_data();
  void otherVersionsAreNotRead();
  void missingSampleFilesAreKeptMarked();
  void layerWavesAfterAGapAreDamage();
  void handEditedValuesAreLimited();
  void drumValuesRoundTrip();
  void writeErrorIsDetected();
  void damagedFileIsReplacedOnSave_data();
  void damagedFileIsReplacedOnSave();
  void shownValuesAreTheToneData_data();
  void shownValuesAreTheToneData();
  void restoredRangesAreOrderedAndOnTheMap_data();
  void restoredRangesAreOrderedAndOnTheMap();
  void damagedStateIsNotRestored_data();
  void damagedStateIsNotRestored();
  void waveRecordsCutAtALineEndAreDamage_data();
  void waveRecordsCutAtALineEndAreDamage();
  void unwrittenStateIsKeptAndTold_data();
  void unwrittenStateIsKeptAndTold();

private:
  bool fillDspPanel(ToneEditorWidgetForPublish &page, int algorithm);
  void setDspValues(ToneEditorWidgetForPublish &page, int algorithm);
  void shrinkShownArea(ToneEditorWidgetForPublish &page, double y);
  void shoot(QWidget *page, const QString &name);

  std::shared_ptr<kiv::platform::VirtualMidiBackend> m_backend;
  std::unique_ptr<EmulatedKeyboard> m_kbd;
  std::unique_ptr<QTemporaryDir> m_samples;
};

void TestUserToneEditState::initTestCase() {
  vqInitSchemaResources();
  kiv::lorb::comm::CommTiming::setSyncPollMs(1);
  kiv::lorb::comm::CommTiming::setIdlePollMs(1);
  kiv::lorb::comm::CommTiming::setReplyTimeoutMs(500);
  ToneEditorWidgetForPublish::setAsker([](QWidget *, const QString &) { return QMessageBox::No; });
  m_backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
  kiv::platform::setMidiBackend(m_backend);
  m_kbd.reset(new EmulatedKeyboard(m_backend, QStringLiteral("QP-N")));
  QVERIFY(KeyboardCommunicatorTed::instance()->isConnected());
}

void TestUserToneEditState::cleanupTestCase() {
  ToneEditorWidgetForPublish::setAsker({});
  delete kiv::lorb::comm::KeyboardCommunicator::instance();
  m_kbd.reset();
  kiv::platform::setMidiBackend(nullptr);
  kiv::lorb::comm::CommTiming::resetDefaults();
}

void TestUserToneEditState::init() {
  writeState({});
  // Copies of the fixtures, so a test can delete one.
  m_samples = std::make_unique<QTemporaryDir>();
  for (const char *name : {"mono16_44k.wav", "mono16_44k.aif", "stereo16_44k.wav",
                           "stereo16_44k.aif"})
    QVERIFY(QFile::copy(fixture(QStringLiteral("tonefile/") + name),
                        m_samples->filePath(QLatin1String(name))));
}

// Where the page's DSP panel has not filled the algorithm box, the box and
// the named positions of an algorithm are filled here the way that panel
// fills them (display names in number order, value names in value order).
// True when the box was empty.
bool TestUserToneEditState::fillDspPanel(ToneEditorWidgetForPublish &page, int algorithm) {
  const auto &list = kiv::ted::gui::editstate::dspAlgorithms();
  QComboBox *box = page.form()->dspAlgorithmComboBox;
  if (box->count() > 0)
    return false;
  for (const auto &a : list)
    box->addItem(a.displayName);
  const auto &params = list.at(algorithm).parameters7;
  for (int i = 0; i < params.size(); ++i)
    if (params.at(i).type->hasValueNames()) {
      QComboBox *c = combo(&page, QStringLiteral("dspParameter%1ComboBox").arg(i + 1));
      for (int v = 0; v < 8 && !params.at(i).type->valueName(v).isEmpty(); ++v)
        c->addItem(params.at(i).type->valueName(v));
    }
  return true;
}

// Chooses an algorithm and sets each of its positions as a user would.
void TestUserToneEditState::setDspValues(ToneEditorWidgetForPublish &page, int algorithm) {
  page.form()->dspAlgorithmComboBox->setCurrentIndex(algorithm);
  const auto &params = kiv::ted::gui::editstate::dspAlgorithms().at(algorithm).parameters7;
  for (int i = 0; i < params.size(); ++i) {
    const QString stem = QStringLiteral("dspParameter%1").arg(i + 1);
    if (params.at(i).type->hasValueNames()) {
      QComboBox *c = combo(&page, stem + "ComboBox");
      c->setCurrentIndex(c->count() - 1);
    } else {
      QSpinBox *s = spin(&page, stem + "SpinBox");
      s->setValue(s->minimum() + 3 + i);
    }
  }
}

// The area that a drop spread over the whole map gives its right part up.
void TestUserToneEditState::shrinkShownArea(ToneEditorWidgetForPublish &page, double y) {
  WaveLayout &map = *page.waveLayout();
  click(map, QPointF(100, y));
  hover(map, QPointF(510, y));
  drag(map, {QPointF(510, y), QPointF(400, y), QPointF(254, y)});
}

void TestUserToneEditState::shoot(QWidget *page, const QString &name) {
  const QString dir = qEnvironmentVariable("VQ_SHOTS");
  if (dir.isEmpty())
    return;
  QDir().mkpath(dir);
  // Large enough to show the map and the kind's areas, every page from its
  // top left corner; then the second page (Tone, or DSP for a drum set).
  page->resize(1180, 1000);
  auto *tabs = page->findChild<QTabWidget *>("tabWidget");
  for (int t : {0, 1}) {
    tabs->setCurrentIndex(t);
    QCoreApplication::processEvents();
    for (QScrollArea *area : page->findChildren<QScrollArea *>()) {
      area->horizontalScrollBar()->setValue(0);
      area->verticalScrollBar()->setValue(0);
    }
    QVERIFY(page->grab().save(QDir(dir).filePath(QStringLiteral("%1-tab%2.png").arg(name).arg(t))));
  }
  tabs->setCurrentIndex(0);
}

// ---------------------------------------------------------------- round trips

void TestUserToneEditState::roundTripThroughThePage_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("mono");
  QTest::newRow("mono melody") << 0 << true;
  QTest::newRow("stereo melody") << 0 << false;
  QTest::newRow("drum") << 1 << false;
  QTest::newRow("tessel layer") << 2 << false;
}

void TestUserToneEditState::roundTripThroughThePage() {
  QFETCH(int, kind);
  QFETCH(bool, mono);
  const QUrl wav = QUrl::fromLocalFile(m_samples->filePath("mono16_44k.wav"));
  const QUrl aif = QUrl::fromLocalFile(m_samples->filePath("stereo16_44k.aif"));
  const int algorithm = mixedAlgorithm();
  QStringList expected = {"version", "toneFileName", "timbreType"};
  expected << dspKeysOf(algorithm);
  QMap<QString, int> shown; // control keys and the values the user set
  {
    auto page = makePage();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    chooseKind(*page, kind);
    ui->toneFileNameLineEdit->setText("Velvet Keys");
    WaveLayout &map = *page->waveLayout();
    if (kind == 0) {
      QTest::mouseClick(mono ? ui->monauralRadioButton : ui->stereoRadioButton, Qt::LeftButton);
      dropUrls(map, {wav}, QPointF(100, 300));
      shrinkShownArea(*page, 300);
      dropUrls(map, {aif}, QPointF(400, 300));
      QCOMPARE(map.waveAreas().size(), 2);
      // The second area is selected after its drop: its own values.
      ui->waveVolumeSpinBox->setValue(77);
      ui->waveOriginalKeyNameComboBox->setCurrentIndex(9);
      ui->waveOriginalKeyOctaveComboBox->setCurrentIndex(3);
      ui->waveFineTuneSpinBox->setValue(-42);
      for (const QString k : {"melodyReverbSend", "melodyCutoff", "melodyOctaveShift",
                               "melodyAmpEnvDecayTime", "melodyFilterEnvReleaseLevel",
                               "lfoPitchRate", "lfoAmpDepth"})
        spin(page.get(), k + "SpinBox")->setValue(k.size() % 7 - 3);
      combo(page.get(), "melodyPortamentoModeComboBox")->setCurrentIndex(2);
      combo(page.get(), "melodyStretchTuneComboBox")->setCurrentIndex(5);
      combo(page.get(), "lfoFilterAmpFormComboBox")->setCurrentIndex(4);
      expected << "melodyFormat" << melodyToneKeys << lfoKeys;
      for (int n = 1; n <= 2; ++n)
        for (const QString &s : melodyWaveSuffixes)
          expected << QStringLiteral("wave%1").arg(n) + s;
      for (const QString &k : melodyToneKeys + lfoKeys)
        shown.insert(k, controlOf(page.get(), k));
    } else if (kind == 1) {
      dropUrls(map, {wav}, QPointF(150, 70));
      dropUrls(map, {aif}, QPointF(300, 70));
      QCOMPARE(map.waveAreas().size(), 2);
      ui->drumReverbSendSpinBox->setValue(99);
      ui->drumDelaySendSpinBox->setValue(5);
      ui->drumPanPositionComboBox->setCurrentIndex(1);
      ui->drumDynamicPanningComboBox->setCurrentIndex(1);
      expected << drumCommonKeys << "wave1DataPath" << "wave1Key" << "wave2DataPath"
               << "wave2Key";
      for (int k = 1; k <= 128; ++k)
        for (const QString &n : instNames)
          expected << QStringLiteral("inst%1").arg(k) + n;
      for (const QString &k : drumCommonKeys)
        shown.insert(k, controlOf(page.get(), k));
    } else {
      // Layer 1: one sample, then layer 3 (current at the save): two.
      dropUrls(map, {wav}, QPointF(200, 70));
      ui->layerWaveVolumeSpinBox->setValue(64);
      ui->layerWaveImportChannelComboBox->setCurrentIndex(1);
      spin(page.get(), "layerCutoffSpinBox")->setValue(33);
      QTest::mouseClick(ui->layer3SelectRadioButton, Qt::LeftButton);
      dropUrls(map, {aif}, QPointF(100, 70));
      shrinkShownArea(*page, 70);
      dropUrls(map, {wav}, QPointF(400, 70));
      ui->layerWaveFineTuneSpinBox->setValue(12);
      QCOMPARE(map.waveAreas().size(), 2);
      spin(page.get(), "layerCutoffSpinBox")->setValue(90);
      spin(page.get(), "layerPitchLFOLayerDepthSpinBox")->setValue(127);
      spin(page.get(), "layerFineTuneSpinBox")->setValue(-200);
      combo(page.get(), "layerFilterTypeComboBox")->setCurrentIndex(3);
      ui->tesselVolumeSpinBox->setValue(101);
      ui->tesselPitchLockLayer34ComboBox->setCurrentIndex(1);
      ui->tesselModeComboBox->setCurrentIndex(2);
      ui->lfoPitchDepthSpinBox->setValue(-100);
      ui->lfoAmpModDepthSpinBox->setValue(120);
      expected << tesselCommonKeys << lfoKeys;
      for (int l = 1; l <= 6; ++l)
        for (const QString &s : layerSuffixes)
          expected << QStringLiteral("layer%1").arg(l) + s;
      for (const QString &s : layerWaveSuffixes)
        expected << "layer1wave1" + s << "layer3wave1" + s << "layer3wave2" + s;
      for (const QString &k : tesselCommonKeys + lfoKeys)
        shown.insert(k, controlOf(page.get(), k));
    }
    fillDspPanel(*page, algorithm);
    setDspValues(*page, algorithm);
    page->saveEditState();
  } // the page's end saves once more
  const KeyMap first = readState();
  QStringList keys = first.keys();
  std::sort(expected.begin(), expected.end());
  QCOMPARE(keys, expected);
  QCOMPARE(first.value("version").toString(), QStringLiteral("1.1.0.0"));
  QCOMPARE(first.value("toneFileName").toString(), QStringLiteral("Velvet Keys"));
  QCOMPARE(first.value("timbreType").toInt(), kind);
  for (auto it = shown.begin(); it != shown.end(); ++it)
    QVERIFY2(first.value(it.key()).toInt() == it.value(), qPrintable(it.key()));

  // A new start: the page reads the file, the shell reports the end of the
  // start-up, the samples come back.
  auto page = makePage();
  page->onAppInitializeFinished();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  QVERIFY(ui->toneEditWidget->isVisible());
  QCOMPARE(page->waveLayout()->mode(), kind);
  QCOMPARE(page->delegate().timbreKind(), kind);
  QCOMPARE(ui->toneFileNameLineEdit->text(), QStringLiteral("Velvet Keys"));
  for (auto it = shown.begin(); it != shown.end(); ++it)
    QVERIFY2(controlOf(page.get(), it.key()) == it.value(), qPrintable(it.key()));
  if (kind == 0) {
    QCOMPARE(ui->monauralRadioButton->isChecked(), mono);
    QCOMPARE(page->delegate().storedMelodyFormat(), mono ? 1 : 2);
    QCOMPARE(page->waveLayout()->melodyFormat(), mono ? 1 : 0);
    QCOMPARE(page->waveLayout()->waveAreas().size(), 2);
    // The tone data took the restored values through the controls.
    int cutoff = 0;
    page->delegate().getParameterValue(cutoff, PS::TONE, 0, 12, false);
    QCOMPARE(cutoff, conv::levelToData(shown.value("melodyCutoff")));
    WaveArea *second = page->waveLayout()->waveAreas().at(1);
    QCOMPARE(second->url(), aif);
    QCOMPARE(page->records().value(second).volume, qint16(77));
    QCOMPARE(page->records().value(second).originalKey(), 9 + 12 * 3);
    QCOMPARE(page->records().value(second).cent, qint16(-42));
  } else if (kind == 1) {
    QCOMPARE(page->waveLayout()->waveAreas().size(), 2);
    QCOMPARE(page->waveLayout()->waveAreas().at(0)->range().keyLow, 37);
    QCOMPARE(page->waveLayout()->waveAreas().at(1)->range().keyLow, 75);
  } else {
    QCOMPARE(page->shownLayer(), 0);
    QCOMPARE(page->waveLayout()->waveAreas().size(), 1);
    QCOMPARE(page->layerWaveList(2).size(), 2);
    QCOMPARE(page->layerWaveList(0).first().importChannel, quint8(1));
    QCOMPARE(page->layerWaveList(0).first().volume, qint16(64));
    // The layer controls show layer 1.
    QCOMPARE(spin(page.get(), "layerCutoffSpinBox")->value(), 33);
    int depth = 0;
    page->delegate().getParameter(depth, PS::LAYERTONE, 0, 12, {2}, false);
    QCOMPARE(depth, 255);
  }
  // The DSP panel: when the page has not filled the algorithm box, it is
  // filled now and the edit state read again (as after a failed Open).
  if (fillDspPanel(*page, algorithm)) {
    page->restoreEditState(true);
    page->onAppInitializeFinished();
  }
  QCOMPARE(ui->dspAlgorithmComboBox->currentIndex(), algorithm);
  for (const QString &k : dspKeysOf(algorithm).mid(1)) {
    const QString name = k.startsWith("dspParameterSpinBox")
                             ? "dspParameter" + k.mid(19) + "SpinBox"
                             : "dspParameter" + k.mid(20) + "ComboBox";
    const int v = name.endsWith("SpinBox") ? spin(page.get(), name)->value()
                                           : combo(page.get(), name)->currentIndex();
    QVERIFY2(v == first.value(k).toInt(), qPrintable(k));
  }
  shoot(page.get(), QStringLiteral("restored-%1").arg(QTest::currentDataTag()).replace(' ', '-'));

  // Saved again by the restored page: the same file, key for key.
  page->saveEditState();
  const KeyMap second = readState();
  QCOMPARE(second.keys(), first.keys());
  for (const QString &k : first.keys())
    QVERIFY2(second.value(k) == first.value(k),
             qPrintable(QStringLiteral("%1: %2 then %3")
                            .arg(k, first.value(k).toString(), second.value(k).toString())));
}

void TestUserToneEditState::selectionOnlyKeepsNameAndVersion() {
  {
    auto page = makePage();
    page->form()->toneFileNameLineEdit->setText("Draft");
  }
  const KeyMap state = readState();
  QCOMPARE(state.keys(), (QStringList{"toneFileName", "version"}));
  auto page = makePage();
  QVERIFY(page->form()->toneTimbreSelectWidget->isVisible());
  QCOMPARE(page->form()->toneFileNameLineEdit->text(), QStringLiteral("Draft"));
}

void TestUserToneEditState::otherVersionsAreNotRead_data() {
  QTest::addColumn<QVariant>("version");
  QTest::newRow("missing") << QVariant();
  QTest::newRow("older") << QVariant("1.0.0.0");
  QTest::newRow("trailing blank") << QVariant("1.1.0.0 ");
  QTest::newRow("newer") << QVariant("1.1.0.1");
}

void TestUserToneEditState::otherVersionsAreNotRead() {
  QFETCH(QVariant, version);
  KeyMap keys{{"toneFileName", "Old"}, {"timbreType", 2}, {"tesselVolume", 3}};
  if (version.isValid())
    keys.insert("version", version);
  writeState(keys);
  auto page = makePage();
  page->onAppInitializeFinished();
  QVERIFY(page->form()->toneTimbreSelectWidget->isVisible());
  QCOMPARE(page->form()->toneFileNameLineEdit->text(), QStringLiteral("NEW_TONE"));
  // The map's mode follows the file all the same; nothing is written yet.
  QCOMPARE(page->waveLayout()->mode(), 2);
  QCOMPARE(readState(), keys);
  QVERIFY(page->form()->freeSpaceLabel->text().endsWith(" Byte"));
  QCOMPARE(page->pollTimerCount(), 1);
}

// ---------------------------------------------------------------- samples

// A sample whose file is gone is kept at the restore, in its place and
// with its values, and marked, for every kind: the tone is not written
// without it, and it comes back once its file is there again.
void TestUserToneEditState::missingSampleFilesAreKeptMarked() {
  const QString gone = m_samples->filePath("mono16_44k.wav");
  for (int kind : {0, 1, 2}) {
    KeyMap keys{{"version", "1.1.0.0"}, {"toneFileName", "T"}, {"timbreType", kind}};
    const QString p = kind == 2 ? "layer1wave" : "wave";
    for (int n : {1, 2})
      insertWave(keys, kind, p + QString::number(n),
                 QUrl::fromLocalFile(n == 1 ? gone : m_samples->filePath("mono16_44k.aif")),
                 {10 * n, 10 * n + 5, 0, 127}, 100 + n);
    if (kind == 0)
      QVERIFY(QFile::remove(gone));
    writeState(keys);
    auto page = makePage();
    page->onAppInitializeFinished();
    const QList<WaveArea *> areas = page->waveLayout()->waveAreas();
    QCOMPARE(areas.size(), 2);
    QCOMPARE(areas.first()->url().toLocalFile(), gone);
    QVERIFY(areas.first()->isFileUnusable());
    QCOMPARE(areas.first()->range().keyLow, 10);
    QCOMPARE(areas.last()->url().toLocalFile(), m_samples->filePath("mono16_44k.aif"));
    QVERIFY(!areas.last()->isFileUnusable());
    QCOMPARE(areas.last()->range().keyLow, 20);
    if (kind != 1) {
      QCOMPARE(page->records().value(areas.first()).volume, qint16(101));
      QCOMPARE(page->records().value(areas.last()).volume, qint16(102));
    }
    if (kind == 2)
      QCOMPARE(page->layerWaveList(0).size(), 2);
    QCOMPARE(page->form()->dataSizeLabel->text(), QStringLiteral("- Byte"));
  }
}

// Each layer's waves are written numbered from 1 without a gap: a layer
// whose list has a gap, or starts after 1, makes the file damaged (it lost
// records); the others restore whole.
void TestUserToneEditState::layerWavesAfterAGapAreDamage() {
  const QUrl a = QUrl::fromLocalFile(m_samples->filePath("mono16_44k.wav"));
  const QUrl b = QUrl::fromLocalFile(m_samples->filePath("mono16_44k.aif"));
  KeyMap keys{{"version", "1.1.0.0"}, {"timbreType", 2}};
  const auto wave = [&keys](int l, int n, const QUrl &url, int key) {
    insertWave(keys, 2, QStringLiteral("layer%1wave%2").arg(l).arg(n), url, {key, key + 3});
  };
  wave(1, 1, a, 0);
  wave(4, 1, b, 60);
  wave(4, 2, a, 70);
  writeState(keys);
  {
    auto page = makePage();
    page->onAppInitializeFinished();
    QVERIFY(page->findChildren<QMessageBox *>().isEmpty());
    QCOMPARE(page->layerWaveList(0).size(), 1);
    QCOMPARE(page->layerWaveList(2).size(), 0);
    QCOMPARE(page->layerWaveList(3).size(), 2);
    QCOMPARE(page->layerWaveList(3).at(0).keyLow, 60);
    QCOMPARE(page->layerWaveList(3).at(1).keyLow, 70);
    QCOMPARE(page->layerWaveList(3).at(1).velocityLow, 116);
    QCOMPARE(page->waveLayout()->waveAreas().size(), 1); // layer 1 shown
  }
  for (const auto &gap : {std::make_pair(std::make_pair(1, 3), QStringLiteral("layer1wave2")),
                          std::make_pair(std::make_pair(3, 2), QStringLiteral("layer3wave1"))}) {
    KeyMap damaged = keys;
    insertWave(damaged, 2,
               QStringLiteral("layer%1wave%2").arg(gap.first.first).arg(gap.first.second), b,
               {40, 43});
    writeState(damaged);
    auto page = makePage();
    page->onAppInitializeFinished();
    QCOMPARE(page->form()->toneFileNameLineEdit->text(), QStringLiteral("NEW_TONE"));
    QVERIFY(page->waveLayout()->waveAreas().isEmpty());
    QStringList boxes;
    for (QMessageBox *box : page->findChildren<QMessageBox *>())
      boxes << box->text();
    QCOMPARE(boxes, QStringList{QStringLiteral("The last edit state was not restored:\n%1\n"
                                               "The wave \"layer%2wave%3\" is stored, but not "
                                               "the wave \"%4\".")
                                    .arg(QDir::toNativeSeparators(stateFileName()))
                                    .arg(gap.first.first)
                                    .arg(gap.first.second)
                                    .arg(gap.second)});
  }
}

// ---------------------------------------------------------------- mends

void TestUserToneEditState::handEditedValuesAreLimited() {
  // A kind and a DSP algorithm the page does not know, combo indexes without
  // an item, numbers beyond the controls, a drum key beyond the map.
  const QUrl a = QUrl::fromLocalFile(m_samples->filePath("mono16_44k.wav"));
  writeState({{"version", "1.1.0.0"}, {"timbreType", 7}, {"dspAlgorithm", 99},
              {"melodyPanPosition", 5}, {"melodyPortamentoMode", -3}, {"melodyReverbSend", 900},
              {"dspParameterSpinBox1", 5},
              {"wave1DataPath", a}, {"wave1KeyLow", 0}, {"wave1KeyHigh", 20},
              {"wave1VelocityLow", 0}, {"wave1VelocityHigh", 127}, {"wave1Volume", 999},
              {"wave1OriginalKeyName", 14}, {"wave1OriginalKeyOctave", 12}, {"wave1Cent", -300}});
  {
    auto page = makePage();
    page->onAppInitializeFinished();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    QCOMPARE(page->waveLayout()->mode(), 0);
    QCOMPARE(page->delegate().timbreKind(), 0);
    QVERIFY(ui->toneEditWidget->isVisible());
    QCOMPARE(ui->melodyPanPositionComboBox->currentIndex(), 0);
    QCOMPARE(ui->melodyPortamentoModeComboBox->currentIndex(), 0);
    QCOMPARE(ui->melodyReverbSendSpinBox->value(), ui->melodyReverbSendSpinBox->maximum());
    int algorithm = -1;
    page->delegate().getParameterValue(algorithm, PS::TONE, 0, 78, false);
    QCOMPARE(algorithm, 0); // "Through"
    WaveArea *area = page->waveLayout()->waveAreas().value(0);
    QVERIFY(area);
    const auto record = page->records().value(area);
    QCOMPARE(record.volume, qint16(128));
    QCOMPARE(record.originalKey(), 127);
    QCOMPARE(record.cent, qint16(-99));
  }
  QCOMPARE(readState().value("timbreType").toInt(), 0);

  // Drum: a key beyond the map is dropped, instrument numbers outside their
  // items are not written, others are limited.
  writeState({});
  {
    auto page = makePage();
    chooseKind(*page, 1);
    ToneEditDelegate &d = page->delegate();
    int noteOff = 0, group = 0;
    d.getParameter(noteOff, PS::DRUM, 0, 2, {12}, false);
    d.getParameter(group, PS::DRUM, 0, 0, {12}, false);
    writeState({{"version", "1.1.0.0"}, {"timbreType", 1}, {"wave1DataPath", a},
                {"wave1Key", 200}, {"wave2DataPath", a}, {"wave2Key", 12},
                {"inst13NoteOffMode", 5}, {"inst13AssignGroup", 16}, {"inst13Cutoff", 400},
                {"inst13PitchEnvAttackTime", -90}, {"inst13AmpPan", -70}});
    page->restoreEditState(true);
    page->onAppInitializeFinished();
    QCOMPARE(page->waveLayout()->waveAreas().size(), 1);
    QCOMPARE(page->waveLayout()->waveAreas().first()->range().keyLow, 12);
    int v = 0;
    d.getParameter(v, PS::DRUM, 0, 2, {12}, false);
    QCOMPARE(v, noteOff);
    d.getParameter(v, PS::DRUM, 0, 0, {12}, false);
    QCOMPARE(v, group);
    d.getParameter(v, PS::DRUM, 0, 6, {12}, false);
    QCOMPARE(v, 255);
    d.getParameter(v, PS::DRUM, 0, 17, {12, 1}, false);
    QCOMPARE(v, conv::timeToRate(-64));
    d.getParameter(v, PS::DRUM, 0, 10, {12}, false);
    QCOMPARE(v, 0);
  }
  // Tessel Layer: a filter type, an on/off and a key name without an item
  // are skipped; a key above G9 is G9; a coarse tune beyond the control is
  // limited; a combo index without an item leaves the control.
  writeState({});
  {
    auto page = makePage();
    chooseKind(*page, 2);
    ToneEditDelegate &d = page->delegate();
    int type = 0, low = 0, on = 0;
    d.getParameter(type, PS::LAYERTONE, 0, 23, {1}, false);
    d.getParameter(low, PS::LAYERTONE, 0, 4, {1}, false);
    d.getParameter(on, PS::LAYERTONE, 0, 0, {1}, false);
    const int mode = page->form()->tesselModeComboBox->currentIndex();
    writeState({{"version", "1.1.0.0"}, {"timbreType", 2}, {"layer2FilterType", 9},
                {"layer2KeyRangeLowName", 20}, {"layer2KeyRangeLowOctave", 1}, {"layer2On", 2},
                {"layer2KeyRangeHighName", 9}, {"layer2KeyRangeHighOctave", 10},
                {"tesselMode", 3}, {"layer2CoarseTune", 99}});
    page->restoreEditState(true);
    int v = 0;
    d.getParameter(v, PS::LAYERTONE, 0, 23, {1}, false);
    QCOMPARE(v, type);
    d.getParameter(v, PS::LAYERTONE, 0, 4, {1}, false);
    QCOMPARE(v, low);
    d.getParameter(v, PS::LAYERTONE, 0, 0, {1}, false);
    QCOMPARE(v, on);
    d.getParameter(v, PS::LAYERTONE, 0, 5, {1}, false);
    QCOMPARE(v, 127);
    d.getParameter(v, PS::LAYERTONE, 0, 15, {1}, false);
    QCOMPARE(v, 64 + 24);
    QCOMPARE(page->form()->tesselModeComboBox->currentIndex(), mode);
  }
}

void TestUserToneEditState::drumValuesRoundTrip() {
  // Values that the conversions do not keep one to one, through a save and
  // a restore: a key cent of 502 is coarse 1, fine -10; a level of 255
  // is 63 and comes back as 255; an odd level comes back even.
  {
    auto page = makePage();
    chooseKind(*page, 1);
    ToneEditDelegate &d = page->delegate();
    d.setParameter(502, PS::DRUM, 0, 5, {40});
    d.setParameter(255, PS::DRUM, 0, 6, {40});
    d.setParameter(129, PS::DRUM, 0, 7, {40});
    d.setParameter(600, PS::DRUM, 0, 17, {40, 1});
    d.setParameter(0xFE00, PS::DRUM, 0, 5, {41}); // -1 semitone
  }
  const KeyMap state = readState();
  QCOMPARE(state.value("inst41CoarseTune").toInt(), 1);
  QCOMPARE(state.value("inst41FineTune").toInt(), -10);
  QCOMPARE(state.value("inst41Cutoff").toInt(), 63);
  QCOMPARE(state.value("inst41Resonance").toInt(), 0);
  QCOMPARE(state.value("inst42CoarseTune").toInt(), -1);
  auto page = makePage();
  ToneEditDelegate &d = page->delegate();
  int v = 0;
  d.getParameter(v, PS::DRUM, 0, 5, {40}, false);
  QCOMPARE(v, 502);
  d.getParameter(v, PS::DRUM, 0, 6, {40}, false);
  QCOMPARE(v, 255);
  d.getParameter(v, PS::DRUM, 0, 7, {40}, false);
  QCOMPARE(v, 128);
  d.getParameter(v, PS::DRUM, 0, 17, {40, 1}, false);
  QCOMPARE(v, conv::timeToRate(conv::pitchLevelToDisplay(600)));
  d.getParameter(v, PS::DRUM, 0, 5, {41}, false);
  QCOMPARE(v, 0xFE00);
}

void TestUserToneEditState::writeErrorIsDetected() {
  auto page = makePage();
  chooseKind(*page, 0);
  page->form()->toneFileNameLineEdit->setText("Kept");
  page->saveEditState();
  const QString file = stateFileName();
  QVERIFY(QFile::exists(file));
  // The folder of the file becomes unusable: a plain file stands in for it.
  const QString folder = QFileInfo(file).absolutePath();
  const QString aside = folder + ".aside";
  QVERIFY(QDir().rename(folder, aside));
  QFile blocker(folder);
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  page->form()->toneFileNameLineEdit->setText("Lost");
  QTest::ignoreMessage(QtWarningMsg,
                       QRegularExpression("The edit state could not be written to .*"));
  page->saveEditState();
  // The old file is untouched; once the folder is back the next save works.
  // (Read from the disk: settings objects of one file share what is not yet
  // written.)
  QVERIFY(QFile::remove(folder));
  QVERIFY(QDir().rename(aside, folder));
  const auto onDisk = [&file] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  };
  QVERIFY(onDisk().contains("toneFileName=Kept"));
  page->saveEditState();
  QVERIFY(onDisk().contains("toneFileName=Lost"));
  QVERIFY(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files) ==
          QStringList{QFileInfo(file).fileName()}); // no temporary file left
}

// A file the settings parser cannot read: the page starts as without a
// file ("NEW_TONE", the kind selection) and says so, and the next save replaces the
// file whole with version "1.1.0.0" and the state, as a save over no file
// writes it; the next start reads that state.
void TestUserToneEditState::damagedFileIsReplacedOnSave_data() {
  QTest::addColumn<QByteArray>("damaged");
  QTest::newRow("binary junk") << vqtest::noise(300);
  QTest::newRow("truncated line") << QByteArray("toneFileName=Old\ntimbreType=2\nvers");
}

void TestUserToneEditState::damagedFileIsReplacedOnSave() {
  QFETCH(QByteArray, damaged);
  const QString file = stateFileName();
  {
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(damaged) == damaged.size());
  }
  QCOMPARE(vqtest::readSettingsFile(file).status, QSettings::FormatError);
  auto page = makePage();
  QVERIFY(page->form()->toneTimbreSelectWidget->isVisible());
  QCOMPARE(page->form()->toneFileNameLineEdit->text(), QStringLiteral("NEW_TONE"));
  // Told at the end of the start, naming the file.
  page->onAppInitializeFinished();
  const QList<QMessageBox *> boxes = page->findChildren<QMessageBox *>();
  QCOMPARE(boxes.size(), 1);
  QCOMPARE(boxes.first()->text(),
           QStringLiteral("The last edit state was not restored:\n%1\n"
                          "The file is damaged: not every line reads as a setting.")
               .arg(QDir::toNativeSeparators(file)));
  chooseKind(*page, 0);
  page->form()->toneFileNameLineEdit->setText("Fresh");
  page->saveEditState();
  const vqtest::SettingsFile saved = vqtest::readSettingsFile(file);
  QCOMPARE(saved.status, QSettings::NoError);
  QCOMPARE(saved.values.value("version").toString(), QStringLiteral("1.1.0.0"));
  QCOMPARE(saved.values.value("toneFileName").toString(), QStringLiteral("Fresh"));
  QCOMPARE(saved.values.value("timbreType").toInt(), 0);
  // The same state saved over no file.
  QVERIFY(QFile::remove(file));
  page->saveEditState();
  QCOMPARE(saved.values, vqtest::readSettingsFile(file).values);
  page.reset();
  page = makePage();
  QVERIFY(!page->form()->toneTimbreSelectWidget->isVisible());
  QCOMPARE(page->form()->toneFileNameLineEdit->text(), QStringLiteral("Fresh"));
}

// ---------------------------------------------------------------- shown is stored

void TestUserToneEditState::shownValuesAreTheToneData_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("failedOpen");
  for (int kind : {0, 1, 2}) {
    const char *name = kind == 0 ? "melody" : kind == 1 ? "drum" : "tessel layer";
    QTest::newRow(qPrintable(QStringLiteral("%1, restart").arg(name))) << kind << false;
    QTest::newRow(qPrintable(QStringLiteral("%1, failed Open").arg(name))) << kind << true;
  }
}

void TestUserToneEditState::shownValuesAreTheToneData() {
  // The user sets every control of the kind's panels to a value other than
  // the new tone's: where the form's own starting value differs from the
  // new tone's, to that starting value (a restarted page already shows it
  // before the restore), else to an end of the range.  After a restart, or
  // after an Open that fails and brings the state back, every control shows
  // what the tone data holds.
  QFETCH(int, kind);
  QFETCH(bool, failedOpen);
  QTemporaryDir data;
  kiv::lorb::etc::Settings::instance()->dataDirectory = data.path();
  const int algorithm = mixedAlgorithm();
  auto page = makePage();
  QHash<QString, int> formValue;
  for (const ShownTable &table : shownTables(kind))
    for (const PanelRow &row : *table.rows)
      formValue.insert(row.control, paneltest::controlValue(page.get(), row));
  chooseKind(*page, kind);
  QVERIFY(shownAgainstStored(*page, kind).isEmpty()); // a new tone
  for (const ShownTable &table : shownTables(kind))
    for (const PanelRow &row : *table.rows) {
      if (table.rows == &kiv::ted::gui::instPanelRows())
        continue; // written only for a selected drum wave
      const int low = paneltest::lowOf(page.get(), row);
      const int high = paneltest::highOf(page.get(), row);
      const int now = paneltest::controlValue(page.get(), row);
      const int form = std::clamp(formValue.value(row.control), low, high);
      paneltest::setControl(page.get(), row, form != now ? form : now == low ? high : low);
    }
  setDspValues(*page, algorithm);
  QVERIFY2(shownAgainstStored(*page, kind).isEmpty(),
           qPrintable(shownAgainstStored(*page, kind).join('\n')));

  if (failedOpen) {
    const QString damaged = data.filePath(QStringLiteral("Damaged") +
                                          (kind == 1 ? ".qdr" : kind == 2 ? ".qlt" : ".qtn"));
    QFile f(damaged);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(300, '\x5a'));
    f.close();
    ToneEditorWidgetForPublish::setOpenChooser([&](QWidget *, const QString &) { return damaged; });
    QTest::mouseClick(page->form()->loadToneFileButton, Qt::LeftButton);
    ToneEditorWidgetForPublish::setOpenChooser({});
    bool reported = false;
    for (QMessageBox *box : page->findChildren<QMessageBox *>()) {
      reported = reported || box->text() == "File Format Error\n" + QFileInfo(damaged).fileName();
      box->close();
    }
    QVERIFY(reported);
  } else {
    page.reset(); // saves the state
    page = makePage();
    page->onAppInitializeFinished();
  }
  QCOMPARE(page->delegate().timbreKind(), kind);
  QCOMPARE(page->form()->dspAlgorithmComboBox->currentIndex(), algorithm);
  const QStringList differences = shownAgainstStored(*page, kind);
  QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
}

// ---------------------------------------------------------------- ranges read back

void TestUserToneEditState::restoredRangesAreOrderedAndOnTheMap_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QList<int>>("stored");   // key low, key high, velocity low, high (drum: key)
  QTest::addColumn<QList<int>>("expected"); // the placed range; empty: dropped
  QTest::newRow("melody, reversed keys beyond the map")
      << 0 << QList<int>{200, -4, 0, 127} << QList<int>{0, 127, 0, 127};
  QTest::newRow("melody, reversed velocities")
      << 0 << QList<int>{10, 20, 90, 30} << QList<int>{10, 20, 30, 90};
  QTest::newRow("melody, partly beyond the map")
      << 0 << QList<int>{100, 140, -20, 50} << QList<int>{100, 127, 0, 50};
  QTest::newRow("melody, keys wholly beyond the map")
      << 0 << QList<int>{150, 130, 0, 127} << QList<int>{};
  QTest::newRow("melody, velocities wholly below the map")
      << 0 << QList<int>{0, 10, -9, -1} << QList<int>{};
  QTest::newRow("tessel layer, reversed keys")
      << 2 << QList<int>{90, 40} << QList<int>{40, 90, 116, 127};
  QTest::newRow("tessel layer, keys wholly below the map")
      << 2 << QList<int>{-10, -2} << QList<int>{};
  QTest::newRow("drum, key below the map") << 1 << QList<int>{-3} << QList<int>{};
  QTest::newRow("drum, key on the map") << 1 << QList<int>{127} << QList<int>{127, 127, 116, 127};
}

void TestUserToneEditState::restoredRangesAreOrderedAndOnTheMap() {
  // A range of an edit state edited by hand or damaged comes back in order
  // and on the map, and is saved so; one wholly off the map is dropped.
  QFETCH(int, kind);
  QFETCH(QList<int>, stored);
  QFETCH(QList<int>, expected);
  const QUrl wav = QUrl::fromLocalFile(m_samples->filePath("mono16_44k.wav"));
  const QString prefix = kind == 2 ? QStringLiteral("layer1wave1") : QStringLiteral("wave1");
  KeyMap keys{{"version", "1.1.0.0"}, {"timbreType", kind}};
  insertWave(keys, kind, prefix, wav, stored);
  writeState(keys);
  {
    auto page = makePage();
    page->onAppInitializeFinished();
    const QList<WaveArea *> areas = page->waveLayout()->waveAreas();
    if (expected.isEmpty()) {
      QVERIFY(areas.isEmpty());
      if (kind == 2)
        QVERIFY(page->layerWaveList(0).isEmpty());
    } else {
      QCOMPARE(areas.size(), 1);
      const WaveRange r = areas.first()->range();
      QCOMPARE((QList<int>{r.keyLow, r.keyHigh, r.velocityLow, r.velocityHigh}), expected);
      QCOMPARE(areas.first()->rect().width(), 4.0 * (r.keyHigh - r.keyLow + 1));
    }
  }
  // Saved at the end as placed: the file heals.
  const KeyMap saved = readState();
  if (expected.isEmpty()) {
    QVERIFY(!saved.contains(prefix + "DataPath"));
  } else if (kind == 1) {
    QCOMPARE(saved.value(prefix + "Key").toInt(), expected.at(0));
  } else {
    QCOMPARE(saved.value(prefix + "KeyLow").toInt(), expected.at(0));
    QCOMPARE(saved.value(prefix + "KeyHigh").toInt(), expected.at(1));
    if (kind == 0) {
      QCOMPARE(saved.value(prefix + "VelocityLow").toInt(), expected.at(2));
      QCOMPARE(saved.value(prefix + "VelocityHigh").toInt(), expected.at(3));
    }
  }
}

// ---------------------------------------------------------------- damaged files

// A state saved by the page, then cut where a file can be cut (before a
// key's "=", inside the typed value of a sample path, at a line end) or
// changed by hand.  A file the parser calls damaged, a wave record that
// lacks a key and a value that does not read as its kind are not restored
// in part: the page starts as without a file ("NEW_TONE", the kind
// selection, no wave), says at the end of its start which file and why,
// and the next save writes nothing of the damaged file back.  The whole
// file, for each kind, restores the tone, its values and its wave.
void TestUserToneEditState::damagedStateIsNotRestored_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("pattern"); // replaced in the saved file
  QTest::addColumn<QString>("replacement");
  QTest::addColumn<QString>("reason"); // empty: restored
  const QString parser = "The file is damaged: not every line reads as a setting.";
  QTest::newRow("melody, whole file") << 0 << "" << "" << "";
  QTest::newRow("melody, cut before the = of wave1KeyHigh")
      << 0 << "(?s)(\\nwave1KeyHigh).*" << "\\1" << parser;
  QTest::newRow("melody, cut before the = of wave1KeyLow")
      << 0 << "(?s)(\\nwave1KeyLow).*" << "\\1" << parser;
  QTest::newRow("melody, cut after wave1DataPath=@Variant(")
      << 0 << "(?s)(\\nwave1DataPath=@Variant\\().*" << "\\1"
      << "\"wave1DataPath\" holds no file path.";
  QTest::newRow("melody, cut inside the sample's path")
      << 0 << "(?s)(\\nwave1DataPath=[^\\n]*\\(2\\)).*" << "\\1"
      << "\"wave1DataPath\" holds no file path.";
  QTest::newRow("melody, cut at a line end, velocities and volume gone")
      << 0 << "(?s)\\nwave1VelocityHigh=.*" << "\n"
      << "The wave \"wave1\" lacks its key \"wave1VelocityLow\".";
  QTest::newRow("melody, cut after wave1Volume=")
      << 0 << "(?s)(\\nwave1Volume=).*" << "\\1" << "\"wave1Volume\" holds no number.";
  QTest::newRow("melody, cut after the minus of wave1Cent")
      << 0 << "(?s)(\\nwave1Cent=-).*" << "\\1" << "\"wave1Cent\" holds no number.";
  QTest::newRow("melody, a wave without its path")
      << 0 << "\\nwave1DataPath=[^\\n]*" << ""
      << "The wave \"wave1\" lacks its key \"wave1DataPath\".";
  QTest::newRow("melody, a sample path as plain text")
      << 0 << "wave1DataPath=[^\\n]*" << "wave1DataPath=SAMPLE"
      << "\"wave1DataPath\" holds no file path.";
  QTest::newRow("melody, a tone value that is no number")
      << 0 << "melodyCutoff=[^\\n]*" << "melodyCutoff=loud" << "\"melodyCutoff\" holds no number.";
  QTest::newRow("drum, whole file") << 1 << "" << "" << "";
  QTest::newRow("drum, cut at a line end, the key gone")
      << 1 << "(?s)\\nwave1Key=.*" << "\n" << "The wave \"wave1\" lacks its key \"wave1Key\".";
  QTest::newRow("tessel layer, whole file") << 2 << "" << "" << "";
  QTest::newRow("tessel layer, a wave without its volume")
      << 2 << "\\nlayer1wave1Volume=[^\\n]*" << ""
      << "The wave \"layer1wave1\" lacks its key \"layer1wave1Volume\".";
  // "<BOM>" and "<LIST>" stand for bytes the text cannot hold: a byte-order
  // mark, and a typed list claiming 268,435,456 entries.
  QTest::newRow("melody, a byte-order mark right before the first key")
      << 0 << "(?s)^\\[General\\]\\n(.*)\\n(toneFileName=[^\\n]*)" << "<BOM>\\2\n\\1" << "";
  QTest::newRow("melody, a byte-order mark before the section line")
      << 0 << "^\\[General\\]" << "<BOM>[General]" << "";
  QTest::newRow("melody, a value claiming a list of 268,435,456 entries")
      << 0 << "\\nmelodyCutoff=[^\\n]*" << "\nmelodyCutoff=<LIST>" << parser;
  QTest::newRow("drum, a key claiming a list of 268,435,456 entries")
      << 1 << "\\nversion=" << "\njunk=<LIST>\nversion=" << parser;
  // "<LINE n>" stands for the damaged line n: a key holding a typed value
  // Qt's parser does not survive, or a line whose value or key Qt's writer
  // cannot write back as it was read.
  for (int i = 0; i < vqtest::damagedLines().size(); ++i)
    QTest::addRow("melody, %s", vqtest::damagedLines().at(i).name.constData())
        << 0 << "\\nversion=" << QStringLiteral("\n<LINE %1>\nversion=").arg(i) << parser;
  QTest::newRow("melody, a wave record after a gap")
      << 0 << "\\nwave1([A-Z])" << "\nwave3\\1"
      << "The wave \"wave3\" is stored, but not the wave \"wave1\".";
  QTest::newRow("tessel layer, a layer's wave record after a gap")
      << 2 << "\\nlayer1wave1([A-Z])" << "\nlayer1wave2\\1"
      << "The wave \"layer1wave2\" is stored, but not the wave \"layer1wave1\".";
}

void TestUserToneEditState::damagedStateIsNotRestored() {
  QFETCH(int, kind);
  QFETCH(QString, pattern);
  QFETCH(QString, replacement);
  QFETCH(QString, reason);
  // The sample lies in a folder with a parenthesis, so that a cut inside
  // its path can end in ")" as a whole typed value does.
  QVERIFY(QDir(m_samples->path()).mkdir("take (2)"));
  const QString sample = m_samples->filePath("take (2)/mono16_44k.wav");
  QVERIFY(QFile::copy(m_samples->filePath("mono16_44k.wav"), sample));
  const QList<int> range = kind == 0   ? QList<int>{0, 127, 0, 127}
                           : kind == 1 ? QList<int>{37, 37, 116, 127}
                                       : QList<int>{0, 127, 116, 127};
  {
    auto page = makePage();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    chooseKind(*page, kind);
    ui->toneFileNameLineEdit->setText("Junky");
    dropUrls(*page->waveLayout(), {QUrl::fromLocalFile(sample)},
             kind == 0 ? QPointF(100, 300) : QPointF(150, 70));
    QCOMPARE(page->waveLayout()->waveAreas().size(), 1);
    const WaveRange r = page->waveLayout()->waveAreas().first()->range();
    QCOMPARE((QList<int>{r.keyLow, r.keyHigh, r.velocityLow, r.velocityHigh}), range);
    if (kind == 0) {
      ui->melodyReverbSendSpinBox->setValue(77);
      ui->waveFineTuneSpinBox->setValue(-42);
    } else if (kind == 1) {
      ui->drumReverbSendSpinBox->setValue(77);
    } else {
      ui->tesselVolumeSpinBox->setValue(77);
    }
  } // saved at the page's end
  const QString file = stateFileName();
  if (!pattern.isEmpty()) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString text = QString::fromLatin1(f.readAll());
    f.close();
    const QString before = text;
    text.replace(QRegularExpression(pattern),
                 QString(replacement).replace("SAMPLE", QDir::toNativeSeparators(sample)));
    QVERIFY2(text != before, qPrintable(pattern));
    QByteArray bytes = text.toLatin1();
    bytes.replace("<BOM>", "\xEF\xBB\xBF");
    bytes.replace("<LIST>", "@Variant(\\0\\0\\0\\t\\x10\\0\\0\\0)");
    for (int i = 0; i < vqtest::damagedLines().size(); ++i)
      bytes.replace(QStringLiteral("<LINE %1>").arg(i).toLatin1(), vqtest::damagedLines().at(i).line);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(f.write(bytes) == bytes.size());
  }

  auto page = makePage();
  page->onAppInitializeFinished();
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  QStringList boxes;
  for (QMessageBox *box : page->findChildren<QMessageBox *>())
    boxes << box->text();
  if (reason.isEmpty()) {
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(ui->toneEditWidget->isVisible());
    QCOMPARE(page->delegate().timbreKind(), kind);
    QCOMPARE(ui->toneFileNameLineEdit->text(), QStringLiteral("Junky"));
    QCOMPARE(page->waveLayout()->waveAreas().size(), 1);
    WaveArea *area = page->waveLayout()->waveAreas().first();
    const WaveRange r = area->range();
    QCOMPARE((QList<int>{r.keyLow, r.keyHigh, r.velocityLow, r.velocityHigh}), range);
    QCOMPARE(area->url().toLocalFile(), sample);
    if (kind != 1)
      QCOMPARE(page->records().value(area).volume, qint16(128));
    if (kind == 0)
      QCOMPARE(ui->melodyReverbSendSpinBox->value(), 77);
    return;
  }
  // Started as without a file, and told why.
  QVERIFY(ui->toneTimbreSelectWidget->isVisible());
  QCOMPARE(ui->toneFileNameLineEdit->text(), QStringLiteral("NEW_TONE"));
  QVERIFY(page->waveLayout()->waveAreas().isEmpty());
  QCOMPARE(boxes.size(), 1);
  QCOMPARE(boxes.first(), QStringLiteral("The last edit state was not restored:\n%1\n%2")
                              .arg(QDir::toNativeSeparators(file), reason));
  // Told once: the end of a later start (after a failed Open) says no more.
  for (QMessageBox *box : page->findChildren<QMessageBox *>())
    delete box;
  page->onAppInitializeFinished();
  QVERIFY(page->findChildren<QMessageBox *>().isEmpty());
  // Quitting writes nothing half-read back.
  page.reset();
  const KeyMap saved = readState();
  QCOMPARE(saved.keys(), (QStringList{"toneFileName", "version"}));
  QCOMPARE(saved.value("toneFileName").toString(), QStringLiteral("NEW_TONE"));
}

// With ten waves or more the keys sort "wave10...", "wave11...", "wave1...",
// "wave2...": a file cut right after the last line of wave 1 still holds
// whole records of waves 1, 10, 11, ...  Such a file is damaged, not a
// shorter list of waves.
void TestUserToneEditState::waveRecordsCutAtALineEndAreDamage_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("waves");
  QTest::addColumn<QString>("cutAfter"); // the key whose line ends the file; empty: whole
  QTest::addColumn<QString>("reason");   // empty: restored
  QTest::newRow("melody, twelve waves, whole") << 0 << 12 << "" << "";
  QTest::newRow("melody, twelve waves, cut after wave 1")
      << 0 << 12 << "wave1Volume"
      << "The wave \"wave10\" is stored, but not the wave \"wave2\".";
  QTest::newRow("drum, eleven waves, cut after wave 1")
      << 1 << 11 << "wave1Key" << "The wave \"wave10\" is stored, but not the wave \"wave2\".";
}

void TestUserToneEditState::waveRecordsCutAtALineEndAreDamage() {
  QFETCH(int, kind);
  QFETCH(int, waves);
  QFETCH(QString, cutAfter);
  QFETCH(QString, reason);
  const QUrl sample = QUrl::fromLocalFile(m_samples->filePath("mono16_44k.wav"));
  KeyMap keys{{"version", "1.1.0.0"}, {"timbreType", kind}, {"toneFileName", "Junky"}};
  for (int n = 1; n <= waves; ++n) {
    // One key each, side by side.
    const int key = 36 + n;
    insertWave(keys, kind, (kind == 2 ? QStringLiteral("layer1wave") : QStringLiteral("wave")) +
                               QString::number(n),
               sample, {key, key, 0, 127});
  }
  writeState(keys);
  const QString file = stateFileName();
  if (!cutAfter.isEmpty()) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    f.close();
    const int at = text.indexOf("\n" + cutAfter.toLatin1() + '=');
    QVERIFY(at > 0);
    const QByteArray cut = text.left(text.indexOf('\n', at + 1) + 1);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(cut), qint64(cut.size()));
  }

  auto page = makePage();
  page->onAppInitializeFinished();
  QStringList boxes;
  for (QMessageBox *box : page->findChildren<QMessageBox *>())
    boxes << box->text();
  if (reason.isEmpty()) {
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QCOMPARE(page->waveLayout()->waveAreas().size(), waves);
    return;
  }
  QCOMPARE(page->form()->toneFileNameLineEdit->text(), QStringLiteral("NEW_TONE"));
  QVERIFY(page->waveLayout()->waveAreas().isEmpty());
  QCOMPARE(boxes, QStringList{QStringLiteral("The last edit state was not restored:\n%1\n%2")
                                  .arg(QDir::toNativeSeparators(file), reason)});
}

// ---------------------------------------------------------------- a save that cannot be written

// Every road that saves the state and may read it back, with the settings
// folder taking no file: the older file (Reverb Send 77, no sample) stays
// on the disk, but the page goes on from what it shows (Reverb Send 55, one
// placed sample), and the failure is told once with the file and the
// system's reason.  "start" starts the page in that folder first: reading
// the older file is all a start does, and it tells nothing.  "close" is the
// save of a shutdown, whose failure the main window tells with its own.
void TestUserToneEditState::unwrittenStateIsKeptAndTold_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("road");
  QTest::newRow("melody, Mono, then Stereo and Mono again") << 0 << "mono";
  QTest::newRow("melody, Stereo") << 0 << "stereo";
  QTest::newRow("melody, damaged tone file") << 0 << "open";
  QTest::newRow("drum, damaged tone file") << 1 << "open";
  QTest::newRow("tessel layer, damaged tone file") << 2 << "open";
  QTest::newRow("melody, start, then Mono") << 0 << "start";
  QTest::newRow("melody, close") << 0 << "close";
}

void TestUserToneEditState::unwrittenStateIsKeptAndTold() {
  QFETCH(int, kind);
  QFETCH(QString, road);
  QTemporaryDir data;
  kiv::lorb::etc::Settings::instance()->dataDirectory = data.path();
  const char *const reverbName = kind == 1   ? "drumReverbSendSpinBox"
                                 : kind == 2 ? "tesselReverbSendSpinBox"
                                             : "melodyReverbSendSpinBox";
  auto page = makePage();
  chooseKind(*page, kind);
  if (road == "stereo")
    QTest::mouseClick(page->form()->monauralRadioButton, Qt::LeftButton);
  spin(page.get(), reverbName)->setValue(77);
  QVERIFY(page->saveEditState());
  const QString file = page->editState().fileName();
  const QString detail = QDir::toNativeSeparators(file) + " could not be written: " +
                         QString::fromLocal8Bit(std::strerror(EACCES));
  const QString damaged =
      data.filePath(QStringLiteral("Damaged") + (kind == 1 ? ".qdr" : kind == 2 ? ".qlt" : ".qtn"));
  {
    QFile f(damaged);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(300, '\x5a'));
  }

  QStringList shown;
  {
    vqtest::UnwritableFolder locked(QFileInfo(file).absolutePath());
    QVERIFY(locked.isActive());
    if (road == "start") {
      page.reset();
      page = makePage();
      page->onAppInitializeFinished();
      QCOMPARE(spin(page.get(), reverbName)->value(), 77);
      QVERIFY(boxTexts(page.get()).isEmpty());
    }
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    spin(page.get(), reverbName)->setValue(55);
    const QUrl sample = QUrl::fromLocalFile(m_samples->filePath("mono16_44k.wav"));
    dropUrls(*page->waveLayout(), {sample}, QPointF(200, kind == 0 ? 300 : 70));
    QCOMPARE(page->waveLayout()->waveAreas().size(), 1);
    if (road == "mono" || road == "start") {
      QTest::mouseClick(ui->monauralRadioButton, Qt::LeftButton);
      QCOMPARE(page->delegate().storedMelodyFormat(), 1);
      if (road == "mono") {
        // While the box is open the same failure is not told again.
        QTest::mouseClick(ui->stereoRadioButton, Qt::LeftButton);
        QTest::mouseClick(ui->monauralRadioButton, Qt::LeftButton);
      }
    } else if (road == "stereo") {
      QTest::mouseClick(ui->stereoRadioButton, Qt::LeftButton);
      QCOMPARE(page->delegate().storedMelodyFormat(), 2);
    } else if (road == "open") {
      ToneEditorWidgetForPublish::setOpenChooser(
          [&](QWidget *, const QString &) { return damaged; });
      QTest::mouseClick(ui->loadToneFileButton, Qt::LeftButton);
      ToneEditorWidgetForPublish::setOpenChooser({});
    } else {
      QString error;
      QVERIFY(!page->saveShutdownState(&error));
      QCOMPARE(error, detail);
    }
    shown = boxTexts(page.get());
  }

  // The page shows, and its tone data holds, what it showed before.
  QCOMPARE(spin(page.get(), reverbName)->value(), 55);
  QCOMPARE(page->delegate().timbreKind(), kind);
  QCOMPARE(page->waveLayout()->waveAreas().size(), 1);
  const QStringList differences = shownAgainstStored(*page, kind);
  QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
  // Told once; a damaged tone file's box follows when that one is closed.
  if (road == "close")
    QCOMPARE(shown, QStringList());
  else
    QCOMPARE(shown, QStringList{"File Write Error\n" + detail});
  closeBoxes(page.get());
  if (road == "open") {
    QCOMPARE(boxTexts(page.get()), QStringList{"File Format Error\n" + QFileInfo(damaged).fileName()});
    closeBoxes(page.get());
  }
  QCOMPARE(boxTexts(page.get()), QStringList());
  // The older file is kept as it was.
  const vqtest::SettingsFile onDisk = vqtest::readSettingsFile(file);
  QCOMPARE(onDisk.values.value(QString(reverbName).remove("SpinBox")).toInt(), 77);
  QVERIFY(!onDisk.values.contains("wave1DataPath") && !onDisk.values.contains("layer1wave1DataPath"));

  // Once the folder takes the file again, the next save writes what is shown.
  QVERIFY(page->saveEditState());
  QCOMPARE(vqtest::readSettingsFile(file).values.value(QString(reverbName).remove("SpinBox")).toInt(),
           55);
}

VQ_TEST_MAIN(TestUserToneEditState)
#include "tst_usertoneeditstate.moc"

// The melody panel of the user tone page driven through its table: every
// control writes its item and stages with the row's conversion over the
// control's whole range, every stored value loads into the control it came
// from, combo boxes without a selection write nothing, the envelope spin
// boxes and adjuster corners stay in step, and loading a tone keeps its
// values (the Mono/Stereo buttons follow it without re-applying old ones).

#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "ted/gui/usertone/tonepaneltables.h"
#include "tests/support/testmain.h"
#include "tests/usertonepanels/panelrowtestutil.h"
#include "ui_toneeditorwidgetforpublish.h"
#include "widgets/wavemap/graphicalenvelopeadjuster.h"
#include "widgets/wavemap/wavearea.h"
#include "ted/data/tonefile/wavesource.h"

#include <QComboBox>
#include <QDial>
#include <QDir>
#include <QTabWidget>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using kiv::ted::data::ToneEditDelegate;
using kiv::ted::gui::PanelRow;
using kiv::ted::gui::ToneEditorWidgetForPublish;
namespace conv = kiv::ted::gui::toneconv;

using namespace paneltest;

namespace {

// Opens the panel hooks the page calls itself after Open and after a
// Mono/Stereo switch.
class Page : public ToneEditorWidgetForPublish {
public:
  using ToneEditorWidgetForPublish::loadToneIntoEditor;
  using ToneEditorWidgetForPublish::reapplyMelodySettings;
};

int stored(ToneEditDelegate &d, const PanelRow &row, quint16 stage) {
  int v = -12345;
  const bool ok = row.stages.empty()
                      ? d.getParameterValue(v, ToneEditDelegate::Category(row.category), 0,
                                            row.item, false)
                      : d.getParameter(v, ToneEditDelegate::Category(row.category), 0, row.item,
                                       ToneEditDelegate::BlockNumber{stage}, false);
  return ok ? v : -12345;
}

void store(ToneEditDelegate &d, const PanelRow &row, int value) {
  if (row.stages.empty()) {
    d.setParameterValue(value, ToneEditDelegate::Category(row.category), 0, row.item);
    return;
  }
  for (quint16 s : row.stages)
    d.setParameter(value, ToneEditDelegate::Category(row.category), 0, row.item,
                   ToneEditDelegate::BlockNumber{s});
}

} // namespace

class TstMelodyPanel : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void tableNamesEveryControlOfTheForm();
  void everyControlWritesItsItemOverItsRange();
  void everyStoredValueLoadsBack();
  void comboWithoutSelectionWritesNothing();
  void dialAndSpinBoxRunOneSlot();
  void envelopeSpinBoxesMoveTheirCorner();
  void draggedCornerSetsItsSpinBoxesAndWrites();
  void loadKeepsTheLoadedValuesAndFormat();
  void reapplyWritesTheEditState_data();
  void reapplyWritesTheEditState();
  void loadPlacesTheTonesWaves_data();
  void loadPlacesTheTonesWaves();
  void renderLoadedTone();

private:
  std::unique_ptr<Page> m_page;
};

void TstMelodyPanel::initTestCase() {
  vqInitSchemaResources();
}

void TstMelodyPanel::init() {
  m_page = std::make_unique<Page>();
  m_page->delegate().setTimbreKind(ToneEditDelegate::Melody);
}

void TstMelodyPanel::tableNamesEveryControlOfTheForm() {
  for (const PanelRow &row : kiv::ted::gui::melodyPanelRows()) {
    if (row.isCombo()) {
      auto *box = m_page->findChild<QComboBox *>(row.control);
      QVERIFY2(box, row.control);
      QCOMPARE(box->count(), row.comboCount);
    } else {
      QVERIFY2(m_page->findChild<QSpinBox *>(row.control), row.control);
    }
    if (row.dial)
      QVERIFY2(m_page->findChild<QDial *>(row.dial), row.dial);
    QCOMPARE(row.category, int(kiv::lorb::sysex::PS::TONE));
  }
}

void TstMelodyPanel::everyControlWritesItsItemOverItsRange() {
  ToneEditDelegate &d = m_page->delegate();
  for (const PanelRow &row : kiv::ted::gui::melodyPanelRows()) {
    // Start from the other end so that the first value is a change.
    setControl(m_page.get(), row, highOf(m_page.get(), row));
    for (int v = lowOf(m_page.get(), row); v <= highOf(m_page.get(), row); ++v) {
      setControl(m_page.get(), row, v);
      const int want = conv::toData(row.kind, row.offset, v);
      const std::vector<quint16> stages =
          row.stages.empty() ? std::vector<quint16>{0} : row.stages;
      for (quint16 s : stages)
        QVERIFY2(stored(d, row, s) == want,
                 qPrintable(QString("%1 = %2 stage %3: %4, want %5")
                                .arg(row.control).arg(v).arg(s).arg(stored(d, row, s)).arg(want)));
    }
  }
  // Fixed points of the panel: cutoff 63 stores 255, octave shift -2 stores 2.
  m_page->form()->melodyCutoffSpinBox->setValue(63);
  int v = 0;
  d.getParameterValue(v, kiv::lorb::sysex::PS::TONE, 0, 12, false);
  QCOMPARE(v, 255);
  m_page->form()->melodyOctaveShiftSpinBox->setValue(-2);
  d.getParameterValue(v, kiv::lorb::sysex::PS::TONE, 0, 39, false);
  QCOMPARE(v, 2);
}

void TstMelodyPanel::everyStoredValueLoadsBack() {
  // For every step i, each row stores the data of its i-th control value
  // (held at its top); one load shows them all.
  ToneEditDelegate &d = m_page->delegate();
  const auto &rows = kiv::ted::gui::melodyPanelRows();
  for (int i = 0; i < 128; ++i) {
    for (const PanelRow &row : rows) {
      const int v = std::min(lowOf(m_page.get(), row) + i, highOf(m_page.get(), row));
      store(d, row, conv::toData(row.kind, row.offset, v));
    }
    m_page->loadToneIntoEditor();
    for (const PanelRow &row : rows) {
      const int v = std::min(lowOf(m_page.get(), row) + i, highOf(m_page.get(), row));
      QVERIFY2(controlValue(m_page.get(), row) == v,
               qPrintable(QString("%1: %2, want %3")
                              .arg(row.control).arg(controlValue(m_page.get(), row)).arg(v)));
      if (row.dial)
        QCOMPARE(m_page->findChild<QDial *>(row.dial)->value(), v);
    }
  }
  // Stored values outside a combo box's items show its first item; odd and
  // damaged values show the nearest control value.
  const PanelRow &portamento = rows[5];
  QCOMPARE(portamento.control, "melodyPortamentoModeComboBox");
  store(d, portamento, 3);
  const PanelRow &cutoff = rows[14];
  QCOMPARE(cutoff.control, "melodyCutoffSpinBox");
  store(d, cutoff, 254);
  m_page->loadToneIntoEditor();
  QCOMPARE(m_page->form()->melodyPortamentoModeComboBox->currentIndex(), 0);
  QCOMPARE(m_page->form()->melodyCutoffSpinBox->value(), 63);
}

void TstMelodyPanel::comboWithoutSelectionWritesNothing() {
  ToneEditDelegate &d = m_page->delegate();
  for (const PanelRow &row : kiv::ted::gui::melodyPanelRows()) {
    if (!row.isCombo())
      continue;
    auto *box = m_page->findChild<QComboBox *>(row.control);
    box->setCurrentIndex(row.comboCount - 1);
    const int before = stored(d, row, 0);
    QCOMPARE(before, row.comboCount - 1);
    box->setCurrentIndex(-1);
    QCOMPARE(stored(d, row, 0), before);
  }
}

void TstMelodyPanel::dialAndSpinBoxRunOneSlot() {
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  QSignalSpy spin(ui->melodyReverbSendSpinBox, QOverload<int>::of(&QSpinBox::valueChanged));
  ui->melodyReverbSendDial->setValue(77);
  QCOMPARE(ui->melodyReverbSendSpinBox->value(), 77);
  QCOMPARE(spin.count(), 0); // mirrored with signals blocked
  int v = 0;
  m_page->delegate().getParameterValue(v, kiv::lorb::sysex::PS::TONE, 0, 50, false);
  QCOMPARE(v, 77);
  ui->melodyReverbSendSpinBox->setValue(12);
  QCOMPARE(ui->melodyReverbSendDial->value(), 12);
}

void TstMelodyPanel::envelopeSpinBoxesMoveTheirCorner() {
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  GraphicalEnvelopeAdjuster *filter = ui->melodyFilterGraphicalEnvelopeAdjuster;
  QSignalSpy corners(filter, &GraphicalEnvelopeAdjuster::cornerPosChanged);
  ui->melodyFilterEnvDecayLevelSpinBox->setValue(-20);
  QCOMPARE(corners.count(), 0); // a level edit moves the corner silently
  ui->melodyFilterEnvDecayTimeSpinBox->setValue(30);
  QCOMPARE(corners.count(), 1);
  QCOMPARE(corners.at(0).at(0).toInt(), 2);
  QCOMPARE(corners.at(0).at(1).toInt(), 30);
  QCOMPARE(corners.at(0).at(2).toInt(), -20);
  // The decay writes stages 2, 3 and 4 of both items with one value.
  for (quint16 s : {2, 3, 4}) {
    int level = 0, rate = 0;
    m_page->delegate().getParameter(level, kiv::lorb::sysex::PS::TONE, 0, 15, {s}, false);
    m_page->delegate().getParameter(rate, kiv::lorb::sysex::PS::TONE, 0, 16, {s}, false);
    QCOMPARE(level, conv::levelToData(-20));
    QCOMPARE(rate, conv::timeToRate(30));
  }
  // The pitch envelope's decay corner is locked: nothing moves it.
  GraphicalEnvelopeAdjuster *pitch = ui->melodyPitchGraphicalEnvelopeAdjuster;
  const QPointF locked = pitch->corner(2)->pos();
  pitch->setCornerTime(2, -30);
  QCOMPARE(pitch->corner(2)->pos(), locked);
}

void TstMelodyPanel::draggedCornerSetsItsSpinBoxesAndWrites() {
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  // A corner report as a drag gives it: the amp attack corner.
  emit ui->melodyAmpGraphicalEnvelopeAdjuster->cornerPosChanged(1, 25, -10);
  QCOMPARE(ui->melodyAmpEnvAttackTimeSpinBox->value(), 25);
  QCOMPARE(ui->melodyAmpEnvAttackLevelSpinBox->value(), -10);
  int level = 0, rate = 0;
  m_page->delegate().getParameter(level, kiv::lorb::sysex::PS::TONE, 0, 17, {1}, false);
  m_page->delegate().getParameter(rate, kiv::lorb::sysex::PS::TONE, 0, 18, {1}, false);
  QCOMPARE(level, conv::levelToData(-10));
  QCOMPARE(rate, conv::timeToRate(25));
  // The pitch envelope's locked corner 2 has no spin boxes: nothing changes.
  const int before = ui->melodyPitchEnvReleaseTimeSpinBox->value();
  emit ui->melodyPitchGraphicalEnvelopeAdjuster->cornerPosChanged(2, -5, 0);
  QCOMPARE(ui->melodyPitchEnvReleaseTimeSpinBox->value(), before);
}

void TstMelodyPanel::loadKeepsTheLoadedValuesAndFormat() {
  // The page shows Mono and old control values; the delegate holds a loaded
  // stereo tone with other values.  Loading must show the tone's values and
  // format and keep them in the tone data.
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  m_page->delegate().setMelodyFormat(2);
  ui->monauralRadioButton->setChecked(true);
  ui->melodyCutoffSpinBox->setValue(10);
  ui->melodyAmpVolumeSpinBox->setValue(100);
  m_page->editState().setValue(QStringLiteral("melodyCutoff"), 10);
  m_page->editState().setValue(QStringLiteral("melodyAmpVolume"), 100);
  ToneEditDelegate &d = m_page->delegate();
  d.setParameterValue(200, kiv::lorb::sysex::PS::TONE, 0, 12); // cutoff 36
  d.setParameterValue(55, kiv::lorb::sysex::PS::TONE, 0, 41);
  QSignalSpy stereoClicked(ui->stereoRadioButton, &QRadioButton::clicked);
  QSignalSpy stereoToggled(ui->stereoRadioButton, &QRadioButton::toggled);

  m_page->loadToneIntoEditor();

  QVERIFY(ui->stereoRadioButton->isChecked());
  QVERIFY(!ui->monauralRadioButton->isChecked());
  QCOMPARE(stereoClicked.count(), 0);
  QCOMPARE(stereoToggled.count(), 0);
  QCOMPARE(d.storedMelodyFormat(), 2);
  QCOMPARE(ui->melodyCutoffSpinBox->value(), 36);
  QCOMPARE(ui->melodyAmpVolumeSpinBox->value(), 55);
  int v = 0;
  d.getParameterValue(v, kiv::lorb::sysex::PS::TONE, 0, 12, false);
  QCOMPARE(v, 200);
  d.getParameterValue(v, kiv::lorb::sysex::PS::TONE, 0, 41, false);
  QCOMPARE(v, 55);
}

void TstMelodyPanel::reapplyWritesTheEditState_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QVariant>("value"); // invalid: the key is missing
  QTest::addColumn<int>("item");
  QTest::addColumn<int>("stage");
  QTest::addColumn<int>("want");
  QTest::newRow("cutoff missing") << "melodyCutoff" << QVariant() << 12 << -1 << 128;
  QTest::newRow("octave shift missing") << "melodyOctaveShift" << QVariant() << 39 << -1 << 4;
  QTest::newRow("cutoff 63") << "melodyCutoff" << QVariant(63) << 12 << -1 << 255;
  QTest::newRow("stretch 7") << "melodyStretchTune" << QVariant(7) << 73 << -1 << 7;
  QTest::newRow("amp release time") << "melodyAmpEnvReleaseTime" << QVariant(-1) << 18 << 6 << 533;
}

void TstMelodyPanel::reapplyWritesTheEditState() {
  QFETCH(QString, key);
  QFETCH(QVariant, value);
  QFETCH(int, item);
  QFETCH(int, stage);
  QFETCH(int, want);
  m_page->editState().clear();
  if (value.isValid())
    m_page->editState().setValue(key, value);
  ToneEditDelegate &d = m_page->delegate();
  d.setParameterValue(17, kiv::lorb::sysex::PS::TONE, 0, quint16(item));
  m_page->reapplyMelodySettings();
  int v = -1;
  if (stage < 0)
    d.getParameterValue(v, kiv::lorb::sysex::PS::TONE, 0, quint16(item), false);
  else
    d.getParameter(v, kiv::lorb::sysex::PS::TONE, 0, quint16(item), {quint16(stage)}, false);
  QCOMPARE(v, want);
}

void TstMelodyPanel::loadPlacesTheTonesWaves_data() {
  QTest::addColumn<int>("format");
  QTest::addColumn<QString>("file");
  QTest::newRow("mono") << 1 << "tonefile/mono16_44k.wav";
  QTest::newRow("stereo") << 2 << "tonefile/stereo16_44k.wav";
}

void TstMelodyPanel::loadPlacesTheTonesWaves() {
  // A melody tone of two waves side by side over all velocities, written
  // and opened again: each wave comes back as one area over its keys and
  // velocities (the two channels of a stereo file as one), with its volume,
  // original key and fine tune in its record.
  QFETCH(int, format);
  QFETCH(QString, file);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  ToneEditDelegate &d = m_page->delegate();
  d.setMelodyFormat(format);
  d.setTimbreKind(ToneEditDelegate::Melody);
  const QString wav = QDir(qEnvironmentVariable("VQ_FIXTURES")).filePath(file);
  ToneEditDelegate::SourceList sources;
  for (int i = 0; i < 2; ++i) {
    kiv::ted::data::WaveSource s;
    s.waveIndex = quint8(i);
    s.waveSplit = quint8(i);
    s.keyLow = quint8(i == 0 ? 0 : 60);
    s.keyHigh = quint8(i == 0 ? 59 : 127);
    s.originalKey = quint8(i == 0 ? 48 : 72);
    s.ampOffset = quint8(i == 0 ? 100 : 128);
    s.cent = quint16(qint16(i == 0 ? -256 : 100));
    s.setPath(wav, 0);
    sources.push_back(s);
  }
  d.setWaveSources(sources);
  QCOMPARE(d.writeToneFile(dir.filePath("TWO")), 0);

  auto page = std::make_unique<Page>();
  page->delegate().setTimbreKind(ToneEditDelegate::Melody);
  page->delegate().setMelodyFormat(page->delegate().melodyFormatOfFile(d.writtenToneFilePath()));
  QCOMPARE(page->delegate().loadToneFile(d.writtenToneFilePath()), 0);
  page->waveLayout()->setMode(ToneEditDelegate::Melody);
  page->setTimbreType(ToneEditDelegate::Melody);
  page->loadToneIntoEditor();

  QCOMPARE(page->form()->stereoRadioButton->isChecked(), format == 2);
  const QList<WaveArea *> areas = page->waveLayout()->waveAreas();
  QCOMPARE(areas.size(), 2);
  for (WaveArea *a : areas) {
    const bool first = a->range().keyLow == 0;
    const WaveRange want = first ? WaveRange{0, 59, 0, 127} : WaveRange{60, 127, 0, 127};
    QCOMPARE(a->range(), want);
    const auto rec = page->records().value(a);
    QCOMPARE(int(rec.volume), first ? 100 : 128);
    QCOMPARE(rec.originalKey(), first ? 48 : 72);
    QCOMPARE(int(rec.cent), first ? -50 : 19);
  }
}

// A picture of the Tone tab after loading a tone with non-zero envelopes,
// written only when VQ_SHOTS names a folder.
void TstMelodyPanel::renderLoadedTone() {
  const QString dir = qEnvironmentVariable("VQ_SHOTS");
  if (dir.isEmpty())
    QSKIP("set VQ_SHOTS to a folder to write the picture");
  QDir().mkpath(dir);
  m_page->waveLayout()->setMode(0);
  m_page->setTimbreType(0);
  m_page->delegate().setTimbreKind(ToneEditDelegate::Melody);
  const int values[] = {90, 40, 20, 1, 1, 2, 30, 1, 1, 3, 20, 30, 0, 20, 10, 5, -10, 60,
                        40, 63, 20, -20, 30, 10, 40, 100, 10, 0, 63, 10, 40, 30, 50};
  size_t i = 0;
  for (const PanelRow &row : kiv::ted::gui::melodyPanelRows())
    store(m_page->delegate(), row, conv::toData(row.kind, row.offset, values[i++ % 33]));
  m_page->loadToneIntoEditor();
  m_page->resize(1200, 900);
  m_page->show();
  m_page->form()->tabWidget->setCurrentIndex(1);
  QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
  QVERIFY(m_page->form()->tabWidget->currentWidget()->grab().save(dir + "/melody_tone_tab.png"));
}

VQ_TEST_MAIN(TstMelodyPanel)
#include "tst_melodypanel.moc"

// The Tessel Layer common panel of the user tone page: every control writes
// its Tone or Tessel Layer item (the three pitch locks their own element of
// one item) over its whole range, loads back from it, and a combo box
// without a selection writes nothing.

#include "lb/source/etc/settings.h"
#include "lb/source/midi/ps/bitplacement.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "ted/gui/usertone/tonepaneltables.h"
#include "tests/support/testmain.h"
#include "tests/usertonepanels/panelrowtestutil.h"
#include "ui_toneeditorwidgetforpublish.h"
#include "tests/usertone/usertonetestutil.h"

#include <QComboBox>
#include <QDir>
#include <QDial>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using kiv::ted::data::ToneEditDelegate;
using kiv::ted::gui::PanelRow;
using kiv::ted::gui::ToneEditorWidgetForPublish;

using namespace paneltest;

namespace {

class Page : public ToneEditorWidgetForPublish {
public:
  using ToneEditorWidgetForPublish::loadToneIntoEditor;
};

int stored(ToneEditDelegate &d, const PanelRow &row) {
  int v = -12345;
  if (row.element >= 0)
    d.getParameterValueAt(v, ToneEditDelegate::Category(row.category), 0, row.item,
                          quint8(row.element), false);
  else
    d.getParameterValue(v, ToneEditDelegate::Category(row.category), 0, row.item, false);
  return v;
}

// An envelope item of a layer's corner.
int storedCorner(ToneEditDelegate &d, quint16 item, quint16 layer, quint16 corner) {
  int v = -12345;
  d.getParameter(v, kiv::lorb::sysex::PS::LAYERTONE, 0, item, {layer, corner}, false);
  return v;
}

void store(ToneEditDelegate &d, const PanelRow &row, int value) {
  if (row.element >= 0)
    d.setParameterValueAt(value, ToneEditDelegate::Category(row.category), 0, row.item,
                          quint8(row.element));
  else
    d.setParameterValue(value, ToneEditDelegate::Category(row.category), 0, row.item);
}

} // namespace

class TstTesselCommonPanel : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void everyControlWritesAndLoads();
  void comboWithoutSelectionWritesNothing();
  void pitchLocksAreSeparateElements();
  void storedValueOutsideTheItemsShowsTheFirst();
  void layerControlsWriteAndLoadTheShownLayer();
  void wavesOfTheSourcesFillTheLayerLists();
  void layerEnvelopesWriteAndLoadTheShownLayer();
  void ampRelease2WritesLevelZeroWithItsTime_data();
  void ampRelease2WritesLevelZeroWithItsTime();
  void newToneShowsAnAudibleAmpEnvelope();
  void orderedPairsAndKeysStayInRange_data();
  void orderedPairsAndKeysStayInRange();
  void damagedValuesLoadInRange_data();
  void damagedValuesLoadInRange();

private:
  std::unique_ptr<Page> m_page;
};

void TstTesselCommonPanel::initTestCase() {
  vqInitSchemaResources();
}

void TstTesselCommonPanel::init() {
  // Each case starts without an edit state: the page before saves its own
  // at its end, which the next page would restore.
  m_page.reset();
  usertonetest::clearEditState();
  m_page = std::make_unique<Page>();
  m_page->waveLayout()->setMode(2);
  m_page->setTimbreType(ToneEditDelegate::TesselLayer);
  m_page->delegate().setTimbreKind(ToneEditDelegate::TesselLayer);
}

void TstTesselCommonPanel::everyControlWritesAndLoads() {
  ToneEditDelegate &d = m_page->delegate();
  for (const PanelRow &row : kiv::ted::gui::tesselCommonRows()) {
    if (row.isCombo())
      QCOMPARE(m_page->findChild<QComboBox *>(row.control)->count(), row.comboCount);
    setControl(m_page.get(), row, highOf(m_page.get(), row));
    for (int v = 0; v <= highOf(m_page.get(), row); ++v) {
      if (row.dial && (v & 1))
        m_page->findChild<QDial *>(row.dial)->setValue(v);
      else
        setControl(m_page.get(), row, v);
      QVERIFY2(stored(d, row) == v, qPrintable(QString("%1 = %2 stored %3")
                                                   .arg(row.control).arg(v).arg(stored(d, row))));
    }
    for (int v = 0; v <= highOf(m_page.get(), row); ++v) {
      store(d, row, v);
      m_page->loadToneIntoEditor();
      QCOMPARE(controlValue(m_page.get(), row), v);
    }
  }
}

void TstTesselCommonPanel::comboWithoutSelectionWritesNothing() {
  ToneEditDelegate &d = m_page->delegate();
  for (const PanelRow &row : kiv::ted::gui::tesselCommonRows()) {
    if (!row.isCombo())
      continue;
    setControl(m_page.get(), row, 1);
    QCOMPARE(stored(d, row), 1);
    setControl(m_page.get(), row, -1);
    QVERIFY2(stored(d, row) == 1, row.control);
  }
}

void TstTesselCommonPanel::pitchLocksAreSeparateElements() {
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  ui->tesselPitchLockLayer12ComboBox->setCurrentIndex(0);
  ui->tesselPitchLockLayer34ComboBox->setCurrentIndex(1);
  ui->tesselPitchLockLayer56ComboBox->setCurrentIndex(0);
  int e[3] = {-1, -1, -1};
  for (quint8 i = 0; i < 3; ++i)
    m_page->delegate().getParameterValueAt(e[i], kiv::lorb::sysex::PS::LAYERTONE, 0, 47, i,
                                           false);
  QCOMPARE(e[0], 0);
  QCOMPARE(e[1], 1);
  QCOMPARE(e[2], 0);
}

void TstTesselCommonPanel::storedValueOutsideTheItemsShowsTheFirst() {
  // A damaged file: mode 3 and portamento mode 5 show the first item.
  ToneEditDelegate &d = m_page->delegate();
  const auto &rows = kiv::ted::gui::tesselCommonRows();
  m_page->form()->tesselModeComboBox->setCurrentIndex(2);
  m_page->form()->tesselPortamentoModeComboBox->setCurrentIndex(2);
  store(d, rows[0], 3);
  store(d, rows[13], 5);
  QCOMPARE(rows[13].control, "tesselPortamentoModeComboBox");
  m_page->loadToneIntoEditor();
  QCOMPARE(m_page->form()->tesselModeComboBox->currentIndex(), 0);
  QCOMPARE(m_page->form()->tesselPortamentoModeComboBox->currentIndex(), 0);
}

void TstTesselCommonPanel::layerControlsWriteAndLoadTheShownLayer() {
  // Layer 4 shown: every per-layer control writes block {3} over its whole
  // range with its conversion, leaves layer 1 alone, and loads back.
  namespace conv = kiv::ted::gui::toneconv;
  ToneEditDelegate &d = m_page->delegate();
  m_page->form()->layer4SelectRadioButton->click();
  QCOMPARE(m_page->shownLayer(), 3);
  auto storedAt = [&d](const PanelRow &row, quint16 layer) {
    int v = -12345;
    d.getParameter(v, ToneEditDelegate::Category(row.category), 0, row.item, {layer}, false);
    return v;
  };
  for (const PanelRow &row : kiv::ted::gui::tesselLayerRows()) {
    QVERIFY(row.perLayer);
    const int low = lowOf(m_page.get(), row);
    const int high = highOf(m_page.get(), row);
    if (row.isCombo())
      QCOMPARE(m_page->findChild<QComboBox *>(row.control)->count(), row.comboCount);
    if (row.isKey())
      QCOMPARE(m_page->findChild<QComboBox *>(row.octave)->count(), 11);
    // The other end of an ordered pair out of the way: the whole range is
    // free.
    if (row.isOrdered())
      d.setParameter(row.lowEnd ? 127 : 0, ToneEditDelegate::Category(row.category), 0,
                     quint16(row.partnerItem), {3});
    const int layer1 = storedAt(row, 0);
    setControl(m_page.get(), row, high);
    for (int v = low; v <= high; ++v) {
      if (row.dial && (v & 1))
        m_page->findChild<QDial *>(row.dial)->setValue(v);
      else
        setControl(m_page.get(), row, v);
      QVERIFY2(storedAt(row, 3) == conv::toData(row.kind, row.offset, v),
               qPrintable(QString("%1 = %2 stored %3").arg(row.control).arg(v).arg(storedAt(row, 3))));
    }
    QCOMPARE(storedAt(row, 0), layer1);
    for (int v = low; v <= high; ++v) {
      d.setParameter(conv::toData(row.kind, row.offset, v),
                     ToneEditDelegate::Category(row.category), 0, row.item, {3});
      m_page->loadToneIntoEditor();
      QCOMPARE(controlValue(m_page.get(), row), v);
    }
  }
  // Fixed points: fine tune -256 stores 65280, "HPF" stores 1, a stored 3
  // shows "LPF1", pitch LFO depth 127 stores 255.
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  const auto &rows = kiv::ted::gui::tesselLayerRows();
  ui->layerFineTuneSpinBox->setValue(-256);
  QCOMPARE(storedAt(rowNamed(rows, "layerFineTuneSpinBox"), 3), 65280);
  ui->layerFilterTypeComboBox->setCurrentIndex(4);
  QCOMPARE(storedAt(rowNamed(rows, "layerFilterTypeComboBox"), 3), 1);
  d.setParameter(3, kiv::lorb::sysex::PS::LAYERTONE, 0, 23, {3});
  m_page->loadToneIntoEditor();
  QCOMPARE(ui->layerFilterTypeComboBox->currentText(), QStringLiteral("LPF1"));
  ui->layerPitchLFOLayerDepthSpinBox->setValue(127);
  QCOMPARE(storedAt(rowNamed(rows, "layerPitchLFOLayerDepthSpinBox"), 3), 255);
}

void TstTesselCommonPanel::orderedPairsAndKeysStayInRange_data() {
  QTest::addColumn<QString>("control");   // the row changed
  QTest::addColumn<int>("start");         // its stored value
  QTest::addColumn<int>("partner");       // the stored other end (or -1)
  QTest::addColumn<QString>("changed");   // the combo box or spin box the user changes
  QTest::addColumn<int>("index");         // its new index or value
  QTest::addColumn<int>("want");          // shown and written
  QTest::newRow("key range low above the high key")
      << "layerKeyRangeLowNameComboBox" << 36 << 60 << "layerKeyRangeLowOctaveComboBox" << 6
      << 60;
  QTest::newRow("key range high above 127")
      << "layerKeyRangeHighNameComboBox" << 120 << 0 << "layerKeyRangeHighNameComboBox" << 11
      << 127;
  QTest::newRow("key range high below the low key")
      << "layerKeyRangeHighNameComboBox" << 72 << 60 << "layerKeyRangeHighOctaveComboBox" << 4
      << 60;
  QTest::newRow("key range low within") << "layerKeyRangeLowNameComboBox" << 36 << 60
                                         << "layerKeyRangeLowNameComboBox" << 5 << 41;
  QTest::newRow("velocity low above the high velocity")
      << "layerVelocityRangeLowSpinBox" << 10 << 100 << "layerVelocityRangeLowSpinBox" << 110
      << 100;
  QTest::newRow("velocity high below the low velocity")
      << "layerVelocityRangeHighSpinBox" << 90 << 50 << "layerVelocityRangeHighDial" << 20 << 50;
  QTest::newRow("pitch base above 127")
      << "layerPitchKeyFollowBaseNameComboBox" << 117 << -1
      << "layerPitchKeyFollowBaseOctaveComboBox" << 10 << 127;
  QTest::newRow("filter low base above the high base")
      << "layerFilterLowKeyFollowBaseNameComboBox" << 40 << 50
      << "layerFilterLowKeyFollowBaseOctaveComboBox" << 5 << 50;
  QTest::newRow("amp high base below the low base")
      << "layerAmpHighKeyFollowBaseNameComboBox" << 80 << 70
      << "layerAmpHighKeyFollowBaseOctaveComboBox" << 5 << 70;
  QTest::newRow("amp low base no selection")
      << "layerAmpLowKeyFollowBaseNameComboBox" << 30 << 70
      << "layerAmpLowKeyFollowBaseNameComboBox" << -1 << 30;
}

void TstTesselCommonPanel::orderedPairsAndKeysStayInRange() {
  QFETCH(QString, control);
  QFETCH(int, start);
  QFETCH(int, partner);
  QFETCH(QString, changed);
  QFETCH(int, index);
  QFETCH(int, want);
  ToneEditDelegate &d = m_page->delegate();
  const PanelRow &row =
      rowNamed(kiv::ted::gui::tesselLayerRows(), qPrintable(control));
  d.setParameter(start, kiv::lorb::sysex::PS::LAYERTONE, 0, row.item, {2});
  if (partner >= 0)
    d.setParameter(partner, kiv::lorb::sysex::PS::LAYERTONE, 0, quint16(row.partnerItem), {2});
  m_page->form()->layer3SelectRadioButton->click();
  QCOMPARE(controlValue(m_page.get(), row), start);
  if (auto *box = m_page->findChild<QComboBox *>(changed))
    box->setCurrentIndex(index);
  else if (auto *spin = m_page->findChild<QSpinBox *>(changed))
    spin->setValue(index);
  else
    m_page->findChild<QDial *>(changed)->setValue(index);
  int stored = -1;
  d.getParameter(stored, kiv::lorb::sysex::PS::LAYERTONE, 0, row.item, {2}, false);
  QCOMPARE(stored, want);
  if (index >= 0)
    QCOMPARE(controlValue(m_page.get(), row), want);
  if (row.dial)
    QCOMPARE(m_page->findChild<QDial *>(row.dial)->value(), want);
  if (partner >= 0) {
    d.getParameter(stored, kiv::lorb::sysex::PS::LAYERTONE, 0, quint16(row.partnerItem), {2},
                   false);
    QCOMPARE(stored, partner); // the other end is not moved
  }
}

void TstTesselCommonPanel::damagedValuesLoadInRange_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("storedValue");
  QTest::addColumn<int>("shown");
  QTest::addColumn<int>("written");
  QTest::newRow("key above 127") << "layerKeyRangeHighNameComboBox" << 200 << 127 << 127;
  QTest::newRow("velocity above 127") << "layerVelocityRangeHighSpinBox" << 200 << 127 << 127;
  QTest::newRow("pitch base above 127")
      << "layerPitchKeyFollowBaseNameComboBox" << 130 << 127 << 127;
  QTest::newRow("layer on 5") << "layerOnComboBox" << 5 << 0 << 0;
  QTest::newRow("start trigger 2") << "layerStartTriggerComboBox" << 2 << 0 << 0;
  QTest::newRow("octave shift 9") << "layerOctaveShiftSpinBox" << 9 << 2 << 6;
}

void TstTesselCommonPanel::damagedValuesLoadInRange() {
  // A value a damaged file holds outside a control's range shows the
  // nearest value (or the first item), and that is written back even when
  // the control already showed it.
  QFETCH(QString, control);
  QFETCH(int, storedValue);
  QFETCH(int, shown);
  QFETCH(int, written);
  ToneEditDelegate &d = m_page->delegate();
  const PanelRow &row = rowNamed(kiv::ted::gui::tesselLayerRows(), qPrintable(control));
  for (int pass = 0; pass < 2; ++pass) { // the control changes, then it already shows it
    d.setParameter(storedValue, kiv::lorb::sysex::PS::LAYERTONE, 0, row.item, {0});
    m_page->loadToneIntoEditor();
    QCOMPARE(controlValue(m_page.get(), row), shown);
    int v = -1;
    d.getParameter(v, kiv::lorb::sysex::PS::LAYERTONE, 0, row.item, {0}, false);
    QCOMPARE(v, written);
  }
}

void TstTesselCommonPanel::wavesOfTheSourcesFillTheLayerLists() {
  // Fine tunes become cent truncated toward zero, every entry spans
  // velocities 116 to 127; a source of a layer beyond the six (a damaged
  // file) is skipped and keys above 127 are limited to 127.
  const QString wav =
      QDir(qEnvironmentVariable("VQ_FIXTURES")).filePath(QStringLiteral("tonefile/mono16_44k.wav"));
  auto source = [&wav](quint8 layer, int fine, quint8 keyLow, quint8 keyHigh, quint8 original) {
    kiv::ted::data::WaveSource s;
    s.splitSet = layer;
    s.cent = quint16(qint16(fine));
    s.keyLow = keyLow;
    s.keyHigh = keyHigh;
    s.originalKey = original;
    s.ampOffset = 100;
    s.channelSelector = 1;
    s.filePath = wav;
    return s;
  };
  ToneEditDelegate::SourceList sources = {
      source(0, -5, 0, 40, 60),     source(0, 100, 41, 90, 61), source(1, -512, 0, 127, 72),
      source(7, 0, 0, 127, 60),     source(2, 0, 100, 200, 250),
  };
  m_page->delegate().setWaveSources(sources);
  m_page->loadToneIntoEditor();
  const auto &l0 = m_page->layerWaveList(0);
  QCOMPARE(l0.size(), 2);
  QCOMPARE(l0[0].cent, qint16(0));
  QCOMPARE(l0[1].cent, qint16(19));
  QCOMPARE(l0[1].keyName, quint8(1));
  QCOMPARE(l0[1].octave, quint8(5));
  QCOMPARE(l0[0].volume, qint16(100));
  QCOMPARE(l0[0].importChannel, quint8(1));
  QCOMPARE(l0[0].url, QUrl::fromLocalFile(wav));
  QCOMPARE(m_page->layerWaveList(1).size(), 1);
  QCOMPARE(m_page->layerWaveList(1)[0].cent, qint16(-100));
  const auto &l2 = m_page->layerWaveList(2);
  QCOMPARE(l2.size(), 1);
  QCOMPARE(l2[0].keyHigh, 127);
  QCOMPARE(l2[0].keyName, quint8(127 % 12));
  QCOMPARE(l2[0].octave, quint8(127 / 12));
  int total = 0;
  for (int layer = 0; layer < ToneEditorWidgetForPublish::LayerCount; ++layer)
    for (const auto &w : m_page->layerWaveList(layer)) {
      QCOMPARE(w.velocityLow, 116);
      QCOMPARE(w.velocityHigh, 127);
      ++total;
    }
  QCOMPARE(total, 4);
}

void TstTesselCommonPanel::layerEnvelopesWriteAndLoadTheShownLayer() {
  namespace conv = kiv::ted::gui::toneconv;
  ToneEditDelegate &d = m_page->delegate();
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  ui->layer2SelectRadioButton->click();
  QCOMPARE(m_page->shownLayer(), 1);
  const auto storedAt = [&d](quint16 item, quint16 layer, quint16 corner) {
    return storedCorner(d, item, layer, corner);
  };
  const auto &rows = kiv::ted::gui::tesselEnvelopeRows();
  QCOMPARE(int(rows.size()), 7 + 13 + 12);
  for (const PanelRow &row : rows) {
    auto *box = m_page->findChild<QSpinBox *>(row.control);
    QVERIFY2(box, row.control);
    const quint16 corner = row.stages.front();
    // Every value of the box's range written to (layer 2, corner), loaded back.
    box->setValue(box->maximum());
    for (int v = box->minimum(); v <= box->maximum(); v += 7) {
      box->setValue(v);
      QCOMPARE(storedAt(row.item, 1, corner), conv::toData(row.kind, row.offset, v));
    }
    for (int v = box->minimum(); v <= box->maximum(); v += 5) {
      d.setParameter(conv::toData(row.kind, row.offset, v), kiv::lorb::sysex::PS::LAYERTONE, 0,
                     row.item, {1, corner});
      m_page->loadToneIntoEditor();
      QCOMPARE(box->value(), v);
    }
  }
  // Typing -100 into the pitch attack level stores 156 and moves the corner.
  ui->layerPitchEnvAttackLevelSpinBox->setValue(-100);
  QCOMPARE(storedAt(20, 1, 1), 156);
  // Dragging the filter's Decay2 corner to time 40, level 90.
  const int before = storedAt(31, 1, 2);
  emit ui->layerFilterGraphicalEnvelopeAdjuster->cornerPosChanged(3, 40, 90);
  QCOMPARE(ui->layerFilterEnvDecay2TimeSpinBox->value(), 40);
  QCOMPARE(ui->layerFilterEnvDecay2LevelSpinBox->value(), 90);
  QCOMPARE(storedAt(31, 1, 3), 40);
  QCOMPARE(storedAt(30, 1, 3), 90);
  QCOMPARE(storedAt(31, 1, 2), before);
}

void TstTesselCommonPanel::ampRelease2WritesLevelZeroWithItsTime_data() {
  QTest::addColumn<bool>("dragged");
  QTest::newRow("corner dragged") << true;
  QTest::newRow("time typed") << false;
}

void TstTesselCommonPanel::ampRelease2WritesLevelZeroWithItsTime() {
  // The amp's Release2 corner (6) has no level spin box and is held at
  // level 0; moving it, by a drag or by its time, writes that level 0 with
  // the time, also over a level that is not 0 (from a damaged file).
  QFETCH(bool, dragged);
  namespace PSN = kiv::lorb::sysex::PS;
  ToneEditDelegate &d = m_page->delegate();
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  ui->layer3SelectRadioButton->click();
  QCOMPARE(m_page->shownLayer(), 2);
  d.setParameter(55, PSN::LAYERTONE, 0, 37, {2, 6});
  d.setParameter(55, PSN::LAYERTONE, 0, 37, {0, 6});
  const int release1Level = storedCorner(d, 37, 2, 5);
  if (dragged)
    emit ui->layerAmpGraphicalEnvelopeAdjuster->cornerPosChanged(6, 30, 0);
  else
    ui->layerAmpEnvRelease2TimeSpinBox->setValue(30);
  QCOMPARE(ui->layerAmpEnvRelease2TimeSpinBox->value(), 30);
  QCOMPARE(storedCorner(d, 38, 2, 6), 30);
  QCOMPARE(storedCorner(d, 37, 2, 6), 0);
  // Only the shown layer's corner 6 is written.
  QCOMPARE(storedCorner(d, 37, 0, 6), 55);
  QCOMPARE(storedCorner(d, 37, 2, 5), release1Level);
}

void TstTesselCommonPanel::newToneShowsAnAudibleAmpEnvelope() {
  // A new Tessel Layer tone: the amp envelope's spin boxes and corners show
  // the template's levels, full from the start through the decays, and the
  // graph is drawn as a shape, not a dot.
  m_page->restoreEditState(false);
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  for (QSpinBox *level : {ui->layerAmpEnvInitialLevelSpinBox, ui->layerAmpEnvAttackLevelSpinBox,
                          ui->layerAmpEnvDecay1LevelSpinBox, ui->layerAmpEnvDecay2LevelSpinBox,
                          ui->layerAmpEnvDecay3LevelSpinBox})
    QVERIFY2(level->value() == 127, qPrintable(level->objectName()));
  QVERIFY(ui->layerAmpEnvRelease1LevelSpinBox->value() > 0);
  QVERIFY(ui->layerAmpEnvRelease2TimeSpinBox->value() > 0);
  QCOMPARE(storedCorner(m_page->delegate(), 37, 0, 4), 127);
  m_page->resize(1180, 1000);
  m_page->show();
  QWidget *graph = ui->layerAmpGraphicalEnvelopeAdjuster->parentWidget();
  graph->ensurePolished();
  vqtest::shoot(*graph, QStringLiteral("tessel-new-tone-amp-envelope"));
}

VQ_TEST_MAIN(TstTesselCommonPanel)
#include "tst_tesselcommonpanel.moc"

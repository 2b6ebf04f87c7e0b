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

private:
  QTemporaryDir m_settingsDir;
  std::unique_ptr<Page> m_page;
};

void TstTesselCommonPanel::initTestCase() {
  vqInitSchemaResources();
  QVERIFY(m_settingsDir.isValid());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
}

void TstTesselCommonPanel::init() {
  // Each case starts without an edit state: the page before saves its own
  // at its end, which the next page would restore.
  m_page.reset();
  QSettings state(QSettings::IniFormat, QSettings::UserScope,
                  kiv::lorb::etc::Settings::organizationName(), QStringLiteral("last_edit_status"));
  state.clear();
  state.sync();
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
    const int low = row.isCombo() ? 0 : m_page->findChild<QSpinBox *>(row.control)->minimum();
    const int high = highOf(m_page.get(), row);
    if (row.isCombo())
      QCOMPARE(m_page->findChild<QComboBox *>(row.control)->count(), row.comboCount);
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
  QCOMPARE(storedAt(rows[8], 3), 65280);
  ui->layerFilterTypeComboBox->setCurrentIndex(4);
  QCOMPARE(storedAt(rows[12], 3), 1);
  d.setParameter(3, kiv::lorb::sysex::PS::LAYERTONE, 0, 23, {3});
  m_page->loadToneIntoEditor();
  QCOMPARE(ui->layerFilterTypeComboBox->currentText(), QStringLiteral("LPF1"));
  ui->layerPitchLFOLayerDepthSpinBox->setValue(127);
  QCOMPARE(storedAt(rows[11], 3), 255);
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
  auto storedAt = [&d](quint16 item, quint16 layer, quint16 corner) {
    int v = -12345;
    d.getParameter(v, kiv::lorb::sysex::PS::LAYERTONE, 0, item, {layer, corner}, false);
    return v;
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

VQ_TEST_MAIN(TstTesselCommonPanel)
#include "tst_tesselcommonpanel.moc"

// The LFO panel of the user tone page: the same controls write Tone items
// for a melody tone and Tessel Layer items for a Tessel Layer tone, each
// with its own conversion over the control's whole range, load back from
// the kind's items, and write nothing for a drum set.

#include "lb/source/midi/ps/bitplacement.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "ted/gui/usertone/tonepaneltables.h"
#include "tests/support/testmain.h"
#include "tests/usertonepanels/panelrowtestutil.h"
#include "ui_toneeditorwidgetforpublish.h"

#include <QComboBox>
#include <QDial>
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

class Page : public ToneEditorWidgetForPublish {
public:
  using ToneEditorWidgetForPublish::loadToneIntoEditor;
};

int stored(ToneEditDelegate &d, const PanelRow &row) {
  int v = -12345;
  d.getParameterValue(v, ToneEditDelegate::Category(row.category), 0, row.item, false);
  return v;
}

} // namespace

class TstLfoPanel : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void writesAndLoadsEveryValue_data();
  void writesAndLoadsEveryValue();
  void drumSetWritesNothing();

private:
};

void TstLfoPanel::initTestCase() {
  vqInitSchemaResources();
}

void TstLfoPanel::writesAndLoadsEveryValue_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("low");  // range of the spin boxes for the kind
  QTest::addColumn<int>("depthLow");
  QTest::newRow("melody") << int(ToneEditDelegate::Melody) << -64 << -64;
  QTest::newRow("tessel layer") << int(ToneEditDelegate::TesselLayer) << 0 << -128;
}

void TstLfoPanel::writesAndLoadsEveryValue() {
  QFETCH(int, kind);
  QFETCH(int, low);
  QFETCH(int, depthLow);
  Page page;
  page.waveLayout()->setMode(kind);
  page.setTimbreType(kind);
  ToneEditDelegate &d = page.delegate();
  d.setTimbreKind(kind);
  const auto &rows = kind == ToneEditDelegate::Melody ? kiv::ted::gui::lfoMelodyRows()
                                                      : kiv::ted::gui::lfoTesselRows();
  QCOMPARE(rows.size(), kiv::ted::gui::lfoMelodyRows().size());
  for (const PanelRow &row : rows) {
    if (row.isCombo()) {
      QCOMPARE(page.findChild<QComboBox *>(row.control)->count(), row.comboCount);
    } else {
      const bool depth = QByteArray(row.stateKey).endsWith("Depth") &&
                         !QByteArray(row.stateKey).endsWith("ModDepth");
      QCOMPARE(lowOf(&page, row), depth ? depthLow : low);
    }
    // Writing, by spin box and by dial, over the whole range.
    setControl(&page, row, highOf(&page, row));
    for (int v = lowOf(&page, row); v <= highOf(&page, row); ++v) {
      if (row.dial && (v & 1))
        page.findChild<QDial *>(row.dial)->setValue(v);
      else
        setControl(&page, row, v);
      QVERIFY2(stored(d, row) == conv::toData(row.kind, row.offset, v),
               qPrintable(QString("%1 = %2 stored %3").arg(row.control).arg(v).arg(stored(d, row))));
      QCOMPARE(controlValue(&page, row), v);
    }
    // Loading every stored value of the range.
    for (int v = lowOf(&page, row); v <= highOf(&page, row); ++v) {
      d.setParameterValue(conv::toData(row.kind, row.offset, v),
                          ToneEditDelegate::Category(row.category), 0, row.item);
      page.loadToneIntoEditor();
      QCOMPARE(controlValue(&page, row), v);
    }
  }
  // Fixed points: melody rate -64 writes 0, 63 writes 127; Tessel Layer
  // depth -128 writes 0, 127 writes 255 and rate 0 writes 0.
  Ui::ToneEditorWidgetForPublish *ui = page.form();
  const PanelRow &rate = rows[1];
  const PanelRow &depth = rows[2];
  if (kind == ToneEditDelegate::Melody) {
    ui->lfoPitchRateSpinBox->setValue(-64);
    QCOMPARE(stored(d, rate), 0);
    ui->lfoPitchRateSpinBox->setValue(63);
    QCOMPARE(stored(d, rate), 127);
  } else {
    ui->lfoPitchDepthSpinBox->setValue(-128);
    QCOMPARE(stored(d, depth), 0);
    ui->lfoPitchDepthSpinBox->setValue(127);
    QCOMPARE(stored(d, depth), 255);
    ui->lfoPitchRateSpinBox->setValue(5);
    ui->lfoPitchRateSpinBox->setValue(0);
    QCOMPARE(stored(d, rate), 0);
  }
}

void TstLfoPanel::drumSetWritesNothing() {
  // A melody tone's data under a page whose map is in drum mode: the dial
  // moves its spin box, no Tone item changes.
  Page page;
  ToneEditDelegate &d = page.delegate();
  page.waveLayout()->setMode(0);
  page.setTimbreType(ToneEditDelegate::Melody);
  d.setTimbreKind(ToneEditDelegate::Melody);
  page.form()->lfoPitchRateSpinBox->setValue(10); // melody mode: writes 74
  const PanelRow &rate = kiv::ted::gui::lfoMelodyRows()[1];
  QCOMPARE(stored(d, rate), 74);
  page.waveLayout()->setMode(1);
  page.form()->lfoPitchRateDial->setValue(20);
  QCOMPARE(page.form()->lfoPitchRateSpinBox->value(), 20);
  QCOMPARE(stored(d, rate), 74);
}

VQ_TEST_MAIN(TstLfoPanel)
#include "tst_lfopanel.moc"

// The drum panels of the user tone page driven through their tables: the
// drum common values write their Tone items; every inst control writes its
// Drum item for the selected drum key only (blocks {key} or {key, stage})
// over its whole range and loads back from it; nothing is written while no
// single drum wave is selected; the two pitch halves share one packed item;
// the inst envelopes and their corners stay in step; a pasted wave copies
// its key's values; and a drum tone file loads into the map and the panels.

#include "lb/source/etc/settings.h"
#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/data/tonefile/wavesource.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "ted/gui/usertone/tonepaneltables.h"
#include "tests/support/testmain.h"
#include "tests/usertonepanels/panelrowtestutil.h"
#include "tests/wavemap/wavemaptestutil.h"
#include "ui_toneeditorwidgetforpublish.h"
#include "widgets/wavemap/graphicalenvelopeadjuster.h"
#include "tests/usertone/usertonetestutil.h"

#include <QComboBox>
#include <QDial>
#include <QDir>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using kiv::ted::data::ToneEditDelegate;
using kiv::ted::data::WaveSource;
using kiv::ted::gui::PanelRow;
using kiv::ted::gui::ToneEditorWidgetForPublish;
namespace conv = kiv::ted::gui::toneconv;
namespace PS = kiv::lorb::sysex::PS;

using namespace paneltest;

namespace {

// Both using lines stand in the public part, so the test cases can call these two load functions
// on a Page whatever access the base class gives them.
class Page : public ToneEditorWidgetForPublish {
public:
  using ToneEditorWidgetForPublish::loadInstParameters;
  using ToneEditorWidgetForPublish::loadToneIntoEditor;
};

// Builds the block address of a row's item: {key} for a row without stages, {key, first stage} for
// an envelope stage. For key 40 and a row whose stages start with 2 the result is {40, 2}.
ToneEditDelegate::BlockNumber blocksOf(const PanelRow &row, int key) {
  ToneEditDelegate::BlockNumber b{quint16(key)};
  if (!row.stages.empty())
    b.append(row.stages.front());
  return b;
}

// Reads a row's raw data from the edit delegate, past the controls, so a test sees what was
// written and not what is shown. For a row that is not perKey the key is ignored, which lets one
// loop pass the same key for both tables.
int stored(ToneEditDelegate &d, const PanelRow &row, int key) {
  // A fixed start value keeps the result defined if the read leaves v alone.
  int v = -12345;
  if (row.perKey)
    d.getParameter(v, ToneEditDelegate::Category(row.category), 0, row.item, blocksOf(row, key),
                   false);
  else
    d.getParameterValue(v, ToneEditDelegate::Category(row.category), 0, row.item, false);
  return v;
}

// The counterpart of stored(): it writes raw data straight into the delegate without touching a
// control. The tests load the page or select a wave afterwards before they read the controls.
void store(ToneEditDelegate &d, const PanelRow &row, int key, int value) {
  if (row.perKey)
    d.setParameter(value, ToneEditDelegate::Category(row.category), 0, row.item,
                   blocksOf(row, key));
  else
    d.setParameterValue(value, ToneEditDelegate::Category(row.category), 0, row.item);
}

// The stored value as the row's control shows it (the pitch halves unpacked).
int shownOf(const PanelRow &row, int d) { return conv::fromData(row.kind, row.offset, d); }

// Returns a reference into the table itself, not a copy; everyStoredInstValueLoadsBack() compares
// row addresses and depends on that. A control name that is not in the table ends the program
// through qFatal.
const PanelRow &instRow(const char *control) {
  return rowNamed(kiv::ted::gui::instPanelRows(), control);
}

} // namespace

// Qt Test runs initTestCase() once and init() before each case and each data row, so a case gets a
// fresh drum page and must select its own wave. Most expectations are computed with the page's own
// conversion functions; a few fixed numbers pin those functions down.
class TstDrumPanel : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void tablesNameEveryControlOfTheForm();
  void commonControlsWriteAndLoad();
  void instControlsWriteTheSelectedKeyOverTheirRange();
  void everyStoredInstValueLoadsBack();
  void nothingIsWrittenWithoutOneSelectedWave();
  void comboWithoutSelectionWritesNothing();
  // Qt Test pairs this slot with the case by its _data suffix and runs the case once per row it
  // adds.
  void pitchHalvesShareOneItem_data();
  void pitchHalvesShareOneItem();
  void envelopeSpinBoxesAndCorners();
  void pastedWaveCopiesItsKey();
  void drumToneFileLoadsIntoMapAndPanels();
  void renderDrumTone();

private:
  // Returns null if the wave could not be added, so callers wrap it in QVERIFY. Waves placed
  // earlier stay on the map and merely lose their selection.
  WaveArea *placeAndSelect(int key);

  std::unique_ptr<Page> m_page;
};

void TstDrumPanel::initTestCase() {
  vqInitSchemaResources();
}

void TstDrumPanel::init() {
  // Each case starts without an edit state: the page before saves its own
  // at its end, which the next page would restore.
  m_page.reset();
  // The order matters: cleared before the reset, the state would be written again by the page that
  // is just ending, and the new page would start from it.
  usertonetest::clearEditState();
  m_page = std::make_unique<Page>();
  // The drum kind is set separately on the wave map, the page and the delegate.
  m_page->waveLayout()->setMode(ToneEditDelegate::Drum);
  m_page->setTimbreType(ToneEditDelegate::Drum);
  m_page->delegate().setTimbreKind(ToneEditDelegate::Drum);
}

// Places a drum wave on key and makes it the only selected one.
WaveArea *TstDrumPanel::placeAndSelect(int key) {
  WaveArea *area = m_page->waveLayout()->addWave(
      WaveRange{key, key, 116, 127}, wavemaptest::fixtureUrl("tonefile/mono16_44k.wav"));
  if (!area)
    return nullptr;
  // The inst panel writes just while a single wave is selected, so any earlier selection has to go
  // before this one is made.
  m_page->waveLayout()->scene()->clearSelection();
  area->setSelected(true);
  return area;
}

// Checks the tables against the form. The other cases walk these tables and find controls by name,
// so a wrong name or range here would make their loops fail or test the wrong values.
void TstDrumPanel::tablesNameEveryControlOfTheForm() {
  for (const auto *table : {&kiv::ted::gui::drumCommonRows(), &kiv::ted::gui::instPanelRows()})
    for (const PanelRow &row : *table) {
      if (row.isCombo()) {
        auto *box = m_page->findChild<QComboBox *>(row.control);
        QVERIFY2(box, row.control);
        // highOf() takes a combo box's top index from comboCount, so a count that differs from the
        // real items would leave items untested or ask for an index that does not exist.
        QCOMPARE(box->count(), row.comboCount);
      } else {
        QVERIFY2(m_page->findChild<QSpinBox *>(row.control), row.control);
      }
      if (row.dial) {
        auto *dial = m_page->findChild<QDial *>(row.dial);
        QVERIFY2(dial, row.dial);
        // Dial and spin box must span the same range, because a narrower dial would clamp a value
        // that its spin box accepts.
        QCOMPARE(dial->minimum(), lowOf(m_page.get(), row));
        QCOMPARE(dial->maximum(), highOf(m_page.get(), row));
      }
      QCOMPARE(row.perKey, row.category == int(PS::DRUM));
    }
  // The other cases loop over this table, so a row dropped from it would go unnoticed without a
  // fixed count.
  QCOMPARE(kiv::ted::gui::instPanelRows().size(), size_t(25));
  // The ranges the conversions are built for.
  QCOMPARE(m_page->form()->instCoarseTuneSpinBox->minimum(), -24);
  QCOMPARE(m_page->form()->instCoarseTuneSpinBox->maximum(), 24);
  // The fine range holds exactly 512 values, which is the size of one coarse step in the packed
  // pitch item. That gives each packed number a single split into coarse and fine.
  QCOMPARE(m_page->form()->instFineTuneSpinBox->minimum(), -256);
  QCOMPARE(m_page->form()->instFineTuneSpinBox->maximum(), 255);
  for (const PanelRow &row : kiv::ted::gui::instPanelRows())
    if (row.isEnvelope()) {
      QCOMPARE(lowOf(m_page.get(), row), -64);
      QCOMPARE(highOf(m_page.get(), row), 63);
    }
}

// Goes both ways for each row: first control to item, then item to control through
// loadToneIntoEditor(). The items hold the shown number unchanged, so v is compared and stored
// without a conversion.
void TstDrumPanel::commonControlsWriteAndLoad() {
  ToneEditDelegate &d = m_page->delegate();
  for (const PanelRow &row : kiv::ted::gui::drumCommonRows()) {
    // Starts from the top so that the first step, to 0, is a real change. Qt sends no change
    // signal when a control is set to the value it already has, and nothing would be written.
    setControl(m_page.get(), row, highOf(m_page.get(), row));
    for (int v = 0; v <= highOf(m_page.get(), row); ++v) {
      // Odd values go in through the dial and even ones through the spin box, so one pass covers
      // both ways of editing.
      if (row.dial && (v & 1))
        m_page->findChild<QDial *>(row.dial)->setValue(v);
      else
        setControl(m_page.get(), row, v);
      QVERIFY2(stored(d, row, 0) == v, row.control);
      if (row.dial)
        QCOMPARE(m_page->findChild<QDial *>(row.dial)->value(), v);
    }
    // The first pass left the control at its top value, so the 0 stored first can show up only if
    // the load really sets the control.
    for (int v = 0; v <= highOf(m_page.get(), row); ++v) {
      store(d, row, 0, v);
      m_page->loadToneIntoEditor();
      QCOMPARE(controlValue(m_page.get(), row), v);
    }
  }
}

void TstDrumPanel::instControlsWriteTheSelectedKeyOverTheirRange() {
  ToneEditDelegate &d = m_page->delegate();
  QVERIFY(placeAndSelect(40));
  QVERIFY(m_page->form()->instGroupBox->isEnabled());
  for (const PanelRow &row : kiv::ted::gui::instPanelRows()) {
    // Key 0 is what the panel shows when no single wave is selected, so an edit sent to that key
    // by mistake would be caught by the check after the loop.
    const int key0 = stored(d, row, 0);
    setControl(m_page.get(), row, highOf(m_page.get(), row));
    for (int v = lowOf(m_page.get(), row); v <= highOf(m_page.get(), row); ++v) {
      // Must be read before the edit: a pitch half is packed over the other half already stored,
      // and the expected value needs that old number.
      const int before = stored(d, row, 40);
      // The bit test also works below zero: -63 & 1 is 1, so -63 goes through the dial where the
      // row has one.
      if (row.dial && (v & 1))
        m_page->findChild<QDial *>(row.dial)->setValue(v);
      else
        setControl(m_page.get(), row, v);
      const int want = conv::toDataOver(row.kind, row.offset, v, before);
      const int got = stored(d, row, 40);
      // The second comparison looks at the low 16 bits as a signed number, since a negative pitch
      // may be read back unsigned. For example, 65124 and -412 are the same 16-bit value.
      QVERIFY2(got == want || int(short(got)) == int(short(want)),
               qPrintable(QString("%1 = %2 stored %3, want %4")
                              .arg(row.control).arg(v).arg(got).arg(want)));
      QCOMPARE(shownOf(row, got), v);
    }
    QVERIFY2(stored(d, row, 0) == key0, row.control); // another key is left alone
  }
  // Fixed points of the level and time conversions on the inst items.
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  // The loop above takes its expected values from the conversion functions, so an error inside
  // them would pass it. These literal numbers would not, and they show that the pitch time has its
  // own scale: 63 is stored as 80 there but as 255 for the filter time.
  ui->instPitchEnvAttackTimeSpinBox->setValue(63);
  QCOMPARE(stored(d, instRow("instPitchEnvAttackTimeSpinBox"), 40), 80);
  ui->instFilterEnvAttackTimeSpinBox->setValue(63);
  QCOMPARE(stored(d, instRow("instFilterEnvAttackTimeSpinBox"), 40), 255);
  ui->instFilterEnvAttackTimeSpinBox->setValue(-64);
  QCOMPARE(stored(d, instRow("instFilterEnvAttackTimeSpinBox"), 40), 0);
  ui->instAmpPanSpinBox->setValue(-64);
  QCOMPARE(stored(d, instRow("instAmpPanSpinBox"), 40), 0);
}

void TstDrumPanel::everyStoredInstValueLoadsBack() {
  // For every step i each row stores the data of its i-th control value
  // (held at its top) for key 40; one load of the key shows them all.  The
  // two pitch halves are stored together as one packed value.
  ToneEditDelegate &d = m_page->delegate();
  QVERIFY(placeAndSelect(40));
  const auto &rows = kiv::ted::gui::instPanelRows();
  const PanelRow &coarse = instRow("instCoarseTuneSpinBox");
  const PanelRow &fine = instRow("instFineTuneSpinBox");
  // Rows with short ranges stay at their top while longer ones go on. Coarse tune reaches 24 at i
  // = 48 and keeps it, while fine tune is then at -208.
  auto valueAt = [this](const PanelRow &row, int i) {
    return std::min(lowOf(m_page.get(), row) + i, highOf(m_page.get(), row));
  };
  // The first 128 steps cover a range of -64 to 63 completely. After that every seventh step is
  // taken to save time on the 512 fine values; the last one is i = 506, which is fine 250.
  for (int i = 0; i < 512; i += (i < 128 ? 1 : 7)) {
    for (const PanelRow &row : rows)
      if (&row != &coarse && &row != &fine)
        store(d, row, 40, conv::toData(row.kind, row.offset, valueAt(row, i)));
    // Storing the halves one after the other as separate items would let the second overwrite the
    // first. At i = 10 they are -14 and -246, packed as -14 * 512 - 246 = -7414.
    store(d, coarse, 40, conv::packPitch(valueAt(coarse, i), valueAt(fine, i)));
    m_page->loadInstParameters(40);
    for (const PanelRow &row : rows) {
      QVERIFY2(controlValue(m_page.get(), row) == valueAt(row, i),
               qPrintable(QString("%1: %2, want %3")
                              .arg(row.control).arg(controlValue(m_page.get(), row))
                              .arg(valueAt(row, i))));
      if (row.dial)
        QCOMPARE(m_page->findChild<QDial *>(row.dial)->value(), valueAt(row, i));
    }
  }
  // Stored values outside a combo box's items show its first item.
  store(d, instRow("instAssignGroupComboBox"), 40, 16);
  // The loop left this box on its last item, so index 0 afterwards comes from this load.
  m_page->loadInstParameters(40);
  QCOMPARE(m_page->form()->instAssignGroupComboBox->currentIndex(), 0);
}

void TstDrumPanel::nothingIsWrittenWithoutOneSelectedWave() {
  ToneEditDelegate &d = m_page->delegate();
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  const PanelRow &cutoff = instRow("instCutoffSpinBox");
  const int before = stored(d, cutoff, 0);
  // Without a selection the dial and spin box still follow each other; just the write to the
  // delegate is held back.
  ui->instCutoffDial->setValue(37);
  QCOMPARE(ui->instCutoffSpinBox->value(), 37);
  QCOMPARE(stored(d, cutoff, 0), before);
  ui->instFilterEnvDecayTimeSpinBox->setValue(20); // moves its corner only
  QCOMPARE(ui->instFilterGraphicalEnvelopeAdjuster->corner(2)->currentTime(), 20);
  // Key 127 is not touched in this case and serves as the reference for an unedited value.
  for (int key : {0, 12})
    QCOMPARE(stored(d, instRow("instFilterEnvDecayTimeSpinBox"), key),
             stored(d, instRow("instFilterEnvDecayTimeSpinBox"), 127));

  // Selecting one wave of key 12 shows key 12's values; then edits go there.
  store(d, cutoff, 12, conv::levelToData(-30));
  // Selecting the wave is what loads key 12 into the panel; no load function is called here. It
  // replaces the 37 left in the box by the dial.
  WaveArea *a = placeAndSelect(12);
  QVERIFY(a);
  QCOMPARE(ui->instCutoffSpinBox->value(), -30);
  ui->instCutoffSpinBox->setValue(5);
  QCOMPARE(stored(d, cutoff, 12), conv::levelToData(5));

  // Two selected waves: the panel shows key 0 and writes nothing.
  WaveArea *b = m_page->waveLayout()->addWave(WaveRange{20, 20, 116, 127},
                                              wavemaptest::fixtureUrl("tonefile/mono16_44k.wav"));
  QVERIFY(b);
  // Both waves are selected explicitly, so the case does not depend on what addWave() leaves
  // selected.
  b->setSelected(true);
  a->setSelected(true);
  QVERIFY(!ui->instGroupBox->isEnabled());
  ui->instCutoffSpinBox->setValue(-7);
  QCOMPARE(stored(d, cutoff, 12), conv::levelToData(5));
  // Key 20 has had no edit, so it must still hold the same starting value that was read from key
  // 0.
  QCOMPARE(stored(d, cutoff, 20), before);
  QCOMPARE(stored(d, cutoff, 0), before);
}

void TstDrumPanel::comboWithoutSelectionWritesNothing() {
  ToneEditDelegate &d = m_page->delegate();
  QVERIFY(placeAndSelect(40));
  for (const auto *table : {&kiv::ted::gui::drumCommonRows(), &kiv::ted::gui::instPanelRows()})
    for (const PanelRow &row : *table) {
      if (!row.isCombo())
        continue;
      // Index 1 is stored first so that there is a known value to lose. Index -1 is Qt's "no item"
      // state, which also sends a change signal and must not reach the item as data.
      setControl(m_page.get(), row, 1);
      QCOMPARE(stored(d, row, 40), 1);
      setControl(m_page.get(), row, -1);
      QVERIFY2(stored(d, row, 40) == 1, row.control);
    }
}

// The packed item is coarse * 512 + fine, with fine from -256 to 255. Each row stores a number,
// edits one control and gives the item and both halves expected afterwards.
void TstDrumPanel::pitchHalvesShareOneItem_data() {
  QTest::addColumn<int>("storedBefore");
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("storedAfter"); // as a signed 16-bit number
  QTest::addColumn<int>("coarse");      // shown after
  QTest::addColumn<int>("fine");
  // Changing the coarse half must keep the fine one: -1 * 512 + 100 = -412.
  QTest::newRow("coarse -1 over fine 100")
      << conv::packPitch(0, 100) << "instCoarseTuneSpinBox" << -1 << -412 << -1 << 100;
  QTest::newRow("fine -256 under coarse 3")
      << conv::packPitch(3, 0) << "instFineTuneSpinBox" << -256 << 1280 << 3 << -256;
  // The edited control belongs to another item, so 300 must stay as it is. Being above 255 it
  // cannot be shown as fine alone and splits into 1 * 512 - 212.
  QTest::newRow("fine above 255 shows as the next semitone")
      << 300 << "instAmpVolumeSpinBox" << 9 << 300 << 1 << -212;
  // This is the highest packed value, 24 * 512 + 255 = 12543, reached from the lowest coarse step.
  QTest::newRow("coarse 24 over fine 255")
      << conv::packPitch(-24, 255) << "instCoarseTuneSpinBox" << 24 << 12543 << 24 << 255;
}

void TstDrumPanel::pitchHalvesShareOneItem() {
  QFETCH(int, storedBefore);
  QFETCH(QString, control);
  QFETCH(int, value);
  QFETCH(int, storedAfter);
  QFETCH(int, coarse);
  QFETCH(int, fine);
  ToneEditDelegate &d = m_page->delegate();
  const PanelRow &pitch = instRow("instCoarseTuneSpinBox");
  // Stored before the wave is selected, so that the selection loads these halves into the panel
  // and the edit starts from them.
  store(d, pitch, 40, storedBefore);
  QVERIFY(placeAndSelect(40));
  m_page->findChild<QSpinBox *>(control)->setValue(value);
  QCOMPARE(int(short(stored(d, pitch, 40))), storedAfter);
  // Loading again makes the checks below read the stored item and not what the edit left in the
  // controls.
  m_page->loadInstParameters(40);
  QCOMPARE(m_page->form()->instCoarseTuneSpinBox->value(), coarse);
  QCOMPARE(m_page->form()->instFineTuneSpinBox->value(), fine);
  QCOMPARE(m_page->form()->instCoarseTuneDial->value(), coarse);
  QCOMPARE(m_page->form()->instFineTuneDial->value(), fine);
}

void TstDrumPanel::envelopeSpinBoxesAndCorners() {
  ToneEditDelegate &d = m_page->delegate();
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  QVERIFY(placeAndSelect(40));
  GraphicalEnvelopeAdjuster *filter = ui->instFilterGraphicalEnvelopeAdjuster;
  QCOMPARE(filter->cornerCount(), 4);
  QCOMPARE(ui->instPitchGraphicalEnvelopeAdjuster->cornerCount(), 4);
  QCOMPARE(ui->instAmpGraphicalEnvelopeAdjuster->cornerCount(), 4);

  // A level edit moves its corner silently; a time edit reports the corner,
  // whose slot writes time and level.
  QSignalSpy corners(filter, &GraphicalEnvelopeAdjuster::cornerPosChanged);
  // The spy was set up after the wave was selected, so signals sent while key 40 was loaded are
  // not counted.
  ui->instFilterEnvAttackLevelSpinBox->setValue(-20);
  QCOMPARE(corners.count(), 0);
  // The corner has to take over the new level even without a signal. The later time edit writes
  // the corner's time and level together, and a stale corner would put the old level back over
  // -20.
  QCOMPARE(filter->corner(1)->currentLevel(), -20);
  ui->instFilterEnvAttackTimeSpinBox->setValue(30);
  QCOMPARE(corners.count(), 1);
  QCOMPARE(stored(d, instRow("instFilterEnvAttackTimeSpinBox"), 40), conv::levelToData(30));
  QCOMPARE(stored(d, instRow("instFilterEnvAttackLevelSpinBox"), 40), conv::levelToData(-20));

  // A dragged corner sets its two spin boxes and writes both items.
  emit ui->instAmpGraphicalEnvelopeAdjuster->cornerPosChanged(2, 11, -33);
  QCOMPARE(ui->instAmpEnvDecayTimeSpinBox->value(), 11);
  QCOMPARE(ui->instAmpEnvDecayLevelSpinBox->value(), -33);
  QCOMPARE(stored(d, instRow("instAmpEnvDecayTimeSpinBox"), 40), conv::levelToData(11));
  QCOMPARE(stored(d, instRow("instAmpEnvDecayLevelSpinBox"), 40), conv::levelToData(-33));
  emit ui->instPitchGraphicalEnvelopeAdjuster->cornerPosChanged(1, -9, 0);
  QCOMPARE(ui->instPitchEnvAttackTimeSpinBox->value(), -9);
  // The pitch envelope stores its time through timeToRate(), unlike the filter and amp times,
  // which use levelToData().
  QCOMPARE(stored(d, instRow("instPitchEnvAttackTimeSpinBox"), 40), conv::timeToRate(-9));

  // The locked corners (pitch 2 and 3, filter and amp 3) never move.
  for (auto *adj : {ui->instPitchGraphicalEnvelopeAdjuster, ui->instFilterGraphicalEnvelopeAdjuster,
                    ui->instAmpGraphicalEnvelopeAdjuster}) {
    const QPointF at = adj->corner(3)->pos();
    adj->setCornerTime(3, -30);
    adj->setCornerLevel(3, 10);
    QCOMPARE(adj->corner(3)->pos(), at);
  }
  const QPointF decay = ui->instPitchGraphicalEnvelopeAdjuster->corner(2)->pos();
  ui->instPitchGraphicalEnvelopeAdjuster->setCornerTime(2, -40);
  QCOMPARE(ui->instPitchGraphicalEnvelopeAdjuster->corner(2)->pos(), decay);
}

void TstDrumPanel::pastedWaveCopiesItsKey() {
  ToneEditDelegate &d = m_page->delegate();
  QVERIFY(placeAndSelect(40));
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  ui->instCutoffSpinBox->setValue(-17);
  ui->instAssignGroupComboBox->setCurrentIndex(9);
  ui->instFineTuneSpinBox->setValue(-99);
  // Key 52 still has its own values here. The 0 checked next proves that the panel has switched
  // keys, so the -17 seen later must come from the copy.
  QVERIFY(placeAndSelect(52));
  QCOMPARE(ui->instCutoffSpinBox->value(), 0);
  // Sent by hand in place of a real paste, with the source key first and the target key second.
  // The panel is showing key 52, so it has to refresh as well as the stored items.
  emit m_page->waveLayout()->instWaveCopied(40, 52);
  QCOMPARE(ui->instCutoffSpinBox->value(), -17);
  QCOMPARE(ui->instAssignGroupComboBox->currentIndex(), 9);
  QCOMPARE(ui->instFineTuneSpinBox->value(), -99);
  for (const PanelRow &row : kiv::ted::gui::instPanelRows())
    QVERIFY2(stored(d, row, 52) == stored(d, row, 40), row.control);
}

void TstDrumPanel::drumToneFileLoadsIntoMapAndPanels() {
  // A drum tone written with waves on keys 40 and 52 and values on both.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  ToneEditDelegate &d = m_page->delegate();
  ToneEditDelegate::SourceList sources;
  for (int key : {40, 52}) {
    WaveSource s;
    s.drumKey = quint8(key);
    s.setPath(wavemaptest::fixture("tonefile/mono16_44k.wav"), 0);
    sources.push_back(s);
  }
  d.setWaveSources(sources);
  const PanelRow &cutoff = instRow("instCutoffSpinBox");
  // Opposite signs make the two keys distinguishable, so values loaded for the wrong key would
  // show.
  store(d, cutoff, 40, conv::levelToData(21));
  store(d, cutoff, 52, conv::levelToData(-21));
  // Items 50 and 76 are the ones checked below through the reverb send controls and the pan
  // position box.
  d.setParameterValue(99, PS::TONE, 0, 50);
  d.setParameterValue(1, PS::TONE, 0, 76);
  const QString path = dir.filePath("DRUMS");
  QCOMPARE(d.writeToneFile(path), 0);

  // A second page does the loading, so nothing in its controls can be left over from the writing.
  // The first page is still alive and has not yet saved an edit state that this one could restore.
  auto page = std::make_unique<Page>();
  page->delegate().setTimbreKind(ToneEditDelegate::Drum);
  // The path is asked back from the writing delegate instead of assuming that it equals the one
  // passed in.
  QCOMPARE(page->delegate().loadToneFile(d.writtenToneFilePath()), 0);
  page->waveLayout()->setMode(ToneEditDelegate::Drum);
  page->setTimbreType(ToneEditDelegate::Drum);
  page->loadToneIntoEditor();

  QList<WaveRange> ranges;
  for (WaveArea *a : page->waveLayout()->waveAreas())
    ranges << a->range();
  QCOMPARE(ranges.size(), 2);
  // Looked up with contains(), because the order of the wave areas is not part of what is tested.
  QVERIFY(ranges.contains(WaveRange{40, 40, 116, 127}));
  QVERIFY(ranges.contains(WaveRange{52, 52, 116, 127}));
  Ui::ToneEditorWidgetForPublish *ui = page->form();
  QCOMPARE(ui->drumReverbSendSpinBox->value(), 99);
  QCOMPARE(ui->drumReverbSendDial->value(), 99);
  QCOMPARE(ui->drumPanPositionComboBox->currentIndex(), 1);
  // Nothing selected: the inst panel shows key 0 and is disabled.
  int key0 = 0;
  page->delegate().getParameter(key0, PS::DRUM, 0, cutoff.item, {0}, false);
  QCOMPARE(ui->instCutoffSpinBox->value(), conv::levelFromData(key0));
  QVERIFY(!ui->instGroupBox->isEnabled());

  // Selecting a wave shows its key's values as written.
  for (int key : {52, 40}) {
    // The areas change one at a time, so in between there may be two selected waves or none. The
    // panel has to end up on the key of the last state.
    for (WaveArea *a : page->waveLayout()->waveAreas())
      a->setSelected(a->range().keyLow == key);
    QCOMPARE(ui->instCutoffSpinBox->value(), key == 40 ? 21 : -21);
  }
}

// A picture of the drum page's Tone tab with one inst selected, written only
// when VQ_SHOTS names a folder.
void TstDrumPanel::renderDrumTone() {
  const QString dir = qEnvironmentVariable("VQ_SHOTS");
  if (dir.isEmpty())
    QSKIP("set VQ_SHOTS to a folder to write the picture");
  // QPixmap::save() does not create missing folders, so the folder must exist before the pictures
  // are written.
  QDir().mkpath(dir);
  QVERIFY(placeAndSelect(38));
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  ui->instCoarseTuneSpinBox->setValue(-3);
  ui->instFineTuneSpinBox->setValue(120);
  ui->instPitchEnvInitialLevelSpinBox->setValue(40);
  ui->instPitchEnvAttackTimeSpinBox->setValue(20);
  ui->instFilterEnvInitialLevelSpinBox->setValue(30);
  ui->instFilterEnvAttackLevelSpinBox->setValue(50);
  ui->instFilterEnvAttackTimeSpinBox->setValue(-20);
  ui->instFilterEnvDecayLevelSpinBox->setValue(-10);
  ui->instFilterEnvDecayTimeSpinBox->setValue(10);
  ui->instAmpEnvInitialLevelSpinBox->setValue(-64);
  ui->instAmpEnvAttackLevelSpinBox->setValue(63);
  ui->instAmpEnvAttackTimeSpinBox->setValue(-40);
  ui->instAmpEnvDecayLevelSpinBox->setValue(20);
  ui->instAmpEnvDecayTimeSpinBox->setValue(30);
  ui->instAssignGroupComboBox->setCurrentIndex(3);
  ui->drumReverbSendSpinBox->setValue(64);
  m_page->resize(1100, 1300);
  m_page->show();
  ui->tabWidget->setCurrentIndex(0);
  // The window must be on screen and laid out at its final size before it is grabbed.
  QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
  QVERIFY(m_page->grab().save(dir + "/drum_page.png"));
  QVERIFY(ui->instGroupBox->grab().save(dir + "/drum_inst_panel.png"));
  QVERIFY(ui->instGeneralGroupBox->grab().save(dir + "/drum_common_panel.png"));
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here,
// after the class definition.
VQ_TEST_MAIN(TstDrumPanel)
#include "tst_drumpanel.moc"

// The DSP panel of the user tone page: the algorithm box lists the 21
// algorithms, writes the tone's algorithm and rebuilds the parameter rows;
// every row of every algorithm writes its element with its conversion over
// the whole shown range and shows every stored value again after loading;
// numbers without an algorithm load as "Through"; a combo box without a
// selection writes nothing.

#include "lb/source/midi/ps/bitplacement.h"
#include "ted/gui/usertone/tonedsppanel.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "tests/support/testmain.h"
#include "ui_toneeditorwidgetforpublish.h"

#include <QComboBox>
#include <QDial>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using kiv::ted::data::DspAlgorithm;
using kiv::ted::data::DspParameter;
using kiv::ted::data::ToneEditDelegate;
using kiv::ted::gui::DspPanelRow;
using kiv::ted::gui::ToneEditorWidgetForPublish;
namespace dspconv = kiv::ted::gui::dspconv;

namespace {

class Page : public ToneEditorWidgetForPublish {
public:
  using ToneEditorWidgetForPublish::loadToneIntoEditor;
};

const auto Tone = ToneEditDelegate::Category(kiv::ted::gui::DspCategory);

int storedAlgorithm(ToneEditDelegate &d) {
  int v = -12345;
  d.getParameterValue(v, Tone, 0, kiv::ted::gui::DspAlgorithmItem, false);
  return v;
}
int storedElement(ToneEditDelegate &d, int element) {
  int v = -12345;
  d.getParameterValueAt(v, Tone, 0, kiv::ted::gui::DspParameterItem, quint8(element), false);
  return v;
}
// Stores without the delegate's algorithm side effects on item 79.
void storeElement(ToneEditDelegate &d, int element, int value) {
  d.setParameterValueAt(value, Tone, 0, kiv::ted::gui::DspParameterItem, quint8(element));
}

template <typename T> T *widget(QWidget *page, const char *name) {
  return page->findChild<T *>(QLatin1String(name));
}

// Names of the widgets of the rows that are not hidden.
QStringList shownWidgets(QWidget *page) {
  QStringList out;
  for (const DspPanelRow &r : kiv::ted::gui::dspPanelRows())
    for (const char *name : {r.label, r.spin, r.dial, r.combo})
      if (!widget<QWidget>(page, name)->isHidden())
        out << QLatin1String(name);
  return out;
}

const QStringList AlgorithmNames{
    "Through",     "Equalizer",  "Compressor",    "Limiter",      "Enhancer",
    "Early Reflection", "Phaser", "Chorus",       "Flanger",      "Tremolo",
    "Auto Pan",    "Rotary",     "Drive Rotary",  "LFO Wah",      "Auto Wah",
    "Distortion",  "Pitch Shifter", "Multi Chorus", "Ring Modulator", "Delay",
    "Piano Effect"};

} // namespace

class TstDspPanel : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void cleanup();
  void startsWithThrough();
  void algorithmRebuildsTheRows_data();
  void algorithmRebuildsTheRows();
  void everyRowWritesAndLoadsEveryValue_data();
  void everyRowWritesAndLoadsEveryValue();
  void fixedPoints();
  void loadingTheShownAlgorithmKeepsTheRows();
  void numberWithoutAlgorithmLoadsAsThrough_data();
  void numberWithoutAlgorithmLoadsAsThrough();
  void valueWithoutNameLoadsAsTheFirstName();
  void comboBoxWithoutSelectionWritesNothing();
  void renderPanel();
  void cleanupTestCase() { m_page.reset(); }

private:
  // A melody page with fresh tone data, showing the DSP tab.
  void makeMelodyPage();
  std::unique_ptr<Page> m_page;
};

void TstDspPanel::initTestCase() {
  vqInitSchemaResources();
}

// One page serves every case (building the page is the slow part); each
// case starts from fresh tone data.
void TstDspPanel::init() {
  if (!m_page)
    m_page = std::make_unique<Page>();
  m_page->hide();
}
void TstDspPanel::cleanup() {}

void TstDspPanel::makeMelodyPage() {
  m_page->waveLayout()->setMode(0);
  m_page->setTimbreType(0);
  m_page->delegate().setTimbreKind(ToneEditDelegate::Melody);
  // Fresh tone data holds "Through"; the box shows it as on a new page.
  m_page->form()->dspAlgorithmComboBox->setCurrentIndex(0);
}

void TstDspPanel::startsWithThrough() {
  // A page just built.
  m_page = std::make_unique<Page>();
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  QStringList names;
  for (int i = 0; i < ui->dspAlgorithmComboBox->count(); ++i)
    names << ui->dspAlgorithmComboBox->itemText(i);
  QCOMPARE(names, AlgorithmNames);
  const auto &list = m_page->dspAlgorithmList();
  QCOMPARE(list.size(), 21);
  for (int i = 0; i < list.size(); ++i) {
    QCOMPARE(list.at(i).id, i); // a combo index is an algorithm number
    QVERIFY(list.at(i).parameters7.size() <= kiv::ted::gui::DspRowCount);
  }
  QCOMPARE(ui->dspAlgorithmComboBox->currentIndex(), 0);
  QCOMPARE(shownWidgets(m_page.get()), QStringList{"dspParameter1Label"});
  QCOMPARE(ui->dspParameter1Label->text(), QStringLiteral("Nothing."));
  // The data of a fresh tone holds "Through".
  makeMelodyPage();
  QCOMPARE(storedAlgorithm(m_page->delegate()), 0);
}

void TstDspPanel::algorithmRebuildsTheRows_data() {
  QTest::addColumn<int>("algorithm");
  for (int a = 0; a < AlgorithmNames.size(); ++a)
    QTest::newRow(qPrintable(AlgorithmNames[a])) << a;
}

void TstDspPanel::algorithmRebuildsTheRows() {
  QFETCH(int, algorithm);
  makeMelodyPage();
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  ToneEditDelegate &d = m_page->delegate();
  // Start from another algorithm with every element changed, so that the
  // rebuild must write each row.
  ui->dspAlgorithmComboBox->setCurrentIndex(algorithm == 1 ? 2 : 1);
  for (int e = 0; e < 32; ++e)
    storeElement(d, e, 99);
  QSignalSpy spy(ui->dspAlgorithmComboBox, SIGNAL(currentIndexChanged(int)));
  ui->dspAlgorithmComboBox->setCurrentIndex(algorithm);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(storedAlgorithm(d), algorithm);

  const DspAlgorithm &a = m_page->dspAlgorithmList().at(algorithm);
  QStringList expectShown;
  if (a.parameters7.isEmpty()) {
    expectShown << "dspParameter1Label";
    QCOMPARE(ui->dspParameter1Label->text(), QStringLiteral("Nothing."));
  }
  for (int row = 0; row < a.parameters7.size(); ++row) {
    const DspParameter &p = a.parameters7.at(row);
    const DspPanelRow &r = kiv::ted::gui::dspPanelRows()[size_t(row)];
    QCOMPARE(int(r.element), row);
    QCOMPARE(widget<QLabel>(m_page.get(), r.label)->text(), p.displayName);
    expectShown << r.label;
    if (dspconv::isNamed(p)) {
      expectShown << r.combo;
      auto *box = widget<QComboBox>(m_page.get(), r.combo);
      QStringList items;
      for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
      QVERIFY(!items.isEmpty());
      QCOMPARE(items, dspconv::valueNames(p));
      QCOMPARE(box->currentIndex(), 0);
      QCOMPARE(storedElement(d, row), 0); // the first name
    } else {
      expectShown << r.spin << r.dial;
      auto *spin = widget<QSpinBox>(m_page.get(), r.spin);
      auto *dial = widget<QDial>(m_page.get(), r.dial);
      QCOMPARE(spin->minimum(), p.minimum - p.centre);
      QCOMPARE(spin->maximum(), p.maximum - p.centre);
      QCOMPARE(dial->minimum(), spin->minimum());
      QCOMPARE(dial->maximum(), spin->maximum());
      QCOMPARE(spin->value(), p.defaultValue - p.centre);
      QCOMPARE(dial->value(), spin->value());
      QCOMPARE(storedElement(d, row), p.defaultValue);
    }
  }
  // Rows beyond the parameters are hidden; their elements are 0.
  std::sort(expectShown.begin(), expectShown.end());
  QStringList shown = shownWidgets(m_page.get());
  std::sort(shown.begin(), shown.end());
  QCOMPARE(shown, expectShown);
  for (int e = a.parameters7.size(); e < 32; ++e)
    QCOMPARE(storedElement(d, e), 0);
}

void TstDspPanel::everyRowWritesAndLoadsEveryValue_data() { algorithmRebuildsTheRows_data(); }

void TstDspPanel::everyRowWritesAndLoadsEveryValue() {
  QFETCH(int, algorithm);
  makeMelodyPage();
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  ToneEditDelegate &d = m_page->delegate();
  ui->dspAlgorithmComboBox->setCurrentIndex(algorithm);
  const DspAlgorithm &a = m_page->dspAlgorithmList().at(algorithm);
  auto low = [](const DspParameter &p) { return dspconv::isNamed(p) ? 0 : dspconv::shownMinimum(p); };
  auto high = [](const DspParameter &p) {
    return dspconv::isNamed(p) ? dspconv::valueNames(p).size() - 1 : dspconv::shownMaximum(p);
  };

  // Writing: every shown value of every row, by spin box and by dial (or by
  // the combo box), lands in the row's element with the row's conversion.
  int widest = 0;
  for (int row = 0; row < a.parameters7.size(); ++row) {
    const DspParameter &p = a.parameters7.at(row);
    const DspPanelRow &r = kiv::ted::gui::dspPanelRows()[size_t(row)];
    widest = std::max(widest, high(p) - low(p) + 1);
    for (int v = low(p); v <= high(p); ++v) {
      if (dspconv::isNamed(p)) {
        widget<QComboBox>(m_page.get(), r.combo)->setCurrentIndex(v);
      } else {
        // Away first, so that every value is a change.
        widget<QSpinBox>(m_page.get(), r.spin)->setValue(v == low(p) ? high(p) : low(p));
        if (v & 1)
          widget<QDial>(m_page.get(), r.dial)->setValue(v);
        else
          widget<QSpinBox>(m_page.get(), r.spin)->setValue(v);
        QCOMPARE(widget<QSpinBox>(m_page.get(), r.spin)->value(), v);
        QCOMPARE(widget<QDial>(m_page.get(), r.dial)->value(), v);
      }
      QCOMPARE(storedElement(d, row), dspconv::toData(p, v));
      QCOMPARE(m_page->dspParameterToData(row, v), dspconv::toData(p, v));
      QCOMPARE(m_page->dspParameterFromData(row, dspconv::toData(p, v)), v);
    }
  }

  // Loading: every value in range of every row comes back after loading a
  // tone that holds it; the tone data ends holding what it held.
  for (int step = 0; step < widest; ++step) {
    QVector<int> shownValues;
    for (int row = 0; row < a.parameters7.size(); ++row) {
      const DspParameter &p = a.parameters7.at(row);
      const int v = low(p) + (step + row) % (high(p) - low(p) + 1);
      shownValues << v;
      storeElement(d, row, dspconv::toData(p, v));
    }
    m_page->loadToneIntoEditor();
    QCOMPARE(ui->dspAlgorithmComboBox->currentIndex(), algorithm);
    QCOMPARE(storedAlgorithm(d), algorithm);
    for (int row = 0; row < a.parameters7.size(); ++row) {
      const DspParameter &p = a.parameters7.at(row);
      const DspPanelRow &r = kiv::ted::gui::dspPanelRows()[size_t(row)];
      const int shown = dspconv::isNamed(p) ? widget<QComboBox>(m_page.get(), r.combo)->currentIndex()
                                            : widget<QSpinBox>(m_page.get(), r.spin)->value();
      QCOMPARE(shown, shownValues[row]);
      QCOMPARE(storedElement(d, row), dspconv::toData(p, shownValues[row]));
    }
  }
}

void TstDspPanel::fixedPoints() {
  // A numeric parameter 0..127 with centre 64 shows -64..63, its stored 101
  // shows 37 and 37 typed writes 101; a parameter with two names (such as
  // "Slow" and "Fast") has exactly these two items and the second, chosen
  // with the arrow key, writes 1.
  makeMelodyPage();
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  ToneEditDelegate &d = m_page->delegate();
  bool centred = false;
  bool onOff = false;
  const auto &list = m_page->dspAlgorithmList();
  for (int a = 0; a < list.size(); ++a)
    for (int row = 0; row < list.at(a).parameters7.size(); ++row) {
      const DspParameter &p = list.at(a).parameters7.at(row);
      const DspPanelRow &r = kiv::ted::gui::dspPanelRows()[size_t(row)];
      if (!centred && !dspconv::isNamed(p) && p.minimum == 0 && p.maximum == 127 &&
          p.centre == 64) {
        centred = true;
        ui->dspAlgorithmComboBox->setCurrentIndex(a);
        auto *spin = widget<QSpinBox>(m_page.get(), r.spin);
        QCOMPARE(spin->minimum(), -64);
        QCOMPARE(spin->maximum(), 63);
        storeElement(d, row, 101);
        m_page->loadToneIntoEditor();
        QCOMPARE(spin->value(), 37);
        spin->setValue(0);
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, "37");
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(storedElement(d, row), 101);
      }
      if (!onOff && dspconv::valueNames(p).size() == 2) {
        onOff = true;
        ui->dspAlgorithmComboBox->setCurrentIndex(a);
        auto *box = widget<QComboBox>(m_page.get(), r.combo);
        QCOMPARE(box->count(), 2);
        QCOMPARE(storedElement(d, row), 0);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentText(), dspconv::valueNames(p).at(1));
        QCOMPARE(storedElement(d, row), 1);
      }
    }
  QVERIFY(centred);
  QVERIFY(onOff);
}

void TstDspPanel::loadingTheShownAlgorithmKeepsTheRows() {
  // Loading a tone whose algorithm the box already shows sets the values
  // only: no combo box is refilled.
  makeMelodyPage();
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  ToneEditDelegate &d = m_page->delegate();
  const auto &list = m_page->dspAlgorithmList();
  int algorithm = -1;
  int namedRow = -1;
  for (int a = 0; a < list.size() && algorithm < 0; ++a)
    for (int row = 0; row < list.at(a).parameters7.size(); ++row)
      if (dspconv::valueNames(list.at(a).parameters7.at(row)).size() >= 2) {
        algorithm = a;
        namedRow = row;
        break;
      }
  QVERIFY(algorithm > 0);
  ui->dspAlgorithmComboBox->setCurrentIndex(algorithm);
  auto *box = widget<QComboBox>(m_page.get(), kiv::ted::gui::dspPanelRows()[size_t(namedRow)].combo);
  storeElement(d, namedRow, 1);
  QSignalSpy algorithmSpy(ui->dspAlgorithmComboBox, SIGNAL(currentIndexChanged(int)));
  QSignalSpy rowSpy(box, SIGNAL(currentIndexChanged(int)));
  m_page->loadToneIntoEditor();
  QCOMPARE(algorithmSpy.count(), 0);
  QCOMPARE(rowSpy.count(), 1); // 0 -> 1, no refill through -1
  QCOMPARE(box->currentIndex(), 1);
  QCOMPARE(storedElement(d, namedRow), 1);
}

void TstDspPanel::numberWithoutAlgorithmLoadsAsThrough_data() {
  QTest::addColumn<int>("shownBefore");
  QTest::addColumn<int>("stored");
  QTest::newRow("21, box on Chorus") << 7 << 21;
  QTest::newRow("21, box on Through") << 0 << 21;
  QTest::newRow("127, box on Delay") << 19 << 127;
  QTest::newRow("16383, box on Through") << 0 << 16383;
}

void TstDspPanel::numberWithoutAlgorithmLoadsAsThrough() {
  QFETCH(int, shownBefore);
  QFETCH(int, stored);
  makeMelodyPage();
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  ToneEditDelegate &d = m_page->delegate();
  ui->dspAlgorithmComboBox->setCurrentIndex(shownBefore);
  d.setParameterValue(stored, Tone, 0, kiv::ted::gui::DspAlgorithmItem);
  storeElement(d, 0, 55);
  QCOMPARE(storedAlgorithm(d), stored);
  m_page->loadToneIntoEditor();
  QCOMPARE(ui->dspAlgorithmComboBox->currentIndex(), 0);
  QCOMPARE(ui->dspAlgorithmComboBox->currentText(), QStringLiteral("Through"));
  QCOMPARE(storedAlgorithm(d), 0);
  QCOMPARE(storedElement(d, 0), 0);
  QCOMPARE(shownWidgets(m_page.get()), QStringList{"dspParameter1Label"});
  QCOMPARE(ui->dspParameter1Label->text(), QStringLiteral("Nothing."));
}

void TstDspPanel::valueWithoutNameLoadsAsTheFirstName() {
  // A stored value of a named parameter beyond its names (a damaged file)
  // shows the first name and is stored as 0; a numeric value beyond the
  // range is limited by the spin box and stored as shown.
  makeMelodyPage();
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  ToneEditDelegate &d = m_page->delegate();
  const auto &list = m_page->dspAlgorithmList();
  for (int a = 1; a < list.size(); ++a) {
    ui->dspAlgorithmComboBox->setCurrentIndex(a);
    const auto &params = list.at(a).parameters7;
    for (int row = 0; row < params.size(); ++row)
      storeElement(d, row, 127);
    m_page->loadToneIntoEditor();
    for (int row = 0; row < params.size(); ++row) {
      const DspParameter &p = params.at(row);
      const DspPanelRow &r = kiv::ted::gui::dspPanelRows()[size_t(row)];
      if (dspconv::isNamed(p)) {
        const int names = dspconv::valueNames(p).size();
        const int expect = 127 < names ? 127 : 0;
        QCOMPARE(widget<QComboBox>(m_page.get(), r.combo)->currentIndex(), expect);
        QCOMPARE(storedElement(d, row), expect);
      } else {
        const int expect = std::min(127, p.maximum);
        QCOMPARE(widget<QSpinBox>(m_page.get(), r.spin)->value(), expect - p.centre);
        QCOMPARE(storedElement(d, row), expect);
      }
    }
  }
}

void TstDspPanel::comboBoxWithoutSelectionWritesNothing() {
  makeMelodyPage();
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  ToneEditDelegate &d = m_page->delegate();
  const auto &list = m_page->dspAlgorithmList();
  for (int a = 1; a < list.size(); ++a) {
    const auto &params = list.at(a).parameters7;
    for (int row = 0; row < params.size(); ++row) {
      if (!dspconv::isNamed(params.at(row)))
        continue;
      ui->dspAlgorithmComboBox->setCurrentIndex(a);
      auto *box = widget<QComboBox>(m_page.get(), kiv::ted::gui::dspPanelRows()[size_t(row)].combo);
      box->setCurrentIndex(box->count() - 1);
      QSignalSpy spy(box, SIGNAL(currentIndexChanged(int)));
      box->setCurrentIndex(-1);
      QCOMPARE(spy.count(), 1);
      QCOMPARE(storedElement(d, row), box->count() - 1);
      // The algorithm box without a selection: nothing written, rows kept.
      const QStringList shown = shownWidgets(m_page.get());
      ui->dspAlgorithmComboBox->setCurrentIndex(-1);
      QCOMPARE(storedAlgorithm(d), a);
      QCOMPARE(storedElement(d, row), box->count() - 1);
      QCOMPARE(shownWidgets(m_page.get()), shown);
      return;
    }
  }
  QFAIL("no algorithm with a named parameter");
}

// Pictures of the DSP tab for "Through" and for the algorithms with the
// most rows and the longest names, written only when VQ_SHOTS names a folder.
void TstDspPanel::renderPanel() {
  const QString dir = qEnvironmentVariable("VQ_SHOTS");
  if (dir.isEmpty())
    QSKIP("set VQ_SHOTS to a folder to write the pictures");
  QDir().mkpath(dir);
  makeMelodyPage();
  Ui::ToneEditorWidgetForPublish *ui = m_page->form();
  m_page->resize(1200, 900);
  m_page->show();
  ui->tabWidget->setCurrentWidget(ui->tabDSP);
  QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
  for (int a = 0; a < ui->dspAlgorithmComboBox->count(); ++a) {
    ui->dspAlgorithmComboBox->setCurrentIndex(a);
    QCoreApplication::processEvents();
    const QString name = ui->dspAlgorithmComboBox->currentText().toLower().replace(' ', '_');
    QVERIFY(ui->tabWidget->currentWidget()->grab().save(
        QStringLiteral("%1/dsp_%2_%3.png").arg(dir).arg(a, 2, 10, QChar('0')).arg(name)));
  }
}

VQ_TEST_MAIN(TstDspPanel)
#include "tst_dsppanel.moc"

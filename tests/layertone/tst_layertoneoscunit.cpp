// The layer tone oscillator unit on the screen host: its 68-row table for
// all six oscillators, the envelope points for the graphs, the parts a split
// choice records, and the envelope panels.

#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/layertone/layertoneoscunitwidget.h"
#include "tests/support/screenhost/screenhost.h"

#include <QAbstractButton>
#include <QtTest>

using namespace kiv::ted::gui;
using BN = kiv::lorb::sysex::BlockNumber;
using vqtest::ScreenHost;

class TestLayerToneOscUnit : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { kiv::ted::data::PsItemStringTable::registerFixedLists(); }

  void tableHasEveryControlOnce() {
    const QVector<BindingRow> rows = LayerToneOscUnitWidget::oscRows();
    QCOMPARE(rows.size(), 68);
    QSet<QString> names;
    for (const BindingRow &r : rows)
      names.insert(QLatin1String(r.control));
    QCOMPARE(names.size(), 68);
    QCOMPARE(QLatin1String(rows.at(0).control), QLatin1String("pitchKey"));
    QCOMPARE(QLatin1String(rows.at(32).control), QLatin1String("pitchInitLevel"));
    QCOMPARE(QLatin1String(rows.at(39).control), QLatin1String("filterHighKeyFollowBase"));
    QCOMPARE(QLatin1String(rows.at(67).control), QLatin1String("ampRelease2Time"));
  }

  void walksTableForEveryOscillator_data() {
    QTest::addColumn<int>("oscillator");
    for (int o = 0; o < 6; ++o)
      QTest::addRow("osc %d", o + 1) << o;
  }
  void walksTableForEveryOscillator() {
    QFETCH(int, oscillator);
    ScreenHost host;
    auto *unit = new LayerToneOscUnitWidget(oscillator);
    QVERIFY(host.install(unit));
    QVERIFY2(host.bindingErrors().isEmpty(), qPrintable(host.bindingErrors().join("\n")));
    QCOMPARE(unit->parts().size(), 68);
    // The editor fills the split list from the split sets; here two splits.
    auto *split = dynamic_cast<EditorPartsMixin *>(unit->findChild<QWidget *>("splitUiNumber"));
    split->setValueTextList({QStringLiteral("0: Piano"), QStringLiteral("1: Strings")});
    const QVector<BindingRow> rows = LayerToneOscUnitWidget::oscRows();
    QVERIFY(vqtest::walkBindingTable(host, unit, rows.constData(), rows.size(),
                                     unit->bindingContext()));
  }

  void envelopePointsForGraphs() {
    ScreenHost host;
    auto *unit = new LayerToneOscUnitWidget(2);
    QVERIFY(host.install(unit));
    host.container()->setValue(QStringLiteral("300"), 20, BN{2, 0}, 0, false);
    host.container()->setValue(QStringLiteral("77"), 38, BN{2, 6}, 0, false);
    QCOMPARE(unit->envelopeStepValue(0, 0, true), 75);   // a quarter of 300
    QCOMPARE(unit->envelopeStepValue(0, 0, false), 0);   // no time at step 0
    QCOMPARE(unit->envelopeStepValue(6, 2, true), 0);    // no amp level at step 6
    QCOMPARE(unit->envelopeStepValue(6, 2, false), 77);
    QCOMPARE(unit->envelopeStepValue(5, 0, true), 256);  // beyond the pitch steps
    QCOMPARE(unit->envelopeStepValue(1, 9, false), 0);
  }

  void splitChoiceRecordsItsToneParts() {
    ScreenHost host;
    auto *unit = new LayerToneOscUnitWidget(0);
    QVERIFY(host.install(unit));
    auto *split = dynamic_cast<EditorPartsMixin *>(unit->findChild<QWidget *>("splitUiNumber"));
    QVERIFY(split);
    const QList<EditorPartsMixin *> related = unit->relatedParts(split);
    QCOMPARE(related.size(), 38); // the split and the 37 parts it rewrites
    auto *other = dynamic_cast<EditorPartsMixin *>(unit->findChild<QWidget *>("volume"));
    QCOMPARE(unit->relatedParts(other).size(), 1);
  }

  void envelopePanelOpensAndCloses() {
    ScreenHost host;
    auto *unit = new LayerToneOscUnitWidget(0);
    QVERIFY(host.install(unit));
    auto *panel = unit->findChild<QWidget *>("filterEnvelopeWidget");
    auto *button = unit->findChild<QAbstractButton *>("filterEnvelopeButton");
    QCOMPARE(panel->maximumHeight(), 0);
    QVERIFY(!button->icon().isNull()); // the plus and minus icons are built in
    button->click();
    QCOMPARE(panel->maximumHeight(), 620);
    QVERIFY(button->isChecked());
    button->click();
    QCOMPARE(panel->maximumHeight(), 0);
    QVERIFY(!button->isChecked());
  }

  void rendersWithLoadedValues() {
    ScreenHost host;
    auto *unit = new LayerToneOscUnitWidget(1);
    QVERIFY(host.install(unit));
    unit->togglePitchEnvelopePanel();
    unit->toggleAmpEnvelopePanel();
    unit->resize(unit->sizeHint().expandedTo(QSize(420, 400)));
    vqtest::shoot(*unit, QStringLiteral("layertone-osc-unit"));
  }
};

VQ_TEST_MAIN(TestLayerToneOscUnit)
#include "tst_layertoneoscunit.moc"

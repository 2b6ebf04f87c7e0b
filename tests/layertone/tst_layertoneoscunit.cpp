// The layer tone oscillator unit on the screen host: its 68-row table for
// all six oscillators, the envelope points for the graphs, the parts a split
// choice records, and the envelope panels.

#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/layertone/layertoneoscunitwidget.h"
#include "tests/support/screenhost/screenhost.h"

#include "lb/source/data/keyboardinfo.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

using namespace kiv::ted::gui;
using BN = kiv::lorb::sysex::BlockNumber;
using vqtest::ScreenHost;

class TestLayerToneOscUnit : public QObject {
  Q_OBJECT
private slots:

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
    // The range ends stay ordered, so a range's high end is walked with its
    // low end at the bottom (rows 13/14 keys, 15/16 velocities).
    const BindContext context = unit->bindingContext();
    auto walk = [&](int from, int to) {
      return vqtest::walkBindingTable(host, unit, rows.constData() + from, to - from, context);
    };
    auto toBottom = [unit](const char *name) {
      dynamic_cast<EditorPartsMixin *>(unit->findChild<QWidget *>(name))->setValueFromString("0");
    };
    QVERIFY(walk(0, 13));
    toBottom("keyRangeLow");
    QVERIFY(walk(13, 15));
    toBottom("velocityRangeLow");
    QVERIFY(walk(15, 26));
    // The key follow base pairs likewise: the low bases with the high bases
    // at the top, the high bases with the low bases at the bottom.
    auto toTop = [unit](const char *name) {
      dynamic_cast<EditorPartsMixin *>(unit->findChild<QWidget *>(name))->setValueFromString("127");
    };
    toTop("filterHighKeyFollowBase");
    toTop("ampHighKeyFollowBase");
    QVERIFY(walk(26, 39));
    toBottom("filterKeyFollowBase");
    toBottom("ampKeyFollowBase");
    QVERIFY(walk(39, rows.size()));
  }

  // The coarse tune keeps the item's centre: it shows semitones from the
  // centre key (64 shows 0) within two octaves either way.
  void coarseTuneShowsSemitonesFromCentre_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("centre") << "64" << "0";
    QTest::newRow("two above") << "66" << "2";
    QTest::newRow("two octaves below") << "40" << "-24";
    QTest::newRow("two octaves above") << "88" << "24";
  }
  void coarseTuneShowsSemitonesFromCentre() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    ScreenHost host;
    auto *unit = new LayerToneOscUnitWidget(2);
    QVERIFY(host.install(unit));
    auto *dial = unit->findChild<EditorPartsDial2 *>("pitchKey");
    QCOMPARE(dial->minimum(), 40);
    QCOMPARE(dial->maximum(), 88);
    QCOMPARE(dial->centerValue(), 64);
    host.container()->setValue(stored, 15, BN{2}, 0, false);
    unit->reload();
    QCOMPARE(dial->valueText(dial->value()), shown);
  }

  // Whole-set sends and image replacements handle the oscillators' split
  // numbers before every other item (a split choice on the keyboard resets
  // the oscillator's other values).
  void splitNumberIsSentFirst() {
    ScreenHost host;
    QVERIFY(host.install(new LayerToneOscUnitWidget(0)));
    QVERIFY(kiv::ted::data::isFirstSendItem(kiv::lorb::sysex::PS::LAYERTONE, 1));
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

  // A split choice is one undo step; its undo gives back exactly what the
  // choice changed (the real fill of the tone items from the split is part
  // of the choice, see the layer tone editor's test).  Values written after
  // it by no action of the user's are not the step's and stay.
  void oneUndoRestoresSplitAndRelatedParts() {
    ScreenHost host;
    auto *unit = new LayerToneOscUnitWidget(0);
    QVERIFY(host.install(unit));
    auto *split = dynamic_cast<EditorPartsMixin *>(unit->findChild<QWidget *>("splitUiNumber"));
    split->setValueTextList({QStringLiteral("0: Piano"), QStringLiteral("1: Strings")});
    auto *c = host.container();
    c->setValue(QStringLiteral("40"), 24, BN{0}, 0, false);
    c->setValue(QStringLiteral("33"), 37, BN{0, 4}, 0, false);
    const QString splitBefore = c->value(2, BN{0}, 0);
    const int undoBefore = host.undoCount();
    split->setValueFromString(QStringLiteral("1: Strings"));
    QCOMPARE(host.undoCount(), undoBefore + 1);
    QVERIFY(c->value(2, BN{0}, 0) != splitBefore);
    c->setValue(QStringLiteral("100"), 24, BN{0}, 0, false);
    c->setValue(QStringLiteral("90"), 37, BN{0, 4}, 0, false);
    unit->undoCurrentData();
    QCOMPARE(c->value(2, BN{0}, 0), splitBefore);
    QCOMPARE(c->value(24, BN{0}, 0), QStringLiteral("100"));
    QCOMPARE(c->value(37, BN{0, 4}, 0), QStringLiteral("90"));
    unit->redoCurrentData();
    QVERIFY(c->value(2, BN{0}, 0) != splitBefore);
  }

  // A low end above the high end moves back to the high end; that move
  // writes the high end's note.
  void rangeEndsStayOrdered_data() {
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<int>("lowId");
    QTest::newRow("key range") << "keyRangeLow" << "keyRangeHigh" << 4;
    QTest::newRow("velocity range") << "velocityRangeLow" << "velocityRangeHigh" << 6;
  }
  void rangeEndsStayOrdered() {
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(int, lowId);
    ScreenHost host;
    auto *unit = new LayerToneOscUnitWidget(3);
    QVERIFY(host.install(unit));
    auto *l = dynamic_cast<EditorPartsMixin *>(unit->findChild<QWidget *>(low));
    auto *h = dynamic_cast<EditorPartsMixin *>(unit->findChild<QWidget *>(high));
    auto stored = [&host](int id) { return host.container()->value(id, BN{3}, 0); };
    h->setValueFromString(QStringLiteral("60"));
    const QString high60 = stored(lowId + 1);
    QCOMPARE(high60, h->valueString());
    l->setValueFromString(QStringLiteral("70"));
    QCOMPARE(stored(lowId), high60); // moved to the high end, which it wrote
    QCOMPARE(l->valueString(), h->valueString());
    QCOMPARE(stored(lowId + 1), high60);
    l->setValueFromString(QStringLiteral("50"));
    QCOMPARE(stored(lowId), l->valueString());
    QVERIFY(stored(lowId) != high60);
  }

  // A model without the high key follow hides the four high controls,
  // names the low ones as the only key follow and lets a base pair take any
  // order; with it, a low base above the high base moves back to it.
  void keyFollowByModel_data() {
    QTest::addColumn<bool>("high");
    QTest::newRow("with high key follow") << true;
    QTest::newRow("without high key follow") << false;
  }
  void keyFollowByModel() {
    QFETCH(bool, high);
    using kiv::lorb::data::KeyboardInfo;
    const KeyboardInfo *before = KeyboardInfo::current.load();
    if (high)
      KeyboardInfo::current = kiv::lorb::data::Ld520Info::instance();
    else
      KeyboardInfo::current = kiv::lorb::data::Ld520v0100Info::instance();
    ScreenHost host;
    auto *unit = new LayerToneOscUnitWidget(1);
    const bool installed = host.install(unit);
    auto *lowBase = dynamic_cast<EditorPartsMixin *>(unit->findChild<QWidget *>("filterKeyFollowBase"));
    auto *highBase = dynamic_cast<EditorPartsMixin *>(unit->findChild<QWidget *>("filterHighKeyFollowBase"));
    highBase->setValueFromString(QStringLiteral("60"));
    lowBase->setValueFromString(QStringLiteral("70"));
    KeyboardInfo::current = before;
    QVERIFY(installed);
    for (const char *name : {"filterHighKeyFollowWidget", "filterHighKeyFollowBaseWidget",
                             "ampHighKeyFollowWidget", "ampHighKeyFollowBaseWidget"})
      QCOMPARE(unit->findChild<QWidget *>(name)->isHidden(), !high);
    QCOMPARE(unit->findChild<QLabel *>("ampKeyFollowLabel")->text(),
             high ? QStringLiteral("Low\nKeyFollow") : QStringLiteral("Key Follow"));
    QCOMPARE(unit->findChild<QLabel *>("filterKeyFollowBaseLabel")->text(),
             high ? QStringLiteral("Low Key\nFollow\nBase") : QStringLiteral("KeyFollow\nBase"));
    QCOMPARE(lowBase->valueString() == highBase->valueString(), high);
    QCOMPARE(host.container()->value(28, BN{1}, 0), lowBase->valueString());
  }

  void envelopePanelOpensAndCloses() {
    ScreenHost host;
    auto *unit = new LayerToneOscUnitWidget(0);
    QVERIFY(host.install(unit));
    auto *panel = unit->findChild<QWidget *>("filterEnvelopeWidget");
    auto *button = unit->findChild<QAbstractButton *>("filterEnvelopeButton");
    QCOMPARE(panel->maximumHeight(), 0);
    QVERIFY(!panel->isVisibleTo(unit)); // its dials do not stand out of the closed panel
    QVERIFY(!button->icon().isNull()); // the plus and minus icons are built in
    button->click();
    QCOMPARE(panel->maximumHeight(), 620);
    QVERIFY(panel->isVisibleTo(unit));
    QVERIFY(button->isChecked());
    button->click();
    QCOMPARE(panel->maximumHeight(), 0);
    QVERIFY(!panel->isVisibleTo(unit));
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

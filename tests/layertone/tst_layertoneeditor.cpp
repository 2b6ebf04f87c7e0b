// The layer tone editor on the screen host: the split list (short lines
// skipped), the tone's own table, six oscillator units, envelope panels that
// open on all units together, and a picture with a loaded layer tone.

#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/layertone/layertoneeditorwidget.h"
#include "ted/gui/layertone/layertoneoscunitwidget.h"
#include "tests/support/screenhost/screenhost.h"

#include <QAbstractButton>
#include <QtTest>

using namespace kiv::ted::gui;
using BN = kiv::lorb::sysex::BlockNumber;
using vqtest::ScreenHost;

class TestLayerToneEditor : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { kiv::ted::data::PsItemStringTable::registerFixedLists(); }

  void splitListSkipsShortLines() {
    const QByteArray text = "3\tPiano\t12\n"
                            "\n"
                            "4\tonly two\n"
                            "7\tStrings\t20\tspare\n"
                            "3\tPiano again\t13\n"
                            "9";
    const LayerToneSplitList l = LayerToneSplitList::parse(text);
    QCOMPARE(l.names, (QStringList{"Piano", "Strings", "Piano again"}));
    QCOMPARE(l.uiNumbers, (QList<uint>{3, 7, 3}));
    QCOMPARE(l.splitNumberOfUiNumber.value(3), 13u); // a later line replaces
    QCOMPARE(l.splitNumberOfUiNumber.value(7), 20u);
    QVERIFY(!l.splitNumberOfUiNumber.contains(4));
    QVERIFY(LayerToneSplitList::parse(QByteArray()).names.isEmpty());
  }

  void walksToneTableAndBuildsSixUnits() {
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    QVERIFY2(host.bindingErrors().isEmpty(), qPrintable(host.bindingErrors().join("\n")));
    const QList<EditorWidgetBase *> units = screen->editorUnits();
    QCOMPARE(units.size(), 6);
    for (int i = 0; i < 6; ++i)
      QCOMPARE(qobject_cast<LayerToneOscUnitWidget *>(units.at(i))->oscillator(), i);
    const QVector<BindingRow> rows = LayerToneEditorWidget::toneRows();
    QVERIFY(vqtest::walkBindingTable(host, screen, rows.constData(), rows.size()));
  }

  void envelopePanelOpensOnAllUnits() {
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    auto *unit3 = screen->editorUnits().at(3);
    unit3->findChild<QAbstractButton *>("pitchEnvelopeButton")->click();
    for (EditorWidgetBase *u : screen->editorUnits())
      QCOMPARE(u->findChild<QWidget *>("pitchEnvelopeWidget")->maximumHeight(), 420);
    unit3->findChild<QAbstractButton *>("pitchEnvelopeButton")->click();
    for (EditorWidgetBase *u : screen->editorUnits())
      QCOMPARE(u->findChild<QWidget *>("pitchEnvelopeWidget")->maximumHeight(), 0);
  }

  void initByWaveSwitchOnlyShows() {
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    QVERIFY(!screen->isInitByWave());
    host.clearWrites();
    screen->setInitByWave(true);
    QVERIFY(screen->isInitByWave());
    QVERIFY(host.expectNothingSent());
  }

  void rendersLoadedLayerTone() {
    ScreenHost host;
    auto *screen = new LayerToneEditorWidget;
    QVERIFY(host.install(screen));
    auto *c = host.container();
    for (int o = 0; o < 6; ++o) {
      c->setValue(QString::number(o < 3 ? 1 : 0), 0, BN{quint16(o)}, 0, false);
      c->setValue(QString::number(60 + 10 * o), 24, BN{quint16(o)}, 0, false);
      c->setValue(QString::number(20 * o), 33, BN{quint16(o)}, 0, false);
      for (int s = 0; s < 7; ++s) {
        c->setValue(QString::number(100 - 12 * s), 37, BN{quint16(o), quint16(s)}, 0, false);
        c->setValue(QString::number(10 + 8 * s), 38, BN{quint16(o), quint16(s)}, 0, false);
      }
    }
    c->setValue(QStringLiteral("110"), 45, BN{}, 0, false);
    screen->reload();
    screen->toggleAmpEnvelopes();
    screen->resize(1400, 900);
    vqtest::shoot(*screen, QStringLiteral("layertone-editor"));
  }
};

VQ_TEST_MAIN(TestLayerToneEditor)
#include "tst_layertoneeditor.moc"

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "tests/timbre/lfowaveplace.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/piano/pianoeditorwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace kiv::ted::gui;
using kiv::lorb::sysex::BlockNumber;

namespace {
EditorPartsMixin *part(QWidget *w, const char *name) {
  return dynamic_cast<EditorPartsMixin *>(w->findChild<QWidget *>(QLatin1String(name)));
}
} // namespace

class TestPianoScreens : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { kiv::ted::data::PsItemStringTable::registerFixedLists(); }

  void bindingTables() {
    vqtest::ScreenHost host;
    auto *screen = new PianoEditorWidget;
    QVERIFY(host.install(screen));
    int count = 0;
    const BindingRow *rows = PianoEditorWidget::rows(&count);
    QVERIFY(vqtest::walkBindingTable(host, screen, rows, count));
    PianoLayerWidget *layer1 = screen->layerUnits().at(1);
    // The tune table lists the stretch-tune files, none here: row 2 skipped.
    rows = PianoLayerWidget::rows(&count);
    QVERIFY(vqtest::walkBindingTable(host, layer1, rows, 1, BindContext{{1}}));
    QVERIFY(vqtest::walkBindingTable(host, layer1, rows + 2, count - 2, BindContext{{1}}));
    // The split number lists the SPLIT presets, not loaded here: skip it.
    rows = PianoSplitWidget::rows(&count);
    QVERIFY(vqtest::walkBindingTable(host, layer1->splitUnits().at(2), rows + 1, count - 1,
                                     BindContext{{1, 0, 2}}));
    QCOMPARE(screen->layerUnits().size(), 2);
    QCOMPARE(layer1->splitUnits().size(), 4);
  }

  void keyChangeRetargetsWithoutWriting() {
    vqtest::ScreenHost host;
    auto *screen = new PianoEditorWidget;
    QVERIFY(host.install(screen));
    auto *c = host.container();
    c->setIntValue(77, 10, BlockNumber{1, 60, 2}, 0, false);
    PianoLayerWidget *layer = screen->layerUnits().at(1);
    host.clearWrites();
    const int undo = host.undoCount();
    layer->findChild<SimpleFader *>("keySelectFader")->setValueFromString("60");
    QCOMPARE(layer->findChild<QComboBox *>("keySelectComboBox")->currentIndex(), 60);
    QVERIFY(host.expectNothingSent());
    QCOMPARE(host.undoCount(), undo);
    PianoSplitWidget *split2 = layer->splitUnits().at(2);
    QCOMPARE(split2->findChild<SimpleFader *>("splitLevel")->value(), quint64(77));
    part(split2, "splitLevel")->setValueFromString("90");
    QVERIFY(host.expectSent(c->makeKey(10, BlockNumber{1, 60, 2}, 0), 90));
    // Another key and back: the value written stays, other keys untouched.
    layer->findChild<QComboBox *>("keySelectComboBox")->setCurrentIndex(61);
    QCOMPARE(layer->findChild<SimpleFader *>("keySelectFader")->value(), quint64(61));
    QVERIFY(!c->containsItem(10, BlockNumber{1, 61, 2}, 0));
    layer->findChild<QComboBox *>("keySelectComboBox")->setCurrentIndex(60);
    QCOMPARE(split2->findChild<SimpleFader *>("splitLevel")->value(), quint64(90));
  }

  void copyAndPasteRegion() {
    vqtest::ScreenHost host;
    auto *screen = new PianoEditorWidget;
    QVERIFY(host.install(screen));
    auto *c = host.container();
    PianoLayerWidget *layer = screen->layerUnits().at(0);
    layer->findChild<QCheckBox *>("layerEnable")->setChecked(true);
    auto *error = layer->findChild<QLabel *>("errMsgLabel");
    layer->findChild<QPushButton *>("pasteButton")->click();
    QVERIFY(!error->isHidden());
    c->setIntValue(33, 10, BlockNumber{0, 0, 1}, 0, false);
    layer->findChild<QPushButton *>("copyButton")->click();
    QVERIFY(error->isHidden());
    auto *high = layer->findChild<QComboBox *>("regionHighKeySelectComboBox");
    high->setCurrentIndex(127);
    layer->findChild<QPushButton *>("pasteRegionButton")->click();
    QCOMPARE(layer->findChild<QLabel *>("cpDestLabel")->text(), QString("C -1 - G  9"));
    QCOMPARE(int(c->uintValue(10, BlockNumber{0, 100, 1}, 0)), 33);
    // The region never ends with low above high.
    auto *low = layer->findChild<QComboBox *>("regionLowKeySelectComboBox");
    low->setCurrentIndex(80);
    high->setCurrentIndex(40);
    QCOMPARE(high->currentIndex(), 80);
  }

  void layerEnableFollowsCheckBox() {
    vqtest::ScreenHost host;
    auto *screen = new PianoEditorWidget;
    QVERIFY(host.install(screen));
    PianoLayerWidget *layer = screen->layerUnits().at(0);
    auto *box = layer->findChild<QGroupBox *>("layerGroupBox");
    layer->findChild<QCheckBox *>("layerEnable")->setChecked(true);
    QVERIFY(box->isEnabled());
    layer->findChild<QCheckBox *>("layerEnable")->setChecked(false);
    QVERIFY(!box->isEnabled());
  }

  // The two wave places hold LFO wave selectors of the tree, which show
  // the stored wave after set-up and after a load, and edit their items.
  void lfoWaveSelectors() {
    vqtest::ScreenHost host({true});
    auto *screen = new PianoEditorWidget;
    QVERIFY(host.install(screen));
    int selectors = 0;
    for (EditorWidgetBase *child : screen->childEditorList())
      selectors += qobject_cast<LFOWaveSelectWidget *>(child) ? 1 : 0;
    QCOMPARE(selectors, 2);
    QVERIFY(vqtest::lfoWaveSelectorsFollowContainer(host, screen, 11, 18));
  }

  void shot() {
    vqtest::ScreenHost host;
    auto *screen = new PianoEditorWidget;
    QVERIFY(host.install(screen));
    host.container()->setIntValue(1, 0, BlockNumber{0}, 0, false);
    host.container()->setIntValue(64, 10, BlockNumber{0, 0, 0}, 0, false);
    host.container()->setValue("Tri", 18, {}, 0, false);
    screen->reload();
    // No smaller than the form allows, or the layout squeezes its rows.
    screen->resize(QSize(1300, 760).expandedTo(screen->minimumSizeHint()));
    vqtest::shoot(*screen, "piano-editor");
  }
};

VQ_TEST_MAIN(TestPianoScreens)
#include "tst_pianoscreens.moc"

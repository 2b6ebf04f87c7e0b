/*
 * Drives the piano editor through its child widgets, found by object name, and checks the outcome
 * in the container, the recorded writes and the undo count. A layer shows one key at a time, and
 * its split parts edit the item at block {layer, key, split}. Choosing another key therefore
 * retargets these parts, which must neither write anything nor add an undo step. Each test
 * installs a new screen in its own host and seeds values before the step that displays them.
 */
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
// The mixin is reached by a cross-cast from QWidget, hence dynamic_cast. The result is null if no
// child has that name or the child is not an editor part.
EditorPartsMixin *part(QWidget *w, const char *name) {
  return dynamic_cast<EditorPartsMixin *>(w->findChild<QWidget *>(QLatin1String(name)));
}
// Keeps the list order, so in the key lists a text's position is its key number.
QStringList items(const QComboBox *box) {
  QStringList list;
  for (int i = 0; i < box->count(); ++i)
    list.append(box->itemText(i));
  return list;
}
} // namespace

class TestPianoScreens : public QObject {
  Q_OBJECT
private slots:

  void bindingTables() {
    vqtest::ScreenHost host;
    auto *screen = new PianoEditorWidget;
    QVERIFY(host.install(screen));
    int count = 0;
    const BindingRow *rows = PianoEditorWidget::rows(&count);
    QVERIFY(vqtest::walkBindingTable(host, screen, rows, count));
    // Layer 1 rather than 0, so that a part bound to the default block instead of its own layer
    // would show up.
    PianoLayerWidget *layer1 = screen->layerUnits().at(1);
    // The tune table lists the stretch-tune files, none here: row 2 skipped.
    rows = PianoLayerWidget::rows(&count);
    // Walks the first row alone, then everything from index 2 on, which leaves out just the row at
    // index 1.
    QVERIFY(vqtest::walkBindingTable(host, layer1, rows, 1, BindContext{{1}}));
    QVERIFY(vqtest::walkBindingTable(host, layer1, rows + 2, count - 2, BindContext{{1}}));
    // The split number lists the SPLIT presets, not loaded here: skip it.
    rows = PianoSplitWidget::rows(&count);
    // The block reads layer 1, key 0, split 2; key 0 is the one shown before any other is chosen.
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
    // Seeded while another key is shown, so the 77 can reach the fader only when key 60 is chosen.
    c->setIntValue(77, 10, BlockNumber{1, 60, 2}, 0, false);
    PianoLayerWidget *layer = screen->layerUnits().at(1);
    host.clearWrites();
    const int undo = host.undoCount();
    // The key fader and the key list follow each other: moving one to 60 must set the other to
    // index 60.
    layer->findChild<SimpleFader *>("keySelectFader")->setValueFromString("60");
    QCOMPARE(layer->findChild<QComboBox *>("keySelectComboBox")->currentIndex(), 60);
    QVERIFY(host.expectNothingSent());
    QCOMPARE(host.undoCount(), undo);
    PianoSplitWidget *split2 = layer->splitUnits().at(2);
    QCOMPARE(split2->findChild<SimpleFader *>("splitLevel")->value(), quint64(77));
    // Now a real edit: it must be sent, and to key 60, the key chosen last.
    part(split2, "splitLevel")->setValueFromString("90");
    QVERIFY(host.expectSent(c->makeKey(10, BlockNumber{1, 60, 2}, 0), 90));
    // Another key and back: the value written stays, other keys untouched.
    layer->findChild<QComboBox *>("keySelectComboBox")->setCurrentIndex(61);
    QCOMPARE(layer->findChild<SimpleFader *>("keySelectFader")->value(), quint64(61));
    // Just showing a key must not create an item for it in the container.
    QVERIFY(!c->containsItem(10, BlockNumber{1, 61, 2}, 0));
    layer->findChild<QComboBox *>("keySelectComboBox")->setCurrentIndex(60);
    QCOMPARE(split2->findChild<SimpleFader *>("splitLevel")->value(), quint64(90));
  }

  // The key lists name the keys as the rest of the editor does.
  void keyListsUseTheNoteNames() {
    vqtest::ScreenHost host;
    auto *screen = new PianoEditorWidget;
    QVERIFY(host.install(screen));
    PianoLayerWidget *layer = screen->layerUnits().at(0);
    for (const char *name : {"keySelectComboBox", "regionLowKeySelectComboBox",
                             "regionHighKeySelectComboBox"}) {
      const QStringList names = items(layer->findChild<QComboBox *>(name));
      QCOMPARE(names.size(), 128);
      // The note name fills two characters and the octave two more, hence the double space in "G
      // 9". Key 61 is 5 * 12 + 1, a C# in octave 5 - 1 = 4.
      QCOMPARE(names.at(0), QString("C -1"));
      QCOMPARE(names.at(3), QString("Eb-1"));
      QCOMPARE(names.at(61), QString("C# 4"));
      QCOMPARE(names.at(70), QString("Bb 4"));
      QCOMPARE(names.at(127), QString("G  9"));
    }
  }

  // An edit made on one key and undone after another key was chosen goes
  // back to the key it was made on; the key now shown keeps its value.
  void undoAfterKeyChange() {
    vqtest::ScreenHost host;
    auto *screen = new PianoEditorWidget;
    QVERIFY(host.install(screen));
    auto *c = host.container();
    // Different values on the two keys, so the fader's value tells which key it is showing.
    c->setIntValue(40, 10, BlockNumber{1, 5, 2}, 0, false);
    c->setIntValue(90, 10, BlockNumber{1, 10, 2}, 0, false);
    PianoLayerWidget *layer = screen->layerUnits().at(1);
    layer->findChild<QCheckBox *>("layerEnable")->setChecked(true);
    auto *keys = layer->findChild<QComboBox *>("keySelectComboBox");
    auto *level = layer->splitUnits().at(2)->findChild<SimpleFader *>("splitLevel");
    keys->setCurrentIndex(5);
    QCOMPARE(level->value(), quint64(40));
    // Taken after the layer was enabled, so that a step from that check box would not be counted.
    const int undo = host.undoCount();
    part(layer->splitUnits().at(2), "splitLevel")->setValueFromString("50");
    QCOMPARE(host.undoCount(), undo + 1);
    keys->setCurrentIndex(10);
    QCOMPARE(level->value(), quint64(90));
    // Still one step: moving from key 5 to key 10 is not an edit.
    QCOMPARE(host.undoCount(), undo + 1);

    host.clearWrites();
    screen->undoCurrentData();
    // The undo has to use the block recorded with the edit. Taking the fader's present block would
    // write 40 to key 10.
    QVERIFY(host.expectSent(c->makeKey(10, BlockNumber{1, 5, 2}, 0), 40));
    QCOMPARE(host.writes().size(), 1);
    QVERIFY(host.expectStored(c->makeKey(10, BlockNumber{1, 10, 2}, 0), "90"));
    QCOMPARE(level->value(), quint64(90));
    // The second block number is the key. It stays 10, so the undo did not move the fader back to
    // key 5 either.
    QCOMPARE(EditorWidgetBase::partBlocks(level).value(1), quint16(10));

    host.clearWrites();
    screen->redoCurrentData();
    QVERIFY(host.expectSent(c->makeKey(10, BlockNumber{1, 5, 2}, 0), 50));
    QCOMPARE(host.writes().size(), 1);
    QCOMPARE(level->value(), quint64(90));
    // Going back to key 5 rereads the container and shows the value the redo put there.
    keys->setCurrentIndex(5);
    QCOMPARE(level->value(), quint64(50));
  }

  void copyAndPasteRegion() {
    vqtest::ScreenHost host;
    auto *screen = new PianoEditorWidget;
    QVERIFY(host.install(screen));
    auto *c = host.container();
    PianoLayerWidget *layer = screen->layerUnits().at(0);
    layer->findChild<QCheckBox *>("layerEnable")->setChecked(true);
    auto *error = layer->findChild<QLabel *>("errMsgLabel");
    const int undo = host.undoCount();
    // Nothing has been copied yet, so paste must show the error label; the successful copy below
    // hides it again.
    layer->findChild<QPushButton *>("pasteButton")->click();
    QVERIFY(!error->isHidden());
    // Key 0 is the key being shown, so this is the value the copy picks up.
    c->setIntValue(33, 10, BlockNumber{0, 0, 1}, 0, false);
    layer->findChild<QPushButton *>("copyButton")->click();
    QVERIFY(error->isHidden());
    auto *high = layer->findChild<QComboBox *>("regionHighKeySelectComboBox");
    // The low end is still at key 0, so the region now spans all 128 keys, as the label checked
    // below confirms.
    high->setCurrentIndex(127);
    layer->findChild<QPushButton *>("pasteRegionButton")->click();
    QCOMPARE(layer->findChild<QLabel *>("cpDestLabel")->text(), QString("C -1 - G  9"));
    // Key 100 was never set by hand, so its 33 can come only from the paste.
    QCOMPARE(int(c->uintValue(10, BlockNumber{0, 100, 1}, 0)), 33);
    QCOMPARE(host.undoCount(), undo + 1); // the whole region is one step
    screen->undoCurrentData();
    const QString key100 = c->makeKey(10, BlockNumber{0, 100, 1}, 0);
    QCOMPARE(c->valueForKey(key100), c->defaultValue(key100));
    // Key 0 was the source and already held 33 before the paste, so undoing the paste leaves it
    // alone.
    QCOMPARE(int(c->uintValue(10, BlockNumber{0, 0, 1}, 0)), 33);
    screen->redoCurrentData();
    QCOMPARE(int(c->uintValue(10, BlockNumber{0, 100, 1}, 0)), 33);
    // The region never ends with low above high.
    auto *low = layer->findChild<QComboBox *>("regionLowKeySelectComboBox");
    // The region is now 80 to 127. Asking for a high key of 40 would turn it round, so the high
    // end stops at 80.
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
    // Both states are set in turn, so the test does not depend on the layer's initial state.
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
    // The child list mixes editor types; the cast gives null for those that are not wave
    // selectors, so only selectors are counted.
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
    // Layer 0, key 0, split 0: the key shown at the start, so the level is visible in the picture
    // without choosing a key.
    host.container()->setIntValue(64, 10, BlockNumber{0, 0, 0}, 0, false);
    host.container()->setValue("Tri", 18, {}, 0, false);
    // The values were set directly in the container, and the reload brings them into the widgets
    // before the picture is taken.
    screen->reload();
    // No smaller than the form allows, or the layout squeezes its rows.
    screen->resize(QSize(1300, 760).expandedTo(screen->minimumSizeHint()));
    vqtest::shoot(*screen, "piano-editor");
  }
};

VQ_TEST_MAIN(TestPianoScreens)
#include "tst_pianoscreens.moc"

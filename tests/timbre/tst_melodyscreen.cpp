// The melody screen and its split units: binding tables, titles, the split
// lookup's editor request and the split copy and paste.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "tests/timbre/lfowaveplace.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/melody/melodyeditorwidget.h"

#include <QAction>
#include <QGroupBox>
#include <QSignalSpy>
#include <QtTest>

using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
using BN = kiv::lorb::sysex::BlockNumber;

namespace {

// Keys an item of category 5 at element index 0. The default empty block list is for items that
// belong to the whole set, such as item 0; split items need the split's number, as in melodyKey(8,
// {6}).
QString melodyKey(int id, const BN &blocks = {}) {
  return PsDataContainer::makeCategoryKey(kiv::lorb::sysex::PS::Category(5), id, blocks, 0);
}

// Members are built in declaration order, so the host exists before the widget is created. A test
// has to see install() succeed before it relies on the screen.
struct MelodyScreen {
  vqtest::ScreenHost host{{true}};
  MelodyEditorWidget *screen = new MelodyEditorWidget;
  bool install() { return host.install(screen); }
  // Writes to the container with the last argument false, which is the quiet form. A test that
  // wants the value on the screen calls reload() afterwards, as picture() does.
  void store(int id, const BN &blocks, const QString &value) {
    host.container()->setValue(value, id, blocks, 0, false);
  }
};

} // namespace

class TstMelodyScreen : public QObject {
  Q_OBJECT
private slots:
  void bindingTables();
  void splitTitlesAndBlocks();
  void openEditorRequests();
  void splitCopyPaste();
  void lfoWaveSelectors();
  void picture();
};

void TstMelodyScreen::bindingTables() {
  MelodyScreen w;
  QVERIFY(w.install());
  int count = 0;
  const BindingRow *rows = MelodyEditorWidget::bindingRows(&count);
  // bindingRows() also fills count. The variable is reused for the split table below, so this walk
  // has to come before that call.
  QVERIFY(vqtest::walkBindingTable(w.host, w.screen, rows, count));
  // The split lookup lists the preset split sets of the data folder, which
  // the test has none of: the range rows are walked.
  const BindingRow *splitRows = MelodySplitUnitWidget::bindingRows(&count);
  // The walk below starts at splitRows + 1 and covers count - 1 rows. Pinning row 0 here makes a
  // reordered table fail instead of silently leaving out another control.
  QCOMPARE(QByteArray(splitRows[0].control), QByteArray("splitNumber"));
  // One table serves all the units; the context supplies the unit's own split index as the block,
  // so each row is checked under the block of the unit it sits in.
  for (MelodySplitUnitWidget *unit : w.screen->splitUnits())
    QVERIFY(vqtest::walkBindingTable(w.host, unit, splitRows + 1, count - 1,
                                     BindContext{{quint16(unit->splitIndex())}}));
}

void TstMelodyScreen::splitTitlesAndBlocks() {
  MelodyScreen w;
  QVERIFY(w.install());
  const QList<MelodySplitUnitWidget *> units = w.screen->splitUnits();
  QCOMPARE(units.size(), 8);
  for (int i = 0; i < 8; ++i) {
    QCOMPARE(units[i]->psCategory(), kiv::lorb::sysex::PS::Category(5));
    QCOMPARE(units[i]->findChild<QGroupBox *>("rootGroupBox")->title(), QString::number(i));
    // Positions are compared only on a visible screen: on a hidden one the second operand makes
    // the check pass whatever the layout gives.
    if (i > 0)
      QVERIFY(units[i]->y() > units[i - 1]->y() || !w.screen->isVisible());
  }
  // Ties the title to the data: the unit titled 6 must send item 8 under block 6.
  units[6]->findChild<SimpleFader *>("keyRangeHigh")->setValue(90);
  QVERIFY(w.host.expectSent(melodyKey(8, {6}), 90));
}

void TstMelodyScreen::openEditorRequests() {
  MelodyScreen w;
  QVERIFY(w.install());
  QSignalSpy spy(w.screen, &EditorWidgetBase::otherEditorRequired);
  auto *split = w.screen->splitUnits().at(3)->findChild<PsLookupComboBox *>("splitNumber");
  QVERIFY(split && !split->actions().isEmpty());
  // The guard above keeps first() from being called on an empty action list. The spy is already
  // attached, so the signal raised by this trigger is recorded.
  split->actions().first()->trigger();
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.first().at(0).toInt(), 12);
  QCOMPARE(spy.first().at(1).toString(), split->currentText());
}

void TstMelodyScreen::splitCopyPaste() {
  MelodyScreen w;
  QVERIFY(w.install());
  // Two values belong to split 2, while item 0 has no block and belongs to the whole melody. The
  // paste must carry the first two and leave the third alone.
  w.store(7, {2}, "36");
  w.store(8, {2}, "72");
  w.store(0, {}, "99");
  const QList<MelodySplitUnitWidget *> units = w.screen->splitUnits();
  units[2]->copyCurrentSplit();
  // Cleared between copy and paste, so the two writes counted below come from the paste alone.
  w.host.clearWrites();
  units[5]->pasteCurrentSplit();
  QVERIFY(w.host.expectStored(melodyKey(7, {5}), "36"));
  QVERIFY(w.host.expectStored(melodyKey(8, {5}), "72"));
  QCOMPARE(w.host.writes().size(), 2);
  QVERIFY(w.host.expectUndoCount(1)); // the paste is one undo step
  // Read from the control and not from the container: this shows that the paste also refreshes the
  // unit it wrote to.
  QCOMPARE(units[5]->findChild<SimpleFader *>("keyRangeLow")->value(), quint64(36));
}

void TstMelodyScreen::lfoWaveSelectors() {
  MelodyScreen w;
  QVERIFY(w.install());
  QVERIFY(vqtest::lfoWaveSelectorShows(w.screen, "lfoVibWave", 0));
  QVERIFY(vqtest::lfoWaveSelectorShows(w.screen, "lfoAmpWave", 0));
  const auto category = kiv::lorb::sysex::PS::Category(5);
  // Vibrato edits item 9 and the amplitude selector item 16, both without a block. Swapped ids
  // would still pass the two checks above, as both selectors show 0 there.
  QVERIFY(vqtest::lfoWaveSelectorEdits(w.host, w.screen, "lfoVibWave", category, 9));
  QVERIFY(vqtest::lfoWaveSelectorEdits(w.host, w.screen, "lfoAmpWave", category, 16));
}

void TstMelodyScreen::picture() {
  MelodyScreen w;
  QVERIFY(w.install());
  w.store(0, {}, "110");
  // Splits 0 and 1 meet without gap or overlap, 0 to 59 and 60 to 127, so the picture shows a
  // keyboard divided in two.
  w.store(7, {0}, "0");
  w.store(8, {0}, "59");
  w.store(7, {1}, "60");
  w.store(8, {1}, "127");
  // The values were stored quietly, so the controls have to be reloaded before the picture is
  // taken.
  w.screen->reload();
  w.screen->resize(w.screen->sizeHint());
  vqtest::shoot(*w.screen, "melody-screen");
}

VQ_TEST_MAIN(TstMelodyScreen)
#include "tst_melodyscreen.moc"

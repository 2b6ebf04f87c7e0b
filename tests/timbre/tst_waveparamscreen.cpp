// The wave-parameter screen: its binding table, the start and loop block
// choice, the header and pitch fader pairs and the block copy and paste.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/wave/waveparameditorwidget.h"

#include <QLineEdit>
#include <QtTest>

using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
using BN = kiv::lorb::sysex::BlockNumber;

namespace {

// Keys an item of category 14 at element index 0. Items of the whole wave, such as the pitch item
// 1, use the empty default; start and loop items need the number of their block.
QString waveKey(int id, const BN &blocks = {}) {
  return PsDataContainer::makeCategoryKey(kiv::lorb::sysex::PS::Category(14), id, blocks, 0);
}

struct WaveScreen {
  vqtest::ScreenHost host{{true}};
  WaveParamEditorWidget *screen = new WaveParamEditorWidget;
  bool install() { return host.install(screen); }
  SimpleFader *fader(const char *name) const {
    return screen->findChild<SimpleFader *>(QLatin1String(name));
  }
  QComboBox *combo(const char *name) const {
    return screen->findChild<QComboBox *>(QLatin1String(name));
  }
  // Types a number into a fader as the user does.
  void type(const char *name, const QString &text) {
    // The fader reads the text in its own number base: "1235" in the start address is 0x1235,
    // while "8191" in the loop tune is decimal.
    SimpleFader *f = fader(name);
    f->lineEdit()->setText(text);
    f->setValueByLineEdit();
  }
  // Stores a value as a loaded file does: quietly.
  void store(int id, const BN &blocks, const QString &value) {
    host.container()->setValue(value, id, blocks, 0, false);
  }
};

} // namespace

class TstWaveParamScreen : public QObject {
  Q_OBJECT
private slots:
  void bindingTable_data();
  void bindingTable();
  void blockChoiceRetargetsWithoutWriting();
  void headerPair();
  void headerFaderReachesFFFFFF();
  void pitchPair();
  void loopTuneRange();
  void loopBlockCopyPaste();
  void picture();
};

void TstWaveParamScreen::bindingTable_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("loop");
  QTest::newRow("blocks 0, 0") << 0 << 0;
  // Different numbers for start and loop expose a row bound to the wrong choice, which the 0, 0
  // case cannot tell apart.
  QTest::newRow("start 3, loop 1") << 3 << 1;
}

void TstWaveParamScreen::bindingTable() {
  QFETCH(int, start);
  QFETCH(int, loop);
  WaveScreen w;
  QVERIFY(w.install());
  // Both choices are made before the walk and passed to it in the order start, loop. The context
  // has to agree with the screen, or the walk would look for the values under other blocks.
  w.combo("startTypeWidget")->setCurrentIndex(start);
  w.combo("loopTypeWidget")->setCurrentIndex(loop);
  int count = 0;
  const BindingRow *rows = WaveParamEditorWidget::bindingRows(&count);
  // Pins the table's size, so a row added or dropped has to be reflected here.
  QCOMPARE(count, 24);
  QVERIFY(vqtest::walkBindingTable(w.host, w.screen, rows, count,
                                   BindContext{{quint16(start), quint16(loop)}}));
}

void TstWaveParamScreen::blockChoiceRetargetsWithoutWriting() {
  WaveScreen w;
  QVERIFY(w.install());
  QCOMPARE(w.combo("startTypeWidget")->currentText(), QString("0"));
  QCOMPARE(w.combo("loopTypeWidget")->currentText(), QString("0"));
  w.store(7, {3}, "4660"); // 0x1234 in start block 3
  w.host.clearWrites();
  // The new block has to be shown without counting as an edit, hence no write and no undo step
  // below.
  w.combo("startTypeWidget")->setCurrentIndex(3);
  QVERIFY(w.host.expectNothingSent());
  QVERIFY(w.host.expectUndoCount(0));
  QCOMPARE(w.fader("startAddressWidget")->value(), quint64(0x1234));
  QCOMPARE(w.fader("startAddressWidget")->lineEdit()->text(), QString("1234"));
  w.type("startAddressWidget", "1235");
  QVERIFY(w.host.expectSent(waveKey(7, {3}), 0x1235));
  // The edit went to block 3 alone; block 0, shown before the choice, has not gained a value.
  QVERIFY(!w.host.container()->contains(waveKey(7, {0})));
  // The slots take the block they are given.
  w.store(14, {1}, "255");
  w.host.clearWrites();
  // Calls the slots directly, without the combo boxes. The value 255 stored in loop block 1 then
  // shows as FF, and the start edit goes to block 2.
  w.screen->changeLoopBlock(1);
  w.screen->changeStartBlock(2);
  QVERIFY(w.host.expectNothingSent());
  QCOMPARE(w.fader("loopPointWidget")->lineEdit()->text(), QString("FF"));
  w.type("startAddressWidget", "7");
  QVERIFY(w.host.expectSent(waveKey(7, {2}), 7));
}

void TstWaveParamScreen::headerPair() {
  WaveScreen w;
  QVERIFY(w.install());
  // 300 is 0x12C, split into 1 for the upper fader and 2C for the low byte. Typing 2D recombines
  // to 1 * 256 + 45 = 301, sent as one value.
  w.store(12, {0}, "300");
  w.screen->reload();
  QCOMPARE(w.fader("startInitHeaderWidget")->lineEdit()->text(), QString("1"));
  QCOMPARE(w.fader("startInitHeaderDecWidget")->lineEdit()->text(), QString("2C"));
  w.host.clearWrites();
  w.type("startInitHeaderDecWidget", "2D");
  QVERIFY(w.host.expectSent(waveKey(12, {0}), 301));
  QVERIFY(w.host.expectUndoCount(1));
  // Undo sends the header back once, not once per fader of the pair.
  w.host.clearWrites();
  w.screen->undoCurrentData();
  QVERIFY(w.host.expectSent(waveKey(12, {0}), 300));
  QCOMPARE(w.fader("startInitHeaderDecWidget")->lineEdit()->text(), QString("2C"));
}

void TstWaveParamScreen::headerFaderReachesFFFFFF() {
  WaveScreen w;
  QVERIFY(w.install());
  w.combo("loopTypeWidget")->setCurrentIndex(1);
  // The low byte is filled first, so the upper fader's FFFFFF completes 0xFFFFFF * 256 + 0xFF =
  // 0xFFFFFFFF, the largest 32-bit value.
  w.type("loopInitHeaderDecWidget", "FF");
  w.type("loopInitHeaderWidget", "FFFFFF");
  QCOMPARE(w.fader("loopInitHeaderWidget")->value(), quint64(0xFFFFFF));
  QVERIFY(w.host.expectStored(waveKey(20, {1}), QString::number(0xFFFFFFFFu)));
  // Nothing above it: the header keeps its 32 bits.
  w.type("loopInitHeaderWidget", "1000000");
  // 1000000 in hex is one above the limit. The check asks only that the fader still holds FFFFFF
  // after it.
  QCOMPARE(w.fader("loopInitHeaderWidget")->value(), quint64(0xFFFFFF));
}

void TstWaveParamScreen::pitchPair() {
  WaveScreen w;
  QVERIFY(w.install());
  // The pitch is a 16-bit two's complement number: 32768 stands for -32768 = -63 * 512 - 512,
  // hence coarse -63 and fine -512. Fine -511 gives -32767, stored as 32769.
  w.store(1, {}, "32768");
  w.screen->reload();
  QCOMPARE(w.fader("coarseWidget")->lineEdit()->text(), QString("-63"));
  QCOMPARE(w.fader("fineWidget")->lineEdit()->text(), QString("-512"));
  w.host.clearWrites();
  w.type("fineWidget", "-511");
  QVERIFY(w.host.expectSent(waveKey(1), 32769));
}

void TstWaveParamScreen::loopTuneRange() {
  WaveScreen w;
  QVERIFY(w.install());
  SimpleFader *tune = w.fader("loopTuneCoarseFineWidget");
  QCOMPARE(tune->lineEdit()->text(), QString("0"));
  // Both ends of the range: the stored number is the shown one plus 8192, so -8192 gives 0 and
  // 8191 gives 16383.
  w.type("loopTuneCoarseFineWidget", "-8192");
  QVERIFY(w.host.expectStored(waveKey(2, {0}), "0"));
  w.type("loopTuneCoarseFineWidget", "8191");
  QVERIFY(w.host.expectStored(waveKey(2, {0}), "16383"));
}

void TstWaveParamScreen::loopBlockCopyPaste() {
  WaveScreen w;
  QVERIFY(w.install());
  // Items 13 and 2 belong to the loop block and item 7 to the start block with the same number, so
  // the copy must tell the two kinds apart.
  w.store(13, {0}, "1000");
  w.store(2, {0}, "8200");
  w.store(7, {0}, "77");
  // The copy is taken while block 0 is chosen. The choice then moves to block 1, so the paste has
  // to use the values kept from here and the block current at that time.
  w.screen->copyCurrentLoopBlock();
  w.combo("loopTypeWidget")->setCurrentIndex(1);
  w.host.clearWrites();
  w.screen->pasteCurrentLoopBlock();
  QVERIFY(w.host.expectStored(waveKey(13, {1}), "1000"));
  QVERIFY(w.host.expectStored(waveKey(2, {1}), "8200"));
  // Exactly the two stored items are written; loop items without a value in the source block are
  // not filled in.
  QCOMPARE(w.host.writes().size(), 2);
  QCOMPARE(w.fader("loopTopWidget")->value(), quint64(1000));
  QVERIFY(!w.host.container()->contains(waveKey(7, {1})));
  // A start block never copied pastes nothing.
  w.host.clearWrites();
  // The loop copy made above must not serve as a start copy: the two kinds are kept apart.
  w.screen->pasteCurrentStartBlock();
  QVERIFY(w.host.expectNothingSent());
}

void TstWaveParamScreen::picture() {
  WaveScreen w;
  QVERIFY(w.install());
  w.store(0, {}, "44100");
  w.store(1, {}, "33300");
  w.store(7, {0}, "1193046");
  w.store(12, {0}, "300");
  w.store(13, {0}, "65536");
  w.store(15, {0}, "2097151");
  w.screen->reload();
  // Keeps the hinted height and widens the screen to at least 640 pixels.
  w.screen->resize(w.screen->sizeHint().expandedTo(QSize(640, 0)));
  vqtest::shoot(*w.screen, "waveparam-screen");
}

VQ_TEST_MAIN(TstWaveParamScreen)
#include "tst_waveparamscreen.moc"

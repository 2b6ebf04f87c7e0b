// The on-screen keyboard: key geometry of both layouts, the press-to-key
// mapping of the 88-key layout and the notes a press and release play.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "tests/emu/emulatedkeyboard.h"
#include "ted/gui/patch/keyboadwidget.h"

#include <QSignalSpy>

using kiv::ted::gui::KeyboadWidget;

namespace {

// A keyboard of some category, as a stretch-tune or zone screen makes one.
class TestKeyboard : public KeyboadWidget {
public:
  // The sizes are the white key's width and height, then the black key's, then the layout; the
  // tests below pass 16, 60, 10, 40 and layout 1, the 88-key one.
  TestKeyboard(int w, int h, int bw, int bh, int layout)
      : KeyboadWidget(nullptr, w, h, bw, bh, layout) {}
  Category psCategory() const override { return Category(19); }
};

} // namespace

// The position test calls a static function and needs no widget. The other tests each build their
// own host and keyboard, so no selected key or note channel carries over from one row to the next.
class TestKeyboadWidget : public QObject {
  Q_OBJECT
private slots:
  void keyPositions_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("whiteWidth");
    QTest::addColumn<int>("blackWidth");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("black");
    QTest::newRow("128: C") << 2 << 14 << 8 << 0 << 0 << false;
    // A black key is centred on the boundary between its white neighbours: 1 * 14 - 8 / 2 = 10.
    QTest::newRow("128: C#") << 2 << 14 << 8 << 1 << 10 << true;
    QTest::newRow("128: D") << 2 << 14 << 8 << 2 << 14 << false;
    QTest::newRow("128: D#") << 2 << 14 << 8 << 3 << 24 << true;
    QTest::newRow("128: E") << 2 << 14 << 8 << 4 << 28 << false;
    QTest::newRow("128: F") << 2 << 14 << 8 << 5 << 42 << false;
    QTest::newRow("128: next C") << 2 << 14 << 8 << 12 << 98 << false;
    // Key 127 has 10 octaves of 7 white keys and 4 more (C to F) before it: 74 * 14 = 1036.
    QTest::newRow("128: G9") << 2 << 14 << 8 << 127 << 1036 << false;
    QTest::newRow("88: A") << 1 << 16 << 10 << 0 << 0 << false;
    QTest::newRow("88: A#") << 1 << 16 << 10 << 1 << 11 << true;
    QTest::newRow("88: B") << 1 << 16 << 10 << 2 << 16 << false;
    QTest::newRow("88: C") << 1 << 16 << 10 << 3 << 32 << false;
    // The last of 52 white keys starts at 51 * 16 = 816.
    QTest::newRow("88: top C") << 1 << 16 << 10 << 87 << 816 << false;
  }
  void keyPositions() {
    QFETCH(int, layout);
    QFETCH(int, whiteWidth);
    QFETCH(int, blackWidth);
    QFETCH(int, key);
    QFETCH(int, x);
    QFETCH(bool, black);
    // Starts as the opposite of the expected value, so the comparison fails if the call leaves the
    // flag unwritten.
    bool isBlack = !black;
    QCOMPARE(KeyboadWidget::keyPosition(key, layout, whiteWidth, blackWidth, &isBlack), x);
    QCOMPARE(isBlack, black);
  }

  void pressSelectsKey_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("key");
    QTest::newRow("upper band, A") << 10 << 0 << 0;
    // A# covers x 11 to 20 in rows 0 to 39, so 10 and 21 fall on its white neighbours.
    QTest::newRow("upper band, A# left") << 11 << 39 << 1;
    QTest::newRow("upper band, A# right") << 20 << 10 << 1;
    QTest::newRow("upper band, B") << 21 << 10 << 2;
    QTest::newRow("upper band, B end") << 31 << 10 << 2;
    QTest::newRow("upper band, C") << 42 << 10 << 3;
    QTest::newRow("upper band, C#") << 43 << 10 << 4;
    QTest::newRow("upper band, C# end") << 52 << 10 << 4;
    // From row 40, the black key's height, only the white width counts: 15 / 16 gives A, 16 / 16
    // gives B.
    QTest::newRow("lower band never black") << 15 << 40 << 0;
    QTest::newRow("lower band, B") << 16 << 59 << 2;
    QTest::newRow("top C") << 831 << 50 << 87;
    // Valid rows are 0 to 59 and valid columns 0 to 831; the first value past either end selects
    // no key.
    QTest::newRow("boundary row") << 10 << 60 << -1;
    QTest::newRow("right of the keys") << 832 << 10 << -1;
    QTest::newRow("left of the keys") << -1 << 10 << -1;
  }
  void pressSelectsKey() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, key);
    vqtest::ScreenHost host({true});
    auto *keyboard = new TestKeyboard(16, 60, 10, 40, 1);
    QVERIFY(host.install(keyboard));
    QCOMPARE(keyboard->whiteKeyCount(), 52);
    QCOMPARE(keyboard->currentKey(), -1); // none before the first press
    // 52 white keys of 16 pixels make 832.
    keyboard->resize(832, 60);
    QTest::mousePress(keyboard, Qt::LeftButton, {}, QPoint(x, y));
    QTest::mouseRelease(keyboard, Qt::LeftButton, {}, QPoint(x, y));
    // The selection outlasts the release. In the rows that expect -1, the press has left the
    // initial value standing.
    QCOMPARE(keyboard->currentKey(), key);
  }

  // A press plays the key on the note channel, the release stops it; with
  // no channel the keyboard stays silent.
  void pressAndReleasePlayTheKey() {
    vqtest::ScreenHost host({true});
    auto *keyboard = new TestKeyboard(16, 60, 10, 40, 1);
    QVERIFY(host.install(keyboard));
    keyboard->resize(832, 60);
    auto *emu = host.keyboard();
    emu->clearReceivedMessages();
    QSignalSpy pressed(keyboard, &KeyboadWidget::keyPressed);
    // 40 / 16 = 2 is the third white key, key 3; key 0 is note 21, so this is note 24.
    QTest::mousePress(keyboard, Qt::LeftButton, {}, QPoint(40, 50)); // C, note 24
    QTest::mouseRelease(keyboard, Qt::LeftButton, {}, QPoint(40, 50));
    // The signal comes even though no note channel is set yet.
    QCOMPARE(pressed.count(), 1);
    keyboard->setNoteChannel(2);
    QTest::mousePress(keyboard, Qt::LeftButton, {}, QPoint(12, 10)); // A#, note 22
    QVERIFY(emu->waitForReceived(1));
    QTest::mouseRelease(keyboard, Qt::LeftButton, {}, QPoint(12, 10));
    QVERIFY(emu->waitForReceived(2));
    const QList<QByteArray> got = emu->receivedMessages();
    // The messages were last cleared before the silent press, so anything it had sent would be
    // counted here too.
    QCOMPARE(got.size(), 2);
    // Note on for channel 2 (counted from 0), note 0x16 = 22, velocity 0x64 = 100; the release
    // sends the matching note off with velocity 0.
    QCOMPARE(got.at(0), QByteArray::fromHex("921664"));
    QCOMPARE(got.at(1), QByteArray::fromHex("821600"));
  }

  void pictures() {
    vqtest::ScreenHost host({true});
    auto *keyboard = new TestKeyboard(16, 60, 10, 40, 1);
    QVERIFY(host.install(keyboard));
    keyboard->resize(832, 60);
    // Key 40 lies 37 keys above the first C, three octaves and a semitone, so the picture shows a
    // black key, a C#, as the current one.
    keyboard->selectKey(40);
    vqtest::shoot(*keyboard, "keyboard-88-current-key");
  }
};

VQ_TEST_MAIN(TestKeyboadWidget)
#include "tst_keyboadwidget.moc"

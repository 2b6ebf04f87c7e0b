#include "tests/support/testmain.h"
#include "ted/gui/split/keysplitview.h"

#include <QImage>

using kiv::ted::gui::KeySplitView;

class TestKeySplitView : public QObject {
  Q_OBJECT

  // Colour of the lower (white-only) part of a white key's middle.
  static QColor whiteKeyPixel(const QImage &img, int note) {
    const int x = int((KeySplitView::whiteKeyNumber(note) + 0.5) * img.width() / 75.0);
    return img.pixelColor(x, img.height() - 8);
  }
  static QColor tinted(int k) {
    QColor c = KeySplitView::splitColour(k);
    return QColor((255 + c.red()) / 2, (255 + c.green()) / 2, (255 + c.blue()) / 2);
  }
  static bool near(const QColor &a, const QColor &b) {
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 &&
           qAbs(a.blue() - b.blue()) <= 2;
  }
  static QImage render(KeySplitView &v) {
    v.resize(750, 60);
    return v.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

private slots:
  void colourTable() {
    const int hues[16] = {0, 120, 240, 22, 142, 262, 45, 165, 285, 67, 187, 307, 90, 210, 330, 112};
    for (int k = 0; k < 16; ++k) {
      QCOMPARE(KeySplitView::splitColour(k).hsvHue(), hues[k]);
      QCOMPARE(KeySplitView::splitColour(k).alpha(), 255);
    }
    // Past the table's 16 entries the colours start again.
    QCOMPARE(KeySplitView::splitColour(16), KeySplitView::splitColour(0));
    QCOMPARE(KeySplitView::splitColour(33), KeySplitView::splitColour(1));
  }

  void keyGeometry() {
    QCOMPARE(KeySplitView::whiteKeyNumber(127), 74);
    QCOMPARE(KeySplitView::blackKeyNumber(61), 25);
    QCOMPARE(KeySplitView::whiteKeyNumber(61), -1);
    QCOMPARE(KeySplitView::whiteIndex(-1), -1);
    KeySplitView v;
    v.resize(750, 100);
    QCOMPARE(v.keyRect(60), QRect(350, 0, 10, 100));
    // C#4 sits over the edge between C4 and D4.
    QCOMPARE(v.keyRect(61), QRect(360 - 4, 0, 7, 60));
  }

  void splitRegionTakesOutNeighbourBlackKeys() {
    KeySplitView v;
    v.resize(750, 100);
    // Ends on C: the C# beside it belongs to the next split.
    QVERIFY(!v.splitRegion(0, 60).contains(v.keyRect(61).center()));
    // Starts on D: the C# to its left is the previous split's.
    QVERIFY(!v.splitRegion(62, 70).contains(v.keyRect(61).center()));
    // Starts on the C# itself: it is coloured.
    QVERIFY(v.splitRegion(61, 70).contains(v.keyRect(61).center()));
    QVERIFY(v.splitRegion(5, 4).isEmpty());
  }

  void paintsSplits() {
    KeySplitView v;
    QImage bare = render(v);
    QVERIFY(near(whiteKeyPixel(bare, 40), Qt::white));

    v.upperKeys = {60, 50, 70};
    QImage img = render(v);
    vqtest::shoot(v, "keysplitview_60_50_70");
    QVERIFY(near(whiteKeyPixel(img, 28), tinted(0)));  // split 0 only
    QVERIFY(near(whiteKeyPixel(img, 65), tinted(2)));  // split 2 only (51..70)
    QVERIFY(!near(whiteKeyPixel(img, 55), tinted(0))); // both: blended
    QVERIFY(near(whiteKeyPixel(img, 72), Qt::white));  // nobody's

    v.upperKeys = {127, 10};
    img = render(v);
    QVERIFY(near(whiteKeyPixel(img, 5), tinted(0)));
    QVERIFY(near(whiteKeyPixel(img, 127), tinted(0)));
  }

  void moreThanSixteenSplitsCycleColours() {
    KeySplitView v;
    for (int k = 0; k < 20; ++k)
      v.upperKeys.append(2 * k + 1); // each split a white key pair at least
    v.upperKeys.last() = 127;
    QImage img = render(v);
    vqtest::shoot(v, "keysplitview_20_splits");
    // Split 16 covers notes 32 and 33 (A), split 17 34 and 35 (B).
    QVERIFY(near(whiteKeyPixel(img, 33), tinted(0)));
    QVERIFY(near(whiteKeyPixel(img, 35), tinted(1)));
  }
};

VQ_TEST_MAIN(TestKeySplitView)
#include "tst_keysplitview.moc"

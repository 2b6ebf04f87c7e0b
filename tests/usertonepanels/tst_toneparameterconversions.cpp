// The value conversions of the user tone panels over their whole ranges:
// every control value goes to data and back unchanged, the stored values
// the keyboard expects at the fixed points, and the reading of stored values
// no control produces.

#include "ted/gui/usertone/toneparameterconversions.h"
#include "tests/support/testmain.h"

#include <QtTest>

using namespace kiv::ted::gui::toneconv;

// Checks the pure conversions between control values and stored values without building a panel.
// Slots ending in _data fill a table, and Qt Test runs the slot of the same base name once per
// row, so a new case is normally just a new row. Round trips prove that converting is reversible,
// while fixed points pin the stored numbers themselves, which a round trip alone would not notice
// changing. The remaining slots feed in stored values directly, including ones that no control
// writes.
class TstToneParameterConversions : public QObject {
  Q_OBJECT
private slots:
  void roundTripOverWholeRange_data();
  void roundTripOverWholeRange();
  void fixedPoints_data();
  void fixedPoints();
  void levelReadsEveryStoredValue();
  void timeReadsEveryStoredRate();
  void pitchPacking_data();
  void pitchPacking();
  void pitchPackingRoundTrip();
  void centFromFineTune_data();
  void centFromFineTune();
};

void TstToneParameterConversions::roundTripOverWholeRange_data() {
  // The enum travels as int, a type Qt Test tables already know, and is cast back to Kind where it
  // is used.
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("k");
  QTest::addColumn<int>("lo");
  QTest::addColumn<int>("hi");
  QTest::addColumn<int>("dataLo");
  QTest::addColumn<int>("dataHi");
  QTest::newRow("as is") << int(Kind::AsIs) << 0 << 0 << 127 << 0 << 127;
  QTest::newRow("offset 64") << int(Kind::Offset) << 64 << -64 << 63 << 0 << 127;
  // The offset is added on the way to data: -2 + 4 = 2 and 2 + 4 = 6.
  QTest::newRow("offset 4") << int(Kind::Offset) << 4 << -2 << 2 << 2 << 6;
  QTest::newRow("offset 128") << int(Kind::Offset) << 128 << -128 << 127 << 0 << 255;
  QTest::newRow("level") << int(Kind::Level) << 0 << -64 << 63 << 0 << 255;
  QTest::newRow("time") << int(Kind::Time) << 0 << -64 << 63 << 0 << 1023;
  QTest::newRow("layer depth") << int(Kind::LayerDepth) << 0 << 0 << 127 << 0 << 255;
  QTest::newRow("fine tune 16") << int(Kind::FineTune16) << 0 << -256 << 255 << 0 << 65535;
  QTest::newRow("filter type") << int(Kind::FilterType) << 0 << 0 << 4 << 0 << 4;
}

void TstToneParameterConversions::roundTripOverWholeRange() {
  QFETCH(int, kind);
  QFETCH(int, k);
  QFETCH(int, lo);
  QFETCH(int, hi);
  QFETCH(int, dataLo);
  QFETCH(int, dataHi);
  // Collects each stored value so that the final size check catches two controls landing on one
  // number.
  QSet<int> stored;
  for (int v = lo; v <= hi; ++v) {
    const int d = toData(Kind(kind), k, v);
    // The bounds are limits, not a list of reachable values: fine tune leaves 256 to 65279 unused.
    QVERIFY2(d >= dataLo && d <= dataHi, qPrintable(QString("%1 -> %2").arg(v).arg(d)));
    QCOMPARE(fromData(Kind(kind), k, d), v);
    stored.insert(d);
  }
  // No two control values share a stored value.
  QCOMPARE(stored.size(), hi - lo + 1);
}

void TstToneParameterConversions::fixedPoints_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("v");
  QTest::addColumn<int>("d");
  const int L = int(Kind::Level), T = int(Kind::Time), D = int(Kind::LayerDepth),
            F = int(Kind::FineTune16), Y = int(Kind::FilterType);
  // Levels store 2 * (v + 64), so 62 gives 252, but 63 gives the full 255 instead of 254.
  QTest::newRow("level 63") << L << 63 << 255;
  QTest::newRow("level 62") << L << 62 << 252;
  QTest::newRow("level 0") << L << 0 << 128;
  QTest::newRow("level -64") << L << -64 << 0;
  // Stored rates fall as the time rises, in uneven steps: 0 to 1 drops 21, while 62 to 63 drops
  // 64.
  QTest::newRow("time 0") << T << 0 << 512;
  QTest::newRow("time 1") << T << 1 << 491;
  QTest::newRow("time 10") << T << 10 << 464;
  QTest::newRow("time 11") << T << 11 << 460;
  QTest::newRow("time 54") << T << 54 << 288;
  QTest::newRow("time 55") << T << 55 << 280;
  QTest::newRow("time 60") << T << 60 << 208;
  QTest::newRow("time 62") << T << 62 << 144;
  QTest::newRow("time 63") << T << 63 << 80;
  QTest::newRow("time -1") << T << -1 << 533;
  QTest::newRow("time -63") << T << -63 << 944;
  QTest::newRow("time -64") << T << -64 << 1023;
  // Depth doubles like the level, with the top again raised from 254 to 255.
  QTest::newRow("depth 127") << D << 127 << 255;
  QTest::newRow("depth 126") << D << 126 << 252;
  // Negative fine tunes are stored as 16-bit two's complement: 65536 - 1 = 65535.
  QTest::newRow("fine -1") << F << -1 << 65535;
  QTest::newRow("fine -256") << F << -256 << 65280;
  QTest::newRow("fine 255") << F << 255 << 255;
  // The filter list order differs from the stored numbers, so each entry is pinned separately.
  QTest::newRow("LPF1") << Y << 0 << 3;
  QTest::newRow("LPF2") << Y << 1 << 4;
  QTest::newRow("LPF3") << Y << 2 << 0;
  QTest::newRow("BPF") << Y << 3 << 2;
  QTest::newRow("HPF") << Y << 4 << 1;
  // An index of -1, with nothing selected, stores the same number as the first entry.
  QTest::newRow("no filter item") << Y << -1 << 3;
}

void TstToneParameterConversions::fixedPoints() {
  QFETCH(int, kind);
  QFETCH(int, v);
  QFETCH(int, d);
  // The offset argument is fixed at 0, so rows of Kind::Offset do not belong in this table.
  QCOMPARE(toData(Kind(kind), 0, v), d);
}

void TstToneParameterConversions::levelReadsEveryStoredValue() {
  // Odd values (from files) read as the nearest control value toward the
  // centre; 254 and 255 both show 63.
  QCOMPARE(levelFromData(255), 63);
  QCOMPARE(levelFromData(254), 63);
  // Halving 1 falls between -64 and -63, and the value nearer the centre wins.
  QCOMPARE(levelFromData(1), -63);
  QCOMPARE(levelFromData(0), -64);
  for (int d = 0; d <= 255; ++d) {
    const int v = levelFromData(d);
    QVERIFY(v >= -64 && v <= 63);
  }
  // Stored 0..255 to control and back differs from d by at most 2 (the
  // value the panel writes back on load).
  for (int d = 0; d <= 255; ++d)
    QVERIFY(std::abs(levelToData(levelFromData(d)) - d) <= 2);
}

void TstToneParameterConversions::timeReadsEveryStoredRate() {
  // The band ends just above 491, the rate stored for time 1.
  for (int r = 492; r <= 512; ++r)
    QCOMPARE(pitchLevelToDisplay(r), 0);
  // Time -1 stores 533, yet 534 still reads as -1.
  for (int r = 513; r <= 534; ++r)
    QCOMPARE(pitchLevelToDisplay(r), -1);
  for (int r = 945; r <= 1023; ++r)
    QCOMPARE(pitchLevelToDisplay(r), -64);
  // These rates read as 64, one above the control's maximum of 63, so callers cannot assume the
  // result fits the control.
  for (int r = 0; r < 48; ++r)
    QCOMPARE(pitchLevelToDisplay(r), 64);
  // Monotonic: a longer rate never reads as a longer time.
  for (int r = 1; r <= 1023; ++r)
    QVERIFY(pitchLevelToDisplay(r) <= pitchLevelToDisplay(r - 1));
}

void TstToneParameterConversions::pitchPacking_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<int>("semitone");
  QTest::addColumn<int>("fine");
  QTest::newRow("zero") << 0 << 0 << 0;
  QTest::newRow("-1 and 100") << -412 << -1 << 100;
  // Fine values above 255 carry into the next semitone: 300 = 512 * 1 - 212.
  QTest::newRow("fine above 255") << 300 << 1 << -212;
  QTest::newRow("3 and -256") << 1280 << 3 << -256;
  QTest::newRow("as unsigned 16-bit") << (65536 - 412) << -1 << 100;
  // 32767 = 512 * 64 - 1, and semitone 64 wraps round to -64.
  QTest::newRow("top wraps to -64") << 32767 << -64 << -1;
}

void TstToneParameterConversions::pitchPacking() {
  QFETCH(int, stored);
  QFETCH(int, semitone);
  QFETCH(int, fine);
  // No row expects 99, so an output left unwritten fails the comparison.
  int s = 99, f = 99;
  unpackPitch(stored, s, f);
  QCOMPARE(s, semitone);
  QCOMPARE(f, fine);
}

void TstToneParameterConversions::pitchPackingRoundTrip() {
  // Every coarse and fine pair of the controls' ranges.
  for (int s = -24; s <= 24; ++s)
    for (int f = -256; f <= 255; ++f) {
      const int p = packPitch(s, f);
      // The packed number is a plain signed int, not masked to 16 bits: -1 and 100 give -412.
      QCOMPARE(p, 512 * s + f);
      int s2 = 0, f2 = 0;
      unpackPitch(p, s2, f2);
      QCOMPARE(s2, s); // fine -256 is stored as s - 1 with 256 in the fine bits
      QCOMPARE(f2, f);
    }
}

void TstToneParameterConversions::centFromFineTune_data() {
  QTest::addColumn<int>("fine");
  QTest::addColumn<int>("cent");
  // The fine tune arrives as an unsigned 16-bit number, here 65531. As -5 it is about -0.98 cent,
  // which truncates towards zero.
  QTest::newRow("-5") << int(quint16(qint16(-5))) << 0;
  QTest::newRow("-512") << int(quint16(qint16(-512))) << -100;
  // 100 * 100 / 512 is 19.53, cut to 19.
  QTest::newRow("100") << 100 << 19;
  QTest::newRow("511") << 511 << 99;
  QTest::newRow("0") << 0 << 0;
}

void TstToneParameterConversions::centFromFineTune() {
  QFETCH(int, fine);
  QFETCH(int, cent);
  // The full qualification is needed because this slot has the same name and would hide the
  // function under test.
  QCOMPARE(kiv::ted::gui::toneconv::centFromFineTune(fine), cent);
}

VQ_TEST_MAIN(TstToneParameterConversions)
#include "tst_toneparameterconversions.moc"

// The layer tone value arithmetic: pitch level, envelope rate to time, and
// the oscillator unit's fine tune and LFO depth dials.

#include "tests/support/testmain.h"

#include "ted/gui/layertone/layertoneconversions.h"

#include <QtTest>

using namespace kiv::ted::gui;

// Checks the layer tone arithmetic at the points where a result changes or meets a limit. Pitch
// level and rate to time are plain functions of a number and go one way only. The two dials are
// ValueConversion objects working on text, so their tables carry a direction column that selects
// storing or showing.
class TestLayerToneConversions : public QObject {
  Q_OBJECT
private slots:
  void pitchLevel_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("level");
    QTest::newRow("centre") << 8192 << 256;
    // The rows fit (value - 4096) / 16, rounded down and limited to 0..511. Here 4095 / 16 is just
    // under 256 and gives 255.
    QTest::newRow("just below centre rounds down") << 8191 << 255;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("lowest reachable") << 4096 << 0;
    QTest::newRow("one step above lowest") << 4112 << 1;
    QTest::newRow("top of range") << 12272 << 511;
    QTest::newRow("above range limited") << 12288 << 511;
    QTest::newRow("14-bit maximum limited") << 16383 << 511;
  }
  void pitchLevel() {
    QFETCH(int, value);
    QFETCH(int, level);
    QCOMPARE(layertone::pitchPsLevel(value), level);
  }

  void rateToTime_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("time");
    // Most pairs sit on either side of a change by one, such as 447 giving 21 and 448 giving 20.
    // The last two lie far outside and must end at the limits, 127 and 0.
    const int cases[][2] = {{41, 127},  {42, 126},  {95, 109}, {96, 108}, {447, 21}, {448, 20},
                            {479, 17},  {480, 16},  {607, 9},  {608, 8},  {735, 5},  {736, 4},
                            {864, 2},   {865, 1},   {928, 1},  {929, 0},  {-5, 127}, {65535, 0}};
    for (const auto &c : cases)
      QTest::addRow("rate %d", c[0]) << c[0] << c[1];
  }
  void rateToTime() {
    QFETCH(int, rate);
    QFETCH(int, time);
    QCOMPARE(layertone::rateToTime(rate), time);
  }

  // Every rate gives a time of 0..127 and the line never rises.
  void rateToTimeFallsWithinRange() {
    // Starts at the highest time allowed, so the first rate can't fail the falling check.
    int previous = 127;
    for (int r = -100; r <= 2000; ++r) {
      const int t = layertone::rateToTime(r);
      QVERIFY2(t >= 0 && t <= 127, qPrintable(QString::number(r)));
      QVERIFY2(t <= previous, qPrintable(QString::number(r)));
      previous = t;
    }
  }

  void fineTuneDial_data() {
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("dial 256 stores 0") << "store" << "256" << "0";
    QTest::newRow("dial 0 stores 65280") << "store" << "0" << "65280";
    // The dial is centred on 256, so 255 means -1, which is stored in 16 bits as 65535.
    QTest::newRow("dial 255 stores 65535") << "store" << "255" << "65535";
    QTest::newRow("dial 511 stores 255") << "store" << "511" << "255";
    QTest::newRow("stored 65535 shows 255") << "show" << "65535" << "255";
    QTest::newRow("stored 65280 shows 0") << "show" << "65280" << "0";
    QTest::newRow("stored 0 shows 256") << "show" << "0" << "256";
    QTest::newRow("stored 255 shows 511") << "show" << "255" << "511";
  }
  void fineTuneDial() {
    QFETCH(QString, direction);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const ValueConversion c = layertone::fineTuneDial();
    if (direction == "store")
      QCOMPARE(c.toStored({from}, QString()), to);
    else
      QCOMPARE(c.toControl(from), to);
  }

  void lfoDepthDial_data() {
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Other dial values are doubled, but 127 gives 255 instead of 254, so that the dial can reach
    // the item's maximum.
    QTest::newRow("dial maximum stores item maximum") << "store" << "127" << "255";
    QTest::newRow("dial 126 stores twice") << "store" << "126" << "252";
    QTest::newRow("dial 0 stores 0") << "store" << "0" << "0";
    QTest::newRow("stored 255 shows 127") << "show" << "255" << "127";
    // Showing halves the value and drops the remainder, so 254 and 255 look the same on the dial.
    // Storing the shown 127 again gives 255 for both.
    QTest::newRow("stored 254 shows 127") << "show" << "254" << "127";
    QTest::newRow("stored 1 shows 0") << "show" << "1" << "0";
  }
  void lfoDepthDial() {
    QFETCH(QString, direction);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const ValueConversion c = layertone::lfoDepthDial();
    if (direction == "store")
      QCOMPARE(c.toStored({from}, QString()), to);
    else
      QCOMPARE(c.toControl(from), to);
  }
};

VQ_TEST_MAIN(TestLayerToneConversions)
#include "tst_layertoneconversions.moc"

// The value converters (coarse and fine packings, offsets, positions, fine
// tune) and the named conversions the binding rows use.

#include "tests/support/testmain.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/valueconverters.h"

using namespace kiv::ted::gui;

// Checks the arithmetic between stored item values and what a control shows, in both directions.
// Tables pin the values at ties, limits and sign changes, and loops then take whole ranges through
// a conversion and back. Many stored values are 16-bit two's complement held in a wider unsigned
// type, so 65535 means -1 and 65280 means -256. The last tests reach the same arithmetic through
// ValueConversion objects, which work on text and take the old stored text as a fallback.
class TestValueConverters : public QObject {
  Q_OBJECT
private slots:
  void shiftSplitAndJoin_data() {
    QTest::addColumn<uint>("stored");
    QTest::addColumn<qint64>("coarse");
    QTest::addColumn<qint64>("fine");
    QTest::newRow("0") << 0u << qint64(64) << qint64(512);
    QTest::newRow("half step keeps the coarse") << 256u << qint64(64) << qint64(768);
    // The rows fit stored = (coarse - 64) * 512 + (fine - 512). Here 257 is nearer to 512 than to
    // 0, so coarse becomes 65 and fine 512 + 257 - 512 = 257.
    QTest::newRow("past half raises it") << 257u << qint64(65) << qint64(257);
    QTest::newRow("+63, fine 0") << 32256u << qint64(127) << qint64(512);
    // Rounding would give coarse 128, past the top of 127. Coarse stays at 127 and fine takes the
    // rest: 512 + 511 = 1023.
    QTest::newRow("+63 is not carried") << 32767u << qint64(127) << qint64(1023);
    // -32768 is exactly -64 coarse steps, which would be coarse 0. The split gives coarse 1
    // instead and makes up for it with fine 0: -63 * 512 - 512 = -32768.
    QTest::newRow("-64 is raised") << 32768u << qint64(1) << qint64(0);
    QTest::newRow("65535") << 65535u << qint64(64) << qint64(511);
  }
  void shiftSplitAndJoin() {
    QFETCH(uint, stored);
    QFETCH(qint64, coarse);
    QFETCH(qint64, fine);
    const CoarseFineShiftConverter c;
    // No row expects -1, so a split that leaves an output unwritten is caught.
    qint64 gotCoarse = -1, gotFine = -1;
    c.split(stored, &gotCoarse, &gotFine);
    QCOMPARE(gotCoarse, coarse);
    QCOMPARE(gotFine, fine);
    QCOMPARE(c.join(coarse, fine), qint64(stored));
  }

  void shiftJoinWraps() {
    const CoarseFineShiftConverter c;
    QCOMPARE(c.join(64, 512), qint64(0));
    QCOMPARE(c.join(127, 1023), qint64(32767));
    QCOMPARE(c.join(0, 512), qint64(32768));
    // -64 * 512 - 1 = -32769 doesn't fit in 16 bits and wraps round to 32767.
    QCOMPARE(c.join(0, 511), qint64(32767));
    QCOMPARE(c.join(0, 0), qint64(32256));
    // These limits are signed steps around the centre, while split and join use numbers centred on
    // 64: 63 corresponds to coarse 127.
    QCOMPARE(c.maxCoarse(), 63);
    QCOMPARE(c.minCoarse(), -64);
    // Every stored value survives a split and a join.
    for (quint32 v = 0; v < 65536; v += 7) {
      qint64 k = 0, f = 0;
      c.split(v, &k, &f);
      QCOMPARE(c.join(k, f), qint64(v));
    }
  }

  void stepSplitAndJoin_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<qint64>("coarse");
    QTest::addColumn<qint64>("fine");
    QTest::newRow("centre") << 8192 << qint64(64) << qint64(128);
    QTest::newRow("tie up") << 8256 << qint64(64) << qint64(192);
    // 8257 lies 65 above the centre, just over half a step of 128. Coarse goes up to 65 and fine
    // drops below its centre: 128 + 65 - 128 = 65.
    QTest::newRow("past the tie") << 8257 << qint64(65) << qint64(65);
    QTest::newRow("tie down") << 8128 << qint64(64) << qint64(64);
    QTest::newRow("below the tie") << 8127 << qint64(63) << qint64(191);
    // Unlike the shift converter, this one does round up at the top: 16383 is one below 8192 + 64
    // * 128, so coarse is 128 and fine 127.
    QTest::newRow("top") << 16383 << qint64(128) << qint64(127);
    QTest::newRow("bottom") << 0 << qint64(0) << qint64(128);
  }
  void stepSplitAndJoin() {
    QFETCH(int, level);
    QFETCH(qint64, coarse);
    QFETCH(qint64, fine);
    const CoarseFineStepConverter c;
    qint64 k = -1, f = -1;
    c.split(level, &k, &f);
    QCOMPARE(k, coarse);
    QCOMPARE(f, fine);
    QCOMPARE(c.join(k, f), qint64(level));
    QCOMPARE(c.step(), 128);
    QCOMPARE(c.centerValue(), 8192);
  }

  void offsets() {
    const ValueOffsetConverter c;
    QCOMPARE(c.toControlValue(0), qint64(256));
    // 65280 is -256 as a signed value, and adding the offset of 256 gives the control's bottom, 0.
    QCOMPARE(c.toControlValue(65280), qint64(0));
    QCOMPARE(c.toControlValue(767), qint64(1023));
    QCOMPARE(c.toStoredValue(0), qint64(65280));
    QCOMPARE(c.toStoredValue(1023), qint64(767));
    QCOMPARE(c.toStoredValue(256), qint64(0));
    QCOMPARE(toOffset256Value(65280), qint64(0));
    QCOMPARE(fromOffset256Value(0), qint64(65280));
  }

  void positions_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("position");
    QTest::newRow("0") << 0 << 256;
    QTest::newRow("47") << 47 << 256;
    QTest::newRow("-47") << -47 << 256;
    // Values are cut towards zero in steps of 48, so -47 still shows the centre and -48 is the
    // first to show 255.
    QTest::newRow("-48") << -48 << 255;
    QTest::newRow("12192") << 12192 << 510;
    // Position 511 stands for 12288, two steps of 48 above the 12192 of position 510. 12240 lies
    // between them and still shows 510.
    QTest::newRow("12240") << 12240 << 510;
    QTest::newRow("12288") << 12288 << 511;
    QTest::newRow("20000") << 20000 << 511;
    QTest::newRow("-20000") << -20000 << 0;
  }
  void positions() {
    QFETCH(int, value);
    QFETCH(int, position);
    // Passes the value as it is stored, in 16-bit two's complement: -48 goes in as 65488.
    QCOMPARE(positionFromSignedValue(qint64(quint16(qint16(value)))), position);
  }

  void positionsBack() {
    QCOMPARE(signedValueFromPosition(256), quint16(0));
    QCOMPARE(signedValueFromPosition(510), quint16(12192));
    QCOMPARE(signedValueFromPosition(511), quint16(12288));
    // Positions outside 0..511 are limited to the nearest end: 600 acts as 511 and -5 as 0, whose
    // value is -12288, stored as 53248.
    QCOMPARE(signedValueFromPosition(600), quint16(12288));
    QCOMPARE(signedValueFromPosition(0), quint16(53248));
    QCOMPARE(signedValueFromPosition(-5), quint16(53248));
    for (int p = 0; p < 512; ++p)
      QCOMPARE(positionFromSignedValue(signedValueFromPosition(p)), p);
  }

  void fineTuneDial() {
    // One dial step per 5.12 item units (the developer editor's decision).
    QCOMPARE(sliderPositionFromValue(512), 0);
    // 511 / 5.12 is about 99.8 and would round to 100, but the dial ends at 99.
    QCOMPARE(sliderPositionFromValue(1023), 99);
    QCOMPARE(sliderPositionFromValue(1019), 99);
    QCOMPARE(sliderPositionFromValue(1), -99);
    QCOMPARE(sliderPositionFromValue(0), -99);
    QCOMPARE(valueFromSliderPosition(0), 512);
    // 99 * 5.12 = 506.88, so the exact value 1018.88 rounds to 1019. The dial's ends therefore
    // give 1019 and 5, not the item's limits.
    QCOMPARE(valueFromSliderPosition(99), 1019);
    QCOMPARE(valueFromSliderPosition(-99), 5);
    QCOMPARE(valueFromSliderPosition(150), 1023);
    for (int p = -99; p <= 99; ++p)
      QCOMPARE(sliderPositionFromValue(valueFromSliderPosition(p)), p);
  }

  // The fine-tune pair every later screen shares, as a table both ways.
  void fineTuneTable_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("position");
    QTest::newRow("centre") << 512 << 0;
    QTest::newRow("one step up") << 517 << 1;
    QTest::newRow("one step down") << 507 << -1;
    QTest::newRow("top position") << 1019 << 99;
    QTest::newRow("bottom position") << 5 << -99;
  }
  void fineTuneTable() {
    QFETCH(int, stored);
    QFETCH(int, position);
    QCOMPARE(sliderPositionFromValue(stored), position);
    QCOMPARE(valueFromSliderPosition(position), stored);
  }

  // Below -offset the offset converter gives the control's bottom, 0.
  void offsetBelowRange() {
    const ValueOffsetConverter c;
    QCOMPARE(c.toControlValue(65279), qint64(0)); // -257
    QCOMPARE(c.toControlValue(32768), qint64(0)); // -32768
    QCOMPARE(toOffset256Value(65000), qint64(0));
  }

  // Every converter over its whole input range: what a control shows
  // comes back as the stored value it came from.
  void roundTripsWholeRange() {
    const CoarseFineShiftConverter shift;
    for (quint32 v = 0; v < 65536; ++v) {
      qint64 k = 0, f = 0;
      shift.split(v, &k, &f);
      // Coarse 0 is outside the allowed range because the split raises it to 1, even for -32768.
      if (shift.join(k, f) != qint64(v) || k < 1 || k > 127 || f < 0 || f > 1023)
        QFAIL(qPrintable(QString("shift %1 -> (%2, %3)").arg(v).arg(k).arg(f)));
    }
    const CoarseFineStepConverter step;
    for (int v = 0; v < 16384; ++v) {
      qint64 k = 0, f = 0;
      step.split(v, &k, &f);
      // Fine may lie at most half a step, 64, on either side of its centre of 128.
      if (step.join(k, f) != v || f < 64 || f > 192)
        QFAIL(qPrintable(QString("step %1 -> (%2, %3)").arg(v).arg(k).arg(f)));
    }
    const ValueOffsetConverter offset;
    // Starts at -256 because lower values all show 0 and would come back as -256. The upper end
    // goes far beyond 1023, so the converter must not limit its result at the top.
    for (int signedValue = -256; signedValue <= 32767; ++signedValue) {
      const qint64 stored = quint16(qint16(signedValue));
      if (offset.toStoredValue(offset.toControlValue(stored)) != stored)
        QFAIL(qPrintable(QString("offset %1").arg(stored)));
    }
    for (qint64 control = 0; control <= 1023; ++control)
      QCOMPARE(offset.toControlValue(offset.toStoredValue(control)), control);
    for (int p = 0; p < 512; ++p)
      QCOMPARE(positionFromSignedValue(signedValueFromPosition(p)), p);
    for (int p = -99; p <= 99; ++p)
      QCOMPARE(sliderPositionFromValue(valueFromSliderPosition(p)), p);
    // Rounding to a dial step moves a value by up to 2.56 and rounding back by up to 0.5, hence
    // the 3. The bounds 5 and 1019 are what the dial's ends store.
    for (int v = 0; v <= 1023; ++v)
      QVERIFY(qAbs(valueFromSliderPosition(sliderPositionFromValue(v)) - qBound(5, v, 1019)) <= 3);
  }

  void namedConversions_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("storedBack");
    QTest::newRow("offset") << "offset" << "70" << "6" << "70";
    QTest::newRow("step") << "step" << "96" << "3" << "96";
    // 100 / 32 is cut to 3, and 3 * 32 stores 96, so a value between steps doesn't come back
    // unchanged.
    QTest::newRow("step rounds") << "step" << "100" << "3" << "96";
    QTest::newRow("half resolution") << "half" << "200" << "100" << "200";
    // Doubling 127 would give 254. The control's maximum is mapped to the item's maximum instead,
    // so 255 stays reachable.
    QTest::newRow("half resolution top") << "half" << "255" << "127" << "255";
    QTest::newRow("signed16") << "signed16" << "65535" << "-1" << "65535";
    QTest::newRow("value offset") << "valueOffset" << "65280" << "0" << "65280";
    QTest::newRow("fine tune") << "fineTune" << "1019" << "99" << "1019";
    QTest::newRow("no number reads 0") << "offset" << "x" << "-64" << "0";
  }
  void namedConversions() {
    QFETCH(QString, which);
    QFETCH(QString, stored);
    QFETCH(QString, control);
    QFETCH(QString, storedBack);
    const QHash<QString, ValueConversion> all{
        {QStringLiteral("offset"), conv::offset(64)},
        {QStringLiteral("step"), conv::step(32)},
        {QStringLiteral("half"), conv::halfResolution(127, 255)},
        {QStringLiteral("signed16"), conv::signed16()},
        {QStringLiteral("valueOffset"), conv::valueOffset()},
        {QStringLiteral("fineTune"), conv::fineTune()},
    };
    const ValueConversion c = all.value(which);
    QVERIFY(!c.isIdentity());
    QVERIFY(!c.name.isEmpty());
    QCOMPARE(c.toControl(stored), control);
    // The second argument is the old stored text. No row expects "5", so falling back to it by
    // mistake would show.
    QCOMPARE(c.toStored({control}, QStringLiteral("5")), storedBack);
    // A control text that is no number keeps the stored text.
    QCOMPARE(c.toStored({QStringLiteral("?")}, QStringLiteral("5")), QStringLiteral("5"));
  }

  void compositeConversions() {
    const auto shift = conv::coarseFineShift();
    // The shared group ties the two halves together, and the role is the half's place in the list
    // given to toStored: 0 for coarse, 1 for fine.
    QVERIFY(shift.first.group && shift.first.group == shift.second.group);
    QCOMPARE(shift.first.role, 0);
    QCOMPARE(shift.second.role, 1);
    QCOMPARE(shift.first.toControl(QStringLiteral("257")), QStringLiteral("65"));
    QCOMPARE(shift.second.toControl(QStringLiteral("257")), QStringLiteral("257"));
    // Either half returns the whole joined value: (64 - 64) * 512 + (612 - 512) = 100.
    QCOMPARE(shift.first.toStored({QStringLiteral("64"), QStringLiteral("612")}, QString()),
             QStringLiteral("100"));
    // A role without its control keeps its part of the stored value.
    QCOMPARE(shift.second.toStored({QString(), QStringLiteral("612")}, QStringLiteral("1024")),
             QStringLiteral("1124"));
    const auto step = conv::coarseFineStep();
    QCOMPARE(step.first.toControl(QStringLiteral("8257")), QStringLiteral("65"));
    QCOMPARE(step.second.toControl(QStringLiteral("8257")), QStringLiteral("65"));
    QCOMPARE(step.first.toStored({QStringLiteral("65"), QStringLiteral("65")}, QString()),
             QStringLiteral("8257"));
    // Two pairs made apart are two composites.
    QVERIFY(conv::coarseFineShift().first.group != shift.first.group);
  }
};

VQ_TEST_MAIN_CORE(TestValueConverters)
#include "tst_valueconverters.moc"

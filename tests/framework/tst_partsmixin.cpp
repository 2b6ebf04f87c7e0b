// The bound-control mixin: its numeric helpers, range helpers and the
// binding properties.

#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"

using namespace fwtest;

// The numeric and range helpers are static, so their tests need no control and only feed them
// table rows. The remaining tests build a fresh TestNumberPart each, set its properties and read
// the binding back, so no state passes from one test to the next.
class TestPartsMixin : public QObject {
  Q_OBJECT
private slots:
  // The two sides treat unreadable text differently: a `from` that is no number gives 0 whatever
  // `to` is, while an unreadable `to` is taken as 0, so "5" to "abc" is 0 - 5 = -5. The sign
  // follows the direction: "3" to "-4" is -7.
  void numericValueDistance_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("distance");
    QTest::newRow("up") << "5" << "12" << 7;
    QTest::newRow("down through zero") << "3" << "-4" << -7;
    QTest::newRow("from no number") << "abc" << "12" << 0;
    QTest::newRow("to no number counts as 0") << "5" << "abc" << -5;
    QTest::newRow("empty from") << "" << "3" << 0;
    QTest::newRow("hexadecimal is no number") << "0x10" << "20" << 0;
    QTest::newRow("same") << "9" << "9" << 0;
  }
  void numericValueDistance() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, distance);
    QCOMPARE(EditorPartsMixin::numericValueDistance(from, to), distance);
  }

  // The steps are added first and the sum is then held within the range: 10 - 15 = -5 becomes 0,
  // and -60 - 10 = -70 becomes -64. Text that is no number comes back as it was, not as the
  // minimum.
  void numericSteppedValue_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("steps");
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<QString>("result");
    QTest::newRow("clamped at the top") << "10" << 5 << qint64(0) << qint64(12) << "12";
    QTest::newRow("clamped at the bottom") << "10" << -15 << qint64(0) << qint64(12) << "0";
    QTest::newRow("inside") << "10" << -3 << qint64(0) << qint64(12) << "7";
    QTest::newRow("no number unchanged") << "x" << 3 << qint64(0) << qint64(12) << "x";
    QTest::newRow("empty range") << "5" << 4 << qint64(5) << qint64(5) << "5";
    QTest::newRow("negative range") << "-60" << -10 << qint64(-64) << qint64(63) << "-64";
    // 2147483640 + 100 = 2147483740 lies above 2147483647, the largest 32-bit int, so the sum has
    // to be formed in 64 bits.
    QTest::newRow("no overflow near the int limit")
        << "2147483640" << 100 << qint64(0) << qint64(4294967295LL) << "2147483740";
  }
  void numericSteppedValue() {
    QFETCH(QString, value);
    QFETCH(int, steps);
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    QFETCH(QString, result);
    QCOMPARE(EditorPartsMixin::numericSteppedValue(value, steps, minimum, maximum), result);
  }

  void rangeHelpersNeverDivideByZero_data() {
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("unitsPer100");
    QTest::newRow("middle") << qint64(0) << qint64(100) << qint64(50) << 0.5 << 1.0;
    QTest::newRow("below") << qint64(0) << qint64(100) << qint64(-5) << 0.0 << 1.0;
    QTest::newRow("above") << qint64(0) << qint64(100) << qint64(500) << 1.0 << 1.0;
    // Here maximum - minimum is 0, and -6 in the next row. Both helpers must answer 0.0 for such a
    // range instead of dividing by its span.
    QTest::newRow("empty range") << qint64(7) << qint64(7) << qint64(7) << 0.0 << 0.0;
    QTest::newRow("inverted range") << qint64(9) << qint64(3) << qint64(5) << 0.0 << 0.0;
  }
  void rangeHelpersNeverDivideByZero() {
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    QFETCH(qint64, value);
    QFETCH(double, position);
    QFETCH(double, unitsPer100);
    QCOMPARE(EditorPartsMixin::rangePosition(value, minimum, maximum), position);
    QCOMPARE(EditorPartsMixin::unitsPerLength(minimum, maximum, 100.0), unitsPer100);
    QCOMPARE(EditorPartsMixin::unitsPerLength(minimum, maximum, 0.0), 0.0);
    // The way back from a position must land inside the range. For the inverted range 9..3 no
    // value can satisfy the second half, so only the minimum itself, 9, passes.
    const qint64 back = EditorPartsMixin::valueAtPosition(position, minimum, maximum);
    QVERIFY(back == minimum || (back >= minimum && back <= maximum));
  }

  // Each entry is reduced modulo 65536: 70000 - 65536 = 4464, 65536 gives 0, -1 gives 65535, and
  // the unsigned 131075 = 2 * 65536 + 3 gives 3.
  void blocksKeepTheLow16Bits_data() {
    QTest::addColumn<QVariant>("property");
    QTest::addColumn<BN>("blocks");
    QTest::newRow("missing") << QVariant() << BN();
    QTest::newRow("plain") << QVariant(QVariantList{1, 2}) << BN{1, 2};
    QTest::newRow("above 65535") << QVariant(QVariantList{70000, 65535, 65536})
                                 << BN{4464, 65535, 0};
    QTest::newRow("negative int") << QVariant(QVariantList{-1}) << BN{65535};
    QTest::newRow("unsigned variants") << QVariant(QVariantList{QVariant(uint(131075))})
                                       << BN{3};
  }
  void blocksKeepTheLow16Bits() {
    QFETCH(QVariant, property);
    QFETCH(BN, blocks);
    TestNumberPart part;
    // The "missing" row leaves the property untouched, so it checks a part that never had blocks
    // set; it must read as an empty list.
    if (property.isValid())
      part.setProperty("PSBLOCK", property);
    QCOMPARE(part.psBlocks(), blocks);
    QCOMPARE(EditorWidgetBase::partBlocks(&part), blocks);
  }

  void setPsBlocksStoresAListOfInts() {
    TestNumberPart part;
    part.setPsBlocks(BN{3, 65535});
    const QVariantList list = part.property("PSBLOCK").toList();
    QCOMPARE(list.size(), 2);
    // The entries must be stored as plain ints. 65535 fits there without turning negative, and the
    // blocks survive the round trip below.
    QCOMPARE(list.at(0).type(), QVariant::Int);
    QCOMPARE(list.at(1).toInt(), 65535);
    QCOMPARE(part.psBlocks(), (BN{3, 65535}));
  }

  void unboundControlReadsEmptyText() {
    TestNumberPart part;
    QVERIFY(!part.isBound());
    PsDataContainer c(PS::TONE);
    const QString v = part.valueFromPsData(&c);
    // A null QString is also empty, so the emptiness check alone could not tell "" from QString();
    // callers get the former.
    QVERIFY(!v.isNull());
    QVERIFY(v.isEmpty());
  }

  // The description joins blocks, item name and index with bars. The second half changes only the
  // blocks and expects the new text at once, so the description may not be kept from the first
  // call.
  void keyDescriptionFollowsTheProperties() {
    TestNumberPart part;
    PsDataContainer c(PS::TONE);
    part.setPsId(6);
    part.setPsIndex(0);
    part.setPsBlocks(BN{2});
    QCOMPARE(part.keyDescription(&c),
             QStringLiteral("2|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL|0"));
    part.setPsBlocks(BN{1});
    QCOMPARE(part.keyDescription(&c),
             QStringLiteral("1|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_LEVEL|0"));
  }
};

VQ_TEST_MAIN(TestPartsMixin)
#include "tst_partsmixin.moc"

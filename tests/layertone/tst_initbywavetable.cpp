// The initialise-by-wave table: the column layout of a row, separators,
// the end of the table, short lines, and no table at all.

#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/layertone/initbywavetable.h"

#include <QtTest>

using namespace kiv::ted::gui;
using BN = kiv::lorb::sysex::BlockNumber;

namespace {
QByteArray oneTo39(const char *separator) {
  QByteArrayList f;
  for (int i = 1; i <= 39; ++i)
    f << QByteArray::number(i);
  return f.join(separator);
}
QList<int> range(int from, int to) {
  QList<int> l;
  for (int i = from; i <= to; ++i)
    l << i;
  return l;
}
} // namespace

class TestInitByWaveTable : public QObject {
  Q_OBJECT
private slots:
  void rowColumns_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("commas") << oneTo39(",");
    QTest::newRow("doubled commas") << oneTo39(",,");
    QTest::newRow("trailing comma") << oneTo39(",") + ",";
    QTest::newRow("spare fields") << oneTo39(",") + ",40,41";
  }
  void rowColumns() {
    QFETCH(QByteArray, line);
    const QList<InitByWaveTable> rows = InitByWaveTable::parse(line + "\n");
    QCOMPARE(rows.size(), 1);
    const InitByWaveTable &r = rows.at(0);
    QVERIFY(r.isValid());
    QCOMPARE(r.cutoff, 1);
    QCOMPARE(r.resonance, 2);
    QCOMPARE(r.filterType, 3);
    QCOMPARE(r.pitchKey, 4);
    QCOMPARE(r.pitchCent, 5);
    QCOMPARE(r.pitchEnvRates, range(6, 8));
    QCOMPARE(r.pitchEnvLevels, range(9, 11));
    QCOMPARE(r.filterEnvRates, range(12, 18));
    QCOMPARE(r.filterEnvLevels, range(19, 25));
    QCOMPARE(r.ampEnvRates, range(26, 32));
    QCOMPARE(r.ampEnvLevels, range(33, 39));
  }

  // A short line gives no row to fill from, but keeps its place: the rows
  // after it still belong to their split numbers.
  void blankLineEndsTableAndShortLinesAreSkipped() {
    const QByteArray row = oneTo39(",");
    QByteArray second = row;
    second[0] = '7'; // cutoff 7 marks the row of split number 2
    const QByteArray text = row + "\n1,2,3\n" + second + "\n\n" + row + "\n";
    const QList<InitByWaveTable> rows = InitByWaveTable::parse(text);
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows.at(0).isValid());
    QVERIFY(!rows.at(1).isValid());
    QVERIFY(rows.at(2).isValid());
    QCOMPARE(rows.at(2).cutoff, 7);
  }

  // No model compiles a table in: every row is absent and fills nothing.
  void noTableGivesNoRow() {
    const InitByWaveTable r(0);
    QVERIFY(!r.isValid());
    QVERIFY(!InitByWaveTable(-1).isValid());
    kiv::ted::data::PsDataContainer split(kiv::lorb::sysex::PS::SPLIT);
    split.unlock();
    r.fillSplit(&split);
    QCOMPARE(split.value(15, BN{}, 0), split.defaultValue(split.makeKey(15, BN{}, 0)));
  }

  void rowFillsSplitSet() {
    const InitByWaveTable r = InitByWaveTable::parse(oneTo39(",")).at(0);
    kiv::ted::data::PsDataContainer split(kiv::lorb::sysex::PS::SPLIT);
    split.unlock();
    r.fillSplit(&split);
    QCOMPARE(split.intValue(15, BN{}, 0), 1);
    QCOMPARE(split.intValue(4, BN{2}, 0), 8);
    QCOMPARE(split.intValue(47, BN{0, 6}, 0), 39);
  }
};

VQ_TEST_MAIN(TestInitByWaveTable)
#include "tst_initbywavetable.moc"

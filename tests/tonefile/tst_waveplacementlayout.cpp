/*
 * Checks how the wave layouts arrange a tone's WaveSource records for placement and give them back
 * to the editor. The helpers build small records and reduce the results to lists of numbers that
 * QCOMPARE can show. The melody and layer layouts must sort by wave index, the drum layout must
 * number by position, and the stereo layout must add a right-channel half. The stereo tests open
 * real sound files, so they need VQ_FIXTURES set.
 */
#include "tests/support/testmain.h"

#include "ted/data/tonefile/waveplacementlayout.h"

using namespace kiv::ted::data;

namespace {

QString fixture(const QString &name) {
  return qEnvironmentVariable("VQ_FIXTURES") + QStringLiteral("/tonefile/") + name;
}

WaveSource source(int waveIndex, int row = 0, const QString &file = QString()) {
  WaveSource s;
  s.waveIndex = quint8(waveIndex);
  s.splitSet = quint8(row);
  s.filePath = file.isEmpty() ? QString() : fixture(file);
  s.cent = quint16(100 + waveIndex); // a field the layouts copy unchanged
  return s;
}

// (waveIndex, pairIndex, selector, row) of every record.
QList<QList<int>> shape(const std::vector<WaveSource> &list) {
  QList<QList<int>> out;
  for (const WaveSource &s : list)
    out << QList<int>{s.waveIndex, s.pairIndex, s.channelSelector, s.splitSet};
  return out;
}

QList<int> waveIndexes(const std::vector<WaveSource> &list) {
  QList<int> out;
  for (const WaveSource &s : list)
    out << s.waveIndex;
  return out;
}

} // namespace

class TestWavePlacementLayout : public QObject {
  Q_OBJECT
private slots:
  void baseSortsAndKeepsOrder() {
    MelodyWaveLayout melody;
    TesselLayerWaveLayout layer;
    std::vector<WaveSource> in{source(3), source(0), source(2)};
    QCOMPARE(waveIndexes(melody.arrange(in)), (QList<int>{0, 2, 3}));
    QCOMPARE(waveIndexes(layer.arrange(in)), (QList<int>{0, 2, 3}));
    QCOMPARE(waveIndexes(melody.sources(in)), (QList<int>{3, 0, 2}));
    // Equal indexes keep their input order, also in long lists.
    std::vector<WaveSource> many;
    // The indexes repeat 0, 1, 2 while keyLow counts up, so keyLow shows the input order. Forty
    // records matter because common std::sort implementations use insertion on short runs, which
    // would keep the order by luck.
    for (int n = 0; n < 40; ++n) {
      WaveSource s = source(n % 3);
      s.keyLow = quint8(n);
      many.push_back(s);
    }
    const std::vector<WaveSource> sorted = melody.arrange(many);
    for (std::size_t n = 1; n < sorted.size(); ++n)
      if (sorted[n].waveIndex == sorted[n - 1].waveIndex)
        QVERIFY(sorted[n].keyLow > sorted[n - 1].keyLow);
  }

  void drumNumbersAfresh() {
    DrumWaveLayout drum;
    // Two equal indexes still get separate numbers: 5, 5, 2 becomes 0, 1, 2 by position alone.
    const std::vector<WaveSource> out = drum.arrange({source(5), source(5), source(2)});
    QCOMPARE(waveIndexes(out), (QList<int>{0, 1, 2}));
    QCOMPARE(int(out[2].cent), 102); // the third input record stays third
    QCOMPARE(drum.sources(out).size(), out.size());
  }

  void stereoArrange_data() {
    QTest::addColumn<QList<QList<int>>>("input"); // waveIndex, row, file 0 mono / 1 stereo / 2 three-channel
    QTest::addColumn<QList<QList<int>>>("expected");
    QTest::newRow("one stereo file")
        << QList<QList<int>>{{0, 0, 1}}
        << QList<QList<int>>{{0, 1, 0, 0}, {1, 0, 1, 1}};
    QTest::newRow("one mono file")
        << QList<QList<int>>{{0, 0, 0}}
        << QList<QList<int>>{{0, 0, 0, 0}, {0, 0, 1, 1}};
    // Two left waves 0 and 1 get right partners 0 + 2 and 1 + 2, and pairIndex names the partner
    // both ways. The right rows likewise follow the two left rows, as 2 and 3.
    QTest::newRow("two stereo rows")
        << QList<QList<int>>{{0, 0, 1}, {1, 1, 1}}
        << QList<QList<int>>{{0, 2, 0, 0}, {1, 3, 0, 1}, {2, 0, 1, 2}, {3, 1, 1, 3}};
    // One wave gives one right wave, 1, however many rows use it, but each row gets its own right
    // row.
    QTest::newRow("one stereo wave on two rows")
        << QList<QList<int>>{{0, 0, 1}, {0, 1, 1}}
        << QList<QList<int>>{{0, 1, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 2}, {1, 0, 1, 3}};
    // The mono wave keeps index 1 and is its own pair, while its second row is 1 because the
    // dropped record takes no row.
    QTest::newRow("three channels left out")
        << QList<QList<int>>{{0, 0, 2}, {1, 0, 0}}
        << QList<QList<int>>{{1, 1, 0, 0}, {1, 1, 1, 1}};
    QTest::newRow("empty") << QList<QList<int>>{} << QList<QList<int>>{};
  }
  void stereoArrange() {
    QFETCH(QList<QList<int>>, input);
    QFETCH(QList<QList<int>>, expected);
    const QStringList files{"mono16_44k.wav", "stereo16_44k.wav", "three16_44k.wav"};
    std::vector<WaveSource> in;
    for (const QList<int> &r : input)
      in.push_back(source(r[0], r[1], files[r[2]]));
    StereoMelodyWaveLayout stereo;
    const std::vector<WaveSource> out = stereo.arrange(in);
    QCOMPARE(shape(out), expected);
    // Back to the editor: one (left) record per usable input, in wave order.
    const std::vector<WaveSource> back = stereo.sources(out);
    int usable = 0;
    for (const QList<int> &r : input)
      usable += r[2] < 2 ? 1 : 0;
    QCOMPARE(int(back.size()), usable);
    for (const WaveSource &s : back)
      QCOMPARE(s.channelSelector, 0);
  }

  void stereoMissingFileCountsAsMono() {
    StereoMelodyWaveLayout stereo;
    WaveSource s = source(0, 0);
    s.filePath = QStringLiteral("/nonexistent/x.wav");
    QCOMPARE(shape(stereo.arrange({s})), (QList<QList<int>>{{0, 0, 0, 0}, {0, 0, 1, 1}}));
  }
};

VQ_TEST_MAIN_CORE(TestWavePlacementLayout)
#include "tst_waveplacementlayout.moc"

// The NDPCM coder: stream sizes, block steps, moved positions, and a
// decoder written from the format that must follow the coded signal.

#include <QtEndian>
#include <QtTest>

#include <cmath>

#include "lb/source/audio/ndpcmconverter.h"
#include "tests/support/testmain.h"

using kiv::lorb::audio::NdpcmConverter;
using kiv::lorb::audio::NdpcmPoints;
using kiv::lorb::audio::NdpcmWave;

namespace {

// Packs integer samples into little-endian 16-bit waves, encodes them, and checks the resulting
// bytes directly or through an independent decoder. The stream is a run of blocks, each a 16-bit
// step followed by one signed byte per sample, up to 510. Samples passed to the packer must fit 16
// bits, since the cast would otherwise change them. Tests that compare against decoded output need
// the original sample count, because the decoder uses it to size the last block.
NdpcmWave waveOf(const QVector<int> &samples) {
  NdpcmWave w;
  for (int s : samples) {
    char b[2];
    qToLittleEndian<qint16>(qint16(s), b);
    w.data.append(b, 2);
  }
  return w;
}

// Reconstructed samples (value x 256, rounded back) of a coded stream.
QVector<int> decode(const QByteArray &stream, int samples) {
  QVector<int> out;
  // Carried across blocks without a reset, since each code is a difference from the previous
  // reconstructed sample.
  qint64 recon = 0;
  int pos = 0;
  while (out.size() < samples && pos + 2 <= stream.size()) {
    const int step = qFromLittleEndian<quint16>(stream.constData() + pos);
    pos += 2;
    const int length = qMin(NdpcmConverter::BlockSamples, samples - out.size());
    for (int k = 0; k < length; ++k) {
      // One code unit moves the output by step / 128: with step 1280, a code of 3 adds 7680, which
      // is 30 after the division by 256.
      recon += 2 * qint64(qint8(stream[pos++])) * step;
      out << int((recon + 128) >> 8);
    }
  }
  return out;
}

} // namespace

class TestNdpcmConverter : public QObject {
  Q_OBJECT

private slots:
  void streamSize_data() {
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("bytes");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 3;
    QTest::newRow("one block") << 510 << 512;
    // Each started block costs two bytes for its step: 510 + 2 + 1 + 2 = 515.
    QTest::newRow("511: blocks of 510 and 1") << 511 << 515;
    QTest::newRow("two blocks") << 1020 << 1024;
    QTest::newRow("three blocks") << 1500 << 1506;
  }
  void streamSize() {
    QFETCH(int, samples);
    QFETCH(int, bytes);
    QVector<int> in;
    for (int i = 0; i < samples; ++i)
      in << int(3000 * std::sin(i * 0.05));
    NdpcmWave wave = waveOf(in);
    NdpcmConverter converter;
    const NdpcmWave out = converter.encode(wave);
    QCOMPARE(out.data.size(), bytes);
    // The input is moved out.
    QVERIFY(wave.data.isEmpty());
    QVERIFY(wave.points->isEmpty());
  }

  void encodedSize_data() {
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<quint32>("position");
    // Offsets are bytes of 16-bit input. Samples 0 and 1 both map to 3, the byte holding the code
    // of sample 1.
    QTest::newRow("0") << 0u << 3u;
    QTest::newRow("1") << 1u << 3u;
    QTest::newRow("2") << 2u << 3u;
    QTest::newRow("1018") << 1018u << 511u;
    // Sample 510 opens the second block, so two steps precede its code: 510 + 2 * 2 = 514.
    QTest::newRow("1020") << 1020u << 514u;
    QTest::newRow("2040") << 2040u << 1026u;
  }
  void encodedSize() {
    QFETCH(quint32, offset);
    QFETCH(quint32, position);
    QCOMPARE(NdpcmConverter::encodedSize(offset), position);
  }

  void silentBlockHasFullStep() {
    // The 5 is sample 510 and falls in the second block, leaving the first one entirely silent.
    NdpcmWave wave = waveOf(QVector<int>(510, 0) + QVector<int>{5});
    const NdpcmWave out = NdpcmConverter().encode(wave);
    QCOMPARE(quint8(out.data[0]), quint8(0xFF));
    QCOMPARE(quint8(out.data[1]), quint8(0xFF));
    QCOMPARE(out.data.mid(2, 510), QByteArray(510, '\0'));
  }

  void firstJumpSetsStep() {
    NdpcmWave wave = waveOf({1000, 1000, 990});
    const NdpcmWave out = NdpcmConverter().encode(wave);
    // The signal starts from 0, so the first difference is 1000. At step 1000 the largest positive
    // code, 127, covers about 992.
    QVERIFY(qFromLittleEndian<quint16>(out.data.constData()) >= 1000);
  }

  // The reconstruction follows the signal within its block's resolution,
  // including full-scale jumps that force a wider step or less gain.
  void reconstructionFollowsSignal_data() {
    QTest::addColumn<QVector<int>>("samples");
    QVector<int> sine, square, noise;
    for (int i = 0; i < 3000; ++i) {
      sine << int(20000 * std::sin(i * 0.031));
      // Plateaus of 37 samples do not divide 510, so the jumps land at different places in
      // successive blocks.
      square << ((i / 37) % 2 ? 32767 : -32768);
      // The unsigned product wraps, giving repeatable values over the whole 16-bit range.
      noise << int((i * 2654435761u) % 65536) - 32768;
    }
    QTest::newRow("sine") << sine;
    QTest::newRow("full-scale square") << square;
    QTest::newRow("noise") << noise;
  }
  void reconstructionFollowsSignal() {
    QFETCH(QVector<int>, samples);
    NdpcmWave wave = waveOf(samples);
    const NdpcmWave out = NdpcmConverter().encode(wave);
    const QVector<int> back = decode(out.data, samples.size());
    QCOMPARE(back.size(), samples.size());
    for (int block = 0; block * 510 < samples.size(); ++block) {
      // Every block before the last is full, so steps lie exactly 512 bytes apart. The tolerance
      // below is about two code units, plus 2 for rounding.
      const int step = qFromLittleEndian<quint16>(out.data.constData() + block * 512);
      for (int k = block * 510; k < qMin(samples.size(), block * 510 + 510); ++k)
        QVERIFY2(qAbs(back[k] - samples[k]) <= step / 64 + 2,
                 qPrintable(QStringLiteral("sample %1: %2 vs %3, step %4")
                                .arg(k).arg(back[k]).arg(samples[k]).arg(step)));
    }
  }

  void pointsMoveIntoStream() {
    QVector<int> in;
    for (int i = 0; i < 2000; ++i)
      in << int(10000 * std::sin(i * 0.01));
    NdpcmWave wave = waveOf(in);
    wave.points->append(NdpcmPoints{0, 0, 0, 0, 0});
    // Byte offsets of samples 510, 1000 and 1999.
    wave.points->append(NdpcmPoints{1020, 2000, 3998, 0, 0});
    const NdpcmWave out = NdpcmConverter().encode(wave);
    const QVector<int> back = decode(out.data, in.size());
    QCOMPARE(out.points->size(), 2);
    const NdpcmPoints a = out.points->at(0), b = out.points->at(1);
    QCOMPARE(a.first, 3u);
    // The second position is expected in 1/256 units, 3 * 256, while the first and third are plain
    // byte positions.
    QCOMPARE(a.second, 768u);
    QCOMPARE(a.third, 3u);
    QCOMPARE(a.firstValue, back[1]);
    QCOMPARE(a.secondValue, back[1]);
    QCOMPARE(b.first, 514u);
    QCOMPARE(b.second, (1000u + 2 * 1 + 2) * 256u);
    QCOMPARE(b.third, 1999u + 2 * 3 + 2);
    // The expected value is the reconstruction one sample after the offset's own: 1020 / 2 + 1 =
    // 511.
    QCOMPARE(b.firstValue, back[511]);
    QCOMPARE(b.secondValue, back[1001]);
  }
};

VQ_TEST_MAIN_CORE(TestNdpcmConverter)
#include "tst_ndpcmconverter.moc"

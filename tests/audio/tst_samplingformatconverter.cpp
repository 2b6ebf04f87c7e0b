// The sample-rate converter: its interpolation weights and filters, the
// output length, sox-made sines at the card's two rates converted both ways
// and measured against sox's own conversion, clipping, progress phases,
// cancel at every phase and the zero-rate guard.

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <complex>
#include <memory>

#include "lb/source/audio/samplingformatconverter.h"
#include "lb/source/audio/waveconverter.h"
#include "tests/audio/wavtestutil.h"
#include "tests/support/testmain.h"

using kiv::lorb::audio::BiquadLowPass;
using kiv::lorb::audio::lagrangeCoefficients;
using kiv::lorb::audio::SamplingFormatConverter;
using kiv::lorb::audio::WaveConverter;
using namespace wavtest;

namespace {

// Frames of a conversion: the n >= 0 whose input position trunc(n * r / R)
// stays inside the input, counted exactly in integers.
qint64 expectedFrames(qint64 inputFrames, qint64 rate, qint64 target) {
  return (inputFrames * target + rate - 1) / rate;
}

// A 16-bit stereo file of the given frames.
QByteArray stereo16(quint32 rate, const QVector<qint64> &left, const QVector<qint64> &right) {
  QVector<qint64> interleaved;
  for (int i = 0; i < left.size(); ++i)
    interleaved << left[i] << right[i];
  return wavFile(rate, 2, 16, encode(interleaved, 16));
}

} // namespace

class TestSamplingFormatConverter : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
  void initTestCase() { QVERIFY(m_dir.isValid()); }

  // ----- interpolation weights ----------------------------------------------

  void lagrangeWeights_data() {
    QTest::addColumn<int>("numerator");
    QTest::newRow("half") << 32767;
    QTest::newRow("quarter") << 16384;
    QTest::newRow("tiny") << 1;
    QTest::newRow("almost one") << 65534;
  }
  void lagrangeWeights() {
    QFETCH(int, numerator);
    const QVector<double> w = lagrangeCoefficients(8, 65535, numerator);
    QCOMPARE(w.size(), 8);
    const double d = numerator / 65535.0;
    // Exact for every polynomial up to degree 7 through the nodes -3 .. 4.
    for (int degree = 0; degree <= 7; ++degree) {
      double sum = 0;
      for (int i = 0; i < 8; ++i)
        sum += w[i] * std::pow(double(i - 3), degree);
      QVERIFY2(std::fabs(sum - std::pow(d, degree)) < 1e-9 * std::pow(4.0, degree),
               qPrintable(QStringLiteral("degree %1: %2 vs %3").arg(degree).arg(sum).arg(
                   std::pow(d, degree))));
    }
  }

  void lagrangeHalfSample() {
    // At exactly one half (numerator/denominator 1/2): +-5, 49, 245, 1225 / 2048.
    const QVector<double> w = lagrangeCoefficients(8, 2, 1);
    const double expected[8] = {-5, 49, -245, 1225, 1225, -245, 49, -5};
    for (int i = 0; i < 8; ++i)
      QVERIFY(std::fabs(w[i] - expected[i] / 2048.0) < 1e-12);
  }

  // ----- low-pass -------------------------------------------------------------

  void lowPassDesign_data() {
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("cutoff");
    QTest::newRow("44.1k at a quarter") << 44100.0 << 11025.0;
    QTest::newRow("48k down to 44.1k") << 48000.0 << 22050.0;
    QTest::newRow("44.1k down to 42.819k") << 44100.0 << 21409.5;
    QTest::newRow("44.1k after 42.819k up") << 44100.0 << 21409.5;
  }
  void lowPassDesign() {
    QFETCH(double, rate);
    QFETCH(double, cutoff);
    BiquadLowPass f;
    f.design(rate, cutoff, SamplingFormatConverter::ButterworthQ);
    // Unity at DC, nothing at Nyquist, -3 dB (Butterworth) at the cut-off.
    QVERIFY(std::fabs((f.b0 + f.b1 + f.b2) / (f.a0 + f.a1 + f.a2) - 1.0) < 1e-12);
    QVERIFY(std::fabs((f.b0 - f.b1 + f.b2) / (f.a0 - f.a1 + f.a2)) < 1e-12);
    const double w = 2 * M_PI * cutoff / rate;
    const std::complex<double> z1 = std::polar(1.0, -w), z2 = z1 * z1;
    const double gain = std::abs((f.b0 + f.b1 * z1 + f.b2 * z2) / (f.a0 + f.a1 * z1 + f.a2 * z2));
    QVERIFY(std::fabs(gain - std::sqrt(0.5)) < 1e-9);
  }

  void lowPassQuarterRateCoefficients() {
    BiquadLowPass f;
    f.design(44100, 11025, SamplingFormatConverter::ButterworthQ);
    QVERIFY(std::fabs(f.b0 - 0.5) < 1e-12 && std::fabs(f.b1 - 1.0) < 1e-12 &&
            std::fabs(f.b2 - 0.5) < 1e-12);
    QVERIFY(std::fabs(f.a0 - (1 + std::sqrt(0.5))) < 1e-12 && std::fabs(f.a1) < 1e-12 &&
            std::fabs(f.a2 - (1 - std::sqrt(0.5))) < 1e-12);
    f.reset();
    QCOMPARE(f.a0 + f.a1 + f.a2 + f.b0 + f.b1 + f.b2, 0.0);
  }

  // ----- sox-made sines -------------------------------------------------------

  void soxSines_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<double>("residualLimitDb");
    for (int rate : {42819, 44100}) {
      const int target = rate == 44100 ? 42819 : 44100;
      for (int channels : {1, 2}) {
        for (int bits : {8, 16, 24}) {
          const QString name = QStringLiteral("%1_%2_%3")
                                   .arg(rate)
                                   .arg(channels == 1 ? QStringLiteral("mono")
                                                      : QStringLiteral("stereo"))
                                   .arg(bits);
          // 8-bit sources carry their own quantisation noise (about -47 dB
          // under this sine); the converter must not add audibly to it.
          QTest::newRow(qPrintable(name + QStringLiteral(" to ") + QString::number(target)))
              << name << rate << target << channels << bits << (bits == 8 ? -44.0 : -80.0);
        }
      }
    }
  }
  void soxSines() {
    QFETCH(QString, name);
    QFETCH(int, rate);
    QFETCH(int, target);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(double, residualLimitDb);
    const QString source = fixture(QStringLiteral("sine_%1.wav").arg(name));
    const Wav in = readWav(source);
    QVERIFY(in.ok);
    QCOMPARE(int(in.rate), rate);

    // The card copy's chain: two channels, 16 bits, then the rate.
    WaveConverter chain;
    QString current = source;
    if (channels == 1) {
      QCOMPARE(chain.convertChannels(current, path(name + "_2ch.wav")), 0);
      current = path(name + "_2ch.wav");
    }
    if (bits != 16) {
      QCOMPARE(chain.convertBitDepth(current, path(name + "_16.wav"), 16), 0);
      current = path(name + "_16.wav");
    }
    const QString output = path(name + "_out.wav");
    QCOMPARE(chain.convertSamplingRate(current, output, quint32(target)), 0);

    const Wav out = readWav(output);
    QVERIFY(out.ok);
    QCOMPARE(int(out.rate), target);
    QCOMPARE(out.channels, 2);
    QCOMPARE(out.bits, 16);
    QCOMPARE(out.dataOffset, 44u);
    QCOMPARE(out.frames(), expectedFrames(in.frames(), rate, target));

    const Wav reference = readWav(
        fixture(QStringLiteral("sox_%1_to_%2.wav").arg(name).arg(target)));
    QVERIFY(reference.ok);
    QVERIFY(qAbs(reference.frames() - out.frames()) <= 1);

    const double frequencies[2] = {1000.0, channels == 2 ? 1500.0 : 1000.0};
    for (int c = 0; c < 2; ++c) {
      const QVector<double> ours = out.channel(c);
      const QVector<double> theirs = reference.channel(c);
      const SineFit a = fitSine(ours, frequencies[c], target, 64);
      const SineFit b = fitSine(theirs, frequencies[c], target, 64);
      const double residualDb = 20 * std::log10(a.residualRms / a.amplitude);
      double diff = 0;
      const int n = int(qMin(ours.size(), theirs.size()));
      for (int i = 64; i < n - 64; ++i)
        diff += (ours[i] - theirs[i]) * (ours[i] - theirs[i]);
      const double diffRelative = std::sqrt(diff / (n - 128)) / b.amplitude;
      qInfo("%s ch%d: amplitude %.1f (sox %.1f), phase %+.4f rad from sox, residual %.1f dB "
            "(sox %.1f dB), rms difference to sox %.2f %%",
            qPrintable(name), c, a.amplitude, b.amplitude, a.phase - b.phase, residualDb,
            20 * std::log10(b.residualRms / b.amplitude), 100 * diffRelative);
      // Same sine as sox's: the level within 0.5 %, the phase within the
      // small lag of our low-pass, sample by sample within 1 %, and nothing
      // but the sine above the limit.
      QVERIFY(std::fabs(a.amplitude / b.amplitude - 1.0) < 0.005);
      QVERIFY(std::fabs(a.phase - b.phase) < 0.02);
      QVERIFY2(residualDb < residualLimitDb, qPrintable(QString::number(residualDb)));
      QVERIFY(diffRelative < 0.01);
    }
  }

  // ----- unchanged output -----------------------------------------------------

  // The converter's bytes for fixed inputs, as the sample-at-a-time
  // converter made them: a change of how the signals are walked must not
  // change a single sample.  The made-up inputs cross many runs of the
  // working arrays (150,001 frames of integer noise, so that no library
  // function takes part in making them).
  void outputUnchanged_data() {
    QTest::addColumn<QString>("input"); // a fixture, or "noise <rate>"
    QTest::addColumn<quint32>("target");
    QTest::addColumn<QByteArray>("sha1");
    QTest::newRow("fixture 42,819 to 44,100 Hz")
        << "sine_42819_stereo_16.wav" << 44100u
        << QByteArray("c172ef0514b18af30f4b94ac871e0191906263ac");
    QTest::newRow("fixture 44,100 to 42,819 Hz")
        << "sine_44100_stereo_16.wav" << 42819u
        << QByteArray("61311c2adcc5047c8ee94a2627744c3a1aa82baf");
    QTest::newRow("fixture 44,100 to 22,050 Hz")
        << "sine_44100_stereo_16.wav" << 22050u
        << QByteArray("a1f91bf98db59b39e3929b5cd7fd4582088c2763");
    QTest::newRow("fixture 42,819 to 48,000 Hz")
        << "sine_42819_stereo_16.wav" << 48000u
        << QByteArray("741bc74af2a064942550e9c02272ac7acaf1fdd3");
    QTest::newRow("noise 48,000 to 44,100 Hz")
        << "noise 48000" << 44100u << QByteArray("368278d1de4b25eeee8cf01e94d8e2c35c0da950");
    QTest::newRow("noise 22,050 to 44,100 Hz")
        << "noise 22050" << 44100u << QByteArray("be17b462fed2b484b3d6372a1072707f671be566");
    QTest::newRow("noise 44,100 to 42,819 Hz")
        << "noise 44100" << 42819u << QByteArray("861f0bcf17877d4499943649a6f99ea7ef78847e");
  }
  void outputUnchanged() {
    QFETCH(QString, input);
    QFETCH(quint32, target);
    QFETCH(QByteArray, sha1);
    QString source = fixture(input);
    if (input.startsWith(QLatin1String("noise "))) {
      QByteArray data;
      quint32 x = 12345;
      for (int i = 0; i < 150001; ++i) {
        x = x * 1664525u + 1013904223u;
        const qint16 left = qint16(int((x >> 17) & 0x7FFF) - 16384);
        const qint16 right = qint16(int((x >> 3) & 0x7FFF) - 16384);
        data.append(reinterpret_cast<const char *>(&left), 2);
        data.append(reinterpret_cast<const char *>(&right), 2);
      }
      source = path(QStringLiteral("noise.wav"));
      QVERIFY(writeFile(source, wavFile(input.mid(6).toUInt(), 2, 16, data)));
    }
    SamplingFormatConverter converter;
    QCOMPARE(converter.convert(source, path("unchanged_out.wav"), 8, target), 0);
    QCOMPARE(QCryptographicHash::hash(readFile(path("unchanged_out.wav")),
                                      QCryptographicHash::Sha1)
                 .toHex(),
             sha1);
  }

  // ----- exact behaviours -----------------------------------------------------

  // Equal rates: no filter and no fraction, the input comes back unchanged
  // and in place.
  void sameRateIsIdentity() {
    QVector<qint64> left, right;
    for (int i = 0; i < 3000; ++i) {
      left << qint64((i * 7919) % 65536) - 32768;
      right << qint64((i * 104729) % 65536) - 32768;
    }
    QVERIFY(writeFile(path("same.wav"), stereo16(44100, left, right)));
    SamplingFormatConverter converter;
    QCOMPARE(converter.convert(path("same.wav"), path("same_out.wav"), 8, 44100), 0);
    const Wav out = readWav(path("same_out.wav"));
    QCOMPARE(out.frames(), qint64(3000));
    for (int i = 0; i < 3000; ++i) {
      QCOMPARE(out.samples[2 * i], left[i]);
      QCOMPARE(out.samples[2 * i + 1], right[i]);
    }
  }

  // Overshoot of a full-scale square wave clips at the 16-bit limits
  // instead of wrapping to the other sign.
  void overshootClips() {
    QVector<qint64> left, right;
    for (int i = 0; i < 4000; ++i) {
      const bool high = (i / 50) % 2 == 0;
      left << (high ? 32767 : -32768);
      right << (high ? -32768 : 32767);
    }
    QVERIFY(writeFile(path("square.wav"), stereo16(22050, left, right)));
    SamplingFormatConverter converter;
    QCOMPARE(converter.convert(path("square.wav"), path("square_out.wav"), 8, 44100), 0);
    const Wav out = readWav(path("square_out.wav"));
    QCOMPARE(out.frames(), qint64(8000));
    int clippedHigh = 0, clippedLow = 0;
    // In the middle of every plateau the sign is the plateau's.
    for (int i = 0; i < 8000; ++i) {
      const int inputFrame = i / 2;
      const int within = inputFrame % 50;
      if (within < 10 || within > 40)
        continue;
      const bool high = (inputFrame / 50) % 2 == 0;
      QVERIFY(high ? out.samples[2 * i] > 0 : out.samples[2 * i] < 0);
      QVERIFY(high ? out.samples[2 * i + 1] < 0 : out.samples[2 * i + 1] > 0);
    }
    for (qint64 v : out.samples) {
      clippedHigh += v == 32767;
      clippedLow += v == -32768;
    }
    QVERIFY(clippedHigh > 0 && clippedLow > 0);
  }

  // An empty "data" chunk (followed by another chunk: the header reader
  // stops at the RIFF size before a last, empty chunk) is refused as a
  // format error and nothing is written: a bare header would not read back
  // as a WAV file (the reader stops at the RIFF size before its data chunk).
  void emptyData() {
    QVERIFY(writeFile(path("empty.wav"), wavFile(42819, 2, 16, QByteArray(), QByteArray(),
                                                 chunk("LIST", "abcd"))));
    SamplingFormatConverter converter;
    QCOMPARE(converter.convert(path("empty.wav"), path("empty_out.wav"), 8, 44100), 3);
    QVERIFY(!QFile::exists(path("empty_out.wav")));
    kiv::lorb::file::WavFileHeader bare;
    QVERIFY(writeFile(path("bare.wav"), kiv::lorb::file::wavFileHeaderBytes(0, 44100, 16, 2)));
    QCOMPARE(int(bare.parse(path("bare.wav"))), 1);
  }

  // Failures: a zero rate is refused at once (it would never end the
  // interpolation), unreadable and missing inputs, an unwritable output.
  void failures_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<quint32>("target");
    QTest::addColumn<bool>("outputInMissingFolder");
    QTest::addColumn<int>("result");
    const QByteArray good = stereo16(22050, {1, 2, 3}, {4, 5, 6});
    QTest::newRow("zero target rate") << good << 0u << false << 3;
    // Rates far from what recordings use would make the work and the output
    // grow with the ratio (1 Hz: a gigabyte from a few kilobytes).
    QTest::newRow("100 Hz input") << stereo16(100, {1, 2, 3}, {4, 5, 6}) << 44100u << false << 3;
    QTest::newRow("1 MHz input") << stereo16(1000000, {1, 2, 3}, {4, 5, 6}) << 44100u << false
                                 << 3;
    QTest::newRow("100 Hz target") << good << 100u << false << 3;
    QTest::newRow("not a wav") << QByteArray("RIFX nothing here") << 44100u << false << 3;
    QTest::newRow("missing input") << QByteArray() << 44100u << false << 4;
    QTest::newRow("output folder missing") << good << 44100u << true << 5;
    // Malformed sample files: the check every reader of sample files applies.
    for (const QString &file : malformedsamples::files())
      QTest::newRow(qPrintable(file)) << malformedsamples::bytes(file) << 44100u << false << 3;
  }
  void failures() {
    QFETCH(QByteArray, input);
    QFETCH(quint32, target);
    QFETCH(bool, outputInMissingFolder);
    QFETCH(int, result);
    const QString in = path("fail_in.wav");
    QFile::remove(in);
    if (!input.isEmpty())
      QVERIFY(writeFile(in, input));
    const QString out = outputInMissingFolder ? path("nowhere/out.wav") : path("fail_out.wav");
    SamplingFormatConverter converter;
    QCOMPARE(converter.convert(in, out, 8, target), result);
    QCOMPARE(pagedTemporaryFiles(), QStringList());
  }

  // ----- progress and cancel --------------------------------------------------

  void progressPassesEveryPhase() {
    QVector<qint64> left(70000), right(70000);
    for (int i = 0; i < 70000; ++i) {
      left[i] = qint64(10000 * std::sin(i * 0.01));
      right[i] = -left[i];
    }
    QVERIFY(writeFile(path("long.wav"), stereo16(48000, left, right)));
    SamplingFormatConverter converter;
    QSignalSpy spy(&converter, &SamplingFormatConverter::progress);
    QCOMPARE(converter.convert(path("long.wav"), path("long_out.wav"), 8, 44100), 0);
    QList<double> values;
    for (const auto &args : spy)
      values << args.at(0).toDouble();
    for (int i = 1; i < values.size(); ++i)
      QVERIFY2(values[i] >= values[i - 1] - 1e-12, "progress only moves forward");
    // The end of every phase is reported.
    for (double end : {0.05, 0.10, 0.20, 0.45, 0.85, 0.95, 1.0}) {
      bool seen = false;
      for (double v : values)
        seen = seen || std::fabs(v - end) < 1e-9;
      QVERIFY2(seen, qPrintable(QString::number(end)));
    }
    QCOMPARE(values.last(), 1.0);
  }

  // A cancel request is seen at the next report point of whatever phase
  // runs: the conversion throws 5 and its temporary files are gone.  The
  // output goes through the checked writer, so a conversion cancelled while
  // writing it leaves no partly written file either (the old code left one).
  void cancelInEveryPhase_data() {
    QTest::addColumn<double>("at");
    QTest::addColumn<bool>("outputBegun");
    QTest::newRow("storage") << 0.0 << false;
    QTest::newRow("reading") << 0.051 << false;
    QTest::newRow("split") << 0.101 << false;
    QTest::newRow("padding") << 0.201 << false;
    QTest::newRow("interpolation") << 0.451 << false;
    QTest::newRow("low-pass after") << 0.851 << false;
    QTest::newRow("output samples") << 0.951 << false;
    QTest::newRow("output file") << 0.976 << true;
  }
  void cancelInEveryPhase() {
    QFETCH(double, at);
    QFETCH(bool, outputBegun);
    QVector<qint64> left(300000), right(300000);
    for (int i = 0; i < left.size(); ++i)
      left[i] = right[i] = qint64(8000 * std::sin(i * 0.02));
    // 2^20 bytes and more of data, so that the reading and writing phases
    // report inside their loops too.
    QVERIFY(writeFile(path("cancel.wav"), stereo16(22050, left, right)));
    const QString out = path("cancel_out.wav");
    QFile::remove(out);
    SamplingFormatConverter converter;
    double last = -1;
    connect(&converter, &SamplingFormatConverter::progress, &converter,
            [&](double v) {
              last = v;
              if (v >= at)
                converter.cancel();
            },
            Qt::DirectConnection);
    int thrown = -1;
    try {
      converter.convert(path("cancel.wav"), out, 8, 44100);
    } catch (int code) {
      thrown = code;
    }
    QCOMPARE(thrown, 5);
    QVERIFY(last >= at && last < at + 0.1);
    Q_UNUSED(outputBegun);
    QVERIFY(!QFile::exists(out));
    QCOMPARE(pagedTemporaryFiles(), QStringList());
  }
};

VQ_TEST_MAIN_CORE(TestSamplingFormatConverter)
#include "tst_samplingformatconverter.moc"

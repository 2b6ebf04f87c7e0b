// The wave converter: sample values of every width, the bit-depth mapping
// (8 to 16 bits and the dithered way down), channels, export levelling, the
// results of bad inputs and outputs, progress, pause and cancel.

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

#include "lb/source/audio/waveconverter.h"
#include "tests/audio/wavtestutil.h"
#include "tests/support/testmain.h"

using kiv::lorb::audio::CWaveWriter;
using kiv::lorb::audio::WaveConverter;
using kiv::lorb::etc::PagedFileArray;
using namespace wavtest;

// Drives the converter and the small writer with WAV files built in a temporary folder, then
// compares result codes, header fields and samples with values worked out by hand. Table tests
// come in pairs: the slot ending in _data fills the rows, and Qt Test runs the slot of the same
// name once per row, which fetches its columns by name. The folder and the file counter are shared
// by the whole run, while a test that converts makes its own converter, so a pause or cancel flag
// cannot leak into the next one.
class TestWaveConverter : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  // Never reset, so rows and tests sharing the folder cannot pick up each other's files, even when
  // they use the same stem.
  int m_counter = 0;

  QString path(const QString &name) const { return m_dir.filePath(name); }
  // A fresh file name for each use.
  QString fresh(const QString &stem) { return path(stem + QString::number(++m_counter) + ".wav"); }
  // Samples are interleaved, one value per channel for each frame. The before and after arguments
  // are complete chunks placed around the data chunk. The result is an empty path if the file
  // could not be written.
  QString writeWav(quint32 rate, int channels, int bits, const QVector<qint64> &samples,
                   const QByteArray &before = QByteArray(), const QByteArray &after = QByteArray()) {
    const QString p = fresh(QStringLiteral("in"));
    if (!writeFile(p, wavFile(rate, channels, bits, encode(samples, bits), before, after)))
      return QString();
    return p;
  }

private slots:
  // Qt Test runs this slot first and runs no test function if it fails, so the others can rely on
  // the folder.
  void initTestCase() { QVERIFY(m_dir.isValid()); }

  // ----- sample values --------------------------------------------------------

  void readSample_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("bits");
    QTest::addColumn<qint64>("value");
    // 8-bit WAV samples are unsigned with 128 as the middle, so the byte 0x00 reads as 0 - 128 =
    // -128. The explicit length is needed wherever the bytes contain a zero, because the plain
    // constructor stops at the first one.
    QTest::newRow("8-bit 0x00") << QByteArray("\x00", 1) << 8 << qint64(-128);
    QTest::newRow("8-bit 0x80") << QByteArray("\x80") << 8 << qint64(0);
    QTest::newRow("8-bit 0xFF") << QByteArray("\xFF") << 8 << qint64(127);
    // The low byte comes first: 00 80 is 0x8000, which as a signed 16-bit value is -32768.
    QTest::newRow("16-bit 0x8000") << QByteArray("\x00\x80", 2) << 16 << qint64(-32768);
    QTest::newRow("16-bit 0x7FFF") << QByteArray("\xFF\x7F") << 16 << qint64(32767);
    QTest::newRow("24-bit 0x800000") << QByteArray("\x00\x00\x80", 3) << 24 << qint64(-8388608);
    // Only the middle byte is set, so its weight must be 256.
    QTest::newRow("24-bit 0x000100") << QByteArray("\x00\x01\x00", 3) << 24 << qint64(256);
    QTest::newRow("32-bit -1") << QByteArray("\xFF\xFF\xFF\xFF") << 32 << qint64(-1);
    QTest::newRow("32-bit max") << QByteArray("\xFF\xFF\xFF\x7F") << 32 << qint64(2147483647);
  }
  void readSample() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, bits);
    QFETCH(qint64, value);
    QFile f(fresh(QStringLiteral("raw")));
    QVERIFY(f.open(QIODevice::ReadWrite));
    // The three filler bytes put the sample at offset 3, which shows that the position counts
    // bytes and need not be a multiple of the sample width.
    f.write(QByteArray(3, 'x') + bytes);
    PagedFileArray<char> array(&f);
    QCOMPARE(WaveConverter::readSample(array, 3, bytes.size(), bits), value);
  }

  void writeSample_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("8-bit -128") << -128.0 << 8 << QByteArray("\x00", 1);
    QTest::newRow("8-bit 127") << 127.0 << 8 << QByteArray("\xFF");
    // Truncation goes toward zero. Rounding down or to the nearest would both give -2, stored as
    // FE FF.
    QTest::newRow("16-bit -1.7 truncates to -1") << -1.7 << 16 << QByteArray("\xFF\xFF");
    QTest::newRow("16-bit 2.9 truncates to 2") << 2.9 << 16 << QByteArray("\x02\x00", 2);
    QTest::newRow("24-bit -8388608") << -8388608.0 << 24 << QByteArray("\x00\x00\x80", 3);
    QTest::newRow("32-bit min") << -2147483648.0 << 32 << QByteArray("\x00\x00\x00\x80", 4);
  }
  void writeSample() {
    QFETCH(double, value);
    QFETCH(int, bits);
    QFETCH(QByteArray, bytes);
    QFile f(fresh(QStringLiteral("raw")));
    QVERIFY(f.open(QIODevice::ReadWrite));
    // The filler shows any byte touched outside the sample, which is written at offset 2.
    f.write(QByteArray(8, 'x'));
    {
      // The inner scope ends the array's life before the file is read back, so the check does not
      // depend on anything the array may still hold.
      PagedFileArray<char> array(&f);
      WaveConverter::writeSample(array, 2, value, bytes.size(), bits);
    }
    f.seek(0);
    // Two filler bytes, the sample and 6 minus its width more make 8 in total, so this also fails
    // if the write changed the file's length.
    QCOMPARE(f.readAll(), QByteArray(2, 'x') + bytes + QByteArray(6 - bytes.size(), 'x'));
  }

  // ----- bit depth ------------------------------------------------------------

  // Scaling up has no dither: every value maps exactly (8-bit data moves
  // by +0.5 and truncation, so negative values step toward zero).
  void scaleUp_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QVector<qint64>>("in");
    QTest::addColumn<QVector<qint64>>("out");
    // -128 * 256 = -32768, plus 0.5 is -32767.5, which truncates to -32767. In the same way -1
    // becomes -255.5 and then -255, while 127 * 256 + 0.5 drops back to 32512.
    QTest::newRow("8 to 16") << 8 << 16 << QVector<qint64>{-128, 127, 0, 1, -1}
                             << QVector<qint64>{-32767, 32512, 0, 256, -255};
    QTest::newRow("8 to 24") << 8 << 24 << QVector<qint64>{-128, 127}
                             << QVector<qint64>{-8388607, 8323072};
    QTest::newRow("16 to 24") << 16 << 24 << QVector<qint64>{-32768, 32767, -1}
                              << QVector<qint64>{-8388607, 8388352, -255};
    // The factor is 65536: 32767 becomes 2147418112, and -32768 becomes -2147483647.5, which
    // truncates to -2147483647.
    QTest::newRow("16 to 32") << 16 << 32 << QVector<qint64>{-32768, 32767}
                              << QVector<qint64>{-2147483647, 2147418112};
  }
  void scaleUp() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QVector<qint64>, in);
    QFETCH(QVector<qint64>, out);
    const QString input = writeWav(44100, 1, from, in);
    const QString output = fresh(QStringLiteral("out"));
    WaveConverter converter;
    QCOMPARE(converter.convertBitDepth(input, output, to), 0);
    const Wav w = readWav(output);
    QCOMPARE(w.bits, to);
    QCOMPARE(w.channels, 1);
    QCOMPARE(w.rate, 44100u);
    QCOMPARE(w.samples, out);
  }

  // Scaling down: shift, then noise of +-0.5, then +0.5 and truncation.
  void scaleDownWithDither_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("24 to 16") << 24 << 16;
    QTest::newRow("16 to 8") << 16 << 8;
    QTest::newRow("32 to 16") << 32 << 16;
  }
  void scaleDownWithDither() {
    QFETCH(int, from);
    QFETCH(int, to);
    QVector<qint64> in;
    // Largest value of the source width, for example 8388607 for 24 bits. The 64-bit shift keeps
    // the 32-bit case from overflowing an int.
    const qint64 top = (qint64(1) << (from - 1)) - 1;
    // The sine sweeps both signs and nearly the whole range. With the two values added after the
    // loop there are 4002 samples, an even number, so the stereo file holds whole frames.
    for (int i = 0; i < 4000; ++i)
      in << qint64(double(top) * std::sin(i * 0.37));
    in << top << -top - 1;
    const QString input = writeWav(22050, 2, from, in);
    const QString output = fresh(QStringLiteral("out"));
    WaveConverter converter;
    // The check below accepts either outcome of the noise, so the test does not depend on which
    // random sequence is drawn.
    converter.seedRandom();
    QCOMPARE(converter.convertBitDepth(input, output, to), 0);
    const Wav w = readWav(output);
    QCOMPARE(w.bits, to);
    QCOMPARE(w.samples.size(), in.size());
    const int shift = from - to;
    for (int i = 0; i < in.size(); ++i) {
      // Shifting a negative value right rounds down. The noise plus 0.5 adds 0 to 1, so the result
      // is this value or one more: from 24 to 16 bits, 5000 >> 8 is 19 and normally truncates back
      // to 19, while -5000 >> 8 is -20 and normally moves toward zero to -19.
      const qint64 shifted = in[i] >> shift;
      QVERIFY2(w.samples[i] == shifted || w.samples[i] == shifted + 1,
               qPrintable(QStringLiteral("%1 -> %2").arg(in[i]).arg(w.samples[i])));
    }
  }

  // ----- channels -------------------------------------------------------------

  void channels_data() {
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QVector<qint64>>("in");
    QTest::addColumn<QVector<qint64>>("out");
    QTest::newRow("mono 16") << 1 << 16 << QVector<qint64>{1, -2, 3}
                             << QVector<qint64>{1, 1, -2, -2, 3, 3};
    // The extremes come out unchanged, so copying channels must not apply the +0.5 step of the
    // bit-depth conversion, which would move negative values.
    QTest::newRow("mono 8") << 1 << 8 << QVector<qint64>{-128, 127}
                            << QVector<qint64>{-128, -128, 127, 127};
    QTest::newRow("mono 24") << 1 << 24 << QVector<qint64>{-8388608, 5}
                             << QVector<qint64>{-8388608, -8388608, 5, 5};
    // The input is two frames, 1 2 3 4 and 5 6 7 8; the first two samples of each are kept.
    QTest::newRow("four channels keep 1 and 2")
        << 4 << 16 << QVector<qint64>{1, 2, 3, 4, 5, 6, 7, 8} << QVector<qint64>{1, 2, 5, 6};
    QTest::newRow("three channels") << 3 << 16 << QVector<qint64>{1, 2, 3, 4, 5, 6}
                                    << QVector<qint64>{1, 2, 4, 5};
  }
  void channels() {
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(QVector<qint64>, in);
    QFETCH(QVector<qint64>, out);
    // An unusual rate shows that the output takes its rate from the input header and not from a
    // common default.
    const QString input = writeWav(42819, channels, bits, in);
    const QString output = fresh(QStringLiteral("out"));
    WaveConverter converter;
    QCOMPARE(converter.convertChannels(input, output), 0);
    const Wav w = readWav(output);
    QCOMPARE(w.channels, 2);
    QCOMPARE(w.bits, bits);
    QCOMPARE(w.rate, 42819u);
    QCOMPARE(w.dataOffset, 44u);
    QCOMPARE(w.samples, out);
    // Checks that nothing follows the samples: six 16-bit samples, for example, give 44 + 12 = 56
    // bytes. The division rounds the sample width up to whole bytes.
    QCOMPARE(readFile(output).size(), 44 + out.size() * ((bits + 7) / 8));
  }

  // Chunks before and after the data stay behind: the output is the
  // 44-byte header and the samples.
  void extraChunksAreLeftOut() {
    const QString input = writeWav(44100, 1, 16, {100, -100, 7}, chunk("LIST", "INFOabcd"),
                                   chunk("junk", "zzzz"));
    // Confirms that the input really has a chunk in front of the data: 8 bytes of chunk header and
    // 8 of content move the samples from 44 to 60.
    QCOMPARE(readWav(input).dataOffset, 60u);
    WaveConverter converter;
    const QString stereo = fresh(QStringLiteral("out"));
    QCOMPARE(converter.convertChannels(input, stereo), 0);
    // Comparing whole files covers the header's size fields as well, which must describe the
    // shorter output and not the input.
    QCOMPARE(readFile(stereo), wavFile(44100, 2, 16, encode({100, 100, -100, -100, 7, 7}, 16)));
    const QString wide = fresh(QStringLiteral("out"));
    QCOMPARE(converter.convertBitDepth(input, wide, 24), 0);
    // 100 * 256 = 25600 and 7 * 256 = 1792, while -100 gives -25600 + 0.5, which truncates to
    // -25599.
    QCOMPARE(readFile(wide), wavFile(44100, 1, 24, encode({25600, -25599, 1792}, 24)));
  }

  // ----- export level ---------------------------------------------------------

  void normalize_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<QVector<qint64>>("in");
    QTest::addColumn<int>("result");
    QTest::addColumn<double>("gain");
    // Silence has no peak to scale from, so the answer is 1, nothing to do. The gain column is not
    // used for rows with that result.
    QTest::newRow("silence") << 16 << QVector<qint64>{0, 0, 0, 0} << 1 << 0.0;
    // The most negative value counts as already at the limit and gives 1, unlike a peak of 32767
    // further down, which is still converted with a gain of 1.0.
    QTest::newRow("reaches -32768") << 16 << QVector<qint64>{100, -32768} << 1 << 0.0;
    // Full scale would need 32767 / 1000 = 32.767, so the limit of 3.5 applies: -999 becomes
    // -3496.5 and is stored as -3496.
    QTest::newRow("peak 1000: at most 3.5") << 16 << QVector<qint64>{1000, -999, 3, -3} << 0 << 3.5;
    QTest::newRow("peak 16384") << 16 << QVector<qint64>{16384, -8192, 1, -16384} << 0
                                << 32767.0 / 16384.0;
    QTest::newRow("peak at full scale") << 16 << QVector<qint64>{32767, -5} << 0 << 1.0;
    // The gain is 127 / 100, so -50 becomes -63.5 and is stored as -63. Three samples in a stereo
    // file are a frame and a half, and all three are expected back.
    QTest::newRow("8-bit peak 100") << 8 << QVector<qint64>{100, -50, 0} << 0 << 1.27;
    QTest::newRow("24-bit peak 4194304") << 24 << QVector<qint64>{4194304, -1000} << 0
                                         << 8388607.0 / 4194304.0;
  }
  void normalize() {
    QFETCH(int, bits);
    QFETCH(QVector<qint64>, in);
    QFETCH(int, result);
    QFETCH(double, gain);
    const QString input = writeWav(44100, 2, bits, in);
    const QString output = fresh(QStringLiteral("out"));
    WaveConverter converter;
    QCOMPARE(converter.normalizeForExport(input, output), result);
    if (result != 0)
      return;
    const Wav w = readWav(output);
    QCOMPARE(w.bits, bits);
    QCOMPARE(w.channels, 2);
    QCOMPARE(w.dataOffset, 44u);
    QVector<qint64> expected;
    // The expected values are truncated toward zero, not rounded, to match how samples are
    // written.
    for (qint64 v : in)
      expected << qint64(std::trunc(double(v) * gain));
    QCOMPARE(w.samples, expected);
  }

  // ----- results --------------------------------------------------------------

  void results_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("result");
    // The expected codes are plain numbers: 1 means nothing to do, 3 the input is not a WAV file,
    // 4 the input cannot be opened, 5 the output cannot be created and 6 the format is not
    // supported.
    QTest::newRow("16 to 16") << "depth" << 16 << 1 << 16 << "" << 1;
    QTest::newRow("from 12 bits") << "depth" << 12 << 1 << 16 << "" << 6;
    QTest::newRow("to 20 bits") << "depth" << 16 << 1 << 20 << "" << 6;
    QTest::newRow("stereo to stereo") << "channels" << 16 << 2 << 0 << "" << 1;
    QTest::newRow("rate unchanged") << "rate" << 16 << 2 << 44100 << "" << 1;
    QTest::newRow("normalize 12 bits") << "normalize" << 12 << 2 << 0 << "" << 6;
    QTest::newRow("not a wav") << "depth" << 16 << 1 << 24 << "garbage" << 3;
    QTest::newRow("missing") << "channels" << 16 << 1 << 0 << "missing" << 4;
    // A read-only input is refused with the same code as a missing one, so conversions need write
    // access to their source.
    QTest::newRow("read-only input") << "depth" << 16 << 1 << 24 << "read-only" << 4;
    QTest::newRow("read-only input, levelling") << "normalize" << 16 << 2 << 0 << "read-only" << 4;
    QTest::newRow("output folder missing") << "channels" << 16 << 1 << 0 << "no output" << 5;
    QTest::newRow("rate: output folder missing") << "rate" << 16 << 2 << 42819 << "no output" << 5;
  }
  void results() {
    QFETCH(QString, operation);
    QFETCH(int, bits);
    QFETCH(int, channels);
    QFETCH(int, target);
    QFETCH(QString, fault);
    QFETCH(int, result);
    QString input = writeWav(44100, channels, bits, {1, 2, 3, 4});
    QString output = fresh(QStringLiteral("out"));
    // Each fault spoils the valid files prepared above in one way; an empty fault leaves them as
    // they are.
    if (fault == "garbage")
      QVERIFY(writeFile(input, "RIFF, but not really"));
    else if (fault == "missing")
      input = path("nothing-here.wav");
    else if (fault == "read-only") {
      QVERIFY(QFile::setPermissions(input, QFile::ReadOwner | QFile::ReadUser));
      // Some accounts, such as root, can write regardless of the permission bits. The refusal
      // cannot be provoked there, so the row is skipped instead of failing.
      QFile probe(input);
      if (probe.open(QIODevice::ReadWrite))
        QSKIP("this user may write read-only files");
    }
    else if (fault == "no output")
      output = path("missing-folder/out.wav");
    WaveConverter converter;
    QSignalSpy progress(&converter, &WaveConverter::progress);
    // No row expects -1, so it cannot be mistaken for a real result.
    int got = -1;
    if (operation == "depth")
      got = converter.convertBitDepth(input, output, target);
    else if (operation == "channels")
      got = converter.convertChannels(input, output);
    else if (operation == "rate")
      got = converter.convertSamplingRate(input, output, quint32(target));
    else
      got = converter.normalizeForExport(input, output);
    QCOMPARE(got, result);
    // Nothing to do and refusals write no samples and report nothing (the
    // rate conversion has worked before it opens its output).
    if (operation != "rate" || result != 5)
      QCOMPARE(progress.count(), 0);
  }

  // A file whose block size disagrees with its channels and sample size,
  // or whose data holds no whole frame, passes the header check, but what
  // a conversion would write from it does not read back as a WAV file
  // (block size and byte rate overflowing their fields, the bad block size
  // carried on, or no data).  Every conversion refuses it as not a
  // readable WAV, and so does the card copy's chain (channels, 16 bits,
  // 44,100 Hz); whatever reports "converted" must read back.
  void unconvertibleInputsAreRefused_data() {
    QTest::addColumn<QString>("kind");
    for (const QString &kind : unconvertibleWavKinds())
      QTest::newRow(qPrintable(kind)) << kind;
  }
  void unconvertibleInputsAreRefused() {
    QFETCH(QString, kind);
    const QString input = fresh(QStringLiteral("in"));
    QVERIFY(writeFile(input, unconvertibleWav(kind)));
    kiv::lorb::file::WavFileHeader header;
    // Checks the fixture itself: the input must fail to parse or hold no whole frame, otherwise a
    // refusal below would prove nothing.
    QVERIFY(header.parse(input) != kiv::lorb::file::WaveFileHeader::ParseOk ||
            !header.hasWholeFrames());

    WaveConverter converter;
    QStringList wrong;
    // Only InputNotWav passes. The first branch merely gives a clearer message for an unreadable
    // output; a readable one reported as converted is recorded by the second. Collecting the
    // messages lets one run list every conversion that went wrong.
    auto check = [&](const QString &what, int result, const QString &output) {
      kiv::lorb::file::WavFileHeader written;
      if (result == WaveConverter::Converted &&
          written.parse(output) != kiv::lorb::file::WaveFileHeader::ParseOk)
        wrong << what + ": \"converted\" into a file that does not read back";
      else if (result != WaveConverter::InputNotWav)
        wrong << what + QStringLiteral(": result %1").arg(result);
    };
    QString out = fresh(QStringLiteral("out"));
    check("to 24 bits", converter.convertBitDepth(input, out, 24), out);
    out = fresh(QStringLiteral("out"));
    // An input already at 16 bits must still be refused here; the answer "nothing to do" would be
    // recorded as wrong.
    check("to 16 bits", converter.convertBitDepth(input, out, 16), out);
    out = fresh(QStringLiteral("out"));
    check("channels", converter.convertChannels(input, out), out);
    out = fresh(QStringLiteral("out"));
    check("to 48,000 Hz", converter.convertSamplingRate(input, out, 48000), out);
    out = fresh(QStringLiteral("out"));
    check("levelled for export", converter.normalizeForExport(input, out), out);

    // The card copy's chain: each step from the last file written.
    QString current = input;
    // Starting from NothingToDo lets the loop run its first step. Any result other than that or
    // Converted ends the chain and is the one checked.
    int result = WaveConverter::NothingToDo;
    for (int step = 0; step < 3 && (result == WaveConverter::Converted ||
                                    result == WaveConverter::NothingToDo); ++step) {
      out = fresh(QStringLiteral("chain"));
      result = step == 0   ? converter.convertChannels(current, out)
               : step == 1 ? converter.convertBitDepth(current, out, 16)
                           : converter.convertSamplingRate(current, out, 44100);
      // After NothingToDo the next step must read the same file again, so the chain moves on only
      // when an output was really written.
      if (result == WaveConverter::Converted)
        current = out;
    }
    check("card chain", result, current);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
  }

  // The block size and byte rate of a header we write are 16- and 32-bit
  // fields, and the rate converter takes only rates recordings use: what
  // would wrap a field or needs an absurd ratio is refused as an
  // unsupported format.
  void unwritableRates_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("result");
    // 600,000,000 * 2 channels * 4 bytes is 4.8 billion, above the 32-bit limit of 4,294,967,295;
    // the mono input at 2.4 billion still fits.
    QTest::newRow("two channels would wrap the byte rate")
        << "channels" << 600000000u << 1 << 32 << 0 << 6;
    QTest::newRow("32 bits would wrap the byte rate")
        << "depth" << 1500000000u << 1 << 8 << 32 << 6;
    // 20000 channels * 4 bytes make a block of 80000, above 65535. The byte rate of 640 million
    // would fit, so this row tests the block size alone.
    QTest::newRow("32 bits would overflow the block size")
        << "depth" << 8000u << 20000 << 8 << 32 << 6;
    // The counterpart that must succeed: 384,000 * 2 * 2 is 1,536,000 bytes per second, and the
    // rate limits of the rate converter do not apply to a channel conversion.
    QTest::newRow("two channels at 384,000 Hz fit") << "channels" << 384000u << 1 << 16 << 0 << 0;
    QTest::newRow("rate conversion from 100 Hz") << "rate" << 100u << 2 << 16 << 44100 << 6;
    QTest::newRow("rate conversion from 1 MHz") << "rate" << 1000000u << 2 << 16 << 44100 << 6;
    QTest::newRow("rate conversion to 100 Hz") << "rate" << 44100u << 2 << 16 << 100 << 6;
  }
  void unwritableRates() {
    QFETCH(QString, operation);
    QFETCH(quint32, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(int, target);
    QFETCH(int, result);
    // Eight frames.
    const QString input = writeWav(rate, channels, bits, QVector<qint64>(8 * channels, 1));
    const QString output = fresh(QStringLiteral("out"));
    WaveConverter converter;
    int got = -1;
    if (operation == "depth")
      got = converter.convertBitDepth(input, output, target);
    else if (operation == "channels")
      got = converter.convertChannels(input, output);
    else
      got = converter.convertSamplingRate(input, output, quint32(target));
    QCOMPARE(got, result);
    if (result == 0) {
      const QByteArray out = readFile(output);
      // Byte 28 of the header starts the byte rate. The factor 4 is two channels of two bytes, so
      // a new row that succeeds with another output format needs a different factor here.
      QCOMPARE(qFromLittleEndian<quint32>(out.constData() + 28), rate * 4);
    }
  }

  void parseResultMapping() {
    // Parse results are numbered differently from conversion results: 1 becomes 3 (not a WAV file)
    // and 2 becomes 4 (input cannot be opened), while 7 becomes 2, the value a canceled conversion
    // returns.
    QCOMPARE(WaveConverter::convertParseResult(0), 0);
    QCOMPARE(WaveConverter::convertParseResult(1), 3);
    QCOMPARE(WaveConverter::convertParseResult(2), 4);
    QCOMPARE(WaveConverter::convertParseResult(7), 2);
  }

  // ----- progress, pause and cancel -------------------------------------------

  // Progress comes at each multiple of 2^20 input bytes and at the end; a
  // cancel is seen at the next of those points and leaves a partial output.
  void progressAndCancel() {
    QVector<qint64> in(700000); // 1.4 MB of 16-bit data
    for (int i = 0; i < in.size(); ++i)
      in[i] = i % 1000;
    const QString input = writeWav(44100, 2, 16, in);
    // Progress is measured against the whole input file, header included: 44 + 1,400,000 =
    // 1,400,044 bytes. Only one multiple of 1,048,576 lies below that, hence two reports, the
    // first at about 0.75.
    const qint64 end = 44 + 2 * in.size();

    WaveConverter converter;
    QSignalSpy progress(&converter, &WaveConverter::progress);
    QCOMPARE(converter.convertBitDepth(input, fresh(QStringLiteral("out")), 24), 0);
    QCOMPARE(progress.count(), 2);
    QCOMPARE(progress.at(0).at(0).toDouble(), 1048576.0 / double(end));
    QCOMPARE(progress.at(1).at(0).toDouble(), 1.0);

    progress.clear();
    // The flag is set before the conversion starts and must survive the start. The first progress
    // point is still reported before the conversion stops, so one report is expected.
    converter.setCanceled(true);
    const QString output = fresh(QStringLiteral("out"));
    QCOMPARE(converter.convertBitDepth(input, output, 24), 2);
    QCOMPARE(progress.count(), 1);
    QVERIFY(QFile::exists(output));

    progress.clear();
    // The cancel flag is still set from above. Levelling reads the input once to find the peak and
    // reports that pass as the first half, so its first report is half the usual fraction, about
    // 0.37.
    QCOMPARE(converter.normalizeForExport(input, fresh(QStringLiteral("out"))), 2);
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.at(0).at(0).toDouble(), 0.5 * 1048576.0 / double(end));
  }

  // A paused conversion waits at its progress point until resumed.
  void pauseWaitsAtProgressPoint() {
    // 1,200,044 bytes in the file give one progress point on the way and one at the end, so a
    // pause at the first leaves exactly one report outstanding.
    QVector<qint64> in(600000);
    const QString input = writeWav(44100, 1, 16, in);
    WaveConverter converter;
    std::atomic<int> reports{0};
    // The signal is emitted on the worker thread. A direct connection counts it there at once,
    // whereas the default would queue it for this thread's event loop and miss the count after the
    // join. The counter is atomic because both threads use it.
    connect(&converter, &WaveConverter::progress, &converter, [&](double) { ++reports; },
            Qt::DirectConnection);
    // Requested before the worker starts, so the conversion cannot run past its first progress
    // point before the pause takes effect.
    converter.suspendChangeRequired(true);
    std::atomic<int> result{-1};
    const QString output = fresh(QStringLiteral("out"));
    std::thread worker([&] { result = converter.convertChannels(input, output); });
    QTRY_COMPARE(reports.load(), 1);
    // Still -1: the report has arrived but the conversion has not returned.
    QCOMPARE(result.load(), -1);
    QVERIFY(converter.isSuspended());
    converter.suspendChangeRequired(false);
    // The join must come before the final checks, since only then are the result and the last
    // report certain to be in.
    worker.join();
    QCOMPARE(result.load(), 0);
    QCOMPARE(reports.load(), 2);
  }

  // ----- the small C writer ---------------------------------------------------

  void cWaveWriterHeader_data() {
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<quint32>("channels");
    QTest::addColumn<quint32>("bits");
    QTest::newRow("16-bit stereo 44.1k") << 44100u << 2u << 16u;
    QTest::newRow("8-bit mono 22.05k") << 22050u << 1u << 8u;
    QTest::newRow("24-bit stereo 42.819k") << 42819u << 2u << 24u;
  }
  void cWaveWriterHeader() {
    QFETCH(quint32, rate);
    QFETCH(quint32, channels);
    QFETCH(quint32, bits);
    const QString p = fresh(QStringLiteral("c"));
    {
      // The writer is closed and gone before the file is read back.
      CWaveWriter writer;
      QVERIFY(writer.open(p));
      CWaveWriter::Format format;
      format.sampleRate = rate;
      format.channels = channels;
      format.bitsPerSample = bits;
      format.frames = 10;
      QVERIFY(writer.writeHeader(format));
      // Ten whole frames to match the count given in the header: 10 bytes for 8-bit mono, 60 for
      // 24-bit stereo.
      const QByteArray data(int(10 * channels * bits / 8), 'd');
      QVERIFY(writer.write(data.constData(), size_t(data.size())));
      writer.close();
    }
    const Wav w = readWav(p);
    QVERIFY(w.ok);
    QCOMPARE(w.rate, rate);
    QCOMPARE(w.channels, int(channels));
    QCOMPARE(w.bits, int(bits));
    QCOMPARE(w.frames(), qint64(10));
    // The writer's header must match the shared header builder byte for byte, so a change to one
    // has to be made in both.
    QCOMPARE(readFile(p).left(44),
             kiv::lorb::file::wavFileHeaderBytes(10 * channels * bits / 8, rate, quint16(bits),
                                                 quint16(channels)));
  }
};

// The moc output is included below because a class with Q_OBJECT is declared in this source file
// and not in a header.
VQ_TEST_MAIN_CORE(TestWaveConverter)
#include "tst_waveconverter.moc"

#include "tests/support/malformedsamples.h"
#include "tests/support/testmain.h"
#include "tests/support/unreadablefile.h"

#include "lb/source/file/wavefileheader.h"
#include "ted/data/tonefile/wavefileinfo.h"
#include "ted/data/tonefile/wavesource.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>

using kiv::ted::data::WaveFileInfo;
using kiv::ted::data::WaveSource;

namespace {

QString fixture(const QString &name) {
  return qEnvironmentVariable("VQ_FIXTURES") + QStringLiteral("/tonefile/") + name;
}

QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Offset of a chunk's id in a RIFF (little-endian sizes) or FORM (big-endian) file.
int findChunk(const QByteArray &file, const QByteArray &id, bool bigEndian) {
  int pos = 12;
  while (pos + 8 <= file.size()) {
    const uchar *p = reinterpret_cast<const uchar *>(file.constData()) + pos + 4;
    const quint32 size = bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    if (file.mid(pos, 4) == id)
      return pos;
    pos += 8 + int(size);
  }
  return -1;
}

void putU32(QByteArray &b, int at, quint32 v, bool bigEndian) {
  uchar *p = reinterpret_cast<uchar *>(b.data()) + at;
  if (bigEndian)
    qToBigEndian(v, p);
  else
    qToLittleEndian(v, p);
}

// A sox-made WAV whose data chunk (the last chunk) is stretched or cut to
// `dataBytes`, zero-padded; the RIFF size follows.
QByteArray stretchedWav(const QString &source, quint32 dataBytes) {
  QByteArray f = readAll(source);
  const int data = findChunk(f, "data", false);
  Q_ASSERT(data > 0);
  f.resize(data + 8);
  f.append(QByteArray(int(dataBytes), '\x11'));
  putU32(f, data + 4, dataBytes, false);
  putU32(f, 4, quint32(f.size() - 8), false);
  return f;
}

// A sox-made AIFF stretched to `frames` sample frames.
QByteArray stretchedAiff(const QString &source, quint32 frames) {
  QByteArray f = readAll(source);
  const int comm = findChunk(f, "COMM", true);
  const int ssnd = findChunk(f, "SSND", true);
  Q_ASSERT(comm > 0 && ssnd > comm);
  const int channels = qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(f.constData()) + comm + 8);
  const quint32 bytes = frames * 2 * quint32(channels);
  f.resize(ssnd + 16);
  f.append(QByteArray(int(bytes), '\x22'));
  putU32(f, comm + 10, frames, true);
  putU32(f, ssnd + 4, bytes + 8, true);
  putU32(f, 4, quint32(f.size() - 8), true);
  return f;
}

} // namespace

// Source-sample checks on real sox-made WAV and AIFF files, reading as
// 16-bit mono PCM, and the placed-sample record.
class TestWaveFileInfo : public QObject {
  Q_OBJECT
  QTemporaryDir tmp;

private slots:
  void flagsOfFixtures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::newRow("mono wav") << "mono16_44k.wav" << 0 << 0 << 1 << 44100;
    QTest::newRow("stereo wav") << "stereo16_44k.wav" << 0 << 0 << 2 << 44100;
    QTest::newRow("mono aiff") << "mono16_44k.aif" << 0 << 1 << 1 << 44100;
    QTest::newRow("stereo aiff") << "stereo16_44k.aif" << 0 << 1 << 2 << 44100;
    QTest::newRow("48k wav") << "mono16_48k.wav" << int(WaveFileInfo::UnsupportedRate) << 0 << 1 << 48000;
    QTest::newRow("22k aiff") << "stereo16_22k.aif" << int(WaveFileInfo::UnsupportedRate) << 1 << 2 << 22050;
    QTest::newRow("8-bit") << "mono8_44k.wav" << int(WaveFileInfo::InvalidFile) << 0 << 1 << 44100;
    QTest::newRow("24-bit") << "mono24_44k.wav" << int(WaveFileInfo::InvalidFile) << 0 << 1 << 44100;
    QTest::newRow("3 channels") << "three16_44k.wav" << int(WaveFileInfo::InvalidFile) << 0 << 3 << 44100;
    QTest::newRow("96k wav") << "mono16_96k.wav"
                             << int(WaveFileInfo::InvalidFile | WaveFileInfo::UnsupportedRate) << 0 << 1
                             << 96000;
  }
  void flagsOfFixtures() {
    QFETCH(QString, file);
    QFETCH(int, flags);
    QFETCH(int, kind);
    QFETCH(int, channels);
    QFETCH(int, rate);
    WaveFileInfo info(fixture(file));
    QCOMPARE(info.flags(), flags);
    QCOMPARE(info.containerKind(), kind);
    QCOMPARE(info.channels(), channels);
    QCOMPARE(info.sampleRate(), rate);
    QCOMPARE(info.fileSize(), QFileInfo(fixture(file)).size());
    // A rate above what a tone holds is told as the reason of the refusal.
    if (rate > 65535)
      QCOMPARE(info.refusalText(), malformedsamples::rateRefusal(file, quint32(rate)));
  }

  // A malformed file (a block size that is not channels x 2 bytes, a byte
  // rate that disagrees, no frame of data, data the file does not hold) is
  // no usable sample: its samples would be read on a wrong frame grid (the
  // 4,410 frames of block6.wav gave 6,615 samples) or past its data.  The
  // refusal names the file and tells it as damaged or cut short, and
  // nothing else: a header that broke off (cut96k.wav, whose rate of
  // 96,000 Hz was read before its data ran out) says nothing sure.
  void malformedFilesAreRefused_data() {
    QTest::addColumn<QString>("file");
    for (const QString &file : malformedsamples::files())
      QTest::newRow(qPrintable(file)) << file;
  }
  void malformedFilesAreRefused() {
    QFETCH(QString, file);
    const QString path = malformedsamples::path(file);
    QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
    const WaveFileInfo info(path);
    QVERIFY2(info.flags() & WaveFileInfo::InvalidFile, qPrintable(QString::number(info.flags())));
    QVERIFY(!info.isUsable());
    QCOMPARE(info.refusalText(), malformedsamples::damagedRefusal(file));
  }

  // The exact byte limits, on sox-made headers stretched to the limit.
  void lengthLimits_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("aiff");
    QTest::addColumn<quint32>("amount"); // data bytes (WAV) or frames (AIFF)
    QTest::addColumn<int>("flags");
    QTest::addColumn<quint32>("pcmSize");
    const int tooLong = WaveFileInfo::TooLong;
    QTest::newRow("mono wav at limit") << "mono16_44k.wav" << false << 786432u << 0 << 786432u;
    QTest::newRow("mono wav over") << "mono16_44k.wav" << false << 786434u << tooLong << 786434u;
    QTest::newRow("stereo wav at limit") << "stereo16_44k.wav" << false << 1572864u << 0 << 786432u;
    QTest::newRow("stereo wav over") << "stereo16_44k.wav" << false << 1572866u << tooLong << 786433u;
    QTest::newRow("mono aiff at limit") << "mono16_44k.aif" << true << 393216u << 0 << 786432u;
    QTest::newRow("mono aiff over") << "mono16_44k.aif" << true << 393217u << tooLong << 786434u;
    QTest::newRow("stereo aiff at limit") << "stereo16_44k.aif" << true << 393216u << 0 << 786432u;
    QTest::newRow("stereo aiff over") << "stereo16_44k.aif" << true << 393217u << tooLong << 786434u;
  }
  void lengthLimits() {
    QFETCH(QString, source);
    QFETCH(bool, aiff);
    QFETCH(quint32, amount);
    QFETCH(int, flags);
    QFETCH(quint32, pcmSize);
    const QString path = tmp.filePath(QStringLiteral("limit.") + (aiff ? "aif" : "wav"));
    QVERIFY(writeAll(path, aiff ? stretchedAiff(fixture(source), amount)
                                : stretchedWav(fixture(source), amount)));
    WaveFileInfo info(path);
    QCOMPARE(info.flags(), flags);
    QCOMPARE(info.pcmSize(), pcmSize);
    // Over the limit the refusal names the file.
    QCOMPARE(info.refusalText(),
             flags ? malformedsamples::tooLargeRefusal(QFileInfo(path).fileName()) : QString());
    // Within the limit the PCM is read whole; the sample paths end on a whole
    // sample, the raw WAV mono path takes the bytes as they are.  Over it
    // nothing is read.
    const bool raw = !aiff && info.channels() == 1;
    bool ok = false;
    const QByteArray pcm = info.readPcm(2, &ok);
    QCOMPARE(ok, flags == 0);
    QCOMPARE(quint32(pcm.size()), flags ? 0u : raw ? pcmSize : (pcmSize + 1) / 2 * 2);
  }

  // Refused, and the refusal says the file is no sample, or an AIFF-C file.
  void unrecognisedContainers_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("refusal");
    using namespace malformedsamples;
    QTest::newRow("RIFF not WAVE") << QByteArray("RIFF\x10\0\0\0AVI LIST", 16)
                                   << notSampleRefusal("odd.bin");
    QTest::newRow("FORM AIFC") << QByteArray("FORM\0\0\0\x10" "AIFCCOMM", 16)
                               << aiffCRefusal("odd.bin");
    QTest::newRow("FORM neither") << QByteArray("FORM\0\0\0\x10" "8SVXVHDR", 16)
                                  << notSampleRefusal("odd.bin");
    QTest::newRow("lower-case riff") << QByteArray("riff\x10\0\0\0WAVEfmt ", 16)
                                     << notSampleRefusal("odd.bin");
    QTest::newRow("empty") << QByteArray() << notSampleRefusal("odd.bin");
  }
  void unrecognisedContainers() {
    QFETCH(QByteArray, head);
    QFETCH(QString, refusal);
    const QString path = tmp.filePath("odd.bin");
    QVERIFY(writeAll(path, head + QByteArray(64, '\0')));
    WaveFileInfo info(path);
    QVERIFY(info.flags() & WaveFileInfo::InvalidFile);
    QCOMPARE(info.containerKind(), int(WaveFileInfo::Unknown));
    QVERIFY(info.readPcm(2).isEmpty());
    QCOMPARE(info.refusalText(), refusal);
  }

  void missingFile() {
    WaveFileInfo info(tmp.filePath("nothing-here.wav"));
    QCOMPARE(info.flags(), int(WaveFileInfo::InvalidFile));
    QCOMPARE(info.channels(), 1);
    QVERIFY(!info.isUsable());
  }

  void readPcmMatchesSox_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("raw");
    QTest::newRow("mono wav") << "mono16_44k.wav" << 2 << "mono16_44k.wav.raw";
    QTest::newRow("mono aiff") << "mono16_44k.aif" << 2 << "mono16_44k.aif.raw";
    QTest::newRow("wav left") << "stereo16_44k.wav" << 0 << "stereo16_44k.wav.left.raw";
    QTest::newRow("wav right") << "stereo16_44k.wav" << 1 << "stereo16_44k.wav.right.raw";
    QTest::newRow("aiff left") << "stereo16_44k.aif" << 0 << "stereo16_44k.aif.left.raw";
    QTest::newRow("aiff right") << "stereo16_44k.aif" << 1 << "stereo16_44k.aif.right.raw";
  }
  void readPcmMatchesSox() {
    QFETCH(QString, file);
    QFETCH(int, selector);
    QFETCH(QString, raw);
    WaveFileInfo info(fixture(file));
    const QByteArray pcm = info.readPcm(selector);
    QCOMPARE(quint32(pcm.size()), info.pcmSize());
    QCOMPARE(pcm, readAll(fixture(raw)));
  }

  void stereoMix_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("mix");
    QTest::newRow("-1,0") << -1 << 0 << -1;
    QTest::newRow("1,0") << 1 << 0 << 0;
    QTest::newRow("min") << -32768 << -32767 << -32768;
    QTest::newRow("max") << 32767 << 32767 << 32767;
  }
  void stereoMix() {
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, mix);
    for (bool aiff : {false, true}) {
      QByteArray frame(4, '\0');
      uchar *p = reinterpret_cast<uchar *>(frame.data());
      if (aiff) {
        qToBigEndian(qint16(left), p);
        qToBigEndian(qint16(right), p + 2);
      } else {
        qToLittleEndian(qint16(left), p);
        qToLittleEndian(qint16(right), p + 2);
      }
      QByteArray file = aiff ? stretchedAiff(fixture("stereo16_44k.aif"), 1)
                             : stretchedWav(fixture("stereo16_44k.wav"), 4);
      file.replace(file.size() - 4, 4, frame);
      const QString path = tmp.filePath(aiff ? "mix.aif" : "mix.wav");
      QVERIFY(writeAll(path, file));
      WaveFileInfo info(path);
      QCOMPARE(info.flags(), 0);
      const QByteArray pcm = info.readPcm(WaveFileInfo::Mix);
      QCOMPARE(pcm.size(), 2);
      QCOMPARE(int(qFromLittleEndian<qint16>(pcm.constData())), mix);
      QCOMPARE(int(qFromLittleEndian<qint16>(info.readPcm(WaveFileInfo::Left).constData())), left);
      QCOMPARE(int(qFromLittleEndian<qint16>(info.readPcm(WaveFileInfo::Right).constData())), right);
      QCOMPARE(int(qFromLittleEndian<qint16>(info.readPcm(7).constData())), 0);
    }
  }

  // A stereo file with 10 data bytes yields three whole samples.
  void stereoOddLength() {
    QByteArray file = stretchedWav(fixture("stereo16_44k.wav"), 10);
    const QString path = tmp.filePath("odd.wav");
    QVERIFY(writeAll(path, file));
    WaveFileInfo info(path);
    QCOMPARE(info.pcmSize(), 5u);
    QCOMPARE(info.readPcm(0).size(), 6);
  }

  // A header that claims far more data than the file holds: nothing past the
  // file is read or allocated.
  void headerClaimsMoreThanFile_data() {
    QTest::addColumn<bool>("aiff");
    QTest::addColumn<bool>("stereo");
    QTest::newRow("wav mono") << false << false;
    QTest::newRow("wav stereo") << false << true;
    QTest::newRow("aiff mono") << true << false;
    QTest::newRow("aiff stereo") << true << true;
  }
  void headerClaimsMoreThanFile() {
    QFETCH(bool, aiff);
    QFETCH(bool, stereo);
    const QString src = fixture(QString(stereo ? "stereo" : "mono") + "16_44k." + (aiff ? "aif" : "wav"));
    QByteArray file = readAll(src);
    const int pos = findChunk(file, aiff ? "COMM" : "data", aiff);
    putU32(file, aiff ? pos + 10 : pos + 4, 0x7FFFFFF0u, aiff);
    const QString path = tmp.filePath(aiff ? "huge.aif" : "huge.wav");
    QVERIFY(writeAll(path, file));
    WaveFileInfo info(path);
    QVERIFY(!info.isUsable());
    // Either refused (a declared length over the limit) or read no further
    // than the file goes.
    bool ok = false;
    const QByteArray pcm = info.readPcm(2, &ok);
    QVERIFY(pcm.size() <= file.size());
    QVERIFY(ok || pcm.isEmpty());
  }

  // A header declaring a data chunk of gigabytes, on a (sparse) file that
  // really is that large: every reader of the samples refuses it before
  // allocating anything, instead of cutting the size to int.
  void gigabyteDataChunk_data() {
    QTest::addColumn<int>("channels");
    QTest::newRow("mono") << 1;
    QTest::newRow("stereo") << 2;
  }
  void gigabyteDataChunk() {
    QFETCH(int, channels);
    const quint32 dataBytes = 2400000000u;
    const QString path = tmp.filePath(QStringLiteral("giga%1.wav").arg(channels));
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      const QByteArray header =
          kiv::lorb::file::wavFileHeaderBytes(dataBytes, 44100, 16, quint16(channels));
      QCOMPARE(f.write(header), qint64(header.size()));
      if (!f.resize(qint64(header.size()) + dataBytes))
        QSKIP("no sparse files here");
    }
    WaveFileInfo info(path);
    QVERIFY(info.flags() & WaveFileInfo::TooLong);
    QCOMPARE(qint64(info.dataLength()), qint64(dataBytes));
    for (int selector : {0, 1, 2}) {
      bool ok = true;
      QVERIFY(info.readPcm(selector, &ok).isEmpty());
      QVERIFY(!ok);
      kiv::ted::data::PcmReader reader(info, selector);
      QVERIFY(!reader.open());
    }
    QVERIFY(info.md5().isEmpty());
    QCOMPARE(info.waveId({}, 2).size(), 16);
    WaveFileInfo same(path);
    QVERIFY(!(info == same));
    QVERIFY(!(info == WaveFileInfo(fixture("mono16_44k.wav"))));
    QFile::remove(path);
  }

  // WAVEPARAM_SAMPLING_RATE holds 16 bits: a rate it cannot hold makes the
  // file unusable (refused where it is placed) instead of storing a cut rate.
  // The refusal of a rate above what the tone holds says so.
  void rateMustFitTheTone_data() {
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("refusal");
    const int other = WaveFileInfo::UnsupportedRate;
    const int invalid = WaveFileInfo::InvalidFile | other;
    const auto above = [](quint32 rate) { return malformedsamples::rateRefusal("rate.wav", rate); };
    QTest::newRow("8 kHz") << 8000u << other << QString();
    QTest::newRow("44.1 kHz") << 44100u << 0 << QString();
    QTest::newRow("65535 Hz, the highest held") << 65535u << other << QString();
    QTest::newRow("65536 Hz, stored as 0") << 65536u << invalid << above(65536);
    QTest::newRow("96 kHz, stored as 30464") << 96000u << invalid << above(96000);
    QTest::newRow("0 Hz") << 0u << invalid << malformedsamples::damagedRefusal("rate.wav");
  }
  void rateMustFitTheTone() {
    QFETCH(quint32, rate);
    QFETCH(int, flags);
    QFETCH(QString, refusal);
    const QString path = tmp.filePath("rate.wav");
    QVERIFY(writeAll(path, kiv::lorb::file::wavFileHeaderBytes(8, rate, 16, 1) + QByteArray(8, 'x')));
    const WaveFileInfo info(path);
    QCOMPARE(info.flags(), flags);
    QCOMPARE(info.isUsable(), (flags & WaveFileInfo::InvalidFile) == 0);
    QCOMPARE(info.refusalText(), refusal);
  }

  // The AIFF rate as the user meets it: the extended number cut to whole
  // hertz, another rate than 44,100 Hz warned about, a rate the tone cannot
  // hold or no rate at all (infinity, NaN, out of range) refused naming the file.
  void aiffRates_data() {
    QTest::addColumn<QByteArray>("rate");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("flags");
    const int other = WaveFileInfo::UnsupportedRate;
    const int invalid = WaveFileInfo::InvalidFile | other;
    const auto row = [](const char *name, const char *hex, int sampleRate, int flags) {
      QTest::newRow(name) << QByteArray::fromHex(hex) << sampleRate << flags;
    };
    row("8000", "400BFA00000000000000", 8000, other);
    row("11025", "400CAC44000000000000", 11025, other);
    row("22050", "400DAC44000000000000", 22050, other);
    row("32000", "400DFA00000000000000", 32000, other);
    row("44100", "400EAC44000000000000", 44100, 0);
    row("48000", "400EBB80000000000000", 48000, other);
    row("88200", "400FAC44000000000000", 88200, invalid);
    row("96000", "400FBB80000000000000", 96000, invalid);
    row("192000", "4010BB80000000000000", 192000, invalid);
    row("44100.5", "400EAC44800000000000", 44100, 0);
    row("22254.5454...", "400DADDD1745D1745D17", 22254, other);
    row("2^32", "401F8000000000000000", 0, invalid);
    row("past double", "43FF8000000000000000", 0, invalid);
    row("denormal", "00004000000000000000", 0, invalid);
    row("-44100", "C00EAC44000000000000", 0, invalid);
    row("infinity", "7FFF8000000000000000", 0, invalid);
    row("NaN", "7FFFC000000000000001", 0, invalid);
  }
  void aiffRates() {
    QFETCH(QByteArray, rate);
    QFETCH(int, sampleRate);
    QFETCH(int, flags);
    QByteArray file = readAll(fixture("mono16_44k.aif"));
    const int comm = findChunk(file, "COMM", true);
    QVERIFY(comm > 0);
    file.replace(comm + 16, 10, rate);
    const QString path = tmp.filePath("rate.aif");
    QVERIFY(writeAll(path, file));
    const WaveFileInfo info(path);
    QCOMPARE(info.sampleRate(), sampleRate);
    QCOMPARE(info.flags(), flags);
    const QString refusal = sampleRate > 65535 ? malformedsamples::rateRefusal("rate.aif", quint32(sampleRate))
                            : (flags & WaveFileInfo::InvalidFile) ? malformedsamples::damagedRefusal("rate.aif")
                                                                  : QString();
    QCOMPARE(info.refusalText(), refusal);
  }

  // A format the tone cannot hold is named as such, whatever layout the
  // header is in: floating-point samples, samples coded in a way that is
  // not read, and the sample sizes and channel counts of the extensible
  // layout and of an AIFF whose sound chunk is followed by its pad byte.
  void formatsATonecannotHoldAreNamed_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("refusal"); // %1: the file's name
    using namespace malformedsamples;
    QTest::newRow("32-bit float") << "mono32f_44k.wav" << 1 << floatRefusal("%1", 32);
    QTest::newRow("64-bit float") << "mono64f_44k.wav" << 1 << floatRefusal("%1", 64);
    QTest::newRow("extensible float") << "stereo32fx_44k.wav" << 2 << floatRefusal("%1", 32);
    QTest::newRow("mu-law") << "mono8u_44k.wav" << 1 << layoutRefusal("%1", "0007");
    QTest::newRow("extensible 24-bit") << "mono24x_44k.wav" << 1 << bitsRefusal("%1", 24);
    QTest::newRow("extensible 4 channels") << "four16x_44k.wav" << 4 << channelsRefusal("%1", 4);
    QTest::newRow("8-bit AIFF, odd frames") << "mono8_44k.aif" << 1 << bitsRefusal("%1", 8);
    QTest::newRow("8-bit WAV, odd data, chunk after") << "mono8list_44k.wav" << 1 << bitsRefusal("%1", 8);
    // sox's 16-bit AIFF-C, uncompressed: its container is not read.
    QTest::newRow("16-bit AIFF-C") << "mono16_44k.aifc" << 1 << aiffCRefusal("%1");
    QTest::newRow("text named .wav") << "notasample.wav" << 1 << notSampleRefusal("%1");
  }
  void formatsATonecannotHoldAreNamed() {
    QFETCH(QString, file);
    QFETCH(int, channels);
    QFETCH(QString, refusal);
    const WaveFileInfo info(fixture(file));
    QVERIFY(info.flags() & WaveFileInfo::InvalidFile);
    QVERIFY(!info.isUsable());
    QCOMPARE(info.channels(), channels);
    QCOMPARE(info.refusalText(), refusal.arg(file));
    QVERIFY(!info.refusalReason().isEmpty());
  }

  // A 16-bit mono or stereo WAV in the extensible layout whose sub-format is
  // PCM holds its samples as plain PCM does: it is read as the same sample.
  void extensiblePcmIsRead_data() {
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("raw");
    QTest::newRow("left") << 0 << "stereo16_44k.wav.left.raw";
    QTest::newRow("right") << 1 << "stereo16_44k.wav.right.raw";
  }
  void extensiblePcmIsRead() {
    QFETCH(int, selector);
    QFETCH(QString, raw);
    WaveFileInfo info(fixture("stereo16x_44k.wav"));
    QCOMPARE(info.flags(), 0);
    QCOMPARE(info.containerKind(), int(WaveFileInfo::Wav));
    QCOMPARE(info.channels(), 2);
    QCOMPARE(info.pcmSize(), WaveFileInfo(fixture("stereo16_44k.wav")).pcmSize());
    QCOMPARE(info.readPcm(selector), readAll(fixture(raw)));
    QVERIFY(info == WaveFileInfo(fixture("stereo16_44k.wav")));
  }

  // A file that is there but cannot be read is told as such, with the
  // system's reason, not as a format it is not known to have.  As root the
  // permission bits are made to bind on this thread.
  void unreadableFileIsToldWhy_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no read permission") << "mode 000" << "Permission denied";
    QTest::newRow("a folder in its place") << "folder" << "File to open is a directory";
  }
  void unreadableFileIsToldWhy() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = tmp.filePath("locked " + kind + ".wav");
    std::unique_ptr<vqtest::UnreadableFile> lock;
    if (kind == "folder") {
      QVERIFY(QDir().mkpath(path));
    } else {
      QVERIFY(QFile::copy(fixture("mono16_44k.wav"), path));
      lock = std::make_unique<vqtest::UnreadableFile>(path);
      if (!lock->isActive())
        QSKIP("the file stays readable here");
    }
    const WaveFileInfo info(path);
    QVERIFY(info.exists());
    QVERIFY(!info.isUsable());
    QCOMPARE(info.readError().toLower(), reason.toLower());
    QCOMPARE(info.refusalText(), malformedsamples::readRefusal(QFileInfo(path).fileName(), reason));
  }

  // A file that disappears after its header was read cannot be read: the
  // writer refuses such a source instead of writing a short wave.
  void fileGoneBeforeRead() {
    const QString path = tmp.filePath("gone.wav");
    QVERIFY(QFile::copy(fixture("stereo16_44k.wav"), path));
    WaveFileInfo info(path);
    QVERIFY(info.isUsable());
    QVERIFY(QFile::remove(path));
    bool ok = true;
    QVERIFY(info.readPcm(0, &ok).isEmpty());
    QVERIFY(!ok);
  }

  void md5Cache() {
    WaveFileInfo info(fixture("stereo16_44k.wav"));
    const QByteArray mixMd5 = QCryptographicHash::hash(info.readPcm(2), QCryptographicHash::Md5);
    QCOMPARE(info.md5(), mixMd5);
    WaveFileInfo left(fixture("stereo16_44k.wav"));
    const QByteArray pcm = left.pcmMd5(0);
    QCOMPARE(left.md5(), QCryptographicHash::hash(pcm, QCryptographicHash::Md5));
    QVERIFY(left.md5() != mixMd5);
    QVERIFY(left != info);
    QVERIFY(WaveFileInfo(fixture("mono16_44k.wav")) == WaveFileInfo(fixture("mono16_44k.wav")));
  }

  void waveIdBytes() {
    const QByteArray pcm("\x01\x02\x03\x04", 4);
    QByteArray msg = pcm;
    msg.append(QByteArray("\x05\x00\x00\x00", 4)); // data number 5
    msg.append(char(0x3C));                        // original key 60, low byte
    msg.append(QByteArray("\xfe\xff", 2));         // cent -2, low 16 bits
    QCOMPARE(WaveFileInfo::waveIdOf(pcm, 5, 60 + 256, -2),
             QCryptographicHash::hash(msg, QCryptographicHash::Md5));
  }

  void sourceNames_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("numbered") << "Piano_001.wav" << "Piano";
    QTest::newRow("two digits") << "Piano_01.wav" << "Piano_01";
    QTest::newRow("first dot") << "my.piano_001.wav" << "my";
    QTest::newRow("last group only") << "Piano_001_002.wav" << "Piano_001";
    QTest::newRow("just digits") << "_123.wav" << "";
  }
  void sourceNames() {
    QFETCH(QString, file);
    QFETCH(QString, name);
    WaveSource s;
    s.setPath(tmp.filePath(file), 0);
    QCOMPARE(s.name(), name);
    QCOMPARE(s.path(), tmp.filePath(file));
  }

  void setPathRefreshesChannels() {
    WaveSource s;
    s.displayName = QStringLiteral("Kept");
    s.setPath(fixture("stereo16_44k.wav"), 1);
    QCOMPARE(s.name(), QStringLiteral("Kept"));
    QCOMPARE(s.channels, 2);
    s.setPath(fixture("three16_44k.wav"), 1);
    QCOMPARE(s.channels, 3); // counted even though the file is unusable
  }

  void sourceEquality() {
    WaveSource a, b;
    b.filePath = "x";
    b.displayName = "y";
    b.pairIndex = 9;
    b.channels = 2;
    QVERIFY(a == b);
    b.cent = 1;
    QVERIFY(a != b);
  }
};

VQ_TEST_MAIN_CORE(TestWaveFileInfo)
#include "tst_wavefileinfo.moc"

#include "tests/support/testmain.h"

#include "lb/source/file/wavefileheader.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>

using namespace kiv::lorb::file;

Q_DECLARE_METATYPE(QList<WaveLoop>)

namespace {

QString fixture(const QString &name) {
  return qEnvironmentVariable("VQ_FIXTURES") + QStringLiteral("/datamodel/") + name;
}

QByteArray le16(quint16 v) {
  char c[2];
  qToLittleEndian(v, c);
  return QByteArray(c, 2);
}
QByteArray le32(quint32 v) {
  char c[4];
  qToLittleEndian(v, c);
  return QByteArray(c, 4);
}
QByteArray be16(quint16 v) {
  char c[2];
  qToBigEndian(v, c);
  return QByteArray(c, 2);
}
QByteArray be32(quint32 v) {
  char c[4];
  qToBigEndian(v, c);
  return QByteArray(c, 4);
}

QByteArray chunk(const char *id, const QByteArray &body) { return QByteArray(id) + le32(quint32(body.size())) + body; }

QByteArray fmtBody(quint16 tag = 1, quint16 channels = 2, quint32 rate = 44100, quint16 align = 4,
                   quint16 bits = 16, qint64 byteRate = -1) {
  if (byteRate < 0)
    byteRate = qint64(rate) * align;
  return le16(tag) + le16(channels) + le32(rate) + le32(quint32(byteRate)) + le16(align) + le16(bits);
}

QByteArray riff(const QByteArray &chunks) { return "RIFF" + le32(quint32(chunks.size() + 4)) + "WAVE" + chunks; }

QByteArray smplBody(const QList<WaveLoop> &loops) {
  QByteArray b;
  for (int i = 0; i < 7; ++i)
    b += le32(0);
  b += le32(quint32(loops.size())) + le32(0);
  for (const WaveLoop &l : loops)
    b += le32(0) + le32(0) + le32(quint32(l.start)) + le32(quint32(l.end)) + le32(0) + le32(0);
  return b;
}

const QByteArray kRate44100 = QByteArray::fromHex("400EAC44000000000000");

QByteArray commBody(quint16 channels, quint32 frames, quint16 bits, const QByteArray &rate = kRate44100) {
  return be16(channels) + be32(frames) + be16(bits) + rate;
}
QByteArray aChunk(const char *id, const QByteArray &body) { return QByteArray(id) + be32(quint32(body.size())) + body; }
QByteArray form(const QByteArray &chunks, const char *kind = "AIFF") {
  return "FORM" + be32(quint32(chunks.size() + 4)) + kind + chunks;
}
QByteArray ssnd(int bytes) { return aChunk("SSND", be32(0) + be32(0) + QByteArray(bytes, '\x01')); }

// Exposes the fields so the card rules can be tested without huge files.
class FieldHeader : public WavFileHeader {
public:
  FieldHeader(quint16 bits, quint16 channels, quint16 align, quint32 rate, quint32 length) {
    m_bitsPerSample = bits;
    m_channels = channels;
    m_blockAlign = align;
    m_sampleRate = rate;
    m_dataLength = length;
  }
};

} // namespace

class TestWaveHeader : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  int m_counter = 0;

  QString write(const QByteArray &bytes) {
    const QString path = m_dir.filePath(QStringLiteral("f%1.bin").arg(++m_counter));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
      qFatal("cannot write test file");
    return path;
  }
  static QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

private slots:
  void initTestCase() { QVERIFY(m_dir.isValid()); }

  // Real files made by sox, with loop chunks added to some of them.
  void readsSoxFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QList<WaveLoop>>("loops");
    const QList<WaveLoop> none;
    // sox's AIFF files carry a 34-byte "COMT" chunk before "COMM".
    QTest::newRow("wav mono 44.1k") << "sox_mono_44100.wav" << 1 << 44100 << 128 << 44 << none;
    QTest::newRow("wav stereo 44.1k") << "sox_stereo_44100.wav" << 2 << 44100 << 256 << 44 << none;
    QTest::newRow("wav mono 48k") << "sox_mono_48000.wav" << 1 << 48000 << 128 << 44 << none;
    QTest::newRow("wav stereo 48k") << "sox_stereo_48000.wav" << 2 << 48000 << 256 << 44 << none;
    QTest::newRow("aiff mono 44.1k") << "sox_mono_44100.aiff" << 1 << 44100 << 128 << 88 << none;
    QTest::newRow("aiff stereo 44.1k") << "sox_stereo_44100.aiff" << 2 << 44100 << 256 << 88 << none;
    QTest::newRow("aiff mono 48k") << "sox_mono_48000.aiff" << 1 << 48000 << 128 << 88 << none;
    QTest::newRow("aiff stereo 48k") << "sox_stereo_48000.aiff" << 2 << 48000 << 256 << 88 << none;
    QTest::newRow("wav stereo loops") << "sox_stereo_44100_loops.wav" << 2 << 44100 << 256 << 44 + 8 + 36 + 48
                                      << QList<WaveLoop>{{8, 40}, {16, 60}};
    QTest::newRow("wav mono loop") << "sox_mono_48000_loop.wav" << 1 << 48000 << 128 << 44 + 8 + 36 + 24
                                   << QList<WaveLoop>{{4, 50}};
    QTest::newRow("aiff stereo loops") << "sox_stereo_44100_loops.aiff" << 2 << 44100 << 256 << 88 + 66 + 28
                                       << QList<WaveLoop>{{8, 40}, {16, 60}};
    QTest::newRow("aiff mono loops") << "sox_mono_48000_loops.aiff" << 1 << 48000 << 128 << 88 + 66 + 28
                                     << QList<WaveLoop>{{2, 30}, {5, 63}};
  }
  void readsSoxFiles() {
    QFETCH(QString, file);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, length);
    QFETCH(int, offset);
    QFETCH(QList<WaveLoop>, loops);
    const QString path = fixture(file);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const bool aiff = file.endsWith(QLatin1String(".aiff"));
    std::unique_ptr<WaveFileHeader> h;
    if (aiff)
      h = std::make_unique<AifFileHeader>();
    else
      h = std::make_unique<WavFileHeader>();
    QCOMPARE(h->parse(path), WaveFileHeader::ParseOk);
    QCOMPARE(int(h->channels()), channels);
    QCOMPARE(int(h->sampleRate()), rate);
    QCOMPARE(int(h->bitsPerSample()), 16);
    QCOMPARE(int(h->dataLength()), length);
    QCOMPARE(int(h->dataOffset()), offset);
    QCOMPARE(h->loops(), loops);
    // The sample data lies inside the file.
    QVERIFY(qint64(h->dataOffset()) + h->dataLength() <= QFileInfo(path).size());
    if (aiff) {
      QCOMPARE(int(h->blockAlign()), 0);
      QCOMPARE(int(h->rawDataLength()), 128); // one channel's bytes
      QVERIFY(h->toHeaderBytes().isEmpty());
      QVERIFY(!h->isCardCompatible()); // blockAlign stays 0
      QVERIFY(!h->hasAcceptableLength());
    } else {
      QCOMPARE(int(h->blockAlign()), 2 * channels);
      QCOMPARE(h->dataEnd(), h->dataOffset() + h->dataLength() - 1);
      QCOMPARE(h->isCardCompatible(), channels == 2 && rate == 44100);
      if (loops.isEmpty()) // our header is the one sox writes
        QCOMPARE(h->toHeaderBytes(), readAll(path).left(44));
    }
  }

  void aiffInstrumentFields() {
    AifFileHeader h;
    QCOMPARE(int(h.baseNote()), 64);
    QCOMPARE(int(h.highNote()), 127);
    QCOMPARE(h.parse(fixture("sox_stereo_44100_loops.aiff")), WaveFileHeader::ParseOk);
    QCOMPARE(h.markers().size(), 4);
    QCOMPARE(h.markers().at(0).name, QStringLiteral("beg loop"));
    QCOMPARE(h.markers().at(2).name, QStringLiteral("rel"));
    QCOMPARE(int(h.markers().at(3).position), 60);
    QCOMPARE(int(h.baseNote()), 60);
    QCOMPARE(int(h.lowVelocity()), 1);
    QCOMPARE(int(h.sustainLoop().beginLoop), 1);
    QCOMPARE(int(h.releaseLoop().endLoop), 4);
  }

  void wavRules_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    const QByteArray data = chunk("data", QByteArray(16, '\0'));
    const QByteArray fmt = chunk("fmt ", fmtBody());
    QTest::newRow("plain") << riff(fmt + data) << 0;
    QTest::newRow("fmt 18, ext 0") << riff(chunk("fmt ", fmtBody() + le16(0)) + data) << 0;
    QTest::newRow("fmt 18, ext 2") << riff(chunk("fmt ", fmtBody() + le16(2)) + data) << 1;
    QTest::newRow("fmt 17") << riff(chunk("fmt ", fmtBody() + QByteArray(1, 0)) + data) << 1;
    QTest::newRow("fmt 20, ext 2") << riff(chunk("fmt ", fmtBody() + le16(2) + "ab") + data) << 0;
    QTest::newRow("fmt 15") << riff(chunk("fmt ", fmtBody().left(15)) + data) << 1;
    QTest::newRow("extensible") << riff(chunk("fmt ", fmtBody(0xFFFE) + le16(22) + QByteArray(22, 0)) + data) << 1;
    QTest::newRow("byte rate") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 4, 16, 176401)) + data) << 1;
    QTest::newRow("0 channels") << riff(chunk("fmt ", fmtBody(1, 0)) + data) << 1;
    QTest::newRow("0 rate") << riff(chunk("fmt ", fmtBody(1, 2, 0, 4, 16, 0)) + data) << 1;
    QTest::newRow("0 block align") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 0, 16, 0)) + data) << 1;
    QTest::newRow("0 bits") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 4, 0)) + data) << 1;
    // Block align x rate overflows 32 bits; only a 64-bit product tells.
    QTest::newRow("rate x align wraps") << riff(chunk("fmt ", fmtBody(1, 2, 0x80000000u, 2, 16, 0)) + data) << 1;
    QTest::newRow("no data") << riff(fmt) << 1;
    QTest::newRow("no fmt") << riff(data) << 1;
    QTest::newRow("data cut short") << riff(fmt + "data" + le32(32) + QByteArray(16, 0)) << 1;
    QTest::newRow("data size huge") << riff(fmt + "data" + le32(0xFFFFFFF0u) + QByteArray(16, 0)) << 1;
    QTest::newRow("odd chunk size huge") << riff(fmt + "junk" + le32(0xFFFFFFFFu) + data) << 1;
    QByteArray big = riff(fmt + data);
    big.replace(4, 4, le32(quint32(big.size() - 8 + 1)));
    QTest::newRow("riff size > file") << big << 1;
    QByteArray maxRiff = riff(fmt + data);
    maxRiff.replace(4, 4, le32(0xFFFFFFFFu));
    QTest::newRow("riff size 0xFFFFFFFF") << maxRiff << 1;
    QTest::newRow("not RIFF") << QByteArray("RIFX") + riff(fmt + data).mid(4) << 1;
    QTest::newRow("not WAVE") << QByteArray(riff(fmt + data)).replace(8, 4, "AVI ") << 1;
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("riff only") << QByteArray("RIFF") << 1;
    QTest::newRow("smpl count mismatch") << riff(fmt + chunk("smpl", smplBody({{1, 2}}) + "x") + data) << 1;
    // 24 x 0x0AAAAAAB wraps to 8 in 32 bits: the sum would match a 44-byte
    // chunk and the reader would loop for ever.
    QByteArray wrap;
    for (int i = 0; i < 7; ++i)
      wrap += le32(0);
    wrap += le32(0x0AAAAAABu) + le32(0);
    QTest::newRow("smpl count wraps") << riff(fmt + chunk("smpl", wrap) + data) << 1;
    QTest::newRow("smpl short") << riff(fmt + chunk("smpl", QByteArray(20, 0)) + data) << 1;
    QTest::newRow("smpl sampler data huge") << riff(fmt + chunk("smpl", smplBody({}).left(32) + le32(0xFFFFFFDCu))) << 1;
  }
  void wavRules() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    WavFileHeader h;
    QCOMPARE(int(h.parse(write(bytes))), result);
  }

  void wavChunkOrder() {
    const QByteArray fmt = chunk("fmt ", fmtBody());
    const QByteArray data = chunk("data", QByteArray(16, '\0'));
    {
      // A LIST chunk before the data moves the data offset past it.
      WavFileHeader h;
      QCOMPARE(h.parse(write(riff(fmt + chunk("LIST", QByteArray(10, 'x')) + data))), WaveFileHeader::ParseOk);
      QCOMPARE(int(h.dataOffset()), 12 + 24 + 18 + 8);
      QCOMPARE(int(h.dataLength()), 16);
    }
    {
      // "smpl" before "data": the loops are kept and the data still found.
      WavFileHeader h;
      QCOMPARE(h.parse(write(riff(fmt + chunk("smpl", smplBody({{3, 9}})) + data))), WaveFileHeader::ParseOk);
      QCOMPARE(h.loops(), (QList<WaveLoop>{{3, 9}}));
      QCOMPARE(int(h.dataLength()), 16);
    }
    {
      // "smpl" after "fmt " and "data" ends the parse: what follows is not read.
      WavFileHeader h;
      const QByteArray bytes = riff(fmt + data + chunk("smpl", smplBody({{3, 9}})) + "bad!" + le32(0xFFFF));
      QCOMPARE(h.parse(write(bytes)), WaveFileHeader::ParseOk);
      QCOMPARE(h.loops().size(), 1);
    }
    {
      WavFileHeader h;
      QCOMPARE(h.parse(m_dir.filePath("missing.wav")), WaveFileHeader::ParseOpenError);
    }
  }

  void aiffRules_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    const QByteArray comm = aChunk("COMM", commBody(2, 4, 16));
    QTest::newRow("plain") << form(comm + ssnd(16)) << 0;
    QTest::newRow("AIFF-C") << form(comm + ssnd(16), "AIFC") << 1;
    QTest::newRow("not FORM") << QByteArray("RIFF") + form(comm).mid(4) << 1;
    QTest::newRow("COMM without SSND") << form(comm) << 0;
    QTest::newRow("FORM only") << form(QByteArray()) << 1;
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("0 channels") << form(aChunk("COMM", commBody(0, 4, 16)) + ssnd(16)) << 1;
    QTest::newRow("0 bits") << form(aChunk("COMM", commBody(2, 4, 0)) + ssnd(16)) << 1;
    QTest::newRow("0 rate") << form(aChunk("COMM", commBody(2, 4, 16, QByteArray(10, 0))) + ssnd(16)) << 1;
    QTest::newRow("infinite rate") << form(aChunk("COMM", commBody(2, 4, 16, QByteArray::fromHex("7FFF8000000000000000")))) << 1;
    QTest::newRow("NaN rate") << form(aChunk("COMM", commBody(2, 4, 16, QByteArray::fromHex("7FFFC000000000000001")))) << 1;
    QTest::newRow("negative rate") << form(aChunk("COMM", commBody(2, 4, 16, QByteArray::fromHex("C00EAC44000000000000")))) << 1;
    QTest::newRow("huge rate") << form(aChunk("COMM", commBody(2, 4, 16, QByteArray::fromHex("40FFAC44000000000000")))) << 1;
    QTest::newRow("tiny rate") << form(aChunk("COMM", commBody(2, 4, 16, QByteArray::fromHex("3FF0AC44000000000000")))) << 1;
    QTest::newRow("frames overflow") << form(aChunk("COMM", commBody(2, 0xFFFFFFFFu, 16)) + ssnd(16)) << 1;
    QTest::newRow("COMM cut") << form(comm).left(30) << 1;
    QTest::newRow("other chunk past end") << form(comm + "ABCD" + be32(100) + "xx") << 0;
    QTest::newRow("SSND past end") << form(comm + "SSND" + be32(100) + be32(0) + be32(0) + "xx") << 1;
    QTest::newRow("no COMM, chunk past end") << form("ABCD" + be32(100) + "xx") << 1;
    QTest::newRow("SSND size < 8") << form(comm + aChunk("SSND", "abcd")) << 1;
    QTest::newRow("SSND offset past chunk") << form(comm + aChunk("SSND", be32(100) + be32(0) + "12345678")) << 1;
    QTest::newRow("MARK count huge") << form(comm + aChunk("MARK", be16(0xFFFF) + be16(1) + be32(1) + "\x01x")) << 1;
    QTest::newRow("INST cut") << form(comm + aChunk("INST", QByteArray(10, 0))) << 1;
  }
  void aiffRules() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    AifFileHeader h;
    QCOMPARE(int(h.parse(write(bytes))), result);
  }

  void aiffDetails() {
    const QByteArray comm = aChunk("COMM", commBody(1, 10, 16));
    {
      AifFileHeader h;
      QCOMPARE(h.parse(write(form(comm))), WaveFileHeader::ParseOk);
      QCOMPARE(int(h.dataOffset()), 0);
      QCOMPARE(int(h.dataLength()), 20);
    }
    {
      // 8-bit: the per-channel length is the frame count.
      AifFileHeader h;
      QCOMPARE(h.parse(write(form(aChunk("COMM", commBody(2, 10, 8)) + ssnd(20)))), WaveFileHeader::ParseOk);
      QCOMPARE(int(h.rawDataLength()), 10);
      QCOMPARE(int(h.dataLength()), 20);
      QCOMPARE(int(h.dataOffset()), 12 + 26 + 16);
    }
    {
      // The loop naming marker 9, which "MARK" lacks, is left out; the
      // release loop is taken.
      QByteArray mark = be16(2) + be16(1) + be32(100) + "\x02" "ab" + QByteArray(1, 0) + be16(2) + be32(200) + "\x01" "c";
      QByteArray inst = QByteArray(8, 0) + be16(1) + be16(1) + be16(9) + be16(0) + be16(2) + be16(1);
      AifFileHeader h;
      QCOMPARE(h.parse(write(form(comm + aChunk("MARK", mark) + aChunk("INST", inst)))), WaveFileHeader::ParseOk);
      QCOMPARE(h.markers().size(), 2);
      QCOMPARE(h.markers().at(0).name, QStringLiteral("ab"));
      QCOMPARE(h.markers().at(1).name, QStringLiteral("c"));
      QCOMPARE(h.loops(), (QList<WaveLoop>{{200, 100}}));
    }
    {
      AifFileHeader h;
      QCOMPARE(h.parse(m_dir.filePath("missing.aiff")), WaveFileHeader::ParseOpenError);
    }
  }

  // Every cut of a real file is refused with a code; none crashes.
  void truncatedFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("wav") << "sox_stereo_44100_loops.wav";
    QTest::newRow("aiff") << "sox_stereo_44100_loops.aiff";
  }
  void truncatedFiles() {
    QFETCH(QString, file);
    const QByteArray bytes = readAll(fixture(file));
    QVERIFY(!bytes.isEmpty());
    const bool aiff = file.endsWith(QLatin1String(".aiff"));
    // The AIFF's sample chunk starts here; from it on every cut is inside a chunk.
    const int ssndStart = bytes.indexOf("SSND");
    for (int n = 0; n < bytes.size(); ++n) {
      const QString path = write(bytes.left(n));
      int result;
      if (aiff) {
        AifFileHeader h;
        result = h.parse(path);
        if (n > ssndStart) {
          QVERIFY2(result == 1, qPrintable(QString::number(n)));
        }
      } else {
        WavFileHeader h;
        result = h.parse(path);
        QVERIFY2(result == 1, qPrintable(QString::number(n)));
      }
      QVERIFY(result == 0 || result == 1);
      QFile::remove(path);
    }
  }

  // Random bytes behind a valid start never crash the readers.
  void randomHeaders() {
    QRandomGenerator rng(1234);
    for (int i = 0; i < 400; ++i) {
      QByteArray tail(int(rng.bounded(8, 200)), Qt::Uninitialized);
      for (char &c : tail)
        c = char(rng.bounded(256));
      const bool aiff = i % 2;
      // Give the random chunks plausible ids now and then.
      static const char *ids[] = {"fmt ", "data", "smpl", "COMM", "SSND", "MARK", "INST"};
      if (tail.size() > 8 && rng.bounded(2))
        tail.replace(0, 4, ids[rng.bounded(7)]);
      const QByteArray bytes = aiff ? form(tail) : riff(tail);
      const QString path = write(bytes);
      int result;
      if (aiff) {
        AifFileHeader h;
        result = h.parse(path);
      } else {
        WavFileHeader h;
        result = h.parse(path);
      }
      QVERIFY(result == 0 || result == 1);
      QFile::remove(path);
    }
  }

  void extendedRate_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("value");
    QTest::newRow("44100") << QByteArray::fromHex("400EAC44000000000000") << 44100.0;
    QTest::newRow("48000") << QByteArray::fromHex("400EBB80000000000000") << 48000.0;
    QTest::newRow("42819") << QByteArray::fromHex("400EA743000000000000") << 42819.0;
    QTest::newRow("zero") << QByteArray(10, 0) << 0.0;
    QTest::newRow("0x7FFF") << QByteArray::fromHex("7FFF0000000000000000") << 32767.0;
    QTest::newRow("-0x7FFF") << QByteArray::fromHex("FFFF0000000000000000") << -32767.0;
    QTest::newRow("-44100") << QByteArray::fromHex("C00EAC44000000000000") << -44100.0;
    QTest::newRow("low word") << QByteArray::fromHex("403E0000000000000001") << 1.0;
  }
  void extendedRate() {
    QFETCH(QByteArray, bytes);
    QFETCH(double, value);
    QCOMPARE(ieeeExtendedToDouble(reinterpret_cast<const unsigned char *>(bytes.constData())), value);
  }

  void cardRules_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("align");
    QTest::addColumn<uint>("rate");
    QTest::addColumn<uint>("length");
    QTest::addColumn<bool>("acceptable");
    QTest::addColumn<bool>("card");
    QTest::addColumn<int>("rateCode");
    const uint s44 = 44100u * 4u;
    QTest::newRow("44.1k stereo") << 16 << 2 << 4 << 44100u << s44 << true << true << 2;
    QTest::newRow("42819 stereo") << 16 << 2 << 4 << 42819u << 42819u * 4u << true << true << 1;
    QTest::newRow("48k stereo") << 16 << 2 << 4 << 48000u << 48000u * 4u << true << false << -1;
    QTest::newRow("mono") << 16 << 1 << 2 << 44100u << 100u << true << false << 2;
    QTest::newRow("8 bit") << 8 << 2 << 2 << 44100u << 100u << true << false << 2;
    QTest::newRow("6000 s") << 16 << 2 << 4 << 44100u << s44 * 6000u << false << false << 2;
    QTest::newRow("5999 s") << 16 << 2 << 4 << 44100u << s44 * 5999u << true << true << 2;
    QTest::newRow("just under 6000 s") << 16 << 2 << 4 << 44100u << s44 * 6000u - 1 << true << true << 2;
    QTest::newRow("align 0") << 16 << 2 << 0 << 44100u << 100u << false << false << 2;
    QTest::newRow("rate 0") << 16 << 2 << 4 << 0u << 100u << false << false << -1;
  }
  void cardRules() {
    QFETCH(int, bits);
    QFETCH(int, channels);
    QFETCH(int, align);
    QFETCH(uint, rate);
    QFETCH(uint, length);
    QFETCH(bool, acceptable);
    QFETCH(bool, card);
    QFETCH(int, rateCode);
    FieldHeader h(quint16(bits), quint16(channels), quint16(align), rate, length);
    QCOMPARE(h.hasAcceptableLength(), acceptable);
    QCOMPARE(h.isCardCompatible(), card);
    QCOMPARE(h.rateCode(), rateCode);
  }

  void headerBytes() {
    const QByteArray h = wavFileHeaderBytes(1000, 44100, 16, 2);
    QCOMPARE(h.size(), 44);
    QCOMPARE(h, QByteArray("RIFF") + le32(1036) + "WAVEfmt " + le32(16) + le16(1) + le16(2) + le32(44100) +
                    le32(176400) + le16(4) + le16(16) + "data" + le32(1000));
    QCOMPARE(wavFileHeaderWithLoops(1000, 44100, 16, 2, {}), h);
    QCOMPARE(wavRiffHeader(100), QByteArray("RIFF") + le32(92) + "WAVE");
    // 24-bit mono: three bytes per sample.
    const QByteArray h24 = wavFileHeaderBytes(30, 48000, 24, 1);
    QCOMPARE(qFromLittleEndian<quint32>(h24.constData() + 28), 144000u);
    QCOMPARE(qFromLittleEndian<quint16>(h24.constData() + 32), quint16(3));
  }

  void headerWithLoops() {
    QList<WaveLoop> loops;
    for (int i = 0; i < 12; ++i)
      loops.append({i * 10, i * 10 + 5});
    const QByteArray h = wavFileHeaderWithLoops(64, 44100, 16, 1, loops);
    QCOMPARE(h.size(), 88 + 24 * 12);
    QCOMPARE(qFromLittleEndian<quint32>(h.constData() + 4), 64u + 80u + 24u * 12u);
    QCOMPARE(h.mid(36, 4), QByteArray("smpl"));
    QCOMPARE(qFromLittleEndian<quint32>(h.constData() + 40), 36u + 24u * 12u);
    QCOMPARE(qFromLittleEndian<quint32>(h.constData() + 72), 12u);
    QStringList ids;
    for (int i = 0; i < 12; ++i)
      ids << QString::fromLatin1(h.mid(80 + 24 * i, 4));
    QCOMPARE(ids, (QStringList{"Lp 0", "Lp 1", "Lp 2", "Lp 3", "Lp 4", "Lp 5", "Lp 6", "Lp 7", "Lp 8", "Lp 9",
                               "Lp 1", "Lp 1"}));
    QCOMPARE(qFromLittleEndian<quint32>(h.constData() + 88 + 24 * 3), 30u);
    QCOMPARE(h.mid(80 + 24 * 12, 4), QByteArray("data"));
    // Written with data, the file reads back with the same loops.
    WavFileHeader back;
    QCOMPARE(back.parse(write(h + QByteArray(64, 0))), WaveFileHeader::ParseOk);
    QCOMPARE(back.loops(), loops);
    QCOMPARE(int(back.dataOffset()), h.size());
  }
};

VQ_TEST_MAIN_CORE(TestWaveHeader)
#include "tst_waveheader.moc"

/*
 * Tests the readers of WAV and AIFF headers, the functions that build WAV headers and the
 * conversion of 80-bit extended numbers. Small helpers assemble chunks as byte arrays, the test
 * class writes them to files in a temporary directory, and a header object parses the file and is
 * asked for its fields. A test with a table runs once per row of the function of the same name
 * ending in _data, whose columns have to match what the test fetches. Sound files from a fixture
 * directory and seeded random input add cases the built bytes do not cover.
 */
#include "tests/support/testmain.h"

#include "lb/source/file/wavefileheader.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

using namespace kiv::lorb::file;

// Makes the loop list known to Qt's meta-type system, so that it can be a column of a test table.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<WaveLoop>)

namespace {

// The fixture directory comes from the environment. With the variable unset the path starts at
// "/datamodel/", and the check for the file in readsSoxFiles() reports that path.
QString fixture(const QString &name) {
  return qEnvironmentVariable("VQ_FIXTURES") + QStringLiteral("/datamodel/") + name;
}

// The length is passed on explicitly in this and the next three helpers, because the numbers
// contain zero bytes at which a plain C string would end.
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

// Builds a RIFF chunk: four-byte id, little-endian size, body. No pad byte is added after a body
// of odd size, so a test that wants one appends it itself. The id must be four characters without
// a zero byte, since it is read as a C string.
QByteArray chunk(const char *id, const QByteArray &body) { return QByteArray(id) + le32(quint32(body.size())) + body; }

// Builds the 16 bytes common to the format chunks. A negative byteRate asks for the consistent
// value, rate times align, such as 44100 x 4 = 176400; a value from 0 up is written as given, so a
// row can state a wrong one.
QByteArray fmtBody(quint16 tag = 1, quint16 channels = 2, quint32 rate = 44100, quint16 align = 4,
                   quint16 bits = 16, qint64 byteRate = -1) {
  if (byteRate < 0)
    byteRate = qint64(rate) * align;
  return le16(tag) + le16(channels) + le32(rate) + le32(quint32(byteRate)) + le16(align) + le16(bits);
}

// The size field counts "WAVE" and the chunks but not the eight bytes before it. A 24-byte format
// chunk and a 24-byte data chunk give 52 in a file of 60 bytes.
QByteArray riff(const QByteArray &chunks) { return "RIFF" + le32(quint32(chunks.size() + 4)) + "WAVE" + chunks; }

// Builds a "smpl" body: seven zero words, the loop count at offset 28, the size of the sampler
// data at offset 32, then 24 bytes per loop with start and end at offsets 8 and 12 of the record.
// Two loops make 36 + 48 = 84 bytes.
QByteArray smplBody(const QList<WaveLoop> &loops) {
  QByteArray b;
  for (int i = 0; i < 7; ++i)
    b += le32(0);
  b += le32(quint32(loops.size())) + le32(0);
  for (const WaveLoop &l : loops)
    b += le32(0) + le32(0) + le32(quint32(l.start)) + le32(quint32(l.end)) + le32(0) + le32(0);
  return b;
}

// 44100 as an 80-bit extended number. The exponent 0x400E less the bias 0x3FFF is 15, so the top
// 16 bits of the significand are the whole number: 0xAC44 is 44100.
const QByteArray kRate44100 = QByteArray::fromHex("400EAC44000000000000");

// Builds the 18-byte "COMM" body, 26 bytes with its chunk head. The length is stated in sample
// frames, not bytes, and the rate must be ten bytes of extended format.
QByteArray commBody(quint16 channels, quint32 frames, quint16 bits, const QByteArray &rate = kRate44100) {
  return be16(channels) + be32(frames) + be16(bits) + rate;
}
// The AIFF counterpart of chunk(): the same layout with a big-endian size, and likewise no pad
// byte.
QByteArray aChunk(const char *id, const QByteArray &body) { return QByteArray(id) + be32(quint32(body.size())) + body; }
QByteArray form(const QByteArray &chunks, const char *kind = "AIFF") {
  return "FORM" + be32(quint32(chunks.size() + 4)) + kind + chunks;
}
// Gives the bit pattern, so that 0.0 and -0.0 differ, which a comparison of the doubles themselves
// would call equal.
quint64 bitsOf(double v) {
  quint64 b;
  memcpy(&b, &v, sizeof b);
  return b;
}

// Two doubles exactly, in the hexadecimal notation.
QString hexFloats(double got, double expected) {
  char text[80];
  std::snprintf(text, sizeof text, "%a, expected %a", got, expected);
  return QString::fromLatin1(text);
}

// The two zero words are the offset and the block size that precede the samples. With the chunk
// head they put the first sample 16 bytes after the start of the chunk.
QByteArray ssnd(int bytes) { return aChunk("SSND", be32(0) + be32(0) + QByteArray(bytes, '\x01')); }

// Exposes the fields so the card rules can be tested without huge files.
class FieldHeader : public WavFileHeader {
public:
  // Sets the five fields straight away and bypasses parse(). A length of 6000 seconds would
  // otherwise need a file of over a gigabyte.
  FieldHeader(quint16 bits, quint16 channels, quint16 align, quint32 rate, quint32 length) {
    m_bitsPerSample = bits;
    m_channels = channels;
    m_blockAlign = align;
    m_sampleRate = rate;
    m_dataLength = length;
  }
};

} // namespace

// Qt Test runs the private slots as tests, so helpers have to stay outside that section. The tests
// share only the directory and the counter; the header objects are made afresh inside each test.
class TestWaveHeader : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  // Numbers the files, so that two calls of write() do not share a path, even within one test.
  int m_counter = 0;

  // Writes the bytes to a new file and returns its path. The QFile is closed on return, which
  // flushes it before the caller parses the path. A failure aborts the program, since the QVERIFY
  // macros return without a value and do not fit a function that returns one.
  QString write(const QByteArray &bytes) {
    const QString path = m_dir.filePath(QStringLiteral("f%1.bin").arg(++m_counter));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
      qFatal("cannot write test file");
    return path;
  }
  // A file that cannot be opened gives an empty array, the same as an empty file, so a caller that
  // needs content has to check for it.
  static QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

private slots:
  // Qt Test calls this before the other tests and runs none of them if it fails, as they have
  // nowhere to write without the directory.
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
    // In the plain WAV rows the samples start at 44: 12 bytes of RIFF head, 24 of format chunk and
    // 8 of data chunk head.
    QTest::newRow("wav stereo 44.1k") << "sox_stereo_44100.wav" << 2 << 44100 << 256 << 44 << none;
    QTest::newRow("wav mono 48k") << "sox_mono_48000.wav" << 1 << 48000 << 128 << 44 << none;
    QTest::newRow("wav stereo 48k") << "sox_stereo_48000.wav" << 2 << 48000 << 256 << 44 << none;
    // The offset 88 is 12 bytes of FORM head, 34 of "COMT", 26 of "COMM" and the 16 bytes before
    // the first sample in "SSND".
    QTest::newRow("aiff mono 44.1k") << "sox_mono_44100.aiff" << 1 << 44100 << 128 << 88 << none;
    QTest::newRow("aiff stereo 44.1k") << "sox_stereo_44100.aiff" << 2 << 44100 << 256 << 88 << none;
    QTest::newRow("aiff mono 48k") << "sox_mono_48000.aiff" << 1 << 48000 << 128 << 88 << none;
    QTest::newRow("aiff stereo 48k") << "sox_stereo_48000.aiff" << 2 << 48000 << 256 << 88 << none;
    // The loop chunk stands before the data and moves it: 8 bytes of head, 36 of fixed fields and
    // 24 per loop, so two loops give 44 + 92 = 136.
    QTest::newRow("wav stereo loops") << "sox_stereo_44100_loops.wav" << 2 << 44100 << 256 << 44 + 8 + 36 + 48
                                      << QList<WaveLoop>{{8, 40}, {16, 60}};
    QTest::newRow("wav mono loop") << "sox_mono_48000_loop.wav" << 1 << 48000 << 128 << 44 + 8 + 36 + 24
                                   << QList<WaveLoop>{{4, 50}};
    // The chunks that hold the loops add 66 + 28 bytes before the sound, so the samples start at
    // 182 instead of 88.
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
    // Both readers are driven through their base class, so one set of checks serves both formats.
    std::unique_ptr<WaveFileHeader> h;
    if (aiff)
      h = std::make_unique<AifFileHeader>();
    else
      h = std::make_unique<WavFileHeader>();
    QCOMPARE(h->parse(path), WaveFileHeader::ParseOk);
    // The casts to int are needed because QCOMPARE wants both sides to have the same type.
    QCOMPARE(int(h->channels()), channels);
    QCOMPARE(int(h->sampleRate()), rate);
    QCOMPARE(int(h->bitsPerSample()), 16);
    QCOMPARE(int(h->dataLength()), length);
    QCOMPARE(int(h->dataOffset()), offset);
    QCOMPARE(h->loops(), loops);
    // The sample data lies inside the file.
    QVERIFY(qint64(h->dataOffset()) + h->dataLength() <= QFileInfo(path).size());
    if (aiff) {
      // An AIFF header leaves the block align at 0. That alone makes the length and card checks
      // answer no, even for a 16-bit stereo file at 44100 Hz.
      QCOMPARE(int(h->blockAlign()), 0);
      QCOMPARE(int(h->rawDataLength()), 128); // one channel's bytes
      QVERIFY(h->toHeaderBytes().isEmpty());
      QVERIFY(!h->isCardCompatible()); // blockAlign stays 0
      QVERIFY(!h->hasAcceptableLength());
    } else {
      QCOMPARE(int(h->blockAlign()), 2 * channels);
      // dataEnd() is the offset of the last data byte, not the one after it: 44 + 256 - 1 = 299
      // for the plain stereo file.
      QCOMPARE(h->dataEnd(), h->dataOffset() + h->dataLength() - 1);
      QCOMPARE(h->isCardCompatible(), channels == 2 && rate == 44100);
      if (loops.isEmpty()) // our header is the one sox writes
        QCOMPARE(h->toHeaderBytes(), readAll(path).left(44));
    }
  }

  // The loops of the instrument chunk name markers by id and do not hold positions. The release
  // loop ends at marker 4, whose position 60 is the end of the second loop that readsSoxFiles()
  // expects of this file.
  void aiffInstrumentFields() {
    AifFileHeader h;
    // These are the values before any parse. The base note has to change from 64 to 60 below,
    // which shows that it was read from the file.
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

  // Most rows take a good file and spoil one thing in it. The result 0 stands for an accepted file
  // and 1 for a refused one.
  void wavRules_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    const QByteArray data = chunk("data", QByteArray(16, '\0'));
    const QByteArray fmt = chunk("fmt ", fmtBody());
    QTest::newRow("plain") << riff(fmt + data) << 0;
    // A format chunk longer than 16 bytes must hold a two-byte extension size and exactly that
    // many bytes after it. 18 + 0 fits a body of 18, 18 + 2 does not, and 18 + 2 fits a body of
    // 20. A body of 17 has no room for the size field.
    QTest::newRow("fmt 18, ext 0") << riff(chunk("fmt ", fmtBody() + le16(0)) + data) << 0;
    QTest::newRow("fmt 18, ext 2") << riff(chunk("fmt ", fmtBody() + le16(2)) + data) << 1;
    QTest::newRow("fmt 17") << riff(chunk("fmt ", fmtBody() + QByteArray(1, 0)) + data) << 1;
    QTest::newRow("fmt 20, ext 2") << riff(chunk("fmt ", fmtBody() + le16(2) + "ab") + data) << 0;
    QTest::newRow("fmt 15") << riff(chunk("fmt ", fmtBody().left(15)) + data) << 1;
    // Refused because a reader takes plain PCM alone until setTakesExtensiblePcm() is called;
    // sampleLayouts() covers that switch.
    QTest::newRow("extensible") << riff(chunk("fmt ", fmtBody(0xFFFE) + le16(22) + QByteArray(22, 0)) + data) << 1;
    // One more than 44100 x 4, to show that the stated byte rate is held against the product.
    QTest::newRow("byte rate") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 4, 16, 176401)) + data) << 1;
    QTest::newRow("0 channels") << riff(chunk("fmt ", fmtBody(1, 0)) + data) << 1;
    // The byte rate 0 is the true product here, so the row is refused for the zero rate and not
    // for a mismatch. The other rows with a zero field keep the product right in the same way.
    QTest::newRow("0 rate") << riff(chunk("fmt ", fmtBody(1, 2, 0, 4, 16, 0)) + data) << 1;
    QTest::newRow("0 block align") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 0, 16, 0)) + data) << 1;
    QTest::newRow("0 bits") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 4, 0)) + data) << 1;
    // Block align x rate overflows 32 bits; only a 64-bit product tells.
    QTest::newRow("rate x align wraps") << riff(chunk("fmt ", fmtBody(1, 2, 0x80000000u, 2, 16, 0)) + data) << 1;
    QTest::newRow("no data") << riff(fmt) << 1;
    QTest::newRow("no fmt") << riff(data) << 1;
    QTest::newRow("data cut short") << riff(fmt + "data" + le32(32) + QByteArray(16, 0)) << 1;
    // The data would start at 44, and 44 + 0xFFFFFFF0 wraps to 28 in 32 bits, which lies inside
    // the file. The end has to be worked out in a wider type for the size to be seen as too large.
    QTest::newRow("data size huge") << riff(fmt + "data" + le32(0xFFFFFFF0u) + QByteArray(16, 0)) << 1;
    // The size is odd, so a pad byte is due, and 0xFFFFFFFF + 1 wraps to 0 in 32 bits. The chunk
    // would then seem empty and the data chunk right after it would be found.
    QTest::newRow("odd chunk size huge") << riff(fmt + "junk" + le32(0xFFFFFFFFu) + data) << 1;
    QByteArray big = riff(fmt + data);
    // The right value is the file size less 8. One more claims a single byte past the end, the
    // smallest excess there is.
    big.replace(4, 4, le32(quint32(big.size() - 8 + 1)));
    QTest::newRow("riff size > file") << big << 1;
    QByteArray maxRiff = riff(fmt + data);
    // Adding the eight bytes of the head to this size in 32 bits wraps to 7, which would pass as
    // smaller than the file.
    maxRiff.replace(4, 4, le32(0xFFFFFFFFu));
    QTest::newRow("riff size 0xFFFFFFFF") << maxRiff << 1;
    QTest::newRow("not RIFF") << QByteArray("RIFX") + riff(fmt + data).mid(4) << 1;
    QTest::newRow("not WAVE") << QByteArray(riff(fmt + data)).replace(8, 4, "AVI ") << 1;
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("riff only") << QByteArray("RIFF") << 1;
    // One loop needs 36 + 24 = 60 bytes; the added byte makes the body 61, which the loop count
    // does not account for.
    QTest::newRow("smpl count mismatch") << riff(fmt + chunk("smpl", smplBody({{1, 2}}) + "x") + data) << 1;
    // 24 x 0x0AAAAAAB wraps to 8 in 32 bits: the sum would match a 44-byte
    // chunk and the reader would loop for ever.
    QByteArray wrap;
    for (int i = 0; i < 7; ++i)
      wrap += le32(0);
    wrap += le32(0x0AAAAAABu) + le32(0);
    QTest::newRow("smpl count wraps") << riff(fmt + chunk("smpl", wrap) + data) << 1;
    QTest::newRow("smpl short") << riff(fmt + chunk("smpl", QByteArray(20, 0)) + data) << 1;
    // The last word is the size of the sampler data. 36 + 0xFFFFFFDC is exactly 2^32 and becomes 0
    // in 32 bits, so the sum has to be made in 64.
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
      // RIFF head 12, format chunk 24, "LIST" 8 + 10 and the head of the data chunk 8 make 62.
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
      // The last chunk claims 65535 bytes that the file does not have. It would spoil the parse if
      // it were read, so acceptance shows that the reader stopped before it.
      const QByteArray bytes = riff(fmt + data + chunk("smpl", smplBody({{3, 9}})) + "bad!" + le32(0xFFFF));
      QCOMPARE(h.parse(write(bytes)), WaveFileHeader::ParseOk);
      QCOMPARE(h.loops().size(), 1);
    }
    {
      WavFileHeader h;
      // A file that cannot be opened has a code of its own, apart from the one for bad content.
      QCOMPARE(h.parse(m_dir.filePath("missing.wav")), WaveFileHeader::ParseOpenError);
    }
  }

  // A chunk of odd size is followed by a zero pad byte; the next chunk
  // starts after it.  A file that leaves the byte out is read as it stands.
  void padBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("aiff");
    QTest::addColumn<int>("dataOffset");
    QTest::addColumn<int>("frames"); // sample frames the data holds
    // Mono with 8 bits makes a frame one byte, so five frames give a data chunk of odd size and
    // the length in bytes equals the frame count.
    const QByteArray fmt8 = chunk("fmt ", fmtBody(1, 1, 44100, 1, 8));
    const QByteArray odd = QByteArray(5, '\x80');
    QTest::newRow("wav: odd data, pad, LIST")
        << riff(fmt8 + chunk("data", odd) + QByteArray(1, 0) + chunk("LIST", "INFOtext")) << false << 44 << 5;
    // 12 + 24 + 11 for the "junk" chunk + 1 pad byte + 8 = 56. The next row leaves the pad out and
    // expects 55, so a reader that skipped a byte after any odd chunk would miss the data there.
    QTest::newRow("wav: odd chunk, pad, data")
        << riff(fmt8 + chunk("junk", "abc") + QByteArray(1, 0) + chunk("data", odd)) << false << 56 << 5;
    QTest::newRow("wav: odd chunk without pad, data")
        << riff(fmt8 + chunk("junk", "abc") + chunk("data", odd)) << false << 55 << 5;
    const QByteArray comm8 = aChunk("COMM", commBody(1, 5, 8));
    const QByteArray ssnd5 = aChunk("SSND", be32(0) + be32(0) + odd);
    QTest::newRow("aiff: odd sound chunk, pad at the end")
        << form(comm8 + ssnd5 + QByteArray(1, 0)) << true << 12 + 26 + 16 << 5;
    QTest::newRow("aiff: odd sound chunk, pad, chunk after")
        << form(comm8 + ssnd5 + QByteArray(1, 0) + aChunk("ANNO", "note")) << true << 12 + 26 + 16 << 5;
    // "NAME" takes 8 + 3 bytes and its pad byte, 12 in all. The row after it has no pad and counts
    // 11.
    QTest::newRow("aiff: odd chunk, pad, sound")
        << form(aChunk("NAME", "abc") + QByteArray(1, 0) + comm8 + ssnd5 + QByteArray(1, 0)) << true
        << 12 + 12 + 26 + 16 << 5;
    QTest::newRow("aiff: odd chunk without pad, sound")
        << form(aChunk("NAME", "abc") + comm8 + ssnd5) << true << 12 + 11 + 26 + 16 << 5;
  }
  void padBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, aiff);
    QFETCH(int, dataOffset);
    QFETCH(int, frames);
    std::unique_ptr<WaveFileHeader> h;
    if (aiff)
      h = std::make_unique<AifFileHeader>();
    else
      h = std::make_unique<WavFileHeader>();
    QCOMPARE(h->parse(write(bytes)), WaveFileHeader::ParseOk);
    // parse() returning ParseOk is not the only sign of success: isReadWhole() tells whether the
    // header was read to its end, and sampleLayouts() has refused files for which it is true.
    QVERIFY(h->isReadWhole());
    QCOMPARE(int(h->bitsPerSample()), 8);
    QCOMPARE(int(h->dataOffset()), dataOffset);
    QCOMPARE(int(h->dataLength()), frames);
    QVERIFY(h->hasWholeFrames());
  }

  // The format chunk's layout of the samples.  Only plain PCM is read by
  // default; the extensible layout whose sub-format is PCM is read when the
  // reader is told to take it.  Any other layout is refused, but the rest
  // of the header is read on, so its facts are the file's own.
  void sampleLayouts_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("resultTakingExtensible");
    QTest::addColumn<bool>("readWhole");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("formatTag");
    QTest::addColumn<int>("bits");
    const QByteArray data = chunk("data", QByteArray(16, '\0'));
    // Builds the extension of an extensible format chunk. The size 22 counts what follows it: 2
    // bytes of valid bits, 4 of channel mask, 2 of sub-format and the 14 of the tail.
    const auto extension = [](quint16 bits, quint16 subFormat, const QByteArray &tail) {
      return le16(22) + le16(bits) + le32(3) + le16(subFormat) + tail;
    };
    // The bytes that have to follow the sub-format number for it to count. With a different tail,
    // as in the unknown sub-format row, the tag stays 0xFFFE and the encoding is OtherEncoding.
    const QByteArray tail = QByteArray::fromHex("000000001000800000AA00389B71");
    const int pcm = WaveFileHeader::IntegerPcm, fp = WaveFileHeader::FloatingPoint,
              other = WaveFileHeader::OtherEncoding;
    QTest::newRow("plain PCM") << riff(chunk("fmt ", fmtBody()) + data) << 0 << 0 << true << pcm << 1 << 16;
    QTest::newRow("float") << riff(chunk("fmt ", fmtBody(3, 2, 44100, 8, 32) + le16(0)) + data) << 1 << 1 << true
                           << fp << 3 << 32;
    // formatTag() gives the sub-format, 1, and not 0xFFFE. It does so even when the reader refuses
    // the file, so a caller can say what the file holds.
    QTest::newRow("extensible PCM")
        << riff(chunk("fmt ", fmtBody(0xFFFE) + extension(16, 1, tail)) + data) << 1 << 0 << true << pcm << 1 << 16;
    QTest::newRow("extensible 24-bit PCM")
        << riff(chunk("fmt ", fmtBody(0xFFFE, 2, 44100, 6, 24) + extension(24, 1, tail)) + data) << 1 << 0 << true
        << pcm << 1 << 24;
    QTest::newRow("extensible float")
        << riff(chunk("fmt ", fmtBody(0xFFFE, 2, 44100, 8, 32) + extension(32, 3, tail)) + data) << 1 << 1 << true
        << fp << 3 << 32;
    QTest::newRow("extensible, unknown sub-format")
        << riff(chunk("fmt ", fmtBody(0xFFFE) + extension(16, 1, QByteArray(14, 'x'))) + data) << 1 << 1 << true
        << other << 0xFFFE << 16;
    // The stated byte rate is 22311, far from 44100 x 1024. The header still counts as read whole,
    // so the product rule for PCM must not be applied to this layout.
    QTest::newRow("ADPCM, its own byte rate")
        << riff(chunk("fmt ", fmtBody(2, 1, 44100, 1024, 4, 22311) + le16(2) + le16(2041)) + data) << 1 << 1 << true
        << other << 2 << 4;
    // The sub-format cannot be read, yet the encoding is IntegerPcm. The encoding alone therefore
    // does not prove a PCM file; isReadWhole() is false here.
    QTest::newRow("extensible without its extension")
        << riff(chunk("fmt ", fmtBody(0xFFFE)) + data) << 1 << 1 << false << pcm << 0xFFFE << 16;
    QTest::newRow("extensible, extension too short")
        << riff(chunk("fmt ", fmtBody(0xFFFE) + le16(2) + le16(16)) + data) << 1 << 1 << false << pcm << 0xFFFE << 16;
    // The format chunk is good, so its facts are kept, but the data chunk claims 32 bytes where 16
    // are left, and the header does not count as read whole.
    QTest::newRow("float, cut short")
        << riff(chunk("fmt ", fmtBody(3, 2, 44100, 8, 32) + le16(0)) + "data" + le32(32) + QByteArray(16, 0)) << 1
        << 1 << false << fp << 3 << 32;
  }
  void sampleLayouts() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(int, resultTakingExtensible);
    QFETCH(bool, readWhole);
    QFETCH(int, encoding);
    QFETCH(int, formatTag);
    QFETCH(int, bits);
    const QString path = write(bytes);
    // Parses the same file with the switch off and on. Only the result may differ between the two;
    // the fields have to be equal. The switch must be set before parse().
    for (bool takes : {false, true}) {
      WavFileHeader h;
      h.setTakesExtensiblePcm(takes);
      QCOMPARE(int(h.parse(path)), takes ? resultTakingExtensible : result);
      QCOMPARE(h.isReadWhole(), readWhole);
      QCOMPARE(int(h.sampleEncoding()), encoding);
      QCOMPARE(int(h.formatTag()), formatTag);
      QCOMPARE(int(h.bitsPerSample()), bits);
      // Byte 22 is the low byte of the channel count: 12 of RIFF head, 8 of chunk head and 2 of
      // format tag come before it. Adding 0 turns the char into the int that QCOMPARE needs.
      QCOMPARE(int(h.channels()), bytes.at(22) + 0);
    }
  }

  void aiffRules_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    // Two channels of four 16-bit frames are 16 bytes, which is what ssnd(16) holds.
    const QByteArray comm = aChunk("COMM", commBody(2, 4, 16));
    QTest::newRow("plain") << form(comm + ssnd(16)) << 0;
    QTest::newRow("AIFF-C") << form(comm + ssnd(16), "AIFC") << 1;
    QTest::newRow("not FORM") << QByteArray("RIFF") + form(comm).mid(4) << 1;
    // "COMM" alone is enough for an AIFF, as the length follows from its frame count. A WAV
    // without its data chunk is refused.
    QTest::newRow("COMM without SSND") << form(comm) << 0;
    QTest::newRow("FORM only") << form(QByteArray()) << 1;
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("0 channels") << form(aChunk("COMM", commBody(0, 4, 16)) + ssnd(16)) << 1;
    QTest::newRow("0 bits") << form(aChunk("COMM", commBody(2, 4, 0)) + ssnd(16)) << 1;
    QTest::newRow("0 rate") << form(aChunk("COMM", commBody(2, 4, 16, QByteArray(10, 0))) + ssnd(16)) << 1;
    // This row and the next four have no sound chunk. That is no fault in itself, as the row "COMM
    // without SSND" shows, so the refusal comes from the rate.
    QTest::newRow("infinite rate") << form(aChunk("COMM", commBody(2, 4, 16, QByteArray::fromHex("7FFF8000000000000000")))) << 1;
    QTest::newRow("NaN rate") << form(aChunk("COMM", commBody(2, 4, 16, QByteArray::fromHex("7FFFC000000000000001")))) << 1;
    QTest::newRow("negative rate") << form(aChunk("COMM", commBody(2, 4, 16, QByteArray::fromHex("C00EAC44000000000000")))) << 1;
    QTest::newRow("huge rate") << form(aChunk("COMM", commBody(2, 4, 16, QByteArray::fromHex("40FFAC44000000000000")))) << 1;
    QTest::newRow("tiny rate") << form(aChunk("COMM", commBody(2, 4, 16, QByteArray::fromHex("3FF0AC44000000000000")))) << 1;
    // 0xFFFFFFFF frames of 4 bytes do not fit the 32-bit length and must not be cut to a small
    // one.
    QTest::newRow("frames overflow") << form(aChunk("COMM", commBody(2, 0xFFFFFFFFu, 16)) + ssnd(16)) << 1;
    // The whole form has 38 bytes. The cut at 30 leaves 10 of the 18 bytes of "COMM", so the rate
    // is missing.
    QTest::newRow("COMM cut") << form(comm).left(30) << 1;
    // Once "COMM" is read, a foreign chunk that runs past the end does no harm. The next two rows
    // show the limits: the sound chunk itself must fit, and without "COMM" there is nothing to
    // accept.
    QTest::newRow("other chunk past end") << form(comm + "ABCD" + be32(100) + "xx") << 0;
    QTest::newRow("SSND past end") << form(comm + "SSND" + be32(100) + be32(0) + be32(0) + "xx") << 1;
    QTest::newRow("no COMM, chunk past end") << form("ABCD" + be32(100) + "xx") << 1;
    QTest::newRow("SSND size < 8") << form(comm + aChunk("SSND", "abcd")) << 1;
    // The offset 100 is counted from the end of the two words, where only 8 bytes follow.
    QTest::newRow("SSND offset past chunk") << form(comm + aChunk("SSND", be32(100) + be32(0) + "12345678")) << 1;
    // The count says 65535 markers and the body holds one of 8 bytes, so the reader has to check
    // the space left at each marker.
    QTest::newRow("MARK count huge") << form(comm + aChunk("MARK", be16(0xFFFF) + be16(1) + be32(1) + "\x01x")) << 1;
    QTest::newRow("INST cut") << form(comm + aChunk("INST", QByteArray(10, 0))) << 1;
  }
  void aiffRules() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    AifFileHeader h;
    QCOMPARE(int(h.parse(write(bytes))), result);
  }

  // Checks fields that the accept or refuse table cannot show. In the marker bytes the literals
  // are split after the length byte, because a, b and c are hexadecimal digits and would be taken
  // into the escape before them.
  void aiffDetails() {
    const QByteArray comm = aChunk("COMM", commBody(1, 10, 16));
    {
      AifFileHeader h;
      QCOMPARE(h.parse(write(form(comm))), WaveFileHeader::ParseOk);
      // Without a sound chunk the offset stays 0, while the length is still worked out: 10 frames
      // x 1 channel x 2 bytes = 20.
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
      // Eight bytes of note and level fields come first, then two loops of three words: play mode,
      // begin marker, end marker. The sustain loop runs from 1 to 9, the release loop from 2 to 1.
      QByteArray inst = QByteArray(8, 0) + be16(1) + be16(1) + be16(9) + be16(0) + be16(2) + be16(1);
      AifFileHeader h;
      QCOMPARE(h.parse(write(form(comm + aChunk("MARK", mark) + aChunk("INST", inst)))), WaveFileHeader::ParseOk);
      // The first name takes 1 + 2 bytes and a pad byte brings it to an even size; the second
      // takes 1 + 1 and needs none. Without skipping the pad the reader would take the second
      // marker's id one byte too early.
      QCOMPARE(h.markers().size(), 2);
      QCOMPARE(h.markers().at(0).name, QStringLiteral("ab"));
      QCOMPARE(h.markers().at(1).name, QStringLiteral("c"));
      // Marker 2 stands at 200 and marker 1 at 100. The loop is passed on as the file states it,
      // with its start after its end.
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
    // An empty array would make the loop below run zero times and the test pass without testing
    // anything.
    QVERIFY(!bytes.isEmpty());
    const bool aiff = file.endsWith(QLatin1String(".aiff"));
    // The AIFF's sample chunk starts here; from it on every cut is inside a chunk.
    const int ssndStart = bytes.indexOf("SSND");
    // Goes from the empty file to the one that lacks only its last byte; the whole file is left
    // out, as it is a good one.
    for (int n = 0; n < bytes.size(); ++n) {
      const QString path = write(bytes.left(n));
      int result;
      if (aiff) {
        AifFileHeader h;
        result = h.parse(path);
        // Up to this point a cut may fall between chunks with "COMM" already read, so either
        // result is taken. Beyond it the sound chunk is incomplete and the file must be refused.
        if (n > ssndStart) {
          QVERIFY2(result == 1, qPrintable(QString::number(n)));
        }
      } else {
        // The RIFF size of the whole file reaches past the end of any cut, so here there is no
        // length at which a cut may be accepted.
        WavFileHeader h;
        result = h.parse(path);
        QVERIFY2(result == 1, qPrintable(QString::number(n)));
      }
      QVERIFY(result == 0 || result == 1);
      // The loop writes one file for each length, so each is removed at once to keep the directory
      // small.
      QFile::remove(path);
    }
  }

  // Random bytes behind a valid start never crash the readers.
  void randomHeaders() {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator rng(1234);
    for (int i = 0; i < 400; ++i) {
      QByteArray tail(int(rng.bounded(8, 200)), Qt::Uninitialized);
      for (char &c : tail)
        c = char(rng.bounded(256));
      const bool aiff = i % 2;
      // Give the random chunks plausible ids now and then.
      static const char *ids[] = {"fmt ", "data", "smpl", "COMM", "SSND", "MARK", "INST"};
      // Overwrites the first four random bytes with an id and leaves the random size behind it.
      // The ids of both formats are mixed, so a reader also meets those of the other one.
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
      // Either result is fine for random bytes. The test is that the reader comes back at all and
      // with one of its two codes.
      QVERIFY(result == 0 || result == 1);
      QFile::remove(path);
    }
  }

  // The 80-bit extended number read from its definition: sign, exponent
  // biased by 16383, 64-bit significand with its integer bit, rounded once
  // to the nearest double.  The bytes of the rates are those an encoder
  // following the format writes; the expected doubles are exact.
  void extendedRate_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("value");
    QTest::newRow("44100") << QByteArray::fromHex("400EAC44000000000000") << 44100.0;
    QTest::newRow("48000") << QByteArray::fromHex("400EBB80000000000000") << 48000.0;
    QTest::newRow("42819") << QByteArray::fromHex("400EA743000000000000") << 42819.0;
    QTest::newRow("zero") << QByteArray(10, 0) << 0.0;
    // Numbers with the exponent 0x7FFF come out as that exponent, 32767, with the sign of the
    // input and whatever the significand. A caller therefore cannot tell an infinity or NaN from a
    // true 32767 by the result.
    QTest::newRow("0x7FFF") << QByteArray::fromHex("7FFF0000000000000000") << 32767.0;
    QTest::newRow("-0x7FFF") << QByteArray::fromHex("FFFF0000000000000000") << -32767.0;
    QTest::newRow("-44100") << QByteArray::fromHex("C00EAC44000000000000") << -44100.0;
    // The exponent 0x403E is 63 above the bias, so the significand counts as a plain integer, here
    // 1. The row fails if the low 32 bits are dropped.
    QTest::newRow("low word") << QByteArray::fromHex("403E0000000000000001") << 1.0;
    // The rates sample files hold.
    QTest::newRow("8000") << QByteArray::fromHex("400BFA00000000000000") << 8000.0;
    QTest::newRow("11025") << QByteArray::fromHex("400CAC44000000000000") << 11025.0;
    QTest::newRow("22050") << QByteArray::fromHex("400DAC44000000000000") << 22050.0;
    QTest::newRow("32000") << QByteArray::fromHex("400DFA00000000000000") << 32000.0;
    QTest::newRow("88200") << QByteArray::fromHex("400FAC44000000000000") << 88200.0;
    QTest::newRow("96000") << QByteArray::fromHex("400FBB80000000000000") << 96000.0;
    QTest::newRow("192000") << QByteArray::fromHex("4010BB80000000000000") << 192000.0;
    QTest::newRow("44100.5") << QByteArray::fromHex("400EAC44800000000000") << 44100.5;
    // 22254 6/11 Hz, its significand cut after 64 bits; 53 of them kept.
    QTest::newRow("22254.5454...") << QByteArray::fromHex("400DADDD1745D1745D17")
                                   << 0x1.5bba2e8ba2e8cp+14;
    QTest::newRow("11127.2727...") << QByteArray::fromHex("400CADDD1745D1745D17")
                                   << 0x1.5bba2e8ba2e8cp+13;
    QTest::newRow("2^31, past int") << QByteArray::fromHex("401E8000000000000000") << 2147483648.0;
    QTest::newRow("2^32 - 1") << QByteArray::fromHex("401EFFFFFFFF00000000") << 4294967295.0;
    QTest::newRow("2^32, past the rate field") << QByteArray::fromHex("401F8000000000000000")
                                                << 4294967296.0;
    QTest::newRow("2^63, past qint64") << QByteArray::fromHex("403E8000000000000000") << 0x1p63;
    // Rounding the 64 significand bits to 53: below, above and at a tie.
    QTest::newRow("all ones rounds up") << QByteArray::fromHex("403EFFFFFFFFFFFFFFFF") << 0x1p64;
    // With this exponent the last bit a double keeps is worth 0x800, so 0x400 is exactly half of
    // it. The tie goes to the even neighbour, 2^63; 0x401 lies over the tie and goes up; 0xC00
    // lies between 0x800 and 0x1000 and goes to 0x1000, the even one.
    QTest::newRow("tie to even, down") << QByteArray::fromHex("403E8000000000000400") << 0x1p63;
    QTest::newRow("over the tie") << QByteArray::fromHex("403E8000000000000401")
                                  << 0x1.0000000000001p63;
    QTest::newRow("tie to even, up") << QByteArray::fromHex("403E8000000000000C00")
                                     << 0x1.0000000000002p63;
    // A significand without its integer bit is taken as stated.
    QTest::newRow("unnormal 22050") << QByteArray::fromHex("400E5622000000000000") << 22050.0;
    // Exponent 0: zero and the denormals, far below any double.
    QTest::newRow("-0") << QByteArray::fromHex("80000000000000000000") << -0.0;
    QTest::newRow("denormal") << QByteArray::fromHex("00004000000000000000") << 0.0;
    QTest::newRow("-denormal") << QByteArray::fromHex("80000000000000000001") << -0.0;
    QTest::newRow("pseudo-denormal") << QByteArray::fromHex("00008000000000000000") << 0.0;
    QTest::newRow("smallest normal") << QByteArray::fromHex("00018000000000000000") << 0.0;
    // The bottom of the double range.
    QTest::newRow("under half the smallest double") << QByteArray::fromHex("3BCC8000000000000000")
                                                    << 0.0;
    QTest::newRow("smallest double") << QByteArray::fromHex("3BCD8000000000000000")
                                     << std::numeric_limits<double>::denorm_min();
    // Half of the smallest double plus the lowest bit of the significand. Exactly half goes to the
    // even side, 0, so that one bit decides and must not be lost before rounding.
    QTest::newRow("over half the smallest double") << QByteArray::fromHex("3BCC8000000000000001")
                                                   << std::numeric_limits<double>::denorm_min();
    // The value is 2^-1044 x (1 + 2^-31 + 2^-63), and doubles here are 2^-1074 apart, so the
    // middle term is exactly half a step and the last lifts it over the tie. Rounding to 53 bits
    // first would drop the last term and then round the tie down, so the rounding must be done
    // once, at the final width.
    QTest::newRow("subnormal over a tie") << QByteArray::fromHex("3BEB8000000100000001")
                                          << 0x0.0000040000001p-1022;
    QTest::newRow("-subnormal over a tie") << QByteArray::fromHex("BBEB8000000100000001")
                                           << -0x0.0000040000001p-1022;
    QTest::newRow("smallest normal double") << QByteArray::fromHex("3C018000000000000000")
                                            << std::numeric_limits<double>::min();
    // The top of the double range and past it.
    QTest::newRow("largest double") << QByteArray::fromHex("43FEFFFFFFFFFFFFF800")
                                    << std::numeric_limits<double>::max();
    QTest::newRow("under the top tie") << QByteArray::fromHex("43FEFFFFFFFFFFFFFBFF")
                                       << std::numeric_limits<double>::max();
    // Halfway between the largest double and 2^1024. The largest double has an odd significand, so
    // the tie goes up and the result is infinity.
    QTest::newRow("top tie") << QByteArray::fromHex("43FEFFFFFFFFFFFFFC00")
                             << std::numeric_limits<double>::infinity();
    QTest::newRow("past double") << QByteArray::fromHex("43FF8000000000000000")
                                 << std::numeric_limits<double>::infinity();
    QTest::newRow("-past double") << QByteArray::fromHex("C3FF8000000000000000")
                                  << -std::numeric_limits<double>::infinity();
    QTest::newRow("largest extended") << QByteArray::fromHex("7FFEFFFFFFFFFFFFFFFF")
                                      << std::numeric_limits<double>::infinity();
    // Exponent 0x7FFF: infinity, NaN and the pseudo-infinity.
    QTest::newRow("infinity") << QByteArray::fromHex("7FFF8000000000000000") << 32767.0;
    QTest::newRow("-infinity") << QByteArray::fromHex("FFFF8000000000000000") << -32767.0;
    QTest::newRow("NaN") << QByteArray::fromHex("7FFFC000000000000001") << 32767.0;
    QTest::newRow("-NaN") << QByteArray::fromHex("FFFFC000000000000000") << -32767.0;
  }
  void extendedRate() {
    QFETCH(QByteArray, bytes);
    QFETCH(double, value);
    const double got = ieeeExtendedToDouble(reinterpret_cast<const unsigned char *>(bytes.constData()));
    // Bit for bit: the sign of a zero and an infinity count.
    QVERIFY2(bitsOf(got) == bitsOf(value), qPrintable(hexFloats(got, value)));
  }

  // Where long double is the 80-bit extended format itself, its own reading
  // of random numbers of every exponent is the reference.
  void extendedRateAgreesWithTheMachine() {
    // These two limits identify the 80-bit format. Where long double is something else, the ten
    // bytes copied below would not form the same number, so the test is skipped.
    if (std::numeric_limits<long double>::digits != 64 ||
        std::numeric_limits<long double>::max_exponent != 16384)
      QSKIP("long double is not the 80-bit extended format here");
    QRandomGenerator rng(80);
    for (int i = 0; i < 200000; ++i) {
      // Exponents near the ends of the double range half the time.
      static const int edges[] = {0x3BCB, 0x3BCC, 0x3BCD, 0x3BEB, 0x3C00, 0x3C01, 0x43FE, 0x43FF};
      // bounded(0x7FFF) stops at 0x7FFE. The exponent 0x7FFF has to stay out, because the function
      // returns 32767 for it where the machine has infinity or NaN.
      const int exponent = rng.bounded(2) ? edges[rng.bounded(8)] : int(rng.bounded(0x7FFF));
      quint64 significand = rng.generate64();
      // The machine refuses an unnormal: the integer bit is set exactly
      // when the exponent is not 0.
      significand = exponent ? (significand | (quint64(1) << 63)) : (significand & ~(quint64(1) << 63));
      // Clears between 0 and 63 low bits. Bit 63 is kept at any shift, so the integer bit set
      // above stays as it was.
      if (rng.bounded(4) == 0) // short significands, as rates have
        significand &= ~quint64(0) << rng.bounded(64);
      const bool negative = rng.bounded(2);
      unsigned char bytes[10];
      qToBigEndian(quint16((negative ? 0x8000 : 0) | exponent), bytes);
      qToBigEndian(significand, bytes + 2);
      long double machine = 0;
      unsigned char little[10];
      // The machine holds the number with its lowest byte first, the file format with its highest
      // first, so the ten bytes are turned round.
      for (int b = 0; b < 10; ++b)
        little[b] = bytes[9 - b];
      memcpy(&machine, little, 10);
      // The conversion rounds the 64-bit significand to a double in one step, which is the
      // rounding the function has to match.
      const double expected = double(machine);
      const double got = ieeeExtendedToDouble(bytes);
      // The message is built only on a mismatch, which spares the formatting for the 200000
      // numbers that agree.
      if (bitsOf(got) != bitsOf(expected))
        QFAIL(qPrintable(QString::asprintf("%04X %016llX: ", exponent, (unsigned long long)significand) +
                         hexFloats(got, expected)));
    }
  }

  // Every road of the AIFF rate: the reader keeps the rate cut toward zero,
  // and refuses what is no sample rate.
  void aiffSampleRates_data() {
    QTest::addColumn<QByteArray>("rate");
    QTest::addColumn<int>("result");
    QTest::addColumn<uint>("sampleRate");
    const auto row = [](const char *name, const char *hex, int result, uint sampleRate) {
      QTest::newRow(name) << QByteArray::fromHex(hex) << result << sampleRate;
    };
    row("8000", "400BFA00000000000000", 0, 8000);
    row("11025", "400CAC44000000000000", 0, 11025);
    row("22050", "400DAC44000000000000", 0, 22050);
    row("32000", "400DFA00000000000000", 0, 32000);
    row("44100", "400EAC44000000000000", 0, 44100);
    row("48000", "400EBB80000000000000", 0, 48000);
    row("88200", "400FAC44000000000000", 0, 88200);
    row("96000", "400FBB80000000000000", 0, 96000);
    row("192000", "4010BB80000000000000", 0, 192000);
    // The fraction is dropped, not rounded: 44100.5 becomes 44100, and 22254.5454... in the next
    // row becomes 22254.
    row("44100.5, cut", "400EAC44800000000000", 0, 44100);
    row("22254.5454..., cut", "400DADDD1745D1745D17", 0, 22254);
    row("1", "3FFF8000000000000000", 0, 1);
    row("2^32 - 1", "401EFFFFFFFF00000000", 0, 4294967295u);
    // One past the largest rate that the 32-bit field holds; cut to 32 bits it would become 0. In
    // the refused rows the rate is expected to stay 0, so no half-checked value is left in the
    // header.
    row("2^32", "401F8000000000000000", 1, 0);
    row("2^63", "403E8000000000000000", 1, 0);
    row("past double", "43FF8000000000000000", 1, 0);
    row("largest extended", "7FFEFFFFFFFFFFFFFFFF", 1, 0);
    // Cut toward zero this would be 0, which is no sample rate. The smallest rate accepted is 1.
    row("0.5", "3FFE8000000000000000", 1, 0);
    row("denormal", "00004000000000000000", 1, 0);
    row("-0", "80000000000000000000", 1, 0);
    row("-8000", "C00BFA00000000000000", 1, 0);
    // The conversion gives 32767 for this number, which would pass as a rate. The reader has to
    // recognise the exponent 0x7FFF itself and not rely on the converted value.
    row("infinity", "7FFF8000000000000000", 1, 0);
    row("-infinity", "FFFF8000000000000000", 1, 0);
    row("NaN", "7FFFC000000000000001", 1, 0);
    row("pseudo-infinity", "7FFF0000000000000000", 1, 0);
  }
  void aiffSampleRates() {
    QFETCH(QByteArray, rate);
    QFETCH(int, result);
    QFETCH(uint, sampleRate);
    AifFileHeader h;
    QCOMPARE(int(h.parse(write(form(aChunk("COMM", commBody(2, 4, 16, rate)) + ssnd(16))))), result);
    QCOMPARE(uint(h.sampleRate()), sampleRate);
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
    // The bytes in one second of 16-bit stereo at 44100 Hz, 176400. Multiplied by 6000 it is
    // 1058400000, which still fits 32 bits.
    const uint s44 = 44100u * 4u;
    QTest::newRow("44.1k stereo") << 16 << 2 << 4 << 44100u << s44 << true << true << 2;
    // 42819 Hz is the second rate the card takes, with code 1; 44100 has code 2 and the other
    // rates in the table give -1. The code depends on the rate alone, so the mono and 8-bit rows
    // still give 2.
    QTest::newRow("42819 stereo") << 16 << 2 << 4 << 42819u << 42819u * 4u << true << true << 1;
    QTest::newRow("48k stereo") << 16 << 2 << 4 << 48000u << 48000u * 4u << true << false << -1;
    QTest::newRow("mono") << 16 << 1 << 2 << 44100u << 100u << true << false << 2;
    QTest::newRow("8 bit") << 8 << 2 << 2 << 44100u << 100u << true << false << 2;
    // The length must be under 6000 seconds; one byte less, two rows below, is accepted. The
    // format fits the card here, so this row also shows that a card file needs an acceptable
    // length.
    QTest::newRow("6000 s") << 16 << 2 << 4 << 44100u << s44 * 6000u << false << false << 2;
    QTest::newRow("5999 s") << 16 << 2 << 4 << 44100u << s44 * 5999u << true << true << 2;
    QTest::newRow("just under 6000 s") << 16 << 2 << 4 << 44100u << s44 * 6000u - 1 << true << true << 2;
    // With a zero block align or rate there are no bytes per second to measure the length by, so
    // the answer has to be no instead of a division by zero.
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
    // The RIFF size is the 1000 data bytes plus the 44 of the header less the first 8, which makes
    // 1036. The byte rate is 44100 x 4 = 176400.
    QCOMPARE(h, QByteArray("RIFF") + le32(1036) + "WAVEfmt " + le32(16) + le16(1) + le16(2) + le32(44100) +
                    le32(176400) + le16(4) + le16(16) + "data" + le32(1000));
    QCOMPARE(wavFileHeaderWithLoops(1000, 44100, 16, 2, {}), h);
    // This function takes the size of the whole file, not of the data: 100 - 8 = 92.
    QCOMPARE(wavRiffHeader(100), QByteArray("RIFF") + le32(92) + "WAVE");
    // 24-bit mono: three bytes per sample.
    const QByteArray h24 = wavFileHeaderBytes(30, 48000, 24, 1);
    QCOMPARE(qFromLittleEndian<quint32>(h24.constData() + 28), 144000u);
    QCOMPARE(qFromLittleEndian<quint16>(h24.constData() + 32), quint16(3));
  }

  void headerWithLoops() {
    QList<WaveLoop> loops;
    // Twelve loops bring the index to two digits, which the four-byte loop ids checked below
    // cannot hold.
    for (int i = 0; i < 12; ++i)
      loops.append({i * 10, i * 10 + 5});
    const QByteArray h = wavFileHeaderWithLoops(64, 44100, 16, 1, loops);
    // 88 is the plain 44-byte header plus 8 bytes of "smpl" head and 36 of fixed fields. With 24
    // bytes per loop the header has 376 bytes.
    QCOMPARE(h.size(), 88 + 24 * 12);
    QCOMPARE(qFromLittleEndian<quint32>(h.constData() + 4), 64u + 80u + 24u * 12u);
    QCOMPARE(h.mid(36, 4), QByteArray("smpl"));
    QCOMPARE(qFromLittleEndian<quint32>(h.constData() + 40), 36u + 24u * 12u);
    // The "smpl" body starts at 44, and the loop count stands 28 bytes into it.
    QCOMPARE(qFromLittleEndian<quint32>(h.constData() + 72), 12u);
    QStringList ids;
    for (int i = 0; i < 12; ++i)
      ids << QString::fromLatin1(h.mid(80 + 24 * i, 4));
    // "Lp 10" and "Lp 11" are cut to four bytes and both become "Lp 1", so the ids are not unique
    // beyond ten loops.
    QCOMPARE(ids, (QStringList{"Lp 0", "Lp 1", "Lp 2", "Lp 3", "Lp 4", "Lp 5", "Lp 6", "Lp 7", "Lp 8", "Lp 9",
                               "Lp 1", "Lp 1"}));
    // Loop records start at 80, and the start position is 8 bytes into a record. The fourth loop
    // begins at 3 x 10 = 30.
    QCOMPARE(qFromLittleEndian<quint32>(h.constData() + 88 + 24 * 3), 30u);
    QCOMPARE(h.mid(80 + 24 * 12, 4), QByteArray("data"));
    // Written with data, the file reads back with the same loops.
    WavFileHeader back;
    // The header promises 64 data bytes. They have to follow it, as the reader refuses a data
    // chunk that runs past the end of the file.
    QCOMPARE(back.parse(write(h + QByteArray(64, 0))), WaveFileHeader::ParseOk);
    QCOMPARE(back.loops(), loops);
    QCOMPARE(int(back.dataOffset()), h.size());
  }
};

// The moc output has to be included after the class, because a class with Q_OBJECT is defined in
// this source file and not in a header.
VQ_TEST_MAIN_CORE(TestWaveHeader)
#include "tst_waveheader.moc"

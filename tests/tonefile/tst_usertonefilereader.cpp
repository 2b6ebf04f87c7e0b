/*
 * Writes one tone file of each kind with the real writers, remembers what went into it, and checks
 * that the reader gives the same blocks, source lines and extra image back. initTestCase fills the
 * map of written files first; later tests take a copy of the bytes, change a field or the length,
 * save it under a new name and compare the result code. The codes met here are 0 for a load, 1 for
 * a path that cannot be read as a file, 3 for bad contents and 6 for a wrong lead byte. Other
 * files are built by hand from a bare header.
 */
#include "tests/support/testmain.h"

#include "tests/tonefile/tonefiletestutil.h"

#include "lb/source/midi/sysex/crc32.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/tonefile/usertonefilereader.h"
#include "ted/data/tonefile/userwavetonewriters.h"
#include "ted/data/tonefile/wavecipher.h"
#include "ted/data/tonefile/wavefileinfo.h"
#include "ted/data/tonefile/waveplacementlayout.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace tftest;
using namespace kiv::ted::data;
using kiv::lorb::file::BlockList;
using kiv::lorb::file::createQpnFile;
using kiv::lorb::file::QpnFile;

namespace {

// A written tone file with what went into it.
struct Written {
  QString path;
  int psCategory = 0; // the category a caller asks the reader for
  BlockList sets;     // category and image of every set, in file order
  // Plain samples of each wave, without the 16-byte identifier that stands before them in the
  // file.
  QList<QByteArray> waves;
  QStringList lines;
  QByteArray extra;
};

// Overwrites four bytes in little-endian order; at + 4 must not pass the end of the array, which
// is not grown.
void putU32(QByteArray &b, int at, quint32 v) {
  qToLittleEndian(v, reinterpret_cast<uchar *>(b.data()) + at);
}

// Re-seals a changed body with a fresh checksum, so tests reach the later checks.
void reseal(QByteArray &f) {
  // The checksum range comes from the size fields, so those must be changed before this runs.
  const Layout l = layoutOf(f);
  putU32(f, 12, kiv::lorb::sysex::crc32(f.mid(int(l.bodyOffset), int(l.bodySize))));
}

// Builds the 24 bytes in front of the directory: lead8 at 0, kind at 8, checksum at 12, version 2
// at 16 and the entry count at 20. lead8 has to be exactly eight bytes, or the later fields shift.
QByteArray headerOnly(const QByteArray &lead8, quint32 kind, quint32 crc, quint32 n) {
  QByteArray f = lead8;
  QByteArray rest(16, '\0');
  putU32(rest, 0, kind);
  putU32(rest, 4, crc);
  putU32(rest, 8, 2);
  putU32(rest, 12, n);
  return f + rest;
}

} // namespace

// Writer -> reader round trips for every kind, and hostile files.
class TestUserToneFileReader : public QObject {
  Q_OBJECT
  QTemporaryDir tmp;
  QMap<QString, Written> files;

  // Sets with some non-default values, so the images differ.
  SetPtr filledSet(int category, int seed) {
    SetPtr s = makeSet(category);
    const QStringList keys = parameterKeys(category);
    // The seed fixes the sequence, so a set gets the same values in every run.
    QRandomGenerator rng{quint32(seed)};
    for (int i = 0; i < keys.size() && i < 40; ++i) {
      const QString &key = keys[i];
      int id = 0;
      kiv::lorb::sysex::BlockNumber blocks;
      uint index = 0;
      s->parseKey(key, &id, &blocks, &index);
      // Keys with NUMBER include the references the writer renumbers, so these and the names keep
      // their defaults. Skipped keys still count toward the 40 looked at.
      if (key.contains(QLatin1String("NAME")) || key.contains(QLatin1String("NUMBER")))
        continue;
      s->setIntValue(int(rng.bounded(2)), id, blocks, index, false);
    }
    return s;
  }

  // Builds the sets and WAV files, runs g and returns the expected contents. WAVEPARAM sets are
  // added last, one per wave, so the waves decide their number and not the category list. For
  // stereo the SPLIT category gets a second set, and waveCount is not used.
  Written write(UserWaveToneGenerator &g, int psCategory, const std::vector<int> &categories,
                int waveCount, const QString &name, bool stereo) {
    Written w;
    w.psCategory = psCategory;
    UserWaveToneGenerator::SetMap sets;
    int seed = 1;
    for (int c : categories)
      if (c != PS::WAVEPARAM)
        sets[c].push_back(filledSet(c, seed++));
    std::vector<WaveSource> sources;
    if (stereo) {
      const QByteArray left = pcm(1200, 40), right = pcm(1200, 41);
      makeWav(tmp.filePath(name + "_st.wav"), interleave(left, right), 2);
      WaveSource s;
      s.setPath(tmp.filePath(name + "_st.wav"), 0);
      // One stereo source becomes a left and a right source, each written as a wave of its own.
      sources = StereoMelodyWaveLayout().arrange({s});
      w.waves << left << right;
      w.lines << name + "_st/L" << name + "_st/R";
      sets[PS::SPLIT].push_back(filledSet(PS::SPLIT, seed++));
    } else {
      for (int i = 0; i < waveCount; ++i) {
        const QByteArray p = pcm(500 + 2 * i, 50 + i);
        // Wave 2 of Mono is Mono_2_002.wav, and its source line is Mono_2/M: the closing _002 does
        // not belong to the display name.
        const QString file = tmp.filePath(QStringLiteral("%1_%2_00%3.wav").arg(name).arg(i).arg(i));
        makeWav(file, p);
        WaveSource s;
        s.setPath(file, 0);
        s.waveIndex = quint8(i);
        sources.push_back(s);
        w.waves << p;
        w.lines << QStringLiteral("%1_%2/M").arg(name).arg(i);
      }
    }
    for (int i = 0; i < w.waves.size(); ++i)
      sets[PS::WAVEPARAM].push_back(filledSet(PS::WAVEPARAM, seed++));
    g.setParameterSets(sets);
    g.setWaveSources(sources);
    SetPtr extra;
    if (psCategory == PS::DRUM) {
      extra = filledSet(PS::DRUM, 99);
      g.setExtraParameterSet(extra);
    }
    g.generate(tmp.filePath(name));
    w.path = g.outputPath();
    // Images taken after the write: the writer may have renumbered references.
    for (int c : categories)
      for (const SetPtr &s : sets[c])
        w.sets << qMakePair(c, toBulkImage(s.data()));
    if (extra)
      w.extra = toBulkImage(extra.data());
    return w;
  }

  std::shared_ptr<QpnFile> load(const Written &w, int *result) {
    auto r = createQpnFile(w.psCategory);
    *result = r->load(w.path);
    return r;
  }

private slots:
  void initTestCase() {
    QVERIFY(tmp.isValid());
    // Set before the first write and then left alone, so files are written and read under the same
    // key.
    WaveCipherKey::setCurrent(WaveCipherKey::builtIn());
    UserWaveQtnGenerator mono;
    UserWaveStereoQtnGenerator stereo;
    UserWaveQdrGenerator drum;
    UserWaveQltGenerator layer;
    // The category lists ascend, as the sets do in the file; write relies on this when it records
    // the images in file order.
    files["mono melody"] = write(mono, PS::MELODY, {3, 5, 12, 14}, 3, "Mono", false);
    files["stereo melody"] = write(stereo, PS::MELODY, {3, 5, 12, 14}, 0, "Stereo", true);
    files["drum"] = write(drum, PS::DRUM, {3, 6, 13, 14}, 2, "Drum", false);
    files["Tessel Layer"] = write(layer, PS::LAYERTONE, {3, 9, 12, 14}, 2, "Layer", false);
  }

  void roundTrip_data() {
    QTest::addColumn<QString>("kind");
    for (const QString &k : files.keys())
      QTest::newRow(qPrintable(k)) << k;
  }
  void roundTrip() {
    QFETCH(QString, kind);
    const Written &w = files[kind];
    int result = -1;
    auto r = load(w, &result);
    QCOMPARE(result, 0);
    // The reader gives the waves after the sets as category 15, deciphered and without their
    // identifier: a 516-byte entry comes back as 500 bytes.
    BlockList expected = w.sets;
    for (const QByteArray &p : w.waves)
      expected << qMakePair(15, p);
    QCOMPARE(r->blocks().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
      QCOMPARE(r->blocks()[i].first, expected[i].first);
      QCOMPARE(r->blocks()[i].second, expected[i].second);
    }
    QCOMPARE(r->sourceLines(), w.lines);
    if (w.psCategory == PS::DRUM) {
      QCOMPARE(r->extraBlocks().size(), 1);
      QCOMPARE(r->extraBlocks()[0].first, 6);
      QCOMPARE(r->extraBlocks()[0].second, w.extra);
    } else {
      QVERIFY(r->extraBlocks().isEmpty());
    }
    QVERIFY(r->versionMatchesModel());
    // The sets read back fill a container with the values written.
    SetPtr back = makeSet(r->blocks()[0].first);
    replaceFromImage(back.data(), r->blocks()[0].second);
    QCOMPARE(toBulkImage(back.data()), w.sets[0].second);
  }

  // Every byte of the body is covered by the checksum; the extra image and
  // the trailer are not.
  void checksum_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("result");
    QTest::newRow("first image byte") << "mono melody" << "body+0" << 3;
    QTest::newRow("wave identifier") << "mono melody" << "wave+3" << 3;
    // Offset 100 is past the 16-byte identifier, so this hits the enciphered sample byte 84.
    QTest::newRow("wave sample") << "Tessel Layer" << "wave+100" << 3;
    QTest::newRow("last body byte") << "drum" << "bodyend-1" << 3;
    QTest::newRow("extra drum image") << "drum" << "bodyend+5" << 0;
    QTest::newRow("trailer") << "stereo melody" << "end-2" << 0;
  }
  void checksum() {
    QFETCH(QString, kind);
    QFETCH(QString, where);
    QFETCH(int, result);
    QByteArray f = readAll(files[kind].path);
    const Layout l = layoutOf(f);
    qint64 at = 0;
    if (where.startsWith("body+"))
      at = l.bodyOffset + where.mid(5).toInt();
    else if (where.startsWith("wave+"))
      at = l.blockOffsets[l.entries.size() - 1] + where.mid(5).toInt();
    else if (where.startsWith("bodyend"))
      at = l.bodyOffset + l.bodySize + where.mid(7).toInt();
    else
      at = f.size() + where.mid(3).toInt();
    f[int(at)] = char(f[int(at)] ^ 0x01);
    const QString path = tmp.filePath("flipped.bin");
    QVERIFY(writeAll(path, f));
    auto r = createQpnFile(files[kind].psCategory);
    QCOMPARE(r->load(path), result);
  }

  void leadAndMagic_data() {
    QTest::addColumn<QByteArray>("lead8");
    QTest::addColumn<int>("psCategory");
    QTest::addColumn<int>("result");
    QTest::newRow("K9A tag") << QByteArray("\x01QTNFK9A") << 5 << 0;
    // A wrong lead byte gives 6 only when magic and tag match: further down, lead byte 2 with the
    // magic QTNX gives 3.
    QTest::newRow("lead byte 2") << QByteArray("\x02QTNFK7A") << 5 << 6;
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end.
    QTest::newRow("lead byte 0") << QByteArray("\x00QLTFK9A", 8) << 9 << 6;
    QTest::newRow("other tag") << QByteArray("\x01QTNFK8A") << 5 << 3;
    QTest::newRow("drum offered to melody") << QByteArray("\x01QDRFK7A") << 5 << 3;
    QTest::newRow("wrong magic, lead 2") << QByteArray("\x02QTNXK7A") << 5 << 3;
    QTest::newRow("data file") << QByteArray("\x00QTNF\x00\x00\x00", 8) << 5 << 3;
  }
  void leadAndMagic() {
    QFETCH(QByteArray, lead8);
    QFETCH(int, psCategory);
    QFETCH(int, result);
    QByteArray f = readAll(files[psCategory == 9 ? "Tessel Layer" : "mono melody"].path);
    f.replace(0, 8, lead8);
    const QString path = tmp.filePath("magic.bin");
    QVERIFY(writeAll(path, f));
    QCOMPARE(createQpnFile(psCategory)->load(path), result);
  }

  void emptyTable() {
    // With no entries the trailer starts right at byte 24.
    QByteArray f = headerOnly("\x01QTNFK7A", 1, 0, 0) + "A/M\nB/L\n";
    const QString path = tmp.filePath("empty.qtn");
    QVERIFY(writeAll(path, f));
    auto r = createQpnFile(5);
    QCOMPARE(r->load(path), 0);
    QVERIFY(r->blocks().isEmpty());
    QCOMPARE(r->sourceLines(), (QStringList{"A/M", "B/L"}));
  }

  void versionField() {
    QByteArray f = readAll(files["mono melody"].path);
    // Another version does not stop the load; the caller learns of it from versionMatchesModel.
    // The field is outside the checksum, so no reseal is needed.
    putU32(f, 16, 7);
    const QString path = tmp.filePath("v7.qtn");
    QVERIFY(writeAll(path, f));
    auto r = createQpnFile(5);
    QCOMPARE(r->load(path), 0);
    QCOMPARE(r->versionValue().toUInt(), 7u);
    QVERIFY(!r->versionMatchesModel());
  }

  void waveEntrySizes_data() {
    QTest::addColumn<quint32>("size");
    QTest::addColumn<int>("result");
    // A wave entry must hold at least its 16-byte identifier; exactly 16 leaves a wave without
    // samples.
    QTest::newRow("16 bytes: empty wave") << 16u << 0;
    QTest::newRow("15 bytes") << 15u << 3;
    QTest::newRow("0 bytes") << 0u << 3;
  }
  void waveEntrySizes() {
    QFETCH(quint32, size);
    QFETCH(int, result);
    QByteArray f = headerOnly("\x01QTNFK7A", 1, 0, 1);
    QByteArray e(8, '\0');
    putU32(e, 0, 15);
    putU32(e, 4, size);
    f += e + QByteArray(int(size), '\x33');
    // Gives the body a matching checksum, so the short entries are refused for their size alone.
    reseal(f);
    const QString path = tmp.filePath("wave.qtn");
    QVERIFY(writeAll(path, f));
    auto r = createQpnFile(5);
    QCOMPARE(r->load(path), result);
    if (result == 0) {
      QCOMPARE(r->blocks().size(), 1);
      QVERIFY(r->blocks()[0].second.isEmpty());
    }
  }

  void drumEndsInsideExtraImage() {
    QByteArray f = readAll(files["drum"].path);
    const Layout l = layoutOf(f);
    // The body is whole, so the load succeeds with the 100 bytes present of the 21272-byte image,
    // and nothing is left for a trailer.
    f.truncate(int(l.bodyOffset + l.bodySize + 100));
    const QString path = tmp.filePath("shortdrum.qdr");
    QVERIFY(writeAll(path, f));
    auto r = createQpnFile(6);
    QCOMPARE(r->load(path), 0);
    QCOMPARE(r->extraBlocks()[0].second.size(), 100);
    QVERIFY(r->sourceLines().isEmpty());
  }

  // Truncated or hostile files give a result code; nothing is read or
  // allocated past the image.
  void hostile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("change");
    // 0..: truncate to that many bytes; -1 huge count; -2 huge size; -3 set
    // size not the struct size; -4 sizes that overflow 32 bits; -5 unknown category
    for (const QString k : {"mono melody", "drum"}) {
      // Cuts up to 23 end in the header, 24 leaves no directory, 30 and 63 end inside the
      // directory and 500 ends in the body. The mono melody has nine entries and its body at 96;
      // the drum file has seven and its body at 80.
      for (int cut : {0, 1, 7, 8, 15, 23, 24, 30, 63, 500})
        QTest::newRow(qPrintable(QStringLiteral("%1 cut %2").arg(k).arg(cut))) << k << cut;
      QTest::newRow(qPrintable(k + " huge count")) << k << -1;
      QTest::newRow(qPrintable(k + " huge size")) << k << -2;
      QTest::newRow(qPrintable(k + " set size")) << k << -3;
      QTest::newRow(qPrintable(k + " overflow")) << k << -4;
      QTest::newRow(qPrintable(k + " unknown category")) << k << -5;
    }
    QTest::newRow("cut inside the last wave") << "Tessel Layer" << -6;
  }
  void hostile() {
    QFETCH(QString, kind);
    QFETCH(int, change);
    QByteArray f = readAll(files[kind].path);
    const Layout l = layoutOf(f);
    switch (change) {
    case -1: putU32(f, 20, 0xFFFFFFFFu); break;
    case -2: putU32(f, 28 + 8 * (l.count - 1), 0xFFFFFFF0u); break;
    // A TONE image is 416 bytes. With 417 the body takes in one byte of what follows it, still
    // inside the file, and the new checksum matches, so it is the set size that gets refused.
    case -3: putU32(f, 28, 417); reseal(f); break;
    case -4:
      // Twice 0x80000000 is 2^32, which a 32-bit sum would wrap to 0, so the body would seem to
      // fit the file.
      putU32(f, 28 + 8 * (l.count - 1), 0x80000000u);
      putU32(f, 28 + 8 * (l.count - 2), 0x80000000u);
      break;
    case -5: putU32(f, 24, 77); break;
    case -6: f.truncate(int(l.bodyOffset + l.bodySize - 1)); break;
    default: f.truncate(change); break;
    }
    const QString path = tmp.filePath("hostile.bin");
    QVERIFY(writeAll(path, f));
    QCOMPARE(createQpnFile(files[kind].psCategory)->load(path), 3);
  }

  void missingFile() {
    QCOMPARE(createQpnFile(5)->load(tmp.filePath("not-there.qtn")), 1);
    QCOMPARE(createQpnFile(5)->load(tmp.path()), 1); // a folder
  }

  // A tone with many full-length waves is far larger than any other data
  // file, and is still read; only a file beyond every valid tone is refused.
  void largeFiles() {
    // 86 is the smallest count that passes the mark: 85 blocks are 66,848,080 bytes, and 64 MiB is
    // 67,108,864.
    const int waves = 86; // 86 x 786,448 bytes: more than 64 MiB
    const quint32 block = 16 + WaveFileInfo::MaxBytesPerChannel;
    QByteArray first = pcm(int(WaveFileInfo::MaxBytesPerChannel), 77);
    QByteArray f = headerOnly("\x01QTNFK7A", 1, 0, quint32(waves));
    for (int w = 0; w < waves; ++w) {
      QByteArray e(8, '\0');
      putU32(e, 0, 15);
      putU32(e, 4, block);
      f += e;
    }
    // crypt works in place, so a copy is enciphered and the plain samples stay for the comparison.
    // The other waves are filler and are checked by length only.
    QByteArray enciphered = first;
    Encrypter().crypt(enciphered);
    f += QByteArray(16, '\x11') + enciphered;
    f.reserve(f.size() + (waves - 1) * int(block) + 8);
    for (int w = 1; w < waves; ++w)
      f += QByteArray(int(block), char(w));
    f += "Big/M\n";
    reseal(f);
    QVERIFY(f.size() > 64 * 1024 * 1024);
    const QString path = tmp.filePath("large.qtn");
    QVERIFY(writeAll(path, f));
    // Releases the test's own image before the reader allocates its copy.
    f.clear();
    f.squeeze();
    {
      auto r = createQpnFile(5);
      QCOMPARE(r->load(path), 0);
      const BlockList blocks = r->blocks();
      QCOMPARE(blocks.size(), waves);
      QCOMPARE(blocks.first().second, first);
      for (const auto &b : blocks)
        QCOMPARE(b.second.size(), int(WaveFileInfo::MaxBytesPerChannel));
      QCOMPARE(r->sourceLines(), QStringList{"Big/M"});
    }
    QVERIFY(QFile::remove(path));

    // Beyond the limit: refused before anything is read (a sparse file).
    const QString huge = tmp.filePath("huge.qtn");
    {
      QFile h(huge);
      QVERIFY(h.open(QIODevice::WriteOnly));
      QVERIFY(h.write(headerOnly("\x01QTNFK7A", 1, 0, 0)) == 24);
      // Sets the length one byte over the limit without writing the contents.
      QVERIFY(h.resize(QpnFile::kMaxToneFileSize + 1));
    }
    QCOMPARE(createQpnFile(5)->load(huge), 3);
    QVERIFY(QFile::remove(huge));
  }

  void factory() {
    QCOMPARE(createQpnFile(5)->typeLetters(), QStringLiteral("QTN"));
    QCOMPARE(createQpnFile(6)->typeName(), QStringLiteral("Drum Tone File"));
    QCOMPARE(createQpnFile(9)->mainCategory(), 9);
    // Category 3, TONE, has no tone file kind of its own, so the factory gives null.
    QVERIFY(!createQpnFile(3));
    auto r = createQpnFile(6);
    QCOMPARE(r->kind(), 1);
    QCOMPARE(r->versionValue().toUInt(), 2u);
    QByteArray out("x");
    // With nothing loaded there is nothing to build, and the failed build also empties the output
    // array.
    QVERIFY(r->build(out) != 0);
    QVERIFY(out.isEmpty());
    // setBlocks keeps the class's categories in order and drops the rest.
    r->setBlocks({{15, "w"}, {6, "d"}, {3, "t"}, {6, "d2"}});
    // The first block of category 6 stays and d2 is dropped, as is the wave w.
    QCOMPARE(r->blocks(), (BlockList{{3, "t"}, {6, "d"}}));
  }
};

VQ_TEST_MAIN_CORE(TestUserToneFileReader)
#include "tst_usertonefilereader.moc"

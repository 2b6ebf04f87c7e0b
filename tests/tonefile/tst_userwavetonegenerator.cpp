/*
 * Writes tone files with each writer from sets and samples mostly made on the spot, and checks the
 * bytes, the renumbering of references and what remains after a failure. A test gives a generator
 * its parameter sets and wave sources, runs it through generateCode and examines the file without
 * the reader. Sets are shared pointers, so a test sees in its own map the numbers the writer
 * changed. A write is expected to leave the generator without sets and sources, whether it
 * succeeds or fails, so both are given again before the next one. The temporary folder is shared,
 * except in the permission test.
 */
#include "tests/support/malformedsamples.h"
#include "tests/support/processumask.h"
#include "tests/support/testmain.h"

#include "tests/tonefile/tonefiletestutil.h"

#include "lb/source/midi/ps/psnames.h"
#include "lb/source/midi/sysex/crc32.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/tonefile/userwavetonewriters.h"
#include "ted/data/tonefile/wavecipher.h"
#include "ted/data/tonefile/wavefileinfo.h"
#include "ted/data/tonefile/waveplacementlayout.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

using namespace tftest;
using namespace kiv::ted::data;

namespace {

using Err = UserWaveToneGenerator::generate_error;

int itemId(int category, const char *name) {
  return PS::parameterId(category, QLatin1String(name));
}

// Runs generate and answers the error code, or -1 on success.
int generateCode(UserWaveToneGenerator &g, const QString &path) {
  // Only generate_error is turned into a code; another exception passes through to the calling
  // test.
  try {
    g.generate(path);
  } catch (const Err &e) {
    return e.code();
  }
  return -1;
}

// Fills the fields directly instead of through setPath, so the name in the trailer is exactly the
// one given. Selector 0 shows up there as L, 1 as R and 2 as M.
WaveSource src(int waveIndex, const QString &path, const QString &name, int selector = 2) {
  WaveSource s;
  s.waveIndex = quint8(waveIndex);
  s.filePath = path;
  s.displayName = name;
  s.channelSelector = selector;
  return s;
}

// A melody writer whose source file disappears after the writer found it
// usable and before its samples are read.
class VanishingSourceQtnGenerator : public UserWaveQtnGenerator {
public:
  explicit VanishingSourceQtnGenerator(const QString &vanishing) : m_vanishing(vanishing) {}

protected:
  std::unique_ptr<PcmReader> openSourcePcm(const WaveFileInfo &info,
                                           const WaveSource &source) const override {
    // Deletes only the chosen source, at the moment it is opened. The base class then tries to
    // open a file that is gone, so the failure comes from the real reading code.
    if (source.path() == m_vanishing)
      QFile::remove(source.path());
    return UserWaveQtnGenerator::openSourcePcm(info, source);
  }

private:
  QString m_vanishing;
};

// crypt is its own inverse, so the call that enciphers samples also restores them. It works in
// place; the by-value parameter keeps the caller's bytes as they are.
QByteArray decipher(QByteArray b) {
  Encrypter().crypt(b);
  return b;
}

} // namespace

// Byte-level checks of written tone files for every timbre kind, and the
// writer's failure handling.
class TestUserWaveToneGenerator : public QObject {
  Q_OBJECT
  QTemporaryDir tmp;

  // The writer of a kind (0 melody, 1 drum, 2 Tessel Layer, 3 stereo
  // melody) holding one set of each of its categories and `waves` WAVEPARAM
  // sets (the drum writer also its extra set).
  std::unique_ptr<UserWaveToneGenerator> generatorOf(int kind, int waves) {
    std::unique_ptr<UserWaveToneGenerator> g;
    std::vector<int> categories;
    if (kind == 0) {
      g.reset(new UserWaveQtnGenerator);
      categories = {3, 5, 12, 14};
    } else if (kind == 1) {
      // The extra set is given through the drum type, before g takes ownership behind the base
      // class pointer.
      auto *drum = new UserWaveQdrGenerator;
      drum->setExtraParameterSet(makeSet(PS::DRUM));
      g.reset(drum);
      categories = {3, 6, 13, 14};
    } else if (kind == 2) {
      g.reset(new UserWaveQltGenerator);
      categories = {3, 9, 12, 14};
    } else {
      g.reset(new UserWaveStereoQtnGenerator);
      categories = {3, 5, 12, 14};
    }
    g->setParameterSets(setsOf(categories, waves));
    return g;
  }

  // One set of each category of the kind, `waves` WAVEPARAM sets.
  UserWaveToneGenerator::SetMap setsOf(const std::vector<int> &categories, int waves) {
    UserWaveToneGenerator::SetMap m;
    for (int c : categories)
      if (c != PS::WAVEPARAM)
        m[c].push_back(makeSet(c));
    // Data numbers count up from 900 and original keys from 60, so the WAVEPARAM sets can be told
    // apart and a wave paired with the wrong set gets a different key for its identifier.
    for (int w = 0; w < waves; ++w) {
      SetPtr s = makeSet(PS::WAVEPARAM, 900 + w);
      s->setIntValue(60 + w, itemId(PS::WAVEPARAM, "WAVEPARAM_ORIGINAL_KEY"), {}, 0, false);
      m[PS::WAVEPARAM].push_back(s);
    }
    return m;
  }

  // The checks every kind shares: header, directory, body offsets, checksum,
  // wave identifiers and the deciphered PCM.
  void checkFile(const QByteArray &file, const QByteArray &magic,
                 const QList<QPair<quint32, quint32>> &entries, const QList<QByteArray> &waves,
                 const QList<SetPtr> &waveParams, quint32 bodyCrc) {
    // Eight bytes in all: the lead byte 1, four letters of magic and the three-letter tag.
    QCOMPARE(file.left(8), QByteArray("\x01") + magic + "K7A");
    QCOMPARE(u32(file, 8), 1u);
    QCOMPARE(u32(file, 16), 2u);
    QCOMPARE(u32(file, 20), quint32(entries.size()));
    const Layout l = layoutOf(file);
    QCOMPARE(l.entries, entries);
    // The stored checksum is held against one computed here over the body, and then against the
    // one the writer reports.
    QCOMPARE(u32(file, 12), kiv::lorb::sysex::crc32(file.mid(int(l.bodyOffset), int(l.bodySize))));
    QCOMPARE(u32(file, 12), bodyCrc);
    // Counts wave entries only, so that the n-th entry of category 15 is paired with the n-th
    // given wave and WAVEPARAM set.
    int w = 0;
    for (int i = 0; i < l.entries.size(); ++i) {
      if (l.entries[i].first != 15)
        continue;
      const QByteArray block = file.mid(int(l.blockOffsets[i]), int(l.entries[i].second));
      QCOMPARE(decipher(block.mid(16)), waves[w]);
      int key = 0, cent = 0;
      WaveFileInfo::waveIdValues(*waveParams[w], &key, &cent);
      // The identifier is made from the plain samples, the wave's index and the key and cent of
      // its WAVEPARAM set. It is stored unenciphered, so the first 16 bytes of the block compare
      // directly.
      QCOMPARE(block.left(16), WaveFileInfo::waveIdOf(waves[w], quint32(w), key, cent));
      ++w;
    }
    QCOMPARE(w, waves.size());
  }

private slots:
  void initTestCase() {
    QVERIFY(tmp.isValid());
    // The writers and decipher have to work under the same key, so it is set once before the other
    // tests.
    WaveCipherKey::setCurrent(WaveCipherKey::builtIn());
  }

  // The tests below use these sizes as plain numbers in their expected directories and offsets, so
  // a changed struct size means changing those too.
  void structSizes() {
    QCOMPARE(psStructSize(PS::TONE), 416);
    QCOMPARE(psStructSize(PS::MELODY), 70);
    QCOMPARE(psStructSize(PS::DRUM), 21272);
    QCOMPARE(psStructSize(PS::LAYERTONE), 548);
    QCOMPARE(psStructSize(PS::SPLIT), 546);
    QCOMPARE(psStructSize(PS::INST), 118);
    QCOMPARE(psStructSize(PS::WAVEPARAM), 180);
  }

  void monoMelodyFile() {
    const QByteArray wave = pcm(1000, 1);
    QVERIFY(makeWav(tmp.filePath("Piano_001.wav"), wave));
    UserWaveQtnGenerator g;
    auto sets = setsOf({3, 5, 12, 14}, 1);
    // Kept aside for checkFile and for the data number check after the write.
    const QList<SetPtr> wp{sets[14][0]};
    g.setParameterSets(sets);
    WaveSource s;
    s.setPath(tmp.filePath("Piano_001.wav"), 0);
    g.setWaveSources({s});
    QCOMPARE(generateCode(g, tmp.filePath("Mono Tone.wav")), -1);
    QCOMPARE(g.outputPath(), tmp.filePath("Mono Tone.qtn"));
    const QByteArray f = readAll(g.outputPath());
    // N = 5, body at 64, B = 2228, trailer at 2292.
    checkFile(f, "QTNF", {{3, 416}, {5, 70}, {12, 546}, {14, 180}, {15, 1016}}, {wave}, wp,
              g.bodyCrc());
    // Five entries put the body at 24 + 5 * 8 = 64. The blocks then follow without gaps: 64 + 416
    // = 480, + 70 = 550, + 546 = 1096, + 180 = 1276, and the wave's 16 + 1000 bytes end the body
    // at 2292.
    const Layout l = layoutOf(f);
    QCOMPARE(l.bodyOffset, 64);
    QCOMPARE(l.bodySize, 2228);
    QCOMPARE(l.blockOffsets, (QList<qint64>{64, 480, 550, 1096, 1276}));
    // setPath drops the closing _001 from Piano_001.wav, so the source is listed as Piano.
    QCOMPARE(f.mid(2292), QByteArray("Piano/M\n"));
    QCOMPARE(f.size(), 2300);
    // The images are the sets' byte images.
    QCOMPARE(f.mid(64, 416), toBulkImage(sets[3][0].data()));
    QCOMPARE(f.mid(1096, 180), toBulkImage(sets[14][0].data()));
    // The checksum covers the enciphered body, not the plain one.
    QByteArray plain = f.mid(64, 2228);
    // Inside the body the wave block starts at 1276 - 64 = 1212, and its samples 16 bytes later at
    // 1228.
    plain.replace(1276 - 64 + 16, 1000, wave);
    QVERIFY(kiv::lorb::sysex::crc32(plain) != u32(f, 12));
    // Every WAVEPARAM set keeps its data number; the generator is empty again.
    QCOMPARE(wp[0]->dataNumber, 900);
    QVERIFY(g.parameterSets().empty());
    QVERIFY(g.waveSources().empty());
    // The first write used up the sets, and a run without sets is an error, not an empty file.
    QCOMPARE(generateCode(g, tmp.filePath("Mono Tone.wav")), int(Err::NothingToWrite));
  }

  void stereoMelodyFile() {
    const QByteArray left = pcm(800, 2), right = pcm(800, 3);
    QVERIFY(makeWav(tmp.filePath("Strings.wav"), interleave(left, right), 2));
    WaveSource placed;
    placed.setPath(tmp.filePath("Strings.wav"), 0);
    // Turns the one stereo source into two, the left channel for the first wave and the right for
    // the second.
    const std::vector<WaveSource> arranged = StereoMelodyWaveLayout().arrange({placed});
    QCOMPARE(int(arranged.size()), 2);

    // Category 12 is left out of the list because it gets two sets on the next line, one per
    // channel.
    auto sets = setsOf({3, 5, 14}, 2);
    sets[12] = {makeSet(12), makeSet(12)}; // rows 0 (left) and 1 (right)
    const QList<SetPtr> wp{sets[14][0], sets[14][1]};
    UserWaveStereoQtnGenerator g;
    g.setParameterSets(sets);
    g.setWaveSources(arranged);
    QCOMPARE(generateCode(g, tmp.filePath("Stereo")), -1);
    const QByteArray f = readAll(tmp.filePath("Stereo.qtn"));
    checkFile(f, "QTNF",
              {{3, 416}, {5, 70}, {12, 546}, {12, 546}, {14, 180}, {14, 180}, {15, 816}, {15, 816}},
              {left, right}, wp, g.bodyCrc());
    const Layout l = layoutOf(f);
    // Eight entries put the body at 88. Each channel is a wave block of its own, 800 + 16 = 816
    // bytes.
    QCOMPARE(l.bodyOffset, 24 + 8 * 8);
    QCOMPARE(l.bodySize, 416 + 70 + 2 * 546 + 2 * 180 + 2 * 816);
    QCOMPARE(f.mid(int(l.bodyOffset + l.bodySize)), QByteArray("Strings/L\nStrings/R\n"));

    // The stereo writer and the mono writer write the same file.
    UserWaveQtnGenerator mono;
    // The same sets are written a second time, so equal files also show that the first write left
    // nothing in them that changes a later one.
    mono.setParameterSets(sets);
    mono.setWaveSources(arranged);
    QCOMPARE(generateCode(mono, tmp.filePath("StereoByMono")), -1);
    QCOMPARE(readAll(tmp.filePath("StereoByMono.qtn")), f);
  }

  void drumFile() {
    const QByteArray wave = pcm(2000, 4);
    QVERIFY(makeWav(tmp.filePath("Kick.wav"), wave));
    auto sets = setsOf({3, 6, 13, 14}, 1);
    SetPtr extra = makeSet(PS::DRUM);
    // The main drum set keeps its defaults, so this value is what tells the two drum images apart.
    extra->setIntValue(5, itemId(PS::DRUM, "DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER"), {3, 1}, 0, false);
    UserWaveQdrGenerator g;
    g.setParameterSets(sets);
    g.setWaveSources({src(0, tmp.filePath("Kick.wav"), "Kick")});
    g.setExtraParameterSet(extra);
    QCOMPARE(generateCode(g, tmp.filePath("Bright.Lead.aif")), -1);
    // The name is cut at its first dot: Bright.Lead.aif becomes Bright.qdr, not Bright.Lead.qdr.
    QCOMPARE(g.outputPath(), tmp.filePath("Bright.qdr"));
    const QByteArray f = readAll(g.outputPath());
    checkFile(f, "QDRF", {{3, 416}, {6, 21272}, {13, 118}, {14, 180}, {15, 2016}}, {wave},
              {sets[14][0]}, g.bodyCrc());
    const Layout l = layoutOf(f);
    // 416 + 21272 + 118 + 180 + 2016 = 24002. With the body at 64 the extra image starts at 24066,
    // and the trailer at 24066 + 21272 = 45338.
    QCOMPARE(l.bodySize, 24002);
    // The extra image follows the body outside the checksum; the trailer after it.
    QCOMPARE(f.mid(24066, 21272), toBulkImage(extra.data()));
    QCOMPARE(f.mid(45338), QByteArray("Kick/M\n"));
    // The extra set is kept for the next write; without one the write is refused.
    QCOMPARE(g.extraParameterSet(), extra);
    UserWaveQdrGenerator bare;
    bare.setParameterSets(setsOf({3, 6, 13, 14}, 1));
    QCOMPARE(generateCode(bare, tmp.filePath("Bare")), int(Err::NothingToWrite));
    QVERIFY(!QFile::exists(tmp.filePath("Bare.qdr")));
  }

  void tesselLayerFile() {
    const QByteArray a = pcm(600, 5), b = pcm(1202, 6);
    QVERIFY(makeWav(tmp.filePath("Pad_002.wav"), a));
    QVERIFY(makeWav(tmp.filePath("Bell.wav"), b));
    auto sets = setsOf({3, 9, 12, 14}, 2);
    UserWaveQltGenerator g;
    g.setParameterSets(sets);
    WaveSource s0, s1;
    s0.setPath(tmp.filePath("Pad_002.wav"), 0);
    s1.setPath(tmp.filePath("Bell.wav"), 0);
    s1.waveIndex = 1;
    s1.channelSelector = 0;
    // Given in reverse on purpose: the file must follow waveIndex, so Pad comes before Bell. Bell
    // is a mono file with selector 0; all its 1202 bytes are written, and its trailer line ends in
    // L.
    g.setWaveSources({s1, s0});
    QCOMPARE(generateCode(g, tmp.filePath("Layer.qlt")), -1);
    const QByteArray f = readAll(tmp.filePath("Layer.qlt"));
    checkFile(f, "QLTF", {{3, 416}, {9, 548}, {12, 546}, {14, 180}, {14, 180}, {15, 616}, {15, 1218}},
              {a, b}, {sets[14][0], sets[14][1]}, g.bodyCrc());
    const Layout l = layoutOf(f);
    QCOMPARE(l.bodyOffset, 80);
    QCOMPARE(l.bodySize, 416 + 548 + 546 + 360 + 616 + 1218);
    QCOMPARE(f.mid(int(l.bodyOffset + l.bodySize)), QByteArray("Pad/M\nBell/L\n"));
  }

  // Sources that share a wave, leave a wave index unused, or have another rate.
  void sourceSelection() {
    const QByteArray a = pcm(400, 7), c = pcm(300, 8);
    QVERIFY(makeWav(tmp.filePath("a.wav"), a));
    QVERIFY(makeWav(tmp.filePath("c48.wav"), c, 1, 48000));
    auto sets = setsOf({3, 5, 12, 14}, 3);
    UserWaveQtnGenerator g;
    g.setParameterSets(sets);
    // Wave 0 has two sources, of which the first gives the samples' line in the trailer; wave 1
    // has none and gets no entry. All three WAVEPARAM sets stay, so six set entries come before
    // the two waves.
    g.setWaveSources({src(2, tmp.filePath("c48.wav"), "Other Rate"),
                      src(0, tmp.filePath("a.wav"), "First"),
                      src(0, tmp.filePath("a.wav"), "Second of wave 0")});
    QCOMPARE(generateCode(g, tmp.filePath("Sel")), -1);
    const QByteArray f = readAll(tmp.filePath("Sel.qtn"));
    const Layout l = layoutOf(f);
    QCOMPARE(l.count, 8u); // 6 sets, waves 0 and 2
    QCOMPARE(l.entries.mid(6), (QList<QPair<quint32, quint32>>{{15, 416}, {15, 316}}));
    QCOMPARE(f.mid(int(l.bodyOffset + l.bodySize)), QByteArray("First/M\nOther Rate/M\n"));
    // The third wave's identifier names its position among the WAVEPARAM sets.
    int key = 0, cent = 0;
    WaveFileInfo::waveIdValues(*sets[14][2], &key, &cent);
    // The index is 2 although this is only the second wave in the file; with wave 1 left out,
    // counting the written waves would give 1.
    QCOMPARE(f.mid(int(l.blockOffsets[7]), 16), WaveFileInfo::waveIdOf(c, 2, key, cent));
  }

  // A placed source that became unusable before the write would shift every
  // later wave onto the wrong WAVEPARAM set: the write is refused with code
  // 3 before the file is touched, as for a source that vanishes mid-read.
  void unusableSourceRefused_data() {
    QTest::addColumn<QByteArray>("replacement"); // new contents; empty: deleted
    QTest::addColumn<QString>("reason");         // %1: the source's path
    const QString unreadable = QStringLiteral("%1 cannot be read");
    QTest::newRow("no longer a sample")
        << QByteArray("not a sample")
        << QStringLiteral("%1 cannot be used: the file is not a WAV or AIFF sample");
    QTest::newRow("deleted") << QByteArray() << unreadable;
    // 786434 bytes are one 16-bit sample more than the 786432 a channel may have.
    QTest::newRow("too long") << (kiv::lorb::file::wavFileHeaderBytes(786434, 44100, 16, 1) +
                                  pcm(786434, 30))
                              << unreadable;
    // Readable, but at a rate the tone cannot hold: the reason is told.
    QTest::newRow("rate above 16 bits")
        << (kiv::lorb::file::wavFileHeaderBytes(64, 96000, 16, 1) + pcm(64, 31))
        << QStringLiteral("%1 cannot be used: sampling rate 96000 Hz is above 65535 Hz, the highest a tone can hold");
    // Malformed headers: the check every reader of sample files applies.
    for (const QString &file : malformedsamples::files())
      QTest::newRow(qPrintable(file)) << malformedsamples::bytes(file)
                                      << QStringLiteral("%1 cannot be used: the file is damaged or cut short");
  }
  void unusableSourceRefused() {
    QFETCH(QByteArray, replacement);
    QFETCH(QString, reason);
    QVERIFY(makeWav(tmp.filePath("u0.wav"), pcm(100, 32)));
    QVERIFY(makeWav(tmp.filePath("u1.wav"), pcm(100, 33)));
    QVERIFY(makeWav(tmp.filePath("u2.wav"), pcm(100, 34)));
    QFile::remove(tmp.filePath("u1.wav"));
    if (!replacement.isEmpty())
      QVERIFY(writeAll(tmp.filePath("u1.wav"), replacement));
    const QByteArray old("previous tone file");
    QVERIFY(writeAll(tmp.filePath("Unusable.qtn"), old));
    auto sets = setsOf({3, 5, 12, 14}, 3);
    UserWaveQtnGenerator g;
    g.setParameterSets(sets);
    g.setWaveSources({src(0, tmp.filePath("u0.wav"), "A"), src(1, tmp.filePath("u1.wav"), "B"),
                      src(2, tmp.filePath("u2.wav"), "C")});
    // The exception is caught here and not in generateCode, because the reason text is checked as
    // well as the code.
    int code = -1;
    QString told;
    try {
      g.generate(tmp.filePath("Unusable"));
    } catch (const Err &e) {
      code = e.code();
      told = e.reason();
    }
    QCOMPARE(code, int(Err::SourceUnreadable));
    // The message has to name the source that failed: the row's %1 is replaced by the path of
    // u1.wav.
    QCOMPARE(told, reason.arg(tmp.filePath("u1.wav")));
    QCOMPARE(readAll(tmp.filePath("Unusable.qtn")), old);
    // Hidden files are listed too, so a temporary file left beside the old tone would raise the
    // count above 1.
    QCOMPARE(QDir(tmp.path()).entryList({"*Unusable*"}, QDir::Files | QDir::Hidden).size(), 1);
    QVERIFY(g.parameterSets().empty());
    // The third set still has 900 + 2, so the refused write did not renumber it.
    QCOMPARE(sets[14][2]->dataNumber, 902);
  }

  // Directory and body agree whatever the samples' lengths.
  void oddLengths() {
    QByteArray odd = pcm(1001, 9);
    QVERIFY(makeWav(tmp.filePath("odd.wav"), odd));
    // Ten bytes are two whole stereo frames of 4 bytes and one lone left sample.
    QVERIFY(makeWav(tmp.filePath("st10.wav"), pcm(10, 10), 2));
    auto sets = setsOf({3, 5, 12, 14}, 2);
    UserWaveQtnGenerator g;
    g.setParameterSets(sets);
    g.setWaveSources({src(0, tmp.filePath("odd.wav"), "Odd"), src(1, tmp.filePath("st10.wav"), "St", 0)});
    QCOMPARE(generateCode(g, tmp.filePath("Odd")), -1);
    const QByteArray f = readAll(tmp.filePath("Odd.qtn"));
    const Layout l = layoutOf(f);
    // The odd last byte of the mono file is kept. From the stereo file the left channel takes
    // bytes 0-1, 4-5 and 8-9, so the cut-off frame still gives its left sample: 6 bytes.
    QCOMPARE(l.entries.mid(5), (QList<QPair<quint32, quint32>>{{15, 16 + 1001}, {15, 16 + 6}}));
    QCOMPARE(decipher(f.mid(int(l.blockOffsets[5]) + 16, 1001)), odd);
    QCOMPARE(f.mid(int(l.bodyOffset + l.bodySize)), QByteArray("Odd/M\nSt/L\n"));
  }

  void noWaves() {
    auto sets = setsOf({3, 5, 12, 14}, 1);
    UserWaveQtnGenerator g;
    g.setParameterSets(sets);
    QCOMPARE(generateCode(g, tmp.filePath("Empty")), -1);
    const QByteArray f = readAll(tmp.filePath("Empty.qtn"));
    QCOMPARE(u32(f, 20), 4u);
    // The WAVEPARAM set is written although no wave belongs to it: 56 bytes of header and
    // directory and 1212 bytes of images make 1268.
    QCOMPARE(f.size(), 24 + 32 + 416 + 70 + 546 + 180); // no trailer
  }

  void failures() {
    QVERIFY(makeWav(tmp.filePath("w.wav"), pcm(100, 11)));
    // One generator goes through all the cases. Each failed write empties it, so the sets are
    // given anew before the next.
    UserWaveQtnGenerator g;
    QCOMPARE(generateCode(g, tmp.filePath("None")), int(Err::NothingToWrite));
    QVERIFY(!QFile::exists(tmp.filePath("None.qtn")));

    // The folder does not exist: nothing written, generator emptied.
    g.setParameterSets(setsOf({3, 5, 12, 14}, 1));
    QCOMPARE(generateCode(g, tmp.filePath("no/such/folder/T")), int(Err::CannotOpen));
    QVERIFY(g.parameterSets().empty());
    QVERIFY(!QFile::exists(tmp.filePath("no/such/folder/T.qtn")));

    // An earlier file survives every failed write.
    const QByteArray old("previous tone file");
    QVERIFY(writeAll(tmp.filePath("Keep.qtn"), old));
    g.setParameterSets(setsOf({3, 5, 12, 14}, 1));
    // Selector 7 names no channel. The error is WriteFailed, and Keep.qtn must still hold its old
    // contents.
    g.setWaveSources({src(0, tmp.filePath("w.wav"), "Bad selector", 7)});
    QCOMPARE(generateCode(g, tmp.filePath("Keep")), int(Err::WriteFailed));
    QCOMPARE(readAll(tmp.filePath("Keep.qtn")), old);

    g.setParameterSets(setsOf({3, 5, 12, 14}, 1));
    // With one WAVEPARAM set only wave index 0 is valid, so index 1 is already out of range.
    g.setWaveSources({src(1, tmp.filePath("w.wav"), "Beyond")});
    QCOMPARE(generateCode(g, tmp.filePath("Keep")), int(Err::WaveIndexOutOfRange));
    QCOMPARE(readAll(tmp.filePath("Keep.qtn")), old);
    QVERIFY(g.parameterSets().empty());
    QCOMPARE(QDir(tmp.path()).entryList({"Keep*"}, QDir::Files | QDir::Hidden).size(), 1);
  }

  // A sample that looked usable but cannot be read stops the write before
  // the file is touched: the earlier file stays, nothing is left behind.
  void sourceUnreadableAtRead_data() {
    QTest::addColumn<QString>("fixtureName");
    QTest::addColumn<int>("selector");
    // Selector 2 on the mono file copies the sample bytes as they are, while selector 0 on the
    // stereo file picks one sample from each pair, so both ways of reading meet the missing file.
    QTest::newRow("mono wav, bytes as they are") << "mono16_44k.wav" << 2;
    QTest::newRow("stereo aiff, sample pairs") << "stereo16_44k.aif" << 0;
  }
  void sourceUnreadableAtRead() {
    QFETCH(QString, fixtureName);
    QFETCH(int, selector);
    const QString sample = tmp.filePath("vanishing_" + fixtureName);
    // QFile::copy does not overwrite, so a file already at this path has to go first.
    QFile::remove(sample);
    QVERIFY(QFile::copy(fixture(fixtureName), sample));
    // Shows that the sample passes the usability check, so the error below belongs to the read and
    // not to that check.
    QVERIFY(WaveFileInfo(sample).isUsable());
    QVERIFY(makeWav(tmp.filePath("fine.wav"), pcm(64, 13)));
    const QByteArray old("previous tone file");
    QVERIFY(writeAll(tmp.filePath("Vanish.qtn"), old));

    auto sets = setsOf({3, 5, 12, 14}, 2);
    VanishingSourceQtnGenerator g(sample);
    g.setParameterSets(sets);
    // The vanishing sample is wave 1 and the good one wave 0, so the failure does not concern the
    // first wave of the tone.
    g.setWaveSources({src(1, sample, "Vanishing", selector), src(0, tmp.filePath("fine.wav"), "Fine")});
    QCOMPARE(generateCode(g, tmp.filePath("Vanish")), int(Err::SourceUnreadable));
    QCOMPARE(readAll(tmp.filePath("Vanish.qtn")), old);
    QCOMPARE(QDir(tmp.path()).entryList({"Vanish*"}, QDir::Files | QDir::Hidden).size(), 1);
    QVERIFY(g.parameterSets().empty());
    QVERIFY(g.waveSources().empty());
    QCOMPARE(sets[14][0]->dataNumber, 900);
    QCOMPARE(sets[14][1]->dataNumber, 901);
  }

  void trailerEncoding() {
    QVERIFY(makeWav(tmp.filePath("p.wav"), pcm(20, 12)));
    UserWaveQltGenerator g;
    g.setParameterSets(setsOf({3, 9, 12, 14}, 1));
    // Both sources belong to wave 0, so only the first one gets a trailer line.
    g.setWaveSources({src(0, tmp.filePath("p.wav"), "Piano"), src(0, tmp.filePath("p.wav"), "Dup")});
    QCOMPARE(generateCode(g, tmp.filePath("Tr")), -1);
    const QByteArray f = readAll(tmp.filePath("Tr.qlt"));
    QVERIFY(f.endsWith("\nPiano/M\n") || f.endsWith("Piano/M\n"));
    QVERIFY(!f.contains("\r\n"));
    QCOMPARE(f.count("/M\n"), 1);
  }

  // ---------------------------------------------------- renumbering

  void timbreNumbers_data() {
    QTest::addColumn<int>("on");
    QTest::addColumn<int>("off");
    QTest::addColumn<int>("newOn"); // offsets from the first user number, -1 for unchanged
    QTest::addColumn<int>("newOff");
    // With t as the first user number, t + 4 and t + 9 sort into the first two places: off becomes
    // t and on becomes t + 1.
    QTest::newRow("differ") << 9 << 4 << 1 << 0;
    QTest::newRow("equal") << 5 << 5 << 0 << 0;
    // t - 3 is below the user range and stays. That leaves t + 7 as the only user number, so it
    // becomes t.
    QTest::newRow("one preset") << -3 << 7 << -1 << 0;
  }
  void timbreNumbers() {
    QFETCH(int, on);
    QFETCH(int, off);
    QFETCH(int, newOn);
    QFETCH(int, newOff);
    const int t = firstUserNumberOf(PS::MELODY);
    auto sets = setsOf({3, 5, 12, 14}, 0);
    SetPtr tone = sets[3][0];
    tone->setIntValue(t + on, 2, {}, 0, false);
    tone->setIntValue(t + off, 20, {}, 0, false);
    UserWaveQtnGenerator g;
    g.setParameterSets(sets);
    QCOMPARE(generateCode(g, tmp.filePath("Tn")), -1);
    QCOMPARE(tone->intValue(2, {}, 0), newOn < 0 ? t + on : t + newOn);
    QCOMPARE(tone->intValue(20, {}, 0), newOff < 0 ? t + off : t + newOff);
  }

  void melodyAndSplitReferences() {
    const int b = firstUserNumberOf(PS::SPLIT), w = firstUserNumberOf(PS::WAVEPARAM);
    const int rowItem = itemId(PS::MELODY, "MELODY_MELODY_SPLITS_NUMBER");
    const int waveItem = itemId(PS::SPLIT, "SPLIT_WAVE_SPLITS_WAVE_NUMBER");
    auto sets = setsOf({3, 5, 14}, 0);
    SetPtr melody = sets[5][0];
    // Each row gets a preset number first, so that only the two user numbers set below are
    // renumbered.
    for (int r = 0; r < 8; ++r)
      melody->setIntValue(r + 1, rowItem, {quint16(r)}, 0, false); // preset sets
    // Sorted, the user numbers are b + 3 and b + 7, so row 0 ends as b + 1 and row 1 as b.
    melody->setIntValue(b + 7, rowItem, {0}, 0, false);
    melody->setIntValue(b + 3, rowItem, {1}, 0, false);
    SetPtr s1 = makeSet(12), s2 = makeSet(12);
    for (int k = 0; k < 16; ++k) {
      s1->setIntValue(3, waveItem, {quint16(k)}, 0, false);
      s2->setIntValue(3, waveItem, {quint16(k)}, 0, false);
    }
    // Both SPLIT sets share one numbering, in which a repeated wave counts once: w + 2, w + 5 and
    // w + 9 become w, w + 1 and w + 2, and w + 5 gets the same new number in both sets.
    s1->setIntValue(w + 5, waveItem, {0}, 0, false);
    s1->setIntValue(w + 2, waveItem, {1}, 0, false);
    s2->setIntValue(w + 5, waveItem, {0}, 0, false);
    s2->setIntValue(w + 9, waveItem, {1}, 0, false);
    sets[12] = {s1, s2};
    UserWaveQtnGenerator g;
    g.setParameterSets(sets);
    QCOMPARE(generateCode(g, tmp.filePath("Refs")), -1);
    QCOMPARE(melody->intValue(rowItem, {0}, 0), b + 1);
    QCOMPARE(melody->intValue(rowItem, {1}, 0), b);
    QCOMPARE(melody->intValue(rowItem, {2}, 0), 3);
    QCOMPARE(s1->intValue(waveItem, {0}, 0), w + 1);
    QCOMPARE(s1->intValue(waveItem, {1}, 0), w);
    QCOMPARE(s2->intValue(waveItem, {0}, 0), w + 1);
    QCOMPARE(s2->intValue(waveItem, {1}, 0), w + 2);
    QCOMPARE(s1->intValue(waveItem, {2}, 0), 3);
    // The file holds the renumbered images.
    const QByteArray f = readAll(tmp.filePath("Refs.qtn"));
    // Four entries put the body at 56, and the melody image follows the 416-byte TONE image.
    QCOMPARE(f.mid(24 + 8 * 4 + 416, 70), toBulkImage(melody.data()));
  }

  void repeatedReferencesKept() {
    const int b = firstUserNumberOf(PS::SPLIT);
    const int rowItem = itemId(PS::MELODY, "MELODY_MELODY_SPLITS_NUMBER");
    SetPtr melody = makeSet(PS::MELODY);
    for (int r = 0; r < 8; ++r)
      melody->setIntValue(0, rowItem, {quint16(r)}, 0, false);
    melody->setIntValue(b + 4, rowItem, {0}, 0, false);
    melody->setIntValue(b + 4, rowItem, {1}, 0, false);
    // Repeats keep their places in this row. Sorted it reads b + 4, b + 4, b + 6, and a value
    // takes the position where it first occurs, so b + 6 becomes b + 2 and not b + 1.
    melody->setIntValue(b + 6, rowItem, {2}, 0, false);
    UserWaveToneGenerator::SetList list{melody};
    renumberReferences(list, melodyReferenceRow());
    QCOMPARE(melody->intValue(rowItem, {0}, 0), b);
    QCOMPARE(melody->intValue(rowItem, {1}, 0), b);
    QCOMPARE(melody->intValue(rowItem, {2}, 0), b + 2);
  }

  void drumAndLayerReferences() {
    const int base = firstUserNumberOf(PS::INST);
    const int item = itemId(PS::DRUM, "DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER");
    SetPtr drum = makeSet(PS::DRUM);
    drum->setIntValue(base + 8, item, {10, 0}, 0, false);
    drum->setIntValue(base + 8, item, {11, 1}, 0, false); // split 1: never renumbered
    drum->setIntValue(base + 3, item, {12, 0}, 0, false);
    UserWaveToneGenerator::SetList dl{drum};
    renumberReferences(dl, drumReferenceRow());
    // Only split 0 takes part: base + 3 and base + 8 become base and base + 1, while the same base
    // + 8 in split 1 stays.
    QCOMPARE(drum->intValue(item, {10, 0}, 0), base + 1);
    QCOMPARE(drum->intValue(item, {11, 1}, 0), base + 8);
    QCOMPARE(drum->intValue(item, {12, 0}, 0), base);

    const int sb = firstUserNumberOf(PS::SPLIT);
    const int osc = itemId(PS::LAYERTONE, "LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER");
    SetPtr layer = makeSet(PS::LAYERTONE);
    // Oscillators 0, 2 and 4 get sb + 10, and 1, 3 and 5 get sb + 9. Unlike in the melody row,
    // repeats count once here, so sb + 10 becomes sb + 1 and not sb + 3.
    for (int o = 0; o < 6; ++o)
      layer->setIntValue(sb + 10 - o % 2, osc, {quint16(o)}, 0, false);
    UserWaveToneGenerator::SetList ll{layer};
    renumberReferences(ll, layerToneReferenceRow());
    QCOMPARE(layer->intValue(osc, {0}, 0), sb + 1);
    QCOMPARE(layer->intValue(osc, {1}, 0), sb);
  }

  void negativeReferenceSortsLast() {
    const int w = firstUserNumberOf(PS::WAVEPARAM);
    const int item = itemId(PS::INST, "INST_WAVE_NUMBER");
    SetPtr a = makeSet(PS::INST), b = makeSet(PS::INST);
    // The set with -1 is first in the list, so its last place in the result comes from the value
    // and not from the list order.
    a->setIntValue(-1, item, {}, 0, false);
    b->setIntValue(w + 4, item, {}, 0, false);
    // Reads the value back, since a container that limits it would leave nothing to test.
    if (a->intValue(item, {}, 0) != -1)
      QSKIP("the item cannot hold a negative value");
    UserWaveToneGenerator::SetList list{a, b};
    renumberReferences(list, instReferenceRow());
    QCOMPARE(b->intValue(item, {}, 0), w);
    // -1 counts as a reference above the user numbers: w + 4 becomes w, and -1 becomes w + 1.
    QCOMPARE(a->intValue(item, {}, 0), w + 1);
  }

  // The written bytes do not depend on how the writer splits its work:
  // waves of every reading path (mono and stereo WAV with each selector,
  // AIFF, odd and multi-chunk lengths) give the file whose checksum was
  // taken from the straightforward one-wave-at-a-time writer.
  void byteIdenticalToReference_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("md5");
    // The digest covers the whole file, so it depends on the seeds, lengths, display names and
    // fixtures used below and on the default sets; a change to these calls for new digests.
    QTest::newRow("melody") << 0 << QByteArray("ebec741d8979a2f07b56ef52accbbfd2");
    QTest::newRow("drum") << 1 << QByteArray("ba0aef56798e53b7fdd0e432a51587e5");
    QTest::newRow("tessel layer") << 2 << QByteArray("d6a8424727c3b53dc515edef0939c014");
  }
  void byteIdenticalToReference() {
    QFETCH(int, kind);
    QFETCH(QByteArray, md5);
    QVERIFY(makeWav(tmp.filePath("ref_big.wav"), pcm(300001, 21)));
    QVERIFY(makeWav(tmp.filePath("ref_st.wav"), interleave(pcm(140000, 22), pcm(140000, 23)), 2));
    QVERIFY(makeWav(tmp.filePath("ref_small.wav"), pcm(17, 24), 1, 48000));
    // The one stereo file serves waves 1 to 3, once with each selector.
    const QList<WaveSource> waves{
        src(0, tmp.filePath("ref_big.wav"), "Big"),
        src(1, tmp.filePath("ref_st.wav"), "St L", 0),
        src(2, tmp.filePath("ref_st.wav"), "St R", 1),
        src(3, tmp.filePath("ref_st.wav"), "St M", 2),
        src(4, fixture("mono16_44k.aif"), "Aiff"),
        src(5, fixture("stereo16_44k.aif"), "Aiff St", 1),
        src(6, tmp.filePath("ref_small.wav"), "Small")};
    std::unique_ptr<UserWaveToneGenerator> g = generatorOf(kind, waves.size());
    // Handed over from wave 6 down to wave 0, so the digest also depends on the writer sorting
    // them by waveIndex.
    g->setWaveSources(std::vector<WaveSource>(waves.rbegin(), waves.rend()));
    QCOMPARE(generateCode(*g, tmp.filePath("Reference")), -1);
    const QByteArray file = readAll(g->outputPath());
    QCOMPARE(QCryptographicHash::hash(file, QCryptographicHash::Md5).toHex(), md5);
  }

  // A tone file is no more open to the group and others than every sample
  // it is made of, whether it is new (what the umask leaves of 0666) or
  // written over an older one (the older one's bits, whatever the umask):
  // an older tone the user opened up stays as open as its samples allow,
  // one written again from a private sample closes.  Its owner always
  // reads and writes it.  Every kind's writer, one wave or several.
  void writtenFileIsNoMoreOpenThanItsSamples_data() {
    QTest::addColumn<int>("kind"); // 0 melody, 1 drum, 2 Tessel Layer, 3 stereo melody
    QTest::addColumn<int>("older"); // bits of the file replaced; -1: none
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("second"); // bits of the second sample (the first is 0644)
    QTest::addColumn<int>("expected");
    const char *const kinds[] = {"melody", "drum", "tessel layer", "stereo melody"};
    struct Row {
      int older, mask, second, expected;
    };
    // Two rows traced: 0755 replaced under umask 077 gives 0744, since the mask is ignored,
    // samples of 0644 take the execute bits from group and others, and the owner keeps 7. A new
    // file under umask 022 starts at 0644, a sample of 0440 cuts it to 0440, and the owner's read
    // and write come back: 0640.
    const Row rows[] = {
        {0600, 022, 0644, 0600}, {0640, 022, 0644, 0640}, {0644, 022, 0644, 0644},
        {0664, 022, 0664, 0644}, {0755, 077, 0644, 0744}, {0644, 022, 0600, 0600},
        {0664, 077, 0640, 0640}, {-1, 022, 0644, 0644},
        {-1, 077, 0644, 0600},   {-1, 022, 0600, 0600},   {-1, 022, 0440, 0640},
    };
    for (int kind = 0; kind < 4; ++kind)
      for (const Row &r : rows)
        QTest::addRow("%s, %s, umask %s, samples 0644 and %s", kinds[kind],
                      r.older < 0 ? "new" : qPrintable("replacing " + vqtest::octal(r.older)),
                      qPrintable(vqtest::octal(r.mask)), qPrintable(vqtest::octal(r.second)))
            << kind << r.older << r.mask << r.second << r.expected;
  }
  void writtenFileIsNoMoreOpenThanItsSamples() {
    QFETCH(int, kind);
    QFETCH(int, older);
    QFETCH(int, mask);
    QFETCH(int, second);
    QFETCH(int, expected);
    // A folder of its own for each row lets the end of the test compare the exact list of files.
    QTemporaryDir dir;
    QVERIFY(makeWav(dir.filePath("a.wav"), pcm(70001, 31)));
    QVERIFY(makeWav(dir.filePath("b.wav"), interleave(pcm(4000, 32), pcm(4000, 33)), 2));
    QVERIFY(vqtest::setPermissionBits(dir.filePath("a.wav"), 0644));
    QVERIFY(vqtest::setPermissionBits(dir.filePath("b.wav"), second));
    const std::vector<WaveSource> waves{src(0, dir.filePath("a.wav"), "A"),
                                        src(1, dir.filePath("b.wav"), "B L", 0)};
    std::unique_ptr<UserWaveToneGenerator> g = generatorOf(kind, int(waves.size()));
    g->setWaveSources(waves);
    // The path is needed before the write, so that an older file can be placed there; its ending
    // depends on the kind.
    const QString file = g->outputPathFor(dir.filePath("Private"));
    if (older >= 0) {
      QVERIFY(writeAll(file, "the user's own tone"));
      QVERIFY(vqtest::setPermissionBits(file, older));
    }
    {
      // The mask object lives only around the write, so the samples and the older file are created
      // before it applies.
      const vqtest::ProcessUmask masked{mode_t(mask)};
      QCOMPARE(generateCode(*g, dir.filePath("Private")), -1);
    }
    QCOMPARE(g->outputPath(), file);
    // Larger than the first sample alone, so the old text has really been replaced by a tone.
    QVERIFY(readAll(file).size() > 70001);
    QCOMPARE(vqtest::octal(vqtest::permissionBits(file)), vqtest::octal(expected));
    // QDir sorts names without regard to case by default, so Private follows b.wav. Listing hidden
    // files would show a leftover temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"a.wav", "b.wav", QFileInfo(file).fileName()}));
  }

  void helpers() {
    std::vector<int> v{5, 1, 5, 3};
    UserWaveToneGenerator::sortUnique(v);
    QCOMPARE(v, (std::vector<int>{1, 3, 5}));
    QCOMPARE(UserWaveToneGenerator::indexOf(v, 3), 1);
    // A value that is not in the list gives the list's size, here 3, and not -1.
    QCOMPARE(UserWaveToneGenerator::indexOf(v, 4), 3);
    QCOMPARE(tonefile::channelLetter(1), QStringLiteral("R"));
    QVERIFY_EXCEPTION_THROWN(tonefile::channelLetter(3), std::out_of_range);
  }
};

VQ_TEST_MAIN_CORE(TestUserWaveToneGenerator)
#include "tst_userwavetonegenerator.moc"

// The phrase converter on Standard MIDI Files written by another tool
// (tools/make_phrase_fixtures.py, mido): note counts, positions, gates and
// lengths; the settings turned into options; the song-name filter; progress;
// and conversions from two threads at once.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

#include "lb/source/etc/phraseconverter.h"
#include "lb/source/etc/smftophrase.h"
#include "tests/phrase/phrasetestutil.h"
#include "tests/support/testmain.h"

using kiv::lorb::etc::PhraseConverter;
using kiv::lorb::etc::PhraseConvertSettings;
using namespace phrasetest;

// Needed for the settings to travel through QVariant as a test data column; Qt wants the
// declaration outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(kiv::lorb::etc::PhraseConvertSettings)

namespace {

// Start and end are set to 0 outright, so the rows do not depend on the struct's defaults. The
// blocked set holds event numbers: 0 for notes, 1 for pitch bend and 2 + n for controller n, so 2
// + 7 blocks volume.
PhraseConvertSettings settingsFor(int channel, QSet<int> blocked = {}) {
  PhraseConvertSettings s;
  s.channel = channel;
  s.from = 0;
  s.to = 0;
  s.blockingEvents = blocked;
  return s;
}

// Puts the notes in one line of text, so a failed comparison shows the whole phrase. "0:60/80/96"
// is clock 0, key 60, velocity 80, gate 96; an extended note adds "x" with attack prefix, release
// velocity and release prefix, as in "x5,64,0".
QString describeNotes(const Phrase &p) {
  QStringList parts;
  for (const PhraseNote &n : p.notes)
    parts << QStringLiteral("%1:%2/%3/%4%5")
                 .arg(n.clock)
                 .arg(n.key)
                 .arg(n.velocity)
                 .arg(n.gate)
                 .arg(n.extended ? QStringLiteral("x%1,%2,%3")
                                       .arg(n.attackPrefix)
                                       .arg(n.offVelocity)
                                       .arg(n.releasePrefix)
                                 : QString());
  return parts.join(QLatin1Char(' '));
}

// The kind is written in hexadecimal, so controllers read b0 and bends e0 as in MIDI. In "864:e0
// 104 71" the two data bytes make 71 * 128 + 104 = 9192, which is 1000 above the centre of 8192.
QString describeEvents(const Phrase &p) {
  QStringList parts;
  for (const PhraseEvent &e : p.events)
    parts << QStringLiteral("%1:%2 %3 %4").arg(e.clock).arg(e.kind, 0, 16).arg(e.a).arg(e.b);
  return parts.join(QLatin1Char(' '));
}

} // namespace

class TestPhraseConverter : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_dir;

  // Every call writes to the same path. The old file is removed first, so that a conversion that
  // writes nothing cannot pass off the bytes of the one before.
  QByteArray convertFixture(const QString &name, const PhraseConvertSettings &s, int *result) {
    const QString out = m_dir->filePath(QStringLiteral("out.phrase"));
    QFile::remove(out);
    PhraseConverter converter;
    *result = converter.convert(s, fixture(name), out);
    return readFile(out);
  }

private slots:
  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
  }

  // Notes as clock:key/velocity/gate, extended ones with their prefixes and
  // release velocity; controllers and bends as clock:kind a b.
  void midoFixtures_data() {
    // The lengths are whole measures: 1536 is 4 measures of 4 beats at 96 clocks, and 576 is 2
    // measures of 6 beats at 48. The length is not taken from the chosen channel's notes: channel
    // 2 of multitrack.mid ends its last note at 576 + 48 = 624 and still gets 1536.
    QTest::addColumn<QString>("file");
    QTest::addColumn<PhraseConvertSettings>("settings");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("events");
    QTest::addColumn<quint32>("length");
    QTest::addColumn<int>("beat");
    QTest::addColumn<int>("beats");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("multitrack, channel 1")
        << "multitrack.mid" << settingsFor(0)
        << "0:60/80/96 96:62/81/96 192:64/82/96 288:65/83/96 384:67/84/96 480:69/85/96 "
           "576:71/86/96 672:72/87/96 768:48/100/576"
        << "0:b0 7 100 192:b0 64 127 288:b0 64 0 864:e0 104 71" << 1536u << 96 << 4
        << QByteArray("Multi Track ");
    QTest::newRow("multitrack, channel 2")
        << "multitrack.mid" << settingsFor(1) << "0:36/90/48 192:38/90/48 384:40/90/48 576:41/90/48"
        << "" << 1536u << 96 << 4 << QByteArray("Multi Track ");
    QTest::newRow("multitrack, volume and hold blocked")
        << "multitrack.mid" << settingsFor(0, {2 + 7, 2 + 64})
        << "0:60/80/96 96:62/81/96 192:64/82/96 288:65/83/96 384:67/84/96 480:69/85/96 "
           "576:71/86/96 672:72/87/96 768:48/100/576"
        << "864:e0 104 71" << 1536u << 96 << 4 << QByteArray("Multi Track ");
    QTest::newRow("multitrack, notes blocked")
        << "multitrack.mid" << settingsFor(0, {0}) << ""
        << "0:b0 7 100 192:b0 64 127 288:b0 64 0 864:e0 104 71" << 1536u << 96 << 4
        << QByteArray("Multi Track ");
    QTest::newRow("format 0, 6/8")
        << "format0.mid" << settingsFor(2)
        << "0:64/70/40x0,40,0 48:67/70/40x0,40,0 96:71/70/40x0,40,0 144:76/110/144x5,64,0"
        << "200:e0 48 48" << 576u << 48 << 6 << QByteArray("Format Zero ");
    // The first note's gate stands at 32767, although the next note begins only at 38700. That one
    // ends at 38796, past 101 measures of 384 clocks (38784), so the phrase takes 102.
    QTest::newRow("long note")
        << "longnote.mid" << settingsFor(0) << "0:60/100/32767 38700:62/100/96" << ""
        << 102u * 384 << 96 << 4 << QByteArray("Untitled    ");
  }
  void midoFixtures() {
    QFETCH(QString, file);
    QFETCH(PhraseConvertSettings, settings);
    QFETCH(QString, notes);
    QFETCH(QString, events);
    QFETCH(quint32, length);
    QFETCH(int, beat);
    QFETCH(int, beats);
    QFETCH(QByteArray, name);
    // Starts at a value the table never expects, so a result left unset cannot pass for success.
    int result = -1;
    const QByteArray bytes = convertFixture(file, settings, &result);
    QCOMPARE(result, 0);
    const Phrase p = readPhrase(bytes);
    QVERIFY(p.valid);
    // The size the phrase states for itself has to match the bytes written, so a cut or padded
    // file fails here even if its notes read well.
    QCOMPARE(p.totalSize, quint32(bytes.size()));
    QCOMPARE(describeNotes(p), notes);
    QCOMPARE(describeEvents(p), events);
    QCOMPARE(p.length, length);
    QCOMPARE(p.endClock, length);
    QCOMPARE(p.beat, beat);
    QCOMPARE(p.beats, beats);
    QCOMPARE(p.name, name);
  }

  // A channel whose only events are blocked gives nothing to write.
  void everythingFilteredOut() {
    // Channel 2 of multitrack.mid holds notes and no controllers or bends, so blocking event 0
    // alone empties it.
    int result = -1;
    convertFixture(QStringLiteral("multitrack.mid"), settingsFor(1, {0}), &result);
    QCOMPARE(result, 2);
  }

  // Every refusal says why, for the user: what is wrong with the file or
  // what it lacks.  A converted file has no reason.
  void refusalsTellTheirReason_data() {
    // A row gives either a fixture name or the bytes of a file to write; with both empty no file
    // is made, which is the missing-file case. Result 2 covers a channel with nothing to convert
    // as well as damaged tracks, so the reason is what tells those rows apart.
    QTest::addColumn<QString>("fixtureName"); // a committed fixture, or
    QTest::addColumn<QByteArray>("content");  // the file's bytes
    QTest::addColumn<PhraseConvertSettings>("settings");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("reason");
    const QByteArray none;
    // Kept without an End of Track, so that rows copy it and close the copy with end(0), while one
    // row uses it open as it is.
    const Track note = Track().on(0, 60, 100).off(96, 60);
    const QByteArray song = smf(0, 96, {Track(note).end(0)});
    PhraseConvertSettings measures = settingsFor(1);
    measures.from = 3;
    measures.fromMeasure = 5;
    measures.to = 2;
    measures.toMeasure = 6;
    // 1700 notes of 10 ticks make 3400 events: few enough to be collected, but too many bytes once
    // written as phrase records.
    Track many;
    for (int i = 0; i < 1700; ++i)
      many.on(i == 0 ? 0 : 10, 60, 100).off(10, 60);
    // 41000 note-ons and as many note-offs reach exactly 82,000 events, the count named in the
    // message. Both this row and the one with too many records return 3, so only the reason shows
    // which limit was met.
    Track crowded;
    for (int i = 0; i < 41000; ++i)
      crowded.on(0, 60, 100).off(0, 60);
    // The last "MTrk" is the tag of the second track. Its replacement has the same four bytes of
    // length, so the chunk sizes and all that follows stay right and the tag is the one thing
    // wrong.
    QByteArray secondChunk = smf(1, 96, {Track(note).end(0), Track(note).end(0)});
    secondChunk.replace(secondChunk.lastIndexOf("MTrk"), 4, "MTrx");

    QTest::newRow("converted") << "multitrack.mid" << none << settingsFor(0) << 0 << QString();
    QTest::newRow("notes on channel 2, channel 1 chosen")
        << "ch2.mid" << none << settingsFor(0) << 2
        << "Channel 1 holds no notes; the file's notes are on channel 2.";
    // The last argument of on() and off() counts channels from 0, so 1 and 3 are channels 2 and 4;
    // the first track's note, with no channel given, lies on channel 1.
    QTest::newRow("notes on channels 2 and 4, channel 3 chosen")
        << "" << smf(1, 96, {Track(note).end(0), Track().on(0, 60, 90, 1).off(96, 60, 64, 1).end(0),
                                 Track().on(0, 62, 90, 3).off(96, 62, 64, 3).end(0)})
        << settingsFor(2) << 2 << "Channel 3 holds no notes; the file's notes are on channels 1, 2 and 4.";
    QTest::newRow("no notes at all")
        << "" << smf(0, 96, {Track().end(0)}) << settingsFor(0) << 2 << "The file holds no notes.";
    QTest::newRow("everything filtered out")
        << "ch2.mid" << none << settingsFor(1, {0, 1, 2 + 7}) << 2
        << "The event filter blocks every event of channel 2.";
    QTest::newRow("nothing in the range")
        << "ch2.mid" << none << measures << 2
        << "Channel 2 holds nothing to convert between the chosen start and end.";
    QTest::newRow("not a MIDI file")
        << "" << QByteArray("not a MIDI file") << settingsFor(0) << 4
        << "The file is not a Standard MIDI File: it does not begin with \"MThd\".";
    QTest::newRow("format 2") << "" << smf(2, 96, {Track(note).end(0)}) << settingsFor(0) << 4
                              << "The file is a format 2 Standard MIDI File; only formats 0 and 1 can be converted.";
    // The header chunk of a Standard MIDI File takes 14 bytes, so 11 bytes keep "MThd" and its
    // length but cut the fields after them.
    QTest::newRow("cut in its header") << "" << song.left(11) << settingsFor(0) << 4
                                       << "The file ends inside its header.";
    QTest::newRow("division 0") << "" << smf(0, 0, {Track(note).end(0)}) << settingsFor(0) << 4
                                << "The file's header gives 0 ticks per quarter note.";
    QTest::newRow("measure of 0 ticks")
        << "" << smf(0, 96, {Track().timeSignature(0, 0, 2).on(0, 60, 100).off(96, 60).end(0)})
        << settingsFor(0) << 4 << "Track 1 holds a time signature whose measure is 0 ticks long.";
    QTest::newRow("second chunk not MTrk") << "" << secondChunk << settingsFor(0) << 2
                                           << "Track 2 does not begin with \"MTrk\".";
    QTest::newRow("no End of Track") << "" << smf(0, 96, {note}) << settingsFor(0) << 2
                                     << "The file ends inside track 1, before its End of Track.";
    Track longDelta; // a note on, then a note off after a delta time of five bytes
    // The four 0x80 bytes only say that more follows and add nothing to the value, so the delta
    // time would come to 0; its length of five bytes is the sole reason to refuse it.
    longDelta.body = bytes({0x00, 0x90, 60, 100, 0x80, 0x80, 0x80, 0x80, 0x00, 0x80, 60, 64});
    QTest::newRow("delta time of 5 bytes") << "" << smf(0, 96, {longDelta.end(0)}) << settingsFor(0) << 2
                                           << "Track 1 holds a delta time or length longer than 4 bytes.";
    QTest::newRow("data byte above 127")
        << "" << smf(0, 96, {Track().channel(0, 0x90, 60, 0xE4).end(0)}) << settingsFor(0) << 2
        << "Track 1 holds a channel message with a data byte above 127.";
    QTest::newRow("too many records") << "" << smf(0, 96, {Track(many).end(0)}) << settingsFor(0) << 3
                                      << "The phrase would outgrow the keyboard's 8,191 bytes of phrase records: "
                                         "convert a shorter range or block some events.";
    QTest::newRow("too many events") << "" << smf(0, 96, {Track(crowded).end(0)}) << settingsFor(0) << 3
                                     << "Channel 1 holds 82,000 or more events to convert.";
    QTest::newRow("missing file") << "" << QByteArray() << settingsFor(0) << 1
                                  << "The file cannot be opened for reading.";
  }
  void refusalsTellTheirReason() {
    QFETCH(QString, fixtureName);
    QFETCH(QByteArray, content);
    QFETCH(PhraseConvertSettings, settings);
    QFETCH(int, result);
    QFETCH(QString, reason);
    QString midi = fixture(fixtureName);
    if (fixtureName.isEmpty()) {
      midi = m_dir->filePath(QStringLiteral("song.mid"));
      if (!content.isEmpty())
        QVERIFY(writeFile(midi, content));
    }
    PhraseConverter converter;
    // Filled beforehand, so that the row that converts proves that convert() empties the text
    // rather than leaving it alone.
    QString told = QStringLiteral("not set");
    QCOMPARE(converter.convert(settings, midi, m_dir->filePath(QStringLiteral("out.phrase")), &told), result);
    QCOMPARE(told, reason);
  }

  void progressOverFourTracks() {
    const QString out = m_dir->filePath(QStringLiteral("p.phrase"));
    PhraseConverter converter;
    QSignalSpy spy(&converter, &PhraseConverter::progress);
    QCOMPARE(converter.convert(settingsFor(0), fixture(QStringLiteral("multitrack.mid")), out), 0);
    QList<int> done;
    for (const QList<QVariant> &args : spy) {
      QCOMPARE(args.at(1).toInt(), 100);
      done << args.at(0).toInt();
    }
    // The first steps show the share of each track: from 2 to 38 in four steps of 9, one for each
    // track, before 40 closes that stage.
    QCOMPARE(done.mid(0, 7), (QList<int>{0, 2, 11, 20, 29, 38, 40}));
    QCOMPARE(done.mid(done.size() - 2), (QList<int>{98, 100}));
    QVERIFY(std::is_sorted(done.begin(), done.end()));
    QVERIFY(done.contains(60));
  }

  // Modes outside the accepted values fall back to 0: 7 and 5 become 0, as does -1, while a start
  // of 3 and an end of 2 are kept.
  void settingsBecomeOptions_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("startMode");
    QTest::addColumn<int>("endMode");
    QTest::newRow("0 0") << 0 << 0 << 0 << 0;
    QTest::newRow("1 1") << 1 << 1 << 1 << 1;
    QTest::newRow("3 2") << 3 << 2 << 3 << 2;
    QTest::newRow("out of range") << 7 << 5 << 0 << 0;
    QTest::newRow("negative") << -1 << -1 << 0 << 0;
  }
  void settingsBecomeOptions() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, startMode);
    QFETCH(int, endMode);
    PhraseConvertSettings s;
    s.channel = 9;
    s.from = from;
    s.fromMeasure = 5;
    s.to = to;
    s.toMeasure = 12;
    // Blocks the bend (1), controller 7 (9) and controller 101 (103). No event has the number 500,
    // so it must change nothing; notes are not in the set and have to pass.
    s.blockingEvents = {1, 2 + 7, 2 + 101, 500};
    kiv::lorb::etc::applyPhraseConvertSettings(s);
    const kiv::lorb::etc::PhraseConvertOptions &o = kiv::lorb::etc::phraseConvertOptions();
    QCOMPARE(o.channel, 9);
    QCOMPARE(o.startMode, startMode);
    QCOMPARE(o.endMode, endMode);
    QCOMPARE(o.startMeasure, 5);
    QCOMPARE(o.endMeasure, 12);
    QCOMPARE(o.notePass, 1);
    QCOMPARE(o.pitchBendPass, 0);
    for (int n = 0; n < kiv::lorb::etc::kPhraseControllerCount; ++n)
      QCOMPARE(o.ccPass[n], (n == 7 || n == 101) ? 0 : 1);
  }

  // The names are 12 bytes each. A zero byte becomes a space, while a control character or a byte
  // beyond ASCII becomes an underscore; spaces at the end stay.
  void songNameFilter_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("filtered");
    QTest::newRow("printable") << QByteArray("Hello World!") << QByteArray("Hello World!");
    QTest::newRow("accented") << QByteArray("Caf\xE9 Song   ") << QByteArray("Caf_ Song   ");
    // The literal is split because "\x1Fcdef" would be read as one long hexadecimal escape. The
    // length is given because the zero byte would otherwise end the name after "ab".
    QTest::newRow("zero and control") << QByteArray("ab\0\x1F" "cdefghij", 12)
                                      << QByteArray("ab _cdefghij");
  }
  void songNameFilter() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, filtered);
    // The filter works in place. data() detaches the buffer from name, so the fetched value is
    // left as it was.
    QByteArray buffer = name;
    kiv::lorb::etc::phraseSongNameCallback(buffer.data(), 12);
    QCOMPARE(buffer, filtered);
  }

  // An index of 2 or more is controller index - 2, so 67 is CC065. A controller without a name
  // keeps its number and the colon, which keeps its text different from the others.
  void eventNames_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("display");
    QTest::newRow("note") << 0 << "Note On/Off";
    QTest::newRow("bend") << 1 << "Pitch Bend";
    QTest::newRow("bank") << 2 << "CC000:Bank MSB";
    QTest::newRow("unnamed") << 4 << "CC002:";
    QTest::newRow("volume") << 9 << "CC007:Volume";
    QTest::newRow("porta") << 67 << "CC065:PortaOn/Off";
    QTest::newRow("rpn msb") << 103 << "CC101:RPN MSB";
    QTest::newRow("past the end") << 104 << "";
    QTest::newRow("negative") << -1 << "";
  }
  void eventNames() {
    QFETCH(int, index);
    QFETCH(QString, display);
    QCOMPARE(kiv::lorb::etc::phraseEventDisplayName(index), display);
    // For controllers the display text has to begin with the plain event name; notes and bends,
    // below index 2, are let off.
    if (!display.isEmpty())
      QVERIFY(display.startsWith(kiv::lorb::etc::phraseEventName(index)) || index < 2);
  }

  // 104 events are notes, bends and controllers 0 to 101. Collecting the texts in a set would
  // merge equal ones, so a size of 104 proves that no two events look alike.
  void allEvents() {
    const QSet<int> all = kiv::lorb::etc::allPhraseEvents();
    QCOMPARE(all.size(), 104);
    QVERIFY(all.contains(0) && all.contains(103) && !all.contains(104));
    QSet<QString> names;
    for (int i : all)
      names.insert(kiv::lorb::etc::phraseEventDisplayName(i));
    QCOMPARE(names.size(), 104);
  }

  // Two threads converting at once, each with its own settings, get the
  // same phrases as one after the other.
  void twoThreadsAtOnce() {
    const PhraseConvertSettings a = settingsFor(0);
    const PhraseConvertSettings b = settingsFor(1);
    int result = -1;
    const QByteArray expectedA = convertFixture(QStringLiteral("multitrack.mid"), a, &result);
    QCOMPARE(result, 0);
    const QByteArray expectedB = convertFixture(QStringLiteral("multitrack.mid"), b, &result);
    QCOMPARE(result, 0);
    // If both channels gave the same phrase, settings leaking from one thread to the other would
    // go unseen.
    QVERIFY(expectedA != expectedB);

    std::atomic<int> mismatches{0};
    const QString in = fixture(QStringLiteral("multitrack.mid"));
    // The workers only count mismatches: QCOMPARE would merely return from the lambda, and the
    // verdict belongs to the test's own thread. Each worker has its own output path, so the
    // threads share the input file but never overwrite each other's phrase.
    auto worker = [&](const PhraseConvertSettings &s, const QByteArray &expected, QString out) {
      for (int i = 0; i < 30; ++i) {
        PhraseConverter converter;
        if (converter.convert(s, in, out) != 0 || readFile(out) != expected)
          ++mismatches;
      }
    };
    std::thread ta(worker, a, expectedA, m_dir->filePath(QStringLiteral("a.phrase")));
    std::thread tb(worker, b, expectedB, m_dir->filePath(QStringLiteral("b.phrase")));
    // Both joins come before the count is read and before the locals that the lambda holds by
    // reference go out of scope.
    ta.join();
    tb.join();
    QCOMPARE(mismatches.load(), 0);
  }
};

VQ_TEST_MAIN(TestPhraseConverter)
#include "tst_phraseconverter.moc"

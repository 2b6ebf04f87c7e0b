// The SMF-to-phrase converter on hand-made files: the exact bytes of small
// phrases, plain and extended notes, lengths, start and end points, and the
// files it refuses.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "lb/source/etc/phraseconverter.h"
#include "lb/source/etc/smftophrase.h"
#include "tests/phrase/phrasetestutil.h"
#include "tests/support/testmain.h"

using kiv::lorb::etc::PhraseConverter;
using kiv::lorb::etc::PhraseConvertSettings;
using namespace phrasetest;

Q_DECLARE_METATYPE(phrasetest::Track)

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text)); }

// The worked example: 480 ticks per quarter, 4/4, "Test", note 60 velocity
// 100 from 0 to 480 released with the given velocity.
QByteArray workedExample(int offVelocity) {
  Track t;
  t.timeSignature(0, 4, 2).name("Test").on(0, 60, 100).off(480, 60, offVelocity).end(0);
  return smf(0, 480, {t});
}

PhraseConvertSettings wholeSong(int channel = 0) {
  PhraseConvertSettings s;
  s.channel = channel;
  s.from = 0;
  s.to = 0;
  return s;
}

} // namespace

class TestSmfToPhrase : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_dir;
  QString m_in;
  QString m_out;

  int convert(const QByteArray &midi, const PhraseConvertSettings &settings,
              QByteArray *phrase = nullptr, QList<int> *progress = nullptr) {
    if (!writeFile(m_in, midi))
      return -1;
    QFile::remove(m_out);
    PhraseConverter converter;
    QSignalSpy spy(&converter, &PhraseConverter::progress);
    const int result = converter.convert(settings, m_in, m_out);
    if (phrase)
      *phrase = readFile(m_out);
    if (progress) {
      for (const QList<QVariant> &args : spy) {
        progress->append(args.at(0).toInt());
        if (args.at(1).toInt() != 100)
          progress->append(-1);
      }
    }
    return result;
  }

private slots:
  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_in = m_dir->filePath(QStringLiteral("in.mid"));
    m_out = m_dir->filePath(QStringLiteral("out.phrase"));
  }

  void workedExampleByteForByte() {
    QByteArray phrase;
    QList<int> progress;
    QCOMPARE(convert(workedExample(64), wholeSong(), &phrase, &progress), 0);
    const QByteArray expected = "PDRQ" + hex("31000000" "01000000" "80010000" "006004000000") +
                                "Test        " +
                                hex("003C640060" "80FF010000" "00FC000000");
    QCOMPARE(phrase.size(), 49);
    QCOMPARE(phrase.toHex(' '), expected.toHex(' '));
    QCOMPARE(progress, (QList<int>{0, 2, 40, 50, 60, 60, 60, 85, 98, 100}));
  }

  // Released with another velocity than 64 (or 0 in a file with such
  // releases), the note becomes an extended note of two records.
  void extendedNote_data() {
    QTest::addColumn<Track>("track");
    QTest::addColumn<QByteArray>("records");
    QTest::newRow("off velocity 40")
        << Track().timeSignature(0, 4, 2).on(0, 60, 100).off(480, 60, 40).end(0)
        << hex("00AA002800" "003C640060" "80FF010000" "00FC000000");
    QTest::newRow("off velocity 0, no other release velocity")
        << Track().on(0, 60, 100).off(480, 60, 0).end(0)
        << hex("003C640060" "80FF010000" "00FC000000");
    QTest::newRow("note on velocity 0 as release")
        << Track().on(0, 60, 100).on(480, 60, 0).end(0)
        << hex("003C640060" "80FF010000" "00FC000000");
    QTest::newRow("off velocity 0 in a file with a velocity-64 release")
        << Track().on(0, 60, 100).off(480, 60, 0).on(0, 62, 90).off(480, 62, 64).end(0)
        << hex("00AA000000" "003C640060" "603E5A0060" "20FF010000" "00FC000000");
    QTest::newRow("velocity prefix before the note")
        << Track().cc(0, 88, 5).on(0, 60, 100).off(480, 60, 64).end(0)
        << hex("00AA054000" "003C640060" "80FF010000" "00FC000000");
    QTest::newRow("velocity prefix while the note sounds")
        << Track().on(0, 60, 100).cc(240, 88, 9).off(240, 60, 64).end(0)
        << hex("00AA004009" "003C640060" "80FF010000" "00FC000000");
  }
  void extendedNote() {
    QFETCH(Track, track);
    QFETCH(QByteArray, records);
    QByteArray phrase;
    QCOMPARE(convert(smf(0, 480, {track}), wholeSong(), &phrase), 0);
    QCOMPARE(phrase.mid(34).toHex(' '), records.toHex(' '));
    QCOMPARE(le32(phrase, 4), quint32(phrase.size()));
    QCOMPARE(readPhrase(phrase).valid, true);
  }

  // Phrase length, beat and beats per measure over whole-song conversions.
  void lengthAndHeaderTime_data() {
    QTest::addColumn<int>("division");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("exponent");
    QTest::addColumn<quint32>("songEnd");
    QTest::addColumn<quint32>("length");
    QTest::addColumn<int>("beat");
    QTest::addColumn<int>("beats");
    QTest::newRow("4/4 to tick 2400") << 480 << 4 << 2 << 2400u << 768u << 96 << 4;
    QTest::newRow("4/4 on a boundary") << 480 << 4 << 2 << 3840u << 768u << 96 << 4;
    QTest::newRow("3/4 seven measures") << 480 << 3 << 2 << 7u * 1440 << 7u * 288 << 96 << 3;
    QTest::newRow("6/8 at 96") << 96 << 6 << 3 << 300u << 2u * 288 << 48 << 6;
    QTest::newRow("2/2 becomes 4/4") << 480 << 2 << 1 << 1920u << 384u << 96 << 4;
    QTest::newRow("1/4 becomes 4/4") << 480 << 1 << 2 << 480u << 384u << 96 << 4;
    QTest::newRow("odd division 7") << 7 << 4 << 2 << 10u << 384u << 96 << 4;
  }
  void lengthAndHeaderTime() {
    QFETCH(int, division);
    QFETCH(int, numerator);
    QFETCH(int, exponent);
    QFETCH(quint32, songEnd);
    QFETCH(quint32, length);
    QFETCH(int, beat);
    QFETCH(int, beats);
    Track t;
    t.timeSignature(0, numerator, exponent).on(0, 60, 100).off(quint32(division), 60).end(
        songEnd - quint32(division));
    QByteArray phrase;
    QCOMPARE(convert(smf(0, division, {t}), wholeSong(), &phrase), 0);
    const Phrase p = readPhrase(phrase);
    QVERIFY(p.valid);
    QCOMPARE(p.length, length);
    QCOMPARE(p.endClock, length);
    QCOMPARE(p.beat, beat);
    QCOMPARE(p.beats, beats);
  }

  // Start and end points over a four-measure 4/4 song (480 per quarter)
  // with one note per measure at its start, a control change at tick 0 and
  // one at the last note.
  void startAndEnd_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("fromMeasure");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("toMeasure");
    QTest::addColumn<QList<int>>("noteClocks");
    QTest::addColumn<QList<int>>("ccClocks");
    QTest::addColumn<quint32>("length");
    // Notes at ticks 1920, 3840, 5760, 7680 (measures 2..5); song ends at 9600.
    QTest::newRow("whole song") << 0 << 1 << 0 << 1 << QList<int>{384, 768, 1152, 1536}
                                << QList<int>{0, 1536} << 1920u;
    QTest::newRow("1st note skips the early controller")
        << 1 << 1 << 0 << 1 << QList<int>{0, 384, 768, 1152} << QList<int>{1152} << 1536u;
    QTest::newRow("1st event") << 2 << 1 << 0 << 1 << QList<int>{384, 768, 1152, 1536}
                               << QList<int>{0, 1536} << 1920u;
    QTest::newRow("measures 3 to 4") << 3 << 3 << 2 << 4 << QList<int>{0, 384} << QList<int>{}
                                     << 768u;
    QTest::newRow("measure 1 is the beginning")
        << 3 << 1 << 0 << 1 << QList<int>{384, 768, 1152, 1536} << QList<int>{0, 1536} << 1920u;
    QTest::newRow("last event ends with the last note")
        << 0 << 1 << 1 << 1 << QList<int>{384, 768, 1152, 1536} << QList<int>{0, 1536} << 1920u;
    QTest::newRow("end measure past the song") << 0 << 1 << 2 << 50
                                               << QList<int>{384, 768, 1152, 1536}
                                               << QList<int>{0, 1536} << 1920u;
  }
  void startAndEnd() {
    QFETCH(int, from);
    QFETCH(int, fromMeasure);
    QFETCH(int, to);
    QFETCH(int, toMeasure);
    QFETCH(QList<int>, noteClocks);
    QFETCH(QList<int>, ccClocks);
    QFETCH(quint32, length);
    Track t;
    t.cc(0, 7, 100).on(1920, 60, 90).off(480, 60).on(1440, 62, 90).off(480, 62);
    t.on(1440, 64, 90).off(480, 64).cc(1440, 10, 64).on(0, 65, 90).off(480, 65).end(1440);
    PhraseConvertSettings s = wholeSong();
    s.from = from;
    s.fromMeasure = fromMeasure;
    s.to = to;
    s.toMeasure = toMeasure;
    QByteArray phrase;
    QCOMPARE(convert(smf(0, 480, {t}), s, &phrase), 0);
    const Phrase p = readPhrase(phrase);
    QVERIFY(p.valid);
    QList<int> notes, ccs;
    for (const PhraseNote &n : p.notes)
      notes << int(n.clock);
    for (const PhraseEvent &e : p.events)
      ccs << int(e.clock);
    QCOMPARE(notes, noteClocks);
    QCOMPARE(ccs, ccClocks);
    QCOMPARE(p.length, length);
    QCOMPARE(p.endClock, length);
  }

  // With a selected end, a note that starts before the end point keeps its
  // whole gate; one that starts on the end point is left out.
  void noteAcrossTheEndKeepsItsGate() {
    Track t;
    t.on(0, 60, 90).on(1920 * 2 - 480, 61, 90).off(960, 61).off(0, 60).on(480 + 480, 62, 90)
        .off(480, 62).end(0);
    PhraseConvertSettings s = wholeSong();
    s.from = 3;
    s.fromMeasure = 1;
    s.to = 2;
    s.toMeasure = 2;
    QByteArray phrase;
    QCOMPARE(convert(smf(0, 480, {t}), s, &phrase), 0);
    const Phrase p = readPhrase(phrase);
    QVERIFY(p.valid);
    QCOMPARE(p.notes.size(), 2);
    QCOMPARE(p.notes[0].gate, (1920 * 2 + 480) * 96 / 480);
    QCOMPARE(p.notes[1].clock, quint32(672));
    QCOMPARE(p.notes[1].gate, 192);
    QCOMPARE(p.length, 768u);
  }

  void longDeltaRecord() {
    // 300 clocks at 96 per quarter: 1500 ticks at 480.
    Track t;
    t.on(0, 60, 100).off(480, 60).cc(1020, 7, 90).end(0);
    QByteArray phrase;
    QCOMPARE(convert(smf(0, 480, {t}), wholeSong(), &phrase), 0);
    QCOMPARE(phrase.mid(34 + 5, 10).toHex(' '), hex("2CFF010000" "0080B0075A").toHex(' '));
  }

  // Gaps of 2^31 clocks and more keep their whole length: the record after
  // the gap sits behind a long-delta record carrying it, whatever its kind.
  // At one tick per quarter note every tick is 96 clocks.
  void longGapsKeepTheirLength_data() {
    QTest::addColumn<Track>("track");
    QTest::addColumn<quint32>("clock");
    const quint32 below = 22369621; // 2,147,483,616 clocks, just below 2^31
    const quint32 above = 22369622; // 2,147,483,712 clocks, past 2^31
    const quint32 far = 44000000;   // 4,224,000,000 clocks, near the 32-bit limit
    QTest::newRow("note just below 2^31") << Track().on(below, 60, 100).off(1, 60).end(0)
                                          << below * 96;
    QTest::newRow("note past 2^31") << Track().on(above, 60, 100).off(1, 60).end(0)
                                    << above * 96;
    QTest::newRow("extended note past 2^31")
        << Track().on(above, 60, 100).off(1, 60, 30).end(0) << above * 96;
    QTest::newRow("note near 2^32") << Track().on(far, 60, 100).off(1, 60).end(0) << far * 96;
    QTest::newRow("controller past 2^31") << Track().cc(above, 7, 90).end(0) << above * 96;
  }
  void longGapsKeepTheirLength() {
    QFETCH(Track, track);
    QFETCH(quint32, clock);
    QByteArray phrase;
    QCOMPARE(convert(smf(0, 1, {track}), wholeSong(), &phrase), 0);
    const Phrase p = readPhrase(phrase);
    QVERIFY(p.valid);
    QCOMPARE(p.notes.size() + p.events.size(), 1);
    QCOMPARE(p.notes.isEmpty() ? p.events[0].clock : p.notes[0].clock, clock);
    // The first record is the long delta itself, with all 32 bits.
    QCOMPARE(quint8(phrase.at(35)), quint8(0xFF));
    QCOMPARE(quint32(quint8(phrase.at(34))) | quint32(quint8(phrase.at(36))) << 8 |
                 quint32(quint8(phrase.at(37))) << 16 | quint32(quint8(phrase.at(38))) << 24,
             clock);
    QVERIFY(p.endClock >= clock);
    QCOMPARE(p.length % 384, 0u);
    QVERIFY(p.length >= p.endClock - 384 && p.length <= p.endClock + 384);
  }

  // The gate keeps 15 bits: a longer note is held for 0x7FFF clocks
  // instead of wrapping to a short one.
  void longGateSaturates_data() {
    QTest::addColumn<quint32>("ticks");
    QTest::addColumn<int>("gate");
    QTest::newRow("just fits") << quint32(0x7FFF * 5) << 0x7FFF;
    QTest::newRow("one clock longer") << quint32(0x8000 * 5) << 0x7FFF;
    QTest::newRow("far longer") << quint32(0x18000 * 5) << 0x7FFF;
  }
  void longGateSaturates() {
    QFETCH(quint32, ticks);
    QFETCH(int, gate);
    Track t;
    t.on(0, 60, 100).off(ticks, 60).end(0);
    QByteArray phrase;
    QCOMPARE(convert(smf(0, 480, {t}), wholeSong(), &phrase), 0);
    const Phrase p = readPhrase(phrase);
    QVERIFY(p.valid);
    QCOMPARE(p.notes.size(), 1);
    QCOMPARE(p.notes[0].gate, gate);
  }

  void songName_data() {
    QTest::addColumn<Track>("track");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("three letters") << Track().name("abc").on(0, 60, 1).off(1, 60).end(0)
                                   << QByteArray("abc         ");
    QTest::newRow("none") << Track().on(0, 60, 1).off(1, 60).end(0)
                          << QByteArray("Untitled    ");
    QTest::newRow("cut to 12") << Track().name("A Long Song Title").on(0, 60, 1).off(1, 60).end(0)
                               << QByteArray("A Long Song ");
    QTest::newRow("unprintable") << Track().name(QByteArray("Caf\xE9\x01\x00x", 7)).on(0, 60, 1).off(1, 60).end(0)
                                 << QByteArray("Caf__ x     ");
  }
  void songName() {
    QFETCH(Track, track);
    QFETCH(QByteArray, name);
    QByteArray phrase;
    QCOMPARE(convert(smf(0, 480, {track}), wholeSong(), &phrase), 0);
    QCOMPARE(readPhrase(phrase).name, name);
  }

  // Only the first track names the song.
  void songNameFromTheFirstTrackOnly() {
    Track t0, t1;
    t0.timeSignature(0, 4, 2).end(0);
    t1.name("Second").on(0, 60, 1).off(1, 60).end(0);
    QByteArray phrase;
    QCOMPARE(convert(smf(1, 480, {t0, t1}), wholeSong(), &phrase), 0);
    QCOMPARE(readPhrase(phrase).name, QByteArray("Untitled    "));
  }

  // Files and contents that are refused, with their result.
  void refused_data() {
    QTest::addColumn<QByteArray>("midi");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("result");
    const Track good = Track().on(0, 60, 100).off(480, 60).end(0);
    QTest::newRow("format 2") << smf(2, 480, {good}) << 0 << 4;
    QTest::newRow("no MThd") << QByteArray("RIFF") + smf(0, 480, {good}).mid(4) << 0 << 4;
    QTest::newRow("empty file") << QByteArray() << 0 << 4;
    QTest::newRow("header cut short") << smf(0, 480, {good}).left(11) << 0 << 4;
    QTest::newRow("division 0") << smf(0, 0, {good}) << 0 << 4;
    QTest::newRow("time signature 0/4")
        << smf(0, 480, {Track().timeSignature(0, 0, 2).on(0, 60, 1).off(1, 60).end(0)}) << 0 << 4;
    QTest::newRow("measure of 0 ticks")
        << smf(0, 1, {Track().timeSignature(0, 4, 5).on(0, 60, 1).off(1, 60).end(0)}) << 0 << 4;
    QTest::newRow("second chunk not MTrk")
        << QByteArray(smf(1, 480, {good, good})).replace(4 + 4 + 6 + 8 + good.body.size(), 4, "MTrx")
        << 0 << 2;
    QTest::newRow("ends inside a track") << smf(0, 480, {good}).chopped(3) << 0 << 2;
    QTest::newRow("no End of Track")
        << smf(0, 480, {Track().on(0, 60, 100).off(480, 60)}) << 0 << 2;
    QTest::newRow("variable length of 5 bytes")
        << smf(0, 480, {Track().raw(0, QByteArray()).on(0, 60, 1).off(1, 60).end(0)})
               .replace(22, 1, hex("8080808000"))
        << 0 << 2;
    QTest::newRow("velocity byte 0xC8")
        << smf(0, 480, {Track().raw(0, hex("903CC8")).off(480, 60).end(0)}) << 0 << 2;
    QTest::newRow("key byte 0x80 in a note off")
        << smf(0, 480, {Track().on(0, 60, 1).raw(1, hex("808040")).end(0)}) << 0 << 2;
    QTest::newRow("controller value 0x90")
        << smf(0, 480, {Track().on(0, 60, 1).off(1, 60).raw(0, hex("B00790")).end(0)}) << 0 << 2;
    QTest::newRow("bend byte 0xFF")
        << smf(0, 480, {Track().on(0, 60, 1).off(1, 60).raw(0, hex("E000FF")).end(0)}) << 0 << 2;
    // Skipping bytes that are not there is the input ending inside a track.
    QTest::newRow("End of Track declaring data past the end")
        << smf(0, 480, {Track().on(0, 60, 100).off(480, 60).raw(0, hex("FF2F05"))}) << 0 << 2;
    QTest::newRow("End of Track data cut short")
        << smf(0, 480, {Track().on(0, 60, 100).off(480, 60).raw(0, hex("FF2F030102"))}) << 0 << 2;
    QTest::newRow("text past the end in the last track")
        << smf(1, 480, {good, Track().raw(0, hex("FF0110") + "abc")}) << 0 << 2;
    QTest::newRow("system exclusive past the end")
        << smf(0, 480, {Track().on(0, 60, 100).off(480, 60).raw(0, hex("F07F0102"))}) << 0 << 2;
    QTest::newRow("notes on another channel") << smf(0, 480, {good}) << 1 << 2;
    QTest::newRow("only End of Track") << smf(0, 480, {Track().end(0)}) << 0 << 2;
  }
  void refused() {
    QFETCH(QByteArray, midi);
    QFETCH(int, channel);
    QFETCH(int, result);
    QCOMPARE(convert(midi, wholeSong(channel)), result);
  }

  // A broken data byte in a message that is not collected is skipped.
  void badByteOutsideTheChannelIsSkipped() {
    Track t;
    t.on(0, 60, 100).raw(0, hex("913CC8")).off(480, 60).end(0);
    QCOMPARE(convert(smf(0, 480, {t}), wholeSong()), 0);
  }

  // Data bytes with the top bit set break only messages that are collected:
  // a control change that is not (another channel, a controller number the
  // filter never takes, a blocked one) is skipped like any other.
  void uncollectedControlChangeIsSkipped_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("controller 0x85 on the channel") << hex("B08540");
    QTest::newRow("controller 0xFF and value 0x90 on the channel") << hex("B0FF90");
    QTest::newRow("controller 0x85 on another channel") << hex("B18540");
    QTest::newRow("value 0x90 on another channel") << hex("B10790");
    QTest::newRow("value 0x90 of a blocked controller") << hex("B00A90");
  }
  void uncollectedControlChangeIsSkipped() {
    QFETCH(QByteArray, message);
    Track t;
    t.on(0, 60, 100).raw(0, message).off(480, 60).cc(0, 7, 90).end(0);
    PhraseConvertSettings settings = wholeSong();
    settings.blockingEvents.insert(2 + 10); // controller 10
    QByteArray phrase;
    QCOMPARE(convert(smf(0, 480, {t}), settings, &phrase), 0);
    const Phrase p = readPhrase(phrase);
    QVERIFY(p.valid);
    QCOMPARE(p.notes.size(), 1);
    QCOMPARE(p.events.size(), 1);
    QCOMPARE(p.events[0].a, 7);
  }

  void missingInputAndUnwritableOutput() {
    PhraseConverter converter;
    QCOMPARE(converter.convert(wholeSong(), m_dir->filePath(QStringLiteral("none.mid")), m_out), 1);
    QVERIFY(writeFile(m_in, workedExample(64)));
    QCOMPARE(converter.convert(wholeSong(), m_in, m_dir->filePath(QStringLiteral("no/dir/x"))), 5);
  }

  void endMeasureBelowStartWritesNothing() {
    Track t;
    t.on(0, 60, 100).off(480, 60).on(7680, 62, 90).off(480, 62).end(0);
    PhraseConvertSettings s = wholeSong();
    s.from = 3;
    s.fromMeasure = 4;
    s.to = 2;
    s.toMeasure = 2;
    QCOMPARE(convert(smf(0, 480, {t}), s), 2);
  }

  // 1,638 records fit the record area; the 1,639th does not.
  void recordAreaLimit_data() {
    QTest::addColumn<int>("controllers");
    QTest::addColumn<int>("result");
    QTest::newRow("1637 + end") << 1637 << 0;
    QTest::newRow("1638 + end") << 1638 << 3;
  }
  void recordAreaLimit() {
    QFETCH(int, controllers);
    QFETCH(int, result);
    Track t;
    // One controller per quarter note; the last one ends the song on a
    // measure boundary, so the end record needs no long delta.
    for (int i = 0; i < controllers; ++i)
      t.cc(i == 0 ? 0 : 480, 7, i & 0x7F);
    t.end(0);
    QByteArray phrase;
    QCOMPARE(convert(smf(0, 480, {t}), wholeSong(), &phrase), result);
    if (result == 0)
      QCOMPARE(phrase.size(), 34 + 5 * (controllers + 1));
  }

  // The event table holds 81,999 events; the 82,000th ends the conversion.
  void eventTableLimit_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("result");
    QTest::newRow("81999") << 81999 << 0;
    QTest::newRow("82000") << 82000 << 3;
  }
  void eventTableLimit() {
    QFETCH(int, count);
    QFETCH(int, result);
    // One controller gives the phrase its content; the rest are note offs,
    // which are collected but write no record.
    Track t;
    t.cc(0, 7, 1);
    for (int i = 1; i < count; ++i)
      t.off(0, 60);
    t.end(0);
    QCOMPARE(convert(smf(0, 480, {t}), wholeSong()), result);
  }

  // A time signature inside a measure cuts it short; the short measure
  // counts as a measure of its own.
  void cutShortMeasureCountsAsAMeasure() {
    Track t;
    // 4/4 at 480: measure 1 is 0..1920, measure 2 is cut at 2400 by 3/4,
    // measure 3 starts there.
    t.timeSignature(0, 4, 2).on(0, 60, 90).off(480, 60).timeSignature(1920, 3, 2)
        .on(0, 62, 90).off(480, 62).end(2400);
    PhraseConvertSettings s = wholeSong();
    s.from = 3;
    s.fromMeasure = 3;
    QByteArray phrase;
    QCOMPARE(convert(smf(0, 480, {t}), s, &phrase), 0);
    const Phrase p = readPhrase(phrase);
    QVERIFY(p.valid);
    QCOMPARE(p.notes.size(), 1);
    QCOMPARE(p.notes[0].key, 62);
    QCOMPARE(p.notes[0].clock, 0u);
    QCOMPARE(p.beats, 3);
    QCOMPARE(p.length, 2u * 288);
  }

  // A note that never ends sounds to the end of the song: one plain note
  // record.
  void noteWithoutNoteOff() {
    Track t;
    t.on(0, 60, 90).cc(480, 7, 1).end(480);
    QByteArray phrase;
    QCOMPARE(convert(smf(0, 480, {t}), wholeSong(), &phrase), 0);
    const Phrase p = readPhrase(phrase);
    QVERIFY(p.valid);
    QCOMPARE(p.notes.size(), 1);
    QCOMPARE(p.notes[0].gate, 192);
    QVERIFY(!p.notes[0].extended);
    QCOMPARE(p.length, 384u);
  }

  // Tracks are merged by time; at equal times earlier tracks come first.
  void tracksMergeInTimeOrder() {
    Track t0, t1, t2;
    t0.timeSignature(0, 4, 2).cc(480, 1, 10).end(0);
    t1.cc(0, 2, 20).cc(480, 3, 30).end(0);
    t2.cc(480, 4, 40).bend(0, 0, 64).end(960);
    QByteArray phrase;
    QCOMPARE(convert(smf(1, 480, {t0, t1, t2}), wholeSong(), &phrase), 0);
    const Phrase p = readPhrase(phrase);
    QVERIFY(p.valid);
    QVector<int> order;
    for (const PhraseEvent &e : p.events)
      order << (e.kind == 0xB0 ? e.a : 0xE0);
    QCOMPARE(order, (QVector<int>{2, 1, 3, 4, 0xE0}));
    QCOMPARE(p.length, 384u);
  }
};

VQ_TEST_MAIN(TestSmfToPhrase)
#include "tst_smftophrase.moc"

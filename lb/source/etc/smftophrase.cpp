#include "lb/source/etc/smftophrase.h"

#include "lb/source/etc/checkedfilewriter.h"

#include <QFile>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace kiv {
namespace lorb {
namespace etc {

namespace {

std::atomic<PhraseProgressHook> g_progressHook{nullptr};
std::atomic<PhraseSongNameHook> g_songNameHook{nullptr};
std::atomic<bool> g_trace{false};

constexpr quint32 KindNoteOff = 0x80;
constexpr quint32 KindNoteOn = 0x90;
constexpr quint32 KindControl = 0xB0;
constexpr quint32 KindPitchBend = 0xE0;
constexpr quint32 KindEnd = 0xFC;
constexpr quint32 ControllerVelocityPrefix = 88;
constexpr int GateMax = 0x7FFF;
constexpr int LongDeltaKind = 0xFF;
constexpr int ExtendedNoteKind = 0xAA;
constexpr int SongNameSize = 12;
constexpr int DefaultNumerator = 4;
// Measure starts further out than any tick a file can hold are pinned here,
// so the clock arithmetic stays well inside 64 bits.
constexpr qint64 FarTicks = qint64(1) << 40;

const char *const Untitled = "Untitled    ";

void report(int done) {
  if (PhraseProgressHook hook = g_progressHook.load())
    hook(done, 100);
}

// One stretch of the song with one time signature: from its start (a
// measure boundary) up to the start of the next.
struct Segment {
  qint64 start;
  qint64 ticks;     // ticks per measure
  quint32 signature; // numerator << 8 | denominator
};

class Conversion {
public:
  explicit Conversion(const PhraseConvertOptions &options) : o(options) {}

  // Why the last run refused the file; empty after a conversion or an
  // output failure.
  QString reason() const { return why; }

  int run() {
    try {
      readMidiFile();
      order();
      write();
    } catch (PhraseConvertResult::T result) {
      phraseTrace("result %d\n", int(result));
      return result;
    }
    return PhraseConvertResult::Converted;
  }

private:
  const PhraseConvertOptions &o;
  QFile in;
  // The phrase file is written through the checked writer: it takes the
  // output path's place only once complete, so a failed conversion leaves
  // whatever was there before.
  std::unique_ptr<CheckedFileWriter> output;
  QIODevice *out = nullptr;
  quint16 division = 0;
  char songName[SongNameSize];
  quint32 songEnd = 0;
  int noteOffFlags = 0; // 1 velocity 0, 2 velocity 64, 4 any other velocity
  std::vector<SmfEvent> events;
  std::vector<SmfTimeSignature> signatures;
  std::vector<Segment> segments;
  qint64 recordBytes = 0;
  // What the refusals tell the user.
  QString why;
  int track = 0;              // the track being read, from 0
  quint32 noteChannels = 0;   // bit c: channel c holds a note on
  qint64 channelMessages = 0; // notes, controllers 0..101 and bends of the chosen channel, filtered or not

  [[noreturn]] void refuse(PhraseConvertResult::T result, const QString &reason) {
    why = reason;
    throw result;
  }
  // Channels and tracks are counted from 1 for the user.
  QString channelText() const { return QString::number(o.channel + 1); }
  QString trackText() const { return QString::number(track + 1); }
  // A limit as the messages write it: "82,000".
  static QString countText(int n) { return QLocale(QLocale::English).toString(n); }
  [[noreturn]] void refuseEndInsideTrack() {
    refuse(PhraseConvertResult::BrokenFile,
           QStringLiteral("The file ends inside track %1, before its End of Track.").arg(trackText()));
  }
  // Why nothing was written: the channel holds nothing to convert (and
  // where the notes are), the filter took everything, or the range is empty.
  QString nothingWrittenReason() const {
    if (channelMessages == 0) {
      QStringList others;
      for (int c = 0; c < 16; ++c)
        if (noteChannels & (1u << c))
          others << QString::number(c + 1);
      if (others.isEmpty())
        return QStringLiteral("The file holds no notes.");
      QString list = others.takeLast();
      if (!others.isEmpty())
        list = others.join(QStringLiteral(", ")) + QStringLiteral(" and ") + list;
      list = (others.isEmpty() ? QStringLiteral("channel ") : QStringLiteral("channels ")) + list;
      return QStringLiteral("Channel %1 holds no notes; the file's notes are on %2.").arg(channelText(), list);
    }
    if (events.size() <= 1) // the end entry alone: the filter blocked everything
      return QStringLiteral("The event filter blocks every event of channel %1.").arg(channelText());
    return QStringLiteral("Channel %1 holds nothing to convert between the chosen start and end.")
        .arg(channelText());
  }

  // ----- Reading

  quint8 headerByte() {
    char c;
    if (!in.getChar(&c))
      refuse(PhraseConvertResult::NotSmf, QStringLiteral("The file ends inside its header."));
    return quint8(c);
  }
  quint16 headerWord() {
    const quint8 hi = headerByte();
    return quint16(hi << 8 | headerByte());
  }
  quint8 trackByte() {
    char c;
    if (!in.getChar(&c))
      refuseEndInsideTrack();
    return quint8(c);
  }
  // A variable-length number of at most four bytes; a longer one is
  // malformed.
  quint32 variableLength() {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
      const quint8 b = trackByte();
      value = value << 7 | (b & 0x7F);
      if (!(b & 0x80))
        return value;
    }
    phraseTrace("variable-length number longer than 4 bytes\n");
    refuse(PhraseConvertResult::BrokenFile,
           QStringLiteral("Track %1 holds a delta time or length longer than 4 bytes.").arg(trackText()));
  }
  // Skips bytes that must be there: seeking past the end of the file would
  // succeed, but data declared beyond it means the input ends inside a track.
  void skip(quint32 count) {
    if (count == 0)
      return;
    const qint64 target = in.pos() + qint64(count);
    if (target > in.size() || !in.seek(target))
      refuseEndInsideTrack();
  }

  void readMidiFile() {
    report(0);
    in.setFileName(o.inputPath);
    if (!in.open(QIODevice::ReadOnly))
      refuse(PhraseConvertResult::InputNotOpened, QStringLiteral("The file cannot be opened for reading."));
    if (in.read(4) != QByteArrayLiteral("MThd"))
      refuse(PhraseConvertResult::NotSmf,
             QStringLiteral("The file is not a Standard MIDI File: it does not begin with \"MThd\"."));
    for (int i = 0; i < 4; ++i) // the header length: the header is read as 6 bytes
      headerByte();
    const quint16 format = headerWord();
    const quint16 trackCount = headerWord();
    division = headerWord();
    phraseTrace("MThd format %u tracks %u division %u\n", format, trackCount, division);
    if (format > 1)
      refuse(PhraseConvertResult::NotSmf,
             QStringLiteral("The file is a format %1 Standard MIDI File; only formats 0 and 1 can be converted.")
                 .arg(format));
    // Every tick-to-clock conversion divides by the division.
    if (division == 0)
      refuse(PhraseConvertResult::NotSmf, QStringLiteral("The file's header gives 0 ticks per quarter note."));

    std::memcpy(songName, Untitled, SongNameSize);
    report(2);
    events.reserve(size_t(kSmfEventCapacity) + 1);
    for (int k = 0; k < trackCount; ++k) {
      track = k;
      readTrack(k, trackCount);
      if (trackCount > 1)
        report(2 + (38 / trackCount) * (k + 1));
    }
    in.close();
    report(40);
  }

  void readTrack(int k, int trackCount) {
    Q_UNUSED(trackCount)
    char magic[4];
    for (char &c : magic)
      c = char(trackByte());
    if (std::memcmp(magic, "MTrk", 4) != 0)
      refuse(PhraseConvertResult::BrokenFile,
             QStringLiteral("Track %1 does not begin with \"MTrk\".").arg(trackText()));
    for (int i = 0; i < 4; ++i) // the length: a track is read up to its End of Track
      trackByte();
    phraseTrace("MTrk %d\n", k);

    quint32 clock = 0;
    quint8 running = 0xFF;
    for (;;) {
      clock += variableLength();
      const quint8 first = trackByte();
      const bool runningStatus = first < 0x80;
      const quint8 status = runningStatus ? running : first;
      bool pending = runningStatus;
      auto data = [&]() -> quint8 {
        if (pending) {
          pending = false;
          return first;
        }
        return trackByte();
      };

      if (status == 0xFF) {
        const quint8 type = data();
        const quint32 size = variableLength();
        if (type == 0x2F) {
          skip(size);
          songEnd = qMax(songEnd, clock);
          phraseTrace("%u end of track\n", clock);
          return;
        }
        if (type == 0x03 && k == 0)
          readSongName(size);
        else if (type == 0x58)
          readTimeSignature(clock, size);
        else
          skip(size);
      } else if (status == 0xF0 || status == 0xF7) {
        skip(variableLength());
      } else if (status >= 0xF0) {
        const int count = status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
        for (int i = 0; i < count; ++i)
          data();
      } else {
        running = status;
        readChannelMessage(clock, status, data);
      }
      if (events.size() >= size_t(kSmfEventCapacity)) {
        phraseTrace("event table full\n");
        in.close();
        refuse(PhraseConvertResult::TooLarge,
               QStringLiteral("Channel %1 holds %2 or more events to convert.")
                   .arg(channelText(), countText(kSmfEventCapacity)));
      }
    }
  }

  void readSongName(quint32 size) {
    std::memset(songName, ' ', SongNameSize);
    const quint32 kept = qMin<quint32>(size, SongNameSize);
    for (quint32 i = 0; i < kept; ++i)
      songName[i] = char(trackByte());
    skip(size - kept);
    phraseTrace("song name \"%.12s\"\n", songName);
  }

  void readTimeSignature(quint32 clock, quint32 size) {
    if (size < 2) {
      skip(size);
      return;
    }
    const quint8 numerator = trackByte();
    const quint8 exponent = trackByte();
    skip(size - 2);
    const quint64 whole = quint64(numerator) * 4 * division;
    const quint64 ticks = exponent >= 32 ? 0 : whole >> exponent;
    phraseTrace("%u time signature %u/2^%u, %llu ticks per measure\n", clock, numerator,
                exponent, static_cast<unsigned long long>(ticks));
    // A measure of no ticks would never end.
    if (ticks == 0)
      refuse(PhraseConvertResult::NotSmf,
             QStringLiteral("Track %1 holds a time signature whose measure is 0 ticks long.").arg(trackText()));
    if (signatures.size() >= size_t(kSmfTimeSignatureCapacity))
      refuse(PhraseConvertResult::TooLarge, QStringLiteral("The file holds more than %1 time signatures.")
                                                 .arg(countText(kSmfTimeSignatureCapacity)));
    signatures.push_back({clock, quint32(ticks), quint32(numerator) << 8 | (1u << exponent)});
  }

  // Reads the data bytes of a channel message and collects it when it is
  // on the chosen channel and passes the filter.  A collected message whose
  // data byte has its top bit set would break the record framing: the file
  // is broken.
  template <typename DataFn>
  void readChannelMessage(quint32 clock, quint8 status, DataFn &data) {
    const int channel = status & 0x0F;
    const quint8 kind = status & 0xF0;
    const bool ours = channel == o.channel;
    auto check = [this](quint8 a, quint8 b) {
      if ((a | b) & 0x80) {
        phraseTrace("data byte with the top bit set in a collected message\n");
        refuse(PhraseConvertResult::BrokenFile,
               QStringLiteral("Track %1 holds a channel message with a data byte above 127.").arg(trackText()));
      }
    };
    switch (kind) {
    case 0x80:
    case 0x90: {
      const quint8 key = data();
      const quint8 velocity = data();
      if (kind == 0x90 && velocity != 0) {
        noteChannels |= 1u << channel;
        if (ours)
          ++channelMessages;
      }
      if (!ours || !o.notePass)
        return;
      check(key, velocity);
      if (kind == 0x90 && velocity != 0) {
        collect(clock, KindNoteOn, key, velocity);
      } else {
        collect(clock, KindNoteOff, key, kind == 0x90 ? 0 : velocity);
        if (kind == 0x80)
          noteOffFlags |= velocity == 0 ? 1 : velocity == 64 ? 2 : 4;
      }
      return;
    }
    case 0xB0: {
      const quint8 controller = data();
      const quint8 value = data();
      if (!ours)
        return;
      if (controller < kPhraseControllerCount)
        ++channelMessages;
      if (controller < kPhraseControllerCount && o.ccPass[controller]) {
        check(controller, value);
        collect(clock, KindControl, controller, value);
      }
      return;
    }
    case 0xE0: {
      const quint8 lsb = data();
      const quint8 msb = data();
      if (ours)
        ++channelMessages;
      if (!ours || !o.pitchBendPass)
        return;
      check(lsb, msb);
      collect(clock, KindPitchBend, lsb, msb);
      return;
    }
    case 0xA0:
      data();
      data();
      return;
    default: // 0xC0, 0xD0
      data();
      return;
    }
  }

  void collect(quint32 time, quint32 kind, quint32 data1, quint32 data2) {
    events.push_back({time, kind, data1, data2});
    phraseTrace("%u collect %02X %u %u\n", time, kind, data1, data2);
  }

  // ----- Ordering and measures

  void order() {
    const auto byTime = [](const auto &a, const auto &b) { return a.time < b.time; };
    std::stable_sort(events.begin(), events.end(), byTime);
    // The sort is reported as it proceeds over the events; a value equal to
    // the one before is not reported again.
    const size_t n = events.size();
    int last = -1;
    for (size_t i = 1; i < n; ++i) {
      const int done = 40 + int((i * 20) / n);
      if (done != last)
        report(done);
      last = done;
    }
    std::stable_sort(signatures.begin(), signatures.end(), byTime);
    events.push_back({songEnd, KindEnd, 0, 0});
    report(60);

    segments.push_back({0, qint64(DefaultNumerator) * division, DefaultNumerator << 8 | 4});
    for (const SmfTimeSignature &s : signatures) {
      if (qint64(s.time) == segments.back().start)
        segments.back() = {s.time, s.measureTicks, s.signature}; // the last one holds
      else
        segments.push_back({s.time, s.measureTicks, s.signature});
    }
  }

  const Segment &segmentAt(qint64 t) const {
    size_t k = 0;
    while (k + 1 < segments.size() && segments[k + 1].start <= t)
      ++k;
    return segments[k];
  }

  // Start of measure m (from 1).  A time signature begins a new measure; a
  // measure that it cuts short counts as a measure of its own.
  qint64 measureStart(qint64 m) const {
    qint64 measure = 1;
    for (size_t k = 0; k < segments.size(); ++k) {
      const Segment &s = segments[k];
      if (k + 1 == segments.size())
        return qMin(FarTicks, s.start + (m - measure) * s.ticks);
      const qint64 span = segments[k + 1].start - s.start;
      const qint64 count = (span + s.ticks - 1) / s.ticks;
      if (m - measure < count)
        return s.start + (m - measure) * s.ticks;
      measure += count;
    }
    return FarTicks;
  }

  // The end of the measure that t falls in; t itself on a boundary.
  qint64 measureEndOf(qint64 t) const {
    size_t k = 0;
    while (k + 1 < segments.size() && segments[k + 1].start <= t)
      ++k;
    const Segment &s = segments[k];
    const qint64 offset = t - s.start;
    if (offset % s.ticks == 0)
      return t;
    qint64 end = s.start + (offset / s.ticks + 1) * s.ticks;
    if (k + 1 < segments.size())
      end = qMin(end, segments[k + 1].start);
    return end;
  }

  qint64 clock(qint64 t) const { return t * kPhraseClocksPerQuarter / division; }
  qint64 clocks(qint64 ticks) const { return ticks * kPhraseClocksPerQuarter / division; }
  qint64 clocksRoundedUp(qint64 ticks) const {
    return (ticks * kPhraseClocksPerQuarter + division - 1) / division;
  }

  // ----- Writing

  void putRecord(int b0, int b1, int b2, int b3, int b4) {
    const char r[kPhraseRecordSize] = {char(b0), char(b1), char(b2), char(b3), char(b4)};
    if (out->write(r, kPhraseRecordSize) != kPhraseRecordSize)
      throw PhraseConvertResult::OutputFailed;
    recordBytes += kPhraseRecordSize;
  }
  // The delta byte of the record that follows: a delta above 255 goes into
  // a long-delta record first.
  int deltaByte(qint64 delta) {
    if (delta < 0)
      delta = 0;
    if (delta <= 255)
      return int(delta);
    const quint32 d = quint32(qMin<qint64>(delta, 0xFFFFFFFF));
    putRecord(d & 0xFF, LongDeltaKind, d >> 8 & 0xFF, d >> 16 & 0xFF, d >> 24 & 0xFF);
    return 0;
  }
  void checkSize() {
    if (recordBytes > kPhraseRecordBytesMax) {
      phraseTrace("record area full\n");
      output->cancel();
      refuse(PhraseConvertResult::TooLarge,
             QStringLiteral("The phrase would outgrow the keyboard's %1 bytes of phrase records: "
                            "convert a shorter range or block some events.")
                 .arg(countText(kPhraseRecordBytesMax)));
    }
  }

  static void putLe32(char *p, quint32 v) {
    for (int i = 0; i < 4; ++i)
      p[i] = char(v >> (8 * i) & 0xFF);
  }

  void write() {
    const int n = int(events.size()) - 1; // the end entry is at n
    const qint64 end = songEnd;

    // Header time signature: the one in force at the start point.
    const int startMode = (o.startMode >= 1 && o.startMode <= 3) ? o.startMode : 0;
    qint64 S = 0;
    int first = 0;
    int mode = startMode;
    if (mode == 1) {
      int on = 0;
      while (on < n && events[size_t(on)].kind != KindNoteOn)
        ++on;
      if (on < n) {
        S = events[size_t(on)].time;
        while (first < n && qint64(events[size_t(first)].time) < S)
          ++first;
      } else {
        mode = 2;
      }
    }
    if (mode == 2) {
      S = events[0].time;
      first = 0;
    } else if (mode == 3) {
      S = measureStart(qMax(1, o.startMeasure));
      while (first < n && qint64(events[size_t(first)].time) < S)
        ++first;
    }

    const Segment &sig = segmentAt(S);
    qint64 measureTicks = sig.ticks;
    int numerator = int(sig.signature >> 8);
    int beat = int((measureTicks / numerator) * kPhraseClocksPerQuarter / division);
    const bool usable = (beat == 96 && numerator >= 2 && numerator <= 8) ||
                        (beat == 48 && numerator >= 2 && numerator <= 16);
    if (!usable) {
      beat = kPhraseClocksPerQuarter;
      numerator = DefaultNumerator;
      measureTicks = qint64(DefaultNumerator) * division;
    }
    const qint64 Mh = clocks(measureTicks);
    phraseTrace("start %lld at entry %d, header %d beats of %d clocks\n",
                static_cast<long long>(S), first, numerator, beat);

    const int endMode = (o.endMode == 1 || o.endMode == 2) ? o.endMode : 0;
    const qint64 Ee = endMode == 2 ? measureStart(qMax<qint64>(1, qint64(o.endMeasure) + 1)) : 0;

    output = std::make_unique<CheckedFileWriter>(o.outputPath);
    // The phrase is made from the MIDI file: no more open than it.
    output->setNoMoreOpenThan(o.inputPath);
    if (!output->open())
      throw PhraseConvertResult::OutputFailed;
    out = output->device();
    char header[kPhraseHeaderSize] = {};
    std::memcpy(header, "PDRQ", 4);
    putLe32(header + 4, 44);
    putLe32(header + 8, 1);
    putLe32(header + 12, 384);
    header[17] = 24;
    header[18] = 4;
    std::memcpy(header + 22, Untitled, SongNameSize);
    if (out->write(header, kPhraseHeaderSize) != kPhraseHeaderSize)
      throw PhraseConvertResult::OutputFailed;

    qint64 p = S;
    int attack = 0;
    int release = 0;
    bool content = false;
    qint64 lastEventEnd = S; // end point for Last Event
    const auto progressAt = [n](int i) { report(60 + (38 * i) / (n + 1)); };
    progressAt(first);

    for (int i = first; i <= n; ++i) {
      const SmfEvent &e = events[size_t(i)];
      const bool isEnd = i == n;
      const bool pastEnd = endMode == 2 && !isEnd && e.kind != KindNoteOff && e.time >= Ee;
      if (isEnd || pastEnd) {
        qint64 E;
        qint64 delta;
        if (pastEnd || endMode == 2)
          E = pastEnd ? Ee : qMin(lastEventEnd, Ee);
        else if (endMode == 1)
          E = lastEventEnd;
        else
          E = measureEndOf(end);
        const qint64 L = qMax<qint64>(0, clocks(E - S));
        const qint64 r = (Mh - L % Mh) % Mh;
        if (endMode == 0)
          delta = clock(end) - clock(p) + clocksRoundedUp(E - end) + r;
        else if (endMode == 1)
          delta = clocks(E - p) + r;
        else
          delta = clock(E) - clock(p) + r;
        phraseTrace("end %lld, length %lld + %lld clocks\n", static_cast<long long>(E),
                    static_cast<long long>(L), static_cast<long long>(r));
        const int d = deltaByte(delta);
        putRecord(d, KindEnd, 0, 0, 0);
        checkSize();
        progressAt(i);
        if (!content)
          break;
        finishHeader(quint32(L + r), beat, numerator);
        return;
      }
      switch (e.kind) {
      case KindNoteOff:
        continue;
      case KindControl:
        if (e.data1 == ControllerVelocityPrefix) {
          attack = int(e.data2);
          continue;
        }
        putRecord(deltaByte(clock(e.time) - clock(p)), 0x80, KindControl, int(e.data1),
                  int(e.data2));
        lastEventEnd = e.time;
        break;
      case KindPitchBend:
        putRecord(deltaByte(clock(e.time) - clock(p)), 0x80, KindPitchBend, int(e.data1),
                  int(e.data2));
        lastEventEnd = e.time;
        break;
      case KindNoteOn:
        lastEventEnd = writeNote(i, n, p, attack, release);
        break;
      default:
        continue;
      }
      content = true;
      p = e.time;
      checkSize();
      progressAt(i);
    }
    output->cancel();
    refuse(PhraseConvertResult::BrokenFile, nothingWrittenReason()); // nothing but the end was written
  }

  // Writes the note of entry i as a plain or an extended note; the time its
  // sound ends.
  qint64 writeNote(int i, int n, qint64 p, int &attack, int &release) {
    const SmfEvent &on = events[size_t(i)];
    int off = i + 1;
    while (off < n) {
      const SmfEvent &e = events[size_t(off)];
      if (e.kind == KindControl && e.data1 == ControllerVelocityPrefix)
        release = int(e.data2);
      if (e.kind == KindNoteOff && e.data1 == on.data1)
        break;
      ++off;
    }
    const qint64 delta = clock(on.time) - clock(p);
    if (off >= n) {
      // No note off: the note sounds to the end of the song.
      const qint64 gate = qMin<qint64>(GateMax, clocks(qint64(songEnd) - on.time));
      putRecord(deltaByte(delta), int(on.data1), int(on.data2), int(gate >> 8 & 0x7F),
                int(gate & 0xFF));
      attack = release = 0;
      return songEnd;
    }
    const SmfEvent &noteOff = events[size_t(off)];
    const qint64 ticks = qint64(noteOff.time) - on.time;
    // The gate keeps 15 bits: a longer note is held for the longest gate.
    const qint64 gate = qMin<qint64>(GateMax, clocks(ticks));
    const int offVelocity = int(noteOff.data2);
    const bool plain = attack == 0 && release == 0 &&
                       (offVelocity == 64 || (offVelocity == 0 && !(noteOffFlags & 6)));
    if (plain) {
      putRecord(deltaByte(delta), int(on.data1), int(on.data2), int(gate >> 8 & 0x7F),
                int(gate & 0xFF));
    } else {
      putRecord(deltaByte(delta), ExtendedNoteKind, attack, offVelocity, release);
      putRecord(0, int(on.data1), int(on.data2), int(gate >> 8 & 0x7F), int(gate & 0xFF));
      attack = release = 0;
    }
    return on.time + ticks;
  }

  void finishHeader(quint32 length, int beat, int numerator) {
    report(98);
    if (PhraseSongNameHook hook = g_songNameHook.load())
      hook(songName, SongNameSize);
    char v[4];
    auto patch = [this](qint64 offset, const char *bytes, int size) {
      if (!out->seek(offset) || out->write(bytes, size) != size)
        throw PhraseConvertResult::OutputFailed;
    };
    putLe32(v, quint32(kPhraseHeaderSize + recordBytes));
    patch(4, v, 4);
    putLe32(v, length);
    patch(12, v, 4);
    const char time[2] = {char(beat), char(numerator)};
    patch(17, time, 2);
    patch(22, songName, SongNameSize);
    if (!output->commit())
      throw PhraseConvertResult::OutputFailed;
    report(100);
  }
};

} // namespace

PhraseConvertOptions &phraseConvertOptions() {
  static PhraseConvertOptions options;
  return options;
}

void setPhraseProgressHook(PhraseProgressHook hook) { g_progressHook.store(hook); }
void setPhraseSongNameHook(PhraseSongNameHook hook) { g_songNameHook.store(hook); }

int convertSmfToPhrase(QString *reason) {
  Conversion conversion(phraseConvertOptions());
  const int result = conversion.run();
  if (reason)
    *reason = result == PhraseConvertResult::Converted ? QString() : conversion.reason();
  return result;
}

void setPhraseTraceEnabled(bool enabled) { g_trace.store(enabled); }

void phraseTrace(const char *format, ...) {
  if (!g_trace.load())
    return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stdout, format, args);
  va_end(args);
}

} // namespace etc
} // namespace lorb
} // namespace kiv

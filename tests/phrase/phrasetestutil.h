/*
 * Builds MIDI input as byte strings and decodes phrase output, so both sides of a conversion can
 * be checked in memory. Track calls append delta-timed events to one body; smf() then wraps each
 * body in a chunk behind the file header. In the other direction, readPhrase() checks the frame,
 * sums record deltas into absolute clocks and sorts the records into notes and events. MIDI
 * numbers are written high byte first, while the phrase header is read low byte first.
 */
#pragma once
// Helpers of the phrase converter tests: a small Standard MIDI File writer
// for hand-made cases, and a reader of phrase data that walks the records
// back into notes and events with their clock positions.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QVector>

#include <initializer_list>

namespace phrasetest {

// Keeps the low 8 bits of each value, so callers can pass unmasked shifts: be16(480) gives 01 E0.
inline QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values)
    out.append(char(v & 0xFF));
  return out;
}
inline QByteArray be16(int v) { return bytes({v >> 8, v}); }
inline QByteArray be32(quint32 v) { return bytes({int(v >> 24), int(v >> 16), int(v >> 8), int(v)}); }
// Seven bits per byte, with the top bit set on all but the last: 200 becomes 81 48, and 0 still
// gives one byte.
inline QByteArray vlq(quint32 v) {
  QByteArray out(1, char(v & 0x7F));
  while (v >>= 7)
    out.prepend(char(0x80 | (v & 0x7F)));
  return out;
}

// One track: events appended with their delta ticks.
struct Track {
  QByteArray body;
  Track &raw(quint32 delta, const QByteArray &event) {
    body += vlq(delta) + event;
    return *this;
  }
  // Writes the full status byte each time, without running status. The callers OR `ch` into it, so
  // it must stay within 0 to 15: 16 would turn the 0x80 of off() into 0x90.
  Track &channel(quint32 delta, int status, int a, int b) {
    return raw(delta, bytes({status, a, b}));
  }
  Track &on(quint32 delta, int key, int velocity, int ch = 0) {
    return channel(delta, 0x90 | ch, key, velocity);
  }
  Track &off(quint32 delta, int key, int velocity = 64, int ch = 0) {
    return channel(delta, 0x80 | ch, key, velocity);
  }
  Track &cc(quint32 delta, int controller, int value, int ch = 0) {
    return channel(delta, 0xB0 | ch, controller, value);
  }
  Track &bend(quint32 delta, int lsb, int msb, int ch = 0) {
    return channel(delta, 0xE0 | ch, lsb, msb);
  }
  Track &meta(quint32 delta, int type, const QByteArray &data) {
    return raw(delta, bytes({0xFF, type}) + vlq(quint32(data.size())) + data);
  }
  Track &name(const QByteArray &text) { return meta(0, 0x03, text); }
  // The denominator is a power of two: 6/8 is numerator 6, exponent 3.
  Track &timeSignature(quint32 delta, int numerator, int exponent) {
    return meta(delta, 0x58, bytes({numerator, exponent, 24, 8}));
  }
  Track &end(quint32 delta) { return meta(delta, 0x2F, QByteArray()); }
  // Adds no end-of-track event; call end() last when the track needs one.
  QByteArray chunk() const { return "MTrk" + be32(quint32(body.size())) + body; }
};

inline QByteArray smf(int format, int division, const QList<Track> &tracks) {
  QByteArray out = "MThd" + be32(6) + be16(format) + be16(tracks.size()) + be16(division);
  for (const Track &t : tracks)
    out += t.chunk();
  return out;
}

// Path of a file of the phrase fixtures (made by tools/make_phrase_fixtures.py).
inline QString fixture(const QString &name) {
  return QString::fromLocal8Bit(qgetenv("VQ_FIXTURES")) + QStringLiteral("/phrase/") + name;
}

inline bool writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
inline QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline quint32 le32(const QByteArray &b, int at) {
  quint32 v = 0;
  for (int i = 3; i >= 0; --i)
    v = v << 8 | quint8(b.at(at + i));
  return v;
}

// A phrase read back: the header fields and the records as events at their
// clock positions.
struct PhraseNote {
  quint32 clock;
  int key;
  int velocity;
  int gate;
  bool extended;
  int attackPrefix;
  int offVelocity;
  int releasePrefix;
};
struct PhraseEvent {
  quint32 clock;
  int kind; // 0xB0 or 0xE0
  int a;
  int b;
};
struct Phrase {
  bool valid = false;
  quint32 totalSize = 0;
  quint32 length = 0;
  int beat = 0;
  int beats = 0;
  QByteArray name;
  QVector<PhraseNote> notes;
  QVector<PhraseEvent> events;
  quint32 endClock = 0; // position of the end record
  int recordCount = 0;
};

inline Phrase readPhrase(const QByteArray &b) {
  Phrase p;
  // The smallest accepted input is the 34-byte header plus one 5-byte record.
  if (b.size() < 39 || !b.startsWith("PDRQ") || (b.size() - 34) % 5 != 0)
    return p;
  p.totalSize = le32(b, 4);
  p.length = le32(b, 12);
  p.beat = quint8(b.at(17));
  p.beats = quint8(b.at(18));
  p.name = b.mid(22, 12);
  quint32 now = 0;
  quint32 carried = 0;
  bool haveCarried = false;
  for (int at = 34; at < b.size(); at += 5) {
    ++p.recordCount;
    const auto u = [&](int i) { return int(quint8(b.at(at + i))); };
    quint32 delta = quint32(u(0));
    // A long delta applies to the next record: 00 FF 01 00 00 carries 256 clocks. A second one in
    // a row replaces the first.
    if (u(1) == 0xFF) {
      carried = quint32(u(0)) | quint32(u(2)) << 8 | quint32(u(3)) << 16 | quint32(u(4)) << 24;
      haveCarried = true;
      continue;
    }
    if (haveCarried) {
      if (delta != 0)
        return p; // the record after a long delta has delta 0
      delta = carried;
      haveCarried = false;
    }
    now += delta;
    if (u(1) == 0xFC) {
      p.endClock = now;
      // Valid only if the end record is the last; the other returns leave `valid` false with
      // whatever was read so far.
      p.valid = at + 5 == b.size();
      return p;
    }
    if (u(1) == 0x80) {
      p.events.append({now, u(2), u(3), u(4)});
    } else if (u(1) == 0xAA) {
      // Read these before moving `at`: `u` captures it by reference and would then see the second
      // record.
      const int attack = u(2), offVelocity = u(3), release = u(4);
      at += 5;
      ++p.recordCount;
      if (at + 5 > b.size() || quint8(b.at(at)) != 0)
        return p;
      const auto v = [&](int i) { return int(quint8(b.at(at + i))); };
      // The gate is high byte first: 01 2C is 300.
      p.notes.append({now, v(1), v(2), v(3) << 8 | v(4), true, attack, offVelocity, release});
    } else if (u(1) < 0x80) {
      p.notes.append({now, u(1), u(2), u(3) << 8 | u(4), false, 0, 0, 0});
    } else {
      return p;
    }
  }
  return p;
}

} // namespace phrasetest

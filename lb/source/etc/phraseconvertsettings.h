#pragma once

#include <QSet>
#include <QString>

namespace kiv {
namespace lorb {
namespace etc {

// Number of phrase event kinds: 0 note on/off, 1 pitch bend, 2 + n control
// change n for n = 0..101.  The index kPhraseEventCount itself stands for
// "no such event".
constexpr int kPhraseEventCount = 104;

// Options of one phrase conversion, as kept by the settings object.
struct PhraseConvertSettings {
  qint32 channel = 0;      // MIDI channel 0..15
  qint32 from = 1;         // 0 song start, 1 first note, 2 first event, 3 measure
  qint32 fromMeasure = 1;
  qint32 to = 1;           // 0 song end, 1 last event, 2 measure
  qint32 toMeasure = 9999;
  QSet<int> blockingEvents; // event indexes that are not converted

  bool operator==(const PhraseConvertSettings &o) const {
    return channel == o.channel && from == o.from && fromMeasure == o.fromMeasure &&
           to == o.to && toMeasure == o.toMeasure && blockingEvents == o.blockingEvents;
  }
  bool operator!=(const PhraseConvertSettings &o) const { return !(*this == o); }
};

// Key name of an event index: "Note", "PitchBend", "CC000".."CC101";
// empty for an index outside 0..103.
QString phraseEventName(int index);

// Index of a key name made by phraseEventName (exact, case-sensitive);
// kPhraseEventCount (104) for any other text.
int phraseEventFromName(const QString &name);

// Display name of an event index as the settings panel lists it: "Note
// On/Off", "Pitch Bend", then "CC000:Bank MSB" .. "CC101:RPN MSB" (a
// controller without a label reads like "CC002:"); empty outside 0..103.
QString phraseEventDisplayName(int index);

// Every event index, 0..103.
QSet<int> allPhraseEvents();

} // namespace etc
} // namespace lorb
} // namespace kiv

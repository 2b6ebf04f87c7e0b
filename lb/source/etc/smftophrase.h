#pragma once
// Conversion of a Standard MIDI File (format 0 or 1) into the keyboard's
// phrase data: a 34-byte header beginning "PDRQ" and 5-byte event records at
// 96 clocks per quarter note.  One MIDI channel is taken; notes, pitch bend
// and controllers 0..101 can be filtered out; the phrase is cut at a chosen
// start and end and rounded to whole measures of the time signature in force
// at its start.
//
// The converter works on process-wide options and hooks: only one
// conversion may run at a time.  PhraseConverter holds the lock around a
// whole run, sets the options and installs the hooks.

#include <QString>
#include <QtGlobal>

namespace kiv {
namespace lorb {
namespace etc {

// Results of convertSmfToPhrase.
namespace PhraseConvertResult {
enum T : int {
  Converted = 0,
  InputNotOpened = 1,
  BrokenFile = 2,   // bad track chunk, input ends inside a track, bad data, or nothing to write
  TooLarge = 3,     // too many events, or the records outgrow the record area
  NotSmf = 4,       // no "MThd", format other than 0 or 1, a division or a measure of 0 ticks
  OutputFailed = 5, // the phrase data file cannot be created or written
};
}

constexpr int kPhraseHeaderSize = 34;
constexpr int kPhraseRecordSize = 5;
constexpr int kPhraseRecordBytesMax = 8191;
constexpr int kPhraseClocksPerQuarter = 96;
constexpr int kSmfEventCapacity = 82000;
constexpr int kSmfTimeSignatureCapacity = 82000;
constexpr int kPhraseControllerCount = 102; // controllers 0..101 can pass

// Options of the next conversion.  Start modes: 0 beginning of the song,
// 1 first note, 2 first event, 3 selected measure.  End modes: 0 end of the
// song, 1 last event, 2 selected measure.  Measures count from 1.
struct PhraseConvertOptions {
  int channel = 0;
  int startMode = 0;
  int endMode = 0;
  int startMeasure = 1;
  int endMeasure = 9999;
  int notePass = 1;
  int pitchBendPass = 1;
  int ccPass[kPhraseControllerCount];
  QString inputPath;
  QString outputPath;

  PhraseConvertOptions() {
    for (int &p : ccPass)
      p = 1;
  }
};

// The process-wide options read by convertSmfToPhrase.
PhraseConvertOptions &phraseConvertOptions();

// One collected channel event.  kind: 0x80 note off, 0x90 note on, 0xB0
// control change, 0xE0 pitch bend, 0xFC end of the song.
struct SmfEvent {
  quint32 time;  // SMF ticks from the start of the event's track
  quint32 kind;
  quint32 data1; // key, controller, or pitch-bend low 7 bits
  quint32 data2; // velocity, value, or pitch-bend high 7 bits
};

// One time signature: its time, the ticks of one measure and
// numerator << 8 | denominator.
struct SmfTimeSignature {
  quint32 time;
  quint32 measureTicks;
  quint32 signature;
};

// Hooks called during a conversion, on the converting thread.
using PhraseProgressHook = void (*)(int done, int total);
// May rewrite the 12-byte song name in place just before it is stored.
using PhraseSongNameHook = void (*)(char *name, int length);
void setPhraseProgressHook(PhraseProgressHook hook);
void setPhraseSongNameHook(PhraseSongNameHook hook);

// Converts options().inputPath into options().outputPath; a result code of
// PhraseConvertResult.  Only Converted leaves a complete output file.  When
// reason is given it receives, for a file that is refused, what is wrong with
// the file or what it lacks, as one sentence for the user; else it is empty.
int convertSmfToPhrase(QString *reason = nullptr);

// The converter's trace of chunks, events and decisions on standard output;
// off unless switched on (diagnostics only).
void setPhraseTraceEnabled(bool enabled);
void phraseTrace(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace etc
} // namespace lorb
} // namespace kiv

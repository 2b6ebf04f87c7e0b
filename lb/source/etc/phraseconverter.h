#pragma once
// The Qt face of the SMF-to-phrase converter: one object per conversion
// (the phrase-convert command makes one on the communication thread).  It
// turns the user's settings into the converter's options, runs the
// converter under one process-wide lock, so conversions never overlap, and
// relays the converter's progress as a signal.

#include <QObject>
#include <QString>

#include "lb/source/etc/phraseconvertsettings.h"

namespace kiv {
namespace lorb {
namespace etc {

class PhraseConverter : public QObject {
  Q_OBJECT
public:
  // Installs the converter's progress and song-name hooks (again).
  explicit PhraseConverter(QObject *parent = nullptr);

  // Converts the MIDI file into phrase data written to phrasePath; the
  // converter's result (0 converted, 1 input not opened, 2 track or content
  // error, 3 too many events or too large, 4 not a format 0/1 Standard MIDI
  // File, 5 write error).  reason, when given, receives why a file is
  // refused (empty otherwise).  Callable from any thread; one call runs at
  // a time.
  int convert(const PhraseConvertSettings &settings, const QString &midiPath,
              const QString &phrasePath, QString *reason = nullptr);

signals:
  void progress(int done, int total);
};

// Fills the converter's process-wide options from the settings.
void applyPhraseConvertSettings(const PhraseConvertSettings &settings);

// The hooks the converter object installs: progress goes to the running
// converter's signal; the song name gets its unprintable characters
// replaced (a zero byte by a blank, others by "_"), keeping its length.
void phraseProgressCallback(int done, int total);
void phraseSongNameCallback(char *name, int length);

} // namespace etc
} // namespace lorb
} // namespace kiv

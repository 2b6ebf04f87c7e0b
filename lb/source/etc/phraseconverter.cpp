/*
 * Runs the converter behind convert(), which feeds it through process-wide options and hears from
 * it through process-wide hooks. The hooks are plain functions without an object pointer, so
 * g_running tells the progress hook which object is converting. The mutex covers filling the
 * options, the run and the clearing of g_running, so one conversion never sees another's options
 * or signals to its object.
 */
#include "lb/source/etc/phraseconverter.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cstring>

#include "lb/source/etc/filenamerules.h"
#include "lb/source/etc/smftophrase.h"

namespace kiv {
namespace lorb {
namespace etc {

namespace {
std::atomic<PhraseConverter *> g_running{nullptr};

QMutex &conversionMutex() {
  static QMutex mutex;
  return mutex;
}
} // namespace

PhraseConverter::PhraseConverter(QObject *parent) : QObject(parent) {
  setPhraseProgressHook(&phraseProgressCallback);
  setPhraseSongNameHook(&phraseSongNameCallback);
}

int PhraseConverter::convert(const PhraseConvertSettings &settings, const QString &midiPath,
                             const QString &phrasePath, QString *reason) {
  // Held until return and not recursive: a slot connected directly to progress() must not call
  // convert() again, or the thread waits for itself.
  QMutexLocker lock(&conversionMutex());
  applyPhraseConvertSettings(settings);
  // The converter opens the files by their full path, so any name the file
  // system holds works.
  PhraseConvertOptions &options = phraseConvertOptions();
  options.inputPath = midiPath;
  options.outputPath = phrasePath;
  g_running.store(this);
  const int result = convertSmfToPhrase(reason);
  g_running.store(nullptr);
  // A result outside the known range is reported as InputNotOpened, so callers meet only the
  // documented codes.
  return (result >= PhraseConvertResult::Converted && result <= PhraseConvertResult::OutputFailed)
             ? result
             : int(PhraseConvertResult::InputNotOpened);
}

// Takes no lock itself; convert() calls it with the mutex held. Out-of-range modes fall back to 0,
// the song start or end.
void applyPhraseConvertSettings(const PhraseConvertSettings &settings) {
  PhraseConvertOptions &o = phraseConvertOptions();
  o.channel = settings.channel;
  o.startMode = (settings.from >= 1 && settings.from <= 3) ? settings.from : 0;
  o.startMeasure = settings.fromMeasure;
  o.endMode = (settings.to == 1 || settings.to == 2) ? settings.to : 0;
  o.endMeasure = settings.toMeasure;
  o.notePass = settings.blockingEvents.contains(0) ? 0 : 1;
  o.pitchBendPass = settings.blockingEvents.contains(1) ? 0 : 1;
  // Controller n is event index n + 2, so blocking index 9 sets ccPass[7] to 0.
  for (int n = 0; n < kPhraseControllerCount; ++n)
    o.ccPass[n] = settings.blockingEvents.contains(n + 2) ? 0 : 1;
}

void phraseProgressCallback(int done, int total) {
  if (PhraseConverter *converter = g_running.load())
    emit converter->progress(done, total);
}

void phraseSongNameCallback(char *name, int length) {
  if (!name)
    return;
  // A negative length means the name is zero-terminated and is measured here. The buffer is
  // rewritten in place within that size, and no terminator is added.
  const int size = length < 0 ? int(std::strlen(name)) : length;
  const QByteArray fixed =
      printableAsciiText(QString::fromLatin1(name, size)).toLatin1();
  std::memset(name, ' ', size_t(size));
  std::memcpy(name, fixed.constData(), size_t(qMin(size, fixed.size())));
}

} // namespace etc
} // namespace lorb
} // namespace kiv

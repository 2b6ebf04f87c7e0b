#pragma once
// Converts one Standard MIDI File into phrase data on the communication
// thread and stores it as a phrase data file (".QPH") in the folder of the
// proposed destination, under the first free name made from its base name
// (an existing file is never replaced).  Needs no keyboard.

#include <QMetaType>
#include <QString>

#include "lb/source/comm/abstractcommand.h"
#include "lb/source/etc/phraseconvertsettings.h"

namespace kiv {
namespace lorb {
namespace comm {

// What a phrase conversion reports: its CommandErrorCode::T, the name of
// the file the failure concerns (the MIDI file, or the phrase file when it
// could not be stored), for a MIDI file the converter refused, why, and for
// a phrase file that could not be written, its path and the system's reason.
// Code 0: converted and stored.
struct PhraseConvertCommandResult {
  int errorCode = 0;
  QString fileName;
  QString reason;
  // Code 7: the file that could not be written and the system's reason.
  QString writeError;

  // The detail of the failure's message: the file name, and the reason on
  // a line of its own when there is one.
  QString detail() const;
};

class PhraseConvertCommand : public AbstractCommand {
  Q_OBJECT
public:
  explicit PhraseConvertCommand(QObject *parent = nullptr);

  void setMidiFilePath(const QString &path) { m_midiFilePath = path; }
  void setDestinationPath(const QString &path) { m_destinationPath = path; }
  void setSettings(const etc::PhraseConvertSettings &settings) { m_settings = settings; }
  QString midiFilePath() const { return m_midiFilePath; }
  QString destinationPath() const { return m_destinationPath; }
  const etc::PhraseConvertSettings &settings() const { return m_settings; }
  // The phrase file written by the last run; empty when none was.
  QString storedPath() const { return m_storedPath; }

  QVariant result() override;

protected:
  void begin() override;
  void step() override;
  bool clearQueueBeforeStart() const override { return false; }

private:
  void convert();

  QString m_midiFilePath;
  QString m_destinationPath;
  PhraseConvertCommandResult m_outcome;
  etc::PhraseConvertSettings m_settings;
  QString m_storedPath;
};

void registerPhraseConvertMetaTypes();

} // namespace comm
} // namespace lorb
} // namespace kiv

Q_DECLARE_METATYPE(kiv::lorb::comm::PhraseConvertCommandResult)

#pragma once
// The process-wide keyboard communicator: the tone editor's operations plus
// the model-name and firmware-revision reads of the connection check.

#include <QDir>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "lb/source/comm/bulktargetcheck.h"
#include "lb/source/comm/progresswiring.h"
#include "lb/source/data/bulkblock.h"
#include "lb/source/etc/phraseconvertsettings.h"
#include "ted/comm/keyboardcommunicatorted.h"

namespace kiv {
namespace lorb {
namespace data {
class KeyboardInfo;
}
namespace etc {
class GenericChecker;
}
namespace comm {

class AbstractCommand;
class KeyboardCommunicatorSupporter;

class KeyboardCommunicator : public kiv::ted::comm::KeyboardCommunicatorTed {
  Q_OBJECT
public:
  // The single communicator, created on the first call (of this or of
  // KeyboardCommunicatorTed::instance) with the application object as
  // parent.  Its construction searches for the keyboard and starts the
  // communication thread.  Tests install the MIDI backend, the time-outs and
  // the device-handler setup before the first call.
  static KeyboardCommunicator *instance();

  explicit KeyboardCommunicator(QObject *parent = nullptr);
  ~KeyboardCommunicator() override;

  // Blocking read of the firmware revision (six digits); 0 when nothing
  // was read or the text is not a decimal number.  Passes a suspension.
  unsigned readFirmwareVersion();
  // Queues a model-name read at priority 1 whose finished(QString) goes to
  // the receiver's slot (a SLOT() signature) with the given connection type.
  void enqueueModelNameRead(QObject *receiver, const char *slot, Qt::ConnectionType type);
  // Blocking model-name read; empty when the keyboard did not answer.
  QString readModelNameSync();
  // The model description of a keyboard that answered the model-name read
  // with `name`: the trimmed name must belong to a known model; then the
  // firmware revision is read (blocking) and both must give a description.
  // Null otherwise.  `revision` receives the revision read (0 when none).
  const data::KeyboardInfo *modelOfAnswer(const QString &name, unsigned *revision = nullptr);
  // modelOfAnswer of a blocking model-name read: the description of the
  // keyboard connected now, null when none answers as a known model.
  const data::KeyboardInfo *readConnectedModel();

  // ----- Command factories of the data views (keyboardcommunicator_factories.cpp)
  // Each builds its command, wires it to the caller, queues it and returns
  // at once; the long transfers (priority 4) are announced with
  // newHeavyCommandRegistered().
  void connectProgress(const ProgressWiring &wiring, AbstractCommand *command);
  // Sizes of every user area of the category on the current model
  // (priority 3); nothing is queued for a category without data category.
  void enqueueDataSizesGet(int category, QObject *receiver, const char *slot,
                           Qt::ConnectionType type);
  // The two reads return the queued command, so that a caller can later
  // take back its own reads (CommandQueue::removeIf) and no one else's.
  CommandPtr enqueueCategoryMemoryRead(int category, const QVariant &info, QObject *receiver,
                                       const char *slot);
  // An area read that is a step of a transfer of the user's data (the
  // backup's reading of the areas) carries that transfer's name
  // (AbstractCommand::transferName); the keyboard lists' reads have none.
  CommandPtr enqueueAreaDataRead(int category, unsigned number, int memType, QObject *receiver,
                                 const char *slot, int priority, Qt::ConnectionType type,
                                 const QString &transferName = QString());
  // The bulk transfers below are named by their start text
  // (AbstractCommand::transferName).
  // Receives the blocks in list order (the last one is the command's own).
  void enqueueBulkReceive(const QList<BulkBlock> &blocks, const QString &startText,
                          const BulkTargetCheck &check, const ProgressWiring &wiring);
  // The receive enqueueBulkReceive queues, built, wired and joined to the
  // cancel relay but not queued (null for no blocks); queueTransfer queues
  // it.  Receives that stand or fall together are all built before the
  // first is queued: the first can fail at once, and the relay then stops
  // and names every other, the ones not queued yet among them.
  CommandPtr newBulkReceive(const QList<BulkBlock> &blocks, const QString &startText,
                            const BulkTargetCheck &check, const ProgressWiring &wiring);
  // Queues a long transfer (a null one is ignored) and announces it.
  void queueTransfer(const CommandPtr &command);
  void enqueueBulkReceiveBlock(const BulkBlock &block, const QString &startText,
                               const BulkTargetCheck &check, const ProgressWiring &wiring);
  // Sends the blocks in list order (the last one is the command's own).
  void enqueueBulkSend(const QList<BulkBlock> &blocks, const QString &startText,
                       etc::GenericChecker *checker, const BulkTargetCheck &check,
                       const QString &lcdImage, const ProgressWiring &wiring);
  void enqueueBulkSendBlock(const BulkBlock &block, const QString &startText,
                            etc::GenericChecker *checker, const BulkTargetCheck &check,
                            const QString &lcdImage, const ProgressWiring &wiring);
  void enqueueFileCopy(const QString &sourcePath, const QString &baseName, const QString &suffix,
                       const QDir &destinationFolder, qint64 maxBytes, const QString &startText,
                       QObject *receiver, const char *startedSlot, const char *finishedSlot,
                       const char *progressSlot, QObject *canceler, const char *cancelSignal,
                       QObject *suspender, const char *suspendSignal);
  // Converts the MIDI file into a phrase data file beside destinationPath
  // (under a free name); the start information is the MIDI path.
  void enqueuePhraseConvert(const QString &midiFilePath, const QString &destinationPath,
                            const etc::PhraseConvertSettings &settings,
                            const ProgressWiring &wiring);
  // Converts a WAV file into the card's format and records it in the card
  // folder's control file (usedEntryIndex -1 appends an entry).
  void enqueueWaveFileCopyToSd(const QString &sourcePath, const QDir &cardFolder,
                               int usedEntryIndex, qint64 maxBytes, const QString &startText,
                               QObject *receiver, const char *startedSlot,
                               const char *finishedSlot, const char *progressSlot,
                               QObject *canceler, const char *cancelSignal, QObject *suspender,
                               const char *suspendSignal);
  // Exports a card recording as a levelled 44,100 Hz ".WAV" file.
  void enqueueRecordedAudioExport(const QString &sourcePath, const QString &exportName,
                                  const QDir &destinationFolder, qint64 maxBytes,
                                  const QString &startText, QObject *receiver,
                                  const char *startedSlot, const char *finishedSlot,
                                  const char *progressSlot, QObject *canceler,
                                  const char *cancelSignal, QObject *suspender,
                                  const char *suspendSignal);
  // Blocking forms (no time-out of their own).
  QList<unsigned> readDataSizesSync(int category);
  QString readAreaDataSync(bool *ok, int category, int number, int memType);
  // Queues the end of a series (priority 0) unless a long transfer is
  // queued or a bulk session is open; whether it was queued.
  bool enqueueMultipleBulkSendEndIfIdle(int category, int number);

private:
  QList<unsigned> waitDataSizes(KeyboardCommunicatorSupporter *supporter, int category);
};

} // namespace comm
} // namespace lorb
} // namespace kiv

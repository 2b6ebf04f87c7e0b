// Command factories of the keyboard communicator: each builds a command,
// wires it to its caller and into the cancel relay, stores its start
// information and queues it.

#include <QBuffer>
#include <QThread>

#include "lb/source/comm/areadatacommand.h"
#include "lb/source/comm/bulkreceivecommand.h"
#include "lb/source/comm/bulksendcommand.h"
#include "lb/source/comm/categorymemorycommand.h"
#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/datasizesgetcommand.h"
#include "lb/source/comm/filecopycommand.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/keyboardcommunicatorsupporter.h"
#include "lb/source/comm/phraseconvertcommand.h"
#include "lb/source/comm/wavefilecopytosdcommand.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "ted/comm/finishwaiter.h"

namespace kiv {
namespace lorb {
namespace comm {

namespace {
// Lower numbers are served first, so a short read queued at 3 goes ahead of the long transfers
// still waiting at 4.
constexpr int ReadPriority = 3;
// Also the number by which enqueueMultipleBulkSendEndIfIdle() counts long transfers: one queued at
// another priority would escape that count.
constexpr int HeavyPriority = 4;
const char *const LoadingImage = ":/lcd/loading.lcd";
const char *const SavingImage = ":/lcd/saving.lcd";

// Both overloads treat an empty name as "not wanted", and the second one a null pointer as well,
// so callers can leave out a slot or signal without a failing connect().
bool hasText(const QByteArray &s) { return !s.isEmpty(); }
bool hasText(const char *s) { return s && *s; }

// Shared by the queued and the blocking area read, so that both address an area in the same way.
// The command comes back without an owner; the caller has to put it into a CommandPtr.
AreaDataCommand *newAreaDataCommand(midi::DeviceHandler *handler, int category, unsigned number,
                                    int memType) {
  auto *command = new AreaDataCommand(handler);
  command->setCategory(category);
  command->setNumber(int(number));
  command->setMemType(memType);
  return command;
}
} // namespace

// Wires whatever parts of the wiring are filled in and skips the rest. Slots and signals are given
// as SLOT() and SIGNAL() text, which Qt matches at run time: a wrong signature compiles and merely
// leaves that connection out. Call it before queueing, or an early started() or finished() can be
// missed.
void KeyboardCommunicator::connectProgress(const ProgressWiring &wiring,
                                           AbstractCommand *command) {
  if (!command)
    return;
  if (wiring.receiver) {
    if (hasText(wiring.startedSlot))
      connect(command, SIGNAL(started(QVariant)), wiring.receiver,
              wiring.startedSlot.constData());
    if (hasText(wiring.finishedSlot))
      connect(command, SIGNAL(finished(QVariant)), wiring.receiver,
              wiring.finishedSlot.constData());
    if (hasText(wiring.progressSlot))
      connect(command, SIGNAL(progress(int, int)), wiring.receiver,
              wiring.progressSlot.constData());
  }
  if (wiring.canceler && hasText(wiring.cancelSignal))
    connect(wiring.canceler, wiring.cancelSignal.constData(), command, SLOT(cancel()));
  if (wiring.suspender && hasText(wiring.suspendSignal))
    connect(wiring.suspender, wiring.suspendSignal.constData(), command,
            SLOT(setSuspended(bool)));
}

void KeyboardCommunicator::enqueueDataSizesGet(int category, QObject *receiver, const char *slot,
                                               Qt::ConnectionType type) {
  // Without a data category the method returns before a command exists, so the receiver's slot is
  // not called. A blocking caller has to test for this itself, as waitDataSizes() does.
  const data::DataCategory *dataCategory = data::DataCategory::categoryFromPsCategory(category);
  if (!dataCategory)
    return;
  const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault();
  // Without a model the range becomes 0 to -1, which counts as having no areas.
  const int first = model ? model->firstAreaNumber(dataCategory) : 0;
  const int last = model ? model->lastAreaNumber(dataCategory) : -1;
  // A category without user areas gives an empty measurement.
  const bool none = last < first;
  // The empty range is passed as 1 to 0, for which the command reads nothing and still finishes
  // with an empty list. Casting -1 instead would give 4294967295 and turn "no areas" into a range
  // of over four billion reads.
  auto *command = new DataSizesGetCommand(deviceHandler(), category, none ? 1u : unsigned(first),
                                          none ? 0u : unsigned(last));
  CommandPtr pointer(command);
  // Connected before the command is queued, since the communication thread may run and finish it
  // at once.
  if (receiver && hasText(slot))
    connect(command, SIGNAL(finished(QVariant)), receiver, slot, type);
  enqueue(pointer, ReadPriority);
}

CommandPtr KeyboardCommunicator::enqueueCategoryMemoryRead(int category, const QVariant &info,
                                                           QObject *receiver, const char *slot) {
  auto *command = new CategoryMemoryCommand(deviceHandler(), category);
  // The info must be in place before enqueue(), after which the communication thread may already
  // be using the command.
  command->setInfo(info);
  CommandPtr pointer(command);
  // With the default connection type the slot runs in the receiver's own thread, so a receiver on
  // the GUI thread gets the result through its event loop.
  if (receiver && hasText(slot))
    connect(command, SIGNAL(finished(QVariant)), receiver, slot);
  enqueue(pointer, ReadPriority);
  return pointer;
}

CommandPtr KeyboardCommunicator::enqueueAreaDataRead(int category, unsigned number, int memType,
                                                     QObject *receiver, const char *slot,
                                                     int priority, Qt::ConnectionType type,
                                                     const QString &transferName) {
  AreaDataCommand *command = newAreaDataCommand(deviceHandler(), category, number, memType);
  // Set before queueing, like the other properties; an empty name marks a read that belongs to no
  // transfer.
  command->setTransferName(transferName);
  CommandPtr pointer(command);
  // The caller picks the thread of the slot: with Qt::DirectConnection it runs on the
  // communication thread and must not touch widgets.
  if (receiver && hasText(slot))
    connect(command, SIGNAL(finished(QVariant)), receiver, slot, type);
  enqueue(pointer, priority);
  return pointer;
}

void KeyboardCommunicator::enqueueBulkReceive(const QList<BulkBlock> &blocks,
                                              const QString &startText,
                                              const BulkTargetCheck &check,
                                              const ProgressWiring &wiring) {
  queueTransfer(newBulkReceive(blocks, startText, check, wiring));
}

CommandPtr KeyboardCommunicator::newBulkReceive(const QList<BulkBlock> &blocks,
                                                const QString &startText,
                                                const BulkTargetCheck &check,
                                                const ProgressWiring &wiring) {
  // Taking the last block of an empty list is not allowed, so this test has to come first. The
  // null result passes through queueTransfer() without effect.
  if (blocks.isEmpty())
    return CommandPtr();
  const BulkBlock last = blocks.last();
  auto *buffer = new QBuffer();
  // The last block becomes the command's own and the others its extra blocks. For blocks A, B, C
  // the command is built for C, mid(0, 2) gives A and B, and setMainBlockFirst(false) puts C after
  // them, which keeps the list order. With a single block the extra list is empty.
  auto *command = new BulkReceiveCommand(deviceHandler(), last.category, last.number, buffer);
  command->setTargetCheck(check);
  command->setDisplayImagePath(QString::fromLatin1(SavingImage));
  command->setMemType(last.memType);
  command->setExtraBlocks(blocks.mid(0, blocks.size() - 1));
  command->setMainBlockFirst(false);
  // The buffer had to exist before the command, so it starts without a parent; from here on it is
  // deleted together with the command.
  buffer->setParent(command);
  connectProgress(wiring, command);
  const CommandPtr pointer(command);
  // Joined to the cancel relay while still unqueued, so that a group of receives can be built
  // completely before the first one may fail and stop the others.
  connectCancel(pointer);
  // The same text serves twice: as the start information and as the name of the transfer.
  command->setInfo(QVariant(startText));
  command->setTransferName(startText);
  return pointer;
}

void KeyboardCommunicator::queueTransfer(const CommandPtr &command) {
  if (!command)
    return;
  // Queued first and announced second, so a listener of the signal does not hear of a transfer
  // that has yet to enter the queue.
  enqueue(command, HeavyPriority);
  emit newHeavyCommandRegistered();
}

void KeyboardCommunicator::enqueueBulkReceiveBlock(const BulkBlock &block,
                                                   const QString &startText,
                                                   const BulkTargetCheck &check,
                                                   const ProgressWiring &wiring) {
  enqueueBulkReceive(QList<BulkBlock>{block}, startText, check, wiring);
}

void KeyboardCommunicator::enqueueBulkSend(const QList<BulkBlock> &blocks,
                                           const QString &startText, etc::GenericChecker *checker,
                                           const BulkTargetCheck &check, const QString &lcdImage,
                                           const ProgressWiring &wiring) {
  // An empty list is dropped silently: no command, no signal to the receiver and no announcement.
  if (blocks.isEmpty())
    return;
  const BulkBlock last = blocks.last();
  auto *buffer = new QBuffer();
  // QByteArray shares its data and copies on write, so the buffer stays valid after the caller's
  // block list is gone.
  buffer->setData(last.data);
  auto *command = new BulkSendCommand(deviceHandler(), last.category, last.number, buffer);
  command->setTargetCheck(check);
  // The checker is handed on as a plain pointer and no ownership is taken here; it has to outlive
  // its use by the command.
  command->setChecker(checker);
  command->setDisplayImagePath(lcdImage);
  command->setMemType(last.memType);
  // The same split as in newBulkReceive(): the extra blocks go first and the command's own block
  // last.
  command->setExtraBlocks(blocks.mid(0, blocks.size() - 1));
  command->setMainBlockFirst(false);
  buffer->setParent(command);
  connectProgress(wiring, command);
  const CommandPtr pointer(command);
  connectCancel(pointer);
  // Unlike a receive, a send carries a structure as its start information. Category and number are
  // those of the last block, even when several blocks are sent.
  BulkSendCommandInfo info;
  info.title = startText;
  info.category = last.category;
  info.number = last.number;
  command->setInfo(QVariant::fromValue(info));
  command->setTransferName(startText);
  enqueue(pointer, HeavyPriority);
  emit newHeavyCommandRegistered();
}

void KeyboardCommunicator::enqueueBulkSendBlock(const BulkBlock &block, const QString &startText,
                                                etc::GenericChecker *checker,
                                                const BulkTargetCheck &check,
                                                const QString &lcdImage,
                                                const ProgressWiring &wiring) {
  enqueueBulkSend(QList<BulkBlock>{block}, startText, checker, check, lcdImage, wiring);
}

void KeyboardCommunicator::enqueueFileCopy(const QString &sourcePath, const QString &baseName,
                                           const QString &suffix, const QDir &destinationFolder,
                                           qint64 maxBytes, const QString &startText,
                                           QObject *receiver, const char *startedSlot,
                                           const char *finishedSlot, const char *progressSlot,
                                           QObject *canceler, const char *cancelSignal,
                                           QObject *suspender, const char *suspendSignal) {
  // The signed limit is converted to unsigned, so -1 becomes 18446744073709551615, all bits set,
  // which is FileCopyCommand::WholeFile.
  auto *command =
      new FileCopyCommand(sourcePath, baseName, suffix, destinationFolder, quint64(maxBytes));
  if (receiver) {
    if (hasText(startedSlot))
      connect(command, SIGNAL(started(QVariant)), receiver, startedSlot);
    if (hasText(finishedSlot))
      connect(command, SIGNAL(finished(QVariant)), receiver, finishedSlot);
    if (hasText(progressSlot))
      connect(command, SIGNAL(progress(int, int)), receiver, progressSlot);
  }
  // A direct connection runs cancel() in the thread that emits the signal, at once. The copy loop
  // sees it at its next isCanceled(), after the current chunk.
  if (canceler && hasText(cancelSignal))
    connect(canceler, cancelSignal, command, SLOT(cancel()), Qt::DirectConnection);
  const CommandPtr pointer(command);
  connectCancel(pointer);
  if (suspender && hasText(suspendSignal))
    connect(suspender, suspendSignal, command, SLOT(setSuspended(bool)));
  // Set after the wiring but before enqueue(), because the information has to be there when the
  // command starts.
  command->setInfo(QVariant(startText));
  enqueue(pointer, HeavyPriority);
  emit newHeavyCommandRegistered();
}

void KeyboardCommunicator::enqueuePhraseConvert(const QString &midiFilePath,
                                                const QString &destinationPath,
                                                const etc::PhraseConvertSettings &settings,
                                                const ProgressWiring &wiring) {
  // Built without a device handler, unlike the keyboard transfers, yet queued at the same priority
  // and so counted among the long transfers.
  auto *command = new PhraseConvertCommand();
  command->setMidiFilePath(midiFilePath);
  command->setDestinationPath(destinationPath);
  command->setSettings(settings);
  connectProgress(wiring, command);
  // A conversion needs no keyboard and concerns its own file alone: it stays
  // out of the cancel relay, so a refused MIDI file stops no other file of
  // the batch, and a failing keyboard transfer stops no conversion.
  const CommandPtr pointer(command);
  // The MIDI path as start information lets a receiver tell the conversions of a batch apart.
  command->setInfo(QVariant(midiFilePath));
  enqueue(pointer, HeavyPriority);
  emit newHeavyCommandRegistered();
}

namespace {

// The card commands' wiring: their combined progress2 goes to the progress
// slot; cancel reaches the command at once, and a pause also the running
// conversion.
void wireCardCommand(KeyboardCommunicator *communicator, WaveFileCopyToSdCommand *command,
                     QObject *receiver, const char *startedSlot, const char *finishedSlot,
                     const char *progressSlot, QObject *canceler, const char *cancelSignal,
                     QObject *suspender, const char *suspendSignal) {
  if (receiver) {
    if (hasText(startedSlot))
      QObject::connect(command, SIGNAL(started(QVariant)), receiver, startedSlot);
    if (hasText(finishedSlot))
      QObject::connect(command, SIGNAL(finished(QVariant)), receiver, finishedSlot);
    if (hasText(progressSlot))
      QObject::connect(command, SIGNAL(progress2(int, int)), receiver, progressSlot);
  }
  // A sender without a signal name, or a name without a sender, counts as not wired. The two flags
  // keep the command and its converter in step: either both are connected or neither is.
  const bool cancels = canceler && hasText(cancelSignal);
  const bool suspends = suspender && hasText(suspendSignal);
  if (cancels) {
    QObject::connect(canceler, cancelSignal, command, SLOT(cancel()), Qt::DirectConnection);
    // The converter is given the sender and signal as well, since cancel() on the command is a
    // separate connection.
    command->converter().setCancelSource(canceler, cancelSignal);
  }
  if (suspends) {
    command->converter().setSuspendSource(suspender, suspendSignal);
    // Direct, so the pause takes effect in the emitting thread without waiting for an event loop
    // that a running conversion may be keeping busy.
    QObject::connect(suspender, suspendSignal, &command->converter(),
                     SLOT(suspendChangeRequired(bool)), Qt::DirectConnection);
  }
  // The command has no owning pointer yet at this point; the calling method creates it when it
  // queues the command.
  communicator->connectCancel(command);
  // Qt calls slots in the order of their connection, so the converter hears of a pause before the
  // command does.
  if (suspends)
    QObject::connect(suspender, suspendSignal, command, SLOT(setSuspended(bool)));
}

} // namespace

void KeyboardCommunicator::enqueueWaveFileCopyToSd(
    const QString &sourcePath, const QDir &cardFolder, int usedEntryIndex, qint64 maxBytes,
    const QString &startText, QObject *receiver, const char *startedSlot,
    const char *finishedSlot, const char *progressSlot, QObject *canceler,
    const char *cancelSignal, QObject *suspender, const char *suspendSignal) {
  auto *command =
      new WaveFileCopyToSdCommand(sourcePath, cardFolder, usedEntryIndex, quint64(maxBytes));
  // The wiring must be complete before CommandPtr takes the command over and enqueue() makes it
  // available to the communication thread.
  wireCardCommand(this, command, receiver, startedSlot, finishedSlot, progressSlot, canceler,
                  cancelSignal, suspender, suspendSignal);
  command->setInfo(QVariant(startText));
  enqueue(CommandPtr(command), HeavyPriority);
  emit newHeavyCommandRegistered();
}

void KeyboardCommunicator::enqueueRecordedAudioExport(
    const QString &sourcePath, const QString &exportName, const QDir &destinationFolder,
    qint64 maxBytes, const QString &startText, QObject *receiver, const char *startedSlot,
    const char *finishedSlot, const char *progressSlot, QObject *canceler,
    const char *cancelSignal, QObject *suspender, const char *suspendSignal) {
  auto *command = new RecordedAudioExportCommand(sourcePath, exportName, destinationFolder,
                                                 quint64(maxBytes));
  // The export command is accepted here as a WaveFileCopyToSdCommand, so it gets the same combined
  // progress, cancel and pause wiring as the copy to the card.
  wireCardCommand(this, command, receiver, startedSlot, finishedSlot, progressSlot, canceler,
                  cancelSignal, suspender, suspendSignal);
  command->setInfo(QVariant(startText));
  enqueue(CommandPtr(command), HeavyPriority);
  emit newHeavyCommandRegistered();
}

QList<unsigned> KeyboardCommunicator::waitDataSizes(KeyboardCommunicatorSupporter *supporter,
                                                    int category) {
  // A category without data category queues nothing: there is nothing to
  // wait for.
  if (!data::DataCategory::categoryFromPsCategory(category))
    return QList<unsigned>();
  // The direct connection is essential: the slot sets the result on the communication thread while
  // this thread sleeps. A queued delivery would need this thread's event loop, which does not run
  // in the loop below, and the wait would not end.
  enqueueDataSizesGet(category, supporter, SLOT(IntListSlot(QVariant)), Qt::DirectConnection);
  // There is no time-out, so this must not run on the communication thread, which would then wait
  // for a command that it has to execute itself. A category without areas still ends the wait, as
  // its empty range finishes normally.
  while (!supporter->isDone())
    QThread::msleep(CommTiming::syncPollMs());
  return supporter->values();
}

QList<unsigned> KeyboardCommunicator::readDataSizesSync(int category) {
  auto *supporter = new KeyboardCommunicatorSupporter(this);
  // Returns once the supporter is done, or at once with an empty list for a category without data
  // category; in both cases the supporter can be deleted afterwards.
  const QList<unsigned> sizes = waitDataSizes(supporter, category);
  delete supporter;
  return sizes;
}

QString KeyboardCommunicator::readAreaDataSync(bool *ok, int category, int number, int memType) {
  ted::comm::FinishWaiter waiter;
  AreaDataCommand *command = newAreaDataCommand(deviceHandler(), category, unsigned(number), memType);
  CommandPtr pointer(command);
  // The waiter has to watch before the command is queued, otherwise a quick finish could pass
  // unnoticed.
  waiter.watch(command);
  enqueue(pointer, ReadPriority);
  // Giving up is noted but does not return early; the checks below then decide from whatever
  // result the waiter holds.
  if (!waiter.waitFinish())
    noteSynchronousWaitGaveUp();
  const QVariant value = waiter.result();
  AreaData record;
  bool converted = false;
  // A result of another type, or none, leaves converted false, so the caller gets ok = false and a
  // null string.
  if (value.canConvert<AreaData>()) {
    record = value.value<AreaData>();
    converted = true;
  }
  // The name is returned even when the record carries an error code, so callers should go by ok,
  // which may be null if they do not need it.
  if (ok)
    *ok = converted && record.code == CommandErrorCode::NoError;
  return converted ? record.name : QString();
}

bool KeyboardCommunicator::enqueueMultipleBulkSendEndIfIdle(int category, int number) {
  // A heavy command counts from its queueing until its end, including the
  // instant between the communication thread taking it off the queue and
  // its session opening: the queue remembers the command it handed out in
  // the same locked step as the removal.
  // A reject or another series end still running does not keep the end
  // back: it was queued at the same first priority, so this end follows it.
  const bool heavyBusy = queue().countIncludingTaken(HeavyPriority) != 0;
  // The two tests complement each other: the count covers transfers that are queued or just taken,
  // the second one an open bulk session whatever its priority. With one waiting transfer the count
  // is 1 and false is returned without queueing anything.
  if (heavyBusy || BulkDumpCommand::isAnyTransferActive())
    return false;
  enqueueMultipleBulkSendEnd(category, number, sysex::PS::NO_MEMTYPE);
  return true;
}

} // namespace comm
} // namespace lorb
} // namespace kiv

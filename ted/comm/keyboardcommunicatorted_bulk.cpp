// Parameter-set transfers of the tone editor: one bulk command, waited for
// on the calling thread, then the end of the series.

#include <QBuffer>

#include "lb/source/comm/bulkreceivecommand.h"
#include "lb/source/comm/bulksendcommand.h"
#include "lb/source/comm/genericchecker.h"
#include "ted/comm/finishwaiter.h"
#include "ted/comm/keyboardcommunicatorted.h"

namespace kiv {
namespace ted {
namespace comm {

using kiv::lorb::comm::BulkBlock;
using kiv::lorb::comm::BulkReceiveCommand;
using kiv::lorb::comm::BulkReceiveCommandResult;
using kiv::lorb::comm::BulkSendCommand;
using kiv::lorb::comm::BulkSendCommandResult;
using kiv::lorb::comm::CommandPtr;

namespace {
// Both transfers queue their command with this priority.
constexpr int EditorPriority = 3;
} // namespace

// Blocks the caller until the command finishes or the wait gives up. The first block becomes the
// command's main block and the others travel as extra blocks. The return value is the command's
// code, or NoResult when no send result came back.
int KeyboardCommunicatorTed::sendPsDataSync(const QList<BulkBlock> &blocks,
                                            const QHash<int, QVariant> &options) {
  // Cleared before the early return too, so the flag never describes an earlier transfer.
  m_lastPsTransferRefused = false;
  if (blocks.isEmpty())
    return kiv::lorb::comm::CommandErrorCode::NothingUsable;
  const BulkBlock first = blocks.first();
  auto *buffer = new QBuffer();
  buffer->setData(first.data);
  auto *command = new BulkSendCommand(deviceHandler(), first.category, first.number, buffer);
  command->setMemType(first.memType);
  // As a child of the command, the buffer is deleted together with it by Qt.
  buffer->setParent(command);
  command->setChecker(new kiv::lorb::etc::AlwaysYesChecker(command));
  command->setDisplayImagePath(QStringLiteral(":/lcd/loading.lcd"));
  command->setExtraBlocks(blocks.mid(1));
  command->setMainBlockFirst(true);
  command->setAfterSendOptions(options);

  FinishWaiter waiter;
  CommandPtr pointer(command);
  // Watching starts before the command is queued, since the communication thread may finish it
  // right after enqueue.
  waiter.watch(command);
  enqueue(pointer, EditorPriority);
  if (!waiter.waitFinish())
    noteSynchronousWaitGaveUp();

  // Stays in force when the waiter holds no result of the expected type.
  int code = kiv::lorb::comm::CommandErrorCode::NoResult;
  const QVariant value = waiter.result();
  if (value.canConvert<BulkSendCommandResult>()) {
    const BulkSendCommandResult result = value.value<BulkSendCommandResult>();
    code = result.code;
    m_lastPsTransferRefused = result.refusedByKeyboard;
  }
  // The end of the series is queued after a failed or abandoned send as well; only an empty list
  // skips it.
  enqueueMultipleBulkSendEnd(first.category, first.number, first.memType);
  return code;
}

int KeyboardCommunicatorTed::sendPsData(int category, const QByteArray &data, int number,
                                        int memType) {
  return sendPsDataSync(QList<BulkBlock>{BulkBlock(category, memType, number, data)},
                        QHash<int, QVariant>());
}

// Here the last block is the main one and those before it are the extra blocks. With blocks A, B
// and C, C is the main block, A and B are extra, and C's data is appended last to the returned
// list.
QList<BulkBlock> KeyboardCommunicatorTed::receivePsDataSync(const QList<BulkBlock> &blocks,
                                                            int *error) {
  m_lastPsTransferRefused = false;
  m_lastPsReceiveFoundNoSet = false;
  if (blocks.isEmpty()) {
    if (error)
      *error = kiv::lorb::comm::CommandErrorCode::NothingUsable;
    return QList<BulkBlock>();
  }
  const BulkBlock last = blocks.last();
  auto *buffer = new QBuffer();
  auto *command = new BulkReceiveCommand(deviceHandler(), last.category, last.number, buffer);
  command->setMemType(last.memType);
  command->setExtraBlocks(blocks.mid(0, blocks.size() - 1));
  command->setMainBlockFirst(false);
  command->setDisplayImagePath(QStringLiteral(":/lcd/saving.lcd"));
  buffer->setParent(command);

  FinishWaiter waiter;
  CommandPtr pointer(command);
  waiter.watch(command);
  enqueue(pointer, EditorPriority);
  if (!waiter.waitFinish())
    noteSynchronousWaitGaveUp();

  // Without a convertible result, the flags and the error code below come from this
  // default-constructed value.
  BulkReceiveCommandResult result;
  const QVariant value = waiter.result();
  if (value.canConvert<BulkReceiveCommandResult>())
    result = value.value<BulkReceiveCommandResult>();
  m_lastPsTransferRefused = result.refusedByKeyboard;
  m_lastPsReceiveFoundNoSet = result.noSetAtTarget;
  // Queued whatever the outcome, and without a memory type, unlike the end of a send.
  enqueueMultipleBulkSendEnd(last.category, last.number, kiv::lorb::sysex::PS::NO_MEMTYPE);
  if (error)
    *error = result.code;
  // A failed transfer returns no blocks at all, even if the result holds some.
  if (result.code != kiv::lorb::comm::CommandErrorCode::NoError)
    return QList<BulkBlock>();
  QList<BulkBlock> out = result.blocks;
  out.append(BulkBlock(result.category, result.memType, result.number, result.data));
  return out;
}

// One-block form of receivePsDataSync: the list of extra blocks is empty and the requested block
// is the main one. An empty array can mean a failure, so look at error to tell it from an empty
// set.
QByteArray KeyboardCommunicatorTed::receivePsData(int *error, int category, int number,
                                                  int memType) {
  const QList<BulkBlock> blocks =
      receivePsDataSync(QList<BulkBlock>{BulkBlock(category, memType, number)}, error);
  return blocks.isEmpty() ? QByteArray() : blocks.first().data;
}

} // namespace comm
} // namespace ted
} // namespace kiv

/*
 * Runs the receiving side of a transfer as a state machine in which each step() does one piece of
 * work and leaves the next state in m_state. start() asks the size of every set and queues the
 * display image ahead of them. The image goes out through the inherited sending steps, while a
 * receive item passes through sendHbr(), awaitBlock() and then receiveBlock() or endItem(). Bytes
 * are written to m_data in the order of m_expectedSizes, and finishCompleted() needs that same
 * order to cut them apart.
 */
#include "lb/source/comm/bulkreceivecommand.h"

#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"
#include "lb/source/midi/sysex/msgerror.h"

namespace kiv {
namespace lorb {
namespace comm {

namespace {
constexpr int SendItem = 0;
constexpr int ReceiveItem = 1;
} // namespace

BulkReceiveCommand::BulkReceiveCommand(midi::DeviceHandler *deviceHandler, int category,
                                       int number, QIODevice *data, QObject *parent)
    : BulkSendCommand(deviceHandler, category, number, data, parent) {}

// The fallback record is built anew on each call and not stored. Before the command has finished,
// an invalid QVariant comes back as it is.
QVariant BulkReceiveCommand::result() {
  if (!m_resultValue.isValid() && isFinished()) {
    if (m_data && m_data->isOpen())
      m_data->close();
    return QVariant::fromValue(failureRecord());
  }
  return m_resultValue;
}

// A set reported as 0 bytes is skipped by nextTransferableItem(), but keeps its 0 in
// m_expectedSizes, where finishCompleted() reads it as an empty piece.
bool BulkReceiveCommand::isItemTransferable(const BulkTransferItem &item) {
  if (item.kind == SendItem)
    return !item.data.isEmpty();
  if (item.kind == ReceiveItem)
    return item.expectedSize != 0;
  return false;
}

void BulkReceiveCommand::step() {
  try {
    // These three states do not depend on the current item; before start() the list is empty and
    // currentTransferItem() has only its placeholder to give.
    switch (m_state) {
    case Failed:
      finishFailed();
      return;
    case Done:
      finishCompleted();
      return;
    case NotStarted:
      start();
      return;
    default:
      break;
    }
    // The image uses the sender's own waiting states, which the branches below do not handle. When
    // the inherited afterItem() moves on, it calls the virtual prepareItem() of this class, and
    // the next step() finds a receive item.
    if (currentTransferItem().kind == SendItem) {
      BulkSendCommand::step();
      return;
    }
    if (m_state == AwaitSessionStartReply)
      sendHbr();
    else if (m_state == AwaitBlocks)
      awaitBlock();
  } catch (const Abandon &) {
  }
}

void BulkReceiveCommand::start() {
  if (deviceHandler())
    deviceHandler()->clearReceiveQueue();
  // The failed state and its code are already set when this returns false.
  if (!checkSessionEnabled())
    return;
  if (m_data) {
    if (m_data->isOpen())
      m_data->close();
    if (!m_data->open(QIODevice::ReadWrite))
      fail(CommandErrorCode::FileWrite);
    m_data->seek(0);
  }
  // The return value needs no test: a mismatch leaves through fail(), which throws.
  verifyTarget();

  QList<BulkBlock> blocks;
  const BulkBlock mainBlock(m_category, m_memType, m_number);
  if (m_mainBlockFirst)
    blocks << mainBlock << m_extraBlocks;
  else
    blocks << m_extraBlocks << mainBlock;

  // The existence query takes no arguments; it asks about the set selected by these three calls.
  setPsCategory(m_category);
  setPsMemory(m_memType);
  setPsNumber(m_number);
  const QVector<unsigned> existence = readCurrentPsExistence();
  if (existence.size() != 1)
    fail(CommandErrorCode::CommunicationFailure);
  // The keyboard answered, and holds no set there: the same code as
  // silence, told apart in the result.
  if (existence.first() == 0) {
    m_noSetAtTarget = true;
    fail(CommandErrorCode::CommunicationFailure);
  }

  quint32 total = 0;
  // One entry is kept per block, zero sizes included, so that the indexes match those of blocks.
  m_expectedSizes.clear();
  for (const BulkBlock &block : blocks) {
    const QList<unsigned> size = readPsSize(block.category, block.number, block.memType);
    if (size.isEmpty())
      fail(CommandErrorCode::CommunicationFailure);
    m_expectedSizes.append(size.first());
    total += quint32(size.first());
  }
  m_bytesTotal = total;

  m_items.clear();
  BulkTransferItem image;
  image.kind = SendItem;
  image.category = DisplayCategory;
  image.number = 0;
  image.memType = sysex::PS::WORK;
  image.data = loadDisplayImage();
  m_items.append(image);
  for (int i = 0; i < blocks.size(); ++i) {
    BulkTransferItem item;
    item.kind = ReceiveItem;
    item.category = blocks.at(i).category;
    item.number = blocks.at(i).number;
    item.memType = blocks.at(i).memType;
    // A size above the int range turns negative here, and the later checks cast it back through
    // unsigned: 3000000000 is held as -1294967296 and compared as 3000000000 again.
    item.expectedSize = int(m_expectedSizes.at(i));
    m_items.append(item);
  }

  // Nothing to fetch when every set is reported as 0 bytes: the display
  // image alone is no transfer (as on the send side), and no session opens.
  bool anythingToReceive = false;
  for (const BulkTransferItem &item : qAsConst(m_items))
    if (item.kind == ReceiveItem && isItemTransferable(item))
      anythingToReceive = true;
  if (!anythingToReceive)
    fail(CommandErrorCode::NothingUsable);
  // If the image gave no bytes, this is already the first receive item, and the session start
  // below takes the receiving mode.
  m_currentItem = nextTransferableItem(0);
  if (m_currentItem >= m_items.size())
    fail(CommandErrorCode::NothingUsable);
  m_chunks = splitIntoChunks(currentTransferItem().data);
  m_itemBytes = 0;
  m_itemNeededErr = false;

  if (m_category == sysex::PS::PATCH && m_memType == sysex::PS::WORK)
    writeSystemParameter(SystemParameter::UimRenewArpeggio, 0);

  sendSessionStart(currentTransferItem().kind == SendItem ? ModeComputerSends
                                                          : ModeComputerReceives);
  setState(AwaitSessionStartReply);
}

// Each further item gets a session start of its own, unlike on the sending side, where
// prepareItem() sends the next block at once. The byte count returns to 0 because endItem()
// compares it with this one set's size.
void BulkReceiveCommand::prepareItem() {
  const bool send = currentTransferItem().kind == SendItem;
  m_itemNeededErr = false;
  if (!sendSessionStart(send ? ModeComputerSends : ModeComputerReceives)) {
    // The auto-power-off read before the next SBS failed (code 1, the
    // command has ended); the previous item's session is still open on the
    // keyboard: close it.
    rejectCurrentItem();
    return;
  }
  if (send)
    m_chunks = splitIntoChunks(currentTransferItem().data);
  m_itemBytes = 0;
  setState(AwaitSessionStartReply);
}

void BulkReceiveCommand::sendHbr() {
  int code = -1;
  const QByteArray message = awaitCommand({sysex::ACK}, &code);
  // True means that the reply has been dealt with. While retries remain the state is unchanged, so
  // the next step() waits here again.
  if (checkReply(message))
    return;
  const BulkTransferItem &item = currentTransferItem();
  sendMessage(sysex::HBREncoder(item.category, item.memType, quint16(item.number)));
  setState(AwaitBlocks);
}

void BulkReceiveCommand::awaitBlock() {
  int code = -1;
  const QByteArray message = awaitCommand({sysex::HBS, sysex::ESS}, &code);
  // awaitCommand() also lets RJC through; it is caught here, so only HBS and ESS reach the branch
  // below.
  if (checkReply(message))
    return;
  if (code == sysex::HBS)
    receiveBlock(message);
  else
    endItem(message);
}

void BulkReceiveCommand::receiveBlock(const QByteArray &message) {
  sysex::HBSDecoder decoder;
  try {
    decoder.decode(message);
  } catch (const sysex::msg_error &e) {
    // Only noted here; the checkReply() below turns it into the answer to the keyboard.
    m_receiveFailed = true;
    m_failureKind = e.code;
  }
  // A block that adds no bytes is no progress: a failed reception like a
  // damaged one (ERR, and at the limit RJC with code 4).  Taking it as a
  // block would restart the reply clock and the failure count for ever.
  if (!m_receiveFailed && decoder.data().isEmpty()) {
    m_receiveFailed = true;
    m_failureKind = sysex::msg_error::Malformed;
  }
  if (checkReply(message))
    return;
  const QByteArray bytes = decoder.data();
  const BulkTransferItem &item = currentTransferItem();
  // Tested before the write, so nothing in excess is stored. With 1000 bytes expected and 900
  // held, a block of 100 still fits, while one of 128 would make 1028 and is refused.
  if (m_itemBytes + bytes.size() > qint64(unsigned(item.expectedSize))) {
    // More than the keyboard announced for this set: refused.
    rejectCurrentItem();
    fail(CommandErrorCode::CommunicationFailure);
  }
  if (m_data && m_data->write(bytes) != bytes.size()) {
    rejectCurrentItem();
    fail(CommandErrorCode::FileWrite);
  }
  m_itemBytes += bytes.size();
  m_bytesDone += bytes.size();
  emit progress(int(m_bytesDone), int(m_bytesTotal));
  // Sent only after the bytes are stored; a block that could not be written has been answered with
  // RJC instead.
  sendMessage(sysex::ACKEncoder(item.category, item.memType, quint16(item.number)));
  setState(AwaitBlocks);
}

void BulkReceiveCommand::endItem(const QByteArray &) {
  const BulkTransferItem &item = currentTransferItem();
  // receiveBlock() already stops any excess, so a difference here means too few bytes.
  if (m_itemBytes != qint64(unsigned(item.expectedSize))) {
    // The set ended before the size the keyboard reported.
    rejectCurrentItem();
    fail(CommandErrorCode::CommunicationFailure);
  }
  sendMessage(sysex::ACKEncoder(item.category, item.memType, quint16(item.number)));
  m_currentItem = nextTransferableItem(m_currentItem + 1);
  if (m_currentItem >= m_items.size()) {
    // Moved back to the last item so that currentTransferItem() still has a valid index.
    m_currentItem = m_items.size() - 1;
    sendMessage(sysex::EXIEncoder());
    setState(Done);
    return;
  }
  prepareItem();
}

BulkReceiveCommandResult BulkReceiveCommand::failureRecord() const {
  BulkReceiveCommandResult r;
  r.completed = false;
  r.category = sysex::PS::NO_CATEGORY;
  r.memType = sysex::PS::NO_MEMTYPE;
  r.number = 0;
  r.code = errorCode();
  r.refusedByKeyboard = refusedByKeyboard();
  r.noSetAtTarget = m_noSetAtTarget;
  return r;
}

void BulkReceiveCommand::finishCompleted() {
  BulkReceiveCommandResult r;
  r.completed = true;
  r.category = m_category;
  r.memType = m_memType;
  r.number = m_number;

  setPsMemory(m_memType);
  setPsCategory(m_category);
  setPsNumber(m_number);
  bool ok = false;
  r.name = readCurrentPsName(&ok);
  // A failed name read does not discard the data: completed stays true and only the code tells of
  // it.
  if (!ok) {
    setErrorCode(CommandErrorCode::CommunicationFailure);
    r.name.clear();
  }
  r.code = errorCode();

  if (m_data)
    m_data->seek(0);
  if (m_extraBlocks.isEmpty()) {
    r.data = m_data ? m_data->readAll() : QByteArray();
  } else {
    // With the main block last and sizes 10, 0 and 30, the main position is 2: the extra blocks
    // get 10 and 0 bytes, the main block the last 30.
    const int mainPosition = m_mainBlockFirst ? 0 : m_expectedSizes.size() - 1;
    int extra = 0;
    for (int i = 0; i < m_expectedSizes.size(); ++i) {
      const qint64 want = qint64(m_expectedSizes.at(i));
      const QByteArray bytes = m_data ? m_data->read(want) : QByteArray();
      // A short read would shift every later set, so the partly filled record is dropped for a
      // failure record.
      if (bytes.size() < want) {
        setErrorCode(CommandErrorCode::CommunicationFailure);
        finishFailed();
        return;
      }
      if (i == mainPosition) {
        r.data = bytes;
      } else if (extra < m_extraBlocks.size()) {
        const BulkBlock &e = m_extraBlocks.at(extra++);
        r.blocks.append(BulkBlock(e.category, e.memType, e.number, bytes));
      }
    }
  }
  setResult(r);
}

void BulkReceiveCommand::finishFailed() { setResult(failureRecord()); }

// The record is stored before finish(), so result() has it as soon as the command counts as
// finished. A failed read may have finished the command already, hence the test.
void BulkReceiveCommand::setResult(const BulkReceiveCommandResult &record) {
  m_resultValue = QVariant::fromValue(record);
  if (m_data && m_data->isOpen())
    m_data->close();
  if (!isFinished())
    finish();
}

} // namespace comm
} // namespace lorb
} // namespace kiv

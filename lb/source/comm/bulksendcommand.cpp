/*
 * Sends sets to the keyboard one step() at a time and holds the session routines that the
 * receiving command shares. start() makes the checks, asks before an occupied target is replaced
 * and queues the items, display image first. awaitReply() and sendBlock() then alternate until the
 * pieces are used up, afterItem() waits for the end reply, and prepareItem() begins the next item.
 * awaitCommand() only notes a failure in m_receiveFailed and m_failureKind, so checkReply() has to
 * follow it to answer the keyboard and settle the state.
 */
#include "lb/source/comm/bulksendcommand.h"

#include <QFile>
#include <QThread>

#include <mutex>

#include "lb/source/comm/bulkreceivecommandresult.h"
#include "lb/source/comm/commmetatypes.h"
#include "lb/source/comm/genericchecker.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"
#include "lb/source/midi/sysex/msgerror.h"

// Stands outside the namespaces because Q_INIT_RESOURCE declares a function and cannot be used
// inside one.
void vqInitCommResources() {
  static std::once_flag once;
  std::call_once(once, [] { Q_INIT_RESOURCE(vq_comm); });
}

namespace kiv {
namespace lorb {
namespace comm {

namespace {
constexpr int SpecApoMode = 18;
constexpr int SpecAutoResume = 19;

// Static, so that currentTransferItem() can return a reference that outlives the call.
const BulkTransferItem &emptyItem() {
  static const BulkTransferItem item;
  return item;
}
} // namespace

void registerBulkMetaTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerCommMetaTypes();
    qRegisterMetaType<BulkReceiveCommandResult>("kiv::lorb::comm::BulkReceiveCommandResult");
    qRegisterMetaType<BulkBlock>("kiv::lorb::comm::BulkBlock");
    qRegisterMetaType<QList<BulkBlock>>("QList<kiv::lorb::comm::BulkBlock>");
  });
}

BulkSendCommand::BulkSendCommand(midi::DeviceHandler *deviceHandler, int category, int number,
                                 QIODevice *data, QObject *parent)
    : BulkDumpCommand(deviceHandler, category, number, data, parent) {
  // The receiving command derives from this class, so its result type is registered here too
  // before it can build a result.
  registerBulkMetaTypes();
  vqInitCommResources();
}

BulkSendCommand::~BulkSendCommand() = default;

QVariant BulkSendCommand::result() {
  BulkSendCommandResult r;
  r.code = errorCode();
  r.category = m_category;
  r.memType = m_memType;
  r.number = m_number;
  r.refusedByKeyboard = m_refusedByKeyboard;
  // The same code also stands for too little room; the flag tells the two cases apart and is
  // dropped if the command ended with another code.
  r.replaceRefused = m_replaceRefused && r.code == CommandErrorCode::NoRoomOrReplaceRefused;
  return QVariant::fromValue(r);
}

bool BulkSendCommand::isItemTransferable(const BulkTransferItem &item) {
  return !item.data.isEmpty();
}

// More than a query: while the command is suspended this blocks the caller and sends an EXI every
// SuspendKeepAliveMs milliseconds, which is why the const is cast away. Once resumed, it waits
// ResumeSettleMs before the base class is asked.
bool BulkSendCommand::isCanceled() const {
  if (isSuspended()) {
    auto *self = const_cast<BulkSendCommand *>(this);
    while (isSuspended()) {
      self->sendExi();
      QThread::msleep(SuspendKeepAliveMs);
    }
    QThread::msleep(ResumeSettleMs);
  }
  return BulkDumpCommand::isCanceled();
}

// Goes straight to the device handler and not through sendMessage(), and touches neither state nor
// error code, so it can run in the middle of a wait.
void BulkSendCommand::sendExi() {
  if (!deviceHandler())
    return;
  deviceHandler()->send(sysex::EXIEncoder().encoded());
}

void BulkSendCommand::step() {
  try {
    switch (m_state) {
    case NotStarted:
      start();
      break;
    // Both states share one handler, which looks at m_state again to learn whether an ACK confirms
    // a block or only the session start.
    case AwaitBlockReply:
    case AwaitSessionStartReply:
      awaitReply();
      break;
    case AwaitItemEndReply:
      afterItem();
      break;
    case Failed:
      finishFailed();
      break;
    case Done:
      finishCompleted();
      break;
    default:
      break;
    }
  } catch (const Abandon &) {
    // The state and the code were set where the step was abandoned.
  }
}

// Does not return, so callers may use a checked value right after it without an else. It has to be
// called beneath step(), where Abandon is caught; the Failed state set here is handled by the
// following step().
void BulkSendCommand::fail(int code) {
  setErrorCode(code);
  setState(Failed);
  throw Abandon();
}

const BulkTransferItem &BulkSendCommand::currentTransferItem() const {
  // Before start() has filled the list, or with an index outside it, callers get the shared empty
  // item instead of an out-of-range access.
  if (m_currentItem >= 0 && m_currentItem < m_items.size())
    return m_items.at(m_currentItem);
  return emptyItem();
}

// Only these two codes stop the transfer; with any other value it goes on. Trouble is reported by
// the return value and not by fail(), so the caller has to return by itself.
bool BulkSendCommand::checkSessionEnabled() {
  const CommandErrorCode::T enabled = readBulkSessionEnable();
  if (enabled == CommandErrorCode::BulkSessionDisabled ||
      enabled == CommandErrorCode::CommunicationFailure) {
    setErrorCode(enabled);
    setState(Failed);
    return false;
  }
  return true;
}

// Tells whether the target place holds a set. It leaves that set selected, and readTargetState()
// relies on this for the name and size it reads next.
bool BulkSendCommand::checkDestination() {
  setPsCategory(m_category);
  setPsMemory(m_memType);
  setPsNumber(m_number);
  const QVector<unsigned> existence = readCurrentPsExistence();
  if (existence.size() != 1)
    fail(CommandErrorCode::CommunicationFailure);
  return existence.first() != 0;
}

// A place without a set gives an empty name and size 0, without further queries. A missing answer
// leaves through fail(), so a return means that all three values are filled in.
bool BulkSendCommand::readTargetState(bool *exists, QString *name, int *size) {
  *exists = checkDestination();
  name->clear();
  *size = 0;
  if (!*exists)
    return true;
  bool ok = false;
  *name = readCurrentPsName(&ok);
  if (!ok)
    fail(CommandErrorCode::CommunicationFailure);
  const QVector<unsigned> sizes = readSystemParameter(0, SystemParameter::CurrentPsSize, 0);
  if (sizes.size() != 1)
    fail(CommandErrorCode::CommunicationFailure);
  *size = int(sizes.first());
  return true;
}

bool BulkSendCommand::verifyTarget() {
  if (!m_targetCheck.verifyTarget)
    return true;
  bool exists = false;
  QString name;
  int size = 0;
  readTargetState(&exists, &name, &size);
  // All three must match. If the place is expected to be empty, the expected name must therefore
  // be empty and the expected size 0.
  if (exists != m_targetCheck.expectedExistence || name != m_targetCheck.expectedName ||
      size != m_targetCheck.expectedSize)
    fail(CommandErrorCode::TargetDiffers);
  return true;
}

// A missing or unreadable image is no error: its empty item is not transferable, and the session
// begins with the first set instead.
QByteArray BulkSendCommand::loadDisplayImage() const {
  if (m_displayImagePath.isEmpty())
    return QByteArray();
  // The path may name a built-in Qt resource, which has to be registered before it can be opened.
  vqInitCommResources();
  QFile file(m_displayImagePath);
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray();
  return file.readAll();
}

// Returns m_items.size() when nothing is left, which callers take as the end of the list. The test
// is virtual, so a receiving command applies its own rule here.
int BulkSendCommand::nextTransferableItem(int from) {
  for (int i = qMax(0, from); i < m_items.size(); ++i)
    if (isItemTransferable(m_items.at(i)))
      return i;
  return m_items.size();
}

// Ten bytes at length 4 give pieces of 4, 4 and 2; empty input gives no piece. The lower bound of
// 1 keeps the loop moving if the length is 0.
QList<QByteArray> BulkSendCommand::splitIntoChunks(const QByteArray &bytes) const {
  QList<QByteArray> out;
  const int length = qMax(1, m_chunkLength);
  for (int pos = 0; pos < bytes.size(); pos += length)
    out.append(bytes.mid(pos, length));
  return out;
}

QByteArray BulkSendCommand::receiveNextMessage() {
  for (;;) {
    // The clock is not restarted here, so messages that get discarded do not lengthen the wait. A
    // timeout is noted as kind 0, the number that checkReply() then puts in its ERR.
    if (m_clock.elapsed() > handshakeTimeout()) {
      m_receiveFailed = true;
      m_failureKind = 0;
      return QByteArray();
    }
    const QByteArray message = deviceHandler() ? deviceHandler()->receive() : QByteArray();
    if (!message.isEmpty())
      return message;
    QThread::yieldCurrentThread();
  }
}

// Returns the first message whose command is in codes, or an RJC whatever was asked for. On
// failure *code is left untouched, so callers must go through checkReply() before they look at it.
QByteArray BulkSendCommand::awaitCommand(const QList<int> &codes, int *code) {
  for (;;) {
    if (m_clock.elapsed() > handshakeTimeout()) {
      m_receiveFailed = true;
      m_failureKind = 0;
      return QByteArray();
    }
    const QByteArray message = receiveNextMessage();
    if (m_receiveFailed)
      return QByteArray();
    // Another device's message answers nothing of this session, whatever
    // its command byte says.
    if (!sysex::Decoder::hasKeyboardFrameStart(message))
      continue;
    int c = -1;
    try {
      c = sysex::Decoder::commandOfFramed(message);
    } catch (const sysex::msg_error &e) {
      // The decoder's error code is kept, as it becomes the number in the ERR reply.
      m_failureKind = e.code;
      m_receiveFailed = true;
      return message;
    }
    if (codes.contains(c) || c == sysex::RJC) {
      if (code)
        *code = c;
      return message;
    }
    // Messages of other kinds are consumed while the session waits; an
    // ERR that answers nothing awaited means something went astray.
    if (c == sysex::ERR)
      m_itemNeededErr = true;
  }
}

// Returns true when the reply has been dealt with and the caller must return at once, false when
// the message can be used. An RJC ends the command; a failed reception is answered with ERR while
// retries remain, and with RJC after that.
bool BulkSendCommand::checkReply(const QByteArray &message) {
  if (!m_receiveFailed) {
    try {
      if (sysex::Decoder::commandOf(message) == sysex::RJC) {
        endByKeyboardReject();
        return true;
      }
    } catch (const sysex::msg_error &e) {
      // A message that cannot be read here joins the same path as one that failed on arrival.
      m_failureKind = e.code;
      m_receiveFailed = true;
    }
    if (!m_receiveFailed)
      return false;
  }
  m_itemNeededErr = true;
  // Counts of 0, 1 and 2 each allow one more ERR; at 3 the item is given up.
  if (m_failureCount <= 2) {
    ++m_failureCount;
    const sysex::ERREncoder err{quint8(m_failureKind)};
    m_receiveFailed = false;
    // Gives the keyboard the full timeout again for its repeated message.
    m_clock.restart();
    sendMessage(err);
    return true;
  }
  m_receiveFailed = false;
  rejectCurrentItem();
  setErrorCode(CommandErrorCode::HandshakeFailed);
  // A locked state is left as it is; the RJC and the error code stand all the same.
  if (!m_stateLocked)
    m_state = Failed;
  m_clock.restart();
  m_failureCount = 0;
  return true;
}

// Only sends the message. Callers set the code and the state themselves.
void BulkSendCommand::rejectCurrentItem() {
  const BulkTransferItem &item = currentTransferItem();
  sendMessage(sysex::RJCEncoder(item.category, item.memType, quint16(item.number)));
}

// No RJC goes back, since the keyboard has closed the session itself. The code is the same as for
// a missing answer, and m_refusedByKeyboard makes the difference visible in the result.
void BulkSendCommand::endByKeyboardReject() {
  m_refusedByKeyboard = true;
  setErrorCode(CommandErrorCode::CommunicationFailure);
  setState(Failed);
}

// Empties the receive queue so that an old answer is not taken for the reply to the next message.
// Returns whether an RJC was among the dropped ones; an ERR is remembered for verifyItemSize().
bool BulkSendCommand::dropStaleAnswers() {
  bool rejected = false;
  if (!deviceHandler())
    return rejected;
  for (;;) {
    const QByteArray stale = deviceHandler()->receive();
    if (stale.isEmpty())
      return rejected;
    if (!sysex::Decoder::hasKeyboardFrameStart(stale))
      continue;
    try {
      const int code = sysex::Decoder::commandOfFramed(stale);
      if (code == sysex::ERR)
        m_itemNeededErr = true;
      else if (code == sysex::RJC)
        rejected = true;
    } catch (const sysex::msg_error &) {
      // Unreadable and stale: dropped all the same.
    }
  }
}

// Returns false if the message must not go out because the keyboard has already rejected the
// session. Only SBS, HBS and ESS empty the queue first; other commands leave waiting messages
// where they are.
bool BulkSendCommand::admitMessage(const sysex::Encoder &encoder) {
  const int code = encoder.command();
  if (code != sysex::SBS && code != sysex::HBS && code != sysex::ESS)
    return true;
  // Before an SBS no session is open: a reject waiting then belongs to an
  // earlier session.
  if (dropStaleAnswers() && code != sysex::SBS) {
    endByKeyboardReject();
    return false;
  }
  return true;
}

// Compares the size held by the keyboard with the bytes of the item, but only if an ERR or a
// failed reception came up on the way; a smooth item costs no extra query. The flag is cleared in
// either case, so the next item starts fresh.
bool BulkSendCommand::verifyItemSize() {
  const BulkTransferItem &item = currentTransferItem();
  const bool check = m_itemNeededErr && item.kind == 0 && item.category != DisplayCategory;
  m_itemNeededErr = false;
  if (!check)
    return true;
  const QList<unsigned> size = readPsSize(item.category, item.number, item.memType);
  if (size.isEmpty()) {
    // No answer: the read has ended the command with code 1; the session
    // is closed all the same.
    rejectCurrentItem();
    return false;
  }
  if (qint64(size.first()) == qint64(item.data.size()))
    return true;
  rejectCurrentItem();
  setErrorCode(CommandErrorCode::HandshakeFailed);
  setState(Failed);
  return false;
}

// On models that need it, the SpecApoMode value is replaced by the SpecAutoResume setting around
// the SBS and put back directly afterwards. Both values are read first, so a failed read returns
// false before anything has been changed or a session opened.
bool BulkSendCommand::sendSessionStart(int mode) {
  const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault();
  const bool swap = model && model->swapsApoModeAtSessionStart();
  unsigned remembered = 0;
  if (swap) {
    sysex::IPREncoder read(sysex::PS::SPEC, sysex::PS::WORK);
    read.setParameterId(SpecApoMode);
    const auto apo = sendIprAndReceive(read);
    if (apo.isEmpty())
      return false;
    read.setParameterId(SpecAutoResume);
    const auto resume = sendIprAndReceive(read);
    if (resume.isEmpty())
      return false;
    remembered = unsigned(apo.first());
    sysex::IPSEncoder write(sysex::PS::SPEC, sysex::PS::WORK);
    write.setParameterId(SpecApoMode);
    write.setValue(resume.first() != 0 ? 1 : 0);
    sendMessage(write);
  }
  sendMessage(sysex::SBSEncoder(quint8(mode)));
  // Restored without waiting for the reply to the SBS, which is left for the next step to collect.
  if (swap) {
    sysex::IPSEncoder write(sysex::PS::SPEC, sysex::PS::WORK);
    write.setParameterId(SpecApoMode);
    write.setValue(remembered != 0 ? 1 : 0);
    sendMessage(write);
  }
  return true;
}

bool BulkSendCommand::checkAvailableSize(int category, int memType, int number,
                                         const QByteArray &data) {
  setPsCategory(category);
  setPsMemory(memType);
  setPsNumber(number);
  const QVector<unsigned> room = readSystemParameter(0, SystemParameter::AvailableSize, 0);
  if (room.isEmpty()) {
    setErrorCode(CommandErrorCode::CommunicationFailure);
    setState(Failed);
    return false;
  }
  // Exactly enough room is accepted: with 500 bytes available, 500 pass and 501 are refused.
  // m_replaceRefused stays unset here, which marks the refusal as one of space.
  if (qint32(room.first()) < data.size()) {
    setErrorCode(CommandErrorCode::NoRoomOrReplaceRefused);
    setState(Failed);
    return false;
  }
  return true;
}

// Every check that can refuse the transfer comes before the session start at the end, so a refusal
// leaves no session open on the keyboard.
void BulkSendCommand::start() {
  if (deviceHandler())
    deviceHandler()->clearReceiveQueue();
  if (!checkSessionEnabled())
    return;
  // Comes before the question below, so nobody is asked about replacing a set that is not the
  // expected one.
  verifyTarget();

  if (checkDestination()) {
    // Without a checker there is no one to agree to the replacement, so an occupied target ends
    // the command.
    if (!m_checker)
      fail(CommandErrorCode::CommunicationFailure);
    BulkSendCommandResult target;
    target.category = m_category;
    target.memType = m_memType;
    target.number = m_number;
    const QVariant question = QVariant::fromValue(target);
    // Each keep-alive goes out on the thread that waits for the answer
    // (this one), inside its poll: one at a time, none queued behind the
    // question on the GUI thread, where the send interval would make the
    // window wait and the backlog grow for as long as the question is open.
    const QMetaObject::Connection keepAlive =
        connect(m_checker, &etc::GenericChecker::waitRequired, this, &BulkSendCommand::sendExi,
                Qt::DirectConnection);
    const bool accepted = m_checker->check(question);
    disconnect(keepAlive);
    if (!accepted) {
      // Set before fail(), which does not come back.
      m_replaceRefused = true;
      fail(CommandErrorCode::NoRoomOrReplaceRefused);
    }
  }

  m_items.clear();
  BulkTransferItem image;
  image.kind = 0;
  image.category = DisplayCategory;
  image.number = 0;
  image.memType = sysex::PS::WORK;
  image.data = loadDisplayImage();
  // Appended even when empty, so that a list of one item below reliably means that no set was
  // added.
  m_items.append(image);

  QByteArray mainBytes;
  if (m_data) {
    if (m_data->isOpen())
      m_data->close();
    // If the device cannot be opened, the main block stays empty and is skipped below, while extra
    // blocks can still be sent.
    if (m_data->open(QIODevice::ReadOnly)) {
      mainBytes = m_data->readAll();
      m_data->close();
    }
  }
  QList<BulkBlock> blocks;
  const BulkBlock mainBlock(m_category, m_memType, m_number, mainBytes);
  if (m_mainBlockFirst)
    blocks << mainBlock << m_extraBlocks;
  else
    blocks << m_extraBlocks << mainBlock;

  qint64 total = 0;
  bool userTone = false;
  for (const BulkBlock &block : blocks) {
    if (block.category == sysex::PS::NO_CATEGORY || block.data.isEmpty())
      continue;
    // A plain return is enough, as the check has already set the code and the Failed state.
    if (!checkAvailableSize(block.category, block.memType, block.number, block.data))
      return;
    BulkTransferItem item;
    item.kind = 0;
    item.category = block.category;
    item.number = block.number;
    item.memType = block.memType;
    item.data = block.data;
    m_items.append(item);
    total += block.data.size();
    if (isUserToneBlock(block.category, block.memType))
      userTone = true;
  }

  m_bytesTotal = total;
  // Only the display image is left: there is nothing to transfer.
  if (m_items.size() <= 1)
    fail(CommandErrorCode::NothingUsable);
  m_currentItem = nextTransferableItem(0);
  if (m_currentItem >= m_items.size())
    fail(CommandErrorCode::NothingUsable);
  m_chunks = splitIntoChunks(m_items.at(m_currentItem).data);
  m_itemNeededErr = false;
  m_refusalsAtFloor = 0;

  // User tones are sent only if the connected keyboard is the model currently in use. Name and
  // revision are read afresh, and the lookup must lead to the very same KeyboardInfo object, since
  // the pointers are compared.
  if (userTone) {
    const QString name = readModelName();
    const unsigned revision = readFirmwareRevision();
    // The two reads hand back plain values, so a finished command is the sign that one of them
    // failed.
    if (isFinished())
      fail(CommandErrorCode::CommunicationFailure);
    if (data::KeyboardInfo::find(name, revision) != data::KeyboardInfo::current.load())
      fail(CommandErrorCode::CommunicationFailure);
  }

  sendSessionStart(ModeComputerSends);
  setState(AwaitSessionStartReply);
}

void BulkSendCommand::awaitReply() {
  int code = -1;
  const QByteArray message = awaitCommand({sysex::ACK, sysex::ERR}, &code);
  if (checkReply(message))
    return;
  if (code == sysex::ACK) {
    m_refusalsAtFloor = 0;
    // A piece leaves the list only once its ACK is here, so that it can be sent again after an
    // ERR. The ACK of a session start confirms no piece, and the list stays whole.
    if (m_state == AwaitBlockReply && !m_chunks.isEmpty())
      m_chunks.removeFirst();
    if (m_chunks.isEmpty()) {
      // Runs at the end of each item sent, the display image included, and before its ESS.
      applyAfterSendOptions();
      const BulkTransferItem &item = currentTransferItem();
      // If the message is not sent, the state is left as it is and not overwritten with a wait for
      // a reply.
      if (sendMessage(sysex::ESSEncoder(item.category, item.memType, quint16(item.number))))
        setState(AwaitItemEndReply);
    } else {
      sendBlock();
    }
    return;
  }
  // ERR: the keyboard refused the piece; resend it shorter.  Refusals in a
  // row of a piece at the floor length end the send: such a keyboard would
  // otherwise be fed resends for ever.
  m_itemNeededErr = true;
  // The second condition is evaluated only at the floor length, so refusals of longer pieces do
  // not count towards this limit. An ACK sets the count back to 0.
  if (m_chunkLength <= MinimumChunkLength && ++m_refusalsAtFloor >= MaxRefusalsAtFloor) {
    rejectCurrentItem();
    setErrorCode(CommandErrorCode::HandshakeFailed);
    setState(Failed);
    return;
  }
  if (m_failureCount <= 2) {
    ++m_failureCount;
    // The refused piece and all that follow are joined and cut anew at half the length, but not
    // below MinimumChunkLength. The shorter length also holds for later items, as prepareItem()
    // does not raise it again.
    m_chunkLength = qMax(MinimumChunkLength, m_chunkLength >> 1);
    m_chunks = splitIntoChunks(m_chunks.join());
    sendBlock();
    return;
  }
  rejectCurrentItem();
  setErrorCode(CommandErrorCode::HandshakeFailed);
  setState(Failed);
}

// Sends the front piece but leaves it in the list; awaitReply() removes it when the ACK arrives.
void BulkSendCommand::sendBlock() {
  const BulkTransferItem &item = currentTransferItem();
  const QByteArray piece = m_chunks.isEmpty() ? QByteArray() : m_chunks.first();
  sysex::HBSEncoder block(item.category, item.memType, quint16(item.number));
  block.setData(piece);
  if (!sendMessage(block))
    return;
  m_bytesDone += piece.size();
  emit progress(int(m_bytesDone), int(m_bytesTotal));
  setState(AwaitBlockReply);
}

// Entry 0 switches the options on. If entry 1 is false, entry 3 is written as the current zone; if
// true, entry 2 goes out as the address and then entry 3 as the data. A missing entry reads as
// false or 0, so empty options write nothing.
void BulkSendCommand::applyAfterSendOptions() {
  if (!m_afterSendOptions.value(0).toBool())
    return;
  if (!m_afterSendOptions.value(1).toBool()) {
    writeSystemParameter(SystemParameter::UimCurrentZone,
                         int(m_afterSendOptions.value(3).toUInt()));
  } else {
    writeSystemParameter(SystemParameter::MemAddress, int(m_afterSendOptions.value(2).toUInt()));
    writeSystemParameter(SystemParameter::MemWordData, int(m_afterSendOptions.value(3).toUInt()));
  }
}

void BulkSendCommand::afterItem() {
  int code = -1;
  const QByteArray message = awaitCommand({sysex::ACK}, &code);
  if (checkReply(message))
    return;
  // Must come before the move to the next item, because it checks the current one.
  if (!verifyItemSize())
    return;
  m_currentItem = nextTransferableItem(m_currentItem + 1);
  if (m_currentItem >= m_items.size()) {
    // Kept on the last item so that the index stays valid after the end.
    m_currentItem = m_items.size() - 1;
    sendMessage(sysex::EXIEncoder());
    setState(Done);
    return;
  }
  prepareItem();
}

// The session stays open from one item to the next, so no new SBS is sent. The pieces are cut
// before sendBlock(), which takes the first of them.
void BulkSendCommand::prepareItem() {
  m_chunks = splitIntoChunks(currentTransferItem().data);
  m_refusalsAtFloor = 0;
  sendBlock();
}

// Failure and success end alike, because result() builds its record from the error code when it is
// asked.
void BulkSendCommand::finishFailed() { finishCompleted(); }

void BulkSendCommand::finishCompleted() {
  // A failed read may have finished the command before this step ran.
  if (!isFinished())
    finish();
}

} // namespace comm
} // namespace lorb
} // namespace kiv

/*
 * Plays the keyboard's side of a bulk transfer over SysEx, so that a computer's sending and
 * receiving code can be run against it, with chosen faults thrown in. Messages enter through
 * onMessage, and handleBulk runs the session: SBS opens it in mode 3, where HBS blocks are
 * collected and stored on ESS, or in mode 2, where HBR starts a stored area going out one block
 * per ACK. Most answers inside a session pass takeFault, which picks a fault, and deliver, which
 * applies it and remembers the answer for an ERR. One recursive mutex guards the areas, faults,
 * session state and trace, and methods ending in Locked expect it to be held.
 */
#include "tests/emu/emubulk.h"

#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"
#include "lb/source/midi/sysex/msgerror.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emusystem.h"

namespace kiv {
namespace emu {

using namespace kiv::lorb::sysex;

namespace {

// Reads a 14-bit number sent as two 7-bit bytes, low part first: 0x18 0x01 gives 24 + (1 << 7) =
// 152. It gives 0 when the second byte would lie past the end of the message.
int fourteen(const QByteArray &m, int pos) {
  if (pos + 1 >= m.size())
    return 0;
  return (quint8(m.at(pos)) & 0x7F) | ((quint8(m.at(pos + 1)) & 0x7F) << 7);
}

// Takes the area key from bytes 6 to 9, after the command code at byte 5. A message under 11 bytes
// gives a default key instead of a read past its end.
EmuAreaKey scmKey(const QByteArray &m) {
  EmuAreaKey key;
  if (m.size() >= 11) {
    key.category = quint8(m.at(6));
    key.memType = quint8(m.at(7));
    key.number = fourteen(m, 8);
  }
  return key;
}

QString keyText(const EmuAreaKey &k) {
  return QStringLiteral("%1/%2/%3").arg(k.category).arg(k.memType).arg(k.number);
}

// Builds one of the three short answers that carry only an area key. Other codes give an empty
// array, which emitLocked drops without a trace line.
QByteArray scm(int code, const EmuAreaKey &k) {
  switch (code) {
  case ACK:
    return ACKEncoder(k.category, k.memType, quint16(k.number)).encoded();
  case RJC:
    return RJCEncoder(k.category, k.memType, quint16(k.number)).encoded();
  case ESS:
    return ESSEncoder(k.category, k.memType, quint16(k.number)).encoded();
  default:
    return QByteArray();
  }
}

const char *commandName(int code) {
  switch (code) {
  case IPR: return "IPR";
  case IPS: return "IPS";
  case HBR: return "HBR";
  case HBS: return "HBS";
  case SBS: return "SBS";
  case EXI: return "EXI";
  case ACK: return "ACK";
  case RJC: return "RJC";
  case ESS: return "ESS";
  case EBS: return "EBS";
  case ERR: return "ERR";
  default: return "?";
  }
}

} // namespace

namespace {
// The constructor and destructor both walk this list, so each handler that is set is also taken
// off again. A new code needs an entry here as well as a case in handleBulk, or it won't reach
// onMessage.
const int kBulkCodes[] = {HBR, HBS, SBS, EXI, ACK, RJC, ESS, EBS, ERR};
}

// The handlers capture this, so the object must not go away while the keyboard can still call
// them; the destructor sees to that.
EmuBulk::EmuBulk(EmulatedKeyboard &keyboard, EmuSystem &system)
    : m_kbd(keyboard), m_system(system) {
  for (int code : kBulkCodes)
    m_kbd.setCommandHandler(code,
                            [this](EmulatedKeyboard &, const QByteArray &m) { onMessage(m); });
}

EmuBulk::~EmuBulk() {
  // Off the keyboard, then wait for a message being handled, which may
  // still be in onMessage.
  for (int code : kBulkCodes)
    m_kbd.setCommandHandler(code, nullptr);
  m_kbd.waitForHandlers();
}

// Writes the area and its size and name in the system's list together, so that the two agree. The
// caller holds m_mutex.
void EmuBulk::storeAreaLocked(int category, int memType, int number, const QByteArray &data,
                              const QString &name) {
  m_areas[EmuAreaKey{category, memType, number}] = EmuArea{data, name};
  m_system.setArea(category, memType, number, quint32(data.size()), name);
}

void EmuBulk::setArea(int category, int memType, int number, const QByteArray &data,
                      const QString &name) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  storeAreaLocked(category, memType, number, data, name);
}

void EmuBulk::removeArea(int category, int memType, int number) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_areas.remove(EmuAreaKey{category, memType, number});
  m_system.removeArea(category, memType, number);
}

bool EmuBulk::hasArea(int category, int memType, int number) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_areas.contains(EmuAreaKey{category, memType, number});
}

// An unknown area and an area without bytes both give an empty array; hasArea tells them apart.
QByteArray EmuBulk::areaData(int category, int memType, int number) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_areas.value(EmuAreaKey{category, memType, number}).data;
}

void EmuBulk::setBlockLength(int bytes) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // The lower bound keeps a transfer moving: with 0, each piece would be empty and m_outgoingPos
  // would never advance.
  m_blockLength = qBound(1, bytes, 152);
}

// Changes only what an HBR sends, not the stored area or its listed size. A skew of 5 adds five
// filler bytes, and -5 cuts the last five.
void EmuBulk::setSentSizeSkew(int bytes) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_sizeSkew = bytes;
}

// Order matters: when several faults fit a message, takeFault uses the one added first.
void EmuBulk::addFault(const EmuBulkFault &fault) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_faults.append(fault);
}

void EmuBulk::clearFaults() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_faults.clear();
}

void EmuBulk::setUnplugHandler(std::function<void()> handler) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_unplugHandler = std::move(handler);
}

void EmuBulk::setMessageObserver(MessageObserver observer) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_observer = std::move(observer);
}

void EmuBulk::setAnswerObserver(AnswerObserver observer) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_answerObserver = std::move(observer);
}

bool EmuBulk::isSessionOpen() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // m_sessionOpen stays true after the EXI that ends a session, because a later message may still
  // carry it on; the second flag hides such a session from callers.
  return m_sessionOpen && !m_endedByExi;
}

int EmuBulk::sessionCount() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_sessionCount;
}

int EmuBulk::exiCount() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_exiCount;
}

int EmuBulk::rejectCount() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_rejectCount;
}

QList<EmuAreaKey> EmuBulk::seriesEnds() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_seriesEnds;
}

QByteArray EmuBulk::lastDisplayImage() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_displayImage;
}

QStringList EmuBulk::trace() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_trace;
}

void EmuBulk::clearTrace() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_trace.clear();
}


// The message goes out ahead of the handling of each bulk message, until an empty array is set
// here.
void EmuBulk::setForeignAnswer(const QByteArray &message) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_foreignAnswer = message;
}

void EmuBulk::abortSession() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!m_sessionOpen)
    return;
  // The RJC must be sent before the reset, and it names the last item worked on, even if that item
  // has already ended.
  emitLocked(scm(RJC, m_itemKey));
  resetSessionLocked();
}

// --- message handling -----------------------------------------------------

void EmuBulk::onMessage(const QByteArray &message) {
  if (message.size() < 7)
    return;
  const int code = quint8(message.at(5));
  MessageObserver observer;
  QByteArray foreign;
  {
    // The observer and the foreign answer are copied under the lock and used after it is released,
    // so a slow observer doesn't hold up other threads that need m_mutex.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    observer = m_observer;
    foreign = m_foreignAnswer;
  }
  // Sent straight to the keyboard, past emitLocked, so it leaves no trace line and doesn't count
  // as an answer in m_answer.
  if (!foreign.isEmpty())
    m_kbd.reply(foreign);
  const QString line = observer ? describe(code, message) : QString();
  if (observer)
    observer(line, false);
  // The observer hears of the same message twice, with false before this call and with true after
  // it.
  handleBulk(code, message);
  if (observer)
    observer(line, true);

  std::function<void()> unplugHandler;
  {
    AnswerObserver answerObserver;
    Answer answer = Answer::None;
    {
      std::lock_guard<std::recursive_mutex> lock(m_mutex);
      answerObserver = m_answerObserver;
      answer = m_answer;
    }
    // Messages that call for no answer, such as an EXI, leave m_answer at None and aren't
    // reported. Otherwise true means something was sent and false means it was kept back.
    if (answerObserver && answer != Answer::None)
      answerObserver(answer == Answer::Sent);
  }
  {
    // The unplugging that deliver asked for happens here, after the answer observer has run and
    // with the lock released again before the handler is called. Clearing the flag under the lock
    // makes each request act once.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_pendingUnplug)
      return;
    m_pendingUnplug = false;
    unplugHandler = m_unplugHandler;
  }
  if (unplugHandler)
    unplugHandler();
  else
    m_kbd.unplug();
}

// Sends one message and adds it to the trace with a "kb " prefix, which sets it apart from the
// computer's messages. Callers hold m_mutex.
void EmuBulk::emitLocked(const QByteArray &message) {
  if (message.isEmpty())
    return;
  const int code = message.size() > 5 ? quint8(message.at(5)) : -1;
  QString line = QStringLiteral("kb ") + QLatin1String(commandName(code));
  if (code == HBS && message.size() >= 12)
    line += QStringLiteral(" ") + keyText(scmKey(message)) + QStringLiteral(" ") +
            QString::number(fourteen(message, 10));
  else if ((code == ESS || code == RJC) && message.size() >= 11)
    line += QStringLiteral(" ") + keyText(scmKey(message));
  m_trace.append(line);
  m_answer = Answer::Sent;
  m_kbd.reply(message);
}

// Finds the fault for the current message, uses up one of its times and gives its kind, or returns
// false and leaves *kind alone. A fault that was just applied and has times left also hits the
// next message asked about, whatever its trigger, since that one is taken as a retry.
bool EmuBulk::takeFault(EmuBulkFault::Trigger trigger, int hbsIndex,
                                EmuBulkFault::Kind *kind, bool ownBlock) {
  // EmptyBlock makes sense only where the keyboard builds a data block itself, so other callers
  // pass over it and it stays in the list.
  const auto fits = [ownBlock](const EmuBulkFault &f) {
    return f.kind != EmuBulkFault::EmptyBlock || ownBlock;
  };
  int found = -1;
  if (m_lastFaulted && m_armedFault >= 0 && m_armedFault < m_faults.size() &&
      fits(m_faults.at(m_armedFault))) {
    // A retry of the message that was just faulted: the fault goes on.
    found = m_armedFault;
  } else {
    m_armedFault = -1;
    for (int i = 0; i < m_faults.size() && found < 0; ++i) {
      const EmuBulkFault &f = m_faults.at(i);
      if (!fits(f))
        continue;
      // The index counts only for block triggers. AtHbs with index 2 hits just the third block of
      // a session, while AtAnyHbs with index 2 hits the third and those after it.
      if (f.at == trigger && (trigger != EmuBulkFault::AtHbs || f.index == hbsIndex))
        found = i;
      else if (f.at == EmuBulkFault::AtAnyHbs && trigger == EmuBulkFault::AtHbs &&
               hbsIndex >= f.index)
        found = i;
    }
  }
  m_lastFaulted = found >= 0;
  if (found < 0)
    return false;
  EmuBulkFault &f = m_faults[found];
  *kind = f.kind;
  // With times 2, the first use leaves 1 and arms the fault, and the second removes it. A fault
  // that starts at 0 or less is not counted down and stays until clearFaults. Removal shifts the
  // later entries, so the armed index must be dropped with it.
  if (f.times > 0 && --f.times == 0) {
    m_faults.removeAt(found);
    m_armedFault = -1;
    // The next retry is answered normally.
    m_lastFaulted = false;
  } else {
    m_armedFault = found;
  }
  return true;
}

bool EmuBulk::reply(const QByteArray &message, EmuBulkFault::Trigger trigger,
                            int hbsIndex) {
  EmuBulkFault::Kind kind = EmuBulkFault::Kind();
  const bool faulted = takeFault(trigger, hbsIndex, &kind);
  return deliver(message, trigger, hbsIndex, faulted, kind);
}

// Sends, changes or holds back an answer according to a fault the caller has already drawn.
// Drawing comes first because the caller may have to skip storing a block or opening a session.
// The result is true when the proper answer went out.
bool EmuBulk::deliver(const QByteArray &message, EmuBulkFault::Trigger trigger,
                              int hbsIndex, bool faulted, EmuBulkFault::Kind kind) {
  if (faulted && kind == EmuBulkFault::Lose) {
    // The computer's message never arrived: nothing answers it, and an ERR
    // gets the previous answer again.
    m_trace.append(QStringLiteral("kb (lost)"));
    m_answer = Answer::KeptBack;
    return false;
  }
  // Remembered before the fault acts, so an ERR after a dropped or damaged answer gets the intact
  // message. Trigger and index are kept so that the repeat is matched against the same faults.
  m_lastReply = message;
  m_lastReplyTrigger = trigger;
  m_lastReplyIndex = hbsIndex;
  if (!faulted) {
    emitLocked(message);
    return true;
  }
  switch (kind) {
  case EmuBulkFault::RefuseBlock:
    // The ERR replaces the remembered answer, because the refused block was not kept and its ACK
    // must not be repeated.
    m_lastReply = ERREncoder(2).encoded();
    emitLocked(m_lastReply);
    return false;
  case EmuBulkFault::DropReply:
    m_trace.append(QStringLiteral("kb (dropped)"));
    m_answer = Answer::KeptBack;
    return false;
  case EmuBulkFault::Late:
    m_trace.append(QStringLiteral("kb (late)"));
    // Held until the next bulk message, when handleBulk sends it first. A session reset throws it
    // away.
    m_lateAnswer = message;
    m_answer = Answer::KeptBack;
    return false;
  case EmuBulkFault::CorruptCrc: {
    QByteArray damaged = message;
    // Flips the lowest bit of byte 12 in a copy; a message of 13 bytes or fewer goes out
    // unchanged.
    if (damaged.size() > 13)
      damaged[12] = char(quint8(damaged.at(12)) ^ 0x01);
    emitLocked(damaged);
    return false;
  }
  case EmuBulkFault::Reject:
    emitLocked(scm(RJC, m_itemKey));
    resetSessionLocked();
    return false;
  case EmuBulkFault::Unplug:
    m_trace.append(QStringLiteral("kb (unplugged)"));
    m_answer = Answer::KeptBack;
    // Only noted here, as the lock is held; onMessage does the unplugging once handling is over.
    m_pendingUnplug = true;
    resetSessionLocked();
    return false;
  case EmuBulkFault::Duplicate:
    emitLocked(message);
    emitLocked(message);
    return true;
  case EmuBulkFault::StrayErr:
    emitLocked(message);
    emitLocked(ERREncoder(2).encoded());
    return true;
  case EmuBulkFault::Lose:
  case EmuBulkFault::EmptyBlock:
    // Lose is handled above; an empty block is built by the sender.
    emitLocked(message);
    return true;
  }
  return false;
}

// Leaves m_itemKey, the counters, the areas and the faults still in the list as they are. Since it
// also clears a late answer and the armed fault, it has to run before anything that sets them for
// a new session.
void EmuBulk::resetSessionLocked() {
  m_lateAnswer.clear();
  m_sessionOpen = false;
  m_endedByExi = false;
  m_itemOpen = false;
  m_pending.clear();
  m_lastReply.clear();
  m_lastFaulted = false;
  m_armedFault = -1;
}

// Sends the next piece of m_outgoing, or the ESS once all of it has gone. With a block length of
// 152, 300 bytes go out as 152, then 148, then the ESS; an empty area gets the ESS at once.
void EmuBulk::sendNextBlockLocked(bool first) {
  if (m_outgoingPos < m_outgoing.size()) {
    const EmuBulkFault::Trigger trigger = first ? EmuBulkFault::AtHbr : EmuBulkFault::AtHbs;
    EmuBulkFault::Kind kind = EmuBulkFault::DropReply;
    const int index = m_hbsIndex++;
    bool faulted = takeFault(trigger, index, &kind, true);
    // The first block answers the HBR and is also block number index, so a fault set for either
    // can hit it.
    if (!faulted && first)
      faulted = takeFault(EmuBulkFault::AtHbs, index, &kind, true);
    QByteArray piece;
    // An empty block doesn't move m_outgoingPos, so the data it should have carried follows after
    // the next ACK.
    if (!(faulted && kind == EmuBulkFault::EmptyBlock)) {
      piece = m_outgoing.mid(m_outgoingPos, m_blockLength);
      m_outgoingPos += piece.size();
    }
    HBSEncoder block(m_itemKey.category, m_itemKey.memType, quint16(m_itemKey.number));
    block.setData(piece);
    // Recorded as AtHbs even for the first block, so a repeat after an ERR is matched by block
    // index and not as a new HBR.
    deliver(block.encoded(), EmuBulkFault::AtHbs, index, faulted, kind);
    return;
  }
  m_outgoingEssSent = true;
  reply(scm(ESS, m_itemKey), EmuBulkFault::AtEss, 0);
}

// Uses nothing but its arguments, which is why onMessage can call it without the lock. A block for
// area 1/2/3 with 152 in its length field reads "HBS 1/2/3 152".
QString EmuBulk::describe(int code, const QByteArray &m) {
  QString line = QLatin1String(commandName(code));
  switch (code) {
  case SBS:
    line += QStringLiteral(" %1").arg(m.size() > 6 ? quint8(m.at(6)) : -1);
    break;
  case HBS:
    line += QStringLiteral(" ") + keyText(scmKey(m)) + QStringLiteral(" ") +
            QString::number(fourteen(m, 10));
    break;
  case ESS:
  case HBR:
  case RJC:
  case EBS:
    line += QStringLiteral(" ") + keyText(scmKey(m));
    break;
  case ERR:
    line += QStringLiteral(" %1").arg(m.size() > 6 ? quint8(m.at(6)) : -1);
    break;
  default:
    break;
  }
  return line;
}

// Handles one message from start to end under the lock, so the getters never see a half-finished
// step.
void EmuBulk::handleBulk(int code, const QByteArray &m) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_trace.append(describe(code, m));
  m_answer = Answer::None;
  // A late answer was on its way while the computer gave up waiting: it
  // arrives before the answer to this message.
  if (!m_lateAnswer.isEmpty()) {
    const QByteArray late = m_lateAnswer;
    m_lateAnswer.clear();
    emitLocked(late);
  }
  // Anything but an EXI after the EXI that followed an ended item: the
  // session goes on, and that EXI was a keep-alive.
  if (code != EXI)
    m_endedByExi = false;

  switch (code) {
  case SBS: {
    // A session start is no retry of an earlier message.
    m_lastFaulted = false;
    m_armedFault = -1;
    EmuBulkFault::Kind kind = EmuBulkFault::DropReply;
    const bool faulted = takeFault(EmuBulkFault::AtSbs, 0, &kind);
    if (faulted && kind == EmuBulkFault::Lose) {
      // Never arrived: no session.
      deliver(QByteArray(), EmuBulkFault::AtSbs, 0, faulted, kind);
      break;
    }
    // The reset below would wipe the fault just drawn, so its state is carried across. A fault
    // with times left can then also hit the computer's retry.
    const bool lastFaulted = m_lastFaulted;
    const int armedFault = m_armedFault;
    resetSessionLocked();
    m_lastFaulted = lastFaulted;
    m_armedFault = armedFault;
    m_sessionOpen = true;
    m_sessionMode = m.size() > 6 ? quint8(m.at(6)) : 0;
    m_hbsIndex = 0;
    m_itemsDone = 0;
    ++m_sessionCount;
    // Comes after the reset, which would otherwise clear a late ACK or the remembered answer.
    deliver(scm(ACK, EmuAreaKey{0, 0, 0}), EmuBulkFault::AtSbs, 0, faulted, kind);
    break;
  }
  case HBS: {
    // Blocks are taken only in mode 3. The RJC sent here leaves the session open and isn't
    // remembered for an ERR.
    if (!m_sessionOpen || m_sessionMode != 3) {
      emitLocked(scm(RJC, scmKey(m)));
      break;
    }
    // Counted before decoding, so a damaged block and its resend have different indexes.
    const int index = m_hbsIndex++;
    HBSDecoder decoder;
    try {
      decoder.decode(m);
    } catch (const msg_error &e) {
      m_lastReply = ERREncoder(quint8(e.code)).encoded();
      emitLocked(m_lastReply);
      break;
    }
    const EmuAreaKey key = scmKey(m);
    // A refused block is not kept: decide on the fault before storing.
    EmuBulkFault::Kind kind = EmuBulkFault::DropReply;
    const bool faulted = takeFault(EmuBulkFault::AtHbs, index, &kind);
    if (!(faulted && (kind == EmuBulkFault::RefuseBlock || kind == EmuBulkFault::Lose))) {
      // A block with a new key starts a new item, and bytes collected for an item that had no ESS
      // are discarded.
      if (!m_itemOpen || !(key == m_itemKey)) {
        m_itemOpen = true;
        m_itemKey = key;
        m_pending.clear();
      }
      m_pending += decoder.data();
    }
    deliver(scm(ACK, key), EmuBulkFault::AtHbs, index, faulted, kind);
    break;
  }
  case ESS: {
    const EmuAreaKey key = scmKey(m);
    if (!m_sessionOpen) {
      emitLocked(scm(RJC, key));
      break;
    }
    EmuBulkFault::Kind kind = EmuBulkFault::DropReply;
    const bool faulted = takeFault(EmuBulkFault::AtEss, 0, &kind);
    if (faulted && kind == EmuBulkFault::Lose) {
      deliver(QByteArray(), EmuBulkFault::AtEss, 0, faulted, kind);
      break;
    }
    if (m_sessionMode == 3) {
      // An ESS with no matching blocks before it stores an empty area, replacing what was there.
      const QByteArray bytes = (m_itemOpen && key == m_itemKey) ? m_pending : QByteArray();
      // Display data is kept apart as an image and doesn't become an area.
      if (key.category == kiv::lorb::sysex::PS::LCDCONTROLLER)
        m_displayImage = bytes;
      else
        storeAreaLocked(key.category, key.memType, key.number, bytes,
                        m_areas.value(key).name);
      m_itemOpen = false;
      m_pending.clear();
      ++m_itemsDone;
    }
    // The area is already stored here, so a fault that drops or replaces this ACK doesn't undo the
    // store.
    deliver(scm(ACK, key), EmuBulkFault::AtEss, 0, faulted, kind);
    break;
  }
  case HBR: {
    if (!m_sessionOpen || m_sessionMode != 2) {
      emitLocked(scm(RJC, scmKey(m)));
      break;
    }
    m_itemKey = scmKey(m);
    m_itemOpen = true;
    // A copy, so changing the area during the transfer doesn't affect what is sent. An unknown
    // area counts as empty.
    m_outgoing = m_areas.value(m_itemKey).data;
    if (m_sizeSkew > 0)
      m_outgoing += QByteArray(m_sizeSkew, char(0x5A));
    else if (m_sizeSkew < 0)
      m_outgoing.chop(qMin(-m_sizeSkew, m_outgoing.size()));
    m_outgoingPos = 0;
    m_outgoingEssSent = false;
    sendNextBlockLocked(true);
    break;
  }
  case ACK: {
    if (!m_sessionOpen || m_sessionMode != 2 || !m_itemOpen)
      break;
    // The same ACK means two things: before the ESS it asks for the next block, after it the item
    // is closed.
    if (m_outgoingEssSent) {
      m_itemOpen = false; // the computer acknowledged the end of the item
      ++m_itemsDone;
      break;
    }
    sendNextBlockLocked();
    break;
  }
  case ERR: {
    if (!m_sessionOpen || m_lastReply.isEmpty())
      break;
    // The computer missed or refused the last message: send it again.
    const QByteArray again = m_lastReply;
    reply(again, EmuBulkFault::Trigger(m_lastReplyTrigger), m_lastReplyIndex);
    break;
  }
  case EXI:
    // A keep-alive while the session is open.  After an ended item, with
    // no other open, it ends the session unless the computer goes on.
    ++m_exiCount;
    // An EXI before any item is finished, or in the middle of one, only adds to the count.
    if (m_sessionOpen && !m_itemOpen && m_itemsDone > 0)
      m_endedByExi = true;
    break;
  case RJC:
    ++m_rejectCount;
    resetSessionLocked();
    break;
  case EBS:
    // Recorded for the caller of seriesEnds; no answer is sent and the session doesn't change.
    m_seriesEnds.append(scmKey(m));
    break;
  default:
    break;
  }
}

} // namespace emu
} // namespace kiv

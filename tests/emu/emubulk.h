#pragma once
// The bulk-session side of the emulated keyboard.  Installed on an
// EmulatedKeyboard together with its EmuSystem (which answers the SYSTEM
// reads: the area sizes and names it reports are kept equal to the bytes
// held here), it runs bulk sessions as the keyboard does:
//
//   SBS 3 (computer sends): ACK; every HBS is checked and answered ACK (or
//   ERR 2 when damaged); ESS commits the item's bytes to its area; ACK.
//   SBS 2 (computer receives): ACK; HBR names an area; the keyboard sends
//   its bytes in HBS blocks, waiting for an ACK after each, then ESS.
//   ERR from the computer: the last message is sent again.
//   EXI: a keep-alive while the session is open.  An EXI after an ended
//   item, with no other open, ends the session unless the computer goes on
//   with it (a send paused between two items keeps it open this way).
//   RJC: the session is dropped with whatever was pending.
//   EBS: noted.
//
// Faults can be planned per session message: a refused block (ERR), a
// reply that never comes, a damaged block CRC, a reject, an unplug, and
// blocks longer or shorter than the size the keyboard reported; and the
// hostile answers of a confused keyboard: an answer that comes too late (after
// the computer's ERR, which it then crosses), an answer sent twice, a stray ERR
// after an answer, a message of the computer lost on the way (an ERR then
// gets the previous answer again; a lost SBS opens no session), and blocks
// that carry no data.  Beyond planned faults: another device on the same
// port that answers every bulk message before the keyboard does, and a
// keyboard that ends the session on its own.
//
// Every message is handled on the backend's delivery thread; the accessors
// lock, so tests may read and change the state at any time.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <tuple>

namespace kiv {
namespace emu {

class EmulatedKeyboard;
class EmuSystem;

// Where an area lives on the keyboard.
struct EmuAreaKey {
  int category = 0;
  int memType = 1;
  int number = 0;
  bool operator<(const EmuAreaKey &o) const {
    return std::tie(category, memType, number) < std::tie(o.category, o.memType, o.number);
  }
  bool operator==(const EmuAreaKey &o) const {
    return category == o.category && memType == o.memType && number == o.number;
  }
};

struct EmuArea {
  QByteArray data;
  QString name;
};

// A planned fault.  `at` picks the session message it applies to; `index`
// counts the HBS messages of the current session (both directions, from 0,
// resends included) for the block triggers.
struct EmuBulkFault {
  enum Kind {
    RefuseBlock, // answer ERR 2 instead of ACK to the computer's HBS
    DropReply,   // do not answer (the computer times out and sends ERR 0)
    CorruptCrc,  // the keyboard's own HBS goes out with a wrong CRC
    Reject,      // answer RJC instead
    Unplug,      // remove the ports instead of answering
    Duplicate,   // send the answer twice
    StrayErr,    // send the answer, then an ERR 2 that answers nothing
    Lose,        // the computer's SBS, HBS or ESS never arrives: not kept, not answered
    EmptyBlock,  // the keyboard's own HBS carries no data (and the next one starts there)
    Late,        // the answer comes only after the computer gave up waiting: it is held
                 // until the computer's next message (its ERR after the time-out) arrives
                 // and goes out just before that message is handled
  };
  enum Trigger {
    AtSbs,   // the answer to SBS
    AtHbs,   // the answer to (or the sending of) HBS number `index`
    AtEss,   // the answer to the computer's ESS, or the keyboard's own ESS
    AtHbr,   // the first block after HBR
    AtAnyHbs // every HBS from `index` on
  };
  Kind kind = DropReply;
  Trigger at = AtHbs;
  int index = 0;
  int times = 1; // how many times in a row (resends included); -1 for ever
};

class EmuBulk {
public:
  // Installs the bulk handlers on the keyboard.  Both must outlive this
  // object; going, it takes its handlers off and waits for a message being
  // handled.
  EmuBulk(EmulatedKeyboard &keyboard, EmuSystem &system);
  ~EmuBulk();

  EmuBulk(const EmuBulk &) = delete;
  EmuBulk &operator=(const EmuBulk &) = delete;

  // Memory: the bytes of each area; the system side reports their size and
  // the name.
  void setArea(int category, int memType, int number, const QByteArray &data,
               const QString &name = QString());
  void removeArea(int category, int memType, int number);
  bool hasArea(int category, int memType, int number) const;
  QByteArray areaData(int category, int memType, int number) const;
  // Data bytes per HBS block the keyboard sends (default 128).
  void setBlockLength(int bytes);
  // Bytes added to (positive) or cut from (negative) every item the
  // keyboard sends, while the size it reports stays the real one.
  void setSentSizeSkew(int bytes);

  // Faults.
  void addFault(const EmuBulkFault &fault);
  void clearFaults();
  // Another device on the port: every bulk message of the computer gets
  // this message (an ACK of the device's own frame, say) before the
  // keyboard handles it.  Empty: none (the default).
  void setForeignAnswer(const QByteArray &message);
  // The keyboard ends the session on its own (its user left the transfer):
  // an RJC naming the current item goes out and the session is dropped.
  void abortSession();
  // Called (on the delivery thread, outside this object's lock) when an
  // Unplug fault fires; by default the keyboard unplugs itself.
  void setUnplugHandler(std::function<void()> handler);
  // Called on the delivery thread, outside this object's lock, with each
  // bulk message of the computer as it stands in the trace: once before the
  // keyboard handles it (`handled` false) and once after it has answered
  // (`handled` true).  Null: none.
  using MessageObserver = std::function<void(const QString &line, bool handled)>;
  void setMessageObserver(MessageObserver observer);
  // Called on the delivery thread, outside this object's lock, once the
  // keyboard has handled a bulk message of the computer that it answered
  // (`answered` true) or whose answer a fault kept back (false: dropped,
  // lost, late, or unplugged instead).  Not called for a message that gets
  // no answer anyway.  Lets a test cut short only the computer's waits for
  // answers that are not coming.  Null: none.
  using AnswerObserver = std::function<void(bool answered)>;
  void setAnswerObserver(AnswerObserver observer);

  // Observation.
  bool isSessionOpen() const;
  int sessionCount() const;      // SBS messages accepted
  int exiCount() const;          // EXI messages received
  int rejectCount() const;       // RJC messages received from the computer
  QList<EmuAreaKey> seriesEnds() const; // EBS messages, in order
  QByteArray lastDisplayImage() const;  // the last committed category-40 item
  // Bulk messages in order: the computer's as "SBS 3", "HBS 5/1/2 152",
  // "ESS 5/1/2", "HBR 5/1/2", "ACK", "ERR 0", "EXI", "RJC 5/1/2",
  // "EBS 5/3/0"; the keyboard's prefixed "kb ".
  QStringList trace() const;
  void clearTrace();

private:
  void onMessage(const QByteArray &message);
  static QString describe(int code, const QByteArray &message);
  void handleBulk(int code, const QByteArray &message);
  void storeAreaLocked(int category, int memType, int number, const QByteArray &data,
                       const QString &name);
  // Sends, or applies a fault to, one keyboard message.  Returns false when
  // it was not sent.
  bool reply(const QByteArray &message, EmuBulkFault::Trigger trigger, int hbsIndex);
  // Whether a fault applies to this keyboard message.  A fault that fired
  // stays armed for the retries that follow it until its count runs out.
  // `ownBlock`: the message is a block the keyboard sends (the only one an
  // EmptyBlock fault applies to).
  bool takeFault(EmuBulkFault::Trigger trigger, int hbsIndex, EmuBulkFault::Kind *kind,
                 bool ownBlock = false);
  bool deliver(const QByteArray &message, EmuBulkFault::Trigger trigger, int hbsIndex,
               bool faulted, EmuBulkFault::Kind kind);
  void resetSessionLocked();
  void sendNextBlockLocked(bool first = false);
  void emitLocked(const QByteArray &message);

  EmulatedKeyboard &m_kbd;
  EmuSystem &m_system;
  mutable std::recursive_mutex m_mutex;
  QMap<EmuAreaKey, EmuArea> m_areas;
  int m_blockLength = 128;
  int m_sizeSkew = 0;

  QList<EmuBulkFault> m_faults;
  std::function<void()> m_unplugHandler;
  MessageObserver m_observer;
  AnswerObserver m_answerObserver;
  // What became of the answer to the message being handled.
  enum class Answer { None, Sent, KeptBack };
  Answer m_answer = Answer::None;
  QByteArray m_foreignAnswer;
  bool m_pendingUnplug = false;
  QByteArray m_lateAnswer; // a Late answer, sent when the computer's next message arrives

  // Session.
  bool m_sessionOpen = false;
  bool m_endedByExi = false; // an EXI after an ended item; the next message undoes it
  int m_sessionMode = 0; // 3 the computer sends, 2 it receives
  int m_hbsIndex = 0;
  int m_itemsDone = 0;
  bool m_itemOpen = false;
  EmuAreaKey m_itemKey;
  QByteArray m_pending;    // bytes of the item being received
  QByteArray m_outgoing;   // bytes of the item being sent
  int m_outgoingPos = 0;
  bool m_outgoingEssSent = false;
  QByteArray m_lastReply;
  bool m_lastFaulted = false;
  int m_armedFault = -1;
  int m_lastReplyTrigger = 0;
  int m_lastReplyIndex = 0;
  int m_sessionCount = 0;
  int m_exiCount = 0;
  int m_rejectCount = 0;
  QList<EmuAreaKey> m_seriesEnds;
  QByteArray m_displayImage;
  QStringList m_trace;
};

} // namespace emu
} // namespace kiv

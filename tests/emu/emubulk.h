#pragma once
// The bulk-session side of the emulated keyboard, on the in-process MIDI
// ports: it answers the keyboard search, the SYSTEM parameters that bulk
// transfers read (session switch, selectors, existence, size, name, room,
// model name, revision) and the auto-power-off pair, and runs bulk sessions
// as the keyboard does:
//
//   SBS 3 (computer sends): ACK; every HBS is checked and answered ACK (or
//   ERR 2 when damaged); ESS commits the item's bytes to its area; ACK.
//   SBS 2 (computer receives): ACK; HBR names an area; the keyboard sends
//   its bytes in HBS blocks, waiting for an ACK after each, then ESS.
//   ERR from the computer: the last message is sent again.
//   EXI: keep-alive, and the end of the session once no item is open.
//   RJC: the session is dropped with whatever was pending.
//   EBS: noted.
//
// Faults can be planned per session message: a refused block (ERR), a
// reply that never comes, a damaged block CRC, a reject, an unplug, and
// blocks longer or shorter than the size the keyboard reported.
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
namespace platform {
class VirtualMidiBackend;
class VirtualMidiPort;
} // namespace platform

namespace emu {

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

class EmuBulkKeyboard {
public:
  // Adds an input and an output port named `portName` to the backend and
  // answers on them.  The ports are removed again by unplug() or the
  // destructor.
  EmuBulkKeyboard(std::shared_ptr<platform::VirtualMidiBackend> backend,
                  const QString &portName = QStringLiteral("QP-N Keyboard"));
  ~EmuBulkKeyboard();

  EmuBulkKeyboard(const EmuBulkKeyboard &) = delete;
  EmuBulkKeyboard &operator=(const EmuBulkKeyboard &) = delete;

  // Removes both ports, as a pulled USB cable does.
  void unplug();
  bool isPlugged() const;
  QString portName() const { return m_portName; }

  // Identity.
  void setModelName(const QString &name);
  void setFirmwareRevision(const QString &digits);

  // Memory.
  void setArea(int category, int memType, int number, const QByteArray &data,
               const QString &name = QString());
  void removeArea(int category, int memType, int number);
  bool hasArea(int category, int memType, int number) const;
  QByteArray areaData(int category, int memType, int number) const;
  QString areaName(int category, int memType, int number) const;
  // Size of each category's user memory (SYSTEM_AREA_SIZE; free size and
  // available room follow from it).  Default 1 MiB.
  void setMemorySize(quint32 bytes);
  // Fixed SYSTEM_AVAILABLE_SIZE answer instead of the computed room; a
  // negative value goes back to computing it.
  void setAvailableSizeOverride(qint64 bytes);
  void setBulkSessionEnabled(bool enabled);
  // Data bytes per HBS block the keyboard sends (default 128).
  void setBlockLength(int bytes);
  // The auto-power-off pair read around SBS when the model swaps it.
  void setApoValues(int apoMode, int autoResume);
  // Bytes added to (positive) or cut from (negative) every item the
  // keyboard sends, while the size it reports stays the real one.
  void setSentSizeSkew(int bytes);
  // Answers no SYSTEM read at all while set.
  void setSystemReadsSilent(bool silent);

  // Faults.
  void addFault(const EmuBulkFault &fault);
  void clearFaults();
  // Called (on the delivery thread, outside the keyboard's lock) when an
  // Unplug fault fires; by default the keyboard unplugs itself.
  void setUnplugHandler(std::function<void()> handler);

  // Observation.
  bool isSessionOpen() const;
  int sessionCount() const;      // SBS messages accepted
  int exiCount() const;          // EXI messages received
  int rejectCount() const;       // RJC messages received from the computer
  QList<EmuAreaKey> seriesEnds() const; // EBS messages, in order
  QByteArray lastDisplayImage() const;  // the last committed category-40 item
  // Messages in order: the computer's as "SBS 3", "HBS 5/1/2 152",
  // "ESS 5/1/2", "HBR 5/1/2", "ACK", "ERR 0", "EXI", "RJC 5/1/2",
  // "EBS 5/3/0", "IPS 0/167 5", "IPR 0/176"; the keyboard's prefixed "kb ".
  QStringList trace() const;
  void clearTrace();
  // Values the computer wrote with IPS, by "category/id", oldest first.
  QList<qint64> writtenValues(int category, int id) const;

private:
  void onMessage(const QByteArray &message);
  void handleIpr(const QByteArray &message);
  void handleIps(const QByteArray &message);
  void handleBulk(int code, const QByteArray &message);
  // Sends, or applies a fault to, one keyboard message.  Returns false when
  // it was not sent.
  bool reply(const QByteArray &message, EmuBulkFault::Trigger trigger, int hbsIndex);
  // Whether a fault applies to this keyboard message.  A fault that fired
  // stays armed for the retries that follow it until its count runs out.
  bool takeFault(EmuBulkFault::Trigger trigger, int hbsIndex, EmuBulkFault::Kind *kind);
  bool deliver(const QByteArray &message, EmuBulkFault::Trigger trigger, int hbsIndex,
               bool faulted, EmuBulkFault::Kind kind);
  void resetSessionLocked();
  void sendNextBlockLocked(bool first = false);
  void emitLocked(const QByteArray &message);
  QList<quint32> systemValues(int id, int index, int count) const;
  quint32 usedBytes(int category) const;

  std::shared_ptr<platform::VirtualMidiBackend> m_backend;
  std::shared_ptr<platform::VirtualMidiPort> m_in;  // the program reads it
  std::shared_ptr<platform::VirtualMidiPort> m_out; // the program writes it
  const QString m_portName;

  mutable std::recursive_mutex m_mutex;
  QString m_modelName = QStringLiteral("QP-N");
  QString m_revision = QStringLiteral("000110");
  QMap<EmuAreaKey, EmuArea> m_areas;
  quint32 m_memorySize = 1u << 20;
  qint64 m_availableOverride = -1;
  bool m_bulkEnabled = true;
  int m_blockLength = 128;
  int m_apoMode = 1;
  int m_autoResume = 0;
  int m_sizeSkew = 0;
  bool m_silentReads = false;
  int m_selCategory = 0;
  int m_selMemory = 0;
  int m_selNumber = 0;
  QHash<QString, QList<qint64>> m_written;

  QList<EmuBulkFault> m_faults;
  std::function<void()> m_unplugHandler;
  bool m_pendingUnplug = false;
  bool m_plugged = true;

  // Session.
  bool m_sessionOpen = false;
  int m_sessionMode = 0; // 3 the computer sends, 2 it receives
  int m_hbsIndex = 0;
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

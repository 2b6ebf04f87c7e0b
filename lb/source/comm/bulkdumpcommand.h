#pragma once
// Base of every bulk command: the main block's category, number and memory
// type, the session state, and the process-wide count of open bulk
// sessions.  Every message of a bulk command goes out through sendMessage,
// which replaces it by a reject once the command is canceled.

#include <QByteArray>
#include <QElapsedTimer>
#include <QIODevice>
#include <QList>
#include <QVariant>

#include <atomic>

#include "lb/source/comm/systemparametercommand.h"

namespace kiv {
namespace lorb {
namespace comm {

// One entry of what a bulk session transfers.
struct BulkTransferItem {
  int kind = 0; // 0 the computer sends the item, 1 it receives it
  int category = 0;
  int number = 0;
  int memType = 1;
  QByteArray data;      // the data to send; empty for a receive item
  int expectedSize = 0; // receive items: the size the keyboard reported
};

class BulkDumpCommand : public SystemParameterCommand {
  Q_OBJECT
public:
  enum State {
    NotStarted = 0,
    AwaitBlockReply = 1,
    AwaitSessionStartReply = 2,
    Unused = 3,
    AwaitItemEndReply = 4,
    AwaitBlocks = 5,
    Failed = 6,
    Done = 7,
  };

  BulkDumpCommand(midi::DeviceHandler *deviceHandler, int category, int number, QIODevice *data,
                  QObject *parent = nullptr);

  // True while any bulk command is between its begin() and end().
  static bool isAnySessionActive();
  // True while a bulk command that transfers data (a send or a receive) is
  // between its begin() and end().  A command that only closes a session
  // (a reject, the end of a series) does not count: it runs at the first
  // priority, so whatever is queued while it runs comes after it.
  static bool isAnyTransferActive();
  // Whether this command only closes the keyboard's session.
  virtual bool onlyClosesSession() const { return false; }

  int category() const { return m_category; }
  int number() const { return m_number; }
  int memType() const { return m_memType; }
  void setMemType(int memType) { m_memType = memType; }
  QIODevice *dataDevice() const { return m_data; }
  int state() const { return m_state; }
  int handshakeTimeout() const { return m_handshakeTimeout.load(); }
  // May be changed from any thread while the command runs, as the reply
  // time-out may: every check of a wait reads the current value.
  void setHandshakeTimeout(int ms) { m_handshakeTimeout.store(ms); }

  void begin() override;
  void end() override;
  QVariant result() override { return m_resultValue; }

  virtual bool isItemTransferable(const BulkTransferItem &item) = 0;

protected:
  // Changes the state unless it is locked; restarts the clock and the
  // failure count in every case.
  void setState(int state);
  // Sends one session message.  A canceled command sends a reject naming
  // the current item instead, ends with code 5 and locks its state.  False
  // when admitMessage kept the message back: nothing went out.
  bool sendMessage(const sysex::Encoder &encoder);
  // Called for a message about to go out, after any pause of the command
  // (isCanceled), right before it is sent; false keeps it back.  Lets
  // every message through by default.
  virtual bool admitMessage(const sysex::Encoder &encoder);
  // Category, memory type and number that a reject for the current item
  // names: the current item's, else the main block's.
  void currentTarget(int *category, int *memType, int *number) const;

  int m_category;
  int m_number;
  int m_memType = 1;
  QIODevice *m_data;
  int m_state = NotStarted;
  QElapsedTimer m_clock;
  unsigned m_failureCount = 0;
  QVariant m_resultValue;
  QList<BulkTransferItem> m_items;
  int m_currentItem = 0;
  bool m_stateLocked = false;
  std::atomic<int> m_handshakeTimeout;
};

} // namespace comm
} // namespace lorb
} // namespace kiv

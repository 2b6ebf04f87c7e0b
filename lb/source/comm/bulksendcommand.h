#pragma once
// Sends whole parameter sets to the keyboard in one bulk session.
//
// The session first shows the display image on the keyboard, checks the
// target area (its expected state, the user's consent to replace data in
// it, its room), then sends every item as HBS pieces that the keyboard
// acknowledges one by one, closes each item with ESS and the session with
// EXI.  It runs on the communication thread as a state machine: each step()
// does one state's work.  A lost or damaged answer is answered with ERR (at
// most three times per state, then RJC and code 4); an ERR of the keyboard
// halves the piece length (never below 32 bytes) and resends.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include "lb/source/comm/bulkdumpcommand.h"
#include "lb/source/comm/bulksendcommandresult.h"
#include "lb/source/comm/bulktargetcheck.h"
#include "lb/source/data/bulkblock.h"

namespace kiv {
namespace lorb {
namespace etc {
class GenericChecker;
}
namespace comm {

class BulkSendCommand : public BulkDumpCommand {
  Q_OBJECT
public:
  static constexpr int DefaultChunkLength = 152;
  static constexpr int MinimumChunkLength = 32;
  // Refusals in a row of a piece already at the floor length that end the
  // send (RJC, code 4): a keyboard that refuses everything ends it.
  static constexpr int MaxRefusalsAtFloor = 3;
  // While suspended the session is kept alive with an EXI this often.
  static constexpr int SuspendKeepAliveMs = 256;
  static constexpr int ResumeSettleMs = 64;
  // Session start modes.
  static constexpr int ModeComputerSends = 3;
  static constexpr int ModeComputerReceives = 2;
  // Category and number of the keyboard's display controller.
  static constexpr int DisplayCategory = sysex::PS::LCDCONTROLLER;
  // Whether a block is a user tone: a send holding one goes only to a
  // keyboard whose model and firmware give the current keyboard model.
  static bool isUserToneBlock(int category, int memType) {
    return category == sysex::PS::TONE && memType == sysex::PS::USER;
  }

  BulkSendCommand(midi::DeviceHandler *deviceHandler, int category, int number, QIODevice *data,
                  QObject *parent = nullptr);
  ~BulkSendCommand() override;

  void setTargetCheck(const BulkTargetCheck &check) { m_targetCheck = check; }
  BulkTargetCheck targetCheck() const { return m_targetCheck; }
  void setDisplayImagePath(const QString &path) { m_displayImagePath = path; }
  QString displayImagePath() const { return m_displayImagePath; }
  void setExtraBlocks(const QList<BulkBlock> &blocks) { m_extraBlocks = blocks; }
  QList<BulkBlock> extraBlocks() const { return m_extraBlocks; }
  void setMainBlockFirst(bool first) { m_mainBlockFirst = first; }
  bool mainBlockFirst() const { return m_mainBlockFirst; }
  // Asked before data in the target area is replaced; not owned.
  void setChecker(etc::GenericChecker *checker) { m_checker = checker; }
  etc::GenericChecker *checker() const { return m_checker; }
  // Optional writes after each item: [0] on, [1] false: UIM_CURRENT_ZONE =
  // [3]; true: MEM_ADRS = [2] and MEM_WORD_DATA = [3].
  void setAfterSendOptions(const QHash<int, QVariant> &options) { m_afterSendOptions = options; }
  int chunkLength() const { return m_chunkLength; }
  qint64 bytesDone() const { return m_bytesDone; }
  qint64 bytesTotal() const { return m_bytesTotal; }
  // Whether the command ended because the keyboard sent RJC: a refusal,
  // which the code (1) does not tell from a keyboard that did not answer.
  bool refusedByKeyboard() const { return m_refusedByKeyboard; }

  bool isCanceled() const override;
  QVariant result() override;
  bool isItemTransferable(const BulkTransferItem &item) override;

public slots:
  // Sends one EXI at once (keeps the keyboard's session alive).
  void sendExi();

protected:
  void step() override;
  // The user's refusal of a replacement is no failure: the other sends go on.
  bool stopsOthersOnError() const override { return !m_replaceRefused; }

  // The states' work.
  virtual void start();
  virtual void awaitReply();
  virtual void afterItem();
  virtual void sendBlock();
  virtual void prepareItem();
  virtual void finishFailed();
  virtual void finishCompleted();
  virtual bool checkAvailableSize(int category, int memType, int number, const QByteArray &data);
  // Whether the main block's area holds data; throws the code 1 (after
  // setting it and the failed state) when the keyboard does not answer.
  virtual bool checkDestination();

  // Shared machinery of the bulk commands.
  struct Abandon {}; // thrown to end a step early; the state is already set
  void fail(int code);
  bool checkSessionEnabled();
  // exists, name, size of the main block's area; false after a failure.
  bool readTargetState(bool *exists, QString *name, int *size);
  bool verifyTarget();
  QByteArray loadDisplayImage() const;
  int nextTransferableItem(int from);
  QList<QByteArray> splitIntoChunks(const QByteArray &bytes) const;
  // The next message of the keyboard, empty after the handshake time-out.
  QByteArray receiveNextMessage();
  // The next message of the keyboard whose command is in `codes` (or an
  // RJC); others, and messages of other devices (another frame), are
  // dropped.  Empty after a time-out; an unreadable message of the
  // keyboard's frame sets the failure and is returned.
  QByteArray awaitCommand(const QList<int> &codes, int *code);
  // True when the message was dealt with (a reject, or a failed reception
  // answered with ERR or ended with RJC) and the step must stop.
  bool checkReply(const QByteArray &message);
  // SBS, with the auto-power-off swap around it on models that need it.
  // False when a read of the swap failed: no SBS went out, and the command
  // has ended with code 1.
  bool sendSessionStart(int mode);
  // Empties the receive queue just before an SBS, HBS or ESS goes out
  // (admitMessage, so after any pause): no answer can come before its
  // message, so whatever waits there is stale.  An ERR among it marks the
  // item as one that needed an ERR.  True when an RJC of the keyboard was
  // among it.  Messages of other devices are dropped unread.
  bool dropStaleAnswers();
  // Drops the stale answers before an SBS, HBS or ESS.  An RJC among them
  // once the session is open (before an HBS or ESS) means the keyboard has
  // ended the session: the message is kept back and the send ends as on
  // any RJC of the keyboard.
  bool admitMessage(const sysex::Encoder &encoder) override;
  // The keyboard rejected the session: code 1, failed; nothing more is sent.
  void endByKeyboardReject();
  // After the ESS of an item that needed an ERR: reads the item's size back
  // from the keyboard; a size other than the data's ends the send with RJC
  // and code 4 (an answer was taken for another message's).  False when the
  // send has ended.
  bool verifyItemSize();
  void applyAfterSendOptions();
  void rejectCurrentItem();
  const BulkTransferItem &currentTransferItem() const;

  QList<QByteArray> m_chunks;
  BulkTargetCheck m_targetCheck;
  bool m_receiveFailed = false;
  int m_failureKind = 0;
  qint64 m_bytesDone = 0;
  qint64 m_bytesTotal = 0;
  QString m_displayImagePath;
  QList<BulkBlock> m_extraBlocks;
  bool m_mainBlockFirst = true;
  int m_chunkLength = DefaultChunkLength;
  int m_refusalsAtFloor = 0;
  bool m_refusedByKeyboard = false;
  // An ERR went out or came in while the current item was sent.
  bool m_itemNeededErr = false;
  QHash<int, QVariant> m_afterSendOptions;
  etc::GenericChecker *m_checker = nullptr;
  // The checker refused to replace the target's data (code 2).
  bool m_replaceRefused = false;
};

} // namespace comm
} // namespace lorb
} // namespace kiv

// Makes the keyboard display images (":/lcd/...") available; called by the
// bulk commands before they read one.
void vqInitCommResources();

#pragma once
// Fetches parameter sets from the keyboard.  The session first shows the
// display image on the keyboard (a sending session), then asks for each set
// with HBR in a receiving session of its own and acknowledges every block.
// The received bytes are collected in the data device and handed back,
// split per set, in a BulkReceiveCommandResult.
//
// Each set is counted against the size the keyboard reported for it: a
// block that would go beyond that size, or an end of the set that comes
// before it, ends the transfer with code 1, so no byte lands in the place
// of another set and no more is kept than was announced.

#include <QList>

#include "lb/source/comm/bulkreceivecommandresult.h"
#include "lb/source/comm/bulksendcommand.h"

namespace kiv {
namespace lorb {
namespace comm {

class BulkReceiveCommand : public BulkSendCommand {
  Q_OBJECT
public:
  BulkReceiveCommand(midi::DeviceHandler *deviceHandler, int category, int number,
                     QIODevice *data, QObject *parent = nullptr);

  // The stored result.  A command that ended before it stored one (a
  // failed read finishes it at once) reports a failure with its code.
  QVariant result() override;
  bool isItemTransferable(const BulkTransferItem &item) override;
  QList<unsigned> expectedSizes() const { return m_expectedSizes; }

protected:
  void step() override;
  void start() override;
  void prepareItem() override;
  void finishFailed() override;
  void finishCompleted() override;

  virtual void sendHbr();
  virtual void awaitBlock();
  virtual void receiveBlock(const QByteArray &message);
  virtual void endItem(const QByteArray &message);

private:
  void setResult(const BulkReceiveCommandResult &record);
  BulkReceiveCommandResult failureRecord() const;

  QList<unsigned> m_expectedSizes;
  qint64 m_itemBytes = 0; // bytes of the current receive item so far
  bool m_noSetAtTarget = false; // the existence query of the main set answered 0
};

} // namespace comm
} // namespace lorb
} // namespace kiv

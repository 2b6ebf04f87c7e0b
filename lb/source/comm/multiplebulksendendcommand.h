#pragma once
// Tells the keyboard that a series of bulk sends is over (EBS).  Memory
// type 5 lets the command choose: user memory when the category has user
// sets, else work memory.

#include "lb/source/comm/bulkdumpcommand.h"

namespace kiv {
namespace lorb {
namespace comm {

class MultipleBulkSendEndCommand : public BulkDumpCommand {
  Q_OBJECT
public:
  MultipleBulkSendEndCommand(midi::DeviceHandler *deviceHandler, int category, int number,
                             QObject *parent = nullptr);

  bool isItemTransferable(const BulkTransferItem &) override { return true; }
  QVariant result() override { return QVariant(); }
  bool onlyClosesSession() const override { return true; }

protected:
  void step() override;
};

} // namespace comm
} // namespace lorb
} // namespace kiv

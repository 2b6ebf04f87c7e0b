#pragma once
// Ends whatever bulk session the keyboard may still hold: EXI, a 100 ms
// pause, then RJC for the target.

#include "lb/source/comm/bulkdumpcommand.h"

namespace kiv {
namespace lorb {
namespace comm {

class RejectCommand : public BulkDumpCommand {
  Q_OBJECT
public:
  static constexpr int PauseMs = 100;

  RejectCommand(midi::DeviceHandler *deviceHandler, int category, int number,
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

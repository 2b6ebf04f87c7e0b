/*
 * Registers the command layer's result and start-information types with Qt's meta-type system, so
 * that a queued connection can copy them by type name.
 */
#include "lb/source/comm/commmetatypes.h"

#include <QMetaType>
#include <QVariant>

#include <mutex>

#include "lb/source/comm/areadatacommand.h"
#include "lb/source/comm/bulksendcommandresult.h"
#include "lb/source/comm/categorymemorycommand.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "ted/comm/iprexecutecommandresult.h"

namespace kiv {
namespace lorb {
namespace comm {

void registerCommMetaTypes() {
  static std::once_flag once;
  // call_once makes a concurrent caller wait until the block is done, so nobody returns while
  // types are still missing.
  std::call_once(once, [] {
    qRegisterMetaType<QVariant>("QVariant");
    // This name is bound to a plain vector of int, so a signal declared with it is delivered as
    // that vector.
    qRegisterMetaType<QVector<int>>("kiv::ted::comm::IprExecuteCommandResult");
    qRegisterMetaType<WaitLoadCompletedCommand::LoadResult>(
        "kiv::lorb::comm::WaitLoadCompletedCommand::LoadResult");
    qRegisterMetaType<AreaData>("kiv::lorb::comm::AreaData");
    qRegisterMetaType<CategoryMemoryCommandResult>("kiv::lorb::comm::CategoryMemoryCommandResult");
    qRegisterMetaType<CategoryMemoryCommandInfo>("kiv::lorb::comm::CategoryMemoryCommandInfo");
    qRegisterMetaType<BulkSendCommandResult>("kiv::lorb::comm::BulkSendCommandResult");
    qRegisterMetaType<BulkSendCommandInfo>("kiv::lorb::comm::BulkSendCommandInfo");
    qRegisterMetaType<QList<unsigned>>("QList<unsigned>");
  });
}

} // namespace comm
} // namespace lorb
} // namespace kiv

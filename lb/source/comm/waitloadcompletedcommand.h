#pragma once
// Holds the communication thread until the keyboard reports that the user
// has loaded a tone file (an IPS of SYSTEM_EDITOR_COMMAND with the value 3),
// or until it is canceled.  No time-out.

#include <QMetaType>

#include "lb/source/comm/abstractcommand.h"
#include "lb/source/midi/ps/systemparameter.h"

namespace kiv {
namespace lorb {
namespace comm {

class WaitLoadCompletedCommand : public AbstractCommand {
  Q_OBJECT
public:
  enum LoadResult : int {
    Canceled = 0,  // canceled, or no device before the first step
    Failed = 1,    // the devices were missing at the first step
    Completed = 2, // the keyboard reported the load
  };

  // SYSTEM parameter and value of the load notice.
  static constexpr int NoticeParameterId = sysex::PS::SystemParameter::EditorCommand;
  static constexpr int NoticeValue = 3;

  explicit WaitLoadCompletedCommand(midi::DeviceHandler *deviceHandler,
                                    QObject *parent = nullptr);

  LoadResult loadResult() const { return LoadResult(m_loadResult.load()); }
  // The wait empties the receive queue when it starts: a load notice is
  // taken only once this is true.
  bool isListening() const { return m_listening.load(); }

  QVariant result() override;

protected:
  void step() override;
  bool clearQueueBeforeStart() const override { return true; }

private:
  std::atomic<int> m_loadResult{Canceled};
  std::atomic<bool> m_listening{false};
};

} // namespace comm
} // namespace lorb
} // namespace kiv

Q_DECLARE_METATYPE(kiv::lorb::comm::WaitLoadCompletedCommand::LoadResult)

#pragma once
// Asks the user whether data in a keyboard area may be replaced, offering
// Yes, Yes to All, No and No to All, and remembers a "to all" answer until
// clearLastSelected().  check() runs on the communication thread and blocks
// it while the question is shown on the GUI thread; meanwhile the checker
// relays the message service's waitRequired() keep-alives on that waiting
// thread.

#include <QMessageBox>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>

#include "lb/source/comm/genericchecker.h"

namespace kiv {
namespace lorb {
namespace comm {
struct BulkSendCommandResult;
}
namespace gui {

class DataReplaceUserConfirmChecker : public etc::GenericChecker {
  Q_OBJECT
public:
  explicit DataReplaceUserConfirmChecker(QObject *parent = nullptr);

  // The target is a QVariant holding a BulkSendCommandResult.
  bool check(QVariant target) override;
  // The remembered answer; 0 when none.
  int lastSelected() const { return m_lastSelected.load(); }

  // How the target area is named in the question, e.g. "Melody Area 3".
  static QString targetName(const comm::BulkSendCommandResult &target);

public slots:
  void clearLastSelected();

private:
  std::atomic<int> m_lastSelected{0};
  QRecursiveMutex m_mutex;
};

} // namespace gui
} // namespace lorb
} // namespace kiv

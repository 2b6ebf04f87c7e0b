#pragma once
// A tool button that runs keyboard commands: it holds the communicator and
// the sources that cancel and suspend a running command, and declares the
// command signals that the owner connects to the progress panel.

#include <QByteArray>
#include <QToolButton>
#include <QVariant>

namespace kiv {
namespace lorb {
namespace comm {
class KeyboardCommunicator;
}
namespace gui {

class AbstractCommandButton : public QToolButton {
  Q_OBJECT
public:
  explicit AbstractCommandButton(QWidget *parent = nullptr);
  ~AbstractCommandButton() override;

  // Set by the owner before the button is used; without a communicator the
  // button starts nothing.
  comm::KeyboardCommunicator *communicator = nullptr;
  QObject *cancelSource = nullptr;
  QByteArray cancelSignal;  // e.g. "2cancelRequested()"
  QObject *suspendSource = nullptr;
  QByteArray suspendSignal; // e.g. "2suspendChangeRequested(bool)"

signals:
  void commandStarted(QVariant info);
  void commandProgress(int done, int total);
  void commandFinished(QVariant result);
  void newCommandRegistered();
};

} // namespace gui
} // namespace lorb
} // namespace kiv

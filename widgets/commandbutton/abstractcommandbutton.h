#pragma once
// A tool button that runs keyboard commands: it holds the communicator and
// the sources that cancel and suspend a running command, and declares the
// command signals that the owner connects to the progress panel.

#include <QByteArray>
#include <QString>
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

  // Why a transfer was not started although the keyboard answers: it waits
  // for the converted tone file to be loaded, or another task held the
  // keyboard past the wait of a synchronous read (keyboardhold.h).
  static QString loadAwaitedText();
  static QString keyboardBusyText();

signals:
  void commandStarted(QVariant info);
  void commandProgress(int done, int total);
  void commandFinished(QVariant result);
  void newCommandRegistered();

protected:
  // Whether the keyboard takes a bulk transfer now (asked of the keyboard).
  // When it does not, the user has been told why and false is returned: a
  // wait for the load of a converted tone file holds every command until
  // the load or Relocate, so nothing is asked then; bulk transfers switched
  // off on the keyboard; a keyboard that did not answer; a read that never
  // reached the keyboard because another task held it (keyboardhold.h).
  bool keyboardTakesBulkTransfer();
  // A refusal that no numbered message explains, shown as the message
  // service shows its failures ("Error", OK).
  static void tellRefusal(const QString &text);
};

} // namespace gui
} // namespace lorb
} // namespace kiv

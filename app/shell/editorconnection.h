#pragma once
// The developer editor's connection to the keyboard when it runs without
// the main window (`velmora-qpn --editor NAME`).  As the main window does
// on its connection, the model of the keyboard that answers becomes the
// current keyboard model: at start-up and again after every USB arrival of
// the keyboard, when the MIDI pair is opened anew.  The bulk send of a user
// tone goes only to a keyboard of the current model.

#include <QObject>
#include <QTimer>

namespace kiv {
namespace lorb {
namespace comm {
class KeyboardCommunicator;
}
namespace data {
class KeyboardInfo;
}
namespace gui {

class EditorKeyboardConnection : public QObject {
  Q_OBJECT
public:
  explicit EditorKeyboardConnection(comm::KeyboardCommunicator *communicator,
                                    QObject *parent = nullptr);
  ~EditorKeyboardConnection() override;

  // Opens the developer's MIDI pair (named in the tone-editor settings)
  // when the search at the communicator's construction found no keyboard,
  // then takes the model of the keyboard that answers.
  void start();
  // Reads the connected keyboard's model name and firmware revision; when
  // they give a model description it becomes the current keyboard model
  // and is returned.  Null (the current model unchanged) otherwise.
  const data::KeyboardInfo *adoptConnectedModel();

signals:
  // A model was taken (at start-up or after an arrival).
  void modelAdopted();

private:
  void handleArrival(const QString &deviceName);
  // Searches the MIDI pairs for the keyboard, else opens the developer's
  // pair, and takes the model that answers.  Waits while a long transfer
  // runs: reopening the pair would drop it.
  void reconnect();

  comm::KeyboardCommunicator *m_communicator = nullptr;
  QTimer m_arrivalTimer;
};

} // namespace gui
} // namespace lorb
} // namespace kiv

#pragma once

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace kiv {
namespace lorb {
namespace gui {

// One modal box as the message service wants it shown.
struct MessageBoxSpec {
  QMessageBox::Icon icon = QMessageBox::Warning;
  QString title;
  QString text; // always shown as plain text
  QList<QMessageBox::StandardButton> buttons; // in the order they are added
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  // The answer of the Escape key; NoButton leaves it to the box, which
  // finds none when two buttons say no (No and No to All).
  QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
  bool questionSound = false; // play the system's question sound before showing
  // When set, the box closes as rejected when this signal (a SIGNAL()
  // signature) of closeSender fires while it is open.
  QObject *closeSender = nullptr;
  QByteArray closeSignal;
};

// Shows the boxes of the message service.  Replaceable, so tests can capture
// what would be shown and script the answers without a real modal box.
// Called on the GUI thread only.
class MessagePresenter {
public:
  virtual ~MessagePresenter();
  // Shows the box and returns when it is closed: the button pressed, or
  // QMessageBox::NoButton when the box was closed another way.
  virtual QMessageBox::StandardButton present(const MessageBoxSpec &spec) = 0;
};

// The real presenter: a parentless modal QMessageBox.
class QtMessagePresenter : public MessagePresenter {
public:
  // Builds the described box, not yet shown (plain-text format).
  static std::unique_ptr<QMessageBox> createBox(const MessageBoxSpec &spec);
  QMessageBox::StandardButton present(const MessageBoxSpec &spec) override;
};

// A presenter for tests: records every box and answers from a script.
// Each box takes the next scripted answer; with none left the handler (when
// set) decides, else the default answer is returned.  A closing signal given
// in the box description is watched while the handler runs: when it fires, the box
// counts as closed without a button (NoButton).
class RecordingMessagePresenter : public MessagePresenter {
public:
  QMessageBox::StandardButton present(const MessageBoxSpec &spec) override;

  QList<MessageBoxSpec> shown;
  QList<QMessageBox::StandardButton> answers;
  QMessageBox::StandardButton defaultAnswer = QMessageBox::NoButton;
  std::function<QMessageBox::StandardButton(const MessageBoxSpec &)> handler;
  int open = 0;    // boxes open right now (nested)
  int maxOpen = 0; // most boxes open at once
};

} // namespace gui
} // namespace lorb
} // namespace kiv

#pragma once
// The send button of the package-transfer page: remembers the one package
// file selected in the page's package list, asks for confirmation, has the
// package sender check the package and queue one bulk send per item, relays
// the commands' start, progress and end, and reports failures through the
// message service (at most one command error per send).

#include "widgets/commandbutton/abstractcommandbutton.h"

#include <QString>
#include <QStringList>

namespace kiv {
namespace lorb {
namespace gui {

class PackageDataSendButton : public AbstractCommandButton {
  Q_OBJECT
public:
  explicit PackageDataSendButton(QWidget *parent = nullptr);
  ~PackageDataSendButton() override;

  // Absolute path of the selected package file; empty when none.
  QString filePath() const { return m_filePath; }
  // One command of the current send has failed and its error was shown.
  bool errorShown() const { return m_errorShown; }

signals:
  // Emitted once when a command of the send fails.
  void cancelRequested();
  // Emitted once the commands of the sends begun since the last emission
  // are all gone (sent, failed, canceled or dropped) and no other long
  // transfer is left: the keyboard's areas may now hold other data than
  // the views that list them have read.
  void areasWritten();

public slots:
  // Sends the package at path (also reached by a package dropped on the
  // keyboard picture).
  void beginSend(const QString &path);
  // Sends the selected file; "File Read Error" when it does not exist.
  void beginSend();
  // Exactly one path selects it and enables the button; anything else
  // clears the selection and disables the button.
  void fileSelected(const QStringList &paths);
  void onCommandStart(QVariant info);
  void onCommandFinish(QVariant result);

private slots:
  void noteQueuedCommand();
  void onLongTransfersEnded();

private:
  // invalid: the message details of the refused items; keyboardUnasked: a
  // read of the check was given up before it reached the keyboard.
  void reportResult(int code, const QString &path, const QStringList &unreadable,
                    const QStringList &invalid, bool keyboardUnasked);

  QString m_filePath;
  bool m_errorShown = false;
  // A command of a send was queued and areasWritten() has not told it yet.
  bool m_areasTouched = false;
};

} // namespace gui
} // namespace lorb
} // namespace kiv

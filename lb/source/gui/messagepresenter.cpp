/*
 * Turns a box description into an answer, in two ways. The Qt presenter builds a QMessageBox, ties
 * the optional closing signal to its reject(), runs it modally and maps the clicked button back to
 * a standard one. The recording presenter opens nothing: it stores the description and takes its
 * answer from the script, the handler or the default, in that order.
 */
#include "lb/source/gui/messagepresenter.h"

#include "lb/source/gui/modalexec.h"

#include <QApplication>
#include <QPointer>

namespace kiv {
namespace lorb {
namespace gui {

MessagePresenter::~MessagePresenter() = default;

std::unique_ptr<QMessageBox> QtMessagePresenter::createBox(const MessageBoxSpec &spec) {
  auto box = std::make_unique<QMessageBox>(spec.icon, spec.title, QString(),
                                           QMessageBox::NoButton, nullptr);
  // Texts may carry names from files or from the keyboard: never rich text.
  box->setTextFormat(Qt::PlainText);
  box->setText(spec.text);
  for (QMessageBox::StandardButton b : spec.buttons)
    box->addButton(b);
  if (spec.defaultButton != QMessageBox::NoButton)
    box->setDefaultButton(spec.defaultButton);
  if (spec.escapeButton != QMessageBox::NoButton)
    box->setEscapeButton(spec.escapeButton);
  return box;
}

QMessageBox::StandardButton QtMessagePresenter::present(const MessageBoxSpec &spec) {
  std::unique_ptr<QMessageBox> box = createBox(spec);
  QMetaObject::Connection closer;
  if (spec.closeSender && !spec.closeSignal.isEmpty())
    closer = QObject::connect(spec.closeSender, spec.closeSignal.constData(), box.get(),
                              SLOT(reject()));
  if (spec.questionSound)
    QApplication::beep();
  execModal(*box);
  if (closer)
    QObject::disconnect(closer);
  // Without a clicked button, clickedButton() is null and this yields NoButton.
  return box->standardButton(box->clickedButton());
}

// ---------------------------------------------------------------------------

namespace {

// Notes that the closing signal of a recorded box has fired.
class CloseWatcher : public QObject {
  Q_OBJECT
public:
  bool fired = false;
public slots:
  void onClose() { fired = true; }
};

} // namespace

QMessageBox::StandardButton RecordingMessagePresenter::present(const MessageBoxSpec &spec) {
  shown.append(spec);
  // A handler that calls present() again raises open from 1 to 2 before the inner call returns, so
  // maxOpen becomes 2.
  ++open;
  maxOpen = qMax(maxOpen, open);
  CloseWatcher watcher;
  if (spec.closeSender && !spec.closeSignal.isEmpty())
    QObject::connect(spec.closeSender, spec.closeSignal.constData(), &watcher, SLOT(onClose()));
  QMessageBox::StandardButton answer = defaultAnswer;
  if (!answers.isEmpty())
    answer = answers.takeFirst();
  else if (handler)
    answer = handler(spec);
  --open;
  // A fired signal overrides the answer chosen above: a handler that returns Yes after it still
  // gives NoButton.
  if (watcher.fired)
    return QMessageBox::NoButton;
  return answer;
}

} // namespace gui
} // namespace lorb
} // namespace kiv

#include "messagepresenter.moc"

#pragma once
// The set-up shared by the tests that drive pages of the main window against
// the emulated keyboard: messages recorded by a presenter, fake USB notices,
// tone-editor settings of their own and short connection timings; and the
// pictures of a widget written to the folder VQ_SHOTS names.

#include <QDir>
#include <QString>
#include <QWidget>

#include <memory>

#include "app/shell/mainwindow.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "platform/usbnoticesource.h"
#include "ted/data/delegates/toneeditorsettings.h"

namespace vqpage {

inline void installWindowEnvironment(const std::shared_ptr<kiv::lorb::gui::RecordingMessagePresenter> &presenter) {
  kiv::lorb::gui::MessageDialog::createInstance();
  kiv::lorb::gui::MessageDialog::setPresenter(presenter);
  kiv::platform::setUsbNoticeSourceFactory(
      [](QObject *parent) { return new kiv::platform::FakeUsbNoticeSource(parent); });
  kiv::ted::data::ToneEditorSettings::install(new kiv::ted::data::ToneEditorSettings(QString(), false));
  kiv::lorb::gui::MainWindow::ConnectionTiming timing;
  timing.arrivalDelay = 30;
  timing.retryInterval = 50;
  timing.firstAnswerTimeout = 5000;
  kiv::lorb::gui::MainWindow::setConnectionTiming(timing);
}

// Writes the widget's picture as name into the VQ_SHOTS folder; true when
// written or when no folder is named.
inline bool shoot(QWidget *widget, const QString &name) {
  const QString folder = QString::fromLocal8Bit(qgetenv("VQ_SHOTS"));
  if (folder.isEmpty())
    return true;
  QDir().mkpath(folder);
  return widget->grab().save(QDir(folder).filePath(name));
}

} // namespace vqpage

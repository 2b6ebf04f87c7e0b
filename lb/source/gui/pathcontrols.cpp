/*
 * Three controls that hand a folder or path to their owner through signals. The drive button
 * rebuilds its menu whenever it is about to show and keeps a list of directories parallel to the
 * menu's actions; a triggered action is turned back into a directory by its position. The folder
 * button reports a chosen path only if it exists, and the line edit shows native separators while
 * signalling the path as given. The source of the drive list is shared by all drive buttons.
 */
#include "lb/source/gui/pathcontrols.h"

#include "lb/source/etc/filefunctions.h"
#include "lb/source/gui/filechooser.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace kiv {
namespace lorb {
namespace gui {

namespace {
std::function<QFileInfoList()> &driveListProvider() {
  static std::function<QFileInfoList()> provider;
  return provider;
}
} // namespace

// ----- SdDirSelectToolButton

SdDirSelectToolButton::SdDirSelectToolButton(QWidget *parent) : QToolButton(parent) {
  qRegisterMetaType<QDir>();
  setPopupMode(QToolButton::InstantPopup);
  menu = new QMenu(this);
  setMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, &SdDirSelectToolButton::setSdDirToMenu);
  connect(menu, &QMenu::triggered, this, &SdDirSelectToolButton::emitSelectedSignal);
}

QString SdDirSelectToolButton::notFoundText() { return QStringLiteral("<Not Found>"); }

void SdDirSelectToolButton::setDriveListProvider(std::function<QFileInfoList()> provider) {
  driveListProvider() = std::move(provider);
}

void SdDirSelectToolButton::setSdDirToMenu() {
  // Both are emptied together, because emitSelectedSignal uses an action's position in the menu as
  // the index into driveDirs.
  menu->clear();
  driveDirs.clear();
  const QFileInfoList drives = driveListProvider() ? driveListProvider()() : etc::drives();
  for (const QFileInfo &drive : drives) {
    driveDirs << QDir(drive.absoluteFilePath());
    menu->addAction(drive.absoluteFilePath());
  }
  if (menu->actions().isEmpty())
    menu->addAction(notFoundText());
}

void SdDirSelectToolButton::emitSelectedSignal(QAction *action) {
  if (!action) {
    emit selected(QString());
    emit selected(QDir(QString()));
    return;
  }
  if (action->text() == notFoundText())
    return;
  const int position = menu->actions().indexOf(action);
  // A drive is shown by its mount point; the volume label goes first when
  // the volume has one, as in "SDCARD (/media/user/SDCARD)".
  const QString root = action->text();
  const QString label = etc::volumeLabel(root);
  const QString display =
      (label.isEmpty() ? QString() : label + QLatin1Char(' ')) + QLatin1Char('(') + root + QLatin1Char(')');
  emit selected(display);
  // An action that is not in the menu has position -1; then only the display text is reported and
  // lastSelectedPath keeps its value.
  if (position >= 0 && position < driveDirs.size()) {
    lastSelectedPath = driveDirs.at(position).absolutePath();
    emit selected(driveDirs.at(position));
  }
}

// Searches the directories gathered by the last setSdDirToMenu, so nothing matches before the menu
// has been filled once.
void SdDirSelectToolButton::selectSpecifiedPathItem(const QString &path) {
  const QDir wanted(path);
  for (int i = 0; i < driveDirs.size(); ++i) {
    // A QDir made from an empty path stands for the current directory, so an empty path is ruled
    // out before it can match a drive.
    if (!path.isEmpty() && driveDirs.at(i) == wanted && driveDirs.at(i).exists()) {
      const QList<QAction *> actions = menu->actions();
      if (i < actions.size()) {
        // Goes through the menu's triggered signal into emitSelectedSignal, just as a user's click
        // does.
        actions.at(i)->activate(QAction::Trigger);
        return;
      }
    }
  }
  emitSelectedSignal(nullptr);
  setText(QStringLiteral("Select  "));
}

void SdDirSelectToolButton::selectLastSelectedItem() { selectSpecifiedPathItem(lastSelectedPath); }

void SdDirSelectToolButton::setButtonText(const QString &text) { setText(text + QStringLiteral("  ")); }

// ----- DirectoryDialogToolButton

DirectoryDialogToolButton::DirectoryDialogToolButton(QWidget *parent) : QToolButton(parent) {
  connect(this, &QToolButton::clicked, this, &DirectoryDialogToolButton::getDirectoryPath);
}

void DirectoryDialogToolButton::setDefaultPath(const QString &path) { m_defaultPath = path; }

void DirectoryDialogToolButton::getDirectoryPath() {
  const QString path = FileChooser::existingDirectory(this, QString(), m_defaultPath);
  if (!path.isEmpty() && QFileInfo::exists(path))
    emit gotDirectoryPath(path);
}

// ----- PathLineEdit

PathLineEdit::PathLineEdit(QWidget *parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, &PathLineEdit::textChangedOriginal);
}

void PathLineEdit::setPathText(const QString &path) {
  // Cut while the text is set, so listeners get one signal with the given path and not another
  // with converted separators.
  disconnect(this, &QLineEdit::textChanged, this, &PathLineEdit::textChangedOriginal);
  setText(QDir::toNativeSeparators(path));
  emit textChangedOriginal(path);
  connect(this, &QLineEdit::textChanged, this, &PathLineEdit::textChangedOriginal);
}

} // namespace gui
} // namespace lorb
} // namespace kiv

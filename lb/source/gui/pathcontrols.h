#pragma once
// Folder controls: the drive selector of the memory-card page, the folder
// dialog button and the path line edit of the preference page.

#include <QDir>
#include <QFileInfoList>
#include <QLineEdit>
#include <QList>
#include <QToolButton>

#include <functional>

class QAction;
class QMenu;

namespace kiv {
namespace lorb {
namespace gui {

// A tool button with a pop-up menu of the drives a memory card can be on
// (the removable-media mounts); reports the chosen one.
class SdDirSelectToolButton : public QToolButton {
  Q_OBJECT
public:
  explicit SdDirSelectToolButton(QWidget *parent = nullptr);

  // The text of the menu's only action when there is no drive.
  static QString notFoundText();
  // Replaces the drive list for every button (tests); empty restores
  // kiv::lorb::etc::drives.
  static void setDriveListProvider(std::function<QFileInfoList()> provider);

  QMenu *driveMenu() const { return menu; }
  QString lastSelected() const { return lastSelectedPath; }

signals:
  void selected(const QString &displayName);
  void selected(const QDir &dir);

public slots:
  void selectSpecifiedPathItem(const QString &path);
  void selectLastSelectedItem();
  void setSdDirToMenu();
  void setButtonText(const QString &text);
  void emitSelectedSignal(QAction *action);

private:
  QMenu *menu = nullptr;
  QList<QDir> driveDirs;
  QString lastSelectedPath;
};

// A tool button that opens the folder dialog and reports the chosen folder.
class DirectoryDialogToolButton : public QToolButton {
  Q_OBJECT
public:
  explicit DirectoryDialogToolButton(QWidget *parent = nullptr);

  QString defaultPath() const { return m_defaultPath; }

signals:
  void gotDirectoryPath(const QString &path);

public slots:
  void setDefaultPath(const QString &path);
  void getDirectoryPath();

private:
  QString m_defaultPath;
};

// A line edit that shows a path with the system's own separators and reports
// changes with the path as it was given.
class PathLineEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit PathLineEdit(QWidget *parent = nullptr);

signals:
  void textChangedOriginal(const QString &path);

public slots:
  void setPathText(const QString &path);
};

} // namespace gui
} // namespace lorb
} // namespace kiv

// The drive selector reports a folder in its selected(QDir) signal.
Q_DECLARE_METATYPE(QDir)

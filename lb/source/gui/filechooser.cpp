#include "lb/source/gui/filechooser.h"

#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/modalexec.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace kiv {
namespace lorb {
namespace gui {

namespace {
FileChooser::DirectoryHandler &directoryHandler() {
  static FileChooser::DirectoryHandler handler;
  return handler;
}
FileChooser::FileHandler &openFileHandler() {
  static FileChooser::FileHandler handler;
  return handler;
}
FileChooser::FileHandler &saveFileHandler() {
  static FileChooser::FileHandler handler;
  return handler;
}
// The dialog's one chosen path; empty when it was cancelled.
QString chosenPath(QFileDialog &dialog) {
  if (execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return QString();
  return dialog.selectedFiles().first();
}
} // namespace

QString FileChooser::existingDirectory(QWidget *parent, const QString &caption, const QString &start) {
  if (directoryHandler())
    return directoryHandler()(parent, caption, start);
  QFileDialog dialog(parent, caption, start);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  return chosenPath(dialog);
}

void FileChooser::setDirectoryHandler(DirectoryHandler handler) {
  directoryHandler() = std::move(handler);
}

QString FileChooser::openFileName(QWidget *parent, const QString &caption, const QString &start,
                                 const QString &filter) {
  if (openFileHandler())
    return openFileHandler()(parent, caption, start, filter);
  QFileDialog dialog(parent, caption, start, filter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return chosenPath(dialog);
}

QString FileChooser::filterSuffix(const QString &filter) {
  // "Package Files (*.QPK)" names one extension; "All (*)" or "A (*.a *.b)"
  // name none or several, and then nothing is added.
  static const QRegularExpression single(QStringLiteral("\\(\\*\\.([^\\s*?()]+)\\)\\s*$"));
  const QRegularExpressionMatch m = single.match(filter);
  return m.hasMatch() ? m.captured(1) : QString();
}

QString FileChooser::withFilterSuffix(const QString &path, const QString &filter) {
  const QString suffix = filterSuffix(filter);
  if (path.isEmpty() || suffix.isEmpty())
    return path;
  // A name with a dot of its own ("Live 2.0", "a.b.c") still lacks the
  // filter's extension: only a name that already ends with it (in any
  // letter case) is kept as typed.
  const QString ending = QLatin1Char('.') + suffix;
  return path.endsWith(ending, Qt::CaseInsensitive) ? path : path + ending;
}

QString FileChooser::saveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                 const QString &filter) {
  QString chosen;
  // Whether replacing the chosen name was already asked.  A handler stands
  // for the whole dialog, its question about the name it returns included.
  bool askedAboutChosen = false;
  if (saveFileHandler()) {
    chosen = saveFileHandler()(parent, caption, proposed, filter);
    askedAboutChosen = true;
  } else {
    // The dialog neither completes the name nor asks about it: it would ask
    // about the name as typed ("Live 2.0"), a file that may not be the one
    // written.  The name is completed below by the same rule the callers
    // rely on, and replacing is asked once, about the completed name.
    QFileDialog dialog(parent, caption, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    chosen = chosenPath(dialog);
  }
  const QString path = withFilterSuffix(chosen, filter);
  if (path.isEmpty() || (askedAboutChosen && path == chosen))
    return path;
  if (QFileInfo::exists(path) && !MessageDialog::confirm(replaceQuestion(path)))
    return QString();
  return path;
}

QString FileChooser::replaceQuestion(const QString &path) {
  return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
}

void FileChooser::setOpenFileHandler(FileHandler handler) { openFileHandler() = std::move(handler); }
void FileChooser::setSaveFileHandler(FileHandler handler) { saveFileHandler() = std::move(handler); }

} // namespace gui
} // namespace lorb
} // namespace kiv

#include "lb/source/gui/filechooser.h"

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
QString chosen(QFileDialog &dialog) {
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
  return chosen(dialog);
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
  return chosen(dialog);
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
  if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
    return path;
  return path + QLatin1Char('.') + suffix;
}

QString FileChooser::saveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                 const QString &filter) {
  if (saveFileHandler())
    return withFilterSuffix(saveFileHandler()(parent, caption, proposed, filter), filter);
  // The dialog itself adds the filter's extension to a name typed without
  // one, so that its question about replacing a file names the real file.
  QFileDialog dialog(parent, caption, proposed, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(filterSuffix(filter));
  return withFilterSuffix(chosen(dialog), filter);
}

void FileChooser::setOpenFileHandler(FileHandler handler) { openFileHandler() = std::move(handler); }
void FileChooser::setSaveFileHandler(FileHandler handler) { saveFileHandler() = std::move(handler); }

} // namespace gui
} // namespace lorb
} // namespace kiv

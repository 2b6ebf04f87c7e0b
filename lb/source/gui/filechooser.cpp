#include "lb/source/gui/filechooser.h"

#include <QFileDialog>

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
} // namespace

QString FileChooser::existingDirectory(QWidget *parent, const QString &caption, const QString &start) {
  if (directoryHandler())
    return directoryHandler()(parent, caption, start);
  return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}

void FileChooser::setDirectoryHandler(DirectoryHandler handler) {
  directoryHandler() = std::move(handler);
}

QString FileChooser::openFileName(QWidget *parent, const QString &caption, const QString &start,
                                 const QString &filter) {
  if (openFileHandler())
    return openFileHandler()(parent, caption, start, filter);
  return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString FileChooser::saveFileName(QWidget *parent, const QString &caption, const QString &proposed,
                                 const QString &filter) {
  if (saveFileHandler())
    return saveFileHandler()(parent, caption, proposed, filter);
  return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}

void FileChooser::setOpenFileHandler(FileHandler handler) { openFileHandler() = std::move(handler); }
void FileChooser::setSaveFileHandler(FileHandler handler) { saveFileHandler() = std::move(handler); }

} // namespace gui
} // namespace lorb
} // namespace kiv

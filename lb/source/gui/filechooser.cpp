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
} // namespace

QString FileChooser::existingDirectory(QWidget *parent, const QString &caption, const QString &start) {
  if (directoryHandler())
    return directoryHandler()(parent, caption, start);
  return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}

void FileChooser::setDirectoryHandler(DirectoryHandler handler) {
  directoryHandler() = std::move(handler);
}

} // namespace gui
} // namespace lorb
} // namespace kiv

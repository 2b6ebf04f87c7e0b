#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kiv {
namespace lorb {
namespace gui {

// The one way the shell opens a folder dialog, replaceable so tests can
// script the answer without a real modal dialog.
class FileChooser {
public:
  // parent, caption, start folder -> chosen folder (empty when cancelled).
  using DirectoryHandler = std::function<QString(QWidget *, const QString &, const QString &)>;

  // QFileDialog::getExistingDirectory with folders shown only, unless a
  // handler is installed.
  static QString existingDirectory(QWidget *parent, const QString &caption, const QString &start);
  // Installs a handler (tests); an empty one restores the real dialog.
  static void setDirectoryHandler(DirectoryHandler handler);
};

} // namespace gui
} // namespace lorb
} // namespace kiv

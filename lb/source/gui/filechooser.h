#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kiv {
namespace lorb {
namespace gui {

// The one way the program opens a folder or file dialog, replaceable so tests can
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

  // parent, caption, proposed or start path, filter -> chosen file (empty
  // when cancelled).
  using FileHandler = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;
  // QFileDialog::getOpenFileName, unless a handler is installed.
  static QString openFileName(QWidget *parent, const QString &caption, const QString &start, const QString &filter);
  // A save dialog, unless a handler is installed.  A name chosen without
  // the one extension the filter names gets it (see withFilterSuffix), and
  // the path returned is the file the caller writes.  When that file
  // exists, replacing it is asked once, naming it (No gives an empty
  // path); nothing is asked about the name as typed.
  static QString saveFileName(QWidget *parent, const QString &caption, const QString &proposed, const QString &filter);
  static void setOpenFileHandler(FileHandler handler);
  // The one extension a filter such as "Package Files (*.QPK)" names
  // ("QPK"); empty when it names none or several.
  static QString filterSuffix(const QString &filter);
  // path with ".<filterSuffix>" added unless path already ends with it, in
  // any letter case ("Live 2.0" -> "Live 2.0.QPK", "live.qpk" stays).
  static QString withFilterSuffix(const QString &path, const QString &filter);
  // A save handler stands for the whole dialog, its question about
  // replacing the name it returns included: only a name completed here
  // with the filter's extension is asked about.
  static void setSaveFileHandler(FileHandler handler);
  // The question asked before a chosen name, completed with its extension,
  // replaces an existing file.
  static QString replaceQuestion(const QString &path);
};

} // namespace gui
} // namespace lorb
} // namespace kiv

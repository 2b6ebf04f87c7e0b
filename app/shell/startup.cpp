#include "app/shell/startup.h"

#include "app/shell/editorconnection.h"
#include "app/shell/mainwindow.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/etc/multiplerundetector.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/form/editorformbase.h"
#include "ted/gui/form/formopener.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace kiv {
namespace lorb {
namespace gui {

namespace PS = sysex::PS;

namespace {

const QString kEditorOption = QStringLiteral("--editor");

// What the command line asks for.
struct CommandLine {
  bool editor = false; // "--editor" was given
  QString editorName;  // the name after it; empty for none
};

CommandLine parseCommandLine(const QStringList &arguments) {
  CommandLine line;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString &arg = arguments.at(i);
    if (arg == kEditorOption) {
      line.editor = true;
      const QString next = arguments.value(i + 1);
      if (!next.isEmpty() && !next.startsWith(QLatin1Char('-'))) {
        line.editorName = next;
        ++i;
      }
    } else if (arg.startsWith(kEditorOption + QLatin1Char('='))) {
      line.editor = true;
      line.editorName = arg.mid(kEditorOption.size() + 1);
    }
  }
  return line;
}

void printEditorNames(QTextStream &out, const QString &program) {
  out << "Developer editor forms (" << program << " --editor NAME):\n";
  for (PS::Category category : ted::gui::editorFormCategories())
    out << "  " << PS::categoryName(category).leftJustified(17) << PS::categoryInfo(category).name
        << " Editor\n";
  out.flush();
}

// The developer editor: one form on the developer's configuration, until
// its window closes.
int runEditorForm(QApplication &app, PS::Category category) {
  // Enabled settings from the user's configuration folder: the category's
  // folder and list files, the developer lists and MIDI pair, the window
  // geometries.  Relative paths in them resolve against the working folder.
  ted::data::ToneEditorSettings::create(QString());
  // The communicator's first use searches the MIDI pairs for the keyboard;
  // when none answers, the pair the developer named is opened.  The model
  // of the keyboard that answers becomes the current keyboard model before
  // the form is built (its screens show the model's features), and again
  // when the keyboard arrives anew.
  EditorKeyboardConnection connection(comm::KeyboardCommunicator::instance());
  connection.start();
  std::unique_ptr<ted::gui::EditorFormBase> form(ted::gui::openEditorForm(category));
  return app.exec();
}

} // namespace

int runProgram(QApplication &app, const StartupHooks &hooks) {
  return runProgram(app, QCoreApplication::arguments(), hooks);
}

int runProgram(QApplication &app, const QStringList &arguments, const StartupHooks &hooks) {
  const CommandLine line = parseCommandLine(arguments);
  const QString program = QFileInfo(arguments.value(0, QStringLiteral("velmora-qpn"))).fileName();
  PS::Category editorCategory = PS::NO_CATEGORY;
  if (line.editor) {
    if (line.editorName.isEmpty()) {
      QTextStream out(stdout);
      printEditorNames(out, program);
      return 0;
    }
    editorCategory = ted::gui::editorFormCategory(line.editorName);
    if (editorCategory == PS::NO_CATEGORY) {
      QTextStream err(stderr);
      err << program << ": no developer editor form is named \"" << line.editorName << "\".\n";
      printEditorNames(err, program);
      return 2;
    }
  }

  QApplication::setWheelScrollLines(1);
  MessageDialog::createInstance();
  MessageDialog::setEnabled(true);

  etc::MultipleRunDetector detector;
  if (detector.multipleRun) {
    // Shown at once on this thread; returns when the user closes the box.
    MessageDialog::instance()->show(MessageDialog::AlreadyRunning, QVariant());
    return -1;
  }

  if (line.editor)
    return runEditorForm(app, editorCategory);

  // Messages stay off while the main window is built; its constructor
  // switches them on as its last step.
  MessageDialog::setEnabled(false);
  MainWindow window;
  if (hooks.beforeShow)
    hooks.beforeShow(window);
  window.show();
  return app.exec();
}

} // namespace gui
} // namespace lorb
} // namespace kiv

// The program's own entry (runProgram, which main calls) started as a user
// starts it: the main window without options, a developer editor form with
// "--editor NAME", and the built program's answers to "--editor" alone and
// to a name without a form.

#include "tests/support/settingsfile.h"
#include "tests/support/testmain.h"

#include "app/shell/mainwindow.h"
#include "app/shell/startup.h"
#include "lb/source/comm/bulksendcommand.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/midi/ps/ps.h"
#include "platform/usbnoticesource.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/form/editorformbase.h"
#include "ted/gui/form/formdialogs.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "tests/devform/formtestutil.h"
#include "tests/emu/emufixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTreeWidget>
#include <QLineEdit>

#include <functional>
#include <map>
#include <memory>

using namespace kiv::lorb;
using kiv::ted::data::ToneEditorSettings;
using kiv::ted::gui::EditorFormBase;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// The two tone-editor settings files of this program in the user's
// configuration folder (the test-mode one here).
QStringList toneEditorSettingsFiles() {
  const QDir config(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    QLatin1Char('/') + etc::Settings::organizationName());
  const QString base = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
  return {config.filePath(base + QStringLiteral(".ini")), config.filePath(base + QStringLiteral(".user.ini"))};
}

// Runs `check` once on the GUI thread right after the first top-level
// window has been shown.
class FirstShowWatcher : public QObject {
public:
  explicit FirstShowWatcher(std::function<void()> check) : m_check(std::move(check)) {
    qApp->installEventFilter(this);
  }
  ~FirstShowWatcher() override { qApp->removeEventFilter(this); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (!m_done && event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->isWindow()) {
      m_done = true;
      QTimer::singleShot(0, this, m_check);
    }
    return false;
  }

private:
  std::function<void()> m_check;
  bool m_done = false;
};

// The program's start on a command line, with its own single-instance lock
// folder (test programs run side by side) and a time limit after which the
// event loop is ended with 99.
int runEntry(const QStringList &arguments, const gui::StartupHooks &hooks = {}) {
  QTemporaryDir runtime;
  const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, qApp, [] { qApp->exit(99); });
  limit.start(60000);
  const int result = gui::runProgram(*qApp, arguments, hooks);
  qputenv("XDG_RUNTIME_DIR", oldRuntime);
  return result;
}

QList<EditorFormBase *> shownForms() {
  QList<EditorFormBase *> forms;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *form = qobject_cast<EditorFormBase *>(w))
      if (form->isVisible())
        forms << form;
  return forms;
}

bool writeText(const QString &path, const QByteArray &text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

} // namespace

class TestStartupEntry : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture emu;
  std::shared_ptr<gui::RecordingMessagePresenter> presenter;
  // The USB notice source made last (the running window's).
  QPointer<kiv::platform::FakeUsbNoticeSource> usb;

  // One row of the damaged-file tests.
  struct DamagedRow {
    QString file; // in the configuration folder
    QByteArray text;
    QStringList arguments;
    QString written; // the line the started program writes into file;
                     // empty: the backup folder under "DataDirectory"
  };
  // The program of one row, started ahead of its row (see startAhead).
  struct DamagedStart {
    DamagedRow row;
    QTemporaryDir root;
    QString config; // the configuration folder
    QString data;   // the data folder the settings name
    QString setUpError;
    QProcess program;
    bool started = false;
    // Runs from the moment the program was first seen to have read its files.
    QElapsedTimer sinceRead;
  };
  std::map<int, std::unique_ptr<DamagedStart>> starts;
  bool startsDeveloper = false;
  QTimer startsWatch;

private slots:
  void initTestCase() {
    kiv::emu::EmuFixture::Options options;
    options.searchReplyTimeoutMs = 200;
    options.bulkSessions = true;
    emu.install(options);
    presenter = std::make_shared<gui::RecordingMessagePresenter>();
    gui::MessageDialog::createInstance();
    gui::MessageDialog::setPresenter(presenter);
    kiv::platform::setUsbNoticeSourceFactory([this](QObject *parent) {
      usb = new kiv::platform::FakeUsbNoticeSource(parent);
      return usb.data();
    });
    gui::MainWindow::ConnectionTiming timing;
    timing.arrivalDelay = 30;
    timing.retryInterval = 50;
    timing.firstAnswerTimeout = 5000;
    gui::MainWindow::setConnectionTiming(timing);
    connect(&startsWatch, &QTimer::timeout, this, [this] {
      for (auto &entry : starts)
        watch(*entry.second);
    });
  }

  void cleanupTestCase() {
    stopStarts();
    kiv::platform::setUsbNoticeSourceFactory({});
  }

  // Runs first, before anything of this program has made tone-editor
  // settings: the main window makes its own, a disabled one, which reads
  // and writes no file, so the built-in lists serve and no relative
  // developer list path is set.
  void mainWindowWritesNoToneEditorSettings() {
    QVERIFY(!ToneEditorSettings::instance());
    for (const QString &path : toneEditorSettingsFiles())
      QFile::remove(path);
    bool windowShown = false;
    gui::StartupHooks hooks;
    hooks.beforeShow = [&](gui::MainWindow &w) {
      QTimer::singleShot(0, &w, [&] {
        windowShown = w.isVisible();
        w.close();
      });
    };
    QCOMPARE(runEntry({QStringLiteral("velmora-qpn")}, hooks), 0);
    QVERIFY(windowShown);
    for (const QString &path : toneEditorSettingsFiles())
      QVERIFY2(!QFileInfo::exists(path), qPrintable(path + QStringLiteral(" was written")));
    ToneEditorSettings *settings = ToneEditorSettings::instance();
    QVERIFY(settings);
    QVERIFY(!settings->isEnabled());
    QVERIFY(settings->value(QStringLiteral("LfoWaveListPath")).toString().isEmpty());
  }

  // "--editor TONE" opens the TONE form and no main window: on the
  // developer's folder and list file named in the tone-editor settings of
  // the user's configuration folder, at the stored geometry, its container
  // editable.  Closing it ends the program and stores where it was.
  void editorOptionOpensTheForm() {
    QTemporaryDir dev;
    QVERIFY(dev.isValid());
    const QString data = dev.filePath(QStringLiteral("Data"));
    const QString list = dev.filePath(QStringLiteral("List/PresetTone.lst"));
    QVERIFY(writeText(list, "Alpha\nBeta\n"));
    QVERIFY(writeText(QDir(data).filePath(kiv::ted::data::PsDataContainer::fileName(PS::TONE, "Alpha")), ""));
    const QRect stored(30, 40, 640, 500);
    const QString geometryKey = ToneEditorSettings::categoryKey(PS::TONE, ToneEditorSettings::WindowGeometry);
    QString userIni;
    {
      // The developer's files as an earlier run left them.
      ToneEditorSettings earlier(QString(), true);
      earlier.setValue(ToneEditorSettings::categoryKey(PS::TONE, ToneEditorSettings::Directory), data);
      earlier.setValue(ToneEditorSettings::categoryKey(PS::TONE, ToneEditorSettings::PresetList), list);
      earlier.setValue(ToneEditorSettings::categoryKey(PS::TONE, ToneEditorSettings::PresetNumber), 2u);
      earlier.setValue(geometryKey, stored);
      earlier.writeFiles();
      userIni = earlier.userIniPath();
      QCOMPARE(QStringList({earlier.iniPath(), userIni}), toneEditorSettingsFiles());
    }

    const QRect moved(50, 60, 600, 480);
    QStringList titles;
    int mainWindows = 0;
    QString folder;
    QStringList rows;
    QRect shownAt;
    bool locked = true;
    FirstShowWatcher watcher([&] {
      for (QWidget *w : QApplication::topLevelWidgets())
        mainWindows += qobject_cast<gui::MainWindow *>(w) ? 1 : 0;
      const QList<EditorFormBase *> forms = shownForms();
      for (EditorFormBase *form : forms)
        titles << form->windowTitle();
      if (forms.size() == 1) {
        EditorFormBase *form = forms.first();
        folder = form->psDirectory();
        QTreeWidget *tree = form->findChild<QTreeWidget *>(QStringLiteral("psTreeWidget"));
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
          rows << tree->topLevelItem(i)->text(1);
        shownAt = form->geometry();
        locked = form->psDataContainer()->isLocked();
        form->setGeometry(moved);
      }
      QApplication::closeAllWindows();
    });
    QCOMPARE(runEntry({QStringLiteral("velmora-qpn"), QStringLiteral("--editor"), QStringLiteral("TONE")}), 0);
    QCOMPARE(titles, QStringList{QStringLiteral("Tone Editor")});
    QCOMPARE(mainWindows, 0);
    QCOMPARE(folder, data);
    QCOMPARE(rows, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    QCOMPARE(shownAt, stored);
    QVERIFY(!locked);
    ToneEditorSettings *settings = ToneEditorSettings::instance();
    QVERIFY(settings && settings->isEnabled());
    QCOMPARE(QSettings(userIni, QSettings::IniFormat).value(geometryKey).toRect(), moved);
    // The only boxes are the list files the settings name and this run lacks,
    // each told once.
    QStringList told;
    for (const auto &box : presenter->shown) {
      QVERIFY2(box.text.startsWith(QLatin1String("File Read Error\n")) &&
                   box.text.section(QLatin1Char('\n'), 1, 1).endsWith(QLatin1String(".lst")),
               qPrintable(box.text));
      told << box.text;
    }
    told.removeDuplicates();
    QCOMPARE(told.size(), presenter->shown.size());
  }

  // A bulk send of a user tone goes only to a keyboard of the current
  // keyboard model.  "--editor NAME" takes the model of the keyboard that
  // answers at start-up, so a set of every category the bulk send treats as
  // a user tone reaches User memory byte for byte.  A keyboard that answers
  // as another model is refused, and the user is told which set and why;
  // after the keyboard arrives anew on USB its model is taken and the set
  // arrives.
  void editorSendsUserTonesToItsKeyboard_data() {
    QTest::addColumn<int>("category");
    for (PS::Category category : kiv::ted::gui::editorFormCategories())
      if (comm::BulkSendCommand::isUserToneBlock(category, PS::USER))
        QTest::newRow(qPrintable(PS::categoryName(category))) << int(category);
  }
  void editorSendsUserTonesToItsKeyboard() {
    QFETCH(int, category);
    QTemporaryDir dev;
    QVERIFY(dev.isValid());
    const QString data = dev.filePath(QStringLiteral("Data"));
    const QString list = dev.filePath(QStringLiteral("List/Preset.lst"));
    QVERIFY(writeText(list, "Alpha\n"));
    QVERIFY(writeText(QDir(data).filePath(kiv::ted::data::PsDataContainer::fileName(category, "Alpha")), ""));
    {
      ToneEditorSettings earlier(QString(), true);
      earlier.setValue(ToneEditorSettings::categoryKey(category, ToneEditorSettings::Directory), data);
      earlier.setValue(ToneEditorSettings::categoryKey(category, ToneEditorSettings::PresetList), list);
      earlier.setValue(ToneEditorSettings::categoryKey(category, ToneEditorSettings::PresetNumber), 1u);
      earlier.writeFiles();
    }
    // A fresh program: no window has set a keyboard model yet.
    data::KeyboardInfo::current = nullptr;
    emu.kbd->setModelName(QStringLiteral("RT-9K   "));
    emu.kbd->setFirmwareRevision(35520u);
    const int number = 5;
    emu.bulk->removeArea(category, PS::USER, number);
    presenter->shown.clear();

    QByteArray image, sentToItsModel, sentToOtherModel, sentAfterArrival;
    QList<gui::MessageBoxSpec> refusal;
    const data::KeyboardInfo *atStart = nullptr, *afterArrival = nullptr;
    QString reason;
    FirstShowWatcher watcher([&] {
      const QList<EditorFormBase *> forms = shownForms();
      if (forms.size() != 1) {
        reason = QStringLiteral("no single form shown");
        QApplication::closeAllWindows();
        return;
      }
      EditorFormBase *form = forms.first();
      atStart = data::KeyboardInfo::current;
      image = kiv::ted::data::toBulkImage(form->psDataContainer());
      auto send = [&] {
        emu.bulk->removeArea(category, PS::USER, number);
        formtest::answerSelection(2, number); // User
        formtest::trigger(form, QStringLiteral("Send All Parameters (by Bulk Dump)"));
        return emu.bulk->areaData(category, PS::USER, number);
      };
      sentToItsModel = send();
      // Another model answers on the same connection.
      emu.kbd->setModelName(QStringLiteral("RT-770G"));
      emu.kbd->setFirmwareRevision(1u);
      QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Bulk Send Error")));
      sentToOtherModel = send();
      refusal = presenter->shown;
      // The keyboard arrives anew: its model is taken.
      if (usb)
        usb->emitArrival(kiv::platform::UsbNoticeSource::deviceName(0x0b5e, 0x2a71, QStringLiteral("/1-2")));
      (void)QTest::qWaitFor([&] { return data::KeyboardInfo::current.load() != atStart; }, 10000);
      afterArrival = data::KeyboardInfo::current;
      sentAfterArrival = send();
      QApplication::closeAllWindows();
    });
    const int result =
        runEntry({QStringLiteral("velmora-qpn"), QStringLiteral("--editor"), PS::categoryName(PS::Category(category))});
    emu.kbd->setModelName(QStringLiteral("RT-9K   "));
    emu.kbd->setFirmwareRevision(35520u);
    QCOMPARE(result, 0);
    QCOMPARE(reason, QString());
    QVERIFY(!image.isEmpty());
    QCOMPARE(sentToItsModel, image);
    QCOMPARE(atStart, data::KeyboardInfo::find(QStringLiteral("RT-9K"), 35520));
    // Refused, and told: the set, where it was to go, and the two models.
    QCOMPARE(sentToOtherModel, QByteArray());
    QCOMPARE(refusal.size(), 1);
    const QString setText = QStringLiteral("%1 set \"Alpha\"").arg(PS::categoryInfo(category).name);
    QCOMPARE(refusal.first().title, QStringLiteral("Bulk Send Error"));
    QCOMPARE(refusal.first().text,
             setText + QStringLiteral(" was not sent to User 5 of the keyboard: a user tone goes only to a "
                                      "keyboard of the model the editor is connected to (\"RT-9K\", firmware "
                                      "35520 or later), and the keyboard answers as \"RT-770G\" with firmware 1. "
                                      "Unplug the keyboard and plug it in again to work with it."));
    {
      // Pictured as shown: a shown box wraps its text.
      const std::unique_ptr<QMessageBox> box = gui::QtMessagePresenter::createBox(refusal.first());
      box->show();
      QVERIFY(QTest::qWaitForWindowExposed(box.get()));
      vqtest::shoot(*box, QStringLiteral("editor-user-tone-refused-box"));
    }
    QCOMPARE(afterArrival, data::KeyboardInfo::find(QStringLiteral("RT-770G"), 1));
    QCOMPARE(sentAfterArrival, image);
    QCOMPARE(presenter->shown.size(), 1);
  }

  // In the one-form program, an entry typed into a lookup box when the
  // window is closed ends as leaving the box ends it: the set takes it, so
  // the close asks whether to save the set, and saving writes the entry.
  void editorCloseTakesTheTypedEntry() {
    QTemporaryDir dev;
    QVERIFY(dev.isValid());
    const QString data = dev.filePath(QStringLiteral("Data"));
    const QString list = dev.filePath(QStringLiteral("List/Preset.lst"));
    const QString setFile = QDir(data).filePath(kiv::ted::data::PsDataContainer::fileName(PS::PATCH, "Alpha"));
    const QString key = QStringLiteral("0|PATCH_ETC_MIDI_OUTCH|0");
    QVERIFY(writeText(list, "Alpha\n"));
    QVERIFY(writeText(setFile, key.toUtf8() + "\t4\n"));
    {
      ToneEditorSettings earlier(QString(), true);
      earlier.setValue(ToneEditorSettings::categoryKey(PS::PATCH, ToneEditorSettings::Directory), data);
      earlier.setValue(ToneEditorSettings::categoryKey(PS::PATCH, ToneEditorSettings::PresetList), list);
      earlier.setValue(ToneEditorSettings::categoryKey(PS::PATCH, ToneEditorSettings::PresetNumber), 1u);
      earlier.writeFiles();
    }
    QStringList asked;
    kiv::ted::gui::FormDialogs::setExecHandler([&](QDialog *d) {
      for (QCheckBox *set : d->findChildren<QCheckBox *>())
        asked << set->text();
      return int(QDialog::Accepted); // every set ticked: saved
    });
    QString reason, typedText;
    FirstShowWatcher watcher([&] {
      const QList<EditorFormBase *> forms = shownForms();
      EditorFormBase *form = forms.value(0);
      kiv::ted::gui::LookupComboBox *box = nullptr;
      if (form) {
        form->selectPsFile(0);
        for (auto *b : form->findChildren<kiv::ted::gui::LookupComboBox *>(QStringLiteral("midiOutCh")))
          if (!box && b->ownerEditor && b->ownerEditor->partKey(b) == key)
            box = b;
      }
      if (!box || box->currentText() != QLatin1String("4")) {
        reason = QStringLiteral("no box showing the set's channel");
        QApplication::closeAllWindows();
        return;
      }
      // The zone's tab to the front, the window active, then the keys.
      for (QWidget *page = box; page && !page->isWindow(); page = page->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget() ? page->parentWidget()->parentWidget()
                                                                          : nullptr))
          tabs->setCurrentWidget(page);
      QApplication::setActiveWindow(form);
      (void)QTest::qWaitForWindowActive(form);
      QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
      QTest::keyClick(form->windowHandle(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(form->windowHandle(), '1');
      QTest::keyClick(form->windowHandle(), '2');
      typedText = box->lineEdit()->text();
      form->close();
      if (form->isVisible()) {
        reason = QStringLiteral("the form stayed open");
        QApplication::closeAllWindows();
      }
    });
    const int result =
        runEntry({QStringLiteral("velmora-qpn"), QStringLiteral("--editor"), PS::categoryName(PS::PATCH)});
    kiv::ted::gui::FormDialogs::setExecHandler({});
    QCOMPARE(result, 0);
    QCOMPARE(reason, QString());
    QCOMPARE(typedText, QStringLiteral("12"));
    QCOMPARE(asked, QStringList{QFileInfo(setFile).fileName()});
    QFile saved(setFile);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY2(saved.readAll().contains(key.toUtf8() + "\t12\n"), "the saved set does not hold the typed channel");
  }

  // A stored geometry is brought onto the desktop as the main window's is,
  // and no larger than its available area.
  void storedGeometryIsRestored_data() {
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("expected"); // relative to the available area's top left; null: not moved
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("none stored") << QRect(-1, -1, -1, -1) << QRect();
    QTest::newRow("inside") << QRect(a.left() + 10, a.top() + 20, 400, 300) << QRect(10, 20, 400, 300);
    QTest::newRow("beyond right and bottom")
        << QRect(a.right() - 50, a.bottom() - 30, 400, 300)
        << QRect(a.width() - 400, a.height() - 300, 400, 300);
    QTest::newRow("beyond left and top") << QRect(a.left() - 40, a.top() - 9, 400, 300) << QRect(0, 0, 400, 300);
    QTest::newRow("larger than the area")
        << QRect(a.left() + 5, a.top() + 5, a.width() + 5000, 2000000000) << QRect(QPoint(0, 0), a.size());
  }
  void storedGeometryIsRestored() {
    QFETCH(QRect, stored);
    QFETCH(QRect, expected);
    ToneEditorSettings *settings = ToneEditorSettings::instance();
    if (!settings || !settings->isEnabled())
      settings = ToneEditorSettings::create(QString());
    settings->setValue(ToneEditorSettings::categoryKey(PS::EXTTBL, ToneEditorSettings::WindowGeometry), stored);
    std::unique_ptr<EditorFormBase> plain(kiv::ted::gui::createEditorForm(PS::EXTTBL));
    std::unique_ptr<EditorFormBase> form(kiv::ted::gui::openEditorForm(PS::EXTTBL, nullptr, false));
    QVERIFY(form);
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    if (expected.isNull())
      QCOMPARE(form->geometry(), plain->geometry());
    else
      QCOMPARE(form->geometry().translated(-a.topLeft()), expected);
  }

  // The names of "--editor" are the categories of the eighteen forms.
  void editorNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("category");
    QTest::newRow("TONE") << QStringLiteral("TONE") << int(PS::TONE);
    QTest::newRow("letter case ignored") << QStringLiteral("toneStretchTune") << int(PS::TONESTRETCHTUNE);
    QTest::newRow("EXTTBL") << QStringLiteral("EXTTBL") << int(PS::EXTTBL);
    QTest::newRow("a category without a form") << QStringLiteral("SETUP") << int(PS::NO_CATEGORY);
    QTest::newRow("no category") << QStringLiteral("TONES") << int(PS::NO_CATEGORY);
    QTest::newRow("empty") << QString() << int(PS::NO_CATEGORY);
  }
  void editorNames() {
    QFETCH(QString, name);
    QFETCH(int, category);
    QCOMPARE(int(kiv::ted::gui::editorFormCategory(name)), category);
    QCOMPARE(kiv::ted::gui::editorFormCategories().size(), 18);
  }

  // The built program: "--editor" alone lists the eighteen names and ends
  // with 0; a name without a form says so, lists them and ends with 2.
  void programAnswersEditorOption_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("names") << QStringList{"--editor"} << 0 << QString();
    QTest::newRow("unknown name") << QStringList{"--editor", "TONES"} << 2
                                  << QStringLiteral("no developer editor form is named \"TONES\"");
    QTest::newRow("unknown name after =") << QStringList{"--editor=SETUP"} << 2
                                          << QStringLiteral("no developer editor form is named \"SETUP\"");
  }
  void programAnswersEditorOption() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VQ_PROGRAM_PATH), arguments);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    const QString listing = exitCode == 0 ? out : err;
    if (!message.isEmpty())
      QVERIFY2(err.contains(message), qPrintable(err));
    for (PS::Category category : kiv::ted::gui::editorFormCategories())
      QVERIFY2(listing.contains(QStringLiteral("  ") + PS::categoryName(category) + QLatin1Char(' ')),
               qPrintable(listing));
    QVERIFY(listing.contains(QStringLiteral("Tone Editor")));
  }

  // The built program starts over a damaged settings file, edit state or
  // developer settings file: a byte-order mark right before the first key
  // is read as no mark, and a typed value claiming a list of 268,435,456
  // entries (which Qt's own parser reserves room for, ending the process)
  // is dropped, and so is each line Qt's writer could not write back as it
  // was read.  The program shows it has read its files by making the
  // data folder's backup folder, or by writing the developer file whole;
  // then it runs on until ended here.  The developer files (which the
  // program writes as it starts) are a test of their own, so that each
  // stays well within a test function's time.
  void programStartsOverDamagedFiles_data() { addDamagedFileRows(false); }
  void programStartsOverDamagedFiles() { startOverDamagedFile(false); }
  void programStartsOverDamagedDeveloperFiles_data() { addDamagedFileRows(true); }
  void programStartsOverDamagedDeveloperFiles() { startOverDamagedFile(true); }

private:
  // The rows of either test: the developer files, or the settings file and
  // the edit state.
  static const QVector<DamagedRow> &damagedFileRows(bool developer) {
    static const QVector<DamagedRow> both[2] = {makeDamagedFileRows(false), makeDamagedFileRows(true)};
    return both[developer ? 1 : 0];
  }
  // A row's name, for the table.
  static QVector<QByteArray> &damagedFileRowNames(bool developer) {
    static QVector<QByteArray> both[2];
    return both[developer ? 1 : 0];
  }
  static QVector<DamagedRow> makeDamagedFileRows(bool developer) {
    QVector<DamagedRow> rows;
    QVector<QByteArray> &names = damagedFileRowNames(developer);
    const auto add = [&](const QByteArray &name, DamagedRow row) {
      names << name;
      rows << row;
    };
    const QByteArray list("@Variant(\\0\\0\\0\\t\\x10\\0\\0\\0)");
    const QByteArray data("DataDirectory=<DATA>\n");
    if (!developer) {
      add("settings, a byte-order mark before the first key",
          {"settings.ini", QByteArray("\xEF\xBB\xBF") + data + "[Midi]\nAutoSearch=false\n", {}, {}});
      add("settings, a list claiming 268,435,456 entries",
          {"settings.ini", "[General]\n" + data + "k=" + list + "\n", {}, {}});
      add("edit state, a list claiming 268,435,456 entries",
          {"last_edit_status.ini", "[General]\nk=" + list + "\nversion=1.1.0.0\n", {}, {}});
    } else {
      add("developer shared file, a list claiming 268,435,456 entries",
          {"velmora-qpn.ini", "[General]\nk=" + list + "\n", {"--editor", "TONE"}, "Tone_Directory=Data"});
      add("developer user file, a list claiming 268,435,456 entries",
          {"velmora-qpn.user.ini", "[General]\nk=" + list + "\n", {"--editor", "TONE"},
           "SourceOutputPath=Source"});
    }
    // Typed values Qt's parser does not survive, and lines whose value or
    // key its writer cannot write back as it was read, in each of the files.
    for (const vqtest::DamagedLine &d : vqtest::damagedLines()) {
      const QByteArray line = d.line + '\n';
      if (!developer) {
        add("settings, " + d.name, {"settings.ini", "[General]\n" + data + line, {}, {}});
        add("edit state, " + d.name,
            {"last_edit_status.ini", "[General]\n" + line + "version=1.1.0.0\n", {}, {}});
        continue;
      }
      add("developer shared file, " + d.name,
          {"velmora-qpn.ini", "[General]\n" + line, {"--editor", "TONE"}, "Tone_Directory=Data"});
      add("developer user file, " + d.name,
          {"velmora-qpn.user.ini", "[General]\n" + line, {"--editor", "TONE"}, "SourceOutputPath=Source"});
    }
    return rows;
  }
  static void addDamagedFileRows(bool developer) {
    QTest::addColumn<int>("index"); // in damagedFileRows(developer)
    const QVector<DamagedRow> &rows = damagedFileRows(developer);
    for (int i = 0; i < rows.size(); ++i)
      QTest::newRow(damagedFileRowNames(developer).at(i).constData()) << i;
  }

  // How many programs of the following rows run at once: each must run on
  // for a while after it has read its files, and that while passes for
  // several rows side by side.
  static constexpr int StartsAhead = 8;

  // Whether the row's program has read its files.
  static bool filesRead(DamagedStart &s) {
    if (s.row.written.isEmpty())
      return QFileInfo(QDir(s.data).filePath("Backup")).isDir();
    QFile f(QDir(s.config).filePath(s.row.file));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(s.row.written.toUtf8());
  }
  // Notes when the program is first seen to have got that far: a backup
  // folder made anywhere (the default data folder's, when the settings were
  // not read right) tells that the start has got that far, and so does its
  // end.
  static void watch(DamagedStart &s) {
    if (s.sinceRead.isValid() || !s.started)
      return;
    QDirIterator it(s.root.path(), {QStringLiteral("Backup")}, QDir::Dirs, QDirIterator::Subdirectories);
    if (filesRead(s) || it.hasNext() || s.program.state() == QProcess::NotRunning)
      s.sinceRead.start();
  }

  // Starts the programs of row `index` and of the rows after it, up to
  // StartsAhead, each over its own configuration and folders; a timer
  // watches them all while the rows before them run.
  void startAhead(bool developer, int index) {
    if (developer != startsDeveloper)
      stopStarts();
    startsDeveloper = developer;
    if (!startsWatch.isActive())
      startsWatch.start(10);
    const QVector<DamagedRow> &rows = damagedFileRows(developer);
    for (int i = index; i < qMin(index + StartsAhead, rows.size()); ++i)
      if (!starts.count(i))
        starts[i] = startOver(rows.at(i));
  }
  static std::unique_ptr<DamagedStart> startOver(const DamagedRow &row) {
    auto s = std::make_unique<DamagedStart>();
    s->row = row;
    const QDir top(s->root.path());
    for (const char *folder : {"home", "run", "config/ORNAK/ULT/VelmoraQPN"})
      if (!top.mkpath(QLatin1String(folder)))
        s->setUpError = QStringLiteral("cannot make ") + QLatin1String(folder);
    QFile::setPermissions(top.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    s->config = top.filePath("config/ORNAK/ULT/VelmoraQPN");
    const QDir config(s->config);
    s->data = top.filePath("data");
    // Every other file of the configuration is whole.
    if (!writeText(config.filePath("settings.ini"), "[General]\nDataDirectory=" + s->data.toUtf8() + '\n') ||
        !writeText(config.filePath(row.file), QByteArray(row.text).replace("<DATA>", s->data.toUtf8())))
      s->setUpError = QStringLiteral("cannot write the configuration");
    if (!s->setUpError.isEmpty())
      return s;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), top.filePath("home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), top.filePath("config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), top.filePath("run"));
    // A system zone this system does not know: Qt's settings writer ends the
    // process on a date and time read in that zone.
    env.insert(QStringLiteral("TZ"), QStringLiteral("Nowhere/Unknown"));
    s->program.setProcessEnvironment(env);
    s->program.setWorkingDirectory(top.filePath("home"));
    s->program.start(QStringLiteral(VQ_PROGRAM_PATH), row.arguments);
    s->started = s->program.waitForStarted();
    return s;
  }
  static void stop(DamagedStart &s) {
    if (s.program.state() != QProcess::NotRunning) {
      s.program.kill();
      s.program.waitForFinished();
    }
  }
  void stopStarts() {
    for (auto &entry : starts)
      stop(*entry.second);
    starts.clear();
    startsWatch.stop();
  }

  // The row's program, over the row's damaged file, must still run a while
  // after it has read its files.
  void startOverDamagedFile(bool developer) {
    QFETCH(int, index);
    // How long the program must run on once it has read its files.
    const int settleMs = qEnvironmentVariableIsSet("VQ_STARTUP_SETTLE_MS")
                             ? qEnvironmentVariableIntValue("VQ_STARTUP_SETTLE_MS")
                             : 1500;
    startAhead(developer, index);
    std::unique_ptr<DamagedStart> taken = std::move(starts.at(index));
    starts.erase(index);
    DamagedStart &s = *taken;
    const auto stopIt = qScopeGuard([&s] { stop(s); });
    QVERIFY2(s.setUpError.isEmpty(), qPrintable(s.setUpError));
    QVERIFY(s.started);
    QTRY_VERIFY_WITH_TIMEOUT((watch(s), s.sinceRead.isValid()), 60000);
    // Ended, or still running when the while after the read is over (the
    // other rows' programs are watched meanwhile).
    const bool ended =
        QTest::qWaitFor([&s] { return s.program.state() == QProcess::NotRunning; },
                        int(qMax<qint64>(settleMs - s.sinceRead.elapsed(), 0))) ||
        s.program.waitForFinished(1);
    const QString err = QString::fromLocal8Bit(s.program.readAllStandardError());
    QVERIFY2(!ended, qPrintable(QStringLiteral("ended with %1: %2").arg(s.program.exitCode()).arg(err)));
    QVERIFY2(filesRead(s), qPrintable(err));
  }
};

VQ_TEST_MAIN(TestStartupEntry)
#include "tst_startupentry.moc"

// Every road on which a folder list copies a user's file gives the copy the
// source's permission bits less the umask's: files dropped from another
// program onto the PC, phrase and WAV lists (new, or replacing a file the
// user agreed to replace), files of another list of the program dropped on
// the phrase list, card files dropped on the WAV list, and package items
// that are still files on the PC dragged out of the package being edited.
// A private file stays private, an executable stays executable.

#include "tests/support/testmain.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

#include "lb/source/comm/filecopycommand.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/data/mimedata.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/phrase/phrasefileviews.h"
#include "lb/source/gui/transfer/datapackagecontentstreeview.h"
#include "lb/source/gui/transfer/localtreeview.h"
#include "lb/source/gui/transfer/packageeditsession.h"
#include "lb/source/gui/transfer/wavefiletreeview.h"
#include "lb/source/gui/waitingnotifierwindow.h"
#include "tests/audio/wavtestutil.h"
#include "tests/emu/emufixture.h"
#include "tests/support/processumask.h"
#include "tests/transfercard/cardtestutil.h"
#include "tests/transferpc/transfertestutil.h"

using namespace kiv::lorb;
using gui::MessageDialog;

namespace {

// Upper limit for the one road that ends by a signal, the card file; the wait ends as soon as the
// signal has come.
constexpr int WaitMs = 20000;

// Builds the payload another program's drag would carry, plain file URLs and nothing of
// data::MimeData. The caller owns the result; the tests put it into a unique_ptr.
QMimeData *fileUrls(const QStringList &paths) {
  auto *data = new QMimeData;
  QList<QUrl> urls;
  for (const QString &p : paths)
    urls << QUrl::fromLocalFile(p);
  data->setUrls(urls);
  return data;
}

} // namespace

// Each data row builds a source file with known bits, drops it on a freshly made view and compares
// the bits of what appears in the data folder. The emulated keyboard and its communicator last for
// the whole run, while folder, settings and message recorder are renewed by init() for each row.
class TestCopyPermissions : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture m_fx;
  // Renewed for each row, which removes the previous row's files. The rows can therefore reuse
  // names such as Song.QPH without meeting an older copy.
  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<etc::Settings> m_settings;
  std::shared_ptr<gui::RecordingMessagePresenter> m_messages;

  // Valid only after init() has made the settings. The function shares its name with the
  // namespace, but data::X still means the namespace, because the lookup before :: ignores
  // functions.
  QDir data() const { return QDir(m_settings->dataDirectory); }
  QDir outside() const { return QDir(m_dir->filePath(QStringLiteral("outside"))); }

  // The view gets raw pointers to the settings and the communicator, so it has to be gone before
  // init() replaces the settings; the tests keep it in a local variable for that reason. Both are
  // set before reload().
  template <typename View> std::unique_ptr<View> makeView() {
    auto view = std::make_unique<View>();
    view->setSettings(m_settings.get());
    view->setCommunicator(m_fx.comm.get());
    view->resize(420, 320);
    view->show();
    view->reload();
    return view;
  }

  // The user's file of the road, with the given bits; its path.
  QString userFile(const QString &name, const QByteArray &bytes, int mode) {
    const QString path = outside().filePath(name);
    // The bits are set after the write, so the umask in force at creation does not decide them.
    // QVERIFY cannot be used in a function that returns a value, hence the empty string on
    // failure, which the callers check.
    if (!transfertest::writeFile(path, bytes) || !vqtest::setPermissionBits(path, mode))
      return QString();
    return path;
  }

private slots:
  void initTestCase() {
    MessageDialog::createInstance();
    gui::WaitingNotifierWindow::setSuppressed(true);
    m_fx.install(kiv::emu::EmuFixture::answeredOptions());
    QVERIFY(m_fx.createCommunicator());
    // The package roads hand this model to the session's initialize() and readFile(), so a failed
    // lookup has to stop the run here.
    data::KeyboardInfo::current = data::KeyboardInfo::find("RT-9K", 35520);
    QVERIFY(data::KeyboardInfo::current.load());
  }
  void cleanupTestCase() {
    MessageDialog::setPresenter(nullptr);
    m_fx.uninstall();
  }
  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(outside().path()));
    m_settings = std::make_unique<etc::Settings>(m_dir->filePath(QStringLiteral("settings.ini")));
    m_settings->dataDirectory = m_dir->filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(m_settings->dataDirectory));
    m_messages = std::make_shared<gui::RecordingMessagePresenter>();
    // Yes lets the replacing road go on past its question. On the other roads a question would be
    // answered too, but the count of recorded boxes would then fail the row.
    m_messages->defaultAnswer = QMessageBox::Yes;
    MessageDialog::setPresenter(m_messages);
    MessageDialog::setEnabled(true);
  }
  void cleanup() { MessageDialog::setPresenter(nullptr); }

  void copyTakesSourcePermissions_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("mask");
    // These texts also steer the test, which picks the road by their beginnings and endings. A
    // text that matches no branch runs as the package item road, so a renamed road has to be
    // changed in both places.
    const QStringList roads{"PC list",        "PC list, replacing", "phrase list",
                            "phrase list, from another list",        "WAV list",
                            "WAV list, card file",                   "package item"};
    for (const QString &road : roads)
      for (const int mask : {022, 027})
        for (const int mode : {0600, 0640, 0644, 0755, 0700})
          QTest::addRow("%s, %s, umask %s", qPrintable(road), qPrintable(vqtest::octal(mode)),
                        qPrintable(vqtest::octal(mask)))
              << road << mode << mask;
  }
  void copyTakesSourcePermissions() {
    QFETCH(QString, road);
    QFETCH(int, mode);
    QFETCH(int, mask);
    // Set before the source is made and kept as a named object, so that the mask holds through the
    // drop and the checks.
    const vqtest::ProcessUmask masked{mode_t(mask)};
    QString copy; // the file the road makes in the data folder
    QByteArray bytes;
    if (road.startsWith(QLatin1String("PC list"))) {
      bytes = "phrase";
      const QString source = userFile(QStringLiteral("Song.QPH"), bytes, mode);
      QVERIFY(!source.isEmpty());
      copy = data().filePath(QStringLiteral("Song.QPH"));
      if (road.endsWith(QLatin1String("replacing"))) {
        QVERIFY(transfertest::writeFile(copy, "older"));
        // 0604 is the result of no row, so a replacement that merely kept the older file's bits
        // would fail.
        QVERIFY(vqtest::setPermissionBits(copy, 0604));
      }
      auto view = makeView<gui::PcTreeView>();
      view->reload(data::PhraseDataCategory::instance());
      std::unique_ptr<QMimeData> drop(fileUrls({source}));
      QVERIFY(transfertest::dropOn(view.get(), drop.get()));
    } else if (road.startsWith(QLatin1String("phrase list"))) {
      bytes = "phrase";
      const QString source = userFile(QStringLiteral("Song.QPH"), bytes, mode);
      QVERIFY(!source.isEmpty());
      copy = data().filePath(QStringLiteral("Song.QPH"));
      auto view = makeView<gui::PhraseFileTreeView>();
      std::unique_ptr<QMimeData> drop;
      if (road.endsWith(QLatin1String("another list"))) {
        // The program's own payload type with paths in filePaths and no URLs, which sets this road
        // apart from a drop out of another program.
        auto *payload = new data::MimeData(nullptr);
        payload->filePaths << source;
        drop.reset(payload);
      } else {
        drop.reset(fileUrls({source}));
      }
      QVERIFY(transfertest::dropOn(view.get(), drop.get()));
    } else if (road == QLatin1String("WAV list")) {
      bytes = wavtest::readFile(wavtest::fixture("sine_44100_stereo_16.wav"));
      const QString source = userFile(QStringLiteral("Take.wav"), bytes, mode);
      QVERIFY(!source.isEmpty());
      copy = data().filePath(QStringLiteral("Take.wav"));
      auto view = makeView<gui::WaveFileTreeView>();
      std::unique_ptr<QMimeData> drop(fileUrls({source}));
      QVERIFY(transfertest::dropOn(view.get(), drop.get()));
    } else if (road == QLatin1String("WAV list, card file")) {
      cardtest::Card card;
      const cardtest::CardAudioEntry e =
          cardtest::entry(QStringLiteral("SONG"), 2, 8000, QStringLiteral("Song"));
      QVERIFY(card.write({e}, false));
      const QString source = card.filePath(e);
      // QFile::copy does not overwrite and takes over the fixture's own permissions, so the row's
      // mode can only be set afterwards.
      QVERIFY(QFile::copy(wavtest::fixture("sine_44100_stereo_16.wav"), source));
      QVERIFY(vqtest::setPermissionBits(source, mode));
      // The copy is expected to hold only as many leading bytes of the card file as
      // checkCardWaveFile() returns, not necessarily the whole file.
      bytes = wavtest::readFile(source).left(
          int(gui::AbstractWaveFileTreeView::checkCardWaveFile(source)));
      // The name follows the entry's first string, SONG, and not the last one, Song.
      copy = data().filePath(QStringLiteral("SONG.wav"));
      auto view = makeView<gui::WaveFileTreeView>();
      // Connected before the drop, so that an end reported early is counted too. This road is
      // awaited through the signal; the others are checked as soon as dropOn() returns.
      QSignalSpy finished(view.get(), &gui::AbstractWaveFileTreeView::commandFinished);
      data::MimeData payload(nullptr);
      payload.filePaths << source;
      payload.cardAudioEntries << e;
      QVERIFY(transfertest::dropOn(view.get(), &payload));
      QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, WaitMs);
      QCOMPARE(finished.first().first().value<comm::FileCopyCommandResult>().errorCode, 0);
    } else {
      bytes = QByteArray(181, 'x');
      const QString source = userFile(QStringLiteral("Lead.QTN"), bytes, mode);
      QVERIFY(!source.isEmpty());
      copy = data().filePath(QStringLiteral("Lead.QTN"));
      gui::DataPackageContentsTreeView contents;
      contents.session().initialize(data::KeyboardInfo::current.load());
      const data::DataCategory *melody = data::MelodyDataCategory::instance();
      contents.session().putFileIntoArea(melody, 0, source);
      // Makes sure the item is still a file on the PC; the bits expected below are those of that
      // file.
      QVERIFY(contents.package().itemAt(melody->categoryKey(), 0).isPcItem());
      auto view = makeView<gui::PcTreeView>();
      data::MimeData payload(&contents);
      payload.category = melody;
      // Points into the session of contents, which therefore has to outlive the drop.
      payload.package = &contents.session().package();
      payload.itemNumbers = {0};
      QVERIFY(transfertest::dropOn(view.get(), &payload));
    }
    QStringList texts;
    for (const gui::MessageBoxSpec &box : m_messages->shown)
      texts << box.text;
    // Only the question before a replacement.
    QCOMPARE(texts.size(), road.endsWith(QLatin1String("replacing")) ? 1 : 0);
    QCOMPARE(transfertest::readFile(copy), bytes);
    // For example 0755 under umask 027 gives 0750, and 0644 gives 0640, while 0600 stays 0600.
    // Both sides are turned into octal text so that a failure reads as file modes.
    QCOMPARE(vqtest::octal(vqtest::permissionBits(copy)), vqtest::octal(mode & ~mask));
    // Hidden files are listed as well, so a temporary file left beside the copy fails the row.
    QCOMPARE(data().entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(copy).fileName()});
  }

  // What is made from a package is no more open than the package: a member
  // dragged out of it onto the PC list, and the package saved under another
  // name.  The package is read as the user opens it, through its working
  // copy, so the bits that count are those of the user's file.
  void madeFromPackageNoMoreOpenThanIt_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("mask");
    for (const QString road : {"member onto the PC list", "package saved as"})
      for (const int mask : {022, 077})
        for (const int mode : {0600, 0640, 0644})
          QTest::addRow("%s, package %s, umask %s", qPrintable(road), qPrintable(vqtest::octal(mode)),
                        qPrintable(vqtest::octal(mask)))
              << road << mode << mask;
  }
  void madeFromPackageNoMoreOpenThanIt() {
    QFETCH(QString, road);
    QFETCH(int, mode);
    QFETCH(int, mask);
    const QByteArray bytes(181, 'x');
    // The item is 0644, at least as open as each package mode of the rows. A result of 0600 under
    // umask 022 can thus come only from the package's bits, not from the item's.
    const QString item = userFile(QStringLiteral("Lead.QTN"), bytes, 0644);
    QVERIFY(!item.isEmpty());
    const data::DataCategory *melody = data::MelodyDataCategory::instance();
    const QString packagePath = outside().filePath(QStringLiteral("Private.QPK"));
    {
      gui::DataPackageContentsTreeView maker;
      maker.session().initialize(data::KeyboardInfo::current.load());
      maker.session().putFileIntoArea(melody, 0, item);
      QString error;
      QVERIFY2(maker.session().saveTo(packagePath, &error), qPrintable(error));
    }
    // Set once the package is saved, because saving creates the file with bits of its own.
    QVERIFY(vqtest::setPermissionBits(packagePath, mode));

    const vqtest::ProcessUmask masked{mode_t(mask)};
    gui::DataPackageContentsTreeView contents;
    QCOMPARE(contents.session().readFile(packagePath, data::KeyboardInfo::current.load()),
             gui::PackageEditSession::ReadResult::Ok);
    // The counterpart of the check in the other test: the item now comes out of the package and is
    // no longer a file on the PC.
    QVERIFY(!contents.package().itemAt(melody->categoryKey(), 0).isPcItem());
    QString made;
    if (road == QLatin1String("member onto the PC list")) {
      auto view = makeView<gui::PcTreeView>();
      data::MimeData payload(&contents);
      payload.category = melody;
      payload.package = &contents.session().package();
      payload.itemNumbers = {0};
      QVERIFY(transfertest::dropOn(view.get(), &payload));
      made = data().filePath(QStringLiteral("Lead.QTN"));
      QCOMPARE(transfertest::readFile(made), bytes);
    } else {
      made = data().filePath(QStringLiteral("Copy.QPK"));
      QString error;
      QVERIFY2(contents.session().saveTo(made, &error), qPrintable(error));
    }
    QCOMPARE(m_messages->shown.size(), 0);
    // The base is 0666, so nothing made here is executable. A package of 0640 under umask 022
    // gives 0644 & 0640 = 0640; one of 0644 under 077 gives 0600.
    QCOMPARE(vqtest::octal(vqtest::permissionBits(made)), vqtest::octal(0666 & ~mask & mode));
    // Opening the package and copying from it must leave the user's own file with the bits it had.
    QCOMPARE(vqtest::permissionBits(packagePath), mode);
  }
};

VQ_TEST_MAIN(TestCopyPermissions)
#include "tst_copypermissions.moc"

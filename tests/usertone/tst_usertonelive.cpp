// The user tone page's opened and converted tone across the things that
// may happen to it: a restart where the per-user cache folder cannot be
// used (the page's private folder of opened waves is still there, the
// user's own), an Open of a file that cannot be read while the tone is
// live or the keyboard's load is awaited (both stay), and Save after a
// sample file changed since Convert (named, nothing written or sent).

#include "tests/support/testmain.h"

#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "lb/source/etc/settings.h"
#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/ps.h"
#include "platform/virtualmidibackend.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "tests/emu/emuloadhandshake.h"
#include "tests/emu/emusystem.h"
#include "tests/emu/emutoneload.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/support/childrun.h"
#include "tests/support/unreadablefile.h"
#include "tests/support/unwritablefolder.h"
#include "tests/usertone/pagekeyboard.h"
#include "tests/usertone/usertonetestutil.h"
#include "tests/wavemap/wavemaptestutil.h"
#include "ui_toneeditorwidgetforpublish.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using kiv::emu::EmuLoadHandshake;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::EmuSystem;
using kiv::emu::ParameterKey;
using kiv::ted::comm::KeyboardCommunicatorTed;
using kiv::ted::gui::PreviewPlayer;
using kiv::ted::gui::ToneEditorWidgetForPublish;
using usertonetest::boxTexts;
using usertonetest::chooseKind;
using usertonetest::closeBoxes;
using usertonetest::makePage;
using wavemaptest::dropUrls;
using wavemaptest::fixture;
namespace PS = kiv::lorb::sysex::PS;

namespace {

constexpr int WaitMs = 5000;
// What the first run of the restart case gets from the test program.
constexpr char DataVariable[] = "VQ_TONEPAGE_DATA";
constexpr char CacheVariable[] = "VQ_TONEPAGE_CACHE";
constexpr char SettingsVariable[] = "VQ_TONEPAGE_SETTINGS";

QByteArray fileBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Pictures of the page's boxes on show, when VQ_SHOTS names a folder.
void shootBoxes(QWidget *page, const QString &name) {
  for (QMessageBox *box : page->findChildren<QMessageBox *>())
    if (box->isVisible())
      vqtest::shoot(*box, name);
}

QString cacheFolder() { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }

// Where the page's folder of opened waves is when the cache folder can hold it.
QString cacheWorkFolder() { return QDir(cacheFolder()).filePath(QStringLiteral(".temp_wav")); }

// Removes a link or a folder with its contents, without following a link.
void removeEntry(const QString &path) {
  const QFileInfo info(path);
  if (info.isSymLink() || info.isFile())
    QFile::remove(path);
  else if (info.isDir())
    QDir(path).removeRecursively();
}

// What is not private about the folder: "" when it is a folder (not a
// link) of this user's with mode 0700.
QString notPrivate(const QString &folder) {
  struct stat st;
  if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
    return folder + QStringLiteral(" is missing");
  if (S_ISLNK(st.st_mode))
    return folder + QStringLiteral(" is a link");
  if (!S_ISDIR(st.st_mode))
    return folder + QStringLiteral(" is not a folder");
  if (st.st_uid != ::geteuid())
    return folder + QStringLiteral(" belongs to user %1").arg(st.st_uid);
  if ((st.st_mode & 07777) != 0700)
    return folder + QStringLiteral(" has mode %1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
  return QString();
}

} // namespace

class TestUserToneLive : public QObject {
  Q_OBJECT

  usertonetest::PageKeyboard m_keyboard;
  std::unique_ptr<EmulatedKeyboard> &m_kbd = m_keyboard.kbd;
  std::unique_ptr<EmuSystem> &m_sys = m_keyboard.sys;
  std::unique_ptr<EmuLoadHandshake> &m_hs = m_keyboard.hs;
  std::unique_ptr<QTemporaryDir> m_data;
  QList<QMessageBox::StandardButton> &m_answers = m_keyboard.answers;

  // The page has told the keyboard to expect the file and listens.
  bool waitArmed() { return m_keyboard.waitArmed(WaitMs); }

  // Everything sent before has reached the keyboard.
  void barrier() {
    bool ok = false;
    KeyboardCommunicatorTed::instance()->readParameter(PS::SYSTEM, 0, 0, 0, {}, PS::WORK, &ok);
    QVERIFY(ok);
  }

  QString dataFile(const QString &name) const { return m_data->filePath("data/" + name); }

  // Convert of the page's tone (named `name`), then, with `load`, the
  // keyboard loads the file and the page is live.
  void convert(ToneEditorWidgetForPublish &page, const QString &name, bool load) {
    Ui::ToneEditorWidgetForPublish *ui = page.form();
    ui->toneFileNameLineEdit->setText(name);
    QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
    QCOMPARE(boxTexts(&page), QStringList{"The procedure completed successfully.\nLoad the file "
                                          "into QPN by using USB Flash drive."});
    closeBoxes(&page);
    QVERIFY(waitArmed());
    if (!load)
      return;
    const QString suffix = page.waveLayout()->mode() == 1   ? ".qdr"
                           : page.waveLayout()->mode() == 2 ? ".qlt"
                                                            : ".qtn";
    QCOMPARE(kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, dataFile(name + suffix)).result, 0);
    QTRY_VERIFY_WITH_TIMEOUT(ui->outputEditedToneFileButton->isEnabled(), WaitMs);
    QVERIFY(page.delegate().isLiveEditing());
  }

  void openFile(ToneEditorWidgetForPublish &page, const QString &path) {
    ToneEditorWidgetForPublish::setOpenChooser([path](QWidget *, const QString &) { return path; });
    QTest::mouseClick(page.form()->loadToneFileButton, Qt::LeftButton);
    ToneEditorWidgetForPublish::setOpenChooser({});
  }

  // A drum tone of A.wav on key 36 and C.wav on key 38 (copies of the
  // fixtures named) in the data folder's "samples" folder.
  void placeDrumTone(ToneEditorWidgetForPublish &page, const QString &a, const QString &c) {
    const QString folder = m_data->filePath("samples");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(fixture(a), folder + "/A.wav"));
    QVERIFY(QFile::copy(fixture(c), folder + "/C.wav"));
    chooseKind(page, 1);
    dropUrls(*page.waveLayout(), {QUrl::fromLocalFile(folder + "/A.wav")}, QPointF(4 * 36 + 2, 70));
    dropUrls(*page.waveLayout(), {QUrl::fromLocalFile(folder + "/C.wav")}, QPointF(4 * 38 + 2, 70));
    QCOMPARE(page.waveLayout()->waveAreas().size(), 2);
  }

private slots:
  void initTestCase() {
    vqInitSchemaResources();
    QVERIFY(m_keyboard.install());
  }
  void cleanupTestCase() {
    m_keyboard.uninstall();
  }
  void init() {
    if (vqtest::isChildRun()) {
      // The first run of the restart case works in its parent's folders and
      // keeps its edit state where the parent reads it.
      QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                         qEnvironmentVariable(SettingsVariable));
      m_data = std::make_unique<QTemporaryDir>(qEnvironmentVariable(DataVariable) + "/child-XXXXXX");
      kiv::lorb::etc::Settings::instance()->dataDirectory =
          qEnvironmentVariable(DataVariable) + "/data";
      return;
    }
    m_data = std::make_unique<QTemporaryDir>();
    kiv::lorb::etc::Settings::instance()->dataDirectory = m_data->filePath(QStringLiteral("data"));
    usertonetest::clearEditState();
    m_answers.clear();
  }

  // ------------------------------------------------------------ failed Open

  // A drum tone is converted (the keyboard's load awaited) or live; an Open
  // of a damaged copy of its file (cut short, or not readable) is refused
  // with its box, and the page stays where it was: the waves on the map,
  // the wait armed or live editing on with Save, changes still sent; a
  // load while waiting still makes it live.
  void failedOpenKeepsTheLiveStateAndTheWait_data() {
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("box");
    const QString format = "File Format Error\nDamaged.qdr";
    QTest::newRow("live, a cut file") << true << "cut" << format;
    QTest::newRow("live, a file of mode 000") << true << "unreadable" << "File Read Error";
    QTest::newRow("waiting, a cut file") << false << "cut" << format;
    QTest::newRow("waiting, a file of mode 000") << false << "unreadable" << "File Read Error";
  }
  void failedOpenKeepsTheLiveStateAndTheWait() {
    QFETCH(bool, live);
    QFETCH(QString, damage);
    QFETCH(QString, box);
    auto page = makePage();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    placeDrumTone(*page, "tonefile/mono16_44k.wav", "tonefile/mono16_44k.wav");
    convert(*page, "Live", live);
    const QString damaged = m_data->filePath("Damaged.qdr");
    const QByteArray whole = fileBytes(dataFile("Live.qdr"));
    QVERIFY(writeBytes(damaged, damage == "cut" ? whole.left(whole.size() / 2) : whole));
    const QStringList waves = {page->waveLayout()->waveAreas().at(0)->url().toLocalFile(),
                               page->waveLayout()->waveAreas().at(1)->url().toLocalFile()};
    {
      std::unique_ptr<vqtest::UnreadableFile> unreadable;
      if (damage == "unreadable") {
        unreadable = std::make_unique<vqtest::UnreadableFile>(damaged);
        QVERIFY(unreadable->isActive());
      }
      openFile(*page, damaged);
    }
    const QStringList shown = boxTexts(page.get());
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(box), qPrintable(shown.first()));
    closeBoxes(page.get());

    QVERIFY(page->isTimbreEditorShown());
    QCOMPARE(page->waveLayout()->mode(), 1);
    QStringList after;
    for (WaveArea *area : page->waveLayout()->waveAreas())
      after << area->url().toLocalFile();
    QCOMPARE(after, waves);
    QVERIFY(page->isConverted());
    QVERIFY(!ui->outputEditTargetToneFileButton->isEnabled());
    QVERIFY(ui->releaseWavePushButton->isEnabled());
    QCOMPARE(ui->outputEditedToneFileButton->isEnabled(), live);
    if (!live) {
      // The wait goes on: the keyboard's load still makes the page live.
      QVERIFY(page->delegate().isWaiting());
      QVERIFY(waitArmed());
      QCOMPARE(kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, dataFile("Live.qdr")).result, 0);
      QTRY_VERIFY_WITH_TIMEOUT(ui->outputEditedToneFileButton->isEnabled(), WaitMs);
    }
    QVERIFY(page->delegate().isLiveEditing());
    // A change on the screen reaches the keyboard.
    barrier();
    ui->drumReverbSendSpinBox->setValue(ui->drumReverbSendSpinBox->value() == 77 ? 78 : 77);
    barrier();
    QCOMPARE(m_kbd->value(ParameterKey(PS::TONE, PS::USER, 0, 50, 0)),
             quint32(ui->drumReverbSendSpinBox->value()));
    QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
  }

  // ------------------------------------------------------------ Save

  // Live editing of a drum tone; then C.wav holds another sample than at
  // Convert (other samples of the same size, or a mono file where a
  // stereo one was).  Save names it and leaves it to a new Convert: the
  // tone file keeps what Convert wrote, the keyboard is asked for nothing,
  // the page stays live.  With C.wav back as it was, Save writes again.
  void saveRefusesASampleChangedSinceConvert_data() {
    QTest::addColumn<QString>("placed");
    QTest::addColumn<QString>("replacement");
    QTest::newRow("another mono sample") << "tonefile/mono16_44k.wav" << "other samples";
    QTest::newRow("a stereo sample replaced by a mono one")
        << "tonefile/stereo16_44k.wav" << "tonefile/mono16_44k.wav";
  }
  void saveRefusesASampleChangedSinceConvert() {
    QFETCH(QString, placed);
    QFETCH(QString, replacement);
    auto page = makePage();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    placeDrumTone(*page, "tonefile/mono16_44k.wav", placed);
    convert(*page, "Kit", true);
    const QString file = dataFile("Kit.qdr");
    const QByteArray written = fileBytes(file);
    const QString c = m_data->filePath("samples/C.wav");
    const QByteArray original = fileBytes(c);
    QByteArray other;
    if (replacement == "other samples") {
      // The same header, the last samples changed.
      other = original;
      for (int i = other.size() - 64; i < other.size(); ++i)
        other[i] = char(other.at(i) ^ 0x5A);
    } else {
      other = fileBytes(fixture(replacement));
    }
    QVERIFY(QFile::remove(c));
    QVERIFY(writeBytes(c, other));
    barrier();
    const int reloads = m_hs->reloadRequests().size();

    QTest::mouseClick(ui->outputEditedToneFileButton, Qt::LeftButton);
    QCOMPARE(boxTexts(page.get()),
             QStringList{"Waveform files changed since Convert:\nC.wav\nRelocate and Convert to "
                         "take the new samples."});
    shootBoxes(page.get(), QStringLiteral("usertone_save_changed_sample"));
    closeBoxes(page.get());
    QCOMPARE(fileBytes(file), written);
    barrier();
    QCOMPARE(m_hs->reloadRequests().size(), reloads);
    QVERIFY(page->delegate().isLiveEditing());
    QVERIFY(ui->outputEditedToneFileButton->isEnabled());

    QVERIFY(writeBytes(c, original));
    QTest::mouseClick(ui->outputEditedToneFileButton, Qt::LeftButton);
    QCOMPARE(boxTexts(page.get()), QStringList{"The procedure completed successfully."});
    closeBoxes(page.get());
    QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
  }

  // ------------------------------------------------------------ restart

  // Open TL1.qlt, change the Tessel volume, add a wave on layer 3, Convert
  // as TL2, load it, change the volume again, close the program; start it
  // again.  Whatever became of the cache folder in the first run, the waves
  // of the opened tone come back with the edits, unmarked, Convert on, from
  // a folder that is the user's own: not a link, the user's, 0700.  A
  // folder in the cache's place that is a link, or another user's, is
  // neither used nor changed.
  void restartKeepsTheOpenedTone_data() {
    QTest::addColumn<QString>("cache");
    QTest::newRow("usable cache folder") << "usable";
    QTest::newRow("cache folder not writable") << "unwritable";
    QTest::newRow("cache work folder is a link") << "link";
    QTest::newRow("cache work folder of another user") << "other user";
  }
  void restartKeepsTheOpenedTone() {
    QFETCH(QString, cache);
    if (cache == "other user" && ::geteuid() != 0)
      QSKIP("only root can give a folder to another user");
    // TL1.qlt: A.wav on layer 1.
    const QString a = m_data->filePath("A.wav");
    QVERIFY(QFile::copy(fixture("tonefile/mono16_44k.wav"), a));
    {
      auto page = makePage();
      chooseKind(*page, 2);
      dropUrls(*page->waveLayout(), {QUrl::fromLocalFile(a)}, QPointF(100, 70));
      convert(*page, "TL1", false);
      QTest::mouseClick(page->form()->releaseWavePushButton, Qt::LeftButton);
    }
    usertonetest::clearEditState();
    QVERIFY(QFile::exists(dataFile("TL1.qlt")));
    QVERIFY(QFile::copy(fixture("tonefile/stereo16_44k.wav"), m_data->filePath("B.wav")));

    // The place a link points to, or the other user's folder.
    const QString elsewhere = m_data->filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QDir().mkpath(cacheFolder()));
    removeEntry(cacheWorkFolder());
    if (cache == "link") {
      QVERIFY(QFile::link(elsewhere, cacheWorkFolder()));
    } else if (cache == "other user") {
      QVERIFY(QDir().mkdir(cacheWorkFolder()));
      QVERIFY(QFile::setPermissions(cacheWorkFolder(), QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ExeOwner));
      QCOMPARE(::chown(QFile::encodeName(cacheWorkFolder()).constData(), 65534, 65534), 0);
    }

    QProcessEnvironment env;
    env.insert(DataVariable, m_data->path());
    env.insert(CacheVariable, cache);
    // The root of this program's settings: the edit state's file name
    // without the organisation's folders and its own name.
    const QString state = usertonetest::editStateFile()->fileName();
    env.insert(SettingsVariable,
               state.left(state.size() - kiv::lorb::etc::Settings::organizationName().size() -
                          int(qstrlen("/last_edit_status.ini")) - 1));
    const vqtest::ChildRun first = vqtest::runInChild(QStringLiteral("firstRunOfRestart"), env);
    QVERIFY2(first.passed, qPrintable(first.report));

    // The next start.
    auto page = makePage();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    page->onAppInitializeFinished();
    QCOMPARE(boxTexts(page.get()).join("\n\n"), QString());
    QCOMPARE(page->waveLayout()->mode(), 2);
    QCOMPARE(ui->tesselVolumeSpinBox->value(), 70);
    QCOMPARE(page->layerWaveList(0).size(), 1);
    QCOMPARE(page->layerWaveList(2).size(), 1);
    QCOMPARE(page->layerWaveList(2).first().url.toLocalFile(), m_data->filePath("B.wav"));
    const QString opened = page->layerWaveList(0).first().url.toLocalFile();
    QVERIFY2(QFile::exists(opened), qPrintable(opened));
    QCOMPARE(notPrivate(QFileInfo(opened).absolutePath()), QString());
    for (WaveArea *area : page->waveLayout()->waveAreas())
      QVERIFY(!area->isFileUnusable());
    QVERIFY(ui->outputEditTargetToneFileButton->isEnabled());
    QVERIFY(!ui->outputEditedToneFileButton->isEnabled());
    // Nothing was put where the link points, nor in the other user's folder.
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    if (cache == "link")
      QVERIFY(QFileInfo(cacheWorkFolder()).isSymLink());
    if (cache == "other user") {
      QCOMPARE(QFileInfo(cacheWorkFolder()).ownerId(), 65534u);
      QCOMPARE(QDir(cacheWorkFolder())
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
               QStringList());
    }
    // New removes the opened tone's waves, and only them.
    m_answers << QMessageBox::Yes;
    QTest::mouseClick(ui->createNewToneButton, Qt::LeftButton);
    QVERIFY(!QFile::exists(opened));
    if (cache != "usable")
      removeEntry(cacheWorkFolder());
  }

  // A drum tone opened from its file plays the page's own copy of its wave;
  // the page closes.  Before the next start the folder of that copy stops
  // being the user's alone: a link to a folder holding a file of the same
  // name, opened to other users, or handed to another user.  The start
  // leaves the wave out and says which folder and why; the folder is left
  // as it is and nothing is read from it.
  void restartRefusesAFolderOfOpenedWavesNoLongerPrivate_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    QTest::newRow("replaced by a link") << "link" << "it is a link, not a folder of its own";
    QTest::newRow("open to others") << "mode 0777" << "other users may write in it";
    QTest::newRow("given to another user") << "other user" << "it belongs to another user";
  }
  void restartRefusesAFolderOfOpenedWavesNoLongerPrivate() {
    QFETCH(QString, change);
    QFETCH(QString, reason);
    if (change == "other user" && ::geteuid() != 0)
      QSKIP("only root can give a folder to another user");
    QString opened;
    {
      auto page = makePage();
      placeDrumTone(*page, "tonefile/mono16_44k.wav", "tonefile/mono16_44k.wav");
      convert(*page, "Kit", false);
      QTest::mouseClick(page->form()->releaseWavePushButton, Qt::LeftButton);
      openFile(*page, dataFile("Kit.qdr"));
      QCOMPARE(boxTexts(page.get()), QStringList());
      QCOMPARE(page->waveLayout()->waveAreas().size(), 2);
      opened = page->waveLayout()->waveAreas().first()->url().toLocalFile();
      QVERIFY(page->saveShutdownState());
    }
    const QString folder = QFileInfo(opened).absolutePath();
    QCOMPARE(notPrivate(folder), QString());
    const QString elsewhere = m_data->filePath("elsewhere");
    const auto cleanup = qScopeGuard([&] {
      removeEntry(folder);
      QDir(elsewhere).removeRecursively();
    });
    if (change == "link") {
      QVERIFY(QDir().mkpath(elsewhere));
      QVERIFY(QDir(folder).removeRecursively());
      QVERIFY(QFile::copy(fixture("tonefile/stereo16_44k.wav"), QDir(elsewhere).filePath(QFileInfo(opened).fileName())));
      QVERIFY(QFile::link(elsewhere, folder));
    } else if (change == "mode 0777") {
      QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    } else {
      QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    }
    const QString before = notPrivate(folder);

    auto page = makePage();
    page->onAppInitializeFinished();
    QCOMPARE(boxTexts(page.get()),
             QStringList{"The folder of opened waves is not yours alone; its waves are left out:\n" +
                         QDir::toNativeSeparators(folder) + ": " + reason});
    shootBoxes(page.get(), QStringLiteral("usertone_opened_waves_refused_") + QString(QTest::currentDataTag()).replace(' ', '_'));
    closeBoxes(page.get());
    QCOMPARE(page->waveLayout()->waveAreas().size(), 0);
    QCOMPARE(notPrivate(folder), before);
  }

  // The first run of restartKeepsTheOpenedTone, in a process of its own.
  void firstRunOfRestart() {
    if (!vqtest::isChildRun() || qEnvironmentVariableIsEmpty(CacheVariable))
      QSKIP("the first run of restartKeepsTheOpenedTone");
    const QString data = qEnvironmentVariable(DataVariable);
    std::unique_ptr<vqtest::UnwritableFolder> locked;
    if (qEnvironmentVariable(CacheVariable) == "unwritable") {
      locked = std::make_unique<vqtest::UnwritableFolder>(cacheFolder());
      QVERIFY(locked->isActive());
    }
    auto page = makePage();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    openFile(*page, data + "/data/TL1.qlt");
    QCOMPARE(boxTexts(page.get()), QStringList());
    QCOMPARE(page->layerWaveList(0).size(), 1);
    ui->tesselVolumeSpinBox->setValue(90);
    QTest::mouseClick(ui->layer3SelectRadioButton, Qt::LeftButton);
    dropUrls(*page->waveLayout(), {QUrl::fromLocalFile(data + "/B.wav")}, QPointF(300, 70));
    QCOMPARE(page->waveLayout()->waveAreas().size(), 1);
    QTest::mouseClick(ui->layer1SelectRadioButton, Qt::LeftButton);
    ui->toneFileNameLineEdit->setText("TL2");
    QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
    QCOMPARE(boxTexts(page.get()), QStringList{"The procedure completed successfully.\nLoad the "
                                               "file into QPN by using USB Flash drive."});
    closeBoxes(page.get());
    QVERIFY(waitArmed());
    QCOMPARE(kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, data + "/data/TL2.qlt").result, 0);
    QTRY_VERIFY_WITH_TIMEOUT(ui->outputEditedToneFileButton->isEnabled(), WaitMs);
    ui->tesselVolumeSpinBox->setValue(70);
    QVERIFY(page->saveShutdownState());
    page.reset();
  }
};

VQ_TEST_MAIN(TestUserToneLive)
#include "tst_usertonelive.moc"

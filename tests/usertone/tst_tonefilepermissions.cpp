// Who may read a user's tone, on the user tone page.  A tone converted
// from private samples is private; Convert over the page's own tone file
// and Save while live keep the file's permission bits less what its
// samples do not allow (a private tone stays private, whatever the umask,
// and a tone written again from a private sample closes).  Open of a tone file
// copies its waves into the page's work folder, which is the user's alone,
// as files no more open than the tone they came from; where the per-user
// cache folder cannot hold it, the work folder is a folder of the user's
// own in the temporary folder, removed when the waves go.  An Open that
// fails for want of permission or room says so with the system's reason
// and leaves no wave behind.

#include "tests/support/testmain.h"

#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "lb/source/etc/settings.h"
#include "lb/source/midi/ps/bitplacement.h"
#include "platform/virtualmidibackend.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "tests/emu/emuloadhandshake.h"
#include "tests/emu/emusystem.h"
#include "tests/emu/emutoneload.h"
#include "tests/emu/emulatedkeyboard.h"
#include "lb/source/file/wavefileheader.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/processumask.h"
#include "tests/support/unreadablefile.h"
#include "tests/usertone/pagekeyboard.h"
#include "tests/usertone/usertonetestutil.h"
#include "tests/wavemap/wavemaptestutil.h"
#include "ui_toneeditorwidgetforpublish.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

using kiv::emu::EmuLoadHandshake;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::EmuSystem;
using kiv::ted::comm::KeyboardCommunicatorTed;
using kiv::ted::gui::PreviewPlayer;
using kiv::ted::gui::ToneEditorWidgetForPublish;
using usertonetest::boxTexts;
using usertonetest::chooseKind;
using usertonetest::closeBoxes;
using usertonetest::makePage;

namespace {

constexpr int WaitMs = 5000;

// A kind of tone as the page makes it: 0 melody, 1 drum, 2 Tessel Layer,
// 3 stereo melody.
struct ToneKind {
  int kind;     // the page's timbre kind
  bool stereo;  // the melody's format
  const char *name;
  const char *suffix;
  const char *sample;
};

ToneKind toneKind(int k) {
  static const ToneKind kinds[] = {
      {0, false, "melody", ".qtn", "tonefile/mono16_44k.wav"},
      {1, false, "drum", ".qdr", "tonefile/mono16_44k.wav"},
      {2, false, "tessel layer", ".qlt", "tonefile/stereo16_44k.wav"},
      {0, true, "stereo melody", ".qtn", "tonefile/stereo16_44k.wav"},
  };
  return kinds[k];
}

const QString success =
    QStringLiteral("The procedure completed successfully.\nLoad the file into QPN by using USB Flash drive.");

} // namespace

class TestToneFilePermissions : public QObject {
  Q_OBJECT

  usertonetest::PageKeyboard m_keyboard;
  std::unique_ptr<EmulatedKeyboard> &m_kbd = m_keyboard.kbd;
  std::unique_ptr<EmuSystem> &m_sys = m_keyboard.sys;
  std::unique_ptr<EmuLoadHandshake> &m_hs = m_keyboard.hs;
  std::unique_ptr<QTemporaryDir> m_data;
  QList<QMessageBox::StandardButton> &m_answers = m_keyboard.answers;

  // The page has told the keyboard to expect the file and listens.
  bool waitArmed() { return m_keyboard.waitArmed(WaitMs); }

  // Converts one sample of the kind into the data folder as "TP": the
  // page's own tone file, whose path is answered; the page is converted.
  // A sample of the user's (samplePath) may take the fixture's place.
  QString convertNewTone(ToneEditorWidgetForPublish &page, const ToneKind &k,
                         const QString &samplePath = QString()) {
    Ui::ToneEditorWidgetForPublish *ui = page.form();
    chooseKind(page, k.kind);
    if (k.kind == 0)
      QTest::mouseClick(k.stereo ? ui->stereoRadioButton : ui->monauralRadioButton, Qt::LeftButton);
    ui->toneFileNameLineEdit->setText(QStringLiteral("TP"));
    const QUrl sample = samplePath.isEmpty() ? wavemaptest::fixtureUrl(k.sample)
                                             : QUrl::fromLocalFile(samplePath);
    wavemaptest::dropUrls(*page.waveLayout(), {sample}, QPointF(200, k.kind == 0 ? 300 : 70));
    QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
    const QStringList shown = boxTexts(&page);
    closeBoxes(&page);
    if (shown != QStringList{success})
      return QStringLiteral("<not converted: %1>").arg(shown.join(QLatin1Char('|')));
    return m_data->filePath(QStringLiteral("data/TP") + QLatin1String(k.suffix));
  }

private slots:
  void initTestCase() {
    vqInitSchemaResources();
    QVERIFY(m_keyboard.install());
  }
  void cleanupTestCase() {
    ToneEditorWidgetForPublish::setOpenChooser({});
    m_keyboard.uninstall();
  }
  void init() {
    m_data = std::make_unique<QTemporaryDir>();
    kiv::lorb::etc::Settings::instance()->dataDirectory = m_data->filePath(QStringLiteral("data"));
    usertonetest::clearEditState();
    m_answers.clear();
  }

  // A drum tone converted from four samples of the user's is no more open
  // to the group and others than the samples are, and its owner writes it
  // also where the samples are read-only: Convert once more over it (after
  // Relocate) and Save while live write it again, and its bits stay.
  void toneIsNoMoreOpenThanItsSamples_data() {
    QTest::addColumn<int>("mode");
    // Private, open to the group alone, read-only for all (every source
    // mode of every road is in tst_madefrom).
    for (const int mode : {0600, 0440, 0444})
      QTest::addRow("samples %s, umask 022", qPrintable(vqtest::octal(mode))) << mode;
  }
  void toneIsNoMoreOpenThanItsSamples() {
    QFETCH(int, mode);
    const int expected = 0600 | (0644 & mode & 0077);
    auto page = makePage();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    chooseKind(*page, 1);
    ui->toneFileNameLineEdit->setText(QStringLiteral("TP"));
    for (int key : {40, 50, 60, 70}) {
      const QString sample = m_data->filePath(QStringLiteral("Sample%1.wav").arg(key));
      QVERIFY(QFile::copy(wavemaptest::fixture(QStringLiteral("tonefile/mono16_44k.wav")), sample));
      QVERIFY(vqtest::setPermissionBits(sample, mode));
      wavemaptest::dropUrls(*page->waveLayout(), {QUrl::fromLocalFile(sample)}, QPointF(4 * key + 2, 70));
    }
    QCOMPARE(page->waveLayout()->waveAreas().size(), 4);
    const QString file = m_data->filePath(QStringLiteral("data/TP.qdr"));
    const vqtest::ProcessUmask masked{mode_t(022)};

    QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
    QCOMPARE(boxTexts(page.get()), QStringList{success});
    closeBoxes(page.get());
    QCOMPARE(vqtest::octal(vqtest::permissionBits(file)), vqtest::octal(expected));

    // Convert once more, over the file the first one made.
    QVERIFY(waitArmed());
    QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
    QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
    QCOMPARE(boxTexts(page.get()), QStringList{success});
    closeBoxes(page.get());
    QCOMPARE(vqtest::octal(vqtest::permissionBits(file)), vqtest::octal(expected));

    // The keyboard loads it; Save writes it again.
    QVERIFY(waitArmed());
    QCOMPARE(kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, file).result, 0);
    QTRY_VERIFY_WITH_TIMEOUT(ui->outputEditedToneFileButton->isEnabled(), WaitMs);
    QTest::mouseClick(ui->outputEditedToneFileButton, Qt::LeftButton);
    QCOMPARE(boxTexts(page.get()), QStringList{QStringLiteral("The procedure completed successfully.")});
    closeBoxes(page.get());
    QCOMPARE(vqtest::octal(vqtest::permissionBits(file)), vqtest::octal(expected));
    QCOMPARE(QDir(m_data->filePath(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("TP.qdr")});
    QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
  }

  // Convert over the page's own file (after Relocate), Save while live and
  // a new page's Convert under the same name (the replace question answered
  // Yes) write the tone file again: it keeps its own bits less what its
  // sample does not allow the group and others, and its owner reads and
  // writes it.  A tone the user opened up stays as open as its sample
  // allows; one written again from a private sample closes.
  void toneWrittenAgainIsNoMoreOpenThanItsSample_data() {
    QTest::addColumn<int>("road"); // 0 convert over its own file, 1 save while live, 2 a new page replacing it
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");   // the file's bits before it is written again
    QTest::addColumn<int>("sample"); // the sample's bits
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("expected");
    const char *const roads[] = {"convert over its own file", "save while live", "new page, replace"};
    struct Row {
      int mode, sample, mask, expected;
    };
    const Row rows[] = {{0644, 0600, 022, 0600}, {0664, 0644, 022, 0644}, {0600, 0644, 022, 0600},
                        {0640, 0644, 077, 0640}, {0755, 0640, 077, 0740}};
    // Every kind writes through the one tone writer (whose own test takes
    // every kind through every case): the private sample on every kind, the
    // other cases each on one kind.
    for (int road = 0; road < 3; ++road)
      for (int i = 0; i < 8; ++i) {
        const Row &r = rows[i < 4 ? 0 : i - 3];
        const int k = i % 4;
        QTest::addRow("%s, %s, %s, sample %s, umask %s", roads[road], toneKind(k).name,
                      qPrintable(vqtest::octal(r.mode)), qPrintable(vqtest::octal(r.sample)),
                      qPrintable(vqtest::octal(r.mask)))
            << road << k << r.mode << r.sample << r.mask << r.expected;
      }
  }
  void toneWrittenAgainIsNoMoreOpenThanItsSample() {
    QFETCH(int, road);
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(int, sample);
    QFETCH(int, mask);
    QFETCH(int, expected);
    auto page = makePage();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    const ToneKind k = toneKind(kind);
    const QString own = m_data->filePath(QStringLiteral("Own.wav"));
    QVERIFY(QFile::copy(wavemaptest::fixture(QLatin1String(k.sample)), own));
    QVERIFY(vqtest::setPermissionBits(own, sample));
    // A new page makes its tone from the sample under the name of a tone
    // made before from another sample (the fixture).
    const QString file = convertNewTone(*page, k, road == 2 ? QString() : own);
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QVERIFY(waitArmed());
    if (road == 1) {
      QCOMPARE(kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, file).result, 0);
      QTRY_VERIFY_WITH_TIMEOUT(ui->outputEditedToneFileButton->isEnabled(), WaitMs);
    } else {
      QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
      QVERIFY(!page->isConverted());
    }
    QVERIFY(vqtest::setPermissionBits(file, mode));
    QStringList shown;
    {
      const vqtest::ProcessUmask masked{mode_t(mask)};
      if (road == 2) {
        m_answers << QMessageBox::Yes; // discard the changes
        QTest::mouseClick(ui->createNewToneButton, Qt::LeftButton);
        m_answers << QMessageBox::Yes; // replace the tone
        shown << convertNewTone(*page, k, own);
      } else {
        QTest::mouseClick(road == 1 ? ui->outputEditedToneFileButton : ui->outputEditTargetToneFileButton,
                          Qt::LeftButton);
        shown = boxTexts(page.get());
      }
    }
    QCOMPARE(shown, QStringList{road == 1 ? QStringLiteral("The procedure completed successfully.")
                                          : road == 2 ? file : success});
    QVERIFY(m_answers.isEmpty());
    closeBoxes(page.get());
    QCOMPARE(vqtest::octal(vqtest::permissionBits(file)), vqtest::octal(expected));
    QCOMPARE(QDir(m_data->filePath(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(file).fileName()});
    if (road != 2)
      QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
  }

  // A drum tone made from an open sample, after Relocate given a private
  // sample on another key, closes when Convert writes it again, and stays
  // closed when Save writes it while the keyboard plays it.
  void privateSampleAddedClosesTheTone() {
    auto page = makePage();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    chooseKind(*page, 1);
    ui->toneFileNameLineEdit->setText(QStringLiteral("PR"));
    const auto sampleOn = [&](const QString &name, int bits, int key) {
      const QString path = m_data->filePath(name);
      QVERIFY(QFile::copy(wavemaptest::fixture(QStringLiteral("tonefile/mono16_44k.wav")), path));
      QVERIFY(vqtest::setPermissionBits(path, bits));
      wavemaptest::dropUrls(*page->waveLayout(), {QUrl::fromLocalFile(path)}, QPointF(4 * key + 2, 70));
    };
    const vqtest::ProcessUmask masked{mode_t(022)};
    sampleOn(QStringLiteral("A.wav"), 0644, 36);
    const QString file = m_data->filePath(QStringLiteral("data/PR.qdr"));
    QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
    QCOMPARE(boxTexts(page.get()), QStringList{success});
    closeBoxes(page.get());
    QCOMPARE(vqtest::octal(vqtest::permissionBits(file)), vqtest::octal(0644));

    QVERIFY(waitArmed());
    QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
    sampleOn(QStringLiteral("P.wav"), 0600, 38);
    QCOMPARE(page->waveLayout()->waveAreas().size(), 2);
    QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
    QCOMPARE(boxTexts(page.get()), QStringList{success});
    closeBoxes(page.get());
    QCOMPARE(vqtest::octal(vqtest::permissionBits(file)), vqtest::octal(0600));

    QVERIFY(waitArmed());
    const auto loaded = kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, file);
    QCOMPARE(loaded.result, 0);
    QCOMPARE(loaded.waves.size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(ui->outputEditedToneFileButton->isEnabled(), WaitMs);
    QVERIFY(vqtest::setPermissionBits(file, 0644)); // as an earlier version left it
    QTest::mouseClick(ui->outputEditedToneFileButton, Qt::LeftButton);
    QCOMPARE(boxTexts(page.get()), QStringList{QStringLiteral("The procedure completed successfully.")});
    closeBoxes(page.get());
    QCOMPARE(vqtest::octal(vqtest::permissionBits(file)), vqtest::octal(0600));
    QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
  }

  // Open of a tone file of each kind puts the page's copies of its waves in
  // the work folder: the folder is the user's alone (one an earlier
  // version left open to others is closed), and each copy is no more open
  // than the tone file.
  void openedWavesAreNoMoreOpenThanTheTone_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("mask");
    const QList<QPair<int, int>> modes = {{0600, 022}, {0640, 022}, {0644, 077}, {0755, 022}};
    for (int k = 0; k < 4; ++k)
      for (const auto &m : modes)
        QTest::addRow("%s, %s, umask %s", toneKind(k).name, qPrintable(vqtest::octal(m.first)),
                      qPrintable(vqtest::octal(m.second)))
            << k << m.first << m.second;
  }
  void openedWavesAreNoMoreOpenThanTheTone() {
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(int, mask);
    auto page = makePage();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    const QString file = convertNewTone(*page, toneKind(kind));
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QVERIFY(waitArmed());
    QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
    m_answers << QMessageBox::Yes; // discard the changes
    QTest::mouseClick(ui->createNewToneButton, Qt::LeftButton);
    chooseKind(*page, 0);
    QVERIFY(vqtest::setPermissionBits(file, mode));

    const QString work =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral(".temp_wav"));
    // The folder as an earlier version left it: open to everyone.
    QVERIFY(QDir().mkpath(work));
    QVERIFY(vqtest::setPermissionBits(work, 0755));
    {
      const vqtest::ProcessUmask masked{mode_t(mask)};
      ToneEditorWidgetForPublish::setOpenChooser([&](QWidget *, const QString &) { return file; });
      QTest::mouseClick(ui->loadToneFileButton, Qt::LeftButton);
      ToneEditorWidgetForPublish::setOpenChooser({});
    }
    QVERIFY(boxTexts(page.get()).isEmpty());
    QCOMPARE(page->waveLayout()->mode(), toneKind(kind).kind);
    QCOMPARE(vqtest::octal(vqtest::permissionBits(work)), vqtest::octal(0700));
    const QStringList waves = QDir(work).entryList(QDir::Files | QDir::Hidden);
    QVERIFY(!waves.isEmpty());
    for (const QString &wave : waves)
      QCOMPARE(wave + QLatin1Char(' ') + vqtest::octal(vqtest::permissionBits(QDir(work).filePath(wave))),
               wave + QLatin1Char(' ') + vqtest::octal(0666 & ~mask & mode));
    // The page plays its own copies.
    for (auto *area : page->waveLayout()->waveAreas())
      QVERIFY(area->url().toLocalFile().startsWith(work + QLatin1Char('/')));
  }

  // Where neither the per-user cache folder nor the user's data folder can
  // hold the work folder, Open puts the waves in a folder of the user's own
  // in the temporary folder, named after the user, never loose in the
  // shared folder itself; the next Open empties it, New removes it.
  void workFolderInTheTemporaryFolderIsTheUsersOwn() {
    auto page = makePage();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    const QString file = convertNewTone(*page, toneKind(0));
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QVERIFY(waitArmed());
    QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);

    // A file where the cache's and the data folder's work folders would go.
    QStringList works;
    for (const auto location : {QStandardPaths::CacheLocation, QStandardPaths::AppLocalDataLocation})
      works << QDir(QStandardPaths::writableLocation(location)).filePath(QStringLiteral(".temp_wav"));
    for (const QString &work : works) {
      QDir(work).removeRecursively();
      QVERIFY(QDir().mkpath(QFileInfo(work).absolutePath()));
      QVERIFY(QFile(work).open(QIODevice::WriteOnly));
    }
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    const QByteArray formerTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    QCOMPARE(QDir::tempPath(), shared.path());
    const auto restore = qScopeGuard([&] {
      qputenv("TMPDIR", formerTemp);
      for (const QString &work : works)
        QFile::remove(work);
    });
    const auto entries = [&] {
      return QDir(shared.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    for (int round = 0; round < 2; ++round) {
      m_answers << QMessageBox::Yes; // discard the changes
      QTest::mouseClick(ui->createNewToneButton, Qt::LeftButton);
      chooseKind(*page, 0);
      ToneEditorWidgetForPublish::setOpenChooser([&](QWidget *, const QString &) { return file; });
      QTest::mouseClick(ui->loadToneFileButton, Qt::LeftButton);
      ToneEditorWidgetForPublish::setOpenChooser({});
      QCOMPARE(boxTexts(page.get()), QStringList());
      // One folder, the user's alone, holding the waves the page plays.
      const QStringList inShared = entries();
      QCOMPARE(inShared.size(), 1);
      const QString folder = QDir(shared.path()).filePath(inShared.first());
      QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
      QCOMPARE(inShared.first(), QStringLiteral(".temp_wav-%1").arg(::geteuid()));
      QCOMPARE(vqtest::octal(vqtest::permissionBits(folder)), vqtest::octal(0700));
      QStringList played;
      QVERIFY(!page->waveLayout()->waveAreas().isEmpty());
      for (auto *area : page->waveLayout()->waveAreas()) {
        const QString wave = area->url().toLocalFile();
        QCOMPARE(QFileInfo(wave).absolutePath(), folder);
        QVERIFY(QFileInfo(wave).isFile());
        played << QFileInfo(wave).fileName();
      }
      // Nothing of the Open before is left beside them.
      played.removeDuplicates();
      played.sort();
      QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), played);
    }
    // New: the waves are no longer needed, and their folder goes.
    m_answers << QMessageBox::Yes;
    QTest::mouseClick(ui->createNewToneButton, Qt::LeftButton);
    QCOMPARE(entries(), QStringList());
  }

  // An Open that fails for want of permission (the tone file cannot be
  // read) or room (the work folder's disk is full) is told with the file
  // and the system's reason, not as a fault of the file's format; no wave
  // of it stays in the work folder, and the page is back as it was.
  void openFailureToldWithTheSystemsReason_data() {
    QTest::addColumn<QString>("situation");
    QTest::newRow("tone file not readable") << "unreadable";
    QTest::newRow("work folder's disk full") << "full";
  }
  void openFailureToldWithTheSystemsReason() {
    QFETCH(QString, situation);
    auto page = makePage();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    // A sample far larger than the edit state, which Open saves first.
    const QString sample = m_data->filePath(QStringLiteral("Big.wav"));
    {
      QFile f(sample);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QByteArray pcm(400000, '\0');
      for (int i = 0; i < pcm.size(); ++i)
        pcm[i] = char((i * 7) & 0x7F);
      QVERIFY(f.write(kiv::lorb::file::wavFileHeaderBytes(quint32(pcm.size()), 44100, 16, 1) + pcm) > 0);
    }
    const QString file = convertNewTone(*page, toneKind(0), sample);
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QVERIFY(waitArmed());
    QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
    m_answers << QMessageBox::Yes;
    QTest::mouseClick(ui->createNewToneButton, Qt::LeftButton);
    chooseKind(*page, 2);
    ui->toneFileNameLineEdit->setText(QStringLiteral("Kept"));
    const QString work =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral(".temp_wav"));
    QFile::remove(work);
    QDir(work).removeRecursively();

    QStringList shown;
    {
      std::unique_ptr<vqtest::UnreadableFile> unreadable;
      std::unique_ptr<vqtest::FileSizeLimit> full;
      if (situation == "unreadable") {
        unreadable = std::make_unique<vqtest::UnreadableFile>(file);
        QVERIFY(unreadable->isActive());
      } else {
        full = std::make_unique<vqtest::FileSizeLimit>(100000);
        QVERIFY(full->isActive());
      }
      ToneEditorWidgetForPublish::setOpenChooser([&](QWidget *, const QString &) { return file; });
      QTest::mouseClick(ui->loadToneFileButton, Qt::LeftButton);
      ToneEditorWidgetForPublish::setOpenChooser({});
      shown = boxTexts(page.get());
    }
    QCOMPARE(shown.size(), 1);
    if (situation == "unreadable") {
      QCOMPARE(shown.first(), "File Read Error\n" + QDir::toNativeSeparators(file) +
                                  " could not be read: " + QString::fromLocal8Bit(std::strerror(EACCES)));
    } else {
      const QString head = "File Write Error\nTP.qtn\n" + QDir::toNativeSeparators(work) + "/";
      const QString tail = " could not be written: " + QString::fromLocal8Bit(std::strerror(EFBIG));
      QVERIFY2(shown.first().startsWith(head) && shown.first().endsWith(tail), qPrintable(shown.first()));
    }
    closeBoxes(page.get());
    // Nothing the failed Open wrote is left.
    QCOMPARE(QDir(work).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(page->waveLayout()->mode(), 2);
    QCOMPARE(ui->toneFileNameLineEdit->text(), QStringLiteral("Kept"));
  }
};

VQ_TEST_MAIN(TestToneFilePermissions)
#include "tst_tonefilepermissions.moc"

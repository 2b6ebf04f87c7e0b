// The card audio page as a user meets it: choosing the card among the
// drives (and the stored choice at start-up), the capacity bar, the reload
// button, WAV fixtures dragged onto the card with progress and cancel, card
// entries dragged into the data folder, deleting through the trash label,
// and a picture of the page with files on both sides (when VQ_SHOTS names a
// folder).

#include <QDrag>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "lb/source/comm/filecopycommand.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/basetreeview.h"
#include "lb/source/gui/droptargets.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/pathcontrols.h"
#include "lb/source/gui/transfer/cardaudiotreeview.h"
#include "lb/source/gui/transfer/cardaudiowidget.h"
#include "lb/source/gui/transfer/wavefiletreeview.h"
#include "tests/audio/wavtestutil.h"
#include "tests/emu/emufixture.h"
#include "tests/support/testmain.h"
#include "tests/transfercard/cardtestutil.h"

using namespace cardtest;
using kiv::lorb::comm::FileCopyCommandResult;
using kiv::lorb::etc::Settings;
using kiv::lorb::gui::BaseTreeView;
using kiv::lorb::gui::CardAudioPlayOnlyTreeView;
using kiv::lorb::gui::CardAudioTreeView;
using kiv::lorb::gui::CardAudioWidget;
using kiv::lorb::gui::SdDirSelectToolButton;
using kiv::lorb::gui::TrashLabel;
using kiv::lorb::gui::WaveFileTreeView;

namespace {

constexpr quint64 MiB = 1024 * 1024;

class ProgressPanel : public QObject {
  Q_OBJECT
signals:
  void cancelRequested();
  void suspendChangeRequested(bool on);
};

QStringList names(const QDir &dir) { return dir.entryList(QDir::Files, QDir::Name); }

QStringList titles(const QTreeView *view) {
  QStringList out;
  for (int r = 0; r < view->model()->rowCount(); ++r)
    out << view->model()->index(r, 1).data().toString().trimmed();
  return out;
}


// A 16-bit stereo sine at 44,100 Hz of the given length.
QByteArray stereoSine(int frames) {
  QVector<qint64> samples;
  samples.reserve(frames * 2);
  for (int i = 0; i < frames; ++i)
    samples << qint64(9000 * std::sin(i * 0.05)) << qint64(-7000 * std::sin(i * 0.03));
  return wavtest::wavFile(44100, 2, 16, wavtest::encode(samples, 16));
}

} // namespace

class TestCardAudioPage : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<Card> m_card;
  std::unique_ptr<DiskSpace> m_space;
  QFileInfoList m_drives;
  kiv::emu::EmuFixture m_emu;
  ProgressPanel m_panel;

  QDir dataDir() const { return QDir(m_dir->filePath(QStringLiteral("data"))); }

  std::unique_ptr<CardAudioWidget> makePage() {
    auto page = std::make_unique<CardAudioWidget>();
    page->setCommunicator(m_emu.comm.get());
    for (BaseTreeView *view : {static_cast<BaseTreeView *>(page->waveFileView()),
                               static_cast<BaseTreeView *>(page->cardView())}) {
      view->setCancelSource(&m_panel, SIGNAL(cancelRequested()));
      view->setSuspendSource(&m_panel, SIGNAL(suspendChangeRequested(bool)));
    }
    page->resize(961, 498);
    page->show();
    QCoreApplication::processEvents(); // the queued capacity figures
    return page;
  }

  // Runs every drag started by a list as a drop on target.
  void dragOnto(QWidget *target) {
    BaseTreeView::setDragRunner([target](QDrag *drag, Qt::DropAction) {
      return dropOn(target, drag->mimeData()) ? Qt::CopyAction : Qt::IgnoreAction;
    });
  }

  void putFixture(const QString &fixture, const QString &name) {
    QVERIFY(dataDir().mkpath(QStringLiteral(".")));
    QVERIFY(QFile::copy(wavtest::fixture(fixture), dataDir().absoluteFilePath(name)));
  }

  int row(const QTreeView *view, const QString &text) {
    for (int r = 0; r < view->model()->rowCount(); ++r)
      if (view->model()->index(r, 0).data().toString() == text)
        return r;
    return -1;
  }

private slots:
  void initTestCase() {
    kiv::lorb::gui::MessageDialog::createInstance();
    m_emu.install(kiv::emu::EmuFixture::answeredOptions());
    QVERIFY(m_emu.createCommunicator());
    SdDirSelectToolButton::setDriveListProvider([this] { return m_drives; });
  }
  void cleanupTestCase() {
    SdDirSelectToolButton::setDriveListProvider(nullptr);
    m_emu.uninstall();
  }
  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_card = std::make_unique<Card>();
    m_space = std::make_unique<DiskSpace>(10 * MiB, 100 * MiB);
    QVERIFY(m_card->write({entry(QStringLiteral("SONG0001"), 2, qint32(5 * MiB),
                                 QStringLiteral("Morning")),
                           entry(QStringLiteral("REC00001"), 0, 4000, QStringLiteral("Take"))}));
    m_drives = {QFileInfo(m_card->rootDir().absolutePath())};
    Settings *s = Settings::instance();
    s->dataDirectory = dataDir().absolutePath();
    s->sdCardDirectory = m_card->rootDir().absolutePath();
    s->save();
  }
  void cleanup() {
    BaseTreeView::setDragRunner(nullptr);
    m_space.reset();
  }

  // With nothing stored that matches a drive, start-up lists the current
  // folder, which is no card: the list is disabled, the bar hidden, and
  // the start-up choice is not stored.
  void startupWithoutStoredCard() {
    Settings::instance()->sdCardDirectory.clear();
    auto page = makePage();
    CardAudioPlayOnlyTreeView *card = page->cardView();
    QVERIFY(!card->isEnabled());
    QVERIFY(page->findChild<QProgressBar *>(QStringLiteral("sdProgressBar"))->isHidden());
    QCOMPARE(page->findChild<QToolButton *>(QStringLiteral("sdDirSelectButton"))->text(),
             QStringLiteral("Select  "));
    QCOMPARE(Settings::instance()->sdCardDirectory, QString());
    QCOMPARE(card->cardRoot().absolutePath(), QDir::current().absolutePath());
  }

  // The stored card is chosen at start-up: both lists are read, the bar
  // shows the capacity, and a drive chosen from the menu is stored.
  void startupWithStoredCard() {
    putFixture(QStringLiteral("sine_44100_stereo_16.wav"), QStringLiteral("Guitar.wav"));
    auto page = makePage();
    QCOMPARE(titles(page->cardView()), QStringList{QStringLiteral("Morning")});
    QCOMPARE(listedNames(page->waveFileView()), QStringList{QStringLiteral("Guitar.wav")});
    auto *bar = page->findChild<QProgressBar *>(QStringLiteral("sdProgressBar"));
    QVERIFY(!bar->isHidden());
    QCOMPARE(bar->text(), QStringLiteral("5MB / 15MB"));
    auto *button = page->findChild<SdDirSelectToolButton *>(QStringLiteral("sdDirSelectButton"));
    QVERIFY2(button->text().endsWith(QLatin1Char('(') + m_card->rootDir().absolutePath() +
                                     QStringLiteral(")  ")),
             qPrintable(button->text()));

    Card other;
    QVERIFY(other.write({entry(QStringLiteral("X"), 1, 10, QStringLiteral("Other"))}));
    m_drives << QFileInfo(other.rootDir().absolutePath());
    button->setSdDirToMenu();
    button->driveMenu()->actions().at(1)->trigger();
    QCOMPARE(titles(page->cardView()), QStringList{QStringLiteral("Other")});
    QCOMPARE(Settings::instance()->sdCardDirectory, other.rootDir().absolutePath());
  }

  // Reloading while the chosen drive is gone lists the current folder and
  // stores it; a failed card hides the bar, the next good one shows it.
  void reloadWithDriveGone() {
    auto page = makePage();
    auto *bar = page->findChild<QProgressBar *>(QStringLiteral("sdProgressBar"));
    m_drives.clear();
    page->findChild<SdDirSelectToolButton *>()->setSdDirToMenu();
    page->reload();
    QCoreApplication::processEvents();
    QVERIFY(!page->cardView()->isEnabled());
    QVERIFY(bar->isHidden());
    QCOMPARE(Settings::instance()->sdCardDirectory, QDir::current().absolutePath());

    m_drives = {QFileInfo(m_card->rootDir().absolutePath())};
    page->findChild<SdDirSelectToolButton *>()->setSdDirToMenu();
    page->findChild<SdDirSelectToolButton *>()->selectSpecifiedPathItem(
        m_card->rootDir().absolutePath());
    QCoreApplication::processEvents();
    QVERIFY(page->cardView()->isEnabled());
    QVERIFY(!bar->isHidden());
    QCOMPARE(bar->text(), QStringLiteral("5MB / 15MB"));
  }

  // WAV files dragged from the data folder onto the card are converted and
  // recorded on the card; progress reaches the list, both lists and the bar
  // are read again afterwards.
  void importByDragAndDrop() {
    putFixture(QStringLiteral("sine_44100_stereo_16.wav"), QStringLiteral("Bass.wav"));
    putFixture(QStringLiteral("sine_22050_mono_8.wav"), QStringLiteral("Drums.wav"));
    auto page = makePage();
    WaveFileTreeView *waves = page->waveFileView();
    CardAudioPlayOnlyTreeView *card = page->cardView();
    QSignalSpy started(card, &CardAudioTreeView::commandStarted);
    QSignalSpy progress(card, &CardAudioTreeView::commandProgress);
    QSignalSpy finished(card, &CardAudioTreeView::commandFinished);
    QSignalSpy registered(card, &CardAudioTreeView::newCommandRegistered);
    m_space->set(8 * MiB, 100 * MiB);

    dragOnto(card->viewport());
    selectRows(waves, {0, 1});
    pullRow(waves, 0);
    QCOMPARE(registered.count(), 2);
    QTRY_COMPARE(finished.count(), 2);
    QStringList startTitles;
    for (const QList<QVariant> &s : started)
      startTitles << s.first().toString();
    startTitles.sort();
    QCOMPARE(startTitles,
             (QStringList{"Importing \"Bass.wav\"", "Importing \"Drums.wav\""}));
    for (const QList<QVariant> &f : finished)
      QCOMPARE(f.first().value<FileCopyCommandResult>().errorCode, 0);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toInt(), 100);
    QCOMPARE(progress.last().at(1).toInt(), 100);

    // The card's control file holds both new entries, and the list shows them.
    QCOMPARE(m_card->read().entries().size(), 4);
    QCOMPARE(card->model()->rowCount(), 3);
    QCoreApplication::processEvents();
    QCOMPARE(page->findChild<QProgressBar *>()->maximum(), 13);
    // The data folder's files stay where they were.
    QCOMPARE(names(dataDir()), (QStringList{"Bass.wav", "Drums.wav"}));
  }

  // A WAV file whose frames the conversions cannot take (its block size
  // disagrees with its channels and sample size, or it has no data) is
  // refused as any unreadable file is: "File Format Error" naming the
  // file, and the card stays as it was.
  void importOfUnconvertibleFileIsRefused_data() {
    QTest::addColumn<QString>("kind");
    for (const QString &kind : wavtest::unconvertibleWavKinds())
      QTest::newRow(qPrintable(kind)) << kind;
  }
  void importOfUnconvertibleFileIsRefused() {
    QFETCH(QString, kind);
    QVERIFY(dataDir().mkpath(QStringLiteral(".")));
    QVERIFY(wavtest::writeFile(dataDir().absoluteFilePath(QStringLiteral("Odd.wav")),
                               wavtest::unconvertibleWav(kind)));
    auto boxes = std::make_shared<kiv::lorb::gui::RecordingMessagePresenter>();
    kiv::lorb::gui::MessageDialog::setPresenter(boxes);
    kiv::lorb::gui::MessageDialog::setEnabled(true);
    const QStringList cardFiles = names(m_card->audio());
    const QByteArray control = wavtest::readFile(m_card->controlPath());
    auto page = makePage();
    CardAudioPlayOnlyTreeView *card = page->cardView();
    QSignalSpy finished(card, &CardAudioTreeView::commandFinished);
    dragOnto(card->viewport());
    selectRows(page->waveFileView(), {0});
    pullRow(page->waveFileView(), 0);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<FileCopyCommandResult>().errorCode, 3);
    QTRY_COMPARE(boxes->shown.size(), 1);
    QCOMPARE(boxes->shown.first().text, QStringLiteral("File Format Error\nOdd.wav"));
    QCOMPARE(names(m_card->audio()), cardFiles);
    QCOMPARE(wavtest::readFile(m_card->controlPath()), control);
    kiv::lorb::gui::MessageDialog::setPresenter(nullptr);
  }

  // A cancel from the progress panel ends the import and leaves the card
  // as it was.
  void cancelImport() {
    QVERIFY(dataDir().mkpath(QStringLiteral(".")));
    QVERIFY(wavtest::writeFile(dataDir().absoluteFilePath(QStringLiteral("Long.wav")),
                               stereoSine(44100 * 60)));
    auto page = makePage();
    CardAudioPlayOnlyTreeView *card = page->cardView();
    QSignalSpy finished(card, &CardAudioTreeView::commandFinished);
    const QStringList before = names(m_card->audio());
    const QByteArray control = wavtest::readFile(m_card->controlPath());

    dragOnto(card->viewport());
    selectRows(page->waveFileView(), {0});
    pullRow(page->waveFileView(), 0);
    emit m_panel.cancelRequested();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<FileCopyCommandResult>().errorCode, 5);
    QCOMPARE(names(m_card->audio()), before);
    QCOMPARE(wavtest::readFile(m_card->controlPath()), control);
  }

  // Card entries dragged onto the data folder's list: audio is copied, a
  // recording is exported; nothing already there is replaced.
  void exportByDragAndDrop() {
    // Real card audio in the card's files.
    QVERIFY(m_card->write({entry(QStringLiteral("SONG0001"), 2, 8000, QStringLiteral("Morning")),
                           entry(QStringLiteral("REC00001"), 0, 8000, QStringLiteral("Take"))},
                          false));
    QVERIFY(QFile::remove(m_card->audio().absoluteFilePath(QStringLiteral("SONG0001.WAV"))));
    QVERIFY(QFile::copy(wavtest::fixture("sine_44100_stereo_16.wav"),
                        m_card->audio().absoluteFilePath(QStringLiteral("SONG0001.WAV"))));
    QVERIFY(dataDir().mkpath(QStringLiteral(".")));
    QVERIFY(wavtest::writeFile(dataDir().absoluteFilePath(QStringLiteral("SONG0001.wav")),
                               "already here"));
    auto page = makePage();
    WaveFileTreeView *waves = page->waveFileView();
    QSignalSpy finished(waves, &WaveFileTreeView::commandFinished);
    dragOnto(waves->viewport());
    selectRows(page->cardView(), {0});
    pullRow(page->cardView(), 0);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().value<FileCopyCommandResult>().errorCode, 0);
    QCOMPARE(names(dataDir()), (QStringList{"SONG0001(2).wav", "SONG0001.wav"}));
    QCOMPARE(wavtest::readFile(dataDir().absoluteFilePath(QStringLiteral("SONG0001.wav"))),
             QByteArray("already here"));
    QTRY_VERIFY(row(waves, QStringLiteral("SONG0001(2).wav")) >= 0);
  }

  // Card entries dropped on the trash label are deleted from the card;
  // WAV files dropped there go to the recycle bin.
  void deleteThroughTrash() {
    putFixture(QStringLiteral("sine_44100_stereo_16.wav"), QStringLiteral("Old.wav"));
    auto page = makePage();
    auto *trash = page->findChild<TrashLabel *>(QStringLiteral("trashLabel_3"));
    dragOnto(trash);
    selectRows(page->cardView(), {0});
    pullRow(page->cardView(), 0);
    QVERIFY(!QFile::exists(m_card->audio().absoluteFilePath(QStringLiteral("SONG0001.WAV"))));
    QCOMPARE(m_card->read().entries().size(), 1); // the recording stays
    QCOMPARE(titles(page->cardView()), QStringList{QStringLiteral("No Data")});

    selectRows(page->waveFileView(), {0});
    pullRow(page->waveFileView(), 0);
    QCOMPARE(names(dataDir()), QStringList());
    QCOMPARE(listedNames(page->waveFileView()), QStringList{QStringLiteral("No File")});
  }

  void render() {
    const QString dir = qEnvironmentVariable("VQ_SHOTS");
    if (dir.isEmpty())
      QSKIP("VQ_SHOTS not set");
    QVERIFY(m_card->write({entry(QStringLiteral("SONG0001"), 2, qint32(5 * MiB),
                                 QStringLiteral("Morning Walk")),
                           entry(QStringLiteral("SONG0002"), 1, qint32(312000),
                                 QStringLiteral("Bass Line")),
                           entry(QStringLiteral("REC00001"), 0, 4000, QStringLiteral("Take")),
                           entry(QStringLiteral("SONG0003"), 2, qint32(42 * MiB),
                                 QStringLiteral("Rehearsal 42"))}));
    putFixture(QStringLiteral("sine_44100_stereo_16.wav"), QStringLiteral("Guitar riff.wav"));
    putFixture(QStringLiteral("sine_22050_mono_8.wav"), QStringLiteral("01 Drum loop.wav"));
    putFixture(QStringLiteral("sine_42819_stereo_24.wav"),
               QStringLiteral("A rather long name for a sample file.wav"));
    auto page = makePage();
    QDir().mkpath(dir);
    QVERIFY(page->grab().save(dir + QStringLiteral("/cardaudiopage.png")));
    Settings::instance()->sdCardDirectory.clear();
    auto empty = makePage();
    QVERIFY(empty->grab().save(dir + QStringLiteral("/cardaudiopage_nocard.png")));
  }
};

VQ_TEST_MAIN(TestCardAudioPage)
#include "tst_cardaudiopage.moc"

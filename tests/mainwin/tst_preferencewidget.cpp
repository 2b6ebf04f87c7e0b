/*
 * Drives a PreferenceWidget page through its form's controls against an emulated keyboard, then
 * compares the settings, the labels, the emitted search requests, the recorded messages and the
 * system writes that reached the emulator. The emulator, communicator and message presenter are
 * set up once and shared by the whole run. The settings object is shared too, so before each test
 * init() stores known values and only then builds a new page from them. Results that arrive
 * through the event loop are polled, and the absence of a result is checked after a fixed wait.
 */
#include "tests/support/testmain.h"

#include "app/shell/preferencewidget.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/filechooser.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "tests/emu/emufixture.h"
#include "tests/support/filesizelimit.h"

#include "ui_preferencewidget.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

using namespace kiv::lorb;
using gui::PreferenceWidget;
namespace SP = kiv::lorb::sysex::PS::SystemParameter;

class TestPreferenceWidget : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture emu;
  // Shared with MessageDialog: the tests queue replies in answers and read the messages back from
  // shown.
  std::shared_ptr<gui::RecordingMessagePresenter> presenter;
  // Holds a raw pointer to the communicator owned by emu, so cleanup() destroys the page before
  // cleanupTestCase() uninstalls the emulator.
  std::unique_ptr<PreferenceWidget> page;
  QTemporaryDir folders;

  etc::Settings *settings() { return etc::Settings::instance(); }
  Ui::PreferenceWidget *ui() { return page->form(); }
  // Handed to the page in init(). Tests that expect no further search wait three times this, 120
  // ms, so a pending request would have fired by then.
  static const int searchDelay = 40;

private slots:
  void initTestCase() {
    kiv::emu::EmuFixture::Options options;
    // Kept short because some tests leave reads unanswered, and each of those has to run into the
    // timeout.
    options.replyTimeoutMs = 150;
    options.searchReplyTimeoutMs = 150;
    emu.install(options);
    // A second input and output beside the keyboard's pair.
    emu.backend->addInput(QStringLiteral("Other In"));
    emu.backend->addOutput(QStringLiteral("Other Out"));
    QVERIFY(emu.createCommunicator());
    presenter = std::make_shared<gui::RecordingMessagePresenter>();
    gui::MessageDialog::createInstance();
    gui::MessageDialog::setPresenter(presenter);
    gui::MessageDialog::setEnabled(true);
    PreferenceWidget::CalibrationTiming timing;
    // The timing is static and so holds for every page built later. Only the pauses are changed;
    // the candidate list stays as it was, which builtAsTheFormSays() relies on.
    timing.firstPause = 0;
    timing.pauseStep = 0;
    PreferenceWidget::setCalibrationTiming(timing);
  }

  void init() {
    // One settings object lives through all tests, so each value a test changes is put back here,
    // also after a test that stopped halfway.
    etc::Settings *s = settings();
    s->autoSearch = false;
    s->midiIn = kiv::emu::EmuFixture::portName();
    s->midiOut = kiv::emu::EmuFixture::portName();
    s->outWaitTime = 0;
    s->dataDirectory = folders.filePath(QStringLiteral("data"));
    s->save();
    presenter->shown.clear();
    presenter->answers.clear();
    // An empty filter removes the one failedCalibrationRestoresTheStoredInterval() leaves behind,
    // which would make later calibrations fail.
    emu.sys->setReadFilter({});
    page = std::make_unique<PreferenceWidget>();
    page->setCommunicator(emu.comm.get());
    page->setSearchDelay(searchDelay);
    page->reload();
  }
  void cleanup() { page.reset(); }
  void cleanupTestCase() { emu.uninstall(); }

  void builtAsTheFormSays() {
    QCOMPARE(PreferenceWidget::calibrationTiming().candidates, (QList<int>{0, 2, 4, 8, 15, 30, 45}));
    QVERIFY(ui()->revisionLabel->text().startsWith(QStringLiteral("Revision : ")));
    QVERIFY(ui()->revisionLabel->text().size() > QStringLiteral("Revision : ").size());
    QCOMPARE(ui()->version->text(), QStringLiteral("Version : 1.1.0"));
    QVERIFY(ui()->calibrateMidiOutIntervalButton->isHidden());
    QVERIFY(ui()->midiOutInterval->isHidden());
    // The lists show the devices, the stored pair current; the stored data
    // folder exists now and is shown.
    QCOMPARE(ui()->midiInDevice->currentText(), kiv::emu::EmuFixture::portName());
    QCOMPARE(ui()->midiOutDevice->currentText(), kiv::emu::EmuFixture::portName());
    QVERIFY(ui()->midiInDevice->findText(QStringLiteral("Other In")) >= 0);
    // init() stored only a path below the temporary folder and made no directory there, so its
    // existence shows that the page created it.
    QVERIFY(QFileInfo(settings()->dataDirectory).isDir());
    QCOMPARE(ui()->lineEditPcDirectory->text(), QDir::toNativeSeparators(settings()->dataDirectory));
    QCOMPARE(ui()->midiOutInterval->text(), QStringLiteral("Interval : No Wait"));
  }

  void autoSearchStoresAndAsksForOneSearch() {
    QSignalSpy required(page.get(), &PreferenceWidget::midiDeviceConnectionRequired);
    ui()->midiDeviceAutoSearch->setChecked(true);
    QVERIFY(!ui()->midiInDevice->isEnabled());
    QVERIFY(!ui()->midiOutDevice->isEnabled());
    QVERIFY(settings()->autoSearch);
    // The setting is stored at once, but the request comes only after the search delay, hence the
    // polling.
    QTRY_COMPARE(required.count(), 1);
    QCOMPARE(ui()->midiDeviceStateLabel->text(), QStringLiteral("Connecting..."));
    ui()->midiDeviceAutoSearch->setChecked(false);
    QVERIFY(ui()->midiInDevice->isEnabled());
    QVERIFY(!settings()->autoSearch);
  }

  void twoChoicesWithinTheDelayGiveOneSearch() {
    QSignalSpy required(page.get(), &PreferenceWidget::midiDeviceConnectionRequired);
    ui()->midiInDevice->setCurrentText(QStringLiteral("Other In"));
    ui()->midiOutDevice->setCurrentText(QStringLiteral("Other Out"));
    QCOMPARE(settings()->midiIn, QStringLiteral("Other In"));
    QCOMPARE(settings()->midiOut, QStringLiteral("Other Out"));
    QTRY_COMPARE(required.count(), 1);
    // The first request has already arrived; this extra wait would let a second one, started by
    // the other list, show itself.
    QTest::qWait(3 * searchDelay);
    QCOMPARE(required.count(), 1);
  }

  // Reloading changes the check box and the lists from code, which must not be taken for a user's
  // choice: that would write settings back and ask for a search.
  void reloadingStartsNoSearchAndStoresNothing() {
    QSignalSpy required(page.get(), &PreferenceWidget::midiDeviceConnectionRequired);
    settings()->autoSearch = true;
    settings()->save();
    page->reload();
    QVERIFY(ui()->midiDeviceAutoSearch->isChecked());
    QVERIFY(!ui()->midiInDevice->isEnabled());
    // A stored device that is not present shows no device and stays stored.
    settings()->autoSearch = false;
    settings()->midiIn = QStringLiteral("Gone Device");
    settings()->save();
    page->reload();
    QCOMPARE(ui()->midiInDevice->currentIndex(), -1);
    // Had the reload written the empty selection back, the name would be lost and the device not
    // found again once plugged in.
    QCOMPARE(settings()->midiIn, QStringLiteral("Gone Device"));
    QTest::qWait(3 * searchDelay);
    QCOMPARE(required.count(), 0);
  }

  void reloadButtonAndOutcomes() {
    QSignalSpy required(page.get(), &PreferenceWidget::midiDeviceConnectionRequired);
    QTest::mouseClick(ui()->midiDeviceReload, Qt::LeftButton);
    QVERIFY(ui()->midiInDevice->count() >= 2);
    // The request is awaited before the outcomes are set by hand, so that its "Connecting..." text
    // cannot replace them later.
    QTRY_COMPARE(required.count(), 1);

    page->onFailMidiDeviceConnection();
    QVERIFY(ui()->midiDeviceStateLabel->text().contains(QStringLiteral("#FF0000")));
    QVERIFY(ui()->midiDeviceStateLabel->text().contains(QStringLiteral("Communication Error")));
    QVERIFY(!ui()->calibrateMidiOutIntervalButton->isEnabled());
    page->onSuccessMidiDeviceConnection();
    QCOMPARE(ui()->midiDeviceStateLabel->text(), QStringLiteral("Connection OK"));
    QVERIFY(ui()->calibrateMidiOutIntervalButton->isEnabled());
    // A successful connection enables the button but does not reveal it.
    QVERIFY(ui()->calibrateMidiOutIntervalButton->isHidden());
  }

  void dataFolderFromTheBrowseButton() {
    const QString old = settings()->dataDirectory;
    const QString chosen = folders.filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(chosen));
    QVERIFY(QDir(old).removeRecursively()); // the stored folder went missing
    gui::FileChooser::setDirectoryHandler([chosen](QWidget *, const QString &, const QString &) { return chosen; });
    QTest::mouseClick(ui()->toolButtonBrowsePcDirectory, Qt::LeftButton);
    // The handler is static, so it is cleared for the tests that follow. Clearing it right after
    // the click also means the folder must be asked for within the click itself.
    gui::FileChooser::setDirectoryHandler({});
    QCOMPARE(settings()->dataDirectory, chosen);
    QVERIFY(QFileInfo(old).isDir()); // the previous folder was made again
    QCOMPARE(ui()->toolButtonBrowsePcDirectory->defaultPath(), chosen);
  }

  // A choice the settings file does not take: the user is told the file and
  // the system's reason, and the page and the settings show what the file
  // still holds, as the next start will.
  void failedSettingsWriteIsToldAndTakenBack_data() {
    QTest::addColumn<QString>("choice");
    QTest::newRow("Auto Search unticked") << "auto";
    QTest::newRow("MIDI IN") << "in";
    QTest::newRow("MIDI OUT") << "out";
    QTest::newRow("data folder") << "folder";
  }
  void failedSettingsWriteIsToldAndTakenBack() {
    QFETCH(QString, choice);
    // Only the "auto" row starts ticked, so that unticking is a real change. The other rows need
    // it off, because the device lists are disabled while it is on.
    settings()->autoSearch = choice == QLatin1String("auto");
    QVERIFY(settings()->save());
    page->reload();
    const QString file = settings()->store()->fileName();
    const auto contents = [&file] {
      QFile f(file);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Taken after the successful save above, so it is the state the failed write has to leave
    // untouched, byte for byte.
    const QByteArray before = contents();
    const QString folder = settings()->dataDirectory;
    const QString chosen = folders.filePath(QStringLiteral("elsewhere"));
    QSignalSpy required(page.get(), &PreferenceWidget::midiDeviceConnectionRequired);
    {
      // While this object lives, writes fail with EFBIG, the error expected in the message below.
      // The block holds nothing but the choice, so the limit is gone before the checks.
      vqtest::FileSizeLimit full(0);
      QVERIFY(full.isActive());
      if (choice == QLatin1String("auto"))
        ui()->midiDeviceAutoSearch->setChecked(false);
      else if (choice == QLatin1String("in"))
        ui()->midiInDevice->setCurrentText(QStringLiteral("Other In"));
      else if (choice == QLatin1String("out"))
        ui()->midiOutDevice->setCurrentText(QStringLiteral("Other Out"));
      else
        ui()->lineEditPcDirectory->setPathText(chosen);
    }
    QCOMPARE(contents(), before);
    QCOMPARE(settings()->autoSearch, choice == QLatin1String("auto"));
    QCOMPARE(ui()->midiDeviceAutoSearch->isChecked(), choice == QLatin1String("auto"));
    // In the "auto" row the box is ticked again, so the lists must be disabled again as well.
    QCOMPARE(ui()->midiInDevice->isEnabled(), choice != QLatin1String("auto"));
    QCOMPARE(settings()->midiIn, kiv::emu::EmuFixture::portName());
    QCOMPARE(settings()->midiOut, kiv::emu::EmuFixture::portName());
    QCOMPARE(ui()->midiInDevice->currentText(), kiv::emu::EmuFixture::portName());
    QCOMPARE(ui()->midiOutDevice->currentText(), kiv::emu::EmuFixture::portName());
    QCOMPARE(settings()->dataDirectory, folder);
    QCOMPARE(ui()->lineEditPcDirectory->text(), QDir::toNativeSeparators(folder));
    QTRY_COMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.first().text,
             QStringLiteral("File Write Error\n") + file + QStringLiteral(" could not be written: ") +
                 QString::fromLocal8Bit(strerror(EFBIG)));
    // The choice was taken back: no search for it.
    QTest::qWait(3 * searchDelay);
    QCOMPARE(required.count(), 0);
  }

  // ----- calibration of the MIDI OUT interval

  void calibrationTakesTheFirstWorkingInterval() {
    // Starts away from zero, so that the 0 expected below can only come from the calibration,
    // whose first candidate is 0.
    settings()->outWaitTime = 15;
    settings()->save();
    page->onSuccessMidiDeviceConnection();
    emu.sys->clearSystemWrites();
    // Queued before the click because the question is asked during it.
    presenter->answers << QMessageBox::Yes;
    ui()->calibrateMidiOutIntervalButton->click();
    QCOMPARE(presenter->shown.size(), 1);
    QCOMPARE(presenter->shown.first().text, QStringLiteral("Calibrate MIDI OUT Interval,\nSure?"));
    QCOMPARE(settings()->outWaitTime, 0u);
    QCOMPARE(ui()->midiOutInterval->text(), QStringLiteral("Interval : No Wait"));
    QCOMPARE(emu.comm->deviceHandler()->sendInterval(), 0);
    // One round: the clear, then two zeros and the round number per index.
    QTRY_COMPARE(emu.sys->systemWrites().size(), 1 + 3 * 256);
    QCOMPARE(emu.sys->systemWrites().first(), qMakePair(int(SP::ClearIpsTestBuffer), 0u));
    // Entry 0 is the clear, 1 and 2 are the zeros of the first index, and 3 is its round number,
    // 1.
    QCOMPARE(emu.sys->systemWrites().at(3), qMakePair(int(SP::IpsTestBuffer), 1u));
  }

  // A keyboard that never echoes: every candidate fails, the label says so,
  // the stored interval stays and the MIDI layer goes back to it.  Three
  // short candidates keep the rounds quick (each round sends 769 messages
  // at the candidate's interval).
  void failedCalibrationRestoresTheStoredInterval() {
    PreferenceWidget::CalibrationTiming timing = PreferenceWidget::calibrationTiming();
    PreferenceWidget::CalibrationTiming quick = timing;
    quick.candidates = {0, 1, 2};
    PreferenceWidget::setCalibrationTiming(quick);
    settings()->outWaitTime = 8;
    settings()->save();
    // The stored and the live interval both start at 8, so a leftover from the last candidate, 2,
    // would show in either.
    emu.comm->deviceHandler()->setSendInterval(8);
    page->onSuccessMidiDeviceConnection();
    // Reads of the test buffer are refused while other ids are still answered, so only the
    // comparison of the echo fails.
    emu.sys->setReadFilter([](int id, int) { return id != SP::IpsTestBuffer; });
    emu.sys->clearSystemWrites();
    presenter->answers << QMessageBox::Yes;
    ui()->calibrateMidiOutIntervalButton->click();
    // Put back before the first check, since a failing check returns at once and would leave the
    // short list to later tests.
    PreferenceWidget::setCalibrationTiming(timing);
    QVERIFY(ui()->midiOutInterval->text().contains(QStringLiteral("Calibration Failed")));
    QCOMPARE(settings()->outWaitTime, 8u);
    QCOMPARE(emu.comm->deviceHandler()->sendInterval(), 8);
    // Every candidate had its round, the last with round number 3.
    QTRY_COMPARE(emu.sys->systemWrites().size(), 3 * (1 + 3 * 256));
    QCOMPARE(emu.sys->systemWrites().last(), qMakePair(int(SP::IpsTestBuffer), 3u));
  }

  void calibrationNeedsOpenDevicesAndAYes() {
    page->onSuccessMidiDeviceConnection();
    presenter->answers << QMessageBox::No;
    emu.sys->clearSystemWrites();
    ui()->calibrateMidiOutIntervalButton->click();
    QCOMPARE(presenter->shown.size(), 1);
    // Writes arrive late, so an immediate check for none would prove nothing.
    QTest::qWait(50);
    QVERIFY(emu.sys->systemWrites().isEmpty());

    emu.comm->disconnectDevice();
    // The button is still enabled here; the click itself finds the devices closed, disables the
    // button and asks nothing.
    ui()->calibrateMidiOutIntervalButton->click();
    QVERIFY(!ui()->calibrateMidiOutIntervalButton->isEnabled());
    QCOMPARE(presenter->shown.size(), 1); // not asked
    // The communicator is shared, so the connection is opened again for the tests that follow.
    QVERIFY(emu.comm->reconnect());
  }

  // Writes two pictures of the page, one for each connection outcome, into the folder named by
  // VQ_SHOTS, and is skipped without it. The folder must exist, or saving fails the test.
  void render() {
    const QString dir = qEnvironmentVariable("VQ_SHOTS");
    if (dir.isEmpty())
      QSKIP("VQ_SHOTS not set");
    page->resize(488, 367);
    page->onSuccessMidiDeviceConnection();
    QVERIFY(page->grab().save(dir + QStringLiteral("/preference_connected_488x367.png")));
    page->onFailMidiDeviceConnection();
    QVERIFY(page->grab().save(dir + QStringLiteral("/preference_error_488x367.png")));
  }
};

// The .moc include after this is needed because the Q_OBJECT class is defined in a .cpp file
// rather than a header.
VQ_TEST_MAIN(TestPreferenceWidget)
#include "tst_preferencewidget.moc"

// The data areas of a parameter editor widget against the emulated
// keyboard: selecting an area moves the keyboard there (the part's tone
// number) and receives the page's sets, edited areas are kept as
// snapshots, sending goes out as one bulk transfer, a receive-all saves
// each set to a file the user names (and reports a save that fails), and
// a Tessel Layer data file is loaded with its additional-data upgrade.

#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/settings.h"
#include "lb/source/file/vdfile.h"
#include "lb/source/gui/filechooser.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/waitingnotifierwindow.h"
#include "ped/gui/parametereditorwidget.h"
#include "platform/midibackend.h"
#include "platform/virtualmidibackend.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/areaswitch/areaswitchinfo.h"
#include "ted/data/container/psstructcodec.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "tests/emu/emubulk.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emuloadhandshake.h"
#include "tests/emu/emusystem.h"
#include "tests/emu/threadhold.h"
#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace fwtest;
using kiv::emu::EmuBulk;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::EmuSystem;
using kiv::emu::ParameterKey;
using kiv::lorb::data::KeyboardInfo;
using kiv::lorb::gui::MessageDialog;
using kiv::lorb::gui::RecordingMessagePresenter;
using kiv::ped::gui::ParameterEditorPage;
using kiv::ped::gui::ParameterEditorWidget;

namespace {
constexpr int PartToneNumId = 228;
constexpr int ToneProbeId = 41;   // a 7-bit TONE item
constexpr int ToneDataVersionId = 97;

// A widget with one page of the given category whose editors edit the
// given categories, switched through part 0's tone number.
struct Shell {
  ParameterEditorWidget widget;
  ParameterEditorPage *page = nullptr;
  QList<TestEditor *> editors;

  Shell(int pageCategory, const QList<int> &editorCategories) {
    page = new ParameterEditorPage(&widget);
    for (int c : editorCategories) {
      auto *editor = new TestEditor(c, page);
      widget.setupEditor(editor, 0);
      page->editors.append(editor);
      editors.append(editor);
    }
    auto *info = new kiv::lorb::data::ToneAreaSwitchInfo(page);
    info->category = pageCategory;
    info->part = 0;
    page->setAreaSwitchInfo(pageCategory, info);
    widget.installPages({page}, {pageCategory});
  }
  PsDataContainer *container(int i) const { return editors.at(i)->containerPtr(); }

  // A second page (of one editor) on the same widget.
  TestEditor *addPage(int category) {
    auto *second = new ParameterEditorPage(&widget);
    auto *editor = new TestEditor(category, second);
    widget.setupEditor(editor, 0);
    second->editors.append(editor);
    auto *info = new kiv::lorb::data::ToneAreaSwitchInfo(second);
    info->category = category;
    info->part = 0;
    second->setAreaSwitchInfo(category, info);
    widget.installPages({second}, {category});
    return editor;
  }
};

QByteArray toneImageWith(int value) {
  PsDataContainer c(PS::TONE);
  c.unlock();
  c.setIntValue(value, ToneProbeId, BN(), 0, false);
  return kiv::ted::data::toBulkImage(&c);
}
} // namespace

class TestPedDataAreas : public QObject {
  Q_OBJECT
  std::shared_ptr<kiv::platform::VirtualMidiBackend> m_backend;
  std::unique_ptr<EmulatedKeyboard> m_kbd;
  std::unique_ptr<EmuSystem> m_sys;
  std::unique_ptr<EmuBulk> m_bulk;
  std::shared_ptr<RecordingMessagePresenter> m_presenter;
  std::shared_ptr<kiv::lorb::gui::MessagePresenter> m_previous;
  std::atomic<int> m_switchSkew{0};

  int partTone() const { return int(m_kbd->value(ParameterKey(PS::PATCH, PS::WORK, 0, PartToneNumId, 0, {0}))); }

private slots:
  void initTestCase() {
    kiv::lorb::comm::CommTiming::setSyncPollMs(1);
    kiv::lorb::comm::CommTiming::setIdlePollMs(1);
    kiv::lorb::comm::CommTiming::setReplyTimeoutMs(200);
    kiv::lorb::gui::WaitingNotifierWindow::setSuppressed(true);
    MessageDialog::createInstance();
    MessageDialog::setEnabled(true);
    m_backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
    kiv::platform::setMidiBackend(m_backend);
    m_kbd.reset(new EmulatedKeyboard(m_backend, QStringLiteral("QP-N")));
    m_sys.reset(new EmuSystem(*m_kbd));
    m_bulk.reset(new EmuBulk(*m_kbd, *m_sys));
    m_sys->setBulkSessionEnabled(1);
    // A keyboard that reports another part tone than the one written.
    std::atomic<int> *skew = &m_switchSkew;
    m_kbd->addWriteObserver([skew](EmulatedKeyboard &kbd, const ParameterKey &key, const QList<quint32> &values) {
      if (key.category == PS::PATCH && key.id == PartToneNumId && skew->load() != 0 && !values.isEmpty())
        kbd.setValue(key, values.first() + quint32(skew->load()));
    });
    QVERIFY(kiv::ted::comm::KeyboardCommunicatorTed::instance()->isConnected());
    KeyboardInfo::current = KeyboardInfo::find(QStringLiteral("RT-9K"), 0x8AC0);
    QVERIFY(KeyboardInfo::current.load());
  }

  void init() {
    m_presenter = std::make_shared<RecordingMessagePresenter>();
    m_presenter->defaultAnswer = QMessageBox::Ok;
    m_previous = MessageDialog::setPresenter(m_presenter);
    m_switchSkew = 0;
  }
  void cleanup() {
    MessageDialog::setPresenter(m_previous);
    kiv::lorb::gui::FileChooser::setSaveFileHandler({});
  }

  void cleanupTestCase() {
    delete kiv::lorb::comm::KeyboardCommunicator::instance();
    m_bulk.reset();
    m_sys.reset();
    m_kbd.reset();
    kiv::platform::setMidiBackend(nullptr);
    kiv::lorb::comm::CommTiming::resetDefaults();
    KeyboardInfo::current = nullptr;
  }

  void selectingAnAreaMovesTheKeyboardAndReceivesThePage() {
    Shell shell(PS::TONE, {PS::TONE});
    m_bulk->setArea(PS::TONE, PS::WORK, 0, toneImageWith(77));
    QSignalSpy shown(&shell.widget, &ParameterEditorWidget::pcCurrentAreaChanged);
    QSignalSpy moved(&shell.widget, &ParameterEditorWidget::keyboardCurrentAreaChanged);
    // A melody area selects the tone page.
    QVERIFY(shell.widget.onSelectData(PS::MELODY, PS::USER, 3));
    QCOMPARE(shell.widget.currentCategory, int(PS::TONE));
    QCOMPARE(shell.widget.currentMemType, int(PS::USER));
    QCOMPARE(shell.widget.currentArea, 3);
    QVERIFY(!shell.widget.edited);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(moved.count(), 1);
    auto *info = shell.page->switchInfo();
    QCOMPARE(partTone(), ParameterEditorWidget::keyboardAreaNumber(PS::TONE, PS::USER, 3, info));
    QCOMPARE(shell.container(0)->intValue(ToneProbeId, BN(), 0), 77);
    QCOMPARE(shell.widget.areaLabel(), KeyboardInfo::current.load()->areaLabel(PS::TONE, PS::USER, 3));
  }

  void negativeAreaChangesNothing() {
    Shell shell(PS::TONE, {PS::TONE});
    m_sys->clearSystemWrites();
    const int sessions = m_bulk->sessionCount();
    QVERIFY(!shell.widget.onSelectData(PS::TONE, PS::USER, -1));
    QCOMPARE(shell.widget.currentArea, -1);
    QCOMPARE(shell.widget.areaLabel(), QStringLiteral("Not Selected"));
    QCOMPARE(m_bulk->sessionCount(), sessions);
  }

  void editedAreasComeBackFromTheirSnapshot() {
    Shell shell(PS::TONE, {PS::TONE});
    m_bulk->setArea(PS::TONE, PS::WORK, 0, toneImageWith(10));
    QVERIFY(shell.widget.onSelectData(PS::TONE, PS::USER, 1));
    const QString first = shell.widget.areaLabel();
    shell.container(0)->setIntValue(55, ToneProbeId, BN(), 0, false);
    shell.widget.setEdited(false);
    QVERIFY(shell.widget.edited);
    QVERIFY(shell.widget.onSelectData(PS::TONE, PS::USER, 2));
    QVERIFY(shell.widget.snapshots.contains(first));
    QVERIFY(!shell.widget.edited);
    const int sessions = m_bulk->sessionCount();
    QVERIFY(shell.widget.onSelectData(PS::TONE, PS::USER, 1));
    // Nothing received: the area counts as edited.
    QCOMPARE(m_bulk->sessionCount(), sessions);
    QVERIFY(shell.widget.edited);
  }

  void aSwitchValueThatDiffersFails() {
    Shell shell(PS::TONE, {PS::TONE});
    m_switchSkew = 1;
    QSignalSpy moved(&shell.widget, &ParameterEditorWidget::keyboardCurrentAreaChanged);
    QCOMPARE(shell.widget.writeKeyboardArea(PS::TONE, PS::USER, 4), 1);
    QCOMPARE(moved.count(), 1);
    // Through the selection: the previous area is shown again and the
    // failure reported.
    QVERIFY(!shell.widget.onSelectData(PS::TONE, PS::USER, 4));
    QCOMPARE(shell.widget.currentArea, -1);
    QTRY_VERIFY(!m_presenter->shown.isEmpty());
    QCOMPARE(m_presenter->shown.last().text, QStringLiteral("Communication Error"));
  }

  void aMissingAreaIsAFailedReceive() {
    Shell shell(PS::TONE, {PS::TONE});
    shell.container(0)->setIntValue(33, ToneProbeId, BN(), 0, false);
    m_bulk->removeArea(PS::TONE, PS::WORK, 0);
    QVERIFY(shell.widget.receivePage(shell.page) != 0);
    QCOMPARE(shell.container(0)->intValue(ToneProbeId, BN(), 0), 33);
  }

  void sendingWithoutAreaSelectsAreaZeroFirst() {
    Shell shell(PS::TONE, {PS::TONE});
    shell.container(0)->setIntValue(91, ToneProbeId, BN(), 0, false);
    QVERIFY(shell.widget.reloadPcToKeyboard());
    QCOMPARE(shell.widget.currentArea, 0);
    QCOMPARE(m_bulk->areaData(PS::TONE, PS::WORK, 0), kiv::ted::data::toBulkImage(shell.container(0)));
  }

  // After Convert the user tone page's wait for the keyboard's load holds
  // every command until the load (or Relocate); a task that does not end
  // holds them the same way.  Send and Reset then say what holds the
  // keyboard, as the package send does, never "Communication Error": the
  // keyboard answers.  Nothing reaches the keyboard, the page keeps its area
  // and values, and once the hold ends (the keyboard reports the load, or
  // the task ends) Send goes out and Reset receives the area again.
  void sendAndResetTellWhatHoldsTheKeyboard_data() {
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("action");
    for (const char *holder : {"load wait", "busy"})
      for (const char *action : {"send", "reset"})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(holder), QLatin1String(action))))
            << QString::fromLatin1(holder) << QString::fromLatin1(action);
  }
  void sendAndResetTellWhatHoldsTheKeyboard() {
    QFETCH(QString, holder);
    QFETCH(QString, action);
    namespace CommTiming = kiv::lorb::comm::CommTiming;
    // A read that cannot start gives up soon here (5 s in the program).
    CommTiming::setSyncStartTimeoutMs(300);
    auto timing = qScopeGuard([] { CommTiming::setSyncStartTimeoutMs(CommTiming::DefaultSyncStartTimeoutMs); });
    auto *comm = kiv::ted::comm::KeyboardCommunicatorTed::instance();
    const auto loadAwaited = [comm] {
      return qobject_cast<kiv::lorb::comm::WaitLoadCompletedCommand *>(
                 comm->communicationThread()->currentCommand().data()) != nullptr;
    };
    kiv::emu::EmuLoadHandshake handshake(*m_kbd, *m_sys);
    Shell shell(PS::TONE, {PS::TONE});
    m_bulk->setArea(PS::TONE, PS::WORK, 0, toneImageWith(10));
    QVERIFY(shell.widget.onSelectData(PS::TONE, PS::USER, 2));
    shell.container(0)->setIntValue(91, ToneProbeId, BN(), 0, false);
    const QByteArray onKeyboard = m_bulk->areaData(PS::TONE, PS::WORK, 0);
    const int tone = partTone();
    const int sessions = m_bulk->sessionCount();

    std::unique_ptr<kiv::emu::ThreadHold> hold;
    // A failed check leaves no hold to the next row.
    auto ending = qScopeGuard([&hold, comm] {
      hold.reset();
      comm->cancelWaitLoadCompleted();
    });
    if (holder == QLatin1String("load wait")) {
      comm->enqueueWaitLoadCompleted();
      QTRY_VERIFY(loadAwaited());
    } else {
      hold = std::make_unique<kiv::emu::ThreadHold>(*comm);
      QVERIFY(hold->waitHolding());
    }
    const auto act = [&] {
      if (action == QLatin1String("send"))
        return shell.widget.reloadPcToKeyboard();
      m_presenter->answers = {QMessageBox::Yes};
      shell.widget.on_reset_clicked();
      return true;
    };
    m_presenter->shown.clear();
    const bool sent = act();
    QTRY_VERIFY(!m_presenter->shown.isEmpty());
    QCoreApplication::processEvents();
    QStringList texts;
    for (const auto &box : m_presenter->shown)
      texts << box.title + QStringLiteral(": ") + box.text;
    const QString told =
        holder == QLatin1String("load wait")
            ? QStringLiteral("QPN is waiting for the converted Tone file to be loaded.\n"
                             "Load the file into QPN, or press Relocate on the Wave Convert page, then try again.")
            : QStringLiteral("QPN is busy with another task and did not take the request.\n"
                             "Try again when that task has ended.");
    QCOMPARE(texts.last(), QStringLiteral("Error: ") + told);
    QCOMPARE(texts.size(), action == QLatin1String("send") ? 1 : 2); // Reset asks first
    if (action == QLatin1String("send"))
      QVERIFY(!sent);
    if (holder == QLatin1String("load wait")) {
      QVERIFY(loadAwaited()); // the tone's wait goes on
      const auto box = kiv::lorb::gui::QtMessagePresenter::createBox(m_presenter->shown.last());
      box->show();
      vqtest::shoot(*box, QStringLiteral("parameter-editor-%1-held-by-load-wait").arg(action));
    }
    QCOMPARE(m_bulk->sessionCount(), sessions);
    QCOMPARE(m_bulk->areaData(PS::TONE, PS::WORK, 0), onKeyboard);
    QCOMPARE(partTone(), tone);
    QCOMPARE(shell.widget.currentArea, 2);
    QCOMPARE(shell.container(0)->intValue(ToneProbeId, BN(), 0), 91);

    // The hold ends.  The keyboard's load notice reaches the wait only once
    // it listens (it empties its receive queue first): the notice is sent
    // again until the wait has ended.
    if (hold) {
      hold.reset();
    } else {
      QSignalSpy loaded(comm, &kiv::ted::comm::KeyboardCommunicatorTed::loadCompleted);
      QTRY_VERIFY(!loaded.isEmpty() || (handshake.reportLoad(0), false));
    }
    m_presenter->shown.clear();
    QVERIFY(act());
    QCOMPARE(m_presenter->shown.size(), action == QLatin1String("send") ? 0 : 1);
    if (action == QLatin1String("send"))
      QCOMPARE(m_bulk->areaData(PS::TONE, PS::WORK, 0), kiv::ted::data::toBulkImage(shell.container(0)));
    else
      QCOMPARE(shell.container(0)->intValue(ToneProbeId, BN(), 0), 10);
  }

  // A page holding a set without a byte image (no bit-placement table)
  // sends nothing: no zeros over the keyboard's set, and the other sets of
  // the one transfer stay where they are too; the failure is told.
  void aSetWithoutAByteImageIsNotSent() {
    Shell shell(PS::TONE, {PS::TONE, PS::PIANO});
    const QByteArray tone = toneImageWith(12);
    const QByteArray piano(kiv::ted::data::psStructSize(PS::PIANO), '\x05');
    m_bulk->setArea(PS::TONE, PS::WORK, 0, tone);
    m_bulk->setArea(PS::PIANO, PS::WORK, 0, piano);
    shell.container(0)->setIntValue(91, ToneProbeId, BN(), 0, false);
    const int sessions = m_bulk->sessionCount();
    QVERIFY(!shell.widget.sendPage(shell.page));
    QCOMPARE(m_bulk->sessionCount(), sessions);
    QCOMPARE(m_bulk->areaData(PS::PIANO, PS::WORK, 0), piano);
    QCOMPARE(m_bulk->areaData(PS::TONE, PS::WORK, 0), tone);
    QTRY_COMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown.first().text, QStringLiteral("Communication Error"));
  }

  void receiveAllSavesEachSetIntoTheChosenFile() {
    QTemporaryDir folder;
    kiv::lorb::etc::Settings::instance()->dataDirectory = folder.filePath(QStringLiteral("data"));
    Shell shell(PS::MELODY, {PS::MELODY});
    QString caption;
    const QString path = folder.filePath(QStringLiteral("data/drum.txt"));
    kiv::lorb::gui::FileChooser::setSaveFileHandler(
        [&](QWidget *, const QString &c, const QString &, const QString &) {
          caption = c;
          return path;
        });
    QVERIFY(shell.widget.on_receiveAll_clicked());
    QCOMPARE(caption, PS::categoryInfo(PS::MELODY).name);
    QCOMPARE(shell.widget.savedFiles, QStringList{path});
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().count('\n') > 10);
    QCOMPARE(m_presenter->shown.size(), 0);
  }

  void receiveAllReportsASaveThatFails() {
    QTemporaryDir folder;
    kiv::lorb::etc::Settings::instance()->dataDirectory = folder.path();
    // A file stands where the folder of the chosen name should be.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = folder.filePath(QStringLiteral("blocker/drum.txt"));
    kiv::lorb::gui::FileChooser::setSaveFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) { return path; });
    Shell shell(PS::MELODY, {PS::MELODY});
    QVERIFY(!shell.widget.on_receiveAll_clicked());
    QVERIFY(shell.widget.savedFiles.isEmpty());
    QTRY_COMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown.first().text.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("File Write Error"));
  }

  // The part tone numbers of a patch image come from the file: a number
  // whose area lies outside the keyboard's areas moves nothing.
  void patchToneNumbersFromFilesAreBounded_data() {
    QTest::addColumn<int>("toneNumber");
    QTest::addColumn<bool>("moved");
    QTest::newRow("preset tone 5") << 5 << true;
    QTest::newRow("no such tone") << 9999 << false;
  }
  void patchToneNumbersFromFilesAreBounded() {
    QFETCH(int, toneNumber);
    QFETCH(bool, moved);
    Shell shell(PS::PATCH, {PS::PATCH});
    TestEditor *toneEditor = shell.addPage(PS::TONE);
    QVERIFY(toneEditor);
    m_bulk->setArea(PS::TONE, PS::WORK, 0, toneImageWith(64));
    PsDataContainer patch(PS::PATCH);
    patch.unlock();
    patch.setIntValue(toneNumber, PartToneNumId, BN{0}, 0, false);
    patch.setIntValue(1, 319, BN{0}, 0, false); // the tone sets are in the patch
    shell.widget.loadPatchImage(shell.editors.first(), kiv::ted::data::toBulkImage(&patch));
    QCOMPARE(shell.container(0)->intValue(PartToneNumId, BN{0}, 0), toneNumber);
    if (moved) {
      QCOMPARE(shell.widget.currentCategory, int(PS::TONE));
      QCOMPARE(shell.widget.currentMemType, int(PS::PRESET));
      QCOMPARE(partTone(), toneNumber);
    } else {
      QCOMPARE(shell.widget.currentCategory, int(PS::PATCH));
    }
  }

  void aTesselLayerFileIsLoadedUpgradedAndSent() {
    // The file's sets: layer oscillators with their key follow values, a
    // tone set of additional-data version 0.
    PsDataContainer layer(PS::LAYERTONE);
    layer.unlock();
    for (int b = 0; b < 6; ++b) {
      layer.setIntValue(100 + b, 27, BN{quint16(b)}, 0, false);
      layer.setIntValue(50 + b, 28, BN{quint16(b)}, 0, false);
      layer.setIntValue(110 + b, 35, BN{quint16(b)}, 0, false);
      layer.setIntValue(60 + b, 36, BN{quint16(b)}, 0, false);
    }
    PsDataContainer tone(PS::TONE);
    tone.unlock();
    tone.setIntValue(0, ToneDataVersionId, BN(), 0, false);
    tone.setIntValue(42, ToneProbeId, BN(), 0, false);
    const auto *category = kiv::lorb::data::DataCategory::categoryFromPsCategory(PS::LAYERTONE);
    QSharedPointer<kiv::lorb::file::VdFile> file = category->newFile();
    file->setBlocks({{PS::LAYERTONE, kiv::ted::data::toBulkImage(&layer)},
                     {PS::TONE, kiv::ted::data::toBulkImage(&tone)}});
    QByteArray bytes;
    QCOMPARE(file->build(bytes), 0);
    // The file's bytes parse back; anything else gives no file.
    QSharedPointer<kiv::lorb::file::VdFile> parsed = kiv::ped::gui::newDataFile(PS::LAYERTONE, bytes);
    QVERIFY(parsed);
    QVERIFY(!kiv::ped::gui::newDataFile(PS::LAYERTONE, QByteArray("not a data file")));

    Shell shell(PS::LAYERTONE, {PS::TONE, PS::LAYERTONE});
    shell.widget.loadFromFile(parsed.data());
    PsDataContainer *loadedTone = shell.container(0);
    PsDataContainer *loadedLayer = shell.container(1);
    QCOMPARE(loadedTone->intValue(ToneProbeId, BN(), 0), 42);
    QCOMPARE(loadedTone->intValue(ToneDataVersionId, BN(), 0), 1);
    for (int b = 0; b < 6; ++b) {
      const BN blocks{quint16(b)};
      QCOMPARE(loadedLayer->intValue(39, blocks, 0), 100 + b);
      QCOMPARE(loadedLayer->intValue(40, blocks, 0), 50 + b);
      QCOMPARE(loadedLayer->intValue(41, blocks, 0), 110 + b);
      QCOMPARE(loadedLayer->intValue(42, blocks, 0), 60 + b);
    }
    // Then the page went to the keyboard as one bulk transfer.
    QCOMPARE(shell.widget.currentArea, 0);
    QCOMPARE(m_bulk->areaData(PS::LAYERTONE, PS::WORK, 0), kiv::ted::data::toBulkImage(loadedLayer));
    QCOMPARE(m_bulk->areaData(PS::TONE, PS::WORK, 0), kiv::ted::data::toBulkImage(loadedTone));
  }
};

VQ_TEST_MAIN(TestPedDataAreas)
#include "tst_peddataareas.moc"

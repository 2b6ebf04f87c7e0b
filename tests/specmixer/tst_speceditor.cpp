// The system-settings screen: its binding table, the two bit fields, the
// pedal filters' bits, the Local Control sweep, the temperament resend,
// the device id's "All", the tuning in hertz and the stage-setting screen
// that carries the master dials.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "tests/emu/emulatedkeyboard.h"

#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "tests/specmixer/messagecapture.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsradiogroup.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/spec/speceditorwidget.h"
#include "ted/gui/spec/specpatcheditorwidget.h"
#include "ui_speceditorwidget.h"

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <vector>

using kiv::ted::data::PsDataContainer;
using kiv::ted::gui::BindingRow;
using kiv::ted::gui::EditorPartsIlluminatedSwitchButton;
using kiv::ted::gui::SpecEditorWidget;
using kiv::ted::gui::SpecPatchEditorWidget;
using vqtest::ScreenHost;
namespace PS = kiv::lorb::sysex::PS;
using BN = kiv::lorb::sysex::BlockNumber;

namespace {

// Key of a system-settings item in the default block at index 0. The tests seed the container with
// the same block and index, so a seeded item and a checked item are the same one.
QString specKey(int id) { return PsDataContainer::makeCategoryKey(PS::SPEC, id, BN(), 0); }

// Keeps the order of sending and any repeats, so comparing the list checks the sequence and the
// number of writes, not just which items were touched.
QList<int> writtenIds(const ScreenHost &host) {
  QList<int> ids;
  for (const vqtest::SentWrite &w : host.writes())
    ids << w.id;
  return ids;
}

// Picks the button by its exact label. QFAIL leaves only this helper: the calling test is marked
// as failed but runs on from the line after the call.
void chooseRadio(QWidget *group, const QString &text) {
  for (QRadioButton *b : group->findChildren<QRadioButton *>())
    if (b->text() == text) {
      // click() emits clicked() as a user's press does, while setChecked() would emit only
      // toggled().
      b->click();
      return;
    }
  QFAIL(qPrintable("no radio button " + text));
}

// Matches three-byte messages by status and controller and ignores the value byte. The channel
// counts from 0, so channel 15 means status 0xBF. The casts matter because char may be signed, and
// 0xB0 would then compare as a negative number.
int countControlChange(const QList<QByteArray> &messages, int channel, int controller) {
  int n = 0;
  for (const QByteArray &m : messages)
    if (m.size() == 3 && quint8(m[0]) == (0xB0 | channel) && quint8(m[1]) == controller)
      ++n;
  return n;
}

} // namespace

// Each test builds its own host, so container values, recorded writes and undo steps do not carry
// over. The message recorder is shared by the whole class, so a test that provokes a message has
// to empty it again.
class TestSpecEditor : public QObject {
  Q_OBJECT

  std::shared_ptr<kiv::lorb::gui::RecordingMessagePresenter> m_messages;

private slots:
  void initTestCase() {
    m_messages = specmixertest::captureMessages();
  }

  void cleanupTestCase() { specmixertest::releaseMessages(); }

  // Every row without a side effect goes through the generic table walk;
  // the four rows with side effects have tests of their own below.
  void bindingTableIsWalked() {
    ScreenHost host({true});
    auto *screen = new SpecEditorWidget;
    QVERIFY(host.install(screen));
    int count = 0;
    const BindingRow *rows = SpecEditorWidget::bindingTable(&count);
    // The count is pinned so that a row added to or taken from the table is noticed here. Without
    // the four rows below, 19 go through the walk.
    QCOMPARE(count, 23);
    std::vector<BindingRow> plain;
    // These controls do more than write their own item: transpose also writes item 67, the pedal
    // groups also write item 1, and Local Control starts the sweep. Rows are matched by control
    // name, so a renamed control would drop back into the plain walk.
    const QStringList withSideEffects = {"transpose", "localControl", "ssfilterPedal1",
                                         "ssfilterPedal2"};
    for (int i = 0; i < count; ++i)
      if (!withSideEffects.contains(QLatin1String(rows[i].control)))
        plain.push_back(rows[i]);
    QVERIFY(vqtest::walkBindingTable(host, screen, plain.data(), int(plain.size())));
  }

  void formTitlesComeFromTheScreen() {
    // Never installed in a host, so its group titles are still empty. The second screen shows that
    // installing fills them in.
    SpecEditorWidget bare;
    QVERIFY(bare.form()->precount->title().isEmpty());
    QVERIFY(bare.form()->ssfilterPedal2->title().isEmpty());
    ScreenHost host;
    auto *screen = new SpecEditorWidget;
    QVERIFY(host.install(screen));
    QCOMPARE(screen->form()->precount->title(), QString("Precount"));
    QCOMPARE(screen->form()->touch->title(), QString("Touch"));
    QCOMPARE(screen->form()->ssfilterPedal1->title(), QString("Pedal 1"));
    QCOMPARE(screen->form()->ssfilterPedal2->title(), QString("Pedal 2"));
    // isHidden() reports a widget's own hidden flag, so this holds although the screen itself is
    // never shown.
    QVERIFY(screen->pedalFilterSwitch(0)->isHidden());
  }

  // A switch of a bit field writes the whole value rebuilt from all
  // switches; bits without a switch are dropped.
  void bitFieldWrite_data() {
    // "stored" is the text put into the container before the click, "written" the number the click
    // must send, and "onAfter" the complete list of switches lit after a reload.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("written");
    QTest::addColumn<QStringList>("onAfter");
    // 32 lights the compressor alone; chorus adds 8, giving 40.
    QTest::newRow("chorus on over 32") << 1 << "32" << "ssfilterChorus" << 40
                                       << QStringList{"ssfilterChorus", "ssfilterCompressor"};
    // 4096 is bit 12, which has no switch. Rebuilding from the switches loses it, so tempo alone
    // gives 1 and not 4097.
    QTest::newRow("bit 12 shows nothing and is dropped")
        << 1 << "4096" << "ssfilterTempo" << 1 << QStringList{"ssfilterTempo"};
    QTest::newRow("not a number reads 0") << 1 << "abc" << "ssfilterHammerResponse" << 1024
                                          << QStringList{"ssfilterHammerResponse"};
    // 3 is control change (1) plus program change (2); pitch bend adds 8, giving 11.
    QTest::newRow("rx filter: pitch bend over 3")
        << 72 << "3" << "rxFilterPitchBend" << 11
        << QStringList{"rxFilterControlChange", "rxFilterProgramChange", "rxFilterPitchBend"};
    QTest::newRow("rx filter: bit 7 dropped") << 72 << "128" << "rxFilterChannelPressure" << 4
                                              << QStringList{"rxFilterChannelPressure"};
  }

  void bitFieldWrite() {
    QFETCH(int, id);
    QFETCH(QString, stored);
    QFETCH(QString, control);
    QFETCH(int, written);
    QFETCH(QStringList, onAfter);
    ScreenHost host;
    auto *screen = new SpecEditorWidget;
    QVERIFY(host.install(screen));
    // The value goes into the container behind the screen's back. Without the reload the switches
    // would still show the old value, and the click would rebuild the field from those.
    host.container()->setValue(stored, id, BN(), 0, false);
    screen->reload();
    host.clearWrites();
    screen->findChild<EditorPartsIlluminatedSwitchButton *>(control)->click();
    QVERIFY(host.expectSent(specKey(id), written));
    QVERIFY(host.expectStored(specKey(id), QString::number(written)));
    // The count covers seeding and click together, so the seeding must leave no undo step.
    QCOMPARE(host.undoCount(), 1);
    // Reads the switches back from the container, so the loop checks the stored value and not just
    // the state the click left behind.
    screen->reload();
    for (auto *sw : screen->findChildren<EditorPartsIlluminatedSwitchButton *>()) {
      // Both bit fields have switches on this screen, and PSID tells them apart. The pedal
      // switches share item 1 but are not listed in onAfter, so they are left out.
      if (sw->property("PSID").toInt() != id || sw->objectName().startsWith("pedal"))
        continue;
      // Passes when exactly one side is true: the switch is off and unlisted, or on and listed.
      QVERIFY2(sw->isOff() != onAfter.contains(sw->objectName()), qPrintable(sw->objectName()));
    }
  }

  // The pedal filters carry bits 7 and 8 of the stage-setting filter.
  void pedalFilterSetsItsBit_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("pedalValue");
    QTest::addColumn<int>("filter");
    // The filter starts at 32 on a fresh screen. Any pedal choice but Off adds the pedal's bit: 32
    // + 128 = 160 for pedal 1, 32 + 256 = 288 for pedal 2.
    QTest::newRow("pedal 1 stage inc") << "ssfilterPedal1" << "" << "Stage Inc" << 2 << (32 | 128);
    QTest::newRow("pedal 1 back to off") << "ssfilterPedal1" << "Stage Inc" << "Off" << 0 << 32;
    // Both choices need the bit, so the filter is 160 before and after, yet it is still expected
    // to be written again.
    QTest::newRow("pedal 1 on to stage dec") << "ssfilterPedal1" << "On" << "Stage Dec" << 3
                                             << (32 | 128);
    QTest::newRow("pedal 2 on") << "ssfilterPedal2" << "" << "On" << 1 << (32 | 256);
  }

  void pedalFilterSetsItsBit() {
    QFETCH(QString, group);
    QFETCH(QString, before);
    QFETCH(QString, choice);
    QFETCH(int, pedalValue);
    QFETCH(int, filter);
    ScreenHost host;
    auto *screen = new SpecEditorWidget;
    QVERIFY(host.install(screen));
    QWidget *radio = screen->findChild<QWidget *>(group);
    // The starting choice is made through the radio group as well, so its own writes have to be
    // cleared before the choice under test.
    if (!before.isEmpty())
      chooseRadio(radio, before);
    host.clearWrites();
    chooseRadio(radio, choice);
    const int pedalId = group.endsWith('1') ? 56 : 57;
    // Exactly two writes, in this order: the pedal's own item, then the stage-setting filter, item
    // 1.
    QCOMPARE(writtenIds(host), (QList<int>{pedalId, 1}));
    QCOMPARE(host.writes().at(0).value, pedalValue);
    QCOMPARE(host.writes().at(1).value, filter);
  }

  // Local Control off: All Sound Off on every channel (the channel is
  // clamped, so channel 15 gets it for parts 16 to 48) and a read of every
  // work tone; on: only the write.
  void localControlSweep() {
    ScreenHost host({true});
    auto *screen = new SpecEditorWidget;
    QVERIFY(host.install(screen));
    auto *sw = screen->findChild<EditorPartsIlluminatedSwitchButton *>("localControl");
    // The click only toggles, so the test depends on the switch starting as on.
    QVERIFY(!sw->isOff());
    host.keyboard()->clearReceivedMessages();
    host.clearWrites();
    sw->click();
    QVERIFY(sw->isOff());
    QVERIFY(host.expectSent(specKey(13), 0));
    // Parts 16 to 48 make 48 - 16 + 1 = 33 messages on channel 15. The comparison is retried while
    // events run; the plain checks on channels 0 to 14 below do not wait and rely on those
    // messages having arrived by then.
    QTRY_COMPARE(countControlChange(host.keyboard()->receivedMessages(), 15, 120), 33);
    for (int ch = 0; ch < 15; ++ch)
      QCOMPARE(countControlChange(host.keyboard()->receivedMessages(), ch, 120), 1);
    // Every answered read resets the controllers of its channel.
    QTRY_COMPARE(countControlChange(host.keyboard()->receivedMessages(), 15, 121), 33);
    // With every read answered, the sweep must not report a communication error.
    QVERIFY(m_messages->shown.isEmpty());

    host.keyboard()->clearReceivedMessages();
    host.clearWrites();
    sw->click();
    QVERIFY(host.expectSent(specKey(13), 1));
    // Absence cannot be awaited: a retried comparison with 0 would pass at once. The pause gives
    // stray messages time to arrive before the count.
    QTest::qWait(50);
    QCOMPARE(countControlChange(host.keyboard()->receivedMessages(), 0, 120), 0);
  }

  // A silent keyboard: every read fails, nothing is reset or written back,
  // and the failure is reported once.
  void localControlSweepReportsFailedReads() {
    ScreenHost host({true});
    auto *screen = new SpecEditorWidget;
    QVERIFY(host.install(screen));
    // Taken from the keyboard, changed in one field and set back, so the other fault settings stay
    // as they were.
    auto faults = host.keyboard()->faults();
    faults.silent = true;
    host.keyboard()->setFaults(faults);
    // The recorder is shared, so it is emptied here for the count of one to belong to this click,
    // and again at the end for the tests that follow.
    m_messages->shown.clear();
    screen->findChild<EditorPartsIlluminatedSwitchButton *>("localControl")->click();
    QTRY_COMPARE(m_messages->shown.size(), 1);
    QCOMPARE(m_messages->shown.at(0).text,
             kiv::lorb::gui::MessageDialog::messageText(kiv::lorb::gui::MessageDialog::CommunicationError));
    // An answered read would have sent controller 121 on its channel, as the sweep test above
    // shows; unanswered reads must send none.
    QCOMPARE(countControlChange(host.keyboard()->receivedMessages(), 0, 121), 0);
    m_messages->shown.clear();
  }

  void transposeResendsTemperament() {
    ScreenHost host;
    auto *screen = new SpecEditorWidget;
    QVERIFY(host.install(screen));
    auto *dial = screen->findChild<QDial *>("transpose");
    dial->setValue(66);
    // One change of the dial gives two writes: transpose (9) first, then the temperament type (67)
    // with its current value 0, though nobody changed it.
    QCOMPARE(writtenIds(host), (QList<int>{9, 67}));
    QCOMPARE(host.writes().at(1).value, 0);
  }

  // Long entry names ("16:Charukeshi", "Prog.Change Bank"): at the screen's
  // own size each one fits its box's text field whole, not cut at its start.
  void entryNamesFitTheirBox_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("entries");
    // The entry count is pinned so that the width loop below cannot pass on an empty or
    // half-filled list.
    QTest::newRow("temperament type") << "temperamentType" << 17;
    QTest::newRow("stage setting change") << "stageSettingChange" << 2;
  }

  void entryNamesFitTheirBox() {
    QFETCH(QString, box);
    QFETCH(int, entries);
    ScreenHost host;
    auto *screen = new SpecEditorWidget;
    QVERIFY(host.install(screen));
    // The widths mean something only after the layout has run, hence the resize, the show and the
    // event pass before measuring.
    screen->resize(screen->sizeHint());
    screen->show();
    QCoreApplication::processEvents();
    auto *combo = screen->findChild<QComboBox *>(box);
    QVERIFY(combo);
    QCOMPARE(combo->count(), entries);
    // initFrom() fills in only what all widgets share, such as rectangle and font. Whether the box
    // is editable must be set by hand, as the style may place the text field differently for it.
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i) {
      const QString text = combo->itemText(i);
      // The line edit of an editable box keeps a few pixels of margin.
      const int needs = combo->fontMetrics().horizontalAdvance(text) + (combo->isEditable() ? 4 : 0);
      QVERIFY2(needs <= field.width(),
               qPrintable(QString("\"%1\" needs %2 px, the field has %3").arg(text).arg(needs).arg(field.width())));
    }
    vqtest::shoot(*screen, "spec-temperament");
  }

  void deviceIdAll() {
    ScreenHost host;
    auto *screen = new SpecEditorWidget;
    QVERIFY(host.install(screen));
    auto *combo = screen->findChild<QComboBox *>("deviceId");
    QCOMPARE(combo->currentText(), QString("All"));
    combo->setCurrentIndex(combo->findText("16"));
    // The list shows the id one higher than it is sent: "16" goes out as 15. "All" has a number of
    // its own, 127, while the container keeps the word.
    QVERIFY(host.expectSent(specKey(52), 15));
    host.clearWrites();
    combo->setCurrentIndex(combo->findText("All"));
    QVERIFY(host.expectSent(specKey(52), 127));
    QVERIFY(host.expectStored(specKey(52), "All"));
  }

  void tuningInHertz_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    // One step is 0.1 Hz around 512 = 440.0. So 267 gives 440 - 24.5 = 415.5, and 771 gives 440 +
    // 25.9 = 465.9.
    QTest::newRow("centre") << 512 << "440.0";
    QTest::newRow("lowest") << 267 << "415.5";
    QTest::newRow("highest") << 771 << "465.9";
  }

  void tuningInHertz() {
    QFETCH(int, value);
    QFETCH(QString, text);
    ScreenHost host;
    auto *screen = new SpecEditorWidget;
    QVERIFY(host.install(screen));
    auto *dial = screen->findChild<kiv::ted::gui::MasterTuneDial *>("masterFine");
    // Asks for the text directly without moving the dial.
    QCOMPARE(dial->valueText(value), text);
  }

  void olderModelHidesAudioAndRxFilter() {
    // The current model is a global shared with the other tests. It must be the older one while
    // the screen is built and installed, and be put back afterwards.
    const kiv::lorb::data::KeyboardInfo *before = kiv::lorb::data::KeyboardInfo::current;
    kiv::lorb::data::KeyboardInfo::current = kiv::lorb::data::Ld520v0100Info::instance();
    ScreenHost host;
    auto *screen = new SpecEditorWidget;
    // The result is kept and checked only after the model is restored: a failing QVERIFY returns
    // at once and would leave the older model set for later tests.
    const bool installed = host.install(screen);
    kiv::lorb::data::KeyboardInfo::current = before;
    QVERIFY(installed);
    QVERIFY(screen->form()->audioVolumeWidget->isHidden());
    QVERIFY(screen->form()->midiRxFilterWidget->isHidden());
    // Hidden controls are still bound and reloaded.
    host.container()->setValue("2", 72, BN(), 0, false);
    screen->reload();
    QVERIFY(!screen->form()->rxFilterProgramChange->isOff());
  }

  void patchScreenLocalKeys() {
    // Two instances, to show that the set of local keys does not depend on the widget it is asked
    // from.
    SpecPatchEditorWidget a, b;
    const QSet<QString> keys = a.localKeys();
    const QString volume = PsDataContainer::makeCategoryKey(PS::PATCH, 3, BN(), 0);
    const QString pan = PsDataContainer::makeCategoryKey(PS::PATCH, 4, BN(), 0);
    QVERIFY(!keys.contains(volume));
    QVERIFY(!keys.contains(pan));
    QVERIFY(keys.contains(PsDataContainer::makeCategoryKey(PS::PATCH, 228, BN{0}, 0)));
    QCOMPARE(b.localKeys(), keys);
    // Serves only to look up keys: each local key has to name an item that a stage-setting
    // container knows.
    PsDataContainer probe(PS::PATCH);
    for (const QString &k : keys)
      QVERIFY2(probe.hasItemId(k), qPrintable(k));
  }

  void patchScreenDialsWriteTheirItems() {
    ScreenHost host;
    auto *patch = new SpecPatchEditorWidget;
    QVERIFY(host.install(patch));
    // Setting a dial to the value it already has emits no change, so this relies on pan not
    // starting at its minimum.
    patch->masterPanDial->setValue(patch->masterPanDial->minimum());
    QVERIFY(host.expectSent(PsDataContainer::makeCategoryKey(PS::PATCH, 4, BN(), 0),
                            patch->masterPanDial->minimum()));
  }

  void picture() {
    ScreenHost host;
    auto *screen = new SpecEditorWidget;
    QVERIFY(host.install(screen));
    // The stage-setting screen gets a host of its own and is installed there before its dials are
    // attached to the system screen.
    ScreenHost patchHost;
    auto *patch = new SpecPatchEditorWidget;
    QVERIFY(patchHost.install(patch));
    screen->attachPatchEditor(patch);
    // 40 lights chorus and compressor (8 + 32). The 5 below lights control change and channel
    // pressure (1 + 4).
    host.container()->setValue("40", 1, BN(), 0, false);
    host.container()->setValue("5", 72, BN(), 0, false);
    host.container()->setValue("537", 3, BN(), 0, false);
    host.container()->setValue("Stage Inc", 56, BN(), 0, false);
    host.container()->setValue("03:Pythagorean", 67, BN(), 0, false);
    screen->reload();
    // Attaching moves the dials into the system screen's form, while the widget they came from
    // stays hidden.
    QCOMPARE(patch->masterVolumeDial->parentWidget(), screen->form()->masterVolumeBase);
    QVERIFY(patch->isHidden());
    screen->resize(screen->sizeHint().expandedTo(QSize(644, 470)));
    screen->show();
    vqtest::shoot(*screen, "speceditor");
  }
};

VQ_TEST_MAIN(TestSpecEditor)
#include "tst_speceditor.moc"

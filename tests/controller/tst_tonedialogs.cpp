// The tone editor's small windows: level meter, MIDI message log,
// unsaved-file dialog and preference dialog.

#include <QtTest>
#include <QtWidgets>

#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/dialogs/levelmeter.h"
#include "ted/gui/dialogs/logform.h"
#include "ted/gui/dialogs/preferencedialog.h"
#include "ted/gui/dialogs/unsavedfilecheckform.h"
#include "tests/emu/emufixture.h"
#include "tests/support/testmain.h"

using namespace kiv::ted::gui;
using kiv::lorb::comm::KeyboardCommunicator;
using kiv::ted::data::ToneEditorSettings;

namespace {
// Tests four small windows of the tone editor by working their child widgets as a user would and
// reading back signals, texts, settings and opened devices. Widgets and dialogs are made afresh
// inside each test, while the settings object, created in initTestCase on a temporary directory,
// is shared and keeps its values. Tests that need MIDI install their own emulated keyboard, and
// delete the communicator before they uninstall it. shownLines and values reduce a log or a signal
// record to plain lists that can be compared.
QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// Filtered lines are hidden and stay in the list, so count() alone would not show what the user
// sees.
QStringList shownLines(QListWidget *log) {
  QStringList out;
  for (int i = 0; i < log->count(); ++i)
    if (!log->item(i)->isHidden())
      out << log->item(i)->text();
  return out;
}

// valueChanged carries the column first and the value second. Picking out one column keeps a
// comparison independent of reports from the others.
QList<int> values(const QSignalSpy &spy, int column) {
  QList<int> out;
  for (const QList<QVariant> &args : spy)
    if (args.at(0).toInt() == column)
      out << args.at(1).toInt();
  return out;
}
} // namespace

class TestToneDialogs : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    // The settings are a singleton, so they must be created before a test calls
    // ToneEditorSettings::instance().
    ToneEditorSettings::create(m_dir.filePath("toneeditor.ini"));
  }

  // A click at the top of a column sets 127, at the bottom 0; the value is
  // announced on the column's next tick.
  void levelMeterClicks_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("value");
    // Columns are 24 pixels wide, so x 5, 50 and 80 fall in columns 0, 2 and 3.
    QTest::newRow("top of column 0") << 5 << 0 << 0 << 127;
    QTest::newRow("bottom of column 2") << 50 << 100 << 2 << 0;
    // Half of 127 is 63.5, and the fraction is cut off.
    QTest::newRow("middle of column 3") << 80 << 50 << 3 << 63;
  }
  void levelMeterClicks() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, column);
    QFETCH(int, value);
    LevelMeter meter;
    meter.resize(400, 100);
    // The spy has to exist before the press, or it could miss the report.
    QSignalSpy spy(&meter, &LevelMeter::valueChanged);
    QTest::mousePress(&meter, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QCOMPARE(meter.value(column), value);
    // The value changes at once, but its report waits for the timer. No event loop has run since
    // the press, so nothing may have been recorded yet.
    QVERIFY(spy.isEmpty());
    QVERIFY(spy.wait(1000));
    QCOMPARE(spy.first(), (QList<QVariant>{column, value}));
  }

  void levelMeterPoints() {
    LevelMeter meter;
    meter.resize(400, 100);
    // An x up to a column's width left of the edge still counts as column 0, as -10 shows, while
    // -30 is ignored. A y outside the widget is held at the nearest end of the range, so a drag
    // that overshoots reaches 127 or 0 exactly.
    meter.setValueAtPoint(-10, -50);   // just left of the widget, above it
    QCOMPARE(meter.value(0), 127);
    meter.setValueAtPoint(-30, 50);    // too far left: nothing
    QCOMPARE(meter.value(0), 127);
    meter.setValueAtPoint(30, 500);    // below the widget
    QCOMPARE(meter.value(1), 0);
    // The default 16 columns end at pixel 383; pixel 384 belongs to none, though the widget is 400
    // wide.
    QCOMPARE(meter.columnAt(16 * 24), -1);
    QCOMPARE(meter.columnAt(15 * 24 + 23), 15);
  }

  // A fast drag gives at most one report per column and tick, with the
  // value current at the tick; a settled value is not announced twice.
  void levelMeterThrottles() {
    LevelMeter meter;
    meter.resize(400, 127);
    QSignalSpy spy(&meter, &LevelMeter::valueChanged);
    // No events are handled inside this loop, so no tick can fall between the six values and just
    // the last, 60, is reported.
    for (int v = 10; v <= 60; v += 10)
      meter.setValue(0, v);
    QVERIFY(spy.wait(1000));
    QCOMPARE(values(spy, 0), QList<int>{60});
    meter.setValue(0, 20);
    meter.setValue(0, 60);   // back to the announced value before the tick
    // Several full intervals pass, so a wrongly repeated 60 would have had time to arrive.
    QTest::qWait(3 * LevelMeter::kSendIntervalMs);
    QCOMPARE(values(spy, 0), QList<int>{60});
    // The first tick always reports, even a 0.
    meter.setValue(5, 0);
    QTRY_COMPARE(values(spy, 5), QList<int>{0});
  }

  // resetAll reports every column's 0 in order; a column set back to its
  // earlier value afterwards is announced again.
  void levelMeterResetAll() {
    LevelMeter meter;
    meter.setColumnCount(3);
    QSignalSpy spy(&meter, &LevelMeter::valueChanged);
    // Column 1 must have been announced as 60 before the reset; otherwise the later 60 would be
    // new in any case and prove nothing.
    meter.setValue(1, 60);
    QTRY_COMPARE(values(spy, 1), QList<int>{60});
    spy.clear();
    meter.resetAll();
    // Checked without waiting: resetAll emits its reports directly and does not leave them to the
    // ticks.
    QCOMPARE(spy.size(), 3);
    for (int i = 0; i < 3; ++i)
      QCOMPARE(spy.at(i), (QList<QVariant>{i, 0}));
    spy.clear();
    // The reset has also replaced the last announced value by 0, so 60 counts as a change again.
    // Had the old 60 been kept, this report would be suppressed.
    meter.setValue(1, 60);
    QTRY_COMPARE(values(spy, 1), QList<int>{60});
    // Shrinking to one column and growing to four gives the new columns a value of 0.
    QCOMPARE(meter.setColumnCount(1), 1);
    QCOMPARE(meter.setColumnCount(4), 4);
    QCOMPARE(meter.value(3), 0);
  }

  void levelMeterPicture() {
    LevelMeter meter;
    // Exactly wide enough for 16 columns of 24 pixels, filled with a staircase from 0 to 120.
    meter.resize(16 * 24, 80);
    for (int i = 0; i < 16; ++i)
      meter.setValue(i, i * 8);
    vqtest::shoot(meter, "levelmeter");
  }

  void logLines() {
    // Blanks stand between the bytes but not after the last one, unlike in the controller panel's
    // manual sender line.
    QCOMPARE(LogForm::hexLine(hex("f07e7f0901f7")), QStringLiteral("F0 7E 7F 09 01 F7"));
    QCOMPARE(LogForm::hexLine(QByteArray()), QString());
  }

  // The user's filter edits and the behaviour refilter every line; new
  // lines are filtered as they arrive; an invalid pattern matches nothing.
  void logFilter_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QStringList>("shown");
    // The texts as the log shows them: byte arrays become hexadecimal lines, while a string is
    // kept as it is.
    const QStringList all{"F0 7E 7F 09 01 F7", "B0 07 64", "received: 90 3C 40"};
    // Behaviour 0 shows the matching lines and 1 hides them. An empty pattern matches every line,
    // so including shows all and excluding none.
    QTest::newRow("empty include") << "" << 0 << all;
    QTest::newRow("empty exclude") << "" << 1 << QStringList();
    QTest::newRow("lower-case include") << "f0 7e" << 0 << QStringList{all[0]};
    // The pattern is a regular expression. The anchor ties it to the start of the line, so just
    // the line beginning with B0 goes.
    QTest::newRow("exclude") << "^B0" << 1 << QStringList{all[0], all[2]};
    QTest::newRow("invalid include") << "(" << 0 << QStringList();
    // An invalid pattern matches nothing, so excluding by it hides nothing. While typing, a
    // half-finished expression passes through this state.
    QTest::newRow("invalid exclude") << "(" << 1 << all;
  }
  void logFilter() {
    QFETCH(QString, pattern);
    QFETCH(int, behaviour);
    QFETCH(QStringList, shown);
    LogForm form;
    auto *log = form.findChild<QListWidget *>("log");
    auto *filter = form.findChild<QLineEdit *>("filter");
    form.findChild<QComboBox *>("filterBehavior")->setCurrentIndex(behaviour);
    // The first line arrives before the pattern is typed and the other two after it, so one test
    // covers both filtering existing lines and filtering new ones.
    form.append(hex("f07e7f0901f7"));
    QTest::keyClicks(filter, pattern);
    form.append(hex("b00764"));
    form.append(QStringLiteral("received: 90 3C 40"));
    QCOMPARE(shownLines(log), shown);
    // QLineEdit emits textEdited for typing but not for setText, so a pattern set by code leaves
    // the shown lines alone.
    filter->setText("zzz");   // set from code: no refiltering
    QCOMPARE(shownLines(log), shown);
    QTest::mouseClick(form.findChild<QPushButton *>("clear"), Qt::LeftButton);
    // Counts hidden lines as well: clearing must remove them too, or they could come back with the
    // next filter.
    QCOMPARE(log->count(), 0);
  }

  // Wired to the device handler, the log shows the sent messages and the
  // received ones in the order they happened.
  void logFollowsTraffic() {
    kiv::emu::EmuFixture fx;
    kiv::lorb::comm::CommTiming::setIdlePollMs(1);
    fx.install(kiv::emu::EmuFixture::Options());
    KeyboardCommunicator *comm = KeyboardCommunicator::instance();
    QVERIFY(comm->isConnected());
    LogForm form;
    // append is overloaded for bytes and text, so the overload has to be named. The queued
    // connection runs append in the form's own thread, from its event loop and not inside the
    // sending call.
    connect(comm->deviceHandler(), &kiv::lorb::midi::DeviceHandler::sent, &form,
            QOverload<QByteArray>::of(&LogForm::append), Qt::QueuedConnection);
    comm->sendMidiMessage(hex("b0 07 64"));
    QVERIFY(fx.kbd->waitForReceived(1));
    // The first sent line must be in the log before the next one is appended directly. Otherwise
    // that line could overtake the one still queued, and the order checked below would depend on
    // timing.
    QTRY_COMPARE(form.findChild<QListWidget *>("log")->count(), 1);
    form.append(QStringLiteral("received: F0 7E 7F 09 01 F7"));
    comm->sendMidiMessage(hex("c0 05"));
    QTRY_COMPARE(form.findChild<QListWidget *>("log")->count(), 3);
    QCOMPARE(shownLines(form.findChild<QListWidget *>("log")),
             (QStringList{"B0 07 64", "received: F0 7E 7F 09 01 F7", "C0 05"}));
    form.resize(form.size());
    vqtest::shoot(form, "logform");
    // The communicator is deleted while the fixture is still installed. The form is still alive
    // here too, and Qt drops the connection when the sender goes.
    delete comm;
    fx.uninstall();
  }

  // OK, Cancel and Escape reach the caller; the ticks survive the close.
  void unsavedAnswers_data() {
    QTest::addColumn<int>("answer");   // 0 OK, 1 Cancel, 2 Escape
    QTest::addColumn<int>("result");
    QTest::newRow("ok") << 0 << int(QDialog::Accepted);
    QTest::newRow("cancel") << 1 << int(QDialog::Rejected);
    QTest::newRow("escape") << 2 << int(QDialog::Rejected);
  }
  void unsavedAnswers() {
    QFETCH(int, answer);
    QFETCH(int, result);
    UnsavedFileCheckForm dialog;
    QCOMPARE(dialog.checkedFiles(), QList<UnsavedFileCheckForm::File>());
    const unsigned patch = kiv::lorb::sysex::PS::PATCH;
    // A tick set on an earlier list must not survive setFiles; that is what "Old" is here for.
    dialog.setFiles({{"Old", patch}});
    dialog.findChild<QCheckBox *>()->setChecked(true);
    dialog.setFiles({{"Grand", patch}, {"Grand", patch}, {"Strings", 3}});
    // The boxes are looked up after the last setFiles call and inside the scroll area, so they are
    // the ones of the current list.
    QList<QCheckBox *> boxes = dialog.findChild<QScrollArea *>("scrollArea")->widget()->findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 3);
    // The ending comes from the file's type number: PATCH gives ".patch" and 3 gives ".tone".
    QCOMPARE(boxes[0]->text(), QStringLiteral("Grand.patch"));
    QCOMPARE(boxes[2]->text(), QStringLiteral("Strings.tone"));
    QCOMPARE(dialog.checkedFiles(), QList<UnsavedFileCheckForm::File>());
    // The middle box is ticked, then all are inverted, which leaves the first and the third. As
    // two files have the same name and type, the result must go by box; a lookup by name would mix
    // them up.
    boxes[1]->setChecked(true);
    QTest::mouseClick(dialog.findChild<QPushButton *>("invertCheck"), Qt::LeftButton);
    const QList<UnsavedFileCheckForm::File> expected{{"Grand", patch}, {"Strings", 3}};
    QCOMPARE(dialog.checkedFiles(), expected);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    vqtest::shoot(dialog, "unsavedfilecheckform");
    auto *box = dialog.findChild<QDialogButtonBox *>("buttonBox");
    if (answer == 0)
      QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    else if (answer == 1)
      QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    else
      QTest::keyClick(&dialog, Qt::Key_Escape);
    // Closing just hides the dialog, which lives on the stack, so result and ticks can still be
    // read, and the buttons still work below.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), result);
    QCOMPARE(dialog.checkedFiles(), expected);
    QTest::mouseClick(dialog.findChild<QPushButton *>("allUncheck"), Qt::LeftButton);
    QVERIFY(dialog.checkedFiles().isEmpty());
    QTest::mouseClick(dialog.findChild<QPushButton *>("allCheck"), Qt::LeftButton);
    QCOMPARE(dialog.checkedFiles().size(), 3);
  }

  // Without devices the lists are empty and OK opens nothing; with the
  // keyboard present OK stores the names shown and opens that pair by name.
  void preferenceDialog() {
    kiv::emu::EmuFixture fx;
    fx.install(kiv::emu::EmuFixture::Options());
    KeyboardCommunicator *comm = KeyboardCommunicator::instance();
    QVERIFY(comm->isConnected());
    // Unplugged after the connection was made but before the dialog is built, so the dialog finds
    // no devices to list.
    fx.kbd->unplug();
    ToneEditorSettings *settings = ToneEditorSettings::instance();
    // Stored as "1" first, so the ticked box below shows that the dialog reads the settings;
    // unticking it then shows that OK writes them.
    settings->setValue("MidiThru", "1");
    settings->writeFiles();
    {
      PreferenceDialog empty;
      auto *in = empty.findChild<QComboBox *>("midiInDevice");
      QCOMPARE(in->count(), 0);
      QVERIFY(empty.findChild<QCheckBox *>("midiThru")->isChecked());
      empty.findChild<QCheckBox *>("midiThru")->setChecked(false);
      empty.show();
      QTest::mouseClick(empty.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
      QCOMPARE(empty.result(), int(QDialog::Accepted));
      // With no device to choose, OK stores an empty name and still closes as accepted.
      QCOMPARE(settings->value("MidiInDevice").toString(), QString());
      QCOMPARE(settings->value("MidiThru").toString(), QStringLiteral("0"));
    }
    fx.plugKeyboard();
    // Closes the devices, so that an open output further down can only be the work of the dialog's
    // OK.
    comm->deviceHandler()->close();
    {
      PreferenceDialog dialog;
      auto *in = dialog.findChild<QComboBox *>("midiInDevice");
      auto *out = dialog.findChild<QComboBox *>("midiOutDevice");
      QVERIFY(in->count() >= 1);
      // The stored name is empty from the round before and matches no device, so the first entry
      // is selected.
      QCOMPARE(in->currentIndex(), 0);
      QVERIFY(!dialog.findChild<QCheckBox *>("midiThru")->isChecked());
      // Chosen by port name, since its position depends on how the ports are enumerated.
      in->setCurrentIndex(in->findText(kiv::emu::EmuFixture::portName()));
      out->setCurrentIndex(out->findText(kiv::emu::EmuFixture::portName()));
      dialog.findChild<QCheckBox *>("midiThru")->setChecked(true);
      dialog.findChild<QCheckBox *>("logSentMidiMessage")->setChecked(true);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      vqtest::shoot(dialog, "preferencedialog");
      QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
      QVERIFY(!dialog.isVisible());
      QVERIFY(comm->deviceHandler()->outDevice());
      QVERIFY(comm->deviceHandler()->isMidiThru());
    }
    // The names were written to the per-user file and select the same
    // devices next time; Cancel changes nothing.
    QSettings user(settings->userIniPath(), QSettings::IniFormat);
    QCOMPARE(user.value("MidiOutDevice").toString(), kiv::emu::EmuFixture::portName());
    // The key ends in "Messages", while the check box is named "logSentMidiMessage"; the two must
    // not be mixed up.
    QCOMPARE(user.value("LogSentMidiMessages").toString(), QStringLiteral("1"));
    {
      PreferenceDialog again;
      QCOMPARE(again.findChild<QComboBox *>("midiInDevice")->currentText(), kiv::emu::EmuFixture::portName());
      QVERIFY(again.findChild<QCheckBox *>("midiThru")->isChecked());
      // The box is changed before Cancel, so a dialog that stored its state on every way out would
      // be caught by the two checks below.
      again.findChild<QCheckBox *>("midiThru")->setChecked(false);
      again.show();
      QTest::mouseClick(again.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
      QCOMPARE(settings->value("MidiThru").toString(), QStringLiteral("1"));
      QVERIFY(comm->deviceHandler()->isMidiThru());
    }
    delete comm;
    fx.uninstall();
  }

  // OK opens the devices whose names are shown, even when a port went away
  // while the dialog was open and the positions no longer match.
  void preferencePicksByName() {
    kiv::emu::EmuFixture fx;
    fx.install(kiv::emu::EmuFixture::Options());
    KeyboardCommunicator *comm = KeyboardCommunicator::instance();
    QVERIFY(comm->isConnected());
    // The returned handles are kept because removePort needs them; "Synth C" is later found by its
    // name.
    auto bIn = fx.backend->addInput("Synth B", false);
    auto bOut = fx.backend->addOutput("Synth B", false);
    fx.backend->addInput("Synth C", false);
    fx.backend->addOutput("Synth C", false);
    {
      PreferenceDialog dialog;
      auto *in = dialog.findChild<QComboBox *>("midiInDevice");
      auto *out = dialog.findChild<QComboBox *>("midiOutDevice");
      in->setCurrentIndex(in->findText("Synth C"));
      out->setCurrentIndex(out->findText("Synth C"));
      // Makes sure that "Synth C" stands behind "Synth B"; if it didn't, removing B would not move
      // it and the test would prove nothing.
      QVERIFY(in->currentIndex() > in->findText("Synth B"));
      fx.backend->removePort(bIn);
      fx.backend->removePort(bOut);
      // Enumerated again elsewhere: "Synth C" moved from position 2 to 1.
      comm->deviceHandler()->refreshDeviceLists();
      dialog.show();
      QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
    QVERIFY(fx.backend->output("Synth C")->isOpen());
    QVERIFY(fx.backend->input("Synth C")->isOpen());
    // The emulated keyboard's port was in use at the start, so OK has to close the former output
    // when it opens the new one.
    QVERIFY(!fx.backend->output(kiv::emu::EmuFixture::portName())->isOpen());
    QCOMPARE(ToneEditorSettings::instance()->value("MidiOutDevice").toString(), QStringLiteral("Synth C"));
    delete comm;
    fx.uninstall();
  }
};

// Like the other tests with Q_OBJECT in a .cpp file, this one ends by including its own moc
// output.
VQ_TEST_MAIN(TestToneDialogs)
#include "tst_tonedialogs.moc"

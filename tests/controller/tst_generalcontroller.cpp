// The controller test panel against the emulated keyboard: what each
// control sends is read back from the keyboard's port, byte for byte.

#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <functional>

#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "ted/gui/controller/generalcontroller.h"
#include "tests/emu/emufixture.h"
#include "tests/support/testmain.h"

using kiv::ted::gui::GeneralController;
using kiv::lorb::comm::KeyboardCommunicator;

// Drives the controller panel through its child widgets and compares what arrives at an emulated
// keyboard. One panel and one keyboard, set up in initTestCase, serve the whole class, and their
// state carries over from row to row and from test to test, so the order of both matters. perform
// turns a step's text into a widget action, capture runs it and returns the messages it caused,
// and messages compares these with the table. The later tests cover what the table can't express,
// such as editing keys and a mouse release outside a key.
Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {
QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }
// A single-byte message that none of the expected lists contains. If a control sent it too,
// capture could end too early.
const QByteArray kMarker = QByteArray(1, char(0xF8));
} // namespace

class TestGeneralController : public QObject {
  Q_OBJECT
  kiv::emu::EmuFixture m_fx;
  // Set in initTestCase; child and the tests use it without checking for null.
  GeneralController *m_panel = nullptr;

  // Looks a control up by type and object name. A missing name ends the whole run, so callers may
  // use the result unchecked.
  template <class T> T *child(const QString &name) {
    T *w = m_panel->findChild<T *>(name);
    if (!w)
      qFatal("no control %s", qPrintable(name));
    return w;
  }

  // The messages the keyboard received while `action` ran: a marker sent
  // after it ends the capture, as the queue keeps the order.
  QList<QByteArray> capture(const std::function<void()> &action) {
    // The keyboard's list keeps growing over the whole run, so the position before the action
    // marks where this capture begins.
    const int before = m_fx.kbd->receivedMessages().size();
    action();
    KeyboardCommunicator::instance()->sendMidiMessage(kMarker);
    QList<QByteArray> all;
    QElapsedTimer waited;
    waited.start();
    // Both conditions are needed: the marker of the previous capture may still be the last entry,
    // and without the size check the loop would end before anything new had arrived.
    while (!((all = m_fx.kbd->receivedMessages()).size() > before && all.last() == kMarker)) {
      // On a time-out the result is a made-up entry and not an empty list, so rows that expect
      // silence fail as well.
      if (waited.elapsed() > 5000)
        return {QByteArray("time-out")};
      // Waiting this way keeps the event loop running, so queued signals are still delivered.
      QTest::qWait(1);
    }
    // Cuts off the older messages and the marker: with 3 entries before and 6 after, mid(3, 2)
    // returns the two in between.
    return all.mid(before, all.size() - before - 1);
  }

  // Performs one step of a row: "slider:<name>", "spin:<name>",
  // "combo:<name>", "click:<name>" (value ignored), "type:<text>" (then Return).
  void perform(const QString &action, int value) {
    const QString kind = action.section(':', 0, 0);
    // Takes everything after the first colon, so a text to be typed may contain colons itself.
    const QString arg = action.section(':', 1);
    if (kind == "slider") {
      child<QSlider>(arg)->setValue(value);
    } else if (kind == "spin") {
      child<QSpinBox>(arg)->setValue(value);
    } else if (kind == "combo") {
      QComboBox *box = child<QComboBox>(arg);
      box->setCurrentIndex(value);
      // Qt emits activated for a user's choice but not for setCurrentIndex, so it is emitted by
      // hand. This also makes a row work when the box already stands at that index.
      emit box->activated(value);
    } else if (kind == "click") {
      // click() acts like a user's click: it toggles a checkable button and emits clicked, even on
      // a radio button that is already checked.
      child<QAbstractButton>(arg)->click();
    } else if (kind == "type") {
      QLineEdit *line = child<QLineEdit>("lineEdit_MMSender");
      line->clear();
      // Keys go in one by one, so the line's filter sees each character, unlike with a paste.
      QTest::keyClicks(line, arg);
      QTest::keyClick(line, Qt::Key_Return);
    } else if (kind == "paste") {
      // Pasted text reaches the line in one edit: only its last character
      // is filtered.
      QLineEdit *line = child<QLineEdit>("lineEdit_MMSender");
      line->clear();
      // This replaces the content of the application's clipboard and does not restore it.
      QApplication::clipboard()->setText(arg);
      QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
      QTest::keyClick(line, Qt::Key_Return);
    }
  }

private slots:
  void initTestCase() {
    // capture waits for the queue after each action, so short polling times keep the long table
    // quick.
    kiv::lorb::comm::CommTiming::setSyncPollMs(1);
    kiv::lorb::comm::CommTiming::setIdlePollMs(1);
    // The keyboard has to be connected before the panel is made and used. If one of these checks
    // fails, QtTest runs none of the tests.
    m_fx.install(kiv::emu::EmuFixture::Options());
    QVERIFY(KeyboardCommunicator::instance()->isConnected());
    m_panel = GeneralController::instance();
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel));
  }

  void cleanupTestCase() {
    // The communicator goes before the fixture is uninstalled, so it is never left alive without
    // the emulated ports it was connected through.
    delete KeyboardCommunicator::instance();
    m_fx.uninstall();
  }

  // Making the panel sent nothing; its first state is the form's.
  void construction() {
    QCOMPARE(GeneralController::instance(), m_panel);
    QCOMPARE(m_panel->windowTitle(), QStringLiteral("GeneralController"));
    // With 9x note-offs chosen, a release goes out as a note-on with velocity 0, so there is no
    // release velocity to set.
    QVERIFY(!child<QSpinBox>("spinBox_NOffVel")->isEnabled());
    QVERIFY(!child<QSlider>("Slider_NOffVel")->isEnabled());
    QVERIFY(child<QRadioButton>("radioButton_NOT9")->isChecked());
    QVERIFY(child<QRadioButton>("radioButton_GMOFF")->isChecked());
    QVERIFY(child<QPushButton>("pushButton_LocalCtrl")->isChecked());
    // The row "gs reset first device" sets no device itself and relies on this preselection, whose
    // device byte is 10.
    QCOMPARE(child<QComboBox>("comboBox_GSReset")->currentText(), QStringLiteral("17"));
    QCOMPARE(child<QComboBox>("comboBox_Ass3")->currentText(), QStringLiteral("49 Attack"));
    // Restricted to direct children, so buttons nested deeper would not count as keys.
    const QList<QPushButton *> keys =
        child<QWidget>("widget_key")->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(keys.size(), 128);
    // The last white key (note 127) is the rightmost; black keys of the
    // first octave stand at 52, 64, 88, 100 and 112.
    QCOMPARE(child<QPushButton>("key127")->x(), 45 + 74 * 12);
    QCOMPARE(child<QPushButton>("key1")->x(), 52);
    QCOMPARE(child<QPushButton>("key10")->x(), 112);
    // An octave is 7 white keys of 12 pixels, so the next C sharp lies 84 further right.
    QCOMPARE(child<QPushButton>("key13")->x(), 52 + 84);
  }

  // Each row's steps run in order; the last step's messages are compared.
  // A leading step moves a control off the value the row needs.
  void messages_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("values");
    // QtTest stores column values as QVariant, which is why QList<QByteArray> is declared as a
    // metatype at the top.
    QTest::addColumn<QList<QByteArray>>("expected");
    // steps and values run in parallel and need the same length, so a step that ignores its value
    // still gets a 0.
    auto row = [](const char *name, QStringList steps, QList<int> values, QList<QByteArray> expected) {
      QTest::newRow(name) << steps << values << expected;
    };
    // The bend goes out as value + 8192, low 7 bits first: -8192 becomes 0 and so 00 00, -1
    // becomes 8191 and so 7F 3F, and 8191 becomes 16383 and so 7F 7F.
    row("bend -8192", {"slider:Slider_Bend"}, {-8192}, {hex("e0 00 00")});
    row("bend -1", {"slider:Slider_Bend"}, {-1}, {hex("e0 7f 3f")});
    row("bend 0", {"slider:Slider_Bend"}, {0}, {hex("e0 00 40")});
    row("bend 1", {"slider:Slider_Bend"}, {1}, {hex("e0 01 40")});
    row("bend 8191", {"slider:Slider_Bend"}, {8191}, {hex("e0 7f 7f")});
    // The sum is simply 100, hexadecimal 64. Exactly one message may come, also when the value is
    // set through the spin box.
    row("bend by spin box", {"spin:spinBox_Bend"}, {8191 - 8191 + 100}, {hex("e0 64 40")});
    row("fine tune -99", {"spin:spinBox_MasterFTune"}, {-99}, {hex("f0 7f 7f 04 03 52 00 f7")});
    row("fine tune 0", {"spin:spinBox_MasterFTune"}, {0}, {hex("f0 7f 7f 04 03 00 40 f7")});
    // One step up from the centre adds 82: 8192 + 82 = 8274, split into 52 (low) and 40 (high).
    row("fine tune 1", {"spin:spinBox_MasterFTune"}, {1}, {hex("f0 7f 7f 04 03 52 40 f7")});
    row("fine tune 99", {"spin:spinBox_MasterFTune"}, {99}, {hex("f0 7f 7f 04 03 2e 7f f7")});
    row("coarse tune -24", {"spin:spinBox_MasterCTune"}, {-24}, {hex("f0 7f 7f 04 04 00 28 f7")});
    row("coarse tune 0", {"spin:spinBox_MasterCTune"}, {0}, {hex("f0 7f 7f 04 04 00 40 f7")});
    row("coarse tune 24", {"spin:spinBox_MasterCTune"}, {24}, {hex("f0 7f 7f 04 04 00 58 f7")});
    // The high half of the parameter number goes first, on controller 65, then the low half on 64.
    // NRPN uses 63 and 62 in the same order.
    row("rpn null", {"combo:comboBox_RPN"}, {5}, {hex("b0 65 7f"), hex("b0 64 7f")});
    row("nrpn parc decay", {"combo:comboBox_NRPN"}, {14}, {hex("b0 63 0c"), hex("b0 62 40")});
    // The button starts out checked, so this click switches it off and the next row's click on
    // again. Run alone, the next row would see 00.
    row("local control off", {"click:pushButton_LocalCtrl"}, {0}, {hex("b0 7a 00")});
    row("local control on", {"click:pushButton_LocalCtrl"}, {0}, {hex("b0 7a 7f")});
    row("gm1", {"click:radioButton_GML1"}, {0}, {hex("f0 7e 7f 09 01 f7")});
    // The button is already checked here, yet the message has to go out a second time.
    row("gm1 again", {"click:radioButton_GML1"}, {0}, {hex("f0 7e 7f 09 01 f7")});
    row("gm off", {"click:radioButton_GMOFF"}, {0}, {hex("f0 7e 7f 09 02 f7")});
    row("program 128", {"combo:comboBox_ProChange"}, {127}, {hex("c0 7f")});
    row("program 001", {"combo:comboBox_ProChange"}, {0}, {hex("c0 00")});
    row("mono 16", {"combo:comboBox_MonoMode"}, {16}, {hex("b0 7e 10")});
    row("mono off", {"combo:comboBox_MonoMode"}, {0}, {hex("b0 7e 00")});
    row("manual f07", {"type:f07"}, {0}, {hex("f0 07")});
    row("manual gm on", {"type:f07e7f0901f7"}, {0}, {hex("f0 7e 7f 09 01 f7")});
    // The pasted text ends without a blank, and a group lacking its blank yields no byte, so the
    // line must be completed before it is sent.
    row("manual pasted pairs", {"paste:f0 7e 7f"}, {0}, {hex("f0 7e 7f")});
    row("manual pasted minus sends nothing", {"paste:-1"}, {0}, {});
    row("manual pasted run sends nothing", {"paste:F07E7F"}, {0}, {});
    // RPN and NRPN values share the data entry controllers, 26 for the low and 06 for the high
    // half. The receiver tells them apart by the parameter number selected before.
    row("rpn value lsb is data entry lsb", {"spin:spinBox_R_Val_LSB"}, {5}, {hex("b0 26 05")});
    row("nrpn value lsb is data entry lsb", {"spin:spinBox_NR_Val_LSB"}, {6}, {hex("b0 26 06")});
    row("rpn value msb", {"spin:spinBox_R_Val_MSB"}, {7}, {hex("b0 06 07")});
    row("gs reset first device", {"click:pushButton_GSReset"}, {0},
        {hex("f0 41 10 42 12 40 00 7f 00 41 f7")});
    row("gs reset broadcast", {"combo:comboBox_GSReset", "click:pushButton_GSReset"}, {31, 0},
        {hex("f0 41 7f 42 12 40 00 7f 00 41 f7")});
    // The channel stays at 16 for the next two rows, whose status bytes therefore end in F, until
    // "channel back to 1" resets it.
    row("channel 16 note", {"combo:comboBox_MIDICh", "click:key0"}, {15, 0},
        {hex("9f 00 64"), hex("9f 00 00")});
    // Only with 8x chosen does the release carry its own velocity, 33 or hexadecimal 21. The row
    // after it puts 9x back, which keyReleasedOutside needs later.
    row("note off 8x", {"click:radioButton_NOT8", "spin:spinBox_NOffVel", "click:key127"}, {0, 33, 0},
        {hex("9f 7f 64"), hex("8f 7f 21")});
    row("note off 9x", {"click:radioButton_NOT9", "click:key60"}, {0, 0}, {hex("9f 3c 64"), hex("9f 3c 00")});
    row("channel back to 1", {"combo:comboBox_MIDICh", "spin:spinBox_ASS2"}, {0, 65}, {hex("b0 0a 41")});
    row("portamento", {"click:pushButton_Portament"}, {0}, {hex("b0 41 7f")});
    row("assignable", {"click:pushButton_Assinable"}, {0}, {hex("b0 10 7f")});
    // The slider sends nothing but leaves its value behind for the notes that follow; until here
    // they went out with 64, which is 100.
    row("velocity slider sends nothing", {"slider:Slider_NOnVel"}, {90}, {});
    // The comparison counts duplicates, so both equal messages have to be listed.
    row("mod reset sends twice", {"slider:Slider_Mod", "click:pushButton_ModReset"}, {20, 0},
        {hex("b0 01 00"), hex("b0 01 00")});
    row("master volume", {"slider:Slider_MasterVol"}, {64}, {hex("f0 7f 7f 04 01 00 40 f7")});
    // Whatever the first two steps send is thrown away; the button's message must contain both
    // settings, type 03 and time 0A.
    row("reverb send all", {"combo:comboBox_RevType", "slider:Slider_RevTime", "click:pushButton_ReverbSendAll"},
        {3, 10, 0}, {hex("f0 7f 7f 04 05 01 01 01 01 01 00 03 01 0a f7")});
  }
  void messages() {
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, values);
    QFETCH(QList<QByteArray>, expected);
    // Every leading step gets a capture of its own, which waits until its messages have arrived,
    // so they can't leak into the final one.
    for (int i = 0; i + 1 < steps.size(); ++i)
      capture([&] { perform(steps[i], values[i]); });
    const QString last = steps.last();
    // A slider or spin box already at the row's value would send nothing:
    // move it away first.
    if (last.startsWith("slider:") || last.startsWith("spin:")) {
      // The name belongs to one of the two widget kinds, so one of these pointers is null and the
      // other is used.
      QAbstractSlider *slider = m_panel->findChild<QAbstractSlider *>(last.section(':', 1));
      QSpinBox *spin = m_panel->findChild<QSpinBox *>(last.section(':', 1));
      const int current = slider ? slider->value() : spin->value();
      // The detour goes one down, or from 0 up to 1, since 0 is the lowest value of many controls.
      // Its messages are captured and dropped.
      if (current == values.last())
        capture([&] { perform(last, current == 0 ? 1 : current - 1); });
    }
    const QList<QByteArray> got = capture([&] { perform(last, values.last()); });
    // Compares the number, order and bytes of the messages, so an extra message fails the row too.
    QCOMPARE(got, expected);
  }

  void manualSenderLine() {
    QLineEdit *line = child<QLineEdit>("lineEdit_MMSender");
    line->clear();
    // Traced: "f07e" becomes "F0 7E ", then the typed blank is removed as surplus and the g as no
    // hexadecimal digit.
    QTest::keyClicks(line, "f07e g");
    QCOMPARE(line->text(), QStringLiteral("F0 7E "));
    QTest::keyClick(line, Qt::Key_Backspace);
    QCOMPARE(line->text(), QStringLiteral("F0 "));
    QTest::keyClicks(line, "7");
    QTest::keyClick(line, Qt::Key_Backspace);
    QCOMPARE(line->text(), QStringLiteral("F0 "));
    // Return on an empty line sends nothing.
    line->clear();
    // An empty list here is a real result, because a time-out would have returned one entry.
    QCOMPARE(capture([&] { QTest::keyClick(line, Qt::Key_Return); }), QList<QByteArray>());
  }

  // A key pressed and let go outside stays sounding and checked (velocity
  // 90 from the velocity slider row above).
  void keyReleasedOutside() {
    // 61 is hexadecimal 3D, the note number in the messages below.
    QPushButton *key = child<QPushButton>("key61");
    const QList<QByteArray> on = capture([&] {
      // Sent straight to the key, so no double click is made of two
      // quick presses.
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(key, &press);
      // A move event has no button of its own, so the held left button is given in the button
      // state; with that the key sees a drag to a point outside itself.
      QMouseEvent leave(QEvent::MouseMove, QPointF(-20, -20), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(key, &leave);
      QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-20, -20), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
      QApplication::sendEvent(key, &release);
    });
    // One note-on and no note-off: the release outside the key does not end the note.
    QCOMPARE(on, QList<QByteArray>{hex("90 3d 5a")});
    QVERIFY(key->isChecked());
    // Clicking the sounding key plays it once more and then ends it, leaving it unchecked, so no
    // note hangs on into the next test.
    const QList<QByteArray> again = capture([&] { key->click(); });
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the comma inside the braces.
    QCOMPARE(again, (QList<QByteArray>{hex("90 3d 5a"), hex("90 3d 00")}));
    QVERIFY(!key->isChecked());
  }

  void polyAfterReset() {
    const QList<QByteArray> got = capture([&] { perform("click:pushButton_PolyAfterReset", 0); });
    // One message per note, 00 to 7F, all with pressure 0.
    QCOMPARE(got.size(), 128);
    QCOMPARE(got.first(), hex("a0 00 00"));
    QCOMPARE(got.last(), hex("a0 7f 00"));
  }

  // Runs last, so the panel is pictured in the state the tests above have left it in.
  void picture() {
    m_panel->resize(m_panel->size());
    vqtest::shoot(*m_panel, QStringLiteral("generalcontroller"));
    QCOMPARE(m_panel->minimumWidth(), 1016);
    QCOMPARE(child<QWidget>("widget_2")->width(), 320);
    QCOMPARE(child<QWidget>("widget_3")->height(), 350);
  }
};

// The class has Q_OBJECT and lives in a .cpp file, so the moc output must be included here, after
// the class.
VQ_TEST_MAIN(TestGeneralController)
#include "tst_generalcontroller.moc"

// The controller test panel's messages and item lists, without the window.

#include <QtTest>

#include "ted/gui/controller/controlleritems.h"
#include "ted/gui/controller/controllermessages.h"
#include "tests/support/testmain.h"

using namespace kiv::ted::gui;

namespace {
// Compares the bytes built by the ctlmsg functions and the texts of the ctlitems lists with fixed
// expectations, needing neither a window nor a MIDI port. Expected messages are written as spaced
// hexadecimal text and turned into bytes by hex(). What ties the two sides together is the index:
// the row a user picks in a list is the number handed to the message function, so a shifted list
// would send the wrong message. The manual sender tests follow a line from keystroke filtering
// through completion to the bytes it yields. Table-driven tests take their rows from the function
// of the same name ending in _data.
QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }
} // namespace

class TestControllerMessages : public QObject {
  Q_OBJECT
private slots:
  // Every master fine tune value lands in 82..16302 and is monotonic; the
  // coarse tune is centred on 40.
  void tuningRanges() {
    // Starts below the lowest possible value, so the strict comparison also holds for the first
    // round. Strict also means that no two settings may send the same tuning.
    int previous = -1;
    for (int v = -99; v <= 99; ++v) {
      const QByteArray m = ctlmsg::masterFineTune(v);
      QCOMPARE(m.size(), 8);
      // The 14-bit value travels as two 7-bit bytes, low one first: for 99 they are 2E 7F, and 46
      // + 127 * 128 = 16302.
      const int t = quint8(m[5]) | (quint8(m[6]) << 7);
      QVERIFY(t > previous);
      previous = t;
      if (v == -99) QCOMPARE(t, 82);
      if (v == 0) QCOMPARE(t, 8192);
      if (v == 99) QCOMPARE(t, 16302);
    }
    // Only the high data byte carries the coarse tune: hexadecimal 40 is 64, and 64 - 24 = 40,
    // which is 28 in hexadecimal.
    QCOMPARE(ctlmsg::masterCoarseTune(-24), hex("f07f7f0404 00 28 f7"));
  }

  // Both parameter selections match the numbers their list items show.
  void parameterSelectionsMatchLists() {
    const QStringList rpns = ctlitems::rpns();
    for (int i = 0; i < rpns.size(); ++i)
      QCOMPARE(QString::asprintf("%02X-%02X", ctlmsg::rpnMsb(i), ctlmsg::rpnLsb(i)), rpns[i].left(5));
    const QStringList nrpns = ctlitems::nrpns();
    // Pins the length, so a shortened list can't pass simply by giving the loop fewer rounds.
    QCOMPARE(nrpns.size(), 16);
    for (int i = 0; i < nrpns.size(); ++i)
      QCOMPARE(QString::asprintf("%02X-%02X", ctlmsg::nrpnMsb(i), ctlmsg::nrpnLsb(i)), nrpns[i].left(5));
  }

  void gsResetDevices() {
    // The argument is a list index, not a device number as labelled. Byte 2 takes the device and
    // stays outside the checksum: 40 + 00 + 7F + 00 is 191, 191 mod 128 is 63, and 128 - 63 = 65,
    // the 41 before F7. The same 41 therefore fits all devices.
    QCOMPARE(ctlmsg::gsReset(16), hex("f0 41 10 42 12 40 00 7f 00 41 f7"));
    QCOMPARE(ctlmsg::gsReset(0)[2], char(0x00));
    QCOMPARE(ctlmsg::gsReset(30)[2], char(0x1E));
    // The last item is labelled "7F BroadCast" and sends to device 7F.
    QCOMPARE(ctlitems::gsResetDevices().value(31), QStringLiteral("7F BroadCast"));
    QCOMPARE(ctlmsg::gsReset(31)[2], char(0x7F));
  }

  void sendAll() {
    // After the effect's address come pairs of parameter number and value: 00 03 is the type, 01
    // 40 the time. The byte before the pairs tells reverb (01) from chorus (02).
    QCOMPARE(ctlmsg::reverbSendAll(3, 0x40), hex("f07f7f04 05 01 01 01 01 01 00 03 01 40 f7"));
    QCOMPARE(ctlmsg::chorusSendAll(2, 1, 2, 3, 4),
             hex("f07f7f04 05 01 01 01 01 02 00 02 01 01 02 02 03 03 04 04 f7"));
  }

  void lists_data() {
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("item");
    QTest::newRow("program first") << ctlitems::programs() << 128 << 0 << "001";
    QTest::newRow("program last") << ctlitems::programs() << 128 << 127 << "128";
    // The octave is the note number / 12 - 1, so 60 gives 4 and 1 gives -1. Name and octave take
    // two characters apiece, which explains the double blank in "C  4".
    QTest::newRow("note C4") << ctlitems::notes() << 128 << 60 << "3C C  4";
    QTest::newRow("note C#-1") << ctlitems::notes() << 128 << 1 << "01 C#-1";
    QTest::newRow("note C#0") << ctlitems::notes() << 128 << 13 << "0D C# 0";
    QTest::newRow("note last") << ctlitems::notes() << 128 << 127 << "7F G  9";
    QTest::newRow("reverb 15") << ctlitems::reverbTypes() << 128 << 15 << "0F Long Delay 2";
    // Index 15 still has a name, while 16 shows nothing but its hexadecimal number; the list runs
    // on to 128 entries so that an index can serve as the value sent.
    QTest::newRow("reverb 16") << ctlitems::reverbTypes() << 128 << 16 << "10";
    QTest::newRow("chorus 15") << ctlitems::chorusTypes() << 128 << 15 << "0F SDelay 4";
    QTest::newRow("chorus last") << ctlitems::chorusTypes() << 128 << 127 << "7F";
    // The cast is needed because QtTest checks that the type streamed in matches the column's, and
    // an enum is not an int.
    QTest::newRow("ass1 first") << ctlitems::controllers() << 120 << int(ctlitems::FirstAss1) << "07 Volume";
    QTest::newRow("ass2 first") << ctlitems::controllers() << 120 << int(ctlitems::FirstAss2) << "0A Pan";
    QTest::newRow("ass3 first") << ctlitems::controllers() << 120 << int(ctlitems::FirstAss3) << "49 Attack";
    QTest::newRow("ass4 first") << ctlitems::controllers() << 120 << int(ctlitems::FirstAss4) << "4A Brightness";
    QTest::newRow("ass5 first") << ctlitems::controllers() << 120 << int(ctlitems::FirstAss5) << "10 GenCtrl1";
    QTest::newRow("data lsb") << ctlitems::controllers() << 120 << 0x26 << "26 DataLSB";
    QTest::newRow("reserved") << ctlitems::controllers() << 120 << 0x03 << "03 reserved";
    QTest::newRow("last controller") << ctlitems::controllers() << 120 << 0x77 << "77 reserved";
    QTest::newRow("gs first") << ctlitems::gsResetDevices() << 32 << int(ctlitems::FirstGsResetDevice) << "17";
    // "Off" takes index 0, so index 16 is the text "16" and the value 16 as well. Channels have no
    // such extra entry: there index 15 is labelled "16".
    QTest::newRow("mono off") << ctlitems::monoModes() << 17 << 0 << "Off";
    QTest::newRow("mono 16") << ctlitems::monoModes() << 17 << 16 << "16";
    QTest::newRow("channel 16") << ctlitems::channels() << 16 << 15 << "16";
  }
  void lists() {
    QFETCH(QStringList, list);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, item);
    QCOMPARE(list.size(), count);
    // value() gives an empty string for an index out of range, so a bad index shows as a failed
    // comparison and not as a crash.
    QCOMPARE(list.value(index), item);
  }

  // The manual sender's line, character by character and on the keys.
  void manualSender_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("upper case") << "f" << "F";
    // The blank comes as soon as a pair is complete, so typing "f07e" runs through "F", "F0 ", "F0
    // 7" to "F0 7E ".
    QTest::newRow("pair gets a blank") << "F0" << "F0 ";
    QTest::newRow("blank removed") << "F0  " << "F0 ";
    QTest::newRow("g removed") << "F0 g" << "F0 ";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("digit kept") << "F0 7" << "F0 7";
  }
  void manualSender() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(ctlmsg::manualSenderEdited(before), after);
  }

  void manualSenderKeys() {
    // Backspace takes a whole pair with its blank, or a lone digit; "F0" without a blank stays as
    // it is. Return first completes a lone digit with a leading zero, so that it isn't dropped
    // when the bytes are taken.
    QCOMPARE(ctlmsg::manualSenderBackspace("F0 7E "), QStringLiteral("F0 "));
    QCOMPARE(ctlmsg::manualSenderBackspace("F0 7"), QStringLiteral("F0 "));
    QCOMPARE(ctlmsg::manualSenderBackspace("F0"), QStringLiteral("F0"));
    QCOMPARE(ctlmsg::manualSenderCompleted("F0 7"), QStringLiteral("F0 07 "));
    QCOMPARE(ctlmsg::manualSenderBytes("F0 07 "), hex("f007"));
    QCOMPARE(ctlmsg::manualSenderBytes("F0 7E 7F 09 01 F7 "), hex("f07e7f0901f7"));
  }

  // Text pasted or typed mid-line can hold anything: only a line of
  // "hh " groups gives bytes, never a made-up byte for a bad group.
  void manualSenderBytes_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("pairs") << "F0 07 " << hex("f007");
    QTest::newRow("lower case") << "f0 7e " << hex("f07e");
    QTest::newRow("short last group dropped") << "12 3" << hex("12");
    QTest::newRow("not hexadecimal") << "ZZ 12 3" << QByteArray();
    // General number parsing such as QString::toInt accepts a sign and leading blanks, so this row
    // and the next two guard against "-1", "+F" and " 7" turning into bytes.
    QTest::newRow("minus sign") << "-1 " << QByteArray();
    QTest::newRow("plus sign") << "+F " << QByteArray();
    QTest::newRow("blank in pair") << " 7 " << QByteArray();
    QTest::newRow("no blanks") << "F07E7F" << QByteArray();
    // One bad group voids the entire line: the good F0 in front of it is not sent either.
    QTest::newRow("bad group last") << "F0 G7 " << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
  }
  void manualSenderBytes() {
    QFETCH(QString, line);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ctlmsg::manualSenderBytes(line), bytes);
  }
};

VQ_TEST_MAIN(TestControllerMessages)
#include "tst_controllermessages.moc"

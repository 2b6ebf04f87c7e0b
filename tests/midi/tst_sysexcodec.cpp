// The SysEx codec: byte layouts of every message, 7-bit groups, 7-in-8
// packing, the CRC, and the rejection classes of the decoders.

#include "tests/support/testmain.h"

#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/sysex/crc32.h"
#include "lb/source/midi/sysex/decoder.h"
#include "lb/source/midi/sysex/encoder.h"
#include "lb/source/midi/sysex/sevenbit.h"

#include <QRandomGenerator>

#include <memory>
#include <zlib.h>

using namespace kiv::lorb::sysex;

namespace {

QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text)); }

// A parameter of the schema whose values are `width` bits wide and that has
// at least `minCount` elements.
bool findParameter(int width, PS::Category *category, int *id, int minCount = 1) {
  // The first match in schema order wins. The index in the attribute table is what the tests then
  // use as the parameter id.
  for (const PS::CategoryInfo &info : PS::allCategoryInfos()) {
    for (int i = 0; i < info.attributeCount; ++i) {
      const PsParameterAttrib &a = info.attributes[i];
      if (a.bitWidth == width && a.count >= minCount) {
        *category = info.category;
        *id = i;
        return true;
      }
    }
  }
  // The two outputs are untouched in this case, so callers must look at the result first.
  return false;
}

// Recomputes the five CRC groups of an HBS message after a test edited it.
void fixCrc(QByteArray &message) {
  const int size = message.size();
  // The CRC leaves out F0 in front and the last six bytes, five CRC groups and F7. For a message
  // of 26 bytes it covers 19 bytes, positions 1 to 19, and the groups sit at 20 to 24.
  const quint32 crc = crc32(message.constData() + 1, size - 7);
  QByteArray groups;
  appendSevenBitValue(groups, 32, crc);
  // A 32-bit value always makes five groups, so five bytes replace five and the message keeps its
  // length.
  message.replace(size - 6, 5, groups);
}

// Turns the decoder's exception into a number the tests can compare. 0 means the message was
// accepted; any exception other than msg_error passes through and fails the test.
int decodeError(Decoder &decoder, const QByteArray &message) {
  try {
    decoder.decode(message);
  } catch (const msg_error &e) {
    return e.code;
  }
  return 0;
}

// The default arguments match the header that hbsSizesAndCrcPlacement() expects: category 3,
// memory type 1 and number 300, sent as 2c 02.
QByteArray hbs(const QByteArray &data, int category = 3, int memType = 1, quint16 number = 300) {
  HBSEncoder encoder(category, memType, number);
  encoder.setData(data);
  return encoder.encoded();
}

QByteArray randomBytes(int n, quint32 seed) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  QRandomGenerator rng(seed);
  QByteArray b(n, 0);
  for (int i = 0; i < n; ++i)
    b[i] = char(rng.bounded(256));
  return b;
}

} // namespace

// Qt Test needs both types registered before they can serve as columns of a data table.
Q_DECLARE_METATYPE(std::shared_ptr<Encoder>)
Q_DECLARE_METATYPE(BlockNumber)

class TestSysexCodec : public QObject {
  Q_OBJECT

private slots:
  void bitToByteLength_data();
  void bitToByteLength();
  void sevenBitValues_data();
  void sevenBitValues();
  void packing_data();
  void packing();
  void packingRoundTrip();
  void crc_data();
  void crc();
  void crcMatchesZlib();
  void encoders_data();
  void encoders();
  void refusedFields_data();
  void refusedFields();
  void blockNumberOrder_data();
  void blockNumberOrder();
  void ipsValueSizes_data();
  void ipsValueSizes();
  void ipsDecoding();
  void ipsRejections_data();
  void ipsRejections();
  void ipsTruncation();
  void hbsSizesAndCrcPlacement_data();
  void hbsSizesAndCrcPlacement();
  void hbsFlippedBits();
  void hbsTruncation();
  void hbsDeclaredLengthBeyondData();
  void commandOf();
  void commandOfFramed_data();
  void commandOfFramed();
};

void TestSysexCodec::bitToByteLength_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("groups");
  QTest::newRow("0") << 0 << 0;
  QTest::newRow("1") << 1 << 1;
  QTest::newRow("7") << 7 << 1;
  QTest::newRow("8") << 8 << 2;
  QTest::newRow("14") << 14 << 2;
  QTest::newRow("15") << 15 << 3;
  QTest::newRow("16") << 16 << 3;
  // Four groups hold only 28 bits, so 32 bits need a fifth.
  QTest::newRow("32") << 32 << 5;
  // The width is narrowed to 8 bits first: 256 becomes 0 and needs no group, while 264 becomes 8
  // and needs two.
  QTest::newRow("256 taken as 8 bits") << 256 << 0;
  QTest::newRow("264 taken as 8 bits") << 264 << 2;
}

void TestSysexCodec::bitToByteLength() {
  QFETCH(int, width);
  QFETCH(int, groups);
  QCOMPARE(bit2byteLength(quint8(width)), groups);
  QByteArray out;
  // The width goes in here without the cast, so the narrowing must happen inside as well for the
  // two counts to agree.
  appendSevenBitValue(out, width, 0xFFFFFFFFu);
  QCOMPARE(out.size(), groups);
}

void TestSysexCodec::sevenBitValues_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<qint64>("value");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<quint32>("readBack");
  // Low group first: 300 is 2 * 128 + 44, which gives 2c and then 02.
  QTest::newRow("300 in 14 bits") << 14 << qint64(300) << hex("2c02") << 300u;
  QTest::newRow("300 in 16 bits") << 16 << qint64(300) << hex("2c0200") << 300u;
  // Seven ones, then the eighth bit alone. The sign is not restored, so -1 reads back as 255.
  QTest::newRow("-1 in 8 bits") << 8 << qint64(-1) << hex("7f01") << 255u;
  // Only the low 14 bits are sent. The low group of 0x1C02C is 2c, the next seven bits are zero,
  // and the set bits above them are lost.
  QTest::newRow("wider than 14 bits is cut") << 14 << qint64(0x1C02C) << hex("2c00") << 0x2Cu;
  QTest::newRow("width 0 sends nothing") << 0 << qint64(5) << QByteArray() << 0u;
  // Four full groups carry 28 bits; the fifth carries the remaining four, so it cannot exceed 0f.
  QTest::newRow("32 bits all ones") << 32 << qint64(0xFFFFFFFF) << hex("7f7f7f7f0f") << 0xFFFFFFFFu;
  QTest::newRow("-2 in 32 bits") << 32 << qint64(-2) << hex("7e7f7f7f0f") << 0xFFFFFFFEu;
  QTest::newRow("7 bits") << 7 << qint64(0x7F) << hex("7f") << 0x7Fu;
}

void TestSysexCodec::sevenBitValues() {
  QFETCH(int, width);
  QFETCH(qint64, value);
  QFETCH(QByteArray, bytes);
  QFETCH(quint32, readBack);
  QByteArray out;
  // The cast turns a negative value into its 32-bit pattern; cutting it to the width is left to
  // the function.
  appendSevenBitValue(out, width, quint32(value));
  QCOMPARE(out.toHex(' '), bytes.toHex(' '));
  // MIDI keeps bytes from 0x80 upwards for status, so a data byte with the top bit set would break
  // the message.
  for (char c : out)
    QVERIFY((quint8(c) & 0x80) == 0);
  QCOMPARE(readSevenBitValue(out.constData(), width), readBack);
}

void TestSysexCodec::packing_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QByteArray>("packed");
  QTest::newRow("empty") << QByteArray() << QByteArray();
  QTest::newRow("one byte") << hex("ff") << hex("7f01");
  // Bits are taken lowest first across byte borders. 61 gives 61 with a 0 left over; the low six
  // bits of 62 above it give 44, leaving 1; the low five bits of 63 above that give 0d, and its
  // top three bits give 03.
  QTest::newRow("61 62 63") << hex("616263") << hex("61440d03");
  // Seven bytes are 56 bits and fill eight groups exactly. The eighth byte in the next row
  // therefore starts a new round with 01 00.
  QTest::newRow("seven bytes") << hex("f0f1f2f3f4f5f6") << hex("70634b1f4f3e3d7b");
  QTest::newRow("eight bytes") << hex("f0f1f2f3f4f5f601") << hex("70634b1f4f3e3d7b0100");
}

void TestSysexCodec::packing() {
  QFETCH(QByteArray, data);
  QFETCH(QByteArray, packed);
  QCOMPARE(packSevenInEight(data).toHex(' '), packed.toHex(' '));
  QCOMPARE(packedLength(data.size()), packed.size());
  // The unpacker is told how many bytes to produce, so padding bits in the last group do not turn
  // into data.
  QCOMPARE(unpackSevenInEight(packed.constData(), packed.size(), data.size()).toHex(' '),
           data.toHex(' '));
}

void TestSysexCodec::packingRoundTrip() {
  // The range passes through every remainder modulo 7 many times and includes the empty input.
  for (int n = 0; n <= 160; ++n) {
    const QByteArray data = randomBytes(n, quint32(n + 1));
    const QByteArray packed = packSevenInEight(data);
    // This is 8 * n / 7 rounded up: 7 bytes give 62 / 7 = 8 groups, 8 bytes give 70 / 7 = 10.
    QCOMPARE(packed.size(), (8 * n + 6) / 7);
    for (char c : packed)
      QVERIFY((quint8(c) & 0x80) == 0);
    QCOMPARE(unpackSevenInEight(packed.constData(), packed.size(), n), data);
  }
}

void TestSysexCodec::crc_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<quint32>("crc");
  // The starting value and the final inversion cancel out when there is no data.
  QTest::newRow("empty") << QByteArray() << 0u;
  // The usual check input of CRC-32 with its well-known result. It fixes the polynomial, the bit
  // order and the final inversion at once.
  QTest::newRow("check string") << QByteArray("123456789") << 0xCBF43926u;
  QTest::newRow("one zero byte") << hex("00") << 0xD202EF8Du;
}

void TestSysexCodec::crc() {
  QFETCH(QByteArray, data);
  QFETCH(quint32, crc);
  QCOMPARE(crc32(data), crc);
}

void TestSysexCodec::crcMatchesZlib() {
  for (int n : {1, 2, 3, 255, 256, 4099}) {
    const QByteArray data = randomBytes(n, quint32(n));
    const quint32 expected =
        quint32(::crc32(0L, reinterpret_cast<const Bytef *>(data.constData()), uInt(n)));
    // Spelled out in full because zlib has a global function of the same name, which supplies the
    // expected value above.
    QCOMPARE(kiv::lorb::sysex::crc32(data), expected);
    // The CRC of the first half is the starting value for the second, so a split must not change
    // the result. With n = 1 the first half is empty and the start is 0.
    QCOMPARE(crc32Update(crc32(data.left(n / 2)), data.constData() + n / 2, n - n / 2), expected);
  }
}

void TestSysexCodec::encoders_data() {
  // A cell must have exactly the type of its column, so each row converts its encoder to a pointer
  // to the base class.
  QTest::addColumn<std::shared_ptr<Encoder>>("encoder");
  QTest::addColumn<int>("command");
  QTest::addColumn<QByteArray>("bytes");
  auto ipr = std::make_shared<IPREncoder>(0, 3);
  QTest::newRow("keyboard search request")
      << std::shared_ptr<Encoder>(ipr) << 0
      << hex("f07d17027f00000300000000000000000000000000000000f7");
  auto ipr2 = std::make_shared<IPREncoder>(3, 1);
  // The values differ so that swapped fields would show: 300 is sent as 2c 02 at position 8, the
  // blocks run from 4 down to 1 from position 10, then come id 5, index 6 and length 0, each low
  // group first.
  ipr2->setNumber(300);
  ipr2->setBlockNumbers(1, 2, 3, 4);
  ipr2->setParameterId(5);
  ipr2->setIndex(6);
  ipr2->setLength(0);
  QTest::newRow("IPR with blocks")
      << std::shared_ptr<Encoder>(ipr2) << 0
      << hex("f07d17027f0003012c020400030002000100050006000000f7");
  QTest::newRow("ACK") << std::shared_ptr<Encoder>(std::make_shared<ACKEncoder>(3, 1, 300)) << 10
                       << hex("f07d17027f0a03012c02f7");
  QTest::newRow("RJC") << std::shared_ptr<Encoder>(std::make_shared<RJCEncoder>(65, 5, 0)) << 11
                       << hex("f07d17027f0b41050000f7");
  QTest::newRow("ESS") << std::shared_ptr<Encoder>(std::make_shared<ESSEncoder>(6, 4, 1)) << 13
                       << hex("f07d17027f0d06040100f7");
  // 16383 is the largest number that fits in two groups, 7f 7f.
  QTest::newRow("EBS") << std::shared_ptr<Encoder>(std::make_shared<EBSEncoder>(2, 1, 16383))
                       << 14 << hex("f07d17027f0e02017f7ff7");
  QTest::newRow("HBR") << std::shared_ptr<Encoder>(std::make_shared<HBREncoder>(42, 3, 128)) << 4
                       << hex("f07d17027f042a030001f7");
  // 16384 is bit 14, just above the field, so the bytes equal those of the plain ACK row for 300.
  QTest::newRow("data number above 14 bits loses its upper bits")
      << std::shared_ptr<Encoder>(std::make_shared<ACKEncoder>(3, 1, 16384 + 300)) << 10
      << hex("f07d17027f0a03012c02f7");
  QTest::newRow("SBS") << std::shared_ptr<Encoder>(std::make_shared<SBSEncoder>(3)) << 8
                       << hex("f07d17027f0803f7");
  QTest::newRow("EXI") << std::shared_ptr<Encoder>(std::make_shared<EXIEncoder>()) << 9
                       << hex("f07d17027f09f7");
  QTest::newRow("ERR time-out") << std::shared_ptr<Encoder>(std::make_shared<ERREncoder>(0)) << 15
                                << hex("f07d17027f0f00f7");
  QTest::newRow("ERR crc") << std::shared_ptr<Encoder>(std::make_shared<ERREncoder>(2)) << 15
                           << hex("f07d17027f0f02f7");
}

void TestSysexCodec::encoders() {
  QFETCH(std::shared_ptr<Encoder>, encoder);
  QFETCH(int, command);
  QFETCH(QByteArray, bytes);
  QCOMPARE(encoder->command(), command);
  QByteArray out;
  QVERIFY(encoder->encode(out));
  QCOMPARE(out.toHex(' '), bytes.toHex(' '));
  // encode() appends.
  QByteArray more("x");
  QVERIFY(encoder->encode(more));
  QCOMPARE(more, QByteArray("x") + bytes);
}

void TestSysexCodec::refusedFields_data() {
  QTest::addColumn<std::shared_ptr<Encoder>>("encoder");
  // The category is a single 7-bit byte. A value that does not fit is refused, unlike the data
  // number above, which is cut.
  QTest::newRow("category 128") << std::shared_ptr<Encoder>(std::make_shared<ACKEncoder>(128, 1, 0));
  QTest::newRow("negative category") << std::shared_ptr<Encoder>(std::make_shared<ESSEncoder>(-1, 1, 0));
  QTest::newRow("special memory type -1")
      << std::shared_ptr<Encoder>(std::make_shared<HBREncoder>(3, -1, 0));
  QTest::newRow("memory type 200") << std::shared_ptr<Encoder>(std::make_shared<IPREncoder>(0, 200));
  auto ips = std::make_shared<IPSEncoder>(0, -1);
  // With a value set, the memory type is the only reason left to refuse this message; an IPS
  // without values is refused anyway.
  ips->setValue(1);
  QTest::newRow("IPS special memory type") << std::shared_ptr<Encoder>(ips);
  auto hbsMem = std::make_shared<HBSEncoder>(3, 255, 0);
  hbsMem->setData("abc");
  QTest::newRow("HBS memory type 255") << std::shared_ptr<Encoder>(hbsMem);
  QTest::newRow("SBS mode 0x80") << std::shared_ptr<Encoder>(std::make_shared<SBSEncoder>(0x80));
  QTest::newRow("ERR 0xFF") << std::shared_ptr<Encoder>(std::make_shared<ERREncoder>(0xFF));
  QTest::newRow("IPS without values") << std::shared_ptr<Encoder>(std::make_shared<IPSEncoder>(0, 3));
  // SYSTEM_MODEL_NAME: 7-bit values, one byte each: 23 fit, 24 do not.
  auto ipsLong = std::make_shared<IPSEncoder>(0, 3);
  // The fixed part of an IPS takes 25 bytes, so 24 values make 49, one over the limit of 48.
  ipsLong->setValues(QList<qint32>() << QVector<qint32>(24, 65).toList());
  QTest::newRow("IPS over 48 bytes") << std::shared_ptr<Encoder>(ipsLong);
  auto iprLong = std::make_shared<IPREncoder>(0, 3);
  // The field holds the count minus one. The request is refused already at 23 values, one fewer
  // than in the row above.
  iprLong->setLength(22); // 23 values of one byte
  QTest::newRow("IPR asking for 23 value bytes") << std::shared_ptr<Encoder>(iprLong);
  auto hbsLong = std::make_shared<HBSEncoder>(3, 1, 0);
  // The length travels in two 7-bit groups, so the encoder has to refuse a longer block instead of
  // sending a wrapped length.
  hbsLong->setData(QByteArray(HBSEncoder::MaxDataLength + 1, 'a'));
  QTest::newRow("HBS over the 14-bit length") << std::shared_ptr<Encoder>(hbsLong);
}

void TestSysexCodec::refusedFields() {
  QFETCH(std::shared_ptr<Encoder>, encoder);
  QByteArray out("keep");
  QVERIFY(!encoder->encode(out));
  // A refusal must leave the caller's buffer as it was, with no partial message added; encoded()
  // reports the same refusal with an empty array.
  QCOMPARE(out, QByteArray("keep"));
  QVERIFY(encoder->encoded().isEmpty());
}

void TestSysexCodec::blockNumberOrder_data() {
  QTest::addColumn<BlockNumber>("blocks");
  QTest::addColumn<QByteArray>("field");
  QTest::newRow("none") << BlockNumber() << hex("0000000000000000");
  // The last element goes first on the wire and unused places are zero, so element 0 sits in the
  // last two of the eight bytes.
  QTest::newRow("{5, 7}") << BlockNumber{5, 7} << hex("0000000007000500");
  QTest::newRow("{1, 2, 3, 4}") << BlockNumber{1, 2, 3, 4} << hex("0400030002000100");
  // The fifth element is dropped before the order is turned round, which is why the bytes equal
  // those of the row above.
  QTest::newRow("five elements are cut") << BlockNumber{1, 2, 3, 4, 5} << hex("0400030002000100");
  QTest::newRow("300") << BlockNumber{300} << hex("0000000000002c02");
}

void TestSysexCodec::blockNumberOrder() {
  QFETCH(BlockNumber, blocks);
  QFETCH(QByteArray, field);
  IPSEncoder ips(0, 3);
  ips.setBlockNumbers(blocks);
  // The value itself does not matter, but an IPS without any is refused and there would be no
  // message to look at.
  ips.setValue(65);
  const QByteArray message = ips.encoded();
  // Four block numbers of two groups each start at position 10, in the IPS as well as in the IPR
  // below.
  QCOMPARE(message.mid(10, 8).toHex(' '), field.toHex(' '));

  IPREncoder ipr(0, 3);
  ipr.setBlockNumbers(blocks);
  QCOMPARE(ipr.encoded().mid(10, 8).toHex(' '), field.toHex(' '));

  // The answer carries the blocks back, element 0 first.
  IPSDecoder decoder;
  decoder.decode(message);
  BlockNumber expected = blocks.mid(0, 4);
  // The decoder returns four numbers whatever was set, so {5, 7} is expected back as {5, 7, 0, 0}.
  while (expected.size() < 4)
    expected << 0;
  QCOMPARE(decoder.blockNumbers().toVector(), expected);
}

void TestSysexCodec::ipsValueSizes_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<qint32>("value");
  QTest::addColumn<QByteArray>("valueBytes");
  QTest::addColumn<quint32>("readBack");
  QTest::newRow("300 at 16 bits") << 16 << 300 << hex("2c0200") << 300u;
  QTest::newRow("-1 at 8 bits") << 8 << -1 << hex("7f01") << 255u;
  // A parameter of width 0 adds no bytes to the message, yet the decoder still reports one value,
  // 0.
  QTest::newRow("0 bits") << 0 << 12 << QByteArray() << 0u;
  QTest::newRow("32 bits") << 32 << -1 << hex("7f7f7f7f0f") << 0xFFFFFFFFu;
  QTest::newRow("7 bits") << 7 << 65 << hex("41") << 65u;
}

void TestSysexCodec::ipsValueSizes() {
  QFETCH(int, width);
  QFETCH(qint32, value);
  QFETCH(QByteArray, valueBytes);
  QFETCH(quint32, readBack);
  PS::Category category = 0;
  int id = 0;
  // The encoder looks up the width in the schema, so a row can run only if some parameter has that
  // width.
  if (!findParameter(width, &category, &id))
    QSKIP("no parameter of that width in the schema");
  IPSEncoder encoder(category, 3);
  encoder.setParameterId(quint16(id));
  encoder.setValue(value);
  const QByteArray message = encoder.encoded();
  // 24 bytes come before the values and F7 after them; the value 300 at 16 bits takes three, which
  // makes 28.
  QCOMPARE(message.size(), 25 + valueBytes.size());
  QCOMPARE(message.mid(24, valueBytes.size()).toHex(' '), valueBytes.toHex(' '));
  QCOMPARE(quint8(message.at(message.size() - 1)), quint8(0xF7));

  IPSDecoder decoder;
  decoder.decode(message);
  QCOMPARE(decoder.category(), category);
  QCOMPARE(decoder.parameterId(), id);
  QCOMPARE(decoder.values(), QList<quint32>{readBack});
}

void TestSysexCodec::ipsDecoding() {
  // SYSTEM_MODEL_NAME: eight 7-bit characters.
  IPSEncoder answer(0, 3);
  answer.setParameterId(0);
  answer.setValues({'Q', 'P', '-', 'N', '1', '0', ' ', ' '});
  const QByteArray message = answer.encoded();
  QCOMPARE(message.size(), 33);

  IPREncoder request(0, 3);
  request.setLength(7);
  IPSDecoder decoder;
  // The request must be set before decode(), which compares the answer with it.
  decoder.setRequest(request.encoded());
  decoder.decode(message);
  QCOMPARE(decoder.values().size(), 8);
  QCOMPARE(decoder.values().at(0), quint32('Q'));
  // Eight values came back and the field holds the count minus one, the same 7 that the request
  // asked for.
  QCOMPARE(decoder.countMinusOne(), 7);
  QCOMPARE(decoder.memType(), 3);

  // Byte 4 is not part of the frame check.
  QByteArray other = message;
  // The encoders send 7f here. The decoder must accept another value, because only the first four
  // bytes are compared at the start.
  other[4] = 0x10;
  IPSDecoder plain;
  QCOMPARE(decodeError(plain, other), 0);
}

void TestSysexCodec::ipsRejections_data() {
  QTest::addColumn<QByteArray>("message");
  QTest::addColumn<bool>("withRequest");
  QTest::addColumn<int>("code");

  IPSEncoder base(0, 3);
  base.setParameterId(1); // SYSTEM_MODEL: one 7-bit value
  base.setValue(5);
  const QByteArray good = base.encoded();
  QTest::newRow("well formed, no request") << good << false << 0;

  IPREncoder forId2(0, 3);
  forId2.setParameterId(2);
  IPSEncoder id2(0, 3);
  id2.setParameterId(2);
  id2.setValue(1);
  QTest::newRow("matching request") << id2.encoded() << true << 0;
  // The message itself is sound, but it answers for parameter 1 while the request made in
  // ipsRejections() asks for parameter 2.
  QTest::newRow("other parameter than requested") << good << true << 1;

  QByteArray tooMany = good;
  // Position 24 holds the only value and 25 the F7, so the extra byte goes in between and the
  // frame stays whole. Only the count is wrong.
  tooMany.insert(25, char(1));
  QTest::newRow("one value byte too many") << tooMany << false << 1;
  QByteArray tooFew = good;
  tooFew.remove(24, 1);
  QTest::newRow("one value byte too few") << tooFew << false << 1;

  QByteArray wrongCommand = good;
  // 5 is the command of an HBS message, which this decoder must not read as an IPS.
  wrongCommand[5] = 5;
  QTest::newRow("wrong command") << wrongCommand << false << 1;
  QByteArray badStart = good;
  badStart[2] = 0x18;
  QTest::newRow("bad frame start") << badStart << false << 1;
  QByteArray badEnd = good;
  badEnd[badEnd.size() - 1] = char(0xF6);
  QTest::newRow("missing F7") << badEnd << false << 1;

  QByteArray unknownCategory = good;
  unknownCategory[6] = 30; // no category has this code
  QTest::newRow("category the schema does not know") << unknownCategory << false << 1;
  QByteArray unknownId = good;
  // The parameter id is at positions 18 and 19, low group first.
  unknownId[18] = 0x7F;
  unknownId[19] = 0x7F; // id 16383: beyond every table
  QTest::newRow("id the schema does not know") << unknownId << false << 1;
  // Twenty bytes end right after the parameter id, so the index and the length are gone although
  // the message ends in F7.
  QTest::newRow("too short for the header") << good.left(20) + hex("f7") << false << 1;
}

void TestSysexCodec::ipsRejections() {
  QFETCH(QByteArray, message);
  QFETCH(bool, withRequest);
  QFETCH(int, code);
  IPSDecoder decoder;
  if (withRequest) {
    IPREncoder request(0, 3);
    request.setParameterId(2);
    decoder.setRequest(request.encoded());
  }
  QCOMPARE(decodeError(decoder, message), code);
  // Fields must be stored only once the whole message has passed, so a refused one leaves the
  // decoder in its starting state.
  if (code != 0)
    QCOMPARE(decoder.category(), PS::NO_CATEGORY); // nothing half-parsed
}

void TestSysexCodec::ipsTruncation() {
  IPSEncoder encoder(0, 3);
  encoder.setParameterId(0);
  encoder.setValues({'A', 'B', 'C'});
  const QByteArray message = encoder.encoded();
  for (int n = 0; n < message.size(); ++n) {
    IPSDecoder decoder;
    QCOMPARE(decodeError(decoder, message.left(n)), 1);
    QByteArray framed = message.left(n) + char(0xF7);
    // Cutting just the last byte and adding F7 restores the complete message, which is valid, so
    // that one case is left out.
    if (n < message.size() - 1)
      QCOMPARE(decodeError(decoder, framed), 1);
  }
}

void TestSysexCodec::hbsSizesAndCrcPlacement_data() {
  QTest::addColumn<int>("length");
  QTest::addColumn<int>("groups");
  QTest::addColumn<int>("size");
  // The smallest message: 12 bytes of header, no data, five CRC groups and F7.
  QTest::newRow("empty") << 0 << 0 << 18;
  QTest::newRow("1 byte") << 1 << 2 << 20;
  QTest::newRow("7 bytes") << 7 << 8 << 26;
  QTest::newRow("8 bytes") << 8 << 10 << 28;
  // 152 bytes are 1216 bits, which take 174 groups; with the 18 fixed bytes that makes 192.
  QTest::newRow("152 bytes") << 152 << 174 << 192;
}

void TestSysexCodec::hbsSizesAndCrcPlacement() {
  QFETCH(int, length);
  QFETCH(int, groups);
  QFETCH(int, size);
  const QByteArray data = randomBytes(length, 7);
  const QByteArray message = hbs(data);
  QCOMPARE(message.size(), size);
  QCOMPARE(hbsMessageLength(length), size);
  // The length is sent low group first at positions 10 and 11: 152 becomes 18 01, since 128 + 24 =
  // 152.
  QCOMPARE(message.left(12).toHex(' '), (hex("f07d17027f0503012c02") +
                                          QByteArray(1, char(length & 0x7F)) +
                                          QByteArray(1, char(length >> 7))).toHex(' '));
  QCOMPARE(message.mid(12, groups), packSevenInEight(data));
  // The CRC covers positions 1 to the last data group.
  const quint32 crc = crc32(message.mid(1, 11 + groups));
  // The CRC follows the data groups directly, so its position depends on the packed length, not on
  // the byte count.
  QCOMPARE(readSevenBitValue(message.constData() + 12 + groups, 32), crc);
  QCOMPARE(quint8(message.at(size - 1)), quint8(0xF7));
  for (int i = 1; i < size - 1; ++i)
    QVERIFY2((quint8(message.at(i)) & 0x80) == 0, qPrintable(QString::number(i)));

  HBSDecoder decoder;
  QCOMPARE(Decoder::commandOf(message), 5);
  decoder.decode(message);
  QCOMPARE(decoder.data(), data);
  QCOMPARE(decoder.category(), 3);
  QCOMPARE(decoder.memType(), 1);
  QCOMPARE(decoder.number(), quint16(300));
}

void TestSysexCodec::hbsFlippedBits() {
  const QByteArray message = hbs(randomBytes(10, 3));
  const int size = message.size();
  // Ten data bytes pack into 12 groups, so the message has 30 bytes with the CRC at 24 to 28 and
  // F7 at 29.
  const int crcStart = size - 6;
  for (int pos = 0; pos < size; ++pos) {
    for (int bit = 0; bit < 8; ++bit) {
      if (pos >= crcStart && pos < size - 1 && bit == 7)
        continue; // bit 7 of a CRC group is not read
      if (pos == size - 2 && bit >= 4)
        continue; // the fifth group carries only bits 28 to 31
      QByteArray bad = message;
      bad[pos] = char(quint8(bad.at(pos)) ^ (1 << bit));
      // 2 is the code for a wrong CRC. Flips at positions 4 to 11 give it too, so the CRC must be
      // judged before the command and the declared length. Only the four start bytes and the
      // closing F7 give code 1.
      int expected = 2;
      if (pos <= 3 || pos == size - 1)
        expected = 1;
      HBSDecoder decoder;
      QVERIFY2(decodeError(decoder, bad) == expected,
               qPrintable(QStringLiteral("position %1 bit %2").arg(pos).arg(bit)));
    }
  }
}

void TestSysexCodec::hbsTruncation() {
  const QByteArray message = hbs(randomBytes(20, 5));
  for (int n = 0; n < message.size(); ++n) {
    HBSDecoder decoder;
    const int code = decodeError(decoder, message.left(n));
    // Below 18 bytes not even an empty message fits, hence code 1. A longer piece fails on its CRC
    // with code 2 although its F7 is missing too, so the CRC has to be checked before the end
    // byte.
    QVERIFY2(code == (n < 18 ? 1 : 2), qPrintable(QString::number(n)));
  }
}

void TestSysexCodec::hbsDeclaredLengthBeyondData() {
  QByteArray message = hbs(randomBytes(7, 9));
  // Position 10 is the low group of the length. 20 bytes would need 23 groups.
  message[10] = 20; // declares 20 bytes, carries 8 groups
  // Without a matching CRC the decoder would stop with code 2 and not get as far as the length.
  fixCrc(message);
  HBSDecoder decoder;
  QCOMPARE(decodeError(decoder, message), 1);
  // Declaring fewer bytes than carried reads just those.
  message[10] = 3;
  fixCrc(message);
  QCOMPARE(decodeError(decoder, message), 0);
  // The groups left over after the three declared bytes are ignored.
  QCOMPARE(decoder.data().size(), 3);
}

void TestSysexCodec::commandOf() {
  // Six bytes are enough: commandOf() reads position 5 and asks for no F7. One byte less has to
  // throw.
  QCOMPARE(Decoder::commandOf(hex("f07d17027f0d")), 13);
  try {
    Decoder::commandOf(hex("f07d17027f"));
    QFAIL("short message accepted");
  } catch (const msg_error &e) {
    QCOMPARE(e.code, 1);
  }
}

// Only a whole message of the keyboard's frame gives its command code;
// another device's message with the same command byte does not.
void TestSysexCodec::commandOfFramed_data() {
  QTest::addColumn<QByteArray>("message");
  QTest::addColumn<bool>("frameStart");
  QTest::addColumn<int>("code"); // -1: refused with code 1
  QTest::newRow("the keyboard's ACK") << hex("f07d17027f0a00030000f7") << true << 10;
  QTest::newRow("the keyboard's EXI") << hex("f07d17027f09f7") << true << 9;
  QTest::newRow("another maker") << hex("f04317027f0a00030000f7") << false << -1;
  QTest::newRow("another device of the maker") << hex("f07d18027f0a00030000f7") << false << -1;
  QTest::newRow("another model") << hex("f07d17037f0a00030000f7") << false << -1;
  // The start check looks only at the first bytes and passes here; commandOfFramed() must refuse
  // the message for its missing end.
  QTest::newRow("no F7 at the end") << hex("f07d17027f0a000300") << true << -1;
  // The byte in the command's place is the closing F7, which must not be returned as a command
  // code.
  QTest::newRow("no command code") << hex("f07d17027ff7") << true << -1;
  QTest::newRow("empty") << QByteArray() << false << -1;
}

void TestSysexCodec::commandOfFramed() {
  QFETCH(QByteArray, message);
  QFETCH(bool, frameStart);
  QFETCH(int, code);
  QCOMPARE(Decoder::hasKeyboardFrameStart(message), frameStart);
  // Stays -1 when the call throws, which is what the refused rows expect. A row that should be
  // refused but returns a code fails the last comparison.
  int got = -1;
  try {
    got = Decoder::commandOfFramed(message);
  } catch (const msg_error &e) {
    QCOMPARE(e.code, 1);
  }
  QCOMPARE(got, code);
}

VQ_TEST_MAIN_CORE(TestSysexCodec)
#include "tst_sysexcodec.moc"

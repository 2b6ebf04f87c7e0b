/*
 * Turns received keyboard messages into fields that callers read through accessors, throwing
 * msg_error for anything malformed. The base class fixes the order: frame start, the subclass's
 * validate, the closing F7, then the subclass's parse. The IPS decoder can also hold a request set
 * beforehand and accepts only an answer with the same header; the HBS decoder checks a CRC before
 * it unpacks its data.
 */
#include "lb/source/midi/sysex/decoder.h"

#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/sysex/crc32.h"
#include "lb/source/midi/sysex/encoder.h"
#include "lb/source/midi/sysex/sevenbit.h"

namespace kiv {
namespace lorb {
namespace sysex {

namespace {

[[noreturn]] void reject(int code) { throw msg_error{code}; }

constexpr int IpsHeaderLength = 24; // F0 .. count minus one
constexpr int HbsMinimumLength = 18; // header, no data, CRC, F7

} // namespace

Decoder::~Decoder() = default;

void Decoder::decode(const QByteArray &message) {
  if (!hasKeyboardFrameStart(message))
    reject(msg_error::Malformed);
  validate(message);
  // Runs after validate, so an HBS block with both a bad CRC and a wrong last byte is reported as
  // CrcMismatch, not Malformed. The frame start check has already ensured that the message isn't
  // empty.
  if (quint8(message.at(message.size() - 1)) != 0xF7)
    reject(msg_error::Malformed);
  parse(message);
}

int Decoder::commandOf(const QByteArray &message) {
  if (message.size() <= 5)
    reject(msg_error::Malformed);
  return quint8(message.at(5));
}

bool Decoder::hasKeyboardFrameStart(const QByteArray &message) {
  return message.size() > 4 && quint8(message.at(0)) == 0xF0 && message.at(1) == 0x7D &&
         message.at(2) == 0x17 && message.at(3) == 0x02;
}

int Decoder::commandOfFramed(const QByteArray &message) {
  // Frame start, command code, F7: at least seven bytes.
  if (message.size() < 7 || !hasKeyboardFrameStart(message) ||
      quint8(message.at(message.size() - 1)) != 0xF7)
    reject(msg_error::Malformed);
  return commandOf(message);
}

IPSDecoder::IPSDecoder() = default;

void IPSDecoder::setRequest(const QByteArray &iprMessage) {
  m_request = iprMessage.left(IpsHeaderLength);
}

void IPSDecoder::validate(const QByteArray &message) {
  if (commandOf(message) != IPS)
    reject(msg_error::Malformed);
  // An empty request switches matching off; a stored one shorter than 24 bytes makes the next
  // check reject any answer.
  if (m_request.isEmpty())
    return;
  if (message.size() < IpsHeaderLength || m_request.size() != IpsHeaderLength)
    reject(msg_error::Malformed);
  QByteArray head = message.left(IpsHeaderLength);
  // The answer must repeat the request's header except for the command code, so that byte is
  // zeroed before comparing; a match therefore needs a stored request whose byte 5 is 0.
  head[5] = 0;
  if (head != m_request)
    reject(msg_error::Malformed);
}

void IPSDecoder::parse(const QByteArray &message) {
  if (message.size() < IpsHeaderLength + 1)
    reject(msg_error::Malformed);
  const char *p = message.constData();
  const PS::Category category = quint8(p[6]);
  const int parameterId = int(readFourteenBit(p + 18));
  // Must precede the attribute lookup below, which relies on a known category and an id within its
  // table.
  if (!PS::isCategory(category) || parameterId >= PsParameterAttribCount(category))
    reject(msg_error::Malformed);
  const int index = int(readFourteenBit(p + 20));
  const int countMinusOne = int(readFourteenBit(p + 22));
  const int width = quint8(PsGetParameterAttrib(category, parameterId).bitWidth);
  const int groups = bit2byteLength(quint8(width));
  // With 2 bytes per value and a count field of 3, this gives 24 + 2 * 4 + 1 = 33 bytes, F7
  // included.
  const qint64 expected = IpsHeaderLength + qint64(groups) * (countMinusOne + 1) + 1;
  if (message.size() != expected)
    reject(msg_error::Malformed);

  QList<quint32> values;
  values.reserve(countMinusOne + 1);
  for (int i = 0; i <= countMinusOne; ++i)
    values << readSevenBitValue(p + IpsHeaderLength + i * groups, width);
  // Positions 16-17 hold element 0, 14-15 element 1, ..., 10-11 element 3.
  QList<quint16> blocks;
  for (int k = 0; k < 4; ++k)
    blocks << quint16(readFourteenBit(p + 16 - 2 * k));

  // Members change only after the checks above, so a rejected message leaves the previous result
  // in place.
  m_category = category;
  m_memType = quint8(p[7]);
  m_number = quint16(readFourteenBit(p + 8));
  m_parameterId = parameterId;
  m_index = index;
  m_countMinusOne = countMinusOne;
  m_blocks = blocks;
  m_values = values;
}

void HBSDecoder::validate(const QByteArray &message) {
  if (message.size() < HbsMinimumLength)
    reject(msg_error::Malformed);
  const int size = message.size();
  // The CRC covers what lies between F0 and the five CRC bytes before F7: in an 18-byte message,
  // bytes 1 to 11, with the CRC in 12 to 16.
  const quint32 computed = crc32(message.constData() + 1, size - 7);
  const quint32 carried = readSevenBitValue(message.constData() + size - 6, 32);
  if (computed != carried)
    reject(msg_error::CrcMismatch);
}

void HBSDecoder::parse(const QByteArray &message) {
  const char *p = message.constData();
  const int length = int(readFourteenBit(p + 10));
  const int available = message.size() - HbsMinimumLength;
  // Packed bytes beyond the declared length are tolerated; too few are rejected before unpacking.
  if (packedLength(length) > available)
    reject(msg_error::Malformed);
  m_data = unpackSevenInEight(p + 12, available, length);
  m_category = quint8(p[6]);
  m_memType = quint8(p[7]);
  m_number = quint16(readFourteenBit(p + 8));
}

} // namespace sysex
} // namespace lorb
} // namespace kiv

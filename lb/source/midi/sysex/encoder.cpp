/*
 * Builds complete SysEx messages from field values. encode() frames the message: it writes the
 * header and the command, lets the subclass's encodeBody() append the rest, and closes with F7.
 * The work happens in a separate array, so a body that refuses halfway leaves the caller's bytes
 * untouched. Bodies get the unfinished message, not an empty array: six bytes are already in it,
 * and the length check of IPS and the CRC range of HBS count on that.
 */
#include "lb/source/midi/sysex/encoder.h"

#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/sysex/crc32.h"
#include "lb/source/midi/sysex/sevenbit.h"

namespace kiv {
namespace lorb {
namespace sysex {

// The char() cast is needed because 0xF0 does not fit a signed char and a braced list rejects
// narrowing. The array has no closing zero, so whoever appends it must pass the length 5.
const char MessageHeader[5] = {char(0xF0), 0x7D, 0x17, 0x02, 0x7F};

namespace {

bool fitsSevenBits(qint64 value) { return value >= 0 && value <= 0x7F; }

int valueGroups(PS::Category category, quint16 parameterId) {
  return bit2byteLength(quint8(PsGetParameterAttrib(category, parameterId).bitWidth));
}

// Category, memory type, data number, blocks 4..1, id, index, count minus one.
bool appendParameterHeader(QByteArray &out, PS::Category category, PS::MemType memType,
                           quint16 number, const quint16 blocks[4], quint16 id, quint16 index,
                           quint32 countMinusOne) {
  // Both bytes are checked before the first append, so a refusal adds nothing. The 18 bytes
  // written below are two single bytes and eight 14-bit numbers of two bytes each.
  if (!fitsSevenBits(category) || !fitsSevenBits(memType))
    return false;
  out.append(char(category));
  out.append(char(memType));
  appendFourteenBit(out, number);
  // Counts down because the message carries block 4 first; blocks[0] goes out last.
  for (int i = 3; i >= 0; --i)
    appendFourteenBit(out, blocks[i]);
  appendFourteenBit(out, id);
  appendFourteenBit(out, index);
  appendFourteenBit(out, countMinusOne);
  return true;
}

} // namespace

Encoder::~Encoder() = default;

bool Encoder::encode(QByteArray &out) const {
  if (!fitsSevenBits(m_command))
    return false;
  QByteArray message;
  message.reserve(64);
  message.append(MessageHeader, 5);
  message.append(char(m_command));
  if (!encodeBody(message))
    return false;
  message.append(char(0xF7));
  out.append(message);
  return true;
}

QByteArray Encoder::encoded() const {
  // The result of encode() can be ignored here, since a refusal leaves `out` empty.
  QByteArray out;
  encode(out);
  return out;
}

bool Encoder::encodeBody(QByteArray &) const { return true; }

bool Encoder::appendCategoryAndMemType(QByteArray &out, qint32 category, qint32 memType) {
  if (!fitsSevenBits(category) || !fitsSevenBits(memType))
    return false;
  out.append(char(category));
  out.append(char(memType));
  return true;
}

bool SCMEncoder::encodeBody(QByteArray &out) const {
  if (!appendCategoryAndMemType(out, m_category, m_memType))
    return false;
  appendFourteenBit(out, m_number);
  return true;
}

bool SBSEncoder::encodeBody(QByteArray &out) const {
  if (!fitsSevenBits(m_mode))
    return false;
  out.append(char(m_mode));
  return true;
}

bool ERREncoder::encodeBody(QByteArray &out) const {
  if (!fitsSevenBits(m_code))
    return false;
  out.append(char(m_code));
  return true;
}

void IPREncoder::setBlockNumbers(const BlockNumber &blocks) {
  for (int i = 0; i < 4; ++i)
    m_blocks[i] = i < blocks.size() ? blocks.at(i) : 0;
}

bool IPREncoder::encodeBody(QByteArray &out) const {
  // The answer (25 bytes plus the values) must fit in one IPS message.
  const int answerBytes = valueGroups(m_category, m_parameterId) * (int(m_countMinusOne) + 1);
  // At most 22 value bytes pass. With two groups per value, 11 values (22) are accepted and 12
  // (24) are refused.
  if (answerBytes >= IP_MESSAGE_MAX_LENGTH - 25)
    return false;
  return appendParameterHeader(out, m_category, m_memType, m_number, m_blocks, m_parameterId,
                               m_index, m_countMinusOne);
}

void IPSEncoder::setBlockNumbers(const BlockNumber &blocks) {
  m_blocks = blocks.mid(0, 4);
  while (m_blocks.size() < 4)
    m_blocks.append(0);
}

bool IPSEncoder::encodeBody(QByteArray &out) const {
  if (m_values.isEmpty())
    return false;
  const PsParameterAttrib &attrib = PsGetParameterAttrib(m_category, m_parameterId);
  const int width = quint8(attrib.bitWidth);
  // Everything before the F7 must stay below the limit.
  const int start = out.size();
  // `start` is 6 and the parameter header 18, so 24 bytes precede the values: 11 values of two
  // groups give 46 and pass, 12 give 48 and are refused. The 64-bit sum keeps a very long list
  // from overflowing.
  const qint64 total = qint64(start) + 18 + qint64(bit2byteLength(quint8(width))) * m_values.size();
  if (total >= IP_MESSAGE_MAX_LENGTH)
    return false;
  const quint16 blocks[4] = {m_blocks.value(0), m_blocks.value(1), m_blocks.value(2),
                             m_blocks.value(3)};
  if (!appendParameterHeader(out, m_category, m_memType, m_number, blocks, m_parameterId, m_index,
                             quint32(m_values.size() - 1)))
    return false;
  // A negative value travels as its low bits: -1 in a 7-bit parameter is sent as 0x7F.
  for (qint32 value : m_values)
    appendSevenBitValue(out, width, quint32(value));
  return true;
}

bool HBSEncoder::encodeBody(QByteArray &out) const {
  if (m_data.size() > MaxDataLength)
    return false;
  const int start = out.size();
  if (!appendCategoryAndMemType(out, m_category, m_memType))
    return false;
  appendFourteenBit(out, m_number);
  appendFourteenBit(out, quint32(m_data.size()));
  appendPacked(out, m_data.constData(), m_data.size());
  // The CRC covers the message from the manufacturer id to the last group.
  const int crcStart = start - 5;
  // With `start` at 6 the range begins at index 1, which leaves out F0. The CRC must be taken
  // before its own groups are appended.
  const quint32 crc = crc32(out.constData() + crcStart, out.size() - crcStart);
  appendSevenBitValue(out, 32, crc);
  return true;
}

} // namespace sysex
} // namespace lorb
} // namespace kiv

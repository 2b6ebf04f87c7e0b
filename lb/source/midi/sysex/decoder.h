#pragma once
// Decoders of the messages the keyboard sends: every rejection is a thrown
// msg_error, and no decoder reads outside the message.

#include <QByteArray>
#include <QList>

#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/sysex/msgerror.h"

namespace kiv {
namespace lorb {
namespace sysex {

class Decoder {
public:
  virtual ~Decoder();

  // Checks and reads one message: frame start (F0 7D 17 02), the concrete
  // check, frame end (F7), then the fields.  Throws msg_error.
  void decode(const QByteArray &message);
  // Byte 5 (the command code) of a message longer than five bytes; throws
  // msg_error 1 for a shorter one.  The frame is not checked.
  static int commandOf(const QByteArray &message);
  // Whether the message begins as every message of the keyboard does
  // (F0 7D 17 02).  Messages of other devices on the same port do not, and
  // are no answer of the keyboard whatever their command byte.
  static bool hasKeyboardFrameStart(const QByteArray &message);
  // The command code of a message of the keyboard's frame: the frame start,
  // the code and F7 as the last byte; throws msg_error 1 otherwise.
  static int commandOfFramed(const QByteArray &message);

protected:
  virtual void validate(const QByteArray &message) = 0;
  virtual void parse(const QByteArray &message) = 0;
};

// The keyboard's IPS: the values of one parameter.
class IPSDecoder : public Decoder {
public:
  IPSDecoder();

  // Stores the first 24 bytes of the IPR message the answer must match.
  // Without a request any well-formed IPS is accepted.
  void setRequest(const QByteArray &iprMessage);

  PS::Category category() const { return m_category; }
  PS::MemType memType() const { return m_memType; }
  quint16 number() const { return m_number; }
  int parameterId() const { return m_parameterId; }
  int index() const { return m_index; }
  int countMinusOne() const { return m_countMinusOne; }
  // Block numbers, element 0 first (always four).
  QList<quint16> blockNumbers() const { return m_blocks; }
  // The values as unsigned bit patterns of the parameter's width.
  QList<quint32> values() const { return m_values; }

protected:
  void validate(const QByteArray &message) override;
  // Rejects (code 1) a category or parameter id that the schema does not
  // define, and a length that the values do not fill exactly.
  void parse(const QByteArray &message) override;

private:
  PS::Category m_category = PS::NO_CATEGORY;
  PS::MemType m_memType = PS::NO_MEMTYPE;
  quint16 m_number = 0;
  int m_parameterId = 0;
  int m_index = 0;
  int m_countMinusOne = 0;
  QList<quint16> m_blocks;
  QList<quint32> m_values;
  QByteArray m_request;
};

// The keyboard's HBS: one bulk data block.
class HBSDecoder : public Decoder {
public:
  QByteArray data() const { return m_data; }
  PS::Category category() const { return m_category; }
  PS::MemType memType() const { return m_memType; }
  quint16 number() const { return m_number; }

protected:
  // CRC check (code 2); a message too short to hold a block is code 1.
  void validate(const QByteArray &message) override;
  // A declared length larger than the packed data is code 1.
  void parse(const QByteArray &message) override;

private:
  QByteArray m_data;
  PS::Category m_category = PS::NO_CATEGORY;
  PS::MemType m_memType = PS::NO_MEMTYPE;
  quint16 m_number = 0;
};

} // namespace sysex
} // namespace lorb
} // namespace kiv

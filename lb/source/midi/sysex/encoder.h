#pragma once
// Encoders of the keyboard's SysEx messages: F0 7D 17 02 7F, the command
// code, the body, F7.

#include <QByteArray>
#include <QList>

#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/ps.h"

namespace kiv {
namespace lorb {
namespace sysex {

// Command codes of the protocol.
enum CommandCode : qint32 {
  IPR = 0,  // read one parameter
  IPS = 1,  // the value(s) of one parameter
  HBR = 4,  // request one bulk item
  HBS = 5,  // one block of bulk data
  SBS = 8,  // start of a bulk session
  EXI = 9,  // leave or keep alive the bulk session
  ACK = 10, // block accepted
  RJC = 11, // reject or abort
  ESS = 13, // end of one item's blocks
  EBS = 14, // end of a series of bulk sends
  ERR = 15, // block refused
};

// The five bytes every message starts with (after them the command code).
extern const char MessageHeader[5];

class Encoder {
public:
  // Longest IPS message, and the bound on the answer an IPR may ask for.
  static constexpr int IP_MESSAGE_MAX_LENGTH = 48;

  explicit Encoder(qint32 command) : m_command(command) {}
  virtual ~Encoder();

  // Appends the whole message to `out`.  Returns false and appends nothing
  // when the fields cannot be sent: a category, memory type or byte field
  // that does not fit in seven bits, or a message over its length limit.
  bool encode(QByteArray &out) const;
  // The message as a new byte array; empty when encode() refuses.
  QByteArray encoded() const;
  qint32 command() const { return m_command; }

protected:
  // Appends the body; false refuses the message.  Default: no body.
  virtual bool encodeBody(QByteArray &out) const;

  // Appends category and memory type bytes; false when either does not fit
  // in seven bits.
  static bool appendCategoryAndMemType(QByteArray &out, qint32 category, qint32 memType);

private:
  qint32 m_command;
};

// Messages with the body category, memory type, data number.
class SCMEncoder : public Encoder {
public:
  SCMEncoder(qint32 command, PS::Category category, PS::MemType memType, quint16 number)
      : Encoder(command), m_category(category), m_memType(memType), m_number(number) {}

protected:
  bool encodeBody(QByteArray &out) const override;

private:
  PS::Category m_category;
  PS::MemType m_memType;
  quint16 m_number;
};

class ACKEncoder : public SCMEncoder {
public:
  ACKEncoder(PS::Category category, PS::MemType memType, quint16 number)
      : SCMEncoder(ACK, category, memType, number) {}
};

class RJCEncoder : public SCMEncoder {
public:
  RJCEncoder(PS::Category category, PS::MemType memType, quint16 number)
      : SCMEncoder(RJC, category, memType, number) {}
};

class ESSEncoder : public SCMEncoder {
public:
  ESSEncoder(PS::Category category, PS::MemType memType, quint16 number)
      : SCMEncoder(ESS, category, memType, number) {}
};

class EBSEncoder : public SCMEncoder {
public:
  EBSEncoder(PS::Category category, PS::MemType memType, quint16 number)
      : SCMEncoder(EBS, category, memType, number) {}
};

class HBREncoder : public SCMEncoder {
public:
  HBREncoder(PS::Category category, PS::MemType memType, quint16 number)
      : SCMEncoder(HBR, category, memType, number) {}
};

// SBS: one mode byte (3 when the computer sends).
class SBSEncoder : public Encoder {
public:
  explicit SBSEncoder(quint8 mode) : Encoder(SBS), m_mode(mode) {}

protected:
  bool encodeBody(QByteArray &out) const override;

private:
  quint8 m_mode;
};

// EXI: no body.
class EXIEncoder : public Encoder {
public:
  EXIEncoder() : Encoder(EXI) {}
};

// ERR: the error code of the refused block, or 0 after a time-out.
class ERREncoder : public Encoder {
public:
  explicit ERREncoder(quint8 code) : Encoder(ERR), m_code(code) {}

protected:
  bool encodeBody(QByteArray &out) const override;

private:
  quint8 m_code;
};

// IPR: read one parameter.  25 bytes.
class IPREncoder : public Encoder {
public:
  IPREncoder(PS::Category category = 0, PS::MemType memType = 0)
      : Encoder(IPR), m_category(category), m_memType(memType) {}

  void setNumber(quint16 number) { m_number = number; }
  void setBlockNumbers(quint16 b0, quint16 b1, quint16 b2, quint16 b3) {
    m_blocks[0] = b0;
    m_blocks[1] = b1;
    m_blocks[2] = b2;
    m_blocks[3] = b3;
  }
  // Convenience: the first four elements of a list, zero-padded.
  void setBlockNumbers(const BlockNumber &blocks);
  void setParameterId(quint16 id) { m_parameterId = id; }
  void setIndex(quint16 index) { m_index = index; }
  // Number of values asked for, minus one.
  void setLength(quint16 countMinusOne) { m_countMinusOne = countMinusOne; }

protected:
  // Refuses a request whose answer would not fit in IP_MESSAGE_MAX_LENGTH.
  bool encodeBody(QByteArray &out) const override;

private:
  PS::Category m_category;
  PS::MemType m_memType;
  quint16 m_number = 0;
  quint16 m_parameterId = 0;
  quint16 m_index = 0;
  quint16 m_countMinusOne = 0;
  quint16 m_blocks[4] = {0, 0, 0, 0};
};

// IPS: the values of one parameter, each in bit2byteLength(bitWidth) groups.
class IPSEncoder : public Encoder {
public:
  IPSEncoder(PS::Category category = 0, PS::MemType memType = 0)
      : Encoder(IPS), m_category(category), m_memType(memType) {}

  void setNumber(quint16 number) { m_number = number; }
  // Kept as exactly four numbers: padded with zeros or cut after the fourth.
  void setBlockNumbers(const BlockNumber &blocks);
  void setParameterId(quint16 id) { m_parameterId = id; }
  void setIndex(quint16 index) { m_index = index; }
  void setValue(qint32 value) { m_values = QList<qint32>{value}; }
  void setValue(const QList<qint32> &values) { m_values = values; }
  void setValues(const QList<qint32> &values) { m_values = values; }

  PS::Category category() const { return m_category; }

protected:
  // Refuses an empty value list and a message longer than IP_MESSAGE_MAX_LENGTH.
  bool encodeBody(QByteArray &out) const override;

private:
  PS::Category m_category;
  PS::MemType m_memType;
  quint16 m_number = 0;
  BlockNumber m_blocks = BlockNumber(4, 0);
  quint16 m_parameterId = 0;
  quint16 m_index = 0;
  QList<qint32> m_values;
};

// HBS: one bulk data block, 7-in-8 packed, with its CRC-32.
class HBSEncoder : public Encoder {
public:
  // Largest block the 14-bit length field can describe.
  static constexpr int MaxDataLength = 16383;

  HBSEncoder(PS::Category category = 0, PS::MemType memType = 0, quint16 number = 0)
      : Encoder(HBS), m_category(category), m_memType(memType), m_number(number) {}

  void setData(const QByteArray &data) { m_data = data; }

protected:
  // Refuses data longer than MaxDataLength.
  bool encodeBody(QByteArray &out) const override;

private:
  PS::Category m_category;
  PS::MemType m_memType;
  quint16 m_number;
  QByteArray m_data;
};

// Size of an HBS message carrying `length` data bytes.
constexpr int hbsMessageLength(int length) { return 18 + (length * 8 + 6) / 7; }

} // namespace sysex
} // namespace lorb
} // namespace kiv

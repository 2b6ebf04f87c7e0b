#pragma once
// The stream cipher of the wave data inside user tone files.
//
// The keyboard expects every wave block of a tone file enciphered with RC4,
// keyed with the SHA-1 digest of 20 bytes of key material: a 32-bit key
// constant (four little-endian bytes) followed by one 16-byte row of the key
// table.  The same operation enciphers and deciphers; one fresh Encrypter is
// used per wave block so each wave deciphers on its own.
//
// The key material is read once from the settings (group "ToneFile", keys
// "CipherKeyConstant" and "CipherKeyRow"); the built-in values are their
// defaults.  The tone-file writer, the tone-file reader and the emulated
// keyboard all take it from WaveCipherKey::current().

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <cstddef>

class QSettings;

namespace kiv {
namespace ted {
namespace data {

// The published SHA-1 (FIPS 180).  The digest stays valid while the object lives.
class SHA1 {
public:
  SHA1();
  virtual ~SHA1();
  void update(const void *data, std::size_t length);
  // Pads, processes the last block and returns the 20-byte digest.
  const quint8 *final();
  static QByteArray digest(const QByteArray &bytes);

private:
  struct Impl;
  Impl *d;
  quint8 m_digest[20];
};

// The published RC4 stream cipher, unmodified (no key-stream bytes dropped).
class RC4 {
public:
  RC4();
  virtual ~RC4();
  void setKey(const quint8 *key, std::size_t keyLength);
  // XORs length bytes in place with the next bytes of the key stream.
  void crypt(quint8 *data, std::size_t length);

private:
  std::array<quint8, 256> S{};
  quint8 i = 0;
  quint8 j = 0;
};

// The key material of the wave cipher: a 32-bit constant and a 16-byte row.
struct WaveCipherKey {
  static constexpr int RowSize = 16;
  static constexpr int TableRows = 8;
  static constexpr int BuiltInRow = 3;

  quint32 constant = 0;
  QByteArray row; // RowSize bytes

  bool isValid() const { return row.size() == RowSize; }
  // Constant as four little-endian bytes, then the row: 20 bytes.
  QByteArray material() const;

  // The compiled-in key table row (an empty array outside 0..TableRows-1).
  static QByteArray tableRow(int rowIndex);
  static quint32 builtInConstant();
  // The built-in choice: the built-in constant and row BuiltInRow.
  static WaveCipherKey builtIn();
  // Reads "ToneFile/CipherKeyConstant" (8 hex digits) and "ToneFile/CipherKeyRow"
  // (32 hex digits) from the store; a missing or malformed value keeps the
  // built-in one.
  static WaveCipherKey fromSettings(QSettings &store);
  // The key every tone file of this process is written and read with: read
  // from the program's settings (kiv::lorb::etc::Settings) on first use.
  static WaveCipherKey current();
  // Replaces the key of this process (tests, or after the settings changed).
  static void setCurrent(const WaveCipherKey &key);
};

class Encrypter {
public:
  // Keyed with the key constant and the given row of the compiled-in table.
  Encrypter(int rowIndex, quint32 keyConstant);
  // Keyed with the given key material (by default the process's key).
  explicit Encrypter(const WaveCipherKey &key = WaveCipherKey::current());
  virtual ~Encrypter();
  Encrypter(const Encrypter &) = delete;
  Encrypter &operator=(const Encrypter &) = delete;

  void crypt(quint8 *data, std::size_t length);
  void crypt(QByteArray &data) {
    crypt(reinterpret_cast<quint8 *>(data.data()), std::size_t(data.size()));
  }

private:
  void keyWith(const QByteArray &material);
  RC4 *m_rc4;
};

} // namespace data
} // namespace ted
} // namespace kiv

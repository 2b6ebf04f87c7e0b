/*
 * Enciphers wave data with RC4 under a key derived by SHA-1. A WaveCipherKey joins a 4-byte
 * constant and a 16-byte row into 20 bytes; Encrypter hashes these and keys RC4 with the digest,
 * and crypt then changes the caller's buffer in place. RC4 keeps its position between calls, so
 * the pieces of one stream must pass through one Encrypter in order. The current key is shared by
 * the whole process behind a mutex.
 */
#include "ted/data/tonefile/wavecipher.h"

#include "lb/source/etc/settings.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

#include <algorithm>
#include <iterator>
#include <optional>

namespace kiv {
namespace ted {
namespace data {

// ---------------------------------------------------------------- SHA1

struct SHA1::Impl {
  QCryptographicHash hash{QCryptographicHash::Sha1};
};

SHA1::SHA1() : d(new Impl) { std::fill(std::begin(m_digest), std::end(m_digest), 0); }

SHA1::~SHA1() { delete d; }

// Feeds the hash in pieces of at most 2^30 bytes, so that each length fits the int passed to
// addData: 2.5 GiB goes in as 1, 1 and 0.5 GiB, with the same digest as in one go.
void SHA1::update(const void *data, std::size_t length) {
  const char *p = static_cast<const char *>(data);
  while (length > 0) {
    const int chunk = int(std::min<std::size_t>(length, 1u << 30));
    d->hash.addData(p, chunk);
    p += chunk;
    length -= std::size_t(chunk);
  }
}

// The pointer leads into this object, so it must not be used after the object is gone.
const quint8 *SHA1::final() {
  const QByteArray r = d->hash.result();
  std::copy(r.constBegin(), r.constBegin() + std::min(r.size(), 20), m_digest);
  return m_digest;
}

QByteArray SHA1::digest(const QByteArray &bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// ----------------------------------------------------------------- RC4

RC4::RC4() = default;
RC4::~RC4() = default;

void RC4::setKey(const quint8 *key, std::size_t keyLength) {
  for (int k = 0; k < 256; ++k)
    S[std::size_t(k)] = quint8(k);
  quint8 jj = 0;
  for (std::size_t k = 0; k < 256; ++k) {
    // The key repeats when shorter than 256 bytes: with 20 bytes, step 20 uses key[0] again. The
    // test for length 0 avoids a modulo by zero.
    jj = quint8(jj + S[k] + (keyLength ? key[k % keyLength] : 0));
    std::swap(S[k], S[jj]);
  }
  i = 0;
  j = 0;
}

// Saves both indices at the end so that the next call continues the keystream: 100 bytes and then
// 50 give the same result as 150 at once.
void RC4::crypt(quint8 *data, std::size_t length) {
  quint8 ii = i, jj = j;
  for (std::size_t n = 0; n < length; ++n) {
    ii = quint8(ii + 1);
    const quint8 si = S[ii];
    jj = quint8(jj + si);
    const quint8 sj = S[jj];
    S[ii] = sj;
    S[jj] = si;
    // The sum is an int and is cut back to a table index: 200 + 100 = 300 gives 44.
    data[n] ^= S[quint8(si + sj)];
  }
  i = ii;
  j = jj;
}

// ------------------------------------------------------- WaveCipherKey

namespace {

constexpr quint32 kBuiltInConstant = 0xD76910EAu;

constexpr quint8 kKeyTable[WaveCipherKey::TableRows][WaveCipherKey::RowSize] = {
    {0x51, 0xAD, 0x34, 0x28, 0x1B, 0x24, 0x56, 0x81, 0x65, 0xDF, 0x03, 0x12, 0xFF, 0xB3, 0xE3, 0xD9},
    {0xF1, 0xC9, 0xDC, 0xDF, 0xCC, 0x63, 0x81, 0x2E, 0x52, 0x39, 0x62, 0xBC, 0xF8, 0xA2, 0x1A, 0x1F},
    {0x70, 0x91, 0xB8, 0xA0, 0x73, 0x04, 0xF8, 0x85, 0x98, 0x17, 0x40, 0x69, 0x01, 0x2B, 0x06, 0x91},
    {0x0D, 0x09, 0x58, 0x3B, 0xE1, 0x3B, 0x57, 0xF1, 0x55, 0xF9, 0xE3, 0xE1, 0x68, 0x46, 0x6E, 0xE3},
    {0x22, 0xD9, 0x74, 0xBE, 0xF4, 0x0B, 0x1D, 0xF6, 0x25, 0x12, 0x56, 0x1C, 0x23, 0x39, 0x62, 0x36},
    {0xDC, 0xFC, 0x6E, 0xEE, 0xCF, 0x54, 0xC1, 0x47, 0x53, 0xF0, 0x9B, 0x1A, 0x00, 0x69, 0xAD, 0x6D},
    {0x77, 0x46, 0x4F, 0x7C, 0xFF, 0x28, 0x02, 0x4A, 0x9E, 0x3A, 0x6F, 0x88, 0xC2, 0x56, 0x81, 0x6C},
    {0xBF, 0x96, 0x27, 0x93, 0xCE, 0x8E, 0x98, 0x21, 0xC6, 0xF5, 0xE3, 0x04, 0x0E, 0x69, 0xEE, 0xAB},
};

const char kConstantKey[] = "ToneFile/CipherKeyConstant";
const char kRowKey[] = "ToneFile/CipherKeyRow";

QMutex &keyMutex() {
  static QMutex m;
  return m;
}

// Empty until a key is loaded or set. Touch it only while holding keyMutex.
std::optional<WaveCipherKey> &keyStore() {
  static std::optional<WaveCipherKey> k;
  return k;
}

} // namespace

// Puts the constant's low byte first on every machine: 0x11223344 gives 44 33 22 11, then the row.
// Another order would give another digest and so another keystream.
QByteArray WaveCipherKey::material() const {
  QByteArray m;
  m.reserve(4 + RowSize);
  for (int b = 0; b < 4; ++b)
    m.append(char((constant >> (8 * b)) & 0xFF));
  m.append(row);
  return m;
}

QByteArray WaveCipherKey::tableRow(int rowIndex) {
  if (rowIndex < 0 || rowIndex >= TableRows)
    return QByteArray();
  return QByteArray(reinterpret_cast<const char *>(kKeyTable[rowIndex]), RowSize);
}

quint32 WaveCipherKey::builtInConstant() { return kBuiltInConstant; }

WaveCipherKey WaveCipherKey::builtIn() {
  WaveCipherKey k;
  k.constant = kBuiltInConstant;
  k.row = tableRow(BuiltInRow);
  return k;
}

// Each part is replaced on its own, so an unusable constant doesn't discard a good row. The
// constant needs all 8 characters: 42 is written 0000002A, while 2A is ignored.
WaveCipherKey WaveCipherKey::fromSettings(QSettings &store) {
  WaveCipherKey k = builtIn();
  const QString c = store.value(QLatin1String(kConstantKey)).toString().trimmed();
  if (c.size() == 8) {
    bool ok = false;
    const quint32 v = c.toUInt(&ok, 16);
    if (ok)
      k.constant = v;
  }
  const QString r = store.value(QLatin1String(kRowKey)).toString().trimmed();
  if (r.size() == 2 * RowSize) {
    const QByteArray bytes = QByteArray::fromHex(r.toLatin1());
    // fromHex skips characters it does not know; only a clean 32-digit text counts.
    if (bytes.size() == RowSize && bytes.toHex().compare(r.toLatin1().toLower()) == 0)
      k.row = bytes;
  }
  return k;
}

// The lock covers loading as well, so two threads cannot both fill the store. Later edits to the
// settings go unseen, as the loaded key is kept.
WaveCipherKey WaveCipherKey::current() {
  QMutexLocker lock(&keyMutex());
  if (!keyStore()) {
    QSettings *store = kiv::lorb::etc::Settings::instance()->store();
    keyStore() = store ? fromSettings(*store) : builtIn();
  }
  return *keyStore();
}

// If called before the first current(), the settings are not read for the key. Encrypters that
// already exist keep theirs.
void WaveCipherKey::setCurrent(const WaveCipherKey &key) {
  QMutexLocker lock(&keyMutex());
  keyStore() = key.isValid() ? key : builtIn();
}

// ----------------------------------------------------------- Encrypter

Encrypter::Encrypter(int rowIndex, quint32 keyConstant) : m_rc4(new RC4) {
  WaveCipherKey k;
  k.constant = keyConstant;
  k.row = WaveCipherKey::tableRow(rowIndex);
  if (!k.isValid())
    k.row = QByteArray(WaveCipherKey::RowSize, '\0');
  keyWith(k.material());
}

Encrypter::Encrypter(const WaveCipherKey &key) : m_rc4(new RC4) {
  keyWith((key.isValid() ? key : WaveCipherKey::builtIn()).material());
}

Encrypter::~Encrypter() { delete m_rc4; }

// The digest lies inside sha, so setKey has to use it before this function returns.
void Encrypter::keyWith(const QByteArray &material) {
  SHA1 sha;
  sha.update(material.constData(), std::size_t(material.size()));
  const quint8 *digest = sha.final();
  m_rc4->setKey(digest, 20);
}

void Encrypter::crypt(quint8 *data, std::size_t length) {
  if (length)
    m_rc4->crypt(data, length);
}

} // namespace data
} // namespace ted
} // namespace kiv

/*
 * Checks the hashes against fixed vectors, then checks that the wave cipher is built from them:
 * key material is a 32-bit constant plus a table row, its SHA-1 keys RC4, and the RC4 stream is
 * applied to data in place. The remaining slots cover stream position, the round trip and loading
 * a key from settings. They share one piece of state, the process-wide key, which a default
 * Encrypter picks up. A slot that changes that key therefore puts back a known one, and
 * declaration order matters because Qt Test runs slots in that order.
 */
#include "tests/support/testmain.h"

#include "ted/data/tonefile/wavecipher.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QTemporaryDir>

using kiv::ted::data::Encrypter;
using kiv::ted::data::RC4;
using kiv::ted::data::SHA1;
using kiv::ted::data::WaveCipherKey;

// The wave-data cipher: the published SHA-1, RC4 and MD5 test vectors, and
// the properties the tone files rely on.
class TestWaveCipher : public QObject {
  Q_OBJECT

private slots:
  // Runs first: the process key is read from the program's settings on first use.
  void keyFromProgramSettings() {
    {
      // The inner scope destroys s, which writes its pending changes out, before current() makes
      // its first read.
      QSettings s(QSettings::IniFormat, QSettings::UserScope, "ORNAK/ULT/VelmoraQPN", "settings");
      s.setValue("ToneFile/CipherKeyConstant", "a1b2c3d4");
    }
    const WaveCipherKey k = WaveCipherKey::current();
    QCOMPARE(k.constant, 0xA1B2C3D4u);
    // No row was stored, so it falls back to the built-in one independently of the constant.
    QCOMPARE(k.row, WaveCipherKey::builtIn().row);
    // Later slots build Encrypter without arguments; without this reset they would run under the
    // constant stored above.
    WaveCipherKey::setCurrent(WaveCipherKey::builtIn());
    QCOMPARE(WaveCipherKey::current().constant, WaveCipherKey::builtInConstant());
  }

  // Qt Test calls the matching slot once per row added here, and QFETCH looks values up by column
  // name. Digests are lower-case because toHex() produces lower-case.
  void sha1Vectors_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("digest");
    QTest::newRow("abc") << QByteArray("abc")
                         << QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d");
    QTest::newRow("empty") << QByteArray()
                           << QByteArray("da39a3ee5e6b4b0d3255bfef95601890afd80709");
    // At 56 bytes the message leaves no room in a 64-byte block for the padding byte and the
    // 8-byte length, so padding spills into a second block.
    QTest::newRow("two blocks")
        << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
        << QByteArray("84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    QTest::newRow("million a") << QByteArray(1000000, 'a')
                               << QByteArray("34aa973cd4c4daa4f61eeb2bdbad27316534016f");
  }
  void sha1Vectors() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, digest);
    SHA1 sha;
    // Fed in uneven pieces: the result must not depend on them.
    int pos = 0, step = 1;
    // Step runs 1, 4, 13, 40 and so on, so the 56-byte message arrives as 1, 4, 13 and 38 bytes.
    // An empty message skips the loop and goes straight to final().
    while (pos < message.size()) {
      const int n = qMin(step, message.size() - pos);
      sha.update(message.constData() + pos, std::size_t(n));
      pos += n;
      step = step * 3 + 1;
    }
    const quint8 *d = sha.final();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(d), 20).toHex(), digest);
    QCOMPARE(SHA1::digest(message).toHex(), digest);
  }

  void rc4Vectors_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    QTest::newRow("Key") << QByteArray("Key") << QByteArray("Plaintext")
                         << QByteArray("bbf316e8d940af0ad3");
    QTest::newRow("Wiki") << QByteArray("Wiki") << QByteArray("pedia") << QByteArray("1021bf0420");
    QTest::newRow("Secret") << QByteArray("Secret") << QByteArray("Attack at dawn")
                            << QByteArray("45a01f645fc35b383552544b9bf5");
    // 40-bit key 0x0102030405, key stream from offset 0.
    QTest::newRow("40-bit") << QByteArray::fromHex("0102030405") << QByteArray(16, '\0')
                            << QByteArray("b2396305f03dc027ccc3524a0a1118a8");
  }
  void rc4Vectors() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    RC4 rc4;
    rc4.setKey(reinterpret_cast<const quint8 *>(key.constData()), std::size_t(key.size()));
    // crypt() overwrites its buffer, so it works on a copy; the non-const data() detaches b from
    // plain.
    QByteArray b = plain;
    rc4.crypt(reinterpret_cast<quint8 *>(b.data()), std::size_t(b.size()));
    QCOMPARE(b.toHex(), cipher);
  }

  // The MD5 behind sample digests and wave identifiers (RFC 1321 test suite).
  void md5Vectors_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("digest");
    QTest::newRow("empty") << QByteArray() << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
    QTest::newRow("a") << QByteArray("a") << QByteArray("0cc175b9c0f1b6a831c399e269772661");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72");
    QTest::newRow("message digest") << QByteArray("message digest")
                                    << QByteArray("f96b697d7cb7938d525a2f31aaf161d0");
    // These 80 bytes exceed one 64-byte MD5 block.
    QTest::newRow("digits")
        << QByteArray("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
        << QByteArray("57edf4a22be3c955ac49da2e2107b67a");
  }
  void md5Vectors() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, digest);
    QCOMPARE(QCryptographicHash::hash(message, QCryptographicHash::Md5).toHex(), digest);
  }

  void builtInKeyMaterial() {
    const WaveCipherKey k = WaveCipherKey::builtIn();
    QVERIFY(k.isValid());
    const QByteArray m = k.material();
    // Four bytes of constant and sixteen of table row. A constant of 0x01020304 would start the
    // material with 04 03 02 01.
    QCOMPARE(m.size(), 20);
    // The constant goes first, least significant byte first.
    QCOMPARE(quint8(m[0]), quint8(k.constant & 0xFF));
    QCOMPARE(quint8(m[3]), quint8(k.constant >> 24));
    QCOMPARE(m.mid(4), WaveCipherKey::tableRow(WaveCipherKey::BuiltInRow));
    // The nearest index outside either end of the table yields an empty row.
    QVERIFY(WaveCipherKey::tableRow(-1).isEmpty());
    QVERIFY(WaveCipherKey::tableRow(WaveCipherKey::TableRows).isEmpty());
  }

  // The key stream is RC4 keyed with the SHA-1 of the key material.
  void encrypterIsRc4OfSha1() {
    const WaveCipherKey k = WaveCipherKey::builtIn();
    const QByteArray key = SHA1::digest(k.material());
    RC4 rc4;
    rc4.setKey(reinterpret_cast<const quint8 *>(key.constData()), 20);
    // 300 bytes run past RC4's 256-entry state, so its index wraps within the comparison.
    QByteArray expected(300, '\x5a');
    rc4.crypt(reinterpret_cast<quint8 *>(expected.data()), 300);

    QByteArray a(300, '\x5a');
    Encrypter(WaveCipherKey::BuiltInRow, WaveCipherKey::builtInConstant()).crypt(a);
    QCOMPARE(a, expected);
    QByteArray b(300, '\x5a');
    Encrypter(k).crypt(b);
    QCOMPARE(b, expected);
  }

  void ownInverse() {
    // The odd factor 37 makes any 256 consecutive bytes cover every byte value: 11, 48, 85 and
    // onwards, wrapping to 14 at n = 7.
    QByteArray plain(4099, '\0');
    for (int n = 0; n < plain.size(); ++n)
      plain[n] = char((n * 37 + 11) & 0xFF);
    QByteArray b = plain;
    Encrypter().crypt(b);
    // Without this check a cipher that did nothing would pass the round trip.
    QVERIFY(b != plain);
    // A fresh Encrypter restarts the key stream at offset 0; reusing the first object would
    // continue at offset 4099 and not restore the text.
    Encrypter().crypt(b);
    QCOMPARE(b, plain);
  }

  // Each row must add up to 10, the length of the text, since the loop advances through the buffer
  // by these sizes without a bound of its own.
  void chunkSizeIndependent_data() {
    QTest::addColumn<QList<int>>("chunks");
    QTest::newRow("4+6") << QList<int>{4, 6};
    QTest::newRow("1 each") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("0+10+0") << QList<int>{0, 10, 0};
    QTest::newRow("9+1") << QList<int>{9, 1};
  }
  void chunkSizeIndependent() {
    QFETCH(QList<int>, chunks);
    const QByteArray plain("0123456789");
    QByteArray whole = plain;
    Encrypter().crypt(whole);
    QByteArray parts = plain;
    // One object serves all the chunks so that the stream carries on between calls: with 4+6, the
    // second call starts at key stream byte 4.
    Encrypter e;
    int pos = 0;
    for (int n : chunks) {
      e.crypt(reinterpret_cast<quint8 *>(parts.data()) + pos, std::size_t(n));
      pos += n;
    }
    QCOMPARE(pos, plain.size());
    QCOMPARE(parts, whole);
  }

  void zeroLengthKeepsStreamPosition() {
    QByteArray a("abcdef");
    Encrypter e1;
    quint8 dummy = 0x42;
    // Zero length must neither touch the byte pointed to nor use up key stream; one consumed byte
    // would shift the output of the next call.
    e1.crypt(&dummy, 0);
    QCOMPARE(dummy, quint8(0x42));
    e1.crypt(a);
    QByteArray b("abcdef");
    Encrypter().crypt(b);
    QCOMPARE(a, b);
  }

  void keyFromSettings() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath("s.ini");
    {
      QSettings s(ini, QSettings::IniFormat);
      // With neither entry present, both parts of the key come from the built-in one.
      QCOMPARE(WaveCipherKey::fromSettings(s).material(), WaveCipherKey::builtIn().material());
      s.setValue("ToneFile/CipherKeyConstant", "01020304");
      s.setValue("ToneFile/CipherKeyRow", "00112233445566778899aabbccddeeff");
    }
    {
      QSettings s(ini, QSettings::IniFormat);
      const WaveCipherKey k = WaveCipherKey::fromSettings(s);
      // The text is read as hexadecimal, most significant digit first, although material() stores
      // the bytes in the reverse order.
      QCOMPARE(k.constant, 0x01020304u);
      QCOMPARE(k.row.toHex(), QByteArray("00112233445566778899aabbccddeeff"));
      // Malformed values keep the built-in ones.
      s.setValue("ToneFile/CipherKeyConstant", "xyz");
      // The length is right and only the last two digits are bad, yet the whole row is dropped
      // rather than partly used.
      s.setValue("ToneFile/CipherKeyRow", "00112233445566778899aabbccddeeZZ");
      const WaveCipherKey m = WaveCipherKey::fromSettings(s);
      QCOMPARE(m.material(), WaveCipherKey::builtIn().material());
    }
    // Another key gives another key stream; the process key can be replaced.
    const WaveCipherKey before = WaveCipherKey::current();
    WaveCipherKey other = before;
    // Flipping the lowest bit changes just the first byte of the material, and hashing spreads
    // that over the RC4 key. The zero-filled buffers then expose the two key streams directly.
    other.constant ^= 1;
    WaveCipherKey::setCurrent(other);
    QByteArray x(16, '\0'), y(16, '\0');
    Encrypter().crypt(x);
    Encrypter(before).crypt(y);
    QVERIFY(x != y);
    WaveCipherKey::setCurrent(before);
  }
};

// The moc output included below supplies the meta-object code for a Q_OBJECT class declared in a
// source file; without it the program would not link.
VQ_TEST_MAIN_CORE(TestWaveCipher)
#include "tst_wavecipher.moc"

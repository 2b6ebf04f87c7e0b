// The user-wave container writer: file layout, conversion, the question
// above 256 sets, and the failures it reports.

#include "devutiltestutil.h"

#include "lb/source/gui/messagedialog.h"
#include "lb/source/midi/sysex/crc32.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/tonefile/userwavefilegenerator.h"
#include "ted/data/tonefile/wavecipher.h"
#include "ted/data/tonefile/wavedatainfo.h"
#include "tests/support/processumask.h"
#include "tests/support/testmain.h"

#include <QCryptographicHash>
#include <QtEndian>

using namespace kiv::ted::data;
namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::gui::MessageDialog;
using kiv::lorb::gui::RecordingMessagePresenter;

namespace {

// Reads four bytes, least significant first, at byte offset at. Nothing checks bounds, so at + 4
// must not exceed the array's size; oneSet and emptyList compare the file size before they use it.
// The offset need not be aligned.
quint32 u32(const QByteArray &b, int at) {
  return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(b.constData()) + at);
}

// Gives a test its own WAVEPARAM folder and a message presenter that records questions and answers
// them from a queue. The presenter is process-wide state: the constructor keeps the one it
// replaces and the destructor puts it back, so a test must hold the Fixture for as long as it
// calls generate().
struct Fixture {
  devtest::Settings settings;
  QString folder;
  std::shared_ptr<RecordingMessagePresenter> presenter = std::make_shared<RecordingMessagePresenter>();
  std::shared_ptr<kiv::lorb::gui::MessagePresenter> previous;
  Fixture() {
    folder = settings.setFolder(PS::WAVEPARAM, "waveparam");
    previous = MessageDialog::setPresenter(presenter);
  }
  ~Fixture() { MessageDialog::setPresenter(previous); }
  // A set and its wave-data file; returns the wave data.
  QByteArray add(const QString &name, const QString &format, int size, int seed = 1) {
    devtest::writeWaveParam(folder, name, format);
    const QByteArray data = devtest::bytes(size, seed);
    // The wave-data name depends on the format as well as the set name, so both files must be
    // written with the same format or the generator will not find the wave.
    devtest::writeFile(QDir(folder).filePath(WaveDataInfo::fileName(name, format)), data);
    return data;
  }
  // The set file add() writes.
  QString setFile(const QString &name) const { return QDir(folder).filePath(name + ".waveparam"); }
  QString output() const { return settings.dir.filePath("out.bin"); }
};

// Takes a copy, so the caller's bytes stay enciphered. It relies on crypt() undoing itself when
// started from a fresh Encrypter, which is why a new one is made for each call.
QByteArray deciphered(QByteArray data) {
  Encrypter cipher;
  cipher.crypt(data);
  return data;
}

} // namespace

class TestUserWaveFileGenerator : public QObject {
  Q_OBJECT

private slots:
  // One set: header, two entries, the image and one wave block; the wave is
  // converted for its format, hashed and enciphered.
  void oneSet_data() {
    QTest::addColumn<QString>("format");
    // Tells oneSet() how to rebuild the expected bytes: "bits" exchanges the lowest bit within
    // each byte pair, "swap" exchanges the two bytes, and "none" leaves the wave alone.
    QTest::addColumn<QString>("conversion");
    QTest::newRow("EDPCM") << "EDPCM" << "bits";
    QTest::newRow("PCM") << "PCM" << "swap";
    QTest::newRow("Lossless") << "Lossless" << "none";
  }
  void oneSet() {
    QFETCH(QString, format);
    QFETCH(QString, conversion);
    Fixture f;
    const QByteArray wave = f.add("Piano_C4", format, 400);
    UserWaveFileGenerator gen;
    gen.generate(PS::PRESET, {"Piano_C4"}, f.output());
    const QByteArray file = devtest::readFile(f.output());
    const int image = psStructSize(PS::WAVEPARAM);
    QCOMPARE(image, 180);
    // A 24-byte header, two 8-byte entries, the 180-byte set image, a 16-byte MD5 and 400 wave
    // bytes make 636. The fixed offsets below hold only for a single set, whose entries end at 24
    // + 16 = 40.
    QCOMPARE(file.size(), 24 + 16 + 180 + 16 + 400);
    QCOMPARE(file.at(0), '\0');
    QCOMPARE(file.mid(1, 7), QByteArray("QTNFK7A"));
    QCOMPARE(u32(file, 8), 1u);
    // The checksum covers what follows the entries, with the wave already enciphered; the header
    // and the entries are outside it.
    QCOMPARE(u32(file, 12), kiv::lorb::sysex::crc32(file.mid(40)));
    QCOMPARE(u32(file, 16), 1u);
    // Entries are counted, not sets: each set has one for its image and one for its wave. An entry
    // is a category followed by a size.
    QCOMPARE(u32(file, 20), 2u);
    QCOMPARE(u32(file, 24), 14u);
    QCOMPARE(u32(file, 28), 180u);
    QCOMPARE(u32(file, 32), 15u);
    // The wave entry's size includes the 16-byte hash in front of the data.
    QCOMPARE(u32(file, 36), 400u + 16u);
    QByteArray converted = wave;
    for (int i = 0; i + 1 < wave.size(); i += 2) {
      // Both bytes are read from the untouched wave, so the first write cannot affect the second.
      // With "bits", the pair 0x10, 0x21 becomes 0x11, 0x20.
      const uchar a = uchar(wave[i]), b = uchar(wave[i + 1]);
      if (conversion == "swap") {
        converted[i] = char(b);
        converted[i + 1] = char(a);
      } else if (conversion == "bits") {
        converted[i] = char((a & 0xFE) | (b & 1));
        converted[i + 1] = char((b & 0xFE) | (a & 1));
      }
    }
    // The hash is of the converted wave before enciphering and is itself stored in the clear, at
    // 220; the enciphered bytes start at 236.
    QCOMPARE(file.mid(40 + 180, 16), QCryptographicHash::hash(converted, QCryptographicHash::Md5));
    QCOMPARE(deciphered(file.mid(40 + 196)), converted);
  }

  void emptyList() {
    Fixture f;
    UserWaveFileGenerator gen;
    // No names is not a failure: the result is a bare header with no entries and a checksum of 0.
    gen.generate(PS::PRESET, {}, f.output());
    const QByteArray file = devtest::readFile(f.output());
    QCOMPARE(file.size(), 24);
    QCOMPARE(u32(file, 12), 0u);
    QCOMPARE(u32(file, 20), 0u);
  }

  // 256 sets are written without a question; 257 ask, naming 1, and Abort
  // writes nothing while Ignore writes all of them.
  void limitQuestion_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");
    // Abort is queued here too, although no question is expected: if one were asked, both the
    // count of shown boxes and the missing file would fail the row.
    QTest::newRow("256") << 256 << int(QMessageBox::Abort) << false << true;
    QTest::newRow("257 abort") << 257 << int(QMessageBox::Abort) << true << false;
    QTest::newRow("257 ignore") << 257 << int(QMessageBox::Ignore) << true << true;
  }
  void limitQuestion() {
    QFETCH(int, count);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    Fixture f;
    QStringList names;
    for (int i = 0; i < count; ++i) {
      names << QString("W%1").arg(i);
      f.add(names.last(), "Store", 2, i);
    }
    // The answer must be queued before generate(), which asks its question during the call.
    f.presenter->answers << QMessageBox::StandardButton(answer);
    UserWaveFileGenerator gen;
    gen.generate(PS::PRESET, names, f.output());
    QCOMPARE(f.presenter->shown.size(), asked ? 1 : 0);
    if (asked) {
      const auto &box = f.presenter->shown.first();
      QCOMPARE(box.title, QString("Warning"));
      QCOMPARE(box.text, QString("The number of data is 1 more than the upper limit"));
      QCOMPARE(box.buttons, (QList<QMessageBox::StandardButton>{QMessageBox::Abort, QMessageBox::Ignore}));
      QCOMPARE(box.defaultButton, QMessageBox::Abort);
    }
    // The folder is new for each row, so the file exists only if this call wrote it. Abort ends
    // the call without an exception.
    QCOMPARE(QFile::exists(f.output()), written);
    if (written)
      QCOMPARE(u32(devtest::readFile(f.output()), 20), quint32(2 * count));
  }

  // Every call starts afresh: a second call writes the same file.
  void secondCallStartsAfresh() {
    Fixture f;
    f.add("A", "Store", 10);
    UserWaveFileGenerator gen;
    gen.generate(PS::PRESET, {"A"}, f.output());
    const QByteArray first = devtest::readFile(f.output());
    // The same generator object is reused on purpose. If sets gathered by the first call were
    // kept, the file would differ and there would be two wave entries instead of one.
    gen.generate(PS::PRESET, {"A"}, f.output());
    QCOMPARE(devtest::readFile(f.output()), first);
    QCOMPARE(int(gen.waveEntries().size()), 1);
  }

  // The container is made from the parameter-set and wave-data files: new
  // or written over an older one, it is no more open to the group and
  // others than every one of them is; its owner reads and writes it.
  void noMoreOpenThanItsFiles_data() {
    QTest::addColumn<int>("older"); // bits of the file replaced; -1: none
    QTest::addColumn<int>("set"); // bits of the second set file (the first is 0644)
    QTest::addColumn<int>("second"); // bits of the second wave-data file (the first is 0644)
    // In each row this is the bitwise AND of the second set's bits, the second wave's bits and the
    // older file's bits, with 0644 in place of the last for a new file. For example, 0664 replaced
    // with open files gives 0664 & 0644 = 0644, losing the group's write bit.
    QTest::addColumn<int>("expected");
    QTest::newRow("new, open waves") << -1 << 0644 << 0644 << 0644;
    QTest::newRow("new, a private wave") << -1 << 0644 << 0600 << 0600;
    QTest::newRow("new, a wave for the group") << -1 << 0644 << 0640 << 0640;
    QTest::newRow("replacing 0644, a private wave") << 0644 << 0644 << 0600 << 0600;
    QTest::newRow("replacing 0664, open waves") << 0664 << 0644 << 0644 << 0644;
    QTest::newRow("replacing 0600, open waves") << 0600 << 0644 << 0644 << 0600;
    QTest::newRow("new, a private set") << -1 << 0600 << 0644 << 0600;
    QTest::newRow("new, a set for the group") << -1 << 0640 << 0644 << 0640;
    QTest::newRow("replacing 0644, a private set") << 0644 << 0600 << 0644 << 0600;
  }
  void noMoreOpenThanItsFiles() {
    QFETCH(int, older);
    QFETCH(int, set);
    QFETCH(int, second);
    QFETCH(int, expected);
    Fixture f;
    f.add("A", "PCM", 40, 1);
    f.add("B", "PCM", 40, 2);
    // Bits are set explicitly so that they do not depend on the umask in force when add() created
    // the files. A stays open and only B varies, so looking at the first set alone would not pass.
    QVERIFY(vqtest::setPermissionBits(f.setFile("A"), 0644));
    QVERIFY(vqtest::setPermissionBits(f.setFile("B"), set));
    QVERIFY(vqtest::setPermissionBits(QDir(f.folder).filePath(WaveDataInfo::fileName("A", "PCM")), 0644));
    QVERIFY(vqtest::setPermissionBits(QDir(f.folder).filePath(WaveDataInfo::fileName("B", "PCM")), second));
    if (older >= 0) {
      devtest::writeFile(f.output(), "an older container");
      QVERIFY(vqtest::setPermissionBits(f.output(), older));
    }
    {
      // A fixed umask makes the rows for new files independent of the environment: 0666 without
      // 022 is 0644. The braces limit it to this one call.
      const vqtest::ProcessUmask masked{mode_t(022)};
      UserWaveFileGenerator().generate(PS::PRESET, {"A", "B"}, f.output());
    }
    // 24 + 32 + 360 + 112 = 528 bytes, which also shows that the older content was replaced and
    // not merely given new permissions.
    QCOMPARE(devtest::readFile(f.output()).size(), 24 + 4 * 8 + 2 * 180 + 2 * (16 + 40));
    QCOMPARE(vqtest::octal(vqtest::permissionBits(f.output())), vqtest::octal(expected));
  }

  // A missing wave-data file, an unreadable set, a bad name or an output
  // that cannot be written fail the call and leave no file behind.
  void failures_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("code");
    QTest::newRow("no wave data") << "wave" << int(UserWaveFileGenerator::WaveDataUnreadable);
    QTest::newRow("no set file") << "set" << int(UserWaveFileGenerator::SetUnreadable);
    QTest::newRow("name with a separator") << "name" << int(UserWaveFileGenerator::BadName);
    QTest::newRow("output folder missing") << "output" << int(UserWaveFileGenerator::OutputUnwritable);
  }
  void failures() {
    QFETCH(QString, what);
    QFETCH(int, code);
    Fixture f;
    f.add("A", "Store", 10);
    QStringList names{"A"};
    QString output = f.output();
    // Each case breaks one thing. The bad names come second, after a valid set, so the call has to
    // fail even when part of the list is good.
    if (what == "wave")
      QVERIFY(QFile::remove(QDir(f.folder).filePath("A.wavedata")));
    else if (what == "set")
      names << "Missing";
    else if (what == "name")
      names << "../A";
    else
      output = f.settings.dir.filePath("none/out.bin");
    // Stays -1 if generate() returns normally, so a missing exception shows up as a wrong code.
    int thrown = -1;
    try {
      UserWaveFileGenerator().generate(PS::PRESET, names, output);
    } catch (int c) {
      thrown = c;
    }
    QCOMPARE(thrown, code);
    QVERIFY(!QFile::exists(output));
  }
};

// The class is declared with Q_OBJECT in a .cpp file, so its moc output has to be included here,
// after the class definition.
VQ_TEST_MAIN(TestUserWaveFileGenerator)
#include "tst_userwavefilegenerator.moc"

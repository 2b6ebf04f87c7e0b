// The parameter-set container: keys, map order, locks, sends, signals,
// links, conversions and the text file.

#include "tests/support/testmain.h"

#include "everyinstance.h"
#include "recordinglink.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/dsp/dspalgorithmlist.h"

#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/ps/psnames.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace kiv::ted::data;
namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;

Q_DECLARE_METATYPE(kiv::lorb::sysex::BlockNumber)

namespace {

const char *const kChangedAll = SIGNAL(changed());
const char *const kChangedKey =
    SIGNAL(changed(kiv::ted::data::PsDataContainer *, QString));
const char *const kChangedItem =
    SIGNAL(changed(kiv::lorb::sysex::PS::Category, uint, kiv::lorb::sysex::BlockNumber, uint));
const char *const kSent =
    SIGNAL(sent(kiv::lorb::sysex::PS::Category, uint, kiv::lorb::sysex::BlockNumber, uint));

const int kSplitsNumber = 4; // MELODY_MELODY_SPLITS_NUMBER, blocks (8)
const int kInfoSize = 1;     // WAVEDATA_INFO_SIZE

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class DefaultDelegate : public PsItemStringTable::NormalDelegate {
public:
  DefaultDelegate() : NormalDelegate({}, {}) {}
  bool hasDefaultValue() const override { return true; }
  int defaultValue() const override { return lastIndex * 10; }
  void update(PsDataContainer *, const BlockNumber &, int index) override {
    lastIndex = index;
  }
  int lastIndex = -1;
};

} // namespace

class TstPsDataContainer : public QObject {
  Q_OBJECT

private slots:

  void keyExamples_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<BlockNumber>("blocks");
    QTest::addColumn<uint>("index");
    QTest::newRow("no blocks") << int(PS::WAVEDATA) << "|WAVEDATA_INFO_SIZE|0"
                               << "WAVEDATA_INFO_SIZE" << BlockNumber() << 0u;
    QTest::newRow("array element") << int(PS::DSP) << "|DSP_DSP_PARAMETER7|3"
                                   << "DSP_DSP_PARAMETER7" << BlockNumber() << 3u;
    QTest::newRow("one block") << int(PS::MELODY) << "5|MELODY_MELODY_SPLITS_NUMBER|0"
                               << "MELODY_MELODY_SPLITS_NUMBER" << BlockNumber{5} << 0u;
    QTest::newRow("two blocks") << int(PS::DRUM)
                                << "0:1|DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE|0"
                                << "DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE"
                                << BlockNumber{0, 1} << 0u;
  }
  void keyExamples() {
    QFETCH(int, category);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(BlockNumber, blocks);
    QFETCH(uint, index);
    PsDataContainer c(category);
    const int id = PS::parameterId(category, name);
    QCOMPARE(c.makeKey(id, blocks, index), key);
    int pid = -1;
    BlockNumber pb{99};
    uint pi = 99;
    c.parseKey(key, &pid, &pb, &pi);
    QCOMPARE(pid, id);
    QCOMPARE(pb, blocks);
    QCOMPARE(pi, index);
    QCOMPARE(c.itemIdOfKey(key), id);
  }

  void parseKeyOddities() {
    PsDataContainer c(PS::PATCH);
    int id = -1;
    BlockNumber b;
    uint index = 9;
    c.parseKey("38:0|PATCH_DRUM_INSTRUMENTS_SPLITS_RANGE_TOP|0", &id, &b, &index);
    QCOMPARE(b, BlockNumber({38, 0}));
    QCOMPARE(id, 0); // a placed name without an id
    c.parseKey("70000|PATCH_PART_TONE_NUM|x", &id, &b, &index);
    QCOMPARE(b, BlockNumber({4464}));
    QCOMPARE(id, 228);
    QCOMPARE(index, 0u);
    c.parseKey("1:x:3|PATCH_PART_TONE_NUM|2", &id, &b, &index);
    QCOMPARE(b, BlockNumber({1}));
    QCOMPARE(index, 2u);
    // Fewer than three parts: the missing ones read as empty.
    c.parseKey("7", &id, &b, &index);
    QCOMPARE(b, BlockNumber({7}));
    QCOMPARE(id, 0);
    QCOMPARE(index, 0u);
    c.parseKey(QString(), &id, &b, &index);
    QVERIFY(b.isEmpty());
    QCOMPARE(PsDataContainer::blocksToString({1, 22, 333}), QString("1:22:333"));
    QCOMPARE(PsDataContainer::blocksToString({}), QString());
  }

  void mapOrder() {
    PsDataContainer c(PS::MELODY);
    c.setValues({{"|B|0", "1"}, {"1|A|0", "2"}, {"1:2|A|0", "3"}, {"10|A|0", "4"}});
    QCOMPARE(c.values.keys(),
             QStringList({"10|A|0", "1:2|A|0", "1|A|0", "|B|0"}));
  }

  void identity() {
    PsDataContainer c(PS::TONE);
    c.setMemory(PS::WORK, 5);
    c.name = "Bright Piano";
    QCOMPARE(c.displayName(), QString("Tone<Work>(5: Bright Piano)"));
    QCOMPARE(PsDataContainer::fileName(PS::PIANO, "Piano1"), QString("Piano1.piano"));
  }

  void lockCounting() {
    RecordingLink link;
    PsDataContainer c(PS::WAVEDATA);
    QVERIFY(c.isLocked());
    c.setValue("5", kInfoSize, {}, 0, false);
    QVERIFY(!c.contains("|WAVEDATA_INFO_SIZE|0"));
    QCOMPARE(c.unlock(), 0);
    QVERIFY(!c.isLocked());
    c.lock();
    c.lock();
    QCOMPARE(c.unlock(), 1);
    QVERIFY(c.isLocked());
    QCOMPARE(c.unlock(), 0);
    QVERIFY(!c.isLocked());
    QCOMPARE(c.unlock(), 0);
    c.lock();
    c.lockOverride = true;
    QVERIFY(!c.isLocked());
    c.setValue("5", kInfoSize, {}, 0, false);
    QCOMPARE(c.valueForKey("|WAVEDATA_INFO_SIZE|0"), QString("5"));
  }

  void sendOnceSignalOnce() {
    RecordingLink link;
    PsDataContainer c(PS::WAVEDATA);
    c.unlock();
    c.setMemory(PS::USER, 7);
    QSignalSpy all(&c, kChangedAll);
    QSignalSpy byKey(&c, kChangedKey);
    QSignalSpy item(&c, kChangedItem);
    QSignalSpy sent(&c, kSent);
    c.setValue("256", kInfoSize, {}, 0, true);
    c.setValue("256", kInfoSize, {}, 0, true);
    QCOMPARE(link.writes.size(), 2);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(all.size(), 1);
    QCOMPARE(byKey.size(), 1);
    QCOMPARE(item.size(), 1);
    QCOMPARE(byKey.first().at(1).toString(), QString("|WAVEDATA_INFO_SIZE|0"));
    const RecordingLink::Write &w = link.writes.first();
    QCOMPARE(w.category, int(PS::WAVEDATA));
    QCOMPARE(w.id, kInfoSize);
    QCOMPARE(w.value, 256);
    QCOMPARE(w.dataNumber, 7);
    QCOMPARE(w.memoryType, int(PS::USER));
  }

  void newKeySignals() {
    RecordingLink link;
    PsDataContainer c(PS::WAVEDATA);
    c.unlock();
    QSignalSpy all(&c, kChangedAll);
    c.setValue("", kInfoSize, {}, 0, false);
    QCOMPARE(all.size(), 0);
    QVERIFY(c.contains("|WAVEDATA_INFO_SIZE|0"));
    QCOMPARE(c.valueForKey("|WAVEDATA_INFO_SIZE|0"), QString()); // not the default
    c.setValue("1", 0, {}, 0, false);
    QCOMPARE(all.size(), 1);
    QVERIFY(link.writes.isEmpty());
  }

  void sendCounterAndQuietMode() {
    RecordingLink link;
    PsDataContainer c(PS::WAVEDATA);
    c.unlock();
    QSignalSpy all(&c, kChangedAll);
    QSignalSpy sent(&c, kSent);
    c.sendEnable = -1;
    c.setValue("1", kInfoSize, {}, 0, true);
    QCOMPARE(all.size(), 1);
    QCOMPARE(sent.size(), 0);
    QVERIFY(link.writes.isEmpty());
    c.sendEnable = 0;
    c.setQuietMode(true);
    c.setValue("2", kInfoSize, {}, 0, true);
    QCOMPARE(c.valueForKey("|WAVEDATA_INFO_SIZE|0"), QString("2"));
    QCOMPARE(all.size(), 1);
    QVERIFY(link.writes.isEmpty());
  }

  void signalSuppression() {
    PsDataContainer c(PS::WAVEDATA);
    c.unlock();
    QSignalSpy all(&c, kChangedAll);
    c.signalSuppression = 1;
    c.setValue("1", kInfoSize, {}, 0, false);
    c.clear(true);
    c.restoreBackup(true);
    c.setValues({{"|X|0", "1"}});
    QCOMPARE(all.size(), 0);
    c.signalSuppression = 0;
    c.clear(false);
    QCOMPARE(all.size(), 0);
    c.clear(true);
    c.restoreBackup(true);
    c.setValues({});
    QCOMPARE(all.size(), 3);
  }

  void lockedLinkedToWritable() {
    RecordingLink link;
    PsDataContainer main(PS::WAVEDATA);
    PsDataContainer other(PS::WAVEDATA);
    other.unlock();
    other.setMemory(PS::DWL, 3);
    main.linkedContainers.append(&other);
    main.setValue("9", kInfoSize, {}, 0, true);
    QVERIFY(!main.contains("|WAVEDATA_INFO_SIZE|0"));
    QCOMPARE(other.valueForKey("|WAVEDATA_INFO_SIZE|0"), QString("9"));
    QCOMPARE(link.writes.size(), 1);
    QCOMPARE(link.writes.first().memoryType, int(PS::DWL));
    QCOMPARE(link.writes.first().dataNumber, 3);
  }

  void linkCycleEnds() {
    RecordingLink link;
    PsDataContainer a(PS::WAVEDATA), b(PS::WAVEDATA), c(PS::WAVEDATA);
    a.unlock();
    b.unlock();
    c.unlock();
    a.linkedContainers = {&b};
    b.linkedContainers = {&c, &a};
    c.linkedContainers = {&a, &c};
    a.setValue("3", kInfoSize, {}, 0, true);
    QCOMPARE(link.writes.size(), 3);
    QCOMPARE(c.valueForKey("|WAVEDATA_INFO_SIZE|0"), QString("3"));
    // Quiet mode reaches one level of links only.
    a.setQuietMode(true);
    QVERIFY(b.quietMode);
    QVERIFY(!c.quietMode);
  }

  void textToNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<int>("number");
    QTest::newRow("decimal") << "12" << false << 12;
    QTest::newRow("letters") << "abc" << true << 0;
    QTest::newRow("negative") << "-3" << true << 0;
    QTest::newRow("blank") << " 12" << true << 0;
    QTest::newRow("all bits") << "4294967295" << false << -1;
    QTest::newRow("too large") << "4294967296" << true << 0;
  }
  void textToNumber() {
    QFETCH(QString, text);
    QFETCH(bool, isDefault);
    QFETCH(int, number);
    PsDataContainer c(PS::MELODY);
    const int def = int(PsGetParameterAttrib(PS::MELODY, kSplitsNumber).defaultValue);
    QCOMPARE(c.toIntValue(text, kSplitsNumber, {2}, 0), isDefault ? def : number);
  }

  void namedValues() {
    PsDataContainer c(PS::WAVEPARAM);
    c.unlock();
    QCOMPARE(c.toIntValue("Store", 4, {}, 0), 4);
    // Not a name: the default.
    const int def = int(PsGetParameterAttrib(PS::WAVEPARAM, 4).defaultValue);
    QCOMPARE(c.toIntValue("store", 4, {}, 0), def);
    c.setIntValue(2, 4, {}, 0, false);
    QCOMPARE(c.value(4, {}, 0), QString("Lossless"));
    QCOMPARE(c.intValue(4, {}, 0), 2);
    // A number without a name keeps its decimal text, unsigned.
    QCOMPARE(PsDataContainer::valueString(&c, PS::WAVEPARAM, 4, 9, {}, 0), QString("9"));
    QCOMPARE(PsDataContainer::valueString(&c, PS::WAVEPARAM, 6, -1, {}, 0),
             QString("4294967295"));
    // Registered with an empty list: any decimal is read, a non-number is 0.
    PsItemStringTable::registerList(PS::WAVEPARAM, 6, QStringList());
    QCOMPARE(c.toIntValue("77", 6, {}, 0), 77);
    QCOMPARE(c.toIntValue("x", 6, {}, 0), 0);
    QCOMPARE(c.uintValue(4, {}, 0), 0u); // value names are not consulted
    // A number without a name, held as decimal text, reads back as itself.
    QCOMPARE(c.toIntValue("9", 4, {}, 0), 9);
  }

  void defaults() {
    PsDataContainer c(PS::SPLIT);
    const QString key = c.makeKey(31, {2}, 0);
    const int schemaDefault = int(PsGetParameterAttrib(PS::SPLIT, 31).defaultValue);
    QCOMPARE(c.defaultIntValue(key), schemaDefault);
    auto *d = new DefaultDelegate;
    PsItemStringTable::insert(PS::SPLIT, 31, d);
    QCOMPARE(c.defaultIntValue(c.makeKey(31, {2}, 0)), 0);
    QCOMPARE(c.defaultIntValue("2|SPLIT_WAVE_SPLITS_WAVE_NUMBER|4"), 40);
    PsParameterAttrib o = PsGetParameterAttrib(PS::SPLIT, 31);
    o.defaultValue = 1234;
    PsDataContainer::setAttributeOverride(key, o);
    QVERIFY(PsDataContainer::attributeOverride(key));
    QVERIFY(!PsDataContainer::attributeOverride("nothing"));
    QCOMPARE(c.defaultIntValue(key), 1234);
    PsItemStringTable::registerList(PS::SPLIT, 31, {});
  }

  void receive() {
    RecordingLink link;
    PsDataContainer c(PS::WAVEDATA);
    c.unlock();
    c.setMemory(PS::WORK, 0);
    QSignalSpy sent(&c, kSent);
    QVERIFY(c.receive(kInfoSize, PS::USER, 12, {}, 0));
    QCOMPARE(c.valueForKey("|WAVEDATA_INFO_SIZE|0"), QString("1000"));
    QCOMPARE(link.reads.first().memoryType, int(PS::USER));
    QCOMPARE(link.reads.first().dataNumber, 12);
    QVERIFY(link.writes.isEmpty());
    QCOMPARE(sent.size(), 0);
    // A failed read leaves the stored text as it was.
    link.failAfter = 1;
    QVERIFY(!c.receiveKey("|WAVEDATA_INFO_SIZE|0", PS::USER, 12));
    QCOMPARE(c.valueForKey("|WAVEDATA_INFO_SIZE|0"), QString("1000"));
  }

  void sendsIgnoreLock() {
    RecordingLink link;
    PsDataContainer c(PS::WAVEPARAM);
    c.sendKey("|WAVEPARAM_WAVE_FORMAT|0");
    c.sendValueForKey("PCM", "|WAVEPARAM_WAVE_FORMAT|0");
    QCOMPARE(link.writes.size(), 2);
    QCOMPARE(link.writes.at(1).value, 3);
  }

  void itemsWithoutId() {
    // Placed by the tables but unnamed by the schema: kept under their own
    // key and never sent as item 0.
    RecordingLink link;
    PsDataContainer c(PS::DSP);
    c.unlock();
    QSignalSpy byKey(&c, kChangedKey);
    c.setValueForKey("7", "0|DSP_DSP_PANEL_SW_ASSIGN_ON_VALUE|0");
    QCOMPARE(c.values.keys(), QStringList({"0|DSP_DSP_PANEL_SW_ASSIGN_ON_VALUE|0"}));
    QCOMPARE(byKey.size(), 1);
    QCOMPARE(byKey.first().at(1).toString(), QString("0|DSP_DSP_PANEL_SW_ASSIGN_ON_VALUE|0"));
    c.sendKey("0|DSP_DSP_PANEL_SW_ASSIGN_ON_VALUE|0");
    QVERIFY(link.writes.isEmpty());
    QVERIFY(c.receiveKey("0|DSP_DSP_PANEL_SW_ASSIGN_ON_VALUE|0", PS::WORK, 0));
    QVERIFY(link.reads.isEmpty());
    QCOMPARE(c.values.size(), 1);
    QVERIFY(!c.hasItemId("0|DSP_DSP_PANEL_SW_ASSIGN_ON_VALUE|0"));
    QVERIFY(c.hasItemId("|DSP_DSP_PARAMETER7|3"));
  }

  void keysMatching() {
    PsDataContainer c(PS::MELODY);
    c.setValues({{"0|A_X|0", "1"}, {"1|A_X|0", "2"}, {"|B|0", "3"}});
    const auto m = PsDataContainer::keysMatching(&c, "^1\\|");
    QCOMPARE(m.size(), 1);
    QCOMPARE(m.first().first, QString("1|A_X|0"));
    QCOMPARE(PsDataContainer::keysMatching(&c, "A_").size(), 2);
    QCOMPARE(PsDataContainer::keysMatching(&c, "a_").size(), 0);
  }

  void loadDropsLines() {
    QTemporaryDir dir;
    const QString p = dir.filePath("x.melody");
    writeFile(p, "a\nb\tc\td\ne\t\n\n");
    PsDataContainer c(PS::MELODY);
    QSignalSpy loaded(&c, SIGNAL(loaded()));
    QSignalSpy all(&c, kChangedAll);
    c.load(p, "Name", PS::USER, 4);
    QCOMPARE(c.values.keys(), QStringList({"e"}));
    QCOMPARE(c.values.value("e"), QString());
    QCOMPARE(c.name, QString("Name"));
    QCOMPARE(c.memoryType, int(PS::USER));
    QCOMPARE(c.dataNumber, 4);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(all.size(), 0);
    QVERIFY(!c.quietMode);
  }

  void loadReplacesAndKeepsLast() {
    QTemporaryDir dir;
    const QString p = dir.filePath("x.melody");
    writeFile(p, "k\t1\r\nk\t2\r\n m \t x \n");
    PsDataContainer c(PS::MELODY);
    c.values.insert("old", "1");
    c.load(p, QString(), PS::WORK, 0);
    QCOMPARE(c.values.size(), 2);
    QCOMPARE(c.values.value("k"), QString("2"));
    QCOMPARE(c.values.value(" m "), QString(" x "));
  }

  void loadFailureKeepsState() {
    PsDataContainer c(PS::MELODY);
    c.values.insert("k", "v");
    c.name = "N";
    c.setMemory(PS::DWL, 9);
    try {
      c.load(QDir::temp().filePath("no/such/file.melody"), "X", PS::USER, 1);
      QFAIL("no throw");
    } catch (int e) {
      QCOMPARE(e, 1);
    }
    QCOMPARE(c.values.value("k"), QString("v"));
    QCOMPARE(c.name, QString("N"));
    QCOMPARE(c.memoryType, int(PS::DWL));
    QCOMPARE(c.dataNumber, 9);
    QVERIFY(!c.quietMode);
  }

  void saveLoadRoundTrip() {
    QTemporaryDir dir;
    const QString p = dir.filePath("deep/er/set.melody");
    PsDataContainer a(PS::MELODY);
    a.setValues({{"|MELODY_DCO_NUMBER|0", "2"}, {"3|MELODY_MELODY_SPLITS_NUMBER|0", ""},
                 {"0|X|1", "caf\u00e9 text"}});
    a.save(p);
    QFile f(p);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(),
             QByteArray("0|X|1\tcaf\xc3\xa9 text\n3|MELODY_MELODY_SPLITS_NUMBER|0\t\n"
                        "|MELODY_DCO_NUMBER|0\t2\n"));
    PsDataContainer b(PS::MELODY);
    b.load(p, QString(), PS::WORK, 0);
    QCOMPARE(b.values, a.values);
  }

  void saveFailure() {
    QTemporaryDir dir;
    writeFile(dir.filePath("file"), "x");
    PsDataContainer a(PS::MELODY);
    try {
      a.save(dir.filePath("file/sub.melody"));
      QFAIL("no throw");
    } catch (int e) {
      QCOMPARE(e, 2);
    }
  }

  void backup() {
    QTemporaryDir dir;
    const QString p = dir.filePath("b.melody");
    writeFile(p, "k\tv\n");
    PsDataContainer c(PS::MELODY);
    c.loadBackup(p);
    QCOMPARE(c.backupValues.value("k"), QString("v"));
    QVERIFY(c.values.isEmpty());
    c.restoreBackup(false);
    QCOMPARE(c.values.value("k"), QString("v"));
    c.loadBackup(dir.filePath("missing"));
    QVERIFY(c.backupValues.isEmpty());
    PsDataContainer other(PS::MELODY);
    other.copyValuesFrom(&c);
    QCOMPARE(other.values, c.values);
  }

  // Fault 9: a loaded value outside its item's range, or no number, would be
  // shown, saved and sent as three different values.  On load a number is
  // clamped into the item's range and any other text becomes the item's
  // default; the keys are listed in correctedOnLoad, and the container then
  // holds, saves and sends one value.
  void loadBringsValuesIntoRange_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // "=": kept; "<min>", "<max>", "<default>"; else the text
    const QString norm = "|WAVEPARAM_NORMALIZATION_VALUE|0"; // 0..255, default 32
    const QString top = "1|WAVEPARAM_LOOP_POINTS_TOP|0";     // 0..4294967295
    const QString format = "|WAVEPARAM_WAVE_FORMAT|0";       // 0..15, value names
    QTest::newRow("above the maximum") << norm << "999" << "<max>";
    QTest::newRow("below the minimum") << norm << "-5" << "<min>";
    QTest::newRow("beyond 32 bits") << norm << "4294967296" << "<max>";
    QTest::newRow("beyond 64 bits") << norm << "99999999999999999999999" << "<max>";
    QTest::newRow("below 64 bits") << norm << "-99999999999999999999999" << "<min>";
    QTest::newRow("letters") << norm << "abc" << "<default>";
    QTest::newRow("number and letters") << norm << "12abc" << "<default>";
    QTest::newRow("leading blank") << norm << " 12" << "<default>";
    QTest::newRow("in range") << norm << "200" << "=";
    QTest::newRow("leading zeros") << norm << "007" << "=";
    QTest::newRow("empty reads as the default") << norm << "" << "=";
    QTest::newRow("plus sign") << norm << "+12" << "12";
    QTest::newRow("minus zero") << norm << "-0" << "0";
    QTest::newRow("32-bit item beyond") << top << "4294967296" << "4294967295";
    QTest::newRow("32-bit item below") << top << "-1" << "0";
    QTest::newRow("32-bit item at the top") << top << "4294967295" << "=";
    QTest::newRow("a name") << format << "Store" << "=";
    QTest::newRow("no name of the item") << format << "store" << "<default>";
    QTest::newRow("named item above") << format << "20" << "<max>";
    QTest::newRow("named item, number") << format << "3" << "=";
    QTest::newRow("item the schema lacks") << "|WAVEPARAM_NO_SUCH_ITEM|0" << "999" << "=";
    QTest::newRow("no key") << "plain" << "abc" << "=";
  }
  void loadBringsValuesIntoRange() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    RecordingLink link;
    QVERIFY(!PsItemStringTable::contains(PS::WAVEPARAM, 5));
    QTemporaryDir dir;
    const QString p = dir.filePath("in.waveparam");
    writeFile(p, (key + '\t' + text + "\n|WAVEPARAM_ORIGINAL_KEY|0\t60\n").toLocal8Bit());
    PsDataContainer c(PS::WAVEPARAM);
    c.load(p, "in", PS::WORK, 0);
    int id = 0;
    const bool named = PS::findParameterId(PS::WAVEPARAM, key.section('|', 1, 1), &id);
    const PsParameterAttrib &a = PsGetParameterAttrib(PS::WAVEPARAM, id);
    QString want = expected;
    if (expected == "=")
      want = text;
    else if (expected == "<min>")
      want = c.valueStringForKey(key, int(a.minimum));
    else if (expected == "<max>")
      want = c.valueStringForKey(key, int(a.maximum));
    else if (expected == "<default>")
      want = c.defaultValue(key);
    QCOMPARE(c.values.value(key), want);
    QCOMPARE(c.correctedOnLoad, want == text ? QStringList() : QStringList{key});
    QCOMPARE(c.values.value("|WAVEPARAM_ORIGINAL_KEY|0"), QString("60"));
    if (!named || text.isEmpty())
      return;
    // What is sent is what is held.
    c.unlock();
    c.sendKey(key);
    QCOMPARE(link.writes.size(), 1);
    QCOMPARE(quint32(link.writes.first().value), quint32(c.intValueForKey(key)));
    QVERIFY(quint32(c.intValueForKey(key)) >= a.minimum && quint32(c.intValueForKey(key)) <= a.maximum);
    // What is saved is what is held.
    c.save(p);
    PsDataContainer again(PS::WAVEPARAM);
    again.load(p, "in", PS::WORK, 0);
    QCOMPARE(again.values, c.values);
    QVERIFY(again.correctedOnLoad.isEmpty());
  }

  // The range of an item with an attribute override is the override's; an
  // item whose name list could not be read keeps a stored name (it cannot
  // be judged), while its numbers are still clamped.
  void loadRangeOfOverridesAndUnreadableNames() {
    QTemporaryDir dir;
    const QString p = dir.filePath("in.waveparam");
    PsParameterAttrib o = PsGetParameterAttrib(PS::WAVEPARAM, 3); // 0..1023
    o.minimum = 10;
    o.maximum = 20;
    o.defaultValue = 15;
    PsDataContainer::setAttributeOverride("0|WAVEPARAM_LOOP_TUNE_RATE|0", o);
    PsItemStringTable::registerList(PS::WAVEPARAM, 0, {"/ERROR"});
    writeFile(p, "0|WAVEPARAM_LOOP_TUNE_RATE|0\t5\n1|WAVEPARAM_LOOP_TUNE_RATE|0\t5\n"
                 "|WAVEPARAM_SAMPLING_RATE|0\tFortyFour\n");
    PsDataContainer c(PS::WAVEPARAM);
    c.load(p, "in", PS::WORK, 0);
    QCOMPARE(c.values.value("0|WAVEPARAM_LOOP_TUNE_RATE|0"), QString("10"));
    QCOMPARE(c.values.value("1|WAVEPARAM_LOOP_TUNE_RATE|0"), QString("5"));
    QCOMPARE(c.values.value("|WAVEPARAM_SAMPLING_RATE|0"), QString("FortyFour"));
    QCOMPARE(c.correctedOnLoad, QStringList{"0|WAVEPARAM_LOOP_TUNE_RATE|0"});
    writeFile(p, "|WAVEPARAM_SAMPLING_RATE|0\t70000\n");
    c.load(p, "in", PS::WORK, 0);
    QCOMPARE(c.values.value("|WAVEPARAM_SAMPLING_RATE|0"), QString("65535"));
  }

  // Fault 1: a screen may keep values of its own beside an item's
  // instances (the table screens' node layout, count, typed first and last
  // values and MIDI test volume under block numbers and elements the item
  // does not declare).  They are loaded as written; the item's own
  // instances are still brought into its range.  Fault 3: the fixed lists
  // numbered from 1 (the DCO numbers) hold "2" for their top value, loaded
  // as written and not reported.
  void loadKeepsValidValuesAsWritten_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // "=": kept as written
    const int table = PS::TABLE, ext = PS::EXTTBL, stretch = PS::STRETCHTUNE;
    QTest::newRow("table node x") << table << "3|TABLE_DAMPER|1" << "512" << "=";
    QTest::newRow("table node y") << table << "0|TABLE_DAMPER|2" << "512" << "=";
    QTest::newRow("table node above the graph") << table << "1|TABLE_DAMPER|2" << "-20" << "=";
    QTest::newRow("table first value as typed") << table << "0|TABLE_DAMPER|4" << "300" << "=";
    QTest::newRow("table last value typed as text") << table << "0|TABLE_DAMPER|5" << "abc" << "=";
    QTest::newRow("table element beyond the item's") << table << "|TABLE_DAMPER|129" << "256" << "=";
    QTest::newRow("table value") << table << "|TABLE_DAMPER|127" << "256" << "255";
    QTest::newRow("table value, no number") << table << "|TABLE_DAMPER|0" << "abc" << "0";
    QTest::newRow("exttbl node above the graph") << ext << "2|EXTTBL_DATA_VALUE|2" << "-20" << "=";
    QTest::newRow("exttbl node far right") << ext << "4|EXTTBL_DATA_VALUE|1" << "65536" << "=";
    QTest::newRow("exttbl block beyond the item's") << ext << "256|EXTTBL_DATA_VALUE|0" << "70000" << "=";
    QTest::newRow("exttbl value") << ext << "255|EXTTBL_DATA_VALUE|0" << "70000" << "65535";
    QTest::newRow("stretch-tune tuning") << stretch << "1:3|STRETCHTUNE_LAYER_SPLIT_KEYTUNE|87" << "2000"
                                         << "1023";
    QTest::newRow("stretch-tune layer beyond") << stretch << "2:0|STRETCHTUNE_LAYER_SPLIT_KEYTUNE|0"
                                               << "2000" << "=";
    QTest::newRow("stretch-tune one block level") << stretch << "1|STRETCHTUNE_LAYER_SPLIT_KEYTUNE|0"
                                                  << "2000" << "=";
    QTest::newRow("stretch-tune key beyond") << stretch << "0:0|STRETCHTUNE_LAYER_SPLIT_KEYTUNE|88"
                                             << "2000" << "=";
    QTest::newRow("melody dco, stereo") << int(PS::MELODY) << "|MELODY_DCO_NUMBER|0" << "2" << "=";
    QTest::newRow("melody dco, mono") << int(PS::MELODY) << "|MELODY_DCO_NUMBER|0" << "1" << "=";
    QTest::newRow("melody dco, beyond") << int(PS::MELODY) << "|MELODY_DCO_NUMBER|0" << "3" << "2";
    QTest::newRow("lm melody dco, stereo") << int(PS::LMMELODY) << "|LMMELODY_DCO_NUMBER|0" << "2" << "=";
    QTest::newRow("versatile dco, stereo") << int(PS::VERSATILE) << "|VERSATILE_DCO_NUMBER|0" << "2"
                                           << "=";
  }
  void loadKeepsValidValuesAsWritten() {
    QFETCH(int, category);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString p = dir.filePath("in.set");
    writeFile(p, (key + '\t' + text + '\n').toLocal8Bit());
    PsDataContainer c(static_cast<PS::Category>(category));
    c.load(p, "in", PS::WORK, 0);
    const QString want = expected == "=" ? text : expected;
    QCOMPARE(c.values.value(key), want);
    QCOMPARE(c.correctedOnLoad, want == text ? QStringList() : QStringList{key});
    c.save(p);
    PsDataContainer again(static_cast<PS::Category>(category));
    again.load(p, "in", PS::WORK, 0);
    QCOMPARE(again.values, c.values);
  }

  // A DSP block's long entry holds a number in the range its parameter has
  // under the block's algorithm: a set an earlier version wrote may hold
  // another (its "Default" stored the item's 0), which the long fader showed
  // as the nearest end of the range while the set sent and saved the number
  // it held.  On load (and on a bulk receive, which brings values into range
  // the same way) the entry takes the number the fader shows for it, and
  // the key is listed among the corrections.
  void loadBringsDspLongEntriesIntoTheirParametersRange_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");     // null: the file lacks the entry
    QTest::addColumn<QString>("expected"); // "=": kept as written
    const int tone = PS::TONE, dsp = PS::DSP;
    // Rotary: PhaserDepth 2000..7FFFF; PhaserManual 1..FFFFF about the
    // centre 80000.  Flanger: Polarity 80001 alone.  Enhancer: LowPhase
    // 8001..80000 about the centre 80000.  Compressor: Threshold 0..7FFFF.
    QTest::newRow("tone, Rotary PhaserDepth 0") << tone << "Rotary" << 0 << "0" << "8192";
    QTest::newRow("tone, Rotary PhaserDepth in range") << tone << "Rotary" << 0 << "8193" << "=";
    QTest::newRow("tone, Flanger Polarity 0") << tone << "Flanger" << 2 << "0" << "524289";
    QTest::newRow("tone, Flanger Polarity missing") << tone << "Flanger" << 2 << QString() << "524289";
    QTest::newRow("tone, Flanger Polarity above") << tone << "Flanger" << 2 << "524290" << "524289";
    QTest::newRow("tone, Enhancer LowPhase below its minimum")
        << tone << "Enhancer" << 0 << "524288" << "557057";
    QTest::newRow("tone, Enhancer LowPhase at its maximum") << tone << "Enhancer" << 0 << "0" << "=";
    QTest::newRow("tone, Rotary PhaserManual beyond 20 bits")
        << tone << "Rotary" << 1 << "1515520" << "466944";
    QTest::newRow("tone, Rotary PhaserManual below its centre") << tone << "Rotary" << 1 << "466944" << "=";
    QTest::newRow("tone, an entry no parameter holds") << tone << "Flanger" << 5 << "999999" << "=";
    QTest::newRow("tone, algorithm by its name, not display name")
        << tone << "RotaryDrive" << 0 << "0" << "=";
    QTest::newRow("tone, algorithm as a number") << tone << "11" << 0 << "0" << "=";
    QTest::newRow("DSP setting, Compressor Threshold above")
        << dsp << "Compressor" << 2 << "1048575" << "524287";
    QTest::newRow("DSP setting, Drive Rotary PhaserDepth 0") << dsp << "Drive Rotary" << 0 << "0" << "8192";
  }
  void loadBringsDspLongEntriesIntoTheirParametersRange() {
    QFETCH(int, category);
    QFETCH(QString, algorithm);
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const bool tone = category == PS::TONE;
    const QString block = tone ? "TONE_TONE_DSP_" : "DSP_DSP_";
    const QString key = QStringLiteral("|%1PARAMETER16|%2").arg(block).arg(entry);
    // The algorithm's other long entries hold their defaults.
    QByteArray file = QStringLiteral("|%1ALGORITHM|0\t%2\n").arg(block, algorithm).toUtf8();
    DspAlgorithmList algorithms;
    algorithms.fill();
    // The algorithm is held by its display name, a name of the list the DSP
    // screens register.
    QStringList names;
    QList<int> ids;
    for (const DspAlgorithm &a : algorithms) {
      names << a.displayName;
      ids << a.id;
    }
    PsItemStringTable::registerList(PS::TONE, "TONE_TONE_DSP_ALGORITHM", names, ids);
    PsItemStringTable::registerList(PS::DSP, "DSP_DSP_ALGORITHM", names, ids);
    if (const DspAlgorithm *a = algorithms.findByDisplayName(algorithm))
      for (int j = 0; j < a->parameters16.size(); ++j)
        if (j != entry)
          file += QStringLiteral("|%1PARAMETER16|%2\t%3\n")
                      .arg(block)
                      .arg(j)
                      .arg(a->parameters16.at(j).defaultValue)
                      .toUtf8();
    if (!text.isNull())
      file += (key + '\t' + text + '\n').toUtf8();
    QTemporaryDir dir;
    const QString p = dir.filePath("in.set");
    writeFile(p, file);
    PsDataContainer c(static_cast<PS::Category>(category));
    c.load(p, "in", PS::WORK, 0);
    const QString want = expected == "=" ? text : expected;
    QCOMPARE(c.values.value(key), want);
    QCOMPARE(c.correctedOnLoad, want == text ? QStringList() : QStringList{key});
    // Held, sent and saved as one number.
    RecordingLink link;
    c.unlock();
    c.sendKey(key);
    QCOMPARE(link.writes.size(), 1);
    QCOMPARE(QString::number(link.writes.first().value), c.valueForKey(key));
    c.save(p);
    PsDataContainer again(static_cast<PS::Category>(category));
    again.load(p, "in", PS::WORK, 0);
    QCOMPARE(again.values, c.values);
    QVERIFY(again.correctedOnLoad.isEmpty());
    // A set read as written (gathered for a tone file, exported) keeps it.
    PsDataContainer asWritten(static_cast<PS::Category>(category));
    asWritten.keepsValuesAsWritten = true;
    writeFile(p, file);
    asWritten.load(p, "in", PS::WORK, 0);
    QCOMPARE(asWritten.values.value(key), text);
  }

  // Fault 2: a set names other sets (and DSP algorithms) by the names of a
  // list the developer keeps, which may be another one or missing when the
  // set is loaded.  A name the list does not hold is kept as written and
  // saved so, but never sent as another value (the keyboard keeps its own,
  // and the container says so); a number is still
  // brought into the range.  Fault 3: a name of the list is no correction,
  // also when the name is a number ("2" of a list numbered from 1); a name
  // of a value beyond the range is.
  void loadKeepsNamesTheListLacks_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // "=": kept as written
    QTest::addColumn<int>("sent"); // -1: not sent
    const QStringList melody{"Grand", "Strings"};
    QTest::newRow("a name of the list") << melody << "Strings" << "=" << 1;
    QTest::newRow("a name the list lacks") << melody << "My Piano" << "=" << -1;
    QTest::newRow("a name, the list missing") << QStringList{"/ERROR"} << "My Piano" << "=" << -1;
    QTest::newRow("a number in range") << melody << "7" << "=" << 7;
    QTest::newRow("a number beyond the range") << melody << "99999" << "16383" << 16383;
    QTest::newRow("a number below the range") << melody << "-1" << "Grand" << 0;
    QStringList numbered;
    for (int i = 1; i <= 16385; ++i)
      numbered << QString::number(i);
    QTest::newRow("numbered from 1, the top entry") << numbered << "16384" << "=" << 16383;
    QTest::newRow("numbered from 1, beyond the range") << numbered << "16385" << "16384" << 16383;
  }
  void loadKeepsNamesTheListLacks() {
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, sent);
    RecordingLink link;
    const int id = PS::parameterId(PS::TONE, "TONE_TONE_KEYON_TIMBRE_NUM"); // 0..16383, default 0
    PsItemStringTable::registerList(PS::TONE, id, names);
    QTemporaryDir dir;
    const QString p = dir.filePath("in.tone");
    const QString key = "|TONE_TONE_KEYON_TIMBRE_NUM|0";
    writeFile(p, (key + '\t' + text + '\n').toLocal8Bit());
    PsDataContainer c(PS::TONE);
    c.load(p, "in", PS::WORK, 0);
    const QString want = expected == "=" ? text : expected;
    QCOMPARE(c.values.value(key), want);
    QCOMPARE(c.correctedOnLoad, want == text ? QStringList() : QStringList{key});
    // A name is sent as its value; a text no list reads is not sent at all.
    QSignalSpy notSent(&c, &PsDataContainer::valueNotSent);
    c.unlock();
    c.sendKey(key);
    if (sent < 0) {
      QCOMPARE(link.writes.size(), 0);
      QCOMPARE(notSent.size(), 1);
      QCOMPARE(notSent.first().at(0).toString(), key);
      QCOMPARE(notSent.first().at(1).toString(), text);
    } else {
      QCOMPARE(link.writes.size(), 1);
      QCOMPARE(link.writes.first().value, sent);
      QCOMPARE(notSent.size(), 0);
    }
    c.save(p);
    QFile f(p);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), (key + '\t' + want + '\n').toLocal8Bit());
  }

  // `sent` tells each write of a value the set holds that went to the
  // keyboard, by every road that sends one (a write, a removal, a key sent
  // again, a whole-set send), and no write that was not made: a name its
  // item's list lacks is not sent, with a journal open or not.
  void sentTellsEveryWriteMade_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("text"); // held before the road, or written by it
    QTest::addColumn<bool>("journal");
    QTest::addColumn<int>("writes");
    QTest::addColumn<int>("sent");
    QTest::newRow("write of a name of the list") << "write" << "Strings" << false << 1 << 1;
    QTest::newRow("write of a number") << "write" << "7" << false << 1 << 1;
    QTest::newRow("write of a name the list lacks") << "write" << "My Piano" << false << 0 << 0;
    QTest::newRow("write of a name the list lacks, journal open") << "write" << "My Piano" << true << 0 << 0;
    QTest::newRow("key sent again") << "sendKey" << "Strings" << false << 1 << 1;
    QTest::newRow("key sent again, journal open") << "sendKey" << "Strings" << true << 1 << 1;
    QTest::newRow("key sent again, a name the list lacks") << "sendKey" << "My Piano" << false << 0 << 0;
    QTest::newRow("key removed") << "remove" << "Strings" << false << 1 << 1;
    QTest::newRow("whole-set send of the key") << "sendValueForKey" << "Strings" << false << 1 << 1;
    QTest::newRow("whole-set send of a name the list lacks") << "sendValueForKey" << "My Piano" << false << 0 << 0;
  }
  void sentTellsEveryWriteMade() {
    QFETCH(QString, road);
    QFETCH(QString, text);
    QFETCH(bool, journal);
    QFETCH(int, writes);
    QFETCH(int, sent);
    RecordingLink link;
    const int id = PS::parameterId(PS::TONE, "TONE_TONE_KEYON_TIMBRE_NUM");
    PsItemStringTable::registerList(PS::TONE, id, QStringList{"Grand", "Strings"});
    const QString key = "|TONE_TONE_KEYON_TIMBRE_NUM|0";
    PsDataContainer c(PS::TONE);
    c.unlock();
    if (road != QLatin1String("write"))
      c.values.insert(key, text);
    QSignalSpy told(&c, kSent);
    std::unique_ptr<ChangeJournal> open(journal ? new ChangeJournal(&c) : nullptr);
    if (road == QLatin1String("write"))
      c.setValue(text, id, {}, 0, true);
    else if (road == QLatin1String("sendKey"))
      c.sendKey(key);
    else if (road == QLatin1String("remove"))
      c.removeKey(key, true);
    else
      c.sendValueForKey(c.valueForKey(key), key);
    QCOMPARE(link.writes.size(), writes);
    QCOMPARE(told.size(), sent);
    if (sent > 0) {
      QCOMPARE(told.first().at(1).toUInt(), uint(id));
      QCOMPARE(link.writes.first().value, c.intValueForKey(key));
    }
  }

  // A journal tells of each change whether it was sent: an undo sends again
  // what the change sent and nothing the change kept from the keyboard.
  void journalTellsWhatWasSent() {
    RecordingLink link;
    PsDataContainer c(PS::PATCH);
    c.unlock();
    const int hi = PS::parameterId(PS::PATCH, "PATCH_ETC_ZONE_BENDRANGE_HI");
    const int range = PS::parameterId(PS::PATCH, "PATCH_PART_BEND_RANGE");
    const int volume = PS::parameterId(PS::PATCH, "PATCH_PART_VOLUME");
    const int pan = PS::parameterId(PS::PATCH, "PATCH_PART_PAN");
    c.values.insert(c.makeKey(volume, {0}, 0), "90");
    c.values.insert(c.makeKey(pan, {0}, 0), "70");
    ChangeJournal journal(&c);
    c.setValue("15", hi, {0}, 0, true);
    c.setValue("15", range, {0}, 0, false);
    c.removeKey(c.makeKey(volume, {0}, 0), false);
    c.removeKey(c.makeKey(pan, {0}, 0), true);
    QHash<QString, bool> sent;
    for (const ChangeJournal::Change &change : journal.changes())
      sent.insert(change.key, change.sent);
    const QHash<QString, bool> expected{{c.makeKey(hi, {0}, 0), true},
                                        {c.makeKey(range, {0}, 0), false},
                                        {c.makeKey(volume, {0}, 0), false},
                                        {c.makeKey(pan, {0}, 0), true}};
    QCOMPARE(sent, expected);
    QCOMPARE(link.writes.size(), 2);
  }

  // A list may repeat a name (the "/ERROR" entries of an unreadable list,
  // the "//NA" placeholders of a filled-up one), and a repeated name reads
  // back as its first entry only: a later value is held as its number.  The
  // placeholders name no value at all (what they stand for moves once the
  // developer's lists exist), so even their first entry is held as its
  // number; a real name repeated keeps its name for its first entry.
  // Written as a number, decoded from an image or applied pair by pair, the
  // value is held, sent, saved, loaded and put back into the image
  // unchanged.
  void repeatedNamesKeepTheirValues_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("first /ERROR") << 0 << "0";
    QTest::newRow("a name of its own") << 1 << "Grand";
    QTest::newRow("a later /ERROR") << 3 << "3";
    QTest::newRow("the first //NA") << 4 << "4";
    QTest::newRow("a later //NA") << 5 << "5";
    QTest::newRow("a name repeated after others") << 6 << "6";
    QTest::newRow("the last /ERROR") << 7 << "7";
    QTest::newRow("beyond the list") << 9 << "9";
  }
  void repeatedNamesKeepTheirValues() {
    QFETCH(int, value);
    QFETCH(QString, stored);
    RecordingLink link;
    const int id = PS::parameterId(PS::TONE, "TONE_TONE_KEYON_TIMBRE_NUM"); // 0..16383
    PsItemStringTable::registerList(PS::TONE, id, {"/ERROR", "Grand", "Strings", "/ERROR", "//NA",
                                                   "//NA", "Grand", "/ERROR"});
    const QString key = "|TONE_TONE_KEYON_TIMBRE_NUM|0";
    PsDataContainer written(PS::TONE);
    written.unlock();
    written.setIntValueForKey(value, key);
    QCOMPARE(written.values.value(key), stored);
    QCOMPARE(written.intValueForKey(key), value);
    QCOMPARE(link.writes.size(), 1);
    QCOMPARE(link.writes.first().value, value);
    const QByteArray image = toBulkImage(&written);

    PsDataContainer decoded(PS::TONE);
    decoded.unlock();
    replaceFromImage(&decoded, image);
    QCOMPARE(decoded.values.value(key), stored);
    PsDataContainer applied(PS::TONE);
    applied.unlock();
    const PsStructCodec::PairList pairs = PsStructCodec::decode(PS::TONE, image);
    for (bool firstSend : {true, false})
      applyDecodedValues(&applied, pairs, firstSend);
    QCOMPARE(applied.values.value(key), stored);
    QCOMPARE(toBulkImage(&decoded), image);
    QCOMPARE(toBulkImage(&applied), image);

    QTemporaryDir dir;
    const QString p = dir.filePath("set.tone");
    decoded.save(p);
    PsDataContainer loaded(PS::TONE);
    loaded.load(p, "set", PS::WORK, 0);
    QCOMPARE(loaded.correctedOnLoad, QStringList());
    QCOMPARE(loaded.values, decoded.values);
    QCOMPARE(toBulkImage(&loaded), image);
  }

  // Fault 4: for every category, a set the program writes itself (every
  // instance of every item at its minimum, maximum and default) loads back
  // with every key and value as written and nothing reported.  The screens'
  // value lists and stored layouts are the editor form test's.
  void everyInstanceLoadsAsWritten_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("which");
    const char *const names[] = {"minimum", "maximum", "default"};
    for (const PS::CategoryInfo &info : PS::allCategoryInfos())
      for (int which = 0; which < 3; ++which)
        QTest::newRow(qPrintable(info.name + ", " + names[which])) << int(info.category) << which;
  }
  void everyInstanceLoadsAsWritten() {
    QFETCH(int, category);
    QFETCH(int, which);
    PsDataContainer written(category);
    vqtest::fillEveryInstance(&written, static_cast<vqtest::InstanceValue>(which));
    QVERIFY(!written.values.isEmpty());
    QTemporaryDir dir;
    const QString p = dir.filePath("every.set");
    written.save(p);
    PsDataContainer loaded(category);
    loaded.load(p, "every", PS::WORK, 0);
    QVERIFY2(loaded.correctedOnLoad.isEmpty(), qPrintable(loaded.correctedOnLoad.value(0) + ": \"" +
                                                          written.values.value(loaded.correctedOnLoad.value(0)) + "\" -> \"" +
                                                          loaded.values.value(loaded.correctedOnLoad.value(0)) + '"'));
    QCOMPARE(loaded.values, written.values);
  }

  // A set file may hold keys the program does not write: a block or an
  // element written with a leading zero, a sign or a blank, or beyond the
  // item's blocks and elements.  They load as written, beside the item's
  // own instances, and never leave the set: writing one keeps it under its
  // own key without sending it or touching an instance, sending it sends
  // nothing, and the byte image holds only the instances' values.
  void keysWrittenOtherwiseNeverLeaveTheSet_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("element with a leading zero") << "|INST_WAVE_NUMBER|00";
    QTest::newRow("block with a leading zero") << "01|INST_PITCH_ENV_LEVEL|0";
    QTest::newRow("block with a sign") << "+2|INST_PITCH_ENV_LEVEL|0";
    QTest::newRow("block with a blank") << " 0|INST_PITCH_ENV_LEVEL|0";
    QTest::newRow("block beyond the item's") << "3|INST_PITCH_ENV_LEVEL|0";
    QTest::newRow("element beyond the item's") << "|INST_WAVE_NUMBER|1";
  }
  void keysWrittenOtherwiseNeverLeaveTheSet() {
    QFETCH(QString, key);
    RecordingLink link;
    QTemporaryDir dir;
    const QString p = dir.filePath("in.inst");
    const QByteArray valid = "0|INST_PITCH_ENV_LEVEL|0\t5\n1|INST_PITCH_ENV_LEVEL|0\t6\n"
                             "2|INST_PITCH_ENV_LEVEL|0\t7\n|INST_WAVE_NUMBER|0\t1\n";
    writeFile(p, valid);
    PsDataContainer plain(PS::INST);
    plain.load(p, "in", PS::WORK, 0);
    const QByteArray image = toBulkImage(&plain);
    writeFile(p, valid + (key + "\t86383\n").toLocal8Bit());
    PsDataContainer c(PS::INST);
    c.load(p, "in", PS::WORK, 0);
    QCOMPARE(c.values.value(key), QString("86383"));
    QVERIFY(c.correctedOnLoad.isEmpty());
    QCOMPARE(toBulkImage(&c), image);
    c.unlock();
    c.sendKey(key);
    c.setValueForKey("76383", key);
    QCOMPARE(link.writes.size(), 0);
    QCOMPARE(c.values.value(key), QString("76383"));
    QCOMPARE(c.values.size(), plain.values.size() + 1);
    for (auto it = plain.values.constBegin(); it != plain.values.constEnd(); ++it)
      QCOMPARE(c.values.value(it.key()), it.value());
    QCOMPARE(toBulkImage(&c), image);
  }

  // Every key of a category's template that names an item is one of its
  // instances, so sending all, the byte image and the copy buffers leave
  // none of them out.
  void everyTemplateKeyIsAnInstance() {
    for (const PS::CategoryInfo &info : PS::allCategoryInfos()) {
      PsDataContainer c(info.category);
      for (const QString &key : parameterKeys(info.category))
        if (c.hasItemId(key))
          QVERIFY2(isInstanceKey(&c, key), qPrintable(info.name + ": " + key));
    }
  }

  // A value an instance holds beyond its item's range (a set gathered as
  // written for a tone file, or a whole-map write) enters the byte image at
  // the nearest end of the range, not cut to its field.
  void instanceValuesEnterTheImageInRange() {
    const QString level = "1|INST_PITCH_ENV_LEVEL|0", wave = "|INST_WAVE_NUMBER|0";
    const PsParameterAttrib &levelRange = PsGetParameterAttrib(PS::INST, 4);
    const PsParameterAttrib &waveRange = PsGetParameterAttrib(PS::INST, 1);
    QVERIFY(levelRange.maximum < 86383u && waveRange.maximum < 76383u);
    PsDataContainer beyond(PS::INST);
    beyond.setValues({{level, "86383"}, {wave, "76383"}});
    PsDataContainer atTop(PS::INST);
    atTop.setValues({{level, QString::number(levelRange.maximum)},
                     {wave, QString::number(waveRange.maximum)}});
    QCOMPARE(toBulkImage(&beyond), toBulkImage(&atTop));
  }

  // Only a line feed, or a carriage return with a line feed, ends a line
  // of a set file, and nothing else is trimmed: a carriage return inside a
  // line is part of its text wherever the line stands in the file, and a
  // set holding one is saved and loaded back unchanged.
  void carriageReturnInsideALine_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("first line") << QByteArray();
    QTest::newRow("after another line") << QByteArray("0|INST_PITCH_ENV_LEVEL|0\t7\n");
    QTest::newRow("after a CR LF line") << QByteArray("0|INST_PITCH_ENV_LEVEL|0\t7\r\n");
  }
  void carriageReturnInsideALine() {
    QFETCH(QByteArray, before);
    QTemporaryDir dir;
    const QString p = dir.filePath("in.inst");
    const QString key = "|INST_WAVE_NUMBER|0";
    writeFile(p, before + "|INST_WAVE_NUMBER|0\t7\r2\nodd\rkey\ta\rb\r\n");
    PsDataContainer c(PS::INST);
    c.load(p, "in", PS::WORK, 0);
    // "7<CR>2" is no number: the item's default, reported, never 72.
    QCOMPARE(c.values.value(key), c.defaultValue(key));
    QCOMPARE(c.correctedOnLoad, QStringList{key});
    QCOMPARE(c.values.value("odd\rkey"), QString("a\rb"));

    PsDataContainer written(PS::INST);
    written.setValues({{"\r|X|0", "fi\rrst"}, {"a\rb", "c\rd"}, {"m", "n\r\ro"}});
    written.save(p);
    PsDataContainer loaded(PS::INST);
    loaded.load(p, "in", PS::WORK, 0);
    QCOMPARE(loaded.values, written.values);
  }

  // A value read from the keyboard enters in its item's range too.
  void receiveEntersInRange() {
    RecordingLink link; // answers id * 1000 + index: 5000 for item 5 (0..255)
    PsDataContainer c(PS::WAVEPARAM);
    c.unlock();
    QVERIFY(c.receive(5, PS::USER, 3, {}, 0));
    QCOMPARE(c.valueForKey("|WAVEPARAM_NORMALIZATION_VALUE|0"), QString("255"));
    link.answers.insert("5/0", -1); // 4294967295 unsigned
    QVERIFY(c.receive(5, PS::USER, 3, {}, 0));
    QCOMPARE(c.valueForKey("|WAVEPARAM_NORMALIZATION_VALUE|0"), QString("255"));
    link.answers.insert("5/0", 77);
    QVERIFY(c.receive(5, PS::USER, 3, {}, 0));
    QCOMPARE(c.valueForKey("|WAVEPARAM_NORMALIZATION_VALUE|0"), QString("77"));
  }
};

VQ_TEST_MAIN_CORE(TstPsDataContainer)
#include "tst_psdatacontainer.moc"

// Categories, memory types, the memory layout, block numbers and the
// one-way switch of the TONE layout.

#include <QtTest>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"
#include "tests/support/testmain.h"

using namespace kiv::lorb::sysex;
using PS::MemType;

namespace {

// Checks how a category's numbers are divided among the memory types, how names and block numbers
// are converted, and how the TONE layout changes at run time. The layout table serves as the
// expected value for the category records, the full list and the name lookup. The TONE switch
// alters state shared by the whole process and cannot be undone, so the order of the slots
// matters: Qt Test runs them as declared, and everything that expects the starting layout has to
// come before the switch. A scripted probe stands in for the keyboard and counts how often it is
// asked.
struct LayoutRow {
  int code;
  const char *name;
  const char *displayName;
  // Indexed by memory type from Preset (0) to Dwl (4). Each first is the sum of the counts before
  // it, and last is first + count - 1. For an empty type last equals first, the same as for a type
  // with one entry, so only count tells the two apart.
  std::array<int, 5> count, first, last;
};

// The memory layout as listed for every category (TONE at start).
const LayoutRow kLayout[] = {
    {0, "SYSTEM", "System", {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}},
    {1, "SETUP", "Setup", {1, 0, 0, 1, 0}, {0, 1, 1, 1, 2}, {0, 1, 1, 1, 2}},
    {2, "PATCH", "Patch", {0, 1, 1, 1, 0}, {0, 0, 1, 2, 3}, {0, 0, 1, 2, 3}},
    {3, "TONE", "Tone", {1170, 650, 10, 48, 0}, {0, 1170, 1820, 1830, 1878}, {1169, 1819, 1829, 1877, 1878}},
    {4, "PIANO", "Piano", {1, 1, 0, 0, 0}, {0, 1, 2, 2, 2}, {0, 1, 2, 2, 2}},
    {5, "MELODY", "Melody", {754, 300, 0, 0, 0}, {0, 754, 1054, 1054, 1054}, {753, 1053, 1054, 1054, 1054}},
    {6, "DRUM", "Drum", {40, 30, 0, 5, 0}, {0, 40, 70, 70, 75}, {39, 69, 70, 74, 75}},
    {7, "LMPIANO", "LMPiano", {40, 30, 0, 0, 0}, {0, 40, 70, 70, 70}, {39, 69, 70, 70, 70}},
    {8, "LMMELODY", "LMMelody", {1, 0, 0, 0, 0}, {0, 1, 1, 1, 1}, {0, 1, 1, 1, 1}},
    {9, "LAYERTONE", "LayerTone", {226, 200, 1, 48, 0}, {0, 226, 426, 427, 475}, {225, 425, 426, 474, 475}},
    {10, "VERSATILE", "Versatile", {20, 50, 0, 0, 0}, {0, 20, 70, 70, 70}, {19, 69, 70, 70, 70}},
    {11, "DRAWBAR", "Drawbar", {75, 50, 0, 1, 0}, {0, 75, 125, 125, 126}, {74, 124, 125, 125, 126}},
    {12, "SPLIT", "Split", {1830, 800, 0, 0, 0}, {0, 1830, 2630, 2630, 2630}, {1829, 2629, 2630, 2630, 2630}},
    {13, "INST", "Inst", {1000, 750, 48, 0, 0}, {0, 1000, 1750, 1798, 1798}, {999, 1749, 1797, 1798, 1798}},
    {14, "WAVEPARAM", "WaveParam", {2100, 1048, 1, 0, 1800}, {0, 2100, 3148, 3149, 3149}, {2099, 3147, 3148, 3149, 4948}},
    {15, "WAVEDATA", "WaveData", {2100, 1048, 1, 0, 1800}, {0, 2100, 3148, 3149, 3149}, {2099, 3147, 3148, 3149, 4948}},
    {16, "DSP", "Dsp", {0, 0, 0, 4, 0}, {0, 0, 0, 0, 4}, {0, 0, 0, 3, 4}},
    {17, "KEYSCANNER", "Keyscanner", {1, 0, 0, 0, 0}, {0, 1, 1, 1, 1}, {0, 1, 1, 1, 1}},
    {18, "SCALETUNE", "ScaleTune", {17, 0, 0, 1, 0}, {0, 17, 17, 17, 18}, {16, 17, 17, 17, 18}},
    {19, "STRETCHTUNE", "StretchTune", {32, 0, 0, 1, 0}, {0, 32, 32, 32, 33}, {31, 32, 32, 32, 33}},
    {20, "EXTTBL", "ExtTbl", {4, 0, 0, 1, 0}, {0, 4, 4, 4, 5}, {3, 4, 4, 4, 5}},
    {21, "TABLE", "Table", {4, 0, 0, 4, 0}, {0, 4, 4, 4, 8}, {3, 4, 4, 7, 8}},
    {22, "TONESTRETCHTUNE", "ToneStretchTune", {8, 0, 0, 1, 0}, {0, 8, 8, 8, 9}, {7, 8, 8, 8, 9}},
    {33, "SMF", "SMF", {0, 0, 0, 10, 0}, {0, 0, 0, 0, 10}, {0, 0, 0, 9, 10}},
    {34, "ARPEGGIODIR", "ArpeggioDir", {0, 100, 0, 0, 0}, {0, 0, 100, 100, 100}, {0, 99, 100, 100, 100}},
    {35, "PHRASEDIR", "PhraseDir", {0, 1000, 0, 0, 0}, {0, 0, 1000, 1000, 1000}, {0, 999, 1000, 1000, 1000}},
    {36, "SONGDIR", "SongDir", {0, 10, 0, 0, 0}, {0, 0, 10, 10, 10}, {0, 9, 10, 10, 10}},
    {40, "LCDCONTROLLER", "LcdController", {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}},
    {42, "SPEC", "Spec", {0, 0, 1, 1, 0}, {0, 0, 0, 1, 2}, {0, 0, 0, 1, 2}},
    {48, "RESONATOR", "Resonator", {1, 0, 0, 1, 0}, {0, 1, 1, 1, 2}, {0, 1, 1, 1, 2}},
    {49, "ARTICULATIONLFO", "ArticulationLfo", {84, 0, 0, 0, 0}, {0, 84, 84, 84, 84}, {83, 84, 84, 84, 84}},
    {50, "TONESETTING", "ToneSetting", {1, 0, 0, 0, 0}, {0, 1, 1, 1, 1}, {0, 1, 1, 1, 1}},
    {64, "DEVELOPMENT", "Development", {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}},
};

using Location = QPair<MemType, int>;

} // namespace

// Needed for the data columns that hold a Location. The alias is needed too: the comma in
// QPair<MemType, int> would split the macro's argument in two.
Q_DECLARE_METATYPE(Location)

class TestPsLayout : public QObject {
  Q_OBJECT

private slots:
  void categoryRecord_data();
  void categoryRecord();
  void unknownCategory_data();
  void unknownCategory();
  void allCategoryInfos();
  void locate_data();
  void locate();
  void categoryFromName_data();
  void categoryFromName();
  void memTypeName_data();
  void memTypeName();
  void memTypeFromName_data();
  void memTypeFromName();
  void blockNumberText_data();
  void blockNumberText();
  void blockNumberParse_data();
  void blockNumberParse();
  void blockNumberInSignal();

  // These run last and in this order: the TONE switch is one-way.
  void toneRefreshWithoutSwitch();
  void refreshOfOtherCategoryDoesNothing();
  // Performs the switch; the slots after it expect the new TONE layout and fail if moved in front
  // of it.
  void toneSwitchIsAtomicForReaders();
  void toneAfterSwitch_data();
  void toneAfterSwitch();
  void toneSwitchIsOneWay();
};

void TestPsLayout::categoryRecord_data() {
  QTest::addColumn<int>("row");
  for (int i = 0; i < int(std::size(kLayout)); ++i)
    QTest::newRow(kLayout[i].name) << i;
}

// Compares one category with its table row. The TONE row shows the starting layout, so this has to
// run before the switch.
void TestPsLayout::categoryRecord() {
  QFETCH(int, row);
  const LayoutRow &r = kLayout[row];
  const PS::CategoryInfo &info = PS::categoryInfo(r.code);
  QCOMPARE(info.category, r.code);
  QCOMPARE(info.name, QString::fromLatin1(r.displayName));
  for (int t = 0; t < PS::MEMTYPE_COUNT; ++t) {
    QCOMPARE(info.count[t], r.count[t]);
    QCOMPARE(info.first[t], r.first[t]);
    QCOMPARE(info.last[t], r.last[t]);
  }
  // The record points at the same table as the attribute lookup.
  QVERIFY(info.attributes != nullptr);
  // Equal addresses show that both interfaces read one table, so an id means the same record in
  // each.
  QCOMPARE(info.attributes, &PsGetParameterAttrib(r.code, 0));
  QCOMPARE(info.attributeCount, PsParameterAttribCount(r.code));
  QVERIFY(PS::isCategory(r.code));
  QCOMPARE(PS::categoryName(r.code), QString::fromLatin1(r.name));
  // Asking again gives the very same record.
  QCOMPARE(&PS::categoryInfo(r.code), &info);
}

void TestPsLayout::unknownCategory_data() {
  QTest::addColumn<int>("code");
  // Covers gaps between the known codes, both sides of the range and the integer limits. Code 65
  // is also what categoryFromName() returns for an unknown name, so a failed name lookup passed on
  // here ends at the empty record.
  for (int code : {23, 32, 37, 39, 41, 43, 47, 51, 63, 65, 100, -1, INT_MIN, INT_MAX})
    QTest::newRow(qPrintable(QString::number(code))) << code;
}

void TestPsLayout::unknownCategory() {
  QFETCH(int, code);
  const PS::CategoryInfo &info = PS::categoryInfo(code);
  QCOMPARE(&info, &PS::categoryInfo(23)); // one shared empty record
  // Zero is also the code of SYSTEM, so this field cannot reveal an unknown category; isCategory()
  // can.
  QCOMPARE(info.category, 0);
  QVERIFY(info.name.isEmpty());
  QCOMPARE(info.attributes, nullptr);
  QCOMPARE(info.attributeCount, 0);
  for (int t = 0; t < PS::MEMTYPE_COUNT; ++t) {
    QCOMPARE(info.count[t], 0);
    QCOMPARE(info.first[t], 0);
    QCOMPARE(info.last[t], 0);
  }
  QCOMPARE(PS::locateNumber(code, 0), Location(PS::NO_MEMTYPE, 0));
  QVERIFY(!PS::isCategory(code));
  QVERIFY(PS::categoryName(code).isEmpty());
}

// The list is in ascending code order, one entry for each row of kLayout. Its entries are copies
// made on first use, and this call comes before the switch, so TONE stays at its starting layout
// in the list from here on.
void TestPsLayout::allCategoryInfos() {
  const QList<PS::CategoryInfo> all = PS::allCategoryInfos();
  QCOMPARE(all.size(), 33);
  QCOMPARE(all.first().category, 0);
  QCOMPARE(all.last().category, 64);
  for (int i = 0; i < all.size(); ++i) {
    QCOMPARE(all.at(i).category, kLayout[i].code);
    QCOMPARE(all.at(i).name, QString::fromLatin1(kLayout[i].displayName));
  }
}

// Picks the edges of the ranges, where one memory type gives way to the next. The TONE rows hold
// for the starting layout only: after the switch number 1170 would be User 200.
void TestPsLayout::locate_data() {
  QTest::addColumn<int>("category");
  QTest::addColumn<int>("number");
  QTest::addColumn<Location>("expected");
  auto row = [](const char *tag, int c, int n, MemType t, int i) {
    QTest::newRow(tag) << c << n << Location(t, i);
  };
  row("TONE 0", PS::TONE, 0, PS::PRESET, 0);
  row("TONE 1169", PS::TONE, 1169, PS::PRESET, 1169);
  row("TONE 1170", PS::TONE, 1170, PS::USER, 0);
  row("TONE 1820", PS::TONE, 1820, PS::PRESET2, 0);
  // The index is counted from the start of the memory type: 1877 - 1830 = 47.
  row("TONE 1877", PS::TONE, 1877, PS::WORK, 47);
  row("TONE 1878", PS::TONE, 1878, PS::NO_MEMTYPE, 0);
  row("TONE -1", PS::TONE, -1, PS::NO_MEMTYPE, 0);
  // Preset, User and Preset2 are empty for SYSTEM although their first and last are 0 as well. The
  // lookup has to pass over empty types to reach Work.
  row("SYSTEM 0", PS::SYSTEM, 0, PS::WORK, 0);
  row("SYSTEM 1", PS::SYSTEM, 1, PS::NO_MEMTYPE, 0);
  row("PATCH 0", PS::PATCH, 0, PS::USER, 0);
  row("PATCH 2", PS::PATCH, 2, PS::WORK, 0);
  row("SPEC 0", PS::SPEC, 0, PS::PRESET2, 0);
  row("TABLE 4", PS::TABLE, 4, PS::WORK, 0);
  row("TABLE 7", PS::TABLE, 7, PS::WORK, 3);
  row("DRUM 70", PS::DRUM, 70, PS::WORK, 0);
  row("DRUM 69", PS::DRUM, 69, PS::USER, 29);
  row("WAVEPARAM 3149", PS::WAVEPARAM, 3149, PS::DWL, 0);
  row("WAVEPARAM 4948", PS::WAVEPARAM, 4948, PS::DWL, 1799);
  // One past the last Dwl number, 3149 + 1800 - 1 = 4948. A miss gives NO_MEMTYPE with index 0, so
  // the type must be looked at before the index is used.
  row("WAVEPARAM 4949", PS::WAVEPARAM, 4949, PS::NO_MEMTYPE, 0);
  row("DSP 3", PS::DSP, 3, PS::WORK, 3);
  row("INT_MIN", PS::MELODY, INT_MIN, PS::NO_MEMTYPE, 0);
  row("INT_MAX", PS::MELODY, INT_MAX, PS::NO_MEMTYPE, 0);
}

void TestPsLayout::locate() {
  QFETCH(int, category);
  QFETCH(int, number);
  QFETCH(Location, expected);
  QCOMPARE(PS::locateNumber(category, number), expected);
}

// Both spellings of each category must lead to its code, and the lower-case rows show that case is
// ignored.
void TestPsLayout::categoryFromName_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("expected");
  for (const LayoutRow &r : kLayout) {
    QTest::newRow(r.name) << QString::fromLatin1(r.name) << r.code;
    QTest::newRow(r.displayName) << QString::fromLatin1(r.displayName) << r.code;
  }
  QTest::newRow("layertone") << QStringLiteral("layertone") << 9;
  QTest::newRow("tonestretchtune") << QStringLiteral("tonestretchtune") << 22;
  // Blanks are not trimmed. Any name that does not match gives 65, one more than the highest
  // category code.
  QTest::newRow("leading blank") << QStringLiteral(" TONE") << 65;
  QTest::newRow("trailing blank") << QStringLiteral("TONE ") << 65;
  QTest::newRow("empty") << QString() << 65;
  QTest::newRow("unknown") << QStringLiteral("PIANOS") << 65;
}

void TestPsLayout::categoryFromName() {
  QFETCH(QString, name);
  QFETCH(int, expected);
  QCOMPARE(PS::categoryFromName(name), expected);
}

// Accepts any integer: -1 has a name of its own, while other values outside 0 to 4 give the error
// text.
void TestPsLayout::memTypeName_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("expected");
  QTest::newRow("0") << 0 << "Preset";
  QTest::newRow("1") << 1 << "User";
  QTest::newRow("2") << 2 << "Preset2";
  QTest::newRow("3") << 3 << "Work";
  QTest::newRow("4") << 4 << "Dwl";
  QTest::newRow("-1") << -1 << "Special";
  QTest::newRow("5") << 5 << "##ERROR##";
  QTest::newRow("-2") << -2 << "##ERROR##";
  QTest::newRow("100") << 100 << "##ERROR##";
}

void TestPsLayout::memTypeName() {
  QFETCH(int, type);
  QFETCH(QString, expected);
  QCOMPARE(PS::memTypeName(type), expected);
}

// Ignores case but not blanks, and returns 5 for anything unknown. "Special" is unknown here, so
// names do not round-trip for it: -1 gives "Special", and "Special" gives 5.
void TestPsLayout::memTypeFromName_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("expected");
  QTest::newRow("PRESET") << "PRESET" << 0;
  QTest::newRow("User") << "User" << 1;
  QTest::newRow("preset2") << "preset2" << 2;
  QTest::newRow("Work") << "Work" << 3;
  QTest::newRow("dwl") << "dwl" << 4;
  QTest::newRow("Special") << "Special" << 5;
  QTest::newRow("empty") << "" << 5;
  QTest::newRow("blank") << " WORK" << 5;
}

void TestPsLayout::memTypeFromName() {
  QFETCH(QString, name);
  QFETCH(int, expected);
  QCOMPARE(PS::memTypeFromName(name), expected);
}

void TestPsLayout::blockNumberText_data() {
  QTest::addColumn<BlockNumber>("blocks");
  QTest::addColumn<QString>("text");
  QTest::newRow("none") << BlockNumber() << "";
  QTest::newRow("one") << BlockNumber{7} << "7";
  QTest::newRow("two") << BlockNumber{0, 1} << "0:1";
  // 65535 is the largest level that is accepted; blockNumberParse_data() lists 65536 among the
  // refused texts.
  QTest::newRow("three") << BlockNumber{127, 15, 65535} << "127:15:65535";
}

void TestPsLayout::blockNumberText() {
  QFETCH(BlockNumber, blocks);
  QFETCH(QString, text);
  QCOMPARE(blockNumberToString(blocks), text);
  // Starts with a value in it, so the empty text passes only if parsing clears the output and
  // still reports success.
  BlockNumber back{99};
  QVERIFY(blockNumberFromString(text, &back));
  QCOMPARE(back, blocks);
}

void TestPsLayout::blockNumberParse_data() {
  QTest::addColumn<QString>("text");
  // Levels must be plain decimal digits with one colon between them: signs, blanks, hex and empty
  // levels are refused, and one bad level refuses the whole text.
  for (const char *bad : {"a", "1:", ":1", "1::2", "-1", "+1", " 1", "1 ", "65536", "1:x", "0x10"})
    QTest::newRow(bad) << QString::fromLatin1(bad);
}

void TestPsLayout::blockNumberParse() {
  QFETCH(QString, text);
  BlockNumber blocks{1, 2};
  QVERIFY(!blockNumberFromString(text, &blocks));
  // A failed parse empties the output, so neither the old {1, 2} nor the valid start of "1:x" is
  // left behind.
  QVERIFY(blocks.isEmpty());
}

// Queued signals look up their argument types by name, so the full names must be registered before
// use. Category and MemType resolve to plain int.
void TestPsLayout::blockNumberInSignal() {
  PS::registerSchemaMetaTypes();
  QCOMPARE(QMetaType::type("kiv::lorb::sysex::PS::Category"), int(QMetaType::Int));
  QCOMPARE(QMetaType::type("kiv::lorb::sysex::PS::MemType"), int(QMetaType::Int));
  QVERIFY(QMetaType::type("kiv::lorb::sysex::BlockNumber") != QMetaType::UnknownType);
  // The name and the C++ type must share one id; otherwise a value sent under the name could not
  // be read back as a BlockNumber.
  QCOMPARE(QMetaType::type("kiv::lorb::sysex::BlockNumber"), qMetaTypeId<BlockNumber>());
  const QVariant v = QVariant::fromValue(BlockNumber{3, 4});
  QCOMPARE(v.value<BlockNumber>(), (BlockNumber{3, 4}));
}

namespace {

// Scripted answer of the probe. The call counter is atomic, while ok and value are plain and are
// set only while no refresh is running.
struct ProbeScript {
  std::atomic<int> calls{0};
  bool ok = false;
  quint32 value = 0;
};

// The probe keeps the pointer, so the script must outlive it. The scripts are local variables,
// which is why the tests remove the probe before they return.
void installProbe(ProbeScript *script) {
  PS::setToneLayoutProbe([script](quint32 *value) {
    ++script->calls;
    // A failed read leaves the caller's value untouched and is reported through the return value
    // alone.
    if (script->ok)
      *value = script->value;
    return script->ok;
  });
}

// Tests count, first and last together, so a record with only some of its arrays changed matches
// neither this function nor toneSwitched().
bool toneAtStart(const PS::CategoryInfo &info) {
  return info.count == std::array<qint32, 5>{1170, 650, 10, 48, 0} &&
         info.first == std::array<qint32, 5>{0, 1170, 1820, 1830, 1878} &&
         info.last == std::array<qint32, 5>{1169, 1819, 1829, 1877, 1878};
}

// Preset and User each lose 200 entries and the other counts stay. The types after User therefore
// move down by 400: Preset2 from 1820 to 1420, Work from 1830 to 1430.
bool toneSwitched(const PS::CategoryInfo &info) {
  return info.count == std::array<qint32, 5>{970, 450, 10, 48, 0} &&
         info.first == std::array<qint32, 5>{0, 970, 1420, 1430, 1478} &&
         info.last == std::array<qint32, 5>{969, 1419, 1429, 1477, 1478};
}

} // namespace

// Goes through the three cases that keep the starting layout: no probe, a failed read, and the one
// answer that means no change.
void TestPsLayout::toneRefreshWithoutSwitch() {
  // No probe registered: nothing to ask, nothing changes.
  PS::setToneLayoutProbe(nullptr);
  PS::refreshCategoryInfo(PS::TONE);
  QVERIFY(toneAtStart(PS::categoryInfo(PS::TONE)));

  ProbeScript script;
  installProbe(&script);

  // The read fails (no keyboard): the layout stays.
  script.ok = false;
  PS::refreshCategoryInfo(PS::TONE);
  QCOMPARE(script.calls.load(), 1);
  QVERIFY(toneAtStart(PS::categoryInfo(PS::TONE)));

  // The keyboard answers exactly 0x10000000: the layout stays.
  script.ok = true;
  script.value = 0x10000000u;
  // Passing true refreshes before the record is returned, which the call count of 2 confirms.
  const PS::CategoryInfo &info = PS::categoryInfo(PS::TONE, true);
  QCOMPARE(script.calls.load(), 2);
  QVERIFY(toneAtStart(info));
  PS::setToneLayoutProbe(nullptr);
}

// The scripted answer would switch TONE if it were asked for, so the zero call count and the
// unchanged TONE record both show that only a TONE refresh reaches the probe.
void TestPsLayout::refreshOfOtherCategoryDoesNothing() {
  ProbeScript script;
  script.ok = true;
  script.value = 1;
  installProbe(&script);
  // Taken as a copy; with a reference the later comparison could be of the record with itself.
  const PS::CategoryInfo before = PS::categoryInfo(PS::DRUM);
  PS::refreshCategoryInfo(PS::DRUM);
  PS::categoryInfo(PS::DRUM, true);
  PS::refreshCategoryInfo(23);
  QCOMPARE(script.calls.load(), 0);
  QCOMPARE(PS::categoryInfo(PS::DRUM).count, before.count);
  QVERIFY(toneAtStart(PS::categoryInfo(PS::TONE)));
  PS::setToneLayoutProbe(nullptr);
}

void TestPsLayout::toneSwitchIsAtomicForReaders() {
  // Held across the switch on purpose: the record it refers to must keep its old contents, so the
  // switch has to publish another record instead of overwriting this one.
  const PS::CategoryInfo &startRecord = PS::categoryInfo(PS::TONE);
  ProbeScript script;
  script.ok = true;
  script.value = 0; // any answer but 0x10000000 switches
  installProbe(&script);

  // Readers never see a mix of the two layouts while the switch happens.
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::atomic<int> readersStarted{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    // Each reader makes two separate checks, the whole record and one located number. The switch
    // may fall between them, so each result is accepted in either layout and the two are not
    // compared with each other.
    readers.emplace_back([&] {
      ++readersStarted;
      while (!stop.load()) {
        const PS::CategoryInfo &info = PS::categoryInfo(PS::TONE);
        if (!toneAtStart(info) && !toneSwitched(info))
          ++torn;
        // 1440 is User 270 before the switch and Work 10 after it.
        const Location loc = PS::locateNumber(PS::TONE, 1440);
        if (loc != Location(PS::USER, 270) && loc != Location(PS::WORK, 10))
          ++torn;
      }
    });
  }
  // Waits until all four readers are running, so that the switch does not happen before they
  // start.
  while (readersStarted.load() < 4)
    std::this_thread::yield();
  PS::refreshCategoryInfo(PS::TONE);
  // Must be set before the joins, as the readers loop until they see it. The checks follow the
  // joins because a failing QCOMPARE returns at once, and destroying a thread that has not been
  // joined ends the program.
  stop = true;
  for (auto &t : readers)
    t.join();

  QCOMPARE(torn.load(), 0);
  // One call from the one refresh: the readers' plain categoryInfo() and locateNumber() calls do
  // not ask the probe.
  QCOMPARE(script.calls.load(), 1);
  QVERIFY(toneSwitched(PS::categoryInfo(PS::TONE)));
  // A reference taken before the switch still shows a whole, valid layout.
  QVERIFY(toneAtStart(startRecord));
  PS::setToneLayoutProbe(nullptr);
}

// Expects the switch to have happened already. The rows cover the new boundaries, and Work still
// has 48 entries, as 1477 - 1430 = 47 shows.
void TestPsLayout::toneAfterSwitch_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<Location>("expected");
  QTest::newRow("969") << 969 << Location(PS::PRESET, 969);
  QTest::newRow("970") << 970 << Location(PS::USER, 0);
  QTest::newRow("1420") << 1420 << Location(PS::PRESET2, 0);
  QTest::newRow("1430") << 1430 << Location(PS::WORK, 0);
  QTest::newRow("1477") << 1477 << Location(PS::WORK, 47);
  QTest::newRow("1478") << 1478 << Location(PS::NO_MEMTYPE, 0);
}

void TestPsLayout::toneAfterSwitch() {
  QFETCH(int, number);
  QFETCH(Location, expected);
  QCOMPARE(PS::locateNumber(PS::TONE, number), expected);
}

// Uses the answer that kept the starting layout earlier. After the switch the probe is still
// called, but neither this answer nor a failed read brings the old layout back.
void TestPsLayout::toneSwitchIsOneWay() {
  ProbeScript script;
  script.ok = true;
  script.value = 0x10000000u;
  installProbe(&script);
  PS::refreshCategoryInfo(PS::TONE); // the keyboard is asked again ...
  QCOMPARE(script.calls.load(), 1);
  QVERIFY(toneSwitched(PS::categoryInfo(PS::TONE))); // ... but nothing switches back
  script.ok = false;
  PS::refreshCategoryInfo(PS::TONE);
  QVERIFY(toneSwitched(PS::categoryInfo(PS::TONE)));
  // The list of all records holds the copies taken when it was first built.
  QVERIFY(toneAtStart(PS::allCategoryInfos().at(3)));
  PS::setToneLayoutProbe(nullptr);
}

VQ_TEST_MAIN_CORE(TestPsLayout)
#include "tst_pslayout.moc"

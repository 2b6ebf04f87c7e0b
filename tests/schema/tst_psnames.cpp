// Parameter names and ids: the id space of every category, the naming rule,
// the agreement of the three lookups and the examples of the parameter list.

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <atomic>
#include <thread>
#include <tuple>
#include <vector>

#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/ps/psnames.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "tests/support/testmain.h"

using namespace kiv::lorb::sysex;

namespace {

// One expected category, written by hand so that the lookups are compared with figures that do not
// come from them. idSpace, namesWellFormedAndUnique, roundTrip and placeholderExactlyWhereNoName
// all walk these rows, so a parameter added to the schema has to be entered here first.
struct IdSpaceRow {
  int code;
  // Doubles as the tag of the data row and, with an underscore appended, as the prefix that each
  // name of the category must carry.
  const char *name;
  // One past the highest assigned id, gaps included: SYSTEM ends at 207, so its count is 208.
  int idCount;
  // Ids that have a name, without the gaps. For SYSTEM the ranges hold 8 + 7 + 29 + 80 = 124 of
  // the 208 ids.
  int nameCount;
  // Inclusive at both ends. The separator must be a comma and one blank, since parseRanges splits
  // on exactly that.
  const char *assigned; // ranges "a-b, c, ..."
};

// Id space, number of names and assigned ids of every category.
const IdSpaceRow kIdSpace[] = {
    {0, "SYSTEM", 208, 124, "0-7, 16-22, 48-76, 128-207"},
    {1, "SETUP", 32, 16, "16-31"},
    {2, "PATCH", 854, 411, "0-11, 80-86, 96-106, 128-134, 160-169, 192-200, 224-324, 600-853"},
    {3, "TONE", 107, 107, "0-106"},
    {4, "PIANO", 30, 30, "0-29"},
    {5, "MELODY", 28, 28, "0-27"},
    {6, "DRUM", 55, 55, "0-54"},
    {7, "LMPIANO", 34, 34, "0-33"},
    {8, "LMMELODY", 33, 33, "0-32"},
    {9, "LAYERTONE", 69, 69, "0-68"},
    {10, "VERSATILE", 33, 33, "0-32"},
    {11, "DRAWBAR", 12, 12, "0-11"},
    {12, "SPLIT", 49, 49, "0-48"},
    {13, "INST", 31, 31, "0-30"},
    {14, "WAVEPARAM", 21, 21, "0-20"},
    {15, "WAVEDATA", 2, 2, "0-1"},
    {16, "DSP", 5, 5, "0-4"},
    {17, "KEYSCANNER", 28, 28, "0-27"},
    {18, "SCALETUNE", 2, 2, "0-1"},
    {19, "STRETCHTUNE", 1, 1, "0"},
    {20, "EXTTBL", 1, 1, "0"},
    {21, "TABLE", 1, 1, "0"},
    {22, "TONESTRETCHTUNE", 1, 1, "0"},
    {33, "SMF", 3, 3, "0-2"},
    {34, "ARPEGGIODIR", 3, 3, "0-2"},
    {35, "PHRASEDIR", 3, 3, "0-2"},
    {36, "SONGDIR", 3, 3, "0-2"},
    {40, "LCDCONTROLLER", 2, 2, "0-1"},
    {42, "SPEC", 82, 77, "0-58, 64-81"},
    {48, "RESONATOR", 21, 21, "0-20"},
    {49, "ARTICULATIONLFO", 6, 6, "0-5"},
    {50, "TONESETTING", 14, 14, "0-13"},
    {64, "DEVELOPMENT", 2, 2, "0-1"},
};

// Expands the text of an assigned field into single ids: "0-2" gives 0, 1 and 2. The result is a
// set, so overlapping ranges merge and the size then falls short of nameCount, which idSpace
// reports.
QSet<int> parseRanges(const QString &text) {
  QSet<int> ids;
  for (const QString &part : text.split(QStringLiteral(", "))) {
    const QStringList ab = part.split(QLatin1Char('-'));
    // A lone number such as "0" splits into one piece, which is both first and last, so the loop
    // below inserts just that id. The dash is the range sign, so negative ids cannot be written.
    const int a = ab.first().toInt();
    const int b = ab.last().toInt();
    for (int i = a; i <= b; ++i)
      ids.insert(i);
  }
  return ids;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name without the ending, which then runs once for each row. A
// failing QCOMPARE or QVERIFY returns from the slot, so the checks after it are skipped for that
// row.
class TestPsNames : public QObject {
  Q_OBJECT

private slots:
  // A slot placed above this one must not look up VERSATILE, or the threads would no longer be the
  // first to ask for it.
  void concurrentFirstLookup(); // first: no other test has asked its category yet
  void idSpace_data();
  void idSpace();
  void namesWellFormedAndUnique();
  void roundTrip_data();
  void roundTrip();
  void placeholderExactlyWhereNoName();
  void parameterName_data();
  void parameterName();
  void parameterId_data();
  void parameterId();
  void checkedLookup();
  void idLists_data();
  void idLists();
  void unknownCategory_data();
  void unknownCategory();
  void patchRepeatsToneLayerToneAndDrum();
  void systemParameterIds();
  void memoryRegistersAreTheWordAccessItems();
  void setSendsLeaveOutCommandsAndRegisters_data();
  void setSendsLeaveOutCommandsAndRegisters();
};

// The rows carry an index into kIdSpace rather than the struct, because a plain int needs no
// metatype declaration. roundTrip_data calls this as well, so a change of column or rows reaches
// both tests.
void TestPsNames::idSpace_data() {
  QTest::addColumn<int>("row");
  for (int i = 0; i < int(std::size(kIdSpace)); ++i)
    QTest::newRow(kIdSpace[i].name) << i;
}

// Holds the attribute table, the names and the id list against the same row of kIdSpace, so a
// disagreement shows which of the three has drifted.
void TestPsNames::idSpace() {
  QFETCH(int, row);
  const IdSpaceRow &r = kIdSpace[row];
  const QSet<int> expected = parseRanges(QString::fromLatin1(r.assigned));
  // Checks the row itself before it is used as a yardstick: a slip in the ranges or in nameCount
  // stops here instead of being blamed on the lookups.
  QCOMPARE(expected.size(), r.nameCount);
  QCOMPARE(PsParameterAttribCount(r.code), r.idCount);
  QSet<int> named;
  // Starts two ids below zero and ends two above the last one, so a name returned just outside the
  // id space lands in the set and breaks the comparison. For SETUP the loop runs from -2 to 33.
  for (int id = -2; id < r.idCount + 2; ++id)
    if (!PS::parameterName(r.code, id).isEmpty())
      named.insert(id);
  QCOMPARE(named, expected);
  const QList<int> list = PS::parameterIdList(r.code);
  QCOMPARE(list.size(), r.nameCount);
  // Turning the list into a set would hide a repeated id, but the size was compared just before;
  // both checks together mean that each assigned id is listed exactly once. The order is left to
  // idLists.
  QCOMPARE(QSet<int>(list.begin(), list.end()), expected);
}

// Uniqueness is checked across the categories, not just within one, because the set of seen names
// lives outside the outer loop.
void TestPsNames::namesWellFormedAndUnique() {
  // The anchors make the whole name match, so a lower case letter or a blank anywhere fails. The
  // lower bound just admits a name as short as SMF_SIZE, which has 8 characters.
  const QRegularExpression form(QStringLiteral("^[A-Z0-9_]{8,67}$"));
  QSet<QString> seen;
  int total = 0;
  for (const IdSpaceRow &r : kIdSpace) {
    const QString prefix = QString::fromLatin1(r.name) + QLatin1Char('_');
    for (int id : PS::parameterIdList(r.code)) {
      const QString name = PS::parameterName(r.code, id);
      QVERIFY2(form.match(name).hasMatch(), qPrintable(name));
      QVERIFY2(name.startsWith(prefix), qPrintable(name));
      QVERIFY2(!seen.contains(name), qPrintable(name));
      seen.insert(name);
      ++total;
    }
  }
  // The sum of the nameCount column. It must be raised together with the table when a name is
  // added, and it also catches id lists that come back empty, for which the loops would check
  // nothing.
  QCOMPARE(total, 1228);
}

void TestPsNames::roundTrip_data() { idSpace_data(); }

// Goes from id to name and back through both reverse lookups. Unnamed ids are skipped, as there is
// no name to look up.
void TestPsNames::roundTrip() {
  QFETCH(int, row);
  const IdSpaceRow &r = kIdSpace[row];
  for (int id = 0; id < r.idCount; ++id) {
    const QString name = PS::parameterName(r.code, id);
    if (name.isEmpty())
      continue;
    QCOMPARE(PS::parameterId(r.code, name), id);
    // Starts at a value that is no valid id, so a lookup that reports success without writing the
    // result is noticed, also for id 0.
    int found = -1;
    QVERIFY(PS::findParameterId(r.code, name, &found));
    QCOMPARE(found, id);
    // A name is known only in its own category.
    const PS::Category other = r.code == PS::SYSTEM ? PS::SETUP : PS::SYSTEM;
    // Passing a null pointer asks only whether the name exists. SYSTEM names are tried in SETUP
    // and the names of other categories in SYSTEM.
    QVERIFY(!PS::findParameterId(other, name, nullptr));
  }
}

// Ties the attribute table to the name table: a bit width of zero must mark exactly the ids
// without a name. An attribute entered without its name, or the reverse, fails here.
void TestPsNames::placeholderExactlyWhereNoName() {
  int placeholders = 0;
  for (const IdSpaceRow &r : kIdSpace) {
    for (int id = 0; id < r.idCount; ++id) {
      const PsParameterAttrib &a = PsGetParameterAttrib(r.code, id);
      const bool named = !PS::parameterName(r.code, id).isEmpty();
      QVERIFY2(named == (a.bitWidth != 0),
               qPrintable(QStringLiteral("%1 id %2").arg(QLatin1String(r.name)).arg(id)));
      if (!named) {
        // The zero width alone is not enough; the whole entry must equal the shared placeholder,
        // so no other field may hold a leftover value.
        QCOMPARE(a, PsPlaceholderParameterAttrib);
        ++placeholders;
      }
    }
  }
  // The gaps summed over the categories, idCount minus nameCount: SYSTEM 84, SETUP 16, PATCH 443
  // and SPEC 5. The remaining categories have none.
  QCOMPARE(placeholders, 548);
}

// Most rows sit on an edge, where an off-by-one would show: the first and last id of a range and
// the ids next to them, such as SYSTEM 127 and 128 or 207 and 208.
void TestPsNames::parameterName_data() {
  QTest::addColumn<int>("category");
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("name");
  auto row = [](int c, int id, const char *name) {
    // The tag is built from category and id, "0/128" for example, so a failure names the lookup
    // without a hand-written label.
    QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(c).arg(id)))
        << c << id << QString::fromLatin1(name);
  };
  row(PS::SYSTEM, 0, "SYSTEM_MODEL_NAME");
  row(PS::SYSTEM, 8, "");
  row(PS::SYSTEM, 47, "");
  row(PS::SYSTEM, 127, "");
  row(PS::SYSTEM, 128, "SYSTEM_PHONE_JACK");
  // Names are compared letter by letter, so CURENT here and CURRNET at id 191 are the spellings a
  // lookup by name has to use.
  row(PS::SYSTEM, 188, "SYSTEM_BULK_SESSION_ONEWAY_CURENT_DATA_LENGTH");
  row(PS::SYSTEM, 191, "SYSTEM_BULK_SESSION_HANDSHAKE_CURRNET_DATA_LENGTH");
  row(PS::SYSTEM, 206, "SYSTEM_EDITOR_COMMAND");
  row(PS::SYSTEM, 207, "SYSTEM_EDITOR_DATA");
  row(PS::SYSTEM, 208, "");
  row(PS::SYSTEM, -1, "");
  row(PS::SETUP, 0, "");
  row(PS::SETUP, 15, "");
  row(PS::SETUP, 16, "SETUP_MIXER_MASTER_ATTENUATE");
  row(PS::SETUP, 31, "SETUP_MIDI_MIDI_DEVICE_ID");
  row(PS::SETUP, 32, "");
  row(PS::PATCH, 0, "PATCH_MASTER_FINE_TUNE");
  row(PS::PATCH, 1, "PATCH_MASTER_FINE_TUNE8");
  row(PS::PATCH, 12, "");
  row(PS::PATCH, 79, "");
  row(PS::PATCH, 324, "PATCH_ETC_ADDITIONAL_ARPEGGIO_HOLD");
  row(PS::PATCH, 325, "");
  row(PS::PATCH, 599, "");
  row(PS::PATCH, 600, "PATCH_ETC_ADDITIONAL_DAMPER_RESONANCE_NOISE_VOLUME");
  row(PS::PATCH, 733, "PATCH_LAYERTONE_OSC_PRONOUNCIATION_KEYOFF");
  row(PS::PATCH, 853, "PATCH_DRUM_LFO_LFO_AMP_AFTER_DEPTH");
  row(PS::PATCH, 854, "");
  row(PS::TONE, 0, "TONE_TONE_NAME");
  row(PS::TONE, 106, "TONE_TONE_ADDITIONAL_XG_BANKPROG");
  row(PS::TONE, 107, "");
  row(PS::MELODY, 28, "");
  row(PS::LMMELODY, 33, "");
  row(PS::DRUM, 0, "DRUM_DRUM_INSTRUMENTS_ASSIGN_GROUP");
  row(PS::DRUM, 55, "");
  row(PS::TONESETTING, 13, "TONESETTING_VTW_CLICK_SPLIT_NUMBER");
  row(PS::TONESETTING, 14, "");
  row(PS::WAVEDATA, 0, "WAVEDATA_INFO_ADDRESS");
  row(PS::WAVEDATA, 1, "WAVEDATA_INFO_SIZE");
  row(PS::WAVEDATA, 2, "");
  row(PS::DSP, 4, "DSP_DSP_PARAMETER16");
  row(PS::DSP, 5, "");
  row(PS::SPEC, 58, "SPEC_INIT_BY_WAVE");
  row(PS::SPEC, 59, "");
  row(PS::SPEC, 63, "");
  row(PS::SPEC, 64, "SPEC_TOUCH_CURVE");
  row(PS::SPEC, 67, "SPEC_TEMPER_TEMPER_TYPE");
  row(PS::SPEC, 81, "SPEC_ADDITIONAL_RESERVED_4");
  row(PS::SPEC, 82, "");
  row(PS::SONGDIR, 0, "SONGDIR_NAME");
  row(PS::SONGDIR, 1, "SONGDIR_ADDRESS");
  row(PS::SONGDIR, 2, "SONGDIR_SIZE");
  row(PS::SONGDIR, 3, "");
  row(PS::STRETCHTUNE, 1, "");
  row(PS::EXTTBL, 1, "");
  row(PS::TABLE, 1, "");
  row(PS::TONESTRETCHTUNE, 1, "");
  row(PS::LCDCONTROLLER, 1, "LCDCONTROLLER_DMX_UPDATE");
  row(PS::DEVELOPMENT, 1, "DEVELOPMENT_EXECUTE");
  // The extreme ints must be turned down by the range check like any other id outside the space.
  row(PS::SYSTEM, INT_MIN, "");
  row(PS::SYSTEM, INT_MAX, "");
}

void TestPsNames::parameterName() {
  QFETCH(int, category);
  QFETCH(int, id);
  QFETCH(QString, name);
  QCOMPARE(PS::parameterName(category, id), name);
}

// A row with known set to false expects id 0, since that is what the plain lookup returns for an
// unknown name. The unknown rows cover names of another category, a different case, a trailing
// blank and a null string.
void TestPsNames::parameterId_data() {
  QTest::addColumn<int>("category");
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("id");
  QTest::addColumn<bool>("known");
  auto row = [](const char *tag, int c, const QString &name, int id, bool known) {
    QTest::newRow(tag) << c << name << id << known;
  };
  row("model name", PS::SYSTEM, "SYSTEM_MODEL_NAME", 0, true);
  row("not in SYSTEM", PS::SYSTEM, "SYSTEM_NO_SUCH_THING", 0, false);
  row("editor data", PS::SYSTEM, "SYSTEM_EDITOR_DATA", 207, true);
  row("lower case", PS::SYSTEM, "system_editor_data", 0, false);
  row("trailing blank", PS::SYSTEM, "SYSTEM_EDITOR_DATA ", 0, false);
  row("empty", PS::SYSTEM, "", 0, false);
  row("null", PS::SYSTEM, QString(), 0, false);
  row("patch tone name in TONE", PS::TONE, "PATCH_TONE_NAME", 0, false);
  // The copied blocks of PATCH follow one another: TONE starts at 623, LAYERTONE at 623 + 107 =
  // 730 and DRUM at 730 + 69 = 799, whose 55 names end at 853.
  row("patch tone name", PS::PATCH, "PATCH_TONE_NAME", 623, true);
  row("patch layer osc", PS::PATCH, "PATCH_LAYERTONE_OSC_ONOFF", 730, true);
  row("patch drum", PS::PATCH, "PATCH_DRUM_INSTRUMENTS_ASSIGN_GROUP", 799, true);
  row("patch last", PS::PATCH, "PATCH_DRUM_LFO_LFO_AMP_AFTER_DEPTH", 853, true);
  row("piano split top", PS::PIANO, "PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_RANGE_TOP", 7, true);
  row("piano name in LMPIANO", PS::LMPIANO, "PIANO_LFO_VIB_WAVE", 0, false);
  row("layer keyoff", PS::LAYERTONE, "LAYERTONE_LAYERTONE_OSC_PRONOUNCIATION_KEYOFF", 3, true);
  row("layer reserved", PS::LAYERTONE, "LAYERTONE_LAYERTONE_ADDITIONAL_RESERVED_0", 68, true);
  row("drawbar mode", PS::DRAWBAR, "DRAWBAR_ADDITIONAL_PERCUSSION_MODE", 11, true);
  row("split rate", PS::SPLIT, "SPLIT_TVA_ENV_STEP_RATE_LEVEL_RATE", 48, true);
  row("inst rate", PS::INST, "INST_TVA_ENV_STEP_RATE_LEVEL_RATE", 30, true);
  row("resonator", PS::RESONATOR, "RESONATOR_DAMPERRESO_RESOENV_RELEASE_RATE", 20, true);
  row("articulation", PS::ARTICULATIONLFO, "ARTICULATIONLFO_LOOP_END_POSITION", 5, true);
  row("keyscanner", PS::KEYSCANNER, "KEYSCANNER_DELAY_DCRS", 27, true);
  row("arpeggio size", PS::ARPEGGIODIR, "ARPEGGIODIR_SIZE", 2, true);
  row("smf size in ARPEGGIODIR", PS::ARPEGGIODIR, "SMF_SIZE", 0, false);
  row("DSP_CHANGED", PS::DSP, "DSP_CHANGED", 0, false);
  row("setup first", PS::SETUP, "SETUP_MIXER_MASTER_ATTENUATE", 16, true);
}

void TestPsNames::parameterId() {
  QFETCH(int, category);
  QFETCH(QString, name);
  QFETCH(int, id);
  QFETCH(bool, known);
  QCOMPARE(PS::parameterId(category, name), id);
  // A value that neither a hit nor the plain lookup's 0 could produce, so any write on a miss
  // becomes visible.
  int found = -7;
  QCOMPARE(PS::findParameterId(category, name, &found), known);
  QCOMPARE(found, known ? id : -7); // left alone when unknown
}

// Callers that must tell a miss from id 0 have to use findParameterId; parameterId returns 0 in
// both cases.
void TestPsNames::checkedLookup() {
  // The plain lookup cannot tell the name of id 0 from an unknown name ...
  QCOMPARE(PS::parameterId(PS::SYSTEM, QStringLiteral("SYSTEM_MODEL_NAME")),
           PS::parameterId(PS::SYSTEM, QStringLiteral("NOT_A_NAME")));
  // ... the checked one can.
  int id = -1;
  QVERIFY(PS::findParameterId(PS::SYSTEM, QStringLiteral("SYSTEM_MODEL_NAME"), &id));
  QCOMPARE(id, 0);
  QVERIFY(!PS::findParameterId(PS::SYSTEM, QStringLiteral("NOT_A_NAME"), &id));
  QVERIFY(PS::findParameterId(PS::SYSTEM, QStringLiteral("SYSTEM_MODEL_NAME"), nullptr));
}

// Pins the order of the lists, which idSpace ignores because it compares sets. The head and tail
// columns hold the expected beginning and end, and may overlap for a short list.
void TestPsNames::idLists_data() {
  QTest::addColumn<int>("category");
  QTest::addColumn<QList<int>>("head");
  QTest::addColumn<QList<int>>("tail");
  QTest::addColumn<int>("size");
  // The SPEC list is not ascending: after 0 to 58 come 72 to 81, and then 64 to 71. That makes 59
  // + 10 + 8 = 77 ids. The head holds the complete list, so code that sorts it fails here.
  QList<int> spec;
  for (int i = 0; i <= 58; ++i)
    spec << i;
  for (int i = 72; i <= 81; ++i)
    spec << i;
  for (int i = 64; i <= 71; ++i)
    spec << i;
  QTest::newRow("SPEC") << int(PS::SPEC) << spec << QList<int>{80, 81, 64, 65, 66, 67, 68, 69, 70, 71}
                        << 77;
  QTest::newRow("SETUP") << int(PS::SETUP)
                         << QList<int>{16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}
                         << QList<int>{31} << 16;
  QTest::newRow("SYSTEM") << int(PS::SYSTEM) << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 16}
                          << QList<int>{206, 207} << 124;
  QTest::newRow("PATCH") << int(PS::PATCH) << QList<int>{0, 1, 2} << QList<int>{853} << 411;
  QTest::newRow("TONESTRETCHTUNE") << int(PS::TONESTRETCHTUNE) << QList<int>{0} << QList<int>{0}
                                   << 1;
}

void TestPsNames::idLists() {
  QFETCH(int, category);
  QFETCH(QList<int>, head);
  QFETCH(QList<int>, tail);
  QFETCH(int, size);
  const QList<int> list = PS::parameterIdList(category);
  QCOMPARE(list.size(), size);
  QCOMPARE(list.mid(0, head.size()), head);
  // The size has been compared by now, so the start position is not negative as long as the
  // expected tail is no longer than the expected size.
  QCOMPARE(list.mid(list.size() - tail.size()), tail);
}

void TestPsNames::unknownCategory_data() {
  QTest::addColumn<int>("code");
  // Codes next to assigned ones (23 after 22, 41 between 40 and 42, 65 after 64), then a negative
  // and a large one. A category that later takes one of these codes needs its number removed here.
  for (int code : {23, 41, 65, -1, 1000})
    QTest::newRow(qPrintable(QString::number(code))) << code;
}

void TestPsNames::unknownCategory() {
  QFETCH(int, code);
  // These four ids all have names in SYSTEM, so a lookup that fell back to category 0 for an
  // unknown code would be caught.
  for (int id : {0, 1, 16, 207})
    QVERIFY(PS::parameterName(code, id).isEmpty());
  QCOMPARE(PS::parameterId(code, QStringLiteral("SYSTEM_MODEL_NAME")), 0);
  QVERIFY(!PS::findParameterId(code, QStringLiteral("SYSTEM_MODEL_NAME"), nullptr));
  QVERIFY(PS::parameterIdList(code).isEmpty());
}

// PATCH carries the parameters of three other categories as contiguous blocks in the same order,
// with the prefix exchanged. Adding a parameter to TONE, LAYERTONE or DRUM therefore means
// extending PATCH too and shifting the bases that follow.
void TestPsNames::patchRepeatsToneLayerToneAndDrum() {
  struct Copy {
    PS::Category source;
    // PATCH id of the block's first parameter; the parameter with id i in the source category is
    // found at base + i.
    int base;
    int count;
    const char *sourcePrefix;
    const char *patchPrefix;
  };
  const Copy copies[] = {
      {PS::TONE, 623, 107, "TONE_TONE_", "PATCH_TONE_"},
      {PS::LAYERTONE, 730, 69, "LAYERTONE_LAYERTONE_", "PATCH_LAYERTONE_"},
      {PS::DRUM, 799, 55, "DRUM_DRUM_", "PATCH_DRUM_"},
  };
  for (const Copy &c : copies) {
    QCOMPARE(PS::parameterIdList(c.source).size(), c.count);
    for (int i = 0; i < c.count; ++i) {
      const QString source = PS::parameterName(c.source, i);
      QVERIFY2(source.startsWith(QLatin1String(c.sourcePrefix)), qPrintable(source));
      // Cuts off the source prefix and puts the PATCH one in its place. LAYERTONE id 3,
      // LAYERTONE_LAYERTONE_OSC_PRONOUNCIATION_KEYOFF, must thus appear as
      // PATCH_LAYERTONE_OSC_PRONOUNCIATION_KEYOFF at 730 + 3 = 733.
      const QString expected =
          QLatin1String(c.patchPrefix) + source.mid(int(qstrlen(c.sourcePrefix)));
      QCOMPARE(PS::parameterName(PS::PATCH, c.base + i), expected);
    }
  }
}

void TestPsNames::concurrentFirstLookup() {
  // Several threads ask a category that nobody asked before; every one of
  // them must find the whole name table.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The threads only count mismatches and leave the QCOMPARE to the test's own thread, because
    // the macro's return on failure would merely leave the lambda.
    threads.emplace_back([&wrong] {
      for (int id = 0; id < 33; ++id) {
        const QString name = PS::parameterName(PS::VERSATILE, id);
        // A name that is missing comes back empty and resolves to 0, which counts as wrong for ids
        // 1 to 32.
        if (PS::parameterId(PS::VERSATILE, name) != id)
          ++wrong;
      }
    });
  }
  // The joins must come before the counter is read, and before it goes out of scope, since the
  // threads hold a reference to it.
  for (auto &t : threads)
    t.join();
  QCOMPARE(wrong.load(), 0);
}


// The named SYSTEM ids used across the program carry the names the schema
// gives them.
void TestPsNames::systemParameterIds() {
  namespace SP = kiv::lorb::sysex::PS::SystemParameter;
  // Constants and names are paired by hand, so a constant that has slipped to a neighbouring id
  // meets the wrong name. A constant added to the namespace is covered only once it has a row
  // here.
  const struct { int id; const char *name; } rows[] = {
      {SP::ModelName, "SYSTEM_MODEL_NAME"},
      {SP::FirmwareRevision, "SYSTEM_VERSION_IROM_RELEASE_VERSION"},
      {SP::MemAddress, "SYSTEM_MEM_ADRS"},
      {SP::MemWordData, "SYSTEM_MEM_WORD_DATA"},
      {SP::PsCategory, "SYSTEM_PS_CATEGORY"},
      {SP::PsMemory, "SYSTEM_PS_MEMORY"},
      {SP::PsNumber, "SYSTEM_PS_NUMBER"},
      {SP::PsBlock, "SYSTEM_PS_BLOCK"},
      {SP::PsIndex, "SYSTEM_PS_INDEX"},
      {SP::PsId, "SYSTEM_PS_ID"},
      {SP::ParameterBitPlacement, "SYSTEM_PARAMETER_BIT_PLACEMENT"},
      {SP::CurrentPsExistence, "SYSTEM_CURRENT_PS_EXISTENCE"},
      {SP::CurrentPsSize, "SYSTEM_CURRENT_PS_SIZE"},
      {SP::CurrentPsName, "SYSTEM_CURRENT_PS_NAME"},
      {SP::AreaSize, "SYSTEM_AREA_SIZE"},
      {SP::AvailableSize, "SYSTEM_AVAILABLE_SIZE"},
      {SP::FreeSize, "SYSTEM_FREE_SIZE"},
      {SP::MaxPsNumber, "SYSTEM_MAX_PS_NUMBER"},
      {SP::BulkSessionEnable, "SYSTEM_BULK_SESSION_ENABLE"},
      {SP::ClearIpsTestBuffer, "SYSTEM_CLEAR_IPS_TEST_BUFFER"},
      {SP::IpsTestBuffer, "SYSTEM_IPS_TEST_BUFFER"},
      {SP::UimMode, "SYSTEM_UIM_MODE"},
      {SP::UimModeGet, "SYSTEM_UIM_MODE_GET"},
      {SP::UimSelectedModeState, "SYSTEM_UIM_SELECTED_MODE_STATE"},
      {SP::UimEvent, "SYSTEM_UIM_EVENT"},
      {SP::UimEventParam1, "SYSTEM_UIM_EVENT_PARAM1"},
      {SP::UimEventParam2, "SYSTEM_UIM_EVENT_PARAM2"},
      {SP::UimCurrentZone, "SYSTEM_UIM_CURRENT_ZONE"},
      {SP::UimRenewArpeggio, "SYSTEM_UIM_RENEW_ARPEGGIO"},
      {SP::EditorCommand, "SYSTEM_EDITOR_COMMAND"},
      {SP::EditorData, "SYSTEM_EDITOR_DATA"},
  };
  for (const auto &r : rows)
    QCOMPARE(PS::parameterName(PS::SYSTEM, r.id), QString::fromLatin1(r.name));
}

// The memory registers are exactly the SYSTEM items that select or carry a
// word of a keyboard memory, and no item of another category.
void TestPsNames::memoryRegistersAreTheWordAccessItems() {
  namespace SP = kiv::lorb::sysex::PS::SystemParameter;
  // Anchored at both ends, so SYSTEM_MEMORIZE_FLASH does not pass as a MEM item. In the DSP part
  // the letters before RAM are free: SYSTEM_DSP_DRAM_DATA matches with "D".
  const QRegularExpression word(QStringLiteral(
      "^SYSTEM_(MEM_(ADRS|BYTE_DATA|HALF_DATA|WORD_DATA)|DSP_[A-Z]+RAM_(ADRS|DATA|DATA_H|DATA_L)|"
      "RESO_.+|FIR_(TARGET|ADRS|DATA))$"));
  int registers = 0;
  for (int id : PS::parameterIdList(PS::SYSTEM)) {
    const QString name = PS::parameterName(PS::SYSTEM, id);
    // Compares two booleans, so it fails in both directions: for a register that the pattern does
    // not know and for a matching name that isMemoryRegister leaves out.
    QVERIFY2(SP::isMemoryRegister(PS::SYSTEM, id) == word.match(name).hasMatch(), qPrintable(name));
    registers += SP::isMemoryRegister(PS::SYSTEM, id) ? 1 : 0;
  }
  // The terms follow the pattern's four alternatives, MEM, DSP, RESO and FIR, and make 43. Without
  // this total, items that vanished from the schema would go unnoticed, as the loop sees only ids
  // that still exist.
  QCOMPARE(registers, 4 + 18 + 18 + 3);
  // The other categories reuse the same small numbers, so this shows that the category is taken
  // into account and not the id alone.
  for (const auto &info : PS::allCategoryInfos())
    if (info.category != PS::SYSTEM)
      for (int id : PS::parameterIdList(info.category))
        QVERIFY(!SP::isMemoryRegister(info.category, id));
}

// What a send of a SYSTEM set leaves out: the items that make the keyboard
// act or that it only reports, and the memory registers; a value the set
// holds for the keyboard (a panel or pedal state, a switch a screen writes,
// the bulk sessions' timing) goes with the set.  No item of another
// category is left out.
void TestPsNames::setSendsLeaveOutCommandsAndRegisters_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("command");
  QTest::addColumn<bool>("leftOut");
  const QList<std::tuple<const char *, bool, bool>> rows{
      {"SYSTEM_MODEL_NAME", true, true},
      {"SYSTEM_VERSION_SCPU_TIMESTAMP", true, true},
      {"SYSTEM_KEYBOARD_EVENT_KEYNUM", true, true},
      {"SYSTEM_WRITE_KEYSCANNER", true, true},
      {"SYSTEM_FUNCTION_CALL_EXEC", true, true},
      {"SYSTEM_SEQ_FREE_SIZE", true, true},
      {"SYSTEM_DELETE_SEQ", true, true},
      {"SYSTEM_DELETE_ML", true, true},
      {"SYSTEM_MEMORIZE_FLASH", true, true},
      {"SYSTEM_PS_NUMBER", true, true},
      {"SYSTEM_CURRENT_PS_NAME", true, true},
      {"SYSTEM_BULK_SESSION_ENABLE", true, true},
      {"SYSTEM_IPS_TEST_BUFFER", true, true},
      {"SYSTEM_UIM_EVENT", true, true},
      {"SYSTEM_UIM_PATCH_EDIT_FLAG", true, true},
      {"SYSTEM_EDITOR_DATA", true, true},
      {"SYSTEM_DSP_DRAM_DATA", false, true},
      {"SYSTEM_FIR_TARGET", false, true},
      {"SYSTEM_STRETCH_TUNING_MODE", false, false},
      {"SYSTEM_PANEL_VOLUME", false, false},
      {"SYSTEM_PITCH_BENDER", false, false},
      {"SYSTEM_MIDI_TEST_CTRL_FLAG", false, false},
      {"SYSTEM_ML_MAX_SIZE", false, false},
      {"SYSTEM_BULK_SESSION_ONEWAY_MIN_INTERVAL", false, false},
      {"SYSTEM_BULK_SESSION_HANDSHAKE_RETRY_NUMBER", false, false},
  };
  for (const auto &r : rows)
    QTest::newRow(std::get<0>(r)) << QString::fromLatin1(std::get<0>(r)) << std::get<1>(r) << std::get<2>(r);
}

void TestPsNames::setSendsLeaveOutCommandsAndRegisters() {
  namespace SP = kiv::lorb::sysex::PS::SystemParameter;
  QFETCH(QString, name);
  QFETCH(bool, command);
  QFETCH(bool, leftOut);
  const int id = PS::parameterId(PS::SYSTEM, name);
  // The plain lookup turns a mistyped name into id 0, and SYSTEM_MODEL_NAME there is itself a
  // command that is left out, so a row expecting true, true would pass unnoticed. Translating the
  // id back exposes the typo.
  QCOMPARE(PS::parameterName(PS::SYSTEM, id), name);
  QCOMPARE(SP::isKeyboardCommand(PS::SYSTEM, id), command);
  QCOMPARE(SP::isSentOnlyAlone(PS::SYSTEM, id), leftOut);
  // Does not depend on the row. Ids such as TONE 0 share their number with a SYSTEM item that is
  // left out, and must still be sent with their set.
  for (const auto &info : PS::allCategoryInfos())
    if (info.category != PS::SYSTEM)
      for (int other : PS::parameterIdList(info.category))
        QVERIFY(!SP::isSentOnlyAlone(info.category, other));
}

// The class is declared in this source file, so the moc output included below has to follow it;
// without that include its meta-object code would be missing at link time.
VQ_TEST_MAIN_CORE(TestPsNames)
#include "tst_psnames.moc"

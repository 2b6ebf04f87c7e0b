// Attribute records: per-category counts, block shapes, the relations that
// hold in the data, sample records, the PATCH copy of the tone records and
// the bounds of the lookup.

#include <QRegularExpression>
#include <QtTest>

#include <map>
#include <vector>

#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/ps/psnames.h"
#include "tests/support/testmain.h"

using namespace kiv::lorb::sysex;

namespace {

// Checks the attribute records of the listed categories against fixed totals, block shapes and
// sample rows. The tables in front of the tests drive the data functions, which mostly pass a row
// index to their test, and the tests read the records through PsGetParameterAttrib(). A bitWidth
// of zero separates placeholders from assigned records, so shapes and relations count only the
// latter. One change to a record can therefore move several numbers: its category's row, its shape
// row, the totals over all categories and, for copied categories, the matching PATCH record. Ids
// and codes outside the tables must all end at one shared empty record.
struct CountRow {
  int code;
  const char *name;
  int records;
  int assigned;
  int placeholders;
  int withBlocks;
};

// Records, assigned ids, placeholders and assigned records with blocks.
const CountRow kCounts[] = {
    {0, "SYSTEM", 208, 124, 84, 0},
    {1, "SETUP", 32, 16, 16, 0},
    {2, "PATCH", 854, 411, 443, 316},
    {3, "TONE", 107, 107, 0, 16},
    {4, "PIANO", 30, 30, 0, 11},
    {5, "MELODY", 28, 28, 0, 5},
    {6, "DRUM", 55, 55, 0, 35},
    {7, "LMPIANO", 34, 34, 0, 11},
    {8, "LMMELODY", 33, 33, 0, 10},
    {9, "LAYERTONE", 69, 69, 0, 45},
    {10, "VERSATILE", 33, 33, 0, 12},
    {11, "DRAWBAR", 12, 12, 0, 1},
    {12, "SPLIT", 49, 49, 0, 22},
    {13, "INST", 31, 31, 0, 11},
    {14, "WAVEPARAM", 21, 21, 0, 16},
    {15, "WAVEDATA", 2, 2, 0, 0},
    {16, "DSP", 5, 5, 0, 0},
    {17, "KEYSCANNER", 28, 28, 0, 12},
    {18, "SCALETUNE", 2, 2, 0, 0},
    {19, "STRETCHTUNE", 1, 1, 0, 1},
    {20, "EXTTBL", 1, 1, 0, 1},
    {21, "TABLE", 1, 1, 0, 0},
    {22, "TONESTRETCHTUNE", 1, 1, 0, 0},
    {33, "SMF", 3, 3, 0, 0},
    {34, "ARPEGGIODIR", 3, 3, 0, 0},
    {35, "PHRASEDIR", 3, 3, 0, 0},
    {36, "SONGDIR", 3, 3, 0, 0},
    {40, "LCDCONTROLLER", 2, 2, 0, 0},
    {42, "SPEC", 82, 77, 5, 0},
    {48, "RESONATOR", 21, 21, 0, 14},
    {49, "ARTICULATIONLFO", 6, 6, 0, 0},
    {50, "TONESETTING", 14, 14, 0, 0},
    {64, "DEVELOPMENT", 2, 2, 0, 0},
};

// Only categories that have assigned records with blocks get a row. The counts in one row add up
// to the category's assigned total: TONE has 12 + 4 + 91 = 107. Where no assigned record lacks
// blocks, as in EXTTBL, the "none" part is left out.
struct ShapeRow {
  const char *category;
  const char *shapes; // "(4) 129, (2, 6) 39; none 95"
};

// Block shapes of the assigned records and how many records have each.
const ShapeRow kShapes[] = {
    {"PATCH", "(4) 129, (2, 6) 39, (2) 37, (128) 27, (48) 26, (4, 7) 12, (4, 2) 9, (6, 2) 9, (2, 2) 9, (128, 16) 6, (4, 3) 4, (2, 6, 7) 4, (2, 6, 4) 2, (128, 3) 2, (4, 200) 1; none 95"},
    {"TONE", "(7) 12, (3) 4; none 91"},
    {"PIANO", "(2) 7, (2, 128, 4) 4; none 19"},
    {"MELODY", "(8) 5; none 23"},
    {"DRUM", "(128) 27, (128, 16) 6, (128, 3) 2; none 20"},
    {"LMPIANO", "(2, 128, 8) 6, (2) 5; none 23"},
    {"LMMELODY", "(8, 4) 8, (8) 2; none 23"},
    {"LAYERTONE", "(6) 39, (6, 7) 4, (6, 4) 2; none 24"},
    {"VERSATILE", "(24) 12; none 21"},
    {"DRAWBAR", "(9) 1; none 11"},
    {"SPLIT", "(16) 11, (4, 7) 6, (4) 3, (3) 2; none 27"},
    {"INST", "(1, 7) 6, (1) 3, (3) 2; none 20"},
    {"WAVEPARAM", "(2) 10, (4) 6; none 5"},
    {"KEYSCANNER", "(4) 10, (8) 2; none 16"},
    {"STRETCHTUNE", "(2, 4) 1"},
    {"EXTTBL", "(256) 1"},
    {"RESONATOR", "(88) 10, (4) 4; none 7"},
};

// Read during dynamic initialisation of this program, before main(): the
// tables must already hold their values then.
const quint16 kCountSeenBeforeMain = PsGetParameterAttrib(PS::SYSTEM, 0).count;

// Turns the block counts into a QVector, which can be ordered as a map key, compared by QCOMPARE
// and extended with a further level.
QVector<quint16> shapeOf(const PsParameterAttrib &a) { return a.blockCounts.toVector(); }

// Walks the ids of each row in kCounts and keeps those with a non-zero bitWidth. The result is in
// category order, then id order, and depends on kCounts listing every category that the totals in
// relations() cover.
std::vector<std::pair<PS::Category, int>> allAssigned() {
  std::vector<std::pair<PS::Category, int>> ids;
  for (const CountRow &r : kCounts)
    for (int id = 0; id < r.records; ++id)
      if (PsGetParameterAttrib(r.code, id).bitWidth != 0)
        ids.emplace_back(r.code, id);
  return ids;
}

} // namespace

// QTest can carry a record in a data column only if its type is known to the meta-type system;
// samples_data() needs this.
Q_DECLARE_METATYPE(PsParameterAttrib)

class TestPsAttrib : public QObject {
  Q_OBJECT

private slots:
  void tablesReadyBeforeMain();
  void counts_data();
  void counts();
  void blockShapes_data();
  void blockShapes();
  void relations();
  void samples_data();
  void samples();
  void patchCopiesToneLayerToneAndDrum();
  void outOfRange_data();
  void outOfRange();
  void bit2byteLength_data();
  void bit2byteLength();
};

// The first SYSTEM record has a count of 8. A table filled by a dynamic initialiser in another
// source file could still read as zero here, because the order of such initialisers across files
// is not fixed.
void TestPsAttrib::tablesReadyBeforeMain() { QCOMPARE(int(kCountSeenBeforeMain), 8); }

// Passes the index rather than the row itself, so CountRow needs no meta-type, and names each case
// after its category.
void TestPsAttrib::counts_data() {
  QTest::addColumn<int>("row");
  for (int i = 0; i < int(std::size(kCounts)); ++i)
    QTest::newRow(kCounts[i].name) << i;
}

// Recounts one category from its records. The attribute count is checked first through both
// interfaces, since the loop below indexes the raw table up to that number.
void TestPsAttrib::counts() {
  QFETCH(int, row);
  const CountRow &r = kCounts[row];
  QCOMPARE(PsParameterAttribCount(r.code), r.records);
  QCOMPARE(PS::categoryInfo(r.code).attributeCount, r.records);
  int assigned = 0, placeholders = 0, withBlocks = 0;
  for (int id = 0; id < r.records; ++id) {
    const PsParameterAttrib &a = PsGetParameterAttrib(r.code, id);
    // Compares addresses, not values: the lookup must return the element of the category's own
    // table, so a lookup that handed out an equal copy would fail.
    QCOMPARE(&a, &PS::categoryInfo(r.code).attributes[id]);
    if (a.bitWidth == 0) {
      // A record without a width must equal the placeholder in full, so a half-filled entry with a
      // forgotten bitWidth is caught here.
      QCOMPARE(a, PsPlaceholderParameterAttrib);
      ++placeholders;
    } else {
      ++assigned;
      if (!a.blockCounts.isEmpty())
        ++withBlocks;
    }
  }
  QCOMPARE(assigned, r.assigned);
  QCOMPARE(placeholders, r.placeholders);
  QCOMPARE(withBlocks, r.withBlocks);
  // The id list holds assigned ids only. SYSTEM, for example, has 208 records but 124 listed ids,
  // so the size of the list must not be used as an upper bound for ids.
  QCOMPARE(PS::parameterIdList(r.code).size(), r.assigned);
}

void TestPsAttrib::blockShapes_data() {
  QTest::addColumn<int>("row");
  for (int i = 0; i < int(std::size(kShapes)); ++i)
    QTest::newRow(kShapes[i].category) << i;
}

// Builds two maps from shape to number of records, one parsed from the row's text and one counted
// from the table, and compares them whole. A shape missing on either side fails just as a wrong
// number does.
void TestPsAttrib::blockShapes() {
  QFETCH(int, row);
  const ShapeRow &r = kShapes[row];
  const PS::Category c = PS::categoryFromName(QString::fromLatin1(r.category));
  std::map<QVector<quint16>, int> expected;
  // Captures the levels inside the parentheses and the number after them: "(2, 6) 39" gives "2, 6"
  // and "39", stored as {2, 6} -> 39. The split below relies on a comma followed by one blank.
  const QRegularExpression shapeRe(QStringLiteral("\\(([\\d, ]+)\\) (\\d+)"));
  auto it = shapeRe.globalMatch(QString::fromLatin1(r.shapes));
  while (it.hasNext()) {
    const auto m = it.next();
    QVector<quint16> shape;
    for (const QString &n : m.captured(1).split(QStringLiteral(", ")))
      shape << quint16(n.toUInt());
    expected[shape] = m.captured(2).toInt();
  }
  // The "none" part has no parentheses, so the pattern above skips it. It is stored under the
  // empty shape, the key that a record without blocks gets in the count below. Without a match no
  // key is added, since an entry of zero would make the maps differ.
  const auto none = QRegularExpression(QStringLiteral("none (\\d+)")).match(QString::fromLatin1(r.shapes));
  if (none.hasMatch())
    expected[QVector<quint16>()] = none.captured(1).toInt();

  std::map<QVector<quint16>, int> actual;
  for (int id = 0; id < PsParameterAttribCount(c); ++id) {
    const PsParameterAttrib &a = PsGetParameterAttrib(c, id);
    if (a.bitWidth != 0)
      ++actual[shapeOf(a)];
  }
  QCOMPARE(actual, expected);
}

// Checks rules that hold for each assigned record and then totals over all of them. The first
// broken rule ends the test and reports the parameter's name; the totals catch changes that still
// obey the rules.
void TestPsAttrib::relations() {
  const auto ids = allAssigned();
  // The sum of the assigned column in kCounts, so it has to change together with any row there.
  QCOMPARE(int(ids.size()), 1228);
  std::map<int, int> widths;
  int minimumAboveZero = 0, fullRange = 0, belowRange = 0, centred = 0, centredOnHalf = 0,
      centredOnDefault = 0, singleElement = 0;
  QStringList aboveRange;
  for (const auto &[c, id] : ids) {
    const PsParameterAttrib &a = PsGetParameterAttrib(c, id);
    const QString where = PS::parameterName(c, id);
    // Keeps the default inside the range, ends included. SYSTEM_MODEL_NAME, for instance, has 0 <=
    // 32 <= 127.
    QVERIFY2(a.minimum <= a.defaultValue && a.defaultValue <= a.maximum, qPrintable(where));
    QVERIFY2(a.bitWidth >= 1 && a.bitWidth <= 32, qPrintable(where));
    // The upper end is reached by LCDCONTROLLER_DMX_SCREEN with its 384 elements.
    QVERIFY2(a.count >= 1 && a.count <= 384, qPrintable(where));
    QVERIFY2(a.blockCounts.size() <= 3, qPrintable(where));
    for (quint16 level : a.blockCounts)
      QVERIFY2(level >= 1 && level <= 256, qPrintable(where));
    ++widths[a.bitWidth];
    if (a.minimum > 0)
      ++minimumAboveZero;
    // The largest value that fits the width: 7 bits give 127. The shift is done in 64 bits because
    // a width of 32 would be undefined for a 32-bit operand.
    const quint64 full = (quint64(1) << a.bitWidth) - 1;
    if (a.maximum == full)
      ++fullRange;
    else if (a.maximum < full)
      ++belowRange;
    else
      aboveRange << where;
    // A center of zero means that the parameter has none, so it is left out of the three centre
    // totals.
    if (a.center != 0) {
      ++centred;
      QVERIFY2(a.minimum <= a.center && a.center <= a.maximum, qPrintable(where));
      // Half of the width's range: 10 bits give 512, the center of PATCH_MASTER_FINE_TUNE.
      // PATCH_BRILLIANCE is an exception, with 8 bits but a center of 12. The subtraction cannot
      // go below zero because the width was checked above.
      if (a.center == (quint32(1) << (a.bitWidth - 1)))
        ++centredOnHalf;
      // Center and default are separate values: LAYERTONE_LAYERTONE_OSC_PITCH_KEY_FOLLOW is
      // centred on 128 but defaults to 192.
      if (a.center == a.defaultValue)
        ++centredOnDefault;
    }
    if (a.count == 1)
      ++singleElement;
  }
  QCOMPARE(widths.size(), size_t(17));
  QCOMPARE(widths[7], 522);
  QCOMPARE(widths[8], 177);
  QCOMPARE(minimumAboveZero, 23);
  // The three range groups cover every assigned record once: 1059 full, 164 below and the 5 names
  // listed next make 1228.
  QCOMPARE(fullRange, 1059);
  QCOMPARE(belowRange, 164);
  // The names were gathered in category order, which puts SYSTEM before INST; sorting brings them
  // into the order of the expected list.
  aboveRange.sort();
  // These maxima do not fit their width: SYSTEM_UIM_MODE has 7 bits, so at most 127, but a maximum
  // of 255. Code that derives one value from the other would be wrong for them.
  QCOMPARE(aboveRange, (QStringList{"INST_KFF_ENV_STEP_RATE_GAIN_RATE", "SPLIT_KFF_ENV_STEP_RATE_GAIN_RATE",
                                    "SYSTEM_MAX_PS_NUMBER", "SYSTEM_UIM_MODE",
                                    "SYSTEM_UIM_SELECTED_MODE_STATE"}));
  QCOMPARE(centred, 246);
  QCOMPARE(centredOnHalf, 234);
  QCOMPARE(centredOnDefault, 209);
  QCOMPARE(singleElement, 1177);
}

// The braces give count, bitWidth, minimum, maximum, defaultValue, center and block counts, in
// that order. Case names are "category/id", so PATCH_ETC_TEMPO appears as "2/282".
void TestPsAttrib::samples_data() {
  QTest::addColumn<int>("category");
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("name");
  QTest::addColumn<PsParameterAttrib>("record");
  auto row = [](int c, int id, const char *name, PsParameterAttrib rec) {
    QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(c).arg(id)))
        << c << id << QString::fromLatin1(name) << rec;
  };
  const PsParameterAttrib placeholder = PsPlaceholderParameterAttrib;
  // Rows checked one by one against the attribute lists.
  row(PS::SYSTEM, 0, "SYSTEM_MODEL_NAME", {8, 7, 0, 127, 32, 0, {}});
  // Placeholder ids have an empty parameter name as well as the placeholder record.
  row(PS::SYSTEM, 8, "", placeholder);
  row(PS::SYSTEM, 17, "SYSTEM_KEYBOARD_EVENT_KEYNUM", {1, 7, 0, 127, 0, 0, {}});
  row(PS::SYSTEM, 52, "SYSTEM_KEYSCAN_TOUCH_STORE", {1, 1, 0, 0, 0, 0, {}});
  row(PS::SYSTEM, 58, "SYSTEM_DSP_PARAM_ADRS", {1, 9, 0, 255, 0, 0, {}});
  row(PS::SYSTEM, 136, "SYSTEM_PITCH_BENDER", {1, 14, 0, 16383, 8192, 0, {}});
  row(PS::SYSTEM, 163, "SYSTEM_ML_MAX_SIZE", {1, 32, 0, 4294967295u, 196608, 0, {}});
  row(PS::SYSTEM, 177, "SYSTEM_CURRENT_PS_NAME", {16, 8, 0, 127, 32, 0, {}});
  row(PS::SYSTEM, 182, "SYSTEM_MAX_PS_NUMBER", {1, 14, 0, 65535, 0, 0, {}});
  row(PS::SYSTEM, 195, "SYSTEM_UIM_MODE", {1, 7, 0, 255, 0, 0, {}});
  row(PS::SYSTEM, 197, "SYSTEM_UIM_SELECTED_MODE_STATE", {1, 7, 0, 255, 0, 0, {}});
  row(PS::SYSTEM, 203, "SYSTEM_UIM_TONE_EDIT_FLAG", {4, 7, 0, 1, 0, 0, {}});
  row(PS::SYSTEM, 206, "SYSTEM_EDITOR_COMMAND", {1, 7, 0, 127, 0, 0, {}});
  row(PS::SYSTEM, 207, "SYSTEM_EDITOR_DATA", {10, 32, 0, 4294967295u, 0, 0, {}});
  row(PS::SETUP, 15, "", placeholder);
  row(PS::PATCH, 0, "PATCH_MASTER_FINE_TUNE", {1, 10, 0, 1023, 512, 512, {}});
  row(PS::PATCH, 1, "PATCH_MASTER_FINE_TUNE8", {1, 10, 0, 1023, 512, 512, {}});
  row(PS::PATCH, 11, "PATCH_COMP_POSITION", {1, 1, 0, 1, 1, 0, {}});
  row(PS::PATCH, 12, "", placeholder);
  row(PS::PATCH, 80, "PATCH_SYS_CHO_TYPE", {1, 7, 0, 24, 2, 0, {}});
  row(PS::PATCH, 134, "PATCH_BRILLIANCE", {1, 8, 0, 24, 12, 12, {}});
  row(PS::PATCH, 228, "PATCH_PART_TONE_NUM", {1, 14, 0, 16383, 0, 0, {48}});
  row(PS::PATCH, 233, "PATCH_PART_RESONANCE_RETURN_LEVEL", {1, 7, 0, 127, 64, 0, {48}});
  row(PS::PATCH, 282, "PATCH_ETC_TEMPO", {1, 8, 20, 255, 120, 0, {}});
  row(PS::PATCH, 283, "PATCH_ETC_PHRASE_SEQ_NUMBER", {1, 32, 0, 999, 0, 0, {}});
  row(PS::PATCH, 599, "", placeholder);
  row(PS::PATCH, 606, "PATCH_ETC_MIDI_INCH", {1, 7, 0, 16, 1, 1, {48}});
  // PATCH id 623 is where the copy of the TONE records starts, hence the block level of 4.
  row(PS::PATCH, 623, "PATCH_TONE_NAME", {16, 7, 0, 127, 32, 0, {4}});
  row(PS::TONE, 1, "TONE_TONE_KEYON_TIMBRE_TYPE", {1, 4, 0, 15, 0, 0, {}});
  row(PS::TONE, 2, "TONE_TONE_KEYON_TIMBRE_NUM", {1, 14, 0, 16383, 0, 0, {}});
  row(PS::TONE, 39, "TONE_TONE_OCT_SHIFT", {1, 3, 2, 6, 4, 4, {}});
  row(PS::TONE, 94, "TONE_TONE_ADDITIONAL_PORTAMENTO_MODE", {1, 2, 0, 2, 0, 0, {}});
  row(PS::TONE, 98, "TONE_TONE_ADDITIONAL_KEY_OCT_SHIFT", {1, 4, 2, 6, 4, 4, {}});
  row(PS::PIANO, 9, "PIANO_PIANO_LAYER_KEY_SPLITS_PIANO_SPLITS_NUMBER", {1, 14, 0, 16383, 0, 0, {2, 128, 4}});
  row(PS::MELODY, 4, "MELODY_MELODY_SPLITS_NUMBER", {1, 14, 0, 16383, 0, 0, {8}});
  row(PS::DRUM, 16, "DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL", {1, 8, 0, 255, 128, 128, {128, 3}});
  row(PS::DRUM, 29, "DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER", {1, 14, 0, 16383, 0, 0, {128, 16}});
  row(PS::LMPIANO, 11, "LMPIANO_PIANO_CHANNEL_KEY_SPLITS_PIANO_SPLITS_NUMBER", {1, 14, 0, 16383, 0, 0, {2, 128, 8}});
  row(PS::LMMELODY, 4, "LMMELODY_MELODY_SPLITS_VELO_SPLITS_NUMBER", {1, 14, 0, 16383, 0, 0, {8, 4}});
  row(PS::LAYERTONE, 1, "LAYERTONE_LAYERTONE_OSC_SPLIT_NUMBER", {1, 16, 0, 65535, 0, 0, {6}});
  row(PS::LAYERTONE, 17, "LAYERTONE_LAYERTONE_OSC_PITCH_OCTAVE_SHIFT", {1, 3, 2, 6, 4, 4, {6}});
  row(PS::LAYERTONE, 18, "LAYERTONE_LAYERTONE_OSC_PITCH_KEY_FOLLOW", {1, 8, 0, 255, 192, 128, {6}});
  row(PS::LAYERTONE, 20, "LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL", {1, 15, 0, 511, 256, 256, {6, 4}});
  row(PS::LAYERTONE, 44, "LAYERTONE_LAYERTONE_OSC_ADDITIONAL_AMP_ENV_DECAY_TIME_KEY_FOLLOW", {1, 7, 0, 127, 64, 64, {6}});
  row(PS::VERSATILE, 2, "VERSATILE_VERSATILE_SPLITS_NUMBER", {1, 14, 0, 16383, 0, 0, {24}});
  row(PS::DRAWBAR, 0, "DRAWBAR_BAR_POSITION", {1, 4, 0, 8, 0, 0, {9}});
  row(PS::DRAWBAR, 2, "DRAWBAR_PERCUSSION_DECAY_TIME", {1, 7, 0, 127, 0, 0, {}});
  row(PS::DRAWBAR, 7, "DRAWBAR_RUNNING_NOISE_LEVEL", {1, 4, 0, 15, 7, 0, {}});
  row(PS::DRAWBAR, 11, "DRAWBAR_ADDITIONAL_PERCUSSION_MODE", {1, 2, 0, 1, 0, 0, {}});
  row(PS::SPLIT, 31, "SPLIT_WAVE_SPLITS_WAVE_NUMBER", {1, 14, 0, 16383, 0, 0, {16}});
  row(PS::SPLIT, 43, "SPLIT_KFF_ENV_STEP_RATE_GAIN_LEVEL", {1, 14, 0, 12287, 8192, 0, {4, 7}});
  row(PS::SPLIT, 44, "SPLIT_KFF_ENV_STEP_RATE_GAIN_RATE", {1, 10, 0, 16383, 0, 0, {4, 7}});
  row(PS::SPLIT, 46, "SPLIT_TVF_ENV_STEP_RATE_LEVEL_RATE", {1, 10, 0, 1023, 512, 0, {4, 7}});
  row(PS::INST, 1, "INST_WAVE_NUMBER", {1, 14, 0, 16383, 0, 0, {}});
  row(PS::INST, 26, "INST_KFF_ENV_STEP_RATE_GAIN_RATE", {1, 10, 0, 16383, 0, 0, {1, 7}});
  row(PS::INST, 30, "INST_TVA_ENV_STEP_RATE_LEVEL_RATE", {1, 10, 0, 1023, 512, 0, {1, 7}});
  row(PS::WAVEPARAM, 0, "WAVEPARAM_SAMPLING_RATE", {1, 16, 0, 65535, 46875, 0, {}});
  row(PS::WAVEDATA, 1, "WAVEDATA_INFO_SIZE", {1, 32, 0, 16777215, 0, 0, {}});
  row(PS::DSP, 1, "DSP_DSP_NAME", {16, 7, 0, 127, 32, 0, {}});
  row(PS::DSP, 3, "DSP_DSP_PARAMETER7", {32, 7, 0, 127, 64, 0, {}});
  row(PS::DSP, 4, "DSP_DSP_PARAMETER16", {16, 32, 0, 4294967295u, 0, 0, {}});
  row(PS::SPEC, 1, "SPEC_PATCH_FILTER", {1, 16, 0, 65535, 32, 0, {}});
  row(PS::SPEC, 53, "SPEC_BASIC_CH", {1, 7, 0, 15, 0, 0, {}});
  row(PS::SPEC, 59, "", placeholder);
  row(PS::SPEC, 72, "SPEC_ADDITIONAL_MIDI_RX_FLAG", {1, 8, 0, 255, 0, 0, {}});
  row(PS::STRETCHTUNE, 0, "STRETCHTUNE_LAYER_SPLIT_KEYTUNE", {88, 16, 0, 1023, 512, 0, {2, 4}});
  row(PS::EXTTBL, 0, "EXTTBL_DATA_VALUE", {1, 16, 0, 65535, 0, 0, {256}});
  row(PS::TABLE, 0, "TABLE_DAMPER", {128, 8, 0, 255, 0, 0, {}});
  row(PS::TONESTRETCHTUNE, 0, "TONESTRETCHTUNE_KEYTUNE", {88, 16, 0, 1023, 512, 0, {}});
  row(PS::SMF, 0, "SMF_NAME", {12, 7, 32, 127, 32, 0, {}});
  row(PS::SONGDIR, 2, "SONGDIR_SIZE", {1, 32, 0, 16777215, 0, 0, {}});
  row(PS::LCDCONTROLLER, 0, "LCDCONTROLLER_DMX_SCREEN", {384, 8, 0, 255, 0, 0, {}});
  row(PS::DEVELOPMENT, 0, "DEVELOPMENT_DATA", {10, 32, 0, 4294967295u, 0, 0, {}});
}

// Compares field by field, so a failure points at the field that differs rather than at the record
// as a whole.
void TestPsAttrib::samples() {
  QFETCH(int, category);
  QFETCH(int, id);
  QFETCH(QString, name);
  QFETCH(PsParameterAttrib, record);
  QCOMPARE(PS::parameterName(category, id), name);
  const PsParameterAttrib &a = PsGetParameterAttrib(category, id);
  QCOMPARE(a.count, record.count);
  QCOMPARE(a.bitWidth, record.bitWidth);
  QCOMPARE(a.minimum, record.minimum);
  QCOMPARE(a.maximum, record.maximum);
  QCOMPARE(a.defaultValue, record.defaultValue);
  QCOMPARE(a.center, record.center);
  QCOMPARE(shapeOf(a), shapeOf(record));
}

// PATCH repeats three categories at the end of its table. All value fields must match; only the
// block counts may differ, by one extra outer level in front. TONE {7} becomes {4, 7} and
// LAYERTONE {6, 4} becomes {2, 6, 4}, while DRUM {128, 3} stays as it is.
void TestPsAttrib::patchCopiesToneLayerToneAndDrum() {
  struct Copy {
    PS::Category source;
    int base;
    int count;
    int outerLevel; // 0: blocks copied unchanged
  };
  // The ranges follow each other without a gap and end with the table: 623 + 107 = 730, 730 + 69 =
  // 799, 799 + 55 = 854. Adding a record to one source category shifts the bases after it.
  for (const Copy &c : {Copy{PS::TONE, 623, 107, 4}, Copy{PS::LAYERTONE, 730, 69, 2},
                        Copy{PS::DRUM, 799, 55, 0}}) {
    for (int i = 0; i < c.count; ++i) {
      const PsParameterAttrib &s = PsGetParameterAttrib(c.source, i);
      const PsParameterAttrib &p = PsGetParameterAttrib(PS::PATCH, c.base + i);
      QCOMPARE(p.count, s.count);
      QCOMPARE(p.bitWidth, s.bitWidth);
      QCOMPARE(p.minimum, s.minimum);
      QCOMPARE(p.maximum, s.maximum);
      QCOMPARE(p.defaultValue, s.defaultValue);
      QCOMPARE(p.center, s.center);
      QVector<quint16> expected = shapeOf(s);
      if (c.outerLevel)
        expected.prepend(quint16(c.outerLevel));
      QCOMPARE(shapeOf(p), expected);
    }
  }
}

// Tries the first id past the end and -1 for each category, then extreme ids and codes that name
// no category.
void TestPsAttrib::outOfRange_data() {
  QTest::addColumn<int>("category");
  // Sixty-four bits wide so that 0xFFFFFFFF stays 4294967295 in the column instead of turning into
  // -1, which is a separate case.
  QTest::addColumn<qint64>("id");
  for (const CountRow &r : kCounts) {
    QTest::newRow(qPrintable(QStringLiteral("%1 N").arg(QLatin1String(r.name)))) << r.code << qint64(r.records);
    QTest::newRow(qPrintable(QStringLiteral("%1 -1").arg(QLatin1String(r.name)))) << r.code << qint64(-1);
  }
  QTest::newRow("SYSTEM 16383") << int(PS::SYSTEM) << qint64(16383);
  QTest::newRow("PATCH 854") << int(PS::PATCH) << qint64(854);
  QTest::newRow("TONE 0xFFFFFFFF") << int(PS::TONE) << qint64(0xFFFFFFFFu);
  QTest::newRow("TONE INT_MIN") << int(PS::TONE) << qint64(INT_MIN);
  for (int code : {23, 41, 65, -1, 1000, INT_MIN})
    QTest::newRow(qPrintable(QStringLiteral("code %1").arg(code))) << code << qint64(0);
}

void TestPsAttrib::outOfRange() {
  QFETCH(int, category);
  QFETCH(qint64, id);
  const PsParameterAttrib &a = PsGetParameterAttrib(category, id);
  // The address must match too: all failed lookups share one record. Callers can rely on a valid
  // reference and need no null check.
  QCOMPARE(&a, &PsEmptyParameterAttrib());
  QCOMPARE(a.count, quint16(0));
  QCOMPARE(a.bitWidth, quint16(0));
  QCOMPARE(a.minimum, 0u);
  QCOMPARE(a.maximum, 0u);
  QCOMPARE(a.defaultValue, 0u);
  QCOMPARE(a.center, 0u);
  QVERIFY(a.blockCounts.isEmpty());
  // Zero width leads to zero bytes, so a size worked out from the empty record is zero as well.
  QCOMPARE(kiv::lorb::sysex::bit2byteLength(quint8(a.bitWidth)), 0);
}

void TestPsAttrib::bit2byteLength_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("bytes");
  // Each byte carries seven bits and the result is rounded up: 14 bits need 2 bytes, 15 need 3,
  // and 255 need 37. The last case, 256, becomes 0 in the cast to quint8 and so gives 0 bytes.
  const int cases[][2] = {{0, 0}, {1, 1}, {7, 1}, {8, 2}, {14, 2}, {15, 3}, {16, 3},
                          {21, 3}, {24, 4}, {28, 4}, {32, 5}, {255, 37}, {256, 0}};
  for (const auto &c : cases)
    QTest::newRow(qPrintable(QString::number(c[0]))) << c[0] << c[1];
}

void TestPsAttrib::bit2byteLength() {
  QFETCH(int, width);
  QFETCH(int, bytes);
  QCOMPARE(kiv::lorb::sysex::bit2byteLength(quint8(width)), bytes);
}

static_assert(kiv::lorb::sysex::bit2byteLength(32) == 5, "usable at compile time");

VQ_TEST_MAIN_CORE(TestPsAttrib)
#include "tst_psattrib.moc"

// Bit-placement tables and the structure-size list: the compiled-in
// resources, their format and the layout rules every table keeps.

#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <algorithm>

#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/ps/psnames.h"
#include "tests/support/testmain.h"

using namespace kiv::lorb::sysex;
using PS::Category;

namespace {

// One parsed row. "1:5:3|PATCH_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL|0,36480,36495" gives
// blocks {1, 5, 3}, index 0, firstBit 36480 and lastBit 36495. Both bit numbers belong to the
// field, so its width is lastBit - firstBit + 1, here 16.
struct PlacementLine {
  QString key;       // blocks|name|index
  QString blocksText;
  QVector<int> blocks;
  QString name;
  int index = 0;
  int firstBit = 0;
  int lastBit = 0;
};

// A parsed file. A file that cannot be opened leaves `error` empty, so a test has to look at
// `opened` as well before it trusts an empty `error`.
struct Table {
  bool opened = false;
  QString error;  // first format fault, empty when the file is well formed
  QVector<PlacementLine> lines;
};

// Reads a resource strictly: every line ends with a line feed, no carriage
// return, no empty line.  Format faults are reported in `error`.
QByteArray readResource(const QString &path, bool *opened) {
  vqInitSchemaResources();
  QFile f(path);
  *opened = f.open(QIODevice::ReadOnly);
  // An empty result can mean an empty resource or a failed open; only `*opened` tells the two
  // apart.
  return *opened ? f.readAll() : QByteArray();
}

// Splits the file into rows and turns each row that matches the pattern into a PlacementLine.
// Parsing goes on after a fault, so `lines` may be shorter than the file; summary() and
// layoutRules() therefore check `error` before they judge the lines.
Table parseTable(const QString &path) {
  // Group 1 is the block path of one to three numbers, or empty for a name without blocks; group 2
  // is the name, groups 3 to 5 are index, first bit and last bit. The pattern is anchored at both
  // ends and allows no sign or space, so stray characters make a row malformed.
  static const QRegularExpression lineRe(QStringLiteral(
      "^((?:\\d+(?::\\d+){0,2})?)\\|([A-Z][A-Z0-9_]*)\\|(\\d+),(\\d+),(\\d+)$"));
  Table t;
  const QByteArray data = readResource(path, &t.opened);
  if (!t.opened)
    return t;
  if (data.isEmpty() || !data.endsWith('\n'))
    t.error = QStringLiteral("file does not end with a line feed");
  if (data.contains('\r'))
    t.error = QStringLiteral("carriage return in file");
  // Splitting "a\nb\n" gives "a", "b" and an empty piece, which removeLast() drops. Without that
  // the empty piece would be reported as a malformed row.
  QList<QByteArray> rows = data.split('\n');
  rows.removeLast();  // after the final line feed
  for (int n = 0; n < rows.size(); ++n) {
    const QString row = QString::fromLatin1(rows.at(n));
    const QRegularExpressionMatch m = lineRe.match(row);
    if (!m.hasMatch()) {
      // Only the first malformed row is reported, and a fault of the line ends found above is not
      // overwritten. Row numbers in the message count from 1.
      if (t.error.isEmpty())
        t.error = QStringLiteral("line %1 malformed: \"%2\"").arg(n + 1).arg(row);
      continue;
    }
    PlacementLine l;
    l.blocksText = m.captured(1);
    l.name = m.captured(2);
    l.index = m.captured(3).toInt();
    l.firstBit = m.captured(4).toInt();
    l.lastBit = m.captured(5).toInt();
    // The text before the first comma: "0:1|NAME|0,48,63" gives the key "0:1|NAME|0". The key thus
    // identifies one item of one block, whatever its bits are.
    l.key = row.section(QLatin1Char(','), 0, 0);
    // Splitting an empty string yields one empty piece, which toInt() would turn into block 0. The
    // check keeps `blocks` empty for a name without block levels.
    if (!l.blocksText.isEmpty())
      for (const QString &b : l.blocksText.split(QLatin1Char(':')))
        l.blocks.append(b.toInt());
    t.lines.append(l);
  }
  return t;
}

// Tables are parsed once per run; DRUM alone has 16532 lines.
const Table &placementTable(Category category) {
  // The returned reference points into this hash, and adding another category may move its
  // entries, so finish with one table before asking for the next. A table that failed to open is
  // cached too and is not tried again.
  static QHash<Category, Table> cache;
  auto it = cache.find(category);
  if (it == cache.end())
    it = cache.insert(category, parseTable(PS::bitPlacementResource(category)));
  return *it;
}

// Image sizes from ":/AllPsStructSizes.txt", read as its readers do: stop at
// the first empty line, line n gives code n.
QVector<int> readStructSizes(QString *error = nullptr) {
  // `error` may be null when a caller wants only the numbers. If the resource cannot be opened,
  // the data is empty, the first piece of the split is empty too, and the result is an empty list.
  bool opened = false;
  const QByteArray data = readResource(PS::structSizeResource(), &opened);
  QVector<int> sizes;
  if (error) {
    if (!opened)
      *error = QStringLiteral("cannot open");
    else if (!data.endsWith('\n') || data.contains('\r'))
      *error = QStringLiteral("lines not ended by a single line feed");
  }
  // The piece behind the final line feed is empty and ends the loop, so the length of the result
  // is the number of rows before the first empty one.
  for (const QByteArray &row : data.split('\n')) {
    if (row.isEmpty())
      break;
    bool ok = false;
    // A row that is no number still adds an entry, 0, so the rows after it keep their codes.
    sizes.append(row.toInt(&ok));
    if (!ok && error)
      *error = QStringLiteral("not a number: ") + QString::fromLatin1(row);
  }
  return sizes;
}

// The twelve categories that have a table.
const QVector<Category> &placedCategories() {
  // The order here is the order of the data rows in the tests.
  // resourceExistsExactlyForPlacedCategories() compares this list with the files that exist, so a
  // new table must be entered here too.
  static const QVector<Category> c{PS::PATCH, PS::TONE, PS::MELODY, PS::DRUM,
                                   PS::LAYERTONE, PS::DRAWBAR, PS::SPLIT, PS::INST,
                                   PS::WAVEPARAM, PS::WAVEDATA, PS::DSP, PS::SPEC};
  return c;
}

// One data row per placed category, named after it; used by layoutRules() and
// agreesWithAttributes().
void addPlacedRows() {
  QTest::addColumn<Category>("category");
  for (Category c : placedCategories())
    QTest::newRow(qPrintable(PS::categoryName(c))) << c;
}

// Rebuilds the row as it stands in the file, key first and then the two bit numbers.
// tellingLines() compares this text with its expected rows, so the format must stay that of the
// file.
QString describe(const PlacementLine &l) {
  return QStringLiteral("%1,%2,%3").arg(l.key).arg(l.firstBit).arg(l.lastBit);
}

}  // namespace

// QtTest runs the private slots in the order of declaration and calls a slot once for each row its
// _data partner adds. The object holds no state: tables come from placementTable(), which parses
// them on first use, so a slot can also be run alone. A failing QCOMPARE or QVERIFY returns from
// the slot, which is why guards on size and emptiness stand before the lines that index.
class TestBitPlacement : public QObject {
  Q_OBJECT

 private slots:
  void resourcePath_data();
  void resourcePath();
  void resourceExistsExactlyForPlacedCategories();

  void summary_data();
  void summary();

  void layoutRules_data();
  void layoutRules();

  void lineOrder_data();
  void lineOrder();

  void tellingLines_data();
  void tellingLines();
  void namesWithoutIdArePlaced_data();
  void namesWithoutIdArePlaced();
  void fieldPositionsInBytes();

  void drawbarLayout();

  void structSizeList();
  void structSizes_data();
  void structSizes();

  void agreesWithAttributes_data();
  void agreesWithAttributes();
};

// ---------------------------------------------------------------- paths

void TestBitPlacement::resourcePath_data() {
  QTest::addColumn<Category>("category");
  QTest::addColumn<QString>("path");
  QTest::newRow("TONE") << PS::TONE << ":/bitplace/tone.csv";
  QTest::newRow("PATCH") << PS::PATCH << ":/bitplace/patch.csv";
  // A path is expected for a category even if it has no table: SYSTEM, TONESTRETCHTUNE and others
  // here are not among the placed categories.
  QTest::newRow("SYSTEM") << PS::SYSTEM << ":/bitplace/system.csv";
  QTest::newRow("TONESTRETCHTUNE") << PS::TONESTRETCHTUNE << ":/bitplace/tonestretchtune.csv";
  QTest::newRow("ARTICULATIONLFO") << PS::ARTICULATIONLFO << ":/bitplace/articulationlfo.csv";
  QTest::newRow("LMPIANO") << PS::LMPIANO << ":/bitplace/lmpiano.csv";
  QTest::newRow("SPEC") << PS::SPEC << ":/bitplace/spec.csv";
  QTest::newRow("DEVELOPMENT") << PS::DEVELOPMENT << ":/bitplace/development.csv";
  // Codes that are no category, in the gaps, past the end and below zero, must give an empty path.
  QTest::newRow("code 23") << Category(23) << QString();
  QTest::newRow("code 41") << Category(41) << QString();
  QTest::newRow("code 65") << Category(65) << QString();
  QTest::newRow("code 100") << Category(100) << QString();
  QTest::newRow("code -1") << Category(-1) << QString();
}

void TestBitPlacement::resourcePath() {
  QFETCH(Category, category);
  QFETCH(QString, path);
  QCOMPARE(PS::bitPlacementResource(category), path);
}

void TestBitPlacement::resourceExistsExactlyForPlacedCategories() {
  // This slot asks QFile directly and not through readResource(), so it makes this call itself.
  vqInitSchemaResources();
  int named = 0;
  // The range reaches past both ends of the codes 0 to 64, so a path given for a code just outside
  // would raise the count below.
  for (Category c = -2; c <= 70; ++c) {
    const QString path = PS::bitPlacementResource(c);
    if (path.isEmpty())
      continue;
    ++named;
    QVERIFY2(path.startsWith(QLatin1String(":/bitplace/")) && path.endsWith(QLatin1String(".csv")),
             qPrintable(path));
    // Holds in both directions: a placed category without a file fails, and so does a file for a
    // category that is not in the list.
    QCOMPARE(QFile::exists(path), placedCategories().contains(c));
  }
  // 33 categories have a path; twelve of them have a file behind it.
  QCOMPARE(named, 33);
  // A path naming no resource reads as an empty table.
  QFile missing(PS::bitPlacementResource(PS::TONESTRETCHTUNE));
  QVERIFY(!missing.open(QIODevice::ReadOnly));
}

// ---------------------------------------------------------------- summary

void TestBitPlacement::summary_data() {
  QTest::addColumn<Category>("category");
  QTest::addColumn<int>("lines");
  QTest::addColumn<int>("names");
  // Highest block number plus one, taken for each level on its own over the whole table. The
  // values of one row may therefore come from different names: the 200 of PATCH is reached by the
  // arpeggio data, whose blocks go up to 3:199.
  QTest::addColumn<QVector<int>>("largestBlocks");  // per level
  // Highest item index plus one, over the names of the table.
  QTest::addColumn<int>("largestCount");
  QTest::addColumn<int>("highestBit");  // -1: no fixed value
  QTest::addColumn<int>("imageBytes");
  using V = QVector<int>;
  // The highest bit must fit the image: bit 92879 lies in byte 11609 of 26988. Tables need not
  // fill their image.
  QTest::newRow("PATCH") << PS::PATCH << 8615 << 384 << V{128, 200, 7} << 32 << 92879 << 26988;
  QTest::newRow("TONE") << PS::TONE << 263 << 107 << V{7} << 32 << 3319 << 416;
  QTest::newRow("MELODY") << PS::MELODY << 63 << 28 << V{8} << 1 << 545 << 70;
  QTest::newRow("DRUM") << PS::DRUM << 16532 << 55 << V{128, 16} << 1 << 170159 << 21272;
  QTest::newRow("LAYERTONE") << PS::LAYERTONE << 476 << 69 << V{6, 7} << 3 << 4367 << 548;
  // With -1 the exact highest bit is not compared; it still has to lie inside the 16 bytes.
  QTest::newRow("DRAWBAR") << PS::DRAWBAR << 20 << 12 << V{9} << 1 << -1 << 16;
  QTest::newRow("SPLIT") << PS::SPLIT << 389 << 49 << V{16, 7} << 1 << 4359 << 546;
  QTest::newRow("INST") << PS::INST << 71 << 31 << V{3, 7} << 1 << 943 << 118;
  QTest::newRow("WAVEPARAM") << PS::WAVEPARAM << 49 << 21 << V{4} << 1 << 1415 << 180;
  QTest::newRow("WAVEDATA") << PS::WAVEDATA << 2 << 2 << V{} << 1 << 63 << 8;
  QTest::newRow("DSP") << PS::DSP << 34 << 9 << V{2} << 16 << 295 << 120;
  QTest::newRow("SPEC") << PS::SPEC << 77 << 77 << V{} << 1 << 612 << 80;
}

void TestBitPlacement::summary() {
  QFETCH(Category, category);
  QFETCH(int, lines);
  QFETCH(int, names);
  QFETCH(QVector<int>, largestBlocks);
  QFETCH(int, largestCount);
  QFETCH(int, highestBit);
  QFETCH(int, imageBytes);

  const Table &t = placementTable(category);
  QVERIFY(t.opened);
  QVERIFY2(t.error.isEmpty(), qPrintable(t.error));
  QCOMPARE(t.lines.size(), lines);

  QSet<QString> nameSet;
  QVector<int> blocks;
  QHash<QString, int> elements;
  int highest = -1;
  for (const PlacementLine &l : t.lines) {
    nameSet.insert(l.name);
    // Names of one table may have different numbers of levels; the vector grows to the deepest,
    // and new levels start at 0.
    if (blocks.size() < l.blocks.size())
      blocks.resize(l.blocks.size());
    for (int k = 0; k < l.blocks.size(); ++k)
      blocks[k] = std::max(blocks[k], l.blocks[k] + 1);
    // value() gives 0 for a name not seen yet, so the first line of a name sets its count to index
    // + 1.
    elements[l.name] = std::max(elements.value(l.name), l.index + 1);
    highest = std::max(highest, l.lastBit);
  }
  QCOMPARE(nameSet.size(), names);
  QCOMPARE(blocks, largestBlocks);
  // Dereferencing the maximum needs at least one element. The line count compared above ensures
  // that, since no table is expected to have fewer than two lines.
  QCOMPARE(*std::max_element(elements.cbegin(), elements.cend()), largestCount);
  if (highestBit >= 0)
    QCOMPARE(highest, highestBit);
  QVERIFY(highest < imageBytes * 8);
  const QVector<int> sizes = readStructSizes();
  // Guards the at() below against a size list that ends too early.
  QVERIFY(category < sizes.size());
  QCOMPARE(sizes.at(category), imageBytes);
}

// ---------------------------------------------------------------- layout rules

void TestBitPlacement::layoutRules_data() { addPlacedRows(); }

// Every table: fields inside the image, at most 32 bits within 4 bytes, no
// overlap, no duplicate key, names of the category, and per name a complete,
// regular grid of block numbers and item indexes with one field width.
void TestBitPlacement::layoutRules() {
  QFETCH(Category, category);
  const Table &t = placementTable(category);
  QVERIFY(t.opened);
  QVERIFY2(t.error.isEmpty(), qPrintable(t.error));
  const int imageBits = readStructSizes().value(category) * 8;
  // value() gives 0 for a category beyond the end of the size list, so a missing size stops the
  // test here.
  QVERIFY(imageBits > 0);
  const QString prefix = PS::categoryName(category) + QLatin1Char('_');

  QSet<QString> keys;
  // The pointers refer to the lines of the cached table, which do not change after parsing. The
  // loop must take `l` by reference, as pointers to a copy would dangle.
  QMap<QString, QVector<const PlacementLine *>> byName;
  for (const PlacementLine &l : t.lines) {
    QVERIFY2(l.lastBit >= l.firstBit, qPrintable(describe(l)));
    QVERIFY2(l.lastBit < imageBits, qPrintable(describe(l)));
    QVERIFY2(l.lastBit - l.firstBit < 32, qPrintable(describe(l)));
    // Width alone is not enough: a field from bit 4 to bit 35 has 32 bits but touches bytes 0 to
    // 4, five of them, and fails here.
    QVERIFY2(l.lastBit / 8 - l.firstBit / 8 < 4, qPrintable(describe(l)));
    QVERIFY2(l.name.startsWith(prefix) && l.name.size() <= 67, qPrintable(l.name));
    QVERIFY2(!keys.contains(l.key), qPrintable(QStringLiteral("duplicate key ") + l.key));
    keys.insert(l.key);
    byName[l.name].append(&l);
  }

  // No two fields share a bit.
  QVector<const PlacementLine *> sorted;
  for (const PlacementLine &l : t.lines)
    sorted.append(&l);
  // Sorting is needed because the SPEC and PATCH files hold a run of lines out of bit order. Once
  // sorted, comparing neighbours is enough: if each field starts behind the end of the one before,
  // no two can overlap, and two fields with the same first bit fail as well.
  std::sort(sorted.begin(), sorted.end(), [](const PlacementLine *a, const PlacementLine *b) {
    return a->firstBit < b->firstBit;
  });
  for (int k = 1; k < sorted.size(); ++k)
    QVERIFY2(sorted[k]->firstBit > sorted[k - 1]->lastBit,
             qPrintable(describe(*sorted[k - 1]) + QStringLiteral(" overlaps ") +
                        describe(*sorted[k])));

  for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
    const QVector<const PlacementLine *> &ls = it.value();
    const QString &name = it.key();
    // The first line of a name sets the number of levels and the width that its other lines must
    // match. The check on levels comes before the loop that indexes `blocks` with them.
    const int levels = ls.first()->blocks.size();
    const int width = ls.first()->lastBit - ls.first()->firstBit + 1;
    QVector<int> extent(levels, 0);
    int count = 0;
    const PlacementLine *origin = nullptr;
    for (const PlacementLine *l : ls) {
      QVERIFY2(l->blocks.size() == levels, qPrintable(name + QStringLiteral(": mixed block levels")));
      QVERIFY2(l->lastBit - l->firstBit + 1 == width, qPrintable(name + QStringLiteral(": mixed widths")));
      for (int k = 0; k < levels; ++k)
        extent[k] = std::max(extent[k], l->blocks[k] + 1);
      count = std::max(count, l->index + 1);
      // all_of is true for an empty list, so for a name without blocks the line with index 0
      // becomes the origin.
      if (l->index == 0 && std::all_of(l->blocks.cbegin(), l->blocks.cend(), [](int b) { return b == 0; }))
        origin = l;
    }
    // Complete grid: distinct keys, so the product of the extents must match.
    int expected = count;
    // Extents {6, 7} and one item index call for 42 lines; 41 would mean that one combination is
    // missing.
    for (int e : extent)
      expected *= e;
    QVERIFY2(ls.size() == expected, qPrintable(name + QStringLiteral(": incomplete grid")));
    // The position checks below read through `origin`, so it must not be null from here on.
    QVERIFY2(origin, qPrintable(name + QStringLiteral(": no instance 0")));

    // Regular positions: base + sum(b_k * s_k) + index * width.  The stride of
    // a level is read from its block 1; a level with one block has none.
    QVector<int> stride(levels, 0);
    for (const PlacementLine *l : ls) {
      if (l->index != 0)
        continue;
      // Only a line with a single nonzero block number, equal to 1, shows the stride of its level
      // directly. DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT starts at bit 0 in block 0 and at bit
      // 1328 in block 1, so its stride is 1328.
      int ones = 0, level = -1;
      for (int k = 0; k < levels; ++k)
        if (l->blocks[k] != 0) {
          ++ones;
          level = k;
        }
      if (ones == 1 && l->blocks[level] == 1)
        stride[level] = l->firstBit - origin->firstBit;
    }
    for (const PlacementLine *l : ls) {
      // Items of one block lie side by side without gaps: TONE_TONE_NAME starts at 3120 and is 8
      // bits wide, so index 15 must start at 3120 + 15 * 8 = 3240. A level with one block keeps
      // stride 0, which does no harm as its block number is 0.
      int expectBit = origin->firstBit + l->index * width;
      for (int k = 0; k < levels; ++k)
        expectBit += l->blocks[k] * stride[k];
      QVERIFY2(l->firstBit == expectBit, qPrintable(describe(*l) + QStringLiteral(" off the grid")));
    }
  }
}

// ---------------------------------------------------------------- line order

void TestBitPlacement::lineOrder_data() {
  QTest::addColumn<Category>("category");
  QTest::addColumn<QStringList>("exception");  // names out of bit order, in file order
  for (Category c : placedCategories()) {
    // Stays empty for the other ten categories, whose lines must ascend from first to last.
    QStringList ex;
    if (c == PS::SPEC)
      ex = QStringList{"SPEC_ADDITIONAL_RESERVED_1", "SPEC_ADDITIONAL_RESERVED_2",
                       "SPEC_ADDITIONAL_RESERVED_3", "SPEC_ADDITIONAL_RESERVED_4",
                       "SPEC_ADDITIONAL_RESERVED_0", "SPEC_ADDITIONAL_DATA_VERSION",
                       "SPEC_ADDITIONAL_MASFX_BYPASS_ONOFF", "SPEC_ADDITIONAL_SYSFX_BYPASS_ONOFF",
                       "SPEC_ADDITIONAL_MIDI_RX_FLAG", "SPEC_ADDITIONAL_AUDIO_VOLUME"};
    else if (c == PS::PATCH)
      ex = QStringList{"PATCH_ETC_ADDITIONAL_RESERVED_2", "PATCH_ETC_ADDITIONAL_RESERVED_1",
                       "PATCH_ETC_ADDITIONAL_RESERVED_0", "PATCH_ETC_ADDITIONAL_DATA_VERSION",
                       "PATCH_ETC_ADDITIONAL_DAMPER_RESONANCE_NOISE_VOLUME"};
    QTest::newRow(qPrintable(PS::categoryName(c))) << c << ex;
  }
}

// Lines follow ascending bits, except one run per named place, which holds
// exactly the listed items in the listed order and sits where its bits belong.
void TestBitPlacement::lineOrder() {
  QFETCH(Category, category);
  QFETCH(QStringList, exception);
  const QVector<PlacementLine> &ls = placementTable(category).lines;
  QVERIFY(!ls.isEmpty());

  // -1 means that the table has no run of exceptions.
  int start = -1;
  if (!exception.isEmpty()) {
    for (int k = 0; k < ls.size() && start < 0; ++k)
      if (ls[k].name == exception.first())
        start = k;
    QVERIFY(start >= 0);
    // Keeps the indexing below inside the table when the run starts too near its end.
    QVERIFY(start + exception.size() <= ls.size());
    // Lowest first bit and highest last bit of the run. The lines around it are compared with
    // these, since inside the run the order says nothing about the extent.
    int lo = INT_MAX, hi = -1;
    for (int k = 0; k < exception.size(); ++k) {
      QCOMPARE(ls[start + k].name, exception.at(k));
      lo = std::min(lo, ls[start + k].firstBit);
      hi = std::max(hi, ls[start + k].lastBit);
    }
    // The run may start the table, as it does in SPEC, and then has no line before it.
    if (start > 0)
      QVERIFY(ls[start - 1].lastBit < lo);
    if (start + exception.size() < ls.size())
      QVERIFY(ls[start + exception.size()].firstBit > hi);
  }
  // Starts below bit 0 so that a first field at bit 0 passes. The run is skipped and leaves
  // `previous` alone, so the line behind it is compared with the last one before it; its distance
  // from the run itself was checked above.
  int previous = -1;
  for (int k = 0; k < ls.size(); ++k) {
    if (start >= 0 && k >= start && k < start + exception.size())
      continue;
    QVERIFY2(ls[k].firstBit > previous, qPrintable(describe(ls[k]) + QStringLiteral(" out of order")));
    previous = ls[k].firstBit;
  }
}

// ---------------------------------------------------------------- telling lines

void TestBitPlacement::tellingLines_data() {
  QTest::addColumn<Category>("category");
  // The complete row as in the file, so a changed block, index or bit makes the search fail.
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("position");  // line number from 0, -1: anywhere
  QTest::newRow("drum envelope step") << PS::DRUM << "0:1|DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_RATE|0,48,63" << -1;
  QTest::newRow("drum instrument 1") << PS::DRUM << "1|DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT|0,1328,1343" << -1;
  QTest::newRow("drum last split") << PS::DRUM << "127:15|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0,169824,169839" << -1;
  QTest::newRow("drum first") << PS::DRUM << "0|DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT|0,0,15" << 0;
  // The position of a last line is the line count in summary_data() less one, here 16532 - 1. When
  // a table grows, both places have to change.
  QTest::newRow("drum last") << PS::DRUM << "|DRUM_DRUM_LFO_VIB_WAVE|0,170156,170159" << 16531;
  QTest::newRow("tone first") << PS::TONE << "0|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0,0,15" << 0;
  QTest::newRow("tone name 0") << PS::TONE << "|TONE_TONE_NAME|0,3120,3127" << -1;
  QTest::newRow("tone name 15") << PS::TONE << "|TONE_TONE_NAME|15,3240,3247" << -1;
  QTest::newRow("tone last") << PS::TONE << "|TONE_TONE_EXTTBL_TYPE|0,3312,3319" << 262;
  QTest::newRow("patch three levels") << PS::PATCH << "0:0:0|PATCH_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL|0,28736,28751" << -1;
  QTest::newRow("patch 1:5:3") << PS::PATCH << "1:5:3|PATCH_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL|0,36480,36495" << -1;
  QTest::newRow("patch name 0") << PS::PATCH << "|PATCH_ETC_NAME|0,15360,15367" << -1;
  QTest::newRow("patch name 15") << PS::PATCH << "|PATCH_ETC_NAME|15,15480,15487" << -1;
  QTest::newRow("patch first") << PS::PATCH << "|PATCH_SYS_CHO_INPUT|0,0,31" << 0;
  QTest::newRow("patch last") << PS::PATCH << "|PATCH_COMP_POSITION|0,92872,92879" << 8614;
  QTest::newRow("patch arp data") << PS::PATCH << "3:199|PATCH_ETC_ZONE_ARPEGGIO_DATA_ARP_DATA|0,14040,14047" << -1;
  QTest::newRow("patch pedal flag") << PS::PATCH << "1:1|PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG|0,15168,15199" << -1;
  // First and last bit are equal for a field of one bit.
  QTest::newRow("spec one bit") << PS::SPEC << "|SPEC_ADDITIONAL_MASFX_BYPASS_ONOFF|0,17,17" << 6;
  QTest::newRow("spec temper type") << PS::SPEC << "|SPEC_TEMPER_TEMPER_TYPE|0,180,184" << -1;
  QTest::newRow("spec first") << PS::SPEC << "|SPEC_ADDITIONAL_RESERVED_1|0,32,63" << 0;
  QTest::newRow("spec after exceptions") << PS::SPEC << "|SPEC_TOUCH_OFF_VELOCITY|0,160,167" << 10;
  QTest::newRow("spec last") << PS::SPEC << "|SPEC_PEDAL1_FILTER|0,611,612" << 76;
  QTest::newRow("wavedata address") << PS::WAVEDATA << "|WAVEDATA_INFO_ADDRESS|0,0,31" << 0;
  QTest::newRow("wavedata size") << PS::WAVEDATA << "|WAVEDATA_INFO_SIZE|0,32,63" << 1;
  QTest::newRow("layertone pitch lock 0") << PS::LAYERTONE << "|LAYERTONE_LAYERTONE_PITCH_LOCK|0,4336,4343" << -1;
  QTest::newRow("layertone pitch lock 1") << PS::LAYERTONE << "|LAYERTONE_LAYERTONE_PITCH_LOCK|1,4344,4351" << -1;
  QTest::newRow("layertone pitch lock 2") << PS::LAYERTONE << "|LAYERTONE_LAYERTONE_PITCH_LOCK|2,4352,4359" << -1;
  QTest::newRow("layertone 5:3") << PS::LAYERTONE << "5:3|LAYERTONE_LAYERTONE_OSC_PITCH_PITCH_ENVELOPE_LEVEL|0,3568,3583" << -1;
  QTest::newRow("inst one block") << PS::INST << "0:6|INST_TVA_ENV_STEP_RATE_LEVEL_RATE|0,784,799" << -1;
  // Two bits across a byte boundary: 1351 is bit 7 of byte 168 and 1352 is bit 0 of byte 169.
  QTest::newRow("split wave 15") << PS::SPLIT << "15|SPLIT_WAVE_SPLITS_KFF_ENV_NUMBER|0,1351,1352" << -1;
  QTest::newRow("waveparam loop end 1") << PS::WAVEPARAM << "1|WAVEPARAM_LOOP_POINTS_END|0,1344,1375" << -1;
  QTest::newRow("melody last") << PS::MELODY << "|MELODY_DCO_NUMBER|0,545,545" << 62;
  QTest::newRow("dsp panel switch 1") << PS::DSP << "1|DSP_DSP_PANEL_SW_ASSIGN_OFF_VALUE|0,272,279" << -1;
  // Index 7 is the last one placed; agreesWithAttributes() expects 8 elements here although the
  // record has 32.
  QTest::newRow("dsp parameter 7") << PS::DSP << "|DSP_DSP_PARAMETER7|7,216,223" << -1;
}

void TestBitPlacement::tellingLines() {
  QFETCH(Category, category);
  QFETCH(QString, line);
  QFETCH(int, position);
  const QVector<PlacementLine> &ls = placementTable(category).lines;
  int found = -1;
  for (int k = 0; k < ls.size(); ++k)
    if (describe(ls[k]) == line) {
      // The search does not stop at the first match, so a repeated row is noticed.
      QVERIFY2(found < 0, "line occurs twice");
      found = k;
    }
  QVERIFY2(found >= 0, qPrintable(line));
  if (position >= 0)
    QCOMPARE(found, position);
}

void TestBitPlacement::namesWithoutIdArePlaced_data() {
  QTest::addColumn<Category>("category");
  QTest::addColumn<QStringList>("names");
  QTest::newRow("DSP") << PS::DSP
                       << QStringList{"DSP_CHANGED", "DSP_DSP_REV_SEND", "DSP_DSP_PANEL_SW_ROTARY_SW_ONOFF",
                                      "DSP_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX",
                                      "DSP_DSP_PANEL_SW_ASSIGN_ON_VALUE", "DSP_DSP_PANEL_SW_ASSIGN_OFF_VALUE"};
  QTest::newRow("PATCH") << PS::PATCH
                         << QStringList{"PATCH_DRUM_INSTRUMENTS_SPLITS_RANGE_TOP", "PATCH_PART_DSP_BYPASS",
                                        "PATCH_TONE_ADDITIONAL_PORTAMENTO_ONOFF",
                                        "PATCH_TONE_ADDITIONAL_RESERVED_0", "PATCH_TONE_ADDITIONAL_RESERVED_3",
                                        "PATCH_TONE_ADDITIONAL_RESERVED_4"};
}

// agreesWithAttributes() visits only names that are in the table and would not notice if one of
// these disappeared. The same twelve names stand in its `withoutId` set; keep the two lists alike.
void TestBitPlacement::namesWithoutIdArePlaced() {
  QFETCH(Category, category);
  QFETCH(QStringList, names);
  QSet<QString> placed;
  for (const PlacementLine &l : placementTable(category).lines)
    placed.insert(l.name);
  for (const QString &n : names)
    QVERIFY2(placed.contains(n), qPrintable(n));
}

// Bit p is bit p % 8 of byte p / 8: the tone name fills bytes 390 to 405, one
// character per index, and the 5-bit temperament type spans the upper nibble
// of byte 22 and bit 0 of byte 23.
void TestBitPlacement::fieldPositionsInBytes() {
  int names = 0;
  for (const PlacementLine &l : placementTable(PS::TONE).lines) {
    if (l.name != QLatin1String("TONE_TONE_NAME"))
      continue;
    // Counted because the loop would otherwise pass without a single comparison if the name were
    // missing.
    ++names;
    QCOMPARE(l.firstBit % 8, 0);
    QCOMPARE(l.firstBit / 8, 390 + l.index);
    QCOMPARE(l.lastBit / 8, 390 + l.index);
  }
  QCOMPARE(names, 16);

  bool found = false;
  for (const PlacementLine &l : placementTable(PS::SPEC).lines) {
    if (l.name != QLatin1String("SPEC_TEMPER_TEMPER_TYPE"))
      continue;
    found = true;
    // The field is bits 180 to 184: 180 = 22 * 8 + 4 and 184 = 23 * 8 + 0.
    QCOMPARE(l.firstBit / 8, 22);
    QCOMPARE(l.firstBit % 8, 4);
    QCOMPARE(l.lastBit / 8, 23);
    QCOMPARE(l.lastBit % 8, 0);
  }
  QVERIFY(found);
}

// The DRAWBAR table is our own layout: the nine bar positions, then the eleven
// single items in id order, each at its attribute record's bit width, inside
// the 16-byte image.
void TestBitPlacement::drawbarLayout() {
  const QVector<PlacementLine> &ls = placementTable(PS::DRAWBAR).lines;
  // Nine bars and eleven single items. The fixed indexes below rely on this count.
  QCOMPARE(ls.size(), 20);
  for (int b = 0; b < 9; ++b) {
    QCOMPARE(ls[b].name, QStringLiteral("DRAWBAR_BAR_POSITION"));
    QCOMPARE(ls[b].blocks, QVector<int>{b});
    QCOMPARE(ls[b].index, 0);
    QCOMPARE(ls[b].lastBit - ls[b].firstBit + 1, 4);
  }
  // Names and widths in file order. The widths add up to 39 bits, and with the nine bars of 4 bits
  // the fields take 75 of the 128 bits.
  const QList<QPair<QString, int>> singles{
      {"DRAWBAR_PERCUSSION", 2},
      {"DRAWBAR_PERCUSSION_DECAY_TIME", 7},
      {"DRAWBAR_PERCUSSION_LEVEL", 7},
      {"DRAWBAR_KEYON_CLICK", 1},
      {"DRAWBAR_KEYOFF_CLICK", 1},
      {"DRAWBAR_TYPE", 3},
      {"DRAWBAR_RUNNING_NOISE_LEVEL", 4},
      {"DRAWBAR_ADDITIONAL_DRAWBAR_NOISE_LEVEL", 4},
      {"DRAWBAR_ADDITIONAL_LEAKAGE_LEVEL", 4},
      {"DRAWBAR_ADDITIONAL_CLICK_LEVEL", 4},
      {"DRAWBAR_ADDITIONAL_PERCUSSION_MODE", 2},
  };
  for (int k = 0; k < singles.size(); ++k) {
    const PlacementLine &l = ls[9 + k];
    QCOMPARE(l.name, singles[k].first);
    QVERIFY(l.blocks.isEmpty());
    QCOMPARE(l.index, 0);
    QCOMPARE(l.lastBit - l.firstBit + 1, singles[k].second);
  }
  for (const PlacementLine &l : ls)
    QVERIFY2(l.lastBit < 16 * 8, qPrintable(describe(l)));
}

// ---------------------------------------------------------------- structure sizes

void TestBitPlacement::structSizeList() {
  QString error;
  const QVector<int> sizes = readStructSizes(&error);
  QVERIFY2(error.isEmpty(), qPrintable(error));
  // One row for each code from 0 to 64. The at() calls below rely on this length.
  QCOMPARE(sizes.size(), 65);
  // Exactly the 33 categories have a size.
  for (Category c = 0; c < 65; ++c)
    QCOMPARE(sizes.at(c) != 0, PS::isCategory(c));
}

void TestBitPlacement::structSizes_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<int>("bytes");
  // Pairs of code and size. The codes with size 0 are no categories and lie next to used ones, for
  // example 23 after 22 and 63 before 64, so a row added to or lost from the list moves a size
  // onto a neighbour and shows up here.
  const QList<QPair<int, int>> known{
      {0, 564},   {1, 14},    {2, 26988}, {3, 416},   {4, 6182},  {5, 70},   {6, 21272},
      {7, 16416}, {8, 358},   {9, 548},   {10, 212},  {11, 16},   {12, 546}, {13, 118},
      {14, 180},  {15, 8},    {16, 120},  {17, 3032}, {18, 52},   {19, 1408}, {20, 512},
      {21, 128},  {22, 176},  {33, 20},   {34, 24},   {35, 24},   {36, 24},  {40, 385},
      {42, 80},   {48, 1804}, {49, 20},   {50, 28},   {64, 44},   {23, 0},   {32, 0},
      {37, 0},    {41, 0},    {47, 0},    {51, 0},    {63, 0}};
  for (const auto &p : known)
    QTest::newRow(qPrintable(QStringLiteral("code %1").arg(p.first))) << p.first << p.second;
}

void TestBitPlacement::structSizes() {
  QFETCH(int, code);
  QFETCH(int, bytes);
  // -1 stands for a code beyond the end of the list, so a list that is too short is not taken for
  // a size of 0.
  QCOMPARE(readStructSizes().value(code, -1), bytes);
}

// ---------------------------------------------------------------- names and records

void TestBitPlacement::agreesWithAttributes_data() { addPlacedRows(); }

// Every placed name is a parameter of its category, except the few names that
// are placed but have no id.  Placed parameters have the record's element
// count (the DSP parameter array aside) and block levels (PATCH places 22 part parameters of 48 blocks for
// blocks 0 to 15, and the drum splits of 16 for splits 0 to 3), and no field
// is narrower than the record's bit width; the DRAWBAR fields are exactly as
// wide.
void TestBitPlacement::agreesWithAttributes() {
  QFETCH(Category, category);
  const QSet<QString> withoutId{
      "DSP_CHANGED", "DSP_DSP_REV_SEND", "DSP_DSP_PANEL_SW_ROTARY_SW_ONOFF",
      "DSP_DSP_PANEL_SW_ASSIGN_PARAMETER_INDEX", "DSP_DSP_PANEL_SW_ASSIGN_ON_VALUE",
      "DSP_DSP_PANEL_SW_ASSIGN_OFF_VALUE", "PATCH_DRUM_INSTRUMENTS_SPLITS_RANGE_TOP",
      "PATCH_PART_DSP_BYPASS", "PATCH_TONE_ADDITIONAL_PORTAMENTO_ONOFF",
      "PATCH_TONE_ADDITIONAL_RESERVED_0", "PATCH_TONE_ADDITIONAL_RESERVED_3",
      "PATCH_TONE_ADDITIONAL_RESERVED_4"};

  // What the lines of one name add up to: field width, number of items, and number of blocks per
  // level, to be compared with the attribute record.
  struct Shape {
    int width = 0;
    int count = 0;
    QVector<int> extent;
  };
  QMap<QString, Shape> shapes;
  for (const PlacementLine &l : placementTable(category).lines) {
    Shape &s = shapes[l.name];
    // Each line overwrites the width of the one before; layoutRules() checks that the lines of a
    // name have one width.
    s.width = l.lastBit - l.firstBit + 1;
    s.count = std::max(s.count, l.index + 1);
    if (s.extent.size() < l.blocks.size())
      s.extent.resize(l.blocks.size());
    for (int k = 0; k < l.blocks.size(); ++k)
      s.extent[k] = std::max(s.extent[k], l.blocks[k] + 1);
  }
  // Without lines the loop below would compare nothing and the test would pass.
  QVERIFY(!shapes.isEmpty());

  int partsOf48 = 0;
  for (auto it = shapes.cbegin(); it != shapes.cend(); ++it) {
    const QString &name = it.key();
    const Shape &s = it.value();
    int id = -1;
    const bool known = PS::findParameterId(category, name, &id);
    // Fails in both directions: for a name without an id that is not listed, and for a listed name
    // that does have an id.
    QVERIFY2(known != withoutId.contains(name), qPrintable(name));
    if (!known)
      continue;
    const PsParameterAttrib &a = PsGetParameterAttrib(category, id);
    QVERIFY2(a.bitWidth >= 1, qPrintable(name));
    // A field may be wider than the value needs but not narrower, as the value would not fit.
    QVERIFY2(s.width >= a.bitWidth, qPrintable(name + QStringLiteral(": field narrower than bitWidth")));
    if (category == PS::DRAWBAR)
      QVERIFY2(s.width == a.bitWidth, qPrintable(name));
    // The DSP image holds 8 of the 32 seven-bit DSP parameters; every other
    // placed parameter has all its elements.
    if (name == QLatin1String("DSP_DSP_PARAMETER7")) {
      QCOMPARE(int(a.count), 32);
      QCOMPARE(s.count, 8);
    } else {
      QVERIFY2(s.count == a.count, qPrintable(name + QStringLiteral(": element count")));
    }

    // Copied into a vector of int so that it can be compared with `extent`. A parameter without
    // block levels gives an empty vector on both sides.
    QVector<int> expected;
    for (quint16 b : a.blockCounts)
      expected.append(b);
    // Only the exact pair of 48 recorded and 16 placed blocks is let through; another difference
    // still fails at the comparison below.
    if (category == PS::PATCH && expected == QVector<int>{48} && s.extent == QVector<int>{16}) {
      ++partsOf48;
      continue;
    }
    if (name == QLatin1String("PATCH_DRUM_INSTRUMENTS_SPLITS_NUMBER")) {
      // The record has 16 splits for each of the 128 instruments, of which 4 are placed. Both
      // sides are fixed here, so a change to either is noticed.
      QCOMPARE(expected, (QVector<int>{128, 16}));
      QCOMPARE(s.extent, (QVector<int>{128, 4}));
      continue;
    }
    QVERIFY2(s.extent == expected, qPrintable(name + QStringLiteral(": block levels")));
  }
  // The exact number is checked so that one more shortened name, or one fewer, does not slip
  // through the exception above. Other categories must not use it at all.
  QCOMPARE(partsOf48, category == PS::PATCH ? 22 : 0);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included here, behind the class; without it the test would not link.
VQ_TEST_MAIN_CORE(TestBitPlacement)
#include "tst_bitplacement.moc"

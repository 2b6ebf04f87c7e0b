// Byte images: bit fields, the category tables, struct sizes, the key list
// and the way containers go to and from images.

#include "tests/support/testmain.h"

#include "recordinglink.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/container/pssourcetemplate.h"

#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/psnames.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace kiv::ted::data;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// One row of a bit-placement table. Both bit positions are inclusive, so a field is last - first +
// 1 bits wide. The key has three parts divided by "|": the block indexes (empty, or several joined
// by ":"), the item's name and the element index, as in
// "0:0|PATCH_DRUM_INSTRUMENTS_SPLITS_RANGE_TOP|0".
struct Field {
  QString key;
  quint32 first;
  quint32 last;
};

// Reads the category's compiled-in table and keeps its row order, which keyListMatchesTable
// compares as well as the keys. The result is empty when the resource can't be opened, and the
// _data slots use that to leave out categories without a table. Rows that don't split into exactly
// three parts are dropped, the blank one after the final newline among them.
QVector<Field> tableOf(PS::Category category) {
  vqInitSchemaResources();
  QVector<Field> fields;
  QFile f(PS::bitPlacementResource(category));
  if (!f.open(QIODevice::ReadOnly))
    return fields;
  for (const QByteArray &raw : f.readAll().split('\n')) {
    const QList<QByteArray> p = raw.trimmed().split(',');
    if (p.size() == 3)
      fields.append({QString::fromLatin1(p[0]), p[1].toUInt(), p[2].toUInt()});
  }
  return fields;
}

// The file name is fixed, so a second call with the same directory overwrites the first table. The
// path is usable as long as the caller's QTemporaryDir lives, since its destructor removes the
// folder.
QString writeTable(QTemporaryDir &dir, const QByteArray &text) {
  const QString p = dir.filePath("table.csv");
  QFile f(p);
  f.open(QIODevice::WriteOnly);
  f.write(text);
  return p;
}

} // namespace

class TstPsStructCodec : public QObject {
  Q_OBJECT

private slots:
  void wavedataExample() {
    QHash<QString, int> v;
    // 305419896 is 0x12345678 and 256 is 0x100. Each fills a 32-bit field stored low byte first,
    // which gives 78 56 34 12 and then 00 01 00 00.
    v.insert("|WAVEDATA_INFO_ADDRESS|0", 305419896);
    v.insert("|WAVEDATA_INFO_SIZE|0", 256);
    const QByteArray image = PsStructCodec::encode(PS::WAVEDATA, v);
    QCOMPARE(image, QByteArray::fromHex("7856341200010000"));
    // The pair list comes back in table order, so its entries can be checked by position; the hash
    // form used below has no order.
    const auto pairs = PsStructCodec::decode(PS::WAVEDATA, image);
    QCOMPARE(pairs.size(), 2);
    QCOMPARE(pairs.at(0).first, QString("|WAVEDATA_INFO_ADDRESS|0"));
    QCOMPARE(pairs.at(0).second, 305419896);
    QCOMPARE(pairs.at(1).second, 256);
    QCOMPARE(PsStructCodec::decodeToHash(PS::WAVEDATA, image), v);
    // The list form, later pairs winning.
    QCOMPARE(PsStructCodec::encode(PS::WAVEDATA,
                                   PsStructCodec::PairList{{"|WAVEDATA_INFO_SIZE|0", 1},
                                                           {"|WAVEDATA_INFO_SIZE|0", 256},
                                                           {"|WAVEDATA_INFO_ADDRESS|0", 305419896}}),
             image);
  }

  void packedFields() {
    QByteArray image(4, '\0');
    QVERIFY(PsStructCodec::setBits(image, 5, 0, 3));
    // This field crosses a byte border. The low four bits of 0xAB (B) go above the 5 in byte 0,
    // making b5, and the high four (A) go to the bottom of byte 1, making 0a.
    QVERIFY(PsStructCodec::setBits(image, 0xAB, 4, 11));
    QCOMPARE(image, QByteArray::fromHex("b50a0000"));
    QCOMPARE(PsStructCodec::getBits(image, 0, 3), qint64(5));
    QCOMPARE(PsStructCodec::getBits(image, 4, 11), qint64(0xAB));
    // Written twice: the second value only; neighbours keep theirs.
    QVERIFY(PsStructCodec::setBits(image, 0x3C, 4, 11));
    QCOMPARE(PsStructCodec::getBits(image, 4, 11), qint64(0x3C));
    QCOMPARE(PsStructCodec::getBits(image, 0, 3), qint64(5));
    // Too wide a value is cut to the field.
    QVERIFY(PsStructCodec::setBits(image, 511, 16, 23));
    // 511 is nine one bits. The lower eight fill bits 16 to 23 and read back as 255; the ninth
    // would fall on bit 24, so byte 3 has to stay 0.
    QCOMPARE(PsStructCodec::getBits(image, 16, 23), qint64(255));
    QCOMPARE(quint8(image.at(3)), quint8(0));
    // A table read from a file gives the same numbers.
    QTemporaryDir dir;
    const auto pairs = PsStructCodec::decodeFile(writeTable(dir, "A,0,3\nB,4,11\n"), image);
    QCOMPARE(pairs, (PsStructCodec::PairList{{"A", 5}, {"B", 0x3C}}));
  }

  void bitEdges() {
    QByteArray image;
    // Writing to an empty image makes it grow just far enough for the last bit: bit 27 lies in
    // byte 3, so four bytes, with the new bits below the field set to zero.
    QVERIFY(PsStructCodec::setBits(image, 0xFF, 20, 27));
    QCOMPARE(image.size(), 4);
    QCOMPARE(image.left(2), QByteArray(2, '\0'));
    QCOMPARE(PsStructCodec::getBits(image, 20, 27), qint64(0xFF));
    // A range wholly past the end reads as 0 and is no error. A range whose last bit comes before
    // its first is one: getBits answers -1, and setBits answers false and leaves the image's size
    // alone.
    QCOMPARE(PsStructCodec::getBits(image, 100, 131), qint64(0));
    QCOMPARE(PsStructCodec::getBits(image, 3, 2), qint64(-1));
    QVERIFY(!PsStructCodec::setBits(image, 1, 3, 2));
    QCOMPARE(image.size(), 4);
    // A field partly past the end reads its present bits.
    QCOMPARE(PsStructCodec::getBits(image, 24, 39), qint64(0xF));
    // 32-bit fields at odd offsets.
    QByteArray wide;
    // Bits 5 to 36 touch five bytes although the value has 32 bits. Reading it back as qint64
    // keeps 0xDEADBEEF positive, where a 32-bit int would turn it negative and make it look like
    // an error result.
    QVERIFY(PsStructCodec::setBits(wide, 0xDEADBEEF, 5, 36));
    QCOMPARE(wide.size(), 5);
    QCOMPARE(PsStructCodec::getBits(wide, 5, 36), qint64(0xDEADBEEF));
    QVERIFY(PsStructCodec::setBits(wide, 0xFFFFFFFF, 0, 31));
    QCOMPARE(PsStructCodec::getBits(wide, 0, 31), qint64(0xFFFFFFFF));
    // Bits 32 to 36 still hold the top five bits of the first value, written from bit 5 on:
    // 0xDEADBEEF >> 27 is 0x1B. The second write ended at bit 31 and must not have disturbed them.
    QCOMPARE(PsStructCodec::getBits(wide, 32, 36), qint64(0x1B)); // upper bits kept
  }

  void malformedTableLines() {
    QTemporaryDir dir;
    // Nine bytes are 72 set bits, so row D (bits 0 to 40) lies inside the image and can be turned
    // down for its width alone, not for its position.
    const QByteArray image = QByteArray::fromHex("ffffffffffffffffff");
    const QString p = writeTable(dir,
                                 "A,0,3\n"
                                 "short,1\n"       // too few parts
                                 "B,x,7\n"         // not a number
                                 "C,9,8\n"         // last below first
                                 "D,0,40\n"        // wider than 32 bits
                                 "E,8,15,extra\n"  // a fourth part is ignored
                                 "F,4294967295,4294967295\n" // far past the image
                                 "\n"
                                 "G,0,1\n");       // after the first empty line
    const auto pairs = PsStructCodec::decodeFile(p, image);
    // The bad rows are skipped one by one and the rows after them are still read, until the first
    // empty line ends the table. F is a valid one-bit field beyond the image, so it stays in the
    // result with the value 0.
    QCOMPARE(pairs, (PsStructCodec::PairList{{"A", 15}, {"E", 255}, {"F", 0}}));
    QVERIFY(PsStructCodec::decodeFile(dir.filePath("missing.csv"), image).isEmpty());
  }

  void negativeFieldValue() {
    QHash<QString, int> v;
    v.insert("|WAVEDATA_INFO_ADDRESS|0", -2);
    const QByteArray image = PsStructCodec::encode(PS::WAVEDATA, v);
    // The hash holds int, so the stored pattern 0xFFFFFFFE comes back as -2. The container takes
    // the same bits as an unsigned number, which is why it ends at the other end of the range
    // below.
    QCOMPARE(PsStructCodec::decodeToHash(PS::WAVEDATA, image).value("|WAVEDATA_INFO_ADDRESS|0"), -2);
    PsDataContainer c(PS::WAVEDATA);
    c.unlock();
    replaceFromImage(&c, image);
    // 4294967294 as unsigned: beyond the item's 0..16777215, so it enters
    // as the maximum.
    QCOMPARE(PsGetParameterAttrib(PS::WAVEDATA, 0).maximum, 16777215u);
    QCOMPARE(c.valueForKey("|WAVEDATA_INFO_ADDRESS|0"), QString("16777215"));
  }

  // Expected image sizes in bytes by category number. The rows 23, 41, 65 and -1 stand for numbers
  // that name no category, for which the size is 0.
  void structSizes_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("size");
    const QList<QPair<int, int>> rows = {
        {0, 564},   {1, 14},    {2, 26988}, {3, 416},   {4, 6182},  {5, 70},
        {6, 21272}, {7, 16416}, {8, 358},   {9, 548},   {10, 212},  {11, 16},
        {12, 546},  {13, 118},  {14, 180},  {15, 8},    {16, 120},  {17, 3032},
        {18, 52},   {19, 1408}, {20, 512},  {21, 128},  {22, 176},  {33, 20},
        {34, 24},   {35, 24},   {36, 24},   {40, 385},  {42, 80},   {48, 1804},
        {49, 20},   {50, 28},   {64, 44},   {23, 0},    {41, 0},    {65, 0},
        {-1, 0}};
    for (const auto &r : rows)
      QTest::newRow(qPrintable(QString::number(r.first))) << r.first << r.second;
  }
  void structSizes() {
    QFETCH(int, category);
    QFETCH(int, size);
    QCOMPARE(psStructSize(category), size);
  }

  void imageLengths() {
    // Every category's empty image has its struct size.
    for (const PS::CategoryInfo &info : PS::allCategoryInfos()) {
      PsDataContainer c(info.category);
      // A new container holds no values, yet its image must have the full length, whether or not
      // the category has a placement table.
      QCOMPARE(toBulkImage(&c).size(), psStructSize(info.category));
    }
    QVERIFY(PsStructCodec::encode(23, QHash<QString, int>()).isEmpty());
  }

  void placeholderKeyList() {
    QVERIFY(placeholderKeys("no placeholders here").isEmpty());
    // The "$$" that closes one key may also open the next, so both X and Y are found in this text.
    QCOMPARE(placeholderKeys("$$X$$Y$$"), QStringList({"X", "Y"}));
    // The text ", " between two placeholders and the word "lower" hold characters a key can't
    // have, so neither is taken. The string ends at the \0 when it is converted from a char
    // pointer, which leaves "$$A" without its closing pair.
    QCOMPARE(placeholderKeys("{ $$|A_B|0$$, $$1:2|C|3$$, $$lower$$ $$A\0$$B$$"),
             QStringList({"|A_B|0", "1:2|C|3"}));
    QVERIFY(parameterKeys(23).isEmpty());
    QCOMPARE(parameterKeys(PS::WAVEDATA),
             QStringList({"|WAVEDATA_INFO_ADDRESS|0", "|WAVEDATA_INFO_SIZE|0"}));
    QCOMPARE(parameterKeys(PS::TONE).first(),
             QString("0|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0"));
  }

  // Categories whose template names exactly the fields of the placement table, in the same order.
  // PATCH can't be among them, since its key list leaves out the members placed without an id.
  void keyListMatchesTable_data() {
    QTest::addColumn<int>("category");
    for (int c : {PS::TONE, PS::MELODY, PS::DRUM, PS::LAYERTONE, PS::SPLIT, PS::INST,
                  PS::WAVEPARAM, PS::WAVEDATA})
      QTest::newRow(qPrintable(PS::categoryName(c))) << c;
  }
  void keyListMatchesTable() {
    QFETCH(int, category);
    QStringList tableKeys;
    for (const Field &f : tableOf(category))
      tableKeys.append(f.key);
    QCOMPARE(parameterKeys(category), tableKeys);
  }

  void everyCategoryHasATemplate() {
    for (const PS::CategoryInfo &info : PS::allCategoryInfos())
      QVERIFY2(!parameterKeys(info.category).isEmpty(), qPrintable(info.name));
    QVERIFY(parameterKeys(PS::PATCH).size() > 21000);
  }

  // One row for each category that has a placement table. replaceFromImageMatchesDecodedPairs_data
  // takes its rows from here too, so a change affects both tests.
  void roundTripRandomImages_data() {
    QTest::addColumn<int>("category");
    for (const PS::CategoryInfo &info : PS::allCategoryInfos())
      if (!tableOf(info.category).isEmpty())
        QTest::newRow(qPrintable(info.name)) << int(info.category);
  }
  // Builds an image field by field, takes it into a container and demands the same bytes back. The
  // values must be ones the container keeps as they are; otherwise its own corrections would show
  // up as differences.
  void roundTripRandomImages() {
    QFETCH(int, category);
    RecordingLink link;
    // The seed depends on the category alone, so each run makes the same image and a failure can
    // be repeated.
    QRandomGenerator rng(quint32(category) * 7919u + 1u);
    const QVector<Field> fields = tableOf(category);
    QByteArray image(psStructSize(category), '\0');
    PsDataContainer c(category);
    // Random values inside each item's range (values outside it are brought
    // into it, see receivedImageEntersInRange); random bits for a field
    // whose item the schema does not name.
    QVector<quint32> numbers;
    QHash<QString, int> fieldOfKey;
    for (const Field &f : fields) {
      quint32 v = rng.generate();
      int id = 0;
      if (c.hasItemId(f.key) && (id = c.itemIdOfKey(f.key), PsGetParameterAttrib(PS::Category(category), id).isAssigned())) {
        const PsParameterAttrib &a = PsGetParameterAttrib(PS::Category(category), id);
        // The span is computed in 64 bits because an item with the range 0..4294967295 has 2^32
        // values, which would wrap to 0 in 32 bits and make the modulo divide by zero. With a
        // range of 2..6 the span is 5, and a random 13 becomes 2 + 13 % 5 = 5.
        const quint64 span = quint64(a.maximum) - a.minimum + 1;
        v = quint32(a.minimum + quint64(v) % span);
      }
      fieldOfKey.insert(f.key, numbers.size());
      numbers.append(v);
    }
    // The keyboard holds a zone's part bend range at the larger of the
    // zone's bend range down and up; a set takes it so from any image.
    if (category == PS::PATCH)
      for (quint16 zone = 0; zone < 4; ++zone) {
        // Gives the index of a zone's field in numbers, or -1 if the table lacks the key. The
        // check below must come before the indexes are used.
        const auto field = [&](const char *item) {
          return fieldOfKey.value(c.makeKey(PS::parameterId(PS::PATCH, item), {zone}, 0), -1);
        };
        const int range = field("PATCH_PART_BEND_RANGE"), low = field("PATCH_ETC_ZONE_BENDRANGE_LOW"),
                  high = field("PATCH_ETC_ZONE_BENDRANGE_HI");
        QVERIFY(range >= 0 && low >= 0 && high >= 0);
        // With 3 for down and 7 for up, the image gets 7. A random value here would be replaced on
        // receipt and the bytes sent back would differ.
        numbers[range] = qMax(numbers.at(low), numbers.at(high));
      }
    for (int i = 0; i < fields.size(); ++i)
      QVERIFY(PsStructCodec::setBits(image, numbers.at(i), fields.at(i).first, fields.at(i).last));
    // setBits lengthens an image when a field ends past it, so an unchanged size shows that the
    // whole table fits the structure.
    QCOMPARE(image.size(), psStructSize(category));
    c.unlock();
    replaceFromImage(&c, image);
    const QByteArray back = toBulkImage(&c);
    QCOMPARE(back.size(), image.size());
    // Comparing field by field first lets a failure name the keys concerned. The byte comparison
    // after it also covers bits that belong to no field, which are zero in the image built above.
    QStringList differing;
    for (const Field &f : fields)
      if (PsStructCodec::getBits(back, f.first, f.last) !=
          PsStructCodec::getBits(image, f.first, f.last))
        differing.append(f.key);
    QVERIFY2(differing.isEmpty(), qPrintable(differing.mid(0, 5).join(' ')));
    QVERIFY(back == image);
    // Taking in an image must not send its values back over the link.
    QVERIFY(link.writes.isEmpty());
  }

  // Fault 9: a received image whose fields hold more than their items'
  // ranges (a field's bits can) enters the container in range, by
  // replaceFromImage and by the decoded pairs alike; the image sent back
  // holds the clamped values.
  void receivedImageEntersInRange_data() {
    QTest::addColumn<int>("field");    // the value put in the image
    QTest::addColumn<int>("expected"); // the value the container holds
    QTest::newRow("above the maximum") << 7 << 6;
    QTest::newRow("below the minimum") << 0 << 2;
    QTest::newRow("in range") << 3 << 3;
  }
  void receivedImageEntersInRange() {
    QFETCH(int, field);
    QFETCH(int, expected);
    RecordingLink link;
    // TONE_TONE_OCT_SHIFT: three bits, range 2..6.
    PsDataContainer c(PS::TONE), plain(PS::TONE);
    const int id = PS::parameterId(PS::TONE, "TONE_TONE_OCT_SHIFT");
    const QString key = c.makeKey(id, {}, 0);
    QCOMPARE(PsGetParameterAttrib(PS::TONE, id).minimum, 2u);
    QCOMPARE(PsGetParameterAttrib(PS::TONE, id).maximum, 6u);
    // Starts from the image of a new container and alters one field, so the rest of the set holds
    // its usual values.
    QHash<QString, int> ints = PsStructCodec::decodeToHash(PS::TONE, toBulkImage(&c));
    ints[key] = field;
    const QByteArray image = PsStructCodec::encode(PS::TONE, ints);
    // Encoding doesn't apply the item's range: the image really holds 7 or 0 here, so the
    // correction seen below happens on the way into the container.
    QCOMPARE(PsStructCodec::decodeToHash(PS::TONE, image).value(key), field);
    c.unlock();
    replaceFromImage(&c, image);
    QCOMPARE(c.valueForKey(key), c.valueStringForKey(key, expected));
    QCOMPARE(c.intValueForKey(key), expected);
    QCOMPARE(PsStructCodec::decodeToHash(PS::TONE, toBulkImage(&c)).value(key), expected);
    plain.unlock();
    plain.sendEnable -= 1;
    // The same pairs are applied twice, with true and then false.
    // replaceFromImageMatchesDecodedPairs uses this sequence too and holds its result equal to
    // that of replaceFromImage.
    applyDecodedValues(&plain, PsStructCodec::decode(PS::TONE, image), true);
    applyDecodedValues(&plain, PsStructCodec::decode(PS::TONE, image), false);
    QCOMPARE(plain.intValueForKey(key), expected);
  }

  // A member the structure places without an item id has no range but its
  // field's: a value beyond it (a hand-edited set) enters the byte image and
  // the C source at the field's nearest end instead of wrapping, and a text
  // that is no number reads as 0, in fields of every width.
  void membersWithoutAnIdAreHeldToTheirField_data() {
    // Each row gives the stored text, the field's width and the number expected in both outputs.
    // The width is there to be checked against the table, so that an expected end such as 255
    // can't outlive a change of the field.
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<quint32>("expected");
    const QString top = "0:0|PATCH_DRUM_INSTRUMENTS_SPLITS_RANGE_TOP|0";
    const QString reserved0 = "0|PATCH_TONE_ADDITIONAL_RESERVED_0|0";
    const QString reserved3 = "0|PATCH_TONE_ADDITIONAL_RESERVED_3|0";
    const QString bypass = "0|PATCH_PART_DSP_BYPASS|0";
    const QString portamento = "3|PATCH_TONE_ADDITIONAL_PORTAMENTO_ONOFF|0";
    const QString revSend = "|DSP_DSP_REV_SEND|0";
    const QString onValue = "0|DSP_DSP_PANEL_SW_ASSIGN_ON_VALUE|0";
    const int patch = PS::PATCH, dsp = PS::DSP;
    QTest::newRow("8 bits, above") << patch << top << "300" << 8 << 255u;
    QTest::newRow("8 bits, top") << patch << top << "255" << 8 << 255u;
    QTest::newRow("8 bits, in range") << patch << top << "44" << 8 << 44u;
    QTest::newRow("8 bits, negative") << patch << top << "-5" << 8 << 0u;
    QTest::newRow("8 bits, no number") << patch << top << "abc" << 8 << 0u;
    QTest::newRow("8 bits, empty") << patch << top << "" << 8 << 0u;
    QTest::newRow("16 bits, above") << patch << reserved0 << "70000" << 16 << 65535u;
    // "1e3" counts as text that is no number and gives 0, not 1000.
    QTest::newRow("16 bits, no number") << patch << reserved0 << "1e3" << 16 << 0u;
    QTest::newRow("32 bits, no number") << patch << reserved3 << "abc" << 32 << 0u;
    QTest::newRow("32 bits, top") << patch << reserved3 << "4294967295" << 32 << 4294967295u;
    // Too large a number must be told apart from unreadable text: this one goes to the top of the
    // field, while "abc" in the same field gives 0.
    QTest::newRow("32 bits, beyond 32 bits") << patch << reserved3 << "99999999999" << 32 << 4294967295u;
    QTest::newRow("32 bits, negative") << patch << reserved3 << "-1" << 32 << 0u;
    QTest::newRow("1 bit, above") << patch << bypass << "2" << 1 << 1u;
    QTest::newRow("1 bit, no number") << patch << portamento << "on" << 1 << 0u;
    QTest::newRow("DSP 8 bits, above") << dsp << revSend << "300" << 8 << 255u;
    QTest::newRow("DSP 8 bits, no number") << dsp << onValue << "abc" << 8 << 0u;
  }
  void membersWithoutAnIdAreHeldToTheirField() {
    QFETCH(int, category);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(quint32, expected);
    const PS::Category cat = PS::Category(category);
    PsDataContainer c(cat);
    QVERIFY(!c.hasItemId(key));
    int found = 0;
    for (const Field &f : tableOf(cat))
      if (f.key == key) {
        QCOMPARE(int(f.last - f.first + 1), width);
        ++found;
      }
    // Without this count, a key missing from the table would skip the width check above unnoticed.
    QCOMPARE(found, 1);
    // The text is put straight into the map, past setValueForKey, so whatever it holds reaches the
    // two writers unchanged.
    c.values.insert(key, text);
    // The hash holds int, so 4294967295 arrives as -1; the cast restores the unsigned number.
    QCOMPARE(quint32(PsStructCodec::decodeToHash(cat, toBulkImage(&c)).value(key)), expected);
    // The placeholder is written as the category's template has it: PATCH marks a member without
    // an id with "$$=", while DSP names it like any other key.
    const QString placeholder = cat == PS::PATCH ? "$$=" + key + "$$." : "$$" + key + "$$.";
    QCOMPARE(fillPsSourceTemplate(splitPsSourceTemplateText(placeholder), &c),
             QString::number(expected) + '.');
  }

  // replaceFromImage takes each category's keys apart once; what it stores
  // and signals is what applying the decoded pairs one by one gives.
  void replaceFromImageMatchesDecodedPairs_data() { roundTripRandomImages_data(); }
  void replaceFromImageMatchesDecodedPairs() {
    QFETCH(int, category);
    RecordingLink link;
    QRandomGenerator rng(quint32(category) * 104729u + 3u);
    QByteArray image(psStructSize(category), '\0');
    // Plain random bytes, not held to the items' ranges, so the two ways must also agree on how
    // values are corrected.
    for (char &b : image)
      b = char(rng.generate());
    PsDataContainer fast(category), plain(category);
    QStringList fastOrder, plainOrder;
    for (auto *c : {&fast, &plain}) {
      c->unlock();
      c->localKeys.insert(tableOf(category).value(1).key); // one key the image must not touch
      c->values.insert(tableOf(category).value(1).key, QStringLiteral("kept"));
      connect(c, QOverload<kiv::ted::data::PsDataContainer *, QString>::of(&PsDataContainer::changed),
              this, [&, c](PsDataContainer *, const QString &key) {
                (c == &fast ? fastOrder : plainOrder).append(key);
              });
    }
    // fast takes the image in one call. plain goes through the steps by hand, and their order
    // matters: hold back sending, clear the old values, apply the pairs with true, then with
    // false, and release sending.
    replaceFromImage(&fast, image);
    plain.sendEnable -= 1;
    plain.clear(false);
    const PsStructCodec::PairList pairs = PsStructCodec::decode(PS::Category(category), image);
    applyDecodedValues(&plain, pairs, true);
    applyDecodedValues(&plain, pairs, false);
    plain.sendEnable += 1;
    QCOMPARE(fast.values, plain.values);
    // The order of the signals is compared as well as the values, because listeners see the keys
    // in that order.
    QCOMPARE(fastOrder, plainOrder);
    QVERIFY(link.writes.isEmpty());
  }

  void replaceFromImageRules() {
    RecordingLink link;
    PsDataContainer c(PS::WAVEDATA);
    c.unlock();
    c.sendEnable = 0;
    c.values.insert("stale", "1");
    // A local key without a value: the image has 256 for it, but it must neither enter the
    // container nor be signalled, which leaves one key and one signal below.
    c.localKeys.insert("|WAVEDATA_INFO_SIZE|0");
    QSignalSpy byKey(&c, SIGNAL(changed(kiv::ted::data::PsDataContainer *, QString)));
    // The first four bytes are 0x00345678, or 3430008, which is inside the item's range and so
    // enters unchanged.
    replaceFromImage(&c, QByteArray::fromHex("7856340000010000"));
    // The send counter has to come back to the value it had before the call.
    QCOMPARE(c.sendEnable, 0);
    QVERIFY(link.writes.isEmpty());
    QCOMPARE(c.values.keys(), QStringList({"|WAVEDATA_INFO_ADDRESS|0"}));
    QCOMPARE(c.valueForKey("|WAVEDATA_INFO_ADDRESS|0"), QString("3430008"));
    QCOMPARE(byKey.size(), 1);
    // A short image never reads past its end.
    replaceFromImage(&c, QByteArray::fromHex("ff"));
    // Only the lowest byte is present; the missing upper bits read as 0, which gives 255.
    QCOMPARE(c.valueForKey("|WAVEDATA_INFO_ADDRESS|0"), QString("255"));
  }

  // The first container is left locked. Receiving an image empties it and stores nothing in it,
  // but the values still go on to the unlocked container linked to it, which sends one write for
  // each of the two items.
  void lockedContainerFeedsLinks() {
    RecordingLink link;
    PsDataContainer locked(PS::WAVEDATA);
    PsDataContainer other(PS::WAVEDATA);
    other.unlock();
    locked.values.insert("|WAVEDATA_INFO_SIZE|0", "7");
    locked.linkedContainers.append(&other);
    replaceFromImage(&locked, QByteArray::fromHex("0100000002000000"));
    QVERIFY(locked.values.isEmpty());
    QCOMPARE(other.valueForKey("|WAVEDATA_INFO_SIZE|0"), QString("2"));
    // The linked container follows its own send counter.
    QCOMPARE(link.writes.size(), 2);
  }

  void firstSendItemsGoFirst() {
    PsDataContainer c(PS::WAVEDATA);
    c.unlock();
    QStringList order;
    connect(&c, QOverload<kiv::ted::data::PsDataContainer *, QString>::of(&PsDataContainer::changed),
            this, [&](PsDataContainer *, const QString &key) { order.append(key); });
    // Registers an item as a pair of category and item id, here WAVEDATA_INFO_SIZE. The list isn't
    // part of the container and the entry stays in it after this test, so signal orders checked
    // for WAVEDATA further down have to allow for it.
    addFirstSendItem(qMakePair(int(PS::WAVEDATA), 1));
    QVERIFY(firstSendItems().contains(qMakePair(int(PS::WAVEDATA), 1)));
    replaceFromImage(&c, QByteArray::fromHex("0100000002000000"));
    // The table places the address first, so the reversed order comes from the registration.
    QCOMPARE(order, QStringList({"|WAVEDATA_INFO_SIZE|0", "|WAVEDATA_INFO_ADDRESS|0"}));
  }

  void containerImagesAndEquality() {
    PsDataContainer a(PS::WAVEPARAM), b(PS::WAVEPARAM);
    a.unlock();
    b.unlock();
    QVERIFY(a == b);
    a.setValueForKey("PCM", "|WAVEPARAM_WAVE_FORMAT|0");
    QVERIFY(a != b);
    b.setValueForKey("3", "|WAVEPARAM_WAVE_FORMAT|0"); // a name list of its own; "3" is not a name
    // Equality goes by the number an item stands for: a was given the name "PCM" and b the text
    // "3", and the last check shows that PCM goes into the image as 3.
    QVERIFY(a == b);
    // Keys the list does not name are ignored.
    b.values.insert("|NOT_A_KEY|0", "5");
    QVERIFY(a == b);
    const auto h = PsStructCodec::decodeToHash(PS::WAVEPARAM, toBulkImage(&a));
    QCOMPARE(h.value("|WAVEPARAM_WAVE_FORMAT|0"), 3);
  }

  void replaceAllSignalsEveryKey() {
    PsDataContainer c(PS::WAVEDATA);
    QSignalSpy byKey(&c, SIGNAL(changed(kiv::ted::data::PsDataContainer *, QString)));
    PsDataContainer::replaceAll(&c, {{"|WAVEDATA_INFO_SIZE|0", "9"}});
    QCOMPARE(c.values.size(), 1);
    // One signal for each key of the category, so also for the address, which the new values don't
    // contain. The new value is stored although the container was not unlocked.
    QCOMPARE(byKey.size(), 2);
  }
};

VQ_TEST_MAIN_CORE(TstPsStructCodec)
#include "tst_psstructcodec.moc"

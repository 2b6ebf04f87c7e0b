/*
 * Checks the data category singletons against fixed tables: how a category number leads to a
 * singleton, which constants it reports, and how it numbers blocks, finds templates, makes file
 * objects and picks blocks for sending. Qt Test pairs a slot ending in _data with the slot of the
 * same name: the first lays out rows, the second runs once per row and fetches the columns by
 * name. The tests share KeyboardInfo::current, on which versions and template folders depend, so a
 * test may switch models as long as init() sets it again.
 */
#include "tests/support/testmain.h"

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/file/vdfile.h"
#include "lb/source/midi/ps/ps.h"

#include <QVariant>

using namespace kiv::lorb::data;
using kiv::lorb::comm::BulkBlock;
namespace file = kiv::lorb::file;

// QTest::addColumn and QFETCH keep values by meta type, so this pointer type has to be declared.
// The macro specialises a global template and must stand outside any namespace, ahead of the first
// use.
Q_DECLARE_METATYPE(const KeyboardInfo *)

namespace {

// Gives instance() results and nullptr the one static type const DataCategory *. Test rows go by
// the exact type: a pointer to a derived class streamed into a DataCategory column would be a type
// mismatch at run time, not a conversion.
const DataCategory *C(const DataCategory *c) { return c; }

} // namespace

class TestDataCategory : public QObject {
  Q_OBJECT

private slots:
  // Runs before a test slot and again before each of its data rows, so a model set by one test
  // does not reach the next. The _data slots run earlier than init(), so their rows must not
  // depend on the current model.
  void init() { KeyboardInfo::current = Ld520Info::instance(); }

  void factory_data() {
    QTest::addColumn<int>("ps");
    QTest::addColumn<const DataCategory *>("expected");
    QTest::newRow("2") << 2 << C(PatchDataCategory::instance());
    // Two numbers lead to melody: 5 is the category's own, and 3 is TONE, which is resolved
    // through a user index and gives melody when none is passed.
    QTest::newRow("3") << 3 << C(MelodyDataCategory::instance());
    QTest::newRow("5") << 5 << C(MelodyDataCategory::instance());
    QTest::newRow("6") << 6 << C(DrumDataCategory::instance());
    QTest::newRow("9") << 9 << C(LayerToneDataCategory::instance());
    QTest::newRow("16") << 16 << C(DspDataCategory::instance());
    QTest::newRow("34") << 34 << C(ArpeggioDataCategory::instance());
    QTest::newRow("35") << 35 << C(PhraseDataCategory::instance());
    QTest::newRow("36") << 36 << C(SongDataCategory::instance());
    QTest::newRow("42") << 42 << C(SpecDataCategory::instance());
    QTest::newRow("0") << 0 << C(nullptr);
    QTest::newRow("1") << 1 << C(nullptr);
    QTest::newRow("64") << 64 << C(nullptr);
    QTest::newRow("65") << 65 << C(nullptr);
    QTest::newRow("-1") << -1 << C(nullptr);
  }
  void factory() {
    QFETCH(int, ps);
    QFETCH(const DataCategory *, expected);
    QCOMPARE(DataCategory::categoryFromPsCategory(ps), expected);
    QCOMPARE(categoryFromPsCategory(ps, 0), expected);
  }

  // TONE resolves to the category of user tone userIndex: the tone number is
  // the TONE preset count plus the index.
  void toneUserIndex() {
    namespace PS = kiv::lorb::sysex::PS;
    const int presets = PS::categoryInfo(PS::TONE).count[PS::PRESET];
    QVERIFY(presets == 1170 || presets == 970);
    const KeyboardInfo *m = KeyboardInfo::current;
    // The last two indexes lie far outside: with 1170 presets they make tone numbers 6170 and
    // -830. The lookup has to cope with these and still agree with psCategoryOfTone().
    for (int index : {0, 100, 300, 570, 599, 630, 700, 5000, -2000}) {
      // An answer of 0 means that no category holds this tone number, and must come out as null.
      // Any other answer goes through the one-argument lookup, so the indexed call is checked
      // against the two steps done by hand.
      const int ps = m->psCategoryOfTone(presets + index);
      QCOMPARE(DataCategory::categoryFromPsCategory(3, index),
               ps ? DataCategory::categoryFromPsCategory(ps) : static_cast<const DataCategory *>(nullptr));
    }
    // These expectations need exact tone numbers. With 970 presets, index 240 would be tone 1210
    // and not 1410, so they are skipped then.
    if (presets == 1170) {
      QCOMPARE(DataCategory::categoryFromPsCategory(3, 240), C(LayerToneDataCategory::instance())); // 1410
      QCOMPARE(DataCategory::categoryFromPsCategory(3, 570), C(DrumDataCategory::instance()));      // 1740
      QCOMPARE(DataCategory::categoryFromPsCategory(3, 630), C(nullptr));                           // 1800
    }
    QVERIFY(DataCategory::isToneCategory(3));
    QVERIFY(isToneCategory(6));
    QVERIFY(!DataCategory::isToneCategory(2));
    QVERIFY(!DataCategory::isToneCategory(1));
  }

  void values_data() {
    QTest::addColumn<const DataCategory *>("c");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("ps");
    // Categories of the blocks that make up an item, in sending order: the own block, then TONE,
    // so {6, 3} for drum. A melody item is a plain TONE block, hence {3} although the category's
    // own number is 5.
    QTest::addColumn<QList<int>>("psList");
    // own and tone are positions in psList, not category numbers: 0 and 1 for drum, pointing at 6
    // and 3. With a single block both are 0, even if that block is not TONE, as for patch.
    QTest::addColumn<int>("own");
    QTest::addColumn<int>("tone");
    QTest::addColumn<int>("transfer");
    QTest::addColumn<int>("memCat");
    // One letter per property at a fixed position, a dash meaning no. For phrase, uc-lm reads as
    // usage, clearable, no setting, size limit, capacity. values() looks at positions 0 to 4, so
    // the string needs five characters.
    QTest::addColumn<QString>("flags"); // usage, clearable, setting, sizeLimit, capacity
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("icon");
    QTest::newRow("melody") << C(MelodyDataCategory::instance()) << ".QTN" << "Melody Tone" << "MELODY" << 5
                            << QList<int>{3} << 0 << 0 << 3 << -1 << "-c---" << "PresetMelodyNameList.txt" << 0
                            << "tone";
    QTest::newRow("drum") << C(DrumDataCategory::instance()) << ".QDR" << "Drum Tone" << "DRUM" << 6
                          << QList<int>{6, 3} << 0 << 1 << 3 << -1 << "-c---" << "PresetDrumNameList.txt" << 0
                          << "drum";
    QTest::newRow("layer") << C(LayerToneDataCategory::instance()) << ".QLT" << "Tessel Layer Tone" << "LAYERTONE"
                           << 9 << QList<int>{9, 3} << 0 << 1 << 3 << -1 << "-c---" << "PresetLayerNameList.txt"
                           << 0 << "layertone";
    QTest::newRow("patch") << C(PatchDataCategory::instance()) << ".QPF" << "Stage Setting" << "PATCH" << 2
                           << QList<int>{2} << 0 << 0 << 2 << -1 << "-c---" << "PresetPatchNameList.txt" << 1
                           << "performance%1_520";
    QTest::newRow("phrase") << C(PhraseDataCategory::instance()) << ".QPH" << "Phrase" << "PHRASE" << 35
                            << QList<int>{35} << 0 << 0 << 35 << 44 << "uc-lm" << "PresetPhraseNameList.txt" << 2
                            << "phrase";
    QTest::newRow("song") << C(SongDataCategory::instance()) << ".QSQ" << "Song Sequencer" << "SONG" << 36
                          << QList<int>{36} << 0 << 0 << 36 << -1 << "-c---" << "PresetSongNameList.txt" << 2
                          << "song";
    QTest::newRow("arpeggio") << C(ArpeggioDataCategory::instance()) << ".QAR" << "Arpeggio" << "ARPEGGIO" << 34
                              << QList<int>{34} << 0 << 0 << 34 << -1 << "-c---" << "PresetArpeggioNameList.txt"
                              << 1 << "arpeggiator";
    QTest::newRow("spec") << C(SpecDataCategory::instance()) << ".QST" << "Setting" << "SPEC" << 42
                          << QList<int>{42} << 0 << 0 << 42 << -1 << "--s--" << "" << 2 << "setting";
    // The spec and dsp rows differ in the key and the category numbers alone. Extension, name,
    // icon and flags are the same, so none of those can tell the two apart.
    QTest::newRow("dsp") << C(DspDataCategory::instance()) << ".QST" << "Setting" << "DSP" << 16 << QList<int>{16}
                         << 0 << 0 << 16 << -1 << "--s--" << "" << 2 << "setting";
  }
  void values() {
    QFETCH(const DataCategory *, c);
    QFETCH(QString, ext);
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(int, ps);
    QFETCH(QList<int>, psList);
    QFETCH(int, own);
    QFETCH(int, tone);
    QFETCH(int, transfer);
    QFETCH(int, memCat);
    QFETCH(QString, flags);
    QFETCH(QString, list);
    QFETCH(int, kind);
    QFETCH(QString, icon);
    QCOMPARE(c->extension(), ext);
    QCOMPARE(c->extensions(), QStringList{ext});
    QCOMPARE(c->nameFilters(), QStringList{QLatin1Char('*') + ext});
    QCOMPARE(c->displayName(), name);
    QCOMPARE(c->categoryKey(), key);
    QCOMPARE(c->psCategory(), ps);
    QCOMPARE(c->psCategories(), psList);
    QCOMPARE(c->ownBlockIndex(), own);
    QCOMPARE(c->toneBlockIndex(), tone);
    QCOMPARE(c->transferPsCategory(), transfer);
    QCOMPARE(c->memoryCategoryNumber(), memCat);
    QCOMPARE(c->showsMemoryUsage(), flags.at(0) == QLatin1Char('u'));
    QCOMPARE(c->isClearable(), flags.at(1) == QLatin1Char('c'));
    QCOMPARE(c->isSettingCategory(), flags.at(2) == QLatin1Char('s'));
    QCOMPARE(c->hasItemSizeLimit(), flags.at(3) == QLatin1Char('l'));
    QCOMPARE(c->hasMemoryCapacity(), flags.at(4) == QLatin1Char('m'));
    QCOMPARE(c->presetNameListFile(), list);
    QCOMPARE(c->dataKind(), kind);
    QCOMPARE(c->memoryType(), 1);
    QVERIFY(c->hasAreas());
    QVERIFY(c->areaRecordFlag());
    // The class tree has to agree with the numbers: 5, 6 and 9 derive from ToneDataCategory and
    // the others do not, for which the cast gives null.
    const bool isTone = qobject_cast<const ToneDataCategory *>(c) != nullptr;
    QCOMPARE(isTone, ps == 5 || ps == 6 || ps == 9);
    // The icons exist as resources.
    for (int size : {24, 16}) {
      // A name with %1 takes the size in its middle, as in performance24_520.png; a plain one
      // takes it at the end, as in tone24.png.
      const QString path = QStringLiteral(":/images/%1.png")
                               .arg(icon.contains(QLatin1String("%1")) ? icon.arg(size) : icon + QString::number(size));
      QVERIFY2(QFile::exists(path), qPrintable(path));
      const QIcon i = size == 24 ? c->largeIcon() : c->smallIcon();
      QVERIFY(!i.isNull());
      // An icon without sizes makes value(0) return an invalid QSize, which fails the comparison,
      // whereas at(0) would read past the end of the list.
      QCOMPARE(i.availableSizes().value(0), QSize(size, size));
    }
    QVERIFY(!c->itemIcon(0).isNull());
    // Pointers travel in QVariants under the registered name.
    const QVariant v = QVariant::fromValue(c);
    QCOMPARE(v.value<const DataCategory *>(), c);
    // QMetaType looks names up by their exact text, so this spelling must stay in step with the
    // registration. A name it does not know gives UnknownType.
    QVERIFY(QMetaType::type("kiv::lorb::data::const_DataCategory*") != QMetaType::UnknownType);
  }

  void toneExtras() {
    QCOMPARE(MelodyDataCategory::instance()->userIndexOffset(), 443);
    QCOMPARE(DrumDataCategory::instance()->userIndexOffset(), 39);
    QCOMPARE(LayerToneDataCategory::instance()->userIndexOffset(), 100);
    QVERIFY(MelodyDataCategory::instance()->extraName().isEmpty());
    // Spec and Dsp: two instances with the same extension and name.
    QVERIFY(C(SpecDataCategory::instance()) != C(DspDataCategory::instance()));
    // As many as values_data() has rows. A new category needs a row there too, or its constants go
    // unchecked.
    QCOMPARE(DataCategory::allCategories().size(), 9);
  }

  // area is the number of the block at position blockIndex; the result lists the numbers of both
  // blocks, own block first. For drum the TONE number lies 420 above the own one, so position 0
  // with 3 and position 1 with 423 both give {3, 423}. For layer the distance is 450.
  void blockNumbers_data() {
    QTest::addColumn<const DataCategory *>("c");
    QTest::addColumn<int>("blockIndex");
    QTest::addColumn<int>("area");
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("drum 0") << C(DrumDataCategory::instance()) << 0 << 3 << QList<int>{3, 423};
    QTest::newRow("drum 1") << C(DrumDataCategory::instance()) << 1 << 423 << QList<int>{3, 423};
    // A position past the last block counts as the last: 5 is taken as 1, so 425 is read as a TONE
    // number and the own one is 425 - 420 = 5. A negative position gives an empty list instead.
    QTest::newRow("drum 5 -> 1") << C(DrumDataCategory::instance()) << 5 << 425 << QList<int>{5, 425};
    QTest::newRow("drum -1") << C(DrumDataCategory::instance()) << -1 << 3 << QList<int>{};
    QTest::newRow("layer 0") << C(LayerToneDataCategory::instance()) << 0 << 7 << QList<int>{7, 457};
    QTest::newRow("layer 1") << C(LayerToneDataCategory::instance()) << 1 << 457 << QList<int>{7, 457};
    // Melody gives two equal numbers although psCategories() lists one block for it, so the length
    // of this list does not tell how many blocks an item has.
    QTest::newRow("melody 0") << C(MelodyDataCategory::instance()) << 0 << 5 << QList<int>{5, 5};
    QTest::newRow("melody 1") << C(MelodyDataCategory::instance()) << 1 << 5 << QList<int>{5, 5};
    QTest::newRow("melody -1") << C(MelodyDataCategory::instance()) << -1 << 5 << QList<int>{};
    QTest::newRow("patch") << C(PatchDataCategory::instance()) << 0 << 12 << QList<int>{12};
    QTest::newRow("patch any index") << C(PatchDataCategory::instance()) << 3 << 12 << QList<int>{12};
    QTest::newRow("phrase") << C(PhraseDataCategory::instance()) << 0 << 999 << QList<int>{999};
  }
  void blockNumbers() {
    QFETCH(const DataCategory *, c);
    QFETCH(int, blockIndex);
    QFETCH(int, area);
    QFETCH(QList<int>, numbers);
    QCOMPARE(c->blockNumbers(blockIndex, area), numbers);
  }

  // The two conversions must undo each other: 7 + 450 = 457 for layer, and back. Melody and patch
  // keep the number unchanged in both directions that are tested.
  void toneAreaNumbers() {
    const DataCategory *layer = LayerToneDataCategory::instance();
    QCOMPARE(layer->toneBlockNumbers(457), (QList<int>{7, 457}));
    QCOMPARE(layer->toToneAreaNumber(7), 457);
    QCOMPARE(layer->fromToneAreaNumber(457), 7);
    // The drum distance of 420 must hold on all known models. The loop leaves the last model set,
    // so the checks after it run on that one.
    for (const KeyboardInfo *m : KeyboardInfo::knownModels()) {
      KeyboardInfo::current = m;
      QCOMPARE(DrumDataCategory::instance()->toToneAreaNumber(3), 423);
      QCOMPARE(DrumDataCategory::instance()->fromToneAreaNumber(423), 3);
    }
    QCOMPARE(MelodyDataCategory::instance()->toToneAreaNumber(5), 5);
    QCOMPARE(MelodyDataCategory::instance()->fromToneAreaNumber(5), 5);
    QCOMPARE(PatchDataCategory::instance()->toToneAreaNumber(5), 5);
    QCOMPARE(PatchDataCategory::instance()->toneBlockNumbers(5), QList<int>{5});
  }

  void emptyTemplatePaths_data() {
    QTest::addColumn<const KeyboardInfo *>("model");
    QTest::addColumn<QString>("dir");
    // 520, 0100 and 470 share a folder, while 0110 has its own. The cast gives the exact column
    // type, as C() does for categories.
    QTest::newRow("520") << static_cast<const KeyboardInfo *>(Ld520Info::instance()) << "520";
    QTest::newRow("0100") << static_cast<const KeyboardInfo *>(Ld520v0100Info::instance()) << "520";
    QTest::newRow("0110") << static_cast<const KeyboardInfo *>(Ld520v0110Info::instance()) << "520v0110";
    QTest::newRow("470") << static_cast<const KeyboardInfo *>(Ld470Info::instance()) << "520";
  }
  void emptyTemplatePaths() {
    QFETCH(const KeyboardInfo *, model);
    QFETCH(QString, dir);
    KeyboardInfo::current = model;
    const QString base = QStringLiteral(":/empty/") + dir + QLatin1Char('/');
    QCOMPARE(MelodyDataCategory::instance()->emptyTemplatePath(5), base + "Untitled_Piano.QTN");
    QCOMPARE(MelodyDataCategory::instance()->emptyTemplatePath(33), base + "Untitled_Organ.QTN");
    QCOMPARE(DrumDataCategory::instance()->emptyTemplatePath(5), base + "Untitled.QDR");
    QCOMPARE(SpecDataCategory::instance()->emptyTemplatePath(0), base + "Untitled.QST");
    // Every template the categories name exists, except the setting ones and
    // the melody areas from 130 on.
    for (const DataCategory *c : DataCategory::allCategories()) {
      const bool setting = c->isSettingCategory();
      // A setting category still names a path, such as Untitled.QST, but nothing lies there and
      // emptyTemplateData() comes back empty. Callers have to look at the data; a path alone
      // proves nothing.
      QCOMPARE(QFile::exists(c->emptyTemplatePath(0)), !setting);
      QCOMPARE(c->emptyTemplateData(0).isEmpty(), setting);
    }
    // Samples from the range of melody areas that have a template, up to the last one, 129. From
    // there on the data is empty.
    for (int area : {0, 10, 30, 40, 50, 100, 129})
      QVERIFY(QFile::exists(MelodyDataCategory::instance()->emptyTemplatePath(area)));
    QVERIFY(MelodyDataCategory::instance()->emptyTemplateData(130).isEmpty());
  }

  // Every shipped template parses with its category's file class on the
  // models that use its folder, with the version of that folder.
  void templatesParse() {
    for (const KeyboardInfo *m : KeyboardInfo::knownModels()) {
      KeyboardInfo::current = m;
      for (const DataCategory *c : DataCategory::allCategories()) {
        if (c->isSettingCategory())
          continue;
        for (int area : {0, 15, 35, 45, 60, 110}) {
          // The object is made after the model is set, because newFile() gives it the version of
          // the current model. Several areas are tried since the melody template changes with the
          // area, for example piano for 5 and organ for 33.
          const QSharedPointer<file::VdFile> f = c->newFile();
          QCOMPARE(f->parse(c->emptyTemplateData(area)), file::FileOk);
          QCOMPARE(f->versionValue().toUInt(), m == Ld520v0110Info::instance() ? 4u : 3u);
        }
      }
    }
  }

  void emptyDataSize_data() {
    QTest::addColumn<const DataCategory *>("c");
    QTest::addColumn<int>("size");
    QTest::newRow("melody") << C(MelodyDataCategory::instance()) << 412;
    // The size is the sum of the block bodies, without header or table: 6936 + 412 = 7348 for
    // drum, and 536 + 412 = 948 for layer.
    QTest::newRow("drum") << C(DrumDataCategory::instance()) << 7348;
    QTest::newRow("layer") << C(LayerToneDataCategory::instance()) << 948;
    QTest::newRow("patch") << C(PatchDataCategory::instance()) << 11612;
    QTest::newRow("phrase") << C(PhraseDataCategory::instance()) << 44;
    QTest::newRow("song") << C(SongDataCategory::instance()) << 32134;
    QTest::newRow("arpeggio") << C(ArpeggioDataCategory::instance()) << 200;
    QTest::newRow("spec") << C(SpecDataCategory::instance()) << 0;
    QTest::newRow("dsp") << C(DspDataCategory::instance()) << 0;
  }
  void emptyDataSize() {
    QFETCH(const DataCategory *, c);
    QFETCH(int, size);
    QCOMPARE(c->emptyDataSize(), size);
    QCOMPARE(c->emptyDataSize(), size);
  }

  // The sizes are those of the template bodies on every model.
  void emptyBodiesPerModel() {
    for (const KeyboardInfo *m : KeyboardInfo::knownModels()) {
      KeyboardInfo::current = m;
      const QSharedPointer<file::VdFile> drum = DrumDataCategory::instance()->newFile();
      QCOMPARE(drum->parse(DrumDataCategory::instance()->emptyTemplateData(0)), file::FileOk);
      const file::BlockList blocks = drum->blocks();
      QCOMPARE(blocks.size(), 2);
      QCOMPARE(blocks.at(0).first, 3); // TONE first in the template
      QCOMPARE(blocks.at(0).second.size(), 412);
      QCOMPARE(blocks.at(1).first, 6);
      QCOMPARE(blocks.at(1).second.size(), 6936);
      const QSharedPointer<file::VdFile> layer = LayerToneDataCategory::instance()->newFile();
      QCOMPARE(layer->parse(LayerToneDataCategory::instance()->emptyTemplateData(0)), file::FileOk);
      QCOMPARE(layer->blocks().at(0).first, 3);
      QCOMPARE(layer->blocks().at(1).second.size(), 536);
    }
  }

  void newFileClasses() {
    QVERIFY(MelodyDataCategory::instance()->newFile().dynamicCast<file::VdMelodyDataFile>());
    QVERIFY(DrumDataCategory::instance()->newFile().dynamicCast<file::VdDrumDataFile>());
    QVERIFY(LayerToneDataCategory::instance()->newFile().dynamicCast<file::VdLayerToneDataFile>());
    QVERIFY(PatchDataCategory::instance()->newFile().dynamicCast<file::VdPerformanceDataFile>());
    QVERIFY(PhraseDataCategory::instance()->newFile().dynamicCast<file::VdPhraseDataFile>());
    QVERIFY(SongDataCategory::instance()->newFile().dynamicCast<file::VdSongDataFile>());
    QVERIFY(ArpeggioDataCategory::instance()->newFile().dynamicCast<file::VdArpeggioDataFile>());
    QVERIFY(SpecDataCategory::instance()->newFile().dynamicCast<file::VdSettingDataFile>());
    QVERIFY(DspDataCategory::instance()->newFile().dynamicCast<file::VdSettingDataFile>());
    // The new object carries the current model's version.
    KeyboardInfo::current = Ld520v0110Info::instance();
    QCOMPARE(DrumDataCategory::instance()->newFile()->versionValue().toUInt(), 4u);
    QCOMPARE(SpecDataCategory::instance()->newFile()->versionValue().toUInt(), 0u);
    KeyboardInfo::current = Ld470Info::instance();
    QCOMPARE(PhraseDataCategory::instance()->newFile()->versionValue().toUInt(), 3u);
  }

  void sendBlocks_data() {
    QTest::addColumn<const DataCategory *>("c");
    QTest::addColumn<int>("area");
    // categories, numbers and sizes run in parallel, one entry per block in sending order. Drum
    // area 5 gives category 6 with number 5 and 6936 bytes, then category 3 with number 5 + 420 =
    // 425 and 412 bytes.
    QTest::addColumn<QList<int>>("categories");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QList<int>>("sizes");
    QTest::newRow("drum 5") << C(DrumDataCategory::instance()) << 5 << QList<int>{6, 3} << QList<int>{5, 425}
                            << QList<int>{6936, 412};
    QTest::newRow("layer 5") << C(LayerToneDataCategory::instance()) << 5 << QList<int>{9, 3}
                             << QList<int>{5, 455} << QList<int>{536, 412};
    QTest::newRow("melody 5") << C(MelodyDataCategory::instance()) << 5 << QList<int>{3} << QList<int>{5}
                              << QList<int>{412};
    QTest::newRow("patch 7") << C(PatchDataCategory::instance()) << 7 << QList<int>{2} << QList<int>{7}
                             << QList<int>{11612};
    QTest::newRow("phrase 999") << C(PhraseDataCategory::instance()) << 999 << QList<int>{35} << QList<int>{999}
                                << QList<int>{44};
  }
  void sendBlocks() {
    QFETCH(const DataCategory *, c);
    QFETCH(int, area);
    QFETCH(QList<int>, categories);
    QFETCH(QList<int>, numbers);
    QFETCH(QList<int>, sizes);
    // The shipped templates store TONE first; the own block still comes first.
    const QSharedPointer<file::VdFile> f = c->newFile();
    QCOMPARE(f->parse(c->emptyTemplateData(area)), file::FileOk);
    const QList<BulkBlock> blocks = c->sendBlocks(*f, area);
    // A failed QCOMPARE leaves the slot, so the loop is reached only if the expected lists have an
    // entry for each block.
    QCOMPARE(blocks.size(), categories.size());
    for (int i = 0; i < blocks.size(); ++i) {
      QCOMPARE(blocks.at(i).category, categories.at(i));
      QCOMPARE(blocks.at(i).memType, 1);
      QCOMPARE(blocks.at(i).number, numbers.at(i));
      QCOMPARE(blocks.at(i).data.size(), sizes.at(i));
    }
  }

  void sendBlocksOrderAndGaps() {
    file::VdDrumDataFile drum;
    drum.adoptModelVersion();
    const QByteArray tone("T"), own("D");
    // A drum file with TONE first, as read from disk in file order.
    QByteArray image;
    drum.setBlocks({{3, tone}, {6, own}});
    QCOMPARE(drum.build(image), file::FileOk);
    // adoptModelVersion() is not called on this object and the image is still accepted, because
    // parse() goes by the current model.
    file::VdDrumDataFile parsed;
    QCOMPARE(parsed.parse(image), file::FileOk);
    const DataCategory *c = DrumDataCategory::instance();
    QCOMPARE(c->splitIntoSendBlocks(parsed), (QList<QByteArray>{own, tone}));
    // A file lacking its TONE block gives fewer blocks, nothing else.
    file::VdDrumDataFile partial;
    partial.setBlocks({{6, own}});
    // Area 2 becomes the number of the own block. The absent TONE block raises no error, so a
    // caller that needs a whole item has to count the blocks.
    QCOMPARE(c->sendBlocks(partial, 2), (QList<BulkBlock>{BulkBlock(6, 1, 2, own)}));
    // A setting file holds PS category 42: the Dsp category finds no block of
    // its own category in it.
    file::VdSettingDataFile setting;
    // The file reports its body as category 42 whichever category asks. That matches spec, but not
    // dsp, whose number is 16.
    setting.setData("abc");
    QCOMPARE(SpecDataCategory::instance()->sendBlocks(setting, 0).size(), 1);
    QCOMPARE(DspDataCategory::instance()->sendBlocks(setting, 0).size(), 0);
  }

  void itemIcons() {
    // Every index of the phrase category but 0 asks the platform for the
    // icon of MIDI files; that may be a null icon, but never fails.
    PhraseDataCategory::instance()->itemIcon(1);
    QVERIFY(!PatchDataCategory::instance()->itemIcon(3).isNull());
  }
};

// The class is declared in a .cpp file, so the moc output for it has to be included below the
// class; without it the meta object would be undefined at link time.
VQ_TEST_MAIN(TestDataCategory)
#include "tst_datacategory.moc"

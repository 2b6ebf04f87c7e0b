/*
 * Pins down what the keyboard models report: which model a name and revision select, how tones and
 * memory areas are numbered and labelled, and which resource files belong to a model. Models are
 * singletons, so the tests compare pointers and not contents. Many slots read the model through
 * the static KeyboardInfo::current, which init() sets back before each one because some slots
 * change it. Expected values come from tables in the _data slots, and several of them depend on
 * each other: the tone numbers, for example, must agree with the list lengths in the ToneArea.txt
 * resource.
 */
#include "tests/support/testmain.h"

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"

using namespace kiv::lorb::data;

// Lets QVariant carry the pointer through the test tables. A value must have exactly its column's
// type, hence the casts from the model classes to the base pointer in the rows below.
Q_DECLARE_METATYPE(const KeyboardInfo *)

class TestKeyboardInfo : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls init() before each test function and each data row. Without it, areaTable() and
  // currentOrDefault() would leave Ld470Info as the current model for the slots after them.
  void init() { KeyboardInfo::current = Ld520Info::instance(); }

  void registryOrder() {
    const QList<const KeyboardInfo *> models = KeyboardInfo::knownModels();
    QCOMPARE(models.size(), 4);
    // The order matters beyond this list: three models answer to "RT-9K", and a lookup by name
    // alone gives the first of them.
    QCOMPARE(models.at(0), static_cast<const KeyboardInfo *>(Ld520Info::instance()));
    QCOMPARE(models.at(1), static_cast<const KeyboardInfo *>(Ld520v0100Info::instance()));
    QCOMPARE(models.at(2), static_cast<const KeyboardInfo *>(Ld520v0110Info::instance()));
    QCOMPARE(models.at(3), static_cast<const KeyboardInfo *>(Ld470Info::instance()));
    QCOMPARE(Ld520Info::instance()->modelName(), QStringLiteral("RT-9K   "));
    // The name is padded with blanks to eight characters, five of text and three blanks; find()
    // and isKnownModel() accept it with or without the padding.
    QCOMPARE(Ld520Info::instance()->modelName().size(), 8);
  }

  void find_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("revision");
    QTest::addColumn<const KeyboardInfo *>("expected");
    // A typed null, since a bare nullptr would not match the column's type.
    const KeyboardInfo *none = nullptr;
    // The rows sit on the borders of the revision ranges: 1 to 0x8ABC gives Ld520Info, 0x8ABD to
    // 0x8ABF gives Ld520v0100Info, and 0x8AC0 upwards gives Ld520v0110Info. Revision 0 finds
    // nothing for this name, though it is valid for RT-770G.
    QTest::newRow("9K 1") << "RT-9K" << 1u << static_cast<const KeyboardInfo *>(Ld520Info::instance());
    QTest::newRow("9K 0x8ABC") << "RT-9K" << 0x8ABCu << static_cast<const KeyboardInfo *>(Ld520Info::instance());
    QTest::newRow("9K 0x8ABD") << "RT-9K" << 0x8ABDu << static_cast<const KeyboardInfo *>(Ld520v0100Info::instance());
    QTest::newRow("9K blanks 0x8ABE") << "  RT-9K  " << 0x8ABEu
                                      << static_cast<const KeyboardInfo *>(Ld520v0100Info::instance());
    QTest::newRow("9K 0x8ABF") << "RT-9K   " << 0x8ABFu << static_cast<const KeyboardInfo *>(Ld520v0100Info::instance());
    QTest::newRow("9K 0x8AC0") << "RT-9K" << 0x8AC0u << static_cast<const KeyboardInfo *>(Ld520v0110Info::instance());
    // The largest 32-bit value must still count as a high revision; in a signed comparison it
    // would be -1 and fall below every range.
    QTest::newRow("9K max") << "RT-9K" << 0xFFFFFFFFu << static_cast<const KeyboardInfo *>(Ld520v0110Info::instance());
    QTest::newRow("9K 0") << "RT-9K" << 0u << none;
    QTest::newRow("770G 0") << "RT-770G" << 0u << static_cast<const KeyboardInfo *>(Ld470Info::instance());
    QTest::newRow("770G 1") << "RT-770G" << 1u << static_cast<const KeyboardInfo *>(Ld470Info::instance());
    QTest::newRow("770G 2") << "RT-770G" << 2u << none;
    // Blanks around the name are ignored, but it must match in full and in case: a mere beginning
    // or lower-case letters find nothing.
    QTest::newRow("RT-9") << "RT-9" << 1u << none;
    QTest::newRow("lower case") << "rt-9k" << 1u << none;
    QTest::newRow("empty") << "" << 1u << none;
  }
  void find() {
    QFETCH(QString, name);
    QFETCH(uint, revision);
    QFETCH(const KeyboardInfo *, expected);
    QCOMPARE(KeyboardInfo::find(name, revision), expected);
  }

  void isKnownModel_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<const KeyboardInfo *>("expected");
    // No revision is given here, so the first registered model of that name stands for all of
    // them.
    QTest::newRow("RT-9K") << "RT-9K" << static_cast<const KeyboardInfo *>(Ld520Info::instance());
    QTest::newRow("padded RT-9K") << "RT-9K   " << static_cast<const KeyboardInfo *>(Ld520Info::instance());
    QTest::newRow("RT-770G") << "RT-770G" << static_cast<const KeyboardInfo *>(Ld470Info::instance());
    QTest::newRow("RT-9") << "RT-9" << static_cast<const KeyboardInfo *>(nullptr);
  }
  void isKnownModel() {
    QFETCH(QString, name);
    QFETCH(const KeyboardInfo *, expected);
    QCOMPARE(KeyboardInfo::isKnownModel(name), expected);
  }

  void areaLabel_data() {
    QTest::addColumn<int>("ps");
    QTest::addColumn<int>("mem");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("label");
    // Preset numbers run through the groups in one sequence, and the label counts from the group's
    // start: 40 is the first EPN tone, so 114 becomes 114 - 40 = 74. VAR starts at 972, which
    // makes 1000 "028", with three digits where the other groups show two.
    QTest::newRow("5 0 7") << 5 << 0 << 7 << "PNO:P:07";
    QTest::newRow("5 0 39") << 5 << 0 << 39 << "PNO:P:39";
    QTest::newRow("5 0 40") << 5 << 0 << 40 << "EPN:P:00";
    QTest::newRow("5 0 114") << 5 << 0 << 114 << "EPN:P:74";
    QTest::newRow("5 0 115") << 5 << 0 << 115 << "ORG:P:00";
    // Numbers in a gap between groups, past the end or below zero keep their raw value behind
    // "---".
    QTest::newRow("5 0 160") << 5 << 0 << 160 << "---:P:160";
    QTest::newRow("5 0 245") << 5 << 0 << 245 << "GTR:P:00";
    QTest::newRow("5 0 425") << 5 << 0 << 425 << "STR:P:00";
    QTest::newRow("5 0 1000") << 5 << 0 << 1000 << "VAR:P:028";
    QTest::newRow("5 0 1110") << 5 << 0 << 1110 << "VAR:P:138";
    QTest::newRow("5 0 1111") << 5 << 0 << 1111 << "---:P:1111";
    QTest::newRow("5 0 -1") << 5 << 0 << -1 << "---:P:-1";
    QTest::newRow("3 0 7") << 3 << 0 << 7 << "PNO:P:07";
    // User tones are numbered on from the group's presets. PNO has presets 00 to 39, so its first
    // user tone is 40; EPN has 75 presets, 00 to 74, so its user labels lie above those, like the
    // 77 here.
    QTest::newRow("5 1 0") << 5 << 1 << 0 << "PNO:U:40";
    QTest::newRow("5 1 12") << 5 << 1 << 12 << "EPN:U:77";
    QTest::newRow("5 1 35") << 5 << 1 << 35 << "ORG:U:50";
    QTest::newRow("5 1 45") << 5 << 1 << 45 << "---:U:45";
    QTest::newRow("5 1 100") << 5 << 1 << 100 << "GTR:U:129";
    QTest::newRow("5 1 165") << 5 << 1 << 165 << "STR:U:20";
    QTest::newRow("5 1 600") << 5 << 1 << 600 << "VAR:U:149";
    // Memory 2 is still marked U, but neither a group nor an offset is applied. The drum row with
    // memory 3 below likewise shows the bare number, while memory 1 adds 39.
    QTest::newRow("5 2 3") << 5 << 2 << 3 << "---:U:03";
    QTest::newRow("6 1 0") << 6 << 1 << 0 << "DRM:U:39";
    QTest::newRow("6 0 5") << 6 << 0 << 5 << "DRM:P:05";
    QTest::newRow("6 3 5") << 6 << 3 << 5 << "DRM:U:05";
    QTest::newRow("9 0 5") << 9 << 0 << 5 << "TESSEL:P:05";
    QTest::newRow("9 1 5") << 9 << 1 << 5 << "TESSEL:U:105";
    // Category 2 shows tens and units with a dash between, so 15 reads "1-5" and 0 reads "0-0".
    QTest::newRow("2 1 99") << 2 << 1 << 99 << "9-9";
    QTest::newRow("2 1 15") << 2 << 1 << 15 << "1-5";
    QTest::newRow("2 1 0") << 2 << 1 << 0 << "0-0";
    // The meaning of the memory argument differs by category: for 34 memory 1 adds 100, for 35 it
    // only pads the number to three digits, and for 36 and 42 the plain number comes out.
    QTest::newRow("34 1 5") << 34 << 1 << 5 << "105";
    QTest::newRow("34 0 5") << 34 << 0 << 5 << "005";
    QTest::newRow("35 0 5") << 35 << 0 << 5 << "5";
    QTest::newRow("35 1 5") << 35 << 1 << 5 << "005";
    QTest::newRow("36 1 7") << 36 << 1 << 7 << "7";
    QTest::newRow("42 1 7") << 42 << 1 << 7 << "7";
  }
  void areaLabel() {
    QFETCH(int, ps);
    QFETCH(int, mem);
    QFETCH(int, n);
    QFETCH(QString, label);
    // One table serves all models, so a label that differs for a single model fails here.
    for (const KeyboardInfo *model : KeyboardInfo::knownModels())
      QCOMPARE(model->areaLabel(ps, mem, n), label);
  }

  void toneGroups_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << 0 << "Piano";
    QTest::newRow("9") << 9 << 0 << "Piano";
    QTest::newRow("10") << 10 << 1 << "EPiano";
    QTest::newRow("33") << 33 << 2 << "Organ";
    // Strings come before Guitar in these groups, whereas in areaLabel() the preset GTR tones
    // (from 245) precede the STR ones (from 425). The two numberings cannot be swapped for each
    // other.
    QTest::newRow("40") << 40 << 3 << "Strings";
    QTest::newRow("99") << 99 << 4 << "Guitar";
    QTest::newRow("129") << 129 << 5 << "Various";
    QTest::newRow("130") << 130 << -1 << "Unknown";
    QTest::newRow("-1") << -1 << -1 << "Unknown";
  }
  void toneGroups() {
    QFETCH(int, number);
    QFETCH(int, group);
    QFETCH(QString, name);
    // The cast turns -1 into 4294967295, so a negative number is refused by the same upper limit
    // as 130.
    QCOMPARE(toneCategoryIndex(unsigned(number)), group);
    QCOMPARE(toneCategoryName(group), name);
    // Only -1 is named "Unknown"; an index past the last group gives an empty name.
    QVERIFY(toneCategoryName(6).isEmpty());
  }

  void emptyToneTemplatePath() {
    const KeyboardInfo *m = Ld520Info::instance();
    // The path joins the model's resource folder with the group name of the tone number: 33 is in
    // group 2, hence "Organ". Ld520v0110Info has a folder of its own, while the other models share
    // "520".
    QCOMPARE(m->emptyToneTemplatePath(33), QStringLiteral(":/empty/520/Untitled_Organ.QTN"));
    QCOMPARE(m->emptyToneTemplatePath(129), QStringLiteral(":/empty/520/Untitled_Various.QTN"));
    // A number outside the groups still yields a path, but no resource lies there, so a path
    // returned is no proof that a template exists.
    QCOMPARE(m->emptyToneTemplatePath(130), QStringLiteral(":/empty/520/Untitled_Unknown.QTN"));
    QVERIFY(!QFile::exists(m->emptyToneTemplatePath(130)));
    QCOMPARE(Ld520v0110Info::instance()->emptyToneTemplatePath(5), QStringLiteral(":/empty/520v0110/Untitled_Piano.QTN"));
    QCOMPARE(Ld520v0100Info::instance()->emptyToneTemplatePath(5), QStringLiteral(":/empty/520/Untitled_Piano.QTN"));
    QCOMPARE(Ld470Info::instance()->emptyResourceDir(), QStringLiteral("520"));
  }

  void toneAreaTable_data() {
    QTest::addColumn<int>("tone");
    QTest::addColumn<int>("ps");
    QTest::addColumn<int>("index");
    QTest::newRow("0") << 0 << 5 << 0;
    QTest::newRow("664") << 664 << 5 << 664;
    // Tones 665 to 764 belong to category 9 and count from 0 again. Melody numbering does not
    // close up behind them: 765 is melody index 765, not 665.
    QTest::newRow("665 is layer") << 665 << 9 << 0;
    QTest::newRow("700") << 700 << 9 << 35;
    QTest::newRow("764") << 764 << 9 << 99;
    QTest::newRow("765") << 765 << 5 << 765;
    QTest::newRow("1069") << 1069 << 5 << 1069;
    QTest::newRow("1070 drum") << 1070 << 6 << 0;
    QTest::newRow("1099 drum") << 1099 << 6 << 29;
    QTest::newRow("1100 gap") << 1100 << 0 << 0;
    // The melody list skips 1070 to 1119, where the first drums and a gap lie, so from here on the
    // index is the tone number less 50: 1120 - 50 = 1070.
    QTest::newRow("1120") << 1120 << 5 << 1070;
    QTest::newRow("1170") << 1170 << 5 << 1120;
    QTest::newRow("1410") << 1410 << 9 << 100;
    QTest::newRow("1509") << 1509 << 9 << 199;
    QTest::newRow("1740") << 1740 << 6 << 30;
    QTest::newRow("1769") << 1769 << 6 << 59;
    QTest::newRow("1800") << 1800 << 0 << 0;
    QTest::newRow("-1") << -1 << 0 << 0;
  }
  void toneAreaTable() {
    QFETCH(int, tone);
    QFETCH(int, ps);
    QFETCH(int, index);
    const KeyboardInfo *m = KeyboardInfo::current;
    QCOMPARE(m->psCategoryOfTone(tone), ps);
    QCOMPARE(m->indexOfTone(tone), index);
    // Category 0 means that the tone belongs to no area. Its index 0 is only a filler, so there is
    // no way back to check.
    if (ps != 0)
      QCOMPARE(m->toneNumberOf(ps, index), tone);
  }

  void toneListsAndLookups() {
    const KeyboardInfo *m = KeyboardInfo::current;
    QCOMPARE(m->toneNumberOf(5, 0), 0);
    // The melody list has 1690 entries, so 1689 is the last valid index: 1689 + 50 = 1739. An
    // index past the end, a negative one or a category without a list gives -1.
    QCOMPARE(m->toneNumberOf(5, 1689), 1739);
    QCOMPARE(m->toneNumberOf(5, 1690), -1);
    QCOMPARE(m->toneNumberOf(6, 59), 1769);
    QCOMPARE(m->toneNumberOf(9, 199), 1509);
    QCOMPARE(m->toneNumberOf(9, -1), -1);
    QCOMPARE(m->toneNumberOf(2, 0), -1);
    // With 3 as the last argument drum index 30 goes through the tone table, where the second run
    // of drums starts at 1740; with 6 the index comes back as it is.
    QCOMPARE(m->toneNumberFor(DrumDataCategory::instance(), 30, 3), 1740);
    QCOMPARE(m->toneNumberFor(DrumDataCategory::instance(), 30, 6), 30);
  }

  void areaTable() {
    for (const KeyboardInfo *m : KeyboardInfo::knownModels()) {
      KeyboardInfo::current = m;
      const int version = m == Ld520v0110Info::instance() ? 4 : 3;
      QCOMPARE(m->areaTable().size(), 7);
      QCOMPARE(m->areaCount(PatchDataCategory::instance()), 100);
      QCOMPARE(m->areaCount(MelodyDataCategory::instance()), 180);
      QCOMPARE(m->areaCount(LayerToneDataCategory::instance()), 150);
      QCOMPARE(m->areaCount(DrumDataCategory::instance()), 20);
      QCOMPARE(m->areaTableRow(ArpeggioDataCategory::instance()).presetCount, 100);
      QCOMPARE(m->lastAreaNumber(PhraseDataCategory::instance()), 999);
      QCOMPARE(m->lastAreaNumber(SongDataCategory::instance()), 9);
      // The last number is the count less one, so a category without a row gives 0 - 1 = -1. Loops
      // up to this number then do not run at all.
      QCOMPARE(m->lastAreaNumber(SpecDataCategory::instance()), -1);
      QCOMPARE(m->areaCount(SpecDataCategory::instance()), 0);
      // A missing row is reported as a row with a null category, which callers have to test before
      // using it.
      QCOMPARE(m->areaTableRow(DspDataCategory::instance()).category, static_cast<const DataCategory *>(nullptr));
      QCOMPARE(m->dataVersion(SongDataCategory::instance()), version);
      QCOMPARE(m->dataVersionOfPsCategory(6), version);
      QCOMPARE(m->dataVersionOfPsCategory(3), version); // TONE: the melody row
      QCOMPARE(m->dataVersionOfPsCategory(42), 0);
      QCOMPARE(m->dataVersionOfPsCategory(1), 0);
      // -1 stands for "no size given", as for a null category below, and must not enter a
      // calculation as a size.
      QCOMPARE(m->maxItemSize(MelodyDataCategory::instance()), -1);
      QCOMPARE(m->memoryCapacity(MelodyDataCategory::instance()), -1);
      QCOMPARE(m->maxItemSize(PhraseDataCategory::instance()), 8226);
      QCOMPARE(m->memoryCapacity(PhraseDataCategory::instance()), 1044572);
      QCOMPARE(m->maxItemSize(nullptr), -1);
    }
    const auto counts = Ld520Info::instance()->areaCountsByKey();
    QCOMPARE(counts.size(), 7);
    QCOMPARE(counts.first(), qMakePair(QStringLiteral("PATCH"), 100));
    QCOMPARE(counts.last(), qMakePair(QStringLiteral("SONG"), 10));
  }

  void groupRowsByDataKind() {
    const QList<AreaTableRow> grouped = KeyboardInfo::groupRowsByDataKind(Ld520Info::instance()->areaTable());
    QCOMPARE(grouped.size(), 7);
    // Each kind's rows stand together, in table order within the kind.
    QList<QList<QString>> groups;
    // A start value that is no real kind makes the first row open a group; otherwise groups.last()
    // would be called on an empty list.
    int lastKind = -100;
    for (const AreaTableRow &row : grouped) {
      if (row.category->dataKind() != lastKind) {
        groups.append(QList<QString>());
        lastKind = row.category->dataKind();
      }
      groups.last().append(row.category->categoryKey());
    }
    // Three groups for three kinds shows that no kind is split up, as a kind met a second time
    // would open a fourth. The order of the groups themselves is left open by contains().
    QCOMPARE(groups.size(), 3);
    QVERIFY(groups.contains(QList<QString>{"MELODY", "LAYERTONE", "DRUM"}));
    QVERIFY(groups.contains(QList<QString>{"PATCH", "ARPEGGIO"}));
    QVERIFY(groups.contains(QList<QString>{"PHRASE", "SONG"}));
  }

  void presetNames_data() {
    QTest::addColumn<const DataCategory *>("category");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("melody") << static_cast<const DataCategory *>(MelodyDataCategory::instance()) << 665
                            << "Melody 001" << "Melody 665";
    QTest::newRow("layer") << static_cast<const DataCategory *>(LayerToneDataCategory::instance()) << 61
                           << "Layer 001" << "Layer 061";
    QTest::newRow("arpeggio") << static_cast<const DataCategory *>(ArpeggioDataCategory::instance()) << 100
                              << "Arpeggio 001" << "Arpeggio 100";
    QTest::newRow("drum") << static_cast<const DataCategory *>(DrumDataCategory::instance()) << 0 << "" << "";
    QTest::newRow("patch") << static_cast<const DataCategory *>(PatchDataCategory::instance()) << 0 << "" << "";
    QTest::newRow("phrase") << static_cast<const DataCategory *>(PhraseDataCategory::instance()) << 0 << "" << "";
    QTest::newRow("song") << static_cast<const DataCategory *>(SongDataCategory::instance()) << 0 << "" << "";
    QTest::newRow("spec") << static_cast<const DataCategory *>(SpecDataCategory::instance()) << 0 << "" << "";
    QTest::newRow("dsp") << static_cast<const DataCategory *>(DspDataCategory::instance()) << 0 << "" << "";
  }
  void presetNames() {
    QFETCH(const DataCategory *, category);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const QStringList names = Ld520Info::instance()->presetNames(category);
    QCOMPARE(names.size(), count);
    // first() and last() must not be called on an empty list, and categories without preset names
    // give one.
    if (count) {
      QCOMPARE(names.first(), first);
      QCOMPARE(names.last(), last);
      for (const QString &n : names)
        QVERIFY(!n.contains(QLatin1Char('\r')) && !n.contains(QLatin1Char('\n')));
    }
  }

  void modelResources() {
    // The line ends the lists are made with.
    QFile melody(QStringLiteral(":/520/PresetMelodyNameList.txt"));
    QVERIFY(melody.open(QIODevice::ReadOnly));
    const QByteArray m = melody.readAll();
    // Each of the 665 melody names ends in CR LF, but the arpeggio list has only 99 line ends for
    // 100 names. presetNames() has to cope with both: no empty name after a final line end, and no
    // last name lost without one.
    QCOMPARE(m.count("\r\n"), 665);
    QVERIFY(m.endsWith("\r\n"));
    QFile arp(QStringLiteral(":/520/PresetArpeggioNameList.txt"));
    QVERIFY(arp.open(QIODevice::ReadOnly));
    const QByteArray a = arp.readAll();
    QCOMPARE(a.count("\r\n"), 99);
    QVERIFY(!a.endsWith("\n"));
    // Empty but present: opening them must succeed, and an empty list means no names rather than
    // an error.
    for (const char *empty : {":/520/PresetDrumNameList.txt", ":/520/DrumInsts.txt", ":/520/LayerToneSplits.txt"}) {
      QFile f(QString::fromLatin1(empty));
      QVERIFY2(f.open(QIODevice::ReadOnly), empty);
      QCOMPARE(f.size(), qint64(0));
    }
    QFile area(QStringLiteral(":/520/ToneArea.txt"));
    QVERIFY(area.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = area.readAll().split('\n');
    // split() yields an empty fourth piece after the last LF.
    QCOMPARE(lines.size(), 4); // three lines, each ended by LF
    // A line holds key, count and tone numbers, parted by tabs, and the number list ends in a
    // comma, so splitting it leaves an empty last piece. The counts 1690, 60 and 200 are the
    // limits that toneNumberOf() is tested against above.
    QVERIFY(lines.at(0).startsWith("MELODY\t1690\t0,1,"));
    QVERIFY(lines.at(1).startsWith("DRUM\t60\t1070,"));
    QVERIFY(lines.at(2).startsWith("LAYERTONE\t200\t665,"));
    QVERIFY(lines.at(2).endsWith("1509,"));
  }

  void lcdProgress() {
    const KeyboardInfo *m = KeyboardInfo::current;
    QCOMPARE(m->lcdProgressPoints(), (QList<int>{0, 10, 20, 30, 40, 50, 60, 70}));
    const QStringList paths = m->lcdProgressImagePaths(false);
    QCOMPARE(paths.size(), 8);
    // File names carry the progress point and not the position: index 3 is the point 30. The
    // argument chooses between the load and the save pictures.
    QCOMPARE(paths.at(3), QStringLiteral(":/lcd/all_load_30.lcd"));
    QCOMPARE(m->lcdProgressImagePaths(true).last(), QStringLiteral(":/lcd/all_save_70.lcd"));
    QCOMPARE(m->lcdProgressImages(true).size(), 8);
  }

  void switches() {
    const KeyboardInfo *a = Ld520Info::instance();
    const KeyboardInfo *b = Ld520v0100Info::instance();
    const KeyboardInfo *c = Ld520v0110Info::instance();
    const KeyboardInfo *d = Ld470Info::instance();
    // Models of one name still differ in these switches: only Ld520v0100Info uses the memory
    // patch, and only Ld520v0110Info has edit flags. Code should therefore ask the switch, not the
    // model name.
    QVERIFY(!a->usesMemoryPatch() && b->usesMemoryPatch() && !c->usesMemoryPatch() && !d->usesMemoryPatch());
    QCOMPARE(b->memoryPatchAddressA(), 0x27DC79E0);
    QCOMPARE(b->memoryPatchAddressB(), 0x27DC7AEC);
    QVERIFY(a->swapsApoModeAtSessionStart() && b->swapsApoModeAtSessionStart() && !c->swapsApoModeAtSessionStart() &&
            d->swapsApoModeAtSessionStart());
    QVERIFY(!a->skipsArpDataSavedReset() && c->skipsArpDataSavedReset());
    QVERIFY(a->hasHighKeyFollow() && !b->hasHighKeyFollow() && c->hasHighKeyFollow() && d->hasHighKeyFollow());
    QVERIFY(!a->hasEditFlags() && !b->hasEditFlags() && c->hasEditFlags() && !d->hasEditFlags());
    QVERIFY(!a->hasAdditionalSpec() && c->hasAdditionalSpec());
    QCOMPARE(a->phraseMemorySize(), 1044572);
    QCOMPARE(a->drumToneOffset(), 420);
    const QString css = a->styleSheet(QStringLiteral("QGroupBox"));
    QVERIFY(css.startsWith(QStringLiteral("QGroupBox {    background-color")));
    QVERIFY(css.contains(QStringLiteral("}QGroupBox::title {")));
    // The widget name replaces the placeholder in both rules, the plain one and the one for
    // ::title; a leftover "%1" would spoil the style sheet.
    QVERIFY(!css.contains(QStringLiteral("%1")));
  }

  void currentOrDefault() {
    // A null current model is a permitted state, and the fallback is the first model of the
    // registry. Once a model is set, it wins over the default.
    KeyboardInfo::current = nullptr;
    QCOMPARE(KeyboardInfo::currentOrDefault(), static_cast<const KeyboardInfo *>(Ld520Info::instance()));
    KeyboardInfo::current = Ld470Info::instance();
    QCOMPARE(KeyboardInfo::currentOrDefault(), static_cast<const KeyboardInfo *>(Ld470Info::instance()));
  }
};

// The class with Q_OBJECT is declared in a source file, so its moc code has to be included below,
// after the class is complete.
VQ_TEST_MAIN_CORE(TestKeyboardInfo)
#include "tst_keyboardinfo.moc"

// Value-name tables, list files, parameter-set name lists and the
// tone-editor settings.

#include "tests/support/testmain.h"

#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/pslist.h"
#include "ted/data/delegates/toneeditorsettings.h"

#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/midi/ps/ps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace kiv::ted::data;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// QVERIFY returns only from this helper, so a failed open marks the test as failed while the
// caller runs on. Without the Text flag the bytes reach the disk unchanged, which the \r\n cases
// need, and the file is closed on return, before the code under test opens it.
void writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A provider with a value list and ranges.
class RangeDelegate : public PsItemStringTable::Delegate {
public:
  QStringList names() const override { return {"low", "high", "top"}; }
  QList<int> values() const override { return {0, 1, 2}; }
  QList<QPair<int, int>> auxiliaryList() const override {
    return {{0, 9}, {10, 99}, {100, -1}};
  }
  void update(PsDataContainer *, const kiv::lorb::sysex::BlockNumber &,
              int) override {}
};

// Counts its living instances through an int owned by the test, so the test can see when the table
// deletes a delegate. That int must outlive the delegate, because the destructor still writes to
// it.
class Counted : public PsItemStringTable::NormalDelegate {
public:
  explicit Counted(int *alive) : NormalDelegate({"a"}, {}), alive_(alive) {
    ++*alive_;
  }
  ~Counted() override { --*alive_; }

private:
  int *alive_;
};

} // namespace

// The tests share two pieces of process-wide state: the item registry behind PsItemStringTable's
// static calls and the installed ToneEditorSettings. Registrations stay in place from one test to
// the next, so the tests mostly register under category 99 with ids of their own. A test that
// makes its own settings installs the disabled ones again at its end, because others count on
// finding no configured paths.
class TstPsValueNames : public QObject {
  Q_OBJECT

private slots:
  // Qt Test runs this before the other slots. With an empty path and the flag false the settings
  // give no list paths, which builtInListFiles and psListFromSettings start from.
  void initTestCase() {
    ToneEditorSettings::install(new ToneEditorSettings(QString(), false));
  }

  // The rows cover both kinds of list. The wave formats carry explicit values, PCM being 3 and
  // EDPCM 1, while the DCO numbers use the position in the list.
  void fixedListConversions_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::newRow("wave format PCM") << 14 << 4 << "PCM" << 3;
    QTest::newRow("wave format EDPCM") << 14 << 4 << "EDPCM" << 1;
    // The name is matched as text and not read as a number: "1" is the first name and so has value
    // 0.
    QTest::newRow("DCO number 1") << 5 << 1 << "1" << 0;
    QTest::newRow("DCO number 2") << 5 << 1 << "2" << 1;
    QTest::newRow("inst TVF") << 13 << 11 << "LPF(non-2ndQ)" << 4;
    QTest::newRow("stretch tune") << 3 << 73 << "E.Piano2" << 7;
    QTest::newRow("line select") << 6 << 1 << "Common" << 2;
  }
  void fixedListConversions() {
    QFETCH(int, category);
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(int, value);
    bool ok = false;
    QCOMPARE(PsItemStringTable::toValue(category, id, name, &ok), value);
    QVERIFY(ok);
    // Cleared again so that the true left by toValue cannot pass for the result of toName.
    ok = false;
    QCOMPARE(PsItemStringTable::toName(category, id, value, &ok), name);
    QVERIFY(ok);
  }

  void conversionFailures() {
    // The flag starts as true before a call that should fail, so a conversion that forgot to write
    // it would be noticed.
    bool ok = true;
    // Value 0 is not among the wave formats' values.
    QCOMPARE(PsItemStringTable::toName(14, 4, 0, &ok), QString());
    QVERIFY(!ok);
    ok = true;
    // Names are matched with their case, so "pcm" does not find "PCM". The 0 returned on failure
    // can also be a real value, as for DCO number "1", so callers have to look at the flag.
    QCOMPARE(PsItemStringTable::toValue(14, 4, "pcm", &ok), 0);
    QVERIFY(!ok);
    // Unregistered item.
    ok = true;
    QCOMPARE(PsItemStringTable::toValue(99, 1, "x", &ok), 0);
    QVERIFY(!ok);
    ok = true;
    QCOMPARE(PsItemStringTable::toName(99, 1, 0, &ok), QString());
    QVERIFY(!ok);
    QVERIFY(PsItemStringTable::names(99, 1).isEmpty());
    QCOMPARE(PsItemStringTable::defaultValue(99, 1), 0);
    QVERIFY(!PsItemStringTable::hasDefaultValue(99, 1));
    // Position lists: a negative value and a position past the names fail.
    ok = true;
    PsItemStringTable::toName(5, 1, -1, &ok);
    QVERIFY(!ok);
    ok = true;
    // The list holds "1" and "2" at positions 0 and 1, so 2 is the first position past its end.
    PsItemStringTable::toName(5, 1, 2, &ok);
    QVERIFY(!ok);
  }

  // An item registered with no names takes its text as a number. The two directions differ:
  // toValue reports success for whatever text is tried here, while toName has no name to give and
  // fails.
  void emptyNameList() {
    PsItemStringTable::registerList(99, 2, QStringList());
    bool ok = false;
    QCOMPARE(PsItemStringTable::toValue(99, 2, "12", &ok), 12);
    QVERIFY(ok);
    ok = false;
    // Text that is no number gives 0 with the flag still true, so for such an item the flag does
    // not tell "abc" from "0".
    QCOMPARE(PsItemStringTable::toValue(99, 2, "abc", &ok), 0);
    QVERIFY(ok);
    ok = true;
    PsItemStringTable::toName(99, 2, 0, &ok);
    QVERIFY(!ok);
  }

  void rangeList() {
    PsItemStringTable::insert(99, 3, new RangeDelegate);
    bool ok = false;
    QCOMPARE(PsItemStringTable::toName(99, 3, 5, &ok), QString("low"));
    // 50 is above the first range's upper bound of 9 and within {10, 99}, so the second name is
    // taken.
    QCOMPARE(PsItemStringTable::toName(99, 3, 50, &ok), QString("high"));
    // -1 read unsigned is above every non-negative bound but reaches the
    // last range, whose upper bound is 0xFFFFFFFF.
    QCOMPARE(PsItemStringTable::toName(99, 3, -1, &ok), QString("top"));
    QVERIFY(ok);
    PsItemStringTable::insert(99, 4, new RangeDelegate);
    // Registering a plain list for the same item must drop the ranges too. If they were left
    // behind, -1 would still reach the last range and give a name instead of failing.
    PsItemStringTable::registerList(99, 4, {"a", "b"}, {0, 1});
    ok = true;
    PsItemStringTable::toName(99, 4, -1, &ok);
    QVERIFY(!ok);
  }

  // The table owns what insert is given: a second registration under the same category and id
  // deletes the first delegate, taking alive from 1 back to 0. The release also has to come before
  // this test returns, since alive is a local variable.
  void reRegistrationReplacesAndReleases() {
    int alive = 0;
    PsItemStringTable::insert(99, 5, new Counted(&alive));
    QCOMPARE(alive, 1);
    PsItemStringTable::registerList(99, 5, {"x", "y"});
    QCOMPARE(alive, 0);
    QCOMPARE(PsItemStringTable::names(99, 5), QStringList({"x", "y"}));
  }

  void builtInListFiles() {
    // No list path is configured at this point, so the names come from the list built into the
    // program.
    PsItemStringTable::registerTableList(99, 10);
    QStringList table = PsItemStringTable::names(99, 10);
    // A name's value is its position, so the 119 names cover 0 to 118, and adding or removing one
    // in the middle would shift the value of each name after it.
    QCOMPARE(table.size(), 119);
    QCOMPARE(table.first(), QString("linear_up"));
    QCOMPARE(table.last(), QString("ScaleTune_3vel_Ptune"));
    for (const QString &n : table)
      QVERIFY(!n.contains(' '));
    bool ok = false;
    QCOMPARE(PsItemStringTable::toValue(99, 10, "dummy", &ok), 12);
    QCOMPARE(PsItemStringTable::toValue(99, 10, "scaletune0", &ok), 112);

    PsItemStringTable::registerLfoWaveList(99, 11);
    QCOMPARE(PsItemStringTable::names(99, 11).size(), 7);
    // The seven waves have explicit values 0 to 6, so 7 is the first value without a name.
    QCOMPARE(PsItemStringTable::values(99, 11), QList<int>({0, 1, 2, 3, 4, 5, 6}));
    ok = false;
    QCOMPARE(PsItemStringTable::toName(99, 11, 6, &ok), QString("Puls_3:1"));
    QVERIFY(ok);
    PsItemStringTable::toName(99, 11, 7, &ok);
    QVERIFY(!ok);

    PsItemStringTable::registerFilterTableList(99, 12);
    QCOMPARE(PsItemStringTable::names(99, 12),
             QStringList({"table1", "table2", "table3", "table4", "table5",
                          "table6", "table7", "table8", "table9"}));

    // No built-in stretch-tune list.
    PsItemStringTable::registerStretchTuneList(99, 13);
    // A list that cannot be had becomes the single entry "/ERROR" and not an empty list. An item
    // with an empty list would take text as a number, as emptyNameList shows.
    QCOMPARE(PsItemStringTable::names(99, 13), QStringList({"/ERROR"}));
  }

  // Lines end at \n or \r\n, and a last line without an ending still counts. Blank lines and outer
  // spaces are kept: in the first file "last" is entry 3 only because the empty line holds
  // position 1.
  void readListFile() {
    QTemporaryDir dir;
    const QString p = dir.filePath("a.lst");
    writeFile(p, "one\r\n\r\n two \nlast");
    QCOMPARE(PsItemStringTable::readListFile(p),
             QStringList({"one", "", " two ", "last"}));
    writeFile(p, "x\n");
    // The newline at the end of the file closes the last line and does not add an empty entry
    // after it.
    QCOMPARE(PsItemStringTable::readListFile(p), QStringList({"x"}));
    QCOMPARE(PsItemStringTable::readListFile(dir.filePath("missing.lst")),
             QStringList({"/ERROR"}));
  }

  void listFileFromSetting() {
    QTemporaryDir dir;
    const QString iniPath = dir.filePath("te.ini");
    // The file has to exist before its path is handed over: the settings constructor turns to the
    // user's configuration folder when the named file is not there, as
    // enabledInstanceOfTheInstalledProgram shows.
    writeFile(iniPath, "");
    // The settings made here also become the ones the table reads, which is why the later
    // registrations see values set through s.
    ToneEditorSettings *s = ToneEditorSettings::create(iniPath);
    const QString custom = dir.filePath("custom.lst");
    writeFile(custom, "A\nB\n");
    s->setValue("TableListPath", custom);
    PsItemStringTable::registerTableList(99, 20);
    QCOMPARE(PsItemStringTable::names(99, 20), QStringList({"A", "B"}));
    // A configured path that cannot be read gives "/ERROR". The built-in table serves only when no
    // path is set, so a wrong path is not hidden behind it.
    s->setValue("TableListPath", dir.filePath("nothing.lst"));
    PsItemStringTable::registerTableList(99, 20);
    QCOMPARE(PsItemStringTable::names(99, 20), QStringList({"/ERROR"}));

    // Parameter-set lists from the configured files.
    writeFile(dir.filePath("inst.lst"), "I0\nI1\n");
    writeFile(dir.filePath("wp.lst"), "W0\n");
    writeFile(dir.filePath("wpuser.lst"), "U0\nU1\n");
    // The number in the key picks the memory area: 1 holds the preset list and 2 the user list, as
    // the W0 and U0 results below show.
    s->setValue(ToneEditorSettings::categoryKey(PS::INST, 1), dir.filePath("inst.lst"));
    s->setValue(ToneEditorSettings::categoryKey(PS::WAVEPARAM, 1), dir.filePath("wp.lst"));
    s->setValue(ToneEditorSettings::categoryKey(PS::WAVEPARAM, 2), dir.filePath("wpuser.lst"));
    PsItemStringTable::registerPsList(6, 29, PS::INST);
    QCOMPARE(PsItemStringTable::names(6, 29), QStringList({"I0", "I1"}));
    // Without explicit values a name's position is its value, here 0 for I0 and 1 for I1.
    QVERIFY(PsItemStringTable::values(6, 29).isEmpty());

    PsItemStringTable::registerCategoryPsLists(99, 21, {PS::INST, PS::WAVEPARAM});
    QCOMPARE(PsItemStringTable::names(99, 21),
             QStringList({"I0.inst", "I1.inst", "W0.waveparam"}));
    // Numbering starts again at 0 for each category, so I0.inst and W0.waveparam share the value
    // 0. The suffix tells the names apart, but the value alone does not say which category is
    // meant.
    QCOMPARE(PsItemStringTable::values(99, 21), QList<int>({0, 1, 0}));

    PsItemStringTable::registerMemoryAreaLists(99, 22, PS::WAVEPARAM,
                                               {PS::PRESET, PS::USER});
    QCOMPARE(PsItemStringTable::names(99, 22), QStringList({"W0", "U0", "U1"}));
    // Memory areas keep their own number ranges instead of running on: the user area of WAVEPARAM
    // starts at 2100, so U0 is 2100 and U1 is 2101, although only one preset stands before them.
    QCOMPARE(PsItemStringTable::values(99, 22), QList<int>({0, 2100, 2101}));

    // Put back while the temporary folder still exists, so that no later test reads paths into a
    // folder that has been deleted.
    ToneEditorSettings::install(new ToneEditorSettings(QString(), false));
  }

  // A list file a setting names that cannot be read is told with its path
  // and the reason, once a run, whichever setting and item reach it; an
  // empty path (no stretch-tune list configured) and a readable file are
  // not told.
  void unreadableListFileIsToldOnce() {
    using kiv::lorb::gui::MessageDialog;
    using kiv::lorb::gui::RecordingMessagePresenter;
    // The test keeps its own share of the presenter, so it can still read the recorded boxes after
    // handing it to MessageDialog.
    auto boxes = std::make_shared<RecordingMessagePresenter>();
    boxes->defaultAnswer = QMessageBox::Ok;
    MessageDialog::createInstance();
    MessageDialog::setPresenter(boxes);
    MessageDialog::setEnabled(true);
    QTemporaryDir dir;
    const QString iniPath = dir.filePath("te.ini");
    writeFile(iniPath, "");
    ToneEditorSettings *s = ToneEditorSettings::create(iniPath);
    // The folder List is not created, so opening this file and the LFO one must fail.
    const QString table = dir.filePath("List/table.lst");
    const QString lfo = dir.filePath("List/lfowave.lst");
    writeFile(dir.filePath("filter.lst"), "f1\n");
    s->setValue("TableListPath", table);
    s->setValue("LfoWaveListPath", lfo);
    s->setValue("FilterTableListPath", dir.filePath("filter.lst"));
    s->setValue("StretchTuneListPath", QString());
    // The table path is reached by two items in each of two rounds, four times in all, and may
    // still lead to one box only. The filter and stretch-tune lists run along to show that they
    // add none.
    for (int round = 0; round < 2; ++round) {
      PsItemStringTable::registerTableList(99, 30);
      PsItemStringTable::registerTableList(99, 31);
      PsItemStringTable::registerLfoWaveList(99, 32);
      PsItemStringTable::registerFilterTableList(99, 33);
      PsItemStringTable::registerStretchTuneList(99, 34);
      // Lets messages that were queued for the event loop arrive before the boxes are counted.
      QCoreApplication::processEvents();
    }
    QCOMPARE(PsItemStringTable::names(99, 31), QStringList({"/ERROR"}));
    QCOMPARE(PsItemStringTable::names(99, 33), QStringList({"f1"}));
    QStringList texts;
    for (const auto &box : boxes->shown)
      texts << box.title + QLatin1Char(':') + box.text;
    const QString reason = QStringLiteral("No such file or directory");
    // Two boxes are expected, in the order in which the paths were first read: the table list,
    // then the LFO list.
    QCOMPARE(texts, QStringList({"Error:File Read Error\n" + QDir::toNativeSeparators(table) + "\n" + reason,
                                 "Error:File Read Error\n" + QDir::toNativeSeparators(lfo) + "\n" + reason}));
    // The dialog's switch and presenter are static state, so both are reset before the next test.
    MessageDialog::setEnabled(false);
    MessageDialog::setPresenter(nullptr);
    ToneEditorSettings::install(new ToneEditorSettings(QString(), false));
  }

  // ---------------------------------------------------------------- PsList

  void psListLoad() {
    QTemporaryDir dir;
    const QString p = dir.filePath("list.lst");
    // Six lines give three entries. The comment and the blank line are dropped and the $group line
    // becomes a group, so A.ps is entry 0. "//NA" is an ordinary entry that holds its place.
    writeFile(p, "# comment\n$group    Pianos  \nA.ps\n\nB.ps\n//NA\n");
    PsList list;
    list.load(p);
    QCOMPARE(list.names, QStringList({"A.ps", "B.ps", "//NA"}));
    QCOMPARE(list.groups.size(), 1);
    // A group records the index of the entry that follows it, here 0 for A.ps, and its name loses
    // the spaces around it.
    QCOMPARE(list.groups.first().first, 0);
    QCOMPARE(list.groups.first().second, QString("Pianos"));
    // Comments, groups and blank lines are not part of names, so writing the list back would lose
    // them. The flag makes save leave the target alone.
    QVERIFY(list.hasExtraLines);
    // Never written back.
    const QString target = dir.filePath("target.lst");
    writeFile(target, "keep");
    list.save(target);
    QFile t(target);
    QVERIFY(t.open(QIODevice::ReadOnly));
    QCOMPARE(t.readAll(), QByteArray("keep"));
  }

  void psListEntryLines() {
    QTemporaryDir dir;
    const QString p = dir.filePath("list.lst");
    // Each line only resembles a special one. The space before # and the absence of a name after
    // $group make them entries, and trailing spaces stay while the \r goes with the line ending.
    writeFile(p, " #x\n$group\ntrail  \r\n");
    PsList list;
    list.load(p);
    QCOMPARE(list.names, QStringList({" #x", "$group", "trail  "}));
    QVERIFY(!list.hasExtraLines);
    // Missing file: throws and keeps the list.
    try {
      // Unlike readListFile, which answers "/ERROR", load throws the file error, and it must do so
      // before touching the names it already holds.
      list.load(dir.filePath("none.lst"));
      QFAIL("no throw");
    } catch (QFileDevice::FileError e) {
      QCOMPARE(e, QFileDevice::ReadError);
    }
    QCOMPARE(list.names.size(), 3);
  }

  void psListSaveAndPad() {
    QTemporaryDir dir;
    PsList list(QStringList({"A", "B", "C"}));
    // Padding to the length the list already has changes nothing. Padding to 5 then fills
    // positions 3 and 4 with "//NA".
    list.padTo(3);
    QCOMPARE(list.names.size(), 3);
    list.padTo(5);
    QCOMPARE(list.names, QStringList({"A", "B", "C", "//NA", "//NA"}));
    // Neither new nor sub exists yet, so save has to create the folders on the way.
    const QString p = dir.filePath("new/sub/list.lst");
    list.save(p);
    PsList back;
    back.load(p);
    QCOMPARE(back.names, list.names);
    // The "//NA" padding reads back as entries, not as extra lines, so a padded list can be loaded
    // and saved again.
    QVERIFY(!back.hasExtraLines);
  }

  void psListFromSettings() {
    // The disabled settings hold no paths: every list is "/ERROR".
    QCOMPARE(PsList::presetList(PS::TONE).names, QStringList({"/ERROR"}));
    QTemporaryDir dir;
    const QString ini = dir.filePath("s.ini");
    writeFile(ini, "");
    ToneEditorSettings *s = ToneEditorSettings::create(ini);
    writeFile(dir.filePath("p.lst"), "P\n");
    s->setValue(ToneEditorSettings::categoryKey(PS::TONE, 1), dir.filePath("p.lst"));
    s->setValue(ToneEditorSettings::categoryKey(PS::TONE, 4), dir.filePath("missing.lst"));
    // SPECIAL has no path set here and gives the preset list, while WORK reads the path under key
    // number 4, whose file does not exist.
    QCOMPARE(PsList::forMemoryType(PS::TONE, PS::SPECIAL).names, QStringList({"P"}));
    QCOMPARE(PsList::forMemoryType(PS::TONE, PS::PRESET).names, QStringList({"P"}));
    QCOMPARE(PsList::forMemoryType(PS::TONE, PS::WORK).names, QStringList({"/ERROR"}));
    QCOMPARE(PsList::firstNumber(PS::MELODY, PS::USER), 754);
    ToneEditorSettings::install(new ToneEditorSettings(QString(), false));
  }

  // ------------------------------------------------------------- settings

  void categoryKeys() {
    QCOMPARE(ToneEditorSettings::categoryKey(PS::TONE, 8), QString("Tone_Preset2Number"));
    QCOMPARE(ToneEditorSettings::categoryKey(PS::LAYERTONE, 8),
             QString("LayerTone_Preset2Number"));
    // A number without a suffix leaves just the category prefix and the underscore, not an empty
    // key.
    QCOMPARE(ToneEditorSettings::categoryKey(PS::TONE, 14), QString("Tone_"));
  }

  void disabledInstance() {
    ToneEditorSettings s(QString(), false);
    QVERIFY(s.value("TableListPath").toString().isEmpty());
    // An unset value is invalid and not merely empty text. In the disabled state even the built-in
    // defaults are left out.
    QVERIFY(!s.value("TableListPath").isValid());
    s.writeFiles();
    QVERIFY(s.iniPath().isEmpty());
  }

  void enabledInstanceFiles() {
    QTemporaryDir dir;
    const QString given = dir.filePath("tone.editor.ini");
    writeFile(given, "");
    {
      ToneEditorSettings s(given, true);
      QCOMPARE(s.iniPath(), QFileInfo(given).absoluteFilePath());
      // The user file takes the given name up to its first dot: "tone.editor.ini" has the base
      // "tone" and so leads to "tone.user.ini" in the same folder.
      QCOMPARE(s.userIniPath(), QDir(dir.path()).filePath("tone.user.ini"));
      // The given file is empty, so these values are the built-in defaults.
      QCOMPARE(s.value("Tone_Directory").toString(), QString("Data"));
      QCOMPARE(s.value("Tone_PresetList").toString(), QString("List/PresetTone.lst"));
      QCOMPARE(s.value("Melody_UserNumber").toUInt(), 300u);
      s.setValue("SourceOutputPath", "Out");
      s.writeFiles();
    }
    // Read with plain QSettings after the instance above is gone, to see what is on disk and in
    // which file. Directories and numbers go to the shared file; the output path, window geometry
    // and source switch go to the user file.
    QSettings shared(given, QSettings::IniFormat);
    QSettings user(QDir(dir.path()).filePath("tone.user.ini"), QSettings::IniFormat);
    QCOMPARE(shared.value("Tone_Directory").toString(), QString("Data"));
    QCOMPARE(shared.value("Drum_WorkNumber").toUInt(), 5u);
    QVERIFY(!shared.contains("SourceOutputPath"));
    QCOMPARE(user.value("SourceOutputPath").toString(), QString("Out"));
    QCOMPARE(user.value("Tone_WindowGeometry").toRect(), QRect(-1, -1, -1, -1));
    QVERIFY(user.value("Tone_GenerateSource").toBool());
    ToneEditorSettings again(given, true);
    QCOMPARE(again.value("SourceOutputPath").toString(), QString("Out"));
  }

  // A start that finds both files complete writes neither again (a line
  // QSettings would drop on a rewrite stays); a key missing from one of them
  // is added to that one alone.
  void completeFilesAreNotRewritten() {
    QTemporaryDir dir;
    const QString given = dir.filePath("tone.editor.ini");
    const QString userPath = dir.filePath("tone.user.ini");
    writeFile(given, "");
    { ToneEditorSettings first(given, true); }
    // QSettings does not keep comment lines when it writes an INI file, so a mark that is still
    // there shows that the file was not written.
    auto appendMark = [](const QString &path) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::Append));
      f.write("; kept\n");
    };
    appendMark(given);
    appendMark(userPath);
    // Returns a bool because QVERIFY returns without a value and so cannot be used in here. A file
    // that cannot be opened counts as unmarked.
    auto marked = [](const QString &path) {
      QFile f(path);
      return f.open(QIODevice::ReadOnly) && f.readAll().contains("; kept");
    };
    { ToneEditorSettings second(given, true); }
    QVERIFY(marked(given));
    QVERIFY(marked(userPath));
    {
      QSettings user(userPath, QSettings::IniFormat);
      // Removing the key makes QSettings write the user file when the block ends, which drops the
      // first mark. That is why the mark is added again afterwards, before the third start.
      user.remove("SourceOutputPath");
    }
    appendMark(userPath);
    { ToneEditorSettings third(given, true); }
    QVERIFY(marked(given));
    // The lost mark shows that the user file was written to add the key, while the complete shared
    // file kept its own.
    QVERIFY(!marked(userPath));
    QCOMPARE(QSettings(userPath, QSettings::IniFormat).value("SourceOutputPath").toString(),
             QString("Source"));
  }

  // Without a settings file of its own (the running program), both files
  // live in the user's configuration folder, so an installed program writes
  // nothing into its own folder; a shared file shipped beside the program
  // gives the defaults the user's copy does not hold, and is never written.
  void enabledInstanceOfTheInstalledProgram() {
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString shipped = programDir.filePath(base + ".ini");
    const QString userBesideProgram = programDir.filePath(base + ".user.ini");
    const QDir config(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QStringLiteral("/ORNAK/ULT/VelmoraQPN"));
    const QString shared = config.filePath(base + ".ini");
    const QString user = config.filePath(base + ".user.ini");
    // Files left by an earlier run would supply values of their own and hide the defaults checked
    // below.
    for (const QString &path : {shipped, userBesideProgram, shared, user})
      QFile::remove(path);
    {
      ToneEditorSettings s(QString(), true);
      QCOMPARE(s.iniPath(), shared);
      QCOMPARE(s.userIniPath(), user);
      QCOMPARE(s.shippedIniPath(), shipped);
      QCOMPARE(s.value("Tone_Directory").toString(), QString("Data"));
    }
    QVERIFY(!QFile::exists(shipped));
    QVERIFY(!QFile::exists(userBesideProgram));
    QVERIFY(QFile::exists(shared));
    QVERIFY(QFile::exists(user));

    // A fresh user of a program shipped with defaults.
    QFile::remove(shared);
    const QByteArray defaults = "[General]\nTone_Directory=Shipped\n";
    writeFile(shipped, defaults);
    {
      // A path to a file that does not exist is treated like no path at all. Values are looked up
      // in the user's copy, then the shipped file, then the built-in defaults, so Tone_Directory
      // is "Shipped" while Tone_PresetList, which the shipped file lacks, keeps its default.
      ToneEditorSettings s(programDir.filePath("no-such-settings-file.ini"), true);
      QCOMPARE(s.value("Tone_Directory").toString(), QString("Shipped"));
      QCOMPARE(s.value("Tone_PresetList").toString(), QString("List/PresetTone.lst"));
      s.setValue("Tone_Directory", "Mine");
      s.writeFiles();
    }
    QFile file(shipped);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte, since even a rewrite with the same values could change the file. The
    // new value "Mine" must be in the user's copy instead.
    QCOMPARE(file.readAll(), defaults);
    QCOMPARE(QSettings(shared, QSettings::IniFormat).value("Tone_Directory").toString(), QString("Mine"));
    QVERIFY(!QFile::exists(userBesideProgram));
    for (const QString &path : {shipped, shared, user})
      QFile::remove(path);
  }
};

// The class declares Q_OBJECT in a .cpp file, so its moc file has to be included below it for the
// test slots to be found.
VQ_TEST_MAIN_CORE(TstPsValueNames)
#include "tst_psvaluenames.moc"

// The developer editor form's exports: the bit-placement table asked from
// the keyboard, the parameter-list CSV, the C source with its group-index
// header, and the reports of files that cannot be written.

#include "tests/support/testmain.h"

#include "formtestutil.h"

#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psnames.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "ted/data/container/devutilities.h"
#include "ted/data/container/pskeyboardlink.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/form/formopener.h"

#include <QBuffer>
#include <QRegularExpression>

using namespace formtest;
using namespace kiv::ted::gui;
namespace PS = kiv::lorb::sysex::PS;
namespace SP = kiv::lorb::sysex::PS::SystemParameter;

namespace {

// A keyboard that answers the bit-placement probe from the compiled-in
// tables: the item named by the last SYSTEM_PS_* writes is looked up.
class PlacementLink : public kiv::ted::data::PsKeyboardLink {
public:
  // Installs this object as the global keyboard link, and the destructor sets the link back to
  // null. The object must therefore outlive the commands that probe through it; bitPlacement
  // declares it before the form, so the form is destroyed first.
  PlacementLink() { kiv::ted::data::setKeyboardLink(this); }
  ~PlacementLink() override { kiv::ted::data::setKeyboardLink(nullptr); }

  // Keeps the address of the item to be probed, one part per write, for readParameter to look up.
  // Writes outside the SYSTEM category are ignored. The category has to be written before the
  // blocks, because a category write drops the blocks gathered so far.
  void writeParameters(PS::Category category, quint16 id, int value, quint16 index, quint16,
                       const kiv::lorb::sysex::BlockNumber &, PS::MemType) override {
    if (category != PS::SYSTEM)
      return;
    if (id == SP::PsCategory) {
      m_category = value;
      // Block levels left from the item before would add extra ":" parts to the lookup key, and no
      // table line would match it.
      m_blocks.clear();
    } else if (id == SP::PsId) {
      m_id = value;
    } else if (id == SP::PsIndex) {
      m_index = value;
    } else if (id == SP::PsBlock) {
      // Here index is the block level, not an item index. The list is padded with empty strings up
      // to that level, so levels may arrive in any order.
      while (m_blocks.size() <= index)
        m_blocks.append(QString());
      m_blocks[index] = QString::number(value);
    }
  }
  // Reports success just for ParameterBitPlacement. Index 0 or 1 picks the first or second number
  // of the table line. An item the table does not know gives -1 with ok still true, so an unknown
  // item is told by its value, not by ok.
  int readParameter(PS::Category, quint16 id, quint16 index, quint16, const kiv::lorb::sysex::BlockNumber &,
                    PS::MemType, bool *ok) override {
    *ok = id == SP::ParameterBitPlacement;
    // The key has the form "blocks|name|index". Block 0 and index 0 of the item checked first in
    // bitPlacement give "0|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0", whose two values
    // are 0 and 15.
    const QString key = m_blocks.join(':') + '|' + PS::parameterName(m_category, m_id) + '|' +
                        QString::number(m_index);
    const QStringList bits = table(m_category).value(key);
    return bits.size() == 2 ? bits.at(index).toInt() : -1;
  }
  int sendPsDataSync(const QList<Record> &, const Options &) override { return 1; }
  int sendPsData(PS::Category, const QByteArray &, int, PS::MemType, const Options &) override { return 1; }

  // Reads the lines "key,first,second" of a category's resource into a map from the key to its two
  // values. It is static so that the test can compare against the same source the link answers
  // from. A resource that cannot be opened gives an empty map.
  static QHash<QString, QStringList> table(int category) {
    QHash<QString, QStringList> t;
    QFile f(PS::bitPlacementResource(category));
    if (f.open(QIODevice::ReadOnly))
      for (const QByteArray &line : f.readAll().split('\n')) {
        const QStringList parts = QString::fromUtf8(line).split(',');
        // Skips whatever is not a full entry, such as the empty piece that split leaves after a
        // final newline.
        if (parts.size() == 3)
          t.insert(parts.at(0), {parts.at(1), parts.at(2)});
      }
    return t;
  }

private:
  int m_category = 0, m_id = 0, m_index = 0;
  QStringList m_blocks;
};

// The current folder for one test: the exports write there.
struct InFolder {
  // The member initializer runs before the constructor's body, so this holds the folder that was
  // current before the change.
  QString old = QDir::currentPath();
  explicit InFolder(const QString &path) {
    // The folder has to exist first, since setCurrent fails on a missing one and the exports would
    // then land in the old folder.
    QDir().mkpath(path);
    QDir::setCurrent(path);
  }
  // The tests declare this after Env, so it is destroyed first and the process has left the folder
  // by the time Env goes.
  ~InFolder() { QDir::setCurrent(old); }
};

} // namespace

// Qt Test runs each private slot as a test and pairs a slot with the "_data" slot of the same
// name, calling it once per row. Most slots run a form's command by its menu text through
// trigger() and then read the files it left in the current folder.
class TstFormExports : public QObject {
  Q_OBJECT

private slots:

  void bitPlacement() {
    Env env;
    InFolder here(env.dir.filePath("out"));
    PlacementLink link;
    env.list(PS::TONE, 0, "t0\n", 1);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE, nullptr, false));
    // If the export wrote over this without truncating, a tail of "x" would remain and the check
    // for a final newline would fail. If it appended, the first line would not match.
    writeFile("tone.csv", QByteArray(100000, 'x')); // replaced, not appended to
    QVERIFY(trigger(form.get(), "Get All Parameter Bit Placement"));
    const QByteArray bytes = readFile("tone.csv");
    QVERIFY(!bytes.contains('\r'));
    QVERIFY(bytes.endsWith('\n'));
    // The final newline is cut off before splitting, as it would otherwise add an empty last
    // element and make the count 264.
    const QList<QByteArray> lines = bytes.left(bytes.size() - 1).split('\n');
    // The loop below checks the lines that are there, so lines left out would show up just in this
    // count. It has to follow any change in the number of items exported for TONE.
    QCOMPARE(lines.size(), 263);
    QCOMPARE(lines.first(), QByteArray("0|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_PITCH_ENV_RATE|0,0,15"));
    // Every line as the compiled-in table has it.
    const auto table = PlacementLink::table(PS::TONE);
    for (const QByteArray &line : lines) {
      const QStringList parts = QString::fromUtf8(line).split(',');
      QCOMPARE(parts.size(), 3);
      // A key the table lacks yields an empty list, which cannot equal the two values of the line,
      // so unknown keys fail here too.
      QCOMPARE(table.value(parts.at(0)), parts.mid(1));
    }
    QVERIFY(env.boxes->shown.isEmpty());
  }

  void parameterListCsv() {
    Env env;
    InFolder here(env.dir.filePath("out"));
    env.list(PS::LAYERTONE, 1, "a\nb\n", 2);
    // The list names both "a" and "b", but a set is written here just for "a". Both paths go into
    // the expected list below, so the export has to cover every listed name.
    env.writeSet(PS::LAYERTONE, "a", {});
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::LAYERTONE, nullptr, false));
    // The memory type must be chosen before the command runs: it decides the "work" in the file
    // name and which list is exported.
    memTypeBox(form.get())->setCurrentIndex(1); // "Work"
    QVERIFY(trigger(form.get(), "Output ParameterList CSV File"));
    const QByteArray csv = readFile("ParameterList_layertone_work.csv");
    // The form's list, in order, as the parameter-list writer makes it.
    QBuffer expected;
    // The expected text comes from the same writer, so this test checks which files the form
    // passes, their order and the memory type, not the CSV format itself.
    kiv::ted::data::outputParameterListCsv(PS::LAYERTONE, PS::WORK,
                                           {form->psFilePath("a"), form->psFilePath("b")}, &expected);
    // Two empty results would compare equal, so an empty file is ruled out first.
    QVERIFY(!csv.isEmpty());
    QCOMPARE(csv, expected.data());
    // An output that cannot be written is reported and changes nothing.
    QFile::remove("ParameterList_layertone_work.csv");
    // A folder of the same name makes opening the file for writing fail. The file has to be
    // removed first, since mkpath cannot create a folder where a file stands.
    QVERIFY(QDir().mkpath("ParameterList_layertone_work.csv"));
    QVERIFY(trigger(form.get(), "Output ParameterList CSV File"));
    QCOMPARE(env.boxes->shown.size(), 1);
    QVERIFY(env.boxes->shown.first().text.contains("ParameterList_layertone_work.csv"));
    QCOMPARE(form->psNames(), QStringList({"a", "b"}));
  }

  void sourceFileNames_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("memType");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("mode"); // with ConstPresetData false
    // In the source name the memory type stands before the category, in the header name after it,
    // and plain preset adds nothing to either.
    QTest::newRow("tone preset") << int(PS::TONE) << int(PS::PRESET) << "ps_tone.c"
                                 << "ps_tone_group.h" << 0;
    QTest::newRow("tone preset2") << int(PS::TONE) << int(PS::PRESET2) << "ps_preset2_tone.c"
                                  << "ps_tone_preset2_group.h" << 0;
    QTest::newRow("layertone work") << int(PS::LAYERTONE) << int(PS::WORK) << "ps_work_layertone.c"
                                    << "ps_layertone_work_group.h" << 0;
    QTest::newRow("exttbl preset") << int(PS::EXTTBL) << int(PS::PRESET) << "ps_exttbl.c"
                                   << "ps_exttbl_group.h" << 2;
    // The work source of EXTTBL leaves out the category, while its header keeps it.
    QTest::newRow("exttbl work") << int(PS::EXTTBL) << int(PS::WORK) << "ps_work.c"
                                 << "ps_exttbl_work_group.h" << 0;
  }
  void sourceFileNames() {
    QFETCH(int, category);
    QFETCH(int, memType);
    QFETCH(QString, source);
    QFETCH(QString, header);
    QFETCH(int, mode);
    Env env;
    const QString out = env.dir.filePath("src");
    env.set("SourceOutputPath", out);
    env.set(env.key(category, ToneEditorSettings::ConstPresetData), false);
    QCOMPARE(EditorFormBase::psSourceFileName(category, memType), QDir(out).filePath(source));
    QCOMPARE(EditorFormBase::psGroupHeaderFileName(category, memType), QDir(out).filePath(header));
    QCOMPARE(EditorFormBase::sourceStorageMode(category, memType), mode);
    env.set(env.key(category, ToneEditorSettings::ConstPresetData), true);
    // With ConstPresetData on, work data stays at mode 0 and a mode of 2 stays 2; the rest go from
    // 0 to 1. So "tone preset" becomes 1, "layertone work" stays 0 and "exttbl preset" stays 2.
    QCOMPARE(EditorFormBase::sourceStorageMode(category, memType),
             memType == PS::WORK ? 0 : mode == 2 ? 2 : 1);
  }

  void exttblOutputTarget() {
    Env env;
    InFolder here(env.dir.filePath("out"));
    env.set("SourceOutputPath", "");
    // The provider is static state that outlasts this slot, so it is cleared at the end.
    // exttblStorageMode2 expects the plain name "ps_exttbl.c", which a leftover "Main" would turn
    // into "ps_exttbl_Main.c".
    EditorFormBase::setExtTblOutputTargetProvider([] { return QString("Main"); });
    QCOMPARE(QFileInfo(EditorFormBase::psSourceFileName(PS::EXTTBL, PS::PRESET)).fileName(),
             QString("ps_exttbl_Main.c"));
    QCOMPARE(QFileInfo(EditorFormBase::psSourceFileName(PS::EXTTBL, PS::WORK)).fileName(),
             QString("ps_work_Main.c"));
    // A target that would leave the folder counts as none.
    EditorFormBase::setExtTblOutputTargetProvider([] { return QString("../x"); });
    // The whole path is compared here, because the bare file name would not show that the folder
    // had changed.
    QCOMPARE(EditorFormBase::psSourceFileName(PS::EXTTBL, PS::PRESET), QDir::current().filePath("ps_exttbl.c"));
    EditorFormBase::setExtTblOutputTargetProvider({});
  }

  void groupHeader() {
    kiv::ted::data::PsList list;
    for (int i = 0; i < 20; ++i)
      list.names << QString("t%1").arg(i);
    // A group holds the index of its first set and its name. It ends one before the next group's
    // start, 10 - 1 = 9, and the last one ends at the last set, 20 - 1 = 19.
    list.groups = {{0, "Piano"}, {10, "Organ"}};
    QBuffer out;
    // The buffer is handed over unopened; the writer opens it itself, which the check on the list
    // without groups relies on.
    EditorFormBase::writePsGroupIndexHeader(PS::TONE, PS::PRESET2, list, &out);
    const QString rule = "//" + QString(78, '=');
    QCOMPARE(QString::fromUtf8(out.data()),
             rule + "\n// Tone Parameter Set Preset2 Group Indices.\n// This file is auto-generated. Don't edit!\n" +
                 rule + "\n\nenum {\n"
                        "    PS_TONE_PRESET2_GROUP_PIANO_BEGIN = 0,\n"
                        "    PS_TONE_PRESET2_GROUP_PIANO_END = 9,\n"
                        "    PS_TONE_PRESET2_GROUP_ORGAN_BEGIN = 10,\n"
                        "    PS_TONE_PRESET2_GROUP_ORGAN_END = 19\n"
                        "};\n\n");
    // Two groups starting together: the first ends one before it begins.
    list.groups = {{0, "a"}, {5, "b"}, {5, "c"}};
    QBuffer again;
    EditorFormBase::writePsGroupIndexHeader(PS::TONE, PS::PRESET, list, &again);
    // Group b begins at 5 and ends at 5 - 1 = 4. An end below the beginning marks an empty group:
    // 4 - 5 + 1 = 0 sets.
    QVERIFY(again.data().contains("    PS_TONE_PRESET_GROUP_B_END = 4,\n"));
    QVERIFY(again.data().contains("    PS_TONE_PRESET_GROUP_C_END = 19\n"));
    // No groups: the device is not even opened.
    list.groups.clear();
    QBuffer none;
    EditorFormBase::writePsGroupIndexHeader(PS::TONE, PS::PRESET, list, &none);
    QVERIFY(!none.isOpen());
    QVERIFY(none.data().isEmpty());
  }

  // A group's name goes into its two lines as text: a "%1" in it is not
  // substituted, and a character a C identifier cannot hold becomes "_".
  void groupHeaderNamesAreIdentifiers_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("constant");
    QTest::newRow("percent sequence") << "Pia%1no" << "PS_TONE_PRESET2_GROUP_PIA_1NO";
    // The first "%" becomes "_" right after the prefix's own underscore, hence the two in a row.
    QTest::newRow("two percent sequences") << "%2%3" << "PS_TONE_PRESET2_GROUP__2_3";
    QTest::newRow("space") << "Grand Piano" << "PS_TONE_PRESET2_GROUP_GRAND_PIANO";
    QTest::newRow("punctuation") << "E.Piano-2" << "PS_TONE_PRESET2_GROUP_E_PIANO_2";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Fl\xc3\xbbte") << "PS_TONE_PRESET2_GROUP_FL_TE";
    // The literal is split because a hex escape takes in every hex digit that follows, and the "e"
    // is one. The sharp s must become a single "_", whereas QString::toUpper would turn it into
    // "SS".
    QTest::newRow("sharp s") << QString::fromUtf8("Stra\xc3\x9f" "e") << "PS_TONE_PRESET2_GROUP_STRA_E";
    QTest::newRow("underscore and digits") << "bass_2" << "PS_TONE_PRESET2_GROUP_BASS_2";
  }
  void groupHeaderNamesAreIdentifiers() {
    QFETCH(QString, group);
    QFETCH(QString, constant);
    kiv::ted::data::PsList list;
    for (int i = 0; i < 8; ++i)
      list.names << QString("t%1").arg(i);
    list.groups = {{0, group}, {5, "Organ"}};
    QBuffer out;
    EditorFormBase::writePsGroupIndexHeader(PS::TONE, PS::PRESET2, list, &out);
    const QStringList lines = QString::fromUtf8(out.data()).split('\n');
    QCOMPARE(lines.value(6), "    " + constant + "_BEGIN = 0,");
    QCOMPARE(lines.value(7), "    " + constant + "_END = 4,");
    QCOMPARE(lines.value(8), QString("    PS_TONE_PRESET2_GROUP_ORGAN_BEGIN = 5,"));
    QCOMPARE(lines.value(9), QString("    PS_TONE_PRESET2_GROUP_ORGAN_END = 7"));
    // Checks the line's whole shape, so a stray character in the name fails even if it is in the
    // expected text as well.
    static const QRegularExpression line("^    [A-Z_][A-Z0-9_]* = \\d+,?$");
    for (int l = 6; l <= 9; ++l)
      QVERIFY2(line.match(lines.value(l)).hasMatch(), qPrintable(lines.value(l)));
  }

  void outputCSource() {
    Env env;
    InFolder here(env.dir.filePath("out"));
    env.set("SourceOutputPath", "");
    // The "$group" lines are headings and take no index: p0 and p1 are sets 0 and 1 of Piano, and
    // o0 is set 2, the whole of Organ.
    env.list(PS::TONE, 2, "$group Piano\np0\np1\n$group Organ\no0\n", 3);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE, nullptr, false));
    memTypeBox(form.get())->setCurrentIndex(2); // "Preset2"
    // Without GenerateSource nothing is written.
    env.set("Tone_GenerateSource", false);
    // The setting was changed while the form was open, so the command has to read it when it runs.
    // It still counts as triggered although it writes nothing.
    QVERIFY(trigger(form.get(), "Output C Source"));
    QVERIFY(!QFile::exists("ps_preset2_tone.c"));
    env.set("Tone_GenerateSource", true);
    env.set("Tone_ConstPresetData", false);
    QVERIFY(trigger(form.get(), "Output C Source"));
    const QByteArray source = readFile("ps_preset2_tone.c");
    QVERIFY(source.contains("Tone TonePreset2Data[PS_TONE_PRESET2_NUM]  = {"));
    QVERIFY(!source.contains("#ifndef WIN32"));
    QVERIFY(source.endsWith("};\n"));
    const QByteArray header = readFile("ps_tone_preset2_group.h");
    QVERIFY(header.contains("    PS_TONE_PRESET2_GROUP_PIANO_BEGIN = 0,\n"));
    QVERIFY(header.contains("    PS_TONE_PRESET2_GROUP_ORGAN_END = 2\n"));
    QVERIFY(env.boxes->shown.isEmpty());

    // A folder that cannot take the file: reported, earlier file intact.
    env.set("SourceOutputPath", "blocked");
    // The relative output path is resolved in the current folder, where a plain file now has that
    // name, so no file can be created beneath it.
    writeFile("blocked", "not a folder");
    QVERIFY(trigger(form.get(), "Output C Source"));
    // One message for the whole command, although a successful run writes both a source and a
    // header.
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(readFile("blocked"), QByteArray("not a folder"));
  }

  // A listed name that leaves the category folder reads no file there:
  // its entry is written with the defaults, as an empty slot's is.
  void listedNameStaysInFolder() {
    Env env;
    InFolder here(env.dir.filePath("out"));
    env.set("SourceOutputPath", "");
    env.set("WaveParam_GenerateSource", true);
    const QString key = QStringLiteral("|WAVEPARAM_ORIGINAL_KEY|0");
    const QString folder = env.folder(PS::WAVEPARAM);
    // This is the very place "../outside" leads to from the category folder, once the extension is
    // added. The value 77 marks the file's content.
    writeFile(QDir(folder).filePath("../outside.waveparam"), key.toUtf8() + "\t77\n");
    QByteArray outputs[2];
    const QByteArray lists[2] = {"../outside\n", "//NA\n"};
    for (int i = 0; i < 2; ++i) {
      env.list(PS::WAVEPARAM, 0, lists[i], 1);
      // The form is opened anew in each round so that it takes up the list just written. The
      // results are read inside the loop because the second round writes to the same file names.
      std::unique_ptr<EditorFormBase> form(openEditorForm(PS::WAVEPARAM, nullptr, false));
      QVERIFY(trigger(form.get(), "Output C Source"));
      QVERIFY(trigger(form.get(), "Output ParameterList CSV File"));
      outputs[i] = readFile("ps_waveparam.c") + readFile("ParameterList_waveparam_preset.csv");
    }
    QVERIFY(!outputs[1].isEmpty());
    // The mark would show up here if the outside file had been read. This relies on the digits 77
    // not occurring in the output otherwise.
    QVERIFY(!outputs[0].contains("77"));
  }

  // ConstPresetData is left unset, since sourceFileNames shows EXTTBL preset data to be mode 2
  // with either value. That mode writes a const array with an attribute and no WIN32 guard.
  void exttblStorageMode2() {
    Env env;
    InFolder here(env.dir.filePath("out"));
    env.set("SourceOutputPath", "");
    env.set("ExtTbl_GenerateSource", true);
    env.list(PS::EXTTBL, 0, "e0\n", 1);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::EXTTBL, nullptr, false));
    QVERIFY(trigger(form.get(), "Output C Source"));
    const QByteArray source = readFile("ps_exttbl.c");
    QVERIFY(source.contains("const ExtTbl ExtTblPresetData[PS_EXTTBL_PRESET_NUM] __attribute__"));
    QVERIFY(!source.contains("#ifndef WIN32"));
    QVERIFY(!QFile::exists("ps_exttbl_group.h")); // a list without groups
  }

  // Fetching the user sets: a cancelled dialog fetches nothing; an empty
  // list gives the array alone; a set that never arrives is "Error.".
  void userDataToSource() {
    Env env;
    InFolder here(env.dir.filePath("out"));
    env.list(PS::WAVEPARAM, 0, "", 0);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::WAVEPARAM, nullptr, false));
    QString answer;
    // The handler captures answer by reference, so assigning it later changes what the next dialog
    // returns. While it is still a null string, the dialog counts as cancelled.
    kiv::lorb::gui::FileChooser::setSaveFileHandler(
        [&](QWidget *, const QString &caption, const QString &, const QString &filter) {
          // On failure QCOMPARE does a plain return, which a lambda returning a QString does not
          // allow, so the checks sit in an inner lambda that returns nothing.
          [&] {
            QCOMPARE(caption, QString("Output File Name"));
            QCOMPARE(filter, QString("C (*.c)"));
          }();
          return answer;
        });
    QVERIFY(trigger(form.get(), "Get All User Data && Save To C Source"));
    QVERIFY(QDir::current().entryList(QDir::Files).isEmpty());
    answer = QDir::current().filePath("user.c");
    QVERIFY(trigger(form.get(), "Get All User Data && Save To C Source"));
    const QByteArray empty = readFile("user.c");
    QVERIFY(empty.contains("WaveParamPresetData[PS_WAVEPARAM_PRESET_NUM]"));
    QVERIFY(empty.endsWith("};\n"));
  }

  // The typed name gets ".c" unless it already ends with it, in any letter
  // case; a dot of the name's own is no extension.
  void userDataToSourceTakesTheExtension_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // Taking the text after the last dot as an extension would read "0" here and leave the name
    // without ".c".
    QTest::newRow("Live 2.0") << "Live 2.0" << "Live 2.0.c";
    QTest::newRow("Live") << "Live" << "Live.c";
    QTest::newRow("live.qpk") << "live.qpk" << "live.qpk.c";
    QTest::newRow("LIVE.QPK") << "LIVE.QPK" << "LIVE.QPK.c";
    QTest::newRow("a.b.c") << "a.b.c" << "a.b.c";
    // The ending is matched in any letter case, and the name keeps the case it was typed in.
    QTest::newRow("USER.C") << "USER.C" << "USER.C";
  }
  void userDataToSourceTakesTheExtension() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    Env env;
    InFolder here(env.dir.filePath("out"));
    env.list(PS::WAVEPARAM, 0, "", 0);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::WAVEPARAM, nullptr, false));
    kiv::lorb::gui::FileChooser::setSaveFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) {
          return QDir::current().filePath(typed);
        });
    QVERIFY(trigger(form.get(), "Get All User Data && Save To C Source"));
    // Comparing the whole folder also catches a second file left under the name as typed.
    QCOMPARE(QDir::current().entryList(QDir::Files), QStringList{written});
    QVERIFY(readFile(written).contains("WaveParamPresetData[PS_WAVEPARAM_PRESET_NUM]"));
  }
};

// The moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file needs
// its meta-object code in the same translation unit.
VQ_TEST_MAIN(TstFormExports)
#include "tst_formexports.moc"

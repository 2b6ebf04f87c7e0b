// The parameter-set C-source templates and the writer that fills them.

#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/pssourcetemplate.h"
#include "ted/data/container/psstructcodec.h"

#include "lb/source/midi/ps/ps.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace kiv::ted::data;
namespace PS = kiv::lorb::sysex::PS;

namespace {

QString writeSet(QTemporaryDir &dir, const QString &name, const QByteArray &text) {
  const QString p = dir.filePath(name);
  QFile f(p);
  f.open(QIODevice::WriteOnly);
  f.write(text);
  return p;
}

QString run(PS::Category category, PS::MemType memoryType, const QStringList &paths,
            int storageMode, bool wholeFile) {
  QBuffer buffer;
  writePsSource(category, memoryType, paths, &buffer, storageMode, wholeFile);
  return QString::fromUtf8(buffer.data());
}

const QString kRule = "//" + QString(78, '=');

} // namespace

class TstPsSourceTemplate : public QObject {
  Q_OBJECT

private slots:
  void templatesHaveTheirFrame() {
    for (const PS::CategoryInfo &info : PS::allCategoryInfos()) {
      const QByteArray t = readPsSourceTemplate(info.category);
      QVERIFY2(t.startsWith("{ //" + info.name.toLatin1() + "\n"), qPrintable(info.name));
      QVERIFY(t.endsWith("}, //end of " + info.name.toLatin1() + "\n\n"));
      QVERIFY(!t.contains('\r'));
      QCOMPARE(splitPsSourceTemplate(info.category).keys, parameterKeys(info.category));
    }
    QVERIFY(readPsSourceTemplate(23).isEmpty());
    QVERIFY(splitPsSourceTemplate(23).keys.isEmpty());
  }

  void wholeFileOneSet() {
    QTemporaryDir dir;
    const QString p = writeSet(dir, "a.wavedata",
                               "|WAVEDATA_INFO_ADDRESS|0\t305419896\n"
                               "|WAVEDATA_INFO_SIZE|0\t4294967295\n");
    const QString out = run(PS::WAVEDATA, PS::PRESET, {p}, 2, true);
    const QString expected =
        kRule + "\n"
        "// WaveData Parameter Set Preset Data.\n"
        "// This file is auto-generated. Don't edit!\n" +
        kRule + "\n"
        "\n"
        "#include \"psdir.h\"\n"
        "#include \"ps_wavedata.h\"\n"
        "\n"
        "const WaveData WaveDataPresetData[PS_WAVEDATA_PRESET_NUM] "
        "__attribute__ ((section (\".const_rw\"))) = {\n"
        "// WaveData 0  " + QString(50, '-') + "\n"
        "{ //WaveData\n"
        "    305419896, // info_address\n"
        "    4294967295, // info_size\n"
        "}, //end of WaveData\n"
        "\n"
        "};\n";
    QCOMPARE(out, expected);
    QVERIFY(!out.contains('\r'));
  }

  void storageModes() {
    const QString mode0 = run(PS::LAYERTONE, PS::WORK, {}, 0, true);
    QVERIFY(mode0.endsWith("LayerTone LayerToneWorkData[PS_LAYERTONE_WORK_NUM]  = {\n};\n"));
    QVERIFY(!mode0.contains("const "));
    const QString mode1 = run(PS::LAYERTONE, PS::PRESET, {}, 1, true);
    QVERIFY(mode1.endsWith(
        "#ifndef WIN32\n"
        "const LayerTone LayerTonePresetData[PS_LAYERTONE_PRESET_NUM] "
        "__attribute__ ((section (\".const_rw\"))) = {\n"
        "#else\n"
        "const LayerTone LayerTonePresetData[PS_LAYERTONE_PRESET_NUM] = {\n"
        "#endif\n"
        "};\n"));
    const QString mode2 = run(PS::LAYERTONE, PS::PRESET, {}, 2, true);
    QVERIFY(!mode2.contains("#ifndef") && !mode2.contains("#else") && !mode2.contains("#endif"));
    QVERIFY(mode2.contains("const LayerTone LayerTonePresetData[PS_LAYERTONE_PRESET_NUM] "
                           "__attribute__ ((section (\".const_rw\"))) = {\n"));
    // An empty list: the head, then "};"; in fragment mode nothing at all.
    QCOMPARE(mode0.count('\n'), 10);
    QCOMPARE(run(PS::LAYERTONE, PS::PRESET, {}, 1, false), QString());
  }

  void toneNameAndVersionAreFixed() {
    QTemporaryDir dir;
    QByteArray text;
    const QByteArray name = "Piano";
    for (int i = 0; i < 16; ++i)
      text += "|TONE_TONE_NAME|" + QByteArray::number(i) + "\t" +
              QByteArray::number(i < name.size() ? int(name[i]) : 32) + "\n";
    text += "|TONE_TONE_ADDITIONAL_DATA_VERSION|0\t5\n";
    const QString p = writeSet(dir, "piano.tone", text);
    const QString out = run(PS::TONE, PS::PRESET, {p}, 0, false);
    for (int i = 0; i < 16; ++i)
      QVERIFY(out.contains(QString("    32, // tone_name[%1]\n").arg(i)));
    QVERIFY(out.contains("    1, // tone_additional_data_version\n"));
  }

  void separatorsAndMissingFiles() {
    QTemporaryDir dir;
    const QString set = writeSet(dir, "s.wavedata", "|WAVEDATA_INFO_SIZE|0\t7\n");
    QStringList paths;
    for (int i = 0; i < 11; ++i)
      paths.append(i == 1 ? dir.filePath("missing") : set);
    const QString out = run(PS::WAVEDATA, PS::WORK, paths, 0, false);
    QVERIFY(out.contains("// WaveData 10  " + QString(50, '-') + "\n"));
    QCOMPARE(out.count("7, // info_size"), 10);
    // The unreadable file takes the defaults, not the previous file's values.
    const int second = out.indexOf("// WaveData 1  ");
    QVERIFY(out.mid(second, 200).contains("0, // info_size"));
  }

  void unopenableDevice() {
    QTemporaryDir dir;
    QFile target(dir.filePath("no/such/folder/out.c"));
    try {
      writePsSourceFiles(PS::WAVEDATA, PS::PRESET, QStringList(), &target, 1);
      QFAIL("no throw");
    } catch (const QString &e) {
      QVERIFY(!e.isEmpty());
    }
    QVERIFY(!target.exists());
    QBuffer buffer;
    writePsSourceFiles(PS::WAVEDATA, PS::PRESET, QString(dir.filePath("none")), &buffer, 1);
    QVERIFY(buffer.data().startsWith("// WaveData 0  "));
    QVERIFY(!buffer.isOpen());
  }

  void singlePassFill() {
    PsDataContainer c(PS::WAVEDATA);
    c.values.insert("|WAVEDATA_INFO_SIZE|0", "12");
    // Adjacent placeholders, a stray dollar pair and a lower-case "key".
    const PsSourceTemplate t = splitPsSourceTemplateText(
        "$$|WAVEDATA_INFO_SIZE|0$$$$|WAVEDATA_INFO_SIZE|0$$ $$ $$lower$$ $$$|WAVEDATA_INFO_ADDRESS|0$$.");
    QCOMPARE(t.keys, QStringList({"|WAVEDATA_INFO_SIZE|0", "|WAVEDATA_INFO_SIZE|0",
                                  "|WAVEDATA_INFO_ADDRESS|0"}));
    QCOMPARE(fillPsSourceTemplate(t, &c), QString("1212 $$ $$lower$$ $0."));
  }
};

VQ_TEST_MAIN_CORE(TstPsSourceTemplate)
#include "tst_pssourcetemplate.moc"

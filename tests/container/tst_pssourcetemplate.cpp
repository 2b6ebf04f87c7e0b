// The parameter-set C-source templates and the writer that fills them.

#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/pssourcetemplate.h"
#include "ted/data/container/psstructcodec.h"

#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/ps/psnames.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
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

// One line of a compiled-in bit-placement table.
struct PlacedField {
  QString key;
  QString blocks;
  QString name;
  quint32 first = 0;
  quint32 last = 0;
};

// The category's compiled-in bit-placement table, in its line order; empty
// for a category without one.
QVector<PlacedField> placementTable(PS::Category category) {
  QVector<PlacedField> fields;
  QFile f(PS::bitPlacementResource(category));
  if (!f.open(QIODevice::ReadOnly))
    return fields;
  for (const QByteArray &line : f.readAll().split('\n')) {
    if (line.isEmpty())
      break;
    const QList<QByteArray> parts = line.split(',');
    PlacedField p;
    p.key = QString::fromLatin1(parts.value(0));
    p.blocks = p.key.section('|', 0, 0);
    p.name = p.key.section('|', 1, 1);
    p.first = parts.value(1).toUInt();
    p.last = parts.value(2).toUInt();
    fields.append(p);
  }
  return fields;
}

// The member a template's comment names for an item: the item's name
// without the category's prefix, in lower case (part_dsp_bypass for
// PATCH_PART_DSP_BYPASS).
QString memberName(PS::Category category, const QString &item) {
  const QString prefix = PS::categoryInfo(category).name.toUpper() + '_';
  return item.mid(item.startsWith(prefix) ? prefix.size() : 0).toLower();
}

// A value line of a template or of written C source: the initialiser of one
// member, a placeholder or a number, then "," and the member's comment.
struct ValueLine {
  QString key;     // the placeholder's key; empty for a literal
  QString literal; // the number written in place of a placeholder
  QString member;  // the comment, without an element index "[n]"
  bool withoutId = false; // "$$=" + key + "$$": a member placed without an id
};

// Every value line of a template text in order; a line that is neither a
// value line nor a brace of the initialiser fails the test.
QVector<ValueLine> valueLines(const QString &text, bool *ok) {
  static const QRegularExpression value(
      R"(^ *(?:\$\$(=?)([|:_0-9A-Z]+)\$\$|([0-9]+)), // ([a-z0-9_]+)(?:\[\d+\])?$)");
  static const QRegularExpression brace(R"(^ *(\{ //.*|\},(?: //.*)?)$)");
  QVector<ValueLine> lines;
  *ok = true;
  for (const QString &line : text.split('\n')) {
    const QRegularExpressionMatch m = value.match(line);
    if (m.hasMatch()) {
      lines.append({m.captured(2), m.captured(3), m.captured(4), !m.captured(1).isEmpty()});
    } else if (!line.isEmpty() && !brace.match(line).hasMatch()) {
      qWarning("not a line of an initialiser: %s", qPrintable(line));
      *ok = false;
    }
  }
  return lines;
}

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
      // The filled keys are the category's key list with the members
      // placed without an id ("$$=") among them, in template order.
      const QStringList filled = splitPsSourceTemplate(info.category).keys;
      bool ok = false;
      QStringList walked, withoutId;
      for (const ValueLine &line : valueLines(QString::fromLatin1(t), &ok))
        (line.withoutId ? withoutId : walked) << line.key;
      QVERIFY(ok);
      QCOMPARE(filled.size(), walked.size() + withoutId.size());
      QCOMPARE(walked, parameterKeys(info.category));
      QCOMPARE(withoutId.size(), info.category == PS::PATCH ? 544 : 0);
      PsDataContainer c(info.category);
      for (const QString &key : withoutId)
        QVERIFY2(!c.hasItemId(key), qPrintable(key));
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

  // "$$=" + key + "$$" names a member placed without an id: it is filled
  // with the set's value (0 when the set holds none, not the default of
  // item 0, PATCH_MASTER_FINE_TUNE's 512), and the key list leaves it out.
  void membersWithoutAnIdAreFilledButNotWalked() {
    const QByteArray text = "$$=0|PATCH_PART_DSP_BYPASS|0$$, $$=1|PATCH_PART_DSP_BYPASS|0$$, "
                            "$$|PATCH_MASTER_FINE_TUNE|0$$.";
    QCOMPARE(placeholderKeys(text), QStringList({"|PATCH_MASTER_FINE_TUNE|0"}));
    const PsSourceTemplate t = splitPsSourceTemplateText(QString::fromLatin1(text));
    QCOMPARE(t.keys, QStringList({"0|PATCH_PART_DSP_BYPASS|0", "1|PATCH_PART_DSP_BYPASS|0",
                                  "|PATCH_MASTER_FINE_TUNE|0"}));
    PsDataContainer c(PS::PATCH);
    c.values.insert("0|PATCH_PART_DSP_BYPASS|0", "1");
    QCOMPARE(fillPsSourceTemplate(t, &c), QString("1, 0, 512."));
  }

  // A template is a positional C initialiser: its n-th value line fills the
  // structure's n-th member.  The bit-placement table lists the members the
  // structure places, in their order, so the template's value lines begin
  // with exactly the table's fields, one line each, and every line names
  // its field, so the C source carries the set's value for each.  A field
  // whose name has no id holds "$$=" + key + "$$" where the category's key
  // list must not name it (PATCH); no line is a literal.
  void valueLinesFollowTheBitPlacementTable_data() {
    QTest::addColumn<int>("category");
    int placed = 0;
    for (const PS::CategoryInfo &info : PS::allCategoryInfos()) {
      if (placementTable(info.category).isEmpty())
        continue;
      ++placed;
      QTest::newRow(qPrintable(info.name)) << int(info.category);
    }
    QCOMPARE(placed, 12);
  }
  void valueLinesFollowTheBitPlacementTable() {
    QFETCH(int, category);
    const PS::Category cat = PS::Category(category);
    const QVector<PlacedField> table = placementTable(cat);
    bool ok = false;
    const QVector<ValueLine> lines =
        valueLines(QString::fromLatin1(readPsSourceTemplate(cat)), &ok);
    QVERIFY(ok);
    QVERIFY2(lines.size() >= table.size(),
             qPrintable(QString("%1 value lines for %2 fields").arg(lines.size()).arg(table.size())));
    PsDataContainer c(cat);
    for (int i = 0; i < table.size(); ++i) {
      const PlacedField &field = table.at(i);
      const ValueLine &line = lines.at(i);
      const QString where = QString("value line %1 (%2): ").arg(i).arg(field.key);
      QVERIFY2(line.literal.isEmpty(), qPrintable(where + "the literal " + line.literal));
      QVERIFY2(line.key == field.key, qPrintable(where + "holds " + line.key));
      if (line.withoutId) {
        QVERIFY2(!c.hasItemId(field.key), qPrintable(where + "marked, but the item has an id"));
        QVERIFY2(line.member == memberName(cat, field.name), qPrintable(where + line.member));
      }
    }
  }

  // Every value line of the C source carries the number the set's image
  // holds for its field: a set received from the keyboard (its image read
  // into a container and saved, as "Get All User Data && Save To C Source"
  // does) is written as the keyboard holds it.  The fields placed without an
  // id (PATCH part DSP bypass, tone portamento on/off, ...) hold all ones.
  void valueLinesCarryTheReceivedSet_data() { valueLinesFollowTheBitPlacementTable_data(); }
  void valueLinesCarryTheReceivedSet() {
    QFETCH(int, category);
    const PS::Category cat = PS::Category(category);
    const QVector<PlacedField> table = placementTable(cat);
    PsDataContainer probe(cat);
    QHash<QString, int> numbers;
    int withoutId = 0;
    for (int i = 0; i < table.size(); ++i) {
      const PlacedField &f = table.at(i);
      const int width = int(qMin<quint32>(f.last - f.first + 1, 31));
      qint64 lo = 0, hi = (qint64(1) << width) - 1;
      if (probe.hasItemId(f.key)) {
        const PsParameterAttrib &a = PsGetParameterAttrib(cat, probe.itemIdOfKey(f.key));
        lo = qMax<qint64>(lo, a.minimum);
        hi = qMin<qint64>(hi, a.maximum);
        if (hi < lo)
          hi = lo;
        numbers.insert(f.key, int(lo + (qint64(i) * 7919 + 13) % (hi - lo + 1)));
      } else {
        ++withoutId;
        numbers.insert(f.key, int(hi));
      }
    }
    QCOMPARE(withoutId > 0, cat == PS::PATCH || cat == PS::DSP);
    // The keyboard holds a zone's part bend range at the larger of the
    // zone's bend range down and up.
    if (cat == PS::PATCH)
      for (quint16 zone = 0; zone < 4; ++zone) {
        const auto key = [&](const char *item) {
          return probe.makeKey(PS::parameterId(PS::PATCH, item), {zone}, 0);
        };
        QVERIFY(numbers.contains(key("PATCH_PART_BEND_RANGE")));
        numbers.insert(key("PATCH_PART_BEND_RANGE"),
                       qMax(numbers.value(key("PATCH_ETC_ZONE_BENDRANGE_LOW")),
                            numbers.value(key("PATCH_ETC_ZONE_BENDRANGE_HI"))));
      }
    const QByteArray image = PsStructCodec::encode(cat, numbers);

    QObject owner;
    auto *received = new PsDataContainer(cat, &owner);
    received->unlock();
    replaceFromImage(received, image);
    QCOMPARE(toBulkImage(received), image);
    QTemporaryDir dir;
    const QString path = dir.filePath("received");
    received->save(path);

    bool ok = false;
    // The entry after its separator line.
    const QString entry = run(cat, PS::PRESET, {path}, 0, false).section('\n', 1);
    const QVector<ValueLine> lines = valueLines(entry, &ok);
    QVERIFY(ok);
    QVERIFY(lines.size() >= table.size());
    QStringList wrong;
    for (int i = 0; i < table.size(); ++i) {
      const PlacedField &f = table.at(i);
      // The writer puts 32 for each tone-name character and 1 for the data
      // version, whatever the set holds.
      if (f.key.contains("TONE_TONE_NAME") || f.key.contains("TONE_TONE_ADDITIONAL_DATA_VERSION"))
        continue;
      const QString held = QString::number(quint32(PsStructCodec::getBits(image, f.first, f.last)));
      if (lines.at(i).literal != held)
        wrong << QString("%1 (%2): %3, the set holds %4")
                     .arg(i).arg(f.key, lines.at(i).literal, held);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QString("%1 value lines wrong: ").arg(wrong.size()) +
                                         wrong.mid(0, 4).join("; ")));
  }

  // The PATCH part blocks of written C source, compiled with the system's C
  // compiler against a part structure built from the bit-placement table's
  // fields of part 0 (one bit-field per field, in the table's order): every
  // member of every part gets the value its set holds.  Part 0 is a part
  // with bend range 2, DSP bypass 0 and resonance enable 1; the other parts
  // hold a different value in each member.  DSP bypass has no id: the odd
  // parts hold 1 for it (as a set received from the keyboard does), the
  // even ones nothing, as in a new set, which gives 0.
  void patchPartBlocksCompiledGiveEachMemberItsValue() {
    const QString cc = QStandardPaths::findExecutable("cc");
    if (cc.isEmpty())
      QSKIP("no C compiler (cc) on the path");
    struct Member {
      QString item;
      QString name;
      int width;
    };
    QVector<Member> members;
    quint32 firstOfPart0 = 0, firstOfPart1 = 0;
    for (const PlacedField &f : placementTable(PS::PATCH)) {
      if (!f.name.startsWith("PATCH_PART_"))
        continue;
      if (f.blocks == "0") {
        if (members.isEmpty())
          firstOfPart0 = f.first;
        members.append({f.name, memberName(PS::PATCH, f.name), int(f.last - f.first + 1)});
      } else if (f.blocks == "1" && !firstOfPart1) {
        firstOfPart1 = f.first;
      }
    }
    QCOMPARE(members.size(), 18);
    const int parts = 16;

    // The set: every part item with an id in every part; the field without
    // an id in the odd parts only.
    QMap<QString, quint32> expected; // "part member" -> value
    QByteArray set;
    for (int k = 0; k < parts; ++k) {
      for (int j = 0; j < members.size(); ++j) {
        const Member &m = members.at(j);
        const QString at = QString("%1 %2").arg(k).arg(m.name);
        const int id = PS::parameterId(PS::PATCH, m.item);
        if (id <= 0) {
          const quint32 held = k % 2;
          expected.insert(at, held);
          if (held)
            set += QString("%1|%2|0\t%3\n").arg(k).arg(m.item).arg(held).toLatin1();
          continue;
        }
        const PsParameterAttrib &a = PsGetParameterAttrib(PS::PATCH, id);
        const quint64 span = qMin<quint64>(quint64(a.maximum) - a.minimum + 1,
                                           quint64(1) << m.width);
        quint32 v = quint32(a.minimum + (quint64(k) * 5 + quint64(j) * 3 + 1) % span);
        if (k == 0 && m.item == "PATCH_PART_BEND_RANGE")
          v = 2;
        if (k == 0 && m.item == "PATCH_PART_RESONANCE_ENABLE")
          v = 1;
        expected.insert(at, v);
        set += QString("%1|%2|0\t%3\n").arg(k).arg(m.item).arg(v).toLatin1();
      }
    }
    QCOMPARE(expected.value("0 part_bend_range"), 2u);
    QCOMPARE(expected.value("0 part_dsp_bypass"), 0u);
    QCOMPARE(expected.value("1 part_dsp_bypass"), 1u);
    QCOMPARE(expected.value("0 part_resonance_enable"), 1u);

    QTemporaryDir dir;
    const QString source = run(PS::PATCH, PS::PRESET, {writeSet(dir, "a.patch", set)}, 0, false);

    // The part block: the first groups one level inside the set whose
    // members are all part_... (the table places it right after the set's
    // single members; groups of other part items follow far later).
    QStringList groups;
    QString group;
    bool partsOnly = true;
    for (const QString &line : source.split('\n')) {
      if (groups.size() == parts)
        break;
      if (line.startsWith("    { //")) {
        group = line + '\n';
        partsOnly = true;
      } else if (!group.isEmpty()) {
        group += line + '\n';
        if (line == "    },") {
          if (partsOnly)
            groups.append(group);
          group.clear();
        } else if (!line.contains("// part_")) {
          partsOnly = false;
        }
      }
    }
    QCOMPARE(groups.size(), parts);
    for (int k = 0; k < parts; ++k)
      QVERIFY(groups.at(k).startsWith(QString("    { // [%1]\n").arg(k)));

    QString program = "#include <stdio.h>\nstruct part {\n";
    for (const Member &m : members)
      program += QString("    unsigned int %1 : %2;\n").arg(m.name).arg(m.width);
    program += "};\nstatic const struct part parts[] = {\n" + groups.join(QString()) +
               "};\nint main(void) {\n"
               "    unsigned k;\n"
               "    printf(\"size %u\\n\", (unsigned)sizeof(struct part));\n"
               "    for (k = 0; k < sizeof parts / sizeof parts[0]; ++k) {\n";
    for (const Member &m : members)
      program += QString("        printf(\"%u %1 %lu\\n\", k, (unsigned long)parts[k].%1);\n")
                     .arg(m.name);
    program += "    }\n    return 0;\n}\n";
    QFile c(dir.filePath("parts.c"));
    QVERIFY(c.open(QIODevice::WriteOnly));
    c.write(program.toLatin1());
    c.close();

    QProcess compile;
    compile.start(cc, {"-std=c99", "-Werror", "-o", dir.filePath("parts"), c.fileName()});
    QVERIFY(compile.waitForFinished(60000));
    QVERIFY2(compile.exitStatus() == QProcess::NormalExit && compile.exitCode() == 0,
             compile.readAllStandardError().constData());
    QProcess partsRun;
    partsRun.start(dir.filePath("parts"), QStringList());
    QVERIFY(partsRun.waitForFinished(30000));
    QCOMPARE(partsRun.exitCode(), 0);

    QMap<QString, quint32> compiled;
    int size = 0;
    for (const QString &line : QString::fromLatin1(partsRun.readAllStandardOutput()).split('\n')) {
      const QStringList w = line.split(' ');
      if (w.size() == 2 && w.at(0) == "size")
        size = w.at(1).toInt();
      else if (w.size() == 3)
        compiled.insert(w.at(0) + ' ' + w.at(1), w.at(2).toUInt());
    }
    // The structure built from the table spans one part's stride.
    QCOMPARE(quint32(size) * 8, firstOfPart1 - firstOfPart0);
    QCOMPARE(compiled.size(), expected.size());
    QStringList wrong;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
      if (compiled.value(it.key()) != it.value())
        wrong << QString("part %1 compiled %2, the set holds %3")
                     .arg(it.key()).arg(compiled.value(it.key())).arg(it.value());
    QVERIFY2(wrong.isEmpty(), qPrintable(QString("%1 members wrong: ").arg(wrong.size()) +
                                         wrong.mid(0, 4).join("; ")));
  }
};

VQ_TEST_MAIN_CORE(TstPsSourceTemplate)
#include "tst_pssourcetemplate.moc"

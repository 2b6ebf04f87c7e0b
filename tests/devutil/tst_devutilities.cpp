// The developer utilities of the parameter-set layer: MIDI note names, the
// parameter-list templates and CSV export, and the portamento refresh.

#include "devutiltestutil.h"

#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/midi/devicehandler.h"
#include "lb/source/midi/ps/psattrib.h"
#include "platform/virtualmidibackend.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "lb/source/midi/ps/psnames.h"
#include "tests/container/recordinglink.h"
#include "ted/data/container/devutilities.h"
#include "ted/data/container/keyboardtonequery.h"
#include "ted/data/container/psitemstringtable.h"
#include "tests/support/testmain.h"

#include <QBuffer>
#include <QRegularExpression>

using namespace kiv::ted::data;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// A link that also records the channels of Reset All Controllers.
class ControllerLink : public RecordingLink {
public:
  void sendResetAllControllers(int channel) override { resets.append(channel); }
  QList<int> resets;
};

QString exportCsv(PS::Category category, const QStringList &files) {
  QBuffer buffer;
  outputParameterListCsv(category, PS::PRESET, files, &buffer);
  return QString::fromLocal8Bit(buffer.data());
}

} // namespace

class TestDevUtilities : public QObject {
  Q_OBJECT

private slots:
  void noteNames_data() {
    QTest::addColumn<int>("note");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "C -1";
    QTest::newRow("1") << 1 << "C#-1";
    QTest::newRow("11") << 11 << "B -1";
    QTest::newRow("12") << 12 << "C  0";
    QTest::newRow("60") << 60 << "C  4";
    QTest::newRow("61") << 61 << "C# 4";
    QTest::newRow("63") << 63 << "Eb 4";
    QTest::newRow("70") << 70 << "Bb 4";
    QTest::newRow("127") << 127 << "G  9";
  }
  void noteNames() {
    QFETCH(int, note);
    QFETCH(QString, name);
    const QStringList names = midiNoteNames();
    QCOMPARE(names.size(), 128);
    QCOMPARE(names.at(note), name);
    for (const QString &n : names)
      QCOMPARE(n.size(), 4);
  }

  // Every category has a template in the four-line form whose tags all name
  // an item of that category at an index and blocks the item has.
  void templatesFitTheSchema() {
    static const QRegularExpression tag("(<[\\|:\\-#_0-9A-Z]+>)");
    int templates = 0;
    for (const PS::CategoryInfo &info : PS::allCategoryInfos()) {
      const QString text = QString::fromUtf8(parameterListTemplate(info.category));
      QVERIFY2(!text.isEmpty(), qPrintable(info.name));
      ++templates;
      const QStringList lines = text.split('\n');
      QVERIFY2(lines.size() >= 5 && lines.last().isEmpty(), qPrintable(info.name));
      QVERIFY(lines.at(0).startsWith(info.name + ","));
      QVERIFY(lines.at(2).startsWith("FILE-#,FILE-NAME,"));
      const int cells = lines.at(2).count(',');
      for (int l = 0; l < lines.size() - 1; ++l)
        QVERIFY2(lines.at(l).count(',') == cells, qPrintable(info.name + " line " + QString::number(l)));
      for (int l = 3; l < lines.size() - 1; ++l) {
        for (const QString &cell : lines.at(l).split(',', Qt::SkipEmptyParts)) {
          const QRegularExpressionMatch m = tag.match(cell);
          QVERIFY2(m.hasMatch() && m.capturedLength() == cell.size(), qPrintable(cell));
          const QStringList parts = cell.mid(1, cell.size() - 2).split('|');
          QCOMPARE(parts.size(), 3);
          if (parts[1].endsWith("FILE-#") || parts[1].endsWith("FILE-NAME"))
            continue;
          int id = -1;
          QVERIFY2(PS::findParameterId(info.category, parts[1], &id), qPrintable(cell));
          const PsParameterAttrib a = PsGetParameterAttrib(info.category, id);
          if (parts[2] == "TEXT")
            QVERIFY2(a.count > 1, qPrintable(cell));
          else
            QVERIFY2(parts[2].toInt() < a.count, qPrintable(cell));
          const QStringList blocks = parts[0].isEmpty() ? QStringList() : parts[0].split(':');
          QVERIFY2(blocks.size() == a.blockCounts.size(), qPrintable(cell));
          for (int b = 0; b < blocks.size(); ++b)
            QVERIFY2(blocks[b].toInt() < a.blockCounts[b], qPrintable(cell));
        }
      }
    }
    QCOMPARE(templates, 33);
    QCOMPARE(QString::fromUtf8(parameterListTemplate(PS::WAVEDATA)),
             QString("WaveData,,,,\n,,info,,\nFILE-#,FILE-NAME,address,size,\n"
                     "<|WAVEDATA_FILE-#|0>,<|WAVEDATA_FILE-NAME|0>,<|WAVEDATA_INFO_ADDRESS|0>,"
                     "<|WAVEDATA_INFO_SIZE|0>,\n"));
    QVERIFY(parameterListTemplate(PS::NO_CATEGORY).isEmpty());
  }

  // Three files: the headings once, then one line per file numbered 0, 1, 2;
  // a file that cannot be loaded gives the defaults and the export goes on.
  void exportOfThreeFiles() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.wavedata"), c = dir.filePath("c.wavedata");
    QVERIFY(devtest::writeSet(a, {{"|WAVEDATA_INFO_ADDRESS|0", "100"}, {"|WAVEDATA_INFO_SIZE|0", "20"}}));
    QVERIFY(devtest::writeSet(c, {{"|WAVEDATA_INFO_ADDRESS|0", "300"}}));
    const QString missing = dir.filePath("b.wavedata");
    const QString csv = exportCsv(PS::WAVEDATA, {a, missing, c});
    const int defaultSize = int(PsGetParameterAttrib(PS::WAVEDATA, 1).defaultValue);
    const int defaultAddress = int(PsGetParameterAttrib(PS::WAVEDATA, 0).defaultValue);
    QCOMPARE(csv, QString("WaveData,,,,\n,,info,,\nFILE-#,FILE-NAME,address,size,\n"
                          "0,a.wavedata,100,20,\n"
                          "1,b.wavedata,%1,%2,\n"
                          "2,c.wavedata,300,%2,\n")
                      .arg(defaultAddress)
                      .arg(defaultSize));
  }

  // The timbre numbers of a TONE set reach the table as the set holds them
  // whatever the value lists hold: with the lists missing (each then holds
  // the single entry "/ERROR") a stored number is written as it is and a
  // value the set does not hold as the item's default number, never as
  // "/ERROR".  With readable lists the default is written by its name.
  void timbreNumbersWhateverTheLists_data() {
    QTest::addColumn<bool>("listsReadable");
    QTest::addColumn<QString>("stored"); // empty: the set holds no value
    QTest::addColumn<QString>("cell");
    QTest::newRow("lists missing, stored 2") << false << "2" << "2";
    QTest::newRow("lists missing, stored 0") << false << "0" << "0";
    QTest::newRow("lists missing, not stored") << false << "" << "0";
    QTest::newRow("lists missing, stored as the list's entry") << false << "/ERROR" << "0";
    QTest::newRow("lists readable, stored 2") << true << "2" << "2";
    QTest::newRow("lists readable, stored name") << true << "Bright" << "Bright";
    QTest::newRow("lists readable, not stored") << true << "" << "Grand";
  }
  void timbreNumbersWhateverTheLists() {
    QFETCH(bool, listsReadable);
    QFETCH(QString, stored);
    QFETCH(QString, cell);
    QTemporaryDir dir;
    const QStringList names = listsReadable ? QStringList{"Grand", "Bright", "Stage"}
                                            : PsItemStringTable::readListFile(dir.filePath("missing.lst"));
    QCOMPARE(names.isEmpty(), false);
    for (int id : {2, 20}) // TONE_TONE_KEYON_TIMBRE_NUM, TONE_TONE_KEYOFF_TIMBRE_NUM
      PsItemStringTable::registerList(PS::TONE, id, names);
    QList<QPair<QString, QString>> values;
    if (!stored.isEmpty())
      values = {{"|TONE_TONE_KEYON_TIMBRE_NUM|0", stored}, {"|TONE_TONE_KEYOFF_TIMBRE_NUM|0", stored}};
    values.append(qMakePair(QString("|TONE_TONE_NAME|0"), QString("65")));
    const QString path = dir.filePath("a.tone");
    QVERIFY(devtest::writeSet(path, values));
    const QStringList lines = exportCsv(PS::TONE, {path}).split('\n');
    const QStringList heads = lines.value(2).split(',');
    const QStringList row = lines.value(3).split(',');
    for (const char *column : {"keyon_timbre_num", "keyoff_timbre_num"}) {
      const int at = heads.indexOf(QLatin1String(column));
      QVERIFY2(at > 1, column);
      QCOMPARE(row.value(at), cell);
    }
  }

  // A substituted cell holding a comma or a quote is quoted; a value that
  // looks like a tag stays as it is (and cannot make the fill loop).
  void cellsAreQuotedAndNotExpandedAgain_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << "w.wavedata" << "5" << "0,w.wavedata,5,0,";
    QTest::newRow("comma in name") << "a,b.wavedata" << "5" << "0,\"a,b.wavedata\",5,0,";
    QTest::newRow("quote in value") << "w.wavedata" << "say \"hi\"" << "0,w.wavedata,\"say \"\"hi\"\"\",0,";
    QTest::newRow("value is its own tag")
        << "w.wavedata" << "<|WAVEDATA_INFO_ADDRESS|0>" << "0,w.wavedata,<|WAVEDATA_INFO_ADDRESS|0>,0,";
    QTest::newRow("value is another tag")
        << "w.wavedata" << "<|WAVEDATA_FILE-#|0>" << "0,w.wavedata,<|WAVEDATA_FILE-#|0>,0,";
  }
  void cellsAreQuotedAndNotExpandedAgain() {
    QFETCH(QString, fileName);
    QFETCH(QString, address);
    QFETCH(QString, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QVERIFY(devtest::writeSet(path, {{"|WAVEDATA_INFO_ADDRESS|0", address}, {"|WAVEDATA_INFO_SIZE|0", "0"}}));
    const QStringList lines = exportCsv(PS::WAVEDATA, {path}).split('\n');
    QCOMPARE(lines.value(3), line);
  }

  // A TEXT tag reads the item's elements 0 .. count-1 as characters, no more.
  void textTag() {
    QTemporaryDir dir;
    int id = -1;
    QVERIFY(PS::findParameterId(PS::SMF, "SMF_NAME", &id));
    const int count = PsGetParameterAttrib(PS::SMF, id).count;
    QList<QPair<QString, QString>> values;
    QString expected;
    for (int k = 0; k < count; ++k) {
      values.append({QString("|SMF_NAME|%1").arg(k), QString::number('A' + k)});
      expected += QChar('A' + k);
    }
    const QString path = dir.filePath("song.smf");
    QVERIFY(devtest::writeSet(path, values));
    const QString row = exportCsv(PS::SMF, {path}).split('\n').value(3);
    QVERIFY2(row.startsWith("0,song.smf," + expected + ","), qPrintable(row));
  }

  // Devices are found by exact name; an open pair is kept whatever the
  // names; a name that matches nothing opens nothing.
  void midiDevicesByName() {
    auto backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
    kiv::platform::setMidiBackend(backend);
    for (const char *name : {"Synth A", "Synth B"}) {
      backend->addInput(name, false);
      backend->addOutput(name, false);
    }
    kiv::lorb::midi::DeviceHandler *handler =
        kiv::ted::comm::KeyboardCommunicatorTed::instance()->deviceHandler();
    closeMidiDevices();
    QVERIFY(!handler->inDevice() && !handler->outDevice());
    backend->clearEventLog();

    QVERIFY(!openMidiDevicesByName("Synth A", "synth a"));
    QVERIFY(!handler->inDevice() && !handler->outDevice());
    QVERIFY(openMidiDevicesByName("Synth A", "Synth B"));
    QCOMPARE(backend->eventLog(), (QStringList{"open in Synth A", "open out Synth B"}));
    backend->clearEventLog();
    QVERIFY(openMidiDevicesByName("anything", "else"));
    QVERIFY(backend->eventLog().isEmpty());

    closeMidiDevices();
    QVERIFY(!handler->inDevice() && !handler->outDevice());
    devtest::Settings settings;
    settings.set("MidiInDevice", "Synth B");
    settings.set("MidiOutDevice", "Synth A");
    backend->clearEventLog();
    QVERIFY(openMidiDevicesFromSettings());
    QCOMPARE(backend->eventLog(), (QStringList{"open in Synth B", "open out Synth A"}));

    delete kiv::lorb::comm::KeyboardCommunicator::instance();
    kiv::platform::setMidiBackend(nullptr);
  }

  void unopenableDeviceThrowsItsText() {
    QFile readOnlyMissing("/nonexistent-folder/x.csv");
    bool thrown = false;
    try {
      outputParameterListCsv(PS::WAVEDATA, PS::PRESET, {}, &readOnlyMissing);
    } catch (const QString &text) {
      thrown = !text.isEmpty();
    }
    QVERIFY(thrown);
  }

  // The portamento refresh: an answer leads to Reset All Controllers on the
  // tone's channel and the value written back; no answer sends nothing.
  void portamentoRefresh_data() {
    QTest::addColumn<bool>("answers");
    QTest::newRow("answered") << true;
    QTest::newRow("silent") << false;
  }
  void portamentoRefresh() {
    QFETCH(bool, answers);
    ControllerLink link;
    link.answers.insert("94/0", 2);
    if (!answers)
      link.failAfter = 0;
    QCOMPARE(keyboardToneQuerySelect(5), answers);
    QCOMPARE(link.reads.size(), 1);
    QCOMPARE(link.reads[0].category, int(PS::TONE));
    QCOMPARE(link.reads[0].id, 94);
    QCOMPARE(link.reads[0].dataNumber, 5);
    QCOMPARE(link.reads[0].memoryType, int(PS::WORK));
    if (answers) {
      QCOMPARE(link.resets, QList<int>{5});
      QCOMPARE(link.writes.size(), 1);
      QCOMPARE(link.writes[0].id, 94);
      QCOMPARE(link.writes[0].value, 2);
      QCOMPARE(link.writes[0].dataNumber, 5);
      QCOMPARE(link.writes[0].memoryType, int(PS::WORK));
    } else {
      QVERIFY(link.resets.isEmpty());
      QVERIFY(link.writes.isEmpty());
    }
  }
};

VQ_TEST_MAIN_CORE(TestDevUtilities)
#include "tst_devutilities.moc"

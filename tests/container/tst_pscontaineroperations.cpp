// Whole-container operations: item-by-item sends and reads, bulk sends,
// invalid value names and the bit-placement probe.

#include "tests/support/testmain.h"

#include "recordinglink.h"

#include "ted/data/container/pscontaineroperations.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"

#include "lb/source/midi/ps/psnames.h"

#include <QSignalSpy>

using namespace kiv::ted::data;
namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;

class TstPsContainerOperations : public QObject {
  Q_OBJECT

private slots:

  void sendAllInTemplateOrder() {
    RecordingLink link;
    PsDataContainer c(PS::MELODY); // locked: sends still go out
    c.setMemory(PS::USER, 3);
    c.values.insert("|MELODY_DCO_NUMBER|0", "2");
    sendAllParameters(&c);
    const QStringList keys = parameterKeys(PS::MELODY);
    QCOMPARE(link.writes.size(), keys.size());
    for (int i = 0; i < keys.size(); ++i) {
      int id = 0;
      BlockNumber b;
      uint index = 0;
      c.parseKey(keys.at(i), &id, &b, &index);
      QCOMPARE(link.writes.at(i).id, id);
      QCOMPARE(link.writes.at(i).blocks, b);
      QCOMPARE(link.writes.at(i).memoryType, int(PS::USER));
      QCOMPARE(link.writes.at(i).dataNumber, 3);
      const int expected = id == 1 ? 1 : c.toIntValueForKey(c.valueForKey(keys.at(i)), keys.at(i));
      QCOMPARE(link.writes.at(i).value, expected);
    }
  }

  void firstSendItemsLead() {
    RecordingLink link;
    PsDataContainer c(PS::LAYERTONE);
    addFirstSendItem(qMakePair(int(PS::LAYERTONE), 1));
    sendAllParameters(&c);
    int splitWrites = 0;
    for (const auto &w : link.writes)
      splitWrites += w.id == 1;
    QVERIFY(splitWrites > 0);
    for (int i = 0; i < link.writes.size(); ++i)
      QCOMPARE(link.writes.at(i).id == 1, i < splitWrites);
    // The first-send pass alone sends only those items.
    link.writes.clear();
    sendParameters(&c, parameterKeys(PS::LAYERTONE), true);
    QCOMPARE(link.writes.size(), splitWrites);
  }

  void receiveAllStopsAtFirstFailure() {
    RecordingLink link;
    PsDataContainer c(PS::WAVEPARAM);
    c.unlock();
    QVERIFY(receiveAllParameters(&c, PS::DWL, 8));
    const QStringList keys = parameterKeys(PS::WAVEPARAM);
    QCOMPARE(link.reads.size(), keys.size());
    QCOMPARE(link.reads.first().memoryType, int(PS::DWL));
    QCOMPARE(link.reads.first().dataNumber, 8);
    QVERIFY(link.writes.isEmpty());
    link.reads.clear();
    link.failAfter = 2;
    c.clear(false);
    QVERIFY(!receiveAllParameters(&c, PS::DWL, 8));
    QCOMPARE(link.reads.size(), 3);
    QCOMPARE(c.values.size(), 2);
  }

  void bulkSends() {
    RecordingLink link;
    link.bulkStatus = 0;
    PsDataContainer a(PS::WAVEDATA), b(PS::MELODY), none(23);
    QCOMPARE(bulkSend({{&a, PS::USER, 2}, {&b, PS::PRESET, 5}}), 0);
    QCOMPARE(link.bulkCalls.size(), 1);
    QCOMPARE(link.bulkCalls.first().size(), 2);
    QCOMPARE(link.bulkCalls.first().at(0).category, int(PS::WAVEDATA));
    QCOMPARE(link.bulkCalls.first().at(0).memoryType, int(PS::USER));
    QCOMPARE(link.bulkCalls.first().at(0).dataNumber, 2);
    QCOMPARE(link.bulkCalls.first().at(1).image, toBulkImage(&b));
    // An empty image or an empty list: 1 and no transfer.
    QCOMPARE(bulkSend({{&a, PS::USER, 2}, {&none, PS::WORK, 0}}), 1);
    QCOMPARE(bulkSend({}), 1);
    QCOMPARE(bulkSendOne(&none, PS::WORK, 0), 1);
    QCOMPARE(link.bulkCalls.size(), 1);
    link.bulkStatus = 4;
    QCOMPARE(bulkSendOne(&a, PS::WORK, 1), 4);
    QCOMPARE(link.bulkCalls.size(), 2);
  }

  // A category whose structure has no bit-placement table has no byte
  // image of its values (it would be all zeros): no bulk send of such a set
  // reaches the keyboard, alone or after other sets, and the status is 1.
  void bulkSendsNothingForSetsWithoutAnImage_data() {
    QTest::addColumn<int>("category");
    for (PS::Category c : {PS::SYSTEM, PS::PIANO, PS::LMPIANO, PS::LMMELODY, PS::STRETCHTUNE,
                           PS::TONESTRETCHTUNE, PS::EXTTBL, PS::TABLE, PS::RESONATOR})
      QTest::newRow(qPrintable(PS::categoryInfo(c).name)) << int(c);
  }
  void bulkSendsNothingForSetsWithoutAnImage() {
    QFETCH(int, category);
    RecordingLink link;
    link.bulkStatus = 0;
    QVERIFY(psStructSize(PS::Category(category)) > 0);
    QVERIFY(!hasByteImage(PS::Category(category)));
    PsDataContainer set{PS::Category(category)}, melody(PS::MELODY);
    QCOMPARE(bulkSendOne(&set, PS::USER, 1), 1);
    QCOMPARE(bulkSend({{&melody, PS::USER, 2}, {&set, PS::USER, 1}}), 1);
    QCOMPARE(link.bulkCalls.size(), 0);
  }

  // Every category with a bit-placement table has a byte image.
  void categoriesWithAnImage() {
    QStringList with;
    for (const auto &info : PS::allCategoryInfos())
      if (hasByteImage(PS::Category(info.category)))
        with << info.name;
    QCOMPARE(with.join(' '), QString("Patch Tone Melody Drum LayerTone Drawbar Split Inst WaveParam WaveData Dsp Spec"));
  }

  void invalidNames() {
    PsDataContainer c(PS::WAVEPARAM);
    c.values.insert("|WAVEPARAM_WAVE_FORMAT|0", "pcm");
    c.values.insert("|WAVEPARAM_ORIGINAL_KEY|0", "abc"); // no value names
    const auto bad = invalidNamedValues(&c);
    QCOMPARE(bad.size(), 1);
    QCOMPARE(bad.first().first, QString("|WAVEPARAM_WAVE_FORMAT|0"));
    QCOMPARE(bad.first().second, QString("pcm"));
    c.values.insert("|WAVEPARAM_WAVE_FORMAT|0", "PCM");
    QVERIFY(invalidNamedValues(&c).isEmpty());
  }

  // A stored name that no present list of its item gives stands for no
  // number: it is listed, an item-by-item send leaves it out and says so,
  // and the items around it still go.  A number, or a name of the list as
  // it is now, is sent as before.
  void unlistedNameIsNotSent() {
    RecordingLink link;
    const QString touch = QStringLiteral("|INST_TVA_TOUCH_TBL|0");
    const int touchId = PS::parameterId(PS::INST, "INST_TVA_TOUCH_TBL");
    PsItemStringTable::registerList(PS::INST, touchId, {"/ERROR"}); // the list file is missing
    PsDataContainer c(PS::INST);
    c.setMemory(PS::PRESET, 0);
    c.values.insert(touch, "tbl_7");
    c.values.insert("|INST_VOLUME|0", "100");
    QSignalSpy notSent(&c, SIGNAL(valueNotSent(QString, QString)));
    QCOMPARE(unlistedNames(&c), (QList<QPair<QString, QString>>{{touch, "tbl_7"}}));
    sendAllParameters(&c);
    QCOMPARE(notSent.size(), 1);
    QCOMPARE(notSent.first().at(0).toString(), touch);
    QCOMPARE(notSent.first().at(1).toString(), QString("tbl_7"));
    bool volumeSent = false;
    for (const auto &w : link.writes) {
      QVERIFY2(w.id != touchId, "the touch table was sent");
      volumeSent = volumeSent || (w.id == PS::parameterId(PS::INST, "INST_VOLUME") && w.value == 100);
    }
    QVERIFY(volumeSent);
    // The list is there again and names it.
    QStringList names;
    for (int i = 0; i < 10; ++i)
      names << QStringLiteral("tbl_%1").arg(i);
    PsItemStringTable::registerList(PS::INST, touchId, names);
    QVERIFY(unlistedNames(&c).isEmpty());
    link.writes.clear();
    c.sendKey(touch);
    QCOMPARE(link.writes.size(), 1);
    QCOMPARE(link.writes.first().value, 7);
    // A number without a name is sent as that number.
    PsItemStringTable::registerList(PS::INST, touchId, {"/ERROR"});
    c.values.insert(touch, "9");
    QVERIFY(unlistedNames(&c).isEmpty());
    link.writes.clear();
    c.sendKey(touch);
    QCOMPARE(link.writes.size(), 1);
    QCOMPARE(link.writes.first().value, 9);
    QCOMPARE(notSent.size(), 1);
  }

  void probe() {
    RecordingLink link;
    link.answers.insert("173/0", 48);
    link.answers.insert("173/1", 63);
    const QStringList lines = probeBitPlacement(PS::WAVEDATA);
    QCOMPARE(lines, QStringList({"|WAVEDATA_INFO_ADDRESS|0,48,63", "|WAVEDATA_INFO_SIZE|0,48,63"}));
    // Per key: category, id, index, no block writes; then two reads.
    QCOMPARE(link.writes.size(), 6);
    QCOMPARE(link.writes.at(0).id, 167);
    QCOMPARE(link.writes.at(0).value, int(PS::WAVEDATA));
    QCOMPARE(link.writes.at(1).id, 172);
    QCOMPARE(link.writes.at(4).value, 1);
    QCOMPARE(link.writes.at(2).id, 171);
    for (const auto &w : link.writes) {
      QCOMPARE(w.category, int(PS::SYSTEM));
      QCOMPARE(w.memoryType, int(PS::WORK));
      QVERIFY(w.blocks.isEmpty());
    }
    QCOMPARE(link.reads.size(), 4);

    link.writes.clear();
    link.reads.clear();
    link.failAfter = 0;
    const QStringList patch = probeBitPlacement(PS::PATCH);
    // One line per placeholder of the template.
    QCOMPARE(patch.size(), 21068);
    QVERIFY(patch.contains("38:0|PATCH_DRUM_INSTRUMENTS_SPLITS_NUMBER|0,0,0"));
    // The block numbers 38 and 0 go out as elements 0 and 1.
    const int at = parameterKeys(PS::PATCH).indexOf("38:0|PATCH_DRUM_INSTRUMENTS_SPLITS_NUMBER|0");
    QVERIFY(at > 0);
    int w = 0;
    for (int k = 0; k < at; ++k) {
      BlockNumber b;
      int id = 0;
      uint index = 0;
      PsDataContainer(PS::PATCH).parseKey(parameterKeys(PS::PATCH).at(k), &id, &b, &index);
      w += 3 + b.size();
    }
    QCOMPARE(link.writes.at(w + 3).id, 170);
    QCOMPARE(link.writes.at(w + 3).index, 0);
    QCOMPARE(link.writes.at(w + 3).value, 38);
    QCOMPARE(link.writes.at(w + 4).index, 1);
    QCOMPARE(link.writes.at(w + 4).value, 0);
  }
};

VQ_TEST_MAIN_CORE(TstPsContainerOperations)
#include "tst_pscontaineroperations.moc"

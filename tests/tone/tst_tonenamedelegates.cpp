// The timbre types of a TONE set and the name lists of its timbre-number
// items, chosen by the stored timbre type.

#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/tone/toneparameternamedelegate.h"

#include <QtTest>

using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;

class TstToneNameDelegates : public QObject {
  Q_OBJECT
private slots:
  void typeList();
  void unreadableListsShiftValues();
  void typeSelectsNames_data();
  void typeSelectsNames();
};

void TstToneNameDelegates::typeList() {
  const QList<TimbreTypeEntry> &types = timbreTypeList();
  QCOMPARE(types.size(), 6);
  const QList<int> values{0, 2, 1, 3, 4, 5};
  for (int i = 0; i < types.size(); ++i) {
    QCOMPARE(types.at(i).typeValue, values.at(i));
    QCOMPARE(types.at(i).typeName, PS::categoryInfo(PS::Category(types.at(i).category)).name);
  }
}

void TstToneNameDelegates::unreadableListsShiftValues() {
  // The test runs without the developer list share: every list is "/ERROR".
  KeyOnToneParameterNameDelegate d;
  d.loadNameLists();
  QCOMPARE(d.currentCategory(), int(PS::MELODY));
  const QStringList names = d.names();
  QCOMPARE(names.size(), 756);
  QCOMPARE(names.first(), QStringLiteral("/ERROR"));
  QCOMPARE(names.at(1), QStringLiteral("MelodyPresetData0"));
  QCOMPARE(names.at(754), QStringLiteral("MelodyPresetData753"));
  QCOMPARE(names.last(), QStringLiteral("/ERROR"));
  // Neither the unreadable lists' entries nor the generated names name a
  // value to hold: each stands in for its position.
  for (int position : {0, 1, 754, 755})
    QVERIFY2(d.isPlaceholder(position), qPrintable(names.at(position)));
  QCOMPARE(d.values().size(), 756);
  QCOMPARE(d.values().at(1), 1);
  QVERIFY(!d.hasDefaultValue());
  QVERIFY(d.auxiliaryList().isEmpty());
  QVERIFY(ToneParameterNameDelegate::timbreNames(PS::PIANO).contains("PianoPresetData0"));
  QVERIFY(!ToneParameterNameDelegate::timbreNames(PS::PIANO).contains("PianoPresetData1"));
}

void TstToneNameDelegates::typeSelectsNames_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<int>("category");
  QTest::newRow("Drum") << "Drum" << int(PS::DRUM);
  QTest::newRow("DRUM") << "DRUM" << int(PS::DRUM);
  QTest::newRow("drum") << "drum" << int(PS::DRUM);
  QTest::newRow("LayerTone") << "layertone" << int(PS::LAYERTONE);
  QTest::newRow("bare number") << "2" << int(PS::MELODY);
  QTest::newRow("empty") << "" << int(PS::MELODY);
}

void TstToneNameDelegates::typeSelectsNames() {
  QFETCH(QString, stored);
  QFETCH(int, category);
  PsDataContainer container(PS::TONE);
  container.unlock(); // a new container refuses writes until unlocked
  for (int item : {1, 19}) {
    container.setValue(stored, item, {}, 0, false);
    KeyOnToneParameterNameDelegate on;
    KeyOffToneParameterNameDelegate off;
    on.loadNameLists();
    off.loadNameLists();
    ToneParameterNameDelegate &d = item == 1 ? static_cast<ToneParameterNameDelegate &>(on) : off;
    d.update(&container, {}, 0);
    QCOMPARE(d.currentCategory(), category);
    QCOMPARE(d.names(), ToneParameterNameDelegate::timbreNames(category));
    container.setValue(QStringLiteral("Melody"), item, {}, 0, false);
  }
}

VQ_TEST_MAIN(TstToneNameDelegates)
#include "tst_tonenamedelegates.moc"

/*
 * Checks the tables that describe the DSP algorithms: an algorithm list filled on the spot, the
 * 7-bit and long parameters each algorithm carries, and the parameter types found by name. The
 * slots build their own lists, so they share no state and can run in any order. The structural
 * checks walk the whole list, while the later ones pin exact defaults, ranges and name counts. A
 * deliberate change to the tables therefore has to be made here too.
 */
#include "tests/support/testmain.h"

#include "ted/data/dsp/dspalgorithmlist.h"
#include "ted/data/dsp/dspparametertype.h"

using namespace kiv::ted::data;

class TestDsp : public QObject {
  Q_OBJECT
private slots:
  void listShape() {
    DspAlgorithmList list;
    list.fill();
    list.fill(); // a second fill replaces, it does not append
    QCOMPARE(list.size(), 21);
    // Totals and per-algorithm maxima are gathered in the walk and compared after it, so a
    // parameter added or lost anywhere shows up even when each entry is valid by itself.
    int n7 = 0, nLong = 0, max7 = 0, maxLong = 0;
    for (int i = 0; i < list.size(); ++i) {
      const DspAlgorithm &a = list.at(i);
      // The id equals the position, so at(i) and findById(i) must name the same algorithm.
      QCOMPARE(a.id, i);
      n7 += a.parameters7.size();
      nLong += a.parameters16.size();
      max7 = qMax(max7, a.parameters7.size());
      maxLong = qMax(maxLong, a.parameters16.size());
      for (const DspParameter &p : a.parameters7) {
        // This must come before the uses of p.type below: a failed QVERIFY2 leaves the slot, so a
        // null type is never dereferenced.
        QVERIFY2(p.type, qPrintable(a.name + "/" + p.key));
        QVERIFY(!p.isLong);
        QVERIFY(p.minimum >= 0 && p.maximum <= 127 && p.minimum <= p.maximum);
        QVERIFY(p.defaultValue >= p.minimum && p.defaultValue <= p.maximum);
        // The maximum has to be the last name's index. With 20 names it is 19: index 19 gives a
        // text and index 20 an empty one.
        if (p.type->hasValueNames()) {
          // The stored value is the index of its name.
          QCOMPARE(p.minimum, 0);
          QCOMPARE(p.centre, 0);
          QVERIFY(!p.type->valueName(p.maximum).isEmpty());
          QVERIFY(p.type->valueName(p.maximum + 1).isEmpty());
        }
      }
      for (const DspParameter &p : a.parameters16) {
        QVERIFY(p.isLong);
        // Long parameters have no type, so code that handles both kinds must not reach for one
        // here.
        QVERIFY(!p.type);
        QVERIFY(p.minimum >= 0 && p.maximum <= 0xFFFFF);
        // LowPhase is exempt because its default, 0x90000, lies above its maximum, 0x80000;
        // defaultsOfChosenAlgorithms pins both numbers.
        if (p.key != QLatin1String("LowPhase"))
          QVERIFY2(p.defaultValue >= p.minimum && p.defaultValue <= p.maximum,
                   qPrintable(a.name + "/" + p.key));
      }
    }
    QCOMPARE(n7, 144);
    QCOMPARE(nLong, 38);
    QCOMPARE(max7, 12);
    QCOMPARE(maxLong, 10);
    QVERIFY(list.at(0).parameters7.isEmpty() && list.at(0).parameters16.isEmpty());
  }

  void lookups() {
    DspAlgorithmList list;
    list.fill();
    const DspAlgorithm *r = list.findById(5);
    QVERIFY(r);
    QCOMPARE(r->name, QStringLiteral("Reflection"));
    QCOMPARE(r->displayName, QStringLiteral("Early Reflection"));
    QVERIFY(!list.findById(-1));
    // Ids run from 0 to 20, so 21 is the first one past the end.
    QVERIFY(!list.findById(21));
    // Compares pointers, not contents: both lookups must lead to the same entry of the list.
    QCOMPARE(list.findByDisplayName("Early Reflection"), r);
    // Only the display name counts in this lookup, and its case matters: neither the plain name
    // nor "through" finds anything.
    QVERIFY(!list.findByDisplayName("Reflection"));
    QVERIFY(!list.findByDisplayName("through"));
    QCOMPARE(list.findByDisplayName("Through")->id, 0);

    DspAlgorithm fresh;
    QCOMPARE(fresh.id, 0);
    QCOMPARE(fresh.name, QStringLiteral("//NA"));
    QVERIFY(fresh.displayName.isEmpty());
  }

  void defaultsOfChosenAlgorithms() {
    DspAlgorithmList list;
    list.fill();
    const DspAlgorithm *delay = nullptr;
    // The loop variable has to be a reference, since its address is kept after the loop.
    for (const DspAlgorithm &a : list)
      if (a.name == QLatin1String("Delay"))
        delay = &a;
    QVERIFY(delay);
    QList<int> defaults;
    for (const DspParameter &p : delay->parameters7)
      defaults << p.defaultValue;
    QCOMPARE(defaults, (QList<int>{96, 48, 64, 112, 112, 0, 64, 112, 0, 112, 112, 127}));

    const DspAlgorithm *enh = list.findById(4);
    QCOMPARE(enh->parameters16.at(0).key, QStringLiteral("LowPhase"));
    QCOMPARE(enh->parameters16.at(0).defaultValue, 0x90000);
    QCOMPARE(enh->parameters16.at(0).maximum, 0x80000);
    QCOMPARE(enh->parameters16.at(0).centre, 0x80000);

    // Numbers with a centre are shown as value - centre.
    const DspParameter &gain = list.findById(1)->parameters7.at(1);
    QCOMPARE(gain.displayName, QStringLiteral("EQ1 Gain"));
    // With a centre of 64, for instance, a stored 52 shows as -12 and a stored 76 as 12.
    QCOMPARE(gain.minimum - gain.centre, -12);
    QCOMPARE(gain.maximum - gain.centre, 12);
    QCOMPARE(gain.defaultValue - gain.centre, 0);
    // Without these flags the checks in the loop would pass unnoticed if no parameter had the
    // display name any more.
    bool sawPitch = false, sawFine = false;
    for (const DspAlgorithm &a : list)
      for (const DspParameter &p : a.parameters7) {
        if (p.displayName == QLatin1String("Pitch")) {
          sawPitch = true;
          QCOMPARE(p.minimum - p.centre, -24);
          QCOMPARE(p.maximum - p.centre, 24);
          QCOMPARE(p.defaultValue - p.centre, 14);
        }
        if (p.displayName == QLatin1String("Fine")) {
          sawFine = true;
          QCOMPARE(p.minimum - p.centre, -50);
          QCOMPARE(p.maximum - p.centre, 50);
        }
      }
    QVERIFY(sawPitch && sawFine);
  }

  void typeRegistry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("count"); // names until the first empty text
    QTest::newRow("00_7F") << "00_7F" << false << 0;
    QTest::newRow("40Center") << "40Center" << false << 0;
    QTest::newRow("EqGain") << "EqGain" << false << 0;
    QTest::newRow("PitchShifterPitch") << "PitchShifterPitch" << false << 0;
    QTest::newRow("PitchShifterFineTune") << "PitchShifterFineTune" << false << 0;
    QTest::newRow("OnOff") << "OnOff" << true << 2;
    QTest::newRow("PlusMinus") << "PlusMinus" << true << 2;
    QTest::newRow("RotarySpeed") << "RotarySpeed" << true << 2;
    QTest::newRow("RotaryBrake") << "RotaryBrake" << true << 2;
    QTest::newRow("DelayFeedbackType") << "DelayFeedbackType" << true << 2;
    QTest::newRow("LfoWaveformSinTri") << "LfoWaveformSinTri" << true << 2;
    QTest::newRow("LfoWaveformSinTriRnd") << "LfoWaveformSinTriRnd" << true << 3;
    QTest::newRow("LfoWaveformSinTriTra") << "LfoWaveformSinTriTra" << true << 3;
    QTest::newRow("LidType") << "LidType" << true << 3;
    QTest::newRow("LidType2") << "LidType2" << true << 4;
    QTest::newRow("DistortionRouting") << "DistortionRouting" << true << 4;
    QTest::newRow("DistortionWahType") << "DistortionWahType" << true << 6;
    QTest::newRow("RotaryVibCho") << "RotaryVibCho" << true << 7;
    QTest::newRow("DelayTempoSync") << "DelayTempoSync" << true << 7;
    QTest::newRow("DelayTempoSyncDummy") << "DelayTempoSyncDummy" << true << 11;
    QTest::newRow("DistortionSpeaker") << "DistortionSpeaker" << true << 17;
    QTest::newRow("EqFrequency") << "EqFrequency" << true << 20;
  }
  void typeRegistry() {
    QFETCH(QString, name);
    QFETCH(bool, named);
    QFETCH(int, count);
    const DspParameterType *t = DspParameterType::fromName(name);
    QVERIFY(t);
    // A second lookup must return the same object, so types can be compared by pointer.
    QCOMPARE(DspParameterType::fromName(name), t);
    QCOMPARE(t->hasValueNames(), named);
    int n = 0;
    // Counts up to the first empty text: for OnOff, indexes 0 and 1 have names and 2 has none, so
    // n ends at 2.
    while (!t->valueName(n).isEmpty())
      ++n;
    QCOMPARE(n, count);
    QVERIFY(t->valueName(-1).isEmpty());
    if (!named) {
      QVERIFY(t->valueName(0).isEmpty());
      // The count above stops at index 0 for an unnamed type, so a later index is probed
      // separately.
      QVERIFY(t->valueName(64).isEmpty());
    }
    // The mappings hand numbers back unchanged, and -5 and 200 show that they do not clamp.
    for (int x : {-5, 0, 7, 200}) {
      QCOMPARE(t->mapDefaultValue(x), x);
      QCOMPARE(t->valueAt(x), x);
      QCOMPARE(t->auxiliaryPair(x), qMakePair(x, x));
    }
    // Lookup is case-sensitive. The spelling tried must differ from the real one, hence upper case
    // for a name that is already all lower case.
    QVERIFY(!DspParameterType::fromName(name.toLower() == name ? name.toUpper() : name.toLower()));
  }

  void unknownTypeNames() {
    QVERIFY(!DspParameterType::fromName(QString()));
    QVERIFY(!DspParameterType::fromName("NoSuchType"));
    QCOMPARE(DspParameterType::fromName("EqFrequency")->valueName(10), QStringLiteral("1.0kHz"));
    DspParameter p;
    // An unknown type name leaves the type null.
    p.setTypeName("nope");
    QVERIFY(!p.type);
  }
};

// The moc file is included below because the Q_OBJECT class is defined in this .cpp rather than in
// a header.
VQ_TEST_MAIN_CORE(TestDsp)
#include "tst_dsp.moc"

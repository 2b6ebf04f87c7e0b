// The DSP editor screen: the long-value fader, the value-name delegates,
// the parameter units of every algorithm, a change of algorithm against the
// emulated keyboard, the long faders' ranges over every pair of algorithms,
// a tone loaded through the TONE form with a long entry outside its range,
// reloads that write nothing and the enable button.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "tests/devform/formsteps.h"
#include "tests/devform/formtestutil.h"
#include "tests/emu/emulatedkeyboard.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/dsp/dspeditorwidget.h"
#include "ted/gui/dsp/dsplongparameterfader.h"
#include "ted/gui/dsp/dspparameterdelegate.h"
#include "ted/gui/dsp/dspparameterunitwidget.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using kiv::ted::data::DspAlgorithm;
using kiv::ted::data::DspAlgorithmList;
using kiv::ted::data::DspParameter;
using kiv::ted::data::PsDataContainer;
using kiv::ted::data::PsItemStringTable;
using namespace kiv::ted::gui;
using vqtest::ScreenHost;
using BN = kiv::lorb::sysex::BlockNumber;
using Shows = AbstractDspParameterUnitWidget::Shows;

namespace {

const DspAlgorithm &algorithmNamed(const QString &displayName) {
  static DspAlgorithmList list;
  if (list.isEmpty())
    list.fill();
  const DspAlgorithm *a = list.findByDisplayName(displayName);
  Q_ASSERT(a);
  return *a;
}

// The stored number of an entry of the screen's 7-bit or long array.
int stored(DspEditorWidget *screen, bool isLong, int index) {
  PsDataContainer *c = screen->psDataContainer();
  const int id = isLong ? screen->parameter16ItemId() : screen->parameter7ItemId();
  return c->intValue(id, BN(), uint(index));
}

void chooseAlgorithm(DspEditorWidget *screen, const QString &displayName) {
  screen->algorithmCombo()->setValueFromString(displayName);
}

QString hex(qint64 n) { return QString::number(n, 16).toUpper(); }

// The stored number the long fader of `p` holds for a stored number: less
// the centre in 20 bits, kept in the parameter's range, plus the centre.
qint64 heldByFader(const DspParameter &p, qint64 stored) {
  const qint64 internal = qBound(qint64(p.minimum), DspLongParameterFader::internalOf(stored, p.centre),
                                 qint64(p.maximum));
  return DspLongParameterFader::storedOf(internal, p.centre);
}

// What is wrong with the long entries of the algorithm the set holds: a
// fader that does not span its parameter's range, a number the set holds
// outside that range, a fader that shows another number than the set, and
// with a host, a last write sent to the keyboard that is not what the set
// holds.
QStringList longEntryFaults(DspEditorWidget *screen, const ScreenHost *host = nullptr) {
  QStringList faults;
  const DspAlgorithm *a = screen->currentAlgorithm();
  if (!a)
    return faults;
  PsDataContainer *c = screen->psDataContainer();
  for (int j = 0; j < a->parameters16.size(); ++j) {
    const DspParameter &p = a->parameters16.at(j);
    const DspLongParameterFader *fader = screen->parameter16UnitList().at(j)->simpleFader();
    const QString where = QStringLiteral("%1 of %2").arg(p.key, a->displayName);
    if (fader->minimum() != quint64(p.minimum) || fader->maximum() != quint64(p.maximum))
      faults << QStringLiteral("%1: the fader spans %2..%3, the parameter %4..%5")
                    .arg(where, hex(qint64(fader->minimum())), hex(qint64(fader->maximum())), hex(p.minimum),
                         hex(p.maximum));
    const QString held = c->value(screen->parameter16ItemId(), BN(), uint(j));
    const qint64 number = held.toLongLong();
    if (heldByFader(p, number) != number)
      faults << QStringLiteral("%1: the set holds %2, outside the parameter's range").arg(where, hex(number));
    if (fader->valueString() != held)
      faults << QStringLiteral("%1: the fader shows %2, the set holds %3")
                    .arg(where, hex(fader->valueString().toLongLong()), hex(number));
    if (!host)
      continue;
    const QList<vqtest::SentWrite> sent =
        host->writesOf(c->makeKey(screen->parameter16ItemId(), BN(), uint(j)));
    if (sent.isEmpty())
      faults << QStringLiteral("%1: never sent to the keyboard").arg(where);
    else if (quint32(sent.last().value) != quint32(number))
      faults << QStringLiteral("%1: the keyboard was last sent %2, the set holds %3")
                    .arg(where, hex(quint32(sent.last().value)), hex(number));
  }
  return faults;
}

// The user drags the fader's strip `pixels` sideways and lets it go.
void dragStrip(DspLongParameterFader *fader, int pixels) {
  MouseTracker *strip = fader->tracker();
  const QPoint from = strip->rect().center();
  const QPoint to = from + QPoint(pixels, 0);
  QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, to, strip->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(strip, &move);
  QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, to);
}

// The user types a number (the fader shows hexadecimal) and presses Return.
void typeNumber(DspLongParameterFader *fader, qint64 number) {
  fader->lineEdit()->selectAll();
  QTest::keyClicks(fader->lineEdit(), hex(number));
  QTest::keyClick(fader->lineEdit(), Qt::Key_Return);
}

} // namespace

class TestDspEditor : public QObject {
  Q_OBJECT
private slots:
  // ---------------------------------------------------- long-value fader
  void longFaderShowsAndEmitsValuePlusOffset_data() {
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<quint64>("internal");
    QTest::addColumn<qint64>("emitted");
    QTest::newRow("centre, internal 0") << qint64(0x80000) << quint64(0) << qint64(524288);
    QTest::newRow("centre, 0x72000") << qint64(0x80000) << quint64(0x72000) << qint64(0xF2000);
    QTest::newRow("centre, top wraps") << qint64(0x80000) << quint64(0xFFFFF) << qint64(0x7FFFF);
    QTest::newRow("no offset, masked") << qint64(0) << quint64(0x1FFFFF) << qint64(0xFFFFF);
  }
  void longFaderShowsAndEmitsValuePlusOffset() {
    QFETCH(qint64, offset);
    QFETCH(quint64, internal);
    QFETCH(qint64, emitted);
    DspLongParameterFader fader;
    fader.setRange(0, 0x1FFFFF);
    fader.setNumberBase(1);
    fader.setValueOffset(offset);
    QSignalSpy spy(&fader, SIGNAL(psDataChangeRequired(QString)));
    fader.setValue(internal);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).toString(), QString::number(emitted));
    QCOMPARE(fader.lineEdit()->text(), QString::number(emitted, 16).toUpper());
    QCOMPARE(fader.valueString(), QString::number(emitted));
  }

  // A reload hands the fader the stored number; the first nudge after it
  // must write that number plus or minus one, not the number plus the offset.
  void longFaderReloadThenStepWritesStoredPlusMinusOne_data() {
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("key");
    QTest::addColumn<qint64>("written");
    QTest::newRow("centre, up") << qint64(0x80000) << int(Qt::Key_Up) << qint64(466945);
    QTest::newRow("centre, down") << qint64(0x80000) << int(Qt::Key_Down) << qint64(466943);
    QTest::newRow("no offset, up") << qint64(0) << int(Qt::Key_Up) << qint64(466945);
  }
  void longFaderReloadThenStepWritesStoredPlusMinusOne() {
    QFETCH(qint64, offset);
    QFETCH(int, key);
    QFETCH(qint64, written);
    DspLongParameterFader fader;
    fader.setRange(1, 0xFFFFF);
    fader.setCenterOffset(offset);
    fader.setValueFromString(QStringLiteral("466944"));
    QCOMPARE(fader.valueString(), QStringLiteral("466944"));
    QSignalSpy spy(&fader, SIGNAL(psDataChangeRequired(QString)));
    fader.setValueByLineEditKeyEvent(key);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).toString(), QString::number(written));
  }

  void longFaderTypedTextRoundTrips() {
    DspLongParameterFader fader;
    fader.setRange(1, 0xFFFFF);
    fader.setNumberBase(1);
    fader.setValueOffset(0x80000);
    fader.setValue(0x72000);
    QSignalSpy spy(&fader, SIGNAL(psDataChangeRequired(QString)));
    fader.lineEdit()->setText(QStringLiteral("F2000")); // what it shows
    fader.setValueByLineEdit();
    QCOMPARE(fader.value(), quint64(0x72000));
    fader.lineEdit()->setText(QStringLiteral("zz")); // no number
    fader.setValueByLineEdit();
    QCOMPARE(fader.value(), quint64(0x72000));
    QCOMPARE(spy.last().at(0).toString(), QString::number(0xF2000));
    // Setting the offset alone shows nothing new.
    const QString shown = fader.lineEdit()->text();
    fader.setValueOffset(0);
    QCOMPARE(fader.lineEdit()->text(), shown);
  }

  // ----------------------------------------------------------- delegate
  void delegateAnswersPerAlgorithmAndEntry_data() {
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("nameCount");
    QTest::addColumn<QString>("nameOfDefault");
    QTest::addColumn<int>("defaultValue");
    QTest::newRow("Eq1Frequency") << "Equalizer" << 0 << 20 << "1.3kHz" << 11;
    QTest::newRow("Eq1Gain numeric") << "Equalizer" << 1 << 0 << "" << 64;
    QTest::newRow("Through") << "Through" << 0 << 0 << "" << 0;
    QTest::newRow("name, not display name") << "Reflection" << 0 << 0 << "" << 0;
    QTest::newRow("a number") << "5" << 0 << 0 << "" << 0;
    QTest::newRow("index beyond") << "Equalizer" << 31 << 0 << "" << 0;
  }
  void delegateAnswersPerAlgorithmAndEntry() {
    QFETCH(QString, algorithm);
    QFETCH(int, index);
    QFETCH(int, nameCount);
    QFETCH(QString, nameOfDefault);
    QFETCH(int, defaultValue);
    DspAlgorithmList list;
    list.fill();
    PsDataContainer container(kiv::lorb::sysex::PS::DSP);
    while (container.isLocked())
      container.unlock();
    container.setValue(algorithm, 2, BN(), 0, false);
    DspParameterDelegate delegate;
    delegate.fill(list);
    delegate.update(&container, BN(), index);
    QCOMPARE(delegate.currentAlgorithmName(), algorithm);
    QCOMPARE(delegate.names().size(), nameCount);
    QCOMPARE(delegate.values().size(), nameCount);
    QCOMPARE(delegate.auxiliaryList().size(), nameCount);
    QCOMPARE(delegate.defaultValue(), defaultValue);
    if (nameCount)
      QCOMPARE(delegate.names().at(defaultValue), nameOfDefault);
  }

  void toneDelegateReadsItsOwnAlgorithmItem() {
    DspAlgorithmList list;
    list.fill();
    PsDataContainer tone(kiv::lorb::sysex::PS::TONE);
    while (tone.isLocked())
      tone.unlock();
    tone.setValue(QStringLiteral("Equalizer"), 78, BN(), 0, false);
    ToneDspParameterDelegate delegate;
    delegate.fill(list);
    delegate.update(&tone, BN(), 0);
    QCOMPARE(delegate.currentAlgorithmName(), QStringLiteral("Equalizer"));
    QCOMPARE(delegate.names().size(), 20);
  }

  // ------------------------------------------------ units, per algorithm
  void everyAlgorithmBuildsItsUnits_data() {
    QTest::addColumn<QString>("algorithm");
    DspAlgorithmList list;
    list.fill();
    QCOMPARE(list.size(), 21);
    for (const DspAlgorithm &a : list)
      QTest::newRow(qPrintable(a.displayName)) << a.displayName;
  }
  void everyAlgorithmBuildsItsUnits() {
    QFETCH(QString, algorithm);
    const DspAlgorithm &a = algorithmNamed(algorithm);
    ScreenHost host;
    auto *screen = new DspEditorWidget;
    QVERIFY(host.install(screen));
    // From another algorithm, so that the change is one.
    chooseAlgorithm(screen, algorithm == QLatin1String("Delay") ? "Chorus" : "Delay");
    chooseAlgorithm(screen, algorithm);
    QCOMPARE(screen->currentAlgorithm(), screen->algorithmList().findByDisplayName(algorithm));

    const auto units7 = screen->parameter7UnitList();
    const auto units16 = screen->parameter16UnitList();
    QCOMPARE(units7.size(), 32);
    QCOMPARE(units16.size(), 16);
    int shown7 = 0, shown16 = 0;
    for (auto *u : units7)
      shown7 += u->shows() != Shows::Empty;
    for (auto *u : units16)
      shown16 += u->shows() != Shows::Empty;
    QCOMPARE(shown7, a.parameters7.size());
    QCOMPARE(shown16, a.parameters16.size());

    for (int j = 0; j < a.parameters7.size(); ++j) {
      const DspParameter &p = a.parameters7.at(j);
      AbstractDspParameterUnitWidget *u = units7.at(j);
      QCOMPARE(u->nameLabel()->text(), p.key);
      const int def = p.type->mapDefaultValue(p.defaultValue);
      if (p.type->hasValueNames()) {
        QCOMPARE(u->shows(), Shows::Names);
        QCOMPARE(u->comboBox()->count(), p.maximum - p.minimum + 1);
        QCOMPARE(u->comboBox()->currentIndex(), def - p.minimum);
      } else {
        QCOMPARE(u->shows(), Shows::Dial);
        QCOMPARE(u->fader()->minimum(), p.minimum);
        QCOMPARE(u->fader()->maximum(), p.maximum);
        QCOMPARE(u->fader()->centerValue(), p.centre);
        QCOMPARE(u->fader()->value(), def);
      }
      QCOMPARE(stored(screen, false, j), def);
    }
    for (int j = 0; j < a.parameters16.size(); ++j) {
      const DspParameter &p = a.parameters16.at(j);
      AbstractDspParameterUnitWidget *u = units16.at(j);
      QCOMPARE(u->nameLabel()->text(), p.key);
      QCOMPARE(u->shows(), Shows::LongFader);
      QCOMPARE(u->simpleFader()->minimum(), quint64(p.minimum));
      QCOMPARE(u->simpleFader()->maximum(), quint64(p.maximum));
      QCOMPARE(u->simpleFader()->valueOffset(), qint64(p.centre));
      // The default is stored as itself, also below the centre.
      QCOMPARE(stored(screen, true, j), p.defaultValue);
    }
  }

  void phaserManualStoresItsDefault() {
    ScreenHost host;
    auto *screen = new DspEditorWidget;
    QVERIFY(host.install(screen));
    chooseAlgorithm(screen, QStringLiteral("Rotary"));
    const DspAlgorithm &a = algorithmNamed(QStringLiteral("Rotary"));
    int j = 0;
    while (a.parameters16.at(j).key != QLatin1String("PhaserManual"))
      ++j;
    QCOMPARE(stored(screen, true, j), 466944);
    QCOMPARE(screen->parameter16UnitList().at(j)->simpleFader()->lineEdit()->text(),
             QStringLiteral("72000"));
  }

  void equalizerUnitsShowNamesAndDial() {
    ScreenHost host;
    auto *screen = new DspEditorWidget;
    QVERIFY(host.install(screen));
    chooseAlgorithm(screen, QStringLiteral("Equalizer"));
    auto *frequency = screen->parameter7UnitList().at(0);
    QCOMPARE(frequency->nameLabel()->text(), QStringLiteral("Eq1Frequency"));
    QCOMPARE(frequency->comboBox()->count(), 20);
    QCOMPARE(frequency->comboBox()->currentText(), QStringLiteral("1.3kHz"));
    QVERIFY(host.expectStored(host.container()->makeKey(3, BN(), 0), QStringLiteral("1.3kHz")));
    auto *gain = screen->parameter7UnitList().at(1);
    QCOMPARE(gain->nameLabel()->text(), QStringLiteral("Eq1Gain"));
    QCOMPARE(gain->fader()->minimum(), 52);
    QCOMPARE(gain->fader()->maximum(), 76);
    QCOMPARE(gain->fader()->centerValue(), 64);
    QCOMPARE(gain->fader()->value(), 64);
    vqtest::shoot(*screen, QStringLiteral("dsp_equalizer"));
  }

  // ------------------------------------------- change of the algorithm
  void delayToTremoloKeepsTheEntriesBeyond() {
    ScreenHost host({true, 0});
    QVERIFY(host.keyboard());
    auto *screen = new ToneDspEditorWidget;
    QVERIFY(host.install(screen));
    chooseAlgorithm(screen, QStringLiteral("Delay"));
    const DspAlgorithm &delay = algorithmNamed(QStringLiteral("Delay"));
    const DspAlgorithm &tremolo = algorithmNamed(QStringLiteral("Tremolo"));
    QCOMPARE(delay.parameters7.size(), 12);
    QCOMPARE(tremolo.parameters7.size(), 5);
    // Delay's values off their defaults, so that a kept value shows.
    QStringList before;
    QList<quint32> onKeyboard;
    using kiv::emu::ParameterKey;
    const auto keyboardKey = [](int j) {
      return ParameterKey(kiv::lorb::sysex::PS::TONE, kiv::lorb::sysex::PS::WORK, 0, 79, j);
    };
    for (int j = 0; j < 12; ++j) {
      const DspParameter &p = delay.parameters7.at(j);
      const int v = p.defaultValue == p.minimum ? p.maximum : p.minimum;
      host.container()->setIntValue(v, 79, BN(), uint(j), true);
      before << host.container()->value(79, BN(), uint(j));
    }
    for (int j = 0; j < 12; ++j) {
      const DspParameter &p = delay.parameters7.at(j);
      const quint32 v = quint32(p.defaultValue == p.minimum ? p.maximum : p.minimum);
      QTRY_COMPARE(host.keyboard()->value(keyboardKey(j)), v);
      onKeyboard << v;
    }
    host.clearWrites();
    const int undoBefore = host.undoCount();
    chooseAlgorithm(screen, QStringLiteral("Tremolo"));
    for (int j = 0; j < 5; ++j) {
      const DspParameter &p = tremolo.parameters7.at(j);
      const int def = p.type->mapDefaultValue(p.defaultValue);
      QCOMPARE(stored(screen, false, j), def);
      QVERIFY(host.expectSent(host.container()->makeKey(79, BN(), uint(j)), def));
    }
    // The entries beyond keep their values.  One held as a name of Delay's
    // list ("Cross", "1/4") is held as its number from now on, since no
    // list of Tremolo gives that name; a number stays as it was.
    for (int j = 5; j < 12; ++j) {
      const QString key = host.container()->makeKey(79, BN(), uint(j));
      bool isNumber = false;
      before.at(j).toInt(&isNumber);
      QCOMPARE(host.container()->value(79, BN(), uint(j)),
               isNumber ? before.at(j) : QString::number(onKeyboard.at(j)));
      QCOMPARE(quint32(host.container()->intValue(79, BN(), uint(j))), onKeyboard.at(j));
      QTRY_COMPARE(host.keyboard()->value(keyboardKey(j)), onKeyboard.at(j));
      if (isNumber)
        QVERIFY(host.writesOf(key).isEmpty());
      QCOMPARE(screen->parameter7UnitList().at(j)->shows(), Shows::Empty);
    }
    // The change of algorithm is one undo step; the defaults add none.
    QCOMPARE(host.undoCount(), undoBefore + 1);
  }

  // Undoing a change of algorithm brings back the values the new
  // algorithm's defaults replaced, the long ones as well as the 7-bit ones;
  // redo gives the defaults again.
  void undoOfAnAlgorithmChangeRestoresItsValues() {
    ScreenHost host({true, 0});
    auto *screen = new ToneDspEditorWidget;
    QVERIFY(host.install(screen));
    chooseAlgorithm(screen, QStringLiteral("Compressor"));
    const DspAlgorithm &chorus = algorithmNamed(QStringLiteral("Chorus"));
    QVERIFY(chorus.parameters16.size() >= 1);
    const auto keyboardKey = [](int id, int j) {
      return kiv::emu::ParameterKey(kiv::lorb::sysex::PS::TONE, kiv::lorb::sysex::PS::WORK, 0,
                                    id, j);
    };
    const int tuned7 = 33, tuned16 = 0x12345;
    screen->parameter7UnitList().at(1)->fader()->setValueFromVariant(uint(tuned7));
    screen->parameter16UnitList().at(0)->simpleFader()->setValueFromVariant(
        int(screen->parameter16UnitList().at(0)->simpleFader()->internalOf(tuned16)));
    QCOMPARE(stored(screen, false, 1), tuned7);
    QCOMPARE(stored(screen, true, 0), tuned16);
    chooseAlgorithm(screen, QStringLiteral("Chorus"));
    const int chorusLong0 = chorus.parameters16.at(0).defaultValue;
    QCOMPARE(stored(screen, true, 0), chorusLong0);
    // The keyboard has taken the change before it is undone: otherwise the
    // values before it would still be there to be seen.
    QTRY_COMPARE(host.keyboard()->value(keyboardKey(80, 0)), quint32(chorusLong0));

    screen->undoCurrentData();
    QCOMPARE(host.container()->value(78, BN(), 0), QStringLiteral("Compressor"));
    QCOMPARE(stored(screen, false, 1), tuned7);
    QCOMPARE(stored(screen, true, 0), tuned16);
    QTRY_COMPARE(host.keyboard()->value(keyboardKey(79, 1)), quint32(tuned7));
    QTRY_COMPARE(host.keyboard()->value(keyboardKey(80, 0)), quint32(tuned16));
    QCOMPARE(screen->parameter16UnitList().at(0)->simpleFader()->valueString(),
             QString::number(tuned16));

    screen->redoCurrentData();
    QCOMPARE(host.container()->value(78, BN(), 0), QStringLiteral("Chorus"));
    QCOMPARE(stored(screen, true, 0), chorusLong0);
    QTRY_COMPARE(host.keyboard()->value(keyboardKey(80, 0)), quint32(chorusLong0));
  }

  // "Default" from a unit control's context menu stores the current
  // algorithm's default of the entry's parameter (as a change of algorithm
  // stores it), not the item's own default: the set, the control and the
  // keyboard then agree, in one undo step that Undo takes back on all
  // three.  (The item's default of the long array, 0, lies outside the
  // range of a fader such as Flanger's delay time, which then showed its
  // minimum while 0 was stored and sent.)
  void defaultTakesTheAlgorithmsDefault_data() {
    QTest::addColumn<bool>("tone");
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("isLong");
    QTest::newRow("tone, long fader above 0") << true << "Flanger" << "DelayTimeL" << true;
    QTest::newRow("tone, long fader below its centre")
        << true << "Rotary" << "PhaserManual" << true;
    QTest::newRow("DSP setting, long fader") << false << "Compressor" << "Threshold" << true;
    QTest::newRow("tone, dial with its own range") << true << "Equalizer" << "Eq1Gain" << false;
    QTest::newRow("tone, name box") << true << "Equalizer" << "Eq1Frequency" << false;
    QTest::newRow("DSP setting, name box") << false << "Chorus" << "Polarity" << false;
  }
  void defaultTakesTheAlgorithmsDefault() {
    QFETCH(bool, tone);
    QFETCH(QString, algorithm);
    QFETCH(QString, key);
    QFETCH(bool, isLong);
    ScreenHost host({true, 0});
    DspEditorWidget *screen = tone ? new ToneDspEditorWidget : new DspEditorWidget;
    QVERIFY(host.install(screen));
    chooseAlgorithm(screen, algorithm);
    const DspAlgorithm &a = algorithmNamed(algorithm);
    const QList<DspParameter> &list = isLong ? a.parameters16 : a.parameters7;
    int j = 0;
    while (j < list.size() && list.at(j).key != key)
      ++j;
    QVERIFY(j < list.size());
    const DspParameter &p = list.at(j);
    const int id = isLong ? screen->parameter16ItemId() : screen->parameter7ItemId();
    const QString setKey = host.container()->makeKey(id, BN(), uint(j));

    // The control moved to the other end of its range by the user.
    EditorPartsMixin *part = nullptr;
    if (isLong) {
      DspLongParameterFader *fader = screen->parameter16UnitList().at(j)->simpleFader();
      part = fader;
      fader->setValue(fader->value() == fader->minimum() ? fader->maximum() : fader->minimum());
    } else if (p.type->hasValueNames()) {
      LookupComboBox *box = screen->parameter7UnitList().at(j)->comboBox();
      part = box;
      box->setValueFromVariant(uint(box->currentIndex() == 0 ? box->count() - 1 : 0));
    } else {
      EditorPartsDial2 *dial = screen->parameter7UnitList().at(j)->fader();
      part = dial;
      dial->setValueFromVariant(
          uint(dial->value() == dial->minimum() ? dial->maximum() : dial->minimum()));
    }
    QVERIFY(part->widget()->isVisibleTo(screen));
    const QString before = host.container()->valueForKey(setKey);
    const int beforeNumber = host.container()->intValue(id, BN(), uint(j));
    QVERIFY(beforeNumber != p.defaultValue);
    QCOMPARE(part->valueString(), before);
    const QList<vqtest::SentWrite> sent = host.writesOf(setKey);
    QVERIFY(!sent.isEmpty());
    const kiv::emu::ParameterKey onKeyboard(sent.last().category, sent.last().memoryType,
                                            sent.last().dataNumber, id, j);
    QTRY_COMPARE(host.keyboard()->value(onKeyboard), quint32(beforeNumber));
    host.clearWrites();
    const int undoBefore = host.undoCount();

    QAction *defaultAction = nullptr;
    for (QAction *action : part->contextMenu.actions())
      if (action->text() == QLatin1String("Default"))
        defaultAction = action;
    QVERIFY(defaultAction);
    defaultAction->trigger();

    QCOMPARE(host.container()->intValue(id, BN(), uint(j)), p.defaultValue);
    QCOMPARE(part->valueString(), host.container()->valueForKey(setKey));
    if (isLong)
      QCOMPARE(screen->parameter16UnitList().at(j)->simpleFader()->lineEdit()->text(),
               QString::number(p.defaultValue, 16).toUpper());
    QVERIFY(host.expectSent(setKey, p.defaultValue));
    QCOMPARE(host.undoCount(), undoBefore + 1);

    screen->undoCurrentData();
    QCOMPARE(host.container()->valueForKey(setKey), before);
    QCOMPARE(part->valueString(), before);
    QTRY_COMPARE(host.keyboard()->value(onKeyboard), quint32(beforeNumber));
  }

  // Every ordered pair of algorithms whose second has long parameters: after
  // the first and then the second, each long fader spans its parameter's
  // whole range (set one end after the other, a range lying wholly above or
  // below the first algorithm's kept the first's), and no drag, key or
  // typed number beyond either end stores a number outside it, in the set
  // or on the keyboard.  Undo of every step back to the start and Redo of
  // them all leave each fader showing what the set holds.
  void longFadersTakeTheSecondAlgorithmsRange_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    DspAlgorithmList list;
    list.fill();
    for (const DspAlgorithm &second : list) {
      if (second.parameters16.isEmpty())
        continue;
      for (const DspAlgorithm &first : list)
        if (first.id != second.id)
          QTest::newRow(qPrintable(first.displayName + QStringLiteral(" to ") + second.displayName))
              << first.displayName << second.displayName;
    }
  }
  void longFadersTakeTheSecondAlgorithmsRange() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    // What reaches the keyboard is what the host sees the set send (the
    // emulated keyboard's own store is looked at in the form test below).
    ScreenHost host;
    auto *screen = new ToneDspEditorWidget;
    QVERIFY(host.install(screen));
    QString problem;
    const auto agrees = [&](const QString &when) {
      const QStringList faults = longEntryFaults(screen, &host);
      problem = when + QStringLiteral(": ") + faults.join(QStringLiteral("; "));
      return faults.isEmpty();
    };
    chooseAlgorithm(screen, first);
    chooseAlgorithm(screen, second);
    QVERIFY2(agrees(first + QStringLiteral(", then ") + second), qPrintable(problem));

    const DspAlgorithm &a = algorithmNamed(second);
    for (int j = 0; j < a.parameters16.size(); ++j) {
      const DspParameter &p = a.parameters16.at(j);
      DspLongParameterFader *fader = screen->parameter16UnitList().at(j)->simpleFader();
      const qint64 bottom = DspLongParameterFader::storedOf(p.minimum, p.centre);
      const qint64 top = DspLongParameterFader::storedOf(p.maximum, p.centre);
      const auto step = [&](const QString &what, qint64 expected) {
        const qint64 held = stored(screen, true, j);
        problem = QStringLiteral("%1 %2: the set holds %3, expected %4")
                      .arg(p.key, what, hex(held), hex(expected));
        if (held != expected)
          return false;
        return agrees(p.key + QLatin1Char(' ') + what);
      };
      dragStrip(fader, -100000);
      QVERIFY2(step(QStringLiteral("dragged far left"), bottom), qPrintable(problem));
      QTest::keyClick(fader->lineEdit(), Qt::Key_Down);
      QVERIFY2(step(QStringLiteral("Down at the bottom"), bottom), qPrintable(problem));
      dragStrip(fader, 100000);
      QVERIFY2(step(QStringLiteral("dragged far right"), top), qPrintable(problem));
      QTest::keyClick(fader->lineEdit(), Qt::Key_Up);
      QVERIFY2(step(QStringLiteral("Up at the top"), top), qPrintable(problem));
      // 0, and the numbers just beyond each end of the range.
      QList<qint64> typed{0};
      if (p.minimum > 0)
        typed << DspLongParameterFader::storedOf(p.minimum - 1, p.centre);
      if (p.maximum < DspLongParameterFader::ValueMask)
        typed << DspLongParameterFader::storedOf(p.maximum + 1, p.centre);
      for (const qint64 n : typed) {
        typeNumber(fader, n);
        QVERIFY2(step(QStringLiteral("typed ") + hex(n), heldByFader(p, n)), qPrintable(problem));
      }
      QAction *defaultAction = formtest::defaultAction(fader);
      QVERIFY(defaultAction);
      defaultAction->trigger();
      QVERIFY2(step(QStringLiteral("Default"), heldByFader(p, p.defaultValue)), qPrintable(problem));
    }

    const int steps = host.undoCount();
    for (int i = 1; i <= steps; ++i) {
      screen->undoCurrentData();
      QVERIFY2(agrees(QStringLiteral("Undo %1 of %2").arg(i).arg(steps)), qPrintable(problem));
    }
    for (int i = 1; i <= steps; ++i) {
      screen->redoCurrentData();
      QVERIFY2(agrees(QStringLiteral("Redo %1 of %2").arg(i).arg(steps)), qPrintable(problem));
    }
    QCOMPARE(host.container()->value(78, BN(), 0), second);
  }

  // A tone an earlier version wrote may hold a long entry outside its
  // parameter's range under the tone's algorithm (its "Default" stored the
  // item's 0: Rotary's PhaserDepth showed 2000 while set and keyboard held
  // 0).  Loaded through the TONE form, the set holds what the fader shows,
  // the form tells it in its box, Send All gives the keyboard the same and
  // Save Overwrite writes it.  The tone copied whole and pasted over
  // Flanger (chosen after Compressor) brings its algorithm and values back,
  // and Undo of the paste gives Flanger's, the faders showing the set.
  void loadedLongEntryOutsideItsRangeIsCorrected_data() {
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text"); // null: the file lacks the entry
    QTest::addColumn<int>("expected");
    QTest::newRow("Rotary, PhaserDepth 0") << "Rotary" << "PhaserDepth" << "0" << 0x2000;
    QTest::newRow("Flanger, Polarity missing") << "Flanger" << "Polarity" << QString() << 0x80001;
  }
  void loadedLongEntryOutsideItsRangeIsCorrected() {
    QFETCH(QString, algorithm);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, expected);
    namespace PS = kiv::lorb::sysex::PS;
    const DspAlgorithm &a = algorithmNamed(algorithm);
    int j = 0;
    while (j < a.parameters16.size() && a.parameters16.at(j).key != key)
      ++j;
    QVERIFY(j < a.parameters16.size());
    const QString setKey = QStringLiteral("|TONE_TONE_DSP_PARAMETER16|%1").arg(j);
    ScreenHost host({true, 0}); // the keyboard, behind the form's sets
    formtest::Env env;
    env.writeDeveloperLists();
    env.list(PS::TONE, 0, "old\n", 1);
    // The algorithm's other long entries hold their defaults.
    QList<QPair<QString, QString>> file{{QStringLiteral("|TONE_TONE_DSP_ALGORITHM|0"), algorithm}};
    for (int i = 0; i < a.parameters16.size(); ++i)
      if (i != j)
        file.append({QStringLiteral("|TONE_TONE_DSP_PARAMETER16|%1").arg(i),
                     QString::number(a.parameters16.at(i).defaultValue)});
    if (!text.isNull())
      file.append({setKey, text});
    const QString path = env.writeSet(PS::TONE, QStringLiteral("old"), file);
    const int boxesBefore = env.boxes->shown.size();
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE, nullptr, false));
    QVERIFY(form);
    formtest::memTypeBox(form.get())->setCurrentIndex(0);
    form->selectPsFile(0);
    PsDataContainer *c = form->psDataContainer();
    auto *dsp = form->screen()->findChild<DspEditorWidget *>();
    QVERIFY(dsp);

    QCOMPARE(c->valueForKey(setKey), QString::number(expected));
    QCOMPARE(c->correctedOnLoad, QStringList{setKey});
    DspLongParameterFader *fader = dsp->parameter16UnitList().at(j)->simpleFader();
    QCOMPARE(fader->valueString(), QString::number(expected));
    QCOMPARE(fader->lineEdit()->text(), hex(expected));
    QCOMPARE(env.boxes->shown.size(), boxesBefore + 1);
    const QString box = env.boxes->shown.last().text;
    QVERIFY2(box.contains(QStringLiteral(" 1 value(s) outside their items' ranges")) && box.contains(setKey),
             qPrintable(box));

    QVERIFY(formtest::trigger(form.get(), QStringLiteral("Send All Parameters")));
    const kiv::emu::ParameterKey onKeyboard(PS::TONE, c->memoryType, c->dataNumber, 80, j);
    QTRY_COMPARE_WITH_TIMEOUT(host.keyboard()->value(onKeyboard), quint32(expected), 30000);
    QVERIFY(formtest::trigger(form.get(), QStringLiteral("Save Overwrite")));
    const QString line = setKey + QLatin1Char('\t') + QString::number(expected) + QLatin1Char('\n');
    QVERIFY(formtest::readFile(path).contains(line.toUtf8()));
    QVERIFY(formtest::triggerScreenAction(form.get(), QStringLiteral("Copy All Tone")));

    // The form's DSP window after Compressor, then Flanger: its third long
    // fader spans Flanger's Polarity alone.
    form->findChild<QPushButton *>(QStringLiteral("dspEditButton"))->click();
    chooseAlgorithm(dsp, QStringLiteral("Compressor"));
    chooseAlgorithm(dsp, QStringLiteral("Flanger"));
    const QStringList faults = longEntryFaults(dsp);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    QCOMPARE(dsp->parameter16UnitList().at(2)->simpleFader()->minimum(), quint64(0x80001));
    if (QTest::currentDataTag() == QLatin1String("Rotary, PhaserDepth 0")) {
      dsp->adjustSize();
      vqtest::shoot(*dsp->window(), QStringLiteral("dsp_form_compressor_to_flanger"));
    }

    QVERIFY(formtest::triggerScreenAction(form.get(), QStringLiteral("Paste All Tone")));
    QCOMPARE(dsp->currentAlgorithm(), dsp->algorithmList().findByDisplayName(algorithm));
    QCOMPARE(c->valueForKey(setKey), QString::number(expected));
    QStringList wrong = longEntryFaults(dsp);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("pasted: ") + wrong.join(QStringLiteral("; "))));
    QVERIFY(formtest::trigger(form.get(), QStringLiteral("Undo")));
    QCOMPARE(c->valueForKey(QStringLiteral("|TONE_TONE_DSP_ALGORITHM|0")), QStringLiteral("Flanger"));
    wrong = longEntryFaults(dsp);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("paste undone: ") + wrong.join(QStringLiteral("; "))));
  }

  void throughSwitchesDynamicPanningOff_data() {
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<int>("panning");
    QTest::newRow("Through") << "Through" << 0;
    QTest::newRow("Chorus") << "Chorus" << 1;
  }
  void throughSwitchesDynamicPanningOff() {
    QFETCH(QString, algorithm);
    QFETCH(int, panning);
    ScreenHost host({true, 0});
    auto *screen = new ToneDspEditorWidget;
    QVERIFY(host.install(screen));
    chooseAlgorithm(screen, algorithm == QLatin1String("Through") ? "Chorus" : "Through");
    host.clearWrites();
    chooseAlgorithm(screen, algorithm);
    QVERIFY(host.expectSent(host.container()->makeKey(75, BN(), 0), panning));
    if (algorithm == QLatin1String("Through")) {
      for (auto *u : screen->parameter7UnitList())
        QCOMPARE(u->shows(), Shows::Empty);
      for (auto *u : screen->parameter16UnitList())
        QCOMPARE(u->shows(), Shows::Empty);
    }
  }

  void reloadWritesNoDefault() {
    ScreenHost host;
    auto *screen = new DspEditorWidget;
    QVERIFY(host.install(screen));
    chooseAlgorithm(screen, QStringLiteral("Chorus"));
    const DspAlgorithm &chorus = algorithmNamed(QStringLiteral("Chorus"));
    const DspParameter &p = chorus.parameters7.at(0);
    const int v = p.defaultValue == p.minimum ? p.maximum : p.minimum;
    host.container()->setIntValue(v, 3, BN(), 0, false);
    host.clearWrites();
    screen->reload();
    QVERIFY(host.expectNothingSent());
    QCOMPARE(stored(screen, false, 0), v);
  }

  void unknownAlgorithmLeavesTheUnits() {
    ScreenHost host;
    auto *screen = new DspEditorWidget;
    QVERIFY(host.install(screen));
    chooseAlgorithm(screen, QStringLiteral("Chorus"));
    QList<Shows> before;
    for (auto *u : screen->parameter7UnitList())
      before << u->shows();
    host.container()->setValue(QStringLiteral("RotaryDrive"), 2, BN(), 0, false);
    screen->reload();
    QVERIFY(!screen->currentAlgorithm());
    for (int i = 0; i < before.size(); ++i)
      QCOMPARE(screen->parameter7UnitList().at(i)->shows(), before.at(i));
  }

  // Receiving the tone from the keyboard brings its algorithm together with
  // the algorithm's parameter values: the screen follows the algorithm but
  // writes no defaults, neither over the long values received before the
  // algorithm nor back to the keyboard.
  void receivedAlgorithmKeepsTheReceivedValues() {
    ScreenHost host({true, 0});
    auto *screen = new ToneDspEditorWidget;
    QVERIFY(host.install(screen));
    using kiv::emu::ParameterKey;
    namespace PS = kiv::lorb::sysex::PS;
    const auto key = [](int id, int j) { return ParameterKey(PS::TONE, PS::WORK, 0, id, j); };
    const DspAlgorithm &compressor = algorithmNamed(QStringLiteral("Compressor"));
    auto *kbd = host.keyboard();
    kbd->setValue(key(78, 0), quint32(compressor.id));
    kbd->setValue(key(75, 0), 1);
    for (int j = 0; j < compressor.parameters7.size(); ++j)
      kbd->setValue(key(79, j), quint32(10 + j));
    for (int j = 0; j < compressor.parameters16.size(); ++j)
      kbd->setValue(key(80, j), quint32(0x100 + j));
    host.clearWrites();

    screen->receiveFromKeyboard();

    QCOMPARE(host.container()->value(78, BN(), 0), QStringLiteral("Compressor"));
    QVERIFY(host.expectNothingSent());
    for (int j = 0; j < compressor.parameters7.size(); ++j) {
      QCOMPARE(stored(screen, false, j), 10 + j);
      QCOMPARE(kbd->value(key(79, j)), quint32(10 + j));
      QCOMPARE(screen->parameter7UnitList().at(j)->fader()->value(), 10 + j);
    }
    for (int j = 0; j < compressor.parameters16.size(); ++j) {
      QCOMPARE(stored(screen, true, j), 0x100 + j);
      QCOMPARE(kbd->value(key(80, j)), quint32(0x100 + j));
      QCOMPARE(screen->parameter16UnitList().at(j)->shows(), Shows::LongFader);
    }
    // An edit of the algorithm still brings the new algorithm's defaults.
    chooseAlgorithm(screen, QStringLiteral("Tremolo"));
    const DspParameter &first = algorithmNamed(QStringLiteral("Tremolo")).parameters7.at(0);
    QCOMPARE(stored(screen, false, 0), first.type->mapDefaultValue(first.defaultValue));
  }

  // ------------------------------------------------------ enable button
  void enableButtonSavesAndRestoresTheBlock_data() {
    QTest::addColumn<bool>("tone");
    QTest::newRow("DSP setting") << false;
    QTest::newRow("tone") << true;
  }
  void enableButtonSavesAndRestoresTheBlock() {
    QFETCH(bool, tone);
    ScreenHost host;
    DspEditorWidget *screen = tone ? new ToneDspEditorWidget : new DspEditorWidget;
    QVERIFY(host.install(screen));
    chooseAlgorithm(screen, QStringLiteral("Chorus"));
    const DspParameter &p = algorithmNamed(QStringLiteral("Chorus")).parameters7.at(0);
    const int v = p.defaultValue == p.minimum ? p.maximum : p.minimum;
    host.container()->setIntValue(v, screen->parameter7ItemId(), BN(), 0, true);

    QPushButton *button = screen->enableButton();
    button->click();
    QVERIFY(button->isChecked());
    QCOMPARE(host.container()->value(screen->algorithmItemId(), BN(), 0),
             QStringLiteral("Through"));
    QVERIFY(!screen->algorithmCombo()->isEnabled());
    vqtest::shoot(*screen, tone ? QStringLiteral("dsp_tone_through")
                                : QStringLiteral("dsp_setting_through"));

    button->click();
    QVERIFY(screen->algorithmCombo()->isEnabled());
    QCOMPARE(host.container()->value(screen->algorithmItemId(), BN(), 0),
             QStringLiteral("Chorus"));
    QCOMPARE(stored(screen, false, 0), v);
    QCOMPARE(screen->parameter7UnitList().at(0)->shows(), Shows::Dial);
  }

  void reloadAlgorithmListSelectsTheFirst() {
    ScreenHost host;
    auto *screen = new DspEditorWidget;
    QVERIFY(host.install(screen));
    screen->reloadAlgorithmList(5);
    const QStringList five = [&] {
      QStringList l;
      for (int i = 0; i < screen->algorithmCombo()->count(); ++i)
        l << screen->algorithmCombo()->itemText(i);
      return l;
    }();
    screen->algorithmCombo()->setCurrentIndex(-1);
    screen->reloadAlgorithmList(0);
    QCOMPARE(screen->algorithmCombo()->count(), five.size());
    QCOMPARE(five.size(), 21);
    QCOMPARE(screen->algorithmCombo()->currentIndex(), 0);
    QCOMPARE(screen->algorithmCombo()->currentText(), QStringLiteral("Through"));
  }

  // The timbre type is read from the keyboard; every type offers the same
  // algorithms.
  void reloadAlgorithmListReadsTheTimbreType() {
    ScreenHost host({true, 0});
    host.keyboard()->setValue(
        kiv::emu::ParameterKey(kiv::lorb::sysex::PS::TONE, kiv::lorb::sysex::PS::WORK, 0, 1, 0), 5);
    auto *screen = new ToneDspEditorWidget;
    QVERIFY(host.install(screen));
    screen->algorithmCombo()->clear();
    screen->reloadAlgorithmList();
    QCOMPARE(screen->algorithmCombo()->count(), 21);
    QCOMPARE(screen->algorithmCombo()->currentIndex(), 0);
  }

  void screensRendered() {
    ScreenHost host;
    auto *screen = new ToneDspEditorWidget;
    QVERIFY(host.install(screen));
    chooseAlgorithm(screen, QStringLiteral("Drive Rotary"));
    screen->adjustSize();
    vqtest::shoot(*screen, QStringLiteral("dsp_tone_driverotary"));
    chooseAlgorithm(screen, QStringLiteral("Delay"));
    screen->adjustSize();
    vqtest::shoot(*screen, QStringLiteral("dsp_tone_delay"));
  }
};

VQ_TEST_MAIN(TestDspEditor)
#include "tst_dspeditor.moc"

// The envelope editors on the screen host: the fifteen table-made classes,
// step units, envelope switching, "All Level Shift", the pitch editors with
// coarse and fine, the level/time editors, and a real mouse drag.

#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/envelope/envelopeeditorwidget.h"
#include "ted/gui/envelope/leveltimeenvelopeeditorwidget.h"
#include "ted/gui/envelope/pitchenvelopeeditorwidget.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/simplefader.h"
#include "tests/support/screenhost/screenhost.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace kiv::ted::gui;
namespace PS = kiv::lorb::sysex::PS;
using BN = kiv::lorb::sysex::BlockNumber;
using vqtest::ScreenHost;

// Exercises the envelope editors on a ScreenHost, whose container holds the stored values and
// which records what is sent and how many undo steps arise. Table-made and pitch editors are
// attached to a HostScreen of their category, while the level/time editors are installed as
// screens themselves. A test usually stores values, calls reload() so that the faders show them,
// clears the recorded writes, then works a fader, button or menu and compares exact numbers. The
// clearing must follow the set-up, or its writes could be counted as well. The declaration here
// lets an EnvelopeClass be a column of test data.
Q_DECLARE_METATYPE(kiv::ted::gui::EnvelopeClass)

namespace {
// Null when the widget is no editor part. The callers use the result unchecked, so pass only
// widgets that derive from the mixin, such as the faders.
EditorPartsMixin *mixin(QWidget *w) { return dynamic_cast<EditorPartsMixin *>(w); }

// The element index is fixed at 0. The result has the form of the keys spelled out further down:
// blocks joined by ":", item name, index.
QString key(ScreenHost &host, int id, const BN &blocks) {
  return host.container()->makeKey(id, blocks, 0);
}

// A screen that hosts envelope editors as the timbre screens do.
class HostScreen : public EditorWidgetBase {
public:
  explicit HostScreen(PS::Category c) : category(c) {}
  Category psCategory() const override { return category; }
  PS::Category category;
};

// An editor of the class added, as the timbre screens add theirs, to a
// screen of its category installed on the host; null when that failed.
EnvelopeEditorWidget *hostedEditor(ScreenHost &host, EnvelopeClass which) {
  // The category comes from the class's own constants, so screen and editor agree on it. The
  // screen is installed before the editor is made on it.
  auto *screen = new HostScreen(envelopeEditorConstants(which).category);
  if (!host.install(screen))
    return nullptr;
  EnvelopeEditorWidget *e = createEnvelopeEditor(which, screen);
  screen->addDetachedChildEditor(e);
  return e;
}

// Drags the fader with real mouse events: a press on its tracker, five
// moves of 2 pixels to the right and a release.  Its clock moves on 50 ms
// per reading, so every move is announced.
void dragFiveSteps(SimpleFader *fader, qint64 dragLength) {
  // The fader can keep the clock after this function has returned, so the counter is shared with
  // the lambda and is not a plain local.
  auto now = std::make_shared<qint64>(0);
  fader->setClock([now] { return *now += 50; });
  fader->setAnnounceInterval(20);
  // When the drag length equals the fader's range, one pixel is one unit: with 127 on a fader from
  // 0 to 127, the five moves give 2, 4, 6, 8 and 10.
  fader->setDragLength(dragLength);
  QWidget *tracker = fader->tracker();
  const QPoint start = tracker->rect().center();
  QTest::mousePress(tracker, Qt::LeftButton, Qt::NoModifier, start);
  for (int i = 1; i <= 5; ++i) {
    const QPoint at = start + QPoint(i * 2, 0);
    // Built by hand so that the event says the left button is held down during the move, while no
    // button caused the event.
    QMouseEvent move(QEvent::MouseMove, at, tracker->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(tracker, &move);
  }
  // The release is at the place of the last move, so it adds no further change of value.
  QTest::mouseRelease(tracker, Qt::LeftButton, Qt::NoModifier, start + QPoint(10, 0));
}
} // namespace

class TestEnvelopeEditors : public QObject {
  Q_OBJECT
private slots:
  void everyClassBindsFromItsRow_data() {
    QTest::addColumn<EnvelopeClass>("which");
    // Runs over the enumeration up to Count, so a class added to it gets a row here by itself,
    // named by its title.
    for (int i = 0; i < int(EnvelopeClass::Count); ++i)
      QTest::newRow(envelopeEditorConstants(EnvelopeClass(i)).title) << EnvelopeClass(i);
  }
  void everyClassBindsFromItsRow() {
    QFETCH(EnvelopeClass, which);
    const EnvelopeEditorConstants &k = envelopeEditorConstants(which);
    ScreenHost host;
    auto *host2 = new HostScreen(k.category);
    QVERIFY(host.install(host2));
    EnvelopeEditorWidget *e = createEnvelopeEditor(which, host2);
    host2->addDetachedChildEditor(e);
    QVERIFY2(host.bindingErrors().isEmpty(), qPrintable(host.bindingErrors().join("\n")));
    QVERIFY2(takeBindingErrors().isEmpty(), "a row did not bind");
    QCOMPARE(e->windowTitle(), QLatin1String(k.title));
    QCOMPARE(e->stepUnits().size(), k.stepCount);
    QCOMPARE(e->graph()->bipolar, k.bipolar);
    QCOMPARE(e->envelopeNumberBox()->count(), k.envelopeCount);
    // A class with a single envelope has nothing to choose, so its number box is filled but
    // hidden.
    QCOMPARE(e->envelopeNumberBox()->isHidden(), k.envelopeCount < 2);
    // A loopId of 255 means the class has no loop item: the control is hidden and is not among the
    // editor's parts, which leaves that list empty.
    QCOMPARE(e->loopControl()->isHidden(), k.loopId == 255);
    QCOMPARE(e->parts().size(), k.loopId == 255 ? 0 : 1);
    const QStringList names = k.threeStepNames ? QStringList{"Initial", "Attack", "Release"}
                                               : EnvelopeEditorWidget::sevenStepNames();
    for (int i = 0; i < k.stepCount; ++i) {
      EnvelopeStepUnitWidget *u = e->stepUnits().at(i);
      QCOMPARE(u->findChild<QLabel *>("label")->text(), names.at(i));
      // The first step has a level but no rate to reach it, so its rate fader is hidden; it is
      // also the one step that shows the level caption. isHidden() reads the widget's own flag,
      // which isVisible() would not tell while the editor is off screen.
      QCOMPARE(u->rateFader()->isHidden(), i == 0);
      QCOMPARE(u->findChild<QLabel *>("levelLabel")->isHidden(), i != 0);
      // The hidden rate fader of the first step is still bound and counts as a part.
      QCOMPARE(u->parts().size(), 2);
      BN expected;
      // These categories put a block before the step, the envelope or instrument number, which
      // starts at 0. Step 3 is thus {0, 3} in SPLIT but {3} in TONE.
      if (k.category == PS::INST || k.category == PS::SPLIT || k.category == PS::DRUM)
        expected << 0;
      expected << quint16(i);
      QCOMPARE(mixin(u->levelFader())->psBlocks(), expected);
      QCOMPARE(mixin(u->rateFader())->psId(), k.rateId);
    }
    // The graph holds one point per step with the stored maximum on top.
    QCOMPARE(e->graph()->points.size(), k.stepCount);
    // The graph works in stored units even where the fader is shifted: for InstTva its top is
    // 16383, while the fader ends at 127.
    QCOMPARE(quint32(e->graph()->levelMaximum), PsGetParameterAttrib(k.category, k.levelId).maximum);
    // A sustainStep of 255 means no sustain, which the curve marks with -1; in all other classes
    // the held point is at index 5.
    QCOMPARE(e->graph()->curve().holdIndex, k.sustainStep == 255 ? -1 : 5);
    e->resize(760, 420);
    if (which == EnvelopeClass::SplitTva || which == EnvelopeClass::TonePitch ||
        which == EnvelopeClass::ToneKff || which == EnvelopeClass::InstKff ||
        which == EnvelopeClass::DrumPitch) {
      for (int i = 0; i < k.stepCount; ++i) {
        // Gives the picture an uneven curve: i * 37 % 7 + 1 runs through 1, 3, 5, 7, 2, 4, 6, so
        // each of seven steps gets a different number of eighths and none reaches the maximum.
        // With a maximum of 255 the levels go from 31 to 217.
        host.container()->setValue(QString::number((i * 37 % 7 + 1) * (PsGetParameterAttrib(k.category, k.levelId).maximum / 8)),
                                   int(k.levelId), mixin(e->stepUnits().at(i)->levelFader())->psBlocks(), 0, false);
        host.container()->setValue(QString::number(300 + 90 * i), int(k.rateId),
                                   mixin(e->stepUnits().at(i)->rateFader())->psBlocks(), 0, false);
      }
      // The faders and the graph take up the stored values before the picture is made.
      e->reload();
      vqtest::shoot(*e, QLatin1String(k.title));
    }
  }

  void stepUnitTablesWalk_data() {
    QTest::addColumn<EnvelopeClass>("which");
    QTest::newRow("inst tva, shift 7") << EnvelopeClass::InstTva;
    QTest::newRow("split kff, shift 6") << EnvelopeClass::SplitKff;
    QTest::newRow("tone key-off tvf") << EnvelopeClass::ToneKeyOffTvf;
    QTest::newRow("drum pitch") << EnvelopeClass::DrumPitch;
  }
  void stepUnitTablesWalk() {
    QFETCH(EnvelopeClass, which);
    ScreenHost host({true, 0});
    auto *screen = new HostScreen(envelopeEditorConstants(which).category);
    QVERIFY(host.install(screen));
    EnvelopeEditorWidget *e = createEnvelopeEditor(which, screen);
    screen->addDetachedChildEditor(e);
    // Step 2 is taken because its block number is not 0 and its rate fader is not hidden, unlike
    // that of the first step.
    EnvelopeStepUnitWidget *u = e->stepUnits().at(2);
    const QVector<BindingRow> rows = u->bindingRows();
    QVERIFY(vqtest::walkBindingTable(host, u, rows.constData(), rows.size(), u->bindingContext()));
  }

  void levelShiftShowsAndWritesShifted() {
    ScreenHost host;
    auto *screen = new HostScreen(PS::INST);
    QVERIFY(host.install(screen));
    auto *e = new InstTvaEnvelopeEditorWidget(screen);
    screen->addDetachedChildEditor(e);
    const QString k = key(host, 29, BN{0, 3});
    host.container()->setValue(QStringLiteral("300"), 29, BN{0, 3}, 0, false);
    e->reload();
    SimpleFader *level = e->stepUnits().at(3)->levelFader();
    // InstTva shifts its levels by 7 bits, so 300 >> 7 shows as 2 and the 14-bit range becomes 0
    // to 127. Rates are not shifted and keep their full 1023.
    QCOMPARE(level->value(), quint64(2));
    QCOMPARE(level->maximum(), quint64(((16383 + 1) >> 7) - 1));
    QCOMPARE(e->stepUnits().at(3)->rateFader()->maximum(), quint64(1023));
    host.clearWrites();
    e->stepUnits().at(3)->increaseLevel();
    // One step up goes from 2 to 3 and writes 3 << 7 = 384. The low bits of the old 300 are not
    // carried over.
    QVERIFY(host.expectSent(k, 384));
    QCOMPARE(host.undoCount(), 1);
    // At 0 "decrease" writes nothing; at the maximum "increase" stays there.
    host.clearWrites();
    e->stepUnits().at(0)->decreaseLevel();
    QVERIFY(host.expectNothingSent());
    level->setValue(level->maximum());
    e->stepUnits().at(3)->increaseLevel();
    QCOMPARE(level->value(), level->maximum());
    // The fader's top writes 127 << 7 = 16256, not the item's maximum of 16383, since the lower
    // seven bits cannot be set from here.
    QVERIFY(host.expectStored(k, QString::number(127 << 7)));
  }

  // Offset envelopes (tone, drum pitch) store around a centre: the faders
  // show the stored value minus the item's centre, as every fader bound to a
  // centred item does, and write it back plus the centre.
  void stepFadersShowAroundTheItemsCentre_data() {
    QTest::addColumn<EnvelopeClass>("which");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("storedRate");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("typed");
    // The number expected in the store, with the centre added or the shift undone, as opposed to
    // the text typed.
    QTest::addColumn<int>("written");
    QTest::newRow("tone tva, centre") << EnvelopeClass::ToneTva << 128 << "0" << 512 << "0" << "-1" << 127;
    // Here both ends are met: 255 - 128 shows as 127, rate 0 - 512 as -512, and the typed -128 is
    // stored as 0.
    QTest::newRow("tone key-off pitch") << EnvelopeClass::ToneKeyOffPitch << 255 << "127" << 0 << "-512" << "-128" << 0;
    // 100 - 128 shows as -28 and 600 - 512 as 88; the typed 5 is stored as 5 + 128 = 133.
    QTest::newRow("drum pitch") << EnvelopeClass::DrumPitch << 100 << "-28" << 600 << "88" << "5" << 133;
    // Shifted instead of centred: 300 >> 7 is 2, the typed 3 is stored as 3 << 7 = 384, and the
    // rate is shown as it is.
    QTest::newRow("inst tva, no centre") << EnvelopeClass::InstTva << 300 << "2" << 700 << "700" << "3" << 384;
    // Fault 7: typed below the minimum writes the minimum, not the maximum.
    QTest::newRow("tone tva, typed below the minimum") << EnvelopeClass::ToneTva << 128 << "0" << 512 << "0" << "-200" << 0;
    // The typed 999 is held to the shown maximum of 127, which is stored as 127 + 128 = 255.
    QTest::newRow("tone tva, typed above the maximum") << EnvelopeClass::ToneTva << 128 << "0" << 512 << "0" << "999" << 255;
    QTest::newRow("inst tva, typed below the minimum") << EnvelopeClass::InstTva << 300 << "2" << 700 << "700" << "-1" << 0;
  }
  void stepFadersShowAroundTheItemsCentre() {
    QFETCH(EnvelopeClass, which);
    QFETCH(int, stored);
    QFETCH(QString, level);
    QFETCH(int, storedRate);
    QFETCH(QString, rate);
    QFETCH(QString, typed);
    QFETCH(int, written);
    const EnvelopeEditorConstants &k = envelopeEditorConstants(which);
    ScreenHost host;
    EnvelopeEditorWidget *e = hostedEditor(host, which);
    QVERIFY(e);
    // The first step would not do, because its rate fader is hidden.
    EnvelopeStepUnitWidget *u = e->stepUnits().at(1);
    const BN blocks = mixin(u->levelFader())->psBlocks();
    host.container()->setValue(QString::number(stored), int(k.levelId), blocks, 0, false);
    // Level and rate of a step are two items with the same blocks, so one block number serves for
    // both.
    host.container()->setValue(QString::number(storedRate), int(k.rateId), blocks, 0, false);
    e->reload();
    QCOMPARE(u->levelFader()->lineEdit()->text(), level);
    QCOMPARE(u->rateFader()->lineEdit()->text(), rate);
    host.clearWrites();
    // Setting the text alone does not change the fader; setValueByLineEdit() takes it over, as
    // finishing the input would.
    u->levelFader()->lineEdit()->setText(typed);
    u->levelFader()->setValueByLineEdit();
    QVERIFY(host.expectSent(key(host, int(k.levelId), blocks), written));
    // Typing a level must not send the rate along with it.
    QCOMPARE(host.writes().size(), 1);
  }

  // "All Level Shift" up on steps already at the top: nothing is written,
  // so a stored level whose low bits the fader does not show (16383 shown
  // as 127) is not lowered to the fader's top (16256), and a step at its
  // maximum is not sent again.  Steps below the top still rise.
  void allLevelUpAtTheTopWritesNothing_data() {
    QTest::addColumn<EnvelopeClass>("which");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("raisedFrom");
    QTest::addColumn<int>("raisedTo");
    // Step 4 starts at 300, shown as 2, and rises to 3, which is stored as 384.
    QTest::newRow("inst tva, shift 7") << EnvelopeClass::InstTva << 16383 << 300 << 384;
    // 12287 >> 6 is 191, the top of this fader. Writing it back would store 191 << 6 = 12224 and
    // lose 63.
    QTest::newRow("split kff, shift 6") << EnvelopeClass::SplitKff << 12287 << 64 << 128;
    QTest::newRow("tone tva") << EnvelopeClass::ToneTva << 255 << 10 << 11;
  }
  void allLevelUpAtTheTopWritesNothing() {
    QFETCH(EnvelopeClass, which);
    QFETCH(int, top);
    QFETCH(int, raisedFrom);
    QFETCH(int, raisedTo);
    const EnvelopeEditorConstants &k = envelopeEditorConstants(which);
    ScreenHost host;
    EnvelopeEditorWidget *e = hostedEditor(host, which);
    QVERIFY(e);
    QList<QString> keys;
    for (EnvelopeStepUnitWidget *u : e->stepUnits()) {
      const BN blocks = mixin(u->levelFader())->psBlocks();
      keys << key(host, int(k.levelId), blocks);
      host.container()->setValue(QString::number(top), int(k.levelId), blocks, 0, false);
    }
    // Step 4 alone is put below the top, so it is the one step the button may write.
    host.container()->setValue(QString::number(raisedFrom), int(k.levelId),
                               mixin(e->stepUnits().at(4)->levelFader())->psBlocks(), 0, false);
    e->reload();
    host.clearWrites();
    const int undoBefore = host.undoCount();
    e->allLevelUpButton()->click();
    QCOMPARE(host.writes().size(), 1);
    QVERIFY(host.expectSent(keys.at(4), raisedTo));
    // The button makes one undo step for the whole shift.
    QCOMPARE(host.undoCount() - undoBefore, 1);
    for (int i = 0; i < keys.size(); ++i)
      if (i != 4)
        QVERIFY(host.expectStored(keys.at(i), QString::number(top)));
  }

  void splitEnvelopeNumberRebindsAndRedraws() {
    ScreenHost host;
    auto *screen = new HostScreen(PS::SPLIT);
    QVERIFY(host.install(screen));
    auto *e = new SplitKffEnvelopeEditorWidget(screen);
    screen->addDetachedChildEditor(e);
    QCOMPARE(e->envelopeNumberBox()->count(), 4);
    QCOMPARE(e->envelopeNumberBox()->itemText(3), QStringLiteral("3"));
    for (int i = 0; i < 7; ++i)
      host.container()->setValue(QString::number(1000 + i), 43, BN{2, quint16(i)}, 0, false);
    host.clearWrites();
    // The values above went to envelope 2 while the editor showed envelope 0, so they can reach
    // the graph only through this switch. It binds the parts anew and sends nothing.
    e->envelopeNumberBox()->setCurrentIndex(2);
    QVERIFY(host.expectNothingSent());
    // The loop item belongs to the envelope as a whole and has no step block.
    QCOMPARE(mixin(e->loopControl())->psBlocks(), BN{2});
    for (int i = 0; i < 7; ++i) {
      QCOMPARE(mixin(e->stepUnits().at(i)->levelFader())->psBlocks(), (BN{2, quint16(i)}));
      QCOMPARE(mixin(e->stepUnits().at(i)->rateFader())->psBlocks(), (BN{2, quint16(i)}));
      QCOMPARE(e->graph()->points.at(i).first, uint(1000 + i));
    }
    // The graph holds the stored 1004, while the fader shows it shifted: 1004 >> 6 = 15.
    QCOMPARE(e->stepUnits().at(4)->levelFader()->value(), quint64(1004 >> 6));
    // A change of a step in another envelope redraws this one; another item leaves it.
    e->graph()->points.clear();
    // The points were emptied by hand, so having seven again proves that the change caused a
    // redraw. The same trick shows below that item 40 causes none.
    host.container()->setValue(QStringLiteral("5"), 44, BN{0, 1}, 0, false);
    QCOMPARE(e->graph()->points.size(), 7);
    e->graph()->points.clear();
    host.container()->setValue(QStringLiteral("5"), 40, BN{0}, 0, false);
    QVERIFY(e->graph()->points.isEmpty());
  }

  void drumEditorFollowsTheInstrument() {
    ScreenHost host;
    auto *screen = new HostScreen(PS::DRUM);
    QVERIFY(host.install(screen));
    auto *e = new DrumPitchEnvelopeEditorWidget(screen);
    screen->addDetachedChildEditor(e);
    host.container()->setValue(QStringLiteral("200"), 16, BN{5, 1}, 0, false);
    // The first block of the drum items is the instrument. The field is set first; the reload()
    // after it binds the units to {5, step} and redraws the graph.
    e->instrumentBlock = 5;
    e->reload();
    QCOMPARE(mixin(e->stepUnits().at(1)->levelFader())->psBlocks(), (BN{5, 1}));
    QCOMPARE(e->stepUnits().at(1)->levelFader()->value(), quint64(200));
    QCOMPARE(e->graph()->points.at(1).first, 200u);
  }

  void allLevelShiftButtonsAndWheel() {
    ScreenHost host;
    auto *screen = new HostScreen(PS::TONE);
    QVERIFY(host.install(screen));
    auto *e = new ToneTvaEnvelopeEditorWidget(screen);
    screen->addDetachedChildEditor(e);
    // This step is put at the top so that the button has one step it must leave alone. Setting the
    // fader is itself a write, hence the clearing that follows.
    e->stepUnits().at(2)->levelFader()->setValue(255);
    host.clearWrites();
    const quint64 before0 = e->stepUnits().at(0)->levelFader()->value();
    e->allLevelUpButton()->click();
    QCOMPARE(e->stepUnits().at(0)->levelFader()->value(), before0 + 1);
    QCOMPARE(e->stepUnits().at(2)->levelFader()->value(), quint64(255));
    // Every step but the one at its maximum is written once.
    QCOMPARE(host.writes().size(), 6);
    // A positive wheel turn over "allLevelDown" raises (it clicks "allLevelUp").
    e->resize(700, 400);
    // The wheel is handled by position, so the editor needs its final size and layout before the
    // button's place is worked out.
    e->show();
    QVERIFY(QTest::qWaitForWindowExposed(e));
    QToolButton *down = e->allLevelDownButton();
    const QPoint at = down->mapTo(e, down->rect().center());
    QWheelEvent wheel(at, e->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // The event goes to the editor and not to the button, so it is the editor that finds out which
    // button lies under the pointer. An angle of 120 is one notch.
    QApplication::sendEvent(e, &wheel);
    // One more than after the click, so the notch raised each level by a single step.
    QCOMPARE(e->stepUnits().at(0)->levelFader()->value(), before0 + 2);
  }

  // The stored level is 8192 + 128 * coarse + fine, with fine split into -63 to 64. 8256 is 64
  // above the centre and still fits into fine; 8257 needs coarse 1 and fine -63. 8063 is 129
  // below, which makes -1 and -1.
  void pitchCoarseFine_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("coarse");
    QTest::addColumn<QString>("fine");
    QTest::newRow("8192") << 8192 << "0" << "0";
    QTest::newRow("8256") << 8256 << "0" << "64";
    QTest::newRow("8257") << 8257 << "1" << "-63";
    QTest::newRow("8063") << 8063 << "-1" << "-1";
  }
  void pitchCoarseFine() {
    QFETCH(int, stored);
    QFETCH(QString, coarse);
    QFETCH(QString, fine);
    ScreenHost host;
    auto *screen = new HostScreen(PS::INST);
    QVERIFY(host.install(screen));
    auto *e = new InstPitchEnvelopeEditorWidget(screen);
    screen->addDetachedChildEditor(e);
    QCOMPARE(e->windowTitle(), QStringLiteral("InstPitchEnvelopeEditor"));
    host.container()->setValue(QString::number(stored), 4, BN{1}, 0, false);
    e->reload();
    PitchEnvelopeStepUnitWidget *u = e->stepUnits().at(1);
    QCOMPARE(u->coarseFader()->lineEdit()->text(), coarse);
    QCOMPARE(u->fineFader()->lineEdit()->text(), fine);
    // Three steps make four points, because the level of step 1 is drawn twice: once where it is
    // reached and once at the end of the hold, whose own time is 0.
    QCOMPARE(e->graph()->pitchPoints.size(), 4);
    QCOMPARE(e->graph()->pitchPoints.at(1).first, double(stored));
    QCOMPARE(e->graph()->pitchPoints.at(2), qMakePair(double(stored), 0.0));
  }

  // "Default" from a coarse or fine fader's menu sets the level they share
  // to its default once: both faders show it, and nothing joins the new
  // coarse with the old fine (8257 became 8129, sent after the 8192).
  void pitchDefaultSetsTheSharedLevelOnce_data() {
    QTest::addColumn<bool>("onCoarse");
    QTest::newRow("coarse") << true;
    QTest::newRow("fine") << false;
  }
  void pitchDefaultSetsTheSharedLevelOnce() {
    QFETCH(bool, onCoarse);
    ScreenHost host;
    auto *screen = new HostScreen(PS::INST);
    QVERIFY(host.install(screen));
    auto *e = new InstPitchEnvelopeEditorWidget(screen);
    screen->addDetachedChildEditor(e);
    // 8257 shows as coarse 1 and fine -63, so both faders have to change to reach the default.
    host.container()->setValue(QStringLiteral("8257"), 4, BN{1}, 0, false);
    e->reload();
    PitchEnvelopeStepUnitWidget *u = e->stepUnits().at(1);
    const QString k = key(host, 4, BN{1});
    host.clearWrites();
    const int undoBefore = host.undoCount();
    QAction *toDefault = nullptr;
    // The action is found by its text in the fader's own menu; a missing one leaves the pointer
    // null and fails the check below.
    for (QAction *a : mixin(onCoarse ? u->coarseFader() : u->fineFader())->contextMenu.actions())
      if (a->text() == QLatin1String("Default"))
        toDefault = a;
    QVERIFY(toDefault);
    toDefault->trigger();
    QVERIFY(host.expectSent(k, 8192));
    QCOMPARE(host.writes().size(), 1);
    QCOMPARE(u->coarseFader()->lineEdit()->text(), QStringLiteral("0"));
    QCOMPARE(u->fineFader()->lineEdit()->text(), QStringLiteral("0"));
    QCOMPARE(host.undoCount() - undoBefore, 1);
    // A coarse change after it joins with the shown fine.
    host.clearWrites();
    u->coarseFader()->lineEdit()->setText(QStringLiteral("2"));
    u->coarseFader()->setValueByLineEdit();
    // Fine must count as 0 here. Had the old -63 been kept, the join would be 8385 instead of
    // 8448.
    QVERIFY(host.expectSent(k, 8192 + 256));
    // Each undo sends the level once and shows it on both faders.
    host.clearWrites();
    // The first undo takes back the coarse change, to 8192, and the second the default, to 8257.
    e->undoCurrentData();
    e->undoCurrentData();
    QCOMPARE(host.writes().size(), 2);
    QCOMPARE(host.container()->valueForKey(k), QStringLiteral("8257"));
    QCOMPARE(u->coarseFader()->lineEdit()->text(), QStringLiteral("1"));
    QCOMPARE(u->fineFader()->lineEdit()->text(), QStringLiteral("-63"));
  }

  void pitchFineMinimumWritesTheJoin() {
    ScreenHost host;
    auto *screen = new HostScreen(PS::SPLIT);
    QVERIFY(host.install(screen));
    auto *e = new SplitPitchEnvelopeEditorWidget(screen);
    screen->addDetachedChildEditor(e);
    host.container()->setValue(QStringLiteral("8192"), 3, BN{2}, 0, false);
    e->reload();
    PitchEnvelopeStepUnitWidget *u = e->stepUnits().at(2);
    host.clearWrites();
    u->fineFader()->setValue(0); // shown -128
    // Coarse 0 and fine -128 are joined as they stand: 8192 - 128 = 8064. The fader can go lower
    // than the -63 at which a stored level is split.
    QVERIFY(host.expectSent(key(host, 3, BN{2}), 8064));
    QCOMPARE(host.undoCount(), 1);
    QVERIFY(!u->rateFader()->isHidden());
    QVERIFY(e->stepUnits().at(0)->rateFader()->isHidden());
    QVERIFY(u->findChild<QLabel *>("coarseLabel")->isHidden());
    // Step 2 is point 3, since the held level of step 1 takes up point 2.
    QCOMPARE(e->graph()->pitchPoints.at(3).first, 8064.0);
    for (int i = 0; i < 3; ++i)
      host.container()->setValue(QString::number(6000 + 2500 * i), 3, BN{quint16(i)}, 0, false);
    host.container()->setValue(QStringLiteral("500"), 4, BN{1}, 0, false);
    host.container()->setValue(QStringLiteral("700"), 4, BN{2}, 0, false);
    e->reload();
    e->resize(584, 408);
    vqtest::shoot(*e, QStringLiteral("SplitPitchEnvelopeEditor"));
  }

  void levelTimeEditors_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("oscillator");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("levelMax");
    QTest::addColumn<bool>("centre");
    QTest::newRow("amp") << 0 << 0 << "OSC1 Amp Envelope" << 7 << "Release 2" << 127 << false;
    // Oscillators count from 0 while titles count from 1, so 5 is OSC6. The pitch row also differs
    // in having four steps, a centred graph and a larger level range.
    QTest::newRow("pitch") << 1 << 5 << "OSC6 Pitch Envelope" << 4 << "Release" << 511 << true;
    QTest::newRow("filter") << 2 << 1 << "OSC2 Filter Envelope" << 7 << "Release 2" << 127 << false;
  }
  void levelTimeEditors() {
    QFETCH(int, kind);
    QFETCH(int, oscillator);
    QFETCH(QString, title);
    QFETCH(int, steps);
    QFETCH(QString, last);
    QFETCH(int, levelMax);
    QFETCH(bool, centre);
    ScreenHost host;
    LevelTimeEnvelopeEditorWidget *e = nullptr;
    if (kind == 0)
      e = new LayerToneAmpEnvelopeEditorWidget(oscillator);
    else if (kind == 1)
      e = new LayerTonePitchEnvelopeEditorWidget(oscillator);
    else
      e = new LayerToneFilterEnvelopeEditorWidget(oscillator);
    QVERIFY(host.install(e));
    QCOMPARE(e->windowTitle(), title);
    QCOMPARE(e->units().size(), steps);
    // The editor lists the level and time faders of all its steps as its own parts, including the
    // hidden time fader of the first step.
    QCOMPARE(e->parts().size(), 2 * steps);
    QCOMPARE(e->envelopeGraph()->bipolar, centre);
    QCOMPARE(e->units().first()->findChild<QLabel *>("label")->text(), QStringLiteral("Initial"));
    QCOMPARE(e->units().last()->findChild<QLabel *>("label")->text(), last);
    QVERIFY(e->units().first()->timeFader()->isHidden());
    // The first step shows the time caption in place of its fader, the others the fader without
    // the caption.
    QVERIFY(!e->units().first()->findChild<QLabel *>("timeLabel")->isHidden());
    QVERIFY(e->units().at(1)->findChild<QLabel *>("timeLabel")->isHidden());
    QCOMPARE(e->units().at(1)->levelFader()->maximum(), quint64(levelMax));
    // All times 0: every point at 1023; a time of 127 (the maximum) at 0.
    for (const EnvelopePoint &p : e->envelopeGraph()->points)
      QCOMPARE(p.second, 1023u);
    // Item numbers of time and level for the amp, pitch and filter envelope, in the order of
    // `kind`.
    const int timeId = kind == 0 ? 38 : kind == 1 ? 21 : 31;
    const int levelId = kind == 0 ? 37 : kind == 1 ? 20 : 30;
    host.container()->setValue(QStringLiteral("127"), timeId, BN{quint16(oscillator), 1}, 0, false);
    QCOMPARE(e->envelopeGraph()->points.at(1).second, 0u);
    // A time above the maximum shows as the maximum.
    host.container()->setValue(QStringLiteral("200"), timeId, BN{quint16(oscillator), 2}, 0, false);
    QCOMPARE(e->envelopeGraph()->points.at(2).second, 0u);
    // Another oscillator's step redraws too; another item does not.
    e->envelopeGraph()->points.clear();
    // The remainder keeps the neighbour within the six oscillators: 5 is followed by 0.
    host.container()->setValue(QStringLiteral("9"), levelId, BN{quint16((oscillator + 1) % 6), 0}, 0, false);
    QCOMPARE(e->envelopeGraph()->points.size(), steps);
    e->envelopeGraph()->points.clear();
    // Item 32 is neither the level nor the time of any of the three kinds, so the emptied graph
    // must stay empty.
    host.container()->setValue(QStringLiteral("9"), 32, BN{quint16(oscillator)}, 0, false);
    QVERIFY(e->envelopeGraph()->points.isEmpty());
    for (int i = 0; i < steps; ++i) {
      // Gives the picture an uneven curve inside the range: with a maximum of 127 the levels are
      // 21, 84, 42, 105, 63, 21, 84. The times below run from 20 to 92.
      host.container()->setValue(QString::number((i * 3 % 5 + 1) * levelMax / 6), levelId,
                                 BN{quint16(oscillator), quint16(i)}, 0, false);
      host.container()->setValue(QString::number(20 + 12 * i), timeId,
                                 BN{quint16(oscillator), quint16(i)}, 0, false);
    }
    e->reload();
    e->resize(760, 360);
    // The title also names the picture, with its spaces replaced, as in OSC1_Amp_Envelope.
    vqtest::shoot(*e, title.simplified().replace(' ', '_'));
  }

  void levelTimeFilterStepWritesItsKey() {
    ScreenHost host;
    auto *e = new LayerToneFilterEnvelopeEditorWidget(1);
    QVERIFY(host.install(e));
    host.clearWrites();
    e->units().at(3)->timeFader()->setValue(40);
    // Oscillator 1 and step 3 form the blocks 1:3. The key is spelled out instead of being made by
    // key(), so a change in the way keys are formed is noticed here.
    QVERIFY(host.expectSent(QStringLiteral("1:3|LAYERTONE_LAYERTONE_OSC_FILTER_FILTER_ENVELOPE_TIME|0"), 40));
    QCOMPARE(host.writes().size(), 1);
    // decrease at 0 leaves 0, increase at the maximum leaves the maximum.
    host.clearWrites();
    e->units().at(2)->decreaseLevel();
    QVERIFY(host.expectNothingSent());
    e->units().at(2)->levelFader()->setValue(127);
    e->units().at(2)->increaseLevel();
    QCOMPARE(e->units().at(2)->levelFader()->value(), quint64(127));
  }

  void levelTimeInsideTheShell() {
    // With the third option on, the editor hides its graph and drops its margins, but its faders
    // go on writing as before.
    ScreenHost host({false, 0, true});
    auto *e = new LayerToneAmpEnvelopeEditorWidget(0);
    QVERIFY(host.install(e));
    QVERIFY(e->envelopeGraph()->isHidden());
    QCOMPARE(e->layout()->contentsMargins(), QMargins());
    host.clearWrites();
    e->units().at(1)->levelFader()->setValue(12);
    QVERIFY(host.expectSent(QStringLiteral("0:1|LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL|0"), 12));
  }

  void negativeOscillatorIsRefused() {
    ScreenHost host;
    // Must come before the editor is made, since that is where the warning can arise. QtTest also
    // fails the test if the announced message never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("oscillator number -1 refused"));
    auto *e = new LayerToneAmpEnvelopeEditorWidget(-1);
    // The refused editor can still be installed; it simply has no units and no parts.
    QVERIFY(host.install(e));
    QVERIFY(!e->hasOscillator());
    QVERIFY(e->units().isEmpty());
    QVERIFY(e->parts().isEmpty());
    // A level change that would redraw a working editor must not draw anything here, as there is
    // no oscillator to read from.
    host.container()->setValue(QStringLiteral("3"), 37, BN{0, 0}, 0, false);
    QVERIFY(e->envelopeGraph()->points.isEmpty());
  }

  // A mouse drag on the fine fader of a pitch step: every step writes the
  // joined level once, the drag is one undo step, and undo sends the level
  // at the press once and shows it on both faders.
  void pitchFineDragWritesTheLevelPerStep() {
    ScreenHost host;
    auto *screen = new HostScreen(PS::SPLIT);
    QVERIFY(host.install(screen));
    auto *e = new SplitPitchEnvelopeEditorWidget(screen);
    screen->addDetachedChildEditor(e);
    // Shown as coarse 1 and fine -63, which leaves the fine fader room for the ten units of the
    // drag.
    host.container()->setValue(QStringLiteral("8257"), 3, BN{1}, 0, false);
    e->reload();
    e->resize(584, 408);
    e->show();
    QVERIFY(QTest::qWaitForWindowExposed(e));
    SimpleFader *fine = e->stepUnits().at(1)->fineFader();
    host.clearWrites();
    const int undoBefore = host.undoCount();
    // 255 is the fine fader's whole range, so each move of 2 pixels adds 2.
    dragFiveSteps(fine, 255);
    const QString k = key(host, 3, BN{1});
    const auto w = host.writesOf(k);
    QCOMPARE(w.size(), 5);
    // The total equals the count for this key, so no move wrote anything else and none wrote the
    // level twice.
    QCOMPARE(host.writes().size(), 5);
    for (int i = 0; i < 5; ++i)
      QCOMPARE(w.at(i).value, 8257 + 2 * (i + 1));
    QCOMPARE(host.undoCount() - undoBefore, 1);
    host.clearWrites();
    e->undoCurrentData();
    QVERIFY(host.expectSent(k, 8257));
    QCOMPARE(host.writes().size(), 1);
    QCOMPARE(e->stepUnits().at(1)->coarseFader()->lineEdit()->text(), QStringLiteral("1"));
    // The undone level is split again for both faders, so fine returns to its value at the press.
    QCOMPARE(fine->lineEdit()->text(), QStringLiteral("-63"));
  }

  void dragWithTheMouseWritesPerStepAndUndoesPerDrag() {
    ScreenHost host;
    auto *e = new LayerToneAmpEnvelopeEditorWidget(0);
    QVERIFY(host.install(e));
    e->resize(760, 360);
    e->show();
    QVERIFY(QTest::qWaitForWindowExposed(e));
    SimpleFader *level = e->units().at(2)->levelFader();
    host.clearWrites();
    const int undoBefore = host.undoCount();
    // The level starts at 0 and the drag length matches its range of 127, so the moves write 2, 4,
    // 6, 8 and 10.
    dragFiveSteps(level, 127);
    const QString k = QStringLiteral("0:2|LAYERTONE_LAYERTONE_OSC_AMP_AMP_ENVELOPE_LEVEL|0");
    const auto w = host.writesOf(k);
    QCOMPARE(w.size(), 5);
    for (int i = 0; i < 5; ++i)
      QCOMPARE(w.at(i).value, 2 * (i + 1));
    // The graph follows during the drag and ends at the value of the last move.
    QCOMPARE(e->envelopeGraph()->points.at(2).first, 10u);
    // The whole drag is one undo step, back to the value at the press.
    QCOMPARE(host.undoCount() - undoBefore, 1);
    e->undoCurrentData();
    QCOMPARE(host.container()->valueForKey(k), QStringLiteral("0"));
    QCOMPARE(level->value(), quint64(0));
  }
};

VQ_TEST_MAIN(TestEnvelopeEditors)
#include "tst_envelopeeditors.moc"

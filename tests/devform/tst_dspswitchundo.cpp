// Undo and Redo through the TONE form's DSP window, its Enable switch
// above all, and through the layer tone oscillator's ordered pairs, with
// the real forms and the emulated keyboard.
//
// The switch keeps state beside the set: its button, whether the algorithm
// box takes input, and the block it saved when it was switched off.  Every
// action is one step; after each Undo and Redo the set holds exactly what
// it held after that step, the switch and the box show what they showed
// then, and the keyboard holds what the set holds for every key sent to
// it.  A switch pressed again after an Undo does what its press did before.
// The 7-bit DSP entries never hold a name their item's list does not give
// under the algorithm the set holds (such a name reads 0 while the keyboard
// keeps the number it was sent as), whatever road changed the algorithm.
//
// The switch belongs to the set it was pressed in: each set of the list has
// its own switch and its own saved block, shown with the set, given back
// only into that set, and undone in that set's history.  Another set
// selected with the one shown takes nothing of the switch.
//
// A move the layer tone oscillator refuses (a range or key follow base end
// stepped past its partner) changes nothing: no write, no step, no send.

#include "tests/devform/emuformwrites.h"
#include "tests/devform/formsteps.h"
#include "tests/devform/keyboardkeys.h"
#include "tests/support/testmain.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/devutilities.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/dsp/dspalgorithmlist.h"
#include "ted/gui/dsp/dspeditorwidget.h"
#include "ted/gui/dsp/dspparameterunitwidget.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/dsp/dsplongparameterfader.h"
#include "ted/gui/layertone/layertoneoscunitwidget.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;
using Values = QList<QPair<QString, QString>>;
using ValueMap = PsDataContainer::ValueMap;

namespace {

const QString kPanning = QStringLiteral("|TONE_TONE_DYNAMIC_PANNING|0");

// A user action on the form; `press` marks a press of the Enable switch.
struct Action {
  QString name;
  std::function<void(EditorFormBase *)> run;
  bool press = false;
};

// What a step left: the set, the switch and the algorithm box.
struct Shown {
  ValueMap values;
  bool switchedOff = false;
  bool boxEnabled = true;
  QString boxText;
};

} // namespace

Q_DECLARE_METATYPE(QList<Action>)

namespace {

DspEditorWidget *dspScreen(EditorFormBase *f) { return f->screen()->findChild<DspEditorWidget *>(); }

Action pressEnable() {
  return {QStringLiteral("Enable pressed"),
          [](EditorFormBase *f) {
            DspEditorWidget *dsp = dspScreen(f);
            QVERIFY(dsp);
            dsp->enableButton()->click();
          },
          true};
}

Action chooseAlgorithm(const QString &name) {
  return {name + QStringLiteral(" chosen"), [name](EditorFormBase *f) {
            DspEditorWidget *dsp = dspScreen(f);
            QVERIFY(dsp);
            QVERIFY(dsp->algorithmCombo()->isEnabled());
            const int index = dsp->algorithmCombo()->findText(name);
            QVERIFY2(index >= 0, qPrintable(name));
            dsp->algorithmCombo()->setCurrentIndex(index);
          }};
}

// The user chooses a name in the box of 7-bit entry `entry`.
Action chooseEntryName(int entry, const QString &name) {
  return {QStringLiteral("entry %1 set to %2").arg(entry).arg(name), [entry, name](EditorFormBase *f) {
            DspEditorWidget *dsp = dspScreen(f);
            QVERIFY(dsp);
            LookupComboBox *box = dsp->parameter7UnitList().value(entry)->comboBox();
            QVERIFY(box && box->isVisibleTo(dsp));
            const int index = box->findText(name);
            QVERIFY2(index >= 0, qPrintable(name));
            box->setCurrentIndex(index);
          }};
}

Action algorithmDefault() {
  return {QStringLiteral("Default on the algorithm box"), [](EditorFormBase *f) {
            DspEditorWidget *dsp = dspScreen(f);
            QVERIFY(dsp);
            QAction *a = defaultAction(dsp->algorithmCombo());
            QVERIFY(a);
            a->trigger();
          }};
}

Action screenCommand(const QString &text) {
  return {text, [text](EditorFormBase *f) { QVERIFY2(triggerScreenAction(f, text), qPrintable(text)); }};
}

// A file as "Save Overwrite" writes the values.
QByteArray fileTextOf(int category, const ValueMap &values) {
  PsDataContainer set{PS::Category(category)};
  set.values = values;
  return set.fileText();
}

QByteArray fileTextOf(int category, const Values &values) {
  ValueMap map;
  for (const auto &v : values)
    map.insert(v.first, v.second);
  return fileTextOf(category, map);
}

QString oscKey(int osc, const char *item) {
  return QStringLiteral("%1|LAYERTONE_LAYERTONE_OSC_%2|0").arg(osc).arg(QLatin1String(item));
}

} // namespace

class TstDspSwitchUndo : public QObject {
  Q_OBJECT
  EmuFormWrites m_keyboard;
  // Every key of the shown set sent to the keyboard during the test.
  QStringList m_sent;

  // Notes the keys of the set's writes that reached the keyboard since the
  // last look.
  void noteSent(const PsDataContainer *c) {
    for (const QString &key : m_keyboard.takeWrittenKeys(c))
      if (!m_sent.contains(key))
        m_sent << key;
  }

  static Shown shownNow(EditorFormBase *form) {
    Shown s;
    s.values = form->psDataContainer()->values;
    if (DspEditorWidget *dsp = dspScreen(form)) {
      s.switchedOff = dsp->enableButton()->isChecked();
      s.boxEnabled = dsp->algorithmCombo()->isEnabled();
      s.boxText = dsp->algorithmCombo()->valueString();
    }
    return s;
  }

  // What differs from `expected`: the set key for key, the switch, the
  // box, a 7-bit DSP entry holding a text that is no number and no name of
  // its list, and the keyboard for every key sent to it.  Empty when
  // nothing does.
  QString wrongState(EditorFormBase *form, const Shown &expected) {
    PsDataContainer *c = form->psDataContainer();
    noteSent(c);
    QStringList wrong;
    const QString set = differences(c->values, expected.values);
    if (!set.isEmpty())
      wrong << QStringLiteral("the set holds ") + set;
    const Shown now = shownNow(form);
    if (now.switchedOff != expected.switchedOff)
      wrong << QStringLiteral("the switch shows %1, expected %2")
                   .arg(now.switchedOff ? "off" : "on", expected.switchedOff ? "off" : "on");
    if (now.boxEnabled != expected.boxEnabled)
      wrong << QStringLiteral("the algorithm box is %1, expected %2")
                   .arg(now.boxEnabled ? "enabled" : "greyed", expected.boxEnabled ? "enabled" : "greyed");
    if (now.boxText != expected.boxText)
      wrong << QStringLiteral("the algorithm box shows \"%1\", expected \"%2\"").arg(now.boxText, expected.boxText);
    for (auto it = c->values.constBegin(); it != c->values.constEnd(); ++it) {
      if (!it.key().startsWith(QLatin1String("|TONE_TONE_DSP_PARAMETER7|")))
        continue;
      int id = 0;
      kiv::lorb::sysex::BlockNumber blocks;
      uint index = 0;
      c->parseKey(it.key(), &id, &blocks, &index);
      int value = 0;
      if (!c->numberOfText(it.value(), id, blocks, index, &value))
        wrong << QStringLiteral("%1 holds \"%2\", which is no value under \"%3\"")
                     .arg(it.key(), it.value(), c->valueForKey(dspAlgorithmKey()));
    }
    for (const QString &key : qAsConst(m_sent)) {
      if (!kiv::ted::data::isInstanceKey(c, key))
        continue;
      const quint32 onKeyboard =
          m_keyboard.keyboard()->value(keyboardKey(c, key, c->memoryType, c->dataNumber));
      if (onKeyboard != quint32(c->intValueForKey(key)))
        wrong << QStringLiteral("the keyboard holds %1 for %2, the set reads %3 (\"%4\")")
                     .arg(onKeyboard)
                     .arg(key)
                     .arg(c->intValueForKey(key))
                     .arg(c->valueForKey(key));
    }
    return wrong.join(QLatin1String("; "));
  }

  // The TONE form on set a (row 0; set b is row 1).
  std::unique_ptr<EditorFormBase> openOn(Env &env, int category, const Values &a, const Values &b = {}) {
    env.writeDeveloperLists();
    env.list(category, 0, "a\nb\n", 2);
    writeFile(env.writeSet(category, "a", {}), fileTextOf(category, a));
    writeFile(env.writeSet(category, "b", {}), fileTextOf(category, b));
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::Category(category), nullptr, false));
    memTypeBox(form.get())->setCurrentIndex(0);
    form->selectPsFile(0);
    return form;
  }

  // Runs the actions, each one step; then Undo to the start and Redo to the
  // end, checking every state; then, from the end, Undo step by step, and
  // where the step was a press of the switch, presses it again: it must
  // give the state its first press gave.  Last, at the start again, "Save
  // Overwrite" writes the set as it was.
  void runActions(EditorFormBase *form, const QList<Action> &actions) {
    PsDataContainer *c = form->psDataContainer();
    QCoreApplication::processEvents();
    noteSent(c);
    QList<Shown> states{shownNow(form)};
    const auto verify = [&](const QString &when, int state) {
      const QString wrong = wrongState(form, states.at(state));
      QVERIFY2(wrong.isEmpty(), qPrintable(when + QStringLiteral(": ") + wrong));
    };
    for (const Action &action : actions) {
      action.run(form);
      if (QTest::currentTestFailed())
        return;
      QCoreApplication::processEvents();
      states << shownNow(form);
      verify(action.name, states.size() - 1);
      if (QTest::currentTestFailed())
        return;
    }
    const int n = actions.size();
    const auto command = [&](const char *text, int state, int step) {
      QVERIFY2(trigger(form, QLatin1String(text)), text);
      QCoreApplication::processEvents();
      verify(QStringLiteral("%1 of \"%2\"").arg(QLatin1String(text), actions.at(step - 1).name), state);
    };
    for (int i = n; i >= 1; --i) {
      command("Undo", i - 1, i);
      if (QTest::currentTestFailed())
        return;
    }
    QVERIFY2(!form->screen()->canUndo(), "an action made more than one step");
    for (int i = 1; i <= n; ++i) {
      command("Redo", i, i);
      if (QTest::currentTestFailed())
        return;
    }
    QVERIFY2(form->screen()->canUndo() && !form->screen()->canRedo(), "an action made no step or more than one");
    for (int i = n; i >= 1; --i) {
      command("Undo", i - 1, i);
      if (QTest::currentTestFailed())
        return;
      if (!actions.at(i - 1).press)
        continue;
      actions.at(i - 1).run(form);
      QCoreApplication::processEvents();
      verify(QStringLiteral("%1 again after Undo").arg(actions.at(i - 1).name), i);
      if (QTest::currentTestFailed())
        return;
      command("Undo", i - 1, i);
      if (QTest::currentTestFailed())
        return;
    }
    QVERIFY2(!form->screen()->canUndo(), "an action made more than one step");
    QVERIFY(trigger(form, QStringLiteral("Save Overwrite")));
    QCOMPARE(QString::fromUtf8(readFile(form->psFilePath(form->currentPsName()))),
             QString::fromUtf8(fileTextOf(c->category, states.first().values)));
  }

  // ---- the switch of each set

  // Every write the keyboard took since the last look, by the place of the
  // set it went to (memory type and number) and the set's key.
  QHash<QPair<int, int>, QSet<QString>> m_sentTo;

  void noteSentTo(const PsDataContainer *c) {
    for (const EmuFormWrites::Write &w : m_keyboard.takeWrites())
      if (w.first.category == int(c->category))
        m_sentTo[qMakePair(w.first.memType, w.first.number)].insert(EmuFormWrites::keyOfWrite(c, w.first));
  }

  // The set's DSP block (algorithm, name and both arrays).
  static ValueMap dspBlockOf(const ValueMap &values) {
    ValueMap block;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
      if (it.key().startsWith(QLatin1String("|TONE_TONE_DSP_")))
        block.insert(it.key(), it.value());
    return block;
  }

  // What differs between the set shown and what it should be: its DSP
  // block, the switch and the box, and the keyboard at the set's place for
  // every key ever sent there.  Empty when nothing does.
  QString wrongShownSet(EditorFormBase *form, const QString &name, const ValueMap &block, bool off) {
    PsDataContainer *c = form->psDataContainer();
    QCoreApplication::processEvents();
    noteSentTo(c);
    QStringList wrong;
    if (c->name != name)
      return QStringLiteral("set %1 is shown, expected %2").arg(c->name, name);
    const QString held = differences(dspBlockOf(c->values), block);
    if (!held.isEmpty())
      wrong << QStringLiteral("set %1 holds %2").arg(name, held);
    DspEditorWidget *dsp = dspScreen(form);
    if (dsp->enableButton()->isChecked() != off)
      wrong << QStringLiteral("the switch shows %1, set %2's switch is %3")
                   .arg(dsp->enableButton()->isChecked() ? "off" : "on", name, off ? "off" : "on");
    if (dsp->algorithmCombo()->isEnabled() == off)
      wrong << QStringLiteral("the algorithm box is %1").arg(off ? "enabled" : "greyed");
    if (dsp->algorithmCombo()->valueString() != c->valueForKey(dspAlgorithmKey()))
      wrong << QStringLiteral("the algorithm box shows \"%1\", the set holds \"%2\"")
                   .arg(dsp->algorithmCombo()->valueString(), c->valueForKey(dspAlgorithmKey()));
    wrong << wrongOnKeyboard(c);
    wrong.removeAll(QString());
    return wrong.join(QLatin1String("; "));
  }

  // The keyboard at the set's place holds what the set holds, for every
  // key of the set sent there.  (A DSP entry the set does not hold reads
  // the default of the algorithm the set holds now, which the keyboard is
  // not sent when only the algorithm changes.)
  QString wrongOnKeyboard(PsDataContainer *c) {
    QStringList wrong;
    for (const QString &key : m_sentTo.value(qMakePair(c->memoryType, c->dataNumber))) {
      if (!kiv::ted::data::isInstanceKey(c, key) || !c->values.contains(key))
        continue;
      const quint32 onKeyboard = m_keyboard.keyboard()->value(keyboardKey(c, key, c->memoryType, c->dataNumber));
      if (onKeyboard != quint32(c->intValueForKey(key)))
        wrong << QStringLiteral("the keyboard holds %1 for %2 of set %3, the set reads %4 (\"%5\")")
                     .arg(onKeyboard)
                     .arg(key, c->name)
                     .arg(c->intValueForKey(key))
                     .arg(c->valueForKey(key));
    }
    return wrong.join(QLatin1String("; "));
  }

  static void typeIntoLongFader(EditorFormBase *form, int entry, const QString &text) {
    DspEditorWidget *dsp = dspScreen(form);
    SimpleFader *fader = dsp->parameter16UnitList().value(entry)->simpleFader();
    QVERIFY(fader && fader->isVisibleTo(dsp));
    fader->lineEdit()->setFocus(Qt::OtherFocusReason);
    fader->lineEdit()->selectAll();
    QTest::keyClicks(fader->lineEdit(), text);
    QTest::keyClick(fader->lineEdit(), Qt::Key_Return);
  }

  // The TONE form shown, on a of the list a, b, whose DSP blocks run the
  // two algorithms, every entry of each held (as a set the form made holds
  // them), saved so.
  std::unique_ptr<EditorFormBase> shownFormOn(Env &env, const QString &a, const QString &b) {
    const Values distortion = dspBlock(QStringLiteral("Distortion"), run(11, 11)) << qMakePair(kPanning, QStringLiteral("1"));
    std::unique_ptr<EditorFormBase> form = openOn(env, PS::TONE, distortion, distortion);
    if (!form)
      return form;
    form->show();
    dspScreen(form.get())->window()->show();
    QCoreApplication::processEvents();
    for (int row : {1, 0}) {
      clickPsRow(form.get(), row);
      chooseAlgorithm(row ? b : a).run(form.get());
      trigger(form.get(), QStringLiteral("Save Overwrite"));
      QCoreApplication::processEvents();
    }
    noteSentTo(form->psDataContainer());
    return form;
  }

#define VERIFY_SHOWN(form, name, block, off)                                                                 \
  do {                                                                                                       \
    const QString wrong = wrongShownSet(form, QStringLiteral(name), block, off);                           \
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));                                                            \
  } while (false)

private slots:
  void initTestCase() { QVERIFY(m_keyboard.install(true)); }
  void cleanupTestCase() { m_keyboard.uninstall(); }
  void init() {
    m_keyboard.clear();
    m_sent.clear();
    m_sentTo.clear();
    for (const auto &info : PS::allCategoryInfos())
      m_keyboard.keyboard()->forgetValues(info.category);
  }

  // The switch and the roads that change the algorithm.  "Piano Effect"
  // holds the name "Semi Opened" (1) in entry 0 by default; "Delay" names
  // entries 5 ("Cross" is 1) and 8 ("1/4" is 1), beyond the 5 entries of
  // "Tremolo".
  void stepsGiveBackSwitchAndSet_data() {
    QTest::addColumn<Values>("a");
    QTest::addColumn<Values>("b");
    QTest::addColumn<QList<Action>>("actions");
    const Values distortion = dspBlock(QStringLiteral("Distortion"), run(11, 11)) << qMakePair(kPanning, QStringLiteral("1"));
    const Values through{{dspAlgorithmKey(), QStringLiteral("Through")}, {kPanning, QStringLiteral("0")}};

    QTest::newRow("Delay chosen, off, on")
        << distortion << Values() << QList<Action>{chooseAlgorithm("Delay"), pressEnable(), pressEnable()};
    QTest::newRow("off, on, Tremolo chosen, off")
        << distortion << Values()
        << QList<Action>{pressEnable(), pressEnable(), chooseAlgorithm("Tremolo"), pressEnable()};
    QTest::newRow("off on a block already Through, on")
        << through << Values() << QList<Action>{pressEnable(), pressEnable()};
    QTest::newRow("Piano Effect chosen, off, on")
        << distortion << Values() << QList<Action>{chooseAlgorithm("Piano Effect"), pressEnable(), pressEnable()};
    QTest::newRow("Piano Effect chosen, Through chosen")
        << distortion << Values() << QList<Action>{chooseAlgorithm("Piano Effect"), chooseAlgorithm("Through")};
    QTest::newRow("Piano Effect chosen, Default on the box")
        << distortion << Values() << QList<Action>{chooseAlgorithm("Piano Effect"), algorithmDefault()};
    QTest::newRow("Piano Effect chosen, Paste All Tone of a Through tone")
        << distortion << through
        << QList<Action>{chooseAlgorithm("Piano Effect"), screenCommand(QStringLiteral("Paste All Tone"))};
    const QList<Action> delayNames{chooseAlgorithm("Delay"), chooseEntryName(5, QStringLiteral("Cross")),
                                   chooseEntryName(8, QStringLiteral("1/4"))};
    QTest::newRow("Delay with names, Tremolo chosen")
        << distortion << Values() << (QList<Action>(delayNames) << chooseAlgorithm("Tremolo"));
    QTest::newRow("Delay with names, off, on, Tremolo chosen")
        << distortion << Values()
        << (QList<Action>(delayNames) << pressEnable() << pressEnable() << chooseAlgorithm("Tremolo"));
  }

  void stepsGiveBackSwitchAndSet() {
    QFETCH(Values, a);
    QFETCH(Values, b);
    QFETCH(QList<Action>, actions);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOn(env, PS::TONE, a, b);
    QVERIFY(form);
    if (!b.isEmpty()) {
      form->selectPsFile(1);
      QVERIFY(triggerScreenAction(form.get(), QStringLiteral("Copy All Tone")));
      form->selectPsFile(0);
    }
    runActions(form.get(), actions);
  }

  // A set switched off keeps its switch: another set shown is on and can be
  // edited, its own press saves and gives back its own block, and the first
  // set, shown again, is off and gets its own block back.
  void switchStaysWithItsSet() {
    Env env;
    std::unique_ptr<EditorFormBase> form = shownFormOn(env, QStringLiteral("Delay"), QStringLiteral("Tremolo"));
    QVERIFY(form);
    EditorFormBase *f = form.get();
    PsDataContainer *c = f->psDataContainer();
    chooseAlgorithm(QStringLiteral("Chorus")).run(f);
    typeIntoLongFader(f, 0, QStringLiteral("300"));
    QCOMPARE(c->valueForKey(QStringLiteral("|TONE_TONE_DSP_PARAMETER16|0")), QStringLiteral("768"));
    const ValueMap chorus = dspBlockOf(c->values);
    pressEnable().run(f);
    const ValueMap aOff = dspBlockOf(c->values);
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), QStringLiteral("Through"));
    VERIFY_SHOWN(f, "a", aOff, true);

    clickPsRow(f, 1);
    const ValueMap b = dspBlockOf(c->values);
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), QStringLiteral("Tremolo"));
    VERIFY_SHOWN(f, "b", b, false);
    // The DSP window on b while a is off (written when VQ_SHOTS names a
    // folder): the switch on, the box enabled on "Tremolo".
    const QString shots = qEnvironmentVariable("VQ_SHOTS");
    if (!shots.isEmpty())
      QVERIFY(dspScreen(f)->window()->grab().save(QDir(shots).filePath(QStringLiteral("dsp-switch-other-set.png"))));
    pressEnable().run(f);
    VERIFY_SHOWN(f, "b", dspBlockOf(c->values), true);
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), QStringLiteral("Through"));
    pressEnable().run(f);
    VERIFY_SHOWN(f, "b", b, false);
    // b can be edited while a is off.
    chooseAlgorithm(QStringLiteral("Delay")).run(f);
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), QStringLiteral("Delay"));
    const ValueMap bDelay = dspBlockOf(c->values);

    clickPsRow(f, 0);
    VERIFY_SHOWN(f, "a", aOff, true);
    pressEnable().run(f);
    VERIFY_SHOWN(f, "a", chorus, false);
    clickPsRow(f, 1);
    VERIFY_SHOWN(f, "b", bDelay, false);
    QVERIFY(trigger(f, QStringLiteral("Save Overwrite")));
    QVERIFY(!readFile(f->psFilePath(QStringLiteral("b"))).contains("Chorus"));
  }

  // Two rows selected: the switch of the set shown is its own, its press
  // stays with it, and the set selected with it takes only what a paste
  // gives it, on the keyboard too.
  void selectedSetTakesNothingOfTheSwitch() {
    Env env;
    std::unique_ptr<EditorFormBase> form = shownFormOn(env, QStringLiteral("Flanger"), QStringLiteral("Tremolo"));
    QVERIFY(form);
    EditorFormBase *f = form.get();
    PsDataContainer *c = f->psDataContainer();
    clickPsRow(f, 1);
    const ValueMap bOwn = dspBlockOf(c->values);
    pressEnable().run(f);
    VERIFY_SHOWN(f, "b", dspBlockOf(c->values), true);
    clickPsRow(f, 0, Qt::ControlModifier);
    QCOMPARE(selectedRowNames(f), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    VERIFY_SHOWN(f, "a", dspBlockOf(c->values), false);
    QVERIFY(triggerScreenAction(f, QStringLiteral("Copy All Tone")));
    QVERIFY(triggerScreenAction(f, QStringLiteral("Paste All Tone")));
    const ValueMap aFlanger = dspBlockOf(c->values);
    pressEnable().run(f);
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), QStringLiteral("Through"));
    VERIFY_SHOWN(f, "a", dspBlockOf(c->values), true);
    pressEnable().run(f);
    VERIFY_SHOWN(f, "a", aFlanger, false);
    // b took the paste (a's Flanger block) and nothing of a's switch: the
    // paste replaced the block b's switch left, so b runs Flanger, on.
    clickPsRow(f, 1);
    VERIFY_SHOWN(f, "b", aFlanger, false);
    // Undone in b, the paste gives b's switch back, and b's own press then
    // gives b's own block back.
    QVERIFY(trigger(f, QStringLiteral("Undo")));
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), QStringLiteral("Through"));
    VERIFY_SHOWN(f, "b", dspBlockOf(c->values), true);
    pressEnable().run(f);
    VERIFY_SHOWN(f, "b", bOwn, false);
  }

  // A paste replaces the block of set a, switched off: a is on again, the
  // switch and the box show the pasted algorithm, the box takes input, and
  // the switch saves and gives back the pasted block, not the one it saved
  // before.  Undo of the paste brings a back off with its saved block, which
  // the next press gives back.  The same when a is only selected with the
  // set shown during the paste.
  void pasteEndsTheSwitch_data() {
    QTest::addColumn<bool>("selectedOnly");
    QTest::newRow("a shown") << false;
    QTest::newRow("a selected with b shown") << true;
  }

  void pasteEndsTheSwitch() {
    QFETCH(bool, selectedOnly);
    Env env;
    std::unique_ptr<EditorFormBase> form = shownFormOn(env, QStringLiteral("Chorus"), QStringLiteral("Compressor"));
    QVERIFY(form);
    EditorFormBase *f = form.get();
    PsDataContainer *c = f->psDataContainer();
    const ValueMap aChorus = dspBlockOf(c->values);
    pressEnable().run(f);
    const ValueMap aOff = dspBlockOf(c->values);
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), QStringLiteral("Through"));
    clickPsRow(f, 1);
    const ValueMap bCompressor = dspBlockOf(c->values);
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), QStringLiteral("Compressor"));
    QVERIFY(triggerScreenAction(f, QStringLiteral("Copy All Tone")));
    clickPsRow(f, 0);
    VERIFY_SHOWN(f, "a", aOff, true);
    if (selectedOnly) {
      clickPsRow(f, 1, Qt::ControlModifier);
      QCOMPARE(selectedRowNames(f), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
      QCOMPARE(c->name, QStringLiteral("b"));
    }
    QVERIFY(triggerScreenAction(f, QStringLiteral("Paste All Tone")));
    if (selectedOnly)
      clickPsRow(f, 0);
    VERIFY_SHOWN(f, "a", bCompressor, false);
    // The pasted block is the one the switch now saves and gives back.
    pressEnable().run(f);
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), QStringLiteral("Through"));
    const ValueMap aOffAgain = dspBlockOf(c->values);
    VERIFY_SHOWN(f, "a", aOffAgain, true);
    pressEnable().run(f);
    VERIFY_SHOWN(f, "a", bCompressor, false);
    QVERIFY(trigger(f, QStringLiteral("Undo")));
    VERIFY_SHOWN(f, "a", aOffAgain, true);
    QVERIFY(trigger(f, QStringLiteral("Undo")));
    VERIFY_SHOWN(f, "a", bCompressor, false);
    // Undo and Redo of the paste itself.
    QVERIFY(trigger(f, QStringLiteral("Undo")));
    VERIFY_SHOWN(f, "a", aOff, true);
    QVERIFY(trigger(f, QStringLiteral("Redo")));
    VERIFY_SHOWN(f, "a", bCompressor, false);
    QVERIFY(trigger(f, QStringLiteral("Undo")));
    VERIFY_SHOWN(f, "a", aOff, true);
    pressEnable().run(f);
    VERIFY_SHOWN(f, "a", aChorus, false);
  }

  // The screen's receive from the keyboard's work memory replaces the
  // block of set a, switched off, without emptying its history: a is on
  // again on the algorithm received, whose block a press saves and gives
  // back.
  void receiveEndsTheSwitch() {
    Env env;
    std::unique_ptr<EditorFormBase> form = shownFormOn(env, QStringLiteral("Chorus"), QStringLiteral("Tremolo"));
    QVERIFY(form);
    EditorFormBase *f = form.get();
    PsDataContainer *c = f->psDataContainer();
    pressEnable().run(f);
    VERIFY_SHOWN(f, "a", dspBlockOf(c->values), true);
    kiv::ted::data::DspAlgorithmList algorithms;
    algorithms.fill();
    const kiv::ted::data::DspAlgorithm *compressor = algorithms.findByDisplayName(QStringLiteral("Compressor"));
    QVERIFY(compressor);
    const auto work = [c](int id, int index) {
      return kiv::emu::ParameterKey(PS::TONE, PS::WORK, c->dataNumber, id, index);
    };
    kiv::emu::EmulatedKeyboard *keyboard = m_keyboard.keyboard();
    keyboard->setValue(work(78, 0), quint32(compressor->id));
    for (int j = 0; j < compressor->parameters7.size(); ++j)
      keyboard->setValue(work(79, j), quint32(compressor->parameters7.at(j).defaultValue));
    for (int j = 0; j < compressor->parameters16.size(); ++j)
      keyboard->setValue(work(80, j), quint32(compressor->parameters16.at(j).defaultValue));
    dspScreen(f)->receiveFromKeyboard();
    // The set now holds the work memory's tone, which its own place on the
    // keyboard was never sent: only what is sent from now on is compared.
    QCoreApplication::processEvents();
    noteSentTo(c);
    m_sentTo.remove(qMakePair(c->memoryType, c->dataNumber));
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), QStringLiteral("Compressor"));
    const ValueMap received = dspBlockOf(c->values);
    VERIFY_SHOWN(f, "a", received, false);
    pressEnable().run(f);
    VERIFY_SHOWN(f, "a", dspBlockOf(c->values), true);
    pressEnable().run(f);
    VERIFY_SHOWN(f, "a", received, false);
  }

  // Each press is a step of its own set's history: Undo in one set gives
  // back that set's switch and block and leaves the other's alone; a set
  // reset to its file is on again.
  void eachSetUndoesItsOwnSwitch() {
    Env env;
    std::unique_ptr<EditorFormBase> form = shownFormOn(env, QStringLiteral("Chorus"), QStringLiteral("Tremolo"));
    QVERIFY(form);
    EditorFormBase *f = form.get();
    PsDataContainer *c = f->psDataContainer();
    const ValueMap aOn = dspBlockOf(c->values);
    pressEnable().run(f);
    const ValueMap aOff = dspBlockOf(c->values);
    clickPsRow(f, 1);
    const ValueMap bOn = dspBlockOf(c->values);
    pressEnable().run(f);
    const ValueMap bOff = dspBlockOf(c->values);
    clickPsRow(f, 0);
    VERIFY_SHOWN(f, "a", aOff, true);
    QVERIFY(trigger(f, QStringLiteral("Undo")));
    VERIFY_SHOWN(f, "a", aOn, false);
    QVERIFY(trigger(f, QStringLiteral("Reload List Items")));
    QCoreApplication::processEvents();
    if (c->name != QLatin1String("a"))
      clickPsRow(f, 0);
    VERIFY_SHOWN(f, "a", aOn, false);
    clickPsRow(f, 1);
    VERIFY_SHOWN(f, "b", bOff, true);
    QVERIFY(trigger(f, QStringLiteral("Undo")));
    VERIFY_SHOWN(f, "b", bOn, false);
    QVERIFY(trigger(f, QStringLiteral("Redo")));
    VERIFY_SHOWN(f, "b", bOff, true);
    clickPsRow(f, 0);
    VERIFY_SHOWN(f, "a", aOn, false);
    QVERIFY(trigger(f, QStringLiteral("Redo")));
    VERIFY_SHOWN(f, "a", aOff, true);
    // Reset to the file: a new history, the switch on.  The form loads the
    // file without sending it: the keyboard keeps what it was sent.
    QVERIFY(trigger(f, QStringLiteral("Reset Current Data")));
    QCoreApplication::processEvents();
    noteSentTo(c);
    m_sentTo.remove(qMakePair(c->memoryType, c->dataNumber));
    VERIFY_SHOWN(f, "a", aOn, false);
    QVERIFY(!f->screen()->canUndo());
    clickPsRow(f, 1);
    VERIFY_SHOWN(f, "b", bOff, true);
  }

  // The DSP window after Delay, off, on and Undo: the switch off and the
  // box greyed on "Through".  Written only when VQ_SHOTS names a folder.
  void switchAfterUndoPicture() {
    const QString dir = qEnvironmentVariable("VQ_SHOTS");
    if (dir.isEmpty())
      QSKIP("set VQ_SHOTS to a folder to write the picture");
    Env env;
    std::unique_ptr<EditorFormBase> form =
        openOn(env, PS::TONE, dspBlock(QStringLiteral("Distortion"), run(11, 11)));
    for (const Action &a : {chooseAlgorithm("Delay"), pressEnable(), pressEnable()})
      a.run(form.get());
    QVERIFY(trigger(form.get(), QStringLiteral("Undo")));
    QCoreApplication::processEvents();
    DspEditorWidget *dsp = dspScreen(form.get());
    QVERIFY(dsp->enableButton()->isChecked());
    QVERIFY(dsp->window()->grab().save(QDir(dir).filePath(QStringLiteral("dsp-switch-after-undo.png"))));
  }

  // Osc 1 of a layer tone: one end of a pair stepped past its partner by
  // one key press is refused.  Set as the file holds it, nothing sent, no
  // step, the control showing the set again; "Save Overwrite" writes the
  // file as it was.
  void refusedMoveChangesNothing_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<Values>("held");
    const auto held = [](std::initializer_list<QPair<const char *, const char *>> pairs) {
      Values values;
      for (const auto &p : pairs)
        values.append({oscKey(0, p.first), QLatin1String(p.second)});
      return values;
    };
    QTest::newRow("filter High Key Follow Base Up, both held as 60")
        << "filterHighKeyFollowBase" << int(Qt::Key_Up)
        << held({{"FILTER_KEY_FOLLOW_BASE", "60"}, {"ADDITIONAL_FILTER_HIGH_KEY_FOLLOW_BASE", "60"}});
    QTest::newRow("filter Low Key Follow Base Down, neither held")
        << "filterKeyFollowBase" << int(Qt::Key_Down) << Values();
    QTest::newRow("amp High Key Follow Base Up, neither held") << "ampHighKeyFollowBase" << int(Qt::Key_Up) << Values();
    QTest::newRow("amp Low Key Follow Base Down, both held as 60")
        << "ampKeyFollowBase" << int(Qt::Key_Down)
        << held({{"AMP_KEY_FOLLOW_BASE", "60"}, {"ADDITIONAL_AMP_HIGH_KEY_FOLLOW_BASE", "60"}});
    QTest::newRow("Key Range High Up, low held at 127, high not held")
        << "keyRangeHigh" << int(Qt::Key_Up) << held({{"KEY_RANGE_LOW", "127"}});
    QTest::newRow("Key Range Low Down, both held as 60")
        << "keyRangeLow" << int(Qt::Key_Down) << held({{"KEY_RANGE_LOW", "60"}, {"KEY_RANGE_HIGH", "60"}});
    QTest::newRow("Velocity Range High Down, low held at 127, high not held")
        << "velocityRangeHigh" << int(Qt::Key_Down) << held({{"VELOCITY_RANGE_LOW", "127"}});
    QTest::newRow("Velocity Range Low Up, both held as 60")
        << "velocityRangeLow" << int(Qt::Key_Up)
        << held({{"VELOCITY_RANGE_LOW", "60"}, {"VELOCITY_RANGE_HIGH", "60"}});
  }

  void refusedMoveChangesNothing() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(Values, held);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOn(env, PS::LAYERTONE, held);
    QVERIFY(form);
    LayerToneOscUnitWidget *unit = nullptr;
    for (LayerToneOscUnitWidget *u : form->screen()->findChildren<LayerToneOscUnitWidget *>())
      if (u->oscillator() == 0)
        unit = u;
    QVERIFY(unit);
    auto *widget = unit->findChild<QWidget *>(control);
    auto *part = dynamic_cast<EditorPartsMixin *>(widget);
    QVERIFY(part);
    PsDataContainer *c = form->psDataContainer();
    const QString partKey = unit->partKey(widget);
    const ValueMap before = c->values;
    const QString shown = part->valueString();
    QCoreApplication::processEvents();
    m_keyboard.takeWrites();
    QTest::keyClick(widget, Qt::Key(key));
    QCoreApplication::processEvents();
    QStringList wrong;
    const QString set = differences(c->values, before);
    if (!set.isEmpty())
      wrong << QStringLiteral("the set holds ") + set;
    noteSent(c);
    if (!m_sent.isEmpty())
      wrong << QStringLiteral("sent ") + m_sent.join(QLatin1String(", "));
    if (form->screen()->canUndo())
      wrong << QStringLiteral("a step was made");
    if (part->valueString() != shown)
      wrong << QStringLiteral("%1 shows \"%2\", it showed \"%3\" for %4 (\"%5\")")
                   .arg(control, part->valueString(), shown, partKey, c->valueForKey(partKey));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
    QVERIFY(trigger(form.get(), QStringLiteral("Save Overwrite")));
    QCOMPARE(QString::fromUtf8(readFile(form->psFilePath(form->currentPsName()))),
             QString::fromUtf8(fileTextOf(c->category, held)));
  }
};

VQ_TEST_MAIN(TstDspSwitchUndo)
#include "tst_dspswitchundo.moc"

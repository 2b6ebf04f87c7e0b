// The timbre numbers of a TONE set on every road that changes a timbre type
// or number in the Tone editor form: the type box, its "Default" action,
// "Paste All Tone", Undo and Redo, and showing a set.  A timbre number is a
// name of its type's list; when the type changes, the number that the set
// holds follows it in the same step, so the set never holds a name that
// stands for no number while the keyboard holds a number, and a number that
// comes to stand for one is sent.  A "Send Error" box tells only what is
// still not sent once the step is complete.  Each state is checked in the
// set, on the emulated keyboard (the set's own tone, and work tone 0, which
// "Send Data to Work Data" keeps equal to it) and in the boxes the form
// showed.

#include "tests/devform/emuformwrites.h"
#include "tests/devform/formcontrols.h"
#include "tests/devform/formsteps.h"
#include "tests/devform/keyboardkeys.h"
#include "tests/support/testmain.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/lookupcombobox.h"

#include <QDir>
#include <functional>
#include <QRegularExpression>
#include <QtTest>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;
using Values = QList<QPair<QString, QString>>;
using ValueMap = PsDataContainer::ValueMap;

namespace {

enum class Road {
  TypeBox,     // the user chooses the type in its box
  TypeDefault, // "Default" of the type box's context menu
  PasteAll,    // "Paste All Tone" of set b
};

QString typeKey(bool keyOff) {
  return keyOff ? QStringLiteral("|TONE_TONE_KEYOFF_TIMBRE_TYPE|0") : QStringLiteral("|TONE_TONE_KEYON_TIMBRE_TYPE|0");
}
QString numberKey(bool keyOff) {
  return keyOff ? QStringLiteral("|TONE_TONE_KEYOFF_TIMBRE_NUM|0") : QStringLiteral("|TONE_TONE_KEYON_TIMBRE_NUM|0");
}
const char *typeBoxName(bool keyOff) { return keyOff ? "keyOffTimbreType" : "keyOnTimbreType"; }
const char *numberBoxName(bool keyOff) { return keyOff ? "keyOffTimbreNumber" : "keyOnTimbreNumber"; }

// A timbre of one end of the key: its type and, when not empty, its number.
Values timbre(bool keyOff, const QString &type, const QString &number = QString()) {
  Values values{{typeKey(keyOff), type}};
  if (!number.isEmpty())
    values.append({numberKey(keyOff), number});
  return values;
}

QByteArray fileTextOf(const ValueMap &values) {
  PsDataContainer set{PS::TONE};
  set.values = values;
  return set.fileText();
}

QByteArray fileTextOf(const Values &values) {
  ValueMap map;
  for (const auto &v : values)
    map.insert(v.first, v.second);
  return fileTextOf(map);
}

// The texts of the "Send Error" boxes shown since the last look.
QStringList sendErrors(Env &env) {
  QCoreApplication::processEvents(); // the box is told once the change is done
  QStringList texts;
  for (const auto &spec : env.boxes->shown)
    if (spec.title == QLatin1String("Send Error"))
      texts << spec.text;
  env.boxes->shown.clear();
  return texts;
}

} // namespace

Q_DECLARE_METATYPE(Road)

class TstTimbreRoads : public QObject {
  Q_OBJECT
  EmuFormWrites m_keyboard;

  quint32 onKeyboard(PsDataContainer *c, const QString &key) {
    m_keyboard.takeWrites(); // every write queued so far has arrived
    return m_keyboard.keyboard()->value(keyboardKey(c, key, c->memoryType, c->dataNumber));
  }

  // What work tone 0 holds for the key: with "Send Data to Work Data" on
  // (as the form is built) every value sent for the set goes there too.
  quint32 onWorkTone(PsDataContainer *c, const QString &key) {
    m_keyboard.takeWrites();
    return m_keyboard.keyboard()->value(keyboardKey(c, key, PS::WORK, 0));
  }

  // The work tone holds what the set's own tone holds for both timbres.
  QString workToneDiffers(PsDataContainer *c) {
    QStringList wrong;
    for (bool keyOff : {false, true})
      for (const QString &key : {typeKey(keyOff), numberKey(keyOff)})
        if (onWorkTone(c, key) != onKeyboard(c, key))
          wrong << QStringLiteral("%1: the work tone holds %2, the set's tone %3 (the set \"%4\")")
                       .arg(key)
                       .arg(onWorkTone(c, key))
                       .arg(onKeyboard(c, key))
                       .arg(c->valueForKey(key));
    return wrong.join(QLatin1String("; "));
  }

  // The keyboard holds what set a reads for every timbre key it can send,
  // as after the set was sent, in the set's tone and in work tone 0.
  void primeKeyboard(PsDataContainer *c) {
    for (bool keyOff : {false, true})
      for (const QString &key : {typeKey(keyOff), numberKey(keyOff)}) {
        int v = 0;
        if (c->numberOfText(c->valueForKey(key), c->itemIdOfKey(key), {}, 0, &v)) {
          m_keyboard.keyboard()->setValue(keyboardKey(c, key, c->memoryType, c->dataNumber), quint32(v));
          m_keyboard.keyboard()->setValue(keyboardKey(c, key, PS::WORK, 0), quint32(v));
        }
      }
    m_keyboard.takeWrites();
  }

  // What the number box shows differs from what the set reads.
  static QString numberBoxWrong(EditorFormBase *form, bool keyOff) {
    PsDataContainer *c = form->psDataContainer();
    auto *box = form->screen()->findChild<EditorPartsComboBox *>(QLatin1String(numberBoxName(keyOff)));
    if (!box)
      return QStringLiteral("no number box");
    const QString key = numberKey(keyOff);
    if (c->toIntValueForKey(box->valueString(), key) != c->intValueForKey(key))
      return QStringLiteral("the number box shows \"%1\", the set holds \"%2\"")
          .arg(box->valueString(), c->valueForKey(key));
    return QString();
  }

  // The form on set a (row 0; set b is row 1), with the developer's lists,
  // where the PIANO list names p0, p1 and the DRUM list d0, d1, d2 first.
  std::unique_ptr<EditorFormBase> openOn(Env &env, const Values &a, const Values &b = {}) {
    env.writeDeveloperLists();
    env.list(PS::PIANO, 0, "p0\np1\n", 2);
    env.list(PS::DRUM, 0, "d0\nd1\nd2\n", 3);
    env.list(PS::TONE, 0, "a\nb\n", 2);
    writeFile(env.writeSet(PS::TONE, "a", {}), fileTextOf(a));
    writeFile(env.writeSet(PS::TONE, "b", {}), fileTextOf(b));
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE, nullptr, false));
    memTypeBox(form.get())->setCurrentIndex(0);
    form->selectPsFile(0);
    QCoreApplication::processEvents();
    return form;
  }

  void undoRedo(EditorFormBase *form, const char *command) {
    QVERIFY2(trigger(form, QLatin1String(command)), command);
    QCoreApplication::processEvents();
  }

private slots:
  void initTestCase() { QVERIFY(m_keyboard.install(true)); }
  void cleanupTestCase() { m_keyboard.uninstall(); }
  void init() {
    m_keyboard.clear();
    m_keyboard.keyboard()->forgetValues(PS::TONE);
  }

  // Set a holds one timbre, set b another, both with a number its type
  // names (or one no list gives); "Paste All Tone" of b onto a writes the
  // number before its type.  Only a number that stays unsent once the step
  // is complete is told, after the paste, its Undo and its Redo; the
  // keyboard holds each number the set can send.
  void sendErrorTellsOnlyWhatStaysUnsent_data() {
    QTest::addColumn<bool>("keyOff");
    QTest::addColumn<QString>("pastedNumber"); // set b's, under type Piano
    QTest::addColumn<int>("afterPaste");       // the keyboard's number after the paste and its Redo
    for (bool keyOff : {true, false}) {
      const QString end = keyOff ? "key-off" : "key-on";
      QTest::addRow("%s Piano p1 pasted over Drum d2", qPrintable(end)) << keyOff << "p1" << 1;
      // A name no list gives is not sent: the keyboard keeps d2.
      QTest::addRow("%s Piano p7 pasted over Drum d2", qPrintable(end)) << keyOff << "p7" << 2;
    }
  }

  void sendErrorTellsOnlyWhatStaysUnsent() {
    QFETCH(bool, keyOff);
    QFETCH(QString, pastedNumber);
    QFETCH(int, afterPaste);
    Env env;
    std::unique_ptr<EditorFormBase> form =
        openOn(env, timbre(keyOff, "Drum", "d2"), timbre(keyOff, "Piano", pastedNumber));
    QVERIFY(form);
    PsDataContainer *c = form->psDataContainer();
    form->selectPsFile(1);
    QVERIFY(triggerScreenAction(form.get(), "Copy All Tone"));
    form->selectPsFile(0);
    primeKeyboard(c);
    sendErrors(env);
    const bool told = pastedNumber == QLatin1String("p7");

    QVERIFY(triggerScreenAction(form.get(), "Paste All Tone"));
    for (const char *command : {"", "Undo", "Redo"}) {
      if (*command)
        undoRedo(form.get(), command);
      const bool undone = QLatin1String(command) == QLatin1String("Undo");
      const QString when = *command ? QLatin1String(command) : QStringLiteral("Paste All Tone");
      QCOMPARE(c->valueForKey(numberKey(keyOff)), undone ? QStringLiteral("d2") : pastedNumber);
      QCOMPARE(c->valueForKey(typeKey(keyOff)), undone ? QStringLiteral("Drum") : QStringLiteral("Piano"));
      const QStringList errors = sendErrors(env);
      if (told && !undone) {
        QVERIFY2(errors.size() == 1 && errors.first().contains("\"" + pastedNumber + "\"") &&
                     !errors.first().contains("\"d2\""),
                 qPrintable(when + ": " + errors.join(" | ")));
      } else {
        QVERIFY2(errors.isEmpty(), qPrintable(when + ": " + errors.join(" | ")));
      }
      QCOMPARE(onKeyboard(c, numberKey(keyOff)), quint32(undone ? 2 : afterPaste));
      QCOMPARE(onKeyboard(c, typeKey(keyOff)), quint32(undone ? 2 : 1)); // Drum 2, Piano 1
      const QString work = workToneDiffers(c);
      QVERIFY2(work.isEmpty(), qPrintable(when + ": " + work));
    }
  }

  // A type changed by any road takes its number along in the same step: a
  // number the new type's list does not name becomes the number it stood
  // for (named in the new list, or plainly) and is sent; a number that
  // stood for none and names one under the new type is sent.  The step is
  // one; Undo gives back set a exactly (telling a number the old type does
  // not name, which the keyboard then keeps), Redo the step's state.
  void numberFollowsItsType_data() {
    QTest::addColumn<Road>("road");
    QTest::addColumn<bool>("keyOff");
    QTest::addColumn<Values>("a");
    QTest::addColumn<Values>("b"); // the set pasted
    QTest::addColumn<QString>("typeAfter");
    QTest::addColumn<QString>("numberAfter");
    QTest::addColumn<int>("keyboardNumber"); // after the step and its Redo
    QTest::addColumn<bool>("undoTells");     // set a's number stands for none
    for (bool keyOff : {false, true}) {
      const char *end = keyOff ? "key-off" : "key-on";
      // The number of a Melody timbre, the type changed to one whose list
      // does not name it.
      const Values melody745 = timbre(keyOff, "Melody", "Melody 745");
      QTest::addRow("%s Melody 745, Piano chosen in the box", end)
          << Road::TypeBox << keyOff << melody745 << Values() << "Piano" << "745" << 745 << false;
      // A paste gives what the pasted set reads: its type, and the number it
      // does not hold reads as the default.
      QTest::addRow("%s Melody 745, Paste All Tone of a Piano set without a number", end)
          << Road::PasteAll << keyOff << melody745 << timbre(keyOff, "Piano") << "Piano" << "p0" << 0
          << false;
      QTest::addRow("%s Drum d2, Default type", end)
          << Road::TypeDefault << keyOff << timbre(keyOff, "Drum", "d2") << Values() << "Melody"
          << "Melody 002" << 2 << false;
      // Set a holds a number its type does not name; the type changed to
      // the one that names it.
      const Values drumMelody011 = timbre(keyOff, "Drum", "Melody 011");
      QTest::addRow("%s Drum with Melody 011, Melody chosen in the box", end)
          << Road::TypeBox << keyOff << drumMelody011 << Values() << "Melody" << "Melody 011" << 11 << true;
      QTest::addRow("%s Drum with Melody 011, Paste All Tone of a Melody set without a number", end)
          << Road::PasteAll << keyOff << drumMelody011 << timbre(keyOff, "Melody") << "Melody"
          << "Melody 000" << 0 << true;
      QTest::addRow("%s Drum with Melody 011, Default type", end)
          << Road::TypeDefault << keyOff << drumMelody011 << Values() << "Melody" << "Melody 011" << 11
          << true;
    }
  }

  void numberFollowsItsType() {
    QFETCH(Road, road);
    QFETCH(bool, keyOff);
    QFETCH(Values, a);
    QFETCH(Values, b);
    QFETCH(QString, typeAfter);
    QFETCH(QString, numberAfter);
    QFETCH(int, keyboardNumber);
    QFETCH(bool, undoTells);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOn(env, a, b);
    QVERIFY(form);
    PsDataContainer *c = form->psDataContainer();
    if (road == Road::PasteAll) {
      form->selectPsFile(1);
      QVERIFY(triggerScreenAction(form.get(), "Copy All Tone"));
      form->selectPsFile(0);
    }
    const ValueMap before = c->values;
    const int typeBefore = c->intValueForKey(typeKey(keyOff));
    primeKeyboard(c);
    sendErrors(env);

    auto *typeBox = form->screen()->findChild<EditorPartsComboBox *>(QLatin1String(typeBoxName(keyOff)));
    QVERIFY(typeBox);
    switch (road) {
    case Road::TypeBox:
      typeBox->setCurrentIndex(typeBox->findText(typeAfter));
      break;
    case Road::TypeDefault: {
      QAction *action = defaultAction(typeBox);
      QVERIFY(action);
      action->trigger();
      break;
    }
    case Road::PasteAll:
      QVERIFY(triggerScreenAction(form.get(), "Paste All Tone"));
      break;
    }
    QCoreApplication::processEvents();
    // The timbre's boxes after the step, when VQ_SHOTS names a folder.
    const QString shots = qEnvironmentVariable("VQ_SHOTS");
    if (!shots.isEmpty()) {
      const QString tag = QString::fromLatin1(QTest::currentDataTag())
                              .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
      QVERIFY(typeBox->parentWidget()->grab().save(QDir(shots).filePath("timbre-" + tag + ".png")));
    }
    const ValueMap after = c->values;
    const int typeValueAfter = c->intValueForKey(typeKey(keyOff));

    for (const char *command : {"", "Undo", "Redo"}) {
      if (*command)
        undoRedo(form.get(), command);
      const bool undone = QLatin1String(command) == QLatin1String("Undo");
      const QString when = *command ? QLatin1String(command) : QStringLiteral("the step");
      const QStringList errors = sendErrors(env);
      if (undone) {
        QVERIFY2(c->values == before, qPrintable(when + ": " + differences(c->values, before)));
        QVERIFY2(!form->screen()->canUndo(), "the step was more than one");
        QCOMPARE(onKeyboard(c, typeKey(keyOff)), quint32(typeBefore));
        if (undoTells) {
          // The keyboard keeps the number: set a's stands for none.
          QVERIFY2(errors.size() == 1 && errors.first().contains(numberKey(keyOff)),
                   qPrintable(when + ": " + errors.join(" | ")));
          QCOMPARE(onKeyboard(c, numberKey(keyOff)), quint32(keyboardNumber));
          const QString work = workToneDiffers(c);
          QVERIFY2(work.isEmpty(), qPrintable(when + ": " + work));
          continue;
        }
      } else {
        QCOMPARE(c->valueForKey(typeKey(keyOff)), typeAfter);
        QCOMPARE(c->valueForKey(numberKey(keyOff)), numberAfter);
        QVERIFY2(c->values == after, qPrintable(when + ": " + differences(c->values, after)));
        QCOMPARE(onKeyboard(c, typeKey(keyOff)), quint32(typeValueAfter));
      }
      QVERIFY2(errors.isEmpty(), qPrintable(when + ": " + errors.join(" | ")));
      QCOMPARE(onKeyboard(c, numberKey(keyOff)), quint32(c->intValueForKey(numberKey(keyOff))));
      const QString shown = numberBoxWrong(form.get(), keyOff);
      QVERIFY2(shown.isEmpty(), qPrintable(when + ": " + shown));
      const QString work = workToneDiffers(c);
      QVERIFY2(work.isEmpty(), qPrintable(when + ": " + work));
    }
    QCOMPARE(onKeyboard(c, numberKey(keyOff)), quint32(keyboardNumber));
    // The redone step is what "Save Overwrite" writes.
    QVERIFY(trigger(form.get(), QStringLiteral("Save Overwrite")));
    QCOMPARE(QString::fromUtf8(readFile(form->psFilePath(form->currentPsName()))),
             QString::fromUtf8(fileTextOf(after)));
  }

  // A walk of user steps on one timbre of set a: "Copy All Tone" of the set
  // as it is, its type chosen in the box, "Paste All Tone" of the copy (the
  // number written before its type), a number chosen in its box, then Undo
  // and Redo over the whole history.  A number settled when its type
  // changed is part of that step: after every step, Undo and Redo the set
  // is in the state of that point of the history, holds its number as a
  // name its type gives (or plainly), and the set's tone and work tone 0
  // hold that number.
  void undoRedoWalkGivesBackSettledNumbers_data() {
    QTest::addColumn<bool>("keyOff");
    QTest::addColumn<Values>("a");
    QTest::addColumn<QStringList>("steps");
    const QStringList there = {"undo", "undo", "undo", "undo", "redo", "redo", "redo", "redo"};
    for (bool keyOff : {false, true}) {
      const char *end = keyOff ? "key-off" : "key-on";
      const Values melody352 = timbre(keyOff, "Melody", "Melody 352");
      QTest::addRow("%s Melody 352: copy, Drum, paste, Piano, paste", end)
          << keyOff << melody352
          << QStringList{"copy", "type Drum", "paste", "type Piano", "paste"} + there + there;
      QTest::addRow("%s Melody 352: copy, Drum, paste, undo, Piano, redo walk", end)
          << keyOff << melody352
          << QStringList{"copy", "type Drum", "paste", "undo", "type Piano", "undo", "redo", "paste",
                         "undo", "undo", "redo", "redo", "type LMPiano", "undo", "undo", "undo",
                         "redo", "redo", "redo"};
      QTest::addRow("%s Drum d2: copy, Melody, number, paste, Piano, paste", end)
          << keyOff << timbre(keyOff, "Drum", "d2")
          << QStringList{"copy", "type Melody", "number Melody 352", "paste", "type Piano", "paste"} +
                 there + QStringList{"undo", "undo"} + there;
    }
  }

  void undoRedoWalkGivesBackSettledNumbers() {
    QFETCH(bool, keyOff);
    QFETCH(Values, a);
    QFETCH(QStringList, steps);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOn(env, a);
    QVERIFY(form);
    PsDataContainer *c = form->psDataContainer();
    primeKeyboard(c);
    sendErrors(env);
    auto *typeBox = form->screen()->findChild<EditorPartsComboBox *>(QLatin1String(typeBoxName(keyOff)));
    auto *numberBox = form->screen()->findChild<QComboBox *>(QLatin1String(numberBoxName(keyOff)));
    QVERIFY(typeBox && numberBox);

    // The tone's "changed" mark comes and goes with the steps.
    const auto held = [c] { return c->values; };
    QList<ValueMap> states{held()}; // the history: the state after each step
    int at = 0;
    for (int i = 0; i < steps.size(); ++i) {
      const QString &step = steps.at(i);
      const QString when = QStringLiteral("step %1 (%2)").arg(i + 1).arg(step);
      const QString arg = step.section(QLatin1Char(' '), 1);
      const ValueMap before = held();
      if (step == QLatin1String("undo") || step == QLatin1String("redo")) {
        undoRedo(form.get(), step == QLatin1String("undo") ? "Undo" : "Redo");
        at = qBound(0, at + (step == QLatin1String("undo") ? -1 : 1), states.size() - 1);
        QVERIFY2(held() == states.at(at), qPrintable(when + ": " + differences(held(), states.at(at))));
      } else {
        if (step == QLatin1String("copy")) {
          QVERIFY(triggerScreenAction(form.get(), "Copy All Tone"));
        } else if (step == QLatin1String("paste")) {
          QVERIFY(triggerScreenAction(form.get(), "Paste All Tone"));
        } else if (step.startsWith(QLatin1String("type "))) {
          QVERIFY2(typeBox->findText(arg) >= 0, qPrintable(when));
          typeBox->setCurrentIndex(typeBox->findText(arg));
        } else if (step.startsWith(QLatin1String("number "))) {
          QVERIFY2(numberBox->findText(arg) >= 0, qPrintable(when));
          numberBox->setCurrentIndex(numberBox->findText(arg));
        } else {
          QFAIL(qPrintable(when + ": no such step"));
        }
        QCoreApplication::processEvents();
        if (held() != before) { // a step of the history
          states = states.mid(0, at + 1);
          states.append(held());
          at = states.size() - 1;
        }
      }
      for (bool end : {false, true}) {
        const QString key = numberKey(end);
        QVERIFY2(!c->isUnlistedName(c->valueForKey(key), key),
                 qPrintable(QStringLiteral("%1: the set holds %2 \"%3\" under type %4, a name its list does not "
                                           "give; the keyboard holds %5")
                                .arg(when, key, c->valueForKey(key), c->valueForKey(typeKey(end)))
                                .arg(onKeyboard(c, key))));
        QVERIFY2(onKeyboard(c, key) == quint32(c->intValueForKey(key)),
                 qPrintable(QStringLiteral("%1: the keyboard holds %2 for %3, the set \"%4\" (%5)")
                                .arg(when)
                                .arg(onKeyboard(c, key))
                                .arg(key, c->valueForKey(key))
                                .arg(c->intValueForKey(key))));
        QCOMPARE(onKeyboard(c, typeKey(end)), quint32(c->intValueForKey(typeKey(end))));
      }
      const QString work = workToneDiffers(c);
      QVERIFY2(work.isEmpty(), qPrintable(when + ": " + work));
      const QString shown = numberBoxWrong(form.get(), keyOff);
      QVERIFY2(shown.isEmpty(), qPrintable(when + ": " + shown));
      QVERIFY2(sendErrors(env).isEmpty(), qPrintable(when));
    }
  }

  // "Paste All Tone" of a set b that holds a timbre number but no type (it
  // reads the default type, Melody) onto a set a whose type the user made
  // LMMelody: a reads what b reads, the type with the number, and the
  // keyboard holds both; nothing is told.  Undo gives a's timbre back,
  // Redo b's, and "Save Overwrite" writes what a reads.
  void pasteGivesTheTypeTheCopyRead_data() {
    QTest::addColumn<bool>("keyOff");
    QTest::newRow("key-on") << false;
    QTest::newRow("key-off") << true;
  }

  void pasteGivesTheTypeTheCopyRead() {
    QFETCH(bool, keyOff);
    Env env;
    std::unique_ptr<EditorFormBase> form =
        openOn(env, Values(), Values{{numberKey(keyOff), QStringLiteral("Melody 002")}});
    QVERIFY(form);
    PsDataContainer *c = form->psDataContainer();
    auto *typeBox = form->screen()->findChild<EditorPartsComboBox *>(QLatin1String(typeBoxName(keyOff)));
    auto *numberBox = form->screen()->findChild<QComboBox *>(QLatin1String(numberBoxName(keyOff)));
    QVERIFY(typeBox && numberBox);
    // Set a: the number 1325, then the type LMMelody, as a user chooses them.
    int entry = -1;
    for (int i = 0; i < numberBox->count() && entry < 0; ++i)
      if (c->toIntValueForKey(numberBox->itemText(i), numberKey(keyOff)) == 1325)
        entry = i;
    QVERIFY2(entry >= 0, qPrintable(QStringLiteral("no entry 1325 among %1").arg(numberBox->count())));
    numberBox->setCurrentIndex(entry);
    QCoreApplication::processEvents();
    QCOMPARE(c->intValueForKey(numberKey(keyOff)), 1325);
    typeBox->setCurrentIndex(typeBox->findText(QStringLiteral("LMMelody")));
    QCoreApplication::processEvents();
    const ValueMap before = c->values;
    QCOMPARE(onKeyboard(c, typeKey(keyOff)), quint32(3));
    QCOMPARE(onKeyboard(c, numberKey(keyOff)), quint32(1325));
    form->selectPsFile(1);
    QVERIFY(triggerScreenAction(form.get(), "Copy All Tone"));
    form->selectPsFile(0);
    QCoreApplication::processEvents();
    sendErrors(env);

    QVERIFY(triggerScreenAction(form.get(), "Paste All Tone"));
    QCoreApplication::processEvents();
    const ValueMap after = c->values;
    for (const char *command : {"", "Undo", "Redo"}) {
      if (*command)
        undoRedo(form.get(), command);
      const bool undone = QLatin1String(command) == QLatin1String("Undo");
      const QString when = *command ? QLatin1String(command) : QStringLiteral("Paste All Tone");
      const QStringList errors = sendErrors(env);
      QVERIFY2(errors.isEmpty(), qPrintable(when + ": " + errors.join(" | ")));
      if (undone) {
        QVERIFY2(c->values == before, qPrintable(when + ": " + differences(c->values, before)));
        QCOMPARE(onKeyboard(c, typeKey(keyOff)), quint32(3));
        QCOMPARE(onKeyboard(c, numberKey(keyOff)), quint32(1325));
      } else {
        QVERIFY2(c->values == after, qPrintable(when + ": " + differences(c->values, after)));
        QCOMPARE(c->valueForKey(typeKey(keyOff)), QStringLiteral("Melody"));
        QCOMPARE(c->valueForKey(numberKey(keyOff)), QStringLiteral("Melody 002"));
        QCOMPARE(onKeyboard(c, typeKey(keyOff)), quint32(0));
        QCOMPARE(onKeyboard(c, numberKey(keyOff)), quint32(2));
      }
      const QString shown = numberBoxWrong(form.get(), keyOff);
      QVERIFY2(shown.isEmpty(), qPrintable(when + ": " + shown));
      const QString work = workToneDiffers(c);
      QVERIFY2(work.isEmpty(), qPrintable(when + ": " + work));
    }
    QVERIFY(trigger(form.get(), QStringLiteral("Save Overwrite")));
    PsDataContainer saved{PS::TONE};
    saved.load(form->psFilePath(form->currentPsName()), QStringLiteral("a"), PS::PRESET, 0);
    for (bool end : {false, true})
      for (const QString &key : {typeKey(end), numberKey(end)})
        QCOMPARE(saved.valueForKey(key), c->valueForKey(key));
    QCOMPARE(saved.valueForKey(typeKey(keyOff)), QStringLiteral("Melody"));
  }

  // The two sets and the twenty steps of a user's session (the files of
  // the fixture folder timbre-redo): set b holds a key-off timbre number but no
  // key-off type, so every "Paste All Tone" of b gives set a b's number
  // under b's type.  After every step, and after every Undo back to the
  // start and Redo to the end, the set is in the state of that point of the
  // history, holds each timbre number as a name its type gives, and the
  // keyboard holds that number (the first state is the file's own, whose
  // key-off number its type does not name).
  void recordedSessionKeepsNumbersWithTheirTypes() {
    Env env;
    env.writeDeveloperLists();
    env.list(PS::TONE, 0, "a\nb\n", 2);
    const QDir cases(QDir(qEnvironmentVariable("VQ_FIXTURES")).filePath(QStringLiteral("timbre-redo")));
    for (const char *name : {"a", "b"})
      QVERIFY(writeFile(env.writeSet(PS::TONE, QLatin1String(name), {}),
                        readFile(cases.filePath(QLatin1String(name) + QStringLiteral(".tone")))));
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE, nullptr, false));
    QVERIFY(form);
    memTypeBox(form.get())->setCurrentIndex(0);
    form->selectPsFile(0);
    QCoreApplication::processEvents();
    PsDataContainer *c = form->psDataContainer();
    QVERIFY(!c->values.isEmpty());
    primeKeyboard(c);
    sendErrors(env);

    // The control of an item: "<blocks>|TONE_TONE_<item>|<element>".
    const auto part = [&](const QString &key) -> EditorPartsMixin * {
      for (EditorPartsMixin *p : containerParts(form->screen(), c))
        if (keyOf(p) == key)
          return p;
      return nullptr;
    };
    const auto set = [&](const char *key, const QString &value) {
      EditorPartsMixin *p = part(QLatin1String(key));
      QVERIFY2(p, key);
      p->setValueFromString(value);
    };
    const auto toDefault = [&](const char *key) {
      EditorPartsMixin *p = part(QLatin1String(key));
      QVERIFY2(p, key);
      QAction *a = defaultAction(p);
      QVERIFY(a);
      a->trigger();
    };
    const auto pasteB = [&] {
      form->selectPsFile(1);
      QVERIFY(triggerScreenAction(form.get(), "Copy All Tone"));
      form->selectPsFile(0);
      QVERIFY(triggerScreenAction(form.get(), "Paste All Tone"));
    };
    struct Step {
      QString what;
      std::function<void()> run;
    };
    const QList<Step> steps{
        {"paste b", pasteB},
        {"key-on KFF envelope level 1 to 132", [&] { set("1|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_LEVEL|0", "132"); }},
        {"Default key-on KFF envelope rate 3", [&] { toDefault("3|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_KFF_ENV_RATE|0"); }},
        {"undo", {}},
        {"key-on TVF touch sense 125", [&] { set("|TONE_TONE_KEYON_PRONOUNCE_TVF_TOUCH_SENS|0", "125"); }},
        {"paste b", pasteB},
        {"key-off timbre type: second entry",
         [&] {
           auto *box = form->screen()->findChild<QComboBox *>(QLatin1String(typeBoxName(true)));
           QVERIFY(box);
           box->setCurrentIndex(1);
         }},
        {"key-off KFF envelope rate 3 to 496", [&] { set("3|TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_RATE|0", "496"); }},
        {"Reload List Items", [&] { QVERIFY(trigger(form.get(), QStringLiteral("Reload List Items"))); }},
        {"key-off KFF envelope rate 1 to 1023", [&] { set("1|TONE_TONE_KEYOFF_SPLIT_PARAM_OFFSET_KFF_ENV_RATE|0", "1023"); }},
        {"paste b", pasteB},
        {"sync part 27",
         [&] {
           auto *box = form->screen()->findChild<QComboBox *>(QStringLiteral("syncPartCombobox"));
           QVERIFY(box);
           box->setCurrentIndex(26);
         }},
        {"paste b", pasteB},
        {"damper resonance depth 68", [&] { set("|TONE_TONE_ACOUSTIC_SIM_DAMPER_RESO_DEPTH|0", "68"); }},
        {"key-on TVA envelope rate 5 to 492", [&] { set("5|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_RATE|0", "492"); }},
        {"paste b", pasteB},
        {"LFO wave SawDown", [&] { set("|TONE_TONE_LFO_LFO_WAVE|0", "SawDown"); }},
        {"key-on TVF envelope level 3 to 255", [&] { set("3|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVF_ENV_LEVEL|0", "255"); }},
        // The slider pressed, moved three times and released.
        {"lid simulator table 9", [&] { set("|TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_TABLE|0", "9"); }},
        {"lid simulator table 4", [&] { set("|TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_TABLE|0", "4"); }},
        {"lid simulator table 0", [&] { set("|TONE_TONE_ACOUSTIC_SIM_LID_SIMULATOR_TABLE|0", "0"); }},
        {"Default key-off pronounce trigger", [&] { toDefault("|TONE_TONE_TRIGGER_PRONOUNCE|0"); }},
    };

    const auto held = [c] { return c->values; };
    QList<ValueMap> states{held()};
    int at = 0;
    const auto check = [&](const QString &when) {
      QVERIFY2(held() == states.at(at), qPrintable(when + ": " + differences(held(), states.at(at))));
      const QStringList errors = sendErrors(env);
      if (at == 0)
        return; // the file's own state
      QVERIFY2(errors.isEmpty(), qPrintable(when + ": " + errors.join(" | ")));
      for (bool end : {false, true}) {
        const QString key = numberKey(end);
        QVERIFY2(!c->isUnlistedName(c->valueForKey(key), key),
                 qPrintable(QStringLiteral("%1: the set holds %2 \"%3\" under type %4, a name its list does not "
                                           "give; the keyboard holds %5")
                                .arg(when, key, c->valueForKey(key), c->valueForKey(typeKey(end)))
                                .arg(onKeyboard(c, key))));
        QVERIFY2(onKeyboard(c, key) == quint32(c->intValueForKey(key)),
                 qPrintable(QStringLiteral("%1: the keyboard holds %2 for %3, the set \"%4\"")
                                .arg(when)
                                .arg(onKeyboard(c, key))
                                .arg(key, c->valueForKey(key))));
        QCOMPARE(onKeyboard(c, typeKey(end)), quint32(c->intValueForKey(typeKey(end))));
      }
    };
    const auto walk = [&](bool redo, const QString &when) {
      undoRedo(form.get(), redo ? "Redo" : "Undo");
      at = qBound(0, at + (redo ? 1 : -1), states.size() - 1);
      check(when);
    };
    for (int i = 0; i < steps.size(); ++i) {
      const QString when = QStringLiteral("step %1 (%2)").arg(i + 1).arg(steps.at(i).what);
      if (!steps.at(i).run) {
        walk(false, when);
        continue;
      }
      const ValueMap before = held();
      steps.at(i).run();
      QCoreApplication::processEvents();
      if (held() != before) {
        states = states.mid(0, at + 1);
        states.append(held());
        at = states.size() - 1;
      }
      check(when);
      if (QTest::currentTestFailed())
        return;
    }
    while (form->screen()->canUndo())
      if (walk(false, QStringLiteral("Undo to state %1").arg(at - 1)), QTest::currentTestFailed())
        return;
    QCOMPARE(at, 0);
    while (form->screen()->canRedo())
      if (walk(true, QStringLiteral("Redo to state %1").arg(at + 1)), QTest::currentTestFailed())
        return;
    QCOMPARE(at, states.size() - 1);
  }

  // Showing a set whose numbers its types do not name, again by another
  // row and by "Reload List Items", writes no timbre and sends nothing of
  // it, and makes no step.
  void showingASetWritesNothing() {
    Env env;
    const Values a = timbre(false, "Drum", "Melody 011") + timbre(true, "Piano", "Melody 745");
    std::unique_ptr<EditorFormBase> form = openOn(env, a);
    QVERIFY(form);
    PsDataContainer *c = form->psDataContainer();
    m_keyboard.takeWrites();
    const ValueMap before = c->values;
    form->selectPsFile(1);
    form->selectPsFile(0);
    QVERIFY(trigger(form.get(), QStringLiteral("Reload List Items")));
    QCoreApplication::processEvents();
    const ValueMap shown = c->values;
    QVERIFY2(shown == before, qPrintable(differences(shown, before)));
    QVERIFY(!form->screen()->canUndo());
    QStringList sent;
    for (const EmuFormWrites::Write &w : m_keyboard.takeWrites())
      if (w.first.category == PS::TONE && (w.first.id == 2 || w.first.id == 20 || w.first.id == 1 ||
                                           w.first.id == 19))
        sent << QString::number(w.first.id);
    QVERIFY2(sent.isEmpty(), qPrintable("sent: " + sent.join(", ")));
    QVERIFY(sendErrors(env).isEmpty());
  }

  // The session of several selected sets: src and a hold b.tone of the
  // fixture folder timbre-redo, c holds its a.tone (rows 0, 1, 2).  "Copy
  // All Tone" is taken on src (shown alone), then row c is clicked and row
  // a Ctrl+clicked, so a is shown with c selected beside it.  Returns the
  // values src and c read when each was shown alone.
  std::unique_ptr<EditorFormBase> openSelectionOfThree(Env &env, ValueMap *src, ValueMap *cAlone) {
    env.writeDeveloperLists();
    env.list(PS::TONE, 0, "src\na\nc\n", 3);
    const QDir cases(QDir(qEnvironmentVariable("VQ_FIXTURES")).filePath(QStringLiteral("timbre-redo")));
    const QByteArray b = readFile(cases.filePath(QStringLiteral("b.tone")));
    const QByteArray a = readFile(cases.filePath(QStringLiteral("a.tone")));
    if (b.isEmpty() || a.isEmpty() || !writeFile(env.writeSet(PS::TONE, "src", {}), b) ||
        !writeFile(env.writeSet(PS::TONE, "a", {}), b) || !writeFile(env.writeSet(PS::TONE, "c", {}), a))
      return nullptr;
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE));
    if (!form || !QTest::qWaitForWindowExposed(form.get()))
      return nullptr;
    PsDataContainer *c = form->psDataContainer();
    clickPsRow(form.get(), 0);
    QCoreApplication::processEvents();
    if (form->currentPsName() != QLatin1String("src") || !triggerScreenAction(form.get(), "Copy All Tone"))
      return nullptr;
    *src = c->values;
    clickPsRow(form.get(), 2);
    QCoreApplication::processEvents();
    *cAlone = c->values;
    clickPsRow(form.get(), 1, Qt::ControlModifier);
    QCoreApplication::processEvents();
    if (form->currentPsName() != QLatin1String("a") || c->name != QLatin1String("a") ||
        selectedRowNames(form.get()) != QStringList({"a", "c"}))
      return nullptr;
    return form;
  }

  // "Paste All Tone" with rows c and a selected, a shown: every selected
  // set reads what src reads afterwards (c no longer holds the keys src
  // lacks, its key-off type among them), c's row is marked unsaved, and
  // the paste is a step of c's own history, undone and redone when c is
  // shown; c's tone on the keyboard takes what c reads.
  void pasteReachesEverySelectedSet() {
    Env env;
    ValueMap src, cAlone;
    std::unique_ptr<EditorFormBase> form = openSelectionOfThree(env, &src, &cAlone);
    QVERIFY(form);
    PsDataContainer *c = form->psDataContainer();
    QVERIFY(src != cAlone);
    QVERIFY(!rowHighlighted(form.get(), 2));
    m_keyboard.takeWrites();

    QVERIFY(triggerScreenAction(form.get(), "Paste All Tone"));
    QVERIFY2(c->values == src, qPrintable("set a: " + differences(c->values, src)));

    clickPsRow(form.get(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(form->currentPsName(), QStringLiteral("c"));
    QVERIFY2(c->values == src, qPrintable("set c: " + differences(c->values, src)));
    QVERIFY2(rowHighlighted(form.get(), 2), "row c is not marked unsaved");
    // Every key the paste gave c (written or taken away) is on c's tone.
    QStringList wrong;
    for (const QString &key : src.keys() + cAlone.keys())
      if (kiv::ted::data::isInstanceKey(c, key) && !isChangedMark(key) &&
          onKeyboard(c, key) != quint32(c->intValueForKey(key)))
        wrong << QStringLiteral("%1: %2, the set %3").arg(key).arg(onKeyboard(c, key)).arg(c->intValueForKey(key));
    QVERIFY2(wrong.isEmpty(), qPrintable("c's tone holds " + wrong.join("; ")));
    QVERIFY2(form->screen()->canUndo(), "set c has no step to undo");
    undoRedo(form.get(), "Undo");
    QVERIFY2(c->values == cAlone, qPrintable("set c after Undo: " + differences(c->values, cAlone)));
    QVERIFY(!form->screen()->canUndo());
    undoRedo(form.get(), "Redo");
    QVERIFY2(c->values == src, qPrintable("set c after Redo: " + differences(c->values, src)));
    QVERIFY(trigger(form.get(), QStringLiteral("Save Overwrite")));
    PsDataContainer saved{PS::TONE};
    saved.load(form->psFilePath(QStringLiteral("c")), QStringLiteral("c"), PS::PRESET, 2);
    QVERIFY2(saved.values == src, qPrintable("c's file: " + differences(saved.values, src)));
  }

  // The pasted changed mark is stored in the set as the copy held it and
  // sent nowhere: neither to the tone of the set shown nor, through "Send
  // Data to Work Data", to work tone 0; its Undo and Redo send it neither.
  void pastedChangedMarkIsNotSent() {
    Env env;
    ValueMap src, cAlone;
    std::unique_ptr<EditorFormBase> form = openSelectionOfThree(env, &src, &cAlone);
    QVERIFY(form);
    PsDataContainer *c = form->psDataContainer();
    const QString mark = QStringLiteral("|TONE_TONE_CHANGED|0");
    QCOMPARE(src.value(mark), QStringLiteral("1"));
    m_keyboard.takeWrites();
    for (const char *command : {"Paste All Tone", "Undo", "Redo"}) {
      if (QLatin1String(command) == QLatin1String("Paste All Tone"))
        QVERIFY(triggerScreenAction(form.get(), QLatin1String(command)));
      else
        undoRedo(form.get(), command);
      QCOMPARE(c->valueForKey(mark), QStringLiteral("1"));
      QStringList sent;
      for (const EmuFormWrites::Write &w : m_keyboard.takeWrites())
        if (w.first.category == PS::TONE && w.first.id == c->itemIdOfKey(mark))
          sent << QStringLiteral("%1 to tone %2 of memory %3").arg(w.second).arg(w.first.number).arg(w.first.memType);
      QVERIFY2(sent.isEmpty(), qPrintable(QStringLiteral("%1 sent the changed mark: %2")
                                              .arg(QLatin1String(command), sent.join(", "))));
    }
  }
};

VQ_TEST_MAIN(TstTimbreRoads)
#include "tst_timbreroads.moc"

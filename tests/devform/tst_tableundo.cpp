// Undo and Redo on the curve-table forms (TABLE and EXTTBL), driven as a
// developer drives them: the buttons clicked, a node dragged on the graph
// with the mouse, the wheel turned over ELEMENT COUNT, numbers typed into
// the node fields and the MIDI test volume.  Every action that changes the
// set is one step of the form's history.  Undo gives back the set exactly
// as it was (a key the action added is not held again), Redo exactly as the
// action left it; after either the graph and ELEMENT COUNT show the set,
// and the emulated keyboard holds what the set holds.  "Save Overwrite"
// after Undo back to the start writes the file as it was.  The graph draws
// the table values the set holds.  The SYSTEM form's RAM monitors write the
// words they read and write through the set: each Read and Write is one
// step too, and its Undo leaves the keyboard's memory as it was.

#include "tests/devform/curvetableshown.h"
#include "tests/devform/emuformwrites.h"
#include "tests/devform/formsteps.h"
#include "tests/devform/keyboardkeys.h"
#include "tests/emu/emusystem.h"
#include "tests/support/testmain.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/tables/curvetableeditors.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWheelEvent>
#include <QtTest>

#include <functional>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::lorb::sysex::BlockNumber;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;
using ValueMap = PsDataContainer::ValueMap;

namespace {

enum class Road {
  LinearThenExecute,  // "Linear", then "Execute" on the same nodes
  CountWheel,         // one wheel notch over ELEMENT COUNT
  CountWheelLinear,   // a wheel notch, then "Linear" with the new count
  NodesClickedExecute, // the intermediate nodes clicked into the graph, "Execute"
  LinearDragNode,     // "Linear", then node 1 dragged with the mouse
  LinearSetNode,      // "Linear", then node 1 moved by X, Y and "Set"
  MidiTestVolume,     // the MIDI test volume typed (TABLE 2 only)
};

struct Screen {
  CurveTableEditorBase *screen = nullptr;
  CurveGraphBase *graph = nullptr;
  QComboBox *count = nullptr;
};

Screen screenOf(EditorFormBase *form) {
  Screen s;
  s.screen = qobject_cast<CurveTableEditorBase *>(form->screen());
  if (s.screen) {
    s.graph = s.screen->graph();
    s.count = s.screen->findChild<QComboBox *>(QStringLiteral("nodePointMaxWidget"));
  }
  return s;
}

void click(EditorFormBase *form, const char *button) {
  auto *b = form->screen()->findChild<QPushButton *>(QLatin1String(button));
  QVERIFY2(b && b->isEnabled(), button);
  QTest::mouseClick(b, Qt::LeftButton);
}

// One notch of the wheel over the box, the pointer inside it.
void wheelNotch(QComboBox *box, bool up = false) {
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(box, &enter);
  const QPoint at = box->rect().center();
  QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(box, &wheel);
}

// Presses the left button on `from`, moves over `via` and lets go on `to`.
void drag(QWidget *graph, const QPoint &from, const QPoint &via, const QPoint &to) {
  QTest::mousePress(graph, Qt::LeftButton, {}, from);
  QTest::mouseMove(graph, via);
  QTest::mouseMove(graph, to);
  QTest::mouseRelease(graph, Qt::LeftButton, {}, to);
}

void typeInto(QLineEdit *field, const QString &text) {
  QVERIFY(field);
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

Q_DECLARE_METATYPE(Road)

class TstTableUndo : public QObject {
  Q_OBJECT
  EmuFormWrites m_keyboard;

  // What differs from the state `expected` of the set: the set key for key,
  // the screen's graph and ELEMENT COUNT, and the keyboard for every table
  // value.  Empty when nothing does.
  QString wrongState(EditorFormBase *form, const ValueMap &expected) {
    PsDataContainer *c = form->psDataContainer();
    QStringList wrong;
    QStringList set = differences(c->values, expected).split(QLatin1String("; "), Qt::SkipEmptyParts);
    if (set.size() > 6)
      set = set.mid(0, 6) << QStringLiteral("... (%1 keys in all)").arg(set.size());
    if (!set.isEmpty())
      wrong << QStringLiteral("the set holds ") + set.join(QLatin1String("; "));
    const Screen s = screenOf(form);
    const int category = int(c->category);
    const QString shown = curveScreenDifference(s.screen, expected);
    if (!shown.isEmpty())
      wrong << shown;
    int keyboardWrong = 0;
    for (int i = 0; i < s.screen->tableSize(); ++i) {
      const QString key = category == PS::EXTTBL ? c->makeKey(0, BlockNumber{quint16(i)}, 0)
                                                 : c->makeKey(0, BlockNumber{}, uint(i));
      const quint32 held = m_keyboard.keyboard()->value(keyboardKey(c, key, c->memoryType, c->dataNumber));
      if (held != quint32(c->intValueForKey(key)) && keyboardWrong++ == 0)
        wrong << QStringLiteral("the keyboard holds %1 for %2, the set reads %3")
                     .arg(held)
                     .arg(key)
                     .arg(c->intValueForKey(key));
    }
    return wrong.join(QLatin1String("; "));
  }

  // The form of the category on set `row` of the list a, b, c (each from
  // an empty file); shown, as the user sees it.
  std::unique_ptr<EditorFormBase> openOn(Env &env, int category, int row,
                                         const QList<QPair<QString, QString>> &shownValues = {},
                                         const QList<QPair<QString, QString>> &otherValues = {}) {
    env.writeDeveloperLists();
    env.list(category, 0, "a\nb\nc\n", 3);
    for (int i = 0; i < 3; ++i)
      env.writeSet(category, QString(QLatin1Char('a' + i)), i == row ? shownValues : otherValues);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::Category(category)));
    memTypeBox(form.get())->setCurrentIndex(0);
    form->selectPsFile(row);
    QCoreApplication::processEvents();
    return form;
  }

  QList<std::function<void()>> actionsOf(Road road, EditorFormBase *form) {
    const Screen s = screenOf(form);
    QWidget *graph = s.graph;
    const auto nodeAt = [graph](int k) {
      return static_cast<CurveGraphBase *>(graph)->nodes().value(k);
    };
    switch (road) {
    case Road::LinearThenExecute:
      return {[=] { click(form, "straightButton"); }, [=] { click(form, "executeButton"); }};
    case Road::CountWheel:
      return {[=] { wheelNotch(s.count); }};
    case Road::CountWheelLinear:
      return {[=] { wheelNotch(s.count); }, [=] { click(form, "straightButton"); }};
    case Road::NodesClickedExecute:
      return {[=] {
                // The graph's degree is the screens' common one (it stays
                // from the screen last changed); a click before the first
                // node places node 0 too.
                const int inner = static_cast<CurveGraphBase *>(graph)->degree() - 1;
                for (int i = 1; i <= inner; ++i)
                  QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(512 * i / (inner + 1), 100 + 60 * i));
              },
              [=] { click(form, "executeButton"); }};
    case Road::LinearDragNode:
      return {[=] { click(form, "straightButton"); },
              [=] { drag(graph, nodeAt(1), nodeAt(1) + QPoint(20, -40), nodeAt(1) + QPoint(30, -90)); }};
    case Road::LinearSetNode:
      return {[=] { click(form, "straightButton"); },
              [=] {
                typeInto(form->screen()->findChild<QLineEdit *>(QStringLiteral("nodePointXValueEdit")),
                         QStringLiteral("200"));
                typeInto(form->screen()->findChild<QLineEdit *>(QStringLiteral("nodePointYValueEdit")),
                         QStringLiteral("450"));
                click(form, "setnodeButton");
              }};
    case Road::MidiTestVolume:
      return {[=] {
        auto *fader = form->screen()->findChild<SimpleFader *>(QStringLiteral("midiarrangeVolFader"));
        typeInto(fader->findChild<QLineEdit *>(), QStringLiteral("20"));
      }};
    }
    return {};
  }

private slots:
  void initTestCase() { QVERIFY(m_keyboard.install(true)); }
  void cleanupTestCase() { m_keyboard.uninstall(); }
  void init() {
    m_keyboard.clear();
    for (const int category : {PS::TABLE, PS::EXTTBL, PS::SYSTEM})
      m_keyboard.keyboard()->forgetValues(PS::Category(category));
  }

  void eachActionOneStep_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("row");
    QTest::addColumn<Road>("road");
    QTest::addColumn<int>("steps");
    for (const int category : {PS::EXTTBL, PS::TABLE}) {
      const QByteArray form = category == PS::EXTTBL ? "EXTTBL" : "TABLE";
      QTest::addRow("%s: Linear, then Execute", form.constData()) << category << 0 << Road::LinearThenExecute << 1;
      QTest::addRow("%s: ELEMENT COUNT, one wheel notch", form.constData()) << category << 0 << Road::CountWheel << 1;
      QTest::addRow("%s: a wheel notch, then Linear", form.constData())
          << category << 0 << Road::CountWheelLinear << 2;
      QTest::addRow("%s: nodes clicked, Execute", form.constData())
          << category << 0 << Road::NodesClickedExecute << 1;
      QTest::addRow("%s: Linear, node 1 dragged", form.constData()) << category << 0 << Road::LinearDragNode << 2;
      QTest::addRow("%s: Linear, node 1 Set", form.constData()) << category << 0 << Road::LinearSetNode << 2;
    }
    QTest::newRow("TABLE 2: MIDI test volume typed") << int(PS::TABLE) << 2 << Road::MidiTestVolume << 1;
  }

  void eachActionOneStep() {
    QFETCH(int, category);
    QFETCH(int, row);
    QFETCH(Road, road);
    QFETCH(int, steps);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOn(env, category, row);
    QVERIFY(screenOf(form.get()).screen);
    PsDataContainer *c = form->psDataContainer();
    const QString file = form->psFilePath(form->currentPsName());
    m_keyboard.takeWrites();
    QList<ValueMap> states{c->values};
    for (const auto &action : actionsOf(road, form.get())) {
      const int before = form->screen()->undoBuffer()->currentIndex();
      action();
      if (QTest::currentTestFailed())
        return;
      QCoreApplication::processEvents();
      m_keyboard.takeWrites();
      const int made = form->screen()->undoBuffer()->currentIndex() - before;
      if (c->values == states.last()) {
        QCOMPARE(made, 0);
        continue;
      }
      QVERIFY2(made == 1, qPrintable(QStringLiteral("action %1 changed %2 key(s) of the set and made %3 step(s)")
                                         .arg(states.size())
                                         .arg(changedKeys(states.last(), c->values).size())
                                         .arg(made)));
      states << c->values;
    }
    QCOMPARE(states.size() - 1, steps);
    const int n = states.size() - 1;
    const auto check = [&](const char *command, int state) {
      QVERIFY2(trigger(form.get(), QLatin1String(command)), command);
      QCoreApplication::processEvents();
      m_keyboard.takeWrites();
      const QString wrong = wrongState(form.get(), states.at(state));
      QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 to state %2: %3").arg(QLatin1String(command)).arg(state).arg(wrong)));
    };
    for (int round = 0; round < 2; ++round) {
      for (int i = n; i >= 1; --i) {
        check("Undo", i - 1);
        if (QTest::currentTestFailed())
          return;
      }
      QVERIFY2(!form->screen()->canUndo(), "an action made more than one step");
      if (round == 1)
        break;
      for (int i = 1; i <= n; ++i) {
        check("Redo", i);
        if (QTest::currentTestFailed())
          return;
      }
      QVERIFY2(!form->screen()->canRedo(), "an action made more than one step");
    }
    QVERIFY(trigger(form.get(), QStringLiteral("Save Overwrite")));
    PsDataContainer shown{PS::Category(category)};
    shown.values = states.first();
    QCOMPARE(QString::fromUtf8(readFile(file)), QString::fromUtf8(shown.fileText()));
  }

  // Showing a set again writes nothing into it: no element count of the
  // box's own, no MIDI test volume, whatever count the set holds or lacks
  // and whatever set was shown before.
  void showingTheSetWritesNothing_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("count"); // the count the set holds; empty: none
    QTest::addColumn<bool>("otherRow"); // another row and back, else Reload List Items
    // "Linear", then the element count turned: the nodes stored with the
    // curve are no longer the count's.
    QTest::addColumn<bool>("countAfterCurve");
    for (const int category : {PS::EXTTBL, PS::TABLE}) {
      const QByteArray form = category == PS::EXTTBL ? "EXTTBL" : "TABLE";
      for (const bool other : {false, true}) {
        const char *road = other ? "another row and back" : "Reload List Items";
        QTest::addRow("%s, no count, %s", form.constData(), road) << category << 0 << QString() << other << false;
        QTest::addRow("%s, count 9, %s", form.constData(), road)
            << category << 0 << QStringLiteral("9") << other << false;
        QTest::addRow("%s, Linear, count turned, %s", form.constData(), road)
            << category << 0 << QString() << other << true;
      }
    }
    QTest::newRow("TABLE 2 without a volume, another row and back")
        << int(PS::TABLE) << 2 << QString() << true << false;
  }

  void showingTheSetWritesNothing() {
    QFETCH(int, category);
    QFETCH(int, row);
    QFETCH(QString, count);
    QFETCH(bool, otherRow);
    QFETCH(bool, countAfterCurve);
    Env env;
    QList<QPair<QString, QString>> shown;
    if (!count.isEmpty())
      shown << qMakePair(curveLayoutKey(category, 0, 3), count);
    // The other sets hold a count of their own (element count 3) and a
    // MIDI test volume.
    std::unique_ptr<EditorFormBase> form =
        openOn(env, category, row, shown,
               {qMakePair(curveLayoutKey(category, 0, 3), QStringLiteral("4")),
                qMakePair(curveLayoutKey(category, 0, 6), QStringLiteral("20"))});
    PsDataContainer *c = form->psDataContainer();
    if (countAfterCurve) {
      click(form.get(), "straightButton");
      // One entry less: fewer nodes than the curve was drawn with.
      wheelNotch(screenOf(form.get()).count, true);
      QCoreApplication::processEvents();
    }
    const ValueMap before = c->values;
    if (otherRow) {
      form->selectPsFile(row == 1 ? 2 : 1);
      form->selectPsFile(row);
    } else {
      QVERIFY(trigger(form.get(), QStringLiteral("Reload List Items")));
    }
    QCoreApplication::processEvents();
    QCOMPARE(form->currentPsName(), QString(QLatin1Char('a' + row)));
    QVERIFY2(c->values == before, qPrintable(differences(c->values, before)));
    QVERIFY2(countAfterCurve || !form->unsavedPsNames().contains(form->currentPsName()),
             "the set is marked unsaved");
  }

  // The graph draws the table values the set holds, also where they are not
  // the curve of the stored nodes (values received from the keyboard, or
  // edited in the set's file), and where the set holds values only; showing
  // the set writes nothing.
  void graphDrawsTheValuesTheSetHolds_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("drawnFirst"); // "Linear", "Execute", "Save Overwrite" before the file is edited
    for (const int category : {PS::TABLE, PS::EXTTBL}) {
      const QByteArray form = category == PS::EXTTBL ? "EXTTBL" : "TABLE";
      QTest::addRow("%s: a curve saved, its values edited in the file", form.constData()) << category << true;
      QTest::addRow("%s: values only", form.constData()) << category << false;
    }
  }
  void graphDrawsTheValuesTheSetHolds() {
    QFETCH(int, category);
    QFETCH(bool, drawnFirst);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOn(env, category, 0);
    PsDataContainer *c = form->psDataContainer();
    const QString file = form->psFilePath(QStringLiteral("a"));
    if (drawnFirst) {
      click(form.get(), "straightButton");
      click(form.get(), "executeButton");
      QVERIFY(trigger(form.get(), QStringLiteral("Save Overwrite")));
    }
    m_keyboard.takeWrites();
    // Every table value of the file := 50 (EXTTBL: 50 x 128).
    PsDataContainer edited{PS::Category(category)};
    edited.values = c->values;
    const int size = screenOf(form.get()).screen->tableSize();
    for (int i = 0; i < size; ++i)
      edited.values.insert(category == PS::EXTTBL ? c->makeKey(0, BlockNumber{quint16(i)}, 0)
                                                  : c->makeKey(0, BlockNumber{}, uint(i)),
                           category == PS::EXTTBL ? QStringLiteral("6400") : QStringLiteral("50"));
    QVERIFY(writeFile(file, edited.fileText()));
    form->selectPsFile(1);
    form->selectPsFile(0);
    QCoreApplication::processEvents();
    QCOMPARE(c->values, edited.values);
    QVERIFY(m_keyboard.takeWrites().isEmpty());
    const Screen s = screenOf(form.get());
    QCOMPARE(s.graph->curve(), expectedCurve(category, c->values, s.graph->height()));
    QCOMPARE(s.graph->curve().size(), size);
    QCOMPARE(s.graph->curve().at(size / 2).y(), category == PS::EXTTBL ? 512 - 50 : 512 - 4 * 51);
    vqtest::shoot(*form, QStringLiteral("held-values-%1-%2").arg(category).arg(drawnFirst ? "drawn" : "values"));
  }

  void monitorActionOneStep_data() {
    QTest::addColumn<QString>("window"); // the screen's button that opens it
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("dataItem"); // the unit's memory on the keyboard
    QTest::addColumn<int>("bank");
    QTest::newRow("DSP RAM, DRAM Read") << "dspRamMonitorButton" << "dRamUnitWidget" << "readButton" << 65 << 0;
    QTest::newRow("DSP RAM, DRAM Read, Write")
        << "dspRamMonitorButton" << "dRamUnitWidget" << "readButton writeButton" << 65 << 0;
    QTest::newRow("DSP RAM, VARAM Read, Write")
        << "dspRamMonitorButton" << "vaRamUnitWidget" << "readButton writeButton" << 71 << 0;
    QTest::newRow("DSP RAM, INS1 Read, Write")
        << "dspRamMonitorButton" << "ins1UnitWidget" << "readButton writeButton" << 157 << 1;
    QTest::newRow("Reso RAM, Reso Env Atk Read, Write")
        << "resoRamMonitorButton" << "resoEnvAtkWidget" << "readButton writeButton" << 147 << 0;
  }

  // Each Read and Write of a RAM monitor is one step (a Write after the
  // first word read was changed in the table).  Undo gives the set back as
  // it was, and the keyboard's memory holds the words it held before the
  // step: the address and data items are not sent on their own, which
  // would write a word at whatever address the keyboard has selected.
  void monitorActionOneStep() {
    QFETCH(QString, window);
    QFETCH(QString, unit);
    QFETCH(QString, button);
    QFETCH(int, dataItem);
    QFETCH(int, bank);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOn(env, PS::SYSTEM, 0);
    kiv::emu::EmuSystem *sys = m_keyboard.system();
    for (quint32 a = 0; a < 2; ++a)
      sys->setMemoryWord(dataItem, a, 0x5A50 + a, bank); // 16 bits: the resonator's words
    const auto words = [&] {
      m_keyboard.takeWrites(); // every write queued so far reached the keyboard
      return QList<quint32>{sys->memoryWord(dataItem, 0, bank), sys->memoryWord(dataItem, 1, bank)};
    };
    auto *opener = form->screen()->findChild<QPushButton *>(window);
    QVERIFY(opener);
    QTest::mouseClick(opener, Qt::LeftButton);
    auto *unitWidget = form->screen()->findChild<QWidget *>(unit);
    QVERIFY(unitWidget && unitWidget->isVisible());
    if (auto *size = unitWidget->findChild<SimpleFader *>(QStringLiteral("sizeEdit")))
      size->setValue(2);
    auto *table = unitWidget->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    PsDataContainer *c = form->psDataContainer();
    QList<ValueMap> states{c->values};
    QList<QList<quint32>> memory{words()};
    for (const QString &name : button.split(QLatin1Char(' '))) {
      const int before = form->screen()->undoBuffer()->currentIndex();
      auto *b = unitWidget->findChild<QPushButton *>(name);
      QVERIFY(b);
      if (name == QLatin1String("writeButton"))
        table->item(0, table->columnCount() - 1)->setText(QStringLiteral("00123"));
      QTest::mouseClick(b, Qt::LeftButton);
      QCoreApplication::processEvents();
      const int made = form->screen()->undoBuffer()->currentIndex() - before;
      if (c->values == states.last()) {
        QCOMPARE(made, 0);
        continue;
      }
      QVERIFY2(made == 1, qPrintable(QStringLiteral("%1 changed %2 key(s) of the set and made %3 step(s)")
                                         .arg(name)
                                         .arg(changedKeys(states.last(), c->values).size())
                                         .arg(made)));
      states << c->values;
      memory << words();
    }
    QVERIFY(states.size() > 1);
    if (button.contains(QLatin1String("writeButton")))
      QVERIFY(memory.last() != memory.first());
    for (int i = states.size() - 1; i >= 1; --i) {
      QVERIFY(trigger(form.get(), QStringLiteral("Undo")));
      QCoreApplication::processEvents();
      QVERIFY2(c->values == states.at(i - 1), qPrintable(differences(c->values, states.at(i - 1))));
      QCOMPARE(words(), memory.at(i - 1));
    }
    QVERIFY(!form->screen()->canUndo());
    for (int i = 1; i < states.size(); ++i) {
      QVERIFY(trigger(form.get(), QStringLiteral("Redo")));
      QCoreApplication::processEvents();
      QVERIFY2(c->values == states.at(i), qPrintable(differences(c->values, states.at(i))));
      QCOMPARE(words(), memory.at(i));
    }
  }

  // The address and data items of the RAM monitors are registers: only the
  // user's Write sends them.  "Send All Parameters" of a SYSTEM set leaves
  // every word of the keyboard's RAMs as it is: of a set that holds no
  // monitor item (their defaults would write word 0), and of a set whose
  // file keeps a DRAM Write (address 5, data AB) after "Save Overwrite",
  // also once the set is loaded again from its file.
  void sendAllLeavesTheRamWordsAlone() {
    Env env;
    std::unique_ptr<EditorFormBase> form = openOn(env, PS::SYSTEM, 0);
    kiv::emu::EmuSystem *sys = m_keyboard.system();
    const QList<int> rams{59, 61, 63, 65, 67, 69, 71}; // VARAM by its high half
    for (int item : rams)
      sys->setMemoryWord(item, 0, 0x77);
    const auto changedWords = [&](quint32 word5) {
      m_keyboard.takeWrites(); // every write queued so far reached the keyboard
      QStringList changed;
      for (int item : rams)
        if (sys->memoryWord(item, 0) != 0x77)
          changed << QStringLiteral("item %1 word 0 holds %2").arg(item).arg(sys->memoryWord(item, 0), 0, 16);
      if (sys->memoryWord(65, 5) != word5)
        changed << QStringLiteral("DRAM word 5 holds %1").arg(sys->memoryWord(65, 5), 0, 16);
      return changed.join(QLatin1String("; "));
    };
    QVERIFY(trigger(form.get(), QStringLiteral("Send All Parameters")));
    QCOMPARE(changedWords(0), QString());

    // The user's Write, saved with the set.
    QTest::mouseClick(form->screen()->findChild<QPushButton *>(QStringLiteral("dspRamMonitorButton")),
                      Qt::LeftButton);
    auto *dram = form->screen()->findChild<QWidget *>(QStringLiteral("dRamUnitWidget"));
    QVERIFY(dram);
    dram->findChild<SimpleFader *>(QStringLiteral("adrsEdit"))->setValue(5);
    dram->findChild<SimpleFader *>(QStringLiteral("sizeEdit"))->setValue(1);
    QTest::mouseClick(dram->findChild<QPushButton *>(QStringLiteral("readButton")), Qt::LeftButton);
    auto *table = dram->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    QCOMPARE(table->rowCount(), 1);
    table->item(0, 0)->setText(QStringLiteral("000000AB"));
    QTest::mouseClick(dram->findChild<QPushButton *>(QStringLiteral("writeButton")), Qt::LeftButton);
    QCOMPARE(changedWords(0xAB), QString());
    QVERIFY(trigger(form.get(), QStringLiteral("Save Overwrite")));
    QFile file(form->psFilePath(QStringLiteral("a")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("|SYSTEM_DSP_DRAM_ADRS|0\t5\n"));
    QVERIFY(text.contains("|SYSTEM_DSP_DRAM_DATA|0\t171\n"));

    // The DSP changes the word; the set is sent, then loaded again and sent.
    sys->setMemoryWord(65, 5, 0x66);
    QVERIFY(trigger(form.get(), QStringLiteral("Send All Parameters")));
    QCOMPARE(changedWords(0x66), QString());
    form->selectPsFile(1);
    form->selectPsFile(0);
    QCOMPARE(form->psDataContainer()->values.value(QStringLiteral("|SYSTEM_DSP_DRAM_DATA|0")), QStringLiteral("171"));
    QVERIFY(trigger(form.get(), QStringLiteral("Send All Parameters")));
    QCOMPARE(changedWords(0x66), QString());
  }
};

VQ_TEST_MAIN(TstTableUndo)
#include "tst_tableundo.moc"

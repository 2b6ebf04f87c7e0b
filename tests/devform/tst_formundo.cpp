// Undo and Redo in a developer editor form after the shown set was replaced
// as a whole (copied from a file, imported over, reset, received from the
// emulated keyboard, pasted whole, written by another form): the set only
// ever holds one of the sets it held before, what Undo and Redo send is
// what the set then holds, and "Save Overwrite" writes one of those sets.
// And in every form, after a set is shown again with the values it held
// (another row and back, the list reloaded, saved and read back, its file
// written in another order, its unsaved changes read back): its history
// is kept, and Undo and Redo give each former value back to the set, the
// screen and the keyboard.  And with the mouse on the file list: an edit
// goes to the set of the current row and into that set's history only,
// however the rows were selected before (Ctrl+click, a click on a row that
// was already the only selected one).

#include "tests/devform/emuformwrites.h"
#include "tests/devform/formsteps.h"
#include "tests/devform/keyboardkeys.h"
#include "tests/support/testmain.h"

#include "lb/source/gui/filechooser.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::emu::ParameterKey;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// Two plain items of a TONE set, each shown by a dial of the screen.
const int kChorusId = 49; // TONE_TONE_SYS_FX_SEND_CHO_SEND
const int kReverbId = 50; // TONE_TONE_SYS_FX_SEND_REV_SEND
const QString kChorus = QStringLiteral("|TONE_TONE_SYS_FX_SEND_CHO_SEND|0");
const QString kReverb = QStringLiteral("|TONE_TONE_SYS_FX_SEND_REV_SEND|0");
// The keyboard set the receives read: User 3.
const int kUserEntry = 2;
const int kUserNumber = 3;

// How the user makes the other row current.
enum class ToOtherRow {
  Click,      // a mouse click on it
  SelectCall, // the form's selectPsFile
  MenuDown,   // "Set Editing Ps File Down"
  CtrlDown,   // Ctrl+Down on the list: the current row moves, the selection stays
};

// The bound control of the form's set whose object name matches, visible
// ones first.
EditorPartsMixin *namedControl(EditorFormBase *form, const QString &names) {
  const QRegularExpression pattern(QStringLiteral("^(%1)$").arg(names));
  EditorPartsMixin *hidden = nullptr;
  for (EditorPartsMixin *part : containerParts(form->screen(), form->psDataContainer())) {
    if (!pattern.match(part->widget()->objectName()).hasMatch() || !part->widget()->isEnabled())
      continue;
    if (part->widget()->isVisibleTo(form))
      return part;
    if (!hidden)
      hidden = part;
  }
  return hidden;
}

// A shown form of the category on sets a (row 0) and b (row 1), both
// empty files.
std::unique_ptr<EditorFormBase> openTwoEmptySets(Env &env, int category) {
  env.writeDeveloperLists();
  env.list(category, 0, "a\nb\n", 2);
  env.writeSet(category, "a", {});
  env.writeSet(category, "b", {});
  return std::unique_ptr<EditorFormBase>(openEditorForm(PS::Category(category)));
}

// "index/count" of the history of the shown set.
QString historyOf(EditorFormBase *form) {
  UndoBuffer *b = form->screen()->undoBuffer();
  return QStringLiteral("%1/%2").arg(b->currentIndex()).arg(b->count());
}

enum class Road { CopyFrom, Import, Reset, Receive, BulkReceive, PasteAll, SavedByOtherForm, RewrittenOutside };

QString pairText(const PsDataContainer *c) {
  return QStringLiteral("%1/%2").arg(c->valueForKey(kChorus), c->valueForKey(kReverb));
}

// The values of a set as the keyboard and the screen see them: an item
// held at its default is the same set as one not held at all.
PsDataContainer::ValueMap effective(const PsDataContainer::ValueMap &values) {
  PsDataContainer defaults(PS::TONE);
  PsDataContainer::ValueMap held;
  for (auto it = values.constBegin(); it != values.constEnd(); ++it)
    if (it.value() != defaults.defaultValue(it.key()))
      held.insert(it.key(), it.value());
  return held;
}

// The set a file holds, read as the form reads it.
PsDataContainer::ValueMap setInFile(const QString &path) {
  PsDataContainer set(PS::TONE);
  set.load(path, QStringLiteral("a"), PS::PRESET, 0);
  return effective(set.values);
}

EditorPartsDial2 *dial(EditorFormBase *form, const char *name) {
  return form->screen()->findChild<EditorPartsDial2 *>(QLatin1String(name));
}

// The user turns the two dials of the screen.
void turnDials(EditorFormBase *form, int chorus, int reverb) {
  dial(form, "chorusSend")->setValue(chorus);
  dial(form, "reverbSend")->setValue(reverb);
}

// How a set is shown again with the values it holds.
enum class Again {
  OtherRow,          // another row, then its row again
  ReloadList,        // "Reload List Items" (its row is the first)
  Saved,             // "Save Overwrite", another row, its row
  RewrittenReordered, // saved, another program writes its lines in reverse order, shown again
  BufferAfterFileWritten // unsaved; another program writes its file; shown again from its buffer
};

// Another program writes the file: the same lines, the last first.
bool rewriteReversed(const QString &path) {
  QList<QByteArray> lines = readFile(path).split('\n');
  lines.removeAll(QByteArray());
  std::reverse(lines.begin(), lines.end());
  return writeFile(path, lines.join('\n') + '\n');
}

} // namespace

Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(ToOtherRow)
Q_DECLARE_METATYPE(Again)

class TstFormUndo : public QObject {
  Q_OBJECT
  EmuFormWrites m_keyboard;

  // Every write that reached the keyboard since the last look carries the
  // value the set holds for its item now; the dials show the set.
  static bool sentAndShownAsHeld(EditorFormBase *form, const QList<EmuFormWrites::Write> &writes) {
    const PsDataContainer *c = form->psDataContainer();
    for (const EmuFormWrites::Write &w : writes) {
      // Writes of other categories (the keyboard's part told which tone
      // to sound) carry no value of the set.
      if (w.first.category != PS::TONE)
        continue;
      // The items the sets hold have no blocks.
      if (w.first.blocks[0] != 0) {
        qWarning("item %d block %d was sent, which no set holds", w.first.id, w.first.blocks[0]);
        return false;
      }
      const int held = c->intValueForKey(c->makeKey(w.first.id, {}, uint(w.first.index)));
      if (int(w.second) != held) {
        qWarning("item %d was sent as %u while the set holds %d", w.first.id, w.second, held);
        return false;
      }
    }
    if (dial(form, "chorusSend")->value() != c->intValueForKey(kChorus) ||
        dial(form, "reverbSend")->value() != c->intValueForKey(kReverb)) {
      qWarning("the dials show %d/%d, the set holds %s", dial(form, "chorusSend")->value(),
               dial(form, "reverbSend")->value(), qPrintable(pairText(c)));
      return false;
    }
    return true;
  }

  // The set, the control and the keyboard hold the control's shown value
  // `shown`; with `sent`, that value was written to the keyboard since the
  // last look.  Empty when so, else what differs.
  QString holds(EditorFormBase *form, EditorPartsMixin *part, const QString &key, const QString &shown,
                bool sent) {
    PsDataContainer *c = form->psDataContainer();
    const int value = c->toIntValueForKey(part->ownerEditor->storedValue(part, shown), key);
    const kiv::emu::ParameterKey where = keyboardKey(c, key, c->memoryType, c->dataNumber);
    const auto writes = m_keyboard.takeWrites();
    QStringList wrong;
    if (c->intValueForKey(key) != value)
      wrong << QStringLiteral("the set holds %1 (%2)").arg(c->valueForKey(key)).arg(c->intValueForKey(key));
    if (part->valueString() != shown)
      wrong << QStringLiteral("the control shows %1").arg(part->valueString());
    bool written = false;
    for (const EmuFormWrites::Write &w : writes)
      written = written || (w.first == where && int(w.second) == value);
    if (sent && !written)
      wrong << QStringLiteral("%1 was not sent").arg(value);
    if (sent && int(m_keyboard.keyboard()->value(where)) != value)
      wrong << QStringLiteral("the keyboard holds %1").arg(m_keyboard.keyboard()->value(where));
    return wrong.isEmpty() ? QString()
                           : QStringLiteral("%1 should be %2 (%3): %4")
                                 .arg(key, shown).arg(value).arg(wrong.join(QStringLiteral("; ")));
  }

  // Shows set a (row 0) again by `road`; `outsideLine` is a line another
  // program writes into its file.
  void showAgain(EditorFormBase *form, Again road, const QByteArray &outsideLine) {
    const QString path = form->psFilePath("a");
    switch (road) {
    case Again::OtherRow:
      form->selectPsFile(1);
      form->selectPsFile(0);
      break;
    case Again::ReloadList:
      QVERIFY(trigger(form, "Reload List Items"));
      break;
    case Again::Saved:
    case Again::RewrittenReordered:
      QVERIFY(trigger(form, "Save Overwrite"));
      QVERIFY(!rowHighlighted(form, 0));
      form->selectPsFile(1);
      if (road == Again::RewrittenReordered)
        QVERIFY(rewriteReversed(path));
      form->selectPsFile(0);
      break;
    case Again::BufferAfterFileWritten:
      QVERIFY(rowHighlighted(form, 0));
      form->selectPsFile(1);
      // Whatever the file now holds, the set shows its unsaved changes.
      QVERIFY(writeFile(path, readFile(path) + outsideLine));
      QVERIFY(rewriteReversed(path));
      form->selectPsFile(0);
      QVERIFY(rowHighlighted(form, 0));
      break;
    }
    QCOMPARE(form->currentPsName(), QStringLiteral("a"));
  }

private slots:
  void initTestCase() { QVERIFY(m_keyboard.install(true)); }
  void cleanupTestCase() { m_keyboard.uninstall(); }
  void init() { m_keyboard.clear(); }
  // What the shown set holds for the key, as the control's value or
  // "(not held)"; else what is wrong: every write of the key since the last
  // look went to the shown set's place on the keyboard with the value the
  // set holds, and the keyboard holds it.
  QString heldAndSent(EditorFormBase *form, EditorPartsMixin *part, const QString &key) {
    PsDataContainer *c = form->psDataContainer();
    const auto writes = m_keyboard.takeWrites();
    const ParameterKey here = keyboardKey(c, key, c->memoryType, c->dataNumber);
    bool sentHere = false;
    for (const EmuFormWrites::Write &w : writes) {
      ParameterKey other = w.first;
      other.number = here.number;
      if (!(other == here))
        continue;
      if (w.first.number != here.number)
        return QStringLiteral("%1 was sent to set number %2").arg(w.second).arg(w.first.number);
      if (int(w.second) != c->intValueForKey(key))
        return QStringLiteral("%1 was sent while the set holds %2").arg(w.second).arg(c->intValueForKey(key));
      sentHere = true;
    }
    if (sentHere && int(m_keyboard.keyboard()->value(here)) != c->intValueForKey(key))
      return QStringLiteral("the keyboard holds %1").arg(m_keyboard.keyboard()->value(here));
    if (!c->values.contains(key))
      return QStringLiteral("(not held)");
    return part->ownerEditor->shownValue(part, c->valueForKey(key));
  }

  void cleanup() {
    FormDialogs::setExecHandler({});
    kiv::lorb::gui::FileChooser::setOpenFileHandler({});
  }

  // Set a holds 10/5 in its file; the dials make it 33/5, then 33/7; the
  // road replaces it by 77/66.  Then Undo, Redo, Undo, Undo, Redo, Redo,
  // Undo, Redo and "Save Overwrite".
  void undoAfterWholeSetReplacement_data() {
    QTest::addColumn<Road>("road");
    QTest::addColumn<QString>("afterUndo"); // what the first Undo leaves
    // A replacement starts the set's undo history afresh: Undo changes
    // nothing.  A paste is one undo step of its own: Undo gives back the
    // whole set before it.
    QTest::newRow("Copy From Existing File") << Road::CopyFrom << "77/66";
    QTest::newRow("Import Existing File over the set") << Road::Import << "77/66";
    QTest::newRow("Reset Current Data") << Road::Reset << "10/5";
    QTest::newRow("Receive All Parameters") << Road::Receive << "77/66";
    QTest::newRow("Receive All Parameters (by Bulk Dump)") << Road::BulkReceive << "77/66";
    QTest::newRow("Paste All Tone") << Road::PasteAll << "33/7";
    QTest::newRow("reloaded after another form saved it") << Road::SavedByOtherForm << "77/66";
    QTest::newRow("reloaded after another program wrote other values") << Road::RewrittenOutside << "77/66";
  }

  void undoAfterWholeSetReplacement() {
    QFETCH(Road, road);
    QFETCH(QString, afterUndo);
    Env env;
    env.list(PS::TONE, 0, "a\nb\n", 2);
    env.writeSet(PS::TONE, "a", {{kChorus, "10"}, {kReverb, "5"}});
    env.writeSet(PS::TONE, "b", {{kChorus, "77"}, {kReverb, "66"}});
    // Files of other folders: x to copy from, and another set named a.
    const QString other = env.dir.filePath("elsewhere");
    const QByteArray replacementText = kChorus.toUtf8() + "\t77\n" + kReverb.toUtf8() + "\t66\n";
    QVERIFY(writeFile(other + "/x.tone", replacementText));
    QVERIFY(writeFile(other + "/a.tone", replacementText));

    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE, nullptr, false));
    form->selectPsFile(0);
    PsDataContainer *c = form->psDataContainer();
    QVERIFY(dial(form.get(), "chorusSend") && dial(form.get(), "reverbSend"));
    QCOMPARE(pairText(c), QString("10/5"));
    // Every set the set was: only these may ever be shown, sent or saved.
    QList<PsDataContainer::ValueMap> existed{effective(c->values)};
    dial(form.get(), "chorusSend")->setValue(33);
    existed << effective(c->values);
    dial(form.get(), "reverbSend")->setValue(7);
    existed << effective(c->values);
    QCOMPARE(pairText(c), QString("33/7"));
    QVERIFY(form->screen()->canUndo());

    switch (road) {
    case Road::CopyFrom:
    case Road::Import: {
      const QString chosen = other + (road == Road::CopyFrom ? "/x.tone" : "/a.tone");
      kiv::lorb::gui::FileChooser::setOpenFileHandler(
          [=](QWidget *, const QString &, const QString &, const QString &) { return chosen; });
      env.boxes->defaultAnswer = QMessageBox::Yes; // replace a and drop its changes
      QVERIFY(trigger(form.get(), road == Road::CopyFrom ? "Copy From Existing File" : "Import Existing File"));
      break;
    }
    case Road::Reset:
      QVERIFY(trigger(form.get(), "Reset Current Data"));
      break;
    case Road::Receive:
      m_keyboard.keyboard()->setValue(ParameterKey(PS::TONE, PS::USER, kUserNumber, kChorusId, 0), 77);
      m_keyboard.keyboard()->setValue(ParameterKey(PS::TONE, PS::USER, kUserNumber, kReverbId, 0), 66);
      answerSelection(kUserEntry, kUserNumber);
      QVERIFY(trigger(form.get(), "Receive All Parameters"));
      break;
    case Road::BulkReceive: {
      PsDataContainer onKeyboard(PS::TONE);
      onKeyboard.values.insert(kChorus, "77");
      onKeyboard.values.insert(kReverb, "66");
      m_keyboard.bulk()->setArea(PS::TONE, PS::USER, kUserNumber, kiv::ted::data::toBulkImage(&onKeyboard));
      answerSelection(kUserEntry, kUserNumber);
      QVERIFY(trigger(form.get(), "Receive All Parameters (by Bulk Dump)"));
      break;
    }
    case Road::PasteAll:
      form->selectPsFile(1);
      QVERIFY(screenAction(form.get(), "Copy All Tone"));
      screenAction(form.get(), "Copy All Tone")->trigger();
      form->selectPsFile(0);
      QCOMPARE(pairText(c), QString("33/7")); // from its unsaved buffer
      QVERIFY(screenAction(form.get(), "Paste All Tone"));
      screenAction(form.get(), "Paste All Tone")->trigger();
      break;
    case Road::SavedByOtherForm: {
      QVERIFY(trigger(form.get(), "Save Overwrite"));
      form->selectPsFile(1);
      // Another form on the same folder changes a and saves it.
      std::unique_ptr<EditorFormBase> second(openEditorForm(PS::TONE, nullptr, false));
      second->selectPsFile(0);
      QCOMPARE(pairText(second->psDataContainer()), QString("33/7"));
      turnDials(second.get(), 77, 66);
      QVERIFY(trigger(second.get(), "Save Overwrite"));
      second.reset();
      form->selectPsFile(0);
      break;
    }
    case Road::RewrittenOutside:
      QVERIFY(trigger(form.get(), "Save Overwrite"));
      form->selectPsFile(1);
      QVERIFY(writeFile(form->psFilePath("a"), kReverb.toUtf8() + "\t66\r\n" + kChorus.toUtf8() + "\t77\r\n"));
      form->selectPsFile(0);
      break;
    }
    QCOMPARE(pairText(c), road == Road::Reset ? QString("10/5") : QString("77/66"));
    existed << effective(c->values);
    m_keyboard.takeWrites();

    int step = 0;
    for (const char *command : {"Undo", "Redo", "Undo", "Undo", "Redo", "Redo", "Undo", "Redo"}) {
      ++step;
      QVERIFY(trigger(form.get(), command));
      const auto writes = m_keyboard.takeWrites();
      QVERIFY2(existed.contains(effective(c->values)),
               qPrintable(QStringLiteral("after step %1 (%2) the set holds %3, a set it never was")
                              .arg(step)
                              .arg(command, pairText(c))));
      QVERIFY2(sentAndShownAsHeld(form.get(), writes), qPrintable(QStringLiteral("step %1 (%2)").arg(step).arg(command)));
      if (step == 1)
        QCOMPARE(pairText(c), afterUndo);
    }
    QVERIFY(trigger(form.get(), "Save Overwrite"));
    QVERIFY2(existed.contains(setInFile(form->psFilePath("a"))), readFile(form->psFilePath("a")).constData());
    QVERIFY(m_keyboard.takeWrites().isEmpty());
  }

  // Set a as "Create New File" made it; a control of the screen is changed,
  // the set is shown again by the road, changed again, shown again; then
  // Undo, Undo, Redo, Redo: each gives the former value back to the set,
  // the control and the keyboard.
  void undoAfterShowingAgain_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<Again>("road");
    const QList<QPair<Again, const char *>> roads{
        {Again::OtherRow, "another row and back"},
        {Again::ReloadList, "Reload List Items"},
        {Again::Saved, "Save Overwrite, another row and back"},
        {Again::RewrittenReordered, "saved, rewritten in another order"},
        {Again::BufferAfterFileWritten, "unsaved, its file written"}};
    // Every form another row and back; every road in the form whose screen
    // adds a value of its own when it shows a set again.
    for (const auto &form : editorForms())
      for (const auto &road : roads)
        if (road.first == Again::OtherRow || form.first == PS::TONE)
          QTest::addRow("%s: %s", qPrintable(form.second), road.second) << form.first << road.first;
  }

  void undoAfterShowingAgain() {
    QFETCH(int, category);
    QFETCH(Again, road);
    Env env;
    env.writeDeveloperLists();
    env.list(category, 0, "//NA\nb\n", 2);
    env.writeSet(category, "b", {});
    {
      std::unique_ptr<EditorFormBase> maker(openEditorForm(PS::Category(category), nullptr, false));
      QCOMPARE(maker->currentPsName(), QStringLiteral("//NA"));
      env.typedNames << "a";
      QVERIFY(trigger(maker.get(), "Create New File"));
      QCOMPARE(maker->currentPsName(), QStringLiteral("a"));
      QVERIFY(!rowHighlighted(maker.get(), 0));
    }
    // The form opens on a's row, shown (a screen may build its units when
    // it is first shown).
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::Category(category)));
    QCOMPARE(memTypeBox(form.get())->currentIndex(), 0);
    QCOMPARE(form->currentPsName(), QStringLiteral("a"));
    QVERIFY(form->screen()->isEnabled());
    QPointer<QWidget> control;
    EditorPartsMixin *part = firstEditableControl(form.get());
    // The curve-table screens change a whole curve at once through their
    // graph, and the SYSTEM screen only opens the RAM monitors: no control
    // of theirs holds one value of the set.
    if (!part && (category == PS::TABLE || category == PS::EXTTBL || category == PS::SYSTEM))
      QSKIP("no control of the screen holds one value of the set");
    QVERIFY2(part, "no control of the set a user reaches");
    control = part->widget();
    const QString key = part->ownerEditor->partKey(control);
    QStringList values{part->valueString()};
    m_keyboard.takeWrites();

    for (int round = 1; round <= 2; ++round) {
      values << anotherValue(part, values);
      part->setValueFromString(values.last());
      QString wrong = holds(form.get(), part, key, values.last(), true);
      QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
      showAgain(form.get(), road,
                key.toUtf8() + '\t' + part->ownerEditor->storedValue(part, values.first()).toUtf8() + '\n');
      if (QTest::currentTestFailed())
        return;
      QVERIFY2(control, "the control went when the set was shown again");
      wrong = holds(form.get(), part, key, values.last(), false);
      QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("shown again (round %1): %2").arg(round).arg(wrong)));
    }
    const QList<QPair<const char *, int>> steps{{"Undo", 1}, {"Undo", 0}, {"Redo", 1}, {"Redo", 2}};
    for (const auto &step : steps) {
      QVERIFY(trigger(form.get(), step.first));
      const QString wrong = holds(form.get(), part, key, values.at(step.second), true);
      QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after %1 to %2: %3")
                                               .arg(QString::fromLatin1(step.first), values.at(step.second), wrong)));
    }
  }

  // Sets a (row 0) and b (row 1), both empty; the form opens on a.  The
  // user Ctrl+clicks b, then Ctrl+clicks a (a is current; b stays
  // selected); with `editA`, sets the control to 30 in a; makes b current
  // by the road and sets the control to 12; clicks a.  Then Undo, Undo,
  // Redo, Redo, "Save Overwrite" of a, a click on b and "Save Overwrite"
  // of b: each set holds, sends and saves its own edit, and its history
  // holds only that edit.
  void editGoesToTheCurrentRowsSet_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("controls");
    QTest::addColumn<ToOtherRow>("road");
    QTest::addColumn<bool>("editA");
    const QList<QPair<ToOtherRow, const char *>> roads{{ToOtherRow::Click, "click"},
                                                       {ToOtherRow::SelectCall, "selectPsFile"},
                                                       {ToOtherRow::MenuDown, "Set Editing Ps File Down"},
                                                       {ToOtherRow::CtrlDown, "Ctrl+Down"}};
    for (const bool editA : {true, false}) {
      const char *edits = editA ? "a and b edited" : "b edited";
      for (const auto &road : roads)
        QTest::addRow("TONE LFO amp mod depth, %s, %s", road.second, edits)
            << int(PS::TONE) << "lfoAmpModDepth" << road.first << editA;
      QTest::addRow("PATCH part volume, click, %s", edits)
          << int(PS::PATCH) << "volume|mixerVol" << ToOtherRow::Click << editA;
      QTest::addRow("PATCH reverb send, click, %s", edits)
          << int(PS::PATCH) << "reverbSend|mixerRevSend" << ToOtherRow::Click << editA;
      QTest::addRow("SPLIT volume, click, %s", edits) << int(PS::SPLIT) << "ampVolume" << ToOtherRow::Click << editA;
    }
  }

  void editGoesToTheCurrentRowsSet() {
    QFETCH(int, category);
    QFETCH(QString, controls);
    QFETCH(ToOtherRow, road);
    QFETCH(bool, editA);
    Env env;
    std::unique_ptr<EditorFormBase> form = openTwoEmptySets(env, category);
    QVERIFY(form && QTest::qWaitForWindowExposed(form.get()));
    PsDataContainer *c = form->psDataContainer();
    QCOMPARE(form->currentPsName(), QStringLiteral("a"));

    clickPsRow(form.get(), 1, Qt::ControlModifier);
    QCOMPARE(selectedRowNames(form.get()), QStringList({"a", "b"}));
    QCOMPARE(c->name, QStringLiteral("b"));
    // Ctrl+click on the selected row a makes it current: the set shown is
    // a selected one.
    clickPsRow(form.get(), 0, Qt::ControlModifier);
    QCOMPARE(form->currentPsName(), QStringLiteral("a"));
    QCOMPARE(selectedRowNames(form.get()), QStringList({"a", "b"}));
    QCOMPARE(c->name, QStringLiteral("a"));

    EditorPartsMixin *part = namedControl(form.get(), controls);
    QVERIFY2(part, qPrintable(controls));
    const QString key = keyOf(part);
    QCOMPARE(c->values.contains(key), false);
    m_keyboard.takeWrites();
    if (editA) {
      part->setValueFromString("30");
      QCOMPARE(heldAndSent(form.get(), part, key), QStringLiteral("30"));
      QCOMPARE(historyOf(form.get()), QStringLiteral("1/2"));
    }

    switch (road) {
    case ToOtherRow::Click:
      clickPsRow(form.get(), 1);
      break;
    case ToOtherRow::SelectCall:
      form->selectPsFile(1);
      break;
    case ToOtherRow::MenuDown:
      QVERIFY(trigger(form.get(), "Set Editing Ps File Down"));
      break;
    case ToOtherRow::CtrlDown:
      tree(form.get())->setFocus();
      QTest::keyClick(tree(form.get()), Qt::Key_Down, Qt::ControlModifier);
      break;
    }
    QCOMPARE(form->currentPsName(), QStringLiteral("b"));
    QCOMPARE(c->name, QStringLiteral("b"));
    QVERIFY(form->screen()->isEnabled());
    QCOMPARE(heldAndSent(form.get(), part, key), QStringLiteral("(not held)"));
    QCOMPARE(historyOf(form.get()), QStringLiteral("0/1"));
    part->setValueFromString("12");
    QCOMPARE(heldAndSent(form.get(), part, key), QStringLiteral("12"));
    QCOMPARE(historyOf(form.get()), QStringLiteral("1/2"));

    clickPsRow(form.get(), 0);
    QCOMPARE(form->currentPsName(), QStringLiteral("a"));
    QCOMPARE(selectedRowNames(form.get()), QStringList({"a"}));
    QCOMPARE(c->name, QStringLiteral("a"));
    const QString edited = editA ? QStringLiteral("30") : QStringLiteral("(not held)");
    QCOMPARE(heldAndSent(form.get(), part, key), edited);
    QCOMPARE(historyOf(form.get()), editA ? QStringLiteral("1/2") : QStringLiteral("0/1"));
    const QList<QPair<const char *, bool>> steps{{"Undo", false}, {"Undo", false}, {"Redo", true}, {"Redo", true}};
    for (const auto &step : steps) {
      QVERIFY(trigger(form.get(), step.first));
      QCOMPARE(c->name, QStringLiteral("a"));
      QVERIFY2(heldAndSent(form.get(), part, key) == (step.second ? edited : QStringLiteral("(not held)")),
               qPrintable(QStringLiteral("after %1 set a holds %2, history %3")
                              .arg(QLatin1String(step.first), heldAndSent(form.get(), part, key),
                                   historyOf(form.get()))));
    }
    QVERIFY(trigger(form.get(), "Save Overwrite"));
    PsDataContainer saved{PS::Category(category)};
    saved.load(form->psFilePath("a"), "a", PS::PRESET, 0);
    QCOMPARE(saved.values.contains(key) ? part->ownerEditor->shownValue(part, saved.valueForKey(key))
                                        : QStringLiteral("(not held)"),
             edited);

    clickPsRow(form.get(), 1);
    QCOMPARE(c->name, QStringLiteral("b"));
    QCOMPARE(heldAndSent(form.get(), part, key), QStringLiteral("12"));
    QCOMPARE(historyOf(form.get()), QStringLiteral("1/2"));
    QVERIFY(trigger(form.get(), "Save Overwrite"));
    saved.load(form->psFilePath("b"), "b", PS::PRESET, 1);
    QCOMPARE(part->ownerEditor->shownValue(part, saved.valueForKey(key)), QStringLiteral("12"));
  }

  // Sets a and b selected together (Ctrl+click): the edit goes to the
  // current set b and its history; a, linked, keeps what it held and its
  // own history, and Undo and Redo in b act on b alone.
  void editWithSeveralRowsSelected_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("controls");
    QTest::newRow("TONE") << int(PS::TONE) << "lfoAmpModDepth";
    QTest::newRow("PATCH") << int(PS::PATCH) << "volume|mixerVol";
    QTest::newRow("SPLIT") << int(PS::SPLIT) << "ampVolume";
  }

  void editWithSeveralRowsSelected() {
    QFETCH(int, category);
    QFETCH(QString, controls);
    Env env;
    std::unique_ptr<EditorFormBase> form = openTwoEmptySets(env, category);
    QVERIFY(form && QTest::qWaitForWindowExposed(form.get()));
    PsDataContainer *c = form->psDataContainer();
    EditorPartsMixin *part = namedControl(form.get(), controls);
    QVERIFY2(part, qPrintable(controls));
    const QString key = keyOf(part);
    part->setValueFromString("30");
    QCOMPARE(historyOf(form.get()), QStringLiteral("1/2"));

    clickPsRow(form.get(), 1, Qt::ControlModifier);
    QCOMPARE(selectedRowNames(form.get()), QStringList({"a", "b"}));
    QCOMPARE(c->name, QStringLiteral("b"));
    m_keyboard.takeWrites();
    part->setValueFromString("12");
    QCOMPARE(heldAndSent(form.get(), part, key), QStringLiteral("12"));
    QCOMPARE(historyOf(form.get()), QStringLiteral("1/2"));
    QVERIFY(trigger(form.get(), "Undo"));
    QCOMPARE(heldAndSent(form.get(), part, key), QStringLiteral("(not held)"));
    QVERIFY(trigger(form.get(), "Redo"));
    QCOMPARE(heldAndSent(form.get(), part, key), QStringLiteral("12"));

    clickPsRow(form.get(), 0);
    QCOMPARE(selectedRowNames(form.get()), QStringList({"a"}));
    QCOMPARE(c->name, QStringLiteral("a"));
    QCOMPARE(heldAndSent(form.get(), part, key), QStringLiteral("30"));
    QCOMPARE(historyOf(form.get()), QStringLiteral("1/2"));
    QVERIFY(trigger(form.get(), "Undo"));
    QCOMPARE(heldAndSent(form.get(), part, key), QStringLiteral("(not held)"));
    QVERIFY(trigger(form.get(), "Redo"));
    QCOMPARE(heldAndSent(form.get(), part, key), QStringLiteral("30"));
  }

  // Set a is changed by one action that writes many keys: on EXTTBL
  // "Linear" over a table of 256 values, on TONE "Paste All Tone" of set b.
  // The action, its Undo and its Redo each write a's unsaved buffer once
  // (none of the set's changes finds it rewritten before the action ends),
  // and the buffer then holds the set.
  void unsavedBufferWrittenOncePerAction_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("copied"); // the copy and paste of b, or empty
    QTest::newRow("EXTTBL: Linear") << int(PS::EXTTBL) << QString();
    QTest::newRow("TONE: Paste All Tone") << int(PS::TONE) << QStringLiteral("All Tone");
  }

  void unsavedBufferWrittenOncePerAction() {
    QFETCH(int, category);
    QFETCH(QString, copied);
    Env env;
    env.writeDeveloperLists();
    env.list(category, 0, "a\nb\n", 2);
    QList<QPair<QString, QString>> a, b;
    PsDataContainer keys{PS::Category(category)};
    if (category == PS::EXTTBL) {
      for (int i = 0; i < 256; ++i)
        a << qMakePair(keys.makeKey(0, kiv::lorb::sysex::BlockNumber{quint16(i)}, 0), QString::number(i * 13 % 5000));
    } else {
      a = {{kChorus, "10"}, {kReverb, "5"}};
      b = {{kChorus, "77"}, {kReverb, "66"}};
    }
    env.writeSet(category, "a", a);
    env.writeSet(category, "b", b);
    const QString buffers = env.dir.filePath("buffers");
    QVERIFY(QDir().mkpath(buffers));
    struct FolderBack {
      QString former;
      ~FolderBack() { EditorFormBase::setUnsavedBufferFolder(former); }
    } back{EditorFormBase::setUnsavedBufferFolder(buffers)};

    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::Category(category), nullptr, false));
    PsDataContainer *c = form->psDataContainer();
    std::function<void()> action;
    if (copied.isEmpty()) {
      auto *linear = form->screen()->findChild<QPushButton *>(QStringLiteral("straightButton"));
      QVERIFY(linear);
      action = [linear] { linear->click(); };
    } else {
      QAction *copy = screenAction(form.get(), QStringLiteral("Copy ") + copied);
      QAction *paste = screenAction(form.get(), QStringLiteral("Paste ") + copied);
      QVERIFY(copy && paste);
      form->selectPsFile(1);
      QCOMPARE(c->name, QStringLiteral("b"));
      copy->trigger();
      action = [paste] { paste->trigger(); };
    }
    form->selectPsFile(0);
    QCOMPARE(c->name, QStringLiteral("a"));
    const PsDataContainer::ValueMap before = c->values;

    // The buffer's content as the set's changes find it, and how often it
    // was found rewritten: each change reports itself after the form took it.
    const auto buffered = [&] {
      const QStringList files = QDir(buffers).entryList(QDir::Files);
      return files.size() == 1 ? readFile(QDir(buffers).filePath(files.first())) : QByteArray();
    };
    QByteArray seen = buffered();
    int rewrites = 0;
    const auto look = [&] {
      const QByteArray now = buffered();
      if (now != seen)
        ++rewrites;
      seen = now;
    };
    connect(c, qOverload<>(&PsDataContainer::changed), this, look);
    for (const char *step : {"the action", "Undo", "Redo"}) {
      rewrites = 0;
      if (QByteArray(step) == "the action")
        action();
      else
        QVERIFY(trigger(form.get(), step));
      // Written as the action ends, before the event loop runs again: a
      // program that ends then loses nothing of it.
      look();
      QVERIFY2((c->values == before) == (QByteArray(step) == "Undo"), step);
      QCOMPARE(QStringLiteral("%1: rewritten %2 time(s)").arg(QLatin1String(step)).arg(rewrites),
               QStringLiteral("%1: rewritten 1 time(s)").arg(QLatin1String(step)));
      QCOMPARE(seen, c->fileText());
    }
    disconnect(c, nullptr, this, nullptr);
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
  }
};

VQ_TEST_MAIN(TstFormUndo)
#include "tst_formundo.moc"

// What the user is in the middle of when an action of a developer editor
// form reads, saves, sends or leaves the shown set: an entry typed into a
// lookup box and not yet taken, or a slider held down.  Every such action
// (the form's commands by their keys or menu entries, a row of the list
// chosen by a click, the screen's pastes and "Default", closing) first
// ends the typing as leaving the box ends it and lets the held control go
// as its release does, in the set they were made for: the entry is one
// step of that set, sent and buffered, and the drag is one step of it;
// then the action runs on what the screen shows.
//
// And the list: the set the form shows and edits is always one the list
// highlights (the current row is a selected one), however the current row
// was moved (Ctrl with an arrow key, Ctrl+click, Ctrl+Space).

#include "tests/devform/emuformwrites.h"
#include "tests/devform/formsteps.h"
#include "tests/devform/keyboardkeys.h"
#include "tests/devform/menugesture.h"
#include "tests/support/testmain.h"

#include "lb/source/gui/detachabletabwidget.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;
using Values = QList<QPair<QString, QString>>;
using ValueMap = PsDataContainer::ValueMap;

namespace {

const QString kOutCh = QStringLiteral("0|PATCH_ETC_MIDI_OUTCH|0");
const QString kVolume = QStringLiteral("0|PATCH_PART_VOLUME|0");
const QString kPan = QStringLiteral("0|PATCH_PART_PAN|0");

// The action that meets the typing or the held control.
enum class Action {
  SaveOverwrite, // Ctrl+S
  SaveAs,        // Shift+Ctrl+S, the name "c"
  SendAll,       // Ctrl+Shift+Alt+F1
  Receive,       // Ctrl+Shift+Alt+F2, from another keyboard set
  Undo,          // "Undo"
  Redo,          // "Redo", with a step of another control undone before
  ReloadList,    // Ctrl+L
  MoveDownKey,   // Ctrl+Shift+Down, "Set Editing Ps File Down"
  MoveDownMenu,  // the menu entry "Set Editing Ps File Down"
  ClickRowB,     // a click on row b of the list
  SelectCall,    // the form's selectPsFile
  PasteZone,     // "Paste Zone 1" (the part items of zone 2 copied)
  DefaultOther,  // "Default" on zone 1's pan dial
  DefaultSame,   // "Default" on the box itself
  Close,         // the form's window closed, its unsaved set saved
};

// Where the typing is done: in the form's window, or in the zone tab
// detached into a window of its own.
enum class Where { Form, DetachedTab };

QList<LookupComboBox *> boxesNamed(EditorFormBase *form, const QString &name) {
  QList<LookupComboBox *> boxes;
  for (EditorPartsMixin *part : containerParts(form->screen(), form->psDataContainer()))
    if (auto *box = dynamic_cast<LookupComboBox *>(part))
      if (box->objectName() == name)
        boxes.append(box);
  return boxes;
}

EditorPartsMixin *partNamed(EditorFormBase *form, const QString &name) {
  for (EditorPartsMixin *part : containerParts(form->screen(), form->psDataContainer()))
    if (part->widget()->objectName() == name)
      return part;
  return nullptr;
}

kiv::lorb::gui::DetachableTabWidget *tabsOf(EditorFormBase *form) {
  return form->screen()->findChild<kiv::lorb::gui::DetachableTabWidget *>();
}

// A key as the window system delivers it.
void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(window->windowHandle(), key, modifiers);
  QCoreApplication::processEvents();
}

void moveHeld(QWidget *w, const QPoint &at) {
  QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  QCoreApplication::processEvents();
}

// "index/count" of a history.
QString historyText(UndoBuffer *b) { return QStringLiteral("%1/%2").arg(b->currentIndex()).arg(b->count()); }

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Where)

namespace {
// How a drag of a fader ends.
enum class DragEnd {
  Release,     // the button let go
  FocusLoss,   // another window is activated while the button is held
  Hide,        // the fader is hidden (its window closed)
  Undo,        // the menu entry "Undo" while the button is held
  RowMove,     // the menu entry "Set Editing Ps File Up" while held
};
} // namespace
Q_DECLARE_METATYPE(DragEnd)

class TstSettleEditing : public QObject {
  Q_OBJECT
  EmuFormWrites m_keyboard;
  std::unique_ptr<Env> m_env;
  std::unique_ptr<EditorFormBase> m_form;

  // The form of the category on set a (row 0), b (row 1) beside it, shown
  // and active.
  EditorFormBase *openOn(int category, const Values &a, const Values &b) {
    m_env.reset(new Env);
    m_env->writeDeveloperLists();
    m_env->list(category, 0, "a\nb\n", 2);
    m_env->writeSet(category, "a", a);
    m_env->writeSet(category, "b", b);
    m_form.reset(openEditorForm(PS::Category(category), nullptr, true));
    memTypeBox(m_form.get())->setCurrentIndex(0);
    m_form->selectPsFile(0);
    QApplication::setActiveWindow(m_form.get());
    if (!QTest::qWaitForWindowActive(m_form.get()))
      return nullptr;
    return m_form.get();
  }

  // The value the keyboard holds for a key of set a (Preset 0).
  quint32 keyboardHolds(PsDataContainer *c, const QString &key, int number = 0) {
    m_keyboard.takeWrites();
    return m_keyboard.keyboard()->value(keyboardKey(c, key, PS::PRESET, number));
  }

  // The set a file holds, or the unsaved buffer when `buffered`.
  ValueMap savedSet(int category, const QString &name) {
    PsDataContainer saved{PS::Category(category)};
    saved.load(m_form->psFilePath(name), name, PS::PRESET, 0);
    return saved.values;
  }

  // Runs the action in `window` (the form's window or the detached tab's).
  void act(Action action, QWidget *window) {
    EditorFormBase *form = m_form.get();
    switch (action) {
    case Action::SaveOverwrite:
      // Ctrl+S is the form window's key; from another window the menu entry
      // is clicked.
      if (window == form)
        press(window, Qt::Key_S, Qt::ControlModifier);
      else
        QVERIFY(trigger(form, QStringLiteral("Save Overwrite")));
      break;
    case Action::SaveAs:
      m_env->typedNames << QStringLiteral("c");
      press(form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
      break;
    case Action::SendAll:
      press(form, Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
      break;
    case Action::Receive:
      answerSelection(0, 1);
      press(form, Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
      break;
    case Action::Undo:
    case Action::Redo:
      // The menu entry: Ctrl+Z and Ctrl+Y in the box being typed into are
      // the field's own undo and redo of the typing.
      QVERIFY(trigger(form, action == Action::Undo ? QStringLiteral("Undo") : QStringLiteral("Redo")));
      break;
    case Action::ReloadList:
      press(form, Qt::Key_L, Qt::ControlModifier);
      break;
    case Action::MoveDownKey:
      press(form, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
      break;
    case Action::MoveDownMenu:
      QVERIFY(trigger(form, QStringLiteral("Set Editing Ps File Down")));
      break;
    case Action::ClickRowB:
      clickPsRow(form, 1);
      break;
    case Action::SelectCall:
      form->selectPsFile(1);
      break;
    case Action::PasteZone:
      QVERIFY(triggerScreenAction(form, QStringLiteral("Paste Zone 1")));
      break;
    case Action::DefaultOther:
    case Action::DefaultSame: {
      EditorPartsMixin *part = action == Action::DefaultSame ? boxesNamed(form, QStringLiteral("midiOutCh")).value(0)
                                                             : partNamed(form, QStringLiteral("mixerPan"));
      QVERIFY(part);
      QAction *toDefault = defaultAction(part);
      QVERIFY(toDefault);
      toDefault->trigger();
      break;
    }
    case Action::Close:
      // The question at close: every unsaved set ticked, OK.
      FormDialogs::setExecHandler([](QDialog *) { return int(QDialog::Accepted); });
      QVERIFY(form->close());
      break;
    }
    QCoreApplication::processEvents();
  }

  static bool leavesSetA(Action action) {
    return action == Action::MoveDownKey || action == Action::MoveDownMenu || action == Action::ClickRowB ||
           action == Action::SelectCall;
  }

private slots:
  void initTestCase() { QVERIFY(m_keyboard.install(true)); }
  void cleanupTestCase() { m_keyboard.uninstall(); }
  void init() {
    m_keyboard.clear();
    for (const auto &info : PS::allCategoryInfos())
      m_keyboard.keyboard()->forgetValues(info.category);
  }
  void cleanup() {
    if (m_form)
      if (kiv::lorb::gui::DetachableTabWidget *tabs = tabsOf(m_form.get()))
        tabs->closeDetachedWindows();
    m_form.reset();
    m_env.reset();
    FormDialogs::setExecHandler({});
    QApplication::setActiveWindow(nullptr);
  }

  void typedEntryEndsFirst_data();
  void typedEntryEndsFirst();
  void heldSliderEndsFirst_data();
  void heldSliderEndsFirst();
  void dragAfterUndoWhileHeldIsOneStep_data();
  void dragAfterUndoWhileHeldIsOneStep();
  void dragWithAnotherChangeKeepsTheOrder_data();
  void dragWithAnotherChangeKeepsTheOrder();
  void shownSetIsHighlighted_data();
  void shownSetIsHighlighted();
  void formKeyWhileCandidatesShown_data();
  void formKeyWhileCandidatesShown();
};

// PATCH set a, zone 1's MIDI Out Ch "4"; set b "7".  "12" is typed into the
// box (the candidate list then closed by the window system, so the window
// takes the action's key) and the action comes.
void TstSettleEditing::typedEntryEndsFirst_data() {
  QTest::addColumn<Action>("action");
  QTest::addColumn<Where>("where");
  const QList<QPair<Action, const char *>> actions{
      {Action::SaveOverwrite, "Save Overwrite (Ctrl+S)"},
      {Action::SaveAs, "Save As... (Shift+Ctrl+S)"},
      {Action::SendAll, "Send All Parameters"},
      {Action::Receive, "Receive All Parameters"},
      {Action::Undo, "Undo"},
      {Action::Redo, "Redo"},
      {Action::ReloadList, "Reload List Items (Ctrl+L)"},
      {Action::MoveDownKey, "Set Editing Ps File Down (Ctrl+Shift+Down)"},
      {Action::MoveDownMenu, "Set Editing Ps File Down (menu)"},
      {Action::ClickRowB, "click on row b"},
      {Action::SelectCall, "selectPsFile"},
      {Action::PasteZone, "Paste Zone 1"},
      {Action::DefaultOther, "Default on the pan dial"},
      {Action::DefaultSame, "Default on the box"},
      {Action::Close, "closing the form"},
  };
  for (const auto &a : actions)
    QTest::newRow(a.second) << a.first << Where::Form;
  for (Action a : {Action::ClickRowB, Action::SaveOverwrite, Action::Undo})
    QTest::newRow(qPrintable(QStringLiteral("detached tab, ") +
                             QLatin1String(std::find_if(actions.begin(), actions.end(), [a](const auto &p) {
                                             return p.first == a;
                                           })->second)))
        << a << Where::DetachedTab;
}

void TstSettleEditing::typedEntryEndsFirst() {
  QFETCH(Action, action);
  QFETCH(Where, where);
  // Zone 2's pan is what "Copy Zone 2" takes.
  EditorFormBase *form =
      openOn(PS::PATCH, {{kOutCh, "4"}, {kPan, "30"}, {QStringLiteral("1|PATCH_PART_PAN|0"), "90"}}, {{kOutCh, "7"}});
  QVERIFY(form);
  PsDataContainer *c = form->psDataContainer();
  LookupComboBox *box = boxesNamed(form, QStringLiteral("midiOutCh")).value(0);
  QVERIFY(box);
  QCOMPARE(box->ownerEditor->partKey(box), kOutCh);
  QCOMPARE(box->currentText(), QStringLiteral("4"));
  EditorWidgetBase *screen = form->screen();
  if (action == Action::PasteZone)
    QVERIFY(triggerScreenAction(form, QStringLiteral("Copy Zone 2")));
  if (action == Action::Redo) {
    // A step of the pan dial, undone: Redo has it to give back.
    EditorPartsMixin *pan = partNamed(form, QStringLiteral("mixerPan"));
    QVERIFY(pan);
    pan->setValueFromString(QStringLiteral("40"));
    QVERIFY(trigger(form, QStringLiteral("Undo")));
    QVERIFY(screen->canRedo());
  }
  const int stepsBefore = screen->undoBuffer()->currentIndex();
  UndoBuffer *historyA = screen->undoBuffer();
  m_keyboard.takeWrites();

  QWidget *window = form;
  if (where == Where::DetachedTab) {
    kiv::lorb::gui::DetachableTabWidget *tabs = tabsOf(form);
    QVERIFY(tabs);
    for (int i = 0; i < tabs->count() && window == form; ++i)
      if (tabs->widget(i)->isAncestorOf(box)) {
        tabs->detachTab(i, true);
        window = tabs->pageWidget(i);
      }
    QVERIFY(window != form);
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
  }
  // "12" typed, the list of candidates closed by the window system.
  QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
  QVERIFY(box->hasFocus());
  press(window, Qt::Key_A, Qt::ControlModifier);
  press(window, Qt::Key_1);
  press(window, Qt::Key_2);
  box->candidateList()->hide();
  QCoreApplication::processEvents();
  QCOMPARE(box->lineEdit()->text(), QStringLiteral("12"));
  QCOMPARE(c->valueForKey(kOutCh), QStringLiteral("4"));

  act(action, window);
  if (QTest::currentTestFailed())
    return;

  // The entry went into set a as one step of its own, and was sent.
  const QString stored12 = box->ownerEditor->storedValue(box, QStringLiteral("12"));
  const quint32 sent12 = quint32(c->toIntValueForKey(stored12, kOutCh));
  QVERIFY2(keyboardHolds(c, kOutCh) == sent12 || action == Action::Undo || action == Action::DefaultSame,
           qPrintable(QStringLiteral("the keyboard holds %1 for set a").arg(keyboardHolds(c, kOutCh))));
  switch (action) {
  case Action::SaveOverwrite:
    QCOMPARE(savedSet(PS::PATCH, "a").value(kOutCh), stored12);
    QCOMPARE(form->unsavedPsNames(), QStringList());
    QCOMPARE(box->currentText(), QStringLiteral("12"));
    break;
  case Action::SaveAs:
    QCOMPARE(savedSet(PS::PATCH, "c").value(kOutCh), stored12);
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    break;
  case Action::SendAll:
  case Action::ReloadList:
    QCOMPARE(c->valueForKey(kOutCh), stored12);
    QCOMPARE(box->currentText(), QStringLiteral("12"));
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    QCOMPARE(historyA->currentIndex(), stepsBefore + 1);
    break;
  case Action::Receive:
    // Set a then holds what keyboard set Preset 1 holds.
    QCOMPARE(c->name, QStringLiteral("a"));
    QCOMPARE(box->currentText(), box->ownerEditor->shownValue(box, c->valueForKey(kOutCh)));
    break;
  case Action::Undo:
    // The entry's step is the one undone: Redo gives it back.
    QCOMPARE(c->valueForKey(kOutCh), QStringLiteral("4"));
    QCOMPARE(box->currentText(), QStringLiteral("4"));
    QCOMPARE(keyboardHolds(c, kOutCh), quint32(c->toIntValueForKey(QStringLiteral("4"), kOutCh)));
    QVERIFY(screen->canRedo());
    QVERIFY(trigger(form, QStringLiteral("Redo")));
    QCOMPARE(c->valueForKey(kOutCh), stored12);
    QCOMPARE(box->currentText(), QStringLiteral("12"));
    break;
  case Action::Redo:
    // The entry is the latest step: nothing is left to redo.
    QCOMPARE(c->valueForKey(kOutCh), stored12);
    QCOMPARE(c->valueForKey(kPan), QStringLiteral("30"));
    QCOMPARE(historyA->currentIndex(), stepsBefore + 1);
    QVERIFY(!screen->canRedo());
    break;
  case Action::MoveDownKey:
  case Action::MoveDownMenu:
  case Action::ClickRowB:
  case Action::SelectCall: {
    QCOMPARE(form->currentPsName(), QStringLiteral("b"));
    QCOMPARE(c->name, QStringLiteral("b"));
    // (Ctrl+Shift+Down extends the selection by the list's rules for the
    // keys held; b, shown, is selected.)
    QVERIFY(selectedRowNames(form).contains(QStringLiteral("b")));
    QCOMPARE(box->currentText(), QStringLiteral("7"));
    QCOMPARE(c->valueForKey(kOutCh), QStringLiteral("7"));
    QCOMPARE(historyText(screen->undoBuffer()), QStringLiteral("0/1"));
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    QVERIFY(rowHighlighted(form, 0));
    QVERIFY(!rowHighlighted(form, 1));
    // Back on a: the entry, one step of a's history.
    clickPsRow(form, 0);
    QCOMPARE(c->name, QStringLiteral("a"));
    QCOMPARE(c->valueForKey(kOutCh), stored12);
    QCOMPARE(box->currentText(), QStringLiteral("12"));
    QCOMPARE(screen->undoBuffer()->currentIndex(), stepsBefore + 1);
    QVERIFY(trigger(form, QStringLiteral("Undo")));
    QCOMPARE(c->valueForKey(kOutCh), QStringLiteral("4"));
    break;
  }
  case Action::PasteZone:
    // The entry (an item the paste does not bring) and the paste: two steps.
    QCOMPARE(c->valueForKey(kOutCh), stored12);
    QCOMPARE(box->currentText(), QStringLiteral("12"));
    QCOMPARE(historyA->currentIndex(), stepsBefore + 2);
    QVERIFY(trigger(form, QStringLiteral("Undo")));
    QCOMPARE(c->valueForKey(kOutCh), stored12);
    QVERIFY(trigger(form, QStringLiteral("Undo")));
    QCOMPARE(c->valueForKey(kOutCh), QStringLiteral("4"));
    break;
  case Action::DefaultOther:
    QCOMPARE(c->valueForKey(kOutCh), stored12);
    QCOMPARE(box->currentText(), QStringLiteral("12"));
    QCOMPARE(c->valueForKey(kPan), c->defaultValue(kPan));
    QCOMPARE(historyA->currentIndex(), stepsBefore + 2);
    break;
  case Action::DefaultSame:
    // The entry, then the default: Undo gives the entry back.
    QCOMPARE(c->valueForKey(kOutCh), c->defaultValue(kOutCh));
    QCOMPARE(historyA->currentIndex(), stepsBefore + 2);
    QVERIFY(trigger(form, QStringLiteral("Undo")));
    QCOMPARE(c->valueForKey(kOutCh), stored12);
    QCOMPARE(box->currentText(), QStringLiteral("12"));
    break;
  case Action::Close:
    QVERIFY(!form->isVisible());
    QCOMPARE(savedSet(PS::PATCH, "a").value(kOutCh), stored12);
    break;
  }
}

// PATCH set a, zone 1's volume slider pressed and dragged (set a then holds
// what the slider shows), the action comes while the button is held, the
// pointer moves on and the button is let go: the drag is one step of set
// a, ended where the action came; nothing of it reaches set b.
void TstSettleEditing::heldSliderEndsFirst_data() {
  QTest::addColumn<Action>("action");
  QTest::newRow("Set Editing Ps File Down (Ctrl+Shift+Down)") << Action::MoveDownKey;
  QTest::newRow("selectPsFile") << Action::SelectCall;
  QTest::newRow("Save Overwrite (Ctrl+S)") << Action::SaveOverwrite;
  QTest::newRow("Send All Parameters") << Action::SendAll;
  QTest::newRow("Undo") << Action::Undo;
  QTest::newRow("Reload List Items (Ctrl+L)") << Action::ReloadList;
}

void TstSettleEditing::heldSliderEndsFirst() {
  QFETCH(Action, action);
  EditorFormBase *form = openOn(PS::PATCH, {{kVolume, "100"}}, {{kVolume, "50"}});
  QVERIFY(form);
  PsDataContainer *c = form->psDataContainer();
  auto *slider = qobject_cast<EditorPartsSlider *>(partNamed(form, QStringLiteral("mixerVol"))->widget());
  QVERIFY(slider && slider->isVisible());
  QCOMPARE(slider->value(), 100);
  EditorWidgetBase *screen = form->screen();
  UndoBuffer *historyA = screen->undoBuffer();
  QCOMPARE(historyText(historyA), QStringLiteral("0/1"));
  const QPoint from = sliderHandleRect(slider).center();
  QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 3; ++i)
    moveHeld(slider, from + QPoint(0, 4 * i));
  QVERIFY(slider->isSliderDown());
  const QString dragged = QString::number(slider->value());
  QVERIFY(dragged != QLatin1String("100"));
  QCOMPARE(c->valueForKey(kVolume), dragged);

  act(action, form);
  if (QTest::currentTestFailed())
    return;
  QVERIFY2(!slider->isSliderDown(), "the slider is still held");
  // The pointer moves on, the button is let go.
  const ValueMap shown = c->values;
  const QString shownSet = c->name;
  for (int i = 4; i <= 6; ++i)
    moveHeld(slider, from + QPoint(0, 4 * i));
  QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 24));
  QCoreApplication::processEvents();
  QCOMPARE(c->name, shownSet);
  QCOMPARE(differences(c->values, shown), QString());

  if (leavesSetA(action)) {
    QCOMPARE(c->name, QStringLiteral("b"));
    QCOMPARE(c->valueForKey(kVolume), QStringLiteral("50"));
    QCOMPARE(slider->value(), 50);
    QCOMPARE(historyText(screen->undoBuffer()), QStringLiteral("0/1"));
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    form->selectPsFile(0);
  }
  QCOMPARE(c->name, QStringLiteral("a"));
  if (action == Action::Undo) {
    // The drag so far is the step undone.
    QCOMPARE(c->valueForKey(kVolume), QStringLiteral("100"));
    QCOMPARE(historyText(historyA), QStringLiteral("0/2"));
    QCOMPARE(keyboardHolds(c, kVolume), 100u);
    return;
  }
  QCOMPARE(c->valueForKey(kVolume), dragged);
  QCOMPARE(keyboardHolds(c, kVolume), dragged.toUInt());
  QCOMPARE(historyText(historyA), QStringLiteral("1/2"));
  if (action == Action::SaveOverwrite)
    QCOMPARE(savedSet(PS::PATCH, "a").value(kVolume), dragged);
  QVERIFY(trigger(form, QStringLiteral("Undo")));
  QCOMPARE(c->valueForKey(kVolume), QStringLiteral("100"));
  QCOMPARE(slider->value(), 100);
}

// PIANO: three changes of set a; the velocity range top fader pressed,
// Undo while it is held, moved on and let go; b joins the selection by
// Ctrl+click and becomes current; a change of b and its Undo; then the LFO
// filter auto rise fader is dragged up to 11 and back down to 0, and
// another window takes the focus while the button is held.  That drag is
// one step of b.  The fader announces the values of a drag at most every
// 100 ms: each move announced at once, or the last ones held back until
// the drag ends.
void TstSettleEditing::dragAfterUndoWhileHeldIsOneStep_data() {
  QTest::addColumn<bool>("announceEachMove");
  QTest::newRow("every move announced") << true;
  QTest::newRow("moves held back by the announce interval") << false;
}

void TstSettleEditing::dragAfterUndoWhileHeldIsOneStep() {
  QFETCH(bool, announceEachMove);
  const QString autoRise = QStringLiteral("|PIANO_LFO_LFO_FIL_AUTO_RISE|0");
  // Layer 0 on, so its split units take the mouse.
  const QString layerOn = QStringLiteral("0|PIANO_PIANO_LAYER_ENABLE|0");
  EditorFormBase *form = openOn(PS::PIANO, {{autoRise, "5"}, {layerOn, "1"}}, {{autoRise, "5"}, {layerOn, "1"}});
  QVERIFY(form);
  PsDataContainer *c = form->psDataContainer();
  EditorWidgetBase *screen = form->screen();
  // The faders' clock of the announce rule: 150 ms on at each look, or
  // standing still.
  qint64 now = 1000;
  SimpleFader *rise = nullptr;
  SimpleFader *velocity = nullptr;
  for (SimpleFader *f : form->findChildren<SimpleFader *>()) {
    f->setClock([&now, announceEachMove] { return announceEachMove ? (now += 150) : now; });
    if (!rise && f->objectName() == QLatin1String("lfoFilterAutoRise"))
      rise = f;
    if (!velocity && f->objectName() == QLatin1String("velocityRangeTop") && f->isVisible() && f->isEnabled())
      velocity = f;
  }
  QVERIFY(rise && velocity && rise->isVisible());
  QCOMPARE(rise->value(), 5u);
  // The strip pressed in its middle; the pointer moved a pixel at a time,
  // the button held, until the fader shows the value.
  int x = 0;
  const auto pressOn = [&x](SimpleFader *f) {
    x = f->tracker()->rect().center().x();
    QTest::mousePress(f->tracker(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 2));
  };
  const auto dragTo = [&x](SimpleFader *f, quint64 value) {
    MouseTracker *t = f->tracker();
    for (int i = 0; i < 1000 && f->value() != value; ++i) {
      x += f->value() < value ? 1 : -1;
      moveHeld(t, QPoint(x, 2));
    }
    QCOMPARE(f->value(), value);
  };

  // Three changes of a.
  for (const char *name : {"lfoFilterAutoDelay", "lfoFilterAutoDepth", "lfoFilterModDepth"}) {
    EditorPartsMixin *part = partNamed(form, QLatin1String(name));
    QVERIFY2(part, name);
    part->setValueFromVariant(QVariant(QStringLiteral("3")));
  }
  QCOMPARE(historyText(screen->undoBuffer()), QStringLiteral("3/4"));
  // The velocity range top fader pressed and moved, Undo while it is held,
  // moved on and let go.
  const quint64 velocityAtPress = velocity->value();
  pressOn(velocity);
  dragTo(velocity, velocityAtPress > 60 ? velocityAtPress - 20 : velocityAtPress + 20);
  press(form, Qt::Key_Z, Qt::ControlModifier);
  for (int i = 0; i < 10; ++i) {
    x += velocityAtPress > 60 ? -1 : 1;
    moveHeld(velocity->tracker(), QPoint(x, 2));
  }
  QTest::mouseRelease(velocity->tracker(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 2));
  QCoreApplication::processEvents();
  QVERIFY(!velocity->tracker()->isPressed());
  // b joins the selection and is shown.
  clickPsRow(form, 1, Qt::ControlModifier);
  QCOMPARE(c->name, QStringLiteral("b"));
  QCOMPARE(rise->value(), 5u);
  // A change of b and its Undo.
  EditorPartsMixin *delay = partNamed(form, QStringLiteral("lfoFilterAutoDelay"));
  delay->setValueFromVariant(QVariant(QStringLiteral("7")));
  QVERIFY(trigger(form, QStringLiteral("Undo")));
  UndoBuffer *historyB = screen->undoBuffer();
  QCOMPARE(historyText(historyB), QStringLiteral("0/2"));

  // The drag to 11 and back to 0; the window loses the focus while held.
  pressOn(rise);
  dragTo(rise, 11);
  dragTo(rise, 0);
  QApplication::setActiveWindow(nullptr);
  QCoreApplication::processEvents();
  QVERIFY(!rise->tracker()->isPressed());
  QCOMPARE(c->valueForKey(autoRise), QStringLiteral("0"));
  QCOMPARE(keyboardHolds(c, autoRise, 1), 0u);
  QCOMPARE(historyText(historyB), QStringLiteral("1/2"));
  QVERIFY(trigger(form, QStringLiteral("Undo")));
  QCOMPARE(c->valueForKey(autoRise), QStringLiteral("5"));
  QCOMPARE(rise->value(), 5u);
  QCOMPARE(keyboardHolds(c, autoRise, 1), 5u);
}


// PIANO set b: the LFO filter auto rise fader is dragged from 5 up to 11;
// while the button is held another fader's value changes by its own key
// (Up in its box, which kept the focus); the drag goes on down to 0 and
// ends.  The history keeps the changes in the order they were made,
// whatever ends the drag: the drag up to 11 is a step of b, the other
// change the next, the drag on to 0 the last; three Undo give all back,
// and none gives back a value under a state it never stood in.
void TstSettleEditing::dragWithAnotherChangeKeepsTheOrder_data() {
  QTest::addColumn<DragEnd>("end");
  QTest::newRow("release") << DragEnd::Release;
  QTest::newRow("another window activated") << DragEnd::FocusLoss;
  QTest::newRow("hidden") << DragEnd::Hide;
  QTest::newRow("Undo while held") << DragEnd::Undo;
  QTest::newRow("Set Editing Ps File Up while held") << DragEnd::RowMove;
}

void TstSettleEditing::dragWithAnotherChangeKeepsTheOrder() {
  QFETCH(DragEnd, end);
  const QString autoRise = QStringLiteral("|PIANO_LFO_LFO_FIL_AUTO_RISE|0");
  const QString autoDelay = QStringLiteral("|PIANO_LFO_LFO_FIL_AUTO_DELAY|0");
  EditorFormBase *form = openOn(PS::PIANO, {{autoRise, "9"}, {autoDelay, "9"}},
                                {{autoRise, "5"}, {autoDelay, "20"}});
  QVERIFY(form);
  form->selectPsFile(1);
  PsDataContainer *c = form->psDataContainer();
  QCOMPARE(c->name, QStringLiteral("b"));
  EditorWidgetBase *screen = form->screen();
  UndoBuffer *historyB = screen->undoBuffer();
  QWindow *window = form->windowHandle();
  auto *rise = form->findChild<SimpleFader *>(QStringLiteral("lfoFilterAutoRise"));
  auto *delay = form->findChild<SimpleFader *>(QStringLiteral("lfoFilterAutoDelay"));
  QVERIFY(rise && delay && rise->isVisible());
  QCOMPARE(rise->value(), 5u);
  // Every move is announced at once (the clock 150 ms on at each look).
  qint64 now = 1000;
  rise->setClock([&now] { return now += 150; });
  // The delay's box has the focus; the strip does not take it.
  delay->lineEdit()->setFocus(Qt::MouseFocusReason);
  QVERIFY(QTest::qWaitForWindowActive(form));
  // The pointer as the window system moves it, the button held.
  MouseTracker *strip = rise->tracker();
  int x = strip->rect().center().x();
  const auto at = [strip, &x] { return strip->mapTo(strip->window(), QPoint(x, 2)); };
  const auto dragTo = [&](quint64 value) {
    for (int i = 0; i < 200 && rise->value() != value; ++i) {
      x += rise->value() < value ? 1 : -1;
      QTest::mouseMove(window, at());
      QCoreApplication::processEvents();
    }
    QCOMPARE(rise->value(), value);
  };
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at());
  QVERIFY(strip->isPressed());
  dragTo(11);
  QCOMPARE(c->valueForKey(autoRise), QStringLiteral("11"));
  QTest::keyClick(window, Qt::Key_Up);
  QCOMPARE(c->valueForKey(autoDelay), QStringLiteral("21"));
  dragTo(0);
  QCOMPARE(c->valueForKey(autoRise), QStringLiteral("0"));

  QWidget other;
  switch (end) {
  case DragEnd::Release:
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at());
    break;
  case DragEnd::FocusLoss:
    other.resize(120, 80);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    break;
  case DragEnd::Hide:
    rise->hide();
    break;
  // From the menu: the box with the focus takes Ctrl+Z as its own.
  case DragEnd::Undo:
    QVERIFY(trigger(form, QStringLiteral("Undo")));
    break;
  case DragEnd::RowMove:
    QVERIFY(trigger(form, QStringLiteral("Set Editing Ps File Up")));
    break;
  }
  QCoreApplication::processEvents();
  QVERIFY(!strip->isPressed());
  if (end == DragEnd::RowMove) {
    QCOMPARE(c->name, QStringLiteral("a"));
    form->selectPsFile(1);
    QCOMPARE(c->name, QStringLiteral("b"));
  }
  // The button let go afterwards, where the window system sends it.
  if (end != DragEnd::Release && end != DragEnd::Hide)
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at());
  QCoreApplication::processEvents();
  if (end == DragEnd::Hide)
    rise->show();

  if (end == DragEnd::Undo) {
    // The drag since the other change was the step undone.
    QCOMPARE(historyText(historyB), QStringLiteral("2/4"));
  } else {
    QCOMPARE(c->valueForKey(autoRise), QStringLiteral("0"));
    QCOMPARE(historyText(historyB), QStringLiteral("3/4"));
    QVERIFY(trigger(form, QStringLiteral("Undo")));
  }
  QCOMPARE(c->valueForKey(autoRise), QStringLiteral("11"));
  QCOMPARE(c->valueForKey(autoDelay), QStringLiteral("21"));
  QCOMPARE(rise->value(), 11u);
  QCOMPARE(keyboardHolds(c, autoRise, 1), 11u);
  QVERIFY(trigger(form, QStringLiteral("Undo")));
  QCOMPARE(c->valueForKey(autoDelay), QStringLiteral("20"));
  QCOMPARE(c->valueForKey(autoRise), QStringLiteral("11"));
  QVERIFY(trigger(form, QStringLiteral("Undo")));
  QCOMPARE(c->valueForKey(autoDelay), QStringLiteral("20"));
  QCOMPARE(c->valueForKey(autoRise), QStringLiteral("5"));
  QCOMPARE(rise->value(), 5u);
  QCOMPARE(keyboardHolds(c, autoRise, 1), 5u);
  QCOMPARE(historyText(historyB), QStringLiteral("0/4"));
}

// How the user moves about the list of sets s0, s1, s2.
enum class ListRoad {
  CtrlDown,        // click s1, Ctrl+Down
  CtrlUp,          // click s1, Ctrl+Up
  CtrlShiftDown,   // click s1, Ctrl+Shift+Down ("Set Editing Ps File Down")
  CtrlClickOther,  // click s0, Ctrl+click s1, Ctrl+click s0
  CtrlClickCurrent, // click s0, Ctrl+click s1, Ctrl+click s1
  CtrlSpace,       // click s1, Ctrl+Space
};
Q_DECLARE_METATYPE(ListRoad)

void TstSettleEditing::shownSetIsHighlighted_data() {
  QTest::addColumn<int>("category");
  QTest::addColumn<QString>("control");
  QTest::addColumn<ListRoad>("road");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QStringList>("selected");
  const struct {
    ListRoad road;
    const char *name;
    const char *shown;
    QStringList selected;
  } roads[] = {
      {ListRoad::CtrlDown, "click s1, Ctrl+Down", "s2", {"s2"}},
      {ListRoad::CtrlUp, "click s1, Ctrl+Up", "s0", {"s0"}},
      {ListRoad::CtrlShiftDown, "click s1, Ctrl+Shift+Down", "s2", {"s2"}},
      {ListRoad::CtrlClickOther, "click s0, Ctrl+click s1, Ctrl+click s0", "s0", {"s0", "s1"}},
      {ListRoad::CtrlClickCurrent, "click s0, Ctrl+click s1, Ctrl+click s1", "s1", {"s0", "s1"}},
      {ListRoad::CtrlSpace, "click s1, Ctrl+Space", "s1", {"s1"}},
  };
  for (const auto &form : {qMakePair(int(PS::SPLIT), QStringLiteral("ampPan")),
                           qMakePair(int(PS::PATCH), QStringLiteral("mixerPan"))})
    for (const auto &r : roads)
      QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(PS::categoryInfo(form.first).name, QLatin1String(r.name))))
          << form.first << form.second << r.road << QString::fromLatin1(r.shown) << r.selected;
}

void TstSettleEditing::shownSetIsHighlighted() {
  QFETCH(int, category);
  QFETCH(QString, control);
  QFETCH(ListRoad, road);
  QFETCH(QString, shown);
  QFETCH(QStringList, selected);
  m_env.reset(new Env);
  m_env->writeDeveloperLists();
  m_env->list(category, 0, "s0\ns1\ns2\n", 3);
  for (const char *name : {"s0", "s1", "s2"})
    m_env->writeSet(category, QLatin1String(name), {});
  m_form.reset(openEditorForm(PS::Category(category), nullptr, true));
  EditorFormBase *form = m_form.get();
  memTypeBox(form)->setCurrentIndex(0);
  QApplication::setActiveWindow(form);
  QVERIFY(QTest::qWaitForWindowActive(form));
  PsDataContainer *c = form->psDataContainer();
  QTreeWidget *rows = tree(form);
  switch (road) {
  case ListRoad::CtrlDown:
  case ListRoad::CtrlUp:
  case ListRoad::CtrlSpace:
    clickPsRow(form, 1);
    QTest::keyClick(rows, road == ListRoad::CtrlDown ? Qt::Key_Down
                          : road == ListRoad::CtrlUp ? Qt::Key_Up
                                                     : Qt::Key_Space,
                    Qt::ControlModifier);
    break;
  case ListRoad::CtrlShiftDown:
    clickPsRow(form, 1);
    press(form, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    break;
  case ListRoad::CtrlClickOther:
  case ListRoad::CtrlClickCurrent:
    clickPsRow(form, 0);
    clickPsRow(form, 1, Qt::ControlModifier);
    QCOMPARE(selectedRowNames(form), (QStringList{"s0", "s1"}));
    clickPsRow(form, road == ListRoad::CtrlClickOther ? 0 : 1, Qt::ControlModifier);
    break;
  }
  QCoreApplication::processEvents();
  QCOMPARE(form->currentPsName(), shown);
  QCOMPARE(c->name, shown);
  QCOMPARE(selectedRowNames(form), selected);

  // The edit goes to the set shown, and "Save Overwrite" writes it.
  EditorPartsMixin *part = partNamed(form, control);
  QVERIFY2(part, qPrintable(control));
  const QString key = part->ownerEditor->partKey(part->widget());
  part->setValueFromVariant(QVariant(QStringLiteral("67")));
  QCOMPARE(c->valueForKey(key), part->ownerEditor->storedValue(part, QStringLiteral("67")));
  QCOMPARE(form->unsavedPsNames(), QStringList{shown});
  QVERIFY(trigger(form, QStringLiteral("Save Overwrite")));
  PsDataContainer saved{PS::Category(category)};
  saved.load(form->psFilePath(shown), shown, PS::PRESET, 0);
  QCOMPARE(saved.valueForKey(key), c->valueForKey(key));
  QCOMPARE(selectedRowNames(form), selected);
}

// PATCH set a, zone 1's MIDI Out Ch "4"; set b "7".  "12" is typed into the
// box and its candidate list is still open, holding the keyboard, when a
// key of the form comes: the typing ends as leaving the box ends it (the
// entry one step of set a, sent and buffered), then the key's command runs.
void TstSettleEditing::formKeyWhileCandidatesShown_data() {
  QTest::addColumn<Action>("action");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<Where>("where");
  const int ctrl = int(Qt::ControlModifier);
  QTest::newRow("Save Overwrite (Ctrl+S)") << Action::SaveOverwrite << int(Qt::Key_S) << ctrl << Where::Form;
  QTest::newRow("Undo (Ctrl+Z)") << Action::Undo << int(Qt::Key_Z) << ctrl << Where::Form;
  QTest::newRow("Redo (Ctrl+Y)") << Action::Redo << int(Qt::Key_Y) << ctrl << Where::Form;
  QTest::newRow("Set Editing Ps File Down (Ctrl+Shift+Down)")
      << Action::MoveDownKey << int(Qt::Key_Down) << int(Qt::ControlModifier | Qt::ShiftModifier) << Where::Form;
  QTest::newRow("detached tab, Undo (Ctrl+Z)") << Action::Undo << int(Qt::Key_Z) << ctrl << Where::DetachedTab;
  QTest::newRow("detached tab, Redo (Ctrl+Y)") << Action::Redo << int(Qt::Key_Y) << ctrl << Where::DetachedTab;
}

void TstSettleEditing::formKeyWhileCandidatesShown() {
  QFETCH(Action, action);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(Where, where);
  EditorFormBase *form = openOn(PS::PATCH, {{kOutCh, "4"}, {kPan, "30"}}, {{kOutCh, "7"}});
  QVERIFY(form);
  PsDataContainer *c = form->psDataContainer();
  LookupComboBox *box = boxesNamed(form, QStringLiteral("midiOutCh")).value(0);
  QVERIFY(box);
  EditorWidgetBase *screen = form->screen();
  if (action == Action::Redo) {
    // A step of the pan dial, undone: Redo has it to give back.
    EditorPartsMixin *pan = partNamed(form, QStringLiteral("mixerPan"));
    QVERIFY(pan);
    pan->setValueFromString(QStringLiteral("40"));
    QVERIFY(trigger(form, QStringLiteral("Undo")));
    QVERIFY(screen->canRedo());
  }
  UndoBuffer *historyA = screen->undoBuffer();
  const int stepsBefore = historyA->currentIndex();
  m_keyboard.takeWrites();

  QWidget *window = form;
  if (where == Where::DetachedTab) {
    kiv::lorb::gui::DetachableTabWidget *tabs = tabsOf(form);
    QVERIFY(tabs);
    for (int i = 0; i < tabs->count() && window == form; ++i)
      if (tabs->widget(i)->isAncestorOf(box)) {
        tabs->detachTab(i, true);
        window = tabs->pageWidget(i);
      }
    QVERIFY(window != form);
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
  }
  QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
  QVERIFY(box->hasFocus());
  press(window, Qt::Key_A, Qt::ControlModifier);
  press(window, Qt::Key_1);
  press(window, Qt::Key_2);
  QCOMPARE(box->lineEdit()->text(), QStringLiteral("12"));
  QVERIFY(box->isCandidateListShown());
  QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(box->candidateList()));
  QCOMPARE(c->valueForKey(kOutCh), QStringLiteral("4"));

  // The open list holds the keyboard: the window system gives it the key.
  press(box->candidateList(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

  QVERIFY2(!box->isCandidateListShown() && !QApplication::activePopupWidget(), "the candidate list is still open");
  const QString stored12 = box->ownerEditor->storedValue(box, QStringLiteral("12"));
  const quint32 sent12 = quint32(c->toIntValueForKey(stored12, kOutCh));
  switch (action) {
  case Action::SaveOverwrite:
    QCOMPARE(c->valueForKey(kOutCh), stored12);
    QCOMPARE(keyboardHolds(c, kOutCh), sent12);
    QCOMPARE(savedSet(PS::PATCH, "a").value(kOutCh), stored12);
    QCOMPARE(form->unsavedPsNames(), QStringList());
    QCOMPARE(box->currentText(), QStringLiteral("12"));
    QCOMPARE(historyA->currentIndex(), stepsBefore + 1);
    break;
  case Action::Undo:
    // The entry's step is the one undone: Redo gives it back.
    QCOMPARE(c->valueForKey(kOutCh), QStringLiteral("4"));
    QCOMPARE(box->currentText(), QStringLiteral("4"));
    QCOMPARE(keyboardHolds(c, kOutCh), quint32(c->toIntValueForKey(QStringLiteral("4"), kOutCh)));
    QCOMPARE(historyA->currentIndex(), stepsBefore);
    QVERIFY(screen->canRedo());
    QVERIFY(trigger(form, QStringLiteral("Redo")));
    QCOMPARE(c->valueForKey(kOutCh), stored12);
    QCOMPARE(box->currentText(), QStringLiteral("12"));
    break;
  case Action::Redo:
    // The entry is the latest step: nothing is left to redo.
    QCOMPARE(c->valueForKey(kOutCh), stored12);
    QCOMPARE(keyboardHolds(c, kOutCh), sent12);
    QCOMPARE(c->valueForKey(kPan), QStringLiteral("30"));
    QCOMPARE(historyA->currentIndex(), stepsBefore + 1);
    QVERIFY(!screen->canRedo());
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    break;
  case Action::MoveDownKey:
    QCOMPARE(form->currentPsName(), QStringLiteral("b"));
    QCOMPARE(c->name, QStringLiteral("b"));
    QCOMPARE(box->currentText(), QStringLiteral("7"));
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    // Back on a: the entry, one step of a's history.
    clickPsRow(form, 0);
    QCOMPARE(c->valueForKey(kOutCh), stored12);
    QCOMPARE(box->currentText(), QStringLiteral("12"));
    QCOMPARE(screen->undoBuffer()->currentIndex(), stepsBefore + 1);
    break;
  default:
    QFAIL("no such row");
  }
}

VQ_TEST_MAIN(TstSettleEditing)
#include "tst_settleediting.moc"

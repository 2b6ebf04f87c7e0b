// Every developer editor form with bound controls driven through seeded
// random sequences of what a developer does: a control changed through the
// control itself (a dial or slider set or dragged, a box's entry chosen, a
// number or a name typed, a switch or radio button clicked), "Default"
// chosen in the control's menu (opened by the right button's press, the
// menu taking its release; now and then while the left button holds a
// slider, dial or fader, whose drag so far is then a step of its own), the
// copy and paste actions of the screen, sync buttons, tabs, windows, note
// and unit selectors, another row and back, "Reload List Items", "Save
// Overwrite", "Reset Current Data", Undo and Redo.  The screen's windows and
// panels are open from the start.  Besides: names typed key by key into the
// lookup boxes, ended with Return, Tab or Escape; a slider, dial or fader of
// a window of its own held pressed while the window is closed; on the
// curve-table screens the element count turned by the wheel, nodes clicked
// into the graph and dragged with the mouse, the curve buttons ("Linear",
// "Execute", "Clear", "Set") and numbers typed into the node and value
// fields; on the SYSTEM screen the RAM monitors' sizes, keys and addresses
// typed and their Read and Write.
//
// The set is recorded after every step.  A change of the set is exactly one
// step of the form's history and a step that changes nothing makes none;
// showing the set again (another row and back, a reloaded list, a tab, a
// window, a save) leaves the set and its history as they were; "Reset
// Current Data" gives the set its file holds and starts the history afresh
// when it replaced the set.  Each Undo and Redo gives back the recorded set
// it steps to, key for key (a key the set did not hold is not held), and the
// emulated keyboard then holds what the set holds for every key of the step
// that the keyboard was ever sent and every key the Undo or Redo sent.
// Every bound control of an open window shows the set after every step (a
// curve-table screen its element count and graph after Undo and Redo).  At
// the end every Undo back to the start and every Redo to the end is checked
// the same way, and the file "Save Overwrite" writes holds the set.
//
// A failure prints the seed and the steps as a script that replays them:
// run the test with VQ_RANDOM_UNDO_REPLAY naming the script file (the
// failure says where it was written).  VQ_RANDOM_UNDO_SEEDS=N runs seeds
// 1..N of every form instead of the few of the suite; a range ("4-150"), a
// list ("1,5,9") or both ("1,4-9") runs those seeds; VQ_RANDOM_UNDO_STEPS=M
// makes each sequence M steps long, and VQ_RANDOM_UNDO_SHRINK=1 makes a
// failing sequence shorten itself to the fewest steps that still fail the
// same way.

#include "tests/devform/curvetableshown.h"
#include "tests/devform/emuformwrites.h"
#include "tests/devform/formcontrols.h"
#include "tests/devform/keyboardkeys.h"
#include "tests/devform/menugesture.h"
#include "tests/support/testmain.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/dsp/dspeditorwidget.h"
#include "ted/gui/dsp/dsplongparameterfader.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartslineedit.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/tables/curvetablegraph.h"
#include "widgets/radiogroup.h"
#include "widgets/switchbuttons.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSlider>
#include <QPushButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QWheelEvent>
#include <QtTest>

#include <limits>
#include <memory>
#include <random>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::emu::ParameterKey;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;
using ValueMap = PsDataContainer::ValueMap;

namespace {

// The sequences the suite runs for each form: seeds 1..kSuiteSeeds of
// kSuiteSteps steps each (a few seconds per form).
#ifndef VQ_RANDOM_UNDO_SUITE_SEEDS
#define VQ_RANDOM_UNDO_SUITE_SEEDS 3
#endif
constexpr int kSuiteSeeds = VQ_RANDOM_UNDO_SUITE_SEEDS;
constexpr int kSuiteSteps = 50;

// The most seeds one run takes per form (a range typed with a digit too
// many would otherwise make rows without end).
constexpr qint64 kMostSeeds = 100000;

// The seeds a text asks for: "N" alone is seeds 1 to N; otherwise a list
// of seeds and ranges split by commas ("7", "4-150", "1,5,9", "1,4-9"),
// in the order given, each seed once.  False, with the reason, for a text
// that is none of these.
bool seedsFromText(const QString &text, QList<uint> *seeds, QString *why) {
  seeds->clear();
  const auto number = [](const QString &part, qint64 *n) {
    static const QRegularExpression digits(QStringLiteral("^\\d{1,10}$"));
    if (!digits.match(part).hasMatch())
      return false;
    *n = part.toLongLong();
    return *n <= qint64(std::numeric_limits<quint32>::max());
  };
  qint64 n = 0;
  if (number(text.trimmed(), &n)) {
    if (n < 1 || n > kMostSeeds) {
      *why = QStringLiteral("\"%1\" asks for seeds 1 to %2; give 1 to %3 seeds").arg(text).arg(n).arg(kMostSeeds);
      return false;
    }
    for (uint seed = 1; seed <= uint(n); ++seed)
      seeds->append(seed);
    return true;
  }
  QSet<uint> taken;
  for (const QString &raw : text.split(QLatin1Char(','))) {
    const QString part = raw.trimmed();
    qint64 lo = 0, hi = 0;
    const int dash = part.indexOf(QLatin1Char('-'));
    const bool read = dash < 0 ? number(part, &lo) && number(part, &hi)
                               : number(part.left(dash).trimmed(), &lo) && number(part.mid(dash + 1).trimmed(), &hi);
    if (!read || lo > hi) {
      *why = QStringLiteral("\"%1\" is no seed and no range of seeds (a range is \"low-high\", low not above high)")
                 .arg(part);
      return false;
    }
    if (hi - lo + 1 + seeds->size() > kMostSeeds) {
      *why = QStringLiteral("\"%1\" asks for more than %2 seeds").arg(text).arg(kMostSeeds);
      return false;
    }
    for (qint64 seed = lo; seed <= hi; ++seed)
      if (!taken.contains(uint(seed))) {
        taken.insert(uint(seed));
        seeds->append(uint(seed));
      }
  }
  return true;
}

// The number of steps a text asks for: a whole number above 0.
bool stepsFromText(const QString &text, int *steps, QString *why) {
  bool ok = false;
  *steps = text.trimmed().toInt(&ok);
  if (ok && *steps > 0)
    return true;
  *why = QStringLiteral("\"%1\" is no number of steps (a whole number above 0)").arg(text);
  return false;
}

// ------------------------------------------------------------------ dice

// The random choices of a sequence, from its seed alone (std::mt19937, the
// same numbers on every platform; no distribution of the library, whose
// results the standard leaves open).
class Dice {
public:
  explicit Dice(quint32 seed) : m_gen(seed) {}
  quint64 next64() { return (quint64(m_gen()) << 32) | quint64(m_gen()); }
  // 0 .. n-1 (0 for n below 2).
  int below(int n) { return n < 2 ? 0 : int(next64() % quint64(n)); }
  // lo .. hi, both included.
  qint64 between(qint64 lo, qint64 hi) {
    if (hi <= lo)
      return lo;
    const quint64 span = quint64(hi) - quint64(lo) + 1;
    return span == 0 ? qint64(next64()) : qint64(quint64(lo) + next64() % span);
  }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T> T pick(const QList<T> &list) { return list.at(below(list.size())); }

private:
  std::mt19937 m_gen;
};

// ------------------------------------------------------------ where things are

// An object's name in a path: its object name, else its class.
QString nameOf(const QObject *o) {
  return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

// A widget or action is found again in a form built the same way by its
// path: the names from the form down, each with the number of earlier
// siblings of that name ("frame[2]"), or "~name" for the one object of the
// form with that object name.
QString pathOf(const QObject *o, const QObject *root) {
  if (!o->objectName().isEmpty() && root->findChildren<QObject *>(o->objectName()).size() == 1)
    return QLatin1Char('~') + o->objectName();
  QStringList steps;
  for (; o && o != root; o = o->parent()) {
    const QString name = nameOf(o);
    int n = 0;
    for (const QObject *sibling : o->parent()->children()) {
      if (sibling == o)
        break;
      if (nameOf(sibling) == name)
        ++n;
    }
    steps.prepend(n ? QStringLiteral("%1[%2]").arg(name).arg(n) : name);
  }
  return steps.join(QLatin1Char('/'));
}

QObject *objectAt(const QString &path, QObject *root) {
  if (path.startsWith(QLatin1Char('~'))) {
    const QList<QObject *> named = root->findChildren<QObject *>(path.mid(1));
    return named.size() == 1 ? named.first() : nullptr;
  }
  QObject *o = root;
  for (const QString &step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    QString name = step;
    int n = 0;
    const int bracket = step.indexOf(QLatin1Char('['));
    if (bracket > 0) {
      name = step.left(bracket);
      n = step.mid(bracket + 1).chopped(1).toInt();
    }
    QObject *next = nullptr;
    for (QObject *child : o->children())
      if (nameOf(child) == name && n-- == 0) {
        next = child;
        break;
      }
    if (!next)
      return nullptr;
    o = next;
  }
  return o;
}

// A bound control of a screen (registered, carrying its item).
EditorPartsMixin *boundPart(QObject *o) {
  auto *part = dynamic_cast<EditorPartsMixin *>(o);
  return part && part->ownerEditor && part->isBound() ? part : nullptr;
}

bool insideBoundPart(const QWidget *w, const QWidget *screen) {
  for (const QWidget *p = w; p && p != screen; p = p->parentWidget())
    if (boundPart(const_cast<QWidget *>(p)))
      return true;
  return false;
}

// What a user reaches: shown (its window open) and enabled.
bool reachable(const QWidget *w) { return w && w->isVisible() && w->isEnabled(); }

// The "Default" action of a part's context menu.
QAction *defaultAction(EditorPartsMixin *part) {
  for (QAction *a : part->contextMenu.actions())
    if (a->text() == QLatin1String("Default"))
      return a;
  return nullptr;
}

// The action with the text among the direct children of `home`.
QAction *actionOf(QObject *home, const QString &text) {
  for (QAction *a : home->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
    if (a->text() == text)
      return a;
  return nullptr;
}

// Buttons of a screen whose click is a user's action: those that open the
// windows and panels of envelopes, wave splits and DSP, and those that act
// on the set (the piano screens' copy and paste of a key's splits, the
// stretch-tune "copy to", the DSP Enable switch, an envelope's levels all
// up or down, the layer tone's Init By Wave switch, the curve-table screens'
// "Linear", "Execute", "Clear" and "Set", the RAM monitors' Read and Write).
// Buttons that open other forms or dialogs are left to their own tests.
bool opensWindow(const QWidget *w) {
  static const QRegularExpression names(
      QStringLiteral("^([A-Za-z]*EnvButton|dspEditButton|waveSplitButton|(pitch|filter|amp)EnvelopeButton|"
                     "dspRamMonitorButton|resoRamMonitorButton)$"));
  return w && names.match(w->objectName()).hasMatch();
}

// The screens whose own fields (not bound to an item) the user types into:
// the curve tables' node and value fields, the RAM monitors' sizes, keys and
// addresses.
bool typesIntoOwnFields(int category) {
  return category == PS::TABLE || category == PS::EXTTBL || category == PS::SYSTEM;
}

// The curve tables' element count: a box of the screen's own whose change
// writes the set (the count is kept with the node layout).
bool isCountBox(const QWidget *w) { return w && w->objectName() == QLatin1String("nodePointMaxWidget"); }

// The highest number typed into a RAM monitor's fader: its words are read
// one by one from the keyboard.
constexpr qint64 kMonitorTypedSpan = 6;

bool actsOnSet(const QWidget *w) {
  static const QRegularExpression names(QStringLiteral(
      "^(copyButton|pasteButton|pasteRegionButton|copybutton[12]|enableButton|allLevel(Up|Down)|overrideFromSplit|"
      "straightButton|executeButton|clearButton|setnodeButton|readButton|writeButton)$"));
  return w && names.match(w->objectName()).hasMatch();
}

// Keys a screen writes whenever it shows a set, as its Part asks: they are
// no change of the user's and belong to no undo step (the TONE screen marks
// every set it shows as changed, each PATCH zone marks its tone data saved
// and its arpeggio data not).
QStringList showMarks(int category) {
  QStringList marks;
  if (category == PS::TONE)
    marks << QStringLiteral("|TONE_TONE_CHANGED|0");
  if (category == PS::PATCH)
    for (int zone = 0; zone < 4; ++zone)
      marks << QStringLiteral("%1|PATCH_ETC_ZONE_TONEDATA_SAVED|0").arg(zone)
            << QStringLiteral("%1|PATCH_ETC_ZONE_ARPDATA_SAVED|0").arg(zone);
  return marks;
}

// --------------------------------------------------------------------- steps

// One thing the user does, as a line of a script: the verb, the path of the
// control (or the row), and the value.
struct Step {
  QString verb;
  QString path;
  QString arg;

  // The value is kept as it is: a name typed with a blank at its end
  // ("E " of "E  3") is another typing than the letter alone.
  QString script() const {
    const QString head = QStringList{verb, path}.join(QLatin1Char(' ')).trimmed();
    return arg.isEmpty() ? head : head + QLatin1Char(' ') + arg;
  }
  static Step parse(const QString &line) {
    QString text = line.section(QLatin1String("  #"), 0, 0);
    while (!text.isEmpty() && text.at(0).isSpace())
      text.remove(0, 1);
    while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
      text.chop(1);
    Step s;
    s.verb = text.section(QLatin1Char(' '), 0, 0);
    s.path = text.section(QLatin1Char(' '), 1, 1);
    s.arg = text.section(QLatin1Char(' '), 2);
    return s;
  }
  bool is(const char *v) const { return verb == QLatin1String(v); }
};

// What one run found: the steps, each with what it did, and the first
// mismatch (empty when none) with its kind, so that a shorter run can be
// told to fail the same way.
struct Outcome {
  QList<Step> steps;     // the steps of the sequence (not the closing walk)
  QStringList trace;     // every step run, numbered, with what it did
  QString failure;
  QString kind;
};

// ------------------------------------------------------------------ sequence

// What the sequence knows of one set of the list: the states recorded in
// its history and the one in effect, what its file holds (as shown), where
// the keyboard keeps each of its items and the keys the keyboard was sent
// for it since its check started.
struct SetRecord {
  int row = 0;
  QList<ValueMap> history;
  // Whether the set's DSP switch was left off in each recorded state, and
  // the DSP block the set ran when it was switched off: the switch is the
  // set's own, pressed and undone in its history, and it shows off only
  // while the set runs that block (a paste, a receive or a load that
  // replaced the block ended it).
  QList<bool> switchOff;
  QList<ValueMap> offBlock;
  int current = 0;
  ValueMap fileSet;
  QMap<ParameterKey, QString> keyOfAddress;
  QSet<QString> sent;
  const ValueMap &state() const { return history.at(current); }
  bool leftOff() const { return switchOff.value(current); }
  ValueMap offBlockNow() const { return offBlock.value(current); }
  // The history starts afresh with the state (the switch on).
  void startHistory(const ValueMap &values) {
    history = {values};
    switchOff = {false};
    offBlock = {ValueMap()};
    current = 0;
  }
  // A step: the states after the one in effect go, the new one follows.
  void pushState(const ValueMap &values, bool off, const ValueMap &block) {
    while (history.size() > current + 1) {
      history.removeLast();
      switchOff.removeLast();
      offBlock.removeLast();
    }
    history << values;
    switchOff << off;
    offBlock << block;
    ++current;
  }
  // A step that leaves the switch as it was.
  void pushState(const ValueMap &values) { pushState(values, leftOff(), offBlockNow()); }
};

// What a name typed into a lookup box gives, worked out before the typing
// from what the box offers: the entry the box shows afterwards (its current
// entry when the typing changes nothing), and why.
struct TypedOutcome {
  QString path;     // the box
  int entry = -1;   // the entry shown after the step
  bool changes = false;
  QString reason;   // how the entry came about, for messages
};

class Sequence {
public:
  Sequence(EmuFormWrites &keyboard, int category, quint32 seed);
  ~Sequence();

  bool ok() const { return m_out.failure.isEmpty(); }
  Outcome outcome() const { return m_out; }

  // A step a user can take now.
  Step next(Dice &dice);
  // The first steps of a sequence: some sync buttons switched on.
  QList<Step> opening(Dice &dice);
  // Runs the step and checks what the form did with it; false on a mismatch.
  bool run(const Step &step);
  // Undo back to where the history starts, Redo to its end, "Save Overwrite".
  void finish();

private:
  // Does what the step says; false (with the reason) when its control is
  // not there for a user now.
  bool perform(const Step &step, QString *why);
  bool openForm();
  void settle();
  bool fail(const QString &kind, const QString &text);
  bool checkState(const ValueMap &expected, const QString &kind, const QString &what);
  bool checkControls(const QString &what);
  // The keyboard holds the values for each of the keys, at the set's place.
  bool checkKeyboard(const QString &name, const ValueMap &values, const QSet<QString> &keys, const QString &what);
  bool checkFile();
  bool checkCurveScreen(const QString &what);
  // What typing the step's name into its box should give (before the step).
  TypedOutcome typedOutcome(const Step &step) const;
  bool checkTyped(const TypedOutcome &expected, const ValueMap &before, const QSet<QString> &written,
                  const QString &what);
  // The set shown now, recorded when it is shown for the first time.
  bool checkShownSet(const QString &what);
  // Every set recorded but not shown holds its recorded state where the
  // form keeps it (its unsaved changes, else its file), and the keyboard
  // holds it for every key it was sent for that set.
  bool checkOtherSets(const QString &what);
  // A paste reaches every set selected with the one shown: each takes over
  // the paste's section what the set shown reads there afterwards (the
  // whole set, or the group its copy action names; a block paste as the
  // form keeps it), as one step of its own history.  `prior` holds what
  // the form kept for each such set before the step.
  void notePasteIntoOtherSets(const Step &step, const QMap<QString, ValueMap> &prior, const ValueMap &shownAfter);
  // The names of the selected rows other than the set shown, when the step
  // is a paste.
  QStringList otherSelectedSetsOfPaste(const Step &step) const;
  void recordShownSet();
  void startKeyboard(SetRecord &record);
  // Which temporary file of the unsaved buffer belongs to which set.
  void trackBuffers();
  // What the form keeps of a set not shown; false when that is not known.
  bool keptSet(const QString &name, ValueMap *values) const;
  ValueMap withoutMarks(const ValueMap &values) const;
  bool sameSet(const ValueMap &a, const ValueMap &b) const { return withoutMarks(a) == withoutMarks(b); }
  // The DSP block of a set (its algorithm and both parameter arrays), on a
  // form with a DSP window; empty elsewhere.
  ValueMap dspBlockOf(const ValueMap &values) const;
  // Whether the set's switch shows off in the state in effect.
  bool switchedOff(const SetRecord &record) const {
    return record.leftOff() && dspBlockOf(record.state()) == record.offBlockNow();
  }
  QString changeText(const ValueMap &before, const ValueMap &after) const;
  QString kindOfDifference(const QString &what, const ValueMap &held, const ValueMap &expected) const;
  bool userEdit(EditorPartsMixin *part, Dice &dice, Step *step);
  // "Default" from the part's menu; a third of the time, on a slider, dial
  // or fader, while the left button holds it after a short drag.
  Step defaultStep(EditorPartsMixin *part, Dice &dice);
  // A change through what a screen without bound controls offers (its
  // graph, its own boxes and fields, its buttons).
  bool screenAction(Dice &dice, Step *step);
  QList<EditorPartsMixin *> reachableParts() const;
  // The form's undo history of the set shown.
  UndoBuffer *history() const { return m_form->screen()->undoBuffer(); }
  QString path(const QObject *o) const { return pathOf(o, m_form.get()); }
  PsDataContainer *set() const { return m_form->psDataContainer(); }
  SetRecord &shown() { return m_sets[m_shown]; }
  // The row the set shown was chosen in.
  int shownRow() const { return m_sets.value(m_shown).row; }

  EmuFormWrites &m_keyboard;
  const int m_category;
  Env m_env;
  std::unique_ptr<EditorFormBase> m_form;
  Outcome m_out;
  bool m_finishing = false;
  int m_stepsRun = 0;
  // Every set shown so far, by name, and the one shown now.
  QMap<QString, SetRecord> m_sets;
  QString m_shown;
  // The unsaved buffer's temporary files are made in a folder of the
  // sequence's own; each set's file there, where known.
  QTemporaryDir m_bufferFolder;
  QString m_formerBufferFolder;
  QMap<QString, QString> m_bufferFiles;
  // The groups a "Copy <name>" action has copied so far (a paste of a group
  // never copied pastes nothing).
  QSet<QString> m_copiedGroups;
  QStringList m_marks;
  // The control edited last (a user often sets it in the next set too).
  QString m_lastEdit;
  // The set when a held control was let go by the menu opening over it
  // (the step "helddefault").
  ValueMap m_heldState;
};

Sequence::Sequence(EmuFormWrites &keyboard, int category, quint32 seed)
    : m_keyboard(keyboard), m_category(category), m_marks(showMarks(category)) {
  m_out.trace << QStringLiteral("form %1 seed %2")
                     .arg(QString(PS::categoryInfo(PS::Category(category)).name))
                     .arg(seed);
  m_formerBufferFolder = EditorFormBase::setUnsavedBufferFolder(m_bufferFolder.path());
  m_env.writeDeveloperLists();
  m_env.list(category, 0, "a\nb\nc\n", 3);
  for (const char *name : {"a", "b", "c"})
    m_env.writeSet(category, QLatin1String(name), {});
  if (!openForm())
    return;
  // The sets are made with the form, as a developer makes them: b and c,
  // to copy from, hold values of their own; a starts from its defaults for
  // even seeds and from values of its own for odd ones.  Then the form is
  // opened afresh on a, with no history.
  Dice dice(seed);
  for (const int row : seed % 2 ? QList<int>{1, 2, 0} : QList<int>{1, 2}) {
    m_form->selectPsFile(row);
    settle();
    for (int i = 0; i < 12; ++i) {
      Step edit;
      QString why;
      const QList<EditorPartsMixin *> parts = reachableParts();
      if (!parts.isEmpty() ? userEdit(dice.pick(parts), dice, &edit) : screenAction(dice, &edit))
        perform(edit, &why);
      settle();
    }
    trigger(m_form.get(), QStringLiteral("Save Overwrite"));
    settle();
  }
  m_keyboard.takeWrites();
  m_form.reset();
  if (!openForm())
    return;
  m_out.trace << QStringLiteral("     -- the screen's windows and panels opened");
  m_keyboard.takeWrites();
  recordShownSet();
  // The form shows the set it opened on.
  checkControls(QStringLiteral("the form opened"));
}

Sequence::~Sequence() {
  m_form.reset();
  EditorFormBase::setUnsavedBufferFolder(m_formerBufferFolder);
}

// The set shown now starts its record: its history starts here, its file
// holds it as shown, and the keyboard holds it.
void Sequence::recordShownSet() {
  PsDataContainer *c = set();
  m_shown = m_form->currentPsName();
  SetRecord &record = m_sets[m_shown];
  record.row = m_form->psNames().indexOf(m_shown);
  record.startHistory(c->values);
  record.fileSet = c->values;
  record.keyOfAddress.clear();
  for (const QString &key : kiv::ted::data::parameterKeys(PS::Category(m_category)))
    if (c->hasItemId(key))
      record.keyOfAddress.insert(keyboardKey(c, key, c->memoryType, c->dataNumber), key);
  startKeyboard(record);
}

// The form on set a, every window and panel of the screen open, so that
// what they hold is within reach (a step may close a window).  False when
// the form cannot be driven: it did not open on a (a mismatch), or no
// screen offers nothing to drive (a mismatch too: every form does).
bool Sequence::openForm() {
  m_form.reset(openEditorForm(PS::Category(m_category)));
  settle();
  if (!m_form || m_form->currentPsName() != QLatin1String("a") || !m_form->screen()->isEnabled())
    return fail(QStringLiteral("open"), QStringLiteral("the form did not open on set a"));
  for (QAbstractButton *button : m_form->screen()->findChildren<QAbstractButton *>())
    if (opensWindow(button) && reachable(button) && !insideBoundPart(button, m_form->screen()))
      button->click();
  settle();
  bool drivable = !reachableParts().isEmpty();
  for (QWidget *w : m_form->screen()->findChildren<QWidget *>())
    drivable = drivable || (reachable(w) && (actsOnSet(w) || qobject_cast<CurveGraphBase *>(w)));
  if (!drivable)
    return fail(QStringLiteral("open"), QStringLiteral("the screen offers nothing to drive"));
  return true;
}

// The keyboard holds the set as shown, so every item the sequence leaves
// alone agrees from here on.
void Sequence::startKeyboard(SetRecord &record) {
  PsDataContainer *c = set();
  for (auto it = record.keyOfAddress.constBegin(); it != record.keyOfAddress.constEnd(); ++it)
    m_keyboard.keyboard()->setValue(it.key(), quint32(c->intValueForKey(it.value())));
  record.sent.clear();
}

// The values a set file holds, line by line (defined below).
ValueMap readSetFile(const QString &path);

void Sequence::trackBuffers() {
  const QStringList names = m_form->unsavedPsNames();
  for (const QString &name : m_bufferFiles.keys())
    if (!names.contains(name))
      m_bufferFiles.remove(name);
  QStringList fresh;
  for (const QString &name : names)
    if (!m_bufferFiles.contains(name))
      fresh << name;
  if (fresh.isEmpty())
    return;
  QStringList files = QDir(m_bufferFolder.path()).entryList(QDir::Files);
  for (const QString &file : m_bufferFiles)
    files.removeAll(file);
  if (fresh.size() == 1 && files.size() == 1) {
    m_bufferFiles.insert(fresh.first(), files.first());
    return;
  }
  // Several sets buffered in one step (a paste into the set shown and the
  // sets selected with it, each buffered and each sent to its own tone):
  // a file is a set's when it holds what the form holds for that set (the
  // set shown, or a selected set it keeps beside it) and no other fresh
  // set's.  Without this a selected set's paste went unrecorded while its
  // tone took the paste, and its tone was checked against the set as it
  // was before.  A file still not told apart (two sets alike) stays
  // unknown (an empty entry): that set is compared when it is shown.
  QHash<QString, ValueMap> held;
  held.insert(m_form->currentPsName(), set()->values);
  for (const PsDataContainer *linked : set()->linkedContainers)
    if (linked)
      held.insert(linked->name, linked->values);
  QHash<QString, QStringList> holders;
  for (const QString &file : files) {
    const ValueMap inFile = readSetFile(QDir(m_bufferFolder.path()).filePath(file));
    for (const QString &name : fresh)
      if (held.contains(name) && held.value(name) == inFile)
        holders[file] << name;
  }
  for (const QString &name : fresh) {
    QStringList own;
    for (auto it = holders.constBegin(); it != holders.constEnd(); ++it)
      if (it.value() == QStringList{name})
        own << it.key();
    m_bufferFiles.insert(name, own.size() == 1 ? own.first() : QString());
  }
}

ValueMap readSetFile(const QString &path) {
  ValueMap values;
  for (QByteArray line : readFile(path).split('\n')) {
    if (line.endsWith('\r'))
      line.chop(1);
    const int tab = line.indexOf('\t');
    if (tab >= 0)
      values.insert(QString::fromLocal8Bit(line.left(tab)), QString::fromLocal8Bit(line.mid(tab + 1)));
  }
  return values;
}

bool Sequence::keptSet(const QString &name, ValueMap *values) const {
  if (!m_form->unsavedPsNames().contains(name)) {
    *values = readSetFile(m_form->psFilePath(name));
    return true;
  }
  const QString file = m_bufferFiles.value(name);
  if (file.isEmpty())
    return false;
  *values = readSetFile(QDir(m_bufferFolder.path()).filePath(file));
  return true;
}

void Sequence::settle() {
  // A screen may finish its reaction in a posted call (the wave split's
  // key-range pass runs once a change is complete).
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

bool Sequence::fail(const QString &kind, const QString &text) {
  if (m_out.failure.isEmpty()) {
    m_out.failure = text;
    m_out.kind = kind;
  }
  return false;
}

ValueMap Sequence::withoutMarks(const ValueMap &values) const {
  ValueMap v = values;
  for (const QString &key : m_marks)
    v.remove(key);
  return v;
}

// "key old -> new" for the keys that changed, the first few of them.
QString Sequence::changeText(const ValueMap &before, const ValueMap &after) const {
  const ValueMap a = withoutMarks(before), b = withoutMarks(after);
  QStringList keys = a.keys() + b.keys();
  keys.removeDuplicates();
  keys.sort();
  QStringList changes;
  int more = 0;
  for (const QString &key : keys) {
    if (a.contains(key) == b.contains(key) && a.value(key) == b.value(key))
      continue;
    if (changes.size() == 4) {
      ++more;
      continue;
    }
    changes << QStringLiteral("%1 %2 -> %3")
                   .arg(key, a.contains(key) ? a.value(key) : QStringLiteral("(none)"),
                        b.contains(key) ? b.value(key) : QStringLiteral("(none)"));
  }
  if (more)
    changes << QStringLiteral("%1 more").arg(more);
  return changes.isEmpty() ? QStringLiteral("set unchanged") : changes.join(QLatin1String(", "));
}

// The kind of a mismatch: what was checked and the first items (the names
// of the keys) found wrong.
QString kindOf(const QString &check, const QStringList &keys) {
  QStringList items;
  for (const QString &key : keys)
    items << key.section(QLatin1Char('|'), 1, 1);
  items.removeDuplicates();
  items.sort();
  return check + QLatin1Char(':') + items.mid(0, 3).join(QLatin1Char(','));
}

QString Sequence::kindOfDifference(const QString &what, const ValueMap &held, const ValueMap &expected) const {
  QStringList keys = held.keys() + expected.keys();
  keys.removeDuplicates();
  QStringList differing;
  for (const QString &key : keys)
    if (held.contains(key) != expected.contains(key) || held.value(key) != expected.value(key))
      differing << key;
  return kindOf(what, differing);
}

bool Sequence::checkState(const ValueMap &expected, const QString &kind, const QString &what) {
  const ValueMap held = withoutMarks(set()->values), want = withoutMarks(expected);
  if (held == want)
    return true;
  return fail(kindOfDifference(kind, held, want),
              QStringLiteral("%1: the set differs: %2").arg(what, valueDifferences(held, want)));
}

// Every bound control the screen shows holds the set's value.
bool Sequence::checkControls(const QString &what) {
  PsDataContainer *c = set();
  EditorWidgetBase *screen = m_form->screen();
  QStringList wrong;
  QStringList keys;
  for (EditorPartsMixin *part : containerParts(screen, c)) {
    QWidget *w = part->widget();
    // What a window the user has not opened shows is not looked at (it
    // shows the set when it opens).
    if (showsItself(m_category, w) || hiddenByScreen(w, screen) || !w->window()->isVisible())
      continue;
    const QString key = keyOf(part);
    if (auto *edit = dynamic_cast<EditorPartsLineEdit *>(part)) {
      const QString held = edit->normalizedText(part->valueFromPsData(c));
      if (part->valueString() != held) {
        wrong << QStringLiteral("%1 shows \"%2\", the set holds \"%3\"").arg(placeOf(w, screen), part->valueString(), held);
        keys << key;
      }
      continue;
    }
    const QString held = c->valueForKey(key);
    const QString shown = shownStored(part);
    if (!sameStored(c, key, shown, held)) {
      wrong << QStringLiteral("%1 shows \"%2\" (stores %3) for %4 = %5")
                   .arg(placeOf(w, screen), part->valueString(), shown, key, held);
      keys << key;
    }
  }
  // The DSP switch and the algorithm box show the switch of the set shown,
  // whether its window is open or not.
  const bool off = switchedOff(shown());
  for (DspEditorWidget *dsp : screen->findChildren<DspEditorWidget *>()) {
    if (dsp->psDataContainer() != c)
      continue;
    if (dsp->enableButton()->isChecked() != off || dsp->algorithmCombo()->isEnabled() == off) {
      wrong << QStringLiteral("the DSP switch shows %1 and the algorithm box is %2; set %3's switch is %4")
                   .arg(dsp->enableButton()->isChecked() ? "off" : "on",
                        dsp->algorithmCombo()->isEnabled() ? "enabled" : "greyed", m_shown, off ? "off" : "on");
      keys << QStringLiteral("dspswitch");
    }
  }
  return wrong.isEmpty() || fail(kindOf(QStringLiteral("controls"), keys),
                                 what + QStringLiteral(": a control does not show the set: ") +
                                     wrong.mid(0, 5).join(QLatin1String("; ")));
}

// The keyboard holds the values for each of the keys, at the place of the
// set of the record.  Each set is read with its own value lists: the names
// of DSP parameters and timbre numbers follow the set's own algorithm and
// type, so a set not shown is read through a container holding its values.
bool Sequence::checkKeyboard(const QString &name, const ValueMap &values, const QSet<QString> &keys,
                             const QString &what) {
  PsDataContainer own{PS::Category(m_category)};
  own.values = values;
  PsDataContainer *c = name == m_shown ? set() : &own;
  const int memoryType = set()->memoryType;
  const SetRecord &record = m_sets[name];
  QStringList wrong;
  QStringList wrongKeys;
  QStringList sorted = keys.values();
  sorted.sort();
  for (const QString &key : sorted) {
    if (m_marks.contains(key) || !kiv::ted::data::isInstanceKey(c, key))
      continue;
    const ParameterKey where = keyboardKey(c, key, memoryType, record.row);
    const quint32 held = m_keyboard.keyboard()->value(where);
    const QString text = values.contains(key) ? values.value(key) : c->defaultValue(key);
    const int number = c->toIntValueForKey(text, key);
    // Every list is there: a name none of them gives is a value the set
    // holds and the keyboard cannot (the number list of another timbre type).
    if (c->isUnlistedName(text, key)) {
      wrong << QStringLiteral("%1: set %2 holds \"%3\", a name no present list gives, so it was not sent; "
                              "the keyboard holds %4")
                   .arg(key, name, text)
                   .arg(held);
      wrongKeys << key;
    } else if (held != quint32(number)) {
      wrong << QStringLiteral("%1: the keyboard holds %2, set %3 %4 (%5)")
                   .arg(key)
                   .arg(held)
                   .arg(name)
                   .arg(number)
                   .arg(values.contains(key) ? QLatin1Char('"') + text + QLatin1Char('"') : QStringLiteral("not held"));
      wrongKeys << key;
    }
  }
  return wrong.isEmpty() || fail(kindOf(QStringLiteral("keyboard"), wrongKeys),
                                 what + QStringLiteral(": the keyboard does not hold the set: ") +
                                     wrong.mid(0, 5).join(QLatin1String("; ")));
}

bool Sequence::checkShownSet(const QString &what) {
  const QString name = m_form->currentPsName();
  if (!m_sets.contains(name)) {
    recordShownSet();
    if (history()->count() != 1)
      return fail(QStringLiteral("history:shown"), QStringLiteral("%1: set %2 is shown for the first time, but its "
                                                                   "history holds %3 step(s)")
                                                        .arg(what, name)
                                                        .arg(history()->count() - 1));
    return checkControls(what);
  }
  m_shown = name;
  const SetRecord &record = shown();
  const UndoBuffer *h = history();
  return checkState(record.state(), QStringLiteral("shown"),
                    QStringLiteral("%1: expected set %2 as recorded").arg(what, name)) &&
         (h->currentIndex() == record.current && h->count() == record.history.size()
              ? true
              : fail(QStringLiteral("history:shown"),
                     QStringLiteral("%1: set %2 is shown again; its history holds %3 step(s), the %4. in effect; "
                                    "%5 were recorded, the %6. in effect")
                         .arg(what, name)
                         .arg(h->count() - 1)
                         .arg(h->currentIndex())
                         .arg(record.history.size() - 1)
                         .arg(record.current))) &&
         checkControls(what);
}

bool Sequence::checkOtherSets(const QString &what) {
  for (auto it = m_sets.constBegin(); it != m_sets.constEnd(); ++it) {
    if (it.key() == m_shown)
      continue;
    ValueMap kept;
    if (keptSet(it.key(), &kept)) {
      const ValueMap held = withoutMarks(kept), want = withoutMarks(it.value().state());
      if (held != want)
        return fail(kindOfDifference(QStringLiteral("otherset"), held, want),
                    QStringLiteral("%1: set %2 (not shown) differs from its recorded state: %3")
                        .arg(what, it.key(), valueDifferences(held, want)));
    }
    if (!checkKeyboard(it.key(), it.value().state(), it.value().sent, what))
      return false;
  }
  return true;
}

QStringList Sequence::otherSelectedSetsOfPaste(const Step &step) const {
  const bool paste = (step.is("action") && step.arg.startsWith(QLatin1String("Paste "))) ||
                     (step.is("click") && (step.path.endsWith(QLatin1String("pasteButton")) ||
                                           step.path.endsWith(QLatin1String("pasteRegionButton"))));
  if (!paste)
    return {};
  QStringList names = selectedRowNames(m_form.get());
  names.removeAll(m_form->currentPsName());
  return names;
}

void Sequence::notePasteIntoOtherSets(const Step &step, const QMap<QString, ValueMap> &prior,
                                      const ValueMap &shownAfter) {
  // The group a "Paste <name>" action pastes: the expression of its "Copy
  // <name>" partner.
  QString section;
  bool known = false;
  if (step.is("action")) {
    QObject *home = objectAt(step.path, m_form.get());
    QAction *paste = home ? actionOf(home, step.arg) : nullptr;
    const QString name = paste ? paste->property("CopyDataKey").toString() : QString();
    QAction *copy = home && !name.isEmpty() ? actionOf(home, QStringLiteral("Copy ") + name) : nullptr;
    if (copy && copy->property("CopyDataKey").toString() == name) {
      if (!m_copiedGroups.contains(name))
        return;
      section = copy->property("RegExpText").toString();
      known = true;
    }
  }
  for (auto it = prior.constBegin(); it != prior.constEnd(); ++it) {
    const QString &name = it.key();
    ValueMap expected = it.value();
    if (known) {
      const QRegExp inSection(section);
      for (const QString &key : expected.keys())
        if (inSection.indexIn(key) >= 0)
          expected.remove(key);
      for (auto v = shownAfter.constBegin(); v != shownAfter.constEnd(); ++v)
        if (inSection.indexIn(v.key()) >= 0)
          expected.insert(v.key(), v.value());
    } else if (!keptSet(name, &expected)) {
      // The form's buffer of it is not told apart (sets alike): what the
      // form holds for it beside the set shown is what the buffer got.
      // Left unrecorded, its tone (which took the paste) would be checked
      // against the set as it was.
      const PsDataContainer *held = nullptr;
      for (const PsDataContainer *linked : set()->linkedContainers)
        if (linked && linked->name == name)
          held = linked;
      if (!held)
        continue; // compared when shown
      expected = held->values;
    }
    if (withoutMarks(expected) == withoutMarks(it.value()))
      continue;
    if (!m_sets.contains(name)) {
      // Not shown so far: its history starts with what its file holds.
      SetRecord &record = m_sets[name];
      record.row = m_form->psNames().indexOf(name);
      record.startHistory(it.value());
      record.fileSet = it.value();
      PsDataContainer *c = set();
      for (const QString &key : kiv::ted::data::parameterKeys(PS::Category(m_category)))
        if (c->hasItemId(key))
          record.keyOfAddress.insert(keyboardKey(c, key, c->memoryType, record.row), key);
    }
    SetRecord &record = m_sets[name];
    record.pushState(expected);
  }
}

// The file "Save Overwrite" wrote holds the set, line for line.
bool Sequence::checkFile() {
  const ValueMap inFile = readSetFile(m_form->psFilePath(m_shown));
  const ValueMap held = set()->values;
  if (inFile == held)
    return true;
  return fail(kindOfDifference(QStringLiteral("file"), inFile, held),
              QStringLiteral("the saved file differs from the set: ") + valueDifferences(inFile, held));
}

// A curve-table screen shows the element count and the nodes the set holds
// (after Undo and Redo, which give the set back without the screen's own
// actions).
bool Sequence::checkCurveScreen(const QString &what) {
  auto *screen = qobject_cast<CurveTableEditorBase *>(m_form->screen());
  if (!screen)
    return true;
  const QString wrong = curveScreenDifference(screen, set()->values);
  return wrong.isEmpty() || fail(QStringLiteral("screen:curve"), what + QStringLiteral(": ") + wrong);
}

// The ends of a range that a screen keeps in order: an entry typed past the
// partner end is put at that end (with `strict`, one entry short of it; with
// no entry left there, the box keeps its value).  The screen's class names
// where the rule holds; a partner the screen hides (the high key follow of
// a model without it) makes no range.
struct RangeRule {
  const char *screen;
  const char *low;
  const char *high;
  bool strict;
};
const RangeRule kRangeRules[] = {
    {"kiv::ted::gui::LayerToneOscUnitWidget", "keyRangeLow", "keyRangeHigh", false},
    {"kiv::ted::gui::LayerToneOscUnitWidget", "filterKeyFollowBase", "filterHighKeyFollowBase", false},
    {"kiv::ted::gui::LayerToneOscUnitWidget", "ampKeyFollowBase", "ampHighKeyFollowBase", false},
    {"kiv::ted::gui::PatchZoneUnitWidget", "mixerKeyRangeLow", "mixerKeyRangeHi", false},
    {"kiv::ted::gui::PatchPartUnitWidget", "keyRangeLow", "keyRangeHigh", true},
};

// A name as a lookup box reads the typing: in any letter case, its blanks
// not counted (note names are written "C  3").
QString typingKey(const QString &text) {
  QString key;
  for (const QChar c : text)
    if (!c.isSpace())
      key.append(c);
  return key.toCaseFolded();
}

// Typing into a lookup box: Escape gives the value back; Return takes the
// candidate the list highlights: the entry the text names, else the first
// entry of the filtered list (the entries holding the text, in any letter
// case and with blanks not counted) that may be chosen, else the first of
// them; so a note name's letter alone ("C", "C ") takes the first note of
// the list holding that letter.  Tab takes the entry the text names.  The
// text names the entries of that name, in that letter case, else in any
// case, else with blanks not counted when that reading names one name; of
// these the entry shown, else the first that may be chosen, else the first.
// A text equal to the value's opens no list and changes nothing; a greyed
// entry is refused; a range end goes no further than its partner.
TypedOutcome Sequence::typedOutcome(const Step &step) const {
  TypedOutcome out;
  auto *box = dynamic_cast<LookupComboBox *>(objectAt(step.path, m_form.get()));
  if (!box || !box->lineEdit() || !boundPart(box) || !reachable(box))
    return out;
  out.path = step.path;
  out.entry = box->currentIndex();
  const QString end = step.arg.section(QLatin1Char(' '), 0, 0);
  const QString typed = step.arg.section(QLatin1Char(' '), 1);
  const QString valueText = box->lineEdit()->text();
  const auto choosable = [box](int i) {
    return i >= 0 && i < box->count() && (box->model()->flags(box->model()->index(i, 0)) & Qt::ItemIsEnabled);
  };
  const auto holds = [box, &typed](int i) { return typingKey(box->itemText(i)).contains(typingKey(typed)); };
  if (end == QLatin1String("Escape")) {
    out.reason = QStringLiteral("Escape keeps the value");
    return out;
  }
  int entry = -1;
  const QString trimmed = typed.trimmed();
  if (!trimmed.isEmpty()) {
    QList<int> exact, anyCase, blankFree;
    for (int i = 0; i < box->count(); ++i) {
      const QString name = box->itemText(i);
      if (name == trimmed)
        exact << i;
      else if (name.compare(trimmed, Qt::CaseInsensitive) == 0)
        anyCase << i;
      else if (typingKey(name) == typingKey(trimmed))
        blankFree << i;
    }
    QList<int> named = !exact.isEmpty() ? exact : anyCase;
    bool oneName = true;
    for (int i : qAsConst(blankFree))
      oneName = oneName && box->itemText(i).compare(box->itemText(blankFree.first()), Qt::CaseInsensitive) == 0;
    if (named.isEmpty() && oneName)
      named = blankFree;
    if (named.contains(box->currentIndex())) {
      entry = box->currentIndex();
    } else {
      for (int i = 0; entry < 0 && i < named.size(); ++i)
        if (choosable(named.at(i)))
          entry = named.at(i);
      if (entry < 0 && !named.isEmpty())
        entry = named.first();
    }
  }
  // The list opens at the first key after which the field differs from
  // the value's text.
  bool listShown = false;
  for (int n = 1; n <= typed.size() && !listShown; ++n)
    listShown = typed.left(n) != valueText;
  if (end == QLatin1String("Return") && listShown) {
    if (entry >= 0 && !holds(entry))
      entry = -1;
    int first = -1;
    for (int i = 0; entry < 0 && i < box->count(); ++i) {
      if (!holds(i))
        continue;
      if (first < 0)
        first = i;
      if (choosable(i))
        entry = i;
    }
    if (entry < 0)
      entry = first;
    out.reason = QStringLiteral("Return takes the highlighted candidate \"%1\"").arg(box->itemText(entry));
  } else if (typed == valueText) {
    out.reason = QStringLiteral("the text is the value's");
    return out;
  } else {
    out.reason = QStringLiteral("%1 takes the entry named \"%2\"").arg(end, box->itemText(entry));
  }
  if (entry < 0) {
    out.reason = QStringLiteral("the text names no entry");
    return out;
  }
  if (!choosable(entry)) {
    out.reason += QStringLiteral(", which is greyed");
    return out;
  }
  EditorPartsMixin *part = boundPart(box);
  for (const RangeRule &rule : kRangeRules) {
    const bool low = box->objectName() == QLatin1String(rule.low);
    if (!part->ownerEditor->inherits(rule.screen) || (!low && box->objectName() != QLatin1String(rule.high)))
      continue;
    auto *partner = part->ownerEditor->findChild<QComboBox *>(QLatin1String(low ? rule.high : rule.low));
    if (!partner || hiddenByScreen(partner, m_form->screen()) || partner->currentIndex() < 0)
      break;
    const int edge = partner->currentIndex() + (low ? -1 : 1) * (rule.strict ? 1 : 0);
    if (low ? entry > edge : entry < edge) {
      entry = edge;
      out.reason += QStringLiteral(", put at \"%1\" by the range rule (partner \"%2\")")
                        .arg(box->itemText(edge), partner->currentText());
      if (!choosable(entry))
        return out;
    }
    break;
  }
  out.entry = entry;
  out.changes = entry != box->currentIndex();
  return out;
}

// The box shows the entry worked out before the typing; the set holds that
// entry's value when it changed and is left as it was otherwise; the
// keyboard holds what the set holds for the box's item.
bool Sequence::checkTyped(const TypedOutcome &expected, const ValueMap &before, const QSet<QString> &written,
                          const QString &what) {
  auto *box = qobject_cast<QComboBox *>(objectAt(expected.path, m_form.get()));
  EditorPartsMixin *part = boundPart(box);
  if (expected.path.isEmpty() || !box || !part)
    return true;
  PsDataContainer *c = set();
  const QString key = keyOf(part);
  const QString wanted = expected.entry >= 0 ? box->itemText(expected.entry) : QStringLiteral("(no entry)");
  if (box->currentIndex() != expected.entry)
    return fail(QStringLiteral("typed:entry"),
                QStringLiteral("%1: the box shows \"%2\", expected \"%3\" (%4); the set: %5")
                    .arg(what, box->currentText(), wanted, expected.reason, changeText(before, c->values)));
  if (!expected.changes && !sameSet(before, c->values))
    return fail(QStringLiteral("typed:unchanged"), QStringLiteral("%1: the box keeps \"%2\" (%3), but the set changed: %4")
                                                       .arg(what, wanted, expected.reason, changeText(before, c->values)));
  if (expected.changes && !sameStored(c, key, shownStored(part), c->valueForKey(key)))
    return fail(QStringLiteral("typed:set"), QStringLiteral("%1: the box shows \"%2\" (%3), the set holds %4 = %5")
                                                 .arg(what, wanted, expected.reason, key, c->valueForKey(key)));
  return checkKeyboard(m_shown, c->values, written + QSet<QString>{key}, what);
}

QList<EditorPartsMixin *> Sequence::reachableParts() const {
  QList<EditorPartsMixin *> parts;
  for (EditorPartsMixin *part : containerParts(m_form->screen(), set())) {
    QWidget *w = part->widget();
    if (!reachable(w))
      continue;
    const bool driven = qobject_cast<QAbstractSlider *>(w) || qobject_cast<QComboBox *>(w) ||
                        qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                        qobject_cast<SimpleFader *>(w) || qobject_cast<kiv::RadioGroup *>(w) ||
                        qobject_cast<kiv::StandardGuiSwitchButton *>(w);
    if (driven)
      parts << part;
  }
  return parts;
}

// A change of the part as a user makes it, some steps from the shown value
// or anywhere in its range.
bool Sequence::userEdit(EditorPartsMixin *part, Dice &dice, Step *step) {
  QWidget *w = part->widget();
  step->path = path(w);
  if (auto *slider = qobject_cast<QAbstractSlider *>(w)) {
    const int now = slider->value();
    const auto target = [&] {
      const int v = dice.chance(50) ? int(qBound<qint64>(slider->minimum(), now + dice.between(-3, 3), slider->maximum()))
                                    : int(dice.between(slider->minimum(), slider->maximum()));
      return v;
    };
    int v = target();
    if (v == now)
      v = target();
    if (v == now)
      return false;
    if (dice.chance(25)) {
      // A drag: the handle held over a few values and let go on the last.
      QStringList values;
      for (int i = int(dice.between(1, 3)); i > 0; --i)
        values << QString::number(dice.between(slider->minimum(), slider->maximum()));
      values << QString::number(v);
      step->verb = QStringLiteral("drag");
      step->arg = values.join(QLatin1Char(','));
    } else {
      step->verb = QStringLiteral("set");
      step->arg = QString::number(v);
    }
    return true;
  }
  if (auto *fader = qobject_cast<SimpleFader *>(w)) {
    // A DSP unit's long fader is also dragged by its strip: pressed, moved
    // by a few pixels each way, let go.
    if (qobject_cast<DspLongParameterFader *>(w) && dice.chance(35)) {
      QStringList moves;
      for (int i = int(dice.between(1, 4)); i > 0; --i)
        moves << QString::number(dice.between(-40, 40));
      step->verb = QStringLiteral("faderdrag");
      step->arg = moves.join(QLatin1Char(','));
      return true;
    }
    if (dice.chance(20)) {
      step->verb = QStringLiteral("key");
      step->arg = dice.chance(50) ? QStringLiteral("Up") : QStringLiteral("Down");
      return true;
    }
    const qint64 lo = qint64(fader->minimum()), hi = qint64(fader->maximum());
    const qint64 now = qint64(fader->value());
    qint64 v = dice.chance(50) ? qBound(lo, now + dice.between(-3, 3), hi) : dice.between(lo, hi);
    if (v == now)
      v = dice.between(lo, hi);
    if (v == now)
      return false;
    const qint64 shown = fader->toDisplayNumber(v);
    step->verb = QStringLiteral("type");
    step->arg = fader->numberBase() == 1 ? QString::number(shown, 16).toUpper() : QString::number(shown);
    return true;
  }
  if (auto *edit = qobject_cast<QLineEdit *>(w)) {
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ");
    QString text;
    const int length = 1 + dice.below(qMax(1, qMin(edit->maxLength(), 12)));
    for (int i = 0; i < length; ++i)
      text += letters.at(dice.below(letters.size() - (i == 0 ? 1 : 0)));
    step->verb = QStringLiteral("type");
    step->arg = text.trimmed().isEmpty() ? QStringLiteral("X") : text.trimmed();
    return true;
  }
  if (auto *group = qobject_cast<kiv::RadioGroup *>(w)) {
    QList<int> others;
    for (int i = 0; i < group->count(); ++i)
      if (i != group->currentIndex() && group->button(i)->isEnabled())
        others << i;
    if (others.isEmpty())
      return false;
    step->verb = QStringLiteral("set");
    step->arg = QString::number(dice.pick(others));
    return true;
  }
  if (auto *box = qobject_cast<QComboBox *>(w)) {
    QList<int> others;
    for (int i = 0; i < box->count(); ++i)
      if (i != box->currentIndex() && (box->model()->flags(box->model()->index(i, 0)) & Qt::ItemIsEnabled))
        others << i;
    if (others.isEmpty())
      return false;
    // Mostly a neighbour of the shown entry, as a list's arrow keys or the
    // mouse in its open list reach it; else any entry.
    int index = dice.pick(others);
    if (dice.chance(50)) {
      const int near = box->currentIndex() + int(dice.between(-3, 3));
      if (others.contains(near))
        index = near;
    }
    step->verb = QStringLiteral("set");
    step->arg = QString::number(index);
    return true;
  }
  if (auto *switchButton = qobject_cast<kiv::StandardGuiSwitchButton *>(w)) {
    step->verb = QStringLiteral("set");
    step->arg = QString::number(1 - switchButton->state());
    return true;
  }
  if (qobject_cast<QAbstractButton *>(w)) {
    step->verb = QStringLiteral("click");
    return true;
  }
  return false;
}

bool Sequence::screenAction(Dice &dice, Step *step) {
  for (int tries = 0; tries < 50; ++tries) {
    const Step s = next(dice);
    if (s.is("mouse") || s.is("wheel") || s.is("type") ||
        (s.is("click") && actsOnSet(qobject_cast<QWidget *>(objectAt(s.path, m_form.get()))))) {
      *step = s;
      return true;
    }
  }
  return false;
}

QList<Step> Sequence::opening(Dice &dice) {
  QList<Step> steps;
  for (QWidget *w : m_form->screen()->findChildren<QWidget *>())
    if (reachable(w) && dynamic_cast<PartsSyncButton *>(w) && dice.chance(30))
      steps.append({QStringLiteral("click"), path(w), QString()});
  return steps;
}

ValueMap Sequence::dspBlockOf(const ValueMap &values) const {
  ValueMap block;
  const DspEditorWidget *dsp = m_form->screen()->findChild<DspEditorWidget *>();
  if (!dsp)
    return block;
  PsDataContainer *c = m_form->psDataContainer();
  for (int id : {dsp->algorithmItemId(), dsp->parameter7ItemId(), dsp->parameter16ItemId()}) {
    // Every entry of the item: its keys differ only after the last "|".
    const QString key = c->makeKey(id, {}, 0);
    const QString item = key.left(key.lastIndexOf(QLatin1Char('|')) + 1);
    for (auto it = values.lowerBound(item); it != values.constEnd() && it.key().startsWith(item); ++it)
      block.insert(it.key(), it.value());
  }
  return block;
}

Step Sequence::defaultStep(EditorPartsMixin *part, Dice &dice) {
  QWidget *w = part->widget();
  const bool holdable = qobject_cast<SimpleFader *>(w) ||
                        (qobject_cast<QAbstractSlider *>(w) && dynamic_cast<EditorPartsSliderMixin *>(part));
  if (!holdable || !dice.chance(33))
    return {QStringLiteral("default"), path(w), QString()};
  QStringList moves;
  for (int i = int(dice.between(1, 3)); i > 0; --i)
    moves << QString::number(dice.between(-12, 12));
  return {QStringLiteral("helddefault"), path(w), moves.join(QLatin1Char(','))};
}

Step Sequence::next(Dice &dice) {
  EditorWidgetBase *screen = m_form->screen();
  const QList<EditorPartsMixin *> parts = reachableParts();
  QList<EditorPartsMixin *> defaults;
  for (EditorPartsMixin *part : parts)
    if (part->hasDefaultAction() && defaultAction(part))
      defaults << part;
  QList<QAction *> copies, pastes;
  for (QAction *a : screen->findChildren<QAction *>()) {
    auto *home = qobject_cast<QWidget *>(a->parent());
    if (!home || !reachable(home) || !a->isEnabled())
      continue;
    if (a->text().startsWith(QLatin1String("Copy ")))
      copies << a;
    else if (a->text().startsWith(QLatin1String("Paste ")))
      pastes << a;
  }
  QList<QWidget *> syncs, tabs, switches, buttons, windows, graphs, wheels, fields, lookups, held;
  for (QWidget *w : screen->findChildren<QWidget *>()) {
    if (w->isWindow() && w->isVisible()) {
      windows << w;
      continue;
    }
    if (!reachable(w) || w->objectName().startsWith(QLatin1String("qt_")))
      continue;
    if (EditorPartsMixin *part = boundPart(w)) {
      // A name typed into a lookup box; a control of a window of its own
      // held while the window closes.
      auto *box = qobject_cast<QComboBox *>(w);
      if (box && box->isEditable() && box->lineEdit() && box->count() > 1)
        lookups << w;
      const bool holdable = qobject_cast<QAbstractSlider *>(w) || qobject_cast<SimpleFader *>(w);
      if (holdable && w->window() != m_form.get() && part->isEditingFinished())
        held << w;
    }
    if (qobject_cast<CurveGraphBase *>(w)) {
      graphs << w;
    } else if (isCountBox(w)) {
      wheels << w;
    } else if (typesIntoOwnFields(m_category) && !insideBoundPart(w, screen) &&
               ((qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget()) &&
                 !qobject_cast<SimpleFader *>(w->parentWidget()) && !static_cast<QLineEdit *>(w)->isReadOnly()) ||
                qobject_cast<SimpleFader *>(w))) {
      fields << w;
    } else if (dynamic_cast<PartsSyncButton *>(w)) {
      syncs << w;
    } else if (auto *t = qobject_cast<QTabWidget *>(w)) {
      if (t->count() > 1)
        tabs << w;
    } else if (qobject_cast<QComboBox *>(w) || qobject_cast<QRadioButton *>(w) || qobject_cast<QCheckBox *>(w)) {
      if (!insideBoundPart(w, screen) && !(qobject_cast<QComboBox *>(w) && static_cast<QComboBox *>(w)->count() < 2) &&
          !(qobject_cast<QRadioButton *>(w) && static_cast<QRadioButton *>(w)->isChecked()))
        switches << w;
    } else if (qobject_cast<QAbstractButton *>(w) && (opensWindow(w) || actsOnSet(w)) && !insideBoundPart(w, screen)) {
      buttons << w;
    }
  }

  // The DSP window of the set shown, where the screen has one: its switch
  // and its bound controls (the algorithm box, the units' boxes, dials and
  // long faders).
  QList<QWidget *> dspSwitches;
  QList<EditorPartsMixin *> dspParts;
  for (DspEditorWidget *dsp : screen->findChildren<DspEditorWidget *>()) {
    if (!reachable(dsp) || dsp->psDataContainer() != set())
      continue;
    if (reachable(dsp->enableButton()))
      dspSwitches << dsp->enableButton();
    for (EditorPartsMixin *part : parts)
      if (dsp->isAncestorOf(part->widget()))
        dspParts << part;
  }
  // While a paste would reach a set whose DSP switch is off (the set shown,
  // or one selected with it), a paste of what was copied and a copy from
  // another set come more often than their shares of the steps: a paste
  // that brings another block ends the switch's state (it shows on again),
  // a road the walk should take in a fair share of its sequences.
  bool pasteMeetsSwitchOff = false;
  if (!pastes.isEmpty() && !dspSwitches.isEmpty()) {
    const QStringList reached = selectedRowNames(m_form.get()) << m_shown;
    for (const QString &name : reached)
      if (m_sets.contains(name) && switchedOff(m_sets[name]))
        pasteMeetsSwitchOff = true;
  }
  const int pasteWeight = pasteMeetsSwitchOff && !m_copiedGroups.isEmpty() ? 30 : 8;
  const int copyFromWeight = pasteMeetsSwitchOff ? 10 : 3;

  struct Choice {
    const char *kind;
    int weight;
    bool possible;
  };
  const QList<Choice> choices{
      {"edit", 40, !parts.isEmpty()},        {"default", 6, !defaults.isEmpty()},
      {"paste", pasteWeight, !pastes.isEmpty()}, {"copy", 3, !copies.isEmpty()},
      {"copyfrom", copyFromWeight, !copies.isEmpty()}, {"sync", 4, !syncs.isEmpty()},
      {"tab", 3, !tabs.isEmpty()},            {"switch", 5, !switches.isEmpty()},
      {"button", 4, !buttons.isEmpty()},      {"close", 1, !windows.isEmpty()},
      {"rowandback", 3, true},                {"reload", 2, true},
      {"clickrow", 3, true},                  {"ctrlclick", 3, true},
      {"save", 3, true},                      {"reset", 1, true},
      {"undo", 10, true},                     {"redo", 5, true},
      {"graph", 10, !graphs.isEmpty()},       {"wheel", 5, !wheels.isEmpty()},
      {"field", 6, !fields.isEmpty()},        {"typename", 5, !lookups.isEmpty()},
      {"heldclose", 2, !held.isEmpty()},     {"dsp", 12, !dspSwitches.isEmpty() || !dspParts.isEmpty()}};
  int total = 0;
  for (const Choice &c : choices)
    total += c.possible ? c.weight : 0;
  for (;;) {
    int roll = dice.below(total);
    QString kind;
    for (const Choice &c : choices) {
      if (!c.possible)
        continue;
      if (roll < c.weight) {
        kind = QLatin1String(c.kind);
        break;
      }
      roll -= c.weight;
    }
    Step step;
    if (kind == QLatin1String("edit")) {
      // Now and then the control edited last, as a user sets the same
      // control in each of several sets.
      EditorPartsMixin *part = dice.pick(parts);
      if (!m_lastEdit.isEmpty() && dice.chance(25))
        if (EditorPartsMixin *last = boundPart(objectAt(m_lastEdit, m_form.get())))
          if (parts.contains(last))
            part = last;
      if (userEdit(part, dice, &step))
        return step;
      continue;
    }
    if (kind == QLatin1String("default"))
      return defaultStep(dice.pick(defaults), dice);
    if (kind == QLatin1String("dsp")) {
      // The DSP window more often than its share of the controls gives it:
      // the switch pressed, another algorithm, "Default" on one of its
      // controls, or a control changed (a long fader half the time).
      const int roll = dice.below(100);
      if (roll < 20 && !dspSwitches.isEmpty())
        return {QStringLiteral("click"), path(dice.pick(dspSwitches)), QString()};
      QList<EditorPartsMixin *> pool, faders, withDefault;
      for (EditorPartsMixin *part : dspParts) {
        if (roll < 40 ? qobject_cast<LookupComboBox *>(part->widget()) &&
                            part->widget()->objectName() == QLatin1String("dspAlgorithm")
                      : true)
          pool << part;
        if (qobject_cast<DspLongParameterFader *>(part->widget()))
          faders << part;
        if (part->hasDefaultAction() && defaultAction(part))
          withDefault << part;
      }
      if (roll >= 40 && roll < 55 && !withDefault.isEmpty())
        return defaultStep(dice.pick(withDefault), dice);
      if (roll >= 55 && !faders.isEmpty() && dice.chance(50))
        pool = faders;
      if (pool.isEmpty() || !userEdit(dice.pick(pool), dice, &step))
        continue;
      return step;
    }
    if (kind == QLatin1String("paste") || kind == QLatin1String("copy")) {
      QAction *a = dice.pick(kind == QLatin1String("paste") ? pastes : copies);
      return {QStringLiteral("action"), path(a->parent()), a->text()};
    }
    if (kind == QLatin1String("copyfrom")) {
      QAction *a = dice.pick(copies);
      return {QStringLiteral("copyfrom"), path(a->parent()),
              QString::number(1 + dice.below(2)) + QLatin1Char(' ') + a->text()};
    }
    if (kind == QLatin1String("sync") || kind == QLatin1String("button"))
      return {QStringLiteral("click"), path(dice.pick(kind == QLatin1String("sync") ? syncs : buttons)), QString()};
    if (kind == QLatin1String("tab")) {
      auto *t = static_cast<QTabWidget *>(dice.pick(tabs));
      int index = dice.below(t->count() - 1);
      if (index >= t->currentIndex())
        ++index;
      return {QStringLiteral("choose"), path(t), QString::number(index)};
    }
    if (kind == QLatin1String("switch")) {
      QWidget *w = dice.pick(switches);
      if (auto *box = qobject_cast<QComboBox *>(w)) {
        int index = dice.below(box->count() - 1);
        if (index >= box->currentIndex())
          ++index;
        return {QStringLiteral("choose"), path(w), QString::number(index)};
      }
      return {QStringLiteral("click"), path(w), QString()};
    }
    if (kind == QLatin1String("close"))
      return {QStringLiteral("close"), path(dice.pick(windows)), QString()};
    if (kind == QLatin1String("graph")) {
      // A click into the graph (a node placed while the curve lacks some),
      // or a node taken with the mouse and dragged, let go inside the graph
      // or beyond its edge.
      auto *graph = static_cast<CurveGraphBase *>(dice.pick(graphs));
      const auto anywhere = [&] {
        return QStringLiteral("%1,%2").arg(dice.between(-20, 532)).arg(dice.between(-20, 532));
      };
      QStringList points;
      const QList<QPoint> nodes = graph->nodes();
      if (nodes.size() < graph->degree() || nodes.isEmpty() || dice.chance(10)) {
        points << QStringLiteral("%1,%2").arg(dice.between(1, 511)).arg(dice.between(1, 511));
      } else {
        const QPoint node = dice.pick(nodes);
        points << QStringLiteral("%1,%2").arg(node.x()).arg(node.y());
        for (int i = int(dice.between(1, 3)); i > 0; --i)
          points << anywhere();
      }
      return {QStringLiteral("mouse"), path(graph), points.join(QLatin1Char(';'))};
    }
    if (kind == QLatin1String("wheel"))
      return {QStringLiteral("wheel"), path(dice.pick(wheels)),
              dice.chance(50) ? QStringLiteral("up") : QStringLiteral("down")};
    if (kind == QLatin1String("field")) {
      QWidget *w = dice.pick(fields);
      if (auto *fader = qobject_cast<SimpleFader *>(w)) {
        const qint64 lo = qint64(fader->minimum());
        const qint64 hi = m_category == PS::SYSTEM ? qMin(qint64(fader->maximum()), lo + kMonitorTypedSpan)
                                                   : qint64(fader->maximum());
        const qint64 shown = fader->toDisplayNumber(dice.between(lo, hi));
        return {QStringLiteral("type"), path(w),
                fader->numberBase() == 1 ? QString::number(shown, 16).toUpper() : QString::number(shown)};
      }
      // The node fields take graph pixels, the value fields a table value.
      const bool value = w->objectName().endsWith(QLatin1String("ValueEdit")) &&
                         !w->objectName().startsWith(QLatin1String("nodePoint"));
      const qint64 hi = value ? (m_category == PS::EXTTBL ? 65535 : 127) : 540;
      return {QStringLiteral("type"), path(w), QString::number(dice.between(value ? 0 : -20, hi))};
    }
    if (kind == QLatin1String("typename")) {
      // A name of the box's list typed key by key: mostly an entry the
      // user may choose, sometimes the start of one, or a greyed entry.
      auto *box = static_cast<QComboBox *>(dice.pick(lookups));
      QList<int> open, greyed;
      for (int i = 0; i < box->count(); ++i)
        ((box->model()->flags(box->model()->index(i, 0)) & Qt::ItemIsEnabled) ? open : greyed) << i;
      QString text = box->itemText(dice.pick(open.isEmpty() ? greyed : open));
      if (!greyed.isEmpty() && dice.chance(15))
        text = box->itemText(dice.pick(greyed));
      else if (text.size() > 1 && dice.chance(15))
        text = text.left(int(dice.between(1, text.size() - 1)));
      if (text.trimmed().isEmpty())
        continue;
      static const QStringList ends{QStringLiteral("Return"), QStringLiteral("Tab"), QStringLiteral("Escape")};
      const int roll = dice.below(100);
      return {QStringLiteral("typename"), path(box), ends.at(roll < 45 ? 0 : roll < 75 ? 1 : 2) + QLatin1Char(' ') + text};
    }
    if (kind == QLatin1String("heldclose")) {
      // The control pressed and moved over a few values, then its window
      // closed before the control is let go.
      QWidget *w = dice.pick(held);
      QStringList values;
      if (auto *slider = qobject_cast<QAbstractSlider *>(w)) {
        for (int i = int(dice.between(1, 3)); i > 0; --i)
          values << QString::number(dice.between(slider->minimum(), slider->maximum()));
      } else {
        // A fader's handle moved by so many pixels.
        for (int i = int(dice.between(1, 3)); i > 0; --i)
          values << QString::number(dice.between(-30, 30));
      }
      return {QStringLiteral("heldclose"), path(w), values.join(QLatin1Char(','))};
    }
    // Another row of the list (of the sets a, b and c) than the one shown.
    const auto otherRow = [&] {
      const int row = dice.below(2);
      return QString::number(row >= shownRow() ? row + 1 : row);
    };
    if (kind == QLatin1String("rowandback"))
      return {QStringLiteral("rowandback"), otherRow(), QString()};
    if (kind == QLatin1String("clickrow"))
      return {QStringLiteral("clickrow"), otherRow(), QString()};
    if (kind == QLatin1String("ctrlclick"))
      return {QStringLiteral("ctrlclick"), QString::number(dice.below(3)), QString()};
    return {kind, QString(), QString()};
  }
}

bool Sequence::perform(const Step &s, QString *why) {
  EditorFormBase *form = m_form.get();
  if (s.is("undo"))
    return trigger(form, QStringLiteral("Undo"));
  if (s.is("redo"))
    return trigger(form, QStringLiteral("Redo"));
  if (s.is("save"))
    return trigger(form, QStringLiteral("Save Overwrite"));
  if (s.is("reset"))
    return trigger(form, QStringLiteral("Reset Current Data"));
  if (s.is("reload")) {
    if (!trigger(form, QStringLiteral("Reload List Items")))
      return false;
    settle();
    if (form->currentPsName() != QLatin1String("a"))
      form->selectPsFile(0);
    return true;
  }
  if (s.is("rowandback")) {
    const int back = shownRow();
    form->selectPsFile(s.path.toInt());
    settle();
    form->selectPsFile(back);
    return true;
  }
  if (s.is("clickrow") || s.is("ctrlclick")) {
    // A click on the row's name in the list, Ctrl held or not: with Ctrl
    // the row joins the selection or leaves it, and becomes current.
    QTreeWidget *rows = tree(form);
    QTreeWidgetItem *item = rows->topLevelItem(s.path.toInt());
    if (!item || item->isHidden() || !reachable(rows)) {
      *why = QStringLiteral("no such row");
      return false;
    }
    rows->scrollToItem(item);
    const QRect place = rows->visualItemRect(item);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, s.is("ctrlclick") ? Qt::ControlModifier : Qt::NoModifier,
                      QPoint(place.left() + rows->columnWidth(0) + 4, place.center().y()));
    return true;
  }
  if (s.is("copyfrom")) {
    const int row = s.arg.section(QLatin1Char(' '), 0, 0).toInt();
    const QString text = s.arg.section(QLatin1Char(' '), 1);
    const int back = shownRow();
    form->selectPsFile(row);
    settle();
    auto *home = qobject_cast<QWidget *>(objectAt(s.path, form));
    QAction *a = home ? actionOf(home, text) : nullptr;
    if (a && reachable(home))
      a->trigger();
    settle();
    form->selectPsFile(back);
    if (!a || !reachable(home))
      *why = QStringLiteral("the action is not there");
    return a && reachable(home);
  }
  QObject *o = objectAt(s.path, form);
  QWidget *w = qobject_cast<QWidget *>(o);
  if (!w) {
    *why = QStringLiteral("no such control");
    return false;
  }
  if (s.is("close")) {
    if (!w->isWindow() || !w->isVisible()) {
      *why = QStringLiteral("the window is not open");
      return false;
    }
    w->close();
    return true;
  }
  if (s.is("heldclose")) {
    // Pressed and moved, then the window closes; the button is let go
    // only after the window is gone, so the control never sees it.
    if (!reachable(w) || w->window() == form || !w->window()->isVisible()) {
      *why = QStringLiteral("the control is not in an open window of its own");
      return false;
    }
    if (auto *slider = qobject_cast<QAbstractSlider *>(w)) {
      slider->setSliderDown(true);
      for (const QString &v : s.arg.split(QLatin1Char(',')))
        slider->setValue(v.toInt());
    } else if (auto *fader = qobject_cast<SimpleFader *>(w)) {
      QWidget *tracker = fader->tracker();
      QPoint at = tracker->rect().center();
      QTest::mousePress(tracker, Qt::LeftButton, {}, at);
      for (const QString &v : s.arg.split(QLatin1Char(','))) {
        at += QPoint(v.toInt(), -v.toInt());
        QMouseEvent move(QEvent::MouseMove, at, tracker->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(tracker, &move);
      }
    } else {
      return false;
    }
    w->window()->close();
    return true;
  }
  if (!reachable(w)) {
    *why = QStringLiteral("the control is not shown or not enabled");
    return false;
  }
  if (s.is("action")) {
    QAction *a = actionOf(w, s.arg);
    if (!a || !a->isEnabled()) {
      *why = QStringLiteral("the action is not there");
      return false;
    }
    a->trigger();
    return true;
  }
  if (s.is("default") || s.is("helddefault")) {
    EditorPartsMixin *part = boundPart(w);
    QAction *a = part ? defaultAction(part) : nullptr;
    if (!a) {
      *why = QStringLiteral("no Default action");
      return false;
    }
    // The menu as a display brings it: a fader's on its strip, any other
    // control's on the control; every event through the window.
    auto *fader = qobject_cast<SimpleFader *>(w);
    QWidget *target = fader ? static_cast<QWidget *>(fader->tracker()) : w;
    QPoint at = target->rect().center();
    if (s.is("helddefault")) {
      // The left button holds the control through a short drag; the right
      // one's press ends the hold, its click opens the menu.
      auto *slider = qobject_cast<QAbstractSlider *>(w);
      if (!fader && !slider)
        return false;
      if (auto *s2 = qobject_cast<QSlider *>(w))
        at = sliderHandleRect(s2).center();
      if (!gesture::bringIntoView(target, at)) {
        *why = QStringLiteral("the control is out of view");
        return false;
      }
      gesture::toWindow(target, QTest::MousePress, Qt::LeftButton, at);
      for (const QString &v : s.arg.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        at += fader ? QPoint(v.toInt(), 0) : QPoint(0, v.toInt());
        gesture::toWindow(target, QTest::MouseMove, Qt::NoButton, at);
      }
      QCoreApplication::processEvents();
      bool stillHeld = true;
      gesture::RightGesture right;
      right.widget = target;
      right.from = at;
      right.entry = QStringLiteral("Default");
      // The right button is down: the hold has ended, its drag is in the
      // set, and the menu waits for the release.
      right.midway = [&] {
        stillHeld = fader ? fader->tracker()->isPressed() : slider->isSliderDown();
        m_heldState = set()->values;
      };
      const gesture::Outcome out = right.run();
      gesture::toWindow(target, QTest::MouseRelease, Qt::LeftButton, at);
      if (stillHeld)
        return false; // still held once the right button is down
      if (!out.chosen) {
        qWarning("%s: %s", qPrintable(s.script()), qPrintable(out.seen()));
        return false;
      }
      return true;
    }
    QString seen;
    if (!chooseFromContextMenu(target, at, QStringLiteral("Default"), &seen)) {
      qWarning("%s: %s", qPrintable(s.script()), qPrintable(seen));
      return false;
    }
    return true;
  }
  if (s.is("click")) {
    auto *button = qobject_cast<QAbstractButton *>(w);
    if (!button)
      return false;
    button->click();
    return true;
  }
  const int index = s.arg.toInt();
  // A replayed step whose entry the control does not offer now.
  const auto noEntry = [why] {
    *why = QStringLiteral("the control has no such entry");
    return false;
  };
  if (s.is("choose")) {
    if (auto *t = qobject_cast<QTabWidget *>(w)) {
      if (index < 0 || index >= t->count())
        return noEntry();
      t->setCurrentIndex(index);
    } else if (auto *box = qobject_cast<QComboBox *>(w)) {
      if (index < 0 || index >= box->count())
        return noEntry();
      box->setCurrentIndex(index);
    } else {
      return false;
    }
    return true;
  }
  if (s.is("mouse")) {
    // Pressed on the first point, moved over the others, let go on the last.
    QList<QPoint> points;
    for (const QString &p : s.arg.split(QLatin1Char(';')))
      points << QPoint(p.section(QLatin1Char(','), 0, 0).toInt(), p.section(QLatin1Char(','), 1, 1).toInt());
    QTest::mousePress(w, Qt::LeftButton, {}, points.first());
    for (int i = 1; i < points.size(); ++i) {
      QMouseEvent move(QEvent::MouseMove, points.at(i), w->mapToGlobal(points.at(i)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, points.last());
    return true;
  }
  if (s.is("wheel")) {
    // One notch, the pointer over the control.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w, &enter);
    const QPoint at = w->rect().center();
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, s.arg == QLatin1String("up") ? 120 : -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &wheel);
    return true;
  }
  if (s.is("typename")) {
    // Typed as on a keyboard: each key goes where the keyboard sends it
    // (the candidate list while it is open, else the focused field).
    auto *box = qobject_cast<QComboBox *>(w);
    if (!box || !box->isEditable() || !box->lineEdit())
      return false;
    QApplication::setActiveWindow(box->window());
    box->lineEdit()->setFocus(Qt::MouseFocusReason);
    box->lineEdit()->selectAll();
    const auto keyTarget = [box] {
      if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
      QWidget *focus = QApplication::focusWidget();
      return focus ? focus : static_cast<QWidget *>(box->lineEdit());
    };
    const QString end = s.arg.section(QLatin1Char(' '), 0, 0);
    for (const QChar ch : s.arg.section(QLatin1Char(' '), 1))
      QTest::keyClick(keyTarget(), ch.toLatin1());
    const Qt::Key key = end == QLatin1String("Tab") ? Qt::Key_Tab
                        : end == QLatin1String("Escape") ? Qt::Key_Escape
                                                          : Qt::Key_Return;
    QTest::keyClick(keyTarget(), key);
    if (QWidget *popup = QApplication::activePopupWidget())
      popup->close();
    return true;
  }
  if (s.is("drag")) {
    auto *slider = qobject_cast<QAbstractSlider *>(w);
    if (!slider)
      return false;
    slider->setSliderDown(true);
    for (const QString &v : s.arg.split(QLatin1Char(',')))
      slider->setValue(v.toInt());
    slider->setSliderDown(false);
    return true;
  }
  if (s.is("faderdrag")) {
    // The strip pressed in its middle, moved by each number of pixels in
    // turn, and let go where the last move ended.
    auto *fader = qobject_cast<SimpleFader *>(w);
    if (!fader)
      return false;
    QWidget *tracker = fader->tracker();
    QPoint at = tracker->rect().center();
    QTest::mousePress(tracker, Qt::LeftButton, {}, at);
    for (const QString &v : s.arg.split(QLatin1Char(','))) {
      at += QPoint(v.toInt(), 0);
      QMouseEvent move(QEvent::MouseMove, at, tracker->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QCoreApplication::sendEvent(tracker, &move);
    }
    QTest::mouseRelease(tracker, Qt::LeftButton, {}, at);
    return true;
  }
  if (s.is("key")) {
    auto *fader = qobject_cast<SimpleFader *>(w);
    if (!fader)
      return false;
    QTest::keyClick(fader->lineEdit(), s.arg == QLatin1String("Up") ? Qt::Key_Up : Qt::Key_Down);
    return true;
  }
  if (s.is("type")) {
    QLineEdit *edit = qobject_cast<QLineEdit *>(w);
    if (auto *fader = qobject_cast<SimpleFader *>(w))
      edit = fader->lineEdit();
    if (!edit)
      return false;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, s.arg);
    QTest::keyClick(edit, Qt::Key_Return);
    return true;
  }
  if (s.is("set")) {
    if (auto *slider = qobject_cast<QAbstractSlider *>(w)) {
      slider->setValue(index);
    } else if (auto *group = qobject_cast<kiv::RadioGroup *>(w)) {
      if (group->isOutOfRange(index) || !reachable(group->button(index)))
        return noEntry();
      group->button(index)->click();
    } else if (auto *box = qobject_cast<QComboBox *>(w)) {
      if (index < 0 || index >= box->count())
        return noEntry();
      box->setCurrentIndex(index);
    } else if (auto *switchButton = qobject_cast<kiv::StandardGuiSwitchButton *>(w)) {
      switchButton->setState(index);
    } else {
      return false;
    }
    return true;
  }
  return false;
}

bool Sequence::run(const Step &step) {
  PsDataContainer *c = set();
  ValueMap before = c->values;
  const QString shownBefore = m_shown;
  const int indexBefore = history()->currentIndex();
  const int boxes = m_env.boxes->shown.size();
  const TypedOutcome typed = step.is("typename") ? typedOutcome(step) : TypedOutcome();
  if (!m_finishing)
    m_out.steps << step;
  const int number = ++m_stepsRun;
  QMap<QString, ValueMap> pastedOthers;
  for (const QString &name : otherSelectedSetsOfPaste(step)) {
    ValueMap kept;
    if (m_sets.contains(name))
      pastedOthers.insert(name, m_sets.value(name).state());
    else if (keptSet(name, &kept))
      pastedOthers.insert(name, kept);
  }
  QString why;
  const bool done = perform(step, &why);
  settle();
  trackBuffers();
  const auto writes = m_keyboard.takeWrites();
  const ValueMap after = c->values;
  const QString shownNow = m_form->currentPsName();
  QString note = !why.isEmpty()          ? QStringLiteral("skipped: ") + why
                 : shownNow != shownBefore ? QStringLiteral("set %1 shown").arg(shownNow)
                                           : changeText(before, after);
  for (int i = boxes; i < m_env.boxes->shown.size(); ++i)
    note += QStringLiteral("; box \"%1\": %2").arg(m_env.boxes->shown.at(i).title, m_env.boxes->shown.at(i).text);
  m_out.trace << QStringLiteral("%1. %2  # %3").arg(number, 3).arg(step.script(), note);
  if (!done)
    return why.isEmpty() ? fail(QStringLiteral("perform"), QStringLiteral("the step could not be taken")) : true;
  if (step.is("set") || step.is("drag") || step.is("type") || step.is("key") || step.is("faderdrag"))
    m_lastEdit = step.path;

  notePasteIntoOtherSets(step, pastedOthers, after);
  if (step.is("action") && step.arg.startsWith(QLatin1String("Copy ")))
    m_copiedGroups.insert(step.arg.mid(5));
  if (step.is("copyfrom") && step.arg.section(QLatin1Char(' '), 1).startsWith(QLatin1String("Copy ")))
    m_copiedGroups.insert(step.arg.section(QLatin1Char(' '), 1).mid(5));
  // The keys the keyboard was sent, for each set recorded (at its place).
  QHash<QString, QSet<QString>> writtenTo;
  for (const EmuFormWrites::Write &w : writes)
    for (auto it = m_sets.begin(); it != m_sets.end(); ++it)
      if (it->keyOfAddress.contains(w.first)) {
        writtenTo[it.key()].insert(it->keyOfAddress.value(w.first));
        it->sent.insert(it->keyOfAddress.value(w.first));
      }

  const QString what = QStringLiteral("step %1 (%2)").arg(number).arg(step.script());
  // Steps that show sets: another row (clicked, Ctrl+clicked, chosen and
  // left again), the list reloaded.  The set shown holds its recorded state
  // and history; every other set keeps its own.
  const bool showsRows = step.is("clickrow") || step.is("ctrlclick") || step.is("rowandback") ||
                         step.is("reload") || step.is("copyfrom");
  if (showsRows || shownNow != shownBefore) {
    if (!showsRows)
      return fail(QStringLiteral("shown"),
                  QStringLiteral("%1: the form shows set %2 instead of %3").arg(what, shownNow, shownBefore));
    return checkShownSet(what) && checkOtherSets(what);
  }
  SetRecord &record = shown();
  const QSet<QString> written = writtenTo.value(m_shown);
  // The LM piano's key selection writes what the split controls show to the
  // newly selected key, as its Part asks: keys the set did not hold become
  // held at the values shown.  That is part of showing the key and belongs
  // to no step: every recorded state takes those keys.
  if (m_category == PS::LMPIANO && step.path.contains(QLatin1String("keySelect"))) {
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
      if (before.contains(it.key()))
        continue;
      before.insert(it.key(), it.value());
      for (ValueMap &state : record.history)
        if (!state.contains(it.key()))
          state.insert(it.key(), it.value());
    }
  }
  // The form's history holds the recorded steps, the same one in effect.
  const auto historyHolds = [&](const QString &text) {
    const UndoBuffer *h = history();
    if (h->currentIndex() == record.current && h->count() == record.history.size())
      return true;
    return fail(QStringLiteral("history:") + step.verb,
                QStringLiteral("%1: %2 (the history of set %3 holds %4 step(s), the %5. in effect; %6 were recorded, "
                               "the %7. in effect)")
                    .arg(what, text, m_shown)
                    .arg(h->count() - 1)
                    .arg(h->currentIndex())
                    .arg(record.history.size() - 1)
                    .arg(record.current));
  };

  if (step.is("undo") || step.is("redo")) {
    const int from = record.current;
    if (step.is("undo") && record.current > 0)
      --record.current;
    else if (step.is("redo") && record.current < record.history.size() - 1)
      ++record.current;
    const QString state = QStringLiteral("the set recorded after %1")
                              .arg(record.current == 0 ? QStringLiteral("the start of the history")
                                                       : QStringLiteral("the %1. step").arg(record.current));
    // The keyboard holds the set for every key of the step that the
    // keyboard was ever sent (a key a screen keeps unsent, as the part's
    // bend range that a zone's bend dials write, it never was), and for
    // every key the Undo or Redo sent.
    QSet<QString> keys = written;
    const ValueMap a = withoutMarks(record.history.at(from)), b = withoutMarks(record.state());
    for (const QString &key : QSet<QString>(a.keyBegin(), a.keyEnd()) + QSet<QString>(b.keyBegin(), b.keyEnd()))
      if ((a.contains(key) != b.contains(key) || a.value(key) != b.value(key)) && record.sent.contains(key))
        keys.insert(key);
    return checkState(record.state(), step.verb, QStringLiteral("%1: expected %2").arg(what, state)) &&
           historyHolds(QStringLiteral("the history moved otherwise")) && checkControls(what) &&
           checkKeyboard(m_shown, c->values, keys, what) &&
           // An Undo or Redo with nothing to give back leaves the screen
           // as the user left it (nodes placed but no curve yet).
           (from == record.current || checkCurveScreen(what)) && checkOtherSets(what);
  }
  if (step.is("reset")) {
    if (!checkState(record.fileSet, step.verb, what + QStringLiteral(": expected the set its file holds")))
      return false;
    if (history()->count() == 1) {
      // The set's history starts afresh.  The form loads the file without
      // sending it, so the keyboard keeps what the sequence sent before:
      // the check of the keyboard starts afresh too.
      record.startHistory(after);
      startKeyboard(record);
    } else if (!sameSet(before, after)) {
      return fail(QStringLiteral("history:reset"),
                  what + QStringLiteral(": the set was replaced, but its history was kept"));
    }
    return historyHolds(QStringLiteral("the history changed")) && checkControls(what);
  }
  // Steps that change nothing of the set: copying, another page, unit or
  // note, a sync button, a window, saving.
  const bool onlyShows = step.is("save") || step.is("choose") || step.is("close") ||
                         (step.is("action") && step.arg.startsWith(QLatin1String("Copy "))) ||
                         (step.is("click") && !boundPart(objectAt(step.path, m_form.get())) &&
                          !actsOnSet(qobject_cast<QWidget *>(objectAt(step.path, m_form.get()))));
  if (onlyShows) {
    if (!checkState(before, step.verb, what + QStringLiteral(": expected the set as it was")) ||
        !historyHolds(QStringLiteral("the history changed")) || !checkControls(what))
      return false;
    if (step.is("save")) {
      record.fileSet = after;
      return checkFile();
    }
    return true;
  }
  if (step.is("typename") && !checkTyped(typed, before, written, what))
    return false;
  // A user's change: exactly one step when it changed the set, none when it
  // did not.  The DSP switch keeps a state beside the set (its position and
  // the block it puts back), so a press is one step even when the set stays.
  const int made = history()->currentIndex() - indexBefore;
  if (step.is("helddefault")) {
    // The drag so far is one step when it changed the set, the Default
    // another after it when that changed the set.
    const bool dragged = !sameSet(before, m_heldState), defaulted = !sameSet(m_heldState, after);
    if (made != int(dragged) + int(defaulted))
      return fail(QStringLiteral("steps:held"),
                  QStringLiteral("%1: the drag %2 the set and Default %3 it, but the history took %4 step(s)")
                      .arg(what, dragged ? "changed" : "left", defaulted ? "changed" : "left")
                      .arg(made));
    if (dragged)
      record.pushState(m_heldState);
    if (defaulted)
      record.pushState(after);
    return historyHolds(QStringLiteral("the history does not end with the change")) && checkControls(what);
  }
  const bool switchPress = step.is("click") && step.path.endsWith(QLatin1String("enableButton"));
  if (sameSet(before, after) && !(switchPress && made == 1)) {
    if (made != 0)
      return fail(QStringLiteral("steps:unchanged"),
                  QStringLiteral("%1: the set was left as it was, but the history took %2 step(s)").arg(what).arg(made));
    return historyHolds(QStringLiteral("the history changed")) && checkControls(what);
  }
  if (made != 1)
    return fail(QStringLiteral("steps:%1").arg(made),
                QStringLiteral("%1: the change of the set made %2 undo step(s)").arg(what).arg(made));
  if (switchPress) {
    const bool off = !switchedOff(record);
    record.pushState(after, off, off ? dspBlockOf(after) : ValueMap());
  } else {
    record.pushState(after);
  }
  return historyHolds(QStringLiteral("the history does not end with the change")) && checkControls(what);
}

void Sequence::finish() {
  m_finishing = true;
  m_out.trace << QStringLiteral("     -- every Undo back to the start, every Redo to the end, Save Overwrite");
  while (ok() && shown().current > 0)
    run({QStringLiteral("undo"), QString(), QString()});
  while (ok() && shown().current < shown().history.size() - 1)
    run({QStringLiteral("redo"), QString(), QString()});
  if (ok())
    run({QStringLiteral("save"), QString(), QString()});
}

QString formName(int category) { return QString(PS::categoryInfo(PS::Category(category)).name); }

int formCategory(const QString &name) {
  for (const auto &form : editorForms())
    if (form.second.compare(name, Qt::CaseInsensitive) == 0)
      return form.first;
  return -1;
}

} // namespace

class TstRandomUndo : public QObject {
  Q_OBJECT
  EmuFormWrites m_keyboard;

  Outcome randomRun(int category, quint32 seed, int steps) {
    Sequence sequence(m_keyboard, category, seed);
    // The steps' dice differ from the sets' (the seed itself).
    Dice dice(seed * 2654435761u + 97u);
    for (const Step &step : sequence.opening(dice))
      if (!sequence.ok() || !sequence.run(step))
        break;
    for (int i = 0; i < steps && sequence.ok(); ++i)
      sequence.run(sequence.next(dice));
    if (sequence.ok())
      sequence.finish();
    return sequence.outcome();
  }

  Outcome scriptRun(int category, quint32 seed, const QList<Step> &steps) {
    Sequence sequence(m_keyboard, category, seed);
    for (const Step &step : steps)
      if (!sequence.ok() || !sequence.run(step))
        break;
    if (sequence.ok())
      sequence.finish();
    return sequence.outcome();
  }

  // The fewest steps of `steps` found to fail with the same kind of
  // mismatch: chunks of steps left out, then single steps.
  QList<Step> shrink(int category, quint32 seed, QList<Step> steps, const QString &kind) {
    int runs = 0;
    for (int chunk = qMax(1, steps.size() / 2); chunk >= 1 && runs < 600;) {
      bool shorter = false;
      for (int start = 0; start < steps.size() && runs < 600;) {
        QList<Step> candidate = steps.mid(0, start) + steps.mid(start + chunk);
        ++runs;
        const Outcome o = scriptRun(category, seed, candidate);
        if (!o.failure.isEmpty() && o.kind == kind) {
          steps = candidate;
          shorter = true;
        } else {
          start += chunk;
        }
      }
      if (!shorter)
        chunk /= 2;
    }
    return steps;
  }

  // Prints the run's steps and fails with its mismatch; the steps go to a
  // script file (in the working folder) the replay reads.
  void report(int category, quint32 seed, const Outcome &o, const QString &label) {
    for (const QString &line : o.trace)
      qInfo("%s", qPrintable(line));
    const QString file = QDir::current().absoluteFilePath(
        QStringLiteral("randomundo-%1-%2%3.txt").arg(formName(category)).arg(seed).arg(label));
    QByteArray script = QStringLiteral("form %1 seed %2\n").arg(formName(category)).arg(seed).toUtf8();
    for (const Step &s : o.steps)
      script += s.script().toUtf8() + '\n';
    writeFile(file, script);
    QFAIL(qPrintable(QStringLiteral("%1 seed %2%3: %4 [%5]; replay: VQ_RANDOM_UNDO_REPLAY=%6")
                         .arg(formName(category))
                         .arg(seed)
                         .arg(label, o.failure, o.kind, file)));
  }

  // Runs a script: a line "form <Name> seed <n>", then one step per line
  // as a failure prints them.  A failure is reported with `label`.
  void runScript(const QString &file, const QString &label) {
    const QStringList lines = QString::fromUtf8(readFile(file)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(!lines.isEmpty(), qPrintable(file));
    const QStringList head = lines.first().split(QLatin1Char(' '));
    QCOMPARE(head.value(0), QStringLiteral("form"));
    const int category = formCategory(head.value(1));
    QVERIFY2(category >= 0, qPrintable(head.value(1)));
    const quint32 seed = head.value(3).toUInt();
    QList<Step> steps;
    for (const QString &line : lines.mid(1))
      steps << Step::parse(line);
    const Outcome o = scriptRun(category, seed, steps);
    if (!o.failure.isEmpty()) {
      report(category, seed, o, label);
      return;
    }
    for (const QString &line : o.trace)
      qInfo("%s", qPrintable(line));
  }

private slots:
  void initTestCase() { QVERIFY(m_keyboard.install(true)); }
  void cleanupTestCase() { m_keyboard.uninstall(); }
  void init() { m_keyboard.clear(); }

  void randomSequences_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<uint>("seed");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("refused"); // why a variable was not read
    QList<uint> seeds;
    for (uint seed = 1; seed <= uint(kSuiteSeeds); ++seed)
      seeds << seed;
    int steps = kSuiteSteps;
    QString why;
    const QString seedText = qEnvironmentVariable("VQ_RANDOM_UNDO_SEEDS");
    const QString stepText = qEnvironmentVariable("VQ_RANDOM_UNDO_STEPS");
    if (!seedText.isEmpty() && !seedsFromText(seedText, &seeds, &why))
      why = QStringLiteral("VQ_RANDOM_UNDO_SEEDS: ") + why;
    else if (!stepText.isEmpty() && !stepsFromText(stepText, &steps, &why))
      why = QStringLiteral("VQ_RANDOM_UNDO_STEPS: ") + why;
    // A variable that cannot be read runs nothing: one row that fails.
    if (!why.isEmpty()) {
      QTest::newRow("unreadable") << -1 << 0u << 0 << why;
      return;
    }
    for (const auto &form : editorForms())
      for (const uint seed : seeds)
        QTest::addRow("%s-%u", qPrintable(form.second), seed) << form.first << seed << steps << QString();
  }

  void randomSequences() {
    QFETCH(int, category);
    QFETCH(uint, seed);
    QFETCH(int, steps);
    QFETCH(QString, refused);
    if (!refused.isEmpty())
      QFAIL(qPrintable(refused));
    const Outcome o = randomRun(category, seed, steps);
    if (o.failure.isEmpty())
      return;
    if (qEnvironmentVariableIsSet("VQ_RANDOM_UNDO_SHRINK")) {
      const QList<Step> fewest = shrink(category, seed, o.steps, o.kind);
      const Outcome shrunk = scriptRun(category, seed, fewest);
      qInfo("the sequence as it ran:");
      for (const QString &line : o.trace)
        qInfo("%s", qPrintable(line));
      qInfo("the fewest steps that fail the same way:");
      report(category, seed, shrunk, QStringLiteral("-shrunk"));
      return;
    }
    report(category, seed, o, QString());
  }

  // Runs the script VQ_RANDOM_UNDO_REPLAY names.
  void replay() {
    const QString file = qEnvironmentVariable("VQ_RANDOM_UNDO_REPLAY");
    if (file.isEmpty())
      QSKIP("VQ_RANDOM_UNDO_REPLAY names no script");
    runScript(file, QStringLiteral("-replayed"));
  }

  // Sequences kept as scripts (tests/fixtures/randomundo) because the walk
  // once judged them wrongly, or found a fault in them.  paste-selected-*:
  // a block paste (a zone, an oscillator) with another row selected buffers
  // both sets in one step; the selected set's tone takes the paste, and the
  // walk must know that set's new state (Undo on the set shown leaves it
  // so; shown, its own Undo and Redo give its paste back and forth).
  // dsp-long-default-*: "Default" on a DSP unit's long fader stored the
  // item's own default (0, below the fader's range) while the fader showed
  // its minimum; it stores the algorithm's default of the entry.
  // dsp-switch-other-set-*: the DSP switch pressed in one set stayed
  // pressed when another set was shown (its box greyed), and its next press
  // gave the first set's block to the set shown; each set has its own.
  // dsp-switch-then-paste-*: a set switched off, then a paste into it (the
  // set shown, or a set selected with the one shown) that brings another
  // block: the switch shows on again for that set.
  void scripts_data() {
    QTest::addColumn<QString>("file");
    const QDir folder(QDir(qEnvironmentVariable("VQ_FIXTURES")).filePath(QStringLiteral("randomundo")));
    const QStringList files = folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    QVERIFY2(!files.isEmpty(), qPrintable("no scripts in " + folder.path()));
    for (const QString &file : files)
      QTest::newRow(qPrintable(QFileInfo(file).completeBaseName())) << folder.filePath(file);
  }

  void scripts() {
    QFETCH(QString, file);
    runScript(file, QStringLiteral("-script"));
  }
};

VQ_TEST_MAIN(TstRandomUndo)
#include "tst_randomundo.moc"

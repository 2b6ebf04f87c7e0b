// Typing into the lookup boxes of the developer editor forms as a user does:
// the keys go to the form's window one by one (so a key reaches whatever the
// window system gives it: the box, or the candidate list while that is
// open), and the typing ends with Return, Enter, Tab, a click elsewhere or
// Escape, or an entry of the candidate list is taken with the arrow keys or
// a click.  While the user types, nothing is stored or sent; the entry the
// user typed becomes one change (one step of the form's history, one write
// to the emulated keyboard) when the typing ends; Escape changes nothing;
// an entry that names a value outside the item's range (greyed) is never
// chosen, on any road, also not through the entry highlighted before.

#include "tests/devform/emuformwrites.h"
#include "tests/devform/formsteps.h"
#include "tests/devform/keyboardkeys.h"
#include "tests/support/testmain.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psdatacontainer.h"
#include "lb/source/gui/detachabletabwidget.h"
#include "ted/gui/form/formdialogs.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/lookupcombobox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;
using Values = QList<QPair<QString, QString>>;
using ValueMap = PsDataContainer::ValueMap;
// Preset list files written over the developer's: category and names.
using Lists = QList<QPair<int, QByteArray>>;

namespace {

// How the user ends the typing.
enum class End {
  Return,           // Return
  Enter,            // the keypad's Enter
  Tab,              // Tab: on to the next control
  ShiftTab,         // Shift+Tab: back to the previous control
  ClickElsewhere,   // a click on another control of the form
  FocusOut,         // the list closed by the window system, then another control takes the focus
  ClosedReturn,     // the list closed by the window system, then Return
  Escape,           // Escape
  DownReturn,       // Down in the candidate list, then Return
  CandidateClicked, // a click on the candidate list's entry with the expected text
  GreyClicked,      // a click on the candidate list's greyed entry "18", after hovering "12"
};

// The bound lookup boxes of the form's set with the object name, in the
// order of the screen's parts.
QList<LookupComboBox *> boxesNamed(EditorFormBase *form, const QString &name) {
  QList<LookupComboBox *> boxes;
  for (EditorPartsMixin *part : form->screen()->allParts())
    if (auto *box = dynamic_cast<LookupComboBox *>(part))
      if (part->isBound() && part->ownerEditor &&
          part->ownerEditor->psDataContainer() == form->psDataContainer() && box->objectName() == name)
        boxes.append(box);
  return boxes;
}

// Makes every tab page and stacked page that holds the widget current.
void bringIntoView(QWidget *w) {
  for (QWidget *page = w; page && !page->isWindow(); page = page->parentWidget()) {
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    if (!stack)
      continue;
    if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
      tabs->setCurrentWidget(page);
    else
      stack->setCurrentWidget(page);
  }
  QCoreApplication::processEvents();
}

// A key as the window system delivers it: to the form's window, which hands
// it to the open pop-up or else to the focus widget.
void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(window->windowHandle(), key, modifiers);
  QCoreApplication::processEvents();
}

void press(QWidget *window, QChar c) {
  QTest::keyClick(window->windowHandle(), c.toLatin1());
  QCoreApplication::processEvents();
}

// How the box's window goes.
enum class Gone { Closed, Hidden };

// Where the box is typed into: the form's own window (empty), the window
// of the tab holding it, detached ("tab"), or the window a button of the
// screen opens (the button's name).
const QString kTab = QStringLiteral("tab");

kiv::lorb::gui::DetachableTabWidget *tabsOf(EditorFormBase *form) {
  return form->screen()->findChild<kiv::lorb::gui::DetachableTabWidget *>();
}

// Opens the window the box is typed into; null when it does not open.
QWidget *openWindow(EditorFormBase *form, const QString &where, QWidget *box) {
  if (where.isEmpty())
    return form;
  if (where == kTab) {
    kiv::lorb::gui::DetachableTabWidget *tabs = tabsOf(form);
    for (int i = 0; tabs && i < tabs->count(); ++i) {
      if (!tabs->widget(i)->isAncestorOf(box))
        continue;
      tabs->detachTab(i, true);
      return tabs->pageWidget(i);
    }
    return nullptr;
  }
  auto *opener = form->screen()->findChild<QAbstractButton *>(where);
  if (!opener || !opener->isEnabled())
    return nullptr;
  opener->click();
  QCoreApplication::processEvents();
  return box->window() != form && box->window()->isVisible() ? box->window() : nullptr;
}

// Another bound control of the box's screen, in the box's window, that
// takes the focus on a click: another lookup box when there is one (a click
// on it changes nothing).
QWidget *otherControl(LookupComboBox *box) {
  QWidget *other = nullptr;
  for (EditorPartsMixin *part : box->ownerEditor->rootEditorWidget()->allParts()) {
    QWidget *w = part->widget();
    if (w != box && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) &&
        !w->isAncestorOf(box) && w->window() == box->window()) {
      if (qobject_cast<LookupComboBox *>(w))
        return w;
      if (!other)
        other = w;
    }
  }
  return other;
}

// The user ends the typing in the box's window; `expected` is the entry a
// click on the candidate list takes.
void finishTyping(LookupComboBox *b, End end, const QString &expected) {
  QWidget *window = b->window();
  QListView *list = b->candidateList();
  const auto candidateRow = [list](const QString &text) {
    for (int row = 0; row < list->model()->rowCount(); ++row)
      if (list->model()->index(row, 0).data().toString() == text)
        return list->model()->index(row, 0);
    return QModelIndex();
  };
  switch (end) {
  case End::Return:
    press(window, Qt::Key_Return);
    break;
  case End::Enter:
    press(window, Qt::Key_Enter, Qt::KeypadModifier);
    break;
  case End::Tab:
    press(window, Qt::Key_Tab);
    break;
  case End::ShiftTab:
    press(window, Qt::Key_Backtab, Qt::ShiftModifier);
    break;
  case End::ClickElsewhere: {
    QWidget *other = otherControl(b);
    QVERIFY(other);
    // The first click closes the list (as a pop-up takes the click outside
    // it), the next reaches the control.
    const QPoint at = other->mapTo(window, other->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    QVERIFY(!b->hasFocus());
    break;
  }
  case End::FocusOut: {
    QWidget *other = otherControl(b);
    QVERIFY(other);
    list->hide();
    QCoreApplication::processEvents();
    other->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    QVERIFY(!b->hasFocus());
    break;
  }
  case End::ClosedReturn:
    list->hide();
    QCoreApplication::processEvents();
    QVERIFY(b->hasFocus());
    press(window, Qt::Key_Return);
    break;
  case End::Escape:
    press(window, Qt::Key_Escape);
    break;
  case End::DownReturn:
    press(window, Qt::Key_Down);
    press(window, Qt::Key_Return);
    break;
  case End::CandidateClicked:
  case End::GreyClicked: {
    const QModelIndex target = candidateRow(end == End::GreyClicked ? QStringLiteral("18") : expected);
    QVERIFY(target.isValid());
    if (end == End::GreyClicked) {
      const QModelIndex hover = candidateRow(QStringLiteral("12"));
      QTest::mouseMove(list->viewport(), list->visualRect(hover).center());
      list->scrollTo(target);
    }
    const QPoint at = list->visualRect(target).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    break;
  }
  }
}

} // namespace

Q_DECLARE_METATYPE(End)
Q_DECLARE_METATYPE(Lists)
Q_DECLARE_METATYPE(Gone)

class TstLookupTyping : public QObject {
  Q_OBJECT
  EmuFormWrites m_keyboard;

  // The writes of the key of the shown set that reached the keyboard since
  // the last look.
  QList<quint32> writesOf(PsDataContainer *c, const QString &key) {
    const kiv::emu::ParameterKey where = keyboardKey(c, key, c->memoryType, c->dataNumber);
    QList<quint32> values;
    for (const EmuFormWrites::Write &w : m_keyboard.takeWrites())
      if (w.first == where)
        values << w.second;
    return values;
  }

  // The form of the category on set a (row 0) holding the values, shown
  // and active.
  std::unique_ptr<EditorFormBase> openOn(Env &env, int category, const Values &a, const Lists &lists = {}) {
    env.writeDeveloperLists();
    for (const auto &l : lists)
      env.list(l.first, 0, l.second, uint(l.second.count('\n')));
    env.list(category, 0, "a\nb\n", 2);
    env.writeSet(category, "a", a);
    env.writeSet(category, "b", {});
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::Category(category), nullptr, true));
    memTypeBox(form.get())->setCurrentIndex(0);
    form->selectPsFile(0);
    QApplication::setActiveWindow(form.get());
    if (!QTest::qWaitForWindowActive(form.get()))
      return nullptr;
    return form;
  }

private slots:
  void initTestCase() { QVERIFY(m_keyboard.install(true)); }
  void cleanupTestCase() { m_keyboard.uninstall(); }
  void init() {
    m_keyboard.clear();
    for (const auto &info : PS::allCategoryInfos())
      m_keyboard.keyboard()->forgetValues(info.category);
  }

  // The table of typed entries, in three parts (each a CTest case): the
  // ends of typing in boxes of several kinds, names that several entries
  // share, and note names.
  void typedEntryIsOneChange_data();
  void typedEntryIsOneChange();
  void typedSharedName_data();
  void typedSharedName() { typedEntryIsOneChange(); }
  void typedNoteName_data();
  void typedNoteName() { typedEntryIsOneChange(); }
  void dropDownTakesTheClickedEntry_data();
  void dropDownTakesTheClickedEntry();
  void typingEndsWithItsWindow_data();
  void typingEndsWithItsWindow();
  void pairRuleShowsInCandidates_data();
  void pairRuleShowsInCandidates();
};

namespace {

void addTypingColumns() {
  QTest::addColumn<int>("category");
  QTest::addColumn<QString>("box");   // the box's object name
  QTest::addColumn<int>("unit");      // which of the bound boxes of that name
  QTest::addColumn<Values>("held");   // what set a holds
  QTest::addColumn<Lists>("lists");   // list files of the developer's replaced
  QTest::addColumn<QString>("typed"); // the keys typed, after the field's text is selected
  QTest::addColumn<End>("end");
  QTest::addColumn<QString>("shown");    // the entry the box shows before (empty: not checked)
  QTest::addColumn<QString>("expected"); // the entry it shows after; empty: no change
}

const char *const endNames[] = {"Return",          "Enter",   "Tab",         "Shift+Tab", "click elsewhere",
                                "focus elsewhere", "list closed, Return", "Escape", "Down, Return",
                                "candidate clicked", "greyed clicked"};

} // namespace

void TstLookupTyping::typedEntryIsOneChange_data() {
  addTypingColumns();

  // A zone's MIDI Out Ch offers "1" to "48"; its item holds channels 1 to
  // 16, so "17" to "48" are greyed.
  const Values outCh4{{QStringLiteral("0|PATCH_ETC_MIDI_OUTCH|0"), QStringLiteral("4")}};
  const auto patch = [&](const char *name, const QString &typed, End end, const QString &expected) {
    QTest::newRow(qPrintable(QStringLiteral("PATCH zone MIDI Out Ch ") + QLatin1String(name)))
        << int(PS::PATCH) << "midiOutCh" << 0 << outCh4 << Lists() << typed << end << "4" << expected;
  };
  patch("12, Return", "12", End::Return, "12");
  patch("12, Enter", "12", End::Enter, "12");
  patch("12, Tab", "12", End::Tab, "12");
  patch("12, click elsewhere", "12", End::ClickElsewhere, "12");
  patch("1, Escape", "1", End::Escape, "");
  patch("12, Escape", "12", End::Escape, "");
  patch("2, Return", "2", End::Return, "2");
  patch("20 (greyed), Return", "20", End::Return, "");
  patch("20 (greyed), Tab", "20", End::Tab, "");
  patch("1, Down, Return", "1", End::DownReturn, "10");
  patch("1, candidate 13 clicked", "1", End::CandidateClicked, "13");
  patch("1, greyed 18 clicked after hovering 12", "1", End::GreyClicked, "");

  const auto row = [](const char *name, int category, const char *box, int unit, const QString &typed,
                      End end, const QString &expected) {
    QTest::newRow(name) << category << box << unit << Values() << Lists() << typed << end << QString() << expected;
  };
  // "OFF", then "1" to "15".
  row("DRUM Assign Group 11, Return", PS::DRUM, "assignGroup", 0, "11", End::Return, "11");
  row("DRUM Assign Group 11, Tab", PS::DRUM, "assignGroup", 0, "11", End::Tab, "11");
  row("DRUM Assign Group 1, Escape", PS::DRUM, "assignGroup", 0, "1", End::Escape, "");
  // "1" to "16", then "All".
  row("SPEC Device ID 12, Return", PS::SPEC, "deviceId", 0, "12", End::Return, "12");
  row("SPEC Device ID 16, Tab", PS::SPEC, "deviceId", 0, "16", End::Tab, "16");
  row("SPEC Device ID 1, Escape", PS::SPEC, "deviceId", 0, "1", End::Escape, "");
  row("SPEC Basic Channel 12, Return", PS::SPEC, "basicChannel", 0, "12", End::Return, "12");
  row("SPEC Basic Channel 12, click elsewhere", PS::SPEC, "basicChannel", 0, "12", End::ClickElsewhere, "12");
  row("SPEC Basic Channel 1, Escape", PS::SPEC, "basicChannel", 0, "1", End::Escape, "");
  // C, C#, D, Eb, ..., Bb, B: "b" is in Eb, Ab and Bb too.
  row("SPEC Temperament Root b, Return", PS::SPEC, "temperamentRoot", 0, "b", End::Return, "B");
  row("SPEC Temperament Root F#, Tab", PS::SPEC, "temperamentRoot", 0, "F#", End::Tab, "F#");
  row("SPEC Temperament Root Eb, Escape", PS::SPEC, "temperamentRoot", 0, "Eb", End::Escape, "");
  // The developer's wave parameter sets "WaveParam 000" to "WaveParam 2099".
  row("INST wave WaveParam 899, Return", PS::INST, "waveNumber", 0, "WaveParam 899", End::Return,
      "WaveParam 899");
  row("INST wave WaveParam 899, Tab", PS::INST, "waveNumber", 0, "WaveParam 899", End::Tab, "WaveParam 899");
  row("INST wave WaveParam 89, Escape", PS::INST, "waveNumber", 0, "WaveParam 89", End::Escape, "");
  // MIDI note names "C -1" to "G  9" (a key follow base stays at or below
  // its high base, C  4).
  row("LAYERTONE Filter Key Follow Base F# 3, Return", PS::LAYERTONE, "filterKeyFollowBase", 0, "F# 3",
      End::Return, "F# 3");
  row("LAYERTONE Amp Key Follow Base Eb 3, Tab", PS::LAYERTONE, "ampKeyFollowBase", 0, "Eb 3", End::Tab,
      "Eb 3");
  row("LAYERTONE Pitch Key Follow Base A  2, Escape", PS::LAYERTONE, "pitchKeyFollowBase", 0, "A  2",
      End::Escape, "");
  // The built-in LFO waves: Sin, Tri, SawUp, SawDown, ...
  row("LMPIANO vibrato LFO wave SawDown, Return", PS::LMPIANO, "lfoWaveList", 0, "SawDown", End::Return,
      "SawDown");
  row("LMPIANO LFO wave sawd, Return", PS::LMPIANO, "lfoWaveList", 1, "sawd", End::Return, "SawDown");
  row("LMPIANO LFO wave Tri, Tab", PS::LMPIANO, "lfoWaveList", 1, "Tri", End::Tab, "Tri");
  // The built-in curve tables: linear_up, linear_down, flat80, flat40, ...
  row("LMMELODY level curve flat40, Return", PS::LMMELODY, "contLevelCurve", 0, "flat40", End::Return,
      "flat40");
  row("LMMELODY level curve reverse8, Tab", PS::LMMELODY, "contLevelCurve", 0, "reverse8", End::Tab,
      "reverse8");
  row("LMMELODY level curve flat, Escape", PS::LMMELODY, "contLevelCurve", 0, "flat", End::Escape, "");
}

void TstLookupTyping::typedSharedName_data() {
  addTypingColumns();

  // Retyping the name shown keeps the entry shown, on every road that ends
  // the typing, also when an earlier entry has the same name: the built-in
  // curve tables name entries 12 to 15 "dummy" (here at entry 13).
  const Values curve13{{QStringLiteral("0:0|LMMELODY_MELODY_SPLITS_VELO_SPLITS_CONT_LEVEL_CURVE_TBL|0"),
                        QStringLiteral("13")}};
  const struct {
    const char *typed;
    QList<End> ends;
  } dummies[] = {
      {"dummy",
       {End::Return, End::Enter, End::Tab, End::ShiftTab, End::ClickElsewhere, End::FocusOut, End::ClosedReturn}},
      {"Dummy", {End::Return, End::Tab, End::FocusOut}},
      {"dummy ", {End::Return, End::ShiftTab, End::ClosedReturn}},
      {"DUMMY", {End::Tab}},
  };
  for (const auto &d : dummies)
    for (End end : d.ends)
      QTest::newRow(qPrintable(QStringLiteral("LMMELODY level curve at dummy 13, \"%1\", %2")
                                   .arg(QLatin1String(d.typed), QLatin1String(endNames[int(end)]))))
          << int(PS::LMMELODY) << "contLevelCurve" << 0 << curve13 << Lists() << QString::fromLatin1(d.typed)
          << end << "dummy" << "";
  // A developer's wave parameter list naming entries 0, 2 and 4 "Same".
  QByteArray waves("Same\nOther\nSame\nThird\nSame\n");
  for (int i = 5; i < PS::categoryInfo(PS::WAVEPARAM).count[PS::PRESET]; ++i)
    waves += QStringLiteral("WaveParam %1\n").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
  const Lists sameWaves{{int(PS::WAVEPARAM), waves}};
  const auto wave = [&](int at, const char *typed, End end, const char *expected) {
    QTest::newRow(qPrintable(QStringLiteral("INST wave at %1, \"%2\", %3")
                                 .arg(at)
                                 .arg(QLatin1String(typed), QLatin1String(endNames[int(end)]))))
        << int(PS::INST) << "waveNumber" << 0
        << Values{{QStringLiteral("|INST_WAVE_NUMBER|0"), QString::number(at)}} << sameWaves
        << QString::fromLatin1(typed) << end << QString() << QString::fromLatin1(expected);
  };
  wave(2, "same", End::Tab, "");
  wave(2, "same", End::Return, "");
  wave(2, "Same", End::Return, "");
  wave(2, "same", End::ClickElsewhere, "");
  wave(2, "SAME ", End::ShiftTab, "");
  // From another entry the name takes the first entry of that name.
  wave(3, "same", End::Tab, "Same");
  wave(3, "Same", End::Return, "Same");
}

void TstLookupTyping::typedNoteName_data() {
  addTypingColumns();

  // Note names are written "C  3" (two blanks): typed with one blank, or
  // none, they are found the same.
  const auto note = [&](const char *name, int category, const char *box, int unit, const char *typed, End end,
                        const char *expected) {
    QTest::newRow(name) << category << box << unit << Values() << Lists() << QString::fromLatin1(typed) << end
                        << QString() << QString::fromLatin1(expected);
  };
  note("PATCH Key Range Low C 3, Return", PS::PATCH, "mixerKeyRangeLow", 0, "C 3", End::Return, "C  3");
  note("PATCH Key Range Low c3, Tab", PS::PATCH, "mixerKeyRangeLow", 0, "c3", End::Tab, "C  3");
  note("PATCH Key Range Low C 3, list closed, Return", PS::PATCH, "mixerKeyRangeLow", 1, "C 3", End::ClosedReturn,
       "C  3");
  note("PATCH Key Range Hi f#7, Return", PS::PATCH, "mixerKeyRangeHi", 0, "f#7", End::Return, "F# 7");
  note("PATCH Key Range Hi A 8, click elsewhere", PS::PATCH, "mixerKeyRangeHi", 2, "A 8", End::ClickElsewhere,
       "A  8");
  note("LAYERTONE Key Range Low D 1, Return", PS::LAYERTONE, "keyRangeLow", 0, "D 1", End::Return, "D  1");
  note("LAYERTONE Key Range High a8, Tab", PS::LAYERTONE, "keyRangeHigh", 0, "a8", End::Tab, "A  8");
  note("LAYERTONE Pitch Key Follow Base A 2, Return", PS::LAYERTONE, "pitchKeyFollowBase", 0, "A 2", End::Return,
       "A  2");
  note("LAYERTONE Filter Key Follow Base G 2, Shift+Tab", PS::LAYERTONE, "filterKeyFollowBase", 0, "G 2",
       End::ShiftTab, "G  2");
  note("LAYERTONE Amp Key Follow Base bb1, Return", PS::LAYERTONE, "ampKeyFollowBase", 0, "bb1", End::Return,
       "Bb 1");
  note("LAYERTONE Filter High Key Follow Base E 6, Tab", PS::LAYERTONE, "filterHighKeyFollowBase", 0, "E 6",
       End::Tab, "E  6");
  note("LAYERTONE Amp High Key Follow Base d5, Return", PS::LAYERTONE, "ampHighKeyFollowBase", 0, "d5",
       End::Return, "D  5");
  // A note's letter alone, with or without a blank, names no note: Return
  // takes the first entry of the filtered list, which counts no blanks
  // ("Eb-1" holds "e" before "E -1" does, and "b" before "Bb-1" does); Tab
  // takes nothing.
  note("LAYERTONE Key Range Low E, Return", PS::LAYERTONE, "keyRangeLow", 0, "E", End::Return, "Eb-1");
  note("LAYERTONE Key Range Low E and a blank, Return", PS::LAYERTONE, "keyRangeLow", 0, "E ", End::Return,
       "Eb-1");
  note("LAYERTONE Key Range Low B and two blanks, Return", PS::LAYERTONE, "keyRangeLow", 0, "B  ", End::Return,
       "Eb-1");
  note("LAYERTONE Key Range Low E and a blank, Tab", PS::LAYERTONE, "keyRangeLow", 0, "E ", End::Tab, "");
  // A name typed with one blank that is the shown one changes nothing.
  note("PATCH Key Range Low C -1 typed c -1, Return", PS::PATCH, "mixerKeyRangeLow", 0, "c -1", End::Return, "");
}

// LAYERTONE's ordered pairs (key range, filter and amp key follow bases):
// an entry typed past the partner is shown greyed among the candidates, and
// Tab leaves the box where the pair's rule puts it, at the partner; an
// entry the rule keeps is taken.  Return takes the highlighted candidate
// also when the rule shows it greyed (the list view would not make such an
// entry current by itself, and Return then took nothing): the rule puts the
// box at the partner, as for Tab.
void TstLookupTyping::pairRuleShowsInCandidates_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<Values>("held");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("greyed");
  QTest::addColumn<QString>("expected"); // what the box and the set show after the end key
  QTest::addColumn<End>("end");
  QTest::addColumn<QString>("highlighted"); // the candidate Return takes (Return rows)
  const auto at = [](const char *item, int key) {
    return Values{{QStringLiteral("0|LAYERTONE_LAYERTONE_OSC_%1|0").arg(QLatin1String(item)), QString::number(key)}};
  };
  QTest::newRow("filter base E  8 above its high base C  4")
      << "filterKeyFollowBase" << Values() << "E  8" << true << "C  4" << End::Tab << QString();
  QTest::newRow("filter base at C  3, E  8 typed") << "filterKeyFollowBase" << at("FILTER_KEY_FOLLOW_BASE", 48)
                                                   << "E  8" << true << "C  4" << End::Tab << QString();
  QTest::newRow("amp high base C  2 below its low base C  4")
      << "ampHighKeyFollowBase" << Values() << "C  2" << true << "C  4" << End::Tab << QString();
  QTest::newRow("amp base C  2") << "ampKeyFollowBase" << Values() << "C  2" << false << "C  2" << End::Tab << QString();
  QTest::newRow("filter high base E  8") << "filterHighKeyFollowBase" << Values() << "E  8" << false << "E  8" << End::Tab << QString();
  QTest::newRow("pitch base E  8 (no pair)") << "pitchKeyFollowBase" << Values() << "E  8" << false << "E  8" << End::Tab << QString();
  QTest::newRow("key range high C  3 below its low end C  4")
      << "keyRangeHigh" << at("KEY_RANGE_LOW", 60) << "C  3" << true << "C  4" << End::Tab << QString();
  QTest::newRow("amp high base at Eb 4, G typed, Return")
      << "ampHighKeyFollowBase" << at("ADDITIONAL_AMP_HIGH_KEY_FOLLOW_BASE", 63) << "G " << true << "C  4"
      << End::Return << "G -1";
  QTest::newRow("filter base at C  3, G 9 typed, Return")
      << "filterKeyFollowBase" << at("FILTER_KEY_FOLLOW_BASE", 48) << "G 9" << true << "C  4" << End::Return
      << "G  9";
}

void TstLookupTyping::pairRuleShowsInCandidates() {
  QFETCH(QString, box);
  QFETCH(Values, held);
  QFETCH(QString, typed);
  QFETCH(bool, greyed);
  QFETCH(QString, expected);
  QFETCH(End, end);
  QFETCH(QString, highlighted);
  Env env;
  std::unique_ptr<EditorFormBase> form = openOn(env, PS::LAYERTONE, held);
  QVERIFY(form);
  PsDataContainer *c = form->psDataContainer();
  LookupComboBox *b = boxesNamed(form.get(), box).value(0);
  QVERIFY(b);
  bringIntoView(b);
  const QString key = b->ownerEditor->partKey(b);
  QTest::mouseClick(b->lineEdit(), Qt::LeftButton);
  press(form.get(), Qt::Key_A, Qt::ControlModifier);
  for (const QChar ch : typed)
    press(form.get(), ch);
  QVERIFY(b->isCandidateListShown());
  const QAbstractItemModel *candidates = b->candidateList()->model();
  const QString named = end == End::Return ? highlighted : typed;
  QModelIndex entry;
  for (int row = 0; row < candidates->rowCount() && !entry.isValid(); ++row)
    if (candidates->index(row, 0).data().toString() == named)
      entry = candidates->index(row, 0);
  QVERIFY(entry.isValid());
  QCOMPARE(!candidates->flags(entry).testFlag(Qt::ItemIsEnabled), greyed);
  if (end == End::Return) {
    QCOMPARE(b->candidateList()->currentIndex().data().toString(), highlighted);
    press(form.get(), Qt::Key_Return);
  } else {
    b->candidateList()->scrollTo(entry);
    vqtest::shoot(*b->candidateList(), QStringLiteral("lookup-pair-candidates-") + box);
    press(form.get(), Qt::Key_Tab);
  }
  QVERIFY(!b->isCandidateListShown());
  QCOMPARE(b->currentText(), expected);
  QCOMPARE(c->intValueForKey(key), b->currentIndex());
}

void TstLookupTyping::typedEntryIsOneChange() {
  QFETCH(int, category);
  QFETCH(QString, box);
  QFETCH(int, unit);
  QFETCH(Values, held);
  QFETCH(Lists, lists);
  QFETCH(QString, typed);
  QFETCH(End, end);
  QFETCH(QString, shown);
  QFETCH(QString, expected);
  Env env;
  std::unique_ptr<EditorFormBase> form = openOn(env, category, held, lists);
  QVERIFY(form);
  PsDataContainer *c = form->psDataContainer();
  const QList<LookupComboBox *> boxes = boxesNamed(form.get(), box);
  QVERIFY2(unit < boxes.size(), qPrintable(QStringLiteral("%1 boxes named %2").arg(boxes.size()).arg(box)));
  LookupComboBox *b = boxes.at(unit);
  bringIntoView(b);
  QVERIFY(b->isVisible() && b->isEnabled());
  EditorWidgetBase *owner = b->ownerEditor;
  const QString key = owner->partKey(b);
  if (shown.isEmpty())
    shown = b->currentText();
  QCOMPARE(b->currentText(), shown);
  if (expected.isEmpty())
    expected = shown;
  UndoBuffer *history = owner->undoBuffer();
  const int stepsBefore = history->currentIndex();
  const ValueMap before = c->values;
  writesOf(c, key);

  // Into the field, its text selected, then typed key by key: nothing is
  // stored, sent or recorded meanwhile.
  QTest::mouseClick(b->lineEdit(), Qt::LeftButton);
  QVERIFY(b->hasFocus());
  press(form.get(), Qt::Key_A, Qt::ControlModifier);
  for (const QChar ch : typed) {
    press(form.get(), ch);
    // Text equal to the shown entry's opens no list.
    if (b->lineEdit()->text() != shown)
      QVERIFY2(b->isCandidateListShown(), qPrintable(QStringLiteral("no list after \"%1\"").arg(ch)));
    QVERIFY2(c->values == before, qPrintable(QStringLiteral("typing \"%1\": the set holds %2")
                                                 .arg(ch)
                                                 .arg(differences(c->values, before))));
    const QList<quint32> sent = writesOf(c, key);
    QVERIFY2(sent.isEmpty(), qPrintable(QStringLiteral("typing \"%1\" sent %2").arg(ch).arg(sent.value(0))));
    QCOMPARE(history->currentIndex(), stepsBefore);
  }
  QCOMPARE(b->lineEdit()->text(), typed);
  // The candidate list as the user sees it after typing, with the greyed
  // entries.  Written only when VQ_SHOTS names a folder.
  const QString shots = qEnvironmentVariable("VQ_SHOTS");
  if (!shots.isEmpty() && end == End::GreyClicked)
    QVERIFY(b->candidateList()->grab().save(QDir(shots).filePath(QStringLiteral("lookup-typed-candidates.png"))));

  // The candidate highlighted is the entry the typing names: the one the
  // typing ends on, or the one shown when the text names that.
  const auto blankFree = [](QString t) { return t.remove(QLatin1Char(' ')).toLower(); };
  const bool namesShown = blankFree(typed) == blankFree(shown);
  const int shownEntry = b->currentIndex();
  if (b->isCandidateListShown() && end != End::DownReturn && end != End::CandidateClicked &&
      end != End::GreyClicked && (expected != shown || namesShown)) {
    auto *filter = qobject_cast<QAbstractProxyModel *>(b->candidateList()->model());
    QVERIFY(filter);
    const int highlighted = filter->mapToSource(b->candidateList()->currentIndex()).row();
    if (expected != shown)
      QCOMPARE(b->itemText(highlighted), expected);
    else
      QCOMPARE(highlighted, shownEntry);
  }
  if (end == End::DownReturn) {
    // Down moves the highlight only.
    press(form.get(), Qt::Key_Down);
    QCOMPARE(c->values, before);
    end = End::Return;
  }
  finishTyping(b, end, expected);
  if (QTest::currentTestFailed())
    return;
  QVERIFY(!b->isCandidateListShown());
  const QList<quint32> sent = writesOf(c, key);
  QCOMPARE(b->currentText(), expected);
  const bool changed = expected != shown;
  if (!changed) {
    QCOMPARE(b->currentIndex(), shownEntry);
    QVERIFY2(c->values == before, qPrintable(QStringLiteral("the set holds ") + differences(c->values, before)));
    QVERIFY2(sent.isEmpty(), qPrintable(QStringLiteral("%1 was sent").arg(sent.value(0))));
    QCOMPARE(history->currentIndex(), stepsBefore);
    return;
  }
  const QString stored = owner->storedValue(b, b->valueString());
  QCOMPARE(c->intValueForKey(key), c->toIntValueForKey(stored, key));
  QCOMPARE(withoutChangedMarks(changedKeys(before, c->values)), QStringList{key});
  QCOMPARE(sent, QList<quint32>{quint32(c->intValueForKey(key))});
  QCOMPARE(history->currentIndex(), stepsBefore + 1);
  // One Undo gives the set back.
  QVERIFY(trigger(form.get(), QStringLiteral("Undo")));
  QCoreApplication::processEvents();
  QCOMPARE(differences(c->values, before), QString());
  QCOMPARE(b->currentText(), shown);
  QCOMPARE(writesOf(c, key), QList<quint32>{quint32(c->intValueForKey(key))});
}

// The box's own drop-down: the pointer passes over "12" (which highlights
// it), the list scrolls, and the user clicks another entry.  A click on a
// greyed entry takes nothing (not the highlighted "12" either); a click on
// an entry that can be chosen takes that entry, one change.
void TstLookupTyping::dropDownTakesTheClickedEntry_data() {
  QTest::addColumn<QString>("clicked");
  QTest::addColumn<QString>("expected");
  QTest::newRow("greyed 18 after hovering 12") << "18" << "4";
  QTest::newRow("greyed 48 after hovering 12") << "48" << "4";
  QTest::newRow("13 after hovering 12") << "13" << "13";
}

void TstLookupTyping::dropDownTakesTheClickedEntry() {
  QFETCH(QString, clicked);
  QFETCH(QString, expected);
  Env env;
  const QString key = QStringLiteral("0|PATCH_ETC_MIDI_OUTCH|0");
  std::unique_ptr<EditorFormBase> form = openOn(env, PS::PATCH, {{key, QStringLiteral("4")}});
  QVERIFY(form);
  PsDataContainer *c = form->psDataContainer();
  const QList<LookupComboBox *> boxes = boxesNamed(form.get(), QStringLiteral("midiOutCh"));
  QVERIFY(!boxes.isEmpty());
  LookupComboBox *b = boxes.first();
  QCOMPARE(b->ownerEditor->partKey(b), key);
  UndoBuffer *history = b->ownerEditor->undoBuffer();
  const int stepsBefore = history->currentIndex();
  const ValueMap before = c->values;
  writesOf(c, key);
  b->showPopup();
  QAbstractItemView *view = b->view();
  QVERIFY(view->isVisible());
  const QModelIndex hover = view->model()->index(b->findText(QStringLiteral("12")), b->modelColumn());
  view->scrollTo(hover);
  QMouseEvent move(QEvent::MouseMove, view->visualRect(hover).center(), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(view->viewport(), &move);
  QCOMPARE(view->currentIndex().row(), hover.row());
  const QModelIndex target = view->model()->index(b->findText(clicked), b->modelColumn());
  view->scrollTo(target);
  QCoreApplication::processEvents();
  const QPoint at = view->visualRect(target).center();
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
  if (view->isVisible())
    b->hidePopup();
  QCoreApplication::processEvents();
  const QList<quint32> sent = writesOf(c, key);
  QCOMPARE(b->currentText(), expected);
  if (expected == QLatin1String("4")) {
    QVERIFY2(c->values == before, qPrintable(QStringLiteral("the set holds ") + differences(c->values, before)));
    QVERIFY2(sent.isEmpty(), qPrintable(QStringLiteral("%1 was sent").arg(sent.value(0))));
    QCOMPARE(history->currentIndex(), stepsBefore);
  } else {
    QCOMPARE(withoutChangedMarks(changedKeys(before, c->values)), QStringList{key});
    QCOMPARE(sent, QList<quint32>{quint32(c->intValueForKey(key))});
    QCOMPARE(history->currentIndex(), stepsBefore + 1);
  }
}

// Typing in a box whose window then closes or hides: the typing ends as
// leaving the box ends it.  The entry the text names is taken (one step,
// sent, the set marked unsaved, so closing the form asks whether to save
// it, and "Save Overwrite" writes what the box shows); a text that names
// no entry, or an entry outside the item's range, leaves the set as it was
// and the box shows its value again.
void TstLookupTyping::typingEndsWithItsWindow_data() {
  QTest::addColumn<int>("category");
  QTest::addColumn<Values>("held");
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("where");
  QTest::addColumn<Gone>("gone");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("expected"); // what the box shows after

  const Values outCh4{{QStringLiteral("0|PATCH_ETC_MIDI_OUTCH|0"), QStringLiteral("4")}};
  const auto patch = [&](const char *window, const QString &where, Gone gone, const char *typed,
                         const char *expected) {
    QTest::newRow(qPrintable(QStringLiteral("PATCH %1 %2, \"%3\"")
                                 .arg(QLatin1String(window), gone == Gone::Closed ? "closed" : "hidden",
                                      QLatin1String(typed))))
        << int(PS::PATCH) << outCh4 << "midiOutCh" << where << gone << typed << expected;
  };
  patch("detached tab", kTab, Gone::Closed, "12", "12");
  patch("detached tab", kTab, Gone::Closed, "20", "4"); // greyed: refused
  patch("detached tab", kTab, Gone::Closed, "x", "4");  // names nothing
  patch("detached tab", kTab, Gone::Hidden, "12", "12");
  patch("form window", QString(), Gone::Closed, "12", "12");
  patch("form window", QString(), Gone::Closed, "20", "4");
  patch("form window", QString(), Gone::Hidden, "12", "12");
  patch("form window", QString(), Gone::Hidden, "x", "4");
  // The wave split window of the SPLIT screen holds a wave number box.
  const auto split = [&](Gone gone, const char *typed, const char *expected) {
    QTest::newRow(qPrintable(QStringLiteral("SPLIT wave split window %1, \"%2\"")
                                 .arg(gone == Gone::Closed ? "closed" : "hidden", QLatin1String(typed))))
        << int(PS::SPLIT) << Values() << "waveNumber" << QStringLiteral("waveSplitButton") << gone << typed
        << expected;
  };
  split(Gone::Closed, "WaveParam 012", "WaveParam 012");
  split(Gone::Hidden, "WaveParam 012", "WaveParam 012");
  split(Gone::Closed, "Wave", "WaveParam 000");
  // Retyping the name shown in another letter case changes nothing.
  QTest::newRow("LMMELODY form window closed, \"Dummy\" at dummy 13")
      << int(PS::LMMELODY)
      << Values{{QStringLiteral("0:0|LMMELODY_MELODY_SPLITS_VELO_SPLITS_CONT_LEVEL_CURVE_TBL|0"),
                 QStringLiteral("13")}}
      << "contLevelCurve" << QString() << Gone::Closed << "Dummy" << "dummy";
}

void TstLookupTyping::typingEndsWithItsWindow() {
  QFETCH(int, category);
  QFETCH(Values, held);
  QFETCH(QString, box);
  QFETCH(QString, where);
  QFETCH(Gone, gone);
  QFETCH(QString, typed);
  QFETCH(QString, expected);
  Env env;
  std::unique_ptr<EditorFormBase> form = openOn(env, category, held);
  QVERIFY(form);
  // Closing the form asks whether to save its changed sets: the question
  // is answered Cancel, so the form stays.
  QStringList asked;
  FormDialogs::setExecHandler([&](QDialog *d) {
    for (QCheckBox *set : d->findChildren<QCheckBox *>())
      asked << set->text();
    asked << QStringLiteral("(asked)");
    return int(QDialog::Rejected);
  });
  struct Cleanup {
    EditorFormBase *form;
    ~Cleanup() {
      FormDialogs::setExecHandler({});
      if (kiv::lorb::gui::DetachableTabWidget *tabs = tabsOf(form))
        tabs->closeDetachedWindows();
    }
  } cleanup{form.get()};
  PsDataContainer *c = form->psDataContainer();
  const QList<LookupComboBox *> boxes = boxesNamed(form.get(), box);
  QVERIFY(!boxes.isEmpty());
  LookupComboBox *b = boxes.first();
  bringIntoView(b);
  const QString key = b->ownerEditor->partKey(b);
  UndoBuffer *history = b->ownerEditor->undoBuffer();
  const int stepsBefore = history->currentIndex();
  const ValueMap before = c->values;
  const int shownEntry = b->currentIndex();
  const QString shown = b->currentText();
  QPointer<QWidget> window = openWindow(form.get(), where, b);
  QVERIFY2(window, "the window did not open");
  QApplication::setActiveWindow(window);
  QVERIFY(QTest::qWaitForWindowActive(window));
  QVERIFY(b->isVisible() && b->window() == window);
  writesOf(c, key);

  QTest::mouseClick(b->lineEdit(), Qt::LeftButton);
  QVERIFY(b->hasFocus());
  press(window, Qt::Key_A, Qt::ControlModifier);
  for (const QChar ch : typed)
    press(window, ch);
  QCOMPARE(b->lineEdit()->text(), typed);
  QCOMPARE(c->values, before);

  if (gone == Gone::Closed)
    window->close();
  else
    window->hide();
  QCoreApplication::processEvents();
  // The box shows its window's end of the typing (a detached tab's page is
  // back in its tab; a hidden window is shown again).
  if (window && !window->isVisible() && where != kTab)
    window->show();
  QCoreApplication::processEvents();
  QVERIFY(!b->isCandidateListShown());
  QCOMPARE(b->currentText(), expected);
  const QList<quint32> sent = writesOf(c, key);
  const bool changed = expected != shown;
  const bool formClosed = where.isEmpty() && gone == Gone::Closed;
  if (changed) {
    QCOMPARE(withoutChangedMarks(changedKeys(before, c->values)), QStringList{key});
    QCOMPARE(c->intValueForKey(key), c->toIntValueForKey(b->ownerEditor->storedValue(b, b->valueString()), key));
    QCOMPARE(sent, QList<quint32>{quint32(c->intValueForKey(key))});
    QCOMPARE(history->currentIndex(), stepsBefore + 1);
    QCOMPARE(form->unsavedPsNames(), QStringList{QStringLiteral("a")});
    if (formClosed)
      QCOMPARE(asked, (QStringList{PsDataContainer::fileName(category, QStringLiteral("a")), QStringLiteral("(asked)")}));
  } else {
    QCOMPARE(b->currentIndex(), shownEntry);
    QVERIFY2(c->values == before, qPrintable(QStringLiteral("the set holds ") + differences(c->values, before)));
    QVERIFY2(sent.isEmpty(), qPrintable(QStringLiteral("%1 was sent").arg(sent.value(0))));
    QCOMPARE(history->currentIndex(), stepsBefore);
    QCOMPARE(form->unsavedPsNames(), QStringList());
    QCOMPARE(asked, QStringList());
  }
  // "Save Overwrite" writes the set that the box shows.
  QVERIFY(trigger(form.get(), QStringLiteral("Save Overwrite")));
  QCOMPARE(QString::fromUtf8(readFile(form->psFilePath(QStringLiteral("a")))), QString::fromUtf8(c->fileText()));
}

VQ_TEST_MAIN(TstLookupTyping)
#include "tst_lookuptyping.moc"

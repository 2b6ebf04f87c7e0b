// Undo and Redo of single user actions in the developer editor forms, on
// the roads where a screen writes more than the control the user changed:
// the wave split key-range pass, the DSP enable switch, range pairs that
// step each other, the timbre number boxes, the zone's part bend range, a
// stretch-tune curve copy, and a key the set did not hold.  Every action
// is one step: Undo gives back the set exactly as it was before it (a key
// it did not hold is not held again), Redo exactly as the action left it;
// after either the controls show the set and the emulated keyboard holds
// what the set holds for every key of the step, and "Save Overwrite" then
// writes the set as it was.

#include "tests/devform/emuformwrites.h"
#include "tests/devform/formsteps.h"
#include "tests/devform/keyboardkeys.h"
#include "tests/support/testmain.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/devutilities.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/dsp/dspeditorwidget.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/layertone/layertoneoscunitwidget.h"
#include "ted/gui/patch/patchzoneunitwidget.h"
#include "ted/gui/split/wavespliteditorwidget.h"
#include "ted/gui/stretchtune/stretchtuneeditors.h"
#include "widgets/radiogroup.h"

#include <QApplication>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QWheelEvent>
#include <QtTest>

#include <functional>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;
using Values = QList<QPair<QString, QString>>;
using ValueMap = PsDataContainer::ValueMap;

namespace {

// One user action of a row, named for the messages.
struct Action {
  QString name;
  std::function<void(EditorFormBase *)> run;
};

// How a set is shown again with the values it holds.
enum class Again { ReloadList, OtherRow, SavedOtherRow };

// The roads by which a box's entry can be chosen.
enum class Choice {
  ListClicked,    // its entry in the opened list clicked
  ArrowKey,       // the Down key on the box
  Wheel,          // the wheel turned down over the box
  TypedCandidate, // typed into the box's field, its candidate taken with Return
  TypedReturn,    // typed into the field of the box without focus, Return
  ScreenSelects,  // a screen selects the entry
  VariantChange,  // a change given as a number, as a user's
  RelativeStep,   // a synchronised partner stepped relatively
};

enum class Road {
  WaveSplitTyped40,
  WaveSplitTyped120,
  WaveSplitPasteAll,
  DspEnableOffOnDelay,
  FilterHighKeyFollowBase,
  VelocityRangeLow,
  KeyRangeHighAfterPaste,
  KeyOnTimbreNumberAfterPaste,
  KeyOffTimbreNumberPasted,
  KeyOffTimbreTypeUnderNumber,
  BendRangeDownThenZonePaste,
  PianoLfoVibAutoDelay,
  StretchTuneCopyTo,
};

// A file as "Save Overwrite" writes the values: every key once, in order.
QByteArray fileTextOf(int category, const Values &values) {
  PsDataContainer set{PS::Category(category)};
  for (const auto &v : values)
    set.values.insert(v.first, v.second);
  return set.fileText();
}

QByteArray fileTextOf(int category, const ValueMap &values) {
  PsDataContainer set{PS::Category(category)};
  set.values = values;
  return set.fileText();
}

QString waveSplitHigh(int split) {
  return QStringLiteral("%1|SPLIT_WAVE_SPLITS_KEY_HIGH|0").arg(split);
}
QString waveSplitLow(int split) {
  return QStringLiteral("%1|SPLIT_WAVE_SPLITS_KEY_LOW|0").arg(split);
}

// Sixteen wave splits, each from one above the last one's high key.
Values waveSplits(const QList<int> &highs) {
  Values values;
  for (int j = 0; j < highs.size(); ++j) {
    values.append({waveSplitLow(j), QString::number(j == 0 ? 0 : highs.at(j - 1) + 1)});
    values.append({waveSplitHigh(j), QString::number(highs.at(j))});
  }
  return values;
}

const QList<int> kAscendingHighs{10, 20, 25, 30, 35, 50, 60, 70, 80, 90, 100, 105, 110, 115, 120, 127};

// The user types a number into a fader's field and presses Return.
void typeInto(SimpleFader *fader, const QString &text) {
  QLineEdit *field = fader->findChild<QLineEdit *>();
  QVERIFY(field);
  field->selectAll();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
  QCoreApplication::processEvents();
}

// The key-high fader of a wave split (0..15), after its page is chosen.
SimpleFader *waveSplitHighFader(EditorFormBase *form, int split) {
  auto *editor = form->screen()->findChild<WaveSplitEditorWidget *>();
  if (!editor)
    return nullptr;
  auto *pages = editor->findChild<QComboBox *>(QStringLiteral("blockSelectComboBox"));
  pages->setCurrentIndex(split / 4);
  const QList<WaveSplitUnitWidget *> units = editor->findChildren<WaveSplitUnitWidget *>();
  for (WaveSplitUnitWidget *unit : units)
    if (unit->findChild<QGroupBox *>(QStringLiteral("rootGroupBox"))->title() ==
        QStringLiteral("Split %1").arg(split + 1))
      return unit->findChild<SimpleFader *>(QStringLiteral("keyRangeHigh"));
  return nullptr;
}

// The unit of oscillator `n` (0..5) of the layer tone screen.
LayerToneOscUnitWidget *oscUnit(EditorFormBase *form, int n) {
  for (LayerToneOscUnitWidget *unit : form->screen()->findChildren<LayerToneOscUnitWidget *>())
    if (unit->oscillator() == n)
      return unit;
  return nullptr;
}

// The unit of zone `n` (0..3) of the stage setting screen.
PatchZoneUnitWidget *zoneUnit(EditorFormBase *form, int n) {
  for (PatchZoneUnitWidget *unit : form->screen()->findChildren<PatchZoneUnitWidget *>())
    if (unit->zoneIndex() == n)
      return unit;
  return nullptr;
}

template <class T> T *control(QWidget *unit, const char *name) {
  return unit ? unit->findChild<T *>(QLatin1String(name)) : nullptr;
}

// The user chooses a MIDI note (0..127) in a box of note names.
void chooseNote(EditorPartsComboBox *box, int note) {
  QVERIFY(box);
  box->setValueFromString(kiv::ted::data::midiNoteNames().at(note));
  QCoreApplication::processEvents();
}

QString oscKey(int osc, const char *item) {
  return QStringLiteral("%1|LAYERTONE_LAYERTONE_OSC_%2|0").arg(osc).arg(QLatin1String(item));
}

// A layer tone set that holds the ends of every oscillator's range pairs
// at their defaults.
Values heldPairs() {
  Values values;
  for (int osc = 0; osc < 6; ++osc)
    for (const char *item : {"KEY_RANGE_LOW", "KEY_RANGE_HIGH", "VELOCITY_RANGE_LOW", "VELOCITY_RANGE_HIGH",
                             "FILTER_KEY_FOLLOW_BASE", "ADDITIONAL_FILTER_HIGH_KEY_FOLLOW_BASE"}) {
      const QString key = oscKey(osc, item);
      values.append({key, PsDataContainer(PS::LAYERTONE).defaultValue(key)});
    }
  return values;
}

// The user opens the box's list and clicks its entry at `index`; the list
// closes again whether the entry took the click or not.
void chooseEntry(QComboBox *box, int index) {
  QVERIFY(box);
  box->showPopup();
  QAbstractItemView *view = box->view();
  const QModelIndex entry = view->model()->index(index, box->modelColumn());
  view->scrollTo(entry);
  const QPoint at = view->visualRect(entry).center();
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
  if (view->isVisible())
    box->hidePopup();
  QCoreApplication::processEvents();
}

} // namespace

Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(Again)
Q_DECLARE_METATYPE(Choice)

class TstUndoRoads : public QObject {
  Q_OBJECT
  EmuFormWrites m_keyboard;

  // The container keys of the set's own writes that reached the keyboard
  // since the last look.
  QStringList writtenKeys(const PsDataContainer *c) {
    QStringList keys;
    for (const EmuFormWrites::Write &w : m_keyboard.takeWrites()) {
      if (w.first.category != int(c->category) || w.first.memType != c->memoryType ||
          w.first.number != c->dataNumber)
        continue;
      const int levels = PS::categoryInfo(c->category).attributes[w.first.id].blockCounts.size();
      kiv::lorb::sysex::BlockNumber blocks;
      for (int level = 0; level < levels; ++level)
        blocks.append(w.first.blocks[level]);
      keys << c->makeKey(w.first.id, blocks, uint(w.first.index));
    }
    keys.removeDuplicates();
    return keys;
  }

  // What differs from the state `expected` of the set: the set key for
  // key, the controls bound to `keys`, and the keyboard for each of them.
  // Empty when nothing does.
  QString wrongState(EditorFormBase *form, const ValueMap &expected, const QStringList &keys) {
    PsDataContainer *c = form->psDataContainer();
    QStringList wrong;
    QStringList set = differences(c->values, expected).split(QLatin1String("; "), Qt::SkipEmptyParts);
    if (set.size() > 8)
      set = set.mid(0, 8) << QStringLiteral("... (%1 keys in all)").arg(set.size());
    if (!set.isEmpty())
      wrong << QStringLiteral("the set holds ") + set.join(QLatin1String("; "));
    for (EditorPartsMixin *part : form->screen()->allParts()) {
      EditorWidgetBase *owner = part->ownerEditor;
      // A control its unit hides (the DSP entry's dial while its names
      // show) shows nothing.
      if (!owner || owner->psDataContainer() != c || !part->isBound() ||
          !part->widget()->isVisibleTo(owner))
        continue;
      const QString key = owner->partKey(part->widget());
      if (!keys.contains(key))
        continue;
      const int shown = c->toIntValueForKey(owner->storedValue(part, part->valueString()), key);
      if (shown != c->intValueForKey(key))
        wrong << QStringLiteral("%1 shows \"%2\" (%3) for %4, the set reads %5")
                     .arg(part->widget()->objectName(), part->valueString())
                     .arg(shown)
                     .arg(key)
                     .arg(c->intValueForKey(key));
    }
    for (const QString &key : keys) {
      // The changed marks are stored for the file and never sent.
      if (!kiv::ted::data::isInstanceKey(c, key) || isChangedMark(key))
        continue;
      const quint32 onKeyboard =
          m_keyboard.keyboard()->value(keyboardKey(c, key, c->memoryType, c->dataNumber));
      if (onKeyboard != quint32(c->intValueForKey(key)))
        wrong << QStringLiteral("the keyboard holds %1 for %2, the set reads %3")
                     .arg(onKeyboard)
                     .arg(key)
                     .arg(c->intValueForKey(key));
    }
    return wrong.join(QLatin1String("; "));
  }

  // Runs the actions on the shown set, then Undo back to the start, Redo
  // to the end and Undo to the start again, checking each state; then
  // "Save Overwrite" must write the set as it was shown.
  void runActions(EditorFormBase *form, const QList<Action> &actions,
                  const std::function<void()> &between = {}) {
    PsDataContainer *c = form->psDataContainer();
    QCoreApplication::processEvents();
    m_keyboard.takeWrites();
    QList<ValueMap> states{c->values};
    QList<QStringList> stepKeys{QStringList()};
    QStringList stepNames{QString()};
    for (const Action &action : actions) {
      action.run(form);
      if (QTest::currentTestFailed())
        return;
      QCoreApplication::processEvents();
      // The writes first: waiting for them lets a screen's pass that the
      // action started run before the state is taken.
      QStringList keys = writtenKeys(c);
      keys += changedKeys(states.last(), c->values);
      keys.removeDuplicates();
      if (c->values == states.last()) {
        // An action that changed nothing records no step; what it wrote
        // (and sent) must still agree with the set after the step before
        // it is undone or redone.
        stepKeys.last() += keys;
        stepKeys.last().removeDuplicates();
        continue;
      }
      states << c->values;
      stepKeys << keys;
      stepNames << action.name;
    }
    if (between) {
      between();
      if (QTest::currentTestFailed())
        return;
    }
    const int n = states.size() - 1;
    const auto check = [&](const char *command, int state, int step) {
      QVERIFY2(trigger(form, QLatin1String(command)), command);
      QCoreApplication::processEvents();
      writtenKeys(c);
      const QString wrong = wrongState(form, states.at(state), stepKeys.at(step));
      QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 of \"%2\": %3")
                                               .arg(QLatin1String(command), stepNames.at(step), wrong)));
    };
    for (int round = 0; round < 2; ++round) {
      for (int i = n; i >= 1; --i) {
        check("Undo", i - 1, i);
        if (QTest::currentTestFailed())
          return;
      }
      QVERIFY2(!form->screen()->canUndo(), "an action made more than one step");
      if (round == 1)
        break;
      for (int i = 1; i <= n; ++i) {
        check("Redo", i, i);
        if (QTest::currentTestFailed())
          return;
      }
      QVERIFY2(!form->screen()->canRedo(), "an action made more than one step");
    }
    QVERIFY(trigger(form, QStringLiteral("Save Overwrite")));
    QCOMPARE(QString::fromUtf8(readFile(form->psFilePath(form->currentPsName()))),
             QString::fromUtf8(fileTextOf(c->category, states.first())));
  }

  // Shows set a (row 0) again by the road.
  static void showAgain(EditorFormBase *form, Again road) {
    switch (road) {
    case Again::ReloadList:
      QVERIFY(trigger(form, "Reload List Items"));
      break;
    case Again::SavedOtherRow:
      QVERIFY(trigger(form, "Save Overwrite"));
      Q_FALLTHROUGH();
    case Again::OtherRow:
      form->selectPsFile(1);
      form->selectPsFile(0);
      break;
    }
    QCOMPARE(form->currentPsName(), QStringLiteral("a"));
  }

  // The form of the category on set a (row 0; set b is row 1).
  std::unique_ptr<EditorFormBase> openOn(Env &env, int category, const Values &a, const Values &b = {},
                                         bool show = false) {
    env.writeDeveloperLists();
    env.list(category, 0, "a\nb\n", 2);
    writeFile(env.writeSet(category, "a", {}), fileTextOf(category, a));
    writeFile(env.writeSet(category, "b", {}), fileTextOf(category, b));
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::Category(category), nullptr, show));
    memTypeBox(form.get())->setCurrentIndex(0);
    form->selectPsFile(0);
    return form;
  }

  // The form of the category on set a as "Create New File" made it; with
  // `show`, the form is shown (a screen may build its units when it is
  // first shown).
  std::unique_ptr<EditorFormBase> openOnNewSet(Env &env, int category, bool show = false) {
    env.writeDeveloperLists();
    env.list(category, 0, "//NA\nb\n", 2);
    env.writeSet(category, "b", {});
    {
      std::unique_ptr<EditorFormBase> maker(openEditorForm(PS::Category(category), nullptr, false));
      env.typedNames << "a";
      if (!trigger(maker.get(), "Create New File") || maker->currentPsName() != QLatin1String("a"))
        return nullptr;
    }
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::Category(category), nullptr, show));
    memTypeBox(form.get())->setCurrentIndex(0);
    form->selectPsFile(0);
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

  void eachActionOneStep_data() {
    QTest::addColumn<Road>("road");
    QTest::newRow("wave split 3 high key typed 40") << Road::WaveSplitTyped40;
    QTest::newRow("wave split 3 high key typed 120") << Road::WaveSplitTyped120;
    QTest::newRow("Paste All Split with wave split 4 high key 90") << Road::WaveSplitPasteAll;
    QTest::newRow("DSP Enable off, on, then Delay") << Road::DspEnableOffOnDelay;
    QTest::newRow("osc 3 Filter High Key Follow Base F 6, then C 4") << Road::FilterHighKeyFollowBase;
    QTest::newRow("osc 4 Velocity Range Low 26 above its high end 25") << Road::VelocityRangeLow;
    QTest::newRow("osc 4 pasted, then Key Range High below its low") << Road::KeyRangeHighAfterPaste;
    QTest::newRow("Paste All Tone, then key-on timbre number 105") << Road::KeyOnTimbreNumberAfterPaste;
    QTest::newRow("Paste All Tone with key-off timbre number Drum 003") << Road::KeyOffTimbreNumberPasted;
    QTest::newRow("key-off timbre type Drum under Melody 003, then number 10")
        << Road::KeyOffTimbreTypeUnderNumber;
    QTest::newRow("zone 4 Bend Range Down 11, then Paste Zone 4 onto itself")
        << Road::BendRangeDownThenZonePaste;
    QTest::newRow("new PIANO set, lfoVibAutoDelay 0 to 1") << Road::PianoLfoVibAutoDelay;
    QTest::newRow("stretch-tune copy of a block never written") << Road::StretchTuneCopyTo;
  }

  void eachActionOneStep() {
    QFETCH(Road, road);
    Env env;
    std::unique_ptr<EditorFormBase> form;
    QList<Action> actions;
    switch (road) {
    case Road::WaveSplitTyped40:
    case Road::WaveSplitTyped120: {
      form = openOn(env, PS::SPLIT, waveSplits(kAscendingHighs));
      const QString typed = road == Road::WaveSplitTyped40 ? "40" : "120";
      actions << Action{"typed " + typed, [typed](EditorFormBase *f) {
                          SimpleFader *fader = waveSplitHighFader(f, 3);
                          QVERIFY(fader);
                          typeInto(fader, typed);
                        }};
      break;
    }
    case Road::WaveSplitPasteAll: {
      QList<int> highs = kAscendingHighs;
      highs[4] = 90;
      form = openOn(env, PS::SPLIT, waveSplits(kAscendingHighs), waveSplits(highs));
      form->selectPsFile(1);
      QVERIFY(triggerScreenAction(form.get(), "Copy All Split"));
      form->selectPsFile(0);
      actions << Action{"Paste All Split",
                        [](EditorFormBase *f) { QVERIFY(triggerScreenAction(f, "Paste All Split")); }};
      break;
    }
    case Road::DspEnableOffOnDelay: {
      form = openOn(env, PS::TONE,
                    dspBlock("Distortion", run(11, 11))
                        << qMakePair(QStringLiteral("|TONE_TONE_DYNAMIC_PANNING|0"), QStringLiteral("1")));
      const auto enable = [](EditorFormBase *f) {
        auto *dsp = f->screen()->findChild<DspEditorWidget *>();
        QVERIFY(dsp);
        dsp->enableButton()->click();
      };
      actions << Action{"Enable off", enable} << Action{"Enable on", enable}
              << Action{"Delay chosen", [](EditorFormBase *f) {
                          auto *dsp = f->screen()->findChild<DspEditorWidget *>();
                          QVERIFY(dsp);
                          dsp->algorithmCombo()->setValueFromString(QStringLiteral("Delay"));
                        }};
      break;
    }
    case Road::FilterHighKeyFollowBase:
      // The low base E 5 lies above C 4.
      form = openOn(env, PS::LAYERTONE,
                    heldPairs() << qMakePair(oscKey(2, "FILTER_KEY_FOLLOW_BASE"), QStringLiteral("E  5")));
      for (int note : {89, 60})
        actions << Action{kiv::ted::data::midiNoteNames().at(note), [note](EditorFormBase *f) {
                            chooseNote(control<EditorPartsComboBox>(oscUnit(f, 2), "filterHighKeyFollowBase"),
                                       note);
                          }};
      break;
    case Road::VelocityRangeLow:
      // The high end 25 lies below 26.
      form = openOn(env, PS::LAYERTONE,
                    heldPairs() << qMakePair(oscKey(3, "VELOCITY_RANGE_HIGH"), QStringLiteral("25")));
      actions << Action{"Velocity Range Low 26", [](EditorFormBase *f) {
                          auto *dial = control<EditorPartsDial2>(oscUnit(f, 3), "velocityRangeLow");
                          QVERIFY(dial);
                          dial->setValue(26);
                        }};
      break;
    case Road::KeyRangeHighAfterPaste:
      // Set b's oscillator 4 plays from C 4 up.
      form = openOn(env, PS::LAYERTONE, heldPairs(), {{oscKey(3, "KEY_RANGE_LOW"), "C  4"}});
      form->selectPsFile(1);
      QVERIFY(triggerScreenAction(form.get(), "Copy Osc 4"));
      form->selectPsFile(0);
      actions << Action{"Paste Osc 4",
                        [](EditorFormBase *f) { QVERIFY(triggerScreenAction(f, "Paste Osc 4")); }}
              << Action{"Key Range High C 3", [](EditorFormBase *f) {
                          chooseNote(control<EditorPartsComboBox>(oscUnit(f, 3), "keyRangeHigh"), 48);
                        }};
      break;
    case Road::KeyOnTimbreNumberAfterPaste:
    case Road::KeyOffTimbreNumberPasted: {
      // Set b plays melody 11 at key on, or drum 3 at key off.
      const Values b =
          road == Road::KeyOnTimbreNumberAfterPaste
              ? Values{{QStringLiteral("|TONE_TONE_KEYON_TIMBRE_TYPE|0"), QStringLiteral("Melody")},
                       {QStringLiteral("|TONE_TONE_KEYON_TIMBRE_NUM|0"), QStringLiteral("Melody 011")}}
              : Values{{QStringLiteral("|TONE_TONE_KEYOFF_TIMBRE_TYPE|0"), QStringLiteral("Drum")},
                       {QStringLiteral("|TONE_TONE_KEYOFF_TIMBRE_NUM|0"), QStringLiteral("Drum 003")}};
      // Set a plays a drum at key on.
      form = openOn(env, PS::TONE,
                    road == Road::KeyOnTimbreNumberAfterPaste
                        ? Values{{QStringLiteral("|TONE_TONE_KEYON_TIMBRE_TYPE|0"), QStringLiteral("Drum")}}
                        : Values(),
                    b);
      form->selectPsFile(1);
      QVERIFY(triggerScreenAction(form.get(), "Copy All Tone"));
      form->selectPsFile(0);
      actions << Action{"Paste All Tone",
                        [](EditorFormBase *f) { QVERIFY(triggerScreenAction(f, "Paste All Tone")); }};
      if (road == Road::KeyOnTimbreNumberAfterPaste)
        actions << Action{"key-on timbre number 105", [](EditorFormBase *f) {
                            auto *box = f->screen()->findChild<EditorPartsComboBox *>(
                                QStringLiteral("keyOnTimbreNumber"));
                            QVERIFY(box);
                            box->setCurrentIndex(105);
                          }};
      break;
    }
    case Road::KeyOffTimbreTypeUnderNumber: {
      // Set a plays melody 3 at key off; another type is chosen, then
      // another number: undoing the number gives a number the keyboard
      // can be sent.
      form = openOn(env, PS::TONE,
                    {{QStringLiteral("|TONE_TONE_KEYOFF_TIMBRE_TYPE|0"), QStringLiteral("Melody")},
                     {QStringLiteral("|TONE_TONE_KEYOFF_TIMBRE_NUM|0"), QStringLiteral("Melody 003")}});
      const auto choose = [](EditorFormBase *f, const char *name, int index) {
        auto *box = f->screen()->findChild<EditorPartsComboBox *>(QLatin1String(name));
        QVERIFY(box);
        box->setCurrentIndex(index);
      };
      actions << Action{"key-off timbre type Drum", [choose](EditorFormBase *f) { choose(f, "keyOffTimbreType", 1); }}
              << Action{"key-off timbre number 10", [choose](EditorFormBase *f) { choose(f, "keyOffTimbreNumber", 10); }};
      break;
    }
    case Road::BendRangeDownThenZonePaste:
      form = openOn(env, PS::PATCH, {});
      actions << Action{"Bend Range Down 11", [](EditorFormBase *f) {
                          auto *dial = control<EditorPartsDial2>(zoneUnit(f, 3), "mixerBendRangeDown");
                          QVERIFY(dial);
                          dial->setValue(11);
                        }}
              << Action{"Copy Zone 4, Paste Zone 4", [](EditorFormBase *f) {
                          QVERIFY(triggerScreenAction(f, "Copy Zone 4"));
                          QVERIFY(triggerScreenAction(f, "Paste Zone 4"));
                        }};
      break;
    case Road::PianoLfoVibAutoDelay:
      form = openOnNewSet(env, PS::PIANO);
      actions << Action{"lfoVibAutoDelay 1", [](EditorFormBase *f) {
                          auto *fader =
                              f->screen()->findChild<SimpleFader *>(QStringLiteral("lfoVibAutoDelay"));
                          QVERIFY(fader);
                          QCOMPARE(fader->value(), quint64(0));
                          typeInto(fader, QStringLiteral("1"));
                        }};
      break;
    case Road::StretchTuneCopyTo:
      form = openOnNewSet(env, PS::STRETCHTUNE);
      actions << Action{"Copy layer 1 split 1 to layer 1 split 2", [](EditorFormBase *f) {
                          auto *selector = f->screen()->findChild<StretchTuneLayerSplitWidget *>();
                          QVERIFY(selector);
                          control<QComboBox>(selector, "copySplit3")->setCurrentIndex(1);
                          control<QPushButton>(selector, "copybutton2")->click();
                        }};
      break;
    }
    QVERIFY(form);
    runActions(form.get(), actions);
  }

  // In every form, on a set as "Create New File" made it, a control is
  // changed, then set to its default by its "Default" action: two steps,
  // whose Undo leaves the control's key not held again.
  void defaultUndoneInEveryForm_data() {
    QTest::addColumn<int>("category");
    for (const auto &form : editorForms())
      QTest::newRow(qPrintable(form.second)) << form.first;
  }

  void defaultUndoneInEveryForm() {
    QFETCH(int, category);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOnNewSet(env, category, true);
    QVERIFY(form);
    QCOMPARE(form->currentPsName(), QStringLiteral("a"));
    EditorPartsMixin *part = firstEditableControl(form.get(), true);
    // The curve-table screens change a whole curve at once through their
    // graph, and the SYSTEM screen only opens the RAM monitors: no control
    // of theirs holds one value of the set.
    if (!part && (category == PS::TABLE || category == PS::EXTTBL || category == PS::SYSTEM))
      QSKIP("no control of the screen holds one value of the set");
    QVERIFY2(part, "no control with a \"Default\" action a user reaches");
    PsDataContainer *c = form->psDataContainer();
    const QString key = part->ownerEditor->partKey(part->widget());
    const QString byDefault = part->ownerEditor->shownValue(part, c->defaultValue(key));
    const QString other = anotherValue(part, {part->valueString(), byDefault});
    QVERIFY2(other != byDefault && other != part->valueString(), qPrintable(key));
    QList<Action> actions;
    actions << Action{QStringLiteral("%1 set to %2").arg(part->widget()->objectName(), other),
                      [part, other](EditorFormBase *) { part->setValueFromString(other); }}
            << Action{QStringLiteral("%1 Default").arg(part->widget()->objectName()), [part](EditorFormBase *) {
                        QAction *a = defaultAction(part);
                        QVERIFY(a);
                        a->trigger();
                      }};
    runActions(form.get(), actions);
  }

  // In every form, a set as "Create New File" made it is shown, another
  // row is clicked, the set's row again, "Reload List Items", and "Save
  // Overwrite": showing the set wrote nothing into it, so its file is as it
  // was, its row never turned yellow and nothing is there to undo.
  void showingASetWritesNothing_data() { defaultUndoneInEveryForm_data(); }

  void showingASetWritesNothing() {
    QFETCH(int, category);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOnNewSet(env, category, true);
    QVERIFY(form);
    const QString path = form->psFilePath(QStringLiteral("a"));
    const QByteArray file = readFile(path);
    const ValueMap shown = form->psDataContainer()->values;
    clickPsRow(form.get(), 1);
    QCOMPARE(form->currentPsName(), QStringLiteral("b"));
    clickPsRow(form.get(), 0);
    QCOMPARE(form->currentPsName(), QStringLiteral("a"));
    QVERIFY(trigger(form.get(), QStringLiteral("Reload List Items")));
    QCoreApplication::processEvents();
    const QString changed = differences(form->psDataContainer()->values, shown);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    QVERIFY2(form->unsavedPsNames().isEmpty(), qPrintable(form->unsavedPsNames().join(", ")));
    QVERIFY(!form->screen()->canUndo());
    QVERIFY(trigger(form.get(), QStringLiteral("Save Overwrite")));
    QCOMPARE(QString::fromUtf8(readFile(path)), QString::fromUtf8(file));
  }

  // The marks a screen keeps in a set the user changed (the tone's
  // "changed" mark, each zone's tone-data "saved" mark) come with the
  // user's change, in its step: Undo takes them away with it, Redo brings
  // them back, and "Save Overwrite" writes them with the change.
  void changedMarksComeWithTheChange_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("TONE") << int(PS::TONE) << QStringList{"|TONE_TONE_CHANGED|0"};
    QStringList zones;
    for (int zone = 0; zone < 4; ++zone)
      zones << QStringLiteral("%1|PATCH_ETC_ZONE_TONEDATA_SAVED|0").arg(zone);
    QTest::newRow("PATCH") << int(PS::PATCH) << zones;
  }

  void changedMarksComeWithTheChange() {
    QFETCH(int, category);
    QFETCH(QStringList, marks);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOnNewSet(env, category, true);
    QVERIFY(form);
    PsDataContainer *c = form->psDataContainer();
    const ValueMap before = c->values;
    for (const QString &mark : marks)
      QVERIFY2(!before.contains(mark), qPrintable(mark));
    EditorPartsMixin *part = firstEditableControl(form.get(), true);
    QVERIFY(part);
    const QString other = anotherValue(part, {part->valueString()});
    part->setValueFromString(other);
    QCoreApplication::processEvents();
    QVERIFY(form->screen()->canUndo());
    const ValueMap after = c->values;
    for (const QString &mark : marks)
      QCOMPARE(after.value(mark), QStringLiteral("1"));
    QVERIFY(trigger(form.get(), QStringLiteral("Undo")));
    QVERIFY2(c->values == before, qPrintable(differences(c->values, before)));
    QVERIFY(!form->screen()->canUndo());
    QVERIFY(trigger(form.get(), QStringLiteral("Redo")));
    QVERIFY2(c->values == after, qPrintable(differences(c->values, after)));
    QVERIFY(trigger(form.get(), QStringLiteral("Save Overwrite")));
    PsDataContainer saved{PS::Category(category)};
    saved.load(form->psFilePath(QStringLiteral("a")), QStringLiteral("a"), PS::PRESET, 0);
    for (const QString &mark : marks)
      QCOMPARE(saved.values.value(mark), QStringLiteral("1"));
  }

  // "Reload List Items" refills every control's choices: afterwards each
  // control shows what the set holds again (a radio group's buttons are
  // made anew), and the set is unchanged.
  void reloadListItemsShowsTheSet_data() { defaultUndoneInEveryForm_data(); }

  void reloadListItemsShowsTheSet() {
    QFETCH(int, category);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOnNewSet(env, category, true);
    QVERIFY(form);
    PsDataContainer *c = form->psDataContainer();
    const ValueMap before = c->values;
    QVERIFY(trigger(form.get(), QStringLiteral("Reload List Items")));
    QCoreApplication::processEvents();
    // Showing writes only the marks the screens set on a shown set (the
    // curve screens' node count of a set that holds none).
    ValueMap after = c->values;
    for (const QString &mark : {QStringLiteral("0|TABLE_DAMPER|3"), QStringLiteral("0|EXTTBL_TABLE|3")})
      if (!before.contains(mark))
        after.remove(mark);
    const QString changed = differences(after, before);
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
    // The controls that take a list: boxes and radio groups.
    QStringList wrong;
    for (EditorPartsMixin *part : form->screen()->allParts()) {
      EditorWidgetBase *owner = part->ownerEditor;
      QWidget *w = part->widget();
      if (!owner || owner->psDataContainer() != c || !part->isBound() || !w->isVisibleTo(owner) ||
          !(qobject_cast<QComboBox *>(w) || qobject_cast<kiv::RadioGroup *>(w)))
        continue;
      // The LFO wave lists show the timbre's own wave for "timbre wave".
      if (w->objectName() == QLatin1String("lfoWaveList"))
        continue;
      const QString key = owner->partKey(w);
      const QString expected = owner->shownValue(part, c->valueForKey(key));
      const QString shown = part->valueString();
      // The same text, or a name of the number the set holds.
      if (shown != expected &&
          (shown.isEmpty() ||
           c->toIntValueForKey(owner->storedValue(part, shown), key) != c->intValueForKey(key)))
        wrong << QStringLiteral("%1 shows \"%2\" for %3, the set holds \"%4\"")
                     .arg(w->objectName(), part->valueString(), key, expected);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
  }

  // The zone's MIDI Out Ch box offers the channels 1..48 while the item
  // holds 0..15.  The user chooses channel 6, then tries channel 37, then
  // the set is shown again: nothing outside the range is stored or sent,
  // showing the set again changes nothing and keeps its history, and
  // Undo and Redo then give back the set before and after channel 6.
  void outOfRangeEntryNeverStored_data() {
    QTest::addColumn<Again>("road");
    QTest::newRow("Reload List Items") << Again::ReloadList;
    QTest::newRow("another row and back") << Again::OtherRow;
    QTest::newRow("Save Overwrite, another row and back") << Again::SavedOtherRow;
  }

  // Another set shown and this one again: each zone's range controls show
  // what the set holds, whatever range the set shown in between held (the
  // range rules are the user's, not the showing's).
  void zoneRangesShownAsHeld() {
    Env env;
    const Values a{{QStringLiteral("0|PATCH_ETC_ZONE_VELRANGE_LOW|0"), QStringLiteral("120")},
                   {QStringLiteral("0|PATCH_ETC_ZONE_VELRANGE_HI|0"), QStringLiteral("127")},
                   {QStringLiteral("0|PATCH_ETC_ZONE_KEYRANGE_LOW|0"), QStringLiteral("100")},
                   {QStringLiteral("0|PATCH_ETC_ZONE_KEYRANGE_HI|0"), QStringLiteral("110")}};
    const Values b{{QStringLiteral("0|PATCH_ETC_ZONE_VELRANGE_LOW|0"), QStringLiteral("1")},
                   {QStringLiteral("0|PATCH_ETC_ZONE_VELRANGE_HI|0"), QStringLiteral("114")},
                   {QStringLiteral("0|PATCH_ETC_ZONE_KEYRANGE_LOW|0"), QStringLiteral("10")},
                   {QStringLiteral("0|PATCH_ETC_ZONE_KEYRANGE_HI|0"), QStringLiteral("20")}};
    std::unique_ptr<EditorFormBase> form = openOn(env, PS::PATCH, a, b);
    QVERIFY(form);
    PsDataContainer *c = form->psDataContainer();
    const ValueMap held = c->values;
    form->selectPsFile(1);
    form->selectPsFile(0);
    QCOMPARE(differences(c->values, held), QString());
    auto *veloLow = control<EditorPartsDial2>(zoneUnit(form.get(), 0), "mixerVeloRangeLow");
    auto *keyHigh = control<EditorPartsComboBox>(zoneUnit(form.get(), 0), "mixerKeyRangeHi");
    QVERIFY(veloLow && keyHigh);
    QCOMPARE(veloLow->value(), 120);
    QCOMPARE(keyHigh->currentIndex(), 110);
  }

  // The zone's MIDI Out Ch list as the user sees it: the channels past the
  // item's range are greyed.  Written only when VQ_SHOTS names a folder.
  void midiOutChannelListPicture() {
    const QString dir = qEnvironmentVariable("VQ_SHOTS");
    if (dir.isEmpty())
      QSKIP("set VQ_SHOTS to a folder to write the picture");
    Env env;
    std::unique_ptr<EditorFormBase> form = openOn(env, PS::PATCH, {}, {}, true);
    auto *box = control<LookupComboBox>(zoneUnit(form.get(), 0), "midiOutCh");
    QVERIFY(box);
    form->show();
    box->showPopup();
    // Channels 12 to 21: the last ones of the range and the first past it.
    box->view()->scrollTo(box->model()->index(20, 0), QAbstractItemView::PositionAtBottom);
    QCoreApplication::processEvents();
    QVERIFY(box->view()->window()->grab().save(QDir(dir).filePath(QStringLiteral("midi-out-ch-list.png"))));
    box->hidePopup();
  }

  void outOfRangeEntryNeverStored() {
    QFETCH(Again, road);
    Env env;
    std::unique_ptr<EditorFormBase> form =
        openOn(env, PS::PATCH, {{QStringLiteral("0|PATCH_ETC_MIDI_OUTCH|0"), QStringLiteral("1")}}, {}, true);
    PsDataContainer *c = form->psDataContainer();
    auto *box = control<LookupComboBox>(zoneUnit(form.get(), 0), "midiOutCh");
    QVERIFY(box);
    const QString key = box->ownerEditor->partKey(box);
    const auto &range = c->rangeOf(key, int(box->psId()));
    QCOMPARE(box->count(), 48);
    QCOMPARE(int(range.maximum), 15);
    const auto onKeyboard = [&] {
      return m_keyboard.keyboard()->value(keyboardKey(c, key, c->memoryType, c->dataNumber));
    };
    const QList<Action> actions{
        {QStringLiteral("channel 6 chosen"), [box](EditorFormBase *) { chooseEntry(box, 5); }}};
    runActions(form.get(), actions, [&] {
      QStringList wrong;
      chooseEntry(box, 36);
      m_keyboard.takeWrites();
      const qint64 held = c->intValueForKey(key);
      if (held < qint64(range.minimum) || held > qint64(range.maximum))
        wrong << QStringLiteral("choosing channel 37 stored \"%1\" (%2)").arg(c->valueForKey(key)).arg(held);
      if (onKeyboard() > range.maximum)
        wrong << QStringLiteral("the keyboard got %1").arg(onKeyboard());
      const ValueMap before = c->values;
      const bool history = form->screen()->canUndo();
      showAgain(form.get(), road);
      m_keyboard.takeWrites();
      if (c->values != before)
        wrong << QStringLiteral("shown again, the set holds ") + differences(c->values, before);
      if (history && !form->screen()->canUndo())
        wrong << QStringLiteral("shown again, the set lost its undo history");
      if (onKeyboard() != quint32(c->intValueForKey(key)))
        wrong << QStringLiteral("the keyboard holds %1, the set reads %2")
                     .arg(onKeyboard())
                     .arg(c->intValueForKey(key));
      QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
    });
  }

  // Zone 1's MIDI Out Ch shows channel 16, the last its item holds: no road
  // chooses channel 17 or above, stores or sends it, or makes a step.
  void outOfRangeChannelOnEveryRoad_data() {
    QTest::addColumn<Choice>("road");
    QTest::newRow("list entry clicked") << Choice::ListClicked;
    QTest::newRow("Down key") << Choice::ArrowKey;
    QTest::newRow("wheel down") << Choice::Wheel;
    QTest::newRow("typed 37, candidate taken with Return") << Choice::TypedCandidate;
    QTest::newRow("typed 37, Return without the candidate list") << Choice::TypedReturn;
    QTest::newRow("selected by a screen") << Choice::ScreenSelects;
    QTest::newRow("changed as a number") << Choice::VariantChange;
    QTest::newRow("stepped by 5 as a relative sync partner") << Choice::RelativeStep;
  }

  void outOfRangeChannelOnEveryRoad() {
    QFETCH(Choice, road);
    Env env;
    const QString key = QStringLiteral("0|PATCH_ETC_MIDI_OUTCH|0");
    std::unique_ptr<EditorFormBase> form = openOn(env, PS::PATCH, {{key, QStringLiteral("16")}}, {}, true);
    PsDataContainer *c = form->psDataContainer();
    auto *box = control<LookupComboBox>(zoneUnit(form.get(), 0), "midiOutCh");
    QVERIFY(box);
    QCOMPARE(box->valueString(), QStringLiteral("16"));
    m_keyboard.takeWrites();
    switch (road) {
    case Choice::ListClicked:
      chooseEntry(box, 36);
      break;
    case Choice::ArrowKey:
      QTest::keyClick(box, Qt::Key_Down);
      break;
    case Choice::Wheel: {
      // The pointer over the box: the wheel turns the box, not the page.
      QEvent enter(QEvent::Enter);
      QCoreApplication::sendEvent(box, &enter);
      const QPoint at = box->rect().center();
      QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(box, &wheel);
      break;
    }
    case Choice::TypedCandidate:
      QApplication::setActiveWindow(form.get());
      box->setFocus();
      QVERIFY(box->hasFocus());
      // The whole text at once (typed key by key, the box takes the entry
      // "3" as the candidate list opens).
      box->lineEdit()->setText(QStringLiteral("37"));
      QVERIFY(box->isCandidateListShown());
      QTest::keyClick(box, Qt::Key_Return);
      break;
    case Choice::TypedReturn:
      QVERIFY(!box->hasFocus());
      box->lineEdit()->setText(QStringLiteral("37"));
      QTest::keyClick(box->lineEdit(), Qt::Key_Return);
      QVERIFY(!box->isCandidateListShown());
      break;
    case Choice::ScreenSelects:
      box->setCurrentIndex(36);
      break;
    case Choice::VariantChange:
      box->setValueFromVariant(36);
      break;
    case Choice::RelativeStep:
      box->setValueFromString(box->steppedValue(box->valueString(), 5));
      break;
    }
    QCoreApplication::processEvents();
    QCOMPARE(c->valueForKey(key), QStringLiteral("16"));
    // A change given as a number announces the value shown all the same.
    const auto where = keyboardKey(c, key, c->memoryType, c->dataNumber);
    for (const EmuFormWrites::Write &w : m_keyboard.takeWrites())
      QVERIFY2(!(w.first == where) || w.second == 15, qPrintable(QStringLiteral("%1 was sent").arg(w.second)));
    QCOMPARE(box->valueString(), QStringLiteral("16"));
    QVERIFY2(!form->screen()->canUndo(), "a step was recorded");
  }

  // Every box of every form whose entries name values outside its item's
  // range: those entries cannot be chosen, and clicking one stores and
  // sends nothing.
  void boxEntriesOutsideTheRange_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("boxesOutside"); // boxes that offer such entries
    // The stage setting's four zones each offer the MIDI Out Ch 1..48.
    for (const auto &form : editorForms())
      QTest::newRow(qPrintable(form.second)) << form.first << (form.first == PS::PATCH ? 4 : 0);
  }

  void boxEntriesOutsideTheRange() {
    QFETCH(int, category);
    QFETCH(int, boxesOutside);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOnNewSet(env, category, true);
    QVERIFY(form);
    QStringList wrong;
    int boxes = 0;
    for (EditorPartsMixin *part : form->screen()->allParts()) {
      auto *box = dynamic_cast<EditorPartsComboBox *>(part);
      EditorWidgetBase *owner = part->ownerEditor;
      // A screen may edit a set of another category beside the form's.
      PsDataContainer *c = owner ? owner->psDataContainer() : nullptr;
      if (!box || !c || !part->isBound())
        continue;
      const QString key = owner->partKey(box);
      const auto &range = c->rangeOf(key, int(part->psId()));
      if (!range.isAssigned() || range.minimum > range.maximum)
        continue;
      QList<int> outside;
      QList<int> choosable;
      for (int i = 0; i < box->count(); ++i) {
        int value = 0;
        if (!c->numberOfText(owner->storedValue(part, box->itemText(i)), int(part->psId()), keyBlocks(c, key),
                             part->psIndex(), &value))
          continue;
        if (qint64(quint32(value)) < qint64(range.minimum) || qint64(quint32(value)) > qint64(range.maximum)) {
          outside << i;
          if (box->model()->flags(box->model()->index(i, box->modelColumn())) & Qt::ItemIsEnabled)
            choosable << i;
        }
      }
      if (outside.isEmpty())
        continue;
      ++boxes;
      QString what = QStringLiteral("%1 (%2, %3..%4): %5 of %6 entries outside")
                         .arg(box->objectName(), key)
                         .arg(range.minimum)
                         .arg(range.maximum)
                         .arg(outside.size())
                         .arg(box->count());
      bool bad = !choosable.isEmpty();
      if (bad)
        what += QStringLiteral(", %1 of them can be chosen").arg(choosable.size());
      if (box->isVisibleTo(form.get()) && box->isEnabled()) {
        const ValueMap before = c->values;
        writtenKeys(c);
        chooseEntry(box, outside.first());
        if (c->values != before || writtenKeys(c).contains(key)) {
          bad = true;
          what += QStringLiteral(", choosing \"%1\" stored \"%2\" and sent %3")
                      .arg(box->itemText(outside.first()), c->valueForKey(key))
                      .arg(m_keyboard.keyboard()->value(keyboardKey(c, key, c->memoryType, c->dataNumber)));
        }
      }
      if (bad)
        wrong << what;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
    QCOMPARE(boxes, boxesOutside);
  }
};

VQ_TEST_MAIN(TstUndoRoads)
#include "tst_undoroads.moc"

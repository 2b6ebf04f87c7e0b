// Every paste action of every editor screen is one undo step.  A paste
// overwrites values of the set (and sends them); one undo gives back every
// value it overwrote, in the set and on the keyboard (the values a screen
// keeps beside its items' instances too, which are stored but never sent),
// and one redo writes the pasted values again.
//
// The paste actions are found on the screens themselves: every "Paste ..."
// of a parameter group, every unit's "Paste ..." (copied on one unit,
// pasted on another of its kind), the copy-and-paste buttons of the piano
// layers ("Paste" and "Paste Region"), and the pastes into the block a
// screen shows ("Paste Current ... Block", copied on one block and pasted on
// another).  A screen that gains a paste this test cannot drive fails the
// test until the test learns it.
//
// A paste gives the set what the copied set read over the copied section:
// each row runs again with a copy taken from a set that holds nothing, and
// the paste leaves every key of the section reading its item's default (in
// the set and on the keyboard), not the values the set held there.

#include "tests/emu/emulatedkeyboard.h"
#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"

#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/drum/drumeditorwidget.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/inst/insteditorwidget.h"
#include "ted/gui/layertone/layertoneeditorwidget.h"
#include "ted/gui/lm/lmmelodyeditorwidget.h"
#include "ted/gui/lm/lmpianoeditorwidget.h"
#include "ted/gui/melody/melodyeditorwidget.h"
#include "ted/gui/patch/patchzonewidget.h"
#include "ted/gui/patch/stagesettingeditor.h"
#include "ted/gui/piano/pianoeditorwidget.h"
#include "ted/gui/split/spliteditorwidget.h"
#include "ted/gui/tone/toneeditorwidget.h"
#include "ted/gui/wave/waveparameditorwidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;
using BN = kiv::lorb::sysex::BlockNumber;

namespace {

// Each kind of screen has a test function of its own, "pastesOf<kind>",
// whose rows are the kind's pastes: CTest runs the kinds side by side.
struct ScreenKind {
  const char *name;
  const char *function;
  std::function<EditorWidgetBase *()> make;
};

const QList<ScreenKind> &screenKinds() {
  static const QList<ScreenKind> kinds{
      {"Tone", "pastesOfTone", [] { return new ToneEditorWidget; }},
      {"Drum", "pastesOfDrum", [] { return new DrumEditorWidget; }},
      {"WaveParam", "pastesOfWaveParam", [] { return new WaveParamEditorWidget; }},
      {"Split", "pastesOfSplit", [] { return new SplitEditorWidget; }},
      {"Piano", "pastesOfPiano", [] { return new PianoEditorWidget; }},
      {"Inst", "pastesOfInst", [] { return new InstEditorWidget; }},
      {"Melody", "pastesOfMelody", [] { return new MelodyEditorWidget; }},
      {"Layertone", "pastesOfLayertone", [] { return new LayerToneEditorWidget; }},
      {"LMMelody", "pastesOfLMMelody", [] { return new LMMelodyEditorWidget; }},
      {"LMPiano", "pastesOfLMPiano", [] { return new LMPianoEditorWidget; }},
      {"Stage setting", "pastesOfStageSetting", [] { return new PatchEditorWidget; }},
      {"Patch zones", "pastesOfPatchZones", [] { return new PatchZoneWidget; }},
  };
  return kinds;
}

// How a row copies and pastes.
enum class Road {
  Group,      // "Copy X" and "Paste X" of a parameter group, on the same keys
  Unit,       // a unit's "Copy ...", another unit's "Paste ..." of its kind
  ShownBlock, // "Copy/Paste Current ... Block": another block shown between
  Button,     // a piano layer's "Copy" and "Paste" buttons, another key between
  Region,     // the same, then "Paste Region" over two other keys
};

// One action, found again on a new screen: its text and which of the
// actions with that text it is (units of one kind share texts).
struct ActionRef {
  QString text;
  int occurrence = 0;
};

QList<QAction *> actionsWithText(QWidget *screen, const QString &text) {
  QList<QAction *> found;
  for (QAction *a : screen->findChildren<QAction *>())
    if (a->text() == text)
      found.append(a);
  return found;
}

QAction *findAction(QWidget *screen, const ActionRef &ref) {
  const QList<QAction *> found = actionsWithText(screen, ref.text);
  return ref.occurrence < found.size() ? found.at(ref.occurrence) : nullptr;
}

// A unit action's kind: its text without the unit's number.
QString kindOf(const QString &text) {
  QString kind = text;
  kind.remove(QRegularExpression(QStringLiteral("[0-9]+")));
  return kind;
}

// The copy action beside a paste action (same home, text "Copy ...").
QAction *copyBeside(QAction *paste) {
  const QObject *home = paste->parent();
  const QString rest = paste->text().mid(paste->text().indexOf(QLatin1Char(' ')) + 1);
  for (QAction *a : home->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
    if (a->text().startsWith(QLatin1String("Copy ")) &&
        (a->text().mid(5) == rest || a->text().mid(5) == rest.mid(3) /* "to This Split" */))
      return a;
  return nullptr;
}

ActionRef refOf(QWidget *screen, QAction *action) {
  return {action->text(), int(actionsWithText(screen, action->text()).indexOf(action))};
}

// The editors with piano-layer copy and paste buttons.
QList<EditorWidgetBase *> buttonUnits(QWidget *screen) {
  QList<EditorWidgetBase *> units;
  for (auto *unit : screen->findChildren<EditorWidgetBase *>())
    if (unit->findChild<QAbstractButton *>(QStringLiteral("pasteButton"),
                                           Qt::FindChildrenRecursively) &&
        unit->metaObject()->indexOfSlot("on_pasteButton_clicked()") >= 0)
      units.append(unit);
  return units;
}

// Every instance of every item of the set at a value that depends on its
// blocks, element and `salt` (the item's default or a step beside it), so
// that two blocks (or two salts) mostly hold other values, all within the
// item's range and named as the program names them.
// Stored quietly: nothing is sent, nothing recorded.  `awayFromDefault`
// leaves the default out wherever the range offers another value.
void fillSet(PsDataContainer *set, int salt, bool awayFromDefault = false) {
  const PS::CategoryInfo &info = PS::categoryInfo(set->category);
  QList<QPair<QString, int>> keys;
  QList<qint64> picks;
  for (int id = 0; id < info.attributeCount; ++id) {
    const PsParameterAttrib &a = info.attributes[id];
    if (!a.isAssigned())
      continue;
    QList<BN> lists{BN()};
    for (const quint16 size : a.blockCounts) {
      QList<BN> longer;
      for (const BN &list : lists)
        for (quint16 b = 0; b < size; ++b)
          longer.append(list + BN{b});
      lists = longer;
    }
    for (const BN &blocks : lists)
      for (uint index = 0; index < a.count; ++index) {
        const QString key = set->makeKey(id, blocks, index);
        // The wave splits' key ranges stay as they are: the screen keeps
        // their arrangement in order after every change.
        // So does a DSP block: a change of its algorithm writes the new
        // algorithm's defaults over its parameters.
        if (key.contains(QLatin1String("|SPLIT_WAVE_SPLITS_KEY_")) ||
            key.contains(QLatin1String("_DSP_")))
          continue;
        keys.append({key, id});
        picks.append(qint64(qHash(key) % 3) + salt);
      }
  }
  // Twice: an item named by another item of the set reads the set's value.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < keys.size(); ++i) {
      // The default or a step beside it, within the range; another salt
      // picks another of them.
      const PsParameterAttrib &a = set->rangeOf(keys[i].first, keys[i].second);
      QList<qint64> near;
      for (qint64 v = qint64(a.defaultValue) - 1; v <= qint64(a.defaultValue) + 1; ++v)
        if (v >= qint64(a.minimum) && v <= qint64(a.maximum) &&
            !(awayFromDefault && v == qint64(a.defaultValue) && a.minimum != a.maximum))
          near.append(v);
      const qint64 value = near.isEmpty() ? qint64(a.defaultValue) : near.at(int(picks[i] % near.size()));
      set->values.insert(keys[i].first, set->valueStringForKey(keys[i].first, int(value)));
    }
  // A zone's part bend range is what the zone's bend dials make it, as the
  // set keeps it.
  set->settleZoneBendRanges();
  // A tone's dynamic panning follows its DSP algorithm (off for "Through"),
  // as the screen keeps it.
  if (set->category == PS::TONE) {
    const bool through =
        set->valueForKey(QStringLiteral("|TONE_TONE_DSP_ALGORITHM|0")) == QLatin1String("Through");
    set->values.insert(QStringLiteral("|TONE_TONE_DYNAMIC_PANNING|0"),
                       through ? QStringLiteral("0") : QStringLiteral("1"));
  }
}

using Values = QMap<QString, QString>;

// What the set reads under each key (a key it does not hold reads as the
// item's default).
Values readAll(const PsDataContainer *c, const QStringList &keys) {
  Values read;
  for (const QString &key : keys)
    read.insert(key, c->valueForKey(key));
  return read;
}

// The keys whose values differ between two readings.
QStringList differing(const Values &a, const Values &b) {
  QStringList keys;
  for (auto it = a.constBegin(); it != a.constEnd(); ++it)
    if (b.value(it.key()) != it.value())
      keys.append(it.key());
  return keys;
}

// Each key reads as `expected` says; each of `sentKeys` that is an item's
// instance was sent once since the host's last clearWrites with that value
// and the keyboard holds it; any other key (a value kept beside the
// instances) was not sent.
bool readsAndHolds(vqtest::ScreenHost &host, const Values &expected, const QStringList &sentKeys,
                   const char *when) {
  PsDataContainer *c = host.container();
  // A value read under another naming (a DSP parameter named by its
  // algorithm's list) counts by its number.
  for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
    if (c->valueForKey(it.key()) != it.value() &&
        c->toIntValueForKey(c->valueForKey(it.key()), it.key()) !=
            c->toIntValueForKey(it.value(), it.key())) {
      qWarning("%s: %s reads \"%s\", not \"%s\"", when, qPrintable(it.key()),
               qPrintable(c->valueForKey(it.key())), qPrintable(it.value()));
      return false;
    }
  kiv::emu::EmulatedKeyboard *kbd = host.keyboard();
  QList<QPair<kiv::emu::ParameterKey, quint32>> held;
  for (const QString &key : sentKeys) {
    const QList<vqtest::SentWrite> writes = host.writesOf(key);
    if (!kiv::ted::data::isInstanceKey(c, key)) {
      if (!writes.isEmpty()) {
        qWarning("%s: %s, kept beside the instances, was sent", when, qPrintable(key));
        return false;
      }
      continue;
    }
    // Sent, the last time with the value (a screen that keeps two items in
    // step may write a key once more through its partner).
    const int value = c->toIntValueForKey(expected.value(key), key);
    if (writes.isEmpty() || writes.last().value != value) {
      qWarning("%s: %s sent %d times (last %d), expected with %d", when, qPrintable(key),
               int(writes.size()), writes.isEmpty() ? -1 : writes.last().value, value);
      return false;
    }
    const vqtest::SentWrite &w = writes.last();
    held.append({kiv::emu::ParameterKey(w.category, w.memoryType, w.dataNumber, w.id, w.index,
                                        QList<quint16>(w.blocks.begin(), w.blocks.end())),
                 quint32(value)});
  }
  if (held.isEmpty())
    return true;
  auto holds = [kbd](const QPair<kiv::emu::ParameterKey, quint32> &h) {
    return kbd->hasValue(h.first) && kbd->value(h.first) == h.second;
  };
  const bool arrived =
      QTest::qWaitFor([&] { return std::all_of(held.cbegin(), held.cend(), holds); }, 10000);
  if (!arrived)
    for (const auto &h : held)
      if (!holds(h)) {
        qWarning("%s: the keyboard holds %u for id %d (blocks %d:%d:%d, element %d), not %u",
                 when, kbd->value(h.first), h.first.id, h.first.blocks[0], h.first.blocks[1],
                 h.first.blocks[2], h.first.index, h.second);
        return false;
      }
  return true;
}

// The marks a screen writes, unsent, into a set the user changed (the
// tone's and the stage setting's "changed" marks, a zone's saved marks).
bool isChangedMark(const QString &key) {
  static const QRegularExpression marks(QStringLiteral(
      "\\|(TONE_TONE_CHANGED|PATCH_ETC_CHANGED|PATCH_ETC_ZONE_TONEDATA_SAVED|PATCH_ETC_ZONE_ARPDATA_SAVED)\\|"));
  return marks.match(key).hasMatch();
}

QComboBox *combo(QWidget *w, const char *name) {
  return w->findChild<QComboBox *>(QLatin1String(name));
}

} // namespace

class TstPasteUndo : public QObject {
  Q_OBJECT
private slots:
  void everyKindHasItsFunction();
  void pastesOfTone_data() { pasteRows("Tone"); }
  void pastesOfTone() { everyPasteIsOneUndoStep(); }
  void pastesOfDrum_data() { pasteRows("Drum"); }
  void pastesOfDrum() { everyPasteIsOneUndoStep(); }
  void pastesOfWaveParam_data() { pasteRows("WaveParam"); }
  void pastesOfWaveParam() { everyPasteIsOneUndoStep(); }
  void pastesOfSplit_data() { pasteRows("Split"); }
  void pastesOfSplit() { everyPasteIsOneUndoStep(); }
  void pastesOfPiano_data() { pasteRows("Piano"); }
  void pastesOfPiano() { everyPasteIsOneUndoStep(); }
  void pastesOfInst_data() { pasteRows("Inst"); }
  void pastesOfInst() { everyPasteIsOneUndoStep(); }
  void pastesOfMelody_data() { pasteRows("Melody"); }
  void pastesOfMelody() { everyPasteIsOneUndoStep(); }
  void pastesOfLayertone_data() { pasteRows("Layertone"); }
  void pastesOfLayertone() { everyPasteIsOneUndoStep(); }
  void pastesOfLMMelody_data() { pasteRows("LMMelody"); }
  void pastesOfLMMelody() { everyPasteIsOneUndoStep(); }
  void pastesOfLMPiano_data() { pasteRows("LMPiano"); }
  void pastesOfLMPiano() { everyPasteIsOneUndoStep(); }
  void pastesOfStageSetting_data() { pasteRows("Stage setting"); }
  void pastesOfStageSetting() { everyPasteIsOneUndoStep(); }
  void pastesOfPatchZones_data() { pasteRows("Patch zones"); }
  void pastesOfPatchZones() { everyPasteIsOneUndoStep(); }

private:
  // The rows of one kind of screen: every paste it offers.
  void pasteRows(const char *kindName);
  void everyPasteIsOneUndoStep();
};

// A kind without its function would have its pastes tested by none.
void TstPasteUndo::everyKindHasItsFunction() {
  for (const ScreenKind &kind : screenKinds())
    QVERIFY2(metaObject()->indexOfSlot(qPrintable(QStringLiteral("%1()").arg(QLatin1String(kind.function)))) >= 0 &&
                 metaObject()->indexOfSlot(qPrintable(QStringLiteral("%1_data()").arg(QLatin1String(kind.function)))) >= 0,
             kind.function);
}

void TstPasteUndo::pasteRows(const char *kindName) {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("road");
  QTest::addColumn<QString>("copyText");
  QTest::addColumn<int>("copyOccurrence");
  QTest::addColumn<QString>("pasteText");
  QTest::addColumn<int>("pasteOccurrence");
  QTest::addColumn<bool>("fromEmpty");
  int found = -1;
  for (int k = 0; k < screenKinds().size(); ++k)
    if (qstrcmp(screenKinds().at(k).name, kindName) == 0)
      found = k;
  QVERIFY2(found >= 0, kindName);
  {
    const int k = found;
    const ScreenKind &kind = screenKinds().at(k);
    vqtest::ScreenHost host;
    EditorWidgetBase *screen = kind.make();
    QVERIFY(host.install(screen));
    QSet<QString> unitKinds;
    for (QAction *paste : screen->findChildren<QAction *>()) {
      if (!paste->text().startsWith(QLatin1String("Paste ")))
        continue;
      const ActionRef pasteRef = refOf(screen, paste);
      if (paste->property("CopyDataKey").isValid()) {
        QAction *copy = copyBeside(paste);
        QVERIFY2(copy, qPrintable(paste->text()));
        const ActionRef copyRef = refOf(screen, copy);
        for (bool fromEmpty : {false, true})
          QTest::addRow("%s, \"%s\"%s", kind.name, qPrintable(paste->text()), fromEmpty ? ", from none" : "")
              << k << int(Road::Group) << copyRef.text << copyRef.occurrence << pasteRef.text
              << pasteRef.occurrence << fromEmpty;
        continue;
      }
      const QString unitKind = kindOf(paste->text());
      if (unitKinds.contains(unitKind))
        continue;
      unitKinds.insert(unitKind);
      // The first unit of the kind is copied, the next one pasted into.
      QList<QAction *> pastes;
      for (QAction *a : screen->findChildren<QAction *>())
        if (!a->property("CopyDataKey").isValid() && kindOf(a->text()) == unitKind)
          pastes.append(a);
      QAction *copy = copyBeside(pastes.first());
      QVERIFY2(copy, qPrintable(paste->text()));
      const ActionRef copyRef = refOf(screen, copy);
      const Road road = pastes.size() > 1 ? Road::Unit : Road::ShownBlock;
      const ActionRef target = refOf(screen, pastes.size() > 1 ? pastes.at(1) : pastes.first());
      for (bool fromEmpty : {false, true})
        QTest::addRow("%s, \"%s\"%s", kind.name, qPrintable(target.text), fromEmpty ? ", from none" : "")
            << k << int(road) << copyRef.text << copyRef.occurrence << target.text
            << target.occurrence << fromEmpty;
    }
    if (!buttonUnits(screen).isEmpty()) {
      for (bool fromEmpty : {false, true}) {
        const char *from = fromEmpty ? ", from none" : "";
        QTest::addRow("%s, layer \"Paste\"%s", kind.name, from)
            << k << int(Road::Button) << QString() << 0 << QString() << 0 << fromEmpty;
        QTest::addRow("%s, layer \"Paste Region\"%s", kind.name, from)
            << k << int(Road::Region) << QString() << 0 << QString() << 0 << fromEmpty;
      }
    }
  }
  // The communicator a screen made here knows no keyboard: the rows make
  // theirs with the emulated one.
  delete kiv::lorb::comm::KeyboardCommunicator::instance();
}

void TstPasteUndo::everyPasteIsOneUndoStep() {
  QFETCH(int, kind);
  QFETCH(int, road);
  QFETCH(QString, copyText);
  QFETCH(int, copyOccurrence);
  QFETCH(QString, pasteText);
  QFETCH(int, pasteOccurrence);
  QFETCH(bool, fromEmpty);
  vqtest::ScreenHost host({true});
  EditorWidgetBase *screen = screenKinds().at(kind).make();
  QVERIFY(host.install(screen));
  PsDataContainer *c = host.container();
  fillSet(c, 0);
  screen->reload();

  // How to show another block before the paste, for the pastes into the
  // shown block.
  std::function<void()> showOtherBlock;
  if (Road(road) == Road::ShownBlock) {
    if (pasteText == QLatin1String("Paste Current Inst Block")) {
      // The drum notes of the report: note 0 (volume 90, split number 3,
      // "Inst Select" 5 and 6) pasted on note 38 (volume 127, split 0).
      auto *notes = combo(screen, "assignKeySelect");
      QVERIFY(notes);
      notes->setCurrentIndex(0);
      c->setValue(QStringLiteral("90"), 9, BN{0}, 0, false);
      c->setValue(QStringLiteral("3"), 29, BN{0, 0}, 0, false);
      c->setValue(QStringLiteral("5"), 15, BN{0, 0}, 0, false);
      c->setValue(QStringLiteral("6"), 15, BN{0, 1}, 0, false);
      c->setValue(QStringLiteral("127"), 9, BN{38}, 0, false);
      c->setValue(QStringLiteral("0"), 29, BN{38, 0}, 0, false);
      showOtherBlock = [notes] { notes->setCurrentIndex(38); };
    } else if (pasteText == QLatin1String("Paste Current Start Block") ||
               pasteText == QLatin1String("Paste Current Loop Block")) {
      // The first start or loop block copied, the last pasted into.
      auto *type = combo(screen, pasteText.contains(QLatin1String("Start")) ? "startTypeWidget"
                                                                            : "loopTypeWidget");
      QVERIFY(type && type->count() > 1);
      type->setCurrentIndex(0);
      showOtherBlock = [type] { type->setCurrentIndex(type->count() - 1); };
    } else {
      QFAIL(qPrintable(QStringLiteral("\"%1\" is the only paste of its kind: teach the test "
                                      "which block to show before it")
                           .arg(pasteText)));
    }
  }

  if (fromEmpty) {
    c->values.clear();
    screen->reload();
  }

  // Copy.
  EditorWidgetBase *layer = nullptr;
  if (Road(road) == Road::Button || Road(road) == Road::Region) {
    layer = buttonUnits(screen).first();
    auto *keys = combo(layer, "keySelectComboBox");
    QVERIFY(keys && keys->count() > 12);
    keys->setCurrentIndex(3);
    QVERIFY(QMetaObject::invokeMethod(layer, "on_copyButton_clicked"));
  } else {
    QAction *copy = findAction(screen, {copyText, copyOccurrence});
    QVERIFY2(copy, qPrintable(copyText));
    copy->trigger();
  }
  if (Road(road) == Road::Group || fromEmpty)
    fillSet(c, 1, fromEmpty); // the same keys hold other values now
  if (showOtherBlock)
    showOtherBlock();
  screen->reload();
  QCoreApplication::processEvents();
  QVERIFY(host.expectUndoCount(0));

  if (layer && Road(road) == Road::Button)
    combo(layer, "keySelectComboBox")->setCurrentIndex(9);
  if (layer && Road(road) == Road::Region) {
    combo(layer, "regionHighKeySelectComboBox")->setCurrentIndex(11);
    combo(layer, "regionLowKeySelectComboBox")->setCurrentIndex(10);
  }

  // Paste.
  QStringList keys = c->values.keys();
  const Values before = readAll(c, keys);
  host.clearWrites();
  if (layer) {
    QVERIFY(QMetaObject::invokeMethod(layer, Road(road) == Road::Button
                                                 ? "on_pasteButton_clicked"
                                                 : "on_pasteRegionButton_clicked"));
  } else {
    QAction *paste = findAction(screen, {pasteText, pasteOccurrence});
    QVERIFY2(paste, qPrintable(pasteText));
    paste->trigger();
  }
  // A screen's own pass after a change (the wave splits' key ranges) runs
  // once the change is complete: let it run before the set is read.
  QCoreApplication::processEvents();
  // Every key the set holds now (a key the paste wrote first read as its
  // item's default before) or held before (a key the paste took away reads
  // as its item's default now).
  keys += c->values.keys();
  keys.removeDuplicates();
  const Values pasted = readAll(c, keys);
  Values beforeAll;
  for (const QString &key : keys)
    beforeAll.insert(key, before.contains(key) ? before.value(key) : c->defaultValue(key));
  QStringList overwritten = differing(beforeAll, pasted);
  overwritten.erase(std::remove_if(overwritten.begin(), overwritten.end(), isChangedMark), overwritten.end());
  QVERIFY2(!overwritten.isEmpty(), "the paste changed nothing: nothing to undo");
  if (fromEmpty) {
    QStringList notDefault;
    for (const QString &key : overwritten)
      if (c->toIntValueForKey(pasted.value(key), key) != c->defaultIntValue(key))
        notDefault << QStringLiteral("%1 \"%2\"").arg(key, pasted.value(key));
    QVERIFY2(notDefault.isEmpty(), qPrintable("not the copied set's reading: " + notDefault.join(", ")));
  }
  if (pasteText == QLatin1String("Paste Current Inst Block") && !fromEmpty) {
    for (const QString &key : {c->makeKey(9, BN{38}, 0), c->makeKey(29, BN{38, 0}, 0),
                               c->makeKey(15, BN{38, 0}, 0), c->makeKey(15, BN{38, 1}, 0)})
      QVERIFY2(overwritten.contains(key), qPrintable(key));
    QCOMPARE(pasted.value(c->makeKey(9, BN{38}, 0)), QStringLiteral("90"));
    QCOMPARE(pasted.value(c->makeKey(15, BN{38, 1}, 0)), QStringLiteral("6"));
  }
  QVERIFY(readsAndHolds(host, pasted, overwritten, "pasted"));
  // One step, whatever the paste wrote.
  QVERIFY(host.expectUndoCount(1));

  host.clearWrites();
  screen->undoCurrentData();
  QCoreApplication::processEvents();
  QVERIFY(readsAndHolds(host, beforeAll, overwritten, "undone"));
  QVERIFY(host.expectUndoCount(0));
  if (pasteText == QLatin1String("Paste Current Inst Block") && !fromEmpty) {
    // The note shown again is 38: its controls show what it held.
    auto *box = screen->findChild<PsLookupComboBox *>(QStringLiteral("splitUiNumber1"));
    QVERIFY(box);
    QCOMPARE(box->currentText(), beforeAll.value(c->makeKey(15, BN{38, 1}, 0)));
    QCOMPARE(c->valueForKey(c->makeKey(9, BN{38}, 0)), QStringLiteral("127"));
    QCOMPARE(c->valueForKey(c->makeKey(29, BN{38, 0}, 0)), QStringLiteral("0"));
  }

  host.clearWrites();
  screen->redoCurrentData();
  QCoreApplication::processEvents();
  QVERIFY(readsAndHolds(host, pasted, overwritten, "redone"));
  QVERIFY(host.expectUndoCount(1));
}

VQ_TEST_MAIN(TstPasteUndo)
#include "tst_pasteundo.moc"

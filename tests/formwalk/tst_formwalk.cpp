// Every developer editor form used as a developer uses it, against the
// emulated keyboard: the form opens on a set file, a set comes in from the
// keyboard by bulk dump, every bound control shows what the set holds and
// no control of the screen is left unbound, the set goes back to the
// keyboard byte for byte, one control is changed (exactly its item is
// stored and sent), the change is undone, and the form closes leaving no
// window and no warning behind.  One row per form.

#include "tests/support/messagerecorder.h"
#include "tests/support/testmain.h"

#include "tests/devform/formcontrols.h"
#include "tests/devform/formtestutil.h"
#include "tests/devform/keyboardkeys.h"

#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/form/formdialogs.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/form/psselectiondialog.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/simplefader.h"
#include "tests/emu/emubulk.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/support/screenhost/screenhost.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::ParameterKey;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// The offscreen platform's notice on showing a window, which says nothing
// about the program.
bool isPlatformNotice(const QString &text) {
  return text == QLatin1String("This plugin does not support propagateSizeHints()") ||
         text == QLatin1String("This plugin does not support raise()");
}

// Warnings and critical messages of the running row, and the editor error
// log's report of a control that cannot show a value.
bool isRowMessage(QtMsgType type, const QString &text) {
  const bool logged = type == QtDebugMsg && text.contains(QLatin1String("Failed to Set Value"));
  return logged || ((type == QtWarningMsg || type == QtCriticalMsg) && !isPlatformNotice(text));
}

QStringList takeMessages() { return vqtest::MessageRecorder::take(); }

// Controls the walk leaves to the screen's own tests, with the reason.
struct Exemption {
  int category;
  enum Kind {
    Unbound,    // controls (object names) that bind no item on purpose
    Logged,     // messages a value list left empty in this system causes
    KnownFault, // messages of a fault left to the screen's owner (expected to fail)
    Clipped,    // widgets (their place) cut off on purpose or by a fault left to its owner
    ClipFault   // the same, a fault left to the screen's owner (expected to fail)
  } kind;
  const char *pattern; // a regular expression over the whole name or message
  const char *reason;
};

const Exemption kExemptions[] = {
    {PS::EXTTBL, Exemption::Unbound, "nodePointMaxWidget|nodePointEditWidget|outputCSourceNumberWidget",
     "node count, node and output target selectors"},
    {PS::TABLE, Exemption::Unbound,
     "nodePointMaxWidget|nodePointEditWidget|outputCSourceNumberWidget|midiarrangeVolFader",
     "node count, node and output target selectors, MIDI test volume"},
    {PS::WAVEPARAM, Exemption::Unbound, "startTypeWidget|loopTypeWidget", "start and loop block selectors"},
    {PS::PIANO, Exemption::Unbound, "keySelectFader", "key selector"},
    {PS::LMPIANO, Exemption::Unbound, "keySelectFader", "key selector"},
    {PS::LAYERTONE, Exemption::Unbound, "overrideFromSplit", "the Init By Wave switch, never bound"},
    {PS::TONE, Exemption::Unbound, "(pitch|filter|amp)(Init|Attack|Decay|Release)(Time|Level)",
     "the sub-panel's envelope dials, left unbound and empty"},
    {PS::DRUM, Exemption::Unbound, "assignKeySelect", "edit note selector"},
    {PS::SYSTEM, Exemption::Unbound, "areaSelect|adrsEdit|sizeEdit|resoReadKey",
     "the RAM monitors' area, address, size and key selectors"},
};

const Exemption *exemption(int category, Exemption::Kind kind, const QString &text) {
  for (const Exemption &e : kExemptions)
    if (e.category == category && e.kind == kind &&
        QRegularExpression(QStringLiteral("^(%1)$").arg(QLatin1String(e.pattern))).match(text).hasMatch())
      return &e;
  return nullptr;
}

bool exempt(int category, Exemption::Kind kind, const QWidget *w) {
  return exemption(category, kind, w->objectName()) != nullptr;
}

const Exemption *knownFault(int category) {
  for (const Exemption &e : kExemptions)
    if (e.category == category && e.kind == Exemption::KnownFault)
      return &e;
  return nullptr;
}

// A control value some steps away from the shown one (towards the upper end
// of the range, else the lower), or the shown one when the control cannot
// step (a name field).
QString otherValue(EditorPartsMixin *part, int steps) {
  const QString shown = part->valueString();
  QString other = part->steppedValue(shown, steps);
  if (other == shown)
    other = part->steppedValue(shown, -steps);
  return other;
}

// The set the keyboard holds: the form's current set with every bound item
// moved a few steps within its control's range.
QMap<QString, QString> keyboardSet(EditorWidgetBase *screen, PsDataContainer *c, quint32 seed) {
  QRandomGenerator random(seed);
  QMap<QString, QString> values = c->values;
  QSet<QString> done;
  for (EditorPartsMixin *part : containerParts(screen, c)) {
    const QString key = keyOf(part);
    if (done.contains(key) || showsItself(c->category, part->widget()))
      continue;
    done.insert(key);
    const QString other = otherValue(part, 1 + random.bounded(23));
    if (other == part->valueString())
      continue;
    const QString stored = part->ownerEditor->storedValue(part, other);
    // A control may offer more than its item's range (the zone's Out Ch
    // lists 48 channels of which 16 are reachable); the keyboard's set holds
    // values in range, as every value entering the program is brought there.
    bool number = false;
    const qint64 n = stored.toLongLong(&number);
    if (number && c->hasItemId(key) && c->clampedToRange(key, c->itemIdOfKey(key), n) != n)
      continue;
    values.insert(key, stored);
  }
  return values;
}

// Every reason the screen does not show the container's set: a control of
// the screen that no editor binds (unless it selects what the others show),
// or a bound control whose shown value stands for another value than the
// container holds.  Controls the screen hides are not looked at.
QStringList showProblems(int category, EditorWidgetBase *screen, PsDataContainer *c) {
  QStringList problems;
  QSet<EditorPartsMixin *> registered;
  for (EditorPartsMixin *part : screen->allParts())
    registered.insert(part);
  for (QWidget *w : screen->findChildren<QWidget *>()) {
    auto *part = dynamic_cast<EditorPartsMixin *>(w);
    if (part && (!registered.contains(part) || !part->isBound()) && !hiddenByScreen(w, screen) &&
        !exempt(category, Exemption::Unbound, w))
      problems << QStringLiteral("unbound: %1 (%2)").arg(placeOf(w, screen), w->metaObject()->className());
  }
  for (EditorPartsMixin *part : containerParts(screen, c)) {
    if (showsItself(category, part->widget()) || hiddenByScreen(part->widget(), screen))
      continue;
    const QString key = keyOf(part);
    const QString held = c->valueForKey(key);
    const QString shown = shownStored(part);
    if (!sameStored(c, key, shown, held))
      problems << QStringLiteral("%1 shows \"%2\" (stores %3) for %4 = %5")
                      .arg(placeOf(part->widget(), screen), part->valueString(), shown, key, held);
  }
  return problems;
}

// The keys whose values differ between two value maps.
QStringList changedKeys(PsDataContainer *c, const QMap<QString, QString> &a,
                        const QMap<QString, QString> &b) {
  QSet<QString> keys;
  for (auto it = a.begin(); it != a.end(); ++it)
    keys.insert(it.key());
  for (auto it = b.begin(); it != b.end(); ++it)
    keys.insert(it.key());
  QStringList changed;
  for (const QString &key : keys) {
    const QString va = a.contains(key) ? a.value(key) : c->defaultValue(key);
    const QString vb = b.contains(key) ? b.value(key) : c->defaultValue(key);
    if (!sameStored(c, key, va, vb))
      changed << key;
  }
  changed.sort();
  return changed;
}

// The keys "Receive All Parameters" and "Send All Parameters" move.
QStringList transferKeys(PsDataContainer *c) {
  QStringList keys;
  namespace SP = kiv::lorb::sysex::PS::SystemParameter;
  for (const QString &key : kiv::ted::data::parameterKeys(c->category)) {
    if (!c->hasItemId(key))
      continue;
    // The memory registers and the keyboard's commands go only on their own.
    int id = 0;
    kiv::lorb::sysex::BlockNumber blocks;
    uint index = 0;
    c->parseKey(key, &id, &blocks, &index);
    if (SP::isSentOnlyAlone(c->category, id))
      continue;
    keys << key;
  }
  return keys;
}

// True when the list of problems is empty; otherwise each is written to
// the test log (a failure message would be cut short).
bool none(const QStringList &problems) {
  for (const QString &p : problems)
    qInfo("%s", qPrintable(p));
  return problems.isEmpty();
}

// The screen's widgets that stick out of the widget holding them (so part
// of them cannot be seen), apart from what a scroll area holds.
QStringList clippedWidgets(QWidget *screen) {
  QStringList clipped;
  for (QWidget *w : screen->findChildren<QWidget *>()) {
    QWidget *parent = w->parentWidget();
    if (!parent || w->isWindow() || !w->isVisibleTo(screen) || hiddenByScreen(w, screen) ||
        parent->objectName() == QLatin1String("qt_scrollarea_viewport") ||
        w->objectName().startsWith(QLatin1String("qt_")))
      continue;
    if (!parent->rect().contains(w->geometry()))
      clipped << QStringLiteral("%1 (%2) at %3,%4 %5x%6 in %7x%8")
                     .arg(placeOf(w, screen), w->metaObject()->className())
                     .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                     .arg(parent->width()).arg(parent->height());
  }
  return clipped;
}

// No widget of the screen is cut off, apart from the form's exemptions;
// clipping that is a fault left to the screen's owner is an expected failure.
void checkClipping(int category, QWidget *screen) {
  QStringList clipped, faults;
  const Exemption *fault = nullptr;
  for (const QString &place : clippedWidgets(screen)) {
    const QString path = place.section(QLatin1Char(' '), 0, 0);
    if (exemption(category, Exemption::Clipped, path))
      continue;
    if (const Exemption *e = exemption(category, Exemption::ClipFault, path)) {
      fault = e;
      faults << place;
    } else {
      clipped << place;
    }
  }
  QVERIFY(none(clipped));
  if (fault) {
    QEXPECT_FAIL("", fault->reason, Continue);
    QVERIFY(none(faults));
  }
}

// Runs the layout requests the screen posted (units added in setupParts, a
// scroll area growing its content to them), also those they post in turn,
// so that a picture shows the laid-out form.
void settleLayouts() {
  for (int i = 0; i < 10; ++i)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The visible top-level windows.
QSet<QWidget *> visibleWindows() {
  QSet<QWidget *> result;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible())
      result.insert(w);
  return result;
}

} // namespace

class TstFormWalk : public QObject {
  Q_OBJECT

  std::unique_ptr<vqtest::ScreenHost> m_host;

private slots:
  void initTestCase() { vqtest::MessageRecorder::install(isRowMessage); }

  void cleanupTestCase() { vqtest::MessageRecorder::uninstall(); }

  // Each row talks to a keyboard of its own, fresh from the factory: a
  // form's whole-set send (SYSTEM's above all) changes the keyboard.
  void init() {
    vqtest::ScreenHost::Options options;
    options.emulatedKeyboard = true;
    options.bulkSessions = true;
    m_host.reset(new vqtest::ScreenHost(options));
    QVERIFY(PsDataContainer::communicator()->isConnected());
  }

  void cleanup() {
    FormDialogs::setExecHandler({});
    m_host.reset();
  }

  // The table covers every form the editor offers.
  void everyFormListed() {
    Env env;
    env.writeDeveloperLists();
    QSet<int> offered;
    for (const auto &info : PS::allCategoryInfos()) {
      std::unique_ptr<EditorFormBase> form(createEditorForm(info.category));
      if (form)
        offered.insert(info.category);
    }
    QSet<int> listed;
    for (const auto &f : editorForms())
      listed.insert(f.first);
    QCOMPARE(offered, listed);
    QCOMPARE(listed.size(), 18);
    // Each row names its category's display name and a form class of that
    // name, and makes a form of that class.
    for (const kiv::ted::gui::EditorFormRow &row : kiv::ted::gui::editorFormRows()) {
      QCOMPARE(row.name, QString(PS::categoryInfo(row.category).name));
      QCOMPARE(QString(row.form->className()), "kiv::ted::gui::" + row.name + "Editor");
      std::unique_ptr<EditorFormBase> form(row.createForm(nullptr));
      QCOMPARE(form->metaObject(), row.form);
      QCOMPARE(kiv::ted::gui::editorFormRow(row.name.toUpper()), &row);
    }
  }

  void walk_data() {
    QTest::addColumn<int>("category");
    for (const auto &f : editorForms())
      QTest::newRow(qPrintable(f.second)) << f.first;
  }

  void walk() {
    QFETCH(int, category);
    const PS::Category cat = PS::Category(category);
    const QString name = PS::categoryInfo(cat).name;
    takeMessages();
    const QSet<QWidget *> windowsBefore = visibleWindows();
    kiv::emu::EmuBulk *bulk = m_host->bulk();
    EmulatedKeyboard *kbd = m_host->keyboard();

    Env env;
    env.writeDeveloperLists();
    env.list(cat, 0, "walk\n", 1);
    env.writeSet(cat, "walk", {});
    std::unique_ptr<EditorFormBase> form(openEditorForm(cat));
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    EditorWidgetBase *screen = form->screen();
    PsDataContainer *c = form->psDataContainer();
    QVERIFY(screen->isEnabled());
    QCOMPARE(form->currentPsName(), QString("walk"));
    QVERIFY(none(showProblems(cat, screen, c)));

    // The keyboard's area with the most sets: the set comes from its second
    // number (its first when it has one) and goes back to its first.
    int entry = 0;
    for (int e = 0; e < 3; ++e)
      if (PS::categoryInfo(cat).count[PsSelectionDialog::memTypeOfEntry(e)] >
          PS::categoryInfo(cat).count[PsSelectionDialog::memTypeOfEntry(entry)])
        entry = e;
    const PS::MemType memType = PsSelectionDialog::memTypeOfEntry(entry);
    const int sets = PS::categoryInfo(cat).count[memType];
    QVERIFY2(sets > 0, "the keyboard has no set of the category");
    const int from = sets > 1 ? 1 : 0;
    const int to = 0;

    // ---- receive: by bulk dump where the category's image places its
    // items, else item by item
    PsDataContainer onKeyboard(cat);
    onKeyboard.unlock();
    onKeyboard.values = keyboardSet(screen, c, quint32(category) * 7919u + 1);
    const bool byBulk = kiv::ted::data::hasByteImage(c->category);
    const QByteArray image = kiv::ted::data::toBulkImage(&onKeyboard);
    const QStringList itemKeys = transferKeys(c);
    const bool bindsAny = !changedKeys(c, c->values, onKeyboard.values).isEmpty();
    if (!bindsAny)
      qInfo("the screen binds no control: the set goes to and fro unchanged");
    m_host->clearWrites();
    if (byBulk) {
      QVERIFY(!bindsAny || image != kiv::ted::data::toBulkImage(c));
      bulk->setArea(cat, memType, from, image);
      answerSelection(entry, from);
      QVERIFY(trigger(form.get(), "Receive All Parameters (by Bulk Dump)"));
      QCOMPARE(kiv::ted::data::toBulkImage(c), image);
    } else {
      for (const QString &key : itemKeys)
        kbd->setValue(keyboardKey(c, key, memType, from), quint32(onKeyboard.intValueForKey(key)));
      answerSelection(entry, from);
      QVERIFY(trigger(form.get(), "Receive All Parameters"));
      // The set holds what the keyboard answers (which for a few SYSTEM
      // items is its own state, not what its store holds).
      QStringList differ;
      for (const QString &key : itemKeys) {
        if (c->intValueForKey(key) == onKeyboard.intValueForKey(key))
          continue;
        const ParameterKey where = keyboardKey(c, key, memType, from);
        bool ok = false;
        const int answer = PsDataContainer::communicator()->readParameter(
            where.category, where.id, where.index, where.number, keyBlocks(c, key),
            where.memType, &ok);
        if (!ok || answer != c->intValueForKey(key))
          differ << QStringLiteral("%1: %2, keyboard %3").arg(key, c->valueForKey(key), onKeyboard.valueForKey(key));
      }
      QVERIFY(none(differ));
    }
    QVERIFY(none(setWrites(cat)));
    {
      const QStringList problems = showProblems(cat, screen, c);
      QVERIFY(none(problems));
    }
    settleLayouts();
    checkClipping(cat, screen);
    if (QTest::currentTestFailed())
      return;
    vqtest::shoot(*form, "formwalk_" + name.toLower());
    // Every further page of the screen's tabs, looked at and pictured the same way.
    for (QTabWidget *tabs : screen->findChildren<QTabWidget *>()) {
      if (!tabs->isVisibleTo(form.get()))
        continue;
      const int shown = tabs->currentIndex();
      for (int page = 0; page < tabs->count(); ++page) {
        if (page == shown)
          continue;
        tabs->setCurrentIndex(page);
        settleLayouts();
        checkClipping(cat, screen);
        if (QTest::currentTestFailed())
          return;
        vqtest::shoot(*form, QStringLiteral("formwalk_%1_%2").arg(name.toLower(), tabs->objectName() + QString::number(page)));
      }
      tabs->setCurrentIndex(shown);
    }
    // Every window of its own the screen opens (envelope, DSP, monitor
    // windows): shown with the set, looked at and pictured, then closed.
    int windowNumber = 0;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
      if (!w->isWindow() || w->isVisible() || !qobject_cast<EditorWidgetBase *>(w))
        continue;
      w->show();
      settleLayouts();
      checkClipping(cat, w);
      if (QTest::currentTestFailed())
        return;
      vqtest::shoot(*w, QStringLiteral("formwalk_%1_window%2_%3")
                            .arg(name.toLower()).arg(++windowNumber).arg(w->objectName()));
      w->close();
    }
    settleLayouts();
    const QMap<QString, QString> received = c->values;

    // ---- sent back unchanged
    if (byBulk) {
      bulk->removeArea(cat, memType, to);
      answerSelection(entry, to);
      QVERIFY(trigger(form.get(), "Send All Parameters (by Bulk Dump)"));
      QCOMPARE(bulk->areaData(cat, memType, to), image);
      QVERIFY(none(setWrites(cat)));
    } else {
      // To where the form's set came from: its list's memory type and row.
      QVERIFY(trigger(form.get(), "Send All Parameters"));
      QStringList differ;
      QHash<QString, int> sent;
      for (const vqtest::SentWrite &w : m_host->writes())
        sent[w.key] += 1;
      for (const QString &key : itemKeys)
        if (sent.value(key) != 1)
          differ << QStringLiteral("%1 sent %2 times").arg(key).arg(sent.value(key));
      QVERIFY(none(differ));
      const vqtest::SentWrite last = m_host->writes().last();
      const ParameterKey lastKey = keyboardKey(c, last.key, c->memoryType, c->dataNumber);
      QVERIFY(QTest::qWaitFor([&] { return kbd->hasValue(lastKey) && kbd->value(lastKey) == quint32(last.value); }));
      for (const QString &key : itemKeys) {
        const ParameterKey where = keyboardKey(c, key, c->memoryType, c->dataNumber);
        if (kbd->value(where) != quint32(c->intValueForKey(key)))
          differ << QStringLiteral("%1: keyboard %2, set %3").arg(key).arg(kbd->value(where)).arg(c->intValueForKey(key));
      }
      QVERIFY(none(differ));
    }

    // ---- one control changed: the first one a user can reach
    EditorPartsMixin *changed = nullptr;
    for (EditorPartsMixin *part : containerParts(screen, c))
      if (part->widget()->isVisibleTo(form.get()) && part->widget()->isEnabled() &&
          !showsItself(cat, part->widget()) &&
          otherValue(part, 1) != part->valueString()) {
        changed = part;
        break;
      }
    if (changed) {
      changeAndUndo(form.get(), changed, received);
      if (QTest::currentTestFailed())
        return;
    } else {
      qInfo("no bound control a user reaches: nothing changed");
    }

    // ---- closed: no window left, nothing warned.  A changed and undone set
    // is still unsaved, so closing asks about it; OK saves it, as a user would.
    int asked = 0;
    FormDialogs::setExecHandler([&](QDialog *d) {
      ++asked;
      auto *buttons = d->findChild<QDialogButtonBox *>("buttonBox");
      if (!d->findChild<QLabel *>("label") || !buttons)
        return int(QDialog::Rejected);
      QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
      return d->result();
    });
    QVERIFY(form->close());
    QVERIFY(asked <= 1);
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(visibleWindows(), windowsBefore);
    QStringList messages, faults;
    for (const QString &m : takeMessages()) {
      if (exemption(cat, Exemption::KnownFault, m))
        faults << m;
      else if (!exemption(cat, Exemption::Logged, m))
        messages << m;
    }
    QVERIFY(none(messages));
    if (const Exemption *fault = knownFault(cat)) {
      QEXPECT_FAIL("", fault->reason, Continue);
      QVERIFY(none(faults));
    }
  }

private:
  // Changes one control as a user would: exactly its item is stored and
  // sent to the set on the keyboard, the set's row is marked unsaved; then
  // the form's Undo brings the set, the control and the keyboard back to
  // `received`.
  void changeAndUndo(EditorFormBase *form, EditorPartsMixin *changed,
                     const QMap<QString, QString> &received) {
    PsDataContainer *c = form->psDataContainer();
    const QString key = keyOf(changed);
    const QString shownBefore = changed->valueString();
    const QString newShown = otherValue(changed, 1);
    const QString newStored = changed->ownerEditor->storedValue(changed, newShown);
    m_host->clearWrites();
    changed->setValueFromString(newShown);
    QCOMPARE(changed->valueString(), newShown);
    QCOMPARE(withoutChangedMarks(changedKeys(c, received, c->values)), QStringList{key});
    QCOMPARE(c->valueForKey(key), newStored);
    QVERIFY(none(writeProblems(c, key, received)));
    QVERIFY(rowHighlighted(form, 0));

    m_host->clearWrites();
    QVERIFY(trigger(form, "Undo"));
    QVERIFY(none(changedKeys(c, received, c->values)));
    QCOMPARE(changed->valueString(), shownBefore);
    QVERIFY(none(writeProblems(c, key, received)));
  }

  // What is wrong with the writes since the last clearWrites after a change
  // of `key`: the set on the keyboard must get exactly one write of it with
  // the value the container holds, and hold it; any other write of the
  // category sends a value the set holds (a screen may send an item again,
  // as the category-42 screen sends the temperament after a transposition, or
  // mirror a change elsewhere, as the TONE screen into the work tone).
  QStringList writeProblems(PsDataContainer *c, const QString &key,
                            const QMap<QString, QString> &received) const {
    QStringList wrong;
    const int value = c->intValueForKey(key);
    int own = 0;
    for (const vqtest::SentWrite &w : m_host->writes()) {
      if (w.category != c->category)
        continue;
      const bool toSet = w.memoryType == c->memoryType && w.dataNumber == c->dataNumber;
      if (w.key == key && toSet)
        ++own;
      const QString held = w.key == key ? c->valueForKey(key)
                           : received.contains(w.key) ? received.value(w.key)
                                                      : c->defaultValue(w.key);
      if (w.value != c->toIntValueForKey(held, w.key))
        wrong << QStringLiteral("%1 sent %2 to %3 #%4, the set holds %5")
                     .arg(w.key).arg(w.value).arg(w.memoryType).arg(w.dataNumber).arg(held);
    }
    if (own != 1)
      wrong << QStringLiteral("%1 written %2 times to the set").arg(key).arg(own);
    const ParameterKey where = keyboardKey(c, key, c->memoryType, c->dataNumber);
    EmulatedKeyboard *kbd = m_host->keyboard();
    if (!QTest::qWaitFor([&] { return kbd->hasValue(where) && kbd->value(where) == quint32(value); }))
      wrong << QStringLiteral("the keyboard holds %1 for %2, not %3").arg(kbd->value(where)).arg(key).arg(value);
    return wrong;
  }

  // The writes of the form's own category since the last clearWrites (a
  // screen may write another category's item: the TONE screen selects the
  // loaded tone in the keyboard's work patch).
  QStringList setWrites(int category) const {
    QStringList writes;
    for (const vqtest::SentWrite &w : m_host->writes())
      if (w.category == category)
        writes << QStringLiteral("%1 sent %2").arg(w.key).arg(w.value);
    return writes;
  }


};

VQ_TEST_MAIN(TstFormWalk)
#include "tst_formwalk.moc"

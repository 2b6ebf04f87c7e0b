// The windows of a developer editor form and the form's history.
//
// A drag on a dial, slider or fader is one step, made when the mouse button
// is let go.  When the window of the held control is closed or hidden, or
// stops being the active window (another program took the pointer), no
// release comes: the drag ends there as a release ends it, one step of its
// own, and the next change of the control ("Default", after the window is
// open again) is another step.
//
// Ctrl+Z and Ctrl+Y act on the form's history in every window of the form
// (the DSP, wave split and envelope windows, a detached tab, a monitor
// window) as they do in the form's own window.

#include "tests/devform/emuformwrites.h"
#include "tests/devform/formsteps.h"
#include "tests/devform/keyboardkeys.h"
#include "tests/devform/menugesture.h"
#include "tests/support/testmain.h"

#include "lb/source/gui/detachabletabwidget.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/dsp/dsplongparameterfader.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/simplefader.h"

#include <QAbstractButton>
#include <QApplication>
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

// The kinds of control a drag holds.
enum class Kind { Dial, Slider, Fader, LongFader };

// How the held control leaves the user's hand.
enum class Ending {
  Close,      // its window closed
  Hide,       // its window hidden
  Deactivate, // its window no longer the active one (another program took the pointer)
};

// Where a row's window comes from: empty, the form's own window; "tab",
// the tab of the screen that holds the row's control, detached; otherwise
// the screen's button that opens the window.
const QString kTab = QStringLiteral("tab");

// A TONE set whose DSP block runs the compressor: dials and long faders.
Values compressorSet() { return {{dspAlgorithmKey(), QStringLiteral("Compressor")}}; }

// A file as "Save Overwrite" writes the values.
QByteArray fileTextOf(int category, const Values &values) {
  PsDataContainer set{PS::Category(category)};
  for (const auto &v : values)
    set.values.insert(v.first, v.second);
  return set.fileText();
}

bool isKind(QWidget *w, Kind kind) {
  switch (kind) {
  case Kind::Dial:
    return qobject_cast<EditorPartsDial2 *>(w);
  case Kind::Slider:
    return qobject_cast<EditorPartsSlider *>(w);
  case Kind::Fader:
    return qobject_cast<SimpleFader *>(w) && !qobject_cast<DspLongParameterFader *>(w);
  case Kind::LongFader:
    return qobject_cast<DspLongParameterFader *>(w);
  }
  return false;
}

// The first bound control of the kind that edits the form's set under
// `home`, enabled, and shown when `shown`.
EditorPartsMixin *controlOf(QWidget *home, Kind kind, PsDataContainer *c, bool shown) {
  for (QWidget *w : home->findChildren<QWidget *>()) {
    if (!isKind(w, kind) || !w->isEnabled() || (shown && !w->isVisible()))
      continue;
    auto *part = dynamic_cast<EditorPartsMixin *>(w);
    if (part && part->isBound() && part->ownerEditor && part->ownerEditor->psDataContainer() == c &&
        !showsItself(c->category, w))
      return part;
  }
  return nullptr;
}

kiv::lorb::gui::DetachableTabWidget *tabsOf(EditorFormBase *form) {
  return form->screen()->findChild<kiv::lorb::gui::DetachableTabWidget *>();
}

// Opens the row's window: the form's own, a detached tab (the one holding
// a control of the kind) or the window a button of the screen opens.
QWidget *openWindow(EditorFormBase *form, const QString &where, Kind kind) {
  if (where.isEmpty())
    return form;
  if (where == kTab) {
    kiv::lorb::gui::DetachableTabWidget *tabs = tabsOf(form);
    if (!tabs)
      return nullptr;
    for (int i = 0; i < tabs->count(); ++i) {
      if (!controlOf(tabs->widget(i), kind, form->psDataContainer(), false))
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
  for (QWidget *w : form->findChildren<QWidget *>())
    if (w->isWindow() && w->windowType() == Qt::Window && w->isVisible())
      return w;
  return nullptr;
}

// A move of the pointer with the left button held.
void moveHeld(QWidget *w, const QPoint &at) {
  QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

bool isHeld(EditorPartsMixin *part) {
  QWidget *w = part->widget();
  if (auto *slider = qobject_cast<QAbstractSlider *>(w))
    return slider->isSliderDown();
  if (auto *fader = qobject_cast<SimpleFader *>(w))
    return fader->tracker()->isPressed();
  return false;
}

// The user presses the control and drags it a few values away from the
// nearer end of its range, keeping the button down.
void pressAndDrag(EditorPartsMixin *part) {
  QWidget *w = part->widget();
  const qint64 low = part->steppedValue(part->valueString(), -1000000).toLongLong();
  const qint64 high = part->steppedValue(part->valueString(), 1000000).toLongLong();
  const bool down = part->valueString().toLongLong() > (low + high) / 2;
  QWidget *target = w;
  QPoint from;
  QPoint step;
  if (auto *slider = qobject_cast<QSlider *>(w)) {
    from = sliderHandleRect(slider).center();
    step = slider->orientation() == Qt::Vertical ? QPoint(0, down ? 4 : -4) : QPoint(down ? -4 : 4, 0);
  } else if (qobject_cast<EditorPartsDial2 *>(w)) {
    from = w->rect().center();
    step = QPoint(0, down ? 4 : -4);
  } else if (auto *fader = qobject_cast<SimpleFader *>(w)) {
    target = fader->tracker();
    from = target->rect().center();
    step = QPoint(down ? -2 : 2, 0);
  }
  QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from);
  for (int i = 1; i <= 5; ++i)
    moveHeld(target, from + i * step);
  QCoreApplication::processEvents();
}

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Ending)

class TstWindowUndo : public QObject {
  Q_OBJECT
  EmuFormWrites m_keyboard;
  std::unique_ptr<Env> m_env;
  std::unique_ptr<EditorFormBase> m_form;

  // The form of the category on set a, shown (kept until the test's end).
  EditorFormBase *openOn(int category, const Values &a) {
    m_env.reset(new Env);
    Env &env = *m_env;
    env.writeDeveloperLists();
    env.list(category, 0, "a\nb\n", 2);
    writeFile(env.writeSet(category, "a", {}), fileTextOf(category, a));
    writeFile(env.writeSet(category, "b", {}), fileTextOf(category, {}));
    m_form.reset(openEditorForm(PS::Category(category), nullptr, true));
    memTypeBox(m_form.get())->setCurrentIndex(0);
    m_form->selectPsFile(0);
    QCoreApplication::processEvents();
    return m_form.get();
  }

  // What differs between the set, the keyboard and the state expected for
  // the keys of `keys`; empty when nothing does.
  QString wrongState(PsDataContainer *c, const ValueMap &expected, const QStringList &keys) {
    QStringList wrong;
    const QString set = differences(c->values, expected);
    if (!set.isEmpty())
      wrong << QStringLiteral("the set holds ") + set;
    m_keyboard.takeWrites();
    for (const QString &key : keys) {
      const quint32 held = m_keyboard.keyboard()->value(keyboardKey(c, key, c->memoryType, c->dataNumber));
      if (held != quint32(c->intValueForKey(key)))
        wrong << QStringLiteral("the keyboard holds %1 for %2, the set reads %3")
                     .arg(held)
                     .arg(key)
                     .arg(c->intValueForKey(key));
    }
    return wrong.join(QLatin1String("; "));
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
    // A detached tab's page goes back before its form is destroyed.
    if (m_form)
      if (kiv::lorb::gui::DetachableTabWidget *tabs = tabsOf(m_form.get()))
        tabs->closeDetachedWindows();
    m_form.reset();
    m_env.reset();
    FormDialogs::setExecHandler({});
    QApplication::setActiveWindow(nullptr);
  }

  // A control held when its window goes: the drag so far is one step, and
  // "Default" on the control afterwards is a step of its own.
  void heldControlEndsWithItsWindow_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<Values>("set");
    QTest::addColumn<QString>("where");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Ending>("ending");
    const struct {
      const char *window;
      int category;
      Values set;
      QString where;
      Kind kind;
      QList<Ending> endings;
    } rows[] = {
        {"TONE DSP window, dial", PS::TONE, compressorSet(), "dspEditButton", Kind::Dial,
         {Ending::Close, Ending::Hide, Ending::Deactivate}},
        {"TONE DSP window, long fader", PS::TONE, compressorSet(), "dspEditButton", Kind::LongFader,
         {Ending::Close, Ending::Hide, Ending::Deactivate}},
        {"TONE KFF envelope window, fader", PS::TONE, {}, "kffEnvButton", Kind::Fader, {Ending::Close}},
        {"SPLIT wave split window, fader", PS::SPLIT, {}, "waveSplitButton", Kind::Fader,
         {Ending::Close, Ending::Deactivate}},
        {"SPLIT TVA envelope window, fader", PS::SPLIT, {}, "tvaEnvButton", Kind::Fader, {Ending::Hide}},
        {"INST pitch envelope window, fader", PS::INST, {}, "pitchEnvButton", Kind::Fader, {Ending::Close}},
        {"DRUM pitch envelope window, fader", PS::DRUM, {}, "pitchEnvButton", Kind::Fader, {Ending::Close}},
        {"RESONATOR form window, fader", PS::RESONATOR, {}, "", Kind::Fader, {Ending::Deactivate, Ending::Hide}},
        {"PATCH form window, slider", PS::PATCH, {}, "", Kind::Slider, {Ending::Deactivate, Ending::Close}},
        {"PATCH detached tab, slider", PS::PATCH, {}, kTab, Kind::Slider, {Ending::Close, Ending::Deactivate}},
        {"PATCH detached tab, dial", PS::PATCH, {}, kTab, Kind::Dial, {Ending::Close}},
        {"SPLIT form window, fader", PS::SPLIT, {}, "", Kind::Fader, {Ending::Deactivate, Ending::Hide}},
        {"LAYERTONE form window, dial", PS::LAYERTONE, {}, "", Kind::Dial, {Ending::Deactivate, Ending::Close}},
    };
    const char *endingNames[] = {"closed", "hidden", "deactivated"};
    for (const auto &row : rows)
      for (Ending ending : row.endings)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(row.window),
                                                              QLatin1String(endingNames[int(ending)]))))
            << row.category << row.set << row.where << row.kind << ending;
  }

  void heldControlEndsWithItsWindow() {
    QFETCH(int, category);
    QFETCH(Values, set);
    QFETCH(QString, where);
    QFETCH(Kind, kind);
    QFETCH(Ending, ending);
    // Closing the form offers its unsaved set for saving: saved.
    FormDialogs::setExecHandler([](QDialog *) { return int(QDialog::Accepted); });
    EditorFormBase *form = openOn(category, set);
    PsDataContainer *c = form->psDataContainer();
    EditorWidgetBase *screen = form->screen();
    QPointer<QWidget> window = openWindow(form, where, kind);
    QVERIFY2(window, "the window did not open");
    QApplication::setActiveWindow(window);
    EditorPartsMixin *part = controlOf(window, kind, c, true);
    QVERIFY2(part, "no control of the kind in the window");
    const QString key = part->ownerEditor->partKey(part->widget());
    QVERIFY(!screen->canUndo());
    const ValueMap before = c->values;

    pressAndDrag(part);
    QVERIFY2(isHeld(part), "the press did not hold the control");
    // Every value of the drag is written at once (a fader's last one within
    // its announce interval).
    QTRY_VERIFY2(c->values.value(key) != before.value(key) &&
                     c->intValueForKey(key) ==
                         c->toIntValueForKey(part->ownerEditor->storedValue(part, part->valueString()), key),
                 qPrintable(QStringLiteral("%1 holds \"%2\", the control shows %3")
                                .arg(key, c->values.value(key), part->valueString())));
    QVERIFY2(!screen->canUndo(), "a step was made while the control is held");

    switch (ending) {
    case Ending::Close:
      QVERIFY(window->close());
      break;
    case Ending::Hide:
      window->hide();
      break;
    case Ending::Deactivate:
      QApplication::setActiveWindow(nullptr);
      break;
    }
    QCoreApplication::processEvents();
    const ValueMap dragged = c->values;
    QVERIFY2(!isHeld(part), "the control is still held");
    QVERIFY2(screen->canUndo(), "the drag made no step");
    QVERIFY(trigger(form, QStringLiteral("Undo")));
    QString wrong = wrongState(c, before, {key});
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("Undo of the drag: ") + wrong));
    QVERIFY2(!screen->canUndo(), "the drag made more than one step");
    QVERIFY(trigger(form, QStringLiteral("Redo")));
    wrong = wrongState(c, dragged, {key});
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("Redo of the drag: ") + wrong));

    // The window again, and "Default" on the control: a step of its own.
    QCoreApplication::processEvents();
    // (A detached tab's window is gone: its page is back in the tab.)
    if (window && !window->isVisible() && where != kTab)
      window->show();
    QAction *toDefault = defaultAction(part);
    QVERIFY(toDefault);
    toDefault->trigger();
    QCoreApplication::processEvents();
    const ValueMap defaulted = c->values;
    QVERIFY2(defaulted != dragged, "Default changed nothing");
    QVERIFY(trigger(form, QStringLiteral("Undo")));
    wrong = wrongState(c, dragged, {key});
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("Undo of Default: ") + wrong));
    QVERIFY(trigger(form, QStringLiteral("Undo")));
    wrong = wrongState(c, before, {key});
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("Undo of the drag after Default: ") + wrong));
    QVERIFY(!screen->canUndo());
  }

  // Ctrl+Z and Ctrl+Y pressed in a window of the form undo and redo the
  // form's last step, as the Edit menu's Undo and Redo do.
  void undoKeysInEveryWindow_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<Values>("set");
    QTest::addColumn<QString>("where");
    QTest::newRow("TONE form window") << int(PS::TONE) << Values() << QString();
    QTest::newRow("TONE DSP window") << int(PS::TONE) << compressorSet() << QStringLiteral("dspEditButton");
    QTest::newRow("TONE KFF envelope window") << int(PS::TONE) << Values() << QStringLiteral("kffEnvButton");
    QTest::newRow("TONE key-off pitch envelope window")
        << int(PS::TONE) << Values() << QStringLiteral("keyOffPitchEnvButton");
    QTest::newRow("SPLIT wave split window") << int(PS::SPLIT) << Values() << QStringLiteral("waveSplitButton");
    QTest::newRow("SPLIT TVF envelope window") << int(PS::SPLIT) << Values() << QStringLiteral("tvfEnvButton");
    QTest::newRow("INST TVA envelope window") << int(PS::INST) << Values() << QStringLiteral("tvaEnvButton");
    QTest::newRow("DRUM pitch envelope window") << int(PS::DRUM) << Values() << QStringLiteral("pitchEnvButton");
    QTest::newRow("PATCH detached tab") << int(PS::PATCH) << Values() << kTab;
  }

  void undoKeysInEveryWindow() {
    QFETCH(int, category);
    QFETCH(Values, set);
    QFETCH(QString, where);
    EditorFormBase *form = openOn(category, set);
    PsDataContainer *c = form->psDataContainer();
    QWidget *window = openWindow(form, where, Kind::Slider);
    QVERIFY2(window, "the window did not open");
    // A change in the window when it shows a control of the set, else in
    // the form's window.
    EditorPartsMixin *part = nullptr;
    for (Kind kind : {Kind::Fader, Kind::Dial, Kind::LongFader, Kind::Slider})
      if (!part)
        part = controlOf(window, kind, c, true);
    if (!part)
      part = firstEditableControl(form);
    QVERIFY(part);
    const QString key = part->ownerEditor->partKey(part->widget());
    const ValueMap before = c->values;
    part->setValueFromString(anotherValue(part, {part->valueString()}));
    QCoreApplication::processEvents();
    const ValueMap after = c->values;
    QVERIFY2(after != before, qPrintable(QStringLiteral("%1 changed nothing").arg(key)));

    QApplication::setActiveWindow(window);
    QCOMPARE(QApplication::activeWindow(), window);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QString wrong = wrongState(c, before, {key});
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("Ctrl+Z: ") + wrong));
    QVERIFY(!form->screen()->canUndo());
    QVERIFY(form->screen()->canRedo());
    QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
    QCoreApplication::processEvents();
    wrong = wrongState(c, after, {key});
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("Ctrl+Y: ") + wrong));
    QVERIFY(form->screen()->canUndo());
  }
};

VQ_TEST_MAIN(TstWindowUndo)
#include "tst_windowundo.moc"

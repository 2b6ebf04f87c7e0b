// Only the left button holds a control, and a hold whose release goes
// elsewhere ends there: with the real forms and the emulated keyboard.
//
// A long DSP fader offers "Default" in the menu of its drag strip, which
// the right button opens; the menu takes that button's release.  "Default"
// so chosen is one step at once, every value typed after it is a step of
// its own, and a later change of the algorithm never lets an Undo or Redo
// give one algorithm's value under another.  A control held with the left
// button while another step is made, or while Undo runs, leaves its change
// so far as a step of its own, before the other one.  A slider or dial held
// with the left button when its menu opens is let go there: moving the
// pointer afterwards changes nothing.

#include "tests/devform/emuformwrites.h"
#include "tests/devform/formsteps.h"
#include "tests/devform/keyboardkeys.h"
#include "tests/devform/menugesture.h"
#include "tests/support/contextmenukey.h"
#include "tests/support/testmain.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/dsp/dspeditorwidget.h"
#include "ted/gui/dsp/dsplongparameterfader.h"
#include "ted/gui/dsp/dspparameterunitwidget.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "ted/gui/framework/grabbablescrollarea.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/undobuffer.h"

#include <QAbstractSlider>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QPushButton>
#include <QTabWidget>
#include <QWindow>
#include <QtTest>

#include <functional>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;
using Values = QList<QPair<QString, QString>>;
using ValueMap = PsDataContainer::ValueMap;

namespace {

const QString kPanning = QStringLiteral("|TONE_TONE_DYNAMIC_PANNING|0");
const QString kVolume = QStringLiteral("0|PATCH_PART_VOLUME|0");

DspEditorWidget *dspScreen(EditorFormBase *f) { return f->screen()->findChild<DspEditorWidget *>(); }

// The long faders the DSP window shows, in entry order.
QList<DspLongParameterFader *> longFaders(EditorFormBase *f) {
  QList<DspLongParameterFader *> faders;
  for (AbstractDspParameterUnitWidget *unit : dspScreen(f)->parameter16UnitList())
    if (unit->shows() == AbstractDspParameterUnitWidget::Shows::LongFader)
      faders << unit->simpleFader();
  return faders;
}

// A user action; `steps` is how far it moves the history.
struct Action {
  QString name;
  std::function<void(EditorFormBase *)> run;
  int steps = 1;
};

Action chooseAlgorithm(const QString &name) {
  return {name + QStringLiteral(" chosen"), [name](EditorFormBase *f) {
            LookupComboBox *box = dspScreen(f)->algorithmCombo();
            QVERIFY(box->isEnabled());
            const int index = box->findText(name);
            QVERIFY2(index >= 0, qPrintable(name));
            box->setCurrentIndex(index);
          }};
}

// Typed into the box and taken with Return, key by key.
Action typeAlgorithm(const QString &name) {
  return {name + QStringLiteral(" typed into the algorithm box"), [name](EditorFormBase *f) {
            LookupComboBox *box = dspScreen(f)->algorithmCombo();
            QVERIFY(box->isEnabled() && box->isEditable());
            QApplication::setActiveWindow(box->window());
            box->lineEdit()->setFocus(Qt::MouseFocusReason);
            box->lineEdit()->selectAll();
            const auto target = [box] {
              QWidget *popup = QApplication::activePopupWidget();
              return popup ? popup : static_cast<QWidget *>(box->lineEdit());
            };
            for (const QChar ch : name)
              QTest::keyClick(target(), ch.toLatin1());
            QTest::keyClick(target(), Qt::Key_Return);
            if (QWidget *popup = QApplication::activePopupWidget())
              popup->close();
            QCOMPARE(box->currentText(), name);
          }};
}

// Typed into the n-th long fader's field (hexadecimal) and taken with Return.
Action typeIntoFader(int n, const QString &text) {
  return {QStringLiteral("%1 typed into long fader %2").arg(text).arg(n), [n, text](EditorFormBase *f) {
            SimpleFader *fader = longFaders(f).value(n);
            QVERIFY(fader && fader->isVisible());
            fader->lineEdit()->setFocus(Qt::OtherFocusReason);
            fader->lineEdit()->selectAll();
            QTest::keyClicks(fader->lineEdit(), text);
            QTest::keyClick(fader->lineEdit(), Qt::Key_Return);
          }};
}

// "Default" from the menu of the n-th long fader's strip, as a display
// brings it: a right click on the strip through the window, the entry
// clicked in the menu that opens.
Action defaultFromStripMenu(int n) {
  return {QStringLiteral("Default from the strip menu of long fader %1").arg(n), [n](EditorFormBase *f) {
            SimpleFader *fader = longFaders(f).value(n);
            QVERIFY(fader && fader->isVisible());
            QWidget *strip = fader->tracker();
            QString why;
            QVERIFY2(chooseFromContextMenu(strip, strip->rect().center(), QStringLiteral("Default"), &why),
                     qPrintable(why));
            QVERIFY2(!fader->tracker()->isPressed(), "the strip stays pressed after its menu");
          }};
}

// The n-th long fader's strip dragged with the left button and let go.
Action dragStrip(int n, const QList<int> &moves) {
  return {QStringLiteral("long fader %1 dragged").arg(n), [n, moves](EditorFormBase *f) {
            SimpleFader *fader = longFaders(f).value(n);
            QVERIFY(fader && fader->isVisible());
            QWidget *strip = fader->tracker();
            releaseLeft(strip, pressAndMove(strip, strip->rect().center(), moves));
          }};
}

// The page's scroll area around `w` (a detached window of the page
// included: its controls are the page's own).
GrabbableScrollArea *pageAreaOf(QWidget *w) {
  for (QObject *o = w; o; o = o->parent())
    if (auto *area = qobject_cast<GrabbableScrollArea *>(o))
      return area;
  return nullptr;
}

// The visible bound control of the screen whose key names `item`.
QWidget *controlOf(EditorFormBase *f, const QString &item) {
  for (EditorPartsMixin *part : containerParts(f->screen(), f->psDataContainer()))
    if (keyOf(part).contains(QLatin1Char('|') + item + QLatin1Char('|')) && part->widget()->isVisible())
      return part->widget();
  return nullptr;
}

// The visible group box with the title, or label with the text.
QWidget *textOf(EditorFormBase *f, const QString &text) {
  for (QWidget *w : f->screen()->findChildren<QWidget *>()) {
    if (!w->isVisible())
      continue;
    if (auto *box = qobject_cast<QGroupBox *>(w); box && box->title() == text)
      return box;
    if (auto *label = qobject_cast<QLabel *>(w); label && label->text() == text)
      return label;
  }
  return nullptr;
}

// A place of a page to pull from: the widget and the point on it (the
// middle, or a group box's title).
struct Place {
  QWidget *widget = nullptr;
  QPoint at;
};

Place placeOf(QWidget *w) {
  if (!w)
    return {};
  if (auto *box = qobject_cast<QGroupBox *>(w))
    return {w, QPoint(12 + box->fontMetrics().horizontalAdvance(box->title()) / 2, box->fontMetrics().height() / 2)};
  if (auto *fader = qobject_cast<SimpleFader *>(w))
    return {fader->tracker(), fader->tracker()->rect().center()};
  return {w, w->rect().center()};
}

// A bound dial or slider moved two steps on, as the user would.
void moveAwayFromDefault(QWidget *control) {
  auto *part = dynamic_cast<EditorPartsMixin *>(control);
  auto *slider = qobject_cast<QAbstractSlider *>(control);
  QVERIFY(part && slider);
  const int value = slider->value() + 2 <= slider->maximum() ? slider->value() + 2 : slider->value() - 2;
  part->setValueFromVariant(QVariant(value));
}

// The tab that holds `w` shown, in every tab widget around it.
void showTabOf(QWidget *w) {
  for (QWidget *p = w; p; p = p->parentWidget())
    if (auto *tabs = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
      if (tabs->indexOf(p) >= 0)
        tabs->setCurrentWidget(p);
  QCoreApplication::processEvents();
}

Action pressEnable() {
  return {QStringLiteral("Enable pressed"), [](EditorFormBase *f) { dspScreen(f)->enableButton()->click(); }};
}

} // namespace

Q_DECLARE_METATYPE(QList<Action>)

class TstHeldControlMenu : public QObject {
  Q_OBJECT
  EmuFormWrites m_keyboard;
  QStringList m_sent;

  // The form of the category on set a (row 0; set b is row 1), shown with
  // its windows, the whole set sent to the keyboard.
  std::unique_ptr<EditorFormBase> openOn(Env &env, int category, const Values &a, const Values &b = {}) {
    env.writeDeveloperLists();
    env.list(category, 0, "a\nb\n", 2);
    env.writeSet(category, "a", a);
    env.writeSet(category, "b", b);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::Category(category), nullptr, false));
    memTypeBox(form.get())->setCurrentIndex(0);
    form->selectPsFile(0);
    form->show();
    if (DspEditorWidget *dsp = dspScreen(form.get()))
      dsp->window()->show();
    QApplication::setActiveWindow(form.get());
    QCoreApplication::processEvents();
    if (!trigger(form.get(), QStringLiteral("Send All Parameters")))
      return nullptr;
    QCoreApplication::processEvents();
    noteSent(form->psDataContainer());
    return form;
  }

  void noteSent(const PsDataContainer *c) {
    for (const QString &key : m_keyboard.takeWrittenKeys(c))
      if (!m_sent.contains(key))
        m_sent << key;
  }

  // What differs from the recorded set: the set key for key, the algorithm
  // box, each long fader against the set (and its own range), and the
  // keyboard for every key sent to it.  Empty when nothing does.
  QString wrongState(EditorFormBase *form, const ValueMap &expected) {
    PsDataContainer *c = form->psDataContainer();
    noteSent(c);
    QStringList wrong;
    const QString set = differences(c->values, expected);
    if (!set.isEmpty())
      wrong << QStringLiteral("the set holds ") + set;
    DspEditorWidget *dsp = dspScreen(form);
    if (dsp && dsp->algorithmCombo()->valueString() != c->valueForKey(dspAlgorithmKey()) &&
        c->valueForKey(dspAlgorithmKey()).size())
      wrong << QStringLiteral("the algorithm box shows \"%1\", the set runs \"%2\"")
                   .arg(dsp->algorithmCombo()->valueString(), c->valueForKey(dspAlgorithmKey()));
    if (dsp) {
      for (DspLongParameterFader *fader : longFaders(form)) {
        const QString key = fader->ownerEditor->partKey(fader);
        const QString held = QString::number(c->intValueForKey(key));
        if (fader->valueString() != held)
          wrong << QStringLiteral("the fader of %1 shows %2, the set holds %3 under \"%4\"")
                       .arg(key, fader->valueString(), held, c->valueForKey(dspAlgorithmKey()));
      }
    }
    for (const QString &key : qAsConst(m_sent)) {
      if (!kiv::ted::data::isInstanceKey(c, key) || isChangedMark(key))
        continue;
      const quint32 onKeyboard = m_keyboard.keyboard()->value(keyboardKey(c, key, c->memoryType, c->dataNumber));
      if (onKeyboard != quint32(c->intValueForKey(key)))
        wrong << QStringLiteral("the keyboard holds %1 for %2, the set %3").arg(onKeyboard).arg(key).arg(c->intValueForKey(key));
    }
    return wrong.join(QLatin1String("; "));
  }

  static int historyIndex(EditorFormBase *f) { return f->screen()->undoBuffer()->currentIndex(); }

  // Runs the actions, each moving the history by its steps; then Undo to
  // the start and Redo to the end, checking the set, the screen and the
  // keyboard at each state.  The recorded states.
  QList<ValueMap> runActions(EditorFormBase *form, const QList<Action> &actions) {
    PsDataContainer *c = form->psDataContainer();
    QList<ValueMap> states{c->values};
    QList<int> indexes{historyIndex(form)};
    for (const Action &action : actions) {
      action.run(form);
      QCoreApplication::processEvents();
      if (QTest::currentTestFailed())
        return {};
      const int moved = historyIndex(form) - indexes.last();
      if (moved != action.steps) {
        QTest::qFail(qPrintable(QStringLiteral("%1 moved the history by %2, not %3")
                                    .arg(action.name)
                                    .arg(moved)
                                    .arg(action.steps)),
                     __FILE__, __LINE__);
        return {};
      }
      indexes << historyIndex(form);
      states << c->values;
      const QString wrong = wrongState(form, states.last());
      if (!wrong.isEmpty()) {
        QTest::qFail(qPrintable(action.name + QStringLiteral(": ") + wrong), __FILE__, __LINE__);
        return {};
      }
    }
    const auto check = [&](const QString &when, int state) {
      const QString wrong = wrongState(form, states.at(state));
      if (!wrong.isEmpty())
        QTest::qFail(qPrintable(when + QStringLiteral(": ") + wrong), __FILE__, __LINE__);
      else if (historyIndex(form) != indexes.at(state))
        QTest::qFail(qPrintable(when + QStringLiteral(": the history stands at %1, not %2")
                                           .arg(historyIndex(form))
                                           .arg(indexes.at(state))),
                     __FILE__, __LINE__);
    };
    for (int i = actions.size(); i > 0 && !QTest::currentTestFailed(); --i) {
      if (actions.at(i - 1).steps == 0)
        continue;
      trigger(form, QStringLiteral("Undo"));
      check(QStringLiteral("Undo of \"%1\"").arg(actions.at(i - 1).name), i - 1);
    }
    for (int i = 1; i <= actions.size() && !QTest::currentTestFailed(); ++i) {
      if (actions.at(i - 1).steps == 0)
        continue;
      trigger(form, QStringLiteral("Redo"));
      check(QStringLiteral("Redo of \"%1\"").arg(actions.at(i - 1).name), i);
    }
    return states;
  }

  // The place of the form to use, in view: "dsp" (the strip of the DSP
  // window's second long fader), "text:" and a title or label, or an item
  // whose control is first moved away from its default, so that "Default"
  // would show.  On a TONE form set b's whole tone is copied first and set
  // a runs Rotary with 90000 in its second long fader, so that a pasted
  // tone or a Default there would show too.
  void prepare(EditorFormBase *form, const QString &place, Place *from) {
    if (form->psDataContainer()->category == PS::TONE) {
      clickPsRow(form, 1);
      QVERIFY(triggerScreenAction(form, QStringLiteral("Copy All Tone")));
      clickPsRow(form, 0);
      chooseAlgorithm(QStringLiteral("Rotary")).run(form);
      typeIntoFader(1, QStringLiteral("90000")).run(form);
    }
    if (place == QLatin1String("dsp")) {
      *from = placeOf(longFaders(form).value(1));
    } else if (place.startsWith(QLatin1String("text:"))) {
      *from = placeOf(textOf(form, place.mid(5)));
    } else {
      QWidget *control = controlOf(form, place);
      QVERIFY2(control, qPrintable(place));
      moveAwayFromDefault(control);
      *from = placeOf(control);
    }
    QVERIFY2(from->widget, qPrintable(place));
    QVERIFY(gesture::bringIntoView(from->widget, from->at));
  }

private slots:
  void initTestCase() { QVERIFY(m_keyboard.install(true)); }
  void cleanupTestCase() { m_keyboard.uninstall(); }
  void init() {
    m_keyboard.clear();
    m_sent.clear();
    for (const auto &info : PS::allCategoryInfos())
      m_keyboard.keyboard()->forgetValues(info.category);
  }
  void cleanup() { QApplication::setActiveWindow(nullptr); }

  // The roads through a long fader's strip menu.  The second long fader of
  // Rotary is PhaserManual (1..FFFFF, default 72000), of Chorus DelayTimeR
  // (601..7FF); the first of Chorus DelayTimeL (1..3FF).
  void stripMenuDefaultIsOneStep_data() {
    QTest::addColumn<QList<Action>>("actions");
    QTest::newRow("Rotary, 90000 typed, Default, Chorus, a drag")
        << QList<Action>{chooseAlgorithm("Rotary"), typeIntoFader(1, "90000"), defaultFromStripMenu(1),
                         chooseAlgorithm("Chorus"), dragStrip(0, {-3, -2})};
    QTest::newRow("Chorus, 300 typed, Default, Enable")
        << QList<Action>{chooseAlgorithm("Chorus"), typeIntoFader(0, "300"), defaultFromStripMenu(0), pressEnable()};
    QTest::newRow("Default, then values typed into the same fader")
        << QList<Action>{chooseAlgorithm("Chorus"), typeIntoFader(0, "200"), defaultFromStripMenu(0),
                         typeIntoFader(0, "300"), typeIntoFader(0, "350"), typeIntoFader(0, "3A0")};
    QTest::newRow("Default twice, then the other fader's Default")
        << QList<Action>{chooseAlgorithm("Rotary"), typeIntoFader(1, "90000"), defaultFromStripMenu(1),
                         typeIntoFader(1, "80000"), defaultFromStripMenu(1), typeIntoFader(0, "3000"),
                         defaultFromStripMenu(0)};
  }

  void stripMenuDefaultIsOneStep() {
    QFETCH(QList<Action>, actions);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOn(env, PS::TONE, {{kPanning, "1"}});
    QVERIFY(form);
    runActions(form.get(), actions);
    if (QTest::currentTestFailed())
      return;
    // What "Save Overwrite" writes is the set, under the algorithm it runs.
    QVERIFY(trigger(form.get(), QStringLiteral("Save Overwrite")));
    PsDataContainer saved{PS::TONE};
    saved.load(form->psFilePath(QStringLiteral("a")), QStringLiteral("a"), PS::PRESET, 0);
    QCOMPARE(differences(saved.values, form->psDataContainer()->values), QString());
  }

  // Limiter typed into the algorithm box; a long fader's strip dragged and,
  // still held, Undo (Ctrl+Z with the focus left in the box is the form's
  // Undo: the name was taken, nothing is being typed): the drag so far is a
  // step of its own and the one undone; Limiter stays, in the set and in
  // the box.  Redo gives the drag back; the pointer moving on
  // and the button let go change nothing more.
  void undoWhileHeldTakesTheDragAlone_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Undo from the form's menu") << false;
    QTest::newRow("Ctrl+Z in the DSP window") << true;
  }

  void undoWhileHeldTakesTheDragAlone() {
    QFETCH(bool, byKey);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOn(env, PS::TONE, {{kPanning, "1"}});
    QVERIFY(form);
    PsDataContainer *c = form->psDataContainer();
    const int start = historyIndex(form.get());
    typeAlgorithm(QStringLiteral("Limiter")).run(form.get());
    QCOMPARE(historyIndex(form.get()), start + 1);
    const ValueMap limiter = c->values;
    DspLongParameterFader *fader = longFaders(form.get()).value(0);
    QVERIFY(fader);
    MouseTracker *strip = fader->tracker();
    const quint64 before = fader->value();
    // The DSP window active, as the user's click into it leaves it.
    QApplication::setActiveWindow(strip->window());
    QVERIFY(QTest::qWaitForWindowActive(strip->window()));
    QCoreApplication::processEvents();
    QPoint at = pressAndMove(strip, strip->rect().center(), {-5, -5});
    QCoreApplication::processEvents();
    QVERIFY(strip->isPressed());
    QVERIFY(fader->value() != before);
    if (byKey)
      QTest::keyClick(strip->window()->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    else
      QVERIFY(trigger(form.get(), QStringLiteral("Undo")));
    QCoreApplication::processEvents();
    QVERIFY2(!strip->isPressed(), "the strip is still held after Undo");
    QCOMPARE(historyIndex(form.get()), start + 1);
    QCOMPARE(form->screen()->undoBuffer()->count(), start + 3);
    QCOMPARE(wrongState(form.get(), limiter), QString());
    QCOMPARE(dspScreen(form.get())->algorithmCombo()->currentText(), QStringLiteral("Limiter"));
    // The pointer moves on and the button is let go: nothing more.
    at += QPoint(5, 0);
    sendMouse(strip, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    releaseLeft(strip, at);
    QCOMPARE(wrongState(form.get(), limiter), QString());
    QCOMPARE(historyIndex(form.get()), start + 1);
    QVERIFY(trigger(form.get(), QStringLiteral("Redo")));
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), QStringLiteral("Limiter"));
    QVERIFY(fader->value() != before);
    const ValueMap dragged = c->values;
    QCOMPARE(wrongState(form.get(), dragged), QString());
    QVERIFY(trigger(form.get(), QStringLiteral("Undo")));
    QCOMPARE(wrongState(form.get(), limiter), QString());
    QVERIFY(trigger(form.get(), QStringLiteral("Undo")));
    QVERIFY(c->valueForKey(dspAlgorithmKey()) != QLatin1String("Limiter"));
  }

  // A control held with the left button while its menu is opened with the
  // right one is let go there: its drag so far is one step, the menu's
  // Default another after it (none when the menu is closed with Esc), and
  // the pointer moving on afterwards, with the left button let go over the
  // menu or still down, changes nothing.
  void menuEndsTheHold_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("escape");
    for (bool escape : {false, true}) {
      const char *how = escape ? "menu closed with Esc" : "Default chosen";
      QTest::addRow("PATCH zone 1 volume slider, %s", how) << QStringLiteral("slider") << escape;
      QTest::addRow("DSP dial, %s", how) << QStringLiteral("dial") << escape;
      QTest::addRow("DSP long fader strip, %s", how) << QStringLiteral("fader") << escape;
    }
  }

  void menuEndsTheHold() {
    QFETCH(QString, control);
    QFETCH(bool, escape);
    Env env;
    std::unique_ptr<EditorFormBase> form;
    QWidget *target = nullptr;
    QString key;
    PsDataContainer *c = nullptr;
    std::function<bool()> held;
    QPoint at;
    QList<QPoint> path;
    if (control == QLatin1String("slider")) {
      form = openOn(env, PS::PATCH, {{kVolume, "100"}});
      QVERIFY(form);
      c = form->psDataContainer();
      EditorPartsSlider *slider = nullptr;
      for (EditorPartsMixin *part : containerParts(form->screen(), c))
        if (part->widget()->objectName() == QLatin1String("mixerVol") && keyOf(part) == kVolume)
          slider = qobject_cast<EditorPartsSlider *>(part->widget());
      QVERIFY(slider && slider->isVisible());
      target = slider;
      key = kVolume;
      held = [slider] { return slider->isSliderDown(); };
      at = sliderHandleRect(slider).center();
      path = {at + QPoint(0, 4), at + QPoint(0, 8)};
    } else {
      form = openOn(env, PS::TONE, {{kPanning, "1"}});
      QVERIFY(form);
      c = form->psDataContainer();
      chooseAlgorithm(QStringLiteral("Rotary")).run(form.get());
      if (control == QLatin1String("dial")) {
        EditorPartsDial2 *dial = nullptr;
        for (AbstractDspParameterUnitWidget *unit : dspScreen(form.get())->parameter7UnitList())
          if (!dial && unit->shows() == AbstractDspParameterUnitWidget::Shows::Dial &&
              unit->fader()->maximum() - unit->fader()->value() >= 20)
            dial = unit->fader();
        QVERIFY(dial && dial->isVisible());
        target = dial;
        key = dial->ownerEditor->partKey(dial);
        held = [dial] { return dial->isSliderDown(); };
        at = dial->rect().center();
        path = {at + QPoint(0, -6), at + QPoint(0, -12)};
      } else {
        DspLongParameterFader *fader = longFaders(form.get()).value(1);
        QVERIFY(fader);
        // Every move announced at once: the clock 150 ms on at each look.
        fader->setClock([] {
          static qint64 now = 0;
          return now += 150;
        });
        MouseTracker *strip = fader->tracker();
        target = strip;
        key = fader->ownerEditor->partKey(fader);
        held = [strip] { return strip->isPressed(); };
        at = strip->rect().center();
        path = {at + QPoint(-4, 0), at + QPoint(-8, 0)};
      }
    }
    const int start = historyIndex(form.get());
    const QString atStart = QString::number(c->intValueForKey(key));
    // The left button through the window, so that it is down for every
    // later event of the gesture.
    gesture::toWindow(target, QTest::MousePress, Qt::LeftButton, at);
    for (const QPoint &p : path)
      gesture::toWindow(target, QTest::MouseMove, Qt::NoButton, p);
    QCoreApplication::processEvents();
    QVERIFY(held());
    const QString dragged = QString::number(c->intValueForKey(key));
    QVERIFY2(dragged != atStart, qPrintable(key));
    // The right button's press lets the control go at once.
    bool heldAtRightPress = true;
    gesture::RightGesture right;
    right.widget = target;
    right.from = path.last();
    right.entry = escape ? QString() : QStringLiteral("Default");
    right.midway = [&] { heldAtRightPress = held(); };
    const gesture::Outcome out = right.run();
    QVERIFY2(!heldAtRightPress, "the control is still held once the right button is down");
    QVERIFY2(escape ? !out.menus.isEmpty() : out.chosen, qPrintable(out.seen()));
    QVERIFY2(!held(), "the control is still held after its menu");
    gesture::toWindow(target, QTest::MouseRelease, Qt::LeftButton, path.last());
    const QString defaulted = QString::number(c->intValueForKey(key));
    const int steps = escape ? 1 : 2;
    if (escape)
      QCOMPARE(defaulted, dragged);
    QCOMPARE(historyIndex(form.get()), start + steps);
    // The left button let go, then the pointer moves over the control with
    // no button down, and with the left one down (a release the control
    // never saw).
    for (int dy = 0; dy < 40; dy += 10) {
      sendMouse(target, QEvent::MouseMove, path.last() + QPoint(dy, dy), Qt::NoButton, Qt::NoButton);
      sendMouse(target, QEvent::MouseMove, path.last() + QPoint(-dy, -dy), Qt::NoButton, Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    QVERIFY(!held());
    QCOMPARE(QString::number(c->intValueForKey(key)), defaulted);
    QCOMPARE(historyIndex(form.get()), start + steps);
    QCOMPARE(wrongState(form.get(), c->values), QString());
    if (!escape) {
      QVERIFY(trigger(form.get(), QStringLiteral("Undo")));
      QCOMPARE(QString::number(c->intValueForKey(key)), dragged);
    }
    QVERIFY(trigger(form.get(), QStringLiteral("Undo")));
    QCOMPARE(QString::number(c->intValueForKey(key)), atStart);
    QCOMPARE(wrongState(form.get(), c->values), QString());
  }

  // A right-button pull over a page, as the window system delivers it (the
  // menu event comes with the press): from a control or from a page's text
  // it scrolls the page and opens no menu, so no menu entry runs and the
  // set, the history and the keyboard stay as they were.  A pull in the DSP
  // window (a window of the tone page) behaves the same.
  void pullOpensNoMenu_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("place"); // an item's control, or a text
    QTest::addColumn<QPoint>("pull");
    const auto dial = QStringLiteral("TONE_TONE_OCT_SHIFT");
    QTest::newRow("TONE Octave Shift dial, 10 px down") << int(PS::TONE) << dial << QPoint(0, 10);
    QTest::newRow("TONE Octave Shift dial, 20 px down") << int(PS::TONE) << dial << QPoint(0, 20);
    QTest::newRow("TONE Octave Shift dial, 40 px down") << int(PS::TONE) << dial << QPoint(0, 40);
    QTest::newRow("TONE Octave Shift dial, 30 px up") << int(PS::TONE) << dial << QPoint(0, -30);
    QTest::newRow("TONE DSP long fader strip, 15 px") << int(PS::TONE) << QStringLiteral("dsp") << QPoint(0, 15);
    QTest::newRow("TONE \"Develop Parameter\", 35 px down")
        << int(PS::TONE) << QStringLiteral("text:Develop Parameter") << QPoint(0, 35);
    QTest::newRow("TONE \"Develop Parameter\", 35 px up")
        << int(PS::TONE) << QStringLiteral("text:Develop Parameter") << QPoint(0, -35);
    QTest::newRow("PATCH zone \"Mixer\", 35 px down") << int(PS::PATCH) << QStringLiteral("text:Mixer") << QPoint(0, 35);
    QTest::newRow("PATCH zone Pan dial, 25 px left") << int(PS::PATCH) << QStringLiteral("PATCH_PART_PAN")
                                                      << QPoint(-25, 0);
  }

  void pullOpensNoMenu() {
    QFETCH(int, category);
    QFETCH(QString, place);
    QFETCH(QPoint, pull);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOn(env, category, {}, {});
    QVERIFY(form);
    // A page smaller than its content, so that it has room to scroll.
    form->resize(900, 520);
    QCoreApplication::processEvents();
    PsDataContainer *c = form->psDataContainer();
    Place from;
    prepare(form.get(), place, &from);
    QVERIFY2(from.widget, qPrintable(place));
    QCoreApplication::processEvents();
    noteSent(c);
    GrabbableScrollArea *area = pageAreaOf(from.widget);
    QVERIFY(area);
    QScrollBar *bars[] = {area->horizontalScrollBar(), area->verticalScrollBar()};
    const QPoint start(bars[0]->value(), bars[1]->value());
    const int index = historyIndex(form.get());
    const ValueMap before = c->values;
    m_keyboard.takeWrittenKeys(c);

    const gesture::Outcome out = gesture::rightPull(from.widget, from.at, from.at + pull);
    QVERIFY2(out.menus.isEmpty(), qPrintable(out.seen()));
    QCOMPARE(differences(c->values, before), QString());
    QCOMPARE(historyIndex(form.get()), index);
    QCOMPARE(m_keyboard.takeWrittenKeys(c), QStringList());
    QCOMPARE(wrongState(form.get(), before), QString());
    QVERIFY(!area->isGrabbing());
    // The page follows the pointer, as far as its bars go.
    if (from.widget->window() == area->window()) {
      const QPoint expected(qBound(0, start.x() - pull.x(), bars[0]->maximum()),
                            qBound(0, start.y() - pull.y(), bars[1]->maximum()));
      QCOMPARE(QPoint(bars[0]->value(), bars[1]->value()), expected);
    }
    QTRY_VERIFY(!area->isDragged());
  }

  // A right click without movement still shows each menu with its entries,
  // after the release, where the press was; an entry chosen runs.
  void clickShowsTheMenu_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("steps");
    QTest::newRow("Octave Shift dial, Default") << QStringLiteral("TONE_TONE_OCT_SHIFT") << QStringLiteral("Default")
                                                << QStringList{"Default"} << 1;
    QTest::newRow("DSP long fader strip, Default")
        << QStringLiteral("dsp") << QStringLiteral("Default") << QStringList{"Default"} << 1;
    QTest::newRow("\"Develop Parameter\", Paste All Tone")
        << QStringLiteral("text:Develop Parameter") << QStringLiteral("Paste All Tone")
        << QStringList{"Copy All Tone", "Paste All Tone"} << 1;
    QTest::newRow("\"Develop Parameter\", closed with Esc")
        << QStringLiteral("text:Develop Parameter") << QString() << QStringList{"Copy All Tone", "Paste All Tone"}
        << 0;
  }

  void clickShowsTheMenu() {
    QFETCH(QString, place);
    QFETCH(QString, entry);
    QFETCH(QStringList, offered);
    QFETCH(int, steps);
    Env env;
    std::unique_ptr<EditorFormBase> form =
        openOn(env, PS::TONE, {{kPanning, "1"}}, dspBlock(QStringLiteral("Chorus"), run(11, 5)));
    QVERIFY(form);
    PsDataContainer *c = form->psDataContainer();
    Place from;
    prepare(form.get(), place, &from);
    QVERIFY2(from.widget, qPrintable(place));
    const int index = historyIndex(form.get());
    const ValueMap before = c->values;
    const gesture::Outcome out = gesture::rightClick(from.widget, from.at, entry);
    QCOMPARE(out.menus.size(), 1);
    for (const QString &text : offered)
      QVERIFY2(out.menus.first().split(QLatin1String(", ")).contains(text), qPrintable(out.seen()));
    QCOMPARE(out.chosen, !entry.isEmpty());
    QCOMPARE(historyIndex(form.get()), index + steps);
    if (!steps)
      QCOMPARE(differences(c->values, before), QString());
    QCOMPARE(wrongState(form.get(), c->values), QString());
  }

  // A pull whose release a popup takes (PATCH, System Effect: from the
  // "Time" label, a popup opening while the page is pulled): the grab ends
  // with that release, and a left click on Delay Time afterwards leaves the
  // dial free.
  void pullEndsWhereAPopupTakesItsRelease() {
    Env env;
    std::unique_ptr<EditorFormBase> form = openOn(env, PS::PATCH, {{kVolume, "100"}});
    QVERIFY(form);
    QWidget *time = nullptr;
    QDial *delay = nullptr;
    for (QWidget *w : form->screen()->findChildren<QWidget *>()) {
      auto *label = qobject_cast<QLabel *>(w);
      if (label && label->text() == QLatin1String("Time") && !time)
        time = label;
      if (w->objectName() == QLatin1String("chorusDelayTime"))
        delay = qobject_cast<QDial *>(w);
    }
    QVERIFY(time && delay);
    showTabOf(time);
    QVERIFY(gesture::bringIntoView(time, time->rect().center()));
    GrabbableScrollArea *area = pageAreaOf(time);
    QVERIFY(area);
    QMenu popup;
    popup.addAction(QStringLiteral("Elsewhere"));
    gesture::RightGesture pull;
    pull.widget = time;
    pull.from = time->rect().center();
    pull.path = gesture::pathTo(pull.from, pull.from + QPoint(0, 20));
    pull.midway = [&] { popup.popup(QCursor::pos() + QPoint(30, 30)); };
    const gesture::Outcome out = pull.run();
    QCOMPARE(out.menus.size(), 1); // the popup alone
    QVERIFY(!area->isGrabbing());
    QVERIFY(gesture::bringIntoView(delay, delay->rect().center()));
    const int index = historyIndex(form.get());
    const ValueMap before = form->psDataContainer()->values;
    gesture::toWindow(delay, QTest::MouseClick, Qt::LeftButton, delay->rect().center());
    QVERIFY2(!delay->isSliderDown(), "the dial is held after the click");
    for (int dy = 5; dy <= 20; dy += 5)
      gesture::toWindow(delay, QTest::MouseMove, Qt::NoButton, delay->rect().center() + QPoint(0, dy));
    QCOMPARE(differences(form->psDataContainer()->values, before), QString());
    QCOMPARE(historyIndex(form.get()), index);
  }

  // The list of sets: a press that moves the current row is told once its
  // left button is let go; a right press (whose release its menu or the
  // window takes) is told at once, a left press whose release goes to
  // another window when that window takes the pointer.  The form then
  // shows the highlighted row, and Ctrl with an arrow key (which moves the
  // current row alone) moves on from it.
  void listRowMoveIsToldWithoutItsRelease_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("deactivated");
    QTest::newRow("right press") << int(Qt::RightButton) << false;
    QTest::newRow("left press, another window takes the pointer") << int(Qt::LeftButton) << true;
  }

  void listRowMoveIsToldWithoutItsRelease() {
    QFETCH(int, button);
    QFETCH(bool, deactivated);
    Env env;
    env.writeDeveloperLists();
    env.list(PS::PATCH, 0, "s0\ns1\ns2\ns3\n", 4);
    for (const char *name : {"s0", "s1", "s2", "s3"})
      env.writeSet(PS::PATCH, QLatin1String(name), {});
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::PATCH, nullptr, true));
    memTypeBox(form.get())->setCurrentIndex(0);
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    clickPsRow(form.get(), 0);
    QCOMPARE(form->currentPsName(), QStringLiteral("s0"));
    QTreeWidget *rows = tree(form.get());
    const QPoint at = rows->visualItemRect(rows->topLevelItem(1)).center();
    sendMouse(rows->viewport(), QEvent::MouseButtonPress, at, Qt::MouseButton(button), Qt::MouseButton(button));
    if (deactivated) {
      QWidget other;
      other.resize(120, 80);
      other.show();
      other.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    QCoreApplication::processEvents();
    QCOMPARE(selectedRowNames(form.get()), QStringList{"s1"});
    QCOMPARE(form->currentPsName(), QStringLiteral("s1"));
    QCOMPARE(form->psDataContainer()->name, QStringLiteral("s1"));
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_Down, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(form->currentPsName(), QStringLiteral("s2"));
    QCOMPARE(form->psDataContainer()->name, QStringLiteral("s2"));
    QCOMPARE(selectedRowNames(form.get()), QStringList{"s2"});
  }

  // A form torn down while the left button holds one of its controls (the
  // drag's last value still waiting to be announced) closes cleanly.
  void formDeletedWhileHeld_data() {
    QTest::addColumn<bool>("slider");
    QTest::newRow("DSP long fader strip") << false;
    QTest::newRow("PATCH volume slider") << true;
  }

  void formDeletedWhileHeld() {
    QFETCH(bool, slider);
    Env env;
    std::unique_ptr<EditorFormBase> form =
        openOn(env, slider ? PS::PATCH : PS::TONE, slider ? Values{{kVolume, "100"}} : Values{{kPanning, "1"}});
    QVERIFY(form);
    if (slider) {
      EditorPartsSlider *s = nullptr;
      for (EditorPartsMixin *part : containerParts(form->screen(), form->psDataContainer()))
        if (keyOf(part) == kVolume)
          s = qobject_cast<EditorPartsSlider *>(part->widget());
      QVERIFY(s);
      const QPoint at = sliderHandleRect(s).center();
      sendMouse(s, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
      sendMouse(s, QEvent::MouseMove, at + QPoint(0, 6), Qt::NoButton, Qt::LeftButton);
      QVERIFY(s->isSliderDown());
    } else {
      chooseAlgorithm(QStringLiteral("Rotary")).run(form.get());
      MouseTracker *strip = longFaders(form.get()).value(1)->tracker();
      pressAndMove(strip, strip->rect().center(), {-2, -2, -2});
      QVERIFY(strip->isPressed());
    }
    form.reset();
  }

  // Pictures of the screens after the roads above, written only when
  // VQ_SHOTS names a folder: the DSP window after Default from a long
  // fader's menu and a change of algorithm; the DSP window after a paste
  // replaced the block of a set switched off; the PATCH zone page after a
  // right-button drag from zone 2's handle.
  void pictures() {
    const QString dir = qEnvironmentVariable("VQ_SHOTS");
    if (dir.isEmpty())
      QSKIP("set VQ_SHOTS to a folder to write the pictures");
    {
      Env env;
      std::unique_ptr<EditorFormBase> form = openOn(env, PS::TONE, {{kPanning, "1"}});
      QVERIFY(form);
      for (const Action &a : {chooseAlgorithm("Rotary"), typeIntoFader(1, "90000"), defaultFromStripMenu(1),
                              chooseAlgorithm("Chorus"), dragStrip(0, {-3, -2})})
        a.run(form.get());
      QCoreApplication::processEvents();
      QVERIFY(dspScreen(form.get())->window()->grab().save(QDir(dir).filePath("dsp-menu-default-then-chorus.png")));
    }
    {
      Env env;
      std::unique_ptr<EditorFormBase> form =
          openOn(env, PS::TONE, dspBlock(QStringLiteral("Chorus"), run(11, 5)), dspBlock(QStringLiteral("Compressor"), run(21, 5)));
      QVERIFY(form);
      clickPsRow(form.get(), 1);
      QVERIFY(triggerScreenAction(form.get(), QStringLiteral("Copy All Tone")));
      clickPsRow(form.get(), 0);
      pressEnable().run(form.get());
      QVERIFY(dspScreen(form.get())->enableButton()->isChecked());
      QVERIFY(triggerScreenAction(form.get(), QStringLiteral("Paste All Tone")));
      QCoreApplication::processEvents();
      QVERIFY(!dspScreen(form.get())->enableButton()->isChecked());
      QVERIFY(dspScreen(form.get())->window()->grab().save(QDir(dir).filePath("dsp-paste-over-switched-off.png")));
    }
    {
      Env env;
      std::unique_ptr<EditorFormBase> form = openOn(env, PS::PATCH, {{kVolume, "100"}});
      QVERIFY(form);
      QWidget *keys = nullptr;
      for (QWidget *w : form->findChildren<QWidget *>())
        if (QByteArray(w->metaObject()->className()).endsWith("PatchZoneUnitKeyWidget"))
          keys = w;
      QVERIFY(keys);
      if (auto *tabs = form->findChild<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
          if (tabs->widget(i)->isAncestorOf(keys))
            tabs->setCurrentIndex(i);
      QCoreApplication::processEvents();
      const QPoint from(keys->width() - 3, keys->height() / 2);
      sendMouse(keys, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
      for (int dx = 20; dx <= 100; dx += 20)
        sendMouse(keys, QEvent::MouseMove, from - QPoint(dx, 0), Qt::NoButton, Qt::RightButton);
      sendMouse(keys, QEvent::MouseButtonRelease, from - QPoint(100, 0), Qt::RightButton, Qt::NoButton);
      QCoreApplication::processEvents();
      QVERIFY(form->grab().save(QDir(dir).filePath("patch-zone-after-right-drag.png")));
    }
  }

  // A press of another button than the left one holds nothing: the right
  // button's press on a control, moved and let go (its release taken by
  // the page's scroll filter or a menu), leaves no hold and no waiting
  // change, and the next left click makes no step of its own.
  void otherButtonsHoldNothing_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
  }

  void otherButtonsHoldNothing() {
    QFETCH(int, button);
    Env env;
    std::unique_ptr<EditorFormBase> form = openOn(env, PS::PATCH, {{kVolume, "100"}});
    QVERIFY(form);
    PsDataContainer *c = form->psDataContainer();
    EditorPartsSlider *slider = nullptr;
    for (EditorPartsMixin *part : containerParts(form->screen(), c))
      if (part->widget()->objectName() == QLatin1String("mixerVol") && keyOf(part) == kVolume)
        slider = qobject_cast<EditorPartsSlider *>(part->widget());
    QVERIFY(slider);
    const int start = historyIndex(form.get());
    const QPoint at = sliderHandleRect(slider).center();
    sendMouse(slider, QEvent::MouseButtonPress, at, Qt::MouseButton(button), Qt::MouseButton(button));
    QVERIFY2(!slider->isSliderDown(), "another button than the left one holds the slider");
    for (int dy = 4; dy <= 12; dy += 4)
      sendMouse(slider, QEvent::MouseMove, at + QPoint(0, dy), Qt::NoButton, Qt::MouseButton(button));
    QCoreApplication::processEvents();
    QCOMPARE(c->valueForKey(kVolume), QStringLiteral("100"));
    QVERIFY(!form->screen()->undoBuffer()->hasPendingItem());
    QCOMPARE(historyIndex(form.get()), start);
  }

  // The Menu key, or Shift+F10, pressed while the left button holds a
  // slider or a dial: the left press gave the control the focus, the
  // window system's keyboard context menu goes to it, and its menu opens
  // (closed with Esc).  The hold ends there: the drag so far is one step,
  // and the pointer moving on afterwards, with the left button still down
  // (a release the control never saw) or let go, changes nothing.  (A long
  // fader's strip takes no focus: the key goes to the focus widget, and the
  // strip's hold ends as any hold whose release went elsewhere.)
  void menuKeyEndsTheHold_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    for (const char *control : {"PATCH zone 1 volume slider", "DSP dial"}) {
      QTest::addRow("%s, Menu key", control) << QString::fromLatin1(control) << int(Qt::Key_Menu)
                                             << int(Qt::NoModifier);
      QTest::addRow("%s, Shift+F10", control) << QString::fromLatin1(control) << int(Qt::Key_F10)
                                              << int(Qt::ShiftModifier);
    }
  }

  void menuKeyEndsTheHold() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Env env;
    std::unique_ptr<EditorFormBase> form;
    QAbstractSlider *target = nullptr;
    QString item;
    QPoint at, step;
    if (control.startsWith(QLatin1String("PATCH"))) {
      form = openOn(env, PS::PATCH, {{kVolume, "100"}});
      QVERIFY(form);
      EditorPartsSlider *slider = nullptr;
      for (EditorPartsMixin *part : containerParts(form->screen(), form->psDataContainer()))
        if (part->widget()->objectName() == QLatin1String("mixerVol") && keyOf(part) == kVolume)
          slider = qobject_cast<EditorPartsSlider *>(part->widget());
      QVERIFY(slider);
      target = slider;
      item = kVolume;
      at = sliderHandleRect(slider).center();
      step = QPoint(0, 4);
    } else {
      form = openOn(env, PS::TONE, {{kPanning, "1"}});
      QVERIFY(form);
      chooseAlgorithm(QStringLiteral("Rotary")).run(form.get());
      EditorPartsDial2 *dial = nullptr;
      for (AbstractDspParameterUnitWidget *unit : dspScreen(form.get())->parameter7UnitList())
        if (!dial && unit->shows() == AbstractDspParameterUnitWidget::Shows::Dial &&
            unit->fader()->maximum() - unit->fader()->value() >= 20)
          dial = unit->fader();
      QVERIFY(dial);
      target = dial;
      item = dial->ownerEditor->partKey(dial);
      at = dial->rect().center();
      step = QPoint(0, -6);
    }
    PsDataContainer *c = form->psDataContainer();
    // Everything goes through the control's window, as the window system
    // delivers it: the window active, the control under the pointer.
    QWidget *window = target->window();
    window->raise();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QWindow *handle = window->windowHandle();
    QVERIFY(handle);
    const auto inWindow = [&](const QPoint &p) { return target->mapTo(window, p); };
    QVERIFY2(window->childAt(inWindow(at)) == target, "the control is not under the pointer");
    const int start = historyIndex(form.get());
    const QString atStart = QString::number(c->intValueForKey(item));

    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, inWindow(at));
    QTest::mouseMove(handle, inWindow(at + step));
    QTest::mouseMove(handle, inWindow(at + 2 * step));
    QVERIFY(target->isSliderDown());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(target));
    const QString dragged = QString::number(c->intValueForKey(item));
    QVERIFY2(dragged != atStart, qPrintable(item));

    vqtest::KeyboardMenuSpy spy(target);
    bool heldUnderMenu = true;
    const bool opened = vqtest::pressContextMenuKey(handle, inWindow(at + 2 * step), Qt::Key(key),
                                                    Qt::KeyboardModifiers(modifiers),
                                                    [&] { heldUnderMenu = target->isSliderDown(); });
    QCOMPARE(spy.count, 1);
    QVERIFY2(opened, "the control's menu did not open");
    // Let go as the menu opens, not only once the menu's window is gone
    // (which here deactivates the control's window too).
    QVERIFY2(!heldUnderMenu, "the control is still held while its menu is open");
    QVERIFY2(!target->isSliderDown(), "the control is still held after its menu");
    QCOMPARE(QString::number(c->intValueForKey(item)), dragged);
    QCOMPARE(historyIndex(form.get()), start + 1);

    // The pointer moves on with the left button down, the button is let go
    // over the control, and the pointer moves on again.
    for (int i = 3; i <= 5; ++i)
      QTest::mouseMove(handle, inWindow(at + i * step));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, inWindow(at + 5 * step));
    QTest::mouseMove(handle, inWindow(at));
    QCoreApplication::processEvents();
    QVERIFY(!target->isSliderDown());
    QCOMPARE(QString::number(c->intValueForKey(item)), dragged);
    QCOMPARE(historyIndex(form.get()), start + 1);
    QCOMPARE(wrongState(form.get(), c->values), QString());
    QVERIFY(trigger(form.get(), QStringLiteral("Undo")));
    QCOMPARE(QString::number(c->intValueForKey(item)), atStart);
    QCOMPARE(wrongState(form.get(), c->values), QString());
  }
};

VQ_TEST_MAIN(TstHeldControlMenu)
#include "tst_heldcontrolmenu.moc"

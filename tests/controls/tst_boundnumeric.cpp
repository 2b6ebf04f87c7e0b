// Bound controls with a numeric range: slider, dials and the simple fader.
// Value <-> text, stepping, the press/release protocol that makes one undo
// step of a whole drag, and the fader's rate-limited announcements.

#include "tests/container/recordinglink.h"
#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/framework/undobuffer.h"

#include <QMetaEnum>
#include <QSignalSpy>
#include <QTimer>

#include <cstring>
#include <memory>
#include <new>

using namespace fwtest;
using namespace kiv::ted::gui;
using kiv::ted::data::RecordingLink;

namespace {
constexpr uint KffSens = 3; // TONE, no blocks, 0..127, default 127
constexpr uint PitchEnv = 6; // TONE, blocks {3}, 0..255, default 128

PsParameterAttrib attrib(quint32 minimum, quint32 maximum, quint32 def, quint32 centre) {
  PsParameterAttrib a{};
  a.count = 1;
  a.bitWidth = 8;
  a.minimum = minimum;
  a.maximum = maximum;
  a.defaultValue = def;
  a.center = centre;
  return a;
}

QStringList reports(const QSignalSpy &spy) {
  QStringList out;
  for (const auto &args : spy)
    out << args.at(0).toString();
  return out;
}

// A move with the left button held (QTest::mouseMove moves the cursor, which
// reaches no widget offscreen).
void dragTo(QWidget *w, QPoint pos) {
  QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

void wheel(QWidget *w, int delta) {
  QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, delta),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &e);
}

// An editor with one bound control on an item of 0..127.
template <class Part> struct DragScreen {
  RecordingLink link;
  TestEditor editor{PS::TONE};
  PsDataContainer *c;
  Part *part;
  DragScreen() {
    c = openContainer(PS::TONE, &editor);
    editor.setPsDataContainer(c);
    part = new Part(&editor);
    editor.registerParts(part, KffSens, BN(), 0);
    c->setValue(QStringLiteral("10"), int(KffSens), BN(), 0, false);
    editor.reloadFromPsData();
  }
  QString stored() const { return c->valueForKey(c->makeKey(int(KffSens), BN(), 0)); }
  const EditorPartsUndoBufferItem *lastStep() {
    return static_cast<const EditorPartsUndoBufferItem *>(
        editor.undoBuffer()->itemAt(editor.undoBuffer()->count() - 1).data());
  }
};

// Records, for each event an input box receives while it is watched, which
// box the dial held at that moment (read through the dial's address).
class HeldBoxAtEachEvent : public QObject {
public:
  struct Seen {
    QEvent::Type type;
    quintptr box;
    quintptr held;
  };
  explicit HeldBoxAtEachEvent(const EditorPartsDial2 *dial) : m_dial(dial) {
    qApp->installEventFilter(this);
  }
  ~HeldBoxAtEachEvent() override { qApp->removeEventFilter(this); }
  QVector<Seen> seen;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (auto *box = qobject_cast<SimpleFaderLineEdit *>(watched))
      seen.append({event->type(), quintptr(box), quintptr(m_dial->inputBox())});
    return false;
  }

private:
  const EditorPartsDial2 *m_dial;
};
} // namespace

class TestBoundNumeric : public QObject {
  Q_OBJECT

  // A drag 10 -> 20 -> 30 -> 40 writes each value at once and leaves one
  // undo step from "10" to "40".
  template <class Part> void checkWholeDragIsOneStep(std::function<void(Part *)> press,
                                                     std::function<void(Part *, int)> move,
                                                     std::function<void(Part *)> release) {
    DragScreen<Part> s;
    QCOMPARE(s.part->valueString(), QStringLiteral("10"));
    const int stepsBefore = s.editor.undoBuffer()->count();
    const int writesBefore = s.link.writes.size();
    press(s.part);
    for (int v : {20, 30, 40}) {
      move(s.part, v);
      QCOMPARE(s.stored(), QString::number(v));
      QVERIFY(!s.part->isEditingFinished());
    }
    QCOMPARE(s.editor.undoBuffer()->count(), stepsBefore);
    release(s.part);
    QVERIFY(s.part->isEditingFinished());
    QCOMPARE(s.editor.undoBuffer()->count(), stepsBefore + 1);
    const auto *step = s.lastStep();
    QCOMPARE(step->keyRecords.size(), 1);
    QCOMPARE(step->keyRecords.first().oldValue, QStringLiteral("10"));
    QCOMPARE(step->keyRecords.first().newValue, QStringLiteral("40"));
    QCOMPARE(s.link.writes.size() - writesBefore, 4); // 20, 30, 40 and the release's 40
    s.editor.undoCurrentData();
    QCOMPARE(s.stored(), QStringLiteral("10"));
    QCOMPARE(s.part->valueString(), QStringLiteral("10"));

    // A press and release without change: no report, no step.
    const int writes = s.link.writes.size();
    const int steps = s.editor.undoBuffer()->count();
    press(s.part);
    release(s.part);
    QCOMPARE(s.link.writes.size(), writes);
    QCOMPARE(s.editor.undoBuffer()->count(), steps);
  }

private slots:
  // ----------------------------------------------------------------- slider
  void sliderDragIsOneUndoStep() {
    checkWholeDragIsOneStep<EditorPartsSlider>(
        [](EditorPartsSlider *p) {
          p->setSliderDown(true); // emits sliderPressed
        },
        [](EditorPartsSlider *p, int v) { p->setValue(v); },
        [](EditorPartsSlider *p) {
          p->setSliderDown(false);
        });
  }

  void sliderValues() {
    EditorPartsSlider s;
    const PsParameterAttrib a = attrib(1, 127, 64, 64);
    s.setParameterAttrib(&a);
    QCOMPARE(s.value(), 64);
    QCOMPARE(s.toolTipText(70), QStringLiteral("6"));
    QCOMPARE(s.toolTipText(60), QStringLiteral("-4"));
    s.setValueFromString("abc"); // 0, limited to the range
    QCOMPARE(s.value(), 1);
    QCOMPARE(s.steppedValue("120", 10), QStringLiteral("127"));
    QCOMPARE(s.steppedValue("x", 10), QStringLiteral("x"));
    QCOMPARE(s.valueDistance("64", "60"), -4);
    QSignalSpy spy(&s, &EditorPartsSlider::psDataChangeRequired);
    s.setValueFromVariant(QVariant(1)); // unchanged: reported once all the same
    QCOMPARE(reports(spy), QStringList{"1"});
    s.setValue(50);
    wheel(&s, 120);
    QCOMPARE(s.value(), 51);
    wheel(&s, 15); // a high-resolution notch: exactly one
    QCOMPARE(s.value(), 52);
    wheel(&s, -120);
    QCOMPARE(s.value(), 51);
  }

  void heldSynchronisedSliderKeepsEditingOpen() {
    RecordingLink link;
    TestEditor editor{PS::TONE};
    PsDataContainer *c = openContainer(PS::TONE, &editor);
    editor.setPsDataContainer(c);
    auto *sync = new PartsSynchronizer(c, &editor);
    editor.setSync(sync);
    EditorPartsSlider *s[2];
    for (quint16 b = 0; b < 2; ++b) {
      s[b] = new EditorPartsSlider(&editor);
      editor.registerParts(s[b], PitchEnv, BN{b}, 0);
    }
    sync->addSyncGroup({s[0], s[1]}, "A", PartsSynchronizer::Replace);
    sync->setGroupState("A", true);
    QVERIFY(s[0]->isEditingFinished());
    s[1]->setSliderDown(true);
    QVERIFY(!s[0]->isEditingFinished());
    s[1]->setSliderDown(false);
    QVERIFY(s[0]->isEditingFinished());
  }

  // ------------------------------------------------------------------ dials
  void dialDragIsOneUndoStep() {
    checkWholeDragIsOneStep<EditorPartsDial2>(
        [](EditorPartsDial2 *p) { p->performSliderPress(); },
        [](EditorPartsDial2 *p, int v) { p->setValue(v); },
        [](EditorPartsDial2 *p) { p->performSliderRelease(); });
  }

  void dialDragByMouse() {
    // The same protocol through real mouse events: 30 pixels up at 127/254
    // units per pixel (step count 254) move 10 -> 25.
    DragScreen<EditorPartsDial2> s;
    s.part->resize(35, 35);
    s.part->setStepCount(254);
    QTest::mousePress(s.part, Qt::LeftButton, Qt::NoModifier, QPoint(17, 30));
    dragTo(s.part, QPoint(17, 10));
    dragTo(s.part, QPoint(17, 0));
    QCOMPARE(s.stored(), QStringLiteral("25"));
    const int steps = s.editor.undoBuffer()->count();
    QTest::mouseRelease(s.part, Qt::LeftButton, Qt::NoModifier, QPoint(17, 0));
    QCOMPARE(s.editor.undoBuffer()->count(), steps + 1);
    QCOMPARE(s.lastStep()->keyRecords.first().oldValue, QStringLiteral("10"));
    QCOMPARE(s.lastStep()->keyRecords.first().newValue, QStringLiteral("25"));
  }

  // The pop-up box a dial makes as it is built passes its events through
  // the dial's filter, which asks which box is in use: the dial holds the
  // box before the box receives any event.  The dial is built in memory
  // filled with a pattern, so a box not yet held shows as that pattern, not
  // as whatever the memory held before.
  void dialHoldsItsBoxBeforeTheBoxHearsAnything() {
    alignas(EditorPartsDial2) unsigned char storage[sizeof(EditorPartsDial2)];
    std::memset(storage, 0xA5, sizeof storage);
    QVector<HeldBoxAtEachEvent::Seen> seen;
    EditorPartsDial2 *dial = nullptr;
    {
      HeldBoxAtEachEvent watch(reinterpret_cast<const EditorPartsDial2 *>(storage));
      dial = new (storage) EditorPartsDial2;
      seen = watch.seen;
    }
    const std::unique_ptr<EditorPartsDial2, void (*)(EditorPartsDial2 *)> built(
        dial, [](EditorPartsDial2 *d) { d->~EditorPartsDial2(); });
    QVERIFY(!seen.isEmpty()); // hiding the box is one
    for (const HeldBoxAtEachEvent::Seen &s : seen) {
      QCOMPARE(s.box, quintptr(dial->inputBox()));
      QVERIFY2(s.held == s.box, qPrintable(QStringLiteral("%1 reached the box while the dial held 0x%2")
                                               .arg(QMetaEnum::fromType<QEvent::Type>().valueToKey(s.type))
                                               .arg(qulonglong(s.held), 0, 16)));
    }
  }

  void dialText_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("minimum") << 0 << "-64";
    QTest::newRow("centre") << 64 << "0";
    QTest::newRow("maximum") << 127 << "63";
  }
  void dialText() {
    QFETCH(int, value);
    QFETCH(QString, text);
    EditorPartsDial2 d;
    const PsParameterAttrib a = attrib(0, 127, 64, 64);
    d.setParameterAttrib(&a);
    d.setValue(value);
    QCOMPARE(d.valueText(d.value()), text);
    QCOMPARE(d.inputBox()->text(), text);
  }

  void dialInputBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("number is relative to the centre") << "10" << 74;
    QTest::newRow("a letter changes nothing") << "q" << 64;
    QTest::newRow("clamped") << "500" << 127;
    // Fault 7: a typed number far off the range is its nearer end.
    QTest::newRow("below the range") << "-500" << 0;
    QTest::newRow("int overflow with the centre") << "2147483647" << 127;
    QTest::newRow("beyond int") << "2147483648" << 127;
    QTest::newRow("far below") << "-9000000000" << 0;
  }
  void dialInputBox() {
    QFETCH(QString, typed);
    QFETCH(int, value);
    EditorPartsDial2 d;
    const PsParameterAttrib a = attrib(0, 127, 64, 64);
    d.setParameterAttrib(&a);
    d.inputBox()->setText(typed);
    d.onLineEditEditingFinished();
    QCOMPARE(d.value(), value);
    d.onLineEditKeyPressed(Qt::Key_Up);
    QCOMPARE(d.value(), qMin(value + 1, 127));
    d.onLineEditKeyPressed(Qt::Key_Down);
    QCOMPARE(d.value(), qMin(value + 1, 127) - 1);
  }

  void dialValuesAndSteps() {
    EditorPartsDial d;
    const PsParameterAttrib a = attrib(0, 127, 100, 64);
    d.setParameterAttrib(&a);
    QCOMPARE(d.value(), 100);
    QCOMPARE(d.sensitivity(), 127.0 / 256.0);
    d.setValueFromString("nope"); // not a number: the default
    QCOMPARE(d.value(), 100);
    d.setValueFromString("300");
    QCOMPARE(d.value(), 127);
    QSignalSpy changed(&d, &QDial::valueChanged);
    QSignalSpy spy(&d, &EditorPartsDial::psDataChangeRequired);
    d.setValueFromVariant(QVariant(127));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(reports(spy), QStringList{"127"});
    QCOMPARE(d.steppedValue("120", 10), QStringLiteral("127"));
    QCOMPARE(d.steppedValue("5", -10), QStringLiteral("0"));
    QCOMPARE(d.valueDistance("64", "60"), -4);
    // Wedge angles: minimum at 0, maximum at -300, centre in between.
    d.setValue(0);
    QCOMPARE(d.valueAngle(), 0);
    d.setValue(127);
    QCOMPARE(d.valueAngle(), -300);
    QCOMPARE(d.centerAngle(), -151);
  }

  // Mend: an empty range (maximum = minimum) must not divide by zero when the
  // dial maps angles or pixels, nor the fader its drag scale.
  void emptyRangeNeverDividesByZero() {
    EditorPartsDial2 d;
    const PsParameterAttrib a = attrib(5, 5, 5, 5);
    d.setParameterAttrib(&a);
    QCOMPARE(d.valueAngle(), 0);
    QCOMPARE(d.centerAngle(), 0);
    QCOMPARE(d.sensitivity(), 0.0);
    d.setStepCount(0);
    QCOMPARE(d.sensitivity(), 0.0);
    d.resize(35, 35);
    QVERIFY(!d.grab().isNull()); // paints without trapping
    QCOMPARE(d.steppedValue("5", 3), QStringLiteral("5"));
    SimpleFader f;
    f.setParameterAttrib(&a);
    f.updatePixelsPerStep();
    QCOMPARE(f.dragScale(), 0);
    f.setDragLength(0);
    QCOMPARE(f.dragScale(), 0);
    f.setValueByDrag(40);
    QCOMPARE(f.value(), quint64(5));
  }

  void masterTuneText_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("minimum") << 267 << "415.5";
    QTest::newRow("centre") << 512 << "440.0";
    QTest::newRow("maximum") << 771 << "465.9";
  }
  void masterTuneText() {
    QFETCH(int, value);
    QFETCH(QString, text);
    MasterTuneDial d;
    QCOMPARE(d.frequencyOffset(), -3888);
    const PsParameterAttrib a = attrib(267, 771, 512, 512);
    d.setParameterAttrib(&a);
    d.setValue(value);
    QCOMPARE(d.valueText(value), text);
    QCOMPARE(d.inputBox()->text(), text);
  }

  // The knob's text is drawn in a font that keeps it on the cap of a
  // 35-pixel knob (23 pixels inside the ring); a short text keeps the font.
  void knobTextFitsTheCap_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("smaller");
    QTest::newRow("master tune") << "441.4" << true;
    QTest::newRow("one digit") << "2" << false;
  }
  void knobTextFitsTheCap() {
    QFETCH(QString, text);
    QFETCH(bool, smaller);
    MasterTuneDial d;
    d.setFixedSize(35, 35);
    const QFont font = EditorPartsDial2::fittedFont(d.font(), text, d.width() - 12);
    QVERIFY(QFontMetrics(font).horizontalAdvance(text) <= d.width() - 12);
    QCOMPARE(font.pointSizeF() < d.font().pointSizeF(), smaller);
  }

  void masterTuneTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one decimal") << "441.2" << 524 << "441.2";
    QTest::newRow("half rounds away from zero") << "441.25" << 525 << "441.3";
    QTest::newRow("clamped") << "500" << 771 << "465.9";
    QTest::newRow("not a number") << "A4" << 512 << "";
  }
  void masterTuneTyped() {
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(QString, shown);
    MasterTuneDial d;
    const PsParameterAttrib a = attrib(267, 771, 512, 512);
    d.setParameterAttrib(&a);
    d.inputBox()->setText(typed);
    d.onLineEditEditingFinished();
    QCOMPARE(d.value(), value);
    if (!shown.isEmpty())
      QCOMPARE(d.inputBox()->text(), shown);
    d.onLineEditKeyPressed(Qt::Key_Down); // 0.1 Hz
    QCOMPARE(d.value(), value - 1);
  }

  void inputBoxVisibility() {
    QWidget window;
    auto *d = new EditorPartsDial2(&window);
    d->setFixedSize(35, 35);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    d->showLineEdit();
    QVERIFY(d->inputBox()->isVisible());
    QCOMPARE(d->inputBox()->width(), 35);
    QTest::mouseRelease(d, Qt::LeftButton);
    QVERIFY(!d->inputBox()->isVisible());
    // Enabled, it stays through releases and wheel steps.
    d->setInputBoxEnabled(true);
    QVERIFY(d->inputBox()->isVisible());
    QTest::mouseRelease(d, Qt::LeftButton);
    d->hideLineEdit();
    QVERIFY(d->inputBox()->isVisible());
    d->setInputBoxEnabled(false);
    QVERIFY(!d->inputBox()->isVisible());
    // A wheel step starts the hide timer, which hides the box.
    d->hideTimer()->setInterval(10);
    wheel(d, 120);
    QVERIFY(d->hideTimer()->isActive());
    d->showLineEdit();
    QTRY_VERIFY(!d->inputBox()->isVisible());
    QVERIFY(d->hasFocus());
    // Return on the dial shows it; the context menu offers it.
    QTest::keyClick(d, Qt::Key_Return);
    QVERIFY(d->inputBox()->isVisible());
    d->hideLineEdit();
    d->setupContextMenu();
    QCOMPARE(d->contextMenu.actions().value(0)->text(), QStringLiteral("Show Input Box"));
  }

  // Fault 8: an enabled input box sits on its dial as a child of the dial's
  // window, not as a pop-up window (every dial of a screen shows one at
  // once, and pop-ups take every input of the program): it is seen exactly
  // while its dial is, goes and comes with it, takes typed numbers and
  // shows the value again after Return or Escape.  Disabled, the box is the
  // dial's own pop-up again, shown and hidden as before.
  void enabledInputBoxSitsOnTheDial() {
    QWidget window;
    auto *page = new QWidget(&window);
    auto *d = new EditorPartsDial2(page);
    d->setFixedSize(35, 35);
    const PsParameterAttrib a = attrib(0, 127, 64, 64);
    d->setParameterAttrib(&a);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    d->showLineEdit(); // the single box is open when the mode comes on
    QVERIFY(d->inputBox()->isWindow());

    d->setInputBoxEnabled(true);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QLineEdit *box = d->inputBox();
    QVERIFY(!box->isWindow());
    QCOMPARE(box->window(), &window);
    QVERIFY(box->isVisible());
    QCOMPARE(QRect(box->mapTo(d, QPoint()), box->size()), QRect(0, (35 - box->height()) / 2, 35, box->height()));
    page->hide();
    QVERIFY(!box->isVisible());
    page->show();
    QVERIFY(box->isVisible());
    page->move(40, 60);
    QCOMPARE(box->mapTo(&window, QPoint()), d->mapTo(&window, QPoint(0, (35 - box->height()) / 2)));

    box->setFocus();
    QTest::keyClicks(box, "10");
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(d->value(), 74);
    QCOMPARE(d->inputBox()->text(), QStringLiteral("10"));
    QVERIFY(!box->hasFocus());
    box->setFocus();
    QTest::keyClicks(box, "5");
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(d->value(), 74);
    QCOMPARE(d->inputBox()->text(), QStringLiteral("10"));

    // A number being typed when the mode ends is applied as the box goes.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "3");
    d->setInputBoxEnabled(false);
    QCOMPARE(d->value(), 67);
    QCOMPARE(QApplication::activeWindow(), &window);
    box = d->inputBox();
    QVERIFY(!box->isVisible());
    QVERIFY(box->isWindow());
    QVERIFY(box->windowFlags().testFlag(Qt::Popup));
    d->showLineEdit();
    QVERIFY(box->isVisible());
    QTest::mouseRelease(d, Qt::LeftButton);
    QVERIFY(!box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("3"));
  }

  // ------------------------------------------------------------------ fader
  void faderText_data() {
    QTest::addColumn<int>("base");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("offset, minimum") << 0 << quint64(0) << "-64";
    QTest::newRow("offset, centre") << 0 << quint64(64) << "0";
    QTest::newRow("offset, maximum") << 0 << quint64(127) << "63";
    QTest::newRow("hex") << 1 << quint64(127) << "3F";
  }
  void faderText() {
    QFETCH(int, base);
    QFETCH(quint64, value);
    QFETCH(QString, text);
    SimpleFader f;
    const PsParameterAttrib a = attrib(0, 127, 64, 64);
    f.setParameterAttrib(&a);
    f.setDisplayBase(base);
    f.setValue(value);
    QCOMPARE(f.lineEdit()->text(), text);
  }

  void faderTyped_data() {
    QTest::addColumn<int>("base");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<quint64>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("offset") << 0 << qint64(64) << "10" << quint64(74) << "10";
    QTest::newRow("letter restores") << 0 << qint64(64) << "q" << quint64(64) << "0";
    QTest::newRow("hex") << 1 << qint64(0) << "ff" << quint64(255) << "FF";
    // Fault 7: typed below the minimum is the minimum, not the maximum.
    QTest::newRow("below the minimum, offset") << 0 << qint64(128) << "-200" << quint64(0) << "-128";
    QTest::newRow("below the minimum") << 0 << qint64(0) << "-5" << quint64(0) << "0";
    QTest::newRow("above the maximum, offset") << 0 << qint64(128) << "999" << quint64(255) << "127";
    QTest::newRow("hex below the minimum") << 1 << qint64(0) << "-10" << quint64(0) << "0";
    QTest::newRow("largest number, offset") << 0 << qint64(128) << "9223372036854775807" << quint64(255) << "127";
    QTest::newRow("smallest number, offset") << 0 << qint64(-128) << "-9223372036854775808" << quint64(0) << "128";
  }
  void faderTyped() {
    QFETCH(int, base);
    QFETCH(qint64, offset);
    QFETCH(QString, typed);
    QFETCH(quint64, value);
    QFETCH(QString, shown);
    SimpleFader f;
    f.setRange(0, 255);
    f.setDisplayOffset(offset);
    f.setDisplayBase(base);
    f.setValue(64);
    QSignalSpy spy(&f, &SimpleFader::psDataChangeRequired);
    f.lineEdit()->setText(typed);
    QTest::keyClick(f.lineEdit(), Qt::Key_Return);
    QCOMPARE(f.value(), value);
    QCOMPARE(f.lineEdit()->text(), shown);
    QCOMPARE(reports(spy), QStringList{QString::number(value)}); // announced again
  }

  void faderBoundsAndSteps() {
    SimpleFader f;
    f.setRange(10, 20);
    f.setMaximum(5); // below the minimum: nothing
    QCOMPARE(f.maximum(), quint64(20));
    f.setRange(30, 20); // max < min: nothing
    QCOMPARE(f.minimum(), quint64(10));
    QCOMPARE(f.setValue(99), quint64(20));
    QCOMPARE(f.setValue(0), quint64(10));
    // Drag scale 3: 5 pixels right is +15; left from 2 saturates at 0.
    f.setRange(0, 768);
    f.updatePixelsPerStep();
    QCOMPARE(f.dragScale(), 3);
    f.setValue(100);
    f.setValueByDrag(5);
    QCOMPARE(f.value(), quint64(115));
    f.setValue(2);
    f.setValueByDrag(-5);
    QCOMPARE(f.value(), quint64(0));
    f.setValueByLineEditKeyEvent(Qt::Key_Down);
    QCOMPARE(f.value(), quint64(0));
    f.setKeyStep(4);
    f.setValueByLineEditKeyEvent(Qt::Key_Up);
    QCOMPARE(f.value(), quint64(4));
    wheel(&f, -120);
    QCOMPARE(f.value(), quint64(3));
    QCOMPARE(f.steppedValue("760", 10), QStringLiteral("768"));
    QCOMPARE(f.valueDistance("10", "4"), -6);
    f.setValueFromString("x"); // the default value
    QCOMPARE(f.value(), quint64(0));
    // A negative value text is below the minimum (fault 7).
    f.setRange(10, 20);
    f.setValueFromString("-5");
    QCOMPARE(f.value(), quint64(10));
  }

  // Ten drag events close together: the first is announced at once, the
  // eight between never, the last after the pause.
  void faderAnnouncements() {
    SimpleFader f;
    f.setRange(0, 1000);
    f.setAnnounceInterval(10); // the pause timer waits 20 ms
    qint64 now = 1000;
    f.setClock([&now] { return now; });
    now += 200; // the last announcement is long past
    QSignalSpy spy(&f, &SimpleFader::psDataChangeRequired);
    for (int i = 1; i <= 10; ++i) {
      f.setValueByDrag(1);
      QCOMPARE(f.lineEdit()->text(), QString::number(i)); // shown at once
      now += 1;
    }
    QCOMPARE(reports(spy), QStringList{"1"});
    QVERIFY(spy.wait(1000));
    QCOMPARE(reports(spy), (QStringList{"1", "10"}));
    QCOMPARE(f.lastValue, QStringLiteral("10"));
    // A later drag event past the interval announces at once.
    now += 50;
    f.setValueByDrag(1);
    QCOMPARE(reports(spy), (QStringList{"1", "10", "11"}));
  }

  void faderTextColour() {
    SimpleFader f;
    const QColor normal = f.lineEdit()->palette().color(QPalette::Text);
    QTest::keyClicks(f.lineEdit(), "5");
    QCOMPARE(f.lineEdit()->palette().color(QPalette::Text), QColor(255, 0, 0));
    f.setValue(7);
    QCOMPARE(f.lineEdit()->palette().color(QPalette::Text), normal);
  }

  void faderVariantReportsOnce() {
    SimpleFader f;
    f.setValue(5);
    QSignalSpy spy(&f, &SimpleFader::psDataChangeRequired);
    f.setValueFromVariant(QVariant(5)); // setValue announces; the repeat too
    f.setValueFromVariant(QVariant(QStringLiteral("6")));
    QCOMPARE(reports(spy), (QStringList{"5", "5", "6"}));
  }
};

VQ_TEST_MAIN(TestBoundNumeric)
#include "tst_boundnumeric.moc"

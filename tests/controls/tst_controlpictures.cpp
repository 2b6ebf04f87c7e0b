// Renders every control in its states (normal, focused, disabled; at the
// minimum, centre and maximum where it has a range) into one sheet per
// control under $VQ_SHOTS (default /tmp/shots/controls) and checks the
// pictures where a fault would show: the dial's wedge colours and cap.

#include "tests/support/testmain.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmenu.h"
#include "ted/gui/framework/editorpartsradiogroup.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"
#include "widgets/switchbuttons.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>

#include <functional>

using namespace kiv::ted::gui;

namespace {
// An unset VQ_SHOTS gives the default folder. mkpath also creates missing parents and leaves an
// existing folder alone, so calling this for each sheet does no harm.
QString shotsDir() {
  const QString d = qEnvironmentVariable("VQ_SHOTS", QStringLiteral("/tmp/shots/controls"));
  QDir().mkpath(d);
  return d;
}

// The default comes before the centre in the argument order. Fields not set here are zero through
// `{}`. The dials and sliders receive the struct by address, so callers keep it in a local that
// outlives the sheet.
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

// `apply` takes a plain QWidget so that one list type serves every control. It runs only once the
// window is up, never while the control is being made.
struct State {
  QString name;
  std::function<void(QWidget *)> apply;
};

// One row per state: a label and a fresh control made by `make`, put into
// that state, on a window that is shown so focus is real.
QImage sheet(const QString &file, QSize controlSize, const QList<State> &states,
             const std::function<QWidget *(QWidget *)> &make) {
  // The window sits on the stack and deletes its labels and controls on return, so `make` must
  // give its widget the parent it is handed. Only the image survives.
  QWidget window;
  window.setStyleSheet(QStringLiteral("background: #d8d8d8;"));
  auto *grid = new QGridLayout(&window);
  // Holds pointers into `states`, which stay valid because the list is const and belongs to the
  // caller for the whole call.
  QList<std::pair<QWidget *, const State *>> made;
  for (int i = 0; i < states.size(); ++i) {
    grid->addWidget(new QLabel(states.at(i).name, &window), i, 0);
    QWidget *w = make(&window);
    // A default QSize() is -1 by -1 and counts as empty: the control then keeps the size the
    // layout gives it.
    if (!controlSize.isEmpty())
      w->setFixedSize(controlSize);
    grid->addWidget(w, i, 1);
    made.append({w, &states.at(i)});
  }
  // Focus needs an active window, so showing and activating come before any state is applied. A
  // timeout only warns, and the sheet is still drawn.
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window))
    qWarning("window not active: focus pictures may show no focus");
  // Runs in row order. A window has one focus widget, so when several states take the focus, the
  // last of them keeps it.
  for (auto &m : made)
    m.second->apply(m.first);
  // Lets events posted by the states, such as layout requests, run before the picture is taken.
  QCoreApplication::processEvents();
  const QImage image = window.grab().toImage();
  image.save(shotsDir() + "/" + file);
  return image;
}

const State normal{"normal", [](QWidget *) {}};
// Focuses the control itself. Composite controls whose focus belongs on a child, like the fader
// and the radio group, bring their own state instead.
const State focused{"focused", [](QWidget *w) { w->setFocus(Qt::OtherFocusReason); }};
const State disabled{"disabled", [](QWidget *w) { w->setEnabled(false); }};

// The cast result is used unchecked, so `Part` must be the type that the sheet's `make` builds, or
// a base of it. `text` is captured by value because the state outlives the argument.
template <class Part> State valueState(const QString &name, const QString &text) {
  return {name, [text](QWidget *w) { dynamic_cast<Part *>(w)->setValueFromString(text); }};
}
} // namespace

// QTest runs each private slot as a test of its own. Only the dial and lamp slots check an image;
// the other sheets are written for a person to look at.
class TestControlPictures : public QObject {
  Q_OBJECT
private slots:
  void dials() {
    const PsParameterAttrib a = attrib(0, 127, 64, 64);
    auto make = [&a](QWidget *p) -> QWidget * {
      auto *d = new EditorPartsDial2(p);
      d->setParameterAttrib(&a);
      return d;
    };
    const QList<State> states{valueState<EditorPartsDial2>("minimum", "0"),
                              valueState<EditorPartsDial2>("centre", "64"),
                              valueState<EditorPartsDial2>("maximum", "127"),
                              valueState<EditorPartsDial2>("below centre", "20"),
                              focused,
                              disabled};
    const QImage img = sheet("dial2.png", QSize(35, 35), states, make);
    QVERIFY(!img.isNull());

    // The wedge: green above the centre, magenta below, at the knob's rim.
    auto wedgeAt = [&](int value, QPoint at) {
      // A fresh, unshown dial for each sample, so no value carries over. At 60 by 60 the middle is
      // (30, 30) and the rim of radius 28 fits inside. The points are image pixels, which equal
      // widget coordinates at a device pixel ratio of 1.
      EditorPartsDial d;
      d.setParameterAttrib(&a);
      d.setFixedSize(60, 60);
      d.setValue(value);
      return d.grab().toImage().pixelColor(at);
    };
    // The ring between cap (radius 25) and rim (28): at ten o'clock it is
    // inside the wedge at the maximum (clockwise from the centre at twelve
    // would not reach it; from the minimum at seven it does) and at the
    // minimum (counter-clockwise from twelve), and empty at the centre.
    // (The ring is three pixels wide and antialiased: compare by kind.)
    auto isMagenta = [](QColor c) { return c.red() > 150 && c.green() < 60 && c.blue() > 60; };
    auto isGreen = [](QColor c) { return c.green() > 200 && c.red() < 120 && c.blue() < 60; };
    // (3, 30) lies 27 left of the middle, so between 25 and 28, at nine o'clock: on the
    // counter-clockwise way from twelve to seven.
    QVERIFY(isMagenta(wedgeAt(0, QPoint(3, 30))));
    // (43, 7) is 13 right and 23 up, about 26.4 from the middle, near one o'clock, just past where
    // the clockwise wedge starts.
    QVERIFY(isGreen(wedgeAt(127, QPoint(43, 7))));
    // (17, 7) mirrors that point to the left of twelve. With the value equal to the centre,
    // neither side may show a wedge.
    QVERIFY(!isGreen(wedgeAt(64, QPoint(17, 7))) && !isMagenta(wedgeAt(64, QPoint(17, 7))));
    QVERIFY(!isGreen(wedgeAt(64, QPoint(43, 7))));
    // The middle of the cap has no antialiased edge near it, so an exact colour can be compared
    // here.
    QCOMPARE(wedgeAt(64, QPoint(30, 30)), QColor(32, 32, 48)); // the cap

    // By these labels one step is 0.1 Hz around 512: 512 - 267 = 245 steps give 440.0 - 24.5 =
    // 415.5, and 771 - 512 = 259 steps give 465.9.
    const QList<State> tune{valueState<MasterTuneDial>("415.5 Hz", "267"),
                            valueState<MasterTuneDial>("440.0 Hz", "512"),
                            valueState<MasterTuneDial>("465.9 Hz", "771"), focused, disabled};
    const PsParameterAttrib t = attrib(267, 771, 512, 512);
    sheet("mastertunedial.png", QSize(45, 45), tune, [&t](QWidget *p) -> QWidget * {
      auto *d = new MasterTuneDial(p);
      d->setParameterAttrib(&t);
      return d;
    });
  }

  void sliderAndFader() {
    const PsParameterAttrib a = attrib(0, 127, 64, 64);
    const QList<State> sliderStates{valueState<EditorPartsSlider>("minimum", "0"),
                                    valueState<EditorPartsSlider>("centre", "64"),
                                    valueState<EditorPartsSlider>("maximum", "127"), focused,
                                    disabled};
    sheet("slider.png", QSize(160, 22), sliderStates, [&a](QWidget *p) -> QWidget * {
      auto *s = new EditorPartsSlider(p);
      s->setOrientation(Qt::Horizontal);
      s->setParameterAttrib(&a);
      return s;
    });
    const QList<State> faderStates{
        valueState<SimpleFader>("minimum", "0"), valueState<SimpleFader>("centre", "64"),
        valueState<SimpleFader>("maximum", "127"),
        {"focused", [](QWidget *w) { static_cast<SimpleFader *>(w)->lineEdit()->setFocus(); }},
        {"typing", [](QWidget *w) {
           // The keys go straight to the inner line edit and no Return follows, so the row shows
           // an entry still in progress.
           auto *f = static_cast<SimpleFader *>(w);
           f->lineEdit()->setFocus();
           QTest::keyClicks(f->lineEdit(), "1");
         }},
        disabled};
    sheet("fader.png", QSize(200, 20), faderStates, [&a](QWidget *p) -> QWidget * {
      auto *f = new SimpleFader(p);
      f->setParameterAttrib(&a);
      return f;
    });
  }

  void choices() {
    const QStringList names{"Low", "Mid", "High"};
    const QList<State> comboStates{valueState<EditorPartsComboBox>("first", "Low"),
                                   valueState<EditorPartsComboBox>("last", "High"), focused,
                                   disabled};
    sheet("combobox.png", QSize(120, 24), comboStates, [&names](QWidget *p) -> QWidget * {
      auto *c = new EditorPartsComboBox(p);
      c->setValueTextList(names);
      return c;
    });
    // Reuses the combo box states, so ToneNumComboBox must be castable to EditorPartsComboBox and
    // its list must contain "Low" and "High".
    sheet("lookupcombobox.png", QSize(140, 24), comboStates, [](QWidget *p) -> QWidget * {
      auto *c = new ToneNumComboBox(p);
      c->setValueTextList({"Low", "Grand Piano", "High"});
      return c;
    });
    const QList<State> checkStates{valueState<EditorPartsCheckBox>("off", "0"),
                                   valueState<EditorPartsCheckBox>("on", "1"), focused,
                                   disabled};
    sheet("checkbox.png", QSize(), checkStates, [](QWidget *p) -> QWidget * {
      auto *b = new EditorPartsCheckBox(p);
      b->setText(QStringLiteral("Hold"));
      return b;
    });
    const QList<State> radioStates{valueState<EditorPartsRadioGroup>("first", "Low"),
                                   valueState<EditorPartsRadioGroup>("last", "High"),
                                   {"focused", [](QWidget *w) {
                                      auto *g = static_cast<EditorPartsRadioGroup *>(w);
                                      // The value is set first so that the focused button is also
                                      // the checked one; index 1 is "Mid" in `names`, and the two
                                      // must stay in step.
                                      g->setValueFromString("Mid");
                                      g->button(1)->setFocus();
                                    }},
                                   disabled};
    sheet("radiogroup.png", QSize(), radioStates, [&names](QWidget *p) -> QWidget * {
      auto *g = new EditorPartsRadioGroup(p);
      g->setGroupTitle("Range");
      g->setValueTextList(names);
      return g;
    });
  }

  void switchesAndMenu() {
    const QList<State> lampStates{valueState<EditorPartsIlluminatedSwitchButton>("off", "0"),
                                  valueState<EditorPartsIlluminatedSwitchButton>("on", "1"),
                                  focused, disabled};
    const QImage lamps = sheet("illuminatedswitch.png", QSize(60, 22), lampStates,
                               [](QWidget *p) -> QWidget * {
                                 return new EditorPartsIlluminatedSwitchButton(p);
                               });
    QVERIFY(!lamps.isNull());
    // Sends variants down the same string path that valueState uses. The inherited constructors
    // let `make` pass the parent.
    struct Switch : EditorPartsSwitchButton {
      using EditorPartsSwitchButton::EditorPartsSwitchButton;
      void setValueFromVariant(const QVariant &v) override { setValueFromString(v.toString()); }
    };
    const QList<State> switchStates{valueState<Switch>("side 1", "Mono"),
                                    valueState<Switch>("side 2", "Poly"),
                                    {"horizontal", [](QWidget *w) {
                                       // Turns the switch after it is shown; with no fixed size
                                       // set, the layout can follow the new shape.
                                       static_cast<Switch *>(w)->setOrientation(Qt::Horizontal);
                                     }},
                                    disabled};
    sheet("switchbutton.png", QSize(), switchStates, [](QWidget *p) -> QWidget * {
      auto *s = new Switch(p);
      s->setValueTextList({"Mono", "Poly"});
      return s;
    });
    // All five buttons share this one menu, which is declared before the sheet and so outlives
    // their window.
    QMenu menu("Values");
    QMenu *strings = menu.addMenu("Strings");
    // The states pick entries by this VALUE string: "13" sits in the submenu, "1" at the top, and
    // "99" matches no action, which pictures a value the menu lacks.
    strings->addAction("Cello")->setProperty("VALUE", "13");
    menu.addAction("Piano")->setProperty("VALUE", "1");
    const QList<State> menuStates{valueState<EditorPartsMenuButton>("nested", "13"),
                                  valueState<EditorPartsMenuButton>("top level", "1"),
                                  valueState<EditorPartsMenuButton>("unknown", "99"), focused,
                                  disabled};
    sheet("menubutton.png", QSize(), menuStates, [&menu](QWidget *p) -> QWidget * {
      auto *b = new EditorPartsMenuButton(p);
      b->setMenu(&menu);
      return b;
    });
  }
};

VQ_TEST_MAIN(TestControlPictures)
#include "tst_controlpictures.moc"

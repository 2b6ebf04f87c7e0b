// Bound controls whose values are names or on/off: combo box, check box,
// radio group, hidden part, menu and menu button, the two bound switches and
// the lookup combo boxes.  Each is tested on its own.

#include "tests/support/testmain.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/editorpartsmenu.h"
#include "ted/gui/framework/editorpartsradiogroup.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/lookupcombobox.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>

using namespace kiv::ted::gui;

namespace {
// Keeps the first argument of each emission in order, so one comparison with a list checks the
// number, order and values of the reports together. The spy is not emptied here, so a later
// comparison also contains the earlier reports.
QStringList reports(const QSignalSpy &spy) {
  QStringList out;
  for (const auto &args : spy)
    out << args.at(0).toString();
  return out;
}

// Value of a throwing setValueFromString: the thrown text, or "" when none.
template <class Part> QString thrownBy(Part &part, const QString &text) {
  // The control throws the QString itself, not a std::exception. Another exception type would pass
  // through and fail the test.
  try {
    part.setValueFromString(text);
  } catch (const QString &thrown) {
    // The prefix tells a thrown empty text apart from no throw at all.
    return QStringLiteral("thrown:") + thrown;
  }
  // A null QString compares equal to the "" in the data rows, so those rows mean that nothing was
  // thrown.
  return QString();
}
} // namespace

// QtTest runs each private slot as a test, and one with a matching _data slot once per row. The
// controls are built inside the slots, so no state passes from one test or row to the next.
class TestBoundChoices : public QObject {
  Q_OBJECT
private slots:
  // ---------------------------------------------------------------- combo
  void comboFromString_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("thrown");
    // Blanks around the text are ignored, while letter case counts: "on" further down is refused.
    QTest::newRow("name with blanks") << " On " << 1 << "";
    // "1" is no entry's name, so it is taken as an index. With two entries the last valid index is
    // 1, which is why "2" throws.
    QTest::newRow("index") << "1" << 1 << "";
    QTest::newRow("index past the end") << "2" << 0 << "thrown:2";
    QTest::newRow("other letter case") << "on" << 0 << "thrown:on";
    QTest::newRow("empty selects none") << "" << -1 << "";
    QTest::newRow("negative index selects none") << "-1" << -1 << "";
  }
  void comboFromString() {
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(QString, thrown);
    EditorPartsComboBox c;
    // The blank before "On" is deliberate: the list setter must strip it, as the itemText check
    // below shows.
    c.setValueTextList({"Off", " On"});
    // Starting at index 0 separates the outcomes: a refused text leaves 0, while an accepted
    // "none" gives -1.
    c.setCurrentIndex(0);
    QCOMPARE(c.itemText(1), QStringLiteral("On"));
    QCOMPARE(thrownBy(c, text), thrown);
    QCOMPARE(c.currentIndex(), index);
  }

  // Stepping and distance work on the texts passed in and the value list, not on the selection;
  // this box has nothing selected. Distance is the target index minus the start index, so "On" to
  // "Off" is 0 - 1 = -1. A text without an entry steps to itself and has distance 0 in either
  // direction.
  void comboStepsAndDistances_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("stepped");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("distance");
    QTest::newRow("clamped at the last") << "On" << 5 << "On" << "Off" << -1;
    QTest::newRow("clamped at the first") << "Off" << -3 << "Off" << "On" << 1;
    QTest::newRow("no entry") << "Maybe" << 1 << "Maybe" << "On" << 0;
    QTest::newRow("to no entry") << "On" << 0 << "On" << "Maybe" << 0;
  }
  void comboStepsAndDistances() {
    QFETCH(QString, from);
    QFETCH(int, steps);
    QFETCH(QString, stepped);
    QFETCH(QString, to);
    QFETCH(int, distance);
    EditorPartsComboBox c;
    c.setValueTextList({"Off", "On"});
    QCOMPARE(c.steppedValue(from, steps), stepped);
    QCOMPARE(c.valueDistance(from, to), distance);
  }

  // A new list keeps the selection by text, not by index. When the old text is missing from the
  // new list, as "B" is from X and Y, the box ends with nothing selected instead of falling back
  // to the first entry.
  void comboValueListKeepsTheText() {
    EditorPartsComboBox c;
    c.setValueTextList({"A", "B", "C"});
    c.setCurrentIndex(1);
    c.setValueTextList({"B", "C"}); // B moved to index 0
    QCOMPARE(c.currentText(), QStringLiteral("B"));
    c.setValueTextList({"X", "Y"});
    QCOMPARE(c.currentIndex(), -1);
    c.setValueTextList({});
    QCOMPARE(c.count(), 0);
    // A box with nothing selected (as at registration) stays so.
    EditorPartsComboBox fresh;
    fresh.setValueTextList({"A", "B"});
    QCOMPARE(fresh.currentIndex(), -1);
  }

  void comboReportsEveryChangeAndVariantsOnce() {
    EditorPartsComboBox c;
    c.setValueTextList({"A", "B", "C"});
    QSignalSpy spy(&c, &EditorPartsComboBox::psDataChangeRequired);
    c.setValueFromString("B"); // shown and reported (its own change signal)
    QCOMPARE(reports(spy), QStringList{"B"});
    QCOMPARE(c.lastValue, QStringLiteral("B"));
    // A variant holding an int is an index: 2 selects "C". The three variant calls add three "C"
    // reports in total, even though the shown value changes just once.
    c.setValueFromVariant(QVariant(2));
    c.setValueFromVariant(QVariant(2)); // unchanged: still reported once
    c.setValueFromVariant(QVariant(1.5)); // other type: only the repeat
    QCOMPARE(reports(spy), (QStringList{"B", "C", "C", "C"}));
    QCOMPARE(c.valueString(), QStringLiteral("C"));
  }

  // The box the user changed is the one that gives way; the other keeps its index. With low 6 and
  // high 3, a changed high goes to 7 when equality is forbidden (6 + 1) and to 6 when it is
  // allowed. A changed low at 5 against high 5 drops to 5 - 1 = 4. The result tells whether a box
  // had to move.
  void stepIndexWithin_data() {
    QTest::addColumn<bool>("changedIsLow");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<bool>("allowEqual");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<int>("lowAfter");
    QTest::addColumn<int>("highAfter");
    QTest::newRow("equal not allowed, low moves") << true << 5 << 5 << false << true << 4 << 5;
    QTest::newRow("equal allowed") << true << 5 << 5 << true << false << 5 << 5;
    QTest::newRow("high moves up") << false << 6 << 3 << false << true << 6 << 7;
    QTest::newRow("high moves to low") << false << 6 << 3 << true << true << 6 << 6;
    QTest::newRow("in order") << true << 2 << 7 << false << false << 2 << 7;
  }
  void stepIndexWithin() {
    QFETCH(bool, changedIsLow);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(bool, allowEqual);
    QFETCH(bool, moved);
    QFETCH(int, lowAfter);
    QFETCH(int, highAfter);
    QStringList names;
    // Ten entries leave room on both sides of the indexes in the rows, so the corrected index
    // always exists here.
    for (int i = 0; i < 10; ++i)
      names << QString::number(i * 10);
    EditorPartsComboBox lo, hi;
    lo.setValueTextList(names);
    hi.setValueTextList(names);
    lo.setCurrentIndex(low);
    hi.setCurrentIndex(high);
    QCOMPARE(EditorPartsComboBox::stepIndexWithin(changedIsLow ? &lo : &hi, &lo, &hi, allowEqual),
             moved);
    QCOMPARE(lo.currentIndex(), lowAfter);
    QCOMPARE(hi.currentIndex(), highAfter);
  }

  // ------------------------------------------------------------- check box
  void checkBoxTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checked");
    // These texts mean off, whatever their letter case, and so does the empty text.
    for (const char *t : {"false", "FALSE", "no", "No", "ng", "x", "X", "0", "unchecked",
                          "UnChecked", ""})
      QTest::newRow(qPrintable(QStringLiteral("off: '%1'").arg(t))) << QString(t) << false;
    // Any other text in the rows means on. That includes " false", since the leading blank is not
    // stripped, and "off", which the illuminated switch further down reads as off.
    for (const char *t : {"1", "true", "yes", "on", " false", "off"})
      QTest::newRow(qPrintable(QStringLiteral("on: '%1'").arg(t))) << QString(t) << true;
  }
  void checkBoxTexts() {
    QFETCH(QString, text);
    QFETCH(bool, checked);
    EditorPartsCheckBox b;
    // Starting in the opposite state makes each row a real change, so the single expected report
    // cannot come from a call that did nothing.
    b.setCheckState(checked ? Qt::Unchecked : Qt::Checked);
    QSignalSpy spy(&b, &EditorPartsCheckBox::psDataChangeRequired);
    b.setValueFromString(text);
    QCOMPARE(b.isChecked(), checked);
    QCOMPARE(b.valueString(), checked ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(reports(spy), QStringList{b.valueString()});
  }

  void checkBoxStepsAndVariants() {
    EditorPartsCheckBox b;
    // Off counts as 0 and on as 1, and the distance is the difference: "no" to "yes" is 1, while
    // "1" to "on" is 0 because both mean on.
    QCOMPARE(b.valueDistance("no", "yes"), 1);
    QCOMPARE(b.valueDistance("1", "0"), -1);
    QCOMPARE(b.valueDistance("1", "on"), 0);
    QCOMPARE(b.steppedValue("0", 2), QStringLiteral("1"));
    QCOMPARE(b.steppedValue("1", -1), QStringLiteral("0"));
    // Zero steps return the text as given, not normalised to "0" or "1".
    QCOMPARE(b.steppedValue("x", 0), QStringLiteral("x"));
    QSignalSpy spy(&b, &EditorPartsCheckBox::psDataChangeRequired);
    b.setValueFromVariant(QVariant(true));
    b.setValueFromVariant(QVariant(true)); // unchanged: reported once more
    b.setValueFromVariant(QVariant(0));
    // An int is taken as a Qt::CheckState, where 1 is PartiallyChecked and 2 would be Checked; a
    // bool means plainly on or off. Passing 1 to switch the box on therefore gives "0".
    b.setValueFromVariant(QVariant(1)); // partially checked reads as "0"
    QCOMPARE(reports(spy), (QStringList{"1", "1", "0", "0"}));
    QCOMPARE(b.checkState(), Qt::PartiallyChecked);
  }

  // ----------------------------------------------------------- radio group
  void radioGroupReportsAndSteps() {
    EditorPartsRadioGroup g;
    g.setValueTextList({"Low", "Mid", "High"});
    QSignalSpy spy(&g, &EditorPartsRadioGroup::psDataChangeRequired);
    // A click by the user must both report the name and store it in lastValue.
    QTest::mouseClick(g.button(1), Qt::LeftButton);
    QCOMPARE(reports(spy), QStringList{"Mid"});
    QCOMPARE(g.lastValue, QStringLiteral("Mid"));
    g.setValueFromVariant(QVariant(1)); // already there: still reported
    QCOMPARE(reports(spy), (QStringList{"Mid", "Mid"}));
    g.setValueFromString("High");
    QCOMPARE(g.valueString(), QStringLiteral("High"));
    // Steps stop at the ends of the list: "Mid" is index 1, so -5 is held at 0 and 9 at 2. An
    // unknown name comes back unchanged and has distance 0.
    QCOMPARE(g.steppedValue("Mid", -5), QStringLiteral("Low"));
    QCOMPARE(g.steppedValue("Mid", 9), QStringLiteral("High"));
    QCOMPARE(g.steppedValue("Top", 1), QStringLiteral("Top"));
    QCOMPARE(g.valueDistance("High", "Low"), -2);
    QCOMPARE(g.valueDistance("High", "Top"), 0);
    // New names: the checked button goes, "none" is reported once.
    spy.clear();
    g.setValueTextList({"A", "B"});
    QCOMPARE(reports(spy), QStringList{""});
    QCOMPARE(g.currentIndex(), -1);
    QCOMPARE(g.count(), 2);
  }

  // ----------------------------------------------------------- hidden part
  void hiddenPart() {
    EditorPartsHiddenText h;
    QSignalSpy spy(&h, &EditorPartsHidden::psDataChangeRequired);
    // setData counts as an edit: it reports and updates lastValue. setValueFromString below stores
    // the value silently, so the count stays at 1, whereas the variant setter reports again.
    h.setData("7");
    QCOMPARE(reports(spy), QStringList{"7"});
    QCOMPARE(h.valueString(), QStringLiteral("7"));
    QCOMPARE(h.lastValue, QStringLiteral("7"));
    h.setValueFromString("9");
    QCOMPARE(h.valueString(), QStringLiteral("9"));
    QCOMPARE(spy.count(), 1);
    h.setValueFromVariant(QVariant(QStringLiteral("11")));
    QCOMPARE(reports(spy), (QStringList{"7", "11"}));
    // A hidden value has no scale, even when it looks like a number: distances are 0 and steps
    // leave the text alone.
    QCOMPARE(h.valueDistance("1", "9"), 0);
    QCOMPARE(h.steppedValue("4", 3), QStringLiteral("4"));
  }

  // ------------------------------------------------------- menu and button
  void menuButton() {
    QMenu menu("Values");
    QMenu *strings = menu.addMenu("Strings");
    QAction *violin = strings->addAction("Violin");
    // The value travels in the action's "VALUE" property, as text; the action's own text is just
    // for display.
    violin->setProperty("VALUE", "12");
    QAction *cello = strings->addAction("Cello");
    cello->setProperty("VALUE", "13");
    QAction *piano = menu.addAction("Piano");
    piano->setProperty("VALUE", "1");
    QAction *organ = menu.addAction("Organ");
    organ->setProperty("VALUE", "1"); // same value: the later one wins
    // Declared after the menu, so the button is destroyed first and never outlives the menu it is
    // bound to.
    EditorPartsMenuButton button;
    button.setMenu(&menu);
    QSignalSpy spy(&button, &EditorPartsMenuButton::psDataChangeRequired);

    button.setValueFromString("13"); // a reload: shown, not reported
    // The text is the path of titles down to the action. The bound menu's own title, "Values", is
    // left out.
    QCOMPARE(button.text(), QStringLiteral("Strings > Cello"));
    // A QAction can be checked only when it is checkable. The test never sets that, so the control
    // has to. The submenu's own action is marked as well, to show the way to the current value.
    QVERIFY(cello->isChecked());
    QVERIFY(strings->menuAction()->isChecked());
    QCOMPARE(button.valueString(), QStringLiteral("13"));
    QCOMPARE(spy.count(), 0);

    violin->trigger(); // a user choice
    QCOMPARE(reports(spy), QStringList{"12"});
    QCOMPARE(button.lastValue, QStringLiteral("12"));
    QVERIFY(!cello->isChecked());
    // The report follows the trigger, not a change of value.
    violin->trigger(); // the value shown already: still reported
    QCOMPARE(spy.count(), 2);

    button.setValueFromString("1");
    QCOMPARE(button.text(), QStringLiteral("Organ")); // directly in the bound menu
    QVERIFY(!strings->menuAction()->isChecked());

    // An unknown value leaves two different answers: valueString is null, but the menu's current
    // action is still the last one that matched. Code that needs the value must not take it from
    // currentAction.
    button.setValueFromString("99"); // no action carries it
    QCOMPARE(button.text(), QStringLiteral("/ERROR"));
    QVERIFY(button.valueString().isNull());
    QCOMPARE(button.partsMenu()->currentAction(), organ);
    QCOMPARE(button.valueDistance("1", "12"), 0);
    QCOMPARE(button.steppedValue("12", 4), QStringLiteral("12"));
  }

  // --------------------------------------------------------- bound switches
  void illuminatedSwitchTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("on");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("ON") << "ON" << true;
    QTest::newRow("yes") << "yes" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("off") << "off" << false;
    QTest::newRow("OFF") << "OFF" << false;
    QTest::newRow("No") << "No" << false;
  }
  void illuminatedSwitchTexts() {
    QFETCH(QString, text);
    QFETCH(bool, on);
    EditorPartsIlluminatedSwitchButton b;
    b.setValueFromString(text);
    QCOMPARE(b.state(), on);
    QCOMPARE(b.valueString(), on ? QStringLiteral("1") : QStringLiteral("0"));
  }

  void illuminatedSwitchReports() {
    EditorPartsIlluminatedSwitchButton a, b;
    a.setValueTextList({"Off"}); // too short: "0" and "1"
    QSignalSpy spy(&a, &EditorPartsIlluminatedSwitchButton::psDataChangeRequired);
    // Press without release: the state and the report must already be there at this point.
    QTest::mousePress(&a, Qt::LeftButton); // the lamp turns on at the press
    QVERIFY(a.state());
    QCOMPARE(reports(spy), QStringList{"1"});
    a.setValueFromVariant(QVariant(false)); // a change: announced twice
    QCOMPARE(reports(spy), (QStringList{"1", "0", "0"}));
    a.setValueFromVariant(QVariant(false)); // unchanged: once
    QCOMPARE(spy.count(), 4);
    // Relative synchronisation: off -> on moves the others on.
    QCOMPARE(a.valueDistance("0", "1"), 1);
    // The distance measured on one switch is applied as steps to the other: "0" plus 1 step gives
    // "1".
    b.setValueFromString(b.steppedValue(b.valueString(), a.valueDistance("0", "1")));
    QVERIFY(b.state());
    QCOMPARE(b.steppedValue("1", -1), QStringLiteral("0"));
    PsParameterAttrib attrib{};
    // The switch was last set to off, so being on afterwards proves that setting the attributes
    // applies the default value.
    attrib.defaultValue = 1;
    a.setParameterAttrib(&attrib);
    QVERIFY(a.state());
  }

  void twoButtonSwitch() {
    struct Switch : EditorPartsSwitchButton {
      void setValueFromVariant(const QVariant &v) override { setValueFromString(v.toString()); }
    } s;
    // The first name belongs to the upper button, which is side 1. An unknown value falls back to
    // it without throwing, unlike the combo box.
    s.setValueTextList({"Mono", "Poly"});
    QCOMPARE(s.upperButton()->text(), QStringLiteral("Mono"));
    QSignalSpy spy(&s, &EditorPartsSwitchButton::psDataChangeRequired);
    s.setValueFromString("Poly");
    QCOMPARE(reports(spy), QStringList{"Poly"});
    QCOMPARE(s.valueString(), QStringLiteral("Poly"));
    s.setValueFromString("Stereo"); // unknown: side 1
    QCOMPARE(s.valueString(), QStringLiteral("Mono"));
    QCOMPARE(s.valueDistance("Mono", "Poly"), 1);
    QCOMPARE(s.valueDistance("Poly", "Mono"), -1);
    QCOMPARE(s.steppedValue("Mono", 3), QStringLiteral("Poly"));
    QCOMPARE(s.steppedValue("Poly", 0), QStringLiteral("Poly"));
  }

  // --------------------------------------------------------- lookup boxes
  void lookupSearch() {
    LookupComboBox box;
    box.setValueTextList({"Piano 1", "E.Piano", "Organ"});
    // Starting on "Organ" makes the later choice of "Piano 1" a real change.
    box.setCurrentIndex(2);
    box.show();
    box.activateWindow();
    box.setFocus();
    // The candidate list opens only while the box has focus, so typing has to wait until the
    // window is active.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QSignalSpy spy(&box, &EditorPartsComboBox::psDataChangeRequired);
    box.lineEdit()->selectAll(); // typing replaces the shown name
    // The search ignores letter case and matches inside names too, so "pia" finds "Piano 1" and
    // "E.Piano", kept in list order.
    QTest::keyClicks(&box, "pia");
    QVERIFY(box.isCandidateListShown());
    QListView *list = box.candidateList();
    QCOMPARE(list->model()->rowCount(), 2);
    QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("Piano 1"));
    QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("E.Piano"));
    // The first candidate is already current, so Return accepts it without an arrow key.
    QCOMPARE(list->currentIndex().row(), 0);
    QTest::keyClick(&box, Qt::Key_Return);
    QVERIFY(!box.isCandidateListShown());
    QCOMPARE(box.currentText(), QStringLiteral("Piano 1"));
    // A single report shows that typing and filtering announce nothing; only the accepted
    // candidate does.
    QCOMPARE(reports(spy), QStringList{"Piano 1"});

    // Escape keeps the value and restores its text.
    box.lineEdit()->selectAll();
    QTest::keyClicks(&box, "org");
    QVERIFY(box.isCandidateListShown());
    // Escape goes to the list here, while Return above went to the box: keys have to work at
    // either widget.
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!box.isCandidateListShown());
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(box.lineEdit()->text(), QStringLiteral("Piano 1"));
  }

  void lookupOpensNoListWithoutFocusOrForTheSameText() {
    LookupComboBox box;
    box.setValueTextList({"Piano 1", "E.Piano", "Organ"});
    box.setCurrentIndex(0);
    box.setEditText("Organ"); // no focus: no list
    QVERIFY(!box.isCandidateListShown());
    box.show();
    box.activateWindow();
    box.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    // The edit text was still "Organ", so this does change the text, and the box now has focus.
    // What keeps the list closed is the match with the current item.
    box.setEditText("Piano 1"); // the current item's text: no list
    QVERIFY(!box.isCandidateListShown());
  }

  void openEditor() {
    PsLookupComboBox box;
    box.setValueTextList({"Bright", "Warm"});
    box.setCurrentIndex(1);
    box.targetCategory = 3;
    QSignalSpy spy(&box, &PsLookupComboBox::psFileSpecified);
    QCOMPARE(box.actions().value(0)->text(), QStringLiteral("Open Editor"));
    box.openEditorAction()->trigger();
    QCOMPARE(spy.count(), 1);
    // The signal carries the box's targetCategory first and the shown name second.
    QCOMPARE(spy.last().at(0).toInt(), 3);
    QCOMPARE(spy.last().at(1).toString(), QStringLiteral("Warm"));
  }

  void toneNumberStepping_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("to");
    // A group's presets and user tones form one run although their numbers lie apart: 39 is
    // followed by 1170. Five steps from 38 go 39, 1170, 1171, 1172, 1173.
    QTest::newRow("preset into the user tones") << 38 << 5 << 1173;
    // Backwards the run crosses the same joint: five steps from 1175 reach 1170, and the other
    // five go 39, 38, 37, 36, 35.
    QTest::newRow("user tone back into the presets") << 1175 << -10 << 35;
    QTest::newRow("held at the group's end") << 1178 << 5 << 1179;
    QTest::newRow("held at the group's start") << 2 << -9 << 0;
    QTest::newRow("group 4 user tones") << 373 << 1 << 1270;
    QTest::newRow("no steps") << 38 << 0 << 38;
  }
  void toneNumberStepping() {
    QFETCH(int, from);
    QFETCH(int, steps);
    QFETCH(int, to);
    ToneNumComboBox box;
    QStringList names;
    // The list must reach past the highest number used in the rows. Each name begins with its own
    // index in four digits, such as "0038 Tone", so names.at(n) is the text of tone n.
    for (int i = 0; i < 1820; ++i)
      names << QStringLiteral("%1 Tone").arg(i, 4, 10, QChar('0'));
    box.setValueTextList(names);
    QCOMPARE(box.steppedValue(names.at(from), steps), names.at(to));
    QCOMPARE(box.valueDistance(names.at(39), names.at(1170)), 1);
    QCOMPARE(box.valueDistance(names.at(1170), names.at(39)), -1);
    // Neighbouring numbers need not be neighbours in a group: 40 follows 39 in the list but
    // belongs elsewhere, so there is no distance between them.
    QCOMPARE(box.valueDistance(names.at(39), names.at(40)), 0); // other group
    QCOMPARE(box.steppedValue("not a tone", 3), QStringLiteral("not a tone"));
  }

  void toneGroupTable() {
    // The slots follow the presets directly and hold every user tone.
    for (const ToneGroup &g : ToneNumComboBox::toneGroups()) {
      // First and last are both inclusive, hence the + 1.
      QCOMPARE(g.lastPreset - g.firstPreset + 1, g.presetCount);
      QCOMPARE(g.lastUser - g.firstUser + 1, g.userCount);
      // Slots are positions within a group, not tone numbers. After last preset 39 comes slot 40,
      // which stands for tone 1170, so 38 + 5 = slot 43 gives 1170 + 3 = 1173. A gap here would
      // make steps land on the wrong tone.
      QCOMPARE(g.firstSlot, g.lastPreset + 1);
      QCOMPARE(g.lastSlot - g.firstSlot + 1, g.userCount);
    }
  }

  void numberedList() {
    PsListComboBox box;
    box.setNumberedList({"Alpha", "Beta"});
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.itemText(1), QStringLiteral("Beta"));
    // Column 0 of the model holds the number, counted from 0 and padded to four places before the
    // colon, while itemText reads the name from another column.
    QCOMPARE(box.model()->index(1, 0).data().toString(), QStringLiteral("   1:"));
  }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// it must come after the class definition.
VQ_TEST_MAIN(TestBoundChoices)
#include "tst_boundchoices.moc"

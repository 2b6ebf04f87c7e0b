// The framework under the names the screens use: each reaches the one
// implementation (overrides of either reload name run, the fader's
// conversions, sync groups by mode, controller registration, actions
// without a target, the button style sheet, the change-notice hook, the
// lookup box's target category, the model switches).

#include "lb/source/data/keyboardinfo.h"
#include "tests/container/recordinglink.h"
#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/framework/simplefader.h"

#include <QAction>
#include <QSignalSpy>
#include <QToolButton>

using namespace fwtest;
using kiv::lorb::data::KeyboardInfo;
using kiv::ted::data::RecordingLink;
using kiv::ted::gui::PartsSyncButton;
using kiv::ted::gui::PartsSynchronizer;
using kiv::ted::gui::PsLookupComboBox;
using kiv::ted::gui::SimpleFader;

namespace {

constexpr uint KffSens = 3;  // TONE, no blocks, 0..127
constexpr uint PitchEnv = 6; // TONE, blocks {3}

// Counts the calls of each overridable reload step.
class CountingEditor : public TestEditor {
public:
  // The value picks which override counts. None leaves the counter at 0, for tests that only need
  // the other overrides.
  enum Override { None, Reload, ReloadFromPsData, ReloadWidget, ReloadPart };
  explicit CountingEditor(Override o) : TestEditor(PS::TONE), m_override(o) {}

  void reload() override {
    // One counter serves four overrides that may call each other through the base, so only the
    // chosen one adds to it. The base call always follows, so the editor really reloads and the
    // later steps still run.
    if (m_override == Reload)
      ++calls;
    TestEditor::reload();
  }
  void reloadFromPsData() override {
    if (m_override == ReloadFromPsData)
      ++calls;
    TestEditor::reloadFromPsData();
  }
  void reloadWidget(EditorPartsMixin *part) override {
    if (m_override == ReloadWidget)
      ++calls;
    TestEditor::reloadWidget(part);
  }
  void reloadPart(EditorPartsMixin *part) override {
    if (m_override == ReloadPart)
      ++calls;
    TestEditor::reloadPart(part);
  }
  // Each argument gets its own decimal digit, so a lost or swapped argument changes the result:
  // step 2, kind 1, level true gives 200 + 10 + 1 = 211.
  int envelopeStepValue(int step, int kind, bool level) const override {
    return step * 100 + kind * 10 + (level ? 1 : 0);
  }

  int calls = 0;

private:
  Override m_override;
};

// A screen with a slot named like the container's change signal handler
// (as the tone and DSP screens have): the base's notice hook is still
// reached under its own name.
class SlotScreen : public TestEditor {
  Q_OBJECT
public:
  SlotScreen() : TestEditor(PS::TONE) {}
  QStringList slotKeys;
public slots:
  // Only the id is kept, as text; the other three arguments are there to match the signal.
  void onPsDataChanged(kiv::lorb::sysex::PS::Category, uint id,
                       kiv::lorb::sysex::BlockNumber, uint) {
    slotKeys << QString::number(id);
  }
};

// A fader that shows values in tenths.
class TenthsFader : public SimpleFader {
public:
  qint64 toDisplayNumber(qint64 value) const override { return value * 10; }
  // Integer division drops the last digit, so 420 and 425 both give 42.
  qint64 fromDisplayNumber(qint64 number) const override { return number / 10; }
  // Records the stored value, not the tenths, then lets the base update the display.
  void showValue(qint64 value) override {
    shown << value;
    SimpleFader::showValue(value);
  }
  QList<qint64> shown;
};

// A Qt message handler is a plain function pointer and cannot carry state, so the collected
// messages and the handler to chain to live at file scope.
QStringList g_styleWarnings;
QtMessageHandler g_previousHandler = nullptr;
// The match is case-sensitive and keeps only messages about parsing or styles. Every message is
// still passed to the previous handler, so the test log loses nothing.
void styleWarningCatcher(QtMsgType type, const QMessageLogContext &context, const QString &msg) {
  if (msg.contains(QStringLiteral("parse")) || msg.contains(QStringLiteral("style")))
    g_styleWarnings << msg;
  if (g_previousHandler)
    g_previousHandler(type, context, msg);
}

} // namespace

// A slot whose name ends in _data fills the table for the test of the same name, which QtTest then
// runs once per row.
class TestFrameworkNames : public QObject {
  Q_OBJECT
private slots:
  void eitherReloadOverrideRuns_data() {
    // The enumerator travels as an int, a type QFETCH already knows, and is cast back in the test.
    QTest::addColumn<int>("which");
    QTest::newRow("reload") << int(CountingEditor::Reload);
    QTest::newRow("reloadFromPsData") << int(CountingEditor::ReloadFromPsData);
    QTest::newRow("reloadWidget") << int(CountingEditor::ReloadWidget);
    QTest::newRow("reloadPart") << int(CountingEditor::ReloadPart);
  }
  void eitherReloadOverrideRuns() {
    QFETCH(int, which);
    const auto o = CountingEditor::Override(which);
    // The per-part steps need a bound part to run, while the other two run for the editor as a
    // whole; the expected counts below differ on this.
    const bool perPart = o == CountingEditor::ReloadWidget || o == CountingEditor::ReloadPart;
    RecordingLink link;
    TestEditor root(PS::TONE);
    auto *c = openContainer(PS::TONE, &root);
    auto *editor = new CountingEditor(o);
    // The part is registered from the setup hook and not here, so the child has no parts when its
    // first reload comes.
    editor->setup = [](TestEditor *e) {
      e->registerParts(new TestNumberPart(e), KffSens, BN(), 0);
    };
    // The child's override runs when it is given its container...
    root.setPsDataContainer(c);
    root.addChildEditor(editor);
    const int afterAdd = editor->calls;
    QCOMPARE(afterAdd, perPart ? 0 : 1); // no parts bound before setupParts
    // ... by its parent's reload ...
    root.reload();
    QCOMPARE(editor->calls, afterAdd + 1);
    // ... by setPsDataContainer ...
    editor->setPsDataContainer(c);
    QCOMPARE(editor->calls, afterAdd + 2);
    // ... by an undo, which shows the editor's tree again ...
    auto *part = static_cast<TestNumberPart *>(editor->parts().first());
    // The edit gives the undo something to take back: the part goes from 127 to 7 and must show
    // 127 again afterwards.
    part->setValue(7);
    // The count is taken after the edit, so a reload caused by the edit itself would not be
    // mistaken for one from the undo.
    const int beforeUndo = editor->calls;
    root.undoCurrentData();
    QCOMPARE(editor->calls - beforeUndo, 1);
    QCOMPARE(part->value(), 127);
    // ... and by a paste, which reloads the editor.
    const int beforePaste = editor->calls;
    editor->pasteCopyBuffer(QStringLiteral("nothing"));
    QCOMPARE(editor->calls - beforePaste, 1);
    // A re-binding shows the part through reloadWidget (the per-part steps).
    const int beforeRebind = editor->calls;
    // The block number is the one the part already has. Only the per-part steps may run; a full
    // reload here would make the two editor-wide rows fail.
    editor->rebindParts({part}, BN());
    QCOMPARE(editor->calls - beforeRebind, perPart ? 1 : 0);
  }

  void envelopeStepValueReachesTheOverride() {
    CountingEditor e(CountingEditor::None);
    // The call goes through a const reference to the base, as framework code would make it, so it
    // reaches the override only by virtual dispatch.
    const EditorWidgetBase &base = e;
    QCOMPARE(base.envelopeStepValue(2, 1, true), 211);
    TestEditor plain(PS::TONE);
    // An editor without an override answers 0 for the same arguments.
    QCOMPARE(static_cast<const EditorWidgetBase &>(plain).envelopeStepValue(2, 1, true), 0);
  }

  void changeNoticeHookKeepsItsNameBesideAScreenSlot() {
    RecordingLink link;
    SlotScreen screen;
    auto *c = openContainer(PS::TONE, &screen);
    screen.setPsDataContainer(c);
    // The container's changed signal is overloaded, so qOverload has to name the four-argument
    // form that matches the slot.
    connect(c,
            qOverload<kiv::lorb::sysex::PS::Category, uint, kiv::lorb::sysex::BlockNumber, uint>(
                &PsDataContainer::changed),
            &screen, &SlotScreen::onPsDataChanged);
    c->setValueForKey(QStringLiteral("5"), c->makeKey(int(KffSens), BN(), 0));
    QCOMPARE(screen.slotKeys, QStringList{QString::number(KffSens)});
    // The hook is called directly with a made-up key. The comparison wants exactly one entry, so
    // the value change above must not have added one to this list.
    screen.notifyPsDataChanged(c, QStringLiteral("key"));
    QCOMPARE(screen.notified, QStringList{QStringLiteral("key")});
  }

  void faderConversionsAreOverridable() {
    TenthsFader f;
    f.setRange(0, 100);
    // Setting the range may already show a value; clearing the list leaves only what setValue
    // causes.
    f.shown.clear();
    QSignalSpy numbers(&f, qOverload<qint64>(&SimpleFader::valueChanged));
    f.setValue(7);
    QCOMPARE(f.lineEdit()->text(), QStringLiteral("70"));
    QCOMPARE(f.shown, QList<qint64>{7});
    QCOMPARE(numbers.size(), 1);
    // The signal carries the stored 7, although the line edit shows 70.
    QCOMPARE(numbers.first().first().value<qint64>(), qint64(7));
    // QLineEdit::setText does not count as typing, so the Return key is needed to commit the text.
    // The 420 then passes through fromDisplayNumber and is stored as 42.
    f.lineEdit()->setText(QStringLiteral("420"));
    QTest::keyClick(f.lineEdit(), Qt::Key_Return);
    QCOMPARE(f.value(), quint64(42));
    QCOMPARE(f.numberBase(), 0);
    f.setNumberBase(1);
    QCOMPARE(f.numberBase(), 1);
    PsParameterAttrib a{1, 8, 0u, 255u, 77u, 0u, {}};
    f.setParameterAttrib(&a);
    QCOMPARE(f.defaultValue(), quint64(77));
    // Text that is not a number selects the parameter's default, 77, instead of 0.
    f.setValueFromString(QStringLiteral("no number"));
    QCOMPARE(f.value(), quint64(77));
  }

  void syncGroupModes_data() {
    QTest::addColumn<int>("mode");
    // The count includes the part itself: a group of two gives 2 for either part, and a part
    // outside the group gives 0.
    QTest::addColumn<int>("partnersOfFirst");
    QTest::addColumn<bool>("firstInGroup");
    // Replace: the group holds only the second call's part; Extend: both.
    QTest::newRow("replace") << int(PartsSynchronizer::Replace) << 0 << false;
    QTest::newRow("extend") << int(PartsSynchronizer::Extend) << 2 << true;
  }
  void syncGroupModes() {
    QFETCH(int, mode);
    QFETCH(int, partnersOfFirst);
    QFETCH(bool, firstInGroup);
    RecordingLink link;
    TestEditor e(PS::TONE);
    auto *c = openContainer(PS::TONE, &e);
    e.setPsDataContainer(c);
    auto *a = new TestNumberPart(&e);
    auto *b = new TestNumberPart(&e);
    // Both parts show the same parameter in different blocks, so they stand for two separate
    // values that can be kept in step.
    e.registerParts(a, PitchEnv, BN{0}, 0);
    e.registerParts(b, PitchEnv, BN{1}, 0);
    PartsSynchronizer sync(c);
    sync.addSyncGroup({a}, QStringLiteral("G"));
    // The first call creates the group with one part; the mode of this second call decides whether
    // that part stays.
    sync.addSyncGroup({b}, QStringLiteral("G"), PartsSynchronizer::GroupMode(mode));
    sync.setGroupState(QStringLiteral("G"), true);
    QCOMPARE(sync.synchronizedParts(a).size(), partnersOfFirst);
    QCOMPARE(sync.partGroups.contains(a), firstInGroup);
    // The second part is in the group in both modes: alone after Replace, with the first after
    // Extend.
    QCOMPARE(sync.synchronizedParts(b).size(), mode == PartsSynchronizer::Extend ? 2 : 1);
  }

  void controllerRegisteredTwiceSwitchesOnce() {
    RecordingLink link;
    TestEditor e(PS::TONE);
    auto *c = openContainer(PS::TONE, &e);
    // Two synchronisers with one button each; the creating code of the
    // first appends the button's controller again (as screens do).
    PartsSynchronizer once(c), again(c);
    once.addSyncGroup({}, QStringLiteral("G"));
    again.addSyncGroup({}, QStringLiteral("G"));
    auto *plain = new PartsSyncButton(&once, QStringLiteral("G"), &e);
    auto *button = new PartsSyncButton(&again, QStringLiteral("G"), &e);
    // These three calls name the same button by each available route, and the list must still hold
    // it once.
    again.controllers.append(button);
    again.controllers << button;
    again.addController(button);
    QCOMPARE(again.controllers.size(), 1);
    QSignalSpy plainToggles(plain, qOverload<bool>(&kiv::IlluminatedSwitchButton::stateChanged));
    QSignalSpy toggles(button, qOverload<bool>(&kiv::IlluminatedSwitchButton::stateChanged));
    plain->switchAllGroups(true);
    button->switchAllGroups(true);
    // The count is compared with that of a button registered the usual way, not with a fixed
    // number. A controller held twice would show up as extra signals.
    QCOMPARE(toggles.size(), plainToggles.size());
    QVERIFY(again.groupState(QStringLiteral("G")));
    QVERIFY(button->state());
    // The list holds plain pointers, so a destroyed button has to leave it. Deleting a child also
    // detaches it from its Qt parent, so the editor will not delete it again.
    delete button;
    QVERIFY(again.controllers.isEmpty());
  }

  void actionsWithoutATargetGoToTheEditorsMenu() {
    RecordingLink link;
    TestEditor e(PS::TONE);
    auto *c = openContainer(PS::TONE, &e);
    e.setPsDataContainer(c);
    e.addCopyPasteActions(nullptr, QStringLiteral("All Tone"), QStringLiteral(".+"));
    // With this policy Qt builds the context menu from the widget's own actions().
    QCOMPARE(e.contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    for (QAction *a : e.actions())
      texts << a->text();
    // The order matters below, where action 0 is triggered as copy and action 1 as paste.
    QCOMPARE(texts, (QStringList{QStringLiteral("Copy All Tone"), QStringLiteral("Paste All Tone")}));
    // The actions work: copy, change, paste back.
    const QString key = c->makeKey(int(KffSens), BN(), 0);
    c->setValueForKey(QStringLiteral("12"), key);
    e.actions().at(0)->trigger();
    c->setValueForKey(QStringLiteral("99"), key);
    e.actions().at(1)->trigger();
    // The copy was taken at 12, so pasting must overwrite the later 99.
    QCOMPARE(c->valueForKey(key), QStringLiteral("12"));
    // With the editor itself as the target, the same place.
    e.sharedAction(QStringLiteral("Extra"), SLOT(copyData()), &e);
    QCOMPARE(e.actions().size(), 3);
    // A bound control's actions go into its own context menu.
    auto *p = new TestNumberPart(&e);
    e.registerParts(p, KffSens, BN(), 0);
    e.addCopyPasteActions(p, QStringLiteral("Sens"), QStringLiteral("SENS"));
    QCOMPARE(p->contextMenu.actions().size(), 3); // "Default", copy, paste
  }

  void buttonStyleSheetParsesAndColours() {
    TestEditor e(PS::TONE);
    const QString sheet = e.buttonStyleSheet(QStringLiteral("QToolButton"));
    QVERIFY(sheet.contains(QStringLiteral("QToolButton {")));
    QVERIFY(sheet.contains(QStringLiteral("QToolButton:hover {")));
    g_styleWarnings.clear();
    g_previousHandler = qInstallMessageHandler(styleWarningCatcher);
    QToolButton button;
    button.setText(QStringLiteral("Tone"));
    button.setStyleSheet(sheet);
    button.resize(80, 40);
    // Grabbing renders the widget and so makes Qt apply the style sheet; this has to happen while
    // the catcher is installed.
    const QImage image = button.grab().toImage();
    vqtest::shoot(button, QStringLiteral("fwstep1_buttonstylesheet"));
    // The handler is put back before the checks, because a failing QVERIFY2 returns at once and
    // would leave the catcher in place.
    qInstallMessageHandler(g_previousHandler);
    QVERIFY2(g_styleWarnings.isEmpty(), qPrintable(g_styleWarnings.join(QLatin1Char('\n'))));
    // The gradient runs from #F0F0F0 at the top to #D0D0D0 at the bottom,
    // inside a #666666 border.
    const QColor top = image.pixelColor(40, 3);
    const QColor bottom = image.pixelColor(40, 36);
    // 0xF0 is 240 and 0xD0 is 208. Three rows down the blend is about 240 - 32 * 3 / 40 = 237, and
    // at row 36 about 211. Both samples lie above and below the centred text.
    QVERIFY2(top.red() > 225 && top.red() <= 240, qPrintable(top.name()));
    QVERIFY2(bottom.red() >= 208 && bottom.red() < top.red(), qPrintable(bottom.name()));
    QCOMPARE(image.pixelColor(0, 20), QColor(0x66, 0x66, 0x66));
  }

  void lookupBoxOpensItsTargetCategory() {
    PsLookupComboBox box;
    box.addItems({QStringLiteral("A"), QStringLiteral("B")});
    box.setCurrentIndex(1);
    box.targetCategory = 9;
    QSignalSpy spy(&box, &PsLookupComboBox::psFileSpecified);
    box.openEditorAction()->trigger();
    QCOMPARE(spy.size(), 1);
    // The signal carries the category first and then the text of the current entry, here index 1,
    // not the index.
    QCOMPARE(spy.first().at(0).toInt(), 9);
    QCOMPARE(spy.first().at(1).toString(), QStringLiteral("B"));
  }

  void modelSwitchesUnderTheScreensNames_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<uint>("revision");
    QTest::addColumn<bool>("keepsArp");
    // One column stands for five switches that change together; usesMemoryPatch is its opposite.
    QTest::addColumn<bool>("extended");
    QTest::newRow("first revisions") << "RT-9K" << 1u << false << true;
    QTest::newRow("0x8ABD") << "RT-9K" << 0x8ABDu << false << false;
    QTest::newRow("0x8AC0") << "RT-9K" << 0x8AC0u << true << true;
    QTest::newRow("second model") << "RT-770G" << 0u << false << true;
  }
  void modelSwitchesUnderTheScreensNames() {
    QFETCH(QString, model);
    QFETCH(uint, revision);
    QFETCH(bool, keepsArp);
    QFETCH(bool, extended);
    const KeyboardInfo *k = KeyboardInfo::find(model, revision);
    // find returns a pointer, and a failed check here ends the test before it is dereferenced.
    QVERIFY(k);
    QCOMPARE(k->keepsZoneArpDataSaved(), keepsArp);
    // Two names for one condition, which must agree in each row.
    QCOMPARE(k->keepsZoneArpDataSaved(), k->skipsArpDataSavedReset());
    QCOMPARE(k->hasExtendedEqFrequencies(), extended);
    QCOMPARE(k->hasDamperNoiseVolume(), extended);
    QCOMPARE(k->hasExtendedAssignTargets(), extended);
    QCOMPARE(k->hasHighKeyFollow(), extended);
    QCOMPARE(k->hasPedalToggleMode(), extended);
    QCOMPARE(k->usesMemoryPatch(), !extended);
  }
};

// The Q_OBJECT classes above are declared in a .cpp, so their moc output has to be included after
// them or the program will not link.
VQ_TEST_MAIN(TestFrameworkNames)
#include "tst_frameworknames.moc"

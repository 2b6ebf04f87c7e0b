// The drum sub-editor and its instrument units on the screen host: the
// conversions of the unit's dials, its binding table walked on every page,
// the page buttons and their undo, the synchroniser's tune-dial rule, the
// envelope areas, the host attachment and a picture with a loaded drum set.

#include "tests/support/testmain.h"

#include "lb/source/gui/detachabletabwidget.h"
#include "ted/data/container/devutilities.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/drum/drumeditorunitwidgetforpublish.h"
#include "ted/gui/drum/drumeditorwidgetforpublish.h"
#include "ted/gui/drum/drumsubeditorconversions.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/pubsub/hostattach.h"
#include "tests/support/screenhost/screenhost.h"

#include "ui_drumeditorwidgetforpublish.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QtTest>

using namespace kiv::ted::gui;
using BN = kiv::lorb::sysex::BlockNumber;
using vqtest::ScreenHost;

namespace {

// Looks a widget up by object name and casts across to its EditorPartsMixin side. A misspelt name,
// or a child that is no editor part, gives null, and the callers use the result unchecked, so a
// renamed widget in the form shows up here as a crash instead of a failed comparison.
EditorPartsMixin *partOf(QWidget *unit, const char *name) {
  return dynamic_cast<EditorPartsMixin *>(unit->findChild<QWidget *>(QLatin1String(name)));
}

// Puts a new sub-editor on the host and hands back null when the host refuses it. The callers
// check the result with QVERIFY themselves, because that macro only returns from the function it
// stands in and could not end the test from here.
DrumEditorWidgetForPublish *installDrum(ScreenHost &host) {
  auto *screen = new DrumEditorWidgetForPublish;
  if (!host.install(screen))
    return nullptr;
  return screen;
}

// The sub-editor with every unit's instrument list holding two names (the
// compiled-in list is empty).
void giveInstrumentNames(DrumEditorWidgetForPublish *screen) {
  // The order matters to callers: "Kick" becomes number 0 and "Snare" number 1, and those numbers
  // are what a stored instrument value of 0 or 1 then shows as.
  for (DrumEditorUnitWidgetForPublish *u : screen->drumUnits())
    partOf(u, "instselect")->setValueTextList({QStringLiteral("Kick"), QStringLiteral("Snare")});
}

} // namespace

// QtTest runs the private slots in the order they stand, and a slot ending in _data feeds the rows
// of the slot it is named after. Tests that need a widget build their own ScreenHost, so container
// values, recorded writes and undo items do not pass from one to the next. The dial tests share a
// pattern: move the part somewhere else, clear the recorded writes, move it to the wanted
// position, then look for the write under the key made from parameter id, block number and index.
class TestDrumSubEditor : public QObject {
  Q_OBJECT
private slots:

  // ---------------------------------------------------------- conversions

  void pitchRateDial_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("rate");
    // The stored rate falls as the position rises, and the steps are uneven: the first step off
    // the centre takes 21 (512 to 491, or 512 to 533), the next one upwards only 3 (491 to 488).
    // The last two rows are the ends of the dial.
    QTest::addRow("0") << 0 << 512;
    QTest::addRow("1") << 1 << 491;
    QTest::addRow("-1") << -1 << 533;
    QTest::addRow("2") << 2 << 488;
    QTest::addRow("63") << 63 << 80;
    QTest::addRow("-64") << -64 << 1023;
  }
  // Through the unit's dial: the stored rate, and the position a reload
  // shows for it.
  void pitchRateDial() {
    QFETCH(int, position);
    QFETCH(int, rate);
    ScreenHost host;
    auto *unit = new DrumEditorUnitWidgetForPublish(3);
    QVERIFY(host.install(unit));
    // Parameter 17 takes two block numbers: the unit's instrument, 3 here, and a second one that
    // is 1 for this dial.
    const QString key = host.container()->makeKey(17, BN{3, 1}, 0);
    // The dial is first moved to a position other than the wanted one, 5 when the row asks for 0
    // and 0 otherwise. Without this a row for a position the dial already holds might be no change
    // and leave no write to find.
    partOf(unit, "pitchAttackTime")->setValueFromString(QString::number(position == 0 ? 5 : 0));
    host.clearWrites();
    partOf(unit, "pitchAttackTime")->setValueFromString(QString::number(position));
    QVERIFY(host.expectSent(key, rate));
    // The reload takes the opposite way, from the stored rate back to a position, so the row
    // checks both conversions: 491 must come back as 1.
    unit->reload();
    QCOMPARE(partOf(unit, "pitchAttackTime")->valueString(), QString::number(position));
  }

  void pitchRateRoundTripsEveryPosition() {
    // Both ends are included, which makes 128 positions. The way back has to be exact for each of
    // them, or a reload would shift a dial the user had just set.
    for (int v = -64; v <= 63; ++v)
      QCOMPARE(drumsub::dialValueFromPitchRate(drumsub::pitchRateFromDial(v)), v);
    QCOMPARE(drumsub::dialValueFromPitchRate(512), 0);
    // Rates 0..47 lie beyond position 63; the dial holds them at 63.
    for (int rate : {0, 20, 47})
      QCOMPARE(drumsub::dialValueFromPitchRate(rate), 64);
    // More than one rate leads to the same position: 48 gives 63 here, and so does 80, which is
    // the rate the dial itself stores for 63. The conversion returns 64 for the rates below 48,
    // one more than the dial's last position.
    QCOMPARE(drumsub::dialValueFromPitchRate(48), 63);
  }

  void halvedDials_data() {
    QTest::addColumn<QString>("dial");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("stored");
    // A position is stored doubled, 62 as 124, except at the top of the dial, where one more is
    // added so that the full stored range can be reached: 63 gives 127, not 126, and cutoff 127
    // gives 255, not 254. The rows just below the top show that the extra one belongs to the last
    // position alone.
    QTest::addRow("volume 63") << "volume" << 9 << 63 << 127;
    QTest::addRow("volume 62") << "volume" << 9 << 62 << 124;
    QTest::addRow("volume 0") << "volume" << 9 << 0 << 0;
    QTest::addRow("cutoff 126") << "tvfCutOff" << 6 << 126 << 252;
    QTest::addRow("cutoff 127") << "tvfCutOff" << 6 << 127 << 255;
    QTest::addRow("amp decay level 1") << "tvaDecayLevel" << 27 << 1 << 2;
  }
  void halvedDials() {
    QFETCH(QString, dial);
    QFETCH(int, id);
    QFETCH(int, position);
    QFETCH(int, stored);
    ScreenHost host;
    auto *unit = new DrumEditorUnitWidgetForPublish(0);
    QVERIFY(host.install(unit));
    // Row "volume 0" starts from 1 and the others from 0, so the later call is a real change of
    // the dial.
    partOf(unit, qPrintable(dial))->setValueFromString(QString::number(position == 0 ? 1 : 0));
    host.clearWrites();
    partOf(unit, qPrintable(dial))->setValueFromString(QString::number(position));
    QVERIFY(host.expectSent(host.container()->makeKey(uint(id), BN{0}, 0), stored));
  }

  // The way back from the container drops the odd bit: 255 shows as 127, 127 as 63, and a stored 1
  // as 0. The values go straight into the container, past the dials, and the reload makes the unit
  // read them.
  void halvedDialsShowHalfTheStoredValue() {
    ScreenHost host;
    auto *unit = new DrumEditorUnitWidgetForPublish(0);
    QVERIFY(host.install(unit));
    auto *c = host.container();
    c->setValue(QStringLiteral("255"), 6, BN{0}, 0, false);
    c->setValue(QStringLiteral("1"), 7, BN{0}, 0, false);
    c->setValue(QStringLiteral("127"), 9, BN{0}, 0, false);
    unit->reload();
    QCOMPARE(partOf(unit, "tvfCutOff")->valueString(), QStringLiteral("127"));
    QCOMPARE(partOf(unit, "tvfResonance")->valueString(), QStringLiteral("0"));
    QCOMPARE(partOf(unit, "volume")->valueString(), QStringLiteral("63"));
  }

  void tuning_data() {
    QTest::addColumn<int>("coarse");
    QTest::addColumn<int>("fine");
    QTest::addColumn<int>("stored");
    // Two dials share one 16-bit value: coarse * 512 + (fine - 512), with negative results wrapped
    // by 65536. Coarse 0 with fine 256 gives -256, stored as 65280; coarse -24 gives -12288,
    // stored as 53248. Fine 512 is the centre and adds nothing.
    QTest::addRow("centre") << 0 << 512 << 0;
    QTest::addRow("+1 semitone") << 1 << 512 << 512;
    QTest::addRow("half a semitone down") << 0 << 256 << 65280;
    QTest::addRow("-24 semitones") << -24 << 512 << 53248;
    QTest::addRow("+24 and a bit") << 24 << 767 << 24 * 512 + 255;
  }
  void tuning() {
    QFETCH(int, coarse);
    QFETCH(int, fine);
    QFETCH(int, stored);
    ScreenHost host;
    auto *unit = new DrumEditorUnitWidgetForPublish(2);
    QVERIFY(host.install(unit));
    const QString key = host.container()->makeKey(5, BN{2}, 0);
    // The coarse dial goes first, because the write checked at the end comes from the fine dial
    // and must carry the coarse part along. A fine dial that stored only its own share would pass
    // the rows with coarse 0 and fail the one at +24, where 12543 is expected.
    partOf(unit, "dcoCoarse")->setValueFromString(QString::number(coarse));
    host.clearWrites();
    // Fine is moved off its target first, to 600 when the target is the centre and to 512
    // otherwise, and that write is thrown away.
    partOf(unit, "dcoFine")->setValueFromString(QString::number(fine == 512 ? 600 : 512));
    host.clearWrites();
    partOf(unit, "dcoFine")->setValueFromString(QString::number(fine));
    QVERIFY(host.expectSent(key, stored));
  }

  // Exactly half a semitone up shows as the lower semitone and fine 768,
  // which the fine dial (256..767) holds at 767.
  void storedTuningShows_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("coarse");
    QTest::addColumn<int>("fine");
    // A stored value is split by rounding to a semitone, and the fine dial shows the rest around
    // 512. 257 is just past the half, so it shows as coarse 1 and fine 257, since 512 + 257 - 512
    // is 257 again. 65280 stands for -256, which is semitone -1 plus 256 and meets the same upper
    // limit as 256 does.
    QTest::addRow("0") << 0 << 0 << 512;
    QTest::addRow("512") << 512 << 1 << 512;
    QTest::addRow("256") << 256 << 0 << 767;
    QTest::addRow("257") << 257 << 1 << 257;
    QTest::addRow("65280") << 65280 << -1 << 768 - 1;
    // 63 * 512 + 300 is 32556, still positive as a signed 16-bit number and far above what the
    // dials can express, so both stand at their upper ends.
    QTest::addRow("63 semitones up, held at 24") << 63 * 512 + 300 << 24 << 767;
  }
  void storedTuningShows() {
    QFETCH(int, stored);
    QFETCH(int, coarse);
    QFETCH(int, fine);
    ScreenHost host;
    auto *unit = new DrumEditorUnitWidgetForPublish(0);
    QVERIFY(host.install(unit));
    host.container()->setValue(QString::number(stored), 5, BN{0}, 0, false);
    unit->reload();
    QCOMPARE(partOf(unit, "dcoCoarse")->valueString(), QString::number(coarse));
    QCOMPARE(partOf(unit, "dcoFine")->valueString(), QString::number(fine));
  }

  // ------------------------------------------------------- lists and names

  void instrumentNamesSkipShortLines() {
    // A name is the third tab-separated field. The empty line, the line with two fields and the
    // final "4" have none and are skipped, so a name's place in the list is not its line number.
    // The other lines cover a further column with a carriage return, a Latin-1 byte above 127, and
    // a zero byte that ends the name. QByteArrayLiteral takes its length from the literal, so the
    // bytes after the zero really reach the parser.
    const QByteArray text = QByteArrayLiteral("0\tx\tKick 1\n"
                                              "\n"
                                              "1\tonly two\n"
                                              "2\ty\tSnare\xE9\tspare\r\n"
                                              "3\tz\tHat\0junk\n"
                                              "4");
    QCOMPARE(drumsub::instrumentNamesFrom(text),
             (QStringList{QStringLiteral("Kick 1"), QString::fromLatin1("Snare\xE9"),
                          QStringLiteral("Hat")}));
    // A null array is accepted and gives an empty list.
    QVERIFY(drumsub::instrumentNamesFrom(QByteArray()).isEmpty());
    // The compiled-in list is empty.
    QVERIFY(DrumEditorUnitWidgetForPublish::instrumentNames().isEmpty());
  }

  void assignGroupListAndNoteTitles() {
    ScreenHost host;
    auto *unit = new DrumEditorUnitWidgetForPublish(0);
    QVERIFY(host.install(unit));
    auto *groups = unit->findChild<QComboBox *>(QStringLiteral("assignGroup"));
    // "OFF" takes index 0, so from there on the index and the number shown agree, up to 15.
    QCOMPARE(groups->count(), 16);
    QCOMPARE(groups->itemText(0), QStringLiteral("OFF"));
    QCOMPARE(groups->itemText(15), QStringLiteral("15"));
    QCOMPARE(unit->findChild<QComboBox *>(QStringLiteral("instselect"))->count(), 0);
    auto *box = unit->findChild<QGroupBox *>(QStringLiteral("instGroupBox"));
    QCOMPARE(box->title(), QStringLiteral("C -1"));
    // One call moves the title, the number the unit reports and the keys of its parts together. A
    // part left on the old key would edit the wrong instrument, which is why the key of a dial is
    // checked as well. The name for 127 has two blanks before the 9.
    unit->setInstNumber(127);
    QCOMPARE(box->title(), QStringLiteral("G  9"));
    QCOMPARE(unit->instNumber(), 127);
    QCOMPARE(unit->partKey(partOf(unit, "pitchAttackTime")->widget()),
             host.container()->makeKey(17, BN{127, 1}, 0));
  }

  // With the compiled-in instrument list empty the unit's "Inst Select"
  // box has no entries: it shows the number the set holds, and after the
  // unit moves to another note, that note's; showing writes nothing.
  void instrumentBoxShowsStoredNumberWithoutNames() {
    ScreenHost host;
    auto *unit = new DrumEditorUnitWidgetForPublish(0);
    QVERIFY(host.install(unit));
    host.container()->setValue(QStringLiteral("5"), 15, BN{0}, 0, false);
    host.container()->setValue(QStringLiteral("6"), 15, BN{127}, 0, false);
    // Cleared after the values are put in, so that expectNothingSent at the end speaks only of the
    // reload and the moves between notes.
    host.clearWrites();
    auto *box = unit->findChild<QComboBox *>(QStringLiteral("instselect"));
    unit->reload();
    QCOMPARE(box->currentText(), QStringLiteral("5"));
    unit->setInstNumber(127);
    QCOMPARE(box->currentText(), QStringLiteral("6"));
    unit->setInstNumber(64);
    // Note 64 was given no value by this test, so the expected text is read from the container
    // instead of being written out.
    QCOMPARE(box->currentText(), host.container()->value(15, BN{64}, 0));
    QVERIFY(host.expectNothingSent());
    QVERIFY(host.expectUndoCount(0));
  }

  void envelopeStepValues() {
    ScreenHost host;
    auto *unit = new DrumEditorUnitWidgetForPublish(5);
    QVERIFY(host.install(unit));
    auto *c = host.container();
    // The numbers make each source recognisable in the table: 201 halves to 100, the rate 491 is
    // dial position 1 and counts as 64 + 1 = 65, and 10, 20, 30, 40 and 51 halve to 5, 10, 15, 20
    // and 25. 255 halves to 127, the highest value expected.
    c->setValue(QStringLiteral("201"), 16, BN{5, 0}, 0, false);
    c->setValue(QStringLiteral("491"), 17, BN{5, 1}, 0, false);
    c->setValue(QStringLiteral("10"), 18, BN{5}, 0, false);
    c->setValue(QStringLiteral("20"), 19, BN{5}, 0, false);
    c->setValue(QStringLiteral("30"), 20, BN{5}, 0, false);
    c->setValue(QStringLiteral("40"), 21, BN{5}, 0, false);
    c->setValue(QStringLiteral("51"), 22, BN{5}, 0, false);
    c->setValue(QStringLiteral("255"), 25, BN{5}, 0, false);
    // The table puts the kind before the point, whereas envelopeStepValue takes the point first
    // and then the kind; keep that in mind when adding a row. Point -1, point 4 of kind 1 and kind
    // 3 all give 0, so a caller may ask for a step that does not exist.
    struct Case { int kind, point; bool level; int value; };
    const Case cases[] = {
        {0, 0, true, 100}, {0, 0, false, 0}, {0, 1, true, 64}, {0, 1, false, 65},
        {0, 2, true, 64},  {0, 2, false, 0},  {1, 0, true, 5},  {1, 0, false, 0},
        {1, 1, true, 15},  {1, 1, false, 10}, {1, 2, true, 25}, {1, 2, false, 20},
        {1, 3, true, 64},  {1, 3, false, 64}, {1, 4, true, 0},  {2, 1, true, 127},
        {2, 0, true, 64},  {2, 3, false, 64}, {2, -1, true, 0}, {3, 0, true, 0},
    };
    for (const Case &k : cases)
      QVERIFY2(unit->envelopeStepValue(k.point, k.kind, k.level) == k.value,
               qPrintable(QStringLiteral("kind %1 point %2 level %3: %4")
                              .arg(k.kind)
                              .arg(k.point)
                              .arg(k.level)
                              .arg(unit->envelopeStepValue(k.point, k.kind, k.level))));
  }

  // On a model whose instruments live in a memory patch, choosing an
  // instrument first points the keyboard's memory at the key; a keyboard
  // that answers as another model gets nothing and the user is told.
  void instrumentChoiceOnMemoryPatchModels_data() {
    QTest::addColumn<quint32>("revision");
    QTest::addColumn<bool>("accepted");
    QTest::addRow("the model in use") << quint32(0x8ABD) << true;
    QTest::addRow("another firmware") << quint32(0x8AC0) << false;
  }
  void instrumentChoiceOnMemoryPatchModels() {
    QFETCH(quint32, revision);
    QFETCH(bool, accepted);
    using kiv::lorb::data::KeyboardInfo;
    namespace SP = kiv::lorb::sysex::PS::SystemParameter;
    using kiv::emu::ParameterKey;
    // The model in use and the message presenter are shared by the whole program, so the old model
    // is kept here to be put back at the end, and the tests that follow run on the model they
    // started with.
    const KeyboardInfo *saved = KeyboardInfo::current;
    KeyboardInfo::current = KeyboardInfo::find(QStringLiteral("RT-9K   "), 0x8ABD);
    QVERIFY(KeyboardInfo::current.load()->usesMemoryPatch());
    kiv::lorb::gui::MessageDialog::createInstance();
    kiv::lorb::gui::MessageDialog::setEnabled(true);
    // The recording presenter takes the place of a real message box, which lets the test count the
    // messages and read their text without a user.
    auto messages = std::make_shared<kiv::lorb::gui::RecordingMessagePresenter>();
    messages->defaultAnswer = QMessageBox::Ok;
    kiv::lorb::gui::MessageDialog::setPresenter(messages);
    {
      // The inner block ends the life of the host, its emulated keyboard and the unit before the
      // presenter and the model are put back, so the unit does not live on under another model.
      ScreenHost::Options options;
      options.emulatedKeyboard = true;
      ScreenHost host(options);
      auto *unit = new DrumEditorUnitWidgetForPublish(9);
      QVERIFY(host.install(unit));
      const QStringList names{QStringLiteral("Kick"), QStringLiteral("Snare")};
      // The names are registered under parameter id 15, the same id the instrument box writes to,
      // as the key made further down shows.
      kiv::ted::data::PsItemStringTable::registerList(6, 15, names);
      host.container()->lock(); // filling the list is no choice
      partOf(unit, "instselect")->setValueTextList(names);
      host.container()->unlock();
      unit->reload();
      kiv::emu::EmulatedKeyboard *kbd = host.keyboard();
      // The program was told that the model has revision 0x8ABD. The keyboard now answers with the
      // row's revision: the first row agrees, the second differs, and that difference is what
      // makes the choice be refused.
      kbd->setFirmwareRevision(revision);
      kbd->setValue(ParameterKey::system(195), 2); // SYSTEM_UIM_MODE
      host.clearWrites();
      const QString key = host.container()->makeKey(15, BN{9}, 0);
      const QString before = host.container()->valueForKey(key);
      // The box is set by its text; "Snare" is the second name, so 1 is the number expected in the
      // container and in the write.
      partOf(unit, "instselect")->setValueFromString(QStringLiteral("Snare"));
      if (accepted) {
        QVERIFY(host.expectSent(key, 1));
        // The keyboard receives its memory writes through the event loop, so the test waits for
        // the data word before it reads the address. The word is 9, the key the unit was built
        // for.
        QTRY_VERIFY(kbd->hasValue(ParameterKey::system(SP::MemWordData)));
        QCOMPARE(kbd->value(ParameterKey::system(SP::MemAddress)), quint32(0x27DC79E0));
        QCOMPARE(kbd->value(ParameterKey::system(SP::MemWordData)), quint32(9));
        // Pending events are worked off before the list is looked at, so that a message still
        // waiting in the queue would be seen.
        QApplication::processEvents();
        QVERIFY(messages->shown.isEmpty());
      } else {
        QVERIFY(host.expectNothingSent());
        // A refused choice has to leave the stored number as it was, or the screen and the
        // keyboard would disagree about the instrument. The data word must be missing too, because
        // pointing a different model's memory at the key is exactly what the refusal prevents.
        QCOMPARE(host.container()->valueForKey(key), before);
        QTRY_VERIFY(!messages->shown.isEmpty());
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown.first().text, QStringLiteral("Communication Error"));
        QVERIFY(!kbd->hasValue(ParameterKey::system(SP::MemWordData)));
      }
    }
    kiv::lorb::gui::MessageDialog::setPresenter(nullptr);
    kiv::lorb::gui::MessageDialog::setEnabled(false);
    KeyboardInfo::current = saved;
  }

  // ---------------------------------------------------- the whole sub-editor

  // Every row of every shown unit, on every page; the fine dial's low end
  // is the one exception (a stored half semitone shows as fine 768, which
  // the dial holds at 767: storedTuningShows), so the fine dial is walked
  // from its top end down to 257.
  void walksUnitTableOnEveryPage() {
    ScreenHost host;
    auto *screen = installDrum(host);
    QVERIFY(screen);
    QVERIFY2(host.bindingErrors().isEmpty(), qPrintable(host.bindingErrors().join("\n")));
    giveInstrumentNames(screen);
    int count = 0;
    // The count of 26 is compared with the table and, further down, with the parts of each shown
    // unit, so a row without a part, or a part without a row, is noticed.
    const BindingRow *rows = DrumEditorUnitWidgetForPublish::unitRows(&count);
    QCOMPARE(count, 26);
    for (int page = 0; page < DrumEditorWidgetForPublish::PageCount; ++page) {
      screen->form()->buttonGroup->button(page)->click();
      QCOMPARE(screen->currentPage(), page);
      for (DrumEditorUnitWidgetForPublish *unit : screen->drumUnits()) {
        if (unit->isHidden())
          continue;
        QCOMPARE(unit->parts().size(), 26);
        // Passing count - 1 leaves the table's last row out of the general walk; the fine dial is
        // then handled by the loop below.
        QVERIFY2(vqtest::walkBindingTable(host, unit, rows, count - 1, unit->bindingContext()),
                 qPrintable(QStringLiteral("page %1 key %2").arg(page).arg(unit->instNumber())));
        EditorPartsMixin *fine = partOf(unit, "dcoFine");
        const QString key = unit->partKey(fine->widget());
        // Counted from the centre 512, the two values are +255 and -255, the furthest that still
        // round to the semitone already set. A reload therefore brings back the same fine position
        // and leaves the coarse dial alone. Each change must make exactly one write.
        for (int value : {767, 257}) {
          host.clearWrites();
          fine->setValueFromString(QString::number(value));
          const QString stored = host.container()->valueForKey(key);
          QCOMPARE(host.writesOf(key).size(), 1);
          unit->reload();
          QCOMPARE(fine->valueString(), QString::number(value));
          QCOMPARE(unit->storedValue(fine, fine->valueString()), stored);
        }
      }
    }
  }

  void pagesShowTheirKeys() {
    // Mend: the page starts as the first one, before any set-up.
    QCOMPARE(DrumEditorWidgetForPublish().currentPage(), 0);
    ScreenHost host;
    auto *screen = installDrum(host);
    QVERIFY(screen);
    QCOMPARE(screen->currentPage(), 0);
    QCOMPARE(host.undoCount(), 0);
    const QList<QAbstractButton *> buttons = screen->form()->buttonGroup->buttons();
    QCOMPARE(buttons.size(), 11);
    // Checks a page as a whole: button styles, key numbers, titles and binding keys. A QCOMPARE
    // that fails in here leaves only the lambda; the test is marked as failed, but its remaining
    // lines still run.
    auto expectPage = [&](int page) {
      QCOMPARE(screen->currentPage(), page);
      for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(buttons.at(i)->styleSheet(),
                 i == page ? DrumEditorWidgetForPublish::selectedPageButtonStyle()
                           : DrumEditorWidgetForPublish::pageButtonStyle());
      const QStringList notes = kiv::ted::data::midiNoteNames();
      for (int i = 0; i < 12; ++i) {
        DrumEditorUnitWidgetForPublish *unit = screen->drumUnits().at(i);
        // Eleven pages of twelve make 132 places for 128 keys. Page 10 starts at key 120, so units
        // 0 to 7 show 120 to 127, and units 8 to 11, which would be 128 to 131, are hidden.
        const int key = 12 * page + i;
        QCOMPARE(unit->isHidden(), key > 127);
        if (key <= 127) {
          QCOMPARE(unit->instNumber(), key);
          QCOMPARE(unit->findChild<QGroupBox *>(QStringLiteral("instGroupBox"))->title(),
                   notes.at(key));
          QCOMPARE(unit->partKey(partOf(unit, "volume")->widget()),
                   host.container()->makeKey(9, BN{quint16(key)}, 0));
        }
      }
    };
    expectPage(0);
    QCOMPARE(buttons.at(10)->text(), QStringLiteral("C9\n - \nG9"));
    buttons.at(10)->click();
    expectPage(10);
    QCOMPARE(buttons.at(5)->text(), QStringLiteral("C4\n - \nB4"));
    buttons.at(5)->click();
    expectPage(5);
    // The two clicks make two undo items. Undo goes back from page 5 to 10 and then to 0, and the
    // redo returns to 10 and leaves one item to undo again.
    QCOMPARE(host.undoCount(), 2);
    // Undo and redo click the buttons again and add no undo item.
    screen->undoCurrentData();
    expectPage(10);
    QCOMPARE(host.undoCount(), 1);
    screen->undoCurrentData();
    expectPage(0);
    screen->redoCurrentData();
    expectPage(10);
    QCOMPARE(host.undoCount(), 1);
    // Moving from key to key writes nothing.
    QVERIFY(host.expectNothingSent());
  }

  void pageValuesFollowTheKey() {
    ScreenHost host;
    auto *screen = installDrum(host);
    QVERIFY(screen);
    // Key 121 is unit 1 on page 10, because 12 * 10 + 1 is 121. The value is stored before the
    // page is shown, so the dial can only get its 100 from the page change.
    host.container()->setValue(QStringLiteral("200"), 6, BN{121}, 0, false);
    // The argument is the page, not a key.
    screen->changeInstNumber(10);
    DrumEditorUnitWidgetForPublish *unit = screen->drumUnits().at(1);
    QCOMPARE(partOf(unit, "tvfCutOff")->valueString(), QStringLiteral("100"));
    host.clearWrites();
    partOf(unit, "tvfCutOff")->setValueFromString(QStringLiteral("20"));
    QVERIFY(host.expectSent(host.container()->makeKey(6, BN{121}, 0), 40));
  }

  void tuneDialsNeverReachEachOther() {
    ScreenHost host;
    auto *screen = installDrum(host);
    QVERIFY(screen);
    auto *sync = screen->partsSynchronizer();
    QVERIFY(qobject_cast<DrumPartsSynchronizer *>(sync));
    DrumEditorUnitWidgetForPublish *a = screen->drumUnits().at(0);
    DrumEditorUnitWidgetForPublish *b = screen->drumUnits().at(7);
    struct Case { EditorPartsMixin *origin, *target; bool skipped; };
    // Both tune dials are bound to parameter 5, so matching by parameter alone would carry a
    // coarse position into a fine dial. The rule refuses that pair in both directions, within one
    // unit as well as between two, and leaves coarse to coarse, fine to fine and pairs with
    // another dial alone.
    const Case cases[] = {
        {partOf(a, "dcoCoarse"), partOf(b, "dcoFine"), true},
        {partOf(a, "dcoFine"), partOf(b, "dcoCoarse"), true},
        {partOf(a, "dcoFine"), partOf(a, "dcoCoarse"), true},
        {partOf(a, "dcoCoarse"), partOf(b, "dcoCoarse"), false},
        {partOf(a, "dcoFine"), partOf(b, "dcoFine"), false},
        {partOf(a, "volume"), partOf(b, "volume"), false},
        {partOf(a, "volume"), partOf(b, "dcoFine"), false},
    };
    for (const Case &k : cases)
      QCOMPARE(sync->skipsTarget(k.origin, k.target), k.skipped);
    // With both groups on, a coarse change reaches the other key's coarse
    // dial only.
    a->syncButton()->setState(true);
    b->syncButton()->setState(true);
    partOf(a, "dcoCoarse")->setValueFromString(QStringLiteral("3"));
    QCOMPARE(partOf(b, "dcoCoarse")->valueString(), QStringLiteral("3"));
    QCOMPARE(partOf(b, "dcoFine")->valueString(), QStringLiteral("512"));
    // Unit 7 stores 3 * 512 = 1536: the coarse change arrived, and its fine dial, still on 512,
    // added nothing.
    QCOMPARE(host.container()->intValue(5, BN{7}, 0), 3 * 512);
  }

  // A unit past key 127 is hidden and still stands on the key of the page
  // it showed last: a synchronised change on the shown page leaves that key
  // alone, and reaches it again once a page shows the unit.
  void syncLeavesHiddenUnitsAlone() {
    ScreenHost host;
    auto *screen = installDrum(host);
    QVERIFY(screen);
    DrumEditorUnitWidgetForPublish *first = screen->drumUnits().at(0);
    DrumEditorUnitWidgetForPublish *tenth = screen->drumUnits().at(9);
    first->syncButton()->setState(true);
    tenth->syncButton()->setState(true);
    // On page 10 unit 9 would be key 129, so it is hidden and keeps number 9 from page 0, while
    // unit 0 moves on to key 120. Both sync buttons stay on, so hiding is the one thing that keeps
    // the change away from key 9.
    screen->form()->buttonGroup->button(10)->click();
    QVERIFY(tenth->isHidden());
    QCOMPARE(tenth->instNumber(), 9);
    auto *c = host.container();
    const QString hiddenKey = c->makeKey(9, BN{9}, 0);
    const QString before = c->valueForKey(hiddenKey);
    host.clearWrites();
    partOf(first, "volume")->setValueFromString(QStringLiteral("20"));
    QVERIFY(host.expectSent(c->makeKey(9, BN{120}, 0), 40));
    QVERIFY(host.writesOf(hiddenKey).isEmpty());
    QCOMPARE(c->valueForKey(hiddenKey), before);
    screen->form()->buttonGroup->button(0)->click();
    QVERIFY(!tenth->isHidden());
    host.clearWrites();
    // Back on page 0 the units stand on keys 0 and 9 and both are shown. Position 30 is stored
    // doubled, so the same 60 must be written under both keys.
    partOf(first, "volume")->setValueFromString(QStringLiteral("30"));
    QVERIFY(host.expectSent(c->makeKey(9, BN{0}, 0), 60));
    QVERIFY(host.expectSent(hiddenKey, 60));
  }

  void envelopeAreasOpenOnAllUnits() {
    ScreenHost host;
    auto *screen = installDrum(host);
    QVERIFY(screen);
    QWidget *row = screen->form()->mainWidget;
    const int before = row->minimumHeight();
    auto *unit4 = screen->drumUnits().at(4);
    // One unit's button opens the area on the whole row of units, so that the dials below stay
    // level with each other. The row's own minimum height has to grow by at least the 200 of the
    // area, or the units would be squeezed.
    unit4->findChild<QAbstractButton *>(QStringLiteral("pitchEnvelopeButton"))->click();
    for (DrumEditorUnitWidgetForPublish *u : screen->drumUnits()) {
      QCOMPARE(u->findChild<QWidget *>(QStringLiteral("pitchEnvelopeWidget"))->minimumHeight(), 200);
      QVERIFY(u->findChild<QAbstractButton *>(QStringLiteral("pitchEnvelopeButton"))->isChecked());
    }
    QVERIFY(row->minimumHeight() >= before + 200);
    unit4->findChild<QAbstractButton *>(QStringLiteral("ampEnvelopeButton"))->click();
    for (DrumEditorUnitWidgetForPublish *u : screen->drumUnits())
      QCOMPARE(u->findChild<QWidget *>(QStringLiteral("ampEnvelopeWidget"))->maximumHeight(), 300);
    // The second click closes the area again. A closed area is recognised by a maximum height of
    // 0, which holds it shut whatever the layout would give it.
    unit4->findChild<QAbstractButton *>(QStringLiteral("pitchEnvelopeButton"))->click();
    for (DrumEditorUnitWidgetForPublish *u : screen->drumUnits())
      QCOMPARE(u->findChild<QWidget *>(QStringLiteral("pitchEnvelopeWidget"))->maximumHeight(), 0);
  }

  void detachedTitles_data() {
    QTest::addColumn<int>("dataNumber");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // The data number counts from 0 and the title from 1, so 4 reads as Q5.
    QTest::addRow("0") << 0 << "Drum Q1 Tab" << "Drum Q1 DSP Tab";
    QTest::addRow("4") << 4 << "Drum Q5 Tab" << "Drum Q5 DSP Tab";
  }
  void detachedTitles() {
    QFETCH(int, dataNumber);
    QFETCH(QString, first);
    QFETCH(QString, second);
    ScreenHost::Options options;
    options.dataNumber = dataNumber;
    ScreenHost host(options);
    auto *screen = installDrum(host);
    QVERIFY(screen);
    auto *tabs = screen->form()->tabWidget;
    QCOMPARE(tabs->property("ID").toString(), QStringLiteral("DrumEdit"));
    QCOMPARE(tabs->currentIndex(), 0);
    // Both tabs are detached by their first index: taking tab 0 out does not move the second one
    // down, and pageWidget still finds the pages afterwards.
    tabs->detachTab(0, false);
    tabs->detachTab(1, false);
    QCOMPARE(tabs->pageWidget(0)->windowTitle(), first);
    QCOMPARE(tabs->pageWidget(1)->windowTitle(), second);
    // The detached pages are windows of their own and are closed before the host goes out of
    // scope.
    tabs->closeDetachedWindows();
  }

  void attachesToTheHost() {
    ScreenHost host;
    auto *screen = installDrum(host);
    QVERIFY(screen);
    TimbreEditorWidgetForPublishMixin *mixin = pubsubtest::hostInterfaceOf(screen);
    QVERIFY(mixin);
    ToneEditorWidgetForPublish page;
    // Checked beforehand, so that the "Dummy" found after attaching is known to come from the
    // attachment.
    QVERIFY(pubsubtest::hostTabId(page) != QStringLiteral("Dummy"));
    mixin->attachToHostEditor(&page);
    QCOMPARE(pubsubtest::hostTabId(page), QStringLiteral("Dummy"));
    QLayout *tone = screen->form()->toneBase->layout();
    QLayout *dsp = screen->form()->dspEditorWidgetForPublish->layout();
    QVERIFY(tone && dsp);
    QCOMPARE(tone->count(), 0);
    QCOMPARE(dsp->count(), 0);
    // Qt does not replace a layout that a widget already has, so a second attachment must delete
    // the old one before it sets a new one. The QPointer turns null when that happens, and a
    // layout must stand in its place again.
    QPointer<QLayout> firstTone(tone);
    mixin->attachToHostEditor(&page);
    QVERIFY(firstTone.isNull());
    QVERIFY(screen->form()->toneBase->layout());
  }

  void pictureWithLoadedDrumSet() {
    ScreenHost host;
    auto *screen = installDrum(host);
    QVERIFY(screen);
    giveInstrumentNames(screen);
    auto *c = host.container();
    // Keys 36 to 47 are the twelve units of page 3. The values rise from key to key so that
    // neighbouring units look different: parameter 9 goes from 60 to 115, parameter 6 from 30 to
    // 195, and the rate in parameter 17 from 400 to 620, which puts dials on both sides of the
    // centre 512.
    for (quint16 key = 36; key < 48; ++key) {
      c->setValue(QString::number(key % 2), 15, BN{key}, 0, false);
      c->setValue(QString::number(60 + 5 * (key - 36)), 9, BN{key}, 0, false);
      c->setValue(QString::number(8 * (key - 36)), 10, BN{key}, 0, false);
      c->setValue(QString::number(512 * (key - 42) + 100), 5, BN{key}, 0, false);
      c->setValue(QString::number(30 + 15 * (key - 36)), 6, BN{key}, 0, false);
      c->setValue(QString::number(key % 3 ? 1 : 0), 2, BN{key}, 0, false);
      c->setValue(QString::number(key - 35), 0, BN{key}, 0, false);
      c->setValue(QString::number(60 + 10 * (key - 36)), 20, BN{key}, 0, false);
      c->setValue(QString::number(400 + 20 * (key - 36)), 17, BN{key, 1}, 0, false);
    }
    screen->resize(1400, 900);
    screen->show();
    screen->form()->buttonGroup->button(3)->click();
    screen->drumUnits().at(0)->findChild<QAbstractButton *>(QStringLiteral("filterEnvelopeButton"))->click();
    // The layout and the painting happen in the event loop, so pending events are worked off
    // before a picture is taken.
    QApplication::processEvents();
    vqtest::shoot(*screen, QStringLiteral("drum-subeditor-page3"));
    for (const char *area : {"pitchEnvelopeButton", "ampEnvelopeButton"})
      screen->drumUnits().at(0)->findChild<QAbstractButton *>(QLatin1String(area))->click();
    QApplication::processEvents();
    vqtest::shoot(*screen->drumUnits().at(0), QStringLiteral("drum-subeditor-unit-envelopes"));
    screen->form()->buttonGroup->button(10)->click();
    QApplication::processEvents();
    vqtest::shoot(*screen, QStringLiteral("drum-subeditor-page10"));
    QVERIFY(screen->drumUnits().at(8)->isHidden());
  }
};

// The class carries Q_OBJECT in a .cpp file, so the generated .moc file has to be included below
// it; without that the build lacks its meta-object and the slots cannot be found.
VQ_TEST_MAIN(TestDrumSubEditor)
#include "tst_drumsubeditor.moc"

// Binding rows: the schema check naming a wrong row, binding under the lock,
// conversions and the composite of two controls, re-targeting, the screen
// host with the emulated keyboard and the generic walk over a table, the
// detached-window opener and the item selector.

#include "tests/framework/rowscreens.h"
#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editdataselector.h"
#include "ted/gui/framework/undobuffer.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTreeWidget>
#include <QToolButton>

using namespace rowtest;
using kiv::ped::gui::EditDataSelector;
using kiv::ted::data::PsDataContainer;
using vqtest::ScreenHost;
using BN = kiv::lorb::sysex::BlockNumber;

namespace {

// An editor of PATCH with the zone screen's controls and rows of a test's
// own.
class BareScreen : public ZoneScreen {
public:
  BareScreen() : ZoneScreen(0, 0) {}
  void setupParts() override {}
};

QString keyOf(PS::Category c, uint id, const BN &blocks, int index = 0) {
  return PsDataContainer::makeCategoryKey(c, int(id), blocks, uint(index));
}

} // namespace

class TestBindingRows : public QObject {
  Q_OBJECT
private slots:
  void wrongRowIsRefusedNamingIt_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("item");
    QTest::addColumn<uint>("id");
    QTest::addColumn<QList<int>>("blocks");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");
    QTest::newRow("id names another item")
        << "tempo" << "PATCH_ETC_TEMPO" << 283u << QList<int>() << 0 << "names \"PATCH_ETC_";
    QTest::newRow("unknown item name")
        << "tempo" << "PATCH_ETC_TEMP" << 282u << QList<int>() << 0 << "not \"PATCH_ETC_TEMP\"";
    QTest::newRow("index at the element count")
        << "dspParam" << "PATCH_TONE_DSP_PARAMETER7" << 702u << QList<int>{0} << 32
        << "index 32 is not below the element count 32";
    QTest::newRow("blocks missing")
        << "keyLow" << "PATCH_ETC_ZONE_KEYRANGE_LOW" << 286u << QList<int>() << 0
        << "0 block numbers given, PATCH_ETC_ZONE_KEYRANGE_LOW has 1 block levels";
    QTest::newRow("blocks too many")
        << "tempo" << "PATCH_ETC_TEMPO" << 282u << QList<int>{0} << 0 << "1 block numbers given";
    QTest::newRow("block out of its level")
        << "knobMax" << "PATCH_ETC_KNOB_ASSIGNABLE_MAX" << 258u << QList<int>{4, 1} << 0
        << "block 4 at level 0 is not below the 4 blocks";
    QTest::newRow("unit block the context lacks")
        << "knobMax" << "PATCH_ETC_KNOB_ASSIGNABLE_MAX" << 258u << QList<int>{Unit0, Unit1} << 0
        << "block 1 stands for the unit's block 1, but the unit gave 1 block numbers";
    QTest::newRow("no such control")
        << "tempoo" << "PATCH_ETC_TEMPO" << 282u << QList<int>() << 0 << "no control of that name";
    QTest::newRow("not a bound control")
        << "plainLabel" << "PATCH_ETC_TEMPO" << 282u << QList<int>() << 0
        << "the control is not a bound control";
  }

  // The example rows that bindingrows.h and the README show a newcomer are
  // checked as any row is: each id names the row's item.
  void documentedRowsNameTheirItems_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("bindingrows.h") << QFINDTESTDATA("../../ted/gui/framework/bindingrows.h");
    QTest::newRow("README.md") << QFINDTESTDATA("../../README.md");
  }
  void documentedRowsNameTheirItems() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QString text = QString::fromUtf8(file.readAll());
    // {"control", "ITEM_NAME", id, ...
    const QRegularExpression row(QStringLiteral("\\{\"(\\w+)\",\\s*\"([A-Z0-9_]+)\",\\s*(\\d+),"));
    int rows = 0;
    for (auto it = row.globalMatch(text); it.hasNext(); ++rows) {
      const QRegularExpressionMatch m = it.next();
      const QString item = m.captured(2);
      const PS::Category category = PS::categoryFromName(item.section(QLatin1Char('_'), 0, 0));
      QCOMPARE(PS::parameterName(category, m.captured(3).toInt()), item);
    }
    QVERIFY(rows >= 3);
  }

  void wrongRowIsRefusedNamingIt() {
    QFETCH(QString, control);
    QFETCH(QString, item);
    QFETCH(uint, id);
    QFETCH(QList<int>, blocks);
    QFETCH(int, index);
    QFETCH(QString, message);
    const QByteArray controlName = control.toLatin1();
    const QByteArray itemName = item.toLatin1();
    RowBlocks rowBlocks;
    for (int b : blocks)
      rowBlocks.values[rowBlocks.count++] = b;
    // A good row first: the wrong one is the second and nothing is bound.
    const BindingRow rows[] = {
        {"revType", "PATCH_SYS_REV_TYPE", 128, {}},
        {controlName.constData(), itemName.constData(), id, rowBlocks, index},
    };
    BareScreen screen;
    const QStringList errors = checkRows(PS::PATCH, rows, BindContext{{0}, 0}, &screen);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(QStringLiteral("row 2 (\"%1\"): ").arg(control)),
             qPrintable(errors.first()));
    QVERIFY2(errors.first().contains(message), qPrintable(errors.first()));

    ScreenHost host;
    auto *s = new BareScreen;
    QVERIFY(host.install(s));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("row 2")));
    QVERIFY(!bindRows(s, rows, BindContext{{0}, 0}));
    QVERIFY(s->parts().isEmpty());
    QCOMPARE(takeBindingErrors(), errors);
  }

  void aScreenWithAWrongRowFailsItsHost() {
    // The screen binds in its set-up; the host reports the row.
    class Wrong : public BareScreen {
    public:
      void setupParts() override {
        static const BindingRow rows[] = {{"tempo", "PATCH_ETC_TEMPO", 282, {Unit0}}};
        bindRows(this, rows);
      }
    };
    ScreenHost host;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("row 1 .*tempo")));
    QVERIFY(!host.install(new Wrong));
    QCOMPARE(host.bindingErrors().size(), 1);
    QVERIFY(host.bindingErrors().first().contains(QStringLiteral("unit's block 0")));
  }

  void rowsBindUnderTheLockAndShowStoredValues() {
    ScreenHost host({false, 4});
    auto *screen = new ZoneScreen(2, 5);
    QVERIFY(host.install(screen));
    QVERIFY(screen->bound);
    QCOMPARE(screen->parts().size(), ZoneScreen::rowCount());
    // Set-up wrote, sent and recorded nothing.
    QVERIFY(host.expectNothingSent());
    QCOMPARE(host.undoCount(), 0);
    QCOMPARE(host.container()->values.size(), 0);
    auto *dsp = screen->findChild<SimpleFader *>(QStringLiteral("dspParam"));
    QCOMPARE(screen->partKey(dsp), keyOf(PS::PATCH, 702, BN{2}, 5));
    auto *knob = screen->findChild<EditorPartsCheckBox *>(QStringLiteral("knobMax"));
    QCOMPARE(knob->psBlocks(), (BN{2, 1}));
    // The row's range replaces the item's; the conversion shows the
    // stored centre 512 as 0.
    auto *fine = screen->findChild<EditorPartsDial2 *>(QStringLiteral("fineTune"));
    QCOMPARE(fine->minimum(), -99);
    QCOMPARE(fine->maximum(), 99);
    QCOMPARE(fine->value(), 0);
    // A user change goes through the conversion into the container.
    fine->setValue(99);
    QVERIFY(host.expectStored(keyOf(PS::PATCH, 229, BN{2}), QStringLiteral("1019")));
    QVERIFY(host.expectSent(keyOf(PS::PATCH, 229, BN{2}), 1019));
    QCOMPARE(host.writes().first().dataNumber, 4);
    QCOMPARE(host.undoCount(), 1);
    screen->undoCurrentData();
    QCOMPARE(fine->value(), 0);
    QCOMPARE(host.container()->valueForKey(keyOf(PS::PATCH, 229, BN{2})), QStringLiteral("512"));
  }

  void walkOverTheTableReachesTheKeyboard() {
    ScreenHost host({true, 0});
    QVERIFY(host.keyboard());
    auto *screen = new ZoneScreen(3, 31);
    QVERIFY(host.install(screen));
    QVERIFY(vqtest::walkBindingTable(host, screen, ZoneScreen::rows(), ZoneScreen::rowCount(),
                                     screen->context));
    vqtest::shoot(*screen, QStringLiteral("fwstep1_rowscreen"));
  }

  void compositeControlsWriteOneItem() {
    ScreenHost host;
    auto *screen = new PitchScreen(7);
    QVERIFY(host.install(screen));
    const QString key = keyOf(PS::DRUM, 5, BN{7});
    // Stored 0: coarse 0 and fine 0 shown (control values 64 and 512).
    QCOMPARE(screen->coarse->value(), quint64(64));
    QCOMPARE(screen->fine->value(), quint64(512));
    QCOMPARE(screen->coarse->lineEdit()->text(), QStringLiteral("0"));
    // Moving only the fine fader writes the join with the unchanged coarse.
    screen->fine->setValue(512 + 100);
    QVERIFY(host.expectSent(key, 100));
    screen->coarse->setValue(64 - 2);
    QVERIFY(host.expectStored(key, QString::number((126 << 9) | 100)));
    QCOMPARE(host.writesOf(key).size(), 2);
    // One undo item per change, holding the item both controls edit.
    QCOMPARE(host.undoCount(), 2);
    const auto item = screen->undoBuffer()->currentItem();
    auto *parts = dynamic_cast<EditorPartsUndoBufferItem *>(item.data());
    QVERIFY(parts);
    QCOMPARE(parts->keyRecords.size(), 1);
    QCOMPARE(parts->keyRecords.first().key, key);
    // Undo writes the item back once, not once per control of the item.
    host.clearWrites();
    screen->undoCurrentData();
    QCOMPARE(host.container()->valueForKey(key), QStringLiteral("100"));
    QVERIFY(host.expectSent(key, 100));
    QCOMPARE(host.writes().size(), 1);
    QCOMPARE(screen->coarse->value(), quint64(64));
    QCOMPARE(screen->fine->value(), quint64(612));
    // A stored value splits to the nearest coarse step on reload.
    host.container()->setValueForKey(QStringLiteral("257"), key);
    screen->reload();
    QCOMPARE(screen->coarse->value(), quint64(65));
    QCOMPARE(screen->fine->value(), quint64(257));
    QVERIFY(vqtest::walkBindingTable(host, screen, PitchScreen::rows(), 2, screen->context));
  }

  void rebindRowsRetargetsWithoutWriting() {
    ScreenHost host;
    auto *screen = new ZoneScreen(0, 0);
    QVERIFY(host.install(screen));
    auto *low = screen->findChild<EditorPartsDial2 *>(QStringLiteral("keyLow"));
    auto *dsp = screen->findChild<SimpleFader *>(QStringLiteral("dspParam"));
    PsDataContainer *c = host.container();
    c->setValueForKey(QStringLiteral("36"), keyOf(PS::PATCH, 286, BN{1}));
    c->setValueForKey(QStringLiteral("99"), keyOf(PS::PATCH, 702, BN{1}, 3));
    host.clearWrites();
    const int undo = host.undoCount();
    rebindRows(screen, ZoneScreen::rows(), ZoneScreen::rowCount(), BindContext{{1}, 3});
    QVERIFY(host.expectNothingSent());
    QCOMPARE(host.undoCount(), undo);
    QCOMPARE(low->value(), 36);
    QCOMPARE(dsp->value(), quint64(99));
    QCOMPARE(screen->partKey(dsp), keyOf(PS::PATCH, 702, BN{1}, 3));
    // From now on the control writes the new block.
    low->setValue(40);
    QVERIFY(host.expectSent(keyOf(PS::PATCH, 286, BN{1}), 40));
  }

  void detachedEditorOpensFromItsButton() {
    ScreenHost host;
    auto *screen = new ZoneScreen(0, 0);
    QVERIFY(host.install(screen));
    auto *opener = new QPushButton(QStringLiteral("Pitch"), screen);
    auto *child = new PitchScreen(0, screen);
    addDetachedEditorWithOpener(screen, child, opener, QStringLiteral("Pitch Editor"));
    QVERIFY(child->isWindow());
    QVERIFY(child->isHidden());
    QCOMPARE(child->psDataContainer(), screen->psDataContainer());
    QCOMPARE(child->windowTitle(), QStringLiteral("Pitch Editor"));
    QCOMPARE(screen->childEditorList(), QList<EditorWidgetBase *>{child});
    screen->show();
    opener->click();
    QVERIFY(child->isVisible());
    QVERIFY(!opener->isEnabled());
    child->close();
    QVERIFY(!child->isVisible());
    QVERIFY(opener->isEnabled());
  }

  void itemSelectorSetsTheHiddenCombo() {
    ScreenHost host;
    auto *screen = new ZoneScreen(0, 0);
    QVERIFY(host.install(screen));
    auto *combo = screen->findChild<EditorPartsComboBox *>(QStringLiteral("revType"));
    auto *button = new QToolButton(screen);
    ItemSelector::Options options;
    options.category = PS::MELODY;
    // Every row of the combo is a preset: the button reads no user name
    // from the keyboard.
    options.presetCount = 25;
    options.hideSpecialType = true;
    ItemSelector *selector = ItemSelector::link(combo, button, options);
    QVERIFY(selector);
    QVERIFY(combo->isHidden());
    QVERIFY(button->styleSheet().contains(QStringLiteral("QToolButton:hover")));
    // The button shows the preset's area label and name on two lines.
    const auto preset = EditDataSelector::makeSelection(PS::MELODY, PS::PRESET, 3);
    combo->setCurrentIndex(3);
    QCOMPARE(button->text(), preset.first + QLatin1Char('\n') + preset.second);
    button->resize(button->sizeHint().expandedTo(QSize(94, 30)));
    vqtest::shoot(*button, QStringLiteral("fwstep1_itemselectorbutton"));
    // Choosing opens the dialog on the current item; an accepted choice of
    // preset 1 sets the combo (stored, sent, one undo item).
    int shownMemType = -2;
    bool specialHidden = false;
    ItemSelector::setDialogRunner([&](EditDataSelector &dialog) {
      shownMemType = dialog.checkedMemType();
      specialHidden = dialog.buttonOfMemType(PS::SPECIAL)->isHidden();
      QTreeWidget *list = dialog.findChild<QTreeWidget *>(QStringLiteral("dataList"));
      if (!list)
        return 0;
      dialog.buttonOfMemType(PS::PRESET)->click();
      list->setCurrentItem(list->topLevelItem(1));
      QMetaObject::invokeMethod(&dialog, "on_ok_clicked");
      return dialog.result();
    });
    // A refused check after the dialog drops the choice.
    bool allowed = false;
    int checks = 0;
    options.acceptCheck = [&] {
      ++checks;
      return allowed;
    };
    ItemSelector *checked = ItemSelector::link(combo, button, options);
    host.clearWrites();
    QVERIFY(!checked->choose());
    QCOMPARE(checks, 1);
    QCOMPARE(combo->currentIndex(), 3);
    QVERIFY(host.expectNothingSent());
    allowed = true;
    const int undo = host.undoCount();
    QVERIFY(checked->choose());
    ItemSelector::setDialogRunner({});
    QCOMPARE(shownMemType, int(PS::PRESET));
    QVERIFY(specialHidden);
    QCOMPARE(combo->currentIndex(), 1);
    QVERIFY(host.expectSent(keyOf(PS::PATCH, 128, BN()), 1));
    QCOMPARE(host.undoCount(), undo + 1);
    // The presets-first index: a user item comes after the presets.
    int memType = 0, category = 0, number = 0;
    selector->selectionOfIndex(27, &memType, &category, &number);
    QCOMPARE(memType, int(PS::USER));
    QCOMPARE(category, int(PS::MELODY));
    QCOMPARE(number, 2);
    QCOMPARE(selector->indexOfSelection(PS::USER, PS::MELODY, 2), 27);
  }
};

VQ_TEST_MAIN(TestBindingRows)
#include "tst_bindingrows.moc"

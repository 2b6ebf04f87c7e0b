// The stage setting's common page and its assignment editors: the binding
// tables of the page, the knob, slider, wheel and pedal editors, the
// assignment buttons, the phrase selector and the controller reset after a
// new target.  Every host of this program runs on the emulated keyboard: in
// one process, a host on the keyboard set up after hosts without one did
// not find the keyboard.

#include "tests/emu/emulatedkeyboard.h"
#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "tests/patchcommon/patchfixtures.h"
#include "lb/source/data/keyboardinfo.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editdataselector.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/patch/patchassigneditors.h"
#include "ted/gui/patch/patchcommonunitwidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace kiv::ted::gui;
using kiv::emu::ParameterKey;
using kiv::lorb::data::KeyboardInfo;
using kiv::ped::gui::EditDataSelector;
using kiv::ted::data::PsDataContainer;
using BN = kiv::lorb::sysex::BlockNumber;
using patchtest::CurrentModel;
using patchtest::newFirmware;
using patchtest::oldFirmware;
namespace PS = kiv::lorb::sysex::PS;

namespace {

QString patchKey(int id, const BN &blocks = BN()) {
  return PsDataContainer::makeCategoryKey(PS::Category(2), id, blocks, 0);
}


QString keyOf(QWidget *screen, const char *name) {
  auto *editor = qobject_cast<EditorWidgetBase *>(screen);
  return editor->partKey(screen->findChild<QWidget *>(name));
}

} // namespace

class TestPatchCommon : public QObject {
  Q_OBJECT
private slots:
  // The page's own rows and every child editor's rows, on the emulated
  // keyboard.
  void bindingTables() {
    vqtest::ScreenHost host({true});
    auto *page = new PatchCommonUnitWidget;
    QVERIFY(host.install(page));
    int count = 0;
    const BindingRow *rows = PatchCommonUnitWidget::bindingRows(&count);
    QVERIFY(vqtest::walkBindingTable(host, page, rows, count));
    for (auto *editor : page->knobEditors() + page->sliderEditors()
                            + QList<PatchCommonKnobSliEditWidget *>{page->modulationEditor()}) {
      rows = PatchCommonKnobSliEditWidget::bindingRows(editor->kind(), &count);
      // Target rows are walked separately (their ends reset controllers).
      QVERIFY2(vqtest::walkBindingTable(host, editor, rows, count,
                                        BindContext{{quint16(editor->number())}}),
               qPrintable(QString("kind %1 number %2").arg(editor->kind()).arg(editor->number())));
    }
    for (auto *editor : page->pedalEditors()) {
      rows = PatchCommonPedalEditWidget::bindingRows(&count);
      QVERIFY(vqtest::walkBindingTable(host, editor, rows, count,
                                       BindContext{{quint16(editor->number())}}));
    }
  }

  // The page builds 4 knob, 6 slider, 1 wheel and 2 pedal editors with
  // their titles and places; keys of the editors' controls.
  void layoutAndKeys() {
    vqtest::ScreenHost host({true});
    auto *page = new PatchCommonUnitWidget;
    QVERIFY(host.install(page));
    QCOMPARE(page->knobEditors().size(), 4);
    QCOMPARE(page->sliderEditors().size(), 6);
    QVERIFY(page->modulationEditor());
    QCOMPARE(page->pedalEditors().size(), 2);
    auto title = [](QWidget *w) { return w->findChild<QGroupBox *>("groupBox")->title(); };
    QCOMPARE(title(page->sliderEditors().at(0)), QString("Slider 1"));
    QCOMPARE(title(page->knobEditors().at(3)), QString("Knob 4"));
    QCOMPARE(title(page->modulationEditor()), QString("Modulation"));
    QCOMPARE(title(page->pedalEditors().at(1)), QString("Pedal 2"));
    auto *grid = qobject_cast<QGridLayout *>(
        page->findChild<QWidget *>("sliderEditWidget")->layout());
    int row = -1, column = -1, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(page->sliderEditors().at(4)), &row, &column, &rs, &cs);
    QCOMPARE(row, 1);
    QCOMPARE(column, 1);

    QCOMPARE(keyOf(page->knobEditors().at(2), "Target_2"),
             QString("2:1|PATCH_ETC_KNOB_ASSIGNABLE_PARAM|0"));
    QCOMPARE(keyOf(page->modulationEditor(), "Target_2"),
             QString("1|PATCH_ETC_MODULATION_ASSIGNABLE_PARAM|0"));
    QCOMPARE(keyOf(page->pedalEditors().at(1), "Target2"),
             QString("1:1|PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_PARAM|0"));
    QCOMPARE(keyOf(page->pedalEditors().at(1), "onRate"),
             QString("1|PATCH_ETC_PEDAL_ON_RATE|0"));
    // The layout has no toggle flag per pedal alone: the mode box edits the
    // flag of the pedal's first assignment.
    QCOMPARE(keyOf(page->pedalEditors().at(1), "toggleMode"),
             QString("1:0|PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG|0"));

    host.container()->lockOverride = true;
    host.container()->setIntValue(2, 324, BN(), 0, false);
    host.container()->lockOverride = false;
    page->reloadFromPsData();
    QCOMPARE(page->findChild<QComboBox *>("arpCombo")->currentText(), QString("Hold"));
  }

  // The wheel and pedal editors stand at the top of their columns above a
  // spacer: the wheel's editor, lower than the pedals', keeps its own
  // height instead of spreading its rows over the pedals' height.
  void wheelAndPedalColumns() {
    vqtest::ScreenHost host({true});
    auto *page = new PatchCommonUnitWidget;
    QVERIFY(host.install(page));
    page->resize(1100, 1500);
    page->show();
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QCoreApplication::processEvents();
    }
    auto *wheel = page->modulationEditor();
    auto *pedal = page->pedalEditors().at(0);
    QVERIFY(wheel->sizeHint().height() < pedal->height());
    QCOMPARE(wheel->height(), wheel->sizeHint().height());
    QCOMPARE(wheel->y(), pedal->y());
  }

  // Buttons "1" and "2" have ids 0 and 1 and switch styles and pages.
  void assignButtons() {
    vqtest::ScreenHost host({true});
    auto *editor = new PatchCommonKnobSliEditWidget(nullptr, 1, PatchCommonKnobSliEditWidget::Knob);
    QVERIFY(host.install(editor));
    auto *group = editor->findChild<QPushButton *>("pushButton_1")->group();
    QCOMPARE(group->id(editor->findChild<QPushButton *>("pushButton_1")), 0);
    QCOMPARE(group->id(editor->findChild<QPushButton *>("pushButton_2")), 1);
    auto *one = editor->findChild<QPushButton *>("pushButton_1");
    auto *two = editor->findChild<QPushButton *>("pushButton_2");
    QCOMPARE(one->styleSheet(), PatchAssignEditorBase::selectedAssignButtonStyle());
    QCOMPARE(two->styleSheet(), PatchAssignEditorBase::unselectedAssignButtonStyle());
    QVERIFY(!editor->findChild<QWidget *>("parameter1")->isHidden());
    QVERIFY(editor->findChild<QWidget *>("parameter2")->isHidden());
    two->click();
    QCOMPARE(editor->assignId(), 1);
    QCOMPARE(two->styleSheet(), PatchAssignEditorBase::selectedAssignButtonStyle());
    QCOMPARE(one->styleSheet(), PatchAssignEditorBase::unselectedAssignButtonStyle());
    QVERIFY(editor->findChild<QWidget *>("parameter1")->isHidden());
    QVERIFY(!editor->findChild<QWidget *>("parameter2")->isHidden());
    QCOMPARE(editor->findChild<QWidget *>("buttonwidget")->maximumWidth(), 220);
  }

  // Choosing a target with a resting value resets it on the zones whose
  // switch is on.
  void targetResetsController_data() {
    QTest::addColumn<bool>("pedal");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<QByteArray>>("expected");
    // Slider 3 (switch 301) with zones 1 and 3 on; pedal 0 (switch 304)
    // with zones 1 and 3 on.
    QTest::newRow("slider CC11") << false << "CC11:Express"
        << QList<QByteArray>{QByteArray::fromHex("b10b7f"), QByteArray::fromHex("b30b7f")};
    QTest::newRow("slider CC07") << false << "CC07:Volume" << QList<QByteArray>{};
    QTest::newRow("pedal CC64") << true << "CC64:Hold 1"
        << QList<QByteArray>{QByteArray::fromHex("b14000"), QByteArray::fromHex("b34000")};
  }
  void targetResetsController() {
    QFETCH(bool, pedal);
    QFETCH(QString, target);
    QFETCH(QList<QByteArray>, expected);
    vqtest::ScreenHost host({true});
    EditorWidgetBase *editor =
        pedal ? static_cast<EditorWidgetBase *>(new PatchCommonPedalEditWidget(nullptr, 0))
              : new PatchCommonKnobSliEditWidget(nullptr, 3, PatchCommonKnobSliEditWidget::Slider);
    QVERIFY(host.install(editor));
    auto *emu = host.keyboard();
    const int enable = pedal ? 304 : 301;
    for (int z = 0; z < 4; ++z)
      emu->setValue(ParameterKey(2, 3, 0, enable, 0, {quint16(z)}), z == 1 || z == 3 ? 1 : 0);
    emu->clearReceivedMessages();
    auto *combo = editor->findChild<QComboBox *>("Target");
    combo->setCurrentIndex(combo->findText(target));
    QTRY_COMPARE(patchtest::controlChanges(emu), expected);
  }

  // The target lists by model: the extended entries, and the pedal's last
  // entries.
  void targetLists_data() {
    QTest::addColumn<const KeyboardInfo *>("model");
    QTest::addColumn<int>("size");
    QTest::newRow("0100") << oldFirmware() << 172;
    QTest::newRow("0110") << newFirmware() << 182;
  }
  void targetLists() {
    QFETCH(const KeyboardInfo *, model);
    QFETCH(int, size);
    CurrentModel current(model);
    vqtest::ScreenHost host({true});
    auto *page = new PatchCommonUnitWidget;
    QVERIFY(host.install(page));
    auto items = [](QComboBox *combo) {
      QStringList texts;
      for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
      return texts;
    };
    const QStringList knob = items(page->knobEditors().at(0)->findChild<QComboBox *>("Target"));
    const QStringList pedal = items(page->pedalEditors().at(0)->findChild<QComboBox *>("Target"));
    QCOMPARE(knob.size(), size);
    QCOMPARE(pedal.size(), size);
    QCOMPARE(knob.contains("Zone On/Off"), size == 182);
    QCOMPARE(pedal.mid(size - 4),
             (QStringList{"Arp HoldOn/Off", "Song Str/Stp", "Phrase Str/Stp", "Audio Str/Stp"}));
    QCOMPARE(knob.last(), QString("Pedal2 OffRate"));
    QCOMPARE(page->pedalEditors().at(0)->findChild<QWidget *>("toggleModeWidget")->isHidden(),
             model == oldFirmware());
  }

  // Choosing user phrase 17 stores 17 and shows the phrase on the button;
  // cancelling changes nothing.
  void choosePhrase() {
    vqtest::ScreenHost host({true});
    auto *page = new PatchCommonUnitWidget;
    QVERIFY(host.install(page));
    auto *button = page->findChild<QToolButton *>("phraseButton");
    auto *combo = page->findChild<QComboBox *>("phraseCombo");
    QVERIFY(combo->isHidden());
    bool specialHidden = false;
    ItemSelector::setDialogRunner([&](EditDataSelector &dialog) {
      specialHidden = dialog.buttonOfMemType(PS::SPECIAL)->isHidden();
      auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("dataList"));
      if (!list || list->topLevelItemCount() <= 17)
        return 0;
      list->setCurrentItem(list->topLevelItem(17));
      QMetaObject::invokeMethod(&dialog, "on_ok_clicked");
      return dialog.result();
    });
    button->click();
    ItemSelector::setDialogRunner({});
    QVERIFY(specialHidden);
    QCOMPARE(combo->currentIndex(), 17);
    QVERIFY(host.expectSent(patchKey(283), 17));
    const auto expected = EditDataSelector::makeSelection(35, 1, 17);
    QCOMPARE(button->text(), expected.first + "\n" + expected.second);

    host.clearWrites();
    ItemSelector::setDialogRunner([](EditDataSelector &) { return 0; });
    button->click();
    ItemSelector::setDialogRunner({});
    QCOMPARE(combo->currentIndex(), 17);
    QVERIFY(host.expectNothingSent());
  }

  void pictures() {
    CurrentModel current(newFirmware());
    vqtest::ScreenHost host({true});
    auto *page = new PatchCommonUnitWidget;
    QVERIFY(host.install(page));
    auto *container = host.container();
    container->lockOverride = true;
    container->setIntValue(120, 282, BN(), 0, false);
    container->setIntValue(2, 324, BN(), 0, false);
    container->setIntValue(12, 255, BN{0, 0}, 0, false);
    container->setIntValue(99, 264, BN{1, 0}, 0, false);
    container->setIntValue(65, 614, BN{0, 0}, 0, false);
    container->setIntValue(1, 621, BN{0, 0}, 0, false);
    container->lockOverride = false;
    page->reloadFromPsData();
    page->pedalEditors().at(1)->findChild<QPushButton *>("pushButton_2")->click();
    page->resize(1100, 1000);
    page->show();
    QCoreApplication::processEvents();
    vqtest::shoot(*page, "common-unit");
    vqtest::shoot(*page->pedalEditors().at(0), "pedal-editor");
    vqtest::shoot(*page->knobEditors().at(0), "knob-editor");
  }
};

VQ_TEST_MAIN(TestPatchCommon)
#include "tst_patchcommon.moc"

// The stage setting part unit and its publish variant: the binding table,
// the zone title and sync group, the key-range order, the values stored
// without sending, copy and paste of a part; the publish unit's tone
// button, tone selection and the signals of the first parts.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/patchcommon/patchfixtures.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editdataselector.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "ted/gui/patch/patchzoneunitwidget.h"
#include "ted/gui/patch/stagesettingeditor.h"
#include "ted/gui/patch/stagesettingpartunit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
using BN = kiv::lorb::sysex::BlockNumber;
namespace PS = kiv::lorb::sysex::PS;

namespace {

QString patchKey(int id, int part) {
  return PsDataContainer::makeCategoryKey(PS::Category(2), uint(id), BN{quint16(part)}, 0);
}

// An editor that owns part units side by side, with or without a parts
// synchroniser, and registers the stage setting editor's value lists.
class PartOwner : public EditorWidgetBase {
public:
  PartOwner(int parts, bool withSynchronizer, bool publish = false)
      : m_count(parts), m_sync(withSynchronizer), m_publish(publish) {
    new QHBoxLayout(this);
  }
  Category psCategory() const override { return Category(2); }
  void reloadSpecialListItems() override {
    for (const auto &list : PatchEditorWidget::valueLists())
      kiv::ted::data::PsItemStringTable::registerList(2, list.first, list.second);
  }
  void setupParts() override {
    if (m_sync)
      setPartsSynchronizer(new PartsSynchronizer(psDataContainer(), this));
    for (int i = 0; i < m_count; ++i) {
      PatchPartUnitWidget *unit = m_publish ? new PatchPartUnitWidgetForPublish(i, this)
                                            : new PatchPartUnitWidget(i, this);
      addChildEditor(unit);
      layout()->addWidget(unit);
      units << unit;
    }
  }
  QList<PatchPartUnitWidget *> units;

private:
  int m_count;
  bool m_sync;
  bool m_publish;
};

// Part units under a publish stage setting editor (which has no parts
// synchroniser of its own).
struct PublishEditor {
  vqtest::ScreenHost host{{true}};
  PatchEditorWidgetForPublish *editor = new PatchEditorWidgetForPublish;
  QList<PatchPartUnitWidgetForPublish *> units;
  bool install(int count) {
    if (!host.install(editor))
      return false;
    for (int i = 0; i < count; ++i) {
      auto *unit = new PatchPartUnitWidgetForPublish(i, editor);
      editor->addChildEditor(unit);
      units << unit;
    }
    return true;
  }
};

template <class T> T *control(QWidget *unit, const char *name) {
  return unit->findChild<T *>(QLatin1String(name));
}

void storeQuietly(PsDataContainer *c, int id, int part, const QString &value) {
  c->lockOverride = true;
  c->setValue(value, uint(id), BN{quint16(part)}, 0, false);
  c->lockOverride = false;
}

// A model whose melody presets are 20 names and whose melody tones are the
// global numbers 500 to 559 (tests/stagesetting/stagetest).
class TwentyPresetModel : public kiv::lorb::data::Ld520Info {
public:
  TwentyPresetModel() : Ld520Info(nullptr) {}
  QString resourceDir() const override { return QStringLiteral("stagetest"); }
};

} // namespace

class TestStageSettingPartUnit : public QObject {
  Q_OBJECT
private slots:
  // Every row of every unit: bound to the part's key, both ends of the
  // range stored, sent and undoable.
  void bindingTable() {
    vqtest::ScreenHost host({true});
    auto *owner = new PartOwner(4, true);
    QVERIFY(host.install(owner));
    int count = 0;
    const BindingRow *all = PatchPartUnitWidget::bindingRows(&count);
    QCOMPARE(count, 21);
    // The key-range boxes keep the low key strictly below the high key, so
    // neither reaches both ends of its range: keyRangeOrder covers them.
    QVector<BindingRow> rows;
    for (int i = 0; i < count; ++i)
      if (QByteArray(all[i].control) != "keyRangeLow" && QByteArray(all[i].control) != "keyRangeHigh")
        rows << all[i];
    QCOMPARE(rows.size(), 19);
    for (int p = 0; p < 4; ++p)
      QVERIFY2(vqtest::walkBindingTable(host, owner->units.at(p), rows.constData(), rows.size(),
                                        BindContext{{quint16(p)}}),
               qPrintable(QStringLiteral("part %1").arg(p)));
  }

  // The first unit reads Zone 1; its sync button and group are named "0";
  // the button switches the group.
  void titleAndSyncGroup() {
    vqtest::ScreenHost host;
    auto *owner = new PartOwner(2, true);
    QVERIFY(host.install(owner));
    PartsSynchronizer *sync = owner->partsSynchronizer();
    for (int p = 0; p < 2; ++p) {
      PatchPartUnitWidget *unit = owner->units.at(p);
      QCOMPARE(control<QGroupBox>(unit, "partGroupBox")->title(),
               QStringLiteral("Zone %1").arg(p + 1));
      QVERIFY(unit->syncButton());
      QCOMPARE(unit->syncButton()->groupName, QString::number(p));
      QVERIFY(control<QWidget>(unit, "syncButtonBase")->isAncestorOf(unit->syncButton()));
    }
    QStringList groups = sync->groupNames();
    groups.sort();
    QCOMPARE(groups, (QStringList{"0", "1"}));
    QCOMPARE(sync->controllers.size(), 2);
    owner->units.at(0)->setSyncButtonState(true);
    QVERIFY(sync->groupState("0"));
    QVERIFY(!sync->groupState("1"));
    // The tone combo box asks for the tone editor; the tone button is only
    // the publish unit's.
    QVERIFY(control<QToolButton>(owner->units.at(0), "toneSelect")->isHidden());
  }

  // With both groups on, a pan change of part 1 reaches part 2.
  void syncCopiesToThePartner() {
    vqtest::ScreenHost host({true});
    auto *owner = new PartOwner(2, true);
    QVERIFY(host.install(owner));
    owner->units.at(0)->setSyncButtonState(true);
    owner->units.at(1)->setSyncButtonState(true);
    control<EditorPartsDial2>(owner->units.at(0), "pan")->setValue(20);
    QVERIFY(host.expectStored(patchKey(236, 0), "20"));
    QVERIFY(host.expectStored(patchKey(236, 1), "20"));
    QCOMPARE(host.undoCount(), 1);
  }

  // The mend: an owner without a parts synchroniser gets units without a
  // sync button (and without a group); the button's slot does nothing.
  void noSynchroniserNoSyncButton() {
    vqtest::ScreenHost host({true});
    auto *owner = new PartOwner(2, false);
    QVERIFY(host.install(owner));
    for (PatchPartUnitWidget *unit : owner->units) {
      QVERIFY(!unit->syncButton());
      QVERIFY(unit->findChildren<PartsSyncButton *>().isEmpty());
      unit->setSyncButtonState(true);
    }
    // The unit still edits its part.
    control<EditorPartsDial2>(owner->units.at(1), "pan")->setValue(30);
    QVERIFY(host.expectSent(patchKey(236, 1), 30));
  }

  // The low key stays strictly below the high key: a box moved onto or
  // past the other is stepped back and that value is written.  A range at
  // the end of the list (a high key of C -1, or a low key of G 9, as the
  // etc zone page or the keyboard may leave it) leaves the other box no
  // note strictly beyond it: the box stays on its stored note and nothing
  // (above all no empty text) is written.
  void keyRangeOrder_data() {
    QTest::addColumn<int>("storedLow");
    QTest::addColumn<int>("storedHigh");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("low inside") << 36 << 72 << "keyRangeLow" << 40 << 40 << 72;
    QTest::newRow("low onto high") << 36 << 72 << "keyRangeLow" << 72 << 71 << 72;
    QTest::newRow("low past high") << 36 << 72 << "keyRangeLow" << 100 << 71 << 72;
    QTest::newRow("high onto low") << 36 << 72 << "keyRangeHigh" << 36 << 36 << 37;
    QTest::newRow("high below low") << 36 << 72 << "keyRangeHigh" << 10 << 36 << 37;
    QTest::newRow("low under a high key of C -1") << 0 << 0 << "keyRangeLow" << 5 << 0 << 0;
    QTest::newRow("high over a low key of G 9") << 127 << 127 << "keyRangeHigh" << 100 << 127 << 127;
  }
  void keyRangeOrder() {
    QFETCH(int, storedLow);
    QFETCH(int, storedHigh);
    QFETCH(QString, box);
    QFETCH(int, index);
    QFETCH(int, low);
    QFETCH(int, high);
    vqtest::ScreenHost host({true});
    auto *owner = new PartOwner(1, true);
    QVERIFY(host.install(owner));
    PsDataContainer *c = host.container();
    c->lockOverride = true;
    c->setIntValue(storedLow, 286, BN{0}, 0, false);
    c->setIntValue(storedHigh, 287, BN{0}, 0, false);
    c->lockOverride = false;
    owner->reload();
    const auto before = c->values;
    host.clearWrites();
    auto *combo = control<EditorPartsComboBox>(owner->units.at(0), qPrintable(box));
    combo->setCurrentIndex(index);
    QCOMPARE(control<QComboBox>(owner->units.at(0), "keyRangeLow")->currentIndex(), low);
    QCOMPARE(control<QComboBox>(owner->units.at(0), "keyRangeHigh")->currentIndex(), high);
    QCOMPARE(c->intValue(286, BN{0}, 0), low);
    QCOMPARE(c->intValue(287, BN{0}, 0), high);
    if (low == storedLow && high == storedHigh) {
      QVERIFY(host.expectNothingSent());
      QCOMPARE(c->values, before);
      QCOMPARE(host.undoCount(), 0);
      return;
    }
    // Only the accepted value went out.
    QCOMPARE(host.writes().size(), 1);
    QCOMPARE(host.writes().first().value, box == "keyRangeLow" ? low : high);
    // One change, one undo step.
    QCOMPARE(host.undoCount(), 1);
  }

  // The six part items stored without sending, the control following; any
  // other item or part changes nothing.
  void part1234WithoutSend_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("taken");
    QTest::newRow("tone") << 1 << 228 << "tone" << "12" << true;
    QTest::newRow("fine tune") << 1 << 229 << "fineTune" << "517" << true;
    QTest::newRow("volume") << 1 << 234 << "volume" << "77" << true;
    QTest::newRow("pan") << 1 << 236 << "pan" << "10" << true;
    QTest::newRow("chorus") << 1 << 237 << "chorusSend" << "33" << true;
    QTest::newRow("reverb") << 1 << 238 << "reverbSend" << "99" << true;
    QTest::newRow("other item") << 1 << 230 << "" << "70" << false;
    QTest::newRow("other part") << 2 << 234 << "volume" << "77" << false;
  }
  void part1234WithoutSend() {
    QFETCH(int, part);
    QFETCH(int, id);
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(bool, taken);
    vqtest::ScreenHost host({true});
    auto *owner = new PartOwner(2, true);
    QVERIFY(host.install(owner));
    PatchPartUnitWidget *unit = owner->units.at(1);
    const QString key = patchKey(id, part);
    const QString before = host.container()->valueForKey(key);
    host.clearWrites();
    unit->setPart1234DataWithoutSend(uint(part), uint(id), value);
    QVERIFY(host.expectNothingSent());
    QCOMPARE(host.container()->valueForKey(key), taken ? value : before);
    if (taken) {
      auto *w = unit->findChild<QWidget *>(control);
      auto *mixin = dynamic_cast<EditorPartsMixin *>(w);
      QCOMPARE(unit->storedValue(mixin, mixin->valueString()), value);
    }
  }

  // Only the first part's DSP switch follows, and nothing is stored.
  void part1DspLine() {
    vqtest::ScreenHost host({true});
    auto *owner = new PartOwner(2, true);
    QVERIFY(host.install(owner));
    auto *first = control<EditorPartsIlluminatedSwitchButton>(owner->units.at(0), "dsp");
    auto *second = control<EditorPartsIlluminatedSwitchButton>(owner->units.at(1), "dsp");
    const auto values = host.container()->values;
    host.clearWrites();
    owner->units.at(0)->setPart1DspLineWithoutSend(true);
    owner->units.at(1)->setPart1DspLineWithoutSend(true);
    QVERIFY(first->state());
    QVERIFY(!second->state());
    QVERIFY(host.expectNothingSent());
    QCOMPARE(host.container()->values, values);
  }

  // A copy of part 2 pasted into part 5 writes each stored PATCH_PART_
  // item of part 2 under part 5 (sent); the zone items stay.  A paste
  // before any copy writes nothing.
  void copyAndPaste() {
    vqtest::ScreenHost host({true});
    auto *owner = new PartOwner(6, true);
    QVERIFY(host.install(owner));
    PsDataContainer *c = host.container();
    QMetaObject::invokeMethod(owner->units.at(5), "pasteCurrentPart");
    QVERIFY(host.expectNothingSent());
    storeQuietly(c, 234, 2, "11");  // volume
    storeQuietly(c, 230, 2, "70");  // coarse tune, not shown by the unit
    storeQuietly(c, 292, 2, "65");  // octave shift (a zone item)
    // Through the units' own context menus: "Copy Zone 3", "Paste Zone 6".
    auto action = [](QWidget *unit, const QString &text) -> QAction * {
      for (QAction *a : unit->actions())
        if (a->text() == text)
          return a;
      return nullptr;
    };
    QAction *copy = action(owner->units.at(2), "Copy Zone 3");
    QAction *paste = action(owner->units.at(5), "Paste Zone 6");
    QVERIFY(copy && paste);
    QCOMPARE(owner->units.at(2)->contextMenuPolicy(), Qt::ActionsContextMenu);
    copy->trigger();
    host.clearWrites();
    paste->trigger();
    QVERIFY(host.expectStored(patchKey(234, 5), "11"));
    QVERIFY(host.expectStored(patchKey(230, 5), "70"));
    QCOMPARE(host.writesOf(patchKey(234, 5)).size(), 1);
    QCOMPARE(host.writesOf(patchKey(230, 5)).size(), 1);
    QVERIFY(host.writesOf(patchKey(292, 5)).isEmpty());
    QCOMPARE(control<EditorPartsSlider>(owner->units.at(5), "volume")->value(), 11);
    QCOMPARE(host.undoCount(), 1); // the paste is one undo step
  }

  // ------------------------------------------------------------ publish

  // Under a publish editor the tone is a button naming the tone's area and
  // name; elsewhere the publish unit looks like the part unit.
  void publishForm() {
    PublishEditor pub;
    QVERIFY(pub.install(2));
    auto *unit = pub.units.at(0);
    QVERIFY(unit->isPublishForm());
    QVERIFY(control<QComboBox>(unit, "tone")->isHidden());
    QVERIFY(!control<QToolButton>(unit, "toneSelect")->isHidden());
    QVERIFY(!unit->syncButton()); // the publish editor has no synchroniser
    control<QComboBox>(unit, "tone")->setCurrentIndex(3);
    const QPair<QString, QString> label = kiv::ped::gui::EditDataSelector::makeSelection(5, 0, 3);
    QCOMPARE(control<QToolButton>(unit, "toneSelect")->text(), label.first + "\n" + label.second);

    vqtest::ScreenHost host;
    auto *owner = new PartOwner(1, true, true);
    QVERIFY(host.install(owner));
    auto *plain = static_cast<PatchPartUnitWidgetForPublish *>(owner->units.at(0));
    QVERIFY(!plain->isPublishForm());
    QVERIFY(!control<QComboBox>(plain, "tone")->isHidden());
    QVERIFY(control<QToolButton>(plain, "toneSelect")->isHidden());
    QSignalSpy changed(plain, &PatchPartUnitWidget::part1234Changed);
    control<EditorPartsDial2>(plain, "pan")->setValue(5);
    QCOMPARE(changed.count(), 0);
  }

  // A user number follows the model's preset names of the category; a
  // negative number changes nothing.
  void selectTone_data() {
    QTest::addColumn<bool>("preset");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("tone"); // -1: unchanged
    QTest::newRow("user 3 after 20 presets") << false << 5 << 3 << 523;
    QTest::newRow("preset 3") << true << 5 << 3 << 503;
    QTest::newRow("negative") << false << 5 << -1 << -1;
    QTest::newRow("outside the list") << true << 5 << 60 << -1;
  }
  void selectTone() {
    QFETCH(bool, preset);
    QFETCH(int, category);
    QFETCH(int, number);
    QFETCH(int, tone);
    TwentyPresetModel model;
    patchtest::CurrentModel current(&model);
    PublishEditor pub;
    QVERIFY(pub.install(1));
    auto *combo = control<QComboBox>(pub.units.at(0), "tone");
    const int before = combo->currentIndex();
    pub.host.clearWrites();
    pub.units.at(0)->onSelectTone(preset, category, number, QString());
    if (tone < 0) {
      QCOMPARE(combo->currentIndex(), before);
      QVERIFY(pub.host.expectNothingSent());
    } else {
      QCOMPARE(combo->currentIndex(), tone);
      QVERIFY(pub.host.expectSent(patchKey(228, 0), tone));
    }
  }

  // A category whose preset list is empty (drums of the default model)
  // adds nothing to a user number.
  void emptyPresetListAddsNothing() {
    const auto *model = kiv::lorb::data::KeyboardInfo::currentOrDefault();
    QVERIFY(model->presetNames(kiv::lorb::data::DataCategory::categoryFromPsCategory(6, 0)).isEmpty());
    QCOMPARE(toneNumberOfSelection(false, 6, 2), model->toneNumberOf(6, 2));
  }

  // The first part's tone from outside: stored, not sent, button follows;
  // other parts ignore it.
  void toneAreaWithoutSend() {
    PublishEditor pub;
    QVERIFY(pub.install(2));
    pub.host.clearWrites();
    pub.units.at(0)->setPart1ToneAreaWithoutSend(7);
    pub.units.at(1)->setPart1ToneAreaWithoutSend(9);
    QVERIFY(pub.host.expectNothingSent());
    QVERIFY(pub.host.expectStored(patchKey(228, 0), "7"));
    QCOMPARE(control<QComboBox>(pub.units.at(1), "tone")->currentIndex(),
             pub.host.container()->intValue(228, BN{1}, 0));
    const QPair<QString, QString> label = kiv::ped::gui::EditDataSelector::makeSelection(5, 0, 7);
    QCOMPARE(control<QToolButton>(pub.units.at(0), "toneSelect")->text(),
             label.first + "\n" + label.second);
  }

  // A tone index from outside that the tone list does not hold changes
  // nothing: the tone is not stored as an empty text.
  void toneAreaOutsideTheList_data() {
    QTest::addColumn<int>("tone");
    QTest::newRow("negative") << -1;
    QTest::newRow("past the list") << 100000;
  }
  void toneAreaOutsideTheList() {
    QFETCH(int, tone);
    PublishEditor pub;
    QVERIFY(pub.install(1));
    pub.units.at(0)->setPart1ToneAreaWithoutSend(5);
    const auto values = pub.host.container()->values;
    const QString text = control<QToolButton>(pub.units.at(0), "toneSelect")->text();
    pub.host.clearWrites();
    pub.units.at(0)->setPart1ToneAreaWithoutSend(tone);
    QVERIFY(pub.host.expectNothingSent());
    QCOMPARE(pub.host.container()->values, values);
    QCOMPARE(control<QComboBox>(pub.units.at(0), "tone")->currentIndex(), 5);
    QCOMPARE(control<QToolButton>(pub.units.at(0), "toneSelect")->text(), text);
  }

  // Sending part 0's tone announces it; another item or part does not.
  void part1ToneSent() {
    PublishEditor pub;
    QVERIFY(pub.install(2));
    QSignalSpy first(pub.units.at(0), &PatchPartUnitWidgetForPublish::part1ToneSent);
    QSignalSpy second(pub.units.at(1), &PatchPartUnitWidgetForPublish::part1ToneSent);
    control<EditorPartsDial2>(pub.units.at(0), "pan")->setValue(3);
    control<QComboBox>(pub.units.at(1), "tone")->setCurrentIndex(4);
    QCOMPARE(first.count(), 0);
    control<QComboBox>(pub.units.at(0), "tone")->setCurrentIndex(4);
    QCOMPARE(first.count(), 1);
    QCOMPARE(second.count(), 0);
  }

  // A change in part 3's block is announced by part 3's unit only; part 4
  // (the fifth) announces nothing.
  void part1234Changed() {
    PublishEditor pub;
    QVERIFY(pub.install(5));
    QList<QSignalSpy *> spies;
    for (auto *unit : pub.units)
      spies << new QSignalSpy(unit, &PatchPartUnitWidget::part1234Changed);
    PsDataContainer *c = pub.host.container();
    c->setValue("21", 236, BN{3}, 0, true);
    c->setValue("22", 236, BN{4}, 0, true);
    for (int i = 0; i < 5; ++i)
      QCOMPARE(spies.at(i)->count(), i == 3 ? 1 : 0);
    const QList<QVariant> args = spies.at(3)->first();
    QCOMPARE(args.at(0).toUInt(), 3u);
    QCOMPARE(args.at(1).toUInt(), 236u);
    QCOMPARE(args.at(2).toString(), QString("21"));
    qDeleteAll(spies);
  }

  // Cancelling the selector leaves the tone alone.
  void cancelledSelector() {
    PublishEditor pub;
    QVERIFY(pub.install(1));
    auto *combo = control<QComboBox>(pub.units.at(0), "tone");
    const int before = combo->currentIndex();
    pub.host.clearWrites();
    QTimer::singleShot(0, [] {
      if (QWidget *dialog = QApplication::activeModalWidget())
        QMetaObject::invokeMethod(dialog, "reject");
    });
    control<QToolButton>(pub.units.at(0), "toneSelect")->click();
    QCOMPARE(combo->currentIndex(), before);
    QVERIFY(pub.host.expectNothingSent());
  }

  // An accepted choice sets the tone (stored and sent) only while the
  // keyboard allows bulk dumps; a refusal is reported and changes nothing.
  void acceptedSelector_data() {
    QTest::addColumn<int>("bulkDump");
    QTest::newRow("bulk dump enabled") << 1;
    QTest::newRow("bulk dump disabled") << 0;
  }
  void acceptedSelector() {
    QFETCH(int, bulkDump);
    PublishEditor pub;
    QVERIFY(pub.install(1));
    QVERIFY(pub.host.keyboard());
    pub.host.keyboard()->setValue(kiv::emu::ParameterKey::system(183, 0), quint32(bulkDump));
    auto *combo = control<QComboBox>(pub.units.at(0), "tone");
    combo->setCurrentIndex(2); // preset melody 2
    pub.host.clearWrites();
    QSignalSpy refused(pub.units.at(0), &EditorWidgetBase::bulkDumpDisalbedErrorOccured);
    QTimer::singleShot(0, [] {
      QWidget *dialog = QApplication::activeModalWidget();
      if (!dialog)
        return;
      auto *list = dialog->findChild<QTreeWidget *>("dataList");
      list->setCurrentItem(list->topLevelItem(5));
      dialog->findChild<QPushButton *>("ok")->click();
    });
    control<QToolButton>(pub.units.at(0), "toneSelect")->click();
    if (bulkDump) {
      QCOMPARE(combo->currentIndex(), toneNumberOfSelection(true, 5, 5));
      QVERIFY(pub.host.expectSent(patchKey(228, 0), combo->currentIndex()));
      QCOMPARE(refused.count(), 0);
    } else {
      QCOMPARE(combo->currentIndex(), 2);
      QVERIFY(pub.host.expectNothingSent());
      QCOMPARE(refused.count(), 1);
    }
  }

  // The unit as laid out in an owner, with values loaded.
  void picture() {
    vqtest::ScreenHost host;
    auto *owner = new PartOwner(4, true);
    QVERIFY(host.install(owner));
    PsDataContainer *c = host.container();
    for (int p = 0; p < 4; ++p) {
      storeQuietly(c, 285, p, p < 3 ? "1" : "0");
      storeQuietly(c, 228, p, QString::number(10 * p));
      storeQuietly(c, 234, p, QString::number(100 - 10 * p));
    }
    owner->reload();
    owner->units.at(1)->setSyncButtonState(true);
    owner->resize(owner->minimumSizeHint());
    vqtest::shoot(*owner, "partunits");
    PublishEditor pub;
    QVERIFY(pub.install(1));
    pub.units.at(0)->resize(pub.units.at(0)->minimumSizeHint());
    vqtest::shoot(*pub.units.at(0), "publishpartunit");
  }
};

VQ_TEST_MAIN(TestStageSettingPartUnit)
#include "tst_stagesettingpartunit.moc"

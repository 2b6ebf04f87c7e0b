// The per-part blocks of a patch image and the patch-side operations that
// need no keyboard: the part offsets from the patch bit-placement table,
// the part images cut from a patch, pairing file blocks with editors,
// merging tone sets into the patch under its keys, and the additional-data
// upgrade of a patch.

#include "lb/source/midi/ps/psattrib.h"
#include "ped/gui/parametereditorwidget.h"
#include "ted/data/container/psstructcodec.h"
#include "tests/container/recordinglink.h"
#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"

#include <QTest>

using namespace fwtest;
using kiv::ped::gui::ParameterEditorPage;
using kiv::ped::gui::ParameterEditorWidget;
using kiv::ted::data::RecordingLink;

namespace {
constexpr int DamperNoiseVolumeId = 600;
constexpr int PatchDataVersionId = 601;

// A widget whose one page (of `pageCategory`) holds editors of the given
// categories.
struct Shell {
  ParameterEditorWidget widget;
  ParameterEditorPage *page = nullptr;
  QList<TestEditor *> editors;
  Shell(int pageCategory, const QList<int> &categories) {
    page = new ParameterEditorPage(&widget);
    for (int c : categories) {
      auto *editor = new TestEditor(c, page);
      widget.setupEditor(editor, 0);
      page->editors.append(editor);
      editors.append(editor);
    }
    page->setAreaSwitchInfo(pageCategory, nullptr);
    widget.installPages({page}, {pageCategory});
  }
  PsDataContainer *container(int i) const { return editors.at(i)->containerPtr(); }
};
} // namespace

class TestPedPatchParts : public QObject {
  Q_OBJECT
private slots:
  void partOffsets_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("offset");
    QTest::newRow("tone part 0") << int(PS::TONE) << 0 << 1940;
    QTest::newRow("tone part 1") << int(PS::TONE) << 1 << 2352;
    QTest::newRow("tone part 2") << int(PS::TONE) << 2 << 2764;
    QTest::newRow("tone part 3") << int(PS::TONE) << 3 << 3176;
    QTest::newRow("tone part 4: no line") << int(PS::TONE) << 4 << 0;
    QTest::newRow("layer part 0") << int(PS::LAYERTONE) << 0 << 3588;
    QTest::newRow("layer part 1") << int(PS::LAYERTONE) << 1 << 4124;
    QTest::newRow("drum part 0") << int(PS::DRUM) << 0 << 4660;
    QTest::newRow("drum part 3") << int(PS::DRUM) << 3 << 4660;
    QTest::newRow("patch: no block") << int(PS::PATCH) << 0 << -1;
    QTest::newRow("melody: no block") << int(PS::MELODY) << 1 << -1;
  }
  void partOffsets() {
    QFETCH(int, category);
    QFETCH(int, part);
    QFETCH(int, offset);
    QCOMPARE(kiv::ped::gui::patchPartOffset(category, part), offset);
    // The second look-up answers from the table.
    QCOMPARE(kiv::ped::gui::patchPartOffset(category, part), offset);
  }

  void partImages_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("patchSize");
    QTest::addColumn<int>("expectedSize");
    const int patch = kiv::ted::data::psStructSize(PS::PATCH);
    const int tone = kiv::ted::data::psStructSize(PS::TONE);
    QTest::newRow("whole tone block") << int(PS::TONE) << 1 << patch << tone;
    QTest::newRow("patch ends inside the block") << int(PS::TONE) << 1 << 2352 + 10 << 10;
    QTest::newRow("patch ends before the block") << int(PS::TONE) << 3 << 3000 << 0;
    QTest::newRow("category without block") << int(PS::PATCH) << 0 << patch << 0;
  }
  void partImages() {
    QFETCH(int, category);
    QFETCH(int, part);
    QFETCH(int, patchSize);
    QFETCH(int, expectedSize);
    QByteArray image(patchSize, '\0');
    for (int i = 0; i < image.size(); ++i)
      image[i] = char(i * 7);
    const QByteArray cut = kiv::ped::gui::patchPartImage(image, category, part);
    QCOMPARE(cut.size(), expectedSize);
    if (expectedSize > 0)
      QCOMPARE(cut, image.mid(kiv::ped::gui::patchPartOffset(category, part), expectedSize));
  }

  void orderingTakesTheFirstFreeEditorPerCategory() {
    TestEditor a(PS::TONE), b(PS::DRUM), c(PS::TONE);
    const QList<QPair<int, kiv::ted::gui::EditorWidgetBase *>> candidates = {
        {PS::TONE, &a}, {PS::DRUM, &b}, {PS::TONE, &c}};
    const auto ordered = kiv::ped::gui::orderByCategories(candidates, {PS::DRUM, PS::TONE, PS::TONE, PS::TONE, PS::LAYERTONE});
    QCOMPARE(ordered.size(), 3);
    QCOMPARE(ordered.at(0).second, &b);
    QCOMPARE(ordered.at(1).second, &a);
    QCOMPARE(ordered.at(2).second, &c);
  }

  void tonesMergeIntoThePatchUnderItsKeys() {
    Shell shell(PS::PATCH, {PS::TONE, PS::PATCH});
    PsDataContainer *tone = shell.container(0);
    PsDataContainer *patch = shell.container(1);
    tone->values.clear();
    tone->values.insert(tone->makeKey(41, BN(), 0), QStringLiteral("77"));
    tone->values.insert(tone->makeKey(6, BN{2}, 0), QStringLiteral("12"));
    // Keys a tone set keeps as written beside its instances (a block with a
    // leading zero, an element beyond the item's) are no tone values.
    tone->values.insert(QStringLiteral("0") + tone->makeKey(6, BN{2}, 0), QStringLiteral("99999"));
    tone->values.insert(tone->makeKey(41, BN(), 7), QStringLiteral("99999"));
    const PsDataContainer::ValueMap patchBefore = patch->values;
    int patchSignals = 0;
    connect(patch, qOverload<>(&PsDataContainer::changed), this, [&] { ++patchSignals; });
    shell.widget.mergeTonesIntoPatch();
    const QString plain = QStringLiteral("0") + tone->makeKey(41, BN(), 0).replace(
                                                    QStringLiteral("|TONE_TONE_"), QStringLiteral("|PATCH_TONE_"));
    const QString blocked = QStringLiteral("0:") + tone->makeKey(6, BN{2}, 0).replace(
                                                       QStringLiteral("|TONE_TONE_"), QStringLiteral("|PATCH_TONE_"));
    QVERIFY2(plain.startsWith(QStringLiteral("0|PATCH_TONE_")), qPrintable(plain));
    QVERIFY2(blocked.startsWith(QStringLiteral("0:2|PATCH_TONE_")), qPrintable(blocked));
    QCOMPARE(patch->values.value(plain), QStringLiteral("77"));
    QCOMPARE(patch->values.value(blocked), QStringLiteral("12"));
    for (const QString &key : patch->values.keys())
      QVERIFY2(patchBefore.contains(key) || key == plain || key == blocked, qPrintable(key));
    QCOMPARE(patchSignals, 0);

    // On a tone page nothing is merged.
    Shell tonePage(PS::TONE, {PS::TONE});
    const auto before = tonePage.container(0)->values;
    tonePage.widget.mergeTonesIntoPatch();
    QCOMPARE(tonePage.container(0)->values, before);
  }

  // The patch is edited on its page, then the tones are merged into it,
  // then Undo and Redo run as the page's buttons run them: the patch only
  // ever holds a set it held before (never a value from before the merge
  // beside merged ones), and every value sent is one the patch then holds.
  void undoAfterMergeGivesNoMix() {
    RecordingLink link;
    ParameterEditorWidget widget;
    auto *page = new ParameterEditorPage(&widget);
    auto *toneEditor = new TestEditor(PS::TONE, page);
    auto *patchEditor = new TestEditor(PS::PATCH, page);
    const int toneIds[] = {49, 50};   // the tone's chorus and reverb sends
    const int patchIds[] = {672, 673}; // the same items of the patch's part blocks
    TestNumberPart *patchParts[2] = {};
    patchEditor->setup = [&](TestEditor *e) {
      for (int i = 0; i < 2; ++i) {
        patchParts[i] = new TestNumberPart(e);
        e->registerParts(patchParts[i], patchIds[i], BN{0}, 0);
      }
    };
    for (TestEditor *editor : {toneEditor, patchEditor}) {
      widget.setupEditor(editor, 0);
      page->editors.append(editor);
    }
    page->setAreaSwitchInfo(PS::PATCH, nullptr);
    widget.installPages({page}, {PS::PATCH});
    PsDataContainer *tone = toneEditor->containerPtr();
    PsDataContainer *patch = patchEditor->containerPtr();
    QString patchKeys[2];
    for (int i = 0; i < 2; ++i) {
      patchKeys[i] = patch->makeKey(patchIds[i], BN{0}, 0);
      // The keys the merge writes the tone's items to.
      QCOMPARE(patchKeys[i], QStringLiteral("0") + tone->makeKey(toneIds[i], BN(), 0).replace(
                                                        QStringLiteral("|TONE_TONE_"), QStringLiteral("|PATCH_TONE_")));
    }
    tone->values.insert(tone->makeKey(toneIds[0], BN(), 0), QStringLiteral("77"));
    tone->values.insert(tone->makeKey(toneIds[1], BN(), 0), QStringLiteral("66"));
    patch->values.insert(patchKeys[0], QStringLiteral("10"));
    patch->values.insert(patchKeys[1], QStringLiteral("5"));
    patchEditor->reloadFromPsData();
    const auto pair = [&] { return patch->values.value(patchKeys[0]) + '/' + patch->values.value(patchKeys[1]); };
    QStringList existed{pair()};
    patchParts[0]->setValue(33);
    existed << pair();
    QCOMPARE(pair(), QStringLiteral("33/5"));
    QVERIFY(patchEditor->canUndo());
    widget.mergeTonesIntoPatch();
    QCOMPARE(pair(), QStringLiteral("77/66"));
    existed << pair();
    link.writes.clear();
    int step = 0;
    for (const char *button : {"on_undo_clicked", "on_redo_clicked", "on_undo_clicked", "on_undo_clicked",
                               "on_redo_clicked", "on_redo_clicked"}) {
      ++step;
      QVERIFY(QMetaObject::invokeMethod(&widget, button));
      QVERIFY2(existed.contains(pair()), qPrintable(QStringLiteral("after step %1 (%2) the patch holds %3, "
                                                                   "which it never held")
                                                        .arg(step)
                                                        .arg(button, pair())));
      for (const RecordingLink::Write &w : link.writes)
        QVERIFY2(w.category != PS::PATCH ||
                     QString::number(w.value) == patch->values.value(patch->makeKey(w.id, w.blocks, uint(w.index))),
                 qPrintable(QStringLiteral("step %1 sent %2 for item %3").arg(step).arg(w.value).arg(w.id)));
      link.writes.clear();
    }
    // A merge that changes no value leaves the history as it is.
    patchParts[1]->setValue(40);
    tone->values.insert(tone->makeKey(toneIds[1], BN(), 0), QStringLiteral("40"));
    widget.mergeTonesIntoPatch();
    QCOMPARE(pair(), QStringLiteral("77/40"));
    QVERIFY(QMetaObject::invokeMethod(&widget, "on_undo_clicked"));
    QCOMPARE(pair(), QStringLiteral("77/66"));
  }

  void patchUpgradeRunsOnce() {
    Shell shell(PS::PATCH, {PS::PATCH});
    PsDataContainer *patch = shell.container(0);
    patch->setIntValue(0, PatchDataVersionId, BN(), 0, false);
    patch->setIntValue(3, DamperNoiseVolumeId, BN(), 0, false);
    const int sendEnable = patch->sendEnable;
    shell.widget.upgradeAdditionalData(shell.page);
    QCOMPARE(patch->intValue(PatchDataVersionId, BN(), 0), 1);
    QCOMPARE(patch->intValue(DamperNoiseVolumeId, BN(), 0),
             int(PsGetParameterAttrib(PS::PATCH, DamperNoiseVolumeId).defaultValue));
    QCOMPARE(patch->sendEnable, sendEnable);
    // Already upgraded: nothing changes.
    patch->setIntValue(3, DamperNoiseVolumeId, BN(), 0, false);
    shell.widget.upgradeAdditionalData(shell.page);
    QCOMPARE(patch->intValue(DamperNoiseVolumeId, BN(), 0), 3);
  }
};

VQ_TEST_MAIN(TestPedPatchParts)
#include "tst_pedpatchparts.moc"

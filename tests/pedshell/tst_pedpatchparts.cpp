// The per-part blocks of a patch image and the patch-side operations that
// need no keyboard: the part offsets from the patch bit-placement table,
// the part images cut from a patch, pairing file blocks with editors,
// merging tone sets into the patch under its keys, and the additional-data
// upgrade of a patch.

#include "lb/source/midi/ps/psattrib.h"
#include "ped/gui/parametereditorwidget.h"
#include "ted/data/container/psstructcodec.h"
#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"

#include <QTest>

using namespace fwtest;
using kiv::ped::gui::ParameterEditorPage;
using kiv::ped::gui::ParameterEditorWidget;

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

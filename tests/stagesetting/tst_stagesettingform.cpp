// The PATCH form with the stage setting editor against the emulated
// keyboard: a whole stage setting received by bulk dump, one value changed
// on each kind of unit, and the set sent back byte for byte except those
// values.  Pictures of every tab with the loaded stage setting.

#include "tests/support/testmain.h"

#include "tests/devform/formtestutil.h"
#include "tests/emu/emufixture.h"

#include "lb/source/gui/detachabletabwidget.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/patch/patchassigneditors.h"
#include "ted/gui/patch/patchzoneunitwidget.h"
#include "ted/gui/patch/patchzonewidget.h"
#include "ted/gui/patch/stagesettingeditor.h"

#include <QDialogButtonBox>
#include <QMutex>
#include <QPushButton>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
using BN = kiv::lorb::sysex::BlockNumber;
namespace PS = kiv::lorb::sysex::PS;

namespace {

void store(PsDataContainer *c, int id, const BN &blocks, int value) {
  c->lockOverride = true;
  c->setIntValue(value, uint(id), blocks, 0, false);
  c->lockOverride = false;
}

// A stage setting as the keyboard might hold it: four zones with tones,
// ranges and levels of their own, effect and controller settings.  The
// zones' saved marks are as the editor sets them on every reload.
void fillStageSetting(PsDataContainer *c) {
  for (int z = 0; z < 4; ++z) {
    const BN zone{quint16(z)};
    store(c, 285, zone, z < 3 ? 1 : 0);  // zone enable
    store(c, 228, zone, 3 + 17 * z);     // tone
    store(c, 234, zone, 110 - 9 * z);    // volume
    store(c, 236, zone, 30 + 20 * z);    // pan
    store(c, 286, zone, 21 + 12 * z);    // low key
    store(c, 287, zone, 60 + 12 * z);    // high key
    store(c, 238, zone, 20 + z);         // reverb send
    store(c, 319, zone, 1);              // tone data saved
    store(c, 320, zone, 0);              // arpeggio data saved
  }
  store(c, 282, BN(), 140);              // tempo
  store(c, 128, BN(), 1);                // reverb type
  store(c, 130, BN(), 70);               // reverb time
}

} // namespace

class TestStageSettingForm : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture m_emu;
  kiv::emu::EmuBulk *m_bulk = nullptr;

  // The selection dialog answers with the memory-type entry and number.
  static void answerDialog(int entry, int number) {
    FormDialogs::setExecHandler([=](QDialog *d) {
      d->findChild<QComboBox *>("memType")->setCurrentIndex(entry);
      d->findChild<SimpleFader *>("number")->setValue(quint64(number));
      auto *box = d->findChild<QDialogButtonBox *>("buttonBox");
      QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
      return d->result();
    });
  }

  static std::unique_ptr<EditorFormBase> openForm(Env &env) {
    env.list(PS::PATCH, 0, "Stage A\nStage B\n", 2);
    env.writeSet(PS::PATCH, "Stage A", {});
    env.writeSet(PS::PATCH, "Stage B", {});
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::PATCH, nullptr, false));
    memTypeBox(form.get())->setCurrentIndex(0);
    form->selectPsFile(0);
    return form;
  }

  // Turns a dial by `steps` through its user path; the stored key and value.
  static QPair<QString, QString> turn(EditorWidgetBase *unit, const char *name, int steps) {
    auto *dial = unit->findChild<EditorPartsDial2 *>(QLatin1String(name));
    if (!dial)
      return {};
    const int target = dial->value() + steps <= dial->maximum() ? dial->value() + steps
                                                                : dial->value() - steps;
    dial->setValue(target);
    const QString key = unit->partKey(dial);
    return {key, unit->psDataContainer()->valueForKey(key)};
  }

private slots:
  void initTestCase() {
    kiv::emu::EmuFixture::Options options;
    options.replyTimeoutMs = 300;
    options.handshakeTimeoutMs = 500;
    options.bulkSessions = true;
    m_emu.install(options);
    m_bulk = m_emu.bulk.get();
    QVERIFY(PsDataContainer::communicator()->isConnected());
  }

  void cleanupTestCase() {
    delete PsDataContainer::communicator();
    m_emu.uninstall();
  }

  void cleanup() { FormDialogs::setExecHandler({}); }

  void roundTrip() {
    Env env;
    auto form = openForm(env);
    auto *editor = form->findChild<PatchEditorWidget *>();
    QVERIFY(editor);
    PsDataContainer *c = form->psDataContainer();
    QCOMPARE(editor->psDataContainer(), c);

    PsDataContainer source(PS::PATCH);
    fillStageSetting(&source);
    const QByteArray image = kiv::ted::data::toBulkImage(&source);
    QVERIFY(!image.isEmpty());
    m_bulk->setArea(PS::PATCH, PS::USER, 0, image);
    answerDialog(2, 0); // User #0, the only user stage setting
    QVERIFY(trigger(form.get(), "Receive All Parameters (by Bulk Dump)"));
    QCOMPARE(kiv::ted::data::toBulkImage(c), image);
    QCOMPARE(editor->zonePage()->zoneUnits().at(2)->findChild<QComboBox *>("mixerKeyRangeLow")
                 ->currentIndex(), 45);

    // One value on each kind of unit, through its control.
    auto *zone = editor->zonePage()->zoneUnits().at(1);
    auto *knob = editor->commonPage()->findChild<PatchCommonKnobSliEditWidget *>();
    auto *pedal = editor->commonPage()->findChild<PatchCommonPedalEditWidget *>();
    QVERIFY(knob && pedal);
    const QList<QPair<QString, QString>> changes{
        turn(editor->systemPage(), "reverbTime", 5),
        turn(editor->masterPage(), "comThreshold", 5),
        turn(zone, "mixerPan", 5),
        turn(editor->commonPage(), "tempo", 5),
        turn(knob, "Min", 5),
        turn(pedal, "minValue", 5),
    };
    PsDataContainer expected(PS::PATCH);
    expected.values = source.values;
    for (const auto &change : changes) {
      QVERIFY2(!change.first.isEmpty(), "a control is missing");
      QVERIFY2(change.second != source.valueForKey(change.first), qPrintable(change.first));
      expected.values.insert(change.first, change.second);
    }

    answerDialog(1, 0); // Work #0
    QVERIFY(trigger(form.get(), "Send All Parameters (by Bulk Dump)"));
    const QByteArray sent = m_bulk->areaData(PS::PATCH, PS::WORK, 0);
    QCOMPARE(sent.size(), image.size());
    QVERIFY(sent != image);
    QCOMPARE(sent, kiv::ted::data::toBulkImage(&expected));

    // The form at its own size, then every tab with the loaded stage
    // setting in a larger window.
    form->show();
    QCoreApplication::processEvents();
    QVERIFY(form->width() >= editor->minimumSizeHint().width());
    vqtest::shoot(*form, QStringLiteral("form_own_size"));
    form->resize(1280, 900);
    form->show();
    const char *names[] = {"tab0_zone", "tab1_common", "tab2_system", "tab3_master"};
    for (int i = 0; i < 4; ++i) {
      editor->tabWidget()->setCurrentIndex(i);
      QCoreApplication::processEvents();
      vqtest::shoot(*form, QLatin1String(names[i]));
    }
  }

  // The keyboard's sets are the rows' sets: an Undo in Stage A sends what
  // its step sent (the up dial), not a key that a paste sent to Stage B's
  // set on the keyboard meanwhile (the zone part's bend range, which the
  // step kept unsent).  The keyboard's Stage A then holds what the set holds.
  void undoSendsWhatItsRowsStepSent() {
    Env env;
    env.list(PS::PATCH, 0, "Stage A\nStage B\n", 2);
    const QList<QPair<QString, QString>> zones{{"0|PATCH_ETC_ZONE_BENDRANGE_HI|0", "5"},
                                               {"0|PATCH_PART_BEND_RANGE|0", "5"},
                                               {"1|PATCH_ETC_ZONE_BENDRANGE_HI|0", "12"},
                                               {"1|PATCH_PART_BEND_RANGE|0", "12"}};
    env.writeSet(PS::PATCH, "Stage A", zones);
    env.writeSet(PS::PATCH, "Stage B", zones);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::PATCH, nullptr, false));
    memTypeBox(form.get())->setCurrentIndex(0);
    form->selectPsFile(0);
    form->resize(1280, 900);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto *editor = form->findChild<PatchEditorWidget *>();
    QVERIFY(editor);
    PsDataContainer *c = form->psDataContainer();
    const auto unit = [&](int z) { return editor->zonePage()->zoneUnits().at(z); };
    const int memory = c->memoryType;

    unit(0)->findChild<EditorPartsDial2 *>("mixerBendRangeUp")->setValue(7);
    QCOMPARE(c->intValue(240, BN{0}, 0), 7);
    clickPsRow(form.get(), 1);
    QCOMPARE(form->currentPsName(), QStringLiteral("Stage B"));
    QCOMPARE(c->dataNumber, 1);
    unit(1)->copyCurrentPart();
    unit(0)->pasteCurrentPart();
    clickPsRow(form.get(), 0);
    QCOMPARE(form->currentPsName(), QStringLiteral("Stage A"));
    QCOMPARE(c->intValue(291, BN{0}, 0), 7);

    QMutex lock;
    QList<kiv::emu::ParameterKey> written;
    const int observer = m_emu.kbd->addWriteObserver(
        [&](kiv::emu::EmulatedKeyboard &, const kiv::emu::ParameterKey &key, const QList<quint32> &) {
          QMutexLocker locked(&lock);
          written << key;
        });
    const kiv::emu::ParameterKey up(PS::PATCH, memory, 0, 291, 0, {0});
    const kiv::emu::ParameterKey range(PS::PATCH, memory, 0, 240, 0, {0});
    editor->undoCurrentData();
    QCOMPARE(c->intValue(291, BN{0}, 0), 5);
    QCOMPARE(c->intValue(240, BN{0}, 0), 5);
    QTRY_COMPARE(m_emu.kbd->value(up), 5u);
    m_emu.kbd->removeWriteObserver(observer);
    QMutexLocker locked(&lock);
    QVERIFY2(!written.contains(range), "the Undo sent Stage A's part bend range, which its step kept unsent");
    QCOMPARE(m_emu.kbd->value(range), 5u);
  }
};

VQ_TEST_MAIN(TestStageSettingForm)
#include "tst_stagesettingform.moc"

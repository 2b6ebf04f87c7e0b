// The LAYERTONE form as a user runs it against the emulated keyboard: a set
// chosen in the list is loaded without sending anything and shows its
// values through the oscillator units' conversions; the user's edits, and
// an oscillator copied and pasted through the units' context actions, reach
// the keyboard under the set's memory type and number.

#include "tests/devform/formtestutil.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/layertone/layertoneeditorwidget.h"
#include "ted/gui/layertone/layertoneoscunitwidget.h"

#include <QAction>
#include <QTest>

#include <memory>

using namespace kiv::ted::gui;
using kiv::lorb::sysex::BlockNumber;
namespace PS = kiv::lorb::sysex::PS;

namespace {

QString setKey(int id, const BlockNumber &blocks = {}) {
  return kiv::ted::data::PsDataContainer::makeCategoryKey(PS::LAYERTONE, id, blocks, 0);
}

// The writes of one item and blocks since the last clearWrites, each
// under the set's memory type and number; the keyboard then holds the last.
bool sentAs(vqtest::ScreenHost &host, int id, const BlockNumber &blocks, int value) {
  int count = 0;
  for (const vqtest::SentWrite &w : host.writes()) {
    if (w.category != PS::LAYERTONE || w.id != id || w.blocks != blocks)
      continue;
    ++count;
    if (w.value != value || w.memoryType != PS::PRESET || w.dataNumber != 1) {
      qWarning() << "sent" << w.key << w.value << w.memoryType << w.dataNumber;
      return false;
    }
  }
  if (count != 1) {
    qWarning() << count << "writes of" << setKey(id, blocks);
    return false;
  }
  const kiv::emu::ParameterKey where(PS::LAYERTONE, PS::PRESET, 1, id, 0,
                                     QList<quint16>(blocks.begin(), blocks.end()));
  return QTest::qWaitFor(
      [&] { return host.keyboard()->hasValue(where) && host.keyboard()->value(where) == quint32(value); },
      5000);
}

QAction *unitAction(QWidget *unit, const QString &text) {
  for (QAction *a : unit->actions())
    if (a->text() == text)
      return a;
  return nullptr;
}

} // namespace

class TestLayerToneForm : public QObject {
  Q_OBJECT
private slots:

  void formOnTheKeyboard() {
    vqtest::ScreenHost host({true});
    formtest::Env env;
    env.set(QStringLiteral("LfoWaveListPath"), QStringLiteral(":/list/lfowave.lst"));
    env.list(PS::LAYERTONE, 0, "Pad\nBells\n", 2);
    env.writeSet(PS::LAYERTONE, "Bells",
                 {{setKey(45), "110"},
                  {setKey(0, {1}), "1"},
                  {setKey(15, {1}), "66"},     // coarse tune two above the centre
                  {setKey(16, {1}), "65535"},  // fine tune one below
                  {setKey(12, {1}), "200"},    // pitch LFO depth
                  {setKey(24, {1}), "80"},     // cutoff
                  {setKey(37, {1, 2}), "50"}}); // amp level, step 2
    host.clearWrites();
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::LAYERTONE));
    auto *screen = form->findChild<LayerToneEditorWidget *>();
    QVERIFY(screen);
    QVERIFY(host.expectNothingSent()); // opening the form sends nothing
    host.clearWrites();
    form->selectPsFile(1);
    QVERIFY(host.expectNothingSent());

    QWidget *osc2 = screen->editorUnits().at(1);
    auto dial = [osc2](const char *name) { return osc2->findChild<EditorPartsDial2 *>(name); };
    QCOMPARE(dial("pitchKey")->valueText(dial("pitchKey")->value()), QString("2"));
    QCOMPARE(dial("pitchCent")->value(), 255);
    QCOMPARE(dial("pitchCent")->valueText(255), QString("-1"));
    QCOMPARE(dial("pitchLFODepth")->value(), 100);
    QCOMPARE(dial("filterCutoff")->value(), 80);
    QCOMPARE(dial("ampAttackLevel")->value(), 0);
    QCOMPARE(dial("ampDecay1Level")->value(), 50);

    // The fine tune at its centre stores 0; the LFO depth at its top 255.
    dynamic_cast<EditorPartsMixin *>(dial("pitchCent"))->setValueFromString("256");
    QVERIFY(sentAs(host, 16, {1}, 0));
    host.clearWrites();
    dynamic_cast<EditorPartsMixin *>(dial("pitchLFODepth"))->setValueFromString("127");
    QVERIFY(sentAs(host, 12, {1}, 255));

    // Osc 2 copied and pasted into Osc 4 through the units' context actions.
    QWidget *osc4 = screen->editorUnits().at(3);
    QAction *copy = unitAction(osc2, "Copy Osc 2");
    QAction *paste = unitAction(osc4, "Paste Osc 4");
    QVERIFY(copy);
    QVERIFY(paste);
    copy->trigger();
    host.clearWrites();
    paste->trigger();
    QVERIFY(sentAs(host, 24, {3}, 80));
    QVERIFY(sentAs(host, 37, {3, 2}, 50));
    QVERIFY(sentAs(host, 12, {3}, 255));
    QCOMPARE(osc4->findChild<EditorPartsDial2 *>("filterCutoff")->value(), 80);
    QCOMPARE(osc4->findChild<EditorPartsDial2 *>("pitchLFODepth")->value(), 127);

    form->resize(1600, 1000);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::sendPostedEvents();
    vqtest::shoot(*form, "layertone-form-loaded");
  }
};

VQ_TEST_MAIN(TestLayerToneForm)
#include "tst_layertoneform.moc"

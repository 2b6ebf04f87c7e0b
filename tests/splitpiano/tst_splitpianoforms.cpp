// The SPLIT and PIANO forms as a user runs them against the emulated
// keyboard: a set chosen in the list is loaded without sending anything,
// and an edit on a screen reaches the keyboard under the set's memory type
// and number.

#include "tests/devform/formtestutil.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/piano/pianoeditorwidget.h"
#include "ted/gui/split/keysplitview.h"
#include "ted/gui/split/spliteditorwidget.h"
#include "ted/gui/split/wavespliteditorwidget.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace kiv::ted::gui;
using kiv::lorb::sysex::BlockNumber;
namespace PS = kiv::lorb::sysex::PS;

namespace {

EditorPartsMixin *part(QWidget *w, const char *name) {
  return dynamic_cast<EditorPartsMixin *>(w->findChild<QWidget *>(QLatin1String(name)));
}

QString setKey(PS::Category category, int id, const BlockNumber &blocks = {}) {
  return kiv::ted::data::PsDataContainer::makeCategoryKey(category, id, blocks, 0);
}

// The one write sent since the last clearWrites, which the keyboard then
// holds: category, item, blocks, value, and the set's memory type and number.
bool sentOnce(vqtest::ScreenHost &host, PS::Category category, int id, const BlockNumber &blocks,
              int value, int memoryType, int number) {
  const QList<vqtest::SentWrite> sent = host.writes();
  if (sent.size() != 1) {
    qWarning() << sent.size() << "writes sent";
    return false;
  }
  const vqtest::SentWrite &w = sent.first();
  if (w.category != category || w.id != id || w.blocks != blocks || w.value != value ||
      w.memoryType != memoryType || w.dataNumber != number) {
    qWarning() << "sent" << w.key << w.value << w.memoryType << w.dataNumber;
    return false;
  }
  const kiv::emu::ParameterKey where(w.category, w.memoryType, w.dataNumber, w.id, w.index,
                                     QList<quint16>(w.blocks.begin(), w.blocks.end()));
  return QTest::qWaitFor(
      [&] { return host.keyboard()->hasValue(where) && host.keyboard()->value(where) == quint32(value); },
      5000);
}

// The value lists a user's settings name: the built-in LFO wave and table
// lists, a stretch-tune list, and the SPLIT and WAVEPARAM preset lists.
void lists(formtest::Env &env) {
  env.set(QStringLiteral("LfoWaveListPath"), QStringLiteral(":/list/lfowave.lst"));
  env.set(QStringLiteral("TableListPath"), QStringLiteral(":/list/table.lst"));
  const QString tunes = env.dir.filePath(QStringLiteral("lists/stretchtune.lst"));
  formtest::writeFile(tunes, "Equal\nConcert\n");
  env.set(QStringLiteral("StretchTuneListPath"), tunes);
  env.list(PS::SPLIT, 0, "Split Soft\nSplit Bright\nSplit Felt\n", 3);
  env.list(PS::WAVEPARAM, 0, "Wave Piano A\nWave Piano B\n", 2);
}

} // namespace

class TestSplitPianoForms : public QObject {
  Q_OBJECT
private slots:

  // The PIANO form as a user runs it against the emulated keyboard: a set
  // chosen in the list is loaded without sending; a key change sends
  // nothing; a split edit on the chosen key reaches the keyboard.
  void formOnTheKeyboard() {
    vqtest::ScreenHost host({true});
    formtest::Env env;
    env.list(PS::PIANO, 0, "Grand\nUpright\n", 2);
    lists(env);
    env.writeSet(PS::PIANO, "Upright", {{setKey(PS::PIANO, 0, BlockNumber{1}), "1"},
                                        {setKey(PS::PIANO, 10, BlockNumber{1, 60, 2}), "77"},
                                        {setKey(PS::PIANO, 4, BlockNumber{1}), "100"},
                                        {setKey(PS::PIANO, 9, BlockNumber{1, 60, 1}), "2"},
                                        {setKey(PS::PIANO, 1, BlockNumber{1}), "1"}});
    std::unique_ptr<kiv::ted::gui::EditorFormBase> form(openEditorForm(PS::PIANO));
    auto *screen = form->findChild<PianoEditorWidget *>();
    QVERIFY(screen);
    host.clearWrites();
    form->selectPsFile(1);
    QVERIFY(host.expectNothingSent());
    PianoLayerWidget *layer = screen->layerUnits().at(1);
    QVERIFY(layer->findChild<QGroupBox *>("layerGroupBox")->isEnabled());
    QCOMPARE(layer->findChild<SimpleFader *>("layerVolume")->value(), quint64(100));
    layer->findChild<SimpleFader *>("keySelectFader")->setValueFromString("60");
    QVERIFY(host.expectNothingSent());
    PianoSplitWidget *split2 = layer->splitUnits().at(2);
    QCOMPARE(split2->findChild<SimpleFader *>("splitLevel")->value(), quint64(77));
    QCOMPARE(layer->splitUnits().at(1)->findChild<QComboBox *>("splitNumber")->currentText(),
             QString("Split Felt"));
    QCOMPARE(layer->findChild<QComboBox *>("tuneTable")->currentText(), QString("Concert"));
    part(split2, "splitLevel")->setValueFromString("90");
    // "Upright" is the second set of the Preset list.
    QVERIFY(sentOnce(host, PS::PIANO, 10, BlockNumber{1, 60, 2}, 90, PS::PRESET, 1));
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::sendPostedEvents(); // the scroll area's pending layout
    vqtest::shoot(*form, "piano-form-loaded");
  }

  // The SPLIT form: loading a set whose key ranges are out of order sends
  // nothing and leaves the set unchanged (the wave split editor's pass runs
  // under the reload's lock and only the keyboard picture is rearranged);
  // the user's edits then reach the keyboard.
  void splitFormOnTheKeyboard() {
    vqtest::ScreenHost host({true});
    formtest::Env env;
    lists(env);
    env.list(PS::SPLIT, 0, "Split Soft\nSplit Bright\nSplit Felt\n", 3);
    QList<QPair<QString, QString>> values{{setKey(PS::SPLIT, 1), "0"},
                                          {setKey(PS::SPLIT, 14), "200"},
                                          {setKey(PS::SPLIT, 31, BlockNumber{1}), "1"}};
    const int highs[16] = {30, 20, 50, 60, 70, 80, 90, 100, 105, 110, 112, 114, 116, 118, 120, 127};
    for (int j = 0; j < 16; ++j)
      values.append({setKey(PS::SPLIT, WaveSplitKeyHigh, BlockNumber{quint16(j)}),
                     QString::number(highs[j])});
    env.writeSet(PS::SPLIT, "Split Bright", values);
    std::unique_ptr<kiv::ted::gui::EditorFormBase> form(openEditorForm(PS::SPLIT));
    auto *screen = form->findChild<SplitEditorWidget *>();
    QVERIFY(screen);
    host.clearWrites();
    form->selectPsFile(1);
    QVERIFY(host.expectNothingSent());
    QVERIFY(!formtest::rowHighlighted(form.get(), 1));
    auto *c = screen->psDataContainer();
    QCOMPARE(c->uintValue(WaveSplitKeyHigh, BlockNumber{1}, 0), 20u);
    WaveSplitEditorWidget *editor = screen->waveSplitEditor();
    QCOMPARE(editor->keySplitView()->upperKeys.mid(0, 3), (QList<int>{30, 31, 50}));
    QCOMPARE(editor->units().at(1)->findChild<QComboBox *>("waveNumber")->currentText(),
             QString("Wave Piano B"));
    QCOMPARE(screen->findChild<SimpleFader *>("dcoFine")->value(), quint64(256));
    QCOMPARE(screen->findChild<SimpleFader *>("tvfFilterResonance")->value(), quint64(1));

    // Fine and resonance go out converted.
    part(screen, "dcoFine")->setValueFromString("0");
    QVERIFY(sentOnce(host, PS::SPLIT, 1, {}, 65280, PS::PRESET, 1));
    host.clearWrites();
    part(screen, "tvfFilterResonance")->setValueFromString("2");
    QVERIFY(sentOnce(host, PS::SPLIT, 14, {}, 256, PS::PRESET, 1));

    // A key range edit in the wave split window rearranges and sends the
    // ranges.
    screen->findChild<QPushButton *>("waveSplitButton")->click();
    QVERIFY(editor->isVisible());
    host.clearWrites();
    part(editor->units().at(0), "keyRangeHigh")->setValueFromString("40");
    QCOMPARE(c->uintValue(WaveSplitKeyHigh, BlockNumber{0}, 0), 40u);
    QTRY_COMPARE(c->uintValue(WaveSplitKeyLow, BlockNumber{1}, 0), 41u);
    QCOMPARE(c->uintValue(WaveSplitKeyHigh, BlockNumber{1}, 0), 41u);
    QCOMPARE(c->uintValue(WaveSplitKeyLow, BlockNumber{2}, 0), 42u);
    bool reached = false;
    for (const vqtest::SentWrite &w : host.writes())
      reached |= w.id == int(WaveSplitKeyHigh) && w.blocks == BlockNumber{1} && w.value == 41;
    QVERIFY(reached);
    QVERIFY(formtest::rowHighlighted(form.get(), 1));
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::sendPostedEvents();
    vqtest::shoot(*form, "split-form-loaded");
    editor->resize(900, 560);
    QCoreApplication::sendPostedEvents();
    vqtest::shoot(*editor, "split-form-wave-split-window");
  }
};

VQ_TEST_MAIN(TestSplitPianoForms)
#include "tst_splitpianoforms.moc"

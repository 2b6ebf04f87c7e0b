// The envelope windows of the split, tone, drum and instrument forms against
// the emulated keyboard, used as a user does: a set is chosen in the form's
// list, the screen's button opens the envelope window, the envelope number or
// drum note is changed, faders are typed into, "All Level Shift" is clicked
// and the form's Undo and Redo are run.  Only the edits reach the keyboard,
// once each, under the envelope and step they were made on.

#include "tests/devform/emuformwrites.h"
#include "tests/support/testmain.h"

#include "ted/gui/envelope/envelopeeditorwidget.h"
#include "ted/gui/envelope/pitchenvelopeeditorwidget.h"
#include "ted/gui/framework/simplefader.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QToolButton>
#include <QtTest>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::emu::ParameterKey;
namespace PS = kiv::lorb::sysex::PS;

namespace {
// One write the keyboard stored: item, blocks, value and where (the form's
// set is Preset number 2).
struct Stored {
  int id;
  QList<quint16> blocks;
  quint32 value;
  int memType = 0;
  int number = 2;
};
} // namespace

class TstEnvelopeForms : public QObject {
  Q_OBJECT
  EmuFormWrites m_keyboard;

  // The keyboard stored exactly these writes, in this order.
  bool storedExactly(const QList<Stored> &expected) {
    const auto list = m_keyboard.takeWrites();
    bool ok = list.size() == expected.size();
    for (int i = 0; ok && i < list.size(); ++i) {
      const ParameterKey &k = list.at(i).first;
      const Stored &e = expected.at(i);
      ok = k.id == e.id && k.memType == e.memType && k.number == e.number &&
           k.blocks[0] == e.blocks.value(0) && k.blocks[1] == e.blocks.value(1) &&
           list.at(i).second == e.value;
    }
    if (!ok)
      for (const auto &w : list)
        qWarning("stored item %d blocks %d:%d in %d #%d = %u", w.first.id, w.first.blocks[0],
                 w.first.blocks[1], w.first.memType, w.first.number, w.second);
    return ok;
  }
  bool storedOnce(int id, const QList<quint16> &blocks, quint32 value) {
    return storedExactly({{id, blocks, value}});
  }
  bool storedNothing() { return storedExactly({}); }
  static std::unique_ptr<EditorFormBase> openForm(Env &env, int category,
                                                  const EmuFormWrites::Values &values) {
    return EmuFormWrites::openForm(env, category, values);
  }

  // The screen's envelope window of that title, opened with its button.
  template <class Editor>
  static Editor *openWindow(QWidget *screen, const char *button, const QString &title) {
    auto *opener = screen->findChild<QAbstractButton *>(QLatin1String(button));
    if (!opener)
      return nullptr;
    opener->click();
    for (Editor *e : screen->findChildren<Editor *>())
      if (e->windowTitle() == title && e->isVisible())
        return e;
    return nullptr;
  }
  static void type(SimpleFader *fader, const QString &text) {
    fader->lineEdit()->setText(text);
    fader->setValueByLineEdit();
  }
  static QString shown(SimpleFader *fader) { return fader->lineEdit()->text(); }
  // Runs the action of the form's Edit menu, as a user choosing it.
  static void editMenu(EditorFormBase *form, const char *text) {
    for (QAction *a : form->findChildren<QAction *>())
      if (a->text() == QLatin1String(text)) {
        a->trigger();
        return;
      }
    QFAIL(text);
  }

private slots:
  void initTestCase() { QVERIFY(m_keyboard.install()); }
  void cleanupTestCase() { m_keyboard.uninstall(); }
  void init() { m_keyboard.clear(); }

  // Split TVA envelope: switching envelopes writes nothing; a level typed on
  // envelope 2 goes to [2, step] shifted by 7 bits; undo and redo after
  // switching back to envelope 0 still go to [2, step] and leave the shown
  // envelope alone; "All Level Shift" writes every step of the shown one.
  void splitTvaEnvelope() {
    Env env;
    auto form = openForm(env, PS::SPLIT,
                         {{"0:3|SPLIT_TVA_ENV_STEP_RATE_LEVEL_LEVEL|0", "1000"},
                          {"2:3|SPLIT_TVA_ENV_STEP_RATE_LEVEL_LEVEL|0", "300"},
                          {"2|SPLIT_LOOP_ENV_CONTROL_TVA_STEP_NUMBER|0", "4"}});
    QWidget *screen = form->screen();
    auto *e = openWindow<EnvelopeEditorWidget>(screen, "tvaEnvButton", "SplitTvaEnvelopeEditor");
    QVERIFY(e);
    QVERIFY(!screen->findChild<QAbstractButton *>("tvaEnvButton")->isEnabled());
    QVERIFY(storedNothing());
    SimpleFader *level3 = e->stepUnits().at(3)->levelFader();
    QCOMPARE(shown(level3), QString("7"));
    e->envelopeNumberBox()->setCurrentIndex(2);
    QVERIFY(storedNothing());
    QCOMPARE(shown(level3), QString("2"));
    QCOMPARE(shown(e->findChild<SimpleFader *>("loopEnvelopeControl")), QString("4"));
    QCOMPARE(e->graph()->points.at(3).first, 300u);

    type(level3, "3");
    QVERIFY(storedOnce(47, {2, 3}, 384));
    type(e->findChild<SimpleFader *>("loopEnvelopeControl"), "5");
    QVERIFY(storedOnce(42, {2}, 5));

    e->envelopeNumberBox()->setCurrentIndex(0);
    QVERIFY(storedNothing());
    editMenu(form.get(), "Undo");
    QVERIFY(storedOnce(42, {2}, 4));
    editMenu(form.get(), "Undo");
    QVERIFY(storedOnce(47, {2, 3}, 300));
    QCOMPARE(shown(level3), QString("7"));
    QCOMPARE(e->graph()->points.at(3).first, 1000u);
    editMenu(form.get(), "Redo");
    QVERIFY(storedOnce(47, {2, 3}, 384));
    QCOMPARE(shown(level3), QString("7"));

    e->allLevelUpButton()->click();
    QList<Stored> raised;
    for (quint16 step = 0; step < 7; ++step)
      raised << Stored{47, {0, step}, step == 3 ? 8u << 7 : 1u << 7};
    QVERIFY(storedExactly(raised));
    QCOMPARE(shown(level3), QString("8"));
    vqtest::shoot(*e, "form_SplitTvaEnvelopeEditor");

    e->close();
    QVERIFY(screen->findChild<QAbstractButton *>("tvaEnvButton")->isEnabled());
    QVERIFY(storedNothing());
  }

  // Tone key-on TVA offset envelope: levels show around the centre 128.
  void toneTvaEnvelope() {
    Env env;
    auto form = openForm(env, PS::TONE,
                         {{"3|TONE_TONE_KEYON_SPLIT_PARAM_OFFSET_TVA_ENV_LEVEL|0", "100"}});
    // Choosing a tone sets the work part's tone number: that write is the
    // form's, not the envelope window's.
    m_keyboard.takeWrites();
    auto *e = openWindow<EnvelopeEditorWidget>(form->screen(), "tvaEnvButton",
                                               "ToneTvaEnvelopeEditor");
    QVERIFY(e);
    QVERIFY(storedNothing());
    SimpleFader *level3 = e->stepUnits().at(3)->levelFader();
    QCOMPARE(shown(level3), QString("-28"));
    // The tone form mirrors each write of its set into the work tone.
    type(level3, "0");
    QVERIFY(storedExactly({{17, {3}, 128}, {17, {3}, 128, PS::WORK, 0}}));
    editMenu(form.get(), "Undo");
    QVERIFY(storedExactly({{17, {3}, 100}, {17, {3}, 100, PS::WORK, 0}}));
    QCOMPARE(shown(level3), QString("-28"));
    vqtest::shoot(*e, "form_ToneTvaEnvelopeEditor");
  }

  // Drum pitch envelope: it follows the chosen note; an undo after another
  // note was chosen goes back to the note the change was made on.
  void drumPitchEnvelope() {
    Env env;
    auto form = openForm(env, PS::DRUM,
                         {{"60:1|DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL|0", "150"},
                          {"61:1|DRUM_DRUM_INSTRUMENTS_PITCH_ENVELOPE_LEVEL|0", "90"}});
    QWidget *screen = form->screen();
    auto *notes = screen->findChild<QComboBox *>("assignKeySelect");
    notes->setCurrentIndex(60);
    auto *e = openWindow<EnvelopeEditorWidget>(screen, "pitchEnvButton", "DrumPitchEnvelopeEditor");
    QVERIFY(e);
    QVERIFY(storedNothing());
    SimpleFader *level1 = e->stepUnits().at(1)->levelFader();
    QCOMPARE(shown(level1), QString("22"));
    type(level1, "-2");
    QVERIFY(storedOnce(16, {60, 1}, 126));
    notes->setCurrentIndex(61);
    QVERIFY(storedNothing());
    QCOMPARE(shown(level1), QString("-38"));
    QCOMPARE(e->graph()->points.at(1).first, 90u);
    editMenu(form.get(), "Undo");
    QVERIFY(storedOnce(16, {60, 1}, 150));
    QCOMPARE(shown(level1), QString("-38"));
    vqtest::shoot(*e, "form_DrumPitchEnvelopeEditor");
  }

  // Instrument pitch envelope: coarse and fine are one stored level; a fine
  // change, its undo and its redo each send the level once.
  void instPitchEnvelope() {
    Env env;
    auto form = openForm(env, PS::INST, {{"1|INST_PITCH_ENV_LEVEL|0", "8257"}});
    auto *e = openWindow<PitchEnvelopeEditorWidget>(form->screen(), "pitchEnvButton",
                                                    "InstPitchEnvelopeEditor");
    QVERIFY(e);
    QVERIFY(storedNothing());
    PitchEnvelopeStepUnitWidget *u = e->stepUnits().at(1);
    QCOMPARE(shown(u->coarseFader()), QString("1"));
    QCOMPARE(shown(u->fineFader()), QString("-63"));
    type(u->fineFader(), "0");
    QVERIFY(storedOnce(4, {1}, 8320));
    QCOMPARE(e->graph()->pitchPoints.at(1).first, 8320.0);
    editMenu(form.get(), "Undo");
    QVERIFY(storedOnce(4, {1}, 8257));
    QCOMPARE(shown(u->fineFader()), QString("-63"));
    editMenu(form.get(), "Redo");
    QVERIFY(storedOnce(4, {1}, 8320));
    type(u->coarseFader(), "-1");
    QVERIFY(storedOnce(4, {1}, 8192 - 128));
    vqtest::shoot(*e, "form_InstPitchEnvelopeEditor");
  }
};

VQ_TEST_MAIN(TstEnvelopeForms)
#include "tst_envelopeforms.moc"

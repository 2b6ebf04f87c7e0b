// Undo and Redo of pastes in the developer editor forms, as a developer
// does them: a paste's undo step gives back the set exactly as it was before
// the paste (every value, and no key the set did not hold), its redo the set
// as the paste left it, on the screen, on the emulated keyboard and in the
// file "Save Overwrite" writes.  A pasted value that makes the screen write
// other values (a DSP algorithm makes the DSP editor write its defaults)
// belongs to the same step; so does a single change of the algorithm.

#include "tests/devform/emuformwrites.h"
#include "tests/devform/formsteps.h"
#include "tests/support/testmain.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/dsp/dspeditorwidget.h"
#include "ted/gui/dsp/dspparameterunitwidget.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/lookupcombobox.h"

#include <QAction>
#include <functional>
#include <QtTest>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::emu::ParameterKey;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;
using BN = kiv::lorb::sysex::BlockNumber;
using Pairs = QList<QPair<QString, QString>>;

namespace {

const int kAlgorithmId = 78; // TONE_TONE_DSP_ALGORITHM
const int kParameter7Id = 79; // TONE_TONE_DSP_PARAMETER7
const int kPanningId = 75;   // TONE_TONE_DYNAMIC_PANNING

QStringList sendErrors(Env &env) {
  QCoreApplication::processEvents(); // the box is told once the change is done
  QStringList texts;
  for (const auto &spec : env.boxes->shown)
    if (spec.title == QLatin1String("Send Error"))
      texts << spec.text;
  return texts;
}

} // namespace

class TstFormPasteUndo : public QObject {
  Q_OBJECT
  EmuFormWrites m_keyboard;

  // The last write of every key that reached the keyboard carries the value
  // the set holds; the keyboard holds what the set holds for the DSP block
  // and the dynamic panning; the DSP editor shows the set.
  static bool keyboardAndScreenHold(EditorFormBase *form, const QList<EmuFormWrites::Write> &writes,
                                    const QString &when) {
    const PsDataContainer *c = form->psDataContainer();
    QHash<QString, quint32> last;
    for (const EmuFormWrites::Write &w : writes)
      if (w.first.category == PS::TONE && w.first.blocks[0] == 0)
        last.insert(c->makeKey(w.first.id, {}, uint(w.first.index)), w.second);
    for (auto it = last.constBegin(); it != last.constEnd(); ++it)
      if (int(it.value()) != c->intValueForKey(it.key())) {
        qWarning("%s: %s was last sent as %u, the set holds %s", qPrintable(when), qPrintable(it.key()),
                 it.value(), qPrintable(c->valueForKey(it.key())));
        return false;
      }
    QList<QPair<int, int>> items{{kAlgorithmId, 0}, {kPanningId, 0}};
    for (int j = 0; j < 32; ++j)
      items.append({kParameter7Id, j});
    for (const auto &item : items) {
      const QString key = c->makeKey(item.first, {}, uint(item.second));
      const ParameterKey at(PS::TONE, c->memoryType, c->dataNumber, item.first, item.second);
      if (!keyboardHolds(at))
        continue; // never sent while the test ran: the keyboard's own value
      if (int(keyboardValue(at)) != c->intValueForKey(key)) {
        qWarning("%s: the keyboard holds %u for %s, the set %s", qPrintable(when), keyboardValue(at),
                 qPrintable(key), qPrintable(c->valueForKey(key)));
        return false;
      }
    }
    auto *dsp = form->screen()->findChild<DspEditorWidget *>();
    if (!dsp || dsp->algorithmCombo()->currentText() != c->valueForKey(dspAlgorithmKey())) {
      qWarning("%s: the algorithm box shows \"%s\", the set holds \"%s\"", qPrintable(when),
               dsp ? qPrintable(dsp->algorithmCombo()->currentText()) : "(no DSP editor)",
               qPrintable(c->valueForKey(dspAlgorithmKey())));
      return false;
    }
    const auto units = dsp->parameter7UnitList();
    for (int j = 0; j < units.size(); ++j) {
      EditorPartsMixin *shown = nullptr;
      switch (units.at(j)->shows()) {
      case AbstractDspParameterUnitWidget::Shows::Dial:
        shown = units.at(j)->fader();
        break;
      case AbstractDspParameterUnitWidget::Shows::Names:
        shown = units.at(j)->comboBox();
        break;
      default:
        continue;
      }
      const QString key = dspParameter7(j);
      if (c->toIntValueForKey(shown->valueString(), key) != c->intValueForKey(key)) {
        qWarning("%s: entry %d shows \"%s\", the set holds \"%s\"", qPrintable(when), j,
                 qPrintable(shown->valueString()), qPrintable(c->valueForKey(key)));
        return false;
      }
    }
    return true;
  }

  static kiv::emu::EmulatedKeyboard *s_kbd;
  static bool keyboardHolds(const ParameterKey &k) { return s_kbd->hasValue(k); }
  static quint32 keyboardValue(const ParameterKey &k) { return s_kbd->value(k); }

  static bool drumKeyboardHolds(const PsDataContainer *c, const PsDataContainer::ValueMap &before,
                                const PsDataContainer::ValueMap &after,
                                const QList<EmuFormWrites::Write> &writes, const QString &when);

private slots:
  void pasteOverKeysTheSetLacked_data();
  void pasteOverKeysTheSetLacked();
  void pasteIntoSelectedSetsIsOneStepEach_data() { pasteOverKeysTheSetLacked_data(); }
  void pasteIntoSelectedSetsIsOneStepEach();
  void initTestCase() {
    QVERIFY(m_keyboard.install(true));
    s_kbd = m_keyboard.keyboard();
  }
  void cleanupTestCase() { m_keyboard.uninstall(); }
  // Each row starts with a keyboard that holds nothing of a TONE set (a
  // row's Undo leaves values the next row's set does not hold).
  void init() {
    m_keyboard.clear();
    m_keyboard.keyboard()->forgetValues(PS::TONE);
  }

  // Set x (Delay, entries 1..12) is copied whole and pasted over a set of
  // another algorithm; or the algorithm box of the set is changed.  Then
  // Undo, Redo, Undo, Redo, Undo and "Save Overwrite": after each step the
  // set is the one before or after the change, exactly, and the screen and
  // the keyboard hold it; no value goes unsent; the file holds the set as
  // it was.
  void dspAlgorithmChangeUndoRedo_data() {
    QTest::addColumn<Pairs>("target");
    QTest::addColumn<bool>("paste"); // false: the algorithm box is changed
    QTest::addColumn<QList<int>>("changed"); // the entries after the change
    const QList<int> delayDefaults{96, 48, 64, 112, 112, 0, 64, 112, 0, 112, 112, 127};
    QTest::newRow("Paste All Tone over Distortion 11..21")
        << dspBlock("Distortion", run(11, 11)) << true << run(1, 12);
    QTest::newRow("Paste All Tone over a new set (Through, 64s)")
        << dspBlock("Through", QList<int>() << run(64, 32, 0)) << true << run(1, 12);
    QTest::newRow("Delay chosen in the box of Distortion 11..21")
        << dspBlock("Distortion", run(11, 11)) << false << delayDefaults;
    // The dynamic panning the set holds stays as it was, although undoing
    // the change to "Through" switches it off.
    QTest::newRow("Delay chosen in the box of Through with dynamic panning on")
        << (dspBlock("Through", {}) << qMakePair(QStringLiteral("|TONE_TONE_DYNAMIC_PANNING|0"), QStringLiteral("1")))
        << false << delayDefaults;
  }

  void dspAlgorithmChangeUndoRedo() {
    QFETCH(Pairs, target);
    QFETCH(bool, paste);
    QFETCH(QList<int>, changed);
    Env env;
    env.list(PS::TONE, 0, "a\nx\n", 2);
    const QString fileA = env.writeSet(PS::TONE, "a", target);
    env.writeSet(PS::TONE, "x", dspBlock("Delay", run(1, 12)));
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE, nullptr, false));
    memTypeBox(form.get())->setCurrentIndex(0);
    PsDataContainer *c = form->psDataContainer();
    if (paste) {
      form->selectPsFile(1);
      QVERIFY(triggerScreenAction(form.get(), "Copy All Tone"));
    }
    form->selectPsFile(0);
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), target.first().second);
    m_keyboard.takeWrites();
    const PsDataContainer::ValueMap before = c->values;

    if (paste) {
      QVERIFY(triggerScreenAction(form.get(), "Paste All Tone"));
    } else {
      auto *dsp = form->screen()->findChild<DspEditorWidget *>();
      QVERIFY(dsp);
      dsp->algorithmCombo()->setValueFromString(QStringLiteral("Delay"));
      QCoreApplication::processEvents();
    }
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), QStringLiteral("Delay"));
    for (int j = 0; j < changed.size(); ++j)
      QCOMPARE(c->intValueForKey(dspParameter7(j)), changed.at(j));
    const PsDataContainer::ValueMap after = c->values;
    QVERIFY(keyboardAndScreenHold(form.get(), m_keyboard.takeWrites(), "changed"));
    QCOMPARE(sendErrors(env), QStringList());

    int step = 0;
    for (const char *command : {"Undo", "Redo", "Undo", "Redo", "Undo"}) {
      ++step;
      const QString when = QStringLiteral("step %1 (%2)").arg(step).arg(command);
      QVERIFY2(trigger(form.get(), command), command);
      QCoreApplication::processEvents();
      const bool undone = QLatin1String(command) == QLatin1String("Undo");
      QVERIFY2(c->values == (undone ? before : after),
               qPrintable(when + ": " + differences(c->values, undone ? before : after)));
      QVERIFY2(keyboardAndScreenHold(form.get(), m_keyboard.takeWrites(), when), qPrintable(when));
      QVERIFY2(sendErrors(env).isEmpty(), qPrintable(when + ": " + sendErrors(env).join(" / ")));
    }
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), target.first().second);
    for (int j = 1; j < target.size(); ++j)
      QCOMPARE(c->valueForKey(target.at(j).first), target.at(j).second);

    QVERIFY(trigger(form.get(), "Save Overwrite"));
    PsDataContainer saved(PS::TONE);
    saved.load(fileA, QStringLiteral("a"), PS::PRESET, 0);
    QVERIFY2(saved.values == before, qPrintable("the file: " + differences(saved.values, before)));
  }

  // The paste's step and the form's history together: between the steps
  // the developer moves to another set and back, reloads the list and saves;
  // each Undo and Redo still gives the set before or after the paste, on the
  // screen and on the keyboard, and the file saved last holds the set the
  // form shows.  A form opened afresh reads that file.
  void pasteUndoAcrossRowsReloadAndSave() {
    Env env;
    env.list(PS::TONE, 0, "a\nx\n", 2);
    const QString fileA = env.writeSet(PS::TONE, "a", dspBlock("Distortion", run(11, 11)));
    env.writeSet(PS::TONE, "x", dspBlock("Delay", run(1, 12)));
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE, nullptr, false));
    memTypeBox(form.get())->setCurrentIndex(0);
    PsDataContainer *c = form->psDataContainer();
    form->selectPsFile(1);
    QVERIFY(triggerScreenAction(form.get(), "Copy All Tone"));
    form->selectPsFile(0);
    m_keyboard.takeWrites();
    const PsDataContainer::ValueMap before = c->values;
    QVERIFY(triggerScreenAction(form.get(), "Paste All Tone"));
    const PsDataContainer::ValueMap after = c->values;
    QCOMPARE(c->valueForKey(dspAlgorithmKey()), QStringLiteral("Delay"));
    QVERIFY(keyboardAndScreenHold(form.get(), m_keyboard.takeWrites(), "pasted"));

    bool undone = false;
    const auto away = [&] {
      form->selectPsFile(1);
      form->selectPsFile(0);
    };
    const QList<QPair<QString, std::function<void()>>> steps{
        {"another row and back", away},
        {"Undo", [&] { QVERIFY(trigger(form.get(), "Undo")); undone = true; }},
        {"another row and back", away},
        {"Redo", [&] { QVERIFY(trigger(form.get(), "Redo")); undone = false; }},
        {"Save Overwrite", [&] { QVERIFY(trigger(form.get(), "Save Overwrite")); }},
        {"another row and back", away},
        {"Undo", [&] { QVERIFY(trigger(form.get(), "Undo")); undone = true; }},
        {"Reload List Items", [&] { QVERIFY(trigger(form.get(), "Reload List Items")); form->selectPsFile(0); }},
        {"Redo", [&] { QVERIFY(trigger(form.get(), "Redo")); undone = false; }},
        {"Undo", [&] { QVERIFY(trigger(form.get(), "Undo")); undone = true; }},
        {"Save Overwrite", [&] { QVERIFY(trigger(form.get(), "Save Overwrite")); }},
        {"another row and back", away},
        {"Redo", [&] { QVERIFY(trigger(form.get(), "Redo")); undone = false; }},
        {"Undo", [&] { QVERIFY(trigger(form.get(), "Undo")); undone = true; }},
    };
    int step = 0;
    for (const auto &s : steps) {
      ++step;
      const QString when = QStringLiteral("step %1 (%2)").arg(step).arg(s.first);
      s.second();
      QCoreApplication::processEvents();
      QVERIFY2(c->values == (undone ? before : after),
               qPrintable(when + ": " + differences(c->values, undone ? before : after)));
      QVERIFY2(keyboardAndScreenHold(form.get(), m_keyboard.takeWrites(), when), qPrintable(when));
      QVERIFY2(sendErrors(env).isEmpty(), qPrintable(when + ": " + sendErrors(env).join(" / ")));
    }
    // The file holds the set as it was before the paste (saved after the
    // second Undo), and a form opened afresh shows it.
    PsDataContainer saved(PS::TONE);
    saved.load(fileA, QStringLiteral("a"), PS::PRESET, 0);
    QVERIFY2(saved.values == before, qPrintable("the file: " + differences(saved.values, before)));
    form.reset();
    std::unique_ptr<EditorFormBase> reopened(openEditorForm(PS::TONE, nullptr, false));
    memTypeBox(reopened.get())->setCurrentIndex(0);
    reopened->selectPsFile(0);
    QCOMPARE(reopened->psDataContainer()->valueForKey(dspAlgorithmKey()), QStringLiteral("Distortion"));
    for (int j = 0; j < 11; ++j)
      QCOMPARE(reopened->psDataContainer()->intValueForKey(dspParameter7(j)), 11 + j);
  }
};

kiv::emu::EmulatedKeyboard *TstFormPasteUndo::s_kbd = nullptr;

// The drum sets: d1 is copied from, d2 pasted into.  d2's file is written
// as "Save Overwrite" writes it (keys in order), so an unchanged set saves
// the same bytes.
void TstFormPasteUndo::pasteOverKeysTheSetLacked_data() {
  QTest::addColumn<QString>("copyText");
  QTest::addColumn<QString>("pasteText");
  QTest::addColumn<int>("copyNote"); // -1: the note does not matter
  QTest::addColumn<int>("pasteNote");
  QTest::newRow("Paste Current Inst Block on note 38")
      << "Copy Current Inst Block" << "Paste Current Inst Block" << 36 << 38;
  QTest::newRow("Paste All Inst Block") << "Copy All Inst Block" << "Paste All Inst Block" << -1 << -1;
  QTest::newRow("Paste LFO") << "Copy LFO" << "Paste LFO" << -1 << -1;
  QTest::newRow("Paste All Drum") << "Copy All Drum" << "Paste All Drum" << -1 << -1;
}

void TstFormPasteUndo::pasteOverKeysTheSetLacked() {
  QFETCH(QString, copyText);
  QFETCH(QString, pasteText);
  QFETCH(int, copyNote);
  QFETCH(int, pasteNote);
  Env env;
  env.list(PS::DRUM, 0, "d1\nd2\n", 2);
  env.writeSet(PS::DRUM, "d1",
               {{"36:0|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0", "3"},
                {"36:1|DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER|0", "6"},
                {"36|DRUM_DRUM_INSTRUMENTS_PAN|0", "20"},
                {"36|DRUM_DRUM_INSTRUMENTS_VOLUME|0", "90"},
                {"|DRUM_DRUM_LFO_LFO_RATE|0", "44"},
                {"|DRUM_DRUM_LFO_VIB_RATE|0", "33"}});
  const QString fileD2 = env.writeSet(PS::DRUM, "d2",
                                      {{"38:2|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0", "1"},
                                       {"38|DRUM_DRUM_INSTRUMENTS_VOLUME|0", "127"},
                                       {"40|DRUM_DRUM_INSTRUMENTS_PAN|0", "5"},
                                       {"|DRUM_DRUM_LFO_VIB_RATE|0", "10"}});
  const QByteArray original = readFile(fileD2);
  std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
  memTypeBox(form.get())->setCurrentIndex(0);
  PsDataContainer *c = form->psDataContainer();
  auto *notes = form->screen()->findChild<QComboBox *>(QStringLiteral("assignKeySelect"));
  QVERIFY(notes);
  form->selectPsFile(0);
  if (copyNote >= 0)
    notes->setCurrentIndex(copyNote);
  QVERIFY2(triggerScreenAction(form.get(), copyText), qPrintable(copyText));
  form->selectPsFile(1);
  if (pasteNote >= 0)
    notes->setCurrentIndex(pasteNote);
  QCOMPARE(c->fileText(), original);
  m_keyboard.takeWrites();
  const PsDataContainer::ValueMap before = c->values;

  QVERIFY2(triggerScreenAction(form.get(), pasteText), qPrintable(pasteText));
  const PsDataContainer::ValueMap after = c->values;
  QVERIFY2(after.size() > before.size(), "the paste added no key the set lacked");
  QVERIFY(drumKeyboardHolds(c, before, after, m_keyboard.takeWrites(), "pasted"));

  int step = 0;
  for (const char *command : {"Undo", "Redo", "Undo"}) {
    ++step;
    const QString when = QStringLiteral("step %1 (%2)").arg(step).arg(command);
    QVERIFY2(trigger(form.get(), command), command);
    QCoreApplication::processEvents();
    const bool undone = QLatin1String(command) == QLatin1String("Undo");
    QVERIFY2(c->values == (undone ? before : after),
             qPrintable(when + ": " + differences(c->values, undone ? before : after)));
    QVERIFY2(drumKeyboardHolds(c, before, after, m_keyboard.takeWrites(), when), qPrintable(when));
  }
  QVERIFY(trigger(form.get(), "Save Overwrite"));
  QCOMPARE(readFile(fileD2), original);
}

// The paste of each road with rows d3 and d2 selected (d2 shown; both hold
// what d2's file holds): d3 reads afterwards what d2 reads, and the paste
// is exactly one step of d3's own history (a paste of an instrument block
// pastes its common values and each of its splits), undone and redone
// when d3 is shown; the keyboard holds d3's tone as d3 reads it.
void TstFormPasteUndo::pasteIntoSelectedSetsIsOneStepEach() {
  QFETCH(QString, copyText);
  QFETCH(QString, pasteText);
  QFETCH(int, copyNote);
  QFETCH(int, pasteNote);
  m_keyboard.keyboard()->forgetValues(PS::DRUM); // what an earlier row sent
  Env env;
  env.list(PS::DRUM, 0, "d1\nd2\nd3\n", 3);
  env.writeSet(PS::DRUM, "d1",
               {{"36:0|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0", "3"},
                {"36:1|DRUM_DRUM_INSTRUMENTS_SPLITS_UI_NUMBER|0", "6"},
                {"36|DRUM_DRUM_INSTRUMENTS_VOLUME|0", "90"},
                {"|DRUM_DRUM_LFO_LFO_RATE|0", "44"}});
  const Pairs own{{"38:2|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0", "1"},
                  {"38|DRUM_DRUM_INSTRUMENTS_VOLUME|0", "127"},
                  {"40|DRUM_DRUM_INSTRUMENTS_PAN|0", "5"},
                  {"|DRUM_DRUM_LFO_VIB_RATE|0", "10"}};
  env.writeSet(PS::DRUM, "d2", own);
  env.writeSet(PS::DRUM, "d3", own);
  std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM));
  QVERIFY(form && QTest::qWaitForWindowExposed(form.get()));
  PsDataContainer *c = form->psDataContainer();
  auto *notes = form->screen()->findChild<QComboBox *>(QStringLiteral("assignKeySelect"));
  QVERIFY(notes);
  clickPsRow(form.get(), 0);
  if (copyNote >= 0)
    notes->setCurrentIndex(copyNote);
  QVERIFY2(triggerScreenAction(form.get(), copyText), qPrintable(copyText));
  clickPsRow(form.get(), 2);
  const PsDataContainer::ValueMap before = c->values;
  clickPsRow(form.get(), 1, Qt::ControlModifier);
  QCOMPARE(selectedRowNames(form.get()), QStringList({"d2", "d3"}));
  QCOMPARE(c->name, QStringLiteral("d2"));
  if (pasteNote >= 0)
    notes->setCurrentIndex(pasteNote);
  QVERIFY2(triggerScreenAction(form.get(), pasteText), qPrintable(pasteText));
  const PsDataContainer::ValueMap after = c->values;
  QVERIFY(after != before);
  QVERIFY(rowHighlighted(form.get(), 2));

  clickPsRow(form.get(), 2);
  QCOMPARE(c->name, QStringLiteral("d3"));
  QVERIFY2(c->values == after, qPrintable("d3: " + differences(c->values, after)));
  QVERIFY(drumKeyboardHolds(c, before, after, m_keyboard.takeWrites(), "d3 pasted"));
  QVERIFY2(trigger(form.get(), "Undo"), "Undo");
  QCoreApplication::processEvents();
  QVERIFY2(c->values == before, qPrintable("d3 after Undo: " + differences(c->values, before)));
  QVERIFY2(!form->screen()->canUndo(), "the paste made more than one step of d3's history");
  QVERIFY2(trigger(form.get(), "Redo"), "Redo");
  QCoreApplication::processEvents();
  QVERIFY2(c->values == after, qPrintable("d3 after Redo: " + differences(c->values, after)));
  QVERIFY(!form->screen()->canRedo());
  QVERIFY(drumKeyboardHolds(c, before, after, m_keyboard.takeWrites(), "d3 redone"));
}

// The last write of each key that reached the keyboard carries what the
// set reads for it now (its default for a key it does not hold).
bool TstFormPasteUndo::drumKeyboardHolds(const PsDataContainer *c, const PsDataContainer::ValueMap &before,
                                         const PsDataContainer::ValueMap &after,
                                         const QList<EmuFormWrites::Write> &writes, const QString &when) {
  QStringList keys = before.keys() + after.keys();
  keys.removeDuplicates();
  for (const QString &key : keys) {
    if (!kiv::ted::data::isInstanceKey(c, key))
      continue;
    int id = 0;
    BN blocks;
    uint index = 0;
    c->parseKey(key, &id, &blocks, &index);
    const QList<quint16> levels(blocks.begin(), blocks.end());
    const ParameterKey at(PS::DRUM, c->memoryType, c->dataNumber, id, int(index), levels);
    bool sent = false;
    quint32 last = 0;
    for (const EmuFormWrites::Write &w : writes)
      if (w.first == at) {
        sent = true;
        last = w.second;
      }
    if (sent && int(last) != c->intValueForKey(key)) {
      qWarning("%s: %s was last sent as %u, the set reads %s", qPrintable(when), qPrintable(key), last,
               qPrintable(c->valueForKey(key)));
      return false;
    }
    if (keyboardHolds(at) && int(keyboardValue(at)) != c->intValueForKey(key)) {
      qWarning("%s: the keyboard holds %u for %s, the set reads %s", qPrintable(when), keyboardValue(at),
               qPrintable(key), qPrintable(c->valueForKey(key)));
      return false;
    }
  }
  return true;
}

VQ_TEST_MAIN(TstFormPasteUndo)
#include "tst_formpasteundo.moc"

// Undo and Redo in a developer editor form after the shown set was replaced
// as a whole (copied from a file, imported over, reset, received from the
// emulated keyboard, pasted whole, written by another form): the set only
// ever holds one of the sets it held before, what Undo and Redo send is
// what the set then holds, and "Save Overwrite" writes one of those sets.

#include "tests/devform/emuformwrites.h"
#include "tests/support/testmain.h"

#include "lb/source/gui/filechooser.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QAction>
#include <QtTest>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::emu::ParameterKey;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// Two plain items of a TONE set, each shown by a dial of the screen.
const int kChorusId = 49; // TONE_TONE_SYS_FX_SEND_CHO_SEND
const int kReverbId = 50; // TONE_TONE_SYS_FX_SEND_REV_SEND
const QString kChorus = QStringLiteral("|TONE_TONE_SYS_FX_SEND_CHO_SEND|0");
const QString kReverb = QStringLiteral("|TONE_TONE_SYS_FX_SEND_REV_SEND|0");
// The keyboard set the receives read: User 3.
const int kUserEntry = 2;
const int kUserNumber = 3;

enum class Road { CopyFrom, Import, Reset, Receive, BulkReceive, PasteAll, SavedByOtherForm };

QString pairText(const PsDataContainer *c) {
  return QStringLiteral("%1/%2").arg(c->valueForKey(kChorus), c->valueForKey(kReverb));
}

// The values of a set as the keyboard and the screen see them: an item
// held at its default is the same set as one not held at all.
PsDataContainer::ValueMap effective(const PsDataContainer::ValueMap &values) {
  PsDataContainer defaults(PS::TONE);
  PsDataContainer::ValueMap held;
  for (auto it = values.constBegin(); it != values.constEnd(); ++it)
    if (it.value() != defaults.defaultValue(it.key()))
      held.insert(it.key(), it.value());
  return held;
}

// The set a file holds, read as the form reads it.
PsDataContainer::ValueMap setInFile(const QString &path) {
  PsDataContainer set(PS::TONE);
  set.load(path, QStringLiteral("a"), PS::PRESET, 0);
  return effective(set.values);
}

EditorPartsDial2 *dial(EditorFormBase *form, const char *name) {
  return form->screen()->findChild<EditorPartsDial2 *>(QLatin1String(name));
}

// The user turns the two dials of the screen.
void turnDials(EditorFormBase *form, int chorus, int reverb) {
  dial(form, "chorusSend")->setValue(chorus);
  dial(form, "reverbSend")->setValue(reverb);
}

QAction *screenAction(EditorFormBase *form, const QString &text) {
  for (QAction *a : form->screen()->findChildren<QAction *>())
    if (a->text() == text)
      return a;
  return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Road)

class TstFormUndo : public QObject {
  Q_OBJECT
  EmuFormWrites m_keyboard;

  // Every write that reached the keyboard since the last look carries the
  // value the set holds for its item now; the dials show the set.
  static bool sentAndShownAsHeld(EditorFormBase *form, const QList<EmuFormWrites::Write> &writes) {
    const PsDataContainer *c = form->psDataContainer();
    for (const EmuFormWrites::Write &w : writes) {
      // Writes of other categories (the keyboard's part told which tone
      // to sound) carry no value of the set.
      if (w.first.category != PS::TONE)
        continue;
      // The items the sets hold have no blocks.
      if (w.first.blocks[0] != 0) {
        qWarning("item %d block %d was sent, which no set holds", w.first.id, w.first.blocks[0]);
        return false;
      }
      const int held = c->intValueForKey(c->makeKey(w.first.id, {}, uint(w.first.index)));
      if (int(w.second) != held) {
        qWarning("item %d was sent as %u while the set holds %d", w.first.id, w.second, held);
        return false;
      }
    }
    if (dial(form, "chorusSend")->value() != c->intValueForKey(kChorus) ||
        dial(form, "reverbSend")->value() != c->intValueForKey(kReverb)) {
      qWarning("the dials show %d/%d, the set holds %s", dial(form, "chorusSend")->value(),
               dial(form, "reverbSend")->value(), qPrintable(pairText(c)));
      return false;
    }
    return true;
  }

private slots:
  void initTestCase() { QVERIFY(m_keyboard.install(true)); }
  void cleanupTestCase() { m_keyboard.uninstall(); }
  void init() { m_keyboard.clear(); }
  void cleanup() {
    FormDialogs::setExecHandler({});
    kiv::lorb::gui::FileChooser::setOpenFileHandler({});
  }

  // Set a holds 10/5 in its file; the dials make it 33/5, then 33/7; the
  // road replaces it by 77/66.  Then Undo, Redo, Undo, Undo, Redo, Redo,
  // Undo, Redo and "Save Overwrite".
  void undoAfterWholeSetReplacement_data() {
    QTest::addColumn<Road>("road");
    QTest::addColumn<QString>("afterUndo"); // what the first Undo leaves
    // A replacement starts the set's undo history afresh: Undo changes
    // nothing.  A paste is one undo step of its own: Undo gives back the
    // whole set before it.
    QTest::newRow("Copy From Existing File") << Road::CopyFrom << "77/66";
    QTest::newRow("Import Existing File over the set") << Road::Import << "77/66";
    QTest::newRow("Reset Current Data") << Road::Reset << "10/5";
    QTest::newRow("Receive All Parameters") << Road::Receive << "77/66";
    QTest::newRow("Receive All Parameters (by Bulk Dump)") << Road::BulkReceive << "77/66";
    QTest::newRow("Paste All Tone") << Road::PasteAll << "33/7";
    QTest::newRow("reloaded after another form saved it") << Road::SavedByOtherForm << "77/66";
  }

  void undoAfterWholeSetReplacement() {
    QFETCH(Road, road);
    QFETCH(QString, afterUndo);
    Env env;
    env.list(PS::TONE, 0, "a\nb\n", 2);
    env.writeSet(PS::TONE, "a", {{kChorus, "10"}, {kReverb, "5"}});
    env.writeSet(PS::TONE, "b", {{kChorus, "77"}, {kReverb, "66"}});
    // Files of other folders: x to copy from, and another set named a.
    const QString other = env.dir.filePath("elsewhere");
    const QByteArray replacementText = kChorus.toUtf8() + "\t77\n" + kReverb.toUtf8() + "\t66\n";
    QVERIFY(writeFile(other + "/x.tone", replacementText));
    QVERIFY(writeFile(other + "/a.tone", replacementText));

    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE, nullptr, false));
    form->selectPsFile(0);
    PsDataContainer *c = form->psDataContainer();
    QVERIFY(dial(form.get(), "chorusSend") && dial(form.get(), "reverbSend"));
    QCOMPARE(pairText(c), QString("10/5"));
    // Every set the set was: only these may ever be shown, sent or saved.
    QList<PsDataContainer::ValueMap> existed{effective(c->values)};
    dial(form.get(), "chorusSend")->setValue(33);
    existed << effective(c->values);
    dial(form.get(), "reverbSend")->setValue(7);
    existed << effective(c->values);
    QCOMPARE(pairText(c), QString("33/7"));
    QVERIFY(form->screen()->canUndo());

    switch (road) {
    case Road::CopyFrom:
    case Road::Import: {
      const QString chosen = other + (road == Road::CopyFrom ? "/x.tone" : "/a.tone");
      kiv::lorb::gui::FileChooser::setOpenFileHandler(
          [=](QWidget *, const QString &, const QString &, const QString &) { return chosen; });
      env.boxes->defaultAnswer = QMessageBox::Yes; // replace a and drop its changes
      QVERIFY(trigger(form.get(), road == Road::CopyFrom ? "Copy From Existing File" : "Import Existing File"));
      break;
    }
    case Road::Reset:
      QVERIFY(trigger(form.get(), "Reset Current Data"));
      break;
    case Road::Receive:
      m_keyboard.keyboard()->setValue(ParameterKey(PS::TONE, PS::USER, kUserNumber, kChorusId, 0), 77);
      m_keyboard.keyboard()->setValue(ParameterKey(PS::TONE, PS::USER, kUserNumber, kReverbId, 0), 66);
      answerSelection(kUserEntry, kUserNumber);
      QVERIFY(trigger(form.get(), "Receive All Parameters"));
      break;
    case Road::BulkReceive: {
      PsDataContainer onKeyboard(PS::TONE);
      onKeyboard.values.insert(kChorus, "77");
      onKeyboard.values.insert(kReverb, "66");
      m_keyboard.bulk()->setArea(PS::TONE, PS::USER, kUserNumber, kiv::ted::data::toBulkImage(&onKeyboard));
      answerSelection(kUserEntry, kUserNumber);
      QVERIFY(trigger(form.get(), "Receive All Parameters (by Bulk Dump)"));
      break;
    }
    case Road::PasteAll:
      form->selectPsFile(1);
      QVERIFY(screenAction(form.get(), "Copy All Tone"));
      screenAction(form.get(), "Copy All Tone")->trigger();
      form->selectPsFile(0);
      QCOMPARE(pairText(c), QString("33/7")); // from its unsaved buffer
      QVERIFY(screenAction(form.get(), "Paste All Tone"));
      screenAction(form.get(), "Paste All Tone")->trigger();
      break;
    case Road::SavedByOtherForm: {
      QVERIFY(trigger(form.get(), "Save Overwrite"));
      form->selectPsFile(1);
      // Another form on the same folder changes a and saves it.
      std::unique_ptr<EditorFormBase> second(openEditorForm(PS::TONE, nullptr, false));
      second->selectPsFile(0);
      QCOMPARE(pairText(second->psDataContainer()), QString("33/7"));
      turnDials(second.get(), 77, 66);
      QVERIFY(trigger(second.get(), "Save Overwrite"));
      second.reset();
      form->selectPsFile(0);
      break;
    }
    }
    QCOMPARE(pairText(c), road == Road::Reset ? QString("10/5") : QString("77/66"));
    existed << effective(c->values);
    m_keyboard.takeWrites();

    int step = 0;
    for (const char *command : {"Undo", "Redo", "Undo", "Undo", "Redo", "Redo", "Undo", "Redo"}) {
      ++step;
      QVERIFY(trigger(form.get(), command));
      const auto writes = m_keyboard.takeWrites();
      QVERIFY2(existed.contains(effective(c->values)),
               qPrintable(QStringLiteral("after step %1 (%2) the set holds %3, a set it never was")
                              .arg(step)
                              .arg(command, pairText(c))));
      QVERIFY2(sentAndShownAsHeld(form.get(), writes), qPrintable(QStringLiteral("step %1 (%2)").arg(step).arg(command)));
      if (step == 1)
        QCOMPARE(pairText(c), afterUndo);
    }
    QVERIFY(trigger(form.get(), "Save Overwrite"));
    QVERIFY2(existed.contains(setInFile(form->psFilePath("a"))), readFile(form->psFilePath("a")).constData());
    QVERIFY(m_keyboard.takeWrites().isEmpty());
  }
};

VQ_TEST_MAIN(TstFormUndo)
#include "tst_formundo.moc"

// The drum, wave-parameter, instrument and melody screens in their editor
// forms against the emulated keyboard: a set is chosen in the form's list,
// the screen's block or note choice is changed and controls are edited as
// the user does.  Only the edits reach the keyboard, in the chosen set's
// memory and number and under the blocks the screen shows.

#include "tests/devform/emuformwrites.h"
#include "tests/support/testmain.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/drum/drumeditorwidget.h"
#include "ted/gui/envelope/envelopeeditorwidget.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/melody/melodyeditorwidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMutex>
#include <QtTest>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::ParameterKey;
namespace PS = kiv::lorb::sysex::PS;

using Values = QList<QPair<QString, QString>>;

// One keyboard serves the whole class: it is installed once and cleared before each test, while
// every test opens a form in an environment of its own.
class TstTimbreForms : public QObject {
  Q_OBJECT
  EmuFormWrites m_keyboard;

  // Taking the writes also empties the record, so consecutive storedOnce() calls each see just the
  // edit made since the previous one.
  QList<QPair<ParameterKey, quint32>> writesAfter() { return m_keyboard.takeWrites(); }
  // The keyboard stored exactly one write: (id, blocks) = value, in the
  // form's set (Preset number 2).
  bool storedOnce(int id, const QList<quint16> &blocks, quint32 value) {
    const auto list = writesAfter();
    // Checked before first() is used, since an empty list has no first element. An edit sent twice
    // fails here as well, even with the right value.
    if (list.size() != 1) {
      qWarning("%d writes reached the keyboard", int(list.size()));
      return false;
    }
    const ParameterKey &k = list.first().first;
    // QList::value() gives 0 past the end, so a short block list is padded: {60} matches blocks
    // 60:0 and {} matches 0:0.
    const bool ok = k.id == id && k.memType == PS::PRESET && k.number == 2 &&
                    k.blocks[0] == blocks.value(0) && k.blocks[1] == blocks.value(1) &&
                    list.first().second == value;
    if (!ok)
      qWarning("stored item %d blocks %d:%d in %d #%d = %u", k.id, k.blocks[0], k.blocks[1],
               k.memType, k.number, list.first().second);
    return ok;
  }
  static std::unique_ptr<EditorFormBase> openForm(Env &env, int category, const Values &values) {
    return EmuFormWrites::openForm(env, category, values);
  }
  static SimpleFader *fader(QWidget *in, const char *name) {
    return in->findChild<SimpleFader *>(QLatin1String(name));
  }
  static void type(QWidget *in, const char *name, const QString &text) {
    // QLineEdit::setText() does not count as a user edit, so the text is handed over by the
    // explicit setValueByLineEdit() that follows.
    fader(in, name)->lineEdit()->setText(text);
    fader(in, name)->setValueByLineEdit();
  }
  static QString shown(QWidget *in, const char *name) { return fader(in, name)->lineEdit()->text(); }

private slots:
  void initTestCase() { QVERIFY(m_keyboard.install()); }
  void cleanupTestCase() { m_keyboard.uninstall(); }
  void init() { m_keyboard.clear(); }

  void drum() {
    Env env;
    // Key and cent share one number, key * 512 + cent. Note 60 holds 1031 = 2 * 512 + 7, shown as
    // coarse 2 and fine 7; note 0 holds 5, so its fine fader shows 5.
    auto form = openForm(env, PS::DRUM,
                         {{"60|DRUM_DRUM_INSTRUMENTS_VOLUME|0", "77"},
                          {"60|DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT|0", "1031"},
                          {"0|DRUM_DRUM_INSTRUMENTS_PITCH_PITCH_KEY_CENT|0", "5"}});
    auto *screen = qobject_cast<DrumEditorWidget *>(form->screen());
    QVERIFY(screen);
    auto *notes = screen->findChild<QComboBox *>("assignKeySelect");
    notes->setCurrentIndex(60); // "C  4"
    // Choosing a note only changes which block the controls show. A control that reported its
    // refill as an edit would be caught here.
    QVERIFY(writesAfter().isEmpty());
    QCOMPARE(shown(screen, "dcoCoarse"), QString("2"));
    QCOMPARE(shown(screen, "dcoFine"), QString("7"));
    type(screen, "dcoFine", "8");
    // Only the fine part was typed, yet the whole number is sent: 2 * 512 + 8 = 1032. The coarse
    // part has to survive the edit.
    QVERIFY(storedOnce(5, {60}, 1032));
    screen->findChild<QComboBox *>("assignGroup")->setCurrentIndex(3);
    QVERIFY(storedOnce(0, {60}, 3));
    // Another set and back: nothing is written, the note stays.
    form->selectPsFile(1);
    form->selectPsFile(2);
    QVERIFY(writesAfter().isEmpty());
    QCOMPARE(notes->currentIndex(), 60);
    // The edited 8 and not the loaded 7: the change outlives the visit to set 1.
    QCOMPARE(shown(screen, "dcoFine"), QString("8"));
    // With the pitch envelope window open, another note writes nothing.
    screen->findChild<QAbstractButton *>("pitchEnvButton")->click();
    QVERIFY(screen->pitchEnvelopeEditor()->isVisible());
    notes->setCurrentIndex(0);
    QVERIFY(writesAfter().isEmpty());
    QCOMPARE(shown(screen, "dcoFine"), QString("5"));
  }

  void waveParam() {
    Env env;
    auto form = openForm(env, PS::WAVEPARAM,
                         {{"2|WAVEPARAM_START_POINTS_WAVE_DATA_INIT_VALUE_HEADER|0", "300"},
                          {"1|WAVEPARAM_LOOP_TUNE_LEVEL|0", "100"}});
    QWidget *screen = form->screen();
    // Start block 2 and loop block 1 differ on purpose, so an item written under the other
    // choice's block is noticed by storedOnce().
    screen->findChild<QComboBox *>("startTypeWidget")->setCurrentIndex(2);
    screen->findChild<QComboBox *>("loopTypeWidget")->setCurrentIndex(1);
    QVERIFY(writesAfter().isEmpty());
    // The header 300 is 0x12C. This fader shows the part above the low byte, 1, and its partner
    // shows the low byte in hex, so typing 2D gives 0x12D = 301.
    QCOMPARE(shown(screen, "startInitHeaderWidget"), QString("1"));
    // The tune is stored with an offset of 8192: 100 is shown as 100 - 8192 = -8092, and typing 0
    // stores 8192.
    QCOMPARE(shown(screen, "loopTuneCoarseFineWidget"), QString("-8092"));
    type(screen, "startInitHeaderDecWidget", "2D");
    QVERIFY(storedOnce(12, {2}, 301));
    type(screen, "loopTuneCoarseFineWidget", "0");
    QVERIFY(storedOnce(2, {1}, 8192));
  }

  void inst() {
    Env env;
    auto form = openForm(env, PS::INST, {{"|INST_TVF_RESONANCE|0", "16383"}});
    QWidget *screen = form->screen();
    // The fader shows the stored number divided by 128 without the remainder: 16383 / 128 gives
    // 127. An edit to 100 stores 100 * 128 = 12800.
    QCOMPARE(shown(screen, "tvfFilterResonance"), QString("127"));
    type(screen, "tvfFilterResonance", "100");
    QVERIFY(storedOnce(12, {}, 100 * 128));
    type(screen, "dcoCoarse", "-63");
    // A negative key is stored as 16-bit two's complement: -63 * 512 = -32256, which is 65536 -
    // 32256 = 33280 = 65 << 9.
    QVERIFY(storedOnce(0, {}, 65 << 9));
    // The envelope windows open, another set and back: nothing is written.
    for (const char *name : {"kffEnvButton", "tvaEnvButton", "tvfEnvButton", "pitchEnvButton"})
      screen->findChild<QAbstractButton *>(name)->click();
    // The windows opened above share the change of set with the screen, so a refill in them that
    // counted as an edit would also show up as a write.
    form->selectPsFile(0);
    form->selectPsFile(2);
    QVERIFY(writesAfter().isEmpty());
  }

  void melody() {
    Env env;
    auto form = openForm(env, PS::MELODY, {{"3|MELODY_MELODY_SPLITS_KEY_RANGE_HIGH|0", "70"}});
    auto *screen = qobject_cast<MelodyEditorWidget *>(form->screen());
    QVERIFY(screen);
    // value() gives null when there are fewer than four units, so the check below reports it
    // instead of at() asserting.
    MelodySplitUnitWidget *split = screen->splitUnits().value(3);
    QVERIFY(split);
    QCOMPARE(shown(split, "keyRangeHigh"), QString("70"));
    type(split, "keyRangeHigh", "71");
    QVERIFY(storedOnce(8, {3}, 71));
    // Volume belongs to the whole melody, so it goes out without the block of the split edited
    // just before.
    type(screen, "volume", "100");
    QVERIFY(storedOnce(0, {}, 100));
  }
};

VQ_TEST_MAIN(TstTimbreForms)
#include "tst_timbreforms.moc"

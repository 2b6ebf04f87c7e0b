// The drum screen: its binding tables, the edit note (re-targeting writes
// nothing), the pitch fader pair and the instrument copy and paste.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "tests/timbre/lfowaveplace.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/drum/drumeditorwidget.h"
#include "ted/gui/envelope/envelopeeditorwidget.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QtTest>

using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
using BN = kiv::lorb::sysex::BlockNumber;

namespace {

QString drumKey(int id, const BN &blocks = {}) {
  return PsDataContainer::makeCategoryKey(kiv::lorb::sysex::PS::Category(6), id, blocks, 0);
}

struct DrumScreen {
  vqtest::ScreenHost host{{true}};
  DrumEditorWidget *screen = new DrumEditorWidget;
  bool install() { return host.install(screen); }
  QComboBox *notes() const { return screen->findChild<QComboBox *>("assignKeySelect"); }
  SimpleFader *fader(const char *name) const {
    return screen->findChild<SimpleFader *>(QLatin1String(name));
  }
  void store(int id, const BN &blocks, const QString &value) {
    host.container()->setValue(value, id, blocks, 0, false);
  }
  BN blocksOf(const char *name) const {
    QObject *o = screen->findChild<QObject *>(QLatin1String(name));
    BN blocks;
    for (const QVariant &v : o->property("PSBLOCK").toList())
      blocks << quint16(v.toUInt());
    return blocks;
  }
};

} // namespace

class TstDrumScreen : public QObject {
  Q_OBJECT
private slots:
  void bindingTables();
  void editNote();
  void pitchPair();
  void copyPasteInstrument();
  void instSelectShowsStoredValues_data();
  void instSelectShowsStoredValues();
  void copiesCarryInstSelectValues_data();
  void copiesCarryInstSelectValues();
  void lfoWaveSelectors();
  void sendCaptionsAlign();
  void picture();
};

void TstDrumScreen::bindingTables() {
  DrumScreen w;
  QVERIFY(w.install());
  QCOMPARE(w.screen->psCategory(), kiv::lorb::sysex::PS::Category(6));
  int count = 0;
  const BindingRow *lfo = DrumEditorWidget::lfoRows(&count);
  QVERIFY(vqtest::walkBindingTable(w.host, w.screen, lfo, count));
  const BindingRow *inst = DrumEditorWidget::instrumentRows(&count);
  QCOMPARE(count + 4, 28);
  QVERIFY(vqtest::walkBindingTable(w.host, w.screen, inst, count, BindContext{{0}}));
}

void TstDrumScreen::editNote() {
  DrumScreen w;
  QVERIFY(w.install());
  QCOMPARE(w.notes()->count(), 128);
  QCOMPARE(w.notes()->currentIndex(), 0);
  QCOMPARE(w.blocksOf("volume"), BN{0});
  for (int n = 0; n < 4; ++n)
    QCOMPARE(w.blocksOf(qPrintable(QString("splitUiNumber%1").arg(n))), (BN{0, quint16(n)}));
  QVERIFY(w.blocksOf("lfoVibRate").isEmpty());

  w.store(9, {60}, "77");
  w.store(5, {60}, QString::number((2 << 9) | 7));
  w.host.clearWrites();
  const int c4 = w.notes()->findText("C  4");
  QCOMPARE(c4, 60);
  w.notes()->setCurrentIndex(c4);
  QVERIFY(w.host.expectNothingSent());
  QVERIFY(w.host.expectUndoCount(0));
  QCOMPARE(w.blocksOf("volume"), BN{60});
  QCOMPARE(w.blocksOf("splitUiNumber2"), (BN{60, 2}));
  QCOMPARE(w.blocksOf("dcoFine"), BN{60});
  QVERIFY(w.blocksOf("lfoAmpRate").isEmpty());
  QCOMPARE(w.fader("dcoCoarse")->lineEdit()->text(), QString("2"));
  QCOMPARE(w.fader("dcoFine")->lineEdit()->text(), QString("7"));
  QCOMPARE(w.screen->pitchEnvelopeEditor()->instrumentBlock, 60);
}

void TstDrumScreen::pitchPair() {
  DrumScreen w;
  QVERIFY(w.install());
  QCOMPARE(w.fader("dcoCoarse")->lineEdit()->text(), QString("0"));
  QCOMPARE(w.fader("dcoFine")->lineEdit()->text(), QString("0"));
  w.host.clearWrites();
  w.fader("dcoFine")->setValue(513);
  QVERIFY(w.host.expectSent(drumKey(5, {0}), 1));
  QCOMPARE(w.host.writes().size(), 1);
  // Undo writes the pitch back once, although both faders hold the change;
  // after another note was chosen it still goes to note 0.
  w.notes()->setCurrentIndex(60);
  w.host.clearWrites();
  w.screen->undoCurrentData();
  QVERIFY(w.host.expectSent(drumKey(5, {0}), 0));
  QCOMPARE(w.host.writes().size(), 1);
  w.screen->redoCurrentData();
  QCOMPARE(w.host.writes().size(), 2);
  QVERIFY(w.host.expectStored(drumKey(5, {0}), "1"));
  QVERIFY(!w.host.container()->contains(drumKey(5, {60})));
}

void TstDrumScreen::copyPasteInstrument() {
  DrumScreen w;
  QVERIFY(w.install());
  w.store(9, {36}, "90");
  w.store(29, {36, 1}, "5");
  w.store(16, {36, 0}, "9000");
  w.notes()->setCurrentIndex(36);
  w.screen->copyCurrentInstBlock();
  w.notes()->setCurrentIndex(38);
  w.host.clearWrites();
  w.screen->pasteCurrentInstBlock();
  QVERIFY(w.host.expectStored(drumKey(9, {38}), "90"));
  QVERIFY(w.host.expectStored(drumKey(29, {38, 1}), "5"));
  QVERIFY(!w.host.container()->contains(drumKey(16, {38, 0})));
  QCOMPARE(w.host.writes().size(), 2);
}

// The four "Inst Select" boxes show what the set holds under [note, 0..3]
// (the item has no value names: the boxes have no entries): the default of
// a new set or a stored number, on the first note and after another note
// is chosen, with or without the developer's lists.  Showing writes
// nothing and the set keeps its values.
void TstDrumScreen::instSelectShowsStoredValues_data() {
  QTest::addColumn<QStringList>("stored"); // under [60, 0..3]; "" : nothing stored
  QTest::addColumn<bool>("lists");
  QTest::newRow("new set") << QStringList{"", "", "", ""} << false;
  QTest::newRow("stored 5 and 6") << QStringList{"5", "6", "", "1000"} << false;
  QTest::newRow("stored 5 and 6, developer lists") << QStringList{"5", "6", "", "1000"} << true;
}

void TstDrumScreen::instSelectShowsStoredValues() {
  QFETCH(QStringList, stored);
  QFETCH(bool, lists);
  QTemporaryDir dir;
  // The developer's lists: the INST sets (the split numbers' names) and the
  // SPLIT sets (what "Open Editor" of a box asks for); else none.
  auto *settings = new kiv::ted::data::ToneEditorSettings(QString(), false);
  kiv::ted::data::ToneEditorSettings::install(settings);
  using Kind = kiv::ted::data::ToneEditorSettings;
  for (int category : {int(kiv::lorb::sysex::PS::INST), 12})
    for (int kind : {int(Kind::PresetList), int(Kind::Preset2List), int(Kind::UserList)}) {
      const QString path = dir.filePath(QStringLiteral("%1_%2.lst").arg(category).arg(kind));
      if (lists) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("Kick\nSnare\n") > 0);
      }
      settings->setValue(Kind::categoryKey(category, kind), path);
    }
  DrumScreen w;
  QVERIFY(w.install());
  PsDataContainer *c = w.host.container();
  for (int n = 0; n < 4; ++n) {
    w.store(15, {0, quint16(n)}, QString::number(40 + n));
    if (!stored.at(n).isEmpty())
      w.store(15, {60, quint16(n)}, stored.at(n));
  }
  const QMap<QString, QString> held = c->values;
  w.host.clearWrites();
  auto shows = [&](int note) {
    for (int n = 0; n < 4; ++n) {
      auto *box = w.screen->findChild<PsLookupComboBox *>(QString("splitUiNumber%1").arg(n));
      const QString value = c->value(15, BN{quint16(note), quint16(n)}, 0);
      if (box->currentText() != value || box->valueString() != value) {
        qWarning("splitUiNumber%d on note %d shows \"%s\", the set holds %s", n, note,
                 qPrintable(box->currentText()), qPrintable(value));
        return false;
      }
    }
    return true;
  };
  w.screen->reload();
  QVERIFY(shows(0));
  w.notes()->setCurrentIndex(60);
  QVERIFY(shows(60));
  w.screen->reload();
  QVERIFY(shows(60));
  w.notes()->setCurrentIndex(0);
  QVERIFY(shows(0));
  QVERIFY(w.host.expectNothingSent());
  QVERIFY(w.host.expectUndoCount(0));
  QCOMPARE(c->values, held);
  if (stored.first() == "5") {
    w.notes()->setCurrentIndex(60);
    w.screen->resize(w.screen->sizeHint());
    vqtest::shoot(*w.screen, "drum-screen-inst-select");
  }
}

// The "Inst Select" values under [note, 0..3] go with the instrument's
// copies ("Copy/Paste Current Inst Block" and the "All Inst Block" group):
// set A holds 11..14, set B 21..24; copied on A and pasted on B they read
// 11..14, stored but not sent (the item has one such field per note only),
// and the boxes show them.  The other copied values are sent as before; one
// undo of either paste takes all of them back, one redo brings them again.
void TstDrumScreen::copiesCarryInstSelectValues_data() {
  QTest::addColumn<bool>("group");
  QTest::newRow("current inst block") << false;
  QTest::newRow("all inst block") << true;
}

void TstDrumScreen::copiesCarryInstSelectValues() {
  QFETCH(bool, group);
  DrumScreen w;
  QVERIFY(w.install());
  PsDataContainer *c = w.host.container();
  auto setHolds = [&](int first, const QString &volume) {
    for (quint16 s = 0; s < 4; ++s)
      w.store(15, {0, s}, QString::number(first + s));
    w.store(9, {0}, volume);
  };
  auto act = [&](const QString &text) {
    for (QAction *a : w.screen->findChildren<QAction *>())
      if (a->text() == text) {
        a->trigger();
        return true;
      }
    return false;
  };
  setHolds(11, "90"); // set A
  if (group)
    QVERIFY(act("Copy All Inst Block"));
  else
    w.screen->copyCurrentInstBlock();
  setHolds(21, "50"); // set B
  w.host.clearWrites();
  if (group)
    QVERIFY(act("Paste All Inst Block"));
  else
    w.screen->pasteCurrentInstBlock();
  for (quint16 s = 0; s < 4; ++s) {
    const QString key = drumKey(15, {0, s});
    QVERIFY(w.host.expectStored(key, QString::number(11 + s)));
    QVERIFY(w.host.writesOf(key).isEmpty());
    auto *box = w.screen->findChild<PsLookupComboBox *>(QString("splitUiNumber%1").arg(s));
    QCOMPARE(box->currentText(), QString::number(11 + s));
  }
  QVERIFY(w.host.expectSent(drumKey(9, {0}), 90));
  QVERIFY(!c->contains(drumKey(15, {0})));
  // The paste is one undo step, the "Inst Select" values with the rest.
  QVERIFY(w.host.expectUndoCount(1));
  w.host.clearWrites();
  w.screen->undoCurrentData();
  for (quint16 s = 0; s < 4; ++s) {
    QVERIFY(w.host.expectStored(drumKey(15, {0, s}), QString::number(21 + s)));
    QVERIFY(w.host.writesOf(drumKey(15, {0, s})).isEmpty());
    auto *box = w.screen->findChild<PsLookupComboBox *>(QString("splitUiNumber%1").arg(s));
    QCOMPARE(box->currentText(), QString::number(21 + s));
  }
  QVERIFY(w.host.expectSent(drumKey(9, {0}), 50));
  QVERIFY(w.host.expectUndoCount(0));
  w.host.clearWrites();
  w.screen->redoCurrentData();
  for (quint16 s = 0; s < 4; ++s)
    QVERIFY(w.host.expectStored(drumKey(15, {0, s}), QString::number(11 + s)));
  QVERIFY(w.host.expectSent(drumKey(9, {0}), 90));
}

void TstDrumScreen::lfoWaveSelectors() {
  DrumScreen w;
  QVERIFY(w.install());
  // Set up over the container, both show its "Sin".
  QCOMPARE(w.host.container()->valueForKey(drumKey(36)), QString("Sin"));
  QVERIFY(vqtest::lfoWaveSelectorShows(w.screen, "lfoVibWave", 0));
  QVERIFY(vqtest::lfoWaveSelectorShows(w.screen, "lfoAmpWave", 0));
  // A set loaded from its file, handed to the screen as the form does.
  QTemporaryDir dir;
  const QString path = dir.filePath("kit.drum");
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString(drumKey(36) + "\tTri\n" + drumKey(43) + "\tPuls_3:1\n").toUtf8());
  }
  w.host.container()->load(path, "kit", 3, 0);
  w.screen->setPsDataContainer(w.host.container());
  QVERIFY(vqtest::lfoWaveSelectorShows(w.screen, "lfoVibWave", 1));
  QVERIFY(vqtest::lfoWaveSelectorShows(w.screen, "lfoAmpWave", 6));
  const auto category = kiv::lorb::sysex::PS::Category(6);
  QVERIFY(vqtest::lfoWaveSelectorEdits(w.host, w.screen, "lfoVibWave", category, 36));
  QVERIFY(vqtest::lfoWaveSelectorEdits(w.host, w.screen, "lfoAmpWave", category, 43));
  // Choosing another note re-targets the instrument's controls only.
  w.notes()->setCurrentIndex(60);
  QVERIFY(vqtest::lfoWaveSelectorEdits(w.host, w.screen, "lfoVibWave", category, 36));
}

// The captions of the send dials stand right beside their dials.
void TstDrumScreen::sendCaptionsAlign() {
  DrumScreen w;
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  for (QLabel *label : w.screen->findChild<QWidget *>("mixGroupBox")->findChildren<QLabel *>())
    QVERIFY2((label->alignment() & right) == right, qPrintable(label->objectName()));
}

void TstDrumScreen::picture() {
  DrumScreen w;
  QVERIFY(w.install());
  w.store(9, {36}, "100");
  w.store(10, {36}, "40");
  w.store(6, {36}, "90");
  w.notes()->setCurrentIndex(36);
  w.screen->resize(w.screen->sizeHint());
  vqtest::shoot(*w.screen, "drum-screen");
}

VQ_TEST_MAIN(TstDrumScreen)
#include "tst_drumscreen.moc"

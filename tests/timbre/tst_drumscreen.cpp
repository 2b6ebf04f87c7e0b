// The drum screen: its binding tables, the edit note (re-targeting writes
// nothing), the pitch fader pair and the instrument copy and paste.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "tests/timbre/lfowaveplace.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/drum/drumeditorwidget.h"
#include "ted/gui/envelope/envelopeeditorwidget.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"

#include <QLabel>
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

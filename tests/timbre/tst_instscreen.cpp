// The instrument screen: its binding table, the key-centre fader pair, the
// resonance in steps of 128, the wave lookup's editor request and the
// envelope windows.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/inst/insteditorwidget.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;

namespace {

// Every item is addressed without block numbers and at element 0, so the id alone picks the key.
QString instKey(int id) {
  return PsDataContainer::makeCategoryKey(kiv::lorb::sysex::PS::Category(13), id, {}, 0);
}

// Each test builds its own, so no stored value or recorded write carries over to the next.
// install() must succeed before the other helpers are used.
struct InstScreen {
  vqtest::ScreenHost host{{true}};
  InstEditorWidget *screen = new InstEditorWidget;
  bool install() { return host.install(screen); }
  SimpleFader *fader(const char *name) const {
    return screen->findChild<SimpleFader *>(QLatin1String(name));
  }
  // setText() alone does not count as an edit in Qt (no editingFinished), so the text is committed
  // explicitly through setValueByLineEdit().
  void type(const char *name, const QString &text) {
    SimpleFader *f = fader(name);
    f->lineEdit()->setText(text);
    f->setValueByLineEdit();
  }
  // Writes to the container, not to the controls: tests call reload() before they read a fader.
  void store(int id, const QString &value) {
    host.container()->setValue(value, id, {}, 0, false);
  }
};

} // namespace

class TstInstScreen : public QObject {
  Q_OBJECT
private slots:
  void bindingTable();
  void keyCentre_data();
  void keyCentre();
  void resonance();
  void waveLookupOpensWaveParamEditor();
  void envelopeWindows();
  void picture();
};

void TstInstScreen::bindingTable() {
  InstScreen w;
  QVERIFY(w.install());
  QCOMPARE(w.screen->psCategory(), kiv::lorb::sysex::PS::Category(13));
  int count = 0;
  // bindingRows() fills in count. The fixed 21 makes an added or removed row fail here until the
  // number is updated.
  const BindingRow *rows = InstEditorWidget::bindingRows(&count);
  QCOMPARE(count, 21);
  // The wave lookup lists the preset wave-parameter sets of the data
  // folder, which the test has none of: every other row is walked.
  QVector<BindingRow> walked;
  // The name is wrapped in QByteArray so that its text is compared; two plain char pointers would
  // compare addresses.
  for (int i = 0; i < count; ++i)
    if (QByteArray(rows[i].control) != "waveNumber")
      walked << rows[i];
  QVERIFY(vqtest::walkBindingTable(w.host, w.screen, walked.constData(), walked.size()));
}

// One stored number feeds both faders: the key offset sits above bit 9, the fine offset in the low
// nine bits. The faders' own values are shifted by 64 and 512, so a stored 517 gives 517 >> 9 = 1
// (value 65) and 517 & 511 = 5 (value 517). Text that is no number reads as 0.
void TstInstScreen::keyCentre_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("coarse");
  QTest::addColumn<QString>("fine");
  QTest::addColumn<quint64>("coarseValue");
  QTest::addColumn<quint64>("fineValue");
  QTest::newRow("0: no offset") << "0" << "0" << "0" << quint64(64) << quint64(512);
  QTest::newRow("not a number") << "x" << "0" << "0" << quint64(64) << quint64(512);
  QTest::newRow("+1 key, +5") << QString::number((1 << 9) | 5) << "1" << "5" << quint64(65)
                              << quint64(517);
}

void TstInstScreen::keyCentre() {
  QFETCH(QString, stored);
  InstScreen w;
  QVERIFY(w.install());
  w.store(0, stored);
  w.screen->reload();
  // QTEST takes the expected value from the row's column of that name, so only "stored" is
  // fetched.
  QTEST(w.fader("dcoCoarse")->lineEdit()->text(), "coarse");
  QTEST(w.fader("dcoFine")->lineEdit()->text(), "fine");
  QTEST(w.fader("dcoCoarse")->value(), "coarseValue");
  QTEST(w.fader("dcoFine")->value(), "fineValue");
}

void TstInstScreen::resonance() {
  InstScreen w;
  QVERIFY(w.install());
  // 16383 / 128 is 127.99, shown as 127. Typing 127 later stores 16256, not 16383: an edit keeps
  // whole steps only. Typing 126 in between makes that last entry a real change.
  w.store(12, "16383");
  w.screen->reload();
  QCOMPARE(w.fader("tvfFilterResonance")->lineEdit()->text(), QString("127"));
  w.type("tvfFilterResonance", "126");
  QVERIFY(w.host.expectSent(instKey(12), 126 * 128));
  w.type("tvfFilterResonance", "127");
  QVERIFY(w.host.expectStored(instKey(12), QString::number(127 * 128)));
}

void TstInstScreen::waveLookupOpensWaveParamEditor() {
  InstScreen w;
  QVERIFY(w.install());
  auto *wave = w.screen->findChild<PsLookupComboBox *>("waveNumber");
  QVERIFY(wave);
  // The spy must be connected before the trigger, as it records only signals emitted from then on.
  QSignalSpy spy(w.screen, &EditorWidgetBase::otherEditorRequired);
  const QList<QAction *> actions = wave->actions();
  QVERIFY(!actions.isEmpty());
  actions.first()->trigger();
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.first().at(0).toInt(), 14);
  QCOMPARE(spy.first().at(1).toString(), wave->currentText());
}

void TstInstScreen::envelopeWindows() {
  InstScreen w;
  QVERIFY(w.install());
  const QList<EditorWidgetBase *> envelopes = w.screen->envelopeEditors();
  QCOMPARE(envelopes.size(), 4);
  const char *buttons[] = {"kffEnvButton", "tvaEnvButton", "tvfEnvButton", "pitchEnvButton"};
  // The buttons are paired with the editors by index, so the array must keep the order of
  // envelopeEditors().
  for (int i = 0; i < 4; ++i) {
    QVERIFY(envelopes[i]->isWindow());
    QVERIFY(!envelopes[i]->isVisible());
    QCOMPARE(envelopes[i]->psDataContainer(), w.host.container());
    w.screen->findChild<QPushButton *>(buttons[i])->click();
    QVERIFY(envelopes[i]->isVisible());
    envelopes[i]->close();
  }
}

void TstInstScreen::picture() {
  InstScreen w;
  QVERIFY(w.install());
  // Gives coarse 3 and fine 40; the resonance of 8192 below is step 64.
  w.store(0, QString::number((3 << 9) | 40));
  w.store(12, "8192");
  w.store(19, "100");
  w.screen->reload();
  w.screen->resize(w.screen->sizeHint());
  vqtest::shoot(*w.screen, "inst-screen");
}

VQ_TEST_MAIN(TstInstScreen)
#include "tst_instscreen.moc"

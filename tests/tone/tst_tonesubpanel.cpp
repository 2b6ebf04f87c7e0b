// The tone sub-panel: its binding table, the form's fixed parts, the touch
// tables and stretch tuning, the hidden pan mode, the unbound envelope
// dials, the DSP editor window and the two LFO wave selectors.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "tests/timbre/lfowaveplace.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/dsp/dspeditorwidget.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/tone/lfowaveselectwidget.h"
#include "ted/gui/tone/toneeditorwidgetsub.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QtTest>

using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
using kiv::ted::data::PsItemStringTable;
namespace PS = kiv::lorb::sysex::PS;

namespace {

struct SubPanel {
  vqtest::ScreenHost host{{true}};
  ToneEditorWidgetSub *panel = new ToneEditorWidgetSub;
  bool install() { return host.install(panel); }
  void store(int id, const QString &value) {
    host.container()->setValue(value, id, {}, 0, false);
  }
  template <class T> T *child(const char *name) const {
    return panel->findChild<T *>(QLatin1String(name));
  }
};

const QStringList EnvelopeDials{
    "pitchAttackTime", "pitchAttackLevel", "pitchReleaseTime", "pitchReleaseLevel",
    "filterAttackTime", "filterDecayTime", "filterReleaseTime", "filterInitLevel",
    "filterAttackLevel", "filterDecayLevel", "filterReleaseLevel", "ampInitLevel",
    "ampAttackLevel", "ampDecayLevel", "ampAttackTime", "ampDecayTime", "ampReleaseTime"};

} // namespace

class TstToneSubPanel : public QObject {
  Q_OBJECT
private slots:
  void bindingTable();
  void partsInBindingOrder();
  void form();
  void groups_data();
  void groups();
  void switchTextsShown_data();
  void switchTextsShown();
  void ranges_data();
  void ranges();
  void touchTables();
  void stretchTuning();
  void panModeHiddenButBound();
  void envelopeDialsWriteNothing();
  void dspEditorWindow();
  void lfoWaveSelectors();
  void picture();
};

void TstToneSubPanel::bindingTable() {
  SubPanel w;
  QVERIFY(w.install());
  int count = 0;
  const BindingRow *rows = ToneEditorWidgetSub::bindingRows(&count);
  QCOMPARE(count, 51);
  QVERIFY(vqtest::walkBindingTable(w.host, w.panel, rows, count));
  // A turn of the volume writes the tone record's key, without blocks.
  w.host.clearWrites();
  w.child<EditorPartsDial2>("level")->setValue(77);
  QVERIFY(w.host.expectSent(QStringLiteral("|TONE_TONE_LEVEL|0"), 77));
}

void TstToneSubPanel::partsInBindingOrder() {
  SubPanel w;
  QVERIFY(w.install());
  int count = 0;
  const BindingRow *rows = ToneEditorWidgetSub::bindingRows(&count);
  const QList<EditorPartsMixin *> parts = w.panel->parts();
  QCOMPARE(parts.size(), count);
  for (int i = 0; i < count; ++i) {
    QCOMPARE(parts.at(i)->widget()->objectName(), QString::fromLatin1(rows[i].control));
    QVERIFY(w.panel->partKey(parts.at(i)->widget()).startsWith(QLatin1Char('|')));
  }
}

void TstToneSubPanel::form() {
  // A fresh form: named, switches off, stretch tuning at its first item,
  // nothing bound.
  ToneEditorWidgetSub fresh;
  QCOMPARE(fresh.objectName(), QStringLiteral("ToneEditorWidgetSub"));
  auto *stretch = fresh.findChild<EditorPartsComboBox *>("stretchTuning");
  QCOMPARE(stretch->count(), 2);
  QCOMPARE(stretch->itemText(0), QStringLiteral("Direct"));
  QCOMPARE(stretch->itemText(1), QStringLiteral("DSP"));
  QCOMPARE(stretch->currentText(), QStringLiteral("Direct"));
  const auto switches = fresh.findChildren<EditorPartsIlluminatedSwitchButton *>();
  QCOMPARE(switches.size(), 5);
  for (auto *s : switches) {
    QVERIFY(!s->state());
    QCOMPARE(s->maximumSize(), QSize(100, 50));
  }
  const auto dials = fresh.findChildren<EditorPartsDial2 *>();
  QCOMPARE(dials.size(), 58);
  for (auto *d : dials) {
    QCOMPARE(d->minimumSize(), QSize(35, 35));
    QCOMPARE(d->maximumSize(), QSize(35, 35));
    QVERIFY(!d->property("PSID").isValid());
  }
  QCOMPARE(fresh.findChild<QLabel *>("label_76")->text(), QStringLiteral("Reverb\nSend"));
  QCOMPARE(fresh.findChild<QGroupBox *>("groupBox")->title(), QStringLiteral("GroupBox"));
  int touchTables = 0;
  for (auto *box : fresh.findChildren<LookupComboBox *>())
    touchTables += !fresh.dspEditor()->isAncestorOf(box);
  QCOMPARE(touchTables, 3);
}

// Each group of the form: its title and the group (or frame) it stands in.
void TstToneSubPanel::groups_data() {
  QTest::addColumn<QString>("group");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("within");
  QTest::addColumn<QString>("holds");
  QTest::newRow("effect") << "groupBoxEffect" << "Effect" << "ToneEditorWidgetSub" << "dspEditButton";
  QTest::newRow("sysfx") << "groupBox_4" << "SysFx" << "groupBoxEffect" << "delaySend";
  QTest::newRow("mono") << "groupBox" << "GroupBox" << "ToneEditorWidgetSub" << "legato";
  QTest::newRow("portamento") << "groupBox_5" << "Portamento" << "groupBox" << "portamentoTime";
  QTest::newRow("pitch") << "groupBoxPitch" << "Pitch" << "frame" << "stretchTuning";
  QTest::newRow("filter") << "groupBoxFilter" << "Filter (TVF)" << "frame" << "filterEnvelopeGraph";
  QTest::newRow("tvf key-off") << "groupBoxTVFKeyOff" << "KeyOff (Develop)" << "groupBoxFilter"
                               << "keyOffTvfTouchSense";
  QTest::newRow("tvf release") << "tvfReleaseGroup" << "Release" << "groupBoxFilter"
                               << "tvfKeyOffTouchTable";
  QTest::newRow("amp") << "groupBoxAmp" << "Amp (TVA)" << "frame" << "ampEnvelopeGraph";
  QTest::newRow("tva key-off") << "groupBoxTVAKeyOff" << "KeyOff (Develop)" << "groupBoxAmp"
                               << "keyOffTvaTouchSense";
  QTest::newRow("tva release") << "tvaReleaseGroup" << "Release" << "groupBoxAmp"
                               << "tvaKeyOffTouchTable";
  QTest::newRow("pan mode") << "groupBoxPanMode" << "Pan Mode" << "frame_2" << "postDSP";
  QTest::newRow("pitch lfo") << "lfoVibratoGroupBox" << "Pitch LFO" << "lfoWidget" << "lfoVibWave";
  QTest::newRow("amp lfo") << "lfoAmpGroupBox" << "Amp LFO" << "lfoWidget" << "lfoAmpWave";
  QTest::newRow("amp lfo amp") << "groupBox_3" << "Amp" << "lfoAmpGroupBox" << "lfoAmpAfterDepth";
  QTest::newRow("amp lfo filter") << "groupBox_2" << "Filter" << "lfoAmpGroupBox"
                                  << "lfoFilterAfterDepth";
  QTest::newRow("kff") << "kffGroupBox" << "KFF" << "frame_2" << "keyOnKffTouchSense";
  QTest::newRow("kff key-off") << "groupBoxKFFKeyOff" << "KeyOff (Develop)" << "kffGroupBox"
                               << "keyOffKffTouchSense";
  QTest::newRow("kff release") << "kffReleaseGroup" << "Release" << "kffGroupBox"
                               << "kffKeyOffTouchTable";
}

void TstToneSubPanel::groups() {
  QFETCH(QString, group);
  QFETCH(QString, title);
  QFETCH(QString, within);
  QFETCH(QString, holds);
  ToneEditorWidgetSub panel;
  auto *box = panel.findChild<QGroupBox *>(group);
  QVERIFY(box);
  QCOMPARE(box->title(), title);
  QWidget *outer = within == panel.objectName() ? &panel : panel.findChild<QWidget *>(within);
  QVERIFY(outer && outer->isAncestorOf(box));
  auto *inner = panel.findChild<QWidget *>(holds);
  QVERIFY(inner && box->isAncestorOf(inner));
}

// The portamento, mono and legato switches have no label beside them: each
// must show its own text, whole, on the laid-out panel; their group shows its
// title.
void TstToneSubPanel::switchTextsShown_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");
  QTest::newRow("portamento") << "portamento" << "Enable";
  QTest::newRow("mono mode") << "monoMode" << "Mono Mode";
  QTest::newRow("legato") << "legato" << "Legato";
}

void TstToneSubPanel::switchTextsShown() {
  QFETCH(QString, name);
  QFETCH(QString, text);
  SubPanel w;
  QVERIFY(w.install());
  w.panel->resize(963, 764);
  w.panel->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.panel));
  auto *button = w.child<EditorPartsIlluminatedSwitchButton>(qPrintable(name));
  QVERIFY(button && button->isVisible());
  QCOMPARE(button->text(), text);
  // What the text adds to the button's picture: the picture with the text
  // against the same button with a blank one.
  const QImage shown = button->grab().toImage();
  button->setText(QStringLiteral(" "));
  const QImage bare = button->grab().toImage();
  button->setText(text);
  QCOMPARE(shown.size(), bare.size());
  QRect painted;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.pixel(x, y) != bare.pixel(x, y))
        painted |= QRect(x, y, 1, 1);
    }
  }
  QVERIFY2(!painted.isEmpty(), "the switch paints no text");
  // The whole text (its lines break at spaces): at least as wide as its
  // widest word, and clear of the button's edges and of the lamp.
  int widestWord = 0;
  for (const QString &word : text.split(QLatin1Char(' ')))
    widestWord = qMax(widestWord, button->fontMetrics().horizontalAdvance(word));
  const QString where = QStringLiteral("text painted at %1,%2 %3x%4 in a %5x%6 button")
                            .arg(painted.x())
                            .arg(painted.y())
                            .arg(painted.width())
                            .arg(painted.height())
                            .arg(button->width())
                            .arg(button->height());
  QVERIFY2(painted.width() >= widestWord - 3, qPrintable(where));
  QVERIFY2(painted.left() >= 8 && painted.right() < button->width() - 2, qPrintable(where));
  QVERIFY2(painted.top() >= 2 && painted.bottom() < button->height() - 2, qPrintable(where));
  QVERIFY2(painted.height() >= button->fontMetrics().ascent() / 2, qPrintable(where));
  // The group that holds the three switches shows its title whole.
  auto *group = w.child<QGroupBox>("groupBox");
  QVERIFY(group->isVisible() && group->isAncestorOf(button));
  QStyleOptionGroupBox option;
  option.initFrom(group);
  option.text = group->title();
  option.subControls = QStyle::SC_GroupBoxLabel;
  const QRect label =
      group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
  QCOMPARE(group->title(), QStringLiteral("GroupBox"));
  QVERIFY(label.width() >= group->fontMetrics().horizontalAdvance(group->title()));
  QVERIFY(group->rect().contains(label));
}

void TstToneSubPanel::ranges_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("minimum");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<int>("initial");
  QTest::newRow("octaveShift") << "octaveShift" << 2 << 6 << 4;
  QTest::newRow("level") << "level" << 0 << 127 << 100;
  QTest::newRow("tvfCutoff") << "tvfCutoff" << 0 << 255 << 128;
  QTest::newRow("reverbSend") << "reverbSend" << 0 << 127 << 40;
  QTest::newRow("lfoVibModDepth") << "lfoVibModDepth" << 0 << 127 << 72;
}

void TstToneSubPanel::ranges() {
  QFETCH(QString, control);
  QFETCH(int, minimum);
  QFETCH(int, maximum);
  QFETCH(int, initial);
  SubPanel w;
  QVERIFY(w.install());
  auto *dial = w.panel->findChild<EditorPartsDial2 *>(control);
  QVERIFY(dial);
  QCOMPARE(dial->minimum(), minimum);
  QCOMPARE(dial->maximum(), maximum);
  QCOMPARE(dial->value(), initial);
  // A value beyond the range is shown clamped.
  dial->setValue(maximum + 10);
  QCOMPARE(dial->value(), maximum);
  auto *time = w.child<SimpleFader>("portamentoTime");
  QCOMPARE(time->minimum(), qint64(0));
  QCOMPARE(time->maximum(), qint64(127));
}

void TstToneSubPanel::touchTables() {
  SubPanel w;
  QVERIFY(w.install());
  const QStringList tables = PsItemStringTable::names(3, 44);
  QVERIFY(tables.size() > 2);
  for (const char *name : {"kffKeyOffTouchTable", "tvfKeyOffTouchTable", "tvaKeyOffTouchTable"}) {
    auto *box = w.child<LookupComboBox>(name);
    QCOMPARE(box->count(), tables.size());
    // The item's default 2 names the third table.
    QCOMPARE(box->currentText(), tables.at(2));
  }
  w.store(42, tables.at(0));
  w.store(46, tables.at(5));
  w.panel->reload();
  QCOMPARE(w.child<LookupComboBox>("tvaKeyOffTouchTable")->currentIndex(), 0);
  QCOMPARE(w.child<LookupComboBox>("kffKeyOffTouchTable")->currentIndex(), 5);
  // Choosing a table stores its name and sends its number.
  w.host.clearWrites();
  w.child<LookupComboBox>("tvfKeyOffTouchTable")->setCurrentIndex(7);
  const QString key = PsDataContainer::makeCategoryKey(PS::TONE, 44, {}, 0);
  QVERIFY(w.host.expectStored(key, tables.at(7)));
  QVERIFY(w.host.expectSent(key, 7));
}

void TstToneSubPanel::stretchTuning() {
  SubPanel w;
  QVERIFY(w.install());
  // Bound, the box shows the stretch-tuning names in place of the form's
  // two items.
  auto *box = w.child<EditorPartsComboBox>("stretchTuning");
  QCOMPARE(box->count(), PsItemStringTable::names(3, 73).size());
  QCOMPARE(box->itemText(0), PsItemStringTable::names(3, 73).at(0));
  w.host.clearWrites();
  box->setCurrentIndex(2);
  QVERIFY(w.host.expectSent(PsDataContainer::makeCategoryKey(PS::TONE, 73, {}, 0), 2));
}

void TstToneSubPanel::panModeHiddenButBound() {
  SubPanel w;
  QVERIFY(w.install());
  w.panel->show();
  QVERIFY(!w.child<QGroupBox>("groupBoxPanMode")->isVisible());
  auto *dynamicPan = w.child<EditorPartsIlluminatedSwitchButton>("dynamicPan");
  auto *postDsp = w.child<EditorPartsIlluminatedSwitchButton>("postDSP");
  QVERIFY(!dynamicPan->state());
  QVERIFY(postDsp->state()); // default 1
  w.store(75, "1");
  w.store(76, "0");
  w.panel->reload();
  QVERIFY(dynamicPan->state());
  QVERIFY(!postDsp->state());
}

void TstToneSubPanel::envelopeDialsWriteNothing() {
  SubPanel w;
  QVERIFY(w.install());
  const int parts = w.panel->parts().size();
  w.host.clearWrites();
  for (const QString &name : EnvelopeDials) {
    auto *dial = w.panel->findChild<EditorPartsDial2 *>(name);
    QVERIFY2(dial, qPrintable(name));
    QVERIFY(!dial->property("PSID").isValid());
    dial->setValue(dial->value() + 1);
  }
  QVERIFY(w.host.expectNothingSent());
  QVERIFY(w.host.expectUndoCount(0));
  QCOMPARE(w.panel->parts().size(), parts);
}

void TstToneSubPanel::dspEditorWindow() {
  SubPanel w;
  QVERIFY(w.install());
  w.panel->show();
  auto *button = w.child<QPushButton>("dspEditButton");
  ToneDspEditorWidget *dsp = w.panel->dspEditor();
  QVERIFY(dsp->isWindow());
  QVERIFY(button->isEnabled());
  QVERIFY(!dsp->isVisible());
  QCOMPARE(dsp->psDataContainer(), w.host.container());
  QTest::mouseClick(button, Qt::LeftButton);
  QVERIFY(dsp->isVisible());
  QVERIFY(!button->isEnabled());
  dsp->close();
  QVERIFY(!dsp->isVisible());
  QVERIFY(button->isEnabled());
  // A second click shows the same window again.
  QTest::mouseClick(button, Qt::LeftButton);
  QVERIFY(dsp->isVisible());
  QCOMPARE(w.panel->findChildren<ToneDspEditorWidget *>().size(), 1);
  dsp->close();
}

void TstToneSubPanel::lfoWaveSelectors() {
  SubPanel w;
  QVERIFY(w.install());
  QVERIFY(vqtest::lfoWaveSelectorEdits(w.host, w.panel, "lfoVibWave", PS::TONE, 52));
  QVERIFY(vqtest::lfoWaveSelectorEdits(w.host, w.panel, "lfoAmpWave", PS::TONE, 59));
  // A refill of the panel's lists keeps the wave pictures on every row.
  w.panel->reloadListItems();
  for (LFOWaveSelectWidget *selector : {w.panel->vibratoWaveSelector(), w.panel->lfoWaveSelector()}) {
    auto *list = selector->findChild<LookupComboBox *>(QStringLiteral("lfoWaveList"));
    QCOMPARE(list->count(), 7);
    for (int i = 0; i < list->count(); ++i)
      QVERIFY(!list->itemIcon(i).isNull());
  }
}

void TstToneSubPanel::picture() {
  SubPanel w;
  QVERIFY(w.install());
  w.store(41, "110");
  w.store(39, "5");
  w.store(50, "64");
  w.store(52, "Tri");
  w.store(59, "Puls_1:3");
  w.store(94, "1");
  w.store(93, "30");
  w.store(12, "160");
  w.panel->reload();
  w.panel->resize(w.panel->sizeHint().expandedTo(QSize(963, 764)));
  w.panel->show();
  vqtest::shoot(*w.panel, "tone-subpanel");
  // The DSP editor window as "DSP EDIT" opens it, and the panel with its
  // opener disabled meanwhile.
  QTest::mouseClick(w.child<QPushButton>("dspEditButton"), Qt::LeftButton);
  vqtest::shoot(*w.panel->dspEditor(), "tone-subpanel-dsp-window");
  vqtest::shoot(*w.child<QGroupBox>("groupBoxEffect"), "tone-subpanel-dsp-open");
  w.panel->dspEditor()->close();
}

VQ_TEST_MAIN(TstToneSubPanel)
#include "tst_tonesubpanel.moc"

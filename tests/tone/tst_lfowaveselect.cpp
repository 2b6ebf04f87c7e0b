// The LFO wave selector: its rows and icons, the value sent for a chosen
// wave, and the TONE value 15 resolved through the key-on timbre's wave on
// the keyboard.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"

#include "tests/emu/emulatedkeyboard.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/tone/lfowaveselectwidget.h"

#include <QListView>
#include <QtTest>

using namespace kiv::ted::gui;
using kiv::emu::ParameterKey;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// Finds the selector's inner list by object name. The tests read rows from it and pass it to
// partKey() to get the key of the edited item.
LookupComboBox *waveList(QWidget *selector) {
  return selector->findChild<LookupComboBox *>(QStringLiteral("lfoWaveList"));
}

void storeAndReload(vqtest::ScreenHost &host, LFOWaveSelectWidget *selector, uint id,
                    const QString &text) {
  // The value is stored quietly, so the selector follows it only through the reload() below. The
  // text may be a wave's name, such as "SawUp", or a number, such as "15".
  host.container()->setValue(text, int(id), {}, 0, false);
  selector->reload();
}

} // namespace

class TstLfoWaveSelect : public QObject {
  Q_OBJECT
private slots:
  void rowsAndIcons();
  void choosingSendsValue();
  void timbreWaveResolved_data();
  void timbreWaveResolved();
  void valuesWithoutWaveShowNoRow();
  void picture();
};

void TstLfoWaveSelect::rowsAndIcons() {
  vqtest::ScreenHost host;
  auto *selector = new LFOWaveSelectWidget(PS::MELODY, 9);
  QVERIFY(host.install(selector));
  LookupComboBox *list = waveList(selector);
  // The order matters: a row's position is the number sent for it, so Puls_2:2 at index 5 goes out
  // as 5.
  const QStringList names{"Sin", "Tri", "SawUp", "SawDown", "Puls_1:3", "Puls_2:2", "Puls_3:1"};
  QCOMPARE(list->count(), names.size());
  for (int i = 0; i < names.size(); ++i) {
    QCOMPARE(list->itemText(i), names.at(i));
    QVERIFY(!list->itemIcon(i).isNull());
  }
  QCOMPARE(list->iconSize(), QSize(27, 27));
  // A resource that cannot be loaded gives a null image of size 0 x 0, so this also proves that
  // the picture is there. The list draws it at 27 x 27, smaller than its source.
  QCOMPARE(QImage(QString::fromLatin1(LFOWaveSelectWidget::IconResources[0])).size(),
           QSize(40, 30));
  // A refill of the lists drops the rows' icons; they come back.
  selector->reloadListItems();
  QCOMPARE(list->count(), names.size());
  for (int i = 0; i < names.size(); ++i)
    QVERIFY2(!list->itemIcon(i).isNull(), qPrintable(names.at(i)));
}

void TstLfoWaveSelect::choosingSendsValue() {
  vqtest::ScreenHost host({true, 0});
  auto *selector = new LFOWaveSelectWidget(PS::MELODY, 16);
  QVERIFY(host.install(selector));
  // Drops whatever was recorded while the selector was being installed, leaving the choice as the
  // only source of writes.
  host.clearWrites();
  waveList(selector)->setCurrentIndex(5);
  const QString key = selector->partKey(waveList(selector));
  // The container keeps the wave's name, while the keyboard is sent its number.
  QVERIFY(host.expectStored(key, QStringLiteral("Puls_2:2")));
  QVERIFY(host.expectSent(key, 5));
}

void TstLfoWaveSelect::timbreWaveResolved_data() {
  QTest::addColumn<uint>("item");
  QTest::addColumn<int>("timbreType");
  QTest::addColumn<int>("shown");
  // Piano timbre: vibrato wave (item 11) 3, LFO wave (item 18) 4.
  QTest::newRow("vibrato item") << uint(52) << 1 << 3;
  // Same timbre as the row above, but item 59 has to read piano item 18 and not item 11. The
  // stored waves 3 and 4 differ so that a mix-up shows.
  QTest::newRow("LFO item uses the LFO wave") << uint(59) << 1 << 4;
  // Type 9 leads to no timbre wave here, and the selector falls back to row 0.
  QTest::newRow("unknown timbre type") << uint(59) << 9 << 0;
}

void TstLfoWaveSelect::timbreWaveResolved() {
  QFETCH(uint, item);
  QFETCH(int, timbreType);
  QFETCH(int, shown);
  vqtest::ScreenHost host({true, 0});
  // The keyboard is filled before the selector reloads, because the value 15 is resolved from what
  // the keyboard holds: first the timbre type in work tone 0, then the wave of that timbre.
  host.keyboard()->setValue(ParameterKey(PS::TONE, PS::WORK, 0, 1, 0), quint32(timbreType));
  host.keyboard()->setValue(ParameterKey(PS::PIANO, PS::PRESET, 0, 11, 0), 3);
  host.keyboard()->setValue(ParameterKey(PS::PIANO, PS::PRESET, 0, 18, 0), 4);
  auto *selector = new LFOWaveSelectWidget(PS::TONE, item);
  QVERIFY(host.install(selector));
  // 15 lies outside the seven rows 0 to 6, so the row shown next can come only from the timbre or
  // the fallback.
  storeAndReload(host, selector, item, QStringLiteral("15"));
  QCOMPARE(waveList(selector)->currentIndex(), shown);
}

void TstLfoWaveSelect::valuesWithoutWaveShowNoRow() {
  vqtest::ScreenHost host;
  auto *selector = new LFOWaveSelectWidget(PS::TONE, 52);
  QVERIFY(host.install(selector));
  // 7 is the first number past the last row and 14 the last one before 15, which has a meaning of
  // its own.
  for (int v : {7, 14}) {
    // Row 2 is selected first in each round, so the -1 below is the effect of the new value and
    // not left over from the round before.
    storeAndReload(host, selector, 52, QString::number(2));
    QCOMPARE(waveList(selector)->currentIndex(), 2);
    storeAndReload(host, selector, 52, QString::number(v));
    QCOMPARE(waveList(selector)->currentIndex(), -1);
  }
}

void TstLfoWaveSelect::picture() {
  vqtest::ScreenHost host;
  auto *selector = new LFOWaveSelectWidget(PS::TONE, 52);
  QVERIFY(host.install(selector));
  storeAndReload(host, selector, 52, QStringLiteral("SawUp"));
  selector->resize(160, 41);
  vqtest::shoot(*selector, QStringLiteral("lfowave_selector"));
  // The open list: every row with its picture.
  QListView view;
  // The view borrows the selector's own model, so it draws the same rows and icons as the
  // drop-down list. Being declared after the host, it is destroyed before it.
  view.setModel(waveList(selector)->model());
  view.setIconSize(QSize(27, 27));
  // Leaves 32 pixels for each of the seven rows, enough for the 27 pixel icons.
  view.resize(160, 7 * 32);
  vqtest::shoot(view, QStringLiteral("lfowave_rows"));
}

VQ_TEST_MAIN(TstLfoWaveSelect)
#include "tst_lfowaveselect.moc"

// The parameter editors' home page: "Mixer" and "Setting" ask the host for
// tabs 5 and 6, the other buttons ask for nothing, and the zone area holds
// the four zone boxes once set up.  Pictures go to VQ_SHOTS when it names
// a folder.

#include "ped/gui/parametereditorhomewidget.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using kiv::ped::gui::ParameterEditorHomeWidget;
using kiv::ped::gui::ParameterEditorHomeZoneWidget;


class TestPedHome : public QObject {
  Q_OBJECT
private slots:
  void buttonsAskForTabs_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tab");
    QTest::newRow("Mixer") << "mixerButton" << 5;
    QTest::newRow("Setting") << "settingButton" << 6;
    QTest::newRow("Zone Edit") << "zoneEditButton" << -1;
    QTest::newRow("System Effect") << "systemEffectButton" << -1;
    QTest::newRow("Master Effect") << "masterEffectButton" << -1;
  }
  void buttonsAskForTabs() {
    QFETCH(QString, button);
    QFETCH(int, tab);
    ParameterEditorHomeWidget home;
    home.show();
    QSignalSpy spy(&home, &ParameterEditorHomeWidget::emitEditorTab);
    auto *b = home.findChild<QPushButton *>(button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(b, Qt::LeftButton);
    if (tab < 0) {
      QCOMPARE(spy.count(), 0);
    } else {
      QCOMPARE(spy.count(), 2);
      QCOMPARE(spy.at(0).at(0).toUInt(), uint(tab));
    }
  }

  void zonesAppearAfterSetup() {
    ParameterEditorHomeWidget home;
    home.resize(home.sizeHint().expandedTo(QSize(639, 299)));
    QCOMPARE(home.findChildren<ParameterEditorHomeZoneWidget *>().size(), 0);
    auto *zoneArea = home.findChild<QWidget *>(QStringLiteral("zoneWidget"));
    QVERIFY(zoneArea);
    QCOMPARE(zoneArea->minimumSize(), QSize(500, 200));
    home.show();
    vqtest::shoot(home, QStringLiteral("home-empty"));

    home.setupZones();
    const auto zones = home.findChildren<ParameterEditorHomeZoneWidget *>();
    QCOMPARE(zones.size(), 4);
    QTRY_VERIFY(zones.last()->height() >= zones.last()->minimumSizeHint().height());
    int lastTop = -1;
    for (int i = 0; i < zones.size(); ++i) {
      QCOMPARE(zones.at(i)->zone(), i);
      QCOMPARE(zones.at(i)->findChild<QGroupBox *>(QStringLiteral("groupBox"))->title(),
               QStringLiteral(" Zone"));
      QVERIFY(zones.at(i)->isVisible());
      // One above another, inside the zone area.
      QVERIFY(zones.at(i)->y() > lastTop);
      lastTop = zones.at(i)->y();
      QVERIFY(zoneArea->rect().contains(zones.at(i)->geometry()));
      // No box is squeezed below what its title and buttons need.
      QVERIFY(zones.at(i)->height() >= zones.at(i)->minimumSizeHint().height());
    }
    vqtest::shoot(home, QStringLiteral("home-zones"));
    ParameterEditorHomeZoneWidget zone(2);
    zone.show();
    vqtest::shoot(zone, QStringLiteral("home-zone-box"));
  }
};

VQ_TEST_MAIN(TestPedHome)
#include "tst_pedhome.moc"

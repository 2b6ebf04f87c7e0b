// The layer tone sub-editor, its Init By Wave page and the reduced tone DSP editor
// on the screen host: detached-window titles and tab id, the split number
// list, the Init By Wave page's switch in the "Init By Wave" place and its local
// keys, the host attachment, and pictures with a loaded layer tone.

#include "tests/support/testmain.h"

#include "lb/source/gui/detachabletabwidget.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/dsp/dspparameterunitwidget.h"
#include "ted/gui/dsp/tonedspeditorwidgetforpublish.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/layertone/layertoneoscunitwidgetforpublish.h"
#include "ted/gui/layertone/layertonesubeditor.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "tests/layertone/oscunithooks.h"
#include "tests/pubsub/hostattach.h"
#include "tests/support/screenhost/screenhost.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QtTest>

using namespace kiv::ted::gui;
using BN = kiv::lorb::sysex::BlockNumber;
using vqtest::ScreenHost;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// Null tells the caller that the host refused the screen. The check belongs in the test body,
// where a failing QVERIFY can end the test.
LayerToneEditorWidgetForPublish *installLayerTone(ScreenHost &host) {
  auto *screen = new LayerToneEditorWidgetForPublish;
  return host.install(screen) ? screen : nullptr;
}

// The spec page is given a host of its own in the tests that use it, apart from the sub-editor's,
// which makes it visible which of the two containers a change of the switch reaches.
LayerToneSpecEditorWidget *installSpec(ScreenHost &host) {
  auto *page = new LayerToneSpecEditorWidget;
  if (!host.install(page))
    return nullptr;
  // The container takes over the page's set of local keys, which holds one key more than the SPEC
  // template, that of the "Init By Wave" switch.
  host.container()->localKeys = page->localKeys();
  return page;
}

} // namespace

// Two objects with separate containers meet here: the layer tone sub-editor and a spec page whose
// switch moves into it when attachSpecPage is called. Tests on the switch therefore build two
// hosts, install both widgets, attach, and then look at both for writes. The other tests need one
// host.
class TestLayerToneSubEditor : public QObject {
  Q_OBJECT
private slots:

  void tabIdAndDetachedTitles_data() {
    QTest::addColumn<int>("dataNumber");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("titles");
    // The id takes the data number as it is, and the titles count from 1: data number 4 gives
    // "LayerToneEdit4" but "Q5".
    QTest::addRow("first") << 0 << "LayerToneEdit0"
                           << QStringList{"LayerTone Q1 Tab", "LayerTone Q1 DSP Tab",
                                          "LayerTone Q1 LFO Tab"};
    QTest::addRow("fifth") << 4 << "LayerToneEdit4"
                           << QStringList{"LayerTone Q5 Tab", "LayerTone Q5 DSP Tab",
                                          "LayerTone Q5 LFO Tab"};
  }
  void tabIdAndDetachedTitles() {
    QFETCH(int, dataNumber);
    QFETCH(QString, id);
    QFETCH(QStringList, titles);
    ScreenHost::Options options;
    options.dataNumber = dataNumber;
    ScreenHost host(options);
    auto *screen = installLayerTone(host);
    QVERIFY(screen);
    QVERIFY2(host.bindingErrors().isEmpty(), qPrintable(host.bindingErrors().join("\n")));
    kiv::lorb::gui::DetachableTabWidget *tabs = screen->tabWidget();
    // The accessor and the lookup by name have to lead to the same object, because code that holds
    // just a widget pointer finds the tabs through the name "tabWidget".
    QCOMPARE(screen->findChild<QTabWidget *>(QStringLiteral("tabWidget")),
             static_cast<QTabWidget *>(tabs));
    QCOMPARE(tabs->property("ID").toString(), id);
    QCOMPARE(tabs->count(), 3);
    for (int i = 0; i < 3; ++i) {
      // A detached tab keeps its index, so the loop can count straight up.
      tabs->detachTab(i, false);
      QCOMPARE(tabs->pageWidget(i)->windowTitle(), titles.at(i));
    }
    tabs->closeDetachedWindows();
    // Another tab is made current first; otherwise the reset to tab 0 would have nothing to show.
    tabs->setCurrentIndex(2);
    screen->resetWidgetTabPosition();
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(screen->editorUnits().size(), 6);
    // Index 5 is the last of the six units. The cast proves that the row was built from the
    // sub-editor's own unit class.
    QVERIFY(qobject_cast<LayerToneOscUnitWidgetForPublish *>(screen->editorUnits().at(5)));
  }

  // setupParts, inherited by the sub-editor, builds the row itself: the
  // sub-editor's own three operations are not called.
  void oscUnitRowSkipsItsHooks() {
    vqtest::checkOscUnitRowSkipsHooks<LayerToneEditorWidgetForPublish>();
  }

  // The sub-editor's operations: its own unit class, a horizontal row, and
  // the add without stretch whatever is asked.
  void addOscUnitToLayoutStretch_data() {
    QTest::addColumn<int>("asked");
    QTest::addRow("asked 0") << 0;
    QTest::addRow("asked 3") << 3;
  }
  void addOscUnitToLayoutStretch() {
    QFETCH(int, asked);
    // The last argument is the stretch expected in the layout. It is 0 for both rows, so the 3
    // asked for in the second has to be dropped.
    vqtest::checkOscUnitHooks<LayerToneEditorWidgetForPublish>(
        "kiv::ted::gui::LayerToneOscUnitWidgetForPublish", asked, 0);
  }

  void splitNumbersShowAsNumbers() {
    ScreenHost host;
    QVERIFY(installLayerTone(host));
    const QStringList names = kiv::ted::data::PsItemStringTable::names(9, 1);
    // The list runs from 0 to 5259 and the name at index n is n written out. The samples take both
    // ends and two in between, and the container's own text for 5259 must agree with the list.
    QCOMPARE(names.size(), 5260);
    for (int n : {0, 1, 17, 5259})
      QCOMPARE(names.at(n), QString::number(n));
    QCOMPARE(PsDataContainerValueString(host, 5259), QStringLiteral("5259"));
  }

  // The three after-depth dials are hidden with their captions, still bound.
  void afterDepthDialsHiddenButBound() {
    ScreenHost host;
    auto *screen = installLayerTone(host);
    QVERIFY(screen);
    screen->show();
    for (const char *name : {"lfoVibAfterDepth", "lfoFilterAfterDepth", "lfoAmpAfterDepth"}) {
      QWidget *dial = screen->findChild<QWidget *>(QLatin1String(name));
      QVERIFY(dial);
      QVERIFY(!dial->isVisible());
      // A hidden dial stays among the parts, so the parameter behind it keeps its place in loading
      // and storing.
      QVERIFY(screen->parts().contains(dynamic_cast<EditorPartsMixin *>(dial)));
    }
    for (QLabel *l : screen->findChildren<QLabel *>())
      if (l->text() == QStringLiteral("After\nDepth"))
        QVERIFY(!l->isVisible());
    QWidget *rate = screen->findChild<QWidget *>(QStringLiteral("lfoVibRate"));
    // isVisible is true only when the widget's parents are shown too, so the third tab, which
    // holds the LFO dials, must be current before the rate dial can count as visible.
    screen->tabWidget()->setCurrentIndex(2);
    QVERIFY(rate->isVisible());
  }

  // Mend: before a spec page is attached the switch operations do nothing.
  void initByWaveWithoutSpecPage() {
    ScreenHost host;
    auto *screen = installLayerTone(host);
    QVERIFY(screen);
    QVERIFY(!screen->isInitByWave());
    // The call is dropped instead of being remembered: the state reads false afterwards and
    // nothing is written.
    screen->setInitByWave(true);
    QVERIFY(!screen->isInitByWave());
    QVERIFY(host.expectNothingSent());
  }

  void specPageTakesTheInitByWavePlace() {
    ScreenHost host;
    auto *screen = installLayerTone(host);
    QVERIFY(screen);
    ScreenHost specHost;
    LayerToneSpecEditorWidget *page = installSpec(specHost);
    QVERIFY(page);
    // The table for this page has a single row, the switch on parameter 58, and is walked before
    // attaching, while the switch is still a child of its page.
    QVERIFY(vqtest::walkBindingTable(
        specHost, page,
        (const BindingRow[]){{"initByWaveSwitch", "SPEC_INIT_BY_WAVE", 58, {}}}));
    // The walk may leave the switch in either position, so it is set to 0 here;
    // setInitByWave(true) further down is then a real change with a write to find.
    page->initByWaveSwitch->setValueFromString(QStringLiteral("0"));
    screen->attachSpecPage(page);
    screen->show();
    QWidget *base = screen->findChild<QWidget *>(QStringLiteral("initByWaveBase"));
    // Attaching moves the widget itself and makes no copy: the switch gets a new parent and a
    // fixed small size, and "overrideFromSplit" gives way to it.
    QCOMPARE(page->initByWaveSwitch->parentWidget(), base);
    QVERIFY(page->initByWaveSwitch->isVisible());
    QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("overrideFromSplit"))->isVisible());
    QCOMPARE(page->initByWaveSwitch->size(), QSize(40, 15));
    // The switch stays the Init By Wave page's control.
    specHost.clearWrites();
    // The sub-editor passes the call on to the page's switch. The write must appear in the spec
    // page's host and not in the sub-editor's, although the widget now sits on the latter's
    // screen.
    screen->setInitByWave(true);
    QVERIFY(screen->isInitByWave());
    const QString key = specHost.container()->makeKey(58, BN{}, 0);
    QCOMPARE(key, QStringLiteral("|SPEC_INIT_BY_WAVE|0"));
    QVERIFY(specHost.expectSent(key, 1));
    QVERIFY(host.expectNothingSent());
    // Set from the page's side this time; the sub-editor reads the state from the switch and so
    // follows at once.
    page->initByWaveSwitch->setValueFromString(QStringLiteral("0"));
    QVERIFY(!screen->isInitByWave());
  }

  void specPageFollowsItsItemOnly() {
    ScreenHost specHost;
    LayerToneSpecEditorWidget *page = installSpec(specHost);
    QVERIFY(page);
    kiv::ted::data::PsDataContainer spec(PS::SPEC);
    spec.unlock();
    // The value is 1 from the start while the switch is on 0. If the page reacted to a wrong
    // notice by reading parameter 58, the switch would turn on and the test would see it.
    spec.setValue(QStringLiteral("1"), 58, BN{}, 0, false);
    kiv::ted::data::PsDataContainer other(PS::TONE);
    other.unlock();
    other.setValue(QStringLiteral("1"), 58, BN{}, 0, false);
    const QString key = spec.makeKey(58, BN{}, 0);
    page->initByWaveSwitch->setValueFromString(QStringLiteral("0"));
    // First the right parameter from a container of another kind, then another parameter of the
    // right kind. Neither may move the switch; it takes both together, as in the last notice.
    page->onPsDataChangeNotified(&other, other.makeKey(58, BN{}, 0));
    QVERIFY(!page->initByWaveSwitch->state());
    spec.setValue(QStringLiteral("1"), 57, BN{}, 0, false);
    page->onPsDataChangeNotified(&spec, spec.makeKey(57, BN{}, 0));
    QVERIFY(!page->initByWaveSwitch->state());
    page->onPsDataChangeNotified(&spec, key);
    QVERIFY(page->initByWaveSwitch->state());
  }

  void specLocalKeysAreTheTemplatesPlusInitByWave() {
    LayerToneSpecEditorWidget page;
    // The set is available from a page that was never installed on a host.
    const QSet<QString> keys = page.localKeys();
    const QStringList templ = kiv::ted::data::parameterKeys(PS::SPEC);
    QSet<QString> expected(templ.cbegin(), templ.cend());
    expected.insert(QStringLiteral("|SPEC_INIT_BY_WAVE|0"));
    QCOMPARE(keys, expected);
    QVERIFY(keys.contains(QStringLiteral("|SPEC_INIT_BY_WAVE|0")));
    // A second page must give the same set, so building one page may not add to what the next one
    // gets.
    LayerToneSpecEditorWidget second;
    QCOMPARE(second.localKeys(), keys);
  }

  // A spec page that outlives the sub-editor holding its switch forgets it.
  void specPageOutlivesTheSubEditor() {
    ScreenHost specHost;
    LayerToneSpecEditorWidget *page = installSpec(specHost);
    QVERIFY(page);
    {
      // The inner host goes away with the sub-editor and, since attaching made it a child there,
      // with the switch. The spec page belongs to the outer host and lives on.
      ScreenHost host;
      auto *screen = installLayerTone(host);
      QVERIFY(screen);
      screen->attachSpecPage(page);
    }
    // The pointer must have become null and the part must be off the page's list; the reload
    // afterwards walks that list and would otherwise touch a deleted widget.
    QVERIFY(!page->initByWaveSwitch);
    QVERIFY(page->parts().isEmpty());
    page->reload();
  }

  void attachesToTheHost() {
    ScreenHost host;
    auto *screen = installLayerTone(host);
    QVERIFY(screen);
    TimbreEditorWidgetForPublishMixin *mixin = pubsubtest::hostInterfaceOf(screen);
    QVERIFY(mixin);
    ToneEditorWidgetForPublish page;
    mixin->attachToHostEditor(&page);
    QCOMPARE(pubsubtest::hostTabId(page), QStringLiteral("Dummy"));
    QList<QPointer<QLayout>> first;
    // Each of the three places gets an empty layout without margins, ready to take a widget edge
    // to edge. They are kept as QPointers, because the second attachment has to delete them before
    // it can set new ones.
    for (const char *place : {"toneBase", "dspEditorWidgetForPublish", "portamentoWidget"}) {
      QWidget *w = screen->findChild<QWidget *>(QLatin1String(place));
      QVERIFY2(w && w->layout(), place);
      QCOMPARE(w->layout()->count(), 0);
      QCOMPARE(w->layout()->contentsMargins(), QMargins());
      first.append(w->layout());
    }
    mixin->attachToHostEditor(&page);
    for (const QPointer<QLayout> &l : first)
      QVERIFY(l.isNull());
    // The sub-editor has no sync buttons of its own: switching all on
    // leaves the oscillators' buttons alone.
    screen->setAllSyncButtonState(true);
    for (PartsSyncButton *b : screen->findChildren<PartsSyncButton *>())
      QVERIFY(!b->state());
  }

  void reducedToneDspEditor() {
    ScreenHost host;
    auto *dsp = new ToneDspEditorWidgetForPublish;
    QVERIFY(host.install(dsp));
    QCOMPARE(dsp->parameter7UnitList().size(), 12);
    QCOMPARE(dsp->parameter16UnitList().size(), 16);
    dsp->show();
    QVERIFY(!dsp->enableButton()->isVisible());
    auto *group16 = dsp->findChild<QGroupBox *>(QStringLiteral("groupBox16bit"));
    auto *group7 = dsp->findChild<QGroupBox *>(QStringLiteral("groupBox7bit"));
    QVERIFY(!group16->isVisible());
    // The title is blank because the 16-bit group next to it is hidden.
    QCOMPARE(group7->title(), QString());
    // Equal minimum and maximum height fix the group at the height found during set-up, so it does
    // not jump when an algorithm with fewer parameters is loaded.
    QCOMPARE(group7->minimumHeight(), group7->maximumHeight());
    QApplication::processEvents();
    vqtest::shoot(*dsp, QStringLiteral("tone-dsp-subeditor"));
    // With an algorithm loaded: its five 7-bit parameters, the group's
    // height kept from set-up.
    const int height = group7->height();
    // Parameter 78 is set by the algorithm's name. The reload then fills the units, and the height
    // must equal the one measured with no algorithm loaded.
    host.container()->setValue(QStringLiteral("Compressor"), 78, BN{}, 0, false);
    dsp->reload();
    QApplication::processEvents();
    QCOMPARE(group7->height(), height);
    vqtest::shoot(*dsp, QStringLiteral("tone-dsp-subeditor-compressor"));
  }

  void pictureWithLoadedLayerTone() {
    ScreenHost host;
    auto *screen = installLayerTone(host);
    QVERIFY(screen);
    ScreenHost specHost;
    LayerToneSpecEditorWidget *page = installSpec(specHost);
    QVERIFY(page);
    screen->attachSpecPage(page);
    ToneEditorWidgetForPublish hostPage;
    // Attached to a host page as in real use, so the picture shows the sub-editor after its
    // layouts were replaced and with the switch in place.
    screen->attachToHostEditor(&hostPage);
    page->initByWaveSwitch->setValueFromString(QStringLiteral("1"));
    auto *c = host.container();
    c->setValue(QStringLiteral("100"), 45, BN{}, 0, false);
    c->setValue(QStringLiteral("3"), 46, BN{}, 0, false);
    for (quint16 o = 0; o < 6; ++o) {
      // The six oscillators get values in even steps so that they can be told apart: parameter 24
      // runs from 20 to 220, the split number in parameter 1 from 0 to 500, well inside its list,
      // and parameter 23 falls from 90 to 40.
      c->setValue(QString::number(40 * o + 20), 24, BN{o}, 0, false);
      c->setValue(QString::number(o * 100), 1, BN{o}, 0, false);
      c->setValue(QString::number(90 - 10 * o), 23, BN{o}, 0, false);
    }
    screen->reload();
    screen->resize(1400, 820);
    screen->show();
    QApplication::processEvents();
    vqtest::shoot(*screen, QStringLiteral("layertone-subeditor"));
    screen->tabWidget()->setCurrentIndex(2);
    QApplication::processEvents();
    vqtest::shoot(*screen, QStringLiteral("layertone-subeditor-lfo"));
  }

private:
  // Stands under plain private and not under the slots, so QtTest does not run it as a test. It
  // asks for the text of parameter 1 of a LAYERTONE item, in block 0.
  static QString PsDataContainerValueString(ScreenHost &host, uint value) {
    return kiv::ted::data::PsDataContainer::valueString(host.container(), PS::LAYERTONE, 1, value,
                                                        BN{0}, 0);
  }
};

VQ_TEST_MAIN(TestLayerToneSubEditor)
#include "tst_layertonesubeditor.moc"

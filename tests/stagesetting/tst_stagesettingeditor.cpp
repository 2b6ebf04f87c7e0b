// The stage setting editor: its four pages built as child editors in their
// order, the hidden name field, the value lists the pages show, detached
// tab titles; the publish editor's local keys, tone list and changed mark.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "lb/source/gui/detachabletabwidget.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/framework/editorpartslineedit.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/patch/patchzonewidget.h"
#include "ted/gui/patch/stagesettingeditor.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>

using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
using BN = kiv::lorb::sysex::BlockNumber;
namespace PS = kiv::lorb::sysex::PS;

namespace {

QString shown(PsDataContainer *c, int id, int value) {
  return PsDataContainer::valueString(c, PS::Category(2), uint(id), uint(value), BN(), 0);
}

} // namespace

class TestStageSettingEditor : public QObject {
  Q_OBJECT
private slots:
  // Before set-up the tabs hold only their empty places.
  void nothingBuiltBeforeSetup() {
    PatchEditorWidget editor;
    QCOMPARE(editor.objectName(), QString("PatchEditorWidget"));
    QVERIFY(!editor.nameEdit());
    QVERIFY(editor.childEditorList().isEmpty());
    for (const char *place : {"zone", "common", "system", "master"}) {
      QWidget *w = editor.findChild<QWidget *>(place);
      QVERIFY(w);
      QVERIFY(!w->layout());
      QVERIFY(w->findChildren<QWidget *>().isEmpty());
    }
  }

  // The pages are child editors in the order system, master, zone, common,
  // each in its tab; tab 0 is current; the tab widget's settings name.
  void pagesInOrder() {
    vqtest::ScreenHost host;
    auto *editor = new PatchEditorWidget;
    QVERIFY(host.install(editor));
    const QList<EditorWidgetBase *> children = editor->childEditorList();
    QCOMPARE(children.size(), 4);
    QVERIFY(qobject_cast<PatchSystemEffectWidget *>(children.at(0)));
    QVERIFY(qobject_cast<PatchMasterEffectWidget *>(children.at(1)));
    QVERIFY(qobject_cast<PatchZoneWidget *>(children.at(2)));
    QVERIFY(qobject_cast<PatchCommonUnitWidget *>(children.at(3)));
    auto *tabs = editor->tabWidget();
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->property("ID").toString(), QString("StageSettingEdit"));
    const QStringList texts{" Zone ", " Common ", " System ", " Master "};
    const QList<QWidget *> pages{editor->zonePage(), editor->commonPage(), editor->systemPage(),
                                 editor->masterPage()};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(tabs->tabText(i), texts.at(i));
      QVERIFY(tabs->widget(i)->isAncestorOf(pages.at(i)));
    }
    tabs->setCurrentIndex(3);
    editor->resetWidgetTabPosition();
    QCOMPARE(tabs->currentIndex(), 0);
  }

  // A detached tab's window is titled "Stage Setting" + tab text + "Tab";
  // the editor hides and shows the detached windows.
  // The master page needs more width than the tab may get: it scrolls
  // sideways (never up and down), and every frequency box shows each of its
  // names whole.
  void masterPageScrollsSideways() {
    vqtest::ScreenHost host;
    auto *editor = new PatchEditorWidget;
    QVERIFY(host.install(editor));
    QWidget *window = editor->window();
    window->resize(400, 420);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    editor->tabWidget()->setCurrentIndex(3);
    for (int i = 0; i < 10; ++i)
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget *page = editor->masterPage();
    auto *area = qobject_cast<QScrollArea *>(page->parentWidget()->parentWidget());
    QVERIFY(area);
    QVERIFY(editor->tabWidget()->widget(3)->isAncestorOf(area));
    QVERIFY(page->width() > area->viewport()->width());
    QVERIFY(page->height() <= area->viewport()->height());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    const QStringList boxes{"EQLowFrequency", "EQMid1Frequency", "EQMid2Frequency", "EQHighFrequency"};
    for (const QString &name : boxes) {
      auto *box = page->findChild<QComboBox *>(name);
      QVERIFY(box);
      QVERIFY(box->count() > 0);
      QVERIFY(box->width() >= 80);
      QStyleOptionComboBox option;
      option.initFrom(box);
      const QRect text =
          box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
      for (int i = 0; i < box->count(); ++i)
        QVERIFY2(box->fontMetrics().horizontalAdvance(box->itemText(i)) < text.width(),
                 qPrintable(name + ": " + box->itemText(i)));
    }
    vqtest::shoot(*window, "stagesetting-master-left");
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    vqtest::shoot(*window, "stagesetting-master-right");
  }

  void detachedTabs() {
    vqtest::ScreenHost host;
    auto *editor = new PatchEditorWidget;
    QVERIFY(host.install(editor));
    auto *tabs = editor->tabWidget();
    const QStringList titles{"Stage Setting Zone Tab", "Stage Setting Common Tab",
                             "Stage Setting System Tab", "Stage Setting Master Tab"};
    for (int i = 0; i < 4; ++i) {
      tabs->detachTab(i, true);
      QVERIFY(tabs->isTabDetached(i));
      QCOMPARE(tabs->pageWidget(i)->windowTitle(), titles.at(i));
    }
    editor->setDetachedWindowVisibles(false);
    for (int i = 0; i < 4; ++i)
      QVERIFY(!tabs->pageWidget(i)->isVisible());
    editor->setDetachedWindowVisibles(true);
    for (int i = 0; i < 4; ++i)
      QVERIFY(tabs->pageWidget(i)->isVisible());
    tabs->closeDetachedWindows();
    for (int i = 0; i < 4; ++i)
      QVERIFY(!tabs->isTabDetached(i));
  }

  // The System tab's "Type" labels stand apart from their boxes as the
  // other labels of the page do from their controls, and a detached Zone
  // tab draws its groups as the form does.
  void systemTypeLabelsAndDetachedZone() {
    vqtest::ScreenHost host;
    auto *editor = new PatchEditorWidget;
    QVERIFY(host.install(editor));
    QWidget *window = editor->window();
    window->resize(1000, 640);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *tabs = editor->tabWidget();
    tabs->setCurrentIndex(2);
    for (int i = 0; i < 10; ++i)
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget *page = editor->systemPage();
    QStringList touching;
    for (const char *name : {"chorusType", "reverbType", "delayTempoSync"}) {
      auto *box = page->findChild<QComboBox *>(QLatin1String(name));
      QVERIFY(box);
      QLabel *label = nullptr;
      for (QLabel *l : box->parentWidget()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        if (l->geometry().center().y() >= box->geometry().top() && l->geometry().center().y() <= box->geometry().bottom())
          label = l;
      QVERIFY2(label, name);
      const int textRight = label->geometry().left() + label->contentsRect().right();
      const int gap = box->geometry().left() - textRight - 1;
      if (gap < 6)
        touching << QStringLiteral("%1: %2 px").arg(QLatin1String(name)).arg(gap);
    }
    vqtest::shoot(*window, "stagesetting-system-tab");
    tabs->setCurrentIndex(0);
    vqtest::shoot(*window, "stagesetting-zone-tab");
    tabs->detachTab(0, true);
    QWidget *detached = tabs->pageWidget(0);
    detached->resize(window->size());
    vqtest::shoot(*detached, "stagesetting-zone-detached");
    const QString sheet = detached->styleSheet();
    tabs->closeDetachedWindows();
    QVERIFY2(touching.isEmpty(), qPrintable(touching.join(QLatin1String("; "))));
    // The form sets no style sheet: neither does the window of its tab.
    QCOMPARE(sheet, QString());
  }

  // The name field is bound to PATCH_ETC_NAME, never shown, and follows
  // every reload.
  void hiddenNameField() {
    vqtest::ScreenHost host;
    auto *editor = new PatchEditorWidget;
    QVERIFY(host.install(editor));
    DataNameLineEdit *name = editor->nameEdit();
    QVERIFY(name);
    QVERIFY(name->isHidden());
    QCOMPARE(name->property(EditorPartsMixin::PropId).toUInt(), 245u);
    PsDataContainer *c = host.container();
    const QString text = QStringLiteral("Grand Hall  ");
    c->lockOverride = true;
    for (int i = 0; i < text.size(); ++i)
      c->setIntValue(text.at(i).unicode(), 245, BN(), uint(i), false);
    c->lockOverride = false;
    editor->reload();
    QCOMPARE(name->text().trimmed(), QString("Grand Hall"));
    editor->show();
    QVERIFY(!name->isVisible());
  }

  // The value lists the editor registers: entry n names the stored value n.
  void valueLists_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("tone 0") << 228 << 2000 << 0 << "0";
    QTest::newRow("tone 1999") << 228 << 2000 << 1999 << "1999";
    QTest::newRow("low key 0") << 286 << 128 << 0 << "C -1";
    QTest::newRow("high key 127") << 287 << 128 << 127 << "G  9";
    QTest::newRow("arpeggio 199") << 316 << 200 << 199 << "199";
    QTest::newRow("phrase 999") << 317 << 1000 << 999 << "999";
    QTest::newRow("out channel 0") << 605 << 48 << 0 << "1";
    QTest::newRow("out channel 47") << 605 << 48 << 47 << "48";
    QTest::newRow("in channel 0") << 606 << 49 << 0 << "Off";
    QTest::newRow("in channel 1") << 606 << 49 << 1 << "1";
    QTest::newRow("in channel 48") << 606 << 49 << 48 << "48";
  }
  void valueLists() {
    QFETCH(int, id);
    QFETCH(int, count);
    QFETCH(int, value);
    QFETCH(QString, text);
    vqtest::ScreenHost host;
    QVERIFY(host.install(new PatchEditorWidget));
    const QStringList names =
        kiv::ted::data::PsItemStringTable::names(PS::Category(2), uint(id));
    QCOMPARE(names.size(), count);
    QCOMPARE(shown(host.container(), id, value), text);
    QCOMPARE(host.container()->toIntValueForKey(
                 text, PsDataContainer::makeCategoryKey(PS::Category(2), uint(id), BN{0}, 0)),
             value);
  }

  // ------------------------------------------------------------ publish

  // The local keys: every template key of the embedded tone, drum and
  // Tessel Layer items, and nothing else.
  void publishLocalKeys() {
    PatchEditorWidgetForPublish editor;
    const QSet<QString> keys = editor.localKeys();
    QVERIFY(!keys.isEmpty());
    const QRegularExpression embedded("^[\\d:]*\\|PATCH_(TONE|DRUM|LAYERTONE)_[A-Z0-9_]+\\|\\d+");
    int expected = 0;
    bool sawTone = false, sawDrum = false, sawLayer = false;
    for (const QString &key : kiv::ted::data::parameterKeys(PS::Category(2))) {
      const bool local = embedded.match(key).hasMatch();
      QVERIFY2(keys.contains(key) == local, qPrintable(key));
      expected += local;
      sawTone |= key.contains("|PATCH_TONE_") && local;
      sawDrum |= key.contains("|PATCH_DRUM_") && local;
      sawLayer |= key.contains("|PATCH_LAYERTONE_") && local;
    }
    QCOMPARE(keys.size(), expected);
    QVERIFY(sawTone && sawDrum && sawLayer);
    // One set per process, the same for every editor.
    PatchEditorWidgetForPublish other;
    QCOMPARE(other.localKeys(), keys);
  }

  // The tone list of the publish editor names the TONE sets of the preset,
  // user, second preset and work areas: 1170 + 650 + 10 + 48.
  void publishToneList() {
    vqtest::ScreenHost host;
    QVERIFY(host.install(new PatchEditorWidgetForPublish));
    QCOMPARE(PatchEditorWidgetForPublish::publishToneCount(), 1878);
    const QStringList names = kiv::ted::data::PsItemStringTable::names(PS::Category(2), 228);
    QCOMPARE(names.size(), 1878);
    QCOMPARE(names.first(), QString("0"));
    QCOMPARE(names.last(), QString("1877"));
    // The editor's other lists stay as the stage setting editor has them.
    QCOMPARE(kiv::ted::data::PsItemStringTable::names(PS::Category(2), 606).size(), 49);
  }

  // The publish pages are the pages: same category, same bound controls.
  void publishPages_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("common") << 0;
    QTest::newRow("system") << 1;
    QTest::newRow("master") << 2;
  }
  void publishPages() {
    QFETCH(int, page);
    auto make = [page](bool publish) -> EditorWidgetBase * {
      switch (page) {
      case 0: return publish ? new PatchCommonUnitWidgetForPublish : new PatchCommonUnitWidget;
      case 1: return publish ? new PatchSystemEffectWidgetForPublish : new PatchSystemEffectWidget;
      default: return publish ? new PatchMasterEffectWidgetForPublish : new PatchMasterEffectWidget;
      }
    };
    vqtest::ScreenHost plainHost, publishHost;
    EditorWidgetBase *plain = make(false);
    EditorWidgetBase *publish = make(true);
    QVERIFY(plainHost.install(plain));
    QVERIFY(publishHost.install(publish));
    QCOMPARE(int(publish->psCategory()), 2);
    QCOMPARE(publish->allParts().size(), plain->allParts().size());
    QVERIFY(publish->allParts().size() > 0);
  }

  // Every reload marks the stage setting changed in the editor's copy only.
  void publishReloadMarksChanged() {
    vqtest::ScreenHost host({true});
    auto *editor = new PatchEditorWidgetForPublish;
    QVERIFY(host.install(editor));
    const QString key = PsDataContainer::makeCategoryKey(PS::Category(2), 254, BN(), 0);
    host.clearWrites();
    editor->reload();
    QVERIFY(host.expectStored(key, "1"));
    QVERIFY(host.writesOf(key).isEmpty());
    QVERIFY(host.expectNothingSent());
  }
};

VQ_TEST_MAIN(TestStageSettingEditor)
#include "tst_stagesettingeditor.moc"

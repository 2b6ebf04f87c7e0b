// The LM melody screen with its split and velocity split units: binding
// tables, the unit tree and titles, the keys single controls write, split
// copy and paste, the split lookup's editor request, defaults, the LFO wave
// selectors, the LMMELODY form's screen, and a picture.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "tests/timbre/lfowaveplace.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/form/editorformbase.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/lm/lmmelodyeditorwidget.h"

#include <QAction>
#include <QGroupBox>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
using BN = kiv::lorb::sysex::BlockNumber;
namespace PS = kiv::lorb::sysex::PS;

namespace {

QString lmKey(int id, const BN &blocks = {}) {
  return PsDataContainer::makeCategoryKey(PS::Category(8), id, blocks, 0);
}

struct LMMelodyScreen {
  vqtest::ScreenHost host{{true}};
  LMMelodyEditorWidget *screen = new LMMelodyEditorWidget;
  bool install() { return host.install(screen); }
  void store(int id, const BN &blocks, const QString &value) {
    host.container()->setValue(value, id, blocks, 0, false);
  }
  // The split units in split order.
  QList<LMMelodySplitUnitWidget *> splits() const {
    QList<LMMelodySplitUnitWidget *> units = screen->findChildren<LMMelodySplitUnitWidget *>();
    std::sort(units.begin(), units.end(),
              [](auto *a, auto *b) { return a->split() < b->split(); });
    return units;
  }
  LMMelodyVelocitySplitUnitWidget *veloUnit(int split, int veloSplit) const {
    for (auto *unit : screen->findChildren<LMMelodyVelocitySplitUnitWidget *>())
      if (unit->split() == split && unit->veloSplit() == veloSplit)
        return unit;
    return nullptr;
  }
  // The control named `control` of the screen ("*"), a split unit ("3") or
  // a velocity split unit ("3:1").
  QWidget *control(const QString &where, const QString &control) const {
    QWidget *owner = screen;
    const QStringList at = where.split(':');
    if (at.size() == 1 && where != "*")
      owner = splits().value(at[0].toInt());
    else if (at.size() == 2)
      owner = veloUnit(at[0].toInt(), at[1].toInt());
    return owner ? owner->findChild<QWidget *>(control) : nullptr;
  }
  SimpleFader *fader(const QString &where, const QString &name) const {
    return qobject_cast<SimpleFader *>(control(where, name));
  }
  QAction *action(QWidget *widget, const QString &text) const {
    for (QAction *a : widget->actions())
      if (a->text() == text)
        return a;
    return nullptr;
  }
};

// Tone-editor settings naming a preset SPLIT list of ten sets, "Split 000"
// to "Split 009", with the built-in table and LFO wave lists.
void installPresetSplitSets(const QTemporaryDir &dir) {
  using kiv::ted::data::ToneEditorSettings;
  const QString list = dir.filePath("split.lst");
  QFile f(list);
  if (!f.open(QIODevice::WriteOnly))
    qFatal("cannot write %s", qPrintable(list));
  for (int n = 0; n < 10; ++n)
    f.write(QStringLiteral("Split %1\n").arg(n, 3, 10, QLatin1Char('0')).toLatin1());
  f.close();
  ToneEditorSettings *settings = ToneEditorSettings::create(dir.filePath("s.ini"));
  settings->setValue(ToneEditorSettings::categoryKey(PS::SPLIT, 1), list);
  settings->setValue(QStringLiteral("TableListPath"), QString());
  settings->setValue(QStringLiteral("LfoWaveListPath"), QString());
}

} // namespace

class TstLMMelody : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    QVERIFY(m_settingsDir.isValid());
    installPresetSplitSets(m_settingsDir);
  }
  void bindingTables();
  void unitTree();
  void controlWrites_data();
  void controlWrites();
  void splitCopyPaste();
  void pasteBeforeCopy();
  void groupCopies_data();
  void groupCopies();
  void openEditorRequest();
  void defaults_data();
  void defaults();
  void lfoWaveSelectors();
  void formScreen();
  void picture();

private:
  QTemporaryDir m_settingsDir;
};

void TstLMMelody::bindingTables() {
  LMMelodyScreen w;
  QVERIFY(w.install());
  int count = 0;
  const BindingRow *rows = LMMelodyEditorWidget::bindingRows(&count);
  QCOMPARE(count, 21);
  QVERIFY(vqtest::walkBindingTable(w.host, w.screen, rows, count));
  rows = LMMelodySplitUnitWidget::bindingRows(&count);
  for (LMMelodySplitUnitWidget *unit : w.splits())
    QVERIFY(vqtest::walkBindingTable(w.host, unit, rows, count,
                                     BindContext{{quint16(unit->split())}}));
  // The split lookup lists the ten preset split sets, too few for the walk
  // to reach both ends of the number's range: the other rows are walked,
  // over the four velocity splits of the first and the last split.
  rows = LMMelodyVelocitySplitUnitWidget::bindingRows(&count);
  QCOMPARE(QByteArray(rows[0].control), QByteArray("splitNumber"));
  for (auto *unit : w.screen->findChildren<LMMelodyVelocitySplitUnitWidget *>())
    if (unit->split() == 0 || unit->split() == 7)
      QVERIFY(vqtest::walkBindingTable(
          w.host, unit, rows + 1, count - 1,
          BindContext{{quint16(unit->split()), quint16(unit->veloSplit())}}));
}

// Eight split units titled 0..7 from top to bottom, each with four velocity
// split units "Velo Split 0..3" from left to right; every one in category 8.
void TstLMMelody::unitTree() {
  LMMelodyScreen w;
  QVERIFY(w.install());
  QVERIFY(w.host.writes().isEmpty());
  QCOMPARE(int(w.screen->psCategory()), 8);
  w.screen->resize(w.screen->sizeHint());
  w.screen->show();
  const QList<LMMelodySplitUnitWidget *> splits = w.splits();
  QCOMPARE(splits.size(), 8);
  QCOMPARE(w.screen->findChildren<LMMelodyVelocitySplitUnitWidget *>().size(), 32);
  auto *area = w.screen->findChild<QScrollArea *>("scrollArea");
  QVERIFY(area);
  for (int i = 0; i < 8; ++i) {
    LMMelodySplitUnitWidget *unit = splits[i];
    QCOMPARE(int(unit->psCategory()), 8);
    QVERIFY(area->widget()->isAncestorOf(unit));
    QCOMPARE(unit->findChild<QGroupBox *>("rootGroupBox")->title(), QString::number(i));
    if (i > 0)
      QVERIFY(unit->y() > splits[i - 1]->y());
    for (int v = 0; v < 4; ++v) {
      LMMelodyVelocitySplitUnitWidget *velo = w.veloUnit(i, v);
      QVERIFY(velo);
      QVERIFY(unit->isAncestorOf(velo));
      QCOMPARE(int(velo->psCategory()), 8);
      QCOMPARE(velo->findChild<QGroupBox *>("groupBox")->title(), QString("Velo Split %1").arg(v));
      if (v > 0)
        QVERIFY(velo->x() > w.veloUnit(i, v - 1)->x());
    }
  }
}

// The key each control writes; the LFO rows are named by the heading they
// stand under.
void TstLMMelody::controlWrites_data() {
  QTest::addColumn<QString>("where");
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("key");
  QTest::newRow("key range low of split 3")
      << "3" << "keyRangeLow" << "3|LMMELODY_MELODY_SPLITS_KEY_RANGE_LOW|0";
  QTest::newRow("key range high of split 7")
      << "7" << "keyRangeHigh" << "7|LMMELODY_MELODY_SPLITS_KEY_RANGE_HIGH|0";
  QTest::newRow("max level of split 3, velocity split 1")
      << "3:1" << "maxLevel" << "3:1|LMMELODY_MELODY_SPLITS_VELO_SPLITS_MAX_LEVEL|0";
  QTest::newRow("cont depth of split 0, velocity split 3")
      << "0:3" << "contLevelDepth" << "0:3|LMMELODY_MELODY_SPLITS_VELO_SPLITS_CONT_LEVEL_DEPTH|0";
  QTest::newRow("[Filter] mod depth: item 26")
      << "*" << "lfoFilterModDepth" << lmKey(26);
  QTest::newRow("[Amp] mod depth: item 31") << "*" << "lfoAmpModDepth" << lmKey(31);
  QTest::newRow("second LFO rate: item 22") << "*" << "lfoAmpRate" << lmKey(22);
}

void TstLMMelody::controlWrites() {
  QFETCH(QString, where);
  QFETCH(QString, control);
  QFETCH(QString, key);
  LMMelodyScreen w;
  QVERIFY(w.install());
  SimpleFader *fader = w.fader(where, control);
  QVERIFY(fader);
  w.host.clearWrites();
  fader->setValue(99);
  QCOMPARE(w.host.writes().size(), 1);
  QVERIFY(w.host.expectSent(key, 99));
  QVERIFY(w.host.expectStored(key, "99"));
  QVERIFY(w.host.expectUndoCount(1));
}

// Copying split 2 and pasting into split 5 (through the units' context
// actions) carries the stored key range; velocity splits and unstored items
// stay as they were; a later copy in another unit replaces the first.
void TstLMMelody::splitCopyPaste() {
  LMMelodyScreen w;
  QVERIFY(w.install());
  w.store(12, {2}, "36");
  w.store(7, {2, 0}, "11");           // a velocity split item of split 2
  w.store(13, {5}, "100");            // split 5's high end; split 2 has none stored
  w.store(7, {5, 1}, "44");
  w.store(12, {4}, "60");
  const QList<LMMelodySplitUnitWidget *> splits = w.splits();
  QAction *copy = w.action(splits[2], "Copy This Split");
  QAction *paste = w.action(splits[5], "Paste to This Split");
  QVERIFY(copy && paste);
  copy->trigger();
  QVERIFY(w.host.writes().isEmpty());
  paste->trigger();
  // Split 5 reads what split 2 read: its low end, and the high end split 2
  // did not hold reads the default (sent as any write is).
  QCOMPARE(w.host.writes().size(), 2);
  QVERIFY(w.host.expectSent(lmKey(12, {5}), 36));
  QVERIFY(!w.host.container()->containsItem(13, {5}, 0));
  const int highDefault = w.host.container()->defaultIntValue(w.host.container()->makeKey(13, {5}, 0));
  QVERIFY(w.host.expectSent(lmKey(13, {5}), highDefault));
  QVERIFY(w.host.expectStored(lmKey(7, {5, 1}), "44"));
  QVERIFY(!w.host.container()->containsItem(7, {5, 0}, 0));
  QCOMPARE(w.fader("5", "keyRangeLow")->value(), quint64(36));
  QCOMPARE(w.fader("5", "keyRangeHigh")->value(), quint64(highDefault));
  QVERIFY(w.host.expectUndoCount(1)); // the paste is one undo step

  // The eight units share one copy: split 4's copy replaces split 2's.
  splits[4]->copyCurrentSplit();
  w.host.clearWrites();
  splits[0]->pasteCurrentSplit();
  QCOMPARE(w.host.writes().size(), 1);
  QVERIFY(w.host.expectSent(lmKey(12, {0}), 60));
}

// With nothing copied a paste writes nothing but shows the container again.
void TstLMMelody::pasteBeforeCopy() {
  LMMelodyScreen w;
  QVERIFY(w.install());
  w.host.container()->lock();
  w.fader("6", "keyRangeHigh")->setValue(20); // shown only
  w.host.container()->unlock();
  w.host.clearWrites();
  w.splits()[6]->pasteCurrentSplit();
  QVERIFY(w.host.expectNothingSent());
  QCOMPARE(w.fader("6", "keyRangeHigh")->value(), quint64(127));
}

// "Open Editor" on a velocity split's set names the chosen SPLIT set; the
// request climbs to the screen.  Choosing a set stores its number.
// Each parameter group's "Copy <name>" takes exactly its stored items.
void TstLMMelody::groupCopies_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QStringList>("copied");
  const QString volume = lmKey(0), table = lmKey(3), vibRate = lmKey(15),
                lfoWave = lmKey(21), ampDepth = lmKey(31), low = lmKey(12, {3}),
                level = lmKey(7, {3, 1});
  QTest::newRow("whole set") << "" << "All LMMelody"
                             << QStringList{volume, table, vibRate, lfoWave, ampDepth, low, level};
  QTest::newRow("basic: no LFO item") << "basicGroupBox" << "Basic" << QStringList{volume, table};
  QTest::newRow("both LFOs") << "lfoGroupBox" << "LFO" << QStringList{vibRate, lfoWave, ampDepth};
  QTest::newRow("vibrato") << "lfoVibGroupBox" << "Vib" << QStringList{vibRate};
  QTest::newRow("second LFO") << "lfoAmpGroupBox" << "Amp" << QStringList{lfoWave, ampDepth};
  QTest::newRow("every split") << "splitGroupBox" << "All Split" << QStringList{low, level};
}

void TstLMMelody::groupCopies() {
  QFETCH(QString, target);
  QFETCH(QString, name);
  QFETCH(QStringList, copied);
  LMMelodyScreen w;
  QVERIFY(w.install());
  w.store(0, {}, "100");
  w.store(3, {}, "5");
  w.store(15, {}, "70");
  w.store(21, {}, "Tri");
  w.store(31, {}, "33");
  w.store(12, {3}, "48");
  w.store(7, {3, 1}, "90");
  QWidget *widget = target.isEmpty() ? w.screen : w.screen->findChild<QWidget *>(target);
  QVERIFY(widget);
  QAction *copy = w.action(widget, "Copy " + name);
  QVERIFY(copy && w.action(widget, "Paste " + name));
  copy->trigger();
  QStringList keys;
  for (const auto &pair : w.screen->copyBufferEntry(name))
    keys << pair.first;
  keys.sort();
  copied.sort();
  QCOMPARE(keys, copied);
}

void TstLMMelody::openEditorRequest() {
  LMMelodyScreen w;
  QVERIFY(w.install());
  QSignalSpy spy(w.screen, &EditorWidgetBase::otherEditorRequired);
  auto *box = qobject_cast<PsLookupComboBox *>(w.control("4:2", "splitNumber"));
  QVERIFY(box && !box->actions().isEmpty());
  box->actions().first()->trigger();
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.first().at(0).toInt(), 12);
  QCOMPARE(spy.first().at(1).toString(), QString("Split 000"));
  w.host.clearWrites();
  box->setCurrentIndex(7);
  QVERIFY(w.host.expectSent("4:2|LMMELODY_MELODY_SPLITS_VELO_SPLITS_NUMBER|0", 7));
  spy.clear();
  box->actions().first()->trigger();
  QCOMPARE(spy.first().at(1).toString(), QString("Split 007"));
}

// With nothing stored every control shows its item's default.
void TstLMMelody::defaults_data() {
  QTest::addColumn<QString>("where");
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("shown");
  kiv::ted::data::PsItemStringTable::registerTableList(8, 3);
  const QStringList tables = kiv::ted::data::PsItemStringTable::names(8, 3);
  QVERIFY(tables.size() > 8);
  QTest::newRow("volume") << "*" << "volume" << "128";
  QTest::newRow("vibrato mod depth") << "*" << "lfoVibModDepth" << "72";
  QTest::newRow("vibrato after depth") << "*" << "lfoVibAfterDepth" << "72";
  QTest::newRow("key range high") << "2" << "keyRangeHigh" << "127";
  QTest::newRow("velocity high") << "2:3" << "velocityHigh" << "127";
  QTest::newRow("max level") << "0:0" << "maxLevel" << "128";
  QTest::newRow("pan table") << "*" << "panKsTable" << tables.at(2);
  QTest::newRow("velocity curve") << "1:2" << "veloLevelCurve" << tables.at(8);
  QTest::newRow("controller curve") << "7:3" << "contLevelCurve" << tables.at(8);
  QTest::newRow("DCO number") << "*" << "dcoNumber" << "1";
}

void TstLMMelody::defaults() {
  QFETCH(QString, where);
  QFETCH(QString, control);
  QFETCH(QString, shown);
  LMMelodyScreen w;
  QVERIFY(w.install());
  QWidget *widget = w.control(where, control);
  QVERIFY(widget);
  if (auto *fader = qobject_cast<SimpleFader *>(widget))
    QCOMPARE(QString::number(fader->value()), shown);
  else
    QCOMPARE(qobject_cast<QComboBox *>(widget)->currentText(), shown);
}

void TstLMMelody::lfoWaveSelectors() {
  LMMelodyScreen w;
  QVERIFY(w.install());
  QVERIFY(vqtest::lfoWaveSelectorEdits(w.host, w.screen, "lfoVibWave", PS::Category(8), 14));
  QVERIFY(vqtest::lfoWaveSelectorEdits(w.host, w.screen, "lfoAmpWave", PS::Category(8), 21));
}

void TstLMMelody::formScreen() {
  std::unique_ptr<EditorFormBase> form(createEditorForm(PS::LMMELODY));
  QVERIFY(form);
  QVERIFY(qobject_cast<LMMelodyEditorWidget *>(form->screen()));
}

void TstLMMelody::picture() {
  LMMelodyScreen w;
  QVERIFY(w.install());
  w.store(0, {}, "110");
  w.store(2, {}, "1");
  w.store(1, {}, "1");
  w.store(14, {}, "Tri");
  w.store(21, {}, "SawDown");
  w.store(26, {}, "90");
  for (int s = 0; s < 3; ++s) {
    w.store(12, {quint16(s)}, QString::number(s * 40));
    w.store(13, {quint16(s)}, QString::number(qMin(127, s * 40 + 39)));
    for (int v = 0; v < 4; ++v) {
      w.store(5, {quint16(s), quint16(v)}, QString::number(v * 32));
      w.store(6, {quint16(s), quint16(v)}, QString::number(v * 32 + 31));
      w.store(7, {quint16(s), quint16(v)}, QString::number(100 + v * 10));
      w.store(4, {quint16(s), quint16(v)}, QString::number(s * 4 % 10 + v));
    }
  }
  w.screen->reload();
  w.screen->resize(w.screen->sizeHint());
  w.screen->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.screen));
  QCoreApplication::processEvents();
  vqtest::shoot(*w.screen, "lmmelody-screen");
  vqtest::shoot(*w.splits().at(1), "lmmelody-split-1"); // all four velocity splits
  w.screen->resize(721, 480); // the form's own size
  QCoreApplication::processEvents();
  vqtest::shoot(*w.screen, "lmmelody-screen-form-size");
}

VQ_TEST_MAIN(TstLMMelody)
#include "tst_lmmelody.moc"

// The screens' "Copy All ..." and "Paste All ..." over a set whose file holds
// keys the program does not write (a block or element written with a
// leading zero, a sign or a blank, or beyond the item's blocks and
// elements) with values beyond the item's range: such keys stay in the set
// as written and never leave it.  The paste writes back exactly the
// instances the set holds, each in its range; the set and its byte image
// stay as they were.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"

#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/drum/drumeditorwidget.h"
#include "ted/gui/inst/insteditorwidget.h"
#include "ted/gui/layertone/layertoneeditorwidget.h"
#include "ted/gui/lm/lmmelodyeditorwidget.h"
#include "ted/gui/melody/melodyeditorwidget.h"
#include "ted/gui/split/spliteditorwidget.h"
#include "ted/gui/tone/toneeditorwidget.h"
#include "ted/gui/wave/waveparameditorwidget.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
using kiv::ted::data::PsItemStringTable;
namespace PS = kiv::lorb::sysex::PS;

namespace {

struct ScreenKind {
  const char *name; // the "Copy All ..." menu's name
  std::function<EditorWidgetBase *()> make;
  QString blockedKey; // an instance of an item with blocks ("" : the first the set has)
  QString plainKey;   // an instance of an item without blocks
};

const QList<ScreenKind> &screenKinds() {
  static const QList<ScreenKind> kinds{
      {"Inst", [] { return new InstEditorWidget; }, "0|INST_PITCH_ENV_LEVEL|0",
       "|INST_WAVE_NUMBER|0"},
      {"Tone", [] { return new ToneEditorWidget; }, {}, {}},
      {"Split", [] { return new SplitEditorWidget; }, {}, {}},
      {"Melody", [] { return new MelodyEditorWidget; }, {}, {}},
      {"LMMelody", [] { return new LMMelodyEditorWidget; }, {}, {}},
      {"Drum", [] { return new DrumEditorWidget; }, {}, {}},
      {"Layertone", [] { return new LayerToneEditorWidget; }, {}, {}},
      {"WaveParam", [] { return new WaveParamEditorWidget; }, {}, {}},
  };
  return kinds;
}

// The item's record for a key the container takes apart.
const PsParameterAttrib &recordOf(const PsDataContainer *c, const QString &key) {
  return PsGetParameterAttrib(c->category, c->itemIdOfKey(key));
}

// An instance of the category's template whose item carries plain numbers
// with room above its range, with (blocks) or without blocks.
QString pickKey(const PsDataContainer *c, bool withBlocks) {
  for (const QString &key : kiv::ted::data::parameterKeys(c->category)) {
    if (key.startsWith(QLatin1Char('|')) == withBlocks || !c->hasItemId(key))
      continue;
    const int id = c->itemIdOfKey(key);
    const PsParameterAttrib &r = recordOf(c, key);
    if (PsItemStringTable::contains(c->category, id) || !r.isAssigned() ||
        r.maximum > 0xFFFF0000u || r.minimum >= r.maximum)
      continue;
    return key;
  }
  return QString();
}

// The keys the program does not write that lie next to `key`'s instance.
QStringList keysWrittenOtherwise(const PsDataContainer *c, const QString &key) {
  const int bar = key.indexOf(QLatin1Char('|'));
  const QString blocks = key.left(bar);
  const QString rest = key.mid(bar); // "|NAME|index"
  const PsParameterAttrib &r = recordOf(c, key);
  const QString name = rest.section(QLatin1Char('|'), 1, 1);
  if (blocks.isEmpty())
    return {rest + QLatin1Char('0'), QStringLiteral("|%1|%2").arg(name).arg(r.count)};
  const QString tail = blocks.section(QLatin1Char(':'), 1); // further block levels
  const QString beyond =
      QString::number(r.blockCounts[0]) + (tail.isEmpty() ? QString() : QLatin1Char(':') + tail);
  return {QLatin1Char('0') + key, QLatin1Char('+') + key, QLatin1Char(' ') + key, beyond + rest};
}

QString beyondRange(const PsDataContainer *c, const QString &key) {
  return QString::number(quint64(recordOf(c, key).maximum) + 70000u);
}

QString inRange(const PsDataContainer *c, const QString &key) {
  const PsParameterAttrib &r = recordOf(c, key);
  return QString::number(r.minimum + (r.maximum - r.minimum) / 2);
}

QAction *action(QWidget *screen, const QString &text) {
  for (QAction *a : screen->findChildren<QAction *>())
    if (a->text() == text)
      return a;
  return nullptr;
}

} // namespace

class TstCopyAllKeys : public QObject {
  Q_OBJECT
private slots:
  void copyAllPastesOnlyInstancesInRange_data();
  void copyAllPastesOnlyInstancesInRange();
};

void TstCopyAllKeys::copyAllPastesOnlyInstancesInRange_data() {
  QTest::addColumn<int>("kind");
  for (int i = 0; i < screenKinds().size(); ++i)
    QTest::newRow(screenKinds().at(i).name) << i;
}

void TstCopyAllKeys::copyAllPastesOnlyInstancesInRange() {
  QFETCH(int, kind);
  const ScreenKind &k = screenKinds().at(kind);
  vqtest::ScreenHost host;
  EditorWidgetBase *screen = k.make();
  QVERIFY(host.install(screen));
  PsDataContainer *c = host.container();
  const QString blocked = k.blockedKey.isEmpty() ? pickKey(c, true) : k.blockedKey;
  const QString plain = k.plainKey.isEmpty() ? pickKey(c, false) : k.plainKey;
  QVERIFY2(!blocked.isEmpty() && !plain.isEmpty(), "no plain-number items to try");

  // The valid instances, then the others with values beyond the range.
  QByteArray text;
  for (const QString &key : {blocked, plain})
    text += (key + QLatin1Char('\t') + inRange(c, key) + QLatin1Char('\n')).toLocal8Bit();
  QStringList others = keysWrittenOtherwise(c, blocked) + keysWrittenOtherwise(c, plain);
  for (const QString &key : others)
    text += (key + QLatin1Char('\t') + beyondRange(c, key) + QLatin1Char('\n')).toLocal8Bit();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("odd.set"));
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  c->load(path, QStringLiteral("odd"), PS::WORK, 0);
  screen->reloadFromPsData();
  for (const QString &key : others)
    QCOMPARE(c->values.value(key), beyondRange(c, key));
  const PsDataContainer::ValueMap before = c->values;
  const QByteArray image = kiv::ted::data::toBulkImage(c);
  host.clearWrites();

  QAction *copy = action(screen, QStringLiteral("Copy All %1").arg(k.name));
  QAction *paste = action(screen, QStringLiteral("Paste All %1").arg(k.name));
  QVERIFY(copy && paste);
  copy->trigger();
  paste->trigger();

  // Every write in range (the screen may mirror a value into another
  // category's set too); the set's own writes are its stored instances.
  QStringList written;
  for (const vqtest::SentWrite &w : host.writes()) {
    const PsParameterAttrib &r = PsGetParameterAttrib(w.category, w.id);
    QVERIFY2(quint32(w.value) >= r.minimum && quint32(w.value) <= r.maximum,
             qPrintable(QStringLiteral("%1 sent as %2").arg(w.key).arg(quint32(w.value))));
    if (w.category == int(c->category))
      written << w.key;
  }
  QVERIFY2(written.contains(blocked) && written.contains(plain), qPrintable(written.join(", ")));
  for (const QString &key : written)
    QVERIFY2(before.contains(key) && !others.contains(key), qPrintable(key));
  QCOMPARE(c->values, before);
  QCOMPARE(kiv::ted::data::toBulkImage(c), image);
}

VQ_TEST_MAIN(TstCopyAllKeys)
#include "tst_copyallkeys.moc"

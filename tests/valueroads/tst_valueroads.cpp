// Every road a parameter value travels, under every condition it may meet.
//
// For each developer editor category a set is made the way the program
// writes one: every instance of every item at a random value of its range,
// named as the value-name table names it (the fixed vocabulary, the lists
// that follow the keyboard model, the developer's lists, the placeholders
// of a filled-up list).  The set then goes through
//   - the set-file writer, a load and "Save Overwrite" (byte for byte),
//   - the byte image (decoded again, and as sent by bulk dump),
//   - a bulk receive from the emulated keyboard,
//   - an item-by-item receive from it,
//   - every copy and paste action of the category's screen,
//   - the C source,
//   - a save after the receives and a load of what was saved,
// with the developer's lists missing or present, with no keyboard model,
// the plain or the extended model current, before any screen was built or
// with every editor form open; then the keyboard model changes (the editor
// takes the model of a keyboard that arrives) and, with the forms open and
// the lists missing, the developer's lists appear and are reloaded, and the
// set is looked at, loaded and saved again.  Every value keeps its number on
// each road, nothing is reported as corrected, an unchanged set saves byte
// for byte, and no set the program saves holds a list's fill-up
// placeholder or its "/ERROR" entry as a name.
//
// The random values come from a fixed seed (printed; VQ_VALUEROADS_SEED
// gives another), mixed with the row's name, so a row gives the same set
// when it runs alone.

#include "tests/support/testmain.h"

#include "tests/container/everyinstance.h"
#include "tests/devform/formtestutil.h"
#include "tests/devform/keyboardkeys.h"
#include "tests/emu/emufixture.h"

#include "lb/source/data/keyboardinfo.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/pscontaineroperations.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/pssourcetemplate.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/dsp/dspalgorithmlist.h"
#include "ted/gui/form/formdialogs.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/form/psselectiondialog.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <map>
#include <memory>

using namespace formtest;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::ParameterKey;
using kiv::lorb::data::KeyboardInfo;
using kiv::ted::data::DspAlgorithm;
using kiv::ted::data::DspAlgorithmList;
using kiv::ted::data::DspParameter;
using kiv::ted::data::PsDataContainer;
using kiv::ted::data::PsItemStringTable;
using kiv::ted::gui::EditorWidgetBase;
using kiv::ted::gui::PsSelectionDialog;
namespace PS = kiv::lorb::sysex::PS;

namespace {

enum class Model { None, Plain, Extended };

const KeyboardInfo *modelInfo(Model m) {
  switch (m) {
  case Model::None:
    return nullptr;
  case Model::Plain:
    return kiv::lorb::data::Ld520v0100Info::instance();
  case Model::Extended:
    return kiv::lorb::data::Ld520v0110Info::instance();
  }
  return nullptr;
}

QString modelText(Model m) {
  return m == Model::None ? QStringLiteral("none") : m == Model::Plain ? QStringLiteral("plain") : QStringLiteral("extended");
}

// The model a keyboard arriving after the load has: the other firmware.
Model otherModel(Model m) { return m == Model::Plain ? Model::Extended : Model::Plain; }

// The item-by-item receive reads one answer per item, so most rows read a
// sample of the keys; "Receive All Parameters" reads every key of a
// category of at most kWholeReceiveKeys once per category (every screen
// open, the lists missing, the plain model).
const int kWholeReceiveKeys = 600;
const int kItemSample = 40;
// Problems listed per road in the test log.
const int kShownPerRoad = 3;

quint32 baseSeed() {
  bool ok = false;
  const quint32 s = qEnvironmentVariable("VQ_VALUEROADS_SEED").toUInt(&ok);
  return ok ? s : 59u;
}

struct Instance {
  QString key;
  int id;
  kiv::lorb::sysex::BlockNumber blocks;
  uint index;
};

QList<Instance> everyInstance(PsDataContainer *set) {
  QList<Instance> result;
  for (int id : PS::parameterIdList(set->category)) {
    const PsParameterAttrib &a = PsGetParameterAttrib(set->category, id);
    if (!a.isAssigned())
      continue;
    for (const auto &blocks : vqtest::instancesOf(a.blockCounts))
      for (uint index = 0; index < a.count; ++index)
        result.append({set->makeKey(id, blocks, index), id, blocks, index});
  }
  return result;
}

// The largest number the keyboard holds for an item: its range, and the
// bits a single-parameter message carries for it (a few items' ranges are
// wider than their bits).
quint32 widest(const PsDataContainer *set, int id) {
  const PsParameterAttrib &a = PsGetParameterAttrib(set->category, id);
  return a.bitWidth >= 32 ? 0xFFFFFFFFu : (1u << a.bitWidth) - 1;
}

// The numbers a set is expected to hold, by key.
using Numbers = QMap<QString, quint32>;

// Fills `set` with every instance at a random value of its range: an item
// with value names takes the value of a random name (in range), any other a
// random number of its range.  Each is stored as the program stores a
// number read from the keyboard (setIntValue, unsent), more than once, so
// that a name that follows another item of the set (a timbre number its
// type) reads the set's own value.
Numbers fillRandomly(PsDataContainer *set, QRandomGenerator &random) {
  const QList<Instance> instances = everyInstance(set);
  Numbers numbers;
  for (const Instance &i : instances) {
    const PsParameterAttrib &r = set->rangeOf(i.key, i.id);
    const quint32 low = qMin(r.minimum, r.maximum), high = qMin(qMax(r.minimum, r.maximum), widest(set, i.id));
    const quint32 span = high - low;
    numbers.insert(i.key, span == 0xFFFFFFFFu ? random.generate() : low + random.bounded(span + 1));
  }
  for (const Instance &i : instances)
    set->setIntValue(int(numbers.value(i.key)), i.id, i.blocks, i.index, false);
  // The named items again, their names asked in the set as it now stands.
  for (const Instance &i : instances) {
    if (!PsItemStringTable::contains(set->category, i.id))
      continue;
    PsItemStringTable::update(set->category, i.id, set, i.blocks, int(i.index));
    const QStringList names = PsItemStringTable::names(set->category, i.id);
    const QList<int> values = PsItemStringTable::values(set->category, i.id);
    if (names.isEmpty())
      continue;
    const PsParameterAttrib &r = set->rangeOf(i.key, i.id);
    QList<quint32> inRange;
    for (int n = 0; n < names.size(); ++n) {
      const quint32 v = quint32(values.isEmpty() ? n : values.value(n));
      if (v >= r.minimum && v <= r.maximum && v <= widest(set, i.id))
        inRange << v;
    }
    if (!inRange.isEmpty())
      numbers.insert(i.key, inRange.at(int(random.bounded(uint(inRange.size())))));
    set->setIntValue(int(numbers.value(i.key)), i.id, i.blocks, i.index, false);
  }
  for (int pass = 0; pass < 2; ++pass)
    for (const Instance &i : instances)
      if (PsItemStringTable::contains(set->category, i.id))
        set->setIntValue(int(numbers.value(i.key)), i.id, i.blocks, i.index, false);
  // A stage setting's zone plays the part of its number, whose bend range
  // is the larger of the zone's bend range down and up: a set holds no
  // other.
  if (set->category == PS::PATCH)
    for (quint16 zone = 0; zone < 4; ++zone) {
      const kiv::lorb::sysex::BlockNumber blocks{zone};
      const QString part = set->makeKey(240, blocks, 0);
      numbers.insert(part, qMax(numbers.value(set->makeKey(290, blocks, 0)),
                                numbers.value(set->makeKey(291, blocks, 0))));
      set->setIntValue(int(numbers.value(part)), 240, blocks, 0, false);
    }
  // A DSP block's long entry holds a number of the range its parameter has
  // under the block's algorithm, as the long fader holds it (the stored
  // number less the parameter's centre, in 20 bits): a set holds no other.
  const bool tone = set->category == PS::TONE;
  if (tone || set->category == PS::DSP) {
    static const DspAlgorithmList algorithms = [] {
      DspAlgorithmList list;
      list.fill();
      return list;
    }();
    const QString block = tone ? QStringLiteral("TONE_TONE_DSP_") : QStringLiteral("DSP_DSP_");
    const int algorithmId = PS::parameterId(set->category, block + QLatin1String("ALGORITHM"));
    const int longId = PS::parameterId(set->category, block + QLatin1String("PARAMETER16"));
    if (const DspAlgorithm *a = algorithms.findByDisplayName(set->value(algorithmId, {}, 0)))
      for (int j = 0; j < a->parameters16.size(); ++j) {
        const DspParameter &p = a->parameters16.at(j);
        const quint32 internal = quint32(p.minimum) + random.bounded(quint32(p.maximum - p.minimum) + 1);
        const QString key = set->makeKey(longId, {}, uint(j));
        numbers.insert(key, (internal + quint32(p.centre)) & 0xFFFFFu);
        set->setIntValue(int(numbers.value(key)), longId, {}, uint(j), false);
      }
  }
  return numbers;
}

// Items a screen sets itself whenever it shows a set, on purpose: they are
// not looked at while screens are open.
struct ScreenSetItem {
  int category;
  const char *item;
  const char *reason;
};
const ScreenSetItem kScreenSetItems[] = {
    {PS::PATCH, "PATCH_ETC_ZONE_TONEDATA_SAVED", "the zone page marks a zone's tone data saved"},
    {PS::PATCH, "PATCH_ETC_ZONE_ARPDATA_SAVED", "the zone page marks a zone's arpeggio data unsaved"},
    {PS::TONE, "TONE_TONE_CHANGED", "the tone screen marks the tone changed"},
};

// The expected numbers without the keys of items the open screens set.
Numbers withoutScreenSetItems(int category, const Numbers &numbers) {
  Numbers result = numbers;
  for (const ScreenSetItem &item : kScreenSetItems) {
    if (item.category != category)
      continue;
    const QString infix = QLatin1Char('|') + QLatin1String(item.item) + QLatin1Char('|');
    for (auto it = result.begin(); it != result.end();)
      it = it.key().contains(infix) ? result.erase(it) : std::next(it);
  }
  return result;
}

// What the row reports: each road's keys whose numbers differ.
struct Report {
  QString condition;
  QElapsedTimer clock;
  QStringList times; // each road's milliseconds, for the row's summary
  void lap(const QString &road) {
    times << QStringLiteral("%1 %2").arg(road).arg(clock.restart());
  }
  QStringList problems;
  int failedRoads = 0;

  // Compares the numbers the container reads for the keys with the
  // expected ones.
  void compare(const QString &road, PsDataContainer *c, const Numbers &expected,
               const QStringList &keys = QStringList()) {
    QStringList wrong;
    auto check = [&](const QString &key, quint32 number) {
      const quint32 got = quint32(c->intValueForKey(key));
      if (got != number)
        wrong << QStringLiteral("%1: expected %2, got %3 (stored \"%4\")")
                     .arg(key)
                     .arg(number)
                     .arg(got)
                     .arg(c->values.value(key, QStringLiteral("<none>")));
    };
    if (keys.isEmpty()) {
      for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        check(it.key(), it.value());
    } else {
      for (const QString &key : keys)
        check(key, expected.value(key));
    }
    add(road, wrong);
  }
  void add(const QString &road, const QStringList &wrong) {
    if (wrong.isEmpty())
      return;
    ++failedRoads;
    problems << QStringLiteral("%1 | %2: %3 problem(s); first: %4")
                    .arg(condition, road)
                    .arg(wrong.size())
                    .arg(wrong.first());
    for (int i = 0; i < wrong.size() && i < kShownPerRoad; ++i)
      qInfo("%s | %s: %s", qPrintable(condition), qPrintable(road), qPrintable(wrong.at(i)));
  }
};

// The lists missing, as for a new user: every list path names no file.
void removeDeveloperLists(Env &env) {
  for (const auto &info : PS::allCategoryInfos()) {
    env.list(info.category, 0, QByteArray(), 0);
    env.list(info.category, 2, QByteArray(), 0);
  }
  for (const char *key : {"TableListPath", "FilterTableListPath", "LfoWaveListPath", "StretchTuneListPath"})
    env.set(key, env.dir.filePath(QStringLiteral("lists/missing/%1.lst").arg(key)));
}

// The numbers of the keys a byte image places.
QStringList imageProblems(int category, const QByteArray &image, const Numbers &expected) {
  QStringList wrong;
  for (const auto &pair : kiv::ted::data::PsStructCodec::decode(PS::Category(category), image)) {
    if (!expected.contains(pair.first))
      continue;
    if (quint32(pair.second) != expected.value(pair.first))
      wrong << QStringLiteral("%1: expected %2, got %3").arg(pair.first).arg(expected.value(pair.first)).arg(quint32(pair.second));
  }
  return wrong;
}

// Lines of a set file that store a fill-up placeholder of a list or its
// "/ERROR" entry as a value's name: such a name means another number once
// the developer's lists exist.
QStringList placeholderNames(const QByteArray &file) {
  static const QRegularExpression placeholder(QStringLiteral("^(/ERROR|[A-Za-z0-9]+PresetData[0-9]+)$"));
  QStringList found;
  for (const QByteArray &line : file.split('\n')) {
    const int tab = line.indexOf('\t');
    if (tab >= 0 && placeholder.match(QString::fromLocal8Bit(line.mid(tab + 1))).hasMatch())
      found << QStringLiteral("stored \"%1\"").arg(QString::fromLocal8Bit(line));
  }
  return found;
}

// The numbers the C source of the set file gives its keys, read against the
// template's literal text.
QStringList sourceProblems(int category, const QString &path, const Numbers &expected) {
  QBuffer out;
  try {
    kiv::ted::data::writePsSourceFiles(PS::Category(category), PS::PRESET, path, &out, 0);
  } catch (const QString &error) {
    return {QStringLiteral("no C source: %1").arg(error)};
  }
  const QString text = QString::fromUtf8(out.data());
  const kiv::ted::data::PsSourceTemplate &tmpl = kiv::ted::data::splitPsSourceTemplate(PS::Category(category));
  if (tmpl.keys.isEmpty())
    return {};
  int pos = text.indexOf(QLatin1Char('\n')) + 1; // after the set's comment line
  QStringList wrong;
  for (int i = 0; i < tmpl.keys.size(); ++i) {
    if (!text.midRef(pos).startsWith(tmpl.literals.at(i)))
      return wrong << QStringLiteral("the C source leaves the template before %1").arg(tmpl.keys.at(i));
    pos += tmpl.literals.at(i).size();
    int end = pos;
    while (end < text.size() && text.at(end).isDigit())
      ++end;
    const QString number = text.mid(pos, end - pos);
    pos = end;
    const QString &key = tmpl.keys.at(i);
    if (!expected.contains(key) || key.contains(QLatin1String("TONE_TONE_NAME")) ||
        key.contains(QLatin1String("TONE_TONE_ADDITIONAL_DATA_VERSION")))
      continue;
    if (number.toUInt() != expected.value(key) || number.isEmpty())
      wrong << QStringLiteral("%1: expected %2, got %3").arg(key).arg(expected.value(key)).arg(number);
  }
  return wrong;
}

// The keys the item-by-item receive reads: every key the program sends
// (`whole`), else one random instance of each item that has value names
// and random others, kItemSample in all.
QStringList receivedKeys(PsDataContainer *c, QRandomGenerator &random, bool whole) {
  QStringList keys;
  for (const QString &key : kiv::ted::data::parameterKeys(c->category))
    if (c->hasItemId(key))
      keys << key;
  if (whole || keys.size() <= kItemSample)
    return keys;
  QMap<int, QStringList> named;
  for (const QString &key : keys) {
    const int id = c->itemIdOfKey(key);
    if (PsItemStringTable::contains(c->category, id) && !PsItemStringTable::names(c->category, id).isEmpty())
      named[id] << key;
  }
  QStringList some;
  for (const QStringList &item : named)
    some << item.at(int(random.bounded(uint(item.size()))));
  while (some.size() < kItemSample)
    some << keys.at(int(random.bounded(uint(keys.size()))));
  some.removeDuplicates();
  return some;
}

// The keyboard's area of the category with the most sets: its selection
// dialog entry and memory type.
int busiestEntry(int category) {
  int entry = 0;
  for (int e = 0; e < 3; ++e)
    if (PS::categoryInfo(category).count[PsSelectionDialog::memTypeOfEntry(e)] >
        PS::categoryInfo(category).count[PsSelectionDialog::memTypeOfEntry(entry)])
      entry = e;
  return entry;
}

// Pairs of the screen's copy and paste actions ("Copy X" with "Paste X" or
// "Paste to X").
QList<QPair<QAction *, QAction *>> copyPastePairs(QWidget *screen) {
  QHash<QString, QAction *> byText;
  for (QAction *a : screen->findChildren<QAction *>())
    byText.insert(a->text(), a);
  QList<QPair<QAction *, QAction *>> pairs;
  for (auto it = byText.constBegin(); it != byText.constEnd(); ++it) {
    if (!it.key().startsWith(QLatin1String("Copy ")))
      continue;
    const QString rest = it.key().mid(5);
    QAction *paste = byText.value(QStringLiteral("Paste ") + rest, byText.value(QStringLiteral("Paste to ") + rest));
    if (paste)
      pairs.append(qMakePair(it.value(), paste));
  }
  std::sort(pairs.begin(), pairs.end(),
            [](const QPair<QAction *, QAction *> &a, const QPair<QAction *, QAction *> &b) {
              return a.first->text() < b.first->text();
            });
  return pairs;
}

// The copy and paste buttons of the screen's units (a piano layer copies the
// splits of its key; pasting them back onto the same key changes nothing).
// A unit whose layer is switched off disables its buttons; their slots are
// the same road.
QList<QPair<QString, EditorWidgetBase *>> copyPasteUnits(QWidget *screen) {
  QList<QPair<QString, EditorWidgetBase *>> units;
  for (QAbstractButton *copy : screen->findChildren<QAbstractButton *>(QStringLiteral("copyButton"))) {
    QWidget *w = copy->parentWidget();
    while (w && !qobject_cast<EditorWidgetBase *>(w))
      w = w->parentWidget();
    auto *unit = qobject_cast<EditorWidgetBase *>(w);
    if (unit && unit->findChild<QAbstractButton *>(QStringLiteral("pasteButton")) &&
        unit->metaObject()->indexOfSlot("on_copyButton_clicked()") >= 0 &&
        unit->metaObject()->indexOfSlot("on_pasteButton_clicked()") >= 0)
      units.append(qMakePair(QStringLiteral("%1 %2: Copy, Paste").arg(unit->metaObject()->className(), unit->objectName()), unit));
  }
  return units;
}

QString setName() { return QStringLiteral("road"); }
// The memory-type box entry of the list naming the set: Work.
const int kSetListEntry = 1;

} // namespace

class TstValueRoads : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture m_emu;

  // The settings, lists and forms of one condition (lists, screens), kept
  // while the rows of that condition run; each row makes its model current
  // (with every form open, as the editor takes the model of a keyboard that
  // arrives).
  struct Condition {
    bool lists = false;
    bool screens = false;
    bool operator==(const Condition &o) const { return lists == o.lists && screens == o.screens; }
  };
  struct Fixture {
    Condition condition;
    // Set while a row runs: a row that stopped half-way may have left the
    // lists or the model changed, and the next row builds the fixture anew.
    bool dirty = false;
    std::unique_ptr<Env> env;
    std::map<int, std::unique_ptr<kiv::ted::gui::EditorFormBase>> forms;
    ~Fixture() {
      forms.clear();
      env.reset();
    }
  };
  std::unique_ptr<Fixture> m_fixture;
  bool m_screensBuilt = false;
  QElapsedTimer m_clock;
  qint64 m_lastRowEnd = 0;

  Fixture *fixture(const Condition &condition) {
    if (m_fixture && m_fixture->condition == condition && !m_fixture->dirty)
      return m_fixture.get();
    m_fixture.reset();
    auto f = std::make_unique<Fixture>();
    f->condition = condition;
    f->env = std::make_unique<Env>();
    if (condition.lists)
      f->env->writeDeveloperLists();
    else
      removeDeveloperLists(*f->env);
    // Each form edits the set "road" of its Work list, so that the Preset
    // lists stay the developer's.
    for (const auto &form : editorForms()) {
      f->env->list(form.first, kSetListEntry, setName().toUtf8() + '\n', 1);
      f->env->folder(form.first);
    }
    if (condition.screens) {
      m_screensBuilt = true;
      for (const auto &form : editorForms()) {
        std::unique_ptr<kiv::ted::gui::EditorFormBase> opened(
            kiv::ted::gui::openEditorForm(PS::Category(form.first), nullptr, false));
        if (!opened)
          continue;
        memTypeBox(opened.get())->setCurrentIndex(kSetListEntry);
        f->forms[form.first] = std::move(opened);
      }
    }
    m_fixture = std::move(f);
    return m_fixture.get();
  }

private slots:
  void initTestCase() {
    qInfo("random seed %u (VQ_VALUEROADS_SEED sets another)", baseSeed());
    kiv::emu::EmuFixture::Options options;
    // The keyboard's answers arrive at once; the protocol's time-outs stay,
    // so that a busy machine does not lose one.
    options.replyTimeoutMs = kiv::lorb::comm::CommTiming::DefaultReplyTimeoutMs;
    options.searchReplyTimeoutMs = 500;
    options.bulkSessions = true;
    m_emu.install(options);
    // The receives wait for one answer per item: the waits poll often.
    kiv::lorb::comm::CommTiming::setSyncPollMs(1);
    kiv::lorb::comm::CommTiming::setIdlePollMs(1);
    QVERIFY(PsDataContainer::communicator()->isConnected());
    m_clock.start();
  }

  void cleanupTestCase() {
    m_fixture.reset();
    delete PsDataContainer::communicator();
    m_emu.uninstall();
    kiv::lorb::comm::CommTiming::resetDefaults();
    qInfo("all rows: %lld ms", m_clock.elapsed());
  }

  void cleanup() { kiv::ted::gui::FormDialogs::setExecHandler({}); }

  // Before any screen was built.  This runs first: the value-name table
  // lives as long as the process, and a screen, once built, has registered
  // its lists.
  void beforeAnyScreen_data() { addRows({false, true}); }
  void beforeAnyScreen() { walkRow(false); }

  // With every editor form open, the developer's lists missing (a new
  // user's default) or present.  Two functions, so that CTest runs them side
  // by side.
  void afterEveryScreenListsMissing_data() { addRows({false}); }
  void afterEveryScreenListsMissing() { walkRow(true); }
  void afterEveryScreenListsPresent_data() { addRows({true}); }
  void afterEveryScreenListsPresent() { walkRow(true); }

private:
  // The rows of one screen condition: every category, the developer's
  // lists as given, each keyboard model.
  static void addRows(const QList<bool> &listStates) {
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("lists");
    QTest::addColumn<int>("model");
    for (bool lists : listStates)
      for (Model model : {Model::None, Model::Plain, Model::Extended})
        for (const auto &form : editorForms())
          QTest::newRow(qPrintable(QStringLiteral("%1 lists-%2 model-%3")
                                       .arg(form.second, lists ? "present" : "absent", modelText(model))))
              << form.first << lists << int(model);
  }

  void walkRow(bool screens) {
    QFETCH(int, category);
    QFETCH(bool, lists);
    QFETCH(int, model);
    QElapsedTimer rowClock;
    rowClock.start();
    const qint64 started = m_clock.elapsed();
    const Model m = Model(model);
    if (!screens && m_screensBuilt)
      QFAIL("a row before any screen runs after screens were built: run it in a process of its own");
    Fixture *f = fixture({lists, screens});
    f->dirty = true;
    KeyboardInfo::current = modelInfo(m);
    Env &env = *f->env;
    const QString name = PS::categoryInfo(category).name;
    Report report;
    report.clock.start();
    report.times << QStringLiteral("before the row %1").arg(started - m_lastRowEnd);
    report.condition = QStringLiteral("%1 [lists %2, model %3, %4]")
                           .arg(name, lists ? "present" : "absent", modelText(m),
                                screens ? "every screen opened" : "no screen yet");
    QRandomGenerator random(baseSeed() ^ qHash(QString::fromLatin1(QTest::currentDataTag())));
    const int entry = busiestEntry(category);
    const int memType = PsSelectionDialog::memTypeOfEntry(entry);
    const int number = PS::categoryInfo(category).count[memType] > 1 ? 1 : 0;
    EmulatedKeyboard *kbd = m_emu.kbd.get();
    kiv::emu::EmuBulk *bulk = m_emu.bulk.get();

    // ---- the set, as the program writes it
    kiv::ted::gui::EditorFormBase *form = screens ? f->forms.at(category).get() : nullptr;
    QVERIFY(!screens || form);
    QObject owner;
    auto *written = new PsDataContainer(PS::Category(category), &owner);
    written->unlock();
    const Numbers generated = fillRandomly(written, random);
    const Numbers expected = screens ? withoutScreenSetItems(category, generated) : generated;
    const QString path = QDir(env.folder(category)).filePath(PsDataContainer::fileName(PS::Category(category), setName()));
    try {
      written->save(path);
    } catch (...) {
      QFAIL(qPrintable(QStringLiteral("the set file %1 was not written").arg(path)));
    }
    const QByteArray fileBytes = readFile(path);
    QVERIFY(!fileBytes.isEmpty());

    report.lap("set made");
    // ---- load and Save Overwrite
    PsDataContainer *c = nullptr;
    auto loadAndSave = [&](const QString &road) {
      const int boxesBefore = env.boxes->shown.size();
      const QByteArray before = readFile(path);
      if (form) {
        memTypeBox(form)->setCurrentIndex(kSetListEntry);
        form->selectPsFile(0);
        QVERIFY(trigger(form, "Reset Current Data"));
        c = form->psDataContainer();
        QCOMPARE(form->currentPsName(), setName());
      } else {
        c = new PsDataContainer(PS::Category(category), &owner);
        c->unlock();
        c->load(path, setName(), memType, number);
      }
      report.compare(road + ": load", c, expected);
      QStringList reported = c->correctedOnLoad;
      for (int i = boxesBefore; i < env.boxes->shown.size(); ++i)
        reported << QStringLiteral("box: %1").arg(env.boxes->shown.at(i).text.left(300));
      report.add(road + ": load reports corrections", reported);
      if (form) {
        QVERIFY(trigger(form, "Save Overwrite"));
      } else {
        c->save(path);
      }
      // Byte for byte, line by line: every line the program wrote comes
      // back as it was.  A screen may keep values of its own beside the
      // items' instances (the table screens' node layout); those lines are
      // no item's value.
      const QByteArray after = readFile(path);
      if (after != before) {
        QMap<QString, QByteArray> a, b;
        for (const QByteArray &line : before.split('\n'))
          if (!line.isEmpty())
            a.insert(QString::fromLocal8Bit(line.left(line.indexOf('\t'))), line);
        for (const QByteArray &line : after.split('\n'))
          if (!line.isEmpty())
            b.insert(QString::fromLocal8Bit(line.left(line.indexOf('\t'))), line);
        QStringList lines;
        for (auto it = a.constBegin(); it != a.constEnd(); ++it)
          if (b.value(it.key()) != it.value() && expected.contains(it.key()))
            lines << QStringLiteral("written \"%1\", saved \"%2\"")
                         .arg(QString::fromLocal8Bit(it.value()), QString::fromLocal8Bit(b.value(it.key(), "<no line>")));
        for (auto it = b.constBegin(); it != b.constEnd(); ++it)
          if (!a.contains(it.key()) && c->hasItemId(it.key()) && c->isItemInstance(it.key(), c->itemIdOfKey(it.key())))
            lines << QStringLiteral("saved \"%1\", not written").arg(QString::fromLocal8Bit(it.value()));
        report.add(road + ": Save Overwrite of the unchanged set", lines);
      }
    };
    loadAndSave(QStringLiteral("set file"));
    if (QTest::currentTestFailed())
      return;

    report.lap("load, save");
    // ---- the byte image
    const bool placed = kiv::ted::data::hasByteImage(PS::Category(category));
    if (placed)
      report.add("byte image", imageProblems(category, kiv::ted::data::toBulkImage(c), expected));

    report.lap("image");
    // ---- bulk receive of the keyboard's set holding the numbers
    QHash<QString, int> byKey;
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
      byKey.insert(it.key(), int(it.value()));
    const QByteArray keyboardImage = kiv::ted::data::PsStructCodec::encode(PS::Category(category), byKey);
    QStringList imageKeys;
    for (const auto &pair : kiv::ted::data::PsStructCodec::decode(PS::Category(category), keyboardImage))
      if (expected.contains(pair.first))
        imageKeys << pair.first;
    if (placed) {
      bulk->setArea(category, memType, number, keyboardImage);
      if (form) {
        answerSelection(entry, number);
        QVERIFY(trigger(form, "Receive All Parameters (by Bulk Dump)"));
      } else {
        int code = -1;
        const QByteArray image = PsDataContainer::communicator()->receivePsData(&code, category, number, memType);
        QVERIFY2(image == keyboardImage, qPrintable(QStringLiteral("bulk receive of %1 bytes gave %2 bytes, error %3")
                                                        .arg(keyboardImage.size()).arg(image.size()).arg(code)));
        kiv::ted::data::replaceFromImage(c, image);
      }
      report.compare("bulk receive", c, expected, imageKeys);
    }

    report.lap("bulk receive");
    // ---- item-by-item receive
    const bool whole = screens && !lists && m == Model::Plain &&
                       kiv::ted::data::parameterKeys(PS::Category(category)).size() <= kWholeReceiveKeys;
    const QStringList itemKeys = receivedKeys(c, random, whole);
    // The keyboard's values are put back afterwards: the SYSTEM set is the
    // keyboard's own state (a random value may switch its bulk dump off).
    struct KeyboardRestore {
      EmulatedKeyboard *kbd;
      QList<QPair<ParameterKey, quint32>> values;
      ~KeyboardRestore() {
        for (const auto &v : values)
          kbd->setValue(v.first, v.second);
      }
    } restore{kbd, {}};
    QList<QPair<ParameterKey, quint32>> &keyboardBefore = restore.values;
    for (const QString &key : itemKeys) {
      const ParameterKey where = keyboardKey(c, key, memType, number);
      keyboardBefore.append(qMakePair(where, kbd->value(where)));
      kbd->setValue(where, expected.value(key));
    }
    Numbers itemExpected;
    for (const QString &key : itemKeys)
      if (expected.contains(key))
        itemExpected.insert(key, expected.value(key));
    QStringList ownState;
    if (category == PS::SYSTEM) {
      // A few SYSTEM items answer the keyboard's own state, not its store.
      for (const QString &key : itemKeys) {
        const ParameterKey where = keyboardKey(c, key, memType, number);
        bool ok = false;
        const int answer = PsDataContainer::communicator()->readParameter(
            where.category, where.id, where.index, where.number, keyBlocks(c, key), where.memType, &ok);
        if (ok && quint32(answer) != expected.value(key)) {
          itemExpected.remove(key);
          ownState << key;
        }
      }
    }
    if (whole && form) {
      answerSelection(entry, number);
      QVERIFY(trigger(form, "Receive All Parameters"));
    } else {
      for (const QString &key : itemKeys)
        QVERIFY2(c->receiveKey(key, memType, number), qPrintable(key + " not received"));
    }
    for (const auto &before : keyboardBefore)
      kbd->setValue(before.first, before.second);
    keyboardBefore.clear();
    report.compare(whole ? "\"Receive All Parameters\"" : "item-by-item receive (a sample of keys)", c, itemExpected);

    // The received set holds what the two receives brought (a bulk receive
    // replaces the whole set by the image's items).
    Numbers held = expected;
    for (const QString &key : ownState)
      held.remove(key);
    if (placed) {
      held.clear();
      for (const QString &key : imageKeys + QStringList(itemExpected.keys()))
        held.insert(key, expected.value(key));
    }

    report.lap("item receive");
    // ---- every copy and paste of the screen
    int copyPastes = 0;
    if (form) {
      for (const auto &pair : copyPastePairs(form->screen())) {
        ++copyPastes;
        pair.first->trigger();
        pair.second->trigger();
        report.compare(QStringLiteral("\"%1\", \"%2\"").arg(pair.first->text(), pair.second->text()), c, held);
      }
      for (const auto &unit : copyPasteUnits(form->screen())) {
        ++copyPastes;
        QVERIFY(QMetaObject::invokeMethod(unit.second, "on_copyButton_clicked"));
        QVERIFY(QMetaObject::invokeMethod(unit.second, "on_pasteButton_clicked"));
        report.compare(unit.first, c, held);
      }
    }

    report.lap("copy, paste");
    // ---- the C source of the file as written
    report.add("C source", sourceProblems(category, path, expected));

    report.lap("C source");
    // ---- the received set saved and loaded again
    const QString receivedPath = QDir(env.dir.path()).filePath(QStringLiteral("received.set"));
    {
      if (form) {
        QVERIFY(trigger(form, "Save Overwrite"));
      } else {
        c->save(path);
      }
      QFile::remove(receivedPath);
      QVERIFY(QFile::copy(path, receivedPath));
      report.add("received set saved: a placeholder stored as a name", placeholderNames(readFile(receivedPath)));
      PsDataContainer again{PS::Category(category)};
      again.load(receivedPath, setName(), memType, number);
      report.compare("received set saved, loaded", &again, held);
      report.add("received set saved, loaded: reports corrections", again.correctedOnLoad);
      // The set file as the program wrote it first, for the roads below.
      QVERIFY(writeFile(path, fileBytes));
    }

    report.lap("received set saved");
    // ---- a keyboard of the other firmware arrives: the editor takes its model
    const Model arrived = otherModel(m);
    KeyboardInfo::current = modelInfo(arrived);
    const QString conditionBefore = report.condition;
    report.condition += QStringLiteral(", then model %1").arg(modelText(arrived));
    report.compare("the received set shown", c, held);
    if (placed) {
      report.add("byte image of the received set", imageProblems(category, kiv::ted::data::toBulkImage(c), held));
      // Sent back by bulk dump: what the keyboard now holds.
      bulk->removeArea(category, memType, number);
      if (form) {
        answerSelection(entry, number);
        QVERIFY(trigger(form, "Send All Parameters (by Bulk Dump)"));
      } else {
        QCOMPARE(kiv::ted::data::bulkSendOne(c, memType, number), 0);
      }
      report.add("the received set sent by bulk dump", imageProblems(category, bulk->areaData(category, memType, number), held));
    }
    // The received set read again, and the set file through load and save,
    // its byte image and its C source.
    const auto storedRoads = [&] {
      {
        PsDataContainer again{PS::Category(category)};
        again.load(receivedPath, setName(), memType, number);
        report.compare("received set loaded", &again, held);
        report.add("received set loaded: reports corrections", again.correctedOnLoad);
      }
      loadAndSave(QStringLiteral("set file"));
      if (placed)
        report.add("byte image", imageProblems(category, kiv::ted::data::toBulkImage(c), expected));
      report.add("C source", sourceProblems(category, path, expected));
    };
    storedRoads();
    KeyboardInfo::current = modelInfo(m);
    report.condition = conditionBefore;

    report.lap("model change");
    // ---- the developer's lists appear (and are reloaded) after the save
    // (Only the screens read the developer's lists; one model suffices, as
    // the placeholder check above holds under every model.)
    if (!lists && screens && m == Model::None) {
      env.writeDeveloperLists();
      if (form)
        QVERIFY(trigger(form, "Reload List Items"));
      report.condition += QStringLiteral(", then the developer's lists appear");
      storedRoads();
      report.condition = conditionBefore;
      // Back to the row's condition for the next rows.
      removeDeveloperLists(env);
      if (form)
        QVERIFY(trigger(form, "Reload List Items"));
    }

    report.lap("lists appear");
    f->dirty = false;
    m_lastRowEnd = m_clock.elapsed();
    qInfo("%s: %d keys, %d received item by item, %d copy and paste actions, %lld ms (%s), %lld ms since the start",
          qPrintable(report.condition), int(expected.size()), int(itemKeys.size()), copyPastes, rowClock.elapsed(),
          qPrintable(report.times.join(QLatin1String(", "))), m_clock.elapsed());
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.mid(0, 4).join(QLatin1String("\n   "))));
  }
};

VQ_TEST_MAIN(TstValueRoads)
#include "tst_valueroads.moc"

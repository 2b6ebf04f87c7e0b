// The value names written in the program itself are known before any
// screen opens: a set loads, shows and sends the same whether it is loaded
// in a process where no screen has been built or after every editor form
// has been opened, and a text none of them names is replaced by the item's
// default and reported.  The "before" side runs in a process of its own
// (this program started again with VQ_VALUENAMES_DIR), since the value-name
// table lives as long as the process.

#include "tests/support/testmain.h"

#include "formtestutil.h"

#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include "lb/source/data/keyboardinfo.h"

#include <QComboBox>
#include <QProcess>

using namespace formtest;
using kiv::ted::gui::openEditorForm;
using kiv::ted::data::PsDataContainer;
using kiv::ted::data::PsItemStringTable;
namespace PS = kiv::lorb::sysex::PS;

namespace {

const char *const kDirVariable = "VQ_VALUENAMES_DIR";
// How long the process of the "before" side may take.
int childTimeoutMs = 120000;

const QStringList kWhich{"first", "last", "unknown"};

// What a load of the set file gives: the values as saved, the keys reported
// as corrected and the bulk image.
QByteArray describeLoad(int category, const QString &path) {
  PsDataContainer c(category);
  c.load(path, QStringLiteral("s"), PS::WORK, 0);
  QStringList corrected = c.correctedOnLoad;
  corrected.sort();
  return c.fileText() + "#corrected\n" + corrected.join('\n').toUtf8() + "\n#image\n" +
         kiv::ted::data::toBulkImage(&c).toHex() + '\n';
}

QString setPath(const QString &dir, int category, const QString &which) {
  return QDir(dir).filePath(QStringLiteral("%1_%2.set").arg(category).arg(which));
}

// The key of an item's first instance.
QString firstInstanceKey(int category, int id) {
  const PsParameterAttrib &a = PsGetParameterAttrib(PS::Category(category), id);
  return PsDataContainer::makeCategoryKey(PS::Category(category), id,
                                          kiv::lorb::sysex::BlockNumber(a.blockCounts.size(), 0), 0);
}

// A text none of the names is.
QString unknownName(const QStringList &names) {
  QString text = names.first() + QLatin1Char('e');
  while (names.contains(text))
    text += QLatin1Char('e');
  return text;
}

struct NamedItem {
  int id;
  QString key;
  QStringList names;
};

using kiv::lorb::data::KeyboardInfo;

// The keyboard models whose value lists differ: none connected (the
// default model), the plain firmware 0x8ABD..0x8ABF, a later firmware.
const KeyboardInfo *modelNamed(const QString &name) {
  if (name == "plain")
    return kiv::lorb::data::Ld520v0100Info::instance();
  if (name == "extended")
    return kiv::lorb::data::Ld520v0110Info::instance();
  return nullptr;
}

// The keyboard model current for a scope.
struct CurrentModel {
  const KeyboardInfo *saved = KeyboardInfo::current;
  explicit CurrentModel(const KeyboardInfo *model) { KeyboardInfo::current = model; }
  void set(const KeyboardInfo *model) { KeyboardInfo::current = model; }
  ~CurrentModel() { KeyboardInfo::current = saved; }
};

// The PATCH items whose names follow the keyboard model.
const char *const kModelItems[] = {
    "PATCH_MAS_EQ_LOW_FREQ",           "PATCH_MAS_EQ_MID1_FREQ",
    "PATCH_MAS_EQ_MID2_FREQ",          "PATCH_MAS_EQ_HIGH_FREQ",
    "PATCH_ETC_KNOB_ASSIGNABLE_PARAM", "PATCH_ETC_SLIDER_ASSIGNABLE_PARAM",
    "PATCH_ETC_MODULATION_ASSIGNABLE_PARAM", "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_PARAM"};

// Every (name, code) an item's lists hold under the plain and the extended
// model.
QList<QPair<QString, int>> namesOfBothModels(int id) {
  QList<QPair<QString, int>> all;
  CurrentModel model(nullptr);
  for (const char *which : {"plain", "extended"}) {
    model.set(modelNamed(which));
    const QStringList names = PsItemStringTable::names(PS::PATCH, id);
    const QList<int> values = PsItemStringTable::values(PS::PATCH, id);
    for (int i = 0; i < names.size(); ++i)
      if (!all.contains({names.at(i), values.isEmpty() ? i : values.at(i)}))
        all.append({names.at(i), values.isEmpty() ? i : values.at(i)});
  }
  return all;
}

} // namespace

class TstValueNames : public QObject {
  Q_OBJECT

private slots:
  // The "before" side: started by sameBeforeAndAfterScreens in a process
  // of its own, it loads the sets it finds before any screen is built.
  void loadInFreshProcess() {
    const QString dir = qEnvironmentVariable(kDirVariable);
    if (dir.isEmpty())
      QSKIP("the before-any-screen side of sameBeforeAndAfterScreens");
    const QStringList sets = QDir(dir).entryList({"*.set"}, QDir::Files, QDir::Name);
    QVERIFY(!sets.isEmpty());
    for (const QString &name : sets) {
      const int category = name.section('_', 0, 0).toInt();
      const QString path = QDir(dir).filePath(name);
      QVERIFY(writeFile(path + ".before", describeLoad(category, path)));
    }
  }

  // Every category's set holding each item whose names the program writes
  // itself (the items below and every other list of the fixed vocabulary)
  // at its first name, at its last name and at a text none of them is:
  // loaded before any screen and after every form has been opened, the
  // stored values, the keys reported and the bulk images are the same.
  // The first and last names load as written, an unknown text becomes the
  // item's default and is reported.
  void sameBeforeAndAfterScreens() {
    Env env;
    for (const auto &form : editorForms()) {
      std::unique_ptr<EditorFormBase> opened(openEditorForm(PS::Category(form.first), nullptr, false));
      QVERIFY2(opened, qPrintable(form.second));
    }
    // Lists the screens show that are written in the program.
    const QList<QPair<int, const char *>> programLists = {
        {PS::SPEC, "SPEC_BASIC_CH"},
        {PS::SPEC, "SPEC_DEVICE_ID"},
        {PS::SPEC, "SPEC_USBOUT_SELECT"},
        {PS::SPEC, "SPEC_MIDIOUT_SELECT"},
        {PS::SPEC, "SPEC_SYNC_MODE"},
        {PS::SPEC, "SPEC_PATCH_PC_ENABLE"},
        {PS::SPEC, "SPEC_TEMPER_TEMPER_TYPE"},
        {PS::SPEC, "SPEC_TEMPER_BASE_NOTE"},
        {PS::SPEC, "SPEC_PHRASE_PRECOUNT"},
        {PS::SPEC, "SPEC_TOUCH_CURVE"},
        {PS::SPEC, "SPEC_PEDAL1_FILTER"},
        {PS::SPEC, "SPEC_PEDAL2_FILTER"},
        {PS::DRUM, "DRUM_DRUM_INSTRUMENTS_ASSIGN_GROUP"},
        {PS::LAYERTONE, "LAYERTONE_LAYERTONE_OSC_KEY_RANGE_LOW"},
        {PS::LAYERTONE, "LAYERTONE_LAYERTONE_OSC_AMP_KEY_FOLLOW_BASE"},
        {PS::LAYERTONE, "LAYERTONE_LAYERTONE_OSC_PRONOUNCIATION_KEYOFF"},
        {PS::PATCH, "PATCH_ETC_ADDITIONAL_ARPEGGIO_HOLD"},
        {PS::PATCH, "PATCH_COMP_POSITION"},
        {PS::PATCH, "PATCH_SYS_CHO_TYPE"},
        {PS::PATCH, "PATCH_SYS_DEL_TEMPO_SYNC"},
        {PS::PATCH, "PATCH_ETC_ZONE_KEYRANGE_HI"},
        {PS::PATCH, "PATCH_ETC_ZONE_ARPEGGIO_ORIGINAL_KEY"},
        {PS::PATCH, "PATCH_ETC_MIDI_OUTCH"},
        {PS::PATCH, "PATCH_ETC_MIDI_INCH"},
        {PS::PATCH, "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_DATATYPE"},
        {PS::PATCH, "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_ADDITIONAL_PEDAL_TOGGLE_FLAG"},
        {PS::PATCH, "PATCH_ETC_PEDAL_PEDAL_ASSIGNABLE_PARAM"},
        {PS::PATCH, "PATCH_ETC_KNOB_ASSIGNABLE_PARAM"},
        {PS::PATCH, "PATCH_MAS_EQ_LOW_FREQ"},
        {PS::PATCH, "PATCH_MAS_EQ_HIGH_FREQ"},
        {PS::TONE, "TONE_TONE_KEYON_TIMBRE_TYPE"},
        {PS::TONE, "TONE_TONE_KEYOFF_TIMBRE_TYPE"},
    };
    for (const auto &item : programLists) {
      const int id = PS::namedId(PS::Category(item.first), item.second);
      QVERIFY2(PsItemStringTable::isFixedList(item.first, id),
               qPrintable(QStringLiteral("%1 is no list of the program's own").arg(item.second)));
    }
    // Every item of the fixed vocabulary, by category.
    QMap<int, QList<NamedItem>> items;
    for (const PS::CategoryInfo &info : PS::allCategoryInfos())
      for (int id : PS::parameterIdList(info.category))
        if (PsItemStringTable::isFixedList(info.category, id)) {
          const QStringList names = PsItemStringTable::names(info.category, id);
          QVERIFY(!names.isEmpty());
          items[info.category].append({id, firstInstanceKey(info.category, id), names});
        }
    QVERIFY(items.contains(PS::SPEC));

    QTemporaryDir dir;
    QMap<QString, QByteArray> after;
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
      const int category = it.key();
      // Every other item at its default, written as a number: what the set
      // loads as does not hang on defaults that lists registered later
      // supply (the DSP parameters' defaults follow the DSP list).
      QByteArray defaults;
      PsDataContainer keys(category);
      for (const QString &key : kiv::ted::data::parameterKeys(PS::Category(category)))
        if (keys.hasItemId(key))
          defaults += (key + '\t' +
                       QString::number(PsGetParameterAttrib(PS::Category(category), keys.itemIdOfKey(key)).defaultValue) +
                       '\n').toLocal8Bit();
      for (const QString &which : kWhich) {
        QByteArray text = defaults;
        for (const NamedItem &item : it.value()) {
          const QString value = which == "first"  ? item.names.first()
                                : which == "last" ? item.names.last()
                                                  : unknownName(item.names);
          text += (item.key + '\t' + value + '\n').toLocal8Bit();
        }
        const QString path = setPath(dir.path(), category, which);
        QVERIFY(writeFile(path, text));
        // What the set loads as here, with every screen's lists registered.
        PsDataContainer loaded(category);
        loaded.load(path, QStringLiteral("s"), PS::WORK, 0);
        for (const NamedItem &item : it.value()) {
          if (which == "unknown") {
            QVERIFY2(loaded.correctedOnLoad.contains(item.key), qPrintable(item.key + " not reported"));
            QCOMPARE(loaded.values.value(item.key), loaded.defaultValue(item.key));
          } else {
            // A name stands for its value; a list may name more values
            // than the item's range holds, and such a name is brought into
            // the range and reported.
            const QString name = which == "first" ? item.names.first() : item.names.last();
            const PsParameterAttrib &a = PsGetParameterAttrib(PS::Category(category), item.id);
            const qint64 value = quint32(PsItemStringTable::toValue(category, item.id, name));
            const qint64 held = qBound(qint64(a.minimum), value, qint64(a.maximum));
            const QString expected = held == value ? name : loaded.valueStringForKey(item.key, int(held));
            QCOMPARE(loaded.values.value(item.key), expected);
            QCOMPARE(loaded.correctedOnLoad.contains(item.key), expected != name);
          }
        }
        after.insert(path, describeLoad(category, path));
      }
    }

    // The same sets loaded where no screen has been built.
    QProcess before;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kDirVariable, dir.path());
    before.setProcessEnvironment(environment);
    before.setProcessChannelMode(QProcess::MergedChannels);
    before.start(QCoreApplication::applicationFilePath(), {"loadInFreshProcess"});
    QVERIFY(before.waitForFinished(childTimeoutMs));
    QVERIFY2(before.exitStatus() == QProcess::NormalExit && before.exitCode() == 0,
             before.readAll().constData());
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
      const QList<QByteArray> expected = it.value().split('\n');
      const QList<QByteArray> actual = readFile(it.key() + ".before").split('\n');
      for (int line = 0; line < qMax(expected.size(), actual.size()); ++line) {
        // Shown from the first character that differs.
        const QByteArray a = expected.value(line), b = actual.value(line);
        int from = 0;
        while (from < a.size() && from < b.size() && a.at(from) == b.at(from))
          ++from;
        QVERIFY2(a == b, qPrintable(QFileInfo(it.key()).fileName() + QStringLiteral(": line %1 from %2").arg(line).arg(from) +
                                    ": after every screen \"" + a.mid(from, 60) + "\", before any \"" +
                                    b.mid(from, 60) + '"'));
      }
    }
  }

  // The master EQ frequencies and the assignment targets of a PATCH set
  // offer the entries of the current keyboard model, but a set written
  // under one model is read under another (the keyboard of the other
  // firmware arrives, or none is connected).  Every name either model's
  // list holds ("2.5kHz" and "2.5Hz" both for mid code 4, "16kHz" which
  // only the extended list has) loads as written, unreported, and reads,
  // sends and saves as its code under every model, also when the model
  // changes after the load; every code either list holds is written under
  // one model as a text that reads as that code under all three.  A text
  // no list holds is still unknown.
  void modelNamesReadUnderEveryModel_data() {
    QTest::addColumn<QString>("loadedUnder");
    for (const char *loaded : {"none", "plain", "extended"})
      QTest::newRow(qPrintable(QStringLiteral("loaded under %1").arg(loaded))) << loaded;
  }
  void modelNamesReadUnderEveryModel() {
    QFETCH(QString, loadedUnder);
    Env env;
    QStringList wrong;
    // Each item's texts: every name of both lists, spread over the item's
    // instances, one set per round.  The text each code is written as under
    // each model reads as that code under every model.
    struct Item {
      const char *name;
      QStringList keys;
      QList<QPair<QString, int>> texts;
      QStringList allNames;
    };
    QList<Item> items;
    int rounds = 0;
    const QStringList patchKeys = kiv::ted::data::parameterKeys(PS::PATCH);
    for (const char *name : kModelItems) {
      Item item{name, {}, {}, {}};
      const int id = PS::namedId(PS::PATCH, name);
      QVERIFY(id >= 0);
      for (const QString &key : patchKeys)
        if (key.section('|', 1, 1) == QLatin1String(name))
          item.keys << key;
      QVERIFY(!item.keys.isEmpty());
      const QList<QPair<QString, int>> names = namesOfBothModels(id);
      item.texts = names;
      for (const auto &entry : names)
        item.allNames << entry.first;
      CurrentModel model(nullptr);
      PsDataContainer written(PS::PATCH);
      written.unlock();
      int itemId = 0;
      kiv::lorb::sysex::BlockNumber blocks;
      uint index = 0;
      written.parseKey(item.keys.first(), &itemId, &blocks, &index);
      for (const char *writtenUnder : {"none", "plain", "extended"})
        for (const auto &entry : names) {
          model.set(modelNamed(writtenUnder));
          written.setIntValue(entry.second, itemId, blocks, index, false);
          const QString text = written.values.value(item.keys.first());
          for (const char *then : {"none", "plain", "extended"}) {
            model.set(modelNamed(then));
            if (written.intValueForKey(item.keys.first()) != entry.second)
              wrong << QStringLiteral("%1 code %2 written under %3 as \"%4\" reads %5 under %6")
                           .arg(name).arg(entry.second).arg(writtenUnder, text)
                           .arg(written.intValueForKey(item.keys.first())).arg(then);
          }
        }
      rounds = qMax(rounds, int((item.texts.size() + item.keys.size() - 1) / item.keys.size()));
      items << item;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("p.patch");
    int checked = 0;
    for (int round = 0; round < rounds; ++round) {
      QByteArray file;
      QMap<QString, QPair<QString, int>> expected; // key -> (text, code)
      for (const Item &item : items)
        for (int k = 0; k < item.keys.size(); ++k) {
          const int at = round * item.keys.size() + k;
          if (at < item.texts.size())
            expected.insert(item.keys.at(k), item.texts.at(at));
        }
      for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        file += (it.key() + '\t' + it.value().first + '\n').toLocal8Bit();
      QVERIFY(writeFile(path, file));
      CurrentModel model(modelNamed(loadedUnder));
      PsDataContainer c(PS::PATCH);
      c.load(path, QStringLiteral("p"), PS::WORK, 0);
      for (const QString &key : c.correctedOnLoad)
        wrong << QStringLiteral("%1 \"%2\" (code %3) replaced by \"%4\"")
                     .arg(key, expected.value(key).first).arg(expected.value(key).second)
                     .arg(c.values.value(key));
      if (c.fileText() != file && c.correctedOnLoad.isEmpty())
        wrong << QStringLiteral("round %1 saves other bytes").arg(round);
      // The bulk image under the model the set was loaded under; what is
      // sent item by item (and what the image takes) under every model,
      // also after the model changed.
      const QHash<QString, int> image =
          kiv::ted::data::PsStructCodec::decodeToHash(PS::PATCH, kiv::ted::data::toBulkImage(&c));
      for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        if (image.value(it.key(), -1) != it.value().second)
          wrong << QStringLiteral("%1 \"%2\" (code %3): image %4")
                       .arg(it.key(), it.value().first).arg(it.value().second).arg(image.value(it.key(), -1));
      for (const char *then : {"none", "plain", "extended"}) {
        model.set(modelNamed(then));
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
          ++checked;
          const int read = c.intValueForKey(it.key());
          if (read != it.value().second)
            wrong << QStringLiteral("%1 \"%2\" (code %3) under %4: reads %5")
                         .arg(it.key(), it.value().first).arg(it.value().second).arg(then).arg(read);
        }
      }
    }
    // A text neither list holds is replaced by the default and reported.
    for (const Item &item : items) {
      const QString key = item.keys.first();
      QVERIFY(writeFile(path, (key + '\t' + unknownName(item.allNames) + '\n').toLocal8Bit()));
      CurrentModel model(modelNamed(loadedUnder));
      PsDataContainer unknown(PS::PATCH);
      unknown.load(path, QStringLiteral("p"), PS::WORK, 0);
      QCOMPARE(unknown.correctedOnLoad, QStringList{key});
    }
    QVERIFY(checked > 3 * 700);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 of %2 wrong; ").arg(wrong.size()).arg(checked) +
                                         QStringList(wrong.mid(0, 6)).join("; ")));
  }

  // A SPEC form given a set whose sync mode names none of the modes:
  // the box shows the default mode, and the user is told of the set.
  void specFormReportsAnUnknownName() {
    Env env;
    env.list(PS::SPEC, 0, "s\n", 1);
    env.writeSet(PS::SPEC, "s", {{"|SPEC_SYNC_MODE|0", "Slavee"}, {"|SPEC_TOUCH_CURVE|0", "Heavy"},
                                 {"|SPEC_BASIC_CH|0", "16"}});
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::SPEC, nullptr, false));
    QVERIFY(form);
    form->selectPsFile(0);
    PsDataContainer *c = form->psDataContainer();
    QCOMPARE(c->values.value("|SPEC_SYNC_MODE|0"), QString("Off"));
    QCOMPARE(c->correctedOnLoad, QStringList{"|SPEC_SYNC_MODE|0"});
    QCOMPARE(c->intValueForKey("|SPEC_TOUCH_CURVE|0"), 3);
    QCOMPARE(c->intValueForKey("|SPEC_BASIC_CH|0"), 15);
    QCOMPARE(form->screen()->findChild<QComboBox *>("syncMode")->currentText(), QString("Off"));
    QCOMPARE(form->screen()->findChild<QComboBox *>("basicChannel")->currentText(), QString("16"));
    QVERIFY(!env.boxes->shown.isEmpty());
    const QString text = env.boxes->shown.last().text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(form->psFilePath("s"))) &&
                 text.contains("holds 1 value(s)") && text.contains("|SPEC_SYNC_MODE|0"),
             qPrintable(text));
  }
};

VQ_TEST_MAIN(TstValueNames)
#include "tst_valuenames.moc"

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

// The value-list boxes of every developer editor form when the developer's
// lists are missing (a new installation: every list file the settings name
// is absent, so each list the screens register is the single name
// "/ERROR", and a list joined from several files holds one "/ERROR" for
// each): every bound combo box shows the value the set holds, as its
// number where its list names it "/ERROR", none shows "/ERROR" or stays
// blank, no control reports a value it failed to show, and opening the set
// writes nothing to it.

#include "tests/support/messagerecorder.h"
#include "tests/support/testmain.h"

#include "tests/devform/formtestutil.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "tests/support/screenhost/screenhost.h"

#include <QMutex>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::ted::data::PsDataContainer;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// The editor errors of values a control could not show.
bool isFailedValue(QtMsgType, const QString &text) {
  return text.contains(QLatin1String("Failed to Set Value"));
}

QStringList takeFailedValues() { return vqtest::MessageRecorder::take(); }

// Every list file the tone-editor settings name is missing, apart from the
// form's own list of sets.
void listsMissing(Env &env) {
  const QString missing = env.dir.filePath(QStringLiteral("missing/"));
  for (const auto &info : PS::allCategoryInfos())
    for (int kind : {ToneEditorSettings::PresetList, ToneEditorSettings::UserList,
                     ToneEditorSettings::Preset2List, ToneEditorSettings::WorkList,
                     ToneEditorSettings::DwlList})
      env.set(env.key(info.category, kind), missing + env.key(info.category, kind) + ".lst");
  for (const char *key : {"TableListPath", "FilterTableListPath", "LfoWaveListPath", "StretchTuneListPath",
                          "DspListPath"})
    env.set(QLatin1String(key), missing + QLatin1String(key));
}

// The bound combo boxes of the screen's tree that edit the form's set.
QList<EditorPartsComboBox *> setBoxes(EditorWidgetBase *screen, PsDataContainer *c) {
  QList<EditorPartsComboBox *> boxes;
  for (EditorPartsMixin *part : screen->allParts())
    if (auto *box = dynamic_cast<EditorPartsComboBox *>(part))
      if (part->isBound() && part->ownerEditor && part->ownerEditor->psDataContainer() == c)
        boxes.append(box);
  return boxes;
}

QString keyOf(EditorPartsComboBox *box) { return box->ownerEditor->partKey(box); }

bool unreadableList(const QComboBox *box) {
  return box->count() == 1 && box->itemText(0) == QLatin1String("/ERROR");
}

// The box's number 0 stands at an "/ERROR" entry: its list, or the first of
// the list files it is joined from, could not be read.
bool zeroUnnamed(const QComboBox *box) {
  return box->count() > 0 && box->itemText(0) == QLatin1String("/ERROR");
}

// What is wrong with the boxes: a box shows nothing, "/ERROR" from an
// unreadable list, or a value that stands for another than the set holds.
// A lookup box shows its value also when its item has no list at all (it
// shows the value in its edit field); a plain box without any entries
// cannot show anything, nor does a box without entries that its screen
// hides and leaves as it is (a DSP unit's control of no parameter).
QStringList boxProblems(EditorWidgetBase *screen, PsDataContainer *c) {
  QStringList problems;
  for (EditorPartsComboBox *box : setBoxes(screen, c)) {
    if (box->count() == 0 && (!box->isEditable() || !box->isVisibleTo(screen)))
      continue;
    const QString key = keyOf(box);
    const QString held = c->valueForKey(key);
    const QString shown = box->valueString();
    const int number = c->toIntValueForKey(held, key);
    // A TONE LFO wave of 15 shows the wave the tone's timbre uses.
    if (c->category == PS::TONE && box->objectName() == QLatin1String("lfoWaveList") && number == 15)
      continue;
    const QString stands = box->ownerEditor->storedValue(box, shown);
    QString wrong;
    if (shown.isEmpty())
      wrong = QStringLiteral("shows nothing");
    else if (unreadableList(box) && shown != QString::number(quint32(number)))
      wrong = QStringLiteral("shows \"%1\", not the number").arg(shown);
    else if (shown == QLatin1String("/ERROR"))
      wrong = QStringLiteral("shows \"/ERROR\", not the number %1").arg(quint32(number));
    else if (stands != held && c->toIntValueForKey(stands, key) != number)
      wrong = QStringLiteral("shows \"%1\" (stores %2)").arg(shown, stands);
    if (!wrong.isEmpty())
      problems << QStringLiteral("%1 (%2) %3 for %4 = %5")
                      .arg(box->objectName(), box->metaObject()->className(), wrong, key, held);
  }
  return problems;
}

// The developer's list files that value boxes read (the curve tables of
// every "_TBL" item, the filter tables, the LFO waves, the stretch tunes),
// each written with names of its own: "<stem>0", "<stem>1", ...
struct ListFile {
  const char *setting;
  const char *stem;
  int count;
};
const ListFile listFiles[] = {{"TableListPath", "tbl_", 12},
                              {"FilterTableListPath", "ftbl_", 9},
                              {"LfoWaveListPath", "wave_", 7},
                              {"StretchTuneListPath", "stretch_", 5}};

// The text a box shows: its edit field's, else its current entry's, else
// the stored value it shows with no entry selected (what it paints).
QString shownText(EditorPartsComboBox *box) {
  if (box->isEditable() || box->currentIndex() >= 0)
    return box->currentText();
  return box->valueString();
}

QStringList changedValues(const QMap<QString, QString> &before, const QMap<QString, QString> &after) {
  QStringList changed;
  for (auto it = after.begin(); it != after.end(); ++it)
    if (before.value(it.key(), QStringLiteral("(none)")) != it.value())
      changed << QStringLiteral("%1: %2 -> %3").arg(it.key(), before.value(it.key(), "(none)"), it.value());
  for (auto it = before.begin(); it != before.end(); ++it)
    if (!after.contains(it.key()))
      changed << QStringLiteral("%1 removed").arg(it.key());
  return changed;
}

bool none(const QStringList &problems) {
  for (const QString &p : problems)
    qInfo("%s", qPrintable(p));
  return problems.isEmpty();
}

} // namespace

class TstFormLookups : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { vqtest::MessageRecorder::install(isFailedValue); }
  void cleanupTestCase() { vqtest::MessageRecorder::uninstall(); }

  void unlistedValuesShown_data();
  void unlistedValuesShown();
  void storedNamesOfMissingListsShown_data();
  void storedNamesOfMissingListsShown();
};

// One row per form: first the new set (every item at its default), then a
// set holding 0 for every item a box edits whose list names 0 "/ERROR" (an
// unreadable list, or a list joined from files of which the first is).
void TstFormLookups::unlistedValuesShown_data() {
  QTest::addColumn<int>("category");
  QTest::addColumn<bool>("zeros");
  for (const auto &f : editorForms()) {
    QTest::newRow(qPrintable(f.second + ", new set")) << f.first << false;
    QTest::newRow(qPrintable(f.second + ", set holding 0")) << f.first << true;
  }
}

void TstFormLookups::unlistedValuesShown() {
  QFETCH(int, category);
  QFETCH(bool, zeros);
  const PS::Category cat = PS::Category(category);
  vqtest::ScreenHost::Options options;
  options.emulatedKeyboard = true;
  vqtest::ScreenHost host(options);
  Env env;
  listsMissing(env);
  env.list(cat, 0, "set\n", 1);
  env.writeSet(cat, "set", {});
  if (zeros) {
    // The keys of the value-list boxes, from the form on the new set.
    QList<QPair<QString, QString>> values;
    {
      std::unique_ptr<EditorFormBase> form(openEditorForm(cat, nullptr, false));
      QVERIFY(form);
      for (EditorPartsComboBox *box : setBoxes(form->screen(), form->psDataContainer()))
        if (zeroUnnamed(box))
          values.append({keyOf(box), QStringLiteral("0")});
      form->close();
    }
    if (values.isEmpty())
      QSKIP("the form has no box with an unreadable list");
    env.writeSet(cat, "set", values);
  }
  takeFailedValues();
  host.clearWrites();
  std::unique_ptr<EditorFormBase> form(openEditorForm(cat));
  QVERIFY(form);
  QCOMPARE(form->currentPsName(), QString("set"));
  PsDataContainer *c = form->psDataContainer();
  const QMap<QString, QString> loaded = c->values;
  EditorWidgetBase *screen = form->screen();
  QVERIFY(screen->isEnabled());
  QVERIFY(none(takeFailedValues()));
  QVERIFY(none(boxProblems(screen, c)));
  // Showing the set wrote nothing to it.
  QStringList written;
  for (const vqtest::SentWrite &w : host.writes())
    if (w.category == category)
      written << QStringLiteral("%1 sent %2").arg(w.key).arg(w.value);
  QVERIFY(none(written));
  QVERIFY(none(changedValues(loaded, c->values)));
  QVERIFY(!rowHighlighted(form.get(), 0));
  // A reload (as after a list refresh) shows the same and keeps every value
  // the boxes edit.
  screen->reloadListItems();
  screen->reload();
  QVERIFY(none(takeFailedValues()));
  QVERIFY(none(boxProblems(screen, c)));
  QMap<QString, QString> boxValues;
  for (EditorPartsComboBox *box : setBoxes(screen, c))
    boxValues.insert(keyOf(box), c->values.value(keyOf(box), QStringLiteral("(none)")));
  for (auto it = boxValues.begin(); it != boxValues.end(); ++it)
    QCOMPARE(it.value(), loaded.value(it.key(), QStringLiteral("(none)")));
  if (cat == PS::INST && !zeros) {
    form->resize(form->size().expandedTo(QSize(1000, 600)));
    QCoreApplication::processEvents();
    vqtest::shoot(*form, "formlookups-inst-lists-missing");
  }
  FormDialogs::setExecHandler([](QDialog *) { return int(QDialog::Accepted); });
  form->close();
}

// A set holds names of the developer's list files ("tbl_7" of the table
// list, ...) in every box that shows such a list; then the list files are
// gone.  Each box shows the name the set holds, as the lookup boxes show a
// stored number no list names; the set keeps the text as it is, nothing is
// sent, and Save Overwrite writes the names unchanged.
void TstFormLookups::storedNamesOfMissingListsShown_data() {
  QTest::addColumn<int>("category");
  for (const auto &f : editorForms())
    QTest::newRow(qPrintable(f.second)) << f.first;
}

void TstFormLookups::storedNamesOfMissingListsShown() {
  QFETCH(int, category);
  const PS::Category cat = PS::Category(category);
  vqtest::ScreenHost::Options options;
  options.emulatedKeyboard = true;
  vqtest::ScreenHost host(options);
  Env env;
  env.list(cat, 0, "set\n", 1);
  env.writeSet(cat, "set", {});
  QStringList listPaths;
  for (const ListFile &file : listFiles) {
    QByteArray names;
    for (int i = 0; i < file.count; ++i)
      names += file.stem + QByteArray::number(i) + '\n';
    const QString path = env.dir.filePath(QStringLiteral("devlists/%1.lst").arg(QLatin1String(file.setting)));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(writeFile(path, names));
    env.set(QLatin1String(file.setting), path);
    listPaths << path;
  }
  // The keys of the boxes that show a list file, each with a name of it
  // that is not the item's default.
  QList<QPair<QString, QString>> values;
  QMap<QString, QString> boxOfKey;
  {
    std::unique_ptr<EditorFormBase> form(openEditorForm(cat, nullptr, false));
    QVERIFY(form);
    PsDataContainer *c = form->psDataContainer();
    for (EditorPartsComboBox *box : setBoxes(form->screen(), c))
      for (const ListFile &file : listFiles) {
        const QString key = keyOf(box);
        const QString name = QLatin1String(file.stem) + (c->valueForKey(key).endsWith('3') ? "4" : "3");
        if (box->findText(name) >= 0 && !boxOfKey.contains(key)) {
          values.append({key, name});
          boxOfKey.insert(key, box->objectName());
        }
      }
    form->close();
  }
  if (values.isEmpty())
    QSKIP("the form has no box that shows a developer's list file");
  env.writeSet(cat, "set", values);
  for (const QString &path : listPaths)
    QVERIFY(QFile::remove(path));

  takeFailedValues();
  host.clearWrites();
  std::unique_ptr<EditorFormBase> form(openEditorForm(cat));
  QVERIFY(form);
  QCOMPARE(form->currentPsName(), QString("set"));
  PsDataContainer *c = form->psDataContainer();
  const QMap<QString, QString> loaded = c->values;
  QStringList problems;
  const auto check = [&] {
    for (EditorPartsComboBox *box : setBoxes(form->screen(), c)) {
      const QString key = keyOf(box);
      if (!boxOfKey.contains(key))
        continue;
      const QString held = c->valueForKey(key);
      const QString expected = [&] {
        for (const auto &v : values)
          if (v.first == key)
            return v.second;
        return QString();
      }();
      if (held != expected)
        problems << QStringLiteral("%1 holds \"%2\", not \"%3\"").arg(key, held, expected);
      if (shownText(box) != expected)
        problems << QStringLiteral("%1 (%2) shows \"%3\" for %4 = %5")
                        .arg(box->objectName(), box->metaObject()->className(), shownText(box), key, held);
    }
  };
  check();
  QVERIFY(none(problems));
  QVERIFY(none(takeFailedValues()));
  // The set chosen again from the list.
  form->selectPsFile(0);
  check();
  QVERIFY(none(problems));
  // A reload of the lists (as after "Reload List Items") shows the same.
  form->screen()->reloadListItems();
  form->screen()->reload();
  check();
  QVERIFY(none(problems));
  QStringList written;
  for (const vqtest::SentWrite &w : host.writes())
    if (w.category == category)
      written << QStringLiteral("%1 sent %2").arg(w.key).arg(w.value);
  QVERIFY(none(written));
  // The boxes' values are as loaded (a screen may add a value of its own
  // when a set is shown again; that is no business of the boxes).
  for (const auto &v : values)
    QCOMPARE(c->values.value(v.first), loaded.value(v.first));
  if (cat == PS::INST) {
    form->resize(form->size().expandedTo(QSize(1000, 600)));
    QCoreApplication::processEvents();
    vqtest::shoot(*form, "formlookups-inst-stored-names-lists-missing");
  }
  // Saved as held: each name is written as the set holds it.
  QVERIFY(trigger(form.get(), "Save Overwrite"));
  const QByteArray saved = readFile(form->psFilePath("set"));
  for (const auto &v : values)
    QVERIFY2(saved.contains(v.first.toUtf8() + '\t' + v.second.toUtf8() + '\n'), qPrintable(v.first));
  FormDialogs::setExecHandler([](QDialog *) { return int(QDialog::Accepted); });
  form->close();
}

VQ_TEST_MAIN(TstFormLookups)
#include "tst_formlookups.moc"

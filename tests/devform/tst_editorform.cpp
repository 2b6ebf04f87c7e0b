// The developer editor form: its menus, the parameter-set file list, the
// file commands with the unsaved buffer, and the eighteen forms.

#include "tests/support/testmain.h"

#include "formtestutil.h"
#include "tests/container/everyinstance.h"
#include "tests/container/recordinglink.h"
#include "tests/support/filesizelimit.h"

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/form/editorforms.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/form/placeholdereditorwidget.h"
#include "ted/gui/form/psselectiondialog.h"
#include "ted/gui/dialogs/preferencedialog.h"
#include "ted/gui/framework/editorpartsdial.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QHeaderView>
#include <QStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cerrno>
#include <tuple>
#include <cstring>

using namespace formtest;
using namespace kiv::ted::gui;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// The width a header section needs to show its text whole: the text and the
// style's header margin on each side.
int headerNeeds(QTreeWidget *tree, int column) {
  QHeaderView *header = tree->header();
  const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  return header->fontMetrics().size(0, tree->headerItem()->text(column)).width() + 2 * margin;
}

// A screen that records what the form passes it.
class RecordingScreen : public EditorWidgetBase {
public:
  using EditorWidgetBase::EditorWidgetBase;
  Category psCategory() const override { return PS::DRUM; }
  void setInputBoxEnabled(bool enabled) override { inputBox << enabled; }
  QList<bool> inputBox;
};

class RecordingForm : public EditorFormBase {
public:
  RecordingForm() : EditorFormBase(PS::DRUM) {
    screen = new RecordingScreen(this);
    setEditorWidget(screen);
  }
  RecordingScreen *screen;
};

// A screen whose form fixes a minimum size its units outgrow: setupParts
// places a wide unit into a row beside a fixed-width box.
class GrowingScreen : public EditorWidgetBase {
public:
  explicit GrowingScreen(QWidget *parent) : EditorWidgetBase(parent) {
    auto *row = new QHBoxLayout(this);
    area = new QWidget;
    row->addWidget(area);
    auto *box = new QWidget;
    box->setFixedWidth(140);
    row->addWidget(box);
    setMinimumSize(300, 100); // what the form fixes
  }
  Category psCategory() const override { return PS::DRUM; }
  void setupParts() override {
    unit = new QWidget;
    unit->setMinimumSize(600, 150);
    (new QVBoxLayout(area))->addWidget(unit);
  }
  QWidget *area = nullptr;
  QWidget *unit = nullptr;
};

class GrowingForm : public EditorFormBase {
public:
  GrowingForm() : EditorFormBase(PS::DRUM) {
    screen = new GrowingScreen(this);
    setEditorWidget(screen);
  }
  GrowingScreen *screen;
};

const QString kDrumLevel = QStringLiteral("0|DRUM_DRUM_INSTRUMENTS_VOLUME|0");

// A drum set of some 470 bytes: the level of thirteen instruments.
QList<QPair<QString, QString>> drumLevels(const QString &value) {
  QList<QPair<QString, QString>> values;
  for (int i = 0; i < 13; ++i)
    values << qMakePair(QString("%1|DRUM_DRUM_INSTRUMENTS_VOLUME|0").arg(i), value);
  return values;
}

// The unsaved buffer's temporary files in a folder of the test's own for
// as long as it lives.
struct BufferFolder {
  QTemporaryDir dir;
  QString former = EditorFormBase::setUnsavedBufferFolder(dir.path());
  ~BufferFolder() { EditorFormBase::setUnsavedBufferFolder(former); }
  QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

// The message service on for as long as it lives; its boxes go to the
// presenter the test installed.
struct MessageService {
  bool wasEnabled = kiv::lorb::gui::MessageDialog::isEnabled();
  MessageService() {
    kiv::lorb::gui::MessageDialog::createInstance();
    kiv::lorb::gui::MessageDialog::setEnabled(true);
  }
  ~MessageService() { kiv::lorb::gui::MessageDialog::setEnabled(wasEnabled); }
};

using kiv::ted::data::PsDataContainer;

// The texts of the message boxes shown so far, in order.
QStringList shownTexts(const Env &env) {
  QStringList texts;
  for (const auto &box : env.boxes->shown)
    texts << box.text;
  return texts;
}

PsDataContainer::ValueMap readSet(int category, const QString &path) {
  PsDataContainer set(category);
  set.keepsValuesAsWritten = true;
  set.load(path, QString(), PS::WORK, 0);
  return set.values;
}

// The keys of `expected` that `actual` holds otherwise (at most five, with
// both values).
QStringList differingKeys(const PsDataContainer::ValueMap &expected,
                          const PsDataContainer::ValueMap &actual) {
  QStringList keys;
  for (auto it = expected.constBegin(); it != expected.constEnd() && keys.size() < 5; ++it)
    if (!actual.contains(it.key()) || actual.value(it.key()) != it.value())
      keys << QStringLiteral("%1 \"%2\" -> \"%3\"").arg(it.key(), it.value(), actual.value(it.key()));
  return keys;
}

} // namespace

class TstEditorForm : public QObject {
  Q_OBJECT
  // Single-parameter writes go here, not to a keyboard.
  kiv::ted::data::RecordingLink m_link;

private slots:

  void menusAsBuilt() {
    Env env;
    DrumEditor form;
    QStringList got;
    for (QAction *top : form.findChild<QMenuBar *>()->actions()) {
      got << "menu " + top->text();
      for (QAction *a : top->menu()->actions())
        got << (a->isSeparator() ? QString("-")
                                 : a->text() + " [" + a->shortcut().toString(QKeySequence::PortableText) + "]");
    }
    const QStringList expected = {
        "menu File", "Create New File [Ctrl+N]", "Import Existing File [Ctrl+I]",
        "Copy From Existing File [Ctrl+E]", "-", "Save Overwrite [Ctrl+S]", "Save As... [Ctrl+Shift+S]",
        "menu &Edit", "Undo [Ctrl+Z]", "Redo [Ctrl+Y]", "-", "Reload List Items [Ctrl+L]", "-",
        "Reset Current Data [Ctrl+Alt+Shift+R]", "-", "Send All Parameters [Ctrl+Alt+Shift+F1]",
        "Send All Parameters (by Bulk Dump) []", "-", "Receive All Parameters [Ctrl+Alt+Shift+F2]",
        "Receive All Parameters (by Bulk Dump) []", "-", "Output C Source [Ctrl+Alt+Shift+O]",
        "Output ParameterList CSV File [Ctrl+Alt+Shift+L]", "Set Editing Ps File Down [Ctrl+Shift+Down]",
        "Set Editing Ps File Up [Ctrl+Shift+Up]", "menu &View", "Change Parts View Mode [Ctrl+Shift+V]",
        "menu &Etc", "Get All Parameter Bit Placement []", "Get All User Data && Save To C Source []"};
    QCOMPARE(got, expected);
    // Before initializeForm: no list, the generated title.
    QCOMPARE(form.windowTitle(), QString("Form"));
    QCOMPARE(tree(&form)->topLevelItemCount(), 0);
    QVERIFY(form.findChild<QLabel *>("psListLockedLabel")->isHidden());
    QVERIFY(!form.findChild<QLabel *>("label")->pixmap(Qt::ReturnByValue).isNull()); // :/glass.png
  }

  void listFile_data() {
    QTest::addColumn<QByteArray>("content"); // null: no list file
    QTest::addColumn<uint>("count");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QByteArray>("fileAfter"); // null: no file
    QTest::newRow("short list padded, file kept")
        << QByteArray("a\nb\nc\n") << 5u << QStringList{"a", "b", "c", "//NA", "//NA"} << false
        << QByteArray("a\nb\nc\n");
    QTest::newRow("full list: no placeholder")
        << QByteArray("a\nb\nc\n") << 3u << QStringList{"a", "b", "c"} << false << QByteArray("a\nb\nc\n");
    QTest::newRow("missing file created")
        << QByteArray() << 4u << QStringList{"//NA", "//NA", "//NA", "//NA"} << false
        << QByteArray("//NA\n//NA\n//NA\n//NA\n");
    QTest::newRow("comment locks") << QByteArray("# list\na\n") << 2u << QStringList{"a", "//NA"} << true
                                   << QByteArray("# list\na\n");
    QTest::newRow("blank line locks") << QByteArray("a\n\nb\n") << 2u << QStringList{"a", "b"} << true
                                      << QByteArray("a\n\nb\n");
    QTest::newRow("count 0: empty, host disabled") << QByteArray("") << 0u << QStringList{} << false
                                                   << QByteArray("");
    // Fault 11: a size beyond the category's sets (Drum: 40 + 30 + 5) fills
    // the list only up to them; the names of the file all stay.
    const int drumSets = 75;
    const QStringList placeholders = QVector<QString>(drumSets, "//NA").toList();
    QTest::newRow("size beyond the category's sets")
        << QByteArray() << 100u << placeholders << false << QByteArray("//NA\n").repeated(drumSets);
    QTest::newRow("size 1,000,000") << QByteArray() << 1000000u << placeholders << false
                                    << QByteArray("//NA\n").repeated(drumSets);
    QTest::newRow("size 4294967295") << QByteArray() << 4294967295u << placeholders << false
                                     << QByteArray("//NA\n").repeated(drumSets);
    QTest::newRow("size beyond, names kept")
        << QByteArray("a\nb\n") << 1000000u
        << (QStringList{"a", "b"} + QVector<QString>(drumSets - 2, "//NA").toList()) << false
        << QByteArray("a\nb\n");
  }
  void listFile() {
    QFETCH(QByteArray, content);
    QFETCH(uint, count);
    QFETCH(QStringList, rows);
    QFETCH(bool, locked);
    QFETCH(QByteArray, fileAfter);
    Env env;
    env.folder(PS::DRUM);
    const QString path = env.list(PS::DRUM, 0, content, count);
    DrumEditor form;
    form.initializeForm();
    QCOMPARE(form.windowTitle(), QString("Drum Editor"));
    QCOMPARE(rowNames(&form), rows);
    for (int i = 0; i < rows.size(); ++i)
      QCOMPARE(tree(&form)->topLevelItem(i)->text(0), QString::number(i));
    QCOMPARE(form.findChild<QLabel *>("psListLockedLabel")->isHidden(), !locked);
    QCOMPARE(menuAction(&form, "Create New File")->isEnabled(), !locked);
    QCOMPARE(menuAction(&form, "Import Existing File")->isEnabled(), !locked);
    QCOMPARE(form.findChild<QWidget *>("widget")->isEnabled(), count > 0);
    QCOMPARE(QFile::exists(path), !fileAfter.isNull());
    if (!fileAfter.isNull())
      QCOMPARE(readFile(path), fileAfter);
    QVERIFY(env.boxes->shown.isEmpty());
  }

  void longerListWarns() {
    Env env;
    env.list(PS::DRUM, 0, "a\nb\nc\n", 1);
    DrumEditor form;
    form.initializeForm();
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().title, QString("Warning"));
    QCOMPARE(env.boxes->shown.first().text, QString("Drum PsList is more 2 datas than the number from iniFile."));
    QCOMPARE(rowNames(&form), QStringList({"a", "b", "c"}));
  }

  void workListKeys() {
    Env env;
    env.list(PS::DRUM, 0, "p\n", 1);
    env.list(PS::DRUM, 1, "w1\nw2\n", 2);
    QCOMPARE(env.key(PS::DRUM, ToneEditorSettings::WorkList), QString("Drum_WorkList"));
    QCOMPARE(env.key(PS::DRUM, ToneEditorSettings::WorkNumber), QString("Drum_WorkNumber"));
    DrumEditor form;
    form.initializeForm();
    QCOMPARE(rowNames(&form), QStringList({"p"}));
    memTypeBox(&form)->setCurrentIndex(1);
    QCOMPARE(rowNames(&form), QStringList({"w1", "w2"}));
    QCOMPARE(tree(&form)->currentItem(), tree(&form)->topLevelItem(0));
  }

  void numberColumnAndFilter() {
    Env env;
    QByteArray names;
    for (int i = 0; i < 12; ++i)
      names += QByteArray(i % 4 == 0 ? "xAbx" : i % 4 == 1 ? "aB" : i % 4 == 2 ? "a_b" : "cab") +
               QByteArray::number(i) + '\n';
    env.list(PS::DRUM, 0, names, 12);
    DrumEditor form;
    form.initializeForm();
    QCOMPARE(tree(&form)->columnWidth(0),
             qMax(3 * QFontMetrics(tree(&form)->font()).horizontalAdvance('8'), headerNeeds(tree(&form), 0)));
    form.findChild<QLineEdit *>("searchLineEdit")->setText("ab");
    for (int i = 0; i < 12; ++i)
      QCOMPARE(tree(&form)->topLevelItem(i)->isHidden(), i % 4 == 2);
    form.findChild<QLineEdit *>("searchLineEdit")->clear();
    for (int i = 0; i < 12; ++i)
      QVERIFY(!tree(&form)->topLevelItem(i)->isHidden());
  }

  // The number column is as wide as its digits and one more, and never so
  // narrow that the header's "No" is cut (it read "Nc" with few sets).
  void numberColumnShowsItsHeader_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("rows");
    QTest::newRow("table, one set") << int(PS::TABLE) << 1;
    QTest::newRow("table, twelve sets") << int(PS::TABLE) << 12;
    QTest::newRow("drum, 150 sets") << int(PS::DRUM) << 150;
  }
  void numberColumnShowsItsHeader() {
    QFETCH(int, category);
    QFETCH(int, rows);
    Env env;
    QByteArray names;
    for (int i = 0; i < rows; ++i)
      names += "set" + QByteArray::number(i) + '\n';
    env.list(category, 0, names, uint(rows));
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::Category(category), nullptr, false));
    QTreeWidget *list = tree(form.get());
    QCOMPARE(list->headerItem()->text(0), QString("No"));
    const int shown = list->topLevelItemCount();
    QVERIFY(shown > 0);
    const int digits = QString::number(shown).size();
    const int numbers = (digits + 1) * QFontMetrics(list->font()).horizontalAdvance('8');
    QVERIFY(list->columnWidth(0) >= headerNeeds(list, 0));
    QCOMPARE(list->columnWidth(0), qMax(numbers, headerNeeds(list, 0)));
    QCOMPARE(list->header()->sectionSize(0), list->columnWidth(0));
    if (category == PS::TABLE && rows == 12) {
      form->show();
      QVERIFY(QTest::qWaitForWindowExposed(form.get()));
      vqtest::shoot(*list, "editorform-list-header");
    }
  }

  void memTypeOfName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("Preset") << "Preset" << 0;
    QTest::newRow("Work") << "Work" << 3;
    QTest::newRow("PRESET2") << "PRESET2" << 2;
    QTest::newRow("user") << "user" << 1;
    QTest::newRow("Dwl") << "Dwl" << 4;
    QTest::newRow("unknown") << "Special" << 5;
    QTest::newRow("empty") << "" << 5;
  }
  void memTypeOfName() {
    QFETCH(QString, name);
    QFETCH(int, type);
    QCOMPARE(EditorFormBase::memTypeOfName(name), type);
  }

  void stepsAndSelection() {
    Env env;
    env.folder(PS::DRUM);
    env.list(PS::DRUM, 0, "a\nb\nc\n", 3);
    DrumEditor form;
    form.initializeForm();
    QCOMPARE(form.currentPsName(), QString("a"));
    QVERIFY(trigger(&form, "Set Editing Ps File Down"));
    QCOMPARE(form.currentPsName(), QString("b"));
    QCOMPARE(tree(&form)->selectedItems().size(), 1);
    QVERIFY(trigger(&form, "Set Editing Ps File Up"));
    QVERIFY(trigger(&form, "Set Editing Ps File Up")); // above the first row: none
    QCOMPARE(form.currentPsName(), QString());
    form.selectPsFileByName("c");
    QCOMPARE(form.currentPsName(), QString("c"));
    form.selectPsFileByName("zzz");
    QCOMPARE(form.currentPsName(), QString("c"));
  }

  // Edits go to the unsaved buffer (row yellow), survive changing rows,
  // and leave it on Save Overwrite or Reset Current Data.
  void unsavedBuffer() {
    Env env;
    const QString file = env.writeSet(PS::DRUM, "a", {{kDrumLevel, "100"}});
    env.writeSet(PS::DRUM, "b", {{kDrumLevel, "20"}});
    env.list(PS::DRUM, 0, "a\nb\n", 2);
    EditorFormBase *form = openEditorForm(PS::DRUM, nullptr, false);
    QVERIFY(form);
    std::unique_ptr<EditorFormBase> owner(form);
    auto *c = form->psDataContainer();
    QVERIFY(!c->isLocked());
    QCOMPARE(c->valueForKey(kDrumLevel), QString("100"));
    QVERIFY(form->screen()->isEnabled());

    c->setValueForKey("90", kDrumLevel);
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    QVERIFY(rowHighlighted(form, 0));
    QVERIFY(!rowHighlighted(form, 1));
    c->setValueForKey("80", kDrumLevel);
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});

    form->selectPsFile(1);
    QCOMPARE(c->valueForKey(kDrumLevel), QString("20"));
    form->selectPsFile(0);
    QCOMPARE(c->valueForKey(kDrumLevel), QString("80")); // from the buffer
    QCOMPARE(readFile(file), QByteArray(kDrumLevel.toUtf8() + "\t100\n"));

    QVERIFY(trigger(form, "Save Overwrite"));
    QCOMPARE(readFile(file), QByteArray(kDrumLevel.toUtf8() + "\t80\n"));
    QVERIFY(form->unsavedPsNames().isEmpty());
    QVERIFY(!rowHighlighted(form, 0));

    c->setValueForKey("70", kDrumLevel);
    QVERIFY(rowHighlighted(form, 0));
    QVERIFY(trigger(form, "Reset Current Data"));
    QCOMPARE(c->valueForKey(kDrumLevel), QString("80"));
    QVERIFY(!rowHighlighted(form, 0));
    QVERIFY(form->unsavedPsNames().isEmpty());

    // Committing writes the buffered bytes whole and drops the entry.
    c->setValueForKey("60", kDrumLevel);
    form->commitUnsavedBuffer("a");
    QCOMPARE(readFile(file), QByteArray(kDrumLevel.toUtf8() + "\t60\n"));
    QVERIFY(form->unsavedPsNames().isEmpty());
  }

  // A buffered set whose file cannot be written keeps its buffer.
  void failedWriteKeepsBuffer() {
    Env env;
    const QString folder = env.folder(PS::DRUM);
    env.writeSet(PS::DRUM, "a", {{kDrumLevel, "100"}});
    env.list(PS::DRUM, 0, "a\n", 1);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    form->psDataContainer()->setValueForKey("90", kDrumLevel);
    // The set's file becomes a folder: it cannot be replaced.
    const QString path = form->psFilePath("a");
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    form->commitUnsavedBuffer("a");
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    QVERIFY(trigger(form.get(), "Save Overwrite")); // asks for another name: none given
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    QVERIFY(rowHighlighted(form.get(), 0));
    Q_UNUSED(folder);
  }

  // A change that cannot be written to the unsaved buffer (its temporary
  // folder cannot be made) is told to the user and its row is kept, so
  // choosing another row does not reload the set over the change; once the
  // folder can be written the change is buffered and the row may change.
  void unbufferedChangeKeepsRow() {
    Env env;
    env.writeSet(PS::DRUM, "a", {{kDrumLevel, "100"}});
    env.writeSet(PS::DRUM, "b", {{kDrumLevel, "20"}});
    env.list(PS::DRUM, 0, "a\nb\n", 2);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    auto *c = form->psDataContainer();
    const QString blocker = env.dir.filePath("not-a-folder");
    QVERIFY(writeFile(blocker, "x"));
    // Under a regular file the folder cannot be made, even by root.
    const QString former = EditorFormBase::setUnsavedBufferFolder(blocker + "/buffer");
    struct Restore {
      QString folder;
      ~Restore() { EditorFormBase::setUnsavedBufferFolder(folder); }
    } restore{former};

    c->setValueForKey("90", kDrumLevel);
    QVERIFY(form->unsavedPsNames().isEmpty());
    QCOMPARE(env.boxes->shown.size(), 1);
    QVERIFY(env.boxes->shown.at(0).text.contains("\"a\" could not be kept"));
    c->setValueForKey("80", kDrumLevel); // told once per set
    QCOMPARE(env.boxes->shown.size(), 1);

    form->selectPsFile(1);
    QCOMPARE(env.boxes->shown.size(), 2);
    QCOMPARE(env.boxes->shown.at(1).icon, QMessageBox::Warning);
    QCOMPARE(form->currentPsName(), QString("a"));
    QCOMPARE(tree(form.get())->selectedItems().size(), 1);
    QCOMPARE(tree(form.get())->selectedItems().at(0)->text(1), QString("a"));
    QCOMPARE(c->valueForKey(kDrumLevel), QString("80"));
    auto box = kiv::lorb::gui::QtMessagePresenter::createBox(env.boxes->shown.at(1));
    box->show(); // lays the text out as the user sees it
    vqtest::shoot(*box, "editorform_unbuffered_warning");
    box->hide();

    EditorFormBase::setUnsavedBufferFolder(former);
    form->selectPsFile(1);
    QCOMPARE(env.boxes->shown.size(), 2);
    QCOMPARE(form->currentPsName(), QString("b"));
    QCOMPARE(c->valueForKey(kDrumLevel), QString("20"));
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    QVERIFY(rowHighlighted(form.get(), 0));
    form->selectPsFile(0);
    QCOMPARE(c->valueForKey(kDrumLevel), QString("80"));
  }

  // Fault 3: with the buffer's folder full (file size limit 0 or 200
  // bytes), a change that cannot be buffered is told and kept on its row;
  // an older buffer of the set stays whole; no empty buffer stands for the
  // set, so the set's file is never replaced by defaults.  Each warning and
  // the failed save give the system's reason ("File too large"), also where
  // the write stopped part-way at 200 bytes.
  void fullBufferFolderKeepsChange_data() {
    QTest::addColumn<quint64>("limit");
    QTest::addColumn<bool>("bufferedBefore");
    for (quint64 limit : {quint64(0), quint64(200)})
      for (bool before : {false, true})
        QTest::newRow(qPrintable(QString("limit %1, %2").arg(limit).arg(before ? "buffered before" : "clean")))
            << limit << before;
  }
  void fullBufferFolderKeepsChange() {
    QFETCH(quint64, limit);
    QFETCH(bool, bufferedBefore);
    const QString reason = QString::fromLocal8Bit(strerror(EFBIG));
    Env env;
    MessageService service;
    const QString file = env.writeSet(PS::DRUM, "a", drumLevels("100"));
    const QByteArray good = readFile(file);
    QVERIFY(good.size() > 400);
    env.writeSet(PS::DRUM, "b", {{kDrumLevel, "20"}});
    env.list(PS::DRUM, 0, "a\nb\n", 2);
    BufferFolder buffer;
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    auto *c = form->psDataContainer();
    if (bufferedBefore) {
      c->setValueForKey("95", kDrumLevel);
      QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    }
    {
      vqtest::FileSizeLimit full(limit);
      QVERIFY(full.isActive());
      c->setValueForKey("90", kDrumLevel);
      QCOMPARE(env.boxes->shown.size(), 1);
      QVERIFY2(env.boxes->shown.at(0).text.contains("\"a\" could not be kept"),
               qPrintable(env.boxes->shown.at(0).text));
      QVERIFY2(env.boxes->shown.at(0).text.contains(": " + reason), qPrintable(env.boxes->shown.at(0).text));

      QCOMPARE(form->unsavedPsNames(), bufferedBefore ? QStringList{"a"} : QStringList());
      QCOMPARE(buffer.files().size(), bufferedBefore ? 1 : 0);
      form->selectPsFile(1); // the row holds the change: it stays, told again
      QCOMPARE(env.boxes->shown.size(), 2);
      QVERIFY2(env.boxes->shown.at(1).text.contains(": " + reason), qPrintable(env.boxes->shown.at(1).text));
      QCOMPARE(form->currentPsName(), QString("a"));
      QCOMPARE(c->valueForKey(kDrumLevel), QString("90"));
      QVERIFY(trigger(form.get(), "Save Overwrite")); // cannot be written either: told why
      QCOMPARE(env.boxes->shown.size(), 3);
      QVERIFY2(env.boxes->shown.at(2).text.startsWith("File Write Error\n" + file),
               qPrintable(env.boxes->shown.at(2).text));
      QVERIFY2(env.boxes->shown.at(2).text.endsWith(": " + reason), qPrintable(env.boxes->shown.at(2).text));
    }
    QCOMPARE(readFile(file), good);
    if (QTest::currentDataTag() == QString("limit 200, clean")) { // taken with room to save it
      auto box = kiv::lorb::gui::QtMessagePresenter::createBox(env.boxes->shown.at(0));
      box->show(); // lays the text out as the user sees it
      vqtest::shoot(*box, "editorform_buffer_not_written");
      box->hide();
    }
    // Room again: leaving the row buffers the change, coming back shows it
    // with every other value, and saving writes it.
    form->selectPsFile(1);
    QCOMPARE(form->currentPsName(), QString("b"));
    form->selectPsFile(0);
    QCOMPARE(c->valueForKey(kDrumLevel), QString("90"));
    QCOMPARE(c->valueForKey("12|DRUM_DRUM_INSTRUMENTS_VOLUME|0"), QString("100"));
    QVERIFY(trigger(form.get(), "Save Overwrite"));
    QList<QByteArray> lines = readFile(file).split('\n');
    QList<QByteArray> expected = good.split('\n');
    expected.replace(expected.indexOf(kDrumLevel.toUtf8() + "\t100"), kDrumLevel.toUtf8() + "\t90");
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(lines, expected);
    QVERIFY(form->unsavedPsNames().isEmpty());
  }

  // Fault 3: a buffer that lost its content afterwards (cut short, removed)
  // is not shown as the set, and neither "Save Overwrite" nor a commit
  // writes it over the set's file; "Reset Current Data" shows the file.
  void damagedBufferNeverSaved_data() {
    QTest::addColumn<bool>("removed");
    QTest::newRow("cut short") << false;
    QTest::newRow("removed") << true;
  }
  void damagedBufferNeverSaved() {
    QFETCH(bool, removed);
    Env env;
    const QString file = env.writeSet(PS::DRUM, "a", drumLevels("100"));
    const QByteArray good = readFile(file);
    env.writeSet(PS::DRUM, "b", {{kDrumLevel, "20"}});
    env.list(PS::DRUM, 0, "a\nb\n", 2);
    BufferFolder buffer;
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    auto *c = form->psDataContainer();
    c->setValueForKey("90", kDrumLevel);
    QCOMPARE(buffer.files().size(), 1);
    const QString temp = QDir(buffer.dir.path()).filePath(buffer.files().first());
    if (removed) {
      QVERIFY(QFile::remove(temp));
    } else {
      QFile cut(temp);
      QVERIFY(cut.resize(0));
    }
    form->selectPsFile(1);
    form->selectPsFile(0);
    QCOMPARE(env.boxes->shown.size(), 1);
    QVERIFY2(env.boxes->shown.at(0).text.contains("could not be read back"),
             qPrintable(env.boxes->shown.at(0).text));
    QVERIFY(!form->screen()->isEnabled());
    QVERIFY(rowHighlighted(form.get(), 0));
    QVERIFY(trigger(form.get(), "Save Overwrite"));
    QCOMPARE(env.boxes->shown.size(), 2);
    QCOMPARE(env.boxes->shown.at(1).text, QString("\"a\" is not loaded: nothing is saved."));
    QCOMPARE(readFile(file), good);
    form->commitUnsavedBuffer("a");
    QCOMPARE(readFile(file), good);
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    QVERIFY(trigger(form.get(), "Reset Current Data"));
    QVERIFY(form->screen()->isEnabled());
    QCOMPARE(c->valueForKey(kDrumLevel), QString("100"));
    QVERIFY(form->unsavedPsNames().isEmpty());
    QVERIFY(!rowHighlighted(form.get(), 0));
  }

  // Importing a file onto another row leaves the unsaved buffers
  // of the other sets as they are.  The imported set's own unsaved changes
  // are named in the question and, answered Yes, give way to the import:
  // its row is selected and shows the imported values.
  void importKeepsUnsavedBuffers_data() {
    QTest::addColumn<bool>("ownFile");
    QTest::newRow("the set's own file") << true;
    QTest::newRow("an outside file of the set's name") << false;
  }
  void importKeepsUnsavedBuffers() {
    QFETCH(bool, ownFile);
    Env env;
    const QString file = env.writeSet(PS::DRUM, "a", {{kDrumLevel, "10"}});
    env.writeSet(PS::DRUM, "b", {{kDrumLevel, "20"}});
    env.writeSet(PS::DRUM, "c", {{kDrumLevel, "30"}});
    env.list(PS::DRUM, 0, "a\nb\nc\n", 3);
    const QString outside = env.dir.filePath("elsewhere/a.drum");
    QVERIFY(writeFile(outside, kDrumLevel.toUtf8() + "\t11\n"));
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    auto *c = form->psDataContainer();
    c->setValueForKey("99", kDrumLevel);
    form->selectPsFile(2);
    c->setValueForKey("33", kDrumLevel);
    QCOMPARE(form->unsavedPsNames().size(), 2);
    form->selectPsFile(1);
    env.boxes->answers = {QMessageBox::Yes}; // replace the set a
    kiv::lorb::gui::FileChooser::setOpenFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) { return ownFile ? file : outside; });
    QVERIFY(trigger(form.get(), "Import Existing File"));
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().text,
             QString("a is already exists. Replace it?\na has unsaved changes; Yes discards them."));
    QCOMPARE(rowNames(form.get()), QStringList({"a", "b", "c"}));
    QCOMPARE(form->currentPsName(), QString("a"));
    QCOMPARE(c->valueForKey(kDrumLevel), QString(ownFile ? "10" : "11"));
    QCOMPARE(form->unsavedPsNames(), QStringList{"c"});
    QVERIFY(!rowHighlighted(form.get(), 0));
    QVERIFY(!rowHighlighted(form.get(), 1));
    QVERIFY(rowHighlighted(form.get(), 2));
    form->selectPsFile(1);
    QCOMPARE(c->valueForKey(kDrumLevel), QString("20"));
    form->selectPsFile(2);
    QCOMPARE(c->valueForKey(kDrumLevel), QString("33"));
  }

  // Fault 5: closing a form with unsaved sets lists them in the unsaved-file
  // dialog, every set ticked; OK saves the ticked ones and closes, Cancel
  // keeps the form open and saves nothing.
  void closeAsksAboutUnsavedSets_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("quit"); // every window closed, as quitting the program does
    QTest::addColumn<QStringList>("untick");
    QTest::addColumn<bool>("blocked"); // the category folder cannot be written
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QStringList>("saved");
    QTest::newRow("OK") << true << false << QStringList() << false << true << QStringList({"a", "b"});
    QTest::newRow("OK, b unticked") << true << false << QStringList{"b"} << false << true << QStringList{"a"};
    QTest::newRow("Cancel") << false << false << QStringList() << false << false << QStringList();
    QTest::newRow("OK, not writable") << true << false << QStringList() << true << false << QStringList();
    QTest::newRow("quit, OK") << true << true << QStringList() << false << true << QStringList({"a", "b"});
    QTest::newRow("quit, Cancel") << false << true << QStringList() << false << false << QStringList();
  }
  void closeAsksAboutUnsavedSets() {
    QFETCH(bool, ok);
    QFETCH(bool, quit);
    QFETCH(QStringList, untick);
    QFETCH(bool, blocked);
    QFETCH(bool, closed);
    QFETCH(QStringList, saved);
    Env env;
    MessageService service;
    const QString fileA = env.writeSet(PS::DRUM, "a", {{kDrumLevel, "10"}});
    const QString fileB = env.writeSet(PS::DRUM, "b", {{kDrumLevel, "20"}});
    env.list(PS::DRUM, 0, "a\nb\nc\n", 3);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM));
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto *c = form->psDataContainer();
    form->selectPsFile(1);
    c->setValueForKey("22", kDrumLevel);
    form->selectPsFile(0);
    c->setValueForKey("11", kDrumLevel);
    if (blocked) {
      QVERIFY(QFile::remove(fileA));
      QVERIFY(QDir().mkpath(fileA)); // a folder where the set's file was
    }
    QStringList listed;
    QString label;
    int asked = 0;
    FormDialogs::setExecHandler([&](QDialog *d) {
      ++asked;
      label = d->findChild<QLabel *>("label")->text();
      for (QCheckBox *box : d->findChildren<QCheckBox *>()) {
        listed << box->text() + (box->isChecked() ? "+" : "-");
        if (untick.contains(box->property("baseName").toString()))
          box->setChecked(false);
      }
      d->show();
      vqtest::shoot(*d, "editorform_unsaved_on_close");
      auto *buttons = d->findChild<QDialogButtonBox *>("buttonBox");
      QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
      return d->result();
    });
    if (quit)
      QApplication::closeAllWindows();
    else
      QCOMPARE(form->close(), closed);
    QCOMPARE(asked, 1);
    QCOMPARE(label, QString("Unsaved Files Exist. Please Check Saving File."));
    QCOMPARE(listed, QStringList({"a.drum+", "b.drum+"}));
    QCOMPARE(form->isVisible(), !closed);
    if (!blocked)
      QCOMPARE(readFile(fileA), QByteArray(kDrumLevel.toUtf8() + (saved.contains("a") ? "\t11\n" : "\t10\n")));
    QCOMPARE(readFile(fileB), QByteArray(kDrumLevel.toUtf8() + (saved.contains("b") ? "\t22\n" : "\t20\n")));
    QStringList left = form->unsavedPsNames();
    left.sort();
    QStringList expectedLeft({"a", "b"});
    for (const QString &name : saved)
      expectedLeft.removeAll(name);
    QCOMPARE(left, expectedLeft);
    QCOMPARE(env.boxes->shown.size(), blocked ? 1 : 0);
    if (blocked)
      QVERIFY2(env.boxes->shown.at(0).text.startsWith("File Write Error\n" + fileA),
               qPrintable(env.boxes->shown.at(0).text));
    // Nothing unsaved left (or never): closing asks nothing.
    if (!closed) {
      asked = 0;
      form->commitUnsavedBuffer("b");
      form->discardUnsavedBuffer("a");
      QVERIFY(form->close());
      QCOMPARE(asked, 0);
    }
  }

  // Fault 6: a set file that cannot be written is reported with its path
  // and the system's reason before "Save As ..." asks for another name;
  // "Create New File" lists the name that was written in the end.
  void failedSaveSaysWhy_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<bool>("blocked"); // the category folder is a plain file
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("rows");
    const QString longName(300, QLatin1Char('n'));
    QTest::newRow("create: 300-character name") << "Create New File" << longName << false
                                                << "File name too long" << QStringList({"a", "Short1"});
    QTest::newRow("create: folder not writable") << "Create New File" << "x" << true
                                                 << "" << QStringList({"a", "//NA"});
    QTest::newRow("save: file is a folder") << "Save Overwrite" << "" << false
                                            << "" << QStringList({"a", "//NA"});
  }
  void failedSaveSaysWhy() {
    QFETCH(QString, command);
    QFETCH(QString, firstName);
    QFETCH(bool, blocked);
    QFETCH(QString, reason);
    QFETCH(QStringList, rows);
    Env env;
    MessageService service;
    const QString folder = env.folder(PS::DRUM);
    env.writeSet(PS::DRUM, "a", {{kDrumLevel, "100"}});
    const QString list = env.list(PS::DRUM, 0, "a\n//NA\n", 2);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    QString failing;
    if (command == "Save Overwrite") {
      failing = form->psFilePath("a");
      QVERIFY(QFile::remove(failing));
      QVERIFY(QDir().mkpath(failing));
    } else {
      form->selectPsFile(1);
      failing = form->psFilePath(firstName);
    }
    if (blocked) {
      const QString plain = env.dir.filePath("plain");
      QVERIFY(writeFile(plain, "x"));
      env.set(env.key(PS::DRUM, ToneEditorSettings::Directory), plain);
      failing = form->psFilePath(firstName);
    }
    env.typedNames = firstName.isEmpty() ? QStringList{"Short1"} : QStringList{firstName, "Short1"};
    QVERIFY(trigger(form.get(), command));
    // One message per name that failed, each naming the file and the reason.
    const int failures = blocked ? 2 : 1;
    QCOMPARE(env.boxes->shown.size(), failures);
    const auto &first = env.boxes->shown.at(0);
    QCOMPARE(first.title, QString("Error"));
    QVERIFY2(first.text.startsWith("File Write Error\n" + failing), qPrintable(first.text));
    QVERIFY2(first.text.contains(": "), qPrintable(first.text)); // the system's text follows
    if (!reason.isEmpty())
      QVERIFY2(first.text.contains(reason), qPrintable(first.text));
    if (QTest::currentDataTag() == QString("create: 300-character name")) {
      auto box = kiv::lorb::gui::QtMessagePresenter::createBox(first);
      box->show(); // lays the text out as the user sees it
      vqtest::shoot(*box, "editorform_save_failed_long_name");
      box->hide();
    }
    QCOMPARE(QFile::exists(QDir(folder).filePath("Short1.drum")), !blocked);
    QCOMPARE(rowNames(form.get()), rows);
    QCOMPARE(readFile(list), rows.join('\n').toUtf8() + '\n');
    if (command == "Create New File" && !blocked) {
      QCOMPARE(form->currentPsName(), QString("Short1"));
      QVERIFY(form->screen()->isEnabled());
    }
    QVERIFY(env.typedNames.isEmpty());
  }

  void createNewFile() {
    Env env;
    const QString folder = env.folder(PS::DRUM);
    env.writeSet(PS::DRUM, "a", {{kDrumLevel, "100"}});
    const QString list = env.list(PS::DRUM, 0, "a\n//NA\n", 2);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    form->selectPsFile(1);
    QVERIFY(!form->screen()->isEnabled()); // a placeholder row is never loaded
    env.typedNames = QStringList{"a", "../x", "new"};
    QVERIFY(trigger(form.get(), "Create New File"));
    QCOMPARE(env.boxes->shown.size(), 2);
    QCOMPARE(env.boxes->shown.at(0).title, QString("warning"));
    QCOMPARE(env.boxes->shown.at(0).text, QString("a is already exists."));
    QCOMPARE(env.boxes->shown.at(1).text, QString("../x is not a valid file name."));
    QVERIFY(QFile::exists(QDir(folder).filePath("new.drum")));
    QVERIFY(!QFile::exists(QDir(folder).filePath("../x.drum")));
    QCOMPARE(readFile(list), QByteArray("a\nnew\n"));
    QCOMPARE(form->currentPsName(), QString("new"));
    QVERIFY(form->screen()->isEnabled());
  }

  void importCopiesIntoFolder() {
    Env env;
    const QString folder = env.folder(PS::DRUM);
    env.writeSet(PS::DRUM, "a", {{kDrumLevel, "100"}});
    env.writeSet(PS::DRUM, "taken", {{kDrumLevel, "1"}});
    const QString list = env.list(PS::DRUM, 0, "a\n//NA\n", 2);
    const QString outside = env.dir.filePath("elsewhere/imp.drum");
    writeFile(outside, kDrumLevel.toUtf8() + "\t33\n");
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    form->selectPsFile(1);
    QString answer = outside;
    kiv::lorb::gui::FileChooser::setOpenFileHandler(
        [&](QWidget *, const QString &caption, const QString &, const QString &filter) {
          [&] {
            QCOMPARE(caption, QString("Select Import File"));
            QCOMPARE(filter, QString("ps files (*.drum);;all files (*.*)"));
          }();
          return answer;
        });
    QVERIFY(trigger(form.get(), "Import Existing File"));
    QCOMPARE(readFile(QDir(folder).filePath("imp.drum")), readFile(outside));
    QCOMPARE(readFile(list), QByteArray("a\nimp\n"));
    QCOMPARE(form->currentPsName(), QString("imp"));
    QCOMPARE(form->psDataContainer()->valueForKey(kDrumLevel), QString("33"));

    // A file of a name the folder has: asked first; No keeps the folder's.
    const QString other = env.dir.filePath("elsewhere/taken.drum");
    writeFile(other, kDrumLevel.toUtf8() + "\t44\n");
    answer = other;
    env.boxes->answers = {QMessageBox::No};
    QVERIFY(trigger(form.get(), "Import Existing File"));
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().text, QString("taken is already exists. Replace it?"));
    QCOMPARE(readFile(QDir(folder).filePath("taken.drum")), QByteArray(kDrumLevel.toUtf8() + "\t1\n"));
    QCOMPARE(readFile(list), QByteArray("a\nimp\n"));
    env.boxes->answers = {QMessageBox::Yes};
    QVERIFY(trigger(form.get(), "Import Existing File"));
    QCOMPARE(readFile(QDir(folder).filePath("taken.drum")), readFile(other));
    QCOMPARE(readFile(list), QByteArray("a\ntaken\n"));

    // A cancelled dialog does nothing.
    answer.clear();
    QVERIFY(trigger(form.get(), "Import Existing File"));
    QCOMPARE(readFile(list), QByteArray("a\ntaken\n"));
  }

  // Importing a file over a listed set: the folder's file, the shown
  // values and the list all end with the imported set, named once.  A set
  // with unsaved changes is asked about with those changes named; Yes
  // drops them (they would otherwise be shown and saved over the import),
  // No keeps everything as it was.
  void importOverUnsavedSetKeepsImport_data() {
    QTest::addColumn<int>("importRow"); // the row the import runs on
    QTest::addColumn<bool>("edited");   // r2 holds unsaved changes (20)
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("fileAfter");  // r2's file
    QTest::addColumn<QString>("shownAfter"); // the shown set's level
    QTest::addColumn<QString>("currentAfter");
    QTest::addColumn<QStringList>("unsavedAfter");
    const QString asked = "r2 is already exists. Replace it?";
    const QString askedUnsaved = asked + "\nr2 has unsaved changes; Yes discards them.";
    QTest::newRow("other row, unsaved, Yes") << 0 << true << int(QMessageBox::Yes) << askedUnsaved << "30"
                                             << "30" << "r2" << QStringList{};
    QTest::newRow("other row, unsaved, No") << 0 << true << int(QMessageBox::No) << askedUnsaved << "10"
                                            << "5" << "r1" << QStringList{"r2"};
    QTest::newRow("other row, clean, Yes") << 0 << false << int(QMessageBox::Yes) << asked << "30" << "30"
                                           << "r2" << QStringList{};
    QTest::newRow("own row, unsaved, Yes") << 1 << true << int(QMessageBox::Yes) << askedUnsaved << "30"
                                           << "30" << "r2" << QStringList{};
    QTest::newRow("own row, unsaved, No") << 1 << true << int(QMessageBox::No) << askedUnsaved << "10"
                                          << "20" << "r2" << QStringList{"r2"};
  }
  void importOverUnsavedSetKeepsImport() {
    QFETCH(int, importRow);
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QString, fileAfter);
    QFETCH(QString, shownAfter);
    QFETCH(QString, currentAfter);
    QFETCH(QStringList, unsavedAfter);
    Env env;
    const QString r1 = env.writeSet(PS::DRUM, "r1", {{kDrumLevel, "5"}});
    const QString r2 = env.writeSet(PS::DRUM, "r2", {{kDrumLevel, "10"}});
    const QString list = env.list(PS::DRUM, 0, "r1\nr2\n", 2);
    const QString outside = env.dir.filePath("elsewhere/r2.drum");
    QVERIFY(writeFile(outside, kDrumLevel.toUtf8() + "\t30\n"));
    const bool picture = QTest::currentDataTag() == QString("other row, unsaved, Yes");
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, picture));
    auto *c = form->psDataContainer();
    if (edited) {
      form->selectPsFile(1);
      c->setValueForKey("20", kDrumLevel);
      QCOMPARE(form->unsavedPsNames(), QStringList{"r2"});
    }
    form->selectPsFile(importRow);
    kiv::lorb::gui::FileChooser::setOpenFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) { return outside; });
    env.boxes->answers = {QMessageBox::StandardButton(answer)};
    QVERIFY(trigger(form.get(), "Import Existing File"));
    QCOMPARE(readFile(r2), QByteArray(kDrumLevel.toUtf8() + "\t" + fileAfter.toUtf8() + "\n"));
    QCOMPARE(readFile(r1), QByteArray(kDrumLevel.toUtf8() + "\t5\n"));
    QCOMPARE(c->valueForKey(kDrumLevel), shownAfter);
    QCOMPARE(rowNames(form.get()), QStringList({"r1", "r2"}));
    QCOMPARE(readFile(list), QByteArray("r1\nr2\n"));
    QCOMPARE(form->currentPsName(), currentAfter);
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().text, question);
    QCOMPARE(env.boxes->shown.first().defaultButton, QMessageBox::No);
    QVERIFY(form->screen()->isEnabled());
    QCOMPARE(form->unsavedPsNames(), unsavedAfter);
    QCOMPARE(rowHighlighted(form.get(), 1), !unsavedAfter.isEmpty());
    if (picture) {
      vqtest::shoot(*form, "editorform_after_import_over_unsaved");
      auto box = kiv::lorb::gui::QtMessagePresenter::createBox(env.boxes->shown.first());
      box->show(); // lays the text out as the user sees it
      vqtest::shoot(*box, "editorform_import_over_unsaved_question");
      box->hide();
    }

    // Saving the shown set writes what the screen shows.
    QVERIFY(trigger(form.get(), "Save Overwrite"));
    QCOMPARE(readFile(form->psFilePath(currentAfter)),
             QByteArray(kDrumLevel.toUtf8() + "\t" + shownAfter.toUtf8() + "\n"));
    QCOMPARE(env.boxes->shown.size(), 1);
  }

  // A set whose row a new or imported set takes leaves the list: with
  // unsaved changes it is asked about first, those changes named.  No keeps
  // the list, the set and its changes; Yes drops the changes with the set,
  // so none are left over for the close to offer.  A set that stays in the
  // list (the import selects the row that already names its set) is not
  // asked about.
  void unsavedSetLeavingListAsked_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("source"); // the typed name, or the imported file's name
    QTest::addColumn<bool>("edited");    // a holds unsaved changes (11)
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("rowsAfter");
    QTest::addColumn<QStringList>("unsavedAfter");
    QTest::addColumn<QString>("shownAfter"); // the shown set's level; empty: not checked
    const auto asked = [](const QString &source) {
      return QStringList{QStringLiteral("Replace a with %1 in the list?\n"
                                        "a has unsaved changes; Yes discards them.")
                             .arg(source)};
    };
    // The command, the set it puts in a's place, and that set's level
    // (empty: a new set of defaults).
    const QList<std::tuple<QString, QString, QString>> commands{{"Create New File", "n1", ""},
                                                                {"Import Existing File", "c", "30"}};
    for (const auto &command : commands) {
      const QString name = std::get<0>(command);
      const QString source = std::get<1>(command);
      const QString level = std::get<2>(command);
      const QStringList replaced{source, "b"};
      QTest::newRow(qPrintable(name + ", Yes")) << name << source << true << int(QMessageBox::Yes)
                                                << asked(source) << replaced << QStringList{} << level;
      QTest::newRow(qPrintable(name + ", No")) << name << source << true << int(QMessageBox::No)
                                               << asked(source) << QStringList{"a", "b"} << QStringList{"a"}
                                               << "11";
      QTest::newRow(qPrintable(name + ", clean")) << name << source << false << int(QMessageBox::No)
                                                  << QStringList{} << replaced << QStringList{} << level;
    }
    QTest::newRow("import of a listed set: a stays") << "Import Existing File" << "b" << true << int(QMessageBox::Yes)
                                                      << QStringList{"b is already exists. Replace it?"}
                                                      << QStringList{"a", "b"} << QStringList{"a"} << "40";
  }
  void unsavedSetLeavingListAsked() {
    QFETCH(QString, command);
    QFETCH(QString, source);
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, rowsAfter);
    QFETCH(QStringList, unsavedAfter);
    QFETCH(QString, shownAfter);
    Env env;
    const QString fileA = env.writeSet(PS::DRUM, "a", {{kDrumLevel, "10"}});
    env.writeSet(PS::DRUM, "b", {{kDrumLevel, "20"}});
    const QString list = env.list(PS::DRUM, 0, "a\nb\n", 2);
    QVERIFY(writeFile(env.dir.filePath("elsewhere/c.drum"), kDrumLevel.toUtf8() + "\t30\n"));
    QVERIFY(writeFile(env.dir.filePath("elsewhere/b.drum"), kDrumLevel.toUtf8() + "\t40\n"));
    const bool picture = QTest::currentDataTag() == QString("Create New File, Yes");
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, picture));
    auto *c = form->psDataContainer();
    if (edited)
      c->setValueForKey("11", kDrumLevel);
    QCOMPARE(form->currentPsName(), QString("a"));
    env.typedNames = QStringList{source};
    kiv::lorb::gui::FileChooser::setOpenFileHandler([&](QWidget *, const QString &, const QString &,
                                                        const QString &) {
      return env.dir.filePath("elsewhere/" + source + ".drum");
    });
    env.boxes->answers = {QMessageBox::StandardButton(answer)};
    QVERIFY(trigger(form.get(), command));
    QCOMPARE(shownTexts(env), boxes);
    for (const auto &box : env.boxes->shown) {
      QCOMPARE(box.icon, QMessageBox::Question);
      QCOMPARE(box.defaultButton, QMessageBox::No);
    }
    if (picture && !env.boxes->shown.isEmpty()) {
      auto box = kiv::lorb::gui::QtMessagePresenter::createBox(env.boxes->shown.first());
      box->show(); // lays the text out as the user sees it
      vqtest::shoot(*box, "editorform_unsaved_set_leaving_list");
      box->hide();
    }
    QCOMPARE(rowNames(form.get()), rowsAfter);
    QCOMPARE(readFile(list), rowsAfter.join('\n').toUtf8() + '\n');
    QCOMPARE(form->unsavedPsNames(), unsavedAfter);
    const bool kept = rowsAfter.first() == "a";
    QCOMPARE(QFile::exists(form->psFilePath(source)), !kept || source == "b");
    if (!shownAfter.isEmpty())
      QCOMPARE(c->valueForKey(kDrumLevel), shownAfter);
    // Yes discards a's changes, it does not save them.
    QCOMPARE(readFile(fileA), QByteArray(kDrumLevel.toUtf8() + "\t10\n"));
    if (kept) {
      QVERIFY(rowHighlighted(form.get(), 0) == edited);
      form->selectPsFile(1);
      form->selectPsFile(0);
      QCOMPARE(c->valueForKey(kDrumLevel), QString(edited ? "11" : "10"));
    }
    // Closing offers only the changes of sets still listed.
    int closeAsked = 0;
    FormDialogs::setExecHandler([&](QDialog *d) {
      ++closeAsked;
      d->reject();
      return int(QDialog::Rejected);
    });
    form->close();
    QCOMPARE(closeAsked, unsavedAfter.isEmpty() ? 0 : 1);
  }

  // A new set written under another name than the one typed (that one
  // could not be written) may take the entry of a set the name typed would
  // have left listed: that set's unsaved changes are asked about then.
  void createUnderOtherNameAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("rowsAfter");
    QTest::addColumn<QStringList>("unsavedAfter");
    QTest::addColumn<QString>("shownAfter"); // empty: not checked
    QTest::newRow("Yes") << int(QMessageBox::Yes) << QStringList{"Short1", "long"} << QStringList{} << "";
    QTest::newRow("No") << int(QMessageBox::No) << QStringList{"a", "long"} << QStringList{"a"} << "11";
  }
  void createUnderOtherNameAsks() {
    QFETCH(int, answer);
    QFETCH(QStringList, rowsAfter);
    QFETCH(QStringList, unsavedAfter);
    QFETCH(QString, shownAfter);
    Env env;
    MessageService service;
    const QString longName(300, QLatin1Char('n'));
    rowsAfter.replaceInStrings("long", longName);
    env.writeSet(PS::DRUM, "a", {{kDrumLevel, "10"}});
    const QString list = env.list(PS::DRUM, 0, "a\n" + longName.toUtf8() + "\n", 2);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    auto *c = form->psDataContainer();
    c->setValueForKey("11", kDrumLevel);
    // The long name is listed (its file missing): a would stay listed.
    env.typedNames = QStringList{longName, "Short1"};
    env.boxes->answers = {QMessageBox::Ok, QMessageBox::StandardButton(answer)};
    QVERIFY(trigger(form.get(), "Create New File"));
    const QStringList texts = shownTexts(env);
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts.at(0).startsWith("File Write Error\n" + form->psFilePath(longName)), qPrintable(texts.at(0)));
    QCOMPARE(texts.at(1), QString("Replace a with Short1 in the list?\na has unsaved changes; Yes discards them."));
    QCOMPARE(rowNames(form.get()), rowsAfter);
    QCOMPARE(readFile(list), rowsAfter.join('\n').toUtf8() + '\n');
    QCOMPARE(form->unsavedPsNames(), unsavedAfter);
    if (!shownAfter.isEmpty())
      QCOMPARE(c->valueForKey(kDrumLevel), shownAfter);
    QVERIFY(QFile::exists(form->psFilePath("Short1")));
  }

  // "Reload List Items" reads the list file again: a set with unsaved
  // changes that the file no longer names would leave the list, so the
  // user is asked first.  No keeps the list as shown and every change.
  void reloadDroppingUnsavedSetAsked_data() {
    QTest::addColumn<QByteArray>("fileAfter"); // the list file changed outside
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("rowsAfter");
    QTest::addColumn<QStringList>("unsavedAfter");
    QTest::addColumn<QString>("shownAfter");
    const QStringList asked{"Reload the list? Its file no longer names a.\n"
                            "a has unsaved changes; Yes discards them."};
    QTest::newRow("a dropped, Yes") << QByteArray("b\nx\n") << int(QMessageBox::Yes) << asked
                                    << QStringList{"b", "x"} << QStringList{"b"} << "22";
    QTest::newRow("a dropped, No") << QByteArray("b\nx\n") << int(QMessageBox::No) << asked
                                   << QStringList{"a", "b"} << QStringList{"a", "b"} << "11";
    QTest::newRow("a and b dropped, Yes")
        << QByteArray("x\n") << int(QMessageBox::Yes)
        << QStringList{"Reload the list? Its file no longer names a, b.\n"
                       "a has unsaved changes; Yes discards them.\n"
                       "b has unsaved changes; Yes discards them."}
        << QStringList{"x", "//NA"} << QStringList{} << "";
    QTest::newRow("both still named") << QByteArray("b\na\n") << int(QMessageBox::No) << QStringList{}
                                      << QStringList{"b", "a"} << QStringList{"a", "b"} << "22";
  }
  void reloadDroppingUnsavedSetAsked() {
    QFETCH(QByteArray, fileAfter);
    QFETCH(int, answer);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, rowsAfter);
    QFETCH(QStringList, unsavedAfter);
    QFETCH(QString, shownAfter);
    Env env;
    env.writeSet(PS::DRUM, "a", {{kDrumLevel, "10"}});
    env.writeSet(PS::DRUM, "b", {{kDrumLevel, "20"}});
    const QString list = env.list(PS::DRUM, 0, "a\nb\n", 2);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    auto *c = form->psDataContainer();
    form->selectPsFile(1);
    c->setValueForKey("22", kDrumLevel);
    form->selectPsFile(0);
    c->setValueForKey("11", kDrumLevel);
    QVERIFY(writeFile(list, fileAfter));
    env.boxes->answers = {QMessageBox::StandardButton(answer)};
    QVERIFY(trigger(form.get(), "Reload List Items"));
    QCOMPARE(shownTexts(env), boxes);
    QCOMPARE(rowNames(form.get()), rowsAfter);
    QStringList unsaved = form->unsavedPsNames();
    unsaved.sort();
    QCOMPARE(unsaved, unsavedAfter);
    if (!shownAfter.isEmpty())
      QCOMPARE(c->valueForKey(kDrumLevel), shownAfter);
    for (int row = 0; row < rowsAfter.size(); ++row)
      QCOMPARE(rowHighlighted(form.get(), row), unsavedAfter.contains(rowsAfter.at(row)));
  }

  // A new name given to "Create New File" that the list already names
  // (its file missing) selects that row: the list names each set once.
  // A name whose set has unsaved changes counts as taken, for a new file
  // and for "Save As...": writing it would drop those changes unasked.
  void newNameOfListedSet_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("edited"); // b edited before its file went
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("rowsAfter");
    QTest::addColumn<QString>("currentAfter");
    QTest::addColumn<QStringList>("unsavedAfter");
    QTest::newRow("create: listed, no file") << "Create New File" << false << QStringList{}
                                             << QStringList{"a", "b", "//NA"} << "b" << QStringList{};
    QTest::newRow("create: listed, unsaved") << "Create New File" << true
                                             << QStringList{"b is already exists."}
                                             << QStringList{"a", "b", "new"} << "new" << QStringList{"b"};
    QTest::newRow("save as: unsaved") << "Save As..." << true << QStringList{"b is already exists."}
                                      << QStringList{"a", "b", "//NA"} << "a" << QStringList{"b"};
  }
  void newNameOfListedSet() {
    QFETCH(QString, command);
    QFETCH(bool, edited);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, rowsAfter);
    QFETCH(QString, currentAfter);
    QFETCH(QStringList, unsavedAfter);
    Env env;
    env.writeSet(PS::DRUM, "a", {{kDrumLevel, "100"}});
    const QString b = env.writeSet(PS::DRUM, "b", {{kDrumLevel, "10"}});
    const QString list = env.list(PS::DRUM, 0, "a\nb\n//NA\n", 3);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    auto *c = form->psDataContainer();
    if (edited) {
      form->selectPsFile(1);
      c->setValueForKey("20", kDrumLevel);
    }
    QVERIFY(QFile::remove(b));
    form->selectPsFile(command == "Save As..." ? 0 : 2);
    env.typedNames = QStringList{"b", "new"};
    QVERIFY(trigger(form.get(), command));
    QStringList texts;
    for (const auto &box : env.boxes->shown)
      texts << box.text;
    QCOMPARE(texts, boxes);
    QCOMPARE(rowNames(form.get()), rowsAfter);
    QCOMPARE(readFile(list), rowsAfter.join('\n').toUtf8() + '\n');
    QCOMPARE(form->currentPsName(), currentAfter);
    QCOMPARE(form->unsavedPsNames(), unsavedAfter);
    if (edited) {
      QVERIFY(!QFile::exists(b));
      form->selectPsFile(1);
      QCOMPARE(c->valueForKey(kDrumLevel), QString("20"));
    } else {
      QVERIFY(QFile::exists(b));
      QVERIFY(form->screen()->isEnabled());
    }
  }

  // "Create New File" and "Import Existing File" put the set in place of
  // the current row, "Copy From Existing File" copies into its set, the
  // saves write the current row's set: with no row (an empty list, or
  // stepped off its ends) they write nothing and say why, before asking
  // anything.
  void newSetWithoutRowRefused_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("emptyList");
    QTest::addColumn<QString>("message");
    const QString none = "Preset list of System has no rows (System_PresetNumber is 0): "
                         "there is no entry for the set, so nothing is written.";
    const QString off = "No row of the list is selected: there is no entry for the set, so nothing is written.";
    for (const QString &command :
         {QString("Create New File"), QString("Import Existing File"), QString("Copy From Existing File"),
          QString("Save As..."), QString("Save Overwrite")}) {
      QTest::newRow(qPrintable(command + ": empty list")) << command << true << none;
      QTest::newRow(qPrintable(command + ": no current row")) << command << false << off;
    }
  }
  void newSetWithoutRowRefused() {
    QFETCH(QString, command);
    QFETCH(bool, emptyList);
    QFETCH(QString, message);
    Env env;
    const QString folder = env.folder(PS::SYSTEM);
    const QString list = env.list(PS::SYSTEM, 0, emptyList ? "" : "s1\n", emptyList ? 0 : 1);
    const QString outside = env.dir.filePath("elsewhere/y1.system");
    QVERIFY(writeFile(outside, ""));
    const QByteArray listBefore = readFile(list);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::SYSTEM, nullptr, false));
    if (!emptyList)
      QVERIFY(trigger(form.get(), "Set Editing Ps File Up")); // off the first row: none is current
    QCOMPARE(form->currentPsName(), QString());
    env.typedNames = QStringList{"y1"};
    bool chooserAsked = false;
    kiv::lorb::gui::FileChooser::setOpenFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) {
          chooserAsked = true;
          return outside;
        });
    QVERIFY(trigger(form.get(), command));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{});
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().title, QString("warning"));
    QCOMPARE(env.boxes->shown.first().text, message);
    if (QTest::currentDataTag() == QString("Create New File: empty list")) {
      auto box = kiv::lorb::gui::QtMessagePresenter::createBox(env.boxes->shown.first());
      box->show(); // lays the text out as the user sees it
      vqtest::shoot(*box, "editorform_create_without_row");
      box->hide();
    }
    QCOMPARE(env.typedNames, QStringList{"y1"}); // no name asked
    QVERIFY(!chooserAsked);
    QCOMPARE(readFile(list), listBefore);
    QCOMPARE(rowNames(form.get()), emptyList ? QStringList{} : QStringList{"s1"});
  }

  void copyFromGoesToBuffer() {
    Env env;
    const QString file = env.writeSet(PS::DRUM, "a", {{kDrumLevel, "100"}});
    env.list(PS::DRUM, 0, "a\n", 1);
    const QString source = env.dir.filePath("src.drum");
    writeFile(source, kDrumLevel.toUtf8() + "\t5\n");
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    kiv::lorb::gui::FileChooser::setOpenFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) { return source; });
    QVERIFY(trigger(form.get(), "Copy From Existing File"));
    QCOMPARE(form->psDataContainer()->valueForKey(kDrumLevel), QString("5"));
    QCOMPARE(form->psDataContainer()->name, QString("a"));
    QVERIFY(rowHighlighted(form.get(), 0));
    QCOMPARE(readFile(file), QByteArray(kDrumLevel.toUtf8() + "\t100\n"));
  }

  void replaceWithoutRowDoesNothing() {
    Env env;
    const QString list = env.list(PS::DRUM, 0, "a\nb\n", 2);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    tree(form.get())->setCurrentItem(nullptr);
    form->replaceCurrentPsListEntry("x");
    QCOMPARE(form->psNames(), QStringList({"a", "b"}));
    QCOMPARE(readFile(list), QByteArray("a\nb\n"));
  }

  // A new file that cannot be written leaves the list entry and the set
  // on the screen as they were: an edit afterwards buffers the whole set,
  // not one value over defaults.
  void createFailureKeepsListAndSet() {
    Env env;
    env.writeSet(PS::DRUM, "a", {{kDrumLevel, "100"}});
    const QString list = env.list(PS::DRUM, 0, "a\n//NA\n", 2);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    auto *c = form->psDataContainer();
    QCOMPARE(c->valueForKey(kDrumLevel), QString("100"));
    // The category folder becomes a plain file: no set can be written.
    const QString blocked = env.dir.filePath("blocked");
    QVERIFY(writeFile(blocked, "x"));
    env.set(env.key(PS::DRUM, ToneEditorSettings::Directory), blocked);
    env.typedNames = QStringList{"new"}; // then Save As is cancelled
    QVERIFY(trigger(form.get(), "Create New File"));
    QCOMPARE(readFile(list), QByteArray("a\n//NA\n"));
    QCOMPARE(form->psNames(), QStringList({"a", "//NA"}));
    QCOMPARE(form->currentPsName(), QString("a"));
    QCOMPARE(c->valueForKey(kDrumLevel), QString("100"));
  }

  // A list file that cannot take the new name is reported: the set's
  // file is written, but the list shows the entry it had.
  void listNotWrittenReported() {
    Env env;
    const QString folder = env.folder(PS::DRUM);
    const QString list = env.list(PS::DRUM, 0, "a\n//NA\n", 2);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    form->selectPsFile(1);
    // The list file becomes a folder: it cannot be replaced.
    QVERIFY(QFile::remove(list));
    QVERIFY(QDir().mkpath(list));
    env.typedNames = QStringList{"new"};
    QVERIFY(trigger(form.get(), "Create New File"));
    QVERIFY(QFile::exists(QDir(folder).filePath("new.drum")));
    QCOMPARE(env.boxes->shown.size(), 1);
    QVERIFY(env.boxes->shown.first().text.startsWith("PsList Not Written: "));
  }

  // A file chosen for import or copy that cannot be read, or that holds
  // no parameter of the form's category, is refused with a message and
  // changes nothing: no file in the folder, the list, the set and its
  // buffer stay.
  void badFileRefused_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("content"); // null: the file is missing
    QTest::addColumn<QString>("message");
    const QByteArray junk("RIFF\x10\0\0\0WAVEfmt \x01\x02\n\x7f\xff", 22);
    const QByteArray tone("|TONE_TONE_NAME|0\t80\n");
    for (const QString &command : {QString("Import Existing File"), QString("Copy From Existing File")}) {
      QTest::newRow(qPrintable(command + ": missing")) << command << QByteArray() << QString("can't be read");
      QTest::newRow(qPrintable(command + ": binary")) << command << junk << QString("is not a parameter-set file of Drum.");
      QTest::newRow(qPrintable(command + ": other category")) << command << tone
                                                             << QString("is not a parameter-set file of Drum.");
    }
  }
  void badFileRefused() {
    QFETCH(QString, command);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    Env env;
    const QString folder = env.folder(PS::DRUM);
    env.writeSet(PS::DRUM, "a", {{kDrumLevel, "100"}});
    const QString list = env.list(PS::DRUM, 0, "a\n", 1);
    const QString chosen = env.dir.filePath("elsewhere/bad.drum");
    if (!content.isNull())
      QVERIFY(writeFile(chosen, content));
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    auto *c = form->psDataContainer();
    c->setValueForKey("90", kDrumLevel); // buffered
    const auto before = c->values;
    const QByteArray buffered = readFile(form->psFilePath("a")); // the file itself is untouched
    kiv::lorb::gui::FileChooser::setOpenFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) { return chosen; });
    QVERIFY(trigger(form.get(), command));
    QCOMPARE(env.boxes->shown.size(), 1);
    QVERIFY2(env.boxes->shown.first().text.contains(message), qPrintable(env.boxes->shown.first().text));
    QVERIFY(!QFile::exists(QDir(folder).filePath("bad.drum")));
    QCOMPARE(readFile(list), QByteArray("a\n"));
    QCOMPARE(form->currentPsName(), QString("a"));
    QCOMPARE(c->values, before);
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    QCOMPARE(readFile(form->psFilePath("a")), buffered);
    // Selecting the set again shows the buffered value.
    form->selectPsFile(0);
    QCOMPARE(c->valueForKey(kDrumLevel), QString("90"));
  }

  // Undo and redo act only on a loaded set: on a placeholder row, or a
  // row whose file is missing, they write nothing into the container and
  // buffer nothing under that row's name.
  void undoNeedsALoadedSet() {
    Env env;
    const QString key = QStringLiteral("|WAVEPARAM_ORIGINAL_KEY|0");
    env.writeSet(PS::WAVEPARAM, "a", {{key, "60"}});
    env.list(PS::WAVEPARAM, 0, "a\n//NA\nm\n", 3);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::WAVEPARAM, nullptr, false));
    auto *c = form->psDataContainer();
    auto *fader = form->screen()->findChild<SimpleFader *>("originalKeyWidget");
    QVERIFY(fader);
    fader->lineEdit()->setText("61");
    fader->setValueByLineEdit();
    QCOMPARE(c->valueForKey(key), QString("61"));
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    for (int row : {1, 2}) {
      form->selectPsFile(row);
      QVERIFY(!form->screen()->isEnabled());
      const auto held = c->values;
      QVERIFY(trigger(form.get(), "Undo"));
      QVERIFY(trigger(form.get(), "Redo"));
      QVERIFY(trigger(form.get(), "Undo"));
      QCOMPARE(c->values, held);
      QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    }
    form->selectPsFile(0);
    QCOMPARE(c->valueForKey(key), QString("61"));
    QVERIFY(trigger(form.get(), "Undo"));
    QCOMPARE(c->valueForKey(key), QString("60"));
  }

  void partsViewModeAndUndo() {
    Env env;
    RecordingForm form;
    QVERIFY(trigger(&form, "Change Parts View Mode"));
    QVERIFY(trigger(&form, "Change Parts View Mode"));
    QCOMPARE(form.screen->inputBox, QList<bool>({true, false}));
    QCOMPARE(form.screen->psList, &form.currentPsList());
    QCOMPARE(form.screen->parentWidget(), form.findChild<QWidget *>("widget"));
  }

  // Fault 8: "Change Parts View Mode" on the TONE form shows the input box
  // of every dial on its dial, inside the form's window (no pop-up window
  // of its own): the list, the menus' keys and the boxes keep taking the
  // user's input, a box scrolls with its dial and is seen only where its
  // dial is, a number typed into a box reaches the set, and the same
  // command hides the boxes again.
  void partsViewModeKeepsTheFormUsable() {
    Env env;
    const QString key = QStringLiteral("|TONE_TONE_SYS_FX_SEND_REV_SEND|0");
    const QString fileA = env.writeSet(PS::TONE, "a", {{key, "55"}});
    env.writeSet(PS::TONE, "b", {{key, "20"}});
    env.list(PS::TONE, 0, "a\nb\n", 2);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE));
    form->resize(700, 450); // some dials lie below the screen's view
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QWindow *window = form->windowHandle();
    auto *c = form->psDataContainer();
    QCOMPARE(c->valueForKey(key), QString("55"));
    const QList<EditorPartsDial2 *> dials = form->findChildren<EditorPartsDial2 *>();
    QVERIFY(dials.size() >= 50);
    auto *area = form->screen()->findChild<QScrollArea *>("scrollArea");
    QVERIFY(area);
    area->verticalScrollBar()->setValue(0);
    const auto seen = [&](QWidget *w) { return !w->visibleRegion().isEmpty(); };

    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    int onForm = 0;
    for (EditorPartsDial2 *dial : dials) {
      QWidget *box = dial->inputBox();
      if (box->isWindow()) {
        // A dial bound to no item is no part of the screen: it shows no box.
        QVERIFY2(!box->isVisible(), qPrintable(dial->objectName()));
        continue;
      }
      // Dials of a sub-editor's own window keep their boxes there.
      QCOMPARE(box->window(), dial->window());
      onForm += dial->window() == form.get();
      QCOMPARE(box->isVisible(), dial->isVisible());
      QVERIFY(QRect(QPoint(), dial->size()).contains(QRect(box->mapTo(dial->window(), QPoint()) - dial->mapTo(dial->window(), QPoint()), box->size())));
    }
    QCOMPARE(onForm, 50);
    // A dial below the view: its box is not seen until the screen is
    // scrolled to it, and moves with it.
    EditorPartsDial2 *low = nullptr;
    for (EditorPartsDial2 *dial : dials)
      if (dial->isVisible() && !seen(dial) && (!low || dial->mapTo(area, QPoint()).y() > low->mapTo(area, QPoint()).y()))
        low = dial;
    QVERIFY2(low, "no dial lies outside the screen's view");
    QVERIFY(!seen(low->inputBox()));
    const QPoint offset = low->inputBox()->mapTo(form.get(), QPoint()) - low->mapTo(form.get(), QPoint());
    const QPoint before = low->mapTo(form.get(), QPoint());
    area->ensureWidgetVisible(low);
    QVERIFY(low->mapTo(form.get(), QPoint()) != before);
    QCOMPARE(low->inputBox()->mapTo(form.get(), QPoint()) - low->mapTo(form.get(), QPoint()), offset);
    QVERIFY(seen(low->inputBox()));

    // A number typed into the reverb send's box, by mouse and keys through
    // the window, reaches the set; "Save Overwrite" (Ctrl+S) writes it.
    auto *send = form->findChild<EditorPartsDial2 *>("reverbSend");
    QVERIFY(send);
    area->ensureWidgetVisible(send);
    QWidget *box = send->inputBox();
    QVERIFY(seen(box));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, box->mapTo(form.get(), box->rect().center()));
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : QString::number(56 - send->centerValue()))
      QTest::keyClick(window, ch.toLatin1());
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(c->valueForKey(key), QString("56"));
    QCOMPARE(send->inputBox()->text(), QString::number(56 - send->centerValue())); // the box still shows it
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(readFile(fileA).contains(key.toUtf8() + "\t56\n"), readFile(fileA).constData());

    // The list takes a row change from the keyboard.
    tree(form.get())->setFocus();
    QTest::keyClick(window, Qt::Key_Down);
    QCOMPARE(form->currentPsName(), QString("b"));
    QCOMPARE(c->valueForKey(key), QString("20"));
    QCOMPARE(send->inputBox()->text(), QString::number(20 - send->centerValue()));
    vqtest::shoot(*form, "editorform_tone_parts_view_mode");
    form->resize(form->sizeHint().expandedTo(QSize(1400, 900)));
    vqtest::shoot(*form, "editorform_tone_parts_view_mode_whole");

    // The same command turns the mode off: every box hidden, nothing left
    // holding the input.
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    for (EditorPartsDial2 *dial : dials)
      QVERIFY2(!dial->inputBox()->isVisible(), qPrintable(dial->objectName()));
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QTest::keyClick(window, Qt::Key_Up);
    QCOMPARE(form->currentPsName(), QString("a"));
  }

  // Fault 9: a change that could not be kept in a temporary file keeps its
  // set on the screen through a switch of the memory type too: the switch
  // is refused and told as a row change is, the box shows the list's type
  // again, and closing the form offers the set for saving.
  void memTypeSwitchKeepsUnbufferedChange_data() {
    QTest::addColumn<bool>("bufferedBefore");
    QTest::newRow("clean") << false;
    QTest::newRow("buffered before") << true;
  }
  void memTypeSwitchKeepsUnbufferedChange() {
    QFETCH(bool, bufferedBefore);
    Env env;
    MessageService service;
    const QString key = QStringLiteral("|TONE_TONE_SYS_FX_SEND_REV_SEND|0");
    const QString fileA = env.writeSet(PS::TONE, "a", {{key, "55"}});
    env.list(PS::TONE, 0, "a\n", 1);
    env.writeSet(PS::TONE, "w", {{key, "10"}});
    env.list(PS::TONE, 1, "w\n", 1);
    BufferFolder buffer;
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE, nullptr, false));
    auto *c = form->psDataContainer();
    auto *send = form->findChild<EditorPartsDial2 *>("reverbSend");
    QVERIFY(send);
    QCOMPARE(send->value(), 55);
    if (bufferedBefore)
      send->setValue(54);
    {
      vqtest::FileSizeLimit full(0);
      QVERIFY(full.isActive());
      send->setValue(56);
      QCOMPARE(c->valueForKey(key), QString("56"));
      QCOMPARE(env.boxes->shown.size(), 1);
      QVERIFY(env.boxes->shown.at(0).text.contains("\"a\" could not be kept"));
      memTypeBox(form.get())->setCurrentIndex(1); // Work
      QCOMPARE(env.boxes->shown.size(), 2);
      QVERIFY(env.boxes->shown.at(1).text.contains("\"a\" could not be kept"));
      QCOMPARE(memTypeBox(form.get())->currentIndex(), 0);
      QCOMPARE(memTypeBox(form.get())->currentText(), QString("Preset"));
      QCOMPARE(rowNames(form.get()), QStringList{"a"});
      QCOMPARE(form->currentPsName(), QString("a"));
      QCOMPARE(c->valueForKey(key), QString("56"));
      QCOMPARE(send->value(), 56);

      // Closing offers the set; Cancel keeps the form and the change.
      QStringList listed;
      FormDialogs::setExecHandler([&](QDialog *d) {
        for (QCheckBox *box : d->findChildren<QCheckBox *>())
          listed << box->text();
        d->reject();
        return d->result();
      });
      QVERIFY(!form->close());
      QCOMPARE(listed, QStringList{"a.tone"});
      QCOMPARE(c->valueForKey(key), QString("56"));
    }
    // Room again: the switch buffers the change first, and coming back
    // shows it.
    memTypeBox(form.get())->setCurrentIndex(1);
    QCOMPARE(form->currentPsName(), QString("w"));
    QCOMPARE(c->valueForKey(key), QString("10"));
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    memTypeBox(form.get())->setCurrentIndex(0);
    QCOMPARE(form->currentPsName(), QString("a"));
    QCOMPARE(c->valueForKey(key), QString("56"));
    QCOMPARE(send->value(), 56);
    QCOMPARE(env.boxes->shown.size(), 2);
    QCOMPARE(readFile(fileA), QByteArray(key.toUtf8() + "\t55\n"));
  }

  // The screen gets the room its laid-out units need even where its form
  // fixes a smaller minimum: the unit is not cut off by its neighbour.
  void screenHoldsItsUnits() {
    Env env;
    env.list(PS::DRUM, 0, "a\n", 1);
    GrowingForm form;
    form.initializeForm();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (int i = 0; i < 10; ++i)
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(form.screen->width() >= 600 + 140);
    QVERIFY(form.screen->area->width() >= 600);
    QVERIFY(form.screen->area->rect().contains(form.screen->unit->geometry()));
  }

  void closeStoresGeometry_data() {
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal") << false;
    QTest::newRow("maximized") << true;
  }
  void closeStoresGeometry() {
    QFETCH(bool, maximized);
    Env env;
    const QString key = env.key(PS::DRUM, ToneEditorSettings::WindowGeometry);
    QCOMPARE(key, QString("Drum_WindowGeometry"));
    env.set(key, QVariant());
    env.list(PS::DRUM, 0, "a\n", 1);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM));
    if (maximized)
      form->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QFile::remove(env.settings->userIniPath());
    QVERIFY(form->close());
    QCOMPARE(env.settings->value(key).isNull(), maximized);
    if (!maximized)
      QCOMPARE(env.settings->value(key).toRect(), form->geometry());
    QVERIFY(QFile::exists(env.settings->userIniPath())); // written either way
  }

  // A write of the developer's settings that fails is told: the file and
  // the system's reason.  The form still closes; the dialog still applies
  // its devices.
  void failedSettingsWritesAreTold_data() {
    QTest::addColumn<QString>("writer");
    QTest::newRow("form closing with a moved window") << "close";
    QTest::newRow("preference dialog accepted") << "preference";
    QTest::newRow("tone screen's sync part chosen") << "sync";
  }
  void failedSettingsWritesAreTold() {
    QFETCH(QString, writer);
    Env env;
    MessageService service;
    env.list(PS::TONE, 0, "a\n", 1);
    env.writeSet(PS::TONE, "a", {});
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE));
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(env.settings->writeFiles()); // both files hold every value
    const QString file = env.settings->userIniPath();
    const QString expected = QStringLiteral("File Write Error\n") + file +
                             QStringLiteral(" could not be written: ") +
                             QString::fromLocal8Bit(strerror(EFBIG));
    env.boxes->shown.clear();
    {
      vqtest::FileSizeLimit full(0);
      QVERIFY(full.isActive());
      if (writer == QLatin1String("close")) {
        form->move(form->pos() + QPoint(17, 11));
        QTRY_VERIFY(form->geometry() !=
                    env.settings->value(env.key(PS::TONE, ToneEditorSettings::WindowGeometry)).toRect());
        QVERIFY(form->close());
      } else if (writer == QLatin1String("preference")) {
        kiv::ted::gui::PreferenceDialog dialog;
        dialog.findChild<QCheckBox *>(QStringLiteral("midiThru"))->toggle();
        dialog.show();
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
      } else {
        auto *sync = form->findChild<QComboBox *>(QStringLiteral("syncPartCombobox"));
        QVERIFY(sync);
        sync->setCurrentIndex((sync->currentIndex() + 5) % sync->count());
      }
      QCoreApplication::processEvents();
    }
    QStringList texts;
    for (const auto &box : env.boxes->shown)
      texts << box.text;
    QCOMPARE(texts, QStringList{expected});
  }

  // Pictures (VQ_SHOTS): the form at its own size with a list whose
  // second row is buffered, and a locked list of a form without sets.
  void pictures() {
    Env env;
    env.writeSet(PS::DRUM, "Standard Kit", {{kDrumLevel, "100"}});
    env.writeSet(PS::DRUM, "Room Kit", {{kDrumLevel, "100"}});
    env.list(PS::DRUM, 0, "Standard Kit\nRoom Kit\nPower Kit\nBrush Kit\n", 6);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM));
    form->selectPsFile(1);
    form->psDataContainer()->setValueForKey("90", kDrumLevel);
    form->selectPsFile(0);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The form's own size, grown to hold the drum screen.
    QVERIFY(form->width() >= 664 && form->height() >= 533);
    QCOMPARE(form->size(), form->size().expandedTo(form->minimumSizeHint()));
    vqtest::shoot(*form, "editorform_drum");

    env.list(PS::TONE, 0, "# factory list\nPiano 1\nPiano 2\n", 2);
    std::unique_ptr<EditorFormBase> locked(openEditorForm(PS::TONE));
    locked->findChild<QLineEdit *>("searchLineEdit")->setText("2");
    QVERIFY(QTest::qWaitForWindowExposed(locked.get()));
    vqtest::shoot(*locked, "editorform_tone_locked");

    env.list(PS::PIANO, 0, "", 0);
    std::unique_ptr<EditorFormBase> empty(openEditorForm(PS::PIANO));
    QVERIFY(QTest::qWaitForWindowExposed(empty.get()));
    vqtest::shoot(*empty, "editorform_piano_nosets");

    PsSelectionDialog dialog(PS::INST);
    dialog.findChild<QComboBox *>("memType")->setCurrentIndex(1); // Work: no sets
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    vqtest::shoot(dialog, "psselectiondialog_inst_work");
    dialog.findChild<QComboBox *>("memType")->setCurrentIndex(2);
    vqtest::shoot(dialog, "psselectiondialog_inst_user");
  }

  // Fault 4: every form loads the sets the program writes itself as they
  // were written: every instance of every item at its minimum, at its
  // maximum and at its default, named as the form's screen names values
  // (the top entry of a list numbered from 1 among them), and the screen's
  // own stored values (the table screens' node layout of a Linear curve).
  // Nothing is reported as corrected; what the form saves loads back the
  // same, from the file and from the unsaved changes.
  void setsTheProgramWritesLoadAsWritten_data() {
    QTest::addColumn<int>("category");
    for (const auto &f : editorForms())
      QTest::newRow(qPrintable(f.second)) << f.first;
  }
  void setsTheProgramWritesLoadAsWritten() {
    QFETCH(int, category);
    Env env;
    const QStringList names{"minimum", "maximum", "default"};
    env.list(category, 0, names.join('\n').toUtf8() + '\n', uint(names.size()));
    // The form's screen registers its value lists; the sets are written
    // with them, before a form loads any.
    std::unique_ptr<EditorFormBase> form(openEditorForm(category, nullptr, false));
    QVERIFY(form);
    const vqtest::InstanceValue values[] = {vqtest::InstanceValue::Minimum, vqtest::InstanceValue::Maximum,
                                            vqtest::InstanceValue::Default};
    for (int row = 0; row < names.size(); ++row) {
      PsDataContainer set(category);
      vqtest::fillEveryInstance(&set, values[row]);
      set.save(form->psFilePath(names.at(row)));
    }
    form.reset(openEditorForm(category, nullptr, false));
    QVERIFY(form);
    auto *c = form->psDataContainer();
    // What a load gives with the screen's value lists; the keys the screen
    // writes itself when it shows a set (the TONE screen's changed flag,
    // the zones' saved flags) are no load's doing.
    auto loadedFrom = [&](const QString &path, QStringList *corrected) {
      PsDataContainer fresh(category);
      fresh.load(path, QString(), PS::WORK, 0);
      *corrected = fresh.correctedOnLoad;
      return fresh.values;
    };
    QSet<QString> screenWrites;
    auto choose = [&](int row) {
      form->selectPsFile((row + 1) % names.size());
      form->selectPsFile(row);
    };
    auto differing = [&](const PsDataContainer::ValueMap &expected) {
      PsDataContainer::ValueMap compared = expected;
      for (const QString &key : qAsConst(screenWrites))
        compared.remove(key);
      return differingKeys(compared, c->values);
    };

    for (int row = 0; row < names.size(); ++row) {
      const QString path = form->psFilePath(names.at(row));
      choose(row);
      // From the file, not from what the screen wrote when it showed it.
      QVERIFY(trigger(form.get(), "Reset Current Data"));
      QVERIFY2(c->correctedOnLoad.isEmpty(), qPrintable(names.at(row) + ": " + c->correctedOnLoad.value(0)));
      const PsDataContainer::ValueMap written = readSet(category, path);
      QVERIFY(written.size() > 0);
      QStringList corrected;
      const PsDataContainer::ValueMap loaded = loadedFrom(path, &corrected);
      QVERIFY2(corrected.isEmpty(), qPrintable(names.at(row) + ": " + corrected.value(0)));
      QVERIFY2(loaded == written, qPrintable(names.at(row) + ": " + differingKeys(written, loaded).join(", ")));
      for (auto it = c->values.constBegin(); it != c->values.constEnd(); ++it)
        if (loaded.value(it.key()) != it.value())
          screenWrites.insert(it.key());
      // The screen's own values, stored beside the items' instances.
      if (auto *linear = form->screen()->findChild<QPushButton *>("straightButton")) {
        auto *count = form->screen()->findChild<QComboBox *>("nodePointMaxWidget");
        QVERIFY(count);
        count->setCurrentIndex(count->count() - 1);
        linear->click();
        QVERIFY(c->contains(c->makeKey(0, {1}, 1)));
      }
      // From the unsaved changes, then from the saved file.
      const PsDataContainer::ValueMap shown = c->values;
      choose(row);
      QVERIFY2(c->correctedOnLoad.isEmpty(), qPrintable(names.at(row) + ": " + c->correctedOnLoad.value(0)));
      QVERIFY2(differing(shown).isEmpty(), qPrintable(names.at(row) + ", unsaved: " + differing(shown).join(", ")));
      QVERIFY(trigger(form.get(), "Save Overwrite"));
      const PsDataContainer::ValueMap saved = readSet(category, path);
      QVERIFY2(loadedFrom(path, &corrected) == saved && corrected.isEmpty(),
               qPrintable(names.at(row) + ", saved: " + corrected.value(0)));
      choose(row);
      QVERIFY2(c->correctedOnLoad.isEmpty(), qPrintable(names.at(row) + ": " + c->correctedOnLoad.value(0)));
      QVERIFY2(differing(saved).isEmpty(), qPrintable(names.at(row) + ", saved: " + differing(saved).join(", ")));
    }
    for (const auto &box : env.boxes->shown)
      QVERIFY2(!box.text.contains("outside their items"), qPrintable(box.text));
  }

  // Fault 2: a set names other sets, DSP algorithms and their parameter
  // values by the names of lists that may be other ones when it is loaded.
  // A name the list read now lacks is loaded as written, shown as its text,
  // not reported, and Save Overwrite writes it unchanged.
  void namesTheListsLackKept_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QByteArray>("melodyList");
    QTest::addColumn<QString>("namingKey"); // the item that chooses the list
    QTest::addColumn<QString>("naming");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box"); // the lookup box that shows it, if any
    const QString type = "|TONE_TONE_KEYON_TIMBRE_TYPE|0", timbre = "|TONE_TONE_KEYON_TIMBRE_NUM|0";
    QTest::newRow("timbre the melody list lacks")
        << int(PS::TONE) << QByteArray("Grand\nStrings\n") << type << "Melody" << timbre << "My Piano"
        << "keyOnTimbreNumber";
    QTest::newRow("timbre the melody list holds")
        << int(PS::TONE) << QByteArray("Grand\nMy Piano\nStrings\n") << type << "Melody" << timbre
        << "My Piano" << "keyOnTimbreNumber";
    QTest::newRow("dsp algorithm the list lacks")
        << int(PS::TONE) << QByteArray() << "|TONE_TONE_DSPPAN|0" << "pre DSP"
        << "|TONE_TONE_DSP_ALGORITHM|0" << "Vintage Plate" << "";
    QTest::newRow("dsp parameter value the list lacks")
        << int(PS::TONE) << QByteArray() << "|TONE_TONE_DSP_ALGORITHM|0" << "Equalizer"
        << "|TONE_TONE_DSP_PARAMETER7|0" << "12kHz" << "";
  }
  void namesTheListsLackKept() {
    QFETCH(int, category);
    QFETCH(QByteArray, melodyList);
    QFETCH(QString, namingKey);
    QFETCH(QString, naming);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, box);
    Env env;
    if (!melodyList.isEmpty())
      env.list(PS::MELODY, 0, melodyList, uint(melodyList.count('\n')));
    env.list(category, 0, "s\n", 1);
    const QString file = env.writeSet(category, "s", {{namingKey, naming}, {key, text}});
    std::unique_ptr<EditorFormBase> form(openEditorForm(category, nullptr, false));
    QVERIFY(form);
    form->selectPsFile(0);
    auto *c = form->psDataContainer();
    QCOMPARE(c->values.value(key), text);
    QVERIFY(c->correctedOnLoad.isEmpty());
    if (!box.isEmpty()) {
      auto *lookup = form->screen()->findChild<QComboBox *>(box);
      QVERIFY(lookup);
      QCOMPARE(lookup->currentText(), text);
    }
    QVERIFY(trigger(form.get(), "Save Overwrite"));
    QVERIFY(readFile(file).contains((key + '\t' + text + '\n').toUtf8()));
    for (const auto &b : env.boxes->shown)
      QVERIFY2(!b.text.contains("outside their items"), qPrintable(b.text));
  }

  // Fault 4: loading a set's unsaved changes that need a correction names
  // the set by its row, not the temporary file that holds the changes.
  void correctedUnsavedChangesNameTheSet() {
    Env env;
    env.writeSet(PS::DRUM, "a", {{kDrumLevel, "100"}});
    env.writeSet(PS::DRUM, "b", {{kDrumLevel, "20"}});
    env.list(PS::DRUM, 0, "a\nb\n", 2);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM, nullptr, false));
    QVERIFY(form);
    auto *c = form->psDataContainer();
    c->setValueForKey("999", kDrumLevel); // beyond 0..127, no control offers it
    QCOMPARE(form->unsavedPsNames(), QStringList{"a"});
    const int boxes = env.boxes->shown.size();
    form->selectPsFile(1);
    form->selectPsFile(0);
    QCOMPARE(c->valueForKey(kDrumLevel), QString("127"));
    QCOMPARE(env.boxes->shown.size(), boxes + 1);
    const QString text = env.boxes->shown.last().text;
    QVERIFY2(text.startsWith("Set \"a\" (unsaved changes) holds 1 value(s) outside their items' ranges"),
             qPrintable(text));
    QVERIFY2(!text.contains(QDir::toNativeSeparators(QDir::tempPath())), qPrintable(text));
    if (!qEnvironmentVariableIsEmpty("VQ_SHOTS")) {
      // Shown, so that the box takes the size its text needs.
      const auto box = kiv::lorb::gui::QtMessagePresenter::createBox(env.boxes->shown.last());
      box->show();
      vqtest::shoot(*box, QStringLiteral("form-corrected-unsaved-changes-box"));
    }
  }

  // A set whose values a load brings into range no longer holds what its
  // file holds: it is changed as an edited set is (its row marked, listed
  // when the form closes), so its file does not keep the old values.  The
  // road it is loaded by makes no difference; a set whose file is in range
  // stays unchanged.
  void correctedSetIsChanged_data() {
    QTest::addColumn<QString>("road");
    QTest::newRow("shown") << "shown";
    QTest::newRow("selected with the shown set") << "selected";
    QTest::newRow("reset to its file") << "reset";
  }
  void correctedSetIsChanged() {
    QFETCH(QString, road);
    Env env;
    MessageService service;
    const QString fileA = env.writeSet(PS::DRUM, "a", {{kDrumLevel, "10"}});
    const QString fileB = env.writeSet(PS::DRUM, "b", {{kDrumLevel, road == "reset" ? "20" : "999"}});
    env.writeSet(PS::DRUM, "c", {{kDrumLevel, "30"}});
    env.list(PS::DRUM, 0, "a\nb\nc\n", 3);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::DRUM));
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto *c = form->psDataContainer();
    clickPsRow(form.get(), 0);
    QVERIFY(form->unsavedPsNames().isEmpty());
    if (road == "shown") {
      clickPsRow(form.get(), 1);
      QCOMPARE(c->valueForKey(kDrumLevel), QString("127"));
    } else if (road == "selected") {
      // b is loaded only as a set selected with c, which is shown.
      clickPsRow(form.get(), 2, Qt::ShiftModifier);
      QCOMPARE(selectedRowNames(form.get()), (QStringList{"a", "b", "c"}));
      QCOMPARE(c->name, QString("c"));
    } else {
      clickPsRow(form.get(), 1);
      QVERIFY(form->unsavedPsNames().isEmpty());
      QVERIFY(writeFile(fileB, kDrumLevel.toUtf8() + "\t999\n"));
      QVERIFY(trigger(form.get(), "Reset Current Data"));
      QCOMPARE(c->valueForKey(kDrumLevel), QString("127"));
    }
    QCOMPARE(form->unsavedPsNames(), QStringList{"b"});
    QVERIFY(rowHighlighted(form.get(), 1));
    QVERIFY(!rowHighlighted(form.get(), 0));
    QVERIFY(!rowHighlighted(form.get(), 2));
    QStringList listed;
    FormDialogs::setExecHandler([&](QDialog *d) {
      for (QCheckBox *box : d->findChildren<QCheckBox *>())
        listed << box->text() + (box->isChecked() ? "+" : "-");
      auto *buttons = d->findChild<QDialogButtonBox *>("buttonBox");
      QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
      return d->result();
    });
    QVERIFY(form->close());
    QCOMPARE(listed, QStringList{"b.drum+"});
    QCOMPARE(readFile(fileB), QByteArray(kDrumLevel.toUtf8() + "\t127\n"));
    QCOMPARE(readFile(fileA), QByteArray(kDrumLevel.toUtf8() + "\t10\n"));
  }

  // Every form: its category, title, file names and settings keys; the
  // tone stretch-tune form works on 22, its screen reports 22 too.
  // A first run: the curve-table list setting names a file that is not
  // there.  Opening LMMELODY tells which list file could not be read and
  // why, once; opening PIANO, which reads the same list, tells nothing more.
  // The curve boxes carry the single "/ERROR" entry.
  void missingCurveListIsToldOnce() {
    Env env;
    MessageService messages;
    env.writeDeveloperLists();
    const QString missing = env.dir.filePath("DevShare/ToneEditor/List/table.lst");
    env.set("TableListPath", missing);
    for (int category : {int(PS::LMMELODY), int(PS::PIANO)}) {
      env.list(category, 0, "one\n", 1);
      env.writeSet(category, "one", {});
      std::unique_ptr<EditorFormBase> form(openEditorForm(PS::Category(category), nullptr, true));
      QVERIFY(form);
      QCoreApplication::processEvents();
      if (category == int(PS::LMMELODY)) {
        auto *curve = form->findChild<QComboBox *>(QStringLiteral("contLevelCurve"));
        QVERIFY(curve);
        QCOMPARE(curve->count(), 1);
        QCOMPARE(curve->itemText(0), QStringLiteral("/ERROR"));
      }
    }
    QCOMPARE(shownTexts(env), QStringList{"File Read Error\n" + QDir::toNativeSeparators(missing) +
                                          "\nNo such file or directory"});
  }

  void eighteenForms_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("title");
    for (const auto &f : editorForms())
      QTest::newRow(qPrintable(f.second)) << f.first << f.second;
  }
  void eighteenForms() {
    QFETCH(int, category);
    QFETCH(QString, title);
    Env env;
    const QString folder = env.folder(category);
    env.list(category, 0, "one\n", 1);
    env.writeSet(category, "one", {});
    std::unique_ptr<EditorFormBase> form(createEditorForm(category));
    QVERIFY(form);
    QCOMPARE(form->metaObject()->superClass(), &EditorFormBase::staticMetaObject);
    QCOMPARE(int(form->category()), category);
    QCOMPARE(int(form->psDataContainer()->category), category);
    QVERIFY(form->screen()); // its own screen, or a placeholder until one is built
    QCOMPARE(int(form->screen()->psCategory()), category);
    form->initializeForm();
    QCOMPARE(form->windowTitle(), title + " Editor");
    QCOMPARE(form->psFilePath("one"), QDir(folder).absoluteFilePath("one." + title.toLower()));
    QCOMPARE(form->psNames(), QStringList{"one"});
    QVERIFY(form->screen()->isEnabled()); // loaded from its file
    QVERIFY(menuAction(form.get(), "Output C Source"));
  }
};

VQ_TEST_MAIN(TstEditorForm)
#include "tst_editorform.moc"

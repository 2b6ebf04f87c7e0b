/*
 * Feeds hand-made drag, mouse and key events to small transfer and path widgets and checks their
 * signals, state and return values. Drag payloads run through one helper into the drop targets,
 * while two counting subclasses record calls that would otherwise delete items or start a real
 * drag. The file and drive choosers are steered through process-wide handlers, installed before
 * the widget or call under test and cleared afterwards, since later tests run in the same process.
 * The last test leaves the save handler unset on purpose: it needs the real dialog, which a
 * repeating timer operates from inside the dialog's own event loop.
 */
#include "tests/support/testmain.h"

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/data/mimedata.h"
#include "lb/source/gui/basetreeview.h"
#include "lb/source/gui/datacategorycombobox.h"
#include "lb/source/gui/droptargets.h"
#include "lb/source/gui/filechooser.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/pathcontrols.h"
#include "lb/source/gui/smallcontrols.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>
#include <QDragEnterEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using namespace kiv::lorb;
using data::DataCategoryList;

namespace {

// A transfer list that counts the deletions asked of it.
class CountingView : public gui::BaseTreeView {
public:
  // Runs on across the steps of a test and is not reset, so a step that must delete nothing checks
  // that the count is still what it was.
  int trashed = 0;
  void sendToTrash() override { ++trashed; }
  void handleDrop(const QModelIndex &, const QMimeData *) override {}
  // The tests build their payloads by hand with this view as the source, so the view never has to
  // make one itself.
  data::MimeData *createMimeData(const QModelIndexList &) override { return nullptr; }
  bool acceptsExternalFiles() const override { return false; }
};

// A keyboard picture that records drag starts instead of running one.
class DragCountingLabel : public gui::KeyboardEntiretyLabel {
public:
  int drags = 0;

protected:
  // Running a real drag would enter a loop that waits for the mouse to be released, and no such
  // release comes in a test.
  void startDrag() override { ++drags; }
};

// Sends a drag enter, move and drop of data to target; whether the drop
// was accepted after the move.
struct DragResult {
  bool enterAccepted = false;
  bool moveAccepted = false;
};
// Plays the three stages in order at the centre of the target. The drop is sent whenever asked
// for, even if the move was refused, so a target must also hold back in its drop handling. The
// events only point at the data: it stays the caller's, which is why payloads can live on the
// stack.
DragResult dragOver(QWidget *target, QMimeData *data, bool drop) {
  DragResult result;
  const QPoint pos(target->width() / 2, target->height() / 2);
  QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  // Starts refused, so an accepted result can only be the target's own answer.
  enter.setAccepted(false);
  QCoreApplication::sendEvent(target, &enter);
  result.enterAccepted = enter.isAccepted();
  QDragMoveEvent move(pos, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  // The move starts from the answer to the enter, so a target that does not handle moves keeps
  // that answer, and one that does can overturn it.
  move.setAccepted(result.enterAccepted);
  QCoreApplication::sendEvent(target, &move);
  result.moveAccepted = move.isAccepted();
  if (drop) {
    QDropEvent dropEvent(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropEvent);
  }
  return result;
}

const data::DataCategory *cat(int ps) { return data::categoryFromPsCategory(ps); }

} // namespace

// Qt Test runs initTestCase first and then the slots in the order they stand here; a slot with a
// _data partner runs once for each row of that table. A failing QVERIFY or QCOMPARE returns from
// the slot at once, so code placed after it is skipped.
class TestSmallControls : public QObject {
  Q_OBJECT

private slots:
  // The current model is shared by the whole process; comboListsTheCurrentModel counts its area
  // table later. The list of known models must not be empty, as first() has no answer for an empty
  // list.
  void initTestCase() { data::KeyboardInfo::current = data::KeyboardInfo::knownModels().first(); }

  // ----- category combo box

  void comboReload() {
    namespace PS = sysex::PS;
    const DataCategoryList three{cat(PS::MELODY), cat(PS::DRUM), cat(PS::PHRASEDIR)};
    // The lookup can only be used once it is known to have found all three: their keys and names
    // are read through these pointers below.
    QVERIFY(three[0] && three[1] && three[2]);
    gui::DataCategoryComboBox box;
    QSignalSpy changed(&box, &gui::DataCategoryComboBox::currentCategoryChanged);

    // A box that never reported anything reports row 0.
    box.reload(three);
    QCOMPARE(changed.count(), 1);
    box.setCurrentIndex(2);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(box.currentCategory(), three[2]);

    // The same list keeps the row and reports it once more.
    changed.clear();
    box.reload(three);
    QCOMPARE(box.currentIndex(), 2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<data::const_DataCategory *>(), three[2]);

    // Fewer categories than the current row: the first is selected.
    changed.clear();
    box.reload(DataCategoryList{three[1], three[0]});
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(changed.count(), 1);
    // The category has to come from the new list: row 0 was three[0] before and is three[1] now.
    QCOMPARE(box.currentCategory(), three[1]);

    // A masked key is left out; the kept category is reselected where it now stands.
    box.reload(three);
    box.setCurrentIndex(2);
    // With the first category masked, the remaining two stand at rows 0 and 1. The one selected at
    // row 2 therefore moves to row 1, and the selection has to follow the category, not the row
    // number.
    box.setCategoryMask({three[0]->categoryKey()});
    changed.clear();
    box.reload(three);
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.currentIndex(), 1);
    QCOMPARE(box.itemText(1), three[2]->displayName());
    QCOMPARE(changed.count(), 1);

    // An empty list leaves the box empty and reports nothing.
    changed.clear();
    box.reload(DataCategoryList{});
    QCOMPARE(box.count(), 0);
    QCOMPARE(changed.count(), 0);
    // Asking for the report outright makes no difference: with no row there is no category to
    // name.
    box.emitCurrentCategoryChangedSignal();
    QCOMPARE(changed.count(), 0);
  }

  void comboListsTheCurrentModel() {
    gui::DataCategoryComboBox box;
    box.setCategoryMask({QStringLiteral("ALL")});
    box.reload();
    const data::KeyboardInfo *model = data::KeyboardInfo::current;
    int rows = 0;
    // Table rows without a category get no line in the box, so they are left out of the expected
    // count.
    for (const data::AreaTableRow &row : model->areaTable())
      rows += row.category ? 1 : 0;
    QCOMPARE(box.count(), rows);
    // Without this, an empty table and an empty box would agree and the comparison above would
    // prove nothing.
    QVERIFY(rows > 0);

    gui::DataCategoryComboBoxForPackage package;
    package.reload(); // no package: nothing
    QCOMPARE(package.count(), 0);
    package.setPackageModelSource([] { return QStringLiteral("NO-SUCH-MODEL"); });
    package.reload();
    // An unknown model gives an empty box; it does not fall back on the current model, whose rows
    // would show up here.
    QCOMPARE(package.count(), 0);
    package.setPackageModelSource([model] { return model->modelName(); });
    package.reload();
    // The source is asked again at each reload. No mask is set on this box, and it still lists as
    // many rows as the masked one above.
    QCOMPARE(package.count(), rows);
  }

  // ----- helpers and buttons

  void styleSheetAndScaling() {
    const QString sheet = gui::toolButtonStyleSheet();
    // Pins the exact length, so a change that adds or removes a single character of the sheet has
    // to be made here too.
    QCOMPARE(sheet.size(), 236);
    QVERIFY(sheet.endsWith(QLatin1Char('\n')));
    QPixmap source(100, 61);
    source.fill(Qt::red);
    // Aimed at 25 x 15 (sizes truncated), the aspect ratio kept.
    const QSize quarter = gui::scaledPixmap(source, 0.25).size();
    QCOMPARE(quarter.height(), 15);
    // The target is 100 * 0.25 = 25 by 61 * 0.25 = 15.25, cut to 15. The height is the tighter
    // limit: 15 * 100 / 61 gives a width of about 24.6, which may come out as either neighbour.
    QVERIFY(quarter.width() == 24 || quarter.width() == 25);
    QCOMPARE(gui::scaledPixmap(source, 1.0).size(), QSize(100, 61));

    gui::ReloadButton reload;
    QSignalSpy requested(&reload, &gui::ReloadButton::requested);
    QTest::mouseClick(&reload, Qt::LeftButton);
    QCOMPARE(requested.count(), 1);
  }

  // ----- drop targets

  void trashLabel() {
    gui::TrashLabel trash;
    // Qt hands a drag enter only to widgets that accept drops; without this the label would never
    // see the events.
    trash.setAcceptDrops(true);
    trash.resize(32, 32);
    CountingView view;
    // The picture at rest, kept to show that hovering changes it and that the drop brings back
    // exactly this one.
    const QImage rest = trash.pixmap(Qt::ReturnByValue).toImage();

    // Files from outside the program: not accepted, nothing changes.
    QMimeData outside;
    outside.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.QTN"))});
    QVERIFY(!dragOver(&trash, &outside, false).enterAccepted);
    QVERIFY(!trash.isHovered());

    // Items that may not be deleted light nothing up.
    data::MimeData keep(&view);
    keep.deletable = false;
    QVERIFY(!dragOver(&trash, &keep, false).enterAccepted);
    QVERIFY(!trash.isHovered());

    // A deletable payload lights it up; the drop hands back to its list.
    data::MimeData items(&view);
    // The deletable flag is left untouched here, so a payload allows deletion unless told
    // otherwise. No drop or leave follows, and the label stays lit for the two checks below.
    QVERIFY(dragOver(&trash, &items, false).enterAccepted);
    QVERIFY(trash.isHovered());
    QVERIFY(trash.pixmap(Qt::ReturnByValue).toImage() != rest);
    dragOver(&trash, &items, true);
    QCOMPARE(view.trashed, 1);
    QVERIFY(!trash.isHovered());
    QCOMPARE(trash.pixmap(Qt::ReturnByValue).toImage(), rest);

    // A payload whose source is not a list: dropped without effect.
    QObject stranger;
    data::MimeData fromElsewhere(&stranger);
    dragOver(&trash, &fromElsewhere, true);
    // Still the one deletion from the step before. The label must also go dark when the drop leads
    // to nothing.
    QCOMPARE(view.trashed, 1);
    QVERIFY(!trash.isHovered());
  }

  void trashButton() {
    gui::TrashButton button;
    button.setAcceptDrops(true);
    button.resize(40, 30);
    CountingView view;
    data::MimeData items(&view);
    QVERIFY(dragOver(&button, &items, false).enterAccepted);
    // The button shows hovering as its checked state. Qt ignores setChecked(true) on a button that
    // is not checkable, so it has to become checkable for the hover, and the drop must undo both:
    // left checkable, an ordinary click would keep it pressed in.
    QVERIFY(button.isChecked());
    dragOver(&button, &items, true);
    QCOMPARE(view.trashed, 1);
    QVERIFY(!button.isChecked());
    QVERIFY(!button.isCheckable());
    data::MimeData keep(&view);
    keep.deletable = false;
    QVERIFY(!dragOver(&button, &keep, false).enterAccepted);
  }

  void keyboardPictureDrops_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("payload"); // in-process payload, else plain URLs
    QTest::addColumn<bool>("accepted");
    const QString qpk = QStringLiteral("Package.QPK");
    QTest::newRow("one package file") << QStringList{qpk} << false << true;
    QTest::newRow("lower-case suffix") << QStringList{QStringLiteral("pkg.qpk")} << false << true;
    QTest::newRow("from a PC list") << QStringList{qpk} << true << true;
    // Both names give the same path, so there is one file on disk but two entries in the list. A
    // single such entry is accepted above, so it is the number of entries that refuses the drop.
    QTest::newRow("two files") << QStringList{qpk, qpk} << false << false;
    QTest::newRow("two files from a PC list") << QStringList{qpk, qpk} << true << false;
    QTest::newRow("other suffix") << QStringList{QStringLiteral("tone.QTN")} << false << false;
    // The accepted suffix includes its dot, and a file called just QPK does not end with it.
    QTest::newRow("no suffix") << QStringList{QStringLiteral("QPK")} << false << false;
  }
  void keyboardPictureDrops() {
    QFETCH(QStringList, names);
    QFETCH(bool, payload);
    QFETCH(bool, accepted);
    // Real files in a folder of their own.
    QTemporaryDir folder;
    QStringList files;
    for (const QString &name : names) {
      files << folder.filePath(name);
      QFile file(files.last());
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("ORNAK KIV LORBHANDLER PACKAGE FILE");
    }
    gui::KeyboardEntiretyLabel label;
    label.setAcceptDrops(true);
    label.resize(100, 40);
    label.setAcceptedSuffix(QStringLiteral(".QPK"));
    QSignalSpy dropped(&label, &gui::KeyboardEntiretyLabel::packageFileDropped);
    QObject source;
    std::unique_ptr<QMimeData> data;
    if (payload) {
      auto *p = new data::MimeData(&source);
      // A payload from inside the program carries its files as plain paths here, with no URLs set,
      // so the label has to look in both places.
      p->filePaths = files;
      data.reset(p);
    } else {
      data.reset(new QMimeData);
      QList<QUrl> urls;
      for (const QString &f : files)
        urls << QUrl::fromLocalFile(f);
      data->setUrls(urls);
    }
    const DragResult r = dragOver(&label, data.get(), true);
    QVERIFY(r.enterAccepted); // always, so the move can decide
    QCOMPARE(r.moveAccepted, accepted);
    // The drop was sent for the refused rows as well, so a count of 0 shows that the drop is
    // ignored there and not merely left out.
    QCOMPARE(dropped.count(), accepted ? 1 : 0);
    if (accepted)
      QCOMPARE(dropped.first().first().toString(), files.first());

    // Without an accepted suffix nothing is ever accepted.
    gui::KeyboardEntiretyLabel plain;
    plain.setAcceptDrops(true);
    // The same data that an accepted row has just dropped is refused by a label that was given no
    // suffix.
    QVERIFY(!dragOver(&plain, data.get(), false).moveAccepted);
  }

  void keyboardPictureDragStartsBeyondTheDragDistance() {
    DragCountingLabel label;
    label.resize(200, 100);
    // The distance is a setting of the platform, so the points are worked out from it. With 10,
    // the move by (10, 0) has a length of 10 and must not start a drag, while (10, 1) adds up to
    // 11 and must.
    const int d = QApplication::startDragDistance();
    const QPoint start(20, 20);
    QTest::mousePress(&label, Qt::LeftButton, Qt::NoModifier, start);
    // A move event names no button of its own; the one held down is given in the set of pressed
    // buttons.
    QMouseEvent exact(QEvent::MouseMove, start + QPoint(d, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &exact);
    QCOMPARE(label.drags, 0); // not draggable yet

    label.setDraggable(true);
    // Pressed again, so that the distance is measured from a press made while the label is
    // draggable.
    QTest::mousePress(&label, Qt::LeftButton, Qt::NoModifier, start);
    QCoreApplication::sendEvent(&label, &exact);
    QCOMPARE(label.drags, 0); // exactly the distance
    QMouseEvent beyond(QEvent::MouseMove, start + QPoint(d, 1), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &beyond);
    QCOMPARE(label.drags, 1);
  }

  // ----- folder and path controls

  void pathLineEdit() {
    gui::PathLineEdit edit;
    QSignalSpy changed(&edit, &gui::PathLineEdit::textChangedOriginal);
    edit.setPathText(QStringLiteral("/home/user/Data"));
    QCOMPARE(changed.count(), 1);
    // The signal carries the path as it was given, while the field shows it with the platform's
    // separators; the two differ where those are backslashes.
    QCOMPARE(changed.first().first().toString(), QStringLiteral("/home/user/Data"));
    QCOMPARE(edit.text(), QDir::toNativeSeparators(QStringLiteral("/home/user/Data")));
    changed.clear();
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    QCOMPARE(changed.count(), 2); // typing reports every change
  }

  void directoryButton() {
    QTemporaryDir dir;
    gui::DirectoryDialogToolButton button;
    button.setDefaultPath(dir.path());
    QSignalSpy got(&button, &gui::DirectoryDialogToolButton::gotDirectoryPath);
    QString startSeen;
    QString answer;
    // The handler reads the answer when it is called, so setting the variable before a click
    // decides that click: empty for a cancelled dialog, then a folder that does not exist, then a
    // real one. Only the last may be reported.
    gui::FileChooser::setDirectoryHandler([&](QWidget *, const QString &, const QString &start) {
      startSeen = start;
      return answer;
    });
    QTest::mouseClick(&button, Qt::LeftButton); // cancelled
    QCOMPARE(startSeen, dir.path());
    QCOMPARE(got.count(), 0);
    answer = dir.path() + QStringLiteral("/missing");
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(got.count(), 0);
    answer = dir.path();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(got.count(), 1);
    QCOMPARE(got.first().first().toString(), dir.path());
    // The handler refers to local variables of this test and must not outlive them.
    gui::FileChooser::setDirectoryHandler({});
  }

  void driveSelector() {
    QTemporaryDir card;
    QFileInfoList drives;
    // The provider returns the list as it stands when asked, so a test step changes the drives
    // first and then has the menu rebuilt.
    gui::SdDirSelectToolButton::setDriveListProvider([&drives] { return drives; });
    gui::SdDirSelectToolButton button;
    QSignalSpy text(&button, qOverload<const QString &>(&gui::SdDirSelectToolButton::selected));
    QSignalSpy dir(&button, qOverload<const QDir &>(&gui::SdDirSelectToolButton::selected));

    // No drive: only "<Not Found>", and choosing it does nothing.
    button.setSdDirToMenu();
    QCOMPARE(button.driveMenu()->actions().size(), 1);
    QCOMPARE(button.driveMenu()->actions().first()->text(), QStringLiteral("<Not Found>"));
    button.driveMenu()->actions().first()->activate(QAction::Trigger);
    QCOMPARE(text.count(), 0);
    QCOMPARE(dir.count(), 0);

    // A stored path that is no drive selects nothing.
    drives = {QFileInfo(card.path())};
    button.setSdDirToMenu();
    button.selectSpecifiedPathItem(QStringLiteral("/no/such/card"));
    // A path that is not among the drives still sends both signals, with an empty text and a
    // default folder, whereas choosing "<Not Found>" above sent neither. Taking the entries out
    // also empties both spies for the next step.
    QCOMPARE(text.count(), 1);
    QCOMPARE(text.takeFirst().first().toString(), QString());
    QCOMPARE(dir.takeFirst().first().value<QDir>(), QDir(QString()));
    QCOMPARE(button.text(), QStringLiteral("Select  "));

    // The drive: shown by its mount point, reported with its folder.
    button.selectSpecifiedPathItem(card.path());
    QCOMPARE(text.count(), 1);
    QVERIFY(text.first().first().toString().endsWith(QStringLiteral("(") + card.path() + QStringLiteral(")")));
    QCOMPARE(dir.first().first().value<QDir>(), QDir(card.path()));
    QCOMPARE(button.lastSelected(), QDir(card.path()).absolutePath());
    button.setButtonText(QStringLiteral("CARD"));
    // Two spaces are added after whatever text the button is given, as with "Select" above.
    QCOMPARE(button.text(), QStringLiteral("CARD  "));

    // The card goes away: the last choice is reported as none.
    text.clear();
    drives.clear();
    button.setSdDirToMenu();
    // The remembered path is looked up in the rebuilt menu, which no longer has the drive, so the
    // empty text is sent in place of the old choice.
    button.selectLastSelectedItem();
    QCOMPARE(text.count(), 1);
    QCOMPARE(text.first().first().toString(), QString());
    gui::SdDirSelectToolButton::setDriveListProvider({});
  }

  // A name chosen in a save dialog gets the one extension its filter names
  // unless it already ends with it, in any letter case: a dot of the name's
  // own ("Live 2.0", "a.b.c") is no extension of the filter.
  void saveNameTakesTheFiltersExtension_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("result");
    const QString package = QStringLiteral("Package Files (*.QPK)");
    const QString source = QStringLiteral("C (*.c)");
    QTest::newRow("package, typed bare") << package << "/d/mypack" << "/d/mypack.QPK";
    QTest::newRow("package, typed with it") << package << "/d/pk1.QPK" << "/d/pk1.QPK";
    QTest::newRow("package, other extension") << package << "/d/pk1.zip" << "/d/pk1.zip.QPK";
    QTest::newRow("package, Live 2.0") << package << "/d/Live 2.0" << "/d/Live 2.0.QPK";
    QTest::newRow("package, Live") << package << "/d/Live" << "/d/Live.QPK";
    QTest::newRow("package, live.qpk") << package << "/d/live.qpk" << "/d/live.qpk";
    QTest::newRow("package, LIVE.QPK") << package << "/d/LIVE.QPK" << "/d/LIVE.QPK";
    QTest::newRow("package, a.b.c") << package << "/d/a.b.c" << "/d/a.b.c.QPK";
    // Only the end of the whole path counts: the folder has the extension, the file name does not.
    QTest::newRow("package, dotted folder") << package << "/d.QPK/x" << "/d.QPK/x.QPK";
    QTest::newRow("C source") << source << "/d/out" << "/d/out.c";
    QTest::newRow("C source, Live 2.0") << source << "/d/Live 2.0" << "/d/Live 2.0.c";
    QTest::newRow("C source, Live") << source << "/d/Live" << "/d/Live.c";
    QTest::newRow("C source, live.qpk") << source << "/d/live.qpk" << "/d/live.qpk.c";
    QTest::newRow("C source, LIVE.QPK") << source << "/d/LIVE.QPK" << "/d/LIVE.QPK.c";
    // Here the last part happens to be the filter's own extension, so nothing is added; the
    // package filter above turns the same name into a.b.c.QPK.
    QTest::newRow("C source, a.b.c") << source << "/d/a.b.c" << "/d/a.b.c";
    QTest::newRow("C source, OUT.C") << source << "/d/OUT.C" << "/d/OUT.C";
    // With several extensions, or a bare star, there is no single one to add, and the name is left
    // as typed.
    QTest::newRow("several extensions") << "Audio (*.wav *.aif)" << "/d/take" << "/d/take";
    QTest::newRow("any file") << "All (*)" << "/d/take" << "/d/take";
    QTest::newRow("no filter") << "" << "/d/Live 2.0" << "/d/Live 2.0";
    // An empty name means the dialog was cancelled and must stay empty; adding the extension would
    // turn it into a file name.
    QTest::newRow("cancelled") << source << "" << "";
  }
  void saveNameTakesTheFiltersExtension() {
    QFETCH(QString, filter);
    QFETCH(QString, chosen);
    QFETCH(QString, result);
    gui::FileChooser::setSaveFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) { return chosen; });
    QCOMPARE(gui::FileChooser::saveFileName(nullptr, "Save", "/d", filter), result);
    gui::FileChooser::setSaveFileHandler({});
  }

  // The dialog asked about the name it gave; when the extension added to it
  // names a file that exists, replacing that file is asked: No saves nothing.
  void completedNameAsksBeforeReplacing_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("result");
    const QStringList question{QStringLiteral("Live 2.0.QPK already exists.\nDo you want to replace it?")};
    QTest::newRow("yes") << "Live 2.0" << int(QMessageBox::Yes) << question << "Live 2.0.QPK";
    QTest::newRow("no") << "Live 2.0" << int(QMessageBox::No) << question << "";
    // The file exists, yet nothing is asked, because nothing was added to the name. The answer No
    // is there as a trap: a question asked by mistake would also turn the result into an empty
    // path.
    QTest::newRow("named as it is") << "Live 2.0.QPK" << int(QMessageBox::No) << QStringList() << "Live 2.0.QPK";
    QTest::newRow("new file") << "Other" << int(QMessageBox::No) << QStringList() << "Other.QPK";
  }
  void completedNameAsksBeforeReplacing() {
    QFETCH(QString, chosen);
    QFETCH(int, answer);
    QFETCH(QStringList, asked);
    QFETCH(QString, result);
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("Live 2.0.QPK")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    // An empty file will do, as only its existence matters.
    existing.close();
    gui::MessageDialog::createInstance();
    auto boxes = std::make_shared<gui::RecordingMessagePresenter>();
    boxes->answers << QMessageBox::StandardButton(answer);
    auto previous = gui::MessageDialog::setPresenter(boxes);
    gui::MessageDialog::setEnabled(true);
    gui::FileChooser::setSaveFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) { return dir.filePath(chosen); });
    const QString path = gui::FileChooser::saveFileName(nullptr, "Save", dir.path(), "Package Files (*.QPK)");
    gui::FileChooser::setSaveFileHandler({});
    gui::MessageDialog::setPresenter(previous);
    QStringList texts;
    for (const auto &box : boxes->shown)
      texts << box.text;
    // Compared only after the handler and presenter have been put back, since a failed comparison
    // leaves the function at once.
    QCOMPARE(texts, asked);
    // An empty result is compared as an empty string, because filePath of an empty name would give
    // a path in the folder.
    QCOMPARE(path, result.isEmpty() ? QString() : dir.filePath(result));
  }

  // The real save dialog, driven as a user would: the name is typed and the
  // dialog accepted; every box that opens, the dialog's own or the chooser's,
  // is answered and counted.  At most one question is asked, and it names
  // the file that is then written: the name with the filter's extension.
  // The filters are those of the package save, the C-source save and the
  // parameter editor's area save (no filter).
  void realDialogAsksOnceAboutTheWrittenFile_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("result");
    const QString package = QStringLiteral("Package Files (*.QPK)");
    const QString source = QStringLiteral("C (*.c)");
    const auto replace = [](const char *name) {
      return QStringList{QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QLatin1String(name))};
    };
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    // The typed name belongs to an existing file, but the file to be written is Live 2.0.QPK,
    // which does not exist. So no box may appear, and the answer makes no difference to the
    // result.
    QTest::newRow("package, dotted name of an older file, yes")
        << package << QStringList{"Live 2.0"} << "Live 2.0" << yes << QStringList() << "Live 2.0.QPK";
    QTest::newRow("package, dotted name of an older file, no")
        << package << QStringList{"Live 2.0"} << "Live 2.0" << no << QStringList() << "Live 2.0.QPK";
    QTest::newRow("package, both present, yes")
        << package << QStringList{"Live 2.0", "Live 2.0.QPK"} << "Live 2.0" << yes << replace("Live 2.0.QPK")
        << "Live 2.0.QPK";
    QTest::newRow("package, both present, no")
        << package << QStringList{"Live 2.0", "Live 2.0.QPK"} << "Live 2.0" << no << replace("Live 2.0.QPK") << "";
    QTest::newRow("package, typed whole, present, yes")
        << package << QStringList{"Live 2.0.QPK"} << "Live 2.0.QPK" << yes << replace("Live 2.0.QPK")
        << "Live 2.0.QPK";
    QTest::newRow("package, bare name, present, no")
        << package << QStringList{"mypack.QPK"} << "mypack" << no << replace("mypack.QPK") << "";
    QTest::newRow("package, new file") << package << QStringList() << "mypack" << no << QStringList()
                                       << "mypack.QPK";
    // The .b is part of the name, not an extension to be replaced, so the existing a.b is not the
    // file written and is not asked about.
    QTest::newRow("C source, a.b present") << source << QStringList{"a.b"} << "a.b" << no << QStringList()
                                           << "a.b.c";
    QTest::newRow("C source, a.b and a.b.c present, yes")
        << source << QStringList{"a.b", "a.b.c"} << "a.b" << yes << replace("a.b.c") << "a.b.c";
    QTest::newRow("C source, a.b and a.b.c present, no")
        << source << QStringList{"a.b", "a.b.c"} << "a.b" << no << replace("a.b.c") << "";
    // Without a filter nothing is added: the typed name is the file written, and the question is
    // about that name.
    QTest::newRow("no filter, present, yes") << "" << QStringList{"Live 2.0"} << "Live 2.0" << yes
                                             << replace("Live 2.0") << "Live 2.0";
    QTest::newRow("no filter, present, no") << "" << QStringList{"Live 2.0"} << "Live 2.0" << no
                                            << replace("Live 2.0") << "";
    QTest::newRow("no filter, new file") << "" << QStringList() << "Live 2.0" << no << QStringList()
                                         << "Live 2.0";
  }
  void realDialogAsksOnceAboutTheWrittenFile() {
    QFETCH(QString, filter);
    QFETCH(QStringList, present);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QStringList, asked);
    QFETCH(QString, result);
    QTemporaryDir dir;
    for (const QString &name : present) {
      QFile file(dir.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("older");
    }
    gui::MessageDialog::createInstance();
    gui::MessageDialog::setEnabled(true);
    auto boxes = std::make_shared<gui::RecordingMessagePresenter>();
    // A default answer instead of a queue of one, so that a surplus question is answered too and
    // then shows up in the list of texts.
    boxes->defaultAnswer = QMessageBox::StandardButton(answer);
    auto previous = gui::MessageDialog::setPresenter(boxes);
    // Boxes that bypass the presenter (the dialog's own) are real: they are
    // answered here too, so the test never waits on them.
    QStringList realBoxes;
    int dialogsSeen = 0;
    // Becomes null when the dialog is destroyed, so a later dialog at the same address is not
    // taken for the one already handled.
    QPointer<QFileDialog> typedInto;
    bool driving = true;
    std::function<void()> drive = [&]() {
      if (!driving)
        return;
      // The next round is set before anything is done in this one. Clicking or accepting below may
      // open a further box that runs its own event loop and does not return until it is closed;
      // the round already waiting fires inside that loop and answers it.
      QTimer::singleShot(5, drive);
      QWidget *modal = QApplication::activeModalWidget();
      if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        // A box can still be the active one on the next round; the mark keeps it from being
        // answered and counted twice.
        if (box->isVisible() && box->property("vqAnswered").isNull()) {
          box->setProperty("vqAnswered", true);
          realBoxes << box->text();
          // A box that lacks the wanted button, such as a plain notice, is closed instead, so that
          // it cannot hold up the test.
          if (QAbstractButton *button = box->button(QMessageBox::StandardButton(answer)))
            button->click();
          else
            box->reject();
        }
      } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        // A dialog not yet on screen is left for the next round, 5 ms later.
        if (!dialog->isVisible())
          return;
        if (typedInto == dialog) {
          // The dialog stayed open after its own question: given up.
          dialog->reject();
          return;
        }
        typedInto = dialog;
        ++dialogsSeen;
        dialog->selectFile(typed);
        // accept() is protected in QFileDialog, but as a slot it can be called by name.
        QMetaObject::invokeMethod(dialog, "accept");
      }
    };
    // Set before the call below, which does not return until its dialog is closed; the first round
    // runs in the dialog's event loop.
    QTimer::singleShot(0, drive);
    // The slash at the end marks the start path as a folder, with no file name proposed.
    const QString path = gui::FileChooser::saveFileName(nullptr, "Save", dir.path() + QLatin1Char('/'), filter);
    driving = false;
    gui::MessageDialog::setPresenter(previous);
    // Both kinds of box go into one list, so a question asked once by the dialog and again by the
    // chooser would show as two. With at most one expected, their order does not matter.
    QStringList texts = realBoxes;
    for (const auto &box : boxes->shown)
      texts << box.text;
    // Exactly one real dialog was operated; without this check, a run that opened none could still
    // match the rows with no question.
    QCOMPARE(dialogsSeen, 1);
    QCOMPARE(texts, asked);
    QCOMPARE(path, result.isEmpty() ? QString() : dir.filePath(result));
    // Nothing was written by the chooser itself.
    for (const QString &name : present) {
      QFile file(dir.filePath(name));
      QVERIFY(file.open(QIODevice::ReadOnly));
      // Holds for the rows answered Yes as well: agreeing to replace a file only returns its path,
      // and the old content is still there for the caller to overwrite.
      QCOMPARE(file.readAll(), QByteArray("older"));
    }
  }
};

VQ_TEST_MAIN(TestSmallControls)
#include "tst_smallcontrols.moc"

// The read-only tree of everything a package holds.

#include "tests/support/testmain.h"
#include "tests/transferpkg/pkgtestutil.h"

#include "lb/source/file/packagefile.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/transfer/datapackageallcontentstreeview.h"

#include <QMimeData>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace kiv::lorb;
using gui::DataPackageAllContentsTreeView;

// Tests the tree that shows a whole package as model root, category nodes and filled slots. Most
// tests build a package in memory with package(), hand it over through wrap() and reload(), then
// read the result back from the tree's standard model. The long-name and unknown-model tests make
// their packages by hand. Model, message presenter and temporary folder are shared by the whole
// run: initTestCase() sets up the first two, and init() empties the presenter's record before each
// test.
class TestPackageAllContents : public QObject {
  Q_OBJECT

  const data::KeyboardInfo *model = nullptr;
  // Shared with MessageDialog, so what the dialog would have shown can be read back here.
  std::shared_ptr<gui::RecordingMessagePresenter> presenter;
  QTemporaryDir dir;

  // A package of the model with PC files in the given slots.
  file::PackageFile package(const QList<QPair<const data::DataCategory *, int>> &filled) {
    file::PackageFile p(model->areaCountsByKey(), model->modelName().trimmed());
    for (const auto &f : filled) {
      const QString path = vqxfer::writeDataFile(QDir(dir.path()), QString("%1_%2").arg(f.first->categoryKey()).arg(f.second),
                                                 f.first, 16);
      p.addItem(f.first->categoryKey(), f.second, path);
    }
    return p;
  }
  // reload() takes a QVariant; an invalid one stands for no package at all, which is not the same
  // as an empty package.
  static QVariant wrap(const file::PackageFile &p) { return QVariant::fromValue(p); }

  // Texts of the direct children only. Each child needs an item in the given column, because the
  // pointer is used unchecked.
  static QStringList rows(const QStandardItem *node, int column) {
    QStringList out;
    for (int i = 0; i < node->rowCount(); ++i)
      out << node->child(i, column)->text();
    return out;
  }

private slots:
  void initTestCase() {
    model = vqxfer::useModel();
    presenter = std::make_shared<gui::RecordingMessagePresenter>();
    gui::MessageDialog::createInstance();
    gui::MessageDialog::setPresenter(presenter);
    gui::MessageDialog::setEnabled(true);
  }
  void init() { presenter->shown.clear(); }

  void emptyPackageShowsTheRootAlone() {
    DataPackageAllContentsTreeView tree;
    tree.reload(wrap(package({})));
    QStandardItemModel *m = tree.standardModel();
    QCOMPARE(m->rowCount(), 1);
    // The root carries the model name even when there is nothing below it.
    QCOMPARE(m->item(0, 0)->text(), QString("RT-9K"));
    QVERIFY(!m->item(0, 0)->icon().isNull());
    QCOMPARE(m->item(0, 0)->rowCount(), 0);
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString("Area"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString("File Name"));
    QVERIFY(tree.isEnabled());
  }

  // Categories in table order, slots in slot order, gaps skipped.
  void filledSlotsUnderTheirCategories() {
    const auto *melody = data::MelodyDataCategory::instance();
    const auto *phrase = data::PhraseDataCategory::instance();
    DataPackageAllContentsTreeView tree;
    // Given out of order on purpose: phrase before melody and slot 5 before slot 1, so the order
    // checked below cannot come from insertion.
    tree.reload(wrap(package({{phrase, 4}, {melody, 5}, {melody, 1}})));
    QStandardItem *root = tree.standardModel()->item(0, 0);
    QCOMPARE(rows(root, 0), QStringList({melody->displayName(), phrase->displayName()}));
    QStandardItem *melodyNode = root->child(0, 0);
    // Only slots 1 and 5 get rows; slots 0 and 2 to 4 leave no placeholder.
    QCOMPARE(rows(melodyNode, 0), QStringList({model->areaLabel(melody->psCategory(), 1, 1),
                                               model->areaLabel(melody->psCategory(), 1, 5)}));
    QCOMPARE(rows(melodyNode, 1), QStringList({"MELODY_1.QTN", "MELODY_5.QTN"}));
    QVERIFY(!melodyNode->child(0, 1)->icon().isNull());
    QVERIFY(tree.isExpanded(root->index()));
    QVERIFY(tree.isExpanded(melodyNode->index()));

    // Emptying the last phrase removes its node.
    file::PackageFile p = package({{melody, 1}});
    tree.reload(wrap(p));
    QCOMPARE(rows(tree.standardModel()->item(0, 0), 0), QStringList({melody->displayName()}));
  }

  // A node the user collapsed stays collapsed; a new node opens expanded.
  void expansionSurvivesRebuilds() {
    const auto *melody = data::MelodyDataCategory::instance();
    const auto *phrase = data::PhraseDataCategory::instance();
    const auto *song = data::SongDataCategory::instance();
    DataPackageAllContentsTreeView tree;
    // Melody sorts before phrase despite the order given, so the phrase node is row 1.
    tree.reload(wrap(package({{phrase, 0}, {melody, 0}})));
    QStandardItem *root = tree.standardModel()->item(0, 0);
    tree.collapse(root->child(1, 0)->index()); // the phrase node
    tree.reload(wrap(package({{phrase, 0}, {melody, 0}, {song, 2}})));
    // The root is looked up again after the reload, as item pointers from before a rebuild must
    // not be relied on.
    root = tree.standardModel()->item(0, 0);
    QCOMPARE(rows(root, 0), QStringList({melody->displayName(), phrase->displayName(), song->displayName()}));
    QVERIFY(tree.isExpanded(root->child(0, 0)->index()));
    QVERIFY(!tree.isExpanded(root->child(1, 0)->index()));
    QVERIFY(tree.isExpanded(root->child(2, 0)->index()));

    // The root's own collapsed state has to survive as well, even when categories disappear in the
    // same reload.
    tree.collapse(root->index());
    tree.reload(wrap(package({{melody, 0}})));
    QVERIFY(!tree.isExpanded(tree.standardModel()->item(0, 0)->index()));
  }

  void noPackageEmptiesAndDisables() {
    DataPackageAllContentsTreeView tree;
    // Filled first, so the zero rows below prove that the invalid variant cleared the tree.
    tree.reload(wrap(package({{data::MelodyDataCategory::instance(), 0}})));
    tree.reload(QVariant());
    QCOMPARE(tree.standardModel()->rowCount(), 0);
    QVERIFY(!tree.isEnabled());
    tree.reload(wrap(package({})));
    QVERIFY(tree.isEnabled());
  }

  // A package of a model no description knows, with names from elsewhere:
  // one message, an empty tree, nothing else.
  void unknownModelShowsFormatError() {
    const QString path = QDir(dir.path()).absoluteFilePath("strange.QPK");
    const QByteArray index = "ORNAK KIV LORBHANDLER PACKAGE FILE\nVERSION:1\nMODELNAME:../../XY-1\nMELODY:0.QTN:2e2e2f2e2e2f6574632f706173737764\n";
    QVERIFY(vqpkg::writeZip(path, {{"package.dat", index}, {"0.QTN", "abc"}}));
    file::PackageFile p;
    // Opening succeeds although the model name is unknown, so reload() is handed a package that is
    // readable as a file.
    QVERIFY(p.open(path));
    DataPackageAllContentsTreeView tree;
    tree.reload(wrap(p));
    QCOMPARE(tree.standardModel()->rowCount(), 0);
    // Unlike with no package, the tree stays enabled here.
    QVERIFY(tree.isEnabled());
    // Waits, since the message may arrive only once the event loop runs.
    QTRY_COMPARE(presenter->shown.size(), 1);
    QVERIFY(presenter->shown.first().text.startsWith("File Format Error"));
    QVERIFY(presenter->shown.first().text.contains(path));
  }

  // A long name in a narrow tree is not cut: the name column takes its
  // contents' width and the tree scrolls sideways; in a wide tree it
  // stretches.
  void longNamesAreNotCut() {
    const auto *melody = data::MelodyDataCategory::instance();
    // Built by hand because package() would give the file a short name.
    file::PackageFile p(model->areaCountsByKey(), model->modelName().trimmed());
    p.addItem(melody->categoryKey(), 0,
              vqxfer::writeDataFile(QDir(dir.path()), "A very long name for a layered grand piano", melody, 16));
    DataPackageAllContentsTreeView tree;
    tree.resize(220, 200);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    tree.reload(wrap(p));
    // The cast is needed because QTreeView makes sizeHintForColumn() protected, while its base
    // class keeps it public.
    QTRY_VERIFY(tree.header()->sectionSize(1) >= static_cast<QAbstractItemView &>(tree).sizeHintForColumn(1));
    tree.resize(1200, 200);
    QTRY_COMPARE(tree.header()->sectionResizeMode(1), QHeaderView::Stretch);
  }

  // The tree only shows: no selection, no drop, and the cursor comes back
  // after a right-button drag.
  void readOnlyAndDragToScroll() {
    DataPackageAllContentsTreeView tree;
    tree.setSelectionMode(QAbstractItemView::NoSelection); // as the form sets it
    tree.resize(300, 80);
    QList<QPair<const data::DataCategory *, int>> many;
    // Thirty rows in a tree 80 pixels high leave plenty to scroll.
    for (int i = 0; i < 30; ++i)
      many << qMakePair<const data::DataCategory *, int>(data::MelodyDataCategory::instance(), i);
    tree.reload(wrap(package(many)));
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    const QPoint p(40, 40);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, p);
    QVERIFY(tree.selectionModel()->selectedIndexes().isEmpty());

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(vqxfer::writeDataFile(QDir(dir.path()), "drop", data::MelodyDataCategory::instance(), 8))});
    // Sent straight to the viewport, so no real drag has to run.
    QDragMoveEvent move(p, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(tree.viewport(), &move);
    QVERIFY(!move.isAccepted());

    const Qt::CursorShape before = tree.cursor().shape();
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, QPoint(40, 60));
    // In a move event the held button belongs in buttons(), while button() is NoButton. The
    // pointer goes up 50 pixels, from y 60 to 10, which should scroll the content down.
    QMouseEvent drag(QEvent::MouseMove, QPoint(40, 10), tree.viewport()->mapToGlobal(QPoint(40, 10)), Qt::NoButton,
                     Qt::RightButton, {});
    // Keeps the real pointer in step with the event, for code that asks QCursor for the position.
    QCursor::setPos(tree.viewport()->mapToGlobal(QPoint(40, 10)));
    QApplication::sendEvent(tree.viewport(), &drag);
    // Either sign shows that the drag was taken up: a changed cursor or a scrolled view.
    QVERIFY(tree.cursor().shape() != before || tree.verticalScrollBar()->value() > 0);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, QPoint(40, 10));
    QCOMPARE(tree.cursor().shape(), before);
  }
};

VQ_TEST_MAIN(TestPackageAllContents)
#include "tst_packageallcontents.moc"

// The transfer list base: its drag payload, the row walk of a drag over a
// row-wise list, the start of a drag, drops, and its mouse handling.

#include "tests/support/testmain.h"

#include "lb/source/data/mimedata.h"
#include "lb/source/gui/basetreeview.h"

#include <QDrag>
#include <QFile>
#include <QLocale>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <memory>

using namespace kiv::lorb;

namespace {

// A list of n rows, two columns, that records what the base asks of it.
class RecordingView : public gui::BaseTreeView {
public:
  // Builds rows "Item 0", "Item 1" and so on, with the row number as text in the second column.
  // byRow picks between the two drop modes tested below: files spread over rows, or the view as
  // one target. The rows are appended before applyColumnSelectability gets the model, and the
  // selection tests rely on the last column having lost its selectable flag.
  explicit RecordingView(int rows, bool byRow = true) {
    rowDrop = byRow;
    for (int r = 0; r < rows; ++r)
      itemModel()->appendRow({new QStandardItem(QStringLiteral("Item %1").arg(r)),
                              new QStandardItem(QStringLiteral("%1").arg(r))});
    applyColumnSelectability(itemModel());
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size")});
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    resize(300, 400);
  }

  QList<QModelIndex> drops;
  const QMimeData *lastDrop = nullptr;
  bool makePayload = true;
  QString refusedName;
  // -1 matches no existing row. An invalid QModelIndex also reports row -1, so with this default
  // rejectsDropAt answers true for an invalid index.
  int rejectedRow = -1;
  int trashed = 0;

  void handleDrop(const QModelIndex &index, const QMimeData *data) override {
    drops << index;
    // Borrowed from the sender of the event; the tests compare the address and must not use it
    // after the payload is destroyed.
    lastDrop = data;
  }
  data::MimeData *createMimeData(const QModelIndexList &indexes) override {
    // Lets a test act out a list that has nothing to drag; startDrag must then end without
    // emitting its signals.
    if (!makePayload)
      return nullptr;
    auto *payload = new data::MimeData(this);
    // Row numbers stand in for item numbers here, so a test can read straight from the payload
    // which rows were dragged.
    payload->itemNumbers = selectedRows(indexes);
    return payload;
  }
  bool acceptsExternalFiles() const override { return true; }
  bool acceptsFileName(const QString &name) const override { return name != refusedName; }
  bool rejectsDropAt(const QModelIndex &index) const override { return index.row() == rejectedRow; }
  void sendToTrash() override { ++trashed; }

  QList<int> selectedRowNumbers() const { return selectedRows(selectedIndexes()); }
  bool rubberBand() const { return rubberBandActive; }
  using BaseTreeView::startDrag;
};

// The caller owns the result. The files are never created, so tests using it work on names and
// URLs alone.
QMimeData *urlPayload(const QStringList &names) {
  auto *data = new QMimeData;
  QList<QUrl> urls;
  for (const QString &name : names)
    urls << QUrl::fromLocalFile(QStringLiteral("/tmp/") + name);
  data->setUrls(urls);
  return data;
}

// Sends a drag move over pos; whether it was accepted.
bool dragMove(QWidget *viewport, const QPoint &pos, const QMimeData *data) {
  // A drag move is preceded by an enter, as in a real drag. The enter's own answer is not looked
  // at; the returned value is the answer to the move.
  QDragEnterEvent enter(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &move);
  return move.isAccepted();
}

// Delivers the drop alone, so a caller that wants the full sequence runs dragMove first.
bool drop(QWidget *viewport, const QPoint &pos, const QMimeData *data) {
  QDropEvent event(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &event);
  return event.isAccepted();
}

// The point is in viewport coordinates, which is why the events are sent to the viewport and not
// to the view.
QPoint centreOf(const gui::BaseTreeView &view, int row, int column = 0) {
  return view.visualRect(view.model()->index(row, column)).center();
}

} // namespace

class TestBaseTreeView : public QObject {
  Q_OBJECT
private slots:
  // The drag runner is static and outlives each test, while the lambdas installed below capture
  // locals by reference. Resetting it after every test function keeps a later drag from calling
  // into a dead stack frame.
  void cleanup() { gui::BaseTreeView::setDragRunner(nullptr); }

  void payloadStartsEmpty() {
    QObject source;
    data::MimeData payload(&source);
    QCOMPARE(payload.source.data(), &source);
    QVERIFY(payload.filePaths.isEmpty() && payload.itemNumbers.isEmpty());
    QVERIFY(payload.areaItems.isEmpty() && payload.cardAudioEntries.isEmpty());
    QVERIFY(!payload.category && !payload.package);
    QVERIFY(payload.deletable);
    // The payload's content travels in C++ members and not as MIME formats, so a receiver has to
    // cast to data::MimeData to read it.
    QVERIFY(payload.formats().isEmpty());
  }

  void sizeText_data() {
    QTest::addColumn<quint64>("bytes");
    QTest::newRow("grouped") << quint64(1234567);
    QTest::newRow("one") << quint64(1);
    QTest::newRow("zero") << quint64(0);
  }
  void sizeText() {
    QFETCH(quint64, bytes);
    RecordingView view(0);
    // The expected text is built with the system locale, so the test holds whatever the digit
    // grouping is. The unit stays "byte" for every count: 0 gives "0 byte" and 1 gives "1 byte".
    QCOMPARE(view.sizeText(bytes), QLocale::system().toString(qulonglong(bytes)) + " byte");
  }

  void lastColumnIsNotSelectable() {
    RecordingView view(2);
    QVERIFY(view.isSelectableColumn(0));
    QVERIFY(!view.isSelectableColumn(1));
    QVERIFY(view.model()->index(0, 0).flags() & Qt::ItemIsSelectable);
    QVERIFY(!(view.model()->index(0, 1).flags() & Qt::ItemIsSelectable));
  }

  void droppedFilePathsFiltersBySuffix() {
    std::unique_ptr<QMimeData> data(urlPayload({"a.qph", "b.txt", "c.QPH", "d"}));
    // A URL that is not a local file has to be left out even though its suffix matches.
    data->setUrls(data->urls() << QUrl(QStringLiteral("http://example.invalid/e.qph")));
    // Suffixes compare without regard to case, while the returned paths keep their own spelling
    // and order: ".QPH" finds both a.qph and c.QPH.
    QCOMPARE(gui::BaseTreeView::droppedFilePaths(data.get(), {".QPH"}),
             QStringList({"/tmp/a.qph", "/tmp/c.QPH"}));
    // Without a suffix list, four of the five URLs remain: the local files, including "d", which
    // has no suffix.
    QCOMPARE(gui::BaseTreeView::droppedFilePaths(data.get()).size(), 4);
  }

  // Each accepted file takes one row from the row under the cursor down.
  void dragMoveHighlightsTheRowsTheFilesGoTo_data() {
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<int>("rejectedRow");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QList<int>>("rows");
    // a takes row 1, b is refused and uses up no row, so c moves up to row 2.
    QTest::newRow("middle file refused") << 1 << QStringList{"a", "b", "c"} << "b" << -1 << true
                                         << QList<int>{1, 2};
    // The view has five rows: a takes row 3, b takes row 4 and c finds none left. The move is
    // still accepted.
    QTest::newRow("past the end") << 3 << QStringList{"a", "b", "c"} << "" << -1 << true
                                  << QList<int>{3, 4};
    // b would land on row 1, which refuses, and that refuses the whole move. Both rows are
    // highlighted all the same.
    QTest::newRow("a refusing row") << 0 << QStringList{"a", "b"} << "" << 1 << false
                                    << QList<int>{0, 1};
  }
  void dragMoveHighlightsTheRowsTheFilesGoTo() {
    QFETCH(int, startRow);
    QFETCH(QStringList, files);
    QFETCH(QString, refused);
    QFETCH(int, rejectedRow);
    QFETCH(bool, accepted);
    QFETCH(QList<int>, rows);
    RecordingView view(5);
    view.refusedName = refused;
    view.rejectedRow = rejectedRow;
    view.show();
    std::unique_ptr<QMimeData> data(urlPayload(files));
    QCOMPARE(dragMove(view.viewport(), centreOf(view, startRow), data.get()), accepted);
    // The highlight is the view's ordinary selection, so the selected rows show where the files
    // would go.
    QCOMPARE(view.selectedRowNumbers(), rows);
  }

  void dragMoveIgnoresWhatCoversNoRow() {
    RecordingView view(3);
    view.show();
    // The program's payload without URLs covers no row.
    data::MimeData payload(nullptr);
    QVERIFY(!dragMove(view.viewport(), centreOf(view, 0), &payload));
    // Below the last row there is no row to land on.
    std::unique_ptr<QMimeData> files(urlPayload({"a"}));
    QVERIFY(!dragMove(view.viewport(), QPoint(10, view.viewport()->height() - 2), files.get()));
    // Over the last column the selection is cleared and nothing more happens.
    view.selectAll();
    // The answer to the move is not checked here; selecting everything beforehand is what makes
    // the clearing visible.
    dragMove(view.viewport(), centreOf(view, 0, 1), files.get());
    QVERIFY(view.selectedRowNumbers().isEmpty());
  }

  void wholeViewTargetTakesDropsAnywhere() {
    RecordingView view(2, false);
    view.show();
    std::unique_ptr<QMimeData> files(urlPayload({"a"}));
    const QPoint empty(10, view.viewport()->height() - 2);
    QVERIFY(dragMove(view.viewport(), empty, files.get()));
    QVERIFY(drop(view.viewport(), empty, files.get()));
    QCOMPARE(view.drops.size(), 1);
    // A whole-view target reports the drop with an invalid index, so a handler must not expect a
    // row from it.
    QVERIFY(!view.drops.first().isValid());
    QCOMPARE(view.lastDrop, files.get());
  }

  void dragStartsWithThePayloadAndEndsCleanly() {
    RecordingView view(4);
    view.show();
    QSignalSpy started(&view, &gui::BaseTreeView::dragStarted);
    QSignalSpy ended(&view, &gui::BaseTreeView::dragEnded);
    QList<int> carried;
    gui::BaseTreeView *sourceDuringDrag = nullptr;
    // The runner takes the place of the real drag loop, which would wait for the mouse. It is
    // called inside startDrag, the one moment when the current drag source can be observed.
    gui::BaseTreeView::setDragRunner([&](QDrag *drag, Qt::DropAction action) {
      sourceDuringDrag = gui::BaseTreeView::currentDragSource();
      // Copied out while the drag is running, because the payload may not outlive it.
      carried = qobject_cast<data::MimeData *>(drag->mimeData())->itemNumbers;
      return action;
    });
    // Row 2 is selected before row 0 to show that the payload lists rows in ascending order, not
    // in order of selection.
    view.selectionModel()->select(view.model()->index(2, 0), QItemSelectionModel::Select);
    view.selectionModel()->select(view.model()->index(0, 0), QItemSelectionModel::Select);
    view.startDrag(Qt::CopyAction);
    QCOMPARE(carried, QList<int>({0, 2}));
    QCOMPARE(sourceDuringDrag, &view);
    QCOMPARE(gui::BaseTreeView::currentDragSource(), nullptr);
    QCOMPARE(started.size(), 1);
    QCOMPARE(ended.size(), 1);
    QVERIFY(view.selectionModel()->selectedIndexes().isEmpty());

    // Without a payload nothing starts.
    view.makePayload = false;
    view.selectAll();
    view.startDrag(Qt::CopyAction);
    // Both counts stay at 1 from the first drag, so neither signal was emitted this time.
    QCOMPARE(started.size(), 1);
    QCOMPARE(ended.size(), 1);
  }

  void leftButtonDragsFromARowAndRubberBandsFromTheLastColumn() {
    RecordingView view(6);
    view.show();
    int drags = 0;
    gui::BaseTreeView::setDragRunner([&](QDrag *, Qt::DropAction a) { ++drags; return a; });
    // A move shorter than the start distance does nothing.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, centreOf(view, 1));
    // One pixel is below the platform's start distance for drags. The button stays down, so the
    // next move continues the same press.
    QMouseEvent small(QEvent::MouseMove, centreOf(view, 1) + QPoint(1, 0), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &small);
    QCOMPARE(drags, 0);
    QVERIFY(!view.rubberBand());
    // Farther, from a name cell: a drag.
    QMouseEvent far(QEvent::MouseMove, centreOf(view, 3), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &far);
    QCOMPARE(drags, 1);
    // Ends this gesture, so the press in the last column below starts a new one.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, centreOf(view, 3));

    // A press in the last column deselects; moving from there selects rows.
    view.selectAll();
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, centreOf(view, 1, 1));
    QVERIFY(view.selectionModel()->selectedIndexes().isEmpty());
    // The band runs from row 1 in the last column to row 3 in the name column, which selects rows
    // 1 to 3. Where the press began decides between band and drag, not where the mouse is now.
    QMouseEvent band(QEvent::MouseMove, centreOf(view, 3, 0), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &band);
    QVERIFY(view.rubberBand());
    QCOMPARE(drags, 1);
    QCOMPARE(view.selectedRowNumbers(), QList<int>({1, 2, 3}));
    // The wheel does not scroll during the band.
    QWheelEvent wheel(QPointF(10, 10), view.viewport()->mapToGlobal(QPoint(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &wheel);
    QVERIFY(!wheel.isAccepted());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, centreOf(view, 3, 0));
    QVERIFY(!view.rubberBand());
    // Releasing the button ends the band but leaves its selection in place.
    QCOMPARE(view.selectedRowNumbers(), QList<int>({1, 2, 3}));
  }
};

VQ_TEST_MAIN(TestBaseTreeView)
#include "tst_basetreeview.moc"

// The curve-table screens: the sampling of the Bezier curve, the TABLE and
// EXTTBL screens' writes, their stored node layout, mouse drags as one undo
// step each, and the MIDI arrange export.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/tables/curvetableeditors.h"
#include "tests/devform/formtestutil.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <limits>

using namespace kiv::ted::gui;
using kiv::lorb::sysex::BlockNumber;

namespace {

template <class T> T *child(QWidget *screen, const char *name) {
  T *w = screen->findChild<T *>(QLatin1String(name));
  if (!w)
    qFatal("no widget %s", name);
  return w;
}

QString tableValue(vqtest::ScreenHost &host, int element) {
  return host.container()->value(0, {}, uint(element));
}

QString extValue(vqtest::ScreenHost &host, int block, int element = 0) {
  return host.container()->value(0, BlockNumber{quint16(block)}, uint(element));
}

} // namespace

class TstCurveTables : public QObject {
  Q_OBJECT
private slots:
  void samples_data();
  void samples();
  void samplesOfFarNode();
  void refusedCurves_data();
  void refusedCurves();
  void tableLinear();
  void tableFirstAndLastClamped_data();
  void tableFirstAndLastClamped();
  void tableSetNodeClampsToGraph();
  void tableDragIsOneUndoStep();
  void nodeDragEndsWithoutItsRelease_data();
  void nodeDragEndsWithoutItsRelease();
  void tableRestoresStoredLayout();
  void tableLayoutKeptWhenTheSetIsSelectedAgain();
  void undoOfFirstCurveLeavesNoNodes_data();
  void undoOfFirstCurveLeavesNoNodes();
  void extTblNewScreen();
  void extTblLinear();
  void extTblEmptyCurveWritesNothing();
  void extremeStoredLayout_data();
  void extremeStoredLayout();
  void extTblCurveFarAboveTheGraph();
  void extTblOutputTargetOutlivesScreen();
  void midiArrangeExport();
  void extTblFormExportKeepsTarget();
  void pictures();
};

void TstCurveTables::samples_data() {
  QTest::addColumn<QList<QPoint>>("nodes");
  QTest::addColumn<int>("xRange");
  QTest::addColumn<int>("count");
  QTest::addColumn<QPoint>("first");
  QTest::addColumn<QPoint>("last");
  const QList<QPoint> diagonal{{0, 0}, {512, 512}};
  QTest::newRow("table diagonal") << diagonal << 512 << 128 << QPoint(4, 4) << QPoint(512, 512);
  QTest::newRow("exttbl diagonal") << diagonal << 256 << 256 << QPoint(2, 2) << QPoint(512, 512);
  QTest::newRow("ends at last node") << QList<QPoint>{{0, 512}, {300, 100}} << 512 << 75
                                     << QPoint(4, 512 - 5) << QPoint(300, 100);
}

void TstCurveTables::samples() {
  QFETCH(QList<QPoint>, nodes);
  QFETCH(int, xRange);
  QFETCH(int, count);
  QFETCH(QPoint, first);
  QFETCH(QPoint, last);
  const QList<QPoint> points = bezierTablePoints(nodes, 512, 1, xRange);
  QCOMPARE(points.size(), count);
  QCOMPARE(points.last(), last);
  if (xRange == 256 || nodes.first() == QPoint(0, 0)) {
    QCOMPARE(points.first(), first);
    for (int i = 0; i < points.size(); ++i)
      QCOMPARE(points.at(i), QPoint((i + 1) * xRange / 128, (i + 1) * xRange / 128));
  }
}

// A node far above the graph: the curve's value-space sums are formed
// without overflowing, so the samples lie above the top edge, falling
// linearly towards the node at (512, 0).
void TstCurveTables::samplesOfFarNode() {
  const QList<QPoint> nodes{{0, std::numeric_limits<int>::min()}, {512, 0}};
  const QList<QPoint> points = bezierTablePoints(nodes, 512, 1, 512);
  QCOMPARE(points.size(), 128);
  QCOMPARE(points.at(63).x(), 256);
  // Halfway: 512 - (2147484160 + 512) / 2.
  QVERIFY2(qAbs(qint64(points.at(63).y()) + 1073741824) <= 1,
           qPrintable(QString::number(points.at(63).y())));
  for (int i = 1; i < points.size(); ++i)
    QVERIFY(points.at(i).y() <= 0 && points.at(i).y() >= points.at(i - 1).y());
  QCOMPARE(points.last(), QPoint(512, 0));
}

void TstCurveTables::refusedCurves_data() {
  QTest::addColumn<int>("degree");
  QTest::addColumn<int>("nodeCount");
  QTest::newRow("degree 0") << 0 << 3;
  QTest::newRow("degree 12") << 12 << 13;
  QTest::newRow("too few nodes") << 3 << 3;
}

void TstCurveTables::refusedCurves() {
  QFETCH(int, degree);
  QFETCH(int, nodeCount);
  QList<QPoint> nodes;
  for (int i = 0; i < nodeCount; ++i)
    nodes << QPoint(512 * i / qMax(1, nodeCount - 1), 100);
  QVERIFY(bezierTablePoints(nodes, 512, degree, 512).isEmpty());

  // The graph refuses the same without dividing or writing.
  vqtest::ScreenHost host;
  auto *screen = new TableEditorWidget;
  QVERIFY(host.install(screen));
  TableGraph::setCurveDegree(degree);
  CurveGraphBase *graph = screen->graph();
  if (degree == 0 || degree > MaxCurveDegree) {
    graph->straightLine(); // a line of one node would divide by the degree
    QVERIFY(graph->nodes().isEmpty());
  } else {
    for (const QPoint &p : nodes)
      graph->appendNode(p);
    graph->appendCurvePoint(QPoint(4, 100));
    graph->setCurveValid(true);
    graph->refreshCurve(); // the element count was raised after the curve
  }
  QVERIFY(host.writes().isEmpty());
  QVERIFY(host.expectUndoCount(0));
  TableGraph::setCurveDegree(2);
}

void TstCurveTables::tableLinear() {
  vqtest::ScreenHost host;
  auto *screen = new TableEditorWidget;
  QVERIFY(host.install(screen));
  child<EditorPartsComboBox>(screen, "nodePointMaxWidget")->setCurrentText("0");
  child<QLineEdit>(screen, "firstValueEdit")->setText("128");
  child<QLineEdit>(screen, "lastValueEdit")->setText("0");
  host.clearWrites();
  child<QPushButton>(screen, "straightButton")->click();
  QCOMPARE(screen->graph()->nodes(), (QList<QPoint>{{0, 0}, {512, 508}}));
  const QStringList expected{"128", "125", "124", "123"};
  for (int i = 0; i < expected.size(); ++i)
    QCOMPARE(tableValue(host, i), expected.at(i));
  QCOMPARE(tableValue(host, 125), QString("2"));
  QCOMPARE(tableValue(host, 126), QString("1"));
  QCOMPARE(tableValue(host, 127), QString("0"));
  // Only the 128 table values reach the keyboard; nothing beyond them.
  QCOMPARE(host.writes().size(), 128);
  QVERIFY(!host.container()->containsItem(0, {}, 128));
  QVERIFY(!host.container()->containsItem(0, {}, 129));
  QVERIFY(host.expectStored(host.container()->makeKey(0, {0}, 3), "1"));
  QVERIFY(host.expectStored(host.container()->makeKey(0, {1}, 1), "512"));
  // The element count's change and the curve: a step each.
  QVERIFY(host.expectUndoCount(2));
  // ELEMENT NUMBER 1 is the last node here: not offered.
  QCOMPARE(child<QLineEdit>(screen, "nodePointXValueEdit")->text(), QString("//NA"));
}

void TstCurveTables::tableFirstAndLastClamped_data() {
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("last");
  QTest::addColumn<QString>("element0");
  QTest::addColumn<QString>("element127");
  QTest::newRow("in range") << "128" << "0" << "128" << "0";
  QTest::newRow("above") << "300" << "999" << "255" << "255";
  QTest::newRow("below") << "-4" << "-1" << "0" << "0";
}

void TstCurveTables::tableFirstAndLastClamped() {
  QFETCH(QString, first);
  QFETCH(QString, last);
  vqtest::ScreenHost host;
  auto *screen = new TableEditorWidget;
  QVERIFY(host.install(screen));
  child<EditorPartsComboBox>(screen, "nodePointMaxWidget")->setCurrentText("1");
  child<QLineEdit>(screen, "firstValueEdit")->setText(first);
  child<QLineEdit>(screen, "lastValueEdit")->setText(last);
  child<QPushButton>(screen, "straightButton")->click();
  QTEST(tableValue(host, 0), "element0");
  QTEST(tableValue(host, 127), "element127");
  // The typed texts are kept as typed for the next opening.
  QVERIFY(host.expectStored(host.container()->makeKey(0, {0}, 4), first));
}

void TstCurveTables::tableSetNodeClampsToGraph() {
  vqtest::ScreenHost host;
  auto *screen = new TableEditorWidget;
  QVERIFY(host.install(screen));
  child<EditorPartsComboBox>(screen, "nodePointMaxWidget")->setCurrentText("1");
  child<QPushButton>(screen, "straightButton")->click();
  child<EditorPartsComboBox>(screen, "nodePointEditWidget")->setCurrentText("1");
  child<QLineEdit>(screen, "nodePointXValueEdit")->setText("-5");
  child<QLineEdit>(screen, "nodePointYValueEdit")->setText("-20");
  child<QPushButton>(screen, "setnodeButton")->click();
  QCOMPARE(screen->graph()->nodes().at(1), QPoint(0, 512));
  QVERIFY(host.expectUndoCount(2));
}

void TstCurveTables::tableDragIsOneUndoStep() {
  vqtest::ScreenHost host;
  auto *screen = new TableEditorWidget;
  QVERIFY(host.install(screen));
  screen->show();
  child<EditorPartsComboBox>(screen, "nodePointMaxWidget")->setCurrentText("1");
  child<QLineEdit>(screen, "firstValueEdit")->setText("0");
  child<QLineEdit>(screen, "lastValueEdit")->setText("127");
  child<QPushButton>(screen, "straightButton")->click();
  QVERIFY(host.expectUndoCount(1));
  const QString middleBefore = tableValue(host, 63);
  CurveGraphBase *graph = screen->graph();
  const QPoint node = graph->nodes().at(1);
  QTest::mousePress(graph, Qt::LeftButton, {}, node + QPoint(3, 3));
  QCOMPARE(graph->dragIndex(), 1);
  for (int step = 1; step <= 10; ++step)
    QTest::mouseMove(graph, node + QPoint(0, -20 * step));
  QTest::mouseRelease(graph, Qt::LeftButton, {}, node + QPoint(0, -200));
  QCOMPARE(graph->nodes().at(1), node + QPoint(0, -200));
  QVERIFY(tableValue(host, 63).toInt() > middleBefore.toInt());
  QVERIFY(host.expectUndoCount(2));
  screen->undoCurrentData();
  QCOMPARE(tableValue(host, 63), middleBefore);
  QCOMPARE(graph->nodes().at(1), node); // the graph shows the old layout again
  screen->redoCurrentData();
  QCOMPARE(graph->nodes().at(1), node + QPoint(0, -200));
}

// Only the left button drags a node.  A right-button drag leaves the curve
// and the table alone; a left drag whose release never reaches the graph
// (another window, the page's drag or a menu took it) ends where the node
// was last shown, as one undo step.  The left click far from every node
// that follows changes nothing.
void TstCurveTables::nodeDragEndsWithoutItsRelease_data() {
  QTest::addColumn<int>("gesture");
  QTest::addColumn<bool>("nodeMoved");
  QTest::newRow("right drag") << 0 << false;
  QTest::newRow("right press, menu") << 1 << false;
  QTest::newRow("left drag, window deactivated") << 2 << true;
  QTest::newRow("left drag, then a move with only the right button") << 3 << true;
}

void TstCurveTables::nodeDragEndsWithoutItsRelease() {
  QFETCH(int, gesture);
  QFETCH(bool, nodeMoved);
  vqtest::ScreenHost host;
  auto *screen = new TableEditorWidget;
  QVERIFY(host.install(screen));
  screen->show();
  child<EditorPartsComboBox>(screen, "nodePointMaxWidget")->setCurrentText("1");
  child<QLineEdit>(screen, "firstValueEdit")->setText("0");
  child<QLineEdit>(screen, "lastValueEdit")->setText("127");
  child<QPushButton>(screen, "straightButton")->click();
  QVERIFY(host.expectUndoCount(1));
  const QString middleBefore = tableValue(host, 63);
  CurveGraphBase *graph = screen->graph();
  const QPoint node = graph->nodes().at(1);
  const QPoint shown = node + QPoint(0, -100);
  auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButton button,
                  Qt::MouseButtons buttons) {
    QMouseEvent e(type, pos, graph->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(graph, &e);
  };
  switch (gesture) {
  case 0:
    send(QEvent::MouseButtonPress, node, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, shown, Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, shown, Qt::RightButton, Qt::NoButton);
    break;
  case 1: {
    send(QEvent::MouseButtonPress, node, Qt::RightButton, Qt::RightButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, node, graph->mapToGlobal(node));
    QCoreApplication::sendEvent(graph, &menu);
    break;
  }
  case 2:
  case 3:
    send(QEvent::MouseButtonPress, node, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, shown, Qt::NoButton, Qt::LeftButton);
    if (gesture == 2) {
      QEvent away(QEvent::WindowDeactivate);
      QCoreApplication::sendEvent(graph, &away);
    } else {
      send(QEvent::MouseMove, shown + QPoint(0, 60), Qt::NoButton, Qt::RightButton);
    }
    break;
  }
  QCOMPARE(graph->dragIndex(), -1);
  // A left click far from every node.
  const QPoint away(node.x() + 80, 5);
  send(QEvent::MouseButtonPress, away, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, away, Qt::LeftButton, Qt::NoButton);
  QCOMPARE(graph->nodes().at(1), nodeMoved ? shown : node);
  QCOMPARE(graph->nodes().size(), 3);
  if (nodeMoved)
    QVERIFY(tableValue(host, 63).toInt() > middleBefore.toInt());
  else
    QCOMPARE(tableValue(host, 63), middleBefore);
  QVERIFY(host.expectUndoCount(nodeMoved ? 2 : 1));
}

void TstCurveTables::tableRestoresStoredLayout() {
  vqtest::ScreenHost host;
  auto *screen = new TableEditorWidget;
  QVERIFY(host.install(screen));
  child<EditorPartsComboBox>(screen, "nodePointMaxWidget")->setCurrentText("2");
  child<QPushButton>(screen, "straightButton")->click();
  const QList<QPoint> nodes = screen->graph()->nodes();
  kiv::ted::data::PsDataContainer copy(kiv::lorb::sysex::PS::TABLE);
  copy.values = host.container()->values;
  vqtest::ScreenHost second;
  auto *reopened = new TableEditorWidget;
  QVERIFY(second.install(reopened));
  reopened->setPsDataContainer(&copy);
  QCOMPARE(reopened->graph()->nodes(), nodes);
  QCOMPARE(child<EditorPartsComboBox>(reopened, "nodePointMaxWidget")->currentText(), QString("2"));
  QCOMPARE(reopened->graph()->curve().size(), 128);
}

// Fault 1: the node layout is kept beside the 128 table values in pixels
// of the 512-pixel graph.  A Linear curve drawn on set a survives choosing
// set b and a again (a is loaded from its unsaved changes), Save Overwrite
// and loading the saved file: same nodes, same values, nothing reported.
void TstCurveTables::tableLayoutKeptWhenTheSetIsSelectedAgain() {
  namespace PS = kiv::lorb::sysex::PS;
  formtest::Env env;
  env.list(PS::TABLE, 0, "a\nb\n", 2);
  env.writeSet(PS::TABLE, "a", {});
  env.writeSet(PS::TABLE, "b", {});
  std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TABLE, nullptr, false));
  QVERIFY(form);
  form->selectPsFile(0);
  auto *screen = form->findChild<TableEditorWidget *>();
  QVERIFY(screen);
  child<EditorPartsComboBox>(screen, "nodePointMaxWidget")->setCurrentText("2");
  child<QLineEdit>(screen, "firstValueEdit")->setText("0");
  child<QLineEdit>(screen, "lastValueEdit")->setText("127");
  child<QPushButton>(screen, "straightButton")->click();
  const QList<QPoint> nodes{{0, 512}, {170, 342}, {341, 171}, {512, 0}};
  QCOMPARE(screen->graph()->nodes(), nodes);
  kiv::ted::data::PsDataContainer *c = form->psDataContainer();
  const kiv::ted::data::PsDataContainer::ValueMap drawn = c->values;
  QCOMPARE(drawn.value(c->makeKey(0, {3}, 1)), QString("512"));
  const int boxes = env.boxes->shown.size();

  form->selectPsFile(1);
  form->selectPsFile(0);
  QCOMPARE(screen->graph()->nodes(), nodes);
  QCOMPARE(c->values, drawn);

  QVERIFY(formtest::trigger(form.get(), "Save Overwrite"));
  kiv::ted::data::PsDataContainer saved(PS::TABLE);
  saved.load(form->psFilePath("a"), "a", PS::PRESET, 0);
  QCOMPARE(saved.values, drawn);
  QVERIFY(saved.correctedOnLoad.isEmpty());
  form->selectPsFile(1);
  form->selectPsFile(0);
  QCOMPARE(screen->graph()->nodes(), nodes);
  QCOMPARE(c->values, drawn);
  QCOMPARE(env.boxes->shown.size(), boxes);
}

void TstCurveTables::undoOfFirstCurveLeavesNoNodes_data() {
  QTest::addColumn<bool>("extended");
  QTest::newRow("table") << false;
  QTest::newRow("extended table") << true;
}

// Undoing the first curve of a set takes its node layout out of the set
// again: the graph shows no nodes, and none is kept for the set's file.
void TstCurveTables::undoOfFirstCurveLeavesNoNodes() {
  QFETCH(bool, extended);
  vqtest::ScreenHost host;
  CurveTableEditorBase *screen = extended ? static_cast<CurveTableEditorBase *>(new ExtTblEditorWidget)
                                          : new TableEditorWidget;
  QVERIFY(host.install(screen));
  child<EditorPartsComboBox>(screen, "nodePointMaxWidget")->setCurrentText("1");
  child<QPushButton>(screen, "straightButton")->click();
  QCOMPARE(screen->graph()->nodes().size(), 3);
  QVERIFY(host.container()->containsItem(0, BlockNumber{2}, 1));
  // The curve is a step, and so is the element count's change (EXTTBL's
  // box shows "2" first, TABLE's "1").
  QVERIFY(host.expectUndoCount(extended ? 2 : 1));
  screen->undoCurrentData();
  QVERIFY(screen->graph()->nodes().isEmpty());
  for (int k = 0; k < 3; ++k) {
    QVERIFY(!host.container()->containsItem(0, BlockNumber{quint16(k)}, 1));
    QVERIFY(!host.container()->containsItem(0, BlockNumber{quint16(k)}, 2));
  }
  // Redo brings the layout back.
  screen->redoCurrentData();
  QCOMPARE(screen->graph()->nodes().size(), 3);
  QVERIFY(host.container()->containsItem(0, BlockNumber{2}, 1));
}

void TstCurveTables::extTblNewScreen() {
  vqtest::ScreenHost host;
  auto *screen = new ExtTblEditorWidget;
  QVERIFY(host.install(screen));
  QCOMPARE(child<EditorPartsComboBox>(screen, "nodePointMaxWidget")->currentText(), QString("2"));
  QCOMPARE(child<QLineEdit>(screen, "firstValueEdit")->text(), QString("256"));
  QCOMPARE(child<QLineEdit>(screen, "lastValueEdit")->text(), QString("65535"));
  QCOMPARE(child<QLineEdit>(screen, "nodePointXValueEdit")->text(), QString("//NA"));
  QCOMPARE(screen->graph()->curve().size(), 256);
  QCOMPARE(screen->graph()->curve().last(), QPoint(512, 512));
  QVERIFY(screen->graph()->nodes().isEmpty());
  QVERIFY(host.writes().isEmpty());
  QCOMPARE(screen->tableSize(), 256);
}

void TstCurveTables::extTblLinear() {
  vqtest::ScreenHost host;
  auto *screen = new ExtTblEditorWidget;
  QVERIFY(host.install(screen));
  child<QLineEdit>(screen, "firstValueEdit")->setText("70000");
  child<QPushButton>(screen, "straightButton")->click();
  QCOMPARE(screen->graph()->nodes().size(), ExtTblGraph::curveDegree() + 1);
  QCOMPARE(extValue(host, 0), QString("65535")); // 70000 held to the item's range
  QCOMPARE(extValue(host, 255), QString("65535"));
  QCOMPARE(extValue(host, 0, 4), QString("70000"));
  QCOMPARE(extValue(host, 0, 3), QString("3"));
  QVERIFY(host.expectUndoCount(1));

  child<QLineEdit>(screen, "firstValueEdit")->setText("0");
  child<QPushButton>(screen, "straightButton")->click();
  QCOMPARE(extValue(host, 0), QString("0"));
  QCOMPARE(extValue(host, 255), QString("65535"));
  QVERIFY(extValue(host, 128).toInt() > extValue(host, 64).toInt());
}

void TstCurveTables::extTblEmptyCurveWritesNothing() {
  vqtest::ScreenHost host;
  auto *screen = new ExtTblEditorWidget;
  QVERIFY(host.install(screen));
  screen->setGraphValuetoExtTbl({}, QList<QPoint>{{0, 10}, {1, 20}});
  QVERIFY(host.writes().isEmpty());
  QVERIFY(!host.container()->containsItem(0, {0}, 1));
  QVERIFY(host.expectUndoCount(0));
}

// A stored layout with numbers far outside anything the screens write: the
// element count, or a node's x or y, at the end of an int.  The screen
// restores it without overflowing: a count the box does not offer selects
// no entry (curve degree 1, element 3 := 1) and reads no node; a node is
// held to the graph's node range; a curve computed from it writes only
// values of the table's range.
void TstCurveTables::extremeStoredLayout_data() {
  QTest::addColumn<bool>("extended");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QPoint>("node1");
  const int min = std::numeric_limits<int>::min();
  for (bool extended : {false, true}) {
    const char *screen = extended ? "exttbl" : "table";
    QTest::addRow("%s count", screen) << extended << QString::number(min) << QPoint(170, 300);
    QTest::addRow("%s node x", screen) << extended << "3" << QPoint(min, 300);
    QTest::addRow("%s node y", screen) << extended << "3" << QPoint(170, min);
    QTest::addRow("%s node y far below", screen)
        << extended << "3" << QPoint(170, std::numeric_limits<int>::max());
  }
}

void TstCurveTables::extremeStoredLayout() {
  QFETCH(bool, extended);
  QFETCH(QString, count);
  QFETCH(QPoint, node1);
  const int reach = 1 << 16; // a node's coordinates stay within this of the corner
  vqtest::ScreenHost host;
  CurveTableEditorBase *screen = extended ? static_cast<CurveTableEditorBase *>(new ExtTblEditorWidget)
                                          : new TableEditorWidget;
  QVERIFY(host.install(screen));
  screen->show();
  kiv::ted::data::PsDataContainer *c = host.container();
  const QList<QPoint> stored{{0, 500}, node1, {340, 200}, {512, 10}};
  c->setValue(count, 0, BlockNumber{0}, 3, false);
  for (int k = 0; k < stored.size(); ++k) {
    c->setValue(QString::number(stored.at(k).x()), 0, BlockNumber{quint16(k)}, 1, false);
    c->setValue(QString::number(stored.at(k).y()), 0, BlockNumber{quint16(k)}, 2, false);
  }
  host.clearWrites();
  ExtTblGraph::setCurveDegree(3); // the degree of element count 2 (class-wide)
  screen->setPsDataContainer(c); // the restore of a reopened set
  auto *countBox = child<EditorPartsComboBox>(screen, "nodePointMaxWidget");
  CurveGraphBase *graph = screen->graph();
  if (count != QLatin1String("3")) {
    QCOMPARE(countBox->currentIndex(), -1);
    // Shown without an entry; the set keeps the count it holds.
    QCOMPARE(c->value(0, BlockNumber{0}, 3), count);
    QVERIFY(graph->nodes().isEmpty());
    QVERIFY(host.writes().isEmpty());
    return;
  }
  QCOMPARE(countBox->currentText(), QString("2"));
  QCOMPARE(graph->nodes().size(), 4);
  for (const QPoint &p : graph->nodes()) {
    QVERIFY2(qAbs(qint64(p.x())) <= reach && qAbs(qint64(p.y())) <= reach,
             qPrintable(QStringLiteral("node %1, %2").arg(p.x()).arg(p.y())));
  }
  // Both screens show the stored curve without writing it; "Execute"
  // computes it anew.
  QVERIFY(host.writes().isEmpty());
  child<QPushButton>(screen, "executeButton")->click();
  const int top = extended ? 65535 : 127;
  QVERIFY(!host.writes().isEmpty());
  for (const vqtest::SentWrite &w : host.writes())
    QVERIFY2(w.value >= 0 && w.value <= top, qPrintable(w.key + " " + QString::number(w.value)));
  for (const QPoint &p : graph->curve())
    QVERIFY2(qAbs(qint64(p.y())) <= reach, qPrintable(QString::number(p.y())));
  // The node fields and the picture of such a layout.
  child<EditorPartsComboBox>(screen, "nodePointEditWidget")->setCurrentText("1");
  const QPoint shown = graph->nodes().at(1);
  QCOMPARE(child<QLineEdit>(screen, "nodePointYValueEdit")->text(),
           shown.x() < 0 ? QString("//NA") : QString::number(graph->height() - shown.y()));
  QVERIFY(!graph->grab().isNull());
}

// A node stored far above the graph (y -60000000): every table value the
// curve reaches above the top edge is the largest, 65535, and so is sent.
void TstCurveTables::extTblCurveFarAboveTheGraph() {
  vqtest::ScreenHost host;
  auto *screen = new ExtTblEditorWidget;
  QVERIFY(host.install(screen));
  kiv::ted::data::PsDataContainer *c = host.container();
  const QList<QPoint> stored{{0, 500}, {170, -60000000}, {340, 300}, {512, 10}};
  c->setValue("3", 0, BlockNumber{0}, 3, false);
  for (int k = 0; k < stored.size(); ++k) {
    c->setValue(QString::number(stored.at(k).x()), 0, BlockNumber{quint16(k)}, 1, false);
    c->setValue(QString::number(stored.at(k).y()), 0, BlockNumber{quint16(k)}, 2, false);
  }
  ExtTblGraph::setCurveDegree(3);
  screen->setPsDataContainer(c);
  host.clearWrites();
  child<QPushButton>(screen, "executeButton")->click();
  for (int block = 35; block <= 204; ++block) {
    QCOMPARE(extValue(host, block), QString("65535"));
    QCOMPARE(host.writesOf(c->makeKey(0, BlockNumber{quint16(block)}, 0)).last().value, 65535);
  }
  for (const vqtest::SentWrite &w : host.writes())
    QVERIFY2(w.value >= 0 && w.value <= 65535, qPrintable(w.key + " " + QString::number(w.value)));
}

void TstCurveTables::extTblOutputTargetOutlivesScreen() {
  {
    vqtest::ScreenHost host;
    auto *screen = new ExtTblEditorWidget;
    QVERIFY(host.install(screen));
    child<EditorPartsComboBox>(screen, "outputCSourceNumberWidget")->setCurrentText("515");
  }
  QCOMPARE(ExtTblEditorWidget::outputTargetName(), QString("515"));
  const int first = ExtTblEditorWidget::extTblFirstValue();
  const int degree = ExtTblGraph::curveDegree();
  vqtest::ScreenHost host;
  auto *screen = new ExtTblEditorWidget;
  QVERIFY(host.install(screen));
  QCOMPARE(child<EditorPartsComboBox>(screen, "outputCSourceNumberWidget")->currentText(),
           QString("---"));
  QCOMPARE(ExtTblEditorWidget::outputTargetName(), QString("515"));
  // A parentless screen built only to read the target changes nothing.
  delete new ExtTblEditorWidget;
  QCOMPARE(ExtTblEditorWidget::outputTargetName(), QString("515"));
  QCOMPARE(ExtTblGraph::curveDegree(), degree);
  QCOMPARE(ExtTblEditorWidget::extTblFirstValue(), first == 256 ? 256 : first);
}

void TstCurveTables::midiArrangeExport() {
  QTemporaryDir dir;
  vqtest::ScreenHost::Options options;
  options.dataNumber = 2;
  vqtest::ScreenHost host(options);
  auto *screen = new TableEditorWidget;
  QVERIFY(host.install(screen));
  QVERIFY(child<QPushButton>(screen, "outarrangeButton")->isEnabled());
  child<EditorPartsComboBox>(screen, "nodePointMaxWidget")->setCurrentText("0");
  child<QPushButton>(screen, "straightButton")->click();
  host.container()->name = QStringLiteral("../up");
  QString error;
  QVERIFY2(screen->writeMidiArrangeData(dir.path(), &error), qPrintable(error));
  QFile file(dir.filePath(".._up.dat"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  QVERIFY(lines.at(0).startsWith("var L_table = [0 , "));
  QVERIFY(lines.at(0).endsWith("];"));
  QCOMPARE(lines.at(0).count(','), 127);
  QCOMPARE(lines.at(1), QByteArray("var L_vol = 128;"));
  // A folder that cannot take the file is reported.
  QVERIFY(!screen->writeMidiArrangeData(dir.filePath("missing/folder"), &error));
  QVERIFY(error.contains("Could not write"));

  vqtest::ScreenHost other;
  auto *table0 = new TableEditorWidget;
  QVERIFY(other.install(table0));
  QVERIFY(!child<QPushButton>(table0, "outarrangeButton")->isEnabled());
  QVERIFY(!table0->writeMidiArrangeData(dir.path(), &error));
  // The MIDI test volume belongs to tables 2 and 3 alone.
  QVERIFY(other.writes().isEmpty());
}

// The EXTTBL form's C-source export names its file after the target chosen
// in an earlier window of the form.
void TstCurveTables::extTblFormExportKeepsTarget() {
  formtest::Env env;
  env.set("SourceOutputPath", "");
  EditorFormBase *form = kiv::ted::gui::openEditorForm(kiv::lorb::sysex::PS::EXTTBL);
  QVERIFY(form);
  auto *screen = form->findChild<ExtTblEditorWidget *>();
  QVERIFY(screen);
  child<EditorPartsComboBox>(screen, "outputCSourceNumberWidget")->setCurrentText("515");
  form->close();
  delete form;
  form = kiv::ted::gui::openEditorForm(kiv::lorb::sysex::PS::EXTTBL);
  screen = form->findChild<ExtTblEditorWidget *>();
  QVERIFY(screen);
  QCOMPARE(child<EditorPartsComboBox>(screen, "outputCSourceNumberWidget")->currentText(),
           QString("---"));
  QCOMPARE(QFileInfo(EditorFormBase::psSourceFileName(kiv::lorb::sysex::PS::EXTTBL,
                                                      kiv::lorb::sysex::PS::PRESET))
               .fileName(),
           QString("ps_exttbl_515.c"));
  delete form;
  form = kiv::ted::gui::openEditorForm(kiv::lorb::sysex::PS::TABLE);
  QVERIFY(form->findChild<TableEditorWidget *>());
  delete form;
}

// Both screens with a drawn curve, for looking at (VQ_SHOTS names the folder).
void TstCurveTables::pictures() {
  vqtest::ScreenHost::Options options;
  options.dataNumber = 2;
  vqtest::ScreenHost host(options);
  auto *table = new TableEditorWidget;
  QVERIFY(host.install(table));
  table->show();
  child<EditorPartsComboBox>(table, "nodePointMaxWidget")->setCurrentText("2");
  child<QLineEdit>(table, "firstValueEdit")->setText("0");
  child<QLineEdit>(table, "lastValueEdit")->setText("127");
  CurveGraphBase *graph = table->graph();
  QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(120, 150));
  QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(330, 420));
  child<QPushButton>(table, "executeButton")->click();
  QCOMPARE(graph->curve().size(), 128);
  vqtest::shoot(*table, "table-editor");

  vqtest::ScreenHost extHost;
  auto *ext = new ExtTblEditorWidget;
  QVERIFY(extHost.install(ext));
  ext->show();
  child<QLineEdit>(ext, "firstValueEdit")->setText("0");
  child<QPushButton>(ext, "straightButton")->click();
  const QPoint node = ext->graph()->nodes().at(1);
  QTest::mousePress(ext->graph(), Qt::LeftButton, {}, node);
  QTest::mouseMove(ext->graph(), node + QPoint(0, -150));
  QTest::mouseRelease(ext->graph(), Qt::LeftButton, {}, node + QPoint(0, -150));
  QVERIFY(extHost.expectUndoCount(2));
  vqtest::shoot(*ext, "exttbl-editor");
}

VQ_TEST_MAIN(TstCurveTables)
#include "tst_curvetables.moc"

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

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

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
  void refusedCurves_data();
  void refusedCurves();
  void tableLinear();
  void tableFirstAndLastClamped_data();
  void tableFirstAndLastClamped();
  void tableSetNodeClampsToGraph();
  void tableDragIsOneUndoStep();
  void tableRestoresStoredLayout();
  void undoOfFirstCurveLeavesNoNodes_data();
  void undoOfFirstCurveLeavesNoNodes();
  void extTblNewScreen();
  void extTblLinear();
  void extTblEmptyCurveWritesNothing();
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
  QVERIFY(host.expectUndoCount(1));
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
  QVERIFY(host.expectUndoCount(1));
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

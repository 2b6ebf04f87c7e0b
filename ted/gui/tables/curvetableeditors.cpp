#include "ted/gui/tables/curvetableeditors.h"

#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/simplefader.h"
#include "ted/gui/framework/undobuffer.h"
#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/midi/ps/psnames.h"

#include "ui_exttbleditorwidget.h"
#include "ui_tableeditorwidget.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QScopedValueRollback>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;
using kiv::ted::data::PsDataContainer;

namespace {

constexpr int kMidiTestFlag = 158; // SYSTEM_MIDI_TEST_CTRL_FLAG
constexpr int kMidiTestVolL = 159; // SYSTEM_MIDI_TEST_VOL_L_OFFSET
constexpr int kMidiTestVolR = 160; // SYSTEM_MIDI_TEST_VOL_R_OFFSET

// Layout elements kept beside the table values (never sent).
constexpr uint kNodeX = 1;
constexpr uint kNodeY = 2;
constexpr uint kCount = 3;
constexpr uint kFirstText = 4;
constexpr uint kLastText = 5;
constexpr uint kMidiVolume = 6;

// Runs `slot` with the box's text whenever its current entry changes.
template <class Receiver, class Slot>
void onEntryChanged(QComboBox *box, Receiver *receiver, Slot slot) {
  QObject::connect(box, qOverload<int>(&QComboBox::currentIndexChanged), receiver,
                   [box, receiver, slot](int index) { (receiver->*slot)(box->itemText(index)); });
}

// Shows `text` in the edit without announcing it.
void setTextQuietly(QLineEdit *edit, const QString &text) {
  const QSignalBlocker block(edit);
  edit->setText(text);
}

void setIndexQuietly(QComboBox *box, int index) {
  const QSignalBlocker block(box);
  box->setCurrentIndex(index);
}

// The element-count box's entry for a stored count (element count + 1): none
// for a count the box does not offer, whatever number the set holds.
int countEntryOf(const QComboBox *box, const QString &stored) {
  const int count = stored.toInt();
  return count >= 1 && count <= box->count() ? count - 1 : -1;
}

// A pixel y, counted down from the top of a graph `height` pixels high, for
// a height typed or stored counted upwards; held as the graph holds nodes.
int graphYOf(int height, int upward) {
  return int(qBound<qint64>(-NodeCoordinateLimit, qint64(height) - upward, NodeCoordinateLimit));
}

} // namespace

// ================================================================ shared

CurveTableEditorBase::CurveTableEditorBase(QWidget *parent) : EditorWidgetBase(parent) {}

CurveTableEditorBase::~CurveTableEditorBase() = default;

void CurveTableEditorBase::takeFormWidgets() {
  m_graph = findChild<CurveGraphBase *>();
  m_valueFader = findChild<SimpleFader *>(QStringLiteral("nodeWidget1"));
  m_blockBox = findChild<EditorPartsComboBox *>(QStringLiteral("nodeIndexWidget1"));
  m_countBox = findChild<EditorPartsComboBox *>(QStringLiteral("nodePointMaxWidget"));
  m_nodeNumberBox = findChild<EditorPartsComboBox *>(QStringLiteral("nodePointEditWidget"));
  m_outputTargetBox = findChild<EditorPartsComboBox *>(QStringLiteral("outputCSourceNumberWidget"));
  m_nodeXEdit = findChild<QLineEdit *>(QStringLiteral("nodePointXValueEdit"));
  m_nodeYEdit = findChild<QLineEdit *>(QStringLiteral("nodePointYValueEdit"));
  m_firstValueEdit = findChild<QLineEdit *>(QStringLiteral("firstValueEdit"));
  m_lastValueEdit = findChild<QLineEdit *>(QStringLiteral("lastValueEdit"));
  m_graph->setOwner(this);
  onEntryChanged(m_blockBox, this, &CurveTableEditorBase::changeBlock);
  onEntryChanged(m_nodeNumberBox, this, &CurveTableEditorBase::changeNodeEditNum);
}

void CurveTableEditorBase::bindValueFader(const BlockNumber &blocks) {
  const QByteArray item = PS::parameterName(psCategory(), tableItemId()).toLatin1();
  const RowBlocks rowBlocks = blocks.isEmpty() ? RowBlocks{} : RowBlocks{int(blocks.first())};
  const BindingRow rows[] = {{"nodeWidget1", item.constData(), tableItemId(), rowBlocks, 0}};
  bindRows(this, rows);
}

void CurveTableEditorBase::reload() {
  EditorWidgetBase::reload();
  // Undo and redo give the set back key for key; the graph and the element
  // count are the screen's own and follow the set here.
  if (UndoBuffer::isApplyingItem())
    showStoredLayout();
  reloadGraph();
}

void CurveTableEditorBase::changeBlock(const QString &text) {
  // The hidden fader follows the chosen block; re-targeting writes nothing.
  if (m_valueFader->widget()->property("PSID").isValid())
    rebindPart(m_valueFader, BlockNumber{quint16(qBound(0, text.toInt(), 255))});
}

void CurveTableEditorBase::reloadGraph() { reloadGraph(psCategory(), tableItemId()); }

void CurveTableEditorBase::reloadGraph(PS::Category, uint) {}

void CurveTableEditorBase::on_clearButton_clicked() { m_graph->clear(); }

void CurveTableEditorBase::on_straightButton_clicked() {
  m_graph->clear();
  m_graph->straightLine();
}

void CurveTableEditorBase::on_executeButton_clicked() { m_graph->execute(); }

void CurveTableEditorBase::changeNodeEditNum(const QString &text) {
  const QPoint p = m_graph->nodeAt(text.toInt());
  if (p.x() < 0) {
    m_nodeXEdit->setText(QStringLiteral("//NA"));
    m_nodeYEdit->setText(QStringLiteral("//NA"));
    return;
  }
  m_nodeXEdit->setText(QString::number(p.x()));
  m_nodeYEdit->setText(QString::number(qint64(m_graph->height()) - p.y()));
}

void CurveTableEditorBase::updateNodeEdit() { changeNodeEditNum(m_nodeNumberBox->currentText()); }

void CurveTableEditorBase::restoreNodes(int lastBlock) {
  if (!container)
    return;
  // More nodes than the curve supports are never read: such a layout is
  // refused by the graph anyway.  The graph holds each coordinate to its
  // node range (a set can store any number there).
  lastBlock = qMin(lastBlock, MaxCurveDegree + 1);
  for (int k = 0; k <= lastBlock; ++k) {
    const BlockNumber blocks{quint16(k)};
    if (!container->containsItem(tableItemId(), blocks, kNodeX) ||
        !container->containsItem(tableItemId(), blocks, kNodeY))
      break;
    m_graph->appendNode(QPoint(container->value(tableItemId(), blocks, kNodeX).toInt(),
                               container->value(tableItemId(), blocks, kNodeY).toInt()));
  }
}

void CurveTableEditorBase::showHeldValues() {
  QList<QPoint> points;
  if (container)
    for (int j = 0; j < tableSize(); ++j)
      points << heldValuePoint(j, heldValue(j));
  m_graph->showCurve(points);
}

void CurveTableEditorBase::writeNodeLayout(const QList<QPoint> &nodes) {
  const BlockNumber block0{0};
  writeTableValue(block0, kCount, QString::number(m_countBox->currentText().toInt() + 1), false);
  writeTableValue(block0, kFirstText, m_firstValueEdit->text(), false);
  writeTableValue(block0, kLastText, m_lastValueEdit->text(), false);
  for (int k = 0; k < nodes.size(); ++k) {
    writeTableValue(BlockNumber{quint16(k)}, kNodeX, QString::number(nodes.at(k).x()), false);
    writeTableValue(BlockNumber{quint16(k)}, kNodeY, QString::number(nodes.at(k).y()), false);
  }
}

void CurveTableEditorBase::changeNodeCount(const QString &text) {
  const int count = text.toInt();
  setGraphDegree(count + 1);
  // Showing a set gives the box the set's count (or none): the set keeps
  // what it holds, only the user's choice is stored.
  if (m_restoring || !container)
    return;
  const UndoStep step(this);
  container->setIntValue(count + 1, tableItemId(), BlockNumber{0}, kCount, false);
}

void CurveTableEditorBase::on_setnodeButton_clicked() {
  moveNode(m_nodeXEdit->text().toInt(), graphYOf(m_graph->height(), m_nodeYEdit->text().toInt()),
           m_nodeNumberBox->currentText().toInt());
  m_graph->refreshCurve();
}

std::unique_ptr<EditorWidgetBase::UndoStep> CurveTableEditorBase::userStep() {
  if (m_restoring)
    return nullptr;
  return std::make_unique<UndoStep>(this);
}

void CurveTableEditorBase::writeTableValue(const BlockNumber &blocks, uint index,
                                           const QString &text, bool send) {
  if (container)
    container->setValue(text, tableItemId(), blocks, index, send);
}

// ================================================================ TABLE

int TableEditorWidget::s_firstNodeY = 0;
int TableEditorWidget::s_lastNodeY = 0;
QString TableEditorWidget::s_outputTargetName = QStringLiteral("---");

namespace {
std::function<QString(QWidget *)> &exportFolderChooser() {
  static std::function<QString(QWidget *)> chooser;
  return chooser;
}

// A TABLE value typed as FIRST or LAST VALUE, held to the item's range.
int tableValueOf(const QString &text) { return qBound(0, text.toInt(), 255); }
} // namespace

TableEditorWidget::TableEditorWidget(QWidget *parent)
    : CurveTableEditorBase(parent), ui(new Ui::TableEditorWidget) {
  ui->setupUi(this);
  takeFormWidgets();
  ui->midiarrangeVolFader->setRange(0, 255);
  ui->midiarrangeVolFader->setDisplayOffset(128);
  // Connected after the form has set its texts and entries, so building a
  // screen changes no class-wide value.
  onEntryChanged(ui->nodePointMaxWidget, this, &TableEditorWidget::changeNodeCount);
  connect(ui->firstValueEdit, &QLineEdit::textChanged, this, &TableEditorWidget::setTableFirstValue);
  connect(ui->lastValueEdit, &QLineEdit::textChanged, this, &TableEditorWidget::setTableLastValue);
  connect(ui->midiarrangeVolFader, qOverload<const QString &>(&SimpleFader::valueChanged), this,
          &TableEditorWidget::setMidiArrangeVol);
  onEntryChanged(ui->outputCSourceNumberWidget, this, &TableEditorWidget::setOutputCSourceNum);
}

TableEditorWidget::~TableEditorWidget() { delete ui; }

void TableEditorWidget::setupParts() {
  bindValueFader({});
  changeBlock(ui->nodeIndexWidget1->currentText());
  ui->nodeIndexWidget1->hide();
  ui->nodeWidget1->hide();
  setTableFirstValue(ui->firstValueEdit->text());
  setTableLastValue(ui->lastValueEdit->text());
  updateNodeEdit();
  ui->midiarrangeVolFader->setRange(0, 255);
  ui->midiarrangeVolFader->setDisplayOffset(128);
  setMidiArrangeVol(QString::number(ui->midiarrangeVolFader->value()));
}

bool TableEditorWidget::isMidiTable() const {
  return container && (container->dataNumber == 2 || container->dataNumber == 3);
}

void TableEditorWidget::setPsDataContainer(PsDataContainer *c) {
  EditorWidgetBase::setPsDataContainer(c);
  const int n = container ? container->dataNumber : 0;
  ui->midiarrangeLabel->setText(n == 2   ? QStringLiteral("MIDI L velo/vol")
                                : n == 3 ? QStringLiteral("MIDI R velo/vol")
                                         : QString());
  const bool midi = isMidiTable();
  ui->miditestenableCheckBox->setEnabled(midi);
  ui->midiarrangeVolFader->setEnabled(midi);
  ui->outarrangeButton->setEnabled(midi);
  // The stored nodes and the table values the set holds are shown; nothing
  // is recomputed (a count changed after the last curve would otherwise
  // rewrite and send the table each time the set is shown).
  showStoredLayout();
}

void TableEditorWidget::restoreLayout() {
  const QScopedValueRollback<bool> restoring(m_restoring, true);
  m_graph->clear();
  reloadGraph();
  if (!container)
    return;
  const uint id = tableItemId();
  const BlockNumber block0{0};
  QString count = QStringLiteral("0");
  if (container->containsItem(id, block0, kCount)) {
    count = container->value(id, block0, kCount);
    setIndexQuietly(ui->nodePointMaxWidget, countEntryOf(ui->nodePointMaxWidget, count));
  } else {
    setIndexQuietly(ui->nodePointMaxWidget, 1);
  }
  changeNodeCount(ui->nodePointMaxWidget->currentText());
  setTextQuietly(ui->firstValueEdit, container->containsItem(id, block0, kFirstText)
                                         ? container->value(id, block0, kFirstText)
                                         : QStringLiteral("0"));
  setTextQuietly(ui->lastValueEdit, container->containsItem(id, block0, kLastText)
                                        ? container->value(id, block0, kLastText)
                                        : QStringLiteral("127"));
  setTableFirstValue(ui->firstValueEdit->text());
  setTableLastValue(ui->lastValueEdit->text());
  ui->midiarrangeVolFader->setValue(container->containsItem(id, block0, kMidiVolume)
                                        ? container->value(id, block0, kMidiVolume).toInt()
                                        : 128);
  restoreNodes(count.toInt());
  updateNodeEdit();
}

void TableEditorWidget::showStoredLayout() {
  const QScopedValueRollback<bool> restoring(m_restoring, true);
  restoreLayout();
  // The curve of a stored layout uses all of its nodes; it follows drags
  // once the nodes make one.  The graph draws the values the set holds,
  // which may be other than the nodes' curve (values received from the
  // keyboard, or edited in the set's file).
  const QList<QPoint> nodes = m_graph->nodes();
  bool nodesMakeCurve = false;
  if (!nodes.isEmpty()) {
    TableGraph::setCurveDegree(nodes.size() - 1);
    nodesMakeCurve = !bezierTablePoints(nodes, m_graph->height(), TableGraph::curveDegree(),
                                        m_graph->xRange())
                          .isEmpty();
  }
  showHeldValues();
  m_graph->setCurveValid(nodesMakeCurve);
}

uint TableEditorWidget::heldValue(int index) const {
  return container ? container->uintValue(tableItemId(), {}, uint(index)) : 0;
}

QPoint TableEditorWidget::heldValuePoint(int index, uint value) const {
  // A curve point at y stands for (height - y) / 4 - 1, up to 127.
  return QPoint(4 * (index + 1), m_graph->height() - 4 * (int(qMin(value, 127u)) + 1));
}

void TableEditorWidget::setTableFirstValue(const QString &text) {
  s_firstNodeY = m_graph->height() - 4 * tableValueOf(text);
  settableValuetoGraph(0, s_firstNodeY, 0);
}

void TableEditorWidget::setTableLastValue(const QString &text) {
  s_lastNodeY = m_graph->height() - 4 * (tableValueOf(text) + 1);
  settableValuetoGraph(512, s_lastNodeY, ui->nodePointMaxWidget->currentText().toInt() + 1);
}

void TableEditorWidget::settableValuetoGraph(int x, int y, int num) {
  m_graph->setNode(QPoint(qMax(0, x), qMin(512, y)), num);
}

void TableEditorWidget::curveComputed(const QList<QPoint> &curve, const QList<QPoint> &nodes) {
  // A curve without points has no first or last value to place.
  if (curve.isEmpty() || !container)
    return;
  const auto step = userStep();
  const int h = m_graph->height();
  const int n = qMin(curve.size(), tableSize());
  const int first = tableValueOf(ui->firstValueEdit->text());
  const int last = tableValueOf(ui->lastValueEdit->text());
  for (int i = 0; i < n; ++i) {
    int v;
    if (i == n - 1)
      v = last;
    else if (i == 0)
      v = first;
    else
      v = int(qBound<qint64>(0, (qint64(h) - curve.at(i).y()) / 4 - 1, 127));
    writeTableValue({}, uint(i), QString::number(v), true);
  }
  writeNodeLayout(nodes);
}

void TableEditorWidget::on_miditestenableCheckBox_toggled(bool checked) {
  if (!isMidiTable())
    return;
  PsDataContainer::communicator()->writeParameters(PS::SYSTEM, kMidiTestFlag, checked ? 1 : 0, 0, 0,
                                                   BlockNumber(), PS::WORK);
}

void TableEditorWidget::setMidiArrangeVol(const QString &text) {
  // Only the MIDI velocity/volume tables 2 and 3 own a test volume.
  if (!isMidiTable())
    return;
  const int item = container->dataNumber == 2 ? kMidiTestVolL : kMidiTestVolR;
  PsDataContainer::communicator()->writeParameters(PS::SYSTEM, item, text.toInt(), 0, 0,
                                                   BlockNumber{0}, PS::WORK);
  // The volume a shown set holds is not written back into it.
  if (m_restoring)
    return;
  const UndoStep step(this);
  container->setValue(text, tableItemId(), BlockNumber{0}, kMidiVolume, false);
}

void TableEditorWidget::setOutputCSourceNum(const QString &text) { s_outputTargetName = text; }

void TableEditorWidget::setExportFolderChooser(std::function<QString(QWidget *)> chooser) {
  exportFolderChooser() = std::move(chooser);
}

bool TableEditorWidget::writeMidiArrangeData(const QString &folder, QString *error) const {
  auto fail = [error](const QString &text) {
    if (error)
      *error = text;
    return false;
  };
  if (!isMidiTable())
    return fail(tr("Only the tables 2 and 3 have MIDI arrange data."));
  // The set's name becomes the file name: anything that could leave the
  // folder is replaced.
  QString name = container->name;
  for (QChar &ch : name) {
    if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':') ||
        ch.category() == QChar::Other_Control)
      ch = QLatin1Char('_');
  }
  name = name.trimmed();
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    name = QStringLiteral("table%1").arg(container->dataNumber);
  const bool left = container->dataNumber == 2;
  QByteArray text = left ? "var L_table = [" : "var R_table = [";
  const uint id = tableItemId();
  if (container->containsItem(id, {}, 1) && container->containsItem(id, {}, 2)) {
    QStringList values;
    for (int i = 0; i < tableSize(); ++i)
      values << container->value(id, {}, uint(i));
    text += values.join(QStringLiteral(" , ")).toUtf8();
  }
  text += "];\n";
  text += left ? "var L_vol = " : "var R_vol = ";
  // The volume the screen shows: the stored one, or 128 for a set that has
  // none yet (the set's own default of 0 is no volume offset).
  text += QByteArray::number(ui->midiarrangeVolFader->value()) + ";\n";
  const QString path = QDir(folder).filePath(name + QStringLiteral(".dat"));
  kiv::lorb::etc::CheckedFileWriter file(path);
  if (!file.open(QIODevice::Text) || !file.write(text) || !file.commit())
    return fail(tr("Could not write the file: %1").arg(file.errorString()));
  return true;
}

void TableEditorWidget::on_outarrangeButton_clicked() {
  if (!isMidiTable())
    return;
  const QString folder = exportFolderChooser()
                             ? exportFolderChooser()(this)
                             : QFileDialog::getExistingDirectory(this, tr("Out MIDI Arrange Data"),
                                                                 QDir::currentPath());
  if (folder.isEmpty())
    return;
  QString error;
  if (!writeMidiArrangeData(folder, &error))
    QMessageBox::warning(this, tr("Out MIDI Arrange Data"), error);
}

// ================================================================ EXTTBL

int ExtTblEditorWidget::s_firstValue = 0;
int ExtTblEditorWidget::s_lastValue = 0;
QString ExtTblEditorWidget::s_outputTargetName = QStringLiteral("---");

namespace {
// The element-count entry of the form ("2").
constexpr int kDefaultExtCountEntry = 2;

// An EXTTBL value typed as FIRST or LAST VALUE, held to the item's range.
int extValueOf(const QString &text) { return qBound(0, text.toInt(), 65535); }
} // namespace

ExtTblEditorWidget::ExtTblEditorWidget(QWidget *parent)
    : CurveTableEditorBase(parent), ui(new Ui::ExtTblEditorWidget) {
  ui->setupUi(this);
  takeFormWidgets();
  // Connected after the form has set its texts and entries, so building a
  // screen (the C-source export builds one) changes no class-wide value.
  onEntryChanged(ui->nodePointMaxWidget, this, &ExtTblEditorWidget::changeNodeCount);
  connect(ui->firstValueEdit, &QLineEdit::textChanged, this, &ExtTblEditorWidget::setExtTblFirstValue);
  connect(ui->lastValueEdit, &QLineEdit::textChanged, this, &ExtTblEditorWidget::setExtTblLastValue);
  onEntryChanged(ui->outputCSourceNumberWidget, this, &ExtTblEditorWidget::setOutputCSourceNum);
}

ExtTblEditorWidget::~ExtTblEditorWidget() { delete ui; }

void ExtTblEditorWidget::setupParts() {
  bindValueFader(BlockNumber{0});
  changeBlock(ui->nodeIndexWidget1->currentText());
  ui->nodeIndexWidget1->hide();
  ui->nodeWidget1->hide();
  setExtTblFirstValue(ui->firstValueEdit->text());
  setExtTblLastValue(ui->lastValueEdit->text());
  updateNodeEdit();
}

void ExtTblEditorWidget::setPsDataContainer(PsDataContainer *c) {
  EditorWidgetBase::setPsDataContainer(c);
  restoreLayout();
}

void ExtTblEditorWidget::showStoredLayout() {
  const QScopedValueRollback<bool> restoring(m_restoring, true);
  // A set without an element count (an undone first change of the count)
  // shows the form's own entry, as a newly opened screen does.
  if (container && !container->containsItem(tableItemId(), BlockNumber{0}, kCount)) {
    setIndexQuietly(ui->nodePointMaxWidget, kDefaultExtCountEntry);
    ExtTblGraph::setCurveDegree(ui->nodePointMaxWidget->currentText().toInt() + 1);
  }
  restoreLayout();
  setExtTblFirstValue(ui->firstValueEdit->text());
  setExtTblLastValue(ui->lastValueEdit->text());
}

void ExtTblEditorWidget::restoreLayout() {
  const QScopedValueRollback<bool> restoring(m_restoring, true);
  m_graph->clear();
  reloadGraph();
  if (!container)
    return;
  const uint id = tableItemId();
  const BlockNumber block0{0};
  QString count = QStringLiteral("0");
  if (container->containsItem(id, block0, kCount)) {
    count = container->value(id, block0, kCount);
    ui->nodePointMaxWidget->setCurrentIndex(countEntryOf(ui->nodePointMaxWidget, count));
  }
  if (container->containsItem(id, block0, kFirstText))
    ui->firstValueEdit->setText(container->value(id, block0, kFirstText));
  if (container->containsItem(id, block0, kLastText))
    ui->lastValueEdit->setText(container->value(id, block0, kLastText));
  restoreNodes(count.toInt());
  updateNodeEdit();
  // The stored values are the curve.
  showHeldValues();
  m_graph->setCurveValid(true);
}

uint ExtTblEditorWidget::heldValue(int index) const {
  return container ? container->uintValue(tableItemId(), BlockNumber{quint16(index)}, 0) : 0;
}

QPoint ExtTblEditorWidget::heldValuePoint(int index, uint value) const {
  const int h = m_graph->height();
  return QPoint(2 * (index + 1), value > 65535 ? h - 512 : h - int(value >> 7));
}

void ExtTblEditorWidget::setExtTblFirstValue(const QString &text) {
  s_firstValue = extValueOf(text);
  setExtTblValuetoGraph(0, m_graph->height() + 1 - (s_firstValue >> 7), 0);
}

void ExtTblEditorWidget::setExtTblLastValue(const QString &text) {
  s_lastValue = extValueOf(text);
  setExtTblValuetoGraph(512, m_graph->height() + 1 - (s_lastValue >> 7),
                        ui->nodePointMaxWidget->currentText().toInt() + 1);
}

void ExtTblEditorWidget::setExtTblValuetoGraph(int x, int y, int index) {
  m_graph->setNode(QPoint(x, y), index);
}

void ExtTblEditorWidget::curveComputed(const QList<QPoint> &curve, const QList<QPoint> &nodes) {
  // A curve without points (every node left of the first sample) has no
  // last block to give the LAST VALUE: nothing is written.
  if (curve.isEmpty() || !container)
    return;
  const auto step = userStep();
  const int h = m_graph->height();
  const int n = qMin(curve.size(), tableSize());
  for (int i = 0; i < n; ++i) {
    const qint64 v = i == 0 ? extValueOf(ui->firstValueEdit->text())
                            : qBound<qint64>(0, (qint64(h) - curve.at(i).y()) * 128, 65535);
    writeTableValue(BlockNumber{quint16(i)}, 0, QString::number(v), true);
  }
  writeTableValue(BlockNumber{0}, 0, QString::number(s_firstValue), true);
  writeTableValue(BlockNumber{quint16(n - 1)}, 0, QString::number(s_lastValue), true);
  writeNodeLayout(nodes);
}

void ExtTblEditorWidget::setOutputCSourceNum(const QString &text) { s_outputTargetName = text; }

} // namespace gui
} // namespace ted
} // namespace kiv

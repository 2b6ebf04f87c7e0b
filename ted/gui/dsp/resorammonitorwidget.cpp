#include "ted/gui/dsp/resorammonitorwidget.h"

#include "ted/gui/dsp/formbuilding.h"
#include "ted/gui/dsp/memorymonitorsupport.h"
#include "ted/gui/framework/simplefader.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace kiv {
namespace ted {
namespace gui {

namespace {
constexpr int kWordDigits = 5; // "%05x"
}

// ------------------------------------------------------------------ unit

ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget(QWidget *parent) : EditorWidgetBase(parent) {
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("ResoRamMonitorUnitWidget"));
  setWindowTitle(QStringLiteral("Form"));
  auto *outer = formbuild::grid(this, "gridLayout_2", 0, 0);
  m_groupBox = new QGroupBox(QStringLiteral("name"), this);
  m_groupBox->setObjectName(QStringLiteral("groupBox"));
  outer->addWidget(m_groupBox, 0, 0);
  auto *grid = formbuild::grid(m_groupBox, "gridLayout", 3, 3);

  auto *sizeRow = new QWidget(m_groupBox);
  sizeRow->setObjectName(QStringLiteral("widget"));
  auto *row = new QHBoxLayout(sizeRow);
  row->setObjectName(QStringLiteral("horizontalLayout"));
  row->setContentsMargins(0, 0, 0, 0);
  m_sizeLabel = new QLabel(QStringLiteral("Size"), sizeRow);
  m_sizeLabel->setObjectName(QStringLiteral("sizeLabel"));
  m_sizeEdit = new SimpleFader(sizeRow);
  m_sizeEdit->setObjectName(QStringLiteral("sizeEdit"));
  row->addWidget(m_sizeLabel);
  row->addWidget(m_sizeEdit);
  grid->addWidget(sizeRow, 0, 0, 1, 2);

  auto *read = new QPushButton(QStringLiteral("Read"), m_groupBox);
  read->setObjectName(QStringLiteral("readButton"));
  auto *write = new QPushButton(QStringLiteral("Write"), m_groupBox);
  write->setObjectName(QStringLiteral("writeButton"));
  grid->addWidget(read, 1, 0);
  grid->addWidget(write, 1, 1);

  m_table = new QTableWidget(m_groupBox);
  m_table->setObjectName(QStringLiteral("tableWidget"));
  m_table->horizontalHeader()->setVisible(false);
  m_table->horizontalHeader()->setHighlightSections(false);
  m_table->verticalHeader()->setHighlightSections(false);
  grid->addWidget(m_table, 2, 0, 1, 2);

  QMetaObject::connectSlotsByName(this);
}

ResoRamMonitorUnitWidget::~ResoRamMonitorUnitWidget() = default;

void ResoRamMonitorUnitWidget::setupParts() {
  m_groupBox->setTitle(unitName());
  m_sizeEdit->setNumberBase(1);
  m_sizeEdit->setMaximum(100000);
  m_table->setFont(memmon::tableFont());
  m_sizeEdit->setValue(1);
  readKey = 0;
  if (wordCount() == 1) {
    m_sizeEdit->hide();
    m_sizeLabel->hide();
  }
}

quint32 ResoRamMonitorUnitWidget::readWord(uint row, uint key, bool *ok) {
  memmon::writeItem(container, KeyItem, row + key);
  return memmon::readItem(dataItem(), ok);
}

void ResoRamMonitorUnitWidget::writeRow(int row) {
  const quint32 value = memmon::hexValue(m_table->item(row, 0)->text());
  memmon::writeItem(container, KeyItem, uint(row) + readKey);
  memmon::writeItem(container, dataItem(), value);
}

void ResoRamMonitorUnitWidget::on_readButton_clicked() {
  const uint n = wordCount() == 1 ? 1u : uint(quint32(m_sizeEdit->value()));
  m_table->clear();
  m_table->setRowCount(int(n));
  m_table->setColumnCount(1);
  for (uint i = 0; i < n; ++i) {
    const uint key = readKey + i;
    if (key >= uint(wordCount())) {
      memmon::warn(QStringLiteral("Do not read out-range data"));
      const qint64 rows = qint64(wordCount()) - qint64(readKey);
      if (rows >= 0)
        m_table->setRowCount(int(rows));
      break;
    }
    bool ok = false;
    const quint32 value = readWord(i, readKey, &ok);
    if (!ok) {
      memmon::warn(QStringLiteral("Data Get Error"));
      break;
    }
    memmon::setCell(m_table, int(i), 0, memmon::hexText(value, kWordDigits));
    memmon::setRowHeader(m_table, int(i), memmon::hexText(key, kWordDigits));
  }
  // Leave the keyboard's key number at the window's.
  memmon::writeItem(container, KeyItem, readKey);
}

void ResoRamMonitorUnitWidget::on_writeButton_clicked() {
  const quint64 s = wordCount() == 1 ? 1u : m_sizeEdit->value();
  // The words to write must all be there, and the keys inside the table
  // (as Read checks them); nothing is written otherwise.
  bool complete = s <= quint64(m_table->rowCount());
  for (int i = 0; complete && quint64(i) < s; ++i)
    complete = memmon::hasCell(m_table, i, 0);
  if (!complete) {
    memmon::warn(QStringLiteral("Do not write Empty or Deficient Data"));
  } else if (quint64(readKey) + s > quint64(wordCount())) {
    memmon::warn(QStringLiteral("Do not write out-range data"));
  } else {
    for (int i = 0; quint64(i) < s; ++i)
      writeRow(i);
  }
  memmon::writeItem(container, KeyItem, readKey);
}

// ---------------------------------------------------------------- window

namespace {

template <class Unit>
Unit *makeUnit(QWidget *box, QGridLayout *grid, int column, const char *name) {
  auto *unit = new Unit(box);
  unit->setObjectName(QLatin1String(name));
  grid->addWidget(unit, 0, column);
  return unit;
}

QGroupBox *group(QWidget *parent, const char *name, const QString &title, const char *layoutName,
                 QGridLayout **grid) {
  auto *box = new QGroupBox(title, parent);
  box->setObjectName(QLatin1String(name));
  *grid = formbuild::grid(box, layoutName, 3, 3);
  return box;
}

} // namespace

ResoRamMonitorWidget::ResoRamMonitorWidget(QWidget *parent) : EditorWidgetBase(parent) {
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("ResoRamMonitorWidget"));
  setWindowTitle(QStringLiteral("Resonator RAM Monitor"));
  // Tight margins: the window opens at 1300 pixels, which the seven
  // units of the bottom row must fit.
  auto *outer = formbuild::grid(this, "gridLayout_7", 4, 3);

  auto *keyRow = new QWidget(this);
  keyRow->setObjectName(QStringLiteral("widget"));
  auto *keyGrid = formbuild::grid(keyRow, "gridLayout", 0, 6);
  auto *label = new QLabel(QStringLiteral("Read Key Number"), keyRow);
  label->setObjectName(QStringLiteral("label"));
  m_resoReadKey = new SimpleFader(keyRow);
  m_resoReadKey->setObjectName(QStringLiteral("resoReadKey"));
  keyGrid->addWidget(label, 0, 0);
  keyGrid->addWidget(m_resoReadKey, 0, 1);
  keyGrid->setColumnStretch(2, 1);
  outer->addWidget(keyRow, 0, 0, 1, 3);

  QGridLayout *g = nullptr;
  QGroupBox *damper = group(this, "damperEnvelopeGroup", QStringLiteral("Damper Envelope"),
                            "gridLayout_2", &g);
  makeUnit<ResoRamMonitorDamperEnvCurUnitWidget>(damper, g, 0, "damperEnvCurWidget");
  makeUnit<ResoRamMonitorDamperEnvAtkUnitWidget>(damper, g, 1, "damperEnvAtkWidget");
  makeUnit<ResoRamMonitorDamperEnvTarUnitWidget>(damper, g, 2, "damperEnvTarWidget");
  makeUnit<ResoRamMonitorDamperEnvLinearUnitWidget>(damper, g, 3, "damperEnvLinearWidget");
  makeUnit<ResoRamMonitorDamperEnvRateUnitWidget>(damper, g, 4, "damperEnvRateWidget");
  outer->addWidget(damper, 1, 0, 1, 3);

  QGroupBox *resonance = group(this, "resonanceEnvelopeGroup",
                               QStringLiteral("Resonance Envelope"), "gridLayout_4", &g);
  makeUnit<ResoRamMonitorResonanceEnvCurUnitWidget>(resonance, g, 0, "resoEnvCurWidget");
  makeUnit<ResoRamMonitorResonanceEnvAtkUnitWidget>(resonance, g, 1, "resoEnvAtkWidget");
  makeUnit<ResoRamMonitorResonanceEnvTarUnitWidget>(resonance, g, 2, "resoEnvTarWidget");
  makeUnit<ResoRamMonitorResonanceEnvLinearUnitWidget>(resonance, g, 3, "resoEnvLinearWidget");
  makeUnit<ResoRamMonitorResonanceEnvRateUnitWidget>(resonance, g, 4, "resoEnvRateWidget");
  outer->addWidget(resonance, 2, 0, 1, 3);

  QGroupBox *comb = group(this, "combFilterGroup", QStringLiteral("Comb Filter"), "gridLayout_5", &g);
  makeUnit<ResoRamMonitorCombFilterWriteUnitWidget>(comb, g, 0, "combFilterWriteWidget");
  makeUnit<ResoRamMonitorCombFilterReadUnitWidget>(comb, g, 1, "combFilterReadWidget");
  makeUnit<ResoRamMonitorCombFilterFeedbackUnitWidget>(comb, g, 2, "combFilterFeedbackWidget");
  outer->addWidget(comb, 3, 0);

  QGroupBox *volume = group(this, "totalVolumeGroup", QStringLiteral("Total Volume"), "gridLayout_6", &g);
  makeUnit<ResoRamMonitorTotalVolumeCurUnitWidget>(volume, g, 0, "totalVolumeCurWidget");
  makeUnit<ResoRamMonitorTotalVolumeTarUnitWidget>(volume, g, 1, "totalVolumeTarWidget");
  makeUnit<ResoRamMonitorTotalVolumeRateUnitWidget>(volume, g, 2, "totalVolumeRateWidget");
  outer->addWidget(volume, 3, 1);

  QGroupBox *hpf = group(this, "highPassFilterGroup", QStringLiteral("High Pass Filter"),
                         "gridLayout_3", &g);
  makeUnit<ResoRamMonitorHighPassFilterUnitWidget>(hpf, g, 0, "highPassFilterWidget");
  outer->addWidget(hpf, 3, 2);

  connect(m_resoReadKey, QOverload<const QString &>::of(&SimpleFader::valueChanged), this,
          &ResoRamMonitorWidget::setReso_readKey);
}

ResoRamMonitorWidget::~ResoRamMonitorWidget() = default;

void ResoRamMonitorWidget::setupParts() {
  setWindowTitle(QStringLiteral("Reso Ram Monitor"));
  m_resoReadKey->setNumberBase(1);
  m_resoReadKey->setMaximum(92);
  m_resoReadKey->setValue(0);
  static const char *const order[] = {
      "damperEnvCurWidget",    "damperEnvTarWidget",    "damperEnvRateWidget",
      "damperEnvAtkWidget",    "damperEnvLinearWidget", "resoEnvCurWidget",
      "resoEnvTarWidget",      "resoEnvRateWidget",     "resoEnvAtkWidget",
      "resoEnvLinearWidget",   "highPassFilterWidget",  "totalVolumeCurWidget",
      "totalVolumeTarWidget",  "totalVolumeRateWidget", "combFilterWriteWidget",
      "combFilterReadWidget",  "combFilterFeedbackWidget"};
  units.clear();
  for (const char *name : order) {
    auto *unit = findChild<ResoRamMonitorUnitWidget *>(QLatin1String(name));
    Q_ASSERT(unit);
    units.append(unit);
    addChildEditor(unit);
  }
  setReso_readKey(QStringLiteral("0"));
}

void ResoRamMonitorWidget::setReso_readKey(QString str) {
  const uint key = str.toUInt(); // 0 when it is no number
  for (ResoRamMonitorUnitWidget *unit : units)
    unit->readKey = key;
}

} // namespace gui
} // namespace ted
} // namespace kiv

#include "ted/gui/dsp/dsprammonitorunits.h"

#include "lb/source/gui/filechooser.h"
#include "ted/data/container/heavyprocessmessenger.h"
#include "ted/gui/dsp/formbuilding.h"
#include "ted/gui/dsp/memorymonitorsupport.h"
#include "ted/gui/framework/progressbarform.h"
#include "ted/gui/framework/simplefader.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QTextStream>

#include <memory>

namespace kiv {
namespace ted {
namespace gui {

namespace {

const char kOutOfRange[] = "Do not read out-range data";
const char kGetError[] = "Data Get Error";
const char kDeficient[] = "Do not write Empty or Deficient Data";

QPushButton *button(QWidget *parent, const char *name, const char *text) {
  auto *b = new QPushButton(QLatin1String(text), parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

QTableWidget *monitorTable(QWidget *parent) {
  auto *table = new QTableWidget(parent);
  table->setObjectName(QStringLiteral("tableWidget"));
  table->horizontalHeader()->setVisible(false);
  table->horizontalHeader()->setHighlightSections(false);
  return table;
}

} // namespace

// ============================================================ area units

DspRamMonitorRamUnitWidget::DspRamMonitorRamUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent) {
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("DspRamMonitorRamUnitWidget"));
  setWindowTitle(QStringLiteral("Form"));
  resize(250, 342);
  auto *outer = formbuild::grid(this, "gridLayout_3", 0, 3);
  m_groupBox = new QGroupBox(QStringLiteral("NameAndSize"), this);
  m_groupBox->setObjectName(QStringLiteral("groupBox"));
  outer->addWidget(m_groupBox, 0, 0);
  auto *grid = formbuild::grid(m_groupBox, "gridLayout_2", 3, 3);
  auto *address = new QLabel(QStringLiteral("Address"), m_groupBox);
  address->setObjectName(QStringLiteral("label"));
  auto *size = new QLabel(QStringLiteral("Size"), m_groupBox);
  size->setObjectName(QStringLiteral("label_2"));
  grid->addWidget(address, 0, 0);
  grid->addWidget(size, 0, 1);
  m_adrsEdit = new SimpleFader(m_groupBox);
  m_adrsEdit->setObjectName(QStringLiteral("adrsEdit"));
  m_sizeEdit = new SimpleFader(m_groupBox);
  m_sizeEdit->setObjectName(QStringLiteral("sizeEdit"));
  grid->addWidget(m_adrsEdit, 1, 0);
  grid->addWidget(m_sizeEdit, 1, 1);
  grid->addWidget(button(m_groupBox, "readButton", "Read"), 2, 0);
  m_readAllButton = button(m_groupBox, "readAllButton", "Read All");
  grid->addWidget(m_readAllButton, 2, 1);
  m_table = monitorTable(m_groupBox);
  grid->addWidget(m_table, 3, 0, 1, 2);
  grid->addWidget(button(m_groupBox, "saveButton", "Save"), 4, 0);
  grid->addWidget(button(m_groupBox, "writeButton", "Write"), 4, 1);
  QMetaObject::connectSlotsByName(this);
}

DspRamMonitorRamUnitWidget::~DspRamMonitorRamUnitWidget() = default;

void DspRamMonitorRamUnitWidget::setupParts() {
  m_groupBox->setTitle(QStringLiteral("%1 -- %2x%3").arg(unitName()).arg(wordWidth()).arg(wordCount()));
  m_readAllButton->hide();
  for (SimpleFader *f : {m_adrsEdit, m_sizeEdit}) {
    f->setNumberBase(1);
    f->setMaximum(100000);
    f->setValue(f->value()); // show the value in the new base
  }
  m_table->setFont(memmon::tableFont());
}

QString DspRamMonitorRamUnitWidget::wordText(quint64 word) const {
  return memmon::hexText(word, wordWidth() / 4);
}

QString DspRamMonitorRamUnitWidget::addressText(quint64 address) const {
  return memmon::hexText(address, memmon::decimalDigits(wordCount()));
}

quint32 DspRamMonitorRamUnitWidget::readWord(int offset, int start, bool *answered) {
  memmon::writeItem(container, addressItem(), quint32(start + offset));
  return memmon::readItem(dataItem(), answered);
}

quint32 DspRamMonitorRamUnitWidget::readVaramWord(quint32 address, bool *answered) {
  memmon::writeItem(container, addressItem(), address);
  bool ok = false;
  const quint32 high = memmon::readItem(dataHighItem(), &ok);
  if (ok) {
    const quint32 low = memmon::readItem(dataLowItem(), &ok);
    *answered = ok;
    return (high << 16) | (low & 0xFFFF);
  }
  *answered = false;
  return 0;
}

void DspRamMonitorRamUnitWidget::on_readButton_clicked() {
  const quint32 start = quint32(m_adrsEdit->value());
  const quint32 size = quint32(m_sizeEdit->value());
  const bool varam = isVaram();
  m_table->clear();
  m_table->setRowCount(int(size));
  m_table->setColumnCount(varam ? 3 : 1);
  if (varam) {
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("mode"), QStringLiteral("rate"), QStringLiteral("target")});
    m_table->horizontalHeader()->setVisible(true);
    m_table->setColumnWidth(0, 30);
    m_table->setColumnWidth(1, 30);
    m_table->setColumnWidth(2, 40);
  }
  for (quint32 i = 0; i < size; ++i) {
    const quint64 address = quint64(start) + i;
    if (address >= quint64(wordCount())) {
      memmon::warn(QLatin1String(kOutOfRange));
      const qint64 rows = qint64(wordCount()) - qint64(start);
      m_table->setRowCount(int(qMax<qint64>(rows, 0)));
      return;
    }
    bool answered = false;
    if (varam) {
      const quint32 word = readVaramWord(quint32(address), &answered);
      if (!answered) {
        memmon::warn(QStringLiteral("Cannot read from KeyBoard"));
        return;
      }
      memmon::setCell(m_table, int(i), 0, memmon::hexText(word >> 30, 1));
      memmon::setCell(m_table, int(i), 1, memmon::hexText((word >> 20) & 0x3FF, 3));
      memmon::setCell(m_table, int(i), 2, memmon::hexText(word & 0xFFFFF, 5));
    } else {
      const quint32 word = readWord(int(i), int(start), &answered);
      if (!answered) {
        memmon::warn(QLatin1String(kGetError));
        return;
      }
      memmon::setCell(m_table, int(i), 0, wordText(word));
    }
    memmon::setRowHeader(m_table, int(i), addressText(address));
  }
}

bool DspRamMonitorRamUnitWidget::rowComplete(int row) const {
  if (!memmon::hasRowHeader(m_table, row))
    return false;
  const int columns = isVaram() ? 3 : 1;
  for (int c = 0; c < columns; ++c)
    if (!memmon::hasCell(m_table, row, c))
      return false;
  return true;
}

void DspRamMonitorRamUnitWidget::on_writeButton_clicked() {
  const quint64 size = m_sizeEdit->value();
  bool complete = size < (quint64(1) << 32) && size <= quint64(m_table->rowCount());
  for (quint64 i = 0; complete && i < size; ++i)
    complete = rowComplete(int(i));
  if (!complete) {
    memmon::warn(QLatin1String(kDeficient));
    return;
  }
  for (quint64 i = 0; i < size; ++i) {
    if (isVaram())
      writeVaramRow(int(i));
    else
      writeRow(int(i));
  }
}

void DspRamMonitorRamUnitWidget::writeRow(int row) {
  const quint32 address = memmon::hexValue(m_table->verticalHeaderItem(row)->text());
  const quint32 word = memmon::hexValue(m_table->item(row, 0)->text());
  memmon::writeItem(container, addressItem(), address);
  memmon::writeItem(container, dataItem(), word);
}

void DspRamMonitorRamUnitWidget::writeVaramRow(int row) {
  const quint32 address = memmon::hexValue(m_table->verticalHeaderItem(row)->text());
  const quint32 mode = memmon::hexValue(m_table->item(row, 0)->text());
  const quint32 rate = memmon::hexValue(m_table->item(row, 1)->text());
  const quint32 target = memmon::hexValue(m_table->item(row, 2)->text());
  memmon::writeItem(container, addressItem(), address);
  memmon::writeItem(container, dataHighItem(), (mode * 16384 + rate * 16 + target / 65536) % 65536);
  memmon::writeItem(container, dataLowItem(), target % 65536);
}

QString DspRamMonitorRamUnitWidget::saveFilePath(const QString &folder) const {
  const QString name = QStringLiteral("DSP_%1.txt").arg(unitName());
  return folder.isEmpty() ? QDir::current().filePath(name) : QDir(folder).filePath(name);
}

bool DspRamMonitorRamUnitWidget::saveTo(const QString &path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    memmon::warn(QStringLiteral("Cannot open the file \"%1\"").arg(QDir::toNativeSeparators(path)));
    return false;
  }
  QTextStream out(&file);
  // Rows without a word or an address (after a Read that stopped early)
  // are left out: there is nothing to save for them.
  for (int row = 0; row < m_table->rowCount(); ++row) {
    if (!memmon::hasCell(m_table, row, 0) || !memmon::hasRowHeader(m_table, row))
      continue;
    out << m_table->item(row, 0)->text() << "  //  " << m_table->verticalHeaderItem(row)->text()
        << "\r\n";
  }
  out.flush();
  if (!file.commit()) {
    memmon::warn(QStringLiteral("Cannot write the file \"%1\"").arg(QDir::toNativeSeparators(path)));
    return false;
  }
  return true;
}

void DspRamMonitorRamUnitWidget::on_saveButton_clicked() { saveTo(saveFilePath()); }

// ============================================================= FIR units

DspRamMonitorFirUnitWidget::DspRamMonitorFirUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent) {
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("DspRamMonitorFirUnitWidget"));
  setWindowTitle(QStringLiteral("Form"));
  resize(249, 262);
  auto *outer = formbuild::grid(this, "gridLayout", 0, 3);
  m_groupBox = new QGroupBox(QStringLiteral("FIR"), this);
  m_groupBox->setObjectName(QStringLiteral("groupBox"));
  outer->addWidget(m_groupBox, 0, 0);
  auto *grid = formbuild::grid(m_groupBox, "gridLayout_2", 3, 3);
  grid->addWidget(button(m_groupBox, "openButton", "Open"), 0, 0);
  grid->addWidget(button(m_groupBox, "readButton", "Read"), 0, 1);
  grid->addWidget(button(m_groupBox, "writeButton", "Write"), 1, 0);
  grid->addWidget(button(m_groupBox, "verifyButton", "Verify"), 1, 1);
  auto *label = new QLabel(QStringLiteral("Select Table"), m_groupBox);
  label->setObjectName(QStringLiteral("label"));
  grid->addWidget(label, 2, 0);
  m_comboBox = new QComboBox(m_groupBox);
  m_comboBox->setObjectName(QStringLiteral("comboBox"));
  grid->addWidget(m_comboBox, 2, 1);
  m_table = monitorTable(m_groupBox);
  grid->addWidget(m_table, 3, 0, 1, 2);
  QMetaObject::connectSlotsByName(this);
  connect(m_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DspRamMonitorFirUnitWidget::changeTableType);
}

DspRamMonitorFirUnitWidget::~DspRamMonitorFirUnitWidget() = default;

void DspRamMonitorFirUnitWidget::setupParts() {
  m_groupBox->setTitle(QStringLiteral("%1 -- %2x%3").arg(unitName()).arg(wordWidth()).arg(wordCount()));
  resetTable();
  m_comboBox->setEnabled(false);
  m_table->setFont(memmon::tableFont());
}

void DspRamMonitorFirUnitWidget::resetTable() {
  m_table->setColumnCount(1);
  m_table->setRowCount(wordCount());
  const int digits = memmon::decimalDigits(wordCount());
  for (int i = 0; i < wordCount(); ++i)
    memmon::setRowHeader(m_table, i, memmon::hexText(quint64(i), digits));
}

quint32 DspRamMonitorFirUnitWidget::readWord(int address, bool *answered) {
  memmon::writeItem(container, AddressItem, quint32(address));
  return memmon::readItem(DataItem, answered);
}

void DspRamMonitorFirUnitWidget::writeRow(int row) {
  memmon::writeItem(container, AddressItem, quint32(row));
  memmon::writeItem(container, DataItem, memmon::hexValue(m_table->item(row, 0)->text()));
}

void DspRamMonitorFirUnitWidget::changeTableType(int t) {
  resetTable();
  if (t < 0)
    return;
  for (int i = 0; i < wordCount(); ++i) {
    const qint64 at = qint64(t) * wordCount() + i;
    if (at >= tableValues.size())
      break;
    memmon::setCell(m_table, i, 0, tableValues.at(int(at)));
  }
}

void DspRamMonitorFirUnitWidget::on_openButton_clicked() {
  const QString path = kiv::lorb::gui::FileChooser::openFileName(
      this, QStringLiteral("Select Table Data File"), QString(), QString());
  if (!path.isEmpty())
    loadTableFile(path);
}

void DspRamMonitorFirUnitWidget::loadTableFile(const QString &path) {
  tableValues.clear();
  QFile file(path);
  const bool opened = file.open(QIODevice::ReadOnly); // unreadable: read as empty
  resetTable();
  bool inTable = false;
  int tableCount = 0;
  QString previous;
  // Coefficient files are small; a bound keeps a wrong choice (a large
  // binary file) from filling the memory.
  constexpr int kMaxValues = 64 * 512;
  while (opened && !file.atEnd() && tableValues.size() < kMaxValues) {
    const QString line = QString::fromUtf8(file.readLine());
    const int comment = line.indexOf(QLatin1String("//"));
    const QString code = comment < 0 ? line : line.left(comment);
    bool dataLine = false;
    if (code.contains(QLatin1Char('{'))) {
      const int n = tableCount + 1;
      const int nameStart = previous.indexOf(QLatin1String("//"));
      if (nameStart >= 0) {
        const int from = nameStart + 2;
        const int end = previous.indexOf(QLatin1String("//"), from);
        const QString name = previous.mid(from, end < 0 ? -1 : end - from).trimmed();
        if (m_comboBox->count() < n)
          m_comboBox->addItem(name);
        else
          m_comboBox->setItemText(n - 1, name);
      }
      tableCount = n;
      dataLine = true;
    } else if (code.contains(QLatin1Char('}'))) {
      inTable = false;
      previous = line;
      continue;
    } else {
      dataLine = inTable;
    }
    if (!dataLine) {
      previous = line;
      continue;
    }
    const QStringList pieces = line.split(QLatin1Char(','));
    const QString first = pieces.first().trimmed();
    if (pieces.size() > 1 && !first.isEmpty())
      tableValues << first.right(5).toUpper();
    inTable = true;
    previous = first;
  }
  file.close();
  m_comboBox->setEnabled(true);
  changeTableType(0);
}

void DspRamMonitorFirUnitWidget::on_readButton_clicked() {
  memmon::writeItem(container, TargetItem, quint32(targetIndex()));
  resetTable();
  for (int address = 0; address < wordCount(); ++address) {
    bool answered = false;
    const quint32 word = readWord(address, &answered);
    if (!answered) {
      memmon::warn(QLatin1String(kGetError));
      break;
    }
    memmon::setCell(m_table, address, 0, memmon::hexText(word, wordWidth() / 4));
  }
  m_comboBox->setEnabled(false);
}

void DspRamMonitorFirUnitWidget::on_writeButton_clicked() {
  bool complete = m_table->rowCount() == wordCount();
  for (int i = 0; complete && i < wordCount(); ++i)
    complete = memmon::hasCell(m_table, i, 0);
  if (!complete) {
    memmon::warn(QLatin1String(kDeficient));
    return;
  }
  memmon::writeItem(container, TargetItem, quint32(targetIndex()));
  for (int i = 0; i < wordCount(); ++i)
    writeRow(i);
}

void DspRamMonitorFirUnitWidget::on_verifyButton_clicked() {
  auto *messenger = new kiv::ted::data::HeavyProcessMessenger(this);
  auto progress = std::make_unique<ProgressBarForm>(nullptr);
  progress->connectMessenger(messenger);
  progress->show();
  memmon::writeItem(container, TargetItem, quint32(targetIndex()));
  bool good = m_table->rowCount() >= wordCount();
  int mismatches = 0;
  for (int i = 0; good && i < wordCount();) {
    bool answered = false;
    const quint32 word = readWord(i, &answered);
    if (!answered) {
      memmon::warn(QLatin1String(kGetError));
      good = false;
      break;
    }
    if (!memmon::hasCell(m_table, i, 0)) {
      good = false;
      break;
    }
    const quint32 expected = memmon::hexValue(m_table->item(i, 0)->text());
    if (word == expected) {
      mismatches = 0;
      emit messenger->progressSignal(double(i) / wordCount());
      ++i;
      continue;
    }
    ++mismatches;
    qDebug() << "FIR Read Error" << memmon::hexText(word, 5) << memmon::hexText(expected, 5);
    emit messenger->progressSignal(double(qMax(i - 1, 0)) / wordCount());
    if (mismatches >= 4)
      good = false;
  }
  progress.reset();
  messenger->deleteLater();
  memmon::inform(QStringLiteral("Result of Verify"), good ? QStringLiteral("OK") : QStringLiteral("NG"));
}

} // namespace gui
} // namespace ted
} // namespace kiv

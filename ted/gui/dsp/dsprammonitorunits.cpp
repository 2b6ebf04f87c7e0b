/*
 * Shows DSP memory words in tables and moves them between the table and the keyboard through
 * container items: an address item is written first, then the data item is read or written. A Read
 * fills the table row by row and passes each answered word to noteWord; a Write first checks that
 * the table is complete, collects its words and hands them over in one go. The area units work on
 * a chosen address range, the FIR units on one whole target, which has to be selected before its
 * words are accessed. FIR tables can also be loaded from a text file and compared with the memory.
 */
#include "ted/gui/dsp/dsprammonitorunits.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/gui/filechooser.h"
#include "ted/data/container/heavyprocessmessenger.h"
#include "ted/gui/dsp/memorymonitorsupport.h"
#include "ted/gui/framework/progressbarform.h"
#include "ted/gui/framework/simplefader.h"
#include "ui_dsprammonitorfirunitwidget.h"
#include "ui_dsprammonitorramunitwidget.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHeaderView>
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

} // namespace

// ============================================================ area units

DspRamMonitorRamUnitWidget::DspRamMonitorRamUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::DspRamMonitorRamUnitWidget) {
  ui->setupUi(this);
}

DspRamMonitorRamUnitWidget::~DspRamMonitorRamUnitWidget() { delete ui; }

SimpleFader *DspRamMonitorRamUnitWidget::adrsEdit() const { return ui->adrsEdit; }
SimpleFader *DspRamMonitorRamUnitWidget::sizeEdit() const { return ui->sizeEdit; }
QTableWidget *DspRamMonitorRamUnitWidget::tableWidget() const { return ui->tableWidget; }

void DspRamMonitorRamUnitWidget::setupParts() {
  ui->groupBox->setTitle(QStringLiteral("%1 -- %2x%3").arg(unitName()).arg(wordWidth()).arg(wordCount()));
  ui->readAllButton->hide();
  for (SimpleFader *f : {ui->adrsEdit, ui->sizeEdit}) {
    f->setNumberBase(1);
    f->setMaximum(100000);
    f->setValue(f->value()); // show the value in the new base
  }
  ui->tableWidget->setFont(memmon::tableFont());
}

// One hex digit stands for four bits, so a 24-bit word is shown with 6 digits.
QString DspRamMonitorRamUnitWidget::wordText(quint64 word) const {
  return memmon::hexText(word, wordWidth() / 4);
}

QString DspRamMonitorRamUnitWidget::addressText(quint64 address) const {
  return memmon::hexText(address, memmon::decimalDigits(wordCount()));
}

// The address has to be written before the data item is read, since the data item stands for the
// word at the address last set. The caller must look at `answered` before using the result.
quint32 DspRamMonitorRamUnitWidget::readWord(int offset, int start, bool *answered) {
  memmon::writeItem(container, addressItem(), quint32(start + offset));
  return memmon::readItem(dataItem(), answered);
}

// A word of this kind comes in two 16-bit halves behind one address. It counts as answered only
// when both halves were read; after a failed high half the low one is not requested and the result
// is 0. High 0x4051 and low 0x2345 give 0x40512345.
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

void DspRamMonitorRamUnitWidget::prepareTable(int rows) {
  ui->tableWidget->clear();
  ui->tableWidget->setRowCount(rows);
  if (!isVaram()) {
    ui->tableWidget->setColumnCount(1);
    return;
  }
  // clear() has removed the header labels along with the cells, so they are set again for each new
  // table.
  ui->tableWidget->setColumnCount(3);
  ui->tableWidget->setHorizontalHeaderLabels(
      {QStringLiteral("mode"), QStringLiteral("rate"), QStringLiteral("target")});
  ui->tableWidget->horizontalHeader()->setVisible(true);
  ui->tableWidget->setColumnWidth(0, 30);
  ui->tableWidget->setColumnWidth(1, 30);
  ui->tableWidget->setColumnWidth(2, 40);
}

// Splits a three-column word into mode (top 2 bits), rate (next 10) and target (low 20):
// 0x40512345 shows as 1, 005 and 12345. rowWord puts the same fields together again, so both must
// change together.
void DspRamMonitorRamUnitWidget::showWordAt(int row, quint64 address, quint32 word) {
  if (isVaram()) {
    memmon::setCell(ui->tableWidget, row, 0, memmon::hexText(word >> 30, 1));
    memmon::setCell(ui->tableWidget, row, 1, memmon::hexText((word >> 20) & 0x3FF, 3));
    memmon::setCell(ui->tableWidget, row, 2, memmon::hexText(word & 0xFFFFF, 5));
  } else {
    memmon::setCell(ui->tableWidget, row, 0, wordText(word));
  }
  memmon::setRowHeader(ui->tableWidget, row, addressText(address));
}

void DspRamMonitorRamUnitWidget::on_readButton_clicked() {
  // The words go through the set: the whole action is one undo step.
  const UndoStep step(this);
  const quint32 start = quint32(ui->adrsEdit->value());
  const quint32 size = quint32(ui->sizeEdit->value());
  const bool varam = isVaram();
  prepareTable(int(size));
  for (quint32 i = 0; i < size; ++i) {
    // Added in 64 bits, so a large start cannot wrap round to a low address and pass the range
    // check.
    const quint64 address = quint64(start) + i;
    if (address >= quint64(wordCount())) {
      memmon::warn(QLatin1String(kOutOfRange));
      // Cuts the table to the rows that were read. With 256 words, start 250 and size 10, address
      // 256 stops the loop and 6 rows stay; a start beyond the end gives a negative count, which
      // becomes 0.
      const qint64 rows = qint64(wordCount()) - qint64(start);
      ui->tableWidget->setRowCount(int(qMax<qint64>(rows, 0)));
      return;
    }
    bool answered = false;
    const quint32 word = varam ? readVaramWord(quint32(address), &answered)
                               : readWord(int(i), int(start), &answered);
    // The rows from here on stay without cells and header. rowComplete and saveTo rely on that to
    // tell them from rows that were read.
    if (!answered) {
      memmon::warn(varam ? QStringLiteral("Cannot read from KeyBoard") : QLatin1String(kGetError));
      return;
    }
    noteWord(quint32(address), word);
    showWordAt(int(i), address, word);
  }
}

// A row can be written only with its address header and all its cells. rowWord uses them without
// testing, so this check has to come first.
bool DspRamMonitorRamUnitWidget::rowComplete(int row) const {
  if (!memmon::hasRowHeader(ui->tableWidget, row))
    return false;
  const int columns = isVaram() ? 3 : 1;
  for (int c = 0; c < columns; ++c)
    if (!memmon::hasCell(ui->tableWidget, row, c))
      return false;
  return true;
}

void DspRamMonitorRamUnitWidget::on_writeButton_clicked() {
  // The words go through the set: the whole action is one undo step.
  const UndoStep step(this);
  const quint64 size = ui->sizeEdit->value();
  // The size is compared with the row count before the loop, so the row numbers below fit an int
  // and lie inside the table.
  bool complete = size < (quint64(1) << 32) && size <= quint64(ui->tableWidget->rowCount());
  for (quint64 i = 0; complete && i < size; ++i)
    complete = rowComplete(int(i));
  if (!complete) {
    memmon::warn(QLatin1String(kDeficient));
    return;
  }
  // The words are collected only after all requested rows have passed, so an incomplete table
  // writes nothing. A size of 0 passes the check and leaves the list empty.
  QList<memmon::MemoryWord> words;
  for (quint64 i = 0; i < size; ++i)
    words << rowWord(int(i));
  if (!words.isEmpty())
    writeAsStep(this, words);
}

memmon::MemoryWord DspRamMonitorRamUnitWidget::rowWord(int row) const {
  const QTableWidget *t = ui->tableWidget;
  memmon::MemoryWord w;
  // The address comes from the row header, not from the address field, so changing the field after
  // a Read does not redirect the words.
  w.address = memmon::hexValue(t->verticalHeaderItem(row)->text());
  if (!isVaram()) {
    w.word = memmon::hexValue(t->item(row, 0)->text());
    return w;
  }
  const quint32 mode = memmon::hexValue(t->item(row, 0)->text());
  const quint32 rate = memmon::hexValue(t->item(row, 1)->text());
  const quint32 target = memmon::hexValue(t->item(row, 2)->text());
  // The high half holds the mode from bit 14, the rate from bit 4 and the top 4 bits of the
  // target. Mode 1, rate 5 and target 0x12345 give 0x4000 + 0x50 + 1 = 0x4051; the low half is
  // 0x2345.
  const quint32 high = (mode * 16384 + rate * 16 + target / 65536) % 65536;
  w.word = (high << 16) | (target % 65536);
  return w;
}

// Writes one row at once without a completeness check, so the caller must know that the row has
// its header and cells.
void DspRamMonitorRamUnitWidget::writeRow(int row) {
  const memmon::MemoryWord w = rowWord(row);
  writeWords({w});
  noteWord(w.address, w.word);
}

void DspRamMonitorRamUnitWidget::writeWords(const QList<memmon::MemoryWord> &words) {
  // Each word sends its own address first, so the list may hold addresses in any order and with
  // gaps.
  for (const memmon::MemoryWord &w : words) {
    memmon::writeItem(container, addressItem(), w.address);
    if (isVaram()) {
      memmon::writeItem(container, dataHighItem(), w.word >> 16);
      memmon::writeItem(container, dataLowItem(), w.word & 0xFFFF);
    } else {
      memmon::writeItem(container, dataItem(), w.word);
    }
  }
}

void DspRamMonitorRamUnitWidget::showWords(const QList<memmon::MemoryWord> &words) {
  prepareTable(words.size());
  for (int i = 0; i < words.size(); ++i)
    showWordAt(i, words.at(i).address, words.at(i).word);
  // The address and size fields name the rows the table now shows, so a
  // Read, Write or Save after an undo or redo acts on those rows.
  if (!words.isEmpty())
    ui->adrsEdit->setValue(words.first().address);
  ui->sizeEdit->setValue(quint64(words.size()));
}

// Lists the items a word transfer goes through, the address first; it has to match what writeWords
// and the read methods use.
QList<int> DspRamMonitorRamUnitWidget::accessItems() const {
  if (isVaram())
    return {addressItem(), dataHighItem(), dataLowItem()};
  return {addressItem(), dataItem()};
}

// An empty folder means the current directory.
QString DspRamMonitorRamUnitWidget::saveFilePath(const QString &folder) const {
  const QString name = QStringLiteral("DSP_%1.txt").arg(unitName());
  return folder.isEmpty() ? QDir::current().filePath(name) : QDir(folder).filePath(name);
}

bool DspRamMonitorRamUnitWidget::saveTo(const QString &path) {
  kiv::lorb::etc::CheckedFileWriter file(path);
  if (!file.open()) {
    memmon::warn(QStringLiteral("Cannot open the file \"%1\"").arg(QDir::toNativeSeparators(path)));
    return false;
  }
  QTextStream out(file.device());
  // Rows without a word or an address (after a Read that stopped early)
  // are left out: there is nothing to save for them.
  for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
    if (!memmon::hasCell(ui->tableWidget, row, 0) || !memmon::hasRowHeader(ui->tableWidget, row))
      continue;
    out << ui->tableWidget->item(row, 0)->text() << "  //  " << ui->tableWidget->verticalHeaderItem(row)->text()
        << "\r\n";
  }
  // The stream buffers its text, so it has to be flushed before the commit or the end of the table
  // could be missing from the file.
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
    : EditorWidgetBase(parent), ui(new Ui::DspRamMonitorFirUnitWidget) {
  ui->setupUi(this);
  // The signal also comes while a file is loading: the first entry added to an empty combo box
  // becomes the current one and calls changeTableType before the values are complete.
  connect(ui->comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DspRamMonitorFirUnitWidget::changeTableType);
}

DspRamMonitorFirUnitWidget::~DspRamMonitorFirUnitWidget() { delete ui; }

QTableWidget *DspRamMonitorFirUnitWidget::tableWidget() const { return ui->tableWidget; }
QComboBox *DspRamMonitorFirUnitWidget::tableSelector() const { return ui->comboBox; }

void DspRamMonitorFirUnitWidget::setupParts() {
  ui->groupBox->setTitle(QStringLiteral("%1 -- %2x%3").arg(unitName()).arg(wordWidth()).arg(wordCount()));
  resetTable();
  // The selector chooses among the tables of a loaded file, so it stays off until loadTableFile
  // has run.
  ui->comboBox->setEnabled(false);
  ui->tableWidget->setFont(memmon::tableFont());
}

// Gives the table one row per word, so the row number is the word's address. The write, verify and
// showWords code counts on this.
void DspRamMonitorFirUnitWidget::resetTable() {
  ui->tableWidget->setColumnCount(1);
  ui->tableWidget->setRowCount(wordCount());
  const int digits = memmon::decimalDigits(wordCount());
  for (int i = 0; i < wordCount(); ++i)
    memmon::setRowHeader(ui->tableWidget, i, memmon::hexText(quint64(i), digits));
}

// The caller must have written the target item before. Only an answered word is passed to
// noteWord, and `answered` must not be null because it is read here.
quint32 DspRamMonitorFirUnitWidget::readWord(int address, bool *answered) {
  memmon::writeItem(container, AddressItem, quint32(address));
  const quint32 word = memmon::readItem(DataItem, answered);
  if (*answered)
    noteWord(quint32(address), word);
  return word;
}

void DspRamMonitorFirUnitWidget::writeWords(const QList<memmon::MemoryWord> &words) {
  // The target is chosen once for the whole list; the address and data pairs that follow all
  // belong to it.
  memmon::writeItem(container, TargetItem, quint32(targetIndex()));
  for (const memmon::MemoryWord &w : words) {
    memmon::writeItem(container, AddressItem, w.address);
    memmon::writeItem(container, DataItem, w.word);
  }
}

// Sets only the cells of the given addresses and leaves the other rows alone, where the area units
// build their table anew.
void DspRamMonitorFirUnitWidget::showWords(const QList<memmon::MemoryWord> &words) {
  for (const memmon::MemoryWord &w : words)
    memmon::setCell(ui->tableWidget, int(w.address), 0, memmon::hexText(w.word, wordWidth() / 4));
}

QString DspRamMonitorFirUnitWidget::addressTextOf(quint32 address) const {
  return memmon::hexText(address, memmon::decimalDigits(wordCount()));
}

// The values of all loaded tables lie one after the other in tableValues, wordCount() for each.
// With 64 words, table 2 takes the values 128 to 191; a list that ends early ends the filling. A
// negative index means that nothing is selected.
void DspRamMonitorFirUnitWidget::changeTableType(int t) {
  resetTable();
  if (t < 0)
    return;
  for (int i = 0; i < wordCount(); ++i) {
    const qint64 at = qint64(t) * wordCount() + i;
    if (at >= tableValues.size())
      break;
    memmon::setCell(ui->tableWidget, i, 0, tableValues.at(int(at)));
  }
}

void DspRamMonitorFirUnitWidget::on_openButton_clicked() {
  const QString path = kiv::lorb::gui::FileChooser::openFileName(
      this, QStringLiteral("Select Table Data File"), QString(), QString());
  if (!path.isEmpty())
    loadTableFile(path);
}

// Reads coefficient tables written as brace initialisers, one value per line. An opening brace
// starts a table, a closing brace ends it, and lines outside are kept only as a possible name for
// the next table. Braces inside a // comment do not count.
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
      // The name is the comment on the line just before the opening brace, up to a second // if
      // there is one: "// A // 64" gives "A".
      const int nameStart = previous.indexOf(QLatin1String("//"));
      if (nameStart >= 0) {
        const int from = nameStart + 2;
        const int end = previous.indexOf(QLatin1String("//"), from);
        const QString name = previous.mid(from, end < 0 ? -1 : end - from).trimmed();
        // An entry that is already there is renamed, so loading another file reuses the list.
        if (ui->comboBox->count() < n)
          ui->comboBox->addItem(name);
        else
          ui->comboBox->setItemText(n - 1, name);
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
    // Only text before a comma counts as a value, so a line with just a brace adds none. The last
    // five characters are kept in upper case: "{ 0x01a2b," gives "01A2B".
    if (pieces.size() > 1 && !first.isEmpty())
      tableValues << first.right(5).toUpper();
    inTable = true;
    previous = first;
  }
  file.close();
  ui->comboBox->setEnabled(true);
  // Called directly because the selector may already stand at 0 and send no signal; by now all
  // values are there.
  changeTableType(0);
}

void DspRamMonitorFirUnitWidget::on_readButton_clicked() {
  // The words go through the set: the whole action is one undo step.
  const UndoStep step(this);
  memmon::writeItem(container, TargetItem, quint32(targetIndex()));
  resetTable();
  for (int address = 0; address < wordCount(); ++address) {
    bool answered = false;
    const quint32 word = readWord(address, &answered);
    if (!answered) {
      memmon::warn(QLatin1String(kGetError));
      // Leaves the loop but not the method, so the selector is switched off after a partial Read
      // too: the table no longer shows a table of the file.
      break;
    }
    memmon::setCell(ui->tableWidget, address, 0, memmon::hexText(word, wordWidth() / 4));
  }
  ui->comboBox->setEnabled(false);
}

void DspRamMonitorFirUnitWidget::on_writeButton_clicked() {
  // The words go through the set: the whole action is one undo step.
  const UndoStep step(this);
  // The whole target is written or nothing: one missing cell stops the action before the first
  // word is sent. The row number serves as the address.
  bool complete = ui->tableWidget->rowCount() == wordCount();
  for (int i = 0; complete && i < wordCount(); ++i)
    complete = memmon::hasCell(ui->tableWidget, i, 0);
  if (!complete) {
    memmon::warn(QLatin1String(kDeficient));
    return;
  }
  QList<memmon::MemoryWord> words;
  for (int i = 0; i < wordCount(); ++i)
    words << memmon::MemoryWord{quint32(i), memmon::hexValue(ui->tableWidget->item(i, 0)->text())};
  writeAsStep(this, words);
}

// Compares the memory with the table word by word. The index moves on only after a match, so a
// differing word is read again; the fourth mismatch in a row ends the check with NG. Three wrong
// reads followed by a right one still pass, and the count starts again at 0.
void DspRamMonitorFirUnitWidget::on_verifyButton_clicked() {
  // The words go through the set: the whole action is one undo step.
  const UndoStep step(this);
  auto *messenger = new kiv::ted::data::HeavyProcessMessenger(this);
  auto progress = std::make_unique<ProgressBarForm>(nullptr);
  progress->connectMessenger(messenger);
  progress->show();
  memmon::writeItem(container, TargetItem, quint32(targetIndex()));
  bool good = ui->tableWidget->rowCount() >= wordCount();
  int mismatches = 0;
  for (int i = 0; good && i < wordCount();) {
    bool answered = false;
    const quint32 word = readWord(i, &answered);
    if (!answered) {
      memmon::warn(QLatin1String(kGetError));
      good = false;
      break;
    }
    // A cell without a value cannot be compared, so the result is NG.
    if (!memmon::hasCell(ui->tableWidget, i, 0)) {
      good = false;
      break;
    }
    const quint32 expected = memmon::hexValue(ui->tableWidget->item(i, 0)->text());
    if (word == expected) {
      mismatches = 0;
      emit messenger->progressSignal(double(i) / wordCount());
      ++i;
      continue;
    }
    ++mismatches;
    qDebug() << "FIR Read Error" << memmon::hexText(word, 5) << memmon::hexText(expected, 5);
    // The lower bound keeps the progress from going negative at address 0.
    emit messenger->progressSignal(double(qMax(i - 1, 0)) / wordCount());
    if (mismatches >= 4)
      good = false;
  }
  // The progress window is closed before the result is shown, and the messenger it was connected
  // to goes after it.
  progress.reset();
  messenger->deleteLater();
  memmon::inform(QStringLiteral("Result of Verify"), good ? QStringLiteral("OK") : QStringLiteral("NG"));
}

} // namespace gui
} // namespace ted
} // namespace kiv

/*
 * Shows runs of resonator memory words as hexadecimal texts in a table and writes the table back.
 * The window hands its key number to the units in its list; a unit adds the table row to that
 * number to get a word's address. In both directions the address goes out through KeyItem before
 * the data item is used, and a button action ends with the window's key number selected again.
 * Read notes the words that were answered, which gives a later Write something to restore on undo.
 */
#include "ted/gui/dsp/resorammonitorwidget.h"

#include "ted/gui/dsp/memorymonitorsupport.h"
#include "ted/gui/framework/simplefader.h"
#include "ui_resorammonitorunitwidget.h"
#include "ui_resorammonitorwidget.h"

#include <QTableWidget>

namespace kiv {
namespace ted {
namespace gui {

namespace {
constexpr int kWordDigits = 5; // "%05x"
}

// ------------------------------------------------------------------ unit

ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::ResoRamMonitorUnitWidget) {
  ui->setupUi(this);
}

// Deletes only the struct of pointers made by uic; the widgets it points to belong to their Qt
// parents.
ResoRamMonitorUnitWidget::~ResoRamMonitorUnitWidget() { delete ui; }

SimpleFader *ResoRamMonitorUnitWidget::sizeEdit() const { return ui->sizeEdit; }
QTableWidget *ResoRamMonitorUnitWidget::tableWidget() const { return ui->tableWidget; }

void ResoRamMonitorUnitWidget::setupParts() {
  ui->groupBox->setTitle(unitName());
  ui->sizeEdit->setNumberBase(1);
  ui->sizeEdit->setMaximum(100000);
  ui->tableWidget->setFont(memmon::tableFont());
  ui->sizeEdit->setValue(1);
  readKey = 0;
  // A single-word unit has no run length to choose: Read and Write take 1 for it without looking
  // at the fader.
  if (wordCount() == 1) {
    ui->sizeEdit->hide();
    ui->sizeLabel->hide();
  }
}

// With row 3 and key 10 the word at key 13 is selected and read. `ok` must point to a bool, since
// it is dereferenced here; an unanswered read is not noted, so it can't pass for the word to
// restore on undo. The selection stays at the word read, and the caller has to put it back.
quint32 ResoRamMonitorUnitWidget::readWord(uint row, uint key, bool *ok) {
  memmon::writeItem(container, KeyItem, row + key);
  const quint32 word = memmon::readItem(dataItem(), ok);
  if (*ok)
    noteWord(row + key, word);
  return word;
}

// The cell must exist, as its item is used without a check. writeWords() keeps no record of what
// it sends, so the word is noted here.
void ResoRamMonitorUnitWidget::writeRow(int row) {
  const memmon::MemoryWord w{uint(row) + readKey, memmon::hexValue(ui->tableWidget->item(row, 0)->text())};
  writeWords({w});
  noteWord(w.address, w.word);
}

void ResoRamMonitorUnitWidget::writeWords(const QList<memmon::MemoryWord> &words) {
  for (const memmon::MemoryWord &w : words) {
    // The key has to go first: a data item lands at whichever key is selected at that moment.
    memmon::writeItem(container, KeyItem, w.address);
    memmon::writeItem(container, dataItem(), w.word);
  }
  memmon::writeItem(container, KeyItem, readKey);
}

// Rebuilds the table with one row for each word given, so after an undo or redo it may have fewer
// or more rows than the size fader says. Key 91 gets the row header "0005b".
void ResoRamMonitorUnitWidget::showWords(const QList<memmon::MemoryWord> &words) {
  ui->tableWidget->clear();
  ui->tableWidget->setRowCount(words.size());
  ui->tableWidget->setColumnCount(1);
  for (int i = 0; i < words.size(); ++i) {
    memmon::setCell(ui->tableWidget, i, 0, memmon::hexText(words.at(i).word, kWordDigits));
    memmon::setRowHeader(ui->tableWidget, i, addressTextOf(words.at(i).address));
  }
}

QString ResoRamMonitorUnitWidget::addressTextOf(quint32 address) const {
  return memmon::hexText(address, kWordDigits);
}

void ResoRamMonitorUnitWidget::on_readButton_clicked() {
  // The words go through the set: the whole action is one undo step.
  const UndoStep step(this);
  const uint n = wordCount() == 1 ? 1u : uint(quint32(ui->sizeEdit->value()));
  ui->tableWidget->clear();
  ui->tableWidget->setRowCount(int(n));
  ui->tableWidget->setColumnCount(1);
  for (uint i = 0; i < n; ++i) {
    const uint key = readKey + i;
    // With readKey 90, size 5 and 92 words, keys 90 and 91 are read; key 92 stops the loop and the
    // table is cut to 92 - 90 = 2 rows. The difference is signed because readKey may lie beyond
    // the word count.
    if (key >= uint(wordCount())) {
      memmon::warn(QStringLiteral("Do not read out-range data"));
      const qint64 rows = qint64(wordCount()) - qint64(readKey);
      if (rows >= 0)
        ui->tableWidget->setRowCount(int(rows));
      break;
    }
    bool ok = false;
    const quint32 value = readWord(i, readKey, &ok);
    // The rows read so far stay, and the loop is left by break rather than return so that the key
    // number is still restored below.
    if (!ok) {
      memmon::warn(QStringLiteral("Data Get Error"));
      break;
    }
    memmon::setCell(ui->tableWidget, int(i), 0, memmon::hexText(value, kWordDigits));
    memmon::setRowHeader(ui->tableWidget, int(i), addressTextOf(key));
  }
  // Leave the keyboard's key number at the window's.
  memmon::writeItem(container, KeyItem, readKey);
}

void ResoRamMonitorUnitWidget::on_writeButton_clicked() {
  // The words go through the set: the whole action is one undo step.
  const UndoStep step(this);
  const quint64 s = wordCount() == 1 ? 1u : ui->sizeEdit->value();
  // The words to write must all be there, and the keys inside the table
  // (as Read checks them); nothing is written otherwise.
  bool complete = s <= quint64(ui->tableWidget->rowCount());
  // A table with too few rows has already cleared `complete`, so the loop then looks at no cell.
  for (int i = 0; complete && quint64(i) < s; ++i)
    complete = memmon::hasCell(ui->tableWidget, i, 0);
  if (!complete) {
    // The sum is taken in 64 bits so it can't wrap. With 92 words, readKey 90 and size 2 give 92
    // and pass; size 3 gives 93 and is refused.
    memmon::warn(QStringLiteral("Do not write Empty or Deficient Data"));
  } else if (quint64(readKey) + s > quint64(wordCount())) {
    memmon::warn(QStringLiteral("Do not write out-range data"));
  } else if (s > 0) {
    QList<memmon::MemoryWord> words;
    for (int i = 0; quint64(i) < s; ++i)
      words << memmon::MemoryWord{uint(i) + readKey, memmon::hexValue(ui->tableWidget->item(i, 0)->text())};
    writeAsStep(this, words);
    return; // the words leave the key number at the window's
  }
  // Reached when the Write was refused or the size is 0: no word goes out, only the key number.
  memmon::writeItem(container, KeyItem, readKey);
}

// ---------------------------------------------------------------- window

ResoRamMonitorWidget::ResoRamMonitorWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::ResoRamMonitorWidget) {
  ui->setupUi(this);
  connect(ui->resoReadKey, QOverload<const QString &>::of(&SimpleFader::valueChanged), this,
          &ResoRamMonitorWidget::setReso_readKey);
}

ResoRamMonitorWidget::~ResoRamMonitorWidget() { delete ui; }

SimpleFader *ResoRamMonitorWidget::readKeyFader() const { return ui->resoReadKey; }

void ResoRamMonitorWidget::setupParts() {
  setWindowTitle(QStringLiteral("Reso Ram Monitor"));
  ui->resoReadKey->setNumberBase(1);
  ui->resoReadKey->setMaximum(92);
  ui->resoReadKey->setValue(0);
  // Object names of the units in the form; their order here becomes the order of unitList().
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
  // Called directly because the unit list was still being filled after the fader got its value
  // above.
  setReso_readKey(QStringLiteral("0"));
}

// Only stores the number: the tables keep their contents until the next Read, while a Write
// already uses the new key for the rows shown.
void ResoRamMonitorWidget::setReso_readKey(QString str) {
  const uint key = str.toUInt(); // 0 when it is no number
  for (ResoRamMonitorUnitWidget *unit : units)
    unit->readKey = key;
}

} // namespace gui
} // namespace ted
} // namespace kiv

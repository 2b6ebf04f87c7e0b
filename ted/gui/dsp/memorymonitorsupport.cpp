/*
 * Gives the memory monitor units their shared helpers for hex text, table cells, keyboard items
 * and message boxes, and makes a write of memory words undoable. writeAsStep looks up the old
 * words, has the unit write the new ones, and registers a callback that ends in giveBack on undo
 * or redo. The old words come from m_known, not from a fresh read, so a word that was never noted
 * cannot be restored.
 */
#include "ted/gui/dsp/memorymonitorsupport.h"

#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/undounsentkeys.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>

namespace kiv {
namespace ted {
namespace gui {
namespace memmon {

namespace {
constexpr int kSystem = 0;   // SYSTEM category
constexpr int kWorkMemory = 3;
} // namespace

// `digits` is a minimum width: 0x1A with 5 digits gives "0001A", while 0x12345 with 4 digits stays
// "12345" and is not cut.
QString hexText(quint64 value, int digits) {
  return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

int decimalDigits(int n) { return QString::number(n).size(); }

// Text that is empty, not hex or wider than 32 bits gives 0, which the caller cannot tell from a
// real 0.
quint32 hexValue(const QString &text) {
  bool ok = false;
  const quint32 v = text.trimmed().toUInt(&ok, 16);
  return ok ? v : 0;
}

bool hasCell(const QTableWidget *table, int row, int column) {
  return table->item(row, column) != nullptr;
}

bool hasRowHeader(const QTableWidget *table, int row) {
  return table->verticalHeaderItem(row) != nullptr;
}

// The table owns the new item and deletes the one it replaces, so pointers to the old item must
// not be kept. The row and column must already exist.
void setCell(QTableWidget *table, int row, int column, const QString &text) {
  table->setItem(row, column, new QTableWidgetItem(text));
}

void setRowHeader(QTableWidget *table, int row, const QString &text) {
  table->setVerticalHeaderItem(row, new QTableWidgetItem(text));
}

void writeItem(kiv::ted::data::PsDataContainer *container, int id, quint32 value) {
  if (container)
    container->writeRegister(id, value);
}

// Asks until the first answer or until `tries` requests have failed. Without a communicator no
// request is sent. Failure returns 0, so a caller that must tell it from a stored 0 has to pass
// `answered`.
quint32 readItem(int id, bool *answered, int tries) {
  auto *communicator = kiv::ted::data::PsDataContainer::communicator();
  bool ok = false;
  int value = 0;
  for (int t = 0; t < tries && !ok && communicator; ++t)
    value = communicator->readParameter(kSystem, id, 0, 0, kiv::lorb::sysex::BlockNumber(),
                                        kWorkMemory, &ok);
  if (answered)
    *answered = ok;
  return ok ? quint32(value) : 0;
}

void warn(const QString &text) {
  kiv::lorb::gui::MessageBoxSpec spec;
  spec.icon = QMessageBox::Warning;
  spec.title = QStringLiteral("Caution");
  spec.text = text;
  spec.buttons = {QMessageBox::Ok};
  spec.defaultButton = QMessageBox::Ok;
  // Hold a reference: the presenter may be replaced while the box is open.
  const auto presenter = kiv::lorb::gui::MessageDialog::presenter();
  presenter->present(spec);
}

void inform(const QString &title, const QString &text) {
  kiv::lorb::gui::MessageBoxSpec spec;
  spec.icon = QMessageBox::Information;
  spec.title = title;
  spec.text = text;
  spec.buttons = {QMessageBox::Ok};
  spec.defaultButton = QMessageBox::Ok;
  // Hold a reference: the presenter may be replaced while the box is open.
  const auto presenter = kiv::lorb::gui::MessageDialog::presenter();
  presenter->present(spec);
}

// The style hint steers Qt to a typewriter-like font where the named one is not installed.
QFont tableFont() {
  QFont font(QStringLiteral("MS Gothic"));
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

// Leaves `*word` untouched when the address is unknown; `word` may be null if only the answer
// matters.
bool WordMemoryUnit::knownWord(quint32 address, quint32 *word) const {
  const auto it = m_known.constFind(address);
  if (it == m_known.constEnd())
    return false;
  if (word)
    *word = it.value();
  return true;
}

// Keys follow the order of accessItems, and there are none without a container.
QStringList WordMemoryUnit::accessKeys(const EditorWidgetBase *unit) const {
  QStringList keys;
  if (const auto *c = unit->psDataContainer())
    for (int id : accessItems())
      keys << c->makeKey(id, kiv::lorb::sysex::BlockNumber(), 0);
  return keys;
}

// The old words must be looked up before noteWord runs, or undo would find the new ones. If
// address 10 is known to hold 5 and is written with 7 and then 9, both entries keep 5 as the word
// before: undo puts back 5, redo writes 7 and then 9.
void WordMemoryUnit::writeAsStep(EditorWidgetBase *unit, const QList<MemoryWord> &words) {
  // The words before, as the memory held them before the first of them
  // was written (an address written twice has one word before).
  QList<Written> written;
  for (const MemoryWord &w : words) {
    Written r;
    r.after = w;
    r.beforeKnown = knownWord(w.address, &r.before);
    written << r;
  }
  writeWords(words);
  // Noted so that the next write takes these words as its words before.
  for (const MemoryWord &w : words)
    noteWord(w.address, w.word);
  // The step may outlive the widget. The guard also covers the captured `this`, provided `unit` is
  // the same object, as in the unit classes that inherit both bases.
  const QPointer<EditorWidgetBase> guard(unit);
  unit->keepScreenStateInStep([this, guard, written](bool redo) {
    if (guard)
      giveBack(guard.data(), written, redo);
  });
}

void WordMemoryUnit::giveBack(EditorWidgetBase *unit, const QList<Written> &written, bool redo) {
  kiv::ted::data::PsDataContainer *c = unit->psDataContainer();
  if (!c)
    return;
  // The set's access items as undo or redo gave them back: the words below
  // go through them, and they are given back once more afterwards.
  using kiv::ted::data::ChangeJournal;
  const QStringList keys = accessKeys(unit);
  QList<ChangeJournal::State> states;
  for (const QString &key : keys)
    states << ChangeJournal::stateOf(c, key);
  QList<MemoryWord> put;
  QList<MemoryWord> shown;
  QStringList lost;
  for (const Written &r : written) {
    // `put` goes to the memory, `shown` to the table. Say 7 and 8 were written at addresses 10 and
    // 11, and only 10 was known, holding 5. Undo puts 5 at 10, shows 5 and 8, and lists 11 as
    // lost; redo puts and shows 7 and 8.
    if (redo || r.beforeKnown) {
      const MemoryWord w{r.after.address, redo ? r.after.word : r.before};
      put << w;
      shown << w;
    } else {
      // Never read: the memory keeps the word the Write left there.
      shown << r.after;
      lost << addressTextOf(r.after.address);
    }
  }
  writeWords(put);
  // Keeps the known words in line with the memory, so a write made after an undo records the
  // restored word as its word before.
  for (const MemoryWord &w : put)
    noteWord(w.address, w.word);
  // Has to follow writeWords, which would otherwise leave the access items at the last address and
  // word it sent. Keys and states pair up by index.
  for (int i = 0; i < keys.size(); ++i)
    giveKeyState(c, keys.at(i), states.at(i).held, states.at(i).text, false);
  showWords(shown);
  // An address written twice appears once in the warning. Redo adds nothing to `lost`, so only
  // undo can warn.
  lost.removeDuplicates();
  if (!lost.isEmpty())
    warn(QStringLiteral("The RAM cannot be put back: the words before the Write were never read at %1")
             .arg(lost.join(QStringLiteral(", "))));
}

} // namespace memmon
} // namespace gui
} // namespace ted
} // namespace kiv

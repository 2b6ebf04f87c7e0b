#pragma once
// What the developer memory monitors (resonator RAM, DSP RAMs, FIR tables)
// share: word access through SYSTEM items, the hexadecimal text forms of
// words and addresses, the cells of their tables and their "Caution" boxes.
// A word is selected by writing its address (or key number) into one SYSTEM
// item and is then read or written through another.  Writes go through the
// parameter-set container, which queues them for the keyboard; reads are
// synchronous single-parameter reads at the same priority, so a read always
// follows the address write queued before it.

#include "ted/gui/framework/editorwidgetbase.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>

class QTableWidget;

namespace kiv {
namespace ted {
namespace gui {
namespace memmon {

constexpr int ReadTries = 3;

// "%0*x" upper-cased: at least `digits` hexadecimal digits, no mask.
QString hexText(quint64 value, int digits);
// Number of decimal digits of n (256 -> 3, 2048 -> 4, 512 -> 3).
int decimalDigits(int n);
// An unsigned 32-bit hexadecimal number; text that is none counts as 0.
quint32 hexValue(const QString &text);
// Whether the table has the cell / the row header.
bool hasCell(const QTableWidget *table, int row, int column);
bool hasRowHeader(const QTableWidget *table, int row);
void setCell(QTableWidget *table, int row, int column, const QString &text);
void setRowHeader(QTableWidget *table, int row, const QString &text);

// Writes a memory register, a SYSTEM item (index 0, no blocks), through the
// container, sent (PsDataContainer::writeRegister).
void writeItem(kiv::ted::data::PsDataContainer *container, int id, quint32 value);
// Reads a SYSTEM item from the keyboard's work memory, up to `tries` times,
// stopping at the first answered read; *answered tells whether one was.
quint32 readItem(int id, bool *answered, int tries = ReadTries);

// The modal warning box titled "Caution" with an OK button, and the
// information box of a result; both through the replaceable presenter.
void warn(const QString &text);
void inform(const QString &title, const QString &text);

// The fixed-pitch font of the monitors' tables.
QFont tableFont();

// One word of a monitor's memory and its address.
struct MemoryWord {
  quint32 address = 0;
  quint32 word = 0;
};

// What every monitor unit does with the words of its memory beyond reading
// and writing them: it knows the word it last read from or wrote to each
// address, and a Write is one undo step that puts the memory back.  Undo
// writes, at every address the Write wrote, the word the memory held there
// before (a word never read is told, and stays as written); redo writes the
// Write's words again; the unit's table then shows the words given back.
// The address and data items are the memory's registers, not values of the
// set: only the unit's own writes send them (writeItem), so undo and redo
// give them back in the set without sending them, since a data item sent on
// its own writes a word at whatever address is selected.
class WordMemoryUnit {
public:
  virtual ~WordMemoryUnit() = default;

  // The word last read from or written to the address; false when the unit
  // has neither read nor written it.
  bool knownWord(quint32 address, quint32 *word) const;

protected:
  // Writes the words through the set, each as the unit writes a word.
  virtual void writeWords(const QList<MemoryWord> &words) = 0;
  // The unit's table shows the words.
  virtual void showWords(const QList<MemoryWord> &words) = 0;
  // The SYSTEM items through which the unit reaches its memory.
  virtual QList<int> accessItems() const = 0;
  // An address as the unit's table shows it.
  virtual QString addressTextOf(quint32 address) const = 0;

  // A word read from the memory.
  void noteWord(quint32 address, quint32 word) { m_known.insert(address, word); }
  // A Write of the words: writes them and keeps, in the step open on
  // `unit`, what undo and redo do to the memory and the table.
  void writeAsStep(EditorWidgetBase *unit, const QList<MemoryWord> &words);

private:
  struct Written {
    MemoryWord after;
    bool beforeKnown = false;
    quint32 before = 0;
  };
  // Undo (redo false) or redo of a Write.
  void giveBack(EditorWidgetBase *unit, const QList<Written> &written, bool redo);
  QStringList accessKeys(const EditorWidgetBase *unit) const;

  QHash<quint32, quint32> m_known;
};

} // namespace memmon
} // namespace gui
} // namespace ted
} // namespace kiv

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

// Writes a SYSTEM item (index 0, no blocks) through the container, sent.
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

} // namespace memmon
} // namespace gui
} // namespace ted
} // namespace kiv

#pragma once
// Reading INI settings files that may have been edited by hand or damaged.
//
// Qt's INI parser reads every settings file of this program; this module
// only decides which bytes it must not see.  A byte-order mark right before
// the first key would become part of that key's name, so the mark is taken
// off (and the text read as UTF-8, as Qt reads a file with the mark).  A
// typed value ("@Variant(...)", "@DateTime(...)") is deserialised as it
// stands: a list that claims far more entries than its text holds makes the
// parser reserve room for all of them, which ends the process with
// std::bad_alloc, and lists nested deep enough overflow its stack.  So every
// line holding such a value is left out; the rest goes to Qt's parser
// through an anonymous memory file (a scratch file in the temporary folder
// where there is none), so that reading needs no room on any disk.
//
// A line is also left out when Qt's writer cannot write back what it holds
// as it was read, since every save would then be refused or lose it: a
// value Qt reads but writes otherwise (an empty list, a date and time in a
// zone this system does not know), and a key whose name has an empty part
// ("/k", a key under "[]"), which Qt's lookups never reach and its writer
// writes under another name.  Which keys those are is Qt's own reading of
// the text: the names its parser lists are compared with the names its
// lookups take, however the file spells them ("%2F", "%U+02F", a section
// named by white space alone...).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace kiv {
namespace lorb {
namespace etc {

// Why a line of a settings file is left out.
enum class DroppedLineReason {
  // A typed value Qt's reader does not survive, or reads in a way that
  // cannot be followed (its sizes, its nesting, a type it loads by number).
  UnsafeValue,
  // A value Qt reads, but its writer cannot write back as it was read.
  UnwritableValue,
  // A key whose name has an empty part ("/k", "a//b", any key under "[]").
  UnreachableKey,
};

struct DroppedLine {
  int number; // from 1; 0 for a key no lookup reaches whose line was not found
  DroppedLineReason reason;
  QString key; // the key's name as Qt's parser reads it, for UnreachableKey
};

// A settings file's text as Qt's INI parser may be given it: without the
// lines holding values it must not read (UnsafeValue, UnwritableValue).  The
// keys no lookup reaches are found by Qt's reading of this text.
struct ReadableSettingsText {
  QByteArray text; // without a leading byte-order mark and the dropped lines (their line breaks stay)
  bool byteOrderMark = false; // the file began with a UTF-8 byte-order mark
  QList<DroppedLine> droppedLines; // in the order of the file
};
ReadableSettingsText readableSettingsText(const QByteArray &fileText);

// The keys of a settings file's text with their values, as Qt's INI parser
// reads the readable text (in UTF-8 when the file began with a byte-order
// mark, as Qt reads such a file), less the keys no lookup of Qt reaches.
struct ParsedSettings {
  QMap<QString, QVariant> values;
  bool byteOrderMark = false;
  // Qt's parser found a line it could not read, or a line was dropped; the
  // values hold every key that could still be read.
  bool damaged = false;
  // The lines left out, in the order of the file (a key whose line was not
  // found last): those of ReadableSettingsText and the lines setting keys no
  // lookup reaches.
  QList<DroppedLine> droppedLines;
  // The text could not be handed to the parser at all (no memory file, and
  // no scratch file could hold it): values is empty, and nothing may be
  // written over the file on the strength of this reading.
  bool unread = false;
  QString unreadReason; // why, when unread
};
ParsedSettings parseSettingsText(const QByteArray &fileText);

// The same for the file at path; a file that does not exist parses as empty.
// False in *readable when it exists but cannot be read (or is unread).
ParsedSettings parseSettingsFile(const QString &path, bool *readable = nullptr);

// An INI format ("ini" files, Qt's notation) whose reader goes through
// parseSettingsFile: every settings object of this program that reads a
// file uses it.  Such an object reports no FormatError for a damaged file
// (only for one it could not read at all); ask parseSettingsFile when the
// damage matters.
QSettings::Format readableIniFormat();

// Tests: false makes reading go without anonymous memory files, as on a
// system that has none.
void setMemoryFilesUsed(bool used);

} // namespace etc
} // namespace lorb
} // namespace kiv

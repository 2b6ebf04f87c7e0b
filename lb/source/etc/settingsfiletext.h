#pragma once
// Reading INI settings files that may have been edited by hand or damaged.
//
// Qt's INI parser has two weak points with such files.  A byte-order mark
// right before the first key becomes part of that key's name (a mark before
// a section line is skipped).  And a typed value ("@Variant(...)",
// "@DateTime(...)") is deserialised as it stands: a list that claims far
// more entries than its text holds makes the parser reserve room for all of
// them, which ends the process with std::bad_alloc; lists nested deep enough
// overflow its stack.  So no settings file of this program reaches Qt's
// parser as it is: its text is first made readable (the mark dropped, every
// line with such a value dropped), then parsed.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace kiv {
namespace lorb {
namespace etc {

// A settings file's text as Qt's INI parser may be given it.
struct ReadableSettingsText {
  QByteArray text;           // without a leading byte-order mark and the dropped lines
  bool byteOrderMark = false; // the file began with a UTF-8 byte-order mark
  QList<int> droppedLines;   // numbers (from 1) of the lines dropped for a typed value
                             // whose sizes the text cannot hold
};
ReadableSettingsText readableSettingsText(const QByteArray &fileText);

// The keys of a settings file's text with their values, as Qt's INI parser
// reads the readable text (in UTF-8 when the file began with a byte-order
// mark, as Qt reads such a file).  Parsed in memory, so that reading needs
// no room on any disk.
struct ParsedSettings {
  QMap<QString, QVariant> values;
  bool byteOrderMark = false;
  // Qt's parser found a line it could not read, or a line was dropped; the
  // values hold every key that could still be read.
  bool damaged = false;
  QList<int> droppedLines; // as in ReadableSettingsText
};
ParsedSettings parseSettingsText(const QByteArray &fileText);

// The same for the file at path; a file that does not exist parses as empty.
// False in *readable when it exists but cannot be read.
ParsedSettings parseSettingsFile(const QString &path, bool *readable = nullptr);

// An INI format ("ini" files, Qt's notation) whose reader goes through
// parseSettingsText: every settings object of this program that reads a
// file uses it.  Such an object reports no FormatError for a damaged file;
// ask parseSettingsFile when the damage matters.
QSettings::Format readableIniFormat();

} // namespace etc
} // namespace lorb
} // namespace kiv

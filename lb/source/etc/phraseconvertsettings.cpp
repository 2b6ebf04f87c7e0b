/*
 * Maps phrase event indexes to texts and back. phraseEventName defines the key names;
 * phraseEventFromName inverts it through a table built from it, and phraseEventDisplayName puts a
 * label after the same key. The settings file stores blocked events by these key names, so
 * changing one makes entries already saved read back as unknown.
 */
#include "lb/source/etc/phraseconvertsettings.h"

#include <QHash>
#include <QMap>

namespace kiv {
namespace lorb {
namespace etc {

QString phraseEventName(int index) {
  if (index == 0)
    return QStringLiteral("Note");
  if (index == 1)
    return QStringLiteral("PitchBend");
  // Indexes 0 and 1 are taken, so the controller number is the index less 2, padded to three
  // digits: index 9 gives "CC007" and index 103 gives "CC101".
  if (index >= 2 && index < kPhraseEventCount)
    return QStringLiteral("CC%1").arg(index - 2, 3, 10, QLatin1Char('0'));
  return QString();
}

int phraseEventFromName(const QString &name) {
  // Built once, thread-safely, by the function-local static; read-only after.
  static const QHash<QString, int> table = [] {
    QHash<QString, int> t;
    for (int i = 0; i < kPhraseEventCount; ++i)
      t.insert(phraseEventName(i), i);
    return t;
  }();
  // Any text not in the table, the empty one included, gives 104, which callers can tell from
  // every real index.
  return table.value(name, kPhraseEventCount);
}

QString phraseEventDisplayName(int index) {
  if (index == 0)
    return QStringLiteral("Note On/Off");
  if (index == 1)
    return QStringLiteral("Pitch Bend");
  if (index < 2 || index >= kPhraseEventCount)
    return QString();
  // Keyed by controller number, not by event index. Index 9 looks up 7 and gives "CC007:Volume";
  // index 4 looks up 2, finds no label and gives "CC002:".
  static const QMap<int, QString> labels = {
      {0, QStringLiteral("Bank MSB")},    {1, QStringLiteral("Modulat")},
      {5, QStringLiteral("PortaTime")},   {6, QStringLiteral("Data MSB")},
      {7, QStringLiteral("Volume")},      {10, QStringLiteral("Pan")},
      {11, QStringLiteral("Express")},    {32, QStringLiteral("Bank LSB")},
      {38, QStringLiteral("Data LSB")},   {64, QStringLiteral("Hold 1")},
      {65, QStringLiteral("PortaOn/Off")}, {66, QStringLiteral("Sostenuto")},
      {67, QStringLiteral("Soft")},       {71, QStringLiteral("Resonance")},
      {72, QStringLiteral("Release")},    {73, QStringLiteral("Attack")},
      {74, QStringLiteral("Cutoff")},     {76, QStringLiteral("Vib Rate")},
      {77, QStringLiteral("Vib Depth")},  {78, QStringLiteral("Vib Delay")},
      {91, QStringLiteral("Reverb")},     {93, QStringLiteral("Chorus")},
      {94, QStringLiteral("Delay")},      {98, QStringLiteral("NRPN LSB")},
      {99, QStringLiteral("NRPN MSB")},   {100, QStringLiteral("RPN LSB")},
      {101, QStringLiteral("RPN MSB")},
  };
  return phraseEventName(index) + QLatin1Char(':') + labels.value(index - 2);
}

QSet<int> allPhraseEvents() {
  static const QSet<int> all = [] {
    QSet<int> s;
    for (int i = 0; i < kPhraseEventCount; ++i)
      s.insert(i);
    return s;
  }();
  // Returned by value, so a caller may change its copy without touching the shared set.
  return all;
}

} // namespace etc
} // namespace lorb
} // namespace kiv

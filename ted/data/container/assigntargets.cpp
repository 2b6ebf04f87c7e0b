/*
 * Builds the names and stored values of the assignment targets. The position in a list and the
 * stored value are separate things: extended targets stand in the middle of the list but use
 * values from 176 up, so the other targets keep their values with or without them. The controller
 * names are built once and shared, while a target list is put together anew on each call.
 */
#include "ted/data/container/assigntargets.h"

#include <QHash>

namespace kiv {
namespace ted {
namespace data {

namespace {

// Controllers without a name keep the bare prefix: 7 gives "CC07:Volume" and 2 gives "CC02:".
QStringList buildControllerNames() {
  static const QHash<int, const char *> named = {
      {0, "Bank MSB"}, {1, "Modulat"},      {5, "PortaTime"}, {6, "Data MSB"},
      {7, "Volume"},   {10, "Pan"},         {11, "Express"},  {32, "Bank LSB"},
      {38, "Data LSB"}, {64, "Hold 1"},     {65, "PortaOn/Off"}, {66, "Sostenuto"},
      {67, "Soft"},    {71, "Resonance"},   {72, "Release"},  {73, "Attack"},
      {74, "Cutoff"},  {76, "Vib Rate"},    {77, "Vib Depth"}, {78, "Vib Delay"},
      {91, "Reverb"},  {93, "Chorus"},      {94, "Delay"}};
  QStringList names;
  for (int cc = 0; cc < 98; ++cc)
    names << QString::asprintf("CC%02d:", cc) + QLatin1String(named.value(cc, ""));
  return names;
}

} // namespace

// The style argument has no effect.
QStringList controllerTargetNames(int) {
  static const QStringList names = buildControllerNames();
  return names;
}

QList<QPair<QString, int>> assignTargetList(AssignTargetKind kind, bool extended) {
  QList<QPair<QString, int>> list;
  list << qMakePair(QStringLiteral("No Assign"), 0);
  const QStringList cc = controllerTargetNames(1);
  // Value 0 is taken by "No Assign", so controller 0 is stored as 1 and controller 97 as 98, just
  // below NRPN.
  for (int i = 0; i < cc.size(); ++i)
    list << qMakePair(cc.at(i), i + 1);
  list << qMakePair(QStringLiteral("NRPN"), 99) << qMakePair(QStringLiteral("RPN"), 100)
       << qMakePair(QStringLiteral("Ch Pressure"), 101);
  if (extended)
    list << qMakePair(QStringLiteral("Zone On/Off"), 176);
  const char *const fixed[] = {"Tempo", "EQ Low Gain", "EQ Mid1 Gain", "EQ Mid2 Gain",
                               "EQ High Gain", "DSP Bypass"};
  // Values 102 to 107.
  for (int i = 0; i < 6; ++i)
    list << qMakePair(QString::fromLatin1(fixed[i]), 102 + i);
  if (extended)
    list << qMakePair(QStringLiteral("SysFx Bypass"), 177)
         << qMakePair(QStringLiteral("MasFx Bypass"), 178);
  list << qMakePair(QStringLiteral("Ext.Volume"), 108);
  if (extended)
    list << qMakePair(QStringLiteral("Audio Volume"), 179);
  list << qMakePair(QStringLiteral("Layer Detune"), 109);
  // Layers 1 to 6 get 180 to 185, following "Audio Volume" at 179.
  if (extended)
    for (int layer = 1; layer <= 6; ++layer)
      list << qMakePair(QString::asprintf("Layer%3d On/Off", layer), 179 + layer);
  // Counts on through both loops below: seven items of six layers take 110 to 151, and the 16 DSP
  // parameters take 152 to 167. Adding or reordering an entry here would shift the stored values
  // after it.
  int value = 110;
  const char *const layerItems[] = {"Layer%3d Vol",      "Layer%3d Pan",      "Layer%3dOctShift",
                                    "Layer%3dDSPOnOff",  "Layer%3dLfoPitch",  "Layer%3dLfoFiltr",
                                    "Layer%3d Lfo Amp"};
  for (const char *format : layerItems)
    for (int layer = 1; layer <= 6; ++layer)
      list << qMakePair(QString::asprintf(format, layer), value++);
  for (int p = 1; p <= 16; ++p)
    list << qMakePair(QString::asprintf("DSP Param%3d", p), value++);
  // The kinds differ only in these four entries, whose values do not overlap: 168 to 171 here and
  // 172 to 175 for pedals.
  if (kind == AssignTargetKind::KnobSlider) {
    const char *const rates[] = {"Pedal1 On Rate", "Pedal1 OffRate", "Pedal2 On Rate",
                                 "Pedal2 OffRate"};
    for (int i = 0; i < 4; ++i)
      list << qMakePair(QString::fromLatin1(rates[i]), 168 + i);
  } else {
    const char *const starts[] = {"Arp HoldOn/Off", "Song Str/Stp", "Phrase Str/Stp",
                                  "Audio Str/Stp"};
    for (int i = 0; i < 4; ++i)
      list << qMakePair(QString::fromLatin1(starts[i]), 172 + i);
  }
  return list;
}

} // namespace data
} // namespace ted
} // namespace kiv

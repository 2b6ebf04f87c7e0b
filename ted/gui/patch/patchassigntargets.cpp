#include "ted/gui/patch/patchassigntargets.h"

#include "lb/source/data/keyboardinfo.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace kiv {
namespace ted {
namespace gui {

namespace {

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

QStringList controllerTargetNames(int) {
  static QMutex mutex;
  static std::atomic<bool> built{false};
  static QStringList names;
  if (!built.load()) {
    QMutexLocker lock(&mutex);
    if (!built.load()) {
      names = buildControllerNames();
      built.store(true);
    }
  }
  return names;
}

QList<QPair<QString, int>> assignTargetList(AssignTargetKind kind, bool extended) {
  QList<QPair<QString, int>> list;
  list << qMakePair(QStringLiteral("No Assign"), 0);
  const QStringList cc = controllerTargetNames(1);
  for (int i = 0; i < cc.size(); ++i)
    list << qMakePair(cc.at(i), i + 1);
  list << qMakePair(QStringLiteral("NRPN"), 99) << qMakePair(QStringLiteral("RPN"), 100)
       << qMakePair(QStringLiteral("Ch Pressure"), 101);
  if (extended)
    list << qMakePair(QStringLiteral("Zone On/Off"), 176);
  const char *const fixed[] = {"Tempo", "EQ Low Gain", "EQ Mid1 Gain", "EQ Mid2 Gain",
                               "EQ High Gain", "DSP Bypass"};
  for (int i = 0; i < 6; ++i)
    list << qMakePair(QString::fromLatin1(fixed[i]), 102 + i);
  if (extended)
    list << qMakePair(QStringLiteral("SysFx Bypass"), 177)
         << qMakePair(QStringLiteral("MasFx Bypass"), 178);
  list << qMakePair(QStringLiteral("Ext.Volume"), 108);
  if (extended)
    list << qMakePair(QStringLiteral("Audio Volume"), 179);
  list << qMakePair(QStringLiteral("Layer Detune"), 109);
  if (extended)
    for (int layer = 1; layer <= 6; ++layer)
      list << qMakePair(QString::asprintf("Layer%3d On/Off", layer), 179 + layer);
  int value = 110;
  const char *const layerItems[] = {"Layer%3d Vol",      "Layer%3d Pan",      "Layer%3dOctShift",
                                    "Layer%3dDSPOnOff",  "Layer%3dLfoPitch",  "Layer%3dLfoFiltr",
                                    "Layer%3d Lfo Amp"};
  for (const char *format : layerItems)
    for (int layer = 1; layer <= 6; ++layer)
      list << qMakePair(QString::asprintf(format, layer), value++);
  for (int p = 1; p <= 16; ++p)
    list << qMakePair(QString::asprintf("DSP Param%3d", p), value++);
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

void registerAssignTargetList(int id, AssignTargetKind kind) {
  QStringList names;
  QList<int> values;
  const bool extended =
      kiv::lorb::data::KeyboardInfo::currentOrDefault()->hasExtendedAssignTargets();
  for (const auto &entry : assignTargetList(kind, extended)) {
    names << entry.first;
    values << entry.second;
  }
  kiv::ted::data::PsItemStringTable::registerList(kiv::lorb::sysex::PS::PATCH, id, names, values);
}

void resetControllerForNewTarget(EditorWidgetBase *editor, EditorPartsMixin *part,
                                 quint16 enableItemId) {
  if (!editor || !part || !editor->psDataContainer())
    return;
  auto *container = editor->psDataContainer();
  const QString key = container->makeKey(int(part->psId()), part->psBlocks(), part->psIndex());
  const int cc = container->intValueForKey(key) - 1;
  if (cc != 1 && cc != 11 && cc != 64 && cc != 66 && cc != 67)
    return;
  auto *comm = kiv::ted::comm::KeyboardCommunicatorTed::instance();
  for (int zone = 0; zone < 4; ++zone) {
    bool ok = false;
    const int on = comm->readParameter(2, enableItemId, 0, 0,
                                       kiv::lorb::sysex::BlockNumber{quint16(zone)}, 3, &ok);
    if (!ok)
      return;
    if (on == 1)
      comm->resetController(zone, cc);
  }
}

QList<int> mixerPartItemIds() {
  static QMutex mutex;
  static std::atomic<bool> built{false};
  static QList<int> ids;
  if (!built.load()) {
    QMutexLocker lock(&mutex);
    if (!built.load()) {
      ids << 234 << 236 << 229 << 230 << 232 << 233;
      built.store(true);
    }
  }
  return ids;
}

} // namespace gui
} // namespace ted
} // namespace kiv

#pragma once
// The timbre delegate of a drum tone: one instrument (INST and WAVEPARAM
// set) per placed sample on its key of the kit (the DRUM set), and an extra
// DRUM set that supplies every key without a sample of its own when the
// drum file is written.

#include "ted/data/delegates/timbreeditdelegate.h"

#include <functional>

namespace kiv {
namespace ted {
namespace data {

class DrumEditDelegate : public TimbreEditDelegate {
  Q_OBJECT
public:
  explicit DrumEditDelegate(std::shared_ptr<UserWaveToneGenerator> writer);
  ~DrumEditDelegate() override;

  // The DRUM item ids of one key: per key, per split (0-15), per pitch
  // envelope point (0-2).
  static const QVector<quint16> &drumKeyItemIds();
  static const QVector<quint16> &drumSplitItemIds();
  static const QVector<quint16> &drumPointItemIds();

  SetPtr extraParameterSet() const { return m_extra; }

  int requiredMemorySize(const SourceList &sources) override;
  void resolvePsNumbers() override;
  bool readInstParameters() override;
  bool drumKeyInUse(quint8 key) override;
  void copyDrumKey(quint8 fromKey, quint8 toKey, quint32 count) override;
  void resetDrumSet(quint8 key) override;
  void rebuildParameterSets() override;
  void resetParameterSets() override;
  void collectReferencedNumbers(NumberMap &numbers) override;
  void sourcesFromParameterSets(NumberMap &numbers, const QStringList &sourceNames) override;
  void placementFromParameterSets(WaveSource &source, const int &rank,
                                  NumberMap &numbers) override;
  QString templatePath(const Category &category) override;
  void writeToneFileImpl(const QString &path) override;
  void loadExtraParameterSets(const FileEntryList &entries) override;
  void sendParameter(const Category &category, int value, quint16 psid,
                     const BlockNumber &blocks, quint8 itemIndex) override;

  // The DRUM template with volume 127 on every key.
  void loadDrumTemplate(const SetPtr &set);
  // The 144 items of one key, from one set into another, not sent.
  static void copyKeyItems(quint8 key, const SetPtr &from, const SetPtr &to);
  static void copyKeyItems(quint8 fromKey, quint8 toKey, const SetPtr &from, const SetPtr &to);
  // Calls f(id, blocks) for the 144 items of one key, in list order.
  static void forEachKeyItem(quint8 key,
                             const std::function<void(quint16, const BlockNumber &)> &f);

private:
  SetPtr m_extra;
};

} // namespace data
} // namespace ted
} // namespace kiv

/*
 * Extends the shared melody delegate to two-channel samples, held as two records in m_sources that
 * point at each other through pairIndex. Edits to a few items are repeated on the partner set,
 * which is found by row position for SPLIT and through pairIndex for WAVEPARAM. Loading first lets
 * the base rebuild the records and then pairs them; checkLoadedTone checks the pairs against the
 * waves present. Export interleaves the two waves of a pair into one WAV file and points both
 * records at the same path.
 */
#include "ted/data/delegates/stereomelodyeditdelegate.h"

#include "lb/source/file/wavefileheader.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/tonefile/waveplacementlayout.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;

StereoMelodyEditDelegate::StereoMelodyEditDelegate(std::shared_ptr<UserWaveToneGenerator> writer)
    : MelodyToneDelegate(std::move(writer)) {
  // Called in this constructor so that the override below runs, with its extra DCO item.
  resetParameterSets();
  m_layout = std::make_shared<StereoMelodyWaveLayout>();
}

StereoMelodyEditDelegate::~StereoMelodyEditDelegate() = default;

// Pairs the category with the id, as an item id alone does not tell which kind of set it belongs
// to.
const QSet<QPair<int, int>> &StereoMelodyEditDelegate::stereoMirroredItems() {
  static const QSet<QPair<int, int>> items = {
      {PS::SPLIT, psid::SplitWaveSplitsAmpOffset},
      {PS::WAVEPARAM, psid::WaveParamOriginalKey},
      {PS::WAVEPARAM, psid::WaveParamPitchKeyCent}};
  return items;
}

void StereoMelodyEditDelegate::setParameter(int value, const Category &category,
                                            quint16 blockIndex, quint16 id,
                                            const BlockNumber &blocks, quint8 itemIndex) {
  // The edited set is written first, whatever the item; the mirroring below is an addition for the
  // listed ones.
  TimbreEditDelegate::setParameter(value, category, blockIndex, id, blocks, itemIndex);
  if (!stereoMirroredItems().contains(qMakePair(int(category), int(id))))
    return;
  if (category == PS::SPLIT) {
    const SetList &splits = sets(PS::SPLIT);
    // The right rows follow the left ones in the same order. With 6 SPLIT sets, row 1 has its
    // partner at 1 + 3 = 4, while row 4 would give 7 and is left alone.
    const int partner = blockIndex + splits.size() / 2;
    // A row of the right half has no partner row.
    if (partner < splits.size() && splits.at(partner))
      splits.at(partner)->setIntValue(value, id, blocks, itemIndex, m_send);
    return;
  }
  // Waves have no half-and-half order to count on, so the partner comes from the source record.
  // This works from either side of a pair. For an unpaired record pairIndex equals waveIndex, and
  // the same value is written to the same set again.
  const auto source = std::find_if(m_sources.begin(), m_sources.end(),
                                   [blockIndex](const WaveSource &s) {
                                     return s.waveIndex == blockIndex;
                                   });
  if (source == m_sources.end())
    return;
  const SetList &waves = sets(PS::WAVEPARAM);
  if (source->pairIndex < waves.size() && waves.at(source->pairIndex))
    waves.at(source->pairIndex)->setIntValue(value, id, blocks, itemIndex, m_send);
}

void StereoMelodyEditDelegate::rebuildParameterSets() { rebuildMelodySets(true); }

int StereoMelodyEditDelegate::requiredMemorySize(const SourceList &sources) {
  // The keyboard holds the arranged tone: a left and a right row for every
  // displayed row, and a wave per channel of a two-channel file.
  return MelodyToneDelegate::requiredMemorySize(m_layout->arrange(sources));
}

void StereoMelodyEditDelegate::resetParameterSets() {
  // The base has to run first, because last() refers to the MELODY set it appends.
  MelodyToneDelegate::resetParameterSets();
  sets(PS::MELODY).last()->setIntValue(1, psid::MelodyDcoNumber, BlockNumber(), 0, false);
}

void StereoMelodyEditDelegate::sourcesFromParameterSets(NumberMap &numbers,
                                                        const QStringList &sourceNames) {
  MelodyToneDelegate::sourcesFromParameterSets(numbers, sourceNames);
  // The two records of a two-channel file find each other again: other
  // wave, other row, and the same ranges, key, level and cent.
  for (WaveSource &p : m_sources) {
    // Each record searches for itself, and the test is symmetric. If waves 0 and 1 lie in rows 0
    // and 1 with equal ranges and values, the first gets pairIndex 1 and the second pairIndex 0.
    // The loop changes pairIndex and channels, which the test does not read, so earlier results do
    // not affect later ones.
    const auto partner = std::find_if(m_sources.begin(), m_sources.end(),
                                      [&p](const WaveSource &q) {
      return q.waveIndex != p.waveIndex && q.splitSet != p.splitSet &&
             q.setKeyLow == p.setKeyLow && q.setKeyHigh == p.setKeyHigh &&
             q.setVelocityLow == p.setVelocityLow && q.setVelocityHigh == p.setVelocityHigh &&
             q.waveSplit == p.waveSplit && q.keyLow == p.keyLow && q.keyHigh == p.keyHigh &&
             q.originalKey == p.originalKey && q.ampOffset == p.ampOffset && q.cent == p.cent;
    });
    if (partner != m_sources.end()) {
      p.pairIndex = partner->waveIndex;
      p.channels = 2;
    } else {
      // A record without a partner points at itself, so pairIndex is a wave number in either case.
      p.pairIndex = p.waveIndex;
      p.channels = 1;
    }
  }
}

void StereoMelodyEditDelegate::checkLoadedTone(const FileEntryList &entries,
                                               const QStringList &sourceNames) {
  TimbreEditDelegate::checkLoadedTone(entries, sourceNames);
  // A wave counts only if it has both a WAVEPARAM set and a data entry. With 4 sets and 3 entries
  // the limit is 3, and a pairIndex of 3 throws.
  const int waves = std::min(int(sets(PS::WAVEPARAM).size()), waveCountOf(entries));
  for (const WaveSource &source : m_sources)
    if (source.pairIndex >= waves)
      throw ToneFileInconsistent("a stereo pair names a wave the tone does not have");
}

void StereoMelodyEditDelegate::exportWaves(const FileEntryList &entries) {
  const QDir folder = freshWorkFolder();
  // Keeps the WAVEDATA entries in file order, so that a wave index picks its samples from this
  // list.
  QList<QByteArray> pcm;
  for (const FileEntry &entry : entries)
    if (entry.first == PS::WAVEDATA)
      pcm << entry.second;
  int k = 1;
  for (const WaveSource &source : m_sources) {
    // The running number k grows with each source, including both records of a pair.
    auto file =
        QSharedPointer<QFile>::create(freeWaveFilePath(folder, safeFileStem(source.name()), k++));
    m_exportedFiles.append(file);
    const bool paired = source.channels == 2;
    const int w = source.waveIndex;
    const int p = source.pairIndex;
    // For a pair, the loops of the partner wave follow those of the wave itself in one list.
    QList<kiv::lorb::file::WaveLoop> loops = waveLoops(w);
    if (paired)
      loops += waveLoops(p);
    // A wave without data gives an empty array: on the left the file has no samples, on the right
    // that channel stays silent.
    const QByteArray left = w < pcm.size() ? pcm.at(w) : QByteArray();
    const QByteArray right = paired && p < pcm.size() ? pcm.at(p) : QByteArray();
    // The samples written decide the data size: every sample of wave w, and
    // beside each one a sample of the partner (0 where the partner ends).
    const int samples = left.size() / 2;
    const int channels = paired ? 2 : 1;
    // Zero filling supplies the silence for a short partner. A left wave of 8 bytes with a right
    // one of 6 gives 4 samples and 16 bytes; at i = 3 the test 7 < 6 fails and the last right
    // sample stays 0. A longer partner is cut off.
    QByteArray data(samples * 2 * channels, '\0');
    for (int i = 0; i < samples; ++i) {
      char *out = data.data() + i * 2 * channels;
      out[0] = left.at(2 * i);
      out[1] = left.at(2 * i + 1);
      if (paired && 2 * i + 1 < right.size()) {
        out[2] = right.at(2 * i);
        out[3] = right.at(2 * i + 1);
      }
    }
    writeExportedWave(*file,
                      kiv::lorb::file::wavFileHeaderWithLoops(quint32(data.size()),
                                                              quint32(source.sampleRate), 16,
                                                              quint16(channels), loops),
                      data, m_wavesFrom);
  }
  // A second pass, so that the list of files is complete before it is looked up. Taking the lower
  // wave number gives both records of a pair one path: waves 0 and 1 both use the file at position
  // 0.
  for (WaveSource &source : m_sources) {
    const int position = std::min(int(source.pairIndex), int(source.waveIndex));
    if (position < m_exportedFiles.size() && m_exportedFiles.at(position))
      source.setPath(QFileInfo(m_exportedFiles.at(position)->fileName()).absoluteFilePath(), 1);
  }
}

} // namespace data
} // namespace ted
} // namespace kiv

/*
 * Codes each sample as a scaled difference from a running reconstruction, so the rounding error of
 * one code enters the next difference instead of adding up. The reconstruction carries on from
 * block to block, while each block has its own step, stored low byte first. A table of the
 * reconstructed values is kept alongside the stream and, once all blocks are coded, supplies the
 * values at the caller's points.
 */
#include "lb/source/audio/ndpcmconverter.h"

#include <QtEndian>

#include <cstdlib>
#include <vector>

namespace kiv {
namespace lorb {
namespace audio {

NdpcmWave::NdpcmWave(NdpcmWave &&other) noexcept
    : data(std::move(other.data)), points(std::move(other.points)) {
  // A moved-from QSharedPointer is null, and encode() dereferences points, so the source gets a
  // fresh list.
  other.data = QByteArray();
  other.points = QSharedPointer<QVector<NdpcmPoints>>::create();
}

NdpcmWave &NdpcmWave::operator=(NdpcmWave &&other) noexcept {
  if (this != &other) {
    data = std::move(other.data);
    points = std::move(other.points);
    other.data = QByteArray();
    other.points = QSharedPointer<QVector<NdpcmPoints>>::create();
  }
  return *this;
}

NdpcmConverter::NdpcmConverter(QObject *parent) : QObject(parent) {}

// Adds two step bytes for each block begun: offset 1020 is sample 510 and gives 510 + 2 + 2 = 514.
// Offsets 0 and 1 give 3, as offset 2 does.
quint32 NdpcmConverter::encodedSize(quint32 b) {
  if (b < 2)
    return 3;
  return b / 2 + 2 * (b / 1020) + 2;
}

NdpcmWave NdpcmConverter::encode(NdpcmWave &wave) {
  const int n = wave.data.size() / 2;
  const auto *bytes = reinterpret_cast<const uchar *>(wave.data.constData());
  auto sample = [bytes](int k) { return int(qFromLittleEndian<qint16>(bytes + 2 * k)); };

  // The coded value (a sample x 256) after each sample.
  std::vector<qint32> table;
  table.reserve(size_t(n));
  QByteArray out;
  int gain = 32639;
  qint64 recon = 0;
  int previous = 0;
  int next = 0;
  int x[BlockSamples + 1];
  signed char codes[BlockSamples];

  while (next < n) {
    const int length = qMin(BlockSamples, n - next);
    x[0] = previous;
    for (int k = 1; k <= length; ++k)
      x[k] = sample(next + k - 1);
    next += length;
    previous = x[length];
    const qint64 blockStartRecon = recon;
    const size_t blockStartTable = table.size();

    int step = 0;
    for (int k = 1; k <= length; ++k)
      step = qMax(step, std::abs(x[k] - x[k - 1]));
    if (step == 0)
      step = 65535;

    bool overflow = false;
    for (int k = 1; k <= length; ++k) {
      const qint64 r = x[k] - (recon >> 8);
      if (qAbs(r) > step) {
        // The step was too small for the reconstruction: widen it and code
        // the block again.
        step = int(qMin<qint64>(qAbs(r), 65535));
        // Entries made with the old step are undone, and k = 0 becomes 1 at the loop's increment.
        // The step grows each time, so the retries end.
        table.resize(blockStartTable);
        recon = blockStartRecon;
        k = 0;
        continue;
      }
      // With |r| at most step, the code stays within -127 to 127. Sample 1000 after 0 with step
      // 1000 gives 127 and recon 254000, which is 992 after the shift; the missing 8 enter the
      // next difference.
      const qint64 c = ((r * gain) / step + 128) >> 8;
      codes[k - 1] = static_cast<signed char>(c);
      recon += 2 * c * step;
      table.push_back(qint32(recon));
      // Within these 24-bit limits recon >> 8 is still a 16-bit value.
      if (recon < -8388608 || recon > 8388607) {
        overflow = true;
        break;
      }
    }
    if (overflow) {
      // Start again from the first sample with less gain.
      gain -= 100;
      // One gain serves the whole stream, so finished blocks are dropped too.
      out.clear();
      table.clear();
      recon = 0;
      previous = 0;
      next = 0;
      continue;
    }
    out.append(char(step & 0xFF));
    out.append(char((step >> 8) & 0xFF));
    out.append(reinterpret_cast<const char *>(codes), length);
  }

  // A position at the last sample or beyond has no entry after it: it takes
  // the last coded value.
  auto codedAt = [&table](quint32 byteOffset) -> qint32 {
    if (table.empty())
      return 0;
    const size_t index = qMin<size_t>(size_t(byteOffset / 2) + 1, table.size() - 1);
    return (table[index] + 128) >> 8;
  };
  for (NdpcmPoints &p : *wave.points) {
    // The values are looked up first because they need the byte offsets overwritten below.
    p.firstValue = codedAt(p.first);
    p.secondValue = codedAt(p.second);
    p.first = encodedSize(p.first);
    p.second = encodedSize(p.second) * 256;
    p.third = encodedSize(p.third);
  }
  wave.data = out;
  return std::move(wave);
}

} // namespace audio
} // namespace lorb
} // namespace kiv

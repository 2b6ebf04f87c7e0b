#pragma once
// Compresses 16-bit sample data into a block-wise differential code of one
// byte per sample, with a 16-bit step at the head of every block of 510
// samples, and moves a list of sample positions into the coded stream.
// Works in memory.

#include <QByteArray>
#include <QObject>
#include <QSharedPointer>
#include <QVector>

namespace kiv {
namespace lorb {
namespace audio {

// Positions that travel with the data: byte offsets into the 16-bit data on
// the way in, positions in the coded stream on the way out.
struct NdpcmPoints {
  quint32 first = 0;
  quint32 second = 0; // out: coded position x 256
  quint32 third = 0;
  qint32 firstValue = 0;  // out: the coded value of sample first / 2 + 1
  qint32 secondValue = 0; // out: the coded value of sample second / 2 + 1
};

struct NdpcmWave {
  QByteArray data; // in: signed 16-bit little-endian samples; out: the coded stream
  QSharedPointer<QVector<NdpcmPoints>> points = QSharedPointer<QVector<NdpcmPoints>>::create();

  NdpcmWave() = default;
  NdpcmWave(const NdpcmWave &) = default;
  NdpcmWave &operator=(const NdpcmWave &) = default;
  // Moving leaves the source with empty data and an empty list.
  NdpcmWave(NdpcmWave &&other) noexcept;
  NdpcmWave &operator=(NdpcmWave &&other) noexcept;
};

class NdpcmConverter : public QObject {
  Q_OBJECT
public:
  static constexpr int BlockSamples = 510;

  explicit NdpcmConverter(QObject *parent = nullptr);

  // The coded stream and the moved positions; the input is left empty.
  NdpcmWave encode(NdpcmWave &wave);
  // Position in the coded stream of the code of sample byteOffset / 2.
  static quint32 encodedSize(quint32 byteOffset);
};

} // namespace audio
} // namespace lorb
} // namespace kiv

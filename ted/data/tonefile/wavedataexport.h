#pragma once
// The wave-data binary export: lays the converted wave data of a list of
// WAVEPARAM sets one after the other into "wavedata.bin", keeps every wave
// inside one 64 MiB wave block, records each wave's address and size as a
// WAVEDATA set written out as C source, and logs every fill it inserted.

#include <QString>
#include <QStringList>

namespace kiv {
namespace ted {
namespace data {

class HeavyProcessMessenger;

// Failures, thrown as plain ints (the source writer's own failure passes
// through as the source file's error text, a QString).
enum WaveDataExportFailure {
  WaveDataBinUnwritable = 1, // an output file cannot be opened or written
  WaveDataLogUnwritable = 3  // the log file cannot be written
};

// `waveParamFiles` are WAVEPARAM parameter-set files, their wave-data files
// are in `waveDataFolder`; the binary goes into `outputFolder`.  The
// messenger (may be null) hears the progress, 1.0 at the end.
void outputWaveData(const QStringList &waveParamFiles, const QString &waveDataFolder,
                    const QString &outputFolder, const QString &sourceFilePath,
                    const QString &logFilePath, HeavyProcessMessenger *messenger);

} // namespace data
} // namespace ted
} // namespace kiv

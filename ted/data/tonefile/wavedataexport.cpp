#include "ted/data/tonefile/wavedataexport.h"

#include "lb/source/midi/ps/psnames.h"
#include "ted/data/container/heavyprocessmessenger.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/pssourcetemplate.h"
#include "ted/data/tonefile/wavedatainfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <vector>

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;

namespace {

constexpr int InfoAddressId = 0;  // WAVEDATA_INFO_ADDRESS
constexpr int InfoSizeId = 1;     // WAVEDATA_INFO_SIZE

bool writeFill(QIODevice *device, qint64 count) {
  const QByteArray piece(int(std::min<qint64>(count, 1 << 20)), char(0xFF));
  while (count > 0) {
    const qint64 n = std::min<qint64>(count, piece.size());
    if (device->write(piece.constData(), n) != n)
      return false;
    count -= n;
  }
  return true;
}

QByteArray readWhole(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QByteArray();
  return f.readAll();
}

} // namespace

void outputWaveData(const QStringList &waveParamFiles, const QString &waveDataFolder,
                    const QString &outputFolder, const QString &sourceFilePath,
                    const QString &logFilePath, HeavyProcessMessenger *messenger) {
  // The output files replace earlier ones only once they are complete.
  std::vector<std::unique_ptr<QSaveFile>> outputs;
  for (const WaveDataBinFile &record : waveDataBinFiles()) {
    outputs.emplace_back(new QSaveFile(QDir(outputFolder).filePath(record.name)));
    if (!outputs.back()->open(QIODevice::WriteOnly))
      throw int(WaveDataBinUnwritable);
  }
  std::size_t current = 0;

  QObject owner;
  auto *waveParam = new PsDataContainer(PS::WAVEPARAM, &owner);

  // The WAVEDATA sets go through files, which the source writer reads.
  QTemporaryDir work(QDir(QDir::tempPath())
                         .filePath(QStringLiteral("ToneEditor101Piano_WaveOut_%1_XXXXXX")
                                       .arg(QDateTime::currentSecsSinceEpoch())));
  if (!work.isValid())
    throw int(WaveDataBinUnwritable);

  const quint32 offset = waveDataOffset();
  QStringList log, waveDataFiles;
  const int n = waveParamFiles.size();
  for (int i = 0; i < n; ++i) {
    const QString &path = waveParamFiles.at(i);
    const QString base = QFileInfo(path).baseName();
    try {
      waveParam->load(path, base, PS::PRESET, i);
    } catch (int) {
      // A private container's backup is empty: every item takes its default.
      waveParam->restoreBackup(false);
      waveParam->name = base;
    }
    const QString format = waveFormatText(*waveParam);
    const WaveDataInfo &kind = WaveDataInfo::forFormat(format);
    const QByteArray wave =
        readWhole(QDir(waveDataFolder).filePath(WaveDataInfo::fileName(waveParam->name, format)));

    // Limit of the current file: fill it up and go on in the next one.
    QSaveFile *out = outputs[current].get();
    qint64 binDiv = 0;
    const quint64 capacity = quint64(waveDataBinFiles().at(int(current)).capacity);
    if (capacity < quint64(out->pos()) + quint64(wave.size()) && current + 1 < outputs.size()) {
      binDiv = qint64(capacity) - out->pos();
      if (!writeFill(out, binDiv))
        throw int(WaveDataBinUnwritable);
      out = outputs[++current].get();
    }

    // A wave never crosses a wave block: it moves into the next one, a
    // little past its start.
    qint64 bank = 0;
    const qint64 position = out->pos();
    const qint64 start = qint64(offset) + position;
    if (waveBlockOf(start) != waveBlockOf(start + wave.size())) {
      bank = nextWaveBlockPosition(position) - position +
             (format.contains(QLatin1String("Lossless")) ? 512 : 8);
      if (!writeFill(out, bank))
        throw int(WaveDataBinUnwritable);
    }

    const qint64 lossless = base == QLatin1String("NA") ? 0 : kind.pad(out);
    const QByteArray converted = convertWaveBytes(wave, format, OddByte::Drop);

    if (binDiv != 0)
      log << base + QStringLiteral("\tbyBinDiv\t") + QString::number(binDiv);
    if (bank != 0)
      log << base + QStringLiteral("\tbyBank\t") + QString::number(bank);
    if (lossless != 0)
      log << base + QStringLiteral("\tbyLossless\t") + QString::number(lossless);

    {
      QObject setOwner;
      auto *waveData = new PsDataContainer(PS::WAVEDATA, &setOwner);
      waveData->unlock();
      waveData->setIntValue(int(quint32(out->pos())), InfoAddressId, {}, 0, false);
      waveData->setIntValue(converted.size(), InfoSizeId, {}, 0, false);
      const QString setPath = QDir(work.path()).filePath(QString::number(i));
      try {
        waveData->save(setPath);
      } catch (int) {
        throw int(WaveDataBinUnwritable);
      }
      waveDataFiles << setPath;
    }

    if (out->write(converted) != converted.size())
      throw int(WaveDataBinUnwritable);
    if (messenger)
      emit messenger->progressSignal(double(i) / double(n));
  }
  for (auto &out : outputs)
    if (!out->commit())
      throw int(WaveDataBinUnwritable);

  QSaveFile logFile(logFilePath);
  if (!logFile.open(QIODevice::WriteOnly))
    throw int(WaveDataLogUnwritable);
  {
    QTextStream stream(&logFile); // the system's local code page
    for (const QString &line : log)
      stream << line << '\n';
  }
  if (!logFile.commit())
    throw int(WaveDataLogUnwritable);

  QFile source(sourceFilePath);
  writePsSourceFiles(PS::WAVEDATA, PS::PRESET, waveDataFiles, &source, 1);

  if (messenger)
    emit messenger->progressSignal(1.0);
}

} // namespace data
} // namespace ted
} // namespace kiv

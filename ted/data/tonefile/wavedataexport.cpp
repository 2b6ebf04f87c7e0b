#include "ted/data/tonefile/wavedataexport.h"

#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/data/container/heavyprocessmessenger.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/pssourcetemplate.h"
#include "ted/data/tonefile/wavedatainfo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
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

// The alignment fill the kind puts before a wave at `position`.  It depends
// on the position within a 512-byte unit only, so it is measured on a
// scratch device without touching the output.
qint64 alignmentAt(const WaveDataInfo &kind, qint64 position) {
  QBuffer scratch;
  scratch.open(QIODevice::WriteOnly);
  scratch.seek(position % 512);
  return kind.pad(&scratch);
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
  std::vector<std::unique_ptr<lorb::etc::CheckedFileWriter>> outputs;
  for (const WaveDataBinFile &record : waveDataBinFiles()) {
    outputs.emplace_back(new lorb::etc::CheckedFileWriter(QDir(outputFolder).filePath(record.name)));
    if (!outputs.back()->open())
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
      waveParam->keepsValuesAsWritten = true;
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
    QIODevice *out = outputs[current]->device();
    qint64 binDiv = 0;
    const quint64 capacity = quint64(waveDataBinFiles().at(int(current)).capacity);
    if (capacity < quint64(out->pos()) + quint64(wave.size()) && current + 1 < outputs.size()) {
      binDiv = qint64(capacity) - out->pos();
      if (!writeFill(out, binDiv))
        throw int(WaveDataBinUnwritable);
      out = outputs[++current]->device();
    }

    // A wave never crosses a wave block: it moves into the next one, a
    // little past its start.  Its alignment fill comes before it, so the
    // check covers the fill as well: a lossless wave that fits only without
    // its fill moves too.
    qint64 bank = 0;
    const bool aligned = base != QLatin1String("NA");
    const qint64 position = out->pos();
    const qint64 start = qint64(offset) + position;
    const qint64 padded = (aligned ? alignmentAt(kind, position) : 0) + wave.size();
    if (waveBlockOf(start) != waveBlockOf(start + padded)) {
      bank = nextWaveBlockPosition(position) - position +
             (format.contains(QLatin1String("Lossless")) ? 512 : 8);
      if (!writeFill(out, bank))
        throw int(WaveDataBinUnwritable);
    }

    const qint64 lossless = aligned ? kind.pad(out) : 0;
    if (lossless < 0)
      throw int(WaveDataBinUnwritable);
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

  QByteArray logBytes;
  {
    QTextStream stream(&logBytes, QIODevice::WriteOnly); // the system's local code page
    for (const QString &line : log)
      stream << line << '\n';
  }
  if (!lorb::etc::writeFileChecked(logFilePath, logBytes))
    throw int(WaveDataLogUnwritable);

  // The C source is made in memory and replaces an older file only once it
  // is written whole; a failure passes as the file's error text.
  QBuffer source;
  writePsSourceFiles(PS::WAVEDATA, PS::PRESET, waveDataFiles, &source, 1);
  QString error;
  if (!lorb::etc::writeFileChecked(sourceFilePath, source.data(), &error))
    throw error;

  if (messenger)
    emit messenger->progressSignal(1.0);
}

} // namespace data
} // namespace ted
} // namespace kiv

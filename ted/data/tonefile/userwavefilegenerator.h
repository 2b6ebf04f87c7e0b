#pragma once
// Writer of a user-wave container: a file laid out like a user tone file
// that carries only waves and their WAVEPARAM sets, taken from the
// developer's parameter-set and wave-data files.  Format version 0 (so the
// tone-file reader refuses it), magic "QTNF", model tag "K7A", directory
// version 1; per set a 180-byte WAVEPARAM image, then per set a 16-byte MD5
// of its converted wave data and that data enciphered.

#include "ted/data/tonefile/wavesource.h"

#include "lb/source/midi/ps/ps.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QIODevice;

namespace kiv {
namespace ted {
namespace data {

class PsDataContainer;

class UserWaveFileGenerator {
public:
  struct DataAttributeHeader {
    quint32 category = 0;
    quint32 size = 0;
  };
  struct WaveDataHeader {
    quint32 category = 15;
    quint32 size = 0; // wave-data file size + 16
  };
  struct WaveEntry {
    std::shared_ptr<WaveDataHeader> header;
    QString format; // the set's WAVEPARAM_WAVE_FORMAT text
    WaveSource source; // its path is the wave-data file
  };

  // Failures of generate, thrown as plain ints.
  enum Failure {
    SetUnreadable = 1,      // a WAVEPARAM file cannot be read (from the set's load)
    OutputUnwritable = 2,   // the output file cannot be opened or written
    WaveDataUnreadable = 3, // a wave-data file is missing or cannot be read
    BadName = 4,            // a set name that is no plain file name
    TooLarge = 5            // the waves do not fit into one file
  };

  // Most sets written without asking.
  static constexpr int SetLimit = 256;

  UserWaveFileGenerator();
  virtual ~UserWaveFileGenerator();

  // Loads the named WAVEPARAM sets (memory type given), converts and
  // enciphers their wave data and writes the container to `outputPath`.
  // More than SetLimit names ask first; Abort writes nothing.  Every call
  // starts afresh; nothing is written unless all of it can be.
  void generate(const kiv::lorb::sysex::PS::MemType &memoryType, const QStringList &names,
                const QString &outputPath);

  // The WAVEPARAM "Directory" setting joined with the set's file name, and
  // with its wave-data file name.
  static QString parameterSetPath(int category, const QString &name);
  static QString waveDataPath(const PsDataContainer &waveParam);
  // One wave-data file converted for its storage format.
  static QByteArray convertWaveData(QIODevice *device, const QString &format);

  const std::vector<std::shared_ptr<DataAttributeHeader>> &setEntries() const { return m_setEntries; }
  const std::vector<WaveEntry> &waveEntries() const { return m_waveEntries; }
  quint32 bodyCrc() const { return m_bodyCrc; }

private:
  void reset();

  QByteArray m_body;
  quint8 m_formatVersion = 0;
  char m_magic[4] = {'Q', 'T', 'N', 'F'};
  char m_modelTag[3] = {'K', '7', 'A'};
  quint32 m_headerVersion = 1;
  quint32 m_bodyCrc = 0;
  quint32 m_directoryVersion = 1;
  quint32 m_entryCount = 0;
  std::vector<std::shared_ptr<DataAttributeHeader>> m_setEntries;
  std::vector<WaveEntry> m_waveEntries;
};

} // namespace data
} // namespace ted
} // namespace kiv

#pragma once
// Writer of the keyboard's user tone files (".qtn", ".qdr", ".qlt").
//
// A file is: a 16-byte file header (format version 1, the kind's magic, the
// model tag "K7A", header version 1, CRC-32 of the body), an 8-byte
// directory header (directory version 2, entry count N), N directory
// entries of {u32 category, u32 size} (parameter sets first, then waves),
// the body (the sets' byte images, then per wave a 16-byte identifier and
// the enciphered 16-bit mono PCM), then the kind's tail: the drum kind's
// extra DRUM image, and a text trailer with one "name/L|R|M" line per
// source.  All integers are little-endian, nothing is padded.
//
// The concrete writers (userwavetonewriters.h) give the magic, suffix,
// category list and the renumbering of the references between the sets.

#include "ted/data/tonefile/wavesource.h"

#include <QByteArray>
#include <QIODevice>
#include <QHash>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <exception>
#include <map>
#include <memory>
#include <vector>

class QIODevice;

namespace kiv {
namespace ted {
namespace data {

class PsDataContainer;
class PcmReader;
class WaveFileInfo;
struct WaveWork;

namespace tonefile {
// Fixed values of the file format.
constexpr quint8 FormatVersion = 1;
constexpr quint32 HeaderVersion = 1;
constexpr quint32 DirectoryVersion = 2;
constexpr int FileHeaderSize = 16;
constexpr int DirectoryHeaderSize = 8;
constexpr int EntrySize = 8;
constexpr int WaveIdSize = 16;
constexpr int WaveDataCategory = 15;
extern const char ModelTag[4];      // "K7A", the tag this program writes
extern const char OtherModelTag[4]; // "K9A", also accepted by readers
// Trailer letter of a channel selector (0 "L", 1 "R", 2 "M"); throws
// std::out_of_range for any other selector.
QString channelLetter(int channelSelector);
// One directory entry: {category, size}.
struct EntryHeader {
  quint32 category;
  quint32 size;
};
// The file header (format version, magic, model tag, header version, body
// checksum), the directory header (version, entry count) and the entries,
// little-endian, as they open a user tone file.
QByteArray headerAndDirectory(quint8 formatVersion, const char magic[4], const char modelTag[3],
                              quint32 headerVersion, quint32 bodyCrc, quint32 directoryVersion,
                              const QVector<EntryHeader> &entries);
} // namespace tonefile

class UserWaveToneGenerator {
public:
  using SetList = QVector<QSharedPointer<PsDataContainer>>;
  using SetMap = std::map<int, SetList>;

  struct DataAttributeHeader {
    quint32 category = 0;
    quint32 size = 0;
  };
  struct WaveDataHeader {
    quint32 category = tonefile::WaveDataCategory;
    quint32 size = 0; // 16 + PCM bytes
  };
  struct WaveEntry {
    std::shared_ptr<WaveDataHeader> header;
    WaveSource source;
  };

  class generate_error : public std::exception {
  public:
    enum Code {
      CannotOpen = 0,       // the output file cannot be opened for writing
      WriteFailed = 1,      // a write failed; the previous file is kept
      NothingToWrite = 2,   // no parameter sets (drum: no extra set)
      SourceUnreadable = 3, // a source sample is no longer usable or could not be read
      WaveIndexOutOfRange = 4 // a source's wave index has no WAVEPARAM set
    };
    explicit generate_error(int code, const QString &reason = QString())
        : m_code(code), m_reason(reason) {}
    int code() const { return m_code; }
    // Why, in the system's words where it gave some; may be empty.
    QString reason() const { return m_reason; }

  private:
    int m_code;
    QString m_reason;
  };

  UserWaveToneGenerator();
  virtual ~UserWaveToneGenerator();

  // Writes the file next to `path` with the kind's suffix; throws
  // generate_error.  Leaves the generator empty once the write was tried.
  // The waves are read, hashed, enciphered and checksummed in one pass over
  // cache-sized pieces, several waves at once.  The file goes through the
  // checked writer (etc/checkedfilewriter.h): a temporary file beside the
  // target replaces it only once complete; a new file is no more open than
  // its samples, and a replaced file keeps its permission bits.
  virtual void generate(const QString &path);
  virtual void setParameterSets(const SetMap &sets);
  virtual void setWaveSources(const std::vector<WaveSource> &sources);
  virtual void setExtraParameterSet(const QSharedPointer<PsDataContainer> &set);

  // The body checksum of the last file built; kept after generate.
  quint32 bodyCrc() const { return m_bodyCrc; }
  // The path the last generate wrote (or tried to write).
  QString outputPath() const { return m_outputPath; }
  // The output path for a given path: its folder and base name (up to the
  // first ".") with the kind's suffix.
  QString outputPathFor(const QString &path) const;

  const SetMap &parameterSets() const { return m_sets; }
  const std::vector<WaveSource> &waveSources() const { return m_sources; }
  const QHash<int, QStringList> &referencedNames() const { return m_referencedNames; }
  const std::vector<int> &categories() const { return m_categories; }

  static void sortUnique(std::vector<int> &v);
  static int indexOf(const std::vector<int> &v, int value);

  // --- Gathering a tone's sets from the developer's parameter-set files.
  // From the timbre set at `start` the kind's reference item leads to
  // middle-level sets (SPLIT or INST), their wave item to WAVEPARAM sets;
  // each is loaded from its file and appended to `sets` once (names are
  // remembered until the generator is reset), and each WAVEPARAM set adds a
  // wave entry for its wave-data file.  Load failures pass through as the
  // set's thrown int.
  virtual void collectReferencedSets(SetList &sets, int start, int memoryType);
  // Registers the gathered middle-level names as the value names of the
  // timbre set's reference item.
  virtual void registerReferenceLists(int memoryType);
  // Gathers the WAVEPARAM sets the middle-level set at `position` names.
  virtual void collectWaveParamSets(int position, const QStringList &waveParamNames, SetList &sets,
                                    QStringList &gathered);

  static QStringList psListFor(int category, int memoryType);
  // (name, path) of each name's parameter-set file.
  static QVector<QPair<QString, QString>> referencedSetPaths(int category, const QStringList &names);
  // Loads sets first.. from the names' files, in order (data number 0).
  void loadReferencedSets(SetList &sets, int first, int memoryType, const QStringList &names);
  void followWaveParamReferences(SetList &sets, int firstMiddle, int memoryType);
  void addWaveEntriesFromFiles(const SetList &sets, int firstWaveParam);
  // Registers the gathered names of `category` that its list holds, then
  // every name of the extra memory types' lists, as the value names of each
  // (item category, item name) pair.
  void registerReferenceList(int category, int memoryType, const QVector<QPair<int, QString>> &items,
                             const QVector<int> &extraMemoryTypes);
  void registerAllReferenceLists(int timbreCategory, int memoryType);
  // The wave entries added from wave-data files (generate does not write them).
  const std::vector<WaveEntry> &waveEntries() const { return m_waveEntries; }

  // How a kind's sets refer to each other.
  struct ReferenceRule {
    int timbreCategory;
    const char *timbreItem;
    QVector<QVector<quint16>> timbreBlocks;
    const char *switchItem; // a block is followed only when this item is not 0; may be null
    int middleCategory;
    const char *middleItem;
    QVector<QVector<quint16>> middleBlocks;
  };

protected:
  // The kind's rule; null for a kind that gathers nothing.
  virtual const ReferenceRule *referenceRule() const;
  virtual void fillCategories() = 0;
  virtual QByteArray magic() const = 0;
  virtual QString fileSuffix() const = 0;
  virtual int firstUserNumber() const = 0;
  virtual void buildBlocks(SetList &sets, int category) = 0;
  virtual void prepareContainer(PsDataContainer *set);
  // What follows the body: the source list (the drum writer first writes
  // its extra image).  Throws generate_error 1 on a failed write.
  virtual void writeTrailer(QIODevice *device);
  // Writes all of bytes; anything short throws generate_error 1 with the
  // system's reason.
  static void writeBytes(QIODevice *device, const QByteArray &bytes);
  virtual void writeSourceList(QIODevice *device);
  // Refuses with generate_error 2 when the writer lacks something it must
  // write; checked before anything else happens.
  virtual void checkComplete() const;
  // Opens the samples of a usable source for reading, before anything is
  // written; null when the file cannot be opened (the write then fails with
  // generate_error 3, as it does when a later read fails).
  virtual std::unique_ptr<PcmReader> openSourcePcm(const WaveFileInfo &info,
                                                   const WaveSource &source) const;

  // Renumbers TONE_TONE_KEYON_TIMBRE_NUM and TONE_TONE_KEYOFF_TIMBRE_NUM of
  // the tone's own timbre (numbers from firstUserNumber on) to
  // firstUserNumber, +1, ... in the order of the old numbers.
  void renumberTimbreNumbers(SetList &toneSets);

  // One per wave index, sorted by wave index (the first of equal ones).
  std::vector<WaveSource> sortedSources() const;

  SetMap m_sets;
  std::vector<WaveSource> m_sources;
  QHash<int, QStringList> m_referencedNames;
  // The sets' images, the start of the body; each wave's block (identifier
  // and enciphered PCM) follows in the file, written as it is worked out.
  QByteArray m_body;
  // File header, as in the file.
  quint8 m_formatVersion = tonefile::FormatVersion;
  char m_magic[4] = {0, 0, 0, 0};
  char m_modelTag[3] = {0, 0, 0};
  quint32 m_headerVersion = tonefile::HeaderVersion;
  quint32 m_bodyCrc = 0;
  // Directory header.
  quint32 m_directoryVersion = tonefile::DirectoryVersion;
  quint32 m_entryCount = 0;
  std::vector<std::shared_ptr<DataAttributeHeader>> m_setEntries;
  std::vector<WaveEntry> m_waveEntries;
  std::vector<int> m_categories;
  QString m_outputPath;

private:
  void resetReferencedNames();
  void buildSetImages();
  // Checks and opens every source that gives a wave and adds its entry.
  std::vector<WaveWork> collectWaves();
  QByteArray headerAndDirectory() const;
  void reset();
};

} // namespace data
} // namespace ted
} // namespace kiv

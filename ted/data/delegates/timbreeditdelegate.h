#pragma once
// The data side of one user tone being edited: its parameter sets grouped by
// category, the placed wave sources, the keyboard's numbers of the loaded
// tone, the tone-file writer and the placement layout.  It stores parameter
// changes and sends them when asked, writes the tone file, reads a tone file
// back (sets, sources and WAV files in a work folder) and re-addresses its
// sets once the keyboard has loaded the tone.
//
// The base does everything that does not depend on the timbre kind; the
// per-kind subclasses (mono and stereo melody, drum, Tessel Layer) fill in
// the virtual operations.

#include "lb/source/file/wavefileheader.h"
#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/data/dsp/dspalgorithmlist.h"
#include "ted/data/tonefile/userwavetonegenerator.h"
#include "ted/data/tonefile/wavesource.h"

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

class QFile;

namespace kiv {
namespace ted {
namespace data {

class PsDataContainer;
class WavePlacementLayout;

// The keyboard reported another count of parameter sets for a category than
// the delegate holds.
class PsNumberMismatch : public std::runtime_error {
public:
  PsNumberMismatch() : std::runtime_error("ps number not match") {}
};

// A tone file whose sets, waves and source lines do not fit together.
class ToneFileInconsistent : public std::runtime_error {
public:
  explicit ToneFileInconsistent(const char *what) : std::runtime_error(what) {}
};

// A wave of a tone file being read could not be written to the work folder:
// the file, and the system's reason when there is one.
class WaveExportFailed : public std::runtime_error {
public:
  explicit WaveExportFailed(const QString &path, const QString &reason = QString())
      : std::runtime_error("a wave could not be exported"), path(path), reason(reason) {}
  QString path;
  QString reason;
};

// Ids of the items the delegates address by number (the SYSTEM ids are the
// schema's, in lb/source/midi/ps/systemparameter.h).
namespace psid {
// PATCH
constexpr quint16 PatchPartToneNum = 228;
// TONE
constexpr quint16 ToneName = 0;
constexpr quint16 ToneKeyOnTimbreType = 1;
constexpr quint16 ToneKeyOnTimbreNum = 2;
constexpr quint16 ToneKeyOffTimbreNum = 20;
constexpr quint16 ToneLineSelect = 40;
constexpr quint16 ToneLfoVibWave = 52;
constexpr quint16 ToneLfoLfoWave = 59;
constexpr quint16 ToneDspAlgorithm = 78;
constexpr quint16 ToneDspParameter7 = 79;
constexpr quint16 ToneDspParameter16 = 80;
constexpr quint16 ToneAdditionalBankMsb = 100;
constexpr quint16 ToneAdditionalBankLsb = 101;
constexpr quint16 ToneAdditionalProgChange = 102;
// MELODY
constexpr quint16 MelodyDcoNumber = 1;
constexpr quint16 MelodySplitsNumber = 4;
constexpr quint16 MelodySplitsVelocityLow = 5;
constexpr quint16 MelodySplitsVelocityHigh = 6;
constexpr quint16 MelodySplitsKeyLow = 7;
constexpr quint16 MelodySplitsKeyHigh = 8;
// DRUM
constexpr quint16 DrumInstrumentsVolume = 9;
constexpr quint16 DrumInstrumentsSplitsNumber = 29;
// LAYERTONE
constexpr quint16 LayerToneOscSplitNumber = 1;
constexpr quint16 LayerToneOscKeyLow = 4;
constexpr quint16 LayerToneOscKeyHigh = 5;
constexpr quint16 LayerToneOscVelocityLow = 6;
constexpr quint16 LayerToneOscVelocityHigh = 7;
// SPLIT
constexpr quint16 SplitPan = 25;
constexpr quint16 SplitWaveSplitsKeyLow = 29;
constexpr quint16 SplitWaveSplitsKeyHigh = 30;
constexpr quint16 SplitWaveSplitsWaveNumber = 31;
constexpr quint16 SplitWaveSplitsAmpOffset = 34;
// INST
constexpr quint16 InstWaveNumber = 1;
// WAVEPARAM
constexpr quint16 WaveParamSamplingRate = 0;
constexpr quint16 WaveParamPitchKeyCent = 1;
constexpr quint16 WaveParamLoopTuneLevel = 2;
constexpr quint16 WaveParamLoopTuneRate = 3;
constexpr quint16 WaveParamWaveFormat = 4;
constexpr quint16 WaveParamNormalizationValue = 5;
constexpr quint16 WaveParamOriginalKey = 6;
constexpr quint16 WaveParamStartPointsPoint = 7;
constexpr quint16 WaveParamLoopPointsTop = 13;
constexpr quint16 WaveParamLoopPointsEnd = 15;
} // namespace psid

class TimbreEditDelegate : public QObject {
  Q_OBJECT

public:
  using Category = kiv::lorb::sysex::PS::Category;
  using BlockNumber = kiv::lorb::sysex::BlockNumber;
  using SetPtr = QSharedPointer<PsDataContainer>;
  using SetList = UserWaveToneGenerator::SetList;
  using SetMap = UserWaveToneGenerator::SetMap;
  using SourceList = std::vector<WaveSource>;
  // {category code, bytes}: one entry of a user tone file as the reader
  // delivers it (a set's byte image, or a wave's 16-bit mono PCM).
  using FileEntry = QPair<int, QByteArray>;
  using FileEntryList = QList<FileEntry>;
  // category -> {referenced absolute number -> rank}
  using NumberMap = std::map<int, std::map<quint32, int>>;
  using KeyboardNumbers = std::map<int, QVector<quint16>>;

  TimbreEditDelegate(const int &timbreKind,
                     std::shared_ptr<UserWaveToneGenerator> writer);
  ~TimbreEditDelegate() override;

  int timbreKind() const { return m_timbreKind; }
  std::shared_ptr<UserWaveToneGenerator> writer() const { return m_writer; }

  // --- per-kind contract
  virtual void setParameter(int value, const Category &category, quint16 blockIndex,
                            quint16 psid, const BlockNumber &blocks, quint8 itemIndex);
  virtual int requiredMemorySize(const SourceList &sources) = 0;
  // Reads the keyboard's numbers of the loaded tone's sets and re-addresses
  // every set; throws PsNumberMismatch.
  virtual void resolvePsNumbers() = 0;
  virtual bool readInstParameters();
  virtual bool drumKeyInUse(quint8 key);
  virtual void copyDrumKey(quint8 fromKey, quint8 toKey, quint32 count);
  virtual void resetDrumSet(quint8 key);
  virtual void rebuildParameterSets() = 0;
  virtual void resetParameterSets() = 0;
  virtual void collectReferencedNumbers(NumberMap &numbers) = 0;
  virtual void sourcesFromParameterSets(NumberMap &numbers, const QStringList &sourceNames) = 0;
  virtual void placementFromParameterSets(WaveSource &source, const int &rank,
                                          NumberMap &numbers) = 0;
  virtual QString templatePath(const Category &category) = 0;
  virtual quint16 blockIndexOf(const Category &category, quint16 blockIndex);
  virtual void writeToneFileImpl(const QString &path);
  virtual void loadExtraParameterSets(const FileEntryList &entries);
  virtual void sendParameter(const Category &category, int value, quint16 psid,
                             const BlockNumber &blocks, quint8 itemIndex);
  virtual void exportWaves(const FileEntryList &entries);
  virtual void readSourceList(const QStringList &sourceNames);

  // --- operations
  void setSendImmediately(bool send) { m_send = send; }
  bool sendImmediately() const { return m_send; }
  void setParameter(int value, const Category &category, quint16 blockIndex, quint16 psid);
  void setParameter(int value, const Category &category, quint16 blockIndex, quint16 psid,
                    quint8 itemIndex);
  void setParameter(int value, const Category &category, quint16 blockIndex, quint16 psid,
                    const BlockNumber &blocks);
  // The stored value, or (fromKeyboard) a keyboard read; false when the set
  // or the keyboard's number does not exist or the read failed.
  bool getParameter(int &out, const Category &category, quint16 blockIndex, quint16 psid,
                    const BlockNumber &blocks, quint8 itemIndex, bool fromKeyboard);
  bool getParameter(int &out, const Category &category, quint16 blockIndex, quint16 psid,
                    bool fromKeyboard);
  bool getParameter(int &out, const Category &category, quint16 blockIndex, quint16 psid,
                    quint8 itemIndex, bool fromKeyboard);
  void setToneNameChars(const QString &name);
  int toneNumber();
  // CRC-32 of the body of the tone file this delegate last wrote, and
  // whether it has written one at all.
  quint32 lastBodyCrc() const { return m_lastBodyCrc; }
  bool hasWrittenToneFile() const { return m_hasWritten; }
  // Sends every item whose value differs from the one the last written tone
  // file holds, to its set's address and, as a live change goes, through
  // sendParameter: a keyboard that loaded that file then holds what the
  // sets hold, edits made while it was not live included.  First-send items
  // go first.  Nothing without a written file.
  void sendChangesSinceWritten();
  // The file writeToneFile(path) writes: the path's folder and its name up
  // to the first "." with the kind's suffix ("My.Tone.qtn" gives "My.qtn").
  // Ask the replace question about this path; given back, it is unchanged.
  QString toneFilePathFor(const QString &path) const;
  // 0 written, 1 cannot open, 2 write failed, 3 nothing to write (or a
  // placed sample no longer usable).
  int writeToneFile(const QString &path);
  // The file the last writeToneFile wrote or tried to write.
  QString writtenToneFilePath() const;
  // Why the last writeToneFile failed: the file and the system's reason;
  // empty after a write that succeeded.
  QString toneFileWriteError() const { return m_toneFileWriteError; }
  // 0 read, 1 unsupported file version, 2 any other failure, a wave that
  // cannot be exported included (the delegate is then unchanged, and no
  // wave of the failed read is left in the work folder).
  int loadToneFile(const QString &path);
  // What stopped the last loadToneFile: kiv::lorb::file::FileReadError when
  // the tone file could not be read, FileWriteError when a wave could not be
  // written, FileFormatError for anything else; FileOk after a read that
  // succeeded.
  int toneFileLoadFailure() const { return m_toneFileLoadFailure; }
  // For a read or write failure: the file and the system's reason.
  QString toneFileLoadError() const { return m_toneFileLoadError; }
  void setWaveSources(const SourceList &sources);
  SourceList waveSources() const;
  // The source files whose bytes differ from what they held when
  // setWaveSources took them (or that cannot be read now), sorted.
  QStringList sourcesChangedSinceSet() const;
  const SourceList &storedSources() const { return m_sources; }
  void reset();
  QDir workFolder();
  void removeWorkFolder();
  QStringList exportedWaveFiles() const;
  void applyDspAlgorithm(const SetPtr &set, int algorithmId);
  void loadImage(const SetPtr &set, const QByteArray &image);
  QByteArray readTemplate(const Category &category);
  void clearContainers(const Category &category);
  void replaceParameterSets(const FileEntryList &entries);
  void renumberWaveParams(const std::map<quint32, int> &ranks);
  void appendWaveParamSet(const WaveSource &source, int firstNumber, unsigned index);
  void readTonePsNumber();
  // Throws PsNumberMismatch.
  void applyPsNumbers();
  // Throws WaveExportFailed when the file cannot be written.
  void writeWaveFile(const QByteArray &pcm, const WaveSource &source,
                     const QSharedPointer<QFile> &file);
  int validWaveBytes(const SourceList &sources);
  static SourceList uniqueSourcesByIndex(const SourceList &sources);
  static int waveCount(const SourceList &sources);
  static void buildNumberMap(NumberMap &numbers, std::vector<quint32> &list,
                             const Category &category);
  static QVector<quint16> sortedUniqueNumbers(const QVector<quint16> &numbers);
  int kindCategory() const;

  // The container map and the keyboard numbers (a lookup of an absent
  // category inserts an empty list, as the delegates expect).
  SetList &sets(const Category &category) { return m_sets[category]; }
  const SetMap &parameterSets() const { return m_sets; }
  QVector<quint16> &keyboardNumbers(const Category &category) { return m_numbers[category]; }
  const KeyboardNumbers &allKeyboardNumbers() const { return m_numbers; }
  std::shared_ptr<WavePlacementLayout> layout() const { return m_layout; }
  int throughId() const { return m_throughId; }

  // First number of the USER area of a category.
  static int firstUserNumber(const Category &category);

  // The name of the work folder and the file name an exported wave gets.
  static QString workFolderName();
  // For a file in one of the places a work folder may be (a wave of a tone
  // opened in an earlier run): why that folder is not the user's alone
  // now, the folder named; empty when it is, when it is gone, or for a file
  // elsewhere.
  static QString workFolderRefusal(const QString &file);
  // Why no place could hold a work folder of the user's alone, each place
  // with its reason, when the last look found none; empty otherwise.
  static QString workFolderError();
  // The name as a file-name stem: no separators or control characters, at
  // most MaxStemBytes bytes as the file system encodes it.
  static constexpr int MaxStemBytes = 200;
  static QString safeFileStem(const QString &name);
  // "<stem>_<number, three digits>.wav" in the folder, or, when a file of
  // that name is there already, the first free "<stem>_<number>-<n>.wav".
  static QString freeWaveFilePath(const QDir &folder, const QString &stem, int number);

signals:
  void instParametersGot(int key);

protected:
  // The set at a position; throws ToneFileInconsistent when there is none.
  SetPtr setAt(const Category &category, int position);
  // A read of one keyboard parameter through the parameter-set layer's link.
  static int readKeyboard(const Category &category, quint16 psid, quint16 itemIndex,
                          const BlockNumber &blocks, int absoluteNumber, bool *ok);
  static int readKeyboardAt(const Category &category, quint16 psid, quint16 itemIndex,
                            const BlockNumber &blocks, int memoryType, int dataNumber,
                            bool *ok);
  static void writeKeyboard(const Category &category, quint16 psid, int value,
                            quint8 itemIndex, const BlockNumber &blocks);
  // Looks a number up in numbers[category]; throws ToneFileInconsistent when
  // the category has no entry.
  static const std::map<quint32, int> &numbersOf(NumberMap &numbers, const Category &category);
  // Appends a set of the category with the data number, loaded from the
  // given image.
  SetPtr appendSet(const Category &category, int dataNumber, const QByteArray &image);
  // The TONE step every kind starts with: the TONE template, then the
  // timbre number and type, no bank or program change and LFO waves 0.
  // With keyOffToo the key-off timbre names the tone's own timbre as well
  // (the template's names a melody preset).
  void appendToneSet(int timbreNumber, int timbreType, bool keyOffToo = false);
  // One exported WAV file: header and samples, no more open to others than
  // the tone file wavesFrom the waves came from (when given); throws
  // WaveExportFailed.
  static void writeExportedWave(QFile &file, const QByteArray &header, const QByteArray &samples,
                                const QString &wavesFrom = QString());

  // The block numbers {block} and {block, sub}; the list {0} .. {count - 1}.
  static BlockNumber blockOf(int block);
  static BlockNumber blockOf(int block, int sub);
  static QVector<BlockNumber> blockRange(int count);
  // A rank of the number map as a wave index; throws ToneFileInconsistent
  // beyond the 256 waves an 8-bit index tells apart.
  static quint8 waveIndexOfRank(int rank);

  // Follows references on the keyboard: for every number of `from`, item
  // `id` of that set of `category` at each of `blocks`.  A failed read
  // counts as the first user number of `target`; smaller numbers (sets of
  // the keyboard's own) are dropped.  Block order, neither sorted nor
  // de-duplicated.
  static QVector<quint16> followKeyboardNumbers(const Category &category, quint16 id,
                                                const QVector<quint16> &from,
                                                const QVector<BlockNumber> &blocks,
                                                const Category &target);
  // The start every kind's resolvePsNumbers shares: the TONE layout
  // refreshed, the keyboard's current tone, and the timbre set(s) it names.
  void resolveToneAndTimbreNumbers();
  // The numbers from the first user number of `target` on that item `id`
  // holds at each of `blocks` in every set of `category`.
  std::vector<quint32> referencedNumbers(const Category &category, quint16 id,
                                         const QVector<BlockNumber> &blocks,
                                         const Category &target);

  // A wave split of a SPLIT set: key range, level offset and wave number of
  // the source at blocks {waveSplit}, not sent.
  static void writeWaveSplit(const SetPtr &split, const WaveSource &source, int firstWave);
  // Every wave split of the SPLIT set at `rank` that names a user wave gives
  // a copy of `source` placed there (column and wave index), appended to
  // the stored sources in column order.
  void placeWaveSplits(WaveSource &source, int rank, NumberMap &numbers);
  // For a WAVEPARAM set given by the position of a stored source: the
  // source's 16 x splitSet + waveSplit, its SPLIT set's wave split as the
  // keyboard's lists count them (0xFFFF for no such source).
  quint16 waveSplitPositionOf(const Category &category, quint16 blockIndex) const;
  // sendParameter of a kind whose own category also reaches the keyboard's
  // WORK set: TONE as the base sends it, `own` the same way, nothing else.
  void sendToneOrOwn(const Category &own, const Category &category, int value, quint16 id,
                     const BlockNumber &blocks, quint8 itemIndex);
  // The items of a row of the timbre set (a melody's velocity row, a
  // Tessel Layer's layer) that name its SPLIT set and give its ranges.
  struct RowItems {
    quint16 splitNumber;
    quint16 keyLow;
    quint16 keyHigh;
    quint16 velocityLow;
    quint16 velocityHigh;
  };
  // Reading the sources of a loaded tone whose rows name SPLIT sets: the
  // stored sources become, row by row of the kind's first timbre set, one
  // source per wave split of each row whose SPLIT number the file has (a
  // row naming `silentSplit` plays nothing), with the rows' ranges, wave
  // values and source lines.
  void sourcesFromRows(int rows, const RowItems &items, NumberMap &numbers,
                       const QStringList &sourceNames, int silentSplit = -1);
  // Original key, cent and sampling rate of every stored source, from the
  // WAVEPARAM set of its wave.
  void readWaveValues();
  // The loops of a WAVEPARAM set: loop blocks 0 and 1 whose top and end
  // differ; none when the tone has no such set.
  QList<kiv::lorb::file::WaveLoop> waveLoops(int wave);
  // A tone holds at most this many sets (or waves) of one category: no more
  // than 256 waves can be told apart by an 8-bit wave index.
  static constexpr int MaxSetsPerCategory = 256;
  // Whether a file's entries can be this kind's tone: only the kind's
  // categories, every image at its category's size, and not too many.
  bool entriesFitTheKind(const FileEntryList &entries) const;
  // Whether a file's extra images (the drum file's second kit) are whole
  // images of the kind's own category.
  bool extraEntriesFitTheKind(const FileEntryList &extraEntries) const;
  // The number of waves (sample entries) of a tone file.
  static int waveCountOf(const FileEntryList &entries);
  // The checks a subclass adds before a loaded tone is kept.
  virtual void checkLoadedTone(const FileEntryList &entries, const QStringList &sourceNames);
  // Moves every work folder aside while a tone file's waves are exported;
  // answers where they went (empty: there was none).  restoreWorkFolder
  // puts them back in place of a partial export.
  QStringList setWorkFolderAside();
  void restoreWorkFolder(const QStringList &aside);
  // Removes the folders set aside once the export they made room for is done.
  static void dropWorkFolderAside(const QStringList &aside);
  // The work folder emptied for an export; throws WaveExportFailed when
  // there is none to write into.
  QDir freshWorkFolder();

  // The places a work folder may be, in the order they are tried.
  static QStringList workFolderPlaces();
  // Whether path is a folder of this user's alone: a folder (not a link),
  // owned by the user, mode 0700 (one that others could read but not write
  // is closed to 0700).  With make, it is made first when missing.  Why not
  // in *reason.
  static bool checkPrivateFolder(const QString &path, bool make, QString *reason);
  static bool isPrivateFolder(const QString &path);
  // Removes path with its contents when it is a folder of the user's alone.
  static void removePrivateFolder(const QString &path);
  // The first place that is, or can be made, a private folder (checked
  // anew at every call); false, with the first place in *path and the
  // reasons in workFolderError, when none can.
  static bool usableWorkFolder(QString *path);
  static QString &workFolderErrorText();

  // MD5 of a file's bytes; empty when it cannot be read.
  static QByteArray fileStamp(const QString &path);

  int m_timbreKind = 0;
  std::shared_ptr<UserWaveToneGenerator> m_writer;
  // Source file -> fileStamp when setWaveSources took it.
  QHash<QString, QByteArray> m_sourceStamps;
  bool m_send = false;
  std::shared_ptr<WavePlacementLayout> m_layout;
  SetMap m_sets;
  SourceList m_sources;
  KeyboardNumbers m_numbers;
  DspAlgorithmList m_dspAlgorithms;
  int m_throughId = 0;
  QList<QSharedPointer<QFile>> m_exportedFiles;
  // The tone file whose waves are exported.
  QString m_wavesFrom;
  quint32 m_lastBodyCrc = 0;
  QString m_toneFileWriteError;
  int m_toneFileLoadFailure = 0;
  QString m_toneFileLoadError;
  bool m_hasWritten = false;
  // The values of every set (by category, in set order) when the tone file
  // was written last: what a keyboard that loads the file holds.
  std::map<int, QVector<QMap<QString, QString>>> m_writtenValues;
};

} // namespace data
} // namespace ted
} // namespace kiv

#pragma once
// The one object through which the user tone editor touches tone data and
// the keyboard: it owns the timbre delegate of the current kind, forwards
// parameter changes and reads to it, decides whether a change is also sent
// live, writes and reads tone files through it, and runs the handshake that
// confirms by CRC-32 that the keyboard loaded the file just written.

#include "lb/source/comm/waitloadcompletedcommand.h"
#include "lb/source/midi/ps/blocknumber.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/data/tonefile/wavesource.h"

#include <QObject>
#include <QString>
#include <QWeakPointer>

#include <functional>
#include <memory>
#include <vector>

namespace kiv {
namespace ted {
namespace data {

class TimbreEditDelegate;

class ToneEditDelegate : public QObject {
  Q_OBJECT
public:
  using Category = kiv::lorb::sysex::PS::Category;
  using BlockNumber = kiv::lorb::sysex::BlockNumber;
  using SourceList = std::vector<WaveSource>;
  using LoadResult = kiv::lorb::comm::WaitLoadCompletedCommand::LoadResult;

  enum ConnectionMode { NotReady = 0, Offline = 1, Live = 2 };
  enum TimbreKind { Melody = 0, Drum = 1, TesselLayer = 2 };

  // SYSTEM_MAX_PS_NUMBER: the keyboard's highest parameter-set number of the
  // category and memory chosen through SYSTEM_PS_CATEGORY and SYSTEM_PS_MEMORY
  // (the other SYSTEM ids are the schema's, systemparameter.h).

  // The answer of a keyboard query.
  struct SystemAnswer {
    int value = 0;
    bool ok = false;
  };

  explicit ToneEditDelegate(QObject *parent = nullptr);
  ~ToneEditDelegate() override;

  // --- timbre kind and format
  void setTimbreKind(const int &kind);
  int timbreKind() const { return m_kind; }
  void setMelodyFormat(const int &format);
  int storedMelodyFormat() const { return m_melodyFormat; }
  int melodyFormat();
  int melodyFormatOfFile(const QString &path);
  std::shared_ptr<TimbreEditDelegate> timbreDelegate() const { return m_delegate; }

  // --- parameters
  void setParameterAt(int value, const Category &category, quint16 blockIndex, quint16 psid,
                      const BlockNumber &blocks, quint8 itemIndex);
  void setParameter(int value, const Category &category, quint16 blockIndex, quint16 psid,
                    const BlockNumber &blocks);
  void setParameterValue(int value, const Category &category, quint16 blockIndex, quint16 psid);
  void setParameterValueAt(int value, const Category &category, quint16 blockIndex, quint16 psid,
                           quint8 itemIndex);
  bool getParameterAt(int &out, const Category &category, quint16 blockIndex, quint16 psid,
                      const BlockNumber &blocks, quint8 itemIndex, bool fromKeyboard);
  bool getParameter(int &out, const Category &category, quint16 blockIndex, quint16 psid,
                    const BlockNumber &blocks, bool fromKeyboard);
  bool getParameterValue(int &out, const Category &category, quint16 blockIndex, quint16 psid,
                         bool fromKeyboard);
  bool getParameterValueAt(int &out, const Category &category, quint16 blockIndex, quint16 psid,
                           quint8 itemIndex, bool fromKeyboard);
  void setToneName(const QString &name);

  // --- files, sources and drum keys
  // The file writeToneFile(path) will write (the kind's suffix in place of
  // everything from the name's first "."): the replace question is asked
  // about this path.  Empty without a timbre delegate.
  QString toneFilePathFor(const QString &path) const;
  // 0 written, 1 cannot open, 2 write failed, 3 nothing to write (also
  // without a timbre delegate, or a placed sample no longer usable).
  int writeToneFile(const QString &path);
  // The file the last writeToneFile wrote or tried to write.
  QString writtenToneFilePath() const;
  // Why the last writeToneFile failed: the file and the system's reason.
  QString toneFileWriteError() const;
  // 0 read, 1 unsupported file version, 2 any other failure.
  int loadToneFile(const QString &path);
  // Open: a tone file of a kind (and, for a melody file, its format) read
  // into a timbre delegate of its own.  The read leaves the tone in use,
  // its waves, the connection mode and the load wait as they are; only
  // useReadTone, with a tone read whole, puts it in their place.
  struct ReadTone {
    int kind = Melody;
    int melodyFormat = 2;
    std::shared_ptr<TimbreEditDelegate> delegate; // null unless read whole
    int result = 2;  // as loadToneFile
    int failure = 0; // as toneFileLoadFailure
    QString error;   // as toneFileLoadError
  };
  ReadTone readToneFile(int kind, int melodyFormat, const QString &path) const;
  void useReadTone(const ReadTone &tone);
  // What stopped the last loadToneFile (a kiv::lorb::file::FileError: read
  // error, write error or format error) and, for a read or write error, the
  // file and the system's reason.
  int toneFileLoadFailure() const;
  QString toneFileLoadError() const;
  void setWaveSources(const SourceList &sources);
  SourceList waveSources() const;
  // The sample files of the last setWaveSources (Convert) that changed
  // since it took them.
  QStringList sourcesChangedSinceConvert() const;
  int requiredMemorySize(const SourceList &sources);
  void clearWorkFolder();
  // Why the folder of a wave opened in an earlier run is no longer the
  // user's own (TimbreEditDelegate::workFolderRefusal); empty when it is.
  static QString openedWaveRefusal(const QString &file);
  bool drumKeyInUse(quint8 key);
  void copyDrumKey(quint8 fromKey, quint8 toKey, quint32 count);
  void resetDrumSet(quint8 key);
  bool readInstParameters();
  void resolvePsNumbers();
  void reset();

  // --- mode and handshake
  // Entering live editing sends what changed since the tone file was
  // written (TimbreEditDelegate::sendChangesSinceWritten).
  void setConnectionMode(const int &mode);
  int connectionMode() const { return m_mode; }
  int isWaiting() const { return m_waiting; }
  bool isLiveEditing() const { return m_mode == Live && !m_waiting; }
  void requestLoad();
  void cancelLoadWait();
  void abortLoadWait();
  void sendLoadCommand(int command);
  void loadWrittenTone();
  bool loadedToneMatches();

  // --- keyboard queries
  bool prepareKeyboard();
  SystemAnswer systemValue(int selector);
  SystemAnswer waveMemoryValue4();
  SystemAnswer freeWaveMemory();
  SystemAnswer waveMemoryValue6();
  // freeWaveMemory() without waiting on the keyboard: the selector writes
  // and the reads are queued and `done` runs later on this object's thread
  // with the same answer.  In connection mode 0 or while a load wait is
  // armed `done` runs at once with no answer.  False, and `done` never
  // runs, while an earlier reading is still under way.
  bool readFreeWaveMemory(std::function<void(SystemAnswer)> done);
  bool isReadingFreeWaveMemory() const { return !m_memoryRead.isNull(); }

signals:
  void loadCompleted();
  void loadInvalid();
  void instParametersGot(int key);
  void loadedFileUnmatched();
  // The user gave up waiting for the keyboard's load (the main window's
  // Cancel of the wait): the delegate waits no more and the page leaves
  // its converted state.
  void loadWaitGivenUp();
  // A synchronous read of the keyboard gave up before it was sent.
  void keyboardWaitGaveUp();

public slots:
  void receive_load_completed(kiv::lorb::comm::WaitLoadCompletedCommand::LoadResult result);
  void get_inst_parameters(int key);

private:
  void useTimbreDelegate(int kind, const std::shared_ptr<TimbreEditDelegate> &delegate);
  void connectLoadReport();
  void disconnectLoadReport();
  int readSystem(quint16 id, quint16 index, bool *ok);
  static SystemAnswer freeOf(const SystemAnswer &total, const SystemAnswer &used);

  int m_mode = NotReady;
  int m_waiting = 0;
  quint64 m_loadWait = 0; // number of the load wait armed last
  int m_kind = Melody;
  int m_melodyFormat = 2;
  std::shared_ptr<TimbreEditDelegate> m_delegate;
  // The last read of a free-memory reading still to come.
  QWeakPointer<kiv::lorb::comm::AbstractCommand> m_memoryRead;
};

} // namespace data
} // namespace ted
} // namespace kiv

#include "ted/data/delegates/toneeditdelegate.h"

#include "lb/source/file/fileerror.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/delegates/drumeditdelegate.h"
#include "ted/data/delegates/melodyeditdelegate.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/data/delegates/stereomelodyeditdelegate.h"
#include "ted/data/delegates/tessellayereditdelegate.h"
#include "ted/data/delegates/timbreeditdelegatereader.h"
#include "ted/data/tonefile/userwavetonewriters.h"

namespace kiv {
namespace ted {
namespace data {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;
using kiv::ted::comm::KeyboardCommunicatorTed;
namespace SystemParameter = PS::SystemParameter;
// What this object queues for Save, Relocate, Convert and the live sends is
// an action the user started: a page change must not drop it.  The free-
// memory reading is the page's own poll and stays droppable.
using UserAction = kiv::lorb::comm::BaseKeyboardCommunicator::UserActionScope;

namespace {

KeyboardCommunicatorTed *communicator() { return KeyboardCommunicatorTed::instance(); }

void writeSystem(quint16 id, int value) {
  communicator()->writeParameters(PS::SYSTEM, id, value, 0, 0, BlockNumber(), PS::WORK);
}

void writeSystemValues(quint16 id, const QVector<int> &values) {
  communicator()->writeParametersToBlocks(PS::SYSTEM, id, values, 0, 0, BlockNumber(), PS::WORK);
}

} // namespace

int ToneEditDelegate::readSystem(quint16 id, quint16 index, bool *ok) {
  KeyboardCommunicatorTed *comm = communicator();
  const int gaveUp = comm->synchronousWaitsGivenUp();
  const int value = comm->readParameter(PS::SYSTEM, id, index, 0, BlockNumber(), PS::WORK, ok);
  // The read never reached the keyboard: something before it in the queue
  // does not end.  The page says so.
  if (comm->synchronousWaitsGivenUp() != gaveUp)
    emit keyboardWaitGaveUp();
  return value;
}

ToneEditDelegate::ToneEditDelegate(QObject *parent) : QObject(parent) {}

// The connection to the communicator goes with this object; the
// communicator itself is not asked for here, so that a late destruction
// never creates it anew.
ToneEditDelegate::~ToneEditDelegate() { m_delegate.reset(); }

// ------------------------------------------------------------ timbre kind

namespace {

std::shared_ptr<TimbreEditDelegate> makeTimbreDelegate(int kind, int melodyFormat) {
  switch (kind) {
  case ToneEditDelegate::Drum:
    return std::make_shared<DrumEditDelegate>(std::make_shared<UserWaveQdrGenerator>());
  case ToneEditDelegate::TesselLayer:
    return std::make_shared<TesselLayerEditDelegate>(std::make_shared<UserWaveQltGenerator>());
  case ToneEditDelegate::Melody:
    if (melodyFormat == 1)
      return std::make_shared<MelodyEditDelegate>(std::make_shared<UserWaveQtnGenerator>());
    if (melodyFormat == 2)
      return std::make_shared<StereoMelodyEditDelegate>(
          std::make_shared<UserWaveStereoQtnGenerator>());
    return nullptr;
  default:
    return nullptr;
  }
}

} // namespace

void ToneEditDelegate::setTimbreKind(const int &kind) {
  useTimbreDelegate(kind, makeTimbreDelegate(kind, m_melodyFormat));
}

void ToneEditDelegate::useTimbreDelegate(int kind, const std::shared_ptr<TimbreEditDelegate> &delegate) {
  if (delegate) {
    if (kind == Drum || kind == TesselLayer)
      connect(delegate.get(), &TimbreEditDelegate::instParametersGot, this,
              &ToneEditDelegate::get_inst_parameters);
    m_delegate = delegate;
  }
  m_kind = kind;
}

ToneEditDelegate::ReadTone ToneEditDelegate::readToneFile(int kind, int melodyFormat,
                                                          const QString &path) const {
  ReadTone tone;
  tone.kind = kind;
  tone.melodyFormat = kind == Melody ? melodyFormat : m_melodyFormat;
  tone.delegate = makeTimbreDelegate(kind, tone.melodyFormat);
  if (!tone.delegate) {
    tone.failure = int(kiv::lorb::file::FileFormatError);
    return tone;
  }
  tone.result = tone.delegate->loadToneFile(path);
  tone.failure = tone.delegate->toneFileLoadFailure();
  tone.error = tone.delegate->toneFileLoadError();
  if (tone.result != 0)
    tone.delegate.reset();
  return tone;
}

void ToneEditDelegate::useReadTone(const ReadTone &tone) {
  if (tone.result != 0 || !tone.delegate)
    return;
  m_melodyFormat = tone.melodyFormat;
  useTimbreDelegate(tone.kind, tone.delegate);
}

void ToneEditDelegate::setMelodyFormat(const int &format) {
  if (m_kind != Melody || format == m_melodyFormat)
    return;
  m_melodyFormat = format;
  setTimbreKind(m_kind);
}

int ToneEditDelegate::melodyFormat() {
  if (m_kind != Melody || !m_delegate)
    return 1;
  int dco = 0;
  if (!m_delegate->getParameter(dco, PS::MELODY, 0, psid::MelodyDcoNumber, false))
    return 1;
  return dco + 1;
}

int ToneEditDelegate::melodyFormatOfFile(const QString &path) {
  const ToneFileContents file = readUserToneFile(PS::MELODY, path);
  if (file.result != 0)
    return 1;
  for (const auto &entry : file.entries) {
    if (entry.first != PS::MELODY)
      continue;
    PsDataContainer melody(PS::MELODY);
    melody.unlock();
    replaceFromImage(&melody, entry.second);
    // A file is either mono (0) or stereo (1); anything else reads as mono.
    return melody.intValue(psid::MelodyDcoNumber, BlockNumber(), 0) == 1 ? 2 : 1;
  }
  return 1;
}

// ------------------------------------------------------------- parameters

void ToneEditDelegate::setConnectionMode(const int &mode) {
  const UserAction action;
  const bool wasLive = isLiveEditing();
  m_mode = mode;
  // Changes made while the keyboard was waiting for the file (or while it
  // was not live at all) were stored only; the keyboard loaded the file
  // without them.  In the live state it has what the page shows.
  if (!wasLive && isLiveEditing() && m_delegate)
    m_delegate->sendChangesSinceWritten();
}

void ToneEditDelegate::setParameterAt(int value, const Category &category, quint16 blockIndex,
                                      quint16 psid, const BlockNumber &blocks,
                                      quint8 itemIndex) {
  if (m_mode == NotReady || !m_delegate)
    return;
  const UserAction action;
  m_delegate->setSendImmediately(isLiveEditing());
  m_delegate->setParameter(value, category, blockIndex, psid, blocks, itemIndex);
}

void ToneEditDelegate::setParameter(int value, const Category &category, quint16 blockIndex,
                                    quint16 psid, const BlockNumber &blocks) {
  setParameterAt(value, category, blockIndex, psid, blocks, 0);
}

void ToneEditDelegate::setParameterValue(int value, const Category &category, quint16 blockIndex,
                                         quint16 psid) {
  setParameterAt(value, category, blockIndex, psid, BlockNumber(), 0);
}

void ToneEditDelegate::setParameterValueAt(int value, const Category &category,
                                           quint16 blockIndex, quint16 psid, quint8 itemIndex) {
  setParameterAt(value, category, blockIndex, psid, BlockNumber(), itemIndex);
}

bool ToneEditDelegate::getParameterAt(int &out, const Category &category, quint16 blockIndex,
                                      quint16 psid, const BlockNumber &blocks, quint8 itemIndex,
                                      bool fromKeyboard) {
  if (!m_delegate)
    return false;
  return m_delegate->getParameter(out, category, blockIndex, psid, blocks, itemIndex,
                                  fromKeyboard && isLiveEditing());
}

bool ToneEditDelegate::getParameter(int &out, const Category &category, quint16 blockIndex,
                                    quint16 psid, const BlockNumber &blocks, bool fromKeyboard) {
  return getParameterAt(out, category, blockIndex, psid, blocks, 0, fromKeyboard);
}

bool ToneEditDelegate::getParameterValue(int &out, const Category &category, quint16 blockIndex,
                                         quint16 psid, bool fromKeyboard) {
  return getParameterAt(out, category, blockIndex, psid, BlockNumber(), 0, fromKeyboard);
}

bool ToneEditDelegate::getParameterValueAt(int &out, const Category &category,
                                           quint16 blockIndex, quint16 psid, quint8 itemIndex,
                                           bool fromKeyboard) {
  return getParameterAt(out, category, blockIndex, psid, BlockNumber(), itemIndex, fromKeyboard);
}

void ToneEditDelegate::setToneName(const QString &name) {
  if (!m_delegate)
    return;
  const UserAction action;
  m_delegate->setSendImmediately(isLiveEditing());
  m_delegate->setToneNameChars(name);
}

// ----------------------------------------------------- files and sources

QString ToneEditDelegate::toneFilePathFor(const QString &path) const {
  return m_delegate ? m_delegate->toneFilePathFor(path) : QString();
}

int ToneEditDelegate::writeToneFile(const QString &path) {
  return m_delegate ? m_delegate->writeToneFile(path) : 3;
}

QString ToneEditDelegate::writtenToneFilePath() const {
  return m_delegate ? m_delegate->writtenToneFilePath() : QString();
}

QString ToneEditDelegate::toneFileWriteError() const {
  return m_delegate ? m_delegate->toneFileWriteError() : QStringLiteral("nothing to write");
}

int ToneEditDelegate::loadToneFile(const QString &path) {
  return m_delegate ? m_delegate->loadToneFile(path) : 2;
}

int ToneEditDelegate::toneFileLoadFailure() const {
  return m_delegate ? m_delegate->toneFileLoadFailure() : int(kiv::lorb::file::FileFormatError);
}

QString ToneEditDelegate::toneFileLoadError() const {
  return m_delegate ? m_delegate->toneFileLoadError() : QString();
}

void ToneEditDelegate::setWaveSources(const SourceList &sources) {
  if (m_delegate)
    m_delegate->setWaveSources(sources);
}

QStringList ToneEditDelegate::sourcesChangedSinceConvert() const {
  return m_delegate ? m_delegate->sourcesChangedSinceSet() : QStringList();
}

ToneEditDelegate::SourceList ToneEditDelegate::waveSources() const {
  return m_delegate ? m_delegate->waveSources() : SourceList();
}

int ToneEditDelegate::requiredMemorySize(const SourceList &sources) {
  return m_delegate ? m_delegate->requiredMemorySize(sources) : 0;
}

QString ToneEditDelegate::openedWaveRefusal(const QString &file) {
  return TimbreEditDelegate::workFolderRefusal(file);
}

void ToneEditDelegate::clearWorkFolder() {
  if (m_delegate)
    m_delegate->removeWorkFolder();
}

bool ToneEditDelegate::drumKeyInUse(quint8 key) {
  return m_delegate ? m_delegate->drumKeyInUse(key) : false;
}

void ToneEditDelegate::copyDrumKey(quint8 fromKey, quint8 toKey, quint32 count) {
  if (m_delegate)
    m_delegate->copyDrumKey(fromKey, toKey, count);
}

void ToneEditDelegate::resetDrumSet(quint8 key) {
  if (m_delegate)
    m_delegate->resetDrumSet(key);
}

bool ToneEditDelegate::readInstParameters() {
  return m_delegate ? m_delegate->readInstParameters() : false;
}

void ToneEditDelegate::resolvePsNumbers() {
  if (m_delegate)
    m_delegate->resolvePsNumbers();
}

void ToneEditDelegate::reset() {
  if (m_delegate)
    m_delegate->reset();
}

// -------------------------------------------------------------- handshake

void ToneEditDelegate::connectLoadReport() {
  connect(communicator(), &KeyboardCommunicatorTed::loadCompleted, this,
          &ToneEditDelegate::receive_load_completed, Qt::UniqueConnection);
  connect(communicator(), &KeyboardCommunicatorTed::loadWaitsGivenUp, this,
          &ToneEditDelegate::loadWaitGivenUp, Qt::UniqueConnection);
}

void ToneEditDelegate::disconnectLoadReport() {
  disconnect(communicator(), &KeyboardCommunicatorTed::loadCompleted, this,
             &ToneEditDelegate::receive_load_completed);
  disconnect(communicator(), &KeyboardCommunicatorTed::loadWaitsGivenUp, this,
             &ToneEditDelegate::loadWaitGivenUp);
}

void ToneEditDelegate::requestLoad() {
  if (m_waiting)
    return;
  const UserAction action;
  writeSystemValues(SystemParameter::EditorData, QVector<int>{0, m_kind});
  writeSystem(SystemParameter::EditorCommand, 0);
  m_waiting = 1;
  connectLoadReport();
  m_loadWait = communicator()->enqueueWaitLoadCompleted();
}

void ToneEditDelegate::receive_load_completed(
    kiv::lorb::comm::WaitLoadCompletedCommand::LoadResult result) {
  // Only the report of the wait armed last counts: one of a wait canceled
  // before is stale (its load, if any, is not this tone's).
  if (communicator()->reportedLoadWait() != m_loadWait)
    return;
  disconnectLoadReport();
  m_waiting = 0;
  if (result == kiv::lorb::comm::WaitLoadCompletedCommand::Canceled) {
    // This delegate's own cancels cut the report off first, so the wait was
    // cancelled by someone else: the main window's removal check, when
    // another device of the keyboard's kind went away.  While the keyboard
    // still answers the tone is still expected: the wait is armed again.
    // After a real removal the page relocates, or reconnection re-arms it.
    if (communicator()->isConnected())
      requestLoad();
    return;
  }
  if (result != kiv::lorb::comm::WaitLoadCompletedCommand::Completed)
    return;
  // Whatever goes wrong while the loaded tone is checked and re-addressed
  // counts as an invalid load, and the wait is armed again.
  bool matches = false;
  bool valid = true;
  try {
    matches = loadedToneMatches();
    if (matches && m_delegate)
      m_delegate->resolvePsNumbers();
  } catch (...) {
    valid = false;
  }
  if (!valid) {
    requestLoad();
    emit loadInvalid();
  } else if (!matches) {
    requestLoad();
    emit loadedFileUnmatched();
  } else {
    // Already live (the wait came again after a reconnection): sending
    // resumes now, with what changed while the keyboard was waiting.  From
    // another mode, going live sends it (setConnectionMode).
    if (m_mode == Live && m_delegate) {
      const UserAction action;
      m_delegate->sendChangesSinceWritten();
    }
    emit loadCompleted();
  }
}

bool ToneEditDelegate::loadedToneMatches() {
  // A delegate that has written no tone file has nothing the keyboard could
  // have loaded.
  if (!m_delegate || !m_delegate->hasWrittenToneFile())
    return false;
  const quint32 crc = m_delegate->lastBodyCrc();
  bool ok = false;
  const int value = readSystem(SystemParameter::EditorData, 9, &ok);
  return ok && quint32(value) == crc;
}

void ToneEditDelegate::cancelLoadWait() {
  const UserAction action;
  disconnectLoadReport();
  communicator()->cancelWaitLoadCompleted();
  m_waiting = 0;
  writeSystem(SystemParameter::EditorData, 1);
  writeSystem(SystemParameter::EditorCommand, 0);
}

void ToneEditDelegate::abortLoadWait() {
  disconnectLoadReport();
  communicator()->cancelWaitLoadCompleted();
  m_waiting = 0;
}

void ToneEditDelegate::sendLoadCommand(int command) {
  if (!m_delegate)
    return;
  const UserAction action;
  const int tone = PS::categoryInfo(PS::TONE, false).first[PS::USER] + m_delegate->toneNumber();
  writeSystemValues(SystemParameter::EditorData, QVector<int>{0, tone});
  writeSystem(SystemParameter::EditorCommand, command);
}

void ToneEditDelegate::loadWrittenTone() { sendLoadCommand(1); }

void ToneEditDelegate::get_inst_parameters(int key) { emit instParametersGot(key); }

// ---------------------------------------------------------------- queries

bool ToneEditDelegate::prepareKeyboard() {
  writeSystem(SystemParameter::PsCategory, PS::LAYERTONE);
  writeSystem(SystemParameter::PsMemory, PS::USER);
  bool ok = false;
  const int value = readSystem(PS::SystemParameter::MaxPsNumber, 0, &ok);
  return !ok || quint32(value) > 1;
}

ToneEditDelegate::SystemAnswer ToneEditDelegate::systemValue(int selector) {
  SystemAnswer answer;
  if (m_mode == NotReady || m_waiting)
    return answer;
  writeSystem(SystemParameter::EditorCommand, selector);
  answer.value = readSystem(SystemParameter::EditorData, 0, &answer.ok);
  return answer;
}

ToneEditDelegate::SystemAnswer ToneEditDelegate::waveMemoryValue4() { return systemValue(4); }

ToneEditDelegate::SystemAnswer ToneEditDelegate::freeOf(const SystemAnswer &total,
                                                        const SystemAnswer &used) {
  if (!total.ok || !used.ok)
    return SystemAnswer();
  SystemAnswer answer;
  answer.ok = true;
  answer.value = quint32(total.value) >= quint32(used.value) ? total.value - used.value : 0;
  return answer;
}

ToneEditDelegate::SystemAnswer ToneEditDelegate::freeWaveMemory() {
  const SystemAnswer total = systemValue(4);
  if (!total.ok)
    return SystemAnswer();
  return freeOf(total, systemValue(5));
}

bool ToneEditDelegate::readFreeWaveMemory(std::function<void(SystemAnswer)> done) {
  if (isReadingFreeWaveMemory())
    return false;
  if (m_mode == NotReady || m_waiting) {
    done(SystemAnswer());
    return true;
  }
  // Both selectors and both reads are queued together, so the keyboard sees
  // the same traffic as from freeWaveMemory() and nothing comes between a
  // selector and its read.
  auto total = std::make_shared<SystemAnswer>();
  const auto answerOf = [](const kiv::ted::comm::IprExecuteCommandResult &values) {
    SystemAnswer answer;
    answer.ok = !values.isEmpty();
    answer.value = answer.ok ? values.first() : 0;
    return answer;
  };
  KeyboardCommunicatorTed *comm = communicator();
  writeSystem(SystemParameter::EditorCommand, 4);
  const kiv::lorb::comm::CommandPtr first = comm->readParameterLater(
      PS::SYSTEM, SystemParameter::EditorData, 0, 0, BlockNumber(), PS::WORK, this,
      [total, answerOf](const kiv::ted::comm::IprExecuteCommandResult &values) {
        *total = answerOf(values);
      });
  writeSystem(SystemParameter::EditorCommand, 5);
  const kiv::lorb::comm::CommandPtr second = comm->readParameterLater(
      PS::SYSTEM, SystemParameter::EditorData, 0, 0, BlockNumber(), PS::WORK, this,
      [this, total, answerOf, done](const kiv::ted::comm::IprExecuteCommandResult &values) {
        m_memoryRead.clear();
        done(freeOf(*total, answerOf(values)));
      });
  if (!first || !second) {
    done(SystemAnswer());
    return true;
  }
  m_memoryRead = second;
  return true;
}

ToneEditDelegate::SystemAnswer ToneEditDelegate::waveMemoryValue6() { return systemValue(6); }

} // namespace data
} // namespace ted
} // namespace kiv

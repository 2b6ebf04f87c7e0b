#include "widgets/commandbutton/backupdatareceivebutton.h"

#include "lb/source/comm/areadatacommand.h"
#include "lb/source/comm/bulkreceivecommandresult.h"
#include "lb/source/comm/bulktargetcheck.h"
#include "lb/source/comm/commanderrorcode.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/file/filenamerules.h"
#include "lb/source/file/fileutilities.h"
#include "lb/source/file/packagefile.h"
#include "lb/source/file/vdfile.h"
#include "lb/source/gui/messagedialog.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace kiv {
namespace lorb {
namespace gui {

namespace {

// The queue level of the keyboard lists' area reads, ahead of the long
// transfers.
constexpr int ReadPriority = 3;

} // namespace

BackupDataReceiveButton::BackupDataReceiveButton(QWidget *parent) : AbstractCommandButton(parent) {
  comm::registerBulkMetaTypes();
  connect(this, &QToolButton::clicked, this, &BackupDataReceiveButton::receiveAll);
}

BackupDataReceiveButton::~BackupDataReceiveButton() = default;

QString BackupDataReceiveButton::backupBaseName(const QString &modelName, const QDateTime &when) {
  return modelName.trimmed() + QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd hhmm"));
}

QString BackupDataReceiveButton::readingTitle() { return QStringLiteral("Reading Keyboard Areas"); }

void BackupDataReceiveButton::reset() {
  m_phase = Phase::Idle;
  m_model = nullptr;
  m_staging.reset();
  m_areas.clear();
  m_used.clear();
  m_pending.clear();
  m_outstanding = 0;
  m_readIndex = 0;
  ++m_readSerial;
  m_canceled = false;
  m_failed = false;
}

// ----- Reading which areas hold data

void BackupDataReceiveButton::receiveAll() {
  if (m_phase != Phase::Idle || !communicator || !m_folderSource || !isEnabled())
    return;
  const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault();
  if (!model)
    return;
  // Nothing is received that could not be written afterwards.
  const QDir folder = m_folderSource();
  auto staging = std::make_unique<QTemporaryDir>();
  if (!staging->isValid()) {
    MessageDialog::showCommandError(comm::CommandErrorCode::FileWrite, QVariant());
    return;
  }
  QString reason;
  if (!etc::folderTakesNewFiles(folder.path(), &reason)) {
    // Named as the backup would have been named now.
    const QString base =
        file::validFileName(backupBaseName(model->modelName(), QDateTime::currentDateTime()));
    MessageDialog::request(MessageDialog::FileWriteError,
                           etc::couldNotWriteText(
                               file::uniqueFileName(folder, base, QStringLiteral(".QPK"), false), reason));
    return;
  }
  if (!keyboardTakesBulkTransfer())
    return;
  if (cancelSource && !cancelSignal.isEmpty())
    connect(cancelSource, cancelSignal.constData(), this, SLOT(cancel()), Qt::UniqueConnection);

  reset();
  m_model = model;
  m_folder = folder;
  m_staging = std::move(staging);
  for (const data::AreaTableRow &row : model->areaTable()) {
    if (!row.category || row.category->categoryKey().isEmpty())
      continue;
    for (int slot = 0; slot < row.areaCount; ++slot) {
      Area area;
      area.category = row.category;
      area.slot = slot;
      area.number = row.firstArea + slot;
      m_areas << area;
    }
  }
  m_phase = Phase::Reading;
  emit backupStarted();
  emit newCommandRegistered();
  emit commandStarted(QVariant(readingTitle()));
  readNextArea();
}

void BackupDataReceiveButton::readNextArea() {
  if (m_canceled) {
    endReading(comm::CommandErrorCode::Canceled);
    return;
  }
  while (m_readIndex < m_areas.size()) {
    const Area &area = m_areas.at(m_readIndex);
    const data::DataCategory *c = area.category;
    // The area is asked for by its TONE block where it has one, as the
    // keyboard list does.
    const QList<int> numbers = c->blockNumbers(c->ownBlockIndex(), area.number);
    const int index = c->toneBlockIndex();
    if (index < 0 || index >= numbers.size()) {
      ++m_readIndex;
      continue;
    }
    // Each read carries the backup's name: one that fails against a gone
    // keyboard, or that a reconnection drops, names the backup in the
    // "Communication Error" box, as the receives do.
    const comm::CommandPtr command = communicator->enqueueAreaDataRead(
        c->transferPsCategory(), unsigned(numbers.at(index)), c->memoryType(), this,
        SLOT(onAreaRead(QVariant)), ReadPriority, Qt::QueuedConnection, readingTitle());
    // A read dropped from the queue (a page change or a reconnect clears
    // it) never answers: its end ends the backup.  An answered read's end
    // comes after its answer and is ignored.
    const int serial = m_readSerial;
    if (command)
      connect(command.data(), &QObject::destroyed, this, [this, serial] { readLost(serial); },
              Qt::QueuedConnection);
    return;
  }
  startReceives();
}

void BackupDataReceiveButton::onAreaRead(QVariant value) {
  if (m_phase != Phase::Reading)
    return;
  ++m_readSerial;
  if (m_canceled) {
    endReading(comm::CommandErrorCode::Canceled);
    return;
  }
  if (!value.canConvert<comm::AreaData>()) {
    endReading(comm::CommandErrorCode::CommunicationFailure);
    return;
  }
  const comm::AreaData data = value.value<comm::AreaData>();
  if (data.code != comm::CommandErrorCode::NoError) {
    endReading(data.code);
    return;
  }
  if (data.exists)
    m_used << m_areas.at(m_readIndex);
  ++m_readIndex;
  emit commandProgress(m_readIndex, m_areas.size());
  readNextArea();
}

void BackupDataReceiveButton::readLost(int serial) {
  if (m_phase == Phase::Reading && serial == m_readSerial)
    endReading(comm::CommandErrorCode::Canceled);
}

void BackupDataReceiveButton::endReading(int errorCode) {
  reset();
  emit commandFinished(QVariant());
  // A cancel shows nothing.
  MessageDialog::showCommandError(errorCode, QVariant());
}

void BackupDataReceiveButton::cancel() {
  if (m_phase == Phase::Reading)
    m_canceled = true; // after the area being read
  else if (m_phase == Phase::Receiving)
    emit receivesCancelRequested();
}

// ----- Receiving the used areas

void BackupDataReceiveButton::startReceives() {
  m_phase = Phase::Receiving;
  comm::ProgressWiring wiring;
  wiring.receiver = this;
  wiring.startedSlot = SLOT(onReceiveStart(QVariant));
  wiring.finishedSlot = SLOT(onReceiveFinish(QVariant));
  wiring.progressSlot = SIGNAL(commandProgress(int, int));
  // The progress panel's cancel reaches the receives through this button,
  // which also cancels them itself when a received area cannot be kept.
  wiring.canceler = this;
  wiring.cancelSignal = SIGNAL(receivesCancelRequested());
  wiring.suspender = suspendSource;
  wiring.suspendSignal = suspendSignal;
  // Every receive joins the cancel relay before the first is queued: the
  // first may fail at once, before this loop would have queued the next,
  // and the relay stops and names only the receives it holds.
  QList<comm::CommandPtr> receives;
  for (int i = 0; i < m_used.size(); ++i) {
    const Area &area = m_used.at(i);
    const data::DataCategory *c = area.category;
    const QList<int> categories = c->psCategories();
    const QList<int> numbers = c->blockNumbers(c->ownBlockIndex(), area.number);
    QList<comm::BulkBlock> blocks;
    for (int j = 0; j < categories.size(); ++j)
      blocks << comm::BulkBlock(categories.at(j), c->memoryType(), numbers.value(j));
    const QString title =
        c->hasAreas() ? QStringLiteral("Receiving from ") + c->displayName() + QStringLiteral(" Area ") +
                            m_model->areaLabel(c->psCategory(), sysex::PS::USER, area.slot)
                      : QStringLiteral("Receiving ") + c->displayName() + QStringLiteral(" Data");
    m_pending.insert(qMakePair(blocks.last().category, blocks.last().number), i);
    ++m_outstanding;
    receives << communicator->newBulkReceive(blocks, title, comm::BulkTargetCheck(), wiring);
  }
  // Once queued, a receive is held by the queue alone, as one queued
  // directly is: it goes as soon as it has run.
  while (!receives.isEmpty()) {
    communicator->queueTransfer(receives.takeFirst());
    emit newCommandRegistered();
  }
  // The reading step ends after the receives are counted, so the progress
  // panel stays up between the two.
  emit commandFinished(QVariant());
  if (m_outstanding == 0)
    endBackup();
}

void BackupDataReceiveButton::onReceiveStart(QVariant info) { emit commandStarted(info); }

void BackupDataReceiveButton::onReceiveFinish(QVariant value) {
  if (m_phase != Phase::Receiving) {
    emit commandFinished(value);
    return;
  }
  --m_outstanding;
  comm::BulkReceiveCommandResult result;
  if (value.canConvert<comm::BulkReceiveCommandResult>())
    result = value.value<comm::BulkReceiveCommandResult>();
  const bool succeeded = result.completed && result.code == comm::CommandErrorCode::NoError;
  const auto pending = m_pending.find(qMakePair(result.category, result.number));
  if (!succeeded) {
    // The first failure is the receive the keyboard was in: its side is
    // ended.  A failure cancels the receives behind it, which never began
    // and need no reject; the backup is given up and says why once.
    if (!m_failed) {
      m_failed = true;
      communicator->enqueueReject(result.category, result.number);
      MessageDialog::showCommandError(result.code, QVariant());
    }
  } else if (!m_failed) {
    file::FileError error = file::FileFormatError;
    if (pending != m_pending.end()) {
      Area &area = m_used[pending.value()];
      file::BlockList blocks;
      blocks << file::Block(result.category, result.data);
      for (const comm::BulkBlock &block : qAsConst(result.blocks))
        blocks << file::Block(block.category, block.data);
      // One folder per area keeps equal data names apart; the file keeps
      // the data name, which the package records for the item.
      const QDir folder(m_staging->filePath(QString::number(pending.value())));
      const QString path = folder.filePath(file::validFileName(result.name.trimmed()) +
                                           area.category->extension());
      if (QSharedPointer<file::VdFile> dataFile = area.category->newFile()) {
        dataFile->setBlocks(blocks);
        error = QDir().mkpath(folder.path()) ? dataFile->saveAs(path) : file::FileWriteError;
      }
      if (error == file::FileOk)
        area.path = path;
      const comm::BulkBlock last = result.blocks.isEmpty()
                                       ? comm::BulkBlock(result.category, result.memType, result.number)
                                       : result.blocks.last();
      m_lastBlock = qMakePair(last.category, last.number);
    }
    if (error != file::FileOk) {
      m_failed = true;
      MessageDialog::showFileError(error, QVariant());
      emit receivesCancelRequested();
    }
  }
  if (pending != m_pending.end())
    m_pending.erase(pending);
  if (m_outstanding == 0)
    endBackup();
  emit commandFinished(value);
}

void BackupDataReceiveButton::endBackup() {
  QString path;
  if (!m_failed) {
    if (!m_used.isEmpty())
      communicator->enqueueMultipleBulkSendEndIfIdle(m_lastBlock.first, m_lastBlock.second);
    path = writeBackup();
  }
  reset();
  if (!path.isEmpty())
    emit backupWritten(path);
}

QString BackupDataReceiveButton::writeBackup() {
  file::PackageFile package(m_model->areaCountsByKey(), m_model->modelName().trimmed());
  for (const Area &area : qAsConst(m_used))
    package.addItem(area.category->categoryKey(), area.slot, area.path);
  const QString base =
      file::validFileName(backupBaseName(m_model->modelName(), QDateTime::currentDateTime()));
  const QString path = file::uniqueFileName(m_folder, base, QStringLiteral(".QPK"), false);
  // The package is written whole or not at all.
  QString error;
  if (!package.save(path, &error)) {
    MessageDialog::request(MessageDialog::FileWriteError, error);
    return QString();
  }
  return path;
}

} // namespace gui
} // namespace lorb
} // namespace kiv

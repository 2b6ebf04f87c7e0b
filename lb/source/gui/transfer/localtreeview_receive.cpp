// What a PC folder list does with a drop: files from other programs are
// copied in, the keyboard picture raises a signal, package items are written
// out, and keyboard areas are received, each into one data file.

#include "lb/source/gui/transfer/localtreeview.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "lb/source/comm/bulkreceivecommandresult.h"
#include "lb/source/comm/commanderrorcode.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/etc/filefunctions.h"
#include "lb/source/file/datafilecheck.h"
#include "lb/source/file/filenamerules.h"
#include "lb/source/file/fileutilities.h"
#include "lb/source/file/packagefile.h"
#include "lb/source/file/vdfile.h"
#include "lb/source/gui/droptargets.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/transfer/transferwiring.h"

namespace kiv {
namespace lorb {
namespace gui {

namespace {

// The package contents list is recognised by its class name: it lives in
// this library too, but the folder lists need no more of it.
bool isPackageContentsView(const QObject *source) {
  return source && source->inherits("kiv::lorb::gui::DataPackageContentsTreeView");
}

// The data category whose files have this suffix (with its dot), on the
// model in use; null for packages, MIDI files and unknown suffixes.
const data::DataCategory *categoryOfSuffix(const QString &suffix) {
  const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault();
  if (!model)
    return nullptr;
  for (const data::AreaTableRow &row : model->areaTable()) {
    if (!row.category)
      continue;
    for (const QString &extension : row.category->extensions()) {
      if (extension.compare(suffix, Qt::CaseInsensitive) == 0)
        return row.category;
    }
  }
  return nullptr;
}

// The name (before the numbering that keeps it unique) under which an area
// of the category is stored: the setting kinds by model and day, the others
// by their data name, which comes from the keyboard and must make a plain
// file name.
QString receivedBaseName(const data::DataCategory *category, const data::KeyboardInfo *model,
                         const QString &dataName) {
  const QString base =
      category->isSettingCategory()
          ? model->modelName().trimmed() + QLatin1Char('_') +
                QDate::currentDate().toString(QStringLiteral("yyMMdd"))
          : dataName.trimmed();
  return file::validFileName(base);
}

// The category of a received item: that of its own block when the item has
// one beside its TONE block (drum and Tessel Layer tones), so the answer does
// not hang on the tone table's numbering; else the main block's.
const data::DataCategory *receivedCategory(const comm::BulkReceiveCommandResult &result) {
  for (const comm::BulkBlock &block : result.blocks) {
    if (block.category != sysex::PS::TONE)
      return data::categoryFromPsCategory(block.category, block.number);
  }
  return data::categoryFromPsCategory(result.category, result.number);
}

} // namespace

void LocalTreeView::handleDrop(const QModelIndex &, const QMimeData *data) {
  const auto *payload = qobject_cast<const data::MimeData *>(data);
  if (!payload) {
    copyFilesHere(droppedFilePaths(data));
  } else if (qobject_cast<KeyboardEntiretyLabel *>(payload->source.data())) {
    emit entiretyKeyboardDropped();
    return;
  } else if (isPackageContentsView(payload->source.data())) {
    extractPackageItems(payload);
  } else {
    // Keyboard areas: received into this list's own category.
    for (int number : payload->itemNumbers) {
      if (payload->areaItems.contains(number))
        beginBulkReceive(category, number, payload->areaItems.value(number));
    }
  }
  reload();
}

// ----- Copies

void LocalTreeView::copyFilesHere(const QStringList &paths) {
  const QDir destination = folder();
  const QString modelName = data::KeyboardInfo::currentOrDefault()
                                ? data::KeyboardInfo::currentOrDefault()->modelName()
                                : QString();
  QFileInfoList fresh;
  // Each file that could not be copied, named with the system's reason.
  QStringList failures;
  for (const QString &path : paths) {
    const QFileInfo info(path);
    const QString suffix = QLatin1Char('.') + info.suffix();
    if (!isAcceptableSuffix(suffix) || !info.isFile())
      continue;
    // A data file the keyboard could never take is refused by its size on
    // disk, before anything reads it.
    if (checkDataFileSize(categoryOfSuffix(suffix), modelName, path) != file::FileOk) {
      MessageDialog::request(MessageDialog::FileTooLarge, info.fileName());
      continue;
    }
    const QString target = destination.absoluteFilePath(info.fileName());
    if (!QFileInfo::exists(target)) {
      fresh << info;
      continue;
    }
    // The file itself, dropped back into its own folder.
    if (QFileInfo(target).canonicalFilePath() == info.canonicalFilePath())
      continue;
    // Never replaced without asking; "No" skips the file.  A failed copy
    // keeps the old file whole.
    QString error;
    if (MessageDialog::confirm(QStringLiteral("Replace ") + QLatin1Char('"') + info.fileName() +
                               QLatin1Char('"') + QStringLiteral(",\nSure?")) &&
        !etc::copyFileChecked(path, target, &error))
      failures << error;
  }
  if (!fresh.isEmpty())
    etc::copyFilesToDirectory(fresh, destination, &failures);
  if (!failures.isEmpty())
    MessageDialog::request(MessageDialog::FileWriteError, failures.join(QStringLiteral("\n\n")));
}

// ----- Receiving keyboard areas

bool LocalTreeView::folderIsWritable(QString *reason) const {
  const QString probe = file::randomFilePath(folder(), QStringLiteral("dummy"), false);
  if (probe.isEmpty()) {
    *reason = QString();
    return false;
  }
  QFile file(probe);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    *reason = file.errorString();
    return false;
  }
  file.close();
  file.remove();
  return true;
}

void LocalTreeView::beginBulkReceive(const data::DataCategory *category, int areaNumber,
                                     const data::AreaItem &areaItem) {
  if (!m_communicator || !category)
    return;
  const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault();
  if (!model)
    return;
  const int first = model->firstAreaNumber(category);
  const QString title =
      category->hasAreas()
          ? QStringLiteral("Receiving from ") + category->displayName() + QStringLiteral(" Area ") +
                model->areaLabel(category->psCategory(), sysex::PS::USER, areaNumber - first)
          : QStringLiteral("Receiving ") + category->displayName() + QStringLiteral(" Data");
  QString reason;
  if (!folderIsWritable(&reason)) {
    // Told with the file the area would have become, never the probe.
    const QString path = file::uniqueFileName(folder(), receivedBaseName(category, model, areaItem.name),
                                              category->extension(), false);
    MessageDialog::request(MessageDialog::FileWriteError, etc::couldNotWriteText(path, reason));
    return;
  }
  const QList<int> categories = category->psCategories();
  const QList<int> numbers = category->blockNumbers(category->ownBlockIndex(), areaNumber);
  QList<comm::BulkBlock> blocks;
  for (int i = 0; i < categories.size(); ++i)
    blocks << comm::BulkBlock(categories.at(i), category->memoryType(), numbers.value(i));
  m_communicator->enqueueBulkReceive(
      blocks, title, targetCheck(areaItem),
      progressWiring(this, this, SLOT(emitCommandTitle(QVariant)),
                     SLOT(onFinishBulkReceive(QVariant)), SLOT(emitCommandProgress(int, int))));
  ++m_pendingReceives;
  emit newCommandRegistered();
}

void LocalTreeView::onFinishBulkReceive(QVariant value) {
  m_pendingReceives = qMax(0, m_pendingReceives - 1);
  emit commandFinished(value);
  comm::BulkReceiveCommandResult result;
  if (value.canConvert<comm::BulkReceiveCommandResult>())
    result = value.value<comm::BulkReceiveCommandResult>();
  const bool succeeded = result.completed && result.code == comm::CommandErrorCode::NoError;
  if (!succeeded) {
    // Ends the keyboard's side of the transfer.
    if (m_communicator)
      m_communicator->enqueueReject(result.category, result.number);
    MessageDialog::showCommandError(result.code, QVariant());
    return;
  }
  // The last receive of a drop ends the series: not while another receive
  // of this list waits or runs, which the queue alone cannot tell in the
  // moment between two commands.
  const comm::BulkBlock last = result.blocks.isEmpty()
                                   ? comm::BulkBlock(result.category, result.memType, result.number)
                                   : result.blocks.last();
  if (m_communicator && m_pendingReceives == 0 &&
      m_communicator->enqueueMultipleBulkSendEndIfIdle(last.category, last.number))
    emit multipleBulkSendEndCommandStarted();

  const data::DataCategory *received = receivedCategory(result);
  const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault();
  if (!received || !model) {
    MessageDialog::showFileError(file::FileFormatError, QVariant());
    reload();
    return;
  }
  const QString path = file::uniqueFileName(folder(), receivedBaseName(received, model, result.name),
                                            received->extension(), false);
  file::BlockList blocks;
  blocks << file::Block(result.category, result.data);
  for (const comm::BulkBlock &block : result.blocks)
    blocks << file::Block(block.category, block.data);
  QSharedPointer<file::VdFile> dataFile = received->newFile();
  file::FileError error = file::FileFormatError;
  QString failure;
  if (dataFile) {
    dataFile->setBlocks(blocks);
    error = dataFile->saveAs(path, &failure);
  }
  if (error != file::FileOk)
    MessageDialog::showFileError(error, failure.isEmpty() ? QVariant() : QVariant(failure));
  reload();
}

// ----- Package items

void LocalTreeView::extractPackageItems(const data::MimeData *payload) {
  if (!payload || !payload->category || !payload->package)
    return;
  const QString key = payload->category->categoryKey();
  const QDir destination = folder();
  for (int number : payload->itemNumbers) {
    const file::PackageFile::Item item = payload->package->itemAt(key, number);
    const QString name = item.name;
    const int dot = name.indexOf(QLatin1Char('.'));
    // Names come out of the archive: both parts must make a plain name.
    const QString base = file::validFileName(dot < 0 ? name : name.left(dot));
    QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    if (suffix.isEmpty())
      suffix = payload->category->extension().mid(1);
    const QString extension = QLatin1Char('.') + file::validFileName(suffix);
    const QString target = file::uniqueFileName(destination, base, extension, false);
    QByteArray bytes;
    const int read = payload->package->readItemBytes(key, number, &bytes);
    if (read != 0 || bytes.isEmpty()) {
      MessageDialog::request(MessageDialog::FileReadError, QFileInfo(name).fileName());
      continue;
    }
    // A new name (uniqueFileName never picks a taken one): nothing is
    // replaced.  An item that is still a file on the PC comes out as a copy
    // of that file, with its permission bits less the umask's; a member of
    // the archive is made from the package, and no more open than it.
    etc::CheckedFileWriter out(target);
    if (item.isPcItem())
      out.setCopyOf(item.filePath);
    else
      out.setNoMoreOpenThan(payload->package->originPath());
    if (!(out.open() && out.write(bytes) && out.commit()))
      MessageDialog::request(MessageDialog::FileWriteError, out.errorString());
  }
}

} // namespace gui
} // namespace lorb
} // namespace kiv

// Keyboard area list: files dropped on rows are sent to the areas, areas
// are cleared with the category's empty data, a package list is sent item
// by item, and the results of these bulk sends close or abort the
// keyboard's bulk session and refresh the rows.

#include "lb/source/gui/transfer/keyboardtreeview.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>

#include "lb/source/comm/bulksendcommandresult.h"
#include "lb/source/comm/bulktargetcheck.h"
#include "lb/source/comm/genericchecker.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datapackage.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/settings.h"
#include "lb/source/file/datafilecheck.h"
#include "lb/source/file/vdfile.h"
#include "lb/source/gui/messagedialog.h"

namespace kiv {
namespace lorb {
namespace gui {

namespace {
// Turns dropped files, cleared areas and package elements into bulk sends, and brings the rows up
// to date when the results return. beginBulkSend and beginAreaClear mark the row as queued and
// pass their blocks to queueSend, which wires start, progress and finish back to this view. The
// marks in ignoredRows keep reads from overwriting a waiting row. They are lifted together when
// the series ends well, or for the one row whose send failed. The <Loading> text then hands the
// rows back to the reading code.
const data::KeyboardInfo *keyboardModel() { return data::KeyboardInfo::currentOrDefault(); }

// The destination as the row showed it, for the replace question; the send
// itself does not compare it with the keyboard.
comm::BulkTargetCheck targetOf(const data::AreaItem &item) {
  comm::BulkTargetCheck check;
  check.verifyTarget = false;
  // Taken from the row's Size text, so an area that is still loading is described as empty.
  check.expectedExistence = item.hasData;
  check.expectedName = item.name;
  check.expectedSize = item.size;
  return check;
}
} // namespace

// ----- drops and commands

void KeyboardTreeView::handleDrop(const QModelIndex &index, const QMimeData *data) {
  if (!category || !index.isValid())
    return;
  QStringList files;
  if (const auto *payload = qobject_cast<const data::MimeData *>(data))
    files = payload->filePaths;
  else
    files = droppedFilePaths(data, category->extensions());
  // Files go to consecutive areas: with a first area of 100, two files dropped on row 3 go to 103
  // and 104. Files that would run past the last area are refused one by one in beginBulkSend.
  const int first = index.row() + firstArea(category);
  for (int i = 0; i < files.size(); ++i)
    beginBulkSend(files.at(i), category, first + i);
}

void KeyboardTreeView::beginBulkSend(const QString &path, const data::DataCategory *c, int area) {
  if (!c)
    c = category;
  if (!c || !communicator || !replaceChecker)
    return;
  // Also refuses everything when the model does not know the category, as the range is then 0 to
  // -1.
  if (area < firstArea(c) || area > lastArea(c))
    return;
  const QString fileName = QFileInfo(path).fileName();
  const data::KeyboardInfo *current = keyboardModel();
  // A file that cannot fit the category's item limit is refused by its size
  // alone, before anything is read.
  const int limit = current ? current->maxItemSize(c) : -1;
  // A limit of 0 or -1 means there is none to check, and the file goes straight to the parser.
  if (limit > 0) {
    const QSharedPointer<file::VdFile> probe = c->newFile();
    const qint64 header = probe ? probe->headerSize() : 0;
    // The limit covers the contents alone, so the header is added: with a limit of 1000 and a
    // header of 100, a file of 1100 bytes passes and one of 1101 is refused.
    if (QFileInfo(path).size() > qint64(limit) + header) {
      MessageDialog::showFileError(file::FileTooLarge, QVariant(fileName));
      return;
    }
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    emit notifyError(comm::CommandErrorCode::FileRead, QString());
    return;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  file::FileError error = file::FileOk;
  QString reason;
  const QString modelName = current ? current->modelName().trimmed() : QString();
  const QSharedPointer<file::AbstractFile> parsed =
      parseDataFileForModel(c, modelName, bytes, &error, &reason);
  const QSharedPointer<file::VdFile> dataFile = parsed.dynamicCast<file::VdFile>();
  // The parser may report no error and still return something other than a VdFile; that case is
  // shown as a format error.
  if (error != file::FileOk || !dataFile) {
    MessageDialog::showFileError(error != file::FileOk ? error : file::FileFormatError,
                                 QVariant(MessageDialog::detailWithReason(fileName, reason)));
    return;
  }

  const int row = area - firstArea(c);
  QString title = tr("Sending ") + QLatin1Char('"') + fileName + QLatin1Char('"');
  if (c->hasAreas())
    title += tr(" to ") + c->displayName() + QLatin1Char(' ') + areaLabelOf(c, row);
  // A send into another category than the one shown has no row here to
  // describe its destination.
  data::AreaItem destination;
  // Must be read before showRowQueued below, which wipes the row's name and size; the replace
  // question would otherwise describe an empty area.
  if (c == category)
    destination = readAreaItem(row);
  else
    destination.checkable = c->areaRecordFlag();
  showRowQueued(c, row);
  queueSend(c->sendBlocks(*dataFile, area), title, replaceChecker, targetOf(destination),
            QStringLiteral(":/lcd/loading.lcd"));
}

void KeyboardTreeView::beginAreaClear(int area) {
  // A row already queued has no size text and counts as empty, so repeating the command does not
  // queue a second clear.
  if (!category || !communicator || isAreaEmpty(area))
    return;
  // The setting categories are never cleared.
  if (category->isSettingCategory())
    return;
  const int row = area - firstArea(category);
  showRowQueued(category, row);
  const QString title = tr("Deleting ") + category->displayName() + tr(" Area ") +
                        areaLabelOf(category, row);
  const QSharedPointer<file::VdFile> empty = category->newFile();
  if (!empty)
    return;
  // Clearing is an ordinary send: an empty file object is filled with the category's template for
  // this area and cut into blocks like any other file.
  empty->parse(category->emptyTemplateData(area));
  qDebug() << category->categoryKey();
  // The checker that always agrees and the default target check stand in for the replace question
  // used for dropped files.
  queueSend(category->sendBlocks(*empty, area), title, etc::AlwaysYesChecker::shared(),
            comm::BulkTargetCheck(), QStringLiteral(":/lcd/deleting.lcd"));
}

void KeyboardTreeView::queueSend(const QList<comm::BulkBlock> &blocks, const QString &title,
                                 etc::GenericChecker *checker,
                                 const comm::BulkTargetCheck &check, const QString &lcdImage) {
  // The slots are given by name, so their signatures here must match the declarations in the
  // header exactly; a mismatch shows only at run time.
  comm::ProgressWiring wiring;
  wiring.receiver = this;
  wiring.startedSlot = SLOT(onStartBulkSend(QVariant));
  wiring.finishedSlot = SLOT(onFinishBulkSend(QVariant));
  wiring.progressSlot = SLOT(emitCommandProgress(int, int));
  wiring.canceler = cancelSource.sender;
  wiring.cancelSignal = cancelSource.signal;
  wiring.suspender = suspendSource.sender;
  wiring.suspendSignal = suspendSource.signal;
  communicator->enqueueBulkSend(blocks, title, checker, check, lcdImage, wiring);
  emit newCommandRegistered();
}

void KeyboardTreeView::clearSelectedArea() {
  const int first = firstArea(category);
  // Queuing a clear changes a row's texts but not the number of rows, so the remaining row numbers
  // stay valid during the loop.
  for (int row : selectedRows(selectedIndexes()))
    beginAreaClear(row + first);
}

void KeyboardTreeView::sendToTrash() { clearSelectedArea(); }

void KeyboardTreeView::applyDataPackage(const data::DataPackage *package) {
  if (!package)
    return;
  const QString folder = etc::Settings::instance()->dataDirectory;
  etc::makePathIfMissing(folder);
  const QDir base(folder);
  // Element paths are taken relative to the data folder. Each element names its own category, so
  // sends may be queued for categories that are not on screen; their rows appear as queued once
  // that category is shown.
  for (const data::DataPackageElement &element : package->elements())
    beginBulkSend(base.filePath(element.path), element.category, element.areaNum);
}

// ----- command results

void KeyboardTreeView::onStartBulkSend(QVariant info) {
  QString title;
  if (info.canConvert<comm::BulkSendCommandInfo>())
    title = info.value<comm::BulkSendCommandInfo>().title;
  emit commandStarted(QVariant(title));
}

void KeyboardTreeView::emitCommandProgress(int a, int b) { emit commandProgress(a, b); }

int KeyboardTreeView::resultRow(int psCategory, int area,
                                const data::DataCategory **out) const {
  int own = 0;
  const data::DataCategory *c = categoryOfTransfer(psCategory, area, &own);
  if (out)
    *out = c;
  // The row is counted from the first area of the result's own category, which may not be the one
  // shown, so the category must be used along with it.
  return c ? own - firstArea(c) : -1;
}

void KeyboardTreeView::reportSendError(comm::CommandErrorCode::T code,
                                       const data::DataCategory *c, int row) {
  // Rows count from 0, the message from 1: row 0 is reported as area 1.
  emit notifyError(code, tr("Send to %1 area %2")
                             .arg(c ? c->displayName() : QString())
                             .arg(row + 1));
}

void KeyboardTreeView::onFinishBulkSend(QVariant result) {
  emit commandFinished(result);
  comm::BulkSendCommandResult r; // {13, 65, 5, 0}
  const bool known = result.canConvert<comm::BulkSendCommandResult>();
  if (known)
    r = result.value<comm::BulkSendCommandResult>();
  const data::DataCategory *resultCategory = nullptr;
  const int row = known ? resultRow(r.category, r.number, &resultCategory) : -1;

  if (known && r.code == comm::CommandErrorCode::NoError) {
    // As long as this answers false, finished rows stay marked and keep their queued text; they
    // are all read again together when it answers true.
    if (communicator && communicator->enqueueMultipleBulkSendEndIfIdle(r.category, r.number))
      procForBulkSessionIsEndWithNoError();
    // Comes after the series end has been queued, so the memory read runs behind it and sees the
    // new contents.
    reloadMemoryBar(category);
    return;
  }
  // The reject is queued for cancelled and refused sends too, though those are not reported as
  // errors.
  if (communicator) {
    if (known)
      communicator->enqueueReject(r.category, r.number);
    else
      communicator->enqueueReject(sysex::PS::NO_CATEGORY, 0);
  }
  // A canceled send and a replacement the user refused are no errors.
  if (known && r.code != comm::CommandErrorCode::Canceled && !r.replaceRefused)
    reportSendError(r.code, resultCategory, row);
  // The mark has to go before the row is read again, because onFinishAreaDataLoad throws away
  // answers for marked rows. The contains() test keeps operator[] from adding an empty entry.
  if (resultCategory && row >= 0 && ignoredRows.contains(resultCategory))
    ignoredRows[resultCategory].remove(row);
  showQueuedRowsAsLoading();
  // Called directly, so the reads are queued at once without waiting for the list to rest.
  areaDataLoadTimerSlot();
  reloadMemoryBar(category);
}

void KeyboardTreeView::procForBulkSessionIsEndWithNoError() {
  // Cleared for all categories, not just the one shown, and before the reads below, whose answers
  // would otherwise be ignored.
  ignoredRows.clear();
  showQueuedRowsAsLoading();
  areaDataLoadTimerSlot();
}

// Removes the marks only. Rows already showing <Queued> keep that text until a reload or
// showQueuedRowsAsLoading changes it.
void KeyboardTreeView::clearIgnoreRow() { ignoredRows.clear(); }

} // namespace gui
} // namespace lorb
} // namespace kiv

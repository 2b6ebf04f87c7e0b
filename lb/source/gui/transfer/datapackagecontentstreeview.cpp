/*
 * Edits the package held by an edit session and lists the slots of one category as rows of area,
 * name and size. The session is the only source: drops and deletions change it first, then
 * reload() builds the rows afresh from it. Commands on whole packages work on the session too and
 * emit allReloadRequired() for other views. New and Open have variants that first ask about
 * unsaved changes. Each rebuild also hands listeners a copy of the package, the shown file name
 * and the state of the memory bar.
 */
#include "lb/source/gui/transfer/datapackagecontentstreeview.h"

#include "lb/source/comm/bulksendcommandresult.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/data/mimedata.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/filechooser.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/smallcontrols.h"
#include "lb/source/gui/transfer/columnfit.h"
#include "lb/source/gui/waitingnotifierwindow.h"

#include <QDate>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QStandardItemModel>

namespace kiv {
namespace lorb {
namespace gui {

namespace {
QString packageFileLabel() { return QObject::tr("Package File"); }
} // namespace

// m_model is the model the base view hands out, so the base has to be built first.
DataPackageContentsTreeView::DataPackageContentsTreeView(QWidget *parent)
    : RemoteTreeView(parent), m_model(itemModel()) {}

DataPackageContentsTreeView::~DataPackageContentsTreeView() = default;

QString DataPackageContentsTreeView::dataFolder() const {
  const QString folder = etc::Settings::instance()->dataDirectory;
  etc::makePathIfMissing(folder);
  return QDir(folder).absolutePath();
}

void DataPackageContentsTreeView::reportUnknownModel() {
  MessageDialog::request(MessageDialog::FileFormatError, QFileInfo(m_session.packageFilePath()).fileName());
}

// ----- whole packages

void DataPackageContentsTreeView::initialize() {
  m_session.initialize(data::KeyboardInfo::currentOrDefault());
  // The rows are not rebuilt here; that is left to whoever receives the signal.
  emit allReloadRequired();
}

void DataPackageContentsTreeView::initializeWithConfirm() {
  if (confirmSaveIfChanged())
    initialize();
}

void DataPackageContentsTreeView::reload(const QString &filePath) {
  // A local, so the waiting window lasts until the method returns, on each of its paths.
  WaitingNotifierWindow wait(nullptr);
  wait.showNow();
  const QString name = QFileInfo(filePath).fileName();
  // A file that cannot be read ends the call with the rows untouched. A malformed one still
  // rebuilds them, so the page shows what the session holds after the attempt.
  switch (m_session.readFile(filePath, data::KeyboardInfo::currentOrDefault())) {
  case PackageEditSession::ReadResult::ReadError:
    MessageDialog::request(MessageDialog::FileReadError, name);
    return;
  case PackageEditSession::ReadResult::FormatError:
    m_session.setPackageFilePath(QString());
    MessageDialog::request(MessageDialog::FileFormatError, name);
    break;
  case PackageEditSession::ReadResult::Ok:
    break;
  }
  reload();
  emit allReloadRequired();
}

void DataPackageContentsTreeView::setPackageFile(const QString &path) {
  reload(path);
  m_session.setPackageFilePath(path);
}

void DataPackageContentsTreeView::openFile() {
  const QString chosen =
      FileChooser::openFileName(this, tr("Open Package File"), dataFolder(), PackageEditSession::fileFilter());
  if (chosen.isEmpty())
    return;
  setPackageFile(chosen);
  // Comes after the load, so nothing done while reading or listing the package leaves it counted
  // as changed.
  m_session.setChanged(false);
}

void DataPackageContentsTreeView::openFileWithConfirm() {
  if (confirmSaveIfChanged())
    openFile();
}

bool DataPackageContentsTreeView::save() {
  // The page as started holds a package that was never made: it has no
  // keyboard model, and a package without one opens nowhere, not even
  // here.  It holds nothing either, so it is made for the current model
  // first, as New makes it; the name offered and the file then agree.
  if (m_session.package().modelName().isEmpty())
    initialize();
  const QDir folder(dataFolder());
  const QString proposed = m_session.proposedSavePath(folder, QDate::currentDate());
  const QString chosen =
      FileChooser::saveFileName(this, tr("Save Package File"), proposed, PackageEditSession::fileFilter());
  // False covers both a cancelled dialog and a failed write; confirmSaveIfChanged() relies on this
  // to stop New or Open from dropping the changes.
  if (chosen.isEmpty())
    return false;
  QString error;
  if (!m_session.saveTo(chosen, &error)) {
    MessageDialog::request(MessageDialog::FileWriteError, error);
    return false;
  }
  // Reads the written file back, so the page shows what is on disk.
  setPackageFile(chosen);
  m_session.setChanged(false);
  return true;
}

// Tells whether the caller may replace the package. An unchanged or empty one needs no question.
// Yes counts only if the save succeeds, No gives the changes up, and any other answer, such as
// closing the dialog, keeps the package.
bool DataPackageContentsTreeView::confirmSaveIfChanged() {
  if (!m_session.isChanged() || m_session.package().isEmpty())
    return true;
  switch (MessageDialog::askSavePackageChanges()) {
  case QMessageBox::Yes:
    return save();
  case QMessageBox::No:
    return true;
  default:
    return false;
  }
}

// ----- rows

void DataPackageContentsTreeView::reload(data::const_DataCategory *category) {
  // Keeps the old category for reload(), which compares the two to see whether the list now shows
  // something else.
  m_previousCategory = m_currentCategory;
  m_currentCategory = category;
  this->category = category;
  reload();
}

void DataPackageContentsTreeView::reload() {
  // Scrolled before saveViewState(), so a new category does not take over the old one's position.
  // The two fields are equal afterwards, so going from A to B scrolls once and later reloads of B
  // stay where they are.
  if (m_currentCategory != m_previousCategory)
    scrollToTop();
  m_previousCategory = m_currentCategory;
  saveViewState();
  // The neutral label goes out first and stands if the rebuild ends early or the session has no
  // file path; otherwise the file's name replaces it below.
  emit notifyPackageFileName(packageFileLabel());
  m_model->clear();

  file::PackageFile &package = m_session.package();
  const file::PackageFile::CategoryItems *slotList =
      m_currentCategory ? package.items(m_currentCategory->categoryKey()) : nullptr;
  if (!slotList) {
    setEnabled(false);
    // An empty value tells listeners that there is no package to show.
    emit reloaded(QVariant());
    return;
  }
  setEnabled(true);
  const data::KeyboardInfo *model = m_session.model();
  if (!model) {
    reportUnknownModel();
    return;
  }

  const QString key = m_currentCategory->categoryKey();
  const int count = slotList->items.size();
  // One row is appended per slot, empty ones included, so row number and slot number are the same.
  // Deleting, dropping and dragging all use rows as slots and depend on this.
  for (int i = 0; i < count; ++i) {
    file::PackageFile::Item item = package.itemAt(key, i);
    // A slot can point at a file on the computer that has since gone. It is then put again with an
    // empty path, and read again because item is a copy that would still show the old state.
    if (item.isPcItem() && !QFileInfo::exists(item.filePath)) {
      m_session.putFileIntoArea(m_currentCategory, i, QString());
      item = package.itemAt(key, i);
    }
    const bool used = item.isUsed();
    auto *area = new QStandardItem(model->areaLabel(m_currentCategory->psCategory(), 1, i));
    auto *name = new QStandardItem(used ? m_currentCategory->largeIcon() : blankIcon(), used ? item.name : QString());
    auto *size = new QStandardItem(used ? sizeText(quint64(item.size)) : QString());
    // Keeps the plain number beside the formatted text; an empty slot gets an invalid value, not
    // 0.
    size->setData(used ? QVariant(item.size) : QVariant(), SizeRole);
    area->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_model->appendRow({area, name, size});
  }
  if (QStandardItem *first = m_model->item(0, 0))
    first->setSizeHint(iconSize());
  applyColumnSelectability(m_model);
  setHeaderLabels({tr("Area"), tr("File Name"), tr("Size")});

  reloadMemoryBar(m_currentCategory);
  // The variant holds a copy, so later edits in the session do not reach a listener until the next
  // rebuild.
  emit reloaded(QVariant::fromValue(package));

  QString fileName = QFileInfo(m_session.packageFilePath()).fileName();
  if (!fileName.isEmpty()) {
    // The dots come on top of the limit, so a shortened name is three characters longer than it.
    if (fileName.size() > kShownFileNameLength)
      fileName = fileName.left(kShownFileNameLength) + QStringLiteral("...");
    emit notifyPackageFileName(fileName);
  }
  // Clearing the model removed the columns, so their modes are set again once the columns are
  // back.
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header()->setSectionResizeMode(1, QHeaderView::Stretch);
  header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  restoreViewState();
  stretchColumnUnlessCut(this, 1);
}

void DataPackageContentsTreeView::resizeEvent(QResizeEvent *event) {
  RemoteTreeView::resizeEvent(event);
  stretchColumnUnlessCut(this, 1);
}

void DataPackageContentsTreeView::clearSelectedArea() {
  if (m_currentCategory)
    m_session.clearSlots(m_currentCategory, selectedRows(selectionModel()->selectedIndexes()));
  reload();
}

void DataPackageContentsTreeView::sendToTrash() { clearSelectedArea(); }

void DataPackageContentsTreeView::reloadMemoryBar(data::const_DataCategory *category) {
  // Hidden first, so every early return leaves the bar hidden; only the phrase category gets as
  // far as showing it.
  emit notifyMemoryDisplayRequired(false);
  if (!category || category != data::PhraseDataCategory::instance())
    return;
  if (!m_session.model()) {
    reportUnknownModel();
    return;
  }
  const int percent = m_session.memoryPercent(category);
  // The current value is a percentage, hence a total of 100: at 40 percent the bar stands at 40 of
  // 100. The total goes first, so the value is not measured against an older one.
  emit notifyCategoryTotalMemory(100);
  emit notifyCategoryCurrentMemory(percent);
  emit notifyMemoryDisplayRequired(true);
}

void DataPackageContentsTreeView::onFinishCommand(const QVariant &value) {
  emit commandFinished(value);
  // Stands when the value holds no bulk send result, so an unexpected type is reported as an
  // error; only code 0 stays silent.
  int code = 13;
  if (value.canConvert<comm::BulkSendCommandResult>())
    code = int(value.value<comm::BulkSendCommandResult>().code);
  if (code != 0)
    emit notifyError(comm::CommandErrorCode::T(code), QString());
}

// ----- drag and drop

void DataPackageContentsTreeView::handleDrop(const QModelIndex &index, const QMimeData *payload) {
  if (!index.isValid() || !m_currentCategory)
    return;
  QStringList paths;
  // The program's own drags bring their paths as they are, while files from outside are filtered
  // by the category's extensions. createMimeData() below sets no paths, so a payload with none
  // ends at the next check.
  if (const auto *own = qobject_cast<const data::MimeData *>(payload))
    paths = own->filePaths;
  else
    paths = droppedFilePaths(payload, m_currentCategory->extensions());
  if (paths.isEmpty())
    return;
  if (!m_session.model()) {
    reportUnknownModel();
    return;
  }
  // The row dropped on is the slot to start from, and the row count is the number of slots.
  const PackageEditSession::PlaceResult result =
      m_session.placeFiles(m_currentCategory, index.row(), paths, m_model->rowCount());
  if (result.error != file::FileOk)
    MessageDialog::showFileError(
        result.error, MessageDialog::detailWithReason(QFileInfo(result.failedPath).fileName(), result.failedReason));
  // Done even after an error, since some of the files may already have been placed. The memory
  // message follows, so the list behind it is up to date.
  reload();
  if (result.memoryFull)
    MessageDialog::request(MessageDialog::MemoryFull);
}

data::MimeData *DataPackageContentsTreeView::createMimeData(const QModelIndexList &indexes) {
  if (!m_currentCategory)
    return nullptr;
  QList<int> rows;
  // Empty slots are left out: with rows 1, 2 and 3 selected and 2 empty, the drag carries 1 and 3.
  // If nothing remains there is no payload.
  for (int row : selectedRows(indexes))
    if (m_session.package().itemAt(m_currentCategory->categoryKey(), row).isUsed())
      rows << row;
  if (rows.isEmpty())
    return nullptr;
  auto *payload = new data::MimeData(this);
  payload->itemNumbers = rows;
  payload->category = m_currentCategory;
  // Points at the session's live package, not a copy, so the payload is usable only as long as
  // this view exists.
  payload->package = &m_session.package();
  return payload;
}

QPixmap DataPackageContentsTreeView::dragPixmap(const QModelIndexList &) const {
  if (!m_currentCategory)
    return QPixmap();
  return scaledPixmap(m_currentCategory->largeIcon().pixmap(24, 24, QIcon::Normal, QIcon::Off), 1.0);
}

bool DataPackageContentsTreeView::acceptsFileName(const QString &fileName) const {
  if (!m_currentCategory)
    return false;
  // Made to match the form of the category's list, a dot and capitals: "song.mid" becomes ".MID".
  // The comparison heeds case, so an extension listed in small letters would not match.
  const QString suffix = QStringLiteral(".") + QFileInfo(fileName).suffix().toUpper();
  return m_currentCategory->extensions().contains(suffix);
}

} // namespace gui
} // namespace lorb
} // namespace kiv

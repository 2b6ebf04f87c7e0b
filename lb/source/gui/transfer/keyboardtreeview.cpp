// Keyboard area list: its rows, their lazy loading from the keyboard and the
// memory bar.  Sending and clearing are in keyboardtreeview_send.cpp.

#include "lb/source/gui/transfer/keyboardtreeview.h"

#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardItemModel>

#include "lb/source/comm/areadatacommand.h"
#include "lb/source/comm/bulkdumpcommand.h"
#include "lb/source/comm/categorymemorycommand.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/transfer/columnfit.h"
#include "lb/source/gui/messagedialog.h"

namespace kiv {
namespace lorb {
namespace gui {

namespace {
// Fills one row per area with placeholder text and replaces it with what the keyboard answers.
// reload() builds the rows and starts the rest timer; its slot queues reads for the rows near the
// screen, and the answers come back through onFinishAreaDataLoad, which writes the row or spends a
// retry. A row's state is held in its texts together with pendingAreas, areaReads and ignoredRows,
// so the placeholder strings steer the loading and are not mere decoration. Row reads and the
// memory read share one retry count, which a reload resets. Answers for a category no longer shown
// are dropped.
constexpr int ReadPriority = 3;
// The queue level at which reloadMemoryBar looks for waiting transfers before it asks for the
// memory figures.
constexpr int HeavyPriority = 4;
constexpr int NameColumn = 1;
constexpr int SizeColumn = 2;
const Qt::Alignment RightCentred = Qt::AlignRight | Qt::AlignVCenter;

const data::KeyboardInfo *keyboardModel() { return data::KeyboardInfo::currentOrDefault(); }
} // namespace

KeyboardTreeView::KeyboardTreeView(QWidget *parent) : RemoteTreeView(parent) {
  // Single shot: each rest of the list gives one reading pass, and the next pass needs a new
  // start().
  areaDataTimer.setSingleShot(true);
  areaDataTimer.setInterval(100);
  connect(&areaDataTimer, &QTimer::timeout, this, &KeyboardTreeView::areaDataLoadTimerSlot);
}

// Takes back the reads still waiting in the queue, since their receiver is going away.
KeyboardTreeView::~KeyboardTreeView() { dropOwnQueuedReads(); }

// ----- small helpers

int KeyboardTreeView::firstArea(const data::DataCategory *c) const {
  // Without a model or category the range runs from 0 to -1, so a check of the form area < first
  // or area > last refuses every number.
  return keyboardModel() && c ? keyboardModel()->firstAreaNumber(c) : 0;
}
int KeyboardTreeView::lastArea(const data::DataCategory *c) const {
  return keyboardModel() && c ? keyboardModel()->lastAreaNumber(c) : -1;
}
int KeyboardTreeView::areaCountOf(const data::DataCategory *c) const {
  return keyboardModel() && c ? keyboardModel()->areaCount(c) : 0;
}
QString KeyboardTreeView::areaLabelOf(const data::DataCategory *c, int row) const {
  return keyboardModel() && c ? keyboardModel()->areaLabel(c->psCategory(), sysex::PS::USER, row) : QString();
}
bool KeyboardTreeView::isConnected() const { return communicator && communicator->isConnected(); }
bool KeyboardTreeView::isIgnored(int row) const {
  return ignoredRows.value(category).contains(row);
}

QString KeyboardTreeView::cellText(int row, int column) const {
  const QStandardItem *item = itemModel()->item(row, column);
  return item ? item->text() : QString();
}

// Judges by the Size text alone. A row showing <Queued> or <Error> therefore counts as empty too,
// which keeps such an area from being dragged or cleared a second time.
bool KeyboardTreeView::isAreaEmpty(int area) const {
  const int first = firstArea(category);
  if (area < first)
    return true;
  const int row = area - first;
  return row >= itemModel()->rowCount() || cellText(row, SizeColumn).isEmpty();
}

data::AreaItem KeyboardTreeView::readAreaItem(int row) const {
  data::AreaItem item;
  item.checkable = category && category->areaRecordFlag();
  item.hasData = row >= 0 && row < itemModel()->rowCount() && !cellText(row, SizeColumn).isEmpty();
  if (item.hasData) {
    item.name = cellText(row, NameColumn);
    // The raw size comes from SizeRole, not from the text: for tones the text shows a fixed size
    // that differs from the stored one.
    item.size = itemModel()->item(row, SizeColumn)->data(SizeRole).toInt();
  }
  return item;
}

// Wipes the size text and raw size along with the name, so whoever needs the old contents must
// call readAreaItem first.
void KeyboardTreeView::setPlaceholderRow(int row, const QString &text) {
  setAreaRow(row, blankIcon(), text, QString(), 0);
}

void KeyboardTreeView::setAreaRow(int row, const QIcon &icon, const QString &name,
                                  const QString &sizeShown, int rawSize) {
  // Rows may be fewer than the caller expects, as a reload rebuilds the model; a row outside it is
  // ignored.
  if (row < 0 || row >= itemModel()->rowCount())
    return;
  QStandardItem *nameItem = itemModel()->item(row, NameColumn);
  QStandardItem *sizeItem = itemModel()->item(row, SizeColumn);
  if (!nameItem || !sizeItem)
    return;
  nameItem->setIcon(icon);
  nameItem->setText(name);
  sizeItem->setText(sizeShown);
  sizeItem->setData(rawSize, SizeRole);
  if (sizeShown.isEmpty())
    return;
  const int width = itemDelegate()->sizeHint(viewOptions(), sizeItem->index()).width();
  // The width only grows between reloads, so the columns are fitted again just when a wider text
  // appears, not for each row that arrives.
  if (width > widestSizeText) {
    widestSizeText = width;
    fitColumns();
  }
}

void KeyboardTreeView::fitColumns() {
  const int preferred = 13 * fontMetrics().horizontalAdvance(QLatin1Char('M'));
  const int least = qMax(header()->sectionSizeHint(SizeColumn), widestSizeText);
  fitColumnsWithin(this, NameColumn, SizeColumn, preferred, least);
}

void KeyboardTreeView::resizeEvent(QResizeEvent *event) {
  RemoteTreeView::resizeEvent(event);
  fitColumns();
}

void KeyboardTreeView::showRowQueued(const data::DataCategory *c, int row) {
  // The mark is kept even when another category is on screen; reload() reads it later and shows
  // the row as queued then.
  ignoredRows[c].insert(row);
  if (c == category)
    setPlaceholderRow(row, queuedText());
}

// The <Loading> text is what makes areaDataLoadTimerSlot ask for a row, so this change of text is
// the request to read it again. The caller still has to run the slot or wait for the timer.
void KeyboardTreeView::showQueuedRowsAsLoading() {
  for (int row = 0; row < itemModel()->rowCount(); ++row)
    if (cellText(row, NameColumn) == queuedText())
      setPlaceholderRow(row, loadingText());
}

void KeyboardTreeView::failRemainingLoadingRows() {
  for (int row = 0; row < itemModel()->rowCount(); ++row)
    if (cellText(row, NameColumn) == loadingText() && cellText(row, SizeColumn).isEmpty())
      setPlaceholderRow(row, errorText());
}

// ----- reload

void KeyboardTreeView::reload() { reload(category); }

void KeyboardTreeView::reload(const data::DataCategory *newCategory) {
  if (!newCategory)
    return;
  // Done before saveViewState, so the state is taken with the list at its top when the category
  // changes.
  if (newCategory != category)
    scrollToTop();
  saveViewState();
  category = newCategory;
  // Must be reset before reloadMemoryBar below, which reports an error instead of waiting when the
  // count is past its limit.
  loadRetryCount = 0;
  widestSizeText = 0;
  itemModel()->clear();
  // Has to come before reloadMemoryBar: that call queues a new memory read, which would otherwise
  // be dropped here together with the old ones.
  dropOwnQueuedReads();
  reloadMemoryBar(newCategory);

  if (isConnected()) {
    const QSet<int> queued = ignoredRows.value(newCategory);
    const int count = areaCountOf(newCategory);
    for (int row = 0; row < count; ++row) {
      auto *label = new QStandardItem(areaLabelOf(newCategory, row));
      label->setTextAlignment(RightCentred);
      auto *name = new QStandardItem(blankIcon(), loadingText());
      auto *size = new QStandardItem(QString());
      size->setData(0, SizeRole);
      size->setTextAlignment(RightCentred);
      itemModel()->appendRow({label, name, size});
      // A row waiting for a send or clear keeps its queued text, so the reload does not read
      // contents that are about to be replaced.
      if (queued.contains(row))
        setPlaceholderRow(row, queuedText());
      else
        areaDataTimer.start();
    }
    if (count > 0)
      itemModel()->item(0, 0)->setSizeHint(iconSize());
    applyColumnSelectability(itemModel());
  } else {
    // Without a connection one blank row keeps the three columns in place. Its name is not
    // <Loading>, so the timer slot requests nothing for it.
    itemModel()->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
  }

  setColumnHidden(0, !newCategory->hasAreas());
  setHeaderLabels({tr("Area"), tr("Data Name"), tr("Size")});
  QHeaderView *h = header();
  h->setStretchLastSection(false);
  h->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // No new row read can have been queued yet, because the timer slot runs only from the event loop
  // after this method returns.
  pendingAreas.clear();
  restoreViewState();
  fitColumns();
}

bool KeyboardTreeView::viewportEvent(QEvent *event) {
  // Starting a running timer begins its wait anew, so rows that merely scroll past are not
  // requested.
  areaDataTimer.start();
  return RemoteTreeView::viewportEvent(event);
}

// ----- loading the rows

void KeyboardTreeView::areaDataLoadTimerSlot() {
  // A hidden list has no rows on screen; it reads when it is shown (its
  // first paint restarts the timer).
  if (!category || !communicator || !isVisible())
    return;
  const int rows = itemModel()->rowCount();
  if (rows == 0)
    return;
  // Reads dropped from the queue by someone else will not answer.
  for (auto it = areaReads.begin(); it != areaReads.end();) {
    // The view holds weak references, so a null one means the command is gone. Its area must leave
    // pendingAreas as well, or the row would stay at <Loading> and be skipped on every pass.
    if (it.value().isNull()) {
      pendingAreas.remove(it.key());
      it = areaReads.erase(it);
    } else {
      ++it;
    }
  }
  // So will a memory read dropped that way: the busy bar asks again.
  if (memoryBarWaiting && memoryRead.isNull() && loadRetryCount <= MaxLoadRetries)
    reloadMemoryBar(category);
  // indexAt gives row -1 where there is no row; qMax below turns that into the first row.
  const int firstVisible = indexAt(viewport()->rect().topLeft()).row();
  int lastVisible = indexAt(QPoint(0, viewport()->height())).row();
  // A short list ends above the bottom of the viewport, so there the last row counts as visible.
  if (lastVisible < 0)
    lastVisible = rows - 1;
  // With 40 rows and rows 10 to 24 on screen, a margin of 5 gives rows 5 to 29. Near the ends the
  // range is cut to the existing rows.
  const int from = qMax(0, firstVisible - LoadMargin);
  const int to = qMin(rows - 1, lastVisible + LoadMargin);
  const int first = firstArea(category);
  for (int row = from; row <= to; ++row) {
    const int area = row + first;
    // A requested row still says <Loading>, so the text alone would queue the same read again on
    // each pass.
    if (pendingAreas.contains(area))
      continue;
    if (cellText(row, NameColumn) == loadingText())
      requestAreaData(category->psCategory(), area);
  }
}

void KeyboardTreeView::requestAreaData(int psCategory, int area) {
  const data::DataCategory *c = data::categoryFromPsCategory(psCategory, area);
  if (!c || !communicator)
    return;
  // An area has one number per transfer block. The read is addressed with the number at the tone
  // block's index, which need not equal the area number shown in the list.
  const QList<int> numbers = c->blockNumbers(c->ownBlockIndex(), area);
  const int index = c->toneBlockIndex();
  if (index < 0 || index >= numbers.size())
    return;
  const comm::CommandPtr command = communicator->enqueueAreaDataRead(
      c->transferPsCategory(), unsigned(numbers.at(index)), c->memoryType(), this,
      SLOT(onFinishAreaDataLoad(QVariant)), ReadPriority, Qt::QueuedConnection);
  // Kept under the area number, not the block number, because the timer slot and the result
  // handler both look it up by area.
  areaReads.insert(area, command.toWeakRef());
  pendingAreas.insert(area);
  emit keyboardReadQueued();
}

bool KeyboardTreeView::hasQueuedReads() const {
  if (!memoryRead.isNull())
    return true;
  for (const auto &weak : areaReads)
    if (!weak.isNull())
      return true;
  return false;
}

void KeyboardTreeView::dropOwnQueuedReads() {
  // Strong references keep the commands (and so their addresses) alive
  // while the queue is searched.
  QList<comm::CommandPtr> mine;
  for (const auto &weak : qAsConst(areaReads))
    if (const comm::CommandPtr strong = weak.toStrongRef())
      mine.append(strong);
  if (const comm::CommandPtr strong = memoryRead.toStrongRef())
    mine.append(strong);
  areaReads.clear();
  memoryRead.clear();
  if (mine.isEmpty() || !communicator)
    return;
  communicator->queue().removeIf(ReadPriority, [&mine](const comm::CommandPtr &command) {
    return mine.contains(command);
  });
}

// Failures one to four raise the count from 0 to 4 and answer true. The fifth drops the reads,
// shows the message and sets the count to 5, so later failures answer false without another
// message until a reload sets it to 0.
bool KeyboardTreeView::allowLoadRetry() {
  if (loadRetryCount < MaxLoadRetries) {
    ++loadRetryCount;
    return true;
  }
  if (loadRetryCount == MaxLoadRetries) {
    dropOwnQueuedReads();
    // The dropped reads will not answer: their areas may be asked again.
    pendingAreas.clear();
    MessageDialog::request(MessageDialog::CommunicationError);
    loadRetryCount = MaxLoadRetries + 1;
    // A bar still waiting gets no answer any more: its read was dropped
    // above, or it waits for transfers after which no read is retried.
    if (memoryBarWaiting)
      showMemoryBarError();
  }
  return false;
}

void KeyboardTreeView::showMemoryBarError() {
  memoryBarWaiting = false;
  emit notifyCategoryMemoryError();
}

const data::DataCategory *KeyboardTreeView::categoryOfTransfer(int psCategory, int number,
                                                              int *area) const {
  // Turns a number of the tone block back into the category's own area number, the reverse of the
  // choice made in requestAreaData. The output is written only on success.
  const auto ownArea = [number](const data::DataCategory *c, int *out) {
    const QList<int> numbers = c->toneBlockNumbers(number);
    const int own = c->ownBlockIndex();
    if (own < 0 || own >= numbers.size())
      return false;
    *out = numbers.at(own);
    return true;
  };
  int own = 0;
  // The tone categories share the TONE block; each has its own range of
  // tone numbers, so the category shown recognises its own results.
  if (category && category->transferPsCategory() == psCategory && ownArea(category, &own) &&
      own >= firstArea(category) && own <= lastArea(category)) {
    *area = own;
    return category;
  }
  const data::DataCategory *c = data::categoryFromPsCategory(psCategory, number);
  if (!c || !ownArea(c, &own))
    return nullptr;
  *area = own;
  return c;
}

void KeyboardTreeView::onFinishAreaDataLoad(QVariant result) {
  if (!result.canConvert<comm::AreaData>())
    return;
  const comm::AreaData data = result.value<comm::AreaData>();
  int area = 0;
  const data::DataCategory *c = categoryOfTransfer(data.category, data.number, &area);
  // A read that had already started when the user changed category still answers; its area number
  // must not be applied to the rows now shown.
  if (!c || c != category)
    return;
  const int own = c->ownBlockIndex();
  const QList<int> psCategories = c->psCategories();
  if (own < 0 || own >= psCategories.size())
    return;
  const int psCategory = psCategories.at(own);
  // Both entries go before the retry below, which inserts the area again; removing them afterwards
  // would erase the new request.
  pendingAreas.remove(area);
  areaReads.remove(area);
  const int row = area - firstArea(c);
  if (row < 0 || row >= itemModel()->rowCount())
    return;

  if (data.code != comm::CommandErrorCode::NoError) {
    // The count is spent even when the row turns out to be ignored and no new read is queued.
    if (allowLoadRetry()) {
      if (isConnected() && !isIgnored(row))
        requestAreaData(psCategory, area);
    } else {
      setPlaceholderRow(row, errorText());
      failRemainingLoadingRows();
    }
    return;
  }
  // The answer describes what the area held before the waiting send or clear, so the row keeps its
  // queued text.
  if (isIgnored(row))
    return;
  if (!data.exists) {
    // An empty name ends the loading as well: the row no longer says <Loading>, so it is not asked
    // for again.
    setAreaRow(row, blankIcon(), QString(), QString(), 0);
    return;
  }
  const QString name = c->isSettingCategory() ? c->displayName() : data.name;
  const bool tone = dynamic_cast<const data::ToneDataCategory *>(c) != nullptr;
  // Tones show the category's fixed size, while data.size goes into SizeRole unchanged for drags
  // and sends.
  const int shownSize = tone ? c->emptyDataSize() : data.size;
  const data::DataCategory *iconCategory = data::categoryFromPsCategory(psCategory, area);
  const QIcon icon = iconCategory ? iconCategory->largeIcon() : QIcon();
  // The lower bound of 0 matters because of the unsigned conversion: -1 would become
  // 18446744073709551615.
  setAreaRow(row, icon, name, sizeText(quint64(qMax(0, shownSize))), data.size);
}

// ----- memory bar

void KeyboardTreeView::reloadMemoryBar(const data::DataCategory *c) {
  if (!isConnected() || !c || c != data::PhraseDataCategory::instance()) {
    memoryBarWaiting = false;
    emit notifyMemoryDisplayRequired(false);
    return;
  }
  emit notifyCategoryTotalMemory(0);
  emit notifyMemoryDisplayRequired(true);
  // Set before the early return below. A waiting bar without a read is what makes
  // areaDataLoadTimerSlot call this method again later.
  memoryBarWaiting = true;
  // A transfer waiting, taken from the queue or running keeps the read
  // back.  The reject or series end that a finished send has just queued
  // does not: it runs first, and the read queued now runs after it.
  if (communicator->queue().countIncludingTaken(HeavyPriority) != 0 ||
      comm::BulkDumpCommand::isAnyTransferActive()) {
    // Read again when the transfers are over; once the reads of this
    // reload have given up, no read comes to end the busy bar.
    if (loadRetryCount > MaxLoadRetries)
      showMemoryBarError();
    return;
  }
  comm::CategoryMemoryCommandInfo info;
  info.memoryCategory = c->memoryCategoryNumber();
  info.areaCount = areaCountOf(c);
  const comm::CommandPtr command = communicator->enqueueCategoryMemoryRead(
      c->psCategory(), QVariant::fromValue(info), this,
      SLOT(onFinishCategoryMemoryLoad(QVariant)));
  memoryRead = command.toWeakRef();
  emit keyboardReadQueued();
}

int KeyboardTreeView::memoryPercentage(qint64 used, qint64 total) {
  if (used <= 0)
    return 0;
  // Multiplied first, in 64 bits: 30000000 * 100 no longer fits a 32-bit int. For example 500 of
  // 2000 gives 25, 1 of 1000 gives 0 and is shown as 1, and 2000 of 2000 is shown as 99.
  const qint64 percent = used * 100 / total;
  if (percent < 1)
    return 1;
  return percent >= 100 ? 99 : int(percent);
}

void KeyboardTreeView::onFinishCategoryMemoryLoad(QVariant result) {
  comm::CategoryMemoryCommandResult r; // {13, 0, 0, 65}: a failure
  // A result of another type leaves the default in place, which carries an error code and so takes
  // the failure path.
  if (result.canConvert<comm::CategoryMemoryCommandResult>())
    r = result.value<comm::CategoryMemoryCommandResult>();
  qint64 used = r.usedSize;
  qint64 total = r.totalSize;
  bool failed = r.code != comm::CommandErrorCode::NoError;
  if (!failed) {
    // Each area of the category takes n bytes of its own, which the bar
    // leaves out.
    const data::DataCategory *c = data::categoryFromPsCategory(r.category, 0);
    const int n = c ? c->memoryCategoryNumber() : -1;
    if (n > 0) {
      // With n = 4 and 100 areas, 400 is taken from both figures: 2400 used of 10000 becomes 2000
      // of 9600, shown as 20 percent.
      const qint64 reserved = qint64(n) * areaCountOf(c);
      used -= reserved;
      total -= reserved;
    }
    used = qMax<qint64>(0, used);
    total = qMax<qint64>(0, total);
    // memoryPercentage divides by the total, so zero is handled as a failed read.
    if (total == 0) {
      qDebug() << "Category Memory Total is Zero!";
      failed = true;
    }
  }
  if (failed) {
    // This read's own failure decides the bar here.
    memoryBarWaiting = false;
    // With the waiting flag already cleared, allowLoadRetry does not report the bar's error
    // itself, so giving up emits it once, from the branch below.
    if (allowLoadRetry()) {
      reloadMemoryBar(category);
    } else {
      showMemoryBarError();
      failRemainingLoadingRows();
    }
    return;
  }
  memoryBarWaiting = false;
  emit requireCategoryMemoryReset();
  emit notifyCategoryTotalMemory(100);
  emit notifyCategoryCurrentMemory(memoryPercentage(used, total));
  emit notifyCategoryMemoryOk();
}

// ----- dragging

data::MimeData *KeyboardTreeView::createMimeData(const QModelIndexList &indexes) {
  if (!category)
    return nullptr;
  const int first = firstArea(category);
  // A selected row brings one index per selected column; the set reduces them to one area each.
  // Its iteration order is unspecified, so itemNumbers is not sorted.
  QSet<int> areas;
  for (const QModelIndex &index : indexes) {
    const int area = index.row() + first;
    if (!isAreaEmpty(area))
      areas.insert(area);
  }
  if (areas.isEmpty())
    return nullptr;
  auto *payload = new data::MimeData(this);
  for (int area : qAsConst(areas)) {
    payload->itemNumbers.append(area);
    payload->areaItems.insert(area, readAreaItem(area - first));
  }
  payload->category = category;
  // Setting data can be dragged out but not thrown away, matching the refusal in beginAreaClear.
  payload->deletable = !category->isSettingCategory();
  return payload;
}

QPixmap KeyboardTreeView::dragPixmap(const QModelIndexList &) const {
  return category ? category->largeIcon().pixmap(24, 24) : QPixmap();
}

bool KeyboardTreeView::acceptsFileName(const QString &fileName) const {
  if (!category)
    return false;
  // suffix() is the part after the last dot, so "a.b.mid" is looked up as ".MID". The category's
  // extensions must be in upper case with their dot to match.
  const QString suffix = QFileInfo(fileName).suffix();
  return !suffix.isEmpty() &&
         category->extensions().contains(QLatin1Char('.') + suffix.toUpper());
}

// Refuses rows whose contents are unknown or about to change. An invalid index is not refused
// here; handleDrop ignores it.
bool KeyboardTreeView::rejectsDropAt(const QModelIndex &index) const {
  if (!index.isValid())
    return false;
  const QString name = cellText(index.row(), NameColumn);
  return name == loadingText() || name == errorText() || isIgnored(index.row());
}

void KeyboardTreeView::handleInternalDrop(const QModelIndex &, const QMimeData *) {
  // Areas are not rearranged by dragging inside the list.
}

} // namespace gui
} // namespace lorb
} // namespace kiv

#pragma once
// The list of the connected keyboard's user areas of one data category.
//
// One row per area: its label, the stored item's name and its size.  Rows
// start as "<Loading>" and are read from the keyboard a few at a time, only
// those on screen (and five on either side), once the list has been at rest
// for 100 ms.  For the phrase category the view also reports how much of the
// keyboard's phrase memory is used.  Files dropped on rows are sent to the
// areas below the drop point, areas thrown on the trash are cleared, and
// the view follows its bulk sends to the end of their series.

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWeakPointer>

#include "lb/source/comm/abstractcommand.h"
#include "lb/source/comm/commanderrorcode.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/mimedata.h"
#include "lb/source/gui/basetreeview.h"

namespace kiv {
namespace lorb {
namespace comm {
class KeyboardCommunicator;
struct BulkTargetCheck;
} // namespace comm
namespace etc {
class GenericChecker;
}
namespace data {
class DataPackage;
}
namespace gui {

class KeyboardTreeView : public RemoteTreeView {
  Q_OBJECT
public:
  // Texts of rows that show no data.
  static QString loadingText() { return QStringLiteral("<Loading>"); }
  static QString queuedText() { return QStringLiteral("<Queued>"); }
  static QString errorText() { return QStringLiteral("<Error>"); }
  // Failed reads retried per reload before the view gives up.
  static constexpr int MaxLoadRetries = 4;
  // Rows read beyond the visible ones, on either side.
  static constexpr int LoadMargin = 5;

  explicit KeyboardTreeView(QWidget *parent = nullptr);
  ~KeyboardTreeView() override;

  // Set by the main window: the way to the keyboard and the question asked
  // before data in an area is replaced.
  comm::KeyboardCommunicator *communicator = nullptr;
  etc::GenericChecker *replaceChecker = nullptr;

  // Validates one file and queues its send into the area (a null category
  // means the category shown).
  virtual void beginBulkSend(const QString &path, const data::DataCategory *category, int area);
  // Queues the clearing of one area of the category shown.
  virtual void beginAreaClear(int area);

  // Whether the area holds data as shown (rows still loading count as
  // empty).
  bool isAreaEmpty(int area) const;
  // The row as the drag payload and the bulk send carry it.
  data::AreaItem readAreaItem(int row) const;
  // Rows waiting for a send or clear, per category.
  QSet<int> ignoredRowsOf(const data::DataCategory *category) const {
    return ignoredRows.value(category);
  }
  // The memory bar's figure: used * 100 / total in whole percent, where any
  // use below 1 % shows 1 and a full memory shows 99.  total must be > 0.
  static int memoryPercentage(qint64 used, qint64 total);
  // How long the list must rest before its rows are read (100 ms).
  void setLoadDelay(int ms) { areaDataTimer.setInterval(ms); }
  // Reads of rows or of the memory bar that this list queued and that have
  // not been answered (nor dropped from the queue).
  bool hasQueuedReads() const;

public slots:
  virtual void reload(kiv::lorb::data::const_DataCategory *category);
  virtual void reload();
  virtual void applyDataPackage(const kiv::lorb::data::DataPackage *package);
  virtual void clearSelectedArea();
  void sendToTrash() override;
  virtual void reloadMemoryBar(kiv::lorb::data::const_DataCategory *category);
  void clearIgnoreRow();
  void procForBulkSessionIsEndWithNoError();

signals:
  void commandStarted(QVariant title);
  void commandProgress(int done, int total);
  void commandFinished(QVariant result);
  void newCommandRegistered();
  void areaDeleteFinished();
  void notifyMemoryDisplayRequired(bool visible);
  void notifyCategoryCurrentMemory(int percent);
  void notifyCategoryTotalMemory(int total);
  void notifyCategoryMemoryOk();
  void notifyCategoryMemoryError();
  void requireCategoryMemoryReset();
  void notifyError(kiv::lorb::comm::CommandErrorCode::T code, QString text);
  // A read of a row or of the memory bar was queued: something that holds
  // the keyboard (a converted tone's load wait) now holds this list too.
  void keyboardReadQueued();

protected:
  void handleDrop(const QModelIndex &index, const QMimeData *data) override;
  data::MimeData *createMimeData(const QModelIndexList &indexes) override;
  QPixmap dragPixmap(const QModelIndexList &indexes) const override;
  bool rejectsDropAt(const QModelIndex &index) const override;
  bool acceptsFileName(const QString &fileName) const override;
  void handleInternalDrop(const QModelIndex &index, const QMimeData *data) override;
  // Every event of the viewport (paint, scroll, resize, mouse) restarts the
  // rest timer.
  bool viewportEvent(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private slots:
  void emitCommandProgress(int a, int b);
  void onStartBulkSend(QVariant info);
  void onFinishBulkSend(QVariant result);
  void onFinishAreaDataLoad(QVariant result);
  void onFinishCategoryMemoryLoad(QVariant result);
  void areaDataLoadTimerSlot();

private:
  int firstArea(const data::DataCategory *category) const;
  int lastArea(const data::DataCategory *category) const;
  int areaCountOf(const data::DataCategory *category) const;
  QString areaLabelOf(const data::DataCategory *category, int row) const;
  bool isConnected() const;
  bool isIgnored(int row) const;

  void requestAreaData(int psCategory, int area);
  // One failed read: whether it may be retried.  The fifth failure since
  // the reload drops this view's queued reads and shows "Communication
  // Error" once.
  bool allowLoadRetry();
  // Drops the reads this view has queued and that have not started; the
  // commands other parts queued at the same priority stay.
  void dropOwnQueuedReads();
  void failRemainingLoadingRows();
  void showQueuedRowsAsLoading();
  // Ends a memory bar that waits for its read: "<Error>" in place of the
  // busy bar.
  void showMemoryBarError();

  void setPlaceholderRow(int row, const QString &text);
  void setAreaRow(int row, const QIcon &icon, const QString &name, const QString &sizeShown,
                  int rawSize);
  void showRowQueued(const data::DataCategory *category, int row);
  QString cellText(int row, int column) const;
  // Shares the width between the columns: the area labels keep their
  // width, the Size column is 13 "M" wide while there is room and no
  // narrower than its widest text, the Data Name column takes the rest but
  // never less than its header needs.
  void fitColumns();

  // The category and own area number of a transfer's PS category and
  // number (the TONE block's for the tone categories).  The category shown
  // is tried first, by its own numbering; else the factory decides.  Null
  // when neither knows the pair.
  const data::DataCategory *categoryOfTransfer(int psCategory, int number, int *area) const;
  // The row of a bulk-send result in its own category (its PS category and
  // area are those of the transfer block).  -1 when it names no category.
  int resultRow(int psCategory, int area, const data::DataCategory **category) const;
  void reportSendError(comm::CommandErrorCode::T code, const data::DataCategory *category,
                       int row);
  void queueSend(const QList<comm::BulkBlock> &blocks, const QString &title,
                 etc::GenericChecker *checker, const comm::BulkTargetCheck &check,
                 const QString &lcdImage);

  QMap<const data::DataCategory *, QSet<int>> ignoredRows;
  int loadRetryCount = 0;
  QTimer areaDataTimer;
  QSet<int> pendingAreas;
  // The width the widest size text shown since the reload needs.
  int widestSizeText = 0;
  // The reads this view queued (per area, and the memory read), so that a
  // reload takes back its own and nobody else's, and so that a read dropped
  // by someone else (a page change empties the whole queue) is asked again.
  QHash<int, QWeakPointer<comm::AbstractCommand>> areaReads;
  QWeakPointer<comm::AbstractCommand> memoryRead;
  // The memory bar shows busy and waits for a read's result: set when the
  // bar is shown for a read, cleared when the result (or its error) is
  // shown or the bar is hidden.
  bool memoryBarWaiting = false;
};

} // namespace gui
} // namespace lorb
} // namespace kiv

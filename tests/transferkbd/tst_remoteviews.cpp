// The small keyboard-side pieces: the stack that switches between the
// keyboard-side lists, the progress-bar cell painter of the area list, and
// the audio recorder's list, which shows and does nothing.

#include "tests/support/testmain.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionProgressBar>
#include <QTreeView>

#include <memory>

#include "lb/source/data/mimedata.h"
#include "lb/source/gui/droptargets.h"
#include "lb/source/gui/transfer/audiorecorderdatatreeview.h"
#include "lb/source/gui/transfer/keyboardtreeviewdelegate.h"
#include "lb/source/gui/transfer/remotetreeviewstackedwidget.h"

using namespace kiv::lorb;

class TestRemoteViews : public QObject {
  Q_OBJECT

  // Paints a 200 x 24 cell at (10, 6) with the delegate on a white image.
  static QImage paintedCell(QWidget *list, QAbstractItemDelegate *delegate) {
    QImage image(220, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = QRect(10, 6, 200, 24);
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("Phrase 1"));
    QPainter painter(&image);
    delegate->paint(&painter, option, model.index(0, 0));
    return image;
  }

private slots:
  // ----- the stack of keyboard-side lists

  void stackShowsThePageOfEachSlot_data() {
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<int>("page");
    QTest::newRow("package") << QByteArray("goToPackagePage") << 1;
    QTest::newRow("audio recorder") << QByteArray("goToAudioRecorderPage") << 2;
    QTest::newRow("normal") << QByteArray("goToNormalPage") << 0;
  }
  void stackShowsThePageOfEachSlot() {
    QFETCH(QByteArray, slot);
    QFETCH(int, page);
    gui::RemoteTreeViewStackedWidget stack;
    for (const char *name : {"keyboard", "package", "recorder"})
      stack.addWidget(new QLabel(QLatin1String(name)));
    // Start away from the page asked for.
    stack.setCurrentIndex((page + 1) % 3);
    QVERIFY(QMetaObject::invokeMethod(&stack, slot.constData()));
    QCOMPARE(stack.currentIndex(), page);
  }

  // ----- the area list's cell painter

  // It draws the list style's progress bar (0 to 100 at 35, "test" shown)
  // over the whole cell and nothing outside it, whatever the cell holds.
  void delegateDrawsTheStylesProgressBarOverTheCell() {
    QTreeView list;
    list.resize(240, 100);
    auto *delegate = new gui::KeyboardTreeViewDelegate(&list);
    QCOMPARE(delegate->parent(), static_cast<QObject *>(&list));
    const QImage painted = paintedCell(&list, delegate);

    QImage expected(painted.size(), painted.format());
    expected.fill(Qt::white);
    {
      QStyleOptionProgressBar bar;
      bar.initFrom(&list);
      bar.rect = QRect(10, 6, 200, 24);
      bar.minimum = 0;
      bar.maximum = 100;
      bar.progress = 35;
      bar.text = QStringLiteral("test");
      bar.textVisible = true;
      QPainter painter(&expected);
      list.style()->drawControl(QStyle::CE_ProgressBar, &bar, &painter, &list);
    }
    QCOMPARE(painted, expected);
    // Something was drawn, inside the cell only.
    QImage blank(painted.size(), painted.format());
    blank.fill(Qt::white);
    QVERIFY(painted != blank);
    for (int x = 0; x < painted.width(); ++x)
      QCOMPARE(painted.pixel(x, 2), qRgb(255, 255, 255));
    const QString shots = qEnvironmentVariable("VQ_SHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots))
      QVERIFY(painted.save(shots + QStringLiteral("/keyboardtreeviewdelegate.png")));
  }

  // ----- the audio recorder's list

  // Its payload is empty, comes from the list and may go to the trash; drops
  // of any kind and the trash change nothing.
  void recorderListCarriesAnEmptyPayloadAndIgnoresDrops() {
    gui::AudioRecorderDataTreeView list;
    auto *model = static_cast<QStandardItemModel *>(list.model());
    model->appendRow({new QStandardItem(QStringLiteral("Take 1")), new QStandardItem(QStringLiteral("1 byte"))});
    list.resize(300, 200);
    list.show();
    QVERIFY(list.acceptsExternalFiles());

    std::unique_ptr<data::MimeData> payload(list.createMimeData({model->index(0, 0)}));
    QVERIFY(payload);
    QCOMPARE(payload->source.data(), static_cast<QObject *>(&list));
    QVERIFY(payload->deletable);
    QVERIFY(payload->filePaths.isEmpty());
    QVERIFY(payload->itemNumbers.isEmpty());
    QVERIFY(payload->areaItems.isEmpty());
    QVERIFY(payload->cardAudioEntries.isEmpty());
    QVERIFY(!payload->category);
    QVERIFY(!payload->package);
    QVERIFY(payload->formats().isEmpty());
    // Nothing to drag still gives a payload.
    std::unique_ptr<data::MimeData> none(list.createMimeData({}));
    QVERIFY(none);

    // The trash label takes the payload and asks the list, which keeps its row.
    gui::TrashLabel trash;
    trash.setAcceptDrops(true);
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&trash, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPoint(2, 2), Qt::CopyAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&trash, &drop);
    QCOMPARE(model->rowCount(), 1);

    // Files dropped on its row and its own payload dropped back are ignored.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/nonexistent/take.wav"))});
    list.handleDrop(model->index(0, 0), &files);
    list.handleInternalDrop(model->index(0, 0), payload.get());
    list.sendToTrash();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Take 1"));
  }
};

VQ_TEST_MAIN(TestRemoteViews)
#include "tst_remoteviews.moc"

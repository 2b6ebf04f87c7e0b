// The card audio lists: listing the control file's entries of a card root
// (positions, titles, sizes, the empty and the failed card), the capacity
// figures, the drag payload, and deleting entries through the trash,
// including a deletion after the control file became unreadable.

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

#include "lb/source/data/mimedata.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/transfer/cardaudiotreeview.h"
#include "tests/support/testmain.h"
#include "tests/transfercard/cardtestutil.h"

using namespace cardtest;
using kiv::lorb::gui::CardAudioPlayOnlyTreeView;
using kiv::lorb::gui::CardAudioRecordableTreeView;
using kiv::lorb::gui::CardAudioTreeView;
using kiv::lorb::gui::MessageDialog;
using kiv::lorb::gui::RecordingMessagePresenter;

namespace {

constexpr qint32 MiB = 1024 * 1024;

// Each row as "position|title|size"; titles are kept padded to their field.
QStringList rows(const QTreeView &view) {
  QStringList out;
  const QAbstractItemModel *m = view.model();
  for (int r = 0; r < m->rowCount(); ++r)
    out << QStringLiteral("%1|%2|%3")
               .arg(m->index(r, 0).data().toString(), m->index(r, 1).data().toString().trimmed(),
                    m->index(r, 2).data().toString());
  return out;
}


// The names of the control file's entries, in file order.
QStringList entryNames(const CardAudioControlFile &file) {
  QStringList names;
  for (const CardAudioEntry &e : file.entries())
    names << e.name;
  return names;
}

QByteArray fileBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCardAudioList : public QObject {
  Q_OBJECT

  std::shared_ptr<RecordingMessagePresenter> m_presenter;

  QStringList shownTexts() const {
    QStringList texts;
    for (const auto &box : m_presenter->shown)
      texts << box.text;
    return texts;
  }

private slots:
  void initTestCase() { MessageDialog::createInstance(); }
  void init() {
    m_presenter = std::make_shared<RecordingMessagePresenter>();
    MessageDialog::setPresenter(m_presenter);
    MessageDialog::setEnabled(true);
  }
  void cleanup() { MessageDialog::setPresenter(nullptr); }

  // Positions count every entry of the control file; each list shows its
  // own kind; a list without entries of its kind shows "No Data".
  void listing_data() {
    QTest::addColumn<QList<int>>("rates");
    QTest::addColumn<QStringList>("playOnly");
    QTest::addColumn<QStringList>("recordable");
    QTest::newRow("recorded, imported, imported")
        << QList<int>{0, 1, 2} << QStringList{"2|Title 1|1 MB", "3|Title 2|1 MB"}
        << QStringList{"1|Title 0|1 MB"};
    QTest::newRow("recordings only") << QList<int>{0, 0} << QStringList{"-|No Data|-"}
                                     << QStringList{"1|Title 0|1 MB", "2|Title 1|1 MB"};
    QTest::newRow("empty control file") << QList<int>{} << QStringList{"-|No Data|-"}
                                        << QStringList{"-|No Data|-"};
  }
  void listing() {
    QFETCH(QList<int>, rates);
    QFETCH(QStringList, playOnly);
    QFETCH(QStringList, recordable);
    Card card;
    QList<CardAudioEntry> entries;
    for (int i = 0; i < rates.size(); ++i)
      entries << entry(QStringLiteral("F%1").arg(i), rates.at(i), 1000,
                       QStringLiteral("Title %1").arg(i));
    QVERIFY(card.write(entries));
    DiskSpace space(10 * MiB, 100 * MiB);

    CardAudioPlayOnlyTreeView play;
    CardAudioRecordableTreeView rec;
    QSignalSpy succeeded(&play, &CardAudioTreeView::cardLoadSucceeded);
    QSignalSpy current(&play, &CardAudioTreeView::notifyAudioSizeCurrent);
    play.reload(card.rootDir());
    rec.reload(card.rootDir());
    QCOMPARE(rows(play), playOnly);
    QCOMPARE(rows(rec), recordable);
    QCOMPARE(succeeded.count(), 1);
    QVERIFY(play.isEnabled());
    QCOMPARE(play.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("File"));
    QCOMPARE(play.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Data Name"));
    QCOMPARE(play.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Size"));
    // The last column never takes a selection; "No Data" takes none at all.
    QVERIFY(!(play.model()->flags(play.model()->index(0, 2)) & Qt::ItemIsSelectable));
    if (!playOnly.first().startsWith(QLatin1String("-|"))) {
      QCOMPARE(play.model()->index(0, 0).data(Qt::TextAlignmentRole).toInt(),
               int(Qt::AlignRight | Qt::AlignVCenter));
      QCOMPARE(play.model()->index(0, 2).data(Qt::TextAlignmentRole).toInt(),
               int(Qt::AlignRight | Qt::AlignVCenter));
    } else {
      QVERIFY(!(play.model()->flags(play.model()->index(0, 0)) & Qt::ItemIsSelectable));
      QCOMPARE(current.last().first().toInt(), 0);
    }
    // reload() lists the same card again.
    play.reload();
    QCOMPARE(rows(play), playOnly);
  }

  void sizeText_data() {
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << quint64(0) << QStringLiteral("0 MB");
    QTest::newRow("under one MiB") << quint64(500000) << QStringLiteral("1 MB");
    QTest::newRow("just under 3 MiB") << quint64(3145727) << QStringLiteral("2 MB");
    QTest::newRow("4 GiB - 1") << quint64(0xFFFFFFFFu)
                               << QLocale::system().toString(4095) + QStringLiteral(" MB");
  }
  void sizeText() {
    QFETCH(quint64, bytes);
    QFETCH(QString, text);
    CardAudioPlayOnlyTreeView view;
    QCOMPARE(view.sizeText(bytes), text);
  }

  // total = (listed + free) in MiB, current = listed in MiB; anything
  // between nothing and one MiB counts as one.
  void capacity_data() {
    QTest::addColumn<quint64>("freeBytes");
    QTest::addColumn<QList<qint32>>("sizes");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("current");
    QTest::newRow("10 free, 5 used") << quint64(10 * MiB) << QList<qint32>{2 * MiB, 3 * MiB} << 15
                                     << 5;
    QTest::newRow("tiny") << quint64(1000) << QList<qint32>{1000} << 1 << 1;
    QTest::newRow("full card") << quint64(0) << QList<qint32>{0} << 0 << 0;
    // Data sizes are unsigned 32-bit.
    QTest::newRow("3 GiB entry") << quint64(MiB) << QList<qint32>{qint32(0xC0000000u)} << 3073
                                 << 3072;
  }
  void capacity() {
    QFETCH(quint64, freeBytes);
    QFETCH(QList<qint32>, sizes);
    QFETCH(int, total);
    QFETCH(int, current);
    Card card;
    QList<CardAudioEntry> entries;
    for (int i = 0; i < sizes.size(); ++i)
      entries << entry(QStringLiteral("F%1").arg(i), 2, sizes.at(i), QStringLiteral("T"));
    entries << entry(QStringLiteral("REC"), 0, 7 * MiB, QStringLiteral("Recording"));
    QVERIFY(card.write(entries));
    DiskSpace space(freeBytes, 64ull * 1024 * MiB);

    CardAudioPlayOnlyTreeView view;
    QSignalSpy reset(&view, &CardAudioTreeView::requireAudioSizeReset);
    QSignalSpy totalSpy(&view, &CardAudioTreeView::notifyAudioSizeTotal);
    QSignalSpy currentSpy(&view, &CardAudioTreeView::notifyAudioSizeCurrent);
    view.reload(card.rootDir());
    QCOMPARE(reset.count(), 1);
    QCOMPARE(totalSpy.count(), 1);
    QCOMPARE(totalSpy.first().first().toInt(), total);
    QCOMPARE(currentSpy.count(), 1);
    QCOMPARE(currentSpy.first().first().toInt(), current);
  }

  // Anything that is not a readable card with a plausible volume fails:
  // one empty row, the list disabled, no capacity.
  void failures_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("root missing") << QStringLiteral("root");
    QTest::newRow("no audio folder") << QStringLiteral("folder");
    QTest::newRow("no control file") << QStringLiteral("control");
    QTest::newRow("malformed control file") << QStringLiteral("malformed");
    QTest::newRow("volume size zero") << QStringLiteral("zero");
    QTest::newRow("free above total") << QStringLiteral("free");
    // An entry whose name would reach out of the audio folder refuses the
    // whole control file, so no row, drag or deletion can point there.
    QTest::newRow("entry naming a file outside the folder") << QStringLiteral("escape");
  }
  void failures() {
    QFETCH(QString, kind);
    Card card;
    QVERIFY(card.write({entry(QStringLiteral("A"), 2, 10, QStringLiteral("A"))}));
    DiskSpace space(MiB, 10 * MiB);
    QDir root = card.rootDir();
    if (kind == QLatin1String("root"))
      root = QDir(card.root.filePath(QStringLiteral("gone")));
    else if (kind == QLatin1String("folder"))
      QVERIFY(card.audio().removeRecursively() || !card.audio().exists());
    else if (kind == QLatin1String("control")) {
      kiv::lorb::etc::unhideAndUnprotectFile(card.controlPath());
      QVERIFY(QFile::remove(card.controlPath()));
    } else if (kind == QLatin1String("malformed")) {
      kiv::lorb::etc::unhideAndUnprotectFile(card.controlPath());
      QVERIFY(wavtest::writeFile(card.controlPath(), QByteArray(33, 'x')));
    } else if (kind == QLatin1String("escape")) {
      kiv::lorb::etc::unhideAndUnprotectFile(card.controlPath());
      const CardAudioEntry outside = entry(QStringLiteral("../A"), 2, 10, QStringLiteral("A"));
      QVERIFY(wavtest::writeFile(card.controlPath(),
                                 outside.toBytes() + CardAudioTrailer::init(0, 1).toBytes()));
    } else if (kind == QLatin1String("zero"))
      space.set(0, 0);
    else if (kind == QLatin1String("free"))
      space.set(11 * MiB, 10 * MiB);

    CardAudioPlayOnlyTreeView view;
    QSignalSpy failed(&view, &CardAudioTreeView::cardLoadFailed);
    QSignalSpy succeeded(&view, &CardAudioTreeView::cardLoadSucceeded);
    QSignalSpy total(&view, &CardAudioTreeView::notifyAudioSizeTotal);
    view.reload(root);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(succeeded.count(), 0);
    QCOMPARE(total.count(), 0);
    QVERIFY(!view.isEnabled());
    QCOMPARE(rows(view), QStringList{QStringLiteral("||")});
    QVERIFY(m_presenter->shown.isEmpty());

    // The next good card enables the list again.
    space.set(MiB, 10 * MiB);
    Card good;
    QVERIFY(good.write({entry(QStringLiteral("B"), 1, 10, QStringLiteral("Bee"))}));
    view.reload(good.rootDir());
    QVERIFY(view.isEnabled());
    QCOMPARE(rows(view), QStringList{QStringLiteral("1|Bee|1 MB")});
  }

  // The payload carries the dragged entries and their files side by side;
  // an empty recording slot gives nothing, a recording with data may be
  // copied but not thrown away.
  void dragPayload() {
    Card card;
    QVERIFY(card.write({entry(QStringLiteral("REC0"), 0, 0, QStringLiteral("Empty")),
                        entry(QStringLiteral("REC1"), 0, 500, QStringLiteral("Take")),
                        entry(QStringLiteral("IMP0"), 2, 500, QStringLiteral("Song A")),
                        entry(QStringLiteral("IMP1"), 1, 500, QStringLiteral("Song B"))}));
    DiskSpace space(MiB, 10 * MiB);
    CardAudioPlayOnlyTreeView play;
    play.reload(card.rootDir());
    selectRows(&play, {1, 0});
    std::unique_ptr<kiv::lorb::data::MimeData> payload(
        play.createMimeData(play.selectionModel()->selectedIndexes()));
    QVERIFY(payload);
    QCOMPARE(payload->source.data(), &play);
    QVERIFY(payload->deletable);
    QCOMPARE(payload->filePaths,
             (QStringList{card.audio().absoluteFilePath(QStringLiteral("IMP1.WAV")),
                          card.audio().absoluteFilePath(QStringLiteral("IMP0.WAV"))}));
    QCOMPARE(payload->cardAudioEntries.size(), 2);
    QCOMPARE(payload->cardAudioEntries.at(0).title.trimmed(), QStringLiteral("Song B"));
    QVERIFY(!play.dragPixmap(play.selectionModel()->selectedIndexes()).isNull());

    CardAudioRecordableTreeView rec;
    rec.reload(card.rootDir());
    selectRows(&rec, {0});
    QVERIFY(!rec.createMimeData(rec.selectionModel()->selectedIndexes()));
    selectRows(&rec, {0, 1});
    payload.reset(rec.createMimeData(rec.selectionModel()->selectedIndexes()));
    QVERIFY(payload);
    QVERIFY(!payload->deletable);
    QCOMPARE(payload->cardAudioEntries.size(), 1);
    QCOMPARE(payload->cardAudioEntries.first().name, QStringLiteral("REC1"));
  }

  // The recordable list keeps the height of a header and five rows.
  void recordableHeight() {
    Card card;
    QVERIFY(card.write({entry(QStringLiteral("REC1"), 0, 500, QStringLiteral("Take"))}));
    DiskSpace space(MiB, 10 * MiB);
    CardAudioRecordableTreeView rec;
    rec.show();
    rec.reload(card.rootDir());
    QCOMPARE(rec.minimumHeight(), rec.maximumHeight());
    QVERIFY(rec.minimumHeight() >= 5 * rec.iconSize().height());
  }

  void deleteEntries() {
    Card card;
    const QList<CardAudioEntry> entries{entry(QStringLiteral("REC0"), 0, 10, QStringLiteral("R")),
                                        entry(QStringLiteral("A"), 2, 10, QStringLiteral("A")),
                                        entry(QStringLiteral("B"), 2, 10, QStringLiteral("B")),
                                        entry(QStringLiteral("C"), 1, 10, QStringLiteral("C"))};
    QVERIFY(card.write(entries));
    DiskSpace space(MiB, 10 * MiB);
    CardAudioPlayOnlyTreeView view;
    view.reload(card.rootDir());
    QSignalSpy reload(&view, &CardAudioTreeView::allReloadRequired);
    selectRows(&view, {2, 0});
    view.sendToTrash();
    QCOMPARE(reload.count(), 1);
    QVERIFY(!QFile::exists(card.filePath(entries.at(1))));
    QVERIFY(!QFile::exists(card.filePath(entries.at(3))));
    QVERIFY(QFile::exists(card.filePath(entries.at(2))));
    QVERIFY(QFile::exists(card.filePath(entries.at(0))));
    QCOMPARE(entryNames(card.read()), (QStringList{"REC0", "B"}));
    // Protected again after the write.
    QVERIFY(!(QFileInfo(card.controlPath()).permissions() & QFile::WriteOwner));
    QCoreApplication::processEvents();
    QVERIFY(m_presenter->shown.isEmpty());

    // Nothing selected: nothing happens.
    QSignalSpy again(&view, &CardAudioTreeView::allReloadRequired);
    view.selectionModel()->clearSelection();
    view.sendToTrash();
    QCOMPARE(again.count(), 0);
  }

  // The first failing deletion ends the loop; entries whose files are gone
  // are pruned, the rest stays, and the control file is written.
  void deleteStopsAtMissingFile() {
    Card card;
    const QList<CardAudioEntry> entries{entry(QStringLiteral("A"), 2, 10, QStringLiteral("A")),
                                        entry(QStringLiteral("B"), 2, 10, QStringLiteral("B"))};
    QVERIFY(card.write(entries));
    DiskSpace space(MiB, 10 * MiB);
    CardAudioPlayOnlyTreeView view;
    view.reload(card.rootDir());
    QVERIFY(QFile::remove(card.filePath(entries.at(0))));
    selectRows(&view, {0, 1});
    view.sendToTrash();
    QVERIFY(QFile::exists(card.filePath(entries.at(1))));
    QCOMPARE(entryNames(card.read()), QStringList{"B"});
    QTRY_COMPARE(shownTexts(), QStringList{QStringLiteral("File Write Error")});
  }

  // When the fresh read of the control file fails, nothing is deleted and
  // the card's control file is left exactly as it is.
  void deleteAfterFailedReread_data() {
    QTest::addColumn<bool>("malformed");
    QTest::newRow("control file gone") << false;
    QTest::newRow("control file malformed") << true;
  }
  void deleteAfterFailedReread() {
    QFETCH(bool, malformed);
    Card card;
    const QList<CardAudioEntry> entries{entry(QStringLiteral("A"), 2, 10, QStringLiteral("A")),
                                        entry(QStringLiteral("B"), 2, 10, QStringLiteral("B"))};
    QVERIFY(card.write(entries));
    DiskSpace space(MiB, 10 * MiB);
    CardAudioPlayOnlyTreeView view;
    view.reload(card.rootDir());
    QCOMPARE(rows(view).size(), 2);

    kiv::lorb::etc::unhideAndUnprotectFile(card.controlPath());
    QByteArray before;
    if (malformed) {
      // A good first entry, then a broken record: the read fails after it.
      before = entries.at(1).toBytes() + QByteArray(32, '\x01');
      QVERIFY(wavtest::writeFile(card.controlPath(), before));
    } else {
      QVERIFY(QFile::remove(card.controlPath()));
    }
    QSignalSpy reload(&view, &CardAudioTreeView::allReloadRequired);
    selectRows(&view, {0, 1});
    view.sendToTrash();
    QCOMPARE(reload.count(), 1);
    QVERIFY(QFile::exists(card.filePath(entries.at(0))));
    QVERIFY(QFile::exists(card.filePath(entries.at(1))));
    QCOMPARE(QFile::exists(card.controlPath()), malformed);
    if (malformed)
      QCOMPARE(fileBytes(card.controlPath()), before);
    QTRY_COMPARE(shownTexts(), QStringList{QStringLiteral("File Read Error")});
  }

  // Neither the recordable list nor a list without communicator acts on
  // drops; the recordable list deletes nothing.
  void inertLists() {
    Card card;
    const QList<CardAudioEntry> entries{entry(QStringLiteral("R"), 0, 10, QStringLiteral("R"))};
    QVERIFY(card.write(entries));
    DiskSpace space(MiB, 10 * MiB);
    CardAudioRecordableTreeView rec;
    rec.reload(card.rootDir());
    selectRows(&rec, {0});
    QSignalSpy reload(&rec, &CardAudioTreeView::allReloadRequired);
    rec.sendToTrash();
    QCOMPARE(reload.count(), 0);
    QVERIFY(QFile::exists(card.filePath(entries.at(0))));

    CardAudioPlayOnlyTreeView play;
    play.reload(card.rootDir());
    QSignalSpy registered(&play, &CardAudioTreeView::newCommandRegistered);
    kiv::lorb::data::MimeData payload(nullptr);
    payload.filePaths << wavtest::fixture(QStringLiteral("sine_44100_stereo_16.wav"));
    play.handleDrop(QModelIndex(), &payload);
    QCOMPARE(registered.count(), 0);
  }
};

VQ_TEST_MAIN(TestCardAudioList)
#include "tst_cardaudiolist.moc"

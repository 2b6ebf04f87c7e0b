// Keyboard areas dragged onto the PC folder list and received from the
// emulated keyboard: one command and one data file per area, names made
// safe and unique, the end of the series after the last receive, the
// folder probe, failures and cancels; and package items written out.

#include "tests/support/testmain.h"

#include <QDate>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/settings.h"
#include "lb/source/file/packagefile.h"
#include "lb/source/file/vdfile.h"
#include "lb/source/gui/droptargets.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/transfer/localtreeview.h"
#include "lb/source/gui/waitingnotifierwindow.h"
#include "tests/emu/emufixture.h"
#include "tests/support/unwritablefolder.h"
#include "tests/transferpc/transfertestutil.h"

#include <cerrno>
#include <cstring>

using namespace kiv::lorb;
using gui::MessageDialog;
using transfertest::Area;
using transfertest::AreaList;

namespace {

constexpr int WaitMs = 20000;
// The answers of the emulated keyboard are awaited with the program's own
// time-outs (a busy machine may answer late); a session answer that the
// keyboard holds back for good is waited for briefly.
constexpr int HeldBackHandshakeMs = 400;

const data::DataCategory *melody() { return data::MelodyDataCategory::instance(); }

// Emits the progress panel's cancel request.
class CancelSource : public QObject {
  Q_OBJECT
signals:
  void cancelRequested();
};

} // namespace

class TestPcReceive : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture m_fx;
  QTemporaryDir m_dir;
  std::unique_ptr<etc::Settings> m_settings;
  std::unique_ptr<gui::PcTreeView> m_view;
  std::shared_ptr<gui::RecordingMessagePresenter> m_messages;
  CancelSource m_cancel;

  QDir folder() const { return QDir(m_settings->dataDirectory); }
  const data::KeyboardInfo *model() const { return data::KeyboardInfo::current.load(); }

  // Puts an item into the keyboard's area of the category (all its blocks).
  void storeArea(const data::DataCategory *category, int area, const QString &name,
                 const QList<QByteArray> &bodies) {
    const QList<int> categories = category->psCategories();
    const QList<int> numbers = category->blockNumbers(category->ownBlockIndex(), area);
    for (int i = 0; i < categories.size(); ++i)
      m_fx.bulk->setArea(categories.at(i), 1, numbers.at(i), bodies.value(i), name);
  }

  QStringList shownTexts() const {
    QStringList texts;
    for (const gui::MessageBoxSpec &spec : m_messages->shown)
      texts << spec.text;
    return texts;
  }

  // Drags the rows of an area list onto the PC list with the mouse.
  void dragAreas(AreaList &areas, const QList<int> &rows) {
    areas.show();
    for (int row : rows)
      areas.selectionModel()->select(areas.model()->index(row, 0), QItemSelectionModel::Select);
    transfertest::dragOnto(m_view.get());
    transfertest::dragSelection(&areas, rows.first());
  }

private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    MessageDialog::createInstance();
    gui::WaitingNotifierWindow::setSuppressed(true);
    m_fx.install(kiv::emu::EmuFixture::answeredOptions(true));
    data::KeyboardInfo::current = data::KeyboardInfo::find("RT-9K", 35520);
    QVERIFY(m_fx.createCommunicator());
    QVERIFY(model());
  }
  void cleanupTestCase() {
    m_view.reset();
    MessageDialog::setPresenter(nullptr);
    m_fx.uninstall();
  }
  void init() {
    static int round = 0;
    const QString data = m_dir.filePath(QStringLiteral("data%1").arg(++round));
    m_settings = std::make_unique<etc::Settings>(m_dir.filePath(QStringLiteral("s%1.ini").arg(round)));
    m_settings->dataDirectory = data;
    m_messages = std::make_shared<gui::RecordingMessagePresenter>();
    m_messages->defaultAnswer = QMessageBox::Ok;
    MessageDialog::setPresenter(m_messages);
    MessageDialog::setEnabled(true);
    m_view = std::make_unique<gui::PcTreeView>();
    m_view->setSettings(m_settings.get());
    m_view->setCommunicator(m_fx.comm.get());
    m_view->setCancelSource(&m_cancel, SIGNAL(cancelRequested()));
    m_view->resize(400, 300);
    m_view->show();
    m_view->reload(melody());
    m_fx.bulk->clearFaults();
    m_fx.bulk->clearTrace();
    comm::CommTiming::setHandshakeTimeoutMs(kiv::emu::EmuFixture::AnsweredHandshakeMs);
  }
  void cleanup() { gui::BaseTreeView::setDragRunner(nullptr); }

  // Three areas, two with the same name and one with characters no file
  // name may hold: three commands, three files, one end of the series.
  void threeAreasBecomeThreeFiles() {
    const int first = model()->firstAreaNumber(melody());
    const QList<Area> areas{{first + 0, QStringLiteral("Piano A   "), 153},
                            {first + 1, QStringLiteral("Piano A"), 153},
                            {first + 2, QStringLiteral("Bad:Name?"), 153}};
    for (int i = 0; i < areas.size(); ++i)
      storeArea(melody(), areas.at(i).number, areas.at(i).name, {QByteArray(153, char('a' + i))});
    QSignalSpy registered(m_view.get(), &gui::LocalTreeView::newCommandRegistered);
    QSignalSpy titles(m_view.get(), &gui::LocalTreeView::commandStarted);
    QSignalSpy finished(m_view.get(), &gui::LocalTreeView::commandFinished);
    QSignalSpy seriesEnded(m_view.get(), &gui::LocalTreeView::multipleBulkSendEndCommandStarted);

    AreaList list(melody(), areas);
    dragAreas(list, {0, 1, 2});
    QCOMPARE(registered.count(), 3);
    QVERIFY(QTest::qWaitFor([&] { return finished.count() == 3; }, WaitMs));
    QCOMPARE(titles.count(), 3);
    QCOMPARE(titles.at(0).at(0).toString(),
             QStringLiteral("Receiving from ") + melody()->displayName() + QStringLiteral(" Area ") +
                 model()->areaLabel(melody()->psCategory(), 1, 0));
    QCOMPARE(seriesEnded.count(), 1);
    QTRY_COMPARE(m_fx.bulk->seriesEnds().size(), 1);
    QCOMPARE(transfertest::names(m_view->listedPaths()),
             (QStringList{"Bad_Name_.QTN", "Piano A.QTN", "Piano A(2).QTN"}));
    QVERIFY(m_messages->shown.isEmpty());
    // The bytes of each area are the body of its file.
    const QByteArray stored = transfertest::readFile(folder().filePath("Piano A.QTN"));
    QCOMPARE(stored.mid(28), QByteArray(153, 'a'));
    // No probe file is left behind.
    QCOMPARE(folder().entryList({"*.dummy"}, QDir::Files).size(), 0);
  }

  // A drum tone comes as two blocks and makes one file holding both.
  void drumAreaKeepsBothBlocks() {
    const data::DataCategory *drum = data::DrumDataCategory::instance();
    m_view->reload(drum);
    const int area = model()->firstAreaNumber(drum);
    const QList<QByteArray> bodies{QByteArray(300, 'd'), QByteArray(200, 't')};
    storeArea(drum, area, QStringLiteral("Kit"), bodies);
    QSignalSpy finished(m_view.get(), &gui::LocalTreeView::commandFinished);
    AreaList list(drum, {{area, QStringLiteral("Kit"), 500}});
    dragAreas(list, {0});
    QVERIFY(QTest::qWaitFor([&] { return finished.count() == 1; }, WaitMs));
    QCOMPARE(transfertest::names(m_view->listedPaths()), QStringList{"Kit.QDR"});
    auto file = drum->newFile();
    QCOMPARE(file->load(folder().filePath("Kit.QDR")), file::FileOk);
    const file::BlockList blocks = file->blocks();
    QCOMPARE(blocks.size(), 2);
    QList<QByteArray> got;
    for (const file::Block &b : blocks)
      got << b.second;
    QVERIFY(got.contains(bodies.at(0)) && got.contains(bodies.at(1)));
  }

  // The two setting kinds are named after the model and the day.
  void settingNamedByModelAndDay() {
    const data::DataCategory *spec = data::SpecDataCategory::instance();
    m_view->reload(spec);
    const int area = model()->firstAreaNumber(spec);
    storeArea(spec, area, QStringLiteral("whatever"), {QByteArray(152, 's')});
    QSignalSpy finished(m_view.get(), &gui::LocalTreeView::commandFinished);
    AreaList list(spec, {{area, QStringLiteral("Spec"), 152}});
    dragAreas(list, {0});
    QVERIFY(QTest::qWaitFor([&] { return finished.count() == 1; }, WaitMs));
    dragAreas(list, {0});
    QVERIFY(QTest::qWaitFor([&] { return finished.count() == 2; }, WaitMs));
    const QString base = model()->modelName().trimmed() + QLatin1Char('_') +
                         QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    QCOMPARE(transfertest::names(m_view->listedPaths()),
             (QStringList{base + ".QST", base + "(2).QST"}));
  }

  // A folder that cannot be written: "File Write Error" for each area,
  // naming the file the area would have become and the system's reason;
  // nothing queued.
  void unwritableFolderQueuesNothing() {
    const QString blocker = m_dir.filePath(QStringLiteral("plainfile"));
    QVERIFY(transfertest::writeFile(blocker, "x"));
    m_settings->dataDirectory = blocker + QStringLiteral("/data");
    const int first = model()->firstAreaNumber(melody());
    QSignalSpy registered(m_view.get(), &gui::LocalTreeView::newCommandRegistered);
    AreaList list(melody(), {{first, "a", 153}, {first + 1, "b", 153}});
    dragAreas(list, {0, 1});
    QCOMPARE(registered.count(), 0);
    const QString told = QStringLiteral("File Write Error\n%1/%2.QTN could not be written: ") +
                         QString::fromLocal8Bit(std::strerror(ENOTDIR));
    QTRY_COMPARE(shownTexts(), (QStringList{told.arg(m_settings->dataDirectory, "a"),
                                            told.arg(m_settings->dataDirectory, "b")}));
    QVERIFY(m_fx.bulk->trace().isEmpty());
  }

  // A keyboard area dragged onto a folder the user may not write: the box
  // names the file the area would have become (by its data name, or by
  // model and day for the setting kinds) and the system's reason; nothing
  // is received and nothing is left in the folder.
  void readOnlyFolderNamesFileAndReason_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("fileName");
    const QString day = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    QTest::newRow("phrase") << "phrase" << "Groove 1  " << "Groove 1.QPH";
    QTest::newRow("melody, name no file may hold") << "melody" << "Bad:Name?" << "Bad_Name_.QTN";
    QTest::newRow("setting kind") << "setting" << "whatever" << "RT-9K_" + day + ".QST";
  }
  void readOnlyFolderNamesFileAndReason() {
    QFETCH(QString, kind);
    QFETCH(QString, dataName);
    QFETCH(QString, fileName);
    const data::DataCategory *category = kind == "phrase" ? static_cast<const data::DataCategory *>(
                                                                 data::PhraseDataCategory::instance())
                                         : kind == "setting" ? data::SpecDataCategory::instance()
                                                          : melody();
    m_view->reload(category);
    QVERIFY(QDir().mkpath(m_settings->dataDirectory));
    const int area = model()->firstAreaNumber(category);
    QSignalSpy registered(m_view.get(), &gui::LocalTreeView::newCommandRegistered);
    AreaList list(category, {{area, dataName, 150}});
    {
      vqtest::UnwritableFolder locked(m_settings->dataDirectory);
      QVERIFY(locked.isActive());
      dragAreas(list, {0});
    }
    QCOMPARE(registered.count(), 0);
    QTRY_COMPARE(shownTexts(), QStringList{QStringLiteral("File Write Error\n") + folder().filePath(fileName) +
                                           QStringLiteral(" could not be written: ") +
                                           QString::fromLocal8Bit(std::strerror(EACCES))});
    QVERIFY(m_fx.bulk->trace().isEmpty());
    QCOMPARE(folder().entryList(QDir::Files | QDir::Hidden), QStringList());
  }

  // The keyboard rejects the transfer: a reject goes back, the error is
  // shown, no file is written.
  void failedReceiveWritesNothing() {
    const int area = model()->firstAreaNumber(melody());
    storeArea(melody(), area, QStringLiteral("Gone"), {QByteArray(153, 'g')});
    kiv::emu::EmuBulkFault fault;
    fault.kind = kiv::emu::EmuBulkFault::Reject;
    fault.at = kiv::emu::EmuBulkFault::AtHbr;
    m_fx.bulk->addFault(fault);
    QSignalSpy finished(m_view.get(), &gui::LocalTreeView::commandFinished);
    AreaList list(melody(), {{area, "Gone", 153}});
    dragAreas(list, {0});
    QVERIFY(QTest::qWaitFor([&] { return finished.count() == 1; }, WaitMs));
    QTRY_COMPARE(m_messages->shown.size(), 1);
    QVERIFY(m_view->listedPaths().isEmpty());
  }

  // A receive cancelled from the progress panel writes nothing and says nothing.
  void canceledReceiveIsSilent() {
    const int area = model()->firstAreaNumber(melody());
    storeArea(melody(), area, QStringLiteral("Long"), {QByteArray(153, 'l')});
    kiv::emu::EmuBulkFault hold;
    hold.kind = kiv::emu::EmuBulkFault::DropReply;
    hold.at = kiv::emu::EmuBulkFault::AtSbs;
    hold.times = -1;
    m_fx.bulk->addFault(hold);
    comm::CommTiming::setHandshakeTimeoutMs(HeldBackHandshakeMs);
    QSignalSpy finished(m_view.get(), &gui::LocalTreeView::commandFinished);
    QSignalSpy started(m_view.get(), &gui::LocalTreeView::commandStarted);
    AreaList list(melody(), {{area, "Long", 153}});
    dragAreas(list, {0});
    QVERIFY(QTest::qWaitFor([&] { return started.count() == 1; }, WaitMs));
    emit m_cancel.cancelRequested();
    QVERIFY(QTest::qWaitFor([&] { return finished.count() == 1; }, WaitMs));
    m_fx.bulk->clearFaults();
    QTest::qWait(50);
    QVERIFY(m_messages->shown.isEmpty());
    QVERIFY(m_view->listedPaths().isEmpty());
  }

  // Without a communicator (the lists of other pages) areas go nowhere;
  // the keyboard picture only raises the signal.
  void otherSourcesReceiveNothing() {
    m_view->setCommunicator(nullptr);
    const int area = model()->firstAreaNumber(melody());
    QSignalSpy registered(m_view.get(), &gui::LocalTreeView::newCommandRegistered);
    AreaList list(melody(), {{area, "x", 153}});
    dragAreas(list, {0});
    QCOMPARE(registered.count(), 0);

    gui::KeyboardEntiretyLabel picture;
    QSignalSpy whole(m_view.get(), &gui::LocalTreeView::entiretyKeyboardDropped);
    data::MimeData payload(&picture);
    payload.itemNumbers << area;
    payload.areaItems.insert(area, data::AreaItem());
    QVERIFY(transfertest::dropOn(m_view.get(), &payload));
    QCOMPARE(whole.count(), 1);
    QCOMPARE(registered.count(), 0);
  }

  // Package items come out byte for byte under safe, unique names.
  void packageItemsAreExtracted() {
    const QDir source(m_dir.filePath(QStringLiteral("pkgsource")));
    QDir().mkpath(source.path());
    QVERIFY(transfertest::writeFile(source.filePath("Lead.QTN"), QByteArray(181, 'x')));
    QDir other(m_dir.filePath(QStringLiteral("pkgsource/other")));
    QDir().mkpath(other.path());
    QVERIFY(transfertest::writeFile(other.filePath("Lead.QTN"), QByteArray(97, 'y')));
    file::PackageFile built(model()->areaCountsByKey(), model()->modelName());
    built.addItem(QStringLiteral("MELODY"), 0, source.filePath("Lead.QTN"));
    built.addItem(QStringLiteral("MELODY"), 1, other.filePath("Lead.QTN"));
    const QString packagePath = m_dir.filePath(QStringLiteral("p.QPK"));
    QVERIFY(built.save(packagePath));
    file::PackageFile package;
    QVERIFY(package.open(packagePath));

    data::MimeData payload(nullptr);
    payload.category = melody();
    payload.package = &package;
    payload.itemNumbers = {0, 1, 5};
    m_view->extractPackageItems(&payload);
    m_view->reload();

    QCOMPARE(transfertest::names(m_view->listedPaths()), (QStringList{"Lead.QTN", "Lead(2).QTN"}));
    QCOMPARE(transfertest::readFile(folder().filePath("Lead.QTN")), QByteArray(181, 'x'));
    QCOMPARE(transfertest::readFile(folder().filePath("Lead(2).QTN")), QByteArray(97, 'y'));
    // Slot 5 holds nothing: "File Read Error".
    QTRY_COMPARE(m_messages->shown.size(), 1);
  }

  // Package items dragged onto a folder the user may not write: each item
  // that fails names its file and the system's reason.
  void packageItemIntoReadOnlyFolderNamesFileAndReason() {
    const QString item = m_dir.filePath(QStringLiteral("Lead.QTN"));
    QVERIFY(transfertest::writeFile(item, QByteArray(181, 'x')));
    file::PackageFile package(model()->areaCountsByKey(), model()->modelName());
    package.addItem(QStringLiteral("MELODY"), 0, item);
    data::MimeData payload(nullptr);
    payload.category = melody();
    payload.package = &package;
    payload.itemNumbers = {0};
    QVERIFY(QDir().mkpath(m_settings->dataDirectory));
    {
      vqtest::UnwritableFolder locked(m_settings->dataDirectory);
      QVERIFY(locked.isActive());
      m_view->extractPackageItems(&payload);
    }
    QTRY_COMPARE(shownTexts().size(), 1);
    const QString text = shownTexts().first();
    QVERIFY2(text.startsWith(QStringLiteral("File Write Error\n") + folder().filePath("Lead.QTN") + " "),
             qPrintable(text));
    QVERIFY2(text.endsWith(QString::fromLocal8Bit(std::strerror(EACCES))), qPrintable(text));
    QCOMPARE(folder().entryList(QDir::Files | QDir::Hidden), QStringList());
  }

  // A name recorded in the package cannot lead out of the folder.
  void packageNamesStayInTheFolder() {
    file::PackageFile package(model()->areaCountsByKey(), model()->modelName());
    const QString item = m_dir.filePath(QStringLiteral("item.QTN"));
    QVERIFY(transfertest::writeFile(item, "tone"));
    package.addItem(QStringLiteral("MELODY"), 0, item);
    package.items(QStringLiteral("MELODY"))->items[0].name = QStringLiteral("../../escape/x.QTN");
    data::MimeData payload(nullptr);
    payload.category = melody();
    payload.package = &package;
    payload.itemNumbers = {0};
    m_view->extractPackageItems(&payload);
    const QStringList made = folder().entryList(QDir::Files);
    QCOMPARE(made.size(), 1);
    QVERIFY(!made.first().contains(QLatin1Char('/')));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("escape"))));
  }
};

VQ_TEST_MAIN(TestPcReceive)
#include "tst_pcreceive.moc"

// The package sender against the emulated keyboard: every result code of
// the check and the send, the items that arrive in their areas, and the
// per-item lists of unreadable and invalid data.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "lb/source/comm/bulksendcommandresult.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/packagesender.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "tests/emu/emufixture.h"
#include "tests/packages/sendertestutil.h"
#include "tests/support/testmain.h"

using namespace kiv::lorb;
using comm::PackageSender;
using data::DataCategory;
using namespace vqpkg;
using Files = QMap<QPair<const DataCategory *, int>, QByteArray>;

namespace {

constexpr int WaitMs = 30000;

class Receiver : public QObject {
  Q_OBJECT
public:
  QStringList titles;
  QList<int> codes;
  int registered = 0;

signals:
  void progressed(int, int);
  void registeredCommand();

public slots:
  void onStart(QVariant info) { titles << info.value<comm::BulkSendCommandInfo>().title; }
  void onFinish(QVariant result) { codes << int(result.value<comm::BulkSendCommandResult>().code); }
  void onRegistered() { ++registered; }
};

} // namespace

class TestPackageSender : public QObject {
  Q_OBJECT

  kiv::emu::EmuFixture m_fx;
  QTemporaryDir m_dir;
  const data::KeyboardInfo *m_model = nullptr;

  const DataCategory *phrase() const { return data::PhraseDataCategory::instance(); }

  QString package(const QString &name, const Files &files, const QString &model = "RT-9K") {
    const QString path = m_dir.filePath(name);
    if (!writePackage(path, m_dir.path(), model, files))
      qWarning("package not written");
    return path;
  }

  // Every phrase area of the keyboard holds `bytes` bytes.
  void fillPhraseAreas(int bytes) {
    const int count = m_model->areaCount(phrase());
    for (int i = 0; i < count; ++i) {
      if (bytes > 0)
        m_fx.bulk->setArea(phrase()->psCategory(), 1, m_model->firstAreaNumber(phrase()) + i,
                           QByteArray(bytes, 'p'));
      else
        m_fx.bulk->removeArea(phrase()->psCategory(), 1, m_model->firstAreaNumber(phrase()) + i);
    }
  }

  // Sends through a sender wired to the receiver; waits for every send.
  int send(const QString &path, Receiver &r, PackageSender &s) {
    s.setReceivers(&r, SLOT(onStart(QVariant)), SLOT(onFinish(QVariant)), SIGNAL(progressed(int, int)),
                   SLOT(onRegistered()));
    const int code = s.checkAndSendPackage(path);
    if (!QTest::qWaitFor([&] { return r.codes.size() == r.registered; }, WaitMs))
      qWarning("sends did not finish");
    return code;
  }

private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(connectBulkKeyboard(m_fx));
    m_model = data::KeyboardInfo::current.load();
    QVERIFY(m_model);
  }
  void cleanupTestCase() { m_fx.uninstall(); }
  void init() {
    m_fx.kbd->setFaults(kiv::emu::EmulatedKeyboard::Faults());
    m_fx.sys->setBulkSessionEnabled(1);
    fillPhraseAreas(0);
  }

  // One item per category, each in another slot: every item arrives in the
  // area first area + slot, as the bulk blocks its file makes.
  void sendsEveryItem() {
    Files files;
    int n = 0;
    for (const data::AreaTableRow &row : m_model->areaTable()) {
      files.insert({row.category, (n * 3) % row.areaCount}, dataFile(row.category, 40 + n, quint32(n)));
      ++n;
    }
    Receiver r;
    PackageSender s(m_fx.comm.get());
    QCOMPARE(s.checkPackage(package("all.QPK", files)), 0);
    QCOMPARE(r.registered, 0); // the check queues nothing
    QCOMPARE(send(package("all.QPK", files), r, s), 0);
    QCOMPARE(r.registered, files.size());
    QCOMPARE(r.codes, QList<int>(QVector<int>(files.size(), 0).toList()));
    QVERIFY(s.unreadableItems().isEmpty());
    QVERIFY(s.invalidItems().isEmpty());
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
      const DataCategory *c = it.key().first;
      const int area = m_model->firstAreaNumber(c) + it.key().second;
      for (const comm::BulkBlock &b : blocksOf(c, it.value(), area))
        QCOMPARE(m_fx.bulk->areaData(b.category, b.memType, b.number), b.data);
    }
    const QString melodyTitle = QStringLiteral("Sending \"MELODY%1.QTN\" to %2 %3")
                                    .arg(3 % 180)
                                    .arg(data::MelodyDataCategory::instance()->displayName(),
                                         m_model->areaLabel(5, 1, 3));
    QVERIFY2(r.titles.contains(melodyTitle), qPrintable(r.titles.join('\n')));
  }

  // The codes before anything is queued.
  void refusals_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("code");
    QTest::newRow("no such file") << "missing" << 4;
    QTest::newRow("not a zip archive") << "text" << 5;
    QTest::newRow("cut short") << "truncated" << 5;
    QTest::newRow("millions of slots") << "slots" << 5;
    QTest::newRow("another model") << "model" << 6;
    QTest::newRow("no communicator") << "nocomm" << 7;
    QTest::newRow("the size read fails") << "silent" << 1;
    QTest::newRow("phrase memory full") << "full" << 2;
  }
  void refusals() {
    QFETCH(QString, what);
    QFETCH(int, code);
    const Files one{{{phrase(), 0}, dataFile(phrase(), 100, 1)}};
    QString path = package("one.QPK", one);
    if (what == "missing")
      path = m_dir.filePath("absent.QPK");
    if (what == "text") {
      path = m_dir.filePath("text.QPK");
      QVERIFY(writeFile(path, "no archive"));
    }
    if (what == "truncated")
      path = fixture("truncated.QPK");
    if (what == "slots") {
      path = m_dir.filePath("slots.QPK");
      QVERIFY(writeRepeatedIndex(path, "ORNAK KIV LORBHANDLER PACKAGE FILE\nVERSION:1\nMODELNAME:RT-9K\nPHRASE",
                                 "::", 3000000, "\n"));
    }
    if (what == "model")
      path = package("other.QPK", one, "RT-770G");
    if (what == "silent") {
      kiv::emu::EmulatedKeyboard::Faults f;
      f.silent = true;
      m_fx.kbd->setFaults(f);
    }
    if (what == "full")
      fillPhraseAreas(1100); // 1000 areas of 1100 bytes: above the capacity
    Receiver r;
    PackageSender s(what == "nocomm" ? nullptr : m_fx.comm.get());
    QCOMPARE(s.checkPackage(path), code);
    QCOMPARE(send(path, r, s), code);
    QCOMPARE(r.registered, 0);
    m_fx.kbd->setFaults(kiv::emu::EmulatedKeyboard::Faults());
    if (what == "full") {
      // The caller has just checked: the send skips the capacity test.
      PackageSender t(m_fx.comm.get());
      t.capacityChecked = true;
      Receiver r2;
      QCOMPARE(send(path, r2, t), 0);
      QCOMPARE(r2.codes, QList<int>{0});
    }
  }

  // The capacity sum: the package's items replace the areas' sizes, each
  // counted without its file header.
  void capacityCountsPackageItemsInsteadOfAreas() {
    fillPhraseAreas(1100);
    // Items of 28 header bytes and 4 body bytes in all but one area bring
    // the total far below the capacity.
    Files files;
    for (int i = 0; i < m_model->areaCount(phrase()) - 1; ++i)
      files.insert({phrase(), i}, dataFile(phrase(), 4, quint32(i)));
    PackageSender s(m_fx.comm.get());
    QCOMPARE(s.checkPackage(package("small.QPK", files)), 0);
  }

  // Two areas of 2 GiB each: a 32-bit sum would wrap to 0 and let the
  // package through.
  void capacitySumDoesNotWrap() {
    const int first = m_model->firstAreaNumber(phrase());
    m_fx.sys->setArea(phrase()->psCategory(), 1, first + 1, 0x80000000u, "big");
    m_fx.sys->setArea(phrase()->psCategory(), 1, first + 2, 0x80000000u, "big");
    PackageSender s(m_fx.comm.get());
    QCOMPARE(s.checkPackage(package("wrap.QPK", {{{phrase(), 0}, dataFile(phrase(), 4, 1)}})), 2);
    m_fx.sys->removeArea(phrase()->psCategory(), 1, first + 1);
    m_fx.sys->removeArea(phrase()->psCategory(), 1, first + 2);
    QCOMPARE(s.checkPackage(package("wrap.QPK", {{{phrase(), 0}, dataFile(phrase(), 4, 1)}})), 0);
  }

  // A package with only empty slots queues nothing; unreadable and invalid
  // items are listed and the others still go out; slots beyond the model's
  // areas are never read.
  void itemFailures() {
    Receiver r0;
    PackageSender empty(m_fx.comm.get());
    const QString emptyPath = m_dir.filePath("empty.QPK");
    QVERIFY(file::PackageFile({{"MELODY", 4}}, "RT-9K").save(emptyPath));
    QCOMPARE(send(emptyPath, r0, empty), 0);
    QCOMPARE(r0.registered, 0);
    QVERIFY(empty.unreadableItems().isEmpty() && empty.invalidItems().isEmpty());

    const QByteArray index = "ORNAK KIV LORBHANDLER PACKAGE FILE\nVERSION:1\nMODELNAME:RT-9K\n"
                             "DRUM:0.QDR:676f6f64:1.QDR:6d697373696e67:2.QDR:6f6c64\n"
                             "SONG:::::::::::::::::::::10.QSQ:6265796f6e64\n";
    const auto *drum = data::DrumDataCategory::instance();
    const QString path = m_dir.filePath("mixed.QPK");
    QVERIFY(writeZip(path, {{"package.dat", index},
                            {"0.QDR", dataFile(drum, 30, 5)},
                            {"2.QDR", dataFile(drum, 30, 6, 1)},      // another data version
                            {"10.QSQ", QByteArray("never read")}}));  // song has 10 areas
    Receiver r;
    PackageSender s(m_fx.comm.get());
    QCOMPARE(send(path, r, s), 0);
    QCOMPARE(s.unreadableItems(), QStringList{"missing"});
    QCOMPARE(s.invalidItems(), QStringList{"old"});
    QCOMPARE(r.codes, QList<int>{0});
    QCOMPARE(r.titles.size(), 1);
    QVERIFY(r.titles.first().startsWith("Sending \"good\" to "));
  }
};

VQ_TEST_MAIN(TestPackageSender)
#include "tst_packagesender.moc"

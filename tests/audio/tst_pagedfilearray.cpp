// Paged file arrays: where windows start, what is written back, that the
// device never grows, and who removes the file.

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "lb/source/etc/pagedfilearray.h"
#include "tests/support/testmain.h"

using kiv::lorb::etc::PagedFileArray;

namespace {

// A device of n 32-bit elements holding 1000 + i.
QByteArray numbered(int n) {
  QByteArray bytes(4 * n, '\0');
  for (int i = 0; i < n; ++i) {
    const qint32 v = 1000 + i;
    memcpy(bytes.data() + 4 * i, &v, 4);
  }
  return bytes;
}

qint32 element(const QByteArray &bytes, int i) {
  qint32 v;
  memcpy(&v, bytes.constData() + 4 * i, 4);
  return v;
}

// A buffer that takes only so many bytes of writes in all (-1: any) and
// can refuse every read, as a full volume or a failing disk does.
class FailingBuffer : public QBuffer {
public:
  FailingBuffer(QByteArray *bytes, qint64 writable, bool readable)
      : QBuffer(bytes), m_writable(writable), m_readable(readable) {}
  int writes = 0;

protected:
  qint64 writeData(const char *data, qint64 length) override {
    ++writes;
    if (m_writable >= 0) {
      if (length > m_writable)
        return -1;
      m_writable -= length;
    }
    return QBuffer::writeData(data, length);
  }
  qint64 readData(char *data, qint64 length) override {
    return m_readable ? QBuffer::readData(data, length) : -1;
  }

private:
  qint64 m_writable;
  bool m_readable;
};

} // namespace

class TestPagedFileArray : public QObject {
  Q_OBJECT

private slots:
  // A sequence of accesses and the window start after each.
  void windows_data() {
    QTest::addColumn<QList<qint64>>("accesses");
    QTest::addColumn<QList<qint64>>("starts");
    QTest::newRow("first access starts the window") << QList<qint64>{5} << QList<qint64>{5};
    QTest::newRow("inside the window stays") << QList<qint64>{5, 1028, 100}
                                             << QList<qint64>{5, 5, 5};
    QTest::newRow("past the window moves to the miss") << QList<qint64>{5, 1030, 1029}
                                                       << QList<qint64>{5, 1030, 1029};
    QTest::newRow("backward step") << QList<qint64>{2000, 1999} << QList<qint64>{2000, 1999};
  }
  void windows() {
    QFETCH(QList<qint64>, accesses);
    QFETCH(QList<qint64>, starts);
    QByteArray bytes = numbered(3000);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadWrite));
    PagedFileArray<qint32> array(&buffer);
    for (int k = 0; k < accesses.size(); ++k) {
      QCOMPARE(array.at(accesses.at(k)), qint32(1000 + accesses.at(k)));
      QCOMPARE(array.windowStart(), starts.at(k));
    }
  }

  // Writes survive window moves and land at their element.
  void writesBackOnMove() {
    QByteArray bytes = numbered(3000);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadWrite));
    {
      PagedFileArray<qint32> array(&buffer);
      array.at(5) = -5;
      array.at(1028) = -1028;
      array.at(1030) = -1030; // moves: 5..1028 written back
      QCOMPARE(element(bytes, 5), -5);
      QCOMPARE(element(bytes, 1028), -1028);
      QCOMPARE(element(bytes, 1030), 1030 + 1000); // not yet flushed
      array.at(3) = -3;                           // backward: 1030.. written back
      QCOMPARE(element(bytes, 1030), -1030);
      QCOMPARE(array.at(5), -5);
    }
    QCOMPARE(element(bytes, 3), -3); // flushed on destruction
    QCOMPARE(element(bytes, 4), 1004);
  }

  // A short device: stale elements past its end are never written, and the
  // device does not grow.
  void shortDevice() {
    QByteArray bytes = numbered(10);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadWrite));
    PagedFileArray<qint32> array(&buffer);
    array.at(0) = 7; // loads elements 0..9, the rest of the window stays zero
    QCOMPARE(array.at(2), 1002);
    array.at(8) = -8; // same window
    array.at(12) = 99; // beyond the device: kept in memory only
    array.flush();
    QCOMPARE(bytes.size(), 40);
    QCOMPARE(element(bytes, 0), 7);
    QCOMPARE(element(bytes, 8), -8);

    // A window at 8 holds 8 and 9 from the device; the others are stale and
    // flush writes back only 8 and 9.
    array.at(2000);
    QCOMPARE(array.at(8), -8);
    QCOMPARE(array.at(9), 1009);
    array.at(10) = 55;
    array.at(9) = -9;
    array.flush();
    QCOMPARE(bytes.size(), 40);
    QCOMPARE(element(bytes, 9), -9);
  }

  void writingBeyondSizedFileChangesNothing() {
    PagedFileArray<double> array;
    QVERIFY(array.openTemporary(4));
    array.at(4) = 1.5;
    array.flush();
    QCOMPARE(array.device()->size(), qint64(32));
    array.at(3) = 2.5;
    array.flush();
    array.device()->seek(24);
    double v = 0;
    array.device()->read(reinterpret_cast<char *>(&v), 8);
    QCOMPARE(v, 2.5);
  }

  // Runs read and written in one go agree with the window either way, and
  // keep to the device's end like the window does.
  void runsAgreeWithTheWindow() {
    QByteArray bytes = numbered(3000);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadWrite));
    PagedFileArray<qint32> array(&buffer);
    array.at(100) = -100; // in the window only
    qint32 run[20];
    QVERIFY(array.read(95, run, 10));
    QCOMPARE(run[5], -100);
    QCOMPARE(run[4], 1099);

    for (int i = 0; i < 20; ++i)
      run[i] = -2000 - i;
    array.at(2005); // a window over the run about to be written
    QVERIFY(array.write(2000, run, 20));
    QCOMPARE(array.at(2005), -2005);
    QCOMPARE(element(bytes, 2019), -2019);
    QCOMPARE(element(bytes, 2020), 3020);

    // Past the end: written up to it, read as zero beyond it.
    QVERIFY(array.write(2990, run, 20));
    QCOMPARE(bytes.size(), 3000 * 4);
    QCOMPARE(element(bytes, 2999), -2009);
    QVERIFY(array.read(2995, run, 10));
    QCOMPARE(run[4], -2009);
    QCOMPARE(run[5], 0);
    QCOMPARE(run[9], 0);
    QVERIFY(!array.failed());
  }

  // A device that fails to take the window back (a volume run full) makes
  // the array failed for good; a device that fails to give one leaves it
  // failed as well.  Nothing fails for writes the array leaves out by
  // design (past the end of the device).
  void failuresAreReported_data() {
    QTest::addColumn<qint64>("writableBytes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("failed");
    QTest::newRow("every write taken") << qint64(-1) << true << false;
    QTest::newRow("room for the first window only") << qint64(4096) << true << true;
    QTest::newRow("no room at all") << qint64(0) << true << true;
    QTest::newRow("reading fails") << qint64(-1) << false << true;
  }
  void failuresAreReported() {
    QFETCH(qint64, writableBytes);
    QFETCH(bool, readable);
    QFETCH(bool, failed);
    QByteArray bytes = numbered(3000);
    FailingBuffer buffer(&bytes, writableBytes, readable);
    QVERIFY(buffer.open(QIODevice::ReadWrite));
    PagedFileArray<qint32> array(&buffer);
    for (int i = 0; i < 3000; ++i)
      array.at(i) = -i;
    array.at(5000) = 1; // past the end: left out, not a failure
    QCOMPARE(array.finish(), !failed);
    QCOMPARE(array.failed(), failed);
    QCOMPARE(array.flush(), !failed);
    if (!failed)
      QCOMPARE(element(bytes, 2999), -2999);
  }

  // Reading does not write the window back: a read-only walk leaves a
  // device that refuses writes untouched and the array sound.
  void readingWritesNothingBack() {
    QByteArray bytes = numbered(3000);
    FailingBuffer buffer(&bytes, 0, true);
    QVERIFY(buffer.open(QIODevice::ReadWrite));
    PagedFileArray<qint32> array(&buffer);
    for (int i = 0; i < 3000; ++i)
      QCOMPARE(array.value(i), 1000 + i);
    QVERIFY(array.finish());
    QCOMPARE(buffer.writes, 0);
  }

  // A temporary file that cannot be sized fails the array at once.
  void unsizableTemporaryFile() {
    PagedFileArray<double> array;
    QVERIFY(!array.openTemporary(-1));
    QVERIFY(array.failed());
  }

  // The temporary file goes with an array that owns it; a caller's file
  // stays open and in place.
  void ownership() {
    QString temporaryPath;
    {
      PagedFileArray<qint16> array;
      QVERIFY(array.openTemporary(100));
      temporaryPath = static_cast<QFile *>(array.device())->fileName();
      QVERIFY(QFile::exists(temporaryPath));
      array.at(99) = 3;
    }
    QVERIFY(!QFile::exists(temporaryPath));

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("bytes")));
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.write(QByteArray(16, 'a'));
    {
      PagedFileArray<char> bytes(&file);
      bytes.at(3) = 'z';
    }
    QVERIFY(file.isOpen());
    file.seek(0);
    QCOMPARE(file.readAll(), QByteArray("aaazaaaaaaaaaaaa"));
  }
};

VQ_TEST_MAIN_CORE(TestPagedFileArray)
#include "tst_pagedfilearray.moc"

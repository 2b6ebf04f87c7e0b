// The card's music folder name, the stand-in keyboard folder listing (one
// entry per user area of a category) and the replace question with its
// "to All" answers.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/transfer/cardaudiofolder.h"
#include "tests/support/testmain.h"

using kiv::lorb::data::KeyboardInfo;
using kiv::lorb::data::PhraseDataCategory;
using kiv::lorb::gui::FourAnswerQuestion;
using kiv::lorb::gui::MessageDialog;
using kiv::lorb::gui::RecordingMessagePresenter;
using kiv::lorb::gui::RemoteDirAreaEntry;
using kiv::lorb::gui::RemoteDirAreaList;

// Checks the folder name, directory creation, listing and question code against a fresh temporary
// directory and a recording message presenter. Qt Test runs init() before and cleanup() after each
// test function and each data row, so files, queued answers and recorded boxes never carry over.
// The listing works on the relative path "RemoteDir", which is why init() makes the temporary
// directory the current one and cleanup() restores the old one.
class TestRemoteDir : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_dir;
  QString m_oldCurrent;
  std::shared_ptr<RecordingMessagePresenter> m_presenter;

  // A failed QVERIFY returns from this helper only, so the calling test runs on, though it is
  // recorded as failed. The file is closed when f goes out of scope, so the bytes are on disk
  // before the next load().
  static void write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

private slots:
  void init() {
    // The assignment also deletes the previous test's directory; cleanup() has already left it by
    // then.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_presenter = std::make_shared<RecordingMessagePresenter>();
    MessageDialog::setPresenter(m_presenter);
    // Needed for each test because switchedOffAnswersNo() turns the boxes off and cleanup() does
    // not turn them on again.
    MessageDialog::setEnabled(true);
  }
  void cleanup() {
    QDir::setCurrent(m_oldCurrent);
    MessageDialog::setPresenter(nullptr);
  }

  void folderName() { QCOMPARE(kiv::lorb::gui::cardAudioFolderName, QStringLiteral("MUSICDAT")); }

  void ensureDirCreatesParents() {
    const QString path = m_dir->filePath(QStringLiteral("a/b/c"));
    const QDir dir = kiv::lorb::gui::ensureDir(path);
    QVERIFY(dir.exists());
    QCOMPARE(dir.absolutePath(), QDir(path).absolutePath());
  }

  // Every user area of the category gets an entry, index = area number;
  // present files give their first line and size, the rest are empty.
  void listsEveryArea() {
    const auto *phrase = PhraseDataCategory::instance();
    const KeyboardInfo *model = KeyboardInfo::currentOrDefault();
    QVERIFY(model);
    const int last = model->lastAreaNumber(phrase);
    // The list holds areas 0 to last, so this guards the at(17) below.
    QVERIFY(last >= 17);

    RemoteDirAreaList list;
    list.load(phrase);
    QVERIFY(QDir(QStringLiteral("RemoteDir")).exists()); // made when missing
    QCOMPARE(list.size(), last + 1);
    for (const RemoteDirAreaEntry &e : list)
      QCOMPARE(e, RemoteDirAreaEntry(false, QString(), 0));

    // The first load() must come before these writes: it creates RemoteDir, and QFile::open()
    // makes no missing directories.
    write(QStringLiteral("RemoteDir/17.QPH"), "My Phrase\nbody bytes");
    write(QStringLiteral("RemoteDir/5.QPH"), "\nrest");          // empty first line
    // The name itself has to be compared, since on a file system that ignores case, opening 3.QPH
    // would find this file.
    write(QStringLiteral("RemoteDir/3.qph"), "lower case\n");    // exact case only
    write(QStringLiteral("RemoteDir/017.QPH"), "leading zero\n"); // not area 17's name
    list.load(phrase);
    // A second load() replaces the old entries instead of adding to them.
    QCOMPARE(list.size(), last + 1);
    // The size counts the whole file, line break included: 9 + 1 + 10 = 20 bytes.
    QCOMPARE(list.at(17), RemoteDirAreaEntry(true, QStringLiteral("My Phrase"), 20));
    QCOMPARE(list.at(5), RemoteDirAreaEntry(true, QString(), 5));
    QCOMPARE(list.at(3), RemoteDirAreaEntry(false, QString(), 0));
    QCOMPARE(list.at(0), RemoteDirAreaEntry(false, QString(), 0));
  }

  void fourAnswers_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("firstResult");
    QTest::addColumn<bool>("laterResult");
    QTest::addColumn<int>("boxes"); // boxes shown over three questions
    QTest::newRow("yes") << int(QMessageBox::Yes) << true << false << 3;
    QTest::newRow("no") << int(QMessageBox::No) << false << false << 3;
    QTest::newRow("yes to all") << int(QMessageBox::YesToAll) << true << true << 1;
    QTest::newRow("no to all") << int(QMessageBox::NoToAll) << false << false << 1;
    QTest::newRow("closed") << int(QMessageBox::NoButton) << false << false << 3;
  }
  // After "to All" the object answers without asking; the later boxes of
  // the other cases take the default answer (none: No).
  void fourAnswers() {
    QFETCH(int, first);
    QFETCH(bool, firstResult);
    QFETCH(bool, laterResult);
    QFETCH(int, boxes);
    // Only one answer is queued, so a second or third box finds none. With Yes the results are
    // true, false, false over three boxes; with YesToAll they are true three times over one box.
    m_presenter->answers << QMessageBox::StandardButton(first);
    FourAnswerQuestion question;
    QCOMPARE(question.ask(QStringLiteral("Confirmation"), QStringLiteral("Replace a.wav?")),
             firstResult);
    QCOMPARE(question.ask(QStringLiteral("Confirmation"), QStringLiteral("Replace b.wav?")),
             laterResult);
    QCOMPARE(question.ask(QStringLiteral("Confirmation"), QStringLiteral("Replace c.wav?")),
             laterResult);
    QCOMPARE(m_presenter->shown.size(), boxes);
    const kiv::lorb::gui::MessageBoxSpec &box = m_presenter->shown.first();
    QCOMPARE(box.title, QStringLiteral("Confirmation"));
    QCOMPARE(box.text, QStringLiteral("Replace a.wav?"));
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QCOMPARE(box.escapeButton, QMessageBox::No);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(box.buttons, (QList<QMessageBox::StandardButton>{QMessageBox::Yes,
                                                              QMessageBox::YesToAll,
                                                              QMessageBox::No,
                                                              QMessageBox::NoToAll}));
  }

  void switchedOffAnswersNo() {
    MessageDialog::setEnabled(false);
    // Were the queued answer used, ask() would return true, so the false below shows that it was
    // not.
    m_presenter->answers << QMessageBox::YesToAll;
    FourAnswerQuestion question;
    QVERIFY(!question.ask(QStringLiteral("Confirmation"), QStringLiteral("Replace?")));
    QVERIFY(m_presenter->shown.isEmpty());
    // The automatic No is not remembered as "No to All".
    QVERIFY(!question.noToAll);
  }
};

VQ_TEST_MAIN(TestRemoteDir)
#include "tst_remotedir.moc"

// The user tone page writing its tone file over an older file in a data
// folder that takes no new file: Convert of a new tone (the user agreed to
// replace the file) and Save while live.  A file is only ever replaced
// through a new one beside it, so the folder is the cause, whether the
// older file may be written or not, and the box says so; the older file
// keeps its bytes and nothing is left behind.

#include "tests/support/testmain.h"

#include "lb/source/comm/commtiming.h"
#include "lb/source/comm/communicationthread.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/waitloadcompletedcommand.h"
#include "lb/source/etc/settings.h"
#include "lb/source/midi/ps/bitplacement.h"
#include "platform/virtualmidibackend.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "tests/emu/emuloadhandshake.h"
#include "tests/emu/emusystem.h"
#include "tests/emu/emutoneload.h"
#include "tests/emu/emulatedkeyboard.h"
#include "tests/support/unwritablefolder.h"
#include "tests/usertone/pagekeyboard.h"
#include "tests/usertone/usertonetestutil.h"
#include "tests/wavemap/wavemaptestutil.h"
#include "ui_toneeditorwidgetforpublish.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

using kiv::emu::EmuLoadHandshake;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::EmuSystem;
using kiv::ted::comm::KeyboardCommunicatorTed;
using kiv::ted::gui::PreviewPlayer;
using kiv::ted::gui::ToneEditorWidgetForPublish;
using usertonetest::boxTexts;
using usertonetest::chooseKind;
using usertonetest::closeBoxes;
using usertonetest::makePage;

namespace {

constexpr int WaitMs = 5000;

// An unopenable file yields a marker text rather than empty bytes, so a file that vanished can't
// compare equal to one that was merely empty.
QByteArray contentsOf(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Each row gets a page and a data folder of its own, while one emulated keyboard, installed once,
// serves them all.
class TestFolderWriteFailure : public QObject {
  Q_OBJECT

  usertonetest::PageKeyboard m_keyboard;
  // These references bind to members of m_keyboard, which therefore has to be declared before
  // them. The pointers behind them are null until install() has run.
  std::unique_ptr<EmulatedKeyboard> &m_kbd = m_keyboard.kbd;
  std::unique_ptr<EmuSystem> &m_sys = m_keyboard.sys;
  std::unique_ptr<EmuLoadHandshake> &m_hs = m_keyboard.hs;
  std::unique_ptr<QTemporaryDir> m_data;
  QList<QMessageBox::StandardButton> &m_answers = m_keyboard.answers;
  QStringList &m_questions = m_keyboard.questions;

  // The page has told the keyboard to expect the file and listens.
  bool waitArmed() { return m_keyboard.waitArmed(WaitMs); }

private slots:
  void initTestCase() {
    vqInitSchemaResources();
    QVERIFY(m_keyboard.install());
  }
  void cleanupTestCase() {
    m_keyboard.uninstall();
  }
  // Replacing m_data deletes the previous row's folder. The "data" folder inside the new one is
  // only named here; it doesn't exist yet.
  void init() {
    m_data = std::make_unique<QTemporaryDir>();
    kiv::lorb::etc::Settings::instance()->dataDirectory = m_data->filePath(QStringLiteral("data"));
    usertonetest::clearEditState();
    m_answers.clear();
    m_questions.clear();
  }

  // The first three rows leave the older file writable and the last makes it read-only; the
  // expected box is the same for all four.
  void fileInReadOnlyFolder_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("readOnly"); // the older file too
    QTest::newRow("convert of a new melody tone") << false << 0 << false;
    QTest::newRow("convert of a new drum tone") << false << 1 << false;
    QTest::newRow("save while live") << true << 1 << false;
    QTest::newRow("convert over a read-only file") << false << 1 << true;
  }
  void fileInReadOnlyFolder() {
    QFETCH(bool, save);
    QFETCH(int, kind);
    QFETCH(bool, readOnly);
    auto page = makePage();
    Ui::ToneEditorWidgetForPublish *ui = page->form();
    chooseKind(*page, kind);
    ui->toneFileNameLineEdit->setText(QStringLiteral("Open"));
    wavemaptest::dropUrls(*page->waveLayout(), {wavemaptest::fixtureUrl("tonefile/mono16_44k.wav")},
                          QPointF(150, 70));
    const QString folder = m_data->filePath(QStringLiteral("data"));
    // Covers just the two kinds the rows use: 0 gives "Open.qtn" and 1 gives "Open.qdr".
    const QString file = folder + (kind == 1 ? QStringLiteral("/Open.qdr") : QStringLiteral("/Open.qtn"));
    // Save needs a live tone, so the page first converts while the folder is still writable, then
    // the keyboard loads the file. The load wait must be listening before the load starts, and the
    // Save button is enabled only some time after it.
    if (save) {
      QTest::mouseClick(ui->outputEditTargetToneFileButton, Qt::LeftButton);
      closeBoxes(page.get());
      QVERIFY(waitArmed());
      QCOMPARE(kiv::emu::emuLoadToneFile(*m_kbd, *m_hs, file).result, 0);
      QTRY_VERIFY_WITH_TIMEOUT(ui->outputEditedToneFileButton->isEnabled(), WaitMs);
    } else {
      // For Convert the page has written nothing yet, so a plain text file stands under the name
      // it will use and brings up the replace question.
      QVERIFY(QDir().mkpath(folder));
      QFile older(file);
      QVERIFY(older.open(QIODevice::WriteOnly));
      older.write("the user's own tone");
    }
    // Comes after the older file is written, since a read-only file could not be opened for
    // writing.
    if (readOnly)
      QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QCOMPARE(bool(QFileInfo(file).permissions() & QFile::WriteOwner), !readOnly);
    const QByteArray before = contentsOf(file);
    m_answers << QMessageBox::Yes; // replace it, when asked
    QStringList shown;
    {
      // The lock covers just the click and the reading of the box. Without an active lock the
      // write could succeed and the row would prove nothing.
      vqtest::UnwritableFolder locked(folder);
      QVERIFY(locked.isActive());
      QTest::mouseClick(save ? ui->outputEditedToneFileButton : ui->outputEditTargetToneFileButton,
                        Qt::LeftButton);
      shown = boxTexts(page.get());
    }
    // The whole text is compared, including the system's reason for EACCES, taken from strerror so
    // that it matches in any locale.
    QCOMPARE(shown, QStringList{QStringLiteral("File Write Error\n") + QDir::toNativeSeparators(file) +
                                QStringLiteral(" could not be written: the folder ") +
                                QDir::toNativeSeparators(folder) + QStringLiteral(" is not writable: ") +
                                QString::fromLocal8Bit(std::strerror(EACCES))});
    // Convert asks once before replacing; Save asks nothing, so its queued Yes stays unused until
    // init() clears it.
    QCOMPARE(m_questions.size(), save ? 0 : 1);
    QCOMPARE(contentsOf(file), before);
    // Hidden files are listed too, so a leftover temporary file with a dot name would also fail
    // the row.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(file).fileName()});
    // A failed Convert leaves the page unconverted, whereas a failed Save leaves it converted as
    // before.
    QCOMPARE(page->isConverted(), save);
    closeBoxes(page.get());
    // This box appears only after the error box is closed, which is why shown held a single text.
    if (save) {
      QCOMPARE(boxTexts(page.get()), QStringList{"The current tone data in QPN has been overwritten."});
      closeBoxes(page.get());
      QTest::mouseClick(ui->releaseWavePushButton, Qt::LeftButton);
    }
  }
};

VQ_TEST_MAIN(TestFolderWriteFailure)
#include "tst_folderwritefailure.moc"

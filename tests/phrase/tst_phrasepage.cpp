// The phrase-convert page driven as a user would: the reload button and
// Ctrl+E, the two lists reloading each other, the settings panel locked
// while heavy work is queued, a MIDI file dragged from the MIDI list onto
// the phrase list converted with its progress in order, a phrase file
// dragged onto the trash, and the errors passed on.  Each state is rendered.

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <memory>

#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/comm/phraseconvertcommand.h"
#include "lb/source/etc/settings.h"
#include "lb/source/gui/droptargets.h"
#include "lb/source/gui/phrase/phraseconvertersettingpanel.h"
#include "lb/source/gui/phrase/phraseconverterwidget.h"
#include "lb/source/gui/phrase/phrasefileviews.h"
#include "lb/source/gui/smallcontrols.h"
#include "lb/source/midi/devicehandler.h"
#include "platform/midibackend.h"
#include "platform/virtualmidibackend.h"
#include "tests/phrase/phrasetestutil.h"
#include "tests/support/testmain.h"

namespace CommandErrorCode = kiv::lorb::comm::CommandErrorCode;
using kiv::lorb::gui::MidiFileTreeView;
using kiv::lorb::gui::PhraseConverterWidget;
using kiv::lorb::gui::PhraseFileTreeView;
using phrasetest::fixture;

namespace {

// Bare file names in sorted order, so a comparison depends neither on the temporary folder nor on
// the order in which a list gives its paths.
QStringList names(const QStringList &paths) {
  QStringList out;
  for (const QString &p : paths)
    out << QFileInfo(p).fileName();
  out.sort();
  return out;
}

// Sends a drag over the target and drops it there; whether the drop was
// taken.
bool dragAndDrop(QWidget *target, QMimeData *data) {
  const QPoint at = target->rect().center();
  // Copy and move are both offered, so the target may take whichever it handles. The drop is sent
  // without drag-move events in between, and the mime data stays the caller's.
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                        Qt::NoModifier);
  // sendEvent delivers before it returns, so the accepted flag can be read at once.
  QApplication::sendEvent(target, &enter);
  // As in a real drag, a target that refuses the enter event gets no drop.
  if (!enter.isAccepted())
    return false;
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// mkpath creates the parent folders too and succeeds when the folder is already there, so each
// test can ask for a path without preparing anything.
QString shotPath(const QString &name) {
  const QString folder = QDir::tempPath() + QStringLiteral("/shots/phrase");
  QDir().mkpath(folder);
  return folder + QLatin1Char('/') + name;
}

} // namespace

// The MIDI backend and the communicator live for the whole run. The temporary folder, the settings
// and the page are made anew for each test by init(), so files and settings of one test do not
// reach the next.
class TestPhrasePage : public QObject {
  Q_OBJECT

  std::shared_ptr<kiv::platform::VirtualMidiBackend> m_backend;
  // Created in initTestCase() after the virtual backend is in place, and shared by the pages of
  // all tests.
  std::unique_ptr<kiv::lorb::comm::KeyboardCommunicator> m_comm;
  // Holds settings.ini and the data folder. It outlives cleanup() and is replaced by the next
  // init(), when no page is left to use its files.
  std::unique_ptr<QTemporaryDir> m_dir;
  QDir m_data;
  // The page's parts get this object as a plain pointer, so it has to outlive m_page.
  std::unique_ptr<kiv::lorb::etc::Settings> m_settings;
  std::unique_ptr<PhraseConverterWidget> m_page;

  // Finds a control by object name. QVERIFY cannot be used in a function that returns a value, so
  // a wrong name aborts the run through qFatal, and callers use the result without a null check.
  template <typename T> T *child(const char *name) {
    T *w = m_page->findChild<T *>(QLatin1String(name));
    if (!w)
      qFatal("no child %s", name);
    return w;
  }

private slots:
  void initTestCase() {
    // The virtual backend and the handler setup, with its short search reply timeout, are
    // registered before the communicator is constructed, so that both are in force from its start.
    m_backend = std::make_shared<kiv::platform::VirtualMidiBackend>();
    kiv::platform::setMidiBackend(m_backend);
    kiv::lorb::comm::BaseKeyboardCommunicator::setDeviceHandlerSetup(
        [](kiv::lorb::midi::DeviceHandler *h) { h->setSearchReplyTimeout(50); });
    m_comm = std::make_unique<kiv::lorb::comm::KeyboardCommunicator>();
    QVERIFY(QStandardPaths::isTestModeEnabled()); // the trash used below is the test one
  }
  void cleanupTestCase() {
    m_comm.reset();
    // In Qt's test mode GenericDataLocation points to a separate test location, so this clears
    // what dragToTrashDeletes left and not the user's own trash. That is why initTestCase() checks
    // the mode.
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Trash"))
        .removeRecursively();
  }

  // The order matters: the folder and the settings exist first, then the page gets them, and only
  // then is it shown, because the first show already reloads the lists and the panel from them.
  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir(m_dir->path()).mkdir(QStringLiteral("data"));
    m_data = QDir(m_dir->filePath(QStringLiteral("data")));
    m_settings = std::make_unique<kiv::lorb::etc::Settings>(m_dir->filePath("settings.ini"));
    m_settings->dataDirectory = m_data.path();
    // Choice 0 is not the "Selected Measure" entry of either combo box (those are 3 for from and 2
    // for to), so a conversion here does not depend on measure numbers.
    m_settings->phraseConvert.from = 0;
    m_settings->phraseConvert.to = 0;
    m_settings->save();
    m_page = std::make_unique<PhraseConverterWidget>();
    m_page->midiView()->setSettings(m_settings.get());
    m_page->phraseView()->setSettings(m_settings.get());
    // Only the phrase list gets the communicator: conversions start from a drop on that list.
    m_page->phraseView()->setCommunicator(m_comm.get());
    m_page->settingPanel()->setSettings(m_settings.get());
    m_page->show();
    // Clicks, shortcuts and visibility checks need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
  }
  // The page goes before the settings it was given a pointer to. QtTest calls this after a failed
  // test as well, so the next init() starts from nothing.
  void cleanup() {
    m_page.reset();
    m_settings.reset();
  }

  void formContents() {
    auto *reload = child<QToolButton>("reload");
    QCOMPARE(reload->toolTip(), QStringLiteral("Reload (Ctrl + E)"));
    QCOMPARE(reload->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    QCOMPARE(reload->styleSheet(), kiv::lorb::gui::toolButtonStyleSheet());
    QVERIFY(reload->minimumWidth() >= 34 && reload->minimumHeight() >= 34);
    QVERIFY(!reload->icon().isNull());
    auto *trash = child<kiv::lorb::gui::TrashLabel>("trash");
    QCOMPARE(trash->toolTip(), QStringLiteral("Trash Box"));
    QVERIFY(trash->acceptDrops());
    QCOMPARE(child<QLabel>("label_8")->text(), QStringLiteral("PC MIDI Data Files"));
    QCOMPARE(child<QLabel>("label_9")->text(), QStringLiteral("PC Phrase Data Files"));
    // pixmap() by value gives a null pixmap for a label without a picture. The label's name is the
    // failure message, as the loop would otherwise not tell which one failed.
    for (const char *picture : {"label_21", "label_22", "label"})
      QVERIFY2(!child<QLabel>(picture)->pixmap(Qt::ReturnByValue).isNull(), picture);
    // The accessors and the object names must lead to the same widgets, since the tests here use
    // both ways.
    QCOMPARE(m_page->findChild<MidiFileTreeView *>(QStringLiteral("pcMidiTreeView")),
             m_page->midiView());
    QCOMPARE(m_page->findChild<PhraseFileTreeView *>(QStringLiteral("pcPhraseTreeView")),
             m_page->phraseView());
    // The panel lies inside the "settings" container, the widget whose enabled state the locking
    // test below checks.
    QCOMPARE(child<QWidget>("settings")->findChild<QWidget *>(QStringLiteral("setting")),
             static_cast<QWidget *>(m_page->settingPanel()));
  }

  // Every event name of the two filter lists is shown whole, at the size the
  // page has in the main window at its first size (702 x 504) as well as at
  // the form's own size: the name fits its row, its row is in view, and no
  // other control of the page lies over it (where the page scrolls, once the
  // list is scrolled into view).  The page stands in a plain
  // host, as in the main window's page stack, which gives it the space
  // there is whatever it would like to have.
  void eventNamesShownWhole_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("scrolls"); // the settings row scrolls sideways
    // At 540 pixels the settings row does not fit and gets a horizontal scroll bar; at 800 it fits
    // and has none. The last check of the test compares the bar with this flag.
    QTest::newRow("in the main window at its first size") << QSize(540, 492) << true;
    QTest::newRow("at the form's size") << QSize(800, 560) << false;
  }
  void eventNamesShownWhole() {
    QFETCH(QSize, size);
    QFETCH(bool, scrolls);
    // Some events blocked, so both lists hold names.
    m_settings->phraseConvert.blockingEvents = {7, 66, 67};
    // The host owns the page built below and both go when the function returns, before cleanup()
    // resets the settings. The page of init() is a window of its own, so it cannot be used here.
    QWidget host;
    host.resize(size);
    auto *page = new PhraseConverterWidget(&host);
    page->midiView()->setSettings(m_settings.get());
    page->phraseView()->setSettings(m_settings.get());
    page->settingPanel()->setSettings(m_settings.get());
    page->setGeometry(host.rect());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // A widget never gets smaller than its minimum size, so this fails if the page insists on more
    // room than the host gives it.
    QCOMPARE(page->size(), size);
    host.grab().save(shotPath(QStringLiteral("page-%1x%2.png").arg(size.width()).arg(size.height())));
    // Every descendant of the page, hidden ones and the list's own parts included; the loop below
    // sorts out those that do not count.
    const QList<QWidget *> others = page->findChildren<QWidget *>();
    for (const char *name : {"passingEvents", "blockingEvents"}) {
      auto *list = page->findChild<QListWidget *>(QLatin1String(name));
      QVERIFY(list);
      QVERIFY(list->count() > 0);
      // Where the page scrolls, the list is scrolled into view first.
      for (QWidget *up = list->parentWidget(); up; up = up->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(up))
          area->ensureWidgetVisible(list, 0, 0);
      // The space Qt's styles leave on each side of an item's text: the focus frame margin plus
      // one pixel.
      const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
      for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        // The rectangle of a row is given in viewport coordinates and changes with scrolling, so
        // the row is brought into view before it is measured.
        list->scrollToItem(item);
        const QRect cell = list->visualItemRect(item);
        // The area the name takes up when nothing is cut off. With a margin of 3, a cell from 0 to
        // 199 and a name 150 pixels wide, it runs from 3 to 152, and 152 + 3 still lies within
        // 199.
        const QRect text(cell.left() + margin, cell.top(),
                         list->fontMetrics().horizontalAdvance(item->text()), cell.height());
        const QString what = QStringLiteral("%1 \"%2\"").arg(QLatin1String(name), item->text());
        QVERIFY2(text.right() + margin <= cell.right() && list->viewport()->rect().contains(text),
                 qPrintable(what + QStringLiteral(" is wider than its row")));
        // QRegion::contains() with a rectangle is already true for a partial overlap. Subtracting
        // the visible region and finding nothing left is what shows that the whole name is in
        // view.
        QVERIFY2(list->viewport()->visibleRegion().contains(text) &&
                     QRegion(text).subtracted(list->viewport()->visibleRegion()).isEmpty(),
                 qPrintable(what + QStringLiteral(" is not wholly in view")));
        // Moved into page coordinates, the common ground on which the name and the other controls
        // can be compared.
        const QRect onPage(list->viewport()->mapTo(page, text.topLeft()), text.size());
        for (QWidget *other : others) {
          // Hidden widgets cover nothing. The list, its own children such as the viewport, and the
          // containers around it overlap the name by nature, so they are passed over.
          if (!other->isVisible() || other == list || list->isAncestorOf(other) || other->isAncestorOf(list))
            continue;
          const QRect area(other->mapTo(page, QPoint(0, 0)), other->size());
          QVERIFY2(!area.intersects(onPage),
                   qPrintable(what + QStringLiteral(" lies under ") + other->objectName()));
        }
      }
    }
    auto *row = page->findChild<QScrollArea *>(QStringLiteral("settingsScrollArea"));
    QVERIFY(row);
    QCOMPARE(row->horizontalScrollBar()->isVisible(), scrolls);
  }

  // The button and Ctrl+E reload both lists and the settings panel.
  void reloadReloadsEverything_data() {
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("button") << false;
    QTest::newRow("Ctrl+E") << true;
  }
  void reloadReloadsEverything() {
    QFETCH(bool, byShortcut);
    // A single letter is enough as content: the lists show the files without converting them.
    QVERIFY(phrasetest::writeFile(m_data.filePath(QStringLiteral("one.mid")), "x"));
    QVERIFY(phrasetest::writeFile(m_data.filePath(QStringLiteral("two.QPH")), "x"));
    // Changed in the object only, without save(), so the panel has to take it from the Settings
    // object it shares with the test. Channels count from 0, so 4 shows as "5" below.
    m_settings->phraseConvert.channel = 4;
    // The spies are set up after init() has shown the page, so the reload of the first show is not
    // counted.
    QSignalSpy midi(m_page->midiView(), &MidiFileTreeView::reloaded);
    QSignalSpy phrase(m_page->phraseView(), &PhraseFileTreeView::reloaded);
    QSignalSpy page(m_page.get(), &PhraseConverterWidget::reloaded);
    if (byShortcut) {
      // Qt triggers a shortcut only in the active window, so the key is sent once the page has
      // become that.
      m_page->activateWindow();
      QTRY_VERIFY(m_page->isActiveWindow());
      QTest::keyClick(m_page.get(), Qt::Key_E, Qt::ControlModifier);
    } else {
      QTest::mouseClick(child<QToolButton>("reload"), Qt::LeftButton);
    }
    QTRY_COMPARE(page.count(), 1);
    // Each list reloads once: the echo from the other list is ignored.
    QCOMPARE(midi.count(), 1);
    QCOMPARE(phrase.count(), 1);
    QCOMPARE(names(m_page->midiView()->listedPaths()), QStringList{"one.mid"});
    QCOMPARE(names(m_page->phraseView()->listedPaths()), QStringList{"two.QPH"});
    QCOMPARE(child<QComboBox>("channel")->currentText(), QStringLiteral("5"));
  }

  // Shown for the first time, the page lists the data folder's files and
  // shows the stored settings; later shows leave the lists as they are.
  void firstShowReloadsThePage() {
    // The page made by init() has already had its first show, so a new one is built that has not
    // been shown yet.
    m_page.reset();
    QVERIFY(phrasetest::writeFile(m_data.filePath(QStringLiteral("first.mid")), "x"));
    QVERIFY(phrasetest::writeFile(m_data.filePath(QStringLiteral("first.QPH")), "x"));
    m_settings->phraseConvert.channel = 9;
    m_settings->save();
    m_page = std::make_unique<PhraseConverterWidget>();
    m_page->midiView()->setSettings(m_settings.get());
    m_page->phraseView()->setSettings(m_settings.get());
    m_page->settingPanel()->setSettings(m_settings.get());
    // Connected before show(), as the reload happens within that call: the count is compared right
    // after it, with no waiting.
    QSignalSpy reloaded(m_page.get(), &PhraseConverterWidget::reloaded);
    m_page->show();
    QCOMPARE(reloaded.count(), 1);
    QCOMPARE(names(m_page->midiView()->listedPaths()), QStringList{"first.mid"});
    QCOMPARE(names(m_page->phraseView()->listedPaths()), QStringList{"first.QPH"});
    QCOMPARE(child<QComboBox>("channel")->currentText(), QStringLiteral("10"));
    m_page->grab().save(shotPath(QStringLiteral("page-first-show.png")));
    // The second show must leave the count at 1; a reload on each show would make it 2.
    m_page->hide();
    m_page->show();
    QCOMPARE(reloaded.count(), 1);
  }

  void reloadingEitherListReloadsBoth() {
    QSignalSpy midi(m_page->midiView(), &MidiFileTreeView::reloaded);
    QSignalSpy phrase(m_page->phraseView(), &PhraseFileTreeView::reloaded);
    // Started on the phrase list only. The MIDI list must follow, and its own reloaded signal must
    // not send the phrase list round again, which would give a count of 2 or more.
    m_page->phraseView()->reload();
    QCOMPARE(midi.count(), 1);
    QCOMPARE(phrase.count(), 1);
  }

  void settingsLockWhileHeavyWorkIsQueued() {
    QWidget *settings = child<QWidget>("settings");
    QVERIFY(settings->isEnabled());
    // Called directly, with no command queued. The channel box is locked along with its container
    // because Qt disables the children of a disabled widget.
    m_page->disableSettingPanel();
    QVERIFY(!settings->isEnabled());
    QVERIFY(!child<QComboBox>("channel")->isEnabled());
    m_page->grab().save(shotPath(QStringLiteral("page-settings-locked.png")));
    m_page->enableSettingPanel();
    QVERIFY(child<QComboBox>("channel")->isEnabled());
  }

  void midiListLockedWhileAPhraseFileIsDragged() {
    // The signals are emitted by hand, since a real drag would run its own event loop. The effect
    // must be there as soon as emit returns.
    emit m_page->phraseView()->dragStarted();
    QVERIFY(!m_page->midiView()->isEnabled());
    emit m_page->phraseView()->dragEnded();
    QVERIFY(m_page->midiView()->isEnabled());
  }

  // The user's road: pick a MIDI file in the left list, drag it onto the
  // right list; the conversion reports its start, its progress and its
  // end in order, and the new phrase file shows up in the right list.
  void dragFromMidiListConverts() {
    QVERIFY(QFile::copy(fixture(QStringLiteral("multitrack.mid")),
                        m_data.filePath(QStringLiteral("song.mid"))));
    QVERIFY(QFile::copy(fixture(QStringLiteral("format0.mid")),
                        m_data.filePath(QStringLiteral("waltz.mid"))));
    // The two files were copied after the page's first show, so the lists learn of them only
    // through this reload.
    m_page->reload();
    m_page->grab().save(shotPath(QStringLiteral("page-before.png")));

    MidiFileTreeView *midi = m_page->midiView();
    const QModelIndex first = midi->model()->index(0, 0);
    // Row 0 is used below without a search, so this makes sure that it is the song and not the
    // waltz.
    QCOMPARE(first.data().toString(), QStringLiteral("song.mid"));
    // Item views take mouse input through their viewport, and visualRect() is in that widget's
    // coordinates.
    QTest::mouseClick(midi->viewport(), Qt::LeftButton, Qt::NoModifier,
                      midi->visualRect(first).center());
    QCOMPARE(names(midi->selectedPaths()), QStringList{"song.mid"});

    // Start, progress and finish go into one list, so their order across the three signals can be
    // checked and not only the order within each.
    QStringList log;
    PhraseFileTreeView *phrase = m_page->phraseView();
    connect(phrase, &PhraseFileTreeView::commandStarted, this,
            [&](const QVariant &v) { log << v.toString(); });
    connect(phrase, &PhraseFileTreeView::commandProgress, this,
            [&](int d, int t) { log << QStringLiteral("%1/%2").arg(d).arg(t); });
    connect(phrase, &PhraseFileTreeView::commandFinished, this, [&](const QVariant &v) {
      log << QStringLiteral("finished %1").arg(v.value<kiv::lorb::comm::PhraseConvertCommandResult>().errorCode);
    });
    QSignalSpy heavy(m_comm.get(), &kiv::lorb::comm::KeyboardCommunicator::newHeavyCommandRegistered);
    QSignalSpy finished(phrase, &PhraseFileTreeView::commandFinished);
    // The caller owns the mime data, which has to live until the drop has been handled.
    std::unique_ptr<QMimeData> dragged(midi->selectionMimeData());
    QVERIFY(dragAndDrop(phrase->viewport(), dragged.get()));
    // Checked without waiting: the conversion must be registered as a heavy command while the drop
    // is being handled.
    QCOMPARE(heavy.count(), 1);
    // The conversion goes on after the drop has returned. This runs the event loop until its end
    // is reported, for 20 seconds at most.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);

    // The start, 0/100, 100/100 and the finish make four entries, so more than four means that at
    // least one further report came in between.
    QVERIFY(log.size() > 4);
    QCOMPARE(log.first(), QStringLiteral("Converting song.mid"));
    QCOMPARE(log.at(1), QStringLiteral("0/100"));
    QCOMPARE(log.at(log.size() - 2), QStringLiteral("100/100"));
    QCOMPARE(log.last(), QStringLiteral("finished 0"));
    QList<int> done;
    // Leaves out the first and the last entry, which are not progress. Of "37/100" the part before
    // the slash, 37, is kept; equal neighbours still count as sorted.
    for (int i = 1; i < log.size() - 1; ++i)
      done << log.at(i).section(QLatin1Char('/'), 0, 0).toInt();
    QVERIFY(std::is_sorted(done.begin(), done.end()));

    // Only the selected file was converted, so there is no phrase file for the waltz, and the list
    // shows the new one without a reload by the test.
    QCOMPARE(names(phrase->listedPaths()), QStringList{"song.QPH"});
    m_page->grab().save(shotPath(QStringLiteral("page-after.png")));
  }

  // A phrase file dragged from the right list onto the trash is deleted.
  void dragToTrashDeletes() {
    QVERIFY(phrasetest::writeFile(m_data.filePath(QStringLiteral("gone.QPH")), "x"));
    QVERIFY(phrasetest::writeFile(m_data.filePath(QStringLiteral("kept.QPH")), "x"));
    m_page->reload();
    PhraseFileTreeView *phrase = m_page->phraseView();
    // gone.QPH sorts before kept.QPH, so it is expected in row 0; the next line makes sure before
    // anything is deleted.
    const QModelIndex gone = phrase->model()->index(0, 0);
    QCOMPARE(gone.data().toString(), QStringLiteral("gone.QPH"));
    phrase->selectionModel()->select(gone, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    std::unique_ptr<QMimeData> dragged(phrase->selectionMimeData());
    QVERIFY(dragAndDrop(child<QLabel>("trash"), dragged.get()));
    // The list may catch up only after the drop has returned, hence the waiting compare. The check
    // after it looks at the folder itself, so a file merely taken off the list would not pass.
    QTRY_COMPARE(names(phrase->listedPaths()), QStringList{"kept.QPH"});
    QVERIFY(!m_data.exists(QStringLiteral("gone.QPH")));
  }

  void errorsArePassedOn() {
    // Lies beside the data folder and not in it, so neither list shows it: it is dropped as a file
    // from elsewhere would be.
    const QString bad = m_dir->filePath(QStringLiteral("bad.mid"));
    QVERIFY(phrasetest::writeFile(bad, "not a MIDI file"));
    QList<QPair<int, QString>> errors;
    connect(m_page.get(), &PhraseConverterWidget::notifyError, this,
            [&](CommandErrorCode::T c, const QString &text) { errors.append({int(c), text}); });
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(bad)});
    QSignalSpy finished(m_page->phraseView(), &PhraseFileTreeView::commandFinished);
    // The drop is taken although the file is of no use: its content is judged only by the
    // conversion, which then reports the error.
    QVERIFY(dragAndDrop(m_page->phraseView()->viewport(), data));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    // Deleted only now, when the conversion has finished. The events in dragAndDrop() do not take
    // the data over.
    delete data;
    QCOMPARE(errors.size(), 1);
    // The only file dropped failed, so nothing usable was left. The text gives the file name on
    // its first line and the reason on the second.
    QCOMPARE(errors.first().first, int(CommandErrorCode::NothingUsable));
    QCOMPARE(errors.first().second,
             QStringLiteral("bad.mid\nThe file is not a Standard MIDI File: it does not begin with \"MThd\"."));
  }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included at the
// end of the same file.
VQ_TEST_MAIN(TestPhrasePage)
#include "tst_phrasepage.moc"

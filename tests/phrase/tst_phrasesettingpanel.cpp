// The phrase converter's settings panel driven as a user would: the range
// choices with their measure fields, the measure fixes, moving events
// between the passing and blocking lists, and what reaches the settings file.

#include <QComboBox>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "lb/source/etc/settings.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "lb/source/gui/phrase/grabbablelistwidget.h"
#include "lb/source/gui/phrase/phraseconvertersettingpanel.h"
#include "tests/support/messagerecorder.h"
#include "tests/support/settingsfile.h"
#include "tests/support/testmain.h"

using kiv::lorb::etc::Settings;
using kiv::lorb::gui::PhraseConverterSettingPanel;

// Each test gets its own settings file and panel. The checks compare three places that must agree:
// the controls, the Settings object and the file, which is read back through a separate QSettings.
class TestPhraseSettingPanel : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_dir;
  // Path of the file that the Settings object works on and that the tests read and write behind
  // its back.
  QString m_ini;
  // Declared before the panel that points to it, so it is also destroyed after it.
  std::unique_ptr<Settings> m_settings;
  std::unique_ptr<PhraseConverterSettingPanel> m_panel;

  // Aborts the run on an unknown name, so callers need no null check.
  template <typename T> T *child(const char *name) {
    T *w = m_panel->findChild<T *>(QLatin1String(name));
    if (!w)
      qFatal("no child %s", name);
    return w;
  }
  // Opens the file anew on each call. A key that is not there gives an invalid QVariant, which
  // reads as 0 or as an empty string, so a comparison with 0 does not show that the key exists.
  QVariant stored(const QString &key) {
    QSettings raw(m_ini, QSettings::IniFormat);
    return raw.value(QStringLiteral("PhraseConverter/") + key);
  }
  // Replaces the whole file; it is closed when f goes out of scope. Call it with no panel alive,
  // since a panel may store its own values while it is being destroyed.
  void writeRaw(const QString &text) {
    QFile f(m_ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
  }
  void makePanel() {
    // The old panel goes first, because assigning m_settings destroys the object it points to.
    m_panel.reset();
    m_settings = std::make_unique<Settings>(m_ini);
    m_panel = std::make_unique<PhraseConverterSettingPanel>();
    m_panel->setSettings(m_settings.get());
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
  }
  // The names in row order, so a comparison also checks how the list is sorted.
  QStringList texts(const char *list) {
    QStringList out;
    auto *w = child<QListWidget>(list);
    for (int i = 0; i < w->count(); ++i)
      out << w->item(i)->text();
    return out;
  }
  // The number each item carries under EventIndexRole. It stays with the event when the event
  // changes lists, and so shows whether the rows are in index order.
  QList<int> indexes(const char *list) {
    QList<int> out;
    auto *w = child<QListWidget>(list);
    for (int i = 0; i < w->count(); ++i)
      out << w->item(i)->data(PhraseConverterSettingPanel::EventIndexRole).toInt();
    return out;
  }
  // Replaces the selection with the named events. Each name must match exactly one item; a failed
  // check returns from this helper only, though the test still counts as failed.
  void select(const char *list, const QStringList &names) {
    auto *w = child<QListWidget>(list);
    w->clearSelection();
    for (const QString &name : names) {
      const QList<QListWidgetItem *> found = w->findItems(name, Qt::MatchExactly);
      QCOMPARE(found.size(), 1);
      found.first()->setSelected(true);
    }
  }
  // Types a value into a measure field and leaves it with Return.
  void typeMeasure(const char *field, int value) {
    auto *spin = child<QSpinBox>(field);
    spin->setFocus();
    // With the old number selected, the typed digits replace it instead of being added to it.
    // Return then ends the edit, as it does for a user.
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Return);
  }

private slots:
  void init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_ini = m_dir->filePath(QStringLiteral("settings.ini"));
    makePanel();
  }
  void cleanup() {
    m_panel.reset();
    m_settings.reset();
  }

  void startsWithTheFormValues() {
    QCOMPARE(child<QComboBox>("channel")->currentText(), QStringLiteral("1"));
    QCOMPARE(child<QComboBox>("channel")->count(), 16);
    QCOMPARE(child<QComboBox>("from")->currentText(), QStringLiteral("Beginning of the Song"));
    QCOMPARE(child<QComboBox>("to")->currentText(), QStringLiteral("End of the Song"));
    QCOMPARE(child<QSpinBox>("fromMeasure")->value(), 1);
    QCOMPARE(child<QSpinBox>("toMeasure")->value(), 9999);
    // With the whole song chosen at both ends, the measure fields keep their values of 1 and 9999
    // but are hidden.
    QVERIFY(!child<QSpinBox>("fromMeasure")->isVisible());
    QVERIFY(!child<QSpinBox>("toMeasure")->isVisible());
    // All 104 events pass at first. The tests below count from this number: moving two events
    // leaves 102.
    QCOMPARE(indexes("passingEvents").size(), 104);
    QCOMPARE(texts("passingEvents").mid(0, 3),
             (QStringList{"Note On/Off", "Pitch Bend", "CC000:Bank MSB"}));
    QCOMPARE(texts("blockingEvents"), QStringList());
  }

  // Rendered with some events blocked and both measure fields shown: no
  // control is narrower than it needs.
  void renders() {
    // Entry 3 of this box and entry 2 of the next are "Selected Measure", so both measure fields
    // are shown and take up room.
    child<QComboBox>("from")->setCurrentIndex(3);
    child<QComboBox>("to")->setCurrentIndex(2);
    select("passingEvents", {"CC007:Volume", "CC064:Hold 1", "Pitch Bend"});
    QTest::mouseClick(child<QToolButton>("addBlocking"), Qt::LeftButton);
    // The smallest size the layout asks for is the hardest case; at a larger size a control that
    // is too narrow could go unnoticed.
    m_panel->resize(m_panel->minimumSizeHint());
    const QList<QWidget *> widgets = m_panel->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
      if (w->isVisible() && (qobject_cast<QComboBox *>(w) || qobject_cast<QLabel *>(w) ||
                             qobject_cast<QToolButton *>(w)))
        QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(w->objectName()));
    }
    const QImage shot = m_panel->grab().toImage();
    QVERIFY(!shot.isNull());
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/shots/phrase"));
    QVERIFY(shot.save(QDir::tempPath() + QStringLiteral("/shots/phrase/settingpanel.png")));
  }

  // Choosing "Selected Measure" shows the measure field; any other choice
  // hides it; each choice is stored.
  void measureFieldsFollowTheChoice_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("selected");
    // "Selected Measure" stands at a different place in the two boxes, 3 in from and 2 in to, so
    // its index is part of the data.
    QTest::newRow("from") << "from" << "fromMeasure" << 3;
    QTest::newRow("to") << "to" << "toMeasure" << 2;
  }
  void measureFieldsFollowTheChoice() {
    QFETCH(QString, combo);
    QFETCH(QString, field);
    QFETCH(int, selected);
    auto *box = child<QComboBox>(combo.toLatin1().constData());
    auto *spin = child<QSpinBox>(field.toLatin1().constData());
    const QString key = combo == QLatin1String("from") ? QStringLiteral("From") : QStringLiteral("To");
    // Goes through every entry. For from, the field stays hidden at 0, 1 and 2 and appears at 3,
    // and the file must hold the new index after each step.
    for (int i = 0; i < box->count(); ++i) {
      box->setCurrentIndex(i);
      QCOMPARE(spin->isVisible(), i == selected);
      QCOMPARE(stored(key).toInt(), i);
    }
    // Goes back to the first entry once more and checks that the field is hidden again.
    box->setCurrentIndex(0);
    QVERIFY(!spin->isVisible());
  }

  void loweringTheEndPullsTheStartDown() {
    child<QComboBox>("from")->setCurrentIndex(3);
    child<QComboBox>("to")->setCurrentIndex(2);
    // The end is typed first. It starts at 9999 and the start at 1, so neither 20 nor the 10 after
    // it makes the panel correct anything; only the 5, which is below 10, pulls the start down to
    // 5.
    typeMeasure("toMeasure", 20);
    typeMeasure("fromMeasure", 10);
    typeMeasure("toMeasure", 5);
    QCOMPARE(child<QSpinBox>("fromMeasure")->value(), 5);
    QCOMPARE(child<QSpinBox>("toMeasure")->value(), 5);
    QCOMPARE(stored(QStringLiteral("FromMeasure")).toInt(), 5);
    QCOMPARE(stored(QStringLiteral("ToMeasure")).toInt(), 5);
  }

  // A measure typed but not yet finished when the panel goes is kept: the
  // panel takes the edit before its parts go (the focus leaving the box
  // during the widget's teardown used to call the half-destroyed panel).
  void closingWithAnEditUnfinishedKeepsIt_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key");
    QTest::newRow("from measure") << "fromMeasure" << "FromMeasure";
    QTest::newRow("to measure") << "toMeasure" << "ToMeasure";
  }
  void closingWithAnEditUnfinishedKeepsIt() {
    QFETCH(QString, field);
    QFETCH(QString, key);
    child<QComboBox>("from")->setCurrentIndex(3);
    child<QComboBox>("to")->setCurrentIndex(2);
    // Gives the range 10 to 20. The 12 typed below fits as a start and as an end, so the other
    // field need not be corrected in either row.
    typeMeasure("toMeasure", 20);
    typeMeasure("fromMeasure", 10);
    auto *spin = child<QSpinBox>(field.toLatin1().constData());
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("12"));
    // The box has the new number already, but neither Return nor a change of focus has ended the
    // edit.
    QCOMPARE(spin->value(), 12);
    // Destroying the panel is the step under test: the number has to be in the file when this
    // returns.
    m_panel.reset();
    QCOMPARE(stored(key).toInt(), 12);
  }

  void raisingTheStartPushesTheEndUp() {
    child<QComboBox>("from")->setCurrentIndex(3);
    child<QComboBox>("to")->setCurrentIndex(2);
    // The start is still 1, so 5 is accepted as the end. Typing 8 as the start then goes past it
    // and takes the end along to 8.
    typeMeasure("toMeasure", 5);
    typeMeasure("fromMeasure", 8);
    QCOMPARE(child<QSpinBox>("toMeasure")->value(), 8);
    QCOMPARE(stored(QStringLiteral("FromMeasure")).toInt(), 8);
    QCOMPARE(stored(QStringLiteral("ToMeasure")).toInt(), 8);
    QCOMPARE(m_settings->phraseConvert.toMeasure, 8);
  }

  void channelIsStored() {
    // The index is stored as it is, counted from 0, while the box shows channels from 1: index 9
    // is the entry "10".
    child<QComboBox>("channel")->setCurrentIndex(9);
    QCOMPARE(stored(QStringLiteral("Channel")).toInt(), 9);
    QCOMPARE(m_settings->phraseConvert.channel, 9);
  }

  void blockingAndPassingEvents() {
    // Hold 1 is named first but comes second in the blocking list, which is ordered by event index
    // and not by the order of selection.
    select("passingEvents", {"CC064:Hold 1", "CC007:Volume"});
    QTest::mouseClick(child<QToolButton>("addBlocking"), Qt::LeftButton);
    QCOMPARE(texts("blockingEvents"), (QStringList{"CC007:Volume", "CC064:Hold 1"}));
    QCOMPARE(indexes("passingEvents").size(), 102);
    QVERIFY(!texts("passingEvents").contains(QStringLiteral("CC007:Volume")));
    // Note On/Off has index 0, Pitch Bend 1 and CC000 2, so these controllers lie at their number
    // plus 2: CC007 at 9 and CC064 at 66.
    QCOMPARE(m_settings->phraseConvert.blockingEvents, (QSet<int>{9, 66}));
    // The blocked events are kept in a QSet, which has no fixed order, so the file may name the
    // two either way round. Each name is followed by a comma, the last one too.
    const QString raw = stored(QStringLiteral("BlockingEvents")).toString();
    QVERIFY2(raw == QLatin1String("CC007,CC064,") || raw == QLatin1String("CC064,CC007,"),
             qPrintable(raw));

    // Back again: the event returns to its place by index.
    select("blockingEvents", {"CC007:Volume"});
    QTest::mouseClick(child<QToolButton>("removeBlocking"), Qt::LeftButton);
    QCOMPARE(texts("blockingEvents"), (QStringList{"CC064:Hold 1"}));
    // 104 less the one event still blocked makes 103, and the indexes must rise throughout: an
    // event put back at the end of the list would fail here.
    const QList<int> passing = indexes("passingEvents");
    QVERIFY(std::is_sorted(passing.begin(), passing.end()));
    QCOMPARE(passing.size(), 103);
    QCOMPARE(stored(QStringLiteral("BlockingEvents")).toString(), QStringLiteral("CC064,"));
  }

  void movingNothingChangesNothing() {
    // Puts one event into the blocking list, so that the list is not empty when the button is
    // later pressed with nothing selected.
    select("passingEvents", {"Note On/Off"});
    QTest::mouseClick(child<QToolButton>("addBlocking"), Qt::LeftButton);
    child<QListWidget>("blockingEvents")->clearSelection();
    // Connected after the first move, so only the second click is counted. That click still sends
    // the signal once, while the list and the stored value stay as they were.
    QSignalSpy changed(m_panel.get(), &PhraseConverterSettingPanel::eventFilterSettingChanged);
    QTest::mouseClick(child<QToolButton>("removeBlocking"), Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(texts("blockingEvents"), QStringList{"Note On/Off"});
    // The file uses the short name "Note" for the event that the list shows as "Note On/Off".
    QCOMPARE(stored(QStringLiteral("BlockingEvents")).toString(), QStringLiteral("Note,"));
  }

  // A line naming a key no lookup of Qt reaches, spelt in any way Qt reads
  // as such (in the section of the converter's keys or before it), is left
  // out and told when the file is read; every save of the panel goes
  // through and keeps the converter's other keys.
  void linesNoLookupReachesLeaveTheSavesAlone_data() {
    QTest::addColumn<QByteArray>("text");
    // Every row carries these two values in some form, and the test expects Channel 3 and
    // ToMeasure 44 from each of them.
    const QByteArray keys("[PhraseConverter]\nChannel=3\nToMeasure=44\n");
    // Each line is put before the converter's section. One that starts with "[" opens a section of
    // its own, which the [PhraseConverter] header then ends. Other lines are used only if they
    // hold no "@".
    for (const vqtest::DamagedLine &d : vqtest::damagedLines())
      if (d.line.startsWith('[') || !d.line.contains("@"))
        QTest::addRow("%s", d.name.constData()) << QByteArray("[General]\n" + d.line + '\n' + keys);
    // This time the odd line stands among the converter's own keys. Its 5 differs from the real 3,
    // so the test would notice if it were taken for the channel.
    QTest::newRow("%U+02F in the converter's section")
        << QByteArray("[PhraseConverter]\nChannel=3\n%U+02FChannel=5\nToMeasure=44\n");
    QTest::newRow("%U 02F and %U0x2F, twice, in the converter's section")
        << QByteArray("[PhraseConverter]\nChannel=3\n%U 02FTo=1\nToMeasure=44\n%U0x2FTo=2\n");
    // The converter's section comes in two pieces with a foreign one between them. Channel is read
    // from the first piece and ToMeasure from the second, while the 5 and the 1 must not be taken
    // up.
    QTest::newRow("a section named by a form feed and one by a vertical tab")
        << QByteArray("[\f]\nChannel=5\n[PhraseConverter]\nChannel=3\n[\v]\nTo=1\n"
                      "[PhraseConverter]\nToMeasure=44\n");
    QTest::newRow("the converter's section header ending in a backslash")
        << QByteArray("[PhraseConverter]\nChannel=3\nToMeasure=44\n[PhraseConverter\\\n\nTo=1\n");
  }
  void linesNoLookupReachesLeaveTheSavesAlone() {
    QFETCH(QByteArray, text);
    using kiv::lorb::gui::MessageDialog;
    MessageDialog::createInstance();
    // Message boxes go to this recorder, which answers Ok, so a box would neither stop the test
    // nor escape the check below.
    auto boxes = std::make_shared<kiv::lorb::gui::RecordingMessagePresenter>();
    boxes->defaultAnswer = QMessageBox::Ok;
    MessageDialog::setPresenter(boxes);
    MessageDialog::setEnabled(true);
    // Installed before the panel is made again, because the messages come while the file is being
    // read. The filter picks out those about lines no lookup reaches.
    vqtest::MessageRecorder::install(
        [](QtMsgType, const QString &m) { return m.contains(QLatin1String("no lookup reaches")); });
    // Undone however the test ends.
    struct Restore {
      ~Restore() {
        vqtest::MessageRecorder::uninstall();
        kiv::lorb::gui::MessageDialog::setPresenter(nullptr);
      }
    } restore;
    // The panel has to be gone before the file is written, so that it cannot store its own values
    // over the text.
    m_panel.reset();
    {
      // The inner block closes the file, and so flushes it, before makePanel() reads it.
      QFile f(m_ini);
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      QCOMPARE(f.write(text), qint64(text.size()));
    }
    makePanel();
    m_panel->reload();
    // Taken before the first save, so it holds only what was told while the settings were read.
    const QStringList told = vqtest::MessageRecorder::take();
    QCOMPARE(child<QComboBox>("channel")->currentIndex(), 3);
    QCOMPARE(child<QSpinBox>("toMeasure")->value(), 44);
    // Neither value equals the one shown, so each step is a real change and saves. The second save
    // works on the file that the first one wrote.
    for (int channel : {9, 10}) {
      child<QComboBox>("channel")->setCurrentIndex(channel);
      QStringList shown;
      for (const kiv::lorb::gui::MessageBoxSpec &box : boxes->shown)
        shown << box.text;
      // A save that failed with a message box would show here, with the text of the box as the
      // reason.
      QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char('\n'))));
      const vqtest::SettingsFile file = vqtest::readSettingsFile(m_ini);
      QCOMPARE(file.status, QSettings::NoError);
      QCOMPARE(file.values.value(QStringLiteral("PhraseConverter/Channel")).toInt(), channel);
      // Only the channel was changed, so the end measure must come through each save untouched.
      QCOMPARE(file.values.value(QStringLiteral("PhraseConverter/ToMeasure")).toInt(), 44);
      // Looks for traces of the lines left out: no key in the saved file may contain "junk" or a
      // double slash, or begin with a slash.
      for (const QString &key : file.values.keys())
        QVERIFY2(!key.contains(QLatin1String("junk")) && !key.startsWith(QLatin1Char('/')) &&
                     !key.contains(QLatin1String("//")),
                 qPrintable(key));
    }
    QVERIFY2(!told.isEmpty(), "the line left out is told");
  }

  // Stored values outside the controls' ranges show the first choice or
  // measure 1; reloading stores nothing.
  void reloadShowsTheStoredSettings() {
    m_panel.reset();
    // Channel 20 is beyond the 16 entries, measure 0 is below the first one, and "bogus" names no
    // event; the remaining values are valid and must be shown as they are.
    writeRaw(QStringLiteral("[PhraseConverter]\nChannel=20\nFrom=3\nFromMeasure=0\nTo=2\n"
                            "ToMeasure=44\nBlockingEvents=\"CC101,bogus,PitchBend,\"\n"));
    makePanel();
    m_panel->reload();
    QCOMPARE(child<QComboBox>("channel")->currentText(), QStringLiteral("1"));
    QCOMPARE(child<QComboBox>("from")->currentIndex(), 3);
    QCOMPARE(child<QComboBox>("to")->currentIndex(), 2);
    QVERIFY(child<QSpinBox>("fromMeasure")->isVisible());
    QVERIFY(child<QSpinBox>("toMeasure")->isVisible());
    QCOMPARE(child<QSpinBox>("fromMeasure")->value(), 1);
    QCOMPARE(child<QSpinBox>("toMeasure")->value(), 44);
    // The unknown name is dropped and the other two appear in index order, not in the order of the
    // file. Two blocked events leave 102 of the 104 passing.
    QCOMPARE(texts("blockingEvents"), (QStringList{"Pitch Bend", "CC101:RPN MSB"}));
    QCOMPARE(indexes("passingEvents").size(), 102);
    // The controls show the corrected values while the file still holds 20 and 0: showing settings
    // must not overwrite them.
    QCOMPARE(stored(QStringLiteral("Channel")).toInt(), 20);
    QCOMPARE(stored(QStringLiteral("FromMeasure")).toInt(), 0);
  }

  // A right-button grab of an event list whose release never reaches the
  // list (a menu took it, another window did, the list was hidden) is over
  // at the next sign of it: later moves without the right button, a left
  // drag among them, scroll nothing.
  void listGrabEndsWithoutItsRelease_data() {
    QTest::addColumn<int>("ending");
    QTest::newRow("menu takes the release, then a left drag") << 0;
    QTest::newRow("window deactivated, then a move") << 1;
    QTest::newRow("hidden, then a move") << 2;
  }
  void listGrabEndsWithoutItsRelease() {
    QFETCH(int, ending);
    auto *list = child<kiv::lorb::gui::GrabbableListWidget>("passingEvents");
    QWidget *vp = list->viewport();
    QScrollBar *bar = list->verticalScrollBar();
    // The list needs room to scroll. From position 5 it can move either way, so a grab that was
    // still active could show itself in the final comparison.
    QVERIFY(bar->maximum() > 10);
    bar->setValue(5);
    // Remembered before the grab, to be compared at the end: once the grab is over, the cursor
    // must look as it did before.
    const Qt::CursorShape shape = vp->cursor().shape();
    // Sends a mouse event straight to the viewport. The argument button is the one that caused the
    // event, and buttons are those held down: a move has no causing button, and a release no
    // longer lists its own.
    auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButton button,
                    Qt::MouseButtons buttons) {
      QMouseEvent e(type, pos, vp->mapToGlobal(pos), button, buttons, Qt::NoModifier);
      QCoreApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, QPoint(20, 40), Qt::RightButton, Qt::RightButton);
    QVERIFY(list->isGrabbing());
    switch (ending) {
    case 0: {
      // The menu request is sent with no right-button release after it. The left drag that follows
      // moves up by 10 pixels, which must not scroll the list.
      QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 40), vp->mapToGlobal(QPoint(20, 40)));
      QCoreApplication::sendEvent(vp, &menu);
      send(QEvent::MouseButtonPress, QPoint(20, 60), Qt::LeftButton, Qt::LeftButton);
      send(QEvent::MouseMove, QPoint(20, 50), Qt::NoButton, Qt::LeftButton);
      send(QEvent::MouseButtonRelease, QPoint(20, 50), Qt::LeftButton, Qt::NoButton);
      break;
    }
    case 1:
    case 2: {
      // Only the event is sent, and to the list itself; the window stays active and the list
      // visible. The move after it covers 30 pixels with no button held.
      QEvent away(ending == 1 ? QEvent::WindowDeactivate : QEvent::Hide);
      QCoreApplication::sendEvent(list, &away);
      send(QEvent::MouseMove, QPoint(20, 10), Qt::NoButton, Qt::NoButton);
      break;
    }
    }
    QVERIFY(!list->isGrabbing());
    // Position 5 is where the bar stood before the press, so none of the later moves scrolled the
    // list.
    QCOMPARE(bar->value(), 5);
    QCOMPARE(vp->cursor().shape(), shape);
  }
};

VQ_TEST_MAIN(TestPhraseSettingPanel)
#include "tst_phrasesettingpanel.moc"

// The mixer: the strips' and the master strip's binding tables, 48 strips
// in a row with the master column beside them, the host signals of parts
// 1 to 4, the bend range's zone copies, the synchroniser's resonance rule,
// mirroring of other containers, the local keys, and pictures.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"

#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "tests/specmixer/messagecapture.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/editorpartsslider.h"
#include "ted/gui/framework/editorpartsswitchbutton.h"
#include "ted/gui/framework/grabbablescrollarea.h"
#include "ted/gui/framework/partssynchronizer.h"
#include "ted/gui/mixer/mixereditorwidget.h"
#include "ted/gui/mixer/mixermasterunitwidget.h"
#include "ted/gui/mixer/mixerpartunitwidget.h"
#include "ui_mixereditorwidget.h"
#include "ui_mixerpartunitwidget.h"

#include <QScrollBar>
#include <QSignalSpy>

using kiv::ted::data::PsDataContainer;
using kiv::ted::gui::BindingRow;
using kiv::ted::gui::MixerEditorWidget;
using kiv::ted::gui::MixerMasterUnitWidget;
using kiv::ted::gui::MixerPartUnitWidget;
using vqtest::ScreenHost;
namespace PS = kiv::lorb::sysex::PS;
using BN = kiv::lorb::sysex::BlockNumber;

namespace {

// The key of one PATCH item in the block of a part. Parts count from 0, so patchKey(234, 2) is the
// volume of the strip titled Part 3.
QString patchKey(int id, int part) {
  return PsDataContainer::makeCategoryKey(PS::PATCH, id, BN{quint16(part)}, 0);
}

// QVERIFY needs a function that returns nothing, so a failed install is passed on as a null
// pointer, and callers check it before use.
MixerEditorWidget *installMixer(ScreenHost &host) {
  auto *mixer = new MixerEditorWidget;
  if (!host.install(mixer))
    return nullptr;
  return mixer;
}

} // namespace

// The tests share one recording presenter, set in initTestCase() and taken off in
// cleanupTestCase(). Apart from the local-key test, each puts a strip, the master or the whole
// mixer into a fresh ScreenHost and checks the controls, the values in the host's container and,
// where sending matters, the recorded writes.
class TestMixer : public QObject {
  Q_OBJECT

  std::shared_ptr<kiv::lorb::gui::RecordingMessagePresenter> m_messages;

private slots:
  void initTestCase() {
    m_messages = specmixertest::captureMessages();
    // The tone list the tone selectors show (one name per tone number).
    QStringList tones;
    // Names run from "0000 Tone" to "1819 Tone", so the number in a name equals its index in the
    // selector. Later tests rely on this.
    for (int i = 0; i < 1820; ++i)
      tones << QStringLiteral("%1 Tone").arg(i, 4, 10, QChar('0'));
    kiv::ted::data::PsItemStringTable::registerList(2, 228, tones);
  }
  void cleanupTestCase() { specmixertest::releaseMessages(); }

  void stripBindingTable_data() {
    QTest::addColumn<int>("part");
    // The row names count parts from 1 and the values from 0. Index 2 is among the four strips
    // that show resonance, 47 is the last strip and does not.
    QTest::newRow("part 3 (with resonance)") << 2;
    QTest::newRow("part 48") << 47;
  }

  void stripBindingTable() {
    QFETCH(int, part);
    ScreenHost host({true});
    auto *strip = new MixerPartUnitWidget(part);
    QVERIFY(host.install(strip));
    int count = 0;
    const BindingRow *rows = MixerPartUnitWidget::bindingTable(&count);
    QCOMPARE(count, 12);
    // The block number tells the walk which part's items the rows refer to; the master's walk
    // below needs none.
    QVERIFY(vqtest::walkBindingTable(host, strip, rows, count, {{quint16(part)}}));
  }

  void masterBindingTable() {
    ScreenHost host({true});
    auto *master = new MixerMasterUnitWidget;
    QVERIFY(host.install(master));
    int count = 0;
    const BindingRow *rows = MixerMasterUnitWidget::bindingTable(&count);
    QVERIFY(vqtest::walkBindingTable(host, master, rows, count));
  }

  void fortyEightStripsAndTheMaster() {
    ScreenHost host;
    MixerEditorWidget *mixer = installMixer(host);
    QVERIFY(mixer);
    QCOMPARE(mixer->partUnits().size(), 48);
    for (int i = 0; i < 48; ++i) {
      MixerPartUnitWidget *strip = mixer->partUnits().at(i);
      QCOMPARE(strip->form()->partGroupBox->title(), QString("Part %1").arg(i + 1));
      QCOMPARE(EditorWidgetBaseBlocks(strip->form()->volume), BN{quint16(i)});
      QVERIFY(mixer->form()->partWidget->isAncestorOf(strip));
      QCOMPARE(strip->parentWidget()->layout()->indexOf(strip), i); // left to right
      // isHidden() reports whether the box itself was hidden. isVisible() would be false for all
      // strips here, because the mixer is not on screen.
      QCOMPARE(strip->form()->resonanceGroupBox->isHidden(), i >= 4);
      QVERIFY(!strip->isReturnLevelEnabled());
    }
    // The master column stands beside the scroll area, not inside it.
    QVERIFY(!mixer->form()->scrollArea->isAncestorOf(mixer->masterUnit()));
    QVERIFY(mixer->isAncestorOf(mixer->masterUnit()));
  }

  void allSyncButtons() {
    ScreenHost host;
    MixerEditorWidget *mixer = installMixer(host);
    QVERIFY(mixer);
    mixer->setAllPartSyncButtonState(true);
    for (MixerPartUnitWidget *strip : mixer->partUnits())
      QVERIFY(!strip->syncButton()->isOff());
    mixer->setAllPartSyncButtonState(false);
    for (MixerPartUnitWidget *strip : mixer->partUnits())
      QVERIFY(strip->syncButton()->isOff());
  }

  // Changes of parts 1 to 4 made elsewhere are stored unsent and shown.
  void externalChangesOfPartsOneToFour() {
    ScreenHost host;
    MixerEditorWidget *mixer = installMixer(host);
    QVERIFY(mixer);
    // Drops the writes recorded during installation, so the check for nothing sent covers the
    // signals below alone.
    host.clearWrites();
    emit mixer->part1234ChangedFromExternal(2, 234, "77");
    QVERIFY(host.expectStored(patchKey(234, 2), "77"));
    QCOMPARE(mixer->partUnits().at(2)->form()->volume->value(), 77);
    QCOMPARE(mixer->partUnits().at(1)->form()->volume->value(), 100);
    // The stored text of item 229 is not the dial's number: 517 is shown as 1.
    emit mixer->part1234ChangedFromExternal(0, 229, "517");
    QCOMPARE(mixer->partUnits().at(0)->form()->fineTune->value(), 1);
    // Index 7 is outside the first four parts, so the signal is ignored and no entry is made in
    // the container.
    emit mixer->part1234ChangedFromExternal(7, 234, "20");
    QVERIFY(!host.container()->contains(patchKey(234, 7)));
    emit mixer->part1234ChangedFromExternal(1, 240, "5"); // not in the strip's table
    QVERIFY(!host.container()->contains(patchKey(240, 1)));
    QVERIFY(host.expectNothingSent());
    // A change made elsewhere is not an edit by the user here, so it must not leave an undo step.
    QCOMPARE(host.undoCount(), 0);
  }

  void part1ToneAreaWithoutSend() {
    ScreenHost host;
    MixerEditorWidget *mixer = installMixer(host);
    QVERIFY(mixer);
    host.clearWrites();
    emit mixer->part1ToneAreaChangedFromExternal(5);
    QCOMPARE(mixer->partUnits().at(0)->form()->tone->currentIndex(), 5);
    // The other strips must not follow: strips 1 and 2 started alike and still have to agree.
    QCOMPARE(mixer->partUnits().at(1)->form()->tone->currentIndex(),
             mixer->partUnits().at(2)->form()->tone->currentIndex());
    QVERIFY(host.writesOf(patchKey(228, 0)).isEmpty());
    // Called on a strip other than part 1's, the method has to do nothing, so the selector does
    // not go to 9.
    mixer->partUnits().at(1)->setPart1ToneAreaWithoutSend(9);
    QVERIFY(mixer->partUnits().at(1)->form()->tone->currentIndex() != 9);
  }

  // The bend range is written with a send; the zone's two bend items of
  // the same block follow, unsent.  Parts beyond the zones have none.
  void bendRangeCopiesToTheZone_data() {
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("zone");
    // The part numbers in the row names count from 1: part 2 is index 1 and has zone items, part 9
    // is index 8 and has none.
    QTest::newRow("part 2") << 1 << true;
    QTest::newRow("part 9") << 8 << false;
  }

  void bendRangeCopiesToTheZone() {
    QFETCH(int, part);
    QFETCH(bool, zone);
    ScreenHost host;
    MixerEditorWidget *mixer = installMixer(host);
    QVERIFY(mixer);
    host.clearWrites();
    QDial *dial = mixer->partUnits().at(part)->form()->bendRange;
    // The maximum is read from the dial, so the expected values follow its range. Setting it
    // through the dial takes the same path as a turn by the user.
    dial->setValue(dial->maximum());
    QVERIFY(host.expectSent(patchKey(240, part), dial->maximum()));
    const QString text = QString::number(dial->maximum());
    // For a part without a zone, the copies must not create entries at all, so the check is on the
    // keys and not on their values.
    QCOMPARE(host.container()->contains(patchKey(291, part)), zone);
    QCOMPARE(host.container()->contains(patchKey(290, part)), zone);
    if (zone) {
      QVERIFY(host.expectStored(patchKey(291, part), text));
      QVERIFY(host.expectStored(patchKey(290, part), text));
    }
    // The two zone copies belong to the same edit, so one undo step stands for all three values.
    QCOMPARE(host.undoCount(), 1);
  }

  // Resonance items travel only among parts 1 to 4; other items to every
  // synchronised part.
  void synchroniserRule() {
    ScreenHost host;
    MixerEditorWidget *mixer = installMixer(host);
    QVERIFY(mixer);
    // The choice covers each case: 1 is the source, 2 may receive resonance, 5 is synchronised but
    // beyond the resonance parts, and 3 stays out of the group.
    for (int i : {1, 2, 5})
      mixer->partUnits().at(i)->setSyncButtonState(true);
    mixer->partUnits().at(1)->form()->resonanceSend->click();
    // The click flips the button, so the expected value is read from the source part and the test
    // does not depend on the starting state.
    const QString on = host.container()->valueForKey(patchKey(232, 1));
    QVERIFY(host.expectStored(patchKey(232, 2), on));
    QVERIFY(!host.container()->contains(patchKey(232, 5)));

    mixer->partUnits().at(1)->form()->volume->setValue(33);
    QVERIFY(host.expectStored(patchKey(234, 2), "33"));
    QVERIFY(host.expectStored(patchKey(234, 5), "33"));
    // Part 3 has its sync button off and must not get a volume entry, though it lies between two
    // parts that do.
    QVERIFY(!host.container()->contains(patchKey(234, 3)));

    // A return level reaches only parts whose return-level dial is enabled.
    mixer->partUnits().at(2)->form()->resonanceReturnLevel->setEnabled(false);
    mixer->partUnits().at(1)->form()->resonanceReturnLevel->setValue(10);
    QVERIFY(!host.container()->contains(patchKey(233, 2)));
    mixer->partUnits().at(2)->form()->resonanceReturnLevel->setEnabled(true);
    // The value has to differ from the 10 before, because a dial that is set to its present value
    // emits no change and nothing would be copied.
    mixer->partUnits().at(1)->form()->resonanceReturnLevel->setValue(11);
    QVERIFY(host.expectStored(patchKey(233, 2), "11"));
  }

  void mirrorsOtherContainers() {
    ScreenHost host;
    MixerEditorWidget *mixer = installMixer(host);
    QVERIFY(mixer);
    // A container of its own, not the host's. The mixer learns of its values through the
    // notification alone.
    PsDataContainer zones(PS::PATCH);
    zones.unlock();
    zones.setValue("45", 234, BN{7}, 0, false);
    mixer->notifyPsDataChanged(&zones, patchKey(234, 7));
    QCOMPARE(mixer->partUnits().at(7)->form()->volume->value(), 45);
    QCOMPARE(mixer->partUnits().at(6)->form()->volume->value(), 100);

    PsDataContainer tone(PS::TONE);
    tone.unlock();
    // Tone data carry no part in their key, so the container's data number picks the strip: 3 is
    // the fourth one.
    tone.dataNumber = 3;
    tone.setValue("64", 50, BN(), 0, false);
    mixer->notifyPsDataChanged(&tone, PsDataContainer::makeCategoryKey(PS::TONE, 50, BN(), 0));
    QCOMPARE(mixer->partUnits().at(3)->form()->reverbSend->value(), 64);
    // Strip 2 must not follow tone 3. The second half allows for the case that its own stored
    // reverb send happens to be 64.
    QVERIFY(mixer->partUnits().at(2)->form()->reverbSend->value() != 64 ||
            host.container()->intValueForKey(patchKey(238, 2)) == 64);

    // Twelve characters with the closing space, one for each index of item 0. Each is stored as
    // its character code in decimal, so G becomes 71.
    const QString name = "Grand Piano ";
    for (int i = 0; i < 12; ++i)
      tone.setValue(QString::number(name.at(i).unicode()), 0, BN(), uint(i), false);
    // One notification for the first character has to be enough for the strip to read the whole
    // name.
    mixer->notifyPsDataChanged(&tone, PsDataContainer::makeCategoryKey(PS::TONE, 0, BN(), 0));
    const QStringList lines = mixer->partUnits().at(3)->form()->toneSelect->text().split('\n');
    QCOMPARE(lines.size(), 2);
    // The name is on the second line of the button, without the space that filled it up to twelve
    // characters.
    QCOMPARE(lines.at(1), QString("Grand Piano"));
  }

  // A tone changed elsewhere is shown; the return level read back from a
  // keyboard that does not answer is reported once, and the container's
  // change signals are on again afterwards.
  void toneChangedElsewhereWithoutAnswer() {
    ScreenHost host; // no keyboard: every read fails at once
    MixerEditorWidget *mixer = installMixer(host);
    QVERIFY(mixer);
    QTest::qWait(0); // requests left by earlier tests are shown first
    m_messages->shown.clear();
    PsDataContainer zones(PS::PATCH);
    zones.unlock();
    // The tone is given here by its name from the registered list; "0012 Tone" has index 12 there.
    zones.setValue("0012 Tone", 228, BN{1}, 0, false);
    mixer->notifyPsDataChanged(&zones, patchKey(228, 1));
    QCOMPARE(mixer->partUnits().at(1)->form()->tone->currentIndex(), 12);
    // The read and its message come after the notification returns, so the check waits while
    // events are processed.
    QTRY_COMPARE(m_messages->shown.size(), 1);
    // The counter has to be back at 0 although the read failed; a value left above 0 would keep
    // later changes silent.
    QCOMPARE(host.container()->signalSuppression, 0);
    QSignalSpy changed(host.container(), qOverload<PsDataContainer *, QString>(&PsDataContainer::changed));
    // An ordinary edit has to emit the change signal again, which confirms the counter by its
    // effect.
    mixer->partUnits().at(1)->form()->pan->setValue(10);
    QVERIFY(!changed.isEmpty());
    // The presenter is shared by the tests, so this one's message is removed before the next
    // starts.
    m_messages->shown.clear();
  }

  void localKeys() {
    // Neither mixer is installed in a host, so the keys must not depend on one, and two mixers
    // have to give the same set.
    MixerEditorWidget a, b;
    const QSet<QString> keys = a.localKeys();
    QVERIFY(keys.contains(PsDataContainer::makeCategoryKey(PS::PATCH, 80, BN(), 0)));
    // Part values belong to the shared data, so a key of a part block must not be among the local
    // ones. The failing key is printed.
    for (const QString &k : keys)
      QVERIFY2(!k.contains("|PATCH_PART_"), qPrintable(k));
    QVERIFY(keys.contains(PsDataContainer::makeCategoryKey(PS::PATCH, 3, BN(), 0)));
    QCOMPARE(b.localKeys(), keys);
    // The PATCH template's 21,068 keys less the 1,008 part keys.
    QCOMPARE(keys.size(), 20060);
  }

  void pictures() {
    ScreenHost host;
    MixerEditorWidget *mixer = installMixer(host);
    QVERIFY(mixer);
    for (int i = 0; i < 48; ++i) {
      // Volumes fall by 2 from strip to strip, from 127 at the first to 127 - 94 = 33 at the last,
      // so a strip in the wrong place is easy to see.
      host.container()->setValue(QString::number(127 - 2 * i), 234, BN{quint16(i)}, 0, false);
      host.container()->setValue(i % 2 ? "1" : "0", 224, BN{quint16(i)}, 0, false);
    }
    host.container()->setValue("760", 229, BN{0}, 0, false);
    // The values went straight into the container, so the strips are told to read them again
    // before the picture is taken.
    mixer->reload();
    mixer->partUnits().at(0)->form()->resonanceReturnLevel->setEnabled(true);
    mixer->partUnits().at(1)->setSyncButtonState(true);
    mixer->resize(900, 900);
    mixer->show();
    // Layout and scroll range are settled while events are processed; without this the picture and
    // the maximum below could be out of date.
    QCoreApplication::processEvents();
    vqtest::shoot(*mixer, "mixer_first");
    QScrollBar *bar = mixer->form()->scrollArea->horizontalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    // A maximum above 0 means that the strips do not fit into the 900-pixel window, so the second
    // picture shows a different part of the row.
    QVERIFY(bar->maximum() > 0);
    vqtest::shoot(*mixer, "mixer_last");
  }

private:
  static BN EditorWidgetBaseBlocks(QWidget *w) {
    return kiv::ted::gui::EditorWidgetBase::partBlocks(w);
  }
};

VQ_TEST_MAIN(TestMixer)
#include "tst_mixer.moc"

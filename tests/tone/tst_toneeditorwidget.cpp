// The tone editor screen: its binding table, the timbre-number boxes that
// follow the timbre type, the sync part that makes the work patch play the
// edited tone, the mirroring into work tone 0, the envelope windows and the
// picture of a loaded tone.

#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"

#include "tests/devform/formtestutil.h"

#include "tests/emu/emulatedkeyboard.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/delegates/toneeditorsettings.h"
#include "ted/gui/envelope/envelopeeditorwidget.h"
#include "ted/gui/form/editorforms.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/framework/editorpartslineedit.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/tone/toneeditorwidget.h"
#include "ted/gui/tone/toneeditorwidgetsub.h"
#include "ted/gui/tone/toneparameternamedelegate.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <QDial>
#include <QLayout>
#include <QtTest>

using namespace kiv::ted::gui;
using kiv::emu::ParameterKey;
using kiv::ted::data::PsItemStringTable;
using kiv::ted::data::ToneEditorSettings;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// Tone-editor settings of their own (no files), optionally with readable
// list files of every timbre category, installed as the process-wide ones.
struct Settings {
  QTemporaryDir dir;
  ToneEditorSettings *settings = new ToneEditorSettings(QString(), false);

  explicit Settings(bool withLists) {
    ToneEditorSettings::install(settings);
    if (!withLists)
      return;
    list(PS::MELODY, ToneEditorSettings::PresetList, "Grand Piano\nBright Piano\nStrings\n");
    list(PS::MELODY, ToneEditorSettings::Preset2List, "Stage Piano\nWarm Pad\n");
    list(PS::DRUM, ToneEditorSettings::PresetList, "Standard Kit\nRoom Kit\n");
    list(PS::DRUM, ToneEditorSettings::Preset2List, "Brush Kit\n");
    for (int category : {PS::PIANO, PS::LMMELODY, PS::LMPIANO, PS::LAYERTONE}) {
      list(category, ToneEditorSettings::PresetList, "First\n");
      list(category, ToneEditorSettings::Preset2List, "Last\n");
    }
  }
  void list(int category, int kind, const QByteArray &names) {
    const QString path = dir.filePath(QStringLiteral("%1_%2.lst").arg(category).arg(kind));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(names) == names.size());
    settings->setValue(ToneEditorSettings::categoryKey(category, kind), path);
  }
};

// The editor errors of rejected values ("Failed to Set Value: ...") seen
// while recordFailedValues is installed.
QStringList &failedValues() {
  static QStringList list;
  return list;
}
void recordFailedValues(QtMsgType, const QMessageLogContext &, const QString &message) {
  if (message.contains(QLatin1String("Failed to Set Value")))
    failedValues().append(message);
}

template <class T> T *child(QWidget *screen, const char *name) {
  return screen->findChild<T *>(QLatin1String(name));
}

QString key(uint id, const kiv::lorb::sysex::BlockNumber &blocks = {}) {
  return kiv::ted::data::PsDataContainer::makeCategoryKey(PS::TONE, int(id), blocks, 0);
}

// The writes of one item of one category the screen sent.
QList<vqtest::SentWrite> writesOf(const vqtest::ScreenHost &host, int category, int id) {
  QList<vqtest::SentWrite> result;
  for (const vqtest::SentWrite &w : host.writes())
    if (w.category == category && w.id == id)
      result << w;
  return result;
}

} // namespace

// Every host runs with the emulated keyboard: the sub-panel's LFO wave
// selectors read the key-on timbre's wave from the keyboard, and a host
// without one would leave a communicator behind that never finds the next
// host's keyboard.
class TstToneEditorWidget : public QObject {
  Q_OBJECT
private slots:
  void bindingTable();
  void syncPartPlaysTone_data();
  void syncPartPlaysTone();
  void syncPartRemembered();
  void typeChoiceStoresThenRefills();
  void unreadableListsNumberNames();
  void changeNotices();
  void unlistedValuesShown_data();
  void unlistedValuesShown();
  void mirrorToWorkTone_data();
  void mirrorToWorkTone();
  void sendAllReachesWorkTone_data();
  void sendAllReachesWorkTone();
  void envelopeWindows();
  void subPanelInPublishPlace();
  void formShowsScreen();
  void formLoadPlaysSet();
  void picture();
};


// Every row of the table, both ends of each control's range (the name, an
// item of one character code per element, is typed instead).  Mirroring
// into work tone 0 is off: it would send each value a second time.
void TstToneEditorWidget::bindingTable() {
  Settings settings(true);
  vqtest::ScreenHost host({true});
  auto *screen = new ToneEditorWidget;
  QVERIFY(host.install(screen));
  child<QCheckBox>(screen, "sendDataToWork")->setChecked(false);
  int count = 0;
  const BindingRow *rows = ToneEditorWidget::bindingRows(&count);
  QCOMPARE(count, 22);
  QCOMPARE(QLatin1String(rows[0].control), QLatin1String("name"));
  QVERIFY(vqtest::walkBindingTable(host, screen, rows + 1, count - 1));

  host.clearWrites();
  auto *name = child<DataNameLineEdit>(screen, "name");
  QCOMPARE(screen->nameEdit(), name);
  name->setTextAndReport(QStringLiteral("Concert Grand"));
  QCOMPARE(host.writes().size(), 16); // one character code per element
  QVERIFY(host.expectStored(key(0), QStringLiteral("67")));
  QVERIFY(host.expectStored(
      kiv::ted::data::PsDataContainer::makeCategoryKey(PS::TONE, 0, {}, 12), "100"));
  name->clear();
  screen->reload();
  QCOMPARE(name->text(), QStringLiteral("Concert Grand"));
}

// Part 5 (index 4) of work patch 0 plays the loaded set: its tone number
// counts the TONE areas before the set's own.
void TstToneEditorWidget::syncPartPlaysTone_data() {
  QTest::addColumn<int>("memoryType");
  QTest::addColumn<int>("toneNumber");
  QTest::newRow("work") << int(PS::WORK) << 1833;
  QTest::newRow("preset2") << int(PS::PRESET2) << 1823;
  QTest::newRow("preset") << int(PS::PRESET) << 3;
  QTest::newRow("user") << int(PS::USER) << 1173; // after the 1170 presets
}

void TstToneEditorWidget::syncPartPlaysTone() {
  QFETCH(int, memoryType);
  QFETCH(int, toneNumber);
  Settings settings(false);
  vqtest::ScreenHost host({true});
  auto *screen = new ToneEditorWidget;
  QVERIFY(host.install(screen));
  child<QComboBox>(screen, "syncPartCombobox")->setCurrentIndex(4);
  host.container()->memoryType = memoryType;
  host.container()->dataNumber = 3;
  host.clearWrites();
  screen->reload();

  const QList<vqtest::SentWrite> sent = writesOf(host, PS::PATCH, 228);
  QCOMPARE(sent.size(), 1);
  QCOMPARE(sent.first().value, toneNumber);
  QCOMPARE(sent.first().memoryType, int(PS::WORK));
  QCOMPARE(sent.first().dataNumber, 0);
  QCOMPARE(sent.first().blocks, kiv::lorb::sysex::BlockNumber{4});
  const ParameterKey where(PS::PATCH, PS::WORK, 0, 228, 0, {4});
  kiv::emu::EmulatedKeyboard *kbd = host.keyboard();
  QTRY_VERIFY(kbd->hasValue(where) && kbd->value(where) == quint32(toneNumber));
  QVERIFY(host.expectStored(key(74), QStringLiteral("1")));

  // A reload while the container is locked writes nothing.
  host.clearWrites();
  host.container()->lock();
  screen->reload();
  host.container()->unlock();
  QVERIFY(writesOf(host, PS::PATCH, 228).isEmpty());
}

void TstToneEditorWidget::syncPartRemembered() {
  Settings settings(false);
  {
    vqtest::ScreenHost host({true});
    auto *screen = new ToneEditorWidget;
    QVERIFY(host.install(screen));
    QCOMPARE(child<QComboBox>(screen, "syncPartCombobox")->count(), 48);
    QCOMPARE(child<QComboBox>(screen, "syncPartCombobox")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(screen, "syncPartCombobox")->itemText(47), QStringLiteral("48"));
    child<QComboBox>(screen, "syncPartCombobox")->setCurrentIndex(6);
    QCOMPARE(settings.settings->value("ToneSyncPart").toInt(), 6);
  }
  vqtest::ScreenHost host({true});
  auto *screen = new ToneEditorWidget;
  QVERIFY(host.install(screen));
  QCOMPARE(child<QComboBox>(screen, "syncPartCombobox")->currentIndex(), 6);
}

// "Drum" is stored (and sent as 2) before the number box follows it: the
// refill reads the stored type, so the box shows the Drum names, and its
// "Open Editor" asks for a drum set.
void TstToneEditorWidget::typeChoiceStoresThenRefills() {
  Settings settings(true);
  vqtest::ScreenHost host({true});
  auto *screen = new ToneEditorWidget;
  QVERIFY(host.install(screen));
  child<QCheckBox>(screen, "sendDataToWork")->setChecked(false);
  auto *type = child<EditorPartsComboBox>(screen, "keyOnTimbreType");
  auto *number = child<PsLookupComboBox>(screen, "keyOnTimbreNumber");
  const QStringList types{"Melody", "Drum", "Piano", "LMMelody", "LMPiano", "LayerTone"};
  for (int i = 0; i < types.size(); ++i)
    QCOMPARE(type->itemText(i), types.at(i));
  QCOMPARE(number->itemText(0), QStringLiteral("Grand Piano"));

  host.clearWrites();
  type->setCurrentIndex(types.indexOf("Drum"));
  QVERIFY(host.expectStored(key(1), QStringLiteral("Drum")));
  QVERIFY(host.expectSent(key(1), 2));
  QCOMPARE(host.undoCount(), 1);
  const QStringList drumNames = ToneParameterNameDelegate::timbreNames(PS::DRUM);
  QCOMPARE(drumNames.first(), QStringLiteral("Standard Kit"));
  QCOMPARE(number->count(), drumNames.size());
  for (int i = 0; i < drumNames.size(); ++i)
    QCOMPARE(number->itemText(i), drumNames.at(i));
  QCOMPARE(number->targetCategory, int(PS::DRUM));
  // The refill itself wrote no number.
  QVERIFY(host.writesOf(key(2)).isEmpty());

  // A number chosen from the Drum names is stored and sent as its position.
  number->setCurrentIndex(1);
  QVERIFY(host.expectStored(key(2), QStringLiteral("Room Kit")));
  QVERIFY(host.expectSent(key(2), 1));

  QSignalSpy open(screen, &EditorWidgetBase::otherEditorRequired);
  number->openEditorAction()->trigger();
  QCOMPARE(open.size(), 1);
  QCOMPARE(open.first().at(0).toInt(), int(PS::DRUM));
  QCOMPARE(open.first().at(1).toString(), QStringLiteral("Room Kit"));

  // The key-off box keeps the Melody names; a loaded set's key-off type
  // refills it.
  auto *offNumber = child<PsLookupComboBox>(screen, "keyOffTimbreNumber");
  QCOMPARE(offNumber->itemText(0), QStringLiteral("Grand Piano"));
  host.container()->setValue(QStringLiteral("Drum"), 19, {}, 0, false);
  screen->reload();
  QCOMPARE(offNumber->itemText(0), QStringLiteral("Standard Kit"));
  QCOMPARE(offNumber->targetCategory, int(PS::DRUM));
}

// Without readable lists each number list starts and ends with "/ERROR",
// so the first generated name has the value 1.
void TstToneEditorWidget::unreadableListsNumberNames() {
  Settings settings(false);
  vqtest::ScreenHost host({true});
  auto *screen = new ToneEditorWidget;
  QVERIFY(host.install(screen));
  for (const char *name : {"keyOnTimbreNumber", "keyOffTimbreNumber"}) {
    auto *number = child<PsLookupComboBox>(screen, name);
    QCOMPARE(number->count(), 756);
    QCOMPARE(number->itemText(0), QStringLiteral("/ERROR"));
    QCOMPARE(number->itemText(1), QStringLiteral("MelodyPresetData0"));
  }
  QCOMPARE(host.container()->toIntValue(QStringLiteral("MelodyPresetData0"), 2, {}, 0), 1);
  QCOMPARE(host.container()->toIntValue(QStringLiteral("MelodyPresetData0"), 20, {}, 0), 1);
}

// The sub-panel's three Touch Table boxes show the stored value also when
// the table list has no entry for it (a developer list that cannot be read
// gives the single entry "/ERROR", which names no number of the set): the
// value is shown as its text, no edit is reported, and the set keeps it.  A
// value the list names is selected as before.  The same holds for both
// "Timbre #" boxes without readable lists, whose number lists are joined
// from two list files and so name the first and the last number "/ERROR":
// such a number shows as itself.
void TstToneEditorWidget::unlistedValuesShown_data() {
  QTest::addColumn<bool>("timbre"); // the Timbre # boxes, else the Touch Table boxes
  QTest::addColumn<bool>("listReadable");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("index");
  QTest::newRow("list missing, number 2") << false << false << "2" << "2" << -1;
  QTest::newRow("list missing, number 0") << false << false << "0" << "0" << -1;
  QTest::newRow("list missing, name") << false << false << "Bright" << "Bright" << -1;
  QTest::newRow("list readable, number 2") << false << true << "2" << "flat80" << 2;
  QTest::newRow("list readable, past its end") << false << true << "500" << "500" << -1;
  QTest::newRow("timbre #, 0 of a new set") << true << false << "0" << "0" << -1;
  QTest::newRow("timbre #, the name stored for 0") << true << false << "/ERROR" << "0" << -1;
  QTest::newRow("timbre #, 755 the last number") << true << false << "755" << "755" << -1;
  QTest::newRow("timbre #, 1") << true << false << "1" << "MelodyPresetData0" << 1;
  QTest::newRow("timbre #, a generated name")
      << true << false << "MelodyPresetData753" << "MelodyPresetData753" << 754;
}
void TstToneEditorWidget::unlistedValuesShown() {
  QFETCH(bool, timbre);
  QFETCH(bool, listReadable);
  QFETCH(QString, stored);
  QFETCH(QString, shown);
  QFETCH(int, index);
  Settings settings(false);
  const QString tableList = settings.dir.filePath(QStringLiteral("table.lst"));
  if (listReadable) {
    QFile f(tableList);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("linear_up\nlinear_down\nflat80\n") > 0);
  }
  settings.settings->setValue(QStringLiteral("TableListPath"), tableList);
  vqtest::ScreenHost host({true});
  auto *screen = new ToneEditorWidget;
  QVERIFY(host.install(screen));
  kiv::ted::data::PsDataContainer *c = host.container();
  const QList<uint> items = timbre ? QList<uint>{2, 20} : QList<uint>{46, 44, 42};
  c->lock();
  for (uint id : items)
    c->values.insert(key(id), stored);
  c->unlock();
  host.clearWrites();
  failedValues().clear();
  const QtMessageHandler previous = qInstallMessageHandler(recordFailedValues);
  screen->reload();
  qInstallMessageHandler(previous);
  QVERIFY2(failedValues().isEmpty(), qPrintable(failedValues().join('\n')));
  const QList<const char *> boxes =
      timbre ? QList<const char *>{"keyOnTimbreNumber", "keyOffTimbreNumber"}
             : QList<const char *>{"kffKeyOffTouchTable", "tvfKeyOffTouchTable", "tvaKeyOffTouchTable"};
  for (const char *name : boxes) {
    auto *box = screen->findChild<LookupComboBox *>(QLatin1String(name));
    QVERIFY2(box, name);
    QCOMPARE(box->currentText(), shown);
    QCOMPARE(box->currentIndex(), index);
    QCOMPARE(box->valueString(), shown);
  }
  for (uint id : items) {
    QCOMPARE(c->values.value(key(id)), stored);
    QVERIFY(writesOf(host, PS::TONE, int(id)).isEmpty());
  }
  if (!timbre && !listReadable && stored == QLatin1String("2")) {
    screen->resize(903, 639);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    child<QScrollArea>(screen, "scrollArea")->ensureWidgetVisible(child<QWidget>(screen, "tvaKeyOffTouchTable"));
    vqtest::shoot(*screen, "tone-editor-unlisted-touch-table");
  }
}

// Item 40 reports the DSP line, every other item its new text.
void TstToneEditorWidget::changeNotices() {
  Settings settings(false);
  vqtest::ScreenHost host({true});
  auto *screen = new ToneEditorWidget;
  QVERIFY(host.install(screen));
  QSignalSpy line(screen, &ToneEditorWidget::dspLineSelectChanged);
  QSignalSpy changed(screen, &ToneEditorWidget::parameterChanged);
  host.container()->setValue(QStringLiteral("DSP"), 40, {}, 0, true);
  QCOMPARE(line.size(), 1);
  QCOMPARE(line.first().at(0).toBool(), true);
  QVERIFY(changed.isEmpty());
  host.container()->setValue(QStringLiteral("Direct"), 40, {}, 0, true);
  QCOMPARE(line.last().at(0).toBool(), false);
  QVERIFY(changed.isEmpty());
  host.container()->setValue(QStringLiteral("Piano Bright"), 0, {}, 0, true);
  QCOMPARE(changed.size(), 1);
  QCOMPARE(changed.first().at(0).toUInt(), 0u);
  QCOMPARE(changed.first().at(1).toString(), QStringLiteral("Piano Bright"));
}

void TstToneEditorWidget::mirrorToWorkTone_data() {
  QTest::addColumn<int>("memoryType");
  QTest::addColumn<bool>("checked");
  QTest::addColumn<bool>("mirrored");
  QTest::newRow("work set") << int(PS::WORK) << true << true;
  QTest::newRow("preset set") << int(PS::PRESET) << true << true;
  QTest::newRow("user set") << int(PS::USER) << true << false;
  QTest::newRow("switched off") << int(PS::PRESET) << false << false;
}

void TstToneEditorWidget::mirrorToWorkTone() {
  QFETCH(int, memoryType);
  QFETCH(bool, checked);
  QFETCH(bool, mirrored);
  Settings settings(false);
  vqtest::ScreenHost host({true, 7});
  auto *screen = new ToneEditorWidget;
  QVERIFY(host.install(screen));
  QVERIFY(child<QCheckBox>(screen, "sendDataToWork")->isChecked()); // on when built
  child<QCheckBox>(screen, "sendDataToWork")->setChecked(checked);
  host.container()->memoryType = memoryType;
  host.clearWrites();
  child<QDial>(screen, "lidSimulatorDepth")->setValue(42);

  const QList<vqtest::SentWrite> sent = writesOf(host, PS::TONE, 86);
  QCOMPARE(sent.size(), mirrored ? 2 : 1);
  QCOMPARE(sent.first().memoryType, memoryType);
  QCOMPARE(sent.first().dataNumber, 7);
  if (mirrored) {
    QCOMPARE(sent.last().memoryType, int(PS::WORK));
    QCOMPARE(sent.last().dataNumber, 0);
    QCOMPARE(sent.last().value, 42);
    const ParameterKey where(PS::TONE, PS::WORK, 0, 86, 0);
    QTRY_VERIFY(host.keyboard()->hasValue(where) && host.keyboard()->value(where) == 42u);
  }
}

// "Send All Parameters" with "Send Data to Work Data" on: every value sent
// to the set's tone is written again to work tone 0, as an edit's is; for a
// USER set nothing is mirrored.
void TstToneEditorWidget::sendAllReachesWorkTone_data() {
  QTest::addColumn<int>("memoryType");
  QTest::addColumn<bool>("mirrored");
  QTest::newRow("preset2 set") << int(PS::PRESET2) << true;
  QTest::newRow("work set") << int(PS::WORK) << true;
  QTest::newRow("user set") << int(PS::USER) << false;
}

void TstToneEditorWidget::sendAllReachesWorkTone() {
  QFETCH(int, memoryType);
  QFETCH(bool, mirrored);
  vqtest::ScreenHost host({true}); // captures the writes
  formtest::Env env;
  env.list(PS::TONE, 2, "Stage A\nStage B\n", 2); // the Preset2 list
  env.writeSet(PS::TONE, "Stage B", {{key(86), "42"}, {key(38), "2"}});
  std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE));
  auto *screen = form->findChild<ToneEditorWidget *>();
  QVERIFY(screen);
  QVERIFY(child<QCheckBox>(screen, "sendDataToWork")->isChecked());
  formtest::memTypeBox(form.get())->setCurrentIndex(2);
  form->selectPsFile(1);
  QCOMPARE(form->psDataContainer()->memoryType, int(PS::PRESET2));
  // The set as if it were loaded from another memory (a form lists no
  // USER sets).
  form->psDataContainer()->memoryType = memoryType;
  host.clearWrites();
  QVERIFY(formtest::trigger(form.get(), "Send All Parameters"));
  // (item, blocks, index, value) of the writes to the set's tone and to
  // work tone 0.
  QSet<QString> toSet, toWork;
  for (const vqtest::SentWrite &w : host.writes()) {
    if (w.category != PS::TONE)
      continue;
    const QString what = QStringLiteral("%1=%2").arg(w.key).arg(w.value);
    if (w.memoryType == memoryType && w.dataNumber == 1)
      toSet << what;
    else if (w.memoryType == PS::WORK && w.dataNumber == 0)
      toWork << what;
  }
  QVERIFY(toSet.size() > 200);
  QVERIFY(toSet.contains(key(86) + "=42"));
  QCOMPARE(toWork, mirrored ? toSet : QSet<QString>());
  const ParameterKey work(PS::TONE, PS::WORK, 0, 86, 0);
  if (mirrored)
    QTRY_VERIFY(host.keyboard()->hasValue(work) && host.keyboard()->value(work) == 42u);
}

// Each button opens its own window and stays disabled until it closes.
void TstToneEditorWidget::envelopeWindows() {
  Settings settings(false);
  vqtest::ScreenHost host({true});
  auto *screen = new ToneEditorWidget;
  QVERIFY(host.install(screen));
  const QList<QPair<const char *, QString>> buttons{
      {"kffEnvButton", "ToneKffEnvelopeEditor"},
      {"tvaEnvButton", "ToneTvaEnvelopeEditor"},
      {"tvfEnvButton", "ToneTvfEnvelopeEditor"},
      {"pitchEnvButton", "TonePitchEnvelopeEditor"},
      {"keyOffKffEnvButton", "ToneKeyOffKffEnvelopeEditor"},
      {"keyOffTvaEnvButton", "ToneKeyOffTvaEnvelopeEditor"},
      {"keyOffTvfEnvButton", "ToneKeyOffTvfEnvelopeEditor"},
      {"keyOffPitchEnvButton", "ToneKeyOffPitchEnvelopeEditor"}};
  const QList<EnvelopeEditorWidget *> windows = screen->envelopeEditors();
  QCOMPARE(windows.size(), buttons.size());
  for (int i = 0; i < buttons.size(); ++i) {
    auto *button = child<QPushButton>(screen, buttons.at(i).first);
    EnvelopeEditorWidget *window = windows.at(i);
    QCOMPARE(window->editorTitle(), buttons.at(i).second);
    QVERIFY(window->isWindow());
    QVERIFY(!window->isVisible());
    QCOMPARE(window->psDataContainer(), host.container());
    button->click();
    QVERIFY2(window->isVisible(), buttons.at(i).first);
    QVERIFY(!button->isEnabled());
    for (EnvelopeEditorWidget *other : windows)
      QCOMPARE(other->isVisible(), other == window);
    QVERIFY(window->close());
    QVERIFY(button->isEnabled());
  }
}

// The sub-panel is the only item of the "Publish Parameter" place and
// edits the screen's container; its changes are mirrored as the screen's.
void TstToneEditorWidget::subPanelInPublishPlace() {
  Settings settings(false);
  vqtest::ScreenHost host({true});
  auto *screen = new ToneEditorWidget;
  QVERIFY(host.install(screen));
  ToneEditorWidgetSub *sub = screen->toneSubPanel();
  QVERIFY(sub);
  QCOMPARE(sub->psDataContainer(), host.container());
  auto *place = child<QWidget>(screen, "publishWidget");
  QCOMPARE(sub->parentWidget(), place);
  QVERIFY(place->layout());
  QCOMPARE(place->layout()->count(), 1);
  QCOMPARE(place->layout()->itemAt(0)->widget(), static_cast<QWidget *>(sub));
  QCOMPARE(place->contentsMargins(), QMargins(0, 0, 0, 0));

  int count = 0;
  const BindingRow *rows = ToneEditorWidgetSub::bindingRows(&count);
  QVERIFY(count > 0);
  EditorPartsMixin *part = rowControl(sub, rows[0]);
  QVERIFY(part);
  QCOMPARE(sub->partKey(part->widget()), key(rows[0].id));
  host.clearWrites();
  host.container()->setValue(QStringLiteral("1"), int(rows[0].id), {}, 0, true);
  const QList<vqtest::SentWrite> sent = writesOf(host, PS::TONE, int(rows[0].id));
  QCOMPARE(sent.size(), 2); // the set's own write and the work tone's
  QCOMPARE(sent.last().memoryType, int(PS::WORK));
  QCOMPARE(sent.last().dataNumber, 0);
}

void TstToneEditorWidget::formShowsScreen() {
  EditorWidgetBase *screen = kiv::ted::gui::editorFormRow(PS::TONE)->createScreen(nullptr);
  QVERIFY(qobject_cast<ToneEditorWidget *>(screen));
  QCOMPARE(int(screen->psCategory()), int(PS::TONE));
  delete screen;
}

// Choosing a set in the TONE form loads it quietly, yet the sync part
// follows it, and the load alone leaves the set unchanged.
void TstToneEditorWidget::formLoadPlaysSet() {
  vqtest::ScreenHost host({true}); // captures the writes
  formtest::Env env;
  env.set(QStringLiteral("ToneSyncPart"), 2);
  env.list(PS::TONE, 2, "Stage A\nStage B\n", 2); // the Preset2 list
  env.writeSet(PS::TONE, "Stage B", {{key(1), "Drum"}});
  std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE));
  auto *screen = form->findChild<ToneEditorWidget *>();
  QVERIFY(screen);
  formtest::memTypeBox(form.get())->setCurrentIndex(2);
  host.clearWrites();
  form->selectPsFile(1);
  const QList<vqtest::SentWrite> sent = writesOf(host, PS::PATCH, 228);
  QCOMPARE(sent.size(), 1);
  QCOMPARE(sent.first().value, 1821);
  QCOMPARE(sent.first().blocks, kiv::lorb::sysex::BlockNumber{2});
  QCOMPARE(child<QComboBox>(screen, "keyOnTimbreType")->currentText(), QStringLiteral("Drum"));
  QVERIFY(writesOf(host, PS::TONE, 1).isEmpty());
  QVERIFY(!formtest::rowHighlighted(form.get(), 1));
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  vqtest::shoot(*form, "tone-form-loaded");
}

// A loaded tone at the form's default size (VQ_SHOTS), and the key-on TVA
// envelope window opened from its button.
void TstToneEditorWidget::picture() {
  Settings settings(true);
  vqtest::ScreenHost host({true});
  auto *screen = new ToneEditorWidget;
  QVERIFY(host.install(screen));
  kiv::ted::data::PsDataContainer *c = host.container();
  const QList<QPair<int, QString>> values{
      {1, "Piano"},  {19, "Drum"}, {20, "Room Kit"}, {37, "1"},
      {38, "2"},            {81, "1"},     {82, "3"},    {83, "Bright"},   {84, "1"},
      {85, "2"},            {86, "90"},    {88, "1"},    {90, "64"},       {92, "1"},
      {89, "1"},            {91, "40"},    {87, "2"},    {71, "2"},        {72, "1"}};
  c->lock();
  for (const auto &v : values)
    c->values.insert(key(uint(v.first)), v.second);
  c->unlock();
  screen->reload();
  child<DataNameLineEdit>(screen, "name")->setTextAndReport(QStringLiteral("Concert Grand"));
  QCOMPARE(child<QLineEdit>(screen, "name")->text(), QStringLiteral("Concert Grand"));
  QCOMPARE(child<PsLookupComboBox>(screen, "keyOffTimbreNumber")->currentText(),
           QStringLiteral("Room Kit"));
  screen->resize(903, 639);
  screen->show();
  QVERIFY(QTest::qWaitForWindowExposed(screen));
  vqtest::shoot(*screen, "tone-editor");
  vqtest::shoot(*child<QWidget>(screen, "scrollAreaWidgetContents"), "tone-editor-contents");

  child<QPushButton>(screen, "tvaEnvButton")->click();
  EnvelopeEditorWidget *tva = screen->envelopeEditors().at(1);
  QVERIFY(QTest::qWaitForWindowExposed(tva));
  // Scrolled to the envelope buttons: the TVA opener is disabled.
  child<QScrollArea>(screen, "scrollArea")->ensureWidgetVisible(child<QWidget>(screen, "keyOffEnvGroupBox"));
  QVERIFY(!child<QPushButton>(screen, "tvaEnvButton")->isEnabled());
  vqtest::shoot(*screen, "tone-editor-tva-open");
  vqtest::shoot(*tva, "tone-editor-tva-window");
}

VQ_TEST_MAIN(TstToneEditorWidget)
#include "tst_toneeditorwidget.moc"

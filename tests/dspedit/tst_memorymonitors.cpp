// The system editor screen and the developer memory monitors against the
// emulated keyboard: the area selector, reading and writing RAM words by
// address, the resonator units' key numbers, the text forms, saving, the
// FIR table files and the checks made before anything is written.

#include "tests/emu/emulatedkeyboard.h"
#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/dsp/dsprammonitorunits.h"
#include "ted/gui/dsp/dsprammonitorwidget.h"
#include "ted/gui/dsp/resorammonitorwidget.h"
#include "ted/gui/system/systemeditorwidget.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ted/gui/framework/simplefader.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

using kiv::emu::EmulatedKeyboard;
using kiv::emu::ParameterKey;
using kiv::lorb::gui::MessageDialog;
using kiv::lorb::gui::RecordingMessagePresenter;
using namespace kiv::ted::gui;
using vqtest::ScreenHost;

namespace {

// Word-addressed memories on the emulated keyboard: a write of an address
// (or key) item selects a word, which the data item then answers; a write
// of the data item stores the word at the selected place.
struct EmulatedMemory {
  struct Port {
    int addressItem;
    QList<int> dataItems; // one item, or VARAM's high and low halves
  };
  std::map<int, std::map<quint32, quint32>> words; // address item -> address -> word
  std::map<int, quint32> selected;
  QList<QPair<int, quint32>> writes; // (item, value) in order

  void attach(EmulatedKeyboard *kbd, const QList<Port> &ports) {
    kbd->addWriteObserver([this, ports](EmulatedKeyboard &k, const ParameterKey &key,
                                        const QList<quint32> &values) {
      if (key.category != 0 || values.isEmpty())
        return;
      writes << qMakePair(key.id, values.first());
      for (const Port &p : ports) {
        if (key.id == p.addressItem) {
          selected[p.addressItem] = values.first();
          publish(k, p);
        } else if (p.dataItems.size() == 1 && key.id == p.dataItems.first()) {
          words[p.addressItem][selected[p.addressItem]] = values.first();
        } else if (p.dataItems.size() == 2 && p.dataItems.contains(key.id)) {
          quint32 &w = words[p.addressItem][selected[p.addressItem]];
          if (key.id == p.dataItems.at(0))
            w = (w & 0xFFFF) | (values.first() << 16);
          else
            w = (w & 0xFFFF0000u) | (values.first() & 0xFFFF);
        }
      }
    });
  }
  void publish(EmulatedKeyboard &k, const Port &p) {
    const quint32 w = words[p.addressItem][selected[p.addressItem]];
    if (p.dataItems.size() == 1) {
      k.setValue(ParameterKey::system(p.dataItems.first()), w);
    } else {
      k.setValue(ParameterKey::system(p.dataItems.at(0)), w >> 16);
      k.setValue(ParameterKey::system(p.dataItems.at(1)), w & 0xFFFF);
    }
  }
  QList<QPair<int, quint32>> writesOf(const QList<int> &items) const {
    QList<QPair<int, quint32>> result;
    for (const auto &w : writes)
      if (items.contains(w.first))
        result << w;
    return result;
  }
};

const QList<EmulatedMemory::Port> kPorts = {
    {58, {59}}, {60, {61}}, {62, {63}}, {64, {65}}, {66, {67}}, {68, {69}},
    {70, {71, 72}}, {137, {143}}, {156, {157}}};

QStringList column(QTableWidget *t, int c = 0) {
  QStringList l;
  for (int r = 0; r < t->rowCount(); ++r)
    l << (t->item(r, c) ? t->item(r, c)->text() : QStringLiteral("<none>"));
  return l;
}

QStringList rowHeaders(QTableWidget *t) {
  QStringList l;
  for (int r = 0; r < t->rowCount(); ++r)
    l << (t->verticalHeaderItem(r) ? t->verticalHeaderItem(r)->text() : QStringLiteral("<none>"));
  return l;
}

} // namespace

class TestMemoryMonitors : public QObject {
  Q_OBJECT

  std::shared_ptr<RecordingMessagePresenter> boxes;
  std::unique_ptr<ScreenHost> host;
  SystemEditorWidget *screen = nullptr;
  EmulatedMemory memory;

  QStringList warnings() const {
    QStringList l;
    for (const auto &b : boxes->shown)
      l << b.title + QLatin1Char(':') + b.text;
    return l;
  }
  template <class T>
  T *unit(const char *name) const {
    return screen->findChild<T *>(QLatin1String(name));
  }
  // Lets the queued writes reach the keyboard before the test looks.
  void settle(int count) { QTRY_VERIFY(memory.writes.size() >= count); }

private slots:
  void init() {
    boxes = std::make_shared<RecordingMessagePresenter>();
    boxes->defaultAnswer = QMessageBox::Ok;
    MessageDialog::setPresenter(boxes);
    host.reset(new ScreenHost({true, 0}));
    memory = EmulatedMemory();
    memory.attach(host->keyboard(), kPorts);
    screen = new SystemEditorWidget;
    QVERIFY(host->install(screen));
  }
  void cleanup() {
    host.reset();
    MessageDialog::setPresenter(nullptr);
  }

  // ---------------------------------------------------- system editor
  void buttonsOpenTheirWindowsAndClosingEnablesThem() {
    auto *dspButton = screen->findChild<QPushButton *>("dspRamMonitorButton");
    auto *resoButton = screen->findChild<QPushButton *>("resoRamMonitorButton");
    QVERIFY(dspButton->isEnabled() && resoButton->isEnabled());
    QVERIFY(!screen->dspRamMonitorWindow()->isVisible());
    QVERIFY(!screen->resoRamMonitorWindow()->isVisible());
    QVERIFY(screen->dspRamMonitorWindow()->isWindow());
    QCOMPARE(screen->dspRamMonitorWindow()->psDataContainer(), host->container());
    QCOMPARE(screen->resoRamMonitorWindow()->windowTitle(), QStringLiteral("Reso Ram Monitor"));
    vqtest::shoot(*screen, QStringLiteral("system_editor"));

    dspButton->click();
    resoButton->click();
    QVERIFY(screen->dspRamMonitorWindow()->isVisible());
    vqtest::shoot(*screen->resoRamMonitorWindow(), QStringLiteral("reso_ram_monitor"));
    QCOMPARE(screen->resoRamMonitorWindow()->size(), QSize(1300, 800));
    QVERIFY(!dspButton->isEnabled() && !resoButton->isEnabled());
    vqtest::shoot(*screen->resoRamMonitorWindow(), QStringLiteral("reso_ram_monitor"));
    screen->dspRamMonitorWindow()->resize(1500, 760);
    vqtest::shoot(*screen->dspRamMonitorWindow(), QStringLiteral("dsp_ram_monitor"));

    screen->resoRamMonitorWindow()->resize(500, 300);
    screen->resoRamMonitorWindow()->close();
    QVERIFY(resoButton->isEnabled());
    QVERIFY(!dspButton->isEnabled());
    resoButton->click();
    QCOMPARE(screen->resoRamMonitorWindow()->size(), QSize(1300, 800));
  }

  // ---------------------------------------------------- area selector
  void areaSelectorFillsTheSixAreaUnits_data() {
    QTest::addColumn<QString>("area");
    QTest::addColumn<QList<int>>("expected"); // address, size per column
    QTest::newRow("Default") << "Default" << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("sys1") << "sys1"
                          << QList<int>{500, 187, 33, 37, 96, 17, 68, 20, 84, 20, 84, 42};
    QTest::newRow("ins0") << "ins0" << QList<int>{1271, 6, 108, 0, 179, 0, 156, 4, 139, 0, 139, 0};
    QTest::newRow("All") << "All"
                         << QList<int>{0, 2048, 0, 256, 0, 256, 0, 256, 0, 256, 0, 256};
  }
  void areaSelectorFillsTheSixAreaUnits() {
    QFETCH(QString, area);
    QFETCH(QList<int>, expected);
    DspRamMonitorWidget *window = screen->dspRamMonitorWindow();
    auto *varam = unit<DspRamMonitorRamUnitWidget>("vaRamUnitWidget");
    varam->adrsEdit()->setValue(7);
    QCOMPARE(window->areaSelector()->count(), 14);
    window->areaSelector()->setCurrentIndex(window->areaSelector()->findText("sys0"));
    window->areaSelector()->setCurrentIndex(window->areaSelector()->findText(area));
    const auto units = window->areaUnits();
    for (int c = 0; c < 6; ++c) {
      QCOMPARE(int(units.at(c)->adrsEdit()->value()), expected.at(2 * c));
      QCOMPARE(int(units.at(c)->sizeEdit()->value()), expected.at(2 * c + 1));
    }
    QCOMPARE(int(varam->adrsEdit()->value()), 7);
    if (area == QLatin1String("sys1")) {
      QCOMPARE(units.at(0)->adrsEdit()->lineEdit()->text(), QStringLiteral("1F4"));
      QCOMPARE(units.at(0)->sizeEdit()->lineEdit()->text(), QStringLiteral("BB"));
    }
  }

  // ------------------------------------------------------- area units
  void textForms() {
    auto *pram = unit<DspRamMonitorRamUnitWidget>("paRamUnitWidget");
    auto *wram = unit<DspRamMonitorRamUnitWidget>("wRamUnitWidget");
    auto *mpram = unit<DspRamMonitorRamUnitWidget>("mpRamUnitWidget");
    QCOMPARE(pram->wordText(0x12345), QStringLiteral("12345"));
    QCOMPARE(wram->wordText(0x1F2A0), QStringLiteral("0001F2A0"));
    QCOMPARE(mpram->addressText(5), QStringLiteral("0005"));
    QCOMPARE(wram->addressText(5), QStringLiteral("005"));
    QCOMPARE(pram->wordText(0x1234567), QStringLiteral("1234567")); // no mask
  }

  void readStopsAtTheEndOfTheRam() {
    auto *wram = unit<DspRamMonitorRamUnitWidget>("wRamUnitWidget");
    for (quint32 a = 0xFA; a <= 0xFF; ++a)
      memory.words[62][a] = 0x1000 + a;
    wram->adrsEdit()->setValue(0xFA);
    wram->sizeEdit()->setValue(10);
    QTest::mouseClick(wram->findChild<QPushButton *>("readButton"), Qt::LeftButton);
    QCOMPARE(warnings(), QStringList{"Caution:Do not read out-range data"});
    QCOMPARE(rowHeaders(wram->tableWidget()),
             (QStringList{"0FA", "0FB", "0FC", "0FD", "0FE", "0FF"}));
    QCOMPARE(column(wram->tableWidget()).first(), QStringLiteral("000010FA"));
    QCOMPARE(column(wram->tableWidget()).last(), QStringLiteral("000010FF"));
  }

  void writeSendsAddressThenWordAndRefusesDeficientTables() {
    auto *dram = unit<DspRamMonitorRamUnitWidget>("dRamUnitWidget");
    QTableWidget *t = dram->tableWidget();
    t->setColumnCount(1);
    t->setRowCount(2);
    t->setVerticalHeaderItem(0, new QTableWidgetItem("040"));
    t->setItem(0, 0, new QTableWidgetItem("00000001"));
    t->setVerticalHeaderItem(1, new QTableWidgetItem("041"));
    t->setItem(1, 0, new QTableWidgetItem("zz")); // no number: written as 0
    dram->sizeEdit()->setValue(3);
    memory.writes.clear();
    dram->findChild<QPushButton *>("writeButton")->click();
    QCOMPARE(warnings(), QStringList{"Caution:Do not write Empty or Deficient Data"});
    dram->sizeEdit()->setValue(2);
    dram->findChild<QPushButton *>("writeButton")->click();
    settle(4);
    QCOMPARE(memory.writesOf({64, 65}),
             (QList<QPair<int, quint32>>{{64, 0x40}, {65, 1}, {64, 0x41}, {65, 0}}));
  }

  void saveWritesOneLinePerRowAndSkipsRowsWithoutAWord() {
    QTemporaryDir dir;
    auto *dram = unit<DspRamMonitorRamUnitWidget>("dRamUnitWidget");
    QTableWidget *t = dram->tableWidget();
    t->setColumnCount(1);
    t->setRowCount(3);
    t->setVerticalHeaderItem(0, new QTableWidgetItem("040"));
    t->setItem(0, 0, new QTableWidgetItem("00000001"));
    t->setVerticalHeaderItem(1, new QTableWidgetItem("041"));
    t->setItem(1, 0, new QTableWidgetItem("00000002")); // row 2: nothing read
    const QString path = dram->saveFilePath(dir.path());
    QVERIFY(path.endsWith("/DSP_DRAM.txt"));
    QVERIFY(dram->saveTo(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("00000001  //  040\r\n00000002  //  041\r\n"));
    QVERIFY(boxes->shown.isEmpty());
    // A file that cannot be made is reported, not passed over.
    QVERIFY(!dram->saveTo(dir.filePath("missing/DSP_DRAM.txt")));
    QCOMPARE(boxes->shown.size(), 1);
    QVERIFY(boxes->shown.first().text.startsWith("Cannot"));
  }

  void varamWordSplitsIntoFieldsAndWritesBackWhole() {
    auto *varam = unit<DspRamMonitorRamUnitWidget>("vaRamUnitWidget");
    const quint32 word = (2u << 30) | (0x155u << 20) | 0xABCDE;
    memory.words[70][3] = word;
    varam->adrsEdit()->setValue(3);
    varam->sizeEdit()->setValue(1);
    varam->findChild<QPushButton *>("readButton")->click();
    QVERIFY(boxes->shown.isEmpty());
    QTableWidget *t = varam->tableWidget();
    QCOMPARE(t->columnCount(), 3);
    QCOMPARE(t->item(0, 0)->text(), QStringLiteral("2"));
    QCOMPARE(t->item(0, 1)->text(), QStringLiteral("155"));
    QCOMPARE(t->item(0, 2)->text(), QStringLiteral("ABCDE"));
    memory.words[70][3] = 0;
    memory.writes.clear();
    varam->findChild<QPushButton *>("writeButton")->click();
    settle(3);
    QCOMPARE(memory.writesOf({70, 71, 72}),
             (QList<QPair<int, quint32>>{{70, 3}, {71, word >> 16}, {72, word & 0xFFFF}}));
    QCOMPARE(memory.words[70][3], word);
  }

  // -------------------------------------------------- resonator units
  void resonatorReadStopsAtTheLastKey() {
    ResoRamMonitorWidget *window = screen->resoRamMonitorWindow();
    auto *current = window->findChild<ResoRamMonitorUnitWidget *>("resoEnvCurWidget");
    memory.words[137][90] = 0x1F;
    memory.words[137][91] = 0xFFFF;
    window->readKeyFader()->setValue(90);
    QCOMPARE(current->readKey, 90u);
    current->sizeEdit()->setValue(5);
    memory.writes.clear();
    current->findChild<QPushButton *>("readButton")->click();
    QCOMPARE(warnings(), QStringList{"Caution:Do not read out-range data"});
    QCOMPARE(rowHeaders(current->tableWidget()), (QStringList{"0005A", "0005B"}));
    QCOMPARE(column(current->tableWidget()), (QStringList{"0001F", "0FFFF"}));
    settle(3);
    QCOMPARE(memory.writesOf({137}).last().second, 90u); // key left at the window's
  }

  void resonatorWriteChecksRowsAndRange() {
    ResoRamMonitorWidget *window = screen->resoRamMonitorWindow();
    auto *current = window->findChild<ResoRamMonitorUnitWidget *>("resoEnvCurWidget");
    window->readKeyFader()->setValue(90);
    QTableWidget *t = current->tableWidget();
    t->setColumnCount(1);
    t->setRowCount(3);
    t->setItem(0, 0, new QTableWidgetItem("00010"));
    t->setItem(1, 0, new QTableWidgetItem("00011"));
    // Row 2 has no cell: refused.
    current->sizeEdit()->setValue(3);
    memory.writes.clear();
    current->findChild<QPushButton *>("writeButton")->click();
    QCOMPARE(warnings(), QStringList{"Caution:Do not write Empty or Deficient Data"});
    // Keys 90..92 would run past the table of 92 keys: refused as well.
    t->setItem(2, 0, new QTableWidgetItem("00012"));
    current->findChild<QPushButton *>("writeButton")->click();
    QCOMPARE(boxes->shown.size(), 2);
    settle(2);
    QCOMPARE(memory.writesOf({143}).size(), 0);
    // Two rows: keys 90 and 91.
    current->sizeEdit()->setValue(2);
    current->findChild<QPushButton *>("writeButton")->click();
    settle(7);
    QCOMPARE(memory.words[137][90], 0x10u);
    QCOMPARE(memory.words[137][91], 0x11u);
    QCOMPARE(memory.writesOf({137}).last().second, 90u);
  }

  // ------------------------------------------------------- FIR units
  void firTableFileGivesNamedTables() {
    QTemporaryDir dir;
    QFile f(dir.filePath("fir.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray text;
    for (int t = 0; t < 2; ++t) {
      text += "// table" + QByteArray::number(t + 1) + " // lowpass\n{\n";
      for (int i = 0; i < 512; ++i)
        text += (i == 0 && t == 1 ? "0x" : "") +
                QByteArray::number(t * 0x10000 + i, 16).rightJustified(5, '0') + ",  // c\n";
      text += "}\n";
    }
    f.write(text);
    f.close();
    auto *fir = unit<DspRamMonitorFirUnitWidget>("ins1UnitWidget");
    QVERIFY(!fir->tableSelector()->isEnabled());
    fir->loadTableFile(f.fileName());
    QCOMPARE(fir->values().size(), 1024);
    QCOMPARE(fir->tableSelector()->count(), 2);
    QCOMPARE(fir->tableSelector()->itemText(1), QStringLiteral("table2"));
    QVERIFY(fir->tableSelector()->isEnabled());
    QCOMPARE(fir->tableWidget()->item(1, 0)->text(), QStringLiteral("00001"));
    fir->tableSelector()->setCurrentIndex(1);
    QCOMPARE(fir->tableWidget()->item(0, 0)->text(), QStringLiteral("10000"));
    QCOMPARE(fir->tableWidget()->verticalHeaderItem(511)->text(), QStringLiteral("1FF"));
  }

  void firWriteNeedsAFullTableAndVerifyRereads() {
    auto *fir = unit<DspRamMonitorFirUnitWidget>("ins2UnitWidget");
    fir->findChild<QPushButton *>("writeButton")->click();
    QCOMPARE(warnings(), QStringList{"Caution:Do not write Empty or Deficient Data"});
    boxes->shown.clear();
    for (int i = 0; i < 512; ++i)
      fir->tableWidget()->setItem(i, 0, new QTableWidgetItem(QString::number(i * 3, 16)));
    memory.writes.clear();
    fir->findChild<QPushButton *>("writeButton")->click();
    settle(1 + 2 * 512);
    QCOMPARE(memory.writes.first(), qMakePair(155, 2u));
    QCOMPARE(memory.words[156][511], quint32(511 * 3));
    fir->findChild<QPushButton *>("verifyButton")->click();
    QCOMPARE(warnings(), QStringList{"Result of Verify:OK"});
    boxes->shown.clear();
    // A word that reads wrong once and then right still passes.
    int selections = 0;
    host->keyboard()->addWriteObserver(
        [&](EmulatedKeyboard &k, const ParameterKey &key, const QList<quint32> &values) {
          if (key.category == 0 && key.id == 156 && values.value(0) == 7 && ++selections == 1)
            k.setValue(ParameterKey::system(157), 0xFFFFF);
        });
    fir->findChild<QPushButton *>("verifyButton")->click();
    QCOMPARE(selections, 2);
    QCOMPARE(warnings(), QStringList{"Result of Verify:OK"});
    boxes->shown.clear();
    // Four wrong reads in a row fail it.
    memory.words[156][7] = 1;
    fir->findChild<QPushButton *>("verifyButton")->click();
    QCOMPARE(warnings(), QStringList{"Result of Verify:NG"});
  }
};

VQ_TEST_MAIN(TestMemoryMonitors)
#include "tst_memorymonitors.moc"

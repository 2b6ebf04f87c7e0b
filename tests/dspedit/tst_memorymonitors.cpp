// The system editor screen and the developer memory monitors against the
// emulated keyboard: the area selector, reading and writing RAM words by
// address, the resonator units' key numbers, the text forms, saving, the
// FIR table files and the checks made before anything is written.

#include "tests/emu/emulatedkeyboard.h"
#include "tests/emu/emusystem.h"
#include "tests/support/screenhost/screenhost.h"
#include "tests/support/testmain.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psdatacontainer.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/gui/dsp/dsprammonitorunits.h"
#include "ted/gui/dsp/dsprammonitorwidget.h"
#include "ted/gui/dsp/memorymonitorsupport.h"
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

#include <memory>

using kiv::emu::EmulatedKeyboard;
using kiv::emu::ParameterKey;
using kiv::lorb::gui::MessageDialog;
using kiv::lorb::gui::RecordingMessagePresenter;
using namespace kiv::ted::gui;
using vqtest::ScreenHost;

namespace {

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

// Every cell of the table, row by row, with its row header in front.
QStringList cells(QTableWidget *t) {
  QStringList l;
  const QStringList headers = rowHeaders(t);
  for (int r = 0; r < t->rowCount(); ++r) {
    QStringList row{headers.at(r)};
    for (int c = 0; c < t->columnCount(); ++c)
      row << (t->item(r, c) ? t->item(r, c)->text() : QStringLiteral("<none>"));
    l << row.join(QLatin1Char(' '));
  }
  return l;
}

// A memory unit of the monitors: where its words are, how its Read and
// Write are driven, and the text of a word in its table.
struct MemoryCase {
  QString unit;      // object name
  int dataItem = 0;  // the memory on the emulated keyboard
  int bank = 0;      // FIR: the filter
  quint32 start = 0; // the first address (resonator: key) read and written
  int size = 4;      // words read and written (FIR: always 512)
  int column = 0;    // the cell edited (VARAM: the target)
  int digits = 5;    // digits of the edited cell
};

} // namespace

Q_DECLARE_METATYPE(MemoryCase)

// A SYSTEM item the keyboard keeps in work memory (SYSTEM_MODEL), written
// behind the writes a test waits for.
constexpr int kMarkerItem = 1;

class TestMemoryMonitors : public QObject {
  Q_OBJECT

  std::shared_ptr<RecordingMessagePresenter> boxes;
  std::unique_ptr<ScreenHost> host;
  SystemEditorWidget *screen = nullptr;

  kiv::emu::EmuSystem *sys() const { return host->system(); }
  // The SYSTEM writes of the items that reached the keyboard, in order.
  QList<QPair<int, quint32>> writesOf(const QList<int> &items) const {
    QList<QPair<int, quint32>> result;
    for (const auto &w : sys()->systemWrites())
      if (items.contains(w.first))
        result << w;
    return result;
  }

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
  void settle(int count) { QTRY_VERIFY(sys()->systemWrites().size() >= count); }

  // The unit's address (or the window's key) and size set, then Read.
  QTableWidget *readUnit(const MemoryCase &m) {
    QWidget *w = nullptr;
    if (auto *dsp = unit<DspRamMonitorRamUnitWidget>(qPrintable(m.unit))) {
      dsp->adrsEdit()->setValue(m.start);
      dsp->sizeEdit()->setValue(quint64(m.size));
      w = dsp;
    } else if (auto *fir = unit<DspRamMonitorFirUnitWidget>(qPrintable(m.unit))) {
      w = fir;
    } else {
      ResoRamMonitorWidget *window = screen->resoRamMonitorWindow();
      auto *reso = window->findChild<ResoRamMonitorUnitWidget *>(m.unit);
      window->readKeyFader()->setValue(m.start);
      reso->sizeEdit()->setValue(quint64(m.size));
      w = reso;
    }
    QTest::mouseClick(w->findChild<QPushButton *>("readButton"), Qt::LeftButton);
    return w->findChild<QTableWidget *>("tableWidget");
  }
  void clickWrite(const MemoryCase &m) {
    auto *w = screen->findChild<QWidget *>(m.unit);
    QTest::mouseClick(w->findChild<QPushButton *>("writeButton"), Qt::LeftButton);
  }
  // Waits until every write queued so far reached the keyboard: a marker
  // write goes out behind them through the same queue.
  void flush() {
    static quint32 marker = 0;
    marker = marker % 127 + 1;
    kiv::ted::comm::KeyboardCommunicatorTed::instance()->writeParameters(
        kiv::lorb::sysex::PS::SYSTEM, kMarkerItem, int(marker), 0, 0, {}, kiv::lorb::sysex::PS::WORK);
    QTRY_VERIFY(sys()->systemWrites().contains(qMakePair(kMarkerItem, marker)));
    sys()->clearSystemWrites();
  }
  // What the memory holds otherwise than the words at the addresses start,
  // start + 1, ... once everything queued reached it; empty when it holds them.
  QString memoryDifference(const MemoryCase &m, const QList<quint32> &words) {
    flush();
    QStringList wrong;
    for (int i = 0; i < words.size(); ++i) {
      const quint32 address = m.start + quint32(i);
      const quint32 held = sys()->memoryWord(m.dataItem, address, m.bank);
      if (held != words.at(i))
        wrong << QStringLiteral("%1 holds %2, not %3").arg(address, 0, 16).arg(held, 0, 16).arg(words.at(i), 0, 16);
    }
    return wrong.join(QLatin1String("; "));
  }

private slots:
  void init() {
    boxes = std::make_shared<RecordingMessagePresenter>();
    boxes->defaultAnswer = QMessageBox::Ok;
    MessageDialog::setPresenter(boxes);
    host.reset(new ScreenHost({true, 0}));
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
      sys()->setMemoryWord(63, a, 0x1000 + a);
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
    sys()->clearSystemWrites();
    dram->findChild<QPushButton *>("writeButton")->click();
    QCOMPARE(warnings(), QStringList{"Caution:Do not write Empty or Deficient Data"});
    dram->sizeEdit()->setValue(2);
    dram->findChild<QPushButton *>("writeButton")->click();
    settle(4);
    QCOMPARE(writesOf({64, 65}),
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
    sys()->setMemoryWord(71, 3, word);
    varam->adrsEdit()->setValue(3);
    varam->sizeEdit()->setValue(1);
    varam->findChild<QPushButton *>("readButton")->click();
    QVERIFY(boxes->shown.isEmpty());
    QTableWidget *t = varam->tableWidget();
    QCOMPARE(t->columnCount(), 3);
    QCOMPARE(t->item(0, 0)->text(), QStringLiteral("2"));
    QCOMPARE(t->item(0, 1)->text(), QStringLiteral("155"));
    QCOMPARE(t->item(0, 2)->text(), QStringLiteral("ABCDE"));
    sys()->setMemoryWord(71, 3, 0);
    sys()->clearSystemWrites();
    varam->findChild<QPushButton *>("writeButton")->click();
    settle(3);
    QCOMPARE(writesOf({70, 71, 72}),
             (QList<QPair<int, quint32>>{{70, 3}, {71, word >> 16}, {72, word & 0xFFFF}}));
    QCOMPARE(sys()->memoryWord(71, 3), word);
  }

  // -------------------------------------------------- resonator units
  void resonatorReadStopsAtTheLastKey() {
    ResoRamMonitorWidget *window = screen->resoRamMonitorWindow();
    auto *current = window->findChild<ResoRamMonitorUnitWidget *>("resoEnvCurWidget");
    sys()->setMemoryWord(143, 90, 0x1F);
    sys()->setMemoryWord(143, 91, 0xFFFF);
    window->readKeyFader()->setValue(90);
    QCOMPARE(current->readKey, 90u);
    current->sizeEdit()->setValue(5);
    sys()->clearSystemWrites();
    current->findChild<QPushButton *>("readButton")->click();
    QCOMPARE(warnings(), QStringList{"Caution:Do not read out-range data"});
    QCOMPARE(rowHeaders(current->tableWidget()), (QStringList{"0005A", "0005B"}));
    QCOMPARE(column(current->tableWidget()), (QStringList{"0001F", "0FFFF"}));
    settle(3);
    QCOMPARE(writesOf({137}).last().second, 90u); // key left at the window's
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
    sys()->clearSystemWrites();
    current->findChild<QPushButton *>("writeButton")->click();
    QCOMPARE(warnings(), QStringList{"Caution:Do not write Empty or Deficient Data"});
    // Keys 90..92 would run past the table of 92 keys: refused as well.
    t->setItem(2, 0, new QTableWidgetItem("00012"));
    current->findChild<QPushButton *>("writeButton")->click();
    QCOMPARE(boxes->shown.size(), 2);
    settle(2);
    QCOMPARE(writesOf({143}).size(), 0);
    // Two rows: keys 90 and 91.
    current->sizeEdit()->setValue(2);
    current->findChild<QPushButton *>("writeButton")->click();
    settle(7);
    QCOMPARE(sys()->memoryWord(143, 90), 0x10u);
    QCOMPARE(sys()->memoryWord(143, 91), 0x11u);
    QCOMPARE(writesOf({137}).last().second, 90u);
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
    sys()->clearSystemWrites();
    fir->findChild<QPushButton *>("writeButton")->click();
    settle(1 + 2 * 512);
    QCOMPARE(sys()->systemWrites().first(), qMakePair(155, 2u));
    QCOMPARE(sys()->memoryWord(157, 511, 2), quint32(511 * 3));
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
    sys()->setMemoryWord(157, 7, 1, 2);
    fir->findChild<QPushButton *>("verifyButton")->click();
    QCOMPARE(warnings(), QStringList{"Result of Verify:NG"});
  }

  // ------------------------------------------------ undo of a Write
  void undoAndRedoOfAWriteGiveBackTheWords_data() {
    QTest::addColumn<MemoryCase>("memory");
    QTest::newRow("PRAM A from 0") << MemoryCase{"paRamUnitWidget", 59, 0, 0, 4, 0, 5};
    QTest::newRow("DRAM from 40") << MemoryCase{"dRamUnitWidget", 65, 0, 0x40, 4, 0, 8};
    QTest::newRow("MPRAM to its end") << MemoryCase{"mpRamUnitWidget", 69, 0, 0x7FC, 4, 0, 8};
    QTest::newRow("VARAM from 3") << MemoryCase{"vaRamUnitWidget", 71, 0, 3, 4, 2, 5};
    QTest::newRow("FIR ins2") << MemoryCase{"ins2UnitWidget", 157, 2, 0, 512, 0, 5};
    QTest::newRow("Reso current from key 10") << MemoryCase{"resoEnvCurWidget", 143, 0, 10, 4, 0, 5};
    QTest::newRow("Reso attack, one word") << MemoryCase{"resoEnvAtkWidget", 147, 0, 0, 1, 0, 5};
  }
  // Read, two words changed in the table, Write; Undo writes back the words
  // the memory held before at every address the Write wrote and the table
  // shows them; Redo writes the Write's words again.  The set is given
  // back as it was each time.
  void undoAndRedoOfAWriteGiveBackTheWords() {
    QFETCH(MemoryCase, memory);
    QList<quint32> before;
    for (int i = 0; i < qMin(memory.size, 8); ++i) {
      before << (memory.dataItem == 71 ? (1u << 30) | (0x21u << 20) | quint32(0x100 + i) : quint32(0x100 + i));
      sys()->setMemoryWord(memory.dataItem, memory.start + quint32(i), before.last(), memory.bank);
    }
    const auto setBefore = host->container()->values;
    QTableWidget *table = readUnit(memory);
    QCOMPARE(warnings(), QStringList());
    QCOMPARE(table->rowCount(), memory.size);
    const QStringList readCells = cells(table);
    QList<quint32> after = before;
    const int edited = qMin(memory.size, 2);
    for (int i = 0; i < edited; ++i) {
      // The resonator's words are 16 bits wide.
      const bool reso = memory.dataItem >= 138 && memory.dataItem <= 154;
      const quint32 typed = i == 0 ? (reso ? 0x1234 : 0x12345) : 0x777;
      table->item(i, memory.column)->setText(memmon::hexText(typed, memory.digits));
      after[i] = memory.dataItem == 71 ? (before.at(i) & 0xFFF00000u) | typed : typed;
    }
    const QStringList writtenCells = cells(table);
    const auto setRead = host->container()->values;
    clickWrite(memory);
    QCOMPARE(memoryDifference(memory, after), QString());
    const auto setWritten = host->container()->values;

    screen->undoCurrentData();
    QCOMPARE(memoryDifference(memory, before), QString());
    QCOMPARE(cells(table), readCells);
    QCOMPARE(host->container()->values, setRead);
    QCOMPARE(warnings(), QStringList());

    screen->redoCurrentData();
    QCOMPARE(memoryDifference(memory, after), QString());
    QCOMPARE(cells(table), writtenCells);
    QCOMPARE(host->container()->values, setWritten);

    // Undo of the Write and of the Read: the set as it began.
    screen->undoCurrentData();
    screen->undoCurrentData();
    QVERIFY(!screen->canUndo());
    QCOMPARE(memoryDifference(memory, before), QString());
    QCOMPARE(host->container()->values, setBefore);
    QCOMPARE(warnings(), QStringList());
  }

  // DRAM: a word read and written at 5, then at 9.  Each Undo of a Write
  // puts back the word of its own address, never one at the address the
  // other Write or Read left selected.
  void undoOfWritesAtTwoAddresses() {
    auto *dram = unit<DspRamMonitorRamUnitWidget>("dRamUnitWidget");
    QTableWidget *t = dram->tableWidget();
    auto *read = dram->findChild<QPushButton *>("readButton");
    auto *write = dram->findChild<QPushButton *>("writeButton");
    dram->sizeEdit()->setValue(1);
    for (const QPair<int, QString> &w : {qMakePair(5, QStringLiteral("0000ABCD")), qMakePair(9, QStringLiteral("00001234"))}) {
      dram->adrsEdit()->setValue(quint64(w.first));
      QTest::mouseClick(read, Qt::LeftButton);
      t->item(0, 0)->setText(w.second);
      QTest::mouseClick(write, Qt::LeftButton);
    }
    const MemoryCase at5{"dRamUnitWidget", 65, 0, 5, 1, 0, 8};
    const MemoryCase at9{"dRamUnitWidget", 65, 0, 9, 1, 0, 8};
    QCOMPARE(memoryDifference(at5, {0xABCD}) + memoryDifference(at9, {0x1234}), QString());
    screen->undoCurrentData(); // the Write at 9
    QCOMPARE(memoryDifference(at9, {0}) + memoryDifference(at5, {0xABCD}), QString());
    QCOMPARE(cells(t), QStringList{"009 00000000"});
    screen->undoCurrentData(); // the Read at 9
    screen->undoCurrentData(); // the Write at 5
    QCOMPARE(memoryDifference(at5, {0}) + memoryDifference(at9, {0}), QString());
    QCOMPARE(cells(t), QStringList{"005 00000000"});
    screen->undoCurrentData(); // the Read at 5
    QVERIFY(!screen->canUndo());
    for (int i = 0; i < 4; ++i)
      screen->redoCurrentData();
    QCOMPARE(memoryDifference(at5, {0xABCD}) + memoryDifference(at9, {0x1234}), QString());
    QCOMPARE(cells(t), QStringList{"009 00001234"});
    QCOMPARE(warnings(), QStringList());
  }

  // Every area unit: two words read and written at 5, then three at 9.
  // Undo and Redo show the rows of the step they give back, and the
  // Address and Size fields name those rows, so the next Read, Write or
  // Save acts on them.
  void undoAndRedoGiveTheFieldsTheRowsShown_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("column");
    for (const char *name : {"paRamUnitWidget", "pbRamUnitWidget", "wRamUnitWidget", "dRamUnitWidget",
                             "tRamUnitWidget", "mpRamUnitWidget", "vaRamUnitWidget"})
      QTest::newRow(name) << QString::fromLatin1(name) << (QByteArray(name) == "vaRamUnitWidget" ? 2 : 0);
  }
  void undoAndRedoGiveTheFieldsTheRowsShown() {
    QFETCH(QString, name);
    QFETCH(int, column);
    auto *ram = unit<DspRamMonitorRamUnitWidget>(qPrintable(name));
    QTableWidget *t = ram->tableWidget();
    auto readAndWrite = [&](quint64 address, quint64 size, const QString &word) {
      ram->adrsEdit()->setValue(address);
      ram->sizeEdit()->setValue(size);
      QTest::mouseClick(ram->findChild<QPushButton *>("readButton"), Qt::LeftButton);
      t->item(0, column)->setText(word);
      QTest::mouseClick(ram->findChild<QPushButton *>("writeButton"), Qt::LeftButton);
    };
    // The fields and the address of the table's first row.
    auto shown = [&] {
      return QStringLiteral("%1 %2 %3")
          .arg(ram->adrsEdit()->value())
          .arg(ram->sizeEdit()->value())
          .arg(rowHeaders(t).value(0));
    };
    readAndWrite(5, 2, QStringLiteral("00AB"));
    readAndWrite(9, 3, QStringLiteral("00CD"));
    const QString at9 = QStringLiteral("9 3 ") + ram->addressText(9);
    const QString at5 = QStringLiteral("5 2 ") + ram->addressText(5);
    screen->undoCurrentData(); // the Write at 9
    QCOMPARE(shown(), at9);
    screen->undoCurrentData(); // the Read at 9
    screen->undoCurrentData(); // the Write at 5
    QCOMPARE(shown(), at5);
    QCOMPARE(t->rowCount(), 2);
    screen->redoCurrentData(); // the Write at 5
    QCOMPARE(shown(), at5);
    screen->redoCurrentData(); // the Read at 9
    screen->redoCurrentData(); // the Write at 9
    QCOMPARE(shown(), at9);
    QCOMPARE(t->rowCount(), 3);
    QCOMPARE(warnings(), QStringList());
  }

  // Words the unit never read cannot be put back: Undo tells so, puts back
  // those it read, and the table shows what the memory then holds.
  void undoOverWordsNeverReadIsTold() {
    auto *dram = unit<DspRamMonitorRamUnitWidget>("dRamUnitWidget");
    QTableWidget *t = dram->tableWidget();
    sys()->setMemoryWord(65, 0x40, 0x11);
    sys()->setMemoryWord(65, 0x41, 0x22);
    dram->adrsEdit()->setValue(0x40);
    dram->sizeEdit()->setValue(1);
    QTest::mouseClick(dram->findChild<QPushButton *>("readButton"), Qt::LeftButton);
    t->setRowCount(2);
    t->item(0, 0)->setText("000000AA");
    t->setVerticalHeaderItem(1, new QTableWidgetItem("041"));
    t->setItem(1, 0, new QTableWidgetItem("000000BB"));
    dram->sizeEdit()->setValue(2);
    QTest::mouseClick(dram->findChild<QPushButton *>("writeButton"), Qt::LeftButton);
    const MemoryCase from40{"dRamUnitWidget", 65, 0, 0x40, 2, 0, 8};
    QCOMPARE(memoryDifference(from40, {0xAA, 0xBB}), QString());
    screen->undoCurrentData();
    QCOMPARE(memoryDifference(from40, {0x11, 0xBB}), QString());
    QCOMPARE(cells(t), (QStringList{"040 00000011", "041 000000BB"}));
    vqtest::shoot(*screen->dspRamMonitorWindow(), QStringLiteral("dram-write-undone"));
    QCOMPARE(warnings(), QStringList{"Caution:The RAM cannot be put back: the words before the Write were "
                                     "never read at 041"});
    boxes->shown.clear();
    screen->redoCurrentData();
    QCOMPARE(memoryDifference(from40, {0xAA, 0xBB}), QString());
    QCOMPARE(cells(t), (QStringList{"040 000000AA", "041 000000BB"}));
    QCOMPARE(warnings(), QStringList());
  }
};

VQ_TEST_MAIN(TestMemoryMonitors)
#include "tst_memorymonitors.moc"

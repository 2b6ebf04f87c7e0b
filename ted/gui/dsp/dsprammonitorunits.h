#pragma once
// The units of the DSP RAM monitor.
//
// Area units show and change one RAM of the DSP word by word: PRAM A,
// PRAM B, WRAM, DRAM, TRAM, MPRAM and VARAM.  Each RAM has a SYSTEM address
// item and a data item (VARAM: two 16-bit halves); the address is written
// again before every word.  A unit reads `size` words from `address` on
// into its table, writes the table back, and saves it as "DSP_<name>.txt".
//
// FIR units load coefficient tables from a text file, show one table at a
// time, write it into one of the DSP's four FIR filters (ins0 to ins3),
// read a filter back and verify it against the shown table.
//
// Each unit knows the words it last read or wrote, and undo of a Write puts
// the words before back at the addresses it wrote (memmon::WordMemoryUnit).

#include "ted/gui/dsp/memorymonitorsupport.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QStringList>

class QComboBox;
class QTableWidget;

namespace Ui {
class DspRamMonitorFirUnitWidget;
class DspRamMonitorRamUnitWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class SimpleFader;

class DspRamMonitorRamUnitWidget : public EditorWidgetBase, public memmon::WordMemoryUnit {
  Q_OBJECT
public:
  explicit DspRamMonitorRamUnitWidget(QWidget *parent = nullptr);
  ~DspRamMonitorRamUnitWidget() override;

  void setupParts() override;
  Category psCategory() const override { return 0; }

  virtual QString unitName() const = 0;
  virtual int addressItem() const = 0;
  virtual int dataItem() const = 0;
  virtual int dataLowItem() const { return 0; }
  virtual int dataHighItem() const { return 0; }
  virtual int wordWidth() const = 0;
  virtual int wordCount() const = 0;
  // Writes one table row (address from the row header) to the keyboard.
  virtual void writeRow(int row);

  bool isVaram() const { return addressItem() == VaramAddressItem; }
  QString wordText(quint64 word) const;
  QString addressText(quint64 address) const;
  // The file Save writes: "DSP_<unitName>.txt" in `folder` (the current
  // working directory when empty).
  QString saveFilePath(const QString &folder = QString()) const;
  // Save into a given folder; false (with a warning) when the file cannot
  // be written.
  bool saveTo(const QString &path);

  SimpleFader *adrsEdit() const;
  SimpleFader *sizeEdit() const;
  QTableWidget *tableWidget() const;

  static constexpr int VaramAddressItem = 70;

public slots:
  void on_readButton_clicked();
  void on_readAllButton_clicked() {}
  void on_saveButton_clicked();
  void on_writeButton_clicked();

protected:
  void writeWords(const QList<memmon::MemoryWord> &words) override;
  void showWords(const QList<memmon::MemoryWord> &words) override;
  QList<int> accessItems() const override;
  QString addressTextOf(quint32 address) const override { return addressText(address); }

private:
  quint32 readWord(int offset, int start, bool *answered);
  quint32 readVaramWord(quint32 address, bool *answered);
  // The word of a complete row (VARAM: its three fields joined, each
  // spilling into its neighbours when too large) at the row header's address.
  memmon::MemoryWord rowWord(int row) const;
  bool rowComplete(int row) const;
  // Clears the table and gives it `rows` rows of the unit's columns.
  void prepareTable(int rows);
  // Row `row` shows the word at the address.
  void showWordAt(int row, quint64 address, quint32 word);

  Ui::DspRamMonitorRamUnitWidget *ui;
};

#define VQ_DSP_RAM_UNIT(Class, name, adrs, data, low, high, width, count)        \
  class Class : public DspRamMonitorRamUnitWidget {                            \
  public:                                                                      \
    using DspRamMonitorRamUnitWidget::DspRamMonitorRamUnitWidget;              \
    QString unitName() const override { return QStringLiteral(name); }        \
    int addressItem() const override { return adrs; }                          \
    int dataItem() const override { return data; }                             \
    int dataLowItem() const override { return low; }                           \
    int dataHighItem() const override { return high; }                         \
    int wordWidth() const override { return width; }                           \
    int wordCount() const override { return count; }                           \
  };

VQ_DSP_RAM_UNIT(DspRamMonitorPARamUnitWidget, "PRAM A", 58, 59, 0, 0, 20, 256)
VQ_DSP_RAM_UNIT(DspRamMonitorPBRamUnitWidget, "PRAM B", 60, 61, 0, 0, 20, 256)
VQ_DSP_RAM_UNIT(DspRamMonitorWRamUnitWidget, "WRAM", 62, 63, 0, 0, 32, 256)
VQ_DSP_RAM_UNIT(DspRamMonitorDRamUnitWidget, "DRAM", 64, 65, 0, 0, 32, 256)
VQ_DSP_RAM_UNIT(DspRamMonitorTRamUnitWidget, "TRAM", 66, 67, 0, 0, 20, 256)
VQ_DSP_RAM_UNIT(DspRamMonitorMPRamUnitWidget, "MPRAM", 68, 69, 0, 0, 32, 2048)
VQ_DSP_RAM_UNIT(DspRamMonitorVARamUnitWidget, "VARAM", 70, 0, 72, 71, 32, 256)

#undef VQ_DSP_RAM_UNIT

class DspRamMonitorFirUnitWidget : public EditorWidgetBase, public memmon::WordMemoryUnit {
  Q_OBJECT
public:
  static constexpr int TargetItem = 155;  // SYSTEM_FIR_TARGET
  static constexpr int AddressItem = 156; // SYSTEM_FIR_ADRS
  static constexpr int DataItem = 157;    // SYSTEM_FIR_DATA

  explicit DspRamMonitorFirUnitWidget(QWidget *parent = nullptr);
  ~DspRamMonitorFirUnitWidget() override;

  void setupParts() override;
  Category psCategory() const override { return 0; }

  virtual QString unitName() const = 0;
  virtual int targetIndex() const = 0;
  virtual int wordWidth() const { return 20; }
  virtual int wordCount() const { return 512; }

  // Loads the tables of a text file (Open without the dialog).
  void loadTableFile(const QString &path);
  QStringList values() const { return tableValues; }
  QTableWidget *tableWidget() const;
  QComboBox *tableSelector() const;

public slots:
  void on_readButton_clicked();
  void on_openButton_clicked();
  void on_writeButton_clicked();
  void on_verifyButton_clicked();
  void changeTableType(int t);

protected:
  void writeWords(const QList<memmon::MemoryWord> &words) override;
  void showWords(const QList<memmon::MemoryWord> &words) override;
  QList<int> accessItems() const override { return {TargetItem, AddressItem, DataItem}; }
  QString addressTextOf(quint32 address) const override;

private:
  quint32 readWord(int address, bool *answered);
  void resetTable();

  Ui::DspRamMonitorFirUnitWidget *ui;
  QStringList tableValues;
};

#define VQ_FIR_UNIT(Class, name, target)                                         \
  class Class : public DspRamMonitorFirUnitWidget {                            \
  public:                                                                      \
    using DspRamMonitorFirUnitWidget::DspRamMonitorFirUnitWidget;              \
    QString unitName() const override { return QStringLiteral(name); }        \
    int targetIndex() const override { return target; }                        \
  };

VQ_FIR_UNIT(DspRamMonitorIns0UnitWidget, "ins0", 0)
VQ_FIR_UNIT(DspRamMonitorIns1UnitWidget, "ins1", 1)
VQ_FIR_UNIT(DspRamMonitorIns2UnitWidget, "ins2", 2)
VQ_FIR_UNIT(DspRamMonitorIns3UnitWidget, "ins3", 3)

#undef VQ_FIR_UNIT

} // namespace gui
} // namespace ted
} // namespace kiv

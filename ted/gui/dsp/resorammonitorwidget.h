#pragma once
// The resonator RAM monitor: reads and writes the working values of the
// keyboard's resonance engine (damper and resonance envelopes, comb filter,
// total volume, high-pass filter).  A quantity is a table of 92 words or a
// single word; a word is selected by writing its key number into
// "SYSTEM_RESO_KEY" and read or written through the quantity's own item.
// One unit per quantity reads a run of words from the window's key number
// on into a table of hexadecimal texts and writes the table back; undo of
// a Write puts back the words it wrote over (memmon::WordMemoryUnit).

#include "ted/gui/dsp/memorymonitorsupport.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QList>

class QTableWidget;

namespace Ui {
class ResoRamMonitorUnitWidget;
class ResoRamMonitorWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class SimpleFader;

class ResoRamMonitorUnitWidget : public EditorWidgetBase, public memmon::WordMemoryUnit {
  Q_OBJECT
public:
  static constexpr int KeyItem = 137; // SYSTEM_RESO_KEY

  explicit ResoRamMonitorUnitWidget(QWidget *parent = nullptr);
  ~ResoRamMonitorUnitWidget() override;

  void setupParts() override;
  Category psCategory() const override { return 0; }

  virtual QString unitName() const = 0;
  virtual int dataItem() const = 0;
  virtual int wordCount() const = 0;

  // Selects key row + key and reads the word (up to three reads).
  quint32 readWord(uint row, uint key, bool *ok);
  // Writes the cell of the row to key row + readKey.
  void writeRow(int row);

  uint readKey = 0;
  SimpleFader *sizeEdit() const;
  QTableWidget *tableWidget() const;

public slots:
  void on_readButton_clicked();
  void on_writeButton_clicked();

protected:
  // Each word at its key (the address), then the key number back at the
  // window's.
  void writeWords(const QList<memmon::MemoryWord> &words) override;
  void showWords(const QList<memmon::MemoryWord> &words) override;
  QList<int> accessItems() const override { return {KeyItem, dataItem()}; }
  QString addressTextOf(quint32 address) const override;

private:
  Ui::ResoRamMonitorUnitWidget *ui;
};

#define VQ_RESO_UNIT(Class, name, item, count)                                  \
  class Class : public ResoRamMonitorUnitWidget {                              \
  public:                                                                      \
    using ResoRamMonitorUnitWidget::ResoRamMonitorUnitWidget;                  \
    QString unitName() const override { return QStringLiteral(name); }        \
    int dataItem() const override { return item; }                             \
    int wordCount() const override { return count; }                           \
  };

VQ_RESO_UNIT(ResoRamMonitorDamperEnvCurUnitWidget, "Current", 138, 92)
VQ_RESO_UNIT(ResoRamMonitorDamperEnvTarUnitWidget, "Target", 139, 92)
VQ_RESO_UNIT(ResoRamMonitorDamperEnvRateUnitWidget, "Rate", 140, 92)
VQ_RESO_UNIT(ResoRamMonitorDamperEnvLinearUnitWidget, "Linear", 141, 1)
VQ_RESO_UNIT(ResoRamMonitorDamperEnvAtkUnitWidget, "Attack", 142, 1)
VQ_RESO_UNIT(ResoRamMonitorResonanceEnvCurUnitWidget, "Current", 143, 92)
VQ_RESO_UNIT(ResoRamMonitorResonanceEnvTarUnitWidget, "Target", 144, 92)
VQ_RESO_UNIT(ResoRamMonitorResonanceEnvRateUnitWidget, "Rate", 145, 92)
VQ_RESO_UNIT(ResoRamMonitorResonanceEnvLinearUnitWidget, "Linear", 146, 1)
VQ_RESO_UNIT(ResoRamMonitorResonanceEnvAtkUnitWidget, "Attack", 147, 1)
VQ_RESO_UNIT(ResoRamMonitorHighPassFilterUnitWidget, "HPF", 148, 92)
VQ_RESO_UNIT(ResoRamMonitorCombFilterWriteUnitWidget, "Write", 149, 92)
VQ_RESO_UNIT(ResoRamMonitorCombFilterReadUnitWidget, "Read", 150, 92)
VQ_RESO_UNIT(ResoRamMonitorCombFilterFeedbackUnitWidget, "Feedback", 151, 92)
VQ_RESO_UNIT(ResoRamMonitorTotalVolumeCurUnitWidget, "Current", 152, 1)
VQ_RESO_UNIT(ResoRamMonitorTotalVolumeTarUnitWidget, "Target", 153, 1)
VQ_RESO_UNIT(ResoRamMonitorTotalVolumeRateUnitWidget, "Rate", 154, 1)

#undef VQ_RESO_UNIT

class ResoRamMonitorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit ResoRamMonitorWidget(QWidget *parent = nullptr);
  ~ResoRamMonitorWidget() override;

  void setupParts() override;
  Category psCategory() const override { return 0; }

  QList<ResoRamMonitorUnitWidget *> unitList() const { return units; }
  SimpleFader *readKeyFader() const;

private slots:
  void setReso_readKey(QString str);

private:
  Ui::ResoRamMonitorWidget *ui;
  QList<ResoRamMonitorUnitWidget *> units;
};

} // namespace gui
} // namespace ted
} // namespace kiv

#pragma once
// Asks which memory type and which set number of the keyboard a whole-set
// transfer of an editor form uses.  Each entry of the memory-type box
// stands for one memory type ("Preset" 0, "Work" 3, "User" 1), and the
// number runs over that memory type's sets; a memory type without sets
// cannot be chosen (Ok is disabled).  A typed number outside the memory
// type's sets is refused (a warning, the dialog stays open), never taken
// as the nearest set.

#include "lb/source/midi/ps/ps.h"

#include <QDialog>

namespace Ui {
class PsSelectionDialog;
}

namespace kiv {
namespace ted {
namespace gui {

class PsSelectionDialog : public QDialog {
  Q_OBJECT
public:
  PsSelectionDialog(kiv::lorb::sysex::PS::Category category, QWidget *parent = nullptr);
  ~PsSelectionDialog() override;

  // The memory type an entry of the box stands for.
  static kiv::lorb::sysex::PS::MemType memTypeOfEntry(int index);

  kiv::lorb::sysex::PS::CategoryInfo categoryInfo;
  kiv::lorb::sysex::PS::Category selectedCategory;
  kiv::lorb::sysex::PS::MemType selectedMemType = kiv::lorb::sysex::PS::PRESET;
  int selectedNumber = 0;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
  void resetNumberFader();
  void on_buttonBox_rejected();
  void on_buttonBox_accepted();

private:
  // The number of sets of the chosen memory type.
  int setCount() const;
  // The number the field shows, when it is one of those sets.
  bool typedNumber(int *number) const;
  // Tells that the shown number is none of the memory type's sets.
  void refuseTypedNumber();

  Ui::PsSelectionDialog *ui;
};

} // namespace gui
} // namespace ted
} // namespace kiv

#pragma once
// Helpers of the panel tests: a table row's control range, setting its
// control as a user would (signals live) and reading what it shows.

#include "ted/gui/usertone/tonepaneltables.h"

#include <QComboBox>
#include <QSpinBox>
#include <QWidget>

namespace paneltest {

using kiv::ted::gui::PanelRow;

inline int lowOf(QWidget *page, const PanelRow &row) {
  return row.isCombo() ? 0 : page->findChild<QSpinBox *>(row.control)->minimum();
}

inline int highOf(QWidget *page, const PanelRow &row) {
  return row.isCombo() ? row.comboCount - 1
                       : page->findChild<QSpinBox *>(row.control)->maximum();
}

inline void setControl(QWidget *page, const PanelRow &row, int v) {
  if (row.isCombo())
    page->findChild<QComboBox *>(row.control)->setCurrentIndex(v);
  else
    page->findChild<QSpinBox *>(row.control)->setValue(v);
}

inline int controlValue(QWidget *page, const PanelRow &row) {
  return row.isCombo() ? page->findChild<QComboBox *>(row.control)->currentIndex()
                       : page->findChild<QSpinBox *>(row.control)->value();
}

} // namespace paneltest

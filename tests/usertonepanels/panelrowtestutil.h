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
  return row.isCombo() || row.isKey() ? 0 : page->findChild<QSpinBox *>(row.control)->minimum();
}

inline int highOf(QWidget *page, const PanelRow &row) {
  if (row.isKey())
    return 127;
  return row.isCombo() ? row.comboCount - 1
                       : page->findChild<QSpinBox *>(row.control)->maximum();
}

// A key is chosen octave first, then name, as a user reaches any key
// without passing one above 127.
inline void setControl(QWidget *page, const PanelRow &row, int v) {
  if (row.isKey()) {
    page->findChild<QComboBox *>(row.octave)->setCurrentIndex(v / 12);
    page->findChild<QComboBox *>(row.control)->setCurrentIndex(v % 12);
  } else if (row.isCombo())
    page->findChild<QComboBox *>(row.control)->setCurrentIndex(v);
  else
    page->findChild<QSpinBox *>(row.control)->setValue(v);
}

inline int controlValue(QWidget *page, const PanelRow &row) {
  if (row.isKey())
    return page->findChild<QComboBox *>(row.control)->currentIndex() +
           12 * page->findChild<QComboBox *>(row.octave)->currentIndex();
  return row.isCombo() ? page->findChild<QComboBox *>(row.control)->currentIndex()
                       : page->findChild<QSpinBox *>(row.control)->value();
}

inline const PanelRow &rowNamed(const std::vector<PanelRow> &rows, const char *control) {
  for (const PanelRow &row : rows)
    if (qstrcmp(row.control, control) == 0)
      return row;
  qFatal("no row %s", control);
}

} // namespace paneltest

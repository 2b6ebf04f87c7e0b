/*
 * Fills the combo box from the area table of a keyboard model and turns index changes into a
 * category signal. A reload rebuilds the items while m_reloading silences the signal, then selects
 * a row again, which passes through emitCurrentCategoryChangedSignal(int) and so updates the
 * stored category. The package variant shares all of this and only looks its model up by name.
 */
#include "lb/source/gui/datacategorycombobox.h"

#include "lb/source/data/keyboardinfo.h"

namespace kiv {
namespace lorb {
namespace gui {

namespace {
data::DataCategoryList categoriesOf(const data::KeyboardInfo *model) {
  data::DataCategoryList list;
  if (!model)
    return list;
  for (const data::AreaTableRow &row : model->areaTable())
    if (row.category)
      list << row.category;
  return list;
}
} // namespace

DataCategoryComboBox::DataCategoryComboBox(QWidget *parent) : QComboBox(parent) {
  // The name has to match the type as spelled in the signal, since a queued connection looks the
  // argument type up by that name.
  qRegisterMetaType<data::const_DataCategory *>("kiv::lorb::data::const_DataCategory*");
  connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          QOverload<int>::of(&DataCategoryComboBox::emitCurrentCategoryChangedSignal));
}

void DataCategoryComboBox::emitCurrentCategoryChangedSignal(int index) {
  if (m_reloading || index < 0 || index >= count())
    return;
  const QVariant value = itemData(index);
  const data::DataCategory *category = value.canConvert<data::const_DataCategory *>()
                                           ? value.value<data::const_DataCategory *>()
                                           : nullptr;
  // The signal goes out before the member changes, so a directly connected slot that calls
  // currentCategory() still gets the previous category.
  emit currentCategoryChanged(category);
  m_currentCategory = category;
}

void DataCategoryComboBox::emitCurrentCategoryChangedSignal() {
  if (m_reloading)
    return;
  // Repeats the current row once a category has been reported; before that it reports row 0.
  if (m_currentCategory)
    emitCurrentCategoryChangedSignal(currentIndex());
  else if (count() > 0)
    emitCurrentCategoryChangedSignal(0);
}

void DataCategoryComboBox::reload(const data::DataCategoryList &categories) {
  // clear() and the first addItem() both move the current index, and without this flag each move
  // could reach the listeners as a choice.
  m_reloading = true;
  const int row = currentIndex();
  const data::DataCategory *keep = nullptr;
  if (row >= 0 && row < categories.size())
    keep = categories.at(row);
  else if (!categories.isEmpty())
    keep = categories.first();
  clear();
  int keptRow = -1;
  for (const data::DataCategory *category : categories) {
    if (!category || m_categoryMask.contains(category->categoryKey()))
      continue;
    addItem(category->smallIcon(), category->displayName(),
            QVariant::fromValue<data::const_DataCategory *>(category));
    if (category == keep)
      keptRow = count() - 1;
  }
  m_reloading = false;
  if (keptRow >= 0) {
    // Filling the list already made row 0 current, so selecting row 0 again would signal nothing.
    // Going through -1, which the slot drops, forces a change.
    setCurrentIndex(-1);
    setCurrentIndex(keptRow);
  }
}

void DataCategoryComboBox::reload() {
  const data::KeyboardInfo *model = data::KeyboardInfo::current;
  if (model)
    reload(categoriesOf(model));
}

void DataCategoryComboBoxForPackage::reload() {
  if (!m_package)
    return;
  const QString name = m_package();
  if (name.isEmpty())
    return;
  if (const data::KeyboardInfo *model = data::KeyboardInfo::isKnownModel(name))
    DataCategoryComboBox::reload(categoriesOf(model));
}

} // namespace gui
} // namespace lorb
} // namespace kiv

#pragma once

#include "lb/source/data/datacategory.h"

#include <QComboBox>
#include <QList>
#include <QStringList>

#include <functional>

namespace kiv {
namespace lorb {
namespace data {
using DataCategoryList = QList<const DataCategory *>;
}
namespace gui {

// Lists the user-data categories of the current keyboard model (icon and
// display name, the category as item data) and reports the chosen one.
// Categories whose key is in categoryMask are left out.
class DataCategoryComboBox : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(QStringList categoryMask READ categoryMask WRITE setCategoryMask)
public:
  explicit DataCategoryComboBox(QWidget *parent = nullptr);

  QStringList categoryMask() const { return m_categoryMask; }
  void setCategoryMask(const QStringList &mask) { m_categoryMask = mask; }
  const data::DataCategory *currentCategory() const { return m_currentCategory; }

signals:
  void currentCategoryChanged(kiv::lorb::data::const_DataCategory *category);

public slots:
  void emitCurrentCategoryChangedSignal(int index);
  void emitCurrentCategoryChangedSignal();
  void reload(const kiv::lorb::data::DataCategoryList &categories);
  // The categories of the current keyboard model; nothing without one.
  virtual void reload();

private:
  const data::DataCategory *m_currentCategory = nullptr;
  QStringList m_categoryMask;
  bool m_reloading = false;
};

// The variant of the package-edit page: the categories of the model that
// the package being edited was made for.
class DataCategoryComboBoxForPackage : public DataCategoryComboBox {
  Q_OBJECT
public:
  using DataCategoryComboBox::DataCategoryComboBox;

  // Gives the model name of the package being edited; unset, or an empty
  // name, means no package.
  using PackageModelSource = std::function<QString()>;
  void setPackageModelSource(PackageModelSource source) { m_package = std::move(source); }

public slots:
  void reload() override;

private:
  PackageModelSource m_package;
};

} // namespace gui
} // namespace lorb
} // namespace kiv

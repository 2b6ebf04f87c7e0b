#pragma once
// "Unsaved Files Exist. Please Check Saving File.": one check box per
// parameter-set file with unsaved changes; after OK the caller asks which
// files are ticked.  The dialog itself saves nothing.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QCheckBox;

namespace Ui {
class UnsavedFileCheckForm;
}

namespace kiv {
namespace ted {
namespace gui {

class UnsavedFileCheckForm : public QDialog {
  Q_OBJECT
public:
  // Base name (no folder, no extension) and parameter-set category.
  using File = QPair<QString, unsigned>;

  explicit UnsavedFileCheckForm(QWidget *parent = nullptr);
  ~UnsavedFileCheckForm() override;

  void setFiles(const QList<File> &files);
  QList<File> checkedFiles() const;

private slots:
  void on_invertCheck_clicked();
  void on_allUncheck_clicked();
  void on_allCheck_clicked();
  void on_buttonBox_rejected();
  void on_buttonBox_accepted();

private:
  Ui::UnsavedFileCheckForm *ui;
  QWidget *m_listWidget = nullptr;
  QList<QCheckBox *> m_checkBoxes;
};

} // namespace gui
} // namespace ted
} // namespace kiv

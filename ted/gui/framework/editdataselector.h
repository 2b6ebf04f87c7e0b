#pragma once
// A modal dialog in which the user picks one stored data item: its memory
// type (special, preset or user), for tones its timbre kind (melody, Tessel
// Layer or drum) and its area, from a list of area labels and data names.
// Preset names come from the keyboard model's name lists; user names are
// read from the keyboard one area at a time while the list is shown, so
// the dialog opens at once and fills in ("<Loading>" until an area's
// answer arrives, then its name, "<Empty>" or, once the retry budget is
// spent, "<Error>").
//
// An opener constructs it, optionally restricts it, calls showSelection()
// with its current choice, runs exec() and, when that returns 1, reads
// selection().

#include <QDialog>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>

class QRadioButton;
class QTreeWidget;

namespace Ui {
class EditDataSelector;
}

namespace kiv {
namespace lorb {
namespace data {
class DataCategory;
}
} // namespace lorb
namespace ped {
namespace gui {

// One choice: memory type (-1 special, 0 preset, 1 user), PS category, the
// row (area number in the category and memory type) and, after OK, the
// row's text (its area label) as the name.
struct EditDataSelection {
  int memType = 0;
  int category = 5;
  int number = 0;
  QString name;
};

class EditDataSelector : public QDialog {
  Q_OBJECT
public:
  explicit EditDataSelector(QWidget *parent = nullptr);
  ~EditDataSelector() override;

  // The texts of a user row before and after its answer.
  static QString loadingText();
  static QString emptyText();
  static QString errorText();

  // Failed area answers tolerated in a row (over all areas) before a failed
  // area shows "<Error>" instead of being asked again; 10 by default.
  static void setRetryLimit(int limit);
  static int retryLimit();

  // Hides the whole memory-type box and selects "User".
  void restrictToUserMemory();
  // Hides only the "Special" memory type and selects "User".
  void hideSpecialType();
  void showToneSpecialType();
  void setFlaggedLabels(const QSet<QString> &labels);
  // 0 nothing; 1 drum off; 2 and 3 drum and Tessel Layer off; anything else
  // Tessel Layer off.  A disabled button stays disabled.
  void enableCategoryButtons(int mode);
  void disableDrumButton();
  void disableTesselLayerButton();
  void disableDrumAndTesselLayerButtons();

  // Prepares the dialog for a choice; null means the last choice.
  void showSelection(const EditDataSelection *sel = nullptr);
  void showLooperSelection(const EditDataSelection *sel = nullptr);
  // A list of the user areas of the category only, with `row` current.
  void showUserAreaSelection(int category, int row);

  int checkedMemType() const;
  QRadioButton *buttonOfMemType(int memType) const;
  static int melodyUserCount();
  static int melodyPresetCount();
  static int categoryCount(int category, int memTypeIndex);

  const EditDataSelection &selection() const { return m_selection; }
  int category() const { return m_category; }
  bool isClosing() const { return m_closing; }
  int retryCount() const { return m_retryCount; }

  // (label, name) of an area for an opener's button.  For a user area the
  // name is read from the keyboard (synchronously); empty when it does not
  // answer.  Memory type -1 gives two empty texts without any traffic.
  static QPair<QString, QString> makeSelection(int category, int memType, int number);
  // (label, name) of the data in the keyboard's work memory `workNumber`:
  // the label of area `index` (user or preset), the tone or stage-setting
  // name read from the work memory; other categories have no name here.
  static QPair<QString, QString> workItemLabelAndName(int category, uint workNumber, bool user,
                                                      int index);

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private slots:
  void onSelectMemory();
  void onSelectTimbre();
  void onPsDataGot(QVariant answer);
  void on_ok_clicked();
  void on_cancel_clicked();

private:
  void registerTimbreButton(int category, QRadioButton *button);
  void rebuildList(const kiv::lorb::data::DataCategory *dataCategory, int selectRow);
  void requestAreaData(int category, int area);
  // Rows that user answers may fill: the user count of the list's
  // category, never more than the rows shown.
  int userAreaLimit(int category) const;
  const kiv::lorb::data::DataCategory *shownDataCategory() const;
  void setTitleFor(const kiv::lorb::data::DataCategory *dataCategory, const QString &prefix);

  Ui::EditDataSelector *ui;
  int m_category = 5;
  QHash<int, QRadioButton *> m_timbreButtons;
  bool m_closing = false;
  EditDataSelection m_selection;
  QSet<QString> m_flaggedLabels;
  QSet<int> m_pendingAreas;
  int m_retryCount = 0;
  // PS category of the list shown (the data category's own), which the
  // keyboard's answers are matched against.
  int m_listCategory = 5;
};

} // namespace gui
} // namespace ped
} // namespace kiv

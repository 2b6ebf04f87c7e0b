#pragma once
// The DSP editor screen: the DSP effect block of one parameter set - which
// of the algorithms runs and the values of its parameters.  The block is
// three items: the algorithm, a 7-bit parameter array (32 entries) and a
// long parameter array (16 entries); entry i belongs to the algorithm's
// i-th parameter of that kind.  One parameter unit per entry shows the
// parameter its entry holds under the current algorithm, or nothing.
//
// Two variants differ only in the parameter set they edit:
//   DspEditorWidget      a DSP setting (category 16, items 1..4)
//   ToneDspEditorWidget  the DSP block inside a tone (category 3, items
//                        77..80); a change of algorithm also switches the
//                        tone's dynamic panning (off for "Through").
// Embedding: create the screen with its parent and hand it to the owning
// editor with addChildEditor (or addDetachedChildEditor for a separate
// window); it binds itself to the owner's container, registers the value
// lists in reloadSpecialListItems and follows every change of the algorithm
// item, whoever writes it.

#include "ted/data/dsp/dspalgorithmlist.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QHash>
#include <QList>
#include <QMap>

class QPushButton;

namespace Ui {
class DspEditorWidget;
}

namespace kiv {
namespace ted {
namespace gui {

class DspParameterDelegate;
class DspParameter7UnitWidget;
class DspParameter16UnitWidget;
class LookupComboBox;

class DspEditorWidget : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit DspEditorWidget(QWidget *parent = nullptr);
  ~DspEditorWidget() override;

  void setupParts() override;
  void reloadFromPsData() override;
  void reloadSpecialListItems() override;
  QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part) override;
  Category psCategory() const override;

  // The parameter set's DSP items; the tone variant answers its own.
  virtual DspParameterDelegate *createParameterDelegate() const;
  virtual int nameItemId() const { return 1; }
  virtual int algorithmItemId() const { return 2; }
  virtual int parameter7ItemId() const { return 3; }
  virtual int parameter7Count() const { return 32; }
  virtual int parameter16ItemId() const { return 4; }
  virtual int parameter16Count() const { return 16; }
  // Prefix of the block's item names: what the enable button saves and
  // restores ("DSP_DSP_" here).
  virtual QString blockItemPrefix() const { return QStringLiteral("DSP_DSP_"); }

  // The algorithm the container holds (by display name), or null.
  const kiv::ted::data::DspAlgorithm *currentAlgorithm() const;
  const kiv::ted::data::DspAlgorithmList &algorithmList() const { return algorithms; }

  QList<DspParameter7UnitWidget *> parameter7UnitList() const { return parameter7Units; }
  QList<DspParameter16UnitWidget *> parameter16UnitList() const { return parameter16Units; }
  LookupComboBox *algorithmCombo() const;
  QPushButton *enableButton() const;

public slots:
  // Reads the tone's timbre type from the keyboard's work memory and, when
  // the read succeeded, refills the algorithm combo box.
  void reloadAlgorithmList();
  // Every timbre type offers the same algorithms; selects the first when
  // the combo box shows none.
  void reloadAlgorithmList(uint timbre);

private slots:
  void onPsDataChanged(kiv::lorb::sysex::PS::Category category, uint id,
                       kiv::lorb::sysex::BlockNumber blocks, uint index);
  void algorithmChanged();
  void on_enableButton_clicked();

protected:
  // Tone only: dynamic panning off for "Through", on otherwise.
  virtual void updateDynamicPanning() {}

private:
  // What the enable switch keeps beside one set: whether it switched the
  // set's block off, the block it saved from that set then, and what the
  // set ran once switched off (its algorithm and parameter entries).  Each
  // set has its own: a block goes back only into the set it was saved from.
  struct SwitchState {
    bool off = false;
    KeyValueList savedBlock;
    QMap<QString, QString> ranWhenOff;
  };
  // The state kept for the set of that name (switched on when none is), as
  // undo and redo give it back.
  SwitchState switchStateOf(const QString &setName) const;
  // The state of the shown set as it holds now: switched on when the block
  // it runs is no longer the one the switch left (a paste, a receive or a
  // load replaced it), so its saved block is out of reach until an undo
  // brings that block back.
  SwitchState shownSwitchState() const;
  // The algorithm and parameter entries the shown set holds.
  QMap<QString, QString> runningBlock() const;
  // Keeps the state for the set (dropping it when on) and shows it when
  // the set is the one shown.
  void setSwitchState(const QString &setName, const SwitchState &state);
  // The switch and the algorithm box as the state says.
  void showSwitchState(const SwitchState &state);
  // The name of the set shown (empty without one).
  QString shownSetName() const;
  // Entries from `first` on that the algorithm the set now holds gives no
  // parameter keep their values; one held as a name of `previous`'s list is
  // written as the number it stands for (on the keyboard too), since no
  // list gives that name under the algorithm now held.
  void writeNamesAsNumbers(const kiv::ted::data::DspAlgorithm &previous, int first);
  void applyAlgorithm(bool applyDefaults);
  // Tells the units the stored algorithm's parameters and shows their
  // stored values; writes nothing.
  void showStoredParameters();
  template <class Unit>
  void layoutParameterUnits(QWidget *base, const QList<Unit *> &units);

  Ui::DspEditorWidget *ui;
  kiv::ted::data::DspAlgorithmList algorithms;
  QList<DspParameter7UnitWidget *> parameter7Units;
  QList<DspParameter16UnitWidget *> parameter16Units;
  // The display name of the algorithm the units were last set to.
  QString unitsAlgorithm;
  // The algorithm text last sent to the keyboard, until its change.
  QString sentAlgorithm;
  bool algorithmWasSent = false;
  // The switch states of the sets switched off, by set name; a state goes
  // when its set's history is emptied (the set was replaced).
  QHash<QString, SwitchState> switchStates;
  QHash<QString, QMetaObject::Connection> historyWatches;
};

class ToneDspEditorWidget : public DspEditorWidget {
public:
  explicit ToneDspEditorWidget(QWidget *parent = nullptr);

  Category psCategory() const override;
  DspParameterDelegate *createParameterDelegate() const override;
  int nameItemId() const override { return 77; }
  int algorithmItemId() const override { return 78; }
  int parameter7ItemId() const override { return 79; }
  int parameter7Count() const override { return 32; }
  int parameter16ItemId() const override { return 80; }
  int parameter16Count() const override { return 16; }
  QString blockItemPrefix() const override { return QStringLiteral("TONE_TONE_DSP_"); }

protected:
  void updateDynamicPanning() override;
};

} // namespace gui
} // namespace ted
} // namespace kiv

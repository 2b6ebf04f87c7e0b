// The DSP panel of the user tone page: the algorithm box writes the tone's
// DSP algorithm and rebuilds the sixteen parameter rows from the algorithm's
// description; each row writes one element of the tone's 7-bit DSP
// parameters.  The rows and items are those of tonedsppanel.h.

#include "ted/gui/usertone/tonedsppanel.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"

#include "ui_toneeditorwidgetforpublish.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDial>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include <vector>

namespace kiv {
namespace ted {
namespace gui {

namespace {

using Delegate = kiv::ted::data::ToneEditDelegate;
using kiv::ted::data::DspAlgorithm;
using kiv::ted::data::DspParameter;

const Delegate::Category DspCat = Delegate::Category(DspCategory);

template <typename T> T *child(QWidget *page, const char *name) {
  T *w = page->findChild<T *>(QLatin1String(name));
  Q_ASSERT(w);
  return w;
}

// The parameter of a row for the algorithm the tone data holds; null for a
// row beyond the algorithm's parameters.
const DspParameter *dspParameterOf(Delegate &delegate, const kiv::ted::data::DspAlgorithmList &list,
                                   int fallback, int row) {
  int algorithm = fallback;
  delegate.getParameterValue(algorithm, DspCat, 0, DspAlgorithmItem, false);
  algorithm = dspconv::algorithmOrThrough(algorithm, list.size());
  if (algorithm >= list.size())
    return nullptr;
  const QList<DspParameter> &parameters = list.at(algorithm).parameters7;
  return row >= 0 && row < parameters.size() ? &parameters.at(row) : nullptr;
}

} // namespace

void ToneEditorWidgetForPublish::setupDspPanel() {
  for (int row = 0; row < DspRowCount; ++row) {
    const DspPanelRow &r = dspPanelRows()[size_t(row)];
    dspParameterLabels << child<QLabel>(this, r.label);
    dspParameterSpinBoxes << child<QSpinBox>(this, r.spin);
    dspParameterDials << child<QDial>(this, r.dial);
    dspParameterComboBoxes << child<QComboBox>(this, r.combo);
    auto slot = [this, row](int v) { onDspParameterChanged(row, v); };
    connect(dspParameterSpinBoxes.last(), QOverload<int>::of(&QSpinBox::valueChanged), this, slot);
    connect(dspParameterDials.last(), &QDial::valueChanged, this, slot);
    connect(dspParameterComboBoxes.last(), QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, slot);
  }
  // The first name added makes index 0 current: the by-name connection runs
  // the algorithm slot, and the panel starts with "Through" and its rows.
  dspAlgorithms.fill();
  for (const DspAlgorithm &a : dspAlgorithms)
    ui->dspAlgorithmComboBox->addItem(a.displayName);
}

void ToneEditorWidgetForPublish::on_dspAlgorithmComboBox_currentIndexChanged(int index) {
  // A box without a selection (-1) writes and rebuilds nothing.
  if (index < 0 || index >= dspAlgorithms.size() || dspParameterLabels.size() != DspRowCount)
    return;
  // The number first: the delegate resets the parameters to the algorithm's
  // defaults, and the row slots run by the rebuild convert with it.
  toneEditDelegate.setParameterValue(index, DspCat, 0, DspAlgorithmItem);
  for (int row = 0; row < DspRowCount; ++row) {
    dspParameterLabels[row]->hide();
    dspParameterSpinBoxes[row]->hide();
    dspParameterDials[row]->hide();
    dspParameterComboBoxes[row]->hide();
  }
  const DspAlgorithm &algorithm = dspAlgorithms.at(index);
  if (algorithm.parameters7.isEmpty()) {
    dspParameterLabels[0]->setText(
        QCoreApplication::translate("ToneEditorWidgetForPublish", "Nothing."));
    dspParameterLabels[0]->show();
    return;
  }
  // The widgets change with their signals live: each reported value is
  // written, so the tone data ends with the values shown.
  for (int row = 0; row < DspRowCount && row < algorithm.parameters7.size(); ++row) {
    const DspParameter &p = algorithm.parameters7.at(row);
    dspParameterLabels[row]->setText(p.displayName);
    dspParameterLabels[row]->show();
    if (dspconv::isNamed(p)) {
      QComboBox *box = dspParameterComboBoxes[row];
      box->clear();
      box->addItems(dspconv::valueNames(p));
      box->show();
      continue;
    }
    QSpinBox *spin = dspParameterSpinBoxes[row];
    QDial *dial = dspParameterDials[row];
    spin->setRange(dspconv::shownMinimum(p), dspconv::shownMaximum(p));
    dial->setRange(dspconv::shownMinimum(p), dspconv::shownMaximum(p));
    spin->setValue(dspconv::fromData(p, p.defaultValue));
    spin->show();
    dial->show();
  }
}

void ToneEditorWidgetForPublish::onDspParameterChanged(int row, int value) {
  if (row < 0 || row >= dspParameterSpinBoxes.size())
    return;
  {
    const QSignalBlocker bs(dspParameterSpinBoxes[row]);
    dspParameterSpinBoxes[row]->setValue(value);
  }
  {
    const QSignalBlocker bd(dspParameterDials[row]);
    dspParameterDials[row]->setValue(value);
  }
  // A row without a parameter, or a combo box without a selection (-1 while
  // it is refilled), writes nothing.
  const DspParameter *p = dspParameterOf(toneEditDelegate, dspAlgorithms,
                                         ui->dspAlgorithmComboBox->currentIndex(), row);
  if (!p || (dspconv::isNamed(*p) && (value < 0 || value >= dspParameterComboBoxes[row]->count())))
    return;
  toneEditDelegate.setParameterValueAt(dspconv::toData(*p, value), DspCat, 0, DspParameterItem,
                                       dspPanelRows()[size_t(row)].element);
}


int ToneEditorWidgetForPublish::dspParameterToData(int row, int value) {
  const DspParameter *p = dspParameterOf(toneEditDelegate, dspAlgorithms,
                                         ui->dspAlgorithmComboBox->currentIndex(), row);
  return p ? dspconv::toData(*p, value) : value;
}

int ToneEditorWidgetForPublish::dspParameterFromData(int row, int data) {
  const DspParameter *p = dspParameterOf(toneEditDelegate, dspAlgorithms,
                                         ui->dspAlgorithmComboBox->currentIndex(), row);
  return p ? dspconv::fromData(*p, data) : data;
}

void ToneEditorWidgetForPublish::loadDspPanel() {
  // Everything is read before a widget changes: the algorithm slot resets
  // the stored parameters to the algorithm's defaults.
  int stored = 0;
  if (!toneEditDelegate.getParameterValue(stored, DspCat, 0, DspAlgorithmItem, false))
    return;
  // A number without an algorithm (a damaged file) loads as "Through".
  const int algorithm = dspconv::algorithmOrThrough(stored, dspAlgorithms.size());
  const QList<DspParameter> &parameters = dspAlgorithms.at(algorithm).parameters7;
  std::vector<int> values;
  for (int row = 0; row < parameters.size() && row < DspRowCount; ++row) {
    int d = dspconv::toData(parameters.at(row), 0);
    toneEditDelegate.getParameterValueAt(d, DspCat, 0, DspParameterItem,
                                         dspPanelRows()[size_t(row)].element, false);
    values.push_back(d);
  }

  // With its signals live: a changed index runs the algorithm slot.  A
  // number replaced by "Through" is written even when the box showed it.
  if (ui->dspAlgorithmComboBox->currentIndex() != algorithm)
    ui->dspAlgorithmComboBox->setCurrentIndex(algorithm);
  else if (stored != algorithm)
    on_dspAlgorithmComboBox_currentIndexChanged(algorithm);

  for (int row = 0; row < int(values.size()); ++row) {
    const DspParameter &p = parameters.at(row);
    const int d = values[size_t(row)];
    int shown = 0;
    if (dspconv::isNamed(p)) {
      // A value without a name shows, and stores, the first name.
      QComboBox *box = dspParameterComboBoxes[row];
      shown = d >= 0 && d < box->count() ? d : 0;
      box->setCurrentIndex(shown);
    } else {
      // The spin box limits a value outside the parameter's range.
      QSpinBox *spin = dspParameterSpinBoxes[row];
      spin->setValue(dspconv::fromData(p, d));
      shown = spin->value();
    }
    // A value the widget could not show as stored is written as shown,
    // even when the widget did not change.
    if (dspconv::toData(p, shown) != d)
      onDspParameterChanged(row, shown);
  }
}

} // namespace gui
} // namespace ted
} // namespace kiv

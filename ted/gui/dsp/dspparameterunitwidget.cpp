#include "ted/gui/dsp/dspparameterunitwidget.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/dsp/dspeditorwidget.h"
#include "ted/gui/dsp/dsplongparameterfader.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/lookupcombobox.h"
#include "ui_abstractdspparameterunitwidget.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QVariant>

namespace kiv {
namespace ted {
namespace gui {

namespace {

// The entry's controls, bound to the 7-bit item (combo box and dial) and
// to the long item (fader) of the screen's kind of parameter set.
const BindingRow kDspRows[] = {
    {"comboBox", "DSP_DSP_PARAMETER7", 3, {}, UnitIndex},
    {"fader", "DSP_DSP_PARAMETER7", 3, {}, UnitIndex},
    {"simpleFader", "DSP_DSP_PARAMETER16", 4, {}, UnitIndex},
};
const BindingRow kToneRows[] = {
    {"comboBox", "TONE_TONE_DSP_PARAMETER7", 79, {}, UnitIndex},
    {"fader", "TONE_TONE_DSP_PARAMETER7", 79, {}, UnitIndex},
    {"simpleFader", "TONE_TONE_DSP_PARAMETER16", 80, {}, UnitIndex},
};

// The number an entry holds for its parameter's default, kept in the
// parameter's range: a 7-bit one as the parameter's type maps the default;
// a long one as the long fader holds it (less the centre, in 20 bits) kept
// in the fader's range, and stored back.  A change of algorithm and
// "Default" both store it.
int defaultNumber(const kiv::ted::data::DspParameter &p) {
  if (p.isLong) {
    const qint64 held = qBound(qint64(p.minimum),
                               DspLongParameterFader::internalOf(p.defaultValue, p.centre),
                               qint64(p.maximum));
    return int(DspLongParameterFader::storedOf(held, p.centre));
  }
  const int v = p.type ? p.type->mapDefaultValue(p.defaultValue) : p.defaultValue;
  return qBound(p.minimum, v, p.maximum);
}

} // namespace

AbstractDspParameterUnitWidget::AbstractDspParameterUnitWidget(int index, QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::AbstractDspParameterUnitWidget), m_unitIndex(index),
      dspEditor(qobject_cast<DspEditorWidget *>(parent)) {
  Q_ASSERT(dspEditor);
  ui->setupUi(this);
}

AbstractDspParameterUnitWidget::~AbstractDspParameterUnitWidget() { delete ui; }

LookupComboBox *AbstractDspParameterUnitWidget::comboBox() const { return ui->comboBox; }
EditorPartsDial2 *AbstractDspParameterUnitWidget::fader() const { return ui->fader; }
DspLongParameterFader *AbstractDspParameterUnitWidget::simpleFader() const { return ui->simpleFader; }
QLabel *AbstractDspParameterUnitWidget::nameLabel() const { return ui->name; }

EditorWidgetBase::Category AbstractDspParameterUnitWidget::psCategory() const {
  return dspEditor->psCategory();
}

void AbstractDspParameterUnitWidget::setupParts() {
  // Hidden before binding: a control that is hidden is not shown a value,
  // and the combo box has no names before a parameter is set.
  ui->comboBase->hide();
  ui->simpleFaderBase->hide();
  const BindContext context{{}, m_unitIndex};
  const BindingRow *rows = dspEditor->parameter7ItemId() == 79 ? kToneRows : kDspRows;
  // The long array is shorter than the 7-bit one: a unit past its end has
  // no long entry to bind its fader to (and never shows it).
  const int count = m_unitIndex < dspEditor->parameter16Count() ? 3 : 2;
  bindRows(this, rows, count, context);
  ui->simpleFader->setNumberBase(1);
}

const kiv::ted::data::DspParameter *AbstractDspParameterUnitWidget::entryParameter(bool isLong,
                                                                                 int index) const {
  const kiv::ted::data::DspAlgorithm *algorithm = dspEditor->currentAlgorithm();
  if (!algorithm)
    return nullptr;
  const QList<kiv::ted::data::DspParameter> &list =
      isLong ? algorithm->parameters16 : algorithm->parameters7;
  return index >= 0 && index < list.size() ? &list.at(index) : nullptr;
}

QString AbstractDspParameterUnitWidget::fallbackValue(EditorPartsMixin *part) {
  const int index = part->widget()->property("PSINDEX").toInt();
  const kiv::ted::data::DspParameter *parameter = entryParameter(false, index);
  const int value = parameter ? parameter->defaultValue : 0;
  return kiv::ted::data::PsDataContainer::valueString(
      container, psCategory(), dspEditor->parameter7ItemId(), value,
      kiv::lorb::sysex::BlockNumber(), m_unitIndex);
}

QString AbstractDspParameterUnitWidget::partDefaultValue(EditorPartsMixin *part) {
  const kiv::ted::data::DspParameter *parameter =
      part ? entryParameter(int(part->psId()) == dspEditor->parameter16ItemId(),
                            part->widget()->property("PSINDEX").toInt())
           : nullptr;
  if (!parameter || !container)
    return EditorWidgetBase::partDefaultValue(part);
  return container->valueStringForKey(partKey(part->widget()), defaultNumber(*parameter));
}

void AbstractDspParameterUnitWidget::reloadPart(EditorPartsMixin *part) {
  // Hidden controls keep what they show: their entry has no parameter of
  // this kind under the current algorithm.
  if (part->widget()->isVisibleTo(this))
    EditorWidgetBase::reloadPart(part);
}

AbstractDspParameterUnitWidget::Shows AbstractDspParameterUnitWidget::shows() const {
  if (!ui->name->isVisibleTo(this))
    return Shows::Empty;
  if (ui->comboBase->isVisibleTo(this))
    return Shows::Names;
  if (ui->simpleFaderBase->isVisibleTo(this))
    return Shows::LongFader;
  return Shows::Dial;
}

void AbstractDspParameterUnitWidget::setParameter(const kiv::ted::data::DspParameter *parameter,
                                                  bool applyDefault) {
  if (!parameter) {
    ui->comboBase->hide();
    ui->faderBase->hide();
    ui->simpleFaderBase->hide();
    ui->name->hide();
    return;
  }
  ui->name->show();
  setEnabled(true);
  ui->name->setText(parameter->key);
  const kiv::lorb::sysex::BlockNumber none;
  if (parameter->type && parameter->type->hasValueNames()) {
    ui->comboBase->show();
    ui->faderBase->hide();
    ui->simpleFaderBase->hide();
    using kiv::ted::data::PsItemStringTable;
    const int item = dspEditor->parameter7ItemId();
    PsItemStringTable::update(psCategory(), item, container, none, m_unitIndex);
    {
      // Refilling the list is no change of the value.
      const QSignalBlocker blocker(ui->comboBox);
      ui->comboBox->setValueTextList(PsItemStringTable::names(psCategory(), item));
    }
    if (applyDefault)
      ui->comboBox->setValueFromVariant(uint(defaultNumber(*parameter) - parameter->minimum));
  } else if (parameter->isLong) {
    ui->faderBase->hide();
    ui->comboBase->hide();
    ui->simpleFaderBase->show();
    {
      // Narrowing the range clamps the value; that is no change to write.
      // Both ends are set at once: the fader refuses a minimum above its
      // maximum (and a maximum below its minimum), so one end after the
      // other would keep the old range where the new one lies wholly above
      // or below it.
      const QSignalBlocker blocker(ui->simpleFader);
      ui->simpleFader->setRange(quint64(qint64(parameter->minimum)),
                                quint64(qint64(parameter->maximum)));
      ui->simpleFader->setDefaultValue(quint64(qint64(parameter->defaultValue)));
      ui->simpleFader->setCenterOffset(parameter->centre);
      ui->simpleFader->updatePixelsPerStep();
    }
    // The fader holds its value less the centre, modulo 20 bits, so the
    // default is stored as itself also when it lies below the centre.
    if (applyDefault)
      ui->simpleFader->setValueFromVariant(
          int(ui->simpleFader->internalOf(defaultNumber(*parameter))));
  } else {
    ui->faderBase->show();
    ui->comboBase->hide();
    ui->simpleFaderBase->hide();
    {
      const QSignalBlocker blocker(ui->fader);
      ui->fader->setMinimum(parameter->minimum);
      ui->fader->setMaximum(parameter->maximum);
      ui->fader->setDefaultValue(parameter->defaultValue);
      ui->fader->setCenterValue(parameter->centre);
      ui->fader->reapplyStepCount();
    }
    if (applyDefault)
      ui->fader->setValueFromVariant(uint(defaultNumber(*parameter)));
  }
}

DspParameter7UnitWidget::DspParameter7UnitWidget(int index, QWidget *parent)
    : AbstractDspParameterUnitWidget(index, parent) {}
DspParameter7UnitWidget::~DspParameter7UnitWidget() = default;

DspParameter16UnitWidget::DspParameter16UnitWidget(int index, QWidget *parent)
    : AbstractDspParameterUnitWidget(index, parent) {}
DspParameter16UnitWidget::~DspParameter16UnitWidget() = default;

} // namespace gui
} // namespace ted
} // namespace kiv

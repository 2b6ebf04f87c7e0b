#include "ted/gui/dsp/dspparameterunitwidget.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/gui/dsp/dspeditorwidget.h"
#include "ted/gui/dsp/dsplongparameterfader.h"
#include "ted/gui/dsp/formbuilding.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/framework/editorpartsdial.h"
#include "ted/gui/framework/lookupcombobox.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVariant>

namespace kiv {
namespace ted {
namespace gui {

namespace {

using formbuild::holder;

// The unit's layouts are tight: no margins, no spacing.
QGridLayout *grid(QWidget *on, const char *name) { return formbuild::grid(on, name, 0, 0); }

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

} // namespace

AbstractDspParameterUnitWidget::AbstractDspParameterUnitWidget(int index, QWidget *parent)
    : EditorWidgetBase(parent), m_unitIndex(index),
      dspEditor(qobject_cast<DspEditorWidget *>(parent)) {
  Q_ASSERT(dspEditor);
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("AbstractDspParameterUnitWidget"));
  setWindowTitle(QStringLiteral("Form"));
  auto *outer = grid(this, "gridLayout_5");
  QWidget *base = holder(this, "base");
  outer->addWidget(base, 0, 0);
  auto *stack = grid(base, "gridLayout_4");

  m_faderBase = holder(base, "faderBase");
  m_fader = new EditorPartsDial2(m_faderBase);
  m_fader->setObjectName(QStringLiteral("fader"));
  m_fader->setFixedSize(48, 48);
  grid(m_faderBase, "gridLayout")->addWidget(m_fader, 0, 0, Qt::AlignHCenter);
  stack->addWidget(m_faderBase, 0, 0);

  m_simpleFaderBase = holder(base, "simpleFaderBase");
  m_simpleFader = new DspLongParameterFader(m_simpleFaderBase);
  m_simpleFader->setObjectName(QStringLiteral("simpleFader"));
  grid(m_simpleFaderBase, "gridLayout_3")->addWidget(m_simpleFader, 0, 0);
  stack->addWidget(m_simpleFaderBase, 1, 0);

  m_comboBase = holder(base, "comboBase");
  m_comboBox = new LookupComboBox(m_comboBase);
  m_comboBox->setObjectName(QStringLiteral("comboBox"));
  grid(m_comboBase, "gridLayout_2")->addWidget(m_comboBox, 0, 0);
  stack->addWidget(m_comboBase, 2, 0);

  m_name = new QLabel(QStringLiteral("Parameter16bit"), base);
  m_name->setObjectName(QStringLiteral("name"));
  m_name->setAlignment(Qt::AlignCenter);
  stack->addWidget(m_name, 3, 0);
}

AbstractDspParameterUnitWidget::~AbstractDspParameterUnitWidget() = default;

EditorWidgetBase::Category AbstractDspParameterUnitWidget::psCategory() const {
  return dspEditor->psCategory();
}

void AbstractDspParameterUnitWidget::setupParts() {
  // Hidden before binding: a control that is hidden is not shown a value,
  // and the combo box has no names before a parameter is set.
  m_comboBase->hide();
  m_simpleFaderBase->hide();
  const BindContext context{{}, m_unitIndex};
  const BindingRow *rows = dspEditor->parameter7ItemId() == 79 ? kToneRows : kDspRows;
  // The long array is shorter than the 7-bit one: a unit past its end has
  // no long entry to bind its fader to (and never shows it).
  const int count = m_unitIndex < dspEditor->parameter16Count() ? 3 : 2;
  bindRows(this, rows, count, context);
  m_simpleFader->setNumberBase(1);
}

QString AbstractDspParameterUnitWidget::fallbackValue(EditorPartsMixin *part) {
  const int index = part->widget()->property("PSINDEX").toInt();
  const kiv::ted::data::DspAlgorithm *algorithm = dspEditor->currentAlgorithm();
  int value = 0;
  if (algorithm && index >= 0 && index < algorithm->parameters7.size())
    value = algorithm->parameters7.at(index).defaultValue;
  return kiv::ted::data::PsDataContainer::valueString(
      container, psCategory(), dspEditor->parameter7ItemId(), value,
      kiv::lorb::sysex::BlockNumber(), m_unitIndex);
}

void AbstractDspParameterUnitWidget::reloadPart(EditorPartsMixin *part) {
  // Hidden controls keep what they show: their entry has no parameter of
  // this kind under the current algorithm.
  if (part->widget()->isVisibleTo(this))
    EditorWidgetBase::reloadPart(part);
}

AbstractDspParameterUnitWidget::Shows AbstractDspParameterUnitWidget::shows() const {
  if (!m_name->isVisibleTo(this))
    return Shows::Empty;
  if (m_comboBase->isVisibleTo(this))
    return Shows::Names;
  if (m_simpleFaderBase->isVisibleTo(this))
    return Shows::LongFader;
  return Shows::Dial;
}

void AbstractDspParameterUnitWidget::setParameter(const kiv::ted::data::DspParameter *parameter,
                                                  bool applyDefault) {
  if (!parameter) {
    m_comboBase->hide();
    m_faderBase->hide();
    m_simpleFaderBase->hide();
    m_name->hide();
    return;
  }
  m_name->show();
  setEnabled(true);
  m_name->setText(parameter->key);
  const kiv::lorb::sysex::BlockNumber none;
  if (parameter->type && parameter->type->hasValueNames()) {
    m_comboBase->show();
    m_faderBase->hide();
    m_simpleFaderBase->hide();
    using kiv::ted::data::PsItemStringTable;
    const int item = dspEditor->parameter7ItemId();
    PsItemStringTable::update(psCategory(), item, container, none, m_unitIndex);
    {
      // Refilling the list is no change of the value.
      const QSignalBlocker blocker(m_comboBox);
      m_comboBox->setValueTextList(PsItemStringTable::names(psCategory(), item));
    }
    if (applyDefault)
      m_comboBox->setValueFromVariant(
          uint(parameter->type->mapDefaultValue(parameter->defaultValue) - parameter->minimum));
  } else if (parameter->isLong) {
    m_faderBase->hide();
    m_comboBase->hide();
    m_simpleFaderBase->show();
    {
      // Narrowing the range clamps the value; that is no change to write.
      const QSignalBlocker blocker(m_simpleFader);
      m_simpleFader->setMinimum(quint64(qint64(parameter->minimum)));
      m_simpleFader->setMaximum(quint64(qint64(parameter->maximum)));
      m_simpleFader->setDefaultValue(quint64(qint64(parameter->defaultValue)));
      m_simpleFader->setCenterOffset(parameter->centre);
      m_simpleFader->updatePixelsPerStep();
    }
    // The fader holds its value less the centre, modulo 20 bits, so the
    // default is stored as itself also when it lies below the centre.
    if (applyDefault)
      m_simpleFader->setValueFromVariant(
          int(m_simpleFader->internalOf(parameter->defaultValue)));
  } else {
    m_faderBase->show();
    m_comboBase->hide();
    m_simpleFaderBase->hide();
    {
      const QSignalBlocker blocker(m_fader);
      m_fader->setMinimum(parameter->minimum);
      m_fader->setMaximum(parameter->maximum);
      m_fader->setDefaultValue(parameter->defaultValue);
      m_fader->setCenterValue(parameter->centre);
      m_fader->reapplyStepCount();
    }
    if (applyDefault) {
      const int v = parameter->type ? parameter->type->mapDefaultValue(parameter->defaultValue)
                                    : parameter->defaultValue;
      m_fader->setValueFromVariant(uint(v));
    }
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

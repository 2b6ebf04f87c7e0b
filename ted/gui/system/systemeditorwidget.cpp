/*
 * Builds a form with two buttons, each opening a memory monitor window that is created once, along
 * with the form. A click shows the window and disables its button; the window's closed signal then
 * carries the bool that sets the button's enabled state.
 */
#include "ted/gui/system/systemeditorwidget.h"

#include "ted/gui/dsp/dsprammonitorwidget.h"
#include "ted/gui/dsp/formbuilding.h"
#include "ted/gui/dsp/resorammonitorwidget.h"

#include <QPushButton>

namespace kiv {
namespace ted {
namespace gui {

SystemEditorWidget::SystemEditorWidget(QWidget *parent) : EditorWidgetBase(parent) {
  // Separate windows from the start, so that they never show inside the
  // screen.
  dspRamMonitor = new DspRamMonitorWidget(this);
  dspRamMonitor->setWindowFlags(Qt::Window);
  resoRamMonitor = new ResoRamMonitorWidget(this);
  resoRamMonitor->setWindowFlags(Qt::Window);
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("SystemEditorWidget"));
  setWindowTitle(QStringLiteral("Form"));
  resize(200, 100);
  setMinimumSize(200, 100);
  auto *grid = formbuild::grid(this, "gridLayout", 9, 6);
  m_dspButton = new QPushButton(QStringLiteral("DSP Ram Monitor"), this);
  m_dspButton->setObjectName(QStringLiteral("dspRamMonitorButton"));
  m_resoButton = new QPushButton(QStringLiteral("Reso Ram Monitor"), this);
  m_resoButton->setObjectName(QStringLiteral("resoRamMonitorButton"));
  grid->addWidget(m_dspButton, 0, 0);
  grid->addWidget(m_resoButton, 0, 1);
  // Matches slots such as on_dspRamMonitorButton_clicked to children by object name, so both
  // buttons must already exist and be named; renaming only one side leaves the click dead.
  QMetaObject::connectSlotsByName(this);
  // Connected before the close() calls below, so a closed signal raised there already reaches the
  // buttons.
  connect(dspRamMonitor, &EditorWidgetBase::closed, m_dspButton, &QWidget::setEnabled);
  connect(resoRamMonitor, &EditorWidgetBase::closed, m_resoButton, &QWidget::setEnabled);
  dspRamMonitor->close();
  resoRamMonitor->close();
}

// Qt deletes the windows and buttons as children of this widget.
SystemEditorWidget::~SystemEditorWidget() = default;

void SystemEditorWidget::setupParts() {
  addDetachedChildEditor(dspRamMonitor);
  addDetachedChildEditor(resoRamMonitor);
}

void SystemEditorWidget::on_dspRamMonitorButton_clicked() {
  dspRamMonitor->show();
  m_dspButton->setEnabled(false);
}

void SystemEditorWidget::on_resoRamMonitorButton_clicked() {
  resoRamMonitor->show();
  // Applied on each opening, replacing any size the user gave the window earlier.
  resoRamMonitor->resize(1300, 800);
  m_resoButton->setEnabled(false);
}

} // namespace gui
} // namespace ted
} // namespace kiv

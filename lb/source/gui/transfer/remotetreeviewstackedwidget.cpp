/*
 * Shows one of three stacked lists by its fixed page index. The constructor adds no pages, so they
 * must be inserted in the order of the Page enum.
 */
#include "lb/source/gui/transfer/remotetreeviewstackedwidget.h"

namespace kiv {
namespace lorb {
namespace gui {

RemoteTreeViewStackedWidget::RemoteTreeViewStackedWidget(QWidget *parent) : QStackedWidget(parent) {}

void RemoteTreeViewStackedWidget::goToNormalPage() { setCurrentIndex(NormalPage); }
void RemoteTreeViewStackedWidget::goToPackagePage() { setCurrentIndex(PackagePage); }
void RemoteTreeViewStackedWidget::goToAudioRecorderPage() { setCurrentIndex(AudioRecorderPage); }

} // namespace gui
} // namespace lorb
} // namespace kiv

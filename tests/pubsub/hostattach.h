#pragma once
// What the sub-editor tests share about the host attachment.

#include "ted/gui/usertone/timbreeditorwidgetforpublishmixin.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"

#include <QTabWidget>

namespace pubsubtest {

// The host interface of a sub-editor as a host holding a QObject pointer
// reaches it; null unless the cast and the class-name lookup agree.
inline kiv::ted::gui::TimbreEditorWidgetForPublishMixin *hostInterfaceOf(QObject *subEditor) {
  auto *mixin = qobject_cast<kiv::ted::gui::TimbreEditorWidgetForPublishMixin *>(subEditor);
  if (!mixin || subEditor->qt_metacast("TimbreEditorWidgetForPublishMixin") != static_cast<void *>(mixin))
    return nullptr;
  return mixin;
}

// The "ID" of the host page's own tab widget.
inline QString hostTabId(const kiv::ted::gui::ToneEditorWidgetForPublish &page) {
  return page.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->property("ID").toString();
}

} // namespace pubsubtest

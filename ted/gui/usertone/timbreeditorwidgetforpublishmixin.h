#pragma once
// The interface through which the wave-convert page (the host editor)
// embeds a sub-editor of one timbre kind.  A sub-editor lists it as its
// second base, after its QObject base, so a host holding a QObject pointer
// reaches it with qobject_cast<TimbreEditorWidgetForPublishMixin *>() or
// qt_metacast("TimbreEditorWidgetForPublishMixin").

#include <QtPlugin>

class QWidget;

namespace kiv {
namespace ted {
namespace gui {

class ToneEditorWidgetForPublish;

class TimbreEditorWidgetForPublishMixin {
public:
  virtual ~TimbreEditorWidgetForPublishMixin() = default;
  // Fills the sub-editor's places with the host's widgets (the host may
  // give none) and lets the host rename its own tab widget.
  virtual void attachToHostEditor(ToneEditorWidgetForPublish *host) = 0;

protected:
  // Gives a place of the sub-editor a new horizontal layout without
  // margins (deleting the one it had), holding `content` when there is
  // one, and shrinks the place to its minimum size hint.
  static void refillPlace(QWidget *place, QWidget *content);
};

} // namespace gui
} // namespace ted
} // namespace kiv

#define TimbreEditorWidgetForPublishMixin_iid "kiv.ted.gui.TimbreEditorWidgetForPublishMixin"
Q_DECLARE_INTERFACE(kiv::ted::gui::TimbreEditorWidgetForPublishMixin,
                    TimbreEditorWidgetForPublishMixin_iid)

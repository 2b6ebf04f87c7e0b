#pragma once
// The keyboard-side list of the audio recorder's data.  It shows nothing of
// its own and acts on nothing: drops and the trash are ignored, and a drag
// carries an empty payload.

#include "lb/source/gui/basetreeview.h"

namespace kiv {
namespace lorb {
namespace gui {

class AudioRecorderDataTreeView : public RemoteTreeView {
  Q_OBJECT
public:
  explicit AudioRecorderDataTreeView(QWidget *parent = nullptr);

  void handleDrop(const QModelIndex &index, const QMimeData *data) override;
  void handleInternalDrop(const QModelIndex &index, const QMimeData *data) override;
  // An empty payload whose source is this list (and which may be thrown on
  // the trash, where nothing happens).
  data::MimeData *createMimeData(const QModelIndexList &indexes) override;

public slots:
  void sendToTrash() override;
};

} // namespace gui
} // namespace lorb
} // namespace kiv

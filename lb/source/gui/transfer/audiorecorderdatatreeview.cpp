/*
 * Overrides the list's drop, drag and trash hooks so that none of them changes anything.
 */
#include "lb/source/gui/transfer/audiorecorderdatatreeview.h"

#include "lb/source/data/mimedata.h"

namespace kiv {
namespace lorb {
namespace gui {

AudioRecorderDataTreeView::AudioRecorderDataTreeView(QWidget *parent) : RemoteTreeView(parent) {}

void AudioRecorderDataTreeView::handleDrop(const QModelIndex &, const QMimeData *) {}

void AudioRecorderDataTreeView::handleInternalDrop(const QModelIndex &, const QMimeData *) {}

data::MimeData *AudioRecorderDataTreeView::createMimeData(const QModelIndexList &) {
  // Gives the caller an object even for an empty selection; only its source is set.
  return new data::MimeData(this);
}

void AudioRecorderDataTreeView::sendToTrash() {}

} // namespace gui
} // namespace lorb
} // namespace kiv

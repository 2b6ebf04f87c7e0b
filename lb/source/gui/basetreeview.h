#pragma once

#include <QTreeView>

namespace kiv {
namespace lorb {
namespace gui {

// The base of the data-transfer lists.  The drop targets of the main window
// (trash label and button) hand a drop back to the list it came from through
// sendToTrash(); each list deletes its own selected items in its own way.
class BaseTreeView : public QTreeView {
  Q_OBJECT
public:
  explicit BaseTreeView(QWidget *parent = nullptr) : QTreeView(parent) {}

public slots:
  virtual void sendToTrash() {}
};

} // namespace gui
} // namespace lorb
} // namespace kiv

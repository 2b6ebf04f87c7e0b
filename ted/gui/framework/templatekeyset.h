#pragma once
// A screen's local keys taken from its category's template: every key that
// names an item (PsDataContainer::hasItemId), less those the screen edits
// itself.  Built once per process on first use, under a lock, and handed
// out as copies.

#include "lb/source/midi/ps/ps.h"

#include <QMutex>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>

namespace kiv {
namespace ted {
namespace gui {

class TemplateKeySet {
public:
  // `edited` answers true for the keys the screen edits (left out).
  TemplateKeySet(kiv::lorb::sysex::PS::Category category,
                 std::function<bool(const QString &key)> edited);

  QSet<QString> keys();

private:
  const kiv::lorb::sysex::PS::Category m_category;
  const std::function<bool(const QString &)> m_edited;
  std::atomic<bool> m_built{false};
  QMutex m_mutex;
  QSet<QString> m_keys;
};

} // namespace gui
} // namespace ted
} // namespace kiv

#include "ted/gui/framework/templatekeyset.h"

#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"

#include <QMutexLocker>

namespace kiv {
namespace ted {
namespace gui {

TemplateKeySet::TemplateKeySet(kiv::lorb::sysex::PS::Category category,
                               std::function<bool(const QString &key)> edited)
    : m_category(category), m_edited(std::move(edited)) {}

QSet<QString> TemplateKeySet::keys() {
  if (!m_built.load()) {
    QMutexLocker lock(&m_mutex);
    if (!m_built.load()) {
      // Keys the structure places without an item id name no parameter a
      // container could hold; they are left out.
      const kiv::ted::data::PsDataContainer probe(m_category);
      QSet<QString> set;
      for (const QString &key : kiv::ted::data::parameterKeys(m_category))
        if (probe.hasItemId(key) && !(m_edited && m_edited(key)))
          set.insert(key);
      m_keys = set;
      m_built.store(true);
    }
  }
  return m_keys;
}

} // namespace gui
} // namespace ted
} // namespace kiv

#include "lb/source/midi/ps/bitplacement.h"

#include <mutex>

// Q_INIT_RESOURCE names a function at global namespace, so the initialiser
// must live there too.
void vqInitSchemaResources()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(vq_schema); });
}

namespace kiv {
namespace lorb {
namespace sysex {
namespace PS {

QString bitPlacementResource(Category category)
{
    const QString name = categoryName(category);
    if (name.isEmpty())
        return QString();
    // Whoever asks for the path is about to open it.
    vqInitSchemaResources();
    return QStringLiteral(":/bitplace/") + name.toLower() + QStringLiteral(".csv");
}

} // namespace PS
} // namespace sysex
} // namespace lorb
} // namespace kiv

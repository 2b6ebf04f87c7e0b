#pragma once

#include <QString>

namespace kiv {
namespace lorb {
namespace etc {

// The product title shown in the title bar and the splash window.
inline QString productTitle() { return QStringLiteral("ORNAK Velmora for QP-N"); }

// The version text shown in the splash window.
inline QString productVersion() { return QStringLiteral("1.1.0"); }

} // namespace etc
} // namespace lorb
} // namespace kiv

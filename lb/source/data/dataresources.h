#pragma once
// The compiled-in resources of this library (model lists, tone-area tables,
// empty templates, category icons) must be registered once before the first
// access, because the library is static.

class QObject;

namespace kiv {
namespace lorb {
namespace data {

void ensureDataResources();

// Parent of the process-wide instances (categories, model descriptions): the
// application object; null when there is none or when called off its
// thread, in which case the instance simply lives to the end of the process.
QObject *instanceParent();

} // namespace data
} // namespace lorb
} // namespace kiv

#pragma once
// Registers every value type that commands hand across threads in queued
// signals and QVariants, under its full name.  Safe to call any number of
// times from any thread; commands and the communicator call it on
// construction.

namespace kiv {
namespace lorb {
namespace comm {

void registerCommMetaTypes();

} // namespace comm
} // namespace lorb
} // namespace kiv

#include "ted/data/waitingflag.h"

namespace kiv {
namespace ted {
namespace data {

bool isPleaseWaitShown() { return false; }

} // namespace data
} // namespace ted
} // namespace kiv

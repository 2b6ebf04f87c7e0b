#pragma once
// The state a caller expects the keyboard area of a bulk transfer to be in.
// A transfer that verifies it and finds another state ends with code 8.

#include <QString>

namespace kiv {
namespace lorb {
namespace comm {

struct BulkTargetCheck {
  bool verifyTarget = false; // compare at all
  bool expectedExistence = false;
  QString expectedName;
  int expectedSize = 0;
};

} // namespace comm
} // namespace lorb
} // namespace kiv

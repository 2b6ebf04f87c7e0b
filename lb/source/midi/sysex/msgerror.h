#pragma once

namespace kiv {
namespace lorb {
namespace sysex {

// The one exception of the SysEx codec: a received message was rejected.
struct msg_error {
  enum Code {
    Malformed = 1,   // bad frame, wrong command, not the awaited answer, wrong length
    CrcMismatch = 2, // the CRC of a bulk data block does not match
  };
  int code;
};

} // namespace sysex
} // namespace lorb
} // namespace kiv

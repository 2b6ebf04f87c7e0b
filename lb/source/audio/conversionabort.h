#pragma once
// Codes that the audio conversions throw (as a plain int) when they stop
// early.  They are the command error codes of the same meaning, so that a
// command running a conversion can store what it catches as its result.

namespace kiv {
namespace lorb {
namespace audio {

enum ConversionAbort : int {
  ThrownCanceled = 5,    // a cancel request arrived
  ThrownWriteFailed = 7, // an output file could not be sized
};

} // namespace audio
} // namespace lorb
} // namespace kiv

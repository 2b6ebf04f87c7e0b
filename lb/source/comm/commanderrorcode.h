#pragma once
// Error codes of keyboard commands.  A command carries its code in its result
// record; inside a step a failure may be thrown as a bare code and is caught
// by that step.  The message service turns the codes into text.

namespace kiv {
namespace lorb {
namespace comm {

namespace CommandErrorCode {
enum T : int {
  NoError = 0,
  CommunicationFailure = 1,     // no device, no or bad reply, time-out
  NoRoomOrReplaceRefused = 2,   // area too small, or the user refused to replace
  NothingUsable = 3,            // nothing to transfer, unusable header, not an SMF
  HandshakeFailed = 4,          // bulk handshake failed repeatedly
  Canceled = 5,
  FileRead = 6,
  FileWrite = 7,
  TargetDiffers = 8,            // target area differs from what the caller expects
  PhraseConvertFailed = 9,
  PhraseTooLarge = 10,
  FileCopy = 11,
  BulkSessionDisabled = 12,
};
// Value of a result record's code field before the command reported anything.
constexpr int NoResult = 13;
} // namespace CommandErrorCode

} // namespace comm
} // namespace lorb
} // namespace kiv

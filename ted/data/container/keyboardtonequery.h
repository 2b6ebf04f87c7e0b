#pragma once
// Asks the keyboard what kind of tone a work-memory tone is.

namespace kiv {
namespace ted {
namespace data {

// TONE parameter 1 (the tone's kind, item index 0, no blocks) of the tone
// with that data number in the keyboard's work memory, read through the
// keyboard link; -1 when the keyboard gives no valid answer.
int keyboardToneQuery(int number);

} // namespace data
} // namespace ted
} // namespace kiv

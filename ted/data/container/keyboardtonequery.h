#pragma once
// Asks the keyboard what kind of tone a work-memory tone is.

namespace kiv {
namespace ted {
namespace data {

// TONE parameter 1 (the tone's kind, item index 0, no blocks) of the tone
// with that data number in the keyboard's work memory, read through the
// keyboard link; -1 when the keyboard gives no valid answer.
int keyboardToneQuery(int number);

// Refreshes the portamento mode of work tone n: reads TONE parameter 94
// (index 0, no blocks, work memory, data number n) and, when the keyboard
// answers, sends Reset All Controllers on MIDI channel n and queues a write
// of the value read back.  True when the keyboard answered.
bool keyboardToneQuerySelect(int n);

} // namespace data
} // namespace ted
} // namespace kiv

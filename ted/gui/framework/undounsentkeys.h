#pragma once
// Giving one key of a set a state without sending it: what a screen does
// with keys it keeps unsent, as the address and data items through which a
// screen reaches a keyboard memory word by word (the DSP and resonator RAM
// monitors put the memory back themselves when a step is undone).

#include <QString>
#include <QStringList>

namespace kiv {
namespace ted {
namespace data {
class PsDataContainer;
}
namespace gui {

// Gives one key of a set a state: a key the state holds is stored, one it
// does not hold is removed.  With `send` the keyboard is sent what the set
// then holds for the key (also when it held that already); without it the
// keyboard is told nothing.
void giveKeyState(kiv::ted::data::PsDataContainer *container, const QString &key, bool held,
                  const QString &text, bool send);

} // namespace gui
} // namespace ted
} // namespace kiv

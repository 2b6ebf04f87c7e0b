#pragma once
// Keys that undo and redo give back in a set without sending them: the
// address and data items through which a screen reaches a keyboard memory
// word by word.  Sent on its own, such a key would select a word, or write
// one at whatever address the keyboard has selected; the screen puts the
// memory back itself (the DSP and resonator RAM monitors).

#include <QString>
#include <QStringList>

namespace kiv {
namespace ted {
namespace data {
class PsDataContainer;
}
namespace gui {

// From now on undo and redo give the keys of sets of the category back
// without sending them.
void keepUnsentOnUndo(int category, const QStringList &keys);
bool isKeptUnsentOnUndo(int category, const QString &key);

// Gives one key of a set a state: a key the state holds is stored, one it
// does not hold is removed.  With `send` the keyboard is sent what the set
// then holds for the key (also when it held that already); without it the
// keyboard is told nothing.
void giveKeyState(kiv::ted::data::PsDataContainer *container, const QString &key, bool held,
                  const QString &text, bool send);

} // namespace gui
} // namespace ted
} // namespace kiv

#pragma once
// The host of one editor screen in a test, and the generic walk over a
// screen's binding table.  Every screen test uses them:
//
//   vqtest::ScreenHost host({/*emulatedKeyboard*/ true});
//   auto *screen = new PatchEtcZoneUnitWidget(0);
//   QVERIFY(host.install(screen));                  // as the forms do
//   QVERIFY(vqtest::walkBindingTable(host, screen, zoneRows(), {{0}}));
//   screen->findChild<SimpleFader *>("tempo")->setValue(130);
//   QVERIFY(host.expectSent(screen->partKey(...), 130));
//   QCOMPARE(host.undoCount(), 1);
//
// install() sets a screen up with the program's own installScreen
// (ted/gui/framework/screeninstall.h), as the editor windows and the
// parameter-editor shell do: a new container of the screen's category
// (locked from birth), setPsDataContainer, reloadListItems and setupParts
// while it is locked, then the container is unlocked and its changes are
// reported to the screen's notifyPsDataChanged (undo recording suspended
// meanwhile, as the shell does).  Every single-parameter write the
// container sends is captured; with the emulated keyboard it also goes on
// to the keyboard (through the process-wide communicator), whose stored
// values the checks can read.

#include "lb/source/midi/ps/blocknumber.h"
#include "ted/gui/framework/bindingrows.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace kiv {
namespace emu {
class EmuBulk;
class EmuSystem;
class EmulatedKeyboard;
}
namespace ted {
namespace data {
class PsDataContainer;
}
namespace gui {
class EditorWidgetBase;
class EditorPartsMixin;
} // namespace gui
} // namespace ted
} // namespace kiv

namespace vqtest {

// One single-parameter write the container handed to the keyboard link.
struct SentWrite {
  int category = 0;
  int id = 0;
  int value = 0;
  int index = 0;
  int dataNumber = 0;
  int memoryType = 0;
  kiv::lorb::sysex::BlockNumber blocks;
  QString key; // the container key of (id, blocks, index)
};

class ScreenHost {
public:
  struct Options {
    bool emulatedKeyboard = false; // writes also reach the emulated keyboard
    int dataNumber = 0;            // the container's data number
    bool adaptToParameterEditor = false; // run the shell's hook after set-up
    bool bulkSessions = false;     // the emulated keyboard also runs bulk transfers
  };

  ScreenHost();
  explicit ScreenHost(const Options &options);
  ~ScreenHost();
  ScreenHost(const ScreenHost &) = delete;
  ScreenHost &operator=(const ScreenHost &) = delete;

  // Takes the screen (owned by the host from now on) and sets it up.  False
  // (with the reasons as test warnings) when the screen reported wrong
  // binding rows during its set-up.
  bool install(kiv::ted::gui::EditorWidgetBase *screen);

  kiv::ted::gui::EditorWidgetBase *screen() const;
  kiv::ted::data::PsDataContainer *container() const;
  // Null without Options::emulatedKeyboard.
  kiv::emu::EmulatedKeyboard *keyboard() const;
  // The keyboard's SYSTEM side (its memories among them); null without
  // Options::emulatedKeyboard.
  kiv::emu::EmuSystem *system() const;
  // The keyboard's bulk side; null without Options::bulkSessions.
  kiv::emu::EmuBulk *bulk() const;
  QStringList bindingErrors() const { return m_bindingErrors; }

  // ---- the writes sent since the last clearWrites()
  QList<SentWrite> writes() const;
  QList<SentWrite> writesOf(const QString &key) const;
  void clearWrites();

  // ---- the undo history of the screen's tree: the number of steps undo
  // can take back (0 after set-up; one more per recorded change, one less
  // per undo)
  int undoCount() const;

  // ---- checks (each records a QtTest failure with the details and
  // returns false; use them as QVERIFY(host.expectSent(...)))
  // The container holds `value` under `key` (its value text).
  bool expectStored(const QString &key, const QString &value) const;
  // Exactly one write of `key` was sent since clearWrites, with `value`;
  // with the emulated keyboard, the keyboard stores it (waits for it).
  bool expectSent(const QString &key, int value) const;
  // Nothing was sent since clearWrites.
  bool expectNothingSent() const;
  bool expectUndoCount(int count) const;

private:
  struct Private;
  std::unique_ptr<Private> d;
  QStringList m_bindingErrors;
};

// The generic table test: for every row of a screen (or unit) bound with
// bindRows, checks the control is bound to the row's key, then sets the
// control to each end of its range (stepping its value as far as it goes)
// and checks that the container stores the row's stored value (through the
// row's conversion), that exactly that one write was sent (and reached the
// emulated keyboard when there is one), that one undo item was added when
// the stored value changed, and that a reload shows a value that stores
// the same text again.
bool walkBindingTable(ScreenHost &host, kiv::ted::gui::EditorWidgetBase *editor,
                      const kiv::ted::gui::BindingRow *rows, int count,
                      const kiv::ted::gui::BindContext &context = {});
template <int N>
bool walkBindingTable(ScreenHost &host, kiv::ted::gui::EditorWidgetBase *editor,
                      const kiv::ted::gui::BindingRow (&rows)[N],
                      const kiv::ted::gui::BindContext &context = {}) {
  return walkBindingTable(host, editor, rows, N, context);
}

} // namespace vqtest

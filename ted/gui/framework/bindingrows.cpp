/*
 * Turns tables of binding rows into live links between the controls of a screen and the items of a
 * parameter set. bindRows has the whole table checked first and touches the editor only when no
 * row has an error; rebindRows later moves controls that are already bound to other blocks or
 * indexes. Errors are logged and also kept in a mutex-guarded list until takeBindingErrors fetches
 * them. The conversions are pairs of functions between stored and control text, built on two
 * shared makers. Detached editor windows and combo boxes operated through a button and a dialog
 * are wired up here too.
 */
#include "ted/gui/framework/bindingrows.h"

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editdataselector.h"
#include "ted/gui/framework/editorerrorlog.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/valueconverters.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QWidget>

#include <cmath>

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::sysex::BlockNumber;

// ------------------------------------------------------------ conversions

namespace {

// A stored or control text as a number; text that is no number reads 0.
qint64 numberOf(const QString &text, bool *ok = nullptr) {
  bool valid = false;
  const qint64 n = text.trimmed().toLongLong(&valid, 10);
  // The flag is what tells a real "0" from unreadable text, since both return 0.
  if (ok)
    *ok = valid;
  return valid ? n : 0;
}

QString textOf(qint64 n) { return QString::number(n); }

// A single-control conversion from two functions on numbers.  A control
// text that is no number leaves the stored text as it was.
ValueConversion numeric(const QString &name, std::function<qint64(qint64)> toControl,
                        std::function<qint64(qint64)> toStored) {
  ValueConversion c;
  c.name = name;
  c.toControl = [toControl](const QString &stored) { return textOf(toControl(numberOf(stored))); };
  c.toStored = [toStored](const QStringList &controls, const QString &before) {
    bool ok = false;
    // value(0) of an empty list is an empty string, so a missing control text also counts as no
    // number and keeps the old stored text.
    const qint64 n = numberOf(controls.value(0), &ok);
    return ok ? textOf(toStored(n)) : before;
  };
  return c;
}

// Two controls of one item: split gives both control values of a stored
// value, join the stored value of both; a role without a bound control
// keeps its part of the stored value before the change.
QPair<ValueConversion, ValueConversion>
composite(const QString &name, std::function<void(qint64, qint64 *, qint64 *)> split,
          std::function<qint64(qint64, qint64)> join) {
  // Both halves get this same pointer and each call makes a new one, so it identifies which two
  // conversions belong together.
  auto group = std::make_shared<int>(0);
  auto toStored = [split, join](const QStringList &controls, const QString &before) {
    qint64 parts[2];
    // Starting from the old parts is what preserves a role without a number. With highLowBits(7),
    // a stored 300 splits into 2 and 44; the controls {"", "5"} replace only the second part, and
    // the join gives 2 * 128 + 5 = 261.
    split(numberOf(before), &parts[0], &parts[1]);
    for (int role = 0; role < 2; ++role) {
      bool ok = false;
      const qint64 n = numberOf(controls.value(role), &ok);
      if (ok)
        parts[role] = n;
    }
    return textOf(join(parts[0], parts[1]));
  };
  ValueConversion first, second;
  first.name = name + QStringLiteral(" (coarse)");
  second.name = name + QStringLiteral(" (fine)");
  first.toControl = [split](const QString &stored) {
    qint64 c = 0, f = 0;
    split(numberOf(stored), &c, &f);
    return textOf(c);
  };
  second.toControl = [split](const QString &stored) {
    qint64 c = 0, f = 0;
    split(numberOf(stored), &c, &f);
    return textOf(f);
  };
  // Either half writes the complete stored value, so the caller must pass the texts of both
  // controls in role order, whichever one was edited.
  first.toStored = second.toStored = toStored;
  first.group = second.group = group;
  first.role = 0;
  second.role = 1;
  return {first, second};
}

} // namespace

namespace conv {

ValueConversion identity() { return ValueConversion(); }

// offset(64) shows a stored 70 as 6 and stores a control value of 6 as 70.
ValueConversion offset(qint64 k) {
  return numeric(QStringLiteral("offset %1").arg(k), [k](qint64 s) { return s - k; },
                 [k](qint64 c) { return c + k; });
}

ValueConversion step(qint64 stepSize, qint64 origin) {
  // A step of 0 would divide by zero below, so it counts as 1.
  const qint64 s = stepSize == 0 ? 1 : stepSize;
  return numeric(
      QStringLiteral("step %1 from %2").arg(s).arg(origin),
      [s, origin](qint64 stored) {
        // Rounds to the nearest step, halves away from zero. With step 10 from 5, a stored 27
        // shows as 2, and storing that 2 gives 25: values between the steps do not survive a round
        // trip.
        return qint64(std::llround(double(stored - origin) / double(s)));
      },
      [s, origin](qint64 control) { return origin + control * s; });
}

ValueConversion halfResolution(qint64 controlMaximum, qint64 storedMaximum) {
  return numeric(
      QStringLiteral("half resolution"), [](qint64 stored) { return stored >> 1; },
      [controlMaximum, storedMaximum](qint64 control) {
        // Doubling alone would miss an odd top value. With maxima 63 and 127, control 62 stores
        // 124, but 63 stores 127 instead of 126; reading 127 back gives 63 again.
        return control >= controlMaximum ? storedMaximum : control * 2;
      });
}

// Keeps the low 16 bits in both directions: a stored 65535 shows as -1, and -1 is stored as 65535.
ValueConversion signed16() {
  return numeric(
      QStringLiteral("signed 16-bit"), [](qint64 stored) { return qint64(qint16(quint16(stored & 0xFFFF))); },
      [](qint64 control) { return qint64(quint16(control & 0xFFFF)); });
}

ValueConversion valueOffset(qint32 offsetValue) {
  // The converter is copied into both functions, so they stay valid after this one returns.
  ValueOffsetConverter converter;
  converter.offset = offsetValue;
  return numeric(
      QStringLiteral("value offset %1").arg(offsetValue),
      [converter](qint64 stored) { return converter.toControlValue(stored); },
      [converter](qint64 control) { return converter.toStoredValue(control); });
}

ValueConversion fineTune() {
  return numeric(
      QStringLiteral("fine tune"), [](qint64 stored) { return qint64(sliderPositionFromValue(qint32(stored))); },
      [](qint64 control) { return qint64(valueFromSliderPosition(qint32(control))); });
}

QPair<ValueConversion, ValueConversion> coarseFineShift(qint32 shift) {
  CoarseFineShiftConverter converter;
  converter.shift = shift;
  return composite(
      QStringLiteral("coarse and fine shift %1").arg(shift),
      [converter](qint64 stored, qint64 *c, qint64 *f) {
        // Bits above the low 16 are dropped before the split, so they never reach either control.
        converter.split(quint32(stored & 0xFFFF), c, f);
      },
      [converter](qint64 c, qint64 f) { return converter.join(c, f); });
}

QPair<ValueConversion, ValueConversion> coarseFineStep() {
  const CoarseFineStepConverter converter;
  return composite(
      QStringLiteral("coarse and fine step"),
      [converter](qint64 stored, qint64 *c, qint64 *f) { converter.split(qint32(stored), c, f); },
      [converter](qint64 c, qint64 f) { return converter.join(c, f); });
}

QPair<ValueConversion, ValueConversion> highLowBits(int lowBits) {
  const qint64 lowMask = (qint64(1) << lowBits) - 1;
  return composite(
      QStringLiteral("high and low bits %1").arg(lowBits),
      [lowBits, lowMask](qint64 stored, qint64 *high, qint64 *low) {
        // A negative number is read as its unsigned 32-bit pattern, which keeps both parts from
        // being negative.
        const qint64 value = stored & 0xFFFFFFFF;
        *high = value >> lowBits;
        *low = value & lowMask;
      },
      [lowBits, lowMask](qint64 high, qint64 low) {
        // The mask keeps a low part that is too large from spilling into the high one: with 7 low
        // bits, a low value of 130 contributes only 2.
        return ((high << lowBits) | (low & lowMask)) & 0xFFFFFFFF;
      });
}

// The functions are kept in the conversion and run at each use, so whatever they capture must live
// as long as the conversion does.
ValueConversion custom(const QString &name, std::function<qint64(qint64)> toControl,
                       std::function<qint64(qint64)> toStored) {
  return numeric(name, std::move(toControl), std::move(toStored));
}

} // namespace conv

// ------------------------------------------------------------------ rows

namespace {

// Rows are counted from 1 in messages, and a null control name prints as an empty one.
QString rowName(int i, const BindingRow &row) {
  return QStringLiteral("row %1 (\"%2\")").arg(i + 1).arg(QLatin1String(row.control ? row.control : ""));
}

QMutex &errorMutex() {
  static QMutex mutex;
  return mutex;
}
QStringList &pendingErrors() {
  static QStringList errors;
  return errors;
}

} // namespace

void reportBindingErrors(const QString &subject, const QStringList &errors) {
  {
    // The lock covers only the append. The mutex is not recursive, so logging under it would
    // deadlock if a message handler came back to this list.
    QMutexLocker lock(&errorMutex());
    pendingErrors() += errors;
  }
  for (const QString &e : errors) {
    qCritical().noquote() << "Binding table of" << subject << "-" << e;
    logEditorError(subject, QStringLiteral("Binding table: ") + e);
  }
}

ResolvedRow resolveRow(const BindingRow &row, const BindContext &context) {
  ResolvedRow r;
  for (int i = 0; i < row.blocks.count; ++i) {
    const int v = row.blocks.values[i];
    if (v >= 0) {
      r.blocks.append(quint16(v));
      continue;
    }
    // Negative block numbers stand for the unit's own blocks: -1 is its block 0, -2 its block 1. A
    // row with blocks {2, -1} in a unit with blocks {5} resolves to {2, 5}.
    const int level = -v - 1;
    if (level >= context.blocks.size()) {
      r.ok = false;
      r.error = QStringLiteral("block %1 stands for the unit's block %2, but the unit gave %3 "
                               "block numbers")
                    .arg(i)
                    .arg(level)
                    .arg(context.blocks.size());
      return r;
    }
    r.blocks.append(context.blocks.at(level));
  }
  r.index = row.index == UnitIndex ? context.index : row.index;
  // Tested after the unit's index has been filled in, so a negative index from the context is
  // caught as well as one from the table.
  if (r.index < 0) {
    r.ok = false;
    r.error = QStringLiteral("index %1 is negative").arg(r.index);
  }
  return r;
}

EditorPartsMixin *rowControl(const QWidget *screen, const BindingRow &row) {
  if (!screen || !row.control)
    return nullptr;
  const QString name = QLatin1String(row.control);
  // findChild searches only descendants, so a row that names the screen itself needs this separate
  // case.
  if (screen->objectName() == name)
    return dynamic_cast<EditorPartsMixin *>(const_cast<QWidget *>(screen));
  // Null both when no widget has the name and when the widget found is not an EditorPartsMixin;
  // checkRows words the two cases differently.
  return dynamic_cast<EditorPartsMixin *>(screen->findChild<QWidget *>(name));
}

// Collects the errors of the whole table instead of stopping at the first. A null screen skips the
// search for controls, so a table can be checked without building its widgets.
QStringList checkRows(PS::Category category, const BindingRow *rows, int count,
                      const BindContext &context, const QWidget *screen) {
  QStringList errors;
  for (int i = 0; i < count; ++i) {
    const BindingRow &row = rows[i];
    const QString where = rowName(i, row);
    const QString actual = PS::parameterName(category, int(row.id));
    const QString expected = QLatin1String(row.item ? row.item : "");
    // The name comes first because the later checks read the limits of this id; with a wrong id
    // they would judge the row by another item's counts.
    if (actual != expected) {
      errors << where + QStringLiteral(": id %1 of %2 names \"%3\", not \"%4\"")
                            .arg(row.id)
                            .arg(PS::categoryName(category), actual, expected);
      continue;
    }
    const ResolvedRow r = resolveRow(row, context);
    if (!r.ok) {
      errors << where + QStringLiteral(": ") + r.error;
      continue;
    }
    const PsParameterAttrib &a = PsGetParameterAttrib(category, row.id);
    // The count is exclusive: an item with 4 elements takes the indexes 0 to 3.
    if (r.index >= int(a.count))
      errors << where + QStringLiteral(": index %1 is not below the element count %2 of %3")
                            .arg(r.index)
                            .arg(a.count)
                            .arg(expected);
    // The levels are compared one by one only when both lists have the same length, since the loop
    // indexes both with one counter.
    if (r.blocks.size() != a.blockCounts.size()) {
      errors << where + QStringLiteral(": %1 block numbers given, %2 has %3 block levels")
                            .arg(r.blocks.size())
                            .arg(expected)
                            .arg(a.blockCounts.size());
    } else {
      for (int level = 0; level < r.blocks.size(); ++level)
        if (r.blocks.at(level) >= a.blockCounts[level])
          errors << where + QStringLiteral(": block %1 at level %2 is not below the %3 blocks of %4")
                                .arg(r.blocks.at(level))
                                .arg(level)
                                .arg(a.blockCounts[level])
                                .arg(expected);
    }
    if (screen && !rowControl(screen, row)) {
      const bool exists = screen->findChild<QWidget *>(QLatin1String(row.control ? row.control : ""));
      errors << where + (exists ? QStringLiteral(": the control is not a bound control")
                                : QStringLiteral(": no control of that name"));
    }
  }
  return errors;
}

QStringList takeBindingErrors() {
  QMutexLocker lock(&errorMutex());
  QStringList errors;
  // Taking and emptying the list under one lock hands each error out once, even when another
  // thread reports at the same time.
  errors.swap(pendingErrors());
  return errors;
}

namespace {

// A copy of the item's record with the row's range for the control.
PsParameterAttrib rangedAttrib(const PsParameterAttrib &item, const ControlRange &range) {
  // The limits are changed on a copy, so other controls bound to the same item keep the item's own
  // range.
  PsParameterAttrib a = item;
  a.minimum = quint32(range.minimum);
  a.maximum = quint32(range.maximum);
  a.center = quint32(range.center);
  a.defaultValue = quint32(range.defaultValue);
  return a;
}

// Locks the editor's container for its lifetime (no container: nothing).
struct ContainerLock {
  // Being a scope guard, it also unlocks on an early return or an exception. It must not be
  // copied, as the copy would unlock a second time.
  kiv::ted::data::PsDataContainer *c;
  explicit ContainerLock(kiv::ted::data::PsDataContainer *container) : c(container) {
    if (c)
      c->lock();
  }
  ~ContainerLock() {
    if (c)
      c->unlock();
  }
};

} // namespace

// All or nothing: one bad row leaves every control of the table unbound and returns false.
bool bindRows(EditorWidgetBase *editor, const BindingRow *rows, int count,
              const BindContext &context) {
  if (!editor)
    return false;
  const PS::Category category = editor->psCategory();
  // Passing the editor as the screen also makes sure that each row has a bindable control, which
  // is why the loop below uses the results of rowControl and resolveRow without testing them.
  const QStringList errors = checkRows(category, rows, count, context, editor);
  if (!errors.isEmpty()) {
    reportBindingErrors(QString::fromLatin1(editor->metaObject()->className()), errors);
    return false;
  }
  // Held until the function returns, so the registrations and the first loading of the values
  // happen under one lock.
  ContainerLock lock(editor->psDataContainer());
  QList<EditorPartsMixin *> bound;
  for (int i = 0; i < count; ++i) {
    const BindingRow &row = rows[i];
    EditorPartsMixin *part = rowControl(editor, row);
    const ResolvedRow r = resolveRow(row, context);
    editor->registerParts(part, row.id, r.blocks, r.index);
    if (!row.conversion.isIdentity())
      editor->setPartConversion(part, row.conversion);
    if (row.range.set) {
      const PsParameterAttrib a = rangedAttrib(PsGetParameterAttrib(category, row.id), row.range);
      part->setParameterAttrib(&a);
    }
    bound.append(part);
  }
  // Without a container there is nothing to show yet: the next reload does.
  if (editor->psDataContainer())
    for (EditorPartsMixin *part : bound) {
      // Values are loaded in a second pass, when all rows are registered with their conversions
      // and ranges. lastValue is taken after the reload, so it holds the freshly loaded value and
      // not what the control showed before.
      editor->reloadWidget(part);
      part->lastValue = part->valueString();
    }
  return true;
}

// Unlike bindRows this skips unusable rows silently and does not compare blocks or index with the
// item's counts, so the caller must pass a context that lies within them. Conversions and ranges
// stay as bindRows set them.
void rebindRows(EditorWidgetBase *editor, const BindingRow *rows, int count,
                const BindContext &context) {
  if (!editor)
    return;
  ContainerLock lock(editor->psDataContainer());
  for (int i = 0; i < count; ++i) {
    EditorPartsMixin *part = rowControl(editor, rows[i]);
    // Covers the controls of a table that bindRows refused: they exist on the screen but are not
    // among the editor's parts.
    if (!part || !editor->parts().contains(part))
      continue;
    const ResolvedRow r = resolveRow(rows[i], context);
    if (!r.ok)
      continue;
    editor->rebindPart(part, r.blocks, r.index);
  }
}

// ------------------------------------------------ detached editor windows

void addDetachedEditorWithOpener(EditorWidgetBase *owner, EditorWidgetBase *child,
                                 QAbstractButton *opener, const QString &windowTitle) {
  if (!owner || !child)
    return;
  // The child is attached to its owner even without an opener; the opener only adds the button
  // handling.
  owner->addDetachedChildEditor(child);
  if (!windowTitle.isEmpty())
    child->setWindowTitle(windowTitle);
  if (!opener)
    return;
  // With the child as context object the connection ends when the child is destroyed, so a later
  // click cannot reach a dead window.
  QObject::connect(opener, &QAbstractButton::clicked, child, [child, opener] {
    child->show();
    child->raise();
    child->activateWindow();
    opener->setDisabled(true);
  });
  // The button stays disabled while the window is open; the value carried by the closed signal
  // decides whether it is enabled again.
  QObject::connect(child, &EditorWidgetBase::closed, opener, &QWidget::setEnabled);
}

// ----------------------------------------------------------- item selectors

namespace {
ItemSelector::DialogRunner &dialogRunner() {
  static ItemSelector::DialogRunner runner;
  return runner;
}
} // namespace

// Returns the previous runner so that a caller can put it back; an empty runner brings back the
// dialog's own exec().
ItemSelector::DialogRunner ItemSelector::setDialogRunner(DialogRunner runner) {
  DialogRunner old = dialogRunner();
  dialogRunner() = std::move(runner);
  return old;
}

// The button is the QObject parent, so the selector is deleted together with it. The signals are
// connected in link, not here.
ItemSelector::ItemSelector(QComboBox *combo, QAbstractButton *button, const Options &options)
    : QObject(button), m_combo(combo), m_button(button), m_options(options) {}

ItemSelector *ItemSelector::link(QComboBox *combo, QAbstractButton *button,
                                 const Options &options) {
  if (!combo || !button)
    return nullptr;
  auto *selector = new ItemSelector(combo, button, options);
  // The hidden combo box still holds the selection: choose writes to it, and its index signal
  // keeps the button's text up to date, whoever changes the index.
  combo->hide();
  button->setStyleSheet(EditorWidgetBase::editorButtonStyleSheet(QStringLiteral("QToolButton")));
  connect(button, &QAbstractButton::clicked, selector, [selector] { selector->choose(); });
  connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), selector,
          [selector] { selector->refreshButton(); });
  // No index signal comes for the entry that is already current, so the first text is set by hand.
  selector->refreshButton();
  return selector;
}

int ItemSelector::presetCount(int category) const {
  // Zero is a valid fixed count; only a negative one asks the keyboard model for its preset names.
  if (m_options.presetCount >= 0)
    return m_options.presetCount;
  const kiv::lorb::data::KeyboardInfo *model = kiv::lorb::data::KeyboardInfo::currentOrDefault();
  const kiv::lorb::data::DataCategory *dataCategory =
      kiv::lorb::data::DataCategory::categoryFromPsCategory(category, 0);
  if (!model || !dataCategory)
    return 0;
  return model->presetNames(dataCategory).size();
}

void ItemSelector::selectionOfIndex(int index, int *memType, int *category, int *number) const {
  if (m_options.fromIndex) {
    m_options.fromIndex(index, memType, category, number);
    return;
  }
  const int presets = presetCount(m_options.category);
  *category = m_options.category;
  // Presets come first and user entries follow. With 128 presets, index 127 is preset 127 and
  // index 128 is user 0.
  if (index < presets) {
    *memType = PS::PRESET;
    *number = index;
  } else {
    *memType = PS::USER;
    *number = index - presets;
  }
}

// The reverse of selectionOfIndex: with 128 presets, user 5 becomes index 133. A custom toIndex
// must likewise undo fromIndex, or the button would show another entry than the one chosen.
int ItemSelector::indexOfSelection(int memType, int category, int number) const {
  if (m_options.toIndex)
    return m_options.toIndex(memType, category, number);
  return memType == PS::PRESET ? number : number + presetCount(category);
}

bool ItemSelector::choose() {
  const int index = m_combo->currentIndex();
  kiv::ped::gui::EditDataSelection current;
  if (index >= 0)
    selectionOfIndex(index, &current.memType, &current.category, &current.number);
  else
    current.category = m_options.category;
  // A parentless host: the dialog does not take the screen's style or
  // stay on the screen's window.
  QWidget host;
  // The dialog must be declared after its host: it is then destroyed first and leaves the host's
  // children. The other way round, the host would delete a dialog that lives on the stack.
  kiv::ped::gui::EditDataSelector dialog(&host);
  if (m_options.hideSpecialType)
    dialog.hideSpecialType();
  dialog.enableCategoryButtons(m_options.categoryButtonsMode);
  dialog.showSelection(&current);
  const DialogRunner &runner = dialogRunner();
  const int accepted = runner ? runner(dialog) : dialog.exec();
  // 1 is QDialog::Accepted; a custom runner has to return the same value for the choice to count.
  if (accepted != 1)
    return false;
  // Asked only after the dialog was accepted, and it can still veto the change.
  if (m_options.acceptCheck && !m_options.acceptCheck())
    return false;
  const kiv::ped::gui::EditDataSelection &chosen = dialog.selection();
  const int newIndex = indexOfSelection(chosen.memType, chosen.category, chosen.number);
  // The dialog may offer entries that the combo box lacks; such a choice changes nothing and
  // returns false.
  if (newIndex < 0 || newIndex >= m_combo->count())
    return false;
  // Choosing the entry that is already current sends no index signal, yet still returns true.
  m_combo->setCurrentIndex(newIndex);
  return true;
}

void ItemSelector::refreshButton() {
  const int index = m_combo->currentIndex();
  // An empty combo box, or one without a current entry, has nothing to look up, so the button is
  // blank.
  if (index < 0) {
    m_button->setText(QString());
    return;
  }
  int memType = 0, category = m_options.category, number = 0;
  selectionOfIndex(index, &memType, &category, &number);
  const QPair<QString, QString> text =
      kiv::ped::gui::EditDataSelector::makeSelection(category, memType, number);
  m_button->setText(text.first + QLatin1Char('\n') + text.second);
}

} // namespace gui
} // namespace ted
} // namespace kiv

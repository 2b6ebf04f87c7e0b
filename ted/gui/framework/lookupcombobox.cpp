#include "ted/gui/framework/lookupcombobox.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>

namespace kiv {
namespace ted {
namespace gui {

// ------------------------------------------------------------ lookup box

namespace {

// A name as the typing reads it: in any letter case, its blanks not
// counted.
QString blankFreeKey(const QString &text) {
  QString key;
  key.reserve(text.size());
  for (const QChar c : text)
    if (!c.isSpace())
      key.append(c);
  return key.toCaseFolded();
}

// The candidates: the entries whose name holds the typed text, in any
// letter case and with the blanks not counted, so "C 3" finds "C  3".
class CandidateFilter : public QSortFilterProxyModel {
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void setTyped(const QString &text) {
    m_typed = blankFreeKey(text);
    invalidateFilter();
  }
  void setRule(std::function<bool(int)> keeps) { m_keeps = std::move(keeps); }

  // An entry the screen's rule would not keep is shown greyed.
  Qt::ItemFlags flags(const QModelIndex &index) const override {
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
    if (m_keeps && index.isValid() && !m_keeps(mapToSource(index).row()))
      f &= ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return f;
  }

protected:
  bool filterAcceptsRow(int row, const QModelIndex &parent) const override {
    const QModelIndex entry = sourceModel()->index(row, filterKeyColumn(), parent);
    return blankFreeKey(entry.data(Qt::DisplayRole).toString()).contains(m_typed);
  }

private:
  QString m_typed;
  std::function<bool(int)> m_keeps;
};

} // namespace

LookupComboBox::LookupComboBox(QWidget *parent)
    : EditorPartsComboBox(parent), m_filter(new CandidateFilter(this)),
      m_candidates(new QListView(this)) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  m_filter->setSourceModel(model());
  m_candidates->setModel(m_filter);
  m_candidates->setWindowFlags(Qt::Popup);
  m_candidates->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_candidates->setFocusProxy(this);
  m_candidates->installEventFilter(this);
  m_candidates->hide();
  connect(this, &QComboBox::editTextChanged, this, &LookupComboBox::changeSearchText);
  connect(m_candidates, &QListView::clicked, this, &LookupComboBox::decideCandidate);
  // The box alone reads the finished typing (QComboBox would select the
  // entry of the field's text whenever the field reports it finished,
  // also while the user is still typing).
  disconnect(lineEdit(), SIGNAL(editingFinished()), this, nullptr);
  connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
    // Reported as a pop-up opens, while the box keeps the focus: the
    // typing goes on.
    if (!m_candidateShown && !QApplication::activePopupWidget())
      endTyping(true);
  });
}

void LookupComboBox::setValueFromString(const QString &text) {
  int index = -1;
  if (text.isEmpty() || indexOfValue(text.trimmed(), &index))
    EditorPartsComboBox::setValueFromString(text);
  else
    showUnlistedValue(text);
}

bool LookupComboBox::showUnlistedValue(const QString &text) {
  displayUnlisted(text.trimmed());
  return true;
}

void LookupComboBox::setEntryRule(std::function<bool(int entry)> keeps) {
  static_cast<CandidateFilter *>(m_filter)->setRule(std::move(keeps));
}

void LookupComboBox::setControlFont(const QFont &font) {
  setFont(font);
  m_candidates->setFont(font);
  if (lineEdit())
    lineEdit()->setFont(font);
}

void LookupComboBox::showPopup() {
  // The drop-down replaces the typing: the field shows the value again.
  hideCandidates();
  EditorPartsComboBox::showPopup();
}

void LookupComboBox::changeSearchText(const QString &text) {
  if (text != shownValueText())
    showCandidate();
  if (m_candidateShown) {
    static_cast<CandidateFilter *>(m_filter)->setTyped(text);
    highlightCandidate(text);
  }
}

void LookupComboBox::showCandidate() {
  if (m_candidateShown || !hasFocus())
    return;
  watchWindow();
  static_cast<CandidateFilter *>(m_filter)->setTyped(currentText());
  highlightCandidate(currentText());
  m_candidates->move(mapToGlobal(rect().bottomLeft()));
  m_candidates->resize(width(), 100);
  m_candidateShown = true;
  m_candidates->show();
}

int LookupComboBox::typedEntry(const QString &text) const {
  const QString typed = text.trimmed();
  if (typed.isEmpty())
    return -1;
  // The entries the text names, by the closest reading that names any.
  const QString key = blankFreeKey(typed);
  QList<int> exact, anyCase, blankFree;
  for (int i = 0; i < count(); ++i) {
    const QString name = itemText(i);
    if (name == typed)
      exact << i;
    else if (name.compare(typed, Qt::CaseInsensitive) == 0)
      anyCase << i;
    else if (blankFreeKey(name) == key)
      blankFree << i;
  }
  QList<int> named = !exact.isEmpty() ? exact : anyCase;
  if (named.isEmpty()) {
    // Without its blanks the text must name one name only.
    for (int i : qAsConst(blankFree))
      if (itemText(i).compare(itemText(blankFree.first()), Qt::CaseInsensitive) != 0)
        return -1;
    named = blankFree;
  }
  if (named.isEmpty())
    return -1;
  if (named.contains(currentIndex()))
    return currentIndex();
  for (int i : qAsConst(named))
    if (isEntryChoosable(i))
      return i;
  return named.first();
}

void LookupComboBox::highlightCandidate(const QString &text) {
  QModelIndex best;
  const int typed = typedEntry(text);
  if (typed >= 0)
    best = m_filter->mapFromSource(model()->index(typed, modelColumn(), rootModelIndex()));
  for (int row = 0; !best.isValid() && row < m_filter->rowCount(); ++row) {
    const QModelIndex candidate = m_filter->index(row, 0);
    if (isEntryChoosable(m_filter->mapToSource(candidate).row()))
      best = candidate;
  }
  if (!best.isValid())
    best = m_filter->index(0, 0);
  // Through the selection model: the view itself refuses to make an entry
  // current that a screen's pair rule shows greyed, and Return would then
  // take nothing.  Such an entry is still taken; the rule then puts the
  // value at the partner end.
  if (QItemSelectionModel *selection = m_candidates->selectionModel())
    selection->setCurrentIndex(best, QItemSelectionModel::ClearAndSelect);
}

void LookupComboBox::showValueAgain() {
  if (!lineEdit())
    return;
  const QString text = shownValueText();
  if (lineEdit()->text() != text)
    lineEdit()->setText(text);
}

void LookupComboBox::hideCandidates() {
  m_candidateShown = false;
  if (m_candidates->isVisible())
    m_candidates->hide();
  showValueAgain();
}

bool LookupComboBox::isTyping() const {
  return m_candidateShown || (lineEdit() && lineEdit()->text() != shownValueText());
}

void LookupComboBox::finishTyping() {
  if (isTyping())
    endTyping(true);
}

void LookupComboBox::dropTyping() {
  if (isTyping())
    endTyping(false);
}

void LookupComboBox::watchWindow() {
  // Installed once per window (installing again only moves the filter to
  // the front); a window the box left is ignored by the filter.
  if (QWidget *current = window(); current != this)
    current->installEventFilter(this);
}

void LookupComboBox::endTyping(bool take) {
  if (!lineEdit())
    return;
  const QString text = lineEdit()->text();
  if (take && text != shownValueText()) {
    const int index = typedEntry(text);
    // An entry outside the item's range is refused: the box keeps its value.
    if (index >= 0 && index != currentIndex())
      setCurrentIndex(index);
  }
  hideCandidates();
}

void LookupComboBox::decideCandidate(const QModelIndex &candidate) {
  // An entry outside the item's range is offered greyed, never chosen.
  const QModelIndex source = m_filter->mapToSource(candidate);
  if (source.isValid() && isEntryChoosable(source.row()) && source.row() != currentIndex())
    setCurrentIndex(source.row());
  hideCandidates();
}

void LookupComboBox::decideCurrentCandidate() { decideCandidate(m_candidates->currentIndex()); }

void LookupComboBox::focusOutEvent(QFocusEvent *event) {
  if (event->reason() == Qt::PopupFocusReason) {
    update();
    return;
  }
  EditorPartsComboBox::focusOutEvent(event);
}

void LookupComboBox::hideEvent(QHideEvent *event) {
  finishTyping();
  EditorPartsComboBox::hideEvent(event);
}

void LookupComboBox::showEvent(QShowEvent *event) {
  watchWindow();
  EditorPartsComboBox::showEvent(event);
}

namespace {
bool isHistoryKey(const QKeyEvent *key) {
  return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo);
}
} // namespace

bool LookupComboBox::event(QEvent *event) {
  // The field would take the key as the undo of its text and show the name
  // before the last one taken, which the set no longer holds.
  if (event->type() == QEvent::ShortcutOverride && !isTyping() &&
      isHistoryKey(static_cast<QKeyEvent *>(event))) {
    event->ignore();
    return true;
  }
  return EditorPartsComboBox::event(event);
}

void LookupComboBox::keyPressEvent(QKeyEvent *event) {
  if (!isTyping() && isHistoryKey(event)) {
    event->ignore();
    return;
  }
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (m_candidateShown) {
      decideCurrentCandidate();
      return;
    }
    endTyping(true);
    break;
  case Qt::Key_Escape:
    if (lineEdit() && lineEdit()->text() != shownValueText()) {
      endTyping(false);
      return;
    }
    break;
  case Qt::Key_Up:
  case Qt::Key_Down:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
    // While the list is shown these move its highlight, not the value.
    if (m_candidateShown && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
      QKeyEvent copy(event->type(), event->key(), event->modifiers());
      QCoreApplication::sendEvent(m_candidates, &copy);
      return;
    }
    break;
  default:
    break;
  }
  EditorPartsComboBox::keyPressEvent(event);
}

bool LookupComboBox::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Close && watched == window()) {
    finishTyping();
    return false;
  }
  if (watched == m_candidates) {
    if (event->type() == QEvent::KeyPress) {
      auto *key = static_cast<QKeyEvent *>(event);
      switch (key->key()) {
      case Qt::Key_Escape:
        endTyping(false);
        return true;
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        // Leaving the box ends the typing.
        endTyping(true);
        focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        return false;
      default: {
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(),
                       key->isAutoRepeat(), ushort(key->count()));
        QCoreApplication::sendEvent(this, &copy);
        return true;
      }
      }
    }
    if (event->type() == QEvent::MouseButtonPress &&
        !m_candidates->rect().contains(static_cast<QMouseEvent *>(event)->pos())) {
      // A click outside the list ends the typing as leaving the box does.
      endTyping(true);
      return true;
    }
    if (event->type() == QEvent::Hide && m_candidateShown) {
      // Closed by the window system: the typed text stays in the field
      // until the typing ends.
      m_candidateShown = false;
      return false;
    }
  }
  return EditorPartsComboBox::eventFilter(watched, event);
}

// ------------------------------------------------------ lookup with editor

PsLookupComboBox::PsLookupComboBox(QWidget *parent)
    : LookupComboBox(parent), m_openEditor(new QAction(QStringLiteral("Open Editor"), this)) {
  setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(m_openEditor, &QAction::triggered, this, &PsLookupComboBox::onTrigger);
  addAction(m_openEditor);
  view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view()->setCornerWidget(new QSizeGrip(view()));
}

void PsLookupComboBox::onTrigger() { emit psFileSpecified(targetCategory, currentText()); }

void PsLookupComboBox::connectPsFileSpecified(QObject *receiver, const char *member) {
  connect(this, SIGNAL(psFileSpecified(int, QString)), receiver, member);
}

void PsLookupComboBox::disconnectPsFileSpecified(QObject *receiver, const char *member) {
  disconnect(this, SIGNAL(psFileSpecified(int, QString)), receiver, member);
}

// ------------------------------------------------------------ tone numbers

ToneNumComboBox::ToneNumComboBox(QWidget *parent) : PsLookupComboBox(parent) {}

const QList<ToneGroup> &ToneNumComboBox::toneGroups() {
  static const QList<ToneGroup> groups{
      {40, 0, 39, 10, 1170, 1179, 40, 49},         {75, 40, 114, 20, 1180, 1199, 115, 134},
      {45, 115, 159, 10, 1200, 1209, 160, 169},    {15, 425, 439, 10, 1330, 1339, 440, 449},
      {129, 245, 373, 50, 1270, 1319, 374, 423},   {139, 972, 1110, 30, 1760, 1789, 1111, 1140},
      {39, 1111, 1149, 30, 1790, 1819, 1150, 1179}, {100, 680, 779, 100, 1460, 1559, 780, 879}};
  return groups;
}

int ToneNumComboBox::groupOfRow(int row, bool *preset) {
  const QList<ToneGroup> &groups = toneGroups();
  for (int g = 0; g < groups.size(); ++g) {
    const ToneGroup &t = groups.at(g);
    if (row >= t.firstPreset && row <= t.lastPreset) {
      *preset = true;
      return g;
    }
    if (row >= t.firstUser && row <= t.lastUser) {
      *preset = false;
      return g;
    }
  }
  return -1;
}

namespace {
int positionInGroup(const ToneGroup &g, int row, bool preset) {
  return preset ? row : g.firstSlot + (row - g.firstUser);
}
} // namespace

int ToneNumComboBox::valueDistance(const QString &from, const QString &to) const {
  const int a = exactIndex(from);
  const int b = exactIndex(to);
  if (a < 0 || b < 0)
    return 0;
  bool presetA = false, presetB = false;
  const int ga = groupOfRow(a, &presetA);
  const int gb = groupOfRow(b, &presetB);
  if (ga < 0 || ga != gb)
    return 0;
  const ToneGroup &g = toneGroups().at(ga);
  return positionInGroup(g, b, presetB) - positionInGroup(g, a, presetA);
}

QString ToneNumComboBox::steppedValue(const QString &value, int steps) const {
  const int row = exactIndex(value);
  if (steps == 0 || row < 0)
    return value;
  bool preset = false;
  const int gi = groupOfRow(row, &preset);
  if (gi < 0)
    return value; // a tone outside every group is not moved
  const ToneGroup &g = toneGroups().at(gi);
  int target = positionInGroup(g, row, preset) + steps;
  target = qBound(g.firstPreset, target, g.lastSlot);
  if (target >= g.firstSlot)
    target += g.firstUser - g.firstSlot;
  if (target > count() - 1)
    target = count() - 1;
  return itemText(target);
}

// --------------------------------------------------- completer variants

ObsoleteLookupComboBox::ObsoleteLookupComboBox(QWidget *parent) : EditorPartsComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  auto *completer = new QCompleter(model(), this);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setCompletionMode(QCompleter::PopupCompletion);
  setCompleter(completer);
}

PsListComboBox::PsListComboBox(QWidget *parent) : EditorPartsComboBox(parent) {
  auto *tree = new QTreeView(this);
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated(false);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  setView(tree);
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setModelColumn(1);
  auto *completer = new QCompleter(model(), this);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setCompletionMode(QCompleter::PopupCompletion);
  completer->setCompletionColumn(1);
  setCompleter(completer);
}

void PsListComboBox::setNumberedList(const QStringList &names) {
  setUpdatesEnabled(false);
  auto *m = qobject_cast<QStandardItemModel *>(model());
  if (m) {
    m->clear();
    for (int i = 0; i < names.size(); ++i) {
      auto *number = new QStandardItem(QString::asprintf("%4d:", i));
      number->setSelectable(false);
      m->appendRow({number, new QStandardItem(names.at(i))});
    }
  }
  if (auto *tree = qobject_cast<QTreeView *>(view()))
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  setUpdatesEnabled(true);
}

} // namespace gui
} // namespace ted
} // namespace kiv

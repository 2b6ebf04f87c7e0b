#include "ted/gui/framework/lookupcombobox.h"

#include <QAction>
#include <QCompleter>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSizeGrip>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>

namespace kiv {
namespace ted {
namespace gui {

// ------------------------------------------------------------ lookup box

LookupComboBox::LookupComboBox(QWidget *parent)
    : EditorPartsComboBox(parent), m_filter(new QSortFilterProxyModel(this)),
      m_candidates(new QListView(this)) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  m_filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
  m_filter->setSourceModel(model());
  m_candidates->setModel(m_filter);
  m_candidates->setWindowFlags(Qt::Popup);
  m_candidates->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_candidates->setFocusProxy(this);
  m_candidates->installEventFilter(this);
  m_candidates->hide();
  connect(this, &QComboBox::editTextChanged, this, &LookupComboBox::changeSearchText);
  connect(m_candidates, &QListView::clicked, this, &LookupComboBox::decideCurrentCandidate);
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

void LookupComboBox::setControlFont(const QFont &font) {
  setFont(font);
  m_candidates->setFont(font);
  if (lineEdit())
    lineEdit()->setFont(font);
}

void LookupComboBox::showPopup() {
  EditorPartsComboBox::showPopup();
  hideCandidates();
}

void LookupComboBox::changeSearchText(const QString &text) {
  if (text != itemText(currentIndex()))
    showCandidate();
  if (m_candidateShown)
    m_filter->setFilterFixedString(text);
}

void LookupComboBox::showCandidate() {
  if (m_candidateShown || !hasFocus())
    return;
  m_filter->setFilterFixedString(currentText());
  m_candidates->setCurrentIndex(m_filter->index(0, 0));
  m_candidates->move(mapToGlobal(rect().bottomLeft()));
  m_candidates->resize(width(), 100);
  m_candidateShown = true;
  m_candidates->show();
}

void LookupComboBox::hideCandidates() {
  if (m_candidates->isVisible())
    m_candidates->hide();
  if (m_candidateShown) {
    m_candidateShown = false;
    // Puts the current item's text back into the edit field.
    setCurrentIndex(currentIndex());
    if (lineEdit())
      lineEdit()->setText(itemText(currentIndex()));
  }
}

void LookupComboBox::decideCurrentCandidate() {
  // An entry outside the item's range is offered greyed, never chosen.
  const QModelIndex source = m_filter->mapToSource(m_candidates->currentIndex());
  if (source.isValid() && isEntryChoosable(source.row()))
    setCurrentIndex(source.row());
  hideCandidates();
}

void LookupComboBox::keyPressEvent(QKeyEvent *event) {
  if (m_candidateShown) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      decideCurrentCandidate();
      return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      QKeyEvent copy(event->type(), event->key(), event->modifiers());
      QCoreApplication::sendEvent(m_candidates, &copy);
      return;
    }
    default:
      break;
    }
  }
  EditorPartsComboBox::keyPressEvent(event);
}

bool LookupComboBox::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_candidates) {
    if (event->type() == QEvent::KeyPress) {
      auto *key = static_cast<QKeyEvent *>(event);
      switch (key->key()) {
      case Qt::Key_Escape:
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        hideCandidates();
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
        return false;
      default: {
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(),
                       key->isAutoRepeat(), ushort(key->count()));
        QCoreApplication::sendEvent(this, &copy);
        return true;
      }
      }
    }
    if (event->type() == QEvent::MouseButtonPress) {
      hideCandidates();
      return true;
    }
    if (event->type() == QEvent::Hide && m_candidateShown) {
      hideCandidates();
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

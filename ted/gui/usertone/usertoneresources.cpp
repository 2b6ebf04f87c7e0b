#include "ted/gui/usertone/usertoneresources.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QStyledItemDelegate>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QtGlobal>
#include <mutex>

// Q_INIT_RESOURCE must be used at global namespace.
static void initUserToneResources() { Q_INIT_RESOURCE(vq_tedgui_usertone); }

namespace kiv {
namespace ted {
namespace gui {

void ensureUserToneResources() {
  static std::once_flag once;
  std::call_once(once, initUserToneResources);
}

void applyToneFormFont(QWidget *host) {
  QFont f = host->font();
  f.setPixelSize(10);
  // Children before their parents: a widget that already has the font stops
  // its parent's change from going down its subtree again.
  const QList<QWidget *> all = host->findChildren<QWidget *>();
  for (auto it = all.crbegin(); it != all.crend(); ++it)
    (*it)->setFont(f);
  host->setFont(f);
}

namespace {

const char *const KeptSheet = "formStyleSheet";

// Depth first, each parent before its children: a sheet set on a widget that
// already follows an ancestor's sheet and is not polished yet is only stored.
void applyKeptSheets(QWidget *top, const QList<QWidget *> &skipped) {
  const QVariant sheet = top->property(KeptSheet);
  if (sheet.isValid()) {
    top->setStyleSheet(sheet.toString());
    top->setProperty(KeptSheet, QVariant());
  }
  for (QObject *child : top->children())
    if (auto *w = qobject_cast<QWidget *>(child); w && !skipped.contains(w))
      applyKeptSheets(w, skipped);
}

// Applies a subtree's kept sheets when its top is first shown, and lays the
// subtree out again at once, so its first picture already has them.
class SheetsOnFirstShow : public QObject {
public:
  explicit SheetsOnFirstShow(QWidget *top) : QObject(top) { top->installEventFilter(this); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Show) {
      watched->removeEventFilter(this);
      applyKeptSheets(static_cast<QWidget *>(watched), {});
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      deleteLater();
    }
    return false;
  }
};

} // namespace

void applyFormStyleSheets(QWidget *host, const QList<QWidget *> &onFirstShow,
                          const QList<QWidget *> &held) {
  applyKeptSheets(host, onFirstShow + held);
  for (QWidget *top : onFirstShow) {
    if (top->isVisible())
      applyKeptSheets(top, {});
    else
      new SheetsOnFirstShow(top);
  }
}

HeldStyleSheets::HeldStyleSheets(QWidget *part, const QList<QWidget *> &onFirstShow)
    : QObject(part), part(part), tops(onFirstShow) {
  part->installEventFilter(this);
}

void HeldStyleSheets::setPartSheet(const QString &sheet) {
  partSheet = sheet;
  if (applied)
    part->setStyleSheet(combinedSheet());
}

QString HeldStyleSheets::combinedSheet() const {
  if (partSheet.isEmpty() || formSheet.isEmpty())
    return partSheet + formSheet;
  return partSheet + QLatin1Char('\n') + formSheet;
}

bool HeldStyleSheets::eventFilter(QObject *watched, QEvent *event) {
  // The part's polish comes with any ancestor's, hidden or not (and with
  // the constructor's show of a restored kind, before the host's sheet is
  // known); its first show event comes just before its first paint.
  if (watched == part && !applied && event->type() == QEvent::Show)
    apply();
  return false;
}

void HeldStyleSheets::apply() {
  applied = true;
  part->removeEventFilter(this);
  // The host's sheet and the part's own from the form go on together: each
  // sheet set on a polished part goes over its whole subtree again.
  const QVariant kept = part->property(KeptSheet);
  if (kept.isValid()) {
    formSheet = kept.toString();
    part->setProperty(KeptSheet, QVariant());
  }
  const QString sheet = combinedSheet();
  if (!sheet.isEmpty())
    part->setStyleSheet(sheet);
  applyFormStyleSheets(part, tops);
}

namespace {

using NameIndex = QHash<QString, QPointer<QObject>>;

// In the order QObject::findChild searches: an object's children before
// their descendants, each child's subtree before the next child's.
void indexNames(const QObject *parent, NameIndex &index) {
  const QObjectList &children = parent->children();
  for (QObject *child : children) {
    const QString name = child->objectName();
    if (!name.isEmpty() && !index.contains(name))
      index.insert(name, child);
  }
  for (QObject *child : children)
    indexNames(child, index);
}

} // namespace

QObject *formChild(QWidget *page, const char *name) {
  static QHash<const QObject *, NameIndex> indexes;
  auto it = indexes.find(page);
  if (it == indexes.end()) {
    it = indexes.insert(page, NameIndex());
    indexNames(page, *it);
    QObject::connect(page, &QObject::destroyed, [page] { indexes.remove(page); });
  }
  const QString key = QLatin1String(name);
  QObject *found = it->value(key);
  // A control made, removed or renamed after the index was built.
  if (!found || found->objectName() != key) {
    found = page->findChild<QObject *>(key);
    it->insert(key, found);
  }
  return found;
}

void useReadableComboLists(QWidget *host) {
  for (QComboBox *box : host->findChildren<QComboBox *>())
    box->setItemDelegate(new QStyledItemDelegate(box));
}

} // namespace gui
} // namespace ted
} // namespace kiv

/*
 * Asks the user whether data in a keyboard area may be replaced and remembers an answer given for
 * all, so that later checks return without a dialog. check() unpacks the target record, has
 * targetName() turn it into readable text and shows the question; clearLastSelected() forgets the
 * answer.
 */
#include "lb/source/comm/datareplaceuserconfirmchecker.h"

#include <QMutexLocker>

#include "lb/source/comm/bulksendcommandresult.h"
#include "lb/source/comm/commmetatypes.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/messagedialog.h"
#include "lb/source/midi/ps/ps.h"

namespace kiv {
namespace lorb {
namespace gui {

DataReplaceUserConfirmChecker::DataReplaceUserConfirmChecker(QObject *parent)
    : GenericChecker(parent) {
  comm::registerCommMetaTypes();
}

void DataReplaceUserConfirmChecker::clearLastSelected() {
  QMutexLocker lock(&m_mutex);
  // 0 matches neither answer for all, so the next check() asks again.
  m_lastSelected.store(0);
}

QString DataReplaceUserConfirmChecker::targetName(const comm::BulkSendCommandResult &target) {
  const data::DataCategory *category =
      data::DataCategory::categoryFromPsCategory(target.category, target.number);
  const data::KeyboardInfo *model = data::KeyboardInfo::currentOrDefault();
  if (!category || !model) {
    // A category nobody knows cannot be named; the user still decides.
    return QStringLiteral("Area ") + QString::number(target.number);
  }
  // Makes the number relative to the model's first area for the category: 12 with a first area of
  // 10 gives 2.
  const int relative = target.number - model->firstAreaNumber(category);
  const QList<int> blocks = category->blockNumbers(category->toneBlockIndex(), relative);
  const int own = category->ownBlockIndex();
  // Falls back to the relative number when the category's own index lies outside the list.
  const int number = (own >= 0 && own < blocks.size()) ? blocks.at(own) : relative;
  const QString label = model->areaLabel(category->psCategory(), sysex::PS::USER, number);
  return category->displayName() + QStringLiteral(" Area ") + label;
}

bool DataReplaceUserConfirmChecker::check(QVariant target) {
  // Held while the dialog is open, so a second caller waits and then finds an answer for all, if
  // one was given, instead of opening another dialog at the same time.
  QMutexLocker lock(&m_mutex);
  const int remembered = m_lastSelected.load();
  if (remembered == QMessageBox::YesToAll)
    return true;
  if (remembered == QMessageBox::NoToAll)
    return false;

  const int type = qMetaTypeId<comm::BulkSendCommandResult>();
  if (target.userType() != type && !target.canConvert(type))
    return false;
  const comm::BulkSendCommandResult result = target.userType() == type
                                                 ? *static_cast<const comm::BulkSendCommandResult *>(
                                                       target.constData())
                                                 : target.value<comm::BulkSendCommandResult>();
  const QString name = targetName(result);

  MessageDialog::relayWaitRequired(true, SIGNAL(waitRequired()), this, SIGNAL(waitRequired()));
  const QMessageBox::StandardButton answer = MessageDialog::confirmReplace(name);
  // A plain Yes or No is stored too, but it matches neither test above, so the next call asks
  // again.
  m_lastSelected.store(int(answer));
  MessageDialog::relayWaitRequired(false, SIGNAL(waitRequired()), this, SIGNAL(waitRequired()));
  return answer == QMessageBox::Yes || answer == QMessageBox::YesToAll;
}

} // namespace gui
} // namespace lorb
} // namespace kiv

/*
 * Collects message lines in a list and hides the ones the filter rejects. Each new line is tested
 * as it is added, while a change of the pattern or of the include choice tests the whole list
 * again, both through the same matching rule. Rejected lines are hidden, not removed, so another
 * filter can bring them back until the list is cleared.
 */
#include "ted/gui/dialogs/logform.h"

#include <QListWidgetItem>
#include <QRegExp>

#include "ui_logform.h"

namespace kiv {
namespace ted {
namespace gui {

namespace {
// Hides the item when its match differs from "include" (index 0): with
// include a matching line shows, with exclude a matching line hides.  An
// invalid pattern matches nothing.
void filterItem(QListWidgetItem *item, const QRegExp &expression, bool include) {
  const bool matches = expression.isValid() && expression.indexIn(item->text(), 0) >= 0;
  item->setHidden(matches != include);
}

QRegExp filterExpression(const QString &pattern) {
  return QRegExp(pattern, Qt::CaseInsensitive, QRegExp::RegExp);
}
} // namespace

LogForm::LogForm(QWidget *parent) : QWidget(parent), ui(new Ui::LogForm) {
  ui->setupUi(this);
  connect(ui->filter, &QLineEdit::textEdited, this, &LogForm::filtering);
}

LogForm::~LogForm() { delete ui; }

QString LogForm::hexLine(const QByteArray &bytes) {
  QString line;
  // Going through quint8 stops sign extension where char is signed: 0xF0 gives "F0", not
  // "FFFFFFF0".
  for (char b : bytes)
    line += QString::asprintf("%02X ", unsigned(quint8(b)));
  return line.trimmed();
}

void LogForm::append(QByteArray bytes) { append(hexLine(bytes)); }

void LogForm::append(QString text) {
  // Constructing the item with the list appends it; setHidden() needs that, as it acts through the
  // list.
  auto *item = new QListWidgetItem(text, ui->log);
  filterItem(item, filterExpression(ui->filter->text()), ui->filterBehavior->currentIndex() == 0);
  if (ui->followNewLogCheckBox->isChecked())
    ui->log->scrollToBottom();
}

void LogForm::filterAll(const QString &pattern) {
  const QRegExp expression = filterExpression(pattern);
  const bool include = ui->filterBehavior->currentIndex() == 0;
  for (int i = 0; i < ui->log->count(); ++i)
    filterItem(ui->log->item(i), expression, include);
}

void LogForm::filtering(QString pattern) { filterAll(pattern); }

void LogForm::on_filterBehavior_currentIndexChanged(int) { filterAll(ui->filter->text()); }

void LogForm::on_clear_clicked() { ui->log->clear(); }

} // namespace gui
} // namespace ted
} // namespace kiv
